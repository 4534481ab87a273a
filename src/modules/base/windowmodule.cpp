// CWindowModule builds the actions, toolbars and menus that a module hands to
// the main window and hides them with its docks.
#include "modules/base/windowmodule.h"

#include "simulation/fileiconengine.h"
#include "simulation/widgetmanager.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

// Builds the widgets a module contributes and records each one in a member list, from which the
// getters return copies. Actions go through addAction, which also stores a guarded pointer, so the
// destructor can tell which of them still exist. Toolbars get their toggle action the same way and
// fill three lists in step. hideWidgets walks the lists and changes visibility without removing
// anything from them.
CWindowModule::CWindowModule(ModuleType_e type, QString name) : CModuleInterface(type, std::move(name))
{
}

CWindowModule::~CWindowModule()
{
    // The module owns its actions. Those that got the main window as parent
    // may already be gone with it; schedule only the ones still alive.
    for (const QPointer<QAction>& action : qAsConst(m_actionGuardList)) {
        if (action) {
            // Deletion is left to the event loop, so an action is not destroyed in the middle of
            // its own signal.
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

void CWindowModule::hideWidgets()
{
    // The loops run over copies, which share their data until one side changes, so a change to a
    // member list during a loop cannot disturb it.
    const QVector<QMenu*> menus = m_menuList;
    for (QMenu* menu : menus) {
        // A menu's entry in a menu bar is its menu action; hiding the menu itself would leave the
        // entry visible.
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

QVector<QMenu*> CWindowModule::getMenuList() const
{
    return m_menuList;
}

QVector<QToolBar*> CWindowModule::getToolbarList() const
{
    return m_toolbarList;
}

QVector<QAction*> CWindowModule::getToolbarToggleActionList() const
{
    return m_toolbarToggleActionList;
}

QVector<Qt::ToolBarArea> CWindowModule::getToolbarAreaList() const
{
    return m_toolbarAreaList;
}

QVector<CDockWidget*> CWindowModule::getDockWidgetList() const
{
    return m_dockWidgetList;
}

QVector<QAction*> CWindowModule::getImportActionList() const
{
    return m_importActionList;
}

QVector<QAction*> CWindowModule::getExportActionList() const
{
    return m_exportActionList;
}

QAction* CWindowModule::addAction(QString iconPath, QString text, QString toolTip)
{
    const QIcon icon = CFileIconEngine::icon(iconPath);
    QAction* action = new QAction(icon, text, WidgetManager()->getWidget(WIDGET_MAIN_WINDOW));
    action->setToolTip(toolTip.isEmpty() ? text : toolTip);
    m_actionList.append(action);
    // The guard turns null when the action is destroyed, which the plain pointer in the other list
    // cannot show.
    m_actionGuardList.append(action);
    return action;
}

QAction* CWindowModule::addAction(QString text)
{
    return addAction(QString(), text, QString());
}

QToolButton* CWindowModule::addToolButton()
{
    return new QToolButton();
}

QToolBar* CWindowModule::addToolbar(QString title, Qt::ToolBarArea area, QString toggleText)
{
    QToolBar* toolbar = new QToolBar(title);
    // QMainWindow identifies toolbars by object name when it saves and restores its state. The
    // title "Main Tools" gives "MainTools".
    toolbar->setObjectName(QString(title).remove(QLatin1Char(' ')));

    QAction* toggle = addAction(toggleText);
    toggle->setCheckable(true);
    // The check mark is set before the connections are made; otherwise the toggled signal would
    // show the toolbar at once as a window of its own.
    toggle->setChecked(true);
    QObject::connect(toggle, &QAction::toggled, toolbar, &QToolBar::setVisible);
    // The two connections do not loop, because setting a check state the action already has emits
    // nothing.
    QObject::connect(toolbar, &QToolBar::visibilityChanged, toggle, &QAction::setChecked);

    // The three lists grow together so that one index finds a toolbar, its toggle and its area.
    m_toolbarList.append(toolbar);
    m_toolbarToggleActionList.append(toggle);
    m_toolbarAreaList.append(area);
    return toolbar;
}

QMenu* CWindowModule::addMenu(QString title)
{
    QMenu* menu = new QMenu(title);
    m_menuList.append(menu);
    return menu;
}
