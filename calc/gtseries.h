// A series of sun-noise readings: each checked as the page checks one, then the mean Y, the
// spread of the sun noise and G/T with its 95 % interval, dated by the readings' own times.
#pragma once

#include "calc/fieldnumber.h"
#include "calc/gtrecord.h"
#include "calc/sunnoise.h"

#include <optional>
#include <string>
#include <vector>

struct SeriesReading
{
    bool volts = true; // sun and cold-sky voltages, or the sun noise in dB
    std::string sun;
    std::string cold;
    std::string sunDb;
    std::string time;     // "2025-02-16T10:00Z" or with seconds, as given; may be empty
    bool included = true; // the user's check box
    // The sun noise itself where the program measured it, `sunDb` its text to two decimals.
    std::optional<double> sunDbMeasured;

    bool operator==(const SeriesReading &) const = default;
};

// A sun noise the program measured, in the series as its text to two decimals would be typed,
// with the number itself kept beside it.
SeriesReading measuredSunNoise(double sunNoiseDb, const std::optional<UtcTime> &at);
// The measured number behind a reading in dB while the reading's text is still that number's
// own; nothing for a reading typed, or typed over.
inline std::optional<double> measuredSunDb(const SeriesReading &reading)
{
    return reading.volts ? std::nullopt : figureStillShown(reading.sunDb, reading.sunDbMeasured);
}

struct ReadingOutcome
{
    double y = 0;
    double sunNoiseDb = 0;
    double gtDb = 0;
    bool counted = false;
    bool computed = false;              // false where a fault left no figures
    std::string reason;                 // why a reading is not in the mean, when it is not
    std::optional<double> sunElevation; // at the reading's own time, with a station
};

// How far the 95 % interval of G/T reaches below and above the figure, in dB; `minus` is
// infinite where the interval's lower Y is 1 or less and has no G/T.
struct GtInterval
{
    double minus = 0;
    double plus = 0;
};

// "± 0.28" where both ends print alike, else "(−0.30/+0.27)", "(−INF/+0.52)".
std::string intervalText(const GtInterval &interval);
// "17.00 ± 0.28  db/k" or "17.00 (−0.30/+0.27) db/k", and "17.00  db/k" without an interval.
std::string gtWithInterval(double gtDb, const std::optional<GtInterval> &interval);

struct SeriesResult
{
    std::vector<ReadingOutcome> readings; // one for each reading, in order
    GtRecord record;                      // as measured: its time the readings' mean time where they have times
    bool timedByReadings = false;
    double mhz = 0;
    std::int32_t flux = 0;
    int n = 0; // the readings in the mean
    double meanY = 0;
    double sunNoiseDb = 0;                // of the mean Y
    double sunNoiseSd = 0;                // the readings' standard deviation, dB; 0 for one reading
    double gtDb = 0;                      // of the mean Y
    std::optional<GtInterval> gtInterval; // from two readings on
    std::optional<double> k;              // the sun-size correction, where the dish is known
    std::optional<double> gtCorrected;    // with it
    std::optional<double> predictedSunDb; // what the station should read, where its receiver is known
    ReportLines report;
};

// The series, or the message of the first reading that fails the page's checks ("読み取り 2:
// …"), of times that do not make one measurement, or that the mean gives no G/T.
Outcome<SeriesResult> measureSeries(const SunNoiseFields &common, const std::vector<SeriesReading> &readings,
                                    const GtRecord &record, const MathLibrary &math);
