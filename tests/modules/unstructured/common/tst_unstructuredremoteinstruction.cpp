// The instruction file of a remote run, written over the program's own SSH
// connection to the loopback sshd (its host key recorded beforehand): the
// file on the server holds the instructions one a line; an unreachable
// computer is told as "Connection" after the connection's own box.
#include "core/preferences.h"
#include "io/dataservices.h"
#include "remote/process.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"
#include "support/boxanswers.h"
#include "support/recordingdocumentgui.h"
#include "support/remoteserver.h"
#include "support/testunsmodules.h"
#include "tools/standin.h"

#include <QAction>
#include <QTcpServer>
#include <QtTest>

namespace tst_unstructuredremoteinstruction {

using namespace testunsmodules;

class TestUnstructuredRemoteInstruction : public QObject
{
    Q_OBJECT

    CRemoteServer m_server;
    CRecordingDocumentGui m_gui;
    CTestMainWindow m_window;
    std::unique_ptr<CTestSolverModule> m_module;

private slots:
    void initTestCase()
    {
        REQUIRE_SSHD();
        QString error;
        QVERIFY2(m_server.start(&error), qPrintable(error));
        installDataServices();
        IDocumentGui::install(&m_gui);
        WidgetManager()->addWidget(&m_window, WIDGET_MAIN_WINDOW);
        m_module = std::make_unique<CTestSolverModule>(ModuleType_e(5), QStringLiteral("Tessel"));
        m_module->initializeData();
    }

    void cleanupTestCase()
    {
        CUnstructuredModule::setPopupMenuAnswerer(nullptr);
        const QVector<qint64> views = SimulationManager()->getViewIdList();
        for (qint64 v : views)
            SimulationManager()->removeView(v);
        m_module.reset();
        WidgetManager()->removeWidget(&m_window);
        IDocumentGui::install(nullptr);
    }

    void remoteStop()
    {
        auto* simulation = new CRecordingUnsSimulation(5);
        const qint64 id = SimulationManager()->addSimulation(simulation, 71);
        m_window.m_view = 71;
        m_window.m_simulation = id;
        // A running solver here whose run the module takes for a remote one.
        CProcess* process = simulation->getProcess();
        process->start(standinSolverPath(), {QStringLiteral("forever")}, false);
        QTRY_VERIFY_WITH_TIMEOUT(simulation->getIsRunning(), 10000);
        process->m_nServerId = m_server.m_keyId;
        process->m_workingDirectory = m_server.m_work + QStringLiteral("/");
        CUnstructuredModule::setPopupMenuAnswerer([](const QStringList& entries) { return entries.value(1); });

        const QString file = m_server.m_work + QStringLiteral("/tessel.ins");
        m_module->getStopRunAction()->trigger();
        QVERIFY2(m_gui.m_messages.isEmpty(), qPrintable(m_gui.m_messages.join('\n')));
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), QByteArray("stop\n"));
        written.close();
        m_module->SlotInstructRun({QStringLiteral("cfl 2"), QStringLiteral("stop")});
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), QByteArray("cfl 2\nstop\n"));
        written.close();

        // A folder the server cannot write into.
        process->m_workingDirectory = m_server.m_work + QStringLiteral("/missing");
        m_module->getStopRunAction()->trigger();
        const QString missing = m_server.m_work + "/missing/tessel.ins";
        QCOMPARE(m_gui.m_messages, QStringList{"Connection: Failed to create remote file " + missing
                                               + "\nCannot create remote file \"" + missing + "\": No such file"});

        // A computer nobody answers at: a port that was just free.
        m_gui.m_messages.clear();
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const quint16 port = probe.serverPort();
        probe.close();
        process->m_nServerId = Preferences()->addRemoteServer(QStringLiteral("nobody"), QStringLiteral("127.0.0.1"),
                                                              port, SshdFixture::testUser(), 1, QString(),
                                                              m_server.keyFile());
        process->m_workingDirectory = m_server.m_work;
        {
            // The connection tells its own failure first, through the same
            // interface: no box of its own.
            CBoxAnswers boxes;
            m_module->getStopRunAction()->trigger();
            QVERIFY(boxes.texts.isEmpty());
        }
        QCOMPARE(m_gui.m_messages.size(), 2);
        QVERIFY2(m_gui.m_messages[0].startsWith(QStringLiteral("Connection Failed: ")), qPrintable(m_gui.m_messages[0]));
        QCOMPARE(m_gui.m_messages[1], QStringLiteral("Connection: Failed to connect to remote server"));

        process->m_nServerId = -1;
        QVERIFY(simulation->stopRun());
        QTRY_VERIFY_WITH_TIMEOUT(!simulation->getIsRunning(), 10000);
    }
};

} // namespace tst_unstructuredremoteinstruction

using tst_unstructuredremoteinstruction::TestUnstructuredRemoteInstruction;
QTEST_MAIN(TestUnstructuredRemoteInstruction)
#include "tst_unstructuredremoteinstruction.moc"
