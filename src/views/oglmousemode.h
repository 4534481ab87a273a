// The mouse mode of a 3D view: what a click or a drag over it does.
#pragma once

#include <QMetaType>
#include <QtGlobal>

enum OglMouseMode_e : qint32
{
    OGL_MOUSE_SELECT = 0,   // object selection (the default)
    OGL_MOUSE_POINT = 1,    // point picking while a receiver waits for a point
    OGL_MOUSE_ZOOM_BOX = 4, // drag a rectangle to zoom
};

Q_DECLARE_METATYPE(OglMouseMode_e)
