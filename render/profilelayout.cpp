// The profile picture's layout: bands for the labels around the drawing.
#include "render/profilelayout.h"

#include "physics/constants.h"

#include <QFontMetricsF>
#include <QTransform>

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

ProfileLayout layoutProfile(const DishProfile &profile, const QRectF &target)
{
    ProfileLayout layout;
    const double text = std::clamp(target.height() / 22, 9.0, 18.0);
    layout.font = labelFont(text);
    const QFontMetricsF metrics(layout.font);
    const double line = metrics.height();

    // The bands: the diameter on top, the focal length and angle below, the depth at the
    // right and as much at the left, so that the dish stands in the middle.
    const double pad = text;
    const double sideBand = pad / 2 + text / 3 + line * 1.2;
    const QRectF area = target.adjusted(sideBand + pad, line * 1.6 + pad, -(sideBand + pad), -(line * 2.4 + pad));

    const double top = std::max(profile.depth, profile.focus);
    const double scale = std::min(area.width() / (2 * profile.radius), area.height() / top);
    const QPointF origin(area.center().x(), area.center().y() + top * scale / 2);
    const auto map = [&](double x, double y) { return QPointF(origin.x() + x * scale, origin.y() - y * scale); };

    for (const PointMm &point : profile.curve)
        layout.dish << map(point.x, point.y);
    layout.axis = QLineF(QPointF(origin.x(), std::min(area.bottom(), origin.y() + pad / 2)),
                         QPointF(origin.x(), std::max(area.top(), map(0, top).y() - pad / 2)));

    layout.focus = map(0, profile.focus);
    layout.focusRadius = text / 3;
    const QPointF rimLeft = map(-profile.radius, profile.depth);
    const QPointF rimRight = map(profile.radius, profile.depth);
    layout.feedLeft = QLineF(layout.focus, rimLeft);
    layout.feedRight = QLineF(layout.focus, rimRight);

    // The arc opens downwards by the half angle on each side and stays inside the drawing.
    const double half = std::atan2(profile.radius, profile.focus - profile.depth);
    double arc = std::min(target.width(), target.height()) / 10;
    arc = std::min(arc, area.bottom() - layout.focus.y());
    if (std::cos(half) < 0)
        arc = std::min(arc, (layout.focus.y() - area.top()) / -std::cos(half));
    arc = std::min(arc, (layout.focus.x() - area.left()) / std::sin(std::min(half, kPi / 2)));
    arc = std::max(arc, 0.0);
    const double halfDegrees = half * 180 / kPi;
    layout.arcBox = QRectF(layout.focus.x() - arc, layout.focus.y() - arc, 2 * arc, 2 * arc);
    layout.arcStart = 270 - halfDegrees;
    layout.arcSpan = 2 * halfDegrees;

    // The diameter: a line from rim to rim above the dish, its text over it.
    const double diameterY = area.top() - pad / 2;
    layout.dimensions.push_back(QLineF(rimLeft.x(), diameterY, rimRight.x(), diameterY));
    const QString diameter = QString::fromStdString(profile.diameterText);
    layout.labels.push_back(
        {diameter, QPointF(origin.x() - metrics.horizontalAdvance(diameter) / 2, diameterY - metrics.descent() - 2),
         0});

    // The depth: from the vertex's level to the rim's, right of the dish, its text beside it
    // and never past the bands above and below.
    const QPointF vertex = map(0, 0);
    const double dimensionX = area.right() + pad / 2;
    layout.dimensions.push_back(QLineF(vertex, QPointF(dimensionX + text / 3, vertex.y())));
    layout.dimensions.push_back(QLineF(rimRight, QPointF(dimensionX + text / 3, rimRight.y())));
    layout.dimensions.push_back(QLineF(dimensionX, vertex.y(), dimensionX, rimRight.y()));
    const QString depth = QString::fromStdString(profile.depthText);
    const double length = metrics.horizontalAdvance(depth);
    const double middle
        = std::clamp((vertex.y() + rimRight.y()) / 2, area.top() + length / 2, area.bottom() - length / 2);
    layout.labels.push_back({depth, QPointF(dimensionX + text / 3 + 2 + metrics.ascent(), middle + length / 2), 90});

    // The focal length and the angle, below the dish.
    const QString focus = QString::fromStdString(profile.focusText);
    const QString angle = QString::fromStdString(profile.angleText);
    const double below = area.bottom() + pad / 2 + metrics.ascent();
    layout.labels.push_back({focus, QPointF(origin.x() - metrics.horizontalAdvance(focus) / 2, below), 0});
    layout.labels.push_back({angle, QPointF(origin.x() - metrics.horizontalAdvance(angle) / 2, below + line * 1.1), 0});
    return layout;
}

QPolygonF labelArea(const ProfileLayout &layout, const ProfileLabel &label)
{
    const QFontMetricsF metrics(layout.font);
    const QRectF box(0, -metrics.ascent(), metrics.horizontalAdvance(label.text), metrics.ascent() + metrics.descent());
    QTransform turn;
    turn.translate(label.baseline.x(), label.baseline.y());
    turn.rotate(-label.angle);
    return turn.map(QPolygonF(box));
}

QPolygonF arcLine(const ProfileLayout &layout)
{
    QPolygonF arc;
    const QPointF centre = layout.arcBox.center();
    const double radius = layout.arcBox.width() / 2;
    constexpr int kChords = 64;
    for (int i = 0; i <= kChords; ++i) {
        const double degrees = layout.arcStart + layout.arcSpan * i / kChords;
        const double radians = degrees * kPi / 180;
        arc << centre + QPointF(radius * std::cos(radians), -radius * std::sin(radians));
    }
    return arc;
}
