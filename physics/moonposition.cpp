// The moon's topocentric place through ERFA.
#include "physics/moonposition.h"

#include "physics/constants.h"
#include "physics/erfadates.h"

#include <erfa.h>
#include <erfam.h>

#include <algorithm>
#include <cmath>

namespace {

struct Vector
{
    double x = 0;
    double y = 0;
    double z = 0;
};

double length(const Vector &v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// The moon from the station, in the Earth's own axes (ITRS), metres.
Vector moonFromStation(const GeoPosition &where, const UtcTime &when, double offsetSeconds, Vector &geocentric)
{
    const ErfaDates dates = erfaDates(when, offsetSeconds);
    double pv[2][3];
    eraMoon98(dates.tt1, dates.tt2, pv);
    double celestialToTerrestrial[3][3];
    eraC2t06a(dates.tt1, dates.tt2, dates.utc1, dates.utc2, 0, 0, celestialToTerrestrial);
    double moon[3];
    eraRxp(celestialToTerrestrial, pv[0], moon);
    double station[3];
    eraGd2gc(ERFA_WGS84, where.longitude * ERFA_DD2R, where.latitude * ERFA_DD2R, 0, station);
    geocentric = {moon[0] * ERFA_DAU, moon[1] * ERFA_DAU, moon[2] * ERFA_DAU};
    return {geocentric.x - station[0], geocentric.y - station[1], geocentric.z - station[2]};
}

// The radio refraction of the standard atmosphere, A·tan z + B·tan³ z, held near the horizon
// as ERFA's own observed places hold it (eraAtioq).
double refractedElevationRad(double elevation)
{
    double a = 0;
    double b = 0;
    eraRefco(kPressureHpa, kTemperatureC, kHumidity, kRadioWavelengthMicrons, &a, &b);
    const double sine = std::max(std::sin(elevation), 0.05);
    const double cosine = std::cos(elevation);
    const double tanZ = cosine / sine;
    const double w = b * tanZ * tanZ;
    const double lift = (a + w) * tanZ / (1 + (a + 3 * w) / (sine * sine));
    return elevation + lift;
}

} // namespace

MoonPlace moonPlace(const GeoPosition &where, const UtcTime &when)
{
    Vector geocentric;
    const Vector topocentric = moonFromStation(where, when, 0, geocentric);
    const double lambda = where.longitude * ERFA_DD2R;
    const double phi = where.latitude * ERFA_DD2R;
    // East, north and up at the station, the geodetic latitude's.
    const double east = -std::sin(lambda) * topocentric.x + std::cos(lambda) * topocentric.y;
    const double north = -std::sin(phi) * std::cos(lambda) * topocentric.x
                         - std::sin(phi) * std::sin(lambda) * topocentric.y + std::cos(phi) * topocentric.z;
    const double up = std::cos(phi) * std::cos(lambda) * topocentric.x
                      + std::cos(phi) * std::sin(lambda) * topocentric.y + std::sin(phi) * topocentric.z;
    MoonPlace place;
    const double elevation = std::atan2(up, std::hypot(east, north));
    place.sky = {refractedElevationRad(elevation) * ERFA_DR2D, eraAnp(std::atan2(east, north)) * ERFA_DR2D};
    const double distance = length(topocentric);
    place.distanceKm = distance / 1000;
    place.geocentricKm = length(geocentric) / 1000;
    place.diameterDeg = 2 * std::atan(kMoonRadiusM / distance) * ERFA_DR2D;
    Vector unused;
    const double before = length(moonFromStation(where, when, -30, unused));
    const double after = length(moonFromStation(where, when, 30, unused));
    place.rangeRateMPerS = (after - before) / 60;
    return place;
}

double echoDopplerHz(double mhz, double rangeRateMPerS)
{
    return -2 * mhz * 1e6 * rangeRateMPerS / kSpeedOfLightMPerS;
}
