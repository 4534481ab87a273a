// Background tasks on the global thread pool.
#include "io/task.h"

#include "io/taskmanager.h"
#include "io/taskprogress.h"
#include "model/memoryitem.h"

#include <QFutureInterface>
#include <QRunnable>
#include <QThreadPool>
#include <QTimer>

#include <new>

#if defined(ORVEL_THREAD_SANITIZER)
#include <sanitizer/tsan_interface.h>
#endif

namespace {

std::atomic<long long> g_liveTasks{0};

// The thread pool hands work over through Qt's own locks, which the thread
// sanitizer cannot see; these mark the hand-over for it.
void handOver(void* token)
{
#if defined(ORVEL_THREAD_SANITIZER)
    __tsan_release(token);
#else
    Q_UNUSED(token);
#endif
}

void takeOver(void* token)
{
#if defined(ORVEL_THREAD_SANITIZER)
    __tsan_acquire(token);
#else
    Q_UNUSED(token);
#endif
}

// Runs a task's work function on a pool thread, stores its result in the
// task and reports the end through the future the task watches.
class CTaskRunnable : public QRunnable
{
public:
    CTaskRunnable(std::function<TaskStatus_e()> work, QFutureInterface<void> future, std::atomic<int>* result)
        : m_work(std::move(work)), m_future(future), m_result(result)
    {
    }
    void run() override
    {
        takeOver(this);
        // Nothing may leave a pool thread: a work function that throws
        // ends its task as failed (out of memory when an allocation failed).
        TaskStatus_e status = TASK_FAILED;
        try {
            status = m_work();
        } catch (const std::bad_alloc&) {
            status = TASK_OUT_OF_MEMORY;
        } catch (...) {
            status = TASK_FAILED;
        }
        m_result->store(status, std::memory_order_release);
        m_future.reportFinished();
    }

private:
    std::function<TaskStatus_e()> m_work;
    QFutureInterface<void> m_future;
    std::atomic<int>* m_result;
};

} // namespace

// Ids are unique per run; every task takes the next one.
std::atomic<long long> g_nTaskIdCounter{1};

CTask::CTask(CTaskCreator* creator)
    : m_pCreator(creator), m_nTaskId(g_nTaskIdCounter.fetch_add(1))
{
    ++g_liveTasks;
    connect(&m_watcher, &QFutureWatcher<void>::finished, this, &CTask::watchFinished);
    TaskManager()->AddTask(this);
}

CTask::~CTask()
{
    // The work function uses the task: never let it outlive it.
    if (m_future.isRunning())
        m_future.waitForFinished();
    if (m_pProgressDialog)
        m_pProgressDialog->finish();
    // A task deleted by its owner leaves the registry with it, so that the
    // registry neither hands it out nor deletes it a second time at exit.
    TaskManager()->TakeTask(this);
    --g_liveTasks;
}

long long CTask::getLiveTaskCount() { return g_liveTasks.load(); }

TaskStatus_e CTask::worseStatus(TaskStatus_e a, TaskStatus_e b)
{
    auto weight = [](TaskStatus_e s) {
        switch (s) {
        case TASK_FAILED: return 3;
        case TASK_OUT_OF_MEMORY: return 2;
        case TASK_ABORTED: return 1;
        default: return 0;
        }
    };
    return weight(b) > weight(a) ? b : a;
}

void CTask::TaskFinished(qint64, TaskStatus_e) {}

void CTask::Abort() {}

long long CTask::SubTasksAmountList(QVector<CMemoryItem*> items)
{
    long long count = 0;
    for (CMemoryItem* item : items)
        if (item && item->MemoryUsage() == 0)
            ++count;
    return count;
}

void CTask::EnableProgressDialog()
{
    m_bProgressDialog = true;
    if (m_pProgressDialog)
        return;
    // The window calls no more once finished (watchFinished, the destructor).
    m_pProgressDialog = ITaskProgress::create([this] { Abort(); });
    if (!m_pProgressDialog)
        return;
    m_pProgressDialog->setCancelButtonText("Abort");
    m_pProgressDialog->setLabelText("Task Progress Dialog");
}

void CTask::setCancelButtonText(QString text)
{
    if (m_pProgressDialog)
        m_pProgressDialog->setCancelButtonText(text);
}

void CTask::setLabelText(QString text)
{
    if (m_pProgressDialog)
        m_pProgressDialog->setLabelText(text);
}

void CTask::setUseEventLoop(bool use) { m_bUseEventLoop = use; }

void CTask::startWork(std::function<TaskStatus_e()> work, bool allowEventLoop)
{
    m_bInStart = true;
    // Busy until the work sets a maximum of its own (a list load does).
    if (m_bProgressDialog && m_pProgressDialog)
        m_pProgressDialog->setRange(0, 0);
    QFutureInterface<void> future;
    future.reportStarted();
    m_future = future.future();
    auto* runnable = new CTaskRunnable(std::move(work), future, &m_result);
    handOver(runnable);
    QThreadPool::globalInstance()->start(runnable);
    m_watcher.setFuture(m_future);
    if (m_bWait)
        m_future.waitForFinished();
    if (m_bProgressDialog && m_pProgressDialog && !m_bEnded) {
        // The work's progress is taken up here rather than posted from the
        // pool thread.
        QTimer progressTimer;
        connect(&progressTimer, &QTimer::timeout, this, &CTask::showProgress);
        progressTimer.start(50);
        m_pProgressDialog->exec();
    }
    if (allowEventLoop && m_bUseEventLoop && !m_bEnded)
        m_eventLoop.exec();
    m_bInStart = false;
    if (m_bReleased)
        deleteLater();  // ended while Start ran: nothing may use the task after this
}

void CTask::reportProgress(long long done, long long total)
{
    m_progressTotal.store(total);
    m_progressDone.store(done);
    emit ProgressChanged(done, total);
}

void CTask::showProgress()
{
    ITaskProgress* dialog = m_pProgressDialog;
    const long long total = m_progressTotal.load();
    if (!dialog || total <= 0)
        return;
    if (dialog->maximum() != int(total))
        dialog->setMaximum(int(total));
    const int done = int(m_progressDone.load());
    if (dialog->value() != done)
        dialog->setValue(done);  // may run events, even this task's end
}

void CTask::watchFinished()
{
    const auto result = static_cast<TaskStatus_e>(m_result.load(std::memory_order_acquire));
    const bool aborted = isAborted();
    disconnect(&m_watcher, &QFutureWatcher<void>::finished, this, &CTask::watchFinished);

    if (m_bProgressDialog && m_pProgressDialog) {
        // Deleted later: the window may be inside its own setValue or exec
        // right now.
        m_pProgressDialog->finish();
        m_pProgressDialog = nullptr;
    }
    if (m_bUseEventLoop)
        m_eventLoop.exit(0);

    // An abort never hides a failure, and a failure is never reported as done.
    const TaskStatus_e status = aborted ? worseStatus(result, TASK_ABORTED) : result;
    if (m_pCreator)
        m_pCreator->TaskFinished(m_nTaskId, status);
    m_pCreator = nullptr;

    m_bEnded = true;
    m_bReleased = TaskManager()->TakeTask(this);
    if (m_bReleased && !m_bInStart)
        deleteLater();
}
