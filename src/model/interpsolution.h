// CInterpSolution shows a structured block at a time between two stored time
// levels: every value is w times the first parent's value plus (1 - w) times
// the second's, computed on access. It owns one use of each parent and gives
// both back when it is deleted; its own Dispose() deletes it.
#pragma once

#include "model/solution.h"

class CInterpSolution : public CSolution
{
public:
    CInterpSolution(IStructredSolution* first, IStructredSolution* second, double weight);
    ~CInterpSolution() override;

    using CSolution::getScalar;
    using CSolution::getVec;

    void Dispose() override;
    void Initialize() override;
    bool getIsInitialized() override;
    void getVec(const long long& index, double* out) override;
    DVector3D getVec(const long long& index) override;
    double getScalar(const long long& index) override;
    IVector3D getDimension() const override;
    void setDimension(const IVector3D& dimension) override;
    IVector3D getOffset() const override;
    bool getHasIJKExtent() const override;
    IVector3D getFirstIJK() const override;
    IVector3D getLastIJK() const override;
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
    QVector<IStructredSolution*> getParentSolutionList() override;

    IStructredSolution* getFirst() const { return m_pFirst; }
    IStructredSolution* getSecond() const { return m_pSecond; }
    double getWeight() const { return m_weight; }

private:
    double blend(double a, double b) const { return a * m_weight + b * m_complement; }
    DVector3D blend(const DVector3D& a, const DVector3D& b) const
    {
        return DVector3D(blend(a.x, b.x), blend(a.y, b.y), blend(a.z, b.z));
    }

    IStructredSolution* m_pFirst;
    IStructredSolution* m_pSecond;
    double m_weight;
    double m_complement;
};
