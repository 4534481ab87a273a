// CNubraDisplayRecord: the checked reading and the writing of a case's
// display bytes.
#include "modules/nubra/document/nubradisplayrecord.h"

#include "core/storedstream.h"

#include <QIODevice>

using namespace DisplayRecordStream;

namespace {

bool parseInto(QDataStream& stream, const QByteArray& bytes, CNubraDisplayRecord& record)
{
    if (!readItems(stream, bytes, record.items))
        return false;
    if (!readCoordinateSurfaces(stream, bytes, record.coordinates))
        return false;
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
    writeCoordinateSurfaces(stream, coordinates);
    writeArrays(stream, streamlines);
    writeIsoSurfaces(stream, isos);
    writeArrays(stream, extremes);
    return bytes;
}
