// CSelkaUnsBlockDataDock: the Selka and CGNS Unstructured module types and
// the Selka block's grid scale.
#include "modules/unstructured/selka/selkaunsblockdatadock.h"

#include "modules/unstructured/selka/unsblock.h"

// Joins the generic unstructured block dock to CUnsBlock by overriding its hooks. A checked cast
// guards both scale hooks, so an item of another class is neither read nor written.
CSelkaUnsBlockDataDock::CSelkaUnsBlockDataDock(QWidget* parent)
    : CUnstructuredBlockDataDock(parent, QStringLiteral("CSelkaUnsBlockDataDock"))
{
}

CSelkaUnsBlockDataDock::~CSelkaUnsBlockDataDock() = default;

bool CSelkaUnsBlockDataDock::servesModuleType(qint64 moduleType) const
{
    return moduleType == 2 || moduleType == 8;
}

// On false, scale keeps the caller's value, so test the result before using it.
bool CSelkaUnsBlockDataDock::readGridScale(const CItem* item, double& scale) const
{
    const auto* block = dynamic_cast<const CUnsBlock*>(item);
    if (!block)
        return false;
    scale = block->getGridScale();
    return true;
}

void CSelkaUnsBlockDataDock::writeGridScale(CItem* item, double scale) const
{
    if (auto* block = dynamic_cast<CUnsBlock*>(item))
        block->setGridScale(scale);
}
