// For the window start-up benchmark: when the window has first painted, prints how long since
// the driver started the process (its CLOCK_MONOTONIC nanoseconds in the first argument)
// and the memory in use, then ends the program.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

class FirstPaint : public QObject
{
public:
    FirstPaint(QObject *window, const char *started) : started_(std::strtoll(started, nullptr, 10))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The children paint in the same pass; the figures are taken when it is over.
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            QTimer::singleShot(0, [this] { report(); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void report() const
    {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const long long elapsed = now.tv_sec * 1000000000LL + now.tv_nsec - started_;
        std::printf("%.3f %ld\n", elapsed / 1e6, residentKb());
        std::fflush(stdout);
        std::_Exit(0);
    }

    static long residentKb()
    {
        std::ifstream status("/proc/self/status");
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("VmRSS:", 0) == 0)
                return std::strtol(line.c_str() + 6, nullptr, 10);
        }
        return 0;
    }

    long long started_;
    bool seen_ = false;
};
