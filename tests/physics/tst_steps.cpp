// The step finder on readings drawn as a 2.4 kHz radiometer gives them: every alternation of a
// careful series found in every draw, at its size; a ramp, a wobble and plain noise give none.
#include "physics/radio.h"
#include "physics/sunsteps.h"
#include "testsupport.h"

#include <cmath>
#include <functional>
#include <random>

namespace {

constexpr double kIntervalS = 0.5;
constexpr double kBandHz = 2400;

// Readings of a level (dB over time) with the radiometer's own spread 1/√(B·τ) on its power.
std::vector<PowerReading> readingsOf(const std::function<double(double)> &levelDb, double lengthS, unsigned draw)
{
    std::mt19937 random(draw);
    std::normal_distribution<double> gaussian;
    const double spread = radiometerSpread(kBandHz, kIntervalS);
    std::vector<PowerReading> readings;
    for (double t = kIntervalS / 2; t < lengthS; t += kIntervalS)
        readings.push_back({t, decibels(ratioOfDecibels(levelDb(t)) * (1 + spread * gaussian(random)))});
    return readings;
}

} // namespace

class TestSteps : public QObject
{
    Q_OBJECT

private slots:
    void everyAlternationFound_data();
    void everyAlternationFound();
    void noStepWhereNoneIs_data();
    void noStepWhereNoneIs();
    void stepWithinAWobble();
};

void TestSteps::everyAlternationFound_data()
{
    QTest::addColumn<int>("stretches");
    QTest::addColumn<double>("stepDb");
    QTest::addColumn<bool>("sunFirst");
    // 0.7 dB is 5.6σ of a reading here; the series that binary segmentation gave up on.
    QTest::newRow("five stretches, 0.7 dB") << 5 << 0.7 << false;
    QTest::newRow("ten stretches, 0.7 dB") << 10 << 0.7 << false;
    QTest::newRow("seven stretches from the sun, 0.7 dB") << 7 << 0.7 << true;
    QTest::newRow("five stretches, 10 dB") << 5 << 10.0 << false;
}

void TestSteps::everyAlternationFound()
{
    QFETCH(int, stretches);
    QFETCH(double, stepDb);
    QFETCH(bool, sunFirst);
    constexpr double kStretchS = 20;
    const auto sunAt = [&](double t) { return (int(t / kStretchS) % 2 == 1) != sunFirst; };
    for (unsigned draw = 1; draw <= 10; ++draw) {
        const std::vector<PowerReading> readings
            = readingsOf([&](double t) { return sunAt(t) ? -30 + stepDb : -30; }, stretches * kStretchS, draw);
        const std::vector<NoiseStep> steps = findSteps(readings);
        QCOMPARE(int(steps.size()), stretches / 2);
        for (std::size_t k = 0; k < steps.size(); ++k) {
            const NoiseStep &step = steps[k];
            // Each pair is two neighbouring stretches, whole but for the reading beside a change.
            const double sunStart = kStretchS * double(2 * k + (sunFirst ? 0 : 1));
            QVERIFY2(std::abs(step.sun.fromS - (sunStart + (sunStart > 0 ? 1.5 * kIntervalS : kIntervalS / 2))) < 1e-9,
                     qPrintable(QString("draw %1, step %2 from %3 s").arg(draw).arg(k).arg(step.sun.fromS)));
            const bool last = sunStart + kStretchS >= stretches * kStretchS;
            QCOMPARE(int(step.sun.count), int(kStretchS / kIntervalS) - (sunStart > 0 ? 1 : 0) - (last ? 0 : 1));
            QVERIFY(sunAt(step.sun.fromS) && !sunAt(step.cold.fromS));
            // Its size within 4 of its own standard errors, which are the radiometer's.
            QVERIFY2(std::abs(step.sunNoiseDb - stepDb) < 4 * step.sunNoiseErrorDb,
                     qPrintable(QString("draw %1: %2 ± %3 dB").arg(draw).arg(step.sunNoiseDb).arg(step.sunNoiseErrorDb)));
            const double expected = 10 / std::log(10.0) * radiometerSpread(kBandHz, kIntervalS)
                                    * std::sqrt(2 / (kStretchS / kIntervalS));
            QVERIFY(std::abs(step.sunNoiseErrorDb / expected - 1) < 0.3);
        }
    }
}

void TestSteps::noStepWhereNoneIs_data()
{
    QTest::addColumn<int>("shape");
    QTest::newRow("plain noise") << 0;
    QTest::newRow("a slow 2 dB ramp") << 1;
    QTest::newRow("a 0.5 dB wobble") << 2;
    // As abrupt as a step, but under the 4σ of a reading that a step takes.
    QTest::newRow("a change of 3σ") << 3;
}

void TestSteps::noStepWhereNoneIs()
{
    QFETCH(int, shape);
    const auto level = [shape](double t) {
        switch (shape) {
        case 1:
            return -30 + 2 * t / 200;
        case 2:
            return -30 + 0.25 * std::sin(2 * M_PI * t / 40);
        case 3:
            return -30 + (t >= 100 ? 3 * 10 / std::log(10.0) * radiometerSpread(kBandHz, kIntervalS) : 0);
        default:
            return -30.0;
        }
    };
    for (unsigned draw = 1; draw <= 10; ++draw) {
        const std::vector<NoiseStep> steps = findSteps(readingsOf(level, 200, draw));
        QVERIFY2(steps.empty(), qPrintable(QString("draw %1: %2 dB at %3 s")
                                               .arg(draw)
                                               .arg(steps.empty() ? 0 : steps.front().sunNoiseDb)
                                               .arg(steps.empty() ? 0 : steps.front().sun.fromS)));
    }
}

void TestSteps::stepWithinAWobble()
{
    // A 6 dB step with a slow 0.5 dB wobble of the gain, two of its turns on each level: the one
    // step, its size untouched.
    for (unsigned draw = 1; draw <= 10; ++draw) {
        const std::vector<NoiseStep> steps = findSteps(readingsOf(
            [](double t) { return (t >= 60 ? -24 : -30) + 0.25 * std::sin(2 * M_PI * t / 30); }, 120, draw));
        QCOMPARE(int(steps.size()), 1);
        QVERIFY2(std::abs(steps.front().sunNoiseDb - 6) < 4 * steps.front().sunNoiseErrorDb, qPrintable(QString::number(steps.front().sunNoiseDb)));
        QVERIFY(std::abs(steps.front().sun.fromS - 60.75) < 1e-9);
    }
}

QTEST_APPLESS_MAIN(TestSteps)
#include "tst_steps.moc"
