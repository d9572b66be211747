// The measurement log on a real SQLite file: save and reopen, the upgrade of an older log, the
// files it must refuse and leave alone, two programs saving at once, and the CSV export.
#include "journal/logcsv.h"
#include "journal/measurementlog.h"
#include "runtime/exceptions.h"
#include "testsupport.h"

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cmath>
#include <limits>

namespace {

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
    record.readings = {{true, "1.61", "1.0", "", "2025-02-16T10:00Z", true},
                       {false, "", "", "4.10", "2025-02-16T10:02:30Z", false}};
    record.n = 2;
    record.meanY = 2.5601;
    record.sunNoiseDb = 4.0826;
    record.sunNoiseSd = 0.0768;
    record.gtDb = -1.0992;
    record.gtInterval = GtInterval{1.3113, 1.0059};
    record.note = note;
    return record;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs SQL on a file of the test's own, apart from the log's code.
void runSql(const QString &path, const QStringList &statements)
{
    {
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
        if (db.open() && query.exec(sql) && query.next())
            value = query.value(0);
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("look"));
    return value;
}

// The fields of RFC 4180 rows, quotes and all.
QList<QStringList> parseCsv(const QString &text)
{
    QList<QStringList> rows{{}};
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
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

class TestMeasurementLog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void saveAndReopen();
    void upgradesAnOlderLog();
    void refusesAndKeeps_data();
    void refusesAndKeeps();
    void twoProgramsSaving();
    void csvExport();

private:
    QString path() const { return dir_->filePath("zorvan/measurements.sqlite"); }

    std::unique_ptr<QTemporaryDir> dir_;
};

void TestMeasurementLog::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
}

void TestMeasurementLog::saveAndReopen()
{
    {
        MeasurementLog log(str(path()));
        QCOMPARE(log.save(sample("2025-02-16T10:00Z", 10368, "новый МШУ")), 1LL);
        QCOMPARE(log.save(sample("2025-02-18T10:00Z", 1296, "feed moved 5 mm")), 2LL);
        LogRecord weak = sample("2025-02-17T10:00Z", 10368.5, "");
        weak.gtInterval->minus = std::numeric_limits<double>::infinity();
        QCOMPARE(log.save(weak), 3LL);
    }
    MeasurementLog log(str(path()));
    const std::vector<LogRecord> all = log.records();
    QCOMPARE(int(all.size()), 3);
    QCOMPARE(all[0].timeUtc, std::string("2025-02-18T10:00Z"));
    QCOMPARE(all[2].note, std::string("новый МШУ"));
    QCOMPARE(all[2].fluxSource, sample("", 0, "").fluxSource);
    QCOMPARE(all[2].gtInterval->minus, 1.3113);
    QCOMPARE(all[2].gtInterval->plus, 1.0059);
    QVERIFY(std::isinf(all[1].gtInterval->minus)); // an open lower end comes back open
    QVERIFY(!all[2].k && !all[2].gtCorrected);
    QCOMPARE(int(all[2].readings.size()), 2);
    QCOMPARE(all[2].readings[1].sunDb, std::string("4.10"));
    QCOMPARE(all[2].readings[1].time, std::string("2025-02-16T10:02:30Z"));
    QVERIFY(!all[2].readings[1].included && !all[2].readings[1].volts);
    const std::vector<LogRecord> band = log.records(10368);
    QCOMPARE(int(band.size()), 2);
    QCOMPARE(band[0].timeUtc, std::string("2025-02-17T10:00Z"));
    log.remove(band[0].id);
    QCOMPARE(int(log.records(10368).size()), 1);
    // WAL, and the version of a Zorvan log.
    QCOMPARE(sqlValue(path(), "PRAGMA journal_mode").toString(), "wal");
    QCOMPARE(sqlValue(path(), "PRAGMA user_version").toInt(), MeasurementLog::kSchemaVersion);
}

void TestMeasurementLog::upgradesAnOlderLog()
{
    // A log as the first version wrote it.
    QDir().mkpath(QFileInfo(path()).path());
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
    MeasurementLog log(str(path()));
    const std::vector<LogRecord> all = log.records(1296);
    QCOMPARE(int(all.size()), 1);
    QCOMPARE(all[0].note, std::string("old"));
    // Its symmetric interval, and its reading's time of day on the record's own day.
    QCOMPARE(all[0].gtInterval->minus, 0.4);
    QCOMPARE(all[0].gtInterval->plus, 0.4);
    QCOMPARE(all[0].readings.at(0).time, std::string("2024-12-01T10:58Z"));
    QCOMPARE(log.save(sample("2025-02-16T10:00Z", 1296, "")), 2LL);
    QCOMPARE(sqlValue(path(), "PRAGMA user_version").toInt(), 3);
    QCOMPARE(sqlValue(path(), "SELECT count(*) FROM sqlite_master WHERE name = 'measurement_band'").toInt(), 1);
}

void TestMeasurementLog::refusesAndKeeps_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("a text file") << "text" << "measurements.sqlite は Zorvan の測定記録ではないか、壊れています";
    QTest::newRow("an empty file") << "empty" << "measurements.sqlite は Zorvan の測定記録ではないか、壊れています";
    QTest::newRow("damaged after its header") << "damaged" << "測定記録 measurements.sqlite が壊れています";
    QTest::newRow("another program's database") << "other" << "measurements.sqlite は Zorvan の測定記録ではありません";
    QTest::newRow("a later version's log") << "later" << "測定記録 measurements.sqlite はこの版より新しい Zorvan のものです";
}

void TestMeasurementLog::refusesAndKeeps()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QDir().mkpath(QFileInfo(path()).path());
    if (kind == "text" || kind == "empty" || kind == "damaged") {
        QByteArray bytes = kind == "text" ? QByteArray("time,gt\n2025-02-16,-1.01\n") : QByteArray();
        if (kind == "damaged") {
            // A real log whose pages after the first are overwritten.
            { MeasurementLog(str(path())).save(sample("2025-02-16T10:00Z", 1296, "")); }
            bytes = readAll(path());
            QVERIFY(bytes.size() > 4096);
            for (qsizetype i = 4096; i < bytes.size(); ++i)
                bytes[i] = char(i * 31);
        }
        QFile file(path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    } else if (kind == "other") {
        runSql(path(), {"CREATE TABLE contacts (call TEXT)", "INSERT INTO contacts VALUES ('OH2AA')"});
    } else {
        { MeasurementLog(str(path())).save(sample("2025-02-16T10:00Z", 1296, "")); }
        runSql(path(), {"PRAGMA user_version=99"});
    }
    const QByteArray before = readAll(path());
    try {
        MeasurementLog log(str(path()));
        QFAIL("opened");
    } catch (const Exception &error) {
        QCOMPARE(QString::fromStdString(error.message()), message);
    }
    QCOMPARE(readAll(path()), before);
}

void TestMeasurementLog::twoProgramsSaving()
{
    // The window and zorvan-calc saving at once: two programs of 200 saves each.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_DATA_HOME", dir_->path());
    { MeasurementLog(str(path())); }
    const QString script = QStringLiteral("for i in $(seq 200); do \"$0\" gt --log --note \"$1 $i\" --time "
                                          "2025-02-16T10:00Z >/dev/null || exit 1; done");
    QProcess first;
    QProcess second;
    for (QProcess *program : {&first, &second}) {
        program->setProcessEnvironment(environment);
        program->start("sh", {"-c", script, QStringLiteral(ZORVAN_CALC), program == &first ? "a" : "b"});
    }
    QVERIFY(first.waitForFinished(120000) && second.waitForFinished(120000));
    QCOMPARE(first.exitCode(), 0);
    QCOMPARE(second.exitCode(), 0);
    const std::vector<LogRecord> all = MeasurementLog(str(path())).records();
    QCOMPARE(int(all.size()), 400);
    QSet<QString> notes;
    for (const LogRecord &record : all)
        notes.insert(QString::fromStdString(record.note));
    QCOMPARE(int(notes.size()), 400);
}

void TestMeasurementLog::csvExport()
{
    MeasurementLog log(str(path()));
    log.save(sample("2025-02-16T10:00Z", 10368, "new LNA, \"quiet\"\nfeed moved"));
    log.save(sample("2025-02-17T10:00Z", 1296, "plain"));
    const QString csv = QString::fromStdString(logCsv(log.records()));
    const QList<QStringList> rows = parseCsv(csv);
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[0].first(), "id");
    QCOMPARE(rows[0].size(), 19);
    QCOMPARE(rows[0].mid(17), (QStringList{"gt_ci_minus", "gt_ci_plus"}));
    for (const QStringList &row : rows)
        QCOMPARE(row.size(), 19);
    QCOMPARE(rows[1][1], "2025-02-17T10:00Z");
    QCOMPARE(rows[2][16], "new LNA, \"quiet\"\nfeed moved");
    QCOMPARE(rows[2][7], "Learmonth 0500 UTC 2025 Feb 16, 125.8 (610–1415 MHz)");
    QCOMPARE(rows[2][12], "-1.099");
    QCOMPARE(rows[2][13], "1.159");
    QCOMPARE(rows[2][17], "1.311");
    QCOMPARE(rows[2][18], "1.006");
}

QTEST_GUILESS_MAIN(TestMeasurementLog)
#include "tst_measurementlog.moc"
