// Selka and Dravo documents for the unstructured document tests: a document
// shown in views whose blocks have real CGNS grid files written by cgnslib
// (cgnsfixtures), registered by the block itself, with one boundary
// condition per boundary of the grid in the grid's order (walls by name).
// Header-only.
#pragma once

#include "cgnsfixtures.h"
#include "model/grid.h"
#include "model/gridmanager.h"
#include "modules/unstructured/common/unstructuredblock.h"
#include "modules/unstructured/common/unstructuredsimulation.h"
#include "simulation/simulationmanager.h"

#include <QDir>
#include <QStringList>

namespace unscase {

// The grid's BC names, read through the registry.
inline QStringList gridBCNames(qint64 simulationId, qint64 itemId)
{
    IGrid* grid = GridManager()->getGrid(simulationId, itemId, -1, -1.0);
    if (!grid)
        return {};
    const QStringList names = grid->getBCNameList(true);
    grid->Dispose();
    return names;
}

// A block of the grid file, named name, with its BCs (type 0 for names that
// hold "wall", 4 otherwise) and, when asked, its selectables in every view.
inline CUnstructuredBlock* addBlock(CUnstructuredSimulation* simulation, const QString& path, const QString& name,
                                    bool selectables = true)
{
    const qint64 itemId = simulation->createItem(0, -1, false, -1, -1, 0);
    auto* block = dynamic_cast<CUnstructuredBlock*>(simulation->getItem(itemId, -1));
    block->setName(name, 0);
    block->setParameter(QStringLiteral("Grid.AbsoluteFileName"), path, QString());
    block->registerGrid();
    for (const QString& bc : gridBCNames(simulation->getId(), itemId))
        block->createBC(bc, bc.contains(QStringLiteral("wall"), Qt::CaseInsensitive) ? 0 : 4, false);
    if (selectables)
        block->createSelectable(-1);
    return block;
}

// A unit cube of n^3 hexahedra shifted along x, its six sides the BCs
// "xmin", "xmax", "ymin", "ymax", "zmin" and "wall" (z = 1), in the folder.
inline QString writeCube(const QString& folder, const QString& file, int n, double shift)
{
    const QString path = QDir(folder).filePath(file);
    const cgnsfixtures::SMeshZone zone =
        cgnsfixtures::cubeZone(n, shift, {"xmin", "xmax", "ymin", "ymax", "zmin", "wall"});
    return cgnsfixtures::writeMesh(path, {zone}) ? path : QString();
}

} // namespace unscase
