// The measurement log on SQLite through Qt SQL. The schema carries its version in
// user_version and Zorvan's mark in application_id; a save is one transaction in WAL mode.
#include "journal/measurementlog.h"

#include "calc/sunposition.h"
#include "runtime/exceptions.h"
#include "runtime/xdgfolder.h"

#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

#include <cmath>
#include <filesystem>

namespace {

// "Zorv", so that another program's SQLite file is told apart from a log.
constexpr int kApplicationId = 0x5A6F7276;

// Each step takes the schema from the version before it to its own.
const char *const kMigrations[][4] = {
    // 1: the records and their readings
    {"CREATE TABLE measurement (id INTEGER PRIMARY KEY, time_utc TEXT NOT NULL, locator TEXT NOT NULL,"
     " sun_el REAL, sun_az REAL, mhz REAL NOT NULL, flux INTEGER NOT NULL, flux_source TEXT NOT NULL,"
     " n INTEGER NOT NULL, mean_y REAL NOT NULL, sun_db REAL NOT NULL, sun_db_sd REAL NOT NULL,"
     " gt_db REAL NOT NULL, gt_ci95 REAL, k REAL, gt_corrected REAL, note TEXT NOT NULL)",
     "CREATE TABLE reading (measurement_id INTEGER NOT NULL REFERENCES measurement(id) ON DELETE CASCADE,"
     " position INTEGER NOT NULL, time_utc TEXT NOT NULL, volts INTEGER NOT NULL, sun TEXT NOT NULL,"
     " cold TEXT NOT NULL, sun_db TEXT NOT NULL, included INTEGER NOT NULL)",
     nullptr, nullptr},
    // 2: the history of a band, read by frequency and time
    {"CREATE INDEX measurement_band ON measurement(mhz, time_utc)",
     "CREATE INDEX reading_measurement ON reading(measurement_id)", nullptr, nullptr},
    // 3: the interval's two ends, which need not lie alike about the figure
    {"ALTER TABLE measurement ADD COLUMN gt_ci_minus REAL", "ALTER TABLE measurement ADD COLUMN gt_ci_plus REAL",
     "UPDATE measurement SET gt_ci_minus = gt_ci95, gt_ci_plus = gt_ci95", nullptr},
};

std::string fileNameOf(const std::string &path)
{
    return std::filesystem::path(path).filename().string();
}

QVariant optional(const std::optional<double> &value)
{
    return value ? QVariant(*value) : QVariant(QMetaType(QMetaType::Double));
}

std::optional<double> optionalOf(const QVariant &value)
{
    return value.isNull() ? std::nullopt : std::optional<double>(value.toDouble());
}

QString text(const std::string &s)
{
    return QString::fromStdString(s);
}

// Earlier versions kept a reading's time of day alone ("10:00"), on the record's own day.
std::string datedReadingTime(const std::string &time, const std::string &recordTime)
{
    const bool timeOfDay = time.size() == 5 && time[2] == ':';
    if (!timeOfDay || recordTime.size() < 11)
        return time;
    return recordTime.substr(0, 11) + time + "Z";
}

} // namespace

std::string measurementLogPath()
{
    return (std::filesystem::path(zorvanFolder("XDG_DATA_HOME", ".local/share")) / "measurements.sqlite").string();
}

MeasurementLog::MeasurementLog(const std::string &path)
    : name_(fileNameOf(path)),
      connection_(QUuid::createUuid().toString().toStdString())
{
    const QString file = text(path);
    const QFileInfo info(file);
    const bool exists = info.exists();
    // Anything that is there must be an SQLite file before SQLite may touch it.
    if (exists) {
        QFile existing(file);
        if (!info.isFile() || !existing.open(QIODevice::ReadOnly))
            throw Exception("測定記録 " + name_ + " を開けません");
        if (existing.read(16) != QByteArray("SQLite format 3", 16))
            throw Exception(name_ + " は Zorvan の測定記録ではないか、壊れています");
    } else if (!QDir().mkpath(info.absolutePath())) {
        throw Exception("測定記録のフォルダー " + info.absolutePath().toStdString() + " を作れません");
    }

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), text(connection_));
    db.setDatabaseName(file);
    // Another program's save is waited for, not failed on.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    if (!db.open())
        throw Exception("測定記録 " + name_ + " を開けません");
    QSqlQuery query(db);
    const auto pragma = [&](const char *sql) {
        if (!query.exec(QString::fromLatin1(sql)) || !query.next())
            throw Exception("測定記録 " + name_ + " が壊れています");
        return query.value(0);
    };
    if (exists) {
        if (pragma("PRAGMA quick_check").toString() != QLatin1String("ok"))
            throw Exception("測定記録 " + name_ + " が壊れています");
        if (pragma("PRAGMA application_id").toInt() != kApplicationId)
            throw Exception(name_ + " は Zorvan の測定記録ではありません");
        if (pragma("PRAGMA user_version").toInt() > kSchemaVersion)
            throw Exception("測定記録 " + name_ + " はこの版より新しい Zorvan のものです");
    } else {
        check(query.exec(QStringLiteral("PRAGMA journal_mode=WAL")));
        check(query.exec(QStringLiteral("PRAGMA application_id=%1").arg(kApplicationId)));
    }
    check(query.exec(QStringLiteral("PRAGMA foreign_keys=ON")));

    // The upgrade to this version, in one transaction: all of it or none.
    check(query.exec(QStringLiteral("BEGIN IMMEDIATE")));
    const int version = pragma("PRAGMA user_version").toInt();
    for (int step = version; step < kSchemaVersion; ++step) {
        for (const char *sql : kMigrations[step]) {
            if (sql && !query.exec(QString::fromLatin1(sql))) {
                query.exec(QStringLiteral("ROLLBACK"));
                throw Exception("測定記録 " + name_ + " を新しい版にできません");
            }
        }
    }
    check(query.exec(QStringLiteral("PRAGMA user_version=%1").arg(kSchemaVersion)));
    check(query.exec(QStringLiteral("COMMIT")));
}

MeasurementLog::~MeasurementLog()
{
    {
        QSqlDatabase db = QSqlDatabase::database(text(connection_), false);
        db.close();
    }
    QSqlDatabase::removeDatabase(text(connection_));
}

void MeasurementLog::check(bool done) const
{
    if (!done)
        throw Exception("測定記録 " + name_ + " に書き込めません");
}

long long MeasurementLog::save(const LogRecord &record)
{
    QSqlDatabase db = QSqlDatabase::database(text(connection_));
    QSqlQuery query(db);
    check(query.exec(QStringLiteral("BEGIN IMMEDIATE")));
    const auto fail = [&] {
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        check(false);
    };
    query.prepare(QStringLiteral(
        "INSERT INTO measurement (time_utc, locator, sun_el, sun_az, mhz, flux, flux_source, n, mean_y, sun_db,"
        " sun_db_sd, gt_db, gt_ci95, k, gt_corrected, note, gt_ci_minus, gt_ci_plus)"
        " VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    const std::optional<GtInterval> &interval = record.gtInterval;
    const QVariant none(QMetaType(QMetaType::Double));
    // Half the interval's width, as a reader of the older column takes it.
    const QVariant halfWidth = interval ? QVariant((interval->minus + interval->plus) / 2) : none;
    for (const QVariant &value :
         {QVariant(text(record.timeUtc)), QVariant(text(record.locator)), optional(record.sunElevation),
          optional(record.sunAzimuth), QVariant(record.mhz), QVariant(record.flux), QVariant(text(record.fluxSource)),
          QVariant(record.n), QVariant(record.meanY), QVariant(record.sunNoiseDb), QVariant(record.sunNoiseSd),
          QVariant(record.gtDb), halfWidth, optional(record.k), optional(record.gtCorrected),
          QVariant(text(record.note)), interval ? QVariant(interval->minus) : none,
          interval ? QVariant(interval->plus) : none})
        query.addBindValue(value);
    if (!query.exec())
        fail();
    const long long id = query.lastInsertId().toLongLong();
    for (std::size_t i = 0; i < record.readings.size(); ++i) {
        const SeriesReading &reading = record.readings[i];
        QSqlQuery insert(db);
        insert.prepare(QStringLiteral("INSERT INTO reading VALUES (?,?,?,?,?,?,?,?)"));
        for (const QVariant &value :
             {QVariant(id), QVariant(qlonglong(i)), QVariant(text(reading.time)), QVariant(reading.volts),
              QVariant(text(reading.sun)), QVariant(text(reading.cold)), QVariant(text(reading.sunDb)),
              QVariant(reading.included)})
            insert.addBindValue(value);
        if (!insert.exec())
            fail();
    }
    if (!query.exec(QStringLiteral("COMMIT")))
        fail();
    return id;
}

std::vector<LogRecord> MeasurementLog::records(std::optional<double> bandMhz) const
{
    QSqlDatabase db = QSqlDatabase::database(text(connection_));
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT id, time_utc, locator, sun_el, sun_az, mhz, flux, flux_source, n, mean_y,"
                                 " sun_db, sun_db_sd, gt_db, gt_ci_minus, gt_ci_plus, k, gt_corrected, note"
                                 " FROM measurement"
                                 " WHERE ? IS NULL OR abs(mhz - ?) <= 0.05 * ? ORDER BY time_utc DESC, id DESC"));
    const QVariant band = bandMhz ? QVariant(*bandMhz) : QVariant(QMetaType(QMetaType::Double));
    query.addBindValue(band);
    query.addBindValue(band);
    query.addBindValue(band);
    if (!query.exec())
        throw Exception("測定記録 " + name_ + " を読めません");
    std::vector<LogRecord> found;
    while (query.next()) {
        LogRecord record;
        record.id = query.value(0).toLongLong();
        record.timeUtc = query.value(1).toString().toStdString();
        record.locator = query.value(2).toString().toStdString();
        record.sunElevation = optionalOf(query.value(3));
        record.sunAzimuth = optionalOf(query.value(4));
        record.mhz = query.value(5).toDouble();
        record.flux = query.value(6).toInt();
        record.fluxSource = query.value(7).toString().toStdString();
        record.n = query.value(8).toInt();
        record.meanY = query.value(9).toDouble();
        record.sunNoiseDb = query.value(10).toDouble();
        record.sunNoiseSd = query.value(11).toDouble();
        record.gtDb = query.value(12).toDouble();
        const std::optional<double> minus = optionalOf(query.value(13));
        const std::optional<double> plus = optionalOf(query.value(14));
        if (minus && plus)
            record.gtInterval = GtInterval{*minus, *plus};
        record.k = optionalOf(query.value(15));
        record.gtCorrected = optionalOf(query.value(16));
        record.note = query.value(17).toString().toStdString();
        QSqlQuery readings(db);
        readings.prepare(QStringLiteral("SELECT time_utc, volts, sun, cold, sun_db, included FROM reading"
                                        " WHERE measurement_id = ? ORDER BY position"));
        readings.addBindValue(record.id);
        if (!readings.exec())
            throw Exception("測定記録 " + name_ + " を読めません");
        while (readings.next())
            record.readings.push_back({readings.value(1).toBool(), readings.value(2).toString().toStdString(),
                                       readings.value(3).toString().toStdString(),
                                       readings.value(4).toString().toStdString(),
                                       datedReadingTime(readings.value(0).toString().toStdString(), record.timeUtc),
                                       readings.value(5).toBool()});
        found.push_back(std::move(record));
    }
    return found;
}

void MeasurementLog::remove(long long id)
{
    QSqlDatabase db = QSqlDatabase::database(text(connection_));
    QSqlQuery query(db);
    query.prepare(QStringLiteral("DELETE FROM measurement WHERE id = ?"));
    query.addBindValue(id);
    check(query.exec());
}

LogRecord logRecordOf(const SeriesResult &series, const std::vector<SeriesReading> &readings)
{
    const GtRecord &record = series.record;
    const double mhz = series.mhz;
    LogRecord log;
    log.timeUtc = isoTime(record.time);
    log.locator = record.locator;
    if (const std::optional<GeoPosition> where = locatorCentre(record.locator)) {
        const SkyPosition sun = sunPosition(*where, record.time);
        log.sunElevation = sun.elevation;
        log.sunAzimuth = sun.azimuth;
    }
    log.mhz = mhz;
    log.flux = series.flux;
    if (record.flux)
        log.fluxSource = fluxSourceText(*record.flux);
    log.readings = readings;
    log.n = series.n;
    log.meanY = series.meanY;
    log.sunNoiseDb = series.sunNoiseDb;
    log.sunNoiseSd = series.sunNoiseSd;
    log.gtDb = series.gtDb;
    log.gtInterval = series.gtInterval;
    log.k = series.k;
    log.gtCorrected = series.gtCorrected;
    return log;
}
