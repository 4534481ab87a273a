// DisplayRecordStream holds the checked fields that the display records of
// the document kinds (Plot3D, Nubra, Selka and Dravo) share in their byte
// form: counts bounded by the bytes left, counted lists of byte arrays, items
// by identification and display bytes, coordinate surfaces with their planes
// (the Nubra, Selka and Dravo form) and iso-surfaces with the
// identifications of the items they cut. Every read checks the stream status
// after each field. Plain data, no widgets.
#pragma once

#include <QByteArray>
#include <QDataStream>
#include <QPointF>
#include <QVector3D>
#include <QVector>

// An item's display bytes, known by its identification.
struct SStoredItemDisplay
{
    QByteArray identification;
    QByteArray display;
};

// An iso-surface: the identifications of the items it cuts and its display bytes.
struct SStoredIsoSurface
{
    QVector<QByteArray> identifications;
    QByteArray display;
};

// A coordinate surface as the Nubra, Selka and Dravo records keep it: its
// plane's normal in single precision, the plane's value, its range (x the
// minimum, y the maximum) and the display bytes.
struct SStoredCoordinateSurface
{
    QVector3D normal;
    double value = 0.0;
    QPointF range;
    QByteArray display;
};

namespace DisplayRecordStream {

bool ok(const QDataStream& stream);
// The bytes after the stream's position.
qint64 bytesLeft(const QDataStream& stream, const QByteArray& bytes);
// A 64-bit count whose records, each at least minimumRecord bytes long, fit
// the bytes left.
bool readCount(QDataStream& stream, const QByteArray& bytes, qint64 minimumRecord, qint64& count);
// A 64-bit count, then that many byte arrays.
bool readArrays(QDataStream& stream, const QByteArray& bytes, QVector<QByteArray>& list);
void writeArrays(QDataStream& stream, const QVector<QByteArray>& list);
// A 64-bit count, then that many pairs of identification and display bytes.
bool readItems(QDataStream& stream, const QByteArray& bytes, QVector<SStoredItemDisplay>& list);
void writeItems(QDataStream& stream, const QVector<SStoredItemDisplay>& list);
// A 64-bit count, then per coordinate surface the normal, the value, the
// range and the display bytes.
bool readCoordinateSurfaces(QDataStream& stream, const QByteArray& bytes, QVector<SStoredCoordinateSurface>& list);
void writeCoordinateSurfaces(QDataStream& stream, const QVector<SStoredCoordinateSurface>& list);
// A 64-bit count, then per iso-surface a 32-bit count of identifications,
// the identifications and the display bytes.
bool readIsoSurfaces(QDataStream& stream, const QByteArray& bytes, QVector<SStoredIsoSurface>& list);
void writeIsoSurfaces(QDataStream& stream, const QVector<SStoredIsoSurface>& list);

} // namespace DisplayRecordStream
