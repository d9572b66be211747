// Posted through the application's queue, under the lock that closing takes.
#include "ui/windowchannel.h"

#include <QCoreApplication>

void WindowChannel::post(std::function<void()> report)
{
    const std::lock_guard lock(mutex_);
    if (!open_)
        return;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [window = window_, report = std::move(report)] {
            if (window)
                report();
        },
        Qt::QueuedConnection);
}

void WindowChannel::close()
{
    const std::lock_guard lock(mutex_);
    open_ = false;
}
