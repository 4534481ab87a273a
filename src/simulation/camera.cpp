// SCamera: JSON and byte forms of a view camera.
#include "simulation/camera.h"

#include "core/storedstream.h"
#include "simulation/jsonconversion.h"

#include <QJsonArray>

#include <cmath>

// Converts a camera to and from JSON and bytes, with different strictness on the way in. JSON
// reading starts from a default camera and replaces what is present, while byte reading is all or
// nothing. The pane functions wrap the fixed-length camera record together with a pivot; reading
// one passes through the length check to fromByteArray, and only the pane reader also demands
// isUsable.
QJsonObject SCamera::toJson() const
{
    return QJsonObject{{"projectionMatrix", matrixToJsonArray(projectionMatrix)},
                       {"viewMatrix", matrixToJsonArray(viewMatrix)},
                       {"rect", QJsonArray{rect.x(), rect.y(), rect.width(), rect.height()}},
                       {"viewCenter", QJsonArray{viewCenter.x(), viewCenter.y()}},
                       {"viewSize", QJsonArray{viewSize.width(), viewSize.height()}}};
}

SCamera SCamera::fromJson(const QJsonObject& object)
{
    SCamera camera;
    if (object.contains(QLatin1String("projectionMatrix")))
        camera.projectionMatrix = jsonArrayToMatrix(object.value(QLatin1String("projectionMatrix")).toArray());
    if (object.contains(QLatin1String("viewMatrix")))
        camera.viewMatrix = jsonArrayToMatrix(object.value(QLatin1String("viewMatrix")).toArray());
    if (object.contains(QLatin1String("rect")))
        camera.rect = jsonArrayToRect(object.value(QLatin1String("rect")).toArray());
    if (object.contains(QLatin1String("viewCenter")))
        camera.viewCenter = pointFromJson(object.value(QLatin1String("viewCenter")).toArray());
    if (object.contains(QLatin1String("viewSize")))
        camera.viewSize = jsonArrayToSize(object.value(QLatin1String("viewSize")).toArray());
    return camera;
}

QByteArray SCamera::toByteArray() const
{
    QByteArray bytes;
    CStoredStream stream(&bytes, QIODevice::WriteOnly);
    stream << projectionMatrix << viewMatrix << rect << viewCenter << viewSize;
    return bytes;
}

bool SCamera::fromByteArray(const QByteArray& bytes)
{
    CStoredStream stream(bytes);
    // A short stream can fail after some fields are filled, so they go into a local camera. The
    // stream keeps its first error, which lets one status check cover all five reads.
    SCamera read;
    stream >> read.projectionMatrix >> read.viewMatrix >> read.rect >> read.viewCenter >> read.viewSize;
    if (stream.status() != QDataStream::Ok)
        return false;
    *this = read;
    return true;
}

bool SCamera::isUsable() const
{
    // constData holds the matrix column by column, which does not matter here because all 16
    // entries get the same test.
    for (const QMatrix4x4* m : {&projectionMatrix, &viewMatrix})
        for (int k = 0; k < 16; ++k)
            if (!std::isfinite(m->constData()[k]))
                return false;
    return std::isfinite(viewCenter.x()) && std::isfinite(viewCenter.y()) && std::isfinite(viewSize.width())
           && std::isfinite(viewSize.height()) && viewSize.width() > 0 && viewSize.height() > 0;
}

QByteArray writeViewerStateToByteArray(const SCamera& camera) { return camera.toByteArray(); }

bool readViewerStateFromByteArray(const QByteArray& bytes, SCamera& camera)
{
    // Two matrices of 16 float64, four int32, two pairs of float64.
    constexpr int recordLength = 2 * 16 * 8 + 4 * 4 + 2 * 2 * 8;
    // The sum is 256 + 16 + 32 = 304. The exact comparison also refuses surplus bytes, which
    // fromByteArray alone would leave unread and accept.
    if (bytes.size() != recordLength)
        return false;
    return camera.fromByteArray(bytes);
}

QByteArray writeViewerPaneBytes(const SCamera& camera, const DVector3D& pivot)
{
    QByteArray bytes;
    CStoredStream stream(&bytes, QIODevice::WriteOnly);
    // As a byte array the record gets a 4-byte length in front, so a pane takes 4 + 304 + 24 = 332
    // bytes.
    stream << writeViewerStateToByteArray(camera) << pivot;
    return bytes;
}

bool readViewerPaneBytes(const QByteArray& bytes, SCamera& camera, DVector3D& pivot)
{
    CStoredStream stream(bytes);
    QByteArray record;
    DVector3D point;
    stream >> record >> point;
    SCamera read;
    // The stream is tested first, so the record is parsed only when both reads succeeded and
    // nothing follows them.
    if (stream.status() != QDataStream::Ok || !stream.atEnd() || !readViewerStateFromByteArray(record, read)
        || !read.isUsable() || !std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z))
        return false;
    camera = read;
    pivot = point;
    return true;
}
