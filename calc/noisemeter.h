// The noise meter's settings and what its readings say: the cold-sky and sun levels of marked
// or found stretches, each pair a sun-noise reading for the series; or the sun's drift through
// a still beam, its width as a beamwidth and its peak's time as a pointing error.
#pragma once

#include "calc/gtseries.h"
#include "calc/outcome.h"
#include "physics/noisepower.h"
#include "physics/utc.h"
#include "physics/sunsteps.h"

#include <optional>
#include <string>
#include <vector>

inline constexpr double kNoiseStartIntervalS = 0.5;

struct NoiseSettings
{
    double intervalS = kNoiseStartIntervalS;
    std::optional<AudioBand> band;
};

// "0.5" (0.1 to 10 s, 0.5 where not given) and "300-2700" (Hz); the message otherwise.
Outcome<NoiseSettings> readNoiseSettings(const std::optional<std::string> &intervalS,
                                         const std::optional<std::string> &band);

enum class NoiseMode {
    Summary, // the recording's length and level
    Marked,  // a cold-sky and a sun stretch given, "T0-T1" in seconds
    Steps,   // the level's steps found
    Drift,   // the sun's drift fitted
};

struct NoiseQuestion
{
    NoiseMode mode = NoiseMode::Summary;
    std::string cold;
    std::string sun;
    std::optional<std::string> locator;    // with the start, the drift's beamwidth and pointing error
    std::optional<std::string> start;      // the recording's first sample, UTC
    std::optional<std::string> aimAzimuth; // the antenna's, degrees; the sun's meridian where not given
    std::optional<std::string>
        sunSize; // the sun's diameter, degrees, taken out of the drift; the radio sun's where not given
};

struct NoiseAnswer
{
    std::vector<NoiseStep> steps;
    std::optional<DriftFit> drift;
    std::optional<double> beamwidthDeg;
    std::optional<double> azimuthErrorDeg;
    // Each step's sun noise as a typed reading, at its sun stretch's middle where the start is known.
    std::vector<SeriesReading> seriesReadings;
    ReportLines lines;
    // What the user should know beside the report: a file cut short, a stretch past the ends.
    std::vector<std::string> notes;
};

// The answer, or the message: stretches that are no "T0-T1" or hold no readings, no steps or no
// drift found, a locator or a start that cannot be read.
Outcome<NoiseAnswer> answerNoise(const NoiseRecording &recording, const NoiseQuestion &question);

// The word on a file shorter than its header says; none for a whole one.
std::optional<std::string> truncationNote(const NoiseRecording &recording);

// "time_s,power_db", then a row a reading.
std::vector<std::string> noiseCsvLines(const std::vector<PowerReading> &readings);
