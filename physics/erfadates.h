// A UTC time as ERFA's two-part Julian dates, for the routines of the sky's places.
#pragma once

#include "physics/utc.h"

struct ErfaDates
{
    double utc1 = 0;
    double utc2 = 0;
    double tt1 = 0;
    double tt2 = 0;
};

// The time, moved by `offsetSeconds`, in UTC and TT. UT1 is taken as UTC: the 0.9 s they may
// differ turn the sky by less than 0.004°.
ErfaDates erfaDates(const UtcTime &when, double offsetSeconds = 0);

// The standard atmosphere at sea level the places are refracted through.
inline constexpr double kPressureHpa = 1013.25;
inline constexpr double kTemperatureC = 10;
inline constexpr double kHumidity = 0.5;
// Above 100 µm ERFA takes the radio refraction; any radio wavelength gives the same.
inline constexpr double kRadioWavelengthMicrons = 1e5;
