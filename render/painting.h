// Small painting helpers for drawings measured in millimetres.
#pragma once

#include <QPainter>
#include <QString>

// A pen of the given width in millimetres, at the given number of device units per millimetre.
QPen penMm(double widthMm, double unitsPerMm, Qt::PenStyle style = Qt::SolidLine);

// Text of the given height in millimetres with its baseline starting at the point, turned by
// the angle in degrees (counter-clockwise on the page).
void drawTextMm(QPainter &painter, QPointF at, double heightMm, double unitsPerMm, const QString &text,
                double angle = 0);

// The font drawTextMm draws with, and how it is scaled to a height in millimetres at one
// unit per millimetre.
QFont textFontMm();
double textScaleMm(double heightMm);

// A number for an axis, as "%g" prints it.
QString axisNumber(double value);
