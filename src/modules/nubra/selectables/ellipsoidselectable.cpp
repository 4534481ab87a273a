// The ellipsoid phantom's selectable.
#include "modules/nubra/selectables/ellipsoidselectable.h"

#include "modules/nubra/selectables/internal/phantomselectables.h"
#include "render/ellipsoiddrawable.h"

// Sets up an ellipsoid from two semi-axes, with no span, and registers it through the shared
// phantom steps. Duplicates are rebuilt from the drawable's current values under the given view
// and item.
CEllipsoidSelectable::CEllipsoidSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 phantomItemId,
                                           double A, double B)
    : CItemSelectable(mask, simulationId, viewId, phantomItemId, false)
{
    m_pDrawable = new CEllipsoidDrawable(simulationId, viewId, phantomItemId, A, B);
    adoptPhantomDrawable(this, m_pDrawable);
}

// Unregisters in this body, before the base class and its drawable list are destroyed.
CEllipsoidSelectable::~CEllipsoidSelectable() { unregister(); }

ISelectable* CEllipsoidSelectable::createDuplicate(qint64 viewId, qint64 itemId)
{
    auto* duplicate =
        new CEllipsoidSelectable(getMask(), getSimulationId(), viewId, itemId, m_pDrawable->m_dA, m_pDrawable->m_dB);
    return copyPhantomDisplay(this, duplicate);
}
