// CTaskRun runs one background task to its end for a caller that needs its
// result before it goes on, without freezing the window meanwhile: the
// caller's thread keeps handling its events, and when the work takes longer
// than a moment the task's busy window (ITaskProgress) shows the label, the
// work's progress and a button that aborts the task. Without an installed
// busy window (batch runs) the task just runs to its end.
#pragma once

#include "io/taskcreator.h"

#include <QString>

#include <atomic>

class CBusySpan;
class CTask;
class ITaskProgress;
class QEventLoop;

class CTaskRun : public CTaskCreator
{
public:
    CTaskRun() = default;

    // Starts the task, which was made with this object as its creator, and
    // returns its status once it has ended (TASK_ABORTED when the button
    // aborted it, or when the program quits before its end: the task is
    // then asked to stop and no longer reports here).
    TaskStatus_e run(CTask* task, const QString& label, const QString& cancelText);

    // Asks the running task to stop, as the busy window's button does (run
    // then answers TASK_ABORTED); nothing when no task runs.
    void abort();

    // Whether a run waits for its task anywhere in the program (the window
    // handles its events meanwhile). GUI thread.
    static bool isAnyRunning() { return s_nRunning > 0; }

    // Work on the window's thread that lets the window's events run between
    // its slices (CEventTurns) counts as a run while it lasts: what waits
    // for the runs to end (a close asked meanwhile) waits for it too.
    class CSlicedWork
    {
    public:
        CSlicedWork() { ++s_nRunning; }
        ~CSlicedWork() { --s_nRunning; }
        CSlicedWork(const CSlicedWork&) = delete;
        CSlicedWork& operator=(const CSlicedWork&) = delete;
    };

    // How long the work may take before the busy window shows.
    static constexpr int kShowAfterMs = 400;

    // While waiting, the user's input (keys, the mouse) waits too: it is
    // handled once the task has ended, the busy window's own button aside
    // (paints, timers and the rest go on). Off by default.
    void setUserInputWaits(bool waits) { m_bUserInputWaits = waits; }

    // For work whose end nobody waits for (a close that frees what a file
    // held): the busy window's button ends the wait at once and leaves the
    // task to end on its own. Off by default: the run waits for the end.
    void setLeavesOnAbort(bool leaves) { m_bLeavesOnAbort = leaves; }

    // The run shows the span's busy window, shared with the span's other
    // runs, in place of one of its own (null: its own, the default).
    void setSpan(CBusySpan* span) { m_pSpan = span; }

    void TaskFinished(qint64 nTaskId, TaskStatus_e eStatus) override;

private:
    void showProgress();
    // The wait of a run in a span, in the loop given.
    void waitInSpan(QEventLoop& loop);

    long long m_nTaskId = -1;
    bool m_bEnded = false;
    TaskStatus_e m_eStatus = TASK_PENDING;
    QEventLoop* m_pLoop = nullptr;
    ITaskProgress* m_pProgress = nullptr;
    QString m_label;
    QString m_cancelText;
    bool m_bUserInputWaits = false;
    bool m_bLeavesOnAbort = false;
    CBusySpan* m_pSpan = nullptr;
    static int s_nRunning;
    std::atomic<long long> m_nDone{0};
    std::atomic<long long> m_nTotal{0};
};
