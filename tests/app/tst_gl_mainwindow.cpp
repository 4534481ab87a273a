// The main window's command surface: every action (text, icon, shortcuts,
// flags, tooltip, slot), the menus and toolbars as built, the drop-down tool
// buttons, the widgets inside toolbars, the docks and their signals, the merge
// of the modules' commands and the recent files. Test modules stand for the
// seven modules, with toolbars, docks, menus, mask, import and export actions.
#include "analysis/analysiswindow.h"
#include "app/mainwindow.h"
#include "app/whatsnew.h"
#include "dialogs/support/modalanswer.h"
#include "docks/dockwidget.h"
#include "docks/terminaldockwidget.h"
#include "modules/base/windowmodule.h"
#include "selectables/selectablemanager.h"
#include "simulation/modulemanager.h"
#include "simulation/simulationmanager.h"
#include "simulation/support/stubmodule.h"
#include "simulation/support/testsimulation.h"
#include "simulation/widgetmanager.h"
#include "support/widgetimage.h"
#include "widgets/rangeslider.h"

#include <QAction>
#include <QCheckBox>
#include <QDoubleValidator>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>
#include <QtTest>

#include <memory>

namespace {

// The window's members the actions reach, by the names the rows give.
struct SSlotMember
{
    // Exactly one of the two pointers is set in a table entry. A default-constructed value has
    // both null, which is how a lookup of an unknown name shows itself.
    void (CMainWindow::*plain)() = nullptr;
    // Kept apart from the plain pointer because a slot that takes the action's bool has another
    // pointer type, and a pointer-to-member disconnect must be given the very function that was
    // connected.
    void (CMainWindow::*checked)(bool) = nullptr;
};

// Turns the slot names in the data rows into typed member pointers, because a test row can carry a
// string but the connection checks need the member itself. The map is built on the first call and
// shared by all later ones.
const QMap<QString, SSlotMember>& slotMembers()
{
// The macro makes the key from the same token as the member pointer, so key and member cannot
// drift apart, and a slot that is renamed or removed in the window stops this table from
// compiling.
#define PLAIN(name) {QStringLiteral(#name), SSlotMember{&CMainWindow::name, nullptr}}
// Same as PLAIN, but fills the second pointer. A slot with a bool parameter listed under PLAIN
// would not compile.
#define CHECKED(name) {QStringLiteral(#name), SSlotMember{nullptr, &CMainWindow::name}}
    static const QMap<QString, SSlotMember> members = {
        PLAIN(SlotAbout),
        PLAIN(SlotAlignXNegative),
        PLAIN(SlotAlignXPositive),
        PLAIN(SlotAlignYNegative),
        PLAIN(SlotAlignYPositive),
        PLAIN(SlotAlignZNegative),
        PLAIN(SlotAlignZPositive),
        PLAIN(SlotAngleLimit),
        PLAIN(SlotBrowseScalar),
        PLAIN(SlotBrowseThreshold),
        PLAIN(SlotBrowseVector),
        PLAIN(SlotClearRecentFiles),
        PLAIN(SlotColormap),
        PLAIN(SlotColormapDialog),
        PLAIN(SlotContourDisplay),
        PLAIN(SlotDefaultView),
        PLAIN(SlotDelete),
        PLAIN(SlotDemotionBoundingBox),
        PLAIN(SlotDemotionNone),
        PLAIN(SlotDemotionWireframe),
        PLAIN(SlotDeselectAll),
        PLAIN(SlotDisplayExtension),
        PLAIN(SlotDuplicate),
        PLAIN(SlotExit),
        PLAIN(SlotExport),
        PLAIN(SlotExportCompleteRestart),
        PLAIN(SlotExportDisplayState),
        PLAIN(SlotExportScreenshot),
        PLAIN(SlotExportSimulationRestart),
        PLAIN(SlotGeometryColor),
        PLAIN(SlotGlobalRange),
        PLAIN(SlotGlobalTransparency),
        PLAIN(SlotGridOnCellCenter),
        PLAIN(SlotGridOnNode),
        PLAIN(SlotHide),
        PLAIN(SlotHideHoles),
        PLAIN(SlotHideNodes),
        PLAIN(SlotImport),
        PLAIN(SlotImportCompleteRestart),
        PLAIN(SlotImportSimulationRestart),
        PLAIN(SlotLineThickness),
        PLAIN(SlotLoadCamera),
        PLAIN(SlotLocalRange),
        PLAIN(SlotMirror),
        PLAIN(SlotMirrorDisplayX),
        PLAIN(SlotMirrorDisplayY),
        PLAIN(SlotMirrorDisplayZ),
        PLAIN(SlotNodeDisplay),
        PLAIN(SlotOpenAskedSimulation),
        PLAIN(SlotOpenRecentFiles),
        PLAIN(SlotOutlineDisplay),
        PLAIN(SlotPreferences),
        PLAIN(SlotRainbowColor),
        PLAIN(SlotRedo),
        PLAIN(SlotResetTransform),
        PLAIN(SlotResetView),
        PLAIN(SlotRotate),
        PLAIN(SlotRotateMinus90Deg),
        PLAIN(SlotRotatePlus90Deg),
        PLAIN(SlotRotationAxisAlways),
        PLAIN(SlotRotationAxisHide),
        PLAIN(SlotRotationAxisOnRotation),
        PLAIN(SlotSaveAsSimulation),
        PLAIN(SlotSaveCamera),
        PLAIN(SlotSaveSimulation),
        PLAIN(SlotScalarColor),
        PLAIN(SlotScale),
        PLAIN(SlotSelectAdjacent),
        PLAIN(SlotSelectAll),
        PLAIN(SlotShadedColor),
        PLAIN(SlotShadedDisplay),
        PLAIN(SlotShadedWireframeDisplay),
        PLAIN(SlotShow),
        CHECKED(SlotShowAnalyzeWindow),
        PLAIN(SlotShowHoles),
        PLAIN(SlotShowNodes),
        PLAIN(SlotTerminalRun),
        PLAIN(SlotToggleColormapLegend),
        PLAIN(SlotToggleMask),
        PLAIN(SlotToggleSelection),
        PLAIN(SlotTranslate),
        PLAIN(SlotTransparency),
        PLAIN(SlotUndo),
        PLAIN(SlotUnify),
        PLAIN(SlotVectorDialog),
        PLAIN(SlotVectorDisplay),
        PLAIN(SlotWhatsNew),
        PLAIN(SlotWireframeColor),
        PLAIN(SlotWireframeDisplay),
        CHECKED(SlotZoomBox),
        PLAIN(SlotZoomIn),
        PLAIN(SlotZoomOut),
        PLAIN(SlotZoomToFit),
        PLAIN(SlotZoomToSelection),
        PLAIN(applyPeriodicMirror),
    };
#undef PLAIN
#undef CHECKED
    return members;
}


// While false the test modules offer no toolbars, docks or menus, so that a
// second window does not take them from the first.
bool g_offerWidgets = true;

// A dock that counts what reaches its slots.
class CCountingDock : public CDockWidget
{
    Q_OBJECT

public:
    // The listener flag is fixed at construction, because the window asks for it while it connects
    // the dock.
    CCountingDock(bool listener, QWidget* parent = nullptr) : CDockWidget(parent), m_bListener(listener) {}
    // Decides whether the window passes on the selectable manager's notifications.
    // dockConnections() registers one dock of either answer and compares their counters.
    bool getIsSelectableReceiver() const override { return m_bListener; }

    // One counter serves all three selectable notifications, so a test that sends each of them
    // once expects 3 here, and a doubled connection would show as 6.
    int m_nSelectableSignals = 0;
    int m_nRefreshes = 0;
    int m_nCloseRequests = 0;

    using CDockWidget::SlotSelectableDoubleClicked;

public slots:
    // The overrides ignore the pointer, so tests can emit the manager's signals with null.
    void SlotSelectableDeleted(ISelectable*) override { ++m_nSelectableSignals; }
    void SlotSelectableDoubleClicked(ISelectable*) override { ++m_nSelectableSignals; }
    void SlotSelectableChanged(ISelectable*) override { ++m_nSelectableSignals; }
    void SlotRefreshAll() override { ++m_nRefreshes; }
    // Counts the request and then lets the base class act on it, so a test can check both that the
    // request arrived and that the dock was hidden.
    void SlotCloseExcept(QWidget* widget) override
    {
        ++m_nCloseRequests;
        CDockWidget::SlotCloseExcept(widget);
    }

private:
    bool m_bListener;
};

using CWindowStubModule = CStubModuleOf<CWindowModule>;

// A module with one menu, toolbars, a dock, a mask action and an import and
// an export action, answering the New and Analyze questions as the real
// module of its kind does.
class CMenuModule : public CWindowStubModule
{
public:
    // The two bools become the answers of canStartNewSimulation() and canAnalyzeSimulation(),
    // which decide in which of the New and Analyze lists the module's name appears.
    CMenuModule(ModuleType_e type, QString name, bool canNew, bool canAnalyze)
        : CWindowStubModule(type, name), m_bNew(canNew), m_bAnalyze(canAnalyze)
    {
    }

    // Creates all the module offers, with texts made from its name, such as "Selka Menu", "Selka
    // Mask" and "Selka Import". The expected strings in the data functions below depend on these
    // suffixes. m_pDock and m_pMask are null until this has run.
    void initializeData() override
    {
        const QString name = getModuleName();
        addMenu(name + " Menu");
        // Nubra's toolbar goes to the left and the others go to the bottom, so moduleMerge() can
        // tell that the window honours the area a module asks for.
        addToolbar(name + " Tools", m_eModuleType == MODULE_NUBRA ? Qt::LeftToolBarArea : Qt::BottomToolBarArea,
                   name);
        // Nubra alone gets a second toolbar in a different area. This covers a module whose
        // toolbar list and area list have more than one entry and must be read in step.
        if (m_eModuleType == MODULE_NUBRA)
            addToolbar(name + " Extra", Qt::RightToolBarArea, name + " Extra");
        // The dock starts without a parent and counts as a selectable listener. Once the window
        // has merged the modules, it is found in the window's dock list after the window's own
        // docks.
        m_pDock = new CCountingDock(true);
        m_pDock->setObjectName(name + "Dock");
        // Left is neither of the areas used by the window's own docks, right and bottom, so
        // finding the dock there shows that the module's wish was followed.
        m_pDock->setDockArea(Qt::LeftDockWidgetArea);
        addDockWidget(m_pDock);
        // The mask action is kept in a member because getMaskActionList() has to return it and
        // moduleMerge() checks its connection.
        m_pMask = addAction(QString(), name + " Mask", QString());
        m_importActionList.append(addAction(name + " Import"));
        m_exportActionList.append(addAction(name + " Export"));
    }
    // True for Nubra, Selka and Dravo in the table of initTestCase(), which gives the three
    // entries of the New Simulation menu and button.
    bool canStartNewSimulation() const override { return m_bNew; }
    // True for five of the seven modules. The two CGNS variants, structured and unstructured,
    // answer false to both questions and so appear in neither list.
    bool canAnalyzeSimulation() const override { return m_bAnalyze; }
    // The mask action is not covered by g_offerWidgets: an action can sit in several widgets at
    // once, so a second window does not take it away from the first.
    QVector<QAction*> getMaskActionList() const override { return {m_pMask}; }
    QVector<QMenu*> getMenuList() const override
    {
        // The module's own list stays filled while an empty one is handed out. Switching the flag
        // back would offer the same menus again.
        return g_offerWidgets ? CWindowStubModule::getMenuList() : QVector<QMenu*>();
    }
    QVector<QToolBar*> getToolbarList() const override
    {
        // moduleMerge() runs after the flag has been cleared and therefore calls the base class
        // version by its qualified name to see the real toolbars.
        return g_offerWidgets ? CWindowStubModule::getToolbarList() : QVector<QToolBar*>();
    }
    QVector<CDockWidget*> getDockWidgetList() const override
    {
        // A dock has one parent at a time, so a second window that registered it would pull it out
        // of the first window's layout.
        return g_offerWidgets ? CWindowStubModule::getDockWidgetList() : QVector<CDockWidget*>();
    }

    CCountingDock* m_pDock = nullptr;
    QAction* m_pMask = nullptr;

private:
    bool m_bNew;
    bool m_bAnalyze;
};

// "File[New Simulation...[Nubra,Selka],Save,—,...]": a menu with its entries,
// separators as "—" and sub-menus with their own entries in brackets.
QString describe(QMenu* menu)
{
    // Walks the menu in display order and calls itself for sub-menus, so one string covers the
    // whole tree. Visibility and enabled state are left out: the hidden "Mirror..." and the ten
    // hidden recent file entries are listed like the rest.
    QStringList entries;
    for (QAction* action : menu->actions()) {
        // Separators are tested first because they have no text of their own and would otherwise
        // leave an empty entry between two commas.
        if (action->isSeparator())
            entries << QStringLiteral("—");
        else if (action->menu())
            entries << describe(action->menu());
        else
            entries << action->text();
    }
    return menu->title() + "[" + entries.join(",") + "]";
}

// A toolbar's contents: action texts, and for widgets their kind and text.
QString describe(QToolBar* toolbar)
{
    // Lists plain actions by text and embedded widgets by kind, which catches both a wrong order
    // and a wrong widget type. As with menus, hidden actions are included.
    QStringList entries;
    for (QAction* action : toolbar->actions()) {
        if (action->isSeparator()) {
            entries << QStringLiteral("—");
            continue;
        }
        // A widget put into a toolbar is represented by a QWidgetAction. Anything else is a plain
        // action whose button the toolbar made itself, so its text is enough and it never reaches
        // the casts below.
        if (!qobject_cast<QWidgetAction*>(action)) {
            entries << action->text();
            continue;
        }
        // Gives the widget that stands in the toolbar for this action, which the casts below then
        // identify.
        QWidget* widget = toolbar->widgetForAction(action);
        // Drop-down buttons are named by tooltip, since most of them have no text to compare. The
        // prefix keeps them apart from a plain action with the same wording. Labels get quotes so
        // that leading and trailing blanks show, as in ' Sectors: '.
        if (auto* button = qobject_cast<QToolButton*>(widget))
            entries << "button:" + button->toolTip();
        else if (auto* spin = qobject_cast<QSpinBox*>(widget))
            entries << QStringLiteral("spin");
        else if (auto* label = qobject_cast<QLabel*>(widget))
            entries << (!label->pixmap(Qt::ReturnByValue).isNull() ? QStringLiteral("picture") : "'" + label->text() + "'");
        else if (qobject_cast<QLineEdit*>(widget))
            entries << QStringLiteral("edit");
        else if (qobject_cast<QCheckBox*>(widget))
            entries << QStringLiteral("check");
        else if (qobject_cast<CRangeSlider*>(widget))
            entries << QStringLiteral("range");
        else
            entries << action->text();
    }
    return entries.join(",");
}

// The drop-down button of a toolbar with the tooltip.
QToolButton* findButton(QMainWindow& window, const QString& toolTip)
{
    // The tooltip alone is not enough: the button a toolbar makes for a plain action carries that
    // single action and may have a matching tooltip. Asking for more than one action leaves the
    // drop-down buttons. The first match wins, and null means there is none.
    for (QToolButton* button : window.findChildren<QToolButton*>()) {
        if (button->toolTip() == toolTip && button->actions().size() > 1)
            return button;
    }
    return nullptr;
}

// QIcon has no comparison, so icons are compared as pictures. Size and pixel format are fixed
// because images of different format are unequal. Two icons that cannot be drawn both give a null
// image and compare equal, so callers that need a real picture must check for that separately.
QImage iconImage(const QIcon& icon)
{
    return icon.pixmap(24, 24).toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

// One window is built in initTestCase() and shared by all test functions, which Qt Test runs in
// the order they are declared. A function that changes the window, a preference or a connection
// has to put it back, or later functions, above all the final image comparison, see the change.
class TestMainWindow : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    // Built once the modules exist and released in cleanupTestCase(). rotationAxisDefault() makes
    // further windows of its own and leaves this one alone.
    std::unique_ptr<CMainWindow> m_pWindow;
    // Borrowed pointers to the test modules, in ascending order of module type. The expected order
    // of mask actions and of the first module dock relies on this order.
    QVector<CMenuModule*> m_lModules;

    // Position in the window's action list. An index past the end gives null instead of an
    // assertion, which actions() then reports as a failure.
    QAction* action(int index) const { return m_pWindow->getActionList().value(index); }
    // The action with the text, after skipping that many earlier ones of the same text.
    QAction* find(const QString& text, int skip = 0) const
    {
        // Several actions share a text, so the order in the window's list tells them apart. Null
        // is returned when there are too few matches.
        for (QAction* a : m_pWindow->getActionList()) {
            // skip is lowered only when the text matches, because && stops before it otherwise.
            // With "None" and skip 10 the ten recent file entries use up 10 to 1, and the eleventh
            // match, the demotion entry, meets 0 and is returned.
            if (a->text() == text && skip-- == 0)
                return a;
        }
        return nullptr;
    }
    // Searches by object name, not by window title: "ZoomToolbar" is the name and "Zoom Toolbar"
    // the title. An unknown name gives null.
    QToolBar* toolbar(const QString& name) const { return m_pWindow->findChild<QToolBar*>(name); }
    // A menu of the menu bar, or with a parent title the sub-menu of that menu.
    QMenu* menu(const QString& title, const QString& parentTitle = QString()) const
    {
        // With a parent title the function calls itself once to find that menu and then searches
        // its entries. The parent must exist in the menu bar, since its result is used without a
        // check. Matching is by the title of the menu itself.
        const QList<QAction*> entries =
            parentTitle.isEmpty() ? m_pWindow->menuBar()->actions() : menu(parentTitle)->actions();
        for (QAction* entry : entries) {
            if (entry->menu() && entry->menu()->title() == title)
                return entry->menu();
        }
        return nullptr;
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void actions_data();
    void actions();
    void demotionGroupIsExclusive();
    void applyToChildrenOnlyToggles();
    void cameraLoadWaitsForSave();
    void mirrorDialogNeverShows();
    void analysisWindow();
    void menuBarOrder();
    void menus_data();
    void menus();
    void toolbars_data();
    void toolbars();
    void toolbarToggles();
    void zoomButtonsRepeat();
    void newAndAnalyzeButtons();
    void dropDownButtons_data();
    void dropDownButtons();
    void triggeredActionBecomesDefault();
    void rotationAxisDefault_data();
    void rotationAxisDefault();
    void mirrorWidgets();
    void thresholdWidgets();
    void docksInOrder();
    void dockConnections();
    void moduleMerge();
    void recentFiles_data();
    void recentFiles();
    void terminalRun();
    void whatsNewRunsModally();
    void image();
};

// The order here matters: the settings folder, the module factories, the modules, the rotation
// axis preference and then the window, which takes over the modules' commands while it is being
// built.
void TestMainWindow::initTestCase()
{
    QVERIFY(m_config.isValid());
    // On Unix, Qt looks up the configuration folder through this variable. It is set before the
    // modules and preferences are used, so that settings go to the temporary folder and not to
    // those of the person running the test.
    qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
    struct Kind
    {
        ModuleType_e type;
        const char* name;
        bool canNew;
        bool canAnalyze;
    };
    // Three modules answer yes to both questions, two can only analyze and two can do neither.
    // These groups explain the New and Analyze lists expected in menus_data() and
    // newAndAnalyzeButtons().
    const Kind kinds[] = {
        {MODULE_NUBRA, "Nubra", true, true},        {MODULE_PLOT3D, "PLOT3D", false, true},
        {MODULE_SELKA, "Selka", true, true},        {MODULE_DRAVO, "Dravo", true, true},
        {MODULE_CGNS, "CGNS", false, true},         {MODULE_CGNS_STRUCTURED, "CGNS Structured", false, false},
        {MODULE_CGNS_UNSTRUCTURED, "CGNS Unstructured", false, false},
    };
    for (const Kind& kind : kinds) {
        // The entry is captured by value because the factory is called after the loop has moved
        // on. The name pointer stays valid, as it refers to a string literal.
        ModuleManager()->setModuleFactory(kind.type, [kind]() -> CModuleInterface* {
            return new CMenuModule(kind.type, QString::fromLatin1(kind.name), kind.canNew, kind.canAnalyze);
        });
    }
    // The factories must be in place before this call, since it is what creates the modules from
    // them. Initializing follows as a second step and gives them their menus, toolbars and docks.
    ModuleManager()->createModules();
    ModuleManager()->initializeModules();
    // Probes the type numbers 0 to 8. The cast drops numbers without a module as well as modules
    // that are not test modules, so the count of 7 afterwards proves that each factory was used.
    for (qint64 type = 0; type <= 8; ++type) {
        if (auto* module = dynamic_cast<CMenuModule*>(ModuleManager()->getModule(type)))
            m_lModules.append(module);
    }
    QCOMPARE(m_lModules.size(), 7);

    // The window picks the default entry of the rotation axis button from this value while it is
    // built. With 1 it is "Rot. Axis: Always", which the row in dropDownButtons_data() expects.
    Preferences()->setParameter(QStringLiteral("Display.RotationAxisVisibility"), 1LL, 1LL);
    m_pWindow = std::make_unique<CMainWindow>();
    // Cleared only after the shared window has taken the modules' widgets. From here on a further
    // window gets none of them.
    g_offerWidgets = false;
    // Several tests ask isVisible(), which is false for any child of a window that is not shown.
    m_pWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_pWindow.get()));
}

void TestMainWindow::cleanupTestCase()
{
    m_pWindow.reset();
}

// ---------------------------------------------------------------------------
// Actions

void TestMainWindow::actions_data()
{
    // The columns must be added in the order in which a row streams its values, and their types
    // must match the QFETCH calls in actions().
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("shortcuts");
    QTest::addColumn<QString>("flags");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QString>("slot");

    // Running position in the window's action list. Rows carry no explicit number, so a row added
    // or removed in the middle shifts all the rows after it, just as a new action in the window
    // would.
    int i = 0;
    // The slot comes before the tooltip in the parameters so that the tooltip can be left out,
    // while the columns have them the other way round. An empty tooltip means that it is not
    // checked.
    auto row = [&i](const char* name, const QString& text, const QString& icon, const QString& keys,
                    const QString& flags, const QString& slot, const QString& tip = QString()) {
        QTest::newRow(name) << i++ << text << icon << keys << flags << tip << slot;
    };
    row("Save", "Save", "save.png", "Ctrl+S", "disabled", "SlotSaveSimulation");
    row("Save As", "Save As...", "", "", "disabled", "SlotSaveAsSimulation");
    row("Open", "Open...", "Browse.png", "Ctrl+O", "", "SlotOpenAskedSimulation");
    // Positions 3 to 12, ten equal rows. They are hidden and read "None" until a file list is
    // loaded, which is the starting state that recentFiles() returns to.
    for (int r = 1; r <= 10; ++r)
        row(qPrintable(QString("recent file %1").arg(r)), "None", "", "", "hidden", "SlotOpenRecentFiles");
    // Position 13, directly after the ten recent file entries.
    row("Clear Menu", "Clear Menu", "", "", "", "SlotClearRecentFiles");
    row("Import", "Import...", "Import.png", "", "", "SlotImport");
    row("Export", "Export...", "Export.png", "", "", "SlotExport");
    row("Preferences", "Preferences...", "preferences.png", "", "", "SlotPreferences");
    row("Exit", "Exit", "Exit.png", "Ctrl+Q", "", "SlotExit");
    // Four import actions share two slots: the data and display-only variants of one scope reach
    // the same slot, so the action is what distinguishes them.
    row("import simulation data", "Simulation (Data and Display)", "", "", "", "SlotImportSimulationRestart");
    row("import simulation display", "Simulation (Display only)", "", "", "", "SlotImportSimulationRestart");
    row("import complete data", "Complete (Data and Display)", "", "", "", "SlotImportCompleteRestart");
    row("import complete display", "Complete (Display only)", "", "", "", "SlotImportCompleteRestart");
    row("export simulation", "Simulation", "", "", "disabled", "SlotExportSimulationRestart");
    row("export complete", "Complete", "", "", "", "SlotExportCompleteRestart");
    row("Screenshot", "Screenshot", "camera.png", "Ctrl+P", "", "SlotExportScreenshot");
    row("Display State", "Display State", "", "", "", "SlotExportDisplayState");
    row("Undo", "Undo", "undo.png", "Ctrl+Z", "disabled", "SlotUndo");
    // The order of the two keys is part of the check. Qt treats the first shortcut of an action as
    // its main one and shows it in menus.
    row("Redo: Ctrl+Y first, then Ctrl+Shift+Z", "Redo", "redo.png", "Ctrl+Y; Ctrl+Shift+Z", "disabled", "SlotRedo");
    row("Duplicate", "Duplicate", "copy.png", "", "disabled", "SlotDuplicate");
    row("Delete", "Delete", "Delete.png", "", "disabled", "SlotDelete");
    row("Translate", "Translate...", "translate.png", "", "disabled", "SlotTranslate");
    row("Rotate", "Rotate...", "rotate.png", "", "disabled", "SlotRotate");
    row("Scale", "Scale...", "scale.png", "", "disabled", "SlotScale");
    // Marked hidden and not disabled, because actions() leaves the enabled state of hidden actions
    // unchecked.
    row("Mirror dialog, hidden", "Mirror...", "mirror.png", "", "hidden", "SlotMirror");
    row("Reset Transform", "Reset Transform", "home.png", "", "disabled", "SlotResetTransform");
    row("Zoom In", "Zoom In", "zoom_in.png", "Ctrl++", "", "SlotZoomIn");
    row("Zoom Out", "Zoom Out", "zoom_out.png", "Ctrl+-", "", "SlotZoomOut");
    row("Zoom To Fit", "Zoom To Fit", "zoom_extent.png", "Alt+Z", "", "SlotZoomToFit");
    row("Zoom To Selection", "Zoom To Selection", "zoom_selection.png", "", "", "SlotZoomToSelection");
    // One of two rows that give a tooltip. The other rows leave the tooltip to the action's
    // default, which Qt derives from its text.
    row("Zoom Box", "Zoom Box", "zoom_area.png", "", "checkable", "SlotZoomBox",
        QString::fromUtf8("Zoom Box \u2014 drag a rectangle to zoom to it"));
    row("Reset View", "Reset View", "reset_view.png", "Alt+R", "", "SlotResetView");
    row("Terminal Output", "Terminal Output...", "monitor.png", "", "", "SlotTerminalRun");
    row("X Positive", "X Positive", "x+.ico", "", "", "SlotAlignXPositive");
    row("X Negative", "X Negative", "x-.ico", "", "", "SlotAlignXNegative");
    row("Y Positive", "Y Positive", "y+.ico", "", "", "SlotAlignYPositive");
    row("Y Negative", "Y Negative", "y-.ico", "", "", "SlotAlignYNegative");
    row("Z Positive", "Z Positive", "z+.ico", "", "", "SlotAlignZPositive");
    row("Z Negative", "Z Negative", "z-.ico", "", "", "SlotAlignZNegative");
    row("+90", "+90[deg] Rotation", "plus_90.png", "", "", "SlotRotatePlus90Deg");
    row("-90", "-90[deg] Rotation", "minus_90.png", "", "", "SlotRotateMinus90Deg");
    // Save and load alternate per camera, from position 50 for camera 1 save to 57 for camera 4
    // load. Camera 2 therefore has Ctrl+2 at 52 and Alt+2 at 53. Load starts disabled because no
    // camera has been stored yet.
    for (int c = 1; c <= 4; ++c) {
        row(qPrintable(QString("camera %1 save").arg(c)), "Save", "", QString("Ctrl+%1").arg(c), "",
            "SlotSaveCamera");
        row(qPrintable(QString("camera %1 load, disabled").arg(c)), "Load", "", QString("Alt+%1").arg(c), "disabled",
            "SlotLoadCamera");
    }
    row("Select All", "Select All", "", "Ctrl+A", "disabled", "SlotSelectAll");
    row("Deselect All", "Deselect All", "", "", "disabled", "SlotDeselectAll");
    row("Toggle Selection", "Toggle Selection", "", "Ctrl+T", "disabled", "SlotToggleSelection");
    row("Select Adjacent", "Select Adjacent", "expand.ico", "", "disabled", "SlotSelectAdjacent");
    row("Angle Limit", "Angle Limit...", "angle.png", "", "", "SlotAngleLimit");
    // An empty slot name makes actions() stop before the connection check.
    // applyToChildrenOnlyToggles() covers what this action does instead.
    row("Apply to children, no slot", "Apply to children", "compare.png", "", "checkable", "");
    row("Show", "Show", "visible.png", "", "", "SlotShow");
    row("Hide", "Hide", "novisible.ico", "", "", "SlotHide");
    row("Rot. Axis: Hide", "Rot. Axis: Hide", "axes_hide.svg", "", "", "SlotRotationAxisHide");
    row("Rot. Axis: Always", "Rot. Axis: Always", "axes_always.svg", "", "", "SlotRotationAxisAlways");
    row("Rot. Axis: On Rotation", "Rot. Axis: On Rotation", "axes_on_rotation.svg", "", "",
        "SlotRotationAxisOnRotation");
    row("Outline", "Outline", "display-outline.png", "", "", "SlotOutlineDisplay");
    // First of two actions with the text "Wireframe"; the second belongs to the demotion modes.
    // The row names differ so that a failure says which one is meant.
    row("display mode Wireframe", "Wireframe", "display-wire.ico", "", "", "SlotWireframeDisplay");
    row("Shaded", "Shaded", "display-shade.ico", "", "", "SlotShadedDisplay");
    // The doubled ampersand is Qt's way to write a literal one. A single one would mark the next
    // character as a keyboard mnemonic.
    row("Shaded & Wireframe", "Shaded && Wireframe", "display-shadewire.ico", "", "", "SlotShadedWireframeDisplay");
    row("Contour", "Contour", "contour.png", "", "", "SlotContourDisplay");
    row("Nodes", "Nodes", "vertex.png", "", "", "SlotNodeDisplay");
    row("Vector", "Vector", "vector.png", "", "", "SlotVectorDisplay");
    row("Grid On Nodes", "Grid On Nodes", "nodes.png", "", "", "SlotGridOnNode");
    row("Grid On Cell Center", "Grid On Cell Center", "cellcenter.png", "", "", "SlotGridOnCellCenter");
    row("Show Nodes", "Show Nodes", "linepoints.png", "", "", "SlotShowNodes");
    row("Hide Nodes", "Hide Nodes", "line.png", "", "", "SlotHideNodes");
    row("Wireframe Color", "Wireframe Color", "", "", "", "SlotWireframeColor");
    row("Line Thickness", "Line Thickness", "", "", "", "SlotLineThickness");
    row("Shade Color", "Shade Color", "", "", "", "SlotShadedColor");
    row("Rainbow Color", "Rainbow Color", "", "", "", "SlotRainbowColor");
    row("Show Holes", "Show Holes", "holes_show.png", "", "", "SlotShowHoles");
    row("Hide Holes", "Hide Holes", "holes_hide.png", "", "", "SlotHideHoles");
    row("Geometry", "Geometry", "geometry.png", "", "", "SlotGeometryColor");
    row("Scalar", "Scalar", "scalar.png", "", "", "SlotScalarColor");
    // A second action named "Transparency" follows further down with its own slot and an icon. The
    // position in the list is what keeps the two rows apart.
    row("per-item Transparency", "Transparency", "", "", "", "SlotTransparency");
    row("Display Extension", "Display Extension", "monitor.png", "", "", "SlotDisplayExtension");
    row("Mirror About X-Axis", "Mirror About X-Axis", "", "", "checkable", "SlotMirrorDisplayX");
    row("Mirror About Y-Axis", "Mirror About Y-Axis", "", "", "checkable", "SlotMirrorDisplayY");
    row("Mirror About Z-Axis", "Mirror About Z-Axis", "", "", "checkable", "SlotMirrorDisplayZ");
    // The three periodic entries share one slot, while each plain mirror entry has its own. The
    // spin boxes of the mirror toolbar reach the same slot too.
    row("Periodic X-Axis", "Periodic X-Axis", "", "", "checkable", "applyPeriodicMirror");
    row("Periodic Y-Axis", "Periodic Y-Axis", "", "", "checkable", "applyPeriodicMirror");
    row("Periodic Z-Axis", "Periodic Z-Axis", "", "", "checkable", "applyPeriodicMirror");
    // Checked from the start, since an exclusive group needs a defined choice.
    // demotionGroupIsExclusive() ends by selecting it again.
    row("demotion None", "None", "display-shade.ico", "", "checkable checked", "SlotDemotionNone");
    row("demotion Wireframe", "Wireframe", "display-wire.ico", "", "checkable", "SlotDemotionWireframe");
    row("demotion Bounding Box", "Bounding Box", "", "", "checkable", "SlotDemotionBoundingBox");
    // Three actions with the same text and icon and different slots. Mixing them up in the list
    // shows only through the slot column.
    row("Browse scalar", "Browse", "change.png", "", "disabled", "SlotBrowseScalar");
    row("Browse vector", "Browse", "change.png", "", "disabled", "SlotBrowseVector");
    row("Browse threshold", "Browse", "change.png", "", "disabled", "SlotBrowseThreshold");
    row("Toggle Masks", "Toggle Masks", "mask.png", "", "checkable checked", "SlotToggleMask");
    row("Show / Hide Legend", "Show / Hide Legend", "colormap.ico", "", "", "SlotToggleColormapLegend");
    row("Colormap", "Colormap", "colormap.ico", "", "", "SlotColormap");
    row("Set Selected Item(s) Range", "Set Selected Item(s) Range", "", "", "disabled", "SlotLocalRange");
    row("Set Global Range", "Set Global Range", "", "", "disabled", "SlotGlobalRange");
    row("Colormap Dialog", "Colormap Dialog", "colormap.ico", "", "disabled", "SlotColormapDialog");
    row("Vector Dialog", "Vector Dialog", "vector.png", "", "disabled", "SlotVectorDialog");
    row("Unify", "Unify", "unify.png", "", "checkable", "SlotUnify");
    row("global Transparency", "Transparency", "transparent.png", "", "", "SlotGlobalTransparency");
    // One of the two slots that take the checked state; the other is the one for Zoom Box.
    row("Analyze Window", "Analyze Window", "analyzewindow.png", "", "checkable", "SlotShowAnalyzeWindow",
        "Show / Hide Analyze Window");
    row("What is new", "What is new", "", "", "", "SlotWhatsNew");
    row("About", "About", "Info.png", "", "", "SlotAbout");
    row("Default View", "Default View", "", "", "", "SlotDefaultView");
}

// Checks one action against its row. It never triggers the action, so slots that open dialogs or
// end the program can be covered as well.
void TestMainWindow::actions()
{
    QFETCH(int, index);
    QFETCH(QString, text);
    QFETCH(QString, icon);
    QFETCH(QString, shortcuts);
    QFETCH(QString, flags);
    QFETCH(QString, toolTip);
    QFETCH(QString, slot);

    QAction* a = action(index);
    QVERIFY(a);
    QCOMPARE(a->text(), text);
    // The actions have no QObject parent, so the window does not delete them through the
    // parent-child tree.
    QVERIFY(!a->parent());

    if (icon.isEmpty()) {
        QVERIFY(a->icon().isNull());
    } else {
        const QString path = ":/Icons/" + icon;
        // The file is checked first because a missing one would draw as a null image on both
        // sides, and the picture comparison below would then pass without an icon.
        QVERIFY2(QFile::exists(path), qPrintable(path));
        QVERIFY(!a->icon().isNull());
        QCOMPARE(iconImage(a->icon()), iconImage(QIcon(path)));
    }

    // Portable text gives the same key names on each platform and in each language. Two shortcuts
    // are joined with "; ", so Redo gives "Ctrl+Y; Ctrl+Shift+Z", and an action without shortcuts
    // gives an empty string.
    QStringList keys;
    for (const QKeySequence& key : a->shortcuts())
        keys << key.toString(QKeySequence::PortableText);
    QCOMPARE(keys.join("; "), shortcuts);

    // Splitting into words makes contains() compare whole entries. On the raw string, a partial
    // match could not be told from a flag. "checkable checked" gives two flags, and an empty
    // column gives none.
    const QStringList flagList = flags.split(' ', Qt::SkipEmptyParts);
    QCOMPARE(a->isCheckable(), flagList.contains("checkable"));
    QCOMPARE(a->isChecked(), flagList.contains("checked"));
    QCOMPARE(a->isVisible(), !flagList.contains("hidden"));
    // A hidden action reports itself disabled.
    if (a->isVisible())
        QCOMPARE(a->isEnabled(), !flagList.contains("disabled"));
    if (!toolTip.isEmpty())
        QCOMPARE(a->toolTip(), toolTip);

    // The slot the action reaches: the connection exists exactly once.
    CMainWindow* w = m_pWindow.get();
    if (slot.isEmpty())
        return;
    // A name missing from the table yields an entry with two null pointers, which the next line
    // reports together with the name.
    const SSlotMember member = slotMembers().value(slot);
    QVERIFY2(member.plain || member.checked, qPrintable(slot));
    if (member.plain) {
        // disconnect returns true only when there was a connection to remove, so its result proves
        // the wiring without running the slot.
        QVERIFY(QObject::disconnect(a, &QAction::triggered, w, member.plain));
        QVERIFY(!QObject::disconnect(a, &QAction::triggered, w, member.plain));
        // Puts the connection back. Later tests trigger some of these actions and depend on the
        // window reacting.
        QObject::connect(a, &QAction::triggered, w, member.plain);
    } else {
        // The same steps for slots with a bool. They need their own branch because the two member
        // pointers differ in type.
        QVERIFY(QObject::disconnect(a, &QAction::triggered, w, member.checked));
        QVERIFY(!QObject::disconnect(a, &QAction::triggered, w, member.checked));
        QObject::connect(a, &QAction::triggered, w, member.checked);
    }
}

void TestMainWindow::demotionGroupIsExclusive()
{
    // Skips the ten recent file entries, which have the same text.
    QAction* none = find("None", 10);
    // Skips the display mode entry "Wireframe", which comes earlier in the list and belongs to no
    // demotion mode.
    QAction* wire = find("Wireframe", 1);
    QAction* box = find("Bounding Box");
    QCOMPARE(none->text(), QString("None"));
    // The first test guards against three actions without a group, whose null pointers would
    // otherwise compare equal.
    QVERIFY(none->actionGroup() && none->actionGroup() == wire->actionGroup() && wire->actionGroup() == box->actionGroup());
    // The group belongs to the window although the actions in it have no parent.
    QCOMPARE(none->actionGroup()->parent(), m_pWindow.get());

    wire->trigger();
    QVERIFY(wire->isChecked());
    QVERIFY(!none->isChecked());
    wire->trigger(); // clicking the checked entry again keeps it
    QVERIFY(wire->isChecked());
    QVERIFY(!none->isChecked() && !box->isChecked());
    // Besides checking the way back, this restores the built default for the tests that follow.
    none->trigger();
    QVERIFY(none->isChecked() && !wire->isChecked());
}

void TestMainWindow::applyToChildrenOnlyToggles()
{
    QAction* apply = find("Apply to children");
    QCOMPARE(apply->text(), QString("Apply to children"));
    // The spy counts both clicks, which shows that the action still emits its signal and that it
    // is the missing receiver that makes it a plain toggle. Two triggers also return it to
    // unchecked.
    QSignalSpy triggered(apply, &QAction::triggered);
    apply->trigger();
    QVERIFY(apply->isChecked());
    apply->trigger();
    QVERIFY(!apply->isChecked());
    QCOMPARE(triggered.count(), 2);
    // Nothing of the window listens: disconnecting every receiver finds none.
    QVERIFY(!QObject::disconnect(apply, nullptr, m_pWindow.get(), nullptr));
}

void TestMainWindow::cameraLoadWaitsForSave()
{
    // The first "Save" is the one for the simulation file; skipping it gives the save action of
    // camera 1.
    QAction* save1 = find("Save", 1);
    QAction* load1 = find("Load");
    QCOMPARE(save1->text(), QString("Save"));
    QCOMPARE(load1->text(), QString("Load"));
    // Alt+1 does nothing while the load action is disabled.
    QSignalSpy loads(load1, &QAction::triggered);
    // The key goes to the whole window, which is how a user would press it, so the shortcut lookup
    // itself is tested. A disabled action takes no part in that lookup.
    QTest::keyClick(m_pWindow.get(), Qt::Key_1, Qt::AltModifier);
    QCOMPARE(loads.count(), 0);
    QVERIFY(!load1->isEnabled());
}

void TestMainWindow::mirrorDialogNeverShows()
{
    QAction* mirror = find("Mirror...");
    QCOMPARE(mirror->text(), QString("Mirror..."));
    QVERIFY(!mirror->isVisible());
    // Looks at each widget the action was put into. A toolbar may have made a button for it, and
    // it is enough that this button is missing or not visible. Menus are passed over, as they
    // leave out invisible actions by themselves.
    for (QWidget* widget : mirror->associatedWidgets()) {
        if (auto* bar = qobject_cast<QToolBar*>(widget)) {
            QWidget* button = bar->widgetForAction(mirror);
            QVERIFY(!button || !button->isVisible());
        }
    }
}

void TestMainWindow::analysisWindow()
{
    // The analysis window is a separate top-level window, created together with the main window
    // but not shown.
    CAnalysisWindow* analysis = m_pWindow->getAnalysisWindow();
    QVERIFY(analysis);
    QVERIFY(!analysis->parent());
    QVERIFY(!analysis->isVisible());
    QCOMPARE(analysis->windowTitle(), QString("Analyze Window"));
    QCOMPARE(iconImage(analysis->windowIcon()), iconImage(QIcon(":/Icons/analyzewindow.png")));

    QAction* toggle = find("Analyze Window");
    QCOMPARE(toggle->text(), QString("Analyze Window"));
    // The action is checkable, so each trigger flips its state and passes it to the slot. The
    // first trigger opens the window and the second hides it.
    toggle->trigger();
    QVERIFY(toggle->isChecked());
    QVERIFY(analysis->isVisible());
    toggle->trigger();
    QVERIFY(!analysis->isVisible());

    // Closing the analysis window only hides it and unchecks the action.
    toggle->trigger();
    // The main window is registered under its id just around the close call and removed right
    // after, so the other tests run without that entry.
    WidgetManager()->addWidget(m_pWindow.get(), WIDGET_MAIN_WINDOW);
    // close() returns false when the close event was refused. The window is then not closed in
    // Qt's sense, and the two checks below show that it was hidden instead.
    QVERIFY(!analysis->close());
    WidgetManager()->removeWidget(m_pWindow.get());
    QVERIFY(!analysis->isVisible());
    QVERIFY(!toggle->isChecked());
}

// ---------------------------------------------------------------------------
// Menus and toolbars

void TestMainWindow::menuBarOrder()
{
    // The module menus stand between Display and Help in the order of their types, so Help stays
    // last whatever modules are present.
    QStringList titles;
    for (QAction* entry : m_pWindow->menuBar()->actions())
        titles << entry->text();
    QCOMPARE(titles, QStringList({"File", "Edit", "View", "Selection", "Display", "Nubra Menu", "PLOT3D Menu",
                                  "Selka Menu", "Dravo Menu", "CGNS Menu", "CGNS Structured Menu",
                                  "CGNS Unstructured Menu", "Help"}));
    // A non-native menu bar is drawn inside the window on every platform, which also keeps it part
    // of the grabbed picture in image().
    QVERIFY(!m_pWindow->menuBar()->isNativeMenuBar());
}

void TestMainWindow::menus_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("entries");

    // Ends in a comma, so the separator can follow directly in the expected string. The entries
    // are hidden at this point, but describe() lists them all the same.
    const QString none10 = QString("None,").repeated(10);
    // Analyze lists the two modules that can only analyze first, PLOT3D and CGNS, and then the
    // three that can also start a new simulation. Module imports follow the Restart sub-menu and
    // module exports follow the window's own entries, both in type order.
    QTest::newRow("File") << "File"
                          << "File[New Simulation...[Nubra,Selka,Dravo],Save,Save As...,Open...,Recent Files["
                                 + none10
                                 + "—,Clear Menu],Analyze...[PLOT3D,CGNS,Nubra,Selka,Dravo],—,Import[Restart["
                                   "Simulation (Data and Display),Simulation (Display only),Complete (Data and "
                                   "Display),Complete (Display only)],Nubra Import,PLOT3D Import,Selka Import,Dravo "
                                   "Import,CGNS Import,CGNS Structured Import,CGNS Unstructured Import],Export["
                                   "Restart[Simulation,Complete],Screenshot,Display State,Nubra Export,PLOT3D "
                                   "Export,Selka Export,Dravo Export,CGNS Export,CGNS Structured Export,CGNS "
                                   "Unstructured Export],—,Preferences...,—,Exit]";
    // "Mirror..." is part of the sub-menu although its action is hidden, because describe() does
    // not look at visibility.
    QTest::newRow("Edit") << "Edit"
                          << "Edit[Undo,Redo,Duplicate,Delete,—,Transform[Translate...,Rotate...,Scale...,Mirror...,"
                             "Reset Transform]]";
    // The Zoom sub-menu has five entries. Zoom Box is missing here on purpose of the expectation:
    // it is offered in the Zoom toolbar alone. The nine names under Toolbars are also the toggle
    // texts that toolbars() looks for.
    QTest::newRow("View") << "View"
                          << "View[Zoom[Zoom In,Zoom Out,Zoom To Fit,Zoom To Selection,Reset View],Align[X Positive,X "
                             "Negative,Y Positive,Y Negative,Z Positive,Z Negative,+90[deg] Rotation,-90[deg] "
                             "Rotation],—,Toolbars[File,Edit,Zoom,Align,Display,Mirror,Analyze,Mask,Threshold],—,"
                             "Terminal Output...,Default View]";
    // Deselect All comes after Toggle Selection here, while the action list has them the other way
    // round. Menu order and list order are independent.
    QTest::newRow("Selection") << "Selection"
                               << "Selection[Mask[Toggle Masks,—,Nubra Mask,PLOT3D Mask,Selka Mask,Dravo Mask,CGNS "
                                  "Mask,CGNS Structured Mask,CGNS Unstructured Mask],—,Select All,Toggle Selection,"
                                  "Deselect All,—,Angle Limit...,Select Adjacent]";
    QTest::newRow("Display") << "Display"
                             << "Display[Show,Hide,—,Outline,Wireframe,Shaded,Shaded && Wireframe,Contour,Nodes,"
                                "Vector,—,Grid On Nodes,Grid On Cell Center,—,Hide Nodes,Show Nodes,—,Mirror[Mirror "
                                "About X-Axis,Mirror About Y-Axis,Mirror About Z-Axis,—,Periodic X-Axis,Periodic "
                                "Y-Axis,Periodic Z-Axis],—,Wireframe Color,Line Thickness,Shade Color,Rainbow Color,—,"
                                "Show Holes,Hide Holes,—,Geometry,Scalar,—,Set Selected Item(s) Range,Set Global "
                                "Range,Colormap Dialog,Vector Dialog,Unify,—,Display Extension]";
    QTest::newRow("Help") << "Help"
                          << "Help[What is new,About]";
}

void TestMainWindow::menus()
{
    QFETCH(QString, title);
    QFETCH(QString, entries);
    // Fetches the top-level menu by title and compares the whole tree as one string, so a failure
    // prints both versions in full.
    QMenu* m = menu(title);
    QVERIFY(m);
    QCOMPARE(describe(m), entries);
}

void TestMainWindow::toolbars_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("area");
    QTest::addColumn<QString>("toggle");
    // True for a toolbar that starts a new row in its area. The Mirror toolbar is the only row
    // that sets it.
    QTest::addColumn<bool>("breakBefore");
    QTest::addColumn<QString>("contents");

    // New and Analyze are widgets of their own and so read "button:", whereas Save, Open, Import
    // and Export are plain actions.
    QTest::newRow("File") << "FileToolbar" << "File Toolbar" << int(Qt::TopToolBarArea) << "File" << false
                          << "button:New Simulation...,Save,Open...,button:Analyze...,Import...,Export...";
    QTest::newRow("Edit") << "EditToolbar" << "Edit Toolbar" << int(Qt::TopToolBarArea) << "Edit" << false
                          << "Undo,Redo,Duplicate,Delete,Translate...,Rotate...,Scale...,Mirror...,Reset Transform";
    QTest::newRow("Zoom") << "ZoomToolbar" << "Zoom Toolbar" << int(Qt::RightToolBarArea) << "Zoom" << false
                          << "Zoom In,Zoom Out,Zoom To Fit,Zoom To Selection,Zoom Box,Reset View";
    // The four camera buttons close this toolbar. Their save and load actions are not listed one
    // by one, as each pair sits inside a button.
    QTest::newRow("Align") << "AlignToolbar" << "Align Toolbar" << int(Qt::RightToolBarArea) << "Align" << false
                           << "X Positive,X Negative,Y Positive,Y Negative,Z Positive,Z Negative,+90[deg] Rotation,"
                              "-90[deg] Rotation,button:Save / Load Camera 1 Position,button:Save / Load Camera 2 "
                              "Position,button:Save / Load Camera 3 Position,button:Save / Load Camera 4 Position";
    QTest::newRow("Display") << "DisplayToolbar" << "Display Toolbar" << int(Qt::TopToolBarArea) << "Display" << false
                             << "Apply to children,button:Show / Hide Item,button:Rotation-Coordinate Axis "
                                "Visibility,button:Set Display Mode,button:Show / Hide Item Nodes,button:Demotion,"
                                "button:Set Color,button:Set Grid Display";
    QTest::newRow("Mirror, second row") << "MirrorToolbar" << "Mirror Toolbar" << int(Qt::TopToolBarArea) << "Mirror"
                                        << true
                                        << "button:Mirror Display,' Sectors: ',spin,spin,spin,' Offset: ',edit,edit,"
                                           "edit";
    // Each Browse stands in front of the field it fills. The two texts are equal, so the string
    // proves the layout, and the slots are proved by the action rows.
    QTest::newRow("Analyze") << "AnalyzeToolbar" << "Analyze Toolbar" << int(Qt::TopToolBarArea) << "Analyze" << false
                             << "'Scalar: ',Browse,edit,' Vector: ',Browse,edit,button:Show / Hide Holes,"
                                "button:Set Display Method,Colormap,Transparency,Vector Dialog,Unify,Analyze Window";
    // The module masks follow a separator after the common toggle, in type order, just as in the
    // Mask sub-menu.
    QTest::newRow("Mask") << "MaskToolbar" << "Mask Toolbar" << int(Qt::TopToolBarArea) << "Mask" << false
                          << "Toggle Masks,—,Nubra Mask,PLOT3D Mask,Selka Mask,Dravo Mask,CGNS Mask,CGNS Structured "
                             "Mask,CGNS Unstructured Mask";
    QTest::newRow("Threshold") << "ThresholdToolbar" << "Threshold Toolbar" << int(Qt::TopToolBarArea) << "Threshold"
                               << false
                               << "check,picture,'Threshold: ',edit,Browse,'Min ',edit,range,'Max ',edit";
}

void TestMainWindow::toolbars()
{
    QFETCH(QString, name);
    QFETCH(QString, title);
    QFETCH(int, area);
    QFETCH(QString, toggle);
    QFETCH(bool, breakBefore);
    QFETCH(QString, contents);

    QToolBar* bar = toolbar(name);
    QVERIFY(bar);
    QCOMPARE(bar->windowTitle(), title);
    // The area is compared as an int because the data column holds it that way.
    QCOMPARE(int(m_pWindow->toolBarArea(bar)), area);
    QCOMPARE(m_pWindow->toolBarBreak(bar), breakBefore);
    QCOMPARE(bar->toggleViewAction() != nullptr, true);
    // The entry is searched by its text in the View menu, which shows that the toggle was really
    // placed there and renamed from "Mirror Toolbar" to the short "Mirror".
    QAction* toggleAction = nullptr;
    for (QAction* t : menu("Toolbars", "View")->actions()) {
        if (t->text() == toggle)
            toggleAction = t;
    }
    QVERIFY(toggleAction);
    QVERIFY(toggleAction->isCheckable() && toggleAction->isChecked());
    QCOMPARE(describe(bar), contents);
    if (name == "ThresholdToolbar")
        QCOMPARE(bar->layout()->spacing(), 5);
}

void TestMainWindow::toolbarToggles()
{
    QToolBar* mirror = toolbar("MirrorToolbar");
    // Index 5 follows the order File, Edit, Zoom, Align, Display, Mirror. The text check below
    // catches a changed order.
    QAction* toggle = menu("Toolbars", "View")->actions().value(5);
    QVERIFY(toggle);
    QCOMPARE(toggle->text(), QString("Mirror"));
    QVERIFY(mirror->isVisible());
    toggle->trigger();
    QVERIFY(!mirror->isVisible());
    toggle->trigger();
    QVERIFY(mirror->isVisible());
    // Closing the toolbar itself (its context menu, a restored state) unchecks the entry.
    mirror->hide();
    // The link works both ways: the entry follows the toolbar's real state, not just its own
    // clicks. Showing the toolbar again restores the state for the next tests.
    QVERIFY(!toggle->isChecked());
    mirror->show();
    QVERIFY(toggle->isChecked());
}

void TestMainWindow::zoomButtonsRepeat()
{
    QToolBar* zoom = toolbar("ZoomToolbar");
    // The first two actions of the toolbar are Zoom In and Zoom Out, the two that make sense to
    // repeat while the button is held.
    for (int i : {0, 1}) {
        auto* button = qobject_cast<QToolButton*>(zoom->widgetForAction(zoom->actions()[i]));
        QVERIFY(button);
        QVERIFY(button->autoRepeat());
        // Both times are in milliseconds. Held for one second, the button repeats at 300, 360 and
        // so on up to 960, which makes 12 repeats.
        QCOMPARE(button->autoRepeatDelay(), 300);
        QCOMPARE(button->autoRepeatInterval(), 60);
    }
    // Zoom To Fit gives the same view each time, so repeating it would do nothing useful. It
    // stands for the buttons that keep the default.
    auto* fit = qobject_cast<QToolButton*>(zoom->widgetForAction(zoom->actions()[2]));
    QVERIFY(!fit->autoRepeat());
}

void TestMainWindow::newAndAnalyzeButtons()
{
    auto texts = [](QToolButton* button) {
        QStringList list;
        for (QAction* a : button->actions())
            list << a->text();
        return list;
    };
    QToolButton* newButton = m_pWindow->getNewToolButton();
    QToolButton* analyze = m_pWindow->getAnalyzeToolButton();
    // The three modules that answer yes to canStartNewSimulation(), in type order.
    QCOMPARE(texts(newButton), QStringList({"Nubra", "Selka", "Dravo"}));
    // The modules without a New entry come first, which is the same order as in the File menu.
    QCOMPARE(texts(analyze), QStringList({"PLOT3D", "CGNS", "Nubra", "Selka", "Dravo"}));
    QCOMPARE(newButton->text(), QString("New Simulation..."));
    QCOMPARE(newButton->toolTip(), QString("New Simulation..."));
    QCOMPARE(analyze->text(), QString("Analyze..."));
    // With InstantPopup a press on the button opens the list at once. There is no default entry
    // that a plain click could run.
    QCOMPARE(newButton->popupMode(), QToolButton::InstantPopup);
    QCOMPARE(analyze->popupMode(), QToolButton::InstantPopup);
    QCOMPARE(iconImage(newButton->icon()), iconImage(QIcon(":/Icons/New.png")));
    QCOMPARE(iconImage(analyze->icon()), iconImage(QIcon(":/Icons/analyze.png")));
    // A module name such as "Nubra" appears in both lists, so the text does not tell what an entry
    // does. The connection to the New or the Analyze slot does, and the result of disconnect shows
    // it.
    for (QAction* a : newButton->actions())
        QVERIFY(QObject::disconnect(a, &QAction::triggered, m_pWindow.get(), &CMainWindow::SlotNewSimulation));
    for (QAction* a : analyze->actions())
        QVERIFY(QObject::disconnect(a, &QAction::triggered, m_pWindow.get(), &CMainWindow::SlotAnalyzeSimulation));
    // Both lists are connected again so that the buttons work as built for the remaining tests.
    for (QAction* a : newButton->actions())
        QObject::connect(a, &QAction::triggered, m_pWindow.get(), &CMainWindow::SlotNewSimulation);
    for (QAction* a : analyze->actions())
        QObject::connect(a, &QAction::triggered, m_pWindow.get(), &CMainWindow::SlotAnalyzeSimulation);
}

void TestMainWindow::dropDownButtons_data()
{
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QString>("statusTip");
    QTest::addColumn<QString>("entries");
    // Selects which of the last two columns counts: with true the button shows its default
    // action's icon and the defaultAction column is used, with false it has a fixed icon and the
    // icon column is used.
    QTest::addColumn<bool>("menuButton");
    QTest::addColumn<QString>("defaultAction");
    QTest::addColumn<QString>("icon");

    // "Save / Load Camera 3 Position" goes with "camera3.ico". The status tip is expected to be
    // empty for these four.
    for (int i = 1; i <= 4; ++i)
        QTest::newRow(qPrintable(QString("camera %1").arg(i)))
            << QString("Save / Load Camera %1 Position").arg(i) << "" << "Save,Load" << false << ""
            << QString("camera%1.ico").arg(i);
    QTest::newRow("Show/Hide Item") << "Show / Hide Item" << "Set visibility of selected item(s)" << "Show,Hide" << true
                                    << "Show" << "";
    // "Always" is the default here because initTestCase() set the preference to 1 before the
    // window was built.
    QTest::newRow("rotation axis") << "Rotation-Coordinate Axis Visibility"
                                   << "Choose when the rotation-coordinate axis triad is shown in the viewport"
                                   << "Rot. Axis: Hide,Rot. Axis: Always,Rot. Axis: On Rotation" << true
                                   << "Rot. Axis: Always" << "";
    QTest::newRow("display mode") << "Set Display Mode" << "Set display mode of selected item(s)"
                                  << "Outline,Wireframe,Shaded,Shaded && Wireframe,Contour,Nodes,Vector" << true
                                  << "Outline" << "";
    QTest::newRow("Show/Hide Item Nodes") << "Show / Hide Item Nodes" << "Set visibility of selected item(s) nodes"
                                          << "Hide Nodes,Show Nodes" << true << "Hide Nodes" << "";
    // This button shows no default action, so its icon does not tell the chosen mode. The check
    // mark in its list does.
    QTest::newRow("demotion") << "Demotion"
                              << "Set display demotion mode during rotation/pan for faster interaction"
                              << "None,Wireframe,Bounding Box" << false << "" << "lightning.png";
    QTest::newRow("Set Color") << "Set Color" << "Set color of selected item(s)"
                               << "Wireframe Color,Line Thickness,Shade Color,Rainbow Color" << false << ""
                               << "color.png";
    QTest::newRow("grid display") << "Set Grid Display"
                                  << "Set selected item(s) grid to be displayed on nodes / cell centers"
                                  << "Grid On Nodes,Grid On Cell Center" << true << "Grid On Nodes" << "";
    QTest::newRow("Mirror Display") << "Mirror Display" << "Toggle mirror display about X/Y/Z axis"
                                    << "Mirror About X-Axis,Mirror About Y-Axis,Mirror About Z-Axis,—,Periodic X-Axis,"
                                       "Periodic Y-Axis,Periodic Z-Axis"
                                    << false << "" << "mirror.png";
    QTest::newRow("Show/Hide Holes") << "Show / Hide Holes" << "Set holes' visibility of selected item(s)"
                                     << "Show Holes,Hide Holes" << true << "Show Holes" << "";
    QTest::newRow("display method") << "Set Display Method" << "Set display method of selected item(s)"
                                    << "Geometry,Scalar" << true << "Geometry" << "";
}

void TestMainWindow::dropDownButtons()
{
    QFETCH(QString, toolTip);
    QFETCH(QString, statusTip);
    QFETCH(QString, entries);
    QFETCH(bool, menuButton);
    QFETCH(QString, defaultAction);
    QFETCH(QString, icon);

    // A null result also covers a button that exists but has fewer than two actions.
    QToolButton* button = findButton(*m_pWindow, toolTip);
    QVERIFY(button);
    QCOMPARE(button->statusTip(), statusTip);
    QStringList texts;
    for (QAction* a : button->actions())
        texts << (a->isSeparator() ? QString("—") : a->text());
    QCOMPARE(texts.join(","), entries);
    // MenuButtonPopup splits the button: a click runs the default action and the arrow opens the
    // list. InstantPopup opens the list on any click.
    QCOMPARE(button->popupMode(), menuButton ? QToolButton::MenuButtonPopup : QToolButton::InstantPopup);
    if (menuButton) {
        QVERIFY(button->defaultAction());
        QCOMPARE(button->defaultAction()->text(), defaultAction);
        // Compares the drawn pictures, so the button must have taken over the icon of its default
        // action and not a fixed one.
        QCOMPARE(iconImage(button->icon()), iconImage(button->defaultAction()->icon()));
        // This slot is what makes a chosen entry the new default, as
        // triggeredActionBecomesDefault() shows. Buttons with a fixed icon are not checked for it.
        QVERIFY(QObject::disconnect(button, &QToolButton::triggered, m_pWindow.get(),
                                    &CMainWindow::SlotToolButtonClicked));
        QObject::connect(button, &QToolButton::triggered, m_pWindow.get(), &CMainWindow::SlotToolButtonClicked);
    } else {
        // A default action would replace the button's fixed icon with its own.
        QVERIFY(!button->defaultAction());
        QCOMPARE(iconImage(button->icon()), iconImage(QIcon(":/Icons/" + icon)));
    }
}

void TestMainWindow::triggeredActionBecomesDefault()
{
    QToolButton* button = findButton(*m_pWindow, "Set Display Mode");
    // The entries start with Outline, Wireframe, Shaded, so Shaded is at index 2.
    QAction* shaded = button->actions().value(2);
    QCOMPARE(shaded->text(), QString("Shaded"));
    // Choosing an entry from the button's menu.
    QVERIFY(QMetaObject::invokeMethod(button, "triggered", Q_ARG(QAction*, shaded)));
    // The signal is delivered directly within the same thread, so the new default is already in
    // place when invokeMethod returns.
    QCOMPARE(button->defaultAction(), shaded);
    QCOMPARE(iconImage(button->icon()), iconImage(shaded->icon()));
    // The button keeps its own tips, also when its default action changes.
    QCOMPARE(button->toolTip(), QString("Set Display Mode"));
    QCOMPARE(button->statusTip(), QString("Set display mode of selected item(s)"));
    // Switching the action off and on makes it report a change twice. QToolButton answers a change
    // of its default action by copying that action's texts again, so without a counter-measure the
    // tip would now read "Shaded".
    shaded->setEnabled(false);
    shaded->setEnabled(true);
    QCOMPARE(button->toolTip(), QString("Set Display Mode"));
    QCOMPARE(button->statusTip(), QString("Set display mode of selected item(s)"));
    // The rotation-axis button is icon only.
    QToolButton* axis = findButton(*m_pWindow, "Rotation-Coordinate Axis Visibility");
    // Without this style the button could show the long text of its default entry and widen the
    // toolbar.
    QCOMPARE(axis->toolButtonStyle(), Qt::ToolButtonIconOnly);
    // Restore the built default.
    QVERIFY(QMetaObject::invokeMethod(button, "triggered", Q_ARG(QAction*, button->actions().value(0))));
}

void TestMainWindow::rotationAxisDefault_data()
{
    QTest::addColumn<qlonglong>("visibility");
    QTest::addColumn<QString>("defaultAction");
    QTest::newRow("0 hide") << 0LL << "Rot. Axis: Hide";
    QTest::newRow("1 always") << 1LL << "Rot. Axis: Always";
    QTest::newRow("2 on rotation") << 2LL << "Rot. Axis: On Rotation";
    // A value outside 0 to 2 falls back to "Always" instead of leaving the button without a
    // default.
    QTest::newRow("7 unknown, always") << 7LL << "Rot. Axis: Always";
}

void TestMainWindow::rotationAxisDefault()
{
    QFETCH(qlonglong, visibility);
    QFETCH(QString, defaultAction);
    // Must be set before the window is constructed, because the button's default is chosen while
    // the window is built.
    Preferences()->setParameter(QStringLiteral("Display.RotationAxisVisibility"), visibility, 1LL);
    // A second window beside the shared one. It works because g_offerWidgets is false by now:
    // otherwise the modules' menus, toolbars and docks would move here and be destroyed with this
    // window at the end of the function.
    CMainWindow window;
    // Set back right after construction, before any check can leave the function early.
    Preferences()->setParameter(QStringLiteral("Display.RotationAxisVisibility"), 1LL, 1LL);
    QToolButton* axis = findButton(window, "Rotation-Coordinate Axis Visibility");
    QVERIFY(axis);
    QCOMPARE(axis->defaultAction()->text(), defaultAction);
    QCOMPARE(iconImage(axis->icon()), iconImage(axis->defaultAction()->icon()));
}

void TestMainWindow::mirrorWidgets()
{
    QToolBar* bar = toolbar("MirrorToolbar");
    QList<QSpinBox*> spins;
    QList<QLineEdit*> edits;
    QLabel* offsetLabel = nullptr;
    // Collects the widgets in toolbar order, so index 0, 1 and 2 stand for the X, Y and Z axis in
    // the loop below.
    for (QAction* a : bar->actions()) {
        QWidget* w = bar->widgetForAction(a);
        if (auto* s = qobject_cast<QSpinBox*>(w))
            spins << s;
        if (auto* e = qobject_cast<QLineEdit*>(w))
            edits << e;
        // The toolbar has two text labels, so the text is needed to pick the one that is greyed
        // out together with the offset fields.
        if (auto* l = qobject_cast<QLabel*>(w); l && l->text() == " Offset: ")
            offsetLabel = l;
    }
    QCOMPARE(spins.size(), 3);
    QCOMPARE(edits.size(), 3);
    QVERIFY(offsetLabel && !offsetLabel->isEnabled());
    const QStringList axes = {"X", "Y", "Z"};
    for (int i = 0; i < 3; ++i) {
        // Two is the smallest count for which a repeated sector makes sense. The default of 4
        // means that the geometry is a quarter, so four copies at steps of 90 degrees close the
        // circle.
        QCOMPARE(spins[i]->minimum(), 2);
        QCOMPARE(spins[i]->maximum(), 1000);
        QCOMPARE(spins[i]->value(), 4);
        // A range instead of one number, since the final width depends on the layout within the
        // limits of 50 and 60 pixels.
        QVERIFY(spins[i]->width() >= 50 && spins[i]->width() <= 60);
        QCOMPARE(spins[i]->toolTip(),
                 QString("Sector count for Periodic %1-Axis (geometry is 1/N around %1)").arg(axes[i]));
        // valueChanged can be overloaded, so the int version has to be named. The slot is the one
        // the Periodic actions reach, which means that a new sector count is applied at once.
        QVERIFY(QObject::disconnect(spins[i], QOverload<int>::of(&QSpinBox::valueChanged), m_pWindow.get(),
                                    &CMainWindow::applyPeriodicMirror));
        QObject::connect(spins[i], QOverload<int>::of(&QSpinBox::valueChanged), m_pWindow.get(),
                         &CMainWindow::applyPeriodicMirror);

        QCOMPARE(edits[i]->text(), QString("0"));
        // The offset fields start disabled, as no mirror axis is switched on in a newly built
        // window.
        QVERIFY(!edits[i]->isEnabled());
        QVERIFY(qobject_cast<const QDoubleValidator*>(edits[i]->validator()));
        QCOMPARE(edits[i]->placeholderText(), axes[i]);
        QCOMPARE(edits[i]->toolTip(), QString("Mirror %1-Axis Plane Offset").arg(axes[i]));
        QVERIFY(edits[i]->width() >= 50 && edits[i]->width() <= 60);
        // The offset is taken over on Return and not when the field loses focus, hence
        // returnPressed and not editingFinished.
        QVERIFY(QObject::disconnect(edits[i], &QLineEdit::returnPressed, m_pWindow.get(),
                                    &CMainWindow::SlotMirrorOffsetChanged));
        QObject::connect(edits[i], &QLineEdit::returnPressed, m_pWindow.get(), &CMainWindow::SlotMirrorOffsetChanged);
    }
}

void TestMainWindow::thresholdWidgets()
{
    QToolBar* threshold = toolbar("ThresholdToolbar");
    QToolBar* analyze = toolbar("AnalyzeToolbar");
    QList<QLineEdit*> edits;
    QCheckBox* enable = nullptr;
    CRangeSlider* slider = nullptr;
    QLabel* picture = nullptr;
    // Sorts the toolbar's widgets by type. The edits keep their order, which is the only thing
    // that tells the three of them apart.
    for (QAction* a : threshold->actions()) {
        QWidget* w = threshold->widgetForAction(a);
        if (auto* e = qobject_cast<QLineEdit*>(w))
            edits << e;
        if (auto* c = qobject_cast<QCheckBox*>(w))
            enable = c;
        if (auto* s = qobject_cast<CRangeSlider*>(w))
            slider = s;
        if (auto* l = qobject_cast<QLabel*>(w); l && !l->pixmap(Qt::ReturnByValue).isNull())
            picture = l;
    }
    QCOMPARE(edits.size(), 3);
    // In toolbar order these are the field after 'Threshold: ', the one after 'Min ' and the one
    // after 'Max '.
    QLineEdit* value = edits[0];
    QLineEdit* minimum = edits[1];
    QLineEdit* maximum = edits[2];
    // The threshold field only displays a choice; the Browse action beside it is how one is made.
    QVERIFY(value->isReadOnly());
    QCOMPARE(value->width(), 100);
    QCOMPARE(minimum->width(), 70);
    QCOMPARE(maximum->width(), 70);
    QVERIFY(enable && enable->isTristate() && enable->text().isEmpty());
    QVERIFY(slider && slider->m_bFixedRange && !slider->m_bIsFlip);
    QCOMPARE(slider->orientation(), Qt::Horizontal);
    QCOMPARE(slider->minimumWidth(), 300);
    QVERIFY(picture);
    QCOMPARE(picture->size(), QSize(20, 20));

    // Finishing the maximum edit reaches the maximum slot and not the minimum one.
    CMainWindow* w = m_pWindow.get();
    // Stored once because the four checks below use the same signal.
    const auto finished = &QLineEdit::editingFinished;
    // disconnect returning false means that there was no such connection. Checking the wrong slot
    // as well as the right one catches a swap of minimum and maximum, which the right one alone
    // could miss if both were connected.
    QVERIFY(!QObject::disconnect(maximum, finished, w, &CMainWindow::SlotMinThresholdEditingFinished));
    QVERIFY(QObject::disconnect(maximum, finished, w, &CMainWindow::SlotMaxThresholdEditingFinished));
    QObject::connect(maximum, finished, w, &CMainWindow::SlotMaxThresholdEditingFinished);
    QVERIFY(!QObject::disconnect(minimum, finished, w, &CMainWindow::SlotMaxThresholdEditingFinished));
    QVERIFY(QObject::disconnect(minimum, finished, w, &CMainWindow::SlotMinThresholdEditingFinished));
    QObject::connect(minimum, finished, w, &CMainWindow::SlotMinThresholdEditingFinished);
    QVERIFY(QObject::disconnect(slider, &CRangeSlider::MaxValueChanged, w, &CMainWindow::SlotMaxThresholdChanged));
    QObject::connect(slider, &CRangeSlider::MaxValueChanged, w, &CMainWindow::SlotMaxThresholdChanged);

    // Adds one for each edit whose minimum and maximum width are both 100, which is what a fixed
    // width sets. The scalar and the vector field make 2.
    int fixed100 = 0;
    for (QAction* a : analyze->actions()) {
        if (auto* e = qobject_cast<QLineEdit*>(analyze->widgetForAction(a)))
            fixed100 += e->minimumWidth() == 100 && e->maximumWidth() == 100;
    }
    QCOMPARE(fixed100, 2);
}

// ---------------------------------------------------------------------------
// Docks

void TestMainWindow::docksInOrder()
{
    const QVector<CDockWidget*> docks = m_pWindow->getDockWidgetList();
    // The order is a fixed part of the expectation. dockConnections() takes the surface dock from
    // index 6 and the time dock from index 4 of the same list.
    const QStringList classes = {"CTranslateDataDock",       "CRotateDataDock",     "CScaleDataDock",
                                 "CMirrorDataDock",          "CTimeDock",           "CAnalyzeItemPropertyDock",
                                 "CSurfaceDataDock",         "CCoordinateSurfaceDataDock", "CStreamlineDataDock",
                                 "CExtremeDataDock",         "CISOSurfaceDataDock", "CTerminalDockWidget"};
    // Guards the indexed access in the loop. The exact size is compared after it, so a wrong class
    // is reported before a wrong count.
    QVERIFY(docks.size() >= classes.size());
    for (int i = 0; i < classes.size(); ++i) {
        CDockWidget* dock = docks[i];
        QCOMPARE(QString(dock->metaObject()->className()), classes[i]);
        QCOMPARE(dock->parent(), m_pWindow.get());
        QVERIFY2(!dock->isVisible(), qPrintable(classes[i]));
        const Qt::DockWidgetArea area =
            classes[i] == "CTerminalDockWidget" ? Qt::BottomDockWidgetArea : Qt::RightDockWidgetArea;
        QCOMPARE(m_pWindow->dockWidgetArea(dock), area);
        // The first six docks of the list do not listen to the selectable manager; the five data
        // docks from the surface dock on and the terminal do.
        const bool listener = !QStringList({"CTranslateDataDock", "CRotateDataDock", "CScaleDataDock",
                                            "CMirrorDataDock", "CTimeDock", "CAnalyzeItemPropertyDock"})
                                   .contains(classes[i]);
        QCOMPARE(dock->getIsSelectableReceiver(), listener);
    }
    // The modules' docks follow, one per module.
    QCOMPARE(docks.size(), classes.size() + 7);
    // With 12 classes the module docks start at index 12, and 12 plus 7 gives 19 docks in all.
    QCOMPARE(docks[classes.size()], m_lModules[0]->m_pDock);
    QCOMPARE(m_pWindow->dockWidgetArea(m_lModules[0]->m_pDock), Qt::LeftDockWidgetArea);
}

void TestMainWindow::dockConnections()
{
    CMainWindow* w = m_pWindow.get();
    // A snapshot from before the two test docks are registered. Its size is the baseline for the
    // checks further down, and the loops over it do not touch the added docks.
    const QVector<CDockWidget*> docks = w->getDockWidgetList();

    // A close request from one dock hides every other one that hides on request.
    // Every dock shown at once stretches the window to their minimum sizes;
    // it gets its size back afterwards.
    const QSize size = w->size();
    for (CDockWidget* dock : docks)
        dock->show();
    // Index 6 is the surface dock in the order checked by docksInOrder().
    CDockWidget* surface = docks[6];
    // The signal is sent by name from outside the class. Its argument names the dock that is to
    // stay open.
    QVERIFY(QMetaObject::invokeMethod(surface, "SignalCloseExcept", Q_ARG(QWidget*, surface)));
    for (CDockWidget* dock : docks) {
        const QString name = dock->metaObject()->className();
        // Three docks remain: the one named in the request and the time and terminal docks, which
        // do not give way to others.
        const bool stays = dock == surface || name == "CTimeDock" || name == "CTerminalDockWidget";
        QVERIFY2(dock->isVisible() == stays, qPrintable(name));
    }
    // All docks go back to hidden, the state in which the window was built.
    for (CDockWidget* dock : docks)
        dock->hide();
    QApplication::processEvents();   // the layout grows the window on its next request
    w->resize(size);
    // A resize may take effect later, depending on the window system, so the check waits for it.
    // The final picture depends on this size.
    QTRY_COMPARE(w->size(), size);

    // A listener gets the selectable manager's three notifications, a
    // non-listener none; both get the refresh and close requests.
    CCountingDock listener(true, w);
    // Both docks live on the stack with the window as parent. They are destroyed at the end of the
    // function, before the window, so they must be unregistered first to leave no stale pointer in
    // its list.
    CCountingDock other(false, w);
    w->connectDockWidget(&listener, true);
    w->connectDockWidget(&other, true);
    // Registers the same dock a second time. It must neither appear twice in the list nor receive
    // its signals twice.
    w->connectDockWidget(&listener, true);
    QCOMPARE(w->getDockWidgetList().count(&listener), 1);
    QCOMPARE(w->getDockWidgetList().size(), docks.size() + 2);
    // A dock without an area of its own choice lands on the right.
    QCOMPARE(w->dockWidgetArea(&listener), Qt::RightDockWidgetArea);
    QVERIFY(!listener.isVisible());

    // One signal of each kind, with null since the counting docks do not use the pointer.
    emit SelectableManager()->SignalSelectableDeleted(nullptr);
    emit SelectableManager()->SignalSelectableDoubleClicked(static_cast<ISelectable*>(nullptr));
    emit SelectableManager()->SignalUpdateSelectable(nullptr);
    emit w->SignalRefreshDockWidgets();
    // Three signals give exactly 3 although the dock was registered twice.
    QCOMPARE(listener.m_nSelectableSignals, 3);
    // The dock that says it is no receiver is in the window's list but gets none of the manager's
    // signals.
    QCOMPARE(other.m_nSelectableSignals, 0);
    QCOMPARE(listener.m_nRefreshes, 1);
    QCOMPARE(other.m_nRefreshes, 1);

    // Shown first, so that the close request has something to hide.
    listener.show();
    emit other.SignalCloseExcept(&other);
    // The request reaches all registered docks including its sender, so both counters rise. It is
    // the argument, not the delivery, that decides who stays.
    QCOMPARE(listener.m_nCloseRequests, 1);
    QCOMPARE(other.m_nCloseRequests, 1);
    QVERIFY(!listener.isVisible());

    // Unregistered, the dock hears nothing more.
    w->connectDockWidget(&listener, false);
    w->connectDockWidget(&other, false);
    // Back to the size of the snapshot, so nothing of the two test docks is left in the window.
    QCOMPARE(w->getDockWidgetList().size(), docks.size());
    // All three sources are used once more. The counters below keep their old values, 3, 1 and 1,
    // which proves that each kind of connection was cut.
    emit SelectableManager()->SignalSelectableDeleted(nullptr);
    emit w->SignalRefreshDockWidgets();
    emit w->SignalCloseExcept(nullptr);
    QCOMPARE(listener.m_nSelectableSignals, 3);
    QCOMPARE(listener.m_nRefreshes, 1);
    QCOMPARE(listener.m_nCloseRequests, 1);

    // The time dock is not connected to the selectable manager.
    CDockWidget* time = docks[4];
    QCOMPARE(QString(time->metaObject()->className()), QString("CTimeDock"));
    // Null for signal and slot matches any connection between the two objects, so false means that
    // there is none at all.
    QVERIFY(!QObject::disconnect(SelectableManager(), nullptr, time, nullptr));
}

void TestMainWindow::moduleMerge()
{
    CMainWindow* w = m_pWindow.get();
    for (CMenuModule* module : m_lModules) {
        // The qualified call goes around the override in CMenuModule, which returns an empty list
        // since g_offerWidgets was cleared.
        const QVector<QToolBar*> bars = module->CWindowStubModule::getToolbarList();
        const QVector<Qt::ToolBarArea> areas = module->getToolbarAreaList();
        // Nubra has its extra toolbar, the others have one each.
        QCOMPARE(bars.size(), module->getModuleType() == MODULE_NUBRA ? 2 : 1);
        for (int j = 0; j < bars.size(); ++j) {
            QCOMPARE(bars[j]->parent(), w);
            // Toolbars and areas are two lists that belong together by index.
            QCOMPARE(w->toolBarArea(bars[j]), areas[j]);
        }
        QVERIFY(w->getDockWidgetList().contains(module->m_pDock));
        // Each module mask also informs the window, so that the common Toggle Masks entry can
        // follow the single masks.
        QVERIFY(QObject::disconnect(module->m_pMask, &QAction::triggered, w, &CMainWindow::SlotUpdateToggleMask));
        QObject::connect(module->m_pMask, &QAction::triggered, w, &CMainWindow::SlotUpdateToggleMask);
    }
    // The window must list the masks in module order. Its own Toggle Masks action is not part of
    // that list.
    QVector<QAction*> masks;
    for (CMenuModule* module : m_lModules)
        masks << module->m_pMask;
    QCOMPARE(w->getMaskActionList(), masks);
    // The module toolbars' toggles are not placed by the window.
    QCOMPARE(menu("Toolbars", "View")->actions().size(), 9);
}

void TestMainWindow::recentFiles_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("none") << 0;
    QTest::newRow("three") << 3;
    // More files than entries: the list is cut after the tenth.
    QTest::newRow("twelve, ten shown") << 12;
}

void TestMainWindow::recentFiles()
{
    QFETCH(int, count);
    QStringList files;
    for (int i = 0; i < count; ++i)
        files << QString("/data/case%1.orv").arg(i);
    // The window reads the list from the preferences in updateRecentFiles(), so it has to be
    // stored there first. It is emptied again directly afterwards, so a failing check below leaves
    // no test paths in the settings.
    Preferences()->setRecentFiles(files);
    m_pWindow->updateRecentFiles();
    Preferences()->setRecentFiles(QStringList());

    QMenu* recent = menu("Recent Files", "File");
    QVERIFY(recent);
    // With no files the whole sub-menu is disabled. The menu and the action that represents it in
    // the File menu are checked separately, since the latter is what appears grey.
    QCOMPARE(recent->isEnabled(), count > 0);
    QCOMPARE(recent->menuAction()->isEnabled(), count > 0);
    const QList<QAction*> entries = recent->actions();
    // With three files the entries 0 to 2 show their paths and 3 to 9 read "None" and are hidden.
    // With twelve files all ten are visible, case0 to case9, and the last two files have no entry.
    for (int i = 0; i < 10; ++i) {
        QCOMPARE(entries[i]->isVisible(), i < count);
        QCOMPARE(entries[i]->text(), i < count ? files[i] : QString("None"));
    }
    // The stored list is empty by now, so this call returns the window to its starting state for
    // the next row.
    m_pWindow->updateRecentFiles();
}

void TestMainWindow::terminalRun()
{
    // Found by type, since the window has a single terminal dock.
    CTerminalDockWidget* terminal = m_pWindow->findChild<CTerminalDockWidget*>();
    QVERIFY(terminal);
    terminal->hide();
    // Without an active simulation nothing happens.
    m_pWindow->SlotTerminalRun();
    // The slot was called without an active simulation: the dock stays hidden and keeps -1, the
    // value that stands for no simulation.
    QVERIFY(!terminal->isVisible());
    QCOMPARE(terminal->getSimulationId(), qint64(-1));

    // Registered with the simulation manager, so that the window's slot can reach it once it is
    // active.
    CTestSimulation* simulation = CTestSimulation::createRegistered(1);
    SimulationManager()->setActiveSimulationId(1, simulation->getId());
    m_pWindow->SlotTerminalRun();
    QVERIFY(terminal->isVisible());
    QCOMPARE(terminal->getSimulationId(), simulation->getId());
    // The window's requests never hide the terminal.
    terminal->hideDock();
    // hideDock() leaves this dock open, in line with dockConnections(), where it stays through a
    // close request. A direct hide() still works and is used for tidying up.
    QVERIFY(terminal->isVisible());
    terminal->hide();
    // Removes what this test registered, so that the window is without a simulation again for the
    // last tests.
    CTestSimulation::removeAllViews();
}

void TestMainWindow::whatsNewRunsModally()
{
    QString className;
    QString title;
    // Must exist before the action is triggered, because the trigger does not return until the
    // modal window is gone. The lambda runs while that window is open and writes to the local
    // variables by reference.
    CModalAnswer modal([&](QWidget* window) {
        className = window->metaObject()->className();
        title = window->windowTitle();
        QVERIFY(!window->parent());
        // Ends the modal loop. Without it the trigger below would not return.
        window->close();
    });
    find("What is new")->trigger();
    // Makes sure that a modal window came up at all; otherwise the two strings would just be
    // empty.
    QVERIFY(modal.m_answered);
    QCOMPARE(className, QString("CWhatsNew"));
    QCOMPARE(title, QString("Whats New"));
}

// Declared last, so it also notices anything an earlier test left changed in the shared window.
void TestMainWindow::image()
{
    // The window as built: menus, the two top toolbar rows, the right-hand
    // toolbars, the module toolbars and the item panel dock.
    const QString failure = checkWidgetImage(settledGrab(m_pWindow), "app", "mainwindow", 24, 200);
    // An empty string means that the picture matched. Otherwise the text says what differed and
    // becomes the test's message.
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

// Supplies main() with the application object that widgets need. The generated moc file has to be
// included at the end because classes with Q_OBJECT are defined in this source file and not in a
// header.
QTEST_MAIN(TestMainWindow)
#include "tst_gl_mainwindow.moc"
