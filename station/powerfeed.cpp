// The listening thread and the queue it fills.
#include "station/powerfeed.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <utility>

struct ListeningFeed::Shared
{
    std::mutex mutex;
    std::vector<TimedPower> waiting;
    std::string failure;
    bool ended = false;
    std::atomic<bool> quit{false};
    std::thread thread;
};

ListeningFeed::ListeningFeed(ReceiverListen listen, std::chrono::steady_clock::time_point runStart)
    : shared_(std::make_shared<Shared>())
{
    shared_->thread = std::thread([shared = shared_, listen = std::move(listen), runStart] {
        double interval = 0; // the stream's first reading's middle is half of one into it
        const auto read = [&](const std::vector<PowerReading> &block) {
            if (block.empty())
                return;
            if (interval == 0)
                interval = 2 * block.front().timeS;
            const double arrived = std::chrono::duration<double>(std::chrono::steady_clock::now() - runStart).count();
            const double end = block.back().timeS + interval / 2;
            const std::lock_guard lock(shared->mutex);
            for (const PowerReading &r : block)
                shared->waiting.push_back({arrived - (end - r.timeS), r.powerDb, r.clipped});
        };
        std::string failure = listen([&] { return shared->quit.load(); }, read);
        const std::lock_guard lock(shared->mutex);
        shared->failure = failure.empty() && !shared->quit ? "受信機のストリームが終わりました" : failure;
        shared->ended = true;
    });
}

ListeningFeed::~ListeningFeed()
{
    shared_->quit = true;
    shared_->thread.join();
}

std::vector<TimedPower> ListeningFeed::take()
{
    const std::lock_guard lock(shared_->mutex);
    return std::exchange(shared_->waiting, {});
}

std::string ListeningFeed::failure()
{
    const std::lock_guard lock(shared_->mutex);
    return shared_->ended ? shared_->failure : std::string();
}
