// The region phantom's selectable.
#include "modules/nubra/selectables/regionselectable.h"

#include "modules/nubra/selectables/internal/phantomselectables.h"
#include "render/regiondrawable.h"

// Shows a phantom through a single region drawable, which the constructor creates and hands to the
// shared phantom helper. The shape lives in that drawable alone, so a duplicate reads the corners
// from there and gets the current box, not the one given at construction.
CRegionSelectable::CRegionSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 phantomItemId,
                                     DVector3D start, DVector3D end)
    : CItemSelectable(mask, simulationId, viewId, phantomItemId, false)
{
    m_pDrawable = new CRegionDrawable(simulationId, viewId, phantomItemId, start, end);
    adoptPhantomDrawable(this, m_pDrawable);
}

CRegionSelectable::~CRegionSelectable() { unregister(); }

ISelectable* CRegionSelectable::createDuplicate(qint64 viewId, qint64 itemId)
{
    auto* duplicate =
        new CRegionSelectable(getMask(), getSimulationId(), viewId, itemId, m_pDrawable->m_start, m_pDrawable->m_end);
    return copyPhantomDisplay(this, duplicate);
}
