// open(2) with O_NONBLOCK, then fstat(2) for the kind of file.
#include "runtime/readablefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

const char *kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return "フォルダーです";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "デバイスです";
    if (S_ISFIFO(mode))
        return "FIFO です";
    if (S_ISSOCK(mode))
        return "ソケットです";
    return "普通のファイルでも、フォルダーでもありません";
}

} // namespace

ReadableFile::ReadableFile(const std::string &path)
{
    if (path.empty()) {
        problem_ = "ファイル名がありません";
        return;
    }
    // O_NOCTTY keeps a terminal named by the path from becoming the controlling one, and O_CLOEXEC
    // keeps the descriptor out of programs started later.
    descriptor_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat status
    {
    };
    // fstat runs only where open gave a descriptor.
    if (descriptor_ < 0 || ::fstat(descriptor_, &status) != 0) {
        problem_ = path + " を読めません（" + std::strerror(errno) + "）";
    } else if (!S_ISREG(status.st_mode)) {
        problem_ = path + " は普通のファイルではありません（" + kindOf(status.st_mode) + "）";
    } else {
        size_ = status.st_size;
        return;
    }
    // Only the failures get here. An fstat error or a folder leaves a descriptor open; it is
    // closed now and set to -1, so that the destructor does not close it again.
    if (descriptor_ >= 0)
        ::close(descriptor_);
    descriptor_ = -1;
}

ReadableFile::~ReadableFile()
{
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

int ReadableFile::release()
{
    // With -1 left behind the destructor closes nothing, and a second call returns -1.
    const int descriptor = descriptor_;
    descriptor_ = -1;
    return descriptor;
}
