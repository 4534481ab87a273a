// CWindowModule is the base of the program's modules, which bring menus,
// toolbars, tool buttons, actions and docks to the main window: it builds
// them, keeps them in the lists the main window asks for, and hides them
// while the module is not the active simulation's.
#pragma once

#include "simulation/moduleinterface.h"

#include <QPointer>
#include <QString>
#include <QVector>
#include <Qt>

class QAction;
class QMenu;
class QToolBar;
class QToolButton;
class QWidget;

class CWindowModule : public CModuleInterface
{
public:
    CWindowModule(ModuleType_e type, QString name);
    // Schedules the deletion of the module's actions; the menus, toolbars,
    // tool buttons and docks belong to the main window's widget tree.
    ~CWindowModule() override;

    // Hides every menu, toolbar, toggle action, dock, import, export and
    // plain action of the module; deletes nothing.
    void hideWidgets() override;

    QVector<QMenu*> getMenuList() const override;
    QVector<QToolBar*> getToolbarList() const override;
    QVector<QAction*> getToolbarToggleActionList() const override;
    QVector<Qt::ToolBarArea> getToolbarAreaList() const override;
    QVector<CDockWidget*> getDockWidgetList() const override;
    QVector<QAction*> getImportActionList() const override;
    QVector<QAction*> getExportActionList() const override;

    // A new action with the icon at the path (none for an empty path), the
    // text and the tool tip (the text when the tip is empty). Its parent is
    // the registered main window, none while there is none, so actions made
    // during initializeData belong to the module. The action is kept in the
    // action list.
    QAction* addAction(QString iconPath, QString text, QString toolTip);
    QAction* addAction(QString text);
    // A new tool button without parent.
    QToolButton* addToolButton();
    // A new toolbar without parent, named after the title without blanks, with
    // a checked toggle action whose check mark and the toolbar's visibility
    // follow each other.
    QToolBar* addToolbar(QString title, Qt::ToolBarArea area, QString toggleText);
    // A new menu without parent, kept in the menu list.
    QMenu* addMenu(QString title);

protected:
    // Puts a dock of the module in the dock list. A template so that the dock
    // is seen as the widget it is where the dock class is known.
    template <class Dock = CDockWidget>
    void addDockWidget(Dock* dock)
    {
        m_dockWidgetList.append(dock);
        m_dockWidgetWidgetList.append(dock);
    }

    QVector<QMenu*> m_menuList;
    QVector<QToolBar*> m_toolbarList;
    // Parallel to m_toolbarList.
    QVector<Qt::ToolBarArea> m_toolbarAreaList;
    QVector<QAction*> m_toolbarToggleActionList;
    // Shown under File, "Import" and "Export".
    QVector<QAction*> m_importActionList;
    QVector<QAction*> m_exportActionList;
    // Every action made by addAction, toolbar toggle actions included.
    QVector<QAction*> m_actionList;

private:
    // Guards over m_actionList: actions that got the main window as parent
    // die with it, before the module list is deleted at exit.
    QVector<QPointer<QAction>> m_actionGuardList;
    // Filled together by addDockWidget.
    QVector<CDockWidget*> m_dockWidgetList;
    QVector<QWidget*> m_dockWidgetWidgetList;
};
