// CDravoModule: Dravo's documents, vocabulary, docks and run dialog, and the
// Create Coordinate Surface action kept to analysed runs.
#include "modules/unstructured/dravo/dravomodule.h"

#include "modules/unstructured/dravo/dravobcdatadock.h"
#include "modules/unstructured/dravo/dravorundialog.h"
#include "modules/unstructured/dravo/dravosolverdatadock.h"
#include "modules/unstructured/dravo/dravosimulation.h"
#include "modules/unstructured/dravo/dravounsblockdatadock.h"
#include "modules/unstructured/common/unstructuredparsers.h"

#include <QAction>

// Plugs Dravo into the shared unstructured-solver module by supplying its simulation class,
// vocabulary, docks and run dialog. The solver dock made in initializeDockWidgets is kept in
// m_pSolverDock, which showSolverDock later uses, so the docks must be created first.
CDravoModule::CDravoModule()
    : CUnstructuredSolverModule(MODULE_DRAVO, QStringLiteral("Dravo"))
{
}

ISimulation* CDravoModule::createSimulationInstance() const
{
    return new CDravoSimulation;
}

void CDravoModule::extractModuleData()
{
    // Fills the Dravo vocabulary through a free function; the module keeps no copy of its own.
    extractDravoData();
}

void CDravoModule::initializeDockWidgets()
{
    addDockWidget(new CDravoUnsBlockDataDock(nullptr));
    addDockWidget(new CDravoBCDataDock(nullptr));
    m_pSolverDock = new CDravoSolverDataDock(nullptr);
    addDockWidget(m_pSolverDock);
}

void CDravoModule::onShowWidgets(ISimulation* simulation)
{
    // The action may not exist yet, hence the test; open mode 0 hides it and other modes show it.
    if (m_pCreateCoordinateSurfaceA)
        m_pCreateCoordinateSurfaceA->setVisible(getSimulationOpenMode(simulation) != 0);
}

bool CDravoModule::showRunDialog(qint64 simulationId)
{
    return execRunDialog<CDravoRunDialog>(simulationId);
}

void CDravoModule::showSolverDock(qint64 simulationId)
{
    showDockOn(m_pSolverDock, simulationId);
}
