// Derived solutions for the solution registry.
#include "variables/derivedsolutionfactory.h"

#include "variables/formulavaluescache.h"
#include "variables/gradientfieldcache.h"
#include "variables/gradientscalarsolution.h"
#include "variables/gradientscalarvariable.h"
#include "variables/solutionvariable.h"
#include "variables/unstructredgradientscalarsolution.h"
#include "variables/unstructredsolutionvariable.h"
#include "variables/variablemanager.h"

// Builds the solution object for a derived variable from the solutions of its parents, and drops
// cached values by simulation. createDerivedSolution makes two choices: gradient scalar or
// formula, and structured or unstructured class. The new object is then asked whether it got its
// data, and is disposed of in favour of a null result if not. Callers therefore have to expect
// null, and must not use the parents afterwards, as the call takes them over.
CDerivedSolutionFactory* DerivedSolutionFactory()
{
    static CDerivedSolutionFactory factory;
    return &factory;
}

ISolution* CDerivedSolutionFactory::createDerivedSolution(long long variableId, long long simulationId,
                                                          long long itemId, double timeCode,
                                                          const QVector<ISolution*>& parents,
                                                          const QVector<SFieldExprParentContext>& contexts)
{
    IVariable* variable = VariableManager()->getVariable(variableId);
    if (!variable) {
        // The parents are released here because no solution object exists yet to take them.
        for (ISolution* parent : parents)
            parent->Dispose();
        return nullptr;
    }
    QVector<IStructredSolution*> structured;
    for (ISolution* parent : parents) {
        auto* block = dynamic_cast<IStructredSolution*>(parent);
        if (!block)
            break;
        structured.append(block);
    }
    // One parent of another kind sends the whole set down the unstructured path. With three
    // parents of which the second is not structured, the loop stops at size 1, and 1 != 3.
    const bool allStructured = structured.size() == parents.size();

    if (variable->getIsGradientScalar()) {
        auto* gradient = static_cast<CGradientScalarVariable*>(variable);
        const IVector3D velocity = gradient->getVelocityIds();
        ISolution* solution = nullptr;
        bool hasField = false;
        if (allStructured) {
            auto* s = new CGradientScalarSolution(structured, variableId, simulationId, itemId, timeCode, velocity.x,
                                                  velocity.y, velocity.z, gradient->getKind());
            hasField = s->getCore().getHasField();
            solution = s;
        } else {
            auto* s = new CUnstructredGradientScalarSolution(parents, variableId, simulationId, itemId, timeCode,
                                                             velocity.x, velocity.y, velocity.z, gradient->getKind());
            hasField = s->getCore().getHasField();
            solution = s;
        }
        // Only the solution is disposed of, since the parents were handed to its constructor.
        if (!hasField) {
            solution->Dispose();
            return nullptr;
        }
        return solution;
    }

    ISolution* solution = nullptr;
    bool usable = true;
    if (allStructured) {
        auto* s = new CSolutionVariable(structured, variableId, simulationId, itemId, timeCode, contexts);
        // A gather count of 0 means there was nothing to acquire, so the solution is usable; with
        // a count of 2 it is kept only if the acquisition succeeded.
        usable = s->getCore().getGatherCount() == 0 || s->getCore().getIsAcquired();
        solution = s;
    } else {
        auto* s = new CUnstructredSolutionVariable(parents, variableId, simulationId, itemId, timeCode, contexts);
        usable = s->getCore().getGatherCount() == 0 || s->getCore().getIsAcquired();
        solution = s;
    }
    if (!usable) {
        solution->Dispose();
        return nullptr;
    }
    return solution;
}

// Both caches are cleared for the simulation together, so that neither keeps values the other has
// dropped.
void CDerivedSolutionFactory::invalidateSimulation(long long simulationId)
{
    GradientFieldCache().invalidate(simulationId);
    FormulaValuesCache().invalidate(simulationId);
}
