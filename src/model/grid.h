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

class CGridNode;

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

    // Frees the revolve arrays of the three axes.
    void ClearRevolveVec();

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
    bool m_bEdgeUpdated[EDGE_COUNT];
    QVector<DVector3D> m_edgePointList[EDGE_COUNT];
    QVector<DVector3D> m_edgeNormalList[EDGE_COUNT];
    QVector<DVector3D> m_edgeOutList[EDGE_COUNT];
    DVector3D m_edgeMin[EDGE_COUNT];
    DVector3D m_edgeMax[EDGE_COUNT];
    CGridNode* m_pInterpolationSearchTree = nullptr;
    QStringList m_bcNameList;
    BCPolygonList m_bcPolygonList;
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
