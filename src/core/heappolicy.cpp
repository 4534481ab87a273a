// The allocator's treatment of blocks of a few megabytes, and the huge-page
// reserve at the start of the heap.
#include "core/heappolicy.h"

#include "core/largearray.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <vector>

#include <malloc.h>

namespace {

std::mutex& policyMutex()
{
    static std::mutex mutex;
    return mutex;
}

size_t g_keptFreeBytes = 0; // under policyMutex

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

bool CHeapPolicy::reserveHugePages(size_t bytes)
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
    return together;
}
