// Conversions between the display-state values and their JSON forms in
// display-state files: colours as [red, green, blue, alpha] in 0..1, vectors
// as [x, y, z], points as [first, second], matrices as 16 numbers row by
// row, rectangles as [x, y, width, height] and sizes as [width, height].
#pragma once

#include "core/dvector3d.h"
#include "core/ivector3d.h"

#include <QColor>
#include <QJsonArray>
#include <QMatrix4x4>
#include <QPointF>
#include <QRect>
#include <QSizeF>
#include <QVector3D>

QJsonArray colorToJsonArray(const QColor& color);
// An invalid colour when the array has fewer than four elements.
QColor jsonArrayToColor(const QJsonArray& array);
QJsonArray vectorToJsonArray(const DVector3D& vector);
// The zero vector when the array has fewer than three elements.
DVector3D jsonArrayToVector(const QJsonArray& array);
// (0, 0) when the array has fewer than two elements.
QPointF pointFromJson(const QJsonArray& array);
// The first three numbers in single precision; the zero vector for fewer.
QVector3D vector3DFromJson(const QJsonArray& array);
QJsonArray matrixToJsonArray(const QMatrix4x4& matrix);
// The first 16 numbers row by row, narrowed to single precision; the
// identity when the array has fewer.
QMatrix4x4 jsonArrayToMatrix(const QJsonArray& array);
// A null rectangle when the array has fewer than four elements.
QRect jsonArrayToRect(const QJsonArray& array);
// (-1, -1) when the array has fewer than two elements.
QSizeF jsonArrayToSize(const QJsonArray& array);
// Index triples as [i, j, k]; (0, 0, 0) when the array has fewer than three
// elements. Numbers are truncated toward zero.
QJsonArray IVector3DToJson(const IVector3D& vector);
IVector3D IVector3DFromJson(const QJsonArray& array);
