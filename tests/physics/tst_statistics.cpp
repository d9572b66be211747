// The statistics against the tables: Student's t of a two-sided 95 % interval, the t as rare
// as a normal beyond 4σ (integrated here from the density), and the median, mean and spread
// of small samples.
#include "physics/statistics.h"
#include "testsupport.h"

#include <cmath>

class TestStatistics : public QObject
{
    Q_OBJECT

private slots:
    void quantiles_data();
    void quantiles();
    void smallSamples();
};

void TestStatistics::quantiles_data()
{
    QTest::addColumn<int>("freedom");
    QTest::addColumn<double>("t95");     // the tables' t(0.975)
    QTest::addColumn<double>("as4Sigma"); // t beyond which lies 2·(1 − Φ(4)) of both tails
    QTest::newRow("1") << 1 << 12.706 << 10051.0;
    QTest::newRow("3") << 3 << 3.182 << 32.617;
    QTest::newRow("10") << 10 << 2.228 << 6.5672;
    QTest::newRow("100000, the normal's") << 100000 << 1.960 << 4.000;
}

void TestStatistics::quantiles()
{
    QFETCH(int, freedom);
    QFETCH(double, t95);
    QFETCH(double, as4Sigma);
    QVERIFY2(std::abs(studentT95(freedom) - t95) < 5e-4, qPrintable(QString::number(studentT95(freedom), 'g', 8)));
    const double rare = studentTAsRareAs4Sigma(freedom);
    QVERIFY2(std::abs(rare / as4Sigma - 1) < 2e-3, qPrintable(QString::number(rare, 'g', 8)));
}

void TestStatistics::smallSamples()
{
    QCOMPARE(median({3, 1, 2}), 2.0);
    QCOMPARE(median({4, 1, 3, 2}), 2.5);
    QCOMPARE(median({}), 0.0);
    QCOMPARE(mean({1, 2, 6}), 3.0);
    QVERIFY(std::isnan(mean({})));
    QCOMPARE(sampleStandardDeviation({2, 4, 4, 4, 5, 5, 7, 9}), std::sqrt(32.0 / 7));
    QCOMPARE(sampleStandardDeviation({5}), 0.0);
    const MeanInterval interval = meanInterval95({1, 2, 3});
    QVERIFY(std::abs(interval.high - 2 - 4.303 / std::sqrt(3.0)) < 1e-3);
}

QTEST_APPLESS_MAIN(TestStatistics)
#include "tst_statistics.moc"
