// SCgnsZoneCounts holds the vertex and cell counts of one CGNS zone as the
// CGNS reader found them; the grid registry keeps them for the version of the
// file they were read from, so that a changed file is read again.
#pragma once

#include <QtGlobal>

struct SCgnsZoneCounts
{
    qint64 vertexCount = 0;
    qint64 cellCount = 0;
    int coordinateCount = 0;   // -1: fewer than three coordinate arrays, or unreadable
};
