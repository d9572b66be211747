// A series of sun-noise readings: each checked as the page checks one, then the mean Y, the
// spread of the sun noise and G/T with its 95 % interval.
#pragma once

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
    std::string time;     // "10:00" or a whole UTC time, as given; may be empty
    bool included = true; // the user's check box
};

struct ReadingOutcome
{
    double y = 0;
    double sunNoiseDb = 0;
    double gtDb = 0;
    bool counted = false;
    std::string reason; // why a reading is not in the mean, when it is not
};

struct SeriesResult
{
    std::vector<ReadingOutcome> readings; // one for each reading, in order
    double mhz = 0;
    std::int32_t flux = 0;
    int n = 0; // the readings in the mean
    double meanY = 0;
    double sunNoiseDb = 0;             // of the mean Y
    double sunNoiseSd = 0;             // the readings' standard deviation, dB; 0 for one reading
    double gtDb = 0;                   // of the mean Y
    std::optional<double> gtHalfWidth; // the 95 % interval's half width, from two readings on
    std::optional<double> gtCorrected; // with the sun-size correction, where the dish is known
    ReportLines report;
};

// Student's t for a two-sided 95 % interval with the degrees of freedom (1 or more).
double studentT95(int degreesOfFreedom);

// The series, or the message of the first reading that fails the page's checks ("読み取り 2:
// …"), or that no reading can be counted.
Outcome<SeriesResult> measureSeries(const SunNoiseFields &common, const std::vector<SeriesReading> &readings,
                                    const GtRecord &record, const MathLibrary &math);
