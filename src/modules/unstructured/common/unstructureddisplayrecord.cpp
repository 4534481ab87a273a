// CUnstructuredDisplayRecord: the checked reading and the writing of the
// display bytes of an unstructured document in a view.
#include "modules/unstructured/common/unstructureddisplayrecord.h"

#include "core/storedstream.h"

namespace {

bool ok(const QDataStream& stream) { return stream.status() == QDataStream::Ok; }

qint64 bytesLeft(const QDataStream& stream, const QByteArray& bytes)
{
    return qint64(bytes.size()) - stream.device()->pos();
}

// A 64-bit count whose records, each at least minimumRecord bytes long, fit
// the bytes left.
bool readCount(QDataStream& stream, const QByteArray& bytes, qint64 minimumRecord, qint64& count)
{
    count = -1;
    stream >> count;
    return ok(stream) && count >= 0 && count <= bytesLeft(stream, bytes) / minimumRecord;
}

} // namespace

bool CUnstructuredDisplayRecord::parse(const QByteArray& bytes, CUnstructuredDisplayRecord& record)
{
    record = CUnstructuredDisplayRecord();
    CUnstructuredDisplayRecord read;
    CStoredStream stream(bytes);
    qint64 count = 0;
    // A block: two byte arrays of at least their 4-byte length each.
    if (!readCount(stream, bytes, 8, count))
        return false;
    for (qint64 n = 0; n < count; ++n) {
        SBlock block;
        stream >> block.identification >> block.display;
        if (!ok(stream))
            return false;
        read.blocks.append(block);
    }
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
    // An iso-surface: a counted list of identifications and a byte array.
    if (!readCount(stream, bytes, 8, count))
        return false;
    for (qint64 n = 0; n < count; ++n) {
        SIso iso;
        quint32 items = 0;
        stream >> items;
        if (!ok(stream) || qint64(items) > bytesLeft(stream, bytes) / 4)
            return false;
        iso.identifications.reserve(int(items));
        for (quint32 i = 0; i < items; ++i) {
            QByteArray identification;
            stream >> identification;
            if (!ok(stream))
                return false;
            iso.identifications.append(identification);
        }
        stream >> iso.display;
        if (!ok(stream))
            return false;
        read.isos.append(iso);
    }
    if (!readCount(stream, bytes, 4, count))
        return false;
    for (qint64 n = 0; n < count; ++n) {
        QByteArray display;
        stream >> display;
        if (!ok(stream))
            return false;
        read.extremes.append(display);
    }
    if (!stream.atEnd())
        return false;
    record = read;
    return true;
}

QByteArray CUnstructuredDisplayRecord::toBytes() const
{
    QByteArray bytes;
    CStoredStream stream(&bytes, QIODevice::WriteOnly);
    stream << qint64(blocks.size());
    for (const SBlock& block : blocks)
        stream << block.identification << block.display;
    stream << qint64(coordinates.size());
    for (const SCoordinate& c : coordinates)
        stream << c.normal << c.value << c.range << c.display;
    stream << qint64(isos.size());
    for (const SIso& iso : isos)
        stream << iso.identifications << iso.display;
    stream << qint64(extremes.size());
    for (const QByteArray& display : extremes)
        stream << display;
    return bytes;
}
