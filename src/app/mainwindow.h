// CMainWindow is the program's single top-level window: it hosts the view
// layout, the simulation tabs, the menus, toolbars and dock panels, and routes
// the user's commands to the active view and simulation.
#pragma once

#include "colormap/colormap.h"
#include "core/coreenums.h"
#include "core/dvector3d.h"
#include "core/ivector3d.h"
#include "core/preferences.h"
#include "simulation/camera.h"
#include "simulation/displaystate/mirrorstate.h"
#include "simulation/displaystate/periodicmirrorstate.h"
#include "simulation/drawable.h"
#include "simulation/mainwindowbridge.h"
#include "simulation/shownformulavalues.h"
#include "views/cameraoperator.h"
#include "views/viewsplit.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPointF>
#include <QList>
#include <QMainWindow>
#include <QMetaObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QVector>

#include <functional>

class CAnalysisWindow;
class CModuleInterface;
class CAnalyzeItemPropertyDock;
class CAnalyzeItemViewer;
class COglViewer;
class ISimulation;
class CColormapDialog;
class CCoordinateSurfaceDataDock;
class CDockWidget;
class CExtremeDataDock;
class CISOSurfaceDataDock;
class CMirrorDataDock;
class CRangeSlider;
class CRotateDataDock;
class CScaleDataDock;
class CSliderWithValue;
class CStreamlineDataDock;
class CSurfaceDataDock;
class CTerminalDockWidget;
class CTimeDock;
class CTransformDataDock;
class CTranslateDataDock;
class IMouseClickReceiver;
class ISelectable;
class QAction;
class QActionGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QSpinBox;
class QSplitter;
class QToolBar;
class QToolButton;
class QWidgetAction;
struct SLayoutNode;

// Values are defined with the 3D views; the window only passes them on.
enum OglMouseMode_e : qint32;

namespace Ui {
class CMainWindow;
}

// What a variable choice sets on the selection.
enum VariableType_e : qint32
{
    VARIABLE_SCALAR = 0,
    VARIABLE_VECTOR = 1,
    VARIABLE_THRESHOLD = 2
};

class CMainWindow : public QMainWindow, public IMainWindowBridge, public IShownFormulaValues
{
    Q_OBJECT

public:
    // Brings the whole interactive application up: form, shaders, themes,
    // preferences, modules, view layout and command surface, saved geometry.
    explicit CMainWindow(QWidget* parent = nullptr);
    // The orderly exit through the widget registry (which calls startExit once).
    ~CMainWindow() override;

    // Shows the window, maximised when the restored state was.
    void showInitial();
    // The style sheet text of each theme index 0 to 3.
    void initializeStyleSheets();
    // Applies the sheet of "GUI.Theme" to the window, every dock and the
    // analysis window; an index without sheet keeps the current one.
    void updateStyleSheet();
    // Marks the window exiting, removes every pane's view from the
    // simulation registry, empties the tabs and releases the command surface.
    void startExit() override;

    // The view's simulations and display state, as complete restart files
    // keep them per view.
    QByteArray saveViewIdToByteArray(qint64 viewId) const;
    bool loadViewIdFromByteArray(qint64 viewId, QByteArray bytes, double version);

    // Pane lookups; none changes anything.
    COglViewer* getOglViewer(qint64 viewIndex) const;
    // The first 3D pane showing the view, or null.
    COglViewer* getViewId(qint64 viewId) const;
    // Empty for null; the pane alone when not linked; else every linked pane.
    QVector<COglViewer*> getLinkedViewList(COglViewer* viewer) const;
    // The splitter directly holding the widget, searched depth-first.
    QSplitter* getWidgetSplitter(QSplitter* splitter, QWidget* widget) const;
    // The panes of the subtree in depth-first order.
    QVector<QWidget*> getSplitterWidgets(QSplitter* splitter) const;
    qint64 getNextViewId() const;
    qint64 getNextNameId() const;
    qint64 getOglViewerInstanceCount(qint64 viewId) const;
    // The largest 3D pane view index not above the argument, else the
    // smallest above it; 1 without 3D panes.
    qint64 getPreviousOglViewIndex(qint64 viewIndex) const;
    // 0 when a 3D pane is expanded, else 1 for an analysis pane, else 2.
    qint64 getExpendedViewType() const override;
    // The cameras of the subtree's 3D panes in depth-first order.
    QVector<SCamera> getSplitterCameraList(QSplitter* splitter) const;
    const QVector<COglViewer*>& getOglViewerList() const { return m_lOglViewers; }
    CAnalyzeItemViewer* getAnalyzeItemViewer(qint64 viewIndex) const;
    const QVector<CAnalyzeItemViewer*>& getAnalyzeItemViewerList() const { return m_lAnalyzeItemViewers; }
    QSplitter* getViewSplitter() const { return m_pViewSplitter; }
    qint64 getActiveViewIndex() const { return m_nActiveViewIndex; }
    qint64 getNextViewIndex() const { return m_nNextViewIndex; }
    // Gives the subtree's 3D panes the cameras from position index on, in
    // depth-first order, fitted by the orientation; index ends past the last.
    void setSplitterCameraList(QSplitter* splitter, const QVector<SCamera>& cameras, Qt::Orientation fit,
                               qint64& index);
    // The layout bytes of the subtree; an expanded pane counts in the
    // splitter it came from, so the bytes equal those of the collapsed layout.
    QByteArray saveSplitterList(QSplitter* splitter) const;
    // Whether layout bytes are whole and sound, before anything is torn down.
    static bool checkSplitterList(const QByteArray& bytes);
    // Builds the subtree of the bytes into target, reusing the first 3D pane
    // for the first 3D record while firstPaneUsed is false. False, with
    // nothing changed, for bytes that fail checkSplitterList.
    bool loadSplitterList(QByteArray bytes, QSplitter* target, bool& firstPaneUsed);
    // Empties a two-child splitter tree (deferred deletion of its content).
    void clearSplitterList(QSplitter* splitter);
    // Connects (or disconnects) an analysis pane's five signals to the window.
    void connectAnalyzeItemViewer(CAnalyzeItemViewer* viewer, bool connect);
    // Connects (or disconnects) a 3D pane's signals to the window.
    void connectOglViewer(COglViewer* viewer, bool connect);
    // The signals every pane (3D or analysis) sends the window: activate,
    // split, close, expand; connected or disconnected together.
    template <class Pane>
    void connectPaneSignals(Pane* pane, bool connect)
    {
        linkPaneSignal(pane, &Pane::SignalActivated, &CMainWindow::SlotPaneActivated, connect);
        linkPaneSignal(pane, &Pane::SignalSplit, &CMainWindow::SlotViewerSplit, connect);
        linkPaneSignal(pane, &Pane::SignalClose, &CMainWindow::SlotViewerClose, connect);
        linkPaneSignal(pane, &Pane::SignalExpand, &CMainWindow::SlotViewerExpand, connect);
    }
    template <class Pane, class Signal, class Slot>
    void linkPaneSignal(Pane* pane, Signal signal, Slot slot, bool connect)
    {
        if (connect)
            QObject::connect(pane, signal, this, slot);
        else
            QObject::disconnect(pane, signal, this, slot);
    }
    // Sends the camera operation to the active 3D pane and its linked panes.
    void applyCameraOperator(CameraOperator_e eCameraOperator, SCameraOperator sOperator);
    // Sends the view rotation that looks along the signed axis.
    void alignViewToAxis(Axis_e axis, AxisSign_e sign);

    // The active view and simulation; -1 views mean the active one.
    qint64 getActiveViewId() const override;
    ISimulation* getActiveSimulation(qint64 viewId) const;
    qint64 getActiveSimulationId(qint64 viewId) const override;
    QVector<ISelectable*> getSelectedSelectable(qint64 viewId, qint64 simulationId) const;

    // Redraws the panes of the view (all for -1) and, when asked and the view
    // is the active one, brings the actions in line. Nothing while exiting.
    void refreshView(qint64 viewId, bool redrawNow, bool updateActions) const override;
    // As refreshView, the panes redrawn once the event loop has handled the
    // input and timers waiting now.
    void refreshViewAfterEvents(qint64 viewId) const;
    // The same after a step taken in slices, which refreshed the actions
    // before its last turn: the views alone.
    void refreshViewAfterStep(qint64 viewId) const;
    void setStatusbarText(QString text) override;
    void setSimulationStatusbarText(qint64 simulationId, QString text) override;
    // Drawing of the view's panes (all for -1) off or on.
    void setBlockViewDrawing(qint64 viewId, bool block) const override;
    // Fits the view's panes (all for -1); nothing while exiting.
    void zoomViewToFit(qint64 viewId) override;
    void zoomViewToSimulationMask(qint64 viewId, qint64 simulationId, qint64 mask) override;
    // Gives every selectable of the active simulation in the active view the thickness.
    void updateLineThicknessInPrefrences(double thickness) const;

    // Display commands on the selection of the active view. Each runs as one
    // undo step of the active simulation and redraws the view once; with
    // nothing selected nothing happens. "Apply to children" is passed on.
    void setSelectableVisible(bool visible);
    void setSelectableNodeVisible(bool visible);
    void setSelectableOnNodes(bool onNodes);
    void setSelectableShowHoles(bool show);
    void setSelectableDisplay(DisplayType_e type);
    void setSelectableGeometricColor(bool geometric);
    // The window's wireframe colour (true) or shade colour (false).
    void setSelectableColor(bool wireframe);
    void setSelectableThickness(double thickness);
    void setSelectableColormap(CColormap colormap);
    void setSelectableColormapRange(QPointF range);
    void setSelectableThresholdEnable(bool enabled);
    void setSelectableThresholdRange(QPointF range);
    // Opacity in percent; without a selection every selectable of the active
    // simulation in the active view. No undo step.
    void setSelectableAlpha(qint64 alpha);
    // -1 clears the choice. A scalar unbinds the local range and fits the
    // colormap to the selection; a threshold gets the variable's full range.
    void setSelectableVariableId(VariableType_e type, qint64 variableId);
    // The values of the formulas that colour the shown blocks, evaluated as
    // one computation (the window painting, its busy window's Cancel)
    // before the views draw them, which would otherwise evaluate them point
    // by point while they paint: of a simulation in a view at the time code
    // it is to show, or of every view at the codes they show.
    bool prepareFormulaValues(qint64 viewId, qint64 simulationId, double timeCode) override;
    bool prepareShownFormulaValues() override;
    // Before a field of the simulation is drawn: when its values (a double
    // for each point of the simulation's grids) do not fit under the memory
    // limit beside what the loaded data hold, a box says so and how to
    // raise the limit.
    void warnIfBeyondMemoryLimit(qint64 simulationId, qint64 viewId, const QString& field) const;
    // Flips the mirror about the axis for the active view and simulation.
    void toggleMirrorAxis(Axis_e axis);
    // The copies the mirror and periodic states ask for together.
    static qint64 countPeriodicTransforms(const SMirrorState& mirror, const SPeriodicMirrorState& periodic);

    // The picture of the expanded pane, the active view or the whole window
    // at the requested width (the height counts for the whole window only);
    // a null image when nothing could be rendered.
    QImage saveScreenshotToImage(qint64 width, qint64 height, qint64 background, bool axes, bool annotations,
                                 bool scaling, bool activeViewOnly,
                                 const std::function<void()>& betweenTiles = nullptr) const override;
    QSize getWindowSize() const override;
    // The size of the active pane's drawing widget.
    QSize getActiveViewDrawingSize() const override;
    QObject* getViewDrawingWidget(qint64 viewId) const override;

    // The window's state refresh after changes.
    void updatePossibleActions() const;
    // How often the actions were brought in line: the tests see where a
    // command's end does it.
    qint64 actionRefreshes() const { return m_nActionRefreshes; }
    void refreshUndoRedoActions() override;
    void updateSimulationWidgets();
    void updateMask();
    void updateItemPanel();
    // The program and its version, then the active case's name and where it
    // lies: cases of one name (copies of a case folder) are told apart.
    void updateWindowTitle();
    void updateDockPanels();
    void updateMirrorDisplayActions();

    // The rest of the registry's requests.
    void refreshDockWidgets() override;
    void deleteSelection(qint64 viewId, qint64 simulationId) override;
    void setActivePaneMouseMode(OglMouseMode_e mode) override;
    bool getViewCamera(qint64 viewId, SCamera& camera, DVector3D& pivot) const override;
    bool setViewCamera(qint64 viewId, const SCamera& camera, const DVector3D& pivot) override;
    bool saveViewToJson(qint64 viewId, QJsonObject& viewer) const override;
    bool loadViewFromJson(qint64 viewId, const QJsonObject& viewer) override;
    bool loadViewCameraBytes(qint64 viewId, const QByteArray& bytes) override;

    // The receiver of picked points, null when none.
    IMouseClickReceiver* getMouseClickReceiver() const override { return m_pMouseClickReceiver; }
    // The OpenGL system information of the active 3D pane's drawing surface.
    QString getActiveViewSystemInfo() const override;
    // The pop-up menu as SlotPopupMenu builds it, without running it.
    QMenu* buildPopupMenu();

    // Builds the command surface: actions, tool buttons, menus, toolbars,
    // docks, the modules' commands, the Help menu and the recent files.
    void initializeData();

    // A new action without parent, kept in the action list; the icon is read
    // from the resource path (none for an empty path), the shortcuts are set
    // only when there are any.
    QAction* addAction(QString icon, QString text, QList<QKeySequence> shortcuts);
    QAction* addAction(QString icon, QString text, QKeySequence shortcut);
    QAction* addAction(QString text);
    QAction* addAction(QString text, QKeySequence shortcut);
    // A new tool button without parent, kept in the created-widget list.
    QToolButton* addToolButton();
    // A toolbar in the area, named after the title without blanks, with a
    // checked toggle action in View > Toolbars that follows its visibility.
    QToolBar* createToolBar(QString title, Qt::ToolBarArea area, QString toggleText);
    // Registers (true) or unregisters (false) a dock: list, area and signals.
    void connectDockWidget(CDockWidget* dock, bool connect);
    // Texts and visibility of the ten recent-file actions from "IO.RecentFiles".
    void updateRecentFiles();
    // Puts the path in front of the recent files (at most ten, none twice),
    // stores them at once and updates the actions.
    void addRecentFile(const QString& path);

    // The recomputation of the mirror and periodic copies; the periodic
    // actions and sector spin boxes reach it.
    void applyPeriodicMirror();

    // What the command surface is made of, in creation order.
    const QVector<QAction*>& getActionList() const { return m_lActions; }
    const QVector<CDockWidget*>& getDockWidgetList() const { return m_lDockWidgets; }
    const QVector<QAction*>& getMaskActionList() const { return m_lMaskActions; }
    CAnalysisWindow* getAnalysisWindow() const { return m_pAnalysisWindow; }
    QToolButton* getNewToolButton() const { return m_pNewSimulationB; }
    QToolButton* getAnalyzeToolButton() const { return m_pAnalyzeSimulationB; }

signals:
    void SignalCloseExcept(QWidget* pRequestingWidget);
    void SignalMouseMode(OglMouseMode_e eMode);
    void SignalActiveSimulationChanged();
    void SignalRefreshDockWidgets();

public slots:
    void SlotActiveSimulationChanged() override;
    void SlotSimulationNameChanged(qint64 nSimulationId);
    // A case left the registry other than by the tabs' close command: the
    // tabs and the rest of the window follow.
    void SlotSimulationRemoved();
    void SlotViewerSplit(qint64 nViewIndex, Qt::Orientation eOrientation, ViewSplit_e eSplit, qint64 nType);
    void SlotViewerExpand(qint64 nViewIndex, bool bExpand);
    void SlotViewerActivated(qint64 nViewIndex, bool bForceRefresh = false);
    // A pane made active: SlotViewerActivated without a forced refresh.
    void SlotPaneActivated(qint64 nViewIndex);
    void SlotViewerClose(qint64 nViewIndex);
    void SlotAnalyzeItemLoaded(qint64 nViewIndex, qint64 nAnalyzeItemId);
    void SlotCameraChange(qint64 nViewIndex, CameraOperator_e eCameraOperator, SCameraOperator sOperator);
    void SlotPointSelected(DVector3D dXYZ, IVector3D nIJK);
    void SlotMouseClickReceiver(IMouseClickReceiver* pMouseClickReceiver) override;
    void SlotPopupMenu();
    void SlotUpdatePreferences() override;
    void SlotNewSimulation();
    void SlotSaveSimulation();
    void SlotSaveAsSimulation();
    void SlotOpenSimulation(QString sFileName = QString()) override;
    // File > Open...: SlotOpenSimulation with the file the user chooses.
    void SlotOpenAskedSimulation();
    void SlotOpenRecentFiles();
    void SlotClearRecentFiles();
    void SlotAnalyzeSimulation();
    void SlotImport();
    void SlotExport();
    void SlotPreferences();
    void SlotExit();
    void SlotExportSimulationRestart();
    void SlotImportSimulationRestart();
    void SlotExportCompleteRestart();
    void SlotImportCompleteRestart();
    void SlotExportScreenshot();
    void SlotExportDisplayState();
    void SlotUndo();
    void SlotRedo();
    void SlotDuplicate();
    void SlotDelete();
    void SlotTranslate();
    void SlotRotate();
    void SlotScale();
    void SlotMirror();
    void SlotResetTransform();
    void SlotZoomIn();
    void SlotZoomOut();
    void SlotZoomToFit();
    void SlotZoomToSelection();
    void SlotZoomBox(bool bChecked);
    void SlotMouseModeChanged(OglMouseMode_e eMode);
    void SlotResetView();
    // Binds the terminal dock to the active simulation and shows it; nothing
    // without an active simulation.
    void SlotTerminalRun() override;
    void SlotAlignXPositive();
    void SlotAlignXNegative();
    void SlotAlignYPositive();
    void SlotAlignYNegative();
    void SlotAlignZPositive();
    void SlotAlignZNegative();
    void SlotRotatePlus90Deg();
    void SlotRotateMinus90Deg();
    void SlotSaveCamera();
    void SlotLoadCamera();
    void SlotSelectAll();
    void SlotDeselectAll();
    void SlotToggleSelection();
    void SlotSelectAdjacent();
    void SlotAngleLimit();
    void SlotShow();
    void SlotHide();
    void SlotRotationAxisHide();
    void SlotRotationAxisAlways();
    void SlotRotationAxisOnRotation();
    void SlotOutlineDisplay();
    void SlotWireframeDisplay();
    void SlotShadedDisplay();
    void SlotShadedWireframeDisplay();
    void SlotContourDisplay();
    void SlotNodeDisplay();
    void SlotVectorDisplay();
    void SlotGridOnNode();
    void SlotGridOnCellCenter();
    void SlotShowNodes();
    void SlotHideNodes();
    void SlotWireframeColor();
    void SlotLineThickness();
    void SlotShadedColor();
    void SlotRainbowColor();
    void SlotShowHoles();
    void SlotHideHoles();
    void SlotGeometryColor();
    void SlotScalarColor();
    void SlotTransparency();
    void SlotAlphaChanged();
    void SlotDisplayExtension();
    void SlotMirrorDisplayX();
    void SlotMirrorDisplayY();
    void SlotMirrorDisplayZ();
    void SlotMirrorOffsetChanged();
    void SlotDemotionNone();
    void SlotDemotionWireframe();
    void SlotDemotionBoundingBox();
    void SlotOnScalarFunctionEntered();
    void SlotBrowseScalar();
    void SlotOnVectorFunctionEntered();
    void SlotBrowseVector();
    void SlotBrowseThreshold();
    void SlotBindLocalRange(bool bBind);
    void SlotToggleMask();
    void SlotToggleColormapLegend();
    void SlotUpdateToggleMask();
    void SlotThresholdEnable(bool bEnable);
    void SlotMinThresholdEditingFinished();
    void SlotMaxThresholdEditingFinished();
    void SlotMinThresholdChanged(double dValue);
    void SlotMaxThresholdChanged(double dValue);
    void SlotColormap();
    void SlotLocalRange();
    void SlotGlobalRange();
    void SlotColormapDialog();
    void SlotVectorDialog();
    void SlotUnify();
    void SlotSelectionChangedForUnify(qint64 nViewId, qint64 nSimulationId);
    void SlotGlobalTransparency();
    // Shows or hides the analysis window; the action's check mark follows.
    void SlotShowAnalyzeWindow(bool bShow) override;
    // Runs the release notes modally.
    void SlotWhatsNew();
    void SlotAbout();
    void SlotDefaultView();
    // The button shows the action's icon and repeats it when clicked.
    void SlotInitializeToolButton(QToolButton* pToolButton, QAction* pAction);
    void SlotToolButtonClicked(QAction* pAction);

protected:
    // Asks every simulation, then saves the window's geometry and state.
    void closeEvent(QCloseEvent* event) override;

private slots:
    void on_m_pSimulationTabList_tabCloseRequested(int index);
    void on_m_pSimulationTabList_currentChanged(int index);

private:
    // Cancels the load of the case whose tab was closed and closes the tab
    // again once the load has ended.
    void closeTabAfterLoad(qint64 simulationId);
    // Cancels the running loads and closes the window again once they have
    // all ended.
    void closeAfterLoads();
    // Asks for the window's native surface, into which the views' pictures
    // are composed, single-sampled and without depth or stencil buffers.
    void prepareComposingSurface();
    void initializeActions();
    void initializeToolButtons();
    void initializeMenus();
    void initializeToolbars();
    void initializeDockWidgets();
    // Around a dock shown or hidden beside the 3D panes: notes what every
    // pane shows, then fits each pane the dock made smaller to what it
    // showed; a pane a dock makes larger again shows what it showed before
    // it was fitted so, unless its camera changed meanwhile (else it keeps
    // the size of its pixels).
    void keepViewRegions();
    void restoreViewRegions();
    // Hands the selection of the active view and simulation to a transform dock and shows it.
    void openTransformDock(CTransformDataDock* dock);
    void initializeModules();
    // The module behind an action of the New or Analyze button: the n-th of
    // the button's module kinds that exists and answers the question; null
    // for an action that is not the button's.
    CModuleInterface* getToolButtonModule(QToolButton* button, QObject* action,
                                          bool (CModuleInterface::*can)() const) const;
    // Save and Save As: a plain save reuses the simulation's own file.
    void saveActiveSimulation(bool alwaysAsk);
    // The bodies of the commands that read files, which their slots run
    // through CLoadCommand: running out of memory ends the command only.
    void openSimulation(QString path);
    void analyzeSimulation(QObject* from);
    void importSimulationRestart(bool displayOnly);
    void importCompleteRestart(bool displayOnly);
    // Stores the receiver of picked points and watches its object.
    void setMouseClickReceiver(IMouseClickReceiver* receiver, QObject* object);
    // A drop-down tool button holding the actions, kept in the created widgets.
    QToolButton* makeDropDownButton(const QVector<QAction*>& actions, QString icon, QString toolTip,
                                    QString statusTip, bool menuButton, QAction* defaultAction);

    // The pane shown alone in the central layout, or null.
    QWidget* getExpandedPane() const;
    // The panes or child splitters of a splitter, the expanded pane included.
    QVector<QWidget*> getLeafPanes(QSplitter* splitter) const;
    SLayoutNode getSplitterLayout(QSplitter* splitter) const;
    // Takes a pane or splitter out of the tree, hidden, until it is deleted.
    void parkWidget(QWidget* widget);
    // Checks "Zoom Box" exactly when the active 3D pane is in zoom-box mode.
    void updateZoomBoxAction();
    bool getApplyToChildren() const;
    // refreshView's steps; the panes redrawn at once, at the next paint or
    // after the events waiting now.
    enum class ERedraw { AtOnce, NextPaint, AfterEvents };
    void refreshViewPanes(qint64 viewId, ERedraw redraw, bool updateActions) const;
    // The shared steps of the display setters around one operation: one
    // undo step taken in slices, the views drawing it at their next paint.
    void applyToSelection(const std::function<void(ISelectable*, bool)>& operation);
    // The pieces 0 to count - 1 of a command over thousands of blocks as one
    // undo step of the simulation, taken in slices, the window's events (not
    // the user's input) running between them and the views keeping their
    // picture until it ends; without a simulation in one piece, no step.
    static void takeSlicedStep(ISimulation* simulation, int count, const std::function<void(int)>& piece);
    // One property setter of the selectables with the value.
    template <typename Arg, typename Value>
    void applyProperty(void (ISelectable::*setter)(Arg, bool), const Value& value)
    {
        applyToSelection([setter, &value](ISelectable* s, bool children) { (s->*setter)(value, children); });
    }
    void setDemotionMode(int mode);
    // Rolls the active pane's view by 90 degrees (direction 1 or -1) through
    // the window's own camera record.
    void rollView(int direction);
    // Stores "Display.RotationAxisVisibility" (0 hide, 1 always, 2 while
    // rotating) and its cached copy, and repaints every 3D pane.
    void setRotationAxisVisibility(int visibility);
    // The id of the active simulation's variable of the type (0 scalar, 1
    // vector) whose name is typed, found by the variable dialog; -1 for none.
    qint64 findVariable(qint64 type, const QString& name);
    // Runs the variable dialog in pick mode and gives the selection the
    // variable chosen; a cancelled dialog changes nothing.
    void browseVariable(VariableType_e type);
    // One step back (or forward) through the active simulation's undo list.
    void stepUndoList(bool redo);
    // Edit > Undo and Redo enabled as the simulation's lists allow (null:
    // none), unless a step of it is being taken between turns of the window.
    void enableUndoRedo(const ISimulation* simulation) const;
    // A typed threshold bound, and a moved threshold handle, written back
    // and applied as one range update under the re-entry guard.
    void thresholdEditingFinished(bool minimum);
    void thresholdHandleMoved(bool minimum, double value);
    // The selection, else every selectable of the active simulation in the view.
    QVector<ISelectable*> getTransparencyTargets() const;
    // Gives the selection the union of its own colormap ranges, or of its
    // scalar variables' ranges over the simulation, in one undo step.
    void applyColormapRange(bool global);

    Ui::CMainWindow* ui = nullptr;
    bool m_bExiting = false;
    bool m_bThresholdUpdating = false;
    mutable qint64 m_nActionRefreshes = 0;
    bool m_bTabChanging = false;
    // A view's drawing held off (or let go) across a tab's close.
    void holdViewDrawing(qint64 viewId, bool hold);
    // The case a tab's close takes down between turns of the window; -1.
    qint64 m_nTearingDownId = -1;
    // Views a tab's close keeps from drawing until its case has gone: what
    // blocks and unblocks drawing meanwhile leaves them blocked.
    QSet<qint64> m_heldViewIds;
    // Cases whose tab close waits for the end of their load.
    QVector<qint64> m_closingAfterLoad;
    // The window's close waits for the end of the running loads.
    bool m_bClosingAfterLoads = false;
    bool m_bStartMaximized = false;
    QByteArray m_aDefaultGeometry;
    QByteArray m_aDefaultState;
    qint64 m_nActiveViewIndex = 1;
    qint64 m_nNextViewIndex = 1;
    QSplitter* m_pViewSplitter = nullptr;
    QSplitter* m_pExpandedSplitter = nullptr;
    // The sizes of the expanded pane's splitter when it was expanded.
    QList<int> m_lExpandedSizes;
    QVector<COglViewer*> m_lOglViewers;
    // The panes' sizes and cameras noted by keepViewRegions.
    struct SKeptRegion
    {
        QPointer<COglViewer> viewer;
        QSize size;
        SCamera camera;
    };
    QVector<SKeptRegion> m_lKeptRegions;
    // The panes fitted to what a dock left them: the camera before, and the
    // camera the fit gave.
    struct SFittedRegion
    {
        QPointer<COglViewer> viewer;
        SCamera before;
        SCamera fitted;
    };
    QVector<SFittedRegion> m_lFittedRegions;
    // The simulation the status bar's text is about, -1 for none.
    qint64 m_nStatusSimulationId = -1;
    qint64 m_nDockVisibilityChanges = 0;
    QVector<CAnalyzeItemViewer*> m_lAnalyzeItemViewers;
    IMouseClickReceiver* m_pMouseClickReceiver = nullptr;
    // The object behind the receiver, watched so that a destroyed receiver is forgotten.
    QPointer<QObject> m_pMouseClickReceiverObject;
    QMetaObject::Connection m_cMouseClickReceiverWatch;
    QToolButton* m_pNewSimulationB = nullptr;
    QToolButton* m_pAnalyzeSimulationB = nullptr;

    // File commands.
    QAction* m_pSaveA = nullptr;
    QAction* m_pSaveAsA = nullptr;
    QAction* m_pOpenA = nullptr;
    QVector<QAction*> m_lRecentFileActions;
    QAction* m_pClearRecentA = nullptr;
    QAction* m_pImportA = nullptr;
    QAction* m_pExportA = nullptr;
    QAction* m_pPreferencesA = nullptr;
    QAction* m_pExitA = nullptr;
    QAction* m_pImportSimulationDataA = nullptr;
    QAction* m_pImportSimulationDisplayA = nullptr;
    QAction* m_pImportCompleteDataA = nullptr;
    QAction* m_pImportCompleteDisplayA = nullptr;
    QAction* m_pExportSimulationA = nullptr;
    QAction* m_pExportCompleteA = nullptr;
    QAction* m_pScreenshotA = nullptr;
    QAction* m_pDisplayStateA = nullptr;
    // Edit commands.
    QAction* m_pUndoA = nullptr;
    QAction* m_pRedoA = nullptr;
    QAction* m_pDuplicateA = nullptr;
    QAction* m_pDeleteA = nullptr;
    QAction* m_pTranslateA = nullptr;
    QAction* m_pRotateA = nullptr;
    QAction* m_pScaleA = nullptr;
    QAction* m_pMirrorA = nullptr;
    QAction* m_pResetTransformA = nullptr;
    // View commands.
    QAction* m_pZoomInA = nullptr;
    QAction* m_pZoomOutA = nullptr;
    QAction* m_pZoomToFitA = nullptr;
    QAction* m_pZoomToSelectionA = nullptr;
    QAction* m_pZoomBoxA = nullptr;
    QAction* m_pResetViewA = nullptr;
    QAction* m_pTerminalA = nullptr;
    QAction* m_pAlignXPositiveA = nullptr;
    QAction* m_pAlignXNegativeA = nullptr;
    QAction* m_pAlignYPositiveA = nullptr;
    QAction* m_pAlignYNegativeA = nullptr;
    QAction* m_pAlignZPositiveA = nullptr;
    QAction* m_pAlignZNegativeA = nullptr;
    QAction* m_pRotatePlus90A = nullptr;
    QAction* m_pRotateMinus90A = nullptr;
    QVector<QAction*> m_lSaveCameraActions;
    QVector<QAction*> m_lLoadCameraActions;
    QVector<SCamera> m_lSavedCameras;
    // The record the 90-degree rolls write before sending it.
    SCameraOperator m_sCameraOperator;
    // Selection commands.
    QAction* m_pSelectAllA = nullptr;
    QAction* m_pDeselectAllA = nullptr;
    QAction* m_pToggleSelectionA = nullptr;
    QAction* m_pSelectAdjacentA = nullptr;
    QAction* m_pAngleLimitA = nullptr;
    QAction* m_pApplyToChildrenA = nullptr;
    // Display commands.
    QAction* m_pShowA = nullptr;
    QAction* m_pHideA = nullptr;
    QAction* m_pRotationAxisHideA = nullptr;
    QAction* m_pRotationAxisAlwaysA = nullptr;
    QAction* m_pRotationAxisOnRotationA = nullptr;
    QAction* m_pOutlineA = nullptr;
    QAction* m_pWireframeA = nullptr;
    QAction* m_pShadedA = nullptr;
    QAction* m_pShadedWireframeA = nullptr;
    QAction* m_pContourA = nullptr;
    QAction* m_pNodesA = nullptr;
    QAction* m_pVectorA = nullptr;
    QAction* m_pGridOnNodeA = nullptr;
    QAction* m_pGridOnCellCenterA = nullptr;
    QAction* m_pShowNodesA = nullptr;
    QAction* m_pHideNodesA = nullptr;
    QAction* m_pWireframeColorA = nullptr;
    QAction* m_pLineThicknessA = nullptr;
    QAction* m_pShadeColorA = nullptr;
    QAction* m_pRainbowColorA = nullptr;
    QAction* m_pShowHolesA = nullptr;
    QAction* m_pHideHolesA = nullptr;
    QAction* m_pGeometryColorA = nullptr;
    QAction* m_pScalarColorA = nullptr;
    QAction* m_pTransparencyA = nullptr;
    QAction* m_pDisplayExtensionA = nullptr;
    QAction* m_pMirrorXA = nullptr;
    QAction* m_pMirrorYA = nullptr;
    QAction* m_pMirrorZA = nullptr;
    QAction* m_pPeriodicXA = nullptr;
    QAction* m_pPeriodicYA = nullptr;
    QAction* m_pPeriodicZA = nullptr;
    // Mirror toolbar widgets.
    QLabel* m_pSectorsL = nullptr;
    QSpinBox* m_pSectorXS = nullptr;
    QSpinBox* m_pSectorYS = nullptr;
    QSpinBox* m_pSectorZS = nullptr;
    QLineEdit* m_pOffsetXE = nullptr;
    QLineEdit* m_pOffsetYE = nullptr;
    QLineEdit* m_pOffsetZE = nullptr;
    QLabel* m_pOffsetL = nullptr;
    // Demotion while the camera moves, and the variable browsers.
    QAction* m_pDemotionNoneA = nullptr;
    QAction* m_pDemotionWireframeA = nullptr;
    QAction* m_pDemotionBoundingBoxA = nullptr;
    QActionGroup* m_pDemotionGroup = nullptr;
    QAction* m_pBrowseScalarA = nullptr;
    QAction* m_pBrowseVectorA = nullptr;
    QAction* m_pBrowseThresholdA = nullptr;
    QWidgetAction* m_pBindLocalA = nullptr;
    QAction* m_pToggleMasksA = nullptr;
    QAction* m_pToggleLegendA = nullptr;
    QAction* m_pColormapA = nullptr;
    QAction* m_pLocalRangeA = nullptr;
    QAction* m_pGlobalRangeA = nullptr;
    QAction* m_pColormapDialogA = nullptr;
    QAction* m_pVectorDialogA = nullptr;
    QAction* m_pUnifyA = nullptr;
    QAction* m_pGlobalTransparencyA = nullptr;
    // Null once the source is deleted, so that a new selectable made at its
    // address is never taken for it.
    QPointer<ISelectable> m_pUnifySource;
    bool m_bUnifyPickSource = false;
    QAction* m_pAnalyzeWindowA = nullptr;
    CAnalysisWindow* m_pAnalysisWindow = nullptr;
    QAction* m_pWhatsNewA = nullptr;
    QAction* m_pAboutA = nullptr;
    QAction* m_pDefaultViewA = nullptr;
    // Toolbar widgets, the Mask toolbar and the menus kept for later use.
    CSliderWithValue* m_pTransparencySlider = nullptr;
    // The simulation whose undo step a drag of the transparency slider holds
    // open until the slider is let go; -1 without a drag.
    qint64 m_nTransparencyDragSimulationId = -1;
    QToolButton* m_pTransparencyB = nullptr;
    CRangeSlider* m_pThresholdSlider = nullptr;
    QLineEdit* m_pScalarE = nullptr;
    QLineEdit* m_pVectorE = nullptr;
    QLineEdit* m_pThresholdE = nullptr;
    QLineEdit* m_pMinThresholdE = nullptr;
    QLineEdit* m_pMaxThresholdE = nullptr;
    QCheckBox* m_pThresholdEnableC = nullptr;
    QCheckBox* m_pBindLocalC = nullptr;
    QToolBar* m_pMaskToolbar = nullptr;
    QMenu* m_pRecentFilesMenu = nullptr;
    QMenu* m_pImportMenu = nullptr;
    QMenu* m_pExportMenu = nullptr;
    QMenu* m_pToolbarsMenu = nullptr;
    QMenu* m_pMaskMenu = nullptr;
    QMenu* m_pDisplayMenu = nullptr;
    QMenu* m_pMirrorMenu = nullptr;
    QMenu* m_pAlignMenu = nullptr;
    QMenu* m_pTransformMenu = nullptr;
    CColormap m_cColormap;
    QColor m_cShadeColor;
    QColor m_cWireframeColor;
    QPointer<CColormapDialog> m_pColormapDialog;
    QVector<QAction*> m_lActions;
    QVector<QWidget*> m_lCreatedWidgets;
    QVector<QWidgetAction*> m_lWidgetActions;
    QVector<CDockWidget*> m_lDockWidgets;
    CTranslateDataDock* m_pTranslateDataDock = nullptr;
    CRotateDataDock* m_pRotateDataDock = nullptr;
    CScaleDataDock* m_pScaleDataDock = nullptr;
    CMirrorDataDock* m_pMirrorDataDock = nullptr;
    CTimeDock* m_pTimeDock = nullptr;
    CAnalyzeItemPropertyDock* m_pAnalyzeItemPropertyDock = nullptr;
    CSurfaceDataDock* m_pSurfaceDataDock = nullptr;
    CCoordinateSurfaceDataDock* m_pCoordinateSurfaceDataDock = nullptr;
    CStreamlineDataDock* m_pStreamlineDataDock = nullptr;
    CExtremeDataDock* m_pExtremeDataDock = nullptr;
    CISOSurfaceDataDock* m_pISOSurfaceDataDock = nullptr;
    CTerminalDockWidget* m_pTerminalDockWidget = nullptr;
    QVector<QAction*> m_lMaskActions;
    // The command surface that startExit scheduled for deletion.
    QVector<QPointer<QObject>> m_lPendingDeletion;
    QStringList m_lStyleSheets;
    CPreferences m_cPreferences;
};
