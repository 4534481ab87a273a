// CCoordinateSurfaceDrawable draws the plane cut of a coordinate surface in
// one view: the cut points of its plane intersector become a surface (outline
// loops, wireframe, shaded triangles or nodes) coloured by any field carried
// along the cut edges, thresholded and hole-hidden, or vector glyphs at the
// points that stand once per cut edge, or contour lines over the cut
// triangles (the stages of CCloudSurfaceDrawable). GUI thread only.
#pragma once

#include "render/cloudsurfacedrawable.h"

class CPlaneIntersector;

class CCoordinateSurfaceDrawable : public CCloudSurfaceDrawable
{
    Q_OBJECT

public:
    CCoordinateSurfaceDrawable(qint64 simulationId, qint64 viewId, qint64 itemId);

    // Without an intersector there is always something to refresh, and
    // nothing is prepared.
    bool isDataRefresh() const override;
    void prepareArrays() override;
    // Position always; then, for a pick whose subject is still at its place
    // in the intersector, the scalar's name and its value there (a contour
    // pick answers its level). Without a value: DBL_MAX.
    void getGLIdPoint(CGLPoint* point, DVector3D& position, IVector3D& ijk, QString& name, double& value,
                      QString& valueText) override;
    void prepareSurfaceGeometry() override;

    // The plane cut of the owning coordinate surface; not owned.
    CPlaneIntersector* m_pIntersector = nullptr;

protected:
    bool hasClouds() const override;
    QVector<SCloud> cloudEntries() const override;
    qint64 staleCloudCount() const override;
    void refreshClouds() override;
    quint64 cloudRevision() const override;
    // The item of the subject selectable.
    qint64 entryItemId(int entry, qint64 id) const override;
    // By the solution's kind: (I, J, K) for a structured one.
    NodeAccess_e entryNodeAccess(int entry, qint64 itemId, ISolution* solution) const override;
    qint64 surfaceHolePosition() override;
    // The unit plane normal.
    DVector3D glyphNormal(const SCloud& cloud, int p) const override;
    DVector3D contourNormal() const override;
    double glyphColumn(int entry) const override;

private:
    DVector3D unitNormal() const;
};
