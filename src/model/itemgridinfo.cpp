// ItemGridInfo: counts and cached identification bytes of an item's grid.
#include "model/itemgridinfo.h"

#include "model/grid.h"
#include "model/grididentification.h"
#include "model/gridmanager.h"

namespace {

// Takes a use of the item's grid, calls the given count method on it and gives the use back. The
// count is read before Dispose(), since the grid may not outlive that call.
qint64 gridCount(qint64 simulationId, qint64 itemId, qint64 (IGrid::*count)())
{
    IGrid* grid = GridManager()->getGrid(simulationId, itemId, -1, -1.0);
    if (!grid)
        return 0;
    const qint64 result = (grid->*count)();
    grid->Dispose();
    return result;
}

} // namespace

namespace ItemGridInfo {

qint64 nodeCount(qint64 simulationId, qint64 itemId)
{
    return gridCount(simulationId, itemId, &IGrid::getNodeCount);
}

qint64 cellCount(qint64 simulationId, qint64 itemId)
{
    return gridCount(simulationId, itemId, &IGrid::getCellCount);
}

// A filled cache is returned without looking at the grid, so whoever changes the grid must clear
// it. An empty result doesn't count as cached, and the next call tries again.
QByteArray structuredEntityIdentification(qint64 simulationId, qint64 itemId, QByteArray& entityCache)
{
    if (!entityCache.isEmpty())
        return entityCache;
    IGrid* grid = GridManager()->getGrid(simulationId, itemId, -1, -1.0);
    if (!grid)
        return entityCache;
    // The leading :: selects the global function that builds the bytes, not this function of the
    // same name.
    entityCache = ::structuredEntityIdentification(grid);
    grid->Dispose();
    return entityCache;
}

QByteArray structuredCompleteIdentification(qint64 simulationId, qint64 itemId, QByteArray& entityCache,
                                            QByteArray& completeCache)
{
    if (!completeCache.isEmpty())
        return completeCache;
    IGrid* grid = GridManager()->getGrid(simulationId, itemId, -1, -1.0);
    if (!grid)
        return completeCache;
    // This goes through the entity cache and may fill it as a side effect; the use held here keeps
    // the grid alive meanwhile.
    const QByteArray entity = structuredEntityIdentification(simulationId, itemId, entityCache);
    completeCache = ::structuredCompleteIdentification(grid, entity);
    grid->Dispose();
    return completeCache;
}

} // namespace ItemGridInfo
