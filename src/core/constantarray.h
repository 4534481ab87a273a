// CConstantArray hands out read-only arrays in which every value is the same
// (the all-visible iblank of a grid without one, say): one small block of the
// value, made once per value and shared, is mapped over and over into the
// array's address range, so an array of millions of values costs neither
// memory of its own nor the zeroing and writing of fresh pages. Writing into
// such an array faults.
#pragma once

#include <cstddef>

class CConstantArray
{
public:
    // count values of T all equal to value, read only; null when count is
    // not positive, the size overflows or the system refuses the mapping
    // (the caller then fills an array of its own). Released with release().
    template <class T>
    static const T* map(T value, long long count)
    {
        if (count <= 0 || static_cast<unsigned long long>(count) > kMaxBytes / sizeof(T))
            return nullptr;
        return static_cast<const T*>(mapBytes(&value, sizeof(T), static_cast<size_t>(count) * sizeof(T)));
    }
    // An array map handed out, with its count of values of T; null is allowed.
    template <class T>
    static void release(const T* values, long long count)
    {
        if (values && count > 0)
            releaseBytes(values, static_cast<size_t>(count) * sizeof(T));
    }

    // The shared block's size; arrays are mapped in blocks of it.
    static constexpr size_t kBlockBytes = size_t(2) << 20;

private:
    static constexpr size_t kMaxBytes = size_t(1) << 46;
    static const void* mapBytes(const void* value, size_t valueBytes, size_t bytes);
    static void releaseBytes(const void* values, size_t bytes);
};
