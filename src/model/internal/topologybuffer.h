// The buffer rule of the topology list queries: a query that needs more room
// than the caller's capacity releases the caller's buffer and allocates one of
// the needed size; the caller owns whatever buffer it ends up with.
#pragma once

#include <QtGlobal>

inline void ensureTopologyCapacity(qint64*& buffer, qint64& capacity, qint64 needed)
{
    if (capacity >= needed)
        return;
    delete[] buffer;
    buffer = new qint64[needed];
    capacity = needed;
}
