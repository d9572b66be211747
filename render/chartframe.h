// The frame of an x/y chart, one for every chart that has axes: the plot's rectangle within the
// picture, a linear or a logarithmic scale on each axis, the grid at the ticks with their
// numbers, and the mapping of a value pair to the picture.
#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QPainter;

struct ChartScale
{
    double low = 0;
    double high = 1;
    bool logarithmic = false;
    // Where the value lies, 0 at low and 1 at high; a logarithmic scale takes the value itself.
    double fraction(double value) const;
};

// Ticks at every step from low (linear), or at 1, 2 and 5 of each decade within the scale.
std::vector<double> chartTicks(const ChartScale &scale, double step = 0);

struct ChartFrame
{
    QRectF plot;
    ChartScale x, y;
    // The picture's point of a value pair, y held within its scale.
    QPointF operator()(double xValue, double yValue) const;
};

// The ticks of an axis, each with its label: the tick's number where no label is given.
struct ChartAxis
{
    ChartScale scale;
    std::vector<double> ticks;
    std::function<QString(double)> label;
};

// A label of an axis: its text, where it stands, and the place of its tick along the axis.
struct ChartLabel
{
    QString text;
    QRectF box;
    double at;
};

// The light grid under the curves, a line at each label's tick (upright for the x labels,
// across for the y labels), the labels in their boxes, and the plot's border: for every
// chart, whether its labels come from drawChartFrame or from a layout of its own.
void drawChartGrid(QPainter &painter, const QRectF &plot, const std::vector<ChartLabel> &xLabels,
                   const std::vector<ChartLabel> &yLabels);

// The white ground, the title at the top left (none where empty), the grid at the ticks with
// their labels (y left of the plot, x under it, each within the picture) and the plot's
// border; the frame to draw in.
ChartFrame drawChartFrame(QPainter &painter, const QRectF &target, const ChartAxis &x, const ChartAxis &y,
                          const QString &title);

// A caption over the plot's lines, on the ground's white, so that no line strikes it through.
void drawCaption(QPainter &painter, const QPointF &baseline, const QString &text, const QColor &colour);

// Lines of captions at the plot's top right, each whole within the plot: the font made smaller
// where the plot is narrower than the widest line.
void drawCornerCaptions(QPainter &painter, const ChartFrame &frame, const QStringList &lines, const QColor &colour);
