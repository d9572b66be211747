// Log-log interpolation of the daily flux spectrum.
#include "calc/fluxinterpolation.h"

#include "calc/sunnoise.h"
#include "physics/interpolation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Turns one observatory's readings of a day into a figure at any frequency. The readings are
// filtered and sorted, an exact match is returned as it stands, and otherwise a straight line on
// logarithms is drawn through two neighbouring points. An observatory is known by its index in the
// list, which is also its column in each row's values. The search for the nearest observatory runs
// the same estimate first, so it can only pick one that has a figure.
struct Measured
{
    int mhz;
    int flux;
};

std::vector<Measured> measured(const FluxDay &day, std::size_t observatory)
{
    std::vector<Measured> points;
    for (const FluxRow &row : day.rows) {
        // A flux of 0 has no logarithm; it is no measurement either.
        if (observatory < row.values.size() && row.values[observatory] && *row.values[observatory] > 0)
            points.push_back({row.mhz, *row.values[observatory]});
    }
    // std::unique removes only neighbours, so the sort has to come first. fluxAt then relies on
    // rising frequencies with none twice: two points at one frequency give no line.
    std::sort(points.begin(), points.end(), [](const Measured &a, const Measured &b) { return a.mhz < b.mhz; });
    points.erase(
        std::unique(points.begin(), points.end(), [](const Measured &a, const Measured &b) { return a.mhz == b.mhz; }),
        points.end());
    return points;
}

double onLine(const Measured &a, const Measured &b, double mhz)
{
    return logLogInterpolate(a.mhz, a.flux, b.mhz, b.flux, mhz);
}

int minutesOf(const std::string &utc)
{
    // The four digits are read as one number and split: "0530" becomes 530, then 5 × 60 + 30 = 330
    // minutes.
    const int hhmm = std::atoi(utc.c_str());
    return hhmm / 100 * 60 + hhmm % 100;
}

} // namespace

std::optional<FluxEstimate> fluxAt(const FluxDay &day, std::size_t observatory, double mhz)
{
    const std::vector<Measured> points = measured(day, observatory);
    // Written as !(mhz > 0) so that NaN is refused along with zero and negatives.
    if (points.empty() || !(mhz > 0))
        return std::nullopt;
    for (const Measured &point : points) {
        if (point.mhz == mhz)
            return FluxEstimate{double(point.flux), point.mhz, point.mhz, false};
    }
    // One value draws no line: it says nothing of any other frequency.
    if (points.size() < 2)
        return std::nullopt;
    std::size_t upper = 0;
    while (upper < points.size() && points[upper].mhz < mhz)
        ++upper;
    const bool below = upper == 0;
    const bool above = upper == points.size();
    // Picks the upper point of the pair. With points at 245, 410, 610 and 1415, 1000 MHz gives
    // upper = 3 and the pair 610–1415; 100 MHz gives upper = 0, moved to 1 for 245–410; 20000 MHz
    // gives upper = 4, moved back to 3.
    const std::size_t high = below ? 1 : above ? points.size() - 1 : upper;
    const Measured &a = points[high - 1];
    const Measured &b = points[high];
    return FluxEstimate{onLine(a, b, mhz), a.mhz, b.mhz, below || above};
}

std::optional<std::size_t> nearestObservatory(const FluxList &list, const FluxDay &day, double mhz, int minutesUtc)
{
    std::optional<std::size_t> nearest;
    int best = 24 * 60;
    for (std::size_t i = 0; i < list.observatories.size(); ++i) {
        if (!fluxAt(day, i, mhz))
            continue;
        const int apart = std::abs(minutesOf(list.observatories[i].utc) - minutesUtc) % (24 * 60);
        // The day is a circle: noon at 2300 and a time of 0100 lie 1320 minutes apart one way but
        // 120 the other. The result is at most 720, so the first candidate always beats the
        // starting value of best; on a tie the earlier observatory stays.
        const int distance = std::min(apart, 24 * 60 - apart);
        if (distance < best) {
            best = distance;
            nearest = i;
        }
    }
    return nearest;
}

std::optional<std::size_t> newestDayWithValues(const FluxList &list)
{
    // Takes the last day in the list as the newest. The index is tested before it is lowered, so
    // an empty list ends at once without wrapping round.
    for (std::size_t i = list.days.size(); i-- > 0;) {
        if (list.days[i].hasValues())
            return i;
    }
    return std::nullopt;
}

std::optional<std::size_t> dayOn(const FluxList &list, const std::string &isoDate)
{
    int year = 0;
    int month = 0;
    int day = 0;
    char rest = 0;
    // The trailing %c catches leftovers: "2025-02-16" fills three fields, "2025-02-16x" fills four
    // and is refused.
    if (std::sscanf(isoDate.c_str(), "%4d-%2d-%2d%c", &year, &month, &day, &rest) != 3)
        return std::nullopt;
    for (std::size_t i = 0; i < list.days.size(); ++i) {
        if (list.days[i].year == year && list.days[i].month == month && list.days[i].day == day)
            return i;
    }
    return std::nullopt;
}

std::optional<CheckMessage> readFluxFrequency(const std::string &text, Double &mhz)
{
    if (std::optional<CheckMessage> problem = readGtFrequency(text, mhz))
        return problem;
    if (!(mhz > 0))
        return CheckMessage{"周波数は正の値にしてください"};
    if (mhz < kFluxLowestMhz || mhz > kFluxHighestMhz)
        return CheckMessage{"太陽電波フラックスは 100 MHz から 50 GHz までの周波数でしか求められません"};
    return std::nullopt;
}
