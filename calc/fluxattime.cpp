// The flux of the hour: each observatory's figure at the frequency, the one nearest the
// measurement's time, and the observatories' spread then.
#include "calc/fluxattime.h"

#include "physics/radio.h"
#include "physics/utc.h"
#include "runtime/formatting.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

namespace {

// The report's moment: its day and the column's time of day, "0500".
long long reportSeconds(const FluxDay &day, const FluxObservatory &observatory)
{
    // The column's text is split as a decimal number: "1730" gives 1730, then hour 17 and minute
    // 30. The leading zero of "0500" does no harm, since atoi always reads base ten.
    const int hhmm = std::atoi(observatory.utc.c_str());
    return unixSeconds(UtcTime{day.year, day.month, day.day, hhmm / 100, hhmm % 100, 0});
}

} // namespace

// Keeps one report per observatory, the closest in time that yields an estimate, then orders them
// by distance from the measurement and derives the spread from that set.
FluxAtTime fluxAtTime(const FluxList &list, double mhz, long long unixSeconds)
{
    // Each observatory by its name: its columns may be several times of day.
    std::map<std::string, TimedFlux> nearest;
    for (std::size_t d = 0; d < list.days.size(); ++d) {
        for (std::size_t c = 0; c < list.observatories.size(); ++c) {
            // Positive hours mean a report after the measurement, negative before it: 5400 seconds
            // earlier gives −1.5.
            const double hours = double(reportSeconds(list.days[d], list.observatories[c]) - unixSeconds) / 3600;
            if (std::abs(hours) > kFluxWithinHours)
                continue;
            // Tested before the comparison of times, so a nearer report without an estimate cannot
            // displace a farther one that has it.
            const std::optional<FluxEstimate> estimate = fluxAt(list.days[d], c, mhz);
            if (!estimate)
                continue;
            const std::string &name = list.observatories[c].name;
            const auto known = nearest.find(name);
            // The comparison is strict, so of two reports equally far, such as 3 hours before and
            // 3 after, the one met first in the list stays.
            if (known == nearest.end() || std::abs(hours) < std::abs(known->second.hours))
                nearest[name] = TimedFlux{name, d, c, hours, *estimate};
        }
    }
    FluxAtTime at;
    for (auto &[name, flux] : nearest)
        at.observatories.push_back(flux);
    // The map hands the observatories over in name order, and the stable sort keeps that order
    // between equal distances. The front element is the nearest from here on, which the spread and
    // the report lines rely on.
    std::stable_sort(at.observatories.begin(), at.observatories.end(),
                     [](const TimedFlux &a, const TimedFlux &b) { return std::abs(a.hours) < std::abs(b.hours); });
    if (at.observatories.size() >= 2) {
        const auto [low, high] = std::minmax_element(
            at.observatories.begin(), at.observatories.end(),
            [](const TimedFlux &a, const TimedFlux &b) { return a.estimate.flux < b.estimate.flux; });
        // Half the range relative to the nearest figure: 120, 125 and 130 with 125 nearest give
        // (130 − 120) / 2 / 125 = 0.04.
        at.spread = (high->estimate.flux - low->estimate.flux) / 2 / at.observatories.front().estimate.flux;
        at.spreadDb = decibels(1 + *at.spread);
    }
    return at;
}

namespace {

// "Learmonth, +2.5 ч: 125.8"
std::string observatoryAtHours(const TimedFlux &flux)
{
    // A negative figure brings its own minus sign, so only the plus is added here.
    return flux.observatory + ", " + (std::signbit(flux.hours) ? "" : "+") + fixedDecimals(flux.hours, 1)
           + " ч: " + fixedDecimals(flux.estimate.flux, 1);
}

} // namespace

std::vector<std::string> fluxAtTimeLines(const FluxAtTime &at)
{
    // Must precede the call to front(), which is undefined on an empty vector.
    if (at.observatories.empty())
        return {};
    std::vector<std::string> lines{"Ближайший: " + observatoryAtHours(at.observatories.front())};
    // With a single observatory there is no spread, and the line shows zeros beside a count of 1.
    lines.push_back("Разброс " + fixedDecimals(at.spread.value_or(0) * 100, 1) + " % ("
                    + twoDecimals(at.spreadDb.value_or(0)) + " db), станций "
                    + std::to_string(at.observatories.size()));
    return lines;
}

std::vector<std::string> otherObservatoryLines(const FluxAtTime &at)
{
    std::vector<std::string> lines;
    // Starts at 1 because fluxAtTimeLines already prints the nearest; with none or one observatory
    // the result is empty.
    for (std::size_t i = 1; i < at.observatories.size(); ++i)
        lines.push_back("  " + observatoryAtHours(at.observatories[i]));
    return lines;
}
