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

namespace {

// ERFA's A·tan z + B·tan³ z, which holds above a few degrees.
double erfaRefractedDeg(double geometricDeg, double a, double b)
{
    const double elevation = geometricDeg * ERFA_DD2R;
    const double sine = std::max(std::sin(elevation), 0.05);
    const double tanZ = std::cos(elevation) / sine;
    const double w = b * tanZ * tanZ;
    const double lift = (a + w) * tanZ / (1 + (a + 3 * w) / (sine * sine));
    return (elevation + lift) * ERFA_DR2D;
}

// ITU-R P.834's refraction of the standard exponential atmosphere, degrees, at an apparent
// elevation of -1° to 10°, a ray trace's within 0.01°; scaled from its surface refractivity
// of 315 to these conditions', which ERFA's A gives (A ≈ N·10⁻⁶).
double lowRefractionDeg(double apparentDeg, double a)
{
    const double t = std::max(apparentDeg, -1.0);
    return a * 1e6 / 315 / (1.314 + 0.6437 * t + 0.02869 * t * t);
}

} // namespace

double radioRefractedElevationDeg(double geometricDeg)
{
    // ERFA's from 10° up; below 5° the apparent elevation e for which e - τ(e) is the
    // geometric one (τ falls with e, so the iteration contracts); between, the two in
    // proportion, which differ there by less than 0.01°.
    constexpr double kLowUpTo = 5;
    constexpr double kErfaFrom = 10;
    double a = 0;
    double b = 0;
    eraRefco(kPressureHpa, kTemperatureC, kHumidity, kRadioWavelengthMicrons, &a, &b);
    if (!(geometricDeg < kErfaFrom))
        return erfaRefractedDeg(geometricDeg, a, b);
    double apparent = geometricDeg;
    for (int i = 0; i < 50; ++i)
        apparent = geometricDeg + lowRefractionDeg(apparent, a);
    if (geometricDeg <= kLowUpTo)
        return apparent;
    const double share = (geometricDeg - kLowUpTo) / (kErfaFrom - kLowUpTo);
    return (1 - share) * apparent + share * erfaRefractedDeg(geometricDeg, a, b);
}
