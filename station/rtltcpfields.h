// The receiver's fields as the command's options and the noise meter's window give them, read
// into the rtl_tcp link's settings with the messages both faces show.
#pragma once

#include "calc/outcome.h"
#include "station/rtltcp.h"

#include <string>

struct RtlTcpFields
{
    std::string address;  // "HOST[:PORT]", port 1234 unless given
    std::string skyMhz;   // what the physics uses
    std::string loMhz;    // the converter's local oscillator, "" for none
    std::string rateHz;   // "" for 2400000
    std::string gainDb;   // "" for the tuner's own
    std::string spanHz;   // "" for the whole stream
    std::string offsetHz; // the span's middle from the tuned frequency, "" for 0
};

// The settings, with the interval and the length given, or the first field's message: a tuned
// frequency that rtl_tcp cannot carry (below 0 or past its 32 bits of Hz) names both figures.
Outcome<RtlTcpSettings> readRtlTcpFields(const RtlTcpFields &fields, double intervalS, double seconds);
