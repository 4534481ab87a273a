// CComputationTask runs one long computation of the data layer (a derived
// variable's values, say) on a pool thread while the application's thread
// waits for it without freezing the window (CTaskRun): the window keeps
// painting, and once the scope's computations have taken a moment in all
// its one busy window (CBusySpan) shows what is computed, the scope's steps
// done and a button that stops it. A computation runs so only where a window command
// has opened a scope for it (CScope) on the application's thread, and not
// while another such wait is on; anywhere else (a paint, another thread, a
// batch run) it runs in place. One asked for by a running computation on its
// own thread (a formula's values reading its gradient field, say) runs in
// place with that computation's stop: the busy window's Cancel stops both.
#pragma once

#include "io/task.h"

#include <QString>

#include <atomic>
#include <functional>

class CComputationTask : public CTask
{
    Q_OBJECT

public:
    // The work: true when it ran to its end, false when it failed or saw
    // stop set (and gave up).
    using Computation = std::function<bool(const std::atomic<bool>& stop)>;

    // Opened by a window command around what may compute for long (outside
    // any paint): the computations asked for meanwhile run as tasks, with
    // the label in the busy window. The user's input waits for the end of
    // each computation (paints and timers go on); once the user stopped
    // one, the scope's later computations do not start.
    class CScope
    {
    public:
        explicit CScope(const QString& label);
        ~CScope();
        CScope(const CScope&) = delete;
        CScope& operator=(const CScope&) = delete;

        // Whether the user stopped a computation of the innermost scope (or
        // of one it lies in: they share one busy window); on a computation
        // task's own thread, whether that computation was stopped.
        static bool stopped();
        // Steps of the scope's whole work done (blocks of a variable
        // computed, say), shown by its busy window: all the scope's
        // computations share that window, which shows once they have taken
        // a moment in all, and its Cancel stops the scope. Told on a
        // computation task's own thread, they are that computation's, taken
        // up by the window of the scope that waits for it.
        static void setSteps(long long done, long long total);
    };

    CComputationTask(CTaskCreator* creator, Computation computation);

    void Start() override;

    // Runs the computation as a task inside a scope, else in place; false
    // when it failed or was stopped (or the scope was stopped before).
    static bool run(const Computation& computation);

public slots:
    void Abort() override;

private:
    Computation m_computation;
    std::atomic<bool> m_stop{false};
};
