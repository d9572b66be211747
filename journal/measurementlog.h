// The measurement log: every saved G/T measurement with its readings, in an SQLite file.
#pragma once

#include "calc/gtseries.h"

#include <optional>
#include <string>
#include <vector>

struct LogRecord
{
    long long id = 0;    // given by the log
    std::string timeUtc; // "2025-02-16T10:00Z"
    std::string locator;
    std::optional<double> sunElevation;
    std::optional<double> sunAzimuth;
    double mhz = 0;
    int flux = 0;
    std::string fluxSource; // as the report's "Поток:" line has it, empty when unknown
    std::vector<SeriesReading> readings;
    int n = 0;
    double meanY = 0;
    double sunNoiseDb = 0;
    double sunNoiseSd = 0;
    double gtDb = 0;
    std::optional<GtInterval> gtInterval;
    std::optional<double> k;
    std::optional<double> gtCorrected;
    std::string note;
};

// One open log. Opening checks the file before anything is written: a file that is not a
// Zorvan log, a damaged one or one of a later version raises Exception with a message that
// says so, and the file is left as it was. A missing file is made, with its folder.
class MeasurementLog
{
public:
    explicit MeasurementLog(const std::string &path);
    ~MeasurementLog();
    MeasurementLog(const MeasurementLog &) = delete;
    MeasurementLog &operator=(const MeasurementLog &) = delete;

    // Stores the record and its readings in one transaction, waiting for another program's
    // save to end; gives the record's id.
    long long save(const LogRecord &record);
    // Newest first; with a band, only the records within 5 % of its frequency.
    std::vector<LogRecord> records(std::optional<double> bandMhz = std::nullopt) const;
    void remove(long long id);

    static constexpr int kSchemaVersion = 3;

private:
    // Exception "… に書き込めません" unless the step was done.
    void check(bool done) const;

    std::string name_; // the file's name, for messages
    std::string connection_;
};

// $XDG_DATA_HOME/zorvan/measurements.sqlite, by default ~/.local/share/zorvan/.
std::string measurementLogPath();

// A record of a measured series, at the series' own time.
LogRecord logRecordOf(const SeriesResult &series, const std::vector<SeriesReading> &readings);
