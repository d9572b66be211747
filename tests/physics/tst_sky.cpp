// The moon and the galaxy against an ephemeris that is not ERFA, and the moon's echo and noise
// against their formulas written here.
#include "calc/maidenhead.h"
#include "physics/constants.h"
#include "physics/eme.h"
#include "physics/galactic.h"
#include "physics/geostationary.h"
#include "physics/moonposition.h"
#include "physics/topocentric.h"
#include "testsupport.h"

#include <cmath>

namespace {

UtcTime utcOf(const QString &iso)
{
    // "2025-01-12T20:00Z"
    return {iso.mid(0, 4).toInt(), iso.mid(5, 2).toInt(), iso.mid(8, 2).toInt(), iso.mid(11, 2).toInt(),
            iso.mid(14, 2).toInt(), 0};
}

// The rows of a fixture CSV after its header, as text fields.
QList<QStringList> rowsOf(const QString &fixture)
{
    QList<QStringList> rows;
    const QStringList lines = QString::fromUtf8(readFixture(fixture)).split('\n', Qt::SkipEmptyParts);
    for (qsizetype i = 1; i < lines.size(); ++i)
        rows << lines[i].trimmed().split(',');
    return rows;
}

double angleBetween(double a, double b)
{
    return std::abs(std::remainder(a - b, 360.0));
}

// The bending of a ray through an exponential atmosphere (refractivity 306 at the ground, the
// 1013.25 hPa, 10 °C, 50 % of the program's, scale height 7.35 km) that leaves the station at
// the apparent elevation, degrees: Bouguer's n·r·cos e constant, integrated in r = r₀ + u²,
// which takes the grazing ray's singularity away.
double rayTracedRefractionDeg(double apparentDeg)
{
    constexpr double kEarthKm = 6371;
    constexpr double kScaleKm = 7.35;
    constexpr double kSurfaceN = 306e-6;
    const auto n = [](double h) { return 1 + kSurfaceN * std::exp(-h / kScaleKm); };
    const double invariant = n(0) * kEarthKm * std::cos(apparentDeg * kPi / 180);
    constexpr int kSteps = 40000;
    const double top = std::sqrt(150.0);
    double bending = 0;
    for (int i = 0; i < kSteps; ++i) {
        const double u = (i + 0.5) * top / kSteps;
        const double h = u * u;
        const double r = kEarthKm + h;
        const double root = n(h) * n(h) * r * r - invariant * invariant;
        if (root > 0) {
            const double slope = -kSurfaceN / kScaleKm * std::exp(-h / kScaleKm);
            bending -= invariant / (n(h) * std::sqrt(root)) * slope * 2 * u * top / kSteps;
        }
    }
    return bending * 180 / kPi;
}

} // namespace

class TestSky : public QObject
{
    Q_OBJECT

private slots:
    void moonPlaces_data();
    void moonPlaces();
    void pathLoss_data();
    void pathLoss();
    void beamFill();
    void moonBrightness();
    void echo();
    void sunGalactic_data();
    void sunGalactic();
    void skyOfTheZenith();
    void skyModelAtItsEnds();
    void geostationary_data();
    void geostationary();
    void refractionDownToTheHorizon_data();
    void refractionDownToTheHorizon();
    void risingMoonIsSeen();
};

void TestSky::moonPlaces_data()
{
    QTest::addColumn<QStringList>("row");
    for (const QStringList &row : rowsOf("moon-places.csv"))
        QTest::newRow(qPrintable(row[0] + " " + row[1])) << row;
}

void TestSky::moonPlaces()
{
    QFETCH(QStringList, row);
    const std::optional<GeoPosition> where = locatorCentre(str(row[0]));
    QVERIFY(where);
    const MoonPlace moon = moonPlace(*where, utcOf(row[1]));
    // Optical refraction against radio: up to 0.02° at these elevations, within the 0.05°.
    QVERIFY2(std::abs(moon.sky.elevation - row[2].toDouble()) < 0.05, qPrintable(QString::number(moon.sky.elevation)));
    QVERIFY2(angleBetween(moon.sky.azimuth, row[3].toDouble()) < 0.05, qPrintable(QString::number(moon.sky.azimuth)));
    QVERIFY2(std::abs(moon.distanceKm - row[4].toDouble()) < 50, qPrintable(QString::number(moon.distanceKm)));
    QVERIFY2(std::abs(moon.geocentricKm - row[5].toDouble()) < 50, qPrintable(QString::number(moon.geocentricKm)));
    QVERIFY(std::abs(moon.diameterDeg - row[6].toDouble()) < 0.0005);
    const double doppler = echoDopplerHz(1296, moon.rangeRateMPerS);
    QVERIFY2(std::abs(doppler - row[7].toDouble()) < 10, qPrintable(QString::number(doppler)));
}

void TestSky::pathLoss_data()
{
    QTest::addColumn<double>("km");
    QTest::addColumn<double>("mhz");
    for (const double km : {356500.0, 406700.0}) {
        for (const double mhz : {144.0, 432.0, 1296.0, 10368.0})
            QTest::addRow("%.0f km, %.0f MHz", km, mhz) << km << mhz;
    }
}

void TestSky::pathLoss()
{
    QFETCH(double, km);
    QFETCH(double, mhz);
    // 10·log10((4π)³·r⁴/(σ·λ²)), σ = 0.065·π·(1737.4 km)², λ = c/f.
    const double r = km * 1000;
    const double sigma = 0.065 * 3.14159265358979 * 1737.4e3 * 1737.4e3;
    const double lambda = 299792458 / (mhz * 1e6);
    const double expected = 10 * std::log10(std::pow(4 * 3.14159265358979, 3) * std::pow(r, 4) / (sigma * lambda * lambda));
    QVERIFY(std::abs(emePathLossDb(r, mhz) - expected) < 1e-9);
}

void TestSky::beamFill()
{
    // A beam ten times the moon takes in 1 − 2^(−1/100) of it; one as wide, half.
    QVERIFY(std::abs(moonBeamFill(0.5, 5) - (1 - std::pow(2.0, -0.01))) < 1e-15);
    QVERIFY(std::abs(moonBeamFill(0.5, 5) - 0.00691) < 1e-5);
    QCOMPARE(moonBeamFill(0.52, 0.52), 0.5);
}

void TestSky::moonBrightness()
{
    const double at23cm = 299792458 / 0.23 / 1e6;
    const double at3cm = 299792458 / 0.03 / 1e6;
    QVERIFY(std::abs(moonBrightnessK(at23cm) - 225.7) < 1e-9);
    QVERIFY(std::abs(moonBrightnessK(at3cm) - 210.6) < 1e-9);
    QCOMPARE(moonBrightnessK(144), 225.7);   // held beyond 23 cm
    QCOMPARE(moonBrightnessK(24048), 210.6); // and beyond 3 cm
    // The geometric middle of the two wavelengths is the middle of the two temperatures.
    const double middle = 299792458 / std::sqrt(0.23 * 0.03) / 1e6;
    QVERIFY(std::abs(moonBrightnessK(middle) - (225.7 + 210.6) / 2) < 1e-9);
}

void TestSky::echo()
{
    // 1 kW with isotropic antennas at the path loss: P/loss; S/N in 50 Hz at 100 K.
    const double r = 384400e3;
    const double received = echoPowerW(1000, 1, 1, 1296, r);
    QVERIFY(std::abs(10 * std::log10(1000 / received) - emePathLossDb(r, 1296)) < 1e-9);
    const double snr = echoSnrDb(received, 100, 50);
    QVERIFY(std::abs(snr - 10 * std::log10(received / (1.380649e-23 * 100 * 50))) < 1e-9);
}

void TestSky::sunGalactic_data()
{
    QTest::addColumn<QStringList>("row");
    for (const QStringList &row : rowsOf("sun-galactic.csv"))
        QTest::newRow(qPrintable(row[0])) << row;
}

void TestSky::sunGalactic()
{
    QFETCH(QStringList, row);
    const UtcTime when = utcOf(row[0]);
    const GalacticPosition sun = ::sunGalactic(when);
    QVERIFY2(angleBetween(sun.longitude, row[1].toDouble()) < 0.05, qPrintable(QString::number(sun.longitude)));
    QVERIFY2(std::abs(sun.latitude - row[2].toDouble()) < 0.05, qPrintable(QString::number(sun.latitude)));
    // In December the sun stands before the galactic centre, a VHF figure spoilt; in March and
    // September far from the plane; in June before the anticentre, in the plane too.
    QCOMPARE(galaxyAddsNoise(144, sun), std::abs(row[2].toDouble()) < 10);
    QVERIFY(!galaxyAddsNoise(2320, sun));
}

void TestSky::skyOfTheZenith()
{
    // The zenith of a place at the galactic north pole's declination, 27.13°, passes through
    // the pole (b = 90°) once a sidereal day, when the pole's right ascension culminates;
    // there is no refraction at the zenith.
    const GeoPosition where{27.128, 0};
    double best = -90;
    for (int minute = 0; minute < 24 * 60; minute += 2) {
        const GalacticPosition zenith
            = galacticOfSky(where, UtcTime{2025, 3, 20, minute / 60, minute % 60, 0}, SkyPosition{90, 0});
        best = std::max(best, zenith.latitude);
    }
    QVERIFY2(best > 89.5, qPrintable(QString::number(best)));
}

void TestSky::skyModelAtItsEnds()
{
    // At 408 MHz the galaxy's own figures: 16 K at the poles, 76 K in the plane at the
    // anticentre, 376 K at the centre, on the cosmic 2.725 K.
    QVERIFY(std::abs(skyTemperatureTowardsK(408, {0, 90}) - (2.725 + 16 + 60 * std::exp(-18.0) * 6)) < 1e-9);
    QVERIFY(std::abs(skyTemperatureTowardsK(408, {180, 0}) - (2.725 + 76)) < 1e-6);
    QVERIFY(std::abs(skyTemperatureTowardsK(408, {0, 0}) - (2.725 + 376)) < 1e-9);
    QVERIFY(std::abs(skyTemperatureTowardsK(408, {360, -0.0}) - skyTemperatureTowardsK(408, {0, 0})) < 1e-9);
    // The glow falls as f^−2.75: at 144 MHz 17.5 times the 408 MHz figure, at 10 GHz the
    // cosmic background alone.
    const double ratio = (skyTemperatureTowardsK(144, {0, 0}) - 2.725) / 376;
    QVERIFY(std::abs(ratio - std::pow(144.0 / 408, -2.75)) < 1e-12);
    QVERIFY(skyTemperatureTowardsK(10368, {0, 0}) < 2.725 + 0.5);
}

void TestSky::geostationary_data()
{
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    QTest::addColumn<double>("satellite");
    QTest::newRow("due south of 26° E") << 50.0 << 26.0 << 26.0;
    QTest::newRow("JO65") << 55.5 << 13.0 << 26.0;
    QTest::newRow("west of it, far north") << 64.0 << -20.0 << 26.0;
    QTest::newRow("the southern hemisphere") << -33.9 << 18.4 << 26.0;
    QTest::newRow("east of it, low") << 35.0 << 100.0 << 26.0;
}

void TestSky::geostationary()
{
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    QFETCH(double, satellite);
    // By hand: the WGS84 station and the satellite in the Earth's axes, turned by
    // Rz(−λ) then Ry(φ − 90°)... written as a matrix of east, north and up rows.
    const double deg = 3.14159265358979323846 / 180;
    const double a = 6378137.0;
    const double f = 1 / 298.257223563;
    const double e2 = f * (2 - f);
    const double phi = latitude * deg;
    const double lambda = longitude * deg;
    const double n = a / std::sqrt(1 - e2 * std::sin(phi) * std::sin(phi));
    const double station[3] = {n * std::cos(phi) * std::cos(lambda), n * std::cos(phi) * std::sin(lambda),
                               n * (1 - e2) * std::sin(phi)};
    const double sat[3] = {42164e3 * std::cos(satellite * deg), 42164e3 * std::sin(satellite * deg), 0};
    const double d[3] = {sat[0] - station[0], sat[1] - station[1], sat[2] - station[2]};
    const double rows[3][3] = {{-std::sin(lambda), std::cos(lambda), 0},
                               {-std::sin(phi) * std::cos(lambda), -std::sin(phi) * std::sin(lambda), std::cos(phi)},
                               {std::cos(phi) * std::cos(lambda), std::cos(phi) * std::sin(lambda), std::sin(phi)}};
    double enu[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            enu[i] += rows[i][j] * d[j];
    const double azimuth = std::fmod(std::atan2(enu[0], enu[1]) / deg + 360, 360);
    const double elevation = std::atan2(enu[2], std::hypot(enu[0], enu[1])) / deg;
    const SatelliteAim aim = geostationaryAim({latitude, longitude}, satellite);
    QVERIFY2(angleBetween(aim.azimuth, azimuth) < 0.05, qPrintable(QString::number(aim.azimuth)));
    QVERIFY2(std::abs(aim.elevation - elevation) < 0.05, qPrintable(QString::number(aim.elevation)));
    QVERIFY(aim.refractedElevation > aim.elevation);
    if (longitude == satellite) {
        QVERIFY(std::abs(aim.azimuth - 180) < 1e-9);
        QVERIFY(std::abs(aim.skewDeg) < 1e-9);
    } else {
        // The polarisation turns one way east of the satellite and the other way west of it,
        // and the other way again south of the equator; on a spherical Earth by the textbook
        // formula atan(sin Δλ / tan φ).
        const double textbook = std::atan(std::sin((longitude - satellite) * deg) / std::tan(phi)) / deg;
        QVERIFY2(std::abs(aim.skewDeg - textbook) < 1.5, qPrintable(QString::number(aim.skewDeg) + " " + QString::number(textbook)));
    }
}

void TestSky::refractionDownToTheHorizon_data()
{
    QTest::addColumn<double>("apparent");
    for (const double e : {0.0, 0.25, 0.5, 1.0, 2.0, 3.0, 4.0, 5.0, 7.0, 10.0, 15.0, 30.0, 60.0, 89.0})
        QTest::newRow(qPrintable(QString::number(e))) << e;
}

void TestSky::refractionDownToTheHorizon()
{
    // A body at the geometric elevation that a ray seen at `apparent` comes from is seen there,
    // within 0.05°, down to the ray along the horizon (a body 0.7° below it).
    QFETCH(double, apparent);
    const double geometric = apparent - rayTracedRefractionDeg(apparent);
    const double seen = radioRefractedElevationDeg(geometric);
    QVERIFY2(std::abs(seen - apparent) < 0.05, qPrintable(QString("%1 for %2").arg(seen).arg(apparent)));
}

void TestSky::risingMoonIsSeen()
{
    // From JO65 at 12:43 UTC on 12 January 2025 the moon's centre stands 0.40° above the radio
    // horizon (0.34° below the geometric one): it is up, and its echo is counted.
    const MoonPlace moon = moonPlace(*locatorCentre("JO65"), utcOf("2025-01-12T12:43Z"));
    QVERIFY2(std::abs(moon.sky.elevation - 0.40) < 0.05, qPrintable(QString::number(moon.sky.elevation)));
}

QTEST_APPLESS_MAIN(TestSky)
#include "tst_sky.moc"
