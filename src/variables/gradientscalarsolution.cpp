// Structured velocity-gradient quantities.
#include "variables/gradientscalarsolution.h"

#include "model/internal/parentsolutions.h"

#include <algorithm>

// Serves one velocity-gradient quantity as a solution on the box of nodes that its parents share.
// The constructor intersects the parents' index boxes, has m_core acquire the values, and gives
// them up again when their count differs from the number of nodes in the box. Reads by i, j, k
// become a linear index through getIndex and end in m_core, as reads by index do. The parents
// supply extents, validity and initialisation, and the destructor returns the use held of each.
CGradientScalarSolution::CGradientScalarSolution(const QVector<IStructredSolution*>& parents, long long,
                                                 long long simulationId, long long itemId, double timeCode,
                                                 long long velocityX, long long velocityY, long long velocityZ,
                                                 GradientScalarKind_e kind)
    : m_parents(parents)
{
    m_parentCount = m_parents.size();
    const long long big = 2147483647LL;
    // Both bounds are inclusive. The offset starts at 1, so a parent that begins lower is clipped
    // to 1.
    IVector3D offset(1, 1, 1), end(big, big, big), dimension(big, big, big);
    for (IStructredSolution* parent : qAsConst(m_parents)) {
        const IVector3D o = parent->getOffset();
        const IVector3D d = parent->getDimension();
        // Parents with offset 1, dimension 10 and offset 3, dimension 10 give offset 3, end
        // min(10, 12) = 10 and dimension 8. The dimension is worked out again for each parent, so
        // the last pass leaves the final one.
        for (int a = 0; a < 3; ++a) {
            offset[a] = std::max(offset[a], o[a]);
            end[a] = std::min(end[a], o[a] + d[a] - 1);
            dimension[a] = end[a] - offset[a] + 1;
        }
    }
    // Without parents the loop never lowers the starting values. The small stand-by box also keeps
    // the product of the three dimensions below within 64 bits.
    if (dimension == IVector3D(big, big, big))
        dimension = IVector3D(2, 2, 2);
    m_offset = offset;
    m_dimension = dimension;
    m_firstIJK = offset;
    m_lastIJK = offset + dimension - IVector3D(1, 1, 1);
    m_precision = PRECISION_DOUBLE;

    // The core takes the base pointers and only borrows them; this object keeps the uses that have
    // to be disposed.
    QVector<ISolution*> velocity;
    for (IStructredSolution* parent : qAsConst(m_parents))
        velocity.append(parent);
    m_core.acquire(QStringLiteral("CGradientScalarSolution"), velocity, kind, simulationId, itemId, timeCode,
                   velocityX, velocityY, velocityZ);
    const long long points = dimension.x * dimension.y * dimension.z;
    // A field laid out for another number of nodes would give values of the wrong node, so it is
    // dropped and reads then return 0. Without a field there is nothing to drop, and acquire has
    // already logged that.
    if (m_core.getHasField() && points != m_core.getFieldPointCount())
        m_core.reject(QStringLiteral("CGradientScalarSolution"), itemId, points);
}

CGradientScalarSolution::~CGradientScalarSolution()
{
    // One Dispose per list entry: a solution listed twice is disposed twice, so the list passed to
    // the constructor has to carry one use for each entry.
    for (IStructredSolution* parent : qAsConst(m_parents))
        parent->Dispose();
    m_parents.clear();
}

void CGradientScalarSolution::Dispose()
{
    // The object must come from new, and nothing may touch it after this call.
    delete this;
}

void CGradientScalarSolution::Initialize()
{
    for (IStructredSolution* parent : qAsConst(m_parents))
        parent->Initialize();
}

bool CGradientScalarSolution::getIsInitialized()
{
    // One parent that is not initialised is enough for false; an empty list gives true.
    for (IStructredSolution* parent : qAsConst(m_parents))
        if (!parent->getIsInitialized())
            return false;
    return true;
}

void CGradientScalarSolution::getVec(const long long& index, double* out)
{
    m_core.vecAt(index, out);
}

DVector3D CGradientScalarSolution::getVec(const long long& index)
{
    double v[3];
    m_core.vecAt(index, v);
    return DVector3D(v[0], v[1], v[2]);
}

double CGradientScalarSolution::getScalar(const long long& index)
{
    return m_core.scalarAt(index);
}

bool CGradientScalarSolution::getIsValid(long long i, long long j, long long k) const
{
    // The indices go to each parent unchanged, with no offset subtracted, so they count in the
    // numbering the parents' own offsets use. A node is valid only where no parent refuses it.
    for (IStructredSolution* parent : m_parents)
        if (!parent->getIsValid(i, j, k))
            return false;
    return true;
}

void CGradientScalarSolution::getVec(long long i, long long j, long long k, double* out)
{
    m_core.vecAt(getIndex(i, j, k), out);
}

void CGradientScalarSolution::getVec(const IVector3D& ijk, double* out)
{
    m_core.vecAt(getIndex(ijk.x, ijk.y, ijk.z), out);
}

void CGradientScalarSolution::getVec(const long long* ijk, double* out)
{
    m_core.vecAt(getIndex(ijk[0], ijk[1], ijk[2]), out);
}

DVector3D CGradientScalarSolution::getVec(long long i, long long j, long long k)
{
    return getVec(getIndex(i, j, k));
}

DVector3D CGradientScalarSolution::getVec(const IVector3D& ijk)
{
    return getVec(getIndex(ijk.x, ijk.y, ijk.z));
}

DVector3D CGradientScalarSolution::getVec(const long long* ijk)
{
    return getVec(getIndex(ijk[0], ijk[1], ijk[2]));
}

double CGradientScalarSolution::getScalar(long long i, long long j, long long k)
{
    return m_core.scalarAt(getIndex(i, j, k));
}

double CGradientScalarSolution::getScalar(const IVector3D& ijk)
{
    return m_core.scalarAt(getIndex(ijk.x, ijk.y, ijk.z));
}

double CGradientScalarSolution::getScalar(const long long* ijk)
{
    return m_core.scalarAt(getIndex(ijk[0], ijk[1], ijk[2]));
}

void CGradientScalarSolution::calculateMinMax()
{
    CSolution::calculateMinMaxFinite();
}

QVector<IStructredSolution*> CGradientScalarSolution::getParentSolutionList()
{
    return collectParentSolutions(m_parents);
}
