// The moon as a radio target and a radio source: the echo's path loss and strength, and the
// moon's noise in a beam.
#pragma once

// 10·log10((4π)³·r⁴/(σ·λ²)) with the moon's radar cross-section σ = 0.065·π·R_moon².
double emePathLossDb(double distanceM, double mhz);

// The moon's brightness temperature: 225.7 K at 23 cm to 210.6 K at 3 cm, linear in log λ,
// held beyond.
double moonBrightnessK(double mhz);

// The share of the moon's disk a Gaussian beam takes in: 1 − 2^(−(θ_moon/HPBW)²).
double moonBeamFill(double moonDiameterDeg, double beamwidthDeg);

// The own echo's power at the receiver: P·G_t·G_r·λ²·σ/((4π)³·r⁴), W.
double echoPowerW(double transmitW, double gainTx, double gainRx, double mhz, double distanceM);

// S/N = P_r/(k·T_sys·B), in dB.
double echoSnrDb(double receivedW, double systemK, double bandwidthHz);
