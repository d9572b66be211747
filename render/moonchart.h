// The moon over the next hours: its elevation, and the own echo's S/N where it can be heard.
#pragma once

#include "calc/moon.h"

#include <QRectF>

class QPainter;

// `startHourUtc`: the hour of day the chart starts at, for its labels.
void drawMoonHours(QPainter &painter, const std::vector<MoonHour> &hours, double startHourUtc, const QRectF &target);
