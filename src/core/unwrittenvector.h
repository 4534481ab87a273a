// CUnwrittenVector grows a QVector of plain values without writing its new
// elements, so that the threads that fill them are the first to touch their
// pages: a fresh output of millions of values then pays its page faults and
// the kernel's zeroing spread over those threads, once, instead of on one
// thread in a resize's fill before the threads write it again. Elements of
// 2 MB and more start on a huge page and their huge pages are advised, so
// that they take a few huge-page faults instead of thousands; the block
// still comes from plain malloc, so that outputs made afresh for every
// result reuse the blocks freed before them (the allocator never hands a
// freed aligned_alloc block of a size to a later aligned request of the
// same size). Header-only.
#pragma once

#include "core/largearray.h"

#include <QVector>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <type_traits>

class CUnwrittenVector
{
public:
    // Replaces values by a vector of size elements whose first keep (at most
    // its size, at most size) are the old ones and whose others are left
    // unwritten, with room for at least room elements in all. Throws
    // std::bad_alloc when there is no memory or the size does not fit a
    // QVector; values is then left as it was.
    template <class T>
    static void grow(QVector<T>& values, qint64 keep, qint64 size, qint64 room)
    {
        static_assert(std::is_trivially_copyable<T>::value && std::is_trivially_destructible<T>::value,
                      "the elements are plain values");
        static_assert(alignof(T) <= alignof(QArrayData), "the elements follow the header unpadded");
        QTypedArrayData<T>* data = allocate<T>(std::max(room, size));
        data->size = int(size);
        if (keep > 0)
            std::memcpy(static_cast<void*>(data->begin()), values.constData(), size_t(keep) * sizeof(T));
        values = QVector<T>(QArrayDataPointerRef<T>{data});
    }

    // Makes values size elements long in the storage it has, leaving any
    // new ones unwritten, when it holds the only reference to storage with
    // room enough; returns whether it did. A QVector is the pointer to its
    // header alone, and its resize would write every new element.
    template <class T>
    static bool extendInPlace(QVector<T>& values, qint64 size)
    {
        static_assert(std::is_trivially_copyable<T>::value && std::is_trivially_destructible<T>::value,
                      "the elements are plain values");
        static_assert(sizeof(QVector<T>) == sizeof(QTypedArrayData<T>*), "a QVector is its header pointer");
        if (size < 0 || size > values.capacity() || !values.isDetached() || values.capacity() == 0)
            return false;
        QTypedArrayData<T>* data;
        std::memcpy(&data, &values, sizeof(data));
        data->size = int(size);
        return true;
    }

private:
    // Storage for size elements, none of them written. A large block holds
    // the header at its start and the elements from the first huge page
    // boundary past it (the header's offset says where, as Qt's own aligned
    // storage does), up to a whole huge page; the vector releases the block
    // with free, as it releases its own.
    template <class T>
    static QTypedArrayData<T>* allocate(qint64 size)
    {
        constexpr size_t huge = CLargeArray::kHugePage;
        if (size <= 0 || size > std::numeric_limits<int>::max()
            || size_t(size) > (SIZE_MAX - sizeof(QArrayData) - 2 * huge) / sizeof(T))
            throw std::bad_alloc();
        const size_t bytes = size_t(size) * sizeof(T);
        if (sizeof(QArrayData) + bytes < huge) {
            QTypedArrayData<T>* data = QTypedArrayData<T>::allocate(size_t(size));
            if (!data)
                throw std::bad_alloc();
            return data;
        }
        const size_t span = (bytes + huge - 1) / huge * huge;
        void* block = std::malloc(sizeof(QArrayData) + huge + span);
        if (!block)
            throw std::bad_alloc();
        const uintptr_t start = reinterpret_cast<uintptr_t>(block);
        const uintptr_t first = (start + sizeof(QArrayData) + huge - 1) / huge * huge;
        CLargeArray::adviseHugePages(reinterpret_cast<void*>(first), span);
        auto* data = static_cast<QTypedArrayData<T>*>(block);
        data->ref.atomic.storeRelaxed(1);
        data->size = 0;
        data->alloc = uint(size);
        data->capacityReserved = 0;
        data->offset = qptrdiff(first - start);
        return data;
    }
};
