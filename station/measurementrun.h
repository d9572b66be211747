// The G/T measurement run: the rotator and the receiver together, a cross scan through the sun
// for the beam and its pointing error, then cycles between the sun and the cold sky, each a
// sun-noise reading. Whatever ends the run, the readings taken are kept.
#pragma once

#include "calc/gtseries.h"
#include "physics/sunsteps.h"
#include "physics/utc.h"
#include "station/pointing.h"
#include "station/powerfeed.h"
#include "station/rotator.h"
#include "station/rotatoraddress.h"
#include "station/target.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct MeasurementPlan
{
    PointingRequest sun;                      // the station, the lowest elevation, offsets to start from
    std::optional<RotatorPosition> coldPlace; // the cold sky's own place; else beside the sun
    double coldOffsetDeg = 15;
    int cycles = 5;
    double settleS = 2;
    double dwellS = 10;
    std::optional<double> scanBeamwidthDeg; // a cross scan first, its points a quarter of it apart
    double scanDwellS = 1;
    double sunDiameterDeg = 0.5;        // taken out of the scan's width
    double readingTimeoutS = 5;         // the longest wait for the readings of a dwell's end
    PointingSettings pointing;          // its stopRequested stops the run
    RotatorAddress rotatorAddress;      // as the messages name it
    UtcTime start;                      // the run's start, UTC
    std::chrono::milliseconds poll{50}; // how often the readings are looked for
};

struct ScanPoint
{
    double offsetDeg = 0; // from the sun, on the sky, as the rotator stood during the dwell
    double powerDb = 0;
};

struct ScanResult
{
    std::vector<ScanPoint> points;
    double beamwidthDeg = 0; // the sun's disc taken out
    double errorDeg = 0;     // where the peak lies from the sun, on the sky: the offset that corrects it
};

struct CycleReading
{
    double atS = 0; // the sun dwell's middle, after the run's start
    UtcTime at;
    RotatorPosition sun; // its place then
    NoiseStep step;
};

// A scan's outcome is only where the scan ran and its fit held.
struct MeasurementResult
{
    std::optional<ScanResult> azimuthScan;
    std::optional<ScanResult> elevationScan;
    std::vector<CycleReading> cycles;
    std::vector<TimedPower> readings; // every reading of the run
    std::string end;                  // "" where every cycle ran; else why the run ended, and where
    bool stopped = false;             // by the request to stop
};

// What the run tells as it goes: a line a step ("Цикл 2/5: Солнце 4.21 db").
struct MeasurementReports
{
    std::function<void(const std::string &)> step;
    std::function<void(const TimedPower &)> reading;
    std::function<void(const RotatorPosition &)> target = {}; // where the rotator is sent, at each hold
    std::function<void(const CycleReading &)> cycle = {};     // each cycle's reading as it is made
};

MeasurementResult runMeasurement(const MeasurementPlan &plan, Rotator &rotator, PowerFeed &feed,
                                 const std::function<std::chrono::steady_clock::time_point()> &now,
                                 const std::function<void(std::chrono::milliseconds)> &wait,
                                 const MeasurementReports &reports);

// The cycles' sun-noise figures as measured readings of the series, each dated at its sun dwell.
std::vector<SeriesReading> measuredReadings(const MeasurementResult &result);

// "Скан AZ: ШДН 2.00 гр, ошибка +0.40 гр".
std::string scanLine(const char *plane, const ScanResult &scan);
