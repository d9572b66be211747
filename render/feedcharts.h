// The feed's two pictures: its pattern in dB against angle with the rim and the edge taper
// marked, and the efficiencies against f/D with today's and the best f/D marked.
#pragma once

#include <QRectF>

class QPainter;

void drawFeedPattern(QPainter &painter, double q, double fd, const QRectF &target);
void drawFeedEfficiencies(QPainter &painter, double q, double fd, const QRectF &target);
