// Points the drawing surface of a GL test along a camera and fits it to a
// box of the scene, after one frame has prepared the drawables; clicks a
// point of the scene with the real X pointer (tests on a display of their
// own). Header-only.
#pragma once

#include "core/dvector3d.h"
#include "views/opengldrawer.h"

#include <QCursor>
#include <QMatrix4x4>
#include <QVector3D>
#include <QWindow>
#include <QtTest>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace drawerfit {

inline void fitToBox(COpenGLDrawer& drawer, const QMatrix4x4& camera, const DVector3D& low, const DVector3D& high)
{
    drawer.positionCamera(camera);
    drawer.Redraw(false);
    drawer.grabFramebuffer();   // prepares the drawables
    double lowest[3] = {DBL_MAX, DBL_MAX, DBL_MAX}, highest[3] = {-DBL_MAX, -DBL_MAX, -DBL_MAX};
    for (double x : {low.x, high.x})
        for (double y : {low.y, high.y})
            for (double z : {low.z, high.z}) {
                const QVector3D p = camera.map(QVector3D(float(x), float(y), float(z)));
                for (int c = 0; c < 3; ++c) {
                    lowest[c] = std::min(lowest[c], double(p[c]));
                    highest[c] = std::max(highest[c], double(p[c]));
                }
            }
    drawer.zoomToFit(DVector3D(lowest[0], lowest[1], lowest[2]), DVector3D(highest[0], highest[1], highest[2]));
    drawer.grabFramebuffer();
}

// A left click on the pixel where the drawer shows the point; the pointer
// moves there first, as the drawer reads it to find what lies below.
inline void clickAt(QWidget* window, COpenGLDrawer& drawer, const DVector3D& point)
{
    // The drawer's eye rectangle spans its pixels, y upwards.
    const QVector3D eye = drawer.m_matView.map(QVector3D(float(point.x), float(point.y), float(point.z)));
    const double x = (eye.x() - drawer.m_dLeft) / (drawer.m_dRight - drawer.m_dLeft) * drawer.width();
    const double y = (1.0 - (eye.y() - drawer.m_dBottom) / (drawer.m_dTop - drawer.m_dBottom)) * drawer.height();
    const QPoint pixel(int(std::lround(x)), int(std::lround(y)));
    QWindow* handle = window->windowHandle();
    const QPoint inWindow = drawer.mapTo(window, pixel);
    QCursor::setPos(drawer.mapToGlobal(pixel));
    QTest::qWait(20);
    QTest::mouseMove(handle, inWindow);
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, inWindow);
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, inWindow);
}

} // namespace drawerfit
