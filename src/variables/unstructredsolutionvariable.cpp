// Unstructured solutions computed from a variable's formula or combination rule.
#include "variables/unstructredsolutionvariable.h"

#include "variables/internal/parentvectorflags.h"
#include "variables/internal/unstructuredparents.h"
#include "variables/variable.h"
#include "variables/variablemanager.h"

#include <cmath>
#include <limits>

// Evaluates a derived variable node by node on request: gather() copies the parents' values for
// one node into a buffer, and m_core turns that buffer into a scalar or a vector. The constructor
// sizes the buffer at three doubles per parent and keeps raw pointers into its arrays, so none of
// them may be resized later. Reads share the one buffer, so a gather and its evaluation must
// finish before another read begins. Ranges come from a scan over the nodes and are kept per axis.
CUnstructredSolutionVariable::CUnstructredSolutionVariable(const QVector<ISolution*>& parents, long long variableId,
                                                           long long simulationId, long long itemId,
                                                           double timeCode,
                                                           const QVector<SFieldExprParentContext>& contexts)
    : m_parents(parents)
{
    m_parentCount = m_parents.size();
    m_values.fill(0.0, int(3 * m_parentCount));
    m_variable = VariableManager()->getVariable(variableId);
    m_core.init(QStringLiteral("CUnstructredSolutionVariable"), m_variable);
    m_core.acquire(simulationId, itemId, timeCode, contexts);
    m_parentIsVector = parentVectorFlags(m_variable, m_parentCount);

    m_precision = parentsPrecision(m_parents);
    const long long amount = smallestParentDataAmount(m_parents);
    if (amount >= 1)
        setDataAmount(amount);
    // Where the parents gave no amount, the count comes from the acquired gradient data.
    if (getDataAmount() < 1 && m_core.getIsAcquired())
        setDataAmount(m_core.getGradientPointCount());
    // Compares against the final amount, so it must follow both settings above. Gradient data for
    // 80 points cannot serve 100 nodes.
    if (m_core.getGatherCount() > 0 && m_core.getIsAcquired() && m_core.getGradientPointCount() < getDataAmount())
        m_core.reject(itemId, getDataAmount());

    // The vector still shares its storage with the caller's; a detach after the pointers are taken
    // would leave them stale.
    m_parents.detach();
    m_parentIsVector.detach();
    m_pParents = m_parents.constData();
    m_pIsVector = m_parentIsVector.constData();
    m_pValues = m_values.data();
}

CUnstructredSolutionVariable::~CUnstructredSolutionVariable()
{
    for (ISolution* parent : qAsConst(m_parents))
        parent->Dispose();
    m_parents.clear();
}

void CUnstructredSolutionVariable::Dispose()
{
    // The object must come from new, and its pointer is dead after this call.
    delete this;
}

void CUnstructredSolutionVariable::gather(long long index, IGrid* grid)
{
    for (long long p = 0; p < m_parentCount; ++p) {
        // Parent 2 fills slots 6, 7 and 8.
        double* value = m_pValues + 3 * p;
        ISolution* parent = m_pParents[p];
        if (m_pIsVector[p]) {
            parent->getVec(index, value);
            continue;
        }
        auto* nodal = grid ? dynamic_cast<CUnstructredSolution*>(parent) : nullptr;
        // A scalar fills all three slots: 5 becomes 5, 5, 5.
        value[0] = value[1] = value[2] = nodal ? nodal->getScalarFromGrid(index, grid) : parent->getScalar(index);
    }
}

void CUnstructredSolutionVariable::Initialize()
{
    for (ISolution* parent : qAsConst(m_parents))
        parent->Initialize();
}

bool CUnstructredSolutionVariable::getIsInitialized()
{
    for (ISolution* parent : qAsConst(m_parents))
        if (!parent->getIsInitialized())
            return false;
    // With no parents the answer is true.
    return true;
}

void CUnstructredSolutionVariable::getVec(const long long& index, double* out)
{
    if (!m_variable) {
        out[0] = out[1] = out[2] = 0.0;
        return;
    }
    gather(index, nullptr);
    m_core.evalVec(m_pValues, m_parentCount, index, out);
}

DVector3D CUnstructredSolutionVariable::getVec(const long long& index)
{
    double v[3];
    getVec(index, v);
    return DVector3D(v[0], v[1], v[2]);
}

double CUnstructredSolutionVariable::getScalar(const long long& index)
{
    if (!m_variable)
        return 0.0;
    gather(index, nullptr);
    return m_core.evalScalar(m_pValues, m_parentCount, index);
}

double CUnstructredSolutionVariable::getScalarFromGrid(const long long& index, IGrid* grid)
{
    if (!m_variable)
        return 0.0;
    gather(index, grid);
    return m_core.evalScalar(m_pValues, m_parentCount, index);
}

QPair<double, double> CUnstructredSolutionVariable::getRange(Axis_e axis, bool compute)
{
    const int a = std::clamp(int(axis), 0, 2);
    if (!compute || !isSolutionRangeUnset(m_range[a]))
        return m_range[a];
    double min[3], max[3];
    for (int c = 0; c < 3; ++c) {
        // Inverted limits let the first finite value set both ends.
        min[c] = std::numeric_limits<double>::infinity();
        max[c] = -std::numeric_limits<double>::infinity();
    }
    const long long n = std::max(getDataAmount(), 1LL);
    for (long long p = 0; p < n; ++p) {
        double v[3];
        getVec(p, v);
        for (int c = 0; c < 3; ++c) {
            if (!std::isfinite(v[c]))
                continue;
            min[c] = std::min(min[c], v[c]);
            max[c] = std::max(max[c], v[c]);
        }
    }
    // The scan yields all three components, so all three axes are stored, not just the one asked
    // for. An axis without a finite value is still inverted here and gets 0, 0.
    for (int c = 0; c < 3; ++c)
        m_range[c] = min[c] <= max[c] ? qMakePair(min[c], max[c]) : qMakePair(0.0, 0.0);
    return m_range[a];
}
