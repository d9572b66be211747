// Bars of kelvin and decibels.
#include "render/budgetchart.h"

#include "physics/radio.h"
#include "runtime/formatting.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

// Paints the budget from top to bottom: the total as text, a stacked bar of four temperature
// parts, a legend, then one or two sun noise bars. Vertical places are multiples of the font's
// line height, so the layout follows the painter's font, while the widths follow the target. The
// table of parts feeds the sum, the bar and the legend, which keeps their order and colours in
// step. The painter's state is saved first and restored at the end.
void drawBudget(QPainter &painter, const Budget &budget, const QRectF &target)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(target, Qt::white);
    const QFontMetricsF metrics(painter.font());
    const double line = metrics.height();
    painter.setPen(Qt::black);
    painter.drawText(QPointF(target.left() + 6, target.top() + metrics.ascent() + 4),
                     QStringLiteral("Tсист %1 K").arg(QString::fromStdString(fixedDecimals(budget.system.totalK, 1))));

    // The system temperature's parts, left to right, each as wide as its share.
    const struct
    {
        const char *name;
        double kelvin;
        QColor colour;
    } parts[] = {{"небо", budget.system.skyK, QColor(90, 150, 220)},
                 {"земля", budget.system.groundK, QColor(150, 120, 70)},
                 {"кабель", budget.system.lossK, QColor(220, 150, 60)},
                 {"МШУ", budget.system.receiverK, QColor(200, 70, 70)}};
    // Shares are taken of the parts' own sum, not of totalK, so the pieces fill the bar exactly
    // even if the two differ.
    double sum = 0;
    for (const auto &part : parts)
        sum += part.kelvin;
    const QRectF bar(target.left() + 6, target.top() + line * 1.6, target.width() - 12, line * 1.6);
    double x = bar.left();
    for (const auto &part : parts) {
        // Parts of 30, 10, 5 and 5 K take 60, 20, 10 and 10 % of the bar; a sum of zero leaves the
        // pieces without width instead of dividing by it.
        const double width = sum > 0 ? bar.width() * part.kelvin / sum : 0;
        const QRectF piece(x, bar.top(), width, bar.height());
        painter.fillRect(piece, part.colour);
        const QString label = QStringLiteral("%1 %2").arg(QString::fromUtf8(part.name),
                                                          QString::fromStdString(fixedDecimals(part.kelvin, 1)));
        // A label that would not fit inside its piece is dropped here; the legend below still
        // gives its figure.
        if (metrics.horizontalAdvance(label) + 4 < width) {
            painter.setPen(Qt::white);
            painter.drawText(piece, Qt::AlignCenter, label);
        }
        x += width;
    }
    painter.setPen(Qt::gray);
    painter.drawRect(bar);
    // The legend under the bar, every part named whatever its width.
    double legend = bar.left();
    for (const auto &part : parts) {
        const QString label = QStringLiteral("%1 %2 K").arg(QString::fromUtf8(part.name),
                                                            QString::fromStdString(fixedDecimals(part.kelvin, 1)));
        painter.fillRect(QRectF(legend, bar.bottom() + line * 0.4, line * 0.8, line * 0.8), part.colour);
        painter.setPen(Qt::black);
        painter.drawText(QPointF(legend + line, bar.bottom() + line * 0.4 + metrics.ascent() * 0.85), label);
        // The next entry starts after the swatch's line height, the text and one more line height
        // as a gap.
        legend += line + metrics.horizontalAdvance(label) + line;
    }

    // The sun noise predicted, and measured where it was.
    const double top = bar.bottom() + line * 2.2;
    // Both bars share one scale set by the larger figure. The floor of 1 dB keeps the divisor
    // positive and stops a tiny figure from filling the row: 0.5 dB alone takes half the room.
    const double most = std::max({budget.sunNoiseDb, budget.measured ? decibels(budget.measured->y) : 0.0, 1.0});
    const double labelWidth = metrics.horizontalAdvance(QStringLiteral("измерено ")) + 6;
    // What is left after the name and the printed figure, so that the longest bar still has space
    // for its text on the right.
    const double room = target.width() - 12 - labelWidth - metrics.horizontalAdvance(QStringLiteral("00.00 db"));
    const auto sunBar = [&](double y, const QString &name, double db, const QColor &colour) {
        painter.setPen(Qt::black);
        painter.drawText(QPointF(target.left() + 6, y + metrics.ascent()), name);
        // A negative figure gets a bar of no width, but its number is still printed.
        const QRectF piece(target.left() + 6 + labelWidth, y, std::max(0.0, room * db / most), line);
        painter.fillRect(piece, colour);
        painter.drawText(QPointF(piece.right() + 4, y + metrics.ascent()),
                         QString::fromStdString(twoDecimals(db)) + QStringLiteral(" db"));
    };
    sunBar(top, QStringLiteral("прогноз"), budget.sunNoiseDb, QColor(30, 70, 140));
    if (budget.measured)
        sunBar(top + line * 1.4, QStringLiteral("измерено"), decibels(budget.measured->y), QColor(200, 120, 30));
    painter.restore();
}
