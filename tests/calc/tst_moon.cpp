// The moon's report: its lines, the moon below the horizon, the echo and the moon noise with
// a dish, and the checks.
#include "calc/moon.h"
#include "calc/utctime.h"
#include "physics/eme.h"
#include "physics/radio.h"
#include "testsupport.h"

#include <cmath>

namespace {

// Stands in for the clock: each calculateMoon call here gets it as the present. A time in the
// fields wins over it, as the seconds in belowTheHorizon() show.
const UtcTime kNow = *readUtcTime("2025-01-12T20:00Z");

// A 3 m dish with a receiver but no frequency, so the moon's own frequency reaches the budget.
// checks() takes single fields out of it to provoke a refusal.
BudgetFields dish()
{
    BudgetFields station;
    station.diameterMm = "3000";
    station.noiseFigureDb = "0.5";
    return station;
}

QStringList qlines(const ReportLines &lines)
{
    QStringList list;
    for (const std::string &line : lines)
        list << QString::fromStdString(line);
    return list;
}

} // namespace

// Qt Test runs the private slots in the order declared. A slot ending in _data is not a test: it
// fills the rows for the slot of the same name, which then runs once per row.
class TestMoon : public QObject
{
    Q_OBJECT

private slots:
    void report();
    void belowTheHorizon();
    void theChartsHours();
    void withADishAndAPower();
    void checks_data();
    void checks();
};

// With only a locator the report has five lines. They are compared as a whole list, so an added,
// lost or moved line fails as well as a changed digit.
void TestMoon::report()
{
    MoonFields fields;
    fields.locator = "JO65";
    const Outcome<MoonResult> outcome = calculateMoon(fields, kNow);
    // QVERIFY leaves the function on failure, so std::get below isn't reached with a refusal,
    // where it would throw.
    QVERIFY(std::holds_alternative<MoonResult>(outcome));
    // The place of the independent ephemeris (52.499°, 123.507°, 372410 km, 0.5346°, +776.6 Hz).
    QCOMPARE(qlines(std::get<MoonResult>(outcome).lines),
             (QStringList{"Луна EL= 52.5  AZ= 123.5", "Расстояние 372405 км", "Диаметр 0.535 гр", "Потери EME 270.6 db",
                          "Доплер +781 Hz"}));
}

void TestMoon::belowTheHorizon()
{
    MoonFields fields;
    fields.locator = "KP20le";
    fields.time = "2025-01-12T10:00:30Z";
    const MoonResult moon = std::get<MoonResult>(calculateMoon(fields, kNow));
    QVERIFY(moon.place.sky.elevation < 0);
    // The five lines of the plain report plus the warning, which stands at index 1, straight after
    // the direction. Code that picks lines by index has to allow for that shift.
    QCOMPARE(int(moon.lines.size()), 6);
    QCOMPARE(moon.lines[1], "Луна под горизонтом");
    QCOMPARE(moon.time.second, 30);
}

void TestMoon::theChartsHours()
{
    // A point every quarter of an hour for a day, each the moon's place at its own time.
    MoonFields fields;
    fields.locator = "JO65";
    const MoonResult now = std::get<MoonResult>(calculateMoon(fields, kNow));
    // Both ends count: 24 h × 4 points + 1 = 97, with index 0 at the start itself.
    const std::vector<MoonHour> hours = moonHours(now);
    QCOMPARE(int(hours.size()), 97);
    QCOMPARE(hours[1].hours, 0.25);
    QCOMPARE(hours.back().hours, 24.0);
    // Index times 15 minutes after 20:00: 1 gives 20:15 and 6 gives 21:30. The elevation is worked
    // out afresh for that time, and 1e-9 leaves no room for interpolated points.
    for (const auto &[index, time] : {std::pair{1, "2025-01-12T20:15Z"}, std::pair{6, "2025-01-12T21:30Z"}}) {
        fields.time = time;
        const double elevation = std::get<MoonResult>(calculateMoon(fields, kNow)).place.sky.elevation;
        QVERIFY2(std::abs(hours[std::size_t(index)].elevation - elevation) < 1e-9, time);
    }
    // Marked every 3 hours of UTC from the first after the start.
    const std::vector<HourMark> marks = hourMarks(20.25, 24);
    // From 20:15 the next multiple of three hours is 21:00, 0.75 h on. Seven more follow, the last
    // at 21.75 h (18:00); a ninth would fall at 24.75 h, outside the 24. Labels wrap at midnight.
    QCOMPARE(int(marks.size()), 8);
    QCOMPARE(marks[0].hours, 0.75);
    QCOMPARE(marks[0].label, std::string("21:00"));
    QCOMPARE(marks[1].label, std::string("00:00"));
    QCOMPARE(marks.back().label, std::string("18:00"));
}

void TestMoon::withADishAndAPower()
{
    MoonFields fields;
    fields.locator = "JO65";
    fields.station = dish();
    fields.powerW = "500";
    fields.txLossDb = "1";
    fields.measuredDb = "0.3";
    const MoonResult moon = std::get<MoonResult>(calculateMoon(fields, kNow));
    const QStringList lines = qlines(moon.lines);
    // The first five lines are those of the plain report, so the dish, the power and the measured
    // rise only append to it.
    QCOMPARE(lines.mid(5), (QStringList{"Заполнение 0.7 %", "Шум Луны 0.12 db", "Эхо S/N 8.7 db", "Tсист по Луне 21.4 K"}));
    // The echo by hand: 500 W less 1 dB, 29.60 dBi both ways, the path loss, kTB at T_sys with
    // the moon's own noise in the beam.
    const Budget budget = stationBudget(*moon.station);
    // The moon fills a small part of the beam (0.7 % in the report), so only that share of its
    // brightness temperature adds to the system noise.
    const double moonK = moonBrightnessK(1296) * moonBeamFill(moon.place.diameterDeg, *budget.beamwidthDeg);
    // In dBW: 26.99 − 1 + 59.20 − 270.6 is about −185.4 received, against a noise of about −194.1
    // in 50 Hz, which leaves the 8.7 dB of the report. The path loss takes metres, hence the ×
    // 1000.
    const double db = 10 * std::log10(500) - 1 + 2 * decibels(budget.gain) - emePathLossDb(moon.place.distanceKm * 1000, 1296)
                      - 10 * std::log10(1.380649e-23 * (budget.system.totalK + moonK) * 50);
    QVERIFY(std::abs(*echoSnrOf(moon) - db) < 1e-9);
    // An hour later, the same station and power.
    const MoonResult later = moonAt(moon, *readUtcTime("2025-01-12T21:00Z"));
    QVERIFY(later.place.sky.azimuth > moon.place.sky.azimuth);
    QVERIFY(echoSnrOf(later));
    // The dish at the moon's own frequency.
    fields.mhz = "2304.1";
    const MoonResult higher = std::get<MoonResult>(calculateMoon(fields, kNow));
    QCOMPARE(higher.station->mhz, 2304.1);
    // The same diameter at a higher frequency has a narrower beam, which shows that the budget
    // really used 2304.1 and not the earlier 1296.
    QVERIFY(*stationBudget(*higher.station).beamwidthDeg < *budget.beamwidthDeg);
}

// The first column picks a branch in checks() by its exact text. A key with no branch there leaves
// the fields valid, and the row fails because a result comes back instead of a message.
void TestMoon::checks_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("message");
    QTest::newRow("no locator") << "no locator" << "局のロケーター（--locator）を入れてください";
    QTest::newRow("a bad locator") << "bad locator" << "ロケーターが正しくありません（JO65、KP20le、FN31pr54 のように 4、6、8、10 文字で）";
    QTest::newRow("a bad time") << "bad time" << "時刻は 2025-02-16T10:00Z か 2025-02-16T10:00:30Z のように UTC で、1900 年から 2199 年までの時刻を入れてください";
    QTest::newRow("a zero frequency") << "zero frequency" << "周波数は MHz で 0 より大きく 1000000 までの数にしてください";
    QTest::newRow("a power without a dish") << "power alone" << "エコーと月の雑音にはパラボラ（--diameter）と受信機（--tsys か --nf）を入れてください";
    QTest::newRow("a negative power") << "negative power" << "送信電力は W で 0 より大きく 10000000 までの数にしてください";
    QTest::newRow("a power past its bound") << "too much power" << "送信電力は W で 0 より大きく 10000000 までの数にしてください";
    QTest::newRow("a dish without a receiver") << "no receiver" << "システム雑音温度（--tsys）か受信機の雑音指数（--nf）を入れてください";
    QTest::newRow("a gain without a diameter") << "gain alone" << "月にはパラボラの直径（--diameter）を入れてください";
}

// Starts from a locator that passes and spoils one thing per row, so the message can only come
// from that thing. Power rows that test the range also get a dish, or the missing dish could be
// reported instead.
void TestMoon::checks()
{
    QFETCH(QString, which);
    QFETCH(QString, message);
    MoonFields fields;
    fields.locator = "JO65";
    if (which == "no locator")
        fields.locator.clear();
    else if (which == "bad locator")
        fields.locator = "JO6";
    else if (which == "bad time")
        fields.time = "2025-01-12 20:00";
    else if (which == "zero frequency")
        fields.mhz = "0";
    else if (which == "power alone")
        fields.powerW = "100";
    else if (which == "negative power")
        fields.station = dish(), fields.powerW = "-100";
    else if (which == "too much power")
        fields.station = dish(), fields.powerW = "2e7";
    else if (which == "no receiver")
        fields.station = dish(), fields.station->noiseFigureDb.reset();
    else if (which == "gain alone")
        fields.station = dish(), fields.station->diameterMm.reset(), fields.station->gainDbi = "20";
    const Outcome<MoonResult> outcome = calculateMoon(fields, kNow);
    QVERIFY(std::holds_alternative<CheckMessage>(outcome));
    QCOMPARE(QString::fromStdString(std::get<CheckMessage>(outcome).text), message);
}

// Makes a main() without an application object, as nothing here needs an event loop. The moc
// include has to follow because the Q_OBJECT class is defined in this .cpp.
QTEST_APPLESS_MAIN(TestMoon)
#include "tst_moon.moc"
