// IMainWindowBridge is the main window as the widget registry forwards to it.
// The main window implements it beside QMainWindow and registers itself with
// the widget registry under WIDGET_MAIN_WINDOW; code below the GUI reaches it
// only through WidgetManager().
#pragma once

#include "core/dvector3d.h"
#include "simulation/camera.h"

#include <QByteArray>
#include <QImage>
#include <QJsonObject>
#include <QSize>
#include <QString>
#include <QtGlobal>

#include <functional>

// The mouse mode of a 3D view; its values are defined with the views. The
// registry only passes them on.
enum OglMouseMode_e : qint32;
class IMouseClickReceiver;

class IMainWindowBridge
{
public:
    virtual ~IMainWindowBridge() = default;

    // Redraws every pane of the view (all panes for -1), at once when
    // immediate, and updates the enabled actions when asked and the view is active.
    virtual void refreshView(qint64 viewId, bool immediate, bool updateActions) const = 0;
    // Enables Undo and Redo by the active simulation's undo and redo lists.
    virtual void refreshUndoRedoActions() = 0;

    // Marks the window as exiting, removes the view of every pane from the
    // simulation registry and empties the simulation tabs.
    virtual void startExit() = 0;
    // Switches drawing of the view's panes (all panes for -1) off or on.
    virtual void setBlockViewDrawing(qint64 viewId, bool block) const = 0;
    // Fit the panes of the view (all panes for -1) to their drawables, or to
    // the simulation's items under the mask.
    virtual void zoomViewToFit(qint64 viewId) = 0;
    virtual void zoomViewToSimulationMask(qint64 viewId, qint64 simulationId, qint64 mask) = 0;
    // The active pane's view id and the active simulation of a view, -1 for none.
    virtual qint64 getActiveViewId() const = 0;
    virtual qint64 getActiveSimulationId(qint64 viewId) const = 0;
    // Emits the window's SignalRefreshDockWidgets.
    virtual void refreshDockWidgets() = 0;
    // Edit > Delete on the selection of the simulation in the view (the
    // Delete key of a 3D view or of an item panel): the simulation's own
    // question, then one editing step, as the menu command takes it.
    virtual void deleteSelection(qint64 viewId, qint64 simulationId) = 0;
    // Shows the terminal dock for the active simulation, if any.
    virtual void SlotTerminalRun() = 0;
    // Opens the case file in a tab of its own (an empty name asks for one).
    virtual void SlotOpenSimulation(QString fileName) = 0;
    // The window follows a change of the active simulation or of its time
    // levels: tabs, docks, time controls and actions.
    virtual void SlotActiveSimulationChanged() = 0;
    // The window takes up the preferences now in force.
    virtual void SlotUpdatePreferences() = 0;
    // Shows or hides the analysis window, its action's check mark following.
    virtual void SlotShowAnalyzeWindow(bool show) = 0;
    // Shows the text in the status bar until replaced.
    virtual void setStatusbarText(QString text) = 0;
    // The same for a text about the simulation of that id, which goes when
    // the simulation closes.
    virtual void setSimulationStatusbarText(qint64 simulationId, QString text)
    {
        Q_UNUSED(simulationId);
        setStatusbarText(text);
    }
    // Makes the active view pane emit SignalModeIn with the mode; nothing
    // when there is no active pane.
    virtual void setActivePaneMouseMode(OglMouseMode_e mode) = 0;
    // The receiver that picked points currently go to; null for none. A
    // receiver withdraws only while it is the current one.
    virtual IMouseClickReceiver* getMouseClickReceiver() const { return nullptr; }
    // Makes the receiver the one picked points go to (null: none); a window
    // that takes no picks ignores it.
    virtual void SlotMouseClickReceiver(IMouseClickReceiver* receiver) { Q_UNUSED(receiver) }
    // The OpenGL system information of the active 3D view; empty without one.
    virtual QString getActiveViewSystemInfo() const { return QString(); }
    // 0 when a 3D pane is expanded to fill the view area, 1 for an analysis
    // pane, 2 when none is.
    virtual qint64 getExpendedViewType() const { return 2; }
    // The picture of the expanded pane, the active view or the whole window
    // (background 0 displayed, 1 custom, 2 transparent); null when nothing
    // could be rendered. With 'betweenTiles', the 3D panes render in tiles
    // and the function runs between two of them (it may handle events).
    virtual QImage saveScreenshotToImage(qint64 width, qint64 height, qint64 background, bool axes,
                                         bool annotations, bool scaling, bool activeViewOnly,
                                         const std::function<void()>& betweenTiles = nullptr) const
    {
        Q_UNUSED(width) Q_UNUSED(height) Q_UNUSED(background) Q_UNUSED(axes) Q_UNUSED(annotations)
        Q_UNUSED(scaling) Q_UNUSED(activeViewOnly) Q_UNUSED(betweenTiles)
        return QImage();
    }

    // The size of the whole window and of the drawing area of its active 3D
    // view, the two targets of a screenshot; (-1, -1) when there is none.
    virtual QSize getWindowSize() const { return QSize(-1, -1); }
    virtual QSize getActiveViewDrawingSize() const { return QSize(-1, -1); }
    // The drawing widget of the first pane of the view; null without one.
    virtual QObject* getViewDrawingWidget(qint64 viewId) const
    {
        Q_UNUSED(viewId)
        return nullptr;
    }

    // The cameras of the window's 3D views. Each answers false and changes
    // nothing when the window has no 3D view of that id.
    // The view's camera and its drawing surface's rotation pivot.
    virtual bool getViewCamera(qint64 viewId, SCamera& camera, DVector3D& pivot) const = 0;
    // Gives the view the camera (for its own simulation) and the pivot, and redraws it.
    virtual bool setViewCamera(qint64 viewId, const SCamera& camera, const DVector3D& pivot) = 0;
    // The viewer object of a display-state file: {"camera": ..., "rotationPoint": [x, y, z]}.
    virtual bool saveViewToJson(qint64 viewId, QJsonObject& viewer) const = 0;
    virtual bool loadViewFromJson(qint64 viewId, const QJsonObject& viewer) = 0;
    // The view's binary camera state, as the older binary display files hold it.
    virtual bool loadViewCameraBytes(qint64 viewId, const QByteArray& bytes) = 0;
};
