// Vector variables assembled from component variables.
#include "vectorvariable.h"

#include "variablemanager.h"

// Builds a vector from the given component ids, keeping a reference for each registered one and an
// index from component to reference. The first component found sets the position; with none the
// vector is invalid. Values come from the components' scalars or from inputs the caller supplies.
CVectorVariable::CVectorVariable(long long simulationId, IVector3D componentIds, bool registerIt)
    : IVariable(simulationId, false)
{
    m_type = 1;
    m_native = false;
    const IVariable* first = nullptr;
    for (int c = 0; c < 3; ++c) {
        const IVariable* component = VariableManager()->getVariable(componentIds[c]);
        if (!component)
            continue;
        // The size before the append is the new reference's index. With y missing, x gets 0, z
        // gets 1 and y keeps -1, which getVec(out) turns into 0.0.
        m_componentIndexes[c] = m_references.size();
        m_references.append(QPointF(double(componentIds[c]), -1.0));
        if (!first)
            first = component;
    }
    m_valid = first != nullptr;
    m_position = first ? first->getPosition() : POSITION_NODES;
    if (registerIt)
        VariableManager()->addVariable(this);
}

double CVectorVariable::getScalar()
{
    if (m_references.isEmpty())
        return 0.0;
    IVariable* variable = VariableManager()->getVariable(referenceId(m_references[0]));
    return variable ? variable->getScalar() : 0.0;
}

double CVectorVariable::getScalar(const double* inputs, long long count, bool)
{
    return count != 0 ? inputs[0] : 0.0;
}

void CVectorVariable::getVec(double* out)
{
    for (int c = 0; c < 3; ++c) {
        out[c] = 0.0;
        const long long index = m_componentIndexes[c];
        if (index < 0 || index >= m_references.size())
            continue;
        if (IVariable* variable = VariableManager()->getVariable(referenceId(m_references[index])))
            out[c] = variable->getScalar();
    }
}

void CVectorVariable::getVec(const double* inputs, long long count, bool inputsAreTriples, double* out)
{
    // Only the first number of a triple is used: the second input is inputs[3] for triples,
    // inputs[1] for scalars.
    const long long k = inputsAreTriples ? 3 : 1;
    out[0] = count >= 1 ? inputs[0] : 0.0;
    out[1] = count >= 2 ? inputs[k] : 0.0;
    out[2] = count >= 3 ? inputs[2 * k] : 0.0;
}
