// The measurement log on SQLite through Qt SQL. The schema carries its version in
// user_version and Zorvan's mark in application_id; a save is one transaction in WAL mode.
#include "journal/measurementlog.h"

#include "journal/logsnapshot.h"

#include "physics/sunposition.h"
#include "runtime/exceptions.h"
#include "runtime/formatting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUuid>
#include <QVariant>

#include <sys/statvfs.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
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
    // 4: the sun noise the station should have read
    {"ALTER TABLE measurement ADD COLUMN predicted_sun_db REAL", nullptr, nullptr, nullptr},
    // 5: a measured reading's sun noise whole, beside the two-decimal text the series shows
    {"ALTER TABLE reading ADD COLUMN sun_db_measured REAL", nullptr, nullptr, nullptr},
};

// The tables' columns and the indexes' keys, in order: what a log's queries rely on.
QStringList schemaOf(const QSqlDatabase &db)
{
    // Each entry reads like "table measurement id". Sorting by the position within the table or
    // index puts the column order into the list as well, which matters because readings are
    // inserted by position and not by name.
    QSqlQuery query(db);
    QStringList schema;
    // A failed query returns its error text as the only entry, so the comparison in checkSchema
    // fails instead of passing on an empty list.
    if (!query.exec(
            QStringLiteral("SELECT m.type, m.name, p.name, p.cid FROM sqlite_master m, pragma_table_info(m.name) p"
                           " WHERE m.type = 'table' UNION ALL"
                           " SELECT m.type, m.name, p.name, p.seqno FROM sqlite_master m, pragma_index_info(m.name) p"
                           " WHERE m.type = 'index' ORDER BY 1, 2, 4")))
        return {query.lastError().text()};
    while (query.next())
        schema << query.value(0).toString() + ' ' + query.value(1).toString() + ' ' + query.value(2).toString();
    return schema;
}

// The schema of a log of the version, as its migrations make it.
QStringList schemaOfVersion(int version)
{
    // Qt keeps connections by name for the whole program; a random name cannot meet that of an
    // open log.
    const QString name = QUuid::createUuid().toString();
    QStringList schema;
    {
        // The inner block ends the life of db and query before removeDatabase, which needs a
        // connection that no object refers to any more.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(QStringLiteral(":memory:"));
        db.open();
        QSqlQuery query(db);
        // Entry 0 leads to version 1, so version 3 runs entries 0, 1 and 2. The callers refuse a
        // version above kSchemaVersion before they ask for its schema.
        for (int migration = 0; migration < version; ++migration) {
            for (const char *sql : kMigrations[migration]) {
                if (sql)
                    query.exec(QString::fromLatin1(sql));
            }
        }
        query.finish();
        schema = schemaOf(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return schema;
}

std::string fileNameOf(const std::string &path)
{
    return std::filesystem::path(path).filename().string();
}

QVariant optional(const std::optional<double> &value)
{
    // The null carries the type Double and is bound as SQL NULL, so an unknown value is not stored
    // as 0.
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
    // Five characters with a colon in the middle are a time of day. The first 11 characters of the
    // record's time, YYYY-MM-DDT, go before it and a Z after it; a record time too short for that
    // leaves the reading's text as it is.
    const bool timeOfDay = time.size() == 5 && time[2] == ':';
    if (!timeOfDay || recordTime.size() < 11)
        return time;
    return recordTime.substr(0, 11) + time + "Z";
}

} // namespace

// For reading, a missing or zero-length file is an empty log and no connection is made; any other
// is opened from a snapshot, or in place where that fails. For writing, the folder is made if need
// be, the log itself is opened and prepareForWriting checks and upgrades it. The random connection
// name keeps several logs open at once apart in Qt.
MeasurementLog::MeasurementLog(const std::string &path, Access access, std::chrono::milliseconds busyWait)
    : path_(path),
      name_(fileNameOf(path)),
      access_(access),
      busyWait_(busyWait),
      connection_(QUuid::createUuid().toString().toStdString())
{
    const QString file = text(path);
    const QFileInfo info(file);
    // Anything that is there must be an SQLite file, or empty, before SQLite may touch it.
    if (info.exists()) {
        QFile existing(file);
        if (!info.isFile())
            throw Exception(name_ + " はファイルではないので、測定記録として開けません");
        if (!existing.open(QIODevice::ReadOnly))
            throw Exception("測定記録 " + name_ + " を読めません（" + existing.errorString().toStdString() + "）");
        // The header is 15 letters and a zero byte, hence the explicit length of 16. A file
        // shorter than that but not empty fails the comparison too. A file of no bytes is let
        // through, since SQLite takes it as a new database.
        const QByteArray head = existing.read(16);
        empty_ = head.isEmpty();
        if (!empty_ && head != QByteArray("SQLite format 3", 16))
            throw Exception(name_ + " は Zorvan の測定記録ではありません（SQLite のファイルではありません）");
    } else if (access == Access::Read) {
        // With empty_ set, records() and readings() return before they ask for a connection, which
        // does not exist here.
        empty_ = true;
        return;
    } else if (!QDir().mkpath(info.absolutePath())) {
        throw Exception("測定記録のフォルダー " + info.absolutePath().toStdString()
                        + " を作れません（親のフォルダーが読み取り専用か、ディスクがいっぱいです）");
    }
    if (empty_ && access == Access::Read)
        return;
    if (access == Access::Read) {
        // Read from a private copy; where none can be made, a log without a -wal is read as it lies.
        try {
            snapshot_ = std::make_unique<LogSnapshot>(path);
        } catch (const Exception &) {
            // Reading in place ignores the -wal. With records still waiting in it the listing
            // would silently lack the latest ones, so the snapshot's own error goes to the caller
            // instead.
            if (hasWal(path))
                throw;
            open(true);
            return;
        }
    }
    open(false);
    if (access == Access::Write)
        prepareForWriting();
}

void MeasurementLog::open(bool immutable)
{
    // The second argument false fetches the connection without opening it, because the file name
    // and options set below count only for the next open.
    QSqlDatabase db = QSqlDatabase::contains(text(connection_))
                          ? QSqlDatabase::database(text(connection_), false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), text(connection_));
    db.close();
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyWait_.count());
    // Qt separates connect options by semicolons. Read access is also enforced by SQLite itself,
    // so a stray write fails instead of changing the file.
    if (access_ == Access::Read)
        options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    if (immutable) {
        // Read as it lies, making nothing beside it.
        options += QStringLiteral(";QSQLITE_OPEN_URI");
        // The path becomes an encoded file URL, so that a "?" or "#" in a folder's name is not
        // taken for the start of the URL's parameters. With immutable=1 SQLite takes no locks and
        // looks for no -wal.
        db.setDatabaseName(QUrl::fromLocalFile(text(path_)).toString(QUrl::FullyEncoded)
                           + QStringLiteral("?immutable=1"));
    } else {
        db.setDatabaseName(text(snapshot_ ? snapshot_->path() : path_));
    }
    db.setConnectOptions(options);
    if (!db.open())
        fail(db.lastError(), "開けません");
    // For writing, the same checks are made in prepareForWriting under the write lock; made here,
    // they could be out of date by the time of the first write.
    if (access_ == Access::Write)
        return;

    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT (SELECT count(*) FROM sqlite_master), application_id, user_version"
                                   " FROM pragma_application_id, pragma_user_version"))
        || !query.next()) {
        fail(query.lastError(), "読めません");
    }
    // The count takes in every entry of sqlite_master, indexes as well as tables.
    const int tables = query.value(0).toInt();
    const int id = query.value(1).toInt();
    version_ = query.value(2).toInt();
    if (tables == 0 && version_ == 0) {
        empty_ = true; // made but never initialised: a first save cut short
        return;
    }
    // The mark is tested before the version, because user_version in another program's file means
    // something else.
    if (id != kApplicationId)
        throw Exception(name_ + " は Zorvan の測定記録ではありません（ほかのプログラムのデータベースです）");
    if (version_ > kSchemaVersion)
        throw Exception("測定記録 " + name_ + " はこの版より新しい Zorvan のものです");
    // The whole check, indexes against their tables too: a listing goes by the index.
    run(query, QStringLiteral("PRAGMA integrity_check"), "読めません");
    // A sound database gives the single row "ok"; a damaged one gives rows that describe the
    // faults, so the first row decides.
    if (!query.next() || query.value(0).toString() != QLatin1String("ok"))
        throw Exception("測定記録 " + name_ + " が壊れています（SQLite の検査で誤りが見つかりました）");
    query.finish();
    checkSchema(db);
}

void MeasurementLog::checkSchema(const QSqlDatabase &db) const
{
    // The expected schema comes from running the migrations in memory, so a new migration needs no
    // second description of the tables. The lists must be equal: a table or index that another
    // program added is refused as well as a missing one.
    if (schemaOf(db) != schemaOfVersion(version_))
        throw Exception("測定記録 " + name_
                        + " の表の作りが Zorvan のものと違います（壊れているか、ほかのプログラムが変えました）");
}

void MeasurementLog::prepareForWriting()
{
    // Every way out of this method after BEGIN must either commit or roll back, or the write lock
    // would stay held and keep other programs from saving. The lambdas below do so for failed
    // statements; the refusals call rollback themselves.
    QSqlDatabase db = QSqlDatabase::database(text(connection_));
    QSqlQuery query(db);
    // Everything from the check to the upgrade in one transaction: two programs saving their
    // first record at once take turns, and a save cut short leaves the file as it was.
    run(query, QStringLiteral("BEGIN IMMEDIATE"), "書き込めません");
    const auto rollback = [&] { QSqlQuery(db).exec(QStringLiteral("ROLLBACK")); };
    // Reads a single whole number. The error is copied before the rollback, and fail() throws, so
    // the return is reached only with a row at hand.
    const auto value = [&](const QString &sql) {
        if (!query.exec(sql) || !query.next()) {
            const QSqlError error = query.lastError();
            rollback();
            fail(error, "読めません");
        }
        return query.value(0).toInt();
    };
    const int tables = value(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    const int id = value(QStringLiteral("PRAGMA application_id"));
    version_ = value(QStringLiteral("PRAGMA user_version"));
    // Both must be zero: a file without tables but with a version set is not new, and must carry
    // the mark to be accepted.
    const bool fresh = tables == 0 && version_ == 0;
    if (!fresh && id != kApplicationId) {
        rollback();
        throw Exception(name_ + " は Zorvan の測定記録ではありません（ほかのプログラムのデータベースです）");
    }
    if (version_ > kSchemaVersion) {
        rollback();
        throw Exception("測定記録 " + name_ + " はこの版より新しい Zorvan のものです");
    }
    // A new file has no tables to check, and its version 0 stands for no schema yet.
    if (!fresh) {
        // The whole check, indexes against their tables too, before anything is written into it.
        if (!query.exec(QStringLiteral("PRAGMA integrity_check")) || !query.next()) {
            const QSqlError error = query.lastError();
            rollback();
            fail(error, "読めません");
        }
        if (query.value(0).toString() != QLatin1String("ok")) {
            rollback();
            throw Exception("測定記録 " + name_ + " が壊れています（SQLite の検査で誤りが見つかりました）");
        }
        query.finish();
        // checkSchema throws without knowing of the transaction, so its exception is caught just
        // to roll back and then passed on unchanged.
        try {
            checkSchema(db);
        } catch (const Exception &) {
            rollback();
            throw;
        }
    }
    const auto step = [&](const QString &sql) {
        if (!query.exec(sql)) {
            const QSqlError error = query.lastError();
            rollback();
            fail(error, "書き込めません");
        }
    };
    // A file that is not fresh has the mark already, or it was refused above, so the mark is
    // written just for new logs.
    if (fresh || id != kApplicationId)
        step(QStringLiteral("PRAGMA application_id=%1").arg(kApplicationId));
    // The version is also the index of the first step still to do: a log at version 3 starts with
    // entry 3, which leads to version 4, and a new one starts at entry 0. A log that is up to date
    // runs none.
    for (int migration = version_; migration < kSchemaVersion; ++migration) {
        // Steps with fewer than four statements are filled up with null pointers, which are passed
        // over.
        for (const char *sql : kMigrations[migration]) {
            if (sql)
                step(QString::fromLatin1(sql));
        }
    }
    // The version is stored in the same transaction as the tables it describes, so the two cannot
    // disagree after a save cut short.
    if (version_ != kSchemaVersion)
        step(QStringLiteral("PRAGMA user_version=%1").arg(kSchemaVersion));
    step(QStringLiteral("COMMIT"));
    // The members change after the commit has succeeded, so they describe what is in the file.
    version_ = kSchemaVersion;
    empty_ = false;
    // WAL, so that a reader never waits for a save; a new log takes it after its first commit.
    // Should another program hold the file just now, the next save tries again.
    if (query.exec(QStringLiteral("PRAGMA journal_mode")) && query.next()
        && query.value(0).toString() != QLatin1String("wal"))
        query.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    query.finish();
    // SQLite keeps this setting for each connection and ignores it inside a transaction, so it
    // comes after the commit. Without it, remove() would leave a deleted record's readings behind.
    run(query, QStringLiteral("PRAGMA foreign_keys=ON"), "書き込めません");
}

MeasurementLog::~MeasurementLog()
{
    // A log read from a missing or zero-length file has no connection to close.
    if (!QSqlDatabase::contains(text(connection_)))
        return;
    {
        // Fetched without opening it, and in a block of its own so that the handle is gone before
        // removeDatabase. The snapshot's folder is a member and is deleted after this body, when
        // its copy is no longer open.
        QSqlDatabase db = QSqlDatabase::database(text(connection_), false);
        db.close();
    }
    QSqlDatabase::removeDatabase(text(connection_));
}

// Throws on failure but does not roll back, so within a transaction the statements go through the
// lambdas that do.
void MeasurementLog::run(QSqlQuery &query, const QString &sql, const char *doing) const
{
    if (!query.exec(sql))
        fail(query.lastError(), doing);
}

// This method always throws, and callers rely on it: none handles a return. SQLite's extended
// codes keep the primary one in the low byte, so 522, a short read, is 2 * 256 + 10 and is treated
// as code 10.
void MeasurementLog::fail(const QSqlError &error, const char *doing) const
{
    // SQLite's primary result code, which Qt gives as the native code.
    const int code = error.nativeErrorCode().toInt() & 0xff;
    const std::string log = "測定記録 " + name_;
    const QFileInfo file(text(path_));
    // The folder counts as well as the file, because SQLite makes the -wal and its shared memory
    // file beside the log. For a log that does not exist yet the folder alone decides.
    const bool writable = ::access(file.absolutePath().toLocal8Bit().constData(), W_OK) == 0
                          && (!file.exists() || ::access(file.absoluteFilePath().toLocal8Bit().constData(), W_OK) == 0);
    // SQLite tells a full disk by SQLITE_FULL only where a write itself fails; growing the WAL's
    // shared memory on a full disk is an I/O error.
    struct statvfs space
    {
    };
    // Less than 64 KiB left for ordinary users counts as full: with blocks of 4096 bytes, 15 free
    // blocks do and 16 do not. The product is taken in 64 bits, so that it does not overflow where
    // the fields are narrower.
    const bool full = ::statvfs(file.absolutePath().toLocal8Bit().constData(), &space) == 0
                      && std::uint64_t(space.f_bavail) * space.f_frsize < 64 * 1024;
    switch (code) {
    case 10: // SQLITE_IOERR
        // Any other I/O error leaves the switch and is told in SQLite's own words at the end.
        if (full)
            throw Exception("ディスクがいっぱいで、" + log + " に書き込めません");
        break;
    case 5: // SQLITE_BUSY
    case 6: // SQLITE_LOCKED
        // Whole seconds are shown without decimals: 5000 ms gives "5", while 2500 ms is shown with
        // one decimal.
        throw Exception(log + " はほかのプログラムが使っています（"
                        + (busyWait_.count() % 1000 == 0 ? std::to_string(busyWait_.count() / 1000)
                                                         : fixedDecimals(double(busyWait_.count()) / 1000, 1))
                        + " 秒待っても書き込めません）。あとでもう一度保存してください");
    case 13: // SQLITE_FULL
        throw Exception("ディスクがいっぱいで、" + log + " に書き込めません");
    case 11: // SQLITE_CORRUPT
        throw Exception(log + " が壊れています");
    case 26: // SQLITE_NOTADB
        throw Exception(name_ + " は Zorvan の測定記録ではありません（SQLite のファイルではありません）");
    case 3:  // SQLITE_PERM
    case 8:  // SQLITE_READONLY
    case 14: // SQLITE_CANTOPEN
        // SQLite gives these codes for other causes too, so the message about a read-only log
        // needs the failed access test as well; otherwise the general message follows.
        if (!writable && access_ == Access::Write)
            throw Exception(log + " は読み取り専用です（ファイルかフォルダーに書き込めません）");
        break;
    default:
        break;
    }
    // The text in doing completes the sentence, so callers pass its closing verb, such as "cannot
    // be opened" or "cannot be read", in Japanese.
    throw Exception(log + " を" + doing + "（" + error.text().toStdString() + "）");
}

namespace {

// The record's columns and values in the order of the measurement table's, its time first.
std::vector<std::pair<QString, QVariant>> columnsOf(const LogRecord &record)
{
    const std::optional<GtInterval> &interval = record.gtInterval;
    const QVariant none{QMetaType(QMetaType::Double)};
    // Half the interval's width, as a reader of the older column takes it.
    const QVariant halfWidth = interval ? QVariant((interval->minus + interval->plus) / 2) : none;
    // Names and values are kept in pairs, and write() builds both its SQL and its bindings from
    // this one list, so they cannot get out of step. The time must stay first, because an
    // amendment drops the first entry.
    return {{"time_utc", text(record.timeUtc)},
            {"locator", text(record.locator)},
            {"sun_el", optional(record.sunElevation)},
            {"sun_az", optional(record.sunAzimuth)},
            {"mhz", record.mhz},
            {"flux", record.flux},
            {"flux_source", text(record.fluxSource)},
            {"n", record.n},
            {"mean_y", record.meanY},
            {"sun_db", record.sunNoiseDb},
            {"sun_db_sd", record.sunNoiseSd},
            {"gt_db", record.gtDb},
            {"gt_ci95", halfWidth},
            {"k", optional(record.k)},
            {"gt_corrected", optional(record.gtCorrected)},
            {"note", text(record.note)},
            {"gt_ci_minus", interval ? QVariant(interval->minus) : none},
            {"gt_ci_plus", interval ? QVariant(interval->plus) : none},
            {"predicted_sun_db", optional(record.predictedSunDb)}};
}

} // namespace

long long MeasurementLog::save(const LogRecord &record)
{
    // No id means a new row; the result is the id that SQLite gave it.
    return write(record, std::nullopt);
}

bool MeasurementLog::amend(long long id, const LogRecord &record)
{
    // write() gives 0 where no record has this id, so false means that there was nothing to amend
    // and that nothing was written.
    return write(record, id) != 0;
}

long long MeasurementLog::write(const LogRecord &record, std::optional<long long> amended)
{
    QSqlDatabase db = QSqlDatabase::database(text(connection_));
    QSqlQuery query(db);
    // The write lock is taken at the start, so a wait for another program happens before anything
    // is changed. A record and its readings are then stored together or not at all.
    run(query, QStringLiteral("BEGIN IMMEDIATE"), "書き込めません");
    // The error is copied first, then the transaction is undone, then fail() throws. No statement
    // after a call to this lambda runs, and the connection is free for the next save.
    const auto failed = [&](const QSqlQuery &step) {
        const QSqlError error = step.lastError();
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        fail(error, "書き込めません");
    };
    std::vector<std::pair<QString, QVariant>> columns = columnsOf(record);
    QStringList names;
    QStringList places;
    if (amended) {
        // An amended record keeps its time: the measurement it was.
        columns.erase(columns.begin());
        for (const auto &[name, value] : columns)
            names << name + QStringLiteral(" = ?");
        // The column names come from the fixed list in columnsOf; the values, typed text among
        // them, are bound and never become part of the SQL.
        query.prepare(QStringLiteral("UPDATE measurement SET %1 WHERE id = ?").arg(names.join(QStringLiteral(", "))));
    } else {
        for (const auto &[name, value] : columns) {
            names << name;
            places << QStringLiteral("?");
        }
        query.prepare(QStringLiteral("INSERT INTO measurement (%1) VALUES (%2)")
                          .arg(names.join(QStringLiteral(", ")), places.join(QStringLiteral(","))));
    }
    // The bindings follow the order of the names above, and for an amendment the id comes last,
    // for the WHERE clause.
    for (const auto &[name, value] : columns)
        query.addBindValue(value);
    if (amended)
        query.addBindValue(*amended);
    if (!query.exec())
        failed(query);
    // SQLite counts the rows that the WHERE clause matched, so an amendment that changes no value
    // still counts as 1 and is not mistaken for a deleted record.
    if (amended && query.numRowsAffected() == 0) {
        // Deleted meanwhile: nothing to amend.
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        return 0;
    }
    // The new id is read before the readings go in: SQLite keeps one last row id for the whole
    // connection, and each reading inserted would replace it.
    const long long id = amended ? *amended : query.lastInsertId().toLongLong();
    if (amended) {
        // An amendment replaces the readings whole. The old ones go first, or the record would
        // hold both sets with the same positions.
        QSqlQuery clear(db);
        clear.prepare(QStringLiteral("DELETE FROM reading WHERE measurement_id = ?"));
        clear.addBindValue(id);
        if (!clear.exec())
            failed(clear);
    }
    // The index is stored as the position, by which readings() puts them back in this order.
    for (std::size_t i = 0; i < record.readings.size(); ++i) {
        const SeriesReading &reading = record.readings[i];
        QSqlQuery insert(db);
        // No columns are named, so the nine values must follow the table's own order, with
        // sun_db_measured last as migration 5 added it. That order holds because prepareForWriting
        // has checked the schema and upgraded it.
        insert.prepare(QStringLiteral("INSERT INTO reading VALUES (?,?,?,?,?,?,?,?,?)"));
        for (const QVariant &value :
             {QVariant(id), QVariant(qlonglong(i)), QVariant(text(reading.time)), QVariant(reading.volts),
              QVariant(text(reading.sun)), QVariant(text(reading.cold)), QVariant(text(reading.sunDb)),
              QVariant(reading.included), optional(measuredSunDb(reading))})
            insert.addBindValue(value);
        if (!insert.exec())
            failed(insert);
    }
    if (!query.exec(QStringLiteral("COMMIT")))
        failed(query);
    return id;
}

std::vector<LogRecord> MeasurementLog::records(std::optional<Band> band, bool withReadings) const
{
    // An empty log may have no connection at all, or a file without tables, so there is nothing to
    // query.
    if (empty_)
        return {};
    QSqlDatabase db = QSqlDatabase::database(text(connection_));
    QSqlQuery query(db);
    // Qt then keeps no rows already passed; the loop goes through them just once.
    query.setForwardOnly(true);
    // A log of an older version, read as it is, keeps its interval in one column.
    const QString interval
        = version_ >= 3 ? QStringLiteral("gt_ci_minus, gt_ci_plus") : QStringLiteral("gt_ci95, gt_ci95");
    // Where a column does not exist yet, NULL or the older column takes its place in the SELECT,
    // so the value numbers in the loop below are the same for every version. Up to version 2,
    // gt_ci95 is read twice, once for each end of the interval.
    const QString predicted = version_ >= 4 ? QStringLiteral("predicted_sun_db") : QStringLiteral("NULL");
    // A null as the first value switches the band filter off. BETWEEN includes both ends of the
    // band. Records with the same time are told apart by id, the higher one first.
    query.prepare(QStringLiteral("SELECT id, time_utc, locator, sun_el, sun_az, mhz, flux, flux_source, n, mean_y,"
                                 " sun_db, sun_db_sd, gt_db, %1, k, gt_corrected, note, %2 FROM measurement"
                                 " WHERE ? IS NULL OR mhz BETWEEN ? AND ? ORDER BY time_utc DESC, id DESC")
                      .arg(interval, predicted));
    const QVariant none{QMetaType(QMetaType::Double)};
    // The centre frequency serves just as the "is there a band" test. All three places are bound
    // in either case, since the statement has three.
    query.addBindValue(band ? QVariant(band->centreMhz) : none);
    query.addBindValue(band ? QVariant(band->lowMhz()) : none);
    query.addBindValue(band ? QVariant(band->highMhz()) : none);
    if (!query.exec())
        fail(query.lastError(), "読めません");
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
        // An interval needs both ends; a record saved without one has NULL in both columns.
        if (minus && plus)
            record.gtInterval = GtInterval{*minus, *plus};
        record.k = optionalOf(query.value(15));
        record.gtCorrected = optionalOf(query.value(16));
        record.note = query.value(17).toString().toStdString();
        record.predictedSunDb = optionalOf(query.value(18));
        // This is one more query for each record, run while the outer one is still open, which
        // SQLite allows on one connection. A listing that shows no readings can save that cost.
        if (withReadings)
            record.readings = readings(record.id, record.timeUtc);
        found.push_back(std::move(record));
    }
    return found;
}

std::vector<SeriesReading> MeasurementLog::readings(long long id, const std::string &recordTime) const
{
    if (empty_)
        return {};
    QSqlQuery query(QSqlDatabase::database(text(connection_)));
    query.setForwardOnly(true);
    // Before version 5 just the two-decimal text was kept, so the measured value of such a reading
    // comes back as not there.
    const QString measured = version_ >= 5 ? QStringLiteral("sun_db_measured") : QStringLiteral("NULL");
    query.prepare(QStringLiteral("SELECT time_utc, volts, sun, cold, sun_db, included, %1 FROM reading"
                                 " WHERE measurement_id = ? ORDER BY position")
                      .arg(measured));
    query.addBindValue(id);
    if (!query.exec())
        fail(query.lastError(), "読めません");
    std::vector<SeriesReading> found;
    // The values are taken in the order of SeriesReading's members, not of the SELECT: the time is
    // column 0 but goes in fifth, after the sun noise text. A time of day alone is given the
    // record's date on the way.
    while (query.next())
        found.push_back({query.value(1).toBool(), query.value(2).toString().toStdString(),
                         query.value(3).toString().toStdString(), query.value(4).toString().toStdString(),
                         datedReadingTime(query.value(0).toString().toStdString(), recordTime), query.value(5).toBool(),
                         optionalOf(query.value(6))});
    return found;
}

void MeasurementLog::remove(long long id)
{
    // The readings go with the record through ON DELETE CASCADE, which works because
    // prepareForWriting turned foreign keys on; the log must therefore be open for writing. The
    // single statement is its own transaction. An id that is not there deletes nothing and is no
    // error.
    QSqlQuery query(QSqlDatabase::database(text(connection_)));
    query.prepare(QStringLiteral("DELETE FROM measurement WHERE id = ?"));
    query.addBindValue(id);
    if (!query.exec())
        fail(query.lastError(), "書き込めません");
}

// Builds the record that save() stores. The id and the note are not filled in here; SQLite gives
// the id on saving.
LogRecord logRecordOf(const SeriesResult &series, const std::vector<SeriesReading> &readings)
{
    const GtRecord &record = series.record;
    const double mhz = series.mhz;
    LogRecord log;
    log.timeUtc = isoTime(record.time);
    log.locator = record.locator;
    // A locator that gives no position leaves both angles unset, and they are stored as NULL
    // rather than as a sun at 0 degrees.
    if (const std::optional<GeoPosition> where = locatorCentre(record.locator)) {
        const SkyPosition sun = sunPosition(*where, record.time);
        log.sunElevation = sun.elevation;
        log.sunAzimuth = sun.azimuth;
    }
    log.mhz = mhz;
    log.flux = series.flux;
    log.fluxSource = record.fluxSource;
    log.readings = readings;
    // The count comes from the series and not from the length of the list, which can also hold
    // readings marked as not included.
    log.n = series.n;
    log.meanY = series.meanY;
    log.sunNoiseDb = series.sunNoiseDb;
    log.sunNoiseSd = series.sunNoiseSd;
    log.gtDb = series.gtDb;
    log.gtInterval = series.gtInterval;
    log.k = series.k;
    log.gtCorrected = series.gtCorrected;
    log.predictedSunDb = series.predictedSunDb;
    return log;
}
