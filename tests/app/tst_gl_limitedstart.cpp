// The program started under a limit on its address space, as a cluster's
// login node sets one (ulimit -v) before the user starts it, on a machine
// whose many processors give it many threads: a Plot3D case far smaller
// than the limit opens and its ISO variable's range is read, with no
// message of memory and no crash. Each run is a fresh process of this test
// program running the program's own start-up under the limit, its user
// played by a timer; the limit is set before anything else, as the shell
// sets it.
#include "app/mainwindow.h"
#include "app/startup.h"
#include "io/taskrun.h"
#include "dialogs/lineedit.h"
#include "dialogs/variabledialog.h"
#include "docks/isosurfacedatadock.h"
#include "modules/plot3d/plot3dsimulation.h"
#include "modules/plot3d/support/importfixtures.h"
#include "modules/plot3d/support/plot3dfiles.h"
#include "selectables/isosurfaceselectable.h"
#include "selectables/selectablemanager.h"
#include "simulation/simulationmanager.h"
#include "support/boxcatcher.h"
#include "variables/variable.h"
#include "variables/variablemanager.h"
#include "views/oglviewer.h"
#include "views/opengldrawer.h"

#include <QApplication>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <sys/resource.h>

namespace tst_gl_limitedstart {

const char* const g_runLimited = "--run-limited";

// The limit: what a login node of the clusters the program's users work on
// sets, several times what the program and this case map.
const long long kLimitKb = 1400000;

// One block of 128³ nodes; RE runs from 1 to 1 + 3 × 127.
const IVector3D kDims(128, 128, 128);
DVector3D cubeNode(int, qint64 i, qint64 j, qint64 k) { return DVector3D(double(i), double(j), double(k)); }
std::array<double, 5> cubeFlow(const DVector3D& p) { return {1.0, 0.0, 0.0, 0.0, 1.0 + p.x + p.y + p.z}; }

// ---- The user, in the program's process ----------------------------------------

void say(const QString& line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

// Threads that each allocate a little while all of them live, as the
// pool's workers and the OpenGL driver's threads of a machine of many
// processors do; they end before the case is opened.
void allocateOnManyThreads(int count)
{
    std::mutex mutex;
    std::condition_variable allThere;
    int there = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < count; ++t)
        threads.emplace_back([&] {
            void* block = std::malloc(256);
            std::unique_lock<std::mutex> lock(mutex);
            if (++there == count)
                allThere.notify_all();
            allThere.wait(lock, [&] { return there == count; });
            std::free(block);
        });
    for (std::thread& thread : threads)
        thread.join();
}

qint64 variableNamed(const CPlot3DSimulation& simulation, const QString& name)
{
    for (long long id : VariableManager()->getVariableIdList(simulation.getId(), false))
        if (const IVariable* v = VariableManager()->getVariable(id); v && v->getName() == name)
            return id;
    return -1;
}

// Opens the case into the window's view and picks RE as its ISO surface's
// variable in the ISO dock; tells what came of it, then ends the run.
void openAndPick(CMainWindow* window)
{
    CBoxCatcher boxes;
    allocateOnManyThreads(48);
    const qint64 view = window->getActiveViewId();
    auto* simulation = new CPlot3DSimulation;
    SimulationManager()->addSimulation(simulation, view);
    const bool opened = simulation->updateComputationalData(
        plot3dimport::gridPack(QString::fromLocal8Bit(qgetenv("ORVEL_TEST_GRID"))),
        plot3dimport::probed(QString::fromLocal8Bit(qgetenv("ORVEL_TEST_Q"))), {}, false, false);
    say(QStringLiteral("opened %1").arg(opened));
    SimulationManager()->setActiveSimulationId(view, simulation->getId());
    window->SlotActiveSimulationChanged();
    auto* dock = window->findChild<CISOSurfaceDataDock*>();
    const qint64 re = variableNamed(*simulation, QStringLiteral("RE"));
    if (opened && dock && re != -1) {
        dock->setViewSimulationId(view, simulation->getId());
        auto* iso = dynamic_cast<CISOSurfaceSelectable*>(SelectableManager()->getSelectable(
            view, simulation->getId(), simulation->createISOSurface(view, false)));
        if (iso) {
            iso->setItemIdList(simulation->getItemIdList(0));
            iso->doubleClicked();
            auto* pick = new QTimer;
            pick->setInterval(10);
            QObject::connect(pick, &QTimer::timeout, [pick, re]() {
                auto* dialog = qobject_cast<CVariableDialog*>(QApplication::activeModalWidget());
                if (!dialog)
                    return;
                pick->stop();
                pick->deleteLater();
                dialog->m_nVariableId = re;
                dialog->accept();
            });
            pick->start();
            QTest::mouseClick(dock->m_pVariableB, Qt::LeftButton);
            say(QStringLiteral("range %1 %2").arg(dock->m_pValueMinE->text(), dock->m_pValueMaxE->text()));
        }
    }
    QTest::qWait(100);
    for (const QString& text : qAsConst(boxes.m_texts))
        say(QStringLiteral("box ") + text);
    QCoreApplication::exit(0);
}

void installUser()
{
    CStartup::installServices();
    auto* poll = new QTimer(qApp);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll] {
        if (QThread::currentThread()->loopLevel() == 0 || CTaskRun::isAnyRunning())
            return;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* window = qobject_cast<CMainWindow*>(widget);
            if (window && window->isVisible() && !window->getOglViewerList().isEmpty()
                && window->getOglViewerList().value(0)->m_pOglDrawer->isValid()) {
                poll->stop();
                QTimer::singleShot(0, window, [window] { openAndPick(window); });
                return;
            }
        }
    });
    poll->start();
}

// ---- The test -----------------------------------------------------------------------

class TestLimitedStart : public QObject
{
    Q_OBJECT

private slots:
    void caseOpensUnderTheLimit()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString grid = dir.filePath(QStringLiteral("cube.x"));
        const QString q = dir.filePath(QStringLiteral("cube.q"));
        QVERIFY(plot3dfiles::writeGrid(grid, {kDims}, cubeNode));
        QVERIFY(plot3dfiles::writeQ(q, {kDims}, cubeNode, cubeFlow));
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("config"))));
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("runtime"))));
        QFile::setPermissions(dir.filePath(QStringLiteral("runtime")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ORVEL_TEST_GRID"), grid);
        environment.insert(QStringLiteral("ORVEL_TEST_Q"), q);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QStringLiteral("runtime")));
        program.setProcessEnvironment(environment);
        program.start(QCoreApplication::applicationFilePath(), {QLatin1String(g_runLimited)});
        QVERIFY(program.waitForStarted());
        QVERIFY(program.waitForFinished(120000));
        const QString out = QString::fromLocal8Bit(program.readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(program.readAllStandardError());
        const QString what = out + QLatin1Char('\n') + err;
        QVERIFY2(program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0, qPrintable(what));
        const QStringList lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines, (QStringList{QStringLiteral("opened 1"), QStringLiteral("range 1 382")}));
    }
};

} // namespace tst_gl_limitedstart

int main(int argc, char** argv)
{
    using namespace tst_gl_limitedstart;
    if (argc >= 2 && std::strcmp(argv[1], g_runLimited) == 0) {
        // As the shell's ulimit -v: before the process has any thread.
        rlimit limit{};
        getrlimit(RLIMIT_AS, &limit);
        limit.rlim_cur = rlim_t(kLimitKb) * 1024;
        if (setrlimit(RLIMIT_AS, &limit) != 0)
            return 3;
        argv[1] = argv[0];
        return CStartup::run(argc - 1, argv + 1, installUser);
    }
    QCoreApplication application(argc, argv);
    TestLimitedStart test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_gl_limitedstart.moc"
