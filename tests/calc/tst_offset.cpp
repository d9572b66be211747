// The offset dish against published examples and its own geometry: the parent focus, the
// offset angle, the depth along the long axis, a centred dish as the existing-dish page has
// it; and the checks.
#include "calc/existingdish.h"
#include "calc/offset.h"
#include "recordingsink.h"
#include "testsupport.h"

#include <algorithm>
#include <cmath>

namespace {

// For input that must be accepted: a refusal ends the whole test program through qFatal, with the
// message printed. Tests of refusals therefore call calculateOffset() directly.
OffsetResult offsetOf(const OffsetFields &fields)
{
    const Outcome<OffsetResult> outcome = calculateOffset(fields);
    if (const auto *message = std::get_if<CheckMessage>(&outcome))
        qFatal("%s", message->text.c_str());
    return std::get<OffsetResult>(outcome);
}

} // namespace

class TestOffset : public QObject
{
    Q_OBJECT

private slots:
    void publishedExamples_data();
    void publishedExamples();
    void feedAndRimAgree();
    void depthAlongTheLongAxis();
    void centredDishIsThePages();
    void report();
    void checks_data();
    void checks();
};

// Both rows can be done by hand. The offset angle is arccos(w/h): 460/500 gives 23.07°. The focus
// is w³/(16·d·h): 460³/(16 × 43 × 500) = 282.95 mm, and 900³/(16 × 85 × 1000) = 536.03 mm.
void TestOffset::publishedExamples_data()
{
    QTest::addColumn<QString>("w");
    QTest::addColumn<QString>("h");
    QTest::addColumn<QString>("d");
    QTest::addColumn<double>("focus");
    QTest::addColumn<double>("offsetAngle");
    QTest::newRow("460 × 500 × 43 mm") << "460" << "500" << "43" << 283.0 << 23.07;
    QTest::newRow("90 × 100 × 8.5 cm") << "900" << "1000" << "85" << 536.0 << 25.84;
}

void TestOffset::publishedExamples()
{
    QFETCH(QString, w);
    QFETCH(QString, h);
    QFETCH(QString, d);
    QFETCH(double, focus);
    QFETCH(double, offsetAngle);
    const OffsetDish dish = offsetOf({str(w), str(h), str(d), {}, {}, {}, {}, {}}).dish;
    // 282.95 against the published 283.0 uses nearly the whole 0.05, so this limit can't be
    // tightened.
    QVERIFY2(std::abs(dish.focusMm - focus) < 0.05, qPrintable(QString::number(dish.focusMm)));
    QVERIFY2(std::abs(dish.offsetAngleDeg - offsetAngle) < 0.005, qPrintable(QString::number(dish.offsetAngleDeg)));
}

// Needs no outside figures: the distances and angles returned must fit one parabola, so an error
// in one of them shows against the others.
void TestOffset::feedAndRimAgree()
{
    const OffsetDish dish = offsetOf({"460", "500", "43", {}, {}, {}, {}, {}}).dish;
    // The rim's two points on the parabola y²= 4f·z are H apart, and the focus lies at the
    // tape distances from them.
    const double f = dish.focusMm;
    // About 0.11 mm for the lower point, 11.08 mm from the axis, and 196.07 mm for the upper one
    // at 471.08 mm. Across 460 mm that makes the chord of 500.
    const double z1 = dish.bottomMm * dish.bottomMm / (4 * f);
    const double z2 = dish.topMm * dish.topMm / (4 * f);
    QVERIFY(std::abs(std::hypot(dish.topMm - dish.bottomMm, z2 - z1) - 500) < 1e-9);
    QVERIFY(std::abs(std::hypot(dish.bottomMm, z1 - f) - dish.feedToBottomMm) < 1e-9);
    QVERIFY(std::abs(std::hypot(dish.topMm, z2 - f) - dish.feedToTopMm) < 1e-9);
    // Seen from the focus, the rim's points stand at θ₁ and θ₂ off the axis (pointing at the vertex).
    QVERIFY(std::abs(std::atan2(dish.bottomMm, f - z1) * 180 / M_PI - dish.bottomAngleDeg) < 1e-9);
    // atan2 keeps the angle right even for a rim point higher than the focus, where f − z2 is
    // negative and the angle passes 90°.
    QVERIFY(std::abs(std::atan2(dish.topMm, f - z2) * 180 / M_PI - dish.topAngleDeg) < 1e-9);
    // A centred dish subtending the same half angle has that f/D.
    const double fd = dish.equivalentFd;
    // With the diameter taken as 1, the rim is 0.5 from the axis and 1/(16·f/D) deep. For 0.713
    // that is atan(0.5/0.625), about 38.65°.
    QVERIFY(std::abs(std::atan2(0.5, fd - 1 / (16 * fd)) * 180 / M_PI - dish.halfAngleDeg) < 1e-9);
}

void TestOffset::depthAlongTheLongAxis()
{
    // The sixth field is the step of the profile in mm; 0.5 here, 100 for the CSV below.
    const OffsetResult result = offsetOf({"460", "500", "43", {}, {}, "0.5", {}, {}});
    QCOMPARE(result.profile.front().depthMm, 0.0);
    QCOMPARE(result.profile.back().alongMm, 500.0);
    QVERIFY(std::abs(result.profile.back().depthMm) < 1e-9);
    // The deepest point is the depth measured.
    double deepest = 0;
    for (const EdgeDepth &point : result.profile)
        deepest = std::max(deepest, point.depthMm);
    // The deepest place is not at the middle of the axis and may fall between two samples, so the
    // limit is wider than the 1e-9 used for exact points.
    QVERIFY2(std::abs(deepest - 43) < 1e-3, qPrintable(QString::number(deepest)));
    const std::vector<std::string> csv = offsetProfileCsvLines(offsetOf({"460", "500", "43", {}, {}, "100", {}, {}}).profile);
    QCOMPARE(csv.front(), "along_mm,depth_mm");
    // The heading and the six points 0, 100, … 500.
    QCOMPARE(int(csv.size()), 7);
    // A curve symmetric about the middle would be 43 × (1 − 0.6²) = 27.52 mm deep here. The larger
    // figure shows the lean of an offset dish towards the end where the profile starts.
    QCOMPARE(csv[2], "100.000,30.049");
}

// Equal axes make arccos(w/h) zero, so the offset vanishes and the focus becomes D²/(16·d) =
// 1200²/3200 = 450 mm. The two calculations print it with different decimals, hence two expected
// texts.
void TestOffset::centredDishIsThePages()
{
    RecordingSink sink;
    const Outcome<ExistingDishResult> page = calculateExistingDish({"1200", "200"}, MathLibrary(sink));
    const OffsetResult centred = offsetOf({"1200", "1200", "200", {}, {}, {}, {}, {}});
    QCOMPARE(QString::fromStdString(std::get<ExistingDishResult>(page).focus), QStringLiteral("450.00"));
    QCOMPARE(centred.lines.front(), "Фокус 450.0 mm");
    QCOMPARE(centred.dish.offsetMm, 0.0);
    QVERIFY(std::abs(centred.dish.equivalentFd - 450.0 / 1200) < 1e-12);
}

void TestOffset::report()
{
    // The dish tilt is the satellite's elevation less the offset angle: 25.7 − 23.07 gives 2.7.
    const OffsetResult result = offsetOf({"460", "500", "43", "10368", {}, {}, "JO65", {}});
    const std::vector<std::string> expected{
        "Фокус 283.0 mm",         "Смещение 241.1 mm",         "Угол офсета 23.07 гр", "До облучателя снизу 283.1 mm",
        "До облучателя сверху 479.0 mm", "Наклон облучателя 40.90 гр", "Экв. f/D 0.713",   "Усил 31.38 dbi",
        "Уг.3дБ 4.40 гр",         "Спутник AZ= 164.3  EL= 25.7", "Поворот LNB -8.9 гр",  "Наклон тарелки 2.7 гр",
        "EL с рефракцией 25.73 гр"};
    QCOMPARE(result.lines, expected);
    // Too far west for a satellite at 26° E.
    const OffsetResult below = offsetOf({"460", "500", "43", {}, {}, {}, "CM87", {}});
    // Being the last line, it also shows that no rotation or tilt is given for a satellite that
    // can't be seen.
    QCOMPARE(below.lines.back(), "Спутник под горизонтом");
}

// The depth limit in the message follows the row's height: 500/1000 = 0.50 mm. A row with another
// height needs another number in its text.
void TestOffset::checks_data()
{
    QTest::addColumn<QString>("w");
    QTest::addColumn<QString>("h");
    QTest::addColumn<QString>("d");
    QTest::addColumn<QString>("message");
    QTest::newRow("wider than high") << "500" << "460" << "43" << "幅（短い軸）が高さ（長い軸）より大きくなっています: 縁の短い方を幅にしてください";
    QTest::newRow("no depth") << "460" << "500" << "0" << "深さは mm で高さの 1/1000（0.50 mm）から高さまでの数を入れてください";
    QTest::newRow("a negative depth") << "460" << "500" << "-4" << "深さは mm で高さの 1/1000（0.50 mm）から高さまでの数を入れてください";
    QTest::newRow("an empty width") << "" << "500" << "43" << "幅（短い軸）は mm で 10 から 100000 までの数を入れてください";
    QTest::newRow("a height of words") << "460" << "tall" << "43" << "高さ（長い軸）は mm で 10 から 100000 までの数を入れてください";
}

void TestOffset::checks()
{
    QFETCH(QString, w);
    QFETCH(QString, h);
    QFETCH(QString, d);
    QFETCH(QString, message);
    // The first three fields are set and the rest left out, so the refusal can only concern the
    // dish's size.
    const Outcome<OffsetResult> outcome = calculateOffset({str(w), str(h), str(d), {}, {}, {}, {}, {}});
    QVERIFY(std::holds_alternative<CheckMessage>(outcome));
    QCOMPARE(QString::fromStdString(std::get<CheckMessage>(outcome).text), message);
}

QTEST_APPLESS_MAIN(TestOffset)
#include "tst_offset.moc"
