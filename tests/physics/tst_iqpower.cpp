// The IQ stream's power against closed forms: Gaussian noise of a set level quantised to 8 bits,
// its DC wherever it sits, the span's share of white noise, a tone inside and outside a span, the
// overload flag, and bytes that split a pair between two reads.
#include "physics/iqpower.h"

#include <QTest>

#include <cmath>
#include <complex>
#include <random>

namespace {

constexpr double kRate = 240000;

// Gaussian I/Q of σ steps about `centre`, quantised as the dongle does, with a tone of `toneLsb`
// steps at `toneHz` where given.
std::vector<std::uint8_t> stream(double seconds, double sigmaLsb, double centre = kIqCentre, double toneLsb = 0,
                                 double toneHz = 0)
{
    std::mt19937_64 random(7);
    std::normal_distribution<double> gauss;
    const long samples = std::lround(seconds * kRate);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(std::size_t(2 * samples));
    for (long n = 0; n < samples; ++n) {
        const std::complex<double> tone = std::polar(toneLsb, 2 * M_PI * toneHz * double(n) / kRate);
        for (const double part : {tone.real(), tone.imag()})
            bytes.push_back(std::uint8_t(std::clamp(std::lround(centre + part + sigmaLsb * gauss(random)), 0L, 255L)));
    }
    return bytes;
}

// The power of noise of σ steps with the converter's own 1/12 step², dB of full scale.
double expectedDb(double sigmaLsb)
{
    return 10 * std::log10(2 * (sigmaLsb * sigmaLsb + 1.0 / 12) / (128.0 * 128.0));
}

double meanDb(const std::vector<PowerReading> &readings)
{
    double sum = 0;
    for (const PowerReading &r : readings)
        sum += std::pow(10, r.powerDb / 10);
    return 10 * std::log10(sum / double(readings.size()));
}

} // namespace

class TestIqPower : public QObject
{
    Q_OBJECT

private slots:
    void levelAndDc_data();
    void levelAndDc();
    void spanTakesItsShare();
    void toneInsideAndOutside();
    void overloadAndSplitPairs();
};

void TestIqPower::levelAndDc_data()
{
    QTest::addColumn<double>("sigma");
    QTest::addColumn<double>("centre");
    QTest::newRow("8 steps about 127.4") << 8.0 << kIqCentre;
    QTest::newRow("20 steps about 127.4") << 20.0 << kIqCentre;
    // A dongle whose zero sits elsewhere: what remains of the DC is taken out too.
    QTest::newRow("8 steps about 133") << 8.0 << 133.0;
}

void TestIqPower::levelAndDc()
{
    QFETCH(double, sigma);
    QFETCH(double, centre);
    IqIntervalPower power(kRate, 0.5, std::nullopt);
    const std::vector<std::uint8_t> bytes = stream(2, sigma, centre);
    const std::vector<PowerReading> readings = power.add(bytes.data(), bytes.size());
    QCOMPARE(readings.size(), std::size_t(4));
    QCOMPARE(readings[1].timeS, 0.75);
    QCOMPARE(power.bandwidthHz(), kRate);
    for (const PowerReading &r : readings)
        QVERIFY2(std::abs(r.powerDb - expectedDb(sigma)) < 0.03, qPrintable(QString::number(r.powerDb)));
}

void TestIqPower::spanTakesItsShare()
{
    // White noise: a span holds its bins' share of the whole power, at either side of the tuning
    // and about it, where the dongle's DC (off its centre here) is left out with its bin.
    const std::vector<std::uint8_t> bytes = stream(2, 10, 133);
    IqIntervalPower whole(kRate, 0.5, std::nullopt);
    const double wholeDb = meanDb(whole.add(bytes.data(), bytes.size()));
    for (const double offset : {-50000.0, 30000.0, 0.0}) {
        IqIntervalPower span(kRate, 0.5, IqSpan{20000, offset});
        const std::vector<PowerReading> readings = span.add(bytes.data(), bytes.size());
        QVERIFY(!readings.empty());
        // Whole bins whose middles lie within the span, less the DC's five about the tuning.
        const double bin = kRate / double(span.blockLength());
        QVERIFY(span.bandwidthHz() <= 20000 + bin && span.bandwidthHz() >= 20000 - 6 * bin);
        QVERIFY(std::abs(span.intervalS() - 0.5) < 0.01);
        const double share = 10 * std::log10(span.bandwidthHz() / kRate);
        QVERIFY2(std::abs(meanDb(readings) - wholeDb - share) < 0.1, qPrintable(QString::number(meanDb(readings))));
    }
}

void TestIqPower::toneInsideAndOutside()
{
    // A tone 30 kHz above the tuning, 40 steps strong, over noise of 2: a span about it holds the
    // tone's power; one as far below holds the noise's small share alone.
    const std::vector<std::uint8_t> bytes = stream(1, 2, kIqCentre, 40, 30000);
    IqIntervalPower above(kRate, 0.5, IqSpan{10000, 30000});
    IqIntervalPower below(kRate, 0.5, IqSpan{10000, -30000});
    const double toneDb = 10 * std::log10(40.0 * 40.0 / (128.0 * 128.0));
    QVERIFY(std::abs(meanDb(above.add(bytes.data(), bytes.size())) - toneDb) < 0.2);
    QVERIFY(meanDb(below.add(bytes.data(), bytes.size())) < toneDb - 25);
}

void TestIqPower::overloadAndSplitPairs()
{
    std::vector<std::uint8_t> bytes = stream(1, 8);
    IqIntervalPower quiet(kRate, 0.5, std::nullopt);
    for (const PowerReading &r : quiet.add(bytes.data(), bytes.size()))
        QVERIFY(!r.clipped);
    // One Q sample at the top of the range flags its interval alone.
    bytes[2 * 150000 + 1] = 255;
    IqIntervalPower whole(kRate, 0.5, std::nullopt);
    const std::vector<PowerReading> once = whole.add(bytes.data(), bytes.size());
    QVERIFY(!once[0].clipped);
    QVERIFY(once[1].clipped);
    // Reads of odd lengths give the same readings.
    IqIntervalPower split(kRate, 0.5, std::nullopt);
    std::vector<PowerReading> pieces;
    for (std::size_t at = 0; at < bytes.size(); at += 4097) {
        const std::vector<PowerReading> got
            = split.add(bytes.data() + at, std::min<std::size_t>(4097, bytes.size() - at));
        pieces.insert(pieces.end(), got.begin(), got.end());
    }
    QCOMPARE(pieces.size(), once.size());
    for (std::size_t i = 0; i < once.size(); ++i)
        QVERIFY(pieces[i].powerDb == once[i].powerDb && pieces[i].clipped == once[i].clipped);
}

QTEST_APPLESS_MAIN(TestIqPower)
#include "tst_iqpower.moc"
