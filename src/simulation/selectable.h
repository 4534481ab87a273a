// ISelectable is what the views draw, pick and list in the item panel for the
// items of a simulation: a block, a face, a coordinate surface, a streamline
// set and so on. The selectable classes implement it above this folder;
// documents, items, drawables and panels talk to them only through it.
#pragma once

#include "colormap/colormap.h"
#include "core/datapack.h"
#include "core/dvector3d.h"
#include "core/dvector4d.h"
#include "core/transform.h"
#include "simulation/drawable.h"
#include "simulation/forcesegment.h"
#include "simulation/integralwork.h"
#include "simulation/scalarextreme.h"
#include "simulation/scalarintegral.h"

#include <QByteArray>
#include <QColor>
#include <QIcon>
#include <QMetaType>
#include <QObject>
#include <QPair>
#include <QPointF>
#include <QString>
#include <QVector>

#include <memory>

class CAnnotationColormap;
class QKeyEvent;
class QMouseEvent;
class QWheelEvent;

class ISelectable : public QObject, public CDataPack
{
    Q_OBJECT

public:
    ISelectable() = default;
    ~ISelectable() override = default;

    // While registered, destruction unregisters from the selectable manager.
    virtual void setIsRegistered(bool registered) = 0;
    virtual QByteArray saveDispToByteArray() const = 0;
    virtual bool loadDispFromByteArray(QByteArray bytes, double version) = 0;
    // Bytes that find the same selectable again after a reload.
    virtual QByteArray saveIdentification() const = 0;
    virtual bool isMatchIdentification(QByteArray bytes) const = 0;
    virtual void copySelectableData(const ISelectable* source) = 0;

    // Tree links: one parent, ordinary and attached children, possible parents.
    virtual ISelectable* getParent() const = 0;
    virtual void setParent(ISelectable* parent, bool attached) = 0;
    virtual bool getIsAttachedToParent() const = 0;
    virtual void setIsAttachedToParent(bool attached) = 0;
    virtual QVector<ISelectable*> getPossibleParentList() const = 0;
    virtual void addPossibleParent(ISelectable* parent) = 0;
    virtual void removePossibleParent(ISelectable* parent) = 0;
    virtual QVector<ISelectable*> getChildList() const = 0;
    virtual void addChild(ISelectable* child, bool attached) = 0;
    virtual void removeChild(ISelectable* child) = 0;
    // The selectable and those above it in its tree within the category mask
    // (-1: every category), climbing through attached links only when asked.
    virtual QVector<ISelectable*> getSelectableAbove(qint64 mask, bool climbAttached) = 0;
    // Own drawables, then the ordinary subtree's, then (when asked) the attached parts'.
    virtual QVector<IDrawable*> getDrawableList(bool withAttached) const = 0;
    // Whether a drawable of its own, of a child or of an attached child is
    // shown and has something to draw: the view draws something of it.
    virtual bool getDrawsAnything() const
    {
        for (IDrawable* drawable : getDrawableList(true))
            if (drawable->getVisible() && !drawable->getHasNothingToDraw())
                return true;
        return false;
    }

    virtual bool getIsMainSelectable() const = 0;
    virtual void setIsMainSelectable(bool main) = 0;
    virtual bool getIsSelected() const = 0;
    virtual void setIsSelected(bool selected) = 0;
    virtual bool getIsHighlighted() const = 0;
    virtual void setIsHighlighted(bool highlighted) = 0;
    virtual void doubleClicked() = 0;
    virtual qint64 getItemOrder() const = 0;
    virtual void setItemOrder(qint64 order) = 0;
    virtual QString getStatusbarString() const = 0;
    virtual void setStatusbarString(QString text) = 0;
    virtual void setColumnCount(qint64 count) = 0;
    virtual qint64 getColumnCount() const = 0;
    // Texts of the item panel's columns, pack keys "Column<n>".
    virtual QString getColumnText(qint64 column) const
    {
        return getParameterString(QString("Column%1").arg(column), QString());
    }
    virtual void setColumnText(qint64 column, QString text)
    {
        setParameter(QString("Column%1").arg(column), text, QString());
    }
    // The category bits of the selectable kind.
    virtual qint64 getMask() const { return -1000; }
    virtual void setMask(qint64 mask) = 0;
    virtual qint64 getBaseMask() const { return -1000; }
    virtual void setBaseMask(qint64 mask) = 0;
    virtual void setUnifyType(qint64 type) = 0;
    virtual qint64 getUnifyType() const = 0;
    virtual void copyPropertiesTo(ISelectable* target) const = 0;
    virtual void unifyToSelectable() const = 0;
    virtual qint64 getBaseDataDockMask() const = 0;
    virtual void setBaseDataDockMask(qint64 mask) = 0;
    virtual qint64 getSimulationId() const = 0;
    virtual void setSimulationId(qint64 simulationId) = 0;
    virtual qint64 getViewId() const = 0;
    virtual void setViewId(qint64 viewId) = 0;
    // The item the selectable shows (-1 for none) and its own id.
    virtual qint64 getItemId() const = 0;
    virtual void setItemId(qint64 itemId) = 0;
    virtual qint64 getId() const = 0;
    virtual void setId(qint64 id) = 0;
    // A registered copy for another view and item, display state included.
    virtual ISelectable* createDuplicate(qint64 viewId, qint64 itemId) = 0;
    virtual bool getIsMarked() const = 0;
    virtual void setIsMarked(bool marked) = 0;
    virtual QIcon getIcon() const = 0;

    // Display properties, kept in the drawables. Setters walk the drawable
    // list for their with-attached flag; getters read the list without
    // attached parts. Tri-states: 0 off, 1 mixed, 2 on; ids: -1 none, -2 mixed.
    // Brings the display up to date with the item's data.
    virtual void refresh() = 0;
    virtual bool getVisible(bool withAttached) const = 0;
    virtual void setVisible(bool visible, bool withAttached) = 0;
    // Whether setVisible changes nothing of the display state but the
    // visible flags of drawables of getDrawableList(true): Show and Hide
    // then keep the flags that turned for their undo step instead of a
    // snapshot of the case.
    virtual bool getIsVisibleInDrawables() const { return false; }
    virtual void setNodeVisible(bool visible, bool withAttached) = 0;
    virtual void setDisplayOnNodes(bool onNodes, bool withAttached) = 0;
    virtual bool getDisplayOnNodes() const = 0;
    virtual void setDisplayType(DisplayType_e type, bool withAttached) = 0;
    virtual DisplayType_e getDisplayType() const = 0;
    // Percent, 0 to 100.
    virtual void setAlphaValue(qint64 percent, bool withAttached) = 0;
    virtual void setDrawContours(bool draw, bool withAttached) = 0;
    virtual qint64 getDrawContours() const = 0;
    virtual void setContourCount(qint64 count, bool withAttached) = 0;
    virtual qint64 getContourCount() const = 0;
    virtual void setScalarVariable(qint64 variableId, bool withAttached) = 0;
    virtual qint64 getScalarVariable() const = 0;
    virtual void setVectorVariable(qint64 variableId, bool withAttached) = 0;
    virtual qint64 getVectorVariable() const = 0;
    virtual void setVectorPlane(qint64 plane, bool withAttached) = 0;
    virtual qint64 getVectorPlane() const = 0;
    virtual void setVectorSkip(qint64 skip, bool withAttached) = 0;
    virtual qint64 getVectorSkip() const = 0;
    virtual void setVectorHeadScale(double scale, bool withAttached) = 0;
    virtual double getVectorHeadScale() const = 0;
    virtual void setVectorBodyScale(double scale, bool withAttached) = 0;
    virtual double getVectorBodyScale() const = 0;
    virtual void setThresholdEnabled(bool enabled, bool withAttached) = 0;
    virtual qint64 getThresholdEnabled() const = 0;
    virtual void setThresholdVariable(qint64 variableId, bool withAttached) = 0;
    virtual qint64 getThresholdVariable() const = 0;
    virtual void setThresholdRange(QPointF range, bool withAttached) = 0;
    virtual QPointF getThresholdRange() const = 0;
    virtual void setGeometricColor(bool geometric, bool withAttached) = 0;
    virtual bool getGeometricColor() const = 0;
    virtual QVector<qint64> getVariableIdList() const = 0;
    virtual QPointF getVariableRange(bool& valid) const = 0;
    virtual DVector3D getMinimum(double& value) const = 0;
    virtual DVector3D getMaximum(double& value) const = 0;
    virtual DVector3D getXYZMinimum() const = 0;
    virtual DVector3D getXYZMaximum() const = 0;
    virtual void setShowHoles(bool show, bool withAttached) = 0;
    virtual void setShadeColor(const QColor& color, bool withAttached) = 0;
    virtual QColor getShadeColor() const = 0;
    virtual void setWireframeColor(const QColor& color, bool withAttached) = 0;
    virtual QColor getWireframeColor() const = 0;
    virtual void setLineThickness(const double& thickness, bool withAttached) = 0;
    virtual double getLineThickness() const = 0;
    virtual void setColormap(const CColormap& colormap, bool withAttached) = 0;
    virtual CColormap getColormap() const = 0;
    virtual ColormapName_e getColormapName() const = 0;
    virtual void setColormapRange(QPointF range, bool withAttached) = 0;
    virtual void setBindColormapToLocalRange(bool bind, bool withAttached) = 0;
    virtual qint64 getBindColormapToLocalRange() const = 0;
    virtual void backupColormap() = 0;
    virtual void restoreColormap() = 0;
    virtual QPointF getColormapRange(bool dataRange) const = 0;
    virtual void setShowTransformPreview(bool show, bool withAttached) = 0;
    virtual void setTransformPreview(CTransform transform) = 0;
    virtual CAnnotationColormap* getAnnotationColormap() const = 0;
    virtual bool getIsSupportAnnotationColormap() const = 0;

    // Analysis over what the selectable shows. These answer "nothing" here:
    // zero sums, no segments and the initial extreme record of getId.
    // Area, integral of S·n and flux of the scalar S carried by (U, V, W)
    // (-1: absent) at the time code.
    virtual SScalarIntegral integrateScalar(qint64 /*scalarId*/, qint64 /*uId*/, qint64 /*vId*/, qint64 /*wId*/,
                                            double /*timeCode*/) const
    {
        return SScalarIntegral();
    }
    // Forces and moments about the pivot over count - 1 slabs along the
    // direction between the plane constants breakpoints.x() and .y().
    virtual QVector<SForceSegment> integrateForce(DVector3D /*direction*/, QPointF /*breakpoints*/, qint64 /*count*/,
                                                  DVector3D /*pivot*/, qint64 /*pressureId*/, qint64 /*uId*/,
                                                  qint64 /*vId*/, qint64 /*wId*/, qint64 /*temperatureId*/,
                                                  qint64 /*factorId*/, double /*timeCode*/)
    {
        return {};
    }
    // The two integrals above made ready here (on the application thread)
    // for a run on any thread: the work's run writes the integral to *out,
    // which must outlive it. By default the integral is computed here, at
    // once, and the work does nothing.
    virtual std::unique_ptr<CIntegralWork> prepareScalarIntegral(qint64 scalarId, qint64 uId, qint64 vId, qint64 wId,
                                                                 double timeCode, SScalarIntegral* out) const
    {
        *out = integrateScalar(scalarId, uId, vId, wId, timeCode);
        return std::make_unique<CIntegralWork>();
    }
    virtual std::unique_ptr<CIntegralWork> prepareForceIntegral(DVector3D direction, QPointF breakpoints, qint64 count,
                                                                DVector3D pivot, qint64 pressureId, qint64 uId,
                                                                qint64 vId, qint64 wId, qint64 temperatureId,
                                                                qint64 factorId, double timeCode,
                                                                QVector<SForceSegment>* out)
    {
        *out = integrateForce(direction, breakpoints, count, pivot, pressureId, uId, vId, wId, temperatureId, factorId,
                              timeCode);
        return std::make_unique<CIntegralWork>();
    }
    // The smallest and largest value of the variable over the selectable.
    virtual SScalarExtreme getScalarExtreme(qint64 /*variableId*/) const
    {
        return SScalarExtreme(getId());
    }

    virtual QVector<qint64> getAnalyzeDataFilterList() const = 0;
    virtual void setAnalyzeDataFilterList(QVector<qint64> types) = 0;
    // Whether the selectable (or, for a main selectable, a child item's) may
    // be a subject of a coordinate surface, an iso-surface or an extreme search.
    virtual bool getCanAddToCoordinateSurface() const = 0;
    virtual bool getCanCalculatePlaneIntersection() const = 0;
    virtual void setCanCalculatePlaneIntersection(bool can) = 0;
    // Cuts the selectable's grid data by the plane a x + b y + c z + d = 0 at
    // the time code. Points, node A, node B, factors and unique points are
    // replaced by the cut; triangles and polygons are appended to (callers
    // pass them empty). Point k lies at factors[k]·A + (1 - factors[k])·B.
    // Here: nothing is cut and the lists stay as they came.
    virtual void calculatePlaneIntersection(double /*timeCode*/, DVector4D /*plane*/,
                                            QVector<DVector3D>& /*points*/, QVector<IVector3D>& /*nodeA*/,
                                            QVector<IVector3D>& /*nodeB*/, QVector<double>& /*factors*/,
                                            QVector<IVector3D>& /*triangles*/,
                                            QVector<QVector<qint64>>& /*polygons*/,
                                            QVector<qint64>& /*uniquePoints*/) const
    {
    }
    // The range of normal·x over the selectable's grid points; (1, 0), the
    // minimum above the maximum, when there is none (as here).
    virtual QPair<double, double> calculatePlaneNormalRange(DVector3D /*normal*/, double /*timeCode*/) const
    {
        return qMakePair(1.0, 0.0);
    }
    virtual bool getCanAddToISOSurface() const = 0;
    virtual bool getCanCalculateISOSurface() const = 0;
    virtual void setCanCalculateISOSurface(bool can) = 0;
    virtual bool getCanAddToScalarExtreme() const = 0;
    virtual bool getCanCalculateScalarExtreme() const = 0;
    virtual void setCanCalculateScalarExtreme(bool can) = 0;
    virtual bool getCanIntegrateScalar() const = 0;
    virtual void setCanIntegrateScalar(bool can) = 0;
    virtual bool getCanIntegrateForce() const = 0;
    virtual void setCanIntegrateForce(bool can) = 0;

    // Input of a 3D view offered to the selectable highlighted under the
    // pointer before the view acts on it. A selectable that takes input
    // answers true to getHandlesMouse and true from a hook that consumed its
    // event; the selectables here take none.
    virtual bool getHandlesMouse() const { return false; }
    virtual void setHandlesMouse(bool /*handles*/) {}
    virtual bool handleKeyPress(QKeyEvent* /*event*/) { return false; }
    virtual bool handleKeyRelease(QKeyEvent* /*event*/) { return false; }
    virtual bool handleMousePress(QMouseEvent* /*event*/) { return false; }
    virtual bool handleMouseMove(QMouseEvent* /*event*/) { return false; }
    virtual bool handleMouseRelease(QMouseEvent* /*event*/) { return false; }
    virtual bool handleMouseDoubleClick(QMouseEvent* /*event*/) { return false; }
    virtual bool handleWheel(QWheelEvent* /*event*/) { return false; }
};

// Signals and slots of the views, panels and docks carry selectables through
// queued connections; the start-up registers the type under this name.
Q_DECLARE_METATYPE(ISelectable*)
