// The sun's observed place through ERFA.
#include "physics/sunposition.h"

#include "physics/erfadates.h"
#include "physics/topocentric.h"

#include <erfa.h>
#include <erfam.h>

#include <cmath>

namespace {

// The sun seen from the Earth's centre is the Earth's heliocentric place reversed; the
// 8 minutes of light time move it by 20", far below what a dish can tell.
void sunDirection(const ErfaDates &dates, double &ra, double &dec)
{
    double heliocentric[2][3];
    double barycentric[2][3];
    eraEpv00(dates.tt1, dates.tt2, heliocentric, barycentric);
    double direction[3];
    for (int i = 0; i < 3; ++i)
        direction[i] = -heliocentric[0][i];
    eraC2s(direction, &ra, &dec);
    ra = eraAnp(ra);
}

} // namespace

EquatorialPosition sunEquatorial(const UtcTime &when)
{
    double ra = 0;
    double dec = 0;
    sunDirection(erfaDates(when), ra, dec);
    return {ra * ERFA_DR2D, dec * ERFA_DR2D};
}

SkyPosition sunPosition(const GeoPosition &where, const UtcTime &when)
{
    const ErfaDates dates = erfaDates(when);
    double ra = 0;
    double dec = 0;
    sunDirection(dates, ra, dec);

    double azimuth = 0;
    double zenith = 0;
    double hourAngle = 0;
    double observedDec = 0;
    double observedRa = 0;
    double equationOfOrigins = 0;
    // The place without refraction (no pressure), then the radio refraction that holds down to
    // the horizon, as for the moon and the satellites.
    eraAtco13(ra, dec, 0, 0, 0, 0, dates.utc1, dates.utc2, 0, where.longitude * ERFA_DD2R, where.latitude * ERFA_DD2R,
              0, 0, 0, 0, kTemperatureC, kHumidity, kRadioWavelengthMicrons, &azimuth, &zenith, &hourAngle,
              &observedDec, &observedRa, &equationOfOrigins);
    return {radioRefractedElevationDeg(90 - zenith * ERFA_DR2D), eraAnp(azimuth) * ERFA_DR2D};
}
