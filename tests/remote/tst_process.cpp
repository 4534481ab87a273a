// Runs the stand-in solver through CProcess and checks states, buffers and kill.
#include "remote/process.h"
#include "tools/standin.h"

#include <QSignalSpy>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <sys/types.h>

namespace
{
// Collects what an owner sees: every state and the output it reads on each signal.
struct Owner {
    // The connections have no receiver object, so the lambdas run inside the emit. An owner
    // therefore sees the states in the order they are sent and reads the output while the signal
    // is being handled.
    explicit Owner(CProcess& process)
    {
        QObject::connect(&process, &CProcess::SignalStateChanged,
                         [this](qint64 id, QProcess::ProcessState s) {
                             ids << id;
                             states << int(s);
                         });
        QObject::connect(&process, &CProcess::SignalReadyReadStandardOutput, [this, &process](qint64 id) {
            ids << id;
            out += process.readAllStandardOutput();
        });
        QObject::connect(&process, &CProcess::SignalReadyReadStandardError, [this, &process](qint64 id) {
            ids << id;
            err += process.readAllStandardError();
            ++errSignals;
        });
    }
    // Needs more than one state, so that a lone first report does not count as the end of a run.
    bool finished() const { return states.size() > 1 && states.last() == QProcess::NotRunning; }

    QList<qint64> ids;
    QList<int> states;
    QByteArray out;
    QByteArray err;
    int errSignals = 0;
};

// Signal 0 delivers nothing and only checks that the process exists. ESRCH means no such process.
// One that has ended but was not yet waited for still exists, so true also means it was reaped.
bool processGone(qint64 pid)
{
    return ::kill(pid_t(pid), 0) == -1 && errno == ESRCH;
}
} // namespace

class TestProcess : public QObject
{
    Q_OBJECT

private slots:
    void runsLocally_data();
    void runsLocally();
    void programThatCannotStart();
    void killEndsTheRun();
    void destructionEndsARunningProcess();
    void restartEmptiesBuffers();
    void remoteStartWithoutConnection();
    void runnerReportsOnlyForCurrentRun();
};

void TestProcess::runsLocally_data()
{
    QTest::addColumn<bool>("asCommandLine");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("expectedOut");
    QTest::addColumn<QByteArray>("expectedErr");

    // The pauses make the output arrive in several pieces, which the owner joins. "step 3" has no
    // line end and must still be delivered.
    QTest::newRow("program and arguments, interleaved streams in chunks")
        << false << QStringList{"out",        "step 1\\n", "sleep", "150", "err",
                                "warning\\n", "sleep",     "150",   "out", "step 2\\nstep 3"}
        << QByteArray("step 1\nstep 2\nstep 3") << QByteArray("warning\n");
    QTest::newRow("command line, quoted argument with blanks stays one argument")
        << true << QStringList{"out", "two words\\n", "err", "e"} << QByteArray("two words\n")
        << QByteArray("e");
    // Exit code 7 is a normal end here: the states are the same as for code 0 and the output
    // arrives in full.
    QTest::newRow("non-zero exit keeps the output")
        << false << QStringList{"out", "last words\\n", "exit", "7"} << QByteArray("last words\n")
        << QByteArray();
}

void TestProcess::runsLocally()
{
    QFETCH(bool, asCommandLine);
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, expectedOut);
    QFETCH(QByteArray, expectedErr);

    CProcess process;
    // Set before the start, because each signal carries this id and the owner records all of them.
    process.m_nId = 42;
    Owner owner(process);
    if (asCommandLine) {
        // The solver path is quoted as well, since a blank in it would otherwise split the program
        // name.
        QString line = '"' + standinSolverPath() + '"';
        for (const QString& a : arguments)
            line += " \"" + a + '"';
        process.start(line, false);
    } else {
        process.start(standinSolverPath(), arguments, false);
    }
    QTRY_VERIFY_WITH_TIMEOUT(owner.finished(), 10000);

    QCOMPARE(owner.out, expectedOut);
    QCOMPARE(owner.err, expectedErr);
    // Our own Starting, then the local process's Starting, Running, NotRunning.
    QCOMPARE(owner.states, (QList<int>{1, 1, 2, 0}));
    QCOMPARE(process.m_state, int(QProcess::NotRunning));
    for (qint64 id : owner.ids)
        QCOMPARE(id, qint64(42));
    // The owner has read everything during the signals, and reading empties the buffer.
    QVERIFY(process.readAllStandardOutput().isEmpty());
}

void TestProcess::programThatCannotStart()
{
    CProcess process;
    Owner owner(process);
    process.start(QDir::temp().filePath("no-such-solver-here"), {}, false);
    QTRY_VERIFY_WITH_TIMEOUT(owner.finished(), 10000);

    // No program ran, so the text on standard error comes from CProcess itself. It is announced by
    // the same signal as real error output and has no line end.
    QVERIFY(owner.errSignals >= 1);
    QVERIFY2(!owner.err.isEmpty(), "the start failure must be reported on standard error");
    QVERIFY(!owner.err.contains('\n'));
    QCOMPARE(owner.states.last(), int(QProcess::NotRunning));
}

void TestProcess::killEndsTheRun()
{
    CProcess process;
    Owner owner(process);
    process.start(standinSolverPath(), {"forever"}, false);
    // Waiting for the second iteration makes sure that the program is really running and writing
    // before it is killed.
    QTRY_VERIFY_WITH_TIMEOUT(owner.out.contains("iteration 2\n"), 10000);
    // Taken before the kill, because QProcess reports 0 as the process id once the process has
    // ended.
    const qint64 pid = process.m_process.processId();
    QVERIFY(pid > 0);
    QVERIFY(!processGone(pid));

    process.kill();
    QTRY_COMPARE_WITH_TIMEOUT(process.m_state, int(QProcess::NotRunning), 10000);
    QCOMPARE(owner.states.last(), int(QProcess::NotRunning));
    QVERIFY(processGone(pid));
}

void TestProcess::destructionEndsARunningProcess()
{
    // On the heap, so that the test decides when the destructor runs.
    auto* process = new CProcess;
    QSignalSpy started(process, &CProcess::SignalReadyReadStandardOutput);
    process->start(standinSolverPath(), {"forever"}, false);
    QTRY_VERIFY_WITH_TIMEOUT(started.count() > 0, 10000);
    const qint64 pid = process->m_process.processId();
    delete process;
    // Checked at once, without an event loop in between: the destructor must itself wait until the
    // process has ended.
    QVERIFY(processGone(pid));
}

void TestProcess::restartEmptiesBuffers()
{
    CProcess process;
    QSignalSpy states(&process, &CProcess::SignalStateChanged);
    process.start(standinSolverPath(), {"out", "old output\\n", "err", "old error\\n"}, false);
    // The count of states shows that the run has begun; a state of NotRunning alone could also be
    // the one before the start.
    QTRY_VERIFY_WITH_TIMEOUT(process.m_state == QProcess::NotRunning && states.count() > 1, 10000);
    // Nothing was read: the next start drops it.
    process.start(standinSolverPath(), {"sleep", "100", "out", "new\\n"}, false);
    // The new program sleeps 100 ms before it writes, so whatever is found here could only be left
    // from the first run.
    QVERIFY(process.readAllStandardOutput().isEmpty());
    QVERIFY(process.readAllStandardError().isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(process.m_state, int(QProcess::NotRunning), 10000);
    QCOMPARE(process.readAllStandardOutput(), QByteArray("new\n"));
}

void TestProcess::remoteStartWithoutConnection()
{
    CProcess process;
    process.m_nServerId = 3;
    Owner owner(process);
    // With a server id set and no connection, the start fails inside the call. The states are
    // complete on return, so nothing is waited for.
    process.start(standinSolverPath(), {"out", "x"}, false);
    QCOMPARE(owner.states, (QList<int>{1, 0}));

    // A start while the state already is Starting announces no second Starting.
    owner.states.clear();
    // The state is set by hand, so the second start reports only the NotRunning of its failure.
    process.m_state = QProcess::Starting;
    process.start("anything", false);
    QCOMPARE(owner.states, (QList<int>{0}));
    QVERIFY(owner.out.isEmpty());
}

void TestProcess::runnerReportsOnlyForCurrentRun()
{
    CProcess process;
    Owner owner(process);
    process.m_nRunId = 7;

    // Run ids 6, 8 and 5 all differ from the current 7. Late reports of another run must not
    // change the state of this one.
    process.SlotRunnerProcessStarted(6);
    process.SlotRunnerProcessClosed(8, 2);
    process.SlotRunnerConnectionError(5);
    QVERIFY(owner.states.isEmpty());

    process.SlotRunnerProcessStarted(7);
    QCOMPARE(process.m_state, int(QProcess::Running));
    process.SlotRunnerProcessClosed(7, 2);
    QCOMPARE(process.m_state, int(QProcess::NotRunning));
    // Closing clears the run id, so a further report for run 7 no longer matches.
    QCOMPARE(process.m_nRunId, qint64(-1));
    QCOMPARE(owner.states, (QList<int>{2, 0}));
}

QTEST_GUILESS_MAIN(TestProcess)
#include "tst_process.moc"
