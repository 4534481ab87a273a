// CGradientScalarSolution is the structured solution of a velocity-gradient
// quantity (Q-criterion, lambda-2, vorticity, helicity): its values are the
// quantity's, computed once for its item and time and kept by the
// gradient-field cache. It
// owns one use of every parent (the velocity components); its own Dispose()
// deletes it.
#pragma once

#include "variables/gradientsolutioncore.h"

#include "model/solution.h"

class CGradientScalarSolution : public CSolution
{
public:
    CGradientScalarSolution(const QVector<IStructredSolution*>& parents, long long variableId, long long simulationId,
                            long long itemId, double timeCode, long long velocityX, long long velocityY,
                            long long velocityZ, GradientScalarKind_e kind);
    ~CGradientScalarSolution() override;

    using CSolution::getScalar;
    using CSolution::getVec;

    void Dispose() override;
    void Initialize() override;
    bool getIsInitialized() override;
    void getVec(const long long& index, double* out) override;
    DVector3D getVec(const long long& index) override;
    double getScalar(const long long& index) override;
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
    void calculateMinMax() override;
    QVector<IStructredSolution*> getParentSolutionList() override;
    // The quantity's values, which the solution holds whole (the vorticity's,
    // read as its magnitude, are three arrays: null).
    const double* getEvaluatedValues() const override { return m_core.getValues(); }

    const CGradientSolutionCore& getCore() const { return m_core; }

private:
    QVector<IStructredSolution*> m_parents;
    long long m_parentCount = 0;
    CGradientSolutionCore m_core;
};
