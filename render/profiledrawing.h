// The picture of a dish's profile: the cross-section, the focus and the feed's aperture angle.
#pragma once

#include "calc/dishprofile.h"

#include <QRectF>

class QPainter;

// Drawn to fit the target, scaled alike in both directions.
void drawProfile(QPainter &painter, const DishProfile &profile, const QRectF &target);
