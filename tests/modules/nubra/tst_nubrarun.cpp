// Starting a Nubra run for real with the stand-in solver: the run folders,
// the input file, the solver's command line plain and continued, a solver
// path with a blank, a second start while running, the process output kept
// or cleared, the run files' group and mode, and the refusals.
#include "io/dataservices.h"
#include "modules/nubra/solver/nubraparsers.h"
#include "remote/process.h"
#include "support/nubracase.h"
#include "support/peers.h"
#include "tools/standin.h"
#include "../unstructured/support/boxanswers.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace tst_nubrarun {

using namespace nubracase;

namespace {

QStringList recordedRun(const QString& folder)
{
    QFile file(folder + QStringLiteral("/standin_run.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    // Text that ends in a line feed splits with an empty last piece: "a\nb\n" gives "a", "b" and
    // "", and the last is no argument.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Waits for the program to end and gives its exit code. A failed start, a crash and a run of more
// than 30 seconds all give -1, so a comparison with 0 covers them too.
int runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000))
        return -1;
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

} // namespace

class TestNubraRun : public QObject
{
    Q_OBJECT

    qint64 m_view = 1800;
    QTemporaryDir m_dir;

    // A saved case with one zone, its run folder and the stand-in as solver.
    CNubraSimulation* newRun(const QString& name, QString& folder)
    {
        // Counting up first gives each case a view id of its own, starting at 1801.
        CNubraSimulation* simulation = registeredCase(++m_view);
        folder = m_dir.filePath(name);
        QDir().mkpath(folder);
        simulation->setFilePath(folder + QStringLiteral("/case.orvel"));
        simulation->setParameter(QStringLiteral("Directory"), folder, QString());
        simulation->setParameter(QStringLiteral("Run.WorkingDirectory"), folder, QString());
        simulation->setParameter(QStringLiteral("Run.SolverPath"), standinSolverPath(), QString());
        createItem<CZone>(simulation, ITEM_TYPE_ZONE, QStringLiteral("Wing"))->setDimension(IVector3D(3, 3, 3));
        // Board and core counts come back in the expected command line as "-parallel 4 8".
        simulation->setBoardCount(4);
        simulation->setCorePerBoardCount(8);
        return simulation;
    }
    static bool waitForEnd(CNubraSimulation* simulation)
    {
        // Events are processed while polling, for at most 20 seconds. A run that never began also
        // counts as ended, so callers check the result of startRun() first.
        return QTest::qWaitFor([simulation]() { return !simulation->getIsRunning(); }, 20000);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(QFileInfo(standinSolverPath()).isExecutable());
        installDataServices();
        ExtractP3DData();
        ExtractLogData();
        qputenv("USER", QFileInfo(m_dir.path()).owner().toUtf8());
    }
    void cleanup()
    {
        // Removing a view changes the manager's set of views, so the loop walks a copy of the ids.
        const QVector<qint64> views = SimulationManager()->getViewIdList();
        for (qint64 view : views)
            SimulationManager()->removeView(view);
    }

    void plainAndContinued()
    {
        QString folder;
        CNubraSimulation* simulation = newRun(QStringLiteral("plain"), folder);
        // The file put into the restart folder beforehand shows that a plain run keeps what is
        // already there.
        QDir().mkpath(folder + "/restart");
        QFile marker(folder + "/restart/keep");
        QVERIFY(marker.open(QIODevice::WriteOnly));
        marker.close();

        QVERIFY(simulation->startRun());
        QVERIFY(waitForEnd(simulation));
        QCOMPARE(recordedRun(folder),
                 (QStringList{QDir(folder).absolutePath(), "-f", "input_file", "-parallel", "4", "8"}));
        QVERIFY(QFileInfo(folder + "/backup").isDir());
        QVERIFY(QFileInfo::exists(folder + "/restart/keep"));
        QVERIFY(QFile(folder + "/input_file").size() > 0);
        CProcess* process = simulation->getProcess();
        QCOMPARE(process->m_workingDirectory, QDir(folder).absolutePath());
        QCOMPARE(process->m_nServerId, -1LL);
        // Each run prints "step 3 of 3" once, so the count tells how many runs' output is kept: 1
        // here, 2 after the continued run, 1 again after the plain one. The comparison is retried
        // because output may still arrive after the run has ended.
        QTRY_COMPARE(SimulationManager()->getSimulationProcessOutput(simulation->getId()).join('\n').count("step 3 of 3"),
                     1);

        // Continued: loads the restart and keeps the earlier output.
        simulation->setIsContinueRun(true);
        QVERIFY(simulation->startRun());
        QVERIFY(waitForEnd(simulation));
        QCOMPARE(recordedRun(folder), (QStringList{QDir(folder).absolutePath(), "-f", "input_file", "-sim", "load",
                                                   "./restart/", "-parallel", "4", "8"}));
        QTRY_COMPARE(SimulationManager()->getSimulationProcessOutput(simulation->getId()).join('\n').count("step 3 of 3"),
                     2);
        // A plain run clears it.
        simulation->setIsContinueRun(false);
        QVERIFY(simulation->startRun());
        QVERIFY(waitForEnd(simulation));
        QTRY_COMPARE(SimulationManager()->getSimulationProcessOutput(simulation->getId()).join('\n').count("step 3 of 3"),
                     1);
    }

    void refusals()
    {
        // The order of the refusals matters: those that must leave the folder untouched come
        // first, because the last one puts a file named "restart" there itself.
        QString folder;
        CNubraSimulation* simulation = newRun(QStringLiteral("refused"), folder);
        // A solver path with a blank, before any folder exists.
        const QString blanked = m_dir.filePath(QStringLiteral("with blank"));
        QDir().mkpath(blanked);
        QVERIFY(QFile::copy(standinSolverPath(), blanked + "/solver"));
        simulation->setParameter(QStringLiteral("Run.SolverPath"), blanked + "/solver", QString());
        {
            CBoxAnswers boxes;
            QVERIFY(!simulation->startRun());
            QCOMPARE(boxes.texts,
                     QStringList{"Invalid Path|The entered NUBRA solver path should not contain any spaces"});
        }
        QVERIFY(!QFileInfo::exists(folder + "/restart"));
        QVERIFY(!QFileInfo::exists(folder + "/input_file"));
        // Missing or empty solver, unsaved case, no process: false, silently.
        for (const QString& solver : {QString(), m_dir.filePath("none")}) {
            // The default "x" differs from both paths, so the empty path too is a set value and
            // not merely the default.
            simulation->setParameter(QStringLiteral("Run.SolverPath"), solver, QString("x"));
            QVERIFY(!simulation->startRun());
        }
        // With a working solver back in place, the empty file path is the only reason left for the
        // next refusal.
        simulation->setParameter(QStringLiteral("Run.SolverPath"), standinSolverPath(), QString());
        simulation->setFilePath(QString());
        QVERIFY(!simulation->startRun());
        // This case never goes through registeredCase(), unlike those from newRun().
        CNubraSimulation loose;
        QVERIFY(!loose.startRun());
        QVERIFY(!QFileInfo::exists(folder + "/restart"));

        // A run folder that cannot be made.
        simulation->setFilePath(folder + "/case.orvel");
        // A plain file takes the name of the restart folder, so the folder cannot be made.
        // prepareRun() has to give up before it writes the input file.
        QFile plain(folder + "/restart");
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        QVERIFY(!simulation->prepareRun(false));
        QVERIFY(!QFileInfo::exists(folder + "/input_file"));

        // No solver is running here, yet both calls succeed: the instructions wait in the pending
        // list, later ones behind earlier ones.
        QVERIFY(simulation->instructRun({"a", "b"}));
        QVERIFY(simulation->instructRun({"c"}));
        QCOMPARE(simulation->getPendingInstructionList(), (QStringList{"a", "b", "c"}));
    }

    void secondStartWhileRunning()
    {
        QString folder;
        CNubraSimulation* simulation = newRun(QStringLiteral("busy"), folder);
        CProcess* process = simulation->getProcess();
        // Starting the process directly, not through startRun(), leaves the run folder empty. Any
        // input file or restart folder found below would therefore come from the second start.
        process->start(standinSolverPath(), {QStringLiteral("forever")}, false);
        QTRY_VERIFY(simulation->getIsRunning());
        // A start during a run reports success but prepares nothing, so the files of the running
        // solver are not overwritten.
        QVERIFY(simulation->startRun());
        QVERIFY(!QFileInfo::exists(folder + "/input_file"));
        QVERIFY(!QFileInfo::exists(folder + "/restart"));
        QVERIFY(simulation->stopRun());
        QVERIFY(waitForEnd(simulation));
    }

    void groupAndMode()
    {
        // Making a group needs root, as CI runs; a partial machine may opt out.
        REQUIRE_PEER(::geteuid() == 0, QStringLiteral("root, to make a test group"));
        // The process id keeps the names apart when several test programs run on one machine.
        const QString group = QStringLiteral("orvel104run%1").arg(QCoreApplication::applicationPid());
        QCOMPARE(runTool(QStringLiteral("groupadd"), {group}), 0);
        QString folder;
        CNubraSimulation* simulation = newRun(QStringLiteral("grouped"), folder);
        simulation->setOSGroup(group);
        // Results are only collected until the group is deleted. A failing QVERIFY or QCOMPARE
        // returns from the function at once and would leave the group on the machine. The group
        // name of the file is also read before then, since afterwards its id has no name to look
        // up.
        const bool prepared = simulation->prepareRun(false);
        const QFileInfo info(folder + "/input_file");
        const QString owner = info.group();
        struct stat status = {};
        const int statResult = ::stat(QFile::encodeName(info.filePath()).constData(), &status);
        runTool(QStringLiteral("groupdel"), {group});
        QVERIFY(prepared);
        QCOMPARE(owner, group);
        QCOMPARE(statResult, 0);
        // The mask drops the file type bits; 0770 means full access for owner and group and none
        // for others.
        QCOMPARE(int(status.st_mode & 0777), 0770);
    }
};

} // namespace tst_nubrarun

using tst_nubrarun::TestNubraRun;

QTEST_MAIN(TestNubraRun)
#include "tst_nubrarun.moc"
