// The File menu's commands of the main window: the ".orvel" suffix rule of
// Save and Save As, the choice of the module that opens a file, the recent
// files (kept in the settings store), the "Analyze..." order, Clear Menu and
// the preferences dialog. Stand-in modules record what the window hands them;
// the file dialogs and message boxes are real and answered from a timer. A
// load that runs out of memory ends its command with the file named, and the
// window goes on.
#include "app/mainwindow.h"
#include "core/preferences.h"
#include "core/readingfile.h"
#include "dialogs/preferencesdialog.h"
#include "dialogs/support/modalanswer.h"
#include "simulation/modulemanager.h"
#include "simulation/simulationmanager.h"
#include "simulation/support/recordingdocumentgui.h"
#include "simulation/support/stubmodule.h"
#include "simulation/support/testsimulation.h"
#include "support/modulekinds.h"

#include <QComboBox>
#include <QDataStream>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>
#include <new>

namespace {

// A module whose name and answers a test sets; it records the window's calls.
class CFileModule : public CStubModule
{
public:
    // The name goes to the base and to m_name. getModuleName() answers from m_name, so a test can
    // rename a module that already exists.
    CFileModule(ModuleType_e type, QString name) : CStubModule(type, name), m_name(name) {}

    QString getModuleName() const override { return m_name; }
    bool canOpenSimulation() const override { return m_bCanOpen; }
    bool canAnalyzeSimulation() const override { return m_bCanAnalyze; }
    bool startSaveSimulation(QString path, qint64 simulationId) const override
    {
        m_calls << QStringLiteral("save %1 %2").arg(path).arg(simulationId);
        return m_bSaveResult;
    }
    qint64 startOpenSimulation(QString path, qint64 viewId) const override
    {
        // Recorded before the failure flags are looked at, so a refused open still leaves its call
        // in m_calls; openFailures() counts on that.
        m_calls << QStringLiteral("open %1 %2").arg(path).arg(viewId);
        runOutOfMemory(path);
        return m_bFail ? -1 : newSimulation();
    }
    qint64 startAnalyzeSimulation(QString path, qint64 viewId) const override
    {
        // The path stands in quotes because the window hands over an empty one here;
        // analyzeOrder() expects the record "analyze '' -1".
        m_calls << QStringLiteral("analyze '%1' %2").arg(path).arg(viewId);
        // With no path handed in, the file being read is named by m_readFile, which the expected
        // message of loadsOutOfMemory() repeats.
        runOutOfMemory(m_readFile);
        return m_bFail ? -1 : newSimulation();
    }

    // With m_bOutOfMemory: an allocation fails while the file is read.
    void runOutOfMemory(const QString& file) const
    {
        if (!m_bOutOfMemory)
            return;
        // Must be a named local: it has to be alive when the exception leaves, and a temporary
        // would be destroyed before the throw.
        const CReadingFile reading(file);
        throw std::bad_alloc();
    }

    // Stands in for a finished load: a CTestSimulation tagged with this module's kind is
    // registered, and its id is the answer the window gets. The tests later read the kind back
    // from the active simulation to see which module made it. The view is fixed at 1, as the
    // viewId handed in by the window is -1 in these tests.
    qint64 newSimulation() const
    {
        auto* simulation = new CTestSimulation;
        simulation->setModuleType(m_eModuleType);
        return SimulationManager()->addSimulation(simulation, 1);
    }

    // Modules outlive a single test, so init() calls this before each row to undo renames, flags
    // and recorded calls. A new flag must be put back here too, or one row's setting leaks into
    // the next. m_readFile is left out because no test changes it.
    void reset(const QString& name)
    {
        m_name = name;
        m_bCanOpen = true;
        m_bCanAnalyze = false;
        m_bSaveResult = true;
        m_bFail = false;
        m_bOutOfMemory = false;
        m_calls.clear();
    }

    QString m_name;
    bool m_bCanOpen = true;
    bool m_bCanAnalyze = false;
    bool m_bSaveResult = true;
    bool m_bFail = false;
    bool m_bOutOfMemory = false;
    // The file a failing analysis was reading.
    QString m_readFile = QStringLiteral("/cases/run/flow.cgns");
    // Mutable because the start functions that write it are const in the interface.
    mutable QStringList m_calls;
};

// A file headed by a module name as simulation files are; "<huge>" gives a
// file of another kind whose first bytes read as a string of 2 GB.
bool writeHead(const QString& path, const QString& name)
{
    // The file closes when this local is destroyed, so the bytes are flushed by the time a test
    // opens the path.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // QDataStream puts a big-endian 32-bit byte count before a string, so these first four bytes
    // read as a length of 0x7ffffff0, or 2147483632, while just six bytes follow. A reader that
    // believed the length would try to allocate about 2 GB.
    if (name == "<huge>")
        return file.write(QByteArray("\x7f\xff\xff\xf0PLOT3D", 10)) == 10;
    QDataStream stream(&file);
    // The string is stored as a byte count and UTF-16 text: "PLOT3D" takes 4 + 12 bytes, and the
    // two doubles add 16.
    stream << name << 1.0 << 1.0;
    return stream.status() == QDataStream::Ok;
}

// Reads the list back through a fresh object, so the tests see what was really saved and not what
// the shared Preferences() holds in memory. The two names must match those given to
// savePreferences() in init().
QStringList storedRecentFiles()
{
    CPreferences stored;
    stored.loadPreferences(QStringLiteral("Tamrix"), QStringLiteral("Orvel"));
    return stored.getRecentFiles();
}

// Makes count paths starting at first: numbered(1, 3) gives /cases/1.orvel to /cases/3.orvel. The
// files don't exist; they serve as list entries only.
QStringList numbered(int first, int count)
{
    QStringList list;
    for (int n = first; n < first + count; ++n)
        list << QStringLiteral("/cases/%1.orvel").arg(n);
    return list;
}

} // namespace

// Module kind to the name it carries in a row.
using NameMap = QMap<int, QString>;

// Each test builds its own window, while the modules, the message recorder and the two temporary
// folders are shared by the whole run. init() and cleanup() therefore put the shared state back
// around every data row.
class TestFileCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void saveSuffix_data();
    void saveSuffix();
    void saveAsStartsAtTheCase_data();
    void saveAsStartsAtTheCase();
    void recentFiles_data();
    void recentFiles();
    void openChoosesModule_data();
    void openChoosesModule();
    void openFailures();
    void openRecentAndClear();
    void loadsOutOfMemory();
    void analyzeOrder_data();
    void analyzeOrder();
    void preferencesDialog();
    void importExportPopups();

private:
    // Gives null for a kind whose factory has not run yet, which is why init() checks the result.
    CFileModule* module(ModuleType_e type) const { return m_modules.value(type); }
    // A window that isn't exposed in time gives a warning and the test goes on. The caller owns
    // the window, which is destroyed when the test function ends, before cleanup() runs.
    std::unique_ptr<CMainWindow> makeWindow()
    {
        auto window = std::make_unique<CMainWindow>();
        window->resize(900, 600);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qWarning("the window was not exposed");
        return window;
    }
    // Builds a path inside the temporary folder; it doesn't create the file.
    QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

    QTemporaryDir m_config;
    QTemporaryDir m_dir;
    // Installed by address, so it must live until cleanupTestCase() uninstalls it.
    CRecordingDocumentGui m_gui;
    // Filled by the factories set in initTestCase(); the pointers are for lookup, and this class
    // doesn't delete the modules.
    QMap<ModuleType_e, CFileModule*> m_modules;
};

void TestFileCommands::initTestCase()
{
    QVERIFY(m_config.isValid() && m_dir.isValid());
    // Set before this class first touches Preferences(), in init(), so that a settings store that
    // follows this variable lands in the temporary folder and not among the user's own settings.
    qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
    for (const SModuleKind& kind : moduleKinds()) {
        // The kind is captured by value because the loop's reference is gone when the factory runs
        // later. Capturing this lets the factory note the module in m_modules, where the tests
        // find it.
        ModuleManager()->setModuleFactory(kind.type, [this, kind]() -> CModuleInterface* {
            auto* created = new CFileModule(kind.type, QString::fromLatin1(kind.name));
            m_modules.insert(kind.type, created);
            return created;
        });
    }
    IDocumentGui::install(&m_gui);
    // Every test destroys its window. With Qt's default, closing the last one would ask the
    // application to quit, which could end the event loop a later test depends on.
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestFileCommands::init()
{
    // The list is emptied in memory and in the store, since tests compare both and a window made
    // later must not start with entries of the row before.
    Preferences()->setRecentFiles(QStringList());
    Preferences()->savePreferences(QStringLiteral("Tamrix"), QStringLiteral("Orvel"));
    for (const SModuleKind& kind : moduleKinds())
        if (CFileModule* m = module(kind.type))
            m->reset(QString::fromLatin1(kind.name));
}

void TestFileCommands::cleanup()
{
    // Simulations are registered in a manager shared by the whole process, so they are cleared
    // here, once the test's window is gone.
    CTestSimulation::removeAllViews();
}

void TestFileCommands::cleanupTestCase()
{
    IDocumentGui::install(nullptr);
}

void TestFileCommands::saveSuffix_data()
{
    QTest::addColumn<QString>("stored");   // the simulation's own file
    QTest::addColumn<bool>("saveAs");
    QTest::addColumn<QString>("answer");   // the file dialog's answer; "-" no dialog, "" cancelled
    QTest::addColumn<bool>("result");      // what the module answers
    QTest::addColumn<QString>("saved");    // the path handed to the module; empty: not called

    QTest::newRow("no file yet: asks, suffix appended") << "" << false << "case" << true << "case.orvel";
    // The suffix test is case-sensitive: "case.ORVEL" doesn't count as having it and becomes
    // "case.ORVEL.orvel".
    QTest::newRow("suffix in capitals is no suffix") << "" << false << "case.ORVEL" << true << "case.ORVEL.orvel";
    // A stored path is completed without asking: "old" is saved as "old.orvel".
    QTest::newRow("stored path without suffix") << "old" << false << "-" << true << "old.orvel";
    QTest::newRow("stored path with suffix") << "old.orvel" << false << "-" << true << "old.orvel";
    QTest::newRow("Save As asks despite a stored path") << "old.orvel" << true << "new" << true << "new.orvel";
    QTest::newRow("cancelled dialog") << "" << false << "" << true << "";
    // The module is called with the right path but answers false, so the path must not enter the
    // recent files.
    QTest::newRow("module fails: no recent file") << "" << true << "bad.orvel" << false << "bad.orvel";
}

void TestFileCommands::saveSuffix()
{
    QFETCH(QString, stored);
    QFETCH(bool, saveAs);
    QFETCH(QString, answer);
    QFETCH(bool, result);
    QFETCH(QString, saved);

    auto window = makeWindow();
    CFileModule* plot3d = module(MODULE_PLOT3D);
    plot3d->m_bSaveResult = result;
    auto* simulation = new CTestSimulation;
    simulation->setModuleType(MODULE_PLOT3D);
    if (!stored.isEmpty())
        simulation->setFilePath(path(stored));
    // Save works on the active simulation, so it must be registered first and its id then made
    // active in the window's view.
    const qint64 id = SimulationManager()->addSimulation(simulation, window->getActiveViewId());
    SimulationManager()->setActiveSimulationId(window->getActiveViewId(), id);

    std::unique_ptr<CModalAnswer> dialog;
    // Armed before the slot is called, because the slot blocks in the dialog until the timer
    // answers it. For "-" nothing is armed. An empty answer is passed on as a null string, which
    // cancels the dialog.
    if (answer != "-")
        dialog = answerFileDialog(answer.isEmpty() ? QString() : path(answer));
    if (saveAs)
        window->SlotSaveAsSimulation();
    else
        window->SlotSaveSimulation();
    if (dialog)
        QVERIFY(dialog->m_answered);

    if (saved.isEmpty()) {
        QVERIFY(plot3d->m_calls.isEmpty());
    } else {
        // The whole list is compared, so a second save or a wrong id fails as well as a wrong
        // path.
        QCOMPARE(plot3d->m_calls, QStringList{QStringLiteral("save %1 %2").arg(path(saved)).arg(id)});
    }
    // A recent file is expected only if the module was called and succeeded: "case" gives
    // case.orvel with its suffix, while the cancelled and failing rows give an empty list.
    const QStringList recent = result && !saved.isEmpty() ? QStringList{path(saved)} : QStringList();
    QCOMPARE(Preferences()->getRecentFiles(), recent);
    QCOMPARE(storedRecentFiles(), recent);
}

void TestFileCommands::saveAsStartsAtTheCase_data()
{
    QTest::addColumn<QString>("file");      // the case's own file; empty: none
    QTest::addColumn<QString>("directory"); // its "Directory" parameter
    QTest::addColumn<QString>("opened");    // the folder the dialog shows
    QTest::newRow("saved case: its file's folder") << "saved/case.orvel" << "results" << "saved";
    QTest::newRow("unsaved case: its folder") << "" << "results" << "results";
    QTest::newRow("unsaved case read from one file: that file's folder") << "" << "results/grid.cgns" << "results";
}

// File > Save As... opens where the case is, not in the folder a file was
// last chosen in.
void TestFileCommands::saveAsStartsAtTheCase()
{
    QFETCH(QString, file);
    QFETCH(QString, directory);
    QFETCH(QString, opened);
    // The folders must exist for the dialog to show them. "elsewhere" is the wrong answer that the
    // dialog would give if it followed the last chosen folder.
    for (const char* folder : {"saved", "results", "elsewhere"})
        QVERIFY(QDir().mkpath(path(QString::fromLatin1(folder))));
    // The third row's "Directory" names this file and not a folder, so it has to exist as a file;
    // the dialog is then expected in "results".
    QFile grid(path(QStringLiteral("results/grid.cgns")));
    QVERIFY(grid.open(QIODevice::WriteOnly));
    grid.close();

    auto window = makeWindow();
    auto* simulation = new CTestSimulation;
    simulation->setModuleType(MODULE_PLOT3D);
    if (!file.isEmpty())
        simulation->setFilePath(path(file));
    simulation->setParameter(QStringLiteral("Directory"), path(directory), QString());
    const qint64 id = SimulationManager()->addSimulation(simulation, window->getActiveViewId());
    SimulationManager()->setActiveSimulationId(window->getActiveViewId(), id);
    // The last file chosen lay elsewhere.
    Preferences()->setRecentDirectory(path(QStringLiteral("elsewhere")));

    QString shown;
    QString named;
    // The dialog's folder and proposed name are read before it is closed. If some other window
    // comes up, shown stays empty and the comparison below fails.
    CModalAnswer dialog([&shown, &named](QWidget* window) {
        if (auto* chooser = qobject_cast<QFileDialog*>(window)) {
            shown = chooser->directory().absolutePath();
            const QStringList selected = chooser->selectedFiles();
            named = selected.isEmpty() ? QString() : QFileInfo(selected.first()).fileName();
        }
        // Closing counts as cancelling, so no save may reach the module; the last check relies on
        // this.
        window->close();
    });
    window->SlotSaveAsSimulation();
    QVERIFY(dialog.m_answered);
    QCOMPARE(shown, QDir(path(opened)).absolutePath());
    // A saved case also has its own name proposed, "case.orvel" in the first row. The unsaved rows
    // leave the name unchecked.
    if (!file.isEmpty())
        QCOMPARE(named, QFileInfo(file).fileName());
    QVERIFY(module(MODULE_PLOT3D)->m_calls.isEmpty());
}

void TestFileCommands::recentFiles_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("added");
    QTest::addColumn<QStringList>("after");

    QTest::newRow("new path in front") << numbered(1, 3) << "/cases/9.orvel"
                                       << (QStringList{"/cases/9.orvel"} + numbered(1, 3));
    // Adding 3 to 1, 2, 3, 4 gives 3, 1, 2, 4: the entry moves and the others keep their order.
    QTest::newRow("known path moves to the front")
        << numbered(1, 4) << "/cases/3.orvel"
        << QStringList{"/cases/3.orvel", "/cases/1.orvel", "/cases/2.orvel", "/cases/4.orvel"};
    QTest::newRow("first path stays once") << numbered(1, 2) << "/cases/1.orvel" << numbered(1, 2);
    // The list holds ten. Adding 0 to 1 to 10 gives eleven, and the last, 10, falls out.
    QTest::newRow("eleventh path drops the oldest")
        << numbered(1, 10) << "/cases/0.orvel" << (QStringList{"/cases/0.orvel"} + numbered(1, 9));
    QTest::newRow("case differs: another path")
        << numbered(1, 2) << "/CASES/1.orvel" << (QStringList{"/CASES/1.orvel"} + numbered(1, 2));
}

void TestFileCommands::recentFiles()
{
    QFETCH(QStringList, before);
    QFETCH(QString, added);
    QFETCH(QStringList, after);

    // The window is made while the list is still empty, so the entries checked below can't come
    // from its construction; addRecentFile() has to refresh the menu.
    auto window = makeWindow();
    Preferences()->setRecentFiles(before);
    window->addRecentFile(added);
    QCOMPARE(Preferences()->getRecentFiles(), after);
    QCOMPARE(storedRecentFiles(), after);
    // The menu shows the list in order.
    QStringList shown;
    // Recent entries carry their path as text, which sets them apart from the other actions.
    // Hidden ones are skipped, since unused entries may exist without being shown.
    for (QAction* action : window->getActionList())
        if (action->isVisible() && action->text().startsWith("/") && action->text().endsWith(".orvel"))
            shown << action->text();
    QCOMPARE(shown, after);
}

void TestFileCommands::openChoosesModule_data()
{
    QTest::addColumn<QString>("head");
    // Per module kind: its name and whether it opens files.
    QTest::addColumn<NameMap>("names");
    QTest::addColumn<QList<int>>("closed");
    QTest::addColumn<int>("opened");   // -1: none, and the box says why

    QTest::newRow("the module of the name") << "PLOT3D" << NameMap() << QList<int>() << 1;
    // Kinds 2 and 7 both claim the name, and kind 2 must win.
    QTest::newRow("two of one name: the lower kind")
        << "Twin" << NameMap{{7, "Twin"}, {2, "Twin"}} << QList<int>() << 2;
    // Kind 2 would win by order but doesn't open files, so the choice passes on to kind 7.
    QTest::newRow("one of the name does not open files")
        << "Twin" << NameMap{{7, "Twin"}, {2, "Twin"}} << QList<int>{2} << 7;
    QTest::newRow("names compare exactly") << "plot3d" << NameMap() << QList<int>() << -1;
    // Kind 3 carries the name Dravo but is closed here, and no other module has that name.
    QTest::newRow("no module opens it") << "Dravo" << NameMap() << QList<int>{3} << -1;
    QTest::newRow("a file of another kind") << "<huge>" << NameMap() << QList<int>() << -1;
}

void TestFileCommands::openChoosesModule()
{
    QFETCH(QString, head);
    QFETCH(NameMap, names);
    QFETCH(QList<int>, closed);
    QFETCH(int, opened);

    for (auto it = names.begin(); it != names.end(); ++it)
        module(ModuleType_e(it.key()))->m_name = it.value();
    for (int type : closed)
        module(ModuleType_e(type))->m_bCanOpen = false;
    auto window = makeWindow();
    const QString file = path("head.orvel");
    QVERIFY(writeHead(file, head));

    m_gui.m_messages.clear();
    window->SlotOpenSimulation(file);
    // Going through every kind proves that the chosen module got exactly one call and the others
    // none. With opened at -1 no kind matches, so all lists must be empty.
    for (const SModuleKind& kind : moduleKinds()) {
        const QStringList expected =
            int(kind.type) == opened ? QStringList{QStringLiteral("open %1 -1").arg(file)} : QStringList();
        QCOMPARE(module(kind.type)->m_calls, expected);
    }
    if (opened == -1) {
        // Said through the documents' dialogs, with the file and why.
        QCOMPARE(m_gui.m_messages.size(), 1);
        // Just the beginning is compared; the reason that follows the last colon is left open, as
        // it differs between the rows.
        QVERIFY2(m_gui.m_messages.first().startsWith(QStringLiteral("Open Simulation: The selected file is not a "
                                                                    "simulation file that any module of this "
                                                                    "program opens\n")
                                                     + file + QStringLiteral(" (taken for a case file): ")),
                 qPrintable(m_gui.m_messages.first()));
        QCOMPARE(Preferences()->getRecentFiles(), QStringList());
        return;
    }
    QVERIFY(m_gui.m_messages.isEmpty());
    // The active simulation's kind shows that the window activated what the chosen module
    // returned, beyond merely calling it.
    const qint64 active = window->getActiveSimulationId(window->getActiveViewId());
    ISimulation* simulation = SimulationManager()->getSimulation(active);
    QVERIFY(simulation);
    QCOMPARE(simulation->getModuleType(), qint64(opened));
    QCOMPARE(Preferences()->getRecentFiles(), QStringList{file});
}

void TestFileCommands::openFailures()
{
    auto window = makeWindow();
    // The missing file is already listed, so the checks below can tell whether a failed open drops
    // or reorders entries.
    Preferences()->setRecentFiles({path("gone.orvel")});

    // A file that cannot be read: the box, nothing else; its entry stays.
    {
        m_gui.m_messages.clear();
        window->SlotOpenSimulation(path("gone.orvel"));
        QCOMPARE(m_gui.m_messages, QStringList{QStringLiteral("Open Simulation: Failed to open the selected file\n")
                                               + path("gone.orvel")
                                               + QStringLiteral(" (taken for a case file): No such file or directory")});
        QCOMPARE(Preferences()->getRecentFiles(), QStringList{path("gone.orvel")});
    }
    // The module refuses: no active simulation, no recent file.
    const QString file = path("refused.orvel");
    QVERIFY(writeHead(file, "PLOT3D"));
    module(MODULE_PLOT3D)->m_bFail = true;
    window->SlotOpenSimulation(file);
    // One call shows that the module was chosen and asked; the failure comes from its answer of
    // -1.
    QCOMPARE(module(MODULE_PLOT3D)->m_calls.size(), 1);
    QCOMPARE(window->getActiveSimulationId(window->getActiveViewId()), qint64(-1));
    QCOMPARE(Preferences()->getRecentFiles(), QStringList{path("gone.orvel")});
    // A cancelled Open... dialog does nothing.
    auto dialog = answerFileDialog(QString());
    window->SlotOpenSimulation();
    QVERIFY(dialog->m_answered);
    // Still the one call from the refused open, so the cancelled dialog reached no module.
    QCOMPARE(module(MODULE_PLOT3D)->m_calls.size(), 1);
}

void TestFileCommands::loadsOutOfMemory()
{
    m_gui.m_messages.clear();
    // init() cleared this flag on the other modules, so CGNS is the one analysable module and its
    // entry is at index 0 of the tool button.
    module(MODULE_CGNS)->m_bCanAnalyze = true;
    module(MODULE_CGNS)->m_bOutOfMemory = true;
    auto window = makeWindow();
    const QString file = path("large.orvel");
    QVERIFY(writeHead(file, "PLOT3D"));
    module(MODULE_PLOT3D)->m_bOutOfMemory = true;
    window->SlotOpenSimulation(file);
    window->getAnalyzeToolButton()->actions().value(0)->trigger();
    // The order matters: the open came first and names the path it was given, then the analysis
    // names the module's m_readFile.
    QCOMPARE(m_gui.m_messages,
             (QStringList{QStringLiteral("Open Simulation: Not enough memory to read %1.").arg(file),
                          QStringLiteral("Analyze Simulation: Not enough memory to read /cases/run/flow.cgns.")}));
    QCOMPARE(window->getActiveSimulationId(window->getActiveViewId()), qint64(-1));
    QCOMPARE(Preferences()->getRecentFiles(), QStringList());
    // The window goes on: the same file opens once there is memory.
    m_gui.m_messages.clear();
    module(MODULE_PLOT3D)->m_bOutOfMemory = false;
    window->SlotOpenSimulation(file);
    QVERIFY(window->getActiveSimulationId(window->getActiveViewId()) != -1);
    QCOMPARE(Preferences()->getRecentFiles(), QStringList{file});
    QVERIFY(m_gui.m_messages.isEmpty());
}

void TestFileCommands::openRecentAndClear()
{
    const QString first = path("first.orvel"), second = path("second.orvel");
    QVERIFY(writeHead(first, "Selka") && writeHead(second, "PLOT3D"));
    // Saved before the window is made, so the entries are there whether it takes them from memory
    // or from the store.
    Preferences()->setRecentFiles({first, second});
    Preferences()->savePreferences(QStringLiteral("Tamrix"), QStringLiteral("Orvel"));
    auto window = makeWindow();

    QVector<QAction*> recent;
    for (QAction* action : window->getActionList())
        if (action->text() == first || action->text() == second)
            recent << action;
    QCOMPARE(recent.size(), 2);
    // Triggers the second entry, so that the list visibly changes from first, second to second,
    // first.
    recent[1]->trigger();
    QCOMPARE(module(MODULE_PLOT3D)->m_calls, QStringList{QStringLiteral("open %1 -1").arg(second)});
    QCOMPARE(Preferences()->getRecentFiles(), (QStringList{second, first}));

    // Clear Menu: every entry hidden, the menu disabled, the store empty.
    QAction* clear = nullptr;
    for (QAction* action : window->getActionList())
        if (action->text() == "Clear Menu")
            clear = action;
    QVERIFY(clear);
    clear->trigger();
    QCOMPARE(storedRecentFiles(), QStringList());
    // These are the pointers collected before clearing: the entries are expected to be hidden, not
    // deleted.
    for (QAction* action : recent)
        QVERIFY(!action->isVisible());
    QMenu* recentMenu = nullptr;
    for (QMenu* menu : window->findChildren<QMenu*>())
        if (menu->title() == "Recent Files")
            recentMenu = menu;
    QVERIFY(recentMenu);
    QVERIFY(!recentMenu->isEnabled());
}

void TestFileCommands::analyzeOrder_data()
{
    QTest::addColumn<QList<int>>("analysable");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("started");

    // The entries don't follow the kind numbers: the rows expect kind 1, then 6, then 0, with kind
    // 3 in fifth place.
    const QList<int> all = {0, 1, 2, 3, 6, 7, 8};
    QTest::newRow("first entry: PLOT3D") << all << 0 << 1;
    QTest::newRow("second entry: CGNS") << all << 1 << 6;
    QTest::newRow("third entry: Nubra") << all << 2 << 0;
    QTest::newRow("fifth entry: Dravo") << all << 4 << 3;
    // Without kind 6 the entries close up: index 1, CGNS in the full list, now starts kind 0.
    QTest::newRow("CGNS not analysable takes no place") << QList<int>{0, 1, 2, 3} << 1 << 0;
}

void TestFileCommands::analyzeOrder()
{
    QFETCH(QList<int>, analysable);
    QFETCH(int, index);
    QFETCH(int, started);

    // Set before the window is made, so the menu can already count these modules when it is built.
    for (int type : analysable)
        module(ModuleType_e(type))->m_bCanAnalyze = true;
    auto window = makeWindow();
    const QList<QAction*> actions = window->getAnalyzeToolButton()->actions();
    QVERIFY(index < actions.size());
    actions[index]->trigger();
    for (const SModuleKind& kind : moduleKinds()) {
        const QStringList expected =
            int(kind.type) == started ? QStringList{QStringLiteral("analyze '' -1")} : QStringList();
        QCOMPARE(module(kind.type)->m_calls, expected);
    }
    ISimulation* simulation =
        SimulationManager()->getSimulation(window->getActiveSimulationId(window->getActiveViewId()));
    QVERIFY(simulation);
    QCOMPARE(simulation->getModuleType(), qint64(started));
    // An analysis started from the menu has no path, so nothing may enter the recent files.
    QCOMPARE(Preferences()->getRecentFiles(), QStringList());
}

// The preferences dialog edits a working copy: Cancel keeps the preferences,
// OK commits them, stores them and lets the window refresh (the theme's
// style sheet).
void TestFileCommands::preferencesDialog()
{
    // Starts from theme 0, so that choosing theme 1 in either dialog is a real change.
    Preferences()->setParameter(QStringLiteral("GUI.Theme"), 0LL, 0LL);
    auto window = makeWindow();
    const QString lightSheet = window->styleSheet();

    // Makes an answer that picks a theme and presses the named button. The caller must hold it
    // until SlotPreferences() returns. The button name is a string literal, so the captured
    // pointer stays valid.
    auto choose = [](int theme, const char* button) {
        return std::make_unique<CModalAnswer>([theme, button](QWidget* modal) {
            auto* dialog = qobject_cast<CPreferencesDialog*>(modal);
            // Some other modal window is closed, so the slot can return and the checks fail
            // instead of the test hanging.
            if (!dialog) {
                modal->close();
                return;
            }
            dialog->findChild<QComboBox*>("m_pThemeCB")->setCurrentIndex(theme);
            dialog->findChild<QPushButton*>(button)->click();
        });
    };
    {
        // Theme 1 is chosen before Cancel; if the dialog edited the shared preferences directly,
        // the value below would be 1.
        auto answer = choose(1, "m_pCancelB");
        window->SlotPreferences();
        QVERIFY(answer->m_answered);
        QCOMPARE(Preferences()->getParameterInt("GUI.Theme", 0), 0LL);
        QCOMPARE(window->styleSheet(), lightSheet);
    }
    {
        auto answer = choose(1, "m_pOKB");
        window->SlotPreferences();
        QVERIFY(answer->m_answered);
        QCOMPARE(Preferences()->getParameterInt("GUI.Theme", 0), 1LL);
        // A fresh object shows that OK wrote to the store and didn't just change the shared
        // preferences.
        CPreferences stored;
        stored.loadPreferences(QStringLiteral("Tamrix"), QStringLiteral("Orvel"));
        QCOMPARE(stored.getParameterInt("GUI.Theme", 0), 1LL);
        QVERIFY(window->styleSheet() != lightSheet);
    }
    // init() resets only the recent files, so the theme must be put back here, in memory and in
    // the store, or later windows would start with theme 1.
    Preferences()->setParameter(QStringLiteral("GUI.Theme"), 0LL, 0LL);
    Preferences()->savePreferences(QStringLiteral("Tamrix"), QStringLiteral("Orvel"));
}

// Import... and Export... pop the File menu's submenus up at the pointer.
void TestFileCommands::importExportPopups()
{
    auto window = makeWindow();
    for (const char* name : {"Import", "Export"}) {
        QString shown;
        CModalAnswer popup(
            [&shown](QWidget* menu) {
                // Anything that isn't a menu leaves an empty title and fails the comparison. The
                // menu is closed so that the command can return.
                shown = qobject_cast<QMenu*>(menu) ? qobject_cast<QMenu*>(menu)->title() : QString();
                menu->close();
            },
            true);
        QAction* action = nullptr;
        // The three dots tell the command "Import..." from the submenu "Import", whose title is
        // compared below.
        for (QAction* a : window->getActionList())
            if (a->text() == QString::fromLatin1(name) + "...")
                action = a;
        QVERIFY(action);
        action->trigger();
        QVERIFY(popup.m_answered);
        QCOMPARE(shown, QString::fromLatin1(name));
    }
}

QTEST_MAIN(TestFileCommands)
#include "tst_gl_filecommands.moc"
