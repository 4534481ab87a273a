// CDravoModule: Dravo's documents and vocabulary, and the forwarders of the
// module's commands to the Dravo document.
#include "modules/unstructured/dravomodule.h"

#include "modules/unstructured/dravosimulation.h"
#include "modules/unstructured/internal/unsmodulecast.h"
#include "modules/unstructured/unstructuredparsers.h"

#include <QAction>

// Passes the module's commands on to the document of the simulation given with each call and keeps
// no document itself. Commands for any unstructured solver go through unstructuredDocument, and
// when that yields null they do nothing or return false. Two commands take another route: extreme
// points are created through ISimulation directly, and the input-file export accepts a Dravo
// document only. The open mode is stored in the document, and the visibility of the
// coordinate-surface action is derived from it.
CDravoModule::CDravoModule()
    : CUnstructuredSolverModule(MODULE_DRAVO, QStringLiteral("Dravo"))
{
}

ISimulation* CDravoModule::createSimulationInstance() const
{
    // The caller receives a new heap object on every call, and the module keeps no pointer to it.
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
    // Without an unstructured document the answer is the edit mode, so callers need no separate
    // value for failure.
    return document ? document->getOpenMode() : getEditOpenMode();
}

void CDravoModule::extractModuleData()
{
    extractDravoData();
}

void CDravoModule::initializeDockWidgets()
{
    // The Dravo block, boundary-condition and solver docks come with the Dravo docks.
}

void CDravoModule::onShowWidgets(ISimulation* simulation)
{
    // Only mode 0 hides the action. A simulation without an unstructured document is judged by the
    // edit mode that getSimulationOpenMode falls back to.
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
    // The call goes through ISimulation, so a null test is enough and no cast is needed.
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
    // False means either that there is no unstructured document or that loading failed; the caller
    // cannot tell which.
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

bool CDravoModule::showRunDialog(qint64)
{
    return false;
}

void CDravoModule::showSolverDock(qint64)
{
}

void CDravoModule::simImportStarCD(ISimulation* simulation)
{
    if (CUnstructuredSimulation* document = unstructuredDocument(simulation))
        document->importStarCDFile();
}

void CDravoModule::simExportInputFile(ISimulation* simulation, QString path)
{
    // The cast gives null for a null pointer or another solver's document, and then nothing is
    // exported.
    if (auto* document = dynamic_cast<CDravoSimulation*>(simulation))
        document->exportInputFile(path, true);
}

bool CDravoModule::simStartRun(ISimulation*)
{
    return false;
}
