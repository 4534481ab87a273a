// The program's start: the command line chooses between the main window and a
// module's batch command, unknown module names, modules without batch
// commands (which say so) and exceptions end the run with code 1, a batch
// command that builds a window makes no second set of modules, and one
// argument is always a file; Nubra's command 1 shows the solver dock alone,
// captured from the X server, and its Close button ends the run; the shown
// window's 3D view is multisampled while the window's own surface has no
// samples, depth or stencil. Each case is a fresh process:
// the built orvel itself, or this test program running the same start-up
// with test modules in place of the real ones.
#include "app/mainwindow.h"
#include "app/startup.h"
#include "io/taskrun.h"
#include "core/buildversion.h"
#include "dialogs/documentgui.h"
#include "dialogs/support/modalanswer.h"
#include "simulation/modulemanager.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"
#include "simulation/support/stubmodule.h"
#include "modules/nubra/document/nubrasimulation.h"
#include "modules/nubra/items/zone.h"
#include "support/modulekinds.h"
#include "support/peers.h"
#include "support/widgetimage.h"
#include "support/xfocusreports.h"
#include "views/oglviewer.h"
#include "views/opengldrawer.h"

#include <QApplication>
#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QImage>
#include <QLineEdit>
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
#include <QWindow>
#include <QtTest>

#include <cstdio>
#include <memory>
#include <cstring>
#include <stdexcept>

namespace {

const char* const g_runAsOrvel = "--run-as-orvel";
const char* const g_runNubra = "--run-nubra";
const char* const g_runNubraDock = "--run-nubra-dock";
const char* const g_runNubraDockEdit = "--run-nubra-dock-edit";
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
            // The samples of the view's frame buffer; Mesa's llvmpipe gives
            // 4 of the 8 asked: the number is noted, more than one required.
            // The window's own surface, which only receives the views'
            // pictures, has neither samples nor depth nor stencil.
            GLint samples = -1;
            surface->makeCurrent();
            QOpenGLContext::currentContext()->functions()->glGetIntegerv(GL_SAMPLES, &samples);
            surface->doneCurrent();
            const QSurfaceFormat composed = window->windowHandle()->format();
            std::printf("window \"%s\", samples asked %d, given %d (%s); window surface: samples %d, "
                        "depth %d, stencil %d\n",
                        qPrintable(window->windowTitle()), QSurfaceFormat::defaultFormat().samples(),
                        int(samples), samples > 1 ? "multisampled" : "single-sampled",
                        qMax(0, composed.samples()), qMax(0, composed.depthBufferSize()),
                        qMax(0, composed.stencilBufferSize()));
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

// The first message box of the run saved where ORVEL_TEST_BOX_IMAGE says,
// once it has painted.
void saveFirstBox(QMessageBox* box)
{
    static bool saved = false;
    const QString path = QString::fromLocal8Bit(qgetenv("ORVEL_TEST_BOX_IMAGE"));
    if (saved || path.isEmpty())
        return;
    saved = true;
    QTest::qWait(100);
    box->grab().save(path);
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
        // The dialog about grids that cannot be read: its title and
        // headline, then its items discarded.
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->inherits("CIssuesDialog") && modal->isVisible()) {
            auto* headline = modal->findChild<QLabel*>(QStringLiteral("m_pHeadlineT"));
            auto* discard = modal->findChild<QAbstractButton*>(QStringLiteral("m_pDiscardB"));
            std::printf("issue \"%s|%s\"\n", qPrintable(modal->windowTitle()),
                        qPrintable(headline ? headline->text().replace(QLatin1Char('\n'), QLatin1String(" / "))
                                            : QString()));
            std::fflush(stdout);
            if (discard)
                discard->click();
            return;
        }
        if (auto* message = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            std::printf("question \"%s\"\n", qPrintable(message->windowTitle()));
            std::fflush(stdout);
            saveFirstBox(message);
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
        // Only once the command runs its event loop and no load runs: the
        // loads let events run (in an event loop of their own, too) while
        // the window already shows.
        if (*closed || QThread::currentThread()->loopLevel() == 0 || CTaskRun::isAnyRunning())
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

// Command 1 as a user who changes the Mach number in the solver dock and
// closes it: the question about the edits is answered with the buttons
// named in ORVEL_TEST_ANSWERS (comma-separated, in turn: "Save", "Discard",
// "Cancel"); after a Cancel the dock, still open, is closed once more.
void installNubraEditServices()
{
    CStartup::installServices();
    auto* poll = new QTimer(qApp);
    poll->setInterval(20);
    auto answers = std::make_shared<QStringList>(
        QString::fromLatin1(qgetenv("ORVEL_TEST_ANSWERS")).split(QLatin1Char(','), Qt::SkipEmptyParts));
    auto edited = std::make_shared<bool>(false);
    auto closing = std::make_shared<bool>(false);
    QObject::connect(poll, &QTimer::timeout, [answers, edited, closing] {
        if (auto* message = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            const QString answer = answers->isEmpty() ? QStringLiteral("Cancel") : answers->takeFirst();
            std::printf("question \"%s\": %s\nanswer %s\n", qPrintable(message->windowTitle()),
                        qPrintable(message->text()), qPrintable(answer));
            std::fflush(stdout);
            saveFirstBox(message);
            const QMessageBox::StandardButton button = answer == QLatin1String("Save")      ? QMessageBox::Save
                                                       : answer == QLatin1String("Discard") ? QMessageBox::Discard
                                                                                            : QMessageBox::Cancel;
            *closing = false;
            QTimer::singleShot(0, message->button(button), &QAbstractButton::click);
            return;
        }
        if (*closing || QThread::currentThread()->loopLevel() == 0 || CTaskRun::isAnyRunning())
            return;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (!widget->isVisible() || !widget->inherits("CSolverDataDock"))
                continue;
            auto* mach = widget->findChild<QLineEdit*>(QStringLiteral("m_pFlowEntry1E"));
            auto* closeButton = widget->findChild<QPushButton*>(QStringLiteral("m_pCloseB"));
            if (!mach || !closeButton)
                return;
            if (!*edited) {
                mach->setFocus();
                mach->selectAll();
                QTest::keyClicks(mach, QStringLiteral("0.85"));
                QTest::keyClick(mach, Qt::Key_Return);
                *edited = true;
                std::printf("Mach typed\n");
            } else {
                std::printf("dock still open\n");
            }
            std::fflush(stdout);
            *closing = true;
            QTimer::singleShot(0, closeButton, &QPushButton::click);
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

SRun run(const QString& program, const QStringList& arguments, const QString& configHome,
         const QMap<QString, QString>& extra = {}, const QString& workingDirectory = QString())
{
    QProcess process;
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    for (auto at = extra.begin(); at != extra.end(); ++at)
        environment.insert(at.key(), at.value());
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

// A Nubra case of one zone, "damaged", on block 1 of the grid file, saved
// by the real module of this process.
bool writeCaseOnGrid(const QString& file, const QString& grid)
{
    if (!ModuleManager()->getModule(MODULE_NUBRA)) {
        CStartup::installServices();
        ModuleManager()->createModules();
    }
    CModuleInterface* nubra = ModuleManager()->getModule(MODULE_NUBRA);
    auto* simulation = new CNubraSimulation;
    const qint64 view = 900;
    SimulationManager()->addSimulation(simulation, view);
    auto* zone = dynamic_cast<CZone*>(simulation->getItem(simulation->createItem(0, -1, false, -1, -1, 0), 0));
    bool saved = false;
    if (nubra && zone) {
        zone->setName(QStringLiteral("damaged"), 0);
        zone->setDimension(IVector3D(4, 3, 2));
        zone->setGridAbsoluteFileName(grid);
        zone->setGridFileIndex(0);
        saved = nubra->startSaveSimulation(file, simulation->getId());
    }
    SimulationManager()->removeView(view);
    return saved;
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
        // Start-up names the build's version in the title.
        const QByteArray version = CBuildVersion::text().toUtf8();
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
            << QByteArray("question \"Open Simulation\"\nwindow \"Orvel " + version + "\", samples asked 8")
            << QByteArray();
        QTest::newRow("the documents ask through the real dialogs")
            << false << QStringList() << 0 << QByteArray("question \"Start-up\"\ndocument dialogs answered: yes")
            << QByteArray();
        QTest::newRow("no argument shows the window, composed on a plain surface")
            << false << QStringList() << 0 << QByteArray("(multisampled); window surface: samples 0, depth 0, stencil 0")
            << QByteArray();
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

    // The built program's input files name the version its title names:
    // Nubra's command 2 over the empty case of command 3.
    void inputFileNamesTheBuildVersion()
    {
        QTemporaryDir folder;
        const QString program = QStringLiteral(ORVEL_BINARY_DIR "/src/orvel");
        const QString file = folder.filePath(QStringLiteral("case.orvel"));
        QCOMPARE(run(program, {"Nubra", "3", file}, m_config.path()).exitCode, 0);
        QCOMPARE(run(program, {"Nubra", "2", file, "0"}, m_config.path()).exitCode, 0);
        // One input file, or its solver part when the preference splits it.
        QFile input(folder.filePath(QStringLiteral("input")));
        if (!input.exists())
            input.setFileName(folder.filePath(QStringLiteral("input_solver")));
        QVERIFY2(input.open(QIODevice::ReadOnly), qPrintable(input.fileName()));
        QCOMPARE(QString::fromUtf8(input.readLine()).trimmed(),
                 QStringLiteral("#\t ORVEL Version ") + CBuildVersion::text());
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
        // Named as the user typed it in the folder, as the refusal says it.
        const QString missing = QStringLiteral("missing.orvel");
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
        // The refusal of command 1, as the user sees it: the file and why.
        const QString box = folder.filePath(QStringLiteral("box.png"));
        for (const SCase& c : cases) {
            const bool pictured = c.arguments.value(1) == QLatin1String("1") && c.exitCode == 1;
            const SRun result =
                run(QCoreApplication::applicationFilePath(), QStringList{QLatin1String(g_runNubra)} + c.arguments,
                    m_config.path(), {{QStringLiteral("ORVEL_TEST_BOX_IMAGE"), pictured ? box : QString()}},
                    folder.path());
            const QByteArray what = c.arguments.join(' ').toUtf8() + ": " + result.out + result.err;
            QVERIFY2(result.exitCode == c.exitCode, what.constData());
            QVERIFY2(result.out.contains(c.out), what.constData());
            // With a display every word goes to a box: none to the error stream.
            QVERIFY2(xfocusreports::withoutFocusRefusals(result.err).isEmpty(), what.constData());
        }
        const QString failure =
            checkWidgetImage(QImage(box), QStringLiteral("app"), QStringLiteral("nubra-batch-open-refused"), 24, 400);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    // Command 1 with the Mach number changed in the dock: closing it asks
    // whether the edits go into the case. Save writes them (the input file
    // that command 2 writes from the case says so); Cancel keeps the dock
    // open, and Discard then leaves the case as it was.
    void nubraSolverDockEdits_data()
    {
        QTest::addColumn<QString>("answers");
        QTest::addColumn<QByteArray>("mach");
        QTest::addColumn<QByteArray>("out");
        const QByteArray question = "question \"Solver\": The solver settings were changed. Save them into the case?";
        QTest::newRow("Save") << "Save" << QByteArray("0.85") << QByteArray("Mach typed\n" + question);
        QTest::newRow("Cancel, then Discard")
            << "Cancel,Discard" << QByteArray("0.8") << QByteArray("answer Cancel\ndock still open\n" + question + "\n");
    }
    void nubraSolverDockEdits()
    {
        QFETCH(QString, answers);
        QFETCH(QByteArray, mach);
        QFETCH(QByteArray, out);
        QTemporaryDir folder;
        const QString program = QStringLiteral(ORVEL_BINARY_DIR "/src/orvel");
        const QString file = folder.filePath(QStringLiteral("case.orvel"));
        QCOMPARE(run(program, {"Nubra", "3", file}, m_config.path()).exitCode, 0);
        QCOMPARE(run(program, {"Nubra", "4", file, "2", "0.5", "0.8", "1000"}, m_config.path()).exitCode, 0);
        const QString box = folder.filePath(QStringLiteral("box.png"));
        const QMap<QString, QString> environment{{QStringLiteral("ORVEL_TEST_ANSWERS"), answers},
                                                 {QStringLiteral("ORVEL_TEST_BOX_IMAGE"), box}};
        // The case named as the user typed it in its folder, as the question says it.
        const QStringList arguments{QLatin1String(g_runNubraDockEdit), "Nubra", "1", "case.orvel"};
        const SRun result =
            run(QCoreApplication::applicationFilePath(), arguments, m_config.path(), environment, folder.path());
        const QByteArray what = result.out + result.err;
        QVERIFY2(result.exitCode == 0, what.constData());
        QVERIFY2(result.out.contains(out), what.constData());
        QVERIFY2(xfocusreports::withoutFocusRefusals(result.err).isEmpty(), what.constData());
        if (answers == QLatin1String("Save")) {
            // The question as the user sees it, the case named under it.
            const QString failure =
                checkWidgetImage(QImage(box), QStringLiteral("app"), QStringLiteral("nubra-batch-save-edits"), 24, 400);
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
        }
        QCOMPARE(run(program, {"Nubra", "2", file, "2"}, m_config.path()).exitCode, 0);
        QFile input(folder.filePath(QStringLiteral("input_solver")));
        QVERIFY(input.open(QIODevice::ReadOnly));
        QVERIFY2(input.readAll().contains("-solve mach " + mach + "\n"), qPrintable(input.fileName()));
    }

    // Nubra's commands that read grids, 0 (a case in the main window) and 5
    // (a run for analysis), on the damaged CGNS files users met as grids:
    // both go on to the window. Command 0 says why the grid cannot be read,
    // and the user discards its item there; the analysis of a run shows the
    // zone unloaded, as it shows one whose grid file is missing.
    void nubraCommandsOnDamagedCgns_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("reason");
        QTest::newRow("2.1 GB of children") << "cgns-children-2gb.cgns"
                                            << QByteArray("(taken for a CGNS file): the file is damaged: the CGNS library "
                                                          "asked for more than the 513 MB");
        // What its check hit or, where the overrun went unseen, the
        // library's refusal (see tst_cgnscheck).
        QTest::newRow("heap overrun in the raw node tree") << "cgns-rawtree-overflow.cgns"
                                                           << QByteArray("(taken for a CGNS file): ");
    }
    void nubraCommandsOnDamagedCgns()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, reason);
        REQUIRE_TEST_DATA(QStringLiteral("cgns/damaged/") + name);
        const QString damaged = peers::testDataDir() + QStringLiteral("/cgns/damaged/") + name;
        QTemporaryDir folder;
        const QString grid = folder.filePath(name);
        QVERIFY(QFile::copy(damaged, grid));
        const QString file = folder.filePath(QStringLiteral("case.orvel"));
        QVERIFY(writeCaseOnGrid(file, grid));
        // A run whose grid file is the damaged file.
        QCOMPARE(QProcess::execute(QStringLiteral("/usr/bin/python3"),
                                   {QStringLiteral(ORVEL_SOURCE_DIR "/tests/modules/nubra/make_global_log.py"),
                                    QStringLiteral("write"), QStringLiteral("1"), folder.path()}),
                 0);
        const QString runGrid = folder.filePath(QStringLiteral("case-1/grid.x"));
        QVERIFY(QFile::remove(runGrid) && QFile::copy(damaged, runGrid));
        const SRun opened =
            run(QCoreApplication::applicationFilePath(), {QLatin1String(g_runNubra), "Nubra", "0", file, "named"},
                m_config.path());
        QByteArray what = opened.out + opened.err;
        QVERIFY2(opened.exitCode == 0, what.constData());
        const int issue = opened.out.indexOf("issue \"Grid Cannot Be Read|damaged grid cannot be read / "
                                             + grid.toUtf8() + " " + reason);
        QVERIFY2(issue >= 0, what.constData());
        QVERIFY2(opened.out.indexOf("simulation \"named\" group \"\"\nwindow shown") > issue, what.constData());

        const SRun analysed =
            run(QCoreApplication::applicationFilePath(),
                {QLatin1String(g_runNubra), "Nubra", "5", folder.filePath(QStringLiteral("case-1")), "the run"},
                m_config.path());
        what = analysed.out + analysed.err;
        QVERIFY2(analysed.exitCode == 0, what.constData());
        QVERIFY2(analysed.out.contains("simulation \"the run\" group \"\"\nwindow shown"), what.constData());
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
    if (argc >= 2 && std::strcmp(argv[1], g_runNubraDockEdit) == 0) {
        argv[1] = argv[0];
        return CStartup::run(argc - 1, argv + 1, installNubraEditServices);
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
