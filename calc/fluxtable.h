// The day's flux at one frequency, observatory by observatory, as both faces show it, and the
// figure offered for a moment.
#pragma once

#include "calc/fluxattime.h"
#include "calc/fluxinterpolation.h"
#include "calc/fluxlist.h"
#include "calc/gtrecord.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// The mark of a figure from outside the observatory's measured frequencies.
inline constexpr const char *kFluxEstimateMark = "оценка";

struct FluxTableRow
{
    std::size_t observatory = 0;
    std::string name;
    std::string utc;
    double flux = 0;
    std::string span; // the measured frequencies it rests on, "610–1415" or "2800"
    bool estimate = false;
    std::optional<int> insertable; // what the G/T page's flux field may take, or nothing
};

// A row for every observatory with a figure at the frequency that day, in the list's order.
std::vector<FluxTableRow> fluxTableRows(const FluxList &list, const FluxDay &day, double mhz);

// "Learmonth, 0500 UTC: 125.8 (610–1415 MHz)", with " оценка" after an estimate.
std::string fluxTableLine(const FluxTableRow &row);

// The flux rounded to the whole number the flux field holds (1 to 2147483647), or nothing
// for a figure no field can hold.
std::optional<int> insertableFlux(double flux);

// The figure offered at the moment as the G/T page's flux field takes it, and its source for the
// record's "Поток:" line; nothing where no observatory has one the field can take.
struct OfferedFlux
{
    int flux = 0;
    FluxSource source;
};
std::optional<OfferedFlux> offeredFlux(const FluxList &list, double mhz, long long unixSeconds);
