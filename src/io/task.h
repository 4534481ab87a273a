// A background task: its work function runs on Qt's global thread pool and
// is watched from the thread that owns the task. The task may show a modal
// busy dialog with an abort button, is registered with the task manager from
// construction until it ends, and then tells its creator the result.
//
// Lifetime: after the end has been reported the task unregisters itself and
// is destroyed later by the event loop of its thread (never inside its own
// watcher's signal, never while Start is still running).
#pragma once

#include "io/taskcreator.h"

#include <QEventLoop>
#include <QFuture>
#include <QFutureWatcher>
#include <QString>
#include <QVector>

#include <atomic>
#include <functional>

class CMemoryItem;
class ITaskProgress;

class CTask : public CTaskCreator
{
    Q_OBJECT

public:
    explicit CTask(CTaskCreator* creator);
    ~CTask() override;

    long long getTaskId() const { return m_nTaskId; }

    virtual void Start() = 0;
    // Number of items that hold no data yet (still to be loaded).
    virtual long long SubTasksAmountList(QVector<CMemoryItem*> items);
    // Creates the modal busy dialog that Start shows; its button aborts.
    virtual void EnableProgressDialog();
    virtual void setCancelButtonText(QString text);
    virtual void setLabelText(QString text);
    // Start runs a local event loop until the task has ended.
    virtual void setUseEventLoop(bool use);
    // Start blocks until the work function has finished (the default).
    void setWaitForFinished(bool wait) { m_bWait = wait; }
    // The creator is not told this task's end (call on the task's thread).
    void detachCreator() { m_pCreator = nullptr; }

    // The worse of two results: failed over out of memory over aborted over
    // anything else.
    static TaskStatus_e worseStatus(TaskStatus_e a, TaskStatus_e b);
    // Tasks constructed and not yet destroyed, across all kinds.
    static long long getLiveTaskCount();

public slots:
    void TaskFinished(qint64 nTaskId, TaskStatus_e eStatus) override;
    virtual void Abort();
    void watchFinished();

signals:
    void Finished(qint64 nTaskId, TaskStatus_e eStatus);
    // Work done so far, emitted on the thread doing the work (connect it
    // directly); the busy dialog shows the same values.
    void ProgressChanged(qint64 nDone, qint64 nTotal);

protected:
    // Submits the work to the global thread pool, then waits, shows the busy
    // dialog and runs the local event loop as the flags say (the loop only
    // when allowEventLoop is true).
    void startWork(std::function<TaskStatus_e()> work, bool allowEventLoop);
    bool isAborted() const { return m_bAborted.load(); }
    void setAborted(bool aborted) { m_bAborted.store(aborted); }
    // Called by the work function: the dialog takes the values up on the
    // owner thread.
    void reportProgress(long long done, long long total);

private:
    void showProgress();

    CTaskCreator* m_pCreator;
    const long long m_nTaskId;
    bool m_bWait = true;
    QFutureWatcher<void> m_watcher;
    QFuture<void> m_future;
    ITaskProgress* m_pProgressDialog = nullptr;
    bool m_bProgressDialog = false;
    QEventLoop m_eventLoop;
    bool m_bUseEventLoop = false;
    std::atomic<bool> m_bAborted{false};
    std::atomic<long long> m_progressDone{0};
    std::atomic<long long> m_progressTotal{0};
    // Owner-thread state: Start is on the stack / the end was reported / the
    // task left the task manager and is to be destroyed.
    bool m_bInStart = false;
    bool m_bEnded = false;
    bool m_bReleased = false;
    // The work function's result; storing it orders the work before the
    // owner thread's handling of the end.
    std::atomic<int> m_result{TASK_PENDING};
};
