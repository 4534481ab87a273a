// CDrawablePreparation prepares the drawables of one 3D view before it
// draws, in parallel where allowed.
#include "render/drawablepreparation.h"

#include "core/debugger.h"
#include "core/preferences.h"
#include "simulation/drawable.h"

#include <QCoreApplication>
#include <QFuture>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <mutex>

namespace
{
// What the workers of one parallel preparation share. The GUI thread
// publishes the drawables' serial heads through 'started' before any task
// runs, and each task publishes its work through 'finished' before it ends:
// release and acquire pairs that the thread sanitizer sees (the pool hands
// tasks over through locks of Qt's that it cannot see).
struct SSharedPreparation
{
    std::atomic<int> started{0};
    std::atomic<int> finished{0};
    std::mutex failureMutex;
    QSet<IDrawable*> failures;
};

void prepareConcurrently(IDrawable* drawable, SSharedPreparation* shared)
{
    shared->started.load(std::memory_order_acquire);
    try {
        drawable->prepareArraysConcurrent();
    } catch (...) {
        std::lock_guard<std::mutex> lock(shared->failureMutex);
        shared->failures.insert(drawable);
    }
    shared->finished.fetch_add(1, std::memory_order_release);
}

// Runs one GUI-thread preparation step; false when it threw.
template <typename Step> bool guarded(Step step)
{
    try {
        step();
        return true;
    } catch (...) {
        return false;
    }
}

// Clears the m_bPreparing flag on every way out.
struct SPreparingGuard
{
    bool& flag;
    ~SPreparingGuard() { flag = false; }
};
} // namespace

CDrawablePreparation::CDrawablePreparation() = default;

CDrawablePreparation::~CDrawablePreparation() { m_threadPool.waitForDone(); }

QString CDrawablePreparation::failureMessage(int count)
{
    return QStringLiteral("prepareDrawableArrays: %1 drawable(s) failed to prepare and were reset - "
                          "retrying while they stay dirty")
        .arg(count);
}

void CDrawablePreparation::report(int failures)
{
    if (failures == 0) {
        m_bPrepareFailureReported = false;
        return;
    }
    if (m_bPrepareFailureReported)
        return;
    m_bPrepareFailureReported = true;
    Debugger()->Debug(failureMessage(failures), DebugLevelLow, false, false);
}

QSet<IDrawable*> CDrawablePreparation::prepareDrawableArraysSerially(const QVector<IDrawable*>& drawables)
{
    QSet<IDrawable*> failures;
    for (IDrawable* drawable : drawables)
        if (!guarded([drawable] { drawable->prepareArrays(); }))
            failures.insert(drawable);
    report(failures.size());
    return failures;
}

QSet<IDrawable*> CDrawablePreparation::prepareDrawableArrays(const QVector<IDrawable*>& drawables)
{
    if (drawables.isEmpty()) {
        m_bPrepareFailureReported = false;
        return {};
    }
    if (m_bPreparing)
        return prepareDrawableArraysSerially(drawables);
    m_bPreparing = true;
    SPreparingGuard guard{m_bPreparing};

    QVector<IDrawable*> concurrent, serial;
    if (Preferences()->getParameterBool(QStringLiteral("Data.UseParallelSurfacePrep"), false)) {
        for (IDrawable* drawable : drawables) {
            bool capable = false;
            guarded([&] { capable = drawable->canPrepareArraysConcurrently(); });
            (capable ? concurrent : serial).append(drawable);
        }
    } else {
        serial = drawables;
    }
    if (concurrent.size() < 2)
        return prepareDrawableArraysSerially(drawables);

    long long threads = Preferences()->getParameterInt(QStringLiteral("Data.ParallelSurfacePrepThreads"), 0);
    if (threads <= 0)
        threads = QThread::idealThreadCount();
    threads = qMin<long long>(threads, concurrent.size());
    const QCoreApplication* application = QCoreApplication::instance();
    if (threads < 2 || !application || QThread::currentThread() != application->thread())
        return prepareDrawableArraysSerially(drawables);

    // A head that throws leaves its drawable out of the parallel part; it is
    // abandoned so that it stays dirty.
    SSharedPreparation shared;
    QVector<IDrawable*> started;
    for (IDrawable* drawable : concurrent) {
        if (guarded([drawable] { drawable->prepareArraysSerialHead(); })) {
            started.append(drawable);
        } else {
            guarded([drawable] { drawable->abandonConcurrentPrepare(); });
            shared.failures.insert(drawable);
        }
    }

    const int formerLimit = m_threadPool.maxThreadCount();
    m_threadPool.setMaxThreadCount(int(threads));
    shared.started.store(1, std::memory_order_release);
    QVector<QFuture<void>> futures;
    futures.reserve(started.size());
    for (IDrawable* drawable : started)
        futures.append(QtConcurrent::run(&m_threadPool, prepareConcurrently, drawable, &shared));
    for (QFuture<void>& future : futures)
        future.waitForFinished();
    shared.finished.load(std::memory_order_acquire);
    m_threadPool.setMaxThreadCount(formerLimit);

    QSet<IDrawable*> failures;
    {
        std::lock_guard<std::mutex> lock(shared.failureMutex);
        failures = shared.failures;
    }
    for (IDrawable* drawable : concurrent) {
        if (failures.contains(drawable)) {
            if (started.contains(drawable))
                guarded([drawable] { drawable->abandonConcurrentPrepare(); });
        } else if (!guarded([drawable] { drawable->prepareArraysSerialTail(); })) {
            guarded([drawable] { drawable->abandonConcurrentPrepare(); });
            failures.insert(drawable);
        }
    }
    for (IDrawable* drawable : serial)
        if (!guarded([drawable] { drawable->prepareArrays(); }))
            failures.insert(drawable);
    report(failures.size());
    return failures;
}
