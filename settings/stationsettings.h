// The station's place and dish in the settings file, section [STATION].
#pragma once

#include "settings/inifile.h"

#include <string>

struct StationSettings
{
    std::string locator; // as saved, empty when none
    std::string dishMm;
};

StationSettings readStation(const IniFile &file);
// Each key is written the safe way IniFile writes; every other line stays as it was.
void writeStation(IniFile &file, const StationSettings &station);
