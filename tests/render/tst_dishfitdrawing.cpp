// The dish fit's picture of a scan's worth of points, many to a column of pixels: each column
// still shows its longest deviation, whichever point of it has it.
#include "render/dishfitdrawing.h"
#include "testsupport.h"

#include <QImage>
#include <QPainter>

class TestDishFitDrawing : public QObject
{
    Q_OBJECT

private slots:
    void aColumnShowsItsLongestBar_data();
    void aColumnShowsItsLongestBar();
};

void TestDishFitDrawing::aColumnShowsItsLongestBar_data()
{
    QTest::addColumn<int>("among"); // the point of the one large deviation
    QTest::newRow("point 2496") << 2496;
    QTest::newRow("point 2500") << 2500;
    QTest::newRow("point 2503") << 2503;
}

void TestDishFitDrawing::aColumnShowsItsLongestBar()
{
    QFETCH(int, among);
    // 6000 points of a 1.2 m dish, a few to each of the picture's 600 columns, every deviation
    // a micrometre but one of 0.05 mm towards the focus.
    DishFit fit;
    fit.curvature = 1.0 / 1920;
    fit.focus = 480;
    for (int i = 0; i < 6000; ++i) {
        const double r = -600 + 1200.0 * i / 5999;
        fit.local.push_back({r, fit.curvature * r * r});
        fit.deviations.push_back(i % 2 ? 0.001 : -0.001);
    }
    fit.deviations[std::size_t(among)] = 0.05;
    fit.largest = std::size_t(among);
    QImage picture(600, 400, QImage::Format_RGB32);
    QPainter painter(&picture);
    drawDishFit(painter, fit, QRectF(0, 0, 600, 400));
    painter.end();
    // The largest bar is drawn a tenth of the plot high, in red: 30 pixels or so.
    int tallest = 0;
    for (int x = 0; x < picture.width(); ++x) {
        int run = 0;
        for (int y = 0; y < picture.height(); ++y) {
            const QColor colour = picture.pixelColor(x, y);
            run = colour.red() > 150 && colour.green() < 110 && colour.blue() < 90 ? run + 1 : 0;
            tallest = std::max(tallest, run);
        }
    }
    QVERIFY2(tallest >= 20, qPrintable(QString("the tallest red bar is %1 pixels").arg(tallest)));
}

QTEST_MAIN(TestDishFitDrawing)
#include "tst_dishfitdrawing.moc"
