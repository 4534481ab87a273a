// CSelkaSolverDataDock: construction and binding.
#include "modules/unstructured/selkasolverdatadock.h"

CSelkaSolverDataDock::CSelkaSolverDataDock(QWidget* parent)
    : CDockWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CSelkaSolverDataDock"));
    resize(785, 919);
    setWindowTitle(QStringLiteral("Solver"));
    setWidget(new QWidget(this));
}

CSelkaSolverDataDock::~CSelkaSolverDataDock() = default;

void CSelkaSolverDataDock::setSimulationId(qint64 simulationId)
{
    m_nSimulationId = simulationId;
}
