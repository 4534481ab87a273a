// CLazyBlockValues holds the values of a computed structured solution at the
// nodes of its box, each tile of 4 x 4 x 4 nodes evaluated when one of its
// nodes is first read and kept: a pass that reads a small part of a large
// block (the cells a few streamlines cross) pays for that part alone. Reads
// are safe from several threads at once: the first reader of a tile claims
// it and evaluates it while other readers of it wait, and publishes it
// complete (release, read with acquire).
#pragma once

#include "variables/formulaboxevaluator.h"

#include "core/ivector3d.h"

#include <QtGlobal>

#include <atomic>
#include <memory>

class CSolutionVariable;

class CLazyBlockValues
{
public:
    // The tile's side in nodes: the streamlines' stencils, three nodes each
    // way along a line, leave fewer nodes evaluated unread in small tiles;
    // tiles of 2³ cost more than they save where lines crowd.
    static constexpr int kTileSide = 4;

    CLazyBlockValues() = default;
    CLazyBlockValues(const CLazyBlockValues&) = delete;
    CLazyBlockValues& operator=(const CLazyBlockValues&) = delete;

    // Binds the solution, which must outlive this object; false, holding
    // nothing, when it cannot be evaluated by boxes (see CFormulaBoxEvaluator)
    // or memory is short.
    bool bind(CSolutionVariable* solution);
    bool isBound() const { return m_values != nullptr; }
    IVector3D getDimension() const { return m_dimension; }

    // The value at the node (i, j, k) counted from 0 at the box's first
    // node, whose index (I fastest) is node.
    double at(qint64 node, qint64 i, qint64 j, qint64 k) const
    {
        const qint64 tile = (i / kTileSide) + m_tiles.x * ((j / kTileSide) + m_tiles.y * (k / kTileSide));
        if (m_states[size_t(tile)].load(std::memory_order_acquire) != kReady)
            fill(tile);
        return m_values.get()[node];
    }
    // The same, by the node's index alone.
    double at(qint64 node) const;
    // The values of the whole box (I fastest), evaluated at least at the
    // nodes lower..upper (counted from 0 as above): what reads of those
    // nodes may use, from this thread, from now on.
    const double* ensure(const IVector3D& lower, const IVector3D& upper) const
    {
        for (qint64 tk = lower.z / kTileSide; tk <= upper.z / kTileSide; ++tk)
            for (qint64 tj = lower.y / kTileSide; tj <= upper.y / kTileSide; ++tj)
                for (qint64 ti = lower.x / kTileSide; ti <= upper.x / kTileSide; ++ti) {
                    const qint64 tile = ti + m_tiles.x * (tj + m_tiles.y * tk);
                    if (m_states[size_t(tile)].load(std::memory_order_acquire) != kReady)
                        fill(tile);
                }
        return m_values.get();
    }
    // The tiles evaluated so far.
    qint64 getEvaluatedTileCount() const;

private:
    enum State_e : quint8 { kEmpty = 0, kFilling = 1, kReady = 2 };
    void fill(qint64 tile) const;

    CFormulaBoxEvaluator m_evaluator;
    IVector3D m_dimension{0, 0, 0};
    IVector3D m_tiles{0, 0, 0};
    std::unique_ptr<double, void (*)(void*)> m_values{nullptr, nullptr};
    std::unique_ptr<std::atomic<quint8>[]> m_states;
};
