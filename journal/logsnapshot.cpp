// Copies taken whole: a save that changes the log during the copy makes it copy again.
#include "journal/logsnapshot.h"

#include "runtime/exceptions.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include <filesystem>
#include <fstream>
#include <optional>

namespace {

constexpr int kTries = 5;

struct FileState
{
    ino_t inode;
    off_t size;
    timespec modified;
    bool operator==(const FileState &other) const
    {
        return inode == other.inode && size == other.size && modified.tv_sec == other.modified.tv_sec
               && modified.tv_nsec == other.modified.tv_nsec;
    }
};

std::optional<FileState> stateOf(const std::string &path)
{
    struct stat info
    {
    };
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return FileState{info.st_ino, info.st_size, info.st_mtim};
}

// False where the source is gone (a -wal removed by the save that checkpointed it).
bool copyFile(const std::string &from, const std::string &to, const std::string &name)
{
    std::ifstream in(from, std::ios::binary);
    if (!in)
        return false;
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    out << in.rdbuf();
    out.flush();
    if (!out || in.bad())
        throw Exception("測定記録 " + name + " を読むための写しを作れません（一時フォルダー "
                        + std::filesystem::path(to).parent_path().string() + " に書き込めません）");
    return true;
}

} // namespace

bool hasWal(const std::string &path)
{
    const std::optional<FileState> wal = stateOf(path + "-wal");
    return wal && wal->size > 0;
}

LogSnapshot::LogSnapshot(const std::string &path)
{
    const std::string name = std::filesystem::path(path).filename().string();
    folder_ = std::make_unique<QTemporaryDir>();
    if (!folder_->isValid())
        throw Exception("測定記録 " + name + " を読むための一時フォルダーを作れません（"
                        + folder_->errorString().toStdString() + "）");
    copy_ = folder_->filePath(QStringLiteral("log.sqlite")).toStdString();
    for (int tries = 1;; ++tries) {
        const std::optional<FileState> before = stateOf(path);
        const std::optional<FileState> walBefore = stateOf(path + "-wal");
        std::error_code ignored;
        std::filesystem::remove(copy_ + "-wal", ignored);
        if (!copyFile(path, copy_, name))
            throw Exception("測定記録 " + name + " を読めません（" + std::strerror(errno) + "）");
        // An empty -wal holds nothing to copy, and a stream copy of nothing reads as a failure.
        if (walBefore && walBefore->size > 0)
            copyFile(path + "-wal", copy_ + "-wal", name);
        // A -wal copied while a save appends to it ends in a frame SQLite's recovery leaves out;
        // a log that changed during the copy (a checkpoint) is copied again.
        if ((stateOf(path) == before && stateOf(path + "-wal").has_value() == walBefore.has_value()) || tries == kTries)
            return;
    }
}
