// What the solution registry needs from the code that computes solutions from
// other solutions (formula, vector and gradient variables), which lives in a
// higher layer and installs itself here. Without a factory, variables that are
// neither read from files nor made of grid coordinates have no solutions.
#pragma once

#include "model/fieldexprparentcontext.h"

#include <QVector>

class ISolution;

class IDerivedSolutionFactory
{
public:
    virtual ~IDerivedSolutionFactory() = default;

    // Builds the solution of a derived variable at a simulation, item and
    // time code over the parent solutions the registry obtained for the
    // variable's references (in reference order), with where each parent was
    // obtained. The factory takes over one use of every parent in every case:
    // the built solution disposes them when it is deleted, and when nothing
    // can be built (null result) the factory disposes them before returning.
    // The caller disposes the built solution with Dispose().
    virtual ISolution* createDerivedSolution(long long variableId, long long simulationId, long long itemId,
                                             double timeCode, const QVector<ISolution*>& parents,
                                             const QVector<SFieldExprParentContext>& contexts) = 0;

    // Forgets whatever was computed from a simulation's solutions (gradient
    // fields), after the simulation's solution files changed.
    virtual void invalidateSimulation(long long simulationId) = 0;
};

// The installed factory, or null when none is installed.
void setDerivedSolutionFactory(IDerivedSolutionFactory* factory);
IDerivedSolutionFactory* derivedSolutionFactory();
