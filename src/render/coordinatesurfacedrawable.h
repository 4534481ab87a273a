// CCoordinateSurfaceDrawable draws the plane cut of a coordinate surface in
// one view: the cut points of its plane intersector become a surface (outline
// loops, wireframe, shaded triangles or nodes) coloured by any field carried
// along the cut edges, thresholded and hole-hidden, or vector glyphs at the
// points that stand once per cut edge, or contour lines over the cut
// triangles. It draws through compiled display lists or raw vertex models,
// answers the view's draw limits and describes picked points. One group
// (surface, vectors, contours: the first shown) is prepared and drawn at a
// time, since the groups share one set of arrays. GUI thread only.
#pragma once

#include "render/drawable.h"
#include "render/surfacerawmodel.h"

#include <memory>

class CDisposer;
class CPlaneIntersector;
class ISolution;

class CCoordinateSurfaceDrawable : public CDrawable
{
    Q_OBJECT

public:
    CCoordinateSurfaceDrawable(qint64 simulationId, qint64 viewId, qint64 itemId);
    ~CCoordinateSurfaceDrawable() override;

    bool isDataRefresh() const override;
    bool isPrepareArrays() const override;
    void prepareArrays() override;
    void Draw(bool secondPass) override;
    void getDrawLimits(double* lower, double* upper, const QMatrix4x4& view) const override;
    // Position always; then, for a pick whose subject is still at its place
    // in the intersector, the scalar's name and its value there (a contour
    // pick answers its level). Without a value: DBL_MAX.
    void getGLIdPoint(CGLPoint* point, DVector3D& position, IVector3D& ijk, QString& name, double& value,
                      QString& valueText) override;

    // The stages; each fills CPU arrays only (and sets the line width).
    void prepareSurfaceGeometry();
    void prepareSurfaceSolution(qint64 repeat, bool vectorPoints);
    void prepareSurfaceThreshold(qint64 repeat, bool vectorPoints);
    // Leaves the value range that the value stage found.
    void prepareSurfaceVec(qint64 repeat, bool vectorPoints);
    void prepareVectorsGeometry();
    void prepareContoursGeometry();

    void setUniformData();
    void updatePointDisplayList();
    void updateWireframeDisplayList();
    void updateShadedDisplayList();
    void updateVectorDisplayList();
    void updateContourDisplayList();
    void updateSurfaceGeometry();
    void updateVectorsGeometry();
    void updateContoursGeometry();
    void updateSurfaceSolution(CSurfaceRawModel& model);
    void updateSurfaceThreshold(CSurfaceRawModel& model);
    void updateSurfaceVec(CSurfaceRawModel& model);

    // Which parts are shown; the surface takes precedence over vectors,
    // vectors over contours.
    bool isSurfaceShown();
    // The contour levels for the current count and colormap range.
    QVector<double> getContourLevels();

    // What the shared arrays hold: the part whose stage ran last.
    enum ArrayContent_e
    {
        ARRAYS_EMPTY,
        ARRAYS_SURFACE,
        ARRAYS_VECTORS,
        ARRAYS_CONTOURS,
    };

    // ---- Fields ------------------------------------------------------------
    // The plane cut of the owning coordinate surface; not owned.
    CPlaneIntersector* m_pIntersector = nullptr;
    std::unique_ptr<CSurfaceRawModel> m_surfaceModel;
    std::unique_ptr<CSurfaceRawModel> m_contourModel;
    std::unique_ptr<CSurfaceRawModel> m_vectorModel;
    QVector<DVector3D> m_vertexList;
    QVector<DVector3D> m_normalList;
    // Vectors only: per glyph vertex (-1, glyph number within its subject, corner).
    QVector<DVector3D> m_glyphCornerList;
    // Per vertex: threshold condition 1, condition 2, hole value.
    QVector<DVector3D> m_thresholdList;
    QVector<DVector3D> m_vectorList;
    QVector<float> m_outlineFlagList;
    QVector<float> m_valueList;
    QVector<unsigned int> m_lineIndexList;
    QVector<unsigned int> m_triangleIndexList;
    ArrayContent_e m_eArrayContent = ARRAYS_EMPTY;

private:
    // Solutions of one variable (or the hole variable), one per subject in
    // the intersector's order; null where there is none.
    struct SSubjectSolutions
    {
        QVector<ISolution*> solutions;
        QVector<bool> structured;
        bool has(int s) const { return s < solutions.size() && solutions.at(s); }
    };
    SSubjectSolutions fetchSolutions(qint64 variableId, CDisposer& disposer) const;
    // The hole variable's solutions for a position, or none.
    SSubjectSolutions fetchHoleSolutions(qint64 position, CDisposer& disposer) const;
    qint64 holeVariableId(qint64 position) const;
    // The hole position of the geometry, value, threshold and vector stages.
    qint64 surfaceHolePosition();
    bool isRecreateNeeded();
    void resetPickingRoot(const CTransform& transform);
    void setGLLineWidth();
    // Calls a compiled list and forgets the a_value it leaves behind.
    void callList(qint32 list);
};
