// A three-handle slider for a minimum, a current value and a maximum.
#include "widgets/rangecurrentslider.h"

CRangeCurrentSlider::CRangeCurrentSlider(QWidget* parent)
    : CMultipleHandleSlider(3, parent)
{
    connect(this, &CMultipleHandleSlider::HandleChanged, this, &CRangeCurrentSlider::HandleChangedIn);
}

void CRangeCurrentSlider::HandleChangedIn(qint64 index, double value)
{
    if (m_bSilent)
        return;
    if (index == 0)
        emit MinValueChanged(value);
    else if (index == handleCount() - 1)
        emit MaxValueChanged(value);
    else
        emit CurValueChanged(value);
}
