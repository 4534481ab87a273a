// The allocator's treatment of blocks of a few megabytes, and the huge-page
// reserve at the start of the heap.
#include "core/heappolicy.h"

#include "core/largearray.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include <malloc.h>
#include <pthread.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

std::mutex& policyMutex()
{
    static std::mutex mutex;
    return mutex;
}

size_t g_keptFreeBytes = 0; // under policyMutex

// Whether every preparation made all its pages present.
std::atomic<bool> g_prepared{true};
bool g_reserved = false;                           // under policyMutex
// What the reserve has the heap keep.
size_t g_reserveKept = 0;                          // under policyMutex
// The reserve's range, and whether its pages were asked to be made present.
uintptr_t g_reserveLow = 0, g_reserveHigh = 0;     // under policyMutex
bool g_reservePrepared = false;                    // under policyMutex

// Makes the pages of low .. high present as if written, without changing
// what they hold, a huge page at a time (each call holds the kernel's lock
// on the process's mappings that briefly). False where the kernel cannot, or
// a part is no longer mapped.
//
// The thread runs at the weight of the threads that wait for that lock (the
// GUI thread maps, unmaps and grows its heap under it), in the batch class,
// which never takes a processor from them when it wakes. Not in the idle
// class: a thread there is put off for seconds while every processor is
// busy, and when that happened in the middle of a call, holding the lock,
// every mapping of the process waited the same seconds behind it (the busy
// window's first paint of a case's open held the window 0.5 to 2.4 s beside
// busy processes).
bool preparePages(uintptr_t low, uintptr_t high)
{
#if defined(MADV_POPULATE_WRITE) && defined(SCHED_BATCH)
    sched_param batch{};
    pthread_setschedparam(pthread_self(), SCHED_BATCH, &batch);
    const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    for (uintptr_t start = (low + page - 1) / page * page; start < high;) {
        const uintptr_t end = std::min(high / page * page, (start / CLargeArray::kHugePage + 1) * CLargeArray::kHugePage);
        if (end <= start)
            break;
        if (madvise(reinterpret_cast<void*>(start), size_t(end - start), MADV_POPULATE_WRITE) != 0)
            return false;
        start = end;
    }
    return true;
#else
    (void)low;
    (void)high;
    return false;
#endif
}

using Ranges = std::vector<std::pair<uintptr_t, uintptr_t>>;

// The one thread that makes prepared pages present, one preparation after
// the other, and what waits for it. It lives as long as the process
// (detached, waiting for the next preparation), so that however many
// cases open, one thread does this work; never deleted, so that nothing of
// it is destroyed at the process's exit while the thread may still use it.
struct SPreparer
{
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<Ranges> queue;
    bool busy = false;
    bool running = false;
    bool asked = false;
};

SPreparer& preparer()
{
    static SPreparer* shared = new SPreparer;
    return *shared;
}

void prepareQueued()
{
    // Named for the debugger's and the profiler's lists of threads.
    pthread_setname_np(pthread_self(), "heap pages");
    SPreparer& p = preparer();
    std::unique_lock<std::mutex> lock(p.mutex);
    for (;;) {
        p.wake.wait(lock, [&p] { return !p.queue.empty(); });
        const Ranges ranges = std::move(p.queue.front());
        p.queue.pop_front();
        p.busy = true;
        lock.unlock();
        bool all = true;
        for (const auto& range : ranges)
            all = preparePages(range.first, range.second) && all;
        if (!all)
            g_prepared.store(false);
        lock.lock();
        p.busy = false;
        if (p.queue.empty())
            p.idle.notify_all();
    }
}

// Has the preparing thread make the pages of the ranges present.
void startPreparing(Ranges ranges)
{
    SPreparer& p = preparer();
    std::lock_guard<std::mutex> lock(p.mutex);
    if (!p.running) {
        try {
            std::thread(prepareQueued).detach();
            p.running = true;
        } catch (const std::system_error&) {
            // No thread: the pages come with their first writes, as without.
            return;
        }
    }
    p.asked = true;
    p.queue.push_back(std::move(ranges));
    p.wake.notify_one();
}

} // namespace

void CHeapPolicy::keepFreedBuffers(size_t keep)
{
    std::lock_guard<std::mutex> lock(policyMutex());
    // Never lowered: a smaller amount would give the reserve back at the
    // next free at the heap's top.
    g_keptFreeBytes = std::max(g_keptFreeBytes, std::min(keep, size_t(1) << 30));
    mallopt(M_MMAP_THRESHOLD, int(kLargestHeapBlock));
    mallopt(M_TRIM_THRESHOLD, int(g_keptFreeBytes));
}

bool CHeapPolicy::reserveHugePages(size_t bytes, bool prepare)
{
    static std::atomic<bool> reserved{false};
    if (!kReservable || bytes < 2 * CLargeArray::kHugePage || bytes > (size_t(1) << 30) || reserved.exchange(true))
        return false;
    // The pieces below and everything allocated later stay within what the
    // heap keeps, so the advised range is never given back and grown anew.
    keepFreedBuffers(bytes + kLargestHeapBlock);
    // The heap grows in pieces below the mapping threshold; they lie one
    // after the other at its top and join its free top again when freed.
    const size_t piece = kLargestHeapBlock - (size_t(1) << 20);
    std::vector<void*> pieces;
    pieces.reserve(bytes / piece + 1);
    for (size_t taken = 0; taken < bytes; taken += piece) {
        void* p = std::malloc(piece);
        if (!p)
            break;
        pieces.push_back(p);
    }
    uintptr_t low = UINTPTR_MAX;
    uintptr_t high = 0;
    for (void* p : pieces) {
        low = std::min(low, reinterpret_cast<uintptr_t>(p));
        high = std::max(high, reinterpret_cast<uintptr_t>(p) + piece);
    }
    // Pieces that came apart (the heap could not grow in place) are left
    // unadvised.
    const bool together = !pieces.empty() && high - low <= pieces.size() * (piece + 4096);
    if (together)
        CLargeArray::adviseHugePages(reinterpret_cast<void*>(low), size_t(high - low));
    for (void* p : pieces)
        std::free(p);
    if (together) {
        std::lock_guard<std::mutex> lock(policyMutex());
        g_reserved = true;
        g_reserveKept = bytes + kLargestHeapBlock;
        g_reserveLow = low;
        g_reserveHigh = high;
    }
    if (together && prepare)
        prepareReserve();
    return together;
}

bool CHeapPolicy::prepareReserve()
{
    uintptr_t low = 0, high = 0;
    {
        std::lock_guard<std::mutex> lock(policyMutex());
        if (!g_reserved || g_reservePrepared)
            return false;
        g_reservePrepared = true;
        low = g_reserveLow;
        high = g_reserveHigh;
    }
    startPreparing({{low, high}});
    return true;
}

bool CHeapPolicy::prepareHeap(size_t bytes)
{
    // The reserve comes first: the work writes there before anywhere else.
    prepareReserve();
    bytes = std::min(bytes, kLargestPrepared);
    size_t kept = 0;
    {
        std::lock_guard<std::mutex> lock(policyMutex());
        if (!g_reserved || bytes < 2 * CLargeArray::kHugePage)
            return false;
        kept = g_reserveKept;
    }
    // Kept when freed at the heap's top beside the reserve (so at most the
    // largest preparation more than the reserve keeps, however often).
    keepFreedBuffers(kept + bytes);
    // Pieces below the mapping threshold come from the heap: its free
    // memory first, then its top, grown as needed.
    const size_t piece = kLargestHeapBlock - (size_t(1) << 20);
    std::vector<void*> pieces;
    for (size_t taken = 0; taken < bytes; taken += piece) {
        void* p = std::malloc(piece);
        if (!p)
            break;
        pieces.push_back(p);
    }
    std::vector<std::pair<uintptr_t, uintptr_t>> ranges;
    for (void* p : pieces) {
        CLargeArray::adviseHugePages(p, piece);
        ranges.emplace_back(reinterpret_cast<uintptr_t>(p), reinterpret_cast<uintptr_t>(p) + piece);
    }
    for (void* p : pieces)
        std::free(p);
    if (ranges.empty())
        return false;
    startPreparing(std::move(ranges));
    return true;
}

bool CHeapPolicy::waitForPreparedPages()
{
    SPreparer& p = preparer();
    std::unique_lock<std::mutex> lock(p.mutex);
    if (!p.asked)
        return false;
    p.idle.wait(lock, [&p] { return p.queue.empty() && !p.busy; });
    return g_prepared.load();
}

int CHeapPolicy::fitArenasToAddressSpace()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return 0;
    const int arenas = int(std::clamp<unsigned long long>(limit.rlim_cur / kAddressPerArena, 2, 64));
    mallopt(M_ARENA_MAX, arenas);
    return arenas;
}
