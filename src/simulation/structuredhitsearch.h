// The order in which a document of structured zones looks for the zone and
// cell holding a point: the hinted cell, its neighbourhood of radius cells,
// the whole hint zone, then every other zone in list order. The documents of
// Plot3D blocks and Nubra zones share it; each passes its zones' own test of
// a node window. Header-only.
#pragma once

#include "core/ivector3d.h"

#include <QVector>

#include <algorithm>

// Zone has getDimension() (node counts); test(zone, lo, hi) answers the
// cell (lowest node's linear index, I fastest) of the zone's node window
// [lo, hi] (0-based, inclusive, per direction) holding the point, or -1.
// Returns the zone that holds the point, or null; cell receives each tested
// window's answer, so it is -1 after a miss unless nothing was tested. A
// hinted cell outside the hint zone counts as none.
template <class Zone, class Test>
Zone* searchStructuredZones(const QVector<Zone*>& zones, Zone* hint, qint64 radius, qint64* cell, Test test)
{
    qint64 unused = -1;
    if (!cell)
        cell = &unused;
    if (hint) {
        const IVector3D n = hint->getDimension();
        const qint64 count[3] = {n.x, n.y, n.z};
        qint64 lo[3], hi[3];
        if (*cell != -1 && n.x > 0 && n.y > 0 && n.z > 0 && *cell >= 0 && *cell < n.x * n.y * n.z) {
            const qint64 c = *cell;
            const qint64 d[3] = {c % n.x, (c % (n.x * n.y)) / n.x, c / (n.x * n.y)};
            for (int a = 0; a < 3; ++a) {
                lo[a] = count[a] == 1 ? 0 : d[a];
                hi[a] = count[a] == 1 ? 0 : d[a] + 1;
            }
            *cell = test(hint, lo, hi);
            if (*cell != -1)
                return hint;
            for (int a = 0; a < 3; ++a) {
                lo[a] = count[a] == 1 ? 0 : std::max<qint64>(d[a] - radius, 0);
                hi[a] = count[a] == 1 ? 0 : std::min<qint64>(d[a] + radius + 1, count[a] - 1);
            }
            *cell = test(hint, lo, hi);
            if (*cell != -1)
                return hint;
        }
        for (int a = 0; a < 3; ++a) {
            lo[a] = 0;
            hi[a] = count[a] - 1;
        }
        *cell = test(hint, lo, hi);
        if (*cell != -1)
            return hint;
    }
    for (Zone* zone : zones) {
        if (!zone || zone == hint)
            continue;
        const IVector3D n = zone->getDimension();
        const qint64 lo[3] = {0, 0, 0};
        const qint64 hi[3] = {n.x - 1, n.y - 1, n.z - 1};
        *cell = test(zone, lo, hi);
        if (*cell != -1)
            return zone;
    }
    return nullptr;
}
