// A two-handle slider for a minimum and a maximum (colormap, threshold and
// data-filter ranges).
#pragma once

#include "widgets/multiplehandleslider.h"

class CRangeSlider : public CMultipleHandleSlider
{
    Q_OBJECT

public:
    explicit CRangeSlider(QWidget* parent);

signals:
    void MinValueChanged(double value);
    void MaxValueChanged(double value);

public slots:
    void HandleChangedIn(qint64 index, double value);
};
