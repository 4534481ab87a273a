// The grids that hold data under a list of grids: the union of their
// getUsedGrids answers, first-seen order, each grid once.
#pragma once

#include "model/grid.h"

inline QVector<IGrid*> collectUsedGrids(const QVector<IGrid*>& grids)
{
    QVector<IGrid*> result;
    for (IGrid* grid : grids) {
        for (IGrid* used : grid->getUsedGrids()) {
            if (!result.contains(used))
                result.append(used);
        }
    }
    return result;
}
