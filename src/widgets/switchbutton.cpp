// A checkable push button painted as an on/off switch.
#include "widgets/switchbutton.h"

#include <QPainter>
#include <QRadialGradient>

// Paints a track and a knob from the checked state and the size alone; the base class paints
// nothing, so a text or icon set on the button does not show.
void CSwitchButton::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    const int w = width();
    const int h = height();
    QPainter painter(this);

    painter.setBrush(QBrush(isChecked() ? QColor(30, 144, 255) : QColor(200, 200, 200)));
    painter.drawRect(QRect(QPoint(0, 0), QPoint(w - 5, h - 5)));

    QRadialGradient gradient;
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setCenter(0.5, 0.5);
    gradient.setFocalPoint(0.5, 0.5);
    gradient.setColorAt(0.0, QColor(250, 250, 250));
    gradient.setColorAt(0.4, QColor(230, 230, 230));
    gradient.setColorAt(0.8, QColor(220, 220, 220));

    // For a 60 pixel wide button the knob spans x 2 to 28 when off and 27 to 53 when on, inside a
    // track that ends at 55.
    const int left = isChecked() ? (w - 5) / 2 : 2;
    painter.setBrush(QBrush(gradient));
    painter.drawRect(QRect(QPoint(left, 2), QPoint(left + (w - 4) / 2 - 2, h - 7)));
}
