// Two lines over the hours: elevation on the left scale, echo S/N on the right.
#include "render/moonchart.h"

#include "render/chartframe.h"
#include "runtime/formatting.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

// Places both curves on one time axis. Elevation goes entirely through the frame's mapping, while
// the echo curve takes only its horizontal position from the frame and its height from a scale
// worked out here from the values present. The frame must therefore be drawn before either curve.
// Hours are joined in list order and the last one sets the axis's length, so the list has to run
// forward from 0.
void drawMoonHours(QPainter &painter, const std::vector<MoonHour> &hours, double startHourUtc, const QRectF &target)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(target, Qt::white);
    // A single hour makes no line, so only the white background is left; hours.back() below also
    // relies on this check.
    if (hours.size() < 2) {
        painter.restore();
        return;
    }
    const QFontMetricsF metrics(painter.font());
    const double line = metrics.height();
    const double span = hours.back().hours;
    const std::vector<HourMark> marks = hourMarks(startHourUtc, span);
    ChartAxis time{{0, span}, {}, {}};
    for (const HourMark &mark : marks)
        time.ticks.push_back(mark.hours);
    time.label = [&marks](double at) {
        // The ticks are copies of these marks' hours, so the exact comparison finds its mark.
        const auto mark = std::find_if(marks.begin(), marks.end(), [at](const HourMark &m) { return m.hours == at; });
        return QString::fromStdString(mark->label);
    };
    // Elevation from −30° (the moon set) to 90°; the echo's own scale's numbers right of the plot.
    const ChartAxis elevationAxis{
        {-30, 90}, {0, 30, 60, 90}, [](double el) { return QString::fromStdString(fixedDecimals(el, 0)) + "°"; }};
    const double snrRoom = metrics.horizontalAdvance(QStringLiteral("-00")) + 4;
    const ChartFrame frame
        = drawChartFrame(painter, target.adjusted(0, 0, -snrRoom, 0), time, elevationAxis, QStringLiteral("EL, UTC"));
    const QRectF &plot = frame.plot;
    const auto xOf = [&](double h) { return frame(h, 0).x(); };
    const auto yOfElevation = [&](double el) { return frame(0, el).y(); };

    QPainterPath elevation;
    for (std::size_t i = 0; i < hours.size(); ++i) {
        const QPointF point(xOf(hours[i].hours), yOfElevation(hours[i].elevation));
        i == 0 ? elevation.moveTo(point) : elevation.lineTo(point);
    }
    painter.setPen(QPen(QColor(30, 70, 140), 2));
    painter.drawPath(elevation);

    // The echo's S/N on its own scale, where the moon is up.
    double low = 1e9;
    double high = -1e9;
    for (const MoonHour &hour : hours) {
        if (hour.echoSnrDb) {
            low = std::min(low, *hour.echoSnrDb);
            high = std::max(high, *hour.echoSnrDb);
        }
    }
    // With no echo in any hour low stays above high, and the curve and its scale are both left
    // out.
    if (low <= high) {
        // Rounded outwards with 1 to spare: -17.4 to -12.2 gives a scale from -19 to -11. A single
        // value of -15 still gives -16 to -14, so yOfSnr never divides by zero.
        low = std::floor(low) - 1;
        high = std::ceil(high) + 1;
        const auto yOfSnr = [&](double db) { return plot.bottom() - plot.height() * (db - low) / (high - low); };
        const QColor colour(200, 120, 30);
        painter.setPen(QPen(colour, 2, Qt::DashLine));
        QPainterPath snr;
        bool drawing = false;
        for (const MoonHour &hour : hours) {
            // An hour without an echo ends the stroke; the next value starts a new one instead of
            // bridging the gap.
            if (!hour.echoSnrDb) {
                drawing = false;
                continue;
            }
            const QPointF point(xOf(hour.hours), yOfSnr(*hour.echoSnrDb));
            drawing ? snr.lineTo(point) : snr.moveTo(point);
            drawing = true;
        }
        painter.drawPath(snr);
        painter.setPen(colour);
        for (const double db : {low, high}) {
            painter.drawText(QRectF(plot.right() + 4, yOfSnr(db) - line / 2, target.right() - plot.right() - 4, line),
                             Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(fixedDecimals(db, 0)));
        }
        painter.drawText(QPointF(plot.right() - metrics.horizontalAdvance(QStringLiteral("S/N db")),
                                 target.top() + metrics.ascent() + 3),
                         QStringLiteral("S/N db"));
    }
    painter.restore();
}
