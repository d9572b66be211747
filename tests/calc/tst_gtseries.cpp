// A series of sun-noise readings: the statistics against hand-computed values, the readings
// left out, the checks, and the CSV they come from.
#include "calc/gtseries.h"
#include "calc/seriescsv.h"
#include "physics/statistics.h"
#include "physics/sunposition.h"
#include "runtime/formatting.h"
#include "recordingsink.h"
#include "testsupport.h"

#include <cmath>
#include <limits>

namespace {

// Without a time of its own, a reading built here leaves the series dated by the record that is
// passed in. The second braced value, the volts flag, makes the Y factor come from the two
// voltages; the empty fourth value is the decibel text that the other kind of reading uses
// instead.
SeriesReading volts(const char *sun, const char *cold, bool included = true)
{
    return {true, sun, cold, {}, {}, included, {}};
}

// G/T in dB/K of a Y factor at 130 sfu and 1296 MHz, as the page's formula gives it; none
// (-inf) at or below the cold sky.
double gtOf(double y)
{
    // Wavelength in metres from MHz: 300 / 1296 = 0.2315.
    const double lambda = 300 / 1296.0;
    // The logarithm has no finite value here. Returning -inf lets a lower interval end that falls
    // to the cold sky come out as an infinite distance when it is subtracted from the G/T, which
    // statistics() checks for.
    if (y <= 1)
        return -std::numeric_limits<double>::infinity();
    // With these constants the formula is 10·log10((y − 1) · 0.49765), so Y = 2.5601 gives
    // 10·log10(0.7764) = -1.0992 dB/K. Keep 3.14 as it is: a full-precision pi would move the
    // result by about 0.002 dB, far beyond the 1e-9 the tests allow.
    return 10 * std::log10((y - 1) * 8 * 3.14 * 1.38 / (130 * lambda * lambda * 10));
}

// Runs a series with the default flux and frequency fields. Comparing its results with gtOf()
// works only while those defaults stay at 130 sfu and 1296 MHz.
Outcome<SeriesResult> measure(const std::vector<SeriesReading> &readings)
{
    RecordingSink sink;
    GtRecord record;
    record.time = *readUtcTime("2025-02-16T10:00Z");
    return measureSeries(SunNoiseFields(), readings, record, MathLibrary(sink));
}

} // namespace

// Qt Test runs each private slot as a test, and a slot with a matching _data slot once for every
// row of it. Results come back as an Outcome, holding either a SeriesResult or the CheckMessage
// that refused the input, so the tests check which one they have or let std::get throw. Messages
// and report lines are compared as exact text, so a change of wording in the calculation has to be
// made here too.
class TestGtSeries : public QObject
{
    Q_OBJECT

private slots:
    void statistics_data();
    void statistics();
    void meanWithADish();
    void intervals_data();
    void intervals();
    void times_data();
    void times();
    void sunAtTheReadingsTimes();
    void faultyReadings_data();
    void faultyReadings();
    void checks_data();
    void checks();
    void csv_data();
    void csv();
    void measuredReadings_data();
    void measuredReadings();
    void measuredReadingsComeBackFromTheirFile();
};

void TestGtSeries::statistics_data()
{
    QTest::addColumn<QStringList>("suns"); // against a cold sky of 1.0 V; "-" marks a reading switched off
    QTest::addColumn<int>("n");
    // A single reading has no spread, so this row covers the case with no interval and a deviation
    // of 0.
    QTest::newRow("one reading") << QStringList{"1.61"} << 1;
    QTest::newRow("two readings") << QStringList{"1.61", "1.59"} << 2;
    QTest::newRow("eight readings") << QStringList{"1.61", "1.59", "1.63", "1.60", "1.62", "1.58", "1.61", "1.64"} << 8;
    // The minus sign is only a mark and is stripped before the reading is built; the voltage stays
    // in the series as 1.70 but must not reach the mean.
    QTest::newRow("one switched off") << QStringList{"1.61", "-1.70", "1.59"} << 2;
    // 0.95 V gives Y = 0.9025, which still enters the mean of 2.0076. The spread is then so wide
    // that the lower end of Y falls to about -0.37, so this row also covers the infinite minus
    // side.
    QTest::newRow("one below the cold sky counts") << QStringList{"1.61", "0.95", "1.59"} << 3;
}

// Recomputes each statistic from the voltages and compares it with the series, then checks how the
// report shows it.
void TestGtSeries::statistics()
{
    QFETCH(QStringList, suns);
    QFETCH(int, n);
    std::vector<SeriesReading> readings;
    std::vector<double> ys;
    for (const QString &sun : suns) {
        const bool off = sun.startsWith('-');
        readings.push_back(volts(qPrintable(off ? sun.mid(1) : sun), "1.0", !off));
        // Y is the square of the voltage ratio, and the cold sky is 1.0 V, so the square of the
        // sun voltage is enough: 1.61 V gives 2.5921.
        if (!off)
            ys.push_back(std::pow(sun.toDouble(), 2));
    }
    const Outcome<SeriesResult> outcome = measure(readings);
    QVERIFY(std::holds_alternative<SeriesResult>(outcome));
    const SeriesResult &series = std::get<SeriesResult>(outcome);
    QCOMPARE(series.n, n);
    // Guards the table itself: the row's n must agree with the readings not marked off, or the
    // expected figures below would be divided by the wrong count.
    QCOMPARE(int(ys.size()), n);

    // G/T is taken from the mean of the Y factors, not from the mean of their decibels. The two
    // differ: for 1.61 and 1.59 V the mean Y is 4.0826 dB, the mean of the decibels 4.0822.
    double meanY = 0;
    for (const double y : ys)
        meanY += y / n;
    QVERIFY(std::abs(series.meanY - meanY) < 1e-12);
    QVERIFY(std::abs(series.gtDb - gtOf(meanY)) < 1e-9);
    // The mean of the decibel values serves only as the centre of the sun-noise spread.
    double meanDb = 0;
    for (const double y : ys)
        meanDb += 10 * std::log10(y) / n;
    double dbSquares = 0;
    double ySquares = 0;
    for (const double y : ys) {
        dbSquares += std::pow(10 * std::log10(y) - meanDb, 2);
        ySquares += std::pow(y - meanY, 2);
    }
    // Sample deviation with n − 1 in the divisor: 4.1365 and 4.0279 dB give 0.1086 / √2 = 0.0768.
    // The n > 1 test keeps one reading from dividing by zero.
    QVERIFY(std::abs(series.sunNoiseSd - (n > 1 ? std::sqrt(dbSquares / (n - 1)) : 0)) < 1e-9);
    QCOMPARE(series.gtInterval.has_value(), n > 1);
    if (n > 1) {
        // The interval of the mean Y, taken to G/T at both of its ends.
        const double halfY = studentT95(n - 1) * std::sqrt(ySquares / (n - 1)) / std::sqrt(n);
        const double minus = series.gtDb - gtOf(meanY - halfY);
        // When both sides are infinite their difference is not a number and would fail any
        // tolerance, so that case is compared by isinf alone.
        QVERIFY(std::isinf(minus) ? std::isinf(series.gtInterval->minus)
                                  : std::abs(series.gtInterval->minus - minus) < 1e-9);
        QVERIFY(std::abs(series.gtInterval->plus - (gtOf(meanY + halfY) - series.gtDb)) < 1e-9);
    }
    // The spread only where there is one.
    const bool spreadShown = std::any_of(series.report.begin(), series.report.end(), [](const std::string &line) {
        // rfind with position 0 tests only the start of the line, so this means "begins with".
        return line.rfind("Шум Солнца = ", 0) == 0 && line.find(" ± ") != std::string::npos;
    });
    QCOMPARE(spreadShown, n > 1);
    // Limited to the row of two plain readings; the row with one switched off also has n = 2 but
    // lists three suns.
    if (n == 2 && suns.size() == 2) {
        // By hand: Y = 2.5921 and 2.5281, mean 2.5601 ± 12.7062 · 0.045255 / √2.
        QVERIFY(std::abs(series.gtDb - -1.0992) < 1e-4);
        QVERIFY(std::abs(series.gtInterval->minus - 1.3113) < 1e-4);
        QVERIFY(std::abs(series.gtInterval->plus - 1.0059) < 1e-4);
        QVERIFY(std::abs(series.sunNoiseSd - 0.0768) < 1e-3);
        QVERIFY(std::find(series.report.begin(), series.report.end(), "G/T = -1.10 (−1.31/+1.01) db/k (95 %, n = 2)")
                != series.report.end());
    }
    // Readings switched off are kept in the result and still get a numbered line, so both counts
    // follow the input and not n.
    QCOMPARE(int(series.readings.size()), int(suns.size()));
    QCOMPARE(series.report.back().rfind(std::to_string(suns.size()) + "  ", 0), std::size_t(0));
    // Each figure once: one line of G/T with its interval, one of the sun noise with its spread.
    for (const char *figure : {"G/T = ", "Шум Солнца = "})
        QCOMPARE(std::count_if(series.report.begin(), series.report.end(),
                               [figure](const std::string &line) { return line.rfind(figure, 0) == 0; }),
                 1L);
}

void TestGtSeries::meanWithADish()
{
    // Worked by hand: Y 2.5921 and 2.5281 at 10368 MHz and 130 sfu, a 3 m dish: the mean's sun
    // noise 10·log10(2.5601) = 4.0826 dB; G/T 16.9626 dB/K; HPBW 0.6752°, K 1.2021 (+0.7994 dB).
    RecordingSink sink;
    GtRecord record;
    record.time = *readUtcTime("2025-02-16T10:00Z");
    // The field is in millimetres: 3000 is the 3 m dish. Setting it brings in the beamwidth, K and
    // corrected G/T lines.
    record.dishMm = 3000;
    const SeriesResult series = std::get<SeriesResult>(
        measureSeries({"130", "10368"}, {volts("1.61", "1.0"), volts("1.59", "1.0")}, record, MathLibrary(sink)));
    QVERIFY(std::abs(series.sunNoiseDb - 4.0826) < 1e-4);
    // The frequency is 8 times 1296 MHz, so the same two readings give 20·log10(8) = 18.0618 dB
    // more than -1.0992. The shift is equal at both ends, so the interval keeps its −1.31/+1.01.
    QVERIFY(std::abs(series.gtDb - 16.9626) < 1e-4);
    QVERIFY(std::abs(*series.k - 1.2021) < 1e-4);
    QVERIFY(std::abs(*series.gtCorrected - 17.7619) < 1e-4);
    const std::vector<std::string> expected{
        "Измерение: дата и время 2025-02-16 @ 10:00 UTC",
        "EL=      AZ=    ",
        "Частота= 10368 MHz",
        "Solar FLUX = 130",
        "Шум Солнца = 4.08 ± 0.08 db (СКО), Y = 2.5601",
        " ",
        "G/T = 16.96 (−1.31/+1.01) db/k (95 %, n = 2)",
        "ШДН 0.68 гр, K = 1.202",
        "G/T с поправкой = 17.76 (−1.31/+1.01) db/k",
        "Измерения:",
    };
    // Only the ten lines up to the heading of the readings are compared; the lines of the single
    // readings follow them.
    QCOMPARE(std::vector<std::string>(series.report.begin(), series.report.begin() + 10), expected);
    // No receiver is set yet, so there must be no prediction; index 9 above is therefore the
    // heading, which moves to index 10 once the prediction line is inserted.
    QVERIFY(!series.predictedSunDb);

    // With the station's receiver, what it should have read, before the readings.
    record.receiver = StationReceiver{1.0, 0, 0.55};
    const SeriesResult predicted = std::get<SeriesResult>(
        measureSeries({"130", "10368"}, {volts("1.61", "1.0"), volts("1.59", "1.0")}, record, MathLibrary(sink)));
    QVERIFY(std::abs(*predicted.predictedSunDb - 12.41) < 0.005);
    // The difference is taken before rounding, which is why it reads -8.32 although the printed
    // 4.08 and 12.41 would give -8.33.
    QCOMPARE(predicted.report.at(9), "Прогноз шума Солнца 12.41 db, разница -8.32 db");
    QCOMPARE(predicted.report.at(10), "Измерения:");
}

void TestGtSeries::intervals_data()
{
    QTest::addColumn<QStringList>("sunDb");
    QTest::addColumn<QString>("line");
    // A weak sun: half the readings at or below the cold sky, all in the mean (Y 1.0124).
    QTest::newRow("a weak sun") << QStringList{"0.3", "-0.1", "0.2", "-0.2", "0.1", "0"}
                                << "G/T = -22.11 (−INF/+6.72) db/k (95 %, n = 6)";
    // 1 and 10 dB: the lower end of Y falls below 1, the upper reaches 61.2.
    QTest::newRow("a wide pair") << QStringList{"1", "10"} << "G/T = 3.62 (−INF/+11.14) db/k (95 %, n = 2)";
    // Both sides round to 0.02 here, so the report writes a single ± in place of a minus/plus
    // pair. The two spaces before the unit are part of the expected text.
    QTest::newRow("close readings") << QStringList{"4.14", "4.14", "4.15", "4.13"}
                                    << "G/T = -1.01 ± 0.02  db/k (95 %, n = 4)";
}

// Feeds decibel readings, with the volts flag false and the voltages empty, and looks for the
// complete G/T line, so the rounding and the choice between ± and −/+ are both checked.
void TestGtSeries::intervals()
{
    QFETCH(QStringList, sunDb);
    QFETCH(QString, line);
    std::vector<SeriesReading> readings;
    for (const QString &db : sunDb)
        readings.push_back({false, {}, {}, str(db), {}, true, {}});
    const Outcome<SeriesResult> outcome = measure(readings);
    QVERIFY(std::holds_alternative<SeriesResult>(outcome));
    const ReportLines &report = std::get<SeriesResult>(outcome).report;
    QVERIFY2(std::find(report.begin(), report.end(), str(line)) != report.end(),
             qPrintable(QString::fromStdString(report[report.size() - sunDb.size() - 3])));
}

void TestGtSeries::times_data()
{
    QTest::addColumn<QStringList>("times");
    QTest::addColumn<QString>("message"); // or the record's time
    // The three times average to 10:05, which is what the record must carry instead of the 12:00
    // it was given.
    QTest::newRow("dated by their mean") << QStringList{"2025-02-16T10:00Z", "2025-02-16T10:05Z", "2025-02-16T10:10Z"}
                                         << "2025-02-16T10:05Z";
    // The mean of 10:00:10 and 10:01:00 is 10:00:35, which rounds up to 10:01.
    QTest::newRow("with seconds, rounded to the minute")
        << QStringList{"2025-02-16T10:00:10Z", "2025-02-16T10:01:00Z"} << "2025-02-16T10:01Z";
    // The average has to be made on full dates: half an hour from 23:50 to 00:20 centres on 00:05
    // of the next day, where times of day alone would land near noon.
    QTest::newRow("over midnight") << QStringList{"2025-02-16T23:50Z", "2025-02-17T00:20Z"} << "2025-02-17T00:05Z";
    // With every time blank the record keeps the 12:00 that times() gives it.
    QTest::newRow("no times: the page's") << QStringList{"", ""} << "2025-02-16T12:00Z";
    QTest::newRow("a word")
        << QStringList{"2025-02-16T10:00Z", "banana"}
        << "読み取り 2: 時刻 'banana' が読めません（2025-02-16T10:00Z か 2025-02-16T10:00:30Z のように UTC で、1900 年から 2199 年まで）";
    QTest::newRow("a time of day alone")
        << QStringList{"10:05"}
        << "読み取り 1: 時刻 '10:05' が読めません（2025-02-16T10:00Z か 2025-02-16T10:00:30Z のように UTC で、1900 年から 2199 年まで）";
    QTest::newRow("no such date")
        << QStringList{"2024-13-45T99:99Z"}
        << "読み取り 1: 時刻 '2024-13-45T99:99Z' が読めません（2025-02-16T10:00Z か 2025-02-16T10:00:30Z のように UTC で、1900 年から 2199 年まで）";
    QTest::newRow("minute 60")
        << QStringList{"2025-02-16T10:60Z"}
        << "読み取り 1: 時刻 '2025-02-16T10:60Z' が読めません（2025-02-16T10:00Z か 2025-02-16T10:00:30Z のように UTC で、1900 年から 2199 年まで）";
    // A mean over only some of the readings would misdate the rest, so times are accepted for all
    // readings or for none.
    QTest::newRow("some blank") << QStringList{
        "2025-02-16T10:00Z",
        ""} << "読み取り 2 に時刻がありません: 時刻はどの読み取りにも入れるか、どれにも入れないでください";
    QTest::newRow("two days")
        << QStringList{"2025-02-16T10:00Z", "2025-02-17T10:00Z"}
        << "読み取りの時刻が 12 時間より離れています（2025-02-16T10:00Z から 2025-02-17T10:00Z）: "
           "一つの測定の読み取りだけをまとめてください";
}

void TestGtSeries::times()
{
    QFETCH(QStringList, times);
    QFETCH(QString, message);
    std::vector<SeriesReading> readings;
    for (const QString &time : times)
        readings.push_back({true, "1.61", "1.0", {}, str(time), true, {}});
    RecordingSink sink;
    GtRecord record;
    record.time = *readUtcTime("2025-02-16T12:00Z");
    const Outcome<SeriesResult> outcome = measureSeries(SunNoiseFields(), readings, record, MathLibrary(sink));
    // One column serves both outcomes: a value that starts with the year is the expected record
    // time, while the refusals start with Japanese text. A row dated in another year would need
    // this test changed.
    if (message.startsWith("2025")) {
        QVERIFY(std::holds_alternative<SeriesResult>(outcome));
        const SeriesResult &series = std::get<SeriesResult>(outcome);
        QCOMPARE(QString::fromStdString(isoTime(series.record.time)), message);
        // The first time decides for the whole row, since a mix of blank and filled times is
        // refused before this point.
        QCOMPARE(series.timedByReadings, !times.first().isEmpty());
        QCOMPARE(QString::fromStdString(series.report[0]),
                 "Измерение: дата и время " + QString::fromStdString(reportTime(series.record.time)) + " UTC");
    } else {
        QVERIFY(std::holds_alternative<CheckMessage>(outcome));
        QCOMPARE(QString::fromStdString(std::get<CheckMessage>(outcome).text), message);
    }
}

void TestGtSeries::sunAtTheReadingsTimes()
{
    // Readings on a winter morning at JO65: the record at their mean time, each line with the
    // sun's elevation at its own.
    std::vector<SeriesReading> readings;
    for (const char *time : {"2025-02-16T10:00Z", "2025-02-16T10:05Z", "2025-02-16T10:10Z"})
        readings.push_back({true, "1.61", "1.0", {}, time, true, {}});
    RecordingSink sink;
    GtRecord record;
    // Deliberately a different date from the readings, so a sun position worked out from the
    // record's own time would show up in the checks below.
    record.time = *readUtcTime("2026-12-22T11:23Z");
    record.locator = "JO65";
    const SeriesResult series
        = std::get<SeriesResult>(measureSeries(SunNoiseFields(), readings, record, MathLibrary(sink)));
    const GeoPosition where = *locatorCentre("JO65");
    // The mean of the three readings, which the head of the report uses for both elevation and
    // azimuth.
    const SkyPosition sun = sunPosition(where, *readUtcTime("2025-02-16T10:05Z"));
    QCOMPARE(series.report[0], std::string("Измерение: дата и время 2025-02-16 @ 10:05 UTC"));
    QCOMPARE(series.report[1], "EL= " + fixedDecimals(sun.elevation, 1) + "  AZ= " + fixedDecimals(sun.azimuth, 1));
    QVERIFY(sun.elevation > 15); // not the evening's low sun of the day the series was typed in
    // The sun stands above 15° at these times, so no line may mention 10°.
    for (const std::string &line : series.report)
        QVERIFY2(line.find("10°") == std::string::npos, line.c_str());
    const SkyPosition first = sunPosition(where, *readUtcTime("2025-02-16T10:00Z"));
    // Each reading has one line at the end of the report, so with three of them size() − 3 is the
    // first. It must show the elevation at 10:00, not the one at the mean time.
    QCOMPARE(series.report[series.report.size() - 3].rfind(
                 "1  2025-02-16T10:00Z  EL " + fixedDecimals(first.elevation, 1) + "  ", 0),
             std::size_t(0));
}

void TestGtSeries::checks_data()
{
    QTest::addColumn<QStringList>("suns");
    QTest::addColumn<QString>("message");
    QTest::newRow("an empty reading") << QStringList{"1.61", ""} << "読み取り 2: サンのAF電圧を入れてください";
    // A decimal comma is refused, not read as 1 or as 161.
    QTest::newRow("not a number") << QStringList{"1,61"} << "読み取り 1: サンAF電圧にエラーがあります";
    // The only reading is switched off, which leaves an empty mean and so a refusal instead of a
    // division by zero.
    QTest::newRow("nothing to average") << QStringList{"-1.61"} << "平均できる読み取りがありません";
    // Y is 0.81 and 1.1025, mean 0.95625. One reading above the cold sky does not help: the mean
    // decides, just as a single low reading is accepted when the mean stays above 1.
    QTest::newRow("a mean at the cold sky")
        << QStringList{"0.9", "1.05"}
        << "G/T の比が 0 以下です（平均の Y = 0.9563）: この読み取りからは G/T が求められません";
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

// These texts are valid numbers whose Y cannot be computed. Unlike the unreadable texts in
// checks_data(), they cost only their own reading and not the whole series.
void TestGtSeries::faultyReadings_data()
{
    QTest::addColumn<QString>("sun");
    QTest::addColumn<QString>("cold");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a cold sky of 0") << "1.6"
                                     << "0"
                                     << "コールドスカイの電圧が 0 で Y が決まりません";
    QTest::newRow("both 0") << "0"
                            << "0"
                            << "コールドスカイの電圧が 0 で Y が決まりません";
    // The voltage ratio would be 1e600, beyond the roughly 1.8e308 that a double can hold.
    QTest::newRow("past the number range") << "1e300"
                                           << "1e-300"
                                           << "数の範囲を超えて計算できません（浮動小数点数のｵｰﾊﾞｰﾌﾛｰ）";
}

void TestGtSeries::faultyReadings()
{
    // One reading that cannot be computed is left out, named and with its reason; the others
    // keep their mean.
    QFETCH(QString, sun);
    QFETCH(QString, cold);
    QFETCH(QString, reason);
    // The faulty reading sits in the middle, so the test also shows that it keeps its number 2
    // while the mean covers the two around it.
    const Outcome<SeriesResult> outcome
        = measure({volts("1.61", "1.0"), volts(qPrintable(sun), qPrintable(cold)), volts("1.59", "1.0")});
    QVERIFY(std::holds_alternative<SeriesResult>(outcome));
    const SeriesResult &series = std::get<SeriesResult>(outcome);
    QCOMPARE(series.n, 2);
    QCOMPARE(QString::fromStdString(series.readings[1].reason), reason);
    // Second from the end of three reading lines. It quotes the voltages as they were typed,
    // followed by the same reason the result holds.
    QCOMPARE(QString::fromStdString(series.report[series.report.size() - 2]),
             "2  -  Солн " + sun + " В, Хол " + cold + " В  не учтено: " + reason);
}

void TestGtSeries::csv_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("readings");
    // An empty message means the text must be read; for the refused rows the readings column is
    // not looked at.
    QTest::addColumn<QString>("message");
    QTest::newRow("volts with times") << QByteArray(
        "time_utc,sun_v,cold_v\r\n2025-02-16T10:00Z,1.61,1.0\r\n2025-02-16T10:02:30Z,1.59,1.0\r\n")
                                      << 2 << "";
    QTest::newRow("a time column left blank") << QByteArray("sun_db,time_utc\n4.14,\n4.10,\n") << 2 << "";
    QTest::newRow("a time that is none")
        << QByteArray("sun_db,time_utc\n4.14,2025-02-16T10:00Z\n\n4.10,10:02\n") << 0
        << "r.csv の 4 行目、2 列目（time_utc）の時刻 '10:02' が読めません（2025-02-16T10:00Z か "
           "2025-02-16T10:00:30Z のように UTC で、1900 年から 2199 年まで）";
    QTest::newRow("some times blank")
        << QByteArray("sun_db,time_utc\n4.14,2025-02-16T10:00Z\n4.10,\n") << 0
        << "r.csv の 3 行目に時刻がありません: time_utc はどの行にも入れるか、どの行にも入れないでください";
    QTest::newRow("decibels, blank lines") << QByteArray("sun_db\n4.14\n\n4.10\n") << 2 << "";
    QTest::newRow("columns in any order") << QByteArray("cold_v, sun_v\n1.0, 1.61\n") << 1 << "";
    QTest::newRow("a short row") << QByteArray("sun_v,cold_v\n1.61,1.0\n\n1.59\n") << 0
                                 << "r.csv の 4 行目が読めません（列の数が違います）";
    QTest::newRow("no header") << QByteArray("1.61,1.0\n") << 0
                               << "r.csv の最初の行は sun_v,cold_v か sun_db の見出しにしてください";
    QTest::newRow("both ways") << QByteArray("sun_v,cold_v,sun_db\n1,1,1\n") << 0
                               << "r.csv の最初の行は sun_v,cold_v か sun_db の見出しにしてください";
    QTest::newRow("a header only") << QByteArray("sun_db\n") << 0 << "r.csv に読み取りがありません";
    // Covers a UTF-8 byte order mark before the first heading, semicolons as separators, one
    // inside quotes that must not split the cell, and a column the reader does not know, which is
    // ignored.
    QTest::newRow("a spreadsheet's mark, semicolons, quotes")
        << QByteArray("\xEF\xBB\xBF\"sun_v\";cold_v;note\n1.61;1.0;\"first; windy\"\n") << 1 << "";
    QTest::newRow("no column it knows") << QByteArray("sun,cold\n1.61,1.0\n") << 0
                                        << "r.csv の最初の行は sun_v,cold_v か sun_db の見出しにしてください";
    QTest::newRow("a column twice")
        << QByteArray("sun_v,cold_v,sun_v\n1.61,1.0,1.7\n") << 0
        << "r.csv の 1 行目の見出しに sun_v が二つあります: どちらの列を読むか決められません";
    QTest::newRow("a measured figure that is no number")
        << QByteArray("sun_db,sun_db_measured\n4.10,4.1x\n") << 0
        << "r.csv の 2 行目、2 列目（sun_db_measured）の '4.1x' は数ではありません";
    QTest::newRow("a reading that is no number") << QByteArray("sun_db\n4.10\n4.1 dB\n") << 0
                                                 << "r.csv の 3 行目、1 列目（sun_db）の '4.1 dB' は数ではありません";
    // A cell of megabytes is quoted in a line, its escape sequences shown, not sent.
    QTest::newRow("a huge cell with escapes")
        << "sun_db\n\x1b[2J" + QByteArray(3000000, 'x') + "\n"
        << 0 << "r.csv の 2 行目、1 列目（sun_db）の '^[[2J" + QString(36, 'x') + "…' は数ではありません";
    // Exactly at the limit, which is still accepted. The expected count is written out, so
    // changing kMaxSeriesReadings makes this row fail until it and the message in the next one are
    // updated.
    QTest::newRow("the most readings") << "sun_db\n" + QByteArray("4.10\n").repeated(int(kMaxSeriesReadings)) << 100000
                                       << "";
    QTest::newRow("one reading too many") << "sun_db\n" + QByteArray("4.10\n").repeated(int(kMaxSeriesReadings) + 1)
                                          << 0 << "r.csv の読み取りは 100001 個です: 一つの系列は 100000 個までです";
}

// Passes each text to the reader under the name r.csv, which the expected messages quote.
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
    // Accepted rows must keep to a pattern: those in volts start with 1.61 and 1.0, those in
    // decibels end with 4.10. Both are compared as text, so the trailing zeros must survive.
    if (found.front().volts) {
        QCOMPARE(found.front().sun, std::string("1.61"));
        QCOMPARE(found.front().cold, std::string("1.0"));
    } else {
        QCOMPARE(found.back().sunDb, std::string("4.10"));
    }
}

void TestGtSeries::measuredReadings_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<double>("measured");
    QTest::addColumn<double>("computedWith");
    QTest::addColumn<QString>("message");
    // Shown with two decimals as 6.91, which differs from it by about 0.0023 dB; that is enough to
    // tell which of the two was used.
    const double figure = 6.907671978796676;
    QTest::newRow("the number, not its text") << "6.91" << figure << figure << "";
    QTest::newRow("typed over") << "6.95" << figure << 6.95 << "";
    // 6.908 is also a rounding of the figure, but not the two-decimal text that stands for it, so
    // it counts as typed.
    QTest::newRow("typed over with more decimals") << "6.908" << figure << 6.908 << "";
    // Its text refused as a typed one would be, not taken as a figure of no Y.
    QTest::newRow("no finite figure") << "-INF" << -std::numeric_limits<double>::infinity() << 0.0
                                      << "読み取り 1: サンノイズにエラーがあります";
}

void TestGtSeries::measuredReadings()
{
    QFETCH(QString, shown);
    QFETCH(double, measured);
    QFETCH(double, computedWith);
    QFETCH(QString, message);
    // The reading carries both the full figure and its text. Overwriting the text next imitates an
    // edit in the table: the figure is used only while the text is still its own.
    SeriesReading reading = measuredSunNoise(measured, readReadingTime("2025-02-16T10:00Z"));
    reading.sunDb = shown.toStdString();
    const Outcome<SeriesResult> outcome = measure({reading});
    if (!message.isEmpty()) {
        QVERIFY(std::holds_alternative<CheckMessage>(outcome));
        QCOMPARE(QString::fromStdString(std::get<CheckMessage>(outcome).text), message);
        return;
    }
    const SeriesResult &series = std::get<SeriesResult>(outcome);
    const double y = std::pow(10.0, computedWith / 10);
    // A relative tolerance. Computing with 6.91 instead of the full figure would change Y by about
    // 5 parts in 10,000, so the two cannot be confused.
    QVERIFY2(std::abs(series.meanY / y - 1) < 1e-12, qPrintable(QString::number(series.meanY, 'g', 17)));
    // The reading's line shows the text, as a typed one's.
    QVERIFY(QString::fromStdString(series.report.back()).contains("Шум " + shown + " db"));
}

void TestGtSeries::measuredReadingsComeBackFromTheirFile()
{
    // A typed reading among measured ones, with no full figure. Its "7.00" and the ":00" seconds
    // must come back as written, because the readings are compared whole.
    SeriesReading typed{false, {}, {}, "7.00", "2025-02-16T10:04:00Z", true, {}};
    // The sum 0.1 + 0.2 is not the double nearest to 0.3, so it returns equal only if the file
    // holds enough digits, up to 17, to restore it exactly.
    const std::vector<SeriesReading> readings{measuredSunNoise(6.907671978796676, readReadingTime("2025-02-16T10:00Z")),
                                              measuredSunNoise(0.1 + 0.2, readReadingTime("2025-02-16T10:02:30Z")),
                                              typed};
    std::string text;
    for (const std::string &line : sunNoiseCsvLines(readings))
        text += line + "\r\n";
    // The line ends are CRLF, so the text up to the first carriage return is the heading line.
    QCOMPARE(text.substr(0, text.find('\r')), std::string("sun_db,time_utc,sun_db_measured"));
    const Outcome<std::vector<SeriesReading>> read = readSeriesCsv(text, "r.csv");
    QVERIFY(std::holds_alternative<std::vector<SeriesReading>>(read));
    // Exact equality, with no tolerance: writing and reading back must lose nothing of the
    // readings.
    QVERIFY(std::get<std::vector<SeriesReading>>(read) == readings);
    // A figure edited by hand in the file is read as typed.
    text.replace(text.find("6.91,"), 4, "6.95");
    const std::vector<SeriesReading> edited = std::get<std::vector<SeriesReading>>(readSeriesCsv(text, "r.csv"));
    QCOMPARE(edited[0].sunDb, std::string("6.95"));
    // The edited text no longer matches the full figure still standing in the third column, so
    // that figure must be dropped, or the edit would have no effect on the result.
    QVERIFY(!measuredSunDb(edited[0]));
    // The neighbouring row was not edited and keeps its full figure.
    QCOMPARE(measuredSunDb(edited[1]), std::optional(0.1 + 0.2));
}

// Creates no application object, as nothing here needs an event loop. The moc file included after
// it is required because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_APPLESS_MAIN(TestGtSeries)
#include "tst_gtseries.moc"
