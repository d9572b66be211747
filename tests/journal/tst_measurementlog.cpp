// The measurement log on a real SQLite file: save and reopen, the upgrade of an older log, the
// files it must refuse and leave alone, two programs saving at once, and the CSV export.
#include "calc/csvtable.h"
#include "journal/logcsv.h"
#include "journal/measurementlog.h"
#include "runtime/exceptions.h"
#include "mountnamespace.h"
#include "testsupport.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <pwd.h>
#include <unistd.h>

#include <cmath>
#include <limits>

namespace {

// Builds a record with fixed values but for time, frequency and note, so the tests can compare
// against literals. k, gtCorrected and predictedSunDb stay unset, which lets a test see that an
// absent value comes back absent.
LogRecord sample(const char *time, double mhz, const char *note)
{
    LogRecord record;
    record.timeUtc = time;
    record.locator = "KP20le";
    record.sunElevation = 17.37;
    record.sunAzimuth = 171.25;
    record.mhz = mhz;
    record.flux = 130;
    record.fluxSource = "Learmonth 0500 UTC 2025 Feb 16, 125.8 (610–1415 MHz)";
    // One reading of each sort: the first gives Sun and cold levels in volts, the second a ratio
    // in dB and is left out of the result. The second's measured number has far more digits than
    // its text "4.10", so storing only the text would show.
    record.readings = {{true, "1.61", "1.0", "", "2025-02-16T10:00Z", true, {}},
                       {false, "", "", "4.10", "2025-02-16T10:02:30Z", false, 4.1023456789012345}};
    record.n = 2;
    record.meanY = 2.5601;
    record.sunNoiseDb = 4.0826;
    record.sunNoiseSd = 0.0768;
    record.gtDb = -1.0992;
    // The two ends differ on purpose of the checks: swapped or merged ends would fail the
    // comparisons after reopening.
    record.gtInterval = GtInterval{1.3113, 1.0059};
    record.note = note;
    return record;
}

// A path that cannot be opened gives empty bytes, the same as an empty file. That is also what the
// folder case of refusesAndKeeps compares before and after.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

constexpr auto kRead = MeasurementLog::Access::Read;
constexpr auto kWrite = MeasurementLog::Access::Write;

// The message of the exception the step raises, or "" when it raises none.
template <typename Step> QString messageOf(Step step)
{
    // Only the program's own Exception is turned into text; another type passes on to the caller.
    try {
        step();
    } catch (const Exception &error) {
        return QString::fromStdString(error.message());
    }
    return QString();
}

// Runs SQL on a file of the test's own, apart from the log's code.
void runSql(const QString &path, const QStringList &statements)
{
    {
        // The handle and the query live in this inner block because Qt wants no user of a
        // connection left when removeDatabase is called below.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery query(db);
        for (const QString &sql : statements)
            QVERIFY2(query.exec(sql), qPrintable(sql));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
}

// One value that SQL gives on the file, read apart from the log's code.
QVariant sqlValue(const QString &path, const QString &sql)
{
    QVariant value;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("look"));
        db.setDatabaseName(path);
        QSqlQuery query(db);
        // If opening, running or stepping fails, the value stays an invalid QVariant, which reads
        // as 0 or as an empty string.
        if (db.open() && query.exec(sql) && query.next())
            value = query.value(0);
        // Ends the statement, so no read is still open on the file when the connection closes.
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("look"));
    return value;
}

// The fields of RFC 4180 rows, quotes and all.
QList<QStringList> parseCsv(const QString &text)
{
    // Starts with one empty row so that rows.last() is valid from the first character. Each CR LF
    // outside quotes opens a further row, so "a\r\nb\r\n" ends with three, the last of them empty.
    QList<QStringList> rows{{}};
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // Inside quotes a doubled quote stands for one, so "a""b" gives a"b; the extra step of
            // i skips the second. This case must come before the one for a closing quote.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            rows.last() << field;
            // Only the pair CR LF ends a row. A lone CR or LF outside quotes falls through to the
            // last branch and stays in the field, so an export that failed to quote a CR LF would
            // show up as an extra row.
            field.clear();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            rows.last() << field;
            field.clear();
            rows << QStringList();
            ++i;
        } else {
            field += c;
        }
    }
    rows.removeLast(); // after the last CR LF
    return rows;
}

} // namespace

// Every test works on a log in a temporary folder of its own. Some open it through MeasurementLog
// in this process, others start the zorvan-calc program with XDG_DATA_HOME set to the same folder,
// so both reach one file. What is in the file is also checked through plain SQLite connections and
// raw bytes, so that the log's code is not its own witness.
class TestMeasurementLog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void saveAndReopen();
    void upgradesAnOlderLog();
    void refusesAndKeeps_data();
    void refusesAndKeeps();
    void unfinishedFirstSaveIsANewLog_data();
    void unfinishedFirstSaveIsANewLog();
    void readingNeverWrites();
    void readsTheWalAndMakesNothing();
    void readsTheWalOnReadOnlyMedia();
    void aBusyWriterBlocksNoReader();
    void firstSavesAtOnce();
    void firstSaveKilledAnywhere();
    void twoProgramsSaving();
    void readOnlyAndFullDisk_data();
    void readOnlyAndFullDisk();
    void withoutHome();
    void csvExport();
    void tableHoldsItsColumns();

private:
    // The place the program itself derives from XDG_DATA_HOME, so a log saved by a child process
    // can be opened here. The zorvan folder does not exist at first; tests that write the file
    // themselves must make it.
    QString path() const { return dir_->filePath("zorvan/measurements.sqlite"); }
    // The rest of the environment is passed on, as the child still needs things such as PATH.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_DATA_HOME", dir_->path());
        return environment;
    }

    // Owns the folder: replacing or destroying the object removes the folder with all that the
    // test left in it.
    std::unique_ptr<QTemporaryDir> dir_;
};

void TestMeasurementLog::init()
{
    // Qt Test calls this before each test function and each data row, so no row sees the log of
    // another.
    dir_ = std::make_unique<QTemporaryDir>();
}

void TestMeasurementLog::saveAndReopen()
{
    {
        // The block closes the log before it is opened again, so what follows is read from the
        // file and not from a live object. Each save returns the new record's id.
        MeasurementLog log(str(path()), kWrite);
        QCOMPARE(log.save(sample("2025-02-16T10:00Z", 10368, "новый МШУ")), 1LL);
        LogRecord predicted = sample("2025-02-18T10:00Z", 1296, "feed moved 5 mm");
        predicted.predictedSunDb = 14.54;
        QCOMPARE(log.save(predicted), 2LL);
        // Saved last but dated between the other two, so a listing by id and a listing by time
        // differ.
        LogRecord weak = sample("2025-02-17T10:00Z", 10368.5, "");
        weak.gtInterval->minus = std::numeric_limits<double>::infinity();
        QCOMPARE(log.save(weak), 3LL);
    }
    const std::vector<LogRecord> all = MeasurementLog(str(path()), kRead).records();
    QCOMPARE(int(all.size()), 3);
    // The newest time comes first, whatever the order of saving: the 18th, the 17th, the 16th. So
    // all[0] is the second save and all[2] the first.
    QCOMPARE(all[0].timeUtc, std::string("2025-02-18T10:00Z"));
    QCOMPARE(all[2].note, std::string("новый МШУ"));
    QCOMPARE(all[2].fluxSource, sample("", 0, "").fluxSource);
    QCOMPARE(all[2].gtInterval->minus, 1.3113);
    QCOMPARE(all[2].gtInterval->plus, 1.0059);
    QVERIFY(std::isinf(all[1].gtInterval->minus)); // an open lower end comes back open
    QVERIFY(!all[2].k && !all[2].gtCorrected && !all[2].predictedSunDb);
    QCOMPARE(all[0].predictedSunDb, std::optional(14.54));
    QCOMPARE(int(all[2].readings.size()), 2);
    QCOMPARE(all[2].readings[1].sunDb, std::string("4.10"));
    QCOMPARE(all[2].readings[1].time, std::string("2025-02-16T10:02:30Z"));
    QVERIFY(!all[2].readings[1].included && !all[2].readings[1].volts);
    // A measured reading keeps its number whole, a typed one has none.
    QCOMPARE(all[2].readings[1].sunDbMeasured, std::optional(4.1023456789012345));
    QVERIFY(!all[2].readings[0].sunDbMeasured);
    // A listing without the readings, and one record's alone.
    MeasurementLog log(str(path()), kWrite);
    QVERIFY(log.records(std::nullopt, false)[2].readings.empty());
    QCOMPARE(int(log.readings(all[2].id, all[2].timeUtc).size()), 2);
    // The band covers 10368 and 10368.5 and leaves out 1296, which gives two records, again the
    // newest first.
    const std::vector<LogRecord> band = log.records(Band{10368});
    QCOMPARE(int(band.size()), 2);
    QCOMPARE(band[0].timeUtc, std::string("2025-02-17T10:00Z"));
    log.remove(band[0].id);
    QCOMPARE(int(log.records(Band{10368}).size()), 1);
    // WAL, and the version of a Zorvan log.
    QCOMPARE(sqlValue(path(), "PRAGMA journal_mode").toString(), "wal");
    QCOMPARE(sqlValue(path(), "PRAGMA user_version").toInt(), MeasurementLog::kSchemaVersion);
}

void TestMeasurementLog::upgradesAnOlderLog()
{
    // A log as the first version wrote it.
    QDir().mkpath(QFileInfo(path()).path());
    // This schema has a single gt_ci95 in place of two interval ends, no predicted Sun noise, no
    // measured number for a reading and no band index. The reading's time is a bare time of day.
    runSql(path(), {"PRAGMA journal_mode=WAL", "PRAGMA application_id=1517253238",
                    "CREATE TABLE measurement (id INTEGER PRIMARY KEY, time_utc TEXT NOT NULL, locator TEXT NOT NULL,"
                    " sun_el REAL, sun_az REAL, mhz REAL NOT NULL, flux INTEGER NOT NULL, flux_source TEXT NOT NULL,"
                    " n INTEGER NOT NULL, mean_y REAL NOT NULL, sun_db REAL NOT NULL, sun_db_sd REAL NOT NULL,"
                    " gt_db REAL NOT NULL, gt_ci95 REAL, k REAL, gt_corrected REAL, note TEXT NOT NULL)",
                    "CREATE TABLE reading (measurement_id INTEGER NOT NULL REFERENCES measurement(id) ON DELETE CASCADE,"
                    " position INTEGER NOT NULL, time_utc TEXT NOT NULL, volts INTEGER NOT NULL, sun TEXT NOT NULL,"
                    " cold TEXT NOT NULL, sun_db TEXT NOT NULL, included INTEGER NOT NULL)",
                    "INSERT INTO measurement VALUES (1, '2024-12-01T11:00Z', 'JO65', NULL, NULL, 1296, 120, '', 1,"
                    " 2.5, 3.98, 0, -1.2, 0.4, NULL, NULL, 'old')",
                    "INSERT INTO reading VALUES (1, 0, '10:58', 1, '1.58', '1.0', '', 1)",
                    "PRAGMA user_version=1"});
    // Read as it is, without an upgrade: its symmetric interval, and its reading's time of day
    // on the record's own day.
    const QByteArray before = readAll(path());
    const std::vector<LogRecord> read = MeasurementLog(str(path()), kRead).records(Band{1296});
    // Read access has to convert the old layout in memory: the file's bytes and its user_version
    // stay as they were.
    QCOMPARE(readAll(path()), before);
    QCOMPARE(sqlValue(path(), "PRAGMA user_version").toInt(), 1);
    QCOMPARE(int(read.size()), 1);
    QCOMPARE(read[0].note, std::string("old"));
    QCOMPARE(read[0].gtInterval->minus, 0.4);
    QCOMPARE(read[0].gtInterval->plus, 0.4);
    // The stored "10:58" takes the date of its record, 2024-12-01.
    QCOMPARE(read.at(0).readings.at(0).time, std::string("2024-12-01T10:58Z"));
    QVERIFY(!read[0].predictedSunDb);
    // Upgraded by the first save, the old record kept.
    MeasurementLog log(str(path()), kWrite);
    // Id 2 shows that the upgrade kept the old row with its id 1 in the table.
    QCOMPARE(log.save(sample("2025-02-16T10:00Z", 1296, "")), 2LL);
    QCOMPARE(sqlValue(path(), "PRAGMA user_version").toInt(), MeasurementLog::kSchemaVersion);
    QCOMPARE(sqlValue(path(), "SELECT count(*) FROM sqlite_master WHERE name = 'measurement_band'").toInt(), 1);
    // The old record is at the back because it has the earlier date. Its one gt_ci95 of 0.4 now
    // serves as the lower end too.
    QCOMPARE(log.records(Band{1296}).back().gtInterval->minus, 0.4);
    QCOMPARE(log.records(Band{1296}).back().readings.at(0).sun, std::string("1.58"));
    QVERIFY(!log.records(Band{1296}).back().readings.at(0).sunDbMeasured);
}

void TestMeasurementLog::refusesAndKeeps_data()
{
    // Names the sort of file that refusesAndKeeps builds; a kind without a branch of its own there
    // ends up as the "later" case.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("a text file") << "text"
                                 << "measurements.sqlite は Zorvan の測定記録ではありません（SQLite のファイルではありません）";
    QTest::newRow("damaged after its header") << "damaged"
                                              << "測定記録 measurements.sqlite が壊れています（SQLite の検査で誤りが見つかりました）";
    QTest::newRow("another program's database")
        << "other" << "measurements.sqlite は Zorvan の測定記録ではありません（ほかのプログラムのデータベースです）";
    QTest::newRow("a later version's log") << "later" << "測定記録 measurements.sqlite はこの版より新しい Zorvan のものです";
    // SQLite's quick check finds neither: an index that no longer matches its table, a column
    // the program's queries do not know.
    QTest::newRow("an index that lies") << "index"
                                        << "測定記録 measurements.sqlite が壊れています（SQLite の検査で誤りが見つかりました）";
    QTest::newRow("a schema not its own")
        << "schema"
        << "測定記録 measurements.sqlite の表の作りが Zorvan のものと違います（壊れているか、ほかのプログラムが変えました）";
    QTest::newRow("a folder in its place") << "folder" << "measurements.sqlite はファイルではないので、測定記録として開けません";
}

void TestMeasurementLog::refusesAndKeeps()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QDir().mkpath(QFileInfo(path()).path());
    // Both cases end by writing bytes of their own over the path; they differ only in where the
    // bytes come from.
    if (kind == "text" || kind == "damaged") {
        QByteArray bytes = "time,gt\n2025-02-16,-1.01\n";
        if (kind == "damaged") {
            // A real log whose pages after the first are overwritten.
            {
                MeasurementLog log(str(path()), kWrite);
                for (int i = 0; i < 40; ++i)
                    log.save(sample("2025-02-16T10:00Z", 1296, "a note long enough to fill some pages of the log"));
            }
            // Read after the log has closed. The last connection to close moves the -wal into the
            // main file, so these bytes hold all the records.
            bytes = readAll(path());
            QVERIFY(bytes.size() > 4096);
            // The first 4096 bytes keep the SQLite header, so the file still passes as a database
            // and the damage has to be found by a check. The filler varies from byte to byte: 0 at
            // 4096, 31 at 4097.
            for (qsizetype i = 4096; i < bytes.size(); ++i)
                bytes[i] = char(i * 31);
        }
        QFile file(path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    } else if (kind == "other") {
        // A sound SQLite file with a table but without the log's application id.
        runSql(path(), {"CREATE TABLE contacts (call TEXT)", "INSERT INTO contacts VALUES ('OH2AA')"});
    } else if (kind == "folder") {
        QVERIFY(QDir().mkpath(path()));
    } else if (kind == "index" || kind == "schema") {
        {
            MeasurementLog log(str(path()), kWrite);
            // Two records, so the index holds two times and one of them can be altered while the
            // other stays.
            log.save(sample("2025-02-16T10:00Z", 1296, ""));
            log.save(sample("2025-02-17T10:00Z", 1296, ""));
        }
        if (kind == "schema") {
            // With writable_schema on, the stored table definition can be edited as text. The rows
            // are untouched, but on the next open the column is called nota.
            runSql(path(), {"PRAGMA writable_schema=ON",
                            "UPDATE sqlite_master SET sql = replace(sql, 'note TEXT', 'nota TEXT') WHERE name = 'measurement'"});
        } else {
            // One time in the band index's page changed, the page itself sound.
            const int page = sqlValue(path(), "PRAGMA page_size").toInt();
            // Pages count from 1, so this page begins at (root - 1) * page: with pages of 4096
            // bytes and root 4 it spans bytes 12288 to 16383.
            const int root = sqlValue(path(), "SELECT rootpage FROM sqlite_master WHERE name = 'measurement_band'").toInt();
            QByteArray bytes = readAll(path());
            const qsizetype at = bytes.indexOf("2025-02-17T10:00Z", qsizetype(root - 1) * page);
            // The same time also stands in the table's own pages. The bounds make sure that the
            // match lies in the index page, and the first one rejects the -1 of a failed search.
            QVERIFY(at > 0 && at < qsizetype(root) * page);
            // Offset 9 is the last digit of the day, so the index now says 2025-02-18 where the
            // table says 2025-02-17. It is still later than the 16th, so the entries stay in
            // order.
            bytes[at + 9] = '8';
            QFile file(path());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
    } else {
        { MeasurementLog(str(path()), kWrite).save(sample("2025-02-16T10:00Z", 1296, "")); }
        // All but the version number is a proper log, so the refusal can only come from that
        // number.
        runSql(path(), {"PRAGMA user_version=99"});
    }
    // Taken once the fault is in place, so the final comparison covers just what the attempts
    // below do.
    const QByteArray before = readAll(path());
    for (const MeasurementLog::Access access : {kRead, kWrite}) {
        // First, opening and saving must raise something under both kinds of access. Then opening
        // alone must raise the exact message, which shows that the refusal comes before any save.
        QCOMPARE(messageOf([&] { MeasurementLog(str(path()), access).save(sample("2025-02-16T10:00Z", 1296, "")); })
                     .isEmpty(),
                 false);
        QCOMPARE(messageOf([&] { MeasurementLog log(str(path()), access); }), message);
    }
    QCOMPARE(readAll(path()), before);
}

void TestMeasurementLog::unfinishedFirstSaveIsANewLog_data()
{
    // The statements run on a file of zero bytes, which SQLite takes as a new, empty database.
    QTest::addColumn<QStringList>("sql"); // what a first save cut short had done; none: an empty file
    QTest::newRow("an empty file") << QStringList();
    QTest::newRow("WAL and nothing else") << QStringList{"PRAGMA journal_mode=WAL"};
    // The application id is already the log's, but there is no table yet: the mark alone must not
    // make the program expect a finished log.
    QTest::newRow("marked, not made") << QStringList{"PRAGMA journal_mode=WAL", "PRAGMA application_id=1517253238"};
}

void TestMeasurementLog::unfinishedFirstSaveIsANewLog()
{
    QFETCH(QStringList, sql);
    QDir().mkpath(QFileInfo(path()).path());
    QFile(path()).open(QIODevice::WriteOnly);
    if (!sql.isEmpty())
        runSql(path(), sql);
    // Reading must neither fail nor finish the making of the log; the save on the next line does
    // that.
    QVERIFY(MeasurementLog(str(path()), kRead).records().empty());
    // The temporary object closes at the end of the statement, so the next line reads a log that
    // was opened afresh.
    MeasurementLog(str(path()), kWrite).save(sample("2025-02-16T10:00Z", 1296, "first"));
    const std::vector<LogRecord> all = MeasurementLog(str(path()), kRead).records();
    QCOMPARE(int(all.size()), 1);
    QCOMPARE(all[0].note, std::string("first"));
}

void TestMeasurementLog::readingNeverWrites()
{
    // No log yet: an empty listing, and nothing made, not even the folder.
    QVERIFY(MeasurementLog(str(path()), kRead).records().empty());
    QVERIFY(!QFileInfo::exists(QFileInfo(path()).path()));
    { MeasurementLog(str(path()), kWrite).save(sample("2025-02-16T10:00Z", 1296, "")); }
    // The saving log is closed by now, so its record is in the main file and the bytes are a fair
    // basis for comparison.
    const QByteArray before = readAll(path());
    QCOMPARE(int(MeasurementLog(str(path()), kRead).records().size()), 1);
    QCOMPARE(readAll(path()), before);
    // A change through Read access is an error, not silently dropped, and the record is still
    // there afterwards.
    QCOMPARE(messageOf([&] { MeasurementLog(str(path()), kRead).remove(1); }).isEmpty(), false);
    QCOMPARE(int(MeasurementLog(str(path()), kRead).records().size()), 1);
}

// Four records of which all but the first are still in the -wal: another connection keeps the
// last save's close from checkpointing them, as a program still running or cut off would.
// Then the log and its -wal alone in `folder`, as a copy of them would be.
void walWithoutShm(const QString &log, const QString &folder)
{
    { MeasurementLog(str(log), kWrite).save(sample("2025-02-16T10:00Z", 1296, "first")); }
    {
        // SQLite checkpoints and deletes the -wal when the last connection closes. This second
        // connection has to stay open until the copies are made.
        QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
        holder.setDatabaseName(log);
        QVERIFY(holder.open());
        // A connection joins the WAL at its first read, so opening alone would not hold it. The
        // temporary query is gone after this line and leaves no read open.
        QSqlQuery(holder).exec("SELECT count(*) FROM measurement");
        {
            // The inner block closes the writer while the holder is still connected, so its three
            // records stay in the -wal.
            MeasurementLog writer(str(log), kWrite);
            for (const char *time : {"2025-02-17T10:00Z", "2025-02-18T10:00Z", "2025-02-19T10:00Z"})
                writer.save(sample(time, 1296, "in the wal"));
        }
        // Checks the premise: with an empty -wal the tests built on this would prove nothing.
        QVERIFY(QFileInfo(log + "-wal").size() > 0);
        QVERIFY(QDir().mkpath(folder));
        // The -shm, SQLite's index into the -wal, is not copied, so a reader of the copy has to do
        // without it.
        QVERIFY(QFile::copy(log, folder + "/measurements.sqlite"));
        QVERIFY(QFile::copy(log + "-wal", folder + "/measurements.sqlite-wal"));
        holder.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("holder"));
}

void TestMeasurementLog::readsTheWalAndMakesNothing()
{
    const QString copied = dir_->filePath("copied");
    walWithoutShm(path(), copied);
    const QString log = copied + "/measurements.sqlite";
    // The bytes of both files together, so a checkpoint, which moves pages from one to the other,
    // would show as well.
    const QByteArray before = readAll(log) + readAll(log + "-wal");
    const std::vector<LogRecord> all = MeasurementLog(str(log), kRead).records();
    QCOMPARE(int(all.size()), 4);
    QCOMPARE(all[0].timeUtc, std::string("2025-02-19T10:00Z"));
    // The exact list of names shows that no -shm or other helper file was left beside the copy.
    QCOMPARE(QDir(copied).entryList(QDir::Files), QStringList({"measurements.sqlite", "measurements.sqlite-wal"}));
    QCOMPARE(readAll(log) + readAll(log + "-wal"), before);
    // A log whose records are all in it is listed with nothing made beside it either.
    QVERIFY(QFile::remove(path() + "-wal") || !QFileInfo::exists(path() + "-wal"));
    // The holder was the last connection to the original log, so its close has already brought the
    // -wal's records into the main file. The count of 5 below, four and the one added here,
    // confirms it.
    QFile::remove(path() + "-shm");
    { MeasurementLog(str(path()), kWrite).save(sample("2025-02-20T10:00Z", 1296, "")); }
    QCOMPARE(int(MeasurementLog(str(path()), kRead).records().size()), 5);
    QCOMPARE(QDir(QFileInfo(path()).path()).entryList(QDir::Files), QStringList{"measurements.sqlite"});
}

void TestMeasurementLog::readsTheWalOnReadOnlyMedia()
{
    if (!mountNamespaceHere())
        QSKIP("no mount namespace here (unshare -rm, mount -t tmpfs): no read-only media can be made");
    const QString copied = dir_->filePath("copied");
    walWithoutShm(path(), copied);
    QVERIFY(QDir().mkpath(dir_->filePath("media/zorvan")));
    QProcess program;
    // unshare -rm gives a user and mount namespace in which the caller counts as root and may
    // mount; the mounts vanish with it. In the script $0 is the program, $1 the copied folder and
    // $2 the mount point. The bind comes first and the remount makes it read-only. XDG_DATA_HOME
    // is the parent of $2, so the program finds its zorvan folder there.
    program.start("unshare", {"-rm", "sh", "-c",
                              "set -e; mount --bind \"$1\" \"$2\"; mount -o remount,bind,ro \"$2\"; "
                              "XDG_DATA_HOME=\"$2/..\" \"$0\" log --format csv",
                              QStringLiteral(ZORVAN_CALC), copied, dir_->filePath("media/zorvan")});
    QVERIFY(program.waitForFinished(30000));
    QVERIFY2(program.exitCode() == 0, program.readAllStandardError().constData());
    const QString listed = QString::fromUtf8(program.readAllStandardOutput());
    // The records are dated the 16th to the 19th and each row holds such a date once, so four
    // matches mean that all four were listed, three of them out of the -wal.
    QCOMPARE(listed.count("2025-02-1"), 4);
}

void TestMeasurementLog::aBusyWriterBlocksNoReader()
{
    { MeasurementLog(str(path()), kWrite).save(sample("2025-02-16T10:00Z", 1296, "")); }
    // Another program in the middle of its save.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("writer"));
    db.setDatabaseName(path());
    QVERIFY(db.open());
    {
        QSqlQuery query(db);
        // IMMEDIATE takes the write lock at once instead of at the first change, and the lock
        // lasts until the ROLLBACK.
        QVERIFY(query.exec("BEGIN IMMEDIATE"));
        QVERIFY(query.exec("INSERT INTO measurement (time_utc, locator, mhz, flux, flux_source, n, mean_y, sun_db,"
                           " sun_db_sd, gt_db, note) VALUES ('2025-02-17T10:00Z', '', 1296, 130, '', 1, 2, 3, 0, 1, '')"));
        QElapsedTimer clock;
        clock.start();
        // In WAL mode a reader sees the last committed state, so the pending insert is not
        // counted.
        QCOMPARE(int(MeasurementLog(str(path()), kRead).records().size()), 1);
        // Tells a reader that goes straight on from one that first waits for the lock.
        QVERIFY(clock.elapsed() < 1000);
        QCOMPARE(messageOf([&] {
                     // The third argument is how long to wait for the lock; 200 ms appears in the
                     // message as 0.2.
                     MeasurementLog(str(path()), kWrite, std::chrono::milliseconds(200))
                         .save(sample("2025-02-18T10:00Z", 1296, ""));
                 }),
                 "測定記録 measurements.sqlite はほかのプログラムが使っています（0.2 秒待っても書き込めません）。"
                 "あとでもう一度保存してください");
        QVERIFY(query.exec("ROLLBACK"));
    }
    db.close();
    // db was declared outside the inner block, so it is emptied by hand to let go of the
    // connection before removeDatabase.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("writer"));
    QCOMPARE(int(MeasurementLog(str(path()), kRead).records().size()), 1);
}

void TestMeasurementLog::firstSavesAtOnce()
{
    // Eight programs saving the first record of a log that is not there yet, several times.
    for (int round = 0; round < 5; ++round) {
        // Each round needs a log that does not exist yet, since the contest is over making the
        // folder, the file and the tables.
        QVERIFY(QDir(dir_->filePath("zorvan")).removeRecursively());
        std::vector<std::unique_ptr<QProcess>> programs;
        // All eight are started before the first is waited for, so that their first saves overlap.
        for (int i = 0; i < 8; ++i) {
            programs.push_back(std::make_unique<QProcess>());
            programs.back()->setProcessEnvironment(environment());
            programs.back()->start(QStringLiteral(ZORVAN_CALC),
                                   {"gt", "--log", "--note", QString::number(i), "--time", "2025-02-16T10:00Z"});
        }
        for (const std::unique_ptr<QProcess> &program : programs) {
            QVERIFY(program->waitForFinished(30000));
            QVERIFY2(program->exitCode() == 0, program->readAllStandardError().constData());
        }
        // Eight records mean that no program replaced a log which another had just made.
        QCOMPARE(int(MeasurementLog(str(path()), kRead).records().size()), 8);
    }
}

void TestMeasurementLog::firstSaveKilledAnywhere()
{
    // A first save killed at any moment (a power cut, kill -9) leaves a log the next save takes.
    QRandomGenerator random(20261222);
    // Counts the rounds in which the kill came while the program was running; the others test
    // nothing new.
    int killed = 0;
    for (int round = 0; round < 60; ++round) {
        QVERIFY(QDir(dir_->filePath("zorvan")).removeRecursively());
        QProcess program;
        program.setProcessEnvironment(environment());
        program.start(QStringLiteral(ZORVAN_CALC), {"gt", "--log", "--time", "2025-02-16T10:00Z"});
        QVERIFY(program.waitForStarted());
        // Between 2 and just under 14 milliseconds, to spread the kills over the start, the making
        // of the log and the save. The fixed seed repeats the same delays on each run.
        QThread::usleep(random.bounded(2000, 14000));
        killed += program.state() == QProcess::Running;
        program.kill();
        program.waitForFinished();
        QProcess after;
        after.setProcessEnvironment(environment());
        after.start(QStringLiteral(ZORVAN_CALC), {"gt", "--log", "--note", "after", "--time", "2025-02-16T10:00Z"});
        QVERIFY(after.waitForFinished(30000));
        QVERIFY2(after.exitCode() == 0, after.readAllStandardError().constData());
        const std::vector<LogRecord> all = MeasurementLog(str(path()), kRead).records();
        // The killed save was either committed whole or not at all, so there is one record or two,
        // and the later save's is among them.
        QVERIFY(!all.empty() && all.size() <= 2);
        // Both records have the same time, so the test does not rely on which is listed first.
        QCOMPARE(all.back().note == "after" || all.front().note == "after", true);
    }
    // Without this a fast machine could pass with programs that had all ended before their kill.
    // At least 11 of the 60 must have been cut off.
    QVERIFY2(killed > 10, "most programs were killed before they ended");
}

void TestMeasurementLog::twoProgramsSaving()
{
    // The window and zorvan-calc saving at once: two programs of 200 saves each.
    { MeasurementLog(str(path()), kWrite); }
    // $0 is the program and $1 the letter that tells the two loops apart. The loop stops with 1 at
    // the first failed save, so exit code 0 means that all 200 went through.
    const QString script = QStringLiteral("for i in $(seq 200); do \"$0\" gt --log --note \"$1 $i\" --time "
                                          "2025-02-16T10:00Z >/dev/null || exit 1; done");
    QProcess first;
    QProcess second;
    for (QProcess *program : {&first, &second}) {
        program->setProcessEnvironment(environment());
        program->start("sh", {"-c", script, QStringLiteral(ZORVAN_CALC), program == &first ? "a" : "b"});
    }
    QVERIFY(first.waitForFinished(120000) && second.waitForFinished(120000));
    QCOMPARE(first.exitCode(), 0);
    QCOMPARE(second.exitCode(), 0);
    const std::vector<LogRecord> all = MeasurementLog(str(path()), kRead).records();
    QCOMPARE(int(all.size()), 400);
    QSet<QString> notes;
    for (const LogRecord &record : all)
        notes.insert(QString::fromStdString(record.note));
    // The notes run from "a 1" to "b 200" without a repeat. 400 records with 400 different notes
    // means none was lost and none saved twice.
    QCOMPARE(int(notes.size()), 400);
}

void TestMeasurementLog::readOnlyAndFullDisk_data()
{
    // Each in a mount namespace of its own on a small tmpfs: a first save, then the fault, then a
    // save that must fail with its message and print the measurement, and a listing.
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    // The fragments run inside the script of readOnlyAndFullDisk and use its $d, the tmpfs, and
    // its $log. Mounts are used as the mapped root is not held back by permission bits.
    QTest::newRow("a read-only folder") << "mount -o remount,ro \"$d\""
                                        << "測定記録 measurements.sqlite は読み取り専用です（ファイルかフォルダーに書き込めません）.";
    // Binding the file onto itself makes a mount of that one file, so it turns read-only while its
    // folder stays writable.
    QTest::newRow("a read-only log") << "mount --bind \"$log\" \"$log\" && mount -o remount,bind,ro \"$log\""
                                     << "測定記録 measurements.sqlite は読み取り専用です（ファイルかフォルダーに書き込めません）.";
    // cat fails when the space runs out; "|| true" keeps set -e from ending the script at that
    // point.
    QTest::newRow("a full disk") << "cat /dev/zero > \"$d/filler\" 2>/dev/null || true"
                                 << "ディスクがいっぱいで、測定記録 measurements.sqlite に書き込めません.";
}

void TestMeasurementLog::readOnlyAndFullDisk()
{
    QFETCH(QString, fault);
    QFETCH(QString, message);
    if (!mountNamespaceHere())
        QSKIP("no mount namespace here (unshare -rm, mount -t tmpfs): the faults cannot be made");
    // The fault replaces %1. Up to it set -e stops the script if the preparation fails; after it
    // set +e lets the failing save go on to have its exit code recorded. Results go to $2, outside
    // the tmpfs, which may be full or read-only and is gone once the namespace ends.
    const QString script = QStringLiteral(
        "set -e; d=\"$1\"; mount -t tmpfs -o size=512k tmpfs \"$d\"; export XDG_DATA_HOME=\"$d\"\n"
        "\"$0\" gt --log --note first --time 2025-02-16T10:00Z >/dev/null\n"
        "log=\"$d/zorvan/measurements.sqlite\"\n"
        "%1\n"
        "set +e; \"$0\" gt --log --note second --time 2025-02-16T11:00Z > \"$2/out\" 2> \"$2/err\"; echo $? > \"$2/status\"\n"
        "\"$0\" log > \"$2/list\" 2>&1; echo $? > \"$2/listed\"\n").arg(fault);
    QTemporaryDir results;
    QVERIFY(QDir().mkpath(dir_->filePath("mount")));
    QProcess program;
    program.start("unshare", {"-rm", "sh", "-c", script, QStringLiteral(ZORVAN_CALC), dir_->filePath("mount"), results.path()});
    QVERIFY(program.waitForFinished(60000));
    QVERIFY2(program.exitCode() == 0, program.readAllStandardError().constData());
    const auto result = [&](const char *name) { return QString::fromUtf8(readAll(results.filePath(name))); };
    QCOMPARE(result("status"), "1\n");
    // The whole of standard error is compared, so a further line, such as a warning from Qt or
    // SQLite, would fail the test.
    QCOMPARE(result("err"), message + "\n");
    // Nothing lost: the measurement on standard output, the log as it was and listed.
    QVERIFY(result("out").startsWith("Измерение: дата и время 2025-02-16 @ 11:00 UTC\n"));
    QCOMPARE(result("listed"), "0\n");
    QVERIFY2(result("list").contains("first") && !result("list").contains("second"), qPrintable(result("list")));
}

void TestMeasurementLog::withoutHome()
{
    // Without HOME the home of the password database; without either, a refusal that says so.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("HOME");
    environment.remove("XDG_DATA_HOME");
    // Runs the child under an id that normally has no entry in the password database, which takes
    // away the last source of a home folder.
    const QStringList asAnotherUser{"--user", "--map-user=12345", "--map-group=12345"};
    // unshare's own refusal (a chroot, a container) is no answer of the program's.
    QProcess probe;
    probe.start("unshare", asAnotherUser + QStringList{"true"});
    // Not finished, crashed or a code other than 0: in each case the namespace cannot be had.
    // Without this probe, the failure would be taken for the program's.
    if (!probe.waitForFinished() || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        QSKIP("no user namespace here (unshare --user --map-user): no user without a home can be made");
    QProcess program;
    program.setProcessEnvironment(environment);
    // A log made relative to the working directory would land here, where the listing below would
    // find it.
    program.setWorkingDirectory(dir_->path());
    program.start("unshare", asAnotherUser + QStringList{QStringLiteral(ZORVAN_CALC), "log"});
    QVERIFY(program.waitForFinished());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    // Success means that a home was found after all, so the case without one cannot be tried on
    // this machine.
    if (program.exitCode() == 0)
        QSKIP("the user 12345 has a home here");
    QCOMPARE(QString::fromUtf8(program.readAllStandardError()),
             "ホームフォルダーがわかりません: HOME も XDG_DATA_HOME もなく、ユーザーの登録にもありません.\n");
    QVERIFY(QDir(dir_->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());

    qunsetenv("XDG_DATA_HOME");
    // Kept so that HOME can be put back right after the one call that has to run without it.
    const QByteArray home = qgetenv("HOME");
    qunsetenv("HOME");
    const std::string found = measurementLogPath();
    qputenv("HOME", home);
    const passwd *user = getpwuid(getuid());
    QVERIFY(user);
    // With both variables gone, the path must start from the home in the password database entry
    // of the user running the test.
    QCOMPARE(found, std::string(user->pw_dir) + "/.local/share/zorvan/measurements.sqlite");
}

void TestMeasurementLog::csvExport()
{
    MeasurementLog log(str(path()), kWrite);
    // A comma, quotes and a bare line feed in one note: each needs the field to be quoted, and the
    // quotes must be doubled as well.
    log.save(sample("2025-02-16T10:00Z", 10368, "new LNA, \"quiet\"\nfeed moved"));
    LogRecord predicted = sample("2025-02-17T10:00Z", 1296, "plain");
    predicted.predictedSunDb = 14.54;
    log.save(predicted);
    // A line break alone, with no comma or quote to have the field quoted for them.
    log.save(sample("2025-02-15T10:00Z", 1296, "одна строка\r\nдругая"));
    const QString csv = QString::fromStdString(logCsv(log.records()));
    const QList<QStringList> rows = parseCsv(csv);
    // The heading and three records, the newest first: rows[1] is the 17th, rows[2] the 16th and
    // rows[3] the 15th.
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows[3][16], "одна строка\r\nдругая");
    QCOMPARE(rows[0].first(), "id");
    QCOMPARE(rows[0].size(), 20);
    // The three newer columns stand after the first 17, so the places of the older ones stay as
    // they were.
    QCOMPARE(rows[0].mid(17), (QStringList{"gt_ci_minus", "gt_ci_plus", "predicted_sun_db"}));
    for (const QStringList &row : rows)
        QCOMPARE(row.size(), 20);
    QCOMPARE(rows[1][1], "2025-02-17T10:00Z");
    QCOMPARE(rows[2][16], "new LNA, \"quiet\"\nfeed moved");
    QCOMPARE(rows[2][7], "Learmonth 0500 UTC 2025 Feb 16, 125.8 (610–1415 MHz)");
    QCOMPARE(rows[2][12], "-1.099");
    // Half the width of the interval: (1.3113 + 1.0059) / 2 = 1.1586, written with three decimals.
    // The two ends themselves follow in columns 17 and 18.
    QCOMPARE(rows[2][13], "1.159");
    QCOMPARE(rows[2][17], "1.311");
    QCOMPARE(rows[2][18], "1.006");
    QCOMPARE(rows[1][19], "14.540");
    // A value that the record does not have is an empty cell, not a zero.
    QCOMPARE(rows[2][19], "");
    // The log's CSV reads back through the program's own CSV reader, field for field.
    const Outcome<CsvTable> read = readCsv(csv.toStdString(), "log.csv");
    QVERIFY(std::holds_alternative<CsvTable>(read));
    const CsvTable &table = std::get<CsvTable>(read);
    // The heading counts as a record here, so the row numbers match those of parseCsv above.
    QCOMPARE(int(table.records.size()), 4);
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 19; ++column)
            QCOMPARE(QString::fromStdString(table.records[std::size_t(row)].fields[std::size_t(column)]),
                     rows[row][column]);
    }
}

void TestMeasurementLog::tableHoldsItsColumns()
{
    // From a hundred readings on, with wide letters in a note, every column starts where its
    // heading does.
    std::vector<LogRecord> records;
    // Counts of one, three and five digits, so a column of fixed width that is too narrow would
    // push the later ones aside.
    for (const int n : {2, 100, 12345}) {
        LogRecord record = sample("2025-02-16T10:00Z", 10368, n == 100 ? "新しい LNA\nfeed" : "x");
        record.n = n;
        records.push_back(record);
    }
    const std::vector<std::string> lines = logTableLines(records);
    // One heading and one line per record: the line break in the second note must not start a line
    // of its own.
    QCOMPARE(int(lines.size()), 4);
    // Counts the characters before the cell. The text is turned into a QString first because a
    // Cyrillic letter takes two bytes in UTF-8, so byte offsets in the heading and in the rows
    // would not agree.
    const auto columnOf = [](const std::string &line, const std::string &cell) {
        const std::string before = line.substr(0, line.find(cell));
        return QString::fromStdString(before).size();
    };
    for (std::size_t i = 1; i < lines.size(); ++i) {
        QCOMPARE(columnOf(lines[i], "KP20le"), columnOf(lines[0], "Станция"));
        QCOMPARE(columnOf(lines[i], std::to_string(records[i - 1].n) + " "), columnOf(lines[0], "n "));
        QVERIFY(lines[i].find('\n') == std::string::npos);
    }
}

// Makes a QCoreApplication without a GUI, which Qt's SQL drivers and QProcess need.
QTEST_GUILESS_MAIN(TestMeasurementLog)
#include "tst_measurementlog.moc"
