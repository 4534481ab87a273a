// Structured solutions computed from a variable's formula or combination rule.
#include "variables/solutionvariable.h"

#include "variables/internal/parentvectorflags.h"
#include "variables/variable.h"
#include "variables/variablemanager.h"

#include "variables/fieldexpr.h"
#include "variables/fieldexprscratch.h"

#include "core/workerthreads.h"
#include "model/heldsolutionvalues.h"
#include "model/internal/parentsolutions.h"

#include <algorithm>
#include <vector>

CSolutionVariable::CSolutionVariable(const QVector<IStructredSolution*>& parents, long long variableId,
                                     long long simulationId, long long itemId, double timeCode,
                                     const QVector<SFieldExprParentContext>& contexts)
    : m_parents(parents)
{
    m_parentCount = m_parents.size();
    m_values.fill(0.0, int(3 * m_parentCount));
    m_variable = VariableManager()->getVariable(variableId);
    m_parentIsVector = parentVectorFlags(m_variable, m_parentCount);
    m_core.init(QStringLiteral("CSolutionVariable"), m_variable);
    m_core.acquire(simulationId, itemId, timeCode, contexts);

    // The box all parents with an IJK extent of their own have in common.
    const long long big = 2147483647LL;
    IVector3D offset(1, 1, 1), end(big, big, big), dimension(big, big, big);
    for (IStructredSolution* parent : qAsConst(m_parents)) {
        if (!parent->getHasIJKExtent())
            continue;
        const IVector3D o = parent->getOffset();
        const IVector3D d = parent->getDimension();
        for (int a = 0; a < 3; ++a) {
            offset[a] = std::max(offset[a], o[a]);
            end[a] = std::min(end[a], o[a] + d[a] - 1);
            dimension[a] = end[a] - offset[a] + 1;
        }
    }
    m_hasIJKExtent = dimension != IVector3D(big, big, big);
    if (!m_hasIJKExtent)
        dimension = IVector3D(2, 2, 2);
    m_offset = offset;
    m_dimension = dimension;
    m_firstIJK = offset;
    m_lastIJK = offset + dimension - IVector3D(1, 1, 1);

    m_precision = PRECISION_SINGLE;
    for (IStructredSolution* parent : qAsConst(m_parents))
        if (parent->getPrecision() == PRECISION_DOUBLE)
            m_precision = PRECISION_DOUBLE;

    const long long points = dimension.x * dimension.y * dimension.z;
    if (m_core.getGatherCount() > 0 && m_core.getIsAcquired()
        && (m_core.getGradientPointCount() != points || offset != IVector3D(1, 1, 1)))
        m_core.reject(itemId, points);

    m_parents.detach();
    m_parentIsVector.detach();
    m_pParents = m_parents.constData();
    m_pIsVector = m_parentIsVector.constData();
    m_pValues = m_values.data();
}

CSolutionVariable::~CSolutionVariable()
{
    for (IStructredSolution* parent : qAsConst(m_parents))
        parent->Dispose();
    m_parents.clear();
}

void CSolutionVariable::Dispose()
{
    delete this;
}

void CSolutionVariable::gather(long long index)
{
    for (long long p = 0; p < m_parentCount; ++p) {
        double* value = m_pValues + 3 * p;
        if (m_pIsVector[p]) {
            m_pParents[p]->getVec(index, value);
        } else {
            value[0] = value[1] = value[2] = m_pParents[p]->getScalar(index);
        }
    }
}

void CSolutionVariable::gather(long long i, long long j, long long k)
{
    for (long long p = 0; p < m_parentCount; ++p) {
        double* value = m_pValues + 3 * p;
        if (m_pIsVector[p]) {
            m_pParents[p]->getVec(i, j, k, value);
        } else {
            value[0] = value[1] = value[2] = m_pParents[p]->getScalar(i, j, k);
        }
    }
}

void CSolutionVariable::Initialize()
{
    for (IStructredSolution* parent : qAsConst(m_parents))
        parent->Initialize();
}

bool CSolutionVariable::getIsInitialized()
{
    for (IStructredSolution* parent : qAsConst(m_parents))
        if (!parent->getIsInitialized())
            return false;
    return true;
}

void CSolutionVariable::getVec(const long long& index, double* out)
{
    if (!m_variable) {
        out[0] = out[1] = out[2] = 0.0;
        return;
    }
    gather(index);
    m_core.evalVec(m_pValues, m_parentCount, index, out);
}

DVector3D CSolutionVariable::getVec(const long long& index)
{
    double v[3];
    getVec(index, v);
    return DVector3D(v[0], v[1], v[2]);
}

double CSolutionVariable::getScalar(const long long& index)
{
    if (!m_variable)
        return 0.0;
    gather(index);
    return m_core.evalScalar(m_pValues, m_parentCount, index);
}

bool CSolutionVariable::getIsValid(long long i, long long j, long long k) const
{
    for (IStructredSolution* parent : m_parents)
        if (!parent->getIsValid(i, j, k))
            return false;
    return true;
}

void CSolutionVariable::getVec(long long i, long long j, long long k, double* out)
{
    if (!m_variable) {
        out[0] = out[1] = out[2] = 0.0;
        return;
    }
    gather(i, j, k);
    m_core.evalVec(m_pValues, m_parentCount, getIndex(i, j, k), out);
}

void CSolutionVariable::getVec(const IVector3D& ijk, double* out)
{
    const long long index[3] = {ijk.x, ijk.y, ijk.z};
    getVec(index, out);
}

void CSolutionVariable::getVec(const long long* ijk, double* out)
{
    getVec(ijk[0], ijk[1], ijk[2], out);
}

DVector3D CSolutionVariable::getVec(long long i, long long j, long long k)
{
    double v[3];
    getVec(i, j, k, v);
    return DVector3D(v[0], v[1], v[2]);
}

DVector3D CSolutionVariable::getVec(const IVector3D& ijk)
{
    const long long index[3] = {ijk.x, ijk.y, ijk.z};
    return getVec(index);
}

DVector3D CSolutionVariable::getVec(const long long* ijk)
{
    return getVec(ijk[0], ijk[1], ijk[2]);
}

double CSolutionVariable::getScalar(long long i, long long j, long long k)
{
    if (!m_variable)
        return 0.0;
    gather(i, j, k);
    return m_core.evalScalar(m_pValues, m_parentCount, getIndex(i, j, k));
}

double CSolutionVariable::getScalar(const IVector3D& ijk)
{
    const long long index[3] = {ijk.x, ijk.y, ijk.z};
    return getScalar(index);
}

double CSolutionVariable::getScalar(const long long* ijk)
{
    return getScalar(ijk[0], ijk[1], ijk[2]);
}

void CSolutionVariable::calculateMinMax()
{
    if (!m_variable) {
        CSolution::calculateMinMax();
        return;
    }
    if (m_variable->getPosition() == POSITION_CONSTANT) {
        const double v = getScalar(0LL);
        for (int c = 0; c < 3; ++c) {
            m_range[c] = qMakePair(v, v);
            m_minIJK[c] = m_maxIJK[c] = IVector3D(1, 1, 1);
        }
        return;
    }
    if (m_variable->getIsComponentVector() && m_parentCount >= 3) {
        for (int c = 0; c < 3; ++c) {
            m_range[c] = m_parents[c]->getRange(AXIS_X, true);
            m_minIJK[c] = m_parents[c]->getMinIJK(AXIS_X);
            m_maxIJK[c] = m_parents[c]->getMaxIJK(AXIS_X);
        }
        return;
    }
    if (m_core.getExpressionVariable())
        CSolution::calculateMinMaxFinite();
    else
        CSolution::calculateMinMax();
}

QVector<IStructredSolution*> CSolutionVariable::getParentSolutionList()
{
    return collectParentSolutions(m_parents);
}

bool CSolutionVariable::evaluateBox(double* out)
{
    if (!m_variable || !out || !m_core.getIsFormulaWithoutGradients())
        return false;
    const QSharedPointer<const CFieldExpr>& expression = m_core.getExpression();
    for (long long p = 0; p < m_parentCount; ++p)
        if (m_pIsVector[p])
            return false;
    // The values a point's evaluation loads: those of the formula's names.
    const long long names = std::min<long long>(expression->getNameCount(), m_parentCount);
    std::vector<CHeldSolutionValues> held;
    held.reserve(size_t(names));
    for (long long p = 0; p < names; ++p) {
        held.emplace_back(m_pParents[p]);
        if (!held.back().isHeld())
            return false;
    }
    const IVector3D first = m_offset;
    const IVector3D n = m_dimension;
    if (n.x <= 0 || n.y <= 0 || n.z <= 0)
        return false;
    const long long plane = n.x * n.y;
    const int shares = int(std::max<long long>(1, std::min<long long>(CWorkerThreads::usableCount(), n.z)));
    CWorkerThreads::run(shares, [&](int t) {
        CFieldExprScratch scratch;
        scratch.init(expression);
        const long long loaded = std::min<long long>(3 * names, scratch.valueCount()) / 3;
        double* values = scratch.values();
        for (long long k = n.z * t / shares; k < n.z * (t + 1) / shares; ++k)
            for (long long j = 0; j < n.y; ++j) {
                double* row = out + k * plane + j * n.x;
                for (long long i = 0; i < n.x; ++i) {
                    for (long long p = 0; p < loaded; ++p)
                        values[3 * p] = values[3 * p + 1] = values[3 * p + 2] =
                            held[size_t(p)].at(first.x + i, first.y + j, first.z + k);
                    row[i] = scratch.evalScalar(nullptr, getIndex(first.x + i, first.y + j, first.z + k));
                }
            }
    });
    return true;
}
