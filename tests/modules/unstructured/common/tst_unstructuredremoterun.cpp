// Remote Selka and Dravo runs over the program's own SSH connection to the
// loopback sshd (host key recorded beforehand), with the stand-in solver
// installed in a folder whose path holds a blank, a single quote, "$(...)"
// and ";", and run in such a folder: the tree and the machine file made
// there, the output opening with "pid" and the solver's own pid, Stop Run
// (save data) and a continued run that runs on, a stop that cannot reach a
// removed run folder told, Kill Run told as the user's; a working folder
// named like an option of cd, one the shell cannot enter; a run that fails
// told with its exit code or signal; method 1
// writing no machine file yet naming it, an empty machine file refused and
// an unreachable computer told as "Connection"; the start-run dialog's grid
// upload (and the refused clash of two grids of one name), its remote
// browse, its remote Start checks and the continue question on a remote
// save folder.
#include "analysis/customdatawidget.h"
#include "core/preferences.h"
#include "dialogs/documentgui.h"
#include "dialogs/filebrowser.h"
#include "dialogs/remotebrowser.h"
#include "io/dataservices.h"
#include "modules/unstructured/dravo/dravomodule.h"
#include "modules/unstructured/selka/selkamodule.h"
#include "modules/unstructured/selka/selkarundialog.h"
#include "modules/unstructured/common/unstructuredsimulation.h"
#include "remote/process.h"
#include "simulation/item.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"
#include "support/boxanswers.h"
#include "support/recordingdocumentgui.h"
#include "support/remoteserver.h"
#include "support/testunsmodules.h"
#include "libs/ssh/support/sshdsession.h"
#include "tools/standin.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <sys/stat.h>

#include <signal.h>

namespace tst_unstructuredremoterun {

using testunsmodules::CTestMainWindow;

class TestUnstructuredRemoteRun : public QObject
{
    Q_OBJECT

    CRemoteServer m_server;
    CRecordingDocumentGui m_gui;
    CTestMainWindow m_window;
    std::unique_ptr<CSelkaModule> m_selka;
    std::unique_ptr<CDravoModule> m_dravo;
    QString m_solver;
    qint64 m_nextView = 400;
    int m_nextFolder = 0;

    CUnstructuredSolverModule* module(bool dravo) const
    {
        return dravo ? static_cast<CUnstructuredSolverModule*>(m_dravo.get()) : m_selka.get();
    }

    // A folder of the remote user whose name a shell would read apart.
    QString awkwardFolder(const QString& stem)
    {
        const QString path = m_server.m_work + QStringLiteral("/%1 %2 it's $(touch injected); x").arg(stem).arg(++m_nextFolder);
        if (!QDir().mkpath(path) || !m_server.giveToUser(path))
            return QString();
        return path;
    }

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
        simulation->getItem(block, -1)->setGridRemoteFileName(directory + QStringLiteral("/grids/wing.cgns"));
        simulation->setParameter(QStringLiteral("Run.IsRemoteServer"), true, false);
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

    // Presses the button of a grid table cell.
    static void pressCell(CUnstructuredRunDialog& dialog, int row, int column)
    {
        auto* cell = qobject_cast<CCustomDataWidget*>(dialog.m_pLocalRemoteGridTable->cellWidget(row, column));
        QVERIFY(cell && !cell->getPushButtonList().isEmpty());
        cell->getPushButtonList().first()->click();
    }

    static QString cellText(CUnstructuredRunDialog& dialog, int row, int column)
    {
        auto* cell = qobject_cast<CCustomDataWidget*>(dialog.m_pLocalRemoteGridTable->cellWidget(row, column));
        return cell ? cell->getLineEditList().value(0)->text() : QStringLiteral("?");
    }

    // Kills the SFTP server of the test's sshd that holds a file of the
    // folder open (other connections of the test keep servers of their own).
    int killSftpServerWriting(const QString& folder) const
    {
        QFile pidFile(m_server.m_sshd.path(QStringLiteral("sshd.pid")));
        const int listener = pidFile.open(QIODevice::ReadOnly) ? pidFile.readAll().trimmed().toInt() : 0;
        int killed = 0;
        for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            QFile comm(QStringLiteral("/proc/%1/comm").arg(entry));
            if (!comm.open(QIODevice::ReadOnly) || comm.readAll().trimmed() != "sftp-server")
                continue;
            bool writes = false;
            const QDir fds(QStringLiteral("/proc/%1/fd").arg(entry));
            for (const QFileInfo& fd : fds.entryInfoList(QDir::Files | QDir::System))
                writes = writes || fd.symLinkTarget().startsWith(folder + QLatin1Char('/'));
            if (!writes)
                continue;
            for (int p = SshdSession::parentOf(entry.toInt()), depth = 0; p > 1 && depth < 8;
                 p = SshdSession::parentOf(p), ++depth) {
                if (p == listener) {
                    killed += ::kill(entry.toInt(), SIGKILL) == 0;
                    break;
                }
            }
        }
        return killed;
    }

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
        IDocumentGui::install(&m_gui);
        WidgetManager()->addWidget(&m_window, WIDGET_MAIN_WINDOW);
        m_selka = std::make_unique<CSelkaModule>();
        m_selka->initializeData();
        m_dravo = std::make_unique<CDravoModule>();
        m_dravo->initializeData();
        // The stand-in, installed where the user can run it.
        const QString bin = awkwardFolder(QStringLiteral("bin"));
        QVERIFY(!bin.isEmpty());
        m_solver = bin + QStringLiteral("/standin solver");
        QVERIFY(QFile::copy(standinSolverPath(), m_solver));
        QVERIFY(m_server.giveToUser(m_solver));
        QVERIFY(QFile::setPermissions(m_solver, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                    | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther
                                                    | QFile::ExeOther));
    }

    void cleanupTestCase()
    {
        const QVector<qint64> views = SimulationManager()->getViewIdList();
        for (qint64 v : views)
            SimulationManager()->removeView(v);
        m_selka.reset();
        m_dravo.reset();
        WidgetManager()->removeWidget(&m_window);
        IDocumentGui::install(nullptr);
    }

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
        QVERIFY(module(dravo)->simStartRun(simulation));
        QTRY_VERIFY_WITH_TIMEOUT(output(simulation).contains(QStringLiteral("iteration 1")), 30000);
        const QStringList lines = output(simulation);
        QVERIFY2(lines.size() > 2, qPrintable(lines.join('\n')));
        // The shell's pid is the solver's: the shell was replaced by it.
        QVERIFY2(lines[0].startsWith(QStringLiteral("pid ")), qPrintable(lines.join('\n')));
        QCOMPARE(lines[1], QStringLiteral("solver ") + lines[0]);
        QCOMPARE(lines.filter(QRegularExpression("^arg ")),
                 (QStringList{"arg 1=2", "arg 2=machinefile", "arg 3=--f inputfile"}));
        QVERIFY(lines.contains(QStringLiteral("cwd=") + w));
        QVERIFY(lines.contains(QStringLiteral("slots=2")));
        for (const char* name : {"save", "plot", "log"})
            QVERIFY2(QFileInfo(w + "/" + name).isDir(), name);
        QVERIFY(readFile(w + QStringLiteral("/inputfile")).contains("-name wing"));
        QCOMPARE(readFile(w + QStringLiteral("/machinefile")), QByteArray("by key slots=2\n"));
        // Made as sftp makes files, for the ranks of other accounts to read:
        // what the server's umask leaves of 0666, as it left of 0777 for the
        // run's folders.
        const auto modeOf = [](const QString& path) {
            struct stat st {};
            ::stat(QFile::encodeName(path).constData(), &st);
            return st.st_mode & 07777;
        };
        for (const char* name : {"inputfile", "machinefile"})
            QCOMPARE(modeOf(w + "/" + name), modeOf(w + "/save") & 0666);
        CProcess* process = simulation->getProcess();
        QCOMPARE(process->m_nServerId, m_server.m_keyId);
        QCOMPARE(process->m_workingDirectory, w);

        // Stop Run (save data), then a continued run that runs on: the
        // "stop" left on the server is gone before the solver starts.
        const QString instructions = w + (dravo ? "/dravo.ins" : "/selka.ins");
        const QString restart = w + QStringLiteral("/save/wing.rst");
        CUnstructuredModule::setPopupMenuAnswerer([](const QStringList& entries) { return entries.value(1); });
        module(dravo)->getStopRunAction()->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!simulation->getIsRunning(), 30000);
        QCOMPARE(readFile(instructions), QByteArray("stop\n"));
        const QByteArray saved = readFile(restart);
        QVERIFY2(saved.startsWith("restart after "), saved.constData());
        const long count = saved.mid(14).split(' ').value(0).toLong();
        simulation->setIsContinueRun(true);
        QVERIFY(module(dravo)->simStartRun(simulation));
        QTRY_VERIFY_WITH_TIMEOUT(output(simulation).contains(QStringLiteral("iteration %1").arg(count + 2)), 30000);
        QVERIFY(output(simulation).contains(QStringLiteral("continued after %1 iterations").arg(count)));
        QVERIFY(!QFileInfo::exists(instructions));

        // The run folder gone from the server: the stop cannot be written, and says so.
        // The solver still writes into it, so a pass of the removal may meet
        // a file made after it listed the folder; the next removes that too.
        QTRY_VERIFY_WITH_TIMEOUT(QDir(w).removeRecursively(), 10000);
        module(dravo)->getStopRunAction()->trigger();
        QCOMPARE(m_gui.m_messages, QStringList{"Connection: Failed to create remote file " + instructions
                                               + "\nCannot create remote file \"" + instructions + "\": No such file"});
        m_gui.m_messages.clear();
        CUnstructuredModule::setPopupMenuAnswerer(nullptr);
        QVERIFY(simulation->getIsRunning());
        QVERIFY(simulation->stopRun());
        QTRY_VERIFY_WITH_TIMEOUT(!simulation->getIsRunning(), 30000);
        QCOMPARE(output(simulation).last(), QStringLiteral("The run was ended by the user"));
        // No shell ran what the names hold.
        QVERIFY(!QFileInfo::exists(m_server.m_work + QStringLiteral("/injected")));
        QVERIFY(!QFileInfo::exists(w + QStringLiteral("/injected")));
        QVERIFY(!QFileInfo::exists(m_server.m_home + QStringLiteral("/injected")));
        QVERIFY2(m_gui.m_messages.isEmpty(), qPrintable(m_gui.m_messages.join('\n')));
    }

    // A remote run that fails says so through the user's boxes: the
    // stand-in, asked by "standin_end" in the run folder, writes a line on
    // each stream and ends with an exit code or by a signal; the terminal
    // holds both lines and a box tells how the run ended.
    void failedRunIsTold_data()
    {
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("told");
        QTest::newRow("exit code 3") << "exit 3" << "The run ended with exit code 3";
        QTest::newRow("signal TERM") << "signal 15" << "The run ended with signal SIGTERM";
    }
    void failedRunIsTold()
    {
        QFETCH(QString, end);
        QFETCH(QString, told);
        const QString w = awkwardFolder(QStringLiteral("failing"));
        QVERIFY(!w.isEmpty());
        const QString asked = w + QStringLiteral("/standin_end");
        {
            QFile file(asked);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(end.toUtf8() + '\n') > 0);
        }
        QVERIFY(m_server.giveToUser(asked));
        CUnstructuredSimulation* simulation = newCase(false, w);
        QVERIFY(simulation);
        QVERIFY2(simulation->startRun(), qPrintable(m_gui.m_messages.join('\n')));
        QTRY_VERIFY_WITH_TIMEOUT(!simulation->getIsRunning() && !m_gui.m_messages.isEmpty(), 30000);
        QCOMPARE(m_gui.m_messages, QStringList{QStringLiteral("Run of %1: %2").arg(simulation->getName(), told)});
        const QStringList lines = output(simulation);
        QVERIFY2(lines.contains(QStringLiteral("ending as asked")), qPrintable(lines.join('\n')));
        QVERIFY2(lines.contains(QStringLiteral("standin_solver: the run fails")), qPrintable(lines.join('\n')));
    }

    // A working folder named like an option of cd is entered as a folder
    // (it lies in the login folder: the name is relative).
    void optionLikeFolder()
    {
        const QString home = m_server.m_home + QStringLiteral("/-P");
        QDir(home).removeRecursively();
        QVERIFY(QDir().mkpath(home) && m_server.giveToUser(home));
        CUnstructuredSimulation* simulation = newCase(false, QStringLiteral("-P"));
        QVERIFY2(simulation->startRun(), qPrintable(m_gui.m_messages.join('\n')));
        QTRY_VERIFY_WITH_TIMEOUT(output(simulation).contains(QStringLiteral("iteration 1")), 30000);
        QVERIFY2(output(simulation).contains(QStringLiteral("cwd=") + home), qPrintable(output(simulation).join('\n')));
        QVERIFY(simulation->stopRun());
        QTRY_VERIFY_WITH_TIMEOUT(!simulation->getIsRunning(), 30000);
        QVERIFY(QDir(home).removeRecursively());
    }

    // A folder the shell cannot enter ends the line there, with the shell's
    // word on it in the terminal; no solver runs elsewhere.
    void folderNotEntered()
    {
        const QString w = awkwardFolder(QStringLiteral("gone"));
        CUnstructuredSimulation* simulation = newCase(false, w);
        CProcess* process = simulation->getProcess();
        process->m_nServerId = m_server.m_keyId;
        const QString missing = w + QStringLiteral("/missing");
        process->start(CUnstructuredSimulation::remoteRunCommandLine(missing, m_solver, 2, false), QStringList(), false);
        QTRY_VERIFY_WITH_TIMEOUT(process->m_state == QProcess::NotRunning, 30000);
        const QString text = output(simulation).join('\n');
        QVERIFY2(text.contains(QStringLiteral("cd")) && text.contains(missing), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("pid")), qPrintable(text));
    }

    // Method 1: no machine file, yet the line still names it.
    void methodOne()
    {
        const QString w = awkwardFolder(QStringLiteral("method"));
        CUnstructuredSimulation* simulation = newCase(false, w);
        simulation->setParameter(QStringLiteral("Run.ParallelMethod"), 1LL, 0LL);
        QVERIFY(simulation->startRun());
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
        simulation->setRemoteServerIdList(ids);
        simulation->setRemoteServerProcessCountList(counts);
        QVERIFY(!simulation->startRun());
        QCOMPARE(m_gui.m_messages, QStringList{"Machine File: Failed to create machine file " + w + "/machinefile"});
        QVERIFY(QFileInfo(w + QStringLiteral("/inputfile")).isFile());
        QVERIFY(!simulation->getIsRunning());
    }

    // Uploads into W/grids; the clash of two grids of one name is refused;
    // typed text is not a stored remote path; the remote browse stores one.
    void dialogGrids()
    {
        QTemporaryDir local;
        QVERIFY(QDir(local.path()).mkpath(QStringLiteral("a")) && QDir(local.path()).mkpath(QStringLiteral("b")));
        const QString first = local.path() + QStringLiteral("/a/wing.cgns");
        const QString second = local.path() + QStringLiteral("/b/wing.cgns");
        for (const QString& path : {first, second}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(70000, path == first ? 'a' : 'b'));
        }
        const QString w = awkwardFolder(QStringLiteral("grids"));
        CUnstructuredSimulation* simulation = newCase(false, w);
        CItem* wing = simulation->getItemList(0).value(0);
        wing->setGridRemoteFileName(QString());
        setGridAbsoluteFileName(*wing, first);
        const qint64 other = simulation->createItem(0, -1, false, -1, -1, 0);
        CItem* tip = simulation->getItem(other, -1);
        tip->setName(QStringLiteral("tip"), 0);
        setGridAbsoluteFileName(*tip, second);
        simulation->setWorkingDirectory(QString());
        CSelkaRunDialog dialog;
        dialog.setSimulationId(simulation->getId());
        QCOMPARE(dialog.m_pLocalRemoteGridTable->rowCount(), 2);

        CBoxAnswers boxes;
        pressCell(dialog, 0, 0);
        dialog.m_pWorkingDirectoryE->setText(w + QStringLiteral("/missing"));
        pressCell(dialog, 0, 0);
        QCOMPARE(boxes.texts, (QStringList{"Working Directory|Please set the simulation working directory",
                                           "Working Directory|Failed to locate working directory " + w + "/missing/"}));
        boxes.texts.clear();

        dialog.m_pWorkingDirectoryE->setText(w);
        pressCell(dialog, 0, 0);
        QVERIFY2(boxes.texts.isEmpty(), qPrintable(boxes.texts.join('\n')));
        const QString remote = w + QStringLiteral("/grids/wing.cgns");
        QCOMPARE(wing->getGridRemoteFileName(), remote);
        QCOMPARE(cellText(dialog, 0, 1), remote);
        QProcess cmp;
        cmp.start(QStringLiteral("cmp"), {first, remote});
        QVERIFY(cmp.waitForFinished(10000));
        QCOMPARE(cmp.exitCode(), 0);

        // The second grid of that name would replace the first one there.
        pressCell(dialog, 1, 0);
        QCOMPARE(boxes.texts, QStringList{"Upload Failed|Block wing already uses " + remote +
                                          "; choose another remote location with the browse button"});
        QCOMPARE(tip->getGridRemoteFileName(), QString());
        QCOMPARE(readFile(remote), readFile(first));
        boxes.texts.clear();

        // Typed text is not stored: Start checks the stored (empty) path.
        auto* typed = qobject_cast<CCustomDataWidget*>(dialog.m_pLocalRemoteGridTable->cellWidget(1, 1))->getLineEditList().value(0);
        typed->setText(remote);
        emit typed->editingFinished();
        QCOMPARE(tip->getGridRemoteFileName(), QString());
        dialog.m_pSolverPathE->setText(m_solver);
        dialog.m_pStartB->click();
        QCOMPARE(boxes.texts, QStringList{"Invalid Grid|Failed to locate remote grid file ''"});
        QCOMPARE(dialog.result(), 0);
        boxes.texts.clear();

        // The remote browse stores what the chooser gives.
        QString caption;
        auto* timer = new QTimer(this);
        timer->setInterval(5);
        connect(timer, &QTimer::timeout, [timer, remote, &caption]() {
            if (auto* browser = qobject_cast<CRemoteBrowser*>(QApplication::activeModalWidget())) {
                timer->stop();
                caption = browser->windowTitle();
                browser->m_selectedPaths = QStringList(remote);
                browser->accept();
            }
        });
        timer->start();
        pressCell(dialog, 1, 1);
        delete timer;
        QCOMPARE(caption, QStringLiteral("Select remote file location"));
        QCOMPARE(tip->getGridRemoteFileName(), remote);
        QCOMPARE(cellText(dialog, 1, 1), remote);

        // Start: the remote checks pass; a restart in the save folder asks.
        QVERIFY(QDir(w).mkpath(QStringLiteral("save")));
        QFile restart(w + QStringLiteral("/save/wing.rst"));
        QVERIFY(restart.open(QIODevice::WriteOnly));
        restart.close();
        int asked = 0;
        CUnstructuredModule::setPopupMenuAnswerer([&asked](const QStringList& entries) {
            ++asked;
            return entries.value(0);
        });
        dialog.m_pStartB->click();
        CUnstructuredModule::setPopupMenuAnswerer(nullptr);
        QVERIFY2(boxes.texts.isEmpty(), qPrintable(boxes.texts.join('\n')));
        QCOMPARE(asked, 1);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(simulation->getIsContinueRun());
    }

    // Remote folder and solver that the computer does not have.
    void dialogRemoteChecks()
    {
        const QString w = awkwardFolder(QStringLiteral("checks"));
        CUnstructuredSimulation* simulation = newCase(false, w);
        CSelkaRunDialog dialog;
        dialog.setSimulationId(simulation->getId());
        CBoxAnswers boxes;
        dialog.m_pWorkingDirectoryE->setText(w + QStringLiteral("/none"));
        dialog.m_pStartB->click();
        dialog.m_pWorkingDirectoryE->setText(w);
        dialog.m_pSolverPathE->setText(w);
        dialog.m_pStartB->click();
        QCOMPARE(boxes.texts, (QStringList{"Working Directory|Please set a valid working directory",
                                           "Solver Path|Please set a valid solver path"}));
        QCOMPARE(dialog.result(), 0);
    }

    // The SFTP server dies while the start-run dialog uploads a grid: the
    // box keeps its title and gives the library's reason.
    void gridUploadServerKilled()
    {
        QTemporaryDir local;
        const QString grid = local.path() + QStringLiteral("/big.cgns");
        {
            QFile file(grid);
            QVERIFY(file.open(QIODevice::WriteOnly));
            const QByteArray block(16 << 20, 'g');
            for (int i = 0; i < 16; ++i)
                QCOMPARE(file.write(block), qint64(block.size()));
        }
        const QString w = awkwardFolder(QStringLiteral("killed"));
        CUnstructuredSimulation* simulation = newCase(false, w);
        CItem* wing = simulation->getItemList(0).value(0);
        wing->setGridRemoteFileName(QString());
        setGridAbsoluteFileName(*wing, grid);
        CSelkaRunDialog dialog;
        dialog.setSimulationId(simulation->getId());
        dialog.m_pWorkingDirectoryE->setText(w);

        // The program's own boxes, read as the user sees them.
        CDocumentGui shown(CDocumentGui::AUDIENCE_ALWAYS);
        IDocumentGui::install(&shown);
        const auto restore = qScopeGuard([this] { IDocumentGui::install(&m_gui); });
        int killed = 0;
        QTimer killer;
        killer.setInterval(1);
        connect(&killer, &QTimer::timeout, [&] {
            if (!killed)
                killed = killSftpServerWriting(w + QStringLiteral("/grids"));
            if (killed)
                killer.stop();
        });
        killer.start();
        CBoxAnswers boxes;
        pressCell(dialog, 0, 0);
        QVERIFY(killed > 0);
        QVERIFY2(boxes.texts.size() == 2, qPrintable(boxes.texts.join(QStringLiteral("\n--\n"))));
        // sshd tells the signal, or, where the user's shell runs the server
        // as a child, the shell's exit status 128 + 9.
        QVERIFY2(boxes.texts[0] == QStringLiteral("Channel Error|Got Channel Error\nThe SFTP server process ended on "
                                                  "signal SIGKILL.")
                     || boxes.texts[0] == QStringLiteral("Channel Error|Got Channel Error\nThe SFTP server process "
                                                         "ended with exit status 137."),
                 qPrintable(boxes.texts[0]));
        // The failed upload says why, as the channel told it.
        QCOMPARE(boxes.texts[1], QStringLiteral("Upload Failed|Failed to upload grid file\n")
                                     + boxes.texts[0].mid(QStringLiteral("Channel Error|").size()));
        QCOMPARE(wing->getGridRemoteFileName(), QString());
    }

    void unreachableComputer()
    {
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
            // The connection's own message goes through the same interface:
            // no box of its own.
            CBoxAnswers boxes;
            QVERIFY(!simulation->startRun());
            QVERIFY(boxes.texts.isEmpty());
        }
        QCOMPARE(m_gui.m_messages.size(), 2);
        QVERIFY2(m_gui.m_messages[0].startsWith(QStringLiteral("Connection Failed: ")), qPrintable(m_gui.m_messages[0]));
        QCOMPARE(m_gui.m_messages[1], QStringLiteral("Connection: Failed to connect to remote server"));
        QVERIFY(!QFileInfo::exists(w + QStringLiteral("/save")));
    }
};

} // namespace tst_unstructuredremoterun

using tst_unstructuredremoterun::TestUnstructuredRemoteRun;
QTEST_MAIN(TestUnstructuredRemoteRun)
#include "tst_unstructuredremoterun.moc"
