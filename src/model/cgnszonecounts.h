// SCgnsZoneCounts holds the vertex and cell counts of one CGNS zone as the
// CGNS reader found them, with the size and modification time of the file at
// that moment so that a changed file is read again.
#pragma once

#include <QtGlobal>

struct SCgnsZoneCounts
{
    qint64 vertexCount = 0;
    qint64 cellCount = 0;
    int coordinateCount = 0;   // -1: fewer than three coordinate arrays, or unreadable
    qint64 fileSize = -1;      // bytes when cached, -1 when the file did not exist
    qint64 fileModified = -1;  // milliseconds since the epoch when cached, -1 when absent
};
