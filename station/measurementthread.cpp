// The two threads and what they share.
#include "station/measurementthread.h"

#include "calc/utctime.h"
#include "runtime/exceptions.h"
#include "runtime/retiredthreads.h"

#include <atomic>
#include <thread>

// Each thread holds its own shared_ptr to this, so the flags and the feed stay valid after the
// MeasurementThread itself is gone.
struct MeasurementThread::Shared
{
    std::atomic<bool> stop{false};
    // Lets the receiver's thread finish when the run ends of itself, without a request to stop.
    std::atomic<bool> runEnded{false};
    std::shared_ptr<ArrivingFeed> feed;
    std::thread receiver;
    std::thread run;
};

MeasurementThread::MeasurementThread(MeasurementPlan plan, std::optional<RtlTcpSettings> receiver,
                                     RotatorThread::Opener open, std::chrono::milliseconds timeout, Post post,
                                     MeasurementThreadReports reports)
    : shared_(std::make_shared<Shared>())
{
    const auto now = [] { return std::chrono::steady_clock::now(); };
    auto feed = std::make_shared<ArrivingFeed>(now, now());
    shared_->feed = feed;
    // Wraps a report so that it runs through post. The value is copied into the posted call, which
    // may run after the reference has gone; an empty report posts nothing.
    const auto postEach = [post](auto report) {
        return [post, report](const auto &value) {
            if (report)
                post([report, value] { report(value); });
        };
    };
    // Without settings no thread is started, and the readings come through arrive() and
    // receiverFailed() instead.
    if (receiver)
        shared_->receiver = std::thread([shared = shared_, feed, receiver = *receiver] {
            const RtlTcpListening heard = listenRtlTcp(
                receiver, [&shared] { return shared->stop || shared->runEnded; },
                [&feed](const std::vector<PowerReading> &block) { feed->arrive(block); });
            // A stream stopped on request is no failure of the receiver's.
            if (!shared->stop && !shared->runEnded)
                feed->end(heard.failure);
        });
    shared_->run = std::thread([shared = shared_, feed, plan = std::move(plan), open = std::move(open), timeout, post,
                                reports = std::move(reports), postEach, now]() mutable {
        MeasurementResult result;
        try {
            // Opened on this thread, so the wait for it does not hold up the constructor's caller;
            // a failure becomes the result's end below.
            const std::unique_ptr<Rotator> rotator = open(plan.rotatorAddress, timeout);
            // Taken after the opening, just before the run starts its own clock: an opening of 3 s
            // would otherwise put the sun's times 3 s out.
            plan.start = utcNowToTheSecond();
            plan.pointing.stopRequested = [&shared] { return shared->stop.load(); };
            plan.pointing.read = postEach(reports.antenna);
            const MeasurementReports posted{postEach(reports.run.step), postEach(reports.run.reading),
                                            postEach(reports.run.target), postEach(reports.run.cycle)};
            result = runMeasurement(
                plan, *rotator, *feed, now, [](std::chrono::milliseconds d) { std::this_thread::sleep_for(d); },
                posted);
        } catch (const Exception &error) {
            result.end = error.message();
        }
        shared->runEnded = true;
        // The rotator was destroyed with the try block, so it is already released when the end is
        // told.
        if (reports.ended)
            post([ended = reports.ended, result] { ended(result); });
    });
}

MeasurementThread::~MeasurementThread()
{
    // The flag goes up before the threads are handed over, so that both are already on their way
    // out.
    shared_->stop = true;
    retireThread(std::move(shared_->run));
    if (shared_->receiver.joinable())
        retireThread(std::move(shared_->receiver));
}

void MeasurementThread::arrive(const std::vector<PowerReading> &readings)
{
    shared_->feed->arrive(readings);
}

void MeasurementThread::receiverFailed(const std::string &failure)
{
    shared_->feed->end(failure);
}

void MeasurementThread::stop()
{
    // Only raises the flag; the run notices it at its next check and still reports its result
    // through ended.
    shared_->stop = true;
}
