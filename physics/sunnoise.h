// Sun noise and G/T: the Y factor against G/T, the sun-size correction, the sun's antenna
// temperature and the noise rise it makes.
#pragma once

#include "physics/constants.h"

// G/T as a plain ratio per kelvin from the Y factor, the solar flux in solar flux units and
// the wavelength in metres: 8πk(Y − 1)/(S·λ²), with k in 1e-23 J/K and S in 1e-22 W·m⁻²·Hz⁻¹,
// which leaves the factor 10. Evaluated in the G/T page's own order (the dividend left to
// right, then the divisor, then one division), so that the page's checked number types keep
// their digits and faults; plain doubles work the same.
template <typename Number, typename Flux>
Number gtRatioOfY(const Number &y, const Flux &fluxSfu, const Number &wavelengthM, SunNoiseConstants constants)
{
    return (y - 1) * 8 * constants.pi * constants.boltzmann1e23 * 1.0
           / (Number(fluxSfu) * wavelengthM * wavelengthM * 10);
}

// The Y factor a G/T ratio per kelvin gives at the flux and wavelength: the inverse of the above.
double yOfGtRatio(double gtRatioPerK, double fluxSfu, double wavelengthM, SunNoiseConstants constants);

// G/T in dB/K of a Y factor, −∞ where the ratio is 0 or below (no sun noise, or a negative flux).
double gtDbOfY(double y, double fluxSfu, double wavelengthM, SunNoiseConstants constants);

// The correction for a uniformly bright disk of Ws degrees in a Gaussian beam of the
// half-power beamwidth: K = x/(1 − e^(−x)) with x = ln 2·(Ws/HPBW)², K → 1 for a small sun.
struct SunSizeFactor
{
    double k = 1;
    bool resolved = false; // the beam is narrower than the sun: K rests on the disk's brightness
};
SunSizeFactor sunSizeFactor(double sunDiameterDeg, double beamwidthDeg);

// The sun's antenna temperature S·1e-22·(G·λ²/4π)/(2k)/K in kelvin, exact constants, and the
// noise rise 1 + T_sun/T_sys it makes.
double sunAntennaTemperatureK(double fluxSfu, double gain, double wavelengthM, double sunSizeK);
double noiseRise(double sourceTemperatureK, double systemTemperatureK);
