// The radio quantities every model shares: wavelength, aperture gain and efficiency,
// beamwidth, decibels, the surface-error loss.
#pragma once

// λ = c/f, exact, in metres and in millimetres.
double wavelengthM(double mhz);
double wavelengthMm(double mhz);

// G = η·(πD/λ)² as a power ratio, and the η a gain implies.
double apertureGain(double efficiency, double diameterM, double wavelengthM);
double apertureEfficiency(double gain, double diameterM, double wavelengthM);

// The half-power beamwidth 70·λ/D in degrees, λ and D in one unit.
double halfPowerBeamwidthDeg(double wavelength, double diameter);

double decibels(double ratio);
double ratioOfDecibels(double db);

// Ruze's loss of gain for a surface error of the RMS ε: 685.8·(ε/λ)² dB, and the factor
// exp(−(4πε/λ)²) it is.
double ruzeLossDb(double rmsMm, double mhz);
double ruzeFactor(double rmsMm, double mhz);
