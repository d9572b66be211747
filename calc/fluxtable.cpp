// The flux table's rows.
#include "calc/fluxtable.h"

#include "calc/gtrecord.h"

#include <cmath>
#include <limits>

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

std::optional<int> insertableFlux(double flux)
{
    if (!std::isfinite(flux))
        return std::nullopt;
    const double rounded = std::round(flux);
    if (rounded < 1 || rounded > double(std::numeric_limits<int>::max()))
        return std::nullopt;
    return int(rounded);
}
