// CSurfaceTarget is what a 3D view's painters draw on while it paints its own
// framebuffer: the widget's framebuffer itself, whatever the paint was asked
// for. A painter opened on the widget would follow a rendering of the window
// into another device (a grab, the whole-window screenshot) and leave the
// framebuffer the screen shows without its background and overlays.
#pragma once

#include <QOpenGLPaintDevice>

class QOpenGLWidget;

class CSurfaceTarget : public QOpenGLPaintDevice
{
public:
    explicit CSurfaceTarget(QOpenGLWidget* widget);

    // Takes the widget's present size and pixel ratio, font resolution included.
    void follow();

    // A painter's engine makes the widget's framebuffer the target again.
    void ensureActiveTarget() override;

private:
    QOpenGLWidget* m_pWidget;
};
