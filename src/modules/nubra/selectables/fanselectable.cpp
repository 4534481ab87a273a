// The fan phantom's selectable.
#include "modules/nubra/selectables/fanselectable.h"

#include "modules/nubra/selectables/internal/phantomselectables.h"
#include "render/fandrawable.h"

// Passes the fan's points and span to a new drawable, which from then on is the one place this
// class reads them from. Duplication depends on that, as it takes both from the drawable.
CFanSelectable::CFanSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 phantomItemId,
                               QVector<DVector3D> points, double span)
    : CItemSelectable(mask, simulationId, viewId, phantomItemId, false)
{
    m_pDrawable = new CFanDrawable(simulationId, viewId, phantomItemId, points, span);
    adoptPhantomDrawable(this, m_pDrawable);
}

CFanSelectable::~CFanSelectable() { unregister(); }

ISelectable* CFanSelectable::createDuplicate(qint64 viewId, qint64 itemId)
{
    auto* duplicate =
        new CFanSelectable(getMask(), getSimulationId(), viewId, itemId, m_pDrawable->m_points, m_pDrawable->m_dSpan);
    // Called last because it needs a fully constructed duplicate to write the display state into.
    return copyPhantomDisplay(this, duplicate);
}
