// IDrawableKinds reaches the drawable and selectable kinds defined above this
// folder that data filters need by kind: it makes the point cloud, line and
// point marker drawables of a filter's display (each registers itself with
// the drawable manager for its view and simulation when made; the filter
// owns it and ends it with startDelete), and reads the geometry of the point
// cloud, boundary-condition surface, coordinate-surface and block-surface
// kinds. The
// selectable manager installs it at start-up; until then DrawableKinds() is
// null and filters show nothing and find no surfaces.
#pragma once

#include "core/dvector3d.h"
#include "core/ivector3d.h"

#include <QVector>

class CPlaneIntersector;
class IDrawable;
class ISelectable;

class IDrawableKinds
{
public:
    // The kinds of drawables a sampled surface can come from.
    enum SurfaceKind_e
    {
        SURFACE_NONE = 0,
        SURFACE_POINT_CLOUD = 1,
        SURFACE_BC = 2,
        SURFACE_COORDINATE = 3,
        SURFACE_STRUCTURED = 4,
    };

    virtual ~IDrawableKinds();

    virtual IDrawable* createPointCloudDrawable(const QVector<DVector3D>& points, qint64 simulationId,
                                                qint64 viewId, qint64 itemId) = 0;
    // A line whose two points start at (0, 0, 0).
    virtual IDrawable* createLineDrawable(qint64 simulationId, qint64 viewId, qint64 itemId) = 0;
    virtual IDrawable* createPointDrawable(qint64 simulationId, qint64 viewId, qint64 itemId) = 0;
    // Replace the points of a point cloud, point 0 or 1 of a line (marking
    // its vertices changed), the place of a point marker, the point size (in
    // pixels) of a marker or a point cloud; other drawables are left alone.
    virtual void setPointCloudPoints(IDrawable* drawable, const QVector<DVector3D>& points) = 0;
    virtual void setLinePoint(IDrawable* drawable, int index, const DVector3D& point) = 0;
    virtual void setPointPosition(IDrawable* drawable, const DVector3D& position) = 0;
    virtual void setPointSize(IDrawable* drawable, double size) = 0;

    virtual SurfaceKind_e getSurfaceKind(IDrawable* drawable) const = 0;
    // A point cloud's points, or a coordinate-surface drawable's vertex
    // positions, after preparing its arrays; empty for other kinds.
    virtual QVector<DVector3D> preparedPoints(IDrawable* drawable) const = 0;
    // A boundary-condition surface's sample geometry at the time code (the
    // lowest double: the drawable's current time): one vertex per polygon
    // corner with its grid node, and the fan triangles; false for other
    // kinds or without vertices.
    virtual bool buildSurfaceSampleGeometry(IDrawable* drawable, QVector<DVector3D>& vertices,
                                            QVector<qint64>& nodeIds, QVector<unsigned int>& indices,
                                            double timeCode) const = 0;
    // A block surface's patch: the constant direction (0 I, 1 J, 2 K), the
    // constant index (in that component of constantValue) and the IJK range;
    // false for other kinds.
    virtual bool getStructuredSurfacePatch(IDrawable* drawable, int& constantDirection, IVector3D& constantValue,
                                           IVector3D& ijkMin, IVector3D& ijkMax) const = 0;
    // Whether the selectable is a coordinate surface, and its plane
    // intersector (null when it has none, or is another kind).
    virtual bool isCoordinateSurface(const ISelectable* selectable) const = 0;
    virtual CPlaneIntersector* getPlaneIntersector(const ISelectable* selectable) const = 0;

    // Makes the implementation reachable through DrawableKinds(); null removes it.
    static void install(IDrawableKinds* kinds);
};

// The installed implementation, or null.
IDrawableKinds* DrawableKinds();
