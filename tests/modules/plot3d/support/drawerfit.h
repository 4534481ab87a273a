// Points the drawing surface of a GL test along a camera and fits it to a
// box of the scene, after one frame has prepared the drawables. Header-only.
#pragma once

#include "core/dvector3d.h"
#include "views/opengldrawer.h"

#include <QMatrix4x4>
#include <QVector3D>

#include <algorithm>
#include <cfloat>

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

} // namespace drawerfit
