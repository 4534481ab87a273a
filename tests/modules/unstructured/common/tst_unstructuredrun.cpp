// Local Selka and Dravo runs through the real modules with the stand-in
// solver: the run folder, the exact arguments in the working folder, the
// terminal cleared for a fresh run and kept for a continued one, a second
// start that touches nothing, the folder failures, Stop Run (save data)
// ending the solver with its restart file written, a continued run that
// runs on from it (the "stop" left behind is not obeyed again), Kill Run
// leaving no process and told as the user's; an instruction file that
// cannot be written (a read-only run folder, a full disk) told; the remote
// start line; Solver... without a simulation binds the solver dock to -1.
#include "io/dataservices.h"
#include "modules/unstructured/dravo/dravomodule.h"
#include "modules/unstructured/dravo/dravosolverdatadock.h"
#include "modules/unstructured/selka/selkamodule.h"
#include "modules/unstructured/selka/selkasolverdatadock.h"
#include "modules/unstructured/common/unstructuredsimulation.h"
#include "remote/process.h"
#include "simulation/item.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"
#include "support/peers.h"
#include "support/recordingdocumentgui.h"
#include "support/testunsmodules.h"
#include "tools/standin.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace tst_unstructuredrun {

using testunsmodules::CTestMainWindow;

class TestUnstructuredRun : public QObject
{
    Q_OBJECT

    CRecordingDocumentGui m_gui;
    CTestMainWindow m_window;
    std::unique_ptr<CSelkaModule> m_selka;
    std::unique_ptr<CDravoModule> m_dravo;
    qint64 m_nextView = 300;

    CUnstructuredSolverModule* module(bool dravo) const
    {
        return dravo ? static_cast<CUnstructuredSolverModule*>(m_dravo.get()) : m_selka.get();
    }

    // A new case of the module, active in a view of its own, with one block "wing".
    CUnstructuredSimulation* newCase(bool dravo, const QString& directory)
    {
        m_window.m_view = ++m_nextView;
        const qint64 id = module(dravo)->startNewSimulation();
        m_window.m_simulation = id;
        auto* simulation = dynamic_cast<CUnstructuredSimulation*>(SimulationManager()->getSimulation(id));
        if (!simulation)
            return nullptr;
        const qint64 block = simulation->createItem(0, -1, false, -1, -1, 0);
        simulation->getItem(block, -1)->setName(QStringLiteral("wing"), 0);
        simulation->setWorkingDirectory(directory);
        simulation->setSolverPath(standinSolverPath());
        simulation->setParameter(QStringLiteral("Run.ProcessCount"), 4LL, 1LL);
        return simulation;
    }

    static QStringList output(const ISimulation* simulation)
    {
        return SimulationManager()->getSimulationProcessOutput(simulation->getId());
    }

    static QByteArray readFile(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // N of a restart file's "restart after N iterations"; -1 without one.
    static long restartIterations(const QString& path)
    {
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral("^restart after (\\d+) iterations\n$")).match(QString::fromUtf8(readFile(path)));
        return match.hasMatch() ? match.captured(1).toLong() : -1;
    }

    static bool waitForLine(const ISimulation* simulation, const QString& line)
    {
        QElapsedTimer clock;
        clock.start();
        while (!output(simulation).contains(line)) {
            if (clock.elapsed() > 20000)
                return false;
            QTest::qWait(20);
        }
        return true;
    }

private slots:
    void initTestCase()
    {
        installDataServices();
        IDocumentGui::install(&m_gui);
        WidgetManager()->addWidget(&m_window, WIDGET_MAIN_WINDOW);
        m_selka = std::make_unique<CSelkaModule>();
        m_selka->initializeData();
        m_dravo = std::make_unique<CDravoModule>();
        m_dravo->initializeData();
    }

    void cleanupTestCase()
    {
        CUnstructuredModule::setPopupMenuAnswerer(nullptr);
        const QVector<qint64> views = SimulationManager()->getViewIdList();
        for (qint64 v : views)
            SimulationManager()->removeView(v);
        m_selka.reset();
        m_dravo.reset();
        WidgetManager()->removeWidget(&m_window);
        IDocumentGui::install(nullptr);
    }

    void init()
    {
        m_gui.m_messages.clear();
        CUnstructuredModule::setPopupMenuAnswerer(nullptr);
    }

    void localRun_data()
    {
        QTest::addColumn<bool>("dravo");
        QTest::newRow("Selka") << false;
        QTest::newRow("Dravo") << true;
    }

    // Start, a second start, Stop Run (save data), a continued start, Kill
    // Run, and a fresh start that clears the terminal.
    void localRun()
    {
        QFETCH(bool, dravo);
        QTemporaryDir dir;
        const QString w = dir.path();
        CUnstructuredSimulation* simulation = newCase(dravo, w);
        QVERIFY(simulation);
        CUnstructuredSolverModule* solver = module(dravo);

        QVERIFY(solver->simStartRun(simulation));
        QVERIFY(waitForLine(simulation, QStringLiteral("iteration 1")));
        for (const char* name : {"save", "plot", "log"})
            QVERIFY2(QFileInfo(w + "/" + name).isDir(), name);
        QFile input(w + QStringLiteral("/inputfile"));
        QVERIFY(input.open(QIODevice::ReadOnly));
        QVERIFY(input.readAll().contains("-name wing"));
        QStringList lines = output(simulation);
        QCOMPARE(lines.filter(QRegularExpression("^arg ")), (QStringList{"arg 1=4", "arg 2=--f inputfile"}));
        QVERIFY(lines.contains(QStringLiteral("cwd=") + w));
        CProcess* process = simulation->getProcess();
        QCOMPARE(process->m_nServerId, qint64(-1));
        QCOMPARE(process->m_workingDirectory, w);

        // A second start while running touches nothing.
        const qint64 pid = process->m_process.processId();
        QVERIFY(QDir(w).rmdir(QStringLiteral("plot")));
        QVERIFY(solver->simStartRun(simulation));
        QVERIFY(!QFileInfo::exists(w + QStringLiteral("/plot")));
        QCOMPARE(process->m_process.processId(), pid);
        QVERIFY(QDir(w).mkdir(QStringLiteral("plot")));

        // Stop Run (save data) through the instruction file, which the
        // solver leaves behind.
        const QString instructions = w + (dravo ? "/dravo.ins" : "/selka.ins");
        const QString restart = w + QStringLiteral("/save/wing.rst");
        QVERIFY(waitForLine(simulation, QStringLiteral("iteration 3")));
        CUnstructuredModule::setPopupMenuAnswerer([](const QStringList& entries) { return entries.value(1); });
        solver->getStopRunAction()->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!simulation->getIsRunning(), 20000);
        QVERIFY(output(simulation).contains(QStringLiteral("stopped")));
        QCOMPARE(readFile(instructions), QByteArray("stop\n"));
        const long saved = restartIterations(restart);
        QVERIFY2(saved >= 3, readFile(restart).constData());

        // Continued: it starts from the restart data and runs on, the old
        // "stop" gone; the earlier output stays and the new one follows.
        simulation->setIsContinueRun(true);
        QVERIFY(solver->simStartRun(simulation));
        QVERIFY(waitForLine(simulation, QStringLiteral("continued after %1 iterations").arg(saved)));
        QVERIFY2(waitForLine(simulation, QStringLiteral("iteration %1").arg(saved + 3)),
                 qPrintable(output(simulation).mid(output(simulation).size() - 5).join('\n')));
        QVERIFY(!QFileInfo::exists(instructions));
        QCOMPARE(restartIterations(restart), saved);
        lines = output(simulation);
        QCOMPARE(lines.filter(QRegularExpression("^arg ")),
                 (QStringList{"arg 1=4", "arg 2=--f inputfile", "arg 1=4", "arg 2=--f inputfile --solve -load.path ./save/"}));
        // Stopped with save data once more: the restart counts both runs.
        solver->getStopRunAction()->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!simulation->getIsRunning(), 20000);
        QVERIFY2(restartIterations(restart) >= saved + 3, readFile(restart).constData());

        // Continued again, then killed.
        QVERIFY(solver->simStartRun(simulation));
        QVERIFY(waitForLine(simulation, QStringLiteral("iteration %1").arg(restartIterations(restart) + 1)));

        // Kill Run leaves no process behind.
        QTRY_VERIFY_WITH_TIMEOUT(process->m_process.processId() > 0, 10000);
        const qint64 killed = process->m_process.processId();
        CUnstructuredModule::setPopupMenuAnswerer([](const QStringList& entries) { return entries.value(0); });
        solver->getStopRunAction()->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!simulation->getIsRunning(), 20000);
        QProcess pgrep;
        pgrep.start(QStringLiteral("pgrep"), {QStringLiteral("-P"), QString::number(QCoreApplication::applicationPid())});
        QVERIFY(pgrep.waitForFinished(10000));
        QVERIFY2(!pgrep.readAllStandardOutput().split('\n').contains(QByteArray::number(killed)), "the solver is left");
        // The terminal tells who ended it: no crash.
        QCOMPARE(output(simulation).last(), QStringLiteral("The run was ended by the user"));
        QVERIFY(!output(simulation).contains(QStringLiteral("Process crashed")));

        // Fresh: the terminal starts empty.
        simulation->setIsContinueRun(false);
        QVERIFY(solver->simStartRun(simulation));
        QVERIFY(waitForLine(simulation, QStringLiteral("iteration 1")));
        lines = output(simulation);
        QVERIFY(!lines.contains(QStringLiteral("stopped")));
        QCOMPARE(lines.filter(QRegularExpression("^arg ")), (QStringList{"arg 1=4", "arg 2=--f inputfile"}));
        QVERIFY(simulation->stopRun());
        QTRY_VERIFY_WITH_TIMEOUT(!simulation->getIsRunning(), 20000);
        QVERIFY2(m_gui.m_messages.isEmpty(), qPrintable(m_gui.m_messages.join('\n')));
    }

    // Kill Run on a run that just started: the terminal says the user ended
    // it, not that the solver crashed.
    void killToldAsTheUsers()
    {
        QTemporaryDir dir;
        CUnstructuredSimulation* simulation = newCase(false, dir.path());
        QVERIFY(module(false)->simStartRun(simulation));
        QVERIFY(waitForLine(simulation, QStringLiteral("iteration 1")));
        CUnstructuredModule::setPopupMenuAnswerer([](const QStringList& entries) { return entries.value(0); });
        module(false)->getStopRunAction()->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!simulation->getIsRunning(), 20000);
        QCOMPARE(output(simulation).last(), QStringLiteral("The run was ended by the user"));
        QVERIFY(!output(simulation).contains(QStringLiteral("Process crashed")));
    }

    void instructionWriteFailures_data()
    {
        QTest::addColumn<bool>("dravo");
        QTest::addColumn<bool>("fullDisk");
        QTest::newRow("Selka, a read-only run folder") << false << false;
        QTest::newRow("Dravo, a full disk") << true << true;
    }

    // The stop cannot be written: the user is told, the run goes on and
    // the old file is left as it was.
    void instructionWriteFailures()
    {
        QFETCH(bool, dravo);
        QFETCH(bool, fullDisk);
        REQUIRE_PEER(geteuid() == 0, "root, to mount a small tmpfs");
        QTemporaryDir dir;
        const QString w = dir.filePath(QStringLiteral("run"));
        QVERIFY(QDir().mkpath(w));
        const bool mounted = QProcess::execute(QStringLiteral("mount"),
                                               {"-t", "tmpfs", "-o", "size=64k", "tmpfs", w}) == 0;
        REQUIRE_PEER(mounted, "a tmpfs mount (mount -t tmpfs)");
        struct SUnmount
        {
            QString path;
            ~SUnmount() { QProcess::execute(QStringLiteral("umount"), {"-l", path}); }
        } unmount{w};
        CUnstructuredSimulation* simulation = newCase(dravo, w);
        QVERIFY(module(dravo)->simStartRun(simulation));
        QVERIFY(waitForLine(simulation, QStringLiteral("iteration 2")));
        const QString instructions = w + (dravo ? "/dravo.ins" : "/selka.ins");
        if (!fullDisk) {
            // Refused while the solver has its log open for writing: again.
            QVERIFY(QTest::qWaitFor(
                [&w]() { return QProcess::execute(QStringLiteral("mount"), {"-o", "remount,ro", w}) == 0; }, 10000));
        } else {
            QFile filler(w + QStringLiteral("/filler"));
            QVERIFY(filler.open(QIODevice::WriteOnly));
            const QByteArray chunk(4096, 'x');
            while (filler.write(chunk) == chunk.size() && filler.flush()) {
            }
        }
        CUnstructuredModule::setPopupMenuAnswerer([](const QStringList& entries) { return entries.value(1); });
        module(dravo)->getStopRunAction()->trigger();
        QCOMPARE(m_gui.m_messages,
                 QStringList{"Error: Failed to open instruction file for writing (" + instructions + ")\n"
                             + instructions
                             + (fullDisk ? ": No space left on device" : ": Read-only file system")});
        QVERIFY(!QFileInfo::exists(instructions));
        QTest::qWait(300);
        QVERIFY(simulation->getIsRunning());
        QVERIFY(simulation->stopRun());
        QTRY_VERIFY_WITH_TIMEOUT(!simulation->getIsRunning(), 20000);
    }

    void folderFailures_data()
    {
        QTest::addColumn<bool>("dravo");
        QTest::addColumn<bool>("fileNamedSave");
        QTest::newRow("Selka, missing working folder") << false << false;
        QTest::newRow("Selka, a file named save") << false << true;
        QTest::newRow("Dravo, missing working folder") << true << false;
        QTest::newRow("Dravo, a file named save") << true << true;
    }

    // Nothing starts and the terminal keeps its output.
    void folderFailures()
    {
        QFETCH(bool, dravo);
        QFETCH(bool, fileNamedSave);
        QTemporaryDir dir;
        const QString w = fileNamedSave ? dir.path() : dir.filePath(QStringLiteral("missing"));
        if (fileNamedSave) {
            QFile save(w + QStringLiteral("/save"));
            QVERIFY(save.open(QIODevice::WriteOnly));
        }
        CUnstructuredSimulation* simulation = newCase(dravo, w);
        QVERIFY(simulation);
        SimulationManager()->addIdGroupEntry(simulation->getId(), QStringLiteral("earlier"));
        QVERIFY(!module(dravo)->simStartRun(simulation));
        QCOMPARE(m_gui.m_messages, QStringList{"Create Directory: Failed to create directory " + w + "/save"});
        QVERIFY(!simulation->getIsRunning());
        QCOMPARE(output(simulation), QStringList{"earlier"});
        QVERIFY(!QFileInfo::exists(w + QStringLiteral("/inputfile")));
    }

    // Existing folders are taken as they are; W with a trailing separator
    // gives doubled separators that name the same folders.
    void existingFoldersTrailingSeparator()
    {
        QTemporaryDir dir;
        for (const char* name : {"save", "plot", "log"})
            QVERIFY(QDir(dir.path()).mkdir(QLatin1String(name)));
        CUnstructuredSimulation* simulation = newCase(false, dir.path() + QStringLiteral("/"));
        QVERIFY(simulation->prepareRun());
        QVERIFY(QFileInfo(dir.path() + QStringLiteral("/inputfile")).isFile());
        QVERIFY(m_gui.m_messages.isEmpty());
    }

    void remoteLine_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("solver");
        QTest::addColumn<bool>("continued");
        QTest::addColumn<QString>("line");
        QTest::newRow("paths a shell would read apart")
            << "/w/a b" << "/s/it's;$(x)" << false
            << "cd -- '/w/a b' && echo pid $$ && exec '/s/it'\\''s;$(x)' 6 machinefile '--f inputfile'";
        QTest::newRow("continued") << "/w" << "/s" << true
                                   << "cd -- '/w' && echo pid $$ && exec '/s' 6 machinefile '--f inputfile --solve "
                                      "-load.path ./save/'";
        // Each text goes in once, as it is: nothing in one is read as a
        // place for the next.
        QTest::newRow("percent marks in the paths")
            << "/home/u/run_%1" << "/s/%2%3solver" << false
            << "cd -- '/home/u/run_%1' && echo pid $$ && exec '/s/%2%3solver' 6 machinefile '--f inputfile'";
        QTest::newRow("a folder named like an option")
            << "-P" << "/s" << false << "cd -- '-P' && echo pid $$ && exec '/s' 6 machinefile '--f inputfile'";
    }

    // The remote start line: into exactly the folder, each step only after
    // the one before succeeded.
    void remoteLine()
    {
        QFETCH(QString, folder);
        QFETCH(QString, solver);
        QFETCH(bool, continued);
        QFETCH(QString, line);
        QCOMPARE(CUnstructuredSimulation::remoteRunCommandLine(folder, solver, 6, continued), line);
    }

    void fixedAnswers_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<double>("answer");
        QTest::newRow("getEditOpenMode") << "getEditOpenMode" << 0.0;
        QTest::newRow("getFullAnalysisOpenMode") << "getFullAnalysisOpenMode" << 2.0;
        QTest::newRow("getFileVersion") << "getFileVersion" << 1.0;
        QTest::newRow("getDispVersion") << "getDispVersion" << 1.0;
        QTest::newRow("getMaskUnsBlock") << "getMaskUnsBlock" << 1.0;
        QTest::newRow("getMaskBC") << "getMaskBC" << 2.0;
        QTest::newRow("getMaskCoordinateSurface") << "getMaskCoordinateSurface" << 4.0;
        QTest::newRow("getMaskISOSurface") << "getMaskISOSurface" << 8.0;
        QTest::newRow("getMaskExtreme") << "getMaskExtreme" << 16.0;
        QTest::newRow("getMaskStreamline") << "getMaskStreamline" << 64.0;
        QTest::newRow("getMaskLog") << "getMaskLog" << 32.0;
        QTest::newRow("getItemTypeUnsBlock") << "getItemTypeUnsBlock" << 0.0;
        QTest::newRow("getItemTypeLog") << "getItemTypeLog" << 1.0;
    }

    // The same answers from both modules; their names, kinds and docks.
    void fixedAnswers()
    {
        QFETCH(QString, operation);
        QFETCH(double, answer);
        for (bool dravo : {false, true}) {
            const CUnstructuredSolverModule* m = module(dravo);
            const QMap<QString, double> answers{
                {"getEditOpenMode", double(m->getEditOpenMode())},
                {"getFullAnalysisOpenMode", double(m->getFullAnalysisOpenMode())},
                {"getFileVersion", m->getFileVersion()},
                {"getDispVersion", m->getDispVersion()},
                {"getMaskUnsBlock", double(m->getMaskUnsBlock())},
                {"getMaskBC", double(m->getMaskBC())},
                {"getMaskCoordinateSurface", double(m->getMaskCoordinateSurface())},
                {"getMaskISOSurface", double(m->getMaskISOSurface())},
                {"getMaskExtreme", double(m->getMaskExtreme())},
                {"getMaskStreamline", double(m->getMaskStreamline())},
                {"getMaskLog", double(m->getMaskLog())},
                {"getItemTypeUnsBlock", double(m->getItemTypeUnsBlock())},
                {"getItemTypeLog", double(m->getItemTypeLog())}};
            QVERIFY(answers.contains(operation));
            QCOMPARE(answers.value(operation), answer);
            QCOMPARE(m->getModuleName(), dravo ? QStringLiteral("Dravo") : QStringLiteral("Selka"));
            QCOMPARE(qint64(m->getModuleType()), dravo ? qint64(3) : qint64(2));
            QStringList docks;
            for (CDockWidget* dock : m->getDockWidgetList())
                docks << QString::fromLatin1(dock->metaObject()->className());
            const QString kind = dravo ? QStringLiteral("Dravo") : QStringLiteral("Selka");
            QCOMPARE(docks, (QStringList{"C" + kind + "UnsBlockDataDock", "C" + kind + "BCDataDock", "C" + kind + "SolverDataDock"}));
        }
    }

    void solverDockWithoutSimulation_data()
    {
        QTest::addColumn<bool>("dravo");
        QTest::newRow("Selka") << false;
        QTest::newRow("Dravo") << true;
    }

    void solverDockWithoutSimulation()
    {
        QFETCH(bool, dravo);
        m_window.m_simulation = -1;
        module(dravo)->getSolverAction()->trigger();
        CDockWidget* dock = dravo ? static_cast<CDockWidget*>(m_dravo->getSolverDock()) : m_selka->getSolverDock();
        QVERIFY(dock);
        // Each solver dock serves only its own solver's case: without one it
        // hides again.
        QVERIFY(dock->isHidden());
        QCOMPARE(dravo ? m_dravo->getSolverDock()->getSimulationId() : m_selka->getSolverDock()->getSimulationId(), qint64(-1));
        QCOMPARE(module(dravo)->getDockWidgetList().size(), 3);
        dock->hide();
    }
};

} // namespace tst_unstructuredrun

using tst_unstructuredrun::TestUnstructuredRun;
QTEST_MAIN(TestUnstructuredRun)
#include "tst_unstructuredrun.moc"
