// The zone hit test of the test document kind.
#include "support/hittestsimulation.h"

#include "model/grid.h"
#include "model/gridmanager.h"
#include "model/solution.h"
#include "model/solutionmanager.h"
#include "simulation/item.h"

namespace {

bool blanked(IStructredSolution* hole, qint64 i, qint64 j, qint64 k)
{
    if (!hole)
        return false;
    for (int c = 0; c < 8; ++c)
        if (hole->getScalar(i + (c & 1), j + ((c >> 1) & 1), k + ((c >> 2) & 1)) != 1.0)
            return true;
    return false;
}

} // namespace

CHitTestSimulation::CHitTestSimulation()
{
    setModuleType(1);
}

CItem* CHitTestSimulation::zoneHitTest(qint64, double x, double y, double z, CItem* hintZone, qint64& cell,
                                       double timeCode)
{
    ++m_nHitTests;
    const DVector3D p(x, y, z);
    QVector<CItem*> zones = getItemList(0);
    if (hintZone && zones.removeOne(hintZone))
        zones.prepend(hintZone);
    const qint64 hintCell = cell;
    for (CItem* zone : qAsConst(zones)) {
        IGrid* grid = GridManager()->getGrid(getId(), zone->getItemId(), -1, timeCode);
        if (!grid)
            continue;
        IStructredSolution* hole = nullptr;
        if (m_nHoleVariable != -1)
            hole = dynamic_cast<IStructredSolution*>(SolutionManager()->getSolution(
                m_nHoleVariable, getId(), zone->getItemId(), timeCode, IVector3D(1, 1, 1),
                IVector3D(32000, 32000, 32000)));
        const IVector3D n = zone->getDimension();
        QVector<qint64> order;
        if (zone == hintZone && hintCell >= 0)
            order << hintCell;
        for (qint64 c = 0; c < n.x * n.y * n.z; ++c)
            order << c;
        qint64 found = -1;
        for (qint64 c : qAsConst(order)) {
            const qint64 i = c % n.x, j = (c / n.x) % n.y, k = c / (n.x * n.y);
            if (i > n.x - 2 || j > n.y - 2 || k > n.z - 2)
                continue;
            if (grid->IsPointInsideCell(p, i + 1, j + 1, k + 1) && !blanked(hole, i + 1, j + 1, k + 1)) {
                found = c;
                break;
            }
        }
        if (hole)
            hole->Dispose();
        grid->Dispose();
        if (found >= 0) {
            cell = found;
            return zone;
        }
    }
    cell = -1;
    return nullptr;
}
