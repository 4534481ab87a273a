// Remote runs of CProcess against a real OpenSSH server, relayed by the
// simulation registry: output lines, arguments that reach the remote program
// unchanged, the states, Kill ending the remote command once its output is
// read, run ids.
#include "remote/botanconnection.h"
#include "remote/process.h"
#include "simulation/simulationmanager.h"
#include "support/remoteserver.h"
#include "support/testsimulation.h"

#include <QSignalSpy>
#include <QtTest>

namespace
{
// What an owner of the process sees.
struct Owner {
    explicit Owner(CProcess& process)
    {
        QObject::connect(&process, &CProcess::SignalStateChanged,
                         [this](qint64, QProcess::ProcessState s) { states << int(s); });
        QObject::connect(&process, &CProcess::SignalReadyReadStandardOutput,
                         [this, &process](qint64) { chunks << process.readAllStandardOutput(); });
        QObject::connect(&process, &CProcess::SignalReadyReadStandardError,
                         [this, &process](qint64) { err += process.readAllStandardError(); });
    }
    bool ended() const { return states.size() > 1 && states.last() == QProcess::NotRunning; }
    QList<int> states;
    QList<QByteArray> chunks; // non-empty reads, in order
    QByteArray err;
};

QStringList remoteProcesses(const QString& pattern)
{
    QProcess pgrep;
    pgrep.start("/usr/bin/pgrep", {"-u", SshdFixture::testUser(), "-f", pattern});
    pgrep.waitForFinished(10000);
    return QString::fromLatin1(pgrep.readAll()).split('\n', Qt::SkipEmptyParts);
}
} // namespace

class TestRemoteRun : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void lastLineAndStatesThroughTheRelay();
    void argumentsArriveUnchanged_data();
    void argumentsArriveUnchanged();
    void killEndsTheRemoteCommand();
    void runIdsAcrossRestarts();

private:
    CRemoteServer m_server;
};

void TestRemoteRun::initTestCase()
{
    REQUIRE_SSHD();
    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));
}

void TestRemoteRun::lastLineAndStatesThroughTheRelay()
{
    CSimulationManager registry;
    const qint64 id = registry.addSimulation(new CTestSimulation, 1);
    CProcess* process = registry.getSimulationProcess(id);
    QVERIFY(process);
    Owner owner(*process);
    QList<int> relayedStates;
    connect(&registry, &CSimulationManager::SignalSimulationProcessStateChanged, this,
            [&](qint64, QProcess::ProcessState s) { relayedStates << int(s); });
    QList<QByteArray> pieces;
    connect(process, &CProcess::SignalReadyReadStandardOutput, this, [&] {
        // The registry reads first (it connected first); what it got shows in its buffer.
        pieces << registry.getSimulationProcessByteArray(id);
    });

    process->m_nServerId = m_server.m_keyId;
    process->start("printf 'a\\nb\\nc'", false);
    QTRY_VERIFY_WITH_TIMEOUT(relayedStates.size() >= 3 && relayedStates.last() == 0, 20000);
    QCOMPARE(relayedStates, (QList<int>{1, 2, 0}));
    QCOMPARE(registry.getSimulationProcessOutput(id), (QStringList{"a", "b", "c"}));
    QCOMPARE(registry.getSimulationProcessByteArray(id), QByteArray("a\nbc"));
    // "a\nb" came while the run went on, "c" once it had ended.
    QVERIFY(pieces.contains(QByteArray("a\nb")));
    QCOMPARE(process->m_nRunId, qint64(-1));
}

void TestRemoteRun::argumentsArriveUnchanged_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("quote and blanks") << QStringList{"it's a b"};
    QTest::newRow("command substitution is not run") << QStringList{"$(touch %1)", "`touch %1`"};
    QTest::newRow("several, empty and backslashes") << QStringList{"", "a\\'b", "  ", "\"x\""};
}

void TestRemoteRun::argumentsArriveUnchanged()
{
    QFETCH(QStringList, arguments);
    const QString marker = m_server.m_work + "/executed";
    for (QString& a : arguments)
        a.replace("%1", marker);
    CProcess process;
    Owner owner(process);
    process.m_nServerId = m_server.m_passwordId;
    // The program text goes unchanged; each argument is printed in brackets.
    process.start("printf '[%s]\\n'", arguments, false);
    QTRY_VERIFY_WITH_TIMEOUT(owner.ended(), 20000);
    QCOMPARE(owner.states, (QList<int>{1, 2, 0}));
    QStringList expected;
    for (const QString& a : arguments)
        expected << "[" + a + "]";
    QCOMPARE(QString::fromUtf8(owner.chunks.join('\n')), expected.join('\n'));
    QVERIFY(!QFileInfo::exists(marker));
}

void TestRemoteRun::killEndsTheRemoteCommand()
{
    CProcess process;
    Owner owner(process);
    process.m_nServerId = m_server.m_keyId;
    const QString pattern = "sleep 3517";
    process.start("echo started; exec " + pattern, false);
    QTRY_VERIFY_WITH_TIMEOUT(owner.chunks.contains("started") || owner.ended(), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!remoteProcesses(pattern).isEmpty(), 10000);
    QCOMPARE(process.m_state, int(QProcess::Running));
    process.kill();
    // The close comes once the command has ended and its output is read.
    QTRY_VERIFY_WITH_TIMEOUT(owner.ended(), 10000);
    QCOMPARE(process.m_state, int(QProcess::NotRunning));
    QCOMPARE(process.m_nRunId, qint64(-1));
    QVERIFY2(owner.err.contains("The run was ended by the user"), owner.err.constData());
    QTRY_VERIFY_WITH_TIMEOUT(remoteProcesses(pattern).isEmpty(), 10000);
}

void TestRemoteRun::runIdsAcrossRestarts()
{
    CProcess process;
    Owner owner(process);
    process.m_nServerId = m_server.m_keyId;
    QList<qint64> ids;
    for (int i = 0; i < 3; ++i) {
        owner.states.clear();
        process.start(QString("echo run %1").arg(i), false);
        ids << process.m_nRunId;
        QTRY_VERIFY_WITH_TIMEOUT(owner.ended(), 20000);
    }
    QCOMPARE(ids, (QList<qint64>{1, 2, 3}));
    // Each start logs in again: the connection object is the same.
    QVERIFY(qobject_cast<CBotanConnection*>(process.m_pConnection));
}

QTEST_GUILESS_MAIN(TestRemoteRun)
#include "tst_remoterun.moc"
