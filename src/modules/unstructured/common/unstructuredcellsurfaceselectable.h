// CUnstructuredCellSurfaceSelectable draws the surface of an unstructured
// block's cells when none of its boundaries could be read (all of them left
// out, or none in the file): the grid keeps that surface under
// CUnstructuredGrid::cellSurfaceName() among its boundary polygons. It
// belongs to the block (the "Blocks" display mask, the block dock on a
// double-click), stands for no boundary condition and is no main selectable.
#pragma once

#include "modules/unstructured/common/unstructuredbcselectable.h"

class CUnstructuredCellSurfaceSelectable : public CUnstructuredBCSelectable
{
    Q_OBJECT

public:
    // Registered with the selectable manager.
    CUnstructuredCellSurfaceSelectable(qint64 simulationId, qint64 viewId, qint64 itemId);
    ~CUnstructuredCellSurfaceSelectable() override;

    // "Cells of <block name>".
    QString getStatusbarString() const override;
    // Column 0 "Cells", the others empty.
    QString getColumnText(qint64 column) const override;
    ISelectable* createDuplicate(qint64 viewId, qint64 itemId) override;

protected:
    const QStringList& getBCTypeDisplayNameList() const override;
};
