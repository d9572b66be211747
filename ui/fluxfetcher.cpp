// A fetch on a thread of its own.
#include "ui/fluxfetcher.h"

#include <QMetaObject>
#include <QPointer>
#include <QThread>

// Runs one fetch at a time on a worker thread and reports back through calls queued to the
// fetcher's own thread. Each start() makes a new Run, shared with the worker, whose control
// carries the cancel request across; start() and the destructor first stop the previous thread.
struct FluxFetcher::Run
{
    DownloadControl control;
};

FluxFetcher::FluxFetcher(QObject *parent) : QObject(parent)
{
    qRegisterMetaType<FluxFetch>("FluxFetch");
}

FluxFetcher::~FluxFetcher()
{
    stop();
}

// Blocks until the worker has returned. The order matters: cancelling first shortens the wait, and
// a QThread must not be deleted while it runs.
void FluxFetcher::stop()
{
    if (!thread_)
        return;
    run_->control.cancel();
    thread_->wait();
    delete thread_;
    thread_ = nullptr;
    running_ = false;
}

void FluxFetcher::start(std::vector<std::string> addresses, std::function<bool(const std::string &)> usable,
                        FluxFetchSettings settings)
{
    stop();
    run_ = std::make_shared<Run>();
    running_ = true;
    const QPointer<FluxFetcher> self(this);
    // The worker holds its own share, so its control stays valid when run_ is replaced.
    std::shared_ptr<Run> run = run_;
    thread_ = QThread::create(
        [self, run, addresses = std::move(addresses), usable = std::move(usable), settings = std::move(settings)] {
            const FluxFetch fetched = fetchFlux(addresses, usable, settings, &run->control,
                                                [self, run](std::size_t received, std::size_t expected) {
                                                    if (run->control.cancelled())
                                                        return;
                                                    QMetaObject::invokeMethod(
                                                        self,
                                                        [self, received, expected] {
                                                            if (self)
                                                                emit self->progress(qint64(received), qint64(expected));
                                                        },
                                                        Qt::QueuedConnection);
                                                });
            if (fetched.cancelled || run->control.cancelled())
                return;
            // Back on the window's thread; a fetcher stopped meanwhile is told nothing.
            QMetaObject::invokeMethod(
                self,
                [self, run, fetched] {
                    // An outcome may still be queued when a new fetch starts; comparing runs drops
                    // it. running_ is cleared before the signal, so a slot already sees the
                    // fetcher idle.
                    if (self && self->run_ == run && !run->control.cancelled()) {
                        self->running_ = false;
                        emit self->finished(fetched);
                    }
                },
                Qt::QueuedConnection);
        });
    thread_->start();
}

// Does not wait: the thread ends by itself and is collected by the next stop().
void FluxFetcher::cancel()
{
    if (run_)
        run_->control.cancel();
    running_ = false;
}
