// CDravoModule: Dravo's documents, vocabulary, docks and run dialog, and the
// forwarders of the module's commands to the Dravo document.
#include "modules/unstructured/dravo/dravomodule.h"

#include "modules/unstructured/dravo/dravobcdatadock.h"
#include "modules/unstructured/dravo/dravorundialog.h"
#include "modules/unstructured/dravo/dravosolverdatadock.h"
#include "modules/unstructured/dravo/dravosimulation.h"
#include "modules/unstructured/dravo/dravounsblockdatadock.h"
#include "modules/unstructured/common/internal/unsmodulecast.h"
#include "modules/unstructured/common/unstructuredparsers.h"

#include <QAction>

CDravoModule::CDravoModule()
    : CUnstructuredSolverModule(MODULE_DRAVO, QStringLiteral("Dravo"))
{
}

ISimulation* CDravoModule::createSimulationInstance() const
{
    return new CDravoSimulation;
}

void CDravoModule::setSimulationOpenMode(ISimulation* simulation, qint64 mode) const
{
    if (CUnstructuredSimulation* document = unstructuredDocument(simulation))
        document->setOpenMode(mode);
}

qint64 CDravoModule::getSimulationOpenMode(ISimulation* simulation) const
{
    const CUnstructuredSimulation* document = unstructuredDocument(simulation);
    return document ? document->getOpenMode() : getEditOpenMode();
}

void CDravoModule::extractModuleData()
{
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
    if (m_pCreateCoordinateSurfaceA)
        m_pCreateCoordinateSurfaceA->setVisible(getSimulationOpenMode(simulation) != 0);
}

void CDravoModule::simCreateCoordinateSurface(ISimulation* simulation, qint64 viewId, bool interactive)
{
    if (CUnstructuredSimulation* document = unstructuredDocument(simulation))
        document->createCoordinateSurface(viewId, interactive);
}

void CDravoModule::simCreateISOSurface(ISimulation* simulation, qint64 viewId, bool interactive)
{
    if (CUnstructuredSimulation* document = unstructuredDocument(simulation))
        document->createISOSurface(viewId, interactive);
}

void CDravoModule::simCreateExtremePoint(ISimulation* simulation, qint64 viewId, bool interactive)
{
    if (simulation)
        simulation->createExtremePoint(viewId, interactive);
}

void CDravoModule::simCreateStreamline(ISimulation* simulation, qint64 viewId, bool interactive)
{
    if (CUnstructuredSimulation* document = unstructuredDocument(simulation))
        document->createStreamline(viewId, interactive);
}

void CDravoModule::simImportCgns(ISimulation* simulation)
{
    if (CUnstructuredSimulation* document = unstructuredDocument(simulation))
        document->importCgnsFiles();
}

bool CDravoModule::simLoadAnalyze(ISimulation* simulation) const
{
    CUnstructuredSimulation* document = unstructuredDocument(simulation);
    return document && document->loadAnalyzeSimulation(true, true);
}

void CDravoModule::simRefreshAnalyze(ISimulation* simulation) const
{
    if (CUnstructuredSimulation* document = unstructuredDocument(simulation))
        document->refreshAnalyzeSimulation();
}

void CDravoModule::simLoadAdditionalTransient(ISimulation* simulation) const
{
    if (CUnstructuredSimulation* document = unstructuredDocument(simulation))
        document->loadAdditionalTransientData();
}

bool CDravoModule::simImportFvlayoutRoot(ISimulation* simulation) const
{
    CUnstructuredSimulation* document = unstructuredDocument(simulation);
    return document && document->importFvlayoutRootFile();
}

bool CDravoModule::showRunDialog(qint64 simulationId)
{
    CDravoRunDialog dialog(nullptr);
    dialog.setSimulationId(simulationId);
    // A dialog that found no simulation to bind to is not shown.
    if (dialog.getSimulationId() == -1)
        return false;
    return dialog.exec() == QDialog::Accepted;
}

void CDravoModule::showSolverDock(qint64 simulationId)
{
    if (!m_pSolverDock)
        return;
    m_pSolverDock->setVisible(true);
    m_pSolverDock->setSimulationId(simulationId);
}

void CDravoModule::simImportStarCD(ISimulation* simulation)
{
    if (CUnstructuredSimulation* document = unstructuredDocument(simulation))
        document->importStarCDFile();
}

void CDravoModule::simExportInputFile(ISimulation* simulation, QString path)
{
    if (auto* document = dynamic_cast<CDravoSimulation*>(simulation))
        document->exportInputFile(path, true);
}

bool CDravoModule::simStartRun(ISimulation* simulation)
{
    CUnstructuredSimulation* document = unstructuredDocument(simulation);
    return document && document->startRun();
}
