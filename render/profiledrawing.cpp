// Profile picture.
#include "render/profiledrawing.h"

#include "render/profilelayout.h"

#include <QImage>
#include <QPainter>

// Turns a finished layout into strokes: all positions, the font and the label texts come from
// layoutProfile, and just colours, pen widths and the order of drawing are chosen here. Later
// items cover earlier ones, so the focus disc hides the ends of the feed's lines.
void drawProfile(QPainter &painter, const DishProfile &profile, const QRectF &target)
{
    const ProfileLayout layout = layoutProfile(profile, target);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(target, Qt::white);
    painter.setFont(layout.font);

    painter.setPen(QPen(Qt::gray, 1, Qt::DotLine));
    painter.drawLine(layout.axis);
    painter.setPen(QPen(QColor(30, 70, 140), 3));
    painter.drawPolyline(layout.dish);

    // The feed's view of the rim, and the angle between.
    painter.setPen(QPen(QColor(200, 60, 40), 1.5, Qt::DashLine));
    painter.drawLine(layout.feedLeft);
    painter.drawLine(layout.feedRight);
    painter.setPen(QPen(QColor(200, 60, 40), 1.5));
    // QPainter counts arcs in sixteenths of a degree: a span of 90 degrees is passed as 1440.
    painter.drawArc(layout.arcBox, int(layout.arcStart * 16), int(layout.arcSpan * 16));
    painter.setBrush(QColor(250, 210, 40));
    painter.drawEllipse(layout.focus, layout.focusRadius, layout.focusRadius);
    painter.setBrush(Qt::NoBrush);

    painter.setPen(QPen(Qt::darkGray, 1));
    for (const QLineF &line : layout.dimensions)
        painter.drawLine(line);
    painter.setPen(Qt::black);
    for (const ProfileLabel &label : layout.labels) {
        // Saved for each label, so that one label's shift and turn do not add to the next one's.
        painter.save();
        painter.translate(label.baseline);
        painter.rotate(-label.angle);
        painter.drawText(QPointF(0, 0), label.text);
        painter.restore();
    }
    painter.restore();
}
