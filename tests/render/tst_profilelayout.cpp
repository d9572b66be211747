// The profile picture at every f/D: no label crosses a line, and nothing leaves the picture.
#include "recordingsink.h"
#include "render/guisession.h"
#include "render/profilelayout.h"
#include "testsupport.h"

#include <QGuiApplication>

namespace {

// Lays out the dish profile for a grid of diameters, f/D ratios and picture sizes and checks the
// geometry that comes back, without painting anything. Each row turns the curves, dimensions, axis
// and feed lines into one list of segments; the labels, grown by a margin, must miss that list,
// the focus dot and each other. The free functions do the plane geometry, the slot does the
// checks, and main holds a GuiSession for the whole run.
bool crosses(const QPolygonF &area, const QLineF &line)
{
    // A line wholly inside the area meets no edge, so its ends are tested first.
    if (area.containsPoint(line.p1(), Qt::OddEvenFill) || area.containsPoint(line.p2(), Qt::OddEvenFill))
        return true;
    for (qsizetype i = 0; i < area.size(); ++i) {
        // The remainder closes the polygon: with four corners, the last edge runs from corner 3
        // back to corner 0.
        const QLineF edge(area[i], area[(i + 1) % area.size()]);
        if (edge.intersects(line, nullptr) == QLineF::BoundedIntersection)
            return true;
    }
    return false;
}

std::vector<QLineF> chords(const QPolygonF &polyline)
{
    std::vector<QLineF> lines;
    // Starting at 1 gives one chord fewer than points, and none for an empty or one-point line.
    for (qsizetype i = 1; i < polyline.size(); ++i)
        lines.push_back(QLineF(polyline[i - 1], polyline[i]));
    return lines;
}

// A label's area grown by the width of the lines around it.
QPolygonF grown(const QPolygonF &area)
{
    const QPointF centre = area.boundingRect().center();
    QPolygonF bigger;
    for (const QPointF &corner : area) {
        const QPointF out = corner - centre;
        // Each corner moves 2 outwards from the centre: one at (30, 40) from it has length 50 and
        // moves by (1.2, 1.6). A corner on the centre would have length 0 and no direction.
        const double length = std::hypot(out.x(), out.y());
        bigger << corner + out / length * 2;
    }
    return bigger;
}

} // namespace

class TestProfileLayout : public QObject
{
    Q_OBJECT

private slots:
    void labelsStandClear_data();
    void labelsStandClear();
};

void TestProfileLayout::labelsStandClear_data()
{
    QTest::addColumn<double>("diameter");
    QTest::addColumn<double>("fd");
    QTest::addColumn<QSize>("size");
    for (const double fd : {0.001, 0.05, 0.2, 0.25, 0.3, 0.5, 1.0, 10.0, 100.0, 10000.0}) {
        for (const QSize size : {QSize(960, 640), QSize(640, 400), QSize(480, 480)}) {
            for (const double diameter : {450.0, 1000.0, 3000.0})
                QTest::addRow("D %g, f/D %g, %dx%d", diameter, fd, size.width(), size.height()) << diameter << fd << size;
        }
    }
}

void TestProfileLayout::labelsStandClear()
{
    QFETCH(double, diameter);
    QFETCH(double, fd);
    QFETCH(QSize, size);
    RecordingSink sink;
    const DishProfile profile = std::get<DishProfile>(dishProfile(diameter, fd, MathLibrary(sink)));
    const QRectF picture(QPointF(0, 0), QSizeF(size));
    const ProfileLayout layout = layoutProfile(profile, picture);

    std::vector<QLineF> lines = chords(layout.dish);
    const std::vector<QLineF> arc = chords(arcLine(layout));
    lines.insert(lines.end(), arc.begin(), arc.end());
    lines.insert(lines.end(), layout.dimensions.begin(), layout.dimensions.end());
    lines.push_back(layout.axis);
    lines.push_back(layout.feedLeft);
    lines.push_back(layout.feedRight);
    const double r = layout.focusRadius;
    const QRectF dot(layout.focus - QPointF(r, r), layout.focus + QPointF(r, r));
    // The picture is a rectangle, so a segment with both ends inside lies inside.
    for (const QLineF &line : lines)
        QVERIFY(picture.contains(line.p1()) && picture.contains(line.p2()));
    QVERIFY(picture.contains(dot));
    // The arc spans the angle between the feed's two lines to the rim (the way round it goes
    // past 180° in a dish deeper than its focus).
    const double between = std::abs(std::remainder(layout.feedLeft.angle() - layout.feedRight.angle(), 360.0));
    QVERIFY2(std::abs(std::abs(std::remainder(layout.arcSpan, 360.0)) - between) < 1e-6,
             qPrintable(QString("%1 %2").arg(layout.arcSpan).arg(between)));

    QCOMPARE(int(layout.labels.size()), 4);
    for (std::size_t i = 0; i < layout.labels.size(); ++i) {
        const ProfileLabel &label = layout.labels[i];
        const QPolygonF area = grown(labelArea(layout, label));
        for (const QPointF &corner : area)
            QVERIFY2(picture.contains(corner), qPrintable(label.text));
        for (const QLineF &line : lines)
            QVERIFY2(!crosses(area, line), qPrintable(label.text));
        QVERIFY2(!area.boundingRect().intersects(dot), qPrintable(label.text));
        // Each pair is tested once, with one side grown, which keeps a small gap between the two.
        for (std::size_t j = i + 1; j < layout.labels.size(); ++j)
            QVERIFY(!area.intersects(labelArea(layout, layout.labels[j])));
    }
}

int main(int argc, char **argv)
{
    const GuiSession session;
    TestProfileLayout test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_profilelayout.moc"
