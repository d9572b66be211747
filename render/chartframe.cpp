// The chart frame: room for the y numbers measured from the widest of them, a line for the title
// and one for the x numbers, and a light grid under the curves.
#include "render/chartframe.h"

#include "render/painting.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

// Places value pairs in a picture and paints what surrounds the curves. drawChartFrame measures
// the labels, settles the plot's rectangle and puts its ticks through the very ChartFrame it
// returns, so a caller that draws through that frame meets the grid exactly. drawChartGrid takes
// finished labels, which lets a chart with its own layout share the look. Nothing is kept between
// calls, but every size comes from the painter's font, which must be set beforehand.
double ChartScale::fraction(double value) const
{
    // Both bounds must be above zero and differ. From 10 to 1000, the value 100 gives (2 − 1) / (3
    // − 1) = 0.5. The result is not held to 0..1.
    if (logarithmic)
        return (std::log10(value) - std::log10(low)) / (std::log10(high) - std::log10(low));
    return (value - low) / (high - low);
}

std::vector<double> chartTicks(const ChartScale &scale, double step)
{
    std::vector<double> ticks;
    if (!scale.logarithmic) {
        // Each tick is computed from i, so rounding does not add up, and the billionth of a step
        // keeps a tick that should fall on high. The step must be positive here: with the default
        // 0 the loop would not end.
        for (int i = 0; scale.low + i * step <= scale.high + 1e-9 * std::abs(step); ++i)
            ticks.push_back(scale.low + i * step);
        return ticks;
    }
    // Begins at the decade at or below low, which must be above zero, and the test inside drops
    // what lies outside: 300 to 3000 starts at 100 and yields 500, 1000 and 2000. The step plays
    // no part.
    for (double decade = std::pow(10, std::floor(std::log10(scale.low))); decade <= scale.high; decade *= 10) {
        for (const double m : {1.0, 2.0, 5.0}) {
            if (decade * m >= scale.low && decade * m <= scale.high)
                ticks.push_back(decade * m);
        }
    }
    return ticks;
}

QPointF ChartFrame::operator()(double xValue, double yValue) const
{
    // A curve that leaves the scale runs along the plot's edge. x is not held, so a caller must
    // keep x within its scale or clip.
    const double yHeld = std::clamp(yValue, y.low, y.high);
    return {plot.left() + x.fraction(xValue) * plot.width(), plot.bottom() - y.fraction(yHeld) * plot.height()};
}

void drawChartGrid(QPainter &painter, const QRectF &plot, const std::vector<ChartLabel> &xLabels,
                   const std::vector<ChartLabel> &yLabels)
{
    const QPen grid(QColor(225, 225, 225), 1);
    for (const auto *labels : {&xLabels, &yLabels}) {
        for (const ChartLabel &label : *labels) {
            painter.setPen(grid);
            // The address of the list tells which axis is being drawn.
            if (labels == &xLabels)
                painter.drawLine(QPointF(label.at, plot.top()), QPointF(label.at, plot.bottom()));
            else
                painter.drawLine(QPointF(plot.left(), label.at), QPointF(plot.right(), label.at));
            painter.setPen(Qt::darkGray);
            painter.drawText(label.box, Qt::AlignLeft | Qt::AlignVCenter, label.text);
        }
    }
    painter.setPen(QPen(Qt::gray, 1));
    // drawRect also fills with the painter's brush, so a brush left set would cover the grid.
    painter.drawRect(plot);
}

ChartFrame drawChartFrame(QPainter &painter, const QRectF &target, const ChartAxis &x, const ChartAxis &y,
                          const QString &title)
{
    painter.fillRect(target, Qt::white);
    const QFontMetricsF metrics(painter.font());
    const auto labelOf
        = [](const ChartAxis &axis, double tick) { return axis.label ? axis.label(tick) : axisNumber(tick); };
    double widest = 0;
    for (const double tick : y.ticks)
        widest = std::max(widest, metrics.horizontalAdvance(labelOf(y, tick)));
    const double top = title.isEmpty() ? 8 : metrics.height() * 1.6;
    // The y labels start 4 inside the picture, so the 10 leaves a gap of 6 between the widest of
    // them and the plot.
    const ChartFrame frame{target.adjusted(widest + 10, top, -12, -metrics.height() * 1.6), x.scale, y.scale};
    if (!title.isEmpty()) {
        painter.setPen(Qt::black);
        painter.drawText(QPointF(target.left() + 6, target.top() + metrics.ascent() + 3), title);
    }
    std::vector<ChartLabel> xLabels;
    for (const double tick : x.ticks) {
        // Centred under its line, but never past the picture's edge.
        const QString text = labelOf(x, tick);
        const double width = metrics.horizontalAdvance(text);
        // Only x is used; the scale's low is just a y that is valid on either kind of scale.
        const double at = frame(tick, y.scale.low).x();
        const QRectF box(std::clamp(at - width / 2, target.left(), target.right() - width),
                         frame.plot.bottom() + metrics.height() - metrics.ascent(), width, metrics.height());
        xLabels.push_back({text, box, at});
    }
    std::vector<ChartLabel> yLabels;
    for (const double tick : y.ticks) {
        const QString text = labelOf(y, tick);
        const double at = frame(x.scale.low, tick).y();
        yLabels.push_back(
            {text,
             QRectF(target.left() + 4, at - metrics.height() / 2, metrics.horizontalAdvance(text), metrics.height()),
             at});
    }
    drawChartGrid(painter, frame.plot, xLabels, yLabels);
    return frame;
}

void drawCaption(QPainter &painter, const QPointF &baseline, const QString &text, const QColor &colour)
{
    const QFontMetricsF metrics(painter.font());
    // The patch wipes out what is already there, so captions come after the curves.
    painter.fillRect(QRectF(baseline.x() - 2, baseline.y() - metrics.ascent() - 1, metrics.horizontalAdvance(text) + 4,
                            metrics.height() + 2),
                     Qt::white);
    painter.setPen(colour);
    painter.drawText(baseline, text);
}

void drawCornerCaptions(QPainter &painter, const ChartFrame &frame, const QStringList &lines, const QColor &colour)
{
    painter.save();
    constexpr double inset = 4;
    double widest = 0;
    for (const QString &line : lines)
        widest = std::max(widest, QFontMetricsF(painter.font()).horizontalAdvance(line));
    // With a room of 200 and a widest line of 250, a 10 point font becomes 8. The test for a
    // positive room keeps the size from reaching zero or less.
    if (const double room = frame.plot.width() - 2 * inset; widest > room && room > 0) {
        QFont smaller = painter.font();
        smaller.setPointSizeF(smaller.pointSizeF() * room / widest);
        painter.setFont(smaller);
    }
    // Measured anew, because the font may have just shrunk.
    const QFontMetricsF metrics(painter.font());
    double baseline = frame.plot.top() + metrics.ascent() + 2;
    for (const QString &line : lines) {
        drawCaption(painter, QPointF(frame.plot.right() - metrics.horizontalAdvance(line) - inset, baseline), line,
                    colour);
        baseline += metrics.lineSpacing();
    }
    painter.restore();
}
