// JSON forms of colours, vectors and points in display-state files.
#include "simulation/jsonconversion.h"

QJsonArray colorToJsonArray(const QColor& color)
{
    // The order red, green, blue, alpha is fixed by jsonArrayToColor, which reads the channels
    // back by index.
    return QJsonArray{color.redF(), color.greenF(), color.blueF(), color.alphaF()};
}

QColor jsonArrayToColor(const QJsonArray& array)
{
    if (array.size() < 4)
        return QColor();
    // Out-of-range numbers are clamped: QColor::fromRgbF would answer an
    // invalid colour for them.
    auto channel = [&](int i) { return qBound(0.0, array.at(i).toDouble(), 1.0); };
    return QColor::fromRgbF(channel(0), channel(1), channel(2), channel(3));
}

QJsonArray vectorToJsonArray(const DVector3D& vector)
{
    return QJsonArray{vector.x, vector.y, vector.z};
}

DVector3D jsonArrayToVector(const QJsonArray& array)
{
    if (array.size() < 3)
        return DVector3D();
    return DVector3D(array.at(0).toDouble(), array.at(1).toDouble(), array.at(2).toDouble());
}

QPointF pointFromJson(const QJsonArray& array)
{
    if (array.size() < 2)
        return QPointF(0, 0);
    return QPointF(array.at(0).toDouble(), array.at(1).toDouble());
}

QVector3D vector3DFromJson(const QJsonArray& array)
{
    if (array.size() < 3)
        return QVector3D();
    return QVector3D(float(array.at(0).toDouble()), float(array.at(1).toDouble()), float(array.at(2).toDouble()));
}

QJsonArray matrixToJsonArray(const QMatrix4x4& matrix)
{
    QJsonArray array;
    // QMatrix4x4 keeps its data column by column, so the elements are fetched by (row, column);
    // copying the raw data would write the transpose.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            array.append(double(matrix(r, c)));
    return array;
}

QMatrix4x4 jsonArrayToMatrix(const QJsonArray& array)
{
    // A default QMatrix4x4 is the identity, which is what a short array returns.
    QMatrix4x4 matrix;
    if (array.size() < 16)
        return matrix;
    // Mirrors the writer's order: element (1, 3) comes from index 4 * 1 + 3 = 7.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            matrix(r, c) = float(array.at(4 * r + c).toDouble());
    return matrix;
}

QRect jsonArrayToRect(const QJsonArray& array)
{
    if (array.size() < 4)
        return QRect();
    // toInt() does not round: a number with a fractional part, such as 10.5, counts as 0.
    return QRect(array.at(0).toInt(), array.at(1).toInt(), array.at(2).toInt(), array.at(3).toInt());
}

QSizeF jsonArrayToSize(const QJsonArray& array)
{
    // (-1, -1) is an invalid QSizeF, so a caller can tell a short array from a stored size of
    // zero.
    if (array.size() < 2)
        return QSizeF(-1, -1);
    return QSizeF(array.at(0).toDouble(), array.at(1).toDouble());
}

QJsonArray IVector3DToJson(const IVector3D& vector)
{
    return QJsonArray{double(vector.x), double(vector.y), double(vector.z)};
}

IVector3D IVector3DFromJson(const QJsonArray& array)
{
    if (array.size() < 3)
        return IVector3D();
    // The limits lie just inside the 64-bit range of about 9.22e18. The test is written as a
    // negation so that NaN, which fails every comparison, also ends as 0. A value of -2.9 becomes
    // -2.
    auto component = [&](int i) {
        const double v = array.at(i).toDouble();
        // Out-of-range numbers would be undefined as integers.
        if (!(v > -9.0e18 && v < 9.0e18))
            return 0LL;
        return static_cast<long long>(v);
    };
    return IVector3D(component(0), component(1), component(2));
}
