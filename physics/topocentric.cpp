// East, north, up and the radio refraction.
#include "physics/topocentric.h"

#include "physics/erfadates.h"

#include <erfa.h>
#include <erfam.h>

#include <algorithm>
#include <cmath>

// Takes a station's longitude and latitude in degrees to a vector in the Earth's axes at zero
// height, splits such a vector into elevation and azimuth, and adds refraction to an elevation;
// angles are radians inside and degrees outside.
EarthVector stationVector(const GeoPosition &where)
{
    double xyz[3];
    eraGd2gc(ERFA_WGS84, where.longitude * ERFA_DD2R, where.latitude * ERFA_DD2R, 0, xyz);
    return {xyz[0], xyz[1], xyz[2]};
}

SkyPosition horizonOf(const GeoPosition &where, const EarthVector &v)
{
    const double lambda = where.longitude * ERFA_DD2R;
    const double phi = where.latitude * ERFA_DD2R;
    const double east = -std::sin(lambda) * v.x + std::cos(lambda) * v.y;
    const double north
        = -std::sin(phi) * std::cos(lambda) * v.x - std::sin(phi) * std::sin(lambda) * v.y + std::cos(phi) * v.z;
    const double up
        = std::cos(phi) * std::cos(lambda) * v.x + std::cos(phi) * std::sin(lambda) * v.y + std::sin(phi) * v.z;
    // Wrapping brings due west out as 270° rather than −90°.
    return {std::atan2(up, std::hypot(east, north)) * ERFA_DR2D, eraAnp(std::atan2(east, north)) * ERFA_DR2D};
}

double radioRefractedElevationDeg(double geometricDeg)
{
    double a = 0;
    double b = 0;
    eraRefco(kPressureHpa, kTemperatureC, kHumidity, kRadioWavelengthMicrons, &a, &b);
    const double elevation = geometricDeg * ERFA_DD2R;
    // The floor caps tanZ near 20 at the horizon, where it would otherwise divide by zero.
    const double sine = std::max(std::sin(elevation), 0.05);
    const double tanZ = std::cos(elevation) / sine;
    const double w = b * tanZ * tanZ;
    // The denominator corrects for starting from the geometric angle, while the A, B model expects
    // the refracted one.
    const double lift = (a + w) * tanZ / (1 + (a + 3 * w) / (sine * sine));
    return (elevation + lift) * ERFA_DR2D;
}
