// The retired threads, joined by the destructor of a static at the program's exit.
#include "runtime/retiredthreads.h"

#include <mutex>
#include <vector>

namespace {

class RetiredThreads
{
public:
    void add(std::thread thread)
    {
        const std::lock_guard lock(mutex_);
        threads_.push_back(std::move(thread));
    }
    ~RetiredThreads()
    {
        for (std::thread &thread : threads_)
            thread.join();
    }

private:
    std::mutex mutex_;
    std::vector<std::thread> threads_;
};

} // namespace

void retireThread(std::thread thread)
{
    static RetiredThreads threads;
    threads.add(std::move(thread));
}
