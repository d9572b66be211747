// The history of a band's G/T: each saved measurement at its time, its 95 % interval as an
// error bar.
#pragma once

#include "render/chartframe.h"

#include <QRectF>
#include <QString>

#include <optional>
#include <string>
#include <vector>

class QFontMetricsF;
class QPainter;

struct GtHistoryPoint
{
    std::string timeUtc; // "2025-02-16T10:00Z"
    double gtDb = 0;
    std::optional<double> below; // the 95 % interval's reach below and above the figure;
    std::optional<double> above; // `below` is infinite where its lower end has no G/T
    std::string series;          // its band where the chart shows several, each in a colour of its own
};

// Where everything of the chart goes: the plot, the time ticks under it (times of day over a
// short span, dates over a long one, as many as fit apart), and the G/T ticks beside it; no
// two labels overlap.
struct GtHistoryLayout
{
    QRectF plot;
    double firstDay = 0; // days since 1970 at the plot's left and right edges
    double lastDay = 0;
    double lowDb = 0; // at its bottom and top
    double highDb = 0;
    std::vector<ChartLabel> timeLabels;
    std::vector<ChartLabel> gtLabels;
};
GtHistoryLayout layoutGtHistory(const std::vector<GtHistoryPoint> &points, const QFontMetricsF &metrics,
                                const QRectF &target);

void drawGtHistory(QPainter &painter, const std::vector<GtHistoryPoint> &points, const QString &title,
                   const QRectF &target);
