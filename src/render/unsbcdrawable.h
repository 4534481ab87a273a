// CUnsBCDrawable draws the surface of one boundary condition of an
// unstructured grid item (its polygons as nodes, wireframe, flat-shaded
// faces or outline, coloured by a node scalar; the line segments that bound
// a two-dimensional grid as lines in every one of them) or arrows of a
// vector variable at the BC's nodes. Its geometry step may run on a pool thread
// while other BC drawables run theirs; everything else runs on the GUI thread.
#pragma once

#include "render/drawable.h"

#include <QString>
#include <QVector>

#include <memory>
#include <mutex>

class CDisposer;
class CSurfaceRawModel;
class CSurfaceShaderProgram;
class ISolution;

// The BC resolved for one preparation: the grid and its polygon list for
// the BC, with the counts of its polygons of at least three nodes (faces)
// and of two (the line segments of a two-dimensional grid's boundary);
// polygons of one node are passed over.
struct SBCPolygons
{
    IGrid* grid = nullptr;
    const QVector<QVector<qint64>>* polygons = nullptr;
    qint64 polygonCount = 0;
    // The nodes of the faces and segments together.
    qint64 vertexCount = 0;
    qint64 triangleCount = 0;
    qint64 segmentCount = 0;

    bool isValid() const { return grid && polygons && vertexCount >= 1; }
    // Sets the four counts from the polygon list.
    void countPolygons();
};

// Yields the node of each vertex in vertex order (the nodes of the faces
// and segments, polygons of one node passed over), or the entries of a node
// list when the flag selects it.
class CPassNodeWalker
{
public:
    CPassNodeWalker(const SBCPolygons& polygons, const QVector<qint64>& nodes, bool useNodes);
    qint64 count() const { return m_nCount; }
    qint64 next();

private:
    const SBCPolygons& m_polygons;
    const QVector<qint64>& m_nodes;
    bool m_bUseNodes;
    qint64 m_nCount;
    qint64 m_nEntry = 0;
    int m_nPolygon = 0;
    int m_nNode = 0;
};

class CUnsBCDrawable : public CDrawable
{
    Q_OBJECT

public:
    CUnsBCDrawable(qint64 simulationId, qint64 viewId, qint64 itemId, QString bcName);
    ~CUnsBCDrawable() override;

    bool isPrepareArrays() const override;
    bool getHasNothingToDraw() const override;
    void prepareArrays() override;
    bool canPrepareArraysConcurrently() override { return true; }
    void prepareArraysSerialHead() override;
    void prepareArraysConcurrent() override;
    void prepareArraysSerialTail() override;
    void abandonConcurrentPrepare() override;
    // A surface of at least asideVertexCount() vertices builds its
    // geometry (arrays, box, picking tree) on Qt's global pool; its next
    // preparation takes it there.
    bool prepareArraysAside() override;
    void invalidateGeometry() override;
    void Draw(bool secondPass) override;
    void getDrawLimits(double* minimum, double* maximum, const QMatrix4x4& view) const override;
    // The box of the BC's nodes in its grid, which the grid's read has
    // brought in: building the surface for it would cost more than drawing it.
    bool getUnpreparedDrawLimits(double* minimum, double* maximum, const QMatrix4x4& view) const override;
    void getGLIdPoint(CGLPoint* point, DVector3D& position, IVector3D& ijk, QString& variableName, double& value,
                      QString& text) override;
    CTransform getModelTransform() const override;

    // The grid and polygon list of the BC at a time code; the grid goes to
    // the disposer. Virtual so that tests can hand in grids of their own.
    virtual SBCPolygons resolveBCPolygons(CDisposer& disposer, double timeCode) const;

    void prepareSurfaceGeometry(const SBCPolygons& polygons);
    void prepareSurfaceSolution(const SBCPolygons& polygons, qint64 copies, bool vectorMode);
    void prepareSurfaceThreshold(const SBCPolygons& polygons, qint64 copies, bool vectorMode);
    void prepareVectorsGeometry(const SBCPolygons& polygons);
    void prepareSurfaceVec(const SBCPolygons& polygons, qint64 copies, bool vectorMode);
    void prepareContoursGeometry() {}

    // Whether the arrow arrays hold an entry for every arrow vertex.
    bool hasConsistentVectorArrays() const;
    // The same test; the first failure of a run warns, and every failure
    // asks for the vector group again.
    bool checkVectorArraysBeforeDraw();
    // The BC surface as points, node ids and fan triangles at a time code
    // (-DBL_MAX: the simulation's current one), of its faces alone; false
    // when it has no vertex.
    bool buildSurfaceSampleGeometry(QVector<DVector3D>& points, QVector<qint64>& nodeIds,
                                    QVector<unsigned int>& triangles, double timeCode) const;

    // The most vertices one of the BC's arrays may hold: a BC past it is
    // logged and drawn as nothing. Virtual so that tests can lower it.
    virtual qint64 vertexLimit() const;
    // The fewest vertices whose geometry a paint with a frame budget has
    // built aside (below it the build costs less than a frame's budget).
    static qint64 asideVertexCount();
    // Sets it (0: the default), for tests of small cases.
    static void setAsideVertexCount(qint64 count);

    // The class-wide lock around every read of shared model state in the
    // geometry step.
    static std::mutex& preparationMutex();

    void setUniformData();
    void updatePointDisplayList();
    void updateWireframeDisplayList();
    void updateShadedDisplayList();
    void updateOutlineDisplayList();
    void updateVectorDisplayList();
    void updateContourDisplayList() {}
    void updateSurfaceGeometry();
    void updateVectorsGeometry();
    void updateContoursGeometry();
    void updateSurfaceSolution(CSurfaceRawModel& model);
    void updateSurfaceThreshold(CSurfaceRawModel& model);
    void updateSurfaceVec(CSurfaceRawModel& model);

    // ---- Fields ------------------------------------------------------------
    bool m_bGeometryWanted = false;
    std::unique_ptr<CDisposer> m_disposer;
    SBCPolygons m_bcPolygons;
    std::unique_ptr<CSurfaceRawModel> m_surfaceModel;
    std::unique_ptr<CSurfaceRawModel> m_contourModel;
    std::unique_ptr<CSurfaceRawModel> m_vectorModel;
    QString m_bcName;
    QVector<DVector3D> m_positions;
    QVector<float> m_outlineFlags;
    QVector<unsigned int> m_outlineIndices;
    QVector<DVector3D> m_normals;
    QVector<DVector3D> m_glyphCorners;
    QVector<float> m_values;
    QVector<DVector3D> m_thresholdValues;
    QVector<DVector3D> m_vectors;
    QVector<unsigned int> m_wireframeIndices;
    QVector<unsigned int> m_triangleIndices;
    // Pairs of vertex indices: the BC's segments, which shaded faces show
    // as lines (they are in the wireframe and the outline too).
    QVector<unsigned int> m_segmentIndices;
    QVector<qint64> m_vertexNodes;
    QVector<qint64> m_vectorNodes;
    bool m_bVectorArraysWarned = false;
    bool m_bAbandoned = false;
    bool m_bModelIdentity = true;
    // The segment pairs in the surface model's segment index slot.
    qint64 m_nUploadedSegmentCount = 0;
    // Bits (1 << LIST_...) of the surface's display lists that stand for the
    // prepared arrays but are compiled only when a pass first draws them.
    unsigned m_nStaleLists = 0;

private:
    struct SSurfaceBuild;
    // Gathers a build's inputs from the drawable and the model.
    void startSurfaceBuild(SSurfaceBuild& build, const SBCPolygons& polygons);
    // Fills in the build's arrays, box and picking tree from its inputs
    // alone (on any thread); stops early, building nothing, once cancelled.
    static void buildSurface(SSurfaceBuild& build);
    // Takes the build's result into the drawable's arrays, box and tree.
    void adoptSurface(SSurfaceBuild& build);
    // Takes the aside build when there is one made for the time code and
    // display at hand, first waiting for it; false (and the build
    // dropped) when there is none. Rethrows a failed build's exception.
    bool adoptAsideBuild();
    // Cancels the aside build and waits for its thread to leave it.
    void dropAsideBuild();

    std::unique_ptr<SSurfaceBuild> m_pAsideBuild;
    // The build the current preparation took, until its tail.
    std::unique_ptr<SSurfaceBuild> m_pAdoptedBuild;
    // The last build aside threw; the next ones run in the preparation
    // until the geometry changes.
    bool m_bAsideBuildFailed = false;

    bool isReCreate() const;
    bool isSurfaceUpToDate() const;
    void resetGeometryArrays();
    // The node limit for values: below the grid's node count and, for a
    // vertex solution whose value count is known, below that count.
    qint64 valueNodeLimit(const SBCPolygons& polygons, ISolution* solution) const;
    ISolution* fetchSolution(CDisposer& disposer, qint64 variableId) const;
    void drawLists(bool secondPass, CSurfaceShaderProgram* program);
    void drawRaw(bool secondPass, CSurfaceShaderProgram* program, bool preview);
};
