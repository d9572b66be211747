// The history of a band's G/T: each saved measurement at its date, its 95 % interval as an
// error bar.
#pragma once

#include <QRectF>
#include <QSize>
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

// Raise Exception with "<file name> に書き込めません" when the file cannot be written.
void writeGtHistoryPng(const std::vector<GtHistoryPoint> &points, const QString &title, const QString &path,
                       QSize size);
void writeGtHistorySvg(const std::vector<GtHistoryPoint> &points, const QString &title, const QString &path,
                       QSize size);
