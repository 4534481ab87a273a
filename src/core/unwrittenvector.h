// CUnwrittenVector grows a QVector of plain values without writing its new
// elements, so that the threads that fill them are the first to touch their
// pages: a fresh output of millions of values then pays its page faults and
// the kernel's zeroing spread over those threads, once, instead of on one
// thread in a resize's fill before the threads write it again. Large
// storage is advised for huge pages. Header-only.
#pragma once

#include "core/largearray.h"

#include <QVector>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <type_traits>

class CUnwrittenVector
{
public:
    // Where the storage comes from.
    enum Storage_e
    {
        // From the allocator like any vector's, the whole huge pages inside
        // it advised: for outputs made afresh for every result, whose freed
        // blocks the next ones reuse.
        STORAGE_HEAP,
        // Laid out as CLargeArray lays out its arrays from 2 MB on: the
        // block, header included, aligned to and advised for huge pages, so
        // that every page of it can be a huge one. For outputs kept and
        // grown now and then: the allocator cannot give a block freed this
        // way to a later aligned request of the same size, so outputs made
        // afresh each time would take new memory each time.
        STORAGE_ALIGNED
    };

    // Replaces values by a vector of size elements whose first keep (at most
    // its size, at most size) are the old ones and whose others are left
    // unwritten, with room for at least room elements in all. Throws
    // std::bad_alloc when there is no memory or the size does not fit a
    // QVector; values is then left as it was.
    template <class T>
    static void grow(QVector<T>& values, qint64 keep, qint64 size, qint64 room, Storage_e storage)
    {
        static_assert(std::is_trivially_copyable<T>::value && std::is_trivially_destructible<T>::value,
                      "the elements are plain values");
        static_assert(alignof(T) <= alignof(QArrayData), "the elements follow the header unpadded");
        QTypedArrayData<T>* data = allocate<T>(std::max(room, size), storage);
        data->size = int(size);
        if (keep > 0)
            std::memcpy(static_cast<void*>(data->begin()), values.constData(), size_t(keep) * sizeof(T));
        values = QVector<T>(QArrayDataPointerRef<T>{data});
    }

private:
    // Storage for size elements, none of them written. The vector releases
    // it with free, as it releases its own; aligned_alloc's blocks are
    // released so as well.
    template <class T>
    static QTypedArrayData<T>* allocate(qint64 size, Storage_e storage)
    {
        if (size <= 0 || size > std::numeric_limits<int>::max()
            || size_t(size) > (SIZE_MAX - sizeof(QArrayData) - CLargeArray::kHugePage) / sizeof(T))
            throw std::bad_alloc();
        const size_t bytes = sizeof(QArrayData) + size_t(size) * sizeof(T);
        if (storage == STORAGE_HEAP || bytes < CLargeArray::kHugePage) {
            QTypedArrayData<T>* data = QTypedArrayData<T>::allocate(size_t(size));
            if (!data)
                throw std::bad_alloc();
            CLargeArray::adviseHugePages(data->begin(), size_t(size) * sizeof(T));
            return data;
        }
        const size_t rounded = (bytes + CLargeArray::kHugePage - 1) / CLargeArray::kHugePage * CLargeArray::kHugePage;
        void* block = std::aligned_alloc(CLargeArray::kHugePage, rounded);
        if (!block)
            throw std::bad_alloc();
        CLargeArray::adviseHugePages(block, rounded);
        auto* data = static_cast<QTypedArrayData<T>*>(block);
        data->ref.atomic.storeRelaxed(1);
        data->size = 0;
        data->alloc = uint(size);
        data->capacityReserved = 0;
        data->offset = qptrdiff(sizeof(QArrayData));
        return data;
    }
};
