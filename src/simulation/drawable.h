// IDrawable is an object that the 3D views draw: a point set, a surface, a
// line strip and the like. The base class and the drawable kinds implement it
// above this folder; the drawable registry, the selectables and the views
// reach them only through these operations.
#pragma once

#include "colormap/colormap.h"
#include "core/dvector3d.h"
#include "core/ivector3d.h"
#include "core/transform.h"

#include <QByteArray>
#include <QColor>
#include <QJsonObject>
#include <QObject>
#include <QPointF>
#include <QRunnable>
#include <QString>
#include <QVector>
#include <QtGlobal>

class CAnnotationColormap;
class CGLNode;
class CGLPoint;
class ISelectable;
class QMatrix4x4;

// The GLSL program a drawable is drawn with.
enum Shader_e : qint32
{
    SHADER_VECTOR = 1,     // vector glyphs
    SHADER_SURFACE = 2,    // surfaces, lines, points and shapes
    SHADER_SILHOUETTE = 3, // screen-space outline of selected and highlighted objects
};

// How a drawable shows its item.
enum DisplayType_e : qint32
{
    DISPLAY_OUTLINE = 0,
    DISPLAY_WIREFRAME = 1,
    DISPLAY_SHADED = 2,
    DISPLAY_SHADED_WIREFRAME = 3,
    DISPLAY_CONTOURS = 4,
    DISPLAY_NODES = 5,
    DISPLAY_VECTORS = 6,
};

// A drawable is a runnable so that its preparation can be queued on a pool;
// every drawable switches auto-delete off, so a pool never deletes one.
class IDrawable : public QRunnable
{
public:
    ~IDrawable() override = default;

    // Unregisters now and deletes later on the event loop.
    virtual void startDelete() = 0;
    // Frees the compiled display lists.
    virtual void clearDisplayLists() = 0;

    // Preparation: the view prepares a drawable when isDataRefresh is true,
    // or when it is visible and isPrepareArrays is true.
    virtual bool isDataRefresh() const = 0;
    virtual bool isPrepareArrays() const = 0;
    virtual void prepareArrays() = 0;
    virtual bool canPrepareArraysConcurrently() = 0;
    virtual void prepareArraysSerialHead() = 0;
    virtual void prepareArraysConcurrent() = 0;
    virtual void prepareArraysSerialTail() = 0;
    virtual void abandonConcurrentPrepare() = 0;
    // Asked by a paint that keeps to a frame's budget before it prepares:
    // a drawable whose preparation would build much on the GUI thread may
    // start that work on a pool thread and answer false while it runs; the
    // paint then leaves it out, and it has its view drawn again once the
    // work is done, whose result its next preparation takes. True when its
    // preparation can run now (every preparation outside such a paint runs
    // now and takes or waits for that work).
    virtual bool prepareArraysAside() { return true; }
    // True when the next Draw compiles display lists first (the view spreads
    // that work over several frames when there is much of it).
    virtual bool hasListsToBuild() const { return false; }
    // Compiles the display lists the next Draw would compile, drawing
    // nothing (the view builds them between its frames, its context
    // current); 'secondPass' when the drawable is drawn in the overlay
    // passes too (selected or highlighted).
    virtual void buildLists(bool /*secondPass*/) {}
    // True when it holds nothing the view could draw: its last preparation
    // left it no point, line or face (its grid is gone, its boundary has no
    // faces, its cut misses every block). False while a preparation is due,
    // and for the kinds that do not tell.
    virtual bool getHasNothingToDraw() const { return false; }

    // Display state as saved display bytes and as a display-state file entry.
    virtual QByteArray saveDispToByteArray() const = 0;
    virtual QJsonObject saveDispToJson() const = 0;
    virtual bool loadDispFromJson(const QJsonObject& object, double fileVersion) = 0;
    virtual bool loadDispFromByteArray(QByteArray bytes, double fileVersion) = 0;
    // Loads display bytes saved in this session over the display it holds
    // now, which it saved as `current` with nothing changed since (an undo's
    // way back): what the load leaves as it was stays prepared where the
    // drawable can tell; by default all is prepared again.
    virtual bool loadDispOverByteArray(QByteArray bytes, const QByteArray& current, double fileVersion)
    {
        (void)current;
        return loadDispFromByteArray(bytes, fileVersion);
    }

    // Identity: the drawable's own id, its view and simulation.
    virtual void setId(qint64 id) = 0;
    virtual qint64 getId() = 0;
    virtual void setViewId(qint64 viewId) = 0;
    virtual qint64 getViewId() = 0;
    virtual qint64 getSimulationId() = 0;
    // The owning selectable (not owned).
    virtual void setSelectable(ISelectable* selectable) = 0;
    virtual ISelectable* getSelectable() = 0;
    virtual QVector<ISelectable*> getSelectableList(qint64 mask, bool climbAttached) const = 0;

    virtual void setVisible(bool visible) = 0;
    // Visible and not force-invisible.
    virtual bool getVisible() = 0;
    // The flag setVisible sets, whether force-invisible or not.
    virtual bool getVisibleFlag() const = 0;
    virtual void setForceInvisible(bool invisible) = 0;
    virtual bool getForceInvisible() = 0;
    virtual void setNodeVisible(bool visible) = 0;
    virtual bool getNodeVisible() = 0;
    virtual void setDisplayOnNodes(bool onNodes) = 0;
    virtual bool getDisplayOnNodes() = 0;
    virtual void setDisplayType(DisplayType_e type) = 0;
    // Sets the type and its flags without checks or refresh (camera moves).
    virtual void setDisplayTypeNoRefresh(DisplayType_e type) = 0;
    virtual DisplayType_e getDisplayType() = 0;
    virtual DisplayType_e getAlternativeDisplayType() const = 0;
    virtual void setDrawWireframe(bool draw) = 0;
    virtual bool getDrawWireframe() = 0;
    virtual void setDrawShaded(bool draw) = 0;
    virtual bool getDrawShaded() = 0;
    virtual void setDrawNodes(bool draw) = 0;
    virtual bool getDrawNodes() = 0;
    virtual void setDrawOutlines(bool draw) = 0;
    virtual bool getDrawOutlines() = 0;
    virtual void setShowHoles(bool show) = 0;
    virtual bool getShowHoles() = 0;
    virtual void setDrawContours(bool draw) = 0;
    virtual bool isContoursShown() = 0;
    virtual bool getDrawContours() = 0;
    virtual void setDrawVectors(bool draw) = 0;
    virtual bool isVectorsShown() = 0;
    virtual bool getDrawVectors() = 0;
    // The view may show the alternative display type while the camera moves.
    virtual bool canUseAlternativeDisplayType() = 0;
    virtual void setContourCount(qint64 count) = 0;
    virtual qint64 getContourCount() = 0;
    virtual void setGeometricColor(bool geometric) = 0;
    virtual bool getGeometricColor() = 0;
    virtual void setThresholdEnabled(bool enabled) = 0;
    virtual bool getThresholdEnabled() = 0;
    virtual void setThresholdRange(QPointF range) = 0;
    virtual QPointF getThresholdRange() = 0;
    virtual void setShadeColor(const QColor& color) = 0;
    virtual QColor getShadeColor() = 0;
    virtual void setWireframeColor(const QColor& color) = 0;
    virtual QColor getWireframeColor() = 0;
    virtual void setLineThickness(const double& thickness) = 0;
    virtual double getLineThickness() = 0;
    virtual void setAlphaValue(double alpha) = 0;
    virtual double getAlphaValue() = 0;
    virtual void setVectorPlane(const qint64& plane) = 0;
    virtual qint64 getVectorPlane() = 0;
    virtual void setVectorSkip(qint64 skip) = 0;
    virtual qint64 getVectorSkip() = 0;
    virtual void setVectorHeadScale(double scale) = 0;
    virtual double getVectorHeadScale() = 0;
    virtual void setVectorBodyScale(double scale) = 0;
    virtual double getVectorBodyScale() = 0;
    virtual void setShowTransformPreview(bool show) = 0;
    virtual void setTransformPreview(const CTransform& transform) = 0;
    virtual bool isColoredBySolution() = 0;
    virtual void setColormap(const CColormap& colormap) = 0;
    virtual CColormap getColormap() = 0;
    virtual ColormapName_e getColormapName() = 0;
    virtual void setColormapRange(QPointF range) = 0;
    virtual QPointF getColormapRange() = 0;
    // The value range, preparing the solution first when it is stale.
    virtual QPointF getPreparedVariableRange() = 0;
    virtual void backupColormap() = 0;
    virtual void restoreColormap() = 0;
    virtual void setBindColormapToLocalRange(bool bind) = 0;
    virtual bool getBindColormapToLocalRange() = 0;
    virtual CAnnotationColormap* getAnnotationColormap() = 0;
    // The legend when one was made (asked for, set or stored); null when none
    // was, which shows nothing: a view walking its drawables for legends
    // makes none for the thousands that never had one.
    virtual CAnnotationColormap* getMadeAnnotationColormap() { return getAnnotationColormap(); }
    // The variables shown, -1 for none.
    virtual void setScalarVariable(qint64 variableId) = 0;
    virtual qint64 getScalarVariable() = 0;
    virtual qint64 getColorVariable() = 0;
    virtual void setVectorVariable(qint64 variableId) = 0;
    virtual qint64 getVectorVariable() = 0;
    virtual void setThresholdVariable(qint64 variableId) = 0;
    virtual qint64 getThresholdVariable() = 0;

    // secondPass: the view's second pass, drawn without the depth test.
    virtual void Draw(bool secondPass) = 0;
    virtual void getDrawLimits(double* lower, double* upper, const QMatrix4x4& matrix) const = 0;
    // Widens the limits by the box of the points it is to draw, read from
    // its data without preparing its arrays and mapped through the matrix,
    // for a zoom to fit before its next preparation; false when it cannot
    // tell that way.
    virtual bool getUnpreparedDrawLimits(double* lower, double* upper, const QMatrix4x4& matrix) const
    {
        (void)lower;
        (void)upper;
        (void)matrix;
        return false;
    }

    virtual void invalidateGeometry() = 0;
    virtual void invalidateSolution() = 0;
    virtual void invalidateThreshold() = 0;
    virtual void invalidateVectors() = 0;
    virtual void invalidateContours() = 0;
    // Invalidates every prepared part.
    virtual void refresh() = 0;

    virtual Shader_e getShader() = 0;
    virtual QPointF getVariableRange() = 0;
    virtual const DVector3D& getMinimum(double& value) = 0;
    virtual const DVector3D& getMaximum(double& value) = 0;
    // The bounding box.
    virtual const DVector3D& getXYZMinimum() = 0;
    virtual const DVector3D& getXYZMaximum() = 0;
    // Describes a picked item: position, structured index, label, value and value label.
    virtual void getGLIdPoint(CGLPoint* point, DVector3D& position, IVector3D& index, QString& label,
                              double& value, QString& valueLabel) = 0;
    virtual bool getIsSelected(bool checkSimulation) const = 0;
    virtual bool getIsHighlighted(bool checkSimulation) const = 0;
    // The root of the picking tree.
    virtual CGLNode* getGLNode() = 0;
    virtual CTransform getModelTransform() const = 0;
    // Widens low..high to the box of its corners mapped by the transform.
    virtual void updateLimit(CTransform transform, double* low, double* high) const = 0;
};

Q_DECLARE_INTERFACE(IDrawable, "IDrawable")
