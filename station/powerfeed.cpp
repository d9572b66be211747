// The queue between the receiver's thread and the run's.
#include "station/powerfeed.h"

#include <utility>

// Dates each receiver reading on the run's clock and queues it under one mutex until the run's
// thread takes the whole queue. The clock is read before the lock is taken, so waiting for the
// lock doesn't shift the dates.
ArrivingFeed::ArrivingFeed(std::function<std::chrono::steady_clock::time_point()> now,
                           std::chrono::steady_clock::time_point runStart)
    : now_(std::move(now)),
      runStart_(runStart)
{}

void ArrivingFeed::arrive(const std::vector<PowerReading> &block)
{
    if (block.empty())
        return;
    const double arrived = std::chrono::duration<double>(now_() - runStart_).count();
    const std::lock_guard lock(mutex_);
    if (interval_ == 0)
        interval_ = 2 * block.front().timeS;
    const double end = block.back().timeS + interval_ / 2;
    // Readings 0.1 s long have middles 0.05 and 0.15, so interval_ is 0.1 and end 0.2; arriving at
    // 5.0, they are dated 4.85 and 4.95.
    for (const PowerReading &r : block)
        waiting_.push_back({arrived - (end - r.timeS), r.powerDb, r.clipped});
}

void ArrivingFeed::end(const std::string &failure)
{
    const std::lock_guard lock(mutex_);
    // An empty failure means the stream still runs, so an end without a reason needs a text.
    failure_ = failure.empty() ? "受信機のストリームが終わりました" : failure;
}

std::vector<TimedPower> ArrivingFeed::take()
{
    const std::lock_guard lock(mutex_);
    return std::exchange(waiting_, {});
}

std::string ArrivingFeed::failure()
{
    const std::lock_guard lock(mutex_);
    return failure_;
}
