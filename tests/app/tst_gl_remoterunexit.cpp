// The program's window closed late in a remote run's preparation, as a user
// closes it: a Dravo case on a CGNS grid started on a remote computer (the
// loopback sshd behind a relay that delays every chunk), the window closed
// as the window manager closes it once "inputfile" stands on the server, OK
// to the question about the unsaved case and Close to the one about its
// display file, while the reply to the input file's upload is held back by
// the network until the first question shows (it ends while the questions
// are open) or until the window has gone (it is still under way when the
// window goes). Either way the program ends, tells nothing more, and nothing
// of the run starts on the server: no machine file, no solver, no further
// login. Each case is a fresh process of this test program running the
// program's own start-up, its user played by a timer.
#include "app/mainwindow.h"
#include "app/startup.h"
#include "io/taskrun.h"
#include "core/preferences.h"
#include "modules/unstructured/common/unstructuredsimulation.h"
#include "modules/unstructured/dravo/dravorundialog.h"
#include "simulation/item.h"
#include "support/latencyrelay.h"
#include "support/menuaction.h"
#include "support/remoteserver.h"
#include "support/unscase.h"
#include "support/xfocusreports.h"
#include "tools/standin.h"
#include "views/oglviewer.h"
#include "views/opengldrawer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileSystemWatcher>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>

namespace tst_gl_remoterunexit {

const char* const g_runAsUser = "--run-as-user";

// ---- The user, in the program's process ----------------------------------------

QString setting(const char* name)
{
    return QString::fromLocal8Bit(qgetenv(name));
}

void say(const QString& line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

// Tells each message box as it shows: "box TITLE|TEXT".
class CBoxTeller : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto* box = qobject_cast<QMessageBox*>(object))
                say(QStringLiteral("box %1|%2").arg(box->windowTitle(), box->text()));
        }
        return false;
    }
};

struct SUser
{
    int step = 0;
    int settle = 0;
    QPointer<CMainWindow> window;
    QPointer<QWidget> answered;
};

void giveUp(const QString& why)
{
    say(QStringLiteral("user failed: ") + why);
    QCoreApplication::exit(9);
}

// Whether the test has sent the signal of that name.
bool signalled(const char* name)
{
    return QFileInfo::exists(QDir(setting("ORVEL_TEST_SIGNALS")).filePath(QLatin1String(name)));
}

// One step of the user at each tick; what takes longer runs from the event
// loop, outside the tick.
void act(SUser& user)
{
    if (user.step == 0) {
        if (QThread::currentThread()->loopLevel() == 0 || CTaskRun::isAnyRunning())
            return;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* window = qobject_cast<CMainWindow*>(widget);
            if (window && window->isVisible() && window->getOglViewerList().value(0)->m_pOglDrawer->isValid())
                user.window = window;
        }
        if (!user.window)
            return;
        user.step = 1;
        // The remote computer as the preferences dialog records it.
        const qint64 server = Preferences()->addRemoteServer(
            QStringLiteral("slow"), QStringLiteral("127.0.0.1"), setting("ORVEL_TEST_PORT").toLongLong(),
            setting("ORVEL_TEST_USER"), 1, QString(), setting("ORVEL_TEST_KEY"));
        QAction* create = visibleMenuAction(user.window, {"File", "New Simulation...", "Dravo"});
        if (!create)
            return giveUp(QStringLiteral("no Dravo entry under File > New Simulation..."));
        create->trigger();
        auto* simulation =
            dynamic_cast<CUnstructuredSimulation*>(user.window->getActiveSimulation(user.window->getActiveViewId()));
        const QString grid = setting("ORVEL_TEST_GRID");
        if (!simulation || !simulation->importCgnsFile(grid))
            return giveUp(QStringLiteral("the CGNS grid was not imported"));
        // The grid shown another way: the display differs from the one kept.
        QAction* selectAll = visibleMenuAction(user.window, {"Selection", "Select All"});
        QAction* wireframe = visibleMenuAction(user.window, {"Display", "Wireframe"});
        if (!selectAll || !wireframe)
            return giveUp(QStringLiteral("no Selection > Select All or Display > Wireframe"));
        selectAll->trigger();
        wireframe->trigger();
        if (!simulation->getIsDisplayChangedSinceKept())
            return giveUp(QStringLiteral("the display did not change"));
        // The grid lies on the remote computer at the same path.
        for (CItem* block : simulation->getItemList(0))
            block->setGridRemoteFileName(grid);
        simulation->setParameter(QStringLiteral("Run.IsRemoteServer"), true, false);
        simulation->setRemoteServerIdList({server});
        simulation->setRemoteServerProcessCountList({2});
        simulation->setWorkingDirectory(setting("ORVEL_TEST_FOLDER"));
        simulation->setSolverPath(setting("ORVEL_TEST_SOLVER"));
        QAction* start = visibleMenuAction(user.window, {"Simulation", "Start Run..."});
        if (!start)
            return giveUp(QStringLiteral("no Simulation > Start Run..."));
        QTimer::singleShot(0, start, &QAction::trigger);
        return;
    }
    if (user.step == 1) {
        auto* dialog = qobject_cast<CDravoRunDialog*>(QApplication::activeModalWidget());
        auto* button = dialog ? dialog->findChild<QPushButton*>(QStringLiteral("m_pStartB")) : nullptr;
        if (!button || !dialog->isVisible())
            return;
        user.step = 2;
        QTimer::singleShot(0, button, &QPushButton::click);
        return;
    }
    if (user.step == 2) {
        if (!signalled("close"))
            return;
        user.step = 3;
        // What the window manager's close (Alt+F4) delivers.
        QCoreApplication::postEvent(user.window->windowHandle(), new QCloseEvent);
        return;
    }
    if (user.step != 3 || !user.window)
        return;
    if (!user.window->isVisible()) {
        user.step = 4;
        say(QStringLiteral("window closed"));
        return;
    }
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible() || box == user.answered)
        return;
    QAbstractButton* answer = box->button(QMessageBox::Ok);
    if (answer) {
        // OK once the upload's reply has reached the program, when asked so,
        // and the events that carry it have run.
        if (setting("ORVEL_TEST_ANSWER") == QLatin1String("late") && (!signalled("delivered") || ++user.settle < 3))
            return;
    } else {
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == QLatin1String("Close"))
                answer = button;
        }
    }
    if (!answer)
        return giveUp(QStringLiteral("a question without OK or Close: ") + box->text());
    user.answered = box;
    QTimer::singleShot(0, answer, &QAbstractButton::click);
}

void installUser()
{
    CStartup::installServices();
    qApp->installEventFilter(new CBoxTeller(qApp));
    auto* poll = new QTimer(qApp);
    poll->setInterval(5);
    auto user = std::make_shared<SUser>();
    QObject::connect(poll, &QTimer::timeout, [user] { act(*user); });
    poll->start();
}

// ---- The test -----------------------------------------------------------------------

class TestRemoteRunExit : public QObject
{
    Q_OBJECT

    CRemoteServer m_server;
    QString m_solver;
    int m_folder = 0;

    // The test user's processes, "PID ARGS" a line.
    static QStringList userProcesses()
    {
        QProcess ps;
        ps.start(QStringLiteral("ps"), {QStringLiteral("-o"), QStringLiteral("pid=,args="), QStringLiteral("-u"),
                                         SshdFixture::testUser()});
        ps.waitForFinished(10000);
        return QString::fromLocal8Bit(ps.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // Solvers a failed case left running.
    QStringList solversRunning() const
    {
        QStringList found;
        for (const QString& line : userProcesses()) {
            if (line.contains(m_solver))
                found << line.trimmed();
        }
        return found;
    }

    static bool touch(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly);
    }

private slots:
    void initTestCase()
    {
        REQUIRE_SSHD();
        QString error;
        QVERIFY2(m_server.start(&error), qPrintable(error));
        m_solver = m_server.m_work + QStringLiteral("/standin");
        QVERIFY(QFile::copy(standinSolverPath(), m_solver));
        QVERIFY(m_server.giveToUser(m_solver));
        QVERIFY(QFile::setPermissions(m_solver, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                    | QFile::ReadOther | QFile::ExeOther));
    }

    void cleanup()
    {
        for (const QString& line : solversRunning())
            ::kill(pid_t(line.section(QLatin1Char(' '), 0, 0).toLongLong()), SIGKILL);
    }

    void windowClosedDuringUpload_data()
    {
        QTest::addColumn<bool>("late");
        QTest::newRow("the upload ends while the questions are open") << true;
        QTest::newRow("the upload still runs when the window has gone") << false;
    }

    void windowClosedDuringUpload()
    {
        QFETCH(bool, late);
        const QString w = m_server.m_work + QStringLiteral("/run%1").arg(++m_folder);
        QVERIFY(QDir().mkpath(w + QStringLiteral("/grids")) && m_server.giveToUser(w));
        const QString grid = unscase::writeCube(w + QStringLiteral("/grids"), QStringLiteral("wing.cgns"), 2, 0.0);
        QVERIFY(!grid.isEmpty());
        QTemporaryDir signalFolder;
        QVERIFY(signalFolder.isValid());

        // Each chunk takes 100 ms each way.
        CLatencyRelay relay(m_server.m_sshd.port(), 100);
        // The network stalls the moment the input file stands on the server
        // (its upload renamed into place): the reply to that rename waits,
        // and the user closes the window.
        QFileSystemWatcher watcher({w});
        int repliedAtStall = -1;
        connect(&watcher, &QFileSystemWatcher::directoryChanged, this, [&] {
            if (repliedAtStall >= 0 || !QFileInfo::exists(w + QStringLiteral("/inputfile")))
                return;
            relay.holdServer(true);
            repliedAtStall = relay.serverChunksSinceClientChunk();
            touch(signalFolder.filePath(QStringLiteral("close")));
        });
        const auto release = [&] {
            relay.onServerChunkDelivered = [&] {
                if (relay.serverChunksWaiting() == 0)
                    touch(signalFolder.filePath(QStringLiteral("delivered")));
            };
            relay.holdServer(false);
        };

        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ORVEL_TEST_SIGNALS"), signalFolder.path());
        environment.insert(QStringLiteral("ORVEL_TEST_ANSWER"), late ? QStringLiteral("late") : QStringLiteral("early"));
        environment.insert(QStringLiteral("ORVEL_TEST_PORT"), QString::number(relay.port()));
        environment.insert(QStringLiteral("ORVEL_TEST_USER"), SshdFixture::testUser());
        environment.insert(QStringLiteral("ORVEL_TEST_KEY"), m_server.keyFile());
        environment.insert(QStringLiteral("ORVEL_TEST_GRID"), grid);
        environment.insert(QStringLiteral("ORVEL_TEST_FOLDER"), w);
        environment.insert(QStringLiteral("ORVEL_TEST_SOLVER"), m_solver);
        program.setProcessEnvironment(environment);
        QStringList lines;
        QByteArray out;
        connect(&program, &QProcess::readyReadStandardOutput, this, [&] {
            out += program.readAllStandardOutput();
            while (out.contains('\n')) {
                const int end = out.indexOf('\n');
                const QString line = QString::fromUtf8(out.left(end));
                out.remove(0, end + 1);
                lines << line;
                // The upload's reply goes on once the first question shows,
                // or once the window has gone.
                if (late && line.startsWith(QLatin1String("box ")) && line.contains(QLatin1String("not saved")))
                    release();
                if (!late && line == QLatin1String("window closed"))
                    release();
            }
        });
        program.start(QCoreApplication::applicationFilePath(), {QLatin1String(g_runAsUser)});
        QVERIFY(program.waitForStarted());
        const auto what = [&] {
            return QStringLiteral("%1\n%2").arg(lines.join(QLatin1Char('\n')),
                                                 QString::fromLocal8Bit(program.readAllStandardError()));
        };

        QTRY_VERIFY2_WITH_TIMEOUT(lines.contains(QStringLiteral("window closed"))
                                      || program.state() == QProcess::NotRunning,
                                  qPrintable(what()), 180000);
        QVERIFY2(repliedAtStall == 0, "the rename's reply reached the program before the stall");
        // The program ends soon after its window has gone.
        QTRY_VERIFY2_WITH_TIMEOUT(program.state() == QProcess::NotRunning,
                                  qPrintable(QStringLiteral("the program did not end after its window closed:\n")
                                             + what()),
                                  30000);
        const QString err = QString::fromLocal8Bit(xfocusreports::withoutFocusRefusals(program.readAllStandardError()));
        QVERIFY2(program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0,
                 qPrintable(lines.join('\n') + '\n' + err));
        // The two questions of the close and nothing else: nothing told
        // about the run given up, nothing on the console.
        QStringList boxes;
        for (const QString& line : qAsConst(lines)) {
            if (line.startsWith(QLatin1String("box ")) || line.startsWith(QLatin1String("user failed")))
                boxes << line;
        }
        // The case is named with the grid it was made from, as its tab is.
        QCOMPARE(boxes, (QStringList{
                            QStringLiteral("box Close Simulation|Simulation 'wing-Dravo' (%1) data is not saved. "
                                           "Continue?")
                                .arg(QDir::toNativeSeparators(grid)),
                            QStringLiteral("box Close Simulation|Would you like to save 'wing-Dravo' display file "
                                           "with a different name?")}));
        QVERIFY2(err.isEmpty(), qPrintable(err));

        // Nothing of the run on the server: the folders and the input file
        // the preparation had made, no machine file, no temporary file, no
        // log of a solver; no solver running, no login for one.
        QCOMPARE(QDir(w).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name),
                 (QStringList{"grids", "inputfile", "log", "plot", "save"}));
        QVERIFY(QDir(w + QStringLiteral("/log")).isEmpty());
        const QStringList solvers = solversRunning();
        QVERIFY2(solvers.isEmpty(), qPrintable(solvers.join('\n')));
        // The start-run dialog's check and the preparation.
        QCOMPARE(relay.connections(), 2);
    }
};

} // namespace tst_gl_remoterunexit

int main(int argc, char** argv)
{
    using namespace tst_gl_remoterunexit;
    if (argc >= 2 && std::strcmp(argv[1], g_runAsUser) == 0) {
        argv[1] = argv[0];
        return CStartup::run(argc - 1, argv + 1, installUser);
    }
    QCoreApplication application(argc, argv);
    TestRemoteRunExit test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_gl_remoterunexit.moc"
