// A gently curved structured block (parallelepiped cells) for the plane-cut tests: its Plot3D grid
// and function files (f = x + 2y + 3z, g = x/2 - y carried as the vector
// (g, g, g), and a hole field that blanks one column of nodes), a test
// document item that holds them, and stand-in selectables whose cut is the
// block's own (or a fixed cloud), registered with a stand-in registry.
#pragma once

#include "core/dvector3d.h"
#include "core/ivector3d.h"
#include "simulation/planeintersector.h"
#include "support/standinregistry.h"

#include <QString>
#include <QVector>

namespace cutblock
{
const IVector3D kDim(9, 7, 5);
// The blanked node column.
const qint64 kHoleI = 5;
const qint64 kHoleJ = 4;

DVector3D nodeAt(qint64 i, qint64 j, qint64 k);
inline double fAt(const DVector3D& p) { return p.x + 2.0 * p.y + 3.0 * p.z; }
inline double gAt(const DVector3D& p) { return 0.5 * p.x - p.y; }
inline bool isBlanked(const IVector3D& node) { return node.x == kHoleI && node.y == kHoleJ; }

// Single-block little-endian C binary Plot3D files in double precision.
bool writeGrid(const QString& path);
// A one-variable function file of the field at every node.
bool writeFunction(const QString& path, double (*field)(const IVector3D& node));
double fNode(const IVector3D& node);
double gNode(const IVector3D& node);
double holeNode(const IVector3D& node);

// The simulation, item and variables of the registered block.
struct SBlock
{
    qint64 simulationId = -1;
    qint64 itemId = -1;
    qint64 f = -1;
    qint64 g = -1;
    qint64 hole = -1;
    QString gridPath;
    QString fPath;
};
// Writes the files into the folder and registers a test document shown in
// the view with the block as its one item (grid type 1).
SBlock registerBlock(const QString& folder, qint64 viewId);
} // namespace cutblock

// A selectable whose cut is its item's whole grid; counts the cuts.
class CCutSelectable : public CStandInSelectable
{
public:
    using CStandInSelectable::CStandInSelectable;

    bool getCanCalculatePlaneIntersection() const override { return true; }
    void calculatePlaneIntersection(double timeCode, DVector4D plane, QVector<DVector3D>& points,
                                    QVector<IVector3D>& nodeA, QVector<IVector3D>& nodeB, QVector<double>& factors,
                                    QVector<IVector3D>& triangles, QVector<QVector<qint64>>& polygons,
                                    QVector<qint64>& uniquePoints) const override
    {
        ++m_cuts;
        CPlaneIntersector::cutItemGrid(m_simulationId, m_itemId, timeCode, plane, points, nodeA, nodeB, factors,
                                       triangles, polygons, uniquePoints);
    }
    QPair<double, double> calculatePlaneNormalRange(DVector3D normal, double timeCode) const override
    {
        return CPlaneIntersector::itemGridNormalRange(m_simulationId, m_itemId, normal, timeCode);
    }

    mutable int m_cuts = 0;
};

// A selectable whose cut is a fixed cloud, whatever the plane.
class CFixedCutSelectable : public CStandInSelectable
{
public:
    using CStandInSelectable::CStandInSelectable;

    bool getCanCalculatePlaneIntersection() const override { return true; }
    void calculatePlaneIntersection(double, DVector4D, QVector<DVector3D>& points, QVector<IVector3D>& nodeA,
                                    QVector<IVector3D>& nodeB, QVector<double>& factors,
                                    QVector<IVector3D>& triangles, QVector<QVector<qint64>>& polygons,
                                    QVector<qint64>& uniquePoints) const override
    {
        points = m_points;
        nodeA = m_nodeA;
        nodeB = m_nodeB;
        factors = m_factors;
        triangles += m_triangles;
        polygons += m_polygons;
        uniquePoints = m_uniquePoints;
    }

    QVector<DVector3D> m_points;
    QVector<IVector3D> m_nodeA;
    QVector<IVector3D> m_nodeB;
    QVector<double> m_factors;
    QVector<IVector3D> m_triangles;
    QVector<QVector<qint64>> m_polygons;
    QVector<qint64> m_uniquePoints;
};

// Adds a stand-in selectable of the kind to the registry with the next id.
template <typename T>
T* addStandIn(CStandInRegistry* registry, qint64 simulationId, qint64 viewId, qint64 itemId)
{
    auto* s = new T(registry, simulationId, viewId, itemId, registry->m_nextId++);
    registry->m_selectables.append(s);
    return s;
}
