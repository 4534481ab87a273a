// Allocation of large value arrays with huge pages advised.
#include "core/largearray.h"

#include "core/heappolicy.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include <sys/mman.h>

namespace {

// The arrays mapped on their own, by start, with the length of their mapping.
class CMappedArrays
{
public:
    // Kept past the end of main: arrays are released during the teardown.
    static CMappedArrays& instance()
    {
        static auto* arrays = new CMappedArrays;
        return *arrays;
    }

    // A mapping of whole huge pages (rounded, with one huge page more, within
    // the size type), aligned to one; null when the system refuses it.
    void* map(size_t rounded)
    {
        constexpr size_t huge = CLargeArray::kHugePage;
        void* range = mmap(nullptr, rounded + huge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (range == MAP_FAILED)
            return nullptr;
        // The unaligned head and the tail past the array are given back.
        const uintptr_t start = reinterpret_cast<uintptr_t>(range);
        const uintptr_t first = (start + huge - 1) / huge * huge;
        if (first > start)
            munmap(range, first - start);
        if (start + huge > first)
            munmap(reinterpret_cast<void*>(first + rounded), start + huge - first);
        void* values = reinterpret_cast<void*>(first);
#ifdef MADV_HUGEPAGE
        madvise(values, rounded, MADV_HUGEPAGE);
#endif
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lengths.emplace(first, rounded);
        return values;
    }

    // Unmaps the array when it is one of the mapped ones.
    bool unmap(void* values)
    {
        size_t length = 0;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            const auto found = m_lengths.find(reinterpret_cast<uintptr_t>(values));
            if (found == m_lengths.end())
                return false;
            length = found->second;
            m_lengths.erase(found);
        }
        munmap(values, length);
        return true;
    }

private:
    std::mutex m_mutex;
    std::unordered_map<uintptr_t, size_t> m_lengths;
};

} // namespace

void* CLargeArray::allocateBytes(size_t bytes, bool zeroFill)
{
    if (bytes == 0)
        return nullptr;
    // No array can be that large, nor be rounded to whole huge pages with
    // one more to align its mapping.
    if (bytes > SIZE_MAX - 2 * kHugePage)
        return nullptr;
    const size_t rounded = allocatedBytes(bytes);
    if (bytes > CHeapPolicy::kLargestHeapBlock) {
        // Whole blocks' arrays never come from the heap, whose free top
        // (the huge-page reserve, see CHeapPolicy) would take them: they are
        // mapped, and given back when released. A fresh mapping reads zero.
        return CMappedArrays::instance().map(rounded);
    }
    void* values = nullptr;
    if (bytes >= kHugePage) {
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

void CLargeArray::adviseWholeHugePages(void* values, size_t bytes, size_t leastBytes, int advice)
{
    const uintptr_t begin = reinterpret_cast<uintptr_t>(values);
    if (!values || bytes < leastBytes || begin > UINTPTR_MAX - bytes)
        return;
    const uintptr_t first = (begin + kHugePage - 1) / kHugePage * kHugePage;
    const uintptr_t end = (begin + bytes) / kHugePage * kHugePage;
    if (end > first)
        madvise(reinterpret_cast<void*>(first), end - first, advice);
}

void CLargeArray::adviseHugePages(void* values, size_t bytes)
{
#ifdef MADV_HUGEPAGE
    adviseWholeHugePages(values, bytes, 2 * kHugePage, MADV_HUGEPAGE);
#else
    (void)values;
    (void)bytes;
#endif
}

void CLargeArray::adviseSmallPages(void* values, size_t bytes)
{
#ifdef MADV_NOHUGEPAGE
    adviseWholeHugePages(values, bytes, kHugePage, MADV_NOHUGEPAGE);
#else
    (void)values;
    (void)bytes;
#endif
}

void CLargeArray::release(void* values)
{
    // Mapped arrays start on a huge page.
    if (values && reinterpret_cast<uintptr_t>(values) % kHugePage == 0 && CMappedArrays::instance().unmap(values))
        return;
    std::free(values);
}
