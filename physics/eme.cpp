// The moon's echo and noise.
#include "physics/eme.h"

#include "physics/constants.h"
#include "physics/moonposition.h"
#include "physics/radio.h"

#include <algorithm>
#include <cmath>

namespace {

double moonCrossSectionM2()
{
    // About 6.16e11 m²: 6.5 % of the moon's geometric disk, which is 9.48e12 m².
    return 0.065 * kPi * kMoonRadiusM * kMoonRadiusM;
}

// (4π)³·r⁴/(σ·λ²): the ratio of the power sent to the power back, for isotropic antennas.
double pathRatio(double distanceM, double mhz)
{
    const double lambda = wavelengthM(mhz);
    return std::pow(4 * kPi, 3) * std::pow(distanceM, 4) / (moonCrossSectionM2() * lambda * lambda);
}

} // namespace

double emePathLossDb(double distanceM, double mhz)
{
    return decibels(pathRatio(distanceM, mhz));
}

double moonBrightnessK(double mhz)
{
    constexpr double kLongCm = 23;
    constexpr double kShortCm = 3;
    constexpr double kLongK = 225.7;
    constexpr double kShortK = 210.6;
    // Clamping before the logarithm holds the ends: 432 MHz, 69 cm, counts as 23 cm and gives
    // 225.7 K, while 10368 MHz, 2.9 cm, gives 210.6 K.
    const double cm = std::clamp(wavelengthM(mhz) * 100, kShortCm, kLongCm);
    const double share = std::log(cm / kShortCm) / std::log(kLongCm / kShortCm);
    return kShortK + share * (kLongK - kShortK);
}

double moonBeamFill(double moonDiameterDeg, double beamwidthDeg)
{
    // A beam as wide as the moon gives a ratio of 1 and takes in half, 1 − 2^(−1).
    const double ratio = moonDiameterDeg / beamwidthDeg;
    return 1 - std::pow(2.0, -ratio * ratio);
}

double echoPowerW(double transmitW, double gainTx, double gainRx, double mhz, double distanceM)
{
    // The gains are plain ratios, not dB; the same path ratio underlies emePathLossDb, so the two
    // figures agree.
    return transmitW * gainTx * gainRx / pathRatio(distanceM, mhz);
}

double echoSnrDb(double receivedW, double systemK, double bandwidthHz)
{
    return decibels(receivedW / (kBoltzmannJPerK * systemK * bandwidthHz));
}
