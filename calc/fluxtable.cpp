// The flux table's rows.
#include "calc/fluxtable.h"

#include "calc/gtrecord.h"

#include <cmath>
#include <limits>

// Builds the table of one day's flux at one frequency, writes a row as text, and picks the figure
// offered for a moment. An observatory without an estimate gets no row, so a row's place in the
// table can differ from its column, and the row carries the column number for that reason. The
// offer takes the nearest report from fluxAtTime and finds its row in the table of that report's
// day, so both show the same figure.
std::vector<FluxTableRow> fluxTableRows(const FluxList &list, const FluxDay &day, double mhz)
{
    std::vector<FluxTableRow> rows;
    for (std::size_t i = 0; i < list.observatories.size(); ++i) {
        const std::optional<FluxEstimate> estimate = fluxAt(day, i, mhz);
        if (!estimate)
            continue;
        const std::string span = estimate->lowMhz == estimate->highMhz
                                     ? std::to_string(estimate->lowMhz)
                                     : std::to_string(estimate->lowMhz) + "–" + std::to_string(estimate->highMhz);
        rows.push_back({i, list.observatories[i].name, list.observatories[i].utc, estimate->flux, span,
                        estimate->extrapolated, insertableFlux(estimate->flux)});
    }
    return rows;
}

std::string fluxTableLine(const FluxTableRow &row)
{
    return row.name + ", " + row.utc + " UTC: " + fluxFigure(row.flux) + " (" + row.span + " MHz)"
           + (row.estimate ? std::string(" ") + kFluxEstimateMark : std::string());
}

// Rounds halves away from zero: 125.5 gives 126, 0.5 gives 1, and 0.4 gives 0 and so nothing. The
// range is tested while the number is still a double, because casting one outside int's range is
// undefined.
std::optional<int> insertableFlux(double flux)
{
    if (!std::isfinite(flux))
        return std::nullopt;
    const double rounded = std::round(flux);
    if (rounded < 1 || rounded > double(std::numeric_limits<int>::max()))
        return std::nullopt;
    return int(rounded);
}

std::optional<OfferedFlux> offeredFlux(const FluxList &list, double mhz, long long unixSeconds)
{
    const FluxAtTime at = fluxAtTime(list, mhz, unixSeconds);
    if (at.observatories.empty())
        return std::nullopt;
    const TimedFlux &nearest = at.observatories.front();
    const FluxDay &day = list.days[nearest.day];
    // Matched by column, not by place in the table, for the reason above.
    for (const FluxTableRow &row : fluxTableRows(list, day, mhz))
        if (row.observatory == nearest.column && row.insertable)
            return OfferedFlux{*row.insertable,
                               {row.name, row.utc, day.date, row.flux, row.span, row.estimate, at.spread}};
    return std::nullopt;
}
