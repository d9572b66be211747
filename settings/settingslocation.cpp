// The settings file's place after the XDG base directory rules.
#include "settings/settingslocation.h"

#include "runtime/xdgfolder.h"

#include <filesystem>

std::string settingsFilePath(const std::string &fileName)
{
    return (std::filesystem::path(zorvanFolder("XDG_CONFIG_HOME", ".config")) / fileName).string();
}
