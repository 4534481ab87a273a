// Collects the stored solutions that views over other solutions read: the
// union of their parents' own lists, each solution once, in order of first
// appearance.
#pragma once

#include "model/solution.h"

#include <QVector>

template <class Parent>
QVector<IStructredSolution*> collectParentSolutions(const QVector<Parent*>& parents)
{
    QVector<IStructredSolution*> result;
    for (Parent* parent : parents) {
        if (!parent)
            continue;
        for (IStructredSolution* leaf : parent->getParentSolutionList())
            if (!result.contains(leaf))
                result.append(leaf);
    }
    return result;
}
