// CUnstructredGradientScalarSolution is the unstructured solution of a
// velocity-gradient quantity, computed on access from the cached gradient
// field of its item and time; its ranges are scanned in parallel chunks where
// that is allowed. It owns one use of every parent; its own Dispose() deletes it.
#pragma once

#include "variables/gradientsolutioncore.h"

#include "model/unstructredsolution.h"

class CUnstructredGradientScalarSolution : public CUnstructredSolution
{
public:
    CUnstructredGradientScalarSolution(const QVector<ISolution*>& parents, long long variableId,
                                       long long simulationId, long long itemId, double timeCode,
                                       long long velocityX, long long velocityY, long long velocityZ,
                                       GradientScalarKind_e kind);
    ~CUnstructredGradientScalarSolution() override;

    void Dispose() override;
    void Initialize() override;
    bool getIsInitialized() override;
    void getVec(const long long& index, double* out) override;
    DVector3D getVec(const long long& index) override;
    double getScalar(const long long& index) override;
    QPair<double, double> getRange(Axis_e axis, bool compute) override;
    double getScalarFromGrid(const long long& index, IGrid* grid) override;

    const CGradientSolutionCore& getCore() const { return m_core; }

private:
    QVector<ISolution*> m_parents;
    long long m_parentCount = 0;
    CGradientSolutionCore m_core;
};
