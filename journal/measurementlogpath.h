// Where the measurement log lives; apart from the log itself, so that naming the file maps no SQL.
#pragma once

#include <string>

// $XDG_DATA_HOME/zorvan/measurements.sqlite, by default ~/.local/share/zorvan/.
std::string measurementLogPath();
