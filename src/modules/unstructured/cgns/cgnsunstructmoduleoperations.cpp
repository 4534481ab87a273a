// CCgnsUnstructModule: the unstructured module's operations on a CGNS case.
// The "CGNS" module creates and analyses these cases; here they are made,
// given their open mode and forwarded the module's commands.
#include "modules/unstructured/cgns/cgnsunstructmodule.h"

#include "modules/unstructured/cgns/cgnsunstructsimulation.h"
#include "modules/unstructured/common/internal/unsmodulecast.h"

// Each call allocates a new document and returns it as a raw pointer. The module keeps no copy of
// the pointer, so the document's lifetime is in the caller's hands.
ISimulation* CCgnsUnstructModule::createSimulationInstance() const
{
    return new CCgnsUnstructSimulation;
}

// Stores the mode on the document. A simulation for which unstructuredDocument() yields null is
// skipped without a message, because there is no return value to report it.
void CCgnsUnstructModule::setSimulationOpenMode(ISimulation* simulation, qint64 mode) const
{
    if (CUnstructuredSimulation* document = unstructuredDocument(simulation))
        document->setOpenMode(mode);
}

qint64 CCgnsUnstructModule::getSimulationOpenMode(ISimulation* simulation) const
{
    const CUnstructuredSimulation* document = unstructuredDocument(simulation);
    // Without a document the edit mode is the answer, so a caller gets a usable mode in either
    // case and needs no null check of its own.
    return document ? document->getOpenMode() : getEditOpenMode();
}

void CCgnsUnstructModule::simCreateCoordinateSurface(ISimulation* simulation, qint64 viewId, bool interactive)
{
    if (CUnstructuredSimulation* document = unstructuredDocument(simulation))
        document->createCoordinateSurface(viewId, interactive);
}

void CCgnsUnstructModule::simCreateISOSurface(ISimulation* simulation, qint64 viewId, bool interactive)
{
    if (CUnstructuredSimulation* document = unstructuredDocument(simulation))
        document->createISOSurface(viewId, interactive);
}

void CCgnsUnstructModule::simCreateExtremePoint(ISimulation* simulation, qint64 viewId, bool interactive)
{
    // createExtremePoint is part of ISimulation itself, so a null check is enough here. The other
    // create commands first need the cast to CUnstructuredSimulation.
    if (simulation)
        simulation->createExtremePoint(viewId, interactive);
}

void CCgnsUnstructModule::simCreateStreamline(ISimulation* simulation, qint64 viewId, bool interactive)
{
    if (CUnstructuredSimulation* document = unstructuredDocument(simulation))
        document->createStreamline(viewId, interactive);
}

void CCgnsUnstructModule::simImportCgns(ISimulation* simulation)
{
    if (CUnstructuredSimulation* document = unstructuredDocument(simulation))
        document->importCgnsFiles();
}

bool CCgnsUnstructModule::simLoadAnalyze(ISimulation* simulation) const
{
    CUnstructuredSimulation* document = unstructuredDocument(simulation);
    // The && keeps loadAnalyzeSimulation from being called on a null document. False therefore
    // means either that there was no unstructured document or that the load itself returned false.
    return document && document->loadAnalyzeSimulation(true, true);
}

void CCgnsUnstructModule::simLoadAdditionalTransient(ISimulation* simulation) const
{
    if (CUnstructuredSimulation* document = unstructuredDocument(simulation))
        document->loadAdditionalTransientData();
}

bool CCgnsUnstructModule::simImportFvlayoutRoot(ISimulation* simulation) const
{
    CUnstructuredSimulation* document = unstructuredDocument(simulation);
    // As in simLoadAnalyze, a missing document and an import that returns false give the caller
    // the same answer.
    return document && document->importFvlayoutRootFile(true);
}
