// ISolution is the field of one variable on one grid block at one time, read
// through one interface whatever its source; IStructredSolution adds the IJK
// geometry of structured blocks and CSolution is their common base (index
// rules, lazy ranges, searches, lookup blocks and interpolation). The two
// interfaces live here with their base because each needs the one before it.
#pragma once

#include "core/coreenums.h"
#include "core/disposable.h"
#include "core/dvector3d.h"
#include "core/ivector3d.h"
#include "model/gridenums.h"
#include "model/memoryitem.h"

#include <QPair>
#include <QPointF>
#include <QString>
#include <QVector>

#include <atomic>

class IGrid;

// The range pair of a component whose range is not computed yet.
constexpr double kSolutionRangeUnsetMin = 1.7976931348623157e308;
constexpr double kSolutionRangeUnsetMax = -1.7976931348623157e308;
// True while the pair still equals the unset pair (relative tolerance 1e-12).
bool isSolutionRangeUnset(const QPair<double, double>& range);

class ISolution : public IDisposable, public CMemoryItem
{
public:
    void Dispose() override;
    ~ISolution() override = default;

    virtual void Initialize() {}
    virtual bool getIsInitialized() { return true; }
    virtual ISolution* getActualSolution() { return this; }
    virtual QString getFileName() const = 0;
    virtual long long getFileIndex() const = 0;
    virtual long long getSolutionIndex() const = 0;
    virtual long long getSolutionId() const = 0;
    virtual void setSolutionId(long long id) = 0;
    virtual Precision_e getPrecision() const = 0;
    virtual void getVec(const long long& index, double* out) = 0;
    virtual DVector3D getVec(const long long& index) = 0;
    virtual double getScalar(const long long& index) = 0;
    virtual void copyData(int* /*values*/, long long /*count*/) {}
    virtual float* getFloatData() { return nullptr; }
    virtual double* getDoubleData() { return nullptr; }
    // The values of the whole box (I fastest) that a computed structured
    // solution keeps once it has evaluated them all; null before, and for
    // every other solution.
    virtual const double* getEvaluatedValues() const { return nullptr; }
    virtual void clearExtraData() {}
    virtual QPair<double, double> getRange(Axis_e axis, bool compute) = 0;
    virtual void setRange(Axis_e axis, double min, double max) = 0;
    virtual bool allocateMemory(long long /*count*/) { return false; }
    // count values that are all value and never written (a file's implied
    // all-visible iblank, say): allocated and filled here; a stored solution
    // maps one shared read-only block of the value instead.
    virtual bool allocateConstant(long long count, double value);
};

class IStructredSolution : public ISolution
{
public:
    using ISolution::getScalar;
    using ISolution::getVec;

    virtual void setData(const QString& file, const long long& fileIndex, const long long& solutionIndex,
                         const IVector3D& dimension, const IVector3D& offset) = 0;
    virtual IVector3D getDimension() const = 0;
    virtual void setDimension(const IVector3D& dimension) = 0;
    virtual IVector3D getOffset() const = 0;
    virtual bool getHasIJKExtent() const = 0;
    virtual IVector3D getFirstIJK() const = 0;
    virtual IVector3D getLastIJK() const = 0;
    virtual bool getIsInsideRange(long long i, long long j, long long k) const = 0;
    virtual bool getIsValid(long long i, long long j, long long k) const = 0;
    virtual long long getIndex(long long i, long long j, long long k) = 0;
    virtual long long getIndexDelta(Direction_e direction) const = 0;
    virtual void getVec(long long i, long long j, long long k, double* out) = 0;
    virtual void getVec(const IVector3D& ijk, double* out) = 0;
    virtual void getVec(const long long* ijk, double* out) = 0;
    virtual DVector3D getVec(long long i, long long j, long long k) = 0;
    virtual DVector3D getVec(const IVector3D& ijk) = 0;
    virtual DVector3D getVec(const long long* ijk) = 0;
    virtual double getScalar(long long i, long long j, long long k) = 0;
    virtual double getScalar(const IVector3D& ijk) = 0;
    virtual double getScalar(const long long* ijk) = 0;
    virtual long long getByteScalar(const long long* ijk) = 0;
    virtual long long getIJKInRangeList(const QPointF& range, QVector<IVector3D>& out) = 0;
    virtual long long getIJKInRangeList(const QVector<QPointF>& ranges, QVector<IVector3D>& out) = 0;
    virtual IVector3D getMinIJK(Axis_e axis) = 0;
    virtual IVector3D getMaxIJK(Axis_e axis) = 0;
    virtual void calculateMinMax() = 0;
    virtual QVector<IStructredSolution*> getParentSolutionList() = 0;
    virtual void prepareLookupStructure(const IVector3D& step) = 0;
    virtual IVector3D getBlockMinIJK(int block) const = 0;
    virtual IVector3D getBlockMaxIJK(int block) const = 0;
    virtual const IVector3D* getBlockMinIJKList() const = 0;
    virtual const IVector3D* getBlockMaxIJKList() const = 0;
    virtual QVector<long long> getBlockList(double value) const = 0;
    virtual double getInterpolatedScalar(DVector3D point, IVector3D ijk, IGrid* grid) = 0;
};

class CSolution : public IStructredSolution
{
public:
    CSolution();
    ~CSolution() override = 0;

    using IStructredSolution::getScalar;
    using IStructredSolution::getVec;

    QString getFileName() const override { return m_fileName; }
    long long getFileIndex() const override { return m_fileIndex; }
    long long getSolutionIndex() const override { return m_solutionIndex; }
    long long getSolutionId() const override { return m_solutionId; }
    void setSolutionId(long long id) override { m_solutionId = id; }
    Precision_e getPrecision() const override { return m_precision; }
    QPair<double, double> getRange(Axis_e axis, bool compute) override;
    void setRange(Axis_e axis, double min, double max) override;

    void setData(const QString& file, const long long& fileIndex, const long long& solutionIndex,
                 const IVector3D& dimension, const IVector3D& offset) override;
    IVector3D getDimension() const override { return m_dimension; }
    void setDimension(const IVector3D& dimension) override { m_dimension = dimension; }
    IVector3D getOffset() const override { return m_offset; }
    bool getHasIJKExtent() const override { return true; }
    IVector3D getFirstIJK() const override { return *m_pFirstIJK; }
    IVector3D getLastIJK() const override { return *m_pLastIJK; }
    bool getIsInsideRange(long long i, long long j, long long k) const override;
    bool getIsValid(long long i, long long j, long long k) const override { return getIsInsideRange(i, j, k); }
    long long getIndex(long long i, long long j, long long k) override
    {
        const IVector3D& d = *m_pDimension;
        const IVector3D& o = *m_pOffset;
        return (i - o.x) + ((j - o.y) + (k - o.z) * d.y) * d.x;
    }
    long long getIndexDelta(Direction_e direction) const override;
    long long getByteScalar(const long long* ijk) override { return static_cast<long long>(getScalar(ijk)); }
    long long getIJKInRangeList(const QPointF& range, QVector<IVector3D>& out) override;
    long long getIJKInRangeList(const QVector<QPointF>& ranges, QVector<IVector3D>& out) override;
    IVector3D getMinIJK(Axis_e axis) override;
    IVector3D getMaxIJK(Axis_e axis) override;
    void calculateMinMax() override;
    QVector<IStructredSolution*> getParentSolutionList() override { return {this}; }
    void prepareLookupStructure(const IVector3D& step) override;
    IVector3D getBlockMinIJK(int block) const override;
    IVector3D getBlockMaxIJK(int block) const override;
    const IVector3D* getBlockMinIJKList() const override;
    const IVector3D* getBlockMaxIJKList() const override;
    QVector<long long> getBlockList(double value) const override;
    double getInterpolatedScalar(DVector3D point, IVector3D ijk, IGrid* grid) override;

    long long* getPDim() { return &m_pDimension->x; }
    // Points the index computation at three consecutive integers (I, J, K).
    void setPDim(long long* dimension) { m_pDimension = reinterpret_cast<IVector3D*>(dimension); }
    // calculateMinMax ignoring infinite and NaN values; (0, 0) for a
    // component without any finite value.
    void calculateMinMaxFinite();

protected:
    void calculateMinMax(bool finiteOnly);

    long long m_solutionId = -1;
    QString m_fileName;
    long long m_fileIndex = 0;
    long long m_solutionIndex = 0;
    IVector3D m_dimension{0, 0, 0};
    IVector3D* m_pDimension = &m_dimension;
    IVector3D m_offset{1, 1, 1};
    IVector3D* m_pOffset = &m_offset;
    IVector3D m_firstIJK{1, 1, 1};
    IVector3D m_lastIJK{0, 0, 0};
    IVector3D* m_pFirstIJK = &m_firstIJK;
    IVector3D* m_pLastIJK = &m_lastIJK;
    Precision_e m_precision = PRECISION_DOUBLE;
    QPair<double, double> m_range[3];
    IVector3D m_minIJK[3];
    IVector3D m_maxIJK[3];

private:
    // The lookup blocks: each block's IJK corners and value range (min 1,
    // max 0 for a block without values). Built once, published complete.
    struct SLookupBlocks
    {
        QVector<IVector3D> minIJK;
        QVector<IVector3D> maxIJK;
        QVector<double> min;
        QVector<double> max;
    };
    // Builds the blocks straight from a held array, on several threads;
    // false when the values are not held as an array.
    bool buildLookupBlocksFromArray(SLookupBlocks& blocks, const IVector3D& step);
    void buildLookupBlocksThroughReads(SLookupBlocks& blocks);
    const SLookupBlocks* lookupBlocks() const { return m_lookupBlocks.load(std::memory_order_acquire); }

    std::atomic<SLookupBlocks*> m_lookupBlocks{nullptr};
};
