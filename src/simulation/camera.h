// SCamera is the camera of a 3D view as documents and files store it: the
// projection and view matrices, the view rectangle, centre and size. The
// views fill it in and apply it; here it has its JSON and byte forms.
#pragma once

#include "core/dvector3d.h"

#include <QJsonObject>
#include <QMatrix4x4>
#include <QPointF>
#include <QRect>
#include <QSizeF>

class QDataStream;

struct SCamera {
    QMatrix4x4 projectionMatrix;
    QMatrix4x4 viewMatrix;
    QRect rect{0, 0, 0, 0};
    QPointF viewCenter{0.0, 0.0};
    QSizeF viewSize{1.0, 1.0};

    // {"projectionMatrix", "viewMatrix": 16 numbers row by row, "rect":
    // [x, y, width, height], "viewCenter": [x, y], "viewSize": [w, h]}.
    QJsonObject toJson() const;
    // The default camera with each present key replaced; surplus entries are
    // ignored, short arrays give the identity matrix, a null rectangle, the
    // centre (0, 0) and the size (-1, -1) (which isUsable refuses).
    static SCamera fromJson(const QJsonObject& object);
    // Qt's stream forms in order: the two matrices, rectangle, centre, size.
    QByteArray toByteArray() const;
    // False (and the camera unchanged) for a short or damaged form.
    bool fromByteArray(const QByteArray& bytes);
    // Finite matrices and centre and a positive finite size: a camera a view
    // can take.
    bool isUsable() const;
};

// The camera record of simulation files and view panes: the stream forms of
// the two matrices (16 float64 each, row by row), the rectangle (four int32:
// left, top, right, bottom), the centre and the size (two float64 each),
// 304 bytes.
QByteArray writeViewerStateToByteArray(const SCamera& camera);
// False, with the camera unchanged, unless the bytes hold exactly one whole
// record.
bool readViewerStateFromByteArray(const QByteArray& bytes, SCamera& camera);

// The bytes of a 3D view pane: the camera record above as a byte array, then
// the rotation centre (three float64).
QByteArray writeViewerPaneBytes(const SCamera& camera, const DVector3D& pivot);
// False, with both outputs unchanged, unless the bytes hold exactly one pane
// record whose camera a view can take and whose centre is finite.
bool readViewerPaneBytes(const QByteArray& bytes, SCamera& camera, DVector3D& pivot);
