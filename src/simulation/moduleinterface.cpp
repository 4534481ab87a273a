// CModuleInterface gives every module the defaults of the module contract
// that need no widgets.
#include "simulation/moduleinterface.h"

#include "model/gridmanager.h"
#include "model/solutionmanager.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"

#include <limits>

#include <cstdio>

IModuleInterface::~IModuleInterface() = default;

CModuleInterface::CModuleInterface(ModuleType_e type, QString name)
    : m_eModuleType(type), m_moduleName(std::move(name))
{
}

CModuleInterface::~CModuleInterface() = default;

void CModuleInterface::initializeData()
{
}

ModuleType_e CModuleInterface::getModuleType() const
{
    return m_eModuleType;
}

QString CModuleInterface::getModuleName() const
{
    return m_moduleName;
}

void CModuleInterface::hideWidgets()
{
}

void CModuleInterface::setBatchMode()
{
}

void CModuleInterface::pruneOptionLists()
{
}

bool CModuleInterface::hasPreferencesWidget() const
{
    return false;
}

QWidget* CModuleInterface::getPreferencesWidget(CPreferences*) const
{
    return nullptr;
}

bool CModuleInterface::getIsPreferencesWidgetValid(QWidget*) const
{
    // With no widget by default there are no entries to reject, hence true where
    // hasPreferencesWidget() answers false.
    return true;
}

void CModuleInterface::applyPreferencesWidget(CPreferences*, QWidget*)
{
}

int CModuleInterface::startWithArguments(QApplication&, int, char**)
{
    // A module without batch commands says so rather than ending silently.
    std::fprintf(stderr, "%s has no batch command\n", qPrintable(getModuleName()));
    std::fflush(stderr);
    // Non-zero, the usual exit status for failure, so a script can notice that nothing was run.
    return 1;
}

bool CModuleInterface::canStartNewSimulation() const
{
    return false;
}

qint64 CModuleInterface::startNewSimulation() const
{
    // -1 stands in place of a simulation id, as in the open, analyze and load defaults below.
    return -1;
}

bool CModuleInterface::enableSaveSimulation(qint64) const
{
    return false;
}

bool CModuleInterface::enableSaveAsSimulation(qint64) const
{
    return false;
}

bool CModuleInterface::startSaveSimulation(QString, qint64) const
{
    return false;
}

bool CModuleInterface::canOpenSimulation() const
{
    return false;
}

qint64 CModuleInterface::startOpenSimulation(QString, qint64) const
{
    return -1;
}

bool CModuleInterface::canAnalyzeSimulation() const
{
    return false;
}

qint64 CModuleInterface::startAnalyzeSimulation(QString, qint64) const
{
    return -1;
}

qint64 CModuleInterface::startLoadSimulation(QByteArray, qint64) const
{
    return -1;
}

bool CModuleInterface::canRefreshSimulation(qint64) const
{
    return false;
}

bool CModuleInterface::startRefreshSimulation(qint64) const
{
    return false;
}

QVector<QMenu*> CModuleInterface::getMenuList() const
{
    return {};
}

QVector<QToolBar*> CModuleInterface::getToolbarList() const
{
    return {};
}

QVector<QAction*> CModuleInterface::getToolbarToggleActionList() const
{
    return {};
}

QVector<Qt::ToolBarArea> CModuleInterface::getToolbarAreaList() const
{
    return {};
}

QVector<CDockWidget*> CModuleInterface::getDockWidgetList() const
{
    return {};
}

QVector<QAction*> CModuleInterface::getImportActionList() const
{
    return {};
}

QVector<QAction*> CModuleInterface::getExportActionList() const
{
    return {};
}

// Turns a mask with a single bit set into that bit's position by doubling p until it reaches the
// mask. For 8, p runs 1, 2, 4, 8 and k ends at 3. For 6, p steps from 4 to 8, misses the mask, and
// the answer is -1. Zero and negative masks skip the loop with p at 1 and also give -1.
qint64 CModuleInterface::getMaskIndex(qint64 mask) const
{
    qint64 p = 1;
    qint64 k = 0;
    while (p < mask) {
        // Must come before the doubling, because signed overflow is undefined. The limit is 2^62 -
        // 1, so p = 2^62 stops here when the mask is larger still; a mask of exactly 2^62 has
        // already left the loop with index 62.
        if (p > std::numeric_limits<qint64>::max() / 2) {
            // Past 2^62 no power of two fits: the mask has several bits.
            return -1;
        }
        p *= 2;
        ++k;
    }
    return p == mask ? k : -1;
}

bool CModuleInterface::getIsGroupedCategory(qint64) const
{
    return false;
}

void CModuleInterface::refreshView(qint64 viewId)
{
    // In the order of IMainWindowBridge::refreshView, the redraw is not immediate and the enabled
    // actions are updated too.
    WidgetManager()->refreshView(viewId, false, true);
}

qint64 CModuleInterface::getActiveViewId() const
{
    return WidgetManager()->getActiveViewId();
}

qint64 CModuleInterface::getActiveSimulationId()
{
    return WidgetManager()->getActiveSimulationId();
}

ISimulation* CModuleInterface::getActiveSimulation()
{
    // Looked up by id on each call rather than kept, so the result follows a change of the active
    // simulation.
    return SimulationManager()->getSimulation(getActiveSimulationId());
}

void CModuleInterface::clearFileClassificationCaches() const
{
    // The grid and solution managers each clear their own caches, so both calls are needed. The
    // module's own state is untouched, which lets the method be const.
    GridManager()->clearFileClassificationCaches();
    SolutionManager()->clearFileClassificationCaches();
}
