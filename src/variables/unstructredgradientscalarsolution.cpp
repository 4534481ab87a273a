// Unstructured velocity-gradient quantities.
#include "variables/unstructredgradientscalarsolution.h"

#include "variables/internal/unstructuredparents.h"

#include <algorithm>

CUnstructredGradientScalarSolution::CUnstructredGradientScalarSolution(
    const QVector<ISolution*>& parents, long long, long long simulationId, long long itemId, double timeCode,
    long long velocityX, long long velocityY, long long velocityZ, GradientScalarKind_e kind)
    : m_parents(parents)
{
    m_parentCount = m_parents.size();
    m_core.acquire(QStringLiteral("CUnstructredGradientScalarSolution"), m_parents, kind, simulationId, itemId,
                   timeCode, velocityX, velocityY, velocityZ);
    m_precision = parentsPrecision(m_parents);
    // The order of these steps matters: the parents' smallest count wins, and the field's point
    // count serves only when no positive amount is set. The field is then checked against the
    // result: parents of 100 and 80 points give 80, so a field of 90 stays while one of 60 is
    // rejected.
    const long long amount = smallestParentDataAmount(m_parents);
    if (amount >= 1)
        setDataAmount(amount);
    if (getDataAmount() < 1 && m_core.getHasField())
        setDataAmount(m_core.getFieldPointCount());
    if (m_core.getHasField() && m_core.getFieldPointCount() < getDataAmount())
        m_core.reject(QStringLiteral("CUnstructredGradientScalarSolution"), itemId, getDataAmount());
}

CUnstructredGradientScalarSolution::~CUnstructredGradientScalarSolution()
{
    for (ISolution* parent : qAsConst(m_parents))
        parent->Dispose();
    m_parents.clear();
}

void CUnstructredGradientScalarSolution::Dispose()
{
    // The object must come from new and must not be used after this call; the destructor then
    // disposes each parent once per list entry.
    delete this;
}

void CUnstructredGradientScalarSolution::Initialize()
{
    for (ISolution* parent : qAsConst(m_parents))
        parent->Initialize();
}

bool CUnstructredGradientScalarSolution::getIsInitialized()
{
    // With no parents the loop is skipped and the answer is true.
    for (ISolution* parent : qAsConst(m_parents))
        if (!parent->getIsInitialized())
            return false;
    return true;
}

void CUnstructredGradientScalarSolution::getVec(const long long& index, double* out)
{
    m_core.vecAt(index, out);
}

DVector3D CUnstructredGradientScalarSolution::getVec(const long long& index)
{
    double v[3];
    getVec(index, v);
    return DVector3D(v[0], v[1], v[2]);
}

double CUnstructredGradientScalarSolution::getScalar(const long long& index)
{
    return m_core.scalarAt(index);
}

double CUnstructredGradientScalarSolution::getScalarFromGrid(const long long& index, IGrid*)
{
    return getScalar(index);
}

QPair<double, double> CUnstructredGradientScalarSolution::getRange(Axis_e axis, bool compute)
{
    const int a = std::clamp(int(axis), 0, 2);
    // One scan fills all three components, so a later call for another axis finds its range
    // stored. Without compute the stored pair is returned as it is, even if still unset.
    if (compute && isSolutionRangeUnset(m_range[a])) {
        QPointF ranges[3];
        // Starting from the unset limits leaves a component the scan never touches marked as
        // unset, so the next computing call scans again.
        for (QPointF& range : ranges)
            range = QPointF(kSolutionRangeUnsetMin, kSolutionRangeUnsetMax);
        m_core.accumulateRange(std::max(getDataAmount(), 1LL), ranges);
        for (int c = 0; c < 3; ++c)
            m_range[c] = qMakePair(ranges[c].x(), ranges[c].y());
    }
    return m_range[a];
}
