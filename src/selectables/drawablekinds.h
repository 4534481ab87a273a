// CDrawableKinds answers IDrawableKinds with the drawable and selectable
// classes of the render and selectable folders: it makes point clouds, lines
// and point markers, and reads point clouds, boundary-condition surfaces,
// coordinate surfaces and block surfaces. The selectable manager installs the one instance.
#pragma once

#include "simulation/drawablekinds.h"

class CDrawableKinds : public IDrawableKinds
{
public:
    IDrawable* createPointCloudDrawable(const QVector<DVector3D>& points, qint64 simulationId, qint64 viewId,
                                        qint64 itemId) override;
    IDrawable* createLineDrawable(qint64 simulationId, qint64 viewId, qint64 itemId) override;
    IDrawable* createPointDrawable(qint64 simulationId, qint64 viewId, qint64 itemId) override;
    void setPointCloudPoints(IDrawable* drawable, const QVector<DVector3D>& points) override;
    void setLinePoint(IDrawable* drawable, int index, const DVector3D& point) override;
    void setPointPosition(IDrawable* drawable, const DVector3D& position) override;
    void setPointSize(IDrawable* drawable, double size) override;
    SurfaceKind_e getSurfaceKind(IDrawable* drawable) const override;
    QVector<DVector3D> preparedPoints(IDrawable* drawable) const override;
    bool buildSurfaceSampleGeometry(IDrawable* drawable, QVector<DVector3D>& vertices, QVector<qint64>& nodeIds,
                                    QVector<unsigned int>& indices, double timeCode) const override;
    bool getStructuredSurfacePatch(IDrawable* drawable, int& constantDirection, IVector3D& constantValue,
                                   IVector3D& ijkMin, IVector3D& ijkMax) const override;
    bool isCoordinateSurface(const ISelectable* selectable) const override;
    CPlaneIntersector* getPlaneIntersector(const ISelectable* selectable) const override;

    // The instance the selectable manager installs.
    static CDrawableKinds* instance();
};
