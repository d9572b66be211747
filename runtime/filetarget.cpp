// Checking a save's target before anything is written.
#include "runtime/filetarget.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

std::optional<std::string> fileToReplace(const std::string &path)
{
    std::error_code error;
    const fs::file_status link = fs::symlink_status(path, error);
    if (link.type() == fs::file_type::not_found)
        return path;
    if (error)
        return std::nullopt;
    fs::path target = path;
    if (link.type() == fs::file_type::symlink) {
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
