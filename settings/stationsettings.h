// The station's place, dish, sun size, receiver and cold sky in the settings file, section
// [STATION].
#pragma once

#include "settings/inifile.h"

#include <string>

struct StationSettings
{
    std::string locator; // as saved, empty when none
    std::string dishMm;
    std::string sunDeg;        // the sun's diameter in degrees, empty for the radio sun's 0.5°
    std::string noiseFigureDb; // the receiver's, empty when not known
    std::string lossDb;        // the feed line's before the preamplifier, empty for none
    std::string coldAzimuth;   // where the cold sky is read, empty when not told
    std::string coldElevation;
};

StationSettings readStation(const IniFile &file);
// Each key is written the safe way IniFile writes; every other line stays as it was.
void writeStation(IniFile &file, const StationSettings &station);
