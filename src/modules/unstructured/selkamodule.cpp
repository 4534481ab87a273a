// CSelkaModule: Selka's documents, vocabulary and docks, and the forwarders
// of the module's commands to the Selka document.
#include "modules/unstructured/selkamodule.h"

#include "modules/unstructured/internal/unsmodulecast.h"
#include "modules/unstructured/selkabcdatadock.h"
#include "modules/unstructured/selkasimulation.h"
#include "modules/unstructured/selkaunsblockdatadock.h"
#include "modules/unstructured/unstructuredparsers.h"

// Passes the application's commands on to the document they concern. The usual path narrows the
// general simulation pointer with unstructuredDocument and calls the document if that gives one;
// otherwise the command does nothing or answers with a fallback. Two commands take another way:
// extreme points go to the simulation without narrowing, and the input file export needs a
// CSelkaSimulation. The forwarders keep no state between calls, so what a command changes lives in
// the document.
CSelkaModule::CSelkaModule()
    : CUnstructuredSolverModule(MODULE_SELKA, QStringLiteral("Selka"))
{
}

ISimulation* CSelkaModule::createSimulationInstance() const
{
    // A new document on each call; the module keeps no pointer to it, so the caller takes it over.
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
    // A null or foreign simulation reads as the edit open mode, so callers get a usable mode
    // without checking first.
    return document ? document->getOpenMode() : getEditOpenMode();
}

void CSelkaModule::extractModuleData()
{
    extractSelkaData();
    ExtractComponents();
}

void CSelkaModule::initializeDockWidgets()
{
    // Both docks are made without a parent and handed over to addDockWidget.
    addDockWidget(new CSelkaUnsBlockDataDock(nullptr));
    addDockWidget(new CSelkaBCDataDock(nullptr));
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
    // No narrowing here: createExtremePoint is called on ISimulation itself, so the null check is
    // the only condition.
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
    // The && stops at a null document, so false means either no unstructured document or a failed
    // load.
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

bool CSelkaModule::showRunDialog(qint64)
{
    // The start-run dialog comes with the run control.
    return false;
}

void CSelkaModule::showSolverDock(qint64)
{
    // The solver settings dock comes with the Selka docks.
}

void CSelkaModule::simImportStarCD(ISimulation* simulation)
{
    if (CUnstructuredSimulation* document = unstructuredDocument(simulation))
        document->importStarCDFile();
}

void CSelkaModule::simExportInputFile(ISimulation* simulation, QString path)
{
    // The cast asks for CSelkaSimulation, not the unstructured base, so other unstructured
    // documents are passed over. An empty path is allowed: the document then picks the file name
    // itself. The result is dropped here because the document shows its own message boxes.
    if (auto* document = dynamic_cast<CSelkaSimulation*>(simulation))
        document->exportInputFile(path, true);
}

bool CSelkaModule::simStartRun(ISimulation*)
{
    // The run preparation and start come with the run control.
    return false;
}
