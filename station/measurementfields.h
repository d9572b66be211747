// The measurement run's fields as the command's options and the window give them, read into
// the run's plan and the record it makes, with the messages both faces show; and the run's end
// as both report it: the scan's lines, then the series of its readings.
#pragma once

#include "calc/gtseries.h"
#include "station/measurementrun.h"
#include "station/rotatorchoice.h"

#include <optional>
#include <string>
#include <vector>

struct MeasurementFields
{
    std::string locator, dish, nf, loss, freq;
    std::string cycles = "5", dwell = "10", settle = "2";
    std::string coldOffset = "15", coldAz, coldEl; // the cold sky beside the sun, or its own place
    bool scan = false;
    std::string scanDwell = "1", beamwidth; // the beamwidth from the dish where empty
};

struct MeasurementSetup
{
    MeasurementPlan plan; // its start, its stop and the rotator left to the face
    GtRecord record;      // the station, for the series
    double mhz = 0;       // the sky frequency
    double intervalS = 0.5;
};

// The plan and the record, or the first field's message.
Outcome<MeasurementSetup> readMeasurementFields(const MeasurementFields &fields, const RotatorChoice &choice);

struct MeasuredSeries
{
    ReportLines lines; // the scan's, then the series'
    std::vector<SeriesReading> readings;
    std::optional<SeriesResult> series; // where there are readings
};

// The run's readings as a series at the flux, its record's cold sky where the run pointed.
Outcome<MeasuredSeries> measuredSeries(const MeasurementSetup &setup, const MeasurementResult &result,
                                       const std::string &flux, const std::string &mhz, const FluxSource *source,
                                       const MathLibrary &math);

// The scan's lines alone.
ReportLines scanLines(const MeasurementResult &result);

// The note the log keeps of a run: the one typed, then the scan's figures and each reading's time.
std::string measurementNote(const std::string &typed, const MeasurementResult &result);
