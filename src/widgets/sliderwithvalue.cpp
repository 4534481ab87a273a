// An integer slider with its value in a tooltip at the handle.
#include "widgets/sliderwithvalue.h"

#include <QStyle>
#include <QStyleOptionSlider>
#include <QToolTip>

// Shows the value in a tooltip below the handle after each value change.
CSliderWithValue::CSliderWithValue(QWidget* parent)
    : QSlider(parent)
{
}

CSliderWithValue::CSliderWithValue(Qt::Orientation orientation, QWidget* parent)
    : QSlider(orientation, parent)
{
}

void CSliderWithValue::sliderChange(SliderChange change)
{
    QSlider::sliderChange(change);
    if (change != SliderValueChange)
        return;
    // The style works out the handle's rectangle from this option, which must hold the slider's
    // present state. The rectangle is in widget coordinates, the tooltip wants global ones.
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    QToolTip::showText(mapToGlobal(handle.bottomLeft()), QString::number(value(), 10), this);
}
