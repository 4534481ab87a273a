// The zone hit test of the test document kind.
#include "support/hittestsimulation.h"

#include "model/grid.h"
#include "model/gridmanager.h"
#include "model/solution.h"
#include "model/solutionmanager.h"
#include "simulation/item.h"

#include <algorithm>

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
        // The node coordinates, read once: the cells whose corner box is far
        // from the point are passed over without the grid's own test, which
        // reads the eight corners one by one and rejects them by that box.
        grid->getP(qint64(0));
        const double* xyz[3] = {grid->getDoubleVec(AXIS_X), grid->getDoubleVec(AXIS_Y), grid->getDoubleVec(AXIS_Z)};
        const bool direct = xyz[0] && xyz[1] && xyz[2] && grid->getDimension() == n;
        // Whether the point lies in the box lo..hi, widened by a margin far
        // wider than the grid's own, so no cell the grid takes is left out.
        auto inWidenedBox = [x, y, z](const double* lo, const double* hi) {
            const double margin = 1e-6 * std::max({hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]}) + 1e-12;
            const double p[3] = {x, y, z};
            for (int a = 0; a < 3; ++a)
                if (p[a] < lo[a] - margin || p[a] > hi[a] + margin)
                    return false;
            return true;
        };
        auto nearBox = [&](qint64 i, qint64 j, qint64 k) {
            if (!direct)
                return true;
            double lo[3], hi[3];
            for (int c = 0; c < 8; ++c) {
                const qint64 node = (i + (c & 1)) + n.x * ((j + ((c >> 1) & 1)) + n.y * (k + ((c >> 2) & 1)));
                for (int a = 0; a < 3; ++a) {
                    const double v = xyz[a][node];
                    lo[a] = c ? std::min(lo[a], v) : v;
                    hi[a] = c ? std::max(hi[a], v) : v;
                }
            }
            return inWidenedBox(lo, hi);
        };
        auto contains = [&](qint64 c) {
            const qint64 i = c % n.x, j = (c / n.x) % n.y, k = c / (n.x * n.y);
            if (i > n.x - 2 || j > n.y - 2 || k > n.z - 2 || !nearBox(i, j, k))
                return false;
            return grid->IsPointInsideCell(p, i + 1, j + 1, k + 1) && !blanked(hole, i + 1, j + 1, k + 1);
        };
        // Whether the point lies in the box of the nodes of layers k0..k1
        // and rows j0..j1, widened as nearBox widens a cell's: a cell in
        // them has a smaller box and margin, so where this says no, nearBox
        // says no to each of their cells, and they are passed over whole.
        auto nearNodes = [&](qint64 j0, qint64 j1, qint64 k0, qint64 k1) {
            if (!direct)
                return true;
            double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
            bool first = true;
            for (qint64 k = k0; k <= k1; ++k)
                for (qint64 j = j0; j <= j1; ++j) {
                    const qint64 row = n.x * (j + n.y * k);
                    for (int a = 0; a < 3; ++a) {
                        const double* v = xyz[a] + row;
                        const auto [low, high] = std::minmax_element(v, v + n.x);
                        lo[a] = first ? *low : std::min(lo[a], *low);
                        hi[a] = first ? *high : std::max(hi[a], *high);
                    }
                    first = false;
                }
            return inWidenedBox(lo, hi);
        };
        qint64 found = -1;
        if (zone == hintZone && hintCell >= 0 && hintCell < n.x * n.y * n.z && contains(hintCell))
            found = hintCell;
        // The cells in their order, as one pass over them all would take them.
        for (qint64 k = 0; found < 0 && n.x > 1 && k + 1 < n.z; ++k) {
            if (!nearNodes(0, n.y - 1, k, k + 1))
                continue;
            for (qint64 j = 0; found < 0 && j + 1 < n.y; ++j) {
                if (!nearNodes(j, j + 1, k, k + 1))
                    continue;
                const qint64 row = n.x * (j + n.y * k);
                for (qint64 c = row; found < 0 && c < row + n.x; ++c)
                    if (contains(c))
                        found = c;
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
