// Splits a pass over points 0..n-1 into chunks run on the global thread pool,
// for computations whose points are independent (so the values are the same
// whatever the split). Only the application's thread fans out; any other
// thread, a pool thread included, runs the pass itself, so a pool never
// waits on its own work.
#pragma once

#include <QCoreApplication>
#include <QFuture>
#include <QThread>
#include <QVector>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace PointChunks
{

// True when the calling thread may fan work out to the pool.
inline bool mayRunParallel()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && app->thread() && QThread::currentThread() == app->thread();
}

// Calls work(first, end) over [0, n) in at most `threads` chunks (0: one per
// core) of at least minChunk points; the calling thread runs the last chunk
// and returns when every chunk has finished.
template <class Work>
void run(qint64 n, int threads, qint64 minChunk, Work work)
{
    if (n < 1)
        return;
    int count = threads > 0 ? threads : std::max(QThread::idealThreadCount(), 1);
    count = int(std::min<qint64>(count, n / std::max<qint64>(minChunk, 1)));
    if (count < 2 || !mayRunParallel()) {
        work(qint64(0), n);
        return;
    }
    const qint64 size = (n + count - 1) / count;
    QVector<QFuture<void>> futures;
    for (int c = 0; c + 1 < count; ++c) {
        const qint64 first = c * size;
        const qint64 end = std::min(first + size, n);
        if (first < end)
            futures.append(QtConcurrent::run([&work, first, end]() { work(first, end); }));
    }
    const qint64 last = (count - 1) * size;
    if (last < n)
        work(last, n);
    for (QFuture<void>& future : futures)
        future.waitForFinished();
}

} // namespace PointChunks
