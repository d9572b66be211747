// The flux at the frequency of a measurement, from one observatory's values of one day.
#pragma once

#include "calc/fluxlist.h"

#include <optional>

struct FluxEstimate
{
    double flux = 0;
    int lowMhz = 0; // the two measured frequencies the figure rests on
    int highMhz = 0;
    bool extrapolated = false; // outside the measured range, or from a single value
};

// Linear in log(frequency) against log(flux) between the nearest measured frequencies on
// either side of the frequency; outside the measured range, the same line through the two
// nearest values. Nothing when the observatory has no value that day.
std::optional<FluxEstimate> fluxAt(const FluxDay &day, std::size_t observatory, double mhz);

// The observatory with a value that day whose noon lies nearest to the time of day, in
// minutes after midnight UTC; nothing when none has a value.
std::optional<std::size_t> nearestObservatory(const FluxList &list, const FluxDay &day, int minutesUtc);

// The newest day with values, or nothing.
std::optional<std::size_t> newestDayWithValues(const FluxList &list);
