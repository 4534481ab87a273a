// A slider over a floating-point range that carries a fixed number of handles,
// each with its own value, kept in order so that no handle passes its
// neighbours; an optional range bar between two handles drags both together.
// The base slider's own handle, integer range and value play no part.
#pragma once

#include <QPointF>
#include <QSlider>
#include <QVector>

class CRangeHandle;
class CSliderHandle;
class CSliderProxy;

class CMultipleHandleSlider : public QSlider
{
    Q_OBJECT

public:
    CMultipleHandleSlider(qint64 count, QWidget* parent);
    ~CMultipleHandleSlider() override;

    // x = minimum, y = maximum; ignored unless x < y. Handles keep their
    // values, clamped into the new range, and nothing is signalled.
    void setRange(const QPointF& range);
    // Unless the range is fixed, a first-handle value below the range (or a
    // last-handle value above it) widens the range. Signals HandleChanged with
    // the requested value only when the handle could not take it.
    void setHandleValue(qint64 index, double value);
    // Below 0 the minimum, past the last handle the maximum.
    double getHandleValue(qint64 index) const;
    void setIsFlip(bool flip);
    // Joins two existing, different handles with the range bar.
    void setRangeHandle(qint64 first, qint64 second);
    void activeHandle(qint64 index);
    void activeRangeHandle();
    void refreshSlider();
    // Narrows the range to the first and last handle's values unless they
    // already sit at the ends (or the range is fixed).
    void shrinkRange();
    void mouseReleased();
    // One step of a drag to the given global cursor position: the active
    // handle with the lowest index moves, else the active range bar.
    void eventHandleMoved(const QPoint& globalPos);
    void eventHandleMoved();
    void eventRangeHandleMoved(const QPoint& globalPos);
    void eventRangeHandleMoved();

    qint64 handleCount() const { return m_handles.size(); }
    // Length along the orientation, and the travel left for the handles
    // after a 16-pixel slot per handle.
    qint64 sliderLength() const;
    qint64 handleTravel() const;

    bool m_bSilent;
    double m_dMin;
    double m_dMax;
    bool m_bFixedRange;
    bool m_bIsFlip;
    bool m_bInteger;
    QVector<CSliderHandle*> m_handles;
    CRangeHandle* m_pRangeHandle;
    CSliderProxy* m_pStyleProxy;

signals:
    void HandleChanged(qint64 index, double value);
    void HandleReleased(qint64 index);

protected:
    // A left press on the groove (the handles and the range bar take their
    // own) moves the nearest handle a page, a tenth of the range, towards
    // the press, and no further than the press: as a QSlider's handle steps.
    // The base's own value, of which the groove would show a fill, stays.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The cursor coordinate along the orientation in the parent's coordinates,
    // and the slider's own position along it.
    qint64 alongParent(const QPoint& globalPos) const;
    qint64 ownPosition() const;
    // The value handle i takes with its slot centred on the coordinate c
    // along the orientation, measured from the origin (0 in the slider's
    // own coordinates, its position in the parent's), unclamped.
    double valueAt(qint64 i, qint64 c, qint64 origin) const;
};
