// CTransparencyEditor: the slider's changes and release, and the form fill.
#include "docks/internal/transparencyeditor.h"

#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>

#include <utility>

// Turns slider changes into calls of m_apply: at once when the slider is not held, or once at
// release with the last value of the drag.
CTransparencyEditor::CTransparencyEditor(std::function<void(int)> apply) : m_apply(std::move(apply)) {}

void CTransparencyEditor::changed(QSlider* slider, QSpinBox* box, int value, bool updating)
{
    {
        const QSignalBlocker blocker(box);
        box->setValue(value);
    }
    if (updating)
        return;
    if (slider->isSliderDown()) {
        m_nPendingTransparency = value;
        m_bTransparencyPending = true;
        return;
    }
    m_apply(value);
}

void CTransparencyEditor::released(bool updating)
{
    if (updating || !m_bTransparencyPending)
        return;
    // Cleared before the call, so a release nested in m_apply finds nothing waiting.
    m_bTransparencyPending = false;
    m_apply(m_nPendingTransparency);
}

void CTransparencyEditor::reset()
{
    m_nPendingTransparency = 0;
    m_bTransparencyPending = false;
}

void CTransparencyEditor::show(QSlider* slider, QSpinBox* box, double opacity)
{
    // Rounded to a whole percent: opacity 0.35 gives 65, and 0.996 gives 0.4, shown as 0.
    const int transparency = qRound((1.0 - opacity) * 100.0);
    slider->setValue(transparency);
    const QSignalBlocker blocker(box);
    box->setValue(transparency);
}
