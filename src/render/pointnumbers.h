// CPointNumbers numbers the points that vertices stand for, given one key
// per vertex: vertices of equal non-negative keys share a number, numbers run
// from 0 up without gaps in the order their first vertex comes, and a vertex
// of negative key gets -1 (a point of its own). Line steps that meet the same
// vertices more than once (duplicate removal, runs of segments) then index
// arrays by point instead of looking keys up each time. The table is kept
// from one call to the next, so a surface numbered on every frame reuses it.
#pragma once

#include <QtGlobal>

#include <vector>

class CPointNumbers
{
public:
    // Numbers the count vertices of keys; the answer holds one number per
    // vertex, valid until the next call.
    const std::vector<int>& number(const qint64* keys, qint64 count);

    // The points numbered by the last call.
    int pointCount() const { return m_nPoints; }

    // Groups the entries 0 .. pointOf.size() - 1 by their point, each below
    // pointSlots, in compressed rows: the entries of point p are
    // members[rowStart[p]] up to members[rowStart[p + 1]], in their order.
    // Entries of negative point belong to no row.
    static void groupByPoint(const std::vector<int>& pointOf, int pointSlots, std::vector<int>& rowStart,
                             std::vector<int>& members);

private:
    // Key -> number, open addressing; a free slot has a negative key.
    struct SKeyNumber
    {
        qint64 key;
        qint64 number;
    };
    std::vector<SKeyNumber> m_table;
    // What the table is rehashed into when it grows, then swapped with it.
    std::vector<SKeyNumber> m_spare;
    std::vector<int> m_numbers;
    int m_nPoints = 0;
};
