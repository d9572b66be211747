// Galactic coordinates through ERFA and the galaxy's glow.
#include "physics/galactic.h"

#include "physics/erfadates.h"

#include <erfa.h>
#include <erfam.h>

#include <cmath>

namespace {

GalacticPosition galacticOf(double raRad, double decRad)
{
    double l = 0;
    double b = 0;
    eraIcrs2g(raRad, decRad, &l, &b);
    return {eraAnp(l) * ERFA_DR2D, b * ERFA_DR2D};
}

} // namespace

GalacticPosition sunGalactic(const UtcTime &when)
{
    const EquatorialPosition sun = sunEquatorial(when);
    return galacticOf(sun.rightAscension * ERFA_DD2R, sun.declination * ERFA_DD2R);
}

GalacticPosition galacticOfSky(const GeoPosition &where, const UtcTime &when, const SkyPosition &observed)
{
    const ErfaDates dates = erfaDates(when);
    double ra = 0;
    double dec = 0;
    // ERFA wants the zenith distance, hence 90° less the elevation. The zeros are UT1 − UTC, the
    // station's height and the two polar motion angles. Passing the atmosphere makes ERFA take the
    // refraction out of the observed direction.
    eraAtoc13("A", observed.azimuth * ERFA_DD2R, (90 - observed.elevation) * ERFA_DD2R, dates.utc1, dates.utc2, 0,
              where.longitude * ERFA_DD2R, where.latitude * ERFA_DD2R, 0, 0, 0, kPressureHpa, kTemperatureC, kHumidity,
              kRadioWavelengthMicrons, &ra, &dec);
    return galacticOf(ra, dec);
}

double skyTemperatureTowardsK(double mhz, const GalacticPosition &position)
{
    constexpr double kPoleK = 16;
    constexpr double kPlaneK = 60;
    constexpr double kPlaneScaleDeg = 5;
    constexpr double kCentreRise = 5;
    constexpr double kCentreScaleDeg = 30;
    // Folds the longitude about the centre, so that 350° becomes −10° and gets the same glow as
    // 10°; unfolded, it would count as far from the centre and lose the rise.
    const double l = std::remainder(position.longitude, 360.0);
    const double fromCentre = l / kCentreScaleDeg;
    const double at408 = kPoleK
                         + kPlaneK * std::exp(-std::abs(position.latitude) / kPlaneScaleDeg)
                               * (1 + kCentreRise * std::exp(-fromCentre * fromCentre));
    // Only the galactic part scales with frequency; the 2.725 K background does not. Towards the
    // centre at 1296 MHz, 376 K shrinks to 15.7 K and the sum is 18.4 K.
    return 2.725 + at408 * std::pow(mhz / 408, -2.75);
}

bool galaxyAddsNoise(double mhz, const GalacticPosition &position)
{
    // Both limits are exclusive: exactly 1500 MHz or exactly 10° gives false.
    return mhz < kGalacticNoiseBelowMhz && std::abs(position.latitude) < kGalacticPlaneNearDeg;
}
