// The receiver's power readings as a measurement run takes them: each dated on the run's own
// clock, so that a reading can be told to lie within a dwell, whatever the stream's own start.
#pragma once

#include "physics/noisepower.h"

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

struct TimedPower
{
    double atS = 0; // the reading's middle, seconds after the run's start
    double powerDb = 0;
    bool clipped = false;
};

class PowerFeed
{
public:
    virtual ~PowerFeed() = default;
    // The readings come since the last call.
    virtual std::vector<TimedPower> take() = 0;
    // Why the receiver stopped giving readings; "" while it gives them.
    virtual std::string failure() = 0;
};

// Readings handed over by the thread that reads the receiver, for the run's to take. A block is
// dated as it arrives: its last reading ends then, the others before it by their own times.
class ArrivingFeed : public PowerFeed
{
public:
    ArrivingFeed(std::function<std::chrono::steady_clock::time_point()> now,
                 std::chrono::steady_clock::time_point runStart);

    // The readings of a block of stream as they come.
    void arrive(const std::vector<PowerReading> &block);
    // The receiver has stopped: why ("" where it was asked to).
    void end(const std::string &failure);

    std::vector<TimedPower> take() override;
    std::string failure() override;

private:
    std::function<std::chrono::steady_clock::time_point()> now_;
    std::chrono::steady_clock::time_point runStart_;
    double interval_ = 0; // the stream's first reading's middle is half of one into it
    std::mutex mutex_;
    std::vector<TimedPower> waiting_;
    std::string failure_;
};
