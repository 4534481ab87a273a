// CCoordinateSurfaceSelectable stands for one plane that cuts other
// selectables of its view: it owns the plane intersector that keeps the
// plane, the subjects and their cut clouds, and the drawable that shows the
// cut; its analysis questions are answered by the intersector.
#pragma once

#include "selectables/selectable.h"

class CCoordinateSurfaceDrawable;
class CPlaneIntersector;

class CCoordinateSurfaceSelectable : public CSelectable
{
    Q_OBJECT

public:
    CCoordinateSurfaceSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 itemId,
                                 bool addToManager);
    ~CCoordinateSurfaceSelectable() override;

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

    CPlaneIntersector* getIntersector() const { return m_pIntersector; }
    CCoordinateSurfaceDrawable* getDrawable() const { return m_pDrawable; }

private:
    CPlaneIntersector* m_pIntersector = nullptr;
    CCoordinateSurfaceDrawable* m_pDrawable = nullptr;
};
