// CPlot3DDisplayRecord: the checked reading and the writing of display bytes.
#include "core/eventturns.h"
#include "core/storedstream.h"
#include "modules/plot3d/plot3ddisplayrecord.h"

using namespace DisplayRecordStream;

namespace {

// Converts the display state of a view, and of one block in it, between plain records and a byte
// stream. Reader and writer pass through the fields in the same order and widths, so a change to
// one needs the same change in the other. Each list starts with a count that is checked before its
// loop runs, and any failed read ends the whole parse with false. Boundary surfaces and
// streamlines come last in their forms and may be absent, which the reader detects by the end of
// the stream.
bool readVector(QDataStream& stream, IVector3D& v)
{
    // Each component takes 8 bytes, so a triple takes 24; the minimum entry sizes given to
    // readCount() build on this.
    qint64 x = 0, y = 0, z = 0;
    stream >> x >> y >> z;
    v = IVector3D(x, y, z);
    return ok(stream);
}

void writeVector(QDataStream& stream, const IVector3D& v)
{
    // The casts fix the stored width at 8 bytes, whatever type the vector's components have.
    stream << qint64(v.x) << qint64(v.y) << qint64(v.z);
}

} // namespace

bool CPlot3DDisplayRecord::parseBlock(const QByteArray& bytes, SBlockDisplay& block)
{
    CStoredStream stream(bytes);
    // Clears a reused record, so that lists from an earlier parse are not appended to.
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
        // The direction is tested before the triples are read, so a value other than 0, 1 or 2
        // stops the parse at once.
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
    // Here the minimum is 8 + 2 x 24 + 4 = 60 bytes.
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
    if (!readItems(stream, bytes, record.blocks))
        return false;
    for (const SBlock& block : qAsConst(record.blocks)) {
        SBlockDisplay display;
        // The parsed block is discarded: this only proves that the bytes are readable. The record
        // keeps them in raw form, to be parsed again when used.
        if (!parseBlock(block.display, display))
            return false;
        // In a scope of turns the window's events run between two slices.
        CEventTurns::take();
    }
    qint64 count = 0;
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
    if (!readIsoSurfaces(stream, bytes, record.isos))
        return false;
    if (!readArrays(stream, bytes, record.extremes))
        return false;
    if (stream.atEnd())
        return true;
    // The flag tells a form without the section from one with an empty streamline list, and
    // toBytes() uses it to write the same form again.
    record.hasStreamlines = true;
    return readArrays(stream, bytes, record.streamlines);
}

QByteArray CPlot3DDisplayRecord::toBytes() const
{
    QByteArray bytes;
    CStoredStream stream(&bytes, QIODevice::WriteOnly);
    writeItems(stream, blocks);
    stream << qint64(coordinates.size());
    for (const SCoordinate& c : coordinates)
        stream << c.normal.x << c.normal.y << c.normal.z << c.value << c.rangeMin << c.rangeMax << c.display;
    writeIsoSurfaces(stream, isos);
    writeArrays(stream, extremes);
    if (hasStreamlines)
        writeArrays(stream, streamlines);
    return bytes;
}
