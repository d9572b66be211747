// Where a geostationary satellite stands in a station's sky, and how its polarisation looks.
#pragma once

#include "physics/geoposition.h"

// The geostationary amateur transponder's place, degrees east.
inline constexpr double kAmateurTransponderLongitudeDeg = 26.0;
// From the Earth's centre, km.
inline constexpr double kGeostationaryRadiusKm = 42164;

struct SatelliteAim
{
    double azimuth = 0;   // from north through east
    double elevation = 0; // geometric, no refraction
    double refractedElevation = 0;
    // The turn of the feed's polarisation from the station's vertical to the satellite's
    // north–south plane, clockwise as seen from behind the feed looking at the satellite,
    // from −90° to 90°.
    double skewDeg = 0;
};

// The satellite on the equator at `longitudeDeg` from the station on the WGS84 ellipsoid.
SatelliteAim geostationaryAim(const GeoPosition &where, double longitudeDeg);
