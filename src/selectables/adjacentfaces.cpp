// collectAdjacentFaces: the adjacency walk over the face selectables of a view.
#include "selectables/adjacentfaces.h"

#include "core/dvector3d.h"
#include "model/grid.h"
#include "model/gridmanager.h"
#include "selectables/selectablemanager.h"
#include "selectables/surfaceselectable.h"
#include "simulation/selectable.h"
#include "simulation/simulationmanager.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>

// Starts from the selected faces and grows that list breadth first until no listed face has a new
// neighbour. A first pass measures a node box for the selectables of the kind, and the walk then
// calls isAdjacent just for pairs whose boxes touch. The lists filled in the first pass share one
// index, the position in the full list, so each selectable must add an entry to every one of them.
QVector<ISelectable*> collectAdjacentFaces(qint64 viewId, qint64 simulationId, qint64 faceMask)
{
    QVector<ISelectable*> chain = SelectableManager()->getSelectedSelectableList(viewId, simulationId, faceMask);
    if (chain.isEmpty())
        return chain;
    const QVector<ISelectable*> all = SelectableManager()->getSelectableList(viewId, simulationId, faceMask, false);
    QSet<ISelectable*> inChain(chain.begin(), chain.end());
    // The boxes of the faces' nodes: faces whose boxes do not touch cannot
    // share an edge, so only touching ones are asked (a face without a grid
    // is always asked).
    const double time = SimulationManager()->getSimulationTimeCode(viewId, simulationId, false);
    QHash<ISelectable*, int> index;
    QVector<CSurfaceSelectable*> surfaces;
    QVector<bool> visible, boxed;
    QVector<DVector3D> lower, upper;
    for (ISelectable* t : all) {
        index.insert(t, surfaces.size());
        auto* surface = dynamic_cast<CSurfaceSelectable*>(t);
        surfaces.append(surface);
        visible.append(t->getVisible(false));
        // Inverted infinite bounds let the first node set both corners.
        DVector3D lo(INFINITY, INFINITY, INFINITY), hi(-INFINITY, -INFINITY, -INFINITY);
        bool has = false;
        if (surface && surface->getFace() != -1) {
            if (IGrid* grid = GridManager()->getTransformGrid(simulationId, surface->getItemId(), time)) {
                const IVector3D a = surface->getIJKMin(), b = surface->getIJKMax(), n = grid->getDimension();
                // Clamping to 1..dimension keeps getP inside the grid: a range of 0..5 on 4 nodes
                // reads 1..4.
                for (qint64 k = std::max<qint64>(a.z, 1); k <= std::min(b.z, n.z); ++k)
                    for (qint64 j = std::max<qint64>(a.y, 1); j <= std::min(b.y, n.y); ++j)
                        for (qint64 i = std::max<qint64>(a.x, 1); i <= std::min(b.x, n.x); ++i) {
                            const DVector3D p = grid->getP(i, j, k);
                            lo = DVector3D(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
                            hi = DVector3D(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
                            has = true;
                        }
                grid->Dispose();
            }
        }
        boxed.append(has);
        lower.append(lo);
        upper.append(hi);
    }
    auto touching = [&](int a, int b) {
        if (!boxed[a] || !boxed[b])
            return true;
        const double margin = 1e-6;
        // A gap on one axis is enough to part two boxes. If one ends at x = 1.0 and the other
        // starts there, 1.0 - 1e-6 > 1.0 is false, so they still touch.
        return !(lower[a].x - margin > upper[b].x || lower[b].x - margin > upper[a].x ||
                 lower[a].y - margin > upper[b].y || lower[b].y - margin > upper[a].y ||
                 lower[a].z - margin > upper[b].z || lower[b].z - margin > upper[a].z);
    };
    // The size is read again on each turn, so faces appended below are walked from too; inChain
    // stops repeats, which ends the loop.
    for (int n = 0; n < chain.size(); ++n) {
        auto* s = dynamic_cast<CSurfaceSelectable*>(chain[n]);
        if (!s)
            continue;
        // A selected face missing from the full list gets -1 and skips the box test.
        const int self = index.value(chain[n], -1);
        for (int m = 0; m < all.size(); ++m) {
            if (!visible[m] || !surfaces[m] || inChain.contains(all[m]))
                continue;
            if (self >= 0 && !touching(self, m))
                continue;
            if (s->isAdjacent(surfaces[m])) {
                chain.append(all[m]);
                inChain.insert(all[m]);
            }
        }
    }
    return chain;
}
