// CWorkerThreads: shares handed to threads kept parked between runs (started
// when first needed, fresh ones when none is idle), every share waited for
// on every way out, the first exception of any share carried back to the
// caller.
#include "core/workerthreads.h"

#include <QThreadPool>

#include <sched.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// How long a thread whose share has ended, and a caller whose own shares
// have, look for what they wait on before they sleep on it: the runs of one
// computation follow each other within microseconds (a frame's preparation
// runs a dozen of them), and a sleeping thread takes tens of microseconds to
// wake. The look keeps its core, easing off with the processor's pause
// hint between looks: on a machine busy with other programs a yield hands
// the core to one of them for the rest of its time slice (milliseconds), so
// a thread that yielded while a share was on its way started it that much
// later (a repeated 192^3 plane cut on two cores shared with two busy
// processes took 16 ms yielding, 12 ms spinning so).
constexpr std::chrono::microseconds kSpin(200);

inline void pauseBriefly()
{
#if defined(__x86_64__) || defined(__i386__)
    for (int n = 0; n < 32; ++n)
        __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

template <typename Ready>
bool spinUntil(Ready ready)
{
    const auto until = std::chrono::steady_clock::now() + kSpin;
    do {
        if (ready())
            return true;
        pauseBriefly();
    } while (std::chrono::steady_clock::now() < until);
    return ready();
}

// One run's shares and how many of them are still to end.
struct SRun
{
    const std::function<void(int)>* work = nullptr;
    std::mutex mutex;
    std::condition_variable ended;
    // Written under the mutex; read without it by the caller's look before
    // it sleeps.
    std::atomic<int> running{0};
    std::exception_ptr first;

    // Never throws: a share's exception is kept, so that every share has
    // ended before the run returns.
    void share(int index, bool ownThread) noexcept
    {
        try {
            if (ownThread && orvelWorkerShareStarting)
                orvelWorkerShareStarting(index);
            (*work)(index);
        } catch (...) {
            std::lock_guard<std::mutex> lock(mutex);
            if (!first)
                first = std::current_exception();
        }
    }
    void shareEnded()
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (--running == 0)
            ended.notify_all();
    }
};

// A thread that waits for one share at a time.
class CParkedThread
{
public:
    CParkedThread() : m_thread([this] { loop(); }) {}
    ~CParkedThread()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_quit = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }
    CParkedThread(const CParkedThread&) = delete;
    CParkedThread& operator=(const CParkedThread&) = delete;

    // Hands over share index of run; the thread gives itself back to the
    // pool once it has ended it.
    void start(SRun* run, int index)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_run = run;
            m_index = index;
            m_started.store(true, std::memory_order_release);
        }
        m_wake.notify_one();
    }

private:
    void loop();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    SRun* m_run = nullptr;
    int m_index = 0;
    bool m_quit = false;
    // Set with m_run, for the thread's look before it sleeps.
    std::atomic<bool> m_started{false};
    std::thread m_thread;
};

// The parked threads: idle ones wait here. At most kKept are kept; a run
// that finds none idle starts a thread of its own for the share.
class CThreadPark
{
public:
    static CThreadPark& instance()
    {
        static CThreadPark park;
        return park;
    }
    ~CThreadPark()
    {
        std::vector<CParkedThread*> all;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            all.swap(m_all);
            m_idle.clear();
            m_closed = true;
        }
        for (CParkedThread* thread : all)
            delete thread;
    }

    // An idle thread, a new one while fewer than kKept exist, or null.
    CParkedThread* take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_closed)
            return nullptr;
        if (!m_idle.empty()) {
            CParkedThread* thread = m_idle.back();
            m_idle.pop_back();
            return thread;
        }
        if (m_all.size() >= kKept)
            return nullptr;
        try {
            m_all.reserve(m_all.size() + 1);
            m_idle.reserve(m_all.size() + 1);
            m_all.push_back(new CParkedThread);
        } catch (...) {
            return nullptr;
        }
        return m_all.back();
    }
    void giveBack(CParkedThread* thread)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_idle.push_back(thread);   // room reserved when it was made
    }

private:
    static constexpr size_t kKept = 16;
    std::mutex m_mutex;
    std::vector<CParkedThread*> m_all;
    std::vector<CParkedThread*> m_idle;
    bool m_closed = false;
};

void CParkedThread::loop()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        if (!m_quit && !m_run) {
            lock.unlock();
            spinUntil([this] { return m_started.load(std::memory_order_acquire); });
            lock.lock();
        }
        m_wake.wait(lock, [this] { return m_quit || m_run; });
        if (m_quit)
            return;
        SRun* run = m_run;
        const int index = m_index;
        m_run = nullptr;
        m_started.store(false, std::memory_order_relaxed);
        lock.unlock();
        run->share(index, true);
        // Back in the pool before the run learns that the share ended, so a
        // run right after this one finds the thread idle.
        CThreadPark::instance().giveBack(this);
        run->shareEnded();
        lock.lock();
    }
}

} // namespace

void CWorkerThreads::run(int count, const std::function<void(int)>& work)
{
    if (count < 1)
        return;
    SRun run;
    run.work = &work;
    run.running = count - 1;
    std::vector<std::thread> own;
    int index = 1;
    for (; index < count; ++index) {
        if (CParkedThread* parked = CThreadPark::instance().take()) {
            parked->start(&run, index);
            continue;
        }
        try {
            own.reserve(size_t(count - 1));
            own.emplace_back([&run, index] {
                run.share(index, true);
                run.shareEnded();
            });
        } catch (...) {
            // No more threads (or no memory for one): the shares left run here.
            break;
        }
    }
    run.share(0, false);
    for (int left = index; left < count; ++left) {
        run.share(left, false);
        run.shareEnded();
    }
    spinUntil([&run] { return run.running.load(std::memory_order_acquire) == 0; });
    {
        std::unique_lock<std::mutex> lock(run.mutex);
        run.ended.wait(lock, [&run] { return run.running == 0; });
    }
    for (std::thread& thread : own)
        thread.join();
    if (run.first)
        std::rethrow_exception(run.first);
}

int CWorkerThreads::usableCount()
{
    int count = 0;
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof(set), &set) == 0)
        count = CPU_COUNT(&set);
    if (count <= 0)
        count = int(std::thread::hardware_concurrency());
    return count > 0 ? count : 1;
}

void CWorkerThreads::fitGlobalPool()
{
    QThreadPool::globalInstance()->setMaxThreadCount(usableCount());
}

void CWorkerThreads::runBoth(const std::function<void()>& first, const std::function<void()>& second)
{
    run(2, [&](int index) { index == 0 ? second() : first(); });
}
