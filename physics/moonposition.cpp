// The moon's topocentric place through ERFA.
#include "physics/moonposition.h"

#include "physics/constants.h"
#include "physics/erfadates.h"
#include "physics/topocentric.h"

#include <erfa.h>
#include <erfam.h>

#include <cmath>

namespace {

double length(const EarthVector &v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// The moon from the station, in the Earth's own axes (ITRS), metres.
EarthVector moonFromStation(const GeoPosition &where, const UtcTime &when, double offsetSeconds,
                            EarthVector &geocentric)
{
    const ErfaDates dates = erfaDates(when, offsetSeconds);
    double pv[2][3];
    eraMoon98(dates.tt1, dates.tt2, pv);
    double celestialToTerrestrial[3][3];
    // TT drives precession and nutation, UTC stands in for UT1 in the Earth's rotation, and the
    // zeros are the polar motion.
    eraC2t06a(dates.tt1, dates.tt2, dates.utc1, dates.utc2, 0, 0, celestialToTerrestrial);
    double moon[3];
    // Only the position, pv[0], is used. It must be turned into the Earth's axes before the
    // station, which is fixed in them, can be subtracted.
    eraRxp(celestialToTerrestrial, pv[0], moon);
    const EarthVector station = stationVector(where);
    geocentric = {moon[0] * ERFA_DAU, moon[1] * ERFA_DAU, moon[2] * ERFA_DAU};
    return {geocentric.x - station.x, geocentric.y - station.y, geocentric.z - station.z};
}

} // namespace

MoonPlace moonPlace(const GeoPosition &where, const UtcTime &when)
{
    EarthVector geocentric;
    const EarthVector topocentric = moonFromStation(where, when, 0, geocentric);
    MoonPlace place;
    place.sky = horizonOf(where, topocentric);
    // Refraction lifts only the elevation; the distances below come from the unrefracted vectors.
    place.sky.elevation = radioRefractedElevationDeg(place.sky.elevation);
    const double distance = length(topocentric);
    place.distanceKm = distance / 1000;
    place.geocentricKm = length(geocentric) / 1000;
    // At 384400 km this gives 0.518°.
    place.diameterDeg = 2 * std::atan(kMoonRadiusM / distance) * ERFA_DR2D;
    EarthVector unused;
    // The station turns with the Earth between the two moments, so its own motion is part of the
    // rate. The distances are 60 s apart, which gives the divisor below.
    const double before = length(moonFromStation(where, when, -30, unused));
    const double after = length(moonFromStation(where, when, 30, unused));
    place.rangeRateMPerS = (after - before) / 60;
    return place;
}

double echoDopplerHz(double mhz, double rangeRateMPerS)
{
    // The factor 2 is for the way out and back. A moon nearing at 300 m/s, a rate of −300, raises
    // a 1296 MHz echo by about 2594 Hz.
    return -2 * mhz * 1e6 * rangeRateMPerS / kSpeedOfLightMPerS;
}
