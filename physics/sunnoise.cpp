// Sun noise and G/T.
#include "physics/sunnoise.h"

#include <cmath>
#include <limits>

// Relates the noise rise to G/T in both directions, and builds the same rise from the sun's
// antenna temperature. yOfGtRatio inverts gtRatioOfY only when both get the same constants.
double yOfGtRatio(double gtRatioPerK, double fluxSfu, double wavelengthM, SunNoiseConstants constants)
{
    return 1 + gtRatioPerK * fluxSfu * wavelengthM * wavelengthM * 10 / (8 * constants.pi * constants.boltzmann1e23);
}

double gtDbOfY(double y, double fluxSfu, double wavelengthM, SunNoiseConstants constants)
{
    const double ratio = gtRatioOfY(y, fluxSfu, wavelengthM, constants);
    return ratio > 0 ? 10 * std::log10(ratio) : -std::numeric_limits<double>::infinity();
}

SunSizeFactor sunSizeFactor(double sunDiameterDeg, double beamwidthDeg)
{
    const double ratio = sunDiameterDeg / beamwidthDeg;
    // A sun as wide as the beam gives x = ln 2 and K = 0.693/0.5 = 1.386. At x = 0 the quotient
    // would be 0/0, so its limit 1 is returned.
    const double x = std::log(2.0) * ratio * ratio;
    // expm1 keeps K's digits where the sun is far smaller than the beam and x is tiny.
    return {x == 0 ? 1 : x / -std::expm1(-x), ratio > 1};
}

double sunAntennaTemperatureK(double fluxSfu, double gain, double wavelengthM, double sunSizeK)
{
    const double effectiveArea = gain * wavelengthM * wavelengthM / (4 * kPi);
    // Dividing by 2k counts one polarisation, half of the flux.
    return fluxSfu * kSolarFluxUnit * effectiveArea / (2 * kBoltzmannJPerK) / sunSizeK;
}

double noiseRise(double sourceTemperatureK, double systemTemperatureK)
{
    return 1 + sourceTemperatureK / systemTemperatureK;
}
