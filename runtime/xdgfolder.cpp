// XDG base directories.
#include "runtime/xdgfolder.h"

#include <cstdlib>
#include <filesystem>

std::string zorvanFolder(const char *variable, const char *fallbackUnderHome)
{
    namespace fs = std::filesystem;
    fs::path base;
    if (const char *set = std::getenv(variable); set && fs::path(set).is_absolute())
        base = set;
    else if (const char *home = std::getenv("HOME"); home && *home)
        base = fs::path(home) / fallbackUnderHome;
    else
        base = fallbackUnderHome;
    return (base / "zorvan").string();
}
