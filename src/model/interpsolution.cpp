// CInterpSolution: time blend of two structured solutions.
#include "model/interpsolution.h"

#include "model/internal/parentsolutions.h"

// Computes each value at the moment it is asked for: both parents are read at the same index or I,
// J, K and the pair goes through blend, with no result stored. The overloads taking a packed I, J,
// K unpack it and end in the three-index versions, so a change to the blending belongs there and
// in the linear-index versions. Shape and extent are answered by the first parent, so both parents
// must be laid out alike.
CInterpSolution::CInterpSolution(IStructredSolution* first, IStructredSolution* second, double weight)
    : m_pFirst(first), m_pSecond(second), m_weight(weight), m_complement(1.0 - weight)
{
    m_dimension = first->getDimension();
    m_offset = first->getOffset();
}

CInterpSolution::~CInterpSolution()
{
    // Each parent gets one Dispose for the use that came in with the constructor, which takes none
    // itself.
    if (m_pFirst)
        m_pFirst->Dispose();
    if (m_pSecond)
        m_pSecond->Dispose();
    m_pFirst = m_pSecond = nullptr;
}

void CInterpSolution::Dispose() { delete this; }

void CInterpSolution::Initialize()
{
    m_pFirst->Initialize();
    m_pSecond->Initialize();
}

bool CInterpSolution::getIsInitialized() { return m_pFirst->getIsInitialized() && m_pSecond->getIsInitialized(); }

void CInterpSolution::getVec(const long long& index, double* out)
{
    // Separate buffers keep the second parent's read from overwriting the first's before the two
    // are combined.
    double a[3];
    double b[3];
    m_pFirst->getVec(index, a);
    m_pSecond->getVec(index, b);
    for (int c = 0; c < 3; ++c)
        out[c] = blend(a[c], b[c]);
}

DVector3D CInterpSolution::getVec(const long long& index)
{
    return blend(m_pFirst->getVec(index), m_pSecond->getVec(index));
}

double CInterpSolution::getScalar(const long long& index)
{
    return blend(m_pFirst->getScalar(index), m_pSecond->getScalar(index));
}

// Asked of the first parent on every call, not taken from the copy made at construction, so it
// follows that parent if its shape changes.
IVector3D CInterpSolution::getDimension() const { return m_pFirst->getDimension(); }

void CInterpSolution::setDimension(const IVector3D& dimension)
{
    // Both parents get the new shape, since one linear index must mean the same position in each.
    m_pFirst->setDimension(dimension);
    m_pSecond->setDimension(dimension);
}

IVector3D CInterpSolution::getOffset() const { return m_pFirst->getOffset(); }
bool CInterpSolution::getHasIJKExtent() const { return m_pFirst->getHasIJKExtent(); }
IVector3D CInterpSolution::getFirstIJK() const { return m_pFirst->getFirstIJK(); }
IVector3D CInterpSolution::getLastIJK() const { return m_pFirst->getLastIJK(); }

bool CInterpSolution::getIsValid(long long i, long long j, long long k) const
{
    // A position missing from either parent has no pair to blend.
    return m_pFirst->getIsValid(i, j, k) && m_pSecond->getIsValid(i, j, k);
}

void CInterpSolution::getVec(long long i, long long j, long long k, double* out)
{
    double a[3];
    double b[3];
    m_pFirst->getVec(i, j, k, a);
    m_pSecond->getVec(i, j, k, b);
    for (int c = 0; c < 3; ++c)
        out[c] = blend(a[c], b[c]);
}

void CInterpSolution::getVec(const IVector3D& ijk, double* out) { getVec(ijk.x, ijk.y, ijk.z, out); }
void CInterpSolution::getVec(const long long* ijk, double* out) { getVec(ijk[0], ijk[1], ijk[2], out); }

DVector3D CInterpSolution::getVec(long long i, long long j, long long k)
{
    return blend(m_pFirst->getVec(i, j, k), m_pSecond->getVec(i, j, k));
}

DVector3D CInterpSolution::getVec(const IVector3D& ijk) { return getVec(ijk.x, ijk.y, ijk.z); }
DVector3D CInterpSolution::getVec(const long long* ijk) { return getVec(ijk[0], ijk[1], ijk[2]); }

double CInterpSolution::getScalar(long long i, long long j, long long k)
{
    return blend(m_pFirst->getScalar(i, j, k), m_pSecond->getScalar(i, j, k));
}

double CInterpSolution::getScalar(const IVector3D& ijk) { return getScalar(ijk.x, ijk.y, ijk.z); }
double CInterpSolution::getScalar(const long long* ijk) { return getScalar(ijk[0], ijk[1], ijk[2]); }

QVector<IStructredSolution*> CInterpSolution::getParentSolutionList()
{
    // Parents listing A, B and B, C give A, B, C. The vector type is spelled out because the
    // template cannot deduce Parent from a bare braced list.
    return collectParentSolutions(QVector<IStructredSolution*>{m_pFirst, m_pSecond});
}
