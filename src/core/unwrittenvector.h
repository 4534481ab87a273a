// CUnwrittenVector grows a QVector of plain values without writing its new
// elements, so that the threads that fill them are the first to touch their
// pages: a fresh output of millions of values then pays its page faults and
// the kernel's zeroing spread over those threads, once, instead of on one
// thread in a resize's fill before the threads write it again. Storage of
// 2 MB and more has its huge pages advised, so that it takes a few
// huge-page faults instead of thousands. Its elements follow the header
// straight away, as in any vector: elements started on the next huge page
// would leave the header alone in a huge page of its own, zeroed whole
// when the allocator writes its size beside it (the heap's memory is on
// huge pages, see CHeapPolicy). The block comes from plain malloc, so that
// outputs made afresh for every result reuse the blocks freed before them.
// Header-only.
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
    // Storage for size elements, none of them written. A large block (which
    // may hold more bytes than Qt's own allocation allows) is the header and
    // the elements after it, as Qt lays it out, with the huge pages inside
    // it advised; the vector releases it with free, as it releases its own.
    template <class T>
    static QTypedArrayData<T>* allocate(qint64 size)
    {
        if (size <= 0 || size > std::numeric_limits<int>::max()
            || size_t(size) > (SIZE_MAX - sizeof(QArrayData)) / sizeof(T))
            throw std::bad_alloc();
        const size_t bytes = size_t(size) * sizeof(T);
        if (sizeof(QArrayData) + bytes < CLargeArray::kHugePage) {
            QTypedArrayData<T>* data = QTypedArrayData<T>::allocate(size_t(size));
            if (!data)
                throw std::bad_alloc();
            return data;
        }
        void* block = std::malloc(sizeof(QArrayData) + bytes);
        if (!block)
            throw std::bad_alloc();
        auto* data = static_cast<QTypedArrayData<T>*>(block);
        data->ref.atomic.storeRelaxed(1);
        data->size = 0;
        data->alloc = uint(size);
        data->capacityReserved = 0;
        data->offset = qptrdiff(sizeof(QArrayData));
        CLargeArray::adviseHugePages(data->begin(), bytes);
        return data;
    }
};
