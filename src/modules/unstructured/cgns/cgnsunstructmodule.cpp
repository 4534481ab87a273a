// CCgnsUnstructModule: the Convergence History category and the reload of an
// unstructured CGNS analysis.
#include "modules/unstructured/cgns/cgnsunstructmodule.h"

#include "modules/unstructured/cgns/cgnscommon.h"
#include "modules/unstructured/cgns/cgnsunstructsimulation.h"
#include "modules/unstructured/selka/selkabcdatadock.h"
#include "modules/unstructured/selka/selkaunsblockdatadock.h"
#include "modules/unstructured/common/unstructuredparsers.h"
#include "selectables/selectablemanager.h"
#include "selectables/streamlineselectable.h"
#include "simulation/fileiconengine.h"
#include "simulation/simulationmanager.h"

#include <QAction>
#include <QFileInfo>

CCgnsUnstructModule::CCgnsUnstructModule()
    : CUnstructuredModule(MODULE_CGNS_UNSTRUCTURED, QStringLiteral("CGNS Unstructured"))
{
}

ISimulation* CCgnsUnstructModule::createSimulationInstance() const
{
    return new CCgnsUnstructSimulation;
}

bool CCgnsUnstructModule::canStartNewSimulation() const
{
    return false;
}

bool CCgnsUnstructModule::enableSaveSimulation(qint64) const
{
    return false;
}

bool CCgnsUnstructModule::enableSaveAsSimulation(qint64) const
{
    return false;
}

bool CCgnsUnstructModule::canOpenSimulation() const
{
    return false;
}

bool CCgnsUnstructModule::canAnalyzeSimulation() const
{
    return false;
}

void CCgnsUnstructModule::extractModuleData()
{
    extractSelkaData();
    ExtractComponents();
}

void CCgnsUnstructModule::initializeDockWidgets()
{
    addDockWidget(new CSelkaUnsBlockDataDock(nullptr));
    addDockWidget(new CSelkaBCDataDock(nullptr));
}

// The name, icon and action lists are parallel and share the position of mask 32. A position
// outside the name or icon list changes nothing; one outside the action list clears the pointer,
// so the category gets no action later.
void CCgnsUnstructModule::onInitializeData()
{
    const qint64 index = getMaskIndex(32);
    if (index < 0 || index >= m_maskNameList.size() || index >= m_maskIconList.size())
        return;
    if (index >= m_maskActionList.size()) {
        m_pConvergenceHistoryA = nullptr;
        return;
    }
    m_pConvergenceHistoryA = m_maskActionList[int(index)];
    if (!m_pConvergenceHistoryA)
        return;
    m_pConvergenceHistoryA->setIcon(CFileIconEngine::icon(QStringLiteral(":/Icons/plotter.png")));
    m_pConvergenceHistoryA->setText(QStringLiteral("Convergence History"));
    m_pConvergenceHistoryA->setCheckable(true);
    m_pConvergenceHistoryA->setChecked(true);
    // The name and icon lists are updated together with the action, so that all three describe the
    // category alike.
    m_maskNameList[int(index)] = QStringLiteral("Convergence History");
    m_maskIconList[int(index)] = m_pConvergenceHistoryA->icon();
}

// Both category lists ask this one condition, which keeps them in step. The cast rejects other
// kinds of simulation and a null one, and the module type must match too.
bool CCgnsUnstructModule::showsConvergence(qint64 simulationId) const
{
    const auto* simulation =
        dynamic_cast<const CCgnsUnstructSimulation*>(SimulationManager()->getSimulation(simulationId));
    return simulation && simulation->getModuleType() == getModuleType() && simulation->getHasConvergenceHistory();
}

QVector<QAction*> CCgnsUnstructModule::getMaskVisibleActionList(qint64 simulationId) const
{
    QVector<QAction*> list = CUnstructuredModule::getMaskVisibleActionList(simulationId);
    // An empty base list stays empty: the category only joins others and never stands alone. The
    // pointer is null if onInitializeData found no action.
    if (!list.isEmpty() && m_pConvergenceHistoryA && showsConvergence(simulationId))
        list << m_pConvergenceHistoryA;
    return list;
}

QVector<qint64> CCgnsUnstructModule::getCategoryMaskList(qint64 simulationId) const
{
    QVector<qint64> masks = CUnstructuredModule::getCategoryMaskList(simulationId);
    // As with the actions, mask 32 is added only to a list that already has entries.
    if (!masks.isEmpty() && showsConvergence(simulationId))
        masks << 32;
    return masks;
}

void CCgnsUnstructModule::simRefreshAnalyze(ISimulation* simulation) const
{
    // The steps follow a fixed order: the refresh must succeed first, then the cached metadata is
    // dropped, the histories are loaded and their items are matched to them.
    auto* cgns = dynamic_cast<CCgnsUnstructSimulation*>(simulation);
    // A refused refresh leaves the case as it was, its histories too.
    if (!cgns || !cgns->refreshAnalyzeSimulation())
        return;
    QString source = cgns->getDirectory();
    // The directory may name a file; its folder is then used as the source of the histories.
    if (QFileInfo(source).isFile())
        source = QFileInfo(source).absolutePath();
    // Clearing has to come before the load, which could otherwise be served from metadata cached
    // before the refresh.
    CgnsCommon::clearCaseFileMetadataCache();
    cgns->loadConvergenceHistories(source);
    cgns->syncConvergenceItems();
    // Streamlines were integrated through the earlier solution, so those of every view are
    // scheduled again once the new data is in. The cast passes over selectables of another kind.
    for (qint64 view : SimulationManager()->getSimulationViewIdList(cgns->getId()))
        for (ISelectable* selectable :
             SelectableManager()->getSelectableList(view, cgns->getId(), getMaskStreamline(), false))
            if (auto* streamline = dynamic_cast<CStreamlineSelectable*>(selectable))
                streamline->scheduleReintegrateAfterLoad();
}
