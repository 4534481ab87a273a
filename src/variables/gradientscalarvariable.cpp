// Velocity-gradient quantities as variables.
#include "gradientscalarvariable.h"

#include "variablemanager.h"

// Describes a velocity-gradient quantity as a variable, through its kind and the ids of the
// velocity components. reinitialize derives type, references, validity and position from what the
// variable manager holds at that moment, so the components have to be there first. The constructor
// registers the variable only after that, when its fields are filled. getFormula writes the
// quantity as an expression of a vector variable, which getVelocityName searches for and remembers
// by id.
CGradientScalarVariable::CGradientScalarVariable(long long simulationId, GradientScalarKind_e kind,
                                                 IVector3D velocityIds, bool registerIt)
    : IVariable(simulationId, false)
{
    m_native = false;
    reinitialize(kind, velocityIds);
    if (registerIt)
        VariableManager()->addVariable(this);
}

void CGradientScalarVariable::reinitialize(GradientScalarKind_e kind, IVector3D velocityIds)
{
    m_kind = kind;
    m_velocityIds = velocityIds;
    // Type 1 is what getIsVelocityVector demands of a vector; the vorticity magnitude is a scalar
    // like the remaining kinds and gets 0.
    m_gradientVector = m_type = kind == GradientScalarVorticity ? 1 : 0;
    // The method can run again on a variable in use, and the references of the former components
    // must not pile up.
    m_references.clear();
    bool exists[3] = {false, false, false};
    const IVariable* first = nullptr;
    for (int c = 0; c < 3; ++c) {
        const IVariable* component = VariableManager()->getVariable(velocityIds[c]);
        if (!component)
            continue;
        exists[c] = true;
        m_references.append(QPointF(double(velocityIds[c]), -1.0));
        if (!first)
            first = component;
    }
    // The third component may be absent, as in planar data. If only ids 4 and 5 are found, ids (4,
    // 5, -1) are valid with two references, while (4, -1, 5) are not.
    m_valid = exists[0] && exists[1];
    m_position = first ? first->getPosition() : POSITION_NODES;
}

void CGradientScalarVariable::variableIdChanged(long long oldId, long long newId)
{
    IVariable::variableIdChanged(oldId, newId);
    // The loop does not stop at the first match, since one id may fill several slots. The
    // remembered vector id needs no update here because getVelocityName checks it before use.
    for (int c = 0; c < 3; ++c)
        if (m_velocityIds[c] == oldId)
            m_velocityIds[c] = newId;
}

bool CGradientScalarVariable::getIsVelocityVector(const IVariable* candidate,
                                                  const QVector<long long>& componentIds) const
{
    // The vorticity has type 1 too, so gradient quantities are ruled out, or a formula could name
    // a derived vector as its velocity. The id lists must agree in length and order: (5, 4) does
    // not match (4, 5).
    return candidate && candidate != this && candidate->getType() == 1 && !candidate->getIsGradientScalar()
           && candidate->getParentVariableIdList(false) == componentIds;
}

QString CGradientScalarVariable::getVelocityName() const
{
    QVector<long long> componentIds;
    // Slots holding -1 are left out, so ids (4, 5, -1) look for a vector with exactly the two
    // parents 4 and 5.
    for (int c = 0; c < 3; ++c)
        if (m_velocityIds[c] != -1)
            componentIds.append(m_velocityIds[c]);
    // The remembered id is tested again on each call, as its variable may have been removed or
    // redefined since; if it fails, the full search follows.
    const IVariable* cached = VariableManager()->getVariable(m_velocityVectorId);
    if (getIsVelocityVector(cached, componentIds))
        return cached->getName();
    for (long long id : VariableManager()->getVariableIdList(m_simulationId, false)) {
        const IVariable* candidate = VariableManager()->getVariable(id);
        if (getIsVelocityVector(candidate, componentIds)) {
            m_velocityVectorId = id;
            return candidate->getName();
        }
    }
    return QString();
}

QString CGradientScalarVariable::getFormula(bool, bool) const
{
    const QString name = getVelocityName();
    if (name.isEmpty())
        return QString();
    // For a vector named V this gives <V>, and the Q-criterion reads q(grad(<V>)). The function
    // names are entries of kFieldFunctions and kDiffFunctions, so a rename there has to be
    // repeated here.
    const QString velocity = QStringLiteral("<%1>").arg(name);
    switch (m_kind) {
    case GradientScalarQCriterion:
        return QStringLiteral("q(grad(%1))").arg(velocity);
    case GradientScalarLambda2:
        return QStringLiteral("lambda2(grad(%1))").arg(velocity);
    case GradientScalarVorticity:
        return QStringLiteral("curl(%1)").arg(velocity);
    case GradientScalarVorticityMagnitude:
        return QStringLiteral("mag(curl(%1))").arg(velocity);
    case GradientScalarHelicity:
        // One arg call replaces both places marked %1, giving dot(<V>, curl(<V>)).
        return QStringLiteral("dot(%1, curl(%1))").arg(velocity);
    case GradientScalarNormalizedHelicity:
        return QStringLiteral("cosangle(%1, curl(%1))").arg(velocity);
    }
    return QString();
}
