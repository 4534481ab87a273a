// CLargeArray allocates the big flat value arrays of grids, solutions and
// derived fields. Arrays of 2 MB and more are aligned to and advised for
// transparent huge pages, so filling a block of millions of values takes a
// few hundred page faults instead of tens of thousands; smaller ones come
// from malloc. Arrays larger than the heap's largest block (a whole block's
// values, see CHeapPolicy) are mapped on their own, never carved from the
// heap's free top, and unmapped when released. Every array it hands out is
// released with release().
#pragma once

#include <cstddef>
#include <cstdint>

class CLargeArray
{
public:
    // count values of T, zero-filled when asked; null when count is not
    // positive, the size overflows or there is no memory.
    template <class T>
    static T* allocate(long long count, bool zeroFill = false)
    {
        if (count <= 0 || static_cast<unsigned long long>(count) > SIZE_MAX / sizeof(T))
            return nullptr;
        return static_cast<T*>(allocateBytes(static_cast<size_t>(count) * sizeof(T), zeroFill));
    }

    static void* allocateBytes(size_t bytes, bool zeroFill);
    // count values of T for an array written in small scattered parts, of
    // which only some may ever be: small pages, so that a part written
    // makes only its own pages, never a huge page's 2 MB. Null as allocate.
    template <class T>
    static T* allocateSparse(long long count)
    {
        if (count <= 0 || static_cast<unsigned long long>(count) > SIZE_MAX / sizeof(T))
            return nullptr;
        return static_cast<T*>(allocateSparseBytes(static_cast<size_t>(count) * sizeof(T)));
    }
    static void* allocateSparseBytes(size_t bytes);
    // Null is allowed.
    static void release(void* values);

    // Advises the whole huge pages inside an array that came from elsewhere
    // (a container's buffer, say) before it is first written.
    static void adviseHugePages(void* values, size_t bytes);
    // Advises the whole huge pages inside an array, not yet written, to
    // take small pages: a part of it that may be written only in part then
    // costs the pages written rather than whole huge pages.
    static void adviseSmallPages(void* values, size_t bytes);

    // The bytes allocateBytes() takes for an array of the given size: whole
    // huge pages for a huge-page array.
    static size_t allocatedBytes(size_t bytes)
    {
        return bytes >= kHugePage && bytes <= SIZE_MAX - kHugePage ? (bytes + kHugePage - 1) / kHugePage * kHugePage
                                                                   : bytes;
    }

    // Arrays from this size on are huge-page aligned and advised.
    static constexpr size_t kHugePage = size_t(2) << 20;

private:
    // madvise()s the whole huge pages inside values..values + bytes with the
    // given advice, when the array holds at least leastBytes.
    static void adviseWholeHugePages(void* values, size_t bytes, size_t leastBytes, int advice);
};
