// CNubraDisplayRecord: the checked reading and the writing of a case's
// display bytes.
#include "modules/nubra/document/nubradisplayrecord.h"

#include "core/storedstream.h"

#include <QIODevice>
#include <QVector3D>

using namespace DisplayRecordStream;

namespace {

bool parseInto(QDataStream& stream, const QByteArray& bytes, CNubraDisplayRecord& record)
{
    if (!readItems(stream, bytes, record.items))
        return false;
    qint64 count = 0;
    // Normal (24), value (8), range (16) and a byte array (4).
    if (!readCount(stream, bytes, 52, count))
        return false;
    for (qint64 n = 0; n < count; ++n) {
        CNubraDisplayRecord::SCoordinate c;
        QVector3D normal;
        stream >> normal >> c.value >> c.range >> c.display;
        if (!ok(stream))
            return false;
        c.normal = DVector3D(normal.x(), normal.y(), normal.z());
        record.coordinates.append(c);
    }
    if (!readArrays(stream, bytes, record.streamlines))
        return false;
    if (!readIsoSurfaces(stream, bytes, record.isos))
        return false;
    return readArrays(stream, bytes, record.extremes);
}

} // namespace

bool CNubraDisplayRecord::parse(const QByteArray& bytes, CNubraDisplayRecord& record)
{
    record = CNubraDisplayRecord();
    CStoredStream stream(bytes);
    if (parseInto(stream, bytes, record))
        return true;
    record = CNubraDisplayRecord();
    return false;
}

QByteArray CNubraDisplayRecord::toBytes() const
{
    QByteArray bytes;
    CStoredStream stream(&bytes, QIODevice::WriteOnly);
    writeItems(stream, items);
    stream << qint64(coordinates.size());
    for (const SCoordinate& c : coordinates)
        stream << QVector3D(float(c.normal.x), float(c.normal.y), float(c.normal.z)) << c.value << c.range
               << c.display;
    writeArrays(stream, streamlines);
    writeIsoSurfaces(stream, isos);
    writeArrays(stream, extremes);
    return bytes;
}
