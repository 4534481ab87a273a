// CUnstructuredDisplayRecord: the checked reading and the writing of the
// display bytes of an unstructured document in a view.
#include "modules/unstructured/common/unstructureddisplayrecord.h"

#include "core/storedstream.h"

using namespace DisplayRecordStream;

bool CUnstructuredDisplayRecord::parse(const QByteArray& bytes, CUnstructuredDisplayRecord& record)
{
    // Resets the output first and reads into a local record, so a failure at any step leaves
    // defaults and never a half-read mix.
    record = CUnstructuredDisplayRecord();
    CUnstructuredDisplayRecord read;
    CStoredStream stream(bytes);
    if (!readItems(stream, bytes, read.blocks))
        return false;
    if (!readCoordinateSurfaces(stream, bytes, read.coordinates))
        return false;
    // The order of reading must match toBytes: items, coordinate surfaces, iso-surfaces, then
    // extremes.
    if (!readIsoSurfaces(stream, bytes, read.isos) || !readArrays(stream, bytes, read.extremes))
        return false;
    // Bytes left over mean another layout, so they fail the whole record.
    if (!stream.atEnd())
        return false;
    record = read;
    return true;
}

QByteArray CUnstructuredDisplayRecord::toBytes() const
{
    QByteArray bytes;
    CStoredStream stream(&bytes, QIODevice::WriteOnly);
    // Any change of order or content here needs the same change in parse.
    writeItems(stream, blocks);
    writeCoordinateSurfaces(stream, coordinates);
    writeIsoSurfaces(stream, isos);
    writeArrays(stream, extremes);
    return bytes;
}
