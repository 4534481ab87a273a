// A remote Selka run started from the real main window (Simulation > Start
// Run..., the start-run dialog accepted) on a computer whose loopback sshd
// sits behind a relay that holds every byte back: the case's tab closed, or
// the window closed, while the run still connects. Closed while the run
// folder is prepared and while the solver's own connection is made, the case
// goes without a fault of the program (the sanitizer build runs this too)
// and no solver starts on the server.
#include "app/itempanel.h"
#include "app/mainwindow.h"
#include "app/modulefactories.h"
#include "app/tabwidget.h"
#include "core/preferences.h"
#include "docks/terminaldockwidget.h"
#include "io/dataservices.h"
#include "libs/ssh/support/faultrelay.h"
#include "modules/unstructured/selka/selkamodule.h"
#include "modules/unstructured/selka/selkarundialog.h"
#include "modules/unstructured/common/unstructuredsimulation.h"
#include "simulation/item.h"
#include "simulation/modulemanager.h"
#include "simulation/simulationmanager.h"
#include "simulation/support/recordingdocumentgui.h"
#include "support/menuaction.h"
#include "support/popupanswers.h"
#include "support/remoteserver.h"
#include "tools/standin.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace tst_gl_remoterunclose {

class TestRemoteRunClose : public QObject
{
    Q_OBJECT

    CRemoteServer m_server;
    CRecordingDocumentGui m_gui;
    std::unique_ptr<CMainWindow> m_window;
    QString m_solver;
    qint64 m_slowId = -1;
    int m_folder = 0;

    // The processes the test user runs on the server, one a line.
    static QString userProcesses()
    {
        QProcess ps;
        ps.start(QStringLiteral("ps"), {QStringLiteral("-o"), QStringLiteral("args="), QStringLiteral("-u"),
                                         SshdFixture::testUser()});
        ps.waitForFinished(10000);
        return QString::fromLocal8Bit(ps.readAllStandardOutput());
    }

private slots:
    void initTestCase()
    {
        REQUIRE_SSHD();
        QString error;
        QVERIFY2(m_server.start(&error), qPrintable(error));
        installDataServices();
        installModuleFactories();
        CItemPanel::installItemPanelCreator();
        IDocumentGui::install(&m_gui);
        m_solver = m_server.m_work + QStringLiteral("/standin");
        QVERIFY(QFile::copy(standinSolverPath(), m_solver));
        QVERIFY(m_server.giveToUser(m_solver));
        QVERIFY(QFile::setPermissions(m_solver, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                    | QFile::ReadOther | QFile::ExeOther));
        m_window = std::make_unique<CMainWindow>();
        m_window->resize(1000, 800);
    }

    void cleanupTestCase()
    {
        m_window.reset();
        IDocumentGui::install(nullptr);
        QApplication::setQuitOnLastWindowClosed(false);
    }

    void closeWhileConnecting_data()
    {
        QTest::addColumn<bool>("window");
        QTest::addColumn<int>("connection");
        QTest::newRow("tab closed while the run folder is prepared") << false << 1;
        QTest::newRow("tab closed while the solver connects") << false << 2;
        QTest::newRow("window closed while the run folder is prepared") << true << 1;
        QTest::newRow("window closed while the solver connects") << true << 2;
    }

    void closeWhileConnecting()
    {
        QFETCH(bool, window);
        QFETCH(int, connection);
        // Every chunk held 150 ms each way: a login takes seconds.
        FaultRelay relay(m_server.m_sshd.port());
        relay.delayMs = 150;
        m_slowId = Preferences()->addRemoteServer(QStringLiteral("slow"), QStringLiteral("127.0.0.1"), relay.port(),
                                                  SshdFixture::testUser(), 1, QString(), m_server.keyFile());
        const QString w = m_server.m_work + QStringLiteral("/run%1").arg(++m_folder);
        QVERIFY(QDir().mkpath(w) && m_server.giveToUser(w));

        // The program's window closes for good: it quits the application.
        QApplication::setQuitOnLastWindowClosed(window);
        CMainWindow* mainWindow = m_window.get();
        mainWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(mainWindow));
        auto* module = dynamic_cast<CSelkaModule*>(ModuleManager()->getModule(MODULE_SELKA));
        QVERIFY(module);
        QAction* create = visibleMenuAction(mainWindow, {"File", "New Simulation...", "Selka"});
        QVERIFY(create);
        create->trigger();
        auto* simulation =
            dynamic_cast<CUnstructuredSimulation*>(mainWindow->getActiveSimulation(mainWindow->getActiveViewId()));
        QVERIFY(simulation);
        const qint64 id = simulation->getId();
        const qint64 block = simulation->createItem(0, -1, false, -1, -1, 0);
        simulation->getItem(block, -1)->setName(QStringLiteral("wing"), 0);
        simulation->setParameter(QStringLiteral("Run.IsRemoteServer"), true, false);
        simulation->setRemoteServerIdList({m_slowId});
        simulation->setRemoteServerProcessCountList({2});
        simulation->setWorkingDirectory(w);
        simulation->setSolverPath(m_solver);

        // The dialog is accepted as it shows; the close comes once the
        // relay carries the connection of the stage.
        m_gui.m_messages.clear();
        m_gui.m_closeAnswers = {IDocumentGui::CLOSE_CLOSE};
        m_gui.m_confirmAnswer = true;
        bool accepted = false;
        bool closed = false;
        QTimer poll;
        poll.setInterval(5);
        connect(&poll, &QTimer::timeout, this, [&]() {
            if (!accepted) {
                if (auto* dialog = qobject_cast<CSelkaRunDialog*>(QApplication::activeModalWidget())) {
                    accepted = true;
                    dialog->accept();
                }
                return;
            }
            if (closed || relay.connections < connection)
                return;
            closed = true;
            poll.stop();
            if (window) {
                mainWindow->close();
                return;
            }
            auto* tabs = mainWindow->findChild<CTabWidget*>(QStringLiteral("m_pSimulationTabList"));
            const int index = tabs ? tabs->m_pTabBar->m_listSimulationId.indexOf(id) : -1;
            if (index >= 0)
                emit tabs->tabCloseRequested(index);
        });
        poll.start();
        QAction* start = visibleMenuAction(mainWindow, {"Simulation", "Start Run..."});
        QVERIFY(start);
        // From inside the application's own event loop, as the program runs
        // it: there the window's close ends the loop (and every wait in it).
        QTimer::singleShot(0, start, [start]() {
            start->trigger();
            QCoreApplication::quit();
        });
        QCoreApplication::exec();
        poll.stop();
        QVERIFY(accepted);
        QVERIFY2(closed, "the run got past its connections before the close");
        QCOMPARE(relay.connections, connection);
        // The program would end here; the closed tab has taken its case,
        // and nothing is told about the run the user gave up, whether the
        // tab or the window went.
        QCOMPARE(SimulationManager()->getSimulation(id) == nullptr, !window);
        QVERIFY2(m_gui.m_messages.isEmpty(), qPrintable(m_gui.m_messages.join('\n')));

        // Time for a solver that did start to show itself.
        QTest::qWait(3000);
        const QString processes = userProcesses();
        QVERIFY2(!processes.contains(m_solver), qPrintable(processes));
        QVERIFY(!QFileInfo::exists(w + QStringLiteral("/log/convergence")));
        if (connection == 1)
            QVERIFY(!QFileInfo::exists(w + QStringLiteral("/inputfile")));
        QVERIFY2(relay.connections == connection, "the closed case connected once more");
        QApplication::setQuitOnLastWindowClosed(false);
        if (window) {
            mainWindow->show();
            auto* tabs = mainWindow->findChild<CTabWidget*>(QStringLiteral("m_pSimulationTabList"));
            m_gui.m_closeAnswers = {IDocumentGui::CLOSE_CLOSE};
            emit tabs->tabCloseRequested(tabs->m_pTabBar->m_listSimulationId.indexOf(id));
            QVERIFY(!SimulationManager()->getSimulation(id));
        }
    }

    // The run dialog's working-folder button for a remote folder that is
    // not there: the remote browser's "Invalid Path" box, shown while it
    // checks that start folder, opens over the run dialog, not at the
    // screen's corner.
    void invalidPathBoxOverItsDialog()
    {
        QApplication::setQuitOnLastWindowClosed(false);
        CMainWindow* mainWindow = m_window.get();
        mainWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(mainWindow));
        QAction* create = visibleMenuAction(mainWindow, {"File", "New Simulation...", "Selka"});
        QVERIFY(create);
        create->trigger();
        auto* simulation =
            dynamic_cast<CUnstructuredSimulation*>(mainWindow->getActiveSimulation(mainWindow->getActiveViewId()));
        QVERIFY(simulation);
        const qint64 id = simulation->getId();
        const qint64 block = simulation->createItem(0, -1, false, -1, -1, 0);
        simulation->getItem(block, -1)->setName(QStringLiteral("wing"), 0);
        simulation->setParameter(QStringLiteral("Run.IsRemoteServer"), true, false);
        simulation->setRemoteServerIdList({m_server.m_keyId});
        simulation->setRemoteServerProcessCountList({2});
        const QString missing = m_server.m_work + QStringLiteral("/no such folder");
        simulation->setWorkingDirectory(missing);
        simulation->setSolverPath(m_solver);

        m_gui.m_messages.clear();
        m_gui.m_confirmAnswer = true;
        QRect dialogArea, boxArea;
        QString boxTitle, boxText;
        bool browsed = false;
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, this, [&]() {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* dialog = qobject_cast<CSelkaRunDialog*>(modal)) {
                if (browsed) {
                    dialog->reject();
                    return;
                }
                browsed = true;
                dialogArea = dialog->frameGeometry();
                if (auto* button = dialog->findChild<QPushButton*>(QStringLiteral("m_pWorkingDirectoryB")))
                    QTimer::singleShot(0, button, &QPushButton::click);
            } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                if (boxTitle.isEmpty() && box->isVisible()) {
                    boxTitle = box->windowTitle();
                    boxText = box->text();
                    boxArea = box->frameGeometry();
                }
                box->accept();
            } else if (auto* browser = qobject_cast<QDialog*>(modal)) {
                browser->reject();
            }
        });
        poll.start();
        QAction* start = visibleMenuAction(mainWindow, {"Simulation", "Start Run..."});
        QVERIFY(start);
        QTimer::singleShot(0, start, [start]() {
            start->trigger();
            QCoreApplication::quit();
        });
        QCoreApplication::exec();
        poll.stop();
        QVERIFY2(browsed, qPrintable(m_gui.m_messages.join('\n')));
        QCOMPARE(boxTitle, QStringLiteral("Invalid Path"));
        QCOMPARE(boxText, QStringLiteral("The entered path is not valid:\n%1").arg(missing));
        // Centred over it, as a box over a shown dialog is.
        const QPoint offset = boxArea.center() - dialogArea.center();
        QVERIFY2(std::abs(offset.x()) < 40 && std::abs(offset.y()) < 40,
                 qPrintable(QStringLiteral("box at %1,%2 %3x%4, its dialog at %5,%6 %7x%8")
                                .arg(boxArea.x()).arg(boxArea.y()).arg(boxArea.width()).arg(boxArea.height())
                                .arg(dialogArea.x()).arg(dialogArea.y()).arg(dialogArea.width())
                                .arg(dialogArea.height())));

        m_gui.m_closeAnswers = {IDocumentGui::CLOSE_CLOSE};
        auto* tabs = mainWindow->findChild<CTabWidget*>(QStringLiteral("m_pSimulationTabList"));
        QVERIFY(tabs);
        emit tabs->tabCloseRequested(tabs->m_pTabBar->m_listSimulationId.indexOf(id));
        QVERIFY(!SimulationManager()->getSimulation(id));
    }

    // Simulation > Kill Run of a remote run whose solver's output crosses a
    // network with latency: the terminal shows every iteration the solver
    // wrote before its TERM (its own record, "log/convergence", says which),
    // then that the user ended the run; what was still on its way when the
    // signal went is not dropped.
    void killRunKeepsTheLastLines()
    {
        FaultRelay relay(m_server.m_sshd.port());
        relay.delayMs = 150;
        const qint64 server = Preferences()->addRemoteServer(QStringLiteral("far"), QStringLiteral("127.0.0.1"),
                                                             relay.port(), SshdFixture::testUser(), 1, QString(),
                                                             m_server.keyFile());
        const QString w = m_server.m_work + QStringLiteral("/run%1").arg(++m_folder);
        QVERIFY(QDir().mkpath(w) && m_server.giveToUser(w));
        QApplication::setQuitOnLastWindowClosed(false);
        CMainWindow* mainWindow = m_window.get();
        mainWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(mainWindow));
        QAction* create = visibleMenuAction(mainWindow, {"File", "New Simulation...", "Selka"});
        QVERIFY(create);
        create->trigger();
        auto* simulation =
            dynamic_cast<CUnstructuredSimulation*>(mainWindow->getActiveSimulation(mainWindow->getActiveViewId()));
        QVERIFY(simulation);
        const qint64 id = simulation->getId();
        const qint64 block = simulation->createItem(0, -1, false, -1, -1, 0);
        simulation->getItem(block, -1)->setName(QStringLiteral("wing"), 0);
        simulation->setParameter(QStringLiteral("Run.IsRemoteServer"), true, false);
        simulation->setRemoteServerIdList({server});
        simulation->setRemoteServerProcessCountList({2});
        simulation->setWorkingDirectory(w);
        simulation->setSolverPath(m_solver);

        m_gui.m_messages.clear();
        m_gui.m_confirmAnswer = true;
        QTimer accept;
        accept.setInterval(5);
        connect(&accept, &QTimer::timeout, this, [&accept]() {
            if (auto* dialog = qobject_cast<CSelkaRunDialog*>(QApplication::activeModalWidget())) {
                accept.stop();
                dialog->accept();
            }
        });
        accept.start();
        QAction* start = visibleMenuAction(mainWindow, {"Simulation", "Start Run..."});
        QVERIFY(start);
        QTimer::singleShot(0, start, [start]() {
            start->trigger();
            QCoreApplication::quit();
        });
        QCoreApplication::exec();
        accept.stop();
        QVERIFY2(simulation->getIsRunning(), qPrintable(m_gui.m_messages.join('\n')));

        auto* terminal = mainWindow->findChild<CTerminalDockWidget*>();
        QVERIFY(terminal && terminal->textBox());
        const auto shown = [terminal] { return terminal->textBox()->toPlainText(); };
        QTRY_VERIFY_WITH_TIMEOUT(shown().contains(QStringLiteral("iteration 10\n")), 60000);
        // Simulation > Stop Run, then "Kill Run (without saving data)" from its menu.
        QAction* stop = visibleMenuAction(mainWindow, {"Simulation", "Stop Run"});
        QVERIFY(stop && stop->isEnabled());
        {
            CPopupAnswers popups({QStringLiteral("Kill Run (without saving data)")});
            stop->trigger();
        }
        QTRY_VERIFY_WITH_TIMEOUT(!simulation->getIsRunning(), 30000);
        QTest::qWait(300);

        // The last iteration the solver recorded before the signal ended it.
        QFile convergence(w + QStringLiteral("/log/convergence"));
        QVERIFY(convergence.open(QIODevice::ReadOnly));
        const QList<QByteArray> rows = convergence.readAll().trimmed().split('\n');
        const int recorded = rows.last().split(' ').first().toInt();
        QVERIFY(recorded >= 10);
        int last = 0;
        const QStringList lines = shown().split(QLatin1Char('\n'));
        for (const QString& line : lines)
            if (line.startsWith(QLatin1String("iteration ")))
                last = std::max(last, line.mid(10).toInt());
        // A signal may land between the row and its line: the one before.
        QVERIFY2(last >= recorded - 1, qPrintable(QStringLiteral("the terminal ends at iteration %1, the solver "
                                                                "recorded %2")
                                                      .arg(last)
                                                      .arg(recorded)));
        QVERIFY2(lines.last().contains(QLatin1String("ended by the user")), qPrintable(lines.last()));

        m_gui.m_closeAnswers = {IDocumentGui::CLOSE_CLOSE};
        auto* tabs = mainWindow->findChild<CTabWidget*>(QStringLiteral("m_pSimulationTabList"));
        QVERIFY(tabs);
        emit tabs->tabCloseRequested(tabs->m_pTabBar->m_listSimulationId.indexOf(id));
        QVERIFY(!SimulationManager()->getSimulation(id));
    }
};

} // namespace tst_gl_remoterunclose

using tst_gl_remoterunclose::TestRemoteRunClose;
QTEST_MAIN(TestRemoteRunClose)
#include "tst_gl_remoterunclose.moc"
