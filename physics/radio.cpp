// Radio quantities.
#include "physics/radio.h"

#include "physics/constants.h"

#include <cmath>

// Converts between frequency, wavelength, aperture size, gain and decibels, without any state. The
// other formulas build on a few of these: apertureEfficiency divides by apertureGain, and both
// Ruze functions take their wavelength from wavelengthMm.
double wavelengthM(double mhz)
{
    return kSpeedOfLightMPerS / 1e6 / mhz;
}

double wavelengthMm(double mhz)
{
    return kSpeedOfLightMPerS / 1e3 / mhz;
}

double apertureGain(double efficiency, double diameterM, double wavelengthM)
{
    const double circumference = kPi * diameterM / wavelengthM;
    return efficiency * circumference * circumference;
}

double apertureEfficiency(double gain, double diameterM, double wavelengthM)
{
    // The divisor is the gain at full efficiency, so the diameter must not be 0.
    return gain / apertureGain(1, diameterM, wavelengthM);
}

double halfPowerBeamwidthDeg(double wavelength, double diameter)
{
    return 70 * wavelength / diameter;
}

double decibels(double ratio)
{
    return 10 * std::log10(ratio);
}

double ratioOfDecibels(double db)
{
    return std::pow(10, db / 10);
}

double ruzeLossDb(double rmsMm, double mhz)
{
    const double lambdaMm = wavelengthMm(mhz);
    // 685.8 is (4π)²·10·log10(e), which puts ruzeFactor's exponent into dB: an error of λ/20 costs
    // 1.71 dB, a factor of 0.674.
    return 685.8 * (rmsMm / lambdaMm) * (rmsMm / lambdaMm);
}

double ruzeFactor(double rmsMm, double mhz)
{
    const double phase = 4 * kPi * rmsMm / wavelengthMm(mhz);
    return std::exp(-phase * phase);
}
