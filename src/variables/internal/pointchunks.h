// Splits a pass over points into chunks run on threads of their own, for
// computations whose points are independent (so the values are the same
// whatever the split). Only the application's thread fans out; any other
// thread, a pool thread included, runs the pass itself. The chunks run on
// std::threads that are joined, not on Qt's pool: the pool hands tasks over
// under Qt's own futex locks, which ThreadSanitizer cannot see, and a wait
// for pool tasks may end up running them on the waiting thread.
#pragma once

#include <QCoreApplication>
#include <QPair>
#include <QThread>
#include <QVector>

#include <algorithm>
#include <thread>
#include <vector>

namespace PointChunks
{

using Chunk = QPair<qint64, qint64>;  // first point, end point

// True when the calling thread may fan work out to the pool.
inline bool mayRunParallel()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && app->thread() && QThread::currentThread() == app->thread();
}

// Calls work(c, first, end) for every chunk c: all but the last on threads
// of their own, the last on the calling thread; returns when all have finished.
template <class Work>
void runChunks(const QVector<Chunk>& chunks, Work work)
{
    if (chunks.isEmpty())
        return;
    std::vector<std::thread> threads;
    threads.reserve(size_t(chunks.size() - 1));
    for (int c = 0; c + 1 < chunks.size(); ++c) {
        const Chunk chunk = chunks[c];
        threads.emplace_back([&work, c, chunk]() { work(c, chunk.first, chunk.second); });
    }
    work(chunks.size() - 1, chunks.last().first, chunks.last().second);
    for (std::thread& thread : threads)
        thread.join();
}

// Chunks of at least minChunk points over [0, n), at most `threads` of them
// (0: one per core); a single chunk when the pass is too small or the
// calling thread may not fan out.
inline QVector<Chunk> plan(qint64 n, int threads, qint64 minChunk)
{
    QVector<Chunk> chunks;
    if (n < 1)
        return chunks;
    int count = threads > 0 ? threads : std::max(QThread::idealThreadCount(), 1);
    count = int(std::min<qint64>(count, n / std::max<qint64>(minChunk, 1)));
    if (count < 2 || !mayRunParallel()) {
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
void run(qint64 n, int threads, qint64 minChunk, Work work)
{
    runChunks(plan(n, threads, minChunk), [&work](int, qint64 first, qint64 end) { work(first, end); });
}

} // namespace PointChunks
