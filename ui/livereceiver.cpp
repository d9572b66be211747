// The listening's thread posts through a channel that the window closes when it goes, so that
// no report reaches a window or an application that is no more.
#include "ui/livereceiver.h"

#include "runtime/retiredthreads.h"
#include "ui/windowchannel.h"

struct LiveReceiver::Channel
{
    explicit Channel(QObject *window) : reports(window) {}
    WindowChannel reports;
    std::atomic<bool> stop{false};
};

LiveReceiver::LiveReceiver(QObject *window, Take take, Ended ended)
    : window_(window),
      take_(std::move(take)),
      ended_(std::move(ended))
{}

LiveReceiver::~LiveReceiver()
{
    close();
}

void LiveReceiver::close()
{
    if (channel_) {
        channel_->reports.close();
        channel_->stop = true;
    }
    if (thread_.joinable())
        retireThread(std::move(thread_));
    running_ = false;
}

void LiveReceiver::start(const RtlTcpSettings &settings)
{
    // A listening before this one says nothing more.
    close();
    channel_ = std::make_shared<Channel>(window_);
    running_ = true;
    thread_ = std::thread([channel = channel_, settings, take = take_, ended = ended_, this] {
        const RtlTcpListening heard = listenRtlTcp(
            settings, [channel] { return channel->stop.load(); },
            [channel, take](const std::vector<PowerReading> &readings) {
                channel->reports.post([take, readings] { take(readings); });
            });
        channel->reports.post([this, ended, heard] {
            running_ = false;
            ended(heard);
        });
    });
}

void LiveReceiver::stop()
{
    if (channel_)
        channel_->stop = true;
}
