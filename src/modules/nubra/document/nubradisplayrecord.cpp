// CNubraDisplayRecord: the checked reading and the writing of a case's
// display bytes.
#include "modules/nubra/document/nubradisplayrecord.h"

#include "core/storedstream.h"

#include <QIODevice>
#include <QVector3D>

namespace {

bool ok(const QDataStream& stream)
{
    return stream.status() == QDataStream::Ok;
}

qint64 bytesLeft(const QDataStream& stream, const QByteArray& bytes)
{
    return qint64(bytes.size()) - stream.device()->pos();
}

// A count the bytes left can hold, each record taking at least
// minimumRecord bytes.
template <class Count>
bool readCount(QDataStream& stream, const QByteArray& bytes, qint64 minimumRecord, qint64& count)
{
    Count stored = -1;
    stream >> stored;
    count = stored;
    return ok(stream) && count >= 0 && count <= bytesLeft(stream, bytes) / minimumRecord;
}

bool readArray(QDataStream& stream, QByteArray& array)
{
    stream >> array;
    return ok(stream);
}

bool readArrays(QDataStream& stream, const QByteArray& bytes, QVector<QByteArray>& list)
{
    qint64 count = 0;
    if (!readCount<qint64>(stream, bytes, 4, count))
        return false;
    list.reserve(int(count));
    for (qint64 n = 0; n < count; ++n) {
        QByteArray array;
        if (!readArray(stream, array))
            return false;
        list.append(array);
    }
    return true;
}

void writeArrays(QDataStream& stream, const QVector<QByteArray>& list)
{
    stream << qint64(list.size());
    for (const QByteArray& array : list)
        stream << array;
}

bool parseInto(QDataStream& stream, const QByteArray& bytes, CNubraDisplayRecord& record)
{
    qint64 count = 0;
    // Two byte arrays per item.
    if (!readCount<qint64>(stream, bytes, 8, count))
        return false;
    for (qint64 n = 0; n < count; ++n) {
        CNubraDisplayRecord::SItem item;
        if (!readArray(stream, item.identification) || !readArray(stream, item.display))
            return false;
        record.items.append(item);
    }
    // Normal (24), value (8), range (16) and a byte array (4).
    if (!readCount<qint64>(stream, bytes, 52, count))
        return false;
    for (qint64 n = 0; n < count; ++n) {
        CNubraDisplayRecord::SCoordinate c;
        QVector3D normal;
        stream >> normal >> c.value >> c.range;
        if (!ok(stream) || !readArray(stream, c.display))
            return false;
        c.normal = DVector3D(normal.x(), normal.y(), normal.z());
        record.coordinates.append(c);
    }
    if (!readArrays(stream, bytes, record.streamlines))
        return false;
    // A subject count and a byte array.
    if (!readCount<qint64>(stream, bytes, 8, count))
        return false;
    for (qint64 n = 0; n < count; ++n) {
        CNubraDisplayRecord::SIso iso;
        qint64 subjects = 0;
        if (!readCount<qint32>(stream, bytes, 4, subjects))
            return false;
        for (qint64 i = 0; i < subjects; ++i) {
            QByteArray identification;
            if (!readArray(stream, identification))
                return false;
            iso.identifications.append(identification);
        }
        if (!readArray(stream, iso.display))
            return false;
        record.isos.append(iso);
    }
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
    stream << qint64(items.size());
    for (const SItem& item : items)
        stream << item.identification << item.display;
    stream << qint64(coordinates.size());
    for (const SCoordinate& c : coordinates)
        stream << QVector3D(float(c.normal.x), float(c.normal.y), float(c.normal.z)) << c.value << c.range
               << c.display;
    writeArrays(stream, streamlines);
    stream << qint64(isos.size());
    for (const SIso& iso : isos) {
        stream << qint32(iso.identifications.size());
        for (const QByteArray& identification : iso.identifications)
            stream << identification;
        stream << iso.display;
    }
    writeArrays(stream, extremes);
    return bytes;
}
