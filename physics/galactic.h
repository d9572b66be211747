// The galaxy behind a direction: galactic coordinates, and the sky's temperature there.
#pragma once

#include "physics/geoposition.h"
#include "physics/sunposition.h"
#include "physics/utc.h"

struct GalacticPosition
{
    double longitude = 0; // degrees, 0 to 360, 0 towards the galactic centre
    double latitude = 0;  // degrees from the galactic plane
};

// The sun's galactic coordinates at the time (eraIcrs2g of its geocentric direction).
GalacticPosition sunGalactic(const UtcTime &when);

// Those of a direction in the station's sky at the time, given as it is observed (radio
// refraction included, as the sun's place is given).
GalacticPosition galacticOfSky(const GeoPosition &where, const UtcTime &when, const SkyPosition &observed);

// The sky's temperature towards the galactic position: the cosmic background and the
// galaxy's synchrotron glow, 2.725 K + T₄₀₈(l, b)·(f/408 MHz)^(−2.75) with
// T₄₀₈ = 16 K + 60 K·e^(−|b|/5°)·(1 + 5·e^(−(l/30°)²)), l taken from −180° to 180°: 16 K at the
// galactic poles, 76 K in the plane away from the centre, 376 K at the centre, and over the
// whole sky about the average sky's 25.2 K.
double skyTemperatureTowardsK(double mhz, const GalacticPosition &position);

// Where the galaxy behind a source spoils a measurement against cold sky: within 10° of the
// plane, below 1500 MHz.
inline constexpr double kGalacticPlaneNearDeg = 10;
inline constexpr double kGalacticNoiseBelowMhz = 1500;
bool galaxyAddsNoise(double mhz, const GalacticPosition &position);
