// The main windows of the GL tests: stand-in modules for the seven module
// kinds, and a window shown at a size with its first pane laid out.
#pragma once

#include "app/mainwindow.h"
#include "modulekinds.h"
#include "simulation/modulemanager.h"
#include "simulation/support/stubmodule.h"

#include <QtTest>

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

inline std::unique_ptr<CMainWindow> showMainWindow(QSize size)
{
    auto window = std::make_unique<CMainWindow>();
    window->resize(size);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        qWarning("the window was not exposed");
    return window;
}
