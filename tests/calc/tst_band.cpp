// The log's band: the frequencies within 5 % of its centre, grouped from the lowest up.
#include "calc/band.h"
#include "testsupport.h"

#include <algorithm>

// Checks how frequencies in MHz are grouped into named bands, and how one typed band centre is
// read or refused. Qt Test runs each _data slot first to fill a table, then the slot of the same
// name once per row, where QFETCH picks up the columns. The metatype declaration lets a vector of
// doubles be such a column.
Q_DECLARE_METATYPE(std::vector<double>)

class TestBand : public QObject
{
    Q_OBJECT

private slots:
    void bandsOfFrequencies_data();
    void bandsOfFrequencies();
    void typed_data();
    void typed();
};

void TestBand::bandsOfFrequencies_data()
{
    QTest::addColumn<std::vector<double>>("mhz");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("two tunings of 23 cm") << std::vector<double>{1296.6, 1296.4} << QStringList{"1296"};
    // Given highest first, so the row also fails if the bands don't come out from the lowest up.
    QTest::newRow("23 cm and 1400 MHz, 8 % apart") << std::vector<double>{1400, 1296} << QStringList{"1296", "1400"};
    // 5 % of 10368 is 518.4 MHz, so 10450, 82 MHz off, joins the lower one's band.
    QTest::newRow("the 3 cm band's ends") << std::vector<double>{10450, 10368} << QStringList{"10368"};
    // 5 % of 1296 is 64.8 MHz: 1360.8 is in, 1361 is not.
    QTest::newRow("at the edge") << std::vector<double>{1296, 1360.8, 1361} << QStringList{"1296", "1361"};
    QTest::newRow("below 10 MHz, no whole MHz") << std::vector<double>{1.84, 144.3} << QStringList{"1.84", "144"};
    QTest::newRow("none") << std::vector<double>{} << QStringList{};
}

void TestBand::bandsOfFrequencies()
{
    QFETCH(std::vector<double>, mhz);
    QFETCH(QStringList, names);
    const std::vector<Band> bands = bandsOf(mhz);
    QStringList got;
    for (const Band &band : bands)
        got << QString::fromStdString(bandName(band));
    QCOMPARE(got, names);
    // Every frequency is in a band, the first that holds it.
    for (const double f : mhz)
        QVERIFY(std::any_of(bands.begin(), bands.end(), [f](const Band &band) { return band.holds(f); }));
}

void TestBand::typed_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("centre"); // 0 for the message
    QTest::newRow("a band") << "1296" << 1296.0;
    QTest::newRow("a fraction") << "10368.5" << 10368.5;
    QTest::newRow("zero") << "0" << 0.0;
    QTest::newRow("negative") << "-1296" << 0.0;
    // Starts with digits: a number followed by letters must be refused, not read as 23.
    QTest::newRow("no number") << "23cm" << 0.0;
    QTest::newRow("beyond 1000000") << "2e6" << 0.0;
}

void TestBand::typed()
{
    QFETCH(QString, text);
    QFETCH(double, centre);
    Band band;
    const std::optional<CheckMessage> problem = readBand(str(text), band);
    // 0 can't be a valid centre, so it marks the rows that must be refused.
    if (centre > 0) {
        QVERIFY(!problem);
        QCOMPARE(band.centreMhz, centre);
    } else {
        // A failed QVERIFY returns from the test, so the next line reads a message only when there
        // is one.
        QVERIFY(problem);
        QCOMPARE(problem->text, std::string("帯域は MHz で 0 より大きく 1000000 までの数にしてください"));
    }
}

QTEST_APPLESS_MAIN(TestBand)
#include "tst_band.moc"
