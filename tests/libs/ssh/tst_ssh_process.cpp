// Remote processes against Debian's real sshd on loopback: through the runner
// as the application uses it (signals connected by signature, a "vt100"
// terminal of 24 by 80), and made directly for the environment, flow control
// and key re-exchange cases. Shell commands stand in for the remote solvers.
#include "support/sshdfixture.h"
#include "support/sshdsession.h"

#include <libs/ssh/sshconnection.h>
#include <libs/ssh/sshconnectionmanager.h>
#include <libs/ssh/sshremoteprocess.h>
#include <libs/ssh/sshremoteprocessrunner.h>

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace tst_ssh_process {

using namespace Ssh;
using SshdSession::waitFor;

namespace {

// The thread sanitizer slows the client tenfold: its runs move less data,
// still well beyond one window and many key re-exchanges.
#if defined(ORVEL_THREAD_SANITIZER)
const int DataScale = 4;
#else
const int DataScale = 1;
#endif

// One run through a runner, its five signals connected by their signatures
// as the application connects them.
class Run : public QObject
{
    Q_OBJECT
public:
    Run() : runner(new SshRemoteProcessRunner(this))
    {
        connect(runner, SIGNAL(connectionError()), this, SLOT(onConnectionError()));
        connect(runner, SIGNAL(processStarted()), this, SLOT(onStarted()));
        connect(runner, SIGNAL(readyReadStandardOutput()), this, SLOT(onStdout()));
        connect(runner, SIGNAL(readyReadStandardError()), this, SLOT(onStderr()));
        connect(runner, SIGNAL(processClosed(int)), this, SLOT(onClosed(int)));
    }
    bool finished() const { return !closed.isEmpty() || connectionErrors > 0; }

    SshRemoteProcessRunner *runner;
    QByteArray out;
    QByteArray err;
    int started = 0;
    QList<int> closed;
    int connectionErrors = 0;

private slots:
    void onConnectionError() { ++connectionErrors; }
    void onStarted() { ++started; }
    void onStdout() { out += runner->readAllStandardOutput(); }
    void onStderr() { err += runner->readAllStandardError(); }
    void onClosed(int status) { closed << status; }
};

// The keep-alive requests the client's channels have refused, counted from
// the warning each one logs.
int g_refusedKeepAlives = 0;
QtMessageHandler g_previousHandler = nullptr;

void countRefusedKeepAlives(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message == QLatin1String("Ignoring unknown request type 'keepalive@openssh.com'"))
        ++g_refusedKeepAlives;
    g_previousHandler(type, context, message);
}

QByteArray sha256(const QByteArray &data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex();
}

// A connection of the pool, connected.
SshConnection *connectedConnection(const SshConnectionParameters &p)
{
    SshConnection *c = acquireConnection(p);
    if (c->state() == SshConnection::Unconnected)
        c->connectToHost();
    waitFor([c] { return c->state() == SshConnection::Connected || c->errorState() != SshErrorNone; }, 60000);
    return c;
}

} // namespace

class SshProcessTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void runnerEnds_data();
    void runnerEnds();
    void crashBesideAnotherProcess_data();
    void crashBesideAnotherProcess();
    void terminalSize();
    void environment();
    void largeOutputByteExact();
    void keepAliveDuringLongRun();
    void unreadOutputIsBounded();
    void reExchangesUnderLoad();
    void runsShareOnePooledConnection();
    void killedServerIsAConnectionError();
    void runnerStatesAndBuffers();
    void refusedChannelFailsToStart();
    void cancelWhileConnecting();

private:
    std::unique_ptr<SshdFixture> m_sshd;
    QString m_error;
};

void SshProcessTest::initTestCase()
{
    REQUIRE_SSHD();
    m_sshd.reset(new SshdFixture);
    QVERIFY2(SshdSession::start(*m_sshd, &m_error), qPrintable(m_error));
}

void SshProcessTest::cleanupTestCase()
{
    // Idle pooled connections end with the server.
    if (m_sshd)
        forceNewConnection(SshdSession::parameters(*m_sshd));
    m_sshd.reset();
}

void SshProcessTest::runnerEnds_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<int>("signal");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");
    QTest::newRow("both streams, exit code 3")
        << QByteArray("echo out; echo err >&2; exit 3") << int(SshRemoteProcess::NormalExit) << 3
        << int(SshRemoteProcess::NoSignal) << QByteArray("out\n") << QByteArray("err\n");
    QTest::newRow("killed by KILL") << QByteArray("kill -KILL $$") << int(SshRemoteProcess::CrashExit) << -1
                                    << int(SshRemoteProcess::KillSignal) << QByteArray() << QByteArray();
}

void SshProcessTest::runnerEnds()
{
    QFETCH(QByteArray, command);
    QFETCH(int, status);
    QFETCH(int, exitCode);
    QFETCH(int, signal);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    Run run;
    run.runner->run(command, SshdSession::parameters(*m_sshd));
    QVERIFY(waitFor([&] { return run.finished(); }, 60000));
    QCOMPARE(run.connectionErrors, 0);
    QCOMPARE(run.started, 1);
    QCOMPARE(run.closed, QList<int>{status});
    QCOMPARE(run.out, out);
    QCOMPARE(run.err, err);
    if (status == SshRemoteProcess::NormalExit)
        QCOMPARE(run.runner->processExitCode(), exitCode);
    else
        QCOMPARE(int(run.runner->processExitSignal()), signal);
}

void SshProcessTest::crashBesideAnotherProcess_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::newRow("SIGBUS") << QByteArray("kill -BUS $$");
    QTest::newRow("SIGXCPU") << QByteArray("kill -XCPU $$");
}

// sshd names these signals outside RFC 4254's list; only the one process
// ends, the connection and its other process carry on.
void SshProcessTest::crashBesideAnotherProcess()
{
    QFETCH(QByteArray, command);
    Run longer;
    Run crashing;
    // It runs until the crash is over: then the test lets it go on.
    longer.runner->run("read line; echo alive", SshdSession::parameters(*m_sshd));
    QVERIFY(waitFor([&] { return longer.started > 0 || longer.finished(); }, 60000));
    crashing.runner->run(command, SshdSession::parameters(*m_sshd));
    QVERIFY(waitFor([&] { return crashing.finished(); }, 60000));
    QCOMPARE(crashing.connectionErrors, 0);
    QCOMPARE(crashing.closed, QList<int>{SshRemoteProcess::CrashExit});
    QCOMPARE(int(crashing.runner->processExitSignal()), int(SshRemoteProcess::NoSignal));
    QCOMPARE(crashing.runner->processErrorString(), QStringLiteral("Process killed by signal"));
    QVERIFY(!longer.finished());
    longer.runner->writeDataToProcess("go\n");
    QVERIFY(waitFor([&] { return longer.finished(); }, 60000));
    QCOMPARE(longer.connectionErrors, 0);
    QCOMPARE(longer.closed, QList<int>{SshRemoteProcess::NormalExit});
    QCOMPARE(longer.out, QByteArray("alive\n"));
}

void SshProcessTest::terminalSize()
{
    Run run;
    run.runner->runInTerminal("stty size", SshPseudoTerminal("vt100", 24, 80), SshdSession::parameters(*m_sshd));
    QVERIFY(waitFor([&] { return run.finished(); }, 60000));
    QCOMPARE(run.closed, QList<int>{SshRemoteProcess::NormalExit});
    QCOMPARE(run.out.trimmed(), QByteArray("24 80"));
}

void SshProcessTest::environment()
{
    const SshConnectionParameters p = SshdSession::parameters(*m_sshd);
    SshConnection *c = connectedConnection(p);
    QCOMPARE(int(c->state()), int(SshConnection::Connected));
    {
        const auto proc = c->createRemoteProcess("env");
        proc->addToEnvironment("ORVEL_X", "value with blanks");
        QSignalSpy closed(proc.data(), &SshRemoteProcess::closed);
        proc->start();
        QVERIFY(closed.wait(30000));
        QCOMPARE(closed.at(0).at(0).toInt(), int(SshRemoteProcess::NormalExit));
        QVERIFY(proc->readAllStandardOutput().contains("\nORVEL_X=value with blanks\n"));
    }
    releaseConnection(c);
}

void SshProcessTest::largeOutputByteExact()
{
    Run run;
    run.runner->run("f=$(mktemp); head -c 41943040 /dev/urandom > $f; sha256sum $f | cut -d' ' -f1 >&2;"
                    " cat $f; rm -f $f",
                    SshdSession::parameters(*m_sshd));
    QVERIFY(waitFor([&] { return run.finished(); }, 120000));
    QCOMPARE(run.closed, QList<int>{SshRemoteProcess::NormalExit});
    QCOMPARE(run.out.size(), 41943040);
    QCOMPARE(sha256(run.out), run.err.trimmed());
}

// sshd asks "keepalive@openssh.com" every 2 s; here it drops a client that
// leaves two in a row unanswered. The run outlasts the client's own
// keep-alive probe, which goes out 10 s after the login.
void SshProcessTest::keepAliveDuringLongRun()
{
    forceNewConnection(SshdSession::parameters(*m_sshd));
    QVERIFY2(m_sshd->start(SshdSession::serverOptions() << "ClientAliveCountMax=1", &m_error),
             qPrintable(m_error));
    Run run;
    run.runner->run("sleep 12; echo done", SshdSession::parameters(*m_sshd));
    QVERIFY(waitFor([&] { return run.finished(); }, 60000));
    QCOMPARE(run.connectionErrors, 0);
    QCOMPARE(run.closed, QList<int>{SshRemoteProcess::NormalExit});
    QCOMPARE(run.out, QByteArray("done\n"));
    forceNewConnection(SshdSession::parameters(*m_sshd));
    QVERIFY2(m_sshd->start(SshdSession::serverOptions(), &m_error), qPrintable(m_error));
}

void SshProcessTest::unreadOutputIsBounded()
{
    // Twice the most unread output allowed: a client that kept reading
    // while nobody takes its output would hold more than that.
    const qint64 total = qint64(64) << 20;
    SshConnection *c = connectedConnection(SshdSession::parameters(*m_sshd));
    QCOMPARE(int(c->state()), int(SshConnection::Connected));
    {
        const auto proc = c->createRemoteProcess("head -c " + QByteArray::number(total) + " /dev/zero");
        QSignalSpy closed(proc.data(), &SshRemoteProcess::closed);
        proc->start();
        qint64 most = 0;
        QElapsedTimer pause;
        pause.start();
        // Until the server has filled the window (slow builds take longer),
        // then until nothing more has come for a second: a client that went
        // on reading would keep growing its buffer.
        QElapsedTimer still;
        still.start();
        while (pause.elapsed() < 120000 && (most < (qint64(16) << 20) || still.elapsed() < 1000)) {
            QTest::qWait(50);
            const qint64 now = proc->bytesAvailable();
            if (now > most) {
                most = now;
                still.restart();
            }
        }
        QVERIFY2(most <= qint64(32) << 20, qPrintable(QString::number(most)));
        QVERIFY(most >= qint64(16) << 20); // the server did fill the window
        qint64 received = 0;
        bool allZero = true;
        waitFor([&] {
            const QByteArray chunk = proc->readAll();
            received += chunk.size();
            allZero = allZero && chunk.count('\0') == chunk.size();
            return !closed.isEmpty() && proc->bytesAvailable() == 0;
        }, 600000);
        received += proc->readAll().size();
        QCOMPARE(received, total);
        QVERIFY(allZero);
        QCOMPARE(closed.at(0).at(0).toInt(), int(SshRemoteProcess::NormalExit));
    }
    releaseConnection(c);
}

// RekeyLimit 1M: the server starts a new key exchange after every MiB, here
// well over a hundred times while four processes echo their input. The server
// asks for a keep-alive answer after every 2 s in which the client sent
// nothing, and by default drops a client that leaves three in a row
// unanswered. Under the thread sanitizer on a busy machine one turn of the
// client's event loop, moving a few MiB, can outlast those 8 s, so the server
// allows fifteen here; instead every request the client received must have
// been answered, and the answer must have reached the server, across all the
// exchanges.
void SshProcessTest::reExchangesUnderLoad()
{
    const int size = (20 << 20) / DataScale;
    forceNewConnection(SshdSession::parameters(*m_sshd));
    QVERIFY2(m_sshd->start(SshdSession::serverOptions() << "ClientAliveCountMax=15", &m_error),
             qPrintable(m_error));
    const auto answeredKeepAlives = [this] {
        return QString::fromLatin1(m_sshd->log()).count(QRegularExpression(QStringLiteral("Got 100/\\d+ for keepalive")));
    };
    g_refusedKeepAlives = 0;
    g_previousHandler = qInstallMessageHandler(countRefusedKeepAlives);
    const auto restoreHandler = qScopeGuard([] { qInstallMessageHandler(g_previousHandler); });
    SshConnection *c = connectedConnection(SshdSession::parameters(*m_sshd));
    QCOMPARE(int(c->state()), int(SshConnection::Connected));
    {
        QList<QSharedPointer<SshRemoteProcess>> procs;
        QList<QByteArray> inputs;
        QList<QByteArray> outputs;
        for (int i = 0; i < 4; ++i) {
            QByteArray input(size, Qt::Uninitialized);
            QRandomGenerator gen(quint32(i + 1));
            gen.fillRange(reinterpret_cast<quint32 *>(input.data()), size / 4);
            inputs << input;
            outputs << QByteArray();
            const auto proc = c->createRemoteProcess("head -c " + QByteArray::number(size));
            procs << proc;
            connect(proc.data(), &SshRemoteProcess::started, proc.data(), [p = proc.data(), input] { p->write(input); });
            proc->start();
        }
        QVERIFY(waitFor([&] {
            bool all = true;
            for (int i = 0; i < 4; ++i) {
                outputs[i] += procs[i]->readAllStandardOutput();
                all = all && outputs[i].size() == size;
            }
            return all || c->state() != SshConnection::Connected;
        }, 600000));
        QCOMPARE(int(c->state()), int(SshConnection::Connected));
        for (int i = 0; i < 4; ++i)
            QCOMPARE(sha256(outputs[i]), sha256(inputs[i]));
    }
    waitFor([&] { return answeredKeepAlives() >= g_refusedKeepAlives; }, 30000);
    QCOMPARE(answeredKeepAlives(), g_refusedKeepAlives);
    releaseConnection(c);
    forceNewConnection(SshdSession::parameters(*m_sshd));
    QVERIFY2(m_sshd->start(SshdSession::serverOptions(), &m_error), qPrintable(m_error));
}

void SshProcessTest::runsShareOnePooledConnection()
{
    // A fresh server log and no idle connection from earlier tests.
    forceNewConnection(SshdSession::parameters(*m_sshd));
    QTest::qWait(200);
    QVERIFY2(m_sshd->start(SshdSession::serverOptions(), &m_error), qPrintable(m_error));
    Run first;
    Run second;
    first.runner->run("echo one", SshdSession::parameters(*m_sshd));
    second.runner->run("echo two", SshdSession::parameters(*m_sshd));
    QVERIFY(waitFor([&] { return first.finished() && second.finished(); }, 60000));
    QCOMPARE(first.out, QByteArray("one\n"));
    QCOMPARE(second.out, QByteArray("two\n"));
    QCOMPARE(m_sshd->log().count("Accepted publickey for " + SshdFixture::testUser().toLatin1()), 1);
}

void SshProcessTest::killedServerIsAConnectionError()
{
    const SshConnectionParameters p = SshdSession::parameters(*m_sshd);
    forceNewConnection(p);
    Run run;
    run.runner->run("sleep 30", p);
    QVERIFY(waitFor([&] { return run.started > 0 || run.finished(); }, 60000));
    QCOMPARE(run.started, 1);
    QVERIFY(SshdSession::killSessionServers(*m_sshd) > 0);
    QVERIFY(waitFor([&] { return run.finished(); }, 30000));
    QTest::qWait(300);
    QCOMPARE(run.connectionErrors, 1);
    QVERIFY(run.closed.isEmpty());
    QVERIFY(run.runner->lastConnectionError() != SshErrorNone);
    QVERIFY(!run.runner->lastConnectionErrorString().isEmpty());
}

void SshProcessTest::runnerStatesAndBuffers()
{
    const SshConnectionParameters p = SshdSession::parameters(*m_sshd);
    SshConnection *held = connectedConnection(p); // keeps the pooled connection connected
    QCOMPARE(int(held->state()), int(SshConnection::Connected));
    {
        Run run;
        QSignalSpy out(run.runner, &SshRemoteProcessRunner::readyReadStandardOutput);
        // Already connected: the channel exists and its open went out before run() returns.
        run.runner->run("echo first; exit 4", p);
        QCOMPARE(held->channelCount(), 1);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Soft assert at src/libs/ssh/sshremoteprocessrunner:\\d+"));
        run.runner->run("echo second", p); // refused: one run at a time
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Soft assert at src/libs/ssh/sshremoteprocessrunner:\\d+"));
        run.runner->runInTerminal("echo third", SshPseudoTerminal(), p);
        QVERIFY(waitFor([&] { return !run.closed.isEmpty(); }, 60000));
        QCOMPARE(run.runner->command(), QByteArray("echo first; exit 4"));
        QCOMPARE(run.runner->processExitCode(), 4);
        QCOMPARE(run.out, QByteArray("first\n"));
        QCOMPARE(run.runner->readAllStandardOutput(), QByteArray()); // read once already

        // A second run starts afresh but keeps what the caller never read.
        disconnect(run.runner, SIGNAL(readyReadStandardOutput()), &run, nullptr);
        run.closed.clear();
        run.runner->run("echo unread; kill -TERM $$", p);
        QVERIFY(waitFor([&] { return !run.closed.isEmpty(); }, 60000));
        QCOMPARE(run.closed, QList<int>{SshRemoteProcess::CrashExit});
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Soft assert at src/libs/ssh/sshremoteprocessrunner:\\d+"));
        QCOMPARE(run.runner->processExitCode(), -1);
        QCOMPARE(int(run.runner->processExitSignal()), int(SshRemoteProcess::TermSignal));
        run.closed.clear();
        run.runner->run("exit 0", p);
        QCOMPARE(int(run.runner->processExitSignal()), int(SshRemoteProcess::NoSignal));
        QVERIFY(waitFor([&] { return !run.closed.isEmpty(); }, 60000));
        QCOMPARE(run.runner->readAllStandardOutput(), QByteArray("unread\n"));
        QCOMPARE(run.runner->readAllStandardOutput(), QByteArray());
    }
    releaseConnection(held);
}

// One session per connection: the server refuses the second channel.
void SshProcessTest::refusedChannelFailsToStart()
{
    forceNewConnection(SshdSession::parameters(*m_sshd));
    QVERIFY2(m_sshd->start(SshdSession::serverOptions() << "MaxSessions=1", &m_error), qPrintable(m_error));
    const SshConnectionParameters p = SshdSession::parameters(*m_sshd);
    Run running;
    running.runner->run("read line", p); // until the refusal is over
    QVERIFY(waitFor([&] { return running.started > 0 || running.finished(); }, 60000));
    Run refused;
    refused.runner->run("echo never", p);
    QVERIFY(waitFor([&] { return refused.finished(); }, 60000));
    QVERIFY2(refused.connectionErrors == 0, qPrintable(refused.runner->lastConnectionErrorString()));
    QCOMPARE(refused.closed, QList<int>{SshRemoteProcess::FailedToStart});
    QCOMPARE(refused.started, 0);
    QVERIFY(!refused.runner->processErrorString().isEmpty());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Soft assert at src/libs/ssh/sshremoteprocessrunner:\\d+"));
    QCOMPARE(refused.runner->processExitCode(), -1);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Soft assert at src/libs/ssh/sshremoteprocessrunner:\\d+"));
    QCOMPARE(int(refused.runner->processExitSignal()), int(SshRemoteProcess::NoSignal));
    QVERIFY(!running.finished());
    running.runner->writeDataToProcess("go\n");
    QVERIFY(waitFor([&] { return running.finished(); }, 60000));
    QCOMPARE(running.closed, QList<int>{SshRemoteProcess::NormalExit});
    forceNewConnection(p);
    QVERIFY2(m_sshd->start(SshdSession::serverOptions(), &m_error), qPrintable(m_error));
}

void SshProcessTest::cancelWhileConnecting()
{
    const SshConnectionParameters p = SshdSession::parameters(*m_sshd);
    forceNewConnection(p);
    SshConnection *observed = acquireConnection(p); // the same one the runner gets
    QSignalSpy connected(observed, &SshConnection::connected);
    {
        Run run;
        run.runner->run("echo never", p);
        QCOMPARE(int(observed->state()), int(SshConnection::Connecting));
        run.runner->cancel();
        QVERIFY(connected.wait(60000));
        QTest::qWait(300);
        QCOMPARE(run.started, 0);
        QVERIFY(run.closed.isEmpty());
        QCOMPARE(run.connectionErrors, 0);
        QCOMPARE(observed->channelCount(), 0);
    }
    releaseConnection(observed);
}

} // namespace tst_ssh_process

using tst_ssh_process::SshProcessTest;

QTEST_GUILESS_MAIN(SshProcessTest)
#include "tst_ssh_process.moc"
