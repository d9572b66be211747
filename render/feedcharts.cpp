// Feed pattern and efficiency curves.
#include "render/feedcharts.h"

#include "calc/feedefficiency.h"
#include "physics/constants.h"
#include "render/chartframe.h"
#include "runtime/formatting.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// A chart of the window's: both scales linear, ticks at the steps.
ChartFrame frame(QPainter &painter, const QRectF &target, double x0, double x1, double y0, double y1, double xStep,
                 double yStep, const QString &title)
{
    // Both scales are linear, so the steps passed in must be positive for chartTicks to end.
    const ChartScale x{x0, x1, false};
    const ChartScale y{y0, y1, false};
    return drawChartFrame(painter, target, {x, chartTicks(x, xStep), {}}, {y, chartTicks(y, yStep), {}}, title);
}

} // namespace

// The curve is 10·q·log10(cos θ): with q = 2, the level at 60° is 20·log10(0.5), about −6 dB. The
// same formula gives the level at the rim, so the crossing of the two dashed lines lies on the
// curve while the rim is within 90°.
void drawFeedPattern(QPainter &painter, double q, double fd, const QRectF &target)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const FeedEfficiency e = feedEfficiency(q, fd);
    const double rim = e.halfAngle * 180 / kPi;
    // The axis covers at least 90° and grows in tens for a rim beyond that: 104° makes it end at
    // 110°.
    const double end = std::max(90.0, std::ceil(rim / 10) * 10);
    const ChartFrame axes = frame(painter, target, 0, end, -30, 0, 10, 10, QStringLiteral("Диаграмма облучателя, дБ"));
    QPolygonF pattern;
    for (int i = 0; i <= 180; ++i) {
        const double degrees = std::min(end, 90.0) * i / 180;
        // The cosine reaches zero at 90°, and the floor of 1e-9 keeps the logarithm finite; the
        // frame then holds whatever falls below −30 dB at the plot's bottom edge.
        pattern << axes(degrees, 10 * q * std::log10(std::max(std::cos(degrees * kPi / 180), 1e-9)));
    }
    painter.setPen(QPen(QColor(30, 70, 140), 2));
    painter.drawPolyline(pattern);
    // The feed's own level at the rim meets its pattern there; the edge loss adds the longer
    // path to the rim, which the pattern does not draw, and is a line of its own.
    const double patternAtRimDb = 10 * q * std::log10(std::max(std::cos(rim * kPi / 180), 1e-9));
    painter.setPen(QPen(QColor(200, 60, 40), 1.5, Qt::DashLine));
    painter.drawLine(axes(rim, -30), axes(rim, 0));
    painter.drawLine(axes(0, patternAtRimDb), axes(end, patternAtRimDb));
    painter.setPen(QPen(QColor(200, 60, 40), 1, Qt::DotLine));
    // A taper below −30 dB is drawn along the bottom edge, while the caption still prints its true
    // figure.
    painter.drawLine(axes(0, e.edgeTaperDb), axes(end, e.edgeTaperDb));
    drawCornerCaptions(
        painter, axes,
        {QStringLiteral("θ0 %1°, облучатель %2 дБ (—)")
             .arg(QString::fromStdString(fixedDecimals(rim, 1)),
                  QString::fromStdString(fixedDecimals(patternAtRimDb, 1))),
         QStringLiteral("спад на краю %1 дБ (···)").arg(QString::fromStdString(fixedDecimals(e.edgeTaperDb, 1)))},
        QColor(200, 60, 40));
    painter.restore();
}

// q stays fixed while f/D runs over the axis, so the curves show what another dish depth would do
// with the same feed. The given fd only places a marker and appears in the caption.
void drawFeedEfficiencies(QPainter &painter, double q, double fd, const QRectF &target)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const ChartFrame axes
        = frame(painter, target, 0.25, 1.0, 0, 100, 0.25, 20, QStringLiteral("КИП, перелив, освещённость, %"));
    const QColor colours[] = {QColor(30, 70, 140), QColor(200, 60, 40), QColor(0, 120, 60)};
    QPolygonF curves[3];
    for (int i = 0; i <= 150; ++i) {
        // Steps of 0.005 in f/D: i = 50 gives 0.5.
        const double at = 0.25 + 0.75 * i / 150;
        const FeedEfficiency e = feedEfficiency(q, at);
        curves[0] << axes(at, e.aperture * 100);
        curves[1] << axes(at, e.spillover * 100);
        curves[2] << axes(at, e.illumination * 100);
    }
    const QString names[] = {QStringLiteral("КИП"), QStringLiteral("перелив"), QStringLiteral("освещённость")};
    for (int i = 0; i < 3; ++i) {
        painter.setPen(QPen(colours[i], 2));
        painter.drawPolyline(curves[i]);
    }
    const std::optional<double> best = bestFd(q);
    painter.setPen(QPen(Qt::black, 1.5, Qt::DashLine));
    // The frame does not hold x, so a marker outside the axis would land beside the plot: an f/D
    // of 1.2 would stand at 1.27 of its width. The caption names the value either way.
    if (fd >= 0.25 && fd <= 1.0)
        painter.drawLine(axes(fd, 0), axes(fd, 100));
    painter.setPen(QPen(QColor(30, 70, 140), 1.5, Qt::DotLine));
    // bestFd may return nothing; then there is no dotted line and the caption says that the best
    // lies out of range.
    if (best && *best >= 0.25 && *best <= 1.0)
        painter.drawLine(axes(*best, 0), axes(*best, 100));
    const QString label
        = best ? QStringLiteral("f/D %1 (—), лучшее %2 (···)")
                     .arg(QString::fromStdString(fixedDecimals(fd, 3)), QString::fromStdString(fixedDecimals(*best, 3)))
               : QStringLiteral("f/D %1 (—), лучшее вне пределов").arg(QString::fromStdString(fixedDecimals(fd, 3)));
    // A legend in one row along the plot's bottom: each name starts 12 past the end of the one
    // before, in its curve's colour.
    double left = axes.plot.left() + 6;
    for (int i = 0; i < 3; ++i) {
        drawCaption(painter, QPointF(left, axes.plot.bottom() - 6), names[i], colours[i]);
        left += QFontMetricsF(painter.font()).horizontalAdvance(names[i]) + 12;
    }
    // Drawn last, since its white ground covers the curves beneath.
    drawCornerCaptions(painter, axes, {label}, Qt::black);
    painter.restore();
}
