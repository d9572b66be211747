// The sun in a noise recording: the cold-sky and sun stretches (marked, or found as steps of
// the level), and the sun's drift through a still beam fitted by a Gaussian on a constant.
#pragma once

#include "physics/noisepower.h"

#include <optional>
#include <vector>

// A stretch of readings and its level.
struct PowerStretch
{
    double fromS = 0;
    double toS = 0;
    std::size_t count = 0;
    double powerDb = 0;        // of the mean linear power
    double relativeSpread = 0; // of the readings' linear power: standard deviation over mean
    bool clipped = false;
    bool silent = false;
};

// The readings whose times lie within [fromS, toS]; no stretch where none do.
std::optional<PowerStretch> stretchOf(const std::vector<PowerReading> &readings, double fromS, double toS);

struct NoiseStep
{
    PowerStretch cold;
    PowerStretch sun;
    double sunNoiseDb = 0; // sun over cold
};

// The level's steps, each a change of mean larger than four times the readings' own noise
// (from their differences, so the steps do not count), at least three readings a level, the
// reading at each change left out; each higher level paired with a lower one beside it.
std::vector<NoiseStep> findSteps(const std::vector<PowerReading> &readings);

struct DriftFit
{
    double baseline = 0; // linear power, full scale 1
    double peak = 0;     // over the baseline, linear
    double peakDb = 0;   // (baseline + peak)/baseline in dB
    double peakTimeS = 0;
    double widthS = 0; // between the half-power points
};

// The drift, P(t) = b + A·exp(−4·ln 2·(t − t₀)²/w²) in linear power, by Eigen's
// Levenberg–Marquardt; nothing where the curve has no peak that stands within the recording.
std::optional<DriftFit> fitDrift(const std::vector<PowerReading> &readings);

// The relative spread a total-power radiometer gives: 1/√(B·τ).
double radiometerSpread(double bandwidthHz, double intervalS);
