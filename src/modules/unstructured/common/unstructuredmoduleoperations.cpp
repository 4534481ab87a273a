// CUnstructuredModule: the module's commands forwarded to its unstructured
// document, and the open modes, versions and masks every unstructured module
// shares.
#include "modules/unstructured/common/unstructuredmodule.h"

#include "modules/unstructured/common/internal/unsmodulecast.h"

// Setting a mode on a simulation for which unstructuredDocument gives null is silently ignored, so
// a caller that must know has to read the mode back.
void CUnstructuredModule::setSimulationOpenMode(ISimulation* simulation, qint64 mode) const
{
    if (CUnstructuredSimulation* document = unstructuredDocument(simulation))
        document->setOpenMode(mode);
}

qint64 CUnstructuredModule::getSimulationOpenMode(ISimulation* simulation) const
{
    const CUnstructuredSimulation* document = unstructuredDocument(simulation);
    // Without a document the answer is the edit mode, not an error value, so a caller cannot tell
    // the two cases apart from the result.
    return document ? document->getOpenMode() : getEditOpenMode();
}

void CUnstructuredModule::simCreateCoordinateSurface(ISimulation* simulation, qint64 viewId, bool interactive)
{
    if (CUnstructuredSimulation* document = unstructuredDocument(simulation))
        document->createCoordinateSurface(viewId, interactive);
}

void CUnstructuredModule::simCreateISOSurface(ISimulation* simulation, qint64 viewId, bool interactive)
{
    if (CUnstructuredSimulation* document = unstructuredDocument(simulation))
        document->createISOSurface(viewId, interactive);
}

void CUnstructuredModule::simCreateExtremePoint(ISimulation* simulation, qint64 viewId, bool interactive)
{
    // This command goes through the ISimulation interface itself, with no cast. It therefore
    // reaches simulations of other kinds too, and null is the one case filtered out here.
    if (simulation)
        simulation->createExtremePoint(viewId, interactive);
}

void CUnstructuredModule::simCreateStreamline(ISimulation* simulation, qint64 viewId, bool interactive)
{
    if (CUnstructuredSimulation* document = unstructuredDocument(simulation))
        document->createStreamline(viewId, interactive);
}

void CUnstructuredModule::simImportCgns(ISimulation* simulation)
{
    if (CUnstructuredSimulation* document = unstructuredDocument(simulation))
        document->importCgnsFiles();
}

bool CUnstructuredModule::simLoadAnalyze(ISimulation* simulation) const
{
    CUnstructuredSimulation* document = unstructuredDocument(simulation);
    // The && keeps the load from being called on null. False thus means either that there was no
    // unstructured document or that the load itself returned false.
    return document && document->loadAnalyzeSimulation(true, true);
}

void CUnstructuredModule::simLoadAdditionalTransient(ISimulation* simulation) const
{
    if (CUnstructuredSimulation* document = unstructuredDocument(simulation))
        document->loadAdditionalTransientData();
}

bool CUnstructuredModule::simImportFvlayoutRoot(ISimulation* simulation) const
{
    CUnstructuredSimulation* document = unstructuredDocument(simulation);
    // As in simLoadAnalyze, false covers both a simulation that is not unstructured and an import
    // that returned false.
    return document && document->importFvlayoutRootFile(true);
}

void CUnstructuredModule::simRefreshAnalyze(ISimulation* simulation) const
{
    if (CUnstructuredSimulation* document = unstructuredDocument(simulation))
        document->refreshAnalyzeSimulation();
}
