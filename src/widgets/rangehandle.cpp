// The range bar of a multi-handle slider.
#include "widgets/rangehandle.h"

#include "widgets/eventfilter.h"
#include "widgets/multiplehandleslider.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>
#include <cstdlib>

// Shows the stretch between two bounding handles as a thin bar and starts the drag that moves
// them. A left press installs the event filter on the application and records the cursor position
// and the first handle's value. The bar keeps no place of its own: refreshHandle derives it from
// the slider, so it must run again whenever a value, the range, the size or the direction changes.
CRangeHandle::CRangeHandle(CMultipleHandleSlider* slider, qint64 first, qint64 second)
    : QLabel(slider),
      m_pSlider(slider),
      m_nFirst(first),
      m_nSecond(second),
      m_bActive(false),
      m_pressPos(0, 0),
      m_dPressValue(0.0),
      m_pEventFilter(new CEventFilter(slider))
{
    m_pEventFilter->setParent(this);
    setStyleSheet(QStringLiteral("QLabel { background-color : lightblue; color : blue; }"));
    setAcceptDrops(true);
}

void CRangeHandle::refreshHandle()
{
    const CMultipleHandleSlider* s = m_pSlider;
    const double vf = s->getHandleValue(m_nFirst);
    const double vg = s->getHandleValue(m_nSecond);
    const qint64 length = s->sliderLength();
    const qint64 travel = s->handleTravel();
    // A slider too short for its handles leaves the bar where it was.
    if (travel < 0)
        return;
    const double span = s->m_dMax - s->m_dMin;
    // Each handle before this one takes 16 pixels. With range 0 to 10, travel 168 and handles 0
    // and 1 at 2.5 and 7.5, pf is 42 and pg is 16 + 126 = 142.
    qint64 pf = 16 * m_nFirst + qint64(std::trunc((vf - s->m_dMin) / span * double(travel)));
    qint64 pg = 16 * m_nSecond + qint64(std::trunc((vg - s->m_dMin) / span * double(travel)));
    if (s->m_bIsFlip) {
        pf = (length - 16) - pf;
        pg = (length - 16) - pg;
    }
    // Flipping swaps which end comes first, hence min and abs. For 42 and 142 the bar starts at
    // 58, behind the first handle, and is 84 long.
    const qint64 start = std::min(pf, pg) + 16;
    const qint64 size = std::abs(pf - pg) - 16;
    if (s->orientation() == Qt::Horizontal) {
        move(int(start), s->height() / 2 - 2);
        resize(int(size), 4);
    } else {
        move(s->width() / 2 - 2, int(start));
        resize(4, int(size));
    }
}

void CRangeHandle::setHandles(const QPoint& handles)
{
    m_nFirst = handles.x();
    m_nSecond = handles.y();
    refreshHandle();
}

void CRangeHandle::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    QCoreApplication::instance()->installEventFilter(m_pEventFilter);
    m_pSlider->activeRangeHandle();
    m_pSlider->clearFocus();
    m_pressPos = event->globalPos();
    m_dPressValue = m_pSlider->getHandleValue(m_nFirst);
}

void CRangeHandle::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_pSlider->shrinkRange();
}

void CRangeHandle::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_bActive = false;
}
