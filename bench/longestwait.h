// For the window benchmarks: how long an event would have waited, as the longest gap between
// two ticks of a 1 ms timer that runs while the window works.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <functional>

class LongestWait
{
public:
    // `tick` is called at each tick, after the gap before it is counted.
    explicit LongestWait(std::function<void()> tick = {})
    {
        ticks_.setInterval(1);
        QObject::connect(&ticks_, &QTimer::timeout, [this, tick = std::move(tick)] {
            count();
            if (tick)
                tick();
        });
        sinceTick_.start();
        ticks_.start();
    }

    // The gap since the last tick counted too, for a measurement that ends between ticks.
    void count()
    {
        longest_ = std::max(longest_, sinceTick_.nsecsElapsed() / 1e6);
        sinceTick_.restart();
    }

    double longestMs() const { return longest_; }

private:
    QTimer ticks_;
    QElapsedTimer sinceTick_;
    double longest_ = 0;
};
