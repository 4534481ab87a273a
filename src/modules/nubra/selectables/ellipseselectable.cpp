// The ellipse phantom's selectable.
#include "modules/nubra/selectables/ellipseselectable.h"

#include "modules/nubra/selectables/internal/phantomselectables.h"
#include "render/ellipsedrawable.h"

// Creates the ellipse's drawable first, because adoptPhantomDrawable lists it and registers the
// selectable in one go. Duplicating reads the shape back from the drawable and then copies the
// display state.
CEllipseSelectable::CEllipseSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 phantomItemId, double A,
                                       double B, double span)
    : CItemSelectable(mask, simulationId, viewId, phantomItemId, false)
{
    m_pDrawable = new CEllipseDrawable(simulationId, viewId, phantomItemId, A, B, span);
    adoptPhantomDrawable(this, m_pDrawable);
}

CEllipseSelectable::~CEllipseSelectable() { unregister(); }

ISelectable* CEllipseSelectable::createDuplicate(qint64 viewId, qint64 itemId)
{
    // The members m_dA, m_dB and m_dSpan hold the current shape, including changes made since
    // construction; this class keeps no copy of its own.
    auto* duplicate = new CEllipseSelectable(getMask(), getSimulationId(), viewId, itemId, m_pDrawable->m_dA,
                                             m_pDrawable->m_dB, m_pDrawable->m_dSpan);
    return copyPhantomDisplay(this, duplicate);
}
