// CDravoUnsBlockDataDock: the Dravo module type and the Dravo block's scale.
#include "modules/unstructured/dravo/dravounsblockdatadock.h"

#include "simulation/moduleinterface.h"
#include "modules/unstructured/dravo/dravounsblock.h"

// Narrows the shared block dock to Dravo: one override picks the module type it answers for, and
// the other two carry the grid scale between dock and item through a cast to CDravoUnsBlock.
CDravoUnsBlockDataDock::CDravoUnsBlockDataDock(QWidget* parent)
    : CUnstructuredBlockDataDock(parent, QStringLiteral("CDravoUnsBlockDataDock"))
{
}

CDravoUnsBlockDataDock::~CDravoUnsBlockDataDock() = default;

bool CDravoUnsBlockDataDock::servesModuleType(qint64 moduleType) const
{
    return moduleType == MODULE_DRAVO;
}

bool CDravoUnsBlockDataDock::readGridScale(const CItem* item, double& scale) const
{
    const auto* block = dynamic_cast<const CDravoUnsBlock*>(item);
    // An item of another class leaves scale untouched, so test the result before reading scale.
    if (!block)
        return false;
    scale = block->getScale();
    return true;
}

void CDravoUnsBlockDataDock::writeGridScale(CItem* item, double scale) const
{
    if (auto* block = dynamic_cast<CDravoUnsBlock*>(item))
        block->setScale(scale);
}
