// The settings file's place after the XDG base directory rules.
#include "settings/settingslocation.h"

#include <cstdlib>
#include <filesystem>

std::string settingsFilePath(const std::string &fileName)
{
    namespace fs = std::filesystem;
    fs::path base;
    // A relative XDG_CONFIG_HOME is to be ignored.
    if (const char *config = std::getenv("XDG_CONFIG_HOME"); config && fs::path(config).is_absolute())
        base = config;
    else if (const char *home = std::getenv("HOME"); home && *home)
        base = fs::path(home) / ".config";
    else
        base = ".config";
    return (base / "zorvan" / fileName).string();
}
