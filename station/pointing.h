// Turning the rotator to a target and waiting until it is there: within the tolerance, or the
// deadline passed, or the rotator moving away from the target, each said with the last
// position read.
#pragma once

#include "station/rotator.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>

struct PointingSettings
{
    double toleranceDeg = 0.2;
    std::chrono::milliseconds deadline{60000}; // 0: from the slew's distance at the rotator's rate
    double slewDegPerS = 2;
    std::chrono::milliseconds poll{250};
    std::function<bool()> stopRequested;               // Ctrl+C, say: the rotator is stopped, and that said
    std::function<void(const RotatorPosition &)> read; // each position read on the way, for a window to show
};

struct PointingOutcome
{
    std::optional<RotatorPosition> last; // the last position read, where one was
    std::string failure;                 // "" where it arrived
    bool stopped = false;                // by stopRequested
};

// How long a slew may take: the larger of its turns in azimuth and elevation at the rotator's
// rate, half as long again, and 10 s for starting and settling.
std::chrono::milliseconds slewDeadline(const RotatorPosition &from, const RotatorPosition &to, double slewDegPerS);

// The angle on the sky between two positions, degrees.
double separationDeg(const RotatorPosition &a, const RotatorPosition &b);

// The target's azimuth as the rotator's range takes it (0 to 360, or -180 to 450 for one that
// turns past north), the turn nearest where it stands; nothing where none lies in the range.
std::optional<RotatorPosition> withinRange(const RotatorPosition &target, const RotatorRange &range,
                                           const RotatorPosition &standing);

// Sends the target, as the range takes it, and reads the position until it is within the tolerance. `wait` sleeps
// for the poll (the tests' own clock may stand in); `now` tells the time. The rotator's errors
// (Exception) come back as the failure, with the last position.
PointingOutcome pointAt(Rotator &rotator, const RotatorPosition &target, const PointingSettings &settings,
                        const std::function<std::chrono::steady_clock::time_point()> &now,
                        const std::function<void(std::chrono::milliseconds)> &wait);

// Points at the target where it will be when the rotator gets there at its rate, and for
// `seconds` after (counted from the start) sends
// it again whenever it has moved by half the tolerance, telling `arrived` each position it
// comes to; the first failure ends it.
PointingOutcome track(Rotator &rotator, const std::function<RotatorPosition(double elapsedS)> &targetAt,
                      const PointingSettings &settings, double seconds,
                      const std::function<std::chrono::steady_clock::time_point()> &now,
                      const std::function<void(std::chrono::milliseconds)> &wait,
                      const std::function<void(const RotatorPosition &)> &arrived);
