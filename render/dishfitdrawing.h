// The picture of a dish fit: the measured points, the fitted curve, and each point's
// deviation drawn as a bar, magnified by the printed scale.
#pragma once

#include "calc/dishfit.h"

#include <QRectF>
#include <QSize>
#include <QString>

class QPainter;

void drawDishFit(QPainter &painter, const DishFit &fit, const std::vector<MeasuredPoint> &points, const QRectF &target);

// Raise Exception with "<file name> に書き込めません" when the file cannot be written.
void writeDishFitPng(const DishFit &fit, const std::vector<MeasuredPoint> &points, const QString &path, QSize size);
void writeDishFitSvg(const DishFit &fit, const std::vector<MeasuredPoint> &points, const QString &path, QSize size);
