#pragma once
// The second half of a save-and-reopen test: the test binary starts itself as
// the program with a saved file on the command line, and once the first view
// shows the case its picture goes to the file the test named and the run ends.
#include "app/application.h"
#include "app/mainwindow.h"
#include "app/startup.h"
#include "io/taskrun.h"
#include "simulation/drawable.h"
#include "simulation/drawablemanager.h"
#include "simulation/simulationmanager.h"
#include "views/oglviewer.h"
#include "views/opengldrawer.h"

#include <QApplication>
#include <QDialog>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <cstdio>
#include <cstring>

namespace commandlineview {

// The first argument that makes the test binary run as the program.
inline const char* const g_runAsOrvel = "--run-as-orvel";
// The environment variable naming the picture's file.
inline const char* const g_imageVariable = "ORVEL_TEST_VIEW_IMAGE";

// Whether a view of a registered case holds a visible drawable.
inline bool caseDrawn()
{
    for (qint64 viewId : SimulationManager()->getViewIdList())
        for (IDrawable* drawable : DrawableManager()->getDrawableItems(viewId, -1))
            if (drawable && drawable->getVisible())
                return true;
    return false;
}

inline COpenGLDrawer* firstSurface(CMainWindow* window)
{
    COglViewer* viewer = window->getOglViewerList().value(0);
    return viewer ? viewer->m_pOglDrawer : nullptr;
}

// The program's services plus the poll that grabs the first view once the
// case is drawn, SettleMs after it first shows.
template <int SettleMs>
void installGrabbingServices()
{
    CStartup::installServices();
    auto* poll = new QTimer(qApp);
    poll->setInterval(50);
    QObject::connect(poll, &QTimer::timeout, [poll] {
        // A question while opening (the display files of the folder) is
        // declined as a user would, keeping the file's own display.
        // A task's busy window is left to its task: rejecting it would
        // cancel the load.
        auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (modal && !qobject_cast<QProgressDialog*>(modal)) {
            std::fprintf(stderr, "declined \"%s\"\n", qPrintable(modal->windowTitle()));
            modal->reject();
            return;
        }
        // Only from the start-up's own event loop, once no load runs: an
        // exit asked inside a load's event loop before the program's loop
        // runs is lost, and the case's display may not be applied yet.
        if (QThread::currentThread()->loopLevel() == 0 || CTaskRun::isAnyRunning())
            return;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* window = qobject_cast<CMainWindow*>(widget);
            if (!window || !window->isVisible())
                continue;
            COpenGLDrawer* surface = firstSurface(window);
            if (!surface || !surface->isValid() || !caseDrawn())
                return;
            poll->stop();
            QTest::qWait(SettleMs);
            surface->grabFramebuffer().save(qEnvironmentVariable(g_imageVariable));
            // Ends the run without the closing questions about the case.
            QCoreApplication::exit(0);
            return;
        }
    });
    poll->start();
}

// The test's main: runs as the program when started with g_runAsOrvel (the
// rest of the command line is what orvel would have received), else runs
// the test class under the program's application object.
template <class Test, int SettleMs>
int testMain(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], g_runAsOrvel) == 0) {
        argv[1] = argv[0];
        return CStartup::run(argc - 1, argv + 1, installGrabbingServices<SettleMs>);
    }
    // The program's own application object, which ends a step whose event
    // handler threw and tells the user, as the program does.
    CApplication application(argc, argv);
    Test test;
    return QTest::qExec(&test, argc, argv);
}

} // namespace commandlineview
