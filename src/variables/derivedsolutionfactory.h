// CDerivedSolutionFactory builds, for the solution registry, the solutions of
// variables computed from other variables: velocity-gradient quantities and
// formulas or vectors of other variables, structured when every parent is.
// The variable registry installs it in the model layer when it is constructed.
#pragma once

#include "model/derivedsolutionfactory.h"

class CDerivedSolutionFactory : public IDerivedSolutionFactory
{
public:
    ISolution* createDerivedSolution(long long variableId, long long simulationId, long long itemId, double timeCode,
                                     const QVector<ISolution*>& parents,
                                     const QVector<SFieldExprParentContext>& contexts) override;
    // Drops the simulation's gradient fields, node adjacencies and kept
    // formula values.
    void invalidateSimulation(long long simulationId) override;
};

CDerivedSolutionFactory* DerivedSolutionFactory();
