// CEventTurns: long work on the window's thread broken into slices.
#include "core/eventturns.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

namespace {

// The scope's turns of the work running now; null outside one.
CEventTurns*& current()
{
    static CEventTurns* turns = nullptr;
    return turns;
}

bool onApplicationThread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

int& sliceLength()
{
    static int ms = CEventTurns::kSliceMs;
    return ms;
}

} // namespace

void CEventTurns::setSliceMs(int ms) { sliceLength() = ms > 0 ? ms : kSliceMs; }

int CEventTurns::sliceMs() { return sliceLength(); }

CEventTurns::CScope::CScope() : m_pOuter(onApplicationThread() ? current() : nullptr)
{
    if (!onApplicationThread())
        return;
    // A scope inside another goes on with the outer one's slice.
    if (!m_pOuter) {
        static CEventTurns turns;
        turns.m_clock.start();
        turns.m_nHandledMs = 0;
        current() = &turns;
    }
}

CEventTurns::CScope::~CScope()
{
    if (onApplicationThread() && !m_pOuter)
        current() = nullptr;
}

void CEventTurns::take()
{
    if (!due())
        return;
    current()->turn();
}

bool CEventTurns::due()
{
    const CEventTurns* turns = current();
    return turns && onApplicationThread() && turns->m_clock.elapsed() + turns->m_nHandledMs >= sliceLength();
}

bool CEventTurns::inScope() { return onApplicationThread() && current(); }

void CEventTurns::takeNow()
{
    CEventTurns* turns = current();
    if (!turns || !onApplicationThread())
        return;
    turns->turn();
}

void CEventTurns::turn()
{
    QElapsedTimer handling;
    handling.start();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    m_clock.start();
    // What the turn's events took counts in the next slice, up to half of
    // it: the handlers that ran after the window last answered (a tree's
    // rows measured, the actions refreshed) hold it as long as the work.
    m_nHandledMs = qMin<qint64>(handling.elapsed(), sliceLength() / 2);
}
