// The flux at the hour of a measurement: each observatory's report nearest in time within a
// day, the one nearest of all offered, and how far they disagree.
#pragma once

#include "calc/fluxinterpolation.h"
#include "calc/fluxlist.h"

#include <optional>
#include <string>
#include <vector>

struct TimedFlux
{
    std::string observatory;
    std::size_t day = 0;    // where its report is in the list
    std::size_t column = 0; // which of the list's observatory columns
    double hours = 0;       // the report's time less the measurement's
    FluxEstimate estimate;
};

struct FluxAtTime
{
    std::vector<TimedFlux> observatories; // one each, nearest in time first; the first is offered
    // Half the range of their figures over the offered one, when two or more have one.
    std::optional<double> spread;
    std::optional<double> spreadDb; // 10·log10(1 + spread)
};

constexpr double kFluxWithinHours = 24;

// At the frequency and the moment (seconds since 1970, UTC): nothing offered when no
// observatory has a figure within 24 hours.
FluxAtTime fluxAtTime(const FluxList &list, double mhz, long long unixSeconds);

// "Ближайший: Learmonth, +2.5 ч: 125.8" and "Разброс 3.1 % (0.13 db), станций 3".
std::vector<std::string> fluxAtTimeLines(const FluxAtTime &at);
// The others after the nearest, a line each: "  Palehua, -3.0 ч: 126.4".
std::vector<std::string> otherObservatoryLines(const FluxAtTime &at);
