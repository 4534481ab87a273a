// CCloudSurfaceDrawable is the common part of the drawables that show a
// surface made of point clouds, one cloud per entry of an owner's list (a
// plane cut, an iso-surface): each cloud point lies on a grid edge with a
// weight, so any field is carried to it from the edge's two nodes. The class
// colours the surface by any field, thresholds and hole-hides it, lays vector
// glyphs at its points and contour lines over its triangles, draws through
// compiled display lists (the faces of a triangle soup through a shared
// buffer object instead) or raw vertex models, answers the view's draw
// limits and describes picked points. One group (surface, vectors, contours:
// the first shown) is prepared and drawn at a time, since the groups share
// one set of arrays. Subclasses name the entries and build the surface
// geometry. GUI thread only.
#pragma once

#include "core/ivector3d.h"
#include "model/heldsolutionvalues.h"
#include "render/drawable.h"
#include "render/facebuffer.h"
#include "render/surfacerawmodel.h"

#include <QGenericMatrix>

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

class CDisposer;
class ISolution;

class CCloudSurfaceDrawable : public CDrawable
{
    Q_OBJECT

public:
    // Passes over at least this many points may run in pieces on threads
    // (65,536 by default); a larger figure keeps them on one thread, which
    // gives the same arrays.
    static void setFanOutPoints(qint64 points);

    // One entry's cloud as the stages read it; the lists are the owner's.
    struct SCloud
    {
        qint64 id = -1;
        const QVector<DVector3D>* points = nullptr;
        const QVector<IVector3D>* nodeA = nullptr;
        const QVector<IVector3D>* nodeB = nullptr;
        const QVector<double>* weights = nullptr;
        // Point triples; null: every three consecutive points are a triangle.
        const QVector<IVector3D>* triangles = nullptr;
        // The points that carry vector glyphs; null: every point.
        const QVector<qint64>* vectorPoints = nullptr;

        int size() const { return points ? points->size() : 0; }
    };

    // How a stage reads an entry's solution at an edge end.
    enum NodeAccess_e
    {
        ACCESS_NONE,      // no usable solution
        ACCESS_IJK,       // a structured solution at (I, J, K)
        ACCESS_NUMBER,    // at the node number in the first component
    };

    CCloudSurfaceDrawable(qint64 simulationId, qint64 viewId, qint64 itemId);
    ~CCloudSurfaceDrawable() override;

    bool isDataRefresh() const override;
    // Forgets the shaded faces' and the segments' buffers with the lists.
    void clearDisplayLists() override;
    bool isPrepareArrays() const override;
    bool getHasNothingToDraw() const override;
    void prepareArrays() override;
    // Each also forgets that the arrays were made for the next draw.
    void invalidateGeometry() override;
    void invalidateSolution() override;
    void invalidateThreshold() override;
    void invalidateVectors() override;
    void invalidateContours() override;
    // The picking tree, with the surface's items made first when the last
    // geometry stage left them to be made.
    CGLNode* getGLNode() override;
    void Draw(bool secondPass) override;
    void getDrawLimits(double* lower, double* upper, const QMatrix4x4& view) const override;

    // The stages; each fills CPU arrays only.
    virtual void prepareSurfaceGeometry() = 0;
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

    // The vertices the line buffer draws; 0 when the lines are not in it.
    qint64 bufferedLineVertexCount() const { return m_bLinesInBuffer ? m_lineBuffer.vertexCount() : 0; }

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
    std::unique_ptr<CSurfaceRawModel> m_surfaceModel;
    std::unique_ptr<CSurfaceRawModel> m_contourModel;
    std::unique_ptr<CSurfaceRawModel> m_vectorModel;
    QVector<DVector3D> m_vertexList;
    QVector<DVector3D> m_normalList;
    // Vectors only: per glyph vertex (entry or -1, glyph number within its entry, corner).
    QVector<DVector3D> m_glyphCornerList;
    // Per vertex: threshold condition 1, condition 2, hole value.
    QVector<DVector3D> m_thresholdList;
    QVector<DVector3D> m_vectorList;
    QVector<float> m_outlineFlagList;
    QVector<float> m_valueList;
    QVector<unsigned int> m_lineIndexList;
    // Per vertex of the surface geometry, or empty: equal non-negative keys
    // mark vertices at the same point of the same entry with the same
    // attributes (a cut point met by several cells' polygons).
    QVector<qint64> m_pointKeyList;
    // Empty for a triangle soup, whose faces are the vertex list itself.
    QVector<unsigned int> m_triangleIndexList;
    ArrayContent_e m_eArrayContent = ARRAYS_EMPTY;
    // The owner's cloud revision the arrays were built from.
    quint64 m_nCloudRevision = 0;

protected:
    // ---- What a subclass supplies ------------------------------------------
    // Whether there is an owner to read clouds from.
    virtual bool hasClouds() const = 0;
    // The entries in the owner's order (empty without an owner).
    virtual QVector<SCloud> cloudEntries() const = 0;
    virtual qint64 staleCloudCount() const = 0;
    virtual void refreshClouds() = 0;
    // The owner's count of cloud changes (IPointCloudSource::getPointCloudRevision).
    virtual quint64 cloudRevision() const = 0;
    // Whether the owner's clouds are stale or changed since the arrays were built.
    bool cloudsChanged() const;
    // The grid item whose solutions an entry reads, or -1.
    virtual qint64 entryItemId(int entry, qint64 id) const = 0;
    // How the entry's solution (not null) is read.
    virtual NodeAccess_e entryNodeAccess(int entry, qint64 itemId, ISolution* solution) const = 0;
    // The hole position of the geometry, value, threshold and vector stages.
    virtual qint64 surfaceHolePosition() = 0;
    // The normal of a glyph at point p of an entry's cloud.
    virtual DVector3D glyphNormal(const SCloud& cloud, int p) const = 0;
    virtual DVector3D contourNormal() const = 0;
    // The first glyph-corner column of an entry's glyphs.
    virtual double glyphColumn(int entry) const = 0;
    // The value stage's last step: what the found range does to the colormap.
    virtual void applyValueRange();

    // Whether the faces are the vertex list itself (points and faces drawn
    // from it directly) rather than the triangle index list.
    bool m_bTriangleSoup = false;
    // Whether the view's second pass draws the lines of a shaded surface;
    // otherwise it draws nothing.
    bool m_bSecondPassLines = true;
    // Whether a selected or highlighted surface is drawn opaque.
    bool m_bOpaqueWhenMarked = true;
    // Whether, on the display-list path, the shaded faces of a triangle soup
    // are drawn from a shared buffer object instead of a compiled list
    // (compiling a list vertex by vertex costs more than anything else when
    // the surface changes on every frame).
    bool m_bBufferedFaces = true;
    // Whether, on the display-list path, the wireframe and outline segments
    // are drawn from a shared buffer object instead of a compiled list.
    bool m_bBufferedLines = true;

    // Solutions of one variable (or the hole variable), one per entry in
    // the owner's order; null where there is none or it cannot be read.
    // Their values are held while the list lives (a stage's pass): it must
    // go before the disposer that disposes of the solutions.
    struct SEntrySolutions
    {
        QVector<ISolution*> solutions;
        QVector<NodeAccess_e> access;
        std::vector<CHeldSolutionValues> values;
        bool has(int s) const { return s < solutions.size() && solutions.at(s); }
    };
    // Whether every solution of the list reads straight from held values
    // (so that threads may read them at once).
    static bool allHeld(const SEntrySolutions& list);

    // A run of one entry's points and the array position of its first one.
    struct SPointRun
    {
        int entry = 0;
        int first = 0;
        int end = 0;
        qint64 output = 0;
    };
    // Whether a pass over count points may fan out over threads: large
    // enough, on the application's thread, its solutions all held.
    static bool mayFanOut(qint64 count, std::initializer_list<const SEntrySolutions*> lists = {});
    // Every point of the entries whose id is not -1, in entry order, as runs:
    // one per entry, or, for a pass that fans out, runs of about an equal
    // share of the points each, starting at multiples of alignment within
    // their entry.
    static QVector<SPointRun> pointRuns(const QVector<SCloud>& clouds, bool fanOut, int alignment = 1);
    // Calls visit(run number, run) for every run: on threads of their own
    // when fanning out, else in order on this thread. Runs write disjoint
    // parts of the arrays; what they find is combined in run order, which
    // gives the same answer as one pass.
    static void forEachRun(const QVector<SPointRun>& runs, bool fanOut,
                           const std::function<void(int, const SPointRun&)>& visit);

    // With holdValues false the values are read through the solutions and
    // nothing is loaded ahead (for a look at which entries have one).
    SEntrySolutions fetchSolutions(qint64 variableId, CDisposer& disposer, bool holdValues = true) const;
    // The hole variable's solutions for a position, or none.
    SEntrySolutions fetchHoleSolutions(qint64 position, CDisposer& disposer) const;
    qint64 holeVariableId(qint64 position) const;
    // Hidden: the hole value at node A, then at node B, is not exactly 1.
    static bool isHiddenPoint(const SEntrySolutions& holes, int s, const IVector3D& a, const IVector3D& b);
    // Whether an entry's hole values are the all-visible iblank of a grid
    // without one (a uniform 1), which hides nothing.
    static bool isAllVisible(const CHeldSolutionValues& holes)
    {
        return holes.isUniform() && holes.uniformValue() == 1.0;
    }
    // w·f(A) + (1 − w)·f(B) with the entry's solution, or the fallback.
    static double pointValue(const SEntrySolutions& list, int s, const IVector3D& a, const IVector3D& b, double w,
                             double fallback);
    // A solution's scalar at an edge end by the access.
    static double nodeScalar(ISolution* solution, NodeAccess_e access, const IVector3D& node);
    static double nodeScalar(const CHeldSolutionValues& values, NodeAccess_e access, const IVector3D& node);
    static DVector3D nodeVector(ISolution* solution, NodeAccess_e access, const IVector3D& node);
    // Empties the picking tree (items left to be made included) and sets its
    // box from the drawable's box.
    void resetPickingRoot(const CTransform& transform);
    // The start of a stage that makes vertices: the model matrix from the
    // transform, an empty box, the content mark; without clouds the vertex
    // and index lists are emptied and false is answered.
    bool beginGeometry(const CTransform& transform, ArrayContent_e content);
    // The surface's picking items with each vertex's pick id (three per
    // vertex) and hidden flag: points, then lines when lines are drawn,
    // then faces when shaded (the triangle index list, or the soup). The
    // root is reset now; the items, one or more per vertex, are made from
    // the vertex list when a pick first asks for the tree, so that a surface
    // that moves on every frame is never itemised in between. Another
    // stage's arrays (vectors, contours) drop them.
    void addSurfacePickingItems(const CTransform& transform, QVector<qint64> pickIds, QVector<bool> hidden);
    // Hands the lists kept for the items still to be made back (and drops
    // those items), so that the next geometry stage writes their storage
    // anew.
    void takePendingPickingLists(QVector<qint64>& pickIds, QVector<bool>& hidden);
    // The same items without resetting the root, lines and faces as asked.
    void addSurfaceItems(const CTransform& transform, const QVector<qint64>& pickIds, const QVector<bool>& hidden,
                         bool lines, bool faces);
    void setGLLineWidth();

private:
    bool isRecreateNeeded();
    // What the surface's picking items are made from, kept from the geometry
    // stage until a pick asks for them.
    struct SPendingPicking
    {
        bool pending = false;
        CTransform transform;
        QVector<qint64> pickIds;
        QVector<bool> hidden;
        bool lines = false;
        bool faces = false;
    };
    SPendingPicking m_pendingPicking;
    void forgetSurfaceLists()
    {
        for (bool& pending : m_bSurfaceListPending)
            pending = false;
        m_bFacesInBuffer = false;
        m_bLinesInBuffer = false;
    }
    // The surface's point, line and face lists still to be compiled from
    // the current arrays (display lists only).
    bool m_bSurfaceListPending[3] = {false, false, false};
    // On the display-list path the stages' flags turn true only when a draw
    // compiles the lists; until then this names the group (1 surface, 2
    // vectors, 3 contours) whose arrays the last preparation made and that
    // nothing has changed since, so that a paint after an earlier
    // preparation (the view's measure, say) does not make them again. 0: none.
    int m_nArraysAwaitingDraw = 0;
    int shownGroup();
    // The shaded faces as a buffer, and whether it holds the current ones
    // (else they are the shaded list, if any).
    CFaceBuffer m_faceBuffer;
    bool m_bFacesInBuffer = false;
    // The same for the wireframe and outline segments.
    CFaceBuffer m_lineBuffer;
    bool m_bLinesInBuffer = false;
    // Whether the buffer left out segments drawn twice (by the point keys):
    // only while the lines are opaque and drawn without faces, else the
    // second coat may show.
    bool m_bLinesMerged = false;
    // The model-space tolerance of the chords the buffer draws merged
    // segments by, 0 for every segment drawn.
    double m_dChordTolerance = 0.0;
    // For opaque lines of one colour (no colormap): the
    // model-space length that the program's current matrices and the
    // viewport draw no longer than an eighth of a pixel anywhere in the
    // drawable's box; 0 where lines take their colours from the values, or
    // the box reaches behind the eye.
    double chordTolerance();
    // The threshold uniform the chords were made under.
    QMatrix3x3 m_chordThreshold;
    // Whether no vertex of the arrays fails a threshold the matrix enables:
    // then no point along a segment or chord between them fails one either.
    bool passesThresholds(const QMatrix3x3& threshold) const;
    // Makes the shaded faces from the arrays: the buffer when the faces fit
    // it, else the shaded list; true when there is something to draw.
    bool prepareFaces();
    void drawFaces();
    // The segments in the buffer when they fit it, else the wireframe list;
    // true when there is something to draw.
    bool prepareLines();
    void drawLines();
    // Calls a compiled list and forgets the a_value it leaves behind.
    void callList(qint32 list);
};
