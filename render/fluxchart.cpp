// Log-log spectrum picture.
#include "render/fluxchart.h"

#include "calc/fluxinterpolation.h"
#include "render/painting.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// Plots a day's flux against frequency with both axes logarithmic. A first pass over the rows
// finds the ranges, widened by the asked frequency and the selected observatory's estimate there;
// these fix the mapping that grid, points, line and marker share. An observatory is known by its
// index, which picks its name's place in the list, its value in each row and its colour. Drawing
// runs from the grid up to the marker, so later items cover earlier ones.
const QColor kColours[] = {QColor(30, 70, 140),  QColor(200, 60, 40),  QColor(0, 120, 60),   QColor(230, 140, 30),
                           QColor(120, 60, 160), QColor(40, 150, 170), QColor(120, 120, 120)};

} // namespace

void drawFluxSpectrum(QPainter &painter, const FluxList &list, const FluxDay &day, std::optional<std::size_t> selected,
                      double mhz, const QRectF &target)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(target, Qt::white);

    // The asked frequency seeds the range, so its marker stays on the chart even outside the
    // measured rows.
    double lowMhz = mhz > 0 ? mhz : 1000;
    double highMhz = lowMhz;
    // Starting values that the first positive flux replaces; highFlux still at zero afterwards
    // means none was found.
    double lowFlux = 1e9;
    double highFlux = 0;
    for (const FluxRow &row : day.rows) {
        for (const std::optional<int> &value : row.values) {
            // Missing values are skipped, and so are zero and negative ones, which have no place
            // on a logarithmic axis.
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
    // With nothing to show, a range of 10 to 1000 still gives a valid grid.
    if (highFlux <= 0) {
        lowFlux = 10;
        highFlux = 1000;
    }
    // Margins are factors, which are equal distances on a log axis. They also keep the ranges from
    // being empty: a single frequency still spans a factor of 1.69, so map does not divide by
    // zero.
    const double x0 = std::log10(lowMhz / 1.3);
    const double x1 = std::log10(highMhz * 1.3);
    const double y0 = std::log10(lowFlux / 1.5);
    const double y1 = std::log10(highFlux * 1.5);
    const QFontMetricsF metrics(painter.font());
    const QRectF plot
        = target.adjusted(metrics.horizontalAdvance(QStringLiteral("10000")) + 6, 8, -8, -metrics.height() * 1.6);
    // Both arguments must be positive. Where one coordinate is wanted, the other is passed as 1
    // and its result ignored.
    const auto map = [&](double f, double s) {
        return QPointF(plot.left() + (std::log10(f) - x0) / (x1 - x0) * plot.width(),
                       plot.bottom() - (std::log10(s) - y0) / (y1 - y0) * plot.height());
    };

    // Decade grid with its labels.
    painter.setPen(QPen(QColor(225, 225, 225), 1));
    // Starts at the decade at or below the left edge, so early lines can fall outside and are
    // skipped: from 188 MHz the loop begins at 100, and the first line drawn is 200.
    for (double f = std::pow(10, std::floor(x0)); f <= std::pow(10, x1); f *= 10) {
        for (const double m : {1.0, 2.0, 5.0}) {
            const double x = map(f * m, 1).x();
            if (x < plot.left() || x > plot.right())
                continue;
            painter.setPen(QPen(QColor(225, 225, 225), 1));
            painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
            // Centred under its line, but never past the picture's edge.
            const QString label = axisNumber(f * m);
            const double width = metrics.horizontalAdvance(label);
            painter.setPen(Qt::darkGray);
            painter.drawText(QPointF(std::clamp(x - width / 2, target.left(), target.right() - width),
                                     plot.bottom() + metrics.height()),
                             label);
        }
    }
    for (double s = std::pow(10, std::floor(y0)); s <= std::pow(10, y1); s *= 10) {
        for (const double m : {1.0, 2.0, 5.0}) {
            const double y = map(1, s * m).y();
            if (y < plot.top() || y > plot.bottom())
                continue;
            painter.setPen(QPen(QColor(225, 225, 225), 1));
            painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
            painter.setPen(Qt::darkGray);
            painter.drawText(QPointF(target.left() + 2, y + metrics.ascent() / 2), axisNumber(s * m));
        }
    }
    painter.setPen(Qt::darkGray);
    painter.drawRect(plot);
    // Under the flux labels, left of the frequency labels.
    painter.drawText(QPointF(target.left() + 2, target.bottom() - 2), QStringLiteral("MHz"));

    // Set after the labels, which lie outside the plot and would be cut; it holds points and the
    // line inside until restore.
    painter.setClipRect(plot);
    for (std::size_t i = 0; i < list.observatories.size(); ++i) {
        // Colours repeat after seven: the eighth observatory looks like the first.
        const QColor colour = kColours[i % std::size(kColours)];
        // An empty selection equals no index, so then no observatory is emphasised.
        painter.setPen(QPen(colour, i == selected ? 2 : 1));
        painter.setBrush(i == selected ? QBrush(colour) : QBrush(Qt::NoBrush));
        for (const FluxRow &row : day.rows) {
            // A row may hold fewer values than there are observatories, so the length is checked
            // before the value.
            if (i < row.values.size() && row.values[i] && *row.values[i] > 0)
                painter.drawEllipse(map(row.mhz, *row.values[i]), 3.5, 3.5);
        }
    }
    // Without this a filled brush left from the loop would also fill the area under the path.
    painter.setBrush(Qt::NoBrush);

    if (selected && mhz > 0) {
        // The selected observatory's line, sampled over the whole width so that it shows
        // where it is extrapolated too.
        QPainterPath line;
        bool first = true;
        const int samples = 120;
        for (int k = 0; k <= samples; ++k) {
            // Samples are even in the logarithm, hence evenly spaced across the plot.
            const double f = std::pow(10, x0 + (x1 - x0) * k / samples);
            if (const std::optional<FluxEstimate> at = fluxAt(day, *selected, f)) {
                // The first estimate found starts the path; later samples without one are passed
                // over, and the line runs straight across them.
                first ? line.moveTo(map(f, at->flux)) : line.lineTo(map(f, at->flux));
                first = false;
            }
        }
        painter.setPen(QPen(kColours[*selected % std::size(kColours)], 1.5, Qt::DashLine));
        painter.drawPath(line);
        // The marker needs an estimate at the frequency; without one, neither the vertical line
        // nor the dot appears.
        if (estimate) {
            painter.setPen(QPen(Qt::black, 1));
            painter.drawLine(QPointF(map(mhz, 1).x(), plot.top()), QPointF(map(mhz, 1).x(), plot.bottom()));
            painter.setBrush(QColor(250, 210, 40));
            painter.drawEllipse(map(mhz, estimate->flux), 5, 5);
        }
    }
    painter.restore();
}
