// SCameraOperator is one camera operation of a 3D view with its parameters:
// the view applies it to itself and sends it to linked views, and the main
// window's camera commands build one to set a view matrix.
#pragma once

#include "core/coreenums.h"
#include "core/dvector3d.h"

#include <QMatrix4x4>
#include <QMetaType>
#include <QPointF>
#include <QRect>

// The operation an SCameraOperator carries.
enum CameraOperator_e : qint32
{
    CAMERA_POSITION = 1,       // the view matrix becomes 'matrix'
    CAMERA_TRANSLATE = 2,      // pan by the box fractions deltaX, deltaY
    CAMERA_ROTATE = 3,         // rotate about 'center' by 'angle'
    CAMERA_ROTATE_AXIS = 4,    // rotate about 'center' around a screen axis
    CAMERA_ZOOM = 5,           // zoom by 'zoomSteps' about 'zoomPoint'
    CAMERA_ZOOM_FIT = 6,       // fit every drawable
    CAMERA_ZOOM_SELECTION = 7, // fit the selection
    CAMERA_ZOOM_BOX = 8,       // zoom to 'rubberBand'
    CAMERA_ROTATE_SCREEN = 9,  // rotate about a screen axis through the pivot
};

enum AxisSign_e : qint64
{
    AXIS_SIGN_POSITIVE = 1,
    AXIS_SIGN_NEGATIVE = -1,
};

struct SCameraOperator
{
    QMatrix4x4 matrix;
    // Pan: fractions of the box width and height. Rotation: the weights of
    // the screen's up (deltaX) and right (deltaY) directions in the axis.
    double deltaX = 0;
    double deltaY = 0;
    double angle = 0;           // degrees
    DVector3D center{0, 0, 0};  // world point a rotation turns about
    int axisIndex = 0;          // 0, 1, 2: screen x, y, z
    double screenAngle = 0;     // degrees
    Axis_e screenAxis = AXIS_Z;
    double zoomSteps = 1;
    // Eye coordinates; 999999 in a coordinate means the box's centre.
    QPointF zoomPoint{999999, 999999};
    QRect rubberBand{QPoint(0, 0), QPoint(0, 0)};

    // 'matrix' becomes a view looking along the axis from its signed side:
    // the screen's right, up and towards-the-viewer directions as rows.
    // Invalid arguments are warned about and change nothing.
    void AlignAxis(Axis_e axis, AxisSign_e sign);
    // Turns the view by 90 degrees (direction 1 or -1) about its viewing
    // direction; the result goes to 'matrix' and to the argument.
    void RotateView(QMatrix4x4& view, int direction);
};

Q_DECLARE_METATYPE(CameraOperator_e)
Q_DECLARE_METATYPE(SCameraOperator)
