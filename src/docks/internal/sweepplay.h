// What Play does on the docks that sweep a surface through its range, for
// any surface kind that keeps the list of the surfaces animating now.
// Header-only.
#pragma once

#include <QComboBox>
#include <QSignalBlocker>

#include <type_traits>

// With the scope on every animating surface and one of them animating, the
// timer runs on and the mode list shows the last mode again. Otherwise the
// bound surface (boundOf() gives it; none, nothing happens) goes on: shown
// paused but not animating, the mode list is set back to the last mode,
// which starts it; shown in a mode, it animates in that mode; paused while
// animating, it resumes in the last mode. lastMode is 1 (forward) or 2.
template <class BoundOf, class StartTimer>
void playSweep(QComboBox* animateCB, int lastMode, bool allScope, BoundOf boundOf, StartTimer startTimer)
{
    using Surface = std::remove_pointer_t<std::invoke_result_t<BoundOf>>;
    if (allScope && !Surface::s_animatingSurfaces.isEmpty()) {
        startTimer();
        if (animateCB->currentIndex() == 0 && lastMode != 0) {
            const QSignalBlocker blocker(animateCB);
            animateCB->setCurrentIndex(lastMode);
        }
        return;
    }
    Surface* surface = boundOf();
    if (!surface)
        return;
    const int shown = animateCB->currentIndex();
    if (shown == 0 && !surface->m_bAnimating) {
        animateCB->setCurrentIndex(lastMode);
    } else if (shown != 0) {
        surface->setAnimating(true);
        startTimer();
    } else {
        {
            const QSignalBlocker blocker(animateCB);
            animateCB->setCurrentIndex(lastMode);
        }
        surface->m_bSweepForward = lastMode == 1;
        startTimer();
    }
}
