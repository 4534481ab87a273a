// Feeds arbitrary bytes to both readers of the Nubra force polygon files,
// the binary ".force" records and the ".fmt" text form. Besides crashes it
// stops when the polygon and label lists differ in length or a polygon is
// empty.
#include "modules/nubra/solver/forcepolygonreader.h"

#include <QBuffer>
#include <QByteArray>

#include <cstdint>
#include <cstdlib>

namespace {

void check(const QVector<QVector<DVector3D>>& polygons, const QStringList& labels)
{
    if (polygons.size() != labels.size())
        std::abort();
    for (const QVector<DVector3D>& polygon : polygons)
        if (polygon.isEmpty())
            std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    for (const bool text : {false, true}) {
        QBuffer buffer(&bytes);
        buffer.open(text ? QIODevice::ReadOnly | QIODevice::Text : QIODevice::ReadOnly);
        QVector<QVector<DVector3D>> polygons;
        QStringList labels;
        if (text)
            CForcePolygonReader::readText(buffer, polygons, labels);
        else
            CForcePolygonReader::readBinary(buffer, polygons, labels);
        check(polygons, labels);
    }
    return 0;
}
