// Checking a save's target before anything is written.
#include "runtime/filetarget.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

// Looks at the name itself first, without following a link, so that a free name can be told from a
// link that points nowhere. A free name comes back unchanged; whether its folder can be written to
// shows only when writeWholeFile opens the temporary file there.
std::optional<std::string> fileToReplace(const std::string &path)
{
    std::error_code error;
    const fs::file_status link = fs::symlink_status(path, error);
    // Tested before the error, which may be set for a missing file too; the other order could
    // refuse every new file.
    if (link.type() == fs::file_type::not_found)
        return path;
    if (error)
        return std::nullopt;
    fs::path target = path;
    if (link.type() == fs::file_type::symlink) {
        // Follows the whole chain of links, so the later rename lands on the final file and leaves
        // the links in place.
        target = fs::canonical(path, error);
        if (error)
            return std::nullopt; // a link that points nowhere
    }
    const fs::file_status status = fs::status(target, error);
    if (error || status.type() != fs::file_type::regular)
        return std::nullopt;
    // A rename would replace a read-only file all the same; root may write it, but its owner
    // took the write bits away.
    constexpr fs::perms anyWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    if ((status.permissions() & anyWrite) == fs::perms::none || ::access(target.c_str(), W_OK) != 0)
        return std::nullopt;
    return target.string();
}

// Examines the path afresh, as fileToReplace gives no reason. The order matters: the last answer
// is simply what remains for a regular file once the other cases are ruled out.
std::string whyNotReplaceable(const std::string &path)
{
    std::error_code error;
    const fs::file_status link = fs::symlink_status(path, error);
    if (link.type() == fs::file_type::symlink && !fs::exists(path, error))
        return "リンクの先がありません";
    const fs::file_status status = fs::status(path, error);
    if (status.type() == fs::file_type::directory)
        return "フォルダーです";
    if (status.type() != fs::file_type::regular)
        return "普通のファイルではありません";
    return "書き込みが許されていないファイルです";
}

std::optional<std::string> writeWholeFile(const std::string &path, std::string_view text)
{
    const auto failed = [&path](const std::string &why) {
        return std::optional<std::string>(path + " に書き込めません（" + why + "）");
    };
    const std::optional<std::string> target = fileToReplace(path);
    if (!target)
        return failed(whyNotReplaceable(path));
    const fs::path final = *target;
    // For "rib.pdf" and process 42 the name is ".rib.pdf.42.tmp". It lies in the target's own
    // folder because a rename cannot cross file systems.
    std::string hidden(".");
    hidden.append(final.filename().string()).append(".").append(std::to_string(::getpid())).append(".tmp");
    const fs::path temporary = final.parent_path() / hidden;
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return failed(std::strerror(errno));
    std::size_t written = 0;
    // Cleared so that a write that returns 0 is not reported with an older error.
    errno = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        written += std::size_t(n);
    }
    // A short write with no error of its own is a failure all the same.
    int why = written == text.size() ? 0 : (errno ? errno : EIO);
    if (why == 0 && ::fsync(fd) != 0)
        why = errno;
    // The descriptor is closed after a failure too, but the first error is the one reported.
    if (::close(fd) != 0 && why == 0)
        why = errno;
    std::error_code error;
    if (why != 0) {
        fs::remove(temporary, error);
        return failed(std::strerror(why));
    }
    fs::rename(temporary, final, error);
    if (error) {
        // Copied first, because the removal overwrites the error.
        const std::string reason = error.message();
        fs::remove(temporary, error);
        return failed(reason);
    }
    return std::nullopt;
}
