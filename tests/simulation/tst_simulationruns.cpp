// Runs of a simulation: its solver process through the registry, the remote
// computers of a parallel run with their machine file, the working directory,
// and file groups given with the real chown and chmod.
#include "core/preferences.h"
#include "remote/process.h"
#include "simulation/simulationmanager.h"
#include "support/testsimulation.h"
#include "tools/standin.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Sets an environment variable for one scope and restores it afterwards.
class ScopedEnv
{
public:
    // The old state is read in the initializer list, before the body overwrites the variable. Only
    // the pointer to the name is kept, so the name must outlive the object, as a string literal
    // does.
    ScopedEnv(const char* name, const QByteArray& value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~ScopedEnv()
    {
        // qgetenv gives an empty value both for an unset and for an empty variable, so the
        // separate flag decides whether to put the value back or to unset it.
        if (m_had) {
            qputenv(m_name, m_old);
        } else {
            qunsetenv(m_name);
        }
    }

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

// The defaults, group -1 and mode 0, stand for a path that cannot be read. A missing file thus
// compares equal before and after.
struct PathState {
    gid_t group = gid_t(-1);
    mode_t mode = 0;
};

PathState statPath(const QString& path)
{
    struct stat st {
    };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        return {};
    }
    // The mask drops the file type bits and keeps the permissions with setuid, setgid and sticky,
    // so the mode can be compared directly with 0770.
    return {st.st_gid, mode_t(st.st_mode & 07777)};
}

// An unknown name gives -1, which chown takes as "leave the group alone". For that reason
// fileGroup first checks that the test group exists.
gid_t groupId(const QString& name)
{
    const group* entry = getgrnam(name.toLocal8Bit().constData());
    return entry ? entry->gr_gid : gid_t(-1);
}

QString groupName(gid_t gid)
{
    const group* entry = getgrgid(gid);
    // The entry lies in storage that the next lookup may overwrite, so the name is copied out at
    // once.
    return entry ? QString::fromLocal8Bit(entry->gr_name) : QString();
}

bool processGone(qint64 pid)
{
    // A child that has ended but was not waited for still answers, so this is asked only after
    // QProcess has reported the end.
    return ::kill(pid_t(pid), 0) == -1 && errno == ESRCH;
}

// The group the tests move files into: any group other than the user's own.
const char* const kOtherGroup = "daemon";
} // namespace

// The preferences and the registry used here are shared by the whole process, so each test that
// changes them puts them back: servers are deleted, the debug level returns to 0 and view 1 is
// removed.
class TestSimulationRuns : public QObject
{
    Q_OBJECT

private slots:
    void remoteServers_data();
    void remoteServers();
    void workingDirectory_data();
    void workingDirectory();
    void fileGroup_data();
    void fileGroup();
    void fileGroupOfAFolder();
    void failingChownIsTracedOnly();
    void runThroughTheRegistry();
};

void TestSimulationRuns::remoteServers_data()
{
    QTest::addColumn<QVector<qint64>>("ids");
    QTest::addColumn<QVector<qint64>>("counts");
    QTest::addColumn<qint64>("mainServer");
    QTest::addColumn<qint64>("processCount");
    QTest::addColumn<QByteArray>("machineFile");

    // Configured computers: 2 "beta node", 5 "alpha".
    QTest::newRow("ids 5, 9, 2 with counts 4, 0, 8; 9 not configured")
        << QVector<qint64>{5, 9, 2} << QVector<qint64>{4, 0, 8} << qint64(5) << qint64(12)
        << QByteArray("alpha slots=4\nbeta node slots=8\n");
    // The count of 3 belongs to an unknown id, so it is left out of the sum as well.
    QTest::newRow("only id no longer configured")
        << QVector<qint64>{7} << QVector<qint64>{3} << qint64(-1) << qint64(0) << QByteArray();
    // The lists are matched by position: id 2 has 6, id 5 has no entry and counts 0, which also
    // keeps it out of the machine file.
    QTest::newRow("a position without a count counts 0")
        << QVector<qint64>{2, 5} << QVector<qint64>{6} << qint64(2) << qint64(6)
        << QByteArray("beta node slots=6\n");
    // Id 9 is unknown, so its 1 is not added and the sum is 0 + 3 = 3. Id 5 leads although it has
    // no processes, and gets no line for the same lack.
    QTest::newRow("first configured id leads even without processes")
        << QVector<qint64>{9, 5, 2} << QVector<qint64>{1, 0, 3} << qint64(5) << qint64(3)
        << QByteArray("beta node slots=3\n");
    QTest::newRow("no computers chosen")
        << QVector<qint64>{} << QVector<qint64>{} << qint64(-1) << qint64(0) << QByteArray();
}

void TestSimulationRuns::remoteServers()
{
    QFETCH(QVector<qint64>, ids);
    QFETCH(QVector<qint64>, counts);
    QFETCH(qint64, mainServer);
    QFETCH(qint64, processCount);
    QFETCH(QByteArray, machineFile);

    Preferences()->setRemoteServerName(2, "beta node");
    Preferences()->setRemoteServerName(5, "alpha");
    CTestSimulation simulation;
    simulation.setParameter("Run.RemoteServerIdList", ids, QVector<long long>());
    simulation.setParameter("Run.RemoteServerProcessCountList", counts, QVector<long long>());

    QCOMPARE(simulation.getMainRemoteServerId(), mainServer);
    QCOMPARE(simulation.getRemoteServerProcessCount(), processCount);
    QCOMPARE(simulation.getMachineFileData(), machineFile);

    Preferences()->deleteRemoteServer(2);
    Preferences()->deleteRemoteServer(5);
}

void TestSimulationRuns::workingDirectory_data()
{
    QTest::addColumn<QString>("workingDirectory"); // relative to a temporary folder
    QTest::addColumn<QString>("filePath");
    QTest::addColumn<QString>("expected");

    // The trailing slash survives: an existing directory is returned as it was stored, not in a
    // normalized form.
    QTest::newRow("existing working directory, as stored") << "run/"
                                                           << "project/case.orvel"
                                                           << "run/";
    QTest::newRow("missing working directory: folder of the simulation file") << "gone"
                                                                              << "project/case.orvel"
                                                                              << "project";
    QTest::newRow("no working directory: folder of the simulation file") << ""
                                                                         << "project/case.orvel"
                                                                         << "project";
    // The fallback folder has to exist too; otherwise the answer is empty.
    QTest::newRow("simulation file in a missing folder") << "gone"
                                                         << "nowhere/case.orvel"
                                                         << "";
    QTest::newRow("missing working directory and no simulation file") << "gone"
                                                                      << ""
                                                                      << "";
}

void TestSimulationRuns::workingDirectory()
{
    QFETCH(QString, workingDirectory);
    QFETCH(QString, filePath);
    QFETCH(QString, expected);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    // Only "run" and "project" are created, so "gone" and "nowhere" in the rows are really
    // missing.
    QVERIFY(QDir(root.path()).mkpath("run"));
    QVERIFY(QDir(root.path()).mkpath("project"));
    // An empty name stays empty. With the root put in front it would name the temporary folder,
    // which exists, and the rows without a path would test something else.
    const auto under = [&root](const QString& relative) {
        return relative.isEmpty() ? QString() : root.path() + '/' + relative;
    };

    CTestSimulation simulation;
    simulation.setParameter("Run.WorkingDirectory", under(workingDirectory), QString());
    simulation.setFilePath(under(filePath));
    QCOMPARE(simulation.getUsedWorkingDirectory(), under(expected));
}

void TestSimulationRuns::fileGroup_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("startGroup"); // empty: the user's own group
    QTest::addColumn<QString>("group");
    QTest::addColumn<QByteArray>("user"); // "owner": the file owner's name
    // Tells success, not change: files that are left alone still give true, and only the missing
    // path gives false.
    QTest::addColumn<bool>("result");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<bool>("relative"); // the path is given relative to the current folder

    const QString other = kOtherGroup;
    QTest::newRow("owned file in another group: group and mode set")
        << "case.orvel"
        << "" << other << QByteArray("owner") << true << true << false;
    // If a shell saw this name, the touch inside it would leave a file called "injected", which
    // the test looks for at the end.
    QTest::newRow("path with spaces and shell characters")
        << "my case $(touch injected) `id` ; 'q' \"d\" & *.orvel"
        << "" << other << QByteArray("owner") << true << true << false;
    // Needs the relative form: an absolute path starts with a slash, so the leading dash could
    // never be taken for an option.
    QTest::newRow("relative name that looks like options")
        << "-R --help"
        << "" << other << QByteArray("owner") << true << true << true;
    // The mode stays at 0644 as well, so a file already in the group is skipped altogether and not
    // just spared the chown.
    QTest::newRow("already in the group: untouched")
        << "case.orvel" << other << other << QByteArray("owner") << true << false << false;
    // Here USER differs from the name of the file's owner, and that alone leaves the file as it
    // was.
    QTest::newRow("owned by another user: untouched")
        << "case.orvel"
        << "" << other << QByteArray("somebody-else") << true << false << false;
    QTest::newRow("empty group: nothing to do") << "case.orvel"
                                                << ""
                                                << "" << QByteArray("owner") << true << false << false;
    QTest::newRow("missing path") << ""
                                  << "" << other << QByteArray("owner") << false << false << false;
}

void TestSimulationRuns::fileGroup()
{
    QFETCH(QString, fileName);
    QFETCH(QString, startGroup);
    QFETCH(QString, group);
    QFETCH(QByteArray, user);
    QFETCH(bool, result);
    QFETCH(bool, changed);
    QFETCH(bool, relative);

    if (geteuid() != 0) {
        QSKIP("giving a file another group needs root here");
    }
    QVERIFY2(groupId(kOtherGroup) != gid_t(-1), "the test group must exist");

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.path() + '/' + (fileName.isEmpty() ? QString("missing") : fileName);
    if (!fileName.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("data");
        file.close();
        // A fixed mode, whatever the umask, that differs from the 0770 a change would set.
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0644) == 0);
        if (!startGroup.isEmpty()) {
            // The -1 keeps the owner, so only the group is moved.
            QVERIFY(::chown(QFile::encodeName(path).constData(), uid_t(-1), groupId(startGroup)) == 0);
        }
    }
    const PathState before = statPath(path);
    const QByteArray owner = QFileInfo(path).owner().toUtf8();
    ScopedEnv userVariable("USER", user == "owner" ? owner : user);

    const QString current = QDir::currentPath();
    if (relative) {
        QVERIFY(QDir::setCurrent(folder.path()));
    }
    const bool answer = ISimulation::setFileOSGroup(relative ? fileName : path, group);
    // Restored before the first check, because a failing QCOMPARE returns at once and would leave
    // later tests in the wrong folder.
    QDir::setCurrent(current);
    QCOMPARE(answer, result);

    const PathState after = statPath(path);
    if (changed) {
        QCOMPARE(groupName(after.group), group);
        QCOMPARE(after.mode, mode_t(0770));
    } else {
        QCOMPARE(after.group, before.group);
        QCOMPARE(after.mode, before.mode);
    }
    // Nothing in the name ran as a command.
    QVERIFY(!QFile::exists(folder.path() + "/injected"));
    // A command would run in the current folder, not in that of the file, so both places are
    // searched.
    QVERIFY(!QFile::exists("injected"));
}

void TestSimulationRuns::fileGroupOfAFolder()
{
    if (geteuid() != 0) {
        QSKIP("giving a file another group needs root here");
    }
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString folder = root.path() + "/run folder";
    QVERIFY(QDir().mkpath(folder + "/save"));
    QFile inner(folder + "/save/result 1.dat");
    QVERIFY(inner.open(QIODevice::WriteOnly));
    inner.close();
    // Differs from 0770, so the last check can tell that the mode was not passed down to the file.
    QVERIFY(::chmod(QFile::encodeName(inner.fileName()).constData(), 0644) == 0);

    // USER empty: USERNAME names the current user.
    ScopedEnv userVariable("USER", QByteArray());
    ScopedEnv userNameVariable("USERNAME", QFileInfo(folder).owner().toUtf8());
    QVERIFY(ISimulation::setFileOSGroup(folder, kOtherGroup));

    // The group goes down the whole tree; the mode only on the folder itself.
    QCOMPARE(groupName(statPath(folder).group), QString(kOtherGroup));
    QCOMPARE(groupName(statPath(folder + "/save").group), QString(kOtherGroup));
    QCOMPARE(groupName(statPath(inner.fileName()).group), QString(kOtherGroup));
    QCOMPARE(statPath(folder).mode, mode_t(0770));
    QCOMPARE(statPath(inner.fileName()).mode, mode_t(0644));
}

// A failing change of group is no error of the caller's: nothing is said
// at the default debug level, and the result stays true; asked for more
// than errors, the debug log traces the command and its reason.
void TestSimulationRuns::failingChownIsTracedOnly()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.path() + "/case.orvel";
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    ScopedEnv userVariable("USER", QFileInfo(path).owner().toUtf8());

    // Static because a message handler is a plain function pointer: the lambda may not capture,
    // but it can reach a static variable.
    static QStringList said;
    said.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& message) { said << message; });
    const bool answer = ISimulation::setFileOSGroup(path, "no-such-group-here");
    // Put back before the checks, so that what they print is not swallowed into the list.
    qInstallMessageHandler(previous);
    QVERIFY(answer);
    QCOMPARE(said, QStringList());
    // The mode is set although the chown failed, so one step does not depend on the other.
    QCOMPARE(statPath(path).mode, mode_t(0770));

    // Takes the file off 0770 again, so the second call starts with a mode still to be set.
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    Preferences()->setParameter(QStringLiteral("Data.DebugLevel"), 1LL, 0LL);
    // Has to be announced before the call; the test fails if the warning does not appear.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression("setFileOSGroup: chown .*no-such-group-here.* failed"));
    const bool traced = ISimulation::setFileOSGroup(path, "no-such-group-here");
    // Reset before the check, since a failing QVERIFY would leave the raised level to the tests
    // that follow.
    Preferences()->setParameter(QStringLiteral("Data.DebugLevel"), 0LL, 0LL);
    QVERIFY(traced);
}

void TestSimulationRuns::runThroughTheRegistry()
{
    auto* simulation = new CTestSimulation;
    QVERIFY(!simulation->getProcess());
    QVERIFY(!simulation->getIsRunning());
    // With no process object yet there is nothing to stop, and that counts as success.
    QVERIFY(simulation->stopRun());

    // From here on the registry owns the document and gives it its process; the local pointer is
    // good only until view 1 is removed.
    const qint64 id = SimulationManager()->addSimulation(simulation, 1);
    CProcess* process = simulation->getProcess();
    QVERIFY(process);
    QCOMPARE(process, SimulationManager()->getSimulationProcess(id));
    QVERIFY(!simulation->getIsRunning());

    process->start(standinSolverPath(), {"forever"}, false);
    QVERIFY(simulation->getIsRunning()); // starting counts
    QTRY_COMPARE_WITH_TIMEOUT(process->m_state, int(QProcess::Running), 10000);
    // Read while the solver runs, because QProcess gives 0 once it has ended.
    const qint64 pid = process->m_process.processId();

    QVERIFY(simulation->stopRun());
    // stopRun may return before the solver has ended, so the test waits for the state to change
    // before it looks for the pid.
    QTRY_VERIFY_WITH_TIMEOUT(!simulation->getIsRunning(), 10000);
    QVERIFY(processGone(pid));
    QVERIFY(simulation->stopRun()); // nothing running: still true

    // View 1 is the only view of the document, so this deletes it together with its process;
    // neither pointer may be used afterwards.
    SimulationManager()->removeView(1);
}

QTEST_GUILESS_MAIN(TestSimulationRuns)
#include "tst_simulationruns.moc"
