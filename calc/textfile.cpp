// Reading a named file whole, to a cap.
#include "calc/textfile.h"

#include "runtime/readablefile.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

FileText readTextFile(const std::string &path, std::size_t cap)
{
    const ReadableFile file(path);
    if (!file.problem().empty())
        return {{}, file.problem()};
    // The path as the user gave it, and the system's reason.
    const std::string &name = path;
    const auto unreadable = [&name](int error) {
        return FileText{{}, name + " を読めません（" + std::strerror(error) + "）"};
    };
    if (file.size() >= 0 && std::size_t(file.size()) > cap)
        return {{}, name + " は " + sizeText(cap) + " より大きいので読みません"};
    // The size may change while it is read: one byte past the cap tells.
    FileText saved;
    const std::size_t limit = cap + 1;
    saved.text.resize(limit);
    std::size_t size = 0;
    while (size < limit) {
        const ssize_t got = ::read(file.descriptor(), saved.text.data() + size, limit - size);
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
