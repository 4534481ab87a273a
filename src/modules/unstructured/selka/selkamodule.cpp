// CSelkaModule: Selka's documents, vocabulary, docks and run dialog.
#include "modules/unstructured/selka/selkamodule.h"

#include "modules/unstructured/selka/selkabcdatadock.h"
#include "modules/unstructured/selka/selkarundialog.h"
#include "modules/unstructured/selka/selkasimulation.h"
#include "modules/unstructured/selka/selkasolverdatadock.h"
#include "modules/unstructured/selka/selkaunsblockdatadock.h"
#include "modules/unstructured/common/unstructuredparsers.h"

CSelkaModule::CSelkaModule()
    : CUnstructuredSolverModule(MODULE_SELKA, QStringLiteral("Selka"))
{
}

ISimulation* CSelkaModule::createSimulationInstance() const
{
    return new CSelkaSimulation;
}

void CSelkaModule::extractModuleData()
{
    extractSelkaData();
    ExtractComponents();
}

void CSelkaModule::initializeDockWidgets()
{
    addDockWidget(new CSelkaUnsBlockDataDock(nullptr));
    addDockWidget(new CSelkaBCDataDock(nullptr));
    m_pSolverDock = new CSelkaSolverDataDock(nullptr);
    addDockWidget(m_pSolverDock);
}

bool CSelkaModule::showRunDialog(qint64 simulationId)
{
    return execRunDialog<CSelkaRunDialog>(simulationId);
}

void CSelkaModule::showSolverDock(qint64 simulationId)
{
    showDockOn(m_pSolverDock, simulationId);
}
