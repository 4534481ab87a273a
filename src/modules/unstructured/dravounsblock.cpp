// CDravoUnsBlock: the Dravo block's face selectables and scale.
#include "modules/unstructured/dravounsblock.h"

#include "modules/unstructured/dravobcselectable.h"

// Keeps the scale as a block parameter. The setter and getter pass the same 999999 for not set,
// and the two values must stay equal.
void CDravoUnsBlock::setScale(double scale) { setParameter(QStringLiteral("Grid.Scale"), scale, 999999.0); }
double CDravoUnsBlock::getScale() const { return getParameterDouble(QStringLiteral("Grid.Scale"), 999999.0); }

ISelectable* CDravoUnsBlock::newBCSelectable(qint64 viewId, qint64 bcId) const
{
    return new CDravoBCSelectable(2, m_nSimulationId, viewId, m_nItemId, bcId, true);
}
