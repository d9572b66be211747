// Two lines over the hours: elevation on the left scale, echo S/N on the right.
#include "render/moonchart.h"

#include "runtime/formatting.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

void drawMoonHours(QPainter &painter, const std::vector<MoonHour> &hours, double startHourUtc, const QRectF &target)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(target, Qt::white);
    if (hours.size() < 2) {
        painter.restore();
        return;
    }
    const QFontMetricsF metrics(painter.font());
    const double line = metrics.height();
    const QRectF plot(target.left() + metrics.horizontalAdvance(QStringLiteral("-90°")) + 8, target.top() + line,
                      target.width() - 2 * metrics.horizontalAdvance(QStringLiteral("-90°")) - 16,
                      target.height() - 3.2 * line);
    const double span = hours.back().hours;
    const auto xOf = [&](double h) { return plot.left() + plot.width() * h / span; };
    // Elevation from −30° (the moon set) to 90°.
    const auto yOfElevation
        = [&](double el) { return plot.bottom() - plot.height() * (std::max(el, -30.0) + 30) / 120; };

    painter.setPen(QPen(Qt::lightGray, 1));
    for (const double el : {0.0, 30.0, 60.0, 90.0}) {
        painter.drawLine(QPointF(plot.left(), yOfElevation(el)), QPointF(plot.right(), yOfElevation(el)));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(target.left(), yOfElevation(el) - line / 2, plot.left() - target.left() - 4, line),
                         Qt::AlignRight | Qt::AlignVCenter,
                         QString::fromStdString(fixedDecimals(el, 0)) + QStringLiteral("°"));
        painter.setPen(QPen(Qt::lightGray, 1));
    }
    // Every 3 hours of UTC along the bottom.
    painter.setPen(Qt::black);
    for (const HourMark &mark : hourMarks(startHourUtc, span)) {
        painter.drawLine(QPointF(xOf(mark.hours), plot.bottom()), QPointF(xOf(mark.hours), plot.bottom() + 3));
        painter.drawText(QRectF(xOf(mark.hours) - 30, plot.bottom() + 3, 60, line), Qt::AlignHCenter | Qt::AlignTop,
                         QString::fromStdString(mark.label));
    }
    painter.drawText(QRectF(plot.left(), plot.bottom() + 3 + line, plot.width(), line), Qt::AlignHCenter,
                     QStringLiteral("UTC"));

    QPainterPath elevation;
    for (std::size_t i = 0; i < hours.size(); ++i) {
        const QPointF point(xOf(hours[i].hours), yOfElevation(hours[i].elevation));
        i == 0 ? elevation.moveTo(point) : elevation.lineTo(point);
    }
    painter.setPen(QPen(QColor(30, 70, 140), 2));
    painter.drawPath(elevation);
    painter.drawText(QPointF(plot.left() + 4, plot.top() - 4), QStringLiteral("EL"));

    // The echo's S/N on its own scale, where the moon is up.
    double low = 1e9;
    double high = -1e9;
    for (const MoonHour &hour : hours) {
        if (hour.echoSnrDb) {
            low = std::min(low, *hour.echoSnrDb);
            high = std::max(high, *hour.echoSnrDb);
        }
    }
    if (low <= high) {
        low = std::floor(low) - 1;
        high = std::ceil(high) + 1;
        const auto yOfSnr = [&](double db) { return plot.bottom() - plot.height() * (db - low) / (high - low); };
        const QColor colour(200, 120, 30);
        painter.setPen(QPen(colour, 2, Qt::DashLine));
        QPainterPath snr;
        bool drawing = false;
        for (const MoonHour &hour : hours) {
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
        painter.drawText(QPointF(plot.right() - metrics.horizontalAdvance(QStringLiteral("S/N db")), plot.top() - 4),
                         QStringLiteral("S/N db"));
    }
    painter.setPen(Qt::gray);
    painter.drawRect(plot);
    painter.restore();
}
