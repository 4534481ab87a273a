// An integer slider that shows its current value in a tooltip at its handle
// whenever the value changes, from the user or from code.
#pragma once

#include <QSlider>

class CSliderWithValue : public QSlider
{
public:
    explicit CSliderWithValue(QWidget* parent = nullptr);
    CSliderWithValue(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    void sliderChange(SliderChange change) override;
};
