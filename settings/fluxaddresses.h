// The solar-flux addresses of the settings file, section [URL]: the seven-day list the G/T page
// shows (SOLAR_FLUX) and the service's JSON feed (SOLAR_FLUX_FEED), each with its default.
#pragma once

#include "settings/inifile.h"

#include <string>

struct FluxAddresses
{
    std::string feed;
    std::string list;
    // Where the settings file is there but cannot be read: why, and that the defaults are used.
    std::string notice;
};

FluxAddresses readFluxAddresses(const IniFile &file);

// The list's address until the user saves another.
std::string defaultFluxListAddress();
