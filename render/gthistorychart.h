// The history of a band's G/T: each saved measurement at its date, its 95 % interval as an
// error bar.
#pragma once

#include <QRectF>
#include <QString>

#include <optional>
#include <string>
#include <vector>

class QPainter;

struct GtHistoryPoint
{
    std::string timeUtc; // "2025-02-16T10:00Z"
    double gtDb = 0;
    std::optional<double> below; // the 95 % interval's reach below and above the figure;
    std::optional<double> above; // `below` is infinite where its lower end has no G/T
};

void drawGtHistory(QPainter &painter, const std::vector<GtHistoryPoint> &points, const QString &title,
                   const QRectF &target);
