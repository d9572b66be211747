// The G/T history chart's layout: times of day over a short span, dates over a long one, and
// labels that never meet.
#include "render/gthistorychart.h"
#include "testsupport.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

class TestGtHistory : public QObject
{
    Q_OBJECT

private slots:
    void eachBandItsColour();
    void ticks_data();
    void ticks();
};

void TestGtHistory::ticks_data()
{
    QTest::addColumn<QStringList>("times");
    QTest::addColumn<bool>("timesOfDay");
    QTest::newRow("a morning") << QStringList{"2025-02-16T09:10Z", "2025-02-16T10:00Z", "2025-02-16T11:40Z"} << true;
    QTest::newRow("one measurement") << QStringList{"2025-02-16T10:00Z"} << true;
    QTest::newRow("over midnight") << QStringList{"2025-02-16T22:00Z", "2025-02-17T02:00Z"} << true;
    QTest::newRow("a season") << QStringList{"2025-01-03T10:00Z", "2025-02-16T10:00Z", "2025-04-20T10:00Z"} << false;
    QTest::newRow("years") << QStringList{"2019-05-01T10:00Z", "2025-02-16T10:00Z"} << false;
}

void TestGtHistory::ticks()
{
    QFETCH(QStringList, times);
    QFETCH(bool, timesOfDay);
    std::vector<GtHistoryPoint> points;
    for (const QString &time : times)
        points.push_back({str(time), 17.0 + points.size(), 0.3, 0.4, {}});
    for (const QSizeF size : {QSizeF(900, 500), QSizeF(320, 200)}) {
        const GtHistoryLayout layout = layoutGtHistory(points, QFontMetricsF(QFont()), QRectF(QPointF(), size));
        QVERIFY(layout.timeLabels.size() >= (size.width() > 500 ? 2 : 1));
        QStringList texts;
        for (const ChartLabel &label : layout.timeLabels)
            texts << label.text;
        // No date repeated under every tick: each label says something of its own.
        QCOMPARE(QSet<QString>(texts.begin(), texts.end()).size(), texts.size());
        for (const QString &text : texts)
            QCOMPARE(text.contains(':'), timesOfDay);
        // A time of day is its hours first: a morning's marks are on its whole hours.
        if (times.size() == 3 && timesOfDay)
            QVERIFY2(texts.join(' ').contains("10:00"), qPrintable(texts.join(' ')));
        // No two labels meet, the G/T labels stay beside the plot, the time labels under it.
        std::vector<ChartLabel> all = layout.timeLabels;
        all.insert(all.end(), layout.gtLabels.begin(), layout.gtLabels.end());
        for (std::size_t i = 0; i < all.size(); ++i) {
            QVERIFY(QRectF(QPointF(), size).contains(all[i].box));
            for (std::size_t j = i + 1; j < all.size(); ++j)
                QVERIFY2(!all[i].box.intersects(all[j].box), qPrintable(all[i].text + " / " + all[j].text));
        }
        for (const ChartLabel &label : layout.gtLabels)
            QVERIFY(label.box.bottom() <= layout.plot.bottom() && label.box.right() <= layout.plot.left());
        for (const ChartLabel &label : layout.timeLabels)
            QVERIFY(label.box.top() >= layout.plot.bottom());
    }
}

void TestGtHistory::eachBandItsColour()
{
    // All bands at once: each a colour of its own, named in a legend; one band keeps the first colour.
    // Above the plot, where the legend is, or anywhere.
    const auto pixelsOf = [](const std::vector<GtHistoryPoint> &points, const QColor &colour, bool legend = false) {
        QImage image(600, 300, QImage::Format_RGB32);
        QPainter painter(&image);
        drawGtHistory(painter, points, "G/T", QRectF(0, 0, 600, 300));
        painter.end();
        const GtHistoryLayout layout = layoutGtHistory(points, QFontMetricsF(QFont()), QRectF(0, 0, 600, 300));
        int count = 0;
        for (int y = 0; y < (legend ? int(layout.plot.top()) : image.height()); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += image.pixelColor(x, y) == colour;
        return count;
    };
    const std::vector<GtHistoryPoint> two{{"2025-02-16T10:00Z", 17, 0.3, 0.4, "1296"},
                                          {"2025-02-17T10:00Z", 29, 0.3, 0.4, "10368"},
                                          {"2025-02-18T10:00Z", 17.5, 0.3, 0.4, "1296"}};
    const QColor first(30, 70, 140);
    const QColor second(200, 60, 40);
    QVERIFY(pixelsOf(two, first) > 0);
    QVERIFY(pixelsOf(two, second) > 0);
    QVERIFY(pixelsOf(two, second, true) > 0);
    std::vector<GtHistoryPoint> one = two;
    for (GtHistoryPoint &point : one)
        point.series.clear();
    QCOMPARE(pixelsOf(one, second), 0);
}

QTEST_MAIN(TestGtHistory)
#include "tst_gthistory.moc"
