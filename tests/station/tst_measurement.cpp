// The measurement run against a station simulated on a made clock: a rotator that turns at
// 6°/s, a receiver whose power follows the sun through a Gaussian beam with a planted pointing
// error, so that the scan, the cycles and the G/T of the series can be held against the truth;
// and the run's ends: the rotator failing, the receiver falling silent, a stop, the sun setting.
#include "calc/gtseries.h"
#include "calc/maidenhead.h"
#include "calc/utctime.h"
#include "physics/radio.h"
#include "runtime/exceptions.h"
#include "recordingsink.h"
#include "simulatedsun.h"
#include "station/measurementrun.h"
#include "testsupport.h"

#include <cmath>
#include <random>

namespace {

using Clock = std::chrono::steady_clock;

// The station on the made clock: each wait moves the clock in steps of 10 ms, the rotator
// towards its target at its rate, and the receiver's interval on by the power it sees there.
class SimulatedStation : public Rotator, public PowerFeed
{
public:
    // The rotator stands on the sun at the start, so that the run's first slew is short.
    SimulatedStation(SimulatedSun sun, UtcTime start) : sun_(sun), startUnix_(unixSeconds(start))
    {
        PointingRequest request;
        request.kind = TargetKind::Sun;
        request.where = sun.where;
        request.when = start;
        request.lowestElevationDeg = -90;
        at_ = target_ = pointingTarget(request).target->sky;
    }

    RotatorRange range() const override { return {}; }
    RotatorPosition position() override
    {
        fail();
        return at_;
    }
    void moveTo(const RotatorPosition &target) override
    {
        fail();
        target_ = target;
    }
    void stop() override
    {
        ++stops;
        target_ = at_;
    }

    std::vector<TimedPower> take() override { return std::exchange(ready_, {}); }
    std::string failure() override { return {}; }

    std::function<Clock::time_point()> now()
    {
        return [this] { return time_; };
    }
    std::function<void(std::chrono::milliseconds)> wait()
    {
        return [this](std::chrono::milliseconds d) {
            for (auto left = d; left.count() > 0; left -= kStep)
                tick();
        };
    }
    double elapsedS() const { return std::chrono::duration<double>(time_ - Clock::time_point{}).count(); }

    double rotatorFailsAtS = 1e9; // every call after that throws, as a killed rotctld's would
    double receiverStallsAtS = 1e9;
    int stops = 0;

private:
    static constexpr std::chrono::milliseconds kStep{10};
    static constexpr double kRateDegPerS = 6;
    static constexpr double kIntervalS = 0.1;
    static constexpr double kColdPower = 1e-3;

    void fail() const
    {
        if (elapsedS() >= rotatorFailsAtS)
            throw Exception("rotctld 127.0.0.1:4533 から答えがありません（Communication timed out）");
    }
    void tick()
    {
        const double step = kRateDegPerS * 0.01;
        const auto towards = [step](double from, double to) {
            return std::abs(to - from) <= step ? to : from + (to > from ? step : -step);
        };
        at_ = {towards(at_.azimuth, target_.azimuth), towards(at_.elevation, target_.elevation)};
        time_ += kStep;
        sum_ += 1 + sun_.rise(at_, startUnix_ + std::llround(elapsedS()));
        if (++steps_ < int(kIntervalS / 0.01 + 0.5))
            return;
        // A radiometer's 1 % of each reading, and a gain that wanders by 1 % over half a
        // minute, as a receiver's does: what the cycles between the sun and the cold sky are for.
        const double gain = 1 + 0.01 * std::sin(2 * kPi * elapsedS() / 37);
        const double power = kColdPower * gain * sum_ / steps_ * (1 + 0.01 * gauss_(random_));
        if (elapsedS() < receiverStallsAtS)
            ready_.push_back({elapsedS() - kIntervalS / 2, decibels(power), false});
        sum_ = 0;
        steps_ = 0;
    }

    SimulatedSun sun_;
    long long startUnix_;
    Clock::time_point time_{};
    RotatorPosition at_;
    RotatorPosition target_;
    double sum_ = 0;
    int steps_ = 0;
    std::vector<TimedPower> ready_;
    std::mt19937_64 random_{2027};
    std::normal_distribution<double> gauss_;
};

// Copenhagen at noon of midsummer: the sun in the south, 57° up.
const UtcTime kNoon{2025, 6, 21, 11, 10, 0};
const char *const kStation = "JO65";

MeasurementPlan plan(const SimulatedSun &sun, UtcTime start)
{
    MeasurementPlan plan;
    plan.sun.where = sun.where;
    plan.start = start;
    plan.coldOffsetDeg = 10;
    plan.pointing.slewDegPerS = 6;
    plan.pointing.deadline = std::chrono::milliseconds(0);
    plan.pointing.poll = std::chrono::milliseconds(100);
    plan.rotatorAddress.path = "127.0.0.1:4533";
    return plan;
}

struct Ran
{
    MeasurementResult result;
    std::vector<std::string> steps;
    int stops = 0;
};

Ran runOn(SimulatedStation &station, const MeasurementPlan &plan)
{
    Ran ran;
    const MeasurementReports reports{[&](const std::string &line) { ran.steps.push_back(line); }, {}};
    ran.result = runMeasurement(plan, station, station, station.now(), station.wait(), reports);
    ran.stops = station.stops;
    return ran;
}

} // namespace

class TestMeasurement : public QObject
{
    Q_OBJECT

private slots:
    void findsTheBeamAndTheGt_data();
    void findsTheBeamAndTheGt();
    void datesABlockAsItArrives();
    void keepsTheReadingsWhateverEndsIt_data();
    void keepsTheReadingsWhateverEndsIt();
};

void TestMeasurement::findsTheBeamAndTheGt_data()
{
    QTest::addColumn<double>("beamwidth");
    QTest::addColumn<double>("errorAz");
    QTest::addColumn<double>("errorEl");
    QTest::addColumn<double>("guess");
    QTest::newRow("a 2° beam 0.4° off in azimuth, guessed a quarter short") << 2.0 << 0.4 << 0.0 << 1.5;
    QTest::newRow("a 1° beam off in both, guessed a fifth wide") << 1.0 << -0.25 << 0.3 << 1.2;
}

void TestMeasurement::findsTheBeamAndTheGt()
{
    QFETCH(double, beamwidth);
    QFETCH(double, errorAz);
    QFETCH(double, errorEl);
    QFETCH(double, guess);
    SimulatedSun sun;
    sun.where = *locatorCentre(kStation);
    sun.beamwidthDeg = beamwidth;
    sun.errorAzDeg = errorAz;
    sun.errorElDeg = errorEl;
    SimulatedStation station(sun, kNoon);
    MeasurementPlan planned = plan(sun, kNoon);
    planned.scanBeamwidthDeg = guess;
    // A settle as short as two of the receiver's intervals: a dwell that reached past its own
    // readings would take the slew's.
    planned.settleS = 0.5;
    const Ran ran = runOn(station, planned);
    QVERIFY2(ran.result.end.empty(), ran.result.end.c_str());
    QVERIFY(ran.result.azimuthScan && ran.result.elevationScan);
    // To 2.5 %: the sun's disc widens a 1° beam's scan by 4 %, which the width must not keep.
    for (const ScanResult *scan : {&*ran.result.azimuthScan, &*ran.result.elevationScan})
        QVERIFY2(std::abs(scan->beamwidthDeg / beamwidth - 1) < 0.025, std::to_string(scan->beamwidthDeg).c_str());
    QVERIFY2(std::abs(ran.result.azimuthScan->errorDeg - errorAz) < 0.05,
             std::to_string(ran.result.azimuthScan->errorDeg).c_str());
    QVERIFY2(std::abs(ran.result.elevationScan->errorDeg - errorEl) < 0.05,
             std::to_string(ran.result.elevationScan->errorDeg).c_str());
    QCOMPARE(int(ran.result.cycles.size()), 5);
    // Each reading dated at its sun dwell's middle, the middle of the readings it rests on.
    for (const CycleReading &cycle : ran.result.cycles) {
        QVERIFY2(std::abs(cycle.atS - (cycle.step.sun.fromS + cycle.step.sun.toS) / 2) < 0.2,
                 std::to_string(cycle.atS).c_str());
        QCOMPARE(unixSeconds(cycle.at), unixSeconds(kNoon) + std::llround(cycle.atS));
    }
    QCOMPARE(QString::fromStdString(ran.steps.back()).left(15), "Цикл 5/5: Солнц");

    // The readings as the series takes them: the interval holds the true G/T.
    const std::vector<SeriesReading> readings = measuredReadings(ran.result);
    QCOMPARE(readings.front().time.substr(0, 13), std::string("2025-06-21T11"));
    SunNoiseFields common;
    common.solarFlux = "100";
    common.mhz = "1296";
    GtRecord record;
    record.locator = kStation;
    record.dishMm = 70 * 300000 / 1296.0 / beamwidth;
    RecordingSink sink;
    const Outcome<SeriesResult> series = measureSeries(common, readings, record, MathLibrary(sink));
    QVERIFY(std::holds_alternative<SeriesResult>(series));
    const SeriesResult &result = std::get<SeriesResult>(series);
    const double truth = trueGtDb(sun.pointRise, 100, 1296);
    QVERIFY(result.gtCorrected && result.gtInterval);
    QVERIFY2(*result.gtCorrected - result.gtInterval->minus <= truth
                 && truth <= *result.gtCorrected + result.gtInterval->plus,
             (std::to_string(*result.gtCorrected) + " vs " + std::to_string(truth)).c_str());
}

void TestMeasurement::datesABlockAsItArrives()
{
    // Three readings of 0.1 s, the stream's first, come 2 s into the run: the last ends then,
    // the others before it by their own times.
    Clock::time_point now{};
    ArrivingFeed feed([&now] { return now; }, Clock::time_point{});
    now += std::chrono::seconds(2);
    feed.arrive({{0.05, -20, false, false}, {0.15, -21, false, false}, {0.25, -22, false, false}});
    const std::vector<TimedPower> taken = feed.take();
    QCOMPARE(int(taken.size()), 3);
    for (int i = 0; i < 3; ++i)
        QVERIFY2(std::abs(taken[std::size_t(i)].atS - (1.75 + 0.1 * i)) < 1e-9,
                 std::to_string(taken[std::size_t(i)].atS).c_str());
    QVERIFY(feed.take().empty());
    QCOMPARE(feed.failure(), std::string());
    // A stream that ends unasked is a failure, named where the receiver gives no reason.
    feed.end("");
    QCOMPARE(feed.failure(), std::string("受信機のストリームが終わりました"));
}

void TestMeasurement::keepsTheReadingsWhateverEndsIt_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("cycles");
    QTest::addColumn<QString>("why");
    QTest::addColumn<QString>("where");
    QTest::addColumn<bool>("stopped");
    QTest::newRow("the rotator fails in cycle 3")
        << "rotator" << 2 << "rotctld 127.0.0.1:4533 から答えがありません（Communication timed out）（最後の位置 AZ= "
        << "（3/5 周目で測定を終えました）" << false;
    QTest::newRow("the receiver falls silent in cycle 2")
        << "receiver" << 1 << "受信機から 5 秒のあいだ読み取りが届きません"
        << "（2/5 周目で測定を終えました）" << false;
    QTest::newRow("stopped in cycle 4") << "stop" << 3 << "測定を止めました"
                                        << "（4/5 周目で測定を終えました）" << true;
    QTest::newRow("the sun sets below the lowest elevation") << "sunset" << -1 << "目標の仰角 "
                                                             << "より低いので動かしません（" << false;
}

void TestMeasurement::keepsTheReadingsWhateverEndsIt()
{
    QFETCH(QString, fault);
    QFETCH(int, cycles);
    QFETCH(QString, why);
    QFETCH(QString, where);
    QFETCH(bool, stopped);
    SimulatedSun sun;
    sun.where = *locatorCentre(kStation);
    UtcTime start = kNoon;
    if (fault == "sunset") {
        // A few seconds of the run before the sun is below 5°: its afternoon seen in minutes.
        PointingRequest request;
        request.kind = TargetKind::Sun;
        request.where = sun.where;
        request.lowestElevationDeg = -90;
        // The moment the sun sinks through 5.04° in the evening, by halving the afternoon.
        long long above = unixSeconds(kNoon), below = above + 12 * 3600;
        while (below - above > 1) {
            const long long middle = (above + below) / 2;
            request.when = utcFromUnixSeconds(middle);
            (pointingTarget(request).target->sky.elevation > 5.04 ? above : below) = middle;
        }
        start = utcFromUnixSeconds(above);
    }
    SimulatedStation station(sun, start);
    MeasurementPlan planned = plan(sun, start);
    planned.settleS = 0.5;
    planned.dwellS = 1;
    planned.cycles = fault == "sunset" ? 50 : 5;
    // Each cycle takes about 6 s of the made clock: its slews, settles and dwells.
    const double cycleS = 2 * (10.0 / 6 + 0.2 + planned.settleS + planned.dwellS);
    if (fault == "rotator")
        station.rotatorFailsAtS = 2 * cycleS + 2;
    if (fault == "receiver")
        station.receiverStallsAtS = cycleS + 1;
    if (fault == "stop")
        planned.pointing.stopRequested = [&] { return station.elapsedS() > 3 * cycleS + 1; };
    const Ran ran = runOn(station, planned);
    const QString end = QString::fromStdString(ran.result.end);
    QVERIFY2(end.startsWith(why) && end.contains(where), qPrintable(end));
    QCOMPARE(ran.result.stopped, stopped);
    if (cycles >= 0)
        QCOMPARE(int(ran.result.cycles.size()), cycles);
    else
        QVERIFY(!ran.result.cycles.empty());
    QCOMPARE(int(measuredReadings(ran.result).size()), int(ran.result.cycles.size()));
    // The rotator is stopped, but not by the run where it is the rotator that failed.
    QCOMPARE(ran.stops, fault == "rotator" ? 0 : 1);
}

QTEST_APPLESS_MAIN(TestMeasurement)
#include "tst_measurement.moc"
