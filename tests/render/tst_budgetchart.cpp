// The budget's bar: each part of the system temperature as wide as its share of it.
#include "render/budgetchart.h"
#include "testsupport.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

class TestBudgetChart : public QObject
{
    Q_OBJECT

private slots:
    void partsAsWideAsTheirShares();
};

void TestBudgetChart::partsAsWideAsTheirShares()
{
    Budget budget;
    budget.system = {10, 20, 30, 40, 100};
    budget.sunNoiseDb = 10;
    QImage image(812, 240, QImage::Format_RGB32);
    QPainter painter(&image);
    drawBudget(painter, budget, QRectF(0, 0, 812, 240));
    const double line = QFontMetricsF(painter.font()).height();
    painter.end();
    // A row through the bar above its labels: the runs of one colour, left to right.
    const int row = int(line * 1.6) + 2;
    std::vector<std::pair<QRgb, int>> runs;
    for (int x = 7; x < 805; ++x) {
        const QRgb colour = image.pixel(x, row);
        if (runs.empty() || runs.back().first != colour)
            runs.push_back({colour, 0});
        ++runs.back().second;
    }
    std::vector<int> widths;
    for (const auto &[colour, width] : runs) {
        if (width > 3) // not the antialiased seam between two parts
            widths.push_back(width);
    }
    QCOMPARE(int(widths.size()), 4);
    const double whole = 800 - 2; // the bar, less its outline at both ends
    for (std::size_t i = 0; i < widths.size(); ++i)
        QVERIFY2(std::abs(widths[i] - whole * (i + 1) / 10) <= 3, qPrintable(QString::number(widths[i])));
}

QTEST_MAIN(TestBudgetChart)
#include "tst_budgetchart.moc"
