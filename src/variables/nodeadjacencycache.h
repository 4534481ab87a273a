// CNodeAdjacencyCache builds the node adjacency of an unstructured grid once
// and shares it between the gradient fields of all its time levels and
// variables, until its simulation is invalidated.
#pragma once

#include "variables/nodeadjacency.h"

#include <QHash>
#include <QPair>

#include <memory>
#include <mutex>

class CUnstructuredGrid;
class IGrid;

class CNodeAdjacencyCache
{
public:
    CNodeAdjacencyCache() = default;
    CNodeAdjacencyCache(const CNodeAdjacencyCache&) = delete;
    CNodeAdjacencyCache& operator=(const CNodeAdjacencyCache&) = delete;

    // The adjacency of the item's grid for n nodes, built on first request
    // from the grid at the time code (any time level of the item will do
    // while the node count stays the same). Empty when there is no
    // unstructured grid with cells, no edge, or memory runs out.
    SNodeAdjacencyRef get(long long simulationId, long long itemId, double timeCode, long long nodeCount);
    // The same from the item's grid the caller looked up (and holds): any
    // thread may ask so, the registries left alone.
    SNodeAdjacencyRef get(long long simulationId, long long itemId, IGrid* grid, long long nodeCount);

    static SNodeAdjacencyRef makeRef(const std::shared_ptr<SNodeAdjacency>& adjacency);

    // The adjacency of a grid's cells over nodes 0..n-1, or null when no edge
    // is kept. Throws std::bad_alloc when memory runs out.
    static std::shared_ptr<SNodeAdjacency> build(CUnstructuredGrid* grid, long long nodeCount);

    void invalidate(long long simulationId);
    void clear();
    // Bytes of all offset and neighbour arrays.
    long long getMemoryUsage() const;
    int getCount() const;

private:
    mutable std::mutex m_mutex;
    QHash<QPair<long long, long long>, std::shared_ptr<SNodeAdjacency>> m_table;
};

CNodeAdjacencyCache& NodeAdjacencyCache();
