// The builder's outputs in plain geometry: CSV, curve, ticks, tiles, profile.
#include "calc/dishprofile.h"
#include "calc/geometry.h"
#include "calc/ribcsv.h"
#include "calc/ribtemplate.h"
#include "recordingsink.h"
#include "testsupport.h"

#include <algorithm>
#include <cmath>

namespace {

// Fills RibDesign by position, so the order of its members matters. The tests here leave the rib
// length at 0.
RibDesign design(double diameter, double fd, double step, double ribLength = 0)
{
    return {diameter, fd, step, ribLength};
}

// For designs that must give a template: a refusal ends the program with its message, where
// std::get would throw without saying why.
RibTemplate templateOf(const RibDesign &rib)
{
    Outcome<RibTemplate> outcome = ribTemplate(rib);
    if (!std::holds_alternative<RibTemplate>(outcome))
        qFatal("no template: %s", std::get<CheckMessage>(outcome).text.c_str());
    return std::get<RibTemplate>(outcome);
}

} // namespace

// Most tests build a template through templateOf() and compare it with y = x²/(4f), worked out
// here on its own; the page tests pass the template on to tilePages(). Slots ending in _data only
// supply rows.
class TestRibTemplate : public QObject
{
    Q_OBJECT

private slots:
    void csvOfTheStartValues();
    void curveFollowsTheParabola_data();
    void curveFollowsTheParabola();
    void ticksAtTheTableSteps();
    void everyTickHasItsLabel_data();
    void everyTickHasItsLabel();
    void refused_data();
    void refused();
    void pages_data();
    void pages();
    void marksLieInOverlaps_data();
    void marksLieInOverlaps();
    void profile();
};

// The radius 1500 in steps of 50 gives 31 points, and the heading makes 32 lines. With f = 1500
// the heights are x²/6000: 2500/6000 = 0.417 at 50 mm and 375 at the rim.
void TestRibTemplate::csvOfTheStartValues()
{
    const std::string csv = ribTableCsv(design(3000, 0.5, 50));
    // The text ends in CR LF, so the split leaves one empty piece at the end, which the count
    // below takes off.
    const QStringList lines = QString::fromStdString(csv).split("\r\n");
    QCOMPARE(lines.last(), QString()); // after the last CR LF
    QCOMPARE(lines.size() - 1, 32);
    QCOMPARE(lines.first(), "x_mm,y_mm");
    QCOMPARE(lines.value(2), "50.000,0.417");
    QCOMPARE(lines.value(31), "1500.000,375.000");
    // With the CR LF pairs removed, a line feed left over would be a line ended in LF alone.
    QVERIFY(!QString::fromStdString(csv).remove("\r\n").contains('\n'));
    // The rim row is there once, as in the report.
    QCOMPARE(QString::fromStdString(ribTableCsv(design(3000, 0.5, 0.1))).count("1500.000,375.000"), 1);
}

// The deep rows are the hard ones for the chords. 2000 at 0.1 has f = 200 and a depth of 1000²/800
// = 1250 mm, more than its radius, so the curve is steep near the rim.
void TestRibTemplate::curveFollowsTheParabola_data()
{
    QTest::addColumn<double>("diameter");
    QTest::addColumn<double>("fd");
    QTest::newRow("3000, 0.5") << 3000.0 << 0.5;
    QTest::newRow("1200, 0.4") << 1200.0 << 0.4;
    QTest::newRow("deep 600, 0.25") << 600.0 << 0.25;
    QTest::newRow("very deep 2000, 0.1") << 2000.0 << 0.1;
    QTest::newRow("small 300, 0.6") << 300.0 << 0.6;
}

// The curve is a chain of chords, and both its ends must be exact because the vertex and the rim
// are where the rib is measured from.
void TestRibTemplate::curveFollowsTheParabola()
{
    QFETCH(double, diameter);
    QFETCH(double, fd);
    const RibTemplate rib = templateOf(design(diameter, fd, 50));
    const double focus = diameter * fd;
    QCOMPARE(rib.curve.front().x, 0.0);
    QCOMPARE(rib.curve.front().y, 0.0);
    QCOMPARE(rib.curve.back().x, diameter / 2);
    QCOMPARE(rib.curve.back().y, rib.depth);
    for (std::size_t i = 1; i < rib.curve.size(); ++i) {
        const PointMm a = rib.curve[i - 1];
        const PointMm b = rib.curve[i];
        // The chord's largest distance from the arc is at the middle of its x span.
        const double x = (a.x + b.x) / 2;
        const double onChord = (a.y + b.y) / 2;
        // The gap measured here works out as (b.x − a.x)²/(16f), so it depends only on the chord's
        // span and the focus. A shorter focus needs shorter spans to stay within the tolerance.
        QVERIFY2(std::fabs(onChord - x * x / (4 * focus)) <= kCurveTolerance, qPrintable(QString::number(i)));
        // Strictly rising, so no point is repeated and no chord has zero length.
        QVERIFY(b.x > a.x);
    }
}

// Steps of 30 reach 480 at index 16, and the rim at 500 is added as a tick of its own although the
// last gap is only 20: 17 + 1 = 18. Its height is 500²/2000 = 125.
void TestRibTemplate::ticksAtTheTableSteps()
{
    const RibTemplate rib = templateOf(design(1000, 0.5, 30));
    QCOMPARE(int(rib.ticks.size()), 18);
    QCOMPARE(rib.ticks[1].point.x, 30.0);
    QCOMPARE(rib.ticks[16].point.x, 480.0);
    QCOMPARE(rib.ticks.back().point.x, 500.0);
    QCOMPARE(rib.ticks.back().point.y, 125.0);
    QCOMPARE(rib.ticks.back().label, std::string("500.00 , 125.00"));
    // Room below the baseline for the upright labels, and around the rib.
    QVERIFY(rib.sheet.bottom <= -30);
    QVERIFY(rib.sheet.left < 0 && rib.sheet.right() > 500 && rib.sheet.top() > 125);
}

// Labels stand upright, so it is the text height that decides whether neighbours fit: 2.5 mm apart
// they share a row, 2.0 mm apart they need two. At 1 mm the ticks 0, 1 and 2 take three rows, and
// the one at 3 can use the first again.
void TestRibTemplate::everyTickHasItsLabel_data()
{
    QTest::addColumn<double>("diameter");
    QTest::addColumn<double>("fd");
    QTest::addColumn<double>("step");
    QTest::addColumn<int>("rows"); // of labels

    QTest::newRow("start values") << 3000.0 << 0.5 << 50.0 << 1;
    QTest::newRow("a label's width apart") << 450.0 << 0.3 << 2.5 << 1;
    QTest::newRow("closer than a label") << 450.0 << 0.3 << 2.0 << 2;
    // The rim 1.8 mm after the last step: its label stands in a second row.
    QTest::newRow("the last step short") << 450.0 << 0.3 << 37.2 << 2;
    // Here 56 steps reach 224 and the rim is at 225. The ticks 4 mm apart fit in one row; the gap
    // of 1 mm alone causes the second.
    QTest::newRow("the last step short, step 4") << 450.0 << 0.3 << 4.0 << 2;
    QTest::newRow("a millimetre") << 3000.0 << 0.5 << 1.0 << 3;
    QTest::newRow("a hundredth of a millimetre") << 100.0 << 0.4 << 0.01 << 251;
}

// Checks the place of the labels and then that none overlap. The overlap test alone would pass for
// labels pushed far down or aside.
void TestRibTemplate::everyTickHasItsLabel()
{
    QFETCH(double, diameter);
    QFETCH(double, fd);
    QFETCH(double, step);
    QFETCH(int, rows);

    const RibTemplate rib = templateOf(design(diameter, fd, step));
    int mostRows = 0;
    for (std::size_t i = 0; i < rib.ticks.size(); ++i) {
        const RibTick &tick = rib.ticks[i];
        const RectMm &box = tick.labelBox;
        // Rows count from 0, so the highest row plus one is their number.
        mostRows = std::max(mostRows, tick.row + 1);
        // Under its own tick, below the tick mark, on the sheet.
        QVERIFY(std::abs(box.left + box.width / 2 - tick.point.x) < 1e-9);
        QVERIFY(box.top() < -kTickLength);
        // The box of an upright label is as high as its text is long.
        QCOMPARE(box.height, tickLabelLength(tick.label));
        QVERIFY(box.left > rib.sheet.left && box.right() < rib.sheet.right() && box.bottom > rib.sheet.bottom);
        // No label touches another.
        for (std::size_t j = i + 1; j < rib.ticks.size() && rib.ticks[j].point.x - tick.point.x < 2 * kTickTextHeight; ++j) {
            const RectMm &other = rib.ticks[j].labelBox;
            // Shared edges count as apart. Only the right side of this box is tested, since the
            // other tick stands further right.
            const bool apart = other.left >= box.right() || other.top() <= box.bottom || other.bottom >= box.top();
            QVERIFY2(apart, qPrintable(QString::fromStdString(tick.label + " / " + rib.ticks[j].label)));
        }
    }
    // Equality, not an upper limit: labels stacked in more rows than they need fail too.
    QCOMPARE(mostRows, rows);
}

// Some sizes can be followed by hand. 12000 wide makes a rib of 6 m; 3000 at 0.01 has a depth of
// 3000/(16 × 0.01) = 18750 mm. Both exceed 5 m, though in different directions. The tick limit is
// met by 600/0.02 + 1 = 30001.
void TestRibTemplate::refused_data()
{
    QTest::addColumn<double>("diameter");
    QTest::addColumn<double>("fd");
    QTest::addColumn<double>("step");
    QTest::addColumn<QString>("message");
    QTest::newRow("negative diameter") << -3000.0 << 0.5 << 50.0 << "リブの型紙は直径とf/D比が正の値のときだけ作れます";
    QTest::newRow("negative f/D") << 3000.0 << -0.5 << 50.0 << "リブの型紙は直径とf/D比が正の値のときだけ作れます";
    QTest::newRow("too wide") << 12000.0 << 0.5 << 50.0 << "リブの型紙が大きすぎます（5 m まで）";
    QTest::newRow("too deep") << 3000.0 << 0.01 << 50.0 << "リブの型紙が大きすぎます（5 m まで）";
    // A template is what a few hundred pages hold, not what a fine table asks for.
    QTest::newRow("more ticks than a template holds")
        << 1200.0 << 0.4 << 0.02 << "リブの型紙の目盛りが多すぎます（30001 本、20001 本まで）。ステップを大きくしてください";
    // Must stay under the tick limit, or the other message would come: 100/0.006 gives 16668 ticks
    // with the rim, fewer than 20001, so it is the stacked labels that refuse it.
    QTest::newRow("labels stacked deeper than a sheet")
        << 200.0 << 0.5 << 0.006
        << "リブの型紙の目盛りの文字が重なりすぎます（下に 8.52 m、5 m まで）。ステップを大きくしてください";
}

// Calls ribTemplate() itself, because templateOf() would end the program on the refusal wanted
// here.
void TestRibTemplate::refused()
{
    QFETCH(double, diameter);
    QFETCH(double, fd);
    QFETCH(double, step);
    QFETCH(QString, message);
    const Outcome<RibTemplate> outcome = ribTemplate(design(diameter, fd, step));
    QVERIFY(std::holds_alternative<CheckMessage>(outcome));
    QCOMPARE(QString::fromStdString(std::get<CheckMessage>(outcome).text), message);
}

// The page width tells which way the paper lies: 297 is A4 turned, 210 upright. The printed count
// may be less than rows × columns, as with 3000 on A4, where 13 of 18 are kept. The paper goes
// through the table as an int and is cast back in the test.
void TestRibTemplate::pages_data()
{
    QTest::addColumn<double>("diameter");
    QTest::addColumn<double>("fd");
    QTest::addColumn<int>("paper");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("printed");
    QTest::addColumn<double>("pageWidth");

    QTest::newRow("1200 on A4") << 1200.0 << 0.4 << int(Paper::A4) << 1 << 4 << 4 << 210.0;
    QTest::newRow("1200 on Letter") << 1200.0 << 0.4 << int(Paper::Letter) << 1 << 4 << 4 << 215.9;
    // The pages above the curve show nothing and are left out, which turns the paper here.
    QTest::newRow("3000 on A4, turned") << 3000.0 << 0.5 << int(Paper::A4) << 3 << 6 << 13 << 297.0;
    QTest::newRow("3000 on Letter") << 3000.0 << 0.5 << int(Paper::Letter) << 2 << 9 << 14 << 215.9;
    QTest::newRow("5000, 0.45 on A4") << 5000.0 << 0.45 << int(Paper::A4) << 3 << 14 << 24 << 210.0;
    // Wide and flat: turned pages take fewer.
    QTest::newRow("flat 3000 on A4, turned") << 3000.0 << 5.0 << int(Paper::A4) << 1 << 6 << 6 << 297.0;
    QTest::newRow("450, 0.3 on A4, turned") << 450.0 << 0.3 << int(Paper::A4) << 1 << 1 << 1 << 297.0;
}

void TestRibTemplate::pages()
{
    QFETCH(double, diameter);
    QFETCH(double, fd);
    QFETCH(int, paper);
    QFETCH(int, rows);
    QFETCH(int, columns);
    QFETCH(int, printed);
    QFETCH(double, pageWidth);

    const RibTemplate rib = templateOf(design(diameter, fd, 50));
    const PageLayout layout = tilePages(rib, Paper(paper));
    QCOMPARE(layout.rows, rows);
    QCOMPARE(layout.columns, columns);
    // Tiles left out of printing are not in the list, so its size is the number of sheets, not of
    // places in the grid.
    QCOMPARE(int(layout.tiles.size()), printed);
    QCOMPARE(layout.pageWidth, pageWidth);
    QCOMPARE(layout.tiles.front().area.width, layout.pageWidth - 2 * kPageMargin);
    // The height loses the head band as well as the two margins; the width loses only the margins.
    // What is drawn on a tile has to fit this smaller area.
    QCOMPARE(layout.tiles.front().area.height, layout.pageHeight - 2 * kPageMargin - kPageHeadBand);
    // Every drawn point is on a printed tile: the curve, and each tick from its label's foot
    // up to the curve. The tiles are numbered from 2, in order.
    const auto onAPage = [&layout](double x, double y) {
        // Edges count as inside, so a point on the border of two tiles is found on either.
        return std::any_of(layout.tiles.begin(), layout.tiles.end(), [x, y](const PageTile &tile) {
            const RectMm &a = tile.area;
            return x >= a.left && x <= a.right() && y >= a.bottom && y <= a.top();
        });
    };
    for (const PointMm &point : rib.curve)
        QVERIFY(onAPage(point.x, point.y));
    for (const RibTick &tick : rib.ticks) {
        // Walks up in steps of 1 mm, so a gap between tiles or a page wrongly left out shows
        // anywhere along the line, not just at its ends.
        for (double y = tick.labelBox.bottom; y < tick.point.y; y += 1)
            QVERIFY2(onAPage(tick.point.x, y), tick.label.c_str());
    }
    // The numbers run on without gaps over the tiles that are printed, whatever places in the grid
    // were skipped.
    for (std::size_t i = 0; i < layout.tiles.size(); ++i)
        QCOMPARE(layout.tiles[i].page, int(i) + 2);
}

void TestRibTemplate::marksLieInOverlaps_data()
{
    QTest::addColumn<double>("diameter");
    QTest::addColumn<double>("fd");
    QTest::addColumn<int>("paper");
    QTest::newRow("3000, 0.5 on A4") << 3000.0 << 0.5 << int(Paper::A4);
    QTest::newRow("3000, 0.5 on Letter") << 3000.0 << 0.5 << int(Paper::Letter);
    QTest::newRow("5000, 0.45 on A4") << 5000.0 << 0.45 << int(Paper::A4);
    QTest::newRow("1200, 0.4 on Letter") << 1200.0 << 0.4 << int(Paper::Letter);
    QTest::newRow("deep 2000, 0.25 on A4") << 2000.0 << 0.25 << int(Paper::A4);
}

// Sheets are joined by laying the same mark on one over the other, so a mark is of use only if it
// is whole on two tiles at least.
void TestRibTemplate::marksLieInOverlaps()
{
    QFETCH(double, diameter);
    QFETCH(double, fd);
    QFETCH(int, paper);
    const RibTemplate rib = templateOf(design(diameter, fd, 50));
    const PageLayout layout = tilePages(rib, Paper(paper));
    // With no marks the loop below would check nothing and pass.
    QVERIFY(!layout.marks.empty());
    const double focus = diameter * fd;
    for (const PointMm &mark : layout.marks) {
        int showing = 0;
        for (const PageTile &tile : layout.tiles) {
            const RectMm &a = tile.area;
            // Adds 1 for a tile that holds the whole mark, half its size to each side of the
            // centre. A mark cut by an edge or touching it is not counted.
            showing += mark.x - kMarkSize / 2 > a.left && mark.x + kMarkSize / 2 < a.right() && mark.y - kMarkSize / 2 > a.bottom
                       && mark.y + kMarkSize / 2 < a.top();
        }
        QVERIFY2(showing >= 2, qPrintable(QString("%1,%2").arg(mark.x).arg(mark.y)));
        // Never on the cutting line: the true parabola passes no nearer than the clearance.
        double nearest = 1e9;
        // Looks along the parabola 20 mm to each side, every 0.01 mm, and only where the rib
        // exists. The window has to be wider than the clearance. For a mark over 20 mm past the
        // rim the loop doesn't run, and the large starting value passes.
        for (double x = std::max(0.0, mark.x - 20); x <= std::min(rib.radius, mark.x + 20); x += 0.01)
            nearest = std::min(nearest, std::hypot(x - mark.x, x * x / (4 * focus) - mark.y));
        // The tolerance is taken off because the drawn curve may lie that far from the true
        // parabola used here.
        QVERIFY2(nearest >= kMarkClearance - kCurveTolerance, qPrintable(QString("%1,%2").arg(mark.x).arg(mark.y)));
    }
}

// Unlike the rib, the profile spans the whole dish, from −1500 to 1500. The depth is 1500²/6000 =
// 375, and the rim seen from the focus stands at atan(1500/1125) = 53.13° to each side, together
// 106.26°.
void TestRibTemplate::profile()
{
    RecordingSink sink;
    const Outcome<DishProfile> outcome = dishProfile(3000, 0.5, MathLibrary(sink));
    QVERIFY(std::holds_alternative<DishProfile>(outcome));
    const DishProfile &profile = std::get<DishProfile>(outcome);
    QCOMPARE(profile.focus, 1500.0);
    QCOMPARE(profile.depth, 375.0);
    QCOMPARE(profile.curve.front().x, -1500.0);
    QCOMPARE(profile.curve.back().x, 1500.0);
    QCOMPARE(profile.curve.front().y, 375.0);
    QCOMPARE(profile.angleText, std::string("Угол раскрыва 106.26°"));
    QCOMPARE(profile.focusText, std::string("Фокус 1500.00 mm"));
    QCOMPARE(profile.depthText, std::string("Глубина 375.00 mm"));
    QCOMPARE(profile.diameterText, std::string("Диаметр 3000.00 mm"));
    // A negative diameter comes back as a message, not as a mirrored curve.
    QVERIFY(std::holds_alternative<CheckMessage>(dishProfile(-3000, 0.5, MathLibrary(sink))));
}

QTEST_APPLESS_MAIN(TestRibTemplate)
#include "tst_ribtemplate.moc"
