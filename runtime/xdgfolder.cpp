// XDG base directories.
#include "runtime/xdgfolder.h"

#include "runtime/exceptions.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

// The user's home: $HOME, else the password database's (cron and some service managers start
// programs without HOME); empty where neither says.
std::string homeFolder()
{
    if (const char *home = std::getenv("HOME"); home && *home)
        return home;
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(std::size_t(size > 0 ? size : 16384));
    passwd entry{};
    passwd *found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir
        && std::filesystem::path(found->pw_dir).is_absolute())
        return found->pw_dir;
    return {};
}

} // namespace

std::string zorvanFolder(const char *variable, const char *fallbackUnderHome)
{
    namespace fs = std::filesystem;
    if (const char *set = std::getenv(variable); set && fs::path(set).is_absolute())
        return (fs::path(set) / "zorvan").string();
    const std::string home = homeFolder();
    if (home.empty())
        throw Exception(std::string("ホームフォルダーがわかりません: HOME も ") + variable
                        + " もなく、ユーザーの登録にもありません");
    return (fs::path(home) / fallbackUnderHome / "zorvan").string();
}
