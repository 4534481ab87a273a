// SCellConnectivity is the record of one unstructured cell: where its point
// ids start inside a connectivity block, how many there are, its CGNS element
// type and the offset that turns its zone-local ids into grid point indices.
#pragma once

#include <QtGlobal>

struct SCellConnectivity
{
    qint64* points = nullptr;  // zero-based ids within the cell's zone
    qint32 pointCount = 0;
    qint32 elementType = 0;    // CGNS ElementType_t value
    qint64 pointOffset = 0;    // points of the zones read before this one
};
