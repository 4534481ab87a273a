// CGradientScalarVariable is a quantity of the velocity gradient (Q-criterion,
// lambda-2, vorticity, helicity) over the velocity component variables.
#pragma once

#include "gradientscalars.h"
#include "variable.h"

#include "core/ivector3d.h"

class CGradientScalarVariable : public IVariable
{
public:
    CGradientScalarVariable(long long simulationId, GradientScalarKind_e kind, IVector3D velocityIds,
                            bool registerIt);

    bool getIsGradientScalar() const override { return true; }
    void reinitialize(GradientScalarKind_e kind, IVector3D velocityIds);
    void variableIdChanged(long long oldId, long long newId) override;
    QString getFormula(bool showSimulation, bool showTime) const override;

    GradientScalarKind_e getKind() const { return m_kind; }
    IVector3D getVelocityIds() const { return m_velocityIds; }
    bool getIsVelocityVector(const IVariable* candidate, const QVector<long long>& componentIds) const;
    // Name of a vector variable made of the velocity components, null when none.
    QString getVelocityName() const;

private:
    GradientScalarKind_e m_kind = GradientScalarQCriterion;
    IVector3D m_velocityIds{-1, -1, -1};
    mutable long long m_velocityVectorId = -1;
};
