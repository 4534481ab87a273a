// CDravoSolverDataDock: construction and binding.
#include "modules/unstructured/dravosolverdatadock.h"

// Builds an empty dock with a fallback object name, a start size and a title. Binding it to a
// simulation only stores the id and refreshes nothing.
CDravoSolverDataDock::CDravoSolverDataDock(QWidget* parent)
    : CDockWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CDravoSolverDataDock"));
    resize(713, 919);
    setWindowTitle(QStringLiteral("Solver"));
    setWidget(new QWidget(this));
}

CDravoSolverDataDock::~CDravoSolverDataDock() = default;

void CDravoSolverDataDock::setSimulationId(qint64 simulationId)
{
    m_nSimulationId = simulationId;
}
