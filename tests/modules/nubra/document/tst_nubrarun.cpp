// Starting a Nubra run for real with the stand-in solver: the run folders,
// the input file, the solver's command line plain and continued, a solver
// path with a blank, a second start while running, the process output kept
// or cleared, the run files' group and mode, and the refusals. Then the
// module's run commands on a running stand-in (start through the start-run
// dialog, the terminal, "nubra.ins", stop, kill, continue or restart, the
// run actions), and the start-run and instruction dialogs with their
// pictures.
#include "docks/terminaldockwidget.h"
#include "io/dataservices.h"
#include "modules/nubra/dialogs/instructiondialog.h"
#include "modules/nubra/module/nubramodule.h"
#include "modules/nubra/solver/nubraparsers.h"
#include "modules/nubra/docks/solver/solverdatadock.h"
#include "modules/nubra/dialogs/startrundialog.h"
#include "modules/nubra/dialogs/sweepsimulationdialog.h"
#include "simulation/simulationfile.h"
#include "simulation/simulationmanager.h"
#include "dialogs/filebrowser.h"
#include "dialogs/lineedit.h"
#include "remote/process.h"
#include "simulation/modulemanager.h"
#include "simulation/widgetmanager.h"
#include "support/foldercontents.h"
#include "support/modalsteps.h"
#include "support/nubracase.h"
#include "support/peers.h"
#include "support/popupanswers.h"
#include "support/stubmainwindow.h"
#include "support/widgetimage.h"
#include "support/zoneblocks.h"
#include "tools/standin.h"
#include "../unstructured/support/boxanswers.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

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
    // Splitting "a\nb\n" at the line breaks gives "a", "b" and an empty tail. Only that tail is
    // dropped, so an empty argument before it would still show up in the comparison.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The tool's exit code, or -1 when it could not start, crashed or was not done within 30 seconds.
// A caller that compares with 0 therefore sees all of these as failures.
int runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000))
        return -1;
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

QString fileText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<none>");
}

// Opening with WriteOnly empties an existing file first, so the text replaces what was there. The
// byte count is compared so that a short write counts as a failure.
bool writeText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// QIcon has no comparison, so both icons are rendered at 24 pixels and their images compared. The
// null check comes first, since two empty pixmaps would otherwise count as equal.
bool sameIcon(const QIcon& icon, const QString& path)
{
    return !icon.isNull() && icon.pixmap(24).toImage() == QIcon(path).pixmap(24).toImage();
}

// The stand-in window: one active view whose case the registry knows; the
// terminal request shows a terminal dock bound to the active case, as the
// program's window does.
class CRunWindow : public CStubMainWindow
{
public:
    // The view that the window reports as active; -1 until activeRun() sets it. The module's
    // commands find their case through it.
    qint64 m_view = -1;
    // Never reset, since one window serves all tests. A test notes the value at its start and
    // compares with the difference.
    int m_terminalRequests = 0;
    CTerminalDockWidget m_terminal;
    qint64 getActiveViewId() const override { return m_view; }
    qint64 getActiveSimulationId(qint64 viewId) const override
    {
        return SimulationManager()->getActiveSimulationId(viewId);
    }
    void SlotTerminalRun() override
    {
        // The dock is bound to the active case before it is shown, and a test can read back which
        // case that was through getSimulationId().
        ++m_terminalRequests;
        m_terminal.setSimulationId(SimulationManager()->getActiveSimulationId(m_view));
        m_terminal.showTerminal();
    }
};

} // namespace

// The tests share one module, one window and one temporary folder, all set up in initTestCase().
// Apart from that, each test builds its own case with newRun(), activeRun() or sweepCase(), under
// a fresh view id. cleanup() then ends its runs and removes its views, so no test depends on the
// case of another.
class TestNubraRun : public QObject
{
    Q_OBJECT

    qint64 m_view = 1800;
    // Holds a subfolder for each case, named by newRun()'s caller. The folders stay until the test
    // object is destroyed, so a test needing an untouched run folder must use a name of its own.
    QTemporaryDir m_dir;

    // A saved case with one zone, its run folder and the stand-in as solver.
    CNubraSimulation* newRun(const QString& name, QString& folder)
    {
        // Each case takes the next view id, 1801 being the first. m_view afterwards names the view
        // of the newest case, which activeRun() and the dialog tests read.
        CNubraSimulation* simulation = registeredCase(++m_view);
        folder = m_dir.filePath(name);
        QDir().mkpath(folder);
        // Only the path is set and no file is written. That is enough for the case to count as
        // saved, while an empty path makes startRun() refuse.
        simulation->setFilePath(folder + QStringLiteral("/case.orvel"));
        simulation->setParameter(QStringLiteral("Directory"), folder, QString());
        simulation->setParameter(QStringLiteral("Run.WorkingDirectory"), folder, QString());
        simulation->setParameter(QStringLiteral("Run.SolverPath"), standinSolverPath(), QString());
        createItem<CZone>(simulation, ITEM_TYPE_ZONE, QStringLiteral("Wing"))->setDimension(IVector3D(3, 3, 3));
        // The 4 boards and 8 cores come back as "-parallel 4 8" in plainArguments(), so the two
        // places must change together.
        simulation->setBoardCount(4);
        simulation->setCorePerBoardCount(8);
        return simulation;
    }
    // Waits with the event loop running, since the end of a process is reported through it; a
    // plain sleep would never see the run end. Returns false when the run still goes on after 20
    // seconds.
    static bool waitForEnd(CNubraSimulation* simulation)
    {
        return QTest::qWaitFor([simulation]() { return !simulation->getIsRunning(); }, 20000);
    }

    // Registered with the widget manager for the whole test run, so the terminal's text and the
    // request counter carry over from one test to the next.
    CRunWindow m_window;
    CNubraModule* m_module = nullptr;

    // Commands are found by their visible text, so renaming a menu entry means changing the tests
    // that look it up.
    QAction* action(const QString& text) const { return m_module->getCommandAction(text); }
    // newRun's case, made the module's active case.
    CNubraSimulation* activeRun(const QString& name, QString& folder)
    {
        // Must come first: newRun() advances m_view, and the lines below make exactly that view
        // and case active.
        CNubraSimulation* simulation = newRun(name, folder);
        m_window.m_view = m_view;
        SimulationManager()->setActiveSimulationId(m_view, simulation->getId());
        m_module->showWidgets(simulation->getId());
        m_module->refreshActions(m_view, simulation->getId());
        return simulation;
    }
    // "Start Run..." with the dialog's Start pressed; a restart question
    // gets the answer.
    void startThroughDialog(const QString& answer = QString())
    {
        // Set up before the trigger, because the dialog opens and closes inside trigger(). A
        // window of another kind is closed, so an unexpected message cannot leave the test
        // waiting.
        CModalSteps steps({[](QWidget* window) {
            if (auto* dialog = qobject_cast<CStartRunDialog*>(window))
                dialog->m_pStartB->click();
            else
                window->close();
        }});
        // The question about restart data comes from a popup menu, not from a window, and so has
        // an answerer of its own. Without an answer the list is empty, for folders where nothing
        // should be asked.
        CPopupAnswers popups(answer.isEmpty() ? QStringList() : QStringList{answer});
        action(QStringLiteral("Start Run..."))->trigger();
    }
    QString terminalText() { return m_window.m_terminal.textBox()->toPlainText(); }
    static QStringList plainArguments(const QString& folder)
    {
        return {QDir(folder).absolutePath(), "-f", "input_file", "-parallel", "4", "8"};
    }
    static int restartCount(const QString& folder)
    {
        // Counts files ending in ".load" only; other files in the folder, such as notes, are not
        // restart data.
        return QDir(folder + "/restart").entryList({QStringLiteral("*.load")}, QDir::Files).size();
    }

    // ---- The sweep dialog -----------------------------------------------------------

    // A saved case whose run goes where its file is, swept from the dialog
    // the module's command builds; its folder.
    CNubraSimulation* sweepCase(const QString& name, QString& folder)
    {
        CNubraSimulation* simulation = activeRun(name, folder);
        // newRun() named a working folder. Emptying it makes each swept case run in the folder of
        // its own file, which is what most of the sweep tests look at.
        simulation->setParameter(QStringLiteral("Run.WorkingDirectory"), QString(), QString());
        // Both values differ from their defaults, 0 and 0.4. sweepCases() can thus see that a Mach
        // sweep sets the entry back to 0, while the other rows leave entry 2 and Mach 0.7 alone.
        simulation->getSolver().setParameter(QStringLiteral("Flow.Entry"), 2LL, 0LL);
        simulation->getSolver().setParameter(QStringLiteral("Flow.Mach"), 0.7, 0.4);
        // Recognisable marks in place of the saved states. The sweep saves the case under other
        // names, and sweepCases() checks that these marks are back afterwards.
        simulation->setSavedSimulationBytes(QByteArray("saved before"));
        simulation->setSavedDisplayBytes(QByteArray("display before"));
        return simulation;
    }
    // Create pressed in the command's dialog with the row and the texts; the
    // base folder given to the folder dialog (empty: cancelled). The
    // messages shown are returned as "title|text".
    QStringList sweep(int row, const QString& minimum, const QString& maximum, int values, const QString& base,
                      bool* accepted = nullptr)
    {
        QStringList captions;
        // The answerer holds a reference to the local captions, so it has to be taken out again
        // before this function returns.
        CFileBrowser::setAnswerer([&captions, base](const QString& caption, const QString&) {
            captions << caption;
            return base;
        });
        // The sweep dialog's boxes; the cases' own failures are not asked about.
        CBoxAnswers boxes(false);
        bool done = false;
        CModalSteps steps({[&](QWidget* window) {
            auto* dialog = qobject_cast<CSweepSimulationDialog*>(window);
            if (!dialog) {
                window->close();
                return;
            }
            dialog->m_pParameterCB->setCurrentIndex(row);
            dialog->m_pMinimumE->setText(minimum);
            dialog->m_pMaximumE->setText(maximum);
            dialog->m_pValuesE->setValue(values);
            dialog->m_pCreateB_2->click();
            // Read before the reject() below, which would overwrite the result. A refused input
            // leaves the dialog visible, and without the reject() trigger() would never come back.
            done = dialog->result() == QDialog::Accepted;
            if (dialog->isVisible())
                dialog->reject();
        }});
        action(QStringLiteral("Create Sweep Simulations..."))->trigger();
        CFileBrowser::setAnswerer({});
        if (accepted)
            *accepted = done;
        // A failing QCOMPARE returns without a value, which a function returning a QStringList
        // does not allow; the lambda gives it a void function to leave. The failure is still
        // recorded, but sweep() itself goes on.
        if (!base.isEmpty() && done)
            [&] { QCOMPARE(captions, QStringList{"Select Base Directory"}); }();
        return boxes.texts;
    }
    // The solver settings of a written case, read from its file: the case
    // bytes hold the document's bytes, then the solver's.
    static bool sweptSolver(const QString& file, CSolver& solver)
    {
        CSimulationFile::SContents contents;
        // A file that cannot be read and a file of another module both give false, before any
        // bytes are taken apart.
        if (!CSimulationFile::readFile(file, contents) || contents.moduleName != QLatin1String("Nubra"))
            return false;
        QByteArray documentBytes;
        QByteArray solverBytes;
        // The two arrays have to be read in the order they were written. The solver then gets the
        // file's own data version, so that its bytes are read in the format they were saved in.
        QDataStream stream(contents.simulationBytes);
        stream >> documentBytes >> solverBytes;
        return stream.status() == QDataStream::Ok && solver.loadFromByteArray(solverBytes, contents.dataVersion);
    }
    static QString solveLine(const QString& inputFile, const QString& word)
    {
        // The blank after the word keeps "mach" from matching a longer word that begins the same
        // way. The first match is returned whole, such as "-solve alpha 4", and an empty string if
        // there is none.
        for (const QString& line : fileText(inputFile).split('\n'))
            if (line.startsWith(QStringLiteral("-solve ") + word + ' '))
                return line;
        return QString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(QFileInfo(standinSolverPath()).isExecutable());
        installDataServices();
        ExtractP3DData();
        ExtractLogData();
        // Some environments, containers among them, have no USER set. The owner of the folder just
        // made is the user running the tests, so the name fits the process.
        qputenv("USER", QFileInfo(m_dir.path()).owner().toUtf8());
        // The module has to be installed before the manager can return it. The cast gives null for
        // a missing or different module, and the check stops the tests there.
        zoneblocks::installNubraModule();
        m_module = dynamic_cast<CNubraModule*>(ModuleManager()->getModule(MODULE_NUBRA));
        QVERIFY(m_module);
        m_module->initializeData();
        WidgetManager()->addWidget(&m_window, WIDGET_MAIN_WINDOW);
    }
    // The manager holds a pointer to a member of this object, so it has to be taken out before the
    // object is destroyed.
    void cleanupTestCase() { WidgetManager()->removeWidget(&m_window); }
    void cleanup()
    {
        // The variable belongs to the whole process, and solvers started later would inherit it.
        qunsetenv("STANDIN_NUBRA_POLL");
        // Runs are ended before the views are removed, so that no process outlives the case that
        // watches it.
        for (qint64 id : SimulationManager()->getSimulationIdList()) {
            ISimulation* simulation = SimulationManager()->getSimulation(id);
            if (simulation && simulation->getIsRunning()) {
                simulation->stopRun();
                QTest::qWaitFor([simulation]() { return !simulation->getIsRunning(); }, 20000);
            }
        }
        // The list is taken before the loop, since removeView() changes what the manager holds.
        const QVector<qint64> views = SimulationManager()->getViewIdList();
        for (qint64 view : views)
            SimulationManager()->removeView(view);
    }

    void plainAndContinued()
    {
        QString folder;
        CNubraSimulation* simulation = newRun(QStringLiteral("plain"), folder);
        // The folder and the file in it exist before the first start, so the run has to accept an
        // existing folder and leave its contents alone.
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
        // Output arrives through the event loop and may trail the end of the process, hence the
        // repeated check. One finished run prints "step 3 of 3" once, which makes the count a
        // measure of how many runs the output holds.
        QTRY_COMPARE(SimulationManager()->getSimulationProcessOutput(simulation->getId()).join('\n').count("step 3 of 3"),
                     1);

        // Continued: loads the restart and keeps the earlier output.
        QVERIFY(writeText(folder + "/restart/5.load", "step 5\n"));
        // The flag stays on the case until it is set again; startRun() takes the kind of run from
        // it.
        simulation->setIsContinueRun(true);
        QVERIFY(simulation->startRun());
        QVERIFY(waitForEnd(simulation));
        QCOMPARE(recordedRun(folder), (QStringList{QDir(folder).absolutePath(), "-f", "input_file", "-sim", "load",
                                                   "./restart/", "-parallel", "4", "8"}));
        // Two: the line of the first run, kept, and that of the continued one. Cleared output
        // would give one.
        QTRY_COMPARE(SimulationManager()->getSimulationProcessOutput(simulation->getId()).join('\n').count("step 3 of 3"),
                     2);
        QVERIFY(SimulationManager()->getSimulationProcessOutput(simulation->getId()).contains("continued from step 5"));
        // A plain run clears it.
        simulation->setIsContinueRun(false);
        // "5.load" still lies in the folder, so the flag alone decides that this run starts
        // afresh. The count falls from 2 to 1 instead of rising to 3.
        QVERIFY(simulation->startRun());
        QVERIFY(waitForEnd(simulation));
        QTRY_COMPARE(SimulationManager()->getSimulationProcessOutput(simulation->getId()).join('\n').count("step 3 of 3"),
                     1);
    }

    void refusals()
    {
        QString folder;
        CNubraSimulation* simulation = newRun(QStringLiteral("refused"), folder);
        // A solver path with a blank, before any folder exists.
        const QString blanked = m_dir.filePath(QStringLiteral("with blank"));
        QDir().mkpath(blanked);
        // QFile::copy() takes the permissions along, so the copy is executable and the blank in
        // its path is the only thing wrong with it.
        QVERIFY(QFile::copy(standinSolverPath(), blanked + "/solver"));
        simulation->setParameter(QStringLiteral("Run.SolverPath"), blanked + "/solver", QString());
        {
            CBoxAnswers boxes;
            QVERIFY(!simulation->startRun());
            QCOMPARE(boxes.texts,
                     QStringList{"Invalid Path|The entered NUBRA solver path should not contain any spaces"});
        }
        // The path is checked before anything is made, so a refused start leaves the run folder
        // without restart folder or input file.
        QVERIFY(!QFileInfo::exists(folder + "/restart"));
        QVERIFY(!QFileInfo::exists(folder + "/input_file"));
        // Missing or empty solver, unsaved case, no process: false, silently.
        for (const QString& solver : {QString(), m_dir.filePath("none")}) {
            // The default "x" differs from both paths, so neither of them is a value at its
            // default, the empty one included.
            simulation->setParameter(QStringLiteral("Run.SolverPath"), solver, QString("x"));
            QVERIFY(!simulation->startRun());
        }
        simulation->setParameter(QStringLiteral("Run.SolverPath"), standinSolverPath(), QString());
        simulation->setFilePath(QString());
        QVERIFY(!simulation->startRun());
        // Made directly, without newRun(), so it has no file path, solver or registration.
        CNubraSimulation loose;
        QVERIFY(!loose.startRun());
        QVERIFY(!QFileInfo::exists(folder + "/restart"));

        // A run folder that cannot be made.
        simulation->setFilePath(folder + "/case.orvel");
        // A plain file takes the name of the folder to be made, so making the folder fails even
        // for root, whom missing permissions would not stop.
        QFile plain(folder + "/restart");
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        // prepareRun() is called by itself, without a start. The folders come before the input
        // file, so a folder that fails leaves no input file behind.
        QVERIFY(!simulation->prepareRun(false));
        QVERIFY(!QFileInfo::exists(folder + "/input_file"));

        // With no run going, instructions are accepted and collected. A second call adds to the
        // list in order, where a running case would have its "nubra.ins" replaced.
        QVERIFY(simulation->instructRun({"a", "b"}));
        QVERIFY(simulation->instructRun({"c"}));
        QCOMPARE(simulation->getPendingInstructionList(), (QStringList{"a", "b", "c"}));
    }

    void solverPathTakenAsItIs_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("decoy");
        // With the quotes dropped, so"l"ver becomes "solver", so a decoy of that name waits beside
        // it. In the other two rows the name would break at the white space and leave "sol".
        QTest::newRow("double quotes") << "so\"l\"ver" << "solver";
        QTest::newRow("a tab") << "sol\tver" << "sol";
        QTest::newRow("a line break") << "sol\nver" << "sol";
    }

    // The program named is the one started, its name never read apart: a
    // decoy at the name a shell-like split would make is left alone.
    void solverPathTakenAsItIs()
    {
        QFETCH(QString, name);
        QFETCH(QString, decoy);
        QString folder;
        // The tag becomes part of the solver's path, where a blank would be refused before
        // anything starts: "a line break" becomes "a_line_break".
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_');
        CNubraSimulation* simulation = newRun(QStringLiteral("named_") + tag, folder);
        const QString bin = m_dir.filePath(QStringLiteral("bin_") + tag);
        QVERIFY(QDir().mkpath(bin));
        QVERIFY(QFile::copy(standinSolverPath(), bin + '/' + name));
        QFile script(bin + '/' + decoy);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The script would leave its mark in its working directory, the run folder, where the test
        // looks for it.
        script.write("#!/bin/sh\ntouch decoy_ran\n");
        // Closed before the run, since Linux does not execute a file that is still open for
        // writing. The decoy has to be able to run, or its missing mark would prove nothing.
        script.close();
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        simulation->setParameter(QStringLiteral("Run.SolverPath"), bin + '/' + name, QString());
        QVERIFY(simulation->startRun());
        QVERIFY(waitForEnd(simulation));
        QVERIFY(!QFileInfo::exists(folder + "/decoy_ran"));
        // The record shows that the named program did run. Without it, a missing mark could also
        // mean that nothing was started at all.
        QCOMPARE(recordedRun(folder), plainArguments(folder));
    }

    void secondStartWhileRunning()
    {
        QString folder;
        CNubraSimulation* simulation = newRun(QStringLiteral("busy"), folder);
        CProcess* process = simulation->getProcess();
        // Started on the process directly and not through startRun(), so the case is running while
        // its folder holds neither an input file nor a restart folder.
        process->start(standinSolverPath(), {QStringLiteral("forever")}, false);
        QTRY_VERIFY(simulation->getIsRunning());
        // A start while running returns true and does nothing. The missing files below show that
        // it came back before any preparing.
        QVERIFY(simulation->startRun());
        QVERIFY(!QFileInfo::exists(folder + "/input_file"));
        QVERIFY(!QFileInfo::exists(folder + "/restart"));
        QVERIFY(simulation->stopRun());
        QVERIFY(waitForEnd(simulation));
    }

    // ---- The module's run commands ----------------------------------------------

    // One case through start, instructions, stop with restart data, a
    // continued run instructed and stopped with restart data, one killed, a
    // restarted run, and runs that end while the stop menu is open; the
    // stand-in follows "nubra.ins" as a solver does (at its start too).
    void runCommands()
    {
        qputenv("STANDIN_NUBRA_POLL", "1");
        QString folder;
        CNubraSimulation* simulation = activeRun(QStringLiteral("commands"), folder);
        const int terminalRequests = m_window.m_terminalRequests;
        const QString instructions = folder + "/nubra.ins";
        startThroughDialog();
        QVERIFY(simulation->getIsRunning());
        QCOMPARE(m_window.m_terminalRequests, terminalRequests + 1);
        QCOMPARE(m_window.m_terminal.getSimulationId(), simulation->getId());
        QTRY_VERIFY(terminalText().contains("step 3 of 3"));
        QCOMPARE(recordedRun(folder), plainArguments(folder));
        QTRY_VERIFY(action("Stop Run")->isEnabled());
        QVERIFY(action("Run Instructions...")->isEnabled());
        QVERIFY(sameIcon(action("Start Run...")->icon(), ":/Icons/running.png"));

        // Each write replaces the last; the solver reads them.
        m_module->SlotInstructRun({"cfl 2"});
        // The write is done when the slot returns, so the file is checked at once. The solver
        // reads it in its own time, so the terminal is waited for before the next write replaces
        // the text.
        QCOMPARE(fileText(instructions), QStringLiteral("cfl 2\n"));
        QTRY_VERIFY(terminalText().contains("instruction cfl 2"));
        m_module->SlotInstructRun({"iters 5", "p3d"});
        QCOMPARE(fileText(instructions), QStringLiteral("iters 5\np3d\n"));
        QTRY_VERIFY(terminalText().contains("instruction p3d"));
        // The dialog: nothing checked leaves the file; a checked row writes.
        for (bool steps : {false, true}) {
            CModalSteps answers({[steps](QWidget* window) {
                auto* dialog = qobject_cast<CInstructionDialog*>(window);
                if (!dialog) {
                    window->close();
                    return;
                }
                if (steps) {
                    // The click enables the field as a user would. The value 9 differs from the
                    // earlier instructions, so a file left as it was cannot pass for a new one.
                    dialog->m_pStepsCB->click();
                    dialog->m_pStepsE->setValue(9);
                }
                dialog->m_pOKB->click();
            }});
            action("Run Instructions...")->trigger();
            // One step done shows that the dialog really opened. On the first pass the unchanged
            // file alone would look the same without any dialog.
            QCOMPARE(answers.m_done, 1);
            QCOMPARE(fileText(instructions), steps ? QStringLiteral("steps 9\n") : QStringLiteral("iters 5\np3d\n"));
        }

        // Stop with restart data.
        {
            CPopupAnswers popups({"Stop Run (save restart)"});
            action("Stop Run")->trigger();
            // The popup answerer reports a menu as its entries joined by "|", so this fixes both
            // their texts and their order.
            QCOMPARE(popups.m_seen, QStringList{"Kill Run (without saving data)|Stop Run (save restart)"});
        }
        QCOMPARE(fileText(instructions), QStringLiteral("stop\n"));
        QVERIFY(waitForEnd(simulation));
        // A normal exit with code 0 and a new restart file tell the requested stop from a kill,
        // after which no restart file is added.
        QCOMPARE(simulation->getProcess()->m_process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(simulation->getProcess()->m_process.exitCode(), 0);
        QCOMPARE(restartCount(folder), 1);
        // The actions follow the end of the run through the event loop, so this waits. The checks
        // after it can then be made at once.
        QTRY_VERIFY(!action("Stop Run")->isEnabled());
        QVERIFY(!action("Run Instructions...")->isEnabled());
        QVERIFY(sameIcon(action("Start Run...")->icon(), ":/Icons/start.ico"));

        // Continued from the restart: the stop the last run read is gone
        // before the solver starts, so it runs on and follows what comes;
        // the same instruction twice reaches it twice, and a second stop
        // ends it with new restart data.
        startThroughDialog(QStringLiteral("Continue Simulation"));
        QVERIFY(simulation->getIsContinueRun());
        // Until the new solver writes its record, the file still holds that of the first run, so
        // this is repeated until the continued arguments appear.
        QTRY_COMPARE(recordedRun(folder), (QStringList{QDir(folder).absolutePath(), "-f", "input_file", "-sim", "load",
                                                       "./restart/", "-parallel", "4", "8"}));
        QCOMPARE(fileText(instructions), QStringLiteral("<none>"));
        QTRY_VERIFY(terminalText().contains("continued from step"));
        QTRY_COMPARE(terminalText().count("step 3 of 3"), 2);
        QVERIFY(simulation->getIsRunning());
        // The first run already printed "instruction p3d" once, and a continued run keeps the
        // output. The counts to wait for are therefore 2 and then 3. Waiting inside the loop lets
        // the solver read the first write before the second replaces it.
        for (int n = 1; n <= 2; ++n) {
            m_module->SlotInstructRun({"p3d"});
            QTRY_COMPARE(terminalText().count("instruction p3d"), 1 + n);
        }
        {
            CPopupAnswers popups({"Stop Run (save restart)"});
            action("Stop Run")->trigger();
        }
        QVERIFY(waitForEnd(simulation));
        QCOMPARE(simulation->getProcess()->m_process.exitCode(), 0);
        // One restart file from each of the two stops; the kill further down must leave it at two.
        QCOMPARE(restartCount(folder), 2);
        QCOMPARE(terminalText().count("stopped at step"), 2);

        // Continued again, then killed: no new restart data.
        QTRY_VERIFY(!action("Stop Run")->isEnabled());
        // The answer has to be given again, because the restart data makes the dialog ask at each
        // start.
        startThroughDialog(QStringLiteral("Continue Simulation"));
        QTRY_VERIFY(terminalText().count("continued from step") == 2);
        QTRY_VERIFY(action("Stop Run")->isEnabled());
        {
            CPopupAnswers popups({"Kill Run (without saving data)"});
            action("Stop Run")->trigger();
        }
        QVERIFY(waitForEnd(simulation));
        QCOMPARE(restartCount(folder), 2);
        QCOMPARE(fileText(instructions), QStringLiteral("<none>"));

        // Restarted, then the run ends while the stop menu is open: neither
        // entry does anything.
        for (const QString& entry : {QStringLiteral("Kill Run (without saving data)"),
                                     QStringLiteral("Stop Run (save restart)")}) {
            // Waits until the actions have noticed the end of the run before, so that the wait
            // further down sees this run's state and not the old one.
            QTRY_VERIFY(!action("Stop Run")->isEnabled());
            // An instruction left from before must go at a restarted run as well. The solver never
            // reports "keep", and the file is gone at the end.
            QVERIFY(writeText(instructions, "keep\n"));
            startThroughDialog(QStringLiteral("Restart Simulation"));
            QVERIFY(!simulation->getIsContinueRun());
            QTRY_COMPARE(recordedRun(folder), plainArguments(folder));
            QTRY_VERIFY(action("Stop Run")->isEnabled());
            // The callback runs while the menu is open, ends the run and waits for it. The chosen
            // entry thus meets a case that was running when the menu opened and no longer is.
            CPopupAnswers popups({entry}, [simulation] {
                simulation->stopRun();
                waitForEnd(simulation);
            });
            action("Stop Run")->trigger();
            QCOMPARE(popups.m_seen.size(), 1);
            QVERIFY(!simulation->getIsRunning());
            // The start removed the file. A late "Stop Run" that still wrote its instruction would
            // leave "stop" here.
            QCOMPARE(fileText(instructions), QStringLiteral("<none>"));
        }
        QVERIFY(!terminalText().contains("instruction keep"));
        // One plain start, two continued and two restarted ones, each of which asks for the
        // terminal once.
        QCOMPARE(m_window.m_terminalRequests, terminalRequests + 5);
    }

    // What the run commands refuse, and the solver settings command.
    void runCommandRefusals()
    {
        QString folder;
        CNubraSimulation* simulation = activeRun(QStringLiteral("refusals"), folder);
        const int terminalRequests = m_window.m_terminalRequests;
        QStringList windows;
        // Notes each window by its title, a message box also by its text, and closes it in the way
        // its kind expects. The tests compare the whole list, so an extra window shows as well.
        const auto record = [&windows](QWidget* window) {
            windows << window->windowTitle();
            if (auto* box = qobject_cast<QMessageBox*>(window)) {
                windows.last() += QLatin1Char('|') + box->text();
                box->button(QMessageBox::Ok)->click();
            } else if (auto* dialog = qobject_cast<CStartRunDialog*>(window)) {
                dialog->m_pCancelB->click();
            } else {
                window->close();
            }
        };
        // Cancel starts nothing and shows no terminal.
        {
            // Two steps although one window is expected: a second one would be recorded and closed
            // instead of blocking the test.
            CModalSteps steps({record, record});
            action("Start Run...")->trigger();
        }
        QCOMPARE(windows, QStringList{"Start Run"});
        QVERIFY(!simulation->getIsRunning());
        QCOMPARE(m_window.m_terminalRequests, terminalRequests);
        QVERIFY(!QFileInfo::exists(folder + "/input_file"));
        // A case never saved.
        windows.clear();
        simulation->setFilePath(QString());
        {
            CModalSteps steps({record, record});
            action("Start Run...")->trigger();
        }
        // The message comes in place of the start dialog, not after it, as the single entry shows.
        QCOMPARE(windows, QStringList{"Simulation Not Saved|Please save the simulation before starting a run"});
        simulation->setFilePath(folder + "/case.orvel");

        // A running case: Start does nothing; an analysed one: Start and the
        // instructions do nothing.
        CProcess* process = simulation->getProcess();
        process->start(standinSolverPath(), {QStringLiteral("forever")}, false);
        QTRY_VERIFY(simulation->getIsRunning());
        // startRun() normally fills this in. The process was started directly here, so the folder
        // where instructions go is set by hand.
        process->m_workingDirectory = folder;
        windows.clear();
        {
            CModalSteps steps({record});
            m_module->SlotStartRun();
            simulation->setOpenMode(2);
            m_module->SlotStartRun();
            m_module->SlotInstructRun({"p3d"});
            m_module->SlotInstructRun();
            simulation->setOpenMode(0);
        }
        QVERIFY(windows.isEmpty());
        QVERIFY(!QFileInfo::exists(folder + "/nubra.ins"));
        QVERIFY(!QFileInfo::exists(folder + "/input_file"));
        // A working folder that is gone: the message names the file.
        process->m_workingDirectory = folder + "/gone";
        {
            CModalSteps steps({record});
            m_module->SlotInstructRun({"p3d"});
        }
        // The process's folder and the name joined by the system's separator, as the message shows
        // it. The text uses the name twice, and one arg() call fills in both places.
        const QString gone = folder + "/gone" + QDir::separator() + "nubra.ins";
        QCOMPARE(windows, QStringList{QStringLiteral("Error|Failed to open instruction file for writing (%1)\n%1: No "
                                                     "such file or directory")
                                          .arg(gone)});
        // An instruction that cannot be written is reported but leaves the run alone.
        QVERIFY(simulation->getIsRunning());
        QVERIFY(simulation->stopRun());
        QVERIFY(waitForEnd(simulation));

        // "Solver..." shows the solver dock bound to the active case.
        CSolverDataDock* dock = m_module->getSolverDataDock();
        QVERIFY(dock);
        // Hidden first, so that only the command can have shown it. isHidden() tells whether the
        // dock itself was hidden, whatever the state of a window around it.
        dock->hide();
        action("Solver...")->trigger();
        QVERIFY(!dock->isHidden());
        QCOMPARE(dock->getSimulationId(), simulation->getId());
        dock->hide();
    }

    // Continue Simulation where the old "nubra.ins" cannot be removed (a
    // folder of that name): refused before anything is written, the box
    // naming the file and the system's reason; the run folder as it was.
    void continueRefusedForOldInstructions()
    {
        QString folder;
        CNubraSimulation* simulation = activeRun(QStringLiteral("instructions folder"), folder);
        // The run before: its input file and folders, its restart data.
        QVERIFY(simulation->prepareRun(false));
        QVERIFY(writeText(folder + "/restart/step3.load", "restart\n"));
        QVERIFY(QDir(folder).mkdir(QStringLiteral("nubra.ins")));
        // Taken once everything is in place, the folder named "nubra.ins" included, so the
        // comparison at the end finds any file that the refused start changed, added or removed.
        const QMap<QString, QByteArray> before = folderContents(folder);
        QVERIFY(before.contains("input_file"));
        const QString instructions = QDir(folder).absolutePath() + QDir::separator() + "nubra.ins";
        {
            CBoxAnswers boxes;
            startThroughDialog(QStringLiteral("Continue Simulation"));
            // The reason is the text Linux gives for removing a folder as if it were a file, so
            // this comparison is tied to that system.
            QCOMPARE(boxes.texts, QStringList{QStringLiteral("Instruction File|Failed to remove the instruction "
                                                             "file of the previous run\n%1: Is a directory")
                                                  .arg(instructions)});
        }
        QVERIFY(!simulation->getIsRunning());
        // The input file is compared too: a start that prepared the run first and failed on the
        // instructions later would have rewritten it.
        QVERIFY(folderContents(folder) == before);
    }

    // ---- The start-run dialog -------------------------------------------------------

    void startRunDialog()
    {
        QString folder;
        CNubraSimulation* simulation = newRun(QStringLiteral("dialog"), folder);
        // Method 1 is "By Size", the only method that uses the maximum. It is set before the
        // dialog reads the case, so the size row is filled and visible from the start.
        simulation->setCropMethod(1);
        simulation->setCropMaximumPoints(5000);
        CStartRunDialog dialog(nullptr);
        dialog.setSimulationId(simulation->getId());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Start Run"));
        QCOMPARE(dialog.m_pSolverPathE->text(), standinSolverPath());
        QCOMPARE(dialog.m_pWorkingDirectoryE->text(), folder);
        QCOMPARE(dialog.m_pBoardCountE->value(), 4);
        QCOMPARE(dialog.m_pCoresPerBoardE->value(), 8);
        QCOMPARE(dialog.m_pCropMethodCB->currentText(), QStringLiteral("By Size"));
        QCOMPARE(dialog.m_pCropSizeE->value(), 5000);
        QCOMPARE(dialog.m_pSimPointsE->text(), QString::number(simulation->getNodeCount()));
        // The dialog has to be on screen for the picture, and also for the isVisible() checks
        // below, which are false for the children of a dialog not shown.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Pictured with paths that do not change from run to run.
        dialog.m_pSolverPathE->setText(QStringLiteral("/opt/nubra/bin/nubra"));
        dialog.m_pWorkingDirectoryE->setText(QStringLiteral("/data/runs/wing"));
        // A fixed focus gives the same focus frame in each picture.
        dialog.m_pStartB->setFocus();
        const QString failure = checkWidgetImage(settledGrab(&dialog), QStringLiteral("modules/nubra"),
                                                 QStringLiteral("start-run-dialog"), 8, 80);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        dialog.m_pSolverPathE->setText(standinSolverPath());
        dialog.m_pWorkingDirectoryE->setText(folder);

        // The maximum and the point count show only with "By Size".
        const QVector<QWidget*> sizeRow = {dialog.m_pCropSizeT, dialog.m_pCropSizeE, dialog.m_pSimPointsT,
                                           dialog.m_pSimPointsE};
        // The order ends with 1, so the maximum is visible again for the checks that follow.
        for (int method : {0, 2, 1}) {
            dialog.m_pCropMethodCB->setCurrentIndex(method);
            for (QWidget* widget : sizeRow)
                QCOMPARE(widget->isVisible(), method == 1);
        }
        dialog.m_pCropSizeE->setValue(0);
        QCOMPARE(dialog.m_pCropSizeE->text(), QStringLiteral("Unlimited"));
        // One board is the least the field takes, so 0 becomes 1. The value stays in the field and
        // is what Start stores further down.
        dialog.m_pBoardCountE->setValue(0);
        QCOMPARE(dialog.m_pBoardCountE->value(), 1);

        // The browse buttons: a chosen path replaces the field, a cancelled
        // chooser leaves it.
        QStringList asked;
        // The answerer reads this by reference. Clearing it later turns the same answerer into a
        // chooser that was cancelled.
        QString answer = QStringLiteral("/opt/other/nubra");
        CFileBrowser::setAnswerer([&](const QString& caption, const QString& directory) {
            asked << caption + QLatin1Char('|') + directory;
            return answer;
        });
        dialog.m_pSolverPathB->click();
        QCOMPARE(dialog.m_pSolverPathE->text(), answer);
        dialog.m_pWorkingDirectoryB->click();
        QCOMPARE(dialog.m_pWorkingDirectoryE->text(), answer);
        answer.clear();
        dialog.m_pSolverPathE->setText(standinSolverPath());
        dialog.m_pWorkingDirectoryE->setText(folder);
        dialog.m_pWorkingDirectoryB->click();
        dialog.m_pSolverPathB->click();
        CFileBrowser::setAnswerer({});
        QCOMPARE(dialog.m_pSolverPathE->text(), standinSolverPath());
        QCOMPARE(dialog.m_pWorkingDirectoryE->text(), folder);
        // Only the caption is compared for the solver. For the working directory the chooser's
        // starting folder counts as well: it opens where the field points.
        QCOMPARE(asked.value(0).section('|', 0, 0), QStringLiteral("Select solver path"));
        QCOMPARE(asked.value(1), QStringLiteral("Select working directory|") + folder);
        // The third call is again the working directory, since its button is clicked first in the
        // second round and its field holds the same folder.
        QCOMPARE(asked.value(2), asked.value(1));

        // "By Boards" keeps the stored maximum; values at their defaults
        // are not stored; no restart data asks nothing.
        QDir().mkpath(folder + "/restart");
        // The restart folder exists but has no ".load" file, which does not count as restart data.
        QVERIFY(writeText(folder + "/restart/notes.txt", "x"));
        dialog.m_pCropMethodCB->setCurrentIndex(2);
        dialog.m_pCoresPerBoardE->setValue(1);
        // Set on purpose, so that the check below sees Start turn it off where there is nothing to
        // continue from.
        simulation->setIsContinueRun(true);
        {
            CPopupAnswers popups({QString()});
            dialog.m_pStartB->click();
            QVERIFY(popups.m_seen.isEmpty());
        }
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(simulation->getCropMethod(), 2LL);
        // The field shows 0, "Unlimited", but belongs to a method not chosen, so the 5000 from
        // before stays.
        QCOMPARE(simulation->getCropMaximumPoints(), 5000LL);
        // The fallback -7 can only come back when nothing is stored, since the field takes no
        // count below 1. Reading with the real default of 1 could not tell the two apart.
        QCOMPARE(simulation->getParameterInt(QStringLiteral("Run.BoardCount"), -7), -7LL);
        QCOMPARE(simulation->getParameterInt(QStringLiteral("Run.CorePerBoardCount"), -7), -7LL);
        QVERIFY(!simulation->getIsContinueRun());

        // Restart data asks; the menu closed unchosen keeps the dialog open
        // with the typed folder stored and nothing else; Continue accepts.
        QVERIFY(writeText(folder + "/restart/12.load", "x"));
        // A new dialog, since the first was accepted. It reads the case as that one left it, with
        // one board and one core.
        CStartRunDialog again(nullptr);
        again.setSimulationId(simulation->getId());
        again.show();
        again.m_pWorkingDirectoryE->clear();
        // Differs from the stored 1, so the two checks below show when it is stored: not while the
        // question is unanswered, and then with the choice.
        again.m_pBoardCountE->setValue(6);
        {
            CPopupAnswers popups({QString()});
            again.m_pStartB->click();
            QCOMPARE(popups.m_seen, QStringList{"Continue Simulation|Restart Simulation"});
        }
        QVERIFY(again.isVisible());
        // The emptied field has already reached the case, because the folder decides where restart
        // data is looked for. With an empty one that is still the folder of the case's file, so
        // the question came up.
        QCOMPARE(simulation->getWorkingDirectory(), QString());
        QCOMPARE(simulation->getBoardCount(), 1LL);
        {
            CPopupAnswers popups({QStringLiteral("Continue Simulation")});
            again.m_pStartB->click();
        }
        QCOMPARE(again.result(), int(QDialog::Accepted));
        QVERIFY(simulation->getIsContinueRun());
        QCOMPARE(simulation->getBoardCount(), 6LL);
        SimulationManager()->removeView(m_view);
    }

    void startRunDialogRefusals_data()
    {
        QTest::addColumn<QString>("solver");
        QTest::addColumn<QString>("typedFolder");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("message");
        // Three rows expect this message: an empty path, a folder and a file without the right to
        // execute. The last row has a valid solver, so that the check of the working folder is
        // reached.
        const QString solver = "Invalid Solver|Please select the desired solver to run";
        QTest::newRow("empty solver path") << "" << "run" << true << solver;
        QTest::newRow("a folder as solver") << "run" << "run" << true << solver;
        QTest::newRow("a file that is not executable") << "run/case.orvel" << "run" << true << solver;
        QTest::newRow("no working folder, case never saved")
            << "standin" << "run/none" << false << "Invalid Directory|Please set the working directory";
    }
    void startRunDialogRefusals()
    {
        QFETCH(QString, solver);
        QFETCH(QString, typedFolder);
        QFETCH(bool, saved);
        QFETCH(QString, message);
        QString folder;
        // The name "run" is fixed, since the rows give their paths relative to the temporary
        // folder: "run" is this case's folder and "run/case.orvel" the file written next, which is
        // not executable.
        CNubraSimulation* simulation = newRun(QStringLiteral("run"), folder);
        QVERIFY(writeText(folder + "/case.orvel", "x"));
        if (!saved)
            simulation->setFilePath(QString());
        // "standin" means the real solver path, an empty text stays empty, and anything else is
        // taken below the temporary folder. Without the middle case an empty path would turn into
        // that folder.
        const auto path = [&](const QString& text) {
            return text == "standin" ? standinSolverPath() : text.isEmpty() ? text : m_dir.filePath(text);
        };
        CStartRunDialog dialog(nullptr);
        dialog.setSimulationId(simulation->getId());
        dialog.show();
        dialog.m_pSolverPathE->setText(path(solver));
        dialog.m_pWorkingDirectoryE->setText(path(typedFolder));
        // Differs from the stored 4, so a refused Start that had stored its fields anyway would
        // show below.
        dialog.m_pBoardCountE->setValue(9);
        {
            CBoxAnswers boxes;
            dialog.m_pStartB->click();
            QCOMPARE(boxes.texts, QStringList{message});
        }
        QVERIFY(dialog.isVisible());
        QCOMPARE(simulation->getWorkingDirectory(), folder);
        QCOMPARE(simulation->getSolverPath(), standinSolverPath());
        QCOMPARE(simulation->getBoardCount(), 4LL);
        SimulationManager()->removeView(m_view);
    }

    // ---- The instruction dialog ---------------------------------------------------

    void instructionDialogForm()
    {
        CInstructionDialog dialog(nullptr);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Simulation Instructions"));
        const QVector<QWidget*> fields = {dialog.m_pCFLE, dialog.m_pTurbCFLE, dialog.m_pTimeStepE,
                                          dialog.m_pIterationsE, dialog.m_pStepsE};
        for (QWidget* field : fields)
            QVERIFY(!field->isEnabled());
        QCOMPARE(dialog.m_pIterationsE->value(), 1);
        // At least one iteration: 0 goes back to 1, so a checked row cannot ask for none.
        dialog.m_pIterationsE->setValue(0);
        QCOMPARE(dialog.m_pIterationsE->value(), 1);
        QCOMPARE(dialog.m_pP3DCB->toolTip(),
                 QStringLiteral("Dump all p3d files requested by the user at the next available oppertunity"));
        // One click enables the field and the next disables it again, so the field follows its box
        // in both directions. The row is left unchecked for the picture.
        dialog.m_pCFLCB->click();
        QVERIFY(dialog.m_pCFLE->isEnabled());
        dialog.m_pCFLE->setText(QStringLiteral("0.5"));
        dialog.m_pCFLCB->click();
        QVERIFY(!dialog.m_pCFLE->isEnabled());
        dialog.m_pStepsCB->click();
        dialog.m_pStepsE->setValue(200);
        dialog.m_pP3DCB->click();
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QString failure = checkWidgetImage(settledGrab(&dialog), QStringLiteral("modules/nubra"),
                                                 QStringLiteral("instruction-dialog"), 8, 80);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    // A value of "-" leaves its row unchecked.
    void instructionLines_data()
    {
        QTest::addColumn<QString>("cfl");
        QTest::addColumn<QString>("turbulence");
        QTest::addColumn<QString>("timeStep");
        QTest::addColumn<int>("iterations");
        QTest::addColumn<int>("steps");
        QTest::addColumn<bool>("p3d");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("message");
        // The numbers are passed on as typed: "5e-1" stays "5e-1" and is not rewritten as 0.5.
        // Zero is a valid value for the turbulence row.
        QTest::newRow("every row, numbers as typed")
            << "5e-1" << "0" << "0.25" << 7 << 3 << true
            << QStringList{"cfl 5e-1", "cfl.tu 0", "dt 0.25", "iters 7", "steps 3", "p3d"} << "";
        QTest::newRow("nothing checked") << "-" << "-" << "-" << 0 << 0 << false << QStringList() << "";
        QTest::newRow("iterations and plot3d") << "-" << "-" << "-" << 40 << 0 << true
                                               << QStringList{"iters 40", "p3d"} << "";
        QTest::newRow("negative CFL") << "-1" << "-" << "-" << 0 << 0 << false << QStringList()
                                      << "Invalid Data|Please enter a valid CFL value";
        // The empty text differs from "-": the box is checked and its field left empty, which is
        // refused.
        QTest::newRow("empty CFL") << "" << "-" << "-" << 0 << 0 << false << QStringList()
                                   << "Invalid Data|Please enter a valid CFL value";
        // The valid first row does not help: one bad value refuses the whole input, and the
        // message names the row at fault.
        QTest::newRow("nan turbulence CFL after a valid CFL")
            << "1" << "nan" << "-" << 0 << 0 << false << QStringList()
            << "Invalid Data|Please enter a valid turbulence CFL value";
        QTest::newRow("infinite time step") << "-" << "-" << "inf" << 5 << 0 << false << QStringList()
                                            << "Invalid Data|Please enter a valid time step value";
        QTest::newRow("unreadable time step") << "-" << "-" << "1..2" << 0 << 0 << false << QStringList()
                                              << "Invalid Data|Please enter a valid time step value";
    }
    void instructionLines()
    {
        QFETCH(QString, cfl);
        QFETCH(QString, turbulence);
        QFETCH(QString, timeStep);
        QFETCH(int, iterations);
        QFETCH(int, steps);
        QFETCH(bool, p3d);
        QFETCH(QStringList, lines);
        QFETCH(QString, message);
        CInstructionDialog dialog(nullptr);
        // The click comes before the text, as a user would have to do it, since the fields are
        // disabled until their box is checked.
        const auto fill = [](QCheckBox* box, CLineEdit* field, const QString& text) {
            if (text == "-")
                return;
            box->click();
            field->setText(text);
        };
        fill(dialog.m_pCFLCB, dialog.m_pCFLE, cfl);
        fill(dialog.m_pTurbCFLCB, dialog.m_pTurbCFLE, turbulence);
        fill(dialog.m_pTimeStepCB, dialog.m_pTimeStepE, timeStep);
        // 0 in the table means that the row stays unchecked, which loses nothing, since the field
        // takes no value below 1.
        if (iterations) {
            dialog.m_pIterationsCB->click();
            dialog.m_pIterationsE->setValue(iterations);
        }
        if (steps) {
            dialog.m_pStepsCB->click();
            dialog.m_pStepsE->setValue(steps);
        }
        if (p3d)
            dialog.m_pP3DCB->click();
        dialog.show();
        CBoxAnswers boxes;
        dialog.m_pOKB->click();
        QCOMPARE(boxes.texts, message.isEmpty() ? QStringList() : QStringList{message});
        // A dialog that was never closed has the result 0, which equals Rejected. The visibility
        // check below therefore has to show that it stayed open.
        QCOMPARE(dialog.result(), int(message.isEmpty() ? QDialog::Accepted : QDialog::Rejected));
        QCOMPARE(dialog.isVisible(), !message.isEmpty());
        if (message.isEmpty())
            QCOMPARE(dialog.getInstructionList(), lines);
    }


    // The command's dialog: the four rows, Mach first; the form pictured.
    void sweepDialogForm()
    {
        QString folder;
        sweepCase(QStringLiteral("sweepform"), folder);
        QStringList rows;
        // The failure text from the start, so the test also fails when the command opens no
        // dialog; the picture check replaces it.
        QString failure = QStringLiteral("no dialog");
        CModalSteps steps({[&](QWidget* window) {
            auto* dialog = qobject_cast<CSweepSimulationDialog*>(window);
            if (dialog) {
                // Gathered here and compared after the trigger, because a failing QCOMPARE inside
                // the lambda would only leave the lambda.
                for (int i = 0; i < dialog->m_pParameterCB->count(); ++i)
                    rows << dialog->m_pParameterCB->itemText(i);
                rows << QString::number(dialog->m_pParameterCB->currentIndex());
                rows << dialog->windowTitle() << dialog->m_pMinimumE->placeholderText();
                rows << QStringLiteral("%1..%2=%3")
                            .arg(dialog->m_pValuesE->minimum())
                            .arg(dialog->m_pValuesE->maximum())
                            .arg(dialog->m_pValuesE->value());
                rows << QString::number(dialog->m_pCreateB_2->isDefault());
                dialog->m_pMaximumE->setText(QStringLiteral("0.9"));
                dialog->m_pCreateB_2->setFocus();
                failure = checkWidgetImage(settledGrab(dialog), QStringLiteral("modules/nubra"),
                                           QStringLiteral("sweep-dialog"), 8, 80);
                // Cancelled after the maximum was typed, so the missing "case1" folder shows that
                // nothing is made without Create.
                dialog->m_pCancelB_2->click();
            } else {
                window->close();
            }
        }});
        action(QStringLiteral("Create Sweep Simulations..."))->trigger();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(rows, (QStringList{"Mach", "Alpha", "Beta", "Height", "0", "Sweep Simulation", "Not Set",
                                    "2..1000=2", "1"}));
        QVERIFY(!QFileInfo::exists(folder + "/case1"));
    }

    // Each case folder holds the case saved with its value and its prepared
    // run; a value equal to the row's default is not stored; the Mach row
    // takes the free stream from the Mach number, the height row from the
    // standard atmosphere. The open case comes back as it was.
    void sweepCases_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("minimum");
        QTest::addColumn<QString>("maximum");
        QTest::addColumn<QVector<double>>("values");
        QTest::addColumn<bool>("isa");
        QTest::addColumn<qint64>("entry");
        // The values start at the minimum and go up by the range over the count less one. In
        // doubles 0.2 + 0.7 gives 0.8999999999999999, and QCOMPARE allows such small differences.
        // The Mach row also sets the entry from 2 to 0.
        QTest::newRow("Mach, two values") << 0 << "0.2" << "0.9" << QVector<double>{0.2, 0.8999999999999999}
                                          << false << qint64(0);
        // The first value equals the default of 0.4 and must not be stored, while 0.5 and 0.6
        // must; one sweep covers both.
        QTest::newRow("Mach from its default") << 0 << "0.4" << "0.6" << QVector<double>{0.4, 0.5, 0.6} << false
                                               << qint64(0);
        // Four values from 0 to 3000 lie 3000 / 3 = 1000 apart. This is the only row that turns
        // the standard atmosphere on, and it leaves the entry at 2.
        QTest::newRow("Height") << 3 << "0" << "3000" << QVector<double>{0.0, 1000.0, 2000.0, 3000.0} << true
                                << qint64(2);
        QTest::newRow("Beta, negative") << 2 << "-5e0" << "5" << QVector<double>{-5.0, 5.0} << false << qint64(2);
    }
    void sweepCases()
    {
        QFETCH(int, row);
        QFETCH(QString, minimum);
        QFETCH(QString, maximum);
        QFETCH(QVector<double>, values);
        QFETCH(bool, isa);
        QFETCH(qint64, entry);
        QString folder;
        CNubraSimulation* simulation = sweepCase(QStringLiteral("sweep%1").arg(QTest::currentDataTag()), folder);
        const QString file = simulation->getFilePath();
        // The whole case as bytes, taken before the sweep, so that any setting not put back
        // afterwards shows in one comparison.
        const QByteArray state = simulation->saveToByteArray();
        const QString base = folder + "/base";
        QVERIFY(QDir().mkpath(base));
        // A folder of an earlier, longer sweep beyond this one stays as it is.
        const QString beyond = QStringLiteral("%1/case%2").arg(base).arg(values.size() + 1);
        // One number past the last case: two values make "case1" and "case2", so "case3" must stay
        // empty.
        QVERIFY(QDir().mkpath(beyond));
        bool accepted = false;
        QCOMPARE(sweep(row, minimum, maximum, values.size(), base, &accepted), QStringList());
        QVERIFY(accepted);

        QCOMPARE(simulation->saveToByteArray(), state);
        QCOMPARE(simulation->getFilePath(), file);
        QCOMPARE(simulation->getSavedSimulationBytes(), QByteArray("saved before"));
        QCOMPARE(simulation->getSavedDisplayBytes(), QByteArray("display before"));
        // The open case's file lies in this folder, so a case prepared before its path was
        // switched would leave its files here.
        QVERIFY(!QFileInfo::exists(folder + "/input_file"));
        QVERIFY(!QFileInfo::exists(folder + "/restart"));
        QCOMPARE(QDir(beyond).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());

        // In the order of the dialog's rows, with the matching defaults below, so that the row
        // number picks both.
        const QStringList keys = {"Flow.Mach", "Flow.Alpha", "Flow.Beta", "Flow.Height"};
        const QVector<double> defaults = {0.4, 0.0, 0.0, 0.0};
        for (int k = 1; k <= values.size(); ++k) {
            const QString caseFolder = QStringLiteral("%1/case%2").arg(base).arg(k);
            QVERIFY2(QFileInfo(caseFolder + "/restart").isDir(), qPrintable(caseFolder));
            QVERIFY(QFileInfo(caseFolder + "/backup").isDir());
            QVERIFY(QFileInfo(caseFolder + "/input_file").isFile());
            CSolver solver;
            QVERIFY(sweptSolver(caseFolder + "/simulation.orvel", solver));
            const double value = values.at(k - 1);
            // Reading with the default gives the right value whether it was stored or not. The
            // next check tells the two apart: for "Flow.Mach" it looks for "Mach" in the list of
            // stored names, expected only when the value is not the default.
            QCOMPARE(solver.getParameterDouble(keys.at(row), defaults.at(row)), value);
            QCOMPARE(solver.getDoubleParameterNameList(QStringLiteral("Flow")).contains(keys.at(row).section('.', 1)),
                     value != defaults.at(row));
            QCOMPARE(solver.getParameterBool(QStringLiteral("Flow.UseISA"), false), isa);
            QCOMPARE(solver.getParameterInt(QStringLiteral("Flow.Entry"), 0), entry);
            if (row != 0)
                QCOMPARE(solver.getParameterDouble(QStringLiteral("Flow.Mach"), 0.4), 0.7);
        }
        // Compares the prepared input files, to show that the swept number reaches the solver's
        // input and not only the saved case.
        if (row == 0)
            QVERIFY(solveLine(base + "/case1/input_file", "mach") != solveLine(base + "/case2/input_file", "mach"));
    }

    // A case naming a working folder of its own prepares every case there:
    // the input file left is the last case's; the case folders get the
    // simulation files only.
    void sweepOwnWorkingFolder()
    {
        QString folder;
        CNubraSimulation* simulation = sweepCase(QStringLiteral("sweepown"), folder);
        const QString own = folder + "/run";
        QVERIFY(QDir().mkpath(own));
        // Undoes the empty folder that sweepCase() set, so that all the cases now share one run
        // folder.
        simulation->setParameter(QStringLiteral("Run.WorkingDirectory"), own, QString());
        const QString base = folder + "/base";
        QVERIFY(QDir().mkpath(base));
        QCOMPARE(sweep(1, "-2", "4", 2, base), QStringList());
        // The last part of a line such as "-solve alpha 4" is the number. Row 1 sweeps Alpha from
        // -2 to 4, and each case overwrites the input file before it, so 4 is left.
        QCOMPARE(solveLine(own + "/input_file", "alpha").section(' ', 2).toDouble(), 4.0);
        QVERIFY(QFileInfo(own + "/restart").isDir());
        QVERIFY(QFileInfo(own + "/backup").isDir());
        for (const QString& k : {"1", "2"}) {
            QCOMPARE(QDir(base + "/case" + k).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                     QStringList{"simulation.orvel"});
        }
        // The sweep leaves the open case's own folder setting as it was.
        QCOMPARE(simulation->getParameterString(QStringLiteral("Run.WorkingDirectory"), QString()), own);
    }

    // Refused input keeps the dialog open and writes nothing; so do a
    // cancelled folder dialog and a case closed meanwhile.
    void sweepRefusals_data()
    {
        QTest::addColumn<QString>("minimum");
        QTest::addColumn<QString>("maximum");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty minimum") << "" << "1" << "Invalid Value|Invalid minimum value";
        QTest::newRow("text minimum") << "abc" << "1" << "Invalid Value|Invalid minimum value";
        QTest::newRow("nan minimum") << "nan" << "1" << "Invalid Value|Invalid minimum value";
        QTest::newRow("inf maximum") << "0" << "inf" << "Invalid Value|Invalid maximum value";
        QTest::newRow("empty maximum") << "0" << "" << "Invalid Value|Invalid maximum value";
        QTest::newRow("equal") << "1" << "1" << "Invalid Range|Please enter a valid range";
        QTest::newRow("reversed") << "2" << "1" << "Invalid Range|Please enter a valid range";
        // An empty message marks the row whose input is valid but whose folder dialog is
        // cancelled, so no box is expected.
        QTest::newRow("folder cancelled") << "0" << "1" << "";
    }
    void sweepRefusals()
    {
        QFETCH(QString, minimum);
        QFETCH(QString, maximum);
        QFETCH(QString, message);
        QString folder;
        sweepCase(QStringLiteral("sweeprefused%1").arg(QTest::currentDataTag()), folder);
        // Starts as true, so the check below only passes if sweep() really set it to false.
        bool accepted = true;
        // The refused rows still get a usable folder, so a dialog that went on in spite of the
        // message would write "case1" where the last check looks.
        const QString base = message.isEmpty() ? QString() : folder;
        QCOMPARE(sweep(0, minimum, maximum, 2, base, &accepted),
                 message.isEmpty() ? QStringList() : QStringList{message});
        QVERIFY(!accepted);
        QVERIFY(!QFileInfo::exists(folder + "/case1"));
    }
    void sweepWithoutCase()
    {
        QTemporaryDir base;
        {
            // No case has this id, as after closing the case while the dialog was open. The dialog
            // is never shown; the click alone runs the check.
            CSweepSimulationDialog dialog(987654321, nullptr);
            CFileBrowser::setAnswerer([&base](const QString&, const QString&) { return base.path(); });
            dialog.m_pMinimumE->setText(QStringLiteral("0"));
            dialog.m_pMaximumE->setText(QStringLiteral("1"));
            dialog.m_pCreateB_2->click();
            CFileBrowser::setAnswerer({});
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
        }
        // The input and the folder were both valid, so the unknown case is the only reason for the
        // folder to stay empty.
        QCOMPARE(QDir(base.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    // A case folder that cannot be made is warned about and skipped; a case
    // whose save fails is not prepared, so nothing lands in the open case's
    // run folder; the others are written.
    void sweepFailures()
    {
        QString folder;
        CNubraSimulation* simulation = sweepCase(QStringLiteral("sweepfail"), folder);
        const QString file = simulation->getFilePath();
        const QString base = folder + "/base";
        QVERIFY(QDir().mkpath(base));
        // A plain file has the name of the first case's folder, so that folder cannot be made. Its
        // text is compared later to show that it was not replaced.
        QVERIFY(writeText(base + "/case1", "a file, not a folder"));
        const QString failing = base + "/case2/simulation.orvel";
        // Makes the save fail for this one path and lets the others through, so the second case
        // fails after its folder has been made.
        CSimulationFile::setCommitSeam([failing](const QString& path) { return path == failing; });
        bool accepted = false;
        const QStringList messages = sweep(0, "0.3", "0.5", 3, base, &accepted);
        // The seam applies to all simulation files, so it is cleared before the first check, which
        // could leave the test early.
        CSimulationFile::setCommitSeam({});
        QVERIFY(accepted);
        // The folder is the only failure that shows a box here; the second case's failed save adds
        // none.
        QCOMPARE(messages,
                 QStringList{"Create Directory|Failed to create directory " + QDir::toNativeSeparators(base) + "/case1"});
        QCOMPARE(fileText(base + "/case1"), QStringLiteral("a file, not a folder"));
        QCOMPARE(QDir(base + "/case2").entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        QVERIFY(!QFileInfo::exists(folder + "/input_file"));
        QVERIFY(!QFileInfo::exists(folder + "/restart"));
        QVERIFY(QFileInfo(base + "/case3/input_file").isFile());
        CSolver solver;
        QVERIFY(sweptSolver(base + "/case3/simulation.orvel", solver));
        // Three values from 0.3 to 0.5 give 0.3, 0.4 and 0.5. The third case still gets its own
        // value, although the two before it failed.
        QCOMPARE(solver.getParameterDouble(QStringLiteral("Flow.Mach"), 0.4), 0.5);
        QCOMPARE(simulation->getFilePath(), file);
    }

    void groupAndMode()
    {
        // Making a group needs root, as CI runs; a partial machine may opt out.
        REQUIRE_PEER(::geteuid() == 0, QStringLiteral("root, to make a test group"));
        // The process id in the name keeps two test runs on one machine from making the same
        // group.
        const QString group = QStringLiteral("orvel104run%1").arg(QCoreApplication::applicationPid());
        QCOMPARE(runTool(QStringLiteral("groupadd"), {group}), 0);
        QString folder;
        CNubraSimulation* simulation = newRun(QStringLiteral("grouped"), folder);
        simulation->setOSGroup(group);
        const bool prepared = simulation->prepareRun(false);
        const QFileInfo info(folder + "/input_file");
        // The name is looked up from the file's group id, which only works while the group exists,
        // so it is read before the group is deleted.
        const QString owner = info.group();
        struct stat status = {};
        const int statResult = ::stat(QFile::encodeName(info.filePath()).constData(), &status);
        // Deleted before any check, since a failing QVERIFY returns at once and would leave the
        // group on the machine. The results are kept in variables and checked afterwards.
        runTool(QStringLiteral("groupdel"), {group});
        QVERIFY(prepared);
        QCOMPARE(owner, group);
        QCOMPARE(statResult, 0);
        // Owner and group may read, write and execute, and others have no access. The mask drops
        // the file type and the special bits, which st_mode also holds.
        QCOMPARE(int(status.st_mode & 0777), 0770);
    }
};

} // namespace tst_nubrarun

using tst_nubrarun::TestNubraRun;

// With Qt Widgets this macro creates a QApplication, which the dialogs and docks need. The moc
// file included after it belongs to the Q_OBJECT class defined in this source.
QTEST_MAIN(TestNubraRun)
#include "tst_nubrarun.moc"
