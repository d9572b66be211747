// The rotator on a thread of its own, for a window that must never wait on it: the link opened
// (and opened again after it fails), the position read every second, a target pointed at or
// tracked, a stop. What happens is told through `post`, which the window makes run on its own
// thread.
#pragma once

#include "station/pointing.h"
#include "station/rotatorchoice.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

struct RotatorReports
{
    std::function<void(const std::string &failure)> link;      // "" once open, else why not
    std::function<void(const RotatorPosition &)> position;     // each position read
    std::function<void(const RotatorPosition &)> target;       // where the rotator is sent, as it moves
    std::function<void(const std::string &end)> pointingEnded; // "" where it arrived (or tracked to the end)
};

class RotatorThread
{
public:
    using Opener = std::function<std::unique_ptr<Rotator>(const RotatorAddress &, std::chrono::milliseconds timeout)>;
    // Runs a report later on the window's thread; never at once, as the thread holds its lock.
    using Post = std::function<void(std::function<void()>)>;

    // Starts the thread, which opens the rotator with `timeout` for each call.
    RotatorThread(RotatorChoice choice, Opener open, std::chrono::milliseconds timeout, Post post,
                  RotatorReports reports);
    // Stops a pointing under way (the rotator told to stop) and lets the thread end by itself:
    // a call in progress ends within its timeout, and the program's exit waits for it.
    ~RotatorThread();
    RotatorThread(const RotatorThread &) = delete;
    RotatorThread &operator=(const RotatorThread &) = delete;

    // Points at the target, where it is `elapsedS` after now, and tracks it for `trackSeconds`
    // after arriving; a pointing under way gives way to it.
    void point(std::function<RotatorPosition(double elapsedS)> targetAt, double trackSeconds);
    // Stops a pointing under way, or the rotator standing.
    void stop();

    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
};
