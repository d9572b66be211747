// One thread a rotator: every call to it is made there, so that a window only posts requests.
#include "station/rotatorthread.h"

#include "runtime/exceptions.h"
#include "runtime/retiredthreads.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace {

// Keeps every call to the rotator on one thread, which loops: it opens the link if there is none,
// waits up to a second for something to do, then stops the rotator, tracks a target or reads the
// position. The window's side only sets fields under the mutex and wakes the thread, and a newer
// request replaces one not yet taken. Reports go back through tell, which falls silent once quit
// is set. The thread shares ownership of the state, so it can outlive the RotatorThread that
// started it.
struct Request
{
    std::function<RotatorPosition(double elapsedS)> targetAt;
    double trackSeconds = 0;
};

} // namespace

struct RotatorThread::Shared
{
    RotatorChoice choice;
    Opener open;
    std::chrono::milliseconds timeout{0};
    Post post;
    RotatorReports reports;

    // Guards quit, stopAsked and request. The fields above it are filled before the thread starts
    // and not changed afterwards, so the thread reads them without the lock.
    std::mutex mutex;
    std::condition_variable wake;
    bool quit = false;
    bool stopAsked = false;
    std::optional<Request> request;
    std::thread thread;

    // Under the lock, and never once the window has gone: nothing is posted after it.
    void tell(std::function<void()> report)
    {
        const std::lock_guard lock(mutex);
        if (!quit)
            post(std::move(report));
    }

    // Only looks at the flags and leaves them set, so that run still finds the new request or quit
    // after track has given up.
    bool interrupted()
    {
        const std::lock_guard lock(mutex);
        return quit || stopAsked || request.has_value();
    }

    void run();
};

void RotatorThread::Shared::run()
{
    std::unique_ptr<Rotator> rotator;
    // Holds nothing until the first report, so even a first success, "", differs from it and is
    // told. After that, the same failure at each retry is told once.
    std::optional<std::string> linkSaid;
    const auto sayLink = [&](const std::string &failure) {
        if (linkSaid == failure)
            return;
        linkSaid = failure;
        tell([f = reports.link, failure] { f(failure); });
    };
    for (;;) {
        if (!rotator) {
            try {
                rotator = open(choice.address, timeout);
                sayLink({});
            } catch (const Exception &error) {
                sayLink(error.message());
            }
        }
        std::optional<Request> next;
        bool stopNow = false;
        {
            std::unique_lock lock(mutex);
            // The predicate is tested before sleeping, so a request made while the thread was busy
            // isn't missed. A timeout falls through with nothing to do, which gives the position
            // read each second and paces the retries of a failed open.
            wake.wait_for(lock, std::chrono::seconds(1), [this] { return quit || stopAsked || request; });
            if (quit)
                return;
            next.swap(request);
            stopNow = std::exchange(stopAsked, false);
        }
        if (!rotator) {
            // linkSaid holds a value here, since the open tried in this turn has just reported its
            // failure.
            if (next)
                tell([f = reports.pointingEnded, failure = *linkSaid] { f(failure); });
            continue;
        }
        try {
            if (stopNow)
                rotator->stop();
            if (!next) {
                tell([f = reports.position, at = rotator->position()] { f(at); });
                continue;
            }
            PointingSettings settings = pointingSettings(choice, std::chrono::milliseconds(0));
            // A new request, a stop or quit ends the tracking at its next poll, and track then
            // stops the rotator itself.
            settings.stopRequested = [this] { return interrupted(); };
            settings.read = [this](const RotatorPosition &at) { tell([f = reports.position, at] { f(at); }); };
            const auto targetAt = [&](double elapsedS) {
                const RotatorPosition target = next->targetAt(elapsedS);
                tell([f = reports.target, target] { f(target); });
                return target;
            };
            const PointingOutcome outcome = track(
                *rotator, targetAt, settings, next->trackSeconds, [] { return std::chrono::steady_clock::now(); },
                [](std::chrono::milliseconds d) { std::this_thread::sleep_for(d); }, settings.read);
            bool superseded = false;
            {
                // A superseded pointing is not reported as ended, as the new one will be.
                // stopAsked is still set after a stop that track acted on; left so, it would stop
                // the rotator again next turn.
                const std::lock_guard lock(mutex);
                superseded = request.has_value();
                stopAsked = false;
            }
            if (!superseded)
                tell([f = reports.pointingEnded, end = pointingEnd(choice.address, outcome)] { f(end); });
        } catch (const Exception &error) {
            // A link that fails is opened again at the next turn.
            rotator.reset();
            sayLink(error.message());
        }
    }
}

RotatorThread::RotatorThread(RotatorChoice choice, Opener open, std::chrono::milliseconds timeout, Post post,
                             RotatorReports reports)
    : shared_(std::make_shared<Shared>())
{
    shared_->choice = std::move(choice);
    shared_->open = std::move(open);
    shared_->timeout = timeout;
    shared_->post = std::move(post);
    shared_->reports = std::move(reports);
    // Started last, once the fields it reads are filled. The lambda's copy of the pointer keeps
    // them alive.
    shared_->thread = std::thread([shared = shared_] { shared->run(); });
}

RotatorThread::~RotatorThread()
{
    {
        // Taking the lock lets a report being posted finish first; none is posted after it.
        const std::lock_guard lock(shared_->mutex);
        shared_->quit = true;
    }
    shared_->wake.notify_one();
    // The thread is moved out because Shared may be destroyed on that very thread, and destroying
    // a joinable std::thread ends the program.
    retireThread(std::move(shared_->thread));
}

// targetAt is called later on the rotator's thread, so whatever it captures must stay alive and be
// usable there.
void RotatorThread::point(std::function<RotatorPosition(double elapsedS)> targetAt, double trackSeconds)
{
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->request = Request{std::move(targetAt), trackSeconds};
    }
    shared_->wake.notify_one();
}

// Returns before the rotator has stopped; the thread makes the call.
void RotatorThread::stop()
{
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->stopAsked = true;
    }
    shared_->wake.notify_one();
}
