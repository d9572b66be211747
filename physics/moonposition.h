// Where the moon stands in a station's sky, how far it is, and how fast that distance changes.
#pragma once

#include "physics/geoposition.h"
#include "physics/sunposition.h"
#include "physics/utc.h"

inline constexpr double kMoonRadiusM = 1737.4e3;

struct MoonPlace
{
    SkyPosition sky;           // radio refraction included, the sun's conventions
    double distanceKm = 0;     // from the station (WGS84, at sea level)
    double geocentricKm = 0;   // from the Earth's centre
    double diameterDeg = 0;    // 2·atan(R_moon / distance from the station)
    double rangeRateMPerS = 0; // of the distance from the station, positive receding
};

// The moon's place at the time from ERFA's geocentric moon (eraMoon98), seen from the station's
// place on the WGS84 ellipsoid turned with the Earth (IAU 2006/2000A); the range rate from the
// distance 30 s either side.
MoonPlace moonPlace(const GeoPosition &where, const UtcTime &when);

// The own echo's Doppler shift, −2·f·ṙ/c, in Hz.
double echoDopplerHz(double mhz, double rangeRateMPerS);
