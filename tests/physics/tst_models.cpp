// The models of numbers against independent figures: published values, closed forms and
// sums written here.
#include "physics/interpolation.h"
#include "physics/radio.h"
#include "physics/radiometerinterval.h"
#include "physics/statistics.h"
#include "physics/sundrift.h"
#include "physics/sunnoise.h"
#include "physics/systemtemperature.h"
#include "testsupport.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

class TestModels : public QObject
{
    Q_OBJECT

private slots:
    void driftThroughTheBeam();
    void radiometerInterval_data();
    void radiometerInterval();
    void studentT_data();
    void studentT();
    void meanInterval();
    void gtOfY_data();
    void gtOfY();
    void apertureGain_data();
    void apertureGain();
    void logLog();
    void noiseTemperatures_data();
    void noiseTemperatures();
    void systemTemperatureAddsItsParts();
};

void TestModels::studentT_data()
{
    QTest::addColumn<int>("df");
    QTest::addColumn<double>("t");
    // One and two degrees of freedom in closed form: tan(0.475π) and 0.95/√(2·0.975·0.025).
    QTest::newRow("1") << 1 << std::tan(0.475 * M_PI);
    QTest::newRow("2") << 2 << 0.95 / std::sqrt(2 * 0.975 * 0.025);
    // The rest from published tables to six decimals.
    QTest::newRow("3") << 3 << 3.182446;
    QTest::newRow("4") << 4 << 2.776445;
    QTest::newRow("5") << 5 << 2.570582;
    QTest::newRow("7") << 7 << 2.364624;
    QTest::newRow("10") << 10 << 2.228139;
    QTest::newRow("30") << 30 << 2.042272;
    QTest::newRow("100") << 100 << 1.983972;
}

void TestModels::studentT()
{
    QFETCH(int, df);
    QFETCH(double, t);
    QVERIFY2(std::abs(studentT95(df) - t) < 1e-6, qPrintable(QString::number(studentT95(df), 'g', 10)));
}

void TestModels::meanInterval()
{
    // 2, 4, 6: mean 4, s = 2, t(2) = 4.302653: 4 ± 4.302653·2/√3.
    const MeanInterval interval = meanInterval95({2, 4, 6});
    QCOMPARE(interval.mean, 4.0);
    QVERIFY(std::abs(interval.high - (4 + 4.302653 * 2 / std::sqrt(3.0))) < 1e-5);
    QVERIFY(std::abs(interval.low - (4 - 4.302653 * 2 / std::sqrt(3.0))) < 1e-5);
    QCOMPARE(sampleStandardDeviation({5}), 0.0);
}

void TestModels::gtOfY_data()
{
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("flux");
    QTest::addColumn<double>("mhz");
    QTest::addColumn<double>("gtRatio"); // by the G/T page's worked example, or 8πk(Y − 1)/(Sλ²) by hand
    QTest::newRow("the page's volts example") << 2.5921 << 130.0 << 1296.0 << 0.792306;
    QTest::newRow("the page's decibels example") << 2.594179 << 130.0 << 1296.0 << 0.793341;
    QTest::newRow("no sun noise") << 1.0 << 130.0 << 1296.0 << 0.0;
}

void TestModels::gtOfY()
{
    QFETCH(double, y);
    QFETCH(double, flux);
    QFETCH(double, mhz);
    QFETCH(double, gtRatio);
    const double lambda = 300 / mhz;
    QVERIFY(std::abs(gtRatioOfY(y, flux, lambda, kPageSunNoise) - gtRatio) < 1e-6);
    if (gtRatio > 0) {
        QVERIFY(std::abs(yOfGtRatio(gtRatioOfY(y, flux, lambda, kExactSunNoise), flux, lambda, kExactSunNoise) - y)
                < 1e-12);
        QVERIFY(std::abs(gtDbOfY(y, flux, lambda, kPageSunNoise) - 10 * std::log10(gtRatio)) < 1e-5);
    } else {
        QVERIFY(std::isinf(gtDbOfY(y, flux, lambda, kPageSunNoise)));
    }
}

void TestModels::apertureGain_data()
{
    QTest::addColumn<double>("efficiency");
    QTest::addColumn<double>("diameterM");
    QTest::addColumn<double>("mhz");
    QTest::addColumn<double>("gainDbi"); // worked by hand: λ = c/f, 10·log10(η·(πD/λ)²)
    QTest::newRow("3 m at 1296 MHz, 55 %") << 0.55 << 3.0 << 1296.0 << 29.60;
    QTest::newRow("1.2 m at 10 GHz, 55 %") << 0.55 << 1.2 << 10000.0 << 39.39;
    QTest::newRow("an isotropic aperture") << 1 / (M_PI * M_PI) << 1.0 << 299.792458 << 0.0;
}

void TestModels::apertureGain()
{
    QFETCH(double, efficiency);
    QFETCH(double, diameterM);
    QFETCH(double, mhz);
    QFETCH(double, gainDbi);
    const double lambda = wavelengthM(mhz);
    const double gain = ::apertureGain(efficiency, diameterM, lambda);
    QVERIFY2(std::abs(decibels(gain) - gainDbi) < 0.005, qPrintable(QString::number(decibels(gain))));
    QVERIFY(std::abs(apertureEfficiency(gain, diameterM, lambda) - efficiency) < 1e-12);
    QCOMPARE(halfPowerBeamwidthDeg(0.03, 3.0), 0.7);
}

void TestModels::logLog()
{
    // A power law is a straight line on log-log axes: y = 3·x², between its points and beyond.
    for (const double x : {100.0, 250.0, 999.0, 5000.0})
        QVERIFY(std::abs(logLogInterpolate(200, 3 * 200.0 * 200, 1000, 3 * 1000.0 * 1000, x) / (3 * x * x) - 1) < 1e-12);
}

void TestModels::noiseTemperatures_data()
{
    QTest::addColumn<double>("noiseFigureDb");
    QTest::addColumn<double>("kelvin"); // published tables of NF against T
    QTest::newRow("0.5 dB") << 0.5 << 35.4;
    QTest::newRow("1 dB") << 1.0 << 75.1;
    QTest::newRow("3 dB") << 3.0 << 288.6;
}

void TestModels::noiseTemperatures()
{
    QFETCH(double, noiseFigureDb);
    QFETCH(double, kelvin);
    QVERIFY(std::abs(noiseTemperatureOfFigureK(noiseFigureDb) - kelvin) < 0.05);
    QVERIFY(std::abs(noiseFigureOfTemperatureDb(noiseTemperatureOfFigureK(noiseFigureDb)) - noiseFigureDb) < 1e-12);
}

void TestModels::systemTemperatureAddsItsParts()
{
    // 0.3 dB of cable before a 35.4 K preamplifier: 290·(L − 1) = 20.74 K, and L·T_rx = 37.93 K.
    const SystemTemperature t = systemTemperature({10, 15, 0.3, 35.4});
    QVERIFY(std::abs(t.lossK - 20.74) < 0.01);
    QVERIFY(std::abs(t.receiverK - 37.93) < 0.01);
    QVERIFY(std::abs(t.totalK - (10 + 15 + t.lossK + t.receiverK)) < 1e-12);
    // The sky at 408 MHz is the survey's 25.2 K over the cosmic background.
    QVERIFY(std::abs(skyTemperatureK(408) - 27.925) < 1e-12);
    QVERIFY(std::abs(spilloverGroundK(0.9) - 14.5) < 1e-12);
}

void TestModels::driftThroughTheBeam()
{
    // A 0.46° Gaussian beam across a uniform 0.5° disc drifts 0.565° wide (the convolution
    // worked apart from the program; the second-moment rule gives 0.546°), and back.
    QVERIFY2(std::abs(driftWidthDeg(0.46, 0.5) - 0.565) < 0.001, qPrintable(QString::number(driftWidthDeg(0.46, 0.5))));
    QVERIFY(std::abs(*beamwidthOfDriftDeg(0.565, 0.5) - 0.46) < 0.002);
    // A wide beam hardly notices the disc; a narrow one draws the disc itself, and a drift
    // narrower than the disc no beam gives.
    QVERIFY(std::abs(driftWidthDeg(5, 0.5) - std::sqrt(25 + std::log(2.0) * 0.25 / 2)) < 0.001);
    QVERIFY(std::abs(driftWidthDeg(0.02, 0.5) - 0.5) < 0.01);
    QVERIFY(!beamwidthOfDriftDeg(0.49, 0.5));
}

void TestModels::radiometerInterval_data()
{
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("bandwidthTimesSeconds");
    QTest::addColumn<double>("fluxError");
    QTest::newRow("10 dB, a flux of 5 %") << 10.0 << 1e6 << 0.05;
    QTest::newRow("10 dB, a narrow quick meter") << 10.0 << 250.0 << 0.0;
    QTest::newRow("1 dB, 2.5 kHz for a second") << 1.2589 << 2500.0 << 0.05;
    QTest::newRow("0.3 dB, far past the linear form") << 1.0715 << 2500.0 << 0.05;
}

void TestModels::radiometerInterval()
{
    // Against plain pseudo-random draws of the same readings and flux, 200000 of them.
    QFETCH(double, y);
    QFETCH(double, bandwidthTimesSeconds);
    QFETCH(double, fluxError);
    std::mt19937_64 random(1296);
    std::normal_distribution<double> normal;
    const double spread = 1 / std::sqrt(bandwidthTimesSeconds);
    std::vector<double> ratios;
    for (int i = 0; i < 200000; ++i) {
        const double sun = y * (1 + spread * normal(random));
        const double cold = 1 + spread * normal(random);
        const double flux = 1 + fluxError * normal(random);
        ratios.push_back((sun / cold - 1) / ((y - 1) * flux));
    }
    std::sort(ratios.begin(), ratios.end());
    const double low = ratios[std::size_t(0.025 * ratios.size())];
    const double high = ratios[std::size_t(0.975 * ratios.size())];
    // The ends as ratios to the figure, within 1 % of it: in dB the lower end of a weak sun
    // lies where the logarithm is steep.
    const DecibelInterval interval = radiometerInterval95(y, bandwidthTimesSeconds, fluxError);
    const double upper = std::pow(10, interval.plus / 10);
    QVERIFY2(std::abs(upper - high) < 0.01 * high, qPrintable(QString("%1 %2").arg(upper).arg(high)));
    if (low <= 0) {
        QVERIFY(std::isinf(interval.minus));
    } else {
        const double lower = std::pow(10, -interval.minus / 10);
        QVERIFY2(std::abs(lower - low) < 0.01, qPrintable(QString("%1 %2").arg(lower).arg(low)));
    }
}

QTEST_APPLESS_MAIN(TestModels)
#include "tst_models.moc"
