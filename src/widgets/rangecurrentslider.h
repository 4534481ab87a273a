// A three-handle slider for a minimum, a current value and a maximum (time
// ranges).
#pragma once

#include "widgets/multiplehandleslider.h"

class CRangeCurrentSlider : public CMultipleHandleSlider
{
    Q_OBJECT

public:
    explicit CRangeCurrentSlider(QWidget* parent);

signals:
    void MinValueChanged(double value);
    void MaxValueChanged(double value);
    void CurValueChanged(double value);

public slots:
    void HandleChangedIn(qint64 index, double value);
};
