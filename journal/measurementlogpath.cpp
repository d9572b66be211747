// The log's file in the user's data folder (XDG_DATA_HOME).
#include "journal/measurementlogpath.h"

#include "runtime/xdgfolder.h"

#include <filesystem>

std::string measurementLogPath()
{
    return (std::filesystem::path(zorvanFolder("XDG_DATA_HOME", ".local/share")) / "measurements.sqlite").string();
}
