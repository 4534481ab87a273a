// New Selka and Dravo cases shown in a view, and what an import filled them
// with: BCs of a block, time levels, the file a block's grid reads at a time
// code with its lowest node coordinates and boundary names, and the files a
// node field reads at a time level. Header-only.
#pragma once

#include "model/grid.h"
#include "model/gridmanager.h"
#include "model/interpgrid.h"
#include "model/interpunstructredsolution.h"
#include "model/solutioncgns.h"
#include "model/solutionmanager.h"
#include "modules/unstructured/dravo/dravosimulation.h"
#include "modules/unstructured/selka/selkasimulation.h"
#include "modules/unstructured/common/unstructuredblock.h"
#include "simulation/simulationmanager.h"
#include "variables/variablemanager.h"

#include <QStringList>

#include <algorithm>

namespace resultprobe {

enum Kind_e
{
    SELKA,
    DRAVO
};

// A new, empty Selka or Dravo case shown in the view.
inline CUnstructuredSimulation* newShownCase(int kind, qint64 view)
{
    CUnstructuredSimulation* simulation =
        kind == SELKA ? static_cast<CUnstructuredSimulation*>(new CSelkaSimulation) : new CDravoSimulation;
    SimulationManager()->addSimulation(simulation, view);
    return simulation;
}

// "name:type" of each BC of the block, in id order.
inline QStringList bcsOf(CItem* item)
{
    auto* block = dynamic_cast<CUnstructuredBlock*>(item);
    QStringList out;
    if (!block)
        return out;
    for (qint64 id : block->getBCIdList())
        out << QStringLiteral("%1:%2").arg(block->getBCName(id)).arg(block->getBCType(id));
    return out;
}

// The time codes of the case's levels, ascending.
inline QVector<double> timeCodes(ISimulation* simulation)
{
    QVector<double> codes;
    for (qint64 i = 1; i <= simulation->getTimeCodeCount(); ++i)
        codes << simulation->TimeIndexToTimeCode(double(i));
    return codes;
}

struct SGridSeen
{
    QString file;
    double minX = 1e30;
    double maxX = -1e30;
    double minY = 1e30;
    QStringList bcs;
};

// The grid of a block (any sub-item) at a time code, the file of the level's
// own grid also where the registry hands out a blend; an empty file when the
// block has none.
inline SGridSeen gridOf(qint64 simulationId, qint64 itemId, double timeCode)
{
    SGridSeen seen;
    IGrid* grid = GridManager()->getGrid(simulationId, itemId, -1, timeCode);
    if (!grid)
        return seen;
    const IGrid* level = grid;
    if (auto* blend = dynamic_cast<CInterpGrid*>(grid))
        level = blend->getFirstWeight() >= 0.5 ? blend->getFirstGrid() : blend->getSecondGrid();
    seen.file = level->getFileName();
    for (qint64 n = 0; n < grid->getNodeCount(); ++n) {
        const DVector3D p = grid->getP(n);
        seen.minX = std::min(seen.minX, p.x);
        seen.maxX = std::max(seen.maxX, p.x);
        seen.minY = std::min(seen.minY, p.y);
    }
    seen.bcs = grid->getBCNameList(true);
    grid->Dispose();
    return seen;
}

// The files the node field of that name reads for item 1 at a time level
// (the level's own solution, also where the registry hands out a blend).
inline QStringList fieldFiles(qint64 simulationId, const QString& name, double timeCode)
{
    const long long variable = VariableManager()->searchVariable(simulationId, name, POSITION_NODES);
    ISolution* solution = SolutionManager()->getSolution(variable, simulationId, 1, timeCode, IVector3D(1, 1, 1),
                                                         IVector3D(32000, 32000, 32000));
    auto* cgns = dynamic_cast<CSolutionCGNS*>(solution);
    if (auto* blend = dynamic_cast<CInterpUnstructredSolution*>(solution))
        cgns = dynamic_cast<CSolutionCGNS*>(blend->getWeight() >= 0.5 ? blend->getFirst() : blend->getSecond());
    const QStringList files = cgns ? cgns->getFileNameList() : QStringList();
    if (solution)
        solution->Dispose();
    return files;
}

} // namespace resultprobe
