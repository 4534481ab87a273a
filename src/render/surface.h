// CSurface is the drawable of a two-dimensional patch of a structured block:
// it fills plain arrays (positions, values, thresholds, arrows, contour
// segments) from the grid and the solutions, and turns them into display
// lists or GPU buffers when it is drawn. Subclasses define the patch.
#pragma once

#include "render/drawable.h"

#include <QPair>
#include <QVector>

#include <functional>
#include <memory>

class CDisposer;
class CSurfaceRawModel;
class CSurfaceShaderProgram;
class ISolution;
class QOpenGLFunctions_2_1;
class IStructredSolution;

class CSurface : public CDrawable
{
    Q_OBJECT

public:
    // The pipeline whose geometry the shared arrays hold.
    enum Pipeline_e
    {
        PIPELINE_NONE,
        PIPELINE_SURFACE,
        PIPELINE_VECTORS,
        PIPELINE_CONTOURS,
    };

    CSurface(qint64 simulationId, qint64 viewId, qint64 itemId);
    ~CSurface() override;

    bool isPrepareArrays() const override;
    bool hasListsToBuild() const override;
    void buildLists(bool secondPass) override;
    bool getHasNothingToDraw() const override;
    void prepareArrays() override;
    void invalidateGeometry() override;
    void invalidateSolution() override;
    void invalidateThreshold() override;
    void invalidateVectors() override;
    void invalidateContours() override;
    void Draw(bool secondPass) override;
    void clearDisplayLists() override;
    void getDrawLimits(double* lower, double* upper, const QMatrix4x4& matrix) const override;
    void getGLIdPoint(CGLPoint* point, DVector3D& position, IVector3D& ijk, QString& variableName, double& value,
                      QString& text) override;
    // The picking tree; a prepared patch's items are added on the first call.
    CGLNode* getGLNode() override;

    // (Imax, Jmax) of the patch.
    virtual QPair<qint32, qint32> getDim() const = 0;
    // Node counts along local i, local j and the constant direction.
    virtual qint64 getImax() const = 0;
    virtual qint64 getJmax() const = 0;
    virtual qint64 getKmax() const = 0;
    // The point at local (i, j), 1-based: a node, or a cell centre when the
    // values are shown on cells of a node grid.
    virtual void getPoint(double* out, qint64 i, qint64 j, bool& valid, IGrid* grid, double tolerance) const = 0;
    virtual DVector3D getPoint(qint64 i, qint64 j, bool& valid, IGrid* grid, double tolerance) const = 0;
    // The block index of local (i, j).
    virtual void getIJK(qint64* ijk, qint64 i, qint64 j) const = 0;
    virtual IVector3D getIJK(qint64 i, qint64 j) const = 0;
    // The solution's value at local (i, j); the colormap's upper bound without one.
    virtual double getScalar(qint64 i, qint64 j, IStructredSolution* solution) const = 0;
    // The solution's vector at local (i, j); +DBL_MAX components without one.
    virtual DVector3D getVec(qint64 i, qint64 j, IStructredSolution* solution) const = 0;

    // Preparation steps; copies is the number of entries per point on the
    // raw-model path (1 for surface and contours, 5 for arrows).
    virtual void prepareSurfaceGeometry();
    virtual void prepareSurfaceSolution(qint64 copies);
    virtual void prepareSurfaceThreshold(qint64 copies);
    virtual void prepareVectorsGeometry();
    virtual void prepareSurfaceVec(qint64 copies);
    virtual void prepareContoursGeometry();

    // Sends the drawable's uniforms to the program of its shader kind.
    void setUniformData();
    void updatePointDisplayList();
    void updateOutlineDisplayList();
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
    // The transform's matrix becomes preview × transform.
    static void composePreviewTransform(CTransform& transform, const CTransform& preview);

    // ---- Line lists drawn together (COutlineBatches) -----------------------
    // The display list (LIST_OUTLINE or LIST_WIREFRAME) that the pass's draw
    // would call alone, built and up to date: no nodes, faces, arrows,
    // contours or preview; -1 when the draw is anything else.
    int joinableLineList(bool secondPass) const;
    // Sends what that draw sends before its list (the uniforms, the line
    // state); the program it sent them to, null when the draw would do nothing.
    CSurfaceShaderProgram* setOutlineDrawState();
    // The line list's display list, -1 without one, and a number given anew
    // each time it is compiled (0 without one): never the same for two
    // lists, outline or wireframe.
    qint32 lineList(int list) const { return m_nDisplayList[list]; }
    quint64 lineStamp(int list) const { return list == LIST_OUTLINE ? m_nOutlineStamp : m_nWireframeStamp; }
    // Whether the lines' vertices carry values and thresholds of their own.
    bool outlineHasValues() const;
    bool outlineHasThresholds() const;
    // Whether a segment from one position to another (with the thresholds
    // of its ends, null without) was emitted already, recording it if not.
    using SegmentSeen = std::function<bool(const DVector3D& from, const DVector3D& to,
                                           const DVector3D* thresholdFrom, const DVector3D* thresholdTo)>;
    // The line list's strip as separate segments, each vertex with the
    // value, threshold and outline mark its list gives it (the value NaN
    // when values says so and the surface has none; the mark only with
    // marks, the outline's 1), into an open GL_LINES primitive that is
    // ended and begun again before it would pass limit vertices; with seen,
    // the segments it has seen left out.
    void emitLineSegments(QOpenGLFunctions_2_1* gl, int list, bool values, bool marks, qint64& emitted,
                          qint64 limit, const SegmentSeen& seen = {}) const;

    // Whether nodes, outline, wireframe or faces are drawn.
    bool isSurfaceWanted() const;
    // The point grid of the patch: one point fewer per direction on a cell grid.
    void getPointGrid(qint64& nI, qint64& nJ) const;
    // The colormap's upper bound: what a missing solution reads as.
    double colormapUpperBound() const;
    // The item's "#CellPointTolerance", 0 when the item is missing.
    double cellPointTolerance() const;
    // The hole solution over the patch at the display position, when holes
    // are shown and the simulation has one; appended to the disposer.
    IStructredSolution* fetchHoleSolution(CDisposer& disposer, VariablePosition_e position) const;
    // A solution of a variable over the patch or the whole block, appended to the disposer.
    IStructredSolution* fetchSolution(CDisposer& disposer, qint64 variableId, bool wholeBlock) const;

    // A raw model made when first used: a patch drawn through display lists,
    // or never drawn (a case's thousands of block faces), makes none of its
    // three.
    class CRawModelOnUse
    {
    public:
        CRawModelOnUse();
        ~CRawModelOnUse();
        CSurfaceRawModel* operator->() const { return &get(); }
        CSurfaceRawModel& operator*() const { return get(); }
        bool made() const { return bool(m_model); }
        void reset();

    private:
        CSurfaceRawModel& get() const;
        mutable std::unique_ptr<CSurfaceRawModel> m_model;
    };

    // ---- Fields ------------------------------------------------------------
    CRawModelOnUse m_surfaceModel;
    CRawModelOnUse m_contourModel;
    CRawModelOnUse m_vectorModel;
    QVector<DVector3D> m_positions;
    QVector<DVector3D> m_normals;
    QVector<DVector3D> m_vertexIJ;
    QVector<DVector3D> m_thresholdValues;
    QVector<DVector3D> m_vectors;
    QVector<float> m_outlineFlags;
    QVector<float> m_values;
    QVector<unsigned int> m_wireframeIndices;
    QVector<unsigned int> m_triangleIndices;
    QVector<unsigned int> m_outlineIndices;
    // Whether the model matrix copy is the identity.
    bool m_bModelIdentity = true;
    Pipeline_e m_ePreparedPipeline = PIPELINE_NONE;
    // The shown parts (shownParts()) whose arrays prepareArrays made with
    // nothing changed since, -1 when none. The lists or buffers are made from
    // them when the surface is drawn; until then, a surface the view leaves
    // out (beside it) keeps its arrays instead of making them again each frame.
    int m_nArraysMadeFor = -1;

private:
    // The patch's picking items, from the arrays the surface geometry made.
    void addSurfacePickItems();

    // The displays (surface, vectors, contours: bits 1, 2, 4) that are shown.
    int shownParts() const;
    bool isReCreate() const;
    bool isSurfaceUpToDate() const;
    bool isVectorsUpToDate() const;
    // setUniformData with the program of the drawable's shader kind at hand.
    void sendUniforms(CSurfaceShaderProgram* program);
    void applyModelMatrix(CSurfaceShaderProgram* program, const QMatrix4x4& model, bool identity, bool store);
    void setLineState(CSurfaceShaderProgram* program);
    void setFaceState(CSurfaceShaderProgram* program);
    void drawSurfaceLists(bool secondPass, CSurfaceShaderProgram* program);
    // The display lists of each display compiled when their arrays changed
    // (the surface's outline and faces, the vectors, the contours); the
    // surface's points and wireframe are compiled when first drawn.
    void buildSurfaceLists();
    void buildVectorList();
    void buildContourList();
    void drawSurfaceRaw(bool secondPass, CSurfaceShaderProgram* program, bool testNodes);
    // Emits the listed vertices (the first count of them, all for -1) with
    // their values, thresholds and, when asked, outline flags into the
    // display list being compiled.
    void emitIndexedVertices(CSurfaceShaderProgram* program, unsigned int mode, const QVector<unsigned int>& indices,
                             bool outlineFlags, qint64 count = -1);
    // How many of the first entries of the index list the nodes take: the
    // whole outline ring, or the rows that open the wireframe's strip. The
    // strip goes on through the columns, so that every node comes twice in
    // it. Drawn with the depth test, a node's repeat fails at its own depth
    // and changes no pixel, so the rows draw the same picture, in the order
    // of the first visits, with half the vertices. The view's passes without
    // the depth test (a selected or highlighted patch) draw one colour, in
    // which only the rim of a smoothed point could blend again: none on the
    // software renderer, whose rims cover their samples whole.
    qint64 nodeIndexCount() const;
    void resetBox();
    void finishLimits(const CTransform& transform);
    // Copies point 0's entries into the interior of an outline display.
    template <typename T>
    void fillInterior(QVector<T>& array, qint64 nI, qint64 nJ, qint64 copies) const;
    void computeNormals(qint64 nI, qint64 nJ, qint64 copies);

    // See lineStamp().
    quint64 m_nOutlineStamp = 0;
    quint64 m_nWireframeStamp = 0;
    // Whether the picking tree still lacks the prepared patch's items: a
    // drawing needs none of them, so a pick adds them when it first asks.
    bool m_bPickingPending = false;
    // Whether the points' and the wireframe's display lists are still to be
    // made from the arrays the other lists were made from: they are made
    // when first drawn, as most patches show neither (nodes, the wireframe
    // of a selected or highlighted shaded patch).
    bool m_bPointListPending = false;
    bool m_bWireframeListPending = false;
    // What the patch's items are made with, as the geometry was prepared:
    // the transform (made with the first prepared geometry), the displays
    // and which vertices lie in holes (empty when none does).
    std::unique_ptr<CTransform> m_pPickTransform;
    bool m_bPickOutlines = false;
    bool m_bPickWireframe = false;
    bool m_bPickShaded = false;
    QVector<char> m_pickHoles;
};
