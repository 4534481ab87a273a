// CVectorStorage: QVector storage as Qt 5.15 lays it out, made and resized
// without writing the elements.
#include "core/vectorstorage.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <new>

size_t CVectorStorage::headerBytes(size_t elementAlignment)
{
    // Qt keeps room to align the elements past its header.
    return sizeof(QArrayData)
           + (elementAlignment > alignof(QArrayData) ? elementAlignment - alignof(QArrayData) : 0);
}

qint64 CVectorStorage::limit(size_t elementBytes, size_t elementAlignment)
{
    const size_t bytes = size_t(std::numeric_limits<int>::max()) - headerBytes(elementAlignment);
    return qint64(bytes / std::max<size_t>(elementBytes, 1));
}

QArrayData* CVectorStorage::allocateLarge(qint64 count, size_t elementBytes)
{
    if (size_t(count) > (SIZE_MAX - sizeof(QArrayData)) / elementBytes)
        throw std::bad_alloc();
    const size_t bytes = size_t(count) * elementBytes;
    void* block = std::malloc(sizeof(QArrayData) + bytes);
    if (!block)
        throw std::bad_alloc();
    auto* data = static_cast<QArrayData*>(block);
    data->ref.atomic.storeRelaxed(1);
    data->size = 0;
    data->alloc = uint(count);
    data->capacityReserved = 0;
    data->offset = qptrdiff(sizeof(QArrayData));
    CLargeArray::adviseHugePages(static_cast<char*>(block) + sizeof(QArrayData), bytes);
    return data;
}
