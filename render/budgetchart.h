// The station budget's picture: the system temperature as a stacked bar of its parts (sky,
// ground, cable, receiver), and the sun noise predicted beside the one measured.
#pragma once

#include "physics/stationbudget.h"

#include <QRectF>

class QPainter;

void drawBudget(QPainter &painter, const Budget &budget, const QRectF &target);
