// CWorkerThreads: std::threads joined on every way out, the first exception
// of any share carried back to the caller.
#include "core/workerthreads.h"

#include <exception>
#include <mutex>
#include <thread>
#include <vector>

void CWorkerThreads::run(int count, const std::function<void(int)>& work)
{
    if (count < 1)
        return;
    std::mutex mutex;
    std::exception_ptr first;
    // Never throws: a share's exception is kept, so that every thread is
    // joined before anything leaves this function.
    auto share = [&](int index, bool ownThread) noexcept {
        try {
            if (ownThread && orvelWorkerShareStarting)
                orvelWorkerShareStarting(index);
            work(index);
        } catch (...) {
            std::lock_guard<std::mutex> lock(mutex);
            if (!first)
                first = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    int started = 1;
    try {
        threads.reserve(size_t(count - 1));
        for (; started < count; ++started)
            threads.emplace_back(share, started, true);
    } catch (...) {
        // No more threads (or no memory for one): the shares left run here.
    }
    share(0, false);
    for (int index = started; index < count; ++index)
        share(index, false);
    for (std::thread& thread : threads)
        thread.join();
    if (first)
        std::rethrow_exception(first);
}

void CWorkerThreads::runBoth(const std::function<void()>& first, const std::function<void()>& second)
{
    run(2, [&](int index) { index == 0 ? second() : first(); });
}
