// CInterpUnstructredSolution: time blend of two unstructured solutions.
#include "model/interpunstructredsolution.h"

// Blends two unstructured solutions on access, weight times the first plus (1 - weight) times the
// second, and stores no values of its own. Each read asks both parents for the same index, so the
// two must number their points alike. The destructor hands back one use of each parent, so the
// caller must have taken a use for each before constructing.
CInterpUnstructredSolution::CInterpUnstructredSolution(CUnstructredSolution* first, CUnstructredSolution* second,
                                                       double weight)
    : m_pFirst(first), m_pSecond(second), m_weight(weight), m_complement(1.0 - weight)
{
    m_precision = PRECISION_DOUBLE;
}

CInterpUnstructredSolution::~CInterpUnstructredSolution()
{
    if (m_pFirst)
        m_pFirst->Dispose();
    if (m_pSecond)
        m_pSecond->Dispose();
    m_pFirst = m_pSecond = nullptr;
}

// The blend keeps no use count: the first Dispose() ends it, so it must be created with new and
// not touched afterwards.
void CInterpUnstructredSolution::Dispose() { delete this; }

void CInterpUnstructredSolution::Initialize()
{
    m_pFirst->Initialize();
    m_pSecond->Initialize();
}

bool CInterpUnstructredSolution::getIsInitialized()
{
    return m_pFirst->getIsInitialized() && m_pSecond->getIsInitialized();
}

void CInterpUnstructredSolution::getVec(const long long& index, double* out)
{
    double a[3];
    double b[3];
    m_pFirst->getVec(index, a);
    m_pSecond->getVec(index, b);
    // With weight 0.25, a component of 8 in the first and 4 in the second gives 8 * 0.25 + 4 *
    // 0.75 = 5.
    for (int c = 0; c < 3; ++c)
        out[c] = a[c] * m_weight + b[c] * m_complement;
}

DVector3D CInterpUnstructredSolution::getVec(const long long& index)
{
    const DVector3D a = m_pFirst->getVec(index);
    const DVector3D b = m_pSecond->getVec(index);
    return DVector3D(a.x * m_weight + b.x * m_complement, a.y * m_weight + b.y * m_complement,
                     a.z * m_weight + b.z * m_complement);
}

double CInterpUnstructredSolution::getScalar(const long long& index)
{
    return m_pFirst->getScalar(index) * m_weight + m_pSecond->getScalar(index) * m_complement;
}

double CInterpUnstructredSolution::getScalarFromGrid(const long long& index, IGrid* grid)
{
    return m_pFirst->getScalarFromGrid(index, grid) * m_weight + m_pSecond->getScalarFromGrid(index, grid) * m_complement;
}
