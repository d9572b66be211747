// The template's PDF pages on paper: every element inside the printable area, none over
// another, upright and turned, A4 and Letter.
#include "render/guisession.h"
#include "render/ribtemplatepages.h"
#include "testsupport.h"

#include <QGuiApplication>

namespace {

RibTemplate templateOf(double diameter, double fd)
{
    // The table step is fixed at 50, so the rows vary only the dish and the paper. std::get throws
    // if the dimensions were refused.
    return std::get<RibTemplate>(ribTemplate({diameter, fd, 50, 0}));
}

QString describe(const QRectF &box)
{
    // Gives position and size, so that a failed check names the box at fault.
    return QStringLiteral("%1,%2 %3×%4").arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height());
}

} // namespace

class TestTemplatePages : public QObject
{
    Q_OBJECT

private slots:
    void insideThePrintableArea_data();
    void insideThePrintableArea();
};

void TestTemplatePages::insideThePrintableArea_data()
{
    QTest::addColumn<double>("diameter");
    QTest::addColumn<double>("fd");
    QTest::addColumn<int>("paper");
    QTest::addColumn<bool>("turned");
    QTest::newRow("A4 upright") << 1200.0 << 0.4 << int(Paper::A4) << false;
    QTest::newRow("Letter upright") << 3000.0 << 0.5 << int(Paper::Letter) << false;
    // A 450 dish at f/D 0.3 has focus 135, radius 225 and depth 225² / 540 = 93.75: wide and low,
    // the shape for which a turned page is expected.
    QTest::newRow("A4 turned") << 450.0 << 0.3 << int(Paper::A4) << true;
    QTest::newRow("Letter turned") << 450.0 << 0.3 << int(Paper::Letter) << true;
    QTest::newRow("large on A4") << 5000.0 << 0.45 << int(Paper::A4) << false;
}

void TestTemplatePages::insideThePrintableArea()
{
    QFETCH(double, diameter);
    QFETCH(double, fd);
    QFETCH(int, paper);
    QFETCH(bool, turned);

    const RibTemplate rib = templateOf(diameter, fd);
    const PageLayout layout = tilePages(rib, Paper(paper));
    // Turned means wider than tall. The orientation is chosen by tilePages(), so each row also
    // pins that choice.
    QCOMPARE(layout.pageWidth > layout.pageHeight, turned);
    const QRectF printable = printableArea(layout);
    QVERIFY(printable.left() >= 10 && printable.top() >= 10);
    // The right and bottom margins are measured back from the page's far edges, so all four sides
    // keep at least 10.
    QVERIFY(layout.pageWidth - printable.right() >= 10 && layout.pageHeight - printable.bottom() >= 10);

    const CoverPage cover = coverPage(rib, layout);
    QList<QRectF> boxes{cover.square, cover.map};
    for (const PageText &text : cover.texts) {
        // The square's own caption lies inside the square and would fail the overlap check below,
        // so it is kept out of boxes and must be contained instead. It is recognised by its exact
        // text; a changed caption would be treated as an ordinary text and reported as an overlap.
        if (text.text != QStringLiteral("100 × 100 мм"))
            boxes << textBox(text);
        else
            QVERIFY(cover.square.contains(textBox(text)));
    }
    for (const QRectF &box : boxes)
        QVERIFY2(printable.contains(box), qPrintable(describe(box)));
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        // QRectF::intersects() is false for boxes that merely share an edge, so elements may touch
        // but not overlap.
        for (qsizetype j = i + 1; j < boxes.size(); ++j)
            QVERIFY2(!boxes[i].intersects(boxes[j]), qPrintable(describe(boxes[i]) + " / " + describe(boxes[j])));
    }
    // The map is large enough to read the sheets' numbers from.
    QVERIFY(cover.map.height() >= 30 && cover.map.width() >= 60);

    // Every tile's frame is checked, not just the first, because it is computed for each tile. The
    // three parts are compared in all three pairs.
    for (const PageTile &tile : layout.tiles) {
        const TilePageFrame frame = tilePageFrame(layout, tile);
        const QRectF name = textBox(frame.name);
        for (const QRectF &box : {name, frame.map, frame.content})
            QVERIFY2(printable.contains(box), qPrintable(describe(box)));
        QVERIFY(!name.intersects(frame.map));
        QVERIFY(!name.intersects(frame.content) && !frame.map.intersects(frame.content));
    }
}

int main(int argc, char **argv)
{
    // Text boxes are measured with the fonts the files are drawn with.
    const GuiSession session;
    TestTemplatePages test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_templatepages.moc"
