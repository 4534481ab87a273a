// The transport of the sweep animation on the docks that sweep a surface
// through its range: the 33 ms timer, the "Animate" combo with the last mode
// it showed, the scope, and what Play, Pause, Back, Forward and a timer tick
// do, for any surface kind that keeps the list of the surfaces animating
// now. The dock passes its bound surface and keeps its own form sync and
// view refresh, which each call's result tells it to run. Header-only.
#pragma once

#include "simulation/widgetmanager.h"

#include <QComboBox>
#include <QSet>
#include <QSignalBlocker>
#include <QTimer>
#include <QVector>

template <class Surface>
class CSweepTransport
{
public:
    static constexpr int kTickMs = 33;

    CSweepTransport() = default;
    CSweepTransport(QTimer* timer, QComboBox* animateCB, QComboBox* scopeCB)
        : m_pTimer(timer), m_pAnimateCB(animateCB), m_pScopeCB(scopeCB)
    {
    }

    // The scope "All animating …" (index 1) is chosen.
    bool isAllScope() const { return m_pScopeCB->currentIndex() == 1; }
    // Forward (1) or Backward (2), the mode Play goes back to.
    int lastMode() const { return m_nLastMode; }
    // Set by Pause and the steps, cleared by Play and the Animate combo.
    bool isPaused() const { return m_bPaused; }

    void startTimer()
    {
        if (!m_pTimer->isActive())
            m_pTimer->start(kTickMs);
    }

    void stopTimerIfIdle()
    {
        if (Surface::s_animatingSurfaces.isEmpty())
            m_pTimer->stop();
    }

    // Each view that shows an animating surface, redrawn once.
    static void refreshAllAnimatingViews()
    {
        QSet<qint64> views;
        for (Surface* surface : qAsConst(Surface::s_animatingSurfaces))
            views.insert(surface->getViewId());
        for (qint64 view : qAsConst(views))
            WidgetManager()->refreshView(view, false, true);
    }

    // Keeps a shown Forward or Backward as the last mode and shows Off,
    // without the combo's signal.
    void syncComboToPaused()
    {
        const int index = m_pAnimateCB->currentIndex();
        if (index == 1 || index == 2)
            m_nLastMode = index;
        const QSignalBlocker blocker(m_pAnimateCB);
        m_pAnimateCB->setCurrentIndex(0);
    }

    // The combo index that shows the surface: Off while it does not animate
    // (or is held frozen), else its direction.
    static int shownMode(const Surface* surface, bool frozen = false)
    {
        return !surface->m_bAnimating || frozen ? 0 : surface->m_bSweepForward ? 1 : 2;
    }

    // The combo chose index for the bound surface: Forward or Backward
    // start it in that direction (true); Off is left to the dock (false).
    bool animate(Surface* bound, int index)
    {
        if (index != 1 && index != 2)
            return false;
        bound->m_bSweepForward = index == 1;
        bound->setAnimating(true);
        m_bPaused = false;
        startTimer();
        return true;
    }

    // Play. With the scope on every animating surface and one of them
    // animating, the timer runs on and the combo shows the last mode again.
    // Otherwise the bound surface (none, nothing happens) goes on: shown
    // paused but not animating, the combo is set back to the last mode,
    // which starts it; shown in a mode, it animates in that mode; paused
    // while animating, it resumes in the last mode.
    void play(Surface* bound)
    {
        m_bPaused = false;
        if (isAllScope() && !Surface::s_animatingSurfaces.isEmpty()) {
            startTimer();
            if (m_pAnimateCB->currentIndex() == 0 && m_nLastMode != 0) {
                const QSignalBlocker blocker(m_pAnimateCB);
                m_pAnimateCB->setCurrentIndex(m_nLastMode);
            }
            return;
        }
        if (!bound)
            return;
        const int shown = m_pAnimateCB->currentIndex();
        if (shown == 0 && !bound->m_bAnimating) {
            m_pAnimateCB->setCurrentIndex(m_nLastMode);
        } else if (shown != 0) {
            bound->setAnimating(true);
            startTimer();
        } else {
            {
                const QSignalBlocker blocker(m_pAnimateCB);
                m_pAnimateCB->setCurrentIndex(m_nLastMode);
            }
            bound->m_bSweepForward = m_nLastMode == 1;
            startTimer();
        }
    }

    // Pause. In the scope on every animating surface the timer stops and
    // they stay where they are (true); otherwise the dock stops its bound
    // surface (false).
    bool pause()
    {
        syncComboToPaused();
        if (!isAllScope())
            return false;
        m_pTimer->stop();
        m_bPaused = true;
        return true;
    }

    // Back or Forward by frames: every animating surface (their views
    // redrawn) or the bound one, with the timer stopped. False when no
    // surface is bound in the scope of one.
    bool step(qint64 frames, Surface* bound)
    {
        if (isAllScope()) {
            m_pTimer->stop();
            m_bPaused = true;
            syncComboToPaused();
            const QVector<Surface*> animating = Surface::s_animatingSurfaces;
            for (Surface* surface : animating)
                surface->advanceAnimByFrames(frames);
            refreshAllAnimatingViews();
            return true;
        }
        if (!bound)
            return false;
        m_pTimer->stop();
        m_bPaused = true;
        bound->advanceAnimByFrames(frames);
        return true;
    }

    // A timer tick: every animating surface one frame on, each of their
    // views redrawn once. False, with the timer stopped, when none animates.
    bool tick()
    {
        if (Surface::s_animatingSurfaces.isEmpty()) {
            m_pTimer->stop();
            return false;
        }
        QSet<qint64> views;
        const QVector<Surface*> animating = Surface::s_animatingSurfaces;
        for (Surface* surface : animating) {
            surface->advanceAnimByFrames(1);
            views.insert(surface->getViewId());
        }
        for (qint64 view : qAsConst(views))
            WidgetManager()->refreshView(view, false, true);
        return true;
    }

private:
    QTimer* m_pTimer = nullptr;
    QComboBox* m_pAnimateCB = nullptr;
    QComboBox* m_pScopeCB = nullptr;
    int m_nLastMode = 1;
    bool m_bPaused = false;
};
