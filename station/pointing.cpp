// The move and the reads after it.
#include "station/pointing.h"

#include "physics/constants.h"
#include "runtime/exceptions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// The larger of a slew's turns in azimuth and elevation, which the rotator makes at once.
double turnDeg(const RotatorPosition &from, const RotatorPosition &to)
{
    return std::max(std::abs(to.azimuth - from.azimuth), std::abs(to.elevation - from.elevation));
}

// Stopped on request; a rotator that cannot be stopped is a failure, not a stop.
PointingOutcome stoppedAt(Rotator &rotator, const std::optional<RotatorPosition> &last)
{
    try {
        rotator.stop();
    } catch (const Exception &error) {
        return {last, error.message(), false};
    }
    return {last, "止めました", true};
}

} // namespace

std::chrono::milliseconds slewDeadline(const RotatorPosition &from, const RotatorPosition &to, double slewDegPerS)
{
    return std::chrono::milliseconds(std::llround((10 + 1.5 * turnDeg(from, to) / slewDegPerS) * 1000));
}

double separationDeg(const RotatorPosition &a, const RotatorPosition &b)
{
    const double el1 = a.elevation * kDegree;
    const double el2 = b.elevation * kDegree;
    const double daz = (a.azimuth - b.azimuth) * kDegree;
    // The haversine form, exact for the small angles a pointing cares about.
    const double h
        = std::pow(std::sin((el2 - el1) / 2), 2) + std::cos(el1) * std::cos(el2) * std::pow(std::sin(daz / 2), 2);
    return 2 * std::asin(std::min(1.0, std::sqrt(h))) / kDegree;
}

std::optional<RotatorPosition> withinRange(const RotatorPosition &target, const RotatorRange &range,
                                           const RotatorPosition &standing)
{
    std::optional<RotatorPosition> best;
    for (const double turn : {-360.0, 0.0, 360.0, 720.0}) {
        const RotatorPosition candidate{std::fmod(target.azimuth, 360.0) + turn, target.elevation};
        if (range.holds(candidate)
            && (!best || std::abs(candidate.azimuth - standing.azimuth) < std::abs(best->azimuth - standing.azimuth)))
            best = candidate;
    }
    return best;
}

PointingOutcome pointAt(Rotator &rotator, const RotatorPosition &target, const PointingSettings &settings,
                        const std::function<std::chrono::steady_clock::time_point()> &now,
                        const std::function<void(std::chrono::milliseconds)> &wait)
{
    PointingOutcome outcome;
    const auto start = now();
    // A rotator that reads farther from the target several times running is going elsewhere.
    constexpr int kFarthestReadsRunning = 8;
    int away = 0;
    double nearest = 1e9;
    try {
        outcome.last = rotator.position();
        const std::optional<RotatorPosition> turned = withinRange(target, rotator.range(), *outcome.last);
        if (!turned) {
            outcome.failure = "目標はローテーターの回る範囲の外です";
            return outcome;
        }
        const std::chrono::milliseconds deadline = settings.deadline.count() > 0
                                                       ? settings.deadline
                                                       : slewDeadline(*outcome.last, *turned, settings.slewDegPerS);
        rotator.moveTo(*turned);
        for (;;) {
            const RotatorPosition at = rotator.position();
            outcome.last = at;
            if (settings.read)
                settings.read(at);
            const double apart = separationDeg(at, *turned);
            if (apart <= settings.toleranceDeg)
                return outcome;
            // Away by the rotator's own turns: the long way round past north takes it farther on
            // the sky for half of the way, and nearer by its turns all the way.
            const double left = turnDeg(at, *turned);
            away = left > nearest + settings.toleranceDeg ? away + 1 : 0;
            nearest = std::min(nearest, left);
            if (away >= kFarthestReadsRunning) {
                outcome.failure = "ローテーターが目標から離れていきます";
                return outcome;
            }
            if (settings.stopRequested && settings.stopRequested())
                return stoppedAt(rotator, outcome.last);
            if (now() - start >= deadline) {
                char figures[96];
                std::snprintf(figures, sizeof figures, "%.0f 秒のうちに目標に着きません（あと %.1f 度）",
                              std::chrono::duration<double>(deadline).count(), apart);
                outcome.failure = figures;
                return outcome;
            }
            wait(settings.poll);
        }
    } catch (const Exception &error) {
        outcome.failure = error.message();
    }
    return outcome;
}

PointingOutcome track(Rotator &rotator, const std::function<RotatorPosition(double elapsedS)> &targetAt,
                      const PointingSettings &settings, double seconds,
                      const std::function<std::chrono::steady_clock::time_point()> &now,
                      const std::function<void(std::chrono::milliseconds)> &wait,
                      const std::function<void(const RotatorPosition &)> &arrived)
{
    const auto start = now();
    const auto elapsed = [&] { return std::chrono::duration<double>(now() - start).count(); };
    // A moving target is aimed where it will be when the rotator arrives, at its rate, by the
    // turn the rotator's range makes it take.
    RotatorPosition sent = targetAt(0);
    try {
        const RotatorPosition here = rotator.position();
        const RotatorPosition turned = withinRange(sent, rotator.range(), here).value_or(sent);
        sent = targetAt(turnDeg(here, turned) / settings.slewDegPerS);
    } catch (const Exception &error) {
        return {std::nullopt, error.message(), false};
    }
    PointingOutcome outcome = pointAt(rotator, sent, settings, now, wait);
    if (!outcome.failure.empty())
        return outcome;
    arrived(*outcome.last);
    while (elapsed() < seconds) {
        if (settings.stopRequested && settings.stopRequested())
            return stoppedAt(rotator, outcome.last);
        wait(settings.poll);
        const RotatorPosition target = targetAt(elapsed());
        if (separationDeg(target, sent) < settings.toleranceDeg / 2)
            continue;
        sent = target;
        outcome = pointAt(rotator, sent, settings, now, wait);
        if (!outcome.failure.empty())
            return outcome;
        arrived(*outcome.last);
    }
    return outcome;
}
