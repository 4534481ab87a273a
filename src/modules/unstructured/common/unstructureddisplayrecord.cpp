// CUnstructuredDisplayRecord: the checked reading and the writing of the
// display bytes of an unstructured document in a view.
#include "modules/unstructured/common/unstructureddisplayrecord.h"

#include "core/storedstream.h"

using namespace DisplayRecordStream;

bool CUnstructuredDisplayRecord::parse(const QByteArray& bytes, CUnstructuredDisplayRecord& record)
{
    record = CUnstructuredDisplayRecord();
    CUnstructuredDisplayRecord read;
    CStoredStream stream(bytes);
    if (!readItems(stream, bytes, read.blocks))
        return false;
    qint64 count = 0;
    // A coordinate surface: three numbers of the normal, the value, the range
    // and a byte array.
    if (!readCount(stream, bytes, 52, count))
        return false;
    for (qint64 n = 0; n < count; ++n) {
        SCoordinate c;
        stream >> c.normal >> c.value >> c.range >> c.display;
        if (!ok(stream))
            return false;
        read.coordinates.append(c);
    }
    if (!readIsoSurfaces(stream, bytes, read.isos) || !readArrays(stream, bytes, read.extremes))
        return false;
    if (!stream.atEnd())
        return false;
    record = read;
    return true;
}

QByteArray CUnstructuredDisplayRecord::toBytes() const
{
    QByteArray bytes;
    CStoredStream stream(&bytes, QIODevice::WriteOnly);
    writeItems(stream, blocks);
    stream << qint64(coordinates.size());
    for (const SCoordinate& c : coordinates)
        stream << c.normal << c.value << c.range << c.display;
    writeIsoSurfaces(stream, isos);
    writeArrays(stream, extremes);
    return bytes;
}
