// The sun's observed place through ERFA.
#include "physics/sunposition.h"

#include <erfa.h>
#include <erfam.h>

#include <cmath>

namespace {

constexpr double kPressureHpa = 1013.25;
constexpr double kTemperatureC = 10;
constexpr double kHumidity = 0.5;
// Above 100 µm ERFA takes the radio refraction; any radio wavelength gives the same.
constexpr double kRadioWavelengthMicrons = 1e5;

} // namespace

SkyPosition sunPosition(const GeoPosition &where, const UtcTime &when)
{
    double utc1 = 0;
    double utc2 = 0;
    eraDtf2d("UTC", when.year, when.month, when.day, when.hour, when.minute, when.second, &utc1, &utc2);
    double tai1 = 0;
    double tai2 = 0;
    double tt1 = 0;
    double tt2 = 0;
    eraUtctai(utc1, utc2, &tai1, &tai2);
    eraTaitt(tai1, tai2, &tt1, &tt2);

    // The sun seen from the Earth's centre is the Earth's heliocentric place reversed; the
    // 8 minutes of light time move it by 20", far below what a dish can tell.
    double heliocentric[2][3];
    double barycentric[2][3];
    eraEpv00(tt1, tt2, heliocentric, barycentric);
    double direction[3];
    for (int i = 0; i < 3; ++i)
        direction[i] = -heliocentric[0][i];
    double ra = 0;
    double dec = 0;
    eraC2s(direction, &ra, &dec);

    double azimuth = 0;
    double zenith = 0;
    double hourAngle = 0;
    double observedDec = 0;
    double observedRa = 0;
    double equationOfOrigins = 0;
    eraAtco13(eraAnp(ra), dec, 0, 0, 0, 0, utc1, utc2, 0, where.longitude * ERFA_DD2R, where.latitude * ERFA_DD2R, 0, 0,
              0, kPressureHpa, kTemperatureC, kHumidity, kRadioWavelengthMicrons, &azimuth, &zenith, &hourAngle,
              &observedDec, &observedRa, &equationOfOrigins);
    return {90 - zenith * ERFA_DR2D, eraAnp(azimuth) * ERFA_DR2D};
}
