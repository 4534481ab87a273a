// CComputationTask: a computation the application's thread waits for in a
// local event loop, and the scopes that let it.
#include "io/computationtask.h"

#include "io/busyspan.h"
#include "io/memorymanager.h"
#include "io/taskrun.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <pthread.h>
#include <sys/mman.h>
#include <sys/resource.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace
{

// The application thread's innermost scope; touched on that thread only.
// Scopes opened inside another share its busy window (the label theirs
// while open) and its stop.
struct SScopeState
{
    QString label;
    SScopeState* outer = nullptr;
    std::shared_ptr<CBusySpan> span;
};

SScopeState* g_scope = nullptr;
// A computation's wait is on (its events may ask for more).
bool g_waiting = false;

// The stop of the computation task this thread runs, if any: what that
// computation asks for in turn is stopped with it.
thread_local const std::atomic<bool>* t_stop = nullptr;

// The steps the computation task this thread runs has told, taken up by the
// scope's busy window on the application's thread (total 0: none told).
struct SSteps
{
    std::atomic<long long> done{0};
    std::atomic<long long> total{0};
};
thread_local SSteps* t_steps = nullptr;

// Sets the thread's stop for as long as it lives.
class CThreadStop
{
public:
    explicit CThreadStop(const std::atomic<bool>* stop) : m_outer(t_stop) { t_stop = stop; }
    ~CThreadStop() { t_stop = m_outer; }
    CThreadStop(const CThreadStop&) = delete;
    CThreadStop& operator=(const CThreadStop&) = delete;

private:
    const std::atomic<bool>* m_outer;
};

// Sets the thread's steps for as long as it lives.
class CThreadSteps
{
public:
    explicit CThreadSteps(SSteps* steps) : m_outer(t_steps) { t_steps = steps; }
    ~CThreadSteps() { t_steps = m_outer; }
    CThreadSteps(const CThreadSteps&) = delete;
    CThreadSteps& operator=(const CThreadSteps&) = delete;

private:
    SSteps* m_outer;
};

// Whether a pool thread could be started for a task now. Under an
// address-space limit (ulimit -v, as on cluster login nodes) that leaves no
// room for a thread's stack, the pool takes the task and never runs it: the
// computation then runs in place.
bool roomForAThread()
{
    rlimit limit {};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return true;
    size_t stack = size_t(QThreadPool::globalInstance()->stackSize());
    pthread_attr_t attributes;
    if (stack == 0 && pthread_getattr_default_np(&attributes) == 0) {
        pthread_attr_getstacksize(&attributes, &stack);
        pthread_attr_destroy(&attributes);
    }
    // The stack with room for its guard and the thread's first allocations.
    const size_t bytes = stack + (size_t(1) << 20);
    void* room = mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (room == MAP_FAILED)
        return false;
    munmap(room, bytes);
    return true;
}

bool onApplicationThread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

} // namespace

CComputationTask::CScope::CScope(const QString& label)
{
    if (!onApplicationThread())
        return;
    auto* scope = new SScopeState{label, g_scope, nullptr};
    if (scope->outer) {
        scope->span = scope->outer->span;
        scope->span->setLabel(label);
    } else {
        scope->span = std::make_shared<CBusySpan>(label, QStringLiteral("Cancel"));
    }
    g_scope = scope;
}

CComputationTask::CScope::~CScope()
{
    if (!onApplicationThread() || !g_scope)
        return;
    SScopeState* inner = g_scope;
    g_scope = inner->outer;
    if (g_scope)
        g_scope->span->setLabel(g_scope->label);
    delete inner;  // the outermost closes the busy window
}

bool CComputationTask::CScope::stopped()
{
    // On a computation task's own thread: whether that computation was stopped.
    if (!onApplicationThread())
        return t_stop && t_stop->load();
    return g_scope && g_scope->span->isStopped();
}

void CComputationTask::CScope::setSteps(long long done, long long total)
{
    if (!onApplicationThread()) {
        if (t_steps) {
            t_steps->done.store(done, std::memory_order_relaxed);
            t_steps->total.store(total, std::memory_order_release);
        }
        return;
    }
    if (g_scope)
        g_scope->span->setSteps(done, total);
}

CComputationTask::CComputationTask(CTaskCreator* creator, Computation computation)
    : CTask(creator), m_computation(std::move(computation))
{
}

void CComputationTask::Start()
{
    startWork(
        [this] {
            const CThreadStop stop(&m_stop);
            return m_computation(m_stop) ? TASK_SUCCESS : (m_stop.load() ? TASK_ABORTED : TASK_FAILED);
        },
        false);
}

void CComputationTask::Abort()
{
    m_stop.store(true);
    setAborted(true);
}

bool CComputationTask::run(const Computation& computation)
{
    if (!onApplicationThread()) {
        // Inside a computation task: stopped with it (at once, when it was
        // already), rather than run to its end after the Cancel.
        if (t_stop)
            return !t_stop->load() && computation(*t_stop);
        const std::atomic<bool> never{false};
        return computation(never);
    }
    if (!g_scope || g_waiting || !roomForAThread()) {
        const std::atomic<bool> never{false};
        return computation(never);
    }
    if (g_scope->span->isStopped())
        return false;
    // The computation reads and writes what its caller holds: the caller
    // returns only once it has ended, even when the wait ends before (the
    // program quitting asks the task to stop and leaves it).
    struct SEnd
    {
        std::mutex mutex;
        std::condition_variable ended;
        bool done = false;
    };
    const auto end = std::make_shared<SEnd>();
    const auto steps = std::make_shared<SSteps>();
    const Computation counted = [computation, end, steps](const std::atomic<bool>& stop) {
        // Told on every way out, a throw included (the task reports it).
        struct STell
        {
            SEnd& end;
            ~STell()
            {
                std::lock_guard<std::mutex> lock(end.mutex);
                end.done = true;
                end.ended.notify_all();
            }
        } tell{*end};
        // Its loads short of memory are the waiting command's.
        const CMemoryManager::CStepWork forTheStep;
        const CThreadSteps told(steps.get());
        return computation(stop);
    };
    SScopeState* scope = g_scope;
    g_waiting = true;
    TaskStatus_e status = TASK_PENDING;
    // The steps the computation tells, taken up by the busy window.
    const auto takeSteps = [scope, steps] {
        const long long total = steps->total.load(std::memory_order_acquire);
        if (total > 0)
            scope->span->setSteps(steps->done.load(std::memory_order_relaxed), total);
    };
    QTimer stepsTold;
    QObject::connect(&stepsTold, &QTimer::timeout, takeSteps);
    stepsTold.start(50);
    {
        // The scope's busy window, one for all its computations.
        CTaskRun wait;
        wait.setUserInputWaits(true);
        wait.setSpan(scope->span.get());
        status = wait.run(new CComputationTask(&wait, counted), scope->label, QStringLiteral("Cancel"));
    }
    // A computation that has not seen the stop yet (or the quit) ends on
    // its own: meanwhile the window goes on painting, the user's input held.
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(end->mutex);
            if (end->ended.wait_for(lock, std::chrono::milliseconds(10), [&end] { return end->done; }))
                break;
        }
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    }
    stepsTold.stop();
    takeSteps();
    g_waiting = false;
    if (status == TASK_ABORTED && g_scope == scope)
        scope->span->stop();
    return status == TASK_SUCCESS;
}
