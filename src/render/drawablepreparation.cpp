// CDrawablePreparation prepares the drawables of one 3D view before it
// draws, in parallel where allowed.
#include "render/drawablepreparation.h"

#include "core/debugger.h"
#include "core/documentgui.h"
#include "core/memoryshortage.h"
#include "core/preferences.h"
#include "core/workerthreads.h"
#include "simulation/drawable.h"

#include <QCoreApplication>
#include <QThread>
#include <QRunnable>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>
#include <vector>

namespace
{
// Why preparations failed: the texts of the failures that said why, and
// the first allocation failure's message for the user.
struct SFailureReasons
{
    QStringList reasons;
    QString shortage;

    // Notes the exception being handled.
    void noteCurrent()
    {
        try {
            throw;
        } catch (const std::bad_alloc& failure) {
            const QString message =
                CMemoryShortage::messageFor(failure, QStringLiteral("preparing the drawing of a view"));
            reasons << message;
            if (shortage.isEmpty())
                shortage = message;
        } catch (const std::exception& failure) {
            reasons << QString::fromUtf8(failure.what());
        } catch (...) {
        }
    }
};

// What the workers of one parallel preparation share, under its mutex: the
// failure list, why they failed and the count of finished parts.
struct SSharedPreparation
{
    std::mutex mutex;
    std::condition_variable done;
    int finished = 0;
    QSet<IDrawable*> failures;
    SFailureReasons why;
};

// The hand-over of the serial heads and of the tasks themselves to the pool
// threads: the GUI thread makes a release after it has built every task and
// before it starts any, and each task acquires first. The pool hands tasks
// over through locks of Qt's that the thread sanitizer cannot see; these
// release and acquire pairs it sees.
std::atomic<unsigned> g_nHandOver{0};

// The concurrent part of one drawable, run on the view's pool. A throw is
// caught here: the drawable goes to the failure list and the task ends normally.
class CConcurrentPart : public QRunnable
{
public:
    CConcurrentPart(IDrawable* drawable, SSharedPreparation* shared) : m_pDrawable(drawable), m_pShared(shared)
    {
        setAutoDelete(false);
    }

    void run() override
    {
        g_nHandOver.load(std::memory_order_acquire);
        try {
            m_pDrawable->prepareArraysConcurrent();
        } catch (...) {
            std::lock_guard<std::mutex> lock(m_pShared->mutex);
            m_pShared->failures.insert(m_pDrawable);
            m_pShared->why.noteCurrent();
        }
        std::lock_guard<std::mutex> lock(m_pShared->mutex);
        ++m_pShared->finished;
        m_pShared->done.notify_all();
    }

private:
    IDrawable* m_pDrawable;
    SSharedPreparation* m_pShared;
};

// Runs one GUI-thread preparation step; false when it threw (why, when
// asked, notes the reason).
template <typename Step> bool guarded(Step step, SFailureReasons* why = nullptr)
{
    try {
        step();
        return true;
    } catch (...) {
        if (why)
            why->noteCurrent();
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

QString CDrawablePreparation::shortageTitle()
{
    return QStringLiteral("Not Enough Memory");
}

void CDrawablePreparation::report(int failures, const QStringList& reasons, const QString& shortage)
{
    if (failures == 0) {
        m_bPrepareFailureReported = false;
        return;
    }
    if (m_bPrepareFailureReported)
        return;
    m_bPrepareFailureReported = true;
    Debugger()->Debug(failureMessage(failures), DebugLevelLow, false, false);
    for (const QString& reason : reasons)
        Debugger()->Debug(reason, DebugLevelLow, false, false);
    if (shortage.isEmpty())
        return;
    // Shown once this paint is over: a message box opened inside a paint
    // would paint the view again from within.
    auto show = [shortage] {
        if (IDocumentGui* gui = DocumentGui())
            gui->showWarningMessage(shortageTitle(), shortage);
        else
            qWarning("%s", qPrintable(shortage));
    };
    if (QCoreApplication* application = QCoreApplication::instance())
        QMetaObject::invokeMethod(application, show, Qt::QueuedConnection);
    else
        show();
}

QSet<IDrawable*> CDrawablePreparation::prepareDrawableArraysSerially(const QVector<IDrawable*>& drawables)
{
    QSet<IDrawable*> failures;
    SFailureReasons why;
    for (IDrawable* drawable : drawables)
        if (!guarded([drawable] { drawable->prepareArrays(); }, &why))
            failures.insert(drawable);
    report(failures.size(), why.reasons, why.shortage);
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
        threads = CWorkerThreads::usableCount();
    threads = qMin<long long>(threads, concurrent.size());
    const QCoreApplication* application = QCoreApplication::instance();
    if (threads < 2 || !application || QThread::currentThread() != application->thread())
        return prepareDrawableArraysSerially(drawables);

    // A head that throws leaves its drawable out of the parallel part; it is
    // abandoned so that it stays dirty.
    SSharedPreparation shared;
    QVector<IDrawable*> started;
    for (IDrawable* drawable : concurrent) {
        if (guarded([drawable] { drawable->prepareArraysSerialHead(); }, &shared.why)) {
            started.append(drawable);
        } else {
            guarded([drawable] { drawable->abandonConcurrentPrepare(); });
            shared.failures.insert(drawable);
        }
    }

    const int formerLimit = m_threadPool.maxThreadCount();
    m_threadPool.setMaxThreadCount(int(threads));
    std::vector<std::unique_ptr<CConcurrentPart>> tasks;
    tasks.reserve(size_t(started.size()));
    for (IDrawable* drawable : started)
        tasks.push_back(std::make_unique<CConcurrentPart>(drawable, &shared));
    g_nHandOver.fetch_add(1, std::memory_order_release);
    for (const auto& task : tasks)
        m_threadPool.start(task.get());
    QSet<IDrawable*> failures;
    SFailureReasons why;
    {
        std::unique_lock<std::mutex> lock(shared.mutex);
        shared.done.wait(lock, [&] { return shared.finished == int(tasks.size()); });
        failures = shared.failures;
        why = shared.why;
    }
    m_threadPool.setMaxThreadCount(formerLimit);
    for (IDrawable* drawable : concurrent) {
        if (failures.contains(drawable)) {
            if (started.contains(drawable))
                guarded([drawable] { drawable->abandonConcurrentPrepare(); });
        } else if (!guarded([drawable] { drawable->prepareArraysSerialTail(); }, &why)) {
            guarded([drawable] { drawable->abandonConcurrentPrepare(); });
            failures.insert(drawable);
        }
    }
    for (IDrawable* drawable : serial)
        if (!guarded([drawable] { drawable->prepareArrays(); }, &why))
            failures.insert(drawable);
    report(failures.size(), why.reasons, why.shortage);
    return failures;
}
