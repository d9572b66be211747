// The live receiver's link in the settings file, section [RECEIVER]: ADDRESS (rtl_tcp's
// HOST[:PORT]), FREQ and LO (MHz), RATE (Hz) and GAIN (dB), each as the user wrote it, empty
// where not.
#pragma once

#include "settings/inifile.h"

#include <string>

struct ReceiverSettings
{
    std::string address, skyMhz, loMhz, rateHz, gainDb;
};

ReceiverSettings readReceiverSettings(const IniFile &file);
// Only the keys filled in are written, and the ones the file already has.
void writeReceiverSettings(IniFile &file, const ReceiverSettings &settings);
