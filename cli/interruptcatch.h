// Ctrl+C caught while a command's long step runs (the rotator moving, a receiver listening), so
// that it ends the step its own way (the rotator stopped, what was read printed); the program's
// own handling back after, however the step ends.
#pragma once

#include <csignal>

class InterruptCatch
{
public:
    InterruptCatch() : previous_(std::signal(SIGINT, onInterrupt)) { interrupted() = 0; }
    ~InterruptCatch() { std::signal(SIGINT, previous_); }
    InterruptCatch(const InterruptCatch &) = delete;
    InterruptCatch &operator=(const InterruptCatch &) = delete;

    static bool caught() { return interrupted() != 0; }

private:
    static volatile std::sig_atomic_t &interrupted()
    {
        static volatile std::sig_atomic_t flag = 0;
        return flag;
    }
    static void onInterrupt(int) { interrupted() = 1; }

    void (*previous_)(int);
};
