// A series of sun-noise readings: the statistics against hand-computed values, the readings
// left out, the checks, and the CSV they come from.
#include "calc/gtseries.h"
#include "calc/seriescsv.h"
#include "runtime/formatting.h"
#include "recordingsink.h"
#include "testsupport.h"

#include <cmath>

namespace {

SeriesReading volts(const char *sun, const char *cold, bool included = true)
{
    return {true, sun, cold, {}, {}, included};
}

// G/T in dB/K of a Y factor at 130 sfu and 1296 MHz, as the page's formula gives it.
double gtOf(double y)
{
    const double lambda = 300 / 1296.0;
    return 10 * std::log10((y - 1) * 8 * 3.14 * 1.38 / (130 * lambda * lambda * 10));
}

Outcome<SeriesResult> measure(const std::vector<SeriesReading> &readings)
{
    RecordingSink sink;
    GtRecord record;
    record.time = *readUtcTime("2025-02-16T10:00Z");
    return measureSeries(SunNoiseFields(), readings, record, MathLibrary(sink));
}

} // namespace

class TestGtSeries : public QObject
{
    Q_OBJECT

private slots:
    void statistics_data();
    void statistics();
    void studentT_data();
    void studentT();
    void checks_data();
    void checks();
    void csv_data();
    void csv();
};

void TestGtSeries::statistics_data()
{
    QTest::addColumn<QStringList>("suns"); // against a cold sky of 1.0 V; "-" marks a reading switched off
    QTest::addColumn<int>("n");
    QTest::newRow("one reading") << QStringList{"1.61"} << 1;
    QTest::newRow("two readings") << QStringList{"1.61", "1.59"} << 2;
    QTest::newRow("eight readings")
        << QStringList{"1.61", "1.59", "1.63", "1.60", "1.62", "1.58", "1.61", "1.64"} << 8;
    QTest::newRow("one switched off") << QStringList{"1.61", "-1.70", "1.59"} << 2;
    QTest::newRow("one below the cold sky") << QStringList{"1.61", "0.95", "1.59"} << 2;
}

void TestGtSeries::statistics()
{
    QFETCH(QStringList, suns);
    QFETCH(int, n);
    std::vector<SeriesReading> readings;
    std::vector<double> ys;
    for (const QString &sun : suns) {
        const bool off = sun.startsWith('-');
        readings.push_back(volts(qPrintable(off ? sun.mid(1) : sun), "1.0", !off));
        const double y = std::pow(sun.mid(off).toDouble(), 2);
        if (!off && y > 1)
            ys.push_back(y);
    }
    const Outcome<SeriesResult> outcome = measure(readings);
    QVERIFY(std::holds_alternative<SeriesResult>(outcome));
    const SeriesResult &series = std::get<SeriesResult>(outcome);
    QCOMPARE(series.n, n);
    QCOMPARE(int(ys.size()), n);

    double meanY = 0;
    for (const double y : ys)
        meanY += y / n;
    QVERIFY(std::abs(series.meanY - meanY) < 1e-12);
    QVERIFY(std::abs(series.gtDb - gtOf(meanY)) < 1e-9);
    double meanDb = 0;
    double meanGt = 0;
    for (const double y : ys) {
        meanDb += 10 * std::log10(y) / n;
        meanGt += gtOf(y) / n;
    }
    double dbSquares = 0;
    double gtSquares = 0;
    for (const double y : ys) {
        dbSquares += std::pow(10 * std::log10(y) - meanDb, 2);
        gtSquares += std::pow(gtOf(y) - meanGt, 2);
    }
    QVERIFY(std::abs(series.sunNoiseSd - (n > 1 ? std::sqrt(dbSquares / (n - 1)) : 0)) < 1e-9);
    QCOMPARE(series.gtHalfWidth.has_value(), n > 1);
    if (n > 1)
        QVERIFY(std::abs(*series.gtHalfWidth - studentT95(n - 1) * std::sqrt(gtSquares / (n - 1)) / std::sqrt(n))
                < 1e-9);
    if (n == 2 && suns.size() == 2) {
        // By hand: Y = 2.5921 and 2.5281, G/T -1.0109 and -1.1892 dB/K.
        QVERIFY(std::abs(series.gtDb - -1.0992) < 1e-3);
        QVERIFY(std::abs(*series.gtHalfWidth - 1.1322) < 1e-3);
        QVERIFY(std::abs(series.sunNoiseSd - 0.0768) < 1e-3);
    }
    // The report: the mean's lines, the spread, and every reading.
    const std::string spread = "G/T = " + twoDecimals(series.gtDb)
                               + (n > 1 ? " ± " + twoDecimals(*series.gtHalfWidth) : std::string()) + "  db/k (95 %, n = "
                               + std::to_string(n) + ")";
    QVERIFY(std::find(series.report.begin(), series.report.end(), spread) != series.report.end());
    QCOMPARE(int(series.readings.size()), int(suns.size()));
    QCOMPARE(series.report.back().rfind(std::to_string(suns.size()) + "  ", 0), std::size_t(0));
    for (std::size_t i = 0; i < readings.size(); ++i) {
        if (suns[int(i)] == "0.95")
            QCOMPARE(series.readings[i].reason, std::string("G/T の比が 0 以下です（Y ≤ 1）"));
    }
}

void TestGtSeries::studentT_data()
{
    QTest::addColumn<int>("df");
    QTest::addColumn<double>("t");
    QTest::newRow("1") << 1 << 12.706;
    QTest::newRow("7") << 7 << 2.365;
    QTest::newRow("30") << 30 << 2.042;
    QTest::newRow("40") << 40 << 2.021;
    QTest::newRow("120") << 120 << 1.980;
}

void TestGtSeries::studentT()
{
    QFETCH(int, df);
    QFETCH(double, t);
    QVERIFY2(std::abs(studentT95(df) - t) < 1.5e-3, qPrintable(QString::number(studentT95(df))));
}

void TestGtSeries::checks_data()
{
    QTest::addColumn<QStringList>("suns");
    QTest::addColumn<QString>("message");
    QTest::newRow("an empty reading") << QStringList{"1.61", ""} << "読み取り 2: サンのAF電圧を入れてください";
    QTest::newRow("not a number") << QStringList{"1,61"} << "読み取り 1: サンAF電圧にエラーがあります";
    QTest::newRow("nothing to average") << QStringList{"0.9", "-1.61"} << "平均できる読み取りがありません";
}

void TestGtSeries::checks()
{
    QFETCH(QStringList, suns);
    QFETCH(QString, message);
    std::vector<SeriesReading> readings;
    for (const QString &sun : suns)
        readings.push_back(volts(qPrintable(sun.startsWith('-') ? sun.mid(1) : sun), "1.0", !sun.startsWith('-')));
    const Outcome<SeriesResult> outcome = measure(readings);
    QVERIFY(std::holds_alternative<CheckMessage>(outcome));
    QCOMPARE(QString::fromStdString(std::get<CheckMessage>(outcome).text), message);
}

void TestGtSeries::csv_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("readings");
    QTest::addColumn<QString>("message");
    QTest::newRow("volts with times") << QByteArray("time_utc,sun_v,cold_v\r\n10:00,1.61,1.0\r\n10:02,1.59,1.0\r\n") << 2
                                      << "";
    QTest::newRow("decibels, blank lines") << QByteArray("sun_db\n4.14\n\n4.10\n") << 2 << "";
    QTest::newRow("columns in any order") << QByteArray("cold_v, sun_v\n1.0, 1.61\n") << 1 << "";
    QTest::newRow("a short row") << QByteArray("sun_v,cold_v\n1.61,1.0\n\n1.59\n") << 0
                                 << "r.csv の 4 行目が読めません（列の数が違います）";
    QTest::newRow("no header") << QByteArray("1.61,1.0\n") << 0
                               << "r.csv の最初の行は sun_v,cold_v か sun_db の見出しにしてください";
    QTest::newRow("both ways") << QByteArray("sun_v,cold_v,sun_db\n1,1,1\n") << 0
                               << "r.csv の最初の行は sun_v,cold_v か sun_db の見出しにしてください";
    QTest::newRow("a header only") << QByteArray("sun_db\n") << 0 << "r.csv に読み取りがありません";
}

void TestGtSeries::csv()
{
    QFETCH(QByteArray, text);
    QFETCH(int, readings);
    QFETCH(QString, message);
    const Outcome<std::vector<SeriesReading>> read = readSeriesCsv(text.toStdString(), "r.csv");
    if (!message.isEmpty()) {
        QVERIFY(std::holds_alternative<CheckMessage>(read));
        QCOMPARE(QString::fromStdString(std::get<CheckMessage>(read).text), message);
        return;
    }
    const std::vector<SeriesReading> &found = std::get<std::vector<SeriesReading>>(read);
    QCOMPARE(int(found.size()), readings);
    if (found.front().volts) {
        QCOMPARE(found.front().sun, std::string("1.61"));
        QCOMPARE(found.front().cold, std::string("1.0"));
    } else {
        QCOMPARE(found.back().sunDb, std::string("4.10"));
    }
}

QTEST_APPLESS_MAIN(TestGtSeries)
#include "tst_gtseries.moc"
