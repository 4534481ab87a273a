// CUnstructuredBCSelectable is the base of the face selectables of the
// boundary conditions of unstructured blocks: one per boundary condition and
// view, a row under its block in the item panel (name and type), the
// boundary's polygons drawn as a wireframe, and a subject that coordinate
// surfaces and extreme points can work on (plane offsets of its nodes and
// its cut by a plane). The Selka and Dravo face selectables derive from it.
#pragma once

#include "selectables/selectable.h"

#include <QString>
#include <QStringList>
#include <QVector>

class CUnsBCDrawable;
class CUnstructuredBlock;
class CUnstructuredGrid;
class IGrid;

class CUnstructuredBCSelectable : public CSelectable
{
    Q_OBJECT

public:
    CUnstructuredBCSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 itemId, qint64 bcId,
                              QString bcName);
    ~CUnstructuredBCSelectable() override;

    // "Face <name> [<type>]", empty when the simulation or block is gone.
    QString getStatusbarString() const override;
    // Column 0 the BC's name, column 1 its type's display name; empty for
    // other columns or when the simulation or block is gone.
    QString getColumnText(qint64 column) const override;

    // The range of n·p over the boundary's nodes as displayed at the time
    // code (the normal used as given); (1, 0) when there is none.
    QPair<double, double> calculatePlaneNormalRange(DVector3D normal, double timeCode) const override;
    // The cut of the boundary's polygons by the plane at the time code, in
    // the block's displayed coordinates. The point outputs and the last list
    // are replaced by the cut (emptied when it finds nothing); without a
    // grid, an unstructured grid or polygons nothing is touched.
    void calculatePlaneIntersection(double timeCode, DVector4D plane, QVector<DVector3D>& points,
                                    QVector<IVector3D>& firstNodes, QVector<IVector3D>& secondNodes,
                                    QVector<double>& weights, QVector<IVector3D>& cutList,
                                    QVector<QVector<qint64>>& polylines,
                                    QVector<qint64>& polylineList) const override;

    // The id of the boundary condition in its block ("BC.<id>.Name"); the
    // boundary's position in the grid's boundary list, counted from 1.
    virtual qint64 getBCId() const;

    // The unstructured grid behind a grid (its base grid, also behind the
    // views of a moved or flipped block), or null.
    static CUnstructuredGrid* getCompactUnstructuredGrid(IGrid* grid);
    // The boundary's polygons in the grid's boundary lists, or null when the
    // BC id has no entry.
    const QVector<QVector<qint64>>* findBCPolygonList(CUnstructuredGrid* grid) const;

    // The block's "BC.<id>.Name" for a new selectable; empty without the
    // simulation or the block.
    static QString findBCName(qint64 simulationId, qint64 itemId, qint64 bcId);

protected:
    // The display names of the solver's boundary-condition types.
    virtual const QStringList& getBCTypeDisplayNameList() const = 0;
    // The block of the selectable, or null.
    CUnstructuredBlock* findBlock() const;

    qint64 m_nBCId;
    CUnsBCDrawable* m_pDrawable = nullptr;

private:
    // The display name of the BC's type; empty outside the list.
    QString typeDisplayName(CUnstructuredBlock* block) const;
};
