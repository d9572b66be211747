// Vectors in the Earth's axes, from the station to the satellite.
#include "physics/geostationary.h"

#include "physics/constants.h"
#include "physics/topocentric.h"

#include <cmath>

namespace {

struct V
{
    double x, y, z;
};

double dot(const V &a, const V &b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

V cross(const V &a, const V &b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// What is left of `a` square to the unit vector `along`.
V across(const V &a, const V &along)
{
    const double k = dot(a, along);
    return {a.x - k * along.x, a.y - k * along.y, a.z - k * along.z};
}

} // namespace

SatelliteAim geostationaryAim(const GeoPosition &where, double longitudeDeg)
{
    const EarthVector station = stationVector(where);
    const double r = kGeostationaryRadiusKm * 1000;
    const EarthVector satellite{r * std::cos(longitudeDeg * kDegree), r * std::sin(longitudeDeg * kDegree), 0};
    const EarthVector toSatellite{satellite.x - station.x, satellite.y - station.y, satellite.z - station.z};
    SatelliteAim aim;
    const SkyPosition sky = horizonOf(where, toSatellite);
    aim.azimuth = sky.azimuth;
    aim.elevation = sky.elevation;
    aim.refractedElevation = radioRefractedElevationDeg(sky.elevation);

    const double length
        = std::sqrt(dot({toSatellite.x, toSatellite.y, toSatellite.z}, {toSatellite.x, toSatellite.y, toSatellite.z}));
    const V line{toSatellite.x / length, toSatellite.y / length, toSatellite.z / length};
    const double lambda = where.longitude * kDegree;
    const double phi = where.latitude * kDegree;
    const V up{std::cos(phi) * std::cos(lambda), std::cos(phi) * std::sin(lambda), std::sin(phi)};
    const V vertical = across(up, line);
    const V northSouth = across({0, 0, 1}, line);
    // A right-handed turn about the line of sight is clockwise seen looking along it.
    const double turn = std::atan2(dot(cross(vertical, northSouth), line), dot(vertical, northSouth)) / kDegree;
    // A polarisation is a line, not an arrow: the turn is the smaller of the two ways. South of
    // the equator the satellite's north points down the station's vertical.
    aim.skewDeg = turn > 90 ? turn - 180 : turn <= -90 ? turn + 180 : turn;
    return aim;
}
