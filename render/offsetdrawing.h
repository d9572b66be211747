// The offset dish in its plane of symmetry: the parent parabola and its axis, the dish cut from
// it, the straight edge with the depth, the focus with the two tapes to the rim and the feed's
// aim, and the offset angle.
#pragma once

#include "physics/offsetdish.h"

#include <QRectF>

class QPainter;

void drawOffsetDish(QPainter &painter, const OffsetDish &dish, const QRectF &target);
