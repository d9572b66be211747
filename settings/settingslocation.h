// Where the settings file lives: the user's configuration folder.
#pragma once

#include <string>

// $XDG_CONFIG_HOME/zorvan/<fileName>, by default ~/.config/zorvan/<fileName>.
std::string settingsFilePath(const std::string &fileName);

// The settings file's name, which the window and the command line share.
inline constexpr char kSettingsFileName[] = "Quenlo.ini";
