// CSolutionVariableLookup: variable properties read from the variable registry.
#include "variables/solutionvariablelookup.h"

#include "variables/variable.h"
#include "variables/variablemanager.h"

// Looks the id up anew on each call; on false, info is left exactly as the caller passed it.
bool CSolutionVariableLookup::getVariableInfo(long long variableId, SSolutionVariableInfo& info) const
{
    const IVariable* variable = VariableManager()->getVariable(variableId);
    if (!variable)
        return false;
    // A registered variable that is not valid still gives true, so callers must check info.valid
    // as well as the result.
    info.valid = variable->getIsValid();
    info.native = variable->getIsNative();
    info.alwaysAvailable = variable->getIsAlwaysAvailable();
    info.type = variable->getType();
    info.simulationId = variable->getSimulationId();
    info.name = variable->getName();
    info.references = variable->getReferences();
    return true;
}

CSolutionVariableLookup* SolutionVariableLookup()
{
    // Constructed on the first call and shared by all callers, who must not delete it.
    static CSolutionVariableLookup lookup;
    return &lookup;
}
