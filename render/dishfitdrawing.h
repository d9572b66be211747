// The picture of a dish fit: the measured points, the fitted curve, and each point's
// deviation drawn as a bar, magnified by the printed scale.
#pragma once

#include "calc/dishfit.h"

#include <QRectF>

class QPainter;

void drawDishFit(QPainter &painter, const DishFit &fit, const QRectF &target);
