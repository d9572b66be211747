// Profile picture.
#include "render/profiledrawing.h"

#include "render/savedfile.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>

namespace {

QFont labelFont(double pixels)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(std::max(8, static_cast<int>(pixels)));
    return font;
}

} // namespace

void drawProfile(QPainter &painter, const DishProfile &profile, const QRectF &target)
{
    const double textPixels = std::clamp(target.height() / 22, 9.0, 18.0);
    const double margin = textPixels * 3;
    const double top = std::max(profile.depth, profile.focus);
    const double worldWidth = 2 * profile.radius;
    const double worldHeight = top;
    const double scale = std::min((target.width() - 2 * margin) / worldWidth, (target.height() - 2 * margin) / worldHeight);
    const QPointF origin(target.center().x(), target.center().y() + worldHeight * scale / 2);
    const auto map = [&](double x, double y) { return QPointF(origin.x() + x * scale, origin.y() - y * scale); };

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(target, Qt::white);
    painter.setFont(labelFont(textPixels));

    // The axis, dotted.
    painter.setPen(QPen(Qt::gray, 1, Qt::DotLine));
    painter.drawLine(map(0, -margin / scale / 2), map(0, top + margin / scale / 2));

    QPainterPath dish;
    dish.moveTo(map(profile.curve.front().x, profile.curve.front().y));
    for (const PointMm &point : profile.curve)
        dish.lineTo(map(point.x, point.y));
    painter.setPen(QPen(QColor(30, 70, 140), 3));
    painter.drawPath(dish);

    // The feed's view of the rim, and the angle between.
    const QPointF focus = map(0, profile.focus);
    painter.setPen(QPen(QColor(200, 60, 40), 1.5, Qt::DashLine));
    painter.drawLine(focus, map(-profile.radius, profile.depth));
    painter.drawLine(focus, map(profile.radius, profile.depth));
    const double half = std::atan2(profile.radius, profile.focus - profile.depth) * 180 / M_PI;
    const double arc = std::min(target.width(), target.height()) / 10;
    painter.setPen(QPen(QColor(200, 60, 40), 1.5));
    painter.drawArc(QRectF(focus.x() - arc, focus.y() - arc, 2 * arc, 2 * arc), int((270 - half) * 16), int(2 * half * 16));
    painter.setBrush(QColor(250, 210, 40));
    painter.drawEllipse(focus, textPixels / 3, textPixels / 3);
    painter.setBrush(Qt::NoBrush);

    painter.setPen(Qt::black);
    const QFontMetricsF metrics(painter.font());
    // Clear of the arc, whichever way it opens.
    painter.drawText(focus + QPointF(arc + textPixels / 2, -textPixels / 2), QString::fromStdString(profile.focusText));
    painter.drawText(focus + QPointF(arc + textPixels / 2, textPixels * 1.2), QString::fromStdString(profile.angleText));

    // Depth beside the right rim, reading upwards; diameter across the top.
    const QPointF rimRight = map(profile.radius, profile.depth);
    const double dimensionX = rimRight.x() + textPixels;
    painter.setPen(QPen(Qt::darkGray, 1));
    painter.drawLine(map(0, 0), QPointF(dimensionX + textPixels / 3, map(0, 0).y()));
    painter.drawLine(rimRight, QPointF(dimensionX + textPixels / 3, rimRight.y()));
    painter.drawLine(QPointF(dimensionX, map(0, 0).y()), QPointF(dimensionX, rimRight.y()));
    painter.setPen(Qt::black);
    const QString depth = QString::fromStdString(profile.depthText);
    painter.save();
    painter.translate(dimensionX + textPixels * 1.3, (map(0, 0).y() + rimRight.y()) / 2 + metrics.horizontalAdvance(depth) / 2);
    painter.rotate(-90);
    painter.drawText(QPointF(0, 0), depth);
    painter.restore();
    const QString diameter = QString::fromStdString(profile.diameterText);
    const double diameterY = map(0, top).y() - textPixels * 1.5;
    painter.setPen(QPen(Qt::darkGray, 1));
    painter.drawLine(QPointF(map(-profile.radius, 0).x(), diameterY), QPointF(rimRight.x(), diameterY));
    painter.setPen(Qt::black);
    painter.drawText(QPointF(origin.x() - metrics.horizontalAdvance(diameter) / 2, diameterY - textPixels / 3), diameter);
    painter.restore();
}

void writeProfilePng(const DishProfile &profile, const QString &path, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    drawProfile(painter, profile, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    saveFile(path, [&](QIODevice &device) { return image.save(&device, "PNG"); });
}

void writeProfileSvg(const DishProfile &profile, const QString &path, QSize size)
{
    saveFile(path, [&](QIODevice &device) {
        QSvgGenerator generator;
        generator.setOutputDevice(&device);
        generator.setTitle(QStringLiteral("Профиль параболы"));
        generator.setSize(size);
        generator.setViewBox(QRect(QPoint(0, 0), size));
        QPainter painter;
        if (!painter.begin(&generator))
            return false;
        drawProfile(painter, profile, QRectF(QPointF(0, 0), QSizeF(size)));
        return painter.end();
    });
}
