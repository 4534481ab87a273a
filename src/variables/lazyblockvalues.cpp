// CLazyBlockValues: tiles of a computed solution's values evaluated on first read.
#include "variables/lazyblockvalues.h"

#include "variables/solutionvariable.h"

#include "core/largearray.h"

#include <algorithm>
#include <new>
#include <thread>

// Builds everything in locals and hands it to the members last, so a return of false leaves
// m_values null and isBound() false, even when an earlier binding was held. No other thread may
// read while it runs, because it replaces the arrays that at() indexes.
bool CLazyBlockValues::bind(CSolutionVariable* solution)
{
    m_values.reset();
    m_states.reset();
    try {
        if (!m_evaluator.bind(solution, true))
            return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    const IVector3D d = m_evaluator.getDimension();
    const qint64 count = qint64(d.x) * d.y * d.z;
    // Rounded up so that a partial tile at the far side counts: 10 nodes give (10 + 3) / 4 = 3
    // tiles, the last with 2 nodes.
    const IVector3D tiles((d.x + kTileSide - 1) / kTileSide, (d.y + kTileSide - 1) / kTileSide,
                          (d.z + kTileSide - 1) / kTileSide);
    const qint64 tileCount = qint64(tiles.x) * tiles.y * tiles.z;
    // Only the pages of the tiles read are ever touched.
    std::unique_ptr<double, void (*)(void*)> values(CLargeArray::allocateSparse<double>(count), &CLargeArray::release);
    std::unique_ptr<std::atomic<quint8>[]> states(new (std::nothrow) std::atomic<quint8>[size_t(tileCount)]);
    if (!values || !states)
        return false;
    for (qint64 t = 0; t < tileCount; ++t)
        states[size_t(t)].store(kEmpty, std::memory_order_relaxed);
    m_dimension = d;
    m_tiles = tiles;
    m_states = std::move(states);
    m_values = std::move(values);
    return true;
}

double CLazyBlockValues::at(qint64 node) const
{
    const qint64 plane = qint64(m_dimension.x) * m_dimension.y;
    // In a box 5 x 4 nodes across, node 27 gives i = 27 % 5 = 2, j = (27 % 20) / 5 = 1 and k = 27
    // / 20 = 1.
    return at(node, node % m_dimension.x, (node % plane) / m_dimension.x, node / plane);
}

qint64 CLazyBlockValues::getEvaluatedTileCount() const
{
    const qint64 tileCount = qint64(m_tiles.x) * m_tiles.y * m_tiles.z;
    qint64 ready = 0;
    // An unbound object has no states and counts 0; during reads the result is only a snapshot.
    for (qint64 t = 0; t < tileCount && m_states; ++t)
        ready += m_states[size_t(t)].load(std::memory_order_acquire) == kReady ? 1 : 0;
    return ready;
}

void CLazyBlockValues::fill(qint64 tile) const
{
    std::atomic<quint8>& state = m_states[size_t(tile)];
    for (;;) {
        quint8 expected = kEmpty;
        if (state.compare_exchange_strong(expected, kFilling, std::memory_order_acquire)) {
            const qint64 ti = tile % m_tiles.x, tj = (tile / m_tiles.x) % m_tiles.y,
                         tk = tile / (qint64(m_tiles.x) * m_tiles.y);
            const IVector3D first(ti * kTileSide, tj * kTileSide, tk * kTileSide);
            // Inclusive corner, clipped where the box ends inside the tile.
            const IVector3D last(std::min<qint64>(first.x + kTileSide, m_dimension.x) - 1,
                                 std::min<qint64>(first.y + kTileSide, m_dimension.y) - 1,
                                 std::min<qint64>(first.z + kTileSide, m_dimension.z) - 1);
            const qint64 plane = qint64(m_dimension.x) * m_dimension.y;
            // The tile is written straight into the whole box's array: the strides passed below
            // are the box's row and plane, not the tile's.
            double* out = m_values.get() + first.x + first.y * qint64(m_dimension.x) + first.z * plane;
            const IVector3D offset = m_evaluator.getOffset();
            try {
                m_evaluator.evaluate(offset + first, offset + last, out, m_dimension.x, plane);
            } catch (...) {
                // Another reader claims it again.
                state.store(kEmpty, std::memory_order_release);
                throw;
            }
            state.store(kReady, std::memory_order_release);
            return;
        }
        if (expected == kReady)
            return;
        // Another reader evaluates the tile: a few microseconds.
        while (state.load(std::memory_order_acquire) == kFilling)
            std::this_thread::yield();
        // Anything but ready means that the other reader's evaluation threw, so the loop goes
        // round and this thread tries to claim the tile.
        if (state.load(std::memory_order_acquire) == kReady)
            return;
    }
}
