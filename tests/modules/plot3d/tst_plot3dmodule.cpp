// The Plot3D module in a stand-in main window: which of its actions and
// masks each kind of active case shows, the masks and categories with and
// without boundary patches, what a selection enables, its commands (unify,
// "Analyze Display...", "FieldView Restart...") answered through the real
// message box and list dialog, and its simulation files on real Plot3D sets
// (save, open and save again byte for byte, cameras, refused files, reloads
// and refreshes).

#include "dialogs/listdialog.h"
#include "io/dataservices.h"
#include "model/gridmanager.h"
#include "model/solutionmanager.h"
#include "modules/plot3d/block.h"
#include "modules/plot3d/misc.h"
#include "modules/plot3d/plot3dimportchoice.h"
#include "modules/plot3d/plot3dmodule.h"
#include "modules/plot3d/plot3dsimulation.h"
#include "selectables/selectablemanager.h"
#include "simulation/camera.h"
#include "simulation/displaystate/displaystatefile.h"
#include "simulation/selectable.h"
#include "simulation/simulationfile.h"
#include "simulation/simulationmanager.h"
#include "simulation/support/recordingdocumentgui.h"
#include "simulation/support/testsimulation.h"
#include "simulation/support/viewmainwindow.h"
#include "simulation/widgetmanager.h"
#include "support/importfixtures.h"
#include "support/plot3dblocks.h"
#include "support/plot3dfiles.h"
#include "variables/variable.h"
#include "variables/variablemanager.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

namespace tst_plot3dmodule {

using namespace plot3dblocks;

} // namespace tst_plot3dmodule

// Runs one CPlot3DModule, built once in initTestCase(), against the program's singleton managers,
// with a recording window and document gui in place of the real ones. A test builds its case
// through scene(), appendedCase() or by hand, calls the module's slots or start functions, and
// compares what the managers, the window, the gui or the written files then hold. Because the
// managers and the module are shared, cleanup() resets them after each data row. Commands that
// block on a dialog are answered by a timer armed before the call. With PLOT3D_MODULE_TEST_STEP
// set, the same program performs one save or reopen step and exits before the tests.
Q_DECLARE_METATYPE(QMessageBox::StandardButton)

namespace tst_plot3dmodule {

namespace {

// The stand-in window with the active case of its registry and a count of
// the module's calls of SlotActiveSimulationChanged.
class CModuleWindow : public CViewMainWindow
{
    Q_OBJECT

public:
    // The answer comes from the registry rather than from a member here, so a test that changes
    // the active case through activate() changes it for the window too, and the two cannot
    // disagree.
    qint64 getActiveSimulationId(qint64 viewId) const override
    {
        return SimulationManager()->getActiveSimulationId(viewId);
    }
    // Only counts. Tests compare the exact number of calls, so cleanup() sets it back to zero
    // between data rows.
    void SlotActiveSimulationChanged() override { ++m_activeChanges; }
    int m_activeChanges = 0;
};

// Runs the answer on the next modal dialog of the type once it shows; the
// watch ends when the returned flag is cleared.
template <class Dialog>
std::shared_ptr<bool> answerNextDialog(std::function<void(Dialog*)> answer)
{
    // The flag is shared between the caller and the queued poll, as either may finish first. The
    // poll clears it when it finds its dialog, so one call of this function answers one dialog;
    // the caller clears it when no dialog came.
    auto watching = std::make_shared<bool>(true);
    // The function object lives on the heap and holds a pointer to itself, because it has to hand
    // itself to the next timer shot after answerNextDialog() has already returned.
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [poll, answer, watching]() {
        // Checked before the search for a dialog: once the caller has cleared the flag, the poll
        // neither answers nor arms another shot.
        if (!*watching)
            return;
        // The cast lets a modal dialog of another type pass by unanswered, and gives null when no
        // dialog is up. In both cases the poll tries again.
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
            *watching = false;
            // Runs inside the event loop of the open dialog, with the command under test still
            // waiting further up the stack. What the answer does here, such as closing the case,
            // has therefore happened before the command goes on.
            answer(dialog);
            return;
        }
        QTimer::singleShot(5, *poll);
    };
    // Queued and not called directly, since the dialog does not exist yet. The caller must arm the
    // watch first and then start the command that blocks.
    QTimer::singleShot(0, *poll);
    // A test that expects no dialog has to keep this flag and clear it before it returns.
    // Otherwise the poll would live on into later tests and answer one of their dialogs through
    // references to locals that are gone.
    return watching;
}

// Keeps the order and any repeated texts of the list, so an import and an export action with the
// same text both show up in the result of shown().
QStringList visibleTexts(const QVector<QAction*>& actions)
{
    QStringList texts;
    for (QAction* action : actions)
        if (action->isVisible())
            texts << action->text();
    return texts;
}

// Nodes at a spacing of 0.5: indices (2, 1, 0) give (1.0, 0.5, 0.0). Two blocks of equal
// dimensions built with it coincide node by node, which is what makes them occurrences of each
// other in unifyData().
DVector3D box(qint64 i, qint64 j, qint64 k)
{
    return DVector3D(0.5 * i, 0.5 * j, 0.5 * k);
}

// Differs from a default SCamera in each of the fields set here, so a comparison can tell a camera
// that was restored from one that was left alone. The tests pass different angles, which keeps
// their cameras apart as well.
SCamera turnedCamera(float angle)
{
    SCamera camera;
    camera.viewMatrix.rotate(angle, 1, 1, 0);
    camera.projectionMatrix.ortho(-4, 4, -3, 3, -60, 60);
    camera.rect = QRect(0, 0, 400, 300);
    camera.viewCenter = QPointF(0.5, -0.25);
    camera.viewSize = QSizeF(8, 6);
    return camera;
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What a document registered: per block (in item order) its name, file index
// and the grid and solution files of its registrations, then its node
// variables and time levels.
QStringList registrations(const CPlot3DSimulation* simulation)
{
    // Plain text without ids, because the lists are compared between two processes that number
    // their cases on their own. A case of three blocks gives five lines: three for blocks, one for
    // variables, one for time levels.
    QStringList lines;
    for (CItem* block : simulation->getItemList(0)) {
        QStringList solutions = SolutionManager()->getItemSolutionNameList(simulation->getId(), block->getItemId());
        // Sorted so that the order in which solutions were registered does not count. The grid
        // names below are joined as they come, so for them the order does count.
        solutions.sort();
        lines << QStringLiteral("%1 #%2 grids %3 solutions %4")
                     .arg(block->getName(0))
                     .arg(block->getParameterInt(QStringLiteral("Grid.FileIndex"), -1))
                     .arg(GridManager()->getItemGridNameList(simulation->getId(), block->getItemId()).join(','))
                     .arg(solutions.join(','));
    }
    QStringList variables;
    // The manager holds the variables of all open cases, hence the test of the simulation id.
    // Variables that are not native are left out of the record.
    for (IVariable* variable : VariableManager()->getVariables())
        if (variable->getSimulationId() == simulation->getId() && variable->getIsNative())
            variables << variable->getName();
    variables.sort();
    lines << QStringLiteral("variables %1").arg(variables.join(','));
    lines << QStringLiteral("time levels %1").arg(simulation->getTimeCodeCount());
    return lines;
}

} // namespace

// QTest runs the private slots in their order of declaration and calls a slot with the suffix
// _data first to fill the rows of its test. cleanup() follows each row, not just each test, so
// rows do not see the cases of the rows before them.
class TestPlot3DModule : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    CRecordingDocumentGui m_gui;
    std::unique_ptr<CModuleWindow> m_window;
    std::unique_ptr<CPlot3DModule> m_module;
    const qint64 m_view = 1;

    // Every action the module shows anywhere, by text; menus and the
    // toolbar by their titles.
    QStringList shown() const
    {
        // The order here, import, export, masks, menus, toolbars, is the order in which
        // visibility_data() writes its expected lists. A change of either has to be made in both.
        QStringList texts = visibleTexts(m_module->getImportActionList());
        texts += visibleTexts(m_module->getExportActionList());
        texts += visibleTexts(m_module->getMaskActionList());
        for (QMenu* menu : m_module->getMenuList())
            if (menu->menuAction()->isVisible())
                texts << QStringLiteral("menu ") + menu->title();
        // isHidden() goes by the toolbar's own show or hide and not by whether its window is on
        // screen, so the answer does not depend on a main window being shown.
        for (QToolBar* toolbar : m_module->getToolbarList())
            if (!toolbar->isHidden())
                texts << QStringLiteral("toolbar ") + toolbar->windowTitle();
        return texts;
    }

    // What the main window does when its active case changes.
    void activate(qint64 simulationId)
    {
        // The registry is changed before the module is told, so whatever the module asks about the
        // active case during showWidgets() or hideWidgets() already gives the new one. An id
        // without a case takes the same branch as a case of another module.
        SimulationManager()->setActiveSimulationId(m_view, simulationId);
        const ISimulation* active = SimulationManager()->getSimulation(simulationId);
        if (active && active->getModuleType() == m_module->getModuleType())
            m_module->showWidgets(simulationId);
        else
            m_module->hideWidgets();
    }

    std::unique_ptr<CPlot3DBlocks> scene()
    {
        // The case is activated while it still has no blocks. A test that adds blocks or patches
        // which change what the module shows must call activate() again. The caller owns the
        // returned object, which goes out of scope before cleanup() removes the view.
        auto blocks = std::make_unique<CPlot3DBlocks>(m_dir.path(), m_view);
        activate(blocks->id());
        return blocks;
    }

    static SFvbndPatch wall()
    {
        // The j range 1..1 puts the patch on the JMIN face, and 1..3 in i and k spans the whole
        // face of the 3 x 3 x 3 blocks it is added to. For a block of other dimensions the limits
        // would have to change.
        SFvbndPatch patch;
        patch.name = QStringLiteral("wall");
        patch.iMin = 1, patch.iMax = 3, patch.jMin = 1, patch.jMax = 1, patch.kMin = 1, patch.kMax = 3;
        patch.face = FACE_JMIN;
        patch.resolved = true;
        return patch;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        installDataServices();
        IDocumentGui::install(&m_gui);
        m_window = std::make_unique<CModuleWindow>();
        // The window needs an entry for the view and has to name it as active, as the tests pass
        // -1 to the start functions and expect the case to land in m_view.
        m_window->m_views.insert(m_view, CViewMainWindow::SView());
        m_window->m_activeViewId = m_view;
        WidgetManager()->addWidget(m_window.get(), WIDGET_MAIN_WINDOW);
        m_module = std::make_unique<CPlot3DModule>();
        m_module->initializeData();
        // Looked up after the gui, the window and the module are in place, because childStep()
        // uses all three. In an ordinary run the variable is unset, the text is empty and the
        // tests follow.
        const QString step = QString::fromLocal8Bit(qgetenv("PLOT3D_MODULE_TEST_STEP"));
        if (!step.isEmpty()) {
            // The parts are separated by line feeds, as runStep() joins them, so that a folder
            // name with spaces stays in one piece.
            const int code = childStep(step.split(QLatin1Char('\n')), *this);
            // _Exit does not flush the stdio buffers either. With stdout going to a pipe the
            // printed lines may still be in the buffer, and the parent would read nothing.
            std::fflush(stdout);
            // _Exit runs no destructors: the fixture's folder goes first.
            m_dir.remove();
            // Ends the child here with the step's result as its exit code, which runStep() checks.
            // Returning instead would let QTest carry on and run the whole set of tests inside the
            // child.
            std::_Exit(code);
        }
    }

    void cleanupTestCase()
    {
        // The module goes first, while the window is still registered and the managers still have
        // their views.
        m_module.reset();
        WidgetManager()->removeWidget(m_window.get());
        // A copy of the ids, since removeView() changes the set that is being walked.
        const QVector<qint64> views = SimulationManager()->getViewIdList();
        for (qint64 v : views)
            SimulationManager()->removeView(v);
        // m_gui is a member of this object, so the pointer to it must not stay installed once the
        // object is destroyed.
        IDocumentGui::install(nullptr);
    }

    void cleanup()
    {
        // Removing the view and adding it back under the same id gives the next row a view without
        // cases. Several tests count on this when they require the list of cases to be empty or to
        // hold exactly one.
        SimulationManager()->removeView(m_view);
        SimulationManager()->addViewId(m_view);
        // The runner is static and outlives the test that set it. Those runners capture locals of
        // the test by reference, and these are gone by now.
        CPlot3DSimulation::setImportDialogRunner({});
        // A fresh value is assigned into the same object, because the address of m_gui was
        // installed once in initTestCase() and has to stay valid.
        m_gui = CRecordingDocumentGui();
        m_window->m_activeChanges = 0;
        // The mask actions belong to the shared module. One left unchecked by masksAndCategories()
        // would change the mask in the rows that follow.
        for (QAction* mask : m_module->getMaskActionList())
            mask->setChecked(true);
    }

    void actionsMenusAndToolbar()
    {
        QCOMPARE(m_module->getModuleName(), QStringLiteral("PLOT3D"));
        QCOMPARE(m_module->getModuleType(), MODULE_PLOT3D);
        QStringList imports;
        for (QAction* action : m_module->getImportActionList())
            imports << action->text();
        // The parentheses around the braced list keep its commas from being read as further
        // arguments of the macro. The other comparisons with lists do the same.
        QCOMPARE(imports, (QStringList{"Plot3D...", "Analyze Display...", "FieldView Restart..."}));
        QCOMPARE(m_module->getExportActionList().size(), 1);
        QStringList masks;
        for (QAction* action : m_module->getMaskActionList()) {
            QVERIFY(action->isCheckable());
            masks << action->text();
        }
        QCOMPARE(masks, (QStringList{"Surfaces", "Coordinate Surfaces", "ISO Surfaces", "Faces", "Blocks",
                                     "Extreme Point", "Streamlines", "Boundary Surfaces"}));
        // The position in the list matters: the menu of creators comes first and Tools second.
        // Text and tooltip are joined with a bar so that one comparison covers both for each
        // action.
        const QVector<QMenu*> menus = m_module->getMenuList();
        QCOMPARE(menus.size(), 2);
        QStringList create;
        for (QAction* action : menus[0]->actions())
            create << action->text() + QLatin1Char('|') + action->toolTip();
        QCOMPARE(create, (QStringList{"Surface|Create surface", "Coordinate Surface|Create coordinate surface",
                                      "ISO Surface|Create ISO surface", "Extreme Point|Create extreme point",
                                      "Streamline|Create streamline"}));
        QCOMPARE(menus[1]->title(), QStringLiteral("Tools"));
        QCOMPARE(menus[1]->actions().size(), 1);
        QCOMPARE(menus[1]->actions().first()->text(), QStringLiteral("Unify item data"));
        QCOMPARE(m_module->getToolbarList().first()->windowTitle(), QStringLiteral("Create Toolbar"));
        QCOMPARE(m_module->getToolbarToggleActionList().first()->text(), QStringLiteral("Create"));
        QCOMPARE(m_module->getToolbarList().first()->actions().size(), 5);
    }

    // Which actions each kind of active case shows.
    void visibility_data()
    {
        QTest::addColumn<int>("activeKind"); // 0 none, 1 another module's case, 2 a Plot3D case
        QTest::addColumn<bool>("boundaryPatches");
        QTest::addColumn<QStringList>("expected");
        // "Plot3D..." stands here twice on purpose: the first is the import action, the fourth
        // entry is the export action of the same text.
        const QStringList plot3d = {"Plot3D...", "Analyze Display...", "FieldView Restart...", "Plot3D...",
                                    "Surfaces", "Coordinate Surfaces", "ISO Surfaces", "Faces", "Blocks",
                                    "Extreme Point", "Streamlines", "menu Create", "menu Tools",
                                    "toolbar Create Toolbar"};
        QStringList withBoundaries = plot3d;
        // Entries 0 to 2 are imports, 3 is the export and 4 to 10 are seven masks, so 11 is the
        // place behind "Streamlines" and before "menu Create". An entry added to the list above
        // shifts this number.
        withBoundaries.insert(11, QStringLiteral("Boundary Surfaces"));
        QTest::newRow("no case open: FieldView Restart only") << 0 << false << QStringList{"FieldView Restart..."};
        QTest::newRow("another module's case: nothing") << 1 << false << QStringList();
        QTest::newRow("Plot3D case without patches") << 2 << false << plot3d;
        QTest::newRow("Plot3D case with patches") << 2 << true << withBoundaries;
    }
    void visibility()
    {
        QFETCH(int, activeKind);
        QFETCH(bool, boundaryPatches);
        QFETCH(QStringList, expected);
        std::unique_ptr<CPlot3DBlocks> blocks;
        qint64 other = -1;
        if (activeKind == 2) {
            blocks = scene();
            CBlock* block = blocks->addBlock(QStringLiteral("A"), IVector3D(3, 3, 3), box);
            if (boundaryPatches) {
                block->addBoundaryPatch(wall());
                // scene() activated the case before it had a block. Only a new activation makes
                // the module look again and show the mask for boundary surfaces.
                activate(blocks->id());
            }
        } else if (activeKind == 1) {
            // This case and the -1 below both reach hideWidgets(), yet different lists are
            // expected: nothing here, "FieldView Restart..." there. The call alone does not decide
            // it; the result has to depend on whether a case is active.
            auto* nubra = CTestSimulation::createRegistered(m_view);
            nubra->setModuleType(MODULE_NUBRA);
            other = nubra->getId();
            activate(other);
        } else {
            activate(-1);
        }
        QCOMPARE(shown(), expected);
        if (other != -1) {
            // Asked to show another module's case, the module hides all.
            m_module->showWidgets(other);
            QCOMPARE(shown(), QStringList());
        }
        // The module outlives this test, so a toolbar shown by it would stay up during the
        // following ones.
        for (QToolBar* toolbar : m_module->getToolbarList())
            toolbar->hide();
    }

    void masksAndCategories_data()
    {
        QTest::addColumn<bool>("boundaryPatches");
        QTest::addColumn<QString>("unchecked");
        QTest::addColumn<qint64>("mask");
        QTest::addColumn<QVector<qint64>>("categories");
        // The mask is a sum of bits: without patches 1 + 2 + 4 + 8 + 16 + 32 + 64 = 127, and the
        // bit for boundary surfaces, 128, makes it 255. Unchecking Faces takes away 8, which gives
        // 119. The categories leave out 8 and come in a fixed order that is not the numeric one.
        QTest::newRow("all checked, no patches") << false << QString() << qint64(127)
                                                 << QVector<qint64>{16, 1, 2, 4, 32, 64};
        QTest::newRow("Faces unchecked") << false << QStringLiteral("Faces") << qint64(119)
                                         << QVector<qint64>{16, 1, 2, 4, 32, 64};
        QTest::newRow("all checked, with patches") << true << QString() << qint64(255)
                                                   << QVector<qint64>{16, 128, 1, 2, 4, 32, 64};
        // The unchecked bit is gone from the mask, 255 - 128 = 127, but 128 stays among the
        // categories: these follow what the case contains and not what is checked.
        QTest::newRow("Boundary Surfaces unchecked") << true << QStringLiteral("Boundary Surfaces") << qint64(127)
                                                     << QVector<qint64>{16, 128, 1, 2, 4, 32, 64};
    }
    void masksAndCategories()
    {
        QFETCH(bool, boundaryPatches);
        QFETCH(QString, unchecked);
        QFETCH(qint64, mask);
        QFETCH(QVector<qint64>, categories);
        auto blocks = scene();
        CBlock* block = blocks->addBlock(QStringLiteral("A"), IVector3D(3, 3, 3), box);
        if (boundaryPatches)
            block->addBoundaryPatch(wall());
        // In the rows with an empty name no action matches, so each mask stays checked as
        // cleanup() left it.
        for (QAction* action : m_module->getMaskActionList())
            if (action->text() == unchecked)
                action->setChecked(false);
        QCOMPARE(m_module->getMask(blocks->id()), mask);
        QCOMPARE(m_module->getCategoryMaskList(blocks->id()), categories);

        // A case of another module has neither.
        auto* nubra = CTestSimulation::createRegistered(m_view);
        nubra->setModuleType(MODULE_NUBRA);
        // QCOMPARE wants both sides to be of one type, hence the suffix LL on a number compared
        // with a qint64.
        QCOMPARE(m_module->getMask(nubra->getId()), 0LL);
        QCOMPARE(m_module->getCategoryMaskList(nubra->getId()), QVector<qint64>());
        QCOMPARE(m_module->getMaskVisibleActionList(nubra->getId()), QVector<QAction*>());
    }

    void maskNamesAndIcons()
    {
        QCOMPARE(m_module->getCategoryName(32), QStringLiteral("Extreme Points"));
        QCOMPARE(m_module->getCategoryName(128), QStringLiteral("Boundary Surfaces"));
        // A category is a single bit. The value 3 combines two of them and 256 lies beyond the
        // highest one, 128; both give an empty name and not the name of a neighbour.
        QCOMPARE(m_module->getCategoryName(3), QString());
        QCOMPARE(m_module->getCategoryName(256), QString());
        QVERIFY(m_module->getCategoryIcon(0).isNull());
        QVERIFY(!m_module->getCategoryIcon(16).isNull());
        QCOMPARE(m_module->getItemTypeName(0), QStringLiteral("Block"));
        QCOMPARE(m_module->getItemTypeName(1), QStringLiteral("Unknown"));
        QVERIFY(m_module->getIsGroupedCategory(128));
        QVERIFY(!m_module->getIsGroupedCategory(16));
        QVERIFY(!m_module->getIsPreferencesWidgetValid(nullptr));
        QCOMPARE(m_module->getPreferencesWidget(nullptr), nullptr);
    }

    // What a selection enables, and what the context menu then offers.
    void selectionEnables_data()
    {
        // An entry is the kind, the block's name and, for a face, its position in the list of that
        // block's selectables of category 8. "face B 1" is thus the second face of block B.
        QTest::addColumn<QStringList>("selection"); // "block A", "face A 0", ...
        QTest::addColumn<bool>("surface");
        QTest::addColumn<bool>("unify");
        QTest::addColumn<QStringList>("popup");
        const QStringList creators = {"Surface", "Coordinate Surface", "ISO Surface", "Extreme Point", "Streamline"};
        // Empty strings in the last column stand for separators. A single block adds the unify
        // entry with a separator of its own; the creators are offered in each row, even in those
        // where the surface action is disabled.
        QTest::newRow("one block") << QStringList{"block A"} << true << true
                                   << (QStringList{"Modify", "", "Unify item data", ""} + creators + QStringList{""});
        QTest::newRow("two faces") << QStringList{"face A 0", "face B 1"} << true << false
                                   << (QStringList{"Modify", ""} + creators + QStringList{""});
        // Faces alone enable the surface action and so does a block alone, but a mixture of the
        // two enables neither command.
        QTest::newRow("a face and a block") << QStringList{"face A 0", "block B"} << false << false
                                            << (QStringList{"Modify", ""} + creators + QStringList{""});
        QTest::newRow("nothing") << QStringList() << false << false
                                 << (QStringList{"Modify", ""} + creators + QStringList{""});
    }
    void selectionEnables()
    {
        QFETCH(QStringList, selection);
        QFETCH(bool, surface);
        QFETCH(bool, unify);
        QFETCH(QStringList, popup);
        auto blocks = scene();
        QMap<QString, CBlock*> byName;
        byName.insert("A", blocks->addBlock(QStringLiteral("A"), IVector3D(3, 3, 3), box));
        byName.insert("B", blocks->addBlock(QStringLiteral("B"), IVector3D(4, 3, 3), box));
        QVector<ISelectable*> chosen;
        for (const QString& entry : selection) {
            const QStringList parts = entry.split(' ');
            CBlock* block = byName.value(parts[1]);
            if (parts[0] == QLatin1String("block")) {
                chosen << block->getMainSelectable(m_view);
                continue;
            }
            const auto faces = SelectableManager()->getItemSelectableList(m_view, blocks->id(), block->getItemId(), 8);
            chosen << faces.at(parts[2].toInt());
        }
        SelectableManager()->selectOnly(m_view, blocks->id(), chosen);
        // The enabled states are brought up to date explicitly, after the selection has been made.
        // Read before this call, they would belong to an earlier selection.
        m_module->refreshActions(m_view, blocks->id());
        QCOMPARE(m_module->getSurfaceAction()->isEnabled(), surface);
        QCOMPARE(m_module->getUnifyAction()->isEnabled(), unify);
        QMenu menu;
        m_module->getPopupMenu(menu, blocks->id());
        QStringList texts;
        for (QAction* action : menu.actions())
            texts << (action->isSeparator() ? QString() : action->text());
        QCOMPARE(texts, popup);
    }

    // The unify question: none for a block that occurs once; the number of
    // other occurrences; No changes nothing; Yes copies the data.
    void unifyData_data()
    {
        QTest::addColumn<bool>("twin");
        // The column keeps the enum in a QVariant, for which the metatype declaration at the head
        // of the file is needed. That macro specializes a template of the global namespace, so it
        // stands outside the test's own namespace.
        QTest::addColumn<QMessageBox::StandardButton>("button");
        QTest::newRow("block occurring once") << false << QMessageBox::Yes;
        QTest::newRow("two occurrences, No") << true << QMessageBox::No;
        QTest::newRow("two occurrences, Yes") << true << QMessageBox::Yes;
    }
    void unifyData()
    {
        QFETCH(bool, twin);
        QFETCH(QMessageBox::StandardButton, button);
        auto blocks = scene();
        CBlock* a = blocks->addBlock(QStringLiteral("A"), IVector3D(3, 3, 3), box);
        // With twin the block has exactly the nodes of A. Otherwise its x starts at 5.0 or more,
        // while the x of A stays at 1.5 or below, so no node of the two coincides and B is no
        // occurrence of A.
        CBlock* b = blocks->addBlock(QStringLiteral("B"), IVector3D(3, 3, 3), [&](qint64 i, qint64 j, qint64 k) {
            return twin ? box(i, j, k) : DVector3D(5.0 + i, double(j), double(k));
        });
        // Set on A alone and with a value other than the default 0.0, so the item data of the two
        // blocks differ. Without this difference a Yes that copied nothing would pass unnoticed.
        a->setParameter(QStringLiteral("1D.Weight"), 2.5, 0.0);
        SelectableManager()->selectOnly(m_view, blocks->id(), a->getMainSelectable(m_view));
        const QByteArray before = b->getItemData();
        const int undoSteps = blocks->m_pSimulation->getUndoList().size();

        QStringList asked;
        // The parameter box hides the coordinate function of that name inside this lambda. The
        // texts are collected and not compared here, so that the test can also see that no
        // question was asked at all.
        auto watching = answerNextDialog<QMessageBox>([&](QMessageBox* box) {
            asked << box->windowTitle() + QLatin1Char('|') + box->text();
            QCOMPARE(box->defaultButton(), box->button(QMessageBox::No));
            box->button(button)->click();
        });
        m_module->SlotUnifyData();
        if (!twin) {
            // Keeps the event loop going for several rounds of the 5 ms poll, so that a question
            // which came up late would still be recorded before the list is compared.
            QTest::qWait(50);
            *watching = false;
            QCOMPARE(asked, QStringList());
            QCOMPARE(b->getItemData(), before);
            return;
        }
        // The number in the question leaves out the selected block itself: A and B coincide, and
        // the text says 1.
        QCOMPARE(asked, QStringList{QStringLiteral("Unify Data|Would you like to unify the data of '%1' with its 1 "
                                                   "occurrence(s)?").arg(a->getFullName())});
        if (button == QMessageBox::No) {
            // No must leave both the data and the undo list as they were; a step for a change that
            // did not happen would make the next undo do nothing.
            QCOMPARE(b->getItemData(), before);
            QCOMPARE(blocks->m_pSimulation->getUndoList().size(), undoSteps);
        } else {
            QCOMPARE(b->getItemData(), a->getItemData());
        }
    }

    // The case closed while a command waits on its question, its list, the
    // wait cursor's repaint or the import dialog: the command stops there
    // and reads nothing freed (the sanitizer build tells).
    void commandsOnACaseThatCloses_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("unify") << "unify";
        QTest::newRow("analyze display") << "display";
        QTest::newRow("refresh") << "refresh";
        QTest::newRow("analysis") << "analysis";
        QTest::newRow("analysis, in its import dialog") << "import";
    }
    void commandsOnACaseThatCloses()
    {
        QFETCH(QString, command);
        auto blocks = scene();
        CBlock* a = blocks->addBlock(QStringLiteral("A"), IVector3D(3, 3, 3), box);
        blocks->addBlock(QStringLiteral("B"), IVector3D(3, 3, 3), box);
        SelectableManager()->selectOnly(m_view, blocks->id(), a->getMainSelectable(m_view));
        // Together with the Directory set below, this file gives "Analyze Display..." a row to
        // list. Without one no dialog would come up, as analyzeDisplayWithoutFiles() shows, and
        // the close would not happen.
        const QString path = m_dir.filePath(QStringLiteral("closing~analyze.disp"));
        QVERIFY(CDisplayStateFile::writeFile(
            path, CDisplayStateFile::buildForSimulation(blocks->m_pSimulation, m_view, false)));
        blocks->m_pSimulation->setParameter(QStringLiteral("Directory"), m_dir.path(), QString());
        const qint64 id = blocks->id();
        // Every case of the view: the analysis's new one too.
        const auto close = [this]() {
            // The ids are taken into a list of their own first, as each removal changes the
            // registry.
            const QVector<qint64> ids = SimulationManager()->getSimulationIdList();
            for (qint64 shown : ids)
                SimulationManager()->removeSimulation(shown, m_view);
        };
        // For the commands that wait on no dialog. Started with 0 ms just before the call, it
        // fires as soon as the command lets events through, which puts the close into the middle
        // of the command.
        QTimer closing;
        closing.setSingleShot(true);
        connect(&closing, &QTimer::timeout, close);
        // Shows that the command reached the point where it waits. Without it a command that gave
        // up early would pass the later checks without having been tested.
        bool answered = false;
        if (command == QLatin1String("unify")) {
            auto watching = answerNextDialog<QMessageBox>([&](QMessageBox* question) {
                answered = true;
                close();
                // Yes is pressed after the case has gone, so the command gets the answer that
                // tells it to continue and has to notice by itself that its blocks no longer
                // exist. The list dialog below is accepted in the same way.
                question->button(QMessageBox::Yes)->click();
            });
            m_module->SlotUnifyData();
        } else if (command == QLatin1String("display")) {
            auto watching = answerNextDialog<CListDialog>([&](CListDialog* dialog) {
                answered = true;
                close();
                dialog->m_pOKB->click();
            });
            m_module->SlotImportAnalyzeDisp();
        } else if (command == QLatin1String("refresh")) {
            answered = true;
            closing.start(0);
            // The result is false because the case vanished during the refresh, although it was
            // there when the call began.
            QVERIFY(!m_module->startRefreshSimulation(id));
        } else if (command == QLatin1String("import")) {
            // The dialog is accepted with a grid after the new case went.
            const QString grid = m_dir.filePath(QStringLiteral("closing.x"));
            QVERIFY(plot3dfiles::writeGrid(grid, {IVector3D(3, 3, 2)}, 1));
            CPlot3DSimulation::setImportDialogRunner([&](CPlot3DDialog&) {
                answered = true;
                close();
                SPlot3DImportChoice choice;
                choice.accepted = true;
                // The choice is complete and names a readable grid, so the closed case is the one
                // reason left for the import not to happen. The empty pack beside it stands for a
                // grid that comes without a solution file.
                choice.gridInfoList = {plot3dimport::gridPack(grid)};
                choice.qInfoList = {CDataPack()};
                return choice;
            });
            QCOMPARE(m_module->startAnalyzeSimulation(QString(), m_view), qint64(-1));
            // Taken back here since the runner refers to locals of this branch.
            CPlot3DSimulation::setImportDialogRunner({});
            QVERIFY(SimulationManager()->getSimulationIdList().isEmpty());
        } else {
            answered = true;
            // In this row the case closes before the import dialog's turn, so the runner must not
            // be called at all; in the "import" row it is called and the case closes within it.
            bool importRan = false;
            CPlot3DSimulation::setImportDialogRunner([&](CPlot3DDialog&) {
                importRan = true;
                return SPlot3DImportChoice();
            });
            closing.start(0);
            QCOMPARE(m_module->startAnalyzeSimulation(QString(), m_view), qint64(-1));
            QVERIFY(!importRan);
            QVERIFY(SimulationManager()->getSimulationIdList().isEmpty());
        }
        QVERIFY(answered);
        // True for the rows that started the timer only if it has fired. In the other rows it was
        // not started and the check passes as it is.
        QVERIFY(!closing.isActive());
        QVERIFY(!SimulationManager()->getSimulation(id));
        // The wait cursor has to be taken back on the way out of an abandoned command too, or the
        // program would keep showing it.
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    // "Analyze Display...": later names first, the first row chosen, and
    // "Read Data (Refresh)" re-reading the files after the import.
    void analyzeDisplay_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<bool>("refresh");
        QTest::newRow("cancelled") << false << false;
        QTest::newRow("first row, no refresh") << true << false;
        QTest::newRow("first row with Read Data (Refresh)") << true << true;
    }
    void analyzeDisplay()
    {
        QFETCH(bool, accept);
        QFETCH(bool, refresh);
        QTemporaryDir folder;
        // A transient grid series of two steps: a refresh tells the window.
        const QVector<IVector3D> dims = {IVector3D(3, 3, 2)};
        const QString first = folder.filePath(QStringLiteral("flow0001.x"));
        QVERIFY(plot3dfiles::writeGrid(first, dims, 1));
        QVERIFY(plot3dfiles::writeGrid(folder.filePath(QStringLiteral("flow0002.x")), dims, 2));
        auto* simulation = new CPlot3DSimulation;
        SimulationManager()->addSimulation(simulation, m_view);
        activate(simulation->getId());
        CDataPack grid = CMisc::getFileInfo(first);
        grid.setParameter(QStringLiteral("FileIndexList"), QVector<long long>{0}, QVector<long long>());
        // The fourth argument asks for a transient series, the fifth for appending. Only the first
        // file is named, yet two time levels follow: the second file is found by its number in the
        // same folder.
        QVERIFY(simulation->updateComputationalData(grid, CDataPack(), {}, true, false));
        QCOMPARE(simulation->getTimeCodeCount(), 2LL);
        const QByteArray text = CDisplayStateFile::buildForSimulation(simulation, m_view, false);
        // The two files lie at different depths, so the search has to go into subfolders. Folder a
        // sorts before b but y is expected before x: the order goes by the file name, descending,
        // and not by the path.
        QDir(folder.path()).mkpath("a/deep");
        QDir(folder.path()).mkpath("b");
        const QString x = folder.filePath(QStringLiteral("a/deep/x~analyze.disp"));
        const QString y = folder.filePath(QStringLiteral("b/y~analyze.disp"));
        for (const QString& path : {x, y})
            QVERIFY(CDisplayStateFile::writeFile(path, text));

        QStringList rows;
        QString title;
        QString check;
        QVector<qint64> preselected;
        // The returned flag is dropped, as the dialog comes in each row and the poll ends by
        // itself once it has answered.
        answerNextDialog<CListDialog>([&](CListDialog* dialog) {
            title = dialog->windowTitle() + QLatin1Char('|') + dialog->m_pTable->horizontalHeaderItem(0)->text();
            for (int r = 0; r < dialog->m_pTable->rowCount(); ++r)
                rows << dialog->m_pTable->item(r, 0)->text();
            // selectedItems() lists cells, so a single 0 in the result means one selected cell, in
            // the first row.
            for (QTableWidgetItem* item : dialog->m_pTable->selectedItems())
                preselected << item->row();
            auto* box = dialog->findChild<QCheckBox*>();
            check = box ? box->text() + (box->isChecked() ? "|on" : "|off") : QString();
            if (box)
                box->setChecked(refresh);
            (accept ? dialog->m_pOKB : dialog->m_pCancelB)->click();
        });
        const int undoSteps = simulation->getUndoList().size();
        m_module->SlotImportAnalyzeDisp();
        QCOMPARE(title, QStringLiteral("Import Analyze Display|Available Display Files"));
        QCOMPARE(rows, (QStringList{"y~analyze.disp", "x~analyze.disp"}));
        QCOMPARE(preselected, QVector<qint64>{0});
        QCOMPARE(check, QStringLiteral("Read Data (Refresh)|off"));
        // Row 0 holds y~analyze.disp, so accepting without touching the selection must load y. A
        // cancelled dialog leaves the path empty.
        QCOMPARE(simulation->getDisplayFilePath(), accept ? y : QString());
        // The import of a display does not notify the window by itself; the refresh does, once,
        // because the case has two time levels. With a single level the count would be 0 in each
        // row and would prove nothing.
        QCOMPARE(m_window->m_activeChanges, refresh ? 1 : 0);
        QCOMPARE(m_gui.m_messages, QStringList());
        if (!accept)
            QCOMPARE(simulation->getUndoList().size(), undoSteps);
    }

    void analyzeDisplayWithoutFiles()
    {
        auto blocks = scene();
        bool shownDialog = false;
        // A dialog that should not come is rejected and noted, so that the test fails at the check
        // below and does not hang in a modal loop.
        auto watching = answerNextDialog<CListDialog>([&](CListDialog* dialog) {
            shownDialog = true;
            dialog->reject();
        });
        QCOMPARE(blocks->m_pSimulation->getDirectory(), QString());
        m_module->SlotImportAnalyzeDisp();
        QTest::qWait(30);
        *watching = false;
        QVERIFY(!shownDialog);
    }

    // "FieldView Restart..." with no case open makes and activates a Plot3D
    // case; a cancelled import takes it away again, leaving no empty tab.
    void fieldViewRestartWithoutCase()
    {
        // Makes sure that the slot starts without an active case, so that it has to make one of
        // its own.
        activate(-1);
        int dialogs = 0;
        CPlot3DSimulation::setImportDialogRunner([&](CPlot3DDialog&) {
            ++dialogs;
            // A default choice has accepted unset, which is how a runner plays the user cancelling
            // the dialog.
            return SPlot3DImportChoice();
        });
        m_module->SlotImportFieldViewRestart();
        QCOMPARE(dialogs, 1);
        QCOMPARE(SimulationManager()->getActiveSimulationId(m_view), -1LL);
        QVERIFY(SimulationManager()->getSimulationsIdList(m_view).isEmpty());
        // The window followed the new case and its going.
        QCOMPARE(m_window->m_activeChanges, 2);

        // An accepted import keeps its case, and with that case active the
        // next import goes into it.
        QTemporaryDir folder;
        const QString grid = folder.filePath(QStringLiteral("wing.x"));
        QVERIFY(plot3dfiles::writeGrid(grid, {IVector3D(3, 3, 2)}, 1));
        CPlot3DSimulation::setImportDialogRunner([&](CPlot3DDialog&) {
            ++dialogs;
            SPlot3DImportChoice choice;
            choice.accepted = true;
            choice.gridInfoList = {plot3dimport::gridPack(grid)};
            choice.qInfoList = {CDataPack()};
            return choice;
        });
        m_module->SlotImportFieldViewRestart();
        QCOMPARE(dialogs, 2);
        const qint64 active = SimulationManager()->getActiveSimulationId(m_view);
        auto* simulation = dynamic_cast<CPlot3DSimulation*>(SimulationManager()->getSimulation(active));
        QVERIFY(simulation);
        QCOMPARE(simulation->getItemCount(), 1LL);
        CPlot3DSimulation::setImportDialogRunner([&](CPlot3DDialog&) {
            ++dialogs;
            return SPlot3DImportChoice();
        });
        m_module->SlotImportFieldViewRestart();
        QCOMPARE(dialogs, 3);
        // The active id and the number of cases are the same as before the third import: the slot
        // used the case that was there and did not put a second one beside it.
        QCOMPARE(SimulationManager()->getActiveSimulationId(m_view), active);
        QCOMPARE(SimulationManager()->getSimulationsIdList(m_view).size(), 1);
        // Cancelling an import into a case with data keeps the case.
        QCOMPARE(simulation->getItemCount(), 1LL);
    }

    // ---- Simulation files ----

    // A case of two grid/Q pairs (the second appended) and a function file
    // with its names, registered in the active view.
    CPlot3DSimulation* appendedCase(const QTemporaryDir& temporary)
    {
        // Tests hand over their temporary folder, while the child process has just a path. A
        // QTemporaryDir made there would remove the folder on destruction, but it belongs to the
        // parent.
        return appendedCase(QDir(temporary.path()));
    }
    CPlot3DSimulation* appendedCase(const QDir& folder)
    {
        using namespace plot3dfiles;
        // Two blocks in the first pair and one in the second make three, in the order wing, wing,
        // tail. The tests that count blocks or address one by position rely on this.
        const QVector<IVector3D> wing = {IVector3D(3, 3, 2), IVector3D(2, 3, 2)};
        const QVector<IVector3D> tail = {IVector3D(2, 2, 3)};
        // The chain stops at the first file that cannot be written and the caller gets null, which
        // it has to check. On success the case has been handed to the manager; the returned
        // pointer is good until the case is removed.
        const bool written = writeGrid(folder.filePath("wing.x"), wing, 1) && writeGrid(folder.filePath("tail.x"), tail, 2)
                             && writeFile(folder.filePath("wing.q"), wing, false, 3, 5, true)
                             && writeFile(folder.filePath("tail.q"), tail, false, 4, 5, true)
                             && writeFile(folder.filePath("wing.f"), wing, false, 5, 2);
        if (!written)
            return nullptr;
        auto* simulation = new CPlot3DSimulation;
        SimulationManager()->addSimulation(simulation, m_view);
        activate(simulation->getId());
        CDataPack function = plot3dimport::probed(folder.filePath("wing.f"));
        function.setParameter(QStringLiteral("VariableNameList"), QStringList{"Cp", "Speed"}, QStringList());
        simulation->updateComputationalData(plot3dimport::gridPack(folder.filePath("wing.x")),
                                            plot3dimport::probed(folder.filePath("wing.q")), {function}, false, false);
        // The last argument makes this pair an addition; the call before it passes false there and
        // sets up the case. The function file goes with the first pair only.
        simulation->updateComputationalData(plot3dimport::gridPack(folder.filePath("tail.x")),
                                            plot3dimport::probed(folder.filePath("tail.q")), {}, false, true);
        return simulation;
    }

    // One step of the save-open-save check in a process of its own, as a
    // user's runs of the program would be: "save FOLDER RECORD" imports the
    // case and saves FOLDER/case.orvel, "resave PATH" opens and saves it
    // again. Each prints the registrations, marked.
    static int childStep(const QStringList& step, TestPlot3DModule& test)
    {
        CPlot3DSimulation* simulation = nullptr;
        QString path;
        // A fixed camera that is not the default, so that both runs start with the same view and
        // the two files can be compared byte for byte.
        test.m_window->m_views[test.m_view] = CViewMainWindow::SView{turnedCamera(30), DVector3D(1, 2, 3)};
        if (step.value(0) == QLatin1String("save") && step.size() == 3) {
            simulation = test.appendedCase(QDir(step[1]));
            // An empty list leaves the appended pair out of the saved file, while the open case
            // still has its three blocks. The registrations printed below therefore show three
            // even in this row.
            if (simulation && step[2] == QLatin1String("0"))
                simulation->setAppendedPairList({});
            path = QDir(step[1]).filePath(QStringLiteral("case.orvel"));
        } else if (step.value(0) == QLatin1String("resave") && step.size() == 2) {
            path = step[1];
            // The case is saved back to the path it was opened from, so the caller has to copy the
            // first file beforehand.
            const qint64 id = test.m_module->startOpenSimulation(path, -1);
            simulation = dynamic_cast<CPlot3DSimulation*>(SimulationManager()->getSimulation(id));
        }
        // An unknown step, a wrong number of parts, an import or an open that failed all leave the
        // pointer null and end in exit code 1, before anything is printed.
        if (!simulation || !test.m_module->startSaveSimulation(path, simulation->getId()))
            return 1;
        for (const QString& line : registrations(simulation))
            std::printf("REG %s\n", qPrintable(line));
        // Messages are printed with the same mark, so an unexpected one adds a line and upsets the
        // count and the comparison in saveOpenSave().
        for (const QString& message : test.m_gui.m_messages)
            std::printf("REG message %s\n", qPrintable(message));
        return 0;
    }

    // Runs a step in a new process of this test; its marked lines.
    static bool runStep(const QStringList& step, QStringList& lines)
    {
        QProcess child;
        // Starts from the environment of this process, so settings such as the Qt platform reach
        // the child too, and adds the step to it.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PLOT3D_MODULE_TEST_STEP"), step.join(QLatin1Char('\n')));
        child.setProcessEnvironment(environment);
        // No arguments are passed on, so a choice of single tests given to the parent does not
        // affect the child.
        child.start(QCoreApplication::applicationFilePath(), QStringList());
        if (!child.waitForFinished(120000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
            qWarning("step %s failed: %s", qPrintable(step.join(' ')), child.readAllStandardError().constData());
            return false;
        }
        // QTest writes lines of its own to the same output, so just the marked ones count. The
        // mark with its space is four characters long, which is what mid(4) cuts off.
        for (const QString& line : QString::fromLocal8Bit(child.readAllStandardOutput()).split(QLatin1Char('\n')))
            if (line.startsWith(QLatin1String("REG ")))
                lines << line.mid(4);
        return true;
    }

    // A new analysis: the import dialog's choice registered in a new case;
    // a cancelled import leaves no case (and no id) behind.
    void analyze_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("import accepted") << true;
        QTest::newRow("import cancelled") << false;
    }
    void analyze()
    {
        QFETCH(bool, accept);
        QTemporaryDir folder;
        const QString grid = folder.filePath(QStringLiteral("wing.x"));
        QVERIFY(plot3dfiles::writeGrid(grid, {IVector3D(3, 3, 2), IVector3D(2, 3, 2)}, 1));
        int dialogs = 0;
        CPlot3DSimulation::setImportDialogRunner([&](CPlot3DDialog&) {
            ++dialogs;
            SPlot3DImportChoice choice;
            // The choice names a valid grid in both rows. The flag alone decides, so a module that
            // looked at the list and not at the flag would fail the cancelled row.
            choice.accepted = accept;
            choice.gridInfoList = {plot3dimport::gridPack(grid)};
            choice.qInfoList = {CDataPack()};
            return choice;
        });
        const qint64 id = m_module->startAnalyzeSimulation(QString(), -1);
        QCOMPARE(dialogs, 1);
        if (!accept) {
            QCOMPARE(id, -1LL);
            QVERIFY(SimulationManager()->getSimulationsIdList(m_view).isEmpty());
            return;
        }
        auto* simulation = dynamic_cast<CPlot3DSimulation*>(SimulationManager()->getSimulation(id));
        QVERIFY(simulation);
        QCOMPARE(SimulationManager()->getSimulationViewIdList(id), QVector<qint64>{m_view});
        QCOMPARE(simulation->getItemCount(), accept ? 2LL : 0LL);
        // The name is made from the folder of the grid file: a grid in a folder run1 gives
        // "run1-Plot3D".
        QCOMPARE(simulation->getName(), accept ? QFileInfo(folder.path()).fileName() + "-Plot3D" : QString("Plot3D"));
    }

    // Save, open, save in separate runs: identical files (cmp) and the same
    // registrations; a file without the appended pairs' record (as older
    // files are) rebuilds the first pair only.
    void saveOpenSave_data()
    {
        QTest::addColumn<bool>("recordPairs");
        QTest::newRow("appended pair recorded") << true;
        QTest::newRow("older file without the record") << false;
    }
    void saveOpenSave()
    {
        QFETCH(bool, recordPairs);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("case.orvel"));
        const QString first = folder.filePath(QStringLiteral("first.orvel"));
        QStringList saved;
        QVERIFY(runStep({"save", folder.path(), recordPairs ? "1" : "0"}, saved));
        QCOMPARE(saved.size(), 5); // three blocks, variables, time levels
        // Copied before the second run, which writes over the same path.
        QVERIFY(QFile::copy(path, first));
        QStringList reopened;
        QVERIFY(runStep({"resave", path}, reopened));
        QStringList expected = saved;
        if (!recordPairs)
            expected.removeAt(2); // the appended block
        QCOMPARE(reopened, expected);
        QVERIFY(reopened.first().contains(QStringLiteral("wing.f")));
        // Left out for the row without the record: there the second file describes one block
        // fewer, so the two cannot be identical. cmp returns 0 for equal files.
        if (recordPairs)
            QCOMPARE(QProcess::execute(QStringLiteral("cmp"), {first, path}), 0);
    }

    // The camera a save writes: the active view's; without a view the one
    // kept from the opened file; for a case never opened the default.
    void cameraOfSave()
    {
        QTemporaryDir folder;
        CPlot3DSimulation* original = appendedCase(folder);
        QVERIFY(original);
        const SCamera camera = turnedCamera(40);
        m_window->m_views[m_view] = CViewMainWindow::SView{camera, DVector3D(1.5, 1, 0.5)};
        const QString path = folder.filePath(QStringLiteral("case.orvel"));
        QVERIFY(m_module->startSaveSimulation(path, original->getId()));
        CSimulationFile::SContents contents;
        QVERIFY(CSimulationFile::readFile(path, contents));
        QCOMPARE(contents.moduleName, QStringLiteral("PLOT3D"));
        QCOMPARE(contents.cameraBytes, writeViewerStateToByteArray(camera));
        // Opened while the window is still registered; the saves below then take place without
        // one. The case has to have kept the camera from this moment on.
        const qint64 reopened = m_module->startOpenSimulation(path, -1);
        QVERIFY(reopened != -1);

        // With the window out of the registry there is no view to ask for a camera, so the two
        // saves have to fall back on what the cases themselves hold.
        WidgetManager()->removeWidget(m_window.get());
        const QString again = folder.filePath(QStringLiteral("again.orvel"));
        const QString fresh = folder.filePath(QStringLiteral("fresh.orvel"));
        auto* never = new CPlot3DSimulation;
        SimulationManager()->addSimulation(never, m_view);
        // The results are kept and checked only after the window is back. A QVERIFY in between
        // would return on failure and leave the later tests without a main window.
        const bool savedAgain = m_module->startSaveSimulation(again, reopened);
        const bool savedFresh = m_module->startSaveSimulation(fresh, never->getId());
        WidgetManager()->addWidget(m_window.get(), WIDGET_MAIN_WINDOW);
        QVERIFY(savedAgain && savedFresh);
        QVERIFY(CSimulationFile::readFile(again, contents));
        QCOMPARE(contents.cameraBytes, writeViewerStateToByteArray(camera));
        QVERIFY(contents.pivot == DVector3D(1.5, 1, 0.5));
        QVERIFY(CSimulationFile::readFile(fresh, contents));
        QCOMPARE(contents.cameraBytes, writeViewerStateToByteArray(SCamera()));
        QVERIFY(contents.pivot == DVector3D(0, 0, 0));
    }

    // The blocks' scalars, a stored one and a derived one, come back with
    // the display: after the first save of an imported case (its display
    // written while the case had no file yet) and after a Save As of the
    // reopened case under another name. Two opened copies of one file each
    // take the variables of their own case.
    void scalarsOfSavedDisplay_data()
    {
        QTest::addColumn<QString>("scalar");
        QTest::addColumn<bool>("savedAs");
        QTest::newRow("derived P[Q], first save") << "P[Q]" << false;
        QTest::newRow("derived P[Q], Save As of the reopened case") << "P[Q]" << true;
        QTest::newRow("stored R, first save") << "R" << false;
        QTest::newRow("stored R, Save As of the reopened case") << "R" << true;
    }
    void scalarsOfSavedDisplay()
    {
        QFETCH(QString, scalar);
        QFETCH(bool, savedAs);
        QTemporaryDir folder;
        CPlot3DSimulation* original = appendedCase(folder);
        QVERIFY(original);
        // The id belongs to this case alone. An opened copy gets variables with ids of its own, so
        // the saved display cannot simply carry this number over.
        const qint64 variable = VariableManager()->searchVariable(original->getId(), scalar, POSITION_NODES);
        QVERIFY(variable != -1);
        for (CItem* block : original->getItemList(0)) {
            ISelectable* main = block->getMainSelectable(m_view);
            main->setScalarVariable(variable, true);
            main->setDrawContours(true, true);
        }
        QString path = folder.filePath(QStringLiteral("case.orvel"));
        QVERIFY(m_module->startSaveSimulation(path, original->getId()));
        // Removed before the file is opened, so that the variables of the original are no longer
        // there to be picked up by mistake.
        SimulationManager()->removeSimulation(original->getId(), m_view);
        qint64 id = m_module->startOpenSimulation(path, -1);
        QVERIFY(id != -1);
        if (savedAs) {
            // The path itself is replaced, so the opens that follow read the renamed file and not
            // the first one.
            path = folder.filePath(QStringLiteral("renamed.orvel"));
            QVERIFY(m_module->startSaveSimulation(path, id));
            SimulationManager()->removeSimulation(id, m_view);
            id = m_module->startOpenSimulation(path, -1);
            QVERIFY(id != -1);
        }
        // The same file once more while the first copy is open. Two variables of the same name now
        // exist, and a search that ignored the case would give one of the copies the variable of
        // the other.
        const qint64 second = m_module->startOpenSimulation(path, -1);
        QVERIFY(second != -1 && second != id);
        for (qint64 opened : {id, second}) {
            const qint64 expected = VariableManager()->searchVariable(opened, scalar, POSITION_NODES);
            QVERIFY(expected != -1);
            const QVector<CItem*> blocks = SimulationManager()->getSimulation(opened)->getItemList(0);
            QCOMPARE(blocks.size(), 3);
            for (CItem* block : blocks) {
                ISelectable* main = block->getMainSelectable(m_view);
                QVERIFY(main->getDrawContours());
                QCOMPARE(main->getScalarVariable(), expected);
            }
        }
    }

    // Opened for the active view (-1) the file's display and camera apply;
    // for a given view neither does, and the case keeps the camera all the same.
    void openForView_data()
    {
        QTest::addColumn<qint64>("viewArgument");
        QTest::newRow("active view (-1)") << qint64(-1);
        QTest::newRow("view 2 given") << qint64(2);
    }
    void openForView()
    {
        QFETCH(qint64, viewArgument);
        QTemporaryDir folder;
        CPlot3DSimulation* original = appendedCase(folder);
        QVERIFY(original);
        const SCamera saved = turnedCamera(50);
        m_window->m_views[m_view] = CViewMainWindow::SView{saved, DVector3D(2, 0, 1)};
        // The window has to know view 2 for the second row. cleanup() resets m_view only, which is
        // why the last lines of this test remove view 2 again.
        m_window->m_views[2] = CViewMainWindow::SView();
        // Block 1 hidden in the saved display.
        original->getItemList(0).first()->getMainSelectable(m_view)->setVisible(false, true);
        const QString path = folder.filePath(QStringLiteral("case.orvel"));
        QVERIFY(m_module->startSaveSimulation(path, original->getId()));
        // Takes the original with its hidden block out of the view, so that what is seen after the
        // open comes from the file.
        SimulationManager()->removeView(m_view);
        SimulationManager()->addViewId(m_view);
        SimulationManager()->addViewId(2);
        // The camera goes back to the default and the log is emptied after the save. From here on
        // a saved camera in the window or an entry in the log can only come from the open.
        m_window->m_views[m_view] = CViewMainWindow::SView();
        m_window->m_log.clear();

        const qint64 id = m_module->startOpenSimulation(path, viewArgument);
        QVERIFY(id != -1);
        auto* opened = dynamic_cast<CPlot3DSimulation*>(SimulationManager()->getSimulation(id));
        const qint64 shownIn = viewArgument == -1 ? m_view : viewArgument;
        QCOMPARE(SimulationManager()->getSimulationViewIdList(id), QVector<qint64>{shownIn});
        const bool applied = viewArgument == -1;
        QCOMPARE(m_window->m_log.contains(QStringLiteral("camera %1").arg(m_view)), applied);
        QCOMPARE(m_window->m_views[m_view].camera.toByteArray(), (applied ? saved : SCamera()).toByteArray());
        // Block 1 was saved hidden. It is hidden again where the display was applied, and visible
        // where the file was opened for a given view.
        QCOMPARE(opened->getItemList(0).first()->getMainSelectable(shownIn)->getVisible(false), !applied);
        // Checked in both rows: even when the camera was not applied the case holds it, together
        // with the pivot, in the form a later save can use.
        QCOMPARE(opened->getCameraBytes(),
                 CSimulationFile::cameraBlock(writeViewerStateToByteArray(saved), DVector3D(2, 0, 1)));
        QCOMPARE(opened->getFilePath(), path);
        m_window->m_views.remove(2);
        SimulationManager()->removeView(2);
    }

    // Files that are refused leave no case behind, and say so.
    void refusedFiles_data()
    {
        QTest::addColumn<QString>("moduleName");
        QTest::addColumn<QByteArray>("displayBytes");
        QTest::addColumn<bool>("message");
        QTest::newRow("\"Nubra\" at the head") << QStringLiteral("Nubra") << QByteArray() << true;
        QTest::newRow("display bytes that cannot be restored") << QStringLiteral("PLOT3D") << QByteArray("\x01\x02\x03")
                                                               << true;
    }
    void refusedFiles()
    {
        QFETCH(QString, moduleName);
        QFETCH(QByteArray, displayBytes);
        QFETCH(bool, message);
        QTemporaryDir folder;
        CPlot3DSimulation source;
        CSimulationFile::SContents contents;
        contents.moduleName = moduleName;
        // Bytes of a real, empty case that is not registered anywhere. They are valid, so the file
        // is refused for its module name or its display bytes and not for this part.
        contents.simulationBytes = source.saveToByteArray();
        contents.displayBytes = displayBytes;
        contents.cameraBytes = writeViewerStateToByteArray(SCamera());
        const QString path = folder.filePath(QStringLiteral("case.orvel"));
        QVERIFY(CSimulationFile::writeFile(path, contents));
        const int before = SimulationManager()->getSimulationsIdList(m_view).size();
        QCOMPARE(m_module->startOpenSimulation(path, -1), -1LL);
        // The case may have been registered before the fault was found, so the count shows that it
        // was taken out again.
        QCOMPARE(SimulationManager()->getSimulationsIdList(m_view).size(), before);
        QCOMPARE(m_gui.m_messages.size(), message ? 1 : 0);
        if (message)
            QVERIFY(m_gui.m_messages.first().startsWith(QStringLiteral("Open Simulation: ")));
    }

    // Re-opening from identification bytes.
    void loadFromIdentification_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QStringList>("messages");
        // The path is known only once the folder exists. The message therefore keeps the
        // placeholder %1, which the test fills in before it compares.
        QTest::newRow("file in place") << "in place" << true << QStringList();
        QTest::newRow("file moved away") << "moved" << false
                                         << QStringList{"Open Simulation: Failed to open the selected file\n%1 "
                                                        "(taken for a case file): No such file or directory"};
        QTest::newRow("empty bytes") << "empty" << false << QStringList();
        QTest::newRow("bytes of another module") << "other" << false << QStringList();
    }
    void loadFromIdentification()
    {
        QFETCH(QString, kind);
        QFETCH(bool, opens);
        QFETCH(QStringList, messages);
        QTemporaryDir folder;
        CPlot3DSimulation* original = appendedCase(folder);
        QVERIFY(original);
        const QString path = folder.filePath(QStringLiteral("case.orvel"));
        QVERIFY(m_module->startSaveSimulation(path, original->getId()));
        // Taken after the save, when the case has a file path to identify it by.
        QByteArray bytes = original->saveIdentification();
        if (kind == QLatin1String("moved"))
            QVERIFY(QFile::rename(path, folder.filePath(QStringLiteral("elsewhere.orvel"))));
        else if (kind == QLatin1String("empty"))
            bytes.clear();
        else if (kind == QLatin1String("other"))
            bytes = CPlot3DSimulation(MODULE_CGNS_STRUCTURED).saveIdentification();
        // Only the file that moved gives a message. Empty bytes and those of another module type
        // return -1 without one, so a caller can offer bytes without knowing whose they are.
        const qint64 id = m_module->startLoadSimulation(bytes, -1);
        QCOMPARE(id != -1, opens);
        for (QString& message : messages)
            message = message.arg(path);
        QCOMPARE(m_gui.m_messages, messages);
        if (opens)
            QCOMPARE(SimulationManager()->getSimulation(id)->getFilePath(), path);
    }

    // A refresh tells the window only when the case has several time levels.
    void refreshNotifiesWindow_data()
    {
        QTest::addColumn<int>("steps");
        QTest::newRow("one time level") << 1;
        QTest::newRow("two time levels") << 2;
    }
    void refreshNotifiesWindow()
    {
        QFETCH(int, steps);
        QTemporaryDir folder;
        const QVector<IVector3D> dims = {IVector3D(3, 2, 2)};
        for (int n = 1; n <= steps; ++n)
            QVERIFY(plot3dfiles::writeGrid(folder.filePath(QStringLiteral("step%1.x").arg(n)), dims, n));
        auto* simulation = new CPlot3DSimulation;
        SimulationManager()->addSimulation(simulation, m_view);
        // Both rows import step1.x as a series. With one file on disk this gives a single time
        // level, with step2.x beside it two, so the files alone make the difference.
        CDataPack grid = CMisc::getFileInfo(folder.filePath(QStringLiteral("step1.x")));
        grid.setParameter(QStringLiteral("FileIndexList"), QVector<long long>{0}, QVector<long long>());
        simulation->updateComputationalData(grid, CDataPack(), {}, true, false);
        QVERIFY(m_module->startRefreshSimulation(simulation->getId()));
        QCOMPARE(simulation->getTimeCodeCount() > 1, steps > 1);
        QCOMPARE(m_window->m_activeChanges, steps > 1 ? 1 : 0);
        QStringList grids;
        for (int n = 1; n <= steps; ++n)
            grids << folder.filePath(QStringLiteral("step%1.x").arg(n));
        // After the refresh each step is registered once and in the order of the numbers; a
        // refresh that added to the old registrations would show names twice.
        QCOMPARE(GridManager()->getItemGridNameList(simulation->getId(), simulation->getItemIdList(0).first()), grids);

        auto* nubra = CTestSimulation::createRegistered(m_view);
        nubra->setModuleType(MODULE_NUBRA);
        // A case of another module and an id that does not exist are both turned down with false.
        // They come after the count of window calls has been compared.
        QVERIFY(!m_module->startRefreshSimulation(nubra->getId()));
        QVERIFY(!m_module->startRefreshSimulation(-7));
    }

    // Opening, the user chooses a display file at the restore question: the
    // blocks have their data before it loads, and the file's own display
    // does not replace it.
    void displayChosenWhileOpening()
    {
        QTemporaryDir folder;
        CPlot3DSimulation* original = appendedCase(folder);
        QVERIFY(original);
        // The display file hides block 2; the case file shows every block.
        ISelectable* second = original->getItemList(0).at(1)->getMainSelectable(m_view);
        second->setVisible(false, true);
        const QString chosen = folder.filePath(QStringLiteral("chosen~analyze.disp"));
        QVERIFY(CDisplayStateFile::writeFile(chosen, CDisplayStateFile::buildForSimulation(original, m_view, false)));
        // Shown again before the case is saved, so the two files disagree about block 2 and its
        // visibility tells which of them was applied.
        second->setVisible(true, true);
        const QString path = folder.filePath(QStringLiteral("case.orvel"));
        QVERIFY(m_module->startSaveSimulation(path, original->getId()));

        // The recorded gui gives this path as its answer when the open asks about display files.
        m_gui.m_chosenFile = chosen;
        const qint64 id = m_module->startOpenSimulation(path, -1);
        QVERIFY(id != -1);
        auto* opened = dynamic_cast<CPlot3DSimulation*>(SimulationManager()->getSimulation(id));
        QCOMPARE(m_gui.m_offeredFiles, QStringList{chosen});
        QCOMPARE(opened->getDisplayFilePath(), chosen);
        QVERIFY(opened->getIsDisplayRestoredOnLoad());
        const QVector<CItem*> blocks = opened->getItemList(0);
        QCOMPARE(blocks.size(), 3);
        QVERIFY(blocks.at(0)->getMainSelectable(m_view)->getVisible(false));
        // Had the display inside the case file been applied after the chosen one, block 2 would be
        // visible here. Block 1, visible in both files, shows that the display did not simply hide
        // everything.
        QVERIFY(!blocks.at(1)->getMainSelectable(m_view)->getVisible(false));
        // One grid for each block: the data were read once, and choosing a display while opening
        // did not lead to a second registration.
        for (CItem* block : blocks)
            QCOMPARE(GridManager()->getItemGridNameList(id, block->getItemId()).size(), 1);
        QCOMPARE(m_gui.m_messages, QStringList());
    }
};

} // namespace tst_plot3dmodule

using tst_plot3dmodule::TestPlot3DModule;

// Creates the application object and runs the class; the child processes of runStep() enter
// through the same main function. The moc output is included below because the classes with
// Q_OBJECT are defined in this source and not in a header.
QTEST_MAIN(TestPlot3DModule)
#include "tst_plot3dmodule.moc"
