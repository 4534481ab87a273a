// CSelkaModule: Selka's documents, vocabulary and docks, and the forwarders
// of the module's commands to the Selka document.
#include "modules/unstructured/selka/selkamodule.h"

#include "modules/unstructured/common/internal/unsmodulecast.h"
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

void CSelkaModule::setSimulationOpenMode(ISimulation* simulation, qint64 mode) const
{
    if (CUnstructuredSimulation* document = unstructuredDocument(simulation))
        document->setOpenMode(mode);
}

qint64 CSelkaModule::getSimulationOpenMode(ISimulation* simulation) const
{
    const CUnstructuredSimulation* document = unstructuredDocument(simulation);
    return document ? document->getOpenMode() : getEditOpenMode();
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

void CSelkaModule::simCreateCoordinateSurface(ISimulation* simulation, qint64 viewId, bool interactive)
{
    if (CUnstructuredSimulation* document = unstructuredDocument(simulation))
        document->createCoordinateSurface(viewId, interactive);
}

void CSelkaModule::simCreateISOSurface(ISimulation* simulation, qint64 viewId, bool interactive)
{
    if (CUnstructuredSimulation* document = unstructuredDocument(simulation))
        document->createISOSurface(viewId, interactive);
}

void CSelkaModule::simCreateExtremePoint(ISimulation* simulation, qint64 viewId, bool interactive)
{
    if (simulation)
        simulation->createExtremePoint(viewId, interactive);
}

void CSelkaModule::simCreateStreamline(ISimulation* simulation, qint64 viewId, bool interactive)
{
    if (CUnstructuredSimulation* document = unstructuredDocument(simulation))
        document->createStreamline(viewId, interactive);
}

void CSelkaModule::simImportCgns(ISimulation* simulation)
{
    if (CUnstructuredSimulation* document = unstructuredDocument(simulation))
        document->importCgnsFiles();
}

bool CSelkaModule::simLoadAnalyze(ISimulation* simulation) const
{
    CUnstructuredSimulation* document = unstructuredDocument(simulation);
    return document && document->loadAnalyzeSimulation(true, true);
}

void CSelkaModule::simRefreshAnalyze(ISimulation* simulation) const
{
    if (CUnstructuredSimulation* document = unstructuredDocument(simulation))
        document->refreshAnalyzeSimulation();
}

void CSelkaModule::simLoadAdditionalTransient(ISimulation* simulation) const
{
    if (CUnstructuredSimulation* document = unstructuredDocument(simulation))
        document->loadAdditionalTransientData();
}

bool CSelkaModule::simImportFvlayoutRoot(ISimulation* simulation) const
{
    CUnstructuredSimulation* document = unstructuredDocument(simulation);
    return document && document->importFvlayoutRootFile(true);
}

bool CSelkaModule::showRunDialog(qint64 simulationId)
{
    CSelkaRunDialog dialog(nullptr);
    dialog.setSimulationId(simulationId);
    // A dialog that found no simulation to bind to is not shown.
    if (dialog.getSimulationId() == -1)
        return false;
    return dialog.exec() == QDialog::Accepted;
}

void CSelkaModule::showSolverDock(qint64 simulationId)
{
    if (!m_pSolverDock)
        return;
    m_pSolverDock->setVisible(true);
    m_pSolverDock->setSimulationId(simulationId);
}

void CSelkaModule::simImportStarCD(ISimulation* simulation)
{
    if (CUnstructuredSimulation* document = unstructuredDocument(simulation))
        document->importStarCDFile();
}

void CSelkaModule::simExportInputFile(ISimulation* simulation, QString path)
{
    if (auto* document = dynamic_cast<CSelkaSimulation*>(simulation))
        document->exportInputFile(path, true);
}

bool CSelkaModule::simStartRun(ISimulation* simulation)
{
    CUnstructuredSimulation* document = unstructuredDocument(simulation);
    return document && document->startRun();
}
