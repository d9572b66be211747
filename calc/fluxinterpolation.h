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
    bool extrapolated = false; // outside the measured range
};

// The frequencies of sun-noise work (144 MHz to 47 GHz) with a margin; beyond them a line
// through the list's values means nothing.
constexpr double kFluxLowestMhz = 100;
constexpr double kFluxHighestMhz = 50000;

// Linear in log(frequency) against log(flux) between the nearest measured frequencies on
// either side of the frequency; outside the measured range, the same line through the two
// nearest values. Nothing when the observatory has no value that day, or has one value only
// and at another frequency.
std::optional<FluxEstimate> fluxAt(const FluxDay &day, std::size_t observatory, double mhz);

// The observatory with a figure at the frequency that day whose noon lies nearest to the
// time of day, in minutes after midnight UTC; nothing when none has a figure.
std::optional<std::size_t> nearestObservatory(const FluxList &list, const FluxDay &day, double mhz, int minutesUtc);

// The newest day with values, or nothing.
std::optional<std::size_t> newestDayWithValues(const FluxList &list);

// The day of a date written "2025-02-16", or nothing when the list has no such day.
std::optional<std::size_t> dayOn(const FluxList &list, const std::string &isoDate);

// The G/T page's frequency text, checked as that page checks it and, since the flux is read
// on logarithms, above 0, and within the frequencies above: the message of the failed check,
// or nothing.
std::optional<CheckMessage> readFluxFrequency(const std::string &text, Double &mhz);
