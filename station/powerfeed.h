// The receiver's power readings as a measurement run takes them: each dated on the run's own
// clock, so that a reading can be told to lie within a dwell, whatever the stream's own start.
#pragma once

#include "physics/noisepower.h"

#include <chrono>
#include <functional>
#include <memory>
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

// How a receiver is read: until `stopRequested`, telling `read` each block of readings as it
// comes; what it returns is the failure that ended it ("" for none).
using ReceiverListen = std::function<std::string(const std::function<bool()> &stopRequested,
                                                 const std::function<void(const std::vector<PowerReading> &)> &read)>;

// A receiver read on a thread of its own from its construction until its destruction. A block
// is dated as it arrives: its last reading ends then, the others before it by their own times.
class ListeningFeed : public PowerFeed
{
public:
    ListeningFeed(ReceiverListen listen, std::chrono::steady_clock::time_point runStart);
    ~ListeningFeed() override;
    ListeningFeed(const ListeningFeed &) = delete;
    ListeningFeed &operator=(const ListeningFeed &) = delete;

    std::vector<TimedPower> take() override;
    std::string failure() override;

    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
};
