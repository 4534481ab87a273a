// The range bar of a multi-handle slider: a thin bar between two handles (or a
// handle and an end of the range) that drags both handles together.
#pragma once

#include <QLabel>
#include <QPoint>

class CEventFilter;
class CMultipleHandleSlider;

class CRangeHandle : public QLabel
{
    Q_OBJECT

public:
    CRangeHandle(CMultipleHandleSlider* slider, qint64 first, qint64 second);

    // Places the bar between its two bounding handles.
    void refreshHandle();
    // x becomes the first and y the second bounding handle; both must exist.
    void setHandles(const QPoint& handles);

    CMultipleHandleSlider* m_pSlider;
    qint64 m_nFirst;  // below 0: the minimum; at or past the handle count: the maximum
    qint64 m_nSecond;
    bool m_bActive;
    QPoint m_pressPos;      // global cursor position at the press
    double m_dPressValue;   // value of the first bounding handle at the press
    CEventFilter* m_pEventFilter;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
