// Allocation of large value arrays with huge pages advised.
#include "core/largearray.h"

#include <cstdlib>
#include <cstring>

#include <sys/mman.h>

void* CLargeArray::allocateBytes(size_t bytes, bool zeroFill)
{
    if (bytes == 0)
        return nullptr;
    void* values = nullptr;
    if (bytes >= kHugePage && bytes <= SIZE_MAX - kHugePage) {
        const size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
        values = std::aligned_alloc(kHugePage, rounded);
#ifdef MADV_HUGEPAGE
        if (values)
            madvise(values, rounded, MADV_HUGEPAGE);
#endif
    } else {
        values = std::malloc(bytes);
    }
    if (values && zeroFill)
        std::memset(values, 0, bytes);
    return values;
}

void* CLargeArray::allocateSparseBytes(size_t bytes)
{
    if (bytes == 0)
        return nullptr;
    void* values = std::malloc(bytes);
#ifdef MADV_NOHUGEPAGE
    // Where transparent huge pages are always on.
    const uintptr_t begin = reinterpret_cast<uintptr_t>(values);
    if (values && bytes >= 2 * kHugePage && begin <= UINTPTR_MAX - bytes) {
        const uintptr_t page = 4096;
        const uintptr_t first = (begin + page - 1) / page * page;
        const uintptr_t end = (begin + bytes) / page * page;
        if (end > first)
            madvise(reinterpret_cast<void*>(first), end - first, MADV_NOHUGEPAGE);
    }
#endif
    return values;
}

void CLargeArray::adviseHugePages(void* values, size_t bytes)
{
#ifdef MADV_HUGEPAGE
    const uintptr_t begin = reinterpret_cast<uintptr_t>(values);
    if (!values || bytes < 2 * kHugePage || begin > UINTPTR_MAX - bytes)
        return;
    const uintptr_t first = (begin + kHugePage - 1) / kHugePage * kHugePage;
    const uintptr_t end = (begin + bytes) / kHugePage * kHugePage;
    if (end > first)
        madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
#else
    (void)values;
    (void)bytes;
#endif
}

void CLargeArray::release(void* values)
{
    std::free(values);
}
