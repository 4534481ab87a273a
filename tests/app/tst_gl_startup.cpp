// The program's start: the command line chooses between the main window and a
// module's batch command, unknown module names, modules without batch
// commands (which say so) and exceptions end the run with code 1, a batch
// command that builds a window makes no second set of modules, and one
// argument is always a file; Nubra's command 1 shows the solver dock alone,
// captured from the X server, and its Close button ends the run. Each case
// is a fresh process:
// the built orvel itself, or this test program running the same start-up
// with test modules in place of the real ones.
#include "app/mainwindow.h"
#include "app/startup.h"
#include "dialogs/documentgui.h"
#include "dialogs/support/modalanswer.h"
#include "simulation/modulemanager.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"
#include "simulation/support/stubmodule.h"
#include "support/modulekinds.h"
#include "support/widgetimage.h"
#include "views/oglviewer.h"
#include "views/opengldrawer.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QMap>
#include <QMessageBox>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPushButton>
#include <QProcess>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <cstdio>
#include <memory>
#include <cstring>
#include <stdexcept>

namespace {

const char* const g_runAsOrvel = "--run-as-orvel";
const char* const g_runNubra = "--run-nubra";
const char* const g_runNubraDock = "--run-nubra-dock";
// Whether the solver dock of command 1 reports its lists and is closed by
// its own button.
bool g_closeDockByButton = false;
int g_modulesMade = 0;
int g_modulesInitialised = 0;

// The batch commands of the test program's Nubra module.
class CBatchModule : public CStubModule
{
public:
    using CStubModule::CStubModule;

    void initializeData() override
    {
        ++g_modulesInitialised;
        CStubModule::initializeData();
    }

    int startWithArguments(QApplication&, int argc, char** argv) override
    {
        if (m_eModuleType != MODULE_NUBRA)
            return CStubModule::startWithArguments(*qApp, argc, argv);
        const QByteArray command = argv[2];
        if (command == "throw")
            throw std::runtime_error("batch failed: disk full");
        if (command == "throw-unknown")
            throw 42;
        if (command == "window") {
            CMainWindow window;
            std::printf("modules made: %d, initialised: %d\n", g_modulesMade, g_modulesInitialised);
            return 3;
        }
        std::printf("batch %s of %d arguments\n", command.constData(), argc);
        return 5;
    }
};

void installTestServices()
{
    CStartup::installServices();
    for (const SModuleKind& kind : moduleKinds()) {
        ModuleManager()->setModuleFactory(kind.type, [kind]() -> CModuleInterface* {
            ++g_modulesMade;
            return new CBatchModule(kind.type, QString::fromLatin1(kind.name));
        });
    }
    // In the interactive mode: report the window that start-up showed once
    // its 3D view has a context, ask the user a question through the
    // documents' dialogs, then close the window as a user would.
    auto* poll = new QTimer(qApp);
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, [poll] {
        // A message while start-up opens the file given (one that cannot be
        // read) is answered first.
        if (auto* message = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            std::printf("question \"%s\"\n", qPrintable(message->windowTitle()));
            message->button(QMessageBox::Ok)->click();
            return;
        }
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* window = qobject_cast<CMainWindow*>(widget);
            if (!window || !window->isVisible())
                continue;
            COpenGLDrawer* surface = window->getOglViewerList().value(0)->m_pOglDrawer;
            if (!surface->isValid())
                return;
            poll->stop();
            // The samples of the surface's frame buffer; Mesa's llvmpipe gives
            // 4 of the 8 asked: noted, not required.
            GLint samples = -1;
            surface->makeCurrent();
            QOpenGLContext::currentContext()->functions()->glGetIntegerv(GL_SAMPLES, &samples);
            surface->doneCurrent();
            std::printf("window \"%s\", samples asked %d, given %d\n", qPrintable(window->windowTitle()),
                        QSurfaceFormat::defaultFormat().samples(), int(samples));
            CModalAnswer answer([](QWidget* box) {
                std::printf("question \"%s\"\n", qPrintable(box->windowTitle()));
                if (auto* message = qobject_cast<QMessageBox*>(box))
                    message->button(QMessageBox::Ok)->click();
                else
                    box->close();
            });
            const bool confirmed = dynamic_cast<CDocumentGui*>(DocumentGui())
                                   && DocumentGui()->confirm(QStringLiteral("Start-up"), QStringLiteral("Go on?"));
            std::printf("document dialogs answered: %s\n", confirmed ? "yes" : "no");
            std::fflush(stdout);
            window->close();
            return;
        }
    });
    poll->start();
}

// The real modules: once the main window (its 3D view ready) or the solver
// dock of command 1 shows, the registered simulations are printed and it is
// closed as a user would; message boxes are answered (No where asked, else
// OK) and their titles printed. When asked, the dock prints how many
// convection fluxes it offers and is closed by its own Close button, which
// must end the run by itself.
void installNubraServices()
{
    CStartup::installServices();
    auto* poll = new QTimer(qApp);
    poll->setInterval(20);
    auto closed = std::make_shared<bool>(false);
    QObject::connect(poll, &QTimer::timeout, [closed] {
        if (auto* message = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            std::printf("question \"%s\"\n", qPrintable(message->windowTitle()));
            std::fflush(stdout);
            QAbstractButton* button = message->button(QMessageBox::No);
            for (QAbstractButton* b : message->buttons())
                if (!button && message->buttonRole(b) == QMessageBox::DestructiveRole)
                    button = b;
            if (!button)
                button = message->button(QMessageBox::Ok);
            if (button)
                button->click();
            else
                message->reject();
            return;
        }
        // Only once the command runs its event loop: the loads let events
        // run while the window already shows.
        if (*closed || QThread::currentThread()->loopLevel() == 0)
            return;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* window = qobject_cast<CMainWindow*>(widget);
            const bool dock = widget->inherits("CSolverDataDock");
            if (!widget->isVisible() || (!window && !dock))
                continue;
            if (window && !window->getOglViewerList().value(0)->m_pOglDrawer->isValid())
                return;
            for (qint64 id : SimulationManager()->getSimulationIdList()) {
                ISimulation* simulation = SimulationManager()->getSimulation(id);
                std::printf("simulation \"%s\" group \"%s\"\n", qPrintable(simulation->getName()),
                            qPrintable(simulation->getOSGroup()));
            }
            std::printf("%s shown\n", window ? "window" : "solver dock");
            std::fflush(stdout);
            *closed = true;
            if (dock && g_closeDockByButton) {
                auto* fluxes = widget->findChild<QComboBox*>(QStringLiteral("m_pConvectionFluxCB"));
                auto* closeButton = widget->findChild<QPushButton*>(QStringLiteral("m_pCloseB"));
                if (!fluxes || !closeButton) {
                    std::printf("dock widgets missing\n");
                    std::fflush(stdout);
                    return;
                }
                std::printf("convection fluxes %d\n", fluxes->count());
                std::fflush(stdout);
                QTimer::singleShot(0, closeButton, &QPushButton::click);
                return;
            }
            // Outside this handler, so that the poll answers the close's question.
            QTimer::singleShot(0, widget, [widget] {
                widget->close();
                QCoreApplication::quit();
            });
            return;
        }
    });
    poll->start();
}

struct SRun
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

SRun run(const QString& program, const QStringList& arguments, const QString& configHome)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    SRun result;
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        result.err = "did not finish";
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_config.isValid()); }

    void commandLine_data()
    {
        QTest::addColumn<bool>("realProgram");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("out");
        QTest::addColumn<QByteArray>("err");
        const QByteArray failed = "Failed to locate the given module\n";
        QTest::newRow("orvel: unknown module") << true << QStringList{"Foo", "x"} << 1 << QByteArray() << failed;
        QTest::newRow("orvel: PLOT3D has no batch commands")
            << true << QStringList{"PLOT3D", "x"} << 1 << QByteArray() << QByteArray("PLOT3D has no batch command\n");
        // Nubra's command 0 wants five arguments: refused without a word.
        QTest::newRow("orvel: Nubra with a missing file")
            << true << QStringList{"Nubra", "missing.file"} << 1 << QByteArray() << QByteArray();
        QTest::newRow("orvel: Nubra --help") << true << QStringList{"Nubra", "--help"} << 1 << QByteArray()
                                             << QByteArray();
        QTest::newRow("orvel: module names keep their case")
            << true << QStringList{"plot3d", "x"} << 1 << QByteArray() << failed;
        QTest::newRow("batch command gets the whole command line")
            << false << QStringList{"Nubra", "convert", "a b"} << 5 << QByteArray("batch convert of 4 arguments")
            << QByteArray();
        QTest::newRow("exception text on the error stream")
            << false << QStringList{"Nubra", "throw"} << 1 << QByteArray() << QByteArray("batch failed: disk full\n");
        QTest::newRow("exception of no standard type")
            << false << QStringList{"Nubra", "throw-unknown"} << 1 << QByteArray()
            << QByteArray("unknown exception\n");
        QTest::newRow("batch window makes no second set of modules")
            << false << QStringList{"Nubra", "window"} << 3 << QByteArray("modules made: 7, initialised: 7") << QByteArray();
        QTest::newRow("one argument is a file, even a module's name")
            << false << QStringList{"Nubra"} << 0
            << QByteArray("question \"Open Simulation\"\nwindow \"Orvel 0.1\", samples asked 8") << QByteArray();
        QTest::newRow("the documents ask through the real dialogs")
            << false << QStringList() << 0 << QByteArray("question \"Start-up\"\ndocument dialogs answered: yes")
            << QByteArray();
        QTest::newRow("no argument shows the window")
            << false << QStringList() << 0 << QByteArray("window \"Orvel 0.1\"") << QByteArray();
    }
    void commandLine()
    {
        QFETCH(bool, realProgram);
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, out);
        QFETCH(QByteArray, err);
        const QString program =
            realProgram ? QStringLiteral(ORVEL_BINARY_DIR "/src/orvel") : QCoreApplication::applicationFilePath();
        if (!realProgram)
            arguments.prepend(QLatin1String(g_runAsOrvel));
        const SRun result = run(program, arguments, m_config.path());
        qInfo("stdout: %s", result.out.constData());
        QCOMPARE(result.exitCode, exitCode);
        QVERIFY2(result.out.contains(out), result.out.constData());
        if (!err.isEmpty())
            QVERIFY2(result.err.contains(err), result.err.constData());
        if (exitCode != 5)
            QVERIFY(!result.out.contains("batch "));
        if (err.isEmpty())
            QVERIFY2(!result.err.contains("Failed to locate"), result.err.constData());
    }

    // Nubra's commands that show a window, with the real modules: command 0
    // (any text that is no number) names and groups the opened case and runs
    // the window, also over a file that does not open; command 1 shows the
    // solver dock alone and refuses a file that does not open; command 5
    // opens a run for analysis and refuses a folder without a global log.
    void nubraWindowCommands()
    {
        QTemporaryDir folder;
        const QString program = QStringLiteral(ORVEL_BINARY_DIR "/src/orvel");
        const QString file = folder.filePath(QStringLiteral("case.orvel"));
        QCOMPARE(run(program, {"Nubra", "3", file}, m_config.path()).exitCode, 0);
        QCOMPARE(QProcess::execute(QStringLiteral("/usr/bin/python3"),
                                   {QStringLiteral(ORVEL_SOURCE_DIR "/tests/modules/nubra/make_global_log.py"),
                                    QStringLiteral("write"), QStringLiteral("1"), folder.path()}),
                 0);
        const QString runFolder = folder.filePath(QStringLiteral("case-1"));
        const QString missing = folder.filePath(QStringLiteral("missing.orvel"));
        struct SCase
        {
            QStringList arguments;
            int exitCode;
            QByteArray out;
        };
        const QVector<SCase> cases{
            {{"Nubra", "x", file, "named", "staff"}, 0, "simulation \"named\" group \"staff\"\nwindow shown"},
            {{"Nubra", "0", missing, "named"}, 0, "question \"Open Simulation\"\nwindow shown"},
            {{"Nubra", "1", file, "staff"}, 0, " group \"staff\"\nsolver dock shown"},
            {{"Nubra", "1", missing}, 1, "question \"Open Simulation\"\n"},
            {{"Nubra", "5", runFolder, "the run"}, 0, "simulation \"the run\" group \"\"\nwindow shown"},
            {{"Nubra", "5", folder.filePath(QStringLiteral("nothing")), "the run"}, 1, ""},
        };
        for (const SCase& c : cases) {
            const SRun result = run(QCoreApplication::applicationFilePath(),
                                    QStringList{QLatin1String(g_runNubra)} + c.arguments, m_config.path());
            const QByteArray what = c.arguments.join(' ').toUtf8() + ": " + result.out + result.err;
            QVERIFY2(result.exitCode == c.exitCode, what.constData());
            QVERIFY2(result.out.contains(c.out), what.constData());
        }
    }

    // Command 1 on a case saved with flow settings: the built program shows
    // the solver dock alone in its batch form, captured from the X server as
    // it opens and once a click opened its Flow Condition page, and a click
    // on Close ends it with 0. The same start-up here offers the whole lists in that dock
    // (all 15 convection fluxes, where the window offers 12), and its Close
    // button ends the run with 0.
    void nubraSolverDockCommand()
    {
        QTemporaryDir folder;
        const QString program = QStringLiteral(ORVEL_BINARY_DIR "/src/orvel");
        const QString file = folder.filePath(QStringLiteral("case.orvel"));
        QCOMPARE(run(program, {"Nubra", "3", file}, m_config.path()).exitCode, 0);
        QCOMPARE(run(program, {"Nubra", "4", file, "2", "0.5", "0.8", "1000"}, m_config.path()).exitCode, 0);

        const SRun lists = run(QCoreApplication::applicationFilePath(),
                               {QLatin1String(g_runNubraDock), "Nubra", "1", file}, m_config.path());
        const QByteArray what = lists.out + lists.err;
        QVERIFY2(lists.exitCode == 0, what.constData());
        QVERIFY2(lists.out.contains("solver dock shown\nconvection fluxes 15\n"), what.constData());

        // The X tools on this display: their standard output, empty when
        // one fails.
        const auto tool = [](const QString& name, const QStringList& arguments) {
            QProcess process;
            process.start(name, arguments);
            if (!process.waitForFinished(30000) || process.exitCode() != 0)
                return QByteArray();
            return process.readAllStandardOutput();
        };
        QProcess orvel;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_config.path());
        orvel.setProcessEnvironment(environment);
        orvel.start(program, {"Nubra", "1", file});
        QVERIFY(orvel.waitForStarted());
        const QString pid = QString::number(orvel.processId());
        QString window;
        for (int attempt = 0; attempt < 600 && window.isEmpty(); ++attempt) {
            window = QString::fromLatin1(
                tool(QStringLiteral("xdotool"), {"search", "--onlyvisible", "--pid", pid, "--name", "^Solver$"})
                    .trimmed());
            if (window.isEmpty())
                QVERIFY2(!orvel.waitForFinished(100), orvel.readAllStandardError().constData());
        }
        QVERIFY2(!window.isEmpty(), "no solver dock window");
        QVERIFY(!window.contains(QLatin1Char('\n')));
        QMap<QString, int> geometry;
        for (const QByteArray& line :
             tool(QStringLiteral("xdotool"), {"getwindowgeometry", "--shell", window}).split('\n')) {
            const QList<QByteArray> pair = line.split('=');
            if (pair.size() == 2)
                geometry[QString::fromLatin1(pair[0])] = pair[1].toInt();
        }
        const int width = geometry.value(QStringLiteral("WIDTH"));
        const int height = geometry.value(QStringLiteral("HEIGHT"));
        QVERIFY2(width > 200 && height > 600, qPrintable(QStringLiteral("%1 x %2").arg(width).arg(height)));
        const auto click = [&](int x, int y) {
            tool(QStringLiteral("xdotool"), {"mousemove", "--window", window, QString::number(x), QString::number(y),
                                             "click", "1"});
            // The pointer rests outside the dock, which then shows no hover.
            tool(QStringLiteral("xdotool"), {"mousemove", QString::number(width + 100), "10"});
        };
        const QString picture = folder.filePath(QStringLiteral("dock.png"));
        // A page opens over a few frames: captured until it matches.
        const auto capture = [&](const QString& name) {
            QString failure = QStringLiteral("not captured");
            for (int attempt = 0; attempt < 50 && !failure.isEmpty() && orvel.state() == QProcess::Running; ++attempt) {
                tool(QStringLiteral("import"), {"-window", window, picture});
                const QImage image(picture);
                failure = image.isNull() ? QStringLiteral("not captured")
                                         : checkWidgetImage(image, QStringLiteral("app"), name, 24, 400);
                if (!failure.isEmpty())
                    orvel.waitForFinished(100);
            }
            return failure;
        };
        // As it opens, on the Execution page.
        QString failure = capture(QStringLiteral("nubra-batch-solver-dock"));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // The Flow Condition header, now under the open Execution page.
        click(width / 4, 527);
        failure = capture(QStringLiteral("nubra-batch-solver-dock-flow"));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // Close, centred under the tool box.
        click(width / 2, height - 15);
        QVERIFY(orvel.waitForFinished(60000));
        QCOMPARE(orvel.exitStatus(), QProcess::NormalExit);
        QCOMPARE(orvel.exitCode(), 0);
    }

private:
    QTemporaryDir m_config;
};

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], g_runNubraDock) == 0) {
        g_closeDockByButton = true;
        argv[1] = argv[0];
        return CStartup::run(argc - 1, argv + 1, installNubraServices);
    }
    if (argc >= 2 && std::strcmp(argv[1], g_runNubra) == 0) {
        argv[1] = argv[0];
        return CStartup::run(argc - 1, argv + 1, installNubraServices);
    }
    if (argc >= 2 && std::strcmp(argv[1], g_runAsOrvel) == 0) {
        // The rest of the command line is what orvel would have received.
        argv[1] = argv[0];
        return CStartup::run(argc - 1, argv + 1, installTestServices);
    }
    QApplication application(argc, argv);
    TestStartup test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_gl_startup.moc"
