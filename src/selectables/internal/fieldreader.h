// SFieldReader fetches one variable's whole solution for a selectable's item
// and reads it at grid places: structured solutions by IJK, others by node
// index. Used by the extreme searches and surface integrals of selectables;
// the fetched solution goes to the caller's disposer.
#pragma once

#include "core/disposer.h"
#include "core/ivector3d.h"
#include "io/computationtask.h"
#include "model/solution.h"
#include "model/solutionmanager.h"
#include "variables/solutionvariable.h"
#include "variables/variable.h"
#include "variables/variablemanager.h"

struct SFieldReader
{
    ISolution* solution = nullptr;
    IStructredSolution* structured = nullptr;
    // The variable's position (1 nodes, 2 cells); nodes when absent.
    qint64 position = POSITION_NODES;

    explicit operator bool() const { return solution != nullptr; }
    double at(const IVector3D& ijk) const
    {
        return structured ? structured->getScalar(ijk.x, ijk.y, ijk.z) : solution->getScalar(ijk.x);
    }
    double atIndex(qint64 index) const { return solution->getScalar(index); }
    // A hole place: the hole solution exists and its value there is not 1.
    bool isHole(const IVector3D& ijk) const { return solution && at(ijk) != 1.0; }

    // A variable the manager knows, or null (also for -1).
    static IVariable* variable(qint64 id) { return id == -1 ? nullptr : VariableManager()->getVariable(id); }
    static IVariable* holeVariable(qint64 simulationId, qint64 position)
    {
        return VariableManager()->getHoleVariable(simulationId, VariablePosition_e(position));
    }
    // A formula's values evaluated over the fetched box at once, on threads
    // (as a computation where a window command opened a scope for it), so
    // that the reads after take them; false when the user stopped that.
    bool evaluate() const
    {
        auto* computed = dynamic_cast<CSolutionVariable*>(structured);
        return !computed || computed->evaluateAll() || !CComputationTask::CScope::stopped();
    }

    // The solution covering the IJK box between the corners (the whole block
    // by default).
    static SFieldReader fetch(const IVariable* variable, qint64 simulationId, qint64 itemId, double timeCode,
                              CDisposer& disposer, const IVector3D& first = IVector3D(1, 1, 1),
                              const IVector3D& last = IVector3D(32000, 32000, 32000))
    {
        SFieldReader reader;
        if (!variable)
            return reader;
        reader.position = variable->getPosition();
        reader.solution =
            SolutionManager()->getSolution(variable->getId(), simulationId, itemId, timeCode, first, last);
        disposer << reader.solution;
        reader.structured = dynamic_cast<IStructredSolution*>(reader.solution);
        return reader;
    }
    static SFieldReader fetch(qint64 variableId, qint64 simulationId, qint64 itemId, double timeCode,
                              CDisposer& disposer)
    {
        return fetch(variable(variableId), simulationId, itemId, timeCode, disposer);
    }
};
