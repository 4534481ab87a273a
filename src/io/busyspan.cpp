// CBusySpan: one busy window over successive waits for tasks.
#include "io/busyspan.h"

#include "io/taskprogress.h"
#include "io/taskrun.h"

#include <algorithm>

// Label, steps and clock are kept here apart from the window, so they can be set before it exists.
// show() makes one attempt to create it, and refresh() later copies the steps in.
CBusySpan::CBusySpan(const QString& label, const QString& cancelText) : m_label(label), m_cancelText(cancelText)
{
}

CBusySpan::~CBusySpan()
{
    if (m_pWindow)
        m_pWindow->finish();
}

void CBusySpan::setLabel(const QString& label)
{
    m_label = label;
    if (m_pWindow)
        m_pWindow->setLabelText(label);
}

void CBusySpan::setSteps(long long done, long long total)
{
    m_nDone = done;
    m_nTotal = total;
}

void CBusySpan::beginWait(CTaskRun* run)
{
    // Started once, so time between tasks counts towards the delay too.
    if (!m_since.isValid())
        m_since.start();
    m_pWaiting = run;
}

void CBusySpan::endWait() { m_pWaiting = nullptr; }

int CBusySpan::msBeforeShow() const
{
    const qint64 waited = m_since.isValid() ? m_since.elapsed() : 0;
    return int(std::max<qint64>(0, CTaskRun::kShowAfterMs - waited));
}

void CBusySpan::show()
{
    if (m_bShowTried)
        return;
    // Set before creation, so a null window is not tried again.
    m_bShowTried = true;
    // The window calls no more once finished (the destructor).
    m_pWindow = ITaskProgress::create([this] {
        // Between waits there is no run to abort, and this flag alone records the press.
        m_bStopped = true;
        if (m_pWaiting)
            m_pWaiting->abort();
    });
    if (!m_pWindow)
        return;
    m_pWindow->setLabelText(m_label);
    m_pWindow->setCancelButtonText(m_cancelText);
    m_pWindow->setRange(0, 0);
    m_pWindow->show();
}

void CBusySpan::refresh()
{
    ITaskProgress* shown = m_pWindow;
    if (!shown || m_nTotal <= 1)
        return;
    // Capped to fit an int, not scaled: with 3000000000 steps the maximum is 1073741824, and the
    // bar is full once that many are done.
    const int total = int(std::min<long long>(m_nTotal, 1 << 30));
    if (shown->maximum() != total)
        shown->setRange(0, total);
    const int done = int(std::min<long long>(std::max<long long>(m_nDone, 0), total));
    if (shown->value() != done)
        shown->setValue(done);  // may run events, even the task's end
}
