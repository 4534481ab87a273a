// A window command's computations as tasks, the simulation's views held.
#include "simulation/computingscope.h"

#include "simulation/widgetmanager.h"
#include "variables/variable.h"
#include "variables/variablemanager.h"

// Holds the simulation's view drawing back for the lifetime of the object, so leaving the scope
// early also lifts the block. The destructor's body lifts it before the task scope member is
// destroyed.
CComputingScope::CComputingScope(qint64 simulationId, const QString& label)
    : m_scope(label), m_simulationId(simulationId)
{
    WidgetManager()->blockSimulationViewDrawing(m_simulationId, true);
}

CComputingScope::~CComputingScope()
{
    WidgetManager()->blockSimulationViewDrawing(m_simulationId, false);
}

QString CComputingScope::label(qint64 variableId)
{
    // Both -1 and an id without a variable give "Computing the values...".
    const IVariable* variable = variableId == -1 ? nullptr : VariableManager()->getVariable(variableId);
    return QStringLiteral("Computing %1...").arg(variable ? variable->getName() : QStringLiteral("the values"));
}
