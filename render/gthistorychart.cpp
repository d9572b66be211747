// G/T against date.
#include "render/gthistorychart.h"

#include "calc/utctime.h"
#include "render/painting.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

double daysOf(const std::string &timeUtc)
{
    const std::optional<UtcTime> time = readUtcTime(timeUtc);
    if (!time)
        return 0;
    using namespace std::chrono;
    const sys_days date{year(time->year) / month(unsigned(time->month)) / day(unsigned(time->day))};
    return double(date.time_since_epoch().count()) + (time->hour * 60 + time->minute) / 1440.0;
}

QString dateOf(double days)
{
    using namespace std::chrono;
    const year_month_day date{sys_days(std::chrono::days(qint64(std::floor(days))))};
    return QString::asprintf("%04d-%02u-%02u", int(date.year()), unsigned(date.month()), unsigned(date.day()));
}

} // namespace

void drawGtHistory(QPainter &painter, const std::vector<GtHistoryPoint> &points, const QString &title,
                   const QRectF &target)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(target, Qt::white);
    const QFontMetricsF metrics(painter.font());
    painter.setPen(Qt::black);
    painter.drawText(QPointF(target.left() + 6, target.top() + metrics.ascent() + 4), title);
    if (points.empty()) {
        painter.restore();
        return;
    }
    double firstDay = daysOf(points.front().timeUtc);
    double lastDay = firstDay;
    double low = points.front().gtDb;
    double high = low;
    for (const GtHistoryPoint &point : points) {
        const double day = daysOf(point.timeUtc);
        firstDay = std::min(firstDay, day);
        lastDay = std::max(lastDay, day);
        // An open lower end reaches the bottom of the chart rather than setting its scale.
        const double below = point.below.value_or(0);
        low = std::min(low, point.gtDb - (std::isfinite(below) ? below : 0));
        high = std::max(high, point.gtDb + point.above.value_or(0));
    }
    // Room on either side, so that one measurement stands in the middle.
    firstDay -= std::max(0.5, (lastDay - firstDay) * 0.05);
    lastDay += std::max(0.5, (lastDay - firstDay) * 0.05);
    const double margin = std::max(0.25, (high - low) * 0.1);
    low -= margin;
    high += margin;

    const QString widest = QStringLiteral("-00.0");
    const QRectF plot
        = target.adjusted(metrics.horizontalAdvance(widest) + 10, metrics.height() * 1.8, -12, -metrics.height() * 1.8);
    const auto map = [&](double day, double gt) {
        return QPointF(plot.left() + (day - firstDay) / (lastDay - firstDay) * plot.width(),
                       plot.bottom() - (gt - low) / (high - low) * plot.height());
    };

    // Grid: whole dB and a few dates, each label inside the picture.
    const double stepDb = high - low > 8 ? 2 : high - low > 3 ? 1 : 0.5;
    for (double gt = std::ceil(low / stepDb) * stepDb; gt <= high; gt += stepDb) {
        const double y = map(firstDay, gt).y();
        painter.setPen(QPen(QColor(225, 225, 225), 1));
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(Qt::darkGray);
        painter.drawText(QPointF(target.left() + 4, y + metrics.ascent() / 2), axisNumber(gt));
    }
    for (int i = 0; i <= 4; ++i) {
        const double day = firstDay + (lastDay - firstDay) * i / 4;
        const QString label = dateOf(day);
        const double width = metrics.horizontalAdvance(label);
        const double x = std::clamp(map(day, low).x() - width / 2, target.left(), target.right() - width);
        painter.setPen(Qt::darkGray);
        painter.drawText(QPointF(x, plot.bottom() + metrics.height()), label);
    }
    painter.setPen(QPen(Qt::gray, 1));
    painter.drawRect(plot);

    painter.setPen(QPen(QColor(30, 70, 140), 1.5));
    painter.setBrush(QColor(30, 70, 140));
    for (const GtHistoryPoint &point : points) {
        const double day = daysOf(point.timeUtc);
        const QPointF at = map(day, point.gtDb);
        if (point.below && point.above) {
            const QPointF top = map(day, point.gtDb + *point.above);
            const bool open = !std::isfinite(*point.below);
            const QPointF bottom = map(day, open ? low : point.gtDb - *point.below);
            painter.drawLine(top, bottom);
            painter.drawLine(top - QPointF(4, 0), top + QPointF(4, 0));
            if (!open)
                painter.drawLine(bottom - QPointF(4, 0), bottom + QPointF(4, 0));
        }
        painter.drawEllipse(at, 3.5, 3.5);
    }
    painter.restore();
}
