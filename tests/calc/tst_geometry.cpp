// The geometry formulas at chosen ratios, printed as the reports print them.
#include "calc/geometry.h"
#include "recordingsink.h"
#include "runtime/formatting.h"
#include "testsupport.h"

// Compares the formulas as two-decimal text, so a change in rounding or in the value taken for pi
// shows here as it would in a report. Qt Test fills the table in ratios_data() and then runs
// ratios() once for each row; the other two tests carry their numbers inline. No state passes
// between the tests.
class TestGeometry : public QObject
{
    Q_OBJECT

private slots:
    void ratios_data();
    void ratios();
    void radToDeg();
    void parabolaHeight();
};

void TestGeometry::ratios_data()
{
    QTest::addColumn<double>("fd");
    QTest::addColumn<QString>("apertureAngle");
    QTest::addColumn<QString>("edgeLoss");

    // 0.25, 0.3 and 1.0 show pi taken as 3.1415: exact pi would print 180.00, 159.22, 56.14.
    QTest::newRow("0.25") << 0.25 << "180.01" << "6.02";
    QTest::newRow("0.3") << 0.3 << "159.23" << "4.58";
    QTest::newRow("0.4") << 0.4 << "128.03" << "2.86";
    QTest::newRow("0.5") << 0.5 << "106.26" << "1.94";
    QTest::newRow("0.6") << 0.6 << "90.48" << "1.39";
    QTest::newRow("1.0") << 1.0 << "56.15" << "0.53";
    QTest::newRow("2.0") << 2.0 << "28.50" << "0.13";
    // The loss depends on the square of the ratio, the angle on its sign: 20·log10(1 +
    // 1/(16·0.25)) = 1.94 for both 0.5 and -0.5.
    QTest::newRow("-0.5") << -0.5 << "-106.26" << "1.94";
    QTest::newRow("0.1, rim beyond the focal plane") << 0.1 << "272.80" << "17.21";
}

void TestGeometry::ratios()
{
    QFETCH(double, fd);
    QFETCH(QString, apertureAngle);
    QFETCH(QString, edgeLoss);

    RecordingSink sink;
    const MathLibrary math(sink);
    QCOMPARE(QString::fromStdString(twoDecimals(ApertureAngle(fd, math).value())), apertureAngle);
    QCOMPARE(QString::fromStdString(twoDecimals(EdgeLoss(fd, math).value())), edgeLoss);
    QCOMPARE(sink.texts, QStringList());
}

void TestGeometry::radToDeg()
{
    QCOMPARE(RadToDeg(3.1415).value(), 180.0);
    QCOMPARE(twoDecimals(RadToDeg(1).value()), std::string("57.30"));
    // 180/3.1415 is 57.29747 and exact pi gives 57.29578: both print 57.30, so this tighter check
    // is what tells them apart.
    QVERIFY(qAbs(RadToDeg(1).value() - 57.2975) < 1e-4);
}

void TestGeometry::parabolaHeight()
{
    // x²/(4f) with f = 0.5 · 3000 = 1500: 1500²/6000 = 375 at the rim, and 50²/6000 = 0.4167 near
    // the centre.
    QCOMPARE(ParabolaHeight(1500, 3000, 0.5).value(), 375.0);
    QCOMPARE(twoDecimals(ParabolaHeight(50, 3000, 0.5).value()), std::string("0.42"));
}

QTEST_APPLESS_MAIN(TestGeometry)
#include "tst_geometry.moc"
