// A named file opened for reading without blocking on what is no plain file (a FIFO's open
// waits for a writer that may never come), and the reason, with the path, where it cannot be.
#pragma once

#include <string>

class ReadableFile
{
public:
    explicit ReadableFile(const std::string &path);
    ~ReadableFile();
    ReadableFile(const ReadableFile &) = delete;
    ReadableFile &operator=(const ReadableFile &) = delete;

    // "PATH を読めません（Permission denied）", "PATH は普通のファイルではありません（フォルダーです）";
    // empty where the file is open.
    const std::string &problem() const { return problem_; }
    int descriptor() const { return descriptor_; }
    long long size() const { return size_; }
    // The descriptor, now the caller's to close.
    int release();

private:
    int descriptor_ = -1;
    long long size_ = 0;
    std::string problem_;
};
