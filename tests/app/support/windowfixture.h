// The main windows of the GL tests: stand-in modules for the seven module
// kinds or the program's own, and a window shown at a size with its first
// pane laid out.
#pragma once

#include "app/mainwindow.h"
#include "app/modulefactories.h"
#include "core/buildversion.h"
#include "core/documentgui.h"
#include "io/dataservices.h"
#include "modulekinds.h"
#include "simulation/modulemanager.h"
#include "simulation/simulationmanager.h"
#include "simulation/support/stubmodule.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSet>
#include <QSlider>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>
#include <QtTest>

#include <algorithm>
#include <memory>

// Every module kind gets a CStubModule unless `make` answers one for it.
inline void installStubModules(std::function<CModuleInterface*(ModuleType_e)> make = nullptr)
{
    for (const SModuleKind& kind : moduleKinds()) {
        ModuleManager()->setModuleFactory(kind.type, [kind, make]() -> CModuleInterface* {
            if (CModuleInterface* module = make ? make(kind.type) : nullptr)
                return module;
            return new CStubModule(kind.type, QString::fromLatin1(kind.name));
        });
    }
}

// The program's own modules and data services and the build's version, with
// the settings kept in `configDir` and the documents' questions answered by
// `gui`; the application stays up when its last window closes.
inline void installProgramModules(const QString& configDir, IDocumentGui* gui)
{
    qputenv("XDG_CONFIG_HOME", configDir.toLocal8Bit());
    CBuildVersion::install();
    QApplication::setQuitOnLastWindowClosed(false);
    IDocumentGui::install(gui);
    installModuleFactories();
    installDataServices();
}

inline std::unique_ptr<CMainWindow> showMainWindow(QSize size)
{
    auto window = std::make_unique<CMainWindow>();
    window->resize(size);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        qWarning("the window was not exposed");
    return window;
}

// Closes the window, then takes every view out of the registry and the
// documents' user interface out again: what installProgramModules and
// showMainWindow set up for a test case.
inline void closeProgramWindow(std::unique_ptr<CMainWindow>& window)
{
    window.reset();
    const QVector<qint64> views = SimulationManager()->getViewIdList();
    for (qint64 view : views)
        SimulationManager()->removeView(view);
    IDocumentGui::install(nullptr);
}

// The window's action with the text (the nth of that name, visible ones
// first), or one of its menus' or tool bars'; null when there is none.
inline QAction* windowAction(CMainWindow& window, const QString& text, int nth = 0)
{
    QList<QAction*> actions;
    for (QAction* action : window.getActionList())
        actions.append(action);
    for (QMenu* menu : window.findChildren<QMenu*>())
        actions += menu->actions();
    for (QToolBar* bar : window.findChildren<QToolBar*>())
        actions += bar->actions();
    QSet<QAction*> seen;
    QVector<QAction*> found;
    for (QAction* action : actions)
        if (action->text() == text && !seen.contains(action)) {
            seen.insert(action);
            found.append(action);
        }
    // The visible ones first, as a user sees them: a hidden module's action
    // of the same text (another module's "Surface") comes after.
    std::stable_partition(found.begin(), found.end(), [](QAction* action) { return action->isVisible(); });
    return found.value(nth);
}

// The slider of the tool bar's Transparency button, or null.
inline QSlider* transparencySlider()
{
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* button = qobject_cast<QToolButton*>(widget);
            button && button->defaultAction() && button->defaultAction()->text() == QLatin1String("Transparency")
            && button->menu())
            for (QAction* entry : button->menu()->actions())
                if (auto* action = qobject_cast<QWidgetAction*>(entry))
                    if (auto* slider = qobject_cast<QSlider*>(action->defaultWidget()))
                        return slider;
    return nullptr;
}
