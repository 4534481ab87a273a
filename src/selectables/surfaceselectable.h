// CSurfaceSelectable is the selectable of a surface of a structured block:
// a patch on which one index is constant, drawn by one block surface
// drawable. It moves the patch, switches it between nodes and cells, sweeps
// it through the block as an animation and tells whether two surfaces touch.
#pragma once

#include "core/coreenums.h"
#include "core/ivector3d.h"
#include "selectables/selectable.h"
#include "simulation/indexsurface.h"

#include <QVector>

class CSurfaceDrawable;

class CSurfaceSelectable : public CSelectable, public IIndexSurface
{
    Q_OBJECT

public:
    // The item's whole K = 0 patch.
    CSurfaceSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 itemId, bool addToManager);
    // A whole face of the item.
    CSurfaceSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 itemId, Face_e face,
                       bool addToManager);
    CSurfaceSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 itemId, Direction_e direction,
                       qint64 index, IVector3D ijkMin, IVector3D ijkMax, bool addToManager);
    ~CSurfaceSelectable() override;

    QByteArray saveIdentification() const override;
    bool isMatchIdentification(QByteArray bytes) const override;
    QString getStatusbarString() const override;
    QString getColumnText(qint64 column) const override;
    ISelectable* createDuplicate(qint64 viewId, qint64 itemId) override;
    void setDisplayOnNodes(bool onNodes, bool withAttached) override;
    // The cut, range, extremes and integrals of the surface's one-layer
    // IJK range (no main-selectable test).
    void calculatePlaneIntersection(double timeCode, DVector4D plane, QVector<DVector3D>& points,
                                    QVector<IVector3D>& nodeA, QVector<IVector3D>& nodeB, QVector<double>& factors,
                                    QVector<IVector3D>& triangles, QVector<QVector<qint64>>& polygons,
                                    QVector<qint64>& uniquePoints) const override;
    QPair<double, double> calculatePlaneNormalRange(DVector3D normal, double timeCode) const override;
    SScalarExtreme getScalarExtreme(qint64 variableId) const override;
    // Over the quadrilateral faces; the normal follows the corner order.
    SScalarIntegral integrateScalar(qint64 scalarId, qint64 uId, qint64 vId, qint64 wId,
                                    double timeCode) const override;
    // The surface as a wall: pressure and (with a temperature) viscous
    // forces of the fluid on it and their moments. The normal is turned
    // towards the fluid on blocks of either handedness, so the pressure
    // force points out of the fluid, into the body.
    QVector<SForceSegment> integrateForce(DVector3D direction, QPointF breakpoints, qint64 count, DVector3D pivot,
                                          qint64 pressureId, qint64 uId, qint64 vId, qint64 wId,
                                          qint64 temperatureId, qint64 factorId, double timeCode) override;
    // Both made ready here and computed by the work on any thread: the
    // values of the surface's layers read as arrays (a formula's evaluated
    // over the layers first), the grid's points of a layer read once.
    std::unique_ptr<CIntegralWork> prepareScalarIntegral(qint64 scalarId, qint64 uId, qint64 vId, qint64 wId,
                                                         double timeCode, SScalarIntegral* out) const override;
    std::unique_ptr<CIntegralWork> prepareForceIntegral(DVector3D direction, QPointF breakpoints, qint64 count,
                                                        DVector3D pivot, qint64 pressureId, qint64 uId, qint64 vId,
                                                        qint64 wId, qint64 temperatureId, qint64 factorId,
                                                        double timeCode, QVector<SForceSegment>* out) override;

    virtual void setConstantDirection(Direction_e direction);
    Direction_e getConstantDirection() const override;
    virtual void setConstantValue(Direction_e direction, qint64 value);
    virtual void setConstantValue(IVector3D value);
    virtual IVector3D getConstantValue() const;
    qint64 getConstantValue(Direction_e direction) const override;
    virtual void setIJKMin(IVector3D value);
    virtual void setIJKMin(Direction_e direction, qint64 value);
    IVector3D getIJKMin() const override;
    virtual void setIJKMax(IVector3D value);
    virtual void setIJKMax(Direction_e direction, qint64 value);
    IVector3D getIJKMax() const override;
    virtual DVector3D getXYZ() const;
    virtual void setFace(qint64 face);
    // The face the surface stands for, worked out from its constant index
    // when none was set; -1 when it is no whole face.
    virtual qint64 getFace() const;
    // The name of the boundary condition the surface shows; empty when it
    // shows none.
    virtual QString getBoundaryConditionName() const { return QString(); }

    // Truncate toward zero, then act as setIJKMin and setIJKMax.
    void setXYZMin(DVector3D value);
    void setXYZMax(DVector3D value);
    // Whether the two surfaces are whole faces sharing an edge.
    bool isAdjacent(CSurfaceSelectable* other);
    bool createBinaryTree();
    void setAnimating(bool on);
    // Moves the sweep by frames (negative: against its direction).
    void advanceAnimByFrames(qint64 frames);

    CSurfaceDrawable* getSurfaceDrawable() const { return m_pDrawable; }

    // The surfaces whose animation is on, in switch-on order.
    static QVector<CSurfaceSelectable*> s_animatingSurfaces;

    // ---- Fields ------------------------------------------------------------
    CSurfaceDrawable* m_pDrawable = nullptr;
    qint64 m_nFace = -1;
    qint64 m_nSweepMin = 1;
    qint64 m_nSweepMax = 1;
    bool m_bSweepRangeSet = false;
    // One frame moves the surface by speed × 0.5 % of the sweep range.
    qint64 m_nSweepSpeed = 8;
    bool m_bAnimating = false;
    bool m_bSweepForward = true;
    // 1 ping-pong; anything else loops.
    int m_nSweepMode = 0;
    double m_dSweepPosition = 1.0;
    bool m_bStartSaved = false;
    Direction_e m_eSavedDirection = DIRECTION_I;
    qint64 m_nSavedIndex = 0;

protected:
    // The item's dimension vector, (0, 0, 0) when the simulation or item is missing.
    IVector3D itemDimension(bool* found = nullptr) const;
    // The one-layer IJK range of the surface.
    void layerRange(IVector3D& lower, IVector3D& upper) const;

private:
    void initialise(CSurfaceDrawable* drawable);
};
