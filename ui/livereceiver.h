// The rtl_tcp receiver read on a thread of its own for the noise meter's window: its readings
// and its end told on the window's thread, nothing told once the window has gone, and a stop
// heard at the next block of the stream.
#pragma once

#include "station/rtltcp.h"

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

class LiveReceiver
{
public:
    using Take = std::function<void(const std::vector<PowerReading> &readings)>;
    using Ended = std::function<void(const RtlTcpListening &listening)>;
    LiveReceiver(QObject *window, Take take, Ended ended);
    // Stops a listening under way and leaves its thread to end within its read's deadline.
    ~LiveReceiver();
    LiveReceiver(const LiveReceiver &) = delete;
    LiveReceiver &operator=(const LiveReceiver &) = delete;

    void start(const RtlTcpSettings &settings);
    void stop();
    bool running() const { return running_; }

    struct Channel;

private:
    void close();

    QObject *window_;
    Take take_;
    Ended ended_;
    std::shared_ptr<Channel> channel_;
    std::thread thread_;
    bool running_ = false;
};
