// Splits a pass over points into chunks run on threads of their own, for
// computations whose points are independent (so the values are the same
// whatever the split). Only the application's thread fans out; any other
// thread, a pool thread included, runs the pass itself. The chunks run on
// CWorkerThreads' joined threads, not on Qt's pool: the pool hands tasks over
// under Qt's own futex locks, which ThreadSanitizer cannot see, and a wait
// for pool tasks may end up running them on the waiting thread.
#pragma once

#include <QCoreApplication>
#include <QPair>
#include <QThread>
#include <QVector>

#include "core/workerthreads.h"

#include <algorithm>

namespace PointChunks
{

using Chunk = QPair<qint64, qint64>;  // first point, end point

// True when the calling thread may fan work out to the pool.
inline bool mayRunParallel()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && app->thread() && QThread::currentThread() == app->thread();
}

// Calls work(c, first, end) for every chunk c, the chunks on threads of
// their own but one on the calling thread; returns when all have finished
// (with the first exception any chunk threw).
template <class Work>
void runChunks(const QVector<Chunk>& chunks, Work work)
{
    CWorkerThreads::run(chunks.size(), [&](int c) { work(c, chunks[c].first, chunks[c].second); });
}

// Chunks of at least minChunk points over [0, n), at most `threads` of them
// (0: one per core); a single chunk when the pass is too small or the
// calling thread may not fan out (with anyThread every thread may: a pass
// handed to a thread of its own while its caller waits).
inline QVector<Chunk> plan(qint64 n, int threads, qint64 minChunk, bool anyThread = false)
{
    QVector<Chunk> chunks;
    if (n < 1)
        return chunks;
    int count = threads > 0 ? threads : CWorkerThreads::usableCount();
    count = int(std::min<qint64>(count, n / std::max<qint64>(minChunk, 1)));
    if (count < 2 || !(anyThread || mayRunParallel())) {
        chunks.append(Chunk(0, n));
        return chunks;
    }
    const qint64 size = (n + count - 1) / count;
    for (qint64 first = 0; first < n; first += size)
        chunks.append(Chunk(first, std::min(first + size, n)));
    return chunks;
}

// Calls work(first, end) over [0, n) as plan() splits it.
template <class Work>
void run(qint64 n, int threads, qint64 minChunk, Work work, bool anyThread = false)
{
    runChunks(plan(n, threads, minChunk, anyThread), [&work](int, qint64 first, qint64 end) { work(first, end); });
}

} // namespace PointChunks
