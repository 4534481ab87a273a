// CNubraDisplayRecord is the display state of a Nubra case in one view as
// read from its byte form: items, coordinate surfaces, streamlines,
// iso-surfaces and extreme points. It is read whole and checked (stream
// status after each field, every count bounded by the bytes left) before
// anything is applied to a view. Plain data, no widgets.
#pragma once

#include "core/dvector3d.h"
#include "simulation/displaystate/displayrecordstream.h"

#include <QByteArray>
#include <QPointF>
#include <QVector>

class CNubraDisplayRecord
{
public:
    using SItem = SStoredItemDisplay;
    using SCoordinate = SStoredCoordinateSurface;
    using SIso = SStoredIsoSurface;

    // False for a truncated or damaged block; the record is then empty.
    static bool parse(const QByteArray& bytes, CNubraDisplayRecord& record);
    QByteArray toBytes() const;

    QVector<SItem> items;
    QVector<SCoordinate> coordinates;
    QVector<QByteArray> streamlines;
    QVector<SIso> isos;
    QVector<QByteArray> extremes;
};
