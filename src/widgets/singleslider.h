// A one-handle slider over a floating-point range.
#pragma once

#include "widgets/multiplehandleslider.h"

class CSingleSlider : public CMultipleHandleSlider
{
    Q_OBJECT

public:
    explicit CSingleSlider(QWidget* parent);

signals:
    void Changed(double value);

public slots:
    void HandleChangedIn(qint64 index, double value);
};
