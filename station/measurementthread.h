// The measurement run on threads of its own for a window that must never wait: the receiver read
// on one, the rotator opened and the run made on another, each report handed to `post`, which the
// window makes run on its own thread. A window that goes stops the run and leaves the threads to
// end within their calls' deadlines.
#pragma once

#include "station/measurementrun.h"
#include "station/rotatorthread.h"
#include "station/rtltcp.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct MeasurementThreadReports
{
    MeasurementReports run;                                    // the steps, readings, targets and cycles
    std::function<void(const RotatorPosition &)> antenna;      // each position read
    std::function<void(const MeasurementResult &)> ended = {}; // the run's end, whatever ended it
};

class MeasurementThread
{
public:
    using Post = RotatorThread::Post;
    // Starts the run at once: rtl_tcp read on a thread of its own with the settings as the noise
    // meter reads them (their `seconds` taken as the run's whole), or, where none are given, the
    // readings the caller hands over (a sound card's); the rotator opened with `timeout` for
    // each call.
    MeasurementThread(MeasurementPlan plan, std::optional<RtlTcpSettings> receiver, RotatorThread::Opener open,
                      std::chrono::milliseconds timeout, Post post, MeasurementThreadReports reports);
    ~MeasurementThread();
    MeasurementThread(const MeasurementThread &) = delete;
    MeasurementThread &operator=(const MeasurementThread &) = delete;

    // "Стоп": the rotator stopped, the readings kept and reported as the run's end.
    void stop();
    // The caller's receiver: its readings as they come, from any thread, and its failure.
    void arrive(const std::vector<PowerReading> &readings);
    void receiverFailed(const std::string &failure);

    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
};
