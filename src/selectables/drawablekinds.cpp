// CDrawableKinds: the drawable kinds made and read for data filters.
#include "selectables/drawablekinds.h"

#include "render/coordinatesurfacedrawable.h"
#include "render/linedrawable.h"
#include "render/pointclouddrawable.h"
#include "render/pointdrawable.h"
#include "render/surfacedrawable.h"
#include "render/unsbcdrawable.h"
#include "selectables/coordinatesurfaceselectable.h"

// Lets code that knows only the IDrawableKinds interface make, change and read drawables without
// naming their classes. Creation hands back a plain new object and keeps no pointer to it. The
// setters and readers find the real class with dynamic_cast, so a null pointer or another kind of
// drawable is passed over or answered with an empty result. No state is kept between calls; the
// one instance is built on the first call here.
CDrawableKinds* CDrawableKinds::instance()
{
    static CDrawableKinds kinds;
    return &kinds;
}

IDrawable* CDrawableKinds::createPointCloudDrawable(const QVector<DVector3D>& points, qint64 simulationId,
                                                    qint64 viewId, qint64 itemId)
{
    return new CPointCloudDrawable(points, simulationId, viewId, itemId);
}

IDrawable* CDrawableKinds::createLineDrawable(qint64 simulationId, qint64 viewId, qint64 itemId)
{
    return new CLineDrawable(simulationId, viewId, itemId);
}

IDrawable* CDrawableKinds::createPointDrawable(qint64 simulationId, qint64 viewId, qint64 itemId)
{
    return new CPointDrawable(simulationId, viewId, itemId);
}

void CDrawableKinds::setPointCloudPoints(IDrawable* drawable, const QVector<DVector3D>& points)
{
    if (auto* cloud = dynamic_cast<CPointCloudDrawable*>(drawable))
        cloud->setXYZList(points);
}

void CDrawableKinds::setLinePoint(IDrawable* drawable, int index, const DVector3D& point)
{
    if (auto* line = dynamic_cast<CLineDrawable*>(drawable))
        line->setPoint(index, point);
}

void CDrawableKinds::setPointPosition(IDrawable* drawable, const DVector3D& position)
{
    if (auto* marker = dynamic_cast<CPointDrawable*>(drawable))
        marker->setXYZ(position);
}

// Markers and clouds both hold a size, written straight into the field; refresh() has to follow
// the write in both branches. Other kinds are left alone.
void CDrawableKinds::setPointSize(IDrawable* drawable, double size)
{
    if (auto* marker = dynamic_cast<CPointDrawable*>(drawable)) {
        marker->m_dPointSize = size;
        marker->refresh();
    } else if (auto* cloud = dynamic_cast<CPointCloudDrawable*>(drawable)) {
        cloud->m_dPointSize = size;
        cloud->refresh();
    }
}

// The first matching cast decides, so a class derived from another one tested here must be tested
// before its base. Null falls through to SURFACE_NONE.
IDrawableKinds::SurfaceKind_e CDrawableKinds::getSurfaceKind(IDrawable* drawable) const
{
    if (dynamic_cast<CPointCloudDrawable*>(drawable))
        return SURFACE_POINT_CLOUD;
    if (dynamic_cast<CUnsBCDrawable*>(drawable))
        return SURFACE_BC;
    if (dynamic_cast<CCoordinateSurfaceDrawable*>(drawable))
        return SURFACE_COORDINATE;
    if (dynamic_cast<CSurfaceDrawable*>(drawable))
        return SURFACE_STRUCTURED;
    return SURFACE_NONE;
}

QVector<DVector3D> CDrawableKinds::preparedPoints(IDrawable* drawable) const
{
    if (auto* cloud = dynamic_cast<CPointCloudDrawable*>(drawable)) {
        // The points are read after prepareArrays(), so the list returned is the one the drawable
        // has just prepared; the call works on the drawable although this method is const.
        cloud->prepareArrays();
        return cloud->getXYZList();
    }
    if (auto* surface = dynamic_cast<CCoordinateSurfaceDrawable*>(drawable)) {
        surface->prepareArrays();
        return surface->m_vertexList;
    }
    return {};
}

bool CDrawableKinds::buildSurfaceSampleGeometry(IDrawable* drawable, QVector<DVector3D>& vertices,
                                                QVector<qint64>& nodeIds, QVector<unsigned int>& indices,
                                                double timeCode) const
{
    const auto* bc = dynamic_cast<const CUnsBCDrawable*>(drawable);
    if (!bc) {
        // On failure the three lists are emptied, so a caller that reuses them does not see the
        // geometry of an earlier surface.
        vertices.clear();
        nodeIds.clear();
        indices.clear();
        return false;
    }
    return bc->buildSurfaceSampleGeometry(vertices, nodeIds, indices, timeCode);
}

bool CDrawableKinds::getStructuredSurfacePatch(IDrawable* drawable, int& constantDirection,
                                               IVector3D& constantValue, IVector3D& ijkMin, IVector3D& ijkMax) const
{
    const auto* surface = dynamic_cast<const CSurfaceDrawable*>(drawable);
    // Here the output arguments keep their former values on failure, so they may be read only
    // after a true result.
    if (!surface)
        return false;
    constantDirection = int(surface->m_eConstantDirection);
    constantValue = surface->m_constantValue;
    ijkMin = surface->m_ijkMin;
    ijkMax = surface->m_ijkMax;
    return true;
}

bool CDrawableKinds::isCoordinateSurface(const ISelectable* selectable) const
{
    return dynamic_cast<const CCoordinateSurfaceSelectable*>(selectable) != nullptr;
}

CPlaneIntersector* CDrawableKinds::getPlaneIntersector(const ISelectable* selectable) const
{
    const auto* surface = dynamic_cast<const CCoordinateSurfaceSelectable*>(selectable);
    // The pointer still belongs to the surface: callers must not delete it or keep it longer than
    // the selectable.
    return surface ? surface->getIntersector() : nullptr;
}
