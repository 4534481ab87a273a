// DisplayRecordStream: the checked reading and the writing of the shared fields.
#include "simulation/displaystate/displayrecordstream.h"

#include <QIODevice>

namespace DisplayRecordStream {

// Reads and writes counted lists over a QDataStream in matching pairs, so each reader must take
// its fields in the order and width its writer used. A reader first has readCount hold the count
// against the bytes left, then reads record by record and stops at the first bad status. Records
// are appended to the caller's list, so after a failure it still holds those read before. The
// bytes passed along must be the buffer the stream's device reads.
bool ok(const QDataStream& stream)
{
    return stream.status() == QDataStream::Ok;
}

qint64 bytesLeft(const QDataStream& stream, const QByteArray& bytes)
{
    return qint64(bytes.size()) - stream.device()->pos();
}

bool readCount(QDataStream& stream, const QByteArray& bytes, qint64 minimumRecord, qint64& count)
{
    count = -1;
    stream >> count;
    // Dividing avoids the overflow that multiplying a huge count could cause: with 100 bytes left
    // and records of at least 8, a count of 12 passes and 13 fails. minimumRecord must not be
    // zero.
    return ok(stream) && count >= 0 && count <= bytesLeft(stream, bytes) / minimumRecord;
}

bool readArrays(QDataStream& stream, const QByteArray& bytes, QVector<QByteArray>& list)
{
    // A byte array takes at least its 4-byte length.
    qint64 count = 0;
    if (!readCount(stream, bytes, 4, count))
        return false;
    // The count is at most a quarter of the buffer's size, so the cast to int loses nothing.
    list.reserve(list.size() + int(count));
    for (qint64 n = 0; n < count; ++n) {
        QByteArray array;
        stream >> array;
        if (!ok(stream))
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

bool readItems(QDataStream& stream, const QByteArray& bytes, QVector<SStoredItemDisplay>& list)
{
    qint64 count = 0;
    // The 8 is two byte arrays at 4 bytes of length each, the size of an item with both empty.
    if (!readCount(stream, bytes, 8, count))
        return false;
    for (qint64 n = 0; n < count; ++n) {
        SStoredItemDisplay item;
        stream >> item.identification >> item.display;
        if (!ok(stream))
            return false;
        list.append(item);
    }
    return true;
}

void writeItems(QDataStream& stream, const QVector<SStoredItemDisplay>& list)
{
    stream << qint64(list.size());
    for (const SStoredItemDisplay& item : list)
        stream << item.identification << item.display;
}

bool readCoordinateSurfaces(QDataStream& stream, const QByteArray& bytes, QVector<SStoredCoordinateSurface>& list)
{
    // Normal (three numbers of 8 bytes), value (8), range (16) and a byte array (4).
    qint64 count = 0;
    // 24 + 8 + 16 + 4 = 52, so 120 bytes left allow at most two surfaces.
    if (!readCount(stream, bytes, 52, count))
        return false;
    for (qint64 n = 0; n < count; ++n) {
        SStoredCoordinateSurface c;
        stream >> c.normal >> c.value >> c.range >> c.display;
        if (!ok(stream))
            return false;
        list.append(c);
    }
    return true;
}

void writeCoordinateSurfaces(QDataStream& stream, const QVector<SStoredCoordinateSurface>& list)
{
    stream << qint64(list.size());
    for (const SStoredCoordinateSurface& c : list)
        stream << c.normal << c.value << c.range << c.display;
}

bool readIsoSurfaces(QDataStream& stream, const QByteArray& bytes, QVector<SStoredIsoSurface>& list)
{
    // An identification count and a byte array.
    qint64 count = 0;
    if (!readCount(stream, bytes, 8, count))
        return false;
    for (qint64 n = 0; n < count; ++n) {
        SStoredIsoSurface iso;
        qint32 items = -1;
        stream >> items;
        // This inner count is 32 bits wide, so readCount does not fit; the same bound is applied
        // by hand, before reserve uses the number.
        if (!ok(stream) || items < 0 || items > bytesLeft(stream, bytes) / 4)
            return false;
        iso.identifications.reserve(items);
        for (qint32 i = 0; i < items; ++i) {
            QByteArray identification;
            stream >> identification;
            if (!ok(stream))
                return false;
            iso.identifications.append(identification);
        }
        stream >> iso.display;
        if (!ok(stream))
            return false;
        // Appended only once its display bytes are read, so the list never holds a half-read
        // iso-surface.
        list.append(iso);
    }
    return true;
}

void writeIsoSurfaces(QDataStream& stream, const QVector<SStoredIsoSurface>& list)
{
    stream << qint64(list.size());
    for (const SStoredIsoSurface& iso : list) {
        // Must stay 32 bits wide to match the qint32 the reader takes; another width would shift
        // everything after it.
        stream << qint32(iso.identifications.size());
        for (const QByteArray& identification : iso.identifications)
            stream << identification;
        stream << iso.display;
    }
}

} // namespace DisplayRecordStream
