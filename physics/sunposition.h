// Where the sun stands in a station's sky, as a radio receiver sees it.
#pragma once

#include "physics/geoposition.h"
#include "physics/utc.h"

struct SkyPosition
{
    double elevation = 0; // degrees above the horizon, radio refraction included
    double azimuth = 0;   // degrees from north through east
};

// The sun's observed place at the time from the position, at sea level in a standard
// atmosphere (1013.25 hPa, 10 °C, 50 % humidity), through ERFA (the IAU's SOFA routines):
// the sun's direction from the Earth's ephemeris, then aberration, precession, nutation,
// Earth rotation and the radio refraction of the observed place.
SkyPosition sunPosition(const GeoPosition &where, const UtcTime &when);

struct EquatorialPosition
{
    double rightAscension = 0; // degrees, 0 to 360
    double declination = 0;    // degrees
};

// The sun's geometric direction from the Earth's centre, in the ICRS's axes.
EquatorialPosition sunEquatorial(const UtcTime &when);
