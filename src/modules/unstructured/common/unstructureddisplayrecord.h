// CUnstructuredDisplayRecord is the display state of a Selka or Dravo
// document in one view in its byte form: the blocks' identifications and
// display bytes, the coordinate surfaces with their planes, the iso-surfaces
// with the identifications of the items they cut, and the extreme points.
// Reading checks the whole form (stream status after every field, every
// count bounded by the bytes left, nothing after the last field) before a
// caller applies any of it. Plain data, no widgets.
#pragma once

#include "simulation/displaystate/displayrecordstream.h"

#include <QByteArray>
#include <QPointF>
#include <QVector3D>
#include <QVector>

class CUnstructuredDisplayRecord
{
public:
    using SBlock = SStoredItemDisplay;
    using SCoordinate = SStoredCoordinateSurface;
    using SIso = SStoredIsoSurface;

    // False for a truncated or damaged form; the record is then empty.
    static bool parse(const QByteArray& bytes, CUnstructuredDisplayRecord& record);
    QByteArray toBytes() const;

    QVector<SBlock> blocks;
    QVector<SCoordinate> coordinates;
    QVector<SIso> isos;
    QVector<QByteArray> extremes;
};
