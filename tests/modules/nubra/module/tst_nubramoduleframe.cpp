// The Nubra module's frame on real Nubra cases and their selectables: which
// actions each selection, open mode and run state enables, the context menu
// that follows, one action reached from every place it sits, what the module
// shows for cases of either mode and of another module, the view masks and
// categories, the creation commands with their undo steps, unifying the
// occurrences of a zone, and the import and export commands on real files.
#include "core/preferences.h"
#include "dialogs/documentgui.h"
#include "dialogs/filebrowser.h"
#include "dialogs/listdialog.h"
#include "io/gridio.h"
#include "docks/dockwidget.h"
#include "io/dataservices.h"
#include "modules/nubra/items/body.h"
#include "modules/nubra/selectables/nubrabcselectable.h"
#include "modules/nubra/module/nubramodule.h"
#include "modules/nubra/items/phantom.h"
#include "modules/nubra/docks/solver/solverdatadock.h"
#include "remote/process.h"
#include "simulation/camera.h"
#include "simulation/widgetmanager.h"
#include "support/modalsteps.h"
#include "support/selectioncase.h"
#include "support/stubmainwindow.h"
#include "support/testsimulation.h"
#include "../unstructured/support/boxanswers.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

namespace tst_nubramoduleframe {

using namespace selectioncase;

namespace {

// The stand-in window: one active view, whose active case the registry knows.
class CFrameWindow : public CStubMainWindow
{
public:
    // -1 means that no view is active. newCase overwrites it with the view of the new case, and
    // tests set it back to -1 to run a command with nothing active.
    qint64 m_view = -1;
    qint64 getActiveViewId() const override { return m_view; }
    qint64 getActiveSimulationId(qint64 viewId) const override
    {
        // The registry is asked at each call, so the answer follows what newCase registers and
        // what a test removes, without a second copy of the id kept here.
        return SimulationManager()->getActiveSimulationId(viewId);
    }
};

// The order counts: menusAndToolbars compares the condition menu's entries with this list one by
// one. "Pressure Inlet" stands both here and in kUnavailable, so lists built from the two can hold
// it twice.
const QStringList kBCNames = {"Wall", "Farfield", "Symmetry", "Axis", "Intake", "Periodic", "Emesh", "Omesh",
                              "Pressure Inlet", "None"};

// The commands this version offers but does not carry out: disabled
// whatever the case and the selection.
const QStringList kUnavailable = {"Possible Force Overlap...", "Solution Interpolation Tool...",
                                  "export Partial Input File...", "Pressure Inlet"};

// Adds the condition names and their tool button to a list of disabled names, for the selections
// that allow no boundary condition.
QStringList withBC(QStringList names)
{
    // "BC button" is the key namedActions gives the tool button, so the spelling must stay the
    // same in both places.
    return names + kBCNames + QStringList{"BC button"};
}

// Icons have no comparison of their own, so both are drawn at 24 pixels and the images compared.
// The null check comes first because an unset icon and a path that does not load would both give
// an empty image and count as equal.
bool sameIcon(const QIcon& icon, const QString& path)
{
    return !icon.isNull() && icon.pixmap(24).toImage() == QIcon(path).pixmap(24).toImage();
}

// Texts of a menu's entries: "-" for a separator, a submenu by its title.
QStringList entries(const QWidget& menu)
{
    // The entries keep the order in which the widget holds them, so a comparison with the result
    // checks the order as well as the content.
    QStringList list;
    for (QAction* action : menu.actions())
        list << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return list;
}

// Takes a QWidget because the callers search menus as well as a tool button. The first action with
// exactly this text wins, and nullptr tells that none has it.
QAction* entry(QWidget* widget, const QString& text)
{
    for (QAction* action : widget->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

// The same search over a plain list, for the import and export actions, which the module hands out
// as lists and not inside a menu.
QAction* named(const QVector<QAction*>& actions, const QString& text)
{
    for (QAction* action : actions)
        if (action->text() == text)
            return action;
    return nullptr;
}

// Makes the parent folder first, so a path such as "sub/c.disp" can be written into a fresh
// folder. A file that exists is replaced. The result is false when the file cannot be opened or
// takes fewer bytes than given.
bool writeText(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// Accepts every message box that opens while it lives and keeps
// "title|text" of each.
class CMessageBoxes : public QObject
{
public:
    // A command that shows a modal box does not return until the box closes, but the box's own
    // event loop still delivers timer events. Polling every 10 ms therefore reaches the box while
    // the test is blocked inside trigger().
    CMessageBoxes()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                // A box can still be the active one at the next tick, so the box handled last is
                // remembered and not recorded twice.
                if (box->isVisible() && box != m_last) {
                    m_last = box;
                    m_seen << box->windowTitle() + QLatin1Char('|') + box->text();
                    box->accept();
                }
            }
        });
        m_timer.start(10);
    }
    // Holds the boxes in the order they appeared. Tests compare it with the full list they expect,
    // so an unexpected box fails them too.
    QStringList m_seen;

private:
    QTimer m_timer;
    QMessageBox* m_last = nullptr;
};

// A global log of one execution whose zone "w" of 3 x 4 x 5 nodes lies on
// block 1 of "grid.x" beside it; a malformed range makes the reader refuse
// it after the zone was made.
QByteArray globalLog(bool malformed)
{
    // Both forms share the zone lines and differ in the condition line alone. The size 3 x 4 x 5
    // is that of the single block the tests write to "grid.x", which is why the reference ends in
    // ":1".
    const QStringList lines{"# Execution H-hour: 2026-12-19 08:00",
                            "#### boundary conditions and grid topology ####",
                            "# zone w",
                            "# zone size: 3 x 4 x 5",
                            "# grid file: grid.x:1",
                            malformed ? "# Imin; i=1,4; noslip" : "# Jmin; k=1,5; i=2,9; noslip",
                            "#################################",
                            "##### Execution #####",
                            "iteration 1 residual 1e-3"};
    // join puts line breaks between the lines only, so the last line gets its own here.
    return lines.join(QLatin1Char('\n')).toUtf8() + '\n';
}

} // namespace

// Each test calls newCase for a fresh case on a fresh view, while the module, the window and the
// grid folder are shared by the whole run. Whatever a test changes in the shared objects or in
// static settings must therefore be put back, by the test itself or in cleanup.
class TestNubraModuleFrame : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Registered as the main window from initTestCase to cleanupTestCase. The module's commands
    // find the active view and case through it.
    CFrameWindow m_window;
    // Fetched from the module manager in initTestCase and shared by all tests, so checked masks
    // and enabled actions carry over from one test to the next unless they are reset.
    CNubraModule* m_module = nullptr;
    // newCase raises the number before using it, so the first case gets view 7101 and no view id
    // comes twice in a run.
    qint64 m_view = 7100;
    // The case made by the last newCase. It is null between tests, because cleanup clears it
    // before the views are removed.
    CNubraSimulation* m_case = nullptr;

    // Selectables are asked for by view, so this must be read after newCase, which moves on to a
    // new view.
    qint64 view() const { return m_view; }
    // Looks the action up by its visible text, so renaming a command in the module breaks these
    // tests at this point.
    QAction* action(const QString& text) const { return m_module->getCommandAction(text); }
    // Every action refreshActions sets or leaves, by a name of its own.
    QMap<QString, QObject*> namedActions() const
    {
        // Maps a name to an action or a tool button, with QObject as their common base. Disabled
        // state and visibility are both read through this map, so a command added to the module
        // goes unchecked until it is named here.
        QMap<QString, QObject*> map;
        const QStringList texts = {"Surface", "Coordinate Surface", "ISO Surface", "Streamlines", "Vertex",
                                   "Extreme Point", "Envelope", "Body", "Formation", "Integrator", "Force Overlap",
                                   "Region", "Ellipse", "Ellipsoid", "Cylinder", "Fan", "Modify",
                                   "Possible Force Overlap...", "Unify item data", "Solution Interpolation Tool...",
                                   "Create Sweep Simulations...", "Solver...", "Start Run...", "Stop Run",
                                   "Run Instructions..."};
        for (const QString& text : texts + kBCNames)
            map[text] = action(text);
        map[QStringLiteral("BC button")] = m_module->getBCToolButton();
        map[QStringLiteral("phantom button")] = m_module->getPhantomToolButton();
        // Import and export share the texts "Plot3D..." and "Simulation...". The prefix keeps
        // "import Plot3D..." and "export Plot3D..." apart, where one would otherwise overwrite the
        // other in the map.
        for (QAction* a : m_module->getImportActionList())
            map[QStringLiteral("import ") + a->text()] = a;
        for (QAction* a : m_module->getExportActionList())
            map[QStringLiteral("export ") + a->text()] = a;
        return map;
    }
    QStringList disabledNames() const
    {
        // Gives the complete set of disabled names, so a comparison fails for an action wrongly
        // enabled as well as for one wrongly disabled.
        QStringList list;
        const QMap<QString, QObject*> map = namedActions();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            // QObject has no isEnabled, and QAction and QWidget each bring their own. What is not
            // an action is therefore taken as a widget, which holds for the two tool buttons.
            const bool enabled = qobject_cast<QAction*>(it.value()) ? qobject_cast<QAction*>(it.value())->isEnabled()
                                                                     : qobject_cast<QWidget*>(it.value())->isEnabled();
            if (!enabled)
                list << it.key();
        }
        // The expected list is sorted in the same way before the two are compared, so the data
        // rows may name actions in any order.
        list.sort();
        return list;
    }
    // Mode 0 is an editable case and mode 2 an analysed run. The mode is set before the case
    // becomes active and before showWidgets, which picks the visible actions by it.
    void newCase(qint64 mode)
    {
        m_case = registeredCase(++m_view);
        m_case->setOpenMode(mode);
        // The window must point at the new view, or the commands triggered later would look for
        // their case in the view of the test before.
        m_window.m_view = m_view;
        SimulationManager()->setActiveSimulationId(m_view, m_case->getId());
        // As the main window does for the active case: hidden actions stay
        // disabled.
        m_module->showWidgets(m_case->getId());
    }
    // The zones refer to the grid that initTestCase wrote once into the shared folder. Two zones
    // on the same block count as occurrences of each other, which unifyOccurrences builds on.
    CZone* zone(qint64 block, const QString& name) { return rowZone(m_case, m_dir.path(), block, name); }
    // A selectable belongs to one view, so the result is good for the current case's view and must
    // be fetched again after another newCase.
    ISelectable* mainOf(CItem* item) { return item->getMainSelectable(view()); }
    // Undoing a step lowers this count again, so after one command and one undo it is back to what
    // it was.
    int undoCount() const { return m_case->getUndoList().size(); }
    QAction* importAction(const QString& text) const { return named(m_module->getImportActionList(), text); }
    QAction* exportAction(const QString& text) const { return named(m_module->getExportActionList(), text); }
    // A fresh folder under the test's folder.
    QString folder(const QString& name) const
    {
        // Files left by an earlier data row would falsify the directory listings, so the folder is
        // emptied before it is made again. The path ends in a slash, and callers append file names
        // directly.
        const QString path = m_dir.filePath(name);
        QDir(path).removeRecursively();
        QDir().mkpath(path);
        return path + QLatin1Char('/');
    }
    // Every file dialog answered by caption; others get an empty answer.
    static void answer(const QString& caption, const QString& path)
    {
        // The lambda copies both strings because it runs long after this call has returned. The
        // answerer is static and stays in force until it is replaced or cleanup clears it. With an
        // empty caption and path each dialog is answered as cancelled.
        CFileBrowser::setAnswerer([caption, path](const QString& asked, const QString&) {
            return asked == caption ? path : QString();
        });
    }

private slots:
    // Runs once before all tests. The module must be installed before the manager can hand it out,
    // and the grid must be written before any zone refers to it.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        installDataServices();
        installNubraModule();
        // QSignalSpy stores signal arguments as QVariant. Without these registrations it could not
        // record selectables, and the tests on opened items would have nothing to read.
        qRegisterMetaType<ISelectable*>();
        qRegisterMetaType<QVector<ISelectable*>>();
        QVERIFY(writeRow(m_dir.path()));
        // The manager returns the general module type. The cast gives access to the calls special
        // to this module and yields null if another type was installed.
        m_module = dynamic_cast<CNubraModule*>(ModuleManager()->getModule(MODULE_NUBRA));
        QVERIFY(m_module);
        m_module->initializeData();
        WidgetManager()->addWidget(&m_window, WIDGET_MAIN_WINDOW);
        Preferences()->setParameter(QStringLiteral("Data.DefaultFace"), 4LL, 4LL);
    }
    // The window is a member of this object, so the manager must drop its pointer before the
    // window is destroyed.
    void cleanupTestCase() { WidgetManager()->removeWidget(&m_window); }
    // Runs after each test and each data row, also when a check has failed and left the test
    // early. Resets that later tests depend on are therefore placed here and not at the end of a
    // test.
    void cleanup()
    {
        // Some answerers hold references to local variables of the test, such as its list of
        // captions or its timer, and must not stay callable once it has returned.
        CFileBrowser::setAnswerer(nullptr);
        CFileBrowser::setFilesAnswerer(nullptr);
        CNubraSimulation::setBlockChooser(nullptr);
        // The masks belong to the shared module. The masks test begins by requiring all of them to
        // be checked, so one left unchecked by a failed row would spoil the next.
        for (QAction* mask : m_module->getMaskActionList())
            mask->setChecked(true);
        // Cleared before the views go, so that no pointer to a removed case is left for the next
        // test.
        m_case = nullptr;
        removeAllViews();
    }

    // ---- Unify item data --------------------------------------------------------------
    // A zone placed three times (and one elsewhere): the question counts the
    // other two; Yes copies the chosen zone's data in one undo step; No, two
    // selected, data already equal or an analysed run change nothing.
    void unifyOccurrences()
    {
        newCase(0);
        // The first three zones lie on the same block and so are occurrences of one another. The
        // fourth lies on another block and must stay out of the count and of the copying.
        const QVector<CZone*> zones = {zone(0, "Chosen"), zone(0, "Second"), zone(0, "Third"), zone(1, "Elsewhere")};
        // The first two zones get different notes and the third none, so that a copy can be told
        // from data that happened to be equal.
        zones[0]->setParameter(QStringLiteral("1D.Note"), QStringLiteral("chosen"), QString());
        zones[0]->setParameter(QStringLiteral("BC.1.Marker"), 3LL, 0LL);
        zones[1]->setParameter(QStringLiteral("1D.Note"), QStringLiteral("old"), QString());
        // Ids are kept instead of pointers, and the zones are looked up at each reading. The
        // comparison then holds even if undo puts other objects in place of the first ones.
        QVector<qint64> ids;
        for (CZone* z : zones)
            ids << z->getItemId();
        const auto data = [this, &ids]() {
            QVector<QByteArray> list;
            for (qint64 id : ids)
                list << m_case->getItem(id, 0)->getItemData();
            return list;
        };
        const QVector<QByteArray> before = data();
        // Guards the test itself: if the data were equal from the start, the later checks for
        // equality would prove nothing.
        QVERIFY(before[0] != before[1] && before[1] != before[2]);
        // Returns the texts of the questions that appeared. An empty list means the command gave
        // up before asking, which differs from a question answered with No.
        const auto unify = [this](QMessageBox::StandardButton answer) {
            CBoxAnswers boxes;
            boxes.answer(QStringLiteral("Unify Data"), answer);
            m_module->SlotUnifyData();
            return boxes.texts;
        };
        // The 2 in the text counts the other occurrences, Second and Third, and not the chosen
        // zone.
        const QString question =
            QStringLiteral("Unify Data|Would you like to unify the data of 'Chosen' with its 2 occurrence(s)?");

        // With two items selected it is not clear whose data should win, so no question is
        // expected even though Yes stands ready.
        selectOnly(m_case, view(), {mainOf(zones[0]), mainOf(zones[1])});
        QVERIFY(unify(QMessageBox::Yes).isEmpty());
        selectOnly(m_case, view(), {mainOf(zones[0])});
        // No after the question must leave the data of all four zones byte for byte as it was.
        QCOMPARE(unify(QMessageBox::No), QStringList{question});
        QCOMPARE(data(), before);
        // The same selection in an analysed run must not even raise the question. The mode is put
        // back at once for the steps below.
        m_case->setOpenMode(2);
        QVERIFY(unify(QMessageBox::Yes).isEmpty());
        m_case->setOpenMode(0);
        // One check covers all three refusals above: none of them may leave an undo step behind.
        QCOMPARE(undoCount(), 0);

        // The selection still holds the first zone alone from the step before, so this is the same
        // question, now answered with Yes.
        QCOMPARE(unify(QMessageBox::Yes), QStringList{question});
        QCOMPARE(undoCount(), 1);
        const QVector<QByteArray> unified = data();
        QCOMPARE(unified[1], unified[0]);
        QCOMPARE(unified[2], unified[0]);
        // The zone on the other block keeps its own data.
        QCOMPARE(unified[3], before[3]);
        // The name belongs to the copied data: the zone created as Third is now called Chosen.
        QCOMPARE(m_case->getItem(ids[2], 0)->getName(0), QStringLiteral("Chosen"));
        QCOMPARE(m_case->getItem(ids[2], 0)->getParameterInt(QStringLiteral("BC.1.Marker"), 0), 3LL);
        // Every copy equal now: Yes leaves no further step.
        QCOMPARE(unify(QMessageBox::Yes), QStringList{question});
        QCOMPARE(undoCount(), 1);
        // The two copies were one step, so a single undo brings back the different data of both.
        m_case->undoAction();
        QCOMPARE(data(), before);
    }

    // ---- refreshActions and the context menu --------------------------------

    void refreshActions_data()
    {
        // Each row pairs a state with two complete expectations: the names that are disabled and
        // the entries of the context menu. The names in kUnavailable are added by the test and
        // need not be repeated in a row.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("selection");
        QTest::addColumn<int>("running"); // 0 idle, 1 running, 2 ran, then ended
        QTest::addColumn<QStringList>("disabled");
        QTest::addColumn<QStringList>("menu");
        // These need an analysed run, so they stand in the disabled list of each editable row.
        const QStringList analysisOnly = {"Coordinate Surface", "ISO Surface", "Extreme Point"};
        // Disabled as long as no run is going. A row for a running case leaves this list out to
        // say that both are enabled.
        const QStringList idle = {"Stop Run", "Run Instructions..."};
        // The end of the context menu, which is the same in both modes and for each selection.
        const QStringList tail = {"Boundary Condition", "Envelope", "Surface", "Coordinate Surface", "ISO Surface",
                                  "Integrator", "Streamlines", "Vertex", "Extreme Point", "-"};
        // The editable menu when the selection is not one single item. With exactly one item
        // "Unify item data" and a separator come in between, as the rows for one body and one zone
        // show.
        const QStringList withBody = QStringList{"Modify", "-", "Body", "-"} + tail;
        // With nothing selected the commands that work on a selection are off, while Body,
        // Formation, the phantoms and the like stay enabled.
        QTest::newRow("case, nothing selected")
            << 0 << "" << 0
            << withBC(analysisOnly + idle
                      + QStringList{"Surface", "Envelope", "Force Overlap", "Modify", "Unify item data"})
            << withBody;
        // Two zones enable Force Overlap, Modify and the conditions. Unify stays off because it
        // needs one single source.
        QTest::newRow("case, two zones")
            << 0 << "zone zone" << 0 << analysisOnly + idle + QStringList{"Unify item data"} << withBody;
        // A zone mixed with a face gives the same result as an empty selection, since no command
        // here takes the two kinds together.
        QTest::newRow("case, a zone and a face")
            << 0 << "zone face" << 0
            << withBC(analysisOnly + idle
                      + QStringList{"Surface", "Envelope", "Force Overlap", "Modify", "Unify item data"})
            << withBody;
        // Conditions alone keep the condition commands and Surface enabled, but not Modify or
        // Envelope.
        QTest::newRow("case, three conditions")
            << 0 << "bc bc bc" << 0
            << analysisOnly + idle + QStringList{"Envelope", "Force Overlap", "Modify", "Unify item data"}
            << withBody;
        // A body can be modified and unified, but carries no boundary condition, so the condition
        // names are disabled as well.
        QTest::newRow("case, one body")
            << 0 << "body" << 0 << withBC(analysisOnly + idle + QStringList{"Surface", "Envelope", "Force Overlap"})
            << QStringList{"Modify", "-", "Unify item data", "-", "Body", "-"} + tail;
        // A single zone enables all but Force Overlap, which turns on in the row with two zones.
        QTest::newRow("case, one zone")
            << 0 << "zone" << 0 << analysisOnly + idle + QStringList{"Force Overlap"}
            << QStringList{"Modify", "-", "Unify item data", "-", "Body", "-"} + tail;
        // Only the two run commands change against the idle row. "Start Run..." is not in the
        // list: it stays enabled during a run and shows the state by its icon.
        QTest::newRow("case, running")
            << 0 << "" << 1
            << withBC(analysisOnly + QStringList{"Surface", "Envelope", "Force Overlap", "Modify", "Unify item data"})
            << withBody;
        // Expects the same as the idle row, to show that the end of a run takes back what its
        // start enabled.
        QTest::newRow("case, the run ended")
            << 0 << "" << 2
            << withBC(analysisOnly + idle
                      + QStringList{"Surface", "Envelope", "Force Overlap", "Modify", "Unify item data"})
            << withBody;
        // Commands that would change the case or write its input, all off for an analysed run.
        // "Analyze Display..." and the Plot3D export are absent because they stay enabled there.
        const QStringList editableOnly = {"Envelope", "Body", "Formation", "Integrator", "Force Overlap", "Region",
                                          "Ellipse", "Ellipsoid", "Cylinder", "Fan", "phantom button",
                                          "Possible Force Overlap...", "Solution Interpolation Tool...",
                                          "Create Sweep Simulations...", "Unify item data", "Start Run...",
                                          "import Plot3D...", "import Simulation...", "import Global.log...",
                                          "export Input File...", "export Partial Input File...",
                                          "export Simulation..."};
        // The menu of an analysed run has no Body entry, unlike each editable one.
        QTest::newRow("analysed, nothing selected")
            << 2 << "" << 0 << withBC(editableOnly + idle + QStringList{"Surface", "Modify"})
            << QStringList{"Modify", "-"} + tail;
        // Surface is the one difference from the row without a selection: conditions enable it in
        // an analysed run too.
        QTest::newRow("analysed, three conditions")
            << 2 << "bc bc bc" << 0 << withBC(editableOnly + idle + QStringList{"Modify"})
            << QStringList{"Modify", "-"} + tail;
        // The idle commands stay in the list although the process runs: an analysed run offers
        // neither Stop Run nor Run Instructions.
        QTest::newRow("analysed, running")
            << 2 << "" << 1 << withBC(editableOnly + idle + QStringList{"Surface", "Modify"})
            << QStringList{"Modify", "-"} + tail;
    }
    void refreshActions()
    {
        QFETCH(int, mode);
        QFETCH(QString, selection);
        QFETCH(int, running);
        QFETCH(QStringList, disabled);
        QFETCH(QStringList, menu);
        newCase(mode);
        // The zones are made directly on the case, not through a command, so rows for an analysed
        // run can have them too.
        CZone* a = zone(0, QStringLiteral("A"));
        CZone* b = zone(1, QStringLiteral("B"));
        QVector<ISelectable*> chosen;
        const QStringList words = selection.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QString& word : words) {
            // The first "zone" takes A and a later one B, so "zone zone" selects two different
            // items. Each "bc" creates a condition of its own, so "bc bc bc" gives three.
            if (word == QLatin1String("zone"))
                chosen << mainOf(chosen.isEmpty() ? a : b);
            else if (word == QLatin1String("face"))
                chosen << faceOf(a, view(), FACE_JMIN);
            else if (word == QLatin1String("bc"))
                chosen << static_cast<ISelectable*>(
                    a->getBCSelectable(view(), a->createBC(FACE_IMIN, NUBRA_BC_WALL, true)).value(0));
            else if (word == QLatin1String("body")) {
                auto* body = createItem<CBody>(m_case, 1, QStringLiteral("body"));
                // The body does not come from the module's command, so its selectable is created
                // here before mainOf asks for it.
                body->createSelectable(-1);
                chosen << mainOf(body);
            }
        }
        // A selectable that could not be made would otherwise go into the selection as a null
        // pointer and blur the result.
        QVERIFY(!chosen.contains(nullptr));
        selectOnly(m_case, view(), chosen);
        // The state is written straight into the process object, so no solver has to be started.
        if (running) {
            m_case->getProcess()->m_state = QProcess::Running;
            m_module->refreshActions(view(), m_case->getId());
            // In the row for an ended run the running icon is shown first. The later check for the
            // start icon then proves a change back and not just the initial state.
            QVERIFY(sameIcon(action("Start Run...")->icon(), ":/Icons/running.png"));
            if (running == 2)
                m_case->getProcess()->m_state = QProcess::NotRunning;
        }
        m_module->refreshActions(view(), m_case->getId());
        // Some rows already name actions that are in kUnavailable, and withBC brings "Pressure
        // Inlet" again, so duplicates are removed before the comparison.
        disabled += kUnavailable;
        disabled.sort();
        disabled.removeDuplicates();
        QCOMPARE(disabledNames(), disabled);
        QVERIFY(sameIcon(action("Start Run...")->icon(),
                         running == 1 ? ":/Icons/running.png" : ":/Icons/start.ico"));
        // The menu is filled after refreshActions, the order in which the module's state has
        // settled for this selection.
        QMenu popup;
        m_module->getPopupMenu(popup, m_case->getId());
        QCOMPARE(entries(popup), menu);
        // The process is set back to not running before cleanup takes the case away.
        m_case->getProcess()->m_state = QProcess::NotRunning;
    }

    void unknownSimulationHidesAndAddsNothing()
    {
        newCase(0);
        m_module->showWidgets(m_case->getId());
        // Shows that the action was visible to begin with, so that the check below tests the
        // hiding.
        QVERIFY(action("Body")->isVisible());
        // No case is registered under 999999. The module must hide its actions then, not leave
        // them as they were for the last case.
        m_module->refreshActions(view(), 999999);
        QVERIFY(!action("Body")->isVisible());
        QMenu popup;
        m_module->getPopupMenu(popup, 999999);
        QVERIFY(popup.actions().isEmpty());
    }

    void processStateFollowsTheActiveCase()
    {
        newCase(0);
        m_module->refreshActions(view(), m_case->getId());
        // The signal is emitted by hand, with no call to refreshActions after it, so the change
        // must come from the module's own connection to it.
        emit SimulationManager()->SignalSimulationProcessStateChanged(m_case->getId(), QProcess::Running);
        QVERIFY(action("Stop Run")->isEnabled());
        QVERIFY(sameIcon(action("Start Run...")->icon(), ":/Icons/running.png"));
        // Another case's run changes nothing here.
        emit SimulationManager()->SignalSimulationProcessStateChanged(m_case->getId() + 1, QProcess::NotRunning);
        // The state of a different id was reported as ended. Had the module ignored the id, the
        // command would be disabled now.
        QVERIFY(action("Run Instructions...")->isEnabled());
        emit SimulationManager()->SignalSimulationProcessStateChanged(m_case->getId(), QProcess::NotRunning);
        QVERIFY(!action("Stop Run")->isEnabled());
        QVERIFY(sameIcon(action("Start Run...")->icon(), ":/Icons/start.ico"));
    }

    void farfieldFromEveryPlace()
    {
        newCase(0);
        CZone* a = zone(0, QStringLiteral("A"));
        // The zone is selected before the refresh, which enables the condition actions by it. A
        // disabled action would ignore trigger().
        selectOnly(m_case, view(), {mainOf(a)});
        m_module->refreshActions(view(), m_case->getId());
        QMenu* create = m_module->getMenuList().value(0);
        QVERIFY(create);
        QCOMPARE(create->title(), QStringLiteral("Create"));
        QAction* submenu = entry(create, QStringLiteral("Boundary Condition"));
        QVERIFY(submenu && submenu->menu());
        QMenu popup;
        // The context menu is built anew at each call, so its submenu has to be looked up
        // separately from that of the Create menu.
        m_module->getPopupMenu(popup, m_case->getId());
        QAction* popupSubmenu = entry(&popup, QStringLiteral("Boundary Condition"));
        QVERIFY(popupSubmenu && popupSubmenu->menu());
        QAction* fromMenu = entry(submenu->menu(), QStringLiteral("Farfield"));
        QAction* fromButton = entry(m_module->getBCToolButton(), QStringLiteral("Farfield"));
        QAction* fromPopup = entry(popupSubmenu->menu(), QStringLiteral("Farfield"));
        QVERIFY(fromMenu);
        // The pointers are compared, not the texts: one shared action means that enabling or
        // disabling it holds in all three places.
        QCOMPARE(fromButton, fromMenu);
        QCOMPARE(fromPopup, fromMenu);
        QCOMPARE(m_module->getBCToolButton()->popupMode(), QToolButton::InstantPopup);
        // Triggering the same action three times also shows that it keeps working after its own
        // effect on the selection has been undone by hand.
        for (QAction* place : {fromMenu, fromButton, fromPopup}) {
            // The new condition becomes the selection: the zone again.
            selectOnly(m_case, view(), {mainOf(a)});
            // The conditions pile up on the one zone, from none to three, so each pass compares
            // with the count it found.
            const int before = a->getBCIdList().size();
            const int steps = undoCount();
            place->trigger();
            QCOMPARE(a->getBCIdList().size(), before + 1);
            // New conditions go to the end of the id list, so the last id is the one just made.
            QCOMPARE(a->getBCType(a->getBCIdList().last()), qint64(NUBRA_BC_FARFIELD));
            QCOMPARE(undoCount(), steps + 1);
        }
    }

    // ---- Menus, toolbars, docks and visibility -------------------------------

    void menusAndToolbars()
    {
        // The expected lists are complete and in order, so a command added, removed or moved in
        // the module has to be entered here as well.
        const QVector<QMenu*> menus = m_module->getMenuList();
        QCOMPARE(menus.size(), 3);
        QCOMPARE(entries(*menus[0]),
                 (QStringList{"Boundary Condition", "Phantom", "Body", "Formation", "Envelope", "Surface",
                              "Coordinate Surface", "ISO Surface", "Streamlines", "Force Overlap", "Integrator",
                              "Vertex", "Extreme Point"}));
        QCOMPARE(entries(*m_module->getBCMenu()), kBCNames);
        // The Phantom entry is the action of a submenu, and its own entries are reached through
        // menu().
        QCOMPARE(entries(*entry(menus[0], "Phantom")->menu()),
                 (QStringList{"Region", "Ellipse", "Ellipsoid", "Cylinder", "Fan"}));
        QCOMPARE(entries(*menus[1]), (QStringList{"Unify item data", "Possible Force Overlap...",
                                                  "Solution Interpolation Tool...", "Create Sweep Simulations..."}));
        QCOMPARE(entries(*menus[2]),
                 (QStringList{"Solver...", "-", "Start Run...", "Stop Run", "Run Instructions..."}));
        const QVector<QToolBar*> toolbars = m_module->getToolbarList();
        QCOMPARE(toolbars.size(), 2);
        QCOMPARE(toolbars[0]->objectName(), QStringLiteral("CreateToolbar"));
        QCOMPARE(toolbars[1]->objectName(), QStringLiteral("RunToolbar"));
        QCOMPARE(m_module->getToolbarAreaList(), (QVector<Qt::ToolBarArea>{Qt::TopToolBarArea, Qt::TopToolBarArea}));
        QCOMPARE(entries(*toolbars[1]), (QStringList{"Stop Run", "Start Run...", "-", "Run Instructions..."}));
        // The first two entries of the toolbar are the actions that hold the tool buttons. They
        // are skipped here and checked below through the widgets they carry.
        QCOMPARE(entries(*toolbars[0]).mid(2),
                 (QStringList{"Body", "Formation", "Envelope", "Surface", "Coordinate Surface", "ISO Surface",
                              "Streamlines", "Force Overlap", "Integrator", "Vertex", "Extreme Point"}));
        QCOMPARE(toolbars[0]->widgetForAction(toolbars[0]->actions().at(0)), m_module->getBCToolButton());
        QCOMPARE(toolbars[0]->widgetForAction(toolbars[0]->actions().at(1)), m_module->getPhantomToolButton());
        QCOMPARE(m_module->getBCToolButton()->toolTip(), QStringLiteral("Define Boundary Condition"));
        QCOMPARE(m_module->getPhantomToolButton()->statusTip(), QStringLiteral("Add phantom body"));
        QCOMPARE(action("Surface")->toolTip(), QStringLiteral("Create surface"));
        QCOMPARE(action("Modify")->toolTip(), QStringLiteral("Modify"));
        // These lists hold the plain texts. The "import" and "export" prefixes belong to the names
        // in namedActions alone.
        QStringList imports, exports;
        for (QAction* a : m_module->getImportActionList())
            imports << a->text();
        for (QAction* a : m_module->getExportActionList())
            exports << a->text();
        QCOMPARE(imports, (QStringList{"Plot3D...", "Simulation...", "Global.log...", "Analyze Display..."}));
        QCOMPARE(exports, (QStringList{"Plot3D...", "Input File...", "Partial Input File...", "Simulation..."}));
    }

    void docksInOrder()
    {
        QStringList classes;
        for (CDockWidget* dock : m_module->getDockWidgetList()) {
            classes << QString::fromLatin1(dock->metaObject()->className());
            QVERIFY(!dock->parent());
        }
        // The class names fix the order too. The solver dock must come last, which the next check
        // relies on.
        QCOMPARE(classes, (QStringList{"CBCDataDock", "CBodyDataDock", "CCylinderDataDock", "CEllipseDataDock",
                                       "CEllipsoidDataDock", "CEnvelopeDataDock", "CFanDataDock", "CForcingDataDock",
                                       "CFormationDataDock", "CIntegratorDataDock", "CLogDataDock",
                                       "CPossibleForceOverlapDock", "CRegionDataDock", "CVertexDataDock",
                                       "CZoneDataDock", "CSolverDataDock"}));
        // The two calls return different pointer types, so both sides are turned into QObject
        // pointers for the comparison.
        QCOMPARE(static_cast<QObject*>(m_module->getSolverDataDock()),
                 static_cast<QObject*>(m_module->getDockWidgetList().last()));
    }

    void visibility_data()
    {
        // Kinds 0 and 2 double as open modes and are passed on to newCase. Kinds -1 and 1 are
        // handled separately in the test.
        QTest::addColumn<int>("kind"); // 0 case, 2 analysed run, -1 none, 1 a Plot3D case
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("hidden");
        const QStringList editable = {"Body", "Envelope", "Formation", "Integrator", "Force Overlap", "BC button",
                                      "phantom button"};
        const QStringList analysis = {"Coordinate Surface", "ISO Surface", "Extreme Point"};
        // Shown in both modes, among them "Wall" and "Fan" as samples of the condition and phantom
        // actions.
        const QStringList both = {"Surface", "Streamlines", "Vertex", "Modify", "Start Run...", "Wall", "Fan"};
        QTest::newRow("case") << 0 << editable + both << analysis;
        QTest::newRow("analysed run") << 2 << analysis + both << editable;
        QTest::newRow("no simulation") << -1 << QStringList() << editable + analysis + both;
        QTest::newRow("a Plot3D case") << 1 << QStringList() << editable + analysis + both;
    }
    void visibility()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, hidden);
        // Stays -1 for the row without a simulation, which must hide everything just as a case of
        // another module does.
        qint64 id = -1;
        if (kind == 0 || kind == 2) {
            newCase(kind);
            id = m_case->getId();
        } else if (kind == 1) {
            CTestSimulation* other = CTestSimulation::createRegistered(++m_view);
            // The module type is set before showWidgets, which has to recognise the case as not
            // its own.
            other->setModuleType(MODULE_PLOT3D);
            id = other->getId();
        }
        m_module->showWidgets(id);
        const QMap<QString, QObject*> map = namedActions();
        // A tool button shows through the toolbar and the toolbar's action
        // that holds it.
        QToolBar* create = m_module->getToolbarList().first();
        // An action reports its visibility itself. For a tool button the toolbar's holding action
        // is asked, because the button's own state also depends on whether the toolbar is on
        // screen.
        auto visible = [&map, create](const QString& name) {
            QObject* object = map.value(name);
            if (auto* a = qobject_cast<QAction*>(object))
                return a->isVisible();
            for (QAction* holder : create->actions())
                if (create->widgetForAction(holder) == object)
                    return holder->isVisible() && !create->isHidden();
            return false;
        };
        for (const QString& name : shown)
            QVERIFY2(visible(name), qPrintable(name));
        for (const QString& name : hidden)
            QVERIFY2(!visible(name), qPrintable(name));
        // Menus, toolbars, toggles and the import and export actions follow the module as a whole:
        // visible in either mode, hidden when the case is missing or another module's.
        const bool any = !shown.isEmpty();
        for (QMenu* menu : m_module->getMenuList())
            QCOMPARE(menu->menuAction()->isVisible(), any);
        // isHidden tells whether the toolbar itself was hidden and does not depend on a window
        // being on screen.
        for (QToolBar* toolbar : m_module->getToolbarList())
            QCOMPARE(!toolbar->isHidden(), any);
        for (QAction* toggle : m_module->getToolbarToggleActionList())
            QCOMPARE(toggle->isVisible(), any);
        for (QAction* a : m_module->getImportActionList() + m_module->getExportActionList())
            QCOMPARE(a->isVisible(), any);
        // showWidgets must not open docks by itself, whatever the case.
        for (CDockWidget* dock : m_module->getDockWidgetList())
            QVERIFY(dock->isHidden());
        QStringList masks;
        for (QAction* mask : m_module->getMaskActionList())
            if (mask->isVisible())
                masks << mask->text();
        // The counts equal the bits in the full masks of the masks test: 532473 has 12 bits set
        // and 1048575 has 20.
        QCOMPARE(masks.size(), kind == 0 ? 12 : kind == 2 ? 20 : 0);
    }

    // ---- Masks and categories ---------------------------------------------------

    void masks_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("unchecked");
        QTest::addColumn<qint64>("mask");
        // 532473 is the sum of the eleven case categories in visibleMasksAndCategories, 532409,
        // plus 64 for the faces.
        QTest::newRow("case") << 0 << "" << qint64(532473);
        // 1048575 is 2^20 - 1, so all twenty bits are set. It is the case mask plus the eight
        // analysis categories: 532473 + 516102.
        QTest::newRow("analysed run") << 2 << "" << qint64(1048575);
        // The bit for zones is 128, so unchecking "Zones" takes exactly that from the full mask,
        // in either mode.
        QTest::newRow("case without zones") << 0 << "Zones" << qint64(532473 - 128);
        QTest::newRow("analysed run without zones") << 2 << "Zones" << qint64(1048575 - 128);
        // The bit 16384 for warnings is not part of a case's mask, so unchecking it changes
        // nothing here. In the analysed run below the same action takes the bit away.
        QTest::newRow("case without warnings") << 0 << "Warnings" << qint64(532473);
        QTest::newRow("analysed run without warnings") << 2 << "Warnings" << qint64(1048575 - 16384);
    }
    void masks()
    {
        QFETCH(int, mode);
        QFETCH(QString, unchecked);
        QFETCH(qint64, mask);
        newCase(mode);
        // The expected numbers hold only from a state with all masks checked, which cleanup
        // restores between rows.
        for (QAction* show : m_module->getMaskActionList())
            QVERIFY(show->isChecked());
        // Stays null in the rows that uncheck nothing, and the two guarded steps below are then
        // skipped.
        QAction* show = nullptr;
        for (QAction* a : m_module->getMaskActionList())
            if (a->text() == unchecked)
                show = a;
        if (show)
            show->setChecked(false);
        QCOMPARE(m_module->getMask(m_case->getId()), mask);
        if (show)
            show->setChecked(true);
        // Checking the action again must bring back the full mask, so the mask is worked out from
        // the actions at each call.
        QCOMPARE(m_module->getMask(m_case->getId()), mode == 0 ? qint64(532473) : qint64(1048575));
        QCOMPARE(m_module->getMask(999999), qint64(0));
    }

    void visibleMasksAndCategories()
    {
        newCase(2);
        QStringList shown;
        for (QAction* a : m_module->getMaskVisibleActionList(m_case->getId()))
            shown << a->text();
        QCOMPARE(shown, (QStringList{"Surfaces", "Envelopes", "Boundary Conditions", "Phantoms", "Faces", "Zones",
                                     "Bodies", "Formations", "Force Overlap", "Vertex", "Integrators", "Streamline",
                                     "Warnings", "Errors", "Interpolation", "Polygon Overlap", "Log Files",
                                     "Coordinate Surfaces", "ISO Surfaces", "Extreme Point"}));
        // This is the order in which the categories are listed, not the order of their bits.
        // Compared as a list, a change of order fails the test.
        const QVector<qint64> caseCategories = {512, 256, 128, 32, 16, 8, 1, 2048, 4096, 1024, 524288};
        const QVector<qint64> analysisCategories = {2, 4, 8192, 262144, 32768, 16384, 65536, 131072};
        QCOMPARE(m_module->getCategoryMaskList(m_case->getId()), caseCategories + analysisCategories);
        // 64, the faces, can be masked but is no category of its own, which is why it is missing
        // from both lists above.
        QVERIFY(!m_module->getCategoryMaskList(m_case->getId()).contains(64));
        // The mode is changed without another showWidgets, so the list must follow the case's
        // present mode and not the last state shown.
        m_case->setOpenMode(0);
        QCOMPARE(m_module->getCategoryMaskList(m_case->getId()), caseCategories);
        QVERIFY(m_module->getMaskVisibleActionList(999999).isEmpty());
        QVERIFY(m_module->getCategoryMaskList(999999).isEmpty());
        for (qint64 mask : caseCategories)
            QVERIFY(!m_module->getIsGroupedCategory(mask));
    }

    void maskNamesAndIcons_data()
    {
        QTest::addColumn<qint64>("mask");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("icon");
        QTest::newRow("surfaces") << qint64(1) << "Surfaces" << ":/Icons/surface.ico";
        QTest::newRow("faces") << qint64(64) << "Faces" << ":/Icons/Face.ico";
        // The category is called "Vertexs" here while the mask action reads "Vertex": the two
        // texts are separate and are compared as they stand.
        QTest::newRow("vertices") << qint64(4096) << "Vertexs" << ":/Icons/vertex.png";
        QTest::newRow("solver warnings") << qint64(16384) << "Solver Warning Cells" << ":/Icons/warning.png";
        QTest::newRow("used interpolation") << qint64(65536) << "Used Interpolation Cells" << ":/Icons/interp.jpeg";
        QTest::newRow("streamlines") << qint64(524288) << "Streamlines" << ":/Icons/Streamlines.png";
        // A category is a single bit from 0 to 19. The last four rows break this: no bit, two bits
        // (3 = 1 + 2), one bit past the end (1048576 = 2^20) and a negative number. Each gives an
        // empty name and a null icon.
        QTest::newRow("no bit") << qint64(0) << "" << "";
        QTest::newRow("two bits") << qint64(3) << "" << "";
        QTest::newRow("bit 20") << qint64(1048576) << "" << "";
        QTest::newRow("negative") << qint64(-1) << "" << "";
    }
    void maskNamesAndIcons()
    {
        QFETCH(qint64, mask);
        QFETCH(QString, name);
        QFETCH(QString, icon);
        QCOMPARE(m_module->getCategoryName(mask), name);
        // sameIcon returns false for a null icon, so rows that expect none need a check of their
        // own.
        if (icon.isEmpty())
            QVERIFY(m_module->getCategoryIcon(mask).isNull());
        else
            QVERIFY(sameIcon(m_module->getCategoryIcon(mask), icon));
    }

    // ---- Creation commands -----------------------------------------------------

    void bodyFromSelectedZones_data()
    {
        QTest::addColumn<int>("zones");
        QTest::newRow("three zones") << 3;
        QTest::newRow("none selected") << 0;
    }
    void bodyFromSelectedZones()
    {
        QFETCH(int, zones);
        newCase(0);
        QVector<ISelectable*> chosen;
        QVector<qint64> ids;
        // Three zones are made in each row and only the first ones selected. With none selected
        // the body must stay empty although there are zones it could take.
        for (int b = 0; b < 3; ++b) {
            CZone* z = zone(b, QStringLiteral("Z%1").arg(b));
            if (b < zones) {
                chosen << mainOf(z);
                ids << z->getItemId();
            }
        }
        selectOnly(m_case, view(), chosen);
        // The signal has two overloads, for one selectable and for a list, and the cast picks the
        // one for a single item.
        QSignalSpy opened(SelectableManager(), static_cast<void (CSelectableManager::*)(ISelectable*)>(
                                                   &CSelectableManager::SignalSelectableDoubleClicked));
        const int items = m_case->getItemList(-1).size();
        action("Body")->trigger();
        QCOMPARE(m_case->getItemList(-1).size(), items + 1);
        // A new item goes to the end of the list, so the last one is the body just made.
        auto* body = dynamic_cast<CBody*>(m_case->getItemList(-1).last());
        QVERIFY(body);
        // The children must be the selected zones in the order of the selection.
        QCOMPARE(body->getChildIdList(ITEM_TYPE_ZONE, false), ids);
        // The new body replaces the zones as the selection, and the signal checked next asks for
        // it to be opened once.
        QCOMPARE(selectedIn(m_case, view()), QVector<ISelectable*>{mainOf(body)});
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.at(0).at(0).value<ISelectable*>(), mainOf(body));
        // Making the body, filling it with the zones and selecting it count as one step, so the
        // single undo below brings the item count back.
        QCOMPARE(undoCount(), 1);
        m_case->undoAction();
        QCOMPARE(m_case->getItemList(-1).size(), items);
    }

    void factoryKinds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("type");
        // -1 marks types whose kind is not checked.
        QTest::addColumn<qint64>("kind");
        QTest::newRow("Region") << "Region" << qint64(ITEM_TYPE_PHANTOM) << qint64(0);
        QTest::newRow("Ellipsoid") << "Ellipsoid" << qint64(ITEM_TYPE_PHANTOM) << qint64(2);
        QTest::newRow("Fan") << "Fan" << qint64(ITEM_TYPE_PHANTOM) << qint64(4);
        QTest::newRow("Formation") << "Formation" << qint64(ITEM_TYPE_FORMATION) << qint64(-1);
        QTest::newRow("Integrator") << "Integrator" << qint64(ITEM_TYPE_INTEGRATOR) << qint64(-1);
    }
    void factoryKinds()
    {
        QFETCH(QString, text);
        QFETCH(qint64, type);
        QFETCH(qint64, kind);
        newCase(0);
        action(text)->trigger();
        // The case starts empty, so the one item found is the one the command made.
        QCOMPARE(m_case->getItemList(-1).size(), 1);
        CItem* item = m_case->getItemList(-1).first();
        QCOMPARE(item->getItemType(), type);
        if (kind != -1)
            QCOMPARE(item->getItemKind(), kind);
        QCOMPARE(selectedIn(m_case, view()), QVector<ISelectable*>{mainOf(item)});
        QCOMPARE(undoCount(), 1);
    }

    void conditionTypes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("type"); // -1: nothing made
        QTest::newRow("Intake") << "Intake" << qint64(7);
        QTest::newRow("Periodic") << "Periodic" << qint64(4);
        QTest::newRow("Emesh") << "Emesh" << qint64(6);
        QTest::newRow("Omesh") << "Omesh" << qint64(5);
        QTest::newRow("None") << "None" << qint64(8);
        // Pressure Inlet is in kUnavailable. Its action stays disabled, so the trigger must create
        // no condition and leave no undo step.
        QTest::newRow("Pressure Inlet") << "Pressure Inlet" << qint64(-1);
    }
    void conditionTypes()
    {
        QFETCH(QString, text);
        QFETCH(qint64, type);
        newCase(0);
        CZone* a = zone(0, QStringLiteral("A"));
        selectOnly(m_case, view(), {mainOf(a)});
        action(text)->trigger();
        // This row ends here, because the checks below read the first condition, which does not
        // exist.
        if (type == -1) {
            QVERIFY(a->getBCIdList().isEmpty());
            QCOMPARE(undoCount(), 0);
            return;
        }
        QCOMPARE(a->getBCIdList().size(), 1);
        QCOMPARE(a->getBCType(a->getBCIdList().first()), type);
        QCOMPARE(undoCount(), 1);
    }

    void creationThatChangesNothing()
    {
        newCase(0);
        CZone* a = zone(0, QStringLiteral("A"));
        selectOnly(m_case, view(), {faceOf(a, view(), FACE_JMIN)});
        // A face alone gives Force Overlap nothing to work on. The count of 1 in the next check is
        // the zone itself.
        action("Force Overlap")->trigger();
        QCOMPARE(m_case->getItemList(-1).size(), 1);
        QCOMPARE(undoCount(), 0);
        // Nothing active: nothing at all.
        m_window.m_view = -1;
        // No view is active now, so the command finds no case. It must leave the last one alone
        // instead of falling back on it.
        action("Body")->trigger();
        QCOMPARE(m_case->getItemList(-1).size(), 1);
    }

    void vertexLeavesTheSelection()
    {
        newCase(0);
        CZone* a = zone(0, QStringLiteral("A"));
        selectOnly(m_case, view(), {mainOf(a)});
        QSignalSpy opened(SelectableManager(), static_cast<void (CSelectableManager::*)(ISelectable*)>(
                                                   &CSelectableManager::SignalSelectableDoubleClicked));
        QSignalSpy openedList(SelectableManager(), static_cast<void (CSelectableManager::*)(QVector<ISelectable*>)>(
                                                       &CSelectableManager::SignalSelectableDoubleClicked));
        action("Vertex")->trigger();
        QCOMPARE(m_case->getItemList(-1).size(), 2);
        QCOMPARE(m_case->getItemList(-1).last()->getItemType(), qint64(ITEM_TYPE_VERTEX));
        // Unlike a new body, a new vertex does not take over the selection.
        QCOMPARE(selectedIn(m_case, view()), QVector<ISelectable*>{mainOf(a)});
        // Both overloads of the signal are watched, so the vertex is opened neither alone nor as
        // part of a list.
        QCOMPARE(opened.size(), 0);
        QCOMPARE(openedList.size(), 0);
        QCOMPARE(undoCount(), 1);
    }

    void modifyOpensTheSelection()
    {
        newCase(0);
        CZone* a = zone(0, QStringLiteral("A"));
        CZone* b = zone(1, QStringLiteral("B"));
        selectOnly(m_case, view(), {mainOf(a), mainOf(b)});
        QSignalSpy openedList(SelectableManager(), static_cast<void (CSelectableManager::*)(QVector<ISelectable*>)>(
                                                       &CSelectableManager::SignalSelectableDoubleClicked));
        action("Modify")->trigger();
        // Modify sends the whole selection once as a list, not one signal for each item. Opening
        // alone is no change, hence no undo step.
        QCOMPARE(openedList.size(), 1);
        QCOMPARE(openedList.at(0).at(0).value<QVector<ISelectable*>>().size(), 2);
        QCOMPARE(undoCount(), 0);
    }

    // ---- Import and export commands -----------------------------------------

    void importPlot3DIsOneUndoStep()
    {
        newCase(0);
        CZone* a = zone(0, QStringLiteral("A"));
        // The saved bytes allow a comparison of the whole case after the undo, not just of the
        // number of zones.
        const QByteArray before = m_case->saveStateByteArray();
        CFileBrowser::setFilesAnswerer([this](const QString& caption, const QString&) {
            return caption == QLatin1String("Select grid file(s)") ? QStringList{m_dir.filePath("row.x")}
                                                                    : QStringList();
        });
        // Blocks 1 and 3 leave a gap on purpose: the grid index of each new zone must come from
        // the choice and not from its place in the list.
        CNubraSimulation::setBlockChooser([](const QString&) { return QVector<qint64>{1, 3}; });
        importAction("Plot3D...")->trigger();
        const QVector<CItem*> zones = m_case->getItemList(ITEM_TYPE_ZONE);
        QCOMPARE(zones.size(), 3);
        QCOMPARE(dynamic_cast<CZone*>(zones[1])->getGridFileIndex(), 1LL);
        QCOMPARE(dynamic_cast<CZone*>(zones[2])->getGridFileIndex(), 3LL);
        // Imported items get ids above those already in the case, so they cannot clash with them.
        QVERIFY(zones[2]->getItemId() > zones[1]->getItemId() && zones[1]->getItemId() > a->getItemId());
        QCOMPARE(undoCount(), 1);
        m_case->undoAction();
        QCOMPARE(m_case->getItemList(ITEM_TYPE_ZONE).size(), 1);
        QCOMPARE(m_case->saveStateByteArray(), before);
        // Nothing chosen: no step.
        CNubraSimulation::setBlockChooser([](const QString&) { return QVector<qint64>{}; });
        // The earlier import has been undone, so one zone and no step are the starting point that
        // an empty choice must keep.
        importAction("Plot3D...")->trigger();
        QCOMPARE(m_case->getItemList(ITEM_TYPE_ZONE).size(), 1);
        QCOMPARE(undoCount(), 0);
    }

    // The log's items come above the case's own in one undo step; a log the
    // reader refuses, one that cannot be opened, a cancelled chooser and a
    // case open for analysis leave the case as it was with no step.
    void importGlobalLog_data()
    {
        QTest::addColumn<QString>("file");    // "" cancels the chooser
        QTest::addColumn<qint64>("mode");
        QTest::addColumn<bool>("imported");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("read") << "good.log" << 0LL << true << QStringList();
        QTest::newRow("refused by the reader") << "bad.log" << 0LL << false << QStringList();
        // %1 stands for the folder of the run, which is known only when the test runs and is put
        // in there.
        QTest::newRow("cannot be opened")
            << "missing.log" << 0LL << false
            << QStringList{"Import Global Log|Failed to open the selected file\n%1missing.log: No such file or directory"};
        QTest::newRow("chooser cancelled") << "" << 0LL << false << QStringList();
        QTest::newRow("case open for analysis") << "good.log" << 1LL << false << QStringList();
    }
    void importGlobalLog()
    {
        QFETCH(QString, file);
        QFETCH(qint64, mode);
        QFETCH(bool, imported);
        QFETCH(QStringList, boxes);
        const QString run = folder(QStringLiteral("log"));
        // The grid has one block of 3 x 4 x 5 nodes, as the log states. It lies beside the log, so
        // that the relative name "grid.x" can be resolved.
        QVERIFY(writeGrid(run + "grid.x", {IVector3D(3, 4, 5)}, boxNodes));
        QVERIFY(writeText(run + "good.log", globalLog(false)));
        QVERIFY(writeText(run + "bad.log", globalLog(true)));
        // The working directory is kept and set again after the command, so that the import cannot
        // change it for later tests.
        const QString current = QDir::currentPath();
        newCase(mode);
        CZone* own = zone(0, QStringLiteral("own"));
        const QByteArray before = m_case->saveStateByteArray();
        QStringList asked;
        // The captions are recorded as well, because a case open for analysis must be refused
        // before the file dialog appears.
        CFileBrowser::setAnswerer([&asked, file, run](const QString& caption, const QString&) {
            asked << caption;
            return file.isEmpty() ? QString() : run + file;
        });
        {
            // The watcher lives only in this block, so its timer no longer runs during the checks
            // that follow.
            CMessageBoxes shown;
            importAction("Global.log...")->trigger();
            for (QString& box : boxes)
                box = box.arg(run);
            QCOMPARE(shown.m_seen, boxes);
        }
        QDir::setCurrent(current);
        QCOMPARE(asked, mode == 0 ? QStringList{"Import Global Log"} : QStringList());
        // The importing flag, the id offset and the wait cursor are checked before the branch,
        // since they must be reset on each way out, also after a refused or cancelled import.
        QVERIFY(!m_case->getIsImporting());
        QCOMPARE(m_case->getItemIdOffset(), 0LL);
        QVERIFY(QApplication::overrideCursor() == nullptr);
        if (!imported) {
            // The refused log had already produced a zone, so equal bytes show that it was taken
            // out again.
            QCOMPARE(m_case->saveStateByteArray(), before);
            QCOMPARE(undoCount(), 0);
            return;
        }
        const QVector<CItem*> zones = m_case->getItemList(ITEM_TYPE_ZONE);
        QCOMPARE(zones.size(), 2);
        // The case's own zone keeps its place and its object, and the imported one comes after it.
        QCOMPARE(zones[0], static_cast<CItem*>(own));
        QCOMPARE(zones[1]->getName(0), QStringLiteral("w"));
        QVERIFY(zones[1]->getItemId() > own->getItemId());
        // The log names just "grid.x". The absolute path shows that it was resolved against the
        // folder of the log.
        QCOMPARE(dynamic_cast<CZone*>(zones[1])->getGridAbsoluteFileName(), run + "grid.x");
        QCOMPARE(undoCount(), 1);
        m_case->undoAction();
        QCOMPARE(m_case->saveStateByteArray(), before);
    }

    // A case closed by a timer while an import paints its wait cursor is
    // left alone afterwards (the sanitizer build tells), and the cursor
    // comes back.
    void importIntoACaseThatCloses_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("file");
        QTest::newRow("global log") << "Global.log..." << "good.log";
        QTest::newRow("simulation items") << "Simulation..." << "source.orvel";
    }
    void importIntoACaseThatCloses()
    {
        QFETCH(QString, command);
        QFETCH(QString, file);
        const QString run = folder(QStringLiteral("closing"));
        QVERIFY(writeGrid(run + "grid.x", {IVector3D(3, 4, 5)}, boxNodes));
        QVERIFY(writeText(run + "good.log", globalLog(false)));
        newCase(0);
        zone(0, QStringLiteral("source"));
        // The first case only serves to write a file with one zone in it. The newCase below then
        // makes the case that receives the import.
        QVERIFY(m_module->startSaveSimulation(run + "source.orvel", m_case->getId()));
        newCase(0);
        // The id is kept because m_case no longer points to a living case once the timer has
        // fired.
        const qint64 id = m_case->getId();
        QTimer closing;
        closing.setSingleShot(true);
        connect(&closing, &QTimer::timeout, [this, id] { SimulationManager()->removeSimulation(id, view()); });
        // The timer starts when the dialog is answered, not earlier, and with no delay. It
        // therefore fires the next time events are processed, which falls inside the import.
        CFileBrowser::setAnswerer([&closing, run, file](const QString&, const QString&) {
            closing.start(0);
            return run + file;
        });
        {
            CMessageBoxes shown;
            importAction(command)->trigger();
            QCOMPARE(shown.m_seen, QStringList());
        }
        // Shows that the case was really closed during the command. Otherwise the checks below
        // would say nothing about that situation.
        QVERIFY(!closing.isActive());
        QVERIFY(!SimulationManager()->getSimulation(id));
        QVERIFY(QApplication::overrideCursor() == nullptr);
        // The case has been removed, so the pointer must not be used again.
        m_case = nullptr;
    }

    // The display files of the case's folder tree, last in order first, the
    // current one pinned bold on top and preselected; the chosen one is
    // imported as one step, with or without the refresh.
    void importAnalyzeDisplay_data()
    {
        QTest::addColumn<bool>("refresh");
        QTest::newRow("display only") << false;
        QTest::newRow("with the refresh, which an editable case ignores") << true;
    }
    void importAnalyzeDisplay()
    {
        QFETCH(bool, refresh);
        newCase(0);
        zone(0, QStringLiteral("A"));
        const QString tree = folder(QStringLiteral("display"));
        QByteArray bytes;
        {
            // The stream has its own block, so it is finished with the byte array before the array
            // is written to the files.
            QDataStream stream(&bytes, QIODevice::WriteOnly);
            stream << 1.0 << m_case->saveDispToByteArray(view()) << SCamera().toByteArray();
        }
        // Three equal files, one of them in a sub-folder to show that the search goes down the
        // tree. The text file written below must not be listed.
        const QStringList files{tree + "a.disp", tree + "b.disp", tree + "sub/c.disp"};
        for (const QString& f : files)
            QVERIFY(writeText(f, bytes));
        QVERIFY(writeText(tree + "notes.txt", "x"));

        // The search for display files starts at the case's directory. The second file is set as
        // the current one, which the dialog has to pin.
        m_case->setParameter(QStringLiteral("Directory"), tree, QString());
        m_case->setDisplayFilePath(files[1]);
        QVector<QString> titles;
        QStringList rows;
        QString boldRow, box;
        QVector<int> selected;
        // The dialog blocks trigger(), so this step runs while it is open. It first notes what the
        // dialog shows and then makes the choice.
        CModalSteps steps({[&](QWidget* window) {
            titles << window->windowTitle();
            auto* table = window->findChild<QTableWidget*>();
            for (int r = 0; table && r < table->rowCount(); ++r) {
                rows << table->item(r, 0)->text();
                if (table->item(r, 0)->font().bold())
                    boldRow += table->item(r, 0)->text();
                if (table->item(r, 0)->isSelected())
                    selected << r;
            }
            auto* check = window->findChild<QCheckBox*>();
            // The sign after the text records the state before the test changes it: "+" for
            // checked, "-" for unchecked.
            box = check ? check->text() + (check->isChecked() ? "+" : "-") : QString();
            if (check)
                check->setChecked(refresh);
            // The second row: "c.disp" in the sub-folder.
            table->selectRow(1);
            window->findChild<QPushButton*>(QStringLiteral("m_pOKB"))->click();
        }});
        importAction("Analyze Display...")->trigger();
        // One completed step proves that the dialog opened. Without it the lists compared below
        // would just be empty.
        QCOMPARE(steps.m_done, 1);
        QCOMPARE(titles, QVector<QString>{"Import Analyze Display"});
        // From last to first the files would be c, b, a. The current one, b, is lifted to the top,
        // which gives b, c, a.
        QCOMPARE(rows, (QStringList{"b.disp", "c.disp", "a.disp"}));
        QCOMPARE(boldRow, QStringLiteral("b.disp"));
        QCOMPARE(selected, QVector<int>{0});
        QCOMPARE(box, QStringLiteral("Read Data (Refresh)-"));
        // Row 1 was chosen, which is "c.disp". It becomes the current display file, while the
        // number of items stays the same.
        QCOMPARE(m_case->getDisplayFilePath(), files[2]);
        QCOMPARE(m_case->getItemList(-1).size(), 1);
    }

    void exportPlot3D()
    {
        newCase(0);
        CZone* a = zone(0, QStringLiteral("A"));
        zone(1, QStringLiteral("B"));
        const QString out = folder(QStringLiteral("plot3d"));
        answer(QStringLiteral("Select grid file"), out + "all");
        // Nothing selected: every zone; a name without suffix gets ".x".
        exportAction("Plot3D...")->trigger();
        // Two zones give two blocks, and the chosen name "all" became "all.x".
        QCOMPARE(CGridIO::getGridDimensionList(out + "all.x"), (QVector<IVector3D>{kRowBlock, kRowBlock}));
        selectOnly(m_case, view(), {mainOf(a)});
        answer(QStringLiteral("Select grid file"), out + "one.xyz");
        exportAction("Plot3D...")->trigger();
        // With one zone selected only that zone is written, and a name that already has a suffix
        // keeps it.
        QCOMPARE(CGridIO::getGridDimensionList(out + "one.xyz"), QVector<IVector3D>{kRowBlock});
        QCOMPARE(undoCount(), 0);
        // A zone's own grid file is refused and said so; it stays as it was.
        QFile row(m_dir.filePath("row.x"));
        // The content is read before the attempt, because the zones' own grid file is about to be
        // offered as the target.
        QVERIFY(row.open(QIODevice::ReadOnly));
        const QByteArray grid = row.readAll();
        row.close();
        answer(QStringLiteral("Select grid file"), m_dir.filePath("row.x"));
        CMessageBoxes shown;
        exportAction("Plot3D...")->trigger();
        QCOMPARE(shown.m_seen.size(), 1);
        QVERIFY(shown.m_seen.first().startsWith("Export Plot3D|The file \"row.x\" is the grid file"));
        QVERIFY(row.open(QIODevice::ReadOnly));
        // Equal bytes show that the refusal came before the file was opened for writing.
        QCOMPARE(row.readAll(), grid);
    }

    // The whole input file for every item at the chosen path, or its solver
    // and geometry parts when the preference splits it; the chooser comes
    // first even without a case.
    void exportInputFile_data()
    {
        QTest::addColumn<bool>("split");
        QTest::addColumn<bool>("active");
        QTest::addColumn<QStringList>("written");
        QTest::newRow("whole") << false << true << QStringList{"case.inp"};
        // The split form adds its suffixes to the chosen name and writes no file called "case.inp"
        // itself.
        QTest::newRow("split") << true << true << QStringList{"case.inp_geometry", "case.inp_solver"};
        QTest::newRow("no active case") << false << false << QStringList();
    }
    void exportInputFile()
    {
        QFETCH(bool, split);
        QFETCH(bool, active);
        QFETCH(QStringList, written);
        newCase(0);
        zone(0, QStringLiteral("A"));
        // Takes the active view away although the case still exists, so the command has nothing to
        // export.
        if (!active)
            m_window.m_view = -1;
        const QString out = folder(QStringLiteral("input"));
        // The setting is static and would outlast the test, so the former value is kept and set
        // again after the command.
        const bool previous = CNubraModule::getIsSplitInputFile();
        CNubraModule::setIsSplitInputFile(split);
        QStringList asked;
        CFileBrowser::setAnswerer([&asked, out](const QString& caption, const QString&) {
            asked << caption;
            return out + "case.inp";
        });
        // The program's user interface shows the case's message of success.
        CDocumentGui program(CDocumentGui::AUDIENCE_ALWAYS);
        // The program object is local, so it is uninstalled after the command and before it goes
        // out of scope.
        IDocumentGui::install(&program);
        CMessageBoxes shown;
        exportAction("Input File...")->trigger();
        IDocumentGui::install(nullptr);
        CNubraModule::setIsSplitInputFile(previous);
        // Holds for the row without an active case too: the dialog is shown before the case is
        // looked up.
        QCOMPARE(asked, QStringList{"Save Input File"});
        QCOMPARE(QDir(out).entryList(QDir::Files, QDir::Name), written);
        if (active) {
            QVERIFY(!shown.m_seen.isEmpty());
            QVERIFY(shown.m_seen.last().contains("The input file was exported successfully"));
            for (const QString& name : written)
                QVERIFY(QFileInfo(out + name).size() > 0);
        }
        // A cancelled chooser writes nothing.
        answer(QString(), QString());
        // The listing must equal the earlier one, so a cancelled dialog neither adds nor removes a
        // file.
        exportAction("Input File...")->trigger();
        QCOMPARE(QDir(out).entryList(QDir::Files, QDir::Name), written);
    }

    // Each command that is not available is shown disabled, in every menu
    // that holds it, with a tool tip that the menu shows and that says so;
    // nothing turns it on.
    void unavailableCommandsSayIt()
    {
        newCase(0);
        CZone* a = zone(0, QStringLiteral("A"));
        // A face selection enables the conditions, so a disabled Pressure Inlet beside an enabled
        // Wall cannot be put down to the selection.
        selectOnly(m_case, view(), {faceOf(a, view(), FACE_JMIN)});
        m_module->refreshActions(view(), m_case->getId());
        const QMap<QString, QObject*> map = namedActions();
        for (const QString& name : kUnavailable) {
            auto* unavailable = qobject_cast<QAction*>(map.value(name));
            QVERIFY2(unavailable, qPrintable(name));
            QVERIFY2(!unavailable->isEnabled(), qPrintable(name));
            QCOMPARE(unavailable->toolTip(), QStringLiteral("Not available in this version"));
            // Gives the menus, toolbars and buttons that hold the action, so a menu that takes it
            // in later is checked as well.
            const QList<QWidget*> holders = unavailable->associatedWidgets();
            bool inMenu = false;
            for (QWidget* holder : holders)
                if (auto* menu = qobject_cast<QMenu*>(holder)) {
                    inMenu = true;
                    // Qt menus do not show the tool tips of their entries by default. Each menu
                    // with such an entry has to switch this on, or the explanation would never be
                    // seen.
                    QVERIFY2(menu->toolTipsVisible(), qPrintable(name + " in " + menu->title()));
                }
            // The export entry goes into the main window's Export menu.
            QVERIFY2(inMenu || name.startsWith(QLatin1String("export ")), qPrintable(name));
        }
        // The Wall beside Pressure Inlet is offered for the selected face.
        QVERIFY(action(QStringLiteral("Wall"))->isEnabled());
    }

    void exportPartialInputFileChangesNothing()
    {
        newCase(0);
        zone(0, QStringLiteral("A"));
        const QByteArray before = m_case->saveStateByteArray();
        CFileBrowser::setAnswerer([](const QString& caption, const QString&) {
            // The dialog must not be reached at all. QFAIL contains a plain return and cannot
            // stand in a lambda that returns a string, so the function behind it is called
            // directly.
            QTest::qFail(qPrintable("asked " + caption), __FILE__, __LINE__);
            return QString();
        });
        // The action is disabled, so the trigger has no effect: no dialog, no changed byte and no
        // undo step.
        exportAction("Partial Input File...")->trigger();
        QCOMPARE(m_case->saveStateByteArray(), before);
        QCOMPARE(undoCount(), 0);
    }
};

} // namespace tst_nubramoduleframe

using tst_nubramoduleframe::TestNubraModuleFrame;
// Creates the QApplication that the widgets and icons need and runs the private slots as tests.
// The moc file is included below because the class with Q_OBJECT is declared in this source file
// and not in a header.
QTEST_MAIN(TestNubraModuleFrame)
#include "tst_nubramoduleframe.moc"
