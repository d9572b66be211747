// G/T against time.
#include "render/gthistorychart.h"

#include "calc/utctime.h"
#include "render/painting.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

namespace {

// Lays out and paints measurements on a time axis counted in days since 1970, as doubles.
// layoutGtHistory finds the ranges, the plot and both sets of labels without painting;
// drawGtHistory asks it for them, hands the labels to the common grid and maps the points over the
// same ranges, so that marks and ticks agree. The layout needs at least one point, and the drawing
// returns early when there is none.
constexpr double kMinute = 1.0 / 1440;
constexpr double kHour = 1.0 / 24;

// Noon of 1 January 2000 gives 10957.5. A text that cannot be read counts as day 0 and takes part
// in the range like any other.
double daysOf(const std::string &timeUtc)
{
    const std::optional<UtcTime> time = readUtcTime(timeUtc);
    return time ? double(unixSeconds(*time)) / 86400 : 0;
}

UtcTime timeOf(double days)
{
    // Rounded, not cut: a tick built from fractions of a day may lie a hair before its minute, and
    // cutting would label 12:00 as 11:59.
    return utcFromUnixSeconds(std::llround(days * 86400));
}

QString dateOf(double days)
{
    const UtcTime t = timeOf(days);
    return QString::asprintf("%04d-%02d-%02d", t.year, t.month, t.day);
}

QString clockOf(double days)
{
    const UtcTime t = timeOf(days);
    return QString::asprintf("%02d:%02d", t.hour, t.minute);
}

// The steps a time axis takes, from minutes to a year.
constexpr double kSteps[] = {kMinute, 2 * kMinute, 5 * kMinute, 10 * kMinute, 15 * kMinute, 30 * kMinute,
                             kHour,   2 * kHour,   3 * kHour,   6 * kHour,    12 * kHour,   1,
                             2,       7,           14,          30,           61,           91,
                             182,     365,         730,         1826,         3652};

// Ticks at whole steps, as few as keep their labels apart: times of day under a day's step
// (with the date where it changes), dates from there on.
std::vector<ChartLabel> timeTicks(double first, double last, const QRectF &plot, const QFontMetricsF &metrics)
{
    const double gap = metrics.horizontalAdvance(QStringLiteral("  "));
    // Steps are tried from the finest up, and the first whose labels stay clear and number at most
    // twelve wins. From 11:00 to 13:00, ten minutes would make 13 labels, so the finest possible
    // is fifteen minutes with 9.
    for (const double step : kSteps) {
        std::vector<ChartLabel> labels;
        // The first multiple of the step at or after the start. Day 0 begins at midnight, so steps
        // that divide a day fall on round hours: from 10.3 with a step of 0.25 the first tick is
        // 10.5, noon. Longer steps count from 1 January 1970, not from the start of a month or
        // year.
        const double start = std::ceil(first / step - 1e-9) * step;
        bool fits = true;
        QString lastDate;
        for (double day = start; day <= last + 1e-9 && fits; day += step) {
            const double x = plot.left() + (day - first) / (last - first) * plot.width();
            QString text = dateOf(day);
            // lastDate starts empty, so the first tick carries its date; mid(5) drops the year,
            // turning 2001-03-05 into 03-05.
            if (step < 1) {
                // The day once, at the first tick and where it changes: a clock time elsewhere.
                text = text == lastDate ? clockOf(day) : text.mid(5) + QLatin1Char(' ') + clockOf(day);
                lastDate = dateOf(day);
            }
            const double width = metrics.horizontalAdvance(text);
            // The inner max keeps the upper bound from falling below the lower one, which
            // std::clamp does not allow, when a label is wider than the plot.
            const double left = std::clamp(x - width / 2, plot.left(), std::max(plot.left(), plot.right() - width));
            const QRectF box(left, plot.bottom() + metrics.height() * 0.4, width, metrics.height());
            // Compared with the previous label before this one is added. A clash ends the loop,
            // and the whole list is dropped for the next step.
            fits = labels.empty() || box.left() >= labels.back().box.right() + gap;
            labels.push_back({text, box, x});
        }
        if (fits && labels.size() <= 12)
            return labels;
    }
    // With no labels the grid has no upright lines either.
    return {};
}

std::vector<ChartLabel> gtTicks(double low, double high, const QRectF &plot, const QRectF &target,
                                const QFontMetricsF &metrics)
{
    // The limits belong to the finer step: a range of exactly 16 dB takes 2, and one of exactly 3
    // dB takes 0.5.
    const double stepDb = high - low > 16 ? 5 : high - low > 8 ? 2 : high - low > 3 ? 1 : 0.5;
    std::vector<ChartLabel> labels;
    // Starts at the first multiple of the step within the range: a low of −1.3 with a step of 0.5
    // gives −1.0.
    for (double gt = std::ceil(low / stepDb) * stepDb; gt <= high + 1e-9; gt += stepDb) {
        const double y = plot.bottom() - (gt - low) / (high - low) * plot.height();
        const QString text = axisNumber(gt);
        const QRectF box(target.left() + 4, y - metrics.height() / 2, metrics.horizontalAdvance(text),
                         metrics.height());
        // Within the plot's height, so that it never meets the time labels under the plot.
        if (box.top() >= plot.top() - metrics.height() / 2 && box.bottom() <= plot.bottom())
            labels.push_back({text, box, y});
    }
    return labels;
}

} // namespace

// Reads points.front(), so the list must not be empty. The points may come in any order, as the
// range is searched over all of them.
GtHistoryLayout layoutGtHistory(const std::vector<GtHistoryPoint> &points, const QFontMetricsF &metrics,
                                const QRectF &target)
{
    GtHistoryLayout layout;
    double first = daysOf(points.front().timeUtc);
    double last = first;
    double low = points.front().gtDb;
    double high = low;
    for (const GtHistoryPoint &point : points) {
        const double day = daysOf(point.timeUtc);
        first = std::min(first, day);
        last = std::max(last, day);
        // An open lower end reaches the bottom of the chart rather than setting its scale.
        const double below = point.below.value_or(0);
        // An infinite lower error counts as 0 here. The upper error is used as it is and must be
        // finite, or the scale would be too.
        low = std::min(low, point.gtDb - (std::isfinite(below) ? below : 0));
        high = std::max(high, point.gtDb + point.above.value_or(0));
    }
    // Room on either side, so that one measurement stands in the middle.
    const double room = std::max(kHour, (last - first) * 0.05);
    // A single measurement at 12:00 gets an axis from 11:00 to 13:00, and ten days get half a day
    // on each side. The mapping divides by this span, so it must not be zero.
    layout.firstDay = first - room;
    layout.lastDay = last + room;
    // At least a quarter of a dB each way, so that equal values without errors still span half a
    // dB.
    const double margin = std::max(0.25, (high - low) * 0.1);
    layout.lowDb = low - margin;
    layout.highDb = high + margin;

    // The left margin comes from a sample text, because the real labels are made only once the
    // plot is known.
    const QString widest = QStringLiteral("-00.0");
    layout.plot
        = target.adjusted(metrics.horizontalAdvance(widest) + 10, metrics.height() * 1.8, -12, -metrics.height() * 2);
    layout.timeLabels = timeTicks(layout.firstDay, layout.lastDay, layout.plot, metrics);
    layout.gtLabels = gtTicks(layout.lowDb, layout.highDb, layout.plot, target, metrics);
    return layout;
}

void drawGtHistory(QPainter &painter, const std::vector<GtHistoryPoint> &points, const QString &title,
                   const QRectF &target)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(target, Qt::white);
    const QFontMetricsF metrics(painter.font());
    painter.setPen(Qt::black);
    painter.drawText(QPointF(target.left() + 6, target.top() + metrics.ascent() + 4), title);
    // The title stands alone when there are no points; the painter's state is restored on this way
    // out too.
    if (points.empty()) {
        painter.restore();
        return;
    }
    const GtHistoryLayout layout = layoutGtHistory(points, metrics, target);
    const QRectF &plot = layout.plot;
    // The same proportions as in timeTicks and gtTicks; a change to one must be made in the
    // others, or points and grid part.
    const auto map = [&](double day, double gt) {
        return QPointF(plot.left() + (day - layout.firstDay) / (layout.lastDay - layout.firstDay) * plot.width(),
                       plot.bottom() - (gt - layout.lowDb) / (layout.highDb - layout.lowDb) * plot.height());
    };

    drawChartGrid(painter, plot, layout.timeLabels, layout.gtLabels);

    // A colour a series, in the order they first come, and a legend where there are several.
    const QColor colours[] = {QColor(30, 70, 140),  QColor(200, 60, 40),  QColor(0, 120, 60),
                              QColor(230, 140, 30), QColor(120, 60, 160), QColor(40, 150, 170)};
    std::vector<std::string> series;
    for (const GtHistoryPoint &point : points) {
        if (std::find(series.begin(), series.end(), point.series) == series.end())
            series.push_back(point.series);
    }
    // The place in the order of first appearance picks the colour, and a seventh series takes the
    // first colour again.
    const auto colourOf = [&](const std::string &name) {
        return colours[std::size_t(std::find(series.begin(), series.end(), name) - series.begin())
                       % std::size(colours)];
    };
    if (series.size() > 1) {
        double x = plot.right() - 6;
        // Laid out from the right edge leftwards, last series first, so that it reads from left to
        // right in the order of first appearance.
        for (auto name = series.rbegin(); name != series.rend(); ++name) {
            const QString text = QString::fromStdString(*name) + QStringLiteral(" MHz");
            x -= metrics.horizontalAdvance(text);
            const QPointF base(x, plot.top() - metrics.descent() - 3);
            painter.setPen(colourOf(*name));
            painter.drawText(base, text);
            painter.setBrush(colourOf(*name));
            painter.drawEllipse(QPointF(x - 7, base.y() - metrics.ascent() / 3), 3.5, 3.5);
            // Leaves room for the dot of the entry just drawn, whose left edge is 10.5 before its
            // text.
            x -= 20;
        }
    }
    for (const GtHistoryPoint &point : points) {
        painter.setPen(QPen(colourOf(point.series), 1.5));
        painter.setBrush(colourOf(point.series));
        const double day = daysOf(point.timeUtc);
        const QPointF at = map(day, point.gtDb);
        if (point.below && point.above) {
            const QPointF top = map(day, point.gtDb + *point.above);
            // An infinite lower error runs the bar down to the bottom of the scale and leaves off
            // the cross stroke, which marks it as open.
            const bool open = !std::isfinite(*point.below);
            const QPointF bottom = map(day, open ? layout.lowDb : point.gtDb - *point.below);
            painter.drawLine(top, bottom);
            painter.drawLine(top - QPointF(4, 0), top + QPointF(4, 0));
            if (!open)
                painter.drawLine(bottom - QPointF(4, 0), bottom + QPointF(4, 0));
        }
        // The dot comes last, over its own bar.
        painter.drawEllipse(at, 3.5, 3.5);
    }
    painter.restore();
}
