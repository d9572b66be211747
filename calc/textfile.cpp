// Reading a named file without blocking on what is no plain file.
#include "calc/textfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

class Descriptor
{
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

} // namespace

FileText readTextFile(const std::string &path, std::size_t cap)
{
    if (path.empty())
        return {{}, "ファイル名がありません"};
    // The path as the user gave it, and the system's reason.
    const std::string &name = path;
    const auto unreadable = [&name](int error) {
        return FileText{{}, name + " を読めません（" + std::strerror(error) + "）"};
    };
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0)
        return unreadable(errno);
    struct stat status
    {
    };
    if (::fstat(file.get(), &status) != 0)
        return unreadable(errno);
    if (!S_ISREG(status.st_mode))
        return {{}, name + " は普通のファイルではありません"};

    if (status.st_size >= 0 && std::size_t(status.st_size) > cap)
        return {{}, name + " は " + sizeText(cap) + " より大きいので読みません"};
    // The size may change while it is read: one byte past the cap tells.
    FileText saved;
    const std::size_t limit = cap + 1;
    saved.text.resize(limit);
    std::size_t size = 0;
    while (size < limit) {
        const ssize_t got = ::read(file.get(), saved.text.data() + size, limit - size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return unreadable(errno);
        if (got == 0)
            break;
        size += std::size_t(got);
    }
    if (size > cap)
        return {{}, name + " は " + sizeText(cap) + " より大きいので読みません"};
    saved.text.resize(size);
    return saved;
}

std::string sizeText(std::size_t bytes)
{
    if (bytes >= 1024 * 1024 && bytes % (1024 * 1024) == 0)
        return std::to_string(bytes / (1024 * 1024)) + " MiB";
    if (bytes >= 1024 && bytes % 1024 == 0)
        return std::to_string(bytes / 1024) + " KiB";
    return std::to_string(bytes) + " バイト";
}
