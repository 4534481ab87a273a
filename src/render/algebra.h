// CAlgebra holds the marching-cube tables: for each of the 256 ways the eight
// corners of a hexahedral cell can lie on the two sides of an iso value, the
// triangles of the iso-surface in that cell, each vertex named by the two
// corners of the cell edge it lies on. The tables are generated from 15 base
// configurations by the 48 symmetries of the cube. The class also finds ids
// in ascending id lists.
#pragma once

#include "core/ivector3d.h"

#include <QVector>
#include <QtGlobal>

// Corner c of a cell has the offsets (c & 1, (c >> 1) & 1, (c >> 2) & 1)
// along the cell's first, second and third index direction. Bit c of a
// configuration is set when corner c is marked. Ambiguous faces are not
// resolved and winding is not consistent across configurations; five or more
// marked corners take the triangles of the complement.
//
// Built once and read-only afterwards: readers take no lock and must not
// modify the lists, so that m_cubeEdgeData keeps pointing into m_cubeEdgeLists.
class CAlgebra
{
public:
    CAlgebra();

    // Builds the four lists from scratch.
    void InitializeMarchingCube();

    // Mask of the distinct corners 0-7 in the list; other values are ignored.
    qint64 calcBitMask(const QVector<qint64>& list) const;
    // Mask of a corner set in the local numbering that indexList (a
    // permutation of 0-7) defines: bit p for the corner at position p.
    qint64 calcBitMask(const QVector<qint64>& cornerList, const QVector<qint64>& indexList) const;
    // Ascending bit positions 0-7 set in the mask.
    QVector<qint64> calcBitIndexList(qint64 mask) const;
    // Ascending corners 0-7 missing from the list.
    QVector<qint64> flipBitSign(const QVector<qint64>& list) const;
    // The cube corners in a local order: entry 4a + 2b + c is the corner whose
    // offset along axisOrder.x is start.x ^ c, along axisOrder.y start.y ^ b
    // and along axisOrder.z start.z ^ a.
    QVector<qint64> calcIndexList(const IVector3D& axisOrder, const IVector3D& start) const;
    // Entry k is indexList[list[k]].
    QVector<qint64> calcVertexList(const QVector<qint64>& list, const QVector<qint64>& indexList) const;

    // Bisection for id in the ascending ids between first and last
    // (inclusive): its position, or -1.
    static qint64 searchIdIndex(qint64 id, const QVector<qint64>& ids, qint64 first, qint64 last);
    // Position of id in the ascending list, or -1.
    static qint64 IdIndex(qint64 id, const QVector<qint64>& ids);

    // Per configuration: 6 integers per triangle (three corner pairs).
    QVector<QVector<qint64>> m_cubeEdgeLists;
    // Per configuration: the base configuration (0-14) it was generated from.
    QVector<qint64> m_cubeBaseCases;
    // Per configuration: the first integer of its edge list and its length.
    QVector<qint64*> m_cubeEdgeData;
    QVector<qint64> m_cubeEdgeSizes;
};

// The process-wide marching-cube tables.
CAlgebra* Algebra();
