// Reports from a worker thread to a window: each queued to the window's thread and dropped
// there if the window has gone; none posted at all once the channel is closed, so that no report
// outlives the window or the application.
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <mutex>

class WindowChannel
{
public:
    explicit WindowChannel(QObject *window) : window_(window) {}

    // From any thread.
    void post(std::function<void()> report);
    // From the window's thread, before the window goes.
    void close();

private:
    std::mutex mutex_;
    bool open_ = true;
    QPointer<QObject> window_;
};
