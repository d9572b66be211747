// The parabola z = y²/(4f) with the axis up, drawn to scale.
#include "render/offsetdrawing.h"

#include "runtime/formatting.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

// Draws the dish's cross-section from its computed dimensions, with one scale for both directions
// so that angles and proportions on the picture are true. The extent of the parabola is worked out
// first, then the scale and the vertex's place on the page, and everything after that goes through
// the one mapping from dish millimetres to the picture. The parent curve and the axis come first,
// so that the dish, the straight edge, the depth and the feed's lines lie over them. The focal
// length must be above zero and the top edge above the bottom one.
void drawOffsetDish(QPainter &painter, const OffsetDish &dish, const QRectF &target)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(target, Qt::white);
    const QFontMetricsF metrics(painter.font());
    const double line = metrics.height();
    const double f = dish.focusMm;
    const auto zOf = [f](double y) { return y * y / (4 * f); };
    const double y1 = dish.bottomMm;
    const double y2 = dish.topMm;
    // The vertex at y = 0 is always in view, even when the dish starts above it. A dish from 20 to
    // 620 is shown from -49.6 to 669.6: 8 % of the 620 on each side.
    const double low = std::min(0.0, y1) - 0.08 * (y2 - std::min(0.0, y1));
    const double high = y2 + 0.08 * (y2 - std::min(0.0, y1));
    // Whichever is higher, the focus or the upper rim, sets the height, with 12 % to spare.
    const double top = std::max(f, zOf(y2)) * 1.12;
    const QRectF plot = target.adjusted(line, line * 1.5, -line, -line * 1.5);
    const double scale = std::min(plot.width() / (high - low), plot.height() / top);
    // Places the vertex so that the middle of the range low to high falls on the plot's centre,
    // and the height from 0 to top is centred likewise.
    const QPointF origin(plot.center().x() - (low + high) / 2 * scale, plot.center().y() + top * scale / 2);
    // The page's y runs downwards, hence the minus for z.
    const auto at = [&](double y, double z) { return QPointF(origin.x() + y * scale, origin.y() - z * scale); };

    // The axis, and the parent parabola faint, the dish bold.
    painter.setPen(QPen(Qt::gray, 1, Qt::DashDotLine));
    painter.drawLine(at(0, 0), at(0, top));
    const auto arc = [&](double from, double to) {
        QPainterPath path;
        // 120 chords are drawn from 121 points, both ends included.
        for (int i = 0; i <= 120; ++i) {
            const double y = from + (to - from) * i / 120;
            i == 0 ? path.moveTo(at(y, zOf(y))) : path.lineTo(at(y, zOf(y)));
        }
        return path;
    };
    painter.setPen(QPen(QColor(160, 160, 160), 1, Qt::DashLine));
    painter.drawPath(arc(low, high));
    painter.setPen(QPen(QColor(30, 70, 140), 3));
    painter.drawPath(arc(y1, y2));

    // The straight edge along H, and the depth square to it at the deepest point.
    const QPointF bottom = at(y1, zOf(y1));
    const QPointF rimTop = at(y2, zOf(y2));
    painter.setPen(QPen(Qt::black, 1.5));
    painter.drawLine(bottom, rimTop);
    const double yc = dish.offsetMm;
    // The parabola's slope at y is y/(2f). With an offset of 300 and f of 400 it is 0.375, a lean
    // of 20.6 degrees.
    const double slope = std::atan(yc / (2 * f));
    const QPointF deepest = at(yc, zOf(yc));
    // The unit vector square to the surface, pointing to the inside of the dish; both parts are
    // negative because up on the page is negative y. The depth is multiplied by the scale to
    // become a length on the page.
    const QPointF onEdge = deepest + QPointF(-std::sin(slope), -std::cos(slope)) * (dish.depthMm * scale);
    painter.setPen(QPen(QColor(0, 120, 60), 1.5));
    painter.drawLine(deepest, onEdge);
    painter.drawText(onEdge + QPointF(4, -4),
                     QStringLiteral("d %1 mm").arg(QString::fromStdString(fixedDecimals(dish.depthMm, 1))));

    // The focus, the two tapes, the feed's aim towards the middle of the dish.
    const QPointF focus = at(0, f);
    painter.setPen(QPen(QColor(200, 60, 40), 1, Qt::DashLine));
    painter.drawLine(focus, bottom);
    painter.drawLine(focus, rimTop);
    // The middle of the straight edge, not a point on the surface. The aim is drawn as a short
    // stub, 35 % of the way there.
    const QPointF middle = (bottom + rimTop) / 2;
    painter.setPen(QPen(QColor(200, 60, 40), 1.5));
    painter.drawLine(focus, focus + (middle - focus) * 0.35);
    painter.setBrush(QColor(200, 60, 40));
    painter.drawEllipse(focus, 4, 4);
    painter.setPen(Qt::black);
    painter.drawText(focus + QPointF(-metrics.horizontalAdvance(QStringLiteral("F")) - 6, -6), QStringLiteral("F"));
    const auto label = [&](const QPointF &from, const QPointF &to, const QString &what) {
        // The text ends 4 units left of the line's midpoint, which keeps it clear of the point it
        // belongs to.
        const QPointF place = (from + to) / 2;
        painter.drawText(place + QPointF(-metrics.horizontalAdvance(what) - 4, 0), what);
    };
    label(focus, bottom, QString::fromStdString(fixedDecimals(dish.feedToBottomMm, 1)) + QStringLiteral(" mm"));
    label(focus, rimTop, QString::fromStdString(fixedDecimals(dish.feedToTopMm, 1)) + QStringLiteral(" mm"));

    painter.drawText(QRectF(target.left() + 6, target.top() + 2, target.width() - 12, line), Qt::AlignLeft,
                     QStringLiteral("f %1 mm, смещение %2 mm, угол офсета %3 гр, облучатель %4 гр от оси")
                         .arg(QString::fromStdString(fixedDecimals(f, 1)), QString::fromStdString(fixedDecimals(yc, 1)),
                              QString::fromStdString(twoDecimals(dish.offsetAngleDeg)),
                              QString::fromStdString(twoDecimals(dish.feedAimDeg))));
    painter.restore();
}
