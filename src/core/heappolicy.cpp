// The allocator's treatment of blocks of a few megabytes, and the huge-page
// reserve at the start of the heap.
#include "core/heappolicy.h"

#include "core/largearray.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include <malloc.h>
#include <pthread.h>
#include <sched.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

std::mutex& policyMutex()
{
    static std::mutex mutex;
    return mutex;
}

size_t g_keptFreeBytes = 0; // under policyMutex

// The threads that make prepared pages present, and whether every one of
// them made all its pages present; never deleted, so that nothing of them
// is destroyed at the process's exit while one may still run.
std::vector<std::thread*>* g_preparers = nullptr; // under policyMutex
std::atomic<bool> g_prepared{true};
bool g_reserved = false;                           // under policyMutex
// What the reserve has the heap keep.
size_t g_reserveKept = 0;                          // under policyMutex

// Makes the pages of low .. high present as if written, without changing
// what they hold, a huge page at a time (each call holds the kernel's lock
// on the process's mappings that briefly), on a thread that yields to any
// other work. False where the kernel cannot, or a part is no longer mapped.
bool preparePages(uintptr_t low, uintptr_t high)
{
#if defined(MADV_POPULATE_WRITE) && defined(SCHED_IDLE)
    sched_param lowest{};
    pthread_setschedparam(pthread_self(), SCHED_IDLE, &lowest);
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

// Has a thread of its own make the pages of the ranges present.
void startPreparing(std::vector<std::pair<uintptr_t, uintptr_t>> ranges)
{
    std::lock_guard<std::mutex> lock(policyMutex());
    if (!g_preparers)
        g_preparers = new std::vector<std::thread*>;
    try {
        g_preparers->push_back(new std::thread([ranges = std::move(ranges)] {
            bool all = true;
            for (const auto& range : ranges)
                all = preparePages(range.first, range.second) && all;
            if (!all)
                g_prepared.store(false);
        }));
    } catch (const std::system_error&) {
        // No thread: the pages come with their first writes, as without.
    }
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
    }
    if (together && prepare)
        startPreparing({{low, high}});
    return together;
}

bool CHeapPolicy::prepareHeap(size_t bytes)
{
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
    std::lock_guard<std::mutex> lock(policyMutex());
    if (!g_preparers || g_preparers->empty())
        return false;
    for (std::thread* preparer : *g_preparers)
        if (preparer->joinable())
            preparer->join();
    return g_prepared.load();
}
