// CUnstructuredCellSurfaceSelectable: the cell surface of a block without
// readable boundaries.
#include "modules/unstructured/common/unstructuredcellsurfaceselectable.h"

#include "model/unstructuredgrid.h"
#include "modules/unstructured/common/unstructuredblock.h"
#include "selectables/selectablemanager.h"

namespace {

// The block's display mask bit.
constexpr qint64 kBlockMask = 1;

} // namespace

// Passes -1 as the boundary condition id, since it stands for none, and the cell surface's name in
// place of a boundary's. With the block's mask bit, a double-click on it gets through the block
// dock's mask check.
CUnstructuredCellSurfaceSelectable::CUnstructuredCellSurfaceSelectable(qint64 simulationId, qint64 viewId,
                                                                       qint64 itemId)
    : CUnstructuredBCSelectable(kBlockMask, simulationId, viewId, itemId, -1, CUnstructuredGrid::cellSurfaceName())
{
    setIsMainSelectable(false);
    // Registered last, after the main flag is set; the destructor undoes it with unregister.
    SelectableManager()->addSelectable(this);
}

CUnstructuredCellSurfaceSelectable::~CUnstructuredCellSurfaceSelectable() { unregister(); }

QString CUnstructuredCellSurfaceSelectable::getStatusbarString() const
{
    CUnstructuredBlock* block = findBlock();
    return block ? QStringLiteral("Cells of %1").arg(block->getName(0)) : QString();
}

QString CUnstructuredCellSurfaceSelectable::getColumnText(qint64 column) const
{
    return column == 0 ? QStringLiteral("Cells") : QString();
}

ISelectable* CUnstructuredCellSurfaceSelectable::createDuplicate(qint64 viewId, qint64 itemId)
{
    // The constructor has already registered the duplicate when its data is copied. The display
    // state then goes through the saved bytes, read back as version 1.7.
    auto* duplicate = new CUnstructuredCellSurfaceSelectable(getSimulationId(), viewId, itemId);
    duplicate->copySelectableData(this);
    duplicate->loadDispFromByteArray(saveDispToByteArray(), 1.7);
    return duplicate;
}

const QStringList& CUnstructuredCellSurfaceSelectable::getBCTypeDisplayNameList() const
{
    // Static because the function returns a reference, which must outlive the call.
    static const QStringList none;
    return none;
}
