// CTaskRun: a background task waited for in a local event loop, with the
// task's busy window once it takes a while.
#include "io/taskrun.h"

#include "io/busyspan.h"
#include "io/task.h"
#include "io/taskmanager.h"
#include "io/taskprogress.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>

int CTaskRun::s_nRunning = 0;

namespace {

// Counts a run for as long as it waits.
class CRunning
{
public:
    explicit CRunning(int& count) : m_count(count) { ++m_count; }
    ~CRunning() { --m_count; }
    CRunning(const CRunning&) = delete;
    CRunning& operator=(const CRunning&) = delete;

private:
    int& m_count;
};

} // namespace

TaskStatus_e CTaskRun::run(CTask* task, const QString& label, const QString& cancelText)
{
    const CRunning running(s_nRunning);
    m_bEnded = false;
    m_eStatus = TASK_PENDING;
    m_label = label;
    m_cancelText = cancelText;
    m_nTaskId = task->getTaskId();
    // The work tells its progress on its own thread.
    connect(task, &CTask::ProgressChanged, this,
            [this](qint64 done, qint64 total) {
                m_nTotal.store(total);
                m_nDone.store(done);
            },
            Qt::DirectConnection);
    task->setWaitForFinished(false);
    const QPointer<CTask> started(task);
    task->Start();
    if (m_bEnded)
        return m_eStatus;
    QEventLoop loop;
    m_pLoop = &loop;
    if (m_pSpan) {
        waitInSpan(loop);
    } else {
        QTimer later;
        later.setSingleShot(true);
        connect(&later, &QTimer::timeout, this, &CTaskRun::showProgress);
        later.start(kShowAfterMs);
        if (!m_bEnded)
            loop.exec(m_bUserInputWaits ? QEventLoop::ExcludeUserInputEvents : QEventLoop::AllEvents);
    }
    m_pLoop = nullptr;
    if (!m_bEnded) {
        // The program is ending (its quit leaves every event loop), or the
        // busy window's button ended a wait that leaves on it: the task is
        // asked to stop and tells this object nothing more.
        TaskManager()->AbortTask(m_nTaskId);
        if (started)
            started->detachCreator();
        if (m_pProgress) {
            m_pProgress->finish();
            m_pProgress = nullptr;
        }
        return TASK_ABORTED;
    }
    return m_eStatus;
}

void CTaskRun::abort()
{
    if (m_nTaskId != -1 && !m_bEnded)
        TaskManager()->AbortTask(m_nTaskId);
}

void CTaskRun::waitInSpan(QEventLoop& loop)
{
    CBusySpan& span = *m_pSpan;
    span.beginWait(this);
    // The span's window shows once the span has waited long enough in all;
    // from then on the loop handles the user's input too, which the modal
    // window keeps from the rest of the program, so that its button works.
    bool again = false;
    QTimer later;
    later.setSingleShot(true);
    connect(&later, &QTimer::timeout, this, [&span, &again, &loop] {
        span.show();
        again = true;
        loop.exit(0);
    });
    QTimer steps;
    connect(&steps, &QTimer::timeout, this, [&span] { span.refresh(); });
    steps.start(100);
    if (span.isShowPending())
        later.start(span.msBeforeShow());
    span.refresh();
    while (!m_bEnded) {
        again = false;
        loop.exec(m_bUserInputWaits && !span.isShown() ? QEventLoop::ExcludeUserInputEvents
                                                        : QEventLoop::AllEvents);
        // Anything but the window's showing (the task's end, the program's
        // quit) ends the wait.
        if (!again)
            break;
    }
    span.endWait();
}

void CTaskRun::showProgress()
{
    const long long id = m_nTaskId;
    ITaskProgress* progress = ITaskProgress::create([this, id] {
        TaskManager()->AbortTask(id);
        if (m_bLeavesOnAbort && m_pLoop)
            m_pLoop->exit(0);
    });
    if (!progress || m_bEnded) {
        if (progress)
            progress->finish();
        return;
    }
    m_pProgress = progress;
    progress->setLabelText(m_label);
    progress->setCancelButtonText(m_cancelText);
    progress->setRange(0, 0);
    // The work's progress, taken up on this thread.
    QTimer values;
    connect(&values, &QTimer::timeout, this, [this] {
        ITaskProgress* shown = m_pProgress;
        const long long total = m_nTotal.load();
        if (!shown || total <= 1)
            return;
        if (shown->maximum() != int(total))
            shown->setRange(0, int(total));
        const int done = int(m_nDone.load());
        if (shown->value() != done)
            shown->setValue(done);  // may run events, even the task's end
    });
    values.start(100);
    progress->exec();
}

void CTaskRun::TaskFinished(qint64, TaskStatus_e eStatus)
{
    m_eStatus = eStatus;
    m_bEnded = true;
    if (m_pProgress) {
        m_pProgress->finish();
        m_pProgress = nullptr;
    }
    if (m_pLoop)
        m_pLoop->exit(0);
}
