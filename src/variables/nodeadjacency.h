// SNodeAdjacency holds the edge neighbours of every node of one unstructured
// grid in compressed rows; SNodeAdjacencyRef shares one with a reader.
#pragma once

#include <QVector>

#include <memory>

struct SNodeAdjacency
{
    long long simulationId = -1;
    long long nodeCount = 0;
    // The neighbours of node i are neighbours[offsets[i]] .. neighbours[offsets[i+1] - 1],
    // ascending, each edge-connected node once.
    QVector<qint64> offsets;
    QVector<qint64> neighbours;
};

// Keeps the adjacency alive while it is read; all null when there is none.
struct SNodeAdjacencyRef
{
    std::shared_ptr<const SNodeAdjacency> adjacency;
    const qint64* offsets = nullptr;
    const qint64* neighbours = nullptr;

    bool isNull() const { return !adjacency; }
};
