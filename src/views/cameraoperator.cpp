// SCameraOperator: the two view-matrix builders of the camera commands.
#include "views/cameraoperator.h"

#include <QDebug>
#include <QVector3D>

// Builds view matrices, either from scratch along an axis or by a quarter turn of a given view.
// Bad arguments only cause a warning.
void SCameraOperator::AlignAxis(Axis_e axis, AxisSign_e sign)
{
    if (sign != AXIS_SIGN_POSITIVE && sign != AXIS_SIGN_NEGATIVE) {
        qWarning("AlignAxis: invalid axis sign %lld. Must be AXIS_SIGN_POSITIVE or AXIS_SIGN_NEGATIVE.",
                 static_cast<long long>(sign));
        return;
    }
    if (axis != AXIS_X && axis != AXIS_Y && axis != AXIS_Z) {
        qWarning("AlignAxis: invalid axis %d. Must be AXIS_X, AXIS_Y or AXIS_Z.", int(axis));
        return;
    }
    const float s = float(sign);
    QVector3D v;
    v[int(axis)] = s;
    // World z is up unless the view looks along it, where the cross product would vanish. There y
    // takes the sign, which keeps screen right at +x from both sides.
    const QVector3D u = axis == AXIS_Z ? QVector3D(0, s, 0) : QVector3D(0, 0, 1);
    const QVector3D r = QVector3D::crossProduct(u, v);
    matrix = QMatrix4x4(r.x(), r.y(), r.z(), 0, u.x(), u.y(), u.z(), 0, v.x(), v.y(), v.z(), 0, 0, 0, 0, 1);
}

void SCameraOperator::RotateView(QMatrix4x4& view, int direction)
{
    if (direction != 1 && direction != -1) {
        qWarning("Invalid rotation direction. Must be +1 or -1.");
        return;
    }
    // QMatrix4x4::rotate multiplies on the right, so the axis must be in world coordinates, as the
    // third row is.
    const QVector3D d(view(2, 0), view(2, 1), view(2, 2));
    view.rotate(float(direction) * 90.0f, d);
    matrix = view;
}
