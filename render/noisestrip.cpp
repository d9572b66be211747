// Columns of minimum and maximum, as an oscilloscope's envelope.
#include "render/noisestrip.h"

#include "render/chartframe.h"
#include "runtime/formatting.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

// Fixes the scales from the readings, then paints in layers: frame, shaded stretches, the envelope
// of the readings and, last, the fitted drift, so that later layers stay visible over earlier
// ones. The readings must be in time order, since the first and last set the time axis and one
// index walks through them once across all columns. An empty list gets a bare frame with a
// message, because the rest needs at least one reading.
void drawNoiseStrip(QPainter &painter, const std::vector<PowerReading> &readings,
                    const std::vector<StripStretch> &stretches, const std::optional<DriftFit> &drift,
                    const QRectF &target)
{
    painter.save();
    if (readings.empty()) {
        const ChartFrame empty = drawChartFrame(painter, target, {}, {}, QString());
        painter.setPen(Qt::gray);
        painter.drawText(empty.plot, Qt::AlignCenter, QStringLiteral("нет отсчётов"));
        painter.restore();
        return;
    }
    const QFontMetricsF metrics(painter.font());
    const double line = metrics.height();
    double low = 1e300;
    double high = -1e300;
    for (const PowerReading &r : readings) {
        if (r.silent)
            continue;
        low = std::min(low, r.powerDb);
        high = std::max(high, r.powerDb);
    }
    // Silent readings do not count towards the range; if all are silent, low is still above high
    // and a fixed range stands in.
    if (low > high) {
        low = -100;
        high = 0;
    }
    // A range from -60 to -40 gets 1.6 on each side; a flat signal gets 0.5, so the axis always
    // has some height.
    const double margin = std::max(0.5, (high - low) * 0.08);
    const double first = readings.front().timeS;
    // A lone reading at 0 s gives an axis from 0 to 1e-9, so the span is not zero.
    const double last = std::max(readings.back().timeS, first + 1e-9);
    // The readings' lowest and highest level and their first and last second, a grid line at each.
    const ChartAxis time{{first, last}, {first, last}, [first](double s) {
                             return QString::fromStdString(fixedDecimals(s, 0))
                                    + (s == first ? QStringLiteral(" с") : QStringLiteral(" с, db"));
                         }};
    const ChartAxis level{{low - margin, high + margin}, {low, high}, [](double db) {
                              return QString::fromStdString(fixedDecimals(db, 1));
                          }};
    const ChartFrame frame = drawChartFrame(painter, target, time, level, QString());
    const QRectF &plot = frame.plot;
    const auto xOf = [&](double t) { return frame(t, low).x(); };
    const auto yOf = [&](double db) { return frame(first, db).y(); };

    for (const StripStretch &stretch : stretches) {
        // Cut to the time shown, so a stretch that starts before the first reading is shaded from
        // the plot's left edge.
        const QRectF band(QPointF(xOf(std::max(stretch.fromS, first)), plot.top()),
                          QPointF(xOf(std::min(stretch.toS, last)), plot.bottom()));
        painter.fillRect(band, stretch.sun ? QColor(255, 220, 160) : QColor(200, 220, 255));
    }

    // Each column of pixels: the lowest and highest of its readings, joined to the next.
    const int columns = std::max(1, int(plot.width()));
    painter.setPen(QPen(QColor(30, 70, 140), 1));
    QPainterPath envelope;
    std::size_t i = 0;
    bool started = false;
    for (int column = 0; column < columns && i < readings.size(); ++column) {
        // Over 100 s and 200 columns the first takes readings up to 0.5 s, the second those up to
        // 1 s. The last column takes whatever remains, so rounding cannot drop the final reading.
        const double until = first + (last - first) * (column + 1) / columns;
        double lo = 1e300;
        double hi = -1e300;
        bool flagged = false;
        for (; i < readings.size() && (readings[i].timeS <= until || column == columns - 1); ++i) {
            lo = std::min(lo, readings[i].powerDb);
            hi = std::max(hi, readings[i].powerDb);
            flagged = flagged || readings[i].clipped || readings[i].silent;
        }
        // No reading fell in this column; the line runs straight on to the next column that has
        // one.
        if (lo > hi)
            continue;
        const double x = plot.left() + column + 0.5;
        if (!started) {
            envelope.moveTo(x, yOf(hi));
            started = true;
        }
        envelope.lineTo(x, yOf(hi));
        envelope.lineTo(x, yOf(lo));
        if (flagged) {
            // A clipped or silent reading: a red tick along the top.
            painter.save();
            // The red pen is kept inside its own save and restore, as the envelope is drawn with
            // the outer pen after the loop.
            painter.setPen(QPen(Qt::red, 2));
            painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.top() + line * 0.5));
            painter.restore();
        }
    }
    painter.drawPath(envelope);

    if (drift) {
        painter.setPen(QPen(QColor(200, 60, 40), 1.5));
        QPainterPath curve;
        for (int column = 0; column <= columns; ++column) {
            const double t = first + (last - first) * column / columns;
            const double u = (t - drift->peakTimeS) / drift->widthS;
            // A bell curve added to the baseline in linear power, turned into decibels only for
            // plotting. Half of widthS from the peak u is 0.5 and the exponential 0.5, so widthS
            // is the full width at half height: baseline 1 and peak 3 give 4 at the centre and 2.5
            // there.
            const double p = drift->baseline + drift->peak * std::exp(-4 * std::log(2.0) * u * u);
            const QPointF point(xOf(t), yOf(10 * std::log10(p)));
            column == 0 ? curve.moveTo(point) : curve.lineTo(point);
        }
        painter.drawPath(curve);
    }

    painter.restore();
}
