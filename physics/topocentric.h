// A direction from a station on the WGS84 ellipsoid, as the station's sky shows it.
#pragma once

#include "physics/geoposition.h"
#include "physics/sunposition.h"

// The station at sea level in the Earth's own axes (ITRS), metres.
struct EarthVector
{
    double x = 0;
    double y = 0;
    double z = 0;
};
EarthVector stationVector(const GeoPosition &where);

// The azimuth (from north through east) and the geometric elevation, degrees, of a vector
// from the station given in the Earth's axes: east, north and up of the geodetic vertical.
SkyPosition horizonOf(const GeoPosition &where, const EarthVector &fromStation);

// The same elevation seen through the standard atmosphere's radio refraction (1013.25 hPa,
// 10 °C, 50 %), down to the horizon and a degree below it (a body 0.7° below the geometric
// horizon is seen on it): ERFA's A·tan z + B·tan³ z above 10°, ITU-R P.834's ray-traced
// refraction below 5°, joined between. For a station near sea level.
double radioRefractedElevationDeg(double geometricDeg);
