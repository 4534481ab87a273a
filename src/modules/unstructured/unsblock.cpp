// CUnsBlock: the Selka block's face selectables and grid scale.
#include "modules/unstructured/unsblock.h"

#include "modules/unstructured/selkabcselectable.h"

// The setter passes the same 999999 that the getter falls back to, so the two literals must change
// together; a block without a scale reads as 999999, not 1.
void CUnsBlock::setGridScale(double scale) { setParameter(QStringLiteral("Grid.Scale"), scale, 999999.0); }
double CUnsBlock::getGridScale() const { return getParameterDouble(QStringLiteral("Grid.Scale"), 999999.0); }

ISelectable* CUnsBlock::newBCSelectable(qint64 viewId, qint64 bcId) const
{
    return new CSelkaBCSelectable(2, m_nSimulationId, viewId, m_nItemId, bcId, true);
}
