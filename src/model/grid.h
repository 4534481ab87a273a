// IGrid is the interface through which every grid is reached: a structured
// block, an unstructured grid, a lazy file proxy or a view over other grids.
// CGrid is the base of every grid class: it holds identity, source file, IJK
// extent, coordinate ranges and boundary lists, and implements the index
// arithmetic and geometric queries of a structured block through the few
// point-access operations that the storage classes supply.
#pragma once

#include "core/coreenums.h"
#include "core/disposable.h"
#include "core/dvector3d.h"
#include "core/ivector3d.h"
#include "model/gridenums.h"
#include "model/memoryitem.h"

#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

class CFlatGridTree;
class CCutBricks;
class CGridNode;
struct SInterpolationData;

// Per boundary condition, its polygons, each a list of point indices.
using BCPolygonList = QVector<QVector<QVector<qint64>>>;
// (minimum, maximum)
using RangePair = QPair<double, double>;

class IGrid : public IDisposable, public CMemoryItem
{
public:
    ~IGrid() override = default;

    virtual qint64 getId() const = 0;
    virtual void setId(qint64 id) = 0;
    virtual void initializeGrid() = 0;
    virtual bool isInitialized() const = 0;
    virtual void setData(const QString& fileName, qint64 blockIndex, const IVector3D& dimension,
                         const IVector3D& offset, bool structured) = 0;
    virtual bool allocateMemory(qint64 pointCount) = 0;
    // As allocateMemory, but the arrays' contents are left undefined: for a
    // reader that writes every value of every array before the grid is used.
    virtual bool allocateMemoryForOverwrite(qint64 pointCount) { return allocateMemory(pointCount); }
    // Overwrites the coordinates of a loaded grid that holds exactly count
    // points, under the grid's load mutex, so that a grid others are using is
    // never reallocated; false (nothing changed) when the counts differ or
    // the grid keeps no coordinates of its own.
    virtual bool replacePoints(const double* x, const double* y, const double* z, qint64 count)
    {
        (void)x;
        (void)y;
        (void)z;
        (void)count;
        return false;
    }
    virtual IGrid* getConcreteGrid() = 0;
    virtual int getGridKind() const = 0;
    virtual QString getFileName() const = 0;
    virtual qint64 getBlockIndex() const = 0;
    virtual Precision_e getPrecision() const = 0;
    virtual bool is2D() const = 0;
    virtual bool is3D() const = 0;
    virtual qint64 getNodeCount() = 0;
    virtual qint64 getEdgeCount() const = 0;
    virtual qint64 getFaceCount() const = 0;
    virtual qint64 getCellCount() = 0;
    virtual IVector3D getDimension() const = 0;
    virtual void setDimension(const IVector3D& dimension) = 0;
    virtual IVector3D getCellDimension() const = 0;
    virtual QStringList& getBCNameList(bool load) = 0;
    virtual BCPolygonList& getBCPolygonList(bool load) = 0;
    virtual IVector3D getMinIndex() const = 0;
    virtual IVector3D getMaxIndex() const = 0;
    virtual bool getIsRightHand() = 0;
    virtual IVector3D getOffset() const = 0;
    virtual void setOffset(const IVector3D& offset) = 0;
    virtual DVector3D getIdentifyPoint(qint64 which) = 0;
    virtual QVector<DVector3D> getIdentifyPointList() = 0;
    virtual QVector<IVector3D> getIdentifyDeltaIJKList() const = 0;
    virtual bool isInsideRange(qint64 i, qint64 j, qint64 k) const = 0;
    virtual bool isValid(qint64 i, qint64 j, qint64 k) const = 0;
    virtual qint64 getCellIndex(const qint64& i, const qint64& j, const qint64& k) const = 0;
    virtual IVector3D extractIJK(qint64 pointIndex) const = 0;

    virtual void getP(const qint64& i, const qint64& j, const qint64& k, double* out) = 0;
    virtual void getP(const IVector3D& ijk, double* out) = 0;
    virtual void getP(const qint64& index, double* out) = 0;
    virtual void getP(const qint64& i, const qint64& j, const qint64& k, DVector3D& out) = 0;
    virtual void getP(const IVector3D& ijk, DVector3D& out) = 0;
    virtual void getP(const qint64& index, DVector3D& out) = 0;
    virtual DVector3D getP(const qint64& i, const qint64& j, const qint64& k) = 0;
    virtual DVector3D getP(const IVector3D& ijk) = 0;
    virtual DVector3D getP(const qint64& index) = 0;
    virtual void setP(qint64 index, const DVector3D& point) = 0;

    virtual void getCell(const qint64& i, const qint64& j, const qint64& k, double* out, double tolerance) = 0;
    virtual void getCell(const IVector3D& ijk, double* out, double tolerance) = 0;
    virtual DVector3D getCell(const qint64& i, const qint64& j, const qint64& k, double tolerance) = 0;
    virtual DVector3D getCell(const IVector3D& ijk, double tolerance) = 0;
    virtual void CellFace(const IVector3D& cell, Face_e face, DVector3D& p1, DVector3D& p2, DVector3D& p3,
                          DVector3D& p4) = 0;
    virtual RangePair Range(Axis_e axis, bool compute) = 0;
    virtual RangePair RangePlaneNormal(const DVector3D& normal, IVector3D from, IVector3D to) = 0;
    virtual void setRange(Axis_e axis, double min, double max) = 0;
    virtual IVector3D MinIJK(Axis_e axis) = 0;
    virtual IVector3D MaxIJK(Axis_e axis) = 0;
    virtual void CalculateMinMax() = 0;
    virtual void CalculateMinMax(const qint64* from, const qint64* to, double* min, double* max,
                                 double margin) = 0;
    virtual qint64 FlipIndex(Direction_e direction, qint64 index) const = 0;
    virtual QVector<IGrid*> getUsedGrids() = 0;
    virtual float* getFloatVec(Axis_e axis) = 0;
    virtual double* getDoubleVec(Axis_e axis) = 0;
    virtual void clearExtraVec() = 0;
    // Builds the coordinates of a planar block revolved about an axis (see
    // CGrid); true when the arrays were built.
    virtual bool GenerateRevolveVec(Axis_e axis, qint64 steps, Precision_e precision) = 0;
    virtual float* getRevolveFloatVec(Axis_e axis) = 0;
    virtual double* getRevolveDoubleVec(Axis_e axis) = 0;
    virtual void ClearEdgeData() = 0;
    virtual CGridNode* getInterpolationSearchTree() const = 0;

    // Block edges, their normals and the adjacency of block faces (see CGrid).
    virtual QVector<DVector3D> NormalAroundPoint(const IVector3D& point, Direction_e direction) = 0;
    virtual void UpdateEdge(Face_e face, qint64 edge) = 0;
    virtual const QVector<DVector3D>& Edge(Face_e face, qint64 edge) = 0;
    virtual const QVector<DVector3D>& EdgeNormal(Face_e face, qint64 edge) = 0;
    virtual const QVector<DVector3D>& EdgeOut(Face_e face, qint64 edge) = 0;
    virtual const DVector3D& EdgeMin(Face_e face, qint64 edge) = 0;
    virtual const DVector3D& EdgeMax(Face_e face, qint64 edge) = 0;
    virtual bool EdgeOverlap(Face_e face, qint64 edge, const DVector3D& min, const DVector3D& max) = 0;
    virtual bool EdgeAdjacent(Face_e face, qint64 edge, IGrid* other, Face_e otherFace, qint64 otherEdge) = 0;
    virtual qint64 MapPointToVector(const DVector3D& point, const QVector<DVector3D>& polyline) const = 0;
    virtual bool CreateBinaryTree(Face_e face) = 0;
    virtual bool IsPointOnMultiblock(const DVector3D& point, const DVector3D& direction,
                                     const double& tolerance) const = 0;

    // Plane cut of an IJK box (see CGrid).
    virtual qint64 calculatePlaneIntersection(const double* plane, QVector<DVector3D>& points,
                                              QVector<IVector3D>& firstEnds, QVector<IVector3D>& secondEnds,
                                              QVector<double>& factors, QVector<IVector3D>& triangles,
                                              QVector<QVector<qint64>>& polygons, QVector<qint64>& edgePointList,
                                              const qint64* wholeLower, const qint64* lower, const qint64* upper,
                                              qint64& capacity, qint64& count, qint64& listCapacity,
                                              qint64& listCount, double*& pointData, qint64*& firstData,
                                              qint64*& secondData, double*& factorData, qint64*& listData,
                                              IGrid* coordinates = nullptr) = 0;
    virtual void triangulatePoints(const double* xyz, qint64 first, qint64 count, const double* normal,
                                   QVector<IVector3D>& triangles, QVector<QVector<qint64>>& polygons) const = 0;
    virtual double getFactorForLinearInterpolationIntersectZeroValue(double vA, double vB) const = 0;

    // Point location (see CGrid).
    virtual void CreateInterpolationSearchTree() = 0;
    virtual IVector3D SearchCellContainingPoint(const DVector3D& point) const = 0;
    virtual bool IsPointInsideCell(const DVector3D& point, qint64 i, qint64 j, qint64 k) const = 0;

    // A number that changes whenever the grid's points may have changed
    // (loaded, freed, rewritten, flipped, transformed): structures built from
    // the points stay valid while one grid answers the same number.
    virtual quint64 getPointsRevision() = 0;
};

class CGrid : public IGrid
{
public:
    CGrid();
    ~CGrid() override;

    void Dispose() override;
    qint64 getId() const override { return m_id; }
    void setId(qint64 id) override { m_id = id; }
    void initializeGrid() override {}
    bool isInitialized() const override { return true; }
    void setData(const QString& fileName, qint64 blockIndex, const IVector3D& dimension, const IVector3D& offset,
                 bool structured) override;
    IGrid* getConcreteGrid() override { return this; }
    int getGridKind() const override { return 0; }
    QString getFileName() const override { return m_fileName; }
    qint64 getBlockIndex() const override { return m_blockIndex; }
    Precision_e getPrecision() const override { return m_precision; }
    bool is2D() const override;
    bool is3D() const override { return !is2D(); }
    qint64 getNodeCount() override;
    qint64 getEdgeCount() const override;
    qint64 getFaceCount() const override;
    qint64 getCellCount() override;
    IVector3D getDimension() const override { return m_dimension; }
    void setDimension(const IVector3D& dimension) override { m_dimension = dimension; }
    IVector3D getCellDimension() const override;
    QStringList& getBCNameList(bool load) override { return m_bcNameList; }
    BCPolygonList& getBCPolygonList(bool load) override { return m_bcPolygonList; }
    IVector3D getMinIndex() const override { return getOffset(); }
    IVector3D getMaxIndex() const override;
    bool getIsRightHand() override;
    IVector3D getOffset() const override { return m_offset; }
    void setOffset(const IVector3D& offset) override { m_offset = offset; }
    DVector3D getIdentifyPoint(qint64 which) override;
    QVector<DVector3D> getIdentifyPointList() override;
    QVector<IVector3D> getIdentifyDeltaIJKList() const override;
    bool isInsideRange(qint64 i, qint64 j, qint64 k) const override;
    bool isValid(qint64 i, qint64 j, qint64 k) const override { return isInsideRange(i, j, k); }
    // True when isValid is the range test alone, so that a reader of points
    // inside the range need not ask it per point; a grid class that may
    // leave points of its range out (one that overrides isValid) says false.
    virtual bool isValidThroughoutRange() const { return false; }
    qint64 getCellIndex(const qint64& i, const qint64& j, const qint64& k) const override;
    IVector3D extractIJK(qint64 pointIndex) const override;

    void getCell(const qint64& i, const qint64& j, const qint64& k, double* out, double tolerance) override;
    void getCell(const IVector3D& ijk, double* out, double tolerance) override;
    DVector3D getCell(const qint64& i, const qint64& j, const qint64& k, double tolerance) override;
    DVector3D getCell(const IVector3D& ijk, double tolerance) override;
    void CellFace(const IVector3D& cell, Face_e face, DVector3D& p1, DVector3D& p2, DVector3D& p3,
                  DVector3D& p4) override;
    RangePair Range(Axis_e axis, bool compute) override;
    RangePair RangePlaneNormal(const DVector3D& normal, IVector3D from, IVector3D to) override;
    void setRange(Axis_e axis, double min, double max) override;
    IVector3D MinIJK(Axis_e axis) override;
    IVector3D MaxIJK(Axis_e axis) override;
    void CalculateMinMax() override;
    void CalculateMinMax(const qint64* from, const qint64* to, double* min, double* max, double margin) override;
    qint64 FlipIndex(Direction_e direction, qint64 index) const override;
    QVector<IGrid*> getUsedGrids() override;
    // The block's single-point direction is replaced by steps + 1 layers,
    // layer L turned about the axis by (L - 1) x 360 degrees / steps, in the
    // given precision. Refused (false) unless the offset is (1, 1, 1), exactly
    // one size is 1 and steps is a positive multiple of 4. Arrays of an
    // earlier generation are released first.
    bool GenerateRevolveVec(Axis_e axis, qint64 steps, Precision_e precision) override;
    float* getRevolveFloatVec(Axis_e axis) override;
    double* getRevolveDoubleVec(Axis_e axis) override;
    void ClearEdgeData() override;
    CGridNode* getInterpolationSearchTree() const override { return m_pInterpolationSearchTree; }

    // The unit normals of the surface cells around a grid point, in the plane
    // normal to a direction: up to four, walking the neighbours +a, +b, -a, -b.
    QVector<DVector3D> NormalAroundPoint(const IVector3D& point, Direction_e direction) override;
    // Edge e (0-3) of a block face, computed on first use and kept until
    // ClearEdgeData: its points, the face normal at each point, the vector to
    // the neighbour one index into the face, and its bounding box.
    void UpdateEdge(Face_e face, qint64 edge) override;
    const QVector<DVector3D>& Edge(Face_e face, qint64 edge) override;
    const QVector<DVector3D>& EdgeNormal(Face_e face, qint64 edge) override;
    const QVector<DVector3D>& EdgeOut(Face_e face, qint64 edge) override;
    const DVector3D& EdgeMin(Face_e face, qint64 edge) override;
    const DVector3D& EdgeMax(Face_e face, qint64 edge) override;
    // Whether the edge's box meets the box min..max (1e-9 margin).
    bool EdgeOverlap(Face_e face, qint64 edge, const DVector3D& min, const DVector3D& max) override;
    // Whether this face edge and another grid's face edge join their faces
    // like neighbouring patches of one surface, within the angle limit
    // "Data.AngleLimit".
    bool EdgeAdjacent(Face_e face, qint64 edge, IGrid* other, Face_e otherFace, qint64 otherEdge) override;
    // The vertex nearest the point or the first vertex of the segment it lies
    // on, when it lies within 1e-9 of the polyline; else -1.
    qint64 MapPointToVector(const DVector3D& point, const QVector<DVector3D>& polyline) const override;
    bool CreateBinaryTree(Face_e face) override { return true; }
    bool IsPointOnMultiblock(const DVector3D& point, const DVector3D& direction,
                             const double& tolerance) const override
    {
        return false;
    }

    // Cuts the IJK box lower..upper by the plane a x + b y + c z + d = 0.
    // Cut points go to the arrays through the raw write positions from count
    // on, growing them by doubling; wholeLower is the lower corner of the
    // whole range being cut (it decides which points enter the edge point
    // list, once per cut grid edge). coordinates, when given, supplies the
    // points instead of this grid. Returns the number of points added.
    qint64 calculatePlaneIntersection(const double* plane, QVector<DVector3D>& points,
                                      QVector<IVector3D>& firstEnds, QVector<IVector3D>& secondEnds,
                                      QVector<double>& factors, QVector<IVector3D>& triangles,
                                      QVector<QVector<qint64>>& polygons, QVector<qint64>& edgePointList,
                                      const qint64* wholeLower, const qint64* lower, const qint64* upper,
                                      qint64& capacity, qint64& count, qint64& listCapacity, qint64& listCount,
                                      double*& pointData, qint64*& firstData, qint64*& secondData,
                                      double*& factorData, qint64*& listData, IGrid* coordinates = nullptr) override;
    // Orders the count points from number first (flat x, y, z array) of one
    // cut cell into a polygon about the plane normal and appends it with its
    // fan of triangles. Any number of points.
    void triangulatePoints(const double* xyz, qint64 first, qint64 count, const double* normal,
                           QVector<IVector3D>& triangles, QVector<QVector<qint64>>& polygons) const override;
    // The t for which t vA + (1 - t) vB = 0.
    double getFactorForLinearInterpolationIntersectZeroValue(double vA, double vB) const override
    {
        return vA / (vB - vA) + 1.0;
    }

    // Builds the bounding-box tree over the whole index range, once.
    void CreateInterpolationSearchTree() override;
    // I, J, K of the first cell (in tree order) containing the point; (-1,
    // -1, -1) when none does or no tree is built.
    IVector3D SearchCellContainingPoint(const DVector3D& point) const override;
    // Whether the point lies in cell (i, j, k), by inverting the cell's
    // trilinear map. A cell with a corner outside the grid contains nothing.
    bool IsPointInsideCell(const DVector3D& point, qint64 i, qint64 j, qint64 k) const override;
    // For every target cell whose table entry is still unset (donorCell.x ==
    // -1), the donor cell containing its centre; returns the entries filled.
    // Runs on the global thread pool and waits for its own tasks only.
    static qint64 SearchInterpolation(IGrid* donor, IGrid* target, SInterpolationData* table, qint64 donorId);

    // Bytes the search tree and its flat layout hold (0: no tree).
    qint64 getSearchTreeBytes() const { return m_searchTreeBytes; }
    // Deletes the search tree; the next CreateInterpolationSearchTree builds
    // it again from the current points.
    void ClearInterpolationSearchTree();

    // Frees the revolve arrays of the three axes.
    void ClearRevolveVec();

    // The newest of this grid's own revision and those of the grids it
    // shows; never the same number after a change as before it.
    quint64 getPointsRevision() override;
    // Gives the grid's own points a fresh revision: called after they changed.
    void touchPoints();

    // Threads worth starting for one piece of grid work: the CPUs this
    // process may run on (its affinity, which a shared machine narrows), at
    // most eight.
    static unsigned usableThreads();

    // The point index p as IJK, the way extractIJK converts it.
    static IVector3D pointIndexToIJK(qint64 p, const IVector3D& dimension, const IVector3D& offset);
    // True when a range end still holds its unset sentinel.
    static bool isUnsetRange(double min, double max);

    static constexpr int EDGE_COUNT = 24;

protected:
    // Visits the points on the six faces of the box from..to in the order the
    // range algorithms rely on (edges and corners more than once).
    template <class Visit>
    static void traverseFaces(const IVector3D& from, const IVector3D& to, Visit visit);
    bool rangeUnset(Axis_e axis) const;

    qint64 m_id = -1;
    QString m_fileName;
    qint64 m_blockIndex = 0;
    IVector3D m_dimension{0, 0, 0};
    IVector3D m_offset{1, 1, 1};
    bool m_bStructured = true;
    Precision_e m_precision = PRECISION_DOUBLE;
    double m_range[6];
    IVector3D m_minIJK[3];
    IVector3D m_maxIJK[3];
    float* m_pRevolveFloatVec[3] = {nullptr, nullptr, nullptr};
    double* m_pRevolveDoubleVec[3] = {nullptr, nullptr, nullptr};
    // The face edges' points, normals, out vectors and bounds, each slot
    // computed on first use; made with the first edge asked for, as most
    // grids (every view of every block of a case) never are.
    struct SEdges
    {
        bool updated[EDGE_COUNT] = {};
        QVector<DVector3D> points[EDGE_COUNT];
        QVector<DVector3D> normals[EDGE_COUNT];
        QVector<DVector3D> outs[EDGE_COUNT];
        DVector3D min[EDGE_COUNT];
        DVector3D max[EDGE_COUNT];
    };
    std::unique_ptr<SEdges> m_pEdges;
    CGridNode* m_pInterpolationSearchTree = nullptr;
    // The same tree laid out for point searches.
    CFlatGridTree* m_pFlatSearchTree = nullptr;
    // The tree's bytes, on the memory manager's account while it exists.
    qint64 m_searchTreeBytes = 0;
    QStringList m_bcNameList;
    BCPolygonList m_bcPolygonList;

private:
    // The kept bricks of the box lower..upper of a plane cut whose
    // coordinates come from source (this grid or a view of it of the same
    // dimension): built on the first cut of the box, kept for the source's
    // current points, dropped when they change; null when the source's
    // points are not read from arrays or the box is too small for bricks.
    std::shared_ptr<const CCutBricks> cutBricks(IGrid* source, const IVector3D& lower, const IVector3D& upper);

    struct SKeptBricks
    {
        IVector3D lower;
        IVector3D upper;
        std::shared_ptr<const CCutBricks> bricks;
    };
    // The ranges RangePlaneNormal answered last, with the points revision
    // they were computed for.
    struct SPlaneRange
    {
        quint64 revision;
        DVector3D normal;
        IVector3D from;
        IVector3D to;
        RangePair range;
    };
    std::mutex m_planeRangesMutex;
    std::vector<SPlaneRange> m_planeRanges;

    std::mutex m_cutBricksMutex;
    // The boxes cut last, the most recent last.
    std::vector<SKeptBricks> m_cutBricks;
    IGrid* m_cutBricksSource = nullptr;
    quint64 m_cutBricksRevision = 0;
    // On the memory manager's account while kept.
    qint64 m_cutBricksBytes = 0;

    // Drawn from one counter for every grid, so a fresh number is above
    // every number any grid answered before.
    std::atomic<quint64> m_pointsRevision;
};

template <class Visit>
void CGrid::traverseFaces(const IVector3D& from, const IVector3D& to, Visit visit)
{
    for (int h = 0; h < 3; ++h) {
        const int n = (h + 1) % 3;
        const int p = (h + 2) % 3;
        qint64 step = to[h] - from[h];
        if (step == 0)
            step = 1;
        for (qint64 a = from[h]; a <= to[h]; a += step) {
            for (qint64 b = from[n]; b <= to[n]; ++b) {
                for (qint64 c = from[p]; c <= to[p]; ++c) {
                    IVector3D ijk;
                    ijk[h] = a;
                    ijk[n] = b;
                    ijk[p] = c;
                    visit(ijk);
                }
            }
            if (step < 0)
                break;
        }
    }
}
