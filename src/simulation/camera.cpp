// SCamera: JSON and byte forms of a view camera.
#include "simulation/camera.h"

#include <QDataStream>
#include <QJsonArray>

namespace
{
QJsonArray matrixToJson(const QMatrix4x4& m)
{
    QJsonArray a;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            a.append(double(m(r, c)));
    return a;
}

QMatrix4x4 matrixFromJson(const QJsonValue& value)
{
    const QJsonArray a = value.toArray();
    QMatrix4x4 m;
    if (a.size() != 16)
        return m;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m(r, c) = float(a[4 * r + c].toDouble());
    return m;
}
} // namespace

QJsonObject SCamera::toJson() const
{
    return QJsonObject{{"projectionMatrix", matrixToJson(projectionMatrix)},
                       {"viewMatrix", matrixToJson(viewMatrix)},
                       {"rect", QJsonArray{rect.x(), rect.y(), rect.width(), rect.height()}},
                       {"viewCenter", QJsonArray{viewCenter.x(), viewCenter.y()}},
                       {"viewSize", QJsonArray{viewSize.width(), viewSize.height()}}};
}

SCamera SCamera::fromJson(const QJsonObject& object)
{
    SCamera camera;
    camera.projectionMatrix = matrixFromJson(object.value("projectionMatrix"));
    camera.viewMatrix = matrixFromJson(object.value("viewMatrix"));
    const QJsonArray rect = object.value("rect").toArray();
    if (rect.size() == 4)
        camera.rect = QRect(rect[0].toInt(), rect[1].toInt(), rect[2].toInt(), rect[3].toInt());
    const QJsonArray centre = object.value("viewCenter").toArray();
    if (centre.size() == 2)
        camera.viewCenter = QPointF(centre[0].toDouble(), centre[1].toDouble());
    const QJsonArray size = object.value("viewSize").toArray();
    if (size.size() == 2)
        camera.viewSize = QSizeF(size[0].toDouble(), size[1].toDouble());
    return camera;
}

QByteArray SCamera::toByteArray() const
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << projectionMatrix << viewMatrix << rect << viewCenter << viewSize;
    return bytes;
}

bool SCamera::fromByteArray(const QByteArray& bytes)
{
    QDataStream stream(bytes);
    SCamera read;
    stream >> read.projectionMatrix >> read.viewMatrix >> read.rect >> read.viewCenter >> read.viewSize;
    if (stream.status() != QDataStream::Ok)
        return false;
    *this = read;
    return true;
}
