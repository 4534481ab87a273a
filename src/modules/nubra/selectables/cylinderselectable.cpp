// The cylinder phantom's selectable.
#include "modules/nubra/selectables/cylinderselectable.h"

#include "modules/nubra/selectables/internal/phantomselectables.h"
#include "render/cylinderdrawable.h"

// Builds the cylinder's drawable and hands it to adoptPhantomDrawable, which links, lists and
// registers it. A duplicate takes its shape from the drawable, not from the constructor's
// arguments, so radii and span pushed in later carry over.
CCylinderSelectable::CCylinderSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 phantomItemId,
                                         QPointF R0, QPointF R1, double span)
    : CItemSelectable(mask, simulationId, viewId, phantomItemId, false)
{
    m_pDrawable = new CCylinderDrawable(simulationId, viewId, phantomItemId, R0, R1, span);
    adoptPhantomDrawable(this, m_pDrawable);
}

CCylinderSelectable::~CCylinderSelectable() { unregister(); }

ISelectable* CCylinderSelectable::createDuplicate(qint64 viewId, qint64 itemId)
{
    auto* duplicate = new CCylinderSelectable(getMask(), getSimulationId(), viewId, itemId, m_pDrawable->m_R0,
                                              m_pDrawable->m_R1, m_pDrawable->m_dSpan);
    // The duplicate was already registered by its constructor; only its display state is still to
    // be copied.
    return copyPhantomDisplay(this, duplicate);
}
