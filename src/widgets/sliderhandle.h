// One handle of a multi-handle slider: a small picture that the slider places
// along its length by the handle's value and that starts a drag when pressed.
#pragma once

#include <QLabel>

class CEventFilter;
class CMultipleHandleSlider;

class CSliderHandle : public QLabel
{
    Q_OBJECT

public:
    CSliderHandle(CMultipleHandleSlider* slider, qint64 index);

    // Clamps the value into the slider's range, moves the handle to it and
    // shows the value as the tooltip.
    void setValue(double value);
    // Places the handle again for its own value (after a change of range,
    // size or direction).
    void refreshHandle();

    CMultipleHandleSlider* m_pSlider;
    qint64 m_nIndex;
    double m_dValue;
    bool m_bActive;
    CEventFilter* m_pEventFilter;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
