// Where everything of the profile picture stands, so that no label crosses a line or leaves
// the picture, whatever the dish.
#pragma once

#include "calc/dishprofile.h"

#include <QFont>
#include <QLineF>
#include <QPolygonF>
#include <QRectF>
#include <QString>

#include <vector>

struct ProfileLabel
{
    QString text;
    QPointF baseline; // where the text's baseline starts
    double angle = 0; // degrees, counter-clockwise on the screen
};

struct ProfileLayout
{
    QFont font;
    QPolygonF dish;
    QLineF axis;
    QPointF focus;
    double focusRadius = 0;
    QLineF feedLeft;
    QLineF feedRight;
    QRectF arcBox;       // the aperture angle's arc, around the focus
    double arcStart = 0; // degrees, as QPainter::drawArc counts them
    double arcSpan = 0;
    std::vector<QLineF> dimensions; // the depth's and the diameter's measuring lines
    std::vector<ProfileLabel> labels;
};

// The dish fills the middle; the diameter stands above it, the depth beside it and the focal
// length and angle below it, each in a band of its own.
ProfileLayout layoutProfile(const DishProfile &profile, const QRectF &target);

// The area a label's text takes, turned as it is drawn.
QPolygonF labelArea(const ProfileLayout &layout, const ProfileLabel &label);
// The arc as a line of short chords.
QPolygonF arcLine(const ProfileLayout &layout);
