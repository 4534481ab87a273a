// The style of the multi-handle sliders: 16-pixel slider thickness and length,
// every other metric from the application style.
#include "widgets/sliderproxy.h"

CSliderProxy::CSliderProxy() = default;

int CSliderProxy::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    if (metric == PM_SliderThickness || metric == PM_SliderLength)
        return 16;
    return QProxyStyle::pixelMetric(metric, option, widget);
}
