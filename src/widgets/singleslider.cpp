// A one-handle slider over a floating-point range.
#include "widgets/singleslider.h"

// Passes each change of its one handle on as Changed, except while m_bSilent is set.
CSingleSlider::CSingleSlider(QWidget* parent)
    : CMultipleHandleSlider(1, parent)
{
    connect(this, &CMultipleHandleSlider::HandleChanged, this, &CSingleSlider::HandleChangedIn);
}

void CSingleSlider::HandleChangedIn(qint64 index, double value)
{
    if (m_bSilent)
        return;
    emit Changed(value);
}
