// The one chart frame: ticks at each step to the scale's end or at 1, 2 and 5 of each decade,
// values mapped onto the plot on either kind of scale, and captions kept within the plot.
#include "render/chartframe.h"
#include "testsupport.h"

#include <QImage>
#include <QPainter>

class TestChartFrame : public QObject
{
    Q_OBJECT

private slots:
    void ticks_data();
    void ticks();
    void valuesOnThePlot_data();
    void valuesOnThePlot();
    void captionsStayWithinThePlot();
};

void TestChartFrame::ticks_data()
{
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<bool>("logarithmic");
    QTest::addColumn<double>("step");
    QTest::addColumn<QList<double>>("ticks");
    // Three times 0.1 is a little over 0.3 in binary: the end still gets its tick.
    QTest::newRow("steps that do not add up exactly") << 0.0 << 0.3 << false << 0.1 << QList<double>{0, 0.1, 0.2, 0.3};
    QTest::newRow("a step past the end") << -30.0 << 0.0 << false << 10.0 << QList<double>{-30, -20, -10, 0};
    QTest::newRow("decades") << 150.0 << 2400.0 << true << 0.0 << QList<double>{200, 500, 1000, 2000};
    QTest::newRow("within one decade") << 12.0 << 45.0 << true << 0.0 << QList<double>{20};
}

void TestChartFrame::ticks()
{
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(bool, logarithmic);
    QFETCH(double, step);
    QFETCH(QList<double>, ticks);
    const std::vector<double> made = chartTicks({low, high, logarithmic}, step);
    QCOMPARE(int(made.size()), int(ticks.size()));
    for (std::size_t i = 0; i < made.size(); ++i)
        QVERIFY2(std::abs(made[i] - ticks[int(i)]) < 1e-9, qPrintable(QString::number(made[i])));
}

void TestChartFrame::valuesOnThePlot_data()
{
    QTest::addColumn<bool>("logarithmic");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<QPointF>("at");
    // The plot is 100..500 across and 50..250 down; the scales 10..1000 and 0..100.
    QTest::newRow("the low corner") << false << 10.0 << 0.0 << QPointF(100, 250);
    QTest::newRow("the high corner") << false << 1000.0 << 100.0 << QPointF(500, 50);
    QTest::newRow("linear, a quarter") << false << 257.5 << 25.0 << QPointF(200, 200);
    QTest::newRow("logarithmic, one decade of two") << true << 100.0 << 50.0 << QPointF(300, 150);
    QTest::newRow("a y past the top held at the top") << false << 10.0 << 180.0 << QPointF(100, 50);
    QTest::newRow("a y under the bottom held there") << false << 10.0 << -5.0 << QPointF(100, 250);
}

void TestChartFrame::valuesOnThePlot()
{
    QFETCH(bool, logarithmic);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(QPointF, at);
    const ChartFrame frame{QRectF(100, 50, 400, 200), {10, 1000, logarithmic}, {0, 100, false}};
    const QPointF point = frame(x, y);
    QVERIFY2(std::abs(point.x() - at.x()) < 1e-9 && std::abs(point.y() - at.y()) < 1e-9,
             qPrintable(QString("%1, %2").arg(point.x()).arg(point.y())));
}

void TestChartFrame::captionsStayWithinThePlot()
{
    // Captions wider than a narrow plot: drawn smaller, every mark of them within it.
    QImage picture(240, 160, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    const ChartFrame frame{QRectF(60, 20, 150, 120), {0, 1, false}, {0, 1, false}};
    drawCornerCaptions(
        painter, frame,
        {QStringLiteral("θ0 53.1°, облучатель -8.9 дБ (—)"), QStringLiteral("спад на краю -10.8 дБ (···)")}, Qt::red);
    painter.end();
    int marks = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.pixel(x, y) == qRgb(255, 255, 255))
                continue;
            ++marks;
            QVERIFY2(frame.plot.contains(QPointF(x, y)), qPrintable(QString("a mark at %1, %2").arg(x).arg(y)));
        }
    }
    QVERIFY(marks > 50);
}

QTEST_MAIN(TestChartFrame)
#include "tst_chartframe.moc"
