// CPlot3DDisplayRecord: the checked reading and the writing of display bytes.
#include "core/storedstream.h"
#include "modules/plot3d/plot3ddisplayrecord.h"

namespace {

bool ok(const QDataStream& stream)
{
    return stream.status() == QDataStream::Ok;
}

// A count read from the stream that the bytes left can hold, each record
// taking at least minimumRecord bytes.
bool readCount(QDataStream& stream, const QByteArray& bytes, qint64 minimumRecord, qint64& count)
{
    count = -1;
    stream >> count;
    const qint64 left = qint64(bytes.size()) - stream.device()->pos();
    return ok(stream) && count >= 0 && count <= left / minimumRecord;
}

bool readVector(QDataStream& stream, IVector3D& v)
{
    qint64 x = 0, y = 0, z = 0;
    stream >> x >> y >> z;
    v = IVector3D(x, y, z);
    return ok(stream);
}

// A counted list of byte arrays.
bool readArrays(QDataStream& stream, const QByteArray& bytes, QVector<QByteArray>& list)
{
    qint64 count = 0;
    if (!readCount(stream, bytes, 4, count))
        return false;
    for (qint64 n = 0; n < count; ++n) {
        QByteArray display;
        stream >> display;
        if (!ok(stream))
            return false;
        list.append(display);
    }
    return true;
}

void writeArrays(QDataStream& stream, const QVector<QByteArray>& list)
{
    stream << qint64(list.size());
    for (const QByteArray& display : list)
        stream << display;
}

void writeVector(QDataStream& stream, const IVector3D& v)
{
    stream << qint64(v.x) << qint64(v.y) << qint64(v.z);
}

} // namespace

bool CPlot3DDisplayRecord::parseBlock(const QByteArray& bytes, SBlockDisplay& block)
{
    CStoredStream stream(bytes);
    block = SBlockDisplay();
    if (!readVector(stream, block.dimension))
        return false;
    qint64 count = 0;
    // A face: its number and a byte array.
    if (!readCount(stream, bytes, 12, count))
        return false;
    for (qint64 n = 0; n < count; ++n) {
        SFace face;
        stream >> face.face >> face.display;
        if (!ok(stream))
            return false;
        block.faces.append(face);
    }
    // A surface: direction, three index triples and a byte array.
    if (!readCount(stream, bytes, 84, count))
        return false;
    for (qint64 n = 0; n < count; ++n) {
        SSurface surface;
        stream >> surface.direction;
        if (!ok(stream) || surface.direction < 0 || surface.direction > 2 || !readVector(stream, surface.value) ||
            !readVector(stream, surface.ijkMin) || !readVector(stream, surface.ijkMax))
            return false;
        stream >> surface.display;
        if (!ok(stream))
            return false;
        block.surfaces.append(surface);
    }
    // The boundary surfaces: a face, two index triples and a byte array;
    // bytes of a block without them, and older bytes, end before them.
    if (stream.atEnd())
        return true;
    if (!readCount(stream, bytes, 60, count))
        return false;
    for (qint64 n = 0; n < count; ++n) {
        SBoundary boundary;
        stream >> boundary.face;
        if (!ok(stream) || !readVector(stream, boundary.ijkMin) || !readVector(stream, boundary.ijkMax))
            return false;
        stream >> boundary.display;
        if (!ok(stream))
            return false;
        block.boundaries.append(boundary);
    }
    return true;
}

QByteArray CPlot3DDisplayRecord::blockBytes(const SBlockDisplay& block)
{
    QByteArray bytes;
    CStoredStream stream(&bytes, QIODevice::WriteOnly);
    writeVector(stream, block.dimension);
    stream << qint64(block.faces.size());
    for (const SFace& face : block.faces)
        stream << qint64(face.face) << face.display;
    stream << qint64(block.surfaces.size());
    for (const SSurface& surface : block.surfaces) {
        stream << qint64(surface.direction);
        writeVector(stream, surface.value);
        writeVector(stream, surface.ijkMin);
        writeVector(stream, surface.ijkMax);
        stream << surface.display;
    }
    // Without boundary surfaces the bytes are those of the older form.
    if (block.boundaries.isEmpty())
        return bytes;
    stream << qint64(block.boundaries.size());
    for (const SBoundary& boundary : block.boundaries) {
        stream << qint64(boundary.face);
        writeVector(stream, boundary.ijkMin);
        writeVector(stream, boundary.ijkMax);
        stream << boundary.display;
    }
    return bytes;
}

bool CPlot3DDisplayRecord::parse(const QByteArray& bytes, CPlot3DDisplayRecord& record)
{
    record = CPlot3DDisplayRecord();
    CStoredStream stream(bytes);
    qint64 count = 0;
    // Two byte arrays per block.
    if (!readCount(stream, bytes, 8, count))
        return false;
    for (qint64 n = 0; n < count; ++n) {
        SBlock block;
        stream >> block.identification >> block.display;
        SBlockDisplay display;
        if (!ok(stream) || !parseBlock(block.display, display))
            return false;
        record.blocks.append(block);
    }
    // Normal, value, range and a byte array.
    if (!readCount(stream, bytes, 52, count))
        return false;
    for (qint64 n = 0; n < count; ++n) {
        SCoordinate c;
        stream >> c.normal.x >> c.normal.y >> c.normal.z >> c.value >> c.rangeMin >> c.rangeMax >> c.display;
        if (!ok(stream))
            return false;
        record.coordinates.append(c);
    }
    if (!readCount(stream, bytes, 8, count))
        return false;
    for (qint64 n = 0; n < count; ++n) {
        SIso iso;
        qint32 items = 0;
        stream >> items;
        if (!ok(stream) || items < 0 || items > (qint64(bytes.size()) - stream.device()->pos()) / 4)
            return false;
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
        record.isos.append(iso);
    }
    if (!readArrays(stream, bytes, record.extremes))
        return false;
    if (stream.atEnd())
        return true;
    record.hasStreamlines = true;
    return readArrays(stream, bytes, record.streamlines);
}

QByteArray CPlot3DDisplayRecord::toBytes() const
{
    QByteArray bytes;
    CStoredStream stream(&bytes, QIODevice::WriteOnly);
    stream << qint64(blocks.size());
    for (const SBlock& block : blocks)
        stream << block.identification << block.display;
    stream << qint64(coordinates.size());
    for (const SCoordinate& c : coordinates)
        stream << c.normal.x << c.normal.y << c.normal.z << c.value << c.rangeMin << c.rangeMax << c.display;
    stream << qint64(isos.size());
    for (const SIso& iso : isos) {
        stream << qint32(iso.identifications.size());
        for (const QByteArray& identification : iso.identifications)
            stream << identification;
        stream << iso.display;
    }
    writeArrays(stream, extremes);
    if (hasStreamlines)
        writeArrays(stream, streamlines);
    return bytes;
}
