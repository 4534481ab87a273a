// CVectorStorage is the one place that knows how Qt 5.15 keeps a QVector's
// elements, a QArrayData header followed by the elements in one block, and
// makes or changes such storage itself where a QVector's own calls would
// write every new element first: the outputs that several threads fill are
// given room left unwritten, so that the threads that write the elements
// are the first to touch their pages (spread over them, once, instead of
// on one thread in a resize's fill before the threads write it again);
// storage of 2 MB and more has its huge pages advised, so that it takes a
// few huge-page faults instead of thousands; the size of a vector is set in
// storage it already has. It also gives the most elements one vector holds.
// A large block's elements follow the header straight away, as in any
// vector: elements started on the next huge page would leave the header
// alone in a huge page of its own, zeroed whole when the allocator writes
// its size beside it (the heap's memory is on huge pages, see CHeapPolicy).
// The block comes from plain malloc, so that outputs made afresh for every
// result reuse the blocks freed before them; the vector releases it with
// free, as it releases its own. src/CMakeLists.txt refuses at configure
// time a Qt this was not written for, and the asserts below any whose
// vector is not the pointer to such a header.
#pragma once

#include "core/largearray.h"

#include <QArrayData>
#include <QVector>

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <type_traits>

static_assert(QT_VERSION >= QT_VERSION_CHECK(5, 15, 0) && QT_VERSION < QT_VERSION_CHECK(5, 16, 0),
              "CVectorStorage knows the QVector storage of Qt 5.15 only");

class CVectorStorage
{
public:
    // The bytes Qt keeps before elements of that alignment in one block:
    // its header, and room to align elements aligned more strictly.
    static size_t headerBytes(size_t elementAlignment);
    // The most elements of the given size and alignment one vector may
    // hold: Qt 5 allocates at most 2^31 - 1 bytes for one, its header
    // included.
    static qint64 limit(size_t elementBytes, size_t elementAlignment);

    // Replaces values by a vector of size elements whose first keep (at most
    // its size, at most size) are the old ones and whose others are left
    // unwritten, with room for at least room elements in all. Throws
    // std::bad_alloc when there is no memory or the size does not fit a
    // QVector; values is then left as it was.
    template <class T>
    static void grow(QVector<T>& values, qint64 keep, qint64 size, qint64 room)
    {
        static_assert(isPlain<T>(), "the elements are plain values");
        static_assert(followsHeader<T>(), "the elements follow the header unpadded");
        Data<T>* data = allocate<T>(std::max(room, size));
        data->size = int(size);
        if (keep > 0)
            std::memcpy(static_cast<void*>(data->begin()), values.constData(), size_t(keep) * sizeof(T));
        values = QVector<T>(QArrayDataPointerRef<T>{data});
    }

    // Makes values size elements long in the storage it has, leaving any
    // new ones unwritten, when it holds the only reference to storage with
    // room enough; returns whether it did. A QVector's resize would write
    // every new element.
    template <class T>
    static bool extendInPlace(QVector<T>& values, qint64 size)
    {
        static_assert(isPlain<T>(), "the elements are plain values");
        if (size < 0 || size > values.capacity() || !values.isDetached() || values.capacity() == 0)
            return false;
        header(values)->size = int(size);
        return true;
    }

private:
    template <class T>
    using Data = QTypedArrayData<T>;

    template <class T>
    static constexpr bool isPlain()
    {
        return std::is_trivially_copyable<T>::value && std::is_trivially_destructible<T>::value;
    }
    // The elements of a large block follow its header unpadded.
    template <class T>
    static constexpr bool followsHeader()
    {
        return alignof(T) <= alignof(QArrayData);
    }

    // A vector is the pointer to its header alone.
    template <class T>
    static Data<T>* header(QVector<T>& values)
    {
        static_assert(sizeof(QVector<T>) == sizeof(Data<T>*), "a QVector is its header pointer");
        Data<T>* data;
        std::memcpy(&data, static_cast<const void*>(&values), sizeof(data));
        return data;
    }

    // Storage for count elements, none of them written, with its header:
    // Qt's own below a huge page, else a large block (allocateLarge). Its
    // size is 0, its reference count 1. Throws std::bad_alloc.
    template <class T>
    static Data<T>* allocate(qint64 count)
    {
        if (count <= 0 || count > std::numeric_limits<int>::max())
            throw std::bad_alloc();
        if (sizeof(QArrayData) + size_t(count) * sizeof(T) < CLargeArray::kHugePage) {
            Data<T>* data = Data<T>::allocate(size_t(count));
            if (!data)
                throw std::bad_alloc();
            return data;
        }
        return static_cast<Data<T>*>(allocateLarge(count, sizeof(T)));
    }
    // A block of plain malloc for count elements after the header, with the
    // huge pages inside it advised (it may hold more bytes than Qt's own
    // allocation allows).
    static QArrayData* allocateLarge(qint64 count, size_t elementBytes);
};
