// The dish fit's picture, in the fitted dish's own frame: distance from the axis across,
// height above the vertex up.
#include "render/dishfitdrawing.h"

#include "render/painting.h"
#include "runtime/formatting.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

void drawDishFit(QPainter &painter, const DishFit &fit, const QRectF &target)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(target, Qt::white);
    const QFontMetricsF metrics(painter.font());
    const bool surface = fit.kind == PointKind::Surface;

    // Each point at its distance from the axis (signed on a profile) and its height, in the
    // fitted dish's own frame.
    std::vector<QPointF> placed;
    double low = 0;
    double high = 0;
    for (const DishPoint &p : fit.local) {
        placed.emplace_back(p.r, p.h);
        low = std::min(low, p.r);
        high = std::max(high, p.r);
    }
    std::vector<bool> left(placed.size(), false);
    for (const std::size_t i : fit.excluded)
        left[i] = true;
    const double depth = fit.curvature * std::max(low * low, high * high);
    const QRectF plot = target.adjusted(12, metrics.height() * 2.5, -12, -metrics.height() * 2);
    const double scale = std::min(plot.width() / std::max(high - low, 1e-9), plot.height() / std::max(depth, 1e-9));
    const QPointF origin(plot.center().x() - (low + high) / 2 * scale, plot.center().y() + depth * scale / 2);
    const auto map = [&](double r, double h) { return QPointF(origin.x() + r * scale, origin.y() - h * scale); };

    // The deviations magnified, so that the largest stands a tenth of the picture high.
    const double largest = std::max(std::abs(fit.deviations[fit.largest]), 1e-9);
    const double wanted = plot.height() / 10 / scale;
    double magnification = std::pow(10, std::floor(std::log10(wanted / largest)));
    for (const double m : {5.0, 2.0}) {
        if (magnification * m * largest <= wanted) {
            magnification *= m;
            break;
        }
    }

    painter.setPen(QPen(QColor(30, 70, 140), 2));
    QPolygonF curve;
    for (int i = 0; i <= 200; ++i) {
        const double r = low + (high - low) * i / 200;
        curve << map(r, fit.curvature * r * r);
    }
    painter.drawPolyline(curve);

    // A scan puts hundreds of points in one column of pixels: each column's longest bar either
    // way, and each pixel's dot once, draw what every point would, in the time of a few thousand.
    const int columns = int(std::ceil(target.width())) + 1;
    std::vector<double> up(std::size_t(columns), 0);
    std::vector<double> down(std::size_t(columns), 0);
    std::set<std::pair<long, long>> kept;
    std::set<std::pair<long, long>> leftOut;
    const auto pixel = [](const QPointF &at) { return std::pair(std::lround(at.x()), std::lround(at.y())); };
    for (std::size_t i = 0; i < placed.size(); ++i) {
        // A point left out stands where it was measured, without a bar.
        const QPointF dot = map(placed[i].x(), placed[i].y());
        (left[i] ? leftOut : kept).insert(pixel(dot));
        if (left[i])
            continue;
        const double r = placed[i].x();
        const auto column = std::size_t(std::clamp(int(map(r, 0).x() - target.left()), 0, columns - 1));
        const double bar = fit.deviations[i] * magnification * scale;
        up[column] = std::max(up[column], bar);
        down[column] = std::min(down[column], bar);
    }
    for (int column = 0; column < columns; ++column) {
        const double r = (target.left() + column + 0.5 - origin.x()) / scale;
        const QPointF onCurve = map(r, fit.curvature * r * r);
        for (const double bar : {up[std::size_t(column)], down[std::size_t(column)]}) {
            if (bar == 0)
                continue;
            painter.setPen(QPen(bar > 0 ? QColor(200, 60, 40) : QColor(0, 120, 60), 2));
            painter.drawLine(onCurve, onCurve - QPointF(0, bar));
        }
    }
    painter.setPen(Qt::NoPen);
    for (const auto &[dots, colour] : {std::pair{&leftOut, Qt::gray}, std::pair{&kept, Qt::black}}) {
        painter.setBrush(colour);
        for (const auto &[x, y] : *dots)
            painter.drawEllipse(QPointF(double(x), double(y)), 2, 2);
    }

    painter.setPen(Qt::black);
    const QString head = QStringLiteral("Фокус %1 mm, СКО %2 mm; отклонения ×%3 (вверх — к фокусу)")
                             .arg(QString::fromStdString(twoDecimals(fit.focus)),
                                  QString::fromStdString(twoDecimals(fit.rms)), axisNumber(magnification));
    painter.drawText(QPointF(target.left() + 8, target.top() + metrics.ascent() + 6), head);
    const QString across = surface ? QStringLiteral("расстояние от оси, mm") : QStringLiteral("x от вершины, mm");
    painter.setPen(Qt::darkGray);
    painter.drawText(QPointF(target.left() + 8, target.bottom() - metrics.descent() - 4),
                     across + QStringLiteral(": ") + QString::fromStdString(fixedDecimals(low, 0))
                         + QStringLiteral(" … ") + QString::fromStdString(fixedDecimals(high, 0)));
    painter.restore();
}
