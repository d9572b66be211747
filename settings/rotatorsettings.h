// The rotator's link and habits in the settings file, section [ROTATOR]: HOST, PORT, MODEL,
// DEVICE, SPEED, MIN_EL, PARK_AZ, PARK_EL, TOLERANCE and SLEW, each as the user wrote it,
// empty where not.
#pragma once

#include "settings/inifile.h"

#include <string>

struct RotatorSettings
{
    std::string host, port, model, device, speed, minElevation, parkAzimuth, parkElevation, tolerance, slew;
};

RotatorSettings readRotatorSettings(const IniFile &file);
// Only the keys filled in are written, and the ones the file already has, as the station's are.
void writeRotatorSettings(IniFile &file, const RotatorSettings &settings);
