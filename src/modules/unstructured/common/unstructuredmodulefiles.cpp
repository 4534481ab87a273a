// CUnstructuredModule: new simulations, the simulation file, the opening of
// a run's results for analysis, the refresh of an analysed simulation and
// the import of a display file found under its folder.
#include "modules/unstructured/common/unstructuredmodule.h"

#include "dialogs/listdialog.h"
#include "modules/unstructured/common/internal/unswaitcursor.h"
#include "simulation/displaystate/displaystatefile.h"
#include "simulation/simulation.h"
#include "simulation/simulationfile.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"

bool CUnstructuredModule::canStartNewSimulation() const
{
    return true;
}

qint64 CUnstructuredModule::startNewSimulation() const
{
    ISimulation* simulation = createSimulationInstance();
    if (!simulation)
        return -1;
    setSimulationOpenMode(simulation, getEditOpenMode());
    return SimulationManager()->addSimulation(simulation, getActiveViewId());
}

bool CUnstructuredModule::enableSaveSimulation(qint64 simulationId) const
{
    return ownSimulation(simulationId) != nullptr;
}

bool CUnstructuredModule::enableSaveAsSimulation(qint64 simulationId) const
{
    return ownSimulation(simulationId) != nullptr;
}

bool CUnstructuredModule::startSaveSimulation(QString path, qint64 simulationId) const
{
    if (!ownSimulation(simulationId))
        return false;
    // Written through a save file: a failed write keeps the old file and
    // the simulation's saved bytes and path.
    return CSimulationFile::save(path, simulationId, getModuleType(), getModuleName(), getActiveViewId());
}

bool CUnstructuredModule::canOpenSimulation() const
{
    return true;
}

qint64 CUnstructuredModule::startOpenSimulation(QString path, qint64 viewId) const
{
    // A file whose bytes do not load is refused by the container with the
    // reason, as every other refusal.
    return CSimulationFile::open(path, viewId, *this, [this]() -> ISimulation* {
        ISimulation* simulation = createSimulationInstance();
        if (simulation)
            setSimulationOpenMode(simulation, getEditOpenMode());
        return simulation;
    });
}

bool CUnstructuredModule::canAnalyzeSimulation() const
{
    return true;
}

qint64 CUnstructuredModule::startAnalyzeSimulation(QString, qint64 viewId) const
{
    clearFileClassificationCaches();
    ISimulation* simulation = createSimulationInstance();
    if (!simulation)
        return -1;
    setSimulationOpenMode(simulation, getFullAnalysisOpenMode());
    const qint64 view = viewId == -1 ? getActiveViewId() : viewId;
    const qint64 id = SimulationManager()->addSimulation(simulation, view);
    if (!simImportFvlayoutRoot(simulation)) {
        SimulationManager()->discardSimulation(id, view);
        return -1;
    }
    CUnsWaitCursor cursor(true);
    // The cursor's repaint may have let the new case go.
    if (!SimulationManager()->getSimulation(id))
        return -1;
    WidgetManager()->blockSimulationViewDrawing(id, true);
    const bool loaded = simLoadAnalyze(simulation);
    WidgetManager()->blockSimulationViewDrawing(id, false);
    if (!loaded) {
        SimulationManager()->discardSimulation(id, view);
        return -1;
    }
    simulation->refreshViews();
    WidgetManager()->zoomSimulationViewsToFitIfNoDisplayLoaded(id);
    return id;
}

bool CUnstructuredModule::canRefreshSimulation(qint64 simulationId) const
{
    ISimulation* simulation = ownSimulation(simulationId);
    return simulation && getSimulationOpenMode(simulation) != getEditOpenMode();
}

QStringList CUnstructuredModule::refreshMenuEntries()
{
    return {QStringLiteral("Load additional transient data"), QStringLiteral("Reload all simulations' data")};
}

bool CUnstructuredModule::startRefreshSimulation(qint64 simulationId) const
{
    if (!canRefreshSimulation(simulationId))
        return false;
    ISimulation* simulation = ownSimulation(simulationId);
    clearFileClassificationCaches();
    bool additional = false;
    if (simulation->getTimeCodeCount() >= 2) {
        const QStringList entries = refreshMenuEntries();
        const QString chosen = execPopupMenu(entries);
        if (!entries.contains(chosen))
            return false;
        additional = chosen == entries.first();
        // The simulation may have been closed while the menu was open.
        simulation = ownSimulation(simulationId);
        if (!simulation)
            return false;
    }
    {
        CUnsWaitCursor cursor(true);
        // The cursor's repaint may have let the case go.
        simulation = ownSimulation(simulationId);
        if (!simulation)
            return false;
        WidgetManager()->blockSimulationViewDrawing(simulationId, true);
        if (additional)
            simLoadAdditionalTransient(simulation);
        else
            simRefreshAnalyze(simulation);
        WidgetManager()->blockSimulationViewDrawing(simulationId, false);
        if (simulation->getTimeCodeCount() > 1)
            WidgetManager()->activeSimulationChanged();
        simulation->refreshViews();
    }
    return true;
}

void CUnstructuredModule::SlotImportAnalyzeDisp()
{
    const qint64 simulationId = getActiveSimulationId();
    ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
    if (!simulation)
        return;
    // An empty display folder searches nothing; links are not followed. The
    // files are read with a busy window of their own.
    const QStringList paths = CDisplayStateFile::findDisplayFilesFor(simulation, simulation->getDisplayFolder());
    // The case may have gone while they were read.
    simulation = SimulationManager()->getSimulation(simulationId);
    if (!simulation)
        return;
    // The display files written for the case's data files come first, newest first.
    bool refresh = false;
    const QString path = CListDialog::chooseAnalyzeDisplay(paths, simulation->getDisplayFilePath(), &refresh);
    if (path.isEmpty())
        return;
    // The simulation may have been closed while the dialog was open.
    simulation = SimulationManager()->getSimulation(simulationId);
    if (!simulation)
        return;
    CDisplayStateFile::importAsStep(simulation, path, getActiveViewId());
    if (refresh)
        startRefreshSimulation(getActiveSimulationId());
}
