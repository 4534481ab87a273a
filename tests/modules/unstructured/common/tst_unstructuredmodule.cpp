// The unstructured module bases on test modules of their own kind: the
// masks, categories and item types; every action's text, icon, tool tip and
// place; the widgets shown for a simulation (never a dock); the run state
// that follows the active simulation's real solver process (the stand-in
// solver); the simulation file (decoded by orvelreader.py, save-open-save
// identical, another module's file, every prefix, bytes that do not load, a
// full disk); the analysis open; the refresh and its menu; the display
// import; the create and solver commands; the Selka and Dravo modules on
// the bases; and the local instruction file.
#include "dialogs/filebrowser.h"
#include "dialogs/listdialog.h"
#include "modules/unstructured/dravo/dravomodule.h"
#include "modules/unstructured/selka/selkamodule.h"
#include "io/dataservices.h"
#include "remote/process.h"
#include "simulation/simulationfile.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"
#include "support/peers.h"
#include "support/recordingdocumentgui.h"
#include "support/testunsmodules.h"
#include "tools/standin.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

#include <memory>
#include <unistd.h>

namespace tst_unstructuredmodule {

using namespace testunsmodules;

// Both fixtures are built with this type, so a simulation of this type counts as their own for
// m_base and m_solver alike.
const ModuleType_e kTestType = ModuleType_e(5);
// No fixture has this type. Simulations carrying it check that a module turns down what belongs to
// another one.
const ModuleType_e kOtherType = ModuleType_e(4);

// Icons are compared by their pixels, because two QIcon objects built separately have no equality
// of their own. The fixed size and format make the images comparable. A null icon gives a null
// image, so two null icons compare equal, which the empty log-files slot of m_base relies on.
QImage iconImage(const QIcon& icon)
{
    return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Keeps the order and shows a separator as "|", so one list comparison checks entries, order and
// separators together.
QStringList texts(const QList<QAction*>& actions)
{
    QStringList out;
    for (QAction* action : actions)
        out << (action->isSeparator() ? QStringLiteral("|") : action->text());
    return out;
}

// The modules hand out some lists as QVector while Qt's own actions() returns QList; both end in
// the same text form.
QStringList texts(const QVector<QAction*>& actions)
{
    return texts(actions.toList());
}

// The marker text keeps a file that cannot be opened apart from one that is merely empty.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// WriteOnly truncates, so the file holds exactly these bytes afterwards even when it was longer
// before. The destructor closes the file before the caller goes on, so another reader sees the
// full content.
bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// What a command-line tool prints for the arguments.
QString run(const QString& program, const QStringList& arguments)
{
    // Standard error is appended to standard output, so a tool's complaint spoils the expected
    // text instead of going unnoticed. A program that cannot be started also ends in the "<did not
    // finish>" text, since waitForFinished() returns false for it.
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000))
        return QStringLiteral("<did not finish>");
    return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError()).trimmed();
}

// The list dialog of the display import, read and answered from a timer.
struct SListAnswer
{
    // Counted in the table as shown, where a pinned current file takes row 0.
    int row = 0;         // -1 cancels
    bool refresh = false;
    // Stays false when no list dialog ever became the active modal widget, which is how the tests
    // prove that none was opened.
    bool seen = false;
    QStringList rows;    // "name|tooltip|bold"
    QString title;
    QString headline;
    QTimer timer;

    // The object has to exist before the action is triggered: the dialog blocks the caller in its
    // own event loop, and only a timer already running can reach it there. The lambda holds this
    // object's address; the timer is a member, so the connection ends with the object.
    SListAnswer()
    {
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [this]() { poll(); });
        timer.start();
    }
    // Runs every 5 ms and returns at once until a list dialog is the active modal widget. What the
    // dialog shows is recorded before it is answered, so title and rows can be checked after a
    // cancel too.
    void poll()
    {
        auto* dialog = qobject_cast<CListDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        seen = true;
        title = dialog->windowTitle();
        headline = dialog->m_pTable->horizontalHeaderItem(0) ? dialog->m_pTable->horizontalHeaderItem(0)->text()
                                                               : QString();
        // A later poll of a dialog replaces the rows of the earlier one instead of adding to them.
        rows.clear();
        for (int r = 0; r < dialog->m_pTable->rowCount(); ++r) {
            QTableWidgetItem* item = dialog->m_pTable->item(r, 0);
            // The bold flag prints as 0 or 1, so a pinned file reads like
            // "a.disp|<folder>/a.disp|1".
            rows << QStringLiteral("%1|%2|%3").arg(item->text(), item->toolTip()).arg(item->font().bold());
        }
        // The row selected on opening is added as one more line, such as "selected 0". With four
        // files listed, rows therefore has five entries.
        const QList<QTableWidgetItem*> selected = dialog->m_pTable->selectedItems();
        if (!selected.isEmpty())
            rows << QStringLiteral("selected %1").arg(selected.first()->row());
        if (row < 0) {
            dialog->reject();
            return;
        }
        // The refresh box is optional here; a dialog without one is still answered.
        if (QCheckBox* box = dialog->findChild<QCheckBox*>())
            box->setChecked(refresh);
        // Drops the selection the dialog opened with, so that the chosen row is the only one
        // selected when OK is clicked.
        dialog->m_pTable->clearSelection();
        dialog->m_pTable->selectRow(row);
        dialog->m_pOKB->click();
    }
};

// Qt Test runs the private slots in the order they are declared, all on this one object. The
// simulation manager, the window and the two modules carry their state from one test to the next,
// so each test makes the simulations and sets the view it depends on.
class TestUnstructuredModule : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Collects each message as "title: text" instead of showing it. An empty list therefore proves
    // that a command stayed silent.
    CRecordingDocumentGui m_gui;
    // Its m_view and m_simulation are what the module's commands take as the active view and
    // simulation. init() does not reset them.
    CTestMainWindow m_window;
    // The module without log files and run commands; m_solver is the one that has them. Several
    // tests walk through both and expect the differences.
    std::unique_ptr<CTestUnsModule> m_base;
    std::unique_ptr<CTestSolverModule> m_solver;
    // Incremented before use, so the first view is 301 and no two tests share a view by accident.
    qint64 m_nextView = 300;

    // A registered simulation of the module's kind in a view of its own,
    // made the window's active one.
    qint64 newSimulation(qint64 type, qint64 mode = 0, bool activate = true)
    {
        // The open mode is set before the simulation is registered. In these tests 0 is a case
        // being set up and 2 an analysed one, the mode the refresh needs.
        auto* simulation = new CRecordingUnsSimulation(type);
        simulation->setOpenMode(mode);
        const qint64 view = ++m_nextView;
        const qint64 id = SimulationManager()->addSimulation(simulation, view);
        // With activate false the window keeps its previous pair of view and simulation, which
        // lets a test have a second simulation in the background.
        if (activate) {
            m_window.m_view = view;
            m_window.m_simulation = id;
        }
        return id;
    }
    static CRecordingUnsSimulation* document(qint64 id)
    {
        // Gives null for an unknown id or a simulation of another class. The tests use the result
        // without a check, so they pass only ids that are still registered.
        return dynamic_cast<CRecordingUnsSimulation*>(SimulationManager()->getSimulation(id));
    }
    QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }
    // Taken before and after a command that fails, to show that no half-made simulation stays
    // behind.
    int registered() const { return SimulationManager()->getSimulationIdList().size(); }

private slots:
    // The services, the message recorder and the main window are in place before any module runs
    // initializeData(). cleanupTestCase() takes them down in the opposite order, so the modules
    // never outlive them.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        installDataServices();
        IDocumentGui::install(&m_gui);
        WidgetManager()->addWidget(&m_window, WIDGET_MAIN_WINDOW);
        m_base = std::make_unique<CTestUnsModule>(kTestType, QStringLiteral("Tessel"));
        m_base->initializeData();
        // Has the same type and name as m_base, so the simulations made with
        // newSimulation(kTestType) belong to both modules.
        m_solver = std::make_unique<CTestSolverModule>(kTestType, QStringLiteral("Tessel"));
        m_solver->initializeData();
    }

    void cleanupTestCase()
    {
        CUnstructuredModule::setPopupMenuAnswerer(nullptr);
        // The ids are copied first because removeView() changes the list the manager works with.
        const QVector<qint64> views = SimulationManager()->getViewIdList();
        for (qint64 v : views)
            SimulationManager()->removeView(v);
        // The modules go only after the views are removed, and before the window is taken from the
        // widget manager.
        m_solver.reset();
        m_base.reset();
        // The window and the recorder are members of this object, not heap objects, so the global
        // registries must let go of them before they are destroyed.
        WidgetManager()->removeWidget(&m_window);
        IDocumentGui::install(nullptr);
    }

    // Qt Test calls this before every test function and before every row of a data-driven one. It
    // clears the messages and call logs and drops the menu answerer, which may hold references to
    // locals of the test that has just ended.
    void init()
    {
        m_gui.m_messages.clear();
        m_base->m_log.calls.clear();
        m_solver->m_log.calls.clear();
        CUnstructuredModule::setPopupMenuAnswerer(nullptr);
    }

    // The build steps in order; the casts by class name.
    void initializationOrder()
    {
        // A module of its own, because the fixtures have been initialised already and init() has
        // cleared their logs.
        CTestUnsModule module(kTestType, QStringLiteral("Order"));
        // Construction alone makes no mask or Modify action; they appear with initializeData().
        QVERIFY(module.getMaskActionList().isEmpty() && !module.getModifyAction());
        module.initializeData();
        QCOMPARE(module.m_log.calls,
                 (QStringList{QStringLiteral("extract"), QStringLiteral("actions"), QStringLiteral("docks"),
                              QStringLiteral("data")}));
        // qt_metacast() returns an untyped address, so the expected pointer must first be cast to
        // the same base. A base class that is not the first may lie at another address than the
        // object itself.
        QCOMPARE(module.qt_metacast("CUnstructuredModule"), static_cast<void*>(&module));
        QCOMPARE(module.qt_metacast("CWindowModule"), static_cast<void*>(static_cast<CWindowModule*>(&module)));
        CTestSolverModule& solver = *m_solver;
        QCOMPARE(solver.qt_metacast("CUnstructuredSolverModule"), static_cast<void*>(&solver));
        QCOMPARE(solver.qt_metacast("CWindowModule"), static_cast<void*>(static_cast<CWindowModule*>(&solver)));
    }

    // Masks and categories of a module without and with a log-files action.
    void masksAndCategories()
    {
        const qint64 own = newSimulation(kTestType);
        const qint64 other = newSimulation(kOtherType);
        for (CUnstructuredModule* module : {static_cast<CUnstructuredModule*>(m_base.get()),
                                            static_cast<CUnstructuredModule*>(m_solver.get())}) {
            const bool solver = module == m_solver.get();
            const QVector<QAction*> masks = module->getMaskActionList();
            // Both modules return seven entries. The one without log files keeps an empty action
            // at index 5, so that index i always stands for bit 1 << i and streamlines stay at 6,
            // bit 64.
            QCOMPARE(masks.size(), 7);
            QCOMPARE(texts(masks), (QStringList{"Blocks", "Boundary Conditions", "Coordinate Surfaces",
                                                "ISO Surfaces", "Extreme Point", solver ? "Log Files" : "",
                                                "Streamlines"}));
            // The empty entry of m_base is the only one allowed to be neither checkable nor
            // checked.
            for (QAction* mask : masks)
                QVERIFY((mask->isCheckable() && mask->isChecked()) || (!solver && mask == masks[5]));
            // Category names are not the mask texts: "Unstructured Blocks" against "Blocks", and
            // "Extreme Points" against "Extreme Point".
            const QStringList names = {"Unstructured Blocks", "Boundary Conditions", "Coordinate Surfaces",
                                       "ISO Surfaces", "Extreme Points", solver ? "Log Files" : "", "Streamlines"};
            for (int i = 0; i < 7; ++i) {
                QCOMPARE(module->getCategoryName(qint64(1) << i), names[i]);
                // Holds for the empty slot as well, where the category icon and the action's icon
                // are both null.
                QCOMPARE(iconImage(module->getCategoryIcon(qint64(1) << i)), iconImage(masks[i]->icon()));
            }
            QVERIFY(solver || module->getCategoryIcon(32).isNull());
            QVERIFY(solver || masks[5]->text().isEmpty());
            // None of these is exactly one known bit: 0 has no bit, 3 has two, 128 lies past the
            // seven categories and -1 has all bits set.
            for (qint64 mask : {qint64(0), qint64(3), qint64(128), qint64(-1)}) {
                QCOMPARE(module->getCategoryName(mask), QString());
                QVERIFY(module->getCategoryIcon(mask).isNull());
            }
            QCOMPARE(module->getItemTypeName(0), QStringLiteral("Block"));
            QCOMPARE(module->getItemTypeName(1), solver ? QStringLiteral("Log") : QStringLiteral("Unknown"));
            QCOMPARE(module->getItemTypeName(2), QStringLiteral("Unknown"));
            // The list is in display order, not bit order: log files, bit 32, come after
            // streamlines, bit 64.
            QCOMPARE(module->getCategoryMaskList(own),
                     solver ? (QVector<qint64>{1, 2, 4, 8, 16, 64, 32}) : (QVector<qint64>{1, 2, 4, 8, 16, 64}));
            // All seven bits add up to 127. Without the log-files bit it is 127 - 32 = 95.
            QCOMPARE(module->getMask(own), solver ? qint64(127) : qint64(95));
            // The placeholder never counts: it is never visible.
            QCOMPARE(module->getMaskVisibleActionList(own).contains(masks[5]), solver);
            // For the solver module this takes 32 from 127. For the other one nothing changes, as
            // the slot did not count before, so both give 95.
            masks[5]->setChecked(false);
            QCOMPARE(module->getMask(own), qint64(95));
            masks[5]->setChecked(true);
            // Bit 1 is worth 2, hence 127 - 2 = 125 and 95 - 2 = 93. Each mask is checked again
            // afterwards because later tests use the same modules.
            masks[1]->setChecked(false);
            QCOMPARE(module->getMask(own), solver ? qint64(125) : qint64(93));
            masks[1]->setChecked(true);
            // A simulation of another module, a negative id and an id never registered are all
            // answered with empty lists and a zero mask.
            for (qint64 id : {other, qint64(-1), qint64(987654)}) {
                QVERIFY(module->getMaskVisibleActionList(id).isEmpty());
                QVERIFY(module->getCategoryMaskList(id).isEmpty());
                QCOMPARE(module->getMask(id), qint64(0));
            }
            QVERIFY(!module->getIsGroupedCategory(2));
        }
    }

    void actions_data()
    {
        // The name is the key that actions() uses to find the action, either an entry of its map
        // or "mask" followed by an index. An empty icon means that the action must have none.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<bool>("checkable");
        QTest::newRow("create coordinate surface") << "coordinate" << "Coordinate Surface"
                                                   << ":/Icons/coordinatesurface_new.png"
                                                   << "Create coordinate surface" << false;
        QTest::newRow("create ISO surface") << "iso" << "ISO Surface" << ":/Icons/multiphase_new.png"
                                            << "Create ISO surface" << false;
        QTest::newRow("create extreme point") << "extreme" << "Extreme Point" << ":/Icons/extreme_new.png"
                                              << "Create extreme point" << false;
        QTest::newRow("create streamlines") << "streamline" << "Streamlines" << ":/Icons/Streamlines_new.png"
                                            << "Create Streamlines" << false;
        QTest::newRow("modify") << "modify" << "Modify" << ":/Icons/edit.png" << "Modify" << false;
        QTest::newRow("mask blocks") << "mask0" << "Blocks" << ":/Icons/zone.ico" << "Blocks" << true;
        QTest::newRow("mask boundary conditions") << "mask1" << "Boundary Conditions" << ":/Icons/boundary.ico"
                                                  << "Boundary Conditions" << true;
        QTest::newRow("mask coordinate surfaces") << "mask2" << "Coordinate Surfaces"
                                                  << ":/Icons/coordinatesurface.png" << "Coordinate Surfaces" << true;
        QTest::newRow("mask ISO surfaces") << "mask3" << "ISO Surfaces" << ":/Icons/multiphase.png"
                                           << "ISO Surfaces" << true;
        QTest::newRow("mask extreme point") << "mask4" << "Extreme Point" << ":/Icons/extreme.png"
                                            << "Extreme Point" << true;
        QTest::newRow("mask log files") << "mask5" << "Log Files" << ":/Icons/log.png" << "Log Files" << true;
        QTest::newRow("mask streamlines") << "mask6" << "Streamlines" << ":/Icons/Streamlines.png"
                                          << "Streamlines" << true;
        // A text ending in dots keeps them in the tool tip as well.
        QTest::newRow("import CGNS") << "cgns" << "CGNS..." << "" << "CGNS..." << false;
        QTest::newRow("import display") << "disp" << "Analyze Display..." << "" << "Analyze Display..." << false;
        QTest::newRow("solver") << "solver" << "Solver..." << ":/Icons/solver.png" << "Solver..." << false;
        QTest::newRow("start run") << "start" << "Start Run..." << ":/Icons/start.ico" << "Start Run..." << false;
        QTest::newRow("stop run") << "stop" << "Stop Run" << ":/Icons/stop.ico" << "Stop Run" << false;
        QTest::newRow("import STAR CD") << "starcd" << "STAR CD..." << "" << "STAR CD..." << false;
        QTest::newRow("export input file") << "input" << "Input File..." << "" << "Input File..." << false;
    }

    void actions()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QString, icon);
        QFETCH(QString, tip);
        QFETCH(bool, checkable);
        CTestSolverModule& m = *m_solver;
        // The getters are read again for every row, so each row tests the action the module hands
        // out at that time.
        const QMap<QString, QAction*> actions = {
            {"coordinate", m.getCreateCoordinateSurfaceAction()},
            {"iso", m.getCreateISOSurfaceAction()},
            {"extreme", m.getCreateExtremePointAction()},
            {"streamline", m.getCreateStreamlineAction()},
            {"modify", m.getModifyAction()},
            {"cgns", m.getImportCgnsAction()},
            {"disp", m.getImportAnalyzeDispAction()},
            {"solver", m.getSolverAction()},
            {"start", m.getStartRunAction()},
            {"stop", m.getStopRunAction()},
            {"starcd", m.getImportStarCDAction()},
            {"input", m.getExportInputFileAction()},
        };
        // "mask5" gives index 5 in the mask list. value() returns null for an unknown name or an
        // index out of range, so a mistyped row fails at the next check instead of crashing.
        QAction* action = name.startsWith("mask") ? m.getMaskActionList().value(name.mid(4).toInt())
                                                  : actions.value(name);
        QVERIFY(action);
        QCOMPARE(action->text(), text);
        QCOMPARE(action->toolTip(), tip);
        QCOMPARE(action->isCheckable(), checkable);
        // The null check is separate because an action without an icon has no resource to compare
        // with.
        if (icon.isEmpty())
            QVERIFY(action->icon().isNull());
        else
            QCOMPARE(iconImage(action->icon()), iconImage(QIcon(icon)));
    }

    // Menus, toolbars, import and export lists and the popup menu.
    void places()
    {
        for (CUnstructuredModule* module : {static_cast<CUnstructuredModule*>(m_base.get()),
                                            static_cast<CUnstructuredModule*>(m_solver.get())}) {
            const bool solver = module == m_solver.get();
            const QVector<QMenu*> menus = module->getMenuList();
            // The solver module adds its menu and toolbar behind the ones it shares with m_base,
            // so index 0 is the Create one for both.
            QCOMPARE(menus.size(), solver ? 2 : 1);
            QCOMPARE(menus[0]->title(), QStringLiteral("Create"));
            QCOMPARE(texts(menus[0]->actions()),
                     (QStringList{"Coordinate Surface", "ISO Surface", "Extreme Point", "Streamlines"}));
            const QVector<QToolBar*> toolbars = module->getToolbarList();
            QCOMPARE(toolbars.size(), solver ? 2 : 1);
            QCOMPARE(toolbars[0]->windowTitle(), QStringLiteral("Create Toolbar"));
            QCOMPARE(texts(toolbars[0]->actions()),
                     (QStringList{"Coordinate Surface", "ISO Surface", "Extreme Point", "Streamlines"}));
            QCOMPARE(texts(module->getToolbarToggleActionList()),
                     solver ? (QStringList{"Create", "Run"}) : QStringList{"Create"});
            QCOMPARE(module->getToolbarAreaList().first(), Qt::TopToolBarArea);
            // STAR CD stands in front of the shared entries instead of being appended to them.
            QCOMPARE(texts(module->getImportActionList()),
                     solver ? (QStringList{"STAR CD...", "CGNS...", "Analyze Display..."})
                            : (QStringList{"CGNS...", "Analyze Display..."}));
            QCOMPARE(texts(module->getExportActionList()), solver ? QStringList{"Input File..."} : QStringList());
            if (solver) {
                QCOMPARE(menus[1]->title(), QStringLiteral("Simulation"));
                QCOMPARE(texts(menus[1]->actions()), (QStringList{"Solver...", "|", "Start Run...", "Stop Run"}));
                QCOMPARE(toolbars[1]->windowTitle(), QStringLiteral("Run Toolbar"));
                // The toolbar has Stop Run first, the reverse of the menu, and leaves out the
                // Solver entry.
                QCOMPARE(texts(toolbars[1]->actions()), (QStringList{"Stop Run", "Start Run..."}));
            }
            // Any registered simulation gets the four entries; an unknown id none.
            for (qint64 id : {newSimulation(kOtherType, 0, false), newSimulation(kTestType, 0, false)}) {
                // The simulations are not activated, so the entries can only come from the id
                // passed in. The type plays no part: the other module's simulation gets the same
                // menu.
                QMenu popup;
                module->getPopupMenu(popup, id);
                QCOMPARE(texts(popup.actions()), (QStringList{"Modify", "|", "Coordinate Surface", "|"}));
            }
            QMenu popup;
            // The id is not registered, and the menu handed in stays empty.
            module->getPopupMenu(popup, 987654);
            QVERIFY(popup.actions().isEmpty());
        }
        // Fixed answers.
        QVERIFY(m_solver->canStartNewSimulation() && m_solver->canOpenSimulation() && m_solver->canAnalyzeSimulation());
        QCOMPARE(m_solver->getPreferencesWidget(nullptr), nullptr);
        QVERIFY(!m_solver->getIsPreferencesWidgetValid(nullptr));
        int argc = 0;
        // Called with no arguments at all; the result is 1, not 0.
        QCOMPARE(m_solver->startWithArguments(*qApp, argc, nullptr), 1);
    }

    // Widgets follow the active simulation; docks are never shown.
    void showAndHideWidgets()
    {
        CTestSolverModule& m = *m_solver;
        const qint64 own = newSimulation(kTestType);
        const qint64 other = newSimulation(kOtherType);
        QVERIFY(m.m_log.dock);
        // Everything is hidden first, so the visibility checked below must come from
        // showWidgets().
        m.hideWidgets();
        m.showWidgets(own);
        // isVisible() is false for any child of a window that is not shown and would prove little
        // alone. isHidden() says that the dock itself was never asked to show.
        QVERIFY(!m.m_log.dock->isVisible() && m.m_log.dock->isHidden());
        // A menu's place in the menu bar is governed by its menuAction(), not by the visibility of
        // the menu widget.
        for (QMenu* menu : m.getMenuList())
            QVERIFY(menu->menuAction()->isVisible());
        for (QAction* action : m.getImportActionList() + m.getExportActionList() + m.getToolbarToggleActionList())
            QVERIFY(action->isVisible());
        for (QAction* mask : m.getMaskActionList())
            QVERIFY(mask->isVisible());
        // A simulation of another module hides what was just shown, without a call to
        // hideWidgets().
        m.showWidgets(other);
        for (QMenu* menu : m.getMenuList())
            QVERIFY(!menu->menuAction()->isVisible());
        QVERIFY(!m.getStartRunAction()->isVisible());

        // Without a log action the placeholder stays hidden.
        CTestUnsModule& b = *m_base;
        b.showWidgets(own);
        QVERIFY(!b.getMaskActionList()[5]->isVisible());
        // The entry behind the hidden slot is visible, so only index 5 is left out.
        QVERIFY(b.getMaskActionList()[6]->isVisible());
        QVERIFY(!b.m_log.dock->isVisible());

        // Modify follows canEditSelected; the others enable streamlines.
        m.showWidgets(own);
        // Disabled by hand, so that the check below can only pass if refreshActions() enables it
        // again.
        m.getCreateStreamlineAction()->setEnabled(false);
        m.refreshActions(m_window.m_view, own);
        QVERIFY(m.getCreateStreamlineAction()->isEnabled());
        // Compared with the document's own answer and not with a fixed value, since it depends on
        // what is selected in the view.
        QCOMPARE(m.getModifyAction()->isEnabled(), document(own)->canEditSelected(m_window.m_view));
        // Makes the action visible again, so that it must be refreshActions() with the other
        // simulation that hides it.
        m.showWidgets(own);
        m.refreshActions(m_window.m_view, other);
        QVERIFY(!m.getCreateStreamlineAction()->isVisible());
    }

    // Start Run's icon and Stop Run follow the active simulation's process.
    void runStateFollowsTheProcess()
    {
        CTestSolverModule& m = *m_solver;
        // Created without activation, so the window stays on the simulation made next and this one
        // runs in the background.
        const qint64 idle = newSimulation(kTestType, 0, false);
        const qint64 active = newSimulation(kTestType);
        const QImage start = iconImage(QIcon(":/Icons/start.ico"));
        const QImage running = iconImage(QIcon(":/Icons/running.png"));
        // If the two pictures were equal, the icon comparisons below would prove nothing.
        QVERIFY(start != running);
        m.refreshActions(m_window.m_view, active);
        QCOMPARE(iconImage(m.getStartRunAction()->icon()), start);
        QVERIFY(!m.getStopRunAction()->isEnabled());

        // Another simulation's run changes nothing.
        CProcess* other = document(idle)->getProcess();
        // The process keeps running until it is killed, so the states below do not depend on
        // timing.
        other->start(standinSolverPath(), {QStringLiteral("forever")}, false);
        QTRY_VERIFY_WITH_TIMEOUT(document(idle)->getIsRunning(), 10000);
        // Lets events that are already queued be delivered, so a wrong reaction to the other run
        // would have happened before the icon is checked.
        QTest::qWait(0);
        QCOMPARE(iconImage(m.getStartRunAction()->icon()), start);
        QVERIFY(!m.getStopRunAction()->isEnabled());

        m.showWidgets(active);
        CProcess* process = document(active)->getProcess();
        process->start(standinSolverPath(), {QStringLiteral("forever")}, false);
        // Waits for the action, not for the process, because the module learns of the start
        // through the event loop.
        QTRY_VERIFY_WITH_TIMEOUT(m.getStopRunAction()->isEnabled(), 10000);
        QCOMPARE(iconImage(m.getStartRunAction()->icon()), running);
        // A start while running does nothing.
        m.getStartRunAction()->trigger();
        // Not even the run dialog was asked for. In commands(), where nothing runs, the same
        // trigger logs "dialog:" first.
        QVERIFY(m.m_log.calls.isEmpty());

        // Switching to the idle-looking simulation of another process: refreshActions reads it.
        other->kill();
        QTRY_VERIFY_WITH_TIMEOUT(!document(idle)->getIsRunning(), 10000);
        // The end of the background run leaves the active simulation's Stop Run enabled.
        QVERIFY(m.getStopRunAction()->isEnabled());
        // The state is read from the simulation passed in: off for the one that has ended, on
        // again for the one still running, with no process signal in between.
        m.refreshActions(m_window.m_view, idle);
        QVERIFY(!m.getStopRunAction()->isEnabled());
        m.refreshActions(m_window.m_view, active);
        QVERIFY(m.getStopRunAction()->isEnabled());

        // "Kill Run" ends it at once.
        CUnstructuredModule::setPopupMenuAnswerer([](const QStringList& entries) {
            return entries.value(0);
        });
        m.getStopRunAction()->trigger();
        // Two waits, because the process ends first and the action follows once the module has
        // been told.
        QTRY_VERIFY_WITH_TIMEOUT(!document(active)->getIsRunning(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!m.getStopRunAction()->isEnabled(), 10000);
        QCOMPARE(iconImage(m.getStartRunAction()->icon()), start);
    }

    // The create, modify, import, solver, start and export commands.
    void commands()
    {
        CTestSolverModule& m = *m_solver;
        const qint64 id = newSimulation(kTestType);
        const qint64 view = m_window.m_view;
        m.getCreateCoordinateSurfaceAction()->trigger();
        m.getCreateISOSurfaceAction()->trigger();
        m.getCreateExtremePointAction()->trigger();
        m.getCreateStreamlineAction()->trigger();
        m.getImportCgnsAction()->trigger();
        m.getImportStarCDAction()->trigger();
        m.getSolverAction()->trigger();
        // Start Run is triggered three times to walk through its stages. A refused dialog logs
        // only "dialog:". An accepted dialog with a failing start logs "dialog:" and "start:".
        // Only the third, where both succeed, brings up the terminal.
        m.m_log.runDialogAnswer = false;
        m.getStartRunAction()->trigger();
        m.m_log.runDialogAnswer = true;
        m.m_log.startAnswer = false;
        m.getStartRunAction()->trigger();
        // The counter lives in the shared window and init() does not clear it. A successful start
        // in an earlier test function would upset this count and the next one.
        QCOMPARE(m_window.m_terminalShown, 0);
        m.m_log.startAnswer = true;
        m.getStartRunAction()->trigger();
        QCOMPARE(m_window.m_terminalShown, 1);
        const QString input = path(QStringLiteral("input"));
        // Answers only the browser with the expected caption. Any other one gets an empty path,
        // which counts as cancelled.
        CFileBrowser::setAnswerer([&](const QString& caption, const QString&) {
            return caption == QLatin1String("Save Input File") ? input : QString();
        });
        m.getExportInputFileAction()->trigger();
        // With an empty path the export stops before it reaches the module, so the log below has a
        // single "export:" entry for two triggers.
        CFileBrowser::setAnswerer([](const QString&, const QString&) { return QString(); });
        m.getExportInputFileAction()->trigger();
        // The first answerer refers to the local path, so none is left installed when the test
        // ends.
        CFileBrowser::setAnswerer(nullptr);
        const QString s = QString::number(id);
        const QString v = QString::number(view);
        QCOMPARE(m.m_log.calls,
                 (QStringList{"coordinate:" + s + ":" + v + ":1", "iso:" + s + ":" + v + ":1",
                              "extreme:" + s + ":" + v + ":1", "streamline:" + s + ":" + v + ":1", "cgns:" + s,
                              "starcd:" + s, "solver:" + s, "dialog:" + s, "dialog:" + s, "start:" + s,
                              "dialog:" + s, "start:" + s, "export:" + s + ":" + input}));
        // Without an active simulation nothing reaches the module but the solver dock.
        m.m_log.calls.clear();
        // No simulation is active now, though the one above is still registered.
        m_window.m_simulation = -1;
        for (QAction* action : {m.getCreateCoordinateSurfaceAction(), m.getImportCgnsAction(),
                                m.getImportStarCDAction(), m.getStartRunAction(), m.getModifyAction(),
                                m.getSolverAction()})
            action->trigger();
        // The solver command is passed on even so, with the id -1; the other five stop before
        // that.
        QCOMPARE(m.m_log.calls, QStringList{"solver:-1"});
    }

    // ---- Simulation files ------------------------------------------------------------

    void newSaveOpenSave()
    {
        REQUIRE_PEER(QFileInfo::exists(QStringLiteral("/usr/bin/cmp")), "cmp");
        CTestSolverModule& m = *m_solver;
        m_window.m_view = ++m_nextView;
        // Without a 3D view there is no camera to read, so saving has to take the camera from
        // elsewhere.
        m_window.m_hasView = false;
        const qint64 id = m.startNewSimulation();
        QVERIFY(id >= 0);
        QCOMPARE(document(id)->getOpenMode(), qint64(0));
        // A new simulation goes into the window's active view.
        QCOMPARE(SimulationManager()->getSimulationViewIdList(id), QVector<qint64>{m_window.m_view});
        QVERIFY(m.enableSaveSimulation(id) && m.enableSaveAsSimulation(id));
        document(id)->setName(QStringLiteral("wing"));

        // Never opened, no 3D view: the default camera.
        const QString first = path(QStringLiteral("first.orvel"));
        QVERIFY(m.startSaveSimulation(first, id));
        QCOMPARE(document(id)->getFilePath(), first);
        // A successful save also keeps the serialised state in memory, equal to what the document
        // would write now. fullDisk() checks that a failed save leaves it alone.
        QCOMPARE(document(id)->getSavedSimulationBytes(), document(id)->saveToByteArray());
        CSimulationFile::SContents contents;
        QVERIFY(CSimulationFile::readFile(first, contents));
        QCOMPARE(contents.cameraBytes, SCamera().toByteArray());
        const QString script = QStringLiteral(ORVEL_SOURCE_DIR "/tests/simulation/orvelreader.py");
        // The file is also decoded by a script outside the program. Writing and reading the format
        // wrongly in the same way would pass the C++ reader but not this.
        const QStringList decoded = run(QStringLiteral("/usr/bin/python3"), {script, first}).split('\n');
        // One line each for the module name, the versions, the sizes of the simulation, display
        // and camera blocks, and the pivot.
        QCOMPARE(decoded.size(), 4);
        QCOMPARE(decoded[0], QStringLiteral("Tessel"));
        QCOMPARE(decoded[1], QStringLiteral("1.0 1.0"));
        QCOMPARE(decoded[2], QStringLiteral("%1 %2 %3")
                                 .arg(contents.simulationBytes.size())
                                 .arg(contents.displayBytes.size())
                                 .arg(SCamera().toByteArray().size()));
        QCOMPARE(decoded[3], QStringLiteral("0.0 0.0 0.0"));

        // With a 3D view: its camera and pivot.
        m_window.m_hasView = true;
        m_window.m_camera.viewCenter = QPointF(0.25, -0.5);
        m_window.m_camera.viewSize = QSizeF(3.0, 2.0);
        m_window.m_pivot = DVector3D(1.0, 2.0, 3.0);
        // A copy of the view's camera as saved, because the window's camera is reset before the
        // file is opened again.
        const SCamera viewCamera = m_window.m_camera;
        QVERIFY(m.startSaveSimulation(first, id));
        QCOMPARE(run(QStringLiteral("/usr/bin/python3"), {script, first}).split('\n').value(3),
                 QStringLiteral("1.0 2.0 3.0"));

        // Opened into an explicit view: neither display nor camera applied,
        // the viewer state kept; saved again without a 3D view it writes
        // that state, byte for byte the same file.
        m_window.m_camera = SCamera();
        // Camera and pivot of the window now differ from those in the file. A value taken from the
        // window instead of the file would show in the checks below.
        m_window.m_pivot = DVector3D(0, 0, 0);
        const int sets = m_window.m_cameraSets;
        // Giving a view id selects the quiet way of opening; -1, used further down, means the
        // active view and applies the camera.
        const qint64 opened = m.startOpenSimulation(first, m_window.m_view);
        QVERIFY(opened >= 0 && opened != id);
        QCOMPARE(m_window.m_cameraSets, sets);
        QCOMPARE(document(opened)->getOpenMode(), qint64(0));
        QCOMPARE(document(opened)->getFilePath(), first);
        QCOMPARE(document(opened)->getName(), QStringLiteral("wing"));
        // The document keeps camera and pivot together in one block, ready to be written back when
        // there is no view to ask.
        QCOMPARE(document(opened)->getCameraBytes(),
                 CSimulationFile::cameraBlock(viewCamera.toByteArray(), DVector3D(1.0, 2.0, 3.0)));
        // With a view present, the save would take the reset camera from the window and the two
        // files would differ.
        m_window.m_hasView = false;
        const QString second = path(QStringLiteral("second.orvel"));
        QVERIFY(m.startSaveSimulation(second, opened));
        // cmp prints nothing for identical files, so the expected output is the empty string. A
        // difference or an unreadable file would print a line.
        QCOMPARE(run(QStringLiteral("/usr/bin/cmp"), {first, second}), QString());

        // Opened into the active view: the camera goes to the view.
        m_window.m_hasView = true;
        const qint64 shown = m.startOpenSimulation(first, -1);
        QVERIFY(shown >= 0);
        // Exactly one camera change more than before, all of it from this opening.
        QCOMPARE(m_window.m_cameraSets, sets + 1);
        QCOMPARE(m_window.m_camera.viewCenter, QPointF(0.25, -0.5));
        QCOMPARE(m_window.m_pivot.z, 3.0);
        m_window.m_hasView = false;
        QVERIFY(m_gui.m_messages.isEmpty());
        // A null override cursor means that every wait cursor set during the saves and opens was
        // taken back.
        QVERIFY(!QApplication::overrideCursor());

        // Another module's simulation: false, no message, nothing written.
        const qint64 other = newSimulation(kOtherType);
        // Here the return value alone tells of the refusal, unlike a failed write, which also
        // gives a message.
        QVERIFY(!m.startSaveSimulation(path(QStringLiteral("other.orvel")), other));
        QVERIFY(!m.enableSaveSimulation(other) && !m.enableSaveAsSimulation(other));
        QVERIFY(!QFile::exists(path(QStringLiteral("other.orvel"))));
        QVERIFY(m_gui.m_messages.isEmpty());
    }

    // Refused files register nothing: another module's, every prefix of a
    // real one, bytes that do not load, a missing file.
    void refusedFiles()
    {
        CTestSolverModule& m = *m_solver;
        m_window.m_view = ++m_nextView;
        const qint64 id = m.startNewSimulation();
        const QString real = path(QStringLiteral("real.orvel"));
        QVERIFY(m.startSaveSimulation(real, id));
        const QByteArray bytes = readAll(real);
        // Counted after the simulation that writes the file was made, so it must not change for
        // the rest of the test.
        const int before = registered();

        // The altered files are made from a real one by changing one field, so each refusal has a
        // single cause. Here it is the module name.
        CSimulationFile::SContents contents;
        QVERIFY(CSimulationFile::readFile(real, contents));
        contents.moduleName = QStringLiteral("Selka");
        const QString selka = path(QStringLiteral("selka.orvel"));
        QVERIFY(CSimulationFile::writeFile(selka, contents));
        QCOMPARE(m.startOpenSimulation(selka, -1), qint64(-1));
        QCOMPARE(m_gui.m_messages,
                 QStringList{"Open Simulation: The selected file was not written by the Tessel module:\n" + selka});

        const QString cut = path(QStringLiteral("cut.orvel"));
        // Runs from 0 to one byte less than the whole file, which alone would be valid. A cut
        // after 10 bytes must say "the case file ends after 10 bytes", so the exact length is
        // checked at every place the reader can stop.
        for (int n = 0; n < bytes.size(); ++n) {
            m_gui.m_messages.clear();
            // The same file is used each time; writeAll() truncates it, so nothing of an earlier
            // prefix is left.
            QVERIFY(writeAll(cut, bytes.left(n)));
            QCOMPARE(m.startOpenSimulation(cut, -1), qint64(-1));
            // The empty file says just that.
            const QString reason = n == 0 ? QStringLiteral("the file is empty")
                                          : QStringLiteral("the case file ends after %1 bytes").arg(n);
            // Path and reason go into one arg() call, which replaces both places in one pass and
            // leaves any percent sign within the path alone.
            QCOMPARE(m_gui.m_messages, QStringList{QStringLiteral("Open Simulation: Failed to open the selected "
                                                                  "file\n%1 (taken for a case file): %2")
                                                       .arg(cut, reason)});
            QCOMPARE(registered(), before);
        }

        // A whole container whose simulation bytes do not load.
        m_gui.m_messages.clear();
        // The module's own name is put back, so the file passes the name check and fails only when
        // the simulation is loaded.
        contents.moduleName = QStringLiteral("Tessel");
        contents.simulationBytes = QByteArray("not a simulation");
        const QString damaged = path(QStringLiteral("damaged.orvel"));
        QVERIFY(CSimulationFile::writeFile(damaged, contents));
        QCOMPARE(m.startOpenSimulation(damaged, -1), qint64(-1));
        QCOMPARE(m_gui.m_messages.size(), 1);
        // Only the beginning is fixed, as the rest is the loader's own reason. On failure the
        // whole message is printed.
        QVERIFY2(m_gui.m_messages.first().startsWith("Open Simulation: Failed to open the selected file\n" + damaged
                                                     + " (taken for a case file): the "),
                 qPrintable(m_gui.m_messages.first()));
        QCOMPARE(registered(), before);
        QVERIFY(!QApplication::overrideCursor());

        m_gui.m_messages.clear();
        QCOMPARE(m.startOpenSimulation(path(QStringLiteral("missing.orvel")), -1), qint64(-1));
        QCOMPARE(m_gui.m_messages, QStringList{"Open Simulation: Failed to open the selected file\n"
                                               + path(QStringLiteral("missing.orvel"))
                                               + " (taken for a case file): No such file or directory"});
        QCOMPARE(registered(), before);
    }

    // A full disk: the old file stays, the path and saved bytes too.
    void fullDisk()
    {
        REQUIRE_PEER(geteuid() == 0, "root, to mount a small tmpfs");
        const QString mount = path(QStringLiteral("tiny"));
        QVERIFY(QDir().mkpath(mount));
        // execute() returns the exit code, or a negative number if the program could not be run,
        // so only 0 counts as mounted.
        const bool mounted =
            QProcess::execute(QStringLiteral("mount"), {"-t", "tmpfs", "-o", "size=64k", "tmpfs", mount}) == 0;
        REQUIRE_PEER(mounted, "a tmpfs mount (mount -t tmpfs)");
        // Unmounts when the function is left, also through a failing check, which returns early.
        // Locals declared after it are destroyed first, so the filler file is closed by then and
        // does not keep the mount busy.
        struct SUnmount
        {
            QString path;
            ~SUnmount() { QProcess::execute(QStringLiteral("umount"), {path}); }
        } unmount{mount};

        CTestSolverModule& m = *m_solver;
        m_window.m_view = ++m_nextView;
        const qint64 id = m.startNewSimulation();
        const QString target = QDir(mount).filePath(QStringLiteral("case.orvel"));
        // The first save is made while there is still room. It supplies the old file and the saved
        // bytes that must survive.
        QVERIFY(m.startSaveSimulation(target, id));
        const QByteArray old = readAll(target);
        const QByteArray saved = document(id)->getSavedSimulationBytes();
        QFile filler(QDir(mount).filePath(QStringLiteral("filler")));
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray chunk(4096, 'x');
        // QFile buffers, so write() may accept a chunk that the disk has no room for; flush()
        // brings that out. The loop stops at whichever of the two fails first.
        while (filler.write(chunk) == chunk.size() && filler.flush()) {
        }
        filler.close();
        // A bigger simulation that cannot fit.
        document(id)->setParameter(QStringLiteral("Notes"), QString(40000, QLatin1Char('n')), QString());
        m_gui.m_messages.clear();
        // The document has changed by now, so the comparisons below tell the old state from the
        // new one.
        QVERIFY(!m.startSaveSimulation(target, id));
        QCOMPARE(m_gui.m_messages,
                 QStringList{"Save Simulation: Failed to write the selected file\n" + target
                             + ": No space left on device"});
        // File and saved bytes both still describe the first save, so they go on matching each
        // other after the failure.
        QCOMPARE(readAll(target), old);
        QCOMPARE(document(id)->getSavedSimulationBytes(), saved);
        QCOMPARE(document(id)->getFilePath(), target);
    }

    // ---- Analysis and refresh -----------------------------------------------------------

    void analyse()
    {
        CTestUnsModule& m = *m_base;
        m_window.m_view = ++m_nextView;
        const int before = registered();
        // The log's answers decide how far the analysis gets. Here the layout is refused, so
        // "layout:" is the only call and the simulation is no longer registered afterwards.
        m.m_log.importAnswer = false;
        QCOMPARE(m.startAnalyzeSimulation(QStringLiteral("ignored"), -1), qint64(-1));
        QCOMPARE(registered(), before);
        QCOMPARE(m.m_log.calls.size(), 1);
        QVERIFY(m.m_log.calls[0].startsWith("layout:"));

        m.m_log.calls.clear();
        m.m_log.importAnswer = true;
        // The layout succeeds and loading fails: two calls, and again nothing stays registered.
        m.m_log.loadAnswer = false;
        QCOMPARE(m.startAnalyzeSimulation(QString(), -1), qint64(-1));
        QCOMPARE(registered(), before);
        QCOMPARE(m.m_log.calls.size(), 2);
        QVERIFY(m.m_log.calls[1].startsWith("load:"));
        QVERIFY(!QApplication::overrideCursor());

        m.m_log.calls.clear();
        m.m_log.loadAnswer = true;
        // The window gathers the zoomed views over the whole run, so it is cleared to show that
        // this analysis zooms its own view exactly once.
        m_window.m_zoomed.clear();
        const qint64 view = ++m_nextView;
        const qint64 id = m.startAnalyzeSimulation(QString(), view);
        QVERIFY(id >= 0);
        // Both steps get the id that is returned in the end, so the simulation is registered
        // before its layout is read.
        QCOMPARE(m.m_log.calls, (QStringList{"layout:" + QString::number(id), "load:" + QString::number(id)}));
        QCOMPARE(document(id)->getOpenMode(), qint64(2));
        QCOMPARE(SimulationManager()->getSimulationViewIdList(id), QVector<qint64>{view});
        QCOMPARE(m_window.m_zoomed, QVector<qint64>{view});
        QVERIFY(m.enableSaveSimulation(id));
        QVERIFY(m.canRefreshSimulation(id));
        QVERIFY(!QApplication::overrideCursor());
    }

    void refresh()
    {
        CTestUnsModule& m = *m_base;
        QStringList offered;
        QString answer;
        // The answerer holds references, so the test changes its choice by assigning to answer. An
        // empty answer stands for a dismissed menu. init() removes the answerer before the next
        // test, when these locals are gone.
        CUnstructuredModule::setPopupMenuAnswerer([&](const QStringList& entries) {
            offered = entries;
            return answer;
        });
        // Mode 0, a case being set up, has no results to refresh. The check is made by both the
        // query and the command.
        const qint64 edit = newSimulation(kTestType, 0);
        QVERIFY(!m.canRefreshSimulation(edit));
        QVERIFY(!m.startRefreshSimulation(edit));
        // The right mode is not enough if the simulation belongs to another module.
        QVERIFY(!m.canRefreshSimulation(newSimulation(kOtherType, 2)));

        // One time code: at once, no menu.
        const qint64 id = newSimulation(kTestType, 2);
        document(id)->addTimeCode(1.0, 1);
        QVERIFY(m.canRefreshSimulation(id));
        QVERIFY(m.startRefreshSimulation(id));
        // The answerer fills offered whenever a menu is asked for, so an empty list shows that
        // there was none.
        QVERIFY(offered.isEmpty());
        QCOMPARE(m.m_log.calls, QStringList{"refresh:" + QString::number(id)});

        // Two: the menu; dismissed changes nothing.
        document(id)->addTimeCode(2.0, 2);
        m.m_log.calls.clear();
        // answer is still empty here, so the menu was shown but nothing was chosen, and the
        // command reports false.
        QVERIFY(!m.startRefreshSimulation(id));
        QCOMPARE(offered, (QStringList{"Load additional transient data", "Reload all simulations' data"}));
        QVERIFY(m.m_log.calls.isEmpty());
        answer = offered[0];
        QVERIFY(m.startRefreshSimulation(id));
        answer = offered[1];
        QVERIFY(m.startRefreshSimulation(id));
        // The first entry leads to loading additional data and the second to the full refresh that
        // a single time code starts directly.
        QCOMPARE(m.m_log.calls,
                 (QStringList{"additional:" + QString::number(id), "refresh:" + QString::number(id)}));
        QVERIFY(!QApplication::overrideCursor());
    }

    // The case closed by a timer while a command paints its wait cursor:
    // the command stops there and reads nothing freed (the sanitizer build
    // tells).
    void commandsOnACaseThatCloses_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("analysis") << "analyse";
        QTest::newRow("refresh") << "refresh";
        QTest::newRow("display import") << "display";
    }
    void commandsOnACaseThatCloses()
    {
        QFETCH(QString, command);
        CTestUnsModule& m = *m_base;
        m.m_log.importAnswer = true;
        m.m_log.loadAnswer = true;
        // Set up so that refresh and display import would both go through if it stayed open:
        // analysed mode, one time code so that no menu comes up, and a folder with a display file.
        const qint64 existing = newSimulation(kTestType, 2);
        document(existing)->addTimeCode(1.0, 1);
        document(existing)->setParameter(QStringLiteral("Directory"), m_dir.path(), QString());
        QVERIFY(writeAll(path(QStringLiteral("closing.disp")), "{}"));
        // The analysis gets a fresh view, so the timer removes only the simulation being analysed.
        // The other two commands work on the existing one in the active view.
        const qint64 view = command == QLatin1String("analyse") ? ++m_nextView : m_window.m_view;
        QTimer closing;
        closing.setSingleShot(true);
        // Removes every simulation shown in the chosen view. The ids are copied before the loop
        // because removing changes the manager's list.
        connect(&closing, &QTimer::timeout, [view]() {
            const QVector<qint64> ids = SimulationManager()->getSimulationIdList();
            for (qint64 id : ids)
                if (SimulationManager()->getSimulationViewIdList(id).contains(view))
                    SimulationManager()->removeSimulation(id, view);
        });
        // A zero timer fires as soon as events are processed. Nothing does that before the command
        // runs, so the case closes in the middle of the command and not ahead of it.
        closing.start(0);
        const int before = registered();
        if (command == QLatin1String("analyse")) {
            QCOMPARE(m.startAnalyzeSimulation(QString(), view), qint64(-1));
            // The timer has already removed the new simulation, and the command adds or removes
            // nothing further.
            QCOMPARE(registered(), before);
        } else if (command == QLatin1String("refresh")) {
            QVERIFY(!m.startRefreshSimulation(existing));
            QVERIFY(!SimulationManager()->getSimulation(existing));
        } else {
            SListAnswer answer;
            m.getImportAnalyzeDispAction()->trigger();
            // The import ends before its dialog opens, although there is a file to offer.
            QVERIFY(!answer.seen);
            QVERIFY(!SimulationManager()->getSimulation(existing));
        }
        // The timer has fired, so the case really was closed while the command was running.
        QVERIFY(!closing.isActive());
        // A "layout:" entry is allowed for the analysis; the steps that would load or refresh data
        // must not be reached.
        QVERIFY(!m.m_log.calls.join(' ').contains(QStringLiteral("load:")));
        QVERIFY(!m.m_log.calls.join(' ').contains(QStringLiteral("refresh:")));
        QVERIFY(!QApplication::overrideCursor());
    }

    // The display files under "Directory": reverse order, the current one
    // pinned bold on top, links not followed, an empty folder name searches
    // nothing, and the refresh box.
    void displayImport()
    {
        CTestUnsModule& m = *m_base;
        const QString folder = path(QStringLiteral("results"));
        QVERIFY(QDir().mkpath(folder + "/sub"));
        // One file lies in a subfolder, which the search must enter, and one has another suffix,
        // which it must leave out.
        for (const char* name : {"a.disp", "b.disp", "sub/c.disp", "notes.txt"})
            QVERIFY(writeAll(folder + "/" + name, "{}"));
        // A link loop and a link to a folder with a display file elsewhere.
        const QString outside = path(QStringLiteral("outside"));
        QVERIFY(QDir().mkpath(outside));
        QVERIFY(writeAll(outside + "/x.disp", "{}"));
        // Following this link would lead from the folder back into itself, over and over.
        QVERIFY(QFile::link(folder, folder + "/sub/loop"));
        QVERIFY(QFile::link(outside, folder + "/far"));

        // Edit mode, the current file one of them, the refresh box checked:
        // only the import.
        const qint64 id = newSimulation(kTestType, 0);
        document(id)->setParameter(QStringLiteral("Directory"), folder, QString());
        document(id)->setDisplayFilePath(folder + "/a.disp");
        {
            SListAnswer answer;
            // Row 0 is the pinned current file, so row 1 is sub/c.disp, the first of the others.
            answer.row = 1;
            answer.refresh = true;
            m.getImportAnalyzeDispAction()->trigger();
            QVERIFY(answer.seen);
            QCOMPARE(answer.title, QStringLiteral("Import Analyze Display"));
            QCOMPARE(answer.headline, QStringLiteral("Available Display Files"));
            // In reverse order the files are sub/c.disp, b.disp, a.disp. The current a.disp is
            // moved to the top, not listed twice, and is the row selected on opening.
            QCOMPARE(answer.rows, (QStringList{"a.disp|" + folder + "/a.disp|1", "c.disp|" + folder + "/sub/c.disp|0",
                                               "b.disp|" + folder + "/b.disp|0", "selected 0"}));
        }
        QCOMPARE(document(id)->m_imports,
                 QStringList{folder + "/sub/c.disp@" + QString::number(m_window.m_view)});
        // The box was checked, but a case being set up cannot be refreshed, so the log stays
        // empty.
        QVERIFY(m.m_log.calls.isEmpty());

        // Analysed, a current file that is not among them, refresh checked.
        const qint64 analysed = newSimulation(kTestType, 2);
        document(analysed)->setParameter(QStringLiteral("Directory"), folder, QString());
        document(analysed)->setDisplayFilePath(outside + "/x.disp");
        {
            SListAnswer answer;
            answer.row = 0;
            answer.refresh = true;
            m.getImportAnalyzeDispAction()->trigger();
            // The pinned file from outside, the three files of the folder and the "selected" line
            // make five. A pinned file need not be in the folder searched.
            QCOMPARE(answer.rows.size(), 5);
            QCOMPARE(answer.rows[0], "x.disp|" + outside + "/x.disp|1");
        }
        QCOMPARE(document(analysed)->m_imports, QStringList{outside + "/x.disp@" + QString::number(m_window.m_view)});
        // The same checked box now does cause a refresh, as this simulation is an analysed one.
        QCOMPARE(m.m_log.calls, QStringList{"refresh:" + QString::number(analysed)});

        // Cancelled: nothing.
        {
            SListAnswer answer;
            answer.row = -1;
            m.getImportAnalyzeDispAction()->trigger();
            QVERIFY(answer.seen);
        }
        // Still the one import made above, so the cancelled dialog added none.
        QCOMPARE(document(analysed)->m_imports.size(), 1);

        // No "Directory": nothing searched, not even the current folder.
        const QString current = QDir::currentPath();
        // The current folder now holds display files. A search that took an empty name for the
        // current folder would find them and open the dialog.
        QVERIFY(QDir::setCurrent(folder));
        const qint64 bare = newSimulation(kTestType, 2);
        {
            SListAnswer answer;
            m.getImportAnalyzeDispAction()->trigger();
            // Gives the 5 ms timer several turns, so a dialog that opened late would still be
            // noticed.
            QTest::qWait(20);
            QVERIFY(!answer.seen);
        }
        // The current folder belongs to the whole process and has to be restored for the tests
        // that follow.
        QVERIFY(QDir::setCurrent(current));
        QVERIFY(document(bare)->m_imports.isEmpty());
        QVERIFY(!QApplication::overrideCursor());
    }

    // The Selka and Dravo modules on the bases: their lists, names and the
    // Create Coordinate Surface action, which Dravo hides while a case is
    // being set up.
    void selkaAndDravoModules()
    {
        CSelkaModule selka;
        CDravoModule dravo;
        for (CUnstructuredSolverModule* module : {static_cast<CUnstructuredSolverModule*>(&selka),
                                                  static_cast<CUnstructuredSolverModule*>(&dravo)}) {
            module->initializeData();
            const bool isDravo = module == &dravo;
            QCOMPARE(module->getInstructionFileName(), isDravo ? QStringLiteral("dravo.ins") : QStringLiteral("selka.ins"));
            QCOMPARE(texts(module->getImportActionList()), (QStringList{"STAR CD...", "CGNS...", "Analyze Display..."}));
            QCOMPARE(texts(module->getExportActionList()), QStringList{"Input File..."});
            QCOMPARE(module->getItemTypeName(0), QStringLiteral("Block"));
            QCOMPARE(module->getItemTypeName(1), QStringLiteral("Log"));
            // startNewSimulation() uses the window's active view, so each module gets a view of
            // its own.
            m_window.m_view = ++m_nextView;
            const qint64 edit = module->startNewSimulation();
            QVERIFY(edit >= 0);
            QCOMPARE(SimulationManager()->getSimulation(edit)->getModuleType(), module->getModuleType());
            QVERIFY(!module->canRefreshSimulation(edit));
            QCOMPARE(module->getCategoryMaskList(edit), (QVector<qint64>{1, 2, 4, 8, 16, 64, 32}));
            QCOMPARE(module->getMask(edit), qint64(127));
            module->showWidgets(edit);
            // The setup case is where the two modules differ: Selka shows the action, Dravo does
            // not. The ISO surface action next to it is visible in both.
            QCOMPARE(module->getCreateCoordinateSurfaceAction()->isVisible(), !isDravo);
            QVERIFY(module->getCreateISOSurfaceAction()->isVisible());
            // The analysed case is built by hand, without files to analyse. Its mode is set before
            // it is registered, as in newSimulation().
            ISimulation* analysed = module->createSimulationInstance();
            module->setSimulationOpenMode(analysed, module->getFullAnalysisOpenMode());
            QCOMPARE(module->getSimulationOpenMode(analysed), qint64(2));
            const qint64 id = SimulationManager()->addSimulation(analysed, m_window.m_view);
            QVERIFY(module->canRefreshSimulation(id));
            module->showWidgets(id);
            // Once the case is an analysed one, the action is visible for Dravo too.
            QVERIFY(module->getCreateCoordinateSurfaceAction()->isVisible());
        }
    }

    // ---- Instruction file ---------------------------------------------------------------

    void instructionFile()
    {
        REQUIRE_PEER(QFileInfo::exists(QStringLiteral("/usr/bin/xxd")), "xxd");
        CTestSolverModule& m = *m_solver;
        const qint64 id = newSimulation(kTestType);
        const QString work = path(QStringLiteral("work"));
        QVERIFY(QDir().mkpath(work));
        CProcess* process = document(id)->getProcess();
        // The process is started with a folder that ends in a slash, and a folder without one is
        // set near the end of the test; both forms occur as a working directory.
        process->m_workingDirectory = work + "/";
        process->start(standinSolverPath(), {QStringLiteral("forever")}, false);
        QTRY_VERIFY_WITH_TIMEOUT(document(id)->getIsRunning(), 10000);

        QStringList offered;
        // Takes the second entry, "Stop Run (save data)", which writes the instruction file
        // instead of killing the process.
        CUnstructuredModule::setPopupMenuAnswerer([&](const QStringList& entries) {
            offered = entries;
            return entries.value(1);
        });
        const QString file = work + "/tessel.ins";
        // Longer than the instruction, so that writing without truncating would leave a tail of
        // the old text behind.
        QVERIFY(writeAll(file, "previous content that is longer\n"));
        m.getStopRunAction()->trigger();
        QCOMPARE(offered, (QStringList{"Kill Run (without saving data)", "Stop Run (save data)"}));
        // The plain hex dump shows the exact bytes, so a carriage return or a lost line end would
        // be seen. The same five bytes are read back as text below.
        QCOMPARE(run(QStringLiteral("/usr/bin/xxd"), {"-p", file}), QStringLiteral("73746f700a"));
        m.getStopRunAction()->trigger();
        // The second stop replaces the first, so the file has one line and not two.
        QCOMPARE(readAll(file), QByteArray("stop\n"));
        // Writing the instruction does not end the run by itself; the process is left to act on
        // the file.
        QVERIFY(document(id)->getIsRunning());
        QVERIFY(m_gui.m_messages.isEmpty());

        // Several instructions, one a line; none at all writes nothing.
        m.SlotInstructRun({QStringLiteral("cfl 2"), QStringLiteral("save")});
        // The earlier "stop" is gone: each call writes the file anew with its own lines only.
        QCOMPARE(readAll(file), QByteArray("cfl 2\nsave\n"));
        // An empty list leaves the file as it was instead of emptying it.
        m.SlotInstructRun({});
        QCOMPARE(readAll(file), QByteArray("cfl 2\nsave\n"));

        // A missing working folder.
        process->m_workingDirectory = work + "/gone/";
        m.getStopRunAction()->trigger();
        // The module puts a slash between folder and file name even if the folder ends in one,
        // hence the double slash. The failure gives one message with the system's reason at its
        // end.
        QCOMPARE(m_gui.m_messages,
                 QStringList{"Error: Failed to open instruction file for writing (" + work + "/gone//tessel.ins)\n"
                             + work + "/gone//tessel.ins: No such file or directory"});
        process->m_workingDirectory = work;

        // The run ends while the menu is open: the choice is ignored.
        QVERIFY(QFile::remove(file));
        // Kills the process from within the menu and waits for its end before answering. The run
        // was alive when the menu opened and is over when the choice comes back, so the module has
        // to check again.
        CUnstructuredModule::setPopupMenuAnswerer([&](const QStringList& entries) {
            process->kill();
            process->m_process.waitForFinished(10000);
            return entries.value(1);
        });
        m.getStopRunAction()->trigger();
        QVERIFY(!document(id)->getIsRunning());
        QVERIFY(!QFile::exists(file));
        // Not running: no menu at all.
        offered.clear();
        CUnstructuredModule::setPopupMenuAnswerer([&](const QStringList& entries) {
            offered = entries;
            return entries.value(1);
        });
        m.getStopRunAction()->trigger();
        QVERIFY(offered.isEmpty());
        // The check for a running process also guards the direct call, not only the way through
        // the menu.
        m.SlotInstructRun({QStringLiteral("stop")});
        QVERIFY(!QFile::exists(file));
    }
};

} // namespace tst_unstructuredmodule

using tst_unstructuredmodule::TestUnstructuredModule;
// Supplies a main() with the application object that the widgets need. The class is declared in
// this source file, so its generated meta-object code has to be included below it.
QTEST_MAIN(TestUnstructuredModule)
#include "tst_unstructuredmodule.moc"
