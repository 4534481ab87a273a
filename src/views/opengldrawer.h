// COpenGLDrawer is the OpenGL drawing surface inside every 3D view: it holds
// the view's orthographic camera, runs the timer that drives continuous
// navigation, and paints the background, the prepared drawables through
// the shader passes and, while the camera moves, their demoted forms.
#pragma once

#include "colormap/redrawable.h"
#include "core/coreenums.h"
#include "core/dvector3d.h"
#include "core/ivector3d.h"
#include "core/keyaccelerator.h"
#include "render/drawablepreparation.h"
#include "render/outlinebatches.h"
#include "simulation/camera.h"
#include "simulation/drawable.h"
#include "views/cameraoperator.h"
#include "views/oglmousemode.h"

#include <QBrush>
#include <QCursor>
#include <QHash>
#include <QImage>
#include <QMatrix4x4>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QPointF>
#include <QRect>
#include <QSet>
#include <QVector>

#include <array>
#include <functional>
#include <memory>
#include <mutex>

class CAnnotation;
class CImageTile;
class CSurfaceTarget;
class CLegendLayer;
class CAnnotationColormap;
class CLineDrawable;
class ISelectable;
class QOpenGLFramebufferObject;
class QOpenGLTexture;
class QPainter;
class QTimer;

// The vendor text of the GL driver, read when the first view initialises.
extern QString g_sOpenGLVendor;

class COpenGLDrawer : public QOpenGLWidget, protected QOpenGLFunctions, public IRedrawable
{
    Q_OBJECT

public:
    // What a paint that ends the program on a broken driver calls; tests
    // replace them. 'linkShaders' links the programs, 'report' shows the
    // message box, 'exit' ends the process with the code.
    struct SDriverHooks
    {
        std::function<bool()> linkShaders;
        std::function<void(const QString& text)> report;
        std::function<void(int code)> exit;
    };
    static SDriverHooks& driverHooks();

    explicit COpenGLDrawer(QWidget* parent = nullptr);
    ~COpenGLDrawer() override;

    // ---- Camera record ------------------------------------------------------
    SCamera getCamera() const;
    // Fit mode 1 keeps the camera's width, 2 its height, kFitWholeBox shows
    // the whole of its box (the region a saved view showed, whatever the
    // widget's size now), any other value decides by aspect. A camera
    // without a positive finite size or with non-finite matrices is ignored.
    static constexpr qint64 kFitWholeBox = 3;
    void setCamera(const SCamera& camera, qint64 fitMode);
    void Redraw(bool immediate) override;
    // Redraws once the event loop has handled what waits now (a command that
    // returned just before would otherwise be followed at once by its paint).
    void RedrawAfterEvents();
    QString getSystemInfo();

    // The strip limit for a GL vendor text: 24 for "Intel " drivers.
    static qint64 maxStripForVendor(const QString& vendor);

    // ---- Bindings -----------------------------------------------------------
    // The binding of the current key preset tested against the held input.
    bool isAcceleratorActive(Accelerator_e accelerator) const;
    // 3 dragging down, 2 dragging up, 1 dragging sideways only, else 0.
    int dragDirection() const;

    // ---- Camera operations --------------------------------------------------
    void translateCamera(const QPointF& shift);
    void rotateCamera(const DVector3D& centre, const DVector3D& axis, const double& angle);
    void rotateAxisCamera(const double& angle, const DVector3D& centre, Axis_e axis);
    void zoomInOut(qint64 steps, QPointF point = QPointF(999999, 999999));
    void zoomToDrawables();
    // After the pane was made smaller: shows what the camera 'before' showed
    // of the visible drawables (the part of its region where something is
    // drawn), fitted to the pane's present size; the whole region where
    // nothing is drawn in it.
    void zoomToShownPart(const SCamera& before);
    void zoomToDrawablesOf(const QVector<ISelectable*>& selectables);
    void zoomToSelection();
    void zoomToSimulationMask(qint64 simulationId, qint64 mask);
    // Fits a box in eye coordinates: centred, keeping the view's aspect, the
    // box filling 90 % of the view along its tighter direction.
    void zoomToFit(DVector3D minimum, DVector3D maximum);
    void zoomRubberBand(const QRect& band);
    void positionCamera(const QMatrix4x4& view);
    void rotateScreen(Axis_e axis, double angle);
    void setRotationPivot(const DVector3D& pivot);
    void pinPivotUnderCursor();
    void focusOnRotation();

    // ---- Keyboard, cursor and hover cycling (opengldrawerinput.cpp) ---------
    // Sets the cursor from the mouse mode and the active bindings.
    void updateCursor();
    // A 32 × 32 cursor image with its hot spot, or the arrow when the image
    // cannot be loaded.
    static QCursor cursorFromImage(const QString& path, int hotX, int hotY);
    // Highlights the next selectable under the pointer.
    void toggleHoverSelectable();
    // Moves the rotation pivot to the point under the pointer.
    void changeAxis();
    // Whether "Measure Distance" is active.
    bool isMeasureAxis() const;

    // ---- Mouse (opengldrawerinput.cpp) ---------------------------------------
    // The id of the drawable whose colour-bar legend contains the point, or
    // -1; m_pDraggedAnnotation becomes that legend or none.
    qint64 getAnnotationUnderMouse(QPoint point);

    // ---- Picking and selection (opengldrawerpicking.cpp) ---------------------
    // Item kinds of the picking trees that a drawable's display type offers
    // to the box tests: 1 points, 2 lines, 4 triangles.
    static qint64 itemMaskForDisplayType(DisplayType_e type);
    // The rectangle of widget pixels in eye coordinates (lower and upper corner).
    void rectangleToEye(const QRect& rect, double* lower, double* upper) const;
    // Picks the first point item inside the rectangle and fills the point fields.
    void pointInsideAreaTree(const QRect& rect);
    // Picks around the pointer, updates the cursor when the pick state
    // changed, and shows the point text in the status bar.
    virtual void updatePointUnderMouse();
    // The point text of the last pick; the variable name after 'variableIndent'.
    QString pointText(const QString& variableIndent) const;
    // Selectables of the active simulation whose visible geometry meets the
    // rectangle, in order of first appearance.
    QVector<ISelectable*> getSelectableInsideArea(QRect rect);
    bool isUpdateObjectBelow() const;
    bool isUpdatePointBelow() const;
    // Refreshes the hover list, its highlight and the status text.
    void updateObjectUnderMouse();
    // Selects the hover candidate (alone, or toggled with Control).
    void selectObjectBelow();
    // Selects what lies wholly inside the rubber band.
    void selectInBox();
    // Selects what the rubber band touches.
    void selectOnBox();
    // Drops deleted selectables from the hover list; the index stays.
    void removeDeletedSelectable();

    // ---- Paint --------------------------------------------------------------
    // "Panning", "Rotate" or "Rotate Around Screen" active, or a wheel event
    // less than 200 ms ago.
    bool isMoving() const;
    QSet<IDrawable*> prepareDrawableArrays(const QVector<IDrawable*>& drawables);
    QSet<IDrawable*> prepareDrawableArraysSerially(const QVector<IDrawable*>& drawables);
    // Whether each drawable has nothing to draw, before a preparation; the
    // item panels of the view hear of a drawable whose answer it changed.
    static QVector<bool> nothingToDraw(const QVector<IDrawable*>& drawables);
    void notePreparedChanges(const QVector<IDrawable*>& drawables, const QVector<bool>& empty) const;
    void drawScene(bool moving);
    void renderShader(Shader_e kind, bool drawMeasureLine, bool reserved);
    void renderBoundingBoxes();
    void renderSilhouetteOutline();

    // ---- Off-screen image ---------------------------------------------------
    // The view rendered at 'scale' times the widget's size (times the device
    // pixel ratio), ARGB32 premultiplied with device pixel ratio 1: the same
    // camera, lines, points and overlays scaled alike, background 1 solid
    // "Color.BG.3", 2 transparent, else the view's own (opaque, as the
    // screen shows it); axes, annotations and scale bar as asked. It is
    // rendered off screen, with the view's samples, in tiles when it is
    // larger than one framebuffer (each drawing the whole image's scene
    // through a viewport that places it, the camera's box split between them
    // past the largest viewport); the widget is neither resized nor
    // repainted, and its camera, viewport, line width and point size are as
    // before. A null image when the size is empty or larger than an image
    // holds. With an 'imageSize' (both sides positive) the image has that
    // many pixels instead (times the device pixel ratio), the camera fitted
    // to its shape; lines and points still scale by 'scale'. With 'betweenTiles', the image comes in smaller tiles and the function
    // runs between two of them, the view's camera and sizes its own meanwhile
    // (it may handle the window's events, paints of this view included); no
    // other image is rendered then, and a view deleted meanwhile gives none.
    QImage createImage(double scale, qint64 background, bool axes, bool annotations, bool scaling,
                       QSize imageSize = QSize(), const std::function<void()>& betweenTiles = nullptr);
    // The largest side of the framebuffer an image is rendered in, when
    // positive and below what the GL context offers (tests force tiles).
    qint64 m_nImageTileLimit = 0;
    // Paints run so far (each paintGL).
    qint64 m_nPaintCount = 0;
    // From this many legends on, the view's paints (those of the window's
    // events, and those asked to happen at once) compose them from a layer
    // painted in slices between frames (CLegendLayer); images and grabs draw
    // them directly.
    static constexpr int kLayeredLegends = 1000;
    // The view's legend layer; null while it has not needed one.
    const CLegendLayer* legendLayer() const { return m_pLegendLayer; }
    // The frame as the event loop's paint draws it (legends from their
    // layer), where grabFramebuffer draws every legend at once.
    QImage grabShownFrame();
    // A paint the event loop asked for (not one asked to happen at once, nor
    // an image or a grab) prepares drawables' arrays and compiles their
    // display lists for what is left of this after its own drawing the last
    // time (some 10 ms at least, so that a heavy scene's frame is not held
    // for a whole budget on top of it); the drawables left wait out of the
    // frame. The view then builds their lists between frames, in turns of
    // this long at most (20 ms), the window's events running between them,
    // and is drawn again once none are left.
    qint64 m_nListBuildBudgetMs = 50;
    // The last paint left display lists to build.
    bool hasListsLeft() const { return m_bListsLeft; }
    // The turns that built display lists between frames so far.
    qint64 listBuildTurns() const { return m_nListBuildTurns; }
    // The last paint showed no legends while their layer is being painted.
    bool hasLegendsLeft() const { return m_bLegendsLeft; }
    // Whether the outlines and wireframes of consecutive surfaces drawn with
    // the same state go through one joined list (COutlineBatches); off, each
    // surface's own list is called, the picture the same. The runs drawn through a joined
    // list so far and the joined lists kept.
    bool m_bJoinOutlineRuns = true;
    qint64 joinedOutlineDraws() const { return m_outlineBatches.joinedDraws(); }
    int joinedOutlineLists() const { return m_outlineBatches.listCount(); }
    // Redraws asked for so far (each Redraw, at once or scheduled; scheduled
    // ones may share one paint).
    qint64 m_nRedrawRequests = 0;
    // Of them, those painted at once, inside the caller.
    qint64 m_nRedrawsAtOnce = 0;

    // ---- Painter overlays (opengldraweroverlays.cpp) --------------------------
    // Legends of the drawables and of the simulations of the view; ends a
    // drag of a legend that is no longer drawn.
    void drawAnnotations(QPainter& painter);
    // Draws the legends, directly or (many, in a paint of the event loop's)
    // from their layer.
    void drawLegends(const QVector<CAnnotationColormap*>& legends, QPainter& painter);
    // The legends the view shows, in their drawing order.
    QVector<CAnnotationColormap*> shownLegends() const;
    // Those a legend layer holds: all but the one being dragged.
    QVector<CAnnotationColormap*> layerLegends() const;
    // The axis triad in the lower left corner.
    void drawAxes(QPainter& painter);
    // The pivot marker: a small triad with a dot at the world point.
    void drawCoordinateAxisAt(QPainter& painter, const DVector3D& point);
    // One triad of the view's axes at the origin with the painter's pen and
    // brush; the axis labels in the painter's font scaled by 'scale'.
    // With 'inside', each label is moved as little as needed to lie whole
    // within it (the corner triad's X pointing left would be cut at the edge).
    void renderAxisTriadAt(QPainter& painter, const QPoint& origin, qint64 length, double scale, bool dot,
                           const QRect& inside = QRect());
    // The scale bar; nothing when half the widget's width in world units is
    // not positive and finite.
    void drawScaling(QPainter& painter);
    // Markers and "Min"/"Max" labels of the view's extreme points.
    void drawExtremePointLabels(QPainter& painter);
    bool isRubberBandShown() const;
    void drawRubberBand(QPainter& painter);
    // The widget pixel of a world point; false when the box has no width or
    // no height.
    bool screenPosition(const DVector3D& point, QPoint* position) const;

    // Milliseconds since the epoch; tests replace it.
    std::function<qint64()> m_clock;

    // ---- State (the pane, the input handlers and the tests set it) ----------
    bool m_bActive = false;
    qint64 m_nViewId = -1;
    OglMouseMode_e m_eMouseMode = OGL_MOUSE_SELECT;
    QTimer* m_pTimer = nullptr;
    CLineDrawable* m_pMeasureLine = nullptr;
    // Order of display types in the first surface pass.
    QVector<int> m_listDisplayTypeOrder{5, 6, 0, 1, 4, 3, 2};
    // Display while moving: 0 unchanged, 1 wireframe, 2 bounding boxes.
    int m_nDemotionMode = 0;
    bool m_bDemoted = false;
    QHash<IDrawable*, DisplayType_e> m_hashDemotedDisplayType;
    qint64 m_nMeasurePointIndex = -1;
    qint64 m_nWidth = -1;
    qint64 m_nHeight = -1;
    double m_dLeft = -2, m_dRight = 2, m_dTop = 2, m_dBottom = -2;
    double m_dNear = -2000, m_dFar = 2000;
    QMatrix4x4 m_matProjection;
    QMatrix4x4 m_matView;
    DVector3D m_vRotationPivot{0, 0, 0};
    DVector3D m_vRotationAxis{0, 0, 0};
    double m_dRotationAngle = 0;
    double m_dScreenRotationAngle = 0;
    QPoint m_ptMouse, m_ptMouseGlobal, m_ptMousePress;
    QPointF m_ptPanStep;
    bool m_bMouseInside = false;
    QRect m_rectRubberBand;
    bool m_bLeftButton = false, m_bMiddleButton = false, m_bRightButton = false;
    QVector<int> m_listPressedKeys;
    bool m_bCameraPending = false;
    SCamera m_sPendingCamera;
    qint64 m_nPendingFitMode = -1;
    SCameraOperator m_sCameraOperator;
    QVector<ISelectable*> m_listHoverSelectables;
    qint64 m_nHoverIndex = -1;
    DVector3D m_vPointUnderMouse{0, 0, 0};
    QString m_sSelectableStatusUnder;
    // The simulation of the selectable under the mouse, -1 for none.
    qint64 m_nSimulationUnderMouse = -1;
    IVector3D m_vIJKUnderMouse{0, 0, 0};
    double m_dValueUnderMouse;
    QString m_sVariableUnderMouse, m_sValueTextUnderMouse;
    bool m_bPointUnderMouse = false;
    qint64 m_nAnnotationUnderMouse = -1;
    CAnnotation* m_pDraggedAnnotation = nullptr;
    QOpenGLTexture* m_pTexture = nullptr;
    QOpenGLFramebufferObject* m_pOutlineFbo = nullptr;
    // The background copyBackground() copies, the brush and pixel ratio it
    // was painted with, and whether a copy failed on this driver.
    QOpenGLFramebufferObject* m_pBackgroundFbo = nullptr;
    QBrush m_backgroundFboBrush;
    qreal m_dBackgroundFboRatio = 0.0;
    bool m_bBackgroundCopyFailed = false;
    // Set once the first frame is on the screen.
    bool m_bBackgroundCopyAllowed = false;
    // Whether a paint now is the first frame of a view with nothing in it
    // (no case, no drawable, the triad's axes upright or end-on, no scale
    // bar, one pixel a point), which is painted as one picture.
    bool paintsFirstFrameAsPicture() const;
    bool m_bImageMode = false;
    QBrush m_brushImageBackground;
    bool m_bImageAxes = false, m_bImageAnnotations = false, m_bImageScaling = false;
    // 0 ordinary, 1 camera change only, 2 data change (every paint still
    // prepares the drawables that want it).
    int m_nRepaintKind = 0;
    qint64 m_nLastWheelTime = 0;
    qint64 m_nPivotShownTime = 0;
    bool m_bHasSimulation = false;
    bool m_bSimulationListDirty = true;
    // Preparation of drawables: the flags of a running preparation and the pool.
    CDrawablePreparation m_preparation;
    // Drawables whose preparation threw in this paint: not drawn.
    QSet<IDrawable*> m_setUnprepared;

signals:
    void SignalCameraChange(CameraOperator_e operation, const SCameraOperator& cameraOperator);
    void SignalMode(OglMouseMode_e mode);
    void SignalActivated();
    void SignalPopupMenu();
    void SignalPointSelected(DVector3D point, IVector3D ijk);

public slots:
    void SlotCameraChange(CameraOperator_e operation, const SCameraOperator& cameraOperator);
    void SlotMode(OglMouseMode_e mode);
    void SlotTimerUpdate();
    void SlotSelectableDeleted(ISelectable* selectable);
    void SlotSelectableCreated(ISelectable* selectable);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    bool event(QEvent* event) override;
    void paintGL() override;

private:
    // Deletes the GL objects of the widget's context (the colormap texture and
    // the outline framebuffer) with the context current.
    void releaseContextResources();
    // Rebuilds the projection from the box (while an image renders, from the
    // part of the box its current tile shows).
    void updateProjection();
    // The background, the scene and the overlays of one paint.
    void paintFrame();
    // Fills the widget's framebuffer with the preferences' background by
    // copying it from a framebuffer of one sample per pixel, painted once for
    // the widget's size and that brush: the painter's fill shades every
    // pixel of the multisampled view at each frame, the copy writes what the
    // fill would. False, with nothing drawn, where it cannot (a brush with
    // translucent colours, a driver without framebuffer blits). Not used
    // for a view's first frame.
    bool copyBackground();
    // The context current with the paint's target bound: the widget's
    // framebuffer, or the tile of the image being rendered.
    void makeTargetCurrent();
    // What a paint's painters draw on: the widget's framebuffer, or the tile
    // of the image being rendered. A painter gets the widget's pen and font,
    // and on a tile coordinates with the whole image's top left corner at
    // (0, 0).
    QPaintDevice* paintTarget();
    void placePainter(QPainter& painter) const;
    // The size the overlays lay themselves out in: the widget's, or the image's.
    QSize drawingSize() const;
    // A camera operation: kind 1 unless a full redraw is pending, and an update.
    void markCameraOnly();
    // The box after a change, or false (and the box unchanged) when it
    // would be empty, inverted or not finite.
    bool setBox(double left, double right, double top, double bottom);
    // Ends the program after a broken-driver report.
    void driverFailure(const QString& boxText, const QString& line);
    // Widens the corners with the visible drawables of the selectables under
    // the simulation's transforms, each after 'view'; true when any was measured.
    // Visible drawables not prepared since they changed are prepared first;
    // each widens the corners by its drawn points and by its box.
    bool measureSelectables(const QVector<ISelectable*>& selectables, qint64 simulationId, const QMatrix4x4& view,
                            double* minimum, double* maximum);
    // Widens the corners with the box of the simulation's grids under its
    // transforms, each after 'view'; true when it has grids with points.
    bool measureGrids(qint64 simulationId, const QMatrix4x4& view, double* minimum, double* maximum);
    // Fits the selectables of each simulation (id, list) and moves a pivot
    // lying outside them to their centre. With 'gridsOfBlank', a simulation
    // none of whose drawables is visible counts with the box of its grids,
    // at which its import looked.
    void fitSelectables(const QVector<QPair<qint64, QVector<ISelectable*>>>& groups, bool gridsOfBlank = false);
    // The depth range: the default, widened to hold the boxes of the visible
    // drawables as the view matrix sees them.
    void fitDepthRange();
    void demote(bool moving);
    // The overlays of a paint in their order, as image mode and movement
    // allow, with a painter of their own on the paint's target or with the
    // given one.
    void drawOverlays(bool moving);
    void drawOverlays(QPainter& painter, bool moving);
    // Paints the background and the overlays on the processor into one
    // picture and gives it to the framebuffer in one draw: the software
    // rasteriser then prepares the state of one draw for the first frame
    // instead of those of the background's gradient, the triad's lines and
    // its letters (some 10 ms of the window's start). The same pixels as the
    // view's own frames, the gradient to a level of a channel.
    void paintFirstFrameAsPicture();
    // Where the ends of the triad's axes of the given length lie from its
    // origin, seen with the view's rotation.
    std::array<QPoint, 3> axisTriadOffsets(qint64 length) const;
    QVector<IDrawable*> viewDrawables() const;
    // One step of "Zoom In" or "Zoom Out" about the centre when the binding is
    // active, sent to the linked views.
    void zoomByBindings();
    // The button flags from the buttons an event says are held.
    void takeButtons(Qt::MouseButtons buttons);
    // The hover candidate, when the index lies inside the list and the entry is set.
    ISelectable* hoverCandidate() const;
    // The candidate when it takes the view's input itself.
    ISelectable* inputCandidate() const;
    // The pick square around the pointer.
    QRect pickSquare() const;
    // Shows the measurement distance in the status bar; returns the four numbers' text.
    QString measureDistanceText(const char* format) const;
    // The end of the two box selections: the chosen of all the simulation's
    // selectables become selected (added to the selection with Control).
    void finishBoxSelection(qint64 simulationId, const QVector<ISelectable*>& all,
                            const QVector<ISelectable*>& chosen);

    // While an image renders: the tile it renders into, the part of the
    // image the tile holds and the image's size, in pixels.
    CImageTile* m_pImageTile = nullptr;
    // The tile sees the whole image's box through a viewport that places it.
    bool m_bTileByViewport = false;
    // An image is being rendered (also between its tiles).
    bool m_bImageRendering = false;
    // The widget's own framebuffer as the painters' device (made at the first paint).
    std::unique_ptr<CSurfaceTarget> m_pSurfaceTarget;
    QRect m_rectImageTile;
    QSize m_sizeImagePixels;

    std::mutex m_mutexPaint;
    bool m_bDriverFailed = false;
    // Inside QOpenGLWidget's handling of a resize or show, where it paints
    // its framebuffer at once.
    bool m_bSettingUp = false;
    QTimer* m_pAfterEventsTimer = nullptr;
    bool m_bEventPaint = false;
    CLegendLayer* m_pLegendLayer = nullptr; // a child of the view
    bool m_bPaintAtOnce = false;
    bool m_bPainting = false;
    // The surface passes gather the outline runs a frame draws and build
    // their joined lists (within the budget), drawing nothing: a turn's
    // last part, once every drawable's own lists are built, so that the
    // frames do not draw the runs list by list while they join them.
    bool m_bDryPass = false;
    bool m_bListBudget = false;
    bool m_bListsLeft = false;
    bool m_bLegendsLeft = false;
    qint64 m_nListBuildNs = 0;
    // What this paint or turn may spend on arrays and lists.
    qint64 m_nListBudgetNs = 0;
    // What the last paint with a budget took besides its lists.
    qint64 m_nFrameCostNs = 0;
    // The work between frames (the lists a paint left, the legend layer's
    // slices) runs in turns of the window's loop, one piece a turn: the
    // window's timers and input run between two pieces, and a frame the
    // window has waiting is drawn before the next piece.
    QTimer* m_pBetweenFramesTimer = nullptr;
    bool m_bListTurnsWanted = false;
    bool m_bLegendSliceNext = false;
    bool m_bWaitedForFrame = false;
    // The list building turns taken, and the drawables whose lists a turn
    // could not build since the last paint.
    qint64 m_nListBuildTurns = 0;
    QSet<IDrawable*> m_setListsNotBuilt;
    // The outlines and wireframes drawn in runs (its lists are this widget's context's),
    // and whether this frame draws them so.
    COutlineBatches m_outlineBatches;
    bool m_bJoinOutlines = false;
    // Prepares the drawables' arrays, within this frame's budget for lists
    // where it has one; the result holds those left out of this frame
    // (whose preparation threw, or that wait for the next frame).
    QSet<IDrawable*> prepareWithinBudget(const QVector<IDrawable*>& dirty);
    // Draws the drawable, unless its lists are to be built and this frame's
    // budget for that is spent.
    void drawWithinBudget(IDrawable* drawable, bool overlay);
    // A paint's budget for arrays and lists: what the last one left of the
    // whole budget, with a floor.
    qint64 frameListBudgetNs() const;
    // After a paint that left lists: a turn prepares arrays and builds lists
    // within its budget, then the joined outlines (see m_bDryPass); the
    // next turn goes on until none is left, when the view is drawn again.
    void buildListsBetweenFrames();
    // Asks for a turn between frames, and runs one piece of the work in it.
    void askBetweenFrames();
    void runBetweenFrames();
    // The view repaints once the window's timers and input already waiting
    // have run.
    void updateAfterEvents();
};
