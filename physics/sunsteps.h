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
    double sunNoiseDb = 0;      // sun over cold
    double sunNoiseErrorDb = 0; // its standard error, from the two levels' spreads and lengths
};

// The step from a cold-sky stretch to a sun stretch.
NoiseStep stepBetween(const PowerStretch &cold, const PowerStretch &sun);

// The level's steps: the recording's optimal partition into levels of constant mean, penalised
// by the readings' own noise (from their differences, so the steps do not count), keeping the
// changes where the levels beside differ by 4σ and the readings just across it by 3σ, so that a
// ramp or a slow wobble gives none; at least three readings a level, the reading on each side of
// a change left out; each higher level paired with the lower one before or after it.
std::vector<NoiseStep> findSteps(const std::vector<PowerReading> &readings);

struct DriftFit
{
    double baseline = 0; // linear power, full scale 1
    double peak = 0;     // over the baseline, linear
    double peakDb = 0;   // (baseline + peak)/baseline in dB
    double peakTimeS = 0;
    double widthS = 0; // between the half-power points
};

// Why a recording holds no drift: no peak the curve can take, a peak within the readings' own
// noise, one a few intervals wide or wider than half the recording, or readings that the
// Gaussian leaves far more spread than their own noise (a level step, not a drift).
enum class NoDrift { None, NoPeak, WithinTheNoise, TooNarrow, TooWide, NotAGaussian };

struct DriftOutcome
{
    std::optional<DriftFit> fit;
    NoDrift why = NoDrift::None; // where there is no fit
};

// The drift, P(t) = b + A·exp(−4·ln 2·(t − t₀)²/w²) in linear power, by Eigen's
// Levenberg–Marquardt, taken only where it is one: the peak at least 5σ above the baseline
// (σ from the readings' successive differences, which a slow drift leaves alone), 3 intervals
// to half the recording wide, inside the recording, and the residuals within twice σ.
DriftOutcome fitDrift(const std::vector<PowerReading> &readings);

// The relative spread a total-power radiometer gives: 1/√(B·τ).
double radiometerSpread(double bandwidthHz, double intervalS);
