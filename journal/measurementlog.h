// The measurement log: every saved G/T measurement with its readings, in an SQLite file.
#pragma once

#include "calc/band.h"
#include "calc/gtseries.h"
#include "journal/measurementlogpath.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class LogSnapshot;
class QSqlDatabase;
class QSqlError;
class QSqlQuery;
class QString;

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
    std::optional<double> predictedSunDb; // by the station budget, where the receiver was known
    std::string note;
};

// One open log. Every failure raises Exception with a message that says what happened: a
// file that is no Zorvan log, one of a later version, a damaged one (only where SQLite's check
// says so), a read-only file or folder, a full disk, a log busy with another program's save.
// A file that fails a check is left as it was.
class MeasurementLog
{
public:
    enum class Access {
        Read,  // nothing is written or made: a missing, empty or uninitialised file is an empty log
        Write, // a missing, empty or uninitialised file becomes a log in one transaction, so
               // that first saves at once and a save cut short anywhere still leave a log
    };
    static constexpr std::chrono::milliseconds kBusyWait{10000};

    // `busyWait`: how long a write waits for another program's save before it gives up.
    MeasurementLog(const std::string &path, Access access, std::chrono::milliseconds busyWait = kBusyWait);
    ~MeasurementLog();
    MeasurementLog(const MeasurementLog &) = delete;
    MeasurementLog &operator=(const MeasurementLog &) = delete;

    // Stores the record and its readings in one transaction; gives the record's id.
    long long save(const LogRecord &record);
    // Replaces the record of that id and its readings, keeping its time, in one transaction;
    // false where the log no longer has it.
    bool amend(long long id, const LogRecord &record);
    // Newest first; with a band, only the records it holds; their readings only where asked for.
    std::vector<LogRecord> records(std::optional<Band> band = std::nullopt, bool withReadings = true) const;
    std::vector<SeriesReading> readings(long long id, const std::string &recordTime) const;
    void remove(long long id);

    static constexpr int kSchemaVersion = 5;

private:
    void open(bool immutable);
    long long write(const LogRecord &record, std::optional<long long> amended);
    void prepareForWriting();
    // A log whose tables are not those its version's migrations make is refused.
    void checkSchema(const QSqlDatabase &db) const;
    [[noreturn]] void fail(const QSqlError &error, const char *doing) const;
    void run(QSqlQuery &query, const QString &sql, const char *doing) const;

    std::string path_;
    std::string name_; // the file's name, for messages
    Access access_;
    std::chrono::milliseconds busyWait_;
    std::unique_ptr<LogSnapshot> snapshot_; // what a reading log reads
    std::string connection_;
    bool empty_ = false; // no log there yet: nothing to read
    int version_ = 0;
};

// A record of a measured series, at the series' own time.
LogRecord logRecordOf(const SeriesResult &series, const std::vector<SeriesReading> &readings);
