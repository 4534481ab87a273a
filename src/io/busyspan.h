// CBusySpan is the one busy window of a stretch of background tasks that a
// window command waits for one after another (a derived variable's values
// over many blocks, say; CTaskRun::setSpan): it shows once the stretch has
// taken a moment in all (CTaskRun::kShowAfterMs from the start of its first
// wait), stays shown from one task to the next until the span is destroyed,
// tells the steps of the whole done so far, and its button aborts the task
// waited for then and stops the span, whose later tasks then do not start.
// Application's thread only.
#pragma once

#include <QElapsedTimer>
#include <QString>

class CTaskRun;
class ITaskProgress;

class CBusySpan
{
public:
    CBusySpan(const QString& label, const QString& cancelText);
    // Closes the window.
    ~CBusySpan();
    CBusySpan(const CBusySpan&) = delete;
    CBusySpan& operator=(const CBusySpan&) = delete;

    QString label() const { return m_label; }
    void setLabel(const QString& label);
    // Steps of the whole done (a block's values computed of total blocks);
    // a total of 0 or 1 shows the window busy without a known end. Taken up
    // by the window while a task is waited for.
    void setSteps(long long done, long long total);

    // Whether the window's button (or the end of a wait by the program's
    // quit, stop) stopped the span.
    bool isStopped() const { return m_bStopped; }
    void stop() { m_bStopped = true; }

    // For CTaskRun: a run waits for its task (the first starts the clock)
    // and has ended its wait.
    void beginWait(CTaskRun* run);
    void endWait();
    // Whether the window is still to be shown, and in how many ms.
    bool isShowPending() const { return !m_bShowTried; }
    int msBeforeShow() const;
    // Whether the window is up (without a busy window installed it never is).
    bool isShown() const { return m_pWindow != nullptr; }
    // Shows the window, without an event loop of its own: the waits handle
    // its events.
    void show();
    // Takes the steps up in the window; may run events (a task's end).
    void refresh();

private:
    QString m_label;
    QString m_cancelText;
    QElapsedTimer m_since;
    ITaskProgress* m_pWindow = nullptr;
    CTaskRun* m_pWaiting = nullptr;
    bool m_bShowTried = false;
    bool m_bStopped = false;
    long long m_nDone = 0;
    long long m_nTotal = 0;
};
