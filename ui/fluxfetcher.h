// The flux fetched off the window's thread: the window starts it, may cancel it, and is told
// the outcome on its own thread; a fetcher that goes stops its transfer and waits for it.
#pragma once

#include "fetch/fluxfetch.h"

#include <QObject>

#include <memory>

class QThread;

class FluxFetcher : public QObject
{
    Q_OBJECT

public:
    explicit FluxFetcher(QObject *parent = nullptr);
    ~FluxFetcher() override;

    void start(std::vector<std::string> addresses, std::function<bool(const std::string &)> usable,
               FluxFetchSettings settings);
    // Nothing is told of a cancelled fetch.
    void cancel();
    bool running() const { return running_; }

signals:
    void progress(qint64 received, qint64 total);
    void finished(const FluxFetch &fetched);

private:
    struct Run;
    void stop();

    std::shared_ptr<Run> run_;
    QThread *thread_ = nullptr;
    bool running_ = false;
};
