// CVectorVariable is a vector made of up to three component variables.
#pragma once

#include "variable.h"

#include "core/ivector3d.h"

class CVectorVariable : public IVariable
{
public:
    CVectorVariable(long long simulationId, IVector3D componentIds, bool registerIt);

    bool getIsComponentVector() const override { return true; }
    // Position of each component's reference in the references, -1 when missing.
    IVector3D getComponentIndexes() const { return m_componentIndexes; }

    double getScalar() override;
    double getScalar(const double* inputs, long long count, bool inputsAreTriples) override;
    void getVec(double* out) override;
    void getVec(const double* inputs, long long count, bool inputsAreTriples, double* out) override;
    using IVariable::getVec;

private:
    IVector3D m_componentIndexes{-1, -1, -1};
};
