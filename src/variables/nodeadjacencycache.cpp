// Node adjacency of unstructured grids: edges of every cell's shape, counted
// at their smaller node, sorted and de-duplicated per row, then mirrored so
// every row lists the smaller neighbours first and the larger ones after.
#include "variables/nodeadjacencycache.h"

#include "core/debugger.h"
#include "core/shapetables.h"
#include "model/gridmanager.h"
#include "model/unstructuredgrid.h"

#include <algorithm>
#include <climits>
#include <new>
#include <vector>

CNodeAdjacencyCache& NodeAdjacencyCache()
{
    // Constructed on the first call; C++ guarantees that this happens once even when several
    // threads arrive together.
    static CNodeAdjacencyCache cache;
    return cache;
}

SNodeAdjacencyRef CNodeAdjacencyCache::makeRef(const std::shared_ptr<SNodeAdjacency>& adjacency)
{
    SNodeAdjacencyRef ref;
    if (!adjacency)
        return ref;
    // The raw pointers below point into arrays owned by this shared pointer, so they stay valid
    // for the life of the reference, even after invalidate() or clear() drops the table's entry.
    ref.adjacency = adjacency;
    ref.offsets = adjacency->offsets.constData();
    ref.neighbours = adjacency->neighbours.constData();
    return ref;
}

// Goes over the edges twice, first to count each row and then to fill it, so both passes must
// visit the same edges. It takes no lock itself; get() calls it with the mutex held.
std::shared_ptr<SNodeAdjacency> CNodeAdjacencyCache::build(CUnstructuredGrid* grid, long long n)
{
    const qint64 cellCount = grid->getCellCount();
    const SCellConnectivity* cells = grid->getCellRecords();
    if (n < 1 || cellCount < 1 || !cells)
        return nullptr;
    const QHash<int, int> shapeOf = getElementTypeToShapeType();
    const QVector<QVector<long long>>& edgeLists = getShapeTypeEdgePointIndexList();

    // Calls visit(p, q) with p < q for every kept edge of every cell.
    auto forEachEdge = [&](auto visit) {
        for (qint64 c = 0; c < cellCount; ++c) {
            const SCellConnectivity& cell = cells[c];
            if (!cell.points)
                continue;
            const auto shape = shapeOf.constFind(cell.elementType);
            if (shape == shapeOf.constEnd())
                continue;
            const QVector<long long>& edges = edgeLists[shape.value()];
            // The list holds edges as pairs of positions within the cell, so it is read two
            // entries at a time.
            for (int e = 0; e + 1 < edges.size(); e += 2) {
                const long long a = edges[e], b = edges[e + 1];
                // A cell record with fewer points than its shape expects loses only the edges that
                // reach past its points.
                if (a >= cell.pointCount || b >= cell.pointCount)
                    continue;
                const qint64 p = cell.points[a] + cell.pointOffset;
                const qint64 q = cell.points[b] + cell.pointOffset;
                // Drops collapsed edges, whose ends are the same node, and nodes outside 0..n-1,
                // which would index past the rows.
                if (p == q || p < 0 || q < 0 || p >= n || q >= n)
                    continue;
                visit(std::min(p, q), std::max(p, q));
            }
        }
    };

    // Upper rows: each edge once, at its smaller node.
    std::vector<qint64> upperStart(size_t(n) + 1, 0);
    // Counts go one slot late so that the running sum turns them into row starts. A triangle 0-1-2
    // has edges (0,1), (0,2) and (1,2): counts {0, 2, 1, 0} become starts {0, 2, 3, 3}.
    forEachEdge([&](qint64 p, qint64) { ++upperStart[size_t(p) + 1]; });
    for (qint64 i = 0; i < n; ++i)
        upperStart[size_t(i) + 1] += upperStart[size_t(i)];
    if (upperStart[size_t(n)] == 0)
        return nullptr;
    std::vector<qint64> upper(static_cast<size_t>(upperStart[size_t(n)]));
    {
        // Next free place in each row; a copy, because the starts are needed again for sorting.
        std::vector<qint64> cursor(upperStart.begin(), upperStart.end() - 1);
        forEachEdge([&](qint64 p, qint64 q) { upper[size_t(cursor[size_t(p)]++)] = q; });
    }
    // Sort and compact each row in place; upperEnd[i] is the row's new end.
    std::vector<qint64> upperEnd(static_cast<size_t>(n));
    qint64 write = 0;
    // An edge shared by several cells appears once per cell until here. Compacting in place works
    // because write never passes the start of the row being read, and because upperStart[i + 1] is
    // still the old start when row i takes its end from it.
    for (qint64 i = 0; i < n; ++i) {
        const auto first = upper.begin() + upperStart[size_t(i)];
        const auto last = upper.begin() + upperStart[size_t(i) + 1];
        std::sort(first, last);
        const auto unique = std::unique(first, last);
        const qint64 begin = write;
        for (auto it = first; it != unique; ++it)
            upper[size_t(write++)] = *it;
        upperStart[size_t(i)] = begin;
        upperEnd[size_t(i)] = write;
    }

    // Both directions: node i's row holds its smaller neighbours, then its
    // larger ones, both ascending, because rows are visited in node order.
    // The rows live in QVectors, whose sizes are ints.
    if (n >= qint64(INT_MAX) || 2 * write > qint64(INT_MAX))
        throw std::bad_alloc();
    auto adjacency = std::make_shared<SNodeAdjacency>();
    adjacency->nodeCount = n;
    adjacency->offsets.fill(0, int(n + 1));
    qint64* offsets = adjacency->offsets.data();
    // Each edge adds one to the row length of both its nodes, again one slot late for the running
    // sum.
    for (qint64 i = 0; i < n; ++i)
        for (qint64 e = upperStart[size_t(i)]; e < upperEnd[size_t(i)]; ++e) {
            ++offsets[i + 1];
            ++offsets[upper[size_t(e)] + 1];
        }
    for (qint64 i = 0; i < n; ++i)
        offsets[i + 1] += offsets[i];
    adjacency->neighbours.resize(int(offsets[n]));
    qint64* neighbours = adjacency->neighbours.data();
    std::vector<qint64> cursor(offsets, offsets + n);
    // For the triangle 0-1-2 the offsets are {0, 2, 4, 6} and the neighbours come out as {1, 2, 0,
    // 2, 0, 1}.
    for (qint64 i = 0; i < n; ++i)
        for (qint64 e = upperStart[size_t(i)]; e < upperEnd[size_t(i)]; ++e) {
            const qint64 j = upper[size_t(e)];
            neighbours[cursor[size_t(i)]++] = j;
            neighbours[cursor[size_t(j)]++] = i;
        }
    return adjacency;
}

SNodeAdjacencyRef CNodeAdjacencyCache::get(long long simulationId, long long itemId, double timeCode,
                                           long long nodeCount)
{
    if (nodeCount < 1)
        return SNodeAdjacencyRef();
    {
        // The lock covers this lookup only. It must be released before the other overload is
        // called, which locks the same non-recursive mutex. A hit avoids asking for the grid at
        // all.
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_table.constFind(qMakePair(simulationId, itemId));
        if (found != m_table.constEnd() && found.value()->nodeCount == nodeCount)
            return makeRef(found.value());
    }
    IGrid* grid = GridManager()->getGrid(simulationId, itemId, -1, timeCode);
    if (!grid)
        return SNodeAdjacencyRef();
    const SNodeAdjacencyRef adjacency = get(simulationId, itemId, grid, nodeCount);
    // The grid is needed only while building; the reference returned owns its arrays and does not
    // depend on it.
    grid->Dispose();
    return adjacency;
}

SNodeAdjacencyRef CNodeAdjacencyCache::get(long long simulationId, long long itemId, IGrid* grid,
                                           long long nodeCount)
{
    // Held through the build, so a second thread asking for the same item waits and then finds the
    // entry instead of building it again. Requests for other items wait as well.
    std::lock_guard<std::mutex> lock(m_mutex);
    if (nodeCount < 1 || !grid)
        return SNodeAdjacencyRef();
    const QPair<long long, long long> key(simulationId, itemId);
    const auto found = m_table.constFind(key);
    // An entry with another node count is passed over, and the insert below replaces it; readers
    // that hold the old one keep it.
    if (found != m_table.constEnd() && found.value()->nodeCount == nodeCount)
        return makeRef(found.value());

    std::shared_ptr<SNodeAdjacency> adjacency;
    grid->getNodeCount();  // an unstructured grid reads its cells with its nodes
    if (auto* unstructured = dynamic_cast<CUnstructuredGrid*>(grid->getConcreteGrid())) {
        try {
            adjacency = build(unstructured, nodeCount);
        } catch (const std::bad_alloc&) {
            // Running out of memory ends in an empty reference, not an exception, so callers need
            // only test isNull().
            Debugger()->Debug(QStringLiteral("CNodeAdjacencyCache: out of memory building the node adjacency for "
                                             "%1 nodes - gradient scalars unavailable for item %2")
                                  .arg(nodeCount)
                                  .arg(itemId),
                              DebugLevelLow);
            adjacency.reset();
        }
    }
    // A failure is not remembered: the next request for the item tries the build again.
    if (!adjacency)
        return SNodeAdjacencyRef();
    adjacency->simulationId = simulationId;
    m_table.insert(key, adjacency);
    return makeRef(adjacency);
}

void CNodeAdjacencyCache::invalidate(long long simulationId)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto it = m_table.begin(); it != m_table.end();) {
        // erase() returns the following entry, so the iterator advances only in the other branch.
        if (it.key().first == simulationId)
            it = m_table.erase(it);
        else
            ++it;
    }
}

void CNodeAdjacencyCache::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_table = QHash<QPair<long long, long long>, std::shared_ptr<SNodeAdjacency>>();
}

long long CNodeAdjacencyCache::getMemoryUsage() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    long long bytes = 0;
    // The triangle 0-1-2 has 4 offsets and 6 neighbours, 10 values of 8 bytes, so 80 bytes. Arrays
    // kept alive only by readers after an invalidation are not counted.
    for (const auto& adjacency : m_table)
        bytes += (adjacency->offsets.size() + adjacency->neighbours.size()) * qint64(sizeof(qint64));
    return bytes;
}

int CNodeAdjacencyCache::getCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_table.size();
}
