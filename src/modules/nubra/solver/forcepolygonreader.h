// CForcePolygonReader reads the force polygon files the Nubra solver leaves
// per zone: the pieces of surface its force overlaps use, each labelled with
// the face cell it belongs to. The binary ".force" file is a sequence of
// little-endian face records; the ".fmt" text form lists "[x, y, z]" point
// lines under "#" label lines.
#pragma once

#include "core/dvector3d.h"

#include <QStringList>
#include <QVector>

class QIODevice;

class CForcePolygonReader
{
public:
    // Appends the polygons of the records up to the first face outside 0 to
    // 5 or the first short read, each with its record's label. A polygon
    // whose points run out is dropped and ends the reading.
    static void readBinary(QIODevice& device, QVector<QVector<DVector3D>>& polygons, QStringList& labels);
    // Appends the polygons of the text form: runs of point lines, each
    // labelled by the last "#" line read before the line that ends it.
    static void readText(QIODevice& device, QVector<QVector<DVector3D>>& polygons, QStringList& labels);
    // "Imin IJK: [3, 4, 5], N: 2, S: 1.5, Sq: 0.25" for a binary record.
    static QString recordLabel(qint32 face, qint32 i, qint32 j, qint32 k, qint32 count, double s, double sq);
};
