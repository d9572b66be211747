// The flux at the frequency of a measurement, from one observatory's values of one day.
#pragma once

#include "calc/fluxlist.h"
#include "runtime/checkedarithmetic.h"

#include <optional>
#include <string>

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

// The day of a date written "2025-02-16", or nothing when the list has no such day.
std::optional<std::size_t> dayOn(const FluxList &list, const std::string &isoDate);

// The G/T page's frequency text, checked as that page checks it and, since the flux is read
// on logarithms, above 0: the message of the failed check, or nothing.
std::optional<CheckMessage> readFluxFrequency(const std::string &text, Double &mhz);
