// The style of the multi-handle sliders: a proxy of the application style that
// gives the slider groove and handle a thickness and length of 16 pixels.
#pragma once

#include <QProxyStyle>

class CSliderProxy : public QProxyStyle
{
public:
    CSliderProxy();

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
};
