// The feed's efficiencies against the textbook optimum of cos^q feeds, the further factors
// against their formulas, and the checks.
#include "calc/feedefficiency.h"
#include "testsupport.h"

#include <cmath>

// Three kinds of reference are used: rounded textbook figures, closed forms for q = 2, and
// formulas worked out again in the test. The closed forms allow much tighter tolerances than the
// textbook table, so they are the ones that show small numerical changes.
class TestFeedEfficiency : public QObject
{
    Q_OBJECT

private slots:
    void textbookOptimum_data();
    void textbookOptimum();
    void closedFormSpillover();
    void closedFormAtOtherRims_data();
    void closedFormAtOtherRims();
    void bestFdToItsPromise();
    void beamwidthSetsQ();
    void factors();
    void checks_data();
    void checks();
};

void TestFeedEfficiency::textbookOptimum_data()
{
    QTest::addColumn<double>("q");
    QTest::addColumn<double>("efficiency");
    QTest::addColumn<double>("halfAngle");
    // Efficiency is a fraction and the half angle is in degrees, both rounded as in the table;
    // hence the tolerances of 0.005 and 0.5° below.
    QTest::newRow("q = 2") << 2.0 << 0.83 << 66.0;
    QTest::newRow("q = 4") << 4.0 << 0.82 << 53.0;
    QTest::newRow("q = 6") << 6.0 << 0.82 << 46.0;
    QTest::newRow("q = 8") << 8.0 << 0.82 << 41.0;
}

void TestFeedEfficiency::textbookOptimum()
{
    QFETCH(double, q);
    QFETCH(double, efficiency);
    QFETCH(double, halfAngle);
    const std::optional<double> fd = bestFd(q);
    QVERIFY(fd);
    const FeedEfficiency best = feedEfficiency(q, *fd);
    QVERIFY2(std::abs(best.aperture - efficiency) < 0.005, qPrintable(QString::number(best.aperture)));
    QVERIFY2(std::abs(best.halfAngle * 180 / M_PI - halfAngle) < 0.5, qPrintable(QString::number(best.halfAngle)));
    QVERIFY(std::abs(best.edgeTaperDb - -11) < 0.5);
    // The best is a maximum: a little either way is less.
    QVERIFY(feedEfficiency(q, *fd * 0.95).aperture < best.aperture);
    QVERIFY(feedEfficiency(q, *fd * 1.05).aperture < best.aperture);
    QVERIFY(std::abs(best.illumination - best.aperture / best.spillover) < 1e-12);
}

void TestFeedEfficiency::closedFormSpillover()
{
    // ½∫ 2(q+1)cos^q θ sin θ dθ is 1 − cos^(q+1) θ0; and for q = 2 at θ0 = 90°, where
    // cot²(θ0/2) is 1, the aperture integral ∫ √6·cos θ·tan(θ/2) dθ is √6·(1 − ln 2).
    const FeedEfficiency e = feedEfficiency(2, 0.25);
    // The half angle is 2·atan(1/(4·f/D)), so f/D 0.25 gives 2·45° = 90°. feedEfficiency takes
    // this limit, although calculateFeed refuses it in checks().
    QVERIFY(std::abs(e.halfAngle - M_PI / 2) < 1e-12);
    QVERIFY(std::abs(e.spillover - 1) < 1e-12);
    const double integral = std::sqrt(6.0) * (1 - std::log(2.0));
    // The integral is about 0.7516, so the efficiency is about 0.565.
    QVERIFY(std::abs(e.aperture - integral * integral) < 1e-6);
}

void TestFeedEfficiency::closedFormAtOtherRims_data()
{
    QTest::addColumn<double>("fd");
    QTest::newRow("f/D 0.3, rim at 79.6°") << 0.3;
    QTest::newRow("f/D 0.4, rim at 64.0°") << 0.4;
    QTest::newRow("f/D 0.7, rim at 39.3°") << 0.7;
}

void TestFeedEfficiency::closedFormAtOtherRims()
{
    // For q = 2 the aperture integral ∫ √6·cos θ·tan(θ/2) dθ from 0 to θ0 is
    // √6·(1 − cos θ0 + ln((1 + cos θ0)/2)), and the spillover 1 − cos³ θ0.
    QFETCH(double, fd);
    // For f/D 0.4 this is 2·atan(0.625) = 64.0°, the angle in the row's name.
    const double rim = 2 * std::atan(1 / (4 * fd));
    const double c = std::cos(rim);
    const double integral = std::sqrt(6.0) * (1 - c + std::log((1 + c) / 2));
    // This factor equals 4·f/D, so it is 1.6 at f/D 0.4 and enters the efficiency squared as 2.56.
    // At the 90° rim of closedFormSpillover it is 1, so an error in it would show only here.
    const double cot = 1 / std::tan(rim / 2);
    const FeedEfficiency e = feedEfficiency(2, fd);
    QVERIFY(std::abs(e.halfAngle - rim) < 1e-12);
    QVERIFY(std::abs(e.spillover - (1 - c * c * c)) < 1e-12);
    QVERIFY(std::abs(e.aperture - cot * cot * integral * integral) < 1e-9);
    // The function's own error estimate has to stay within the tolerance used for the aperture
    // efficiency above.
    QVERIFY(e.integrationError < 1e-9);
}

void TestFeedEfficiency::bestFdToItsPromise()
{
    // The q = 2 feed's optimum by its closed form above, found here by golden sections.
    const auto closedForm = [](double fd) {
        const double rim = 2 * std::atan(1 / (4 * fd));
        const double c = std::cos(rim);
        const double integral = std::sqrt(6.0) * (1 - c + std::log((1 + c) / 2));
        return integral * integral / std::pow(std::tan(rim / 2), 2);
    };
    double low = 0.26;
    double high = 1;
    while (high - low > 1e-9) {
        const double a = low + (high - low) * 0.382;
        const double b = low + (high - low) * 0.618;
        if (closedForm(a) < closedForm(b))
            low = a;
        else
            high = b;
    }
    QVERIFY2(std::abs(*bestFd(2) - (low + high) / 2) < 1e-4, qPrintable(QString::number(*bestFd(2), 'g', 8)));
    // A narrow feed's optimum lies far out, not at a bound of the search.
    const double narrow = *bestFd(qOfBeamwidth(15));
    QVERIFY2(std::abs(narrow - 3.66) < 0.005, qPrintable(QString::number(narrow, 'g', 8)));
    QVERIFY(feedEfficiency(qOfBeamwidth(15), narrow * 1.02).aperture < feedEfficiency(qOfBeamwidth(15), narrow).aperture);
    // Where the search ends at its own bound there is no optimum in range, and none is given:
    // a feed so narrow that its best dish is flatter than f/D 20, and q past the arithmetic.
    for (const double q : {1e5, 1e15, 1e300})
        QVERIFY2(!bestFd(q), qPrintable(QString::number(q)));
}

void TestFeedEfficiency::beamwidthSetsQ()
{
    for (const double bw : {40.0, 70.0, 120.0}) {
        // bw is the full width between the -10 dB points, so the pattern is taken at half of it.
        // For 120°, cos 60° = 0.5 and q = 1/log10(2) ≈ 3.32.
        const double q = qOfBeamwidth(bw);
        QVERIFY(std::abs(10 * q * std::log10(std::cos(bw / 2 * M_PI / 180)) - -10) < 1e-9);
    }
}

void TestFeedEfficiency::factors()
{
    FeedFields fields;
    fields.fd = "0.5";
    fields.q = "4";
    fields.diameter = "3000";
    fields.blockage = "300";
    fields.rms = "1";
    fields.mhz = "10368";
    const FeedResult result = std::get<FeedResult>(calculateFeed(fields));
    // The blockage ratio is 300/3000 = 0.1. Its square is the blocked share of the area, 0.01, and
    // the factor is 0.99² = 0.9801.
    QVERIFY(std::abs(*result.blockageFactor - std::pow(1 - 0.01, 2)) < 1e-12);
    // The speed of light in mm·MHz, so the wavelength comes out in millimetres like rms: about
    // 28.9 mm. The surface loss is then about 0.82 dB, a factor of 0.828. The constant 685.8 is
    // rounded, hence the wider tolerance of 1e-4.
    const double lambda = 299792.458 / 10368;
    // Ruze's factor is the loss of 685.8·(ε/λ)² dB as a ratio.
    QVERIFY(std::abs(*result.ruzeFactor - std::pow(10, -685.8 * std::pow(1 / lambda, 2) / 10)) < 1e-4);
    QVERIFY(std::abs(result.total - result.feed.aperture * *result.blockageFactor * *result.ruzeFactor) < 1e-12);
    // The lines have an order to keep: the illumination half angle first, here 2·atan(1/2) =
    // 53.13°, and the total last.
    QCOMPARE(QString::fromStdString(result.lines.front()), "Угол облучения 53.13 гр");
    QCOMPARE(QString::fromStdString(result.lines.back()), "Итого КИП 66.5 %");
}

void TestFeedEfficiency::checks_data()
{
    QTest::addColumn<QString>("fd");
    QTest::addColumn<QString>("q");
    QTest::addColumn<QString>("bw10");
    QTest::addColumn<QString>("blockage");
    QTest::addColumn<QString>("message");
    const QString past90 = "f/D が 0.25 以下では縁が一次放射器から 90° より後ろになり、cos^q の一次放射器はそこを照らしません"
                           "（f/D は 0.25 より大きく）";
    QTest::newRow("a rim behind the feed") << "0.2" << "4" << "" << "" << past90;
    QTest::newRow("a rim at 90°") << "0.25" << "4" << "" << "" << past90;
    QTest::newRow("a beamwidth of 180°") << "0.5" << "" << "180" << ""
                                         << "-10 dB ビーム幅は 10° から 180° 未満の数にしてください";
    QTest::newRow("q of 0") << "0.5" << "0" << "" << "" << "q は 0.01 から 603.9 までの数にしてください（-10 dB ビーム幅で 180° 近くから 10° まで）";
    QTest::newRow("q negative") << "0.5" << "-2" << "" << "" << "q は 0.01 から 603.9 までの数にしてください（-10 dB ビーム幅で 180° 近くから 10° まで）";
    QTest::newRow("q not a number") << "0.5" << "4x" << "" << "" << "q は 0.01 から 603.9 までの数にしてください（-10 dB ビーム幅で 180° 近くから 10° まで）";
    QTest::newRow("a beamwidth too narrow") << "0.5" << "" << "9" << "" << "-10 dB ビーム幅は 10° から 180° 未満の数にしてください";
    QTest::newRow("a beamwidth too wide") << "0.5" << "" << "341" << "" << "-10 dB ビーム幅は 10° から 180° 未満の数にしてください";
    QTest::newRow("a beamwidth past the model") << "0.5" << "" << "200" << ""
                                                << "-10 dB ビーム幅は 10° から 180° 未満の数にしてください";
    QTest::newRow("an empty beamwidth") << "0.5" << "" << "" << "" << "-10 dB ビーム幅は 10° から 180° 未満の数にしてください";
    QTest::newRow("a blockage as large as the dish") << "0.5" << "4" << "" << "3000" << "遮蔽の直径はパラボラの直径より小さくしてください";
}

void TestFeedEfficiency::checks()
{
    QFETCH(QString, fd);
    QFETCH(QString, q);
    QFETCH(QString, bw10);
    QFETCH(QString, blockage);
    QFETCH(QString, message);
    FeedFields fields;
    fields.fd = str(fd);
    // An empty q column switches the row to the beamwidth input. That is how the row with both
    // columns empty gets the beamwidth message instead of the one about q.
    fields.byBeamwidth = q.isEmpty();
    fields.q = str(q);
    fields.bw10 = str(bw10);
    // The diameter is filled in only together with a blockage, so the other rows leave both at
    // their defaults.
    if (!blockage.isEmpty()) {
        fields.diameter = "3000";
        fields.blockage = str(blockage);
    }
    const Outcome<FeedResult> result = calculateFeed(fields);
    QVERIFY(std::holds_alternative<CheckMessage>(result));
    QCOMPARE(QString::fromStdString(std::get<CheckMessage>(result).text), message);
}

QTEST_APPLESS_MAIN(TestFeedEfficiency)
#include "tst_feedefficiency.moc"
