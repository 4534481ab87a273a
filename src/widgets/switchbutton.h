// A checkable push button that paints itself as an on/off switch: a track,
// blue when on, and a knob over its left (off) or right (on) half.
#pragma once

#include <QPushButton>

class CSwitchButton : public QPushButton
{
    Q_OBJECT

public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent* event) override;
};
