// The day's flux spectrum on log-log axes: each observatory's figures, the selected one's line
// and its figure at the measurement's frequency.
#include "render/fluxchart.h"

#include "calc/fluxinterpolation.h"
#include "render/chartframe.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// Gathers the ranges from the positive figures and the estimate, builds the axes from them, then
// draws points and line through the frame's mapping. One index stands for an observatory
// throughout: in the list, in each row's values and, wrapped round, in this table, so that its
// points and its line share a colour. fluxAt supplies both the marker's figure and the dashed
// line.
const QColor kColours[] = {QColor(30, 70, 140),  QColor(200, 60, 40),  QColor(0, 120, 60),   QColor(230, 140, 30),
                           QColor(120, 60, 160), QColor(40, 150, 170), QColor(120, 120, 120)};

} // namespace

void drawFluxSpectrum(QPainter &painter, const FluxList &list, const FluxDay &day, std::optional<std::size_t> selected,
                      double mhz, const QRectF &target)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);

    // Logarithmic axes need positive bounds, so without a frequency the range grows from 1000,
    // which then stays on the axis.
    double lowMhz = mhz > 0 ? mhz : 1000;
    double highMhz = lowMhz;
    // The bounds start crossed, so that the first figure sets both; a highFlux still at 0 later
    // means that none was found.
    double lowFlux = 1e9;
    double highFlux = 0;
    for (const FluxRow &row : day.rows) {
        for (const std::optional<int> &value : row.values) {
            // Zero and negative figures have no logarithm and are left out here and among the
            // points.
            if (!value || *value <= 0)
                continue;
            lowMhz = std::min(lowMhz, double(row.mhz));
            highMhz = std::max(highMhz, double(row.mhz));
            lowFlux = std::min(lowFlux, double(*value));
            highFlux = std::max(highFlux, double(*value));
        }
    }
    // The selected observatory's figure at the frequency may be extrapolated beyond every
    // measured one: the axes hold it too.
    std::optional<FluxEstimate> estimate;
    if (selected && mhz > 0)
        estimate = fluxAt(day, *selected, mhz);
    if (estimate && estimate->flux > 0) {
        lowFlux = std::min(lowFlux, estimate->flux);
        highFlux = std::max(highFlux, estimate->flux);
    }
    if (highFlux <= 0) {
        lowFlux = 10;
        highFlux = 1000;
    }
    // Margins are factors because equal ratios are equal distances on these axes. A lone frequency
    // of 1000 gives 769 to 1300, so the span is never zero.
    const ChartScale x{lowMhz / 1.3, highMhz * 1.3, true};
    const ChartScale y{lowFlux / 1.5, highFlux * 1.5, true};
    const ChartFrame map = drawChartFrame(painter, target, {x, chartTicks(x), {}}, {y, chartTicks(y), {}}, QString());
    const QRectF plot = map.plot;
    // Under the flux numbers, left of the frequency numbers.
    painter.setPen(Qt::darkGray);
    painter.drawText(QPointF(target.left() + 2, target.bottom() - 2), QStringLiteral("MHz"));

    // Set only now, as the labels and the unit lie outside the plot.
    painter.setClipRect(plot);
    for (std::size_t i = 0; i < list.observatories.size(); ++i) {
        const QColor colour = kColours[i % std::size(kColours)];
        // With nothing selected the comparison is false for each i, and no observatory stands out.
        painter.setPen(QPen(colour, i == selected ? 2 : 1));
        painter.setBrush(i == selected ? QBrush(colour) : QBrush(Qt::NoBrush));
        for (const FluxRow &row : day.rows) {
            // A row may hold fewer values than there are observatories, so its size is checked
            // before the index.
            if (i < row.values.size() && row.values[i] && *row.values[i] > 0)
                painter.drawEllipse(map(row.mhz, *row.values[i]), 3.5, 3.5);
        }
    }
    painter.setBrush(Qt::NoBrush);

    if (selected && mhz > 0) {
        // The selected observatory's line, sampled over the whole width so that it shows
        // where it is extrapolated too.
        QPainterPath line;
        bool first = true;
        const int samples = 120;
        for (int k = 0; k <= samples; ++k) {
            // Equal ratios space the samples evenly across the axis: from 100 to 10000, k = 60
            // falls on 1000.
            const double f = x.low * std::pow(x.high / x.low, double(k) / samples);
            if (const std::optional<FluxEstimate> at = fluxAt(day, *selected, f)) {
                // The path opens at the first frequency with an estimate; any later one without is
                // skipped and bridged by a straight piece.
                first ? line.moveTo(map(f, at->flux)) : line.lineTo(map(f, at->flux));
                first = false;
            }
        }
        painter.setPen(QPen(kColours[*selected % std::size(kColours)], 1.5, Qt::DashLine));
        painter.drawPath(line);
        if (estimate) {
            painter.setPen(QPen(Qt::black, 1));
            // Only x is taken from the mapping; the flux of 1 is a filler that the frame holds
            // within its scale.
            painter.drawLine(QPointF(map(mhz, 1).x(), plot.top()), QPointF(map(mhz, 1).x(), plot.bottom()));
            painter.setBrush(QColor(250, 210, 40));
            painter.drawEllipse(map(mhz, estimate->flux), 5, 5);
        }
    }
    painter.restore();
}
