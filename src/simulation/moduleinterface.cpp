// CModuleInterface gives every module the defaults of the module contract and
// builds the actions, toolbars and menus that a module hands to the main window.
#include "simulation/moduleinterface.h"

#include "model/gridmanager.h"
#include "model/solutionmanager.h"
#include "simulation/fileiconengine.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

#include <limits>

#include <cstdio>

IModuleInterface::~IModuleInterface() = default;

CModuleInterface::CModuleInterface(ModuleType_e type, QString name)
    : m_eModuleType(type), m_moduleName(std::move(name))
{
}

CModuleInterface::~CModuleInterface()
{
    // The module owns its actions. Those that got the main window as parent
    // may already be gone with it; schedule only the ones still alive.
    for (const QPointer<QAction>& action : qAsConst(m_actionGuardList)) {
        if (action) {
            action->deleteLater();
        }
    }
    m_actionGuardList.clear();
    m_actionList.clear();
    m_menuList.clear();
    m_toolbarList.clear();
    m_toolbarAreaList.clear();
    m_toolbarToggleActionList.clear();
    m_dockWidgetList.clear();
    m_dockWidgetWidgetList.clear();
    m_importActionList.clear();
    m_exportActionList.clear();
    m_moduleName.clear();
}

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
    const QVector<QMenu*> menus = m_menuList;
    for (QMenu* menu : menus) {
        menu->menuAction()->setVisible(false);
    }
    const QVector<QToolBar*> toolbars = m_toolbarList;
    for (QToolBar* toolbar : toolbars) {
        toolbar->setVisible(false);
    }
    const QVector<QAction*> toggles = m_toolbarToggleActionList;
    for (QAction* toggle : toggles) {
        toggle->setVisible(false);
    }
    const QVector<QWidget*> docks = m_dockWidgetWidgetList;
    for (QWidget* dock : docks) {
        dock->hide();
    }
    for (const QVector<QAction*>& list : {m_importActionList, m_exportActionList, m_actionList}) {
        for (QAction* action : list) {
            action->setVisible(false);
        }
    }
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
    return 1;
}

bool CModuleInterface::canStartNewSimulation() const
{
    return false;
}

qint64 CModuleInterface::startNewSimulation() const
{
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
    return m_menuList;
}

QVector<QToolBar*> CModuleInterface::getToolbarList() const
{
    return m_toolbarList;
}

QVector<QAction*> CModuleInterface::getToolbarToggleActionList() const
{
    return m_toolbarToggleActionList;
}

QVector<Qt::ToolBarArea> CModuleInterface::getToolbarAreaList() const
{
    return m_toolbarAreaList;
}

QVector<CDockWidget*> CModuleInterface::getDockWidgetList() const
{
    return m_dockWidgetList;
}

QVector<QAction*> CModuleInterface::getImportActionList() const
{
    return m_importActionList;
}

QVector<QAction*> CModuleInterface::getExportActionList() const
{
    return m_exportActionList;
}

qint64 CModuleInterface::getMaskIndex(qint64 mask) const
{
    qint64 p = 1;
    qint64 k = 0;
    while (p < mask) {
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
    return SimulationManager()->getSimulation(getActiveSimulationId());
}

QAction* CModuleInterface::addAction(QString iconPath, QString text, QString toolTip)
{
    const QIcon icon = CFileIconEngine::icon(iconPath);
    QAction* action = new QAction(icon, text, WidgetManager()->getWidget(WIDGET_MAIN_WINDOW));
    action->setToolTip(toolTip.isEmpty() ? text : toolTip);
    m_actionList.append(action);
    m_actionGuardList.append(action);
    return action;
}

QAction* CModuleInterface::addAction(QString text)
{
    return addAction(QString(), text, QString());
}

QToolButton* CModuleInterface::addToolButton()
{
    return new QToolButton();
}

QToolBar* CModuleInterface::addToolbar(QString title, Qt::ToolBarArea area, QString toggleText)
{
    QToolBar* toolbar = new QToolBar(title);
    toolbar->setObjectName(QString(title).remove(QLatin1Char(' ')));

    QAction* toggle = addAction(toggleText);
    toggle->setCheckable(true);
    toggle->setChecked(true);
    QObject::connect(toggle, &QAction::toggled, toolbar, &QToolBar::setVisible);
    QObject::connect(toolbar, &QToolBar::visibilityChanged, toggle, &QAction::setChecked);

    m_toolbarList.append(toolbar);
    m_toolbarToggleActionList.append(toggle);
    m_toolbarAreaList.append(area);
    return toolbar;
}

QMenu* CModuleInterface::addMenu(QString title)
{
    QMenu* menu = new QMenu(title);
    m_menuList.append(menu);
    return menu;
}

void CModuleInterface::clearFileClassificationCaches() const
{
    GridManager()->clearFileClassificationCaches();
    SolutionManager()->clearFileClassificationCaches();
}
