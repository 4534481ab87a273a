// CCoordinateSurfaceSelectable stands for one plane that cuts other
// selectables of its view: it owns the plane intersector that keeps the
// plane, the subjects and their cut clouds, and the drawable that shows the
// cut; its analysis questions are answered by the intersector. It sweeps
// the plane as an animation and keeps its subjects in step with the view.
#pragma once

#include "selectables/selectable.h"

#include <QJsonObject>

class CCoordinateSurfaceDrawable;
class CPlaneIntersector;

class CCoordinateSurfaceSelectable : public CSelectable
{
    Q_OBJECT

public:
    CCoordinateSurfaceSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 itemId,
                                 bool addToManager);
    ~CCoordinateSurfaceSelectable() override;

    QByteArray saveDispToByteArray() const override;
    bool loadDispFromByteArray(QByteArray bytes, double version) override;
    // The base identification followed by the intersector's.
    QByteArray saveIdentification() const override;
    bool isMatchIdentification(QByteArray bytes) const override;
    QString getStatusbarString() const override;
    // "Normal: x, y, z" in column 0, "Value: offset" in column 1.
    QString getColumnText(qint64 column) const override;
    ISelectable* createDuplicate(qint64 viewId, qint64 itemId) override;
    SScalarIntegral integrateScalar(qint64 scalarId, qint64 uId, qint64 vId, qint64 wId,
                                    double timeCode) const override;
    QVector<SForceSegment> integrateForce(DVector3D direction, QPointF breakpoints, qint64 count, DVector3D pivot,
                                          qint64 pressureId, qint64 uId, qint64 vId, qint64 wId,
                                          qint64 temperatureId, qint64 factorId, double timeCode) override;
    SScalarExtreme getScalarExtreme(qint64 variableId) const override;
    // A coordinate surface is not cut by another: the lists stay as they came.
    void calculatePlaneIntersection(double timeCode, DVector4D plane, QVector<DVector3D>& points,
                                    QVector<IVector3D>& nodeA, QVector<IVector3D>& nodeB, QVector<double>& factors,
                                    QVector<IVector3D>& triangles, QVector<QVector<qint64>>& polygons,
                                    QVector<qint64>& uniquePoints) const override;
    // (1, 0): no range.
    QPair<double, double> calculatePlaneNormalRange(DVector3D normal, double timeCode) const override;
    // The data property "XYZ", (0, 0, 0) by default.
    virtual DVector3D getXYZ() const;

    // Drawables, subjects (by item name and mask) and the plane.
    QJsonObject saveDispToJson() const;
    bool loadDispFromJson(const QJsonObject& object, double version);

    // On: remembers the offset and joins the animating surfaces; off:
    // leaves them and puts the plane back at the remembered offset.
    void setAnimating(bool on);
    // Moves the offset by frames of the sweep (negative: against its
    // direction), looping or turning at the sweep bounds.
    void advanceAnimByFrames(qint64 frames);

    CPlaneIntersector* getIntersector() const { return m_pIntersector; }
    CCoordinateSurfaceDrawable* getDrawable() const { return m_pDrawable; }

    // The surfaces whose animation is on, in switch-on order.
    static QVector<CCoordinateSurfaceSelectable*> s_animatingSurfaces;

    CPlaneIntersector* m_pIntersector = nullptr;
    CCoordinateSurfaceDrawable* m_pDrawable = nullptr;
    double m_dSweepMin = 0.0;
    double m_dSweepMax = 0.0;
    bool m_bSweepRangeSet = false;
    // One frame moves the plane by speed × 0.5 % of the sweep range.
    qint64 m_nSweepSpeed = 8;
    bool m_bAnimating = false;
    bool m_bSweepForward = true;
    // 1 ping-pong; anything else loops.
    int m_nSweepMode = 0;
    bool m_bOffsetSaved = false;
    double m_dSavedOffset = 0.0;

public slots:
    // A deleted subject leaves the subject list.
    void SlotSelectableDeleted(ISelectable* selectable);
    // A changed examined selectable is cut again at the next use.
    void SlotSelectableChanged(ISelectable* selectable);
    // Follows the time code of the surface's view.
    void SlotSimulationTimeChanged(qint64 viewId, qint64 simulationId);

private:
    // Sets the offset range and the plane again with the offset clamped into it.
    void applyRange(QPointF range);
    void redrawView() const;
};
