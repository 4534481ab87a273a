// CSolutionMask is the lazy stand-in the solution registry creates for every
// structured file block: on initialisation it detects the file's precision,
// creates the storage solution of that precision (or its integer form) and
// forwards every value, geometry and range operation to it.
#pragma once

#include "model/solution.h"

// Holds the place of a file block at the cost of a few fields until Initialize() is called. The
// integer flag has to be set before that call, which reads it once to pick the storage class.
// Afterwards the accessors relay to the owned storage object, and getActualSolution() returns it
// so that a caller can skip the extra hop. File name, indices, dimension, offset and id are not
// declared here but come from CSolution.
class CSolutionMask : public CSolution
{
public:
    CSolutionMask();
    ~CSolutionMask() override;

    using CSolution::getScalar;
    using CSolution::getVec;

    // Has no effect on the kind of storage once Initialize() has created it.
    void setIsByte(bool isByte) { m_isByte = isByte; }
    bool getIsByte() const { return m_isByte; }

    void Initialize() override;
    bool getIsInitialized() override;
    ISolution* getActualSolution() override;

    long long getMemoryItemId() const override;
    // getMemoryItemId() goes through this virtual, so an override changes both answers.
    virtual long long getInnerMemoryItemId() const;

    double getScalar(const long long& index) override;
    void getVec(const long long& index, double* out) override;
    DVector3D getVec(const long long& index) override;
    void copyData(int* values, long long count) override;
    float* getFloatData() override;
    double* getDoubleData() override;
    void clearExtraData() override;
    QPair<double, double> getRange(Axis_e axis, bool compute) override;
    void setRange(Axis_e axis, double min, double max) override;
    bool allocateMemory(long long count) override;

    IVector3D getDimension() const override;
    void setDimension(const IVector3D& dimension) override;
    IVector3D getOffset() const override;
    // True even before initialisation, when getDimension() still gives 0, 0, 0: the block then
    // counts as bounded but empty.
    bool getHasIJKExtent() const override;
    IVector3D getFirstIJK() const override;
    IVector3D getLastIJK() const override;
    bool getIsInsideRange(long long i, long long j, long long k) const override;
    bool getIsValid(long long i, long long j, long long k) const override;
    void getVec(long long i, long long j, long long k, double* out) override;
    void getVec(const IVector3D& ijk, double* out) override;
    void getVec(const long long* ijk, double* out) override;
    DVector3D getVec(long long i, long long j, long long k) override;
    DVector3D getVec(const IVector3D& ijk) override;
    DVector3D getVec(const long long* ijk) override;
    double getScalar(long long i, long long j, long long k) override;
    double getScalar(const IVector3D& ijk) override;
    double getScalar(const long long* ijk) override;
    long long getByteScalar(const long long* ijk) override;
    long long getIJKInRangeList(const QVector<QPointF>& ranges, QVector<IVector3D>& out) override;
    IVector3D getMinIJK(Axis_e axis) override;
    IVector3D getMaxIJK(Axis_e axis) override;
    void calculateMinMax() override;
    QVector<IStructredSolution*> getParentSolutionList() override;

private:
    bool m_isByte = false;
    // Owned. Null until Initialize(), and not replaced afterwards.
    CSolution* m_pSolution = nullptr;
    // Cleared as the last step of Initialize(), after the storage object has its data and id.
    bool m_pending = true;
};
