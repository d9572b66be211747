// The G/T record: locators, the sun's place against an independent computation, the
// sun-size correction and the report's filled and added lines.
#include "calc/gtrecord.h"
#include "physics/sunposition.h"
#include "testsupport.h"

#include <cmath>

namespace {

// Checks the calculations behind a G/T record against figures obtained another way: the sun's
// place against a second computation, the correction for the sun's size against a numerical
// integral, and the readers and the report against tables of expected results. A locator becomes a
// position, position and time give the sun's place, and the report takes these with the record's
// dish, flux and receiver. The report tests pass in ready-made lines, then check which of them
// were filled in, which stayed untouched and which were added at the end, and in what order. Each
// test builds its own record, so their order does not matter.
constexpr double kDegree = M_PI / 180;

// The sun's place by NOAA's solar calculator (Meeus's low-precision theory) with its optical
// refraction: written apart from the program's ERFA path, to check it.
SkyPosition noaaSun(const GeoPosition &where, const UtcTime &t)
{
    // Counts the year from March so that the leap day falls at its end: January and February
    // become months 10 and 11 of the year before. For February 2025 a is 1, y 6824 and m 11.
    const int a = (14 - t.month) / 12;
    const int y = t.year + 4800 - a;
    const int m = t.month + 12 * a - 3;
    // The divisions must stay whole-number ones, since their rounding down places the month
    // lengths and leap years. For 16 February 2025 the sum is 16 + 337 + 2490760 + 1706 - 68 + 17
    // - 32045 = 2460723.
    const double jdn = t.day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
    // Julian days begin at noon, so half a day is taken off to reach midnight before the time is
    // added: 10:00 on that day is 2460722.9167. The 60.0 keeps the minutes from being lost in a
    // whole-number division.
    const double jd = jdn - 0.5 + (t.hour + t.minute / 60.0) / 24;
    // Days since noon of 1 January 2000, the epoch the coefficients below refer to; T is the same
    // span in centuries of 36525 days.
    const double n = jd - 2451545;
    const double T = n / 36525;
    const double l0 = std::fmod(280.46646 + T * (36000.76983 + T * 0.0003032), 360);
    const double anomaly = 357.52911 + T * (35999.05029 - 0.0001537 * T);
    // The difference between the sun's true and mean place along its orbit, in degrees; it is
    // added to the mean longitude below.
    const double centre = std::sin(anomaly * kDegree) * (1.914602 - T * (0.004817 + 0.000014 * T))
                          + std::sin(2 * anomaly * kDegree) * (0.019993 - 0.000101 * T)
                          + std::sin(3 * anomaly * kDegree) * 0.000289;
    const double omega = 125.04 - 1934.136 * T;
    // The constant allows for aberration and the sine term for nutation, which turns the sum into
    // the apparent longitude.
    const double longitude = (l0 + centre - 0.00569 - 0.00478 * std::sin(omega * kDegree)) * kDegree;
    // Nested from seconds to minutes to degrees: 23° 26′ 21.448″, changing slowly with T.
    const double obliquity = (23 + (26 + (21.448 - T * (46.815 + T * (0.00059 - T * 0.001813))) / 60) / 60
                              + 0.00256 * std::cos(omega * kDegree))
                             * kDegree;
    const double declination = std::asin(std::sin(obliquity) * std::sin(longitude));
    // Sine and cosine go in separately so that the quadrant comes out right; an arctangent of
    // their quotient would confuse opposite halves of the year.
    const double rightAscension = std::atan2(std::cos(obliquity) * std::sin(longitude), std::cos(longitude));
    // Grows by a little over 360 degrees a day and is not reduced to one turn, since the hour
    // angle made from it is used just in sines and cosines. East longitude is positive, hence the
    // plus sign below.
    const double sidereal = 280.46061837 + 360.98564736629 * n + T * T * 0.000387933;
    const double hourAngle = (sidereal + where.longitude) * kDegree - rightAscension;
    const double latitude = where.latitude * kDegree;
    const double elevation = std::asin(std::sin(latitude) * std::sin(declination)
                                       + std::cos(latitude) * std::cos(declination) * std::cos(hourAngle));
    // Measured from north through east: after noon the hour angle is positive, the first argument
    // negative, and the azimuth falls in the west.
    const double azimuth = std::atan2(-std::sin(hourAngle), std::tan(declination) * std::cos(latitude)
                                                                - std::sin(latitude) * std::cos(hourAngle));
    double degrees = elevation / kDegree;
    const double tangent = std::tan(elevation);
    // The refraction formula gives seconds of arc, hence the 3600. At 10 degrees it lifts the sun
    // by about 0.088 degrees, more than sunPositions() tolerates, so it cannot be left out. At 5
    // degrees and below nothing is added, which is why that test insists on a higher sun.
    if (degrees > 5)
        degrees += (58.1 / tangent - 0.07 / std::pow(tangent, 3) + 0.000086 / std::pow(tangent, 5)) / 3600;
    // The arctangent lies between -180 and 180; adding a turn before the remainder maps -90 to 270
    // and leaves 90 as it is.
    return {degrees, std::fmod(azimuth / kDegree + 360, 360)};
}

// Takes the result without asking whether there is one, so the text must be a valid time such as
// 2025-02-16T05:00Z.
UtcTime at(const char *text)
{
    return *readUtcTime(text);
}

} // namespace

class TestGtRecord : public QObject
{
    Q_OBJECT

private slots:
    void locators_data();
    void locators();
    void sunPositions_data();
    void sunPositions();
    void times_data();
    void times();
    void sunSize_data();
    void sunSize();
    void sunSizes_data();
    void sunSizes();
    void dishLimits_data();
    void dishLimits();
    void reportWithoutRecord();
    void reportWithRecord_data();
    void reportWithRecord();
    void galaxyBehindTheSun_data();
    void galaxyBehindTheSun();
    void galaxyBehindTheColdSky();
};

void TestGtRecord::locators_data()
{
    QTest::addColumn<QString>("locator");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    QTest::addColumn<QString>("written");
    // The centre of the square, not its corner: J is 9·20 - 180 = 0, the digit 6 adds 12 and half
    // a square 1, giving 13 east; O is 14·10 - 90 = 50, and 5 with a half gives 55.5 north.
    QTest::newRow("square") << "JO65" << true << 55.5 << 13.0 << "JO65";
    // A subsquare is 5 minutes of longitude by 2.5 of latitude. From 24 east, l adds 55 minutes
    // and half a subsquare 2.5, giving 24.958333.
    QTest::newRow("subsquare") << "KP20le" << true << 60.1875 << 24.958333 << "KP20le";
    QTest::newRow("any case") << "kp20LE" << true << 60.1875 << 24.958333 << "KP20le";
    QTest::newRow("extended square") << "FN31pr54" << true << 41.727083 << -72.704167 << "FN31pr54";
    // The last pair divides the cell of FN31pr54 by 24 each way, so the centre moves by less than
    // 0.005 degrees from the row above.
    QTest::newRow("ten characters") << "FN31pr54aa" << true << 41.725087 << -72.708160 << "FN31pr54aa";
    QTest::newRow("south and west") << "GG66" << true << -23.5 << -47.0 << "GG66";
    QTest::newRow("too short") << "JO6" << false << 0.0 << 0.0 << "";
    QTest::newRow("a field alone") << "JO" << false << 0.0 << 0.0 << "";
    QTest::newRow("odd length") << "KP20l" << false << 0.0 << 0.0 << "";
    // Fields run from A to R, 18 of them; subsquares run from A to X, 24 of them, which the next
    // row checks.
    QTest::newRow("field past R") << "SP20" << false << 0.0 << 0.0 << "";
    QTest::newRow("subsquare past X") << "KP20ly" << false << 0.0 << 0.0 << "";
    QTest::newRow("letters for digits") << "KPAA" << false << 0.0 << 0.0 << "";
    QTest::newRow("twelve characters") << "FN31pr54aa00" << false << 0.0 << 0.0 << "";
    QTest::newRow("a blank") << "KP20 e" << false << 0.0 << 0.0 << "";
}

void TestGtRecord::locators()
{
    QFETCH(QString, locator);
    QFETCH(bool, valid);
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    QFETCH(QString, written);
    const std::optional<GeoPosition> centre = locatorCentre(str(locator));
    QCOMPARE(centre.has_value(), valid);
    std::string canonical;
    const std::optional<CheckMessage> problem = readLocator(str(locator), canonical);
    // The two functions must agree on what is valid: one gives no position exactly where the other
    // gives a message.
    QCOMPARE(!problem, valid);
    // A refused locator has no centre, so the test ends before the position is read.
    if (!valid) {
        QCOMPARE(problem->text,
                 std::string("ロケーターが正しくありません（JO65、KP20le、FN31pr54 のように 4、6、8、10 文字で）"));
        return;
    }
    // Half a ten-character cell is about 0.000087 degrees of latitude, so this tolerance still
    // tells the centre of the smallest cell from its edge.
    QVERIFY(std::abs(centre->latitude - latitude) < 1e-5);
    QVERIFY(std::abs(centre->longitude - longitude) < 1e-5);
    QCOMPARE(QString::fromStdString(canonical), written);
}

void TestGtRecord::sunPositions_data()
{
    QTest::addColumn<QString>("locator");
    QTest::addColumn<QString>("time");
    QTest::newRow("Helsinki, a winter morning") << "KP20le"
                                                << "2025-02-16T10:00Z";
    QTest::newRow("Connecticut, near local noon at midsummer") << "FN31pr"
                                                               << "2025-06-21T16:50Z";
    QTest::newRow("Sydney, southern summer noon") << "QF56od"
                                                  << "2025-01-10T02:00Z";
    QTest::newRow("Fiji, west of the date line") << "RH92"
                                                 << "2025-03-01T23:30Z";
    // The same instant as in the row above, at longitude -171 against 179. The places are ten
    // degrees apart across the date line, not 350.
    QTest::newRow("Samoa, east of the date line") << "AH46"
                                                  << "2025-03-01T23:30Z";
    QTest::newRow("Sao Paulo, afternoon in the west") << "GG66"
                                                      << "2025-08-01T19:00Z";
    QTest::newRow("Tokyo, afternoon") << "PM95"
                                      << "2025-10-05T05:00Z";
}

void TestGtRecord::sunPositions()
{
    QFETCH(QString, locator);
    QFETCH(QString, time);
    const GeoPosition where = *locatorCentre(str(locator));
    const SkyPosition found = sunPosition(where, at(qPrintable(time)));
    const SkyPosition expected = noaaSun(where, at(qPrintable(time)));
    // Guards the rows and not the program: with the sun lower, noaaSun() adds no refraction and
    // the comparison would mean nothing.
    QVERIFY2(expected.elevation > 5, "the reference's refraction holds above 5 degrees");
    QVERIFY2(std::abs(found.elevation - expected.elevation) < 0.05,
             qPrintable(QString("EL %1 against %2").arg(found.elevation).arg(expected.elevation)));
    // Folds the difference into half a turn either way, so 359.99 against 0.01 counts as 0.02
    // apart and not as 359.98.
    const double azimuthApart = std::abs(std::remainder(found.azimuth - expected.azimuth, 360));
    QVERIFY2(azimuthApart < 0.05, qPrintable(QString("AZ %1 against %2").arg(found.azimuth).arg(expected.azimuth)));
    QVERIFY(found.azimuth >= 0 && found.azimuth < 360);
}

void TestGtRecord::times_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("a time") << "2025-02-16T10:00Z" << true;
    QTest::newRow("leap day") << "2024-02-29T23:59Z" << true;
    QTest::newRow("no leap day") << "2025-02-29T10:00Z" << false;
    QTest::newRow("hour 24") << "2025-02-16T24:00Z" << false;
    QTest::newRow("minute 60") << "2025-02-16T10:60Z" << false;
    // As long as a proper year, and a number to many parsers, so length and value alone would not
    // catch it.
    QTest::newRow("a sign in the year") << "+025-02-16T10:00Z" << false;
    QTest::newRow("no zone") << "2025-02-16T10:00" << false;
    QTest::newRow("seconds") << "2025-02-16T10:00:00Z" << false;
    QTest::newRow("another zone") << "2025-02-16T10:00+01" << false;
    QTest::newRow("a blank for T") << "2025-02-16 10:00Z" << false;
    QTest::newRow("empty") << "" << false;
}

void TestGtRecord::times()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    UtcTime time;
    const std::optional<CheckMessage> problem = readRecordTime(str(text), time);
    QCOMPARE(!problem, valid);
    // Writing the time out again must give the very text that was read, which checks each field at
    // once.
    if (valid)
        QCOMPARE(QString::fromStdString(isoTime(time)), text);
}

void TestGtRecord::sunSize_data()
{
    QTest::addColumn<double>("mhz");
    QTest::addColumn<double>("dish");
    QTest::addColumn<double>("ratio"); // the sun's diameter over the beamwidth
    // The wavelength in millimetres is 300000/MHz, so 28.94 mm on a 3000 mm dish gives a beam of
    // 0.675 degrees.
    const double beam = 70 * (300000 / 10368.0) / 3000;
    QTest::newRow("3 m at 10368 MHz, radio sun") << 10368.0 << 3000.0 << 0.5 / beam;
    // 1296 MHz is an eighth of 10368, so the beam is eight times as wide and the sun fills about
    // 0.09 of it.
    QTest::newRow("3 m at 1296 MHz, radio sun") << 1296.0 << 3000.0 << 0.5 / (beam * 8);
    for (const double ratio : {0.5, 1.0, 2.0, 3.0})
        QTest::addRow("sun %.1f beams", ratio) << 10368.0 << 3000.0 << ratio;
}

void TestGtRecord::sunSize()
{
    QFETCH(double, mhz);
    QFETCH(double, dish);
    QFETCH(double, ratio);
    const double beamwidth = 70 * (300000 / mhz) / dish;
    const SunSizeCorrection correction = sunSizeCorrection(mhz, dish, ratio * beamwidth);
    QVERIFY(std::abs(correction.beamwidth - beamwidth) < 1e-12);
    // A sun exactly as wide as the beam still counts as unresolved; the row with 1.0 stands on
    // this limit.
    QCOMPARE(correction.resolved, ratio > 1);
    // A uniform disk of radius R in a Gaussian beam: K = disk area / the beam's integral over
    // the disk, here by Simpson's rule over the radius.
    const double radius = ratio * beamwidth / 2;
    // Simpson's rule needs an even number of steps.
    const int steps = 2000;
    double integral = 0;
    for (int i = 0; i <= steps; ++i) {
        const double r = radius * i / steps;
        // Half power falls at half the beamwidth from the axis: r = beamwidth/2 gives exp(-ln 2) =
        // 0.5.
        const double beam = std::exp(-4 * std::log(2) * r * r / (beamwidth * beamwidth));
        // Weights 1, 4, 2, … 4, 1; 2πr is the length of the ring at radius r, which turns the
        // integral over the disk into one over the radius.
        integral += (i == 0 || i == steps ? 1 : i % 2 ? 4 : 2) * 2 * M_PI * r * beam;
    }
    integral *= radius / steps / 3;
    // For a sun one beam wide this is ln 2 / (1 - 1/2) = 1.386; for a very small sun it goes
    // towards 1, no correction.
    const double k = M_PI * radius * radius / integral;
    QVERIFY2(std::abs(correction.k - k) < 1e-9, qPrintable(QString("K %1 against %2").arg(correction.k).arg(k)));
}

void TestGtRecord::sunSizes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("degrees");
    // Leaving the field empty is allowed and gives 0.5 degrees. In this table -1 stands for a
    // refused text.
    QTest::newRow("empty: the radio sun") << "" << 0.5;
    QTest::newRow("VHF sun") << "0.7" << 0.7;
    QTest::newRow("zero") << "0" << -1.0;
    QTest::newRow("negative") << "-0.5" << -1.0;
    QTest::newRow("past 5 degrees") << "5.5" << -1.0;
    QTest::newRow("no number") << "half" << -1.0;
}

void TestGtRecord::sunSizes()
{
    QFETCH(QString, text);
    QFETCH(double, degrees);
    double read = 0;
    const std::optional<CheckMessage> problem = readSunSize(str(text), read);
    QCOMPARE(!problem, degrees > 0);
    if (degrees > 0)
        QCOMPARE(read, degrees);
    else
        QCOMPARE(problem->text, std::string("太陽の大きさは度で 5 以下の正の数を入れてください（例: 0.5）"));
}

void TestGtRecord::dishLimits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("none") << "" << true;
    QTest::newRow("a 1 km dish, the largest") << "1000000" << true;
    QTest::newRow("past it") << "1000000.001" << false;
    QTest::newRow("zero") << "0" << false;
    // The smallest double above 0. It has to be taken as a positive number and not be refused as
    // zero or as out of range.
    QTest::newRow("the smallest above 0") << "4.9e-324" << true;
}

void TestGtRecord::dishLimits()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    std::optional<double> mm;
    const std::optional<CheckMessage> problem = readDishDiameter(str(text), mm);
    QCOMPARE(!problem, valid);
    // An empty text is no error but leaves no diameter either, so acceptance alone does not mean
    // that a dish is known.
    QCOMPARE(mm.has_value(), valid && !text.isEmpty());
}

void TestGtRecord::reportWithoutRecord()
{
    const ReportLines seed{"Измерение: дата и время    @  UTC", "EL=      AZ=    ", "Частота= 1296 MHz",
                           "G/T = -1.01  db/k  "};
    GtRecord record;
    record.time = at("2025-02-16T05:00Z");
    ReportLines expected = seed;
    expected[0] = "Измерение: дата и время 2025-02-16 @ 05:00 UTC";
    // With just a time in the record, the first line is filled in and nothing is added; the EL and
    // AZ line keeps its blanks, since without a locator there is no sun's place.
    QCOMPARE(recordedGtReport(GtMeasurement{seed, -1.01, 1296, 3.0, 2.0, 120}, record), expected);
}

void TestGtRecord::reportWithRecord_data()
{
    QTest::addColumn<QString>("locator");
    QTest::addColumn<QString>("time");
    QTest::addColumn<double>("dish");
    QTest::addColumn<double>("sunDegrees");
    QTest::addColumn<bool>("estimate");
    QTest::addColumn<double>("noiseFigure"); // none below 0
    QTest::addColumn<QStringList>("added");
    const QString flux = "Поток: Learmonth 0500 UTC 2025 Feb 16, 125.8 (610–1415 MHz)";
    // The expected lines also fix their order: station, flux, any remark on the sun's height, then
    // the sun's galactic place. An empty locator, a dish of 0 and a noise figure below 0 mean that
    // the record goes without them.
    QTest::newRow("station and flux") << "KP20le"
                                      << "2025-02-16T10:00Z" << 0.0 << 0.5 << false << -1.0
                                      << QStringList{"Станция: KP20le", flux,
                                                     "Солнце в Галактике: l = 44.5, b = -47.1"};
    QTest::newRow("an estimated flux") << ""
                                       << "2025-02-16T10:00Z" << 0.0 << 0.5 << true << -1.0
                                       << QStringList{flux + " оценка"};
    QTest::newRow("a low sun") << "KP20le"
                               << "2025-02-16T07:00Z" << 0.0 << 0.5 << false << -1.0
                               << QStringList{"Станция: KP20le", flux,
                                              "太陽の仰角が 10° より低く、地面と大気の雑音で結果がゆがみます",
                                              "Солнце в Галактике: l = 44.3, b = -47.0"};
    // A sun under the horizon is also lower than 10 degrees, but just the stronger of the two
    // remarks is expected.
    QTest::newRow("below the horizon") << "KP20le"
                                       << "2025-02-16T00:00Z" << 0.0 << 0.5 << false << -1.0
                                       << QStringList{"Станция: KP20le", flux,
                                                      "太陽は地平線の下です: この時刻には太陽雑音を測れません",
                                                      "Солнце в Галактике: l = 44.0, b = -46.8"};
    // The sun fills 0.5/0.675 of the beam, which makes K 1.202, or 0.80 dB: 17.05 + 0.80 = 17.85.
    QTest::newRow("the dish's correction")
        << ""
        << "2025-02-16T10:00Z" << 3000.0 << 0.5 << false << -1.0
        << QStringList{flux, "ШДН 0.68 гр, K = 1.202", "G/T с поправкой = 17.85  db/k"};
    // 0.7 degrees is wider than the beam of 0.675, so the remark on a resolved sun appears; K =
    // 1.418 is 1.52 dB, and 17.05 + 1.52 = 18.57.
    QTest::newRow("a sun wider than the beam")
        << ""
        << "2025-02-16T10:00Z" << 3000.0 << 0.7 << false << -1.0
        << QStringList{flux, "ШДН 0.68 гр, K = 1.418",
                       "ビームが太陽より狭く、太陽が分解されています: 補正 K は太陽面の明るさの分布によって変わります",
                       "G/T с поправкой = 18.57  db/k"};
    // The station's dish and receiver at the page's flux: what it should have read, and how far off.
    QTest::newRow("a receiver") << ""
                                << "2025-02-16T10:00Z" << 3000.0 << 0.5 << false << 1.0
                                << QStringList{flux, "ШДН 0.68 гр, K = 1.202", "G/T с поправкой = 17.85  db/k",
                                               "Прогноз шума Солнца 12.25 db, разница +4.75 db"};
}

void TestGtRecord::reportWithRecord()
{
    QFETCH(QString, locator);
    QFETCH(QString, time);
    QFETCH(double, dish);
    QFETCH(double, sunDegrees);
    QFETCH(bool, estimate);
    QFETCH(double, noiseFigure);
    QFETCH(QStringList, added);
    const ReportLines seed{"Измерение: дата и время    @  UTC", "EL=      AZ=    ", "Частота= 10368 MHz",
                           "G/T = 17.05  db/k  "};
    GtRecord record;
    record.time = at(qPrintable(time));
    record.locator = str(locator);
    if (dish > 0)
        record.dishMm = dish;
    record.sunSizeDeg = sunDegrees;
    record.fluxSource
        = fluxSourceText(FluxSource{"Learmonth", "0500", "2025 Feb 16", 125.8, "610–1415", estimate, std::nullopt});
    // 0 dB would be a receiver too, so the table marks its absence by a value below 0.
    if (noiseFigure >= 0)
        record.receiver = StationReceiver{noiseFigure, 0, 0.55};
    // 50.1 is 17.0 dB as a plain ratio. The row with a receiver relies on the 17.0: a forecast of
    // 12.25 dB and a difference of +4.75 dB add up to it.
    const ReportLines lines = recordedGtReport(GtMeasurement{seed, 17.05, 10368, 17.0, 50.1, 125}, record);
    // Settles the number of lines before they are indexed and cut into ranges below.
    QCOMPARE(int(lines.size()), int(seed.size()) + int(added.size()));
    QCOMPARE(lines[0], "Измерение: дата и время " + reportTime(record.time) + " UTC");
    if (locator.isEmpty()) {
        QCOMPARE(lines[1], seed[1]);
    } else {
        // Takes the program's own sun position as given, since sunPositions() checks that apart;
        // here it matters that the line is filled with it, to one decimal.
        const SkyPosition sun = sunPosition(*locatorCentre(str(locator)), record.time);
        char expected[64];
        std::snprintf(expected, sizeof expected, "EL= %.1f  AZ= %.1f", sun.elevation, sun.azimuth);
        QCOMPARE(lines[1], std::string(expected));
    }
    // The other lines passed in stay as they were, so the uncorrected G/T remains beside the
    // corrected one added at the end.
    QCOMPARE(std::vector<std::string>(lines.begin() + 2, lines.begin() + int(seed.size())),
             std::vector<std::string>(seed.begin() + 2, seed.end()));
    QStringList tail;
    for (std::size_t i = seed.size(); i < lines.size(); ++i)
        tail << QString::fromStdString(lines[i]);
    QCOMPARE(tail, added);
}

void TestGtRecord::galaxyBehindTheSun_data()
{
    QTest::addColumn<QString>("time");
    QTest::addColumn<double>("mhz");
    QTest::addColumn<bool>("warned");
    // In December the sun stands before the galactic centre; in March far from the plane.
    QTest::newRow("December at 144 MHz") << "2025-12-21T10:00Z" << 144.0 << true;
    QTest::newRow("March at 144 MHz") << "2025-03-20T10:00Z" << 144.0 << false;
    // The sun stands in the same place as in the first row, but galactic noise falls steeply with
    // frequency, so no warning is due.
    QTest::newRow("December at 2320 MHz") << "2025-12-21T10:00Z" << 2320.0 << false;
    // Near the plane at 23 cm the sky behind the sun is 5 K against 4 K: less than 0.1 dB.
    QTest::newRow("New Year at 1296 MHz") << "2027-01-01T10:00Z" << 1296.0 << false;
}

void TestGtRecord::galaxyBehindTheSun()
{
    QFETCH(QString, time);
    QFETCH(double, mhz);
    QFETCH(bool, warned);
    GtRecord record;
    record.time = at(qPrintable(time));
    // The text names 144 MHz for all rows; what differs between them is the frequency passed as a
    // number in the measurement.
    const ReportLines seed{"", "", "Частота= 144 MHz", "G/T = -10.00  db/k  "};
    const ReportLines lines = recordedGtReport(GtMeasurement{seed, -10, mhz, 3, 2, 100}, record);
    // Warned, with the sun's galactic place even without a locator, and how much G/T moves at
    // a T_sys of 445 + 15 + 75 K (the average sky, the ground, a 1 dB receiver).
    QCOMPARE(int(lines.size()), int(seed.size()) + (warned ? 2 : 0));
    if (warned) {
        QCOMPARE(lines[lines.size() - 2], "Солнце в Галактике: l = 6.1, b = 0.5");
        // 10·log10(1 + (5781 − 445) / 535) = 10.40, from the rounded temperatures.
        QCOMPARE(lines.back(),
                 "太陽が銀河面の近く（b = 0.5°）にあり、その方向の空はおよそ 5781 K（平均の空は 445 K）です: "
                 "銀河の雑音で G/T は 10.41 dB ほど低く出ます（Tсист 535 K、受信機の雑音指数を 1 dB として）");
    }
}

void TestGtRecord::galaxyBehindTheColdSky()
{
    // A cold sky taken where the December sun stands is as near the plane as the sun; one at
    // the zenith of a northern station that morning is far from it.
    GtRecord record;
    record.time = at("2025-12-21T10:00Z");
    record.locator = "JO65";
    const SkyPosition sun = sunPosition(*locatorCentre("JO65"), record.time);
    const ReportLines seed{"", "", "Частота= 1296 MHz", "G/T = 10.00  db/k  "};
    // Pointing the cold sky at the sun itself makes its galactic latitude known beforehand: the
    // same 0.5 that the December sun has in galaxyBehindTheSun().
    record.coldSky = sun;
    ReportLines lines = recordedGtReport(GtMeasurement{seed, 10, 1296, 10, 10, 100}, record);
    // The place of the cold sky comes last but one and the warning about it last.
    QVERIFY(lines.at(lines.size() - 2).starts_with("Холодное небо AZ= "));
    QVERIFY(lines.at(lines.size() - 2).ends_with(": b = 0.5"));
    QVERIFY(lines.back().starts_with("冷たい空の基準が銀河面の近く（b = 0.5°）"));
    // Elevation comes first in this type, so this is the zenith with azimuth 0. readColdSky below
    // takes its texts the other way round, azimuth first.
    record.coldSky = SkyPosition{90, 0};
    lines = recordedGtReport(GtMeasurement{seed, 10, 1296, 10, 10, 100}, record);
    // The place is now the last line itself, which shows that no warning follows it.
    QVERIFY(lines.back().starts_with("Холодное небо AZ= 0.0  EL= 90.0: b = "));
    std::optional<SkyPosition> read;
    // One angle without the other is refused, while two empty fields are accepted and mean that no
    // cold sky was given.
    QVERIFY(readColdSky("180", "", read));
    QVERIFY(!readColdSky("", "", read) && !read);
    QVERIFY(!readColdSky("180", "45", read) && read->azimuth == 180 && read->elevation == 45);
}

QTEST_APPLESS_MAIN(TestGtRecord)
#include "tst_gtrecord.moc"
