// CMainWindow: the form, the command surface (actions, tool buttons, menus,
// toolbars, docks, the modules' commands) and the window slots that belong to
// the command surface itself.
#include "app/mainwindow.h"

#include "analysis/analysiswindow.h"
#include "analysis/analyzeitempropertydock.h"
#include "app/internal/appresources.h"
#include "app/internal/mainwindowui.h"
#include "app/itempanel.h"
#include "app/whatsnew.h"
#include "app/wheelfocusfilter.h"
#include "core/eventturns.h"
#include "core/programexit.h"
#include "dialogs/fontscaling.h"
#include "docks/coordinatesurfacedatadock.h"
#include "docks/dockwidget.h"
#include "docks/extremedatadock.h"
#include "docks/isosurfacedatadock.h"
#include "docks/mirrordatadock.h"
#include "docks/rotatedatadock.h"
#include "docks/scaledatadock.h"
#include "docks/streamlinedatadock.h"
#include "docks/surfacedatadock.h"
#include "docks/terminaldockwidget.h"
#include "docks/timedock.h"
#include "docks/translatedatadock.h"
#include "io/taskrun.h"
#include "render/shadermanager.h"
#include "selectables/selectable.h"
#include "selectables/selectablemanager.h"
#include "simulation/fileiconengine.h"
#include "simulation/moduleinterface.h"
#include "simulation/modulemanager.h"
#include "simulation/selectable.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"
#include "simulation/viewidbytes.h"
#include "simulation/widgetmanager.h"
#include "views/mouseclickreceiver.h"
#include "views/oglviewer.h"
#include "views/opengldrawer.h"
#include "widgets/rangeslider.h"
#include "widgets/sliderwithvalue.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QThread>
#include <QTimer>
#include <QDoubleValidator>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMetaMethod>
#include <QSpinBox>
#include <QSplitter>
#include <QSurfaceFormat>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>
#include <QWidgetAction>

#include <iterator>
#include <limits>
#include <optional>

namespace {

// The module kinds of the New and Analyze buttons, in their order; 4 and 5
// have no module and are skipped.
const qint64 g_toolButtonModuleTypes[] = {1, 6, 0, 2, 3, 4, 5};

// Turns a bare icon file name into its resource path: "save.png" gives ":/Icons/save.png". The
// name is read as Latin-1, so it must stay plain ASCII to match a resource.
QString iconPath(const char* name)
{
    return QStringLiteral(":/Icons/") + QLatin1String(name);
}

// Dynamic properties of a drop-down button holding its own tips.
const char* const g_keptToolTip = "keptToolTip";
const char* const g_keptStatusTip = "keptStatusTip";

// A default action overwrites the tool tip and status tip of its button, so this puts back the
// ones makeDropDownButton stored as dynamic properties. A button without the stored tool tip
// yields an invalid QVariant and is left as it is, which is the case for the InstantPopup buttons.
void restoreTips(QToolButton* button)
{
    const QVariant toolTip = button->property(g_keptToolTip);
    if (!toolTip.isValid())
        return;
    button->setToolTip(toolTip.toString());
    button->setStatusTip(button->property(g_keptStatusTip).toString());
}

// Together these two names pick the settings store. The preferences, the constructor's restore and
// closeEvent's save all pass both, so they must agree everywhere; with either one changed, the
// layout stored under the old pair is no longer found and the window opens with its defaults.
const char* const g_organisation = "Tamrix";
const char* const g_application = "Orvel";
// The three layout keys are written in closeEvent and read back in the constructor. The geometry
// and state are Qt's own byte arrays, while the windowed rectangle is a plain QRect that is
// applied after them.
const char* const g_geometryKey = "mainwindowgeometry";
const char* const g_stateKey = "mainwindowstate";
const char* const g_windowedRectKey = "mainwindowwindowedrect";

// The style sheet of each theme index; 0 is the platform's own look.
const char* const g_themeFiles[] = {"", ":/qss/dark.qss", ":/qss/combinear.qss", ":/qss/medize.qss"};

// The docks' own line-thickness updates are slots of the docks that carry
// lines; a dock without one has nothing to update.
void callDockUpdate(QObject* dock, const char* signature)
{
    if (!dock)
        return;
    // The slot is found by its text signature at run time, so the compiler does not check it:
    // after a rename on either side indexOfMethod gives -1 and the update is silently left out.
    // The direct connection makes the slot finish before this function returns.
    const int index = dock->metaObject()->indexOfMethod(QMetaObject::normalizedSignature(signature).constData());
    if (index >= 0)
        dock->metaObject()->method(index).invoke(dock, Qt::DirectConnection);
}

// One registered module is enough for the answer to be true. The constructor therefore treats
// module creation as all or nothing: if a caller had made just some of them, the window would not
// add the rest.
bool anyModule()
{
    for (ModuleType_e type : CModuleManager::getCreationOrder()) {
        if (ModuleManager()->getModule(qint64(type)))
            return true;
    }
    return false;
}

// A saved windowed rectangle is used only when it is valid and meets the
// available area of a screen: a rectangle left from a screen that is gone
// would put the window out of reach.
bool isUsableWindowedRect(const QRect& rect)
{
    // QRect counts its right edge as left + width - 1, so the null rectangle of an absent setting
    // has left 0 and right -1 and is turned down here. A rectangle one pixel wide at 10 has left
    // and right both 10 and passes.
    if (rect.right() < rect.left() || rect.bottom() < rect.top())
        return false;
    for (const QScreen* screen : QGuiApplication::screens()) {
        // An overlap of a single pixel counts as reachable, so a window that is mostly off the
        // screen is still accepted. The available geometry leaves out areas such as a task bar,
        // and a rectangle lying wholly under one is refused.
        if (screen->availableGeometry().intersects(rect))
            return true;
    }
    return false;
}

} // namespace

// The steps depend on each other: resources before whatever reads icons or style sheets,
// preferences before the widgets that read them, all toolbars and docks before the layout is saved
// as default and then restored, and the signal connections before the first refresh. A new widget
// that should take part in the saved layout has to exist before saveState is called here.
CMainWindow::CMainWindow(QWidget* parent)
    : QMainWindow(parent)
    , ui(new Ui::CMainWindow)
{
    // Comes first because the style sheets are opened from ":/qss/" and the icons from ":/Icons/"
    // further down; until the resources are registered those paths open nothing.
    registerAppResources();
    // Before any dock or dialog is shown: their fields leave the wheel to the
    // dock's scrolling unless they have the focus.
    CWheelFocusFilter::install();
    // The pointer arguments of the window's own signals and slots, for
    // queued connections.
    qRegisterMetaType<QWidget*>("QWidget*");
    qRegisterMetaType<QToolButton*>("QToolButton*");
    qRegisterMetaType<QAction*>("QAction*");
    // The selectables that the views, the item panels and the docks pass on.
    qRegisterMetaType<ISelectable*>("ISelectable*");
    ui->setupUi(this);
    prepareComposingSurface();
    ShaderManager()->initShaders();
    initializeStyleSheets();
    // The style sheets above need no preference, since all of them are read and one is chosen
    // later. From here on preferences are needed: the font increase just below, the splitter width
    // in initializeData and the axis visibility in initializeToolbars.
    Preferences()->loadPreferences(QLatin1String(g_organisation), QLatin1String(g_application));
    {
        // Every dock starts hidden: those that can build their widgets when
        // first shown or used, so that the window appears sooner. A font size
        // increase in the preferences goes to the widgets the window holds
        // when it is made: with one, every dock builds its widgets at once.
        std::optional<CDockWidget::CDeferWidgetsScope> deferDockWidgets;
        // The guard sits in the optional until the enclosing block ends, so it covers both the
        // making of the modules and the window's own docks in initializeData. Any increase other
        // than 0 leaves the optional empty and the docks build their widgets in full.
        if (Preferences()->getParameterInt(QStringLiteral("Data.FontInc"), 0LL) == 0)
            deferDockWidgets.emplace();
        // A batch command that builds a window has made and initialised the
        // modules already: neither happens twice.
        if (!anyModule()) {
            ModuleManager()->createModules();
            // The window offers each module's choice lists trimmed; a batch
            // run keeps them whole.
            for (ModuleType_e type : CModuleManager::getCreationOrder())
                if (CModuleInterface* module = ModuleManager()->getModule(qint64(type)))
                    module->pruneOptionLists();
            ModuleManager()->initializeModules();
        }
        initializeData();
    }
    // Runs after initializeData, because the font can reach just those widgets that exist by now.
    FontScaling().updateFont(this, true);
    WidgetManager()->addWidget(this, WIDGET_MAIN_WINDOW);
    // Three guards against re-entry. The first makes the tab slots and SlotSimulationRemoved stand
    // back while a tab is being changed or closed, the second stops refreshing and zooming during
    // the teardown, and the third keeps refreshViewPanes from recomputing which actions are
    // possible.
    m_bTabChanging = false;
    m_bExiting = false;
    m_bThresholdUpdating = false;
    // Taken after every toolbar and dock has been placed and before the stored layout is applied,
    // so these hold the built-in arrangement. They also serve as the fallback values when the
    // settings have no entry yet.
    m_aDefaultGeometry = saveGeometry();
    m_aDefaultState = saveState(0);
    setWindowTitle(QStringLiteral("%1 %2").arg(QStringLiteral("Orvel"), QCoreApplication::applicationVersion()));

    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QLatin1String(g_organisation),
                       QLatin1String(g_application));
    restoreGeometry(settings.value(QLatin1String(g_geometryKey), m_aDefaultGeometry).toByteArray());
    // The version number 0 has to equal the one given to saveState in closeEvent. With a different
    // number restoreState refuses the bytes and the arrangement stays as built, which is also a
    // way to drop old layouts after a large change of the toolbars.
    restoreState(settings.value(QLatin1String(g_stateKey), m_aDefaultState).toByteArray(), 0);
    // An absent key gives a null rectangle, which isUsableWindowedRect refuses, and then the
    // geometry restored above stands. A usable rectangle overrides the position and size from
    // those bytes.
    const QRect windowed = settings.value(QLatin1String(g_windowedRectKey)).toRect();
    if (isUsableWindowedRect(windowed))
        setGeometry(windowed);
    // Read after restoreGeometry, which may have put the window in the maximised state.
    // showInitial works from this copy, because its showNormal call clears that state.
    m_bStartMaximized = isMaximized();

    if (m_pTerminalDockWidget)
        m_pTerminalDockWidget->hideDock();
    connect(SimulationManager(), &CSimulationManager::SignalSimulationNameChanged, this,
            &CMainWindow::SlotSimulationNameChanged);
    connect(SimulationManager(), &CSimulationManager::SignalSimulationRemoved, this,
            &CMainWindow::SlotSimulationRemoved);
    // A new time step's formula colours, and an edited formula's, are
    // evaluated before the views draw them.
    IShownFormulaValues::install(this);
    // What the status bar says of a case goes with it.
    connect(SimulationManager(), &CSimulationManager::SignalSimulationRemoved, this, [this](qint64 simulationId) {
        if (ui && simulationId == m_nStatusSimulationId)
            setStatusbarText(QString());
        // The view frames what the cases left in it draw: a case that went
        // may have been most of what the camera took in.
        if (ui && !m_bExiting)
            zoomViewToFit(getActiveViewId());
    });
    // The last window closed ends the event loop at once, and every wait
    // nested in it (a remote run's preparation among them) with it: Qt's own
    // quit is an event for later that a loop begun before it arrives drops,
    // and the program would go on without a window.
    connect(qApp, &QGuiApplication::lastWindowClosed, this, [] {
        if (QGuiApplication::quitOnLastWindowClosed())
            CProgramExit::request(0);
    });
    // The same five updates run in the same order after a tab is closed, after a tab is switched
    // and in SlotActiveSimulationChanged. A new part of the window that follows the active case
    // needs its update in each of those places.
    updateSimulationWidgets();
    updatePossibleActions();
    updateItemPanel();
    updateDockPanels();
    updateMirrorDisplayActions();
    // restoreState may have shown docks that were open when the layout was saved, so they are
    // hidden again here, the modules' docks included. Doing this before the restore would have no
    // lasting effect.
    for (CDockWidget* dock : m_lDockWidgets)
        dock->hideDock();
    updateStyleSheet();
}

// The cast to the bridge interface matters for the comparison, because with several base classes
// the address of the interface part can differ from that of the window. Whichever branch runs,
// startExit does its work once, as a second call returns at its null ui check. The pending list
// holds QPointers, so an object already deleted by an event loop reads as null and deleting it
// does nothing.
CMainWindow::~CMainWindow()
{
    // The registry's exit calls startExit once and forgets the window; a
    // window that is not the registered one runs its own teardown. Asking
    // the application to quit matters only to a running event loop: outside
    // one, Qt would keep the request and end the next loop at once (a later
    // window's dialogs among them).
    if (WidgetManager()->getMainWindow() == static_cast<IMainWindowBridge*>(this))
        WidgetManager()->startExit(QThread::currentThread()->loopLevel() > 0);
    else
        startExit();
    WidgetManager()->removeWidget(this);
    // What startExit scheduled for deletion and no event loop has deleted
    // yet: docks and tool buttons first (they show the actions), then the
    // widget actions and the actions themselves.
    for (const QPointer<QObject>& object : qAsConst(m_lPendingDeletion))
        delete object.data();
    m_lPendingDeletion.clear();
}

// Takes the window apart while the object itself lives on. First the guards go up, then the
// formula service, the analysis window and the views are withdrawn, the tabs are emptied, and the
// actions and widgets are scheduled for deletion; the form goes last. A null ui marks the teardown
// as done, so later calls return at once.
void CMainWindow::startExit()
{
    if (!ui)
        return;
    // Set before anything is removed and not cleared again: removing tabs emits currentChanged,
    // and the removal of cases emits SignalSimulationRemoved, and neither may refresh a window
    // that is half gone.
    m_bTabChanging = true;
    m_bExiting = true;
    // Withdrawn just when this window is the one installed, so that a window closing late does not
    // take away the service of another one.
    if (ShownFormulaValues() == this)
        IShownFormulaValues::install(nullptr);
    delete m_pAnalysisWindow;
    m_pAnalysisWindow = nullptr;
    for (COglViewer* viewer : qAsConst(m_lOglViewers))
        SimulationManager()->removeView(viewer->m_nViewId);
    CTabWidget* tabs = ui->m_pSimulationTabList;
    // The id list is emptied before the pages go, and the pages are taken from the last index down
    // because each removal shifts the ones behind it. Counting upwards over [A, B, C] would remove
    // A, then skip B, which has moved to index 0.
    tabs->setSimulationIdList(QVector<qint64>());
    for (int i = tabs->count() - 1; i >= 0; --i)
        tabs->removeTab(i);
    tabs->addTab(ui->m_pEmptyItemPanel, QString());
    // Each object is recorded before its deleteLater, so that the destructor can finish the job
    // when no event loop runs any more. The order of appending is the order in which the
    // destructor deletes: widgets, then widget actions, then plain actions.
    for (QWidget* widget : qAsConst(m_lCreatedWidgets))
        m_lPendingDeletion.append(widget);
    for (QWidgetAction* action : qAsConst(m_lWidgetActions))
        m_lPendingDeletion.append(action);
    for (QAction* action : qAsConst(m_lActions))
        m_lPendingDeletion.append(action);
    for (QAction* action : qAsConst(m_lActions))
        action->deleteLater();
    for (QWidget* widget : qAsConst(m_lCreatedWidgets))
        widget->deleteLater();
    for (QWidgetAction* action : qAsConst(m_lWidgetActions))
        action->deleteLater();
    // Emptied so that no later loop over docks, widgets or actions, such as the one in
    // updateStyleSheet, reaches an object that is already scheduled for deletion.
    m_lActions.clear();
    m_lCreatedWidgets.clear();
    m_lWidgetActions.clear();
    m_lDockWidgets.clear();
    // Drops the connection to the receiver's destroyed signal, so a receiver that is deleted after
    // this point does not call back to switch the mouse mode of a pane.
    setMouseClickReceiver(nullptr, nullptr);
    // The null pointer left behind is what the tab slots, the status lambda, the closing timer and
    // startExit itself test before they touch the form.
    delete ui;
    ui = nullptr;
}

// A window that was maximised is first shown at its windowed size and maximised afterwards, so it
// has taken a windowed rectangle to return to. The flag is added with a bitwise or, which keeps
// whatever other window states are set.
void CMainWindow::showInitial()
{
    if (m_bStartMaximized) {
        showNormal();
        show();
        setWindowState(windowState() | Qt::WindowMaximized);
    } else {
        show();
    }
}

void CMainWindow::prepareComposingSurface()
{
    // Each 3D view draws into its own frame buffer, multisampled and with
    // depth and stencil as the default format asks; Qt then copies the
    // finished pictures into the window's own surface, which needs none of
    // the three. A multisampled window surface would cost, on a software
    // rasteriser, clearing the samples of the whole window and resolving
    // them on every frame. The format must be set before the native window
    // exists (here, in the constructor); a native top-level has its QWindow
    // from then on, and the native window is made when it is first shown.
    // A window placed inside another one composes into that one's surface.
    if (!isWindow())
        return;
    setAttribute(Qt::WA_NativeWindow);
    QWindow* surface = windowHandle();
    // Starts from the format the window would have asked for and changes three buffer sizes, so
    // the OpenGL version and profile stay as requested by the default format.
    QSurfaceFormat composing = surface->requestedFormat();
    composing.setSamples(0);
    composing.setDepthBufferSize(0);
    composing.setStencilBufferSize(0);
    surface->setFormat(composing);
}

// Reads every theme once, so that switching later is a lookup. Each pass of the loop appends
// exactly one entry, which keeps the position in m_lStyleSheets equal to the theme index; a path
// that is empty or cannot be opened gets the sheet the window has now instead of being left out. A
// new theme needs an entry in g_themeFiles and a higher loop bound.
void CMainWindow::initializeStyleSheets()
{
    m_lStyleSheets.clear();
    const QString current = styleSheet();
    for (int index = 0; index < 4; ++index) {
        const QString path = index < int(std::size(g_themeFiles)) ? QLatin1String(g_themeFiles[index]) : QString();
        QFile file(path);
        if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
            m_lStyleSheets.append(current);
            continue;
        }
        const QByteArray bytes = file.readAll();
        // The text ends at the first zero byte if there is one: for the bytes a, b, 0, c the index
        // is 2 and two bytes are kept. Without a zero byte the index is -1 and the whole content
        // is used. It is decoded as Latin-1, so a sheet with characters outside ASCII would be
        // misread if saved as UTF-8.
        const int end = bytes.indexOf('\0');
        m_lStyleSheets.append(QString::fromLatin1(end < 0 ? bytes : bytes.left(end)));
        file.close();
    }
}

// An index outside the loaded sheets, such as -1 or 7 when there are four, leaves the present
// sheet in force. The sheet is also set on every registered dock and on the analysis window, which
// has no parent and so does not inherit it.
void CMainWindow::updateStyleSheet()
{
    const qint64 index = Preferences()->getParameterInt(QStringLiteral("GUI.Theme"), 0);
    const QString sheet = index >= 0 && index < m_lStyleSheets.size() ? m_lStyleSheets.at(int(index)) : styleSheet();
    setStyleSheet(sheet);
    for (CDockWidget* dock : m_lDockWidgets)
        dock->setStyleSheet(sheet);
    if (m_pAnalysisWindow)
        m_pAnalysisWindow->setStyleSheet(sheet);
}

// The calls build on one another. Tool buttons, menus and toolbars use the actions; the menus take
// their New and Analyze entries from the tool buttons; the toolbars fill the Toolbars menu and
// copy the Align menu; the modules add to the menus and to the mask toolbar. The Help menu is
// added after the modules so that it stands to the right of theirs.
void CMainWindow::initializeData()
{
    m_pViewSplitter = new QSplitter();
    // The panes are resized once, when the handle is let go, and not at every step of the drag,
    // which spares the 3D views a redraw for each mouse move.
    m_pViewSplitter->setOpaqueResize(false);
    m_pViewSplitter->setHandleWidth(int(Preferences()->getParameterInt(QStringLiteral("GUI.SplitterWidth"), 2)));
    ui->m_pGridLayout->addWidget(m_pViewSplitter, 0, 0);
    // View indexes start at 1 and the first pane takes that one, so the next free index is 2 by
    // the time other code can ask. The active index has to equal some pane's m_nViewIndex:
    // getOglViewer looks it up, and without a match getActiveViewId answers -1.
    m_nNextViewIndex = 1;
    m_nActiveViewIndex = 1;
    auto* viewer = new COglViewer(1, 1, 1, true, nullptr, nullptr);
    m_nNextViewIndex = 2;
    m_pViewSplitter->addWidget(viewer);
    m_lOglViewers.append(viewer);
    connectOglViewer(viewer, true);

    ui->m_pEmptyItemPanel->initializeData();
    ui->m_pEmptyItemPanel->setEnabled(false);
    m_pMouseClickReceiver = nullptr;
    setCursor(QCursor(QPixmap(QStringLiteral(":/Icons/arrow.png")), 0, 0));

    initializeActions();
    initializeToolButtons();
    initializeMenus();
    initializeToolbars();
    initializeDockWidgets();
    initializeModules();

    QMenu* help = menuBar()->addMenu(QStringLiteral("Help"));
    help->addAction(m_pWhatsNewA);
    help->addAction(m_pAboutA);

    updateRecentFiles();
}

// ---------------------------------------------------------------------------
// Action factory

QAction* CMainWindow::addAction(QString icon, QString text, QList<QKeySequence> shortcuts)
{
    // The actions have no parent. They belong to the window through m_lActions, from which
    // startExit schedules their deletion, so an action made without this function has to be put in
    // that list by hand, as the separator of the mirror button is.
    auto* action = icon.isEmpty() ? new QAction(text, nullptr)
                                  : new QAction(CFileIconEngine::icon(icon), text, nullptr);
    if (!shortcuts.isEmpty())
        action->setShortcuts(shortcuts);
    m_lActions.append(action);
    return action;
}

QAction* CMainWindow::addAction(QString icon, QString text, QKeySequence shortcut)
{
    return addAction(icon, text, QList<QKeySequence>{shortcut});
}

QAction* CMainWindow::addAction(QString text)
{
    return addAction(QString(), text, QList<QKeySequence>());
}

QAction* CMainWindow::addAction(QString text, QKeySequence shortcut)
{
    return addAction(QString(), text, QList<QKeySequence>{shortcut});
}

QToolButton* CMainWindow::addToolButton()
{
    // Recorded for deletion at exit even though a toolbar usually becomes its parent, because not
    // every button is placed on one.
    auto* button = new QToolButton();
    m_lCreatedWidgets.append(button);
    return button;
}

// ---------------------------------------------------------------------------
// Actions

void CMainWindow::initializeActions()
{
    // An action's slot: a member that takes nothing or the checked state.
    struct SSlot
    {
        // The constructors are implicit on purpose, so that a table row can simply name a slot or
        // give nullptr. Overload resolution fills the matching member: a slot without arguments
        // goes to plain, one that takes the checked state goes to checked, and nullptr leaves both
        // null.
        SSlot(std::nullptr_t) {}
        SSlot(void (CMainWindow::*slot)()) : plain(slot) {}
        SSlot(void (CMainWindow::*slot)(bool)) : checked(slot) {}
        void (CMainWindow::*plain)() = nullptr;
        void (CMainWindow::*checked)(bool) = nullptr;
    };
    // Connected after all actions exist, in creation order.
    QVector<QPair<QAction*, SSlot>> pending;
    auto make = [&](const char* icon, const QString& text, QList<QKeySequence> keys, SSlot slot) {
        QAction* action = addAction(icon ? iconPath(icon) : QString(), text, keys);
        // An action without a slot is not queued. Such a row is either connected by hand at the
        // end of the function, as the mirror, periodic and demotion actions are, or is a plain
        // switch whose checked state is read when needed, as with "Apply to children".
        if (slot.plain || slot.checked)
            pending.append({action, slot});
        return action;
    };
    const QList<QKeySequence> none;
    // One action a row, made in the order of the rows: the field it goes in,
    // its icon (none: null), text, shortcuts and slot (none: null).
    struct SRow
    {
        // A pointer to the member, so that a row can say which field receives the action before
        // the action exists. makeAll writes through it with this->*row.field.
        QAction* CMainWindow::*field;
        const char* icon;
        const char* text;
        QList<QKeySequence> keys;
        SSlot slot;
    };
    auto makeAll = [&](std::initializer_list<SRow> rows) {
        for (const SRow& row : rows)
            this->*row.field = make(row.icon, QString::fromUtf8(row.text), row.keys, row.slot);
    };

    // File.
    makeAll({
        {&CMainWindow::m_pSaveA, "save.png", "Save", {QKeySequence(Qt::CTRL + Qt::Key_S)}, &CMainWindow::SlotSaveSimulation},
        {&CMainWindow::m_pSaveAsA, nullptr, "Save As...", {}, &CMainWindow::SlotSaveAsSimulation},
        {&CMainWindow::m_pOpenA, "Browse.png", "Open...",
         {QKeySequence(Qt::CTRL + Qt::Key_O)}, &CMainWindow::SlotOpenAskedSimulation},
    });
    // Ten placeholders are made once and reused: updateRecentFiles gives them their text and shows
    // as many as there are files. Raising this bound is enough to offer more entries, because the
    // menu and the update both walk the list.
    for (int i = 0; i < 10; ++i) {
        QAction* recent = make(nullptr, QStringLiteral("None"), none, &CMainWindow::SlotOpenRecentFiles);
        recent->setVisible(false);
        m_lRecentFileActions.append(recent);
    }
    makeAll({
        {&CMainWindow::m_pClearRecentA, nullptr, "Clear Menu", {}, &CMainWindow::SlotClearRecentFiles},
        {&CMainWindow::m_pImportA, "Import.png", "Import...", {}, &CMainWindow::SlotImport},
        {&CMainWindow::m_pExportA, "Export.png", "Export...", {}, &CMainWindow::SlotExport},
        {&CMainWindow::m_pPreferencesA, "preferences.png", "Preferences...", {}, &CMainWindow::SlotPreferences},
        {&CMainWindow::m_pExitA, "Exit.png", "Exit", {QKeySequence(Qt::CTRL + Qt::Key_Q)}, &CMainWindow::SlotExit},
        {&CMainWindow::m_pImportSimulationDataA, nullptr, "Simulation (Data and Display)",
         {}, &CMainWindow::SlotImportSimulationRestart},
        {&CMainWindow::m_pImportSimulationDisplayA, nullptr, "Simulation (Display only)",
         {}, &CMainWindow::SlotImportSimulationRestart},
        {&CMainWindow::m_pImportCompleteDataA, nullptr, "Complete (Data and Display)",
         {}, &CMainWindow::SlotImportCompleteRestart},
        {&CMainWindow::m_pImportCompleteDisplayA, nullptr, "Complete (Display only)",
         {}, &CMainWindow::SlotImportCompleteRestart},
        {&CMainWindow::m_pExportSimulationA, nullptr, "Simulation", {}, &CMainWindow::SlotExportSimulationRestart},
        {&CMainWindow::m_pExportCompleteA, nullptr, "Complete", {}, &CMainWindow::SlotExportCompleteRestart},
        {&CMainWindow::m_pScreenshotA, "camera.png", "Screenshot",
         {QKeySequence(Qt::CTRL + Qt::Key_P)}, &CMainWindow::SlotExportScreenshot},
        {&CMainWindow::m_pDisplayStateA, nullptr, "Display State", {}, &CMainWindow::SlotExportDisplayState},
    });

    // Edit.
    makeAll({
        {&CMainWindow::m_pUndoA, "undo.png", "Undo", {QKeySequence(Qt::CTRL + Qt::Key_Z)}, &CMainWindow::SlotUndo},
        {&CMainWindow::m_pRedoA, "redo.png", "Redo",
         {QKeySequence(Qt::CTRL + Qt::Key_Y), QKeySequence(Qt::CTRL + Qt::SHIFT + Qt::Key_Z)}, &CMainWindow::SlotRedo},
        {&CMainWindow::m_pDuplicateA, "copy.png", "Duplicate", {}, &CMainWindow::SlotDuplicate},
        {&CMainWindow::m_pDeleteA, "Delete.png", "Delete", {}, &CMainWindow::SlotDelete},
        {&CMainWindow::m_pTranslateA, "translate.png", "Translate...", {}, &CMainWindow::SlotTranslate},
        {&CMainWindow::m_pRotateA, "rotate.png", "Rotate...", {}, &CMainWindow::SlotRotate},
        {&CMainWindow::m_pScaleA, "scale.png", "Scale...", {}, &CMainWindow::SlotScale},
        {&CMainWindow::m_pMirrorA, "mirror.png", "Mirror...", {}, &CMainWindow::SlotMirror},
        {&CMainWindow::m_pResetTransformA, "home.png", "Reset Transform", {}, &CMainWindow::SlotResetTransform},
    });
    // Hiding the action hides it wherever it is placed, here in the Transform menu and on the edit
    // toolbar, while its slot and the mirror dock stay in working order.
    m_pMirrorA->setVisible(false);

    // View.
    makeAll({
        {&CMainWindow::m_pZoomInA, "zoom_in.png", "Zoom In",
         {QKeySequence(Qt::CTRL + Qt::Key_Plus)}, &CMainWindow::SlotZoomIn},
        {&CMainWindow::m_pZoomOutA, "zoom_out.png", "Zoom Out",
         {QKeySequence(Qt::CTRL + Qt::Key_Minus)}, &CMainWindow::SlotZoomOut},
        {&CMainWindow::m_pZoomToFitA, "zoom_extent.png", "Zoom To Fit",
         {QKeySequence(Qt::ALT + Qt::Key_Z)}, &CMainWindow::SlotZoomToFit},
        {&CMainWindow::m_pZoomToSelectionA, "zoom_selection.png", "Zoom To Selection", {}, &CMainWindow::SlotZoomToSelection},
        {&CMainWindow::m_pZoomBoxA, "zoom_area.png", "Zoom Box", {}, &CMainWindow::SlotZoomBox},
        {&CMainWindow::m_pResetViewA, "reset_view.png", "Reset View",
         {QKeySequence(Qt::ALT + Qt::Key_R)}, &CMainWindow::SlotResetView},
        {&CMainWindow::m_pTerminalA, "monitor.png", "Terminal Output...", {}, &CMainWindow::SlotTerminalRun},
        {&CMainWindow::m_pAlignXPositiveA, "x+.ico", "X Positive", {}, &CMainWindow::SlotAlignXPositive},
        {&CMainWindow::m_pAlignXNegativeA, "x-.ico", "X Negative", {}, &CMainWindow::SlotAlignXNegative},
        {&CMainWindow::m_pAlignYPositiveA, "y+.ico", "Y Positive", {}, &CMainWindow::SlotAlignYPositive},
        {&CMainWindow::m_pAlignYNegativeA, "y-.ico", "Y Negative", {}, &CMainWindow::SlotAlignYNegative},
        {&CMainWindow::m_pAlignZPositiveA, "z+.ico", "Z Positive", {}, &CMainWindow::SlotAlignZPositive},
        {&CMainWindow::m_pAlignZNegativeA, "z-.ico", "Z Negative", {}, &CMainWindow::SlotAlignZNegative},
        {&CMainWindow::m_pRotatePlus90A, "plus_90.png", "+90[deg] Rotation", {}, &CMainWindow::SlotRotatePlus90Deg},
        {&CMainWindow::m_pRotateMinus90A, "minus_90.png", "-90[deg] Rotation", {}, &CMainWindow::SlotRotateMinus90Deg},
    });
    m_pZoomBoxA->setCheckable(true);
    m_pZoomBoxA->setToolTip(QStringLiteral("Zoom Box \u2014 drag a rectangle to zoom to it"));

    // Camera slots 1 to 4.
    static const Qt::Key digits[] = {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4};
    // Three lists grow in step, so index i means the same camera slot in each: the save action,
    // the load action and the stored camera. Slot 1 is index 0, saved with Ctrl+1 and loaded with
    // Alt+1. Loading starts disabled, since the stored entry is still a default camera.
    for (Qt::Key digit : digits) {
        m_lSaveCameraActions.append(
            make(nullptr, QStringLiteral("Save"), {QKeySequence(Qt::CTRL + digit)}, &CMainWindow::SlotSaveCamera));
        QAction* load = make(nullptr, QStringLiteral("Load"), {QKeySequence(Qt::ALT + digit)}, &CMainWindow::SlotLoadCamera);
        load->setEnabled(false);
        m_lLoadCameraActions.append(load);
        m_lSavedCameras.append(SCamera());
    }

    // Selection.
    makeAll({
        {&CMainWindow::m_pSelectAllA, nullptr, "Select All",
         {QKeySequence(Qt::CTRL + Qt::Key_A)}, &CMainWindow::SlotSelectAll},
        {&CMainWindow::m_pDeselectAllA, nullptr, "Deselect All", {}, &CMainWindow::SlotDeselectAll},
        {&CMainWindow::m_pToggleSelectionA, nullptr, "Toggle Selection",
         {QKeySequence(Qt::CTRL + Qt::Key_T)}, &CMainWindow::SlotToggleSelection},
        {&CMainWindow::m_pSelectAdjacentA, "expand.ico", "Select Adjacent", {}, &CMainWindow::SlotSelectAdjacent},
        {&CMainWindow::m_pAngleLimitA, "angle.png", "Angle Limit...", {}, &CMainWindow::SlotAngleLimit},
        {&CMainWindow::m_pApplyToChildrenA, "compare.png", "Apply to children", {}, nullptr},
    });
    m_pApplyToChildrenA->setCheckable(true);
    m_pApplyToChildrenA->setChecked(false);

    // Display.
    makeAll({
        {&CMainWindow::m_pShowA, "visible.png", "Show", {}, &CMainWindow::SlotShow},
        {&CMainWindow::m_pHideA, "novisible.ico", "Hide", {}, &CMainWindow::SlotHide},
        {&CMainWindow::m_pRotationAxisHideA, "axes_hide.svg", "Rot. Axis: Hide", {}, &CMainWindow::SlotRotationAxisHide},
        {&CMainWindow::m_pRotationAxisAlwaysA, "axes_always.svg", "Rot. Axis: Always",
         {}, &CMainWindow::SlotRotationAxisAlways},
        {&CMainWindow::m_pRotationAxisOnRotationA, "axes_on_rotation.svg", "Rot. Axis: On Rotation",
         {}, &CMainWindow::SlotRotationAxisOnRotation},
        {&CMainWindow::m_pOutlineA, "display-outline.png", "Outline", {}, &CMainWindow::SlotOutlineDisplay},
        {&CMainWindow::m_pWireframeA, "display-wire.ico", "Wireframe", {}, &CMainWindow::SlotWireframeDisplay},
        {&CMainWindow::m_pShadedA, "display-shade.ico", "Shaded", {}, &CMainWindow::SlotShadedDisplay},
        // "&&": a single ampersand would mark the next letter as the mnemonic.
        {&CMainWindow::m_pShadedWireframeA, "display-shadewire.ico", "Shaded && Wireframe",
         {}, &CMainWindow::SlotShadedWireframeDisplay},
        {&CMainWindow::m_pContourA, "contour.png", "Contour", {}, &CMainWindow::SlotContourDisplay},
        {&CMainWindow::m_pNodesA, "vertex.png", "Nodes", {}, &CMainWindow::SlotNodeDisplay},
        {&CMainWindow::m_pVectorA, "vector.png", "Vector", {}, &CMainWindow::SlotVectorDisplay},
        {&CMainWindow::m_pGridOnNodeA, "nodes.png", "Grid On Nodes", {}, &CMainWindow::SlotGridOnNode},
        {&CMainWindow::m_pGridOnCellCenterA, "cellcenter.png", "Grid On Cell Center", {}, &CMainWindow::SlotGridOnCellCenter},
        {&CMainWindow::m_pShowNodesA, "linepoints.png", "Show Nodes", {}, &CMainWindow::SlotShowNodes},
        {&CMainWindow::m_pHideNodesA, "line.png", "Hide Nodes", {}, &CMainWindow::SlotHideNodes},
        {&CMainWindow::m_pWireframeColorA, nullptr, "Wireframe Color", {}, &CMainWindow::SlotWireframeColor},
        {&CMainWindow::m_pLineThicknessA, nullptr, "Line Thickness", {}, &CMainWindow::SlotLineThickness},
        {&CMainWindow::m_pShadeColorA, nullptr, "Shade Color", {}, &CMainWindow::SlotShadedColor},
        {&CMainWindow::m_pRainbowColorA, nullptr, "Rainbow Color", {}, &CMainWindow::SlotRainbowColor},
        {&CMainWindow::m_pShowHolesA, "holes_show.png", "Show Holes", {}, &CMainWindow::SlotShowHoles},
        {&CMainWindow::m_pHideHolesA, "holes_hide.png", "Hide Holes", {}, &CMainWindow::SlotHideHoles},
        {&CMainWindow::m_pGeometryColorA, "geometry.png", "Geometry", {}, &CMainWindow::SlotGeometryColor},
        {&CMainWindow::m_pScalarColorA, "scalar.png", "Scalar", {}, &CMainWindow::SlotScalarColor},
        {&CMainWindow::m_pTransparencyA, nullptr, "Transparency", {}, &CMainWindow::SlotTransparency},
        {&CMainWindow::m_pDisplayExtensionA, "monitor.png", "Display Extension", {}, &CMainWindow::SlotDisplayExtension},
        {&CMainWindow::m_pMirrorXA, nullptr, "Mirror About X-Axis", {}, nullptr},
        {&CMainWindow::m_pMirrorYA, nullptr, "Mirror About Y-Axis", {}, nullptr},
        {&CMainWindow::m_pMirrorZA, nullptr, "Mirror About Z-Axis", {}, nullptr},
        {&CMainWindow::m_pPeriodicXA, nullptr, "Periodic X-Axis", {}, nullptr},
        {&CMainWindow::m_pPeriodicYA, nullptr, "Periodic Y-Axis", {}, nullptr},
        {&CMainWindow::m_pPeriodicZA, nullptr, "Periodic Z-Axis", {}, nullptr},
    });
    for (QAction* action : {m_pMirrorXA, m_pMirrorYA, m_pMirrorZA, m_pPeriodicXA, m_pPeriodicYA, m_pPeriodicZA})
        action->setCheckable(true);
    makeAll({
        {&CMainWindow::m_pDemotionNoneA, "display-shade.ico", "None", {}, nullptr},
        {&CMainWindow::m_pDemotionWireframeA, "display-wire.ico", "Wireframe", {}, nullptr},
        {&CMainWindow::m_pDemotionBoundingBoxA, nullptr, "Bounding Box", {}, nullptr},
    });
    // The exclusive group makes Qt uncheck the other two when one is checked, so exactly one
    // demotion mode is in force once the first has been set below.
    m_pDemotionGroup = new QActionGroup(this);
    m_pDemotionGroup->setExclusive(true);
    for (QAction* action : {m_pDemotionNoneA, m_pDemotionWireframeA, m_pDemotionBoundingBoxA}) {
        action->setCheckable(true);
        m_pDemotionGroup->addAction(action);
    }
    // setChecked emits toggled but not triggered, so choosing the initial mode runs no slot; the
    // demotion slots are connected to triggered further down.
    m_pDemotionNoneA->setChecked(true);

    // Variables, colormap, masks and analysis.
    makeAll({
        {&CMainWindow::m_pBrowseScalarA, "change.png", "Browse", {}, &CMainWindow::SlotBrowseScalar},
        {&CMainWindow::m_pBrowseVectorA, "change.png", "Browse", {}, &CMainWindow::SlotBrowseVector},
        {&CMainWindow::m_pBrowseThresholdA, "change.png", "Browse", {}, &CMainWindow::SlotBrowseThreshold},
        {&CMainWindow::m_pToggleMasksA, "mask.png", "Toggle Masks", {}, &CMainWindow::SlotToggleMask},
        {&CMainWindow::m_pToggleLegendA, "colormap.ico", "Show / Hide Legend", {}, &CMainWindow::SlotToggleColormapLegend},
        {&CMainWindow::m_pColormapA, "colormap.ico", "Colormap", {}, &CMainWindow::SlotColormap},
        {&CMainWindow::m_pLocalRangeA, nullptr, "Set Selected Item(s) Range", {}, &CMainWindow::SlotLocalRange},
        {&CMainWindow::m_pGlobalRangeA, nullptr, "Set Global Range", {}, &CMainWindow::SlotGlobalRange},
        {&CMainWindow::m_pColormapDialogA, "colormap.ico", "Colormap Dialog", {}, &CMainWindow::SlotColormapDialog},
        {&CMainWindow::m_pVectorDialogA, "vector.png", "Vector Dialog", {}, &CMainWindow::SlotVectorDialog},
        {&CMainWindow::m_pUnifyA, "unify.png", "Unify", {}, &CMainWindow::SlotUnify},
        {&CMainWindow::m_pGlobalTransparencyA, "transparent.png", "Transparency", {}, &CMainWindow::SlotGlobalTransparency},
        {&CMainWindow::m_pAnalyzeWindowA, "analyzewindow.png", "Analyze Window", {}, &CMainWindow::SlotShowAnalyzeWindow},
    });
    m_pToggleMasksA->setCheckable(true);
    m_pUnifyA->setCheckable(true);
    m_pAnalyzeWindowA->setCheckable(true);
    m_pAnalyzeWindowA->setChecked(false);
    m_pAnalyzeWindowA->setToolTip(QStringLiteral("Show / Hide Analyze Window"));

    // Made without a parent, so it is a top-level window of its own. That puts three duties on
    // this class: updateStyleSheet styles it separately, closeEvent hides it with the main window,
    // and startExit deletes it.
    m_pAnalysisWindow = new CAnalysisWindow(nullptr);
    m_pAnalysisWindow->hide();
    m_pAnalysisWindow->setWindowIcon(QIcon(iconPath("analyzewindow.png")));
    m_pAnalysisWindow->setWindowTitle(QStringLiteral("Analyze Window"));

    makeAll({
        {&CMainWindow::m_pWhatsNewA, nullptr, "What is new", {}, &CMainWindow::SlotWhatsNew},
        {&CMainWindow::m_pAboutA, "Info.png", "About", {}, &CMainWindow::SlotAbout},
        {&CMainWindow::m_pDefaultViewA, nullptr, "Default View", {}, &CMainWindow::SlotDefaultView},
    });

    // An entry reaches this list with one of its two slots set, so when plain is null the other
    // one is not. Connecting after all rows are made means that no slot can run while some action
    // fields are still unset.
    for (const auto& entry : pending) {
        if (entry.second.plain)
            connect(entry.first, &QAction::triggered, this, entry.second.plain);
        else
            connect(entry.first, &QAction::triggered, this, entry.second.checked);
    }

    // Each mirror axis has a slot of its own, while the three periodic actions share
    // applyPeriodicMirror, which is also what the sector spin boxes call. It takes no argument
    // that tells who called, so it has to work from the state of the controls.
    connect(m_pMirrorXA, &QAction::triggered, this, &CMainWindow::SlotMirrorDisplayX);
    connect(m_pMirrorYA, &QAction::triggered, this, &CMainWindow::SlotMirrorDisplayY);
    connect(m_pMirrorZA, &QAction::triggered, this, &CMainWindow::SlotMirrorDisplayZ);
    connect(m_pPeriodicXA, &QAction::triggered, this, &CMainWindow::applyPeriodicMirror);
    connect(m_pPeriodicYA, &QAction::triggered, this, &CMainWindow::applyPeriodicMirror);
    connect(m_pPeriodicZA, &QAction::triggered, this, &CMainWindow::applyPeriodicMirror);
    connect(m_pDemotionNoneA, &QAction::triggered, this, &CMainWindow::SlotDemotionNone);
    connect(m_pDemotionWireframeA, &QAction::triggered, this, &CMainWindow::SlotDemotionWireframe);
    connect(m_pDemotionBoundingBoxA, &QAction::triggered, this, &CMainWindow::SlotDemotionBoundingBox);

    connect(SelectableManager(), &CSelectableManager::SignalSelectionChanged, this,
            &CMainWindow::SlotSelectionChangedForUnify);
}

// ---------------------------------------------------------------------------
// Tool buttons

QToolButton* CMainWindow::makeDropDownButton(const QVector<QAction*>& actions, QString icon, QString toolTip,
                                             QString statusTip, bool menuButton, QAction* defaultAction)
{
    // Builds two kinds of button. With menuButton set, the main part runs the default action, the
    // arrow opens the list, and picking an entry makes it the new default; the icon then comes
    // from that action and the icon argument is not used. Without it, a click anywhere opens the
    // list under a fixed icon, and defaultAction is not used. Callers pass an empty icon or a null
    // action for the part that does not apply.
    QToolButton* button = addToolButton();
    for (QAction* action : actions)
        button->addAction(action);
    button->setToolTip(toolTip);
    if (!statusTip.isEmpty())
        button->setStatusTip(statusTip);
    if (menuButton) {
        button->setPopupMode(QToolButton::MenuButtonPopup);
        // A default action lends the button its own tips; the button keeps
        // its tips whichever action is the default and however it changes.
        button->setProperty(g_keptToolTip, toolTip);
        // Both properties must be set before SlotInitializeToolButton runs below, as its last step
        // reads them to undo the tips that setDefaultAction brings along.
        button->setProperty(g_keptStatusTip, statusTip);
        // When the default action changes, for example by being disabled, Qt copies its tips to
        // the button again, so the button's own are put back after each change. The button is the
        // context of the connection, which therefore ends with the button even if the action
        // outlives it.
        for (QAction* action : actions)
            connect(action, &QAction::changed, button, [button] { restoreTips(button); });
        SlotInitializeToolButton(button, defaultAction);
        connect(button, &QToolButton::triggered, this, &CMainWindow::SlotToolButtonClicked);
    } else {
        button->setPopupMode(QToolButton::InstantPopup);
        button->setIcon(CFileIconEngine::icon(icon));
    }
    return button;
}

void CMainWindow::initializeToolButtons()
{
    struct Button
    {
        QToolButton** field;
        // Pointers to the test and to the slot, so that one loop builds both buttons. The same
        // test must later be given to getToolButtonModule, which counts along the same sequence.
        bool (CModuleInterface::*can)() const;
        void (CMainWindow::*slot)();
        const char* text;
        const char* icon;
    };
    const Button buttons[] = {
        {&m_pNewSimulationB, &CModuleInterface::canStartNewSimulation, &CMainWindow::SlotNewSimulation,
         "New Simulation...", "New.png"},
        {&m_pAnalyzeSimulationB, &CModuleInterface::canAnalyzeSimulation, &CMainWindow::SlotAnalyzeSimulation,
         "Analyze...", "analyze.png"},
    };
    for (const Button& spec : buttons) {
        QToolButton* button = addToolButton();
        // The position of an action on the button is the sole link back to its module; nothing is
        // stored in the action. With modules 1, 6 and 0 present and 6 failing the test, action 0
        // stands for module 1 and action 1 for module 0. getToolButtonModule repeats this walk, so
        // the table, the skipping and the order have to stay alike in both.
        for (qint64 type : g_toolButtonModuleTypes) {
            CModuleInterface* module = ModuleManager()->getModule(type);
            if (!module || !(module->*spec.can)())
                continue;
            QAction* action = addAction(module->getModuleName());
            button->addAction(action);
            connect(action, &QAction::triggered, this, spec.slot);
        }
        button->setText(QLatin1String(spec.text));
        button->setToolTip(QLatin1String(spec.text));
        button->setIcon(CFileIconEngine::icon(iconPath(spec.icon)));
        button->setPopupMode(QToolButton::InstantPopup);
        *spec.field = button;
    }
}

// ---------------------------------------------------------------------------
// Menus

void CMainWindow::initializeMenus()
{
    // Keeps the menu bar inside the window, also on platforms that would otherwise move it to a
    // bar shared by all programs.
    menuBar()->setNativeMenuBar(false);

    QMenu* file = menuBar()->addMenu(QStringLiteral("File"));
    // The menu receives the very actions of the tool button, not copies. A choice made in the menu
    // thus has a sender that is found among the button's actions, and SlotNewSimulation works the
    // same from both places.
    file->addMenu(m_pNewSimulationB->icon(), m_pNewSimulationB->text())->addActions(m_pNewSimulationB->actions());
    file->addAction(m_pSaveA);
    file->addAction(m_pSaveAsA);
    file->addAction(m_pOpenA);
    m_pRecentFilesMenu = file->addMenu(QStringLiteral("Recent Files"));
    for (QAction* recent : m_lRecentFileActions)
        m_pRecentFilesMenu->addAction(recent);
    m_pRecentFilesMenu->addSeparator();
    m_pRecentFilesMenu->addAction(m_pClearRecentA);
    file->addMenu(m_pAnalyzeSimulationB->icon(), m_pAnalyzeSimulationB->text())
        ->addActions(m_pAnalyzeSimulationB->actions());
    file->addSeparator();
    m_pImportMenu = file->addMenu(CFileIconEngine::icon(iconPath("Import.png")), QStringLiteral("Import"));
    QMenu* importRestart = m_pImportMenu->addMenu(QStringLiteral("Restart"));
    importRestart->addActions({m_pImportSimulationDataA, m_pImportSimulationDisplayA, m_pImportCompleteDataA,
                               m_pImportCompleteDisplayA});
    m_pExportMenu = file->addMenu(CFileIconEngine::icon(iconPath("Export.png")), QStringLiteral("Export"));
    QMenu* exportRestart = m_pExportMenu->addMenu(QStringLiteral("Restart"));
    exportRestart->addActions({m_pExportSimulationA, m_pExportCompleteA});
    m_pExportMenu->addAction(m_pScreenshotA);
    m_pExportMenu->addAction(m_pDisplayStateA);
    // A module's entry that is not available says so in its tool tip.
    m_pExportMenu->setToolTipsVisible(true);
    file->addSeparator();
    file->addAction(m_pPreferencesA);
    file->addSeparator();
    file->addAction(m_pExitA);

    QMenu* edit = menuBar()->addMenu(QStringLiteral("Edit"));
    edit->addActions({m_pUndoA, m_pRedoA, m_pDuplicateA, m_pDeleteA});
    edit->addSeparator();
    m_pTransformMenu = edit->addMenu(QStringLiteral("Transform"));
    m_pTransformMenu->addActions({m_pTranslateA, m_pRotateA, m_pScaleA, m_pMirrorA, m_pResetTransformA});

    QMenu* view = menuBar()->addMenu(QStringLiteral("View"));
    QMenu* zoom = view->addMenu(QStringLiteral("Zoom"));
    zoom->addActions({m_pZoomInA, m_pZoomOutA, m_pZoomToFitA, m_pZoomToSelectionA, m_pResetViewA});
    m_pAlignMenu = view->addMenu(QStringLiteral("Align"));
    m_pAlignMenu->addActions({m_pAlignXPositiveA, m_pAlignXNegativeA, m_pAlignYPositiveA, m_pAlignYNegativeA,
                              m_pAlignZPositiveA, m_pAlignZNegativeA, m_pRotatePlus90A, m_pRotateMinus90A});
    view->addSeparator();
    // Left empty here; createToolBar adds one check entry per toolbar, so this menu has to exist
    // before initializeToolbars runs.
    m_pToolbarsMenu = view->addMenu(QStringLiteral("Toolbars"));
    view->addSeparator();
    view->addAction(m_pTerminalA);
    view->addAction(m_pDefaultViewA);

    QMenu* selection = menuBar()->addMenu(QStringLiteral("Selection"));
    // The separator after the general toggle divides it from the masks of the modules, which
    // initializeModules appends later to this menu and to the mask toolbar.
    m_pMaskMenu = selection->addMenu(CFileIconEngine::icon(iconPath("mask.png")), QStringLiteral("Mask"));
    m_pMaskMenu->addAction(m_pToggleMasksA);
    m_pMaskMenu->addSeparator();
    selection->addSeparator();
    selection->addActions({m_pSelectAllA, m_pToggleSelectionA, m_pDeselectAllA});
    selection->addSeparator();
    selection->addActions({m_pAngleLimitA, m_pSelectAdjacentA});

    // Kept in a field, like the Align and Transform menus, because buildPopupMenu shows the same
    // menu objects again in the context menu of the views. An entry added here appears in both.
    m_pDisplayMenu = menuBar()->addMenu(QStringLiteral("Display"));
    QMenu* display = m_pDisplayMenu;
    display->addActions({m_pShowA, m_pHideA});
    display->addSeparator();
    display->addActions({m_pOutlineA, m_pWireframeA, m_pShadedA, m_pShadedWireframeA, m_pContourA, m_pNodesA,
                         m_pVectorA});
    display->addSeparator();
    display->addActions({m_pGridOnNodeA, m_pGridOnCellCenterA});
    display->addSeparator();
    display->addActions({m_pHideNodesA, m_pShowNodesA});
    display->addSeparator();
    m_pMirrorMenu = display->addMenu(CFileIconEngine::icon(iconPath("mirror.png")), QStringLiteral("Mirror"));
    m_pMirrorMenu->addActions({m_pMirrorXA, m_pMirrorYA, m_pMirrorZA});
    m_pMirrorMenu->addSeparator();
    m_pMirrorMenu->addActions({m_pPeriodicXA, m_pPeriodicYA, m_pPeriodicZA});
    display->addSeparator();
    display->addActions({m_pWireframeColorA, m_pLineThicknessA, m_pShadeColorA, m_pRainbowColorA});
    display->addSeparator();
    display->addActions({m_pShowHolesA, m_pHideHolesA});
    display->addSeparator();
    display->addActions({m_pGeometryColorA, m_pScalarColorA});
    display->addSeparator();
    display->addActions(
        {m_pLocalRangeA, m_pGlobalRangeA, m_pColormapDialogA, m_pVectorDialogA, m_pUnifyA});
    display->addSeparator();
    display->addAction(m_pDisplayExtensionA);
}

// ---------------------------------------------------------------------------
// Toolbars

QToolBar* CMainWindow::createToolBar(QString title, Qt::ToolBarArea area, QString toggleText)
{
    QToolBar* toolbar = addToolBar(title);
    // Qt's saveState and restoreState recognise a toolbar by its object name. "File Toolbar"
    // becomes "FileToolbar", so changing a title also changes the name, and a stored position for
    // the old one is no longer applied.
    toolbar->setObjectName(QString(title).remove(QLatin1Char(' ')));
    // Moving a toolbar to the area it already is in would drop a toolbar
    // break before it.
    if (toolBarArea(toolbar) != area)
        addToolBar(area, toolbar);
    // The entry and the toolbar follow each other: toggling shows or hides the bar, and a bar
    // shown or hidden in some other way sets the check mark. This does not run in circles, because
    // setChecked emits toggled only on a real change.
    QAction* toggle = addAction(toggleText);
    toggle->setCheckable(true);
    connect(toggle, &QAction::toggled, toolbar, &QToolBar::setVisible);
    connect(toolbar, &QToolBar::visibilityChanged, toggle, &QAction::setChecked);
    toggle->setChecked(true);
    m_pToolbarsMenu->addAction(toggle);
    return toolbar;
}

void CMainWindow::initializeToolbars()
{
    // Both helpers enter what they make in m_lCreatedWidgets, so startExit schedules it for
    // deletion. A widget created directly in this function needs the same entry, as the spin boxes
    // and check box show.
    auto label = [this](const QString& text) {
        auto* widget = new QLabel(text);
        m_lCreatedWidgets.append(widget);
        return widget;
    };
    auto lineEdit = [this]() {
        auto* edit = new QLineEdit();
        m_lCreatedWidgets.append(edit);
        return edit;
    };

    // The order in which the toolbars are created is their default order on the screen, and the
    // constructor stores it with saveState as the default state.
    QToolBar* fileBar = createToolBar(QStringLiteral("File Toolbar"), Qt::TopToolBarArea, QStringLiteral("File"));
    fileBar->addWidget(m_pNewSimulationB);
    fileBar->addActions({m_pSaveA, m_pOpenA});
    fileBar->addWidget(m_pAnalyzeSimulationB);
    fileBar->addActions({m_pImportA, m_pExportA});

    QToolBar* editBar = createToolBar(QStringLiteral("Edit Toolbar"), Qt::TopToolBarArea, QStringLiteral("Edit"));
    editBar->addActions({m_pUndoA, m_pRedoA, m_pDuplicateA, m_pDeleteA, m_pTranslateA, m_pRotateA, m_pScaleA,
                         m_pMirrorA, m_pResetTransformA});

    QToolBar* zoomBar = createToolBar(QStringLiteral("Zoom Toolbar"), Qt::RightToolBarArea, QStringLiteral("Zoom"));
    zoomBar->addActions(
        {m_pZoomInA, m_pZoomOutA, m_pZoomToFitA, m_pZoomToSelectionA, m_pZoomBoxA, m_pResetViewA});
    // Holding one of these buttons repeats its action: the first repeat comes after 300 ms and
    // then one every 60 ms, between 16 and 17 steps a second. The toolbar creates the buttons
    // itself, so they have to be looked up through their actions after these have been added.
    for (QAction* repeating : {m_pZoomInA, m_pZoomOutA}) {
        if (auto* button = qobject_cast<QToolButton*>(zoomBar->widgetForAction(repeating))) {
            button->setAutoRepeat(true);
            button->setAutoRepeatDelay(300);
            button->setAutoRepeatInterval(60);
        }
    }

    QToolBar* alignBar =
        createToolBar(QStringLiteral("Align Toolbar"), Qt::RightToolBarArea, QStringLiteral("Align"));
    // Copies whatever the Align menu holds at this point, which keeps the two alike but requires
    // initializeMenus to have run.
    alignBar->addActions(m_pAlignMenu->actions());
    // Index i joins the save and load actions of one camera slot, while the icon and tip count
    // from 1: index 0 gives camera1.ico and "Camera 1". The bound has to match the number of slots
    // made in initializeActions.
    for (int i = 0; i < 4; ++i) {
        QToolButton* camera = makeDropDownButton(
            {m_lSaveCameraActions[i], m_lLoadCameraActions[i]}, QStringLiteral(":/Icons/camera%1.ico").arg(i + 1),
            QStringLiteral("Save / Load Camera %1 Position").arg(i + 1), QString(), false, nullptr);
        alignBar->addWidget(camera);
    }

    QToolBar* displayBar =
        createToolBar(QStringLiteral("Display Toolbar"), Qt::TopToolBarArea, QStringLiteral("Display"));
    displayBar->addAction(m_pApplyToChildrenA);
    displayBar->addWidget(makeDropDownButton({m_pShowA, m_pHideA}, QString(), QStringLiteral("Show / Hide Item"),
                                             QStringLiteral("Set visibility of selected item(s)"), true, m_pShowA));
    // A stored 0 selects Hide and 2 selects On Rotation; any other value, the default 1 among
    // them, falls to Always. This sets just which action the button offers first: making an action
    // the default does not trigger it.
    const long long axisVisibility =
        Preferences()->getParameterInt(QStringLiteral("Display.RotationAxisVisibility"), 1);
    QAction* axisDefault = axisVisibility == 0   ? m_pRotationAxisHideA
                           : axisVisibility == 2 ? m_pRotationAxisOnRotationA
                                                 : m_pRotationAxisAlwaysA;
    QToolButton* axisButton = makeDropDownButton(
        {m_pRotationAxisHideA, m_pRotationAxisAlwaysA, m_pRotationAxisOnRotationA}, QString(),
        QStringLiteral("Rotation-Coordinate Axis Visibility"),
        QStringLiteral("Choose when the rotation-coordinate axis triad is shown in the viewport"), true, axisDefault);
    axisButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
    displayBar->addWidget(axisButton);
    displayBar->addWidget(makeDropDownButton(
        {m_pOutlineA, m_pWireframeA, m_pShadedA, m_pShadedWireframeA, m_pContourA, m_pNodesA, m_pVectorA}, QString(),
        QStringLiteral("Set Display Mode"), QStringLiteral("Set display mode of selected item(s)"), true,
        m_pOutlineA));
    displayBar->addWidget(makeDropDownButton({m_pHideNodesA, m_pShowNodesA}, QString(),
                                             QStringLiteral("Show / Hide Item Nodes"),
                                             QStringLiteral("Set visibility of selected item(s) nodes"), true,
                                             m_pHideNodesA));
    displayBar->addWidget(makeDropDownButton(
        {m_pDemotionNoneA, m_pDemotionWireframeA, m_pDemotionBoundingBoxA}, iconPath("lightning.png"),
        QStringLiteral("Demotion"),
        QStringLiteral("Set display demotion mode during rotation/pan for faster interaction"), false, nullptr));
    displayBar->addWidget(makeDropDownButton({m_pWireframeColorA, m_pLineThicknessA, m_pShadeColorA, m_pRainbowColorA},
                                             iconPath("color.png"), QStringLiteral("Set Color"),
                                             QStringLiteral("Set color of selected item(s)"), false, nullptr));
    displayBar->addWidget(makeDropDownButton(
        {m_pGridOnNodeA, m_pGridOnCellCenterA}, QString(), QStringLiteral("Set Grid Display"),
        QStringLiteral("Set selected item(s) grid to be displayed on nodes / cell centers"), true, m_pGridOnNodeA));
    // Puts the toolbars created from here on in the top area on a new row. It has to stand between
    // the Display and Mirror toolbars to divide them there.
    addToolBarBreak(Qt::TopToolBarArea);

    QToolBar* mirrorBar =
        createToolBar(QStringLiteral("Mirror Toolbar"), Qt::TopToolBarArea, QStringLiteral("Mirror"));
    // Made directly because addAction has no form for a separator, and therefore entered in
    // m_lActions by hand so that it is deleted at exit with the others.
    auto* separator = new QAction(nullptr);
    separator->setSeparator(true);
    m_lActions.append(separator);
    mirrorBar->addWidget(makeDropDownButton(
        {m_pMirrorXA, m_pMirrorYA, m_pMirrorZA, separator, m_pPeriodicXA, m_pPeriodicYA, m_pPeriodicZA},
        iconPath("mirror.png"), QStringLiteral("Mirror Display"),
        QStringLiteral("Toggle mirror display about X/Y/Z axis"), false, nullptr));
    m_pSectorsL = label(QStringLiteral(" Sectors: "));
    mirrorBar->addWidget(m_pSectorsL);
    const QString axes[] = {QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")};
    QSpinBox** sectors[] = {&m_pSectorXS, &m_pSectorYS, &m_pSectorZS};
    for (int i = 0; i < 3; ++i) {
        auto* spin = new QSpinBox();
        m_lCreatedWidgets.append(spin);
        // The geometry is one Nth of the full turn, so 2 is the smallest count that repeats
        // anything: the starting value 4 stands for a quarter, or 90 degrees. Range and value are
        // set before the signal is connected, so building the spin box does not call
        // applyPeriodicMirror.
        spin->setRange(2, 1000);
        spin->setValue(4);
        spin->setMinimumWidth(50);
        spin->setMaximumWidth(60);
        spin->setToolTip(QStringLiteral("Sector count for Periodic %1-Axis (geometry is 1/N around %1)").arg(axes[i]));
        connect(spin, QOverload<int>::of(&QSpinBox::valueChanged), this, &CMainWindow::applyPeriodicMirror);
        mirrorBar->addWidget(spin);
        *sectors[i] = spin;
    }
    m_pOffsetL = label(QStringLiteral(" Offset: "));
    m_pOffsetL->setEnabled(false);
    mirrorBar->addWidget(m_pOffsetL);
    QLineEdit** offsets[] = {&m_pOffsetXE, &m_pOffsetYE, &m_pOffsetZE};
    for (int i = 0; i < 3; ++i) {
        QLineEdit* edit = lineEdit();
        edit->setText(QStringLiteral("0"));
        edit->setMinimumWidth(50);
        edit->setMaximumWidth(60);
        edit->setToolTip(QStringLiteral("Mirror %1-Axis Plane Offset").arg(axes[i]));
        // With a validator in place QLineEdit emits returnPressed for acceptable input alone, so
        // an empty field or a lone minus sign does not reach SlotMirrorOffsetChanged. The edit is
        // the validator's parent and deletes it.
        edit->setValidator(new QDoubleValidator(edit));
        edit->setPlaceholderText(axes[i]);
        // The three edits and their label start disabled, in line with the mirror actions, which
        // start unchecked.
        edit->setEnabled(false);
        connect(edit, &QLineEdit::returnPressed, this, &CMainWindow::SlotMirrorOffsetChanged);
        mirrorBar->addWidget(edit);
        *offsets[i] = edit;
    }

    QToolBar* analyzeBar =
        createToolBar(QStringLiteral("Analyze Toolbar"), Qt::TopToolBarArea, QStringLiteral("Analyze"));
    analyzeBar->addWidget(label(QStringLiteral("Scalar: ")));
    analyzeBar->addAction(m_pBrowseScalarA);
    m_pScalarE = lineEdit();
    m_pScalarE->setFixedWidth(100);
    // editingFinished comes on Enter and again when the field loses the focus, so the slot can be
    // called with a text that has not changed. The same holds for the vector field and the two
    // threshold limits.
    connect(m_pScalarE, &QLineEdit::editingFinished, this, &CMainWindow::SlotOnScalarFunctionEntered);
    analyzeBar->addWidget(m_pScalarE);
    analyzeBar->addWidget(label(QStringLiteral(" Vector: ")));
    analyzeBar->addAction(m_pBrowseVectorA);
    m_pVectorE = lineEdit();
    m_pVectorE->setFixedWidth(100);
    connect(m_pVectorE, &QLineEdit::editingFinished, this, &CMainWindow::SlotOnVectorFunctionEntered);
    analyzeBar->addWidget(m_pVectorE);
    analyzeBar->addWidget(makeDropDownButton({m_pShowHolesA, m_pHideHolesA}, QString(),
                                             QStringLiteral("Show / Hide Holes"),
                                             QStringLiteral("Set holes' visibility of selected item(s)"), true,
                                             m_pShowHolesA));
    analyzeBar->addWidget(makeDropDownButton({m_pGeometryColorA, m_pScalarColorA}, QString(),
                                             QStringLiteral("Set Display Method"),
                                             QStringLiteral("Set display method of selected item(s)"), true,
                                             m_pGeometryColorA));
    analyzeBar->addActions({m_pColormapA, m_pGlobalTransparencyA, m_pVectorDialogA, m_pUnifyA, m_pAnalyzeWindowA});

    m_pMaskToolbar = createToolBar(QStringLiteral("Mask Toolbar"), Qt::TopToolBarArea, QStringLiteral("Mask"));
    m_pMaskToolbar->addAction(m_pToggleMasksA);
    m_pMaskToolbar->addSeparator();

    QToolBar* thresholdBar =
        createToolBar(QStringLiteral("Threshold Toolbar"), Qt::TopToolBarArea, QStringLiteral("Threshold"));
    thresholdBar->layout()->setSpacing(5);
    m_pThresholdEnableC = new QCheckBox();
    m_lCreatedWidgets.append(m_pThresholdEnableC);
    m_pThresholdEnableC->setTristate(true);
    // Listens to clicked and not to the state change, so setting the box from code, for instance
    // to the partial state of a mixed selection, does not act on the items.
    connect(m_pThresholdEnableC, &QCheckBox::clicked, this, &CMainWindow::SlotThresholdEnable);
    thresholdBar->addWidget(m_pThresholdEnableC);
    QLabel* thresholdIcon = label(QString());
    thresholdIcon->setPixmap(QPixmap(iconPath("threshold.png")).scaled(20, 20));
    thresholdIcon->setFixedSize(20, 20);
    thresholdBar->addWidget(thresholdIcon);
    thresholdBar->addWidget(label(QStringLiteral("Threshold: ")));
    m_pThresholdE = lineEdit();
    m_pThresholdE->setReadOnly(true);
    m_pThresholdE->setFixedWidth(100);
    thresholdBar->addWidget(m_pThresholdE);
    thresholdBar->addAction(m_pBrowseThresholdA);
    thresholdBar->addWidget(label(QStringLiteral("Min ")));
    m_pMinThresholdE = lineEdit();
    m_pMinThresholdE->setFixedWidth(70);
    connect(m_pMinThresholdE, &QLineEdit::editingFinished, this, &CMainWindow::SlotMinThresholdEditingFinished);
    thresholdBar->addWidget(m_pMinThresholdE);
    m_pThresholdSlider = new CRangeSlider(nullptr);
    m_lCreatedWidgets.append(m_pThresholdSlider);
    m_pThresholdSlider->setOrientation(Qt::Horizontal);
    m_pThresholdSlider->setMinimumWidth(300);
    m_pThresholdSlider->m_bFixedRange = true;
    m_pThresholdSlider->setIsFlip(false);
    // The slider and the Min and Max fields describe the same two limits, each with slots of its
    // own: the slider reports while it moves, the fields when editing ends.
    connect(m_pThresholdSlider, &CRangeSlider::MinValueChanged, this, &CMainWindow::SlotMinThresholdChanged);
    connect(m_pThresholdSlider, &CRangeSlider::MaxValueChanged, this, &CMainWindow::SlotMaxThresholdChanged);
    thresholdBar->addWidget(m_pThresholdSlider);
    thresholdBar->addWidget(label(QStringLiteral("Max ")));
    m_pMaxThresholdE = lineEdit();
    m_pMaxThresholdE->setFixedWidth(70);
    connect(m_pMaxThresholdE, &QLineEdit::editingFinished, this, &CMainWindow::SlotMaxThresholdEditingFinished);
    thresholdBar->addWidget(m_pMaxThresholdE);

    // Built here but placed nowhere: the transparency button with its slider,
    // and the "Bind To Local" check box.
    m_pTransparencyB = addToolButton();
    m_pTransparencyB->setIcon(QIcon(iconPath("transparent.png")));
    m_pTransparencyB->setPopupMode(QToolButton::MenuButtonPopup);
    auto* transparencyMenu = new QMenu(m_pTransparencyB);
    m_pTransparencySlider = new CSliderWithValue(Qt::Horizontal);
    m_pTransparencySlider->setRange(0, 100);
    m_pTransparencySlider->setValue(0);
    // A widget action owns its default widget, so the slider goes with it. That is why the action
    // is entered in m_lWidgetActions while the slider is not in m_lCreatedWidgets, where it would
    // be deleted on its own as well. The "Bind To Local" box and its action follow the same rule.
    auto* sliderAction = new QWidgetAction(nullptr);
    sliderAction->setDefaultWidget(m_pTransparencySlider);
    m_lWidgetActions.append(sliderAction);
    transparencyMenu->addAction(sliderAction);
    m_pTransparencyB->setMenu(transparencyMenu);
    m_pTransparencyB->setDefaultAction(m_pTransparencyA);
    connect(m_pTransparencySlider, &QSlider::valueChanged, this, &CMainWindow::SlotAlphaChanged);
    connect(m_pTransparencyB, &QToolButton::clicked, this, &CMainWindow::SlotAlphaChanged);
    // A drag of the slider is one undo step, however many values it passes.
    connect(m_pTransparencySlider, &QSlider::sliderPressed, this, [this] {
        ISimulation* simulation = m_bExiting ? nullptr : getActiveSimulation(-1);
        // An id of -1 means that no drag is open. A second press during a drag, or a press without
        // an active case, starts nothing, so startAction is not nested by this slider.
        if (m_nTransparencyDragSimulationId != -1 || !simulation)
            return;
        m_nTransparencyDragSimulationId = simulation->getId();
        simulation->startAction();
    });
    connect(m_pTransparencySlider, &QSlider::sliderReleased, this, [this] {
        // The action is ended on the case that started it, found again by id: the active case may
        // have changed during the drag, and a case that has been closed gives null and is skipped.
        // The id is reset in either event, so the next press can open a new step.
        ISimulation* simulation = SimulationManager()->getSimulation(m_nTransparencyDragSimulationId);
        m_nTransparencyDragSimulationId = -1;
        if (simulation)
            simulation->endAction(false);
    });

    m_pBindLocalC = new QCheckBox(QStringLiteral("Bind To Local"));
    m_pBindLocalC->setIcon(QIcon(iconPath("pin.png")));
    m_pBindLocalC->setChecked(false);
    m_pBindLocalC->setTristate(true);
    m_pBindLocalA = new QWidgetAction(nullptr);
    m_pBindLocalA->setText(QStringLiteral("Bind To Local"));
    m_pBindLocalA->setIcon(QIcon(iconPath("pin.png")));
    m_pBindLocalA->setDefaultWidget(m_pBindLocalC);
    m_lWidgetActions.append(m_pBindLocalA);
    connect(m_pBindLocalC, &QCheckBox::clicked, this, &CMainWindow::SlotBindLocalRange);
}

// ---------------------------------------------------------------------------
// Docks

void CMainWindow::initializeDockWidgets()
{
    // Registers the dock with the window and enters it for deletion at exit, then hands it back
    // with its concrete type, so that each field keeps its own class. The docks are created in the
    // order in which they join m_lDockWidgets.
    auto add = [this](auto* dock) {
        connectDockWidget(dock, true);
        m_lCreatedWidgets.append(dock);
        return dock;
    };
    m_pTranslateDataDock = add(new CTranslateDataDock(this));
    m_pRotateDataDock = add(new CRotateDataDock(this));
    m_pScaleDataDock = add(new CScaleDataDock(this));
    m_pMirrorDataDock = add(new CMirrorDataDock(this));
    m_pTimeDock = add(new CTimeDock(this));
    m_pAnalyzeItemPropertyDock = add(new CAnalyzeItemPropertyDock(this));
    m_pSurfaceDataDock = add(new CSurfaceDataDock(this));
    m_pCoordinateSurfaceDataDock = add(new CCoordinateSurfaceDataDock(this));
    m_pStreamlineDataDock = add(new CStreamlineDataDock(this));
    m_pExtremeDataDock = add(new CExtremeDataDock(this));
    m_pISOSurfaceDataDock = add(new CISOSurfaceDataDock(this));
    m_pTerminalDockWidget = add(new CTerminalDockWidget(this));
}

// Does both directions: with connect true it lists, places, hides and wires the dock, with false
// it undoes the listing and the wiring. Each signal added to the first half needs its disconnect
// in the second. The parameter hides QObject's member of the same name, hence the qualified
// QObject::connect calls.
void CMainWindow::connectDockWidget(CDockWidget* dock, bool connect)
{
    if (!dock)
        return;
    const bool listens = dock->getIsSelectableReceiver();
    if (connect) {
        if (!m_lDockWidgets.contains(dock))
            m_lDockWidgets.append(dock);
        // The dock is placed in the area it names itself and then hidden, since adding a dock to
        // the window can make it visible.
        addDockWidget(Qt::DockWidgetArea(dock->getDockArea()), dock);
        dock->hide();
        // Unique connections: registering a dock again must not deliver its
        // signals twice.
        const auto unique = Qt::UniqueConnection;
        // These two frame a change of visibility: the view regions are noted before the dock
        // appears or goes and put back once it has. Unique connections work for member functions
        // such as these; a lambda could not be recognised as a duplicate.
        QObject::connect(dock, &CDockWidget::SignalVisibilityChanging, this, &CMainWindow::keepViewRegions, unique);
        QObject::connect(dock, &CDockWidget::SignalVisibilitySet, this, &CMainWindow::restoreViewRegions, unique);
        // The window relays this signal. A dock emits its own, the window's signal of the same
        // name follows, and that one reaches every registered dock, so docks can close each other
        // without knowing one another.
        QObject::connect(dock, &CDockWidget::SignalCloseExcept, this, &CMainWindow::SignalCloseExcept, unique);
        QObject::connect(dock, &CDockWidget::SignalMouseClickReceiver, this, &CMainWindow::SlotMouseClickReceiver,
                         unique);
        // The dock's slots are virtual: each reaches the dock's own.
        QObject::connect(this, &CMainWindow::SignalCloseExcept, dock, &CDockWidget::SlotCloseExcept, unique);
        QObject::connect(this, &CMainWindow::SignalRefreshDockWidgets, dock, &CDockWidget::SlotRefreshAll, unique);
        // Selection events go just to docks that declare themselves receivers. The answer is asked
        // anew when disconnecting, so it must not change between the two calls, or connections
        // would be left in place.
        if (listens) {
            CSelectableManager* selectables = SelectableManager();
            QObject::connect(selectables, &CSelectableManager::SignalSelectableDeleted, dock,
                             &CDockWidget::SlotSelectableDeleted, unique);
            QObject::connect(selectables, qOverload<ISelectable*>(&CSelectableManager::SignalSelectableDoubleClicked),
                             dock, qOverload<ISelectable*>(&CDockWidget::SlotSelectableDoubleClicked), unique);
            QObject::connect(selectables,
                             qOverload<QVector<ISelectable*>>(&CSelectableManager::SignalSelectableDoubleClicked), dock,
                             qOverload<QVector<ISelectable*>>(&CDockWidget::SlotSelectableDoubleClicked), unique);
            QObject::connect(selectables, &CSelectableManager::SignalUpdateSelectable, dock,
                             &CDockWidget::SlotSelectableChanged, unique);
        }
        return;
    }
    // The dock itself is neither hidden nor taken from its area nor deleted here; it stops
    // following the window's style changes and signals, and the rest is left to the caller.
    m_lDockWidgets.removeAll(dock);
    QObject::disconnect(dock, &CDockWidget::SignalVisibilityChanging, this, &CMainWindow::keepViewRegions);
    QObject::disconnect(dock, &CDockWidget::SignalVisibilitySet, this, &CMainWindow::restoreViewRegions);
    QObject::disconnect(dock, &CDockWidget::SignalCloseExcept, this, &CMainWindow::SignalCloseExcept);
    QObject::disconnect(dock, &CDockWidget::SignalMouseClickReceiver, this, &CMainWindow::SlotMouseClickReceiver);
    QObject::disconnect(this, &CMainWindow::SignalCloseExcept, dock, &CDockWidget::SlotCloseExcept);
    QObject::disconnect(this, &CMainWindow::SignalRefreshDockWidgets, dock, &CDockWidget::SlotRefreshAll);
    if (listens) {
        CSelectableManager* selectables = SelectableManager();
        QObject::disconnect(selectables, &CSelectableManager::SignalSelectableDeleted, dock,
                            &CDockWidget::SlotSelectableDeleted);
        QObject::disconnect(selectables, qOverload<ISelectable*>(&CSelectableManager::SignalSelectableDoubleClicked),
                            dock, qOverload<ISelectable*>(&CDockWidget::SlotSelectableDoubleClicked));
        QObject::disconnect(selectables,
                            qOverload<QVector<ISelectable*>>(&CSelectableManager::SignalSelectableDoubleClicked), dock,
                            qOverload<QVector<ISelectable*>>(&CDockWidget::SlotSelectableDoubleClicked));
        QObject::disconnect(selectables, &CSelectableManager::SignalUpdateSelectable, dock,
                            &CDockWidget::SlotSelectableChanged);
    }
}

// ---------------------------------------------------------------------------
// Modules and recent files

void CMainWindow::initializeModules()
{
    // The modules are visited by number, which decides the order of their menus and toolbars, and
    // numbers without a module are passed over. A module with a number above 8 would be created
    // but would get no place in the window until this bound is raised.
    for (qint64 type = 0; type <= 8; ++type) {
        CModuleInterface* module = ModuleManager()->getModule(type);
        if (!module)
            continue;
        const QVector<QToolBar*> toolbars = module->getToolbarList();
        const QVector<Qt::ToolBarArea> areas = module->getToolbarAreaList();
        // The area list may be shorter than the toolbar list: with three toolbars and one area,
        // the first goes to that area and the other two to the top.
        for (int j = 0; j < toolbars.size(); ++j)
            addToolBar(j < areas.size() ? areas[j] : Qt::TopToolBarArea, toolbars[j]);
        // Module docks are wired like the window's own but are not entered in m_lCreatedWidgets,
        // so startExit does not schedule them for deletion.
        for (CDockWidget* dock : module->getDockWidgetList())
            connectDockWidget(dock, true);
        for (QMenu* menu : module->getMenuList())
            menuBar()->addMenu(menu);
        // One and the same action sits in the menu and on the toolbar, so its check mark is
        // shared. The list is kept so that the general mask toggle can be brought in line with the
        // single masks.
        for (QAction* mask : module->getMaskActionList()) {
            m_lMaskActions.append(mask);
            m_pMaskMenu->addAction(mask);
            m_pMaskToolbar->addAction(mask);
            connect(mask, &QAction::triggered, this, &CMainWindow::SlotUpdateToggleMask);
        }
        m_pImportMenu->addActions(module->getImportActionList().toList());
        m_pExportMenu->addActions(module->getExportActionList().toList());
    }
}

// Fills the fixed row of actions from the stored list: with three files, entries 0 to 2 carry the
// names and are visible, and the others read "None" and are hidden. Files beyond the number of
// actions are not offered. With no file at all the whole submenu is disabled.
void CMainWindow::updateRecentFiles()
{
    const QStringList files = Preferences()->getRecentFiles();
    for (int i = 0; i < m_lRecentFileActions.size(); ++i) {
        QAction* recent = m_lRecentFileActions[i];
        const bool shown = i < files.size();
        recent->setText(shown ? files[i] : QStringLiteral("None"));
        recent->setVisible(shown);
    }
    m_pRecentFilesMenu->setEnabled(!files.isEmpty());
    m_pRecentFilesMenu->menuAction()->setEnabled(!files.isEmpty());
}

// ---------------------------------------------------------------------------
// Slots of the command surface

void CMainWindow::SlotTerminalRun()
{
    // The terminal belongs to one case, so nothing opens without an active one. The id is handed
    // over before the dock is shown, so that it comes up for the right case.
    const qint64 simulationId = getActiveSimulationId(-1);
    if (simulationId == -1 || !SimulationManager()->getSimulation(simulationId))
        return;
    m_pTerminalDockWidget->setSimulationId(simulationId);
    m_pTerminalDockWidget->showTerminal();
}

void CMainWindow::openTransformDock(CTransformDataDock* dock)
{
    if (!dock)
        return;
    // The dock receives the selection as it is at this moment, before it becomes visible. Without
    // an active pane both ids are -1, and the case is deliberately not asked for, because -1 would
    // be read there as "the active view".
    const qint64 viewId = getActiveViewId();
    const qint64 simulationId = viewId == -1 ? -1 : getActiveSimulationId(viewId);
    dock->setSelectableList(SelectableManager()->getSelectedSelectableList(viewId, simulationId, -1));
    dock->show();
}

void CMainWindow::SlotTranslate()
{
    openTransformDock(m_pTranslateDataDock);
}

void CMainWindow::SlotRotate()
{
    openTransformDock(m_pRotateDataDock);
}

void CMainWindow::SlotScale()
{
    openTransformDock(m_pScaleDataDock);
}

void CMainWindow::SlotMirror()
{
    openTransformDock(m_pMirrorDataDock);
}

// Can be called by the action or from code with the wanted state. Each part is touched only when
// it differs, so the check mark and the window end up equal whichever of them was ahead, and
// setChecked does not emit triggered, so the slot is not called again.
void CMainWindow::SlotShowAnalyzeWindow(bool bShow)
{
    if (m_pAnalyzeWindowA->isChecked() != bShow)
        m_pAnalyzeWindowA->setChecked(bShow);
    if (m_pAnalysisWindow && m_pAnalysisWindow->isVisible() != bShow)
        m_pAnalysisWindow->setVisible(bShow);
}

void CMainWindow::SlotWhatsNew()
{
    CWhatsNew dialog(nullptr);
    dialog.exec();
}

void CMainWindow::SlotInitializeToolButton(QToolButton* pToolButton, QAction* pAction)
{
    if (!pToolButton || !pAction)
        return;
    // setDefaultAction copies the icon, text and tips of the action to the button, so restoreTips
    // has to come after it. With a null button or action nothing changes, which covers a sender
    // that is not a tool button.
    pToolButton->setIcon(pAction->icon());
    pToolButton->setDefaultAction(pAction);
    restoreTips(pToolButton);
}

void CMainWindow::SlotToolButtonClicked(QAction* pAction)
{
    SlotInitializeToolButton(qobject_cast<QToolButton*>(sender()), pAction);
}

// ---------------------------------------------------------------------------
// Simulation tabs

void CMainWindow::on_m_pSimulationTabList_tabCloseRequested(int index)
{
    // Closing runs in stages: find the case, wait if work is going on, ask the user, keep the
    // display, take the case down in slices, then activate a neighbour and refresh. Each stage
    // before the removal can still back out and leave the tab as it was.
    if (!ui)
        return;
    CTabWidget* tabs = ui->m_pSimulationTabList;
    auto* panel = qobject_cast<CItemPanel*>(tabs->widget(index));
    if (!panel || panel == ui->m_pEmptyItemPanel)
        return;
    const qint64 viewId = panel->getViewId();
    // The case is identified through the tab bar's id list, which runs parallel to the tabs. An
    // index outside it gives -1, for which no simulation is found, and the request ends there.
    const qint64 simulationId = tabs->m_pTabBar->m_listSimulationId.value(index, -1);
    if (!SimulationManager()->getSimulation(simulationId))
        return;
    // Another case's close asked while a close takes its case down between
    // turns of the window waits for it; nothing else closes a tab meanwhile.
    if (m_bTabChanging) {
        if (m_nTearingDownId != -1 && simulationId != m_nTearingDownId)
            closeTabAfterLoad(simulationId);
        return;
    }
    // A case still being read is not taken from under its load, nor any
    // case from under a computation that runs while the window handles
    // events: its load is cancelled and the close asked again once the work
    // has let go of it (a cancelled open drops its case by itself).
    if (SimulationManager()->isSimulationLoading(simulationId) || CTaskRun::isAnyRunning()) {
        closeTabAfterLoad(simulationId);
        return;
    }
    // The question and, for "Save As...", the file the display goes to.
    if (!SimulationManager()->startClosingSimulation(simulationId))
        return;
    // From the backup's gathering to the case's end, the view draws nothing:
    // its last frame stays (a frame of thousands of blocks takes as long as
    // a slice of the close, and would only show the case that goes).
    holdViewDrawing(viewId, true);
    // A display no backup could keep goes only when the user says so.
    if (!SimulationManager()->keepDisplaysBeforeLeaving({simulationId}, viewId)) {
        // Every way out after the hold has to release it, or the view would stay frozen on its
        // last frame.
        holdViewDrawing(viewId, false);
        return;
    }
    // From here until the end of the function currentChanged and SlotSimulationRemoved do nothing.
    // Removing the case fires both while the tabs and the id list are only partly updated; the
    // refresh follows below, once the new active case is set.
    m_bTabChanging = true;
    // The tab bar names the cases of the tabs that stay while the case goes.
    QVector<qint64>& ids = tabs->m_pTabBar->m_listSimulationId;
    if (index >= 0 && index < ids.size())
        ids.removeAt(index);
    {
        // A case of thousands of blocks is taken down in slices, the
        // window's events (not the user's input) running between them as
        // while its display was gathered: the teardown counts as a run and
        // as a load of the case, so that a close of another tab or of the
        // window asked meanwhile waits for its end, and the view draws
        // nothing meanwhile.
        m_nTearingDownId = simulationId;
        const CSimulationManager::CLoadScope loading(simulationId);
        const CTaskRun::CSlicedWork running;
        {
            const CEventTurns::CScope turns;
            SimulationManager()->removeSimulation(simulationId, viewId);
        }
        m_nTearingDownId = -1;
    }
    holdViewDrawing(viewId, false);
    // The left neighbour becomes active, or the new first tab when the first was closed. With ids
    // 5, 7 and 9, closing index 1 leaves 5 and 9 and picks position 0, which is 5; closing index 0
    // leaves 7 and 9 and picks 7. After the last tab the result is -1, meaning no active case.
    const qint64 next = ids.isEmpty() ? -1 : ids.value(qMax(index - 1, 0), -1);
    // Must precede the five updates, as they read the active case.
    SimulationManager()->setActiveSimulationId(viewId, next);
    updateSimulationWidgets();
    updatePossibleActions();
    updateItemPanel();
    updateDockPanels();
    updateMirrorDisplayActions();
    m_bTabChanging = false;
}

void CMainWindow::closeTabAfterLoad(qint64 simulationId)
{
    // The cancel is sent on every request, also when a wait is already running, because a further
    // load may have begun since. The list then keeps it to one timer for each case.
    SimulationManager()->cancelSimulationLoads(simulationId);
    if (m_closingAfterLoad.contains(simulationId))
        return;
    m_closingAfterLoad.append(simulationId);
    auto* wait = new QTimer(this);
    wait->setInterval(20);
    connect(wait, &QTimer::timeout, this, [this, wait, simulationId] {
        // Asks the same two questions that sent the close here. As long as either holds, the timer
        // simply fires again 20 ms later.
        if (SimulationManager()->isSimulationLoading(simulationId) || CTaskRun::isAnyRunning())
            return;
        wait->stop();
        wait->deleteLater();
        // The entry is removed before the close is asked again: should new work have started in
        // between, that request can queue itself afresh instead of being taken for a duplicate.
        m_closingAfterLoad.removeAll(simulationId);
        // The position is looked up now and not remembered, since other tabs may have been closed
        // during the wait and shifted this one. A window already taken apart has a null ui and
        // yields -1.
        const int index = ui ? ui->m_pSimulationTabList->m_pTabBar->m_listSimulationId.indexOf(simulationId) : -1;
        if (index >= 0 && SimulationManager()->getSimulation(simulationId))
            on_m_pSimulationTabList_tabCloseRequested(index);
    });
    // A case that went meanwhile (a cancelled open drops its own) is not
    // waited for: its id may soon name another.
    connect(SimulationManager(), &CSimulationManager::SignalSimulationRemoved, wait, [this, wait, simulationId](qint64 removed) {
        // The timer is the context of this connection, so it disappears with the timer, and
        // removals of other cases are ignored.
        if (removed != simulationId)
            return;
        wait->stop();
        wait->deleteLater();
        m_closingAfterLoad.removeAll(simulationId);
    });
    wait->start();
}

void CMainWindow::on_m_pSimulationTabList_currentChanged(int index)
{
    // Qt reports -1 when the last tab goes. The guard flag leaves out the changes that the window
    // causes itself while it closes or switches a tab, which would otherwise refresh everything a
    // second time.
    if (index == -1 || m_bTabChanging || !ui)
        return;
    CTabWidget* tabs = ui->m_pSimulationTabList;
    auto* panel = qobject_cast<CItemPanel*>(tabs->widget(index));
    if (!panel || panel == ui->m_pEmptyItemPanel)
        return;
    m_bTabChanging = true;
    // The panel names its case: when a removed case's panel leaves the tabs,
    // the tab bar's list of ids still holds the removed one.
    SimulationManager()->setActiveSimulationId(panel->getViewId(), panel->getSimulationId());
    updateSimulationWidgets();
    updatePossibleActions();
    updateItemPanel();
    updateDockPanels();
    updateMirrorDisplayActions();
    m_bTabChanging = false;
}

// ---------------------------------------------------------------------------
// Refresh of the window after changes (the updates live in mainwindowstate.cpp).

void CMainWindow::SlotSimulationRemoved()
{
    // The close command refreshes the window itself once the case is gone.
    if (m_bTabChanging || m_bExiting)
        return;
    SlotActiveSimulationChanged();
}

void CMainWindow::SlotActiveSimulationChanged()
{
    // What the status bar says of one case goes when another case's tab
    // becomes the active one.
    if (m_nStatusSimulationId != -1 && m_nStatusSimulationId != getActiveSimulationId(-1))
        setStatusbarText(QString());
    updateSimulationWidgets();
    updatePossibleActions();
    updateItemPanel();
    updateDockPanels();
    updateMirrorDisplayActions();
}

// ---------------------------------------------------------------------------
// Active view and simulation, view refresh

qint64 CMainWindow::getActiveViewId() const
{
    // A pane has an index of its own, by which the active one is remembered, and a view id, by
    // which cases and selections are filed. This goes from the first to the second and gives -1
    // when no pane has the active index.
    const COglViewer* viewer = getOglViewer(m_nActiveViewIndex);
    return viewer ? viewer->m_nViewId : -1;
}

ISimulation* CMainWindow::getActiveSimulation(qint64 viewId) const
{
    // A view id of -1 stands for the active view here and in the functions that build on this one.
    // The result is null when the view has no active case, so callers have to test it.
    if (viewId == -1)
        viewId = getActiveViewId();
    return SimulationManager()->getSimulation(SimulationManager()->getActiveSimulationId(viewId));
}

qint64 CMainWindow::getActiveSimulationId(qint64 viewId) const
{
    const ISimulation* simulation = getActiveSimulation(viewId);
    return simulation ? simulation->getId() : -1;
}

QVector<ISelectable*> CMainWindow::getSelectedSelectable(qint64 viewId, qint64 simulationId) const
{
    // The view is settled first, because the default for the case is the active case of that view.
    if (viewId == -1)
        viewId = getActiveViewId();
    if (simulationId == -1)
        simulationId = getActiveSimulationId(viewId);
    return SelectableManager()->getSelectedSelectableList(viewId, simulationId, -1);
}

void CMainWindow::refreshView(qint64 viewId, bool redrawNow, bool updateActions) const
{
    // All refreshes end in refreshViewPanes and differ in two choices: when to paint, and whether
    // to work out again which actions are possible. refreshViewAfterEvents does both late and in
    // full; refreshViewAfterStep leaves the actions alone.
    refreshViewPanes(viewId, redrawNow ? ERedraw::AtOnce : ERedraw::NextPaint, updateActions);
}

void CMainWindow::refreshViewAfterEvents(qint64 viewId) const
{
    refreshViewPanes(viewId, ERedraw::AfterEvents, true);
}

void CMainWindow::refreshViewAfterStep(qint64 viewId) const
{
    refreshViewPanes(viewId, ERedraw::AfterEvents, false);
}

void CMainWindow::refreshViewPanes(qint64 viewId, ERedraw redraw, bool updateActions) const
{
    if (m_bExiting)
        return;
    // A surface painted at once composes every surface of the window; one
    // that has not been shown yet has no context for that, so then every
    // redraw waits for the next paint.
    const bool now = redraw == ERedraw::AtOnce
                     && std::all_of(m_lOglViewers.begin(), m_lOglViewers.end(),
                                    [](const COglViewer* viewer) { return viewer->m_pOglDrawer->isValid(); });
    for (COglViewer* viewer : m_lOglViewers) {
        // Here -1 means every pane. More than one pane can carry the same view id, so the loop
        // goes on after a match.
        if (viewId == -1 || viewer->m_nViewId == viewId) {
            if (redraw == ERedraw::AfterEvents)
                viewer->m_pOglDrawer->RedrawAfterEvents();
            else
                viewer->m_pOglDrawer->Redraw(now);
            // What the view shows may have changed: its item panels count it.
            for (qint64 simulationId : SimulationManager()->getSimulationsIdList(viewer->m_nViewId))
                if (auto* panel = dynamic_cast<CItemPanel*>(SimulationManager()->getItemPanel(viewer->m_nViewId,
                                                                                             simulationId)))
                    panel->noteDisplayChanged();
        }
    }
    // The actions are brought up to date just for a refresh that names the active view; a refresh
    // of all views with -1 does not do it while a pane is active, so such a caller has to ask for
    // it separately.
    if (updateActions && viewId == getActiveViewId() && !m_bThresholdUpdating)
        updatePossibleActions();
}

void CMainWindow::refreshDockWidgets()
{
    emit SignalRefreshDockWidgets();
}

// ---------------------------------------------------------------------------
// Panes

COglViewer* CMainWindow::getOglViewer(qint64 viewIndex) const
{
    for (COglViewer* viewer : m_lOglViewers) {
        if (viewer->m_nViewIndex == viewIndex)
            return viewer;
    }
    return nullptr;
}

COglViewer* CMainWindow::getViewId(qint64 viewId) const
{
    // Several panes may show one view id; the first in the list answers for them. Use the pane
    // index with getOglViewer when a particular pane is meant.
    for (COglViewer* viewer : m_lOglViewers) {
        if (viewer->m_nViewId == viewId)
            return viewer;
    }
    return nullptr;
}

QVector<COglViewer*> CMainWindow::getLinkedViewList(COglViewer* viewer) const
{
    // An unlinked pane stands alone, while a linked one brings all linked panes, itself included.
    // With A and B linked and C not, asking for A gives A and B, and asking for C gives C.
    if (!viewer)
        return {};
    if (!viewer->m_bLinked)
        return {viewer};
    QVector<COglViewer*> linked;
    for (COglViewer* other : m_lOglViewers) {
        if (other->m_bLinked)
            linked.append(other);
    }
    return linked;
}

QSplitter* CMainWindow::getWidgetSplitter(QSplitter* splitter, QWidget* widget) const
{
    if (!splitter || !widget)
        return nullptr;
    // Looks among the direct children first and then into nested splitters, depth first. The cast
    // gives null for a child that is not a splitter, and the null check at the top ends that
    // branch.
    if (splitter->indexOf(widget) >= 0)
        return splitter;
    // A splitter with fewer than two children is not searched any deeper, so the widget is found
    // in it just as a direct child.
    if (splitter->count() < 2)
        return nullptr;
    for (int i = 0; i < splitter->count(); ++i) {
        if (QSplitter* found = getWidgetSplitter(qobject_cast<QSplitter*>(splitter->widget(i)), widget))
            return found;
    }
    return nullptr;
}

QVector<QWidget*> CMainWindow::getSplitterWidgets(QSplitter* splitter) const
{
    if (!splitter)
        return {};
    // Walks the tree of splitters from left to right and returns the panes at its ends: for A
    // beside an inner splitter of B and C the result is A, B, C. Calling back into
    // getSplitterWidgets is what descends one level.
    auto subtree = [this](QWidget* child) {
        if (auto* inner = qobject_cast<QSplitter*>(child))
            return getSplitterWidgets(inner);
        return QVector<QWidget*>{child};
    };
    // The expanded pane counts in the splitter it came from.
    const QVector<QWidget*> children = getLeafPanes(splitter);
    // A splitter is expected to hold one or two parts. With none, or with more than two, the list
    // comes back empty.
    if (children.size() == 1)
        return subtree(children.at(0));
    if (children.size() == 2)
        return subtree(children.at(0)) + subtree(children.at(1));
    return {};
}

qint64 CMainWindow::getNextViewId() const
{
    // One more than the largest id in use: panes 1, 2 and 5 give 6, and no pane at all gives 1.
    // Gaps are not filled, but the number of the highest view becomes free again once its last
    // pane is gone.
    qint64 largest = 0;
    for (const COglViewer* viewer : m_lOglViewers)
        largest = qMax(largest, viewer->m_nViewId);
    return largest + 1;
}

qint64 CMainWindow::getNextNameId() const
{
    // Counts separately from the view ids, by the same rule of largest plus one.
    qint64 largest = 0;
    for (const COglViewer* viewer : m_lOglViewers)
        largest = qMax(largest, viewer->m_nNameId);
    return largest + 1;
}

qint64 CMainWindow::getOglViewerInstanceCount(qint64 viewId) const
{
    return std::count_if(m_lOglViewers.begin(), m_lOglViewers.end(),
                         [viewId](const COglViewer* viewer) { return viewer->m_nViewId == viewId; });
}

qint64 CMainWindow::getPreviousOglViewIndex(qint64 viewIndex) const
{
    qint64 best = 1;
    qint64 bestDistance = std::numeric_limits<qint64>::max();
    for (const COglViewer* viewer : m_lOglViewers) {
        const qint64 index = viewer->m_nViewIndex;
        // Prefers the nearest index at or below the given one. An index above it has
        // m_nNextViewIndex added, which puts it behind all lower ones. With panes 1, 2 and 5, a
        // next index of 6 and 4 as the question, the distances are 3, 2 and 7, so 2 wins. If panes
        // 2 and 5 are left and 1 is asked, they are 7 and 10, and 2 wins again. A pane that still
        // has the given index is its own answer, and an empty list gives 1.
        const qint64 distance = index <= viewIndex ? viewIndex - index : index - viewIndex + m_nNextViewIndex;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = index;
        }
    }
    return best;
}

QVector<SCamera> CMainWindow::getSplitterCameraList(QSplitter* splitter) const
{
    QVector<SCamera> cameras;
    // The cameras come in the order of getSplitterWidgets, and widgets that are not views are
    // passed over, so the list can be shorter than the list of panes.
    for (QWidget* widget : getSplitterWidgets(splitter)) {
        if (const auto* viewer = qobject_cast<const COglViewer*>(widget))
            cameras.append(viewer->getCamera());
    }
    return cameras;
}

void CMainWindow::connectOglViewer(COglViewer* viewer, bool connect)
{
    if (!viewer)
        return;
    // One list of links serves for connecting and disconnecting, with the flag handed on to each,
    // so the two cannot drift apart when a signal is added.
    connectPaneSignals(viewer, connect);
    linkPaneSignal(viewer, &COglViewer::SignalCameraChangeOut, &CMainWindow::SlotCameraChange, connect);
    linkPaneSignal(viewer, &COglViewer::SignalModeOut, &CMainWindow::SlotMouseModeChanged, connect);
    linkPaneSignal(viewer, &COglViewer::SignalPopupMenu, &CMainWindow::SlotPopupMenu, connect);
    linkPaneSignal(viewer, &COglViewer::SignalPointSelected, &CMainWindow::SlotPointSelected, connect);
}

void CMainWindow::applyCameraOperator(CameraOperator_e eCameraOperator, SCameraOperator sOperator)
{
    // A command from the window, such as a zoom button, reaches the active pane and all panes
    // linked with it. If no pane is active the list is empty and nothing is sent.
    for (COglViewer* viewer : getLinkedViewList(getOglViewer(m_nActiveViewIndex)))
        emit viewer->SignalCameraChangeIn(eCameraOperator, sOperator);
}

void CMainWindow::SlotCameraChange(qint64 nViewIndex, CameraOperator_e eCameraOperator, SCameraOperator sOperator)
{
    COglViewer* source = getOglViewer(nViewIndex);
    for (COglViewer* viewer : getLinkedViewList(source)) {
        // The source has already moved its own camera and is left out; sending the change back
        // would apply it twice there. An unlinked source has just itself in the list, so nobody
        // else follows.
        if (viewer != source)
            emit viewer->SignalCameraChangeIn(eCameraOperator, sOperator);
    }
}

void CMainWindow::setActivePaneMouseMode(OglMouseMode_e mode)
{
    if (COglViewer* viewer = getOglViewer(m_nActiveViewIndex))
        emit viewer->SignalModeIn(mode);
}

// ---------------------------------------------------------------------------
// Cameras of the views, for simulation and display files

bool CMainWindow::getViewCamera(qint64 viewId, SCamera& camera, DVector3D& pivot) const
{
    // On a false result the camera and the pivot of the caller are left untouched.
    const COglViewer* viewer = getViewId(viewId);
    if (!viewer)
        return false;
    camera = viewer->getCamera();
    pivot = viewer->m_pOglDrawer->m_vRotationPivot;
    return true;
}

bool CMainWindow::setViewCamera(qint64 viewId, const SCamera& camera, const DVector3D& pivot)
{
    COglViewer* viewer = getViewId(viewId);
    if (!viewer)
        return false;
    // Camera and pivot are both in place before the one redraw, which is asked for at once, so no
    // frame mixes the new camera with the old pivot.
    viewer->setCamera(camera, COpenGLDrawer::kFitWholeBox);
    viewer->m_pOglDrawer->setRotationPivot(pivot);
    viewer->m_pOglDrawer->Redraw(true);
    return true;
}

bool CMainWindow::saveViewToJson(qint64 viewId, QJsonObject& viewer) const
{
    const COglViewer* pane = getViewId(viewId);
    if (!pane)
        return false;
    viewer = pane->saveToJson();
    return true;
}

bool CMainWindow::loadViewFromJson(qint64 viewId, const QJsonObject& viewer)
{
    COglViewer* pane = getViewId(viewId);
    return pane && pane->loadFromJson(viewer);
}

bool CMainWindow::loadViewCameraBytes(qint64 viewId, const QByteArray& bytes)
{
    COglViewer* pane = getViewId(viewId);
    return pane && pane->loadFromByteArray(bytes);
}

// ---------------------------------------------------------------------------
// View commands of the registry

void CMainWindow::setBlockViewDrawing(qint64 viewId, bool block) const
{
    for (COglViewer* viewer : m_lOglViewers) {
        // Lifting a block does not override a hold: for a held view, block false still gives
        // updates disabled. Code that blocks and unblocks a view for its own work can therefore
        // run during a close without waking the view.
        if (viewId == -1 || viewer->m_nViewId == viewId)
            viewer->m_pOglDrawer->setUpdatesEnabled(!block && !m_heldViewIds.contains(viewer->m_nViewId));
    }
}

void CMainWindow::holdViewDrawing(qint64 viewId, bool hold)
{
    // The set is changed before the views are told, because setBlockViewDrawing reads it: on
    // release the id has to be gone for drawing to come back. Holds are not counted, so a single
    // release ends the hold however often it was asked for.
    if (hold)
        m_heldViewIds.insert(viewId);
    else
        m_heldViewIds.remove(viewId);
    setBlockViewDrawing(viewId, hold);
}

void CMainWindow::zoomViewToFit(qint64 viewId)
{
    // While the window is being taken apart a zoom request is dropped, since the panes may no
    // longer have anything valid to frame.
    if (m_bExiting)
        return;
    for (COglViewer* viewer : m_lOglViewers) {
        if (viewId == -1 || viewer->m_nViewId == viewId)
            viewer->m_pOglDrawer->zoomToDrawables();
    }
}

void CMainWindow::zoomViewToSimulationMask(qint64 viewId, qint64 simulationId, qint64 mask)
{
    if (m_bExiting)
        return;
    for (COglViewer* viewer : m_lOglViewers) {
        if (viewId == -1 || viewer->m_nViewId == viewId)
            viewer->m_pOglDrawer->zoomToSimulationMask(simulationId, mask);
    }
}

// ---------------------------------------------------------------------------
// View-id bytes of complete restart files

QByteArray CMainWindow::saveViewIdToByteArray(qint64 viewId) const
{
    return CViewIdBytes::save(viewId);
}

bool CMainWindow::loadViewIdFromByteArray(qint64 viewId, QByteArray bytes, double version)
{
    return CViewIdBytes::load(viewId, bytes, version);
}

void CMainWindow::closeAfterLoads()
{
    // The loads are cancelled on each request, so one begun after the first attempt is caught too,
    // while the flag keeps it to a single timer.
    for (qint64 simulationId : SimulationManager()->getLoadingSimulationIdList())
        SimulationManager()->cancelSimulationLoads(simulationId);
    if (m_bClosingAfterLoads)
        return;
    m_bClosingAfterLoads = true;
    auto* wait = new QTimer(this);
    wait->setInterval(20);
    connect(wait, &QTimer::timeout, this, [this, wait] {
        if (!SimulationManager()->getLoadingSimulationIdList().isEmpty())
            return;
        wait->stop();
        wait->deleteLater();
        // Cleared before close() so that closeEvent, which checks everything again from the start,
        // can begin a new wait if another load has appeared.
        m_bClosingAfterLoads = false;
        close();
    });
    wait->start();
}

// ---------------------------------------------------------------------------
// Window events

void CMainWindow::closeEvent(QCloseEvent* event)
{
    // Nothing is backed up or closed from under a load (a case's blocks read
    // on the pool, a display applied between turns of the window): the
    // loads are cancelled and the close asked again once they have ended.
    if (!SimulationManager()->getLoadingSimulationIdList().isEmpty()) {
        event->ignore();
        closeAfterLoads();
        return;
    }
    // Asked with -1 for the window as a whole, where the tab close passes the id of one case. A
    // refusal ignores the event and leaves the window open before anything has been backed up or
    // stored.
    if (!SimulationManager()->startClosingSimulation(-1)) {
        event->ignore();
        return;
    }
    // The display backup and the pending "Save As..." come before the question about lost backups,
    // which can be answered only when it is known what could not be kept. The settings are written
    // after the last point where the close can still be refused.
    SimulationManager()->backupDisplay(getActiveViewId());
    SimulationManager()->processPendingSaveAs();
    // A display no backup could keep is given up only when the user says so.
    if (!SimulationManager()->settleLostBackups()) {
        event->ignore();
        return;
    }

    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QLatin1String(g_organisation),
                       QLatin1String(g_application));
    // For a maximised or full-screen window geometry() would be the size of the screen, so the
    // rectangle it returns to is stored instead.
    const QRect windowed = (isMaximized() || isFullScreen()) ? normalGeometry() : geometry();
    // An empty rectangle is not stored and the old entry is removed, so that the next start does
    // not apply a position left from an earlier session after the geometry bytes.
    if (windowed.right() >= windowed.left() && windowed.bottom() >= windowed.top())
        settings.setValue(QLatin1String(g_windowedRectKey), windowed);
    else
        settings.remove(QLatin1String(g_windowedRectKey));
    settings.setValue(QLatin1String(g_geometryKey), saveGeometry());
    settings.setValue(QLatin1String(g_stateKey), saveState(0));
    // The analysis window is a top-level window without a parent, so closing this one does not
    // take it along; left visible, it would stay on the screen and could keep the program from
    // seeing its last window closed.
    if (m_pAnalysisWindow)
        m_pAnalysisWindow->hide();
    QMainWindow::closeEvent(event);
}

CModuleInterface* CMainWindow::getToolButtonModule(QToolButton* button, QObject* action,
                                                  bool (CModuleInterface::*can)() const) const
{
    // Turns the position of the action on the button back into a module. An object that is not an
    // action of this button gives -1 and so a null module.
    const int index = button ? button->actions().indexOf(qobject_cast<QAction*>(action)) : -1;
    if (index < 0)
        return nullptr;
    int position = 0;
    for (qint64 type : g_toolButtonModuleTypes) {
        CModuleInterface* module = ModuleManager()->getModule(type);
        if (!module || !(module->*can)())
            continue;
        // Counts just the modules that pass the test, as initializeToolButtons did. If module 6
        // fails it and 1 and 0 pass, index 1 skips 6 and returns module 0. The count goes up
        // whether or not it matches.
        if (position++ == index)
            return module;
    }
    return nullptr;
}

void CMainWindow::SlotNewSimulation()
{
    // The actions carry no data, so the sender tells which module was chosen. The slot has to be
    // reached through the signal of one of these actions; called directly, it finds no module and
    // returns.
    CModuleInterface* chosen =
        getToolButtonModule(m_pNewSimulationB, sender(), &CModuleInterface::canStartNewSimulation);
    if (!chosen)
        return;
    const qint64 simulationId = chosen->startNewSimulation();
    if (simulationId == -1)
        return;
    // The new case is made active before the refresh, since all five updates read the active case.
    // An id of -1 above means that no case came about, and the window stays as it was.
    SimulationManager()->setActiveSimulationId(getActiveViewId(), simulationId);
    SlotActiveSimulationChanged();
    menuBar()->repaint();
}

void CMainWindow::SlotSimulationNameChanged(qint64 nSimulationId)
{
    const ISimulation* simulation = SimulationManager()->getSimulation(nSimulationId);
    if (simulation && ui)
        ui->m_pSimulationTabList->m_pTabBar->setSimulationName(nSimulationId, simulation->getName());
    // Done even when the case is no longer found, so that the title does not keep an outdated
    // name.
    updateWindowTitle();
}

void CMainWindow::SlotUpdatePreferences()
{
    // The shared shader data is renewed first, so that the refresh after it already draws with the
    // new settings.
    ShaderManager()->initGlobalData();
    refreshView(-1, true, false);
    const QString theme = QStringLiteral("GUI.Theme");
    // m_cPreferences is the copy of the settings as last applied. Comparing with it limits the
    // costly steps, a new style sheet and new line widths on all items, to the settings that
    // really changed.
    if (m_cPreferences.getParameterInt(theme, 0) != Preferences()->getParameterInt(theme, 0))
        updateStyleSheet();
    const QString thickness = QStringLiteral("Display.LineThickness");
    // Compared as float, so two values that differ just beyond float precision count as equal and
    // do not rewrite every item. The fallback of 2.0 is given for both sides, so a setting absent
    // from both shows no change.
    const float before = float(m_cPreferences.getParameterDouble(thickness, 2.0));
    const float now = float(Preferences()->getParameterDouble(thickness, 2.0));
    if (before != now) {
        updateLineThicknessInPrefrences(Preferences()->getParameterDouble(thickness, 2.0));
        callDockUpdate(m_pCoordinateSurfaceDataDock, "UpdateLineThicknessInCoordinateSurfaceDataDock()");
        callDockUpdate(m_pSurfaceDataDock, "UpdateLineThicknessInSurfaceDataDock()");
        callDockUpdate(m_pStreamlineDataDock, "UpdateLineThicknessInStreamlineDataDock()");
    }
    // Copied last. Any earlier, the comparisons above would find both sets equal and no change
    // would be applied.
    m_cPreferences = *Preferences();
}

void CMainWindow::updateLineThicknessInPrefrences(double thickness) const
{
    const qint64 viewId = getActiveViewId();
    const qint64 simulationId = getActiveSimulationId(viewId);
    // Kept by id across the wait cursor's repaint, whose event loop may
    // take selectables away or close the case.
    const QVector<qint64> ids = SelectableManager()->convertSelectableToId(
        SelectableManager()->getAllSimulationSelectableList(viewId, simulationId));
    if (ids.isEmpty())
        return;
    // Set after the early return for an empty list, so each override is matched by the restore at
    // the end; Qt keeps these cursors on a stack.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QCoreApplication::processEvents();
    // Read once, so that all blocks are treated alike even if the user switches the action while
    // events run between the slices.
    const bool children = m_pApplyToChildrenA->isChecked();
    // Thousands of blocks set in slices, one undo step, each looked up by
    // its id when its turn comes (the events between two slices may take
    // some away); the views draw it at their next paint.
    takeSlicedStep(SimulationManager()->getSimulation(simulationId), ids.size(), [&](int i) {
        if (ISelectable* selectable = SelectableManager()->getSelectable(viewId, simulationId, ids.at(i)))
            selectable->setLineThickness(thickness, children);
    });
    refreshViewAfterStep(viewId);
    QApplication::restoreOverrideCursor();
}

// The caller owns the menu and deletes it. The Display, Align and Transform menus in it belong to
// the menu bar: addMenu does not take them over, so deleting the popup leaves them in place. The
// entries of the active case's module come first, and the separator after them is added just when
// there are some.
QMenu* CMainWindow::buildPopupMenu()
{
    auto* menu = new QMenu(this);
    const qint64 simulationId = getActiveSimulationId(-1);
    if (const ISimulation* simulation = SimulationManager()->getSimulation(simulationId)) {
        if (CModuleInterface* module = ModuleManager()->getModule(simulation->getModuleType()))
            module->getPopupMenu(*menu, simulationId);
    }
    if (!menu->isEmpty())
        menu->addSeparator();
    menu->addMenu(m_pDisplayMenu);
    menu->addSeparator();
    menu->addMenu(m_pAlignMenu);
    menu->addSeparator();
    menu->addMenu(m_pTransformMenu);
    menu->addSeparator();
    menu->addAction(m_pToggleLegendA);
    return menu;
}

void CMainWindow::SlotPopupMenu()
{
    QMenu* menu = buildPopupMenu();
    // exec returns once the menu has closed, and the chosen action has been triggered by then, so
    // the menu can be deleted right after it.
    menu->exec(QCursor::pos());
    delete menu;
}

void CMainWindow::SlotMouseClickReceiver(IMouseClickReceiver* pMouseClickReceiver)
{
    // The receiver interface is not itself a QObject, yet its lifetime has to be watched through
    // one. The cast finds the object behind the interface; if there is none, the sender, usually
    // the dock that owns the receiver, is watched in its place. A null receiver stays null and
    // ends the picking.
    QObject* object = dynamic_cast<QObject*>(pMouseClickReceiver);
    if (!object && pMouseClickReceiver)
        object = sender();
    setMouseClickReceiver(pMouseClickReceiver, object);
    setActivePaneMouseMode(pMouseClickReceiver ? OGL_MOUSE_POINT : OGL_MOUSE_SELECT);
}

void CMainWindow::setMouseClickReceiver(IMouseClickReceiver* receiver, QObject* object)
{
    // The old watch is cut first: otherwise the later deletion of a former receiver would clear
    // the one registered now. Without an object there is nothing to watch, and the function ends
    // after storing the pointers.
    QObject::disconnect(m_cMouseClickReceiverWatch);
    m_pMouseClickReceiver = receiver;
    m_pMouseClickReceiverObject = object;
    if (!object)
        return;
    // A receiver deleted while it waits is forgotten, and the pane stops picking.
    m_cMouseClickReceiverWatch = connect(object, &QObject::destroyed, this, [this] {
        setMouseClickReceiver(nullptr, nullptr);
        setActivePaneMouseMode(OGL_MOUSE_SELECT);
    });
}

void CMainWindow::SlotPointSelected(DVector3D dXYZ, IVector3D nIJK)
{
    // Clicks without a registered receiver are dropped. The receiver is not cleared after a click,
    // so it goes on getting points until another one, or null, is registered or it is destroyed.
    if (m_pMouseClickReceiver)
        m_pMouseClickReceiver->handleMouseClick(dXYZ, nIJK);
}
