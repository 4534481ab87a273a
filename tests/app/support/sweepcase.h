// The surface-dock tests' Plot3D case: two blocks, 33 x 17 x 9 and
// 9 x 9 x 9 nodes a tenth apart (the second moved 4 along x), with
// q1 = x² + y² + z², written as real files and imported into a document of
// the window's active view; block surfaces made on them as the program
// makes them and shaded by q1. Header-only.
#pragma once

#include "app/mainwindow.h"
#include "modules/plot3d/plot3dsimulation.h"
#include "modules/plot3d/support/importfixtures.h"
#include "modules/plot3d/support/plot3dfiles.h"
#include "selectables/surfaceselectable.h"
#include "simulation/item.h"
#include "simulation/simulationmanager.h"
#include "variables/variablemanager.h"

#include <QDir>

namespace sweepcase {

inline const QVector<IVector3D> kDims = {IVector3D(33, 17, 9), IVector3D(9, 9, 9)};

inline DVector3D node(int block, qint64 i, qint64 j, qint64 k)
{
    return DVector3D(0.1 * double(i) + (block == 1 ? 4.0 : 0.0), 0.1 * double(j), 0.1 * double(k));
}

inline std::array<double, 5> flow(const DVector3D& p)
{
    return {p.x * p.x + p.y * p.y + p.z * p.z, 0.1, 0.0, 0.0, 2.5};
}

// The case written into the folder and imported into a new document of the
// view, made the window's active one; null when that fails. Other blocks
// (their sizes and nodes) may stand for the case's own, with the same flow.
inline CPlot3DSimulation* openCase(CMainWindow& window, qint64 viewId, const QString& folder,
                                   const QVector<IVector3D>& dims = kDims,
                                   const plot3dfiles::NodeFunction& nodes = node)
{
    QDir().mkpath(folder);
    const QString grid = QDir(folder).filePath(QStringLiteral("blocks.x"));
    const QString q = QDir(folder).filePath(QStringLiteral("blocks.q"));
    if (!plot3dfiles::writeGrid(grid, dims, nodes) || !plot3dfiles::writeQ(q, dims, nodes, flow))
        return nullptr;
    auto* simulation = new CPlot3DSimulation;
    SimulationManager()->addSimulation(simulation, viewId);
    if (!simulation->updateComputationalData(plot3dimport::gridPack(grid), plot3dimport::probed(q), {}, false,
                                             false))
        return nullptr;
    simulation->setName(QStringLiteral("blocks"));
    SimulationManager()->setActiveSimulationId(viewId, simulation->getId());
    window.SlotActiveSimulationChanged();
    return simulation;
}

// The density of the document, "R" (q1).
inline qint64 densityVariable(const ISimulation* simulation)
{
    return VariableManager()->searchVariable(simulation->getId(), QStringLiteral("R"), POSITION_NODES);
}

// A block surface of the item at the constant index along the direction,
// over the whole block, shaded by the variable, under the item's main
// selectable as the program places it.
inline CSurfaceSelectable* addSurface(ISimulation* simulation, qint64 viewId, int block, Direction_e direction,
                                      qint64 index, qint64 variable)
{
    const qint64 itemId = simulation->getItemIdList(0).value(block, -1);
    CItem* item = simulation->getItem(itemId, -1);
    if (!item)
        return nullptr;
    auto* surface = new CSurfaceSelectable(1, simulation->getId(), viewId, itemId, direction, index,
                                           IVector3D(1, 1, 1), item->getDimension(), true);
    if (ISelectable* main = item->getMainSelectable(viewId))
        surface->setParent(main, true);
    surface->setDisplayType(DISPLAY_SHADED, false);
    if (variable >= 0) {
        surface->setScalarVariable(variable, false);
        surface->setColormapRange(QPointF(0.0, 12.0), false);
    }
    return surface;
}

} // namespace sweepcase
