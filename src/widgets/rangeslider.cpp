// A two-handle slider for a minimum and a maximum.
#include "widgets/rangeslider.h"

CRangeSlider::CRangeSlider(QWidget* parent)
    : CMultipleHandleSlider(2, parent)
{
    connect(this, &CMultipleHandleSlider::HandleChanged, this, &CRangeSlider::HandleChangedIn);
}

void CRangeSlider::HandleChangedIn(qint64 index, double value)
{
    if (m_bSilent)
        return;
    if (index == 0)
        emit MinValueChanged(value);
    if (index == handleCount() - 1)
        emit MaxValueChanged(value);
}
