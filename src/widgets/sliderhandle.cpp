// One handle of a multi-handle slider.
#include "widgets/sliderhandle.h"

#include "widgets/eventfilter.h"
#include "widgets/multiplehandleslider.h"
#include "widgets/widgetresources.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPixmap>

#include <cmath>

// Keeps one handle's value and turns it into a place along the slider. The value starts at the
// slider's minimum, so the slider needs its range before it builds a handle. A left press installs
// the event filter on the application and tells the slider which handle is active; the release
// here only clears the handle's own flag.
CSliderHandle::CSliderHandle(CMultipleHandleSlider* slider, qint64 index)
    : QLabel(slider),
      m_pSlider(slider),
      m_nIndex(index),
      m_dValue(slider->m_dMin),
      m_bActive(false),
      m_pEventFilter(new CEventFilter(slider))
{
    m_pEventFilter->setParent(this);
    registerWidgetResources();
    setPixmap(QPixmap(QStringLiteral(":/Icons/handle.png"))
                  .scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    setAcceptDrops(true);
}

void CSliderHandle::setValue(double value)
{
    const CMultipleHandleSlider* s = m_pSlider;
    double v = value >= s->m_dMin ? value : s->m_dMin; // NaN becomes the minimum
    if (v > s->m_dMax)
        v = s->m_dMax;
    const double f = (v - s->m_dMin) / (s->m_dMax - s->m_dMin);
    const qint64 length = s->sliderLength();
    const qint64 travel = s->handleTravel();
    // With range 0 to 10, travel 168 and value 7.5, handle 1 stands at 16 + 126 = 142. Flipped on
    // a length of 200 it stands at 200 - 142 - 16 = 42.
    const qint64 q = 16 * m_nIndex + qint64(std::trunc(double(travel) * f));
    const qint64 p = s->m_bIsFlip ? length - q - 16 : q;
    if (s->orientation() == Qt::Horizontal)
        move(int(p), 0);
    else
        move(0, int(p));
    m_dValue = v;
    setToolTip(QString::number(v, 'g', 6));
}

void CSliderHandle::refreshHandle()
{
    // The clamped value replaces the stored one, so narrowing the range and widening it again does
    // not bring the former value back.
    setValue(m_dValue);
}

void CSliderHandle::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    QCoreApplication::instance()->installEventFilter(m_pEventFilter);
    m_pSlider->activeHandle(m_nIndex);
    m_pSlider->clearFocus();
}

void CSliderHandle::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_pSlider->shrinkRange();
}

void CSliderHandle::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_bActive = false;
}
