// CISOSurfaceCutter computes the iso-surface of one grid item: the triangles
// on which a scalar takes one value, found by marching cubes over the boxes
// of a structured block whose value range holds the value, or by cutting the
// edges of the tetrahedra, pyramids, prisms and hexahedra of an unstructured
// grid and fanning each cut polygon. Every point keeps the two nodes of its
// grid edge and the weight of the first, so that any field can be carried to
// it. Stateless; runs on the thread that asks.
#pragma once

#include "core/dvector3d.h"
#include "core/ivector3d.h"

#include <QVector>

class IGrid;
class IStructredSolution;
class ISolution;
class CUnstructuredGrid;

class CISOSurfaceCutter
{
public:
    // One item's cloud: three points per triangle, with (I, J, K) edge ends
    // in a block and (node number, 0, 0) in an unstructured grid.
    struct SCloud
    {
        QVector<DVector3D> points;
        QVector<IVector3D> nodeA;
        QVector<IVector3D> nodeB;
        QVector<double> weights;
        void clear();
        int size() const { return points.size(); }
    };

    // A computed solution kept from one cut of an item to the next (its
    // iso value moved), with every value evaluated once: kept while the
    // variable, the time code and the solutions' revision stay.
    struct SKeptSolution
    {
        SKeptSolution() = default;
        ~SKeptSolution() { clear(); }
        SKeptSolution(const SKeptSolution&) = delete;
        SKeptSolution& operator=(const SKeptSolution&) = delete;
        // Disposes the solution.
        void clear();

        ISolution* solution = nullptr;
        qint64 variableId = -1;
        double timeCode = 0.0;
        quint64 revision = 0;
    };

    // The iso-surface of the item's grid at the time code; empty without a
    // known variable, a grid or a solution. With kept, a computed variable's
    // values are evaluated once and kept there for the next cuts.
    static void cutItem(qint64 simulationId, qint64 itemId, qint64 variableId, double isoValue, double timeCode,
                        SCloud& cloud, SKeptSolution* kept = nullptr);
    // Marching cubes over a block; cell-centred values take the cell centres
    // (with the tolerance) as positions. Read straight from their arrays,
    // the boxes are swept on up to threads threads (0: as many as the
    // machine has), giving the same triangles in the same order.
    static void cutStructured(IGrid* grid, IStructredSolution* solution, double isoValue, bool cellCentred,
                              double tolerance, SCloud& cloud, int threads = 0);
    // The cut of the cells of an unstructured grid; positions come from
    // points (the grid as fetched, possibly transformed).
    static void cutUnstructured(CUnstructuredGrid* topology, IGrid* points, ISolution* solution, double isoValue,
                                SCloud& cloud);
    // The same cut with the node values given (one per node of the
    // topology); a cell naming a node outside them, or listing fewer nodes
    // than its shape has corners, is left out.
    static void cutCells(CUnstructuredGrid* topology, IGrid* points, const QVector<double>& nodeValues,
                         double isoValue, SCloud& cloud);
};
