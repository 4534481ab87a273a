// Remote Selka and Dravo runs over the program's own SSH connection to the
// loopback sshd (host key recorded beforehand), with the stand-in solver
// installed in a folder whose path holds a blank, a single quote, "$(...)"
// and ";", and run in such a folder: the tree and the machine file made
// there, the output opening with "pid" and the solver's own pid, method 1
// writing no machine file yet naming it, an empty machine file refused and
// an unreachable computer told as "Connection".
#include "core/preferences.h"
#include "io/dataservices.h"
#include "modules/unstructured/dravomodule.h"
#include "modules/unstructured/selkamodule.h"
#include "modules/unstructured/unstructuredsimulation.h"
#include "remote/process.h"
#include "simulation/item.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"
#include "support/boxanswers.h"
#include "support/recordingdocumentgui.h"
#include "support/remoteserver.h"
#include "support/testunsmodules.h"
#include "tools/standin.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QtTest>

namespace tst_unstructuredremoterun {

using testunsmodules::CTestMainWindow;

class TestUnstructuredRemoteRun : public QObject
{
    Q_OBJECT

    CRemoteServer m_server;
    // Installed by address as the program's document GUI, so cleanupTestCase has to uninstall it
    // before this object dies. init empties its messages.
    CRecordingDocumentGui m_gui;
    CTestMainWindow m_window;
    std::unique_ptr<CSelkaModule> m_selka;
    std::unique_ptr<CDravoModule> m_dravo;
    QString m_solver;
    qint64 m_nextView = 400;
    int m_nextFolder = 0;

    CUnstructuredSolverModule* module(bool dravo) const
    {
        // The two pointers have unrelated static types; casting one branch to the base gives the
        // conditional a common type.
        return dravo ? static_cast<CUnstructuredSolverModule*>(m_dravo.get()) : m_selka.get();
    }

    // A folder of the remote user whose name a shell would read apart.
    QString awkwardFolder(const QString& stem)
    {
        // The quote would end a single-quoted string, the blanks would split the path, and the
        // command in "$(...)" would leave a file "injected" that remoteRun looks for. With stem
        // "run" and number 2 the folder is "run 2 it's $(touch injected); x".
        const QString path = m_server.m_work + QStringLiteral("/%1 %2 it's $(touch injected); x").arg(stem).arg(++m_nextFolder);
        // An empty string reports that the folder could not be made or handed over.
        if (!QDir().mkpath(path) || !m_server.giveToUser(path))
            return QString();
        return path;
    }

    CUnstructuredSimulation* newCase(bool dravo, const QString& directory)
    {
        // The window gets the new view before the module starts the case, and the case's id
        // afterwards, since the id does not exist earlier.
        m_window.m_view = ++m_nextView;
        const qint64 id = module(dravo)->startNewSimulation();
        m_window.m_simulation = id;
        auto* simulation = dynamic_cast<CUnstructuredSimulation*>(SimulationManager()->getSimulation(id));
        if (!simulation)
            return nullptr;
        const qint64 block = simulation->createItem(0, -1, false, -1, -1, 0);
        // The name comes back in the input file as "-name wing", which remoteRun checks.
        simulation->getItem(block, -1)->setName(QStringLiteral("wing"), 0);
        simulation->getItem(block, -1)->setGridRemoteFileName(directory + QStringLiteral("/grids/wing.cgns"));
        simulation->setParameter(QStringLiteral("Run.IsRemoteServer"), true, false);
        // The two lists run in parallel: the computer at a position gets the process count at the
        // same position, here one computer with 2 processes.
        simulation->setRemoteServerIdList({m_server.m_keyId});
        simulation->setRemoteServerProcessCountList({2});
        simulation->setWorkingDirectory(directory);
        simulation->setSolverPath(m_solver);
        return simulation;
    }

    static QStringList output(const ISimulation* simulation)
    {
        return SimulationManager()->getSimulationProcessOutput(simulation->getId());
    }

    // A file that cannot be opened gives the same empty array as an empty one, so the callers
    // compare with text that must be there.
    static QByteArray readFile(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    void initTestCase()
    {
        REQUIRE_SSHD();
        QString error;
        QVERIFY2(m_server.start(&error), qPrintable(error));
        installDataServices();
        // The GUI and the main window are in place before the modules are created and initialized.
        IDocumentGui::install(&m_gui);
        WidgetManager()->addWidget(&m_window, WIDGET_MAIN_WINDOW);
        m_selka = std::make_unique<CSelkaModule>();
        m_selka->initializeData();
        m_dravo = std::make_unique<CDravoModule>();
        m_dravo->initializeData();
        // The stand-in, installed where the user can run it.
        const QString bin = awkwardFolder(QStringLiteral("bin"));
        QVERIFY(!bin.isEmpty());
        // The file name holds a blank too, so the program's own name needs quoting and not just
        // its folder.
        m_solver = bin + QStringLiteral("/standin solver");
        QVERIFY(QFile::copy(standinSolverPath(), m_solver));
        QVERIFY(m_server.giveToUser(m_solver));
        // Read and execute for everyone, write for the owner alone. This comes after the
        // hand-over, as the last change to the file.
        QVERIFY(QFile::setPermissions(m_solver, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                    | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther
                                                    | QFile::ExeOther));
    }

    void cleanupTestCase()
    {
        // The ids are taken into a list first, since the loop removes views from the manager.
        // Cases go before the modules that started them, and the window and GUI are unregistered
        // last.
        const QVector<qint64> views = SimulationManager()->getViewIdList();
        for (qint64 v : views)
            SimulationManager()->removeView(v);
        m_selka.reset();
        m_dravo.reset();
        WidgetManager()->removeWidget(&m_window);
        IDocumentGui::install(nullptr);
    }

    // Runs before each data row as well, so a test can compare the whole message list.
    void init() { m_gui.m_messages.clear(); }

    void remoteRun_data()
    {
        QTest::addColumn<bool>("dravo");
        QTest::newRow("Selka") << false;
        QTest::newRow("Dravo") << true;
    }

    void remoteRun()
    {
        QFETCH(bool, dravo);
        const QString w = awkwardFolder(QStringLiteral("run"));
        QVERIFY(!w.isEmpty());
        CUnstructuredSimulation* simulation = newCase(dravo, w);
        QVERIFY(simulation);
        // Started through the module here; the other tests call startRun on the simulation itself.
        QVERIFY(module(dravo)->simStartRun(simulation));
        // The output arrives while the solver runs, so the test waits for its first iteration
        // before it reads the lines printed earlier.
        QTRY_VERIFY_WITH_TIMEOUT(output(simulation).contains(QStringLiteral("iteration 1")), 30000);
        const QStringList lines = output(simulation);
        QVERIFY2(lines.size() > 2, qPrintable(lines.join('\n')));
        // The shell's pid is the solver's: the shell was replaced by it.
        QVERIFY2(lines[0].startsWith(QStringLiteral("pid ")), qPrintable(lines.join('\n')));
        // If the first line is "pid 4242", the second must be "solver pid 4242".
        QCOMPARE(lines[1], QStringLiteral("solver ") + lines[0]);
        // The 2 is the process count from newCase. The third argument holds a blank and must still
        // arrive as one argument.
        QCOMPARE(lines.filter(QRegularExpression("^arg ")),
                 (QStringList{"arg 1=2", "arg 2=machinefile", "arg 3=--f inputfile"}));
        QVERIFY(lines.contains(QStringLiteral("cwd=") + w));
        QVERIFY(lines.contains(QStringLiteral("slots=2")));
        for (const char* name : {"save", "plot", "log"})
            QVERIFY2(QFileInfo(w + "/" + name).isDir(), name);
        QVERIFY(readFile(w + QStringLiteral("/inputfile")).contains("-name wing"));
        // One computer gives one line, with its process count as the slots.
        QCOMPARE(readFile(w + QStringLiteral("/machinefile")), QByteArray("by key slots=2\n"));
        CProcess* process = simulation->getProcess();
        QCOMPARE(process->m_nServerId, m_server.m_keyId);
        QCOMPARE(process->m_workingDirectory, w);
        // A successful stop request does not mean the process has ended, so the end is awaited
        // separately.
        QVERIFY(simulation->stopRun());
        QTRY_VERIFY_WITH_TIMEOUT(!simulation->getIsRunning(), 30000);
        // No shell ran what the names hold.
        QVERIFY(!QFileInfo::exists(m_server.m_work + QStringLiteral("/injected")));
        // A relative touch writes to the shell's current folder, so the work folder, the run
        // folder and the user's home are all looked at.
        QVERIFY(!QFileInfo::exists(w + QStringLiteral("/injected")));
        QVERIFY(!QFileInfo::exists(m_server.m_home + QStringLiteral("/injected")));
        QVERIFY2(m_gui.m_messages.isEmpty(), qPrintable(m_gui.m_messages.join('\n')));
    }

    // Method 1: no machine file, yet the line still names it.
    void methodOne()
    {
        const QString w = awkwardFolder(QStringLiteral("method"));
        CUnstructuredSimulation* simulation = newCase(false, w);
        simulation->setParameter(QStringLiteral("Run.ParallelMethod"), 1LL, 0LL);
        QVERIFY(simulation->startRun());
        // The end of the run and its output are awaited together, as neither alone shows that the
        // solver has been and gone. No stopRun is needed, since this run ends by itself.
        QTRY_VERIFY_WITH_TIMEOUT(!simulation->getIsRunning() && output(simulation).contains(QStringLiteral("arg 2=machinefile")), 30000);
        QVERIFY(!QFileInfo::exists(w + QStringLiteral("/machinefile")));
        QVERIFY(QFileInfo(w + QStringLiteral("/inputfile")).isFile());
        QVERIFY(output(simulation).contains(QStringLiteral("standin_solver: no machinefile")));
    }

    void machineFileRefused_data()
    {
        QTest::addColumn<QVector<qint64>>("counts");
        QTest::addColumn<bool>("removedSecond");
        QTest::newRow("all counts 0") << QVector<qint64>{0} << false;
        // The known computer has count 0, and the 3 processes belong to an id that was never
        // registered, so no computer is left to write a line for.
        QTest::newRow("the counted computer removed") << QVector<qint64>{0, 3} << true;
    }

    void machineFileRefused()
    {
        QFETCH(QVector<qint64>, counts);
        QFETCH(bool, removedSecond);
        const QString w = awkwardFolder(QStringLiteral("machines"));
        CUnstructuredSimulation* simulation = newCase(true, w);
        QVector<qint64> ids{m_server.m_keyId};
        if (removedSecond)
            ids << 987654;
        // Replaces the single computer with 2 processes that newCase had set.
        simulation->setRemoteServerIdList(ids);
        simulation->setRemoteServerProcessCountList(counts);
        QVERIFY(!simulation->startRun());
        QCOMPARE(m_gui.m_messages, QStringList{"Machine File: Failed to create machine file " + w + "/machinefile"});
        // The input file is written before the machine file is refused, so it stays behind.
        QVERIFY(QFileInfo(w + QStringLiteral("/inputfile")).isFile());
        QVERIFY(!simulation->getIsRunning());
    }

    void unreachableComputer()
    {
        // Listening without a port number lets the system pick a free one. Once the probe is
        // closed nothing listens there, so the connection is refused.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const quint16 port = probe.serverPort();
        probe.close();
        const qint64 nobody = Preferences()->addRemoteServer(QStringLiteral("nobody"), QStringLiteral("127.0.0.1"), port,
                                                             SshdFixture::testUser(), 1, QString(), m_server.keyFile());
        const QString w = awkwardFolder(QStringLiteral("nobody"));
        CUnstructuredSimulation* simulation = newCase(false, w);
        simulation->setRemoteServerIdList({nobody});
        {
            // In place before startRun, because the box opens during that call; the block limits
            // it to this one start.
            CBoxAnswers boxes;
            QVERIFY(!simulation->startRun());
            QCOMPARE(boxes.texts.size(), 1);
            QVERIFY2(boxes.texts[0].startsWith(QStringLiteral("Connection Failed|")), qPrintable(boxes.texts[0]));
        }
        QCOMPARE(m_gui.m_messages, QStringList{"Connection: Failed to connect to remote server"});
        // The connection fails before the folder tree is made, so nothing of it may exist.
        QVERIFY(!QFileInfo::exists(w + QStringLiteral("/save")));
    }
};

} // namespace tst_unstructuredremoterun

using tst_unstructuredremoterun::TestUnstructuredRemoteRun;
QTEST_MAIN(TestUnstructuredRemoteRun)
#include "tst_unstructuredremoterun.moc"
