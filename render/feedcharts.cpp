// Feed pattern and efficiency curves.
#include "render/feedcharts.h"

#include "calc/feedefficiency.h"
#include "physics/constants.h"
#include "render/painting.h"
#include "runtime/formatting.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

struct Axes
{
    QRectF plot;
    double x0, x1, y0, y1;
    QPointF operator()(double x, double y) const
    {
        return {plot.left() + (x - x0) / (x1 - x0) * plot.width(),
                plot.bottom() - (std::clamp(y, y0, y1) - y0) / (y1 - y0) * plot.height()};
    }
};

Axes frame(QPainter &painter, const QRectF &target, double x0, double x1, double y0, double y1, double xStep,
           double yStep, const QString &title)
{
    painter.fillRect(target, Qt::white);
    const QFontMetricsF metrics(painter.font());
    const Axes axes{target.adjusted(metrics.horizontalAdvance(QStringLiteral("-30")) + 10, metrics.height() * 1.6, -12,
                                    -metrics.height() * 1.6),
                    x0, x1, y0, y1};
    painter.setPen(Qt::black);
    painter.drawText(QPointF(target.left() + 6, target.top() + metrics.ascent() + 3), title);
    for (double x = x0; x <= x1 + 1e-9; x += xStep) {
        const QPointF at = axes(x, y0);
        painter.setPen(QPen(QColor(225, 225, 225), 1));
        painter.drawLine(at, axes(x, y1));
        const QString label = axisNumber(std::round(x * 100) / 100);
        const double width = metrics.horizontalAdvance(label);
        painter.setPen(Qt::darkGray);
        painter.drawText(QPointF(std::clamp(at.x() - width / 2, target.left(), target.right() - width),
                                 axes.plot.bottom() + metrics.height()),
                         label);
    }
    for (double y = y0; y <= y1 + 1e-9; y += yStep) {
        const QPointF at = axes(x0, y);
        painter.setPen(QPen(QColor(225, 225, 225), 1));
        painter.drawLine(at, axes(x1, y));
        painter.setPen(Qt::darkGray);
        painter.drawText(QPointF(target.left() + 4, at.y() + metrics.ascent() / 2), axisNumber(y));
    }
    painter.setPen(QPen(Qt::gray, 1));
    painter.drawRect(axes.plot);
    return axes;
}

} // namespace

void drawFeedPattern(QPainter &painter, double q, double fd, const QRectF &target)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const FeedEfficiency e = feedEfficiency(q, fd);
    const double rim = e.halfAngle * 180 / kPi;
    const double end = std::max(90.0, std::ceil(rim / 10) * 10);
    const Axes axes = frame(painter, target, 0, end, -30, 0, 10, 10, QStringLiteral("Диаграмма облучателя, дБ"));
    QPolygonF pattern;
    for (int i = 0; i <= 180; ++i) {
        const double degrees = std::min(end, 90.0) * i / 180;
        pattern << axes(degrees, 10 * q * std::log10(std::max(std::cos(degrees * kPi / 180), 1e-9)));
    }
    painter.setPen(QPen(QColor(30, 70, 140), 2));
    painter.drawPolyline(pattern);
    painter.setPen(QPen(QColor(200, 60, 40), 1.5, Qt::DashLine));
    painter.drawLine(axes(rim, -30), axes(rim, 0));
    painter.drawLine(axes(0, e.edgeTaperDb), axes(end, e.edgeTaperDb));
    const QFontMetricsF metrics(painter.font());
    const QString label = QStringLiteral("θ0 %1°, спад на краю %2 дБ")
                              .arg(QString::fromStdString(fixedDecimals(rim, 1)),
                                   QString::fromStdString(fixedDecimals(e.edgeTaperDb, 1)));
    painter.setPen(QColor(200, 60, 40));
    painter.drawText(
        QPointF(axes.plot.right() - metrics.horizontalAdvance(label) - 4, axes.plot.top() + metrics.ascent() + 2),
        label);
    painter.restore();
}

void drawFeedEfficiencies(QPainter &painter, double q, double fd, const QRectF &target)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const Axes axes
        = frame(painter, target, 0.25, 1.0, 0, 100, 0.25, 20, QStringLiteral("КИП, перелив, освещённость, %"));
    const QColor colours[] = {QColor(30, 70, 140), QColor(200, 60, 40), QColor(0, 120, 60)};
    QPolygonF curves[3];
    for (int i = 0; i <= 150; ++i) {
        const double at = 0.25 + 0.75 * i / 150;
        const FeedEfficiency e = feedEfficiency(q, at);
        curves[0] << axes(at, e.aperture * 100);
        curves[1] << axes(at, e.spillover * 100);
        curves[2] << axes(at, e.illumination * 100);
    }
    const QString names[] = {QStringLiteral("КИП"), QStringLiteral("перелив"), QStringLiteral("освещённость")};
    const QFontMetricsF metrics(painter.font());
    for (int i = 0; i < 3; ++i) {
        painter.setPen(QPen(colours[i], 2));
        painter.drawPolyline(curves[i]);
        painter.drawText(QPointF(axes.plot.left() + 6 + i * 110, axes.plot.bottom() - 6), names[i]);
    }
    const std::optional<double> best = bestFd(q);
    painter.setPen(QPen(Qt::black, 1.5, Qt::DashLine));
    if (fd >= 0.25 && fd <= 1.0)
        painter.drawLine(axes(fd, 0), axes(fd, 100));
    painter.setPen(QPen(QColor(30, 70, 140), 1.5, Qt::DotLine));
    if (best && *best >= 0.25 && *best <= 1.0)
        painter.drawLine(axes(*best, 0), axes(*best, 100));
    const QString label
        = best ? QStringLiteral("f/D %1 (—), лучшее %2 (···)")
                     .arg(QString::fromStdString(fixedDecimals(fd, 3)), QString::fromStdString(fixedDecimals(*best, 3)))
               : QStringLiteral("f/D %1 (—), лучшее вне пределов").arg(QString::fromStdString(fixedDecimals(fd, 3)));
    painter.setPen(Qt::black);
    painter.drawText(
        QPointF(axes.plot.right() - metrics.horizontalAdvance(label) - 4, axes.plot.top() + metrics.ascent() + 2),
        label);
    painter.restore();
}
