// CInterpGrid: linear blend in time of two grids of one block.
#include "model/interpgrid.h"

#include "model/internal/usedgrids.h"

// Answers point queries by reading the same position in both grids and blending the two results on
// the spot, so no blended point is kept here. What describes the block as a whole, such as
// precision, counts and boundary names, comes from the first grid alone, while readiness and the
// range and validity tests need both grids to agree. An index goes to both grids unchanged, so the
// two must share one layout.
CInterpGrid::CInterpGrid(IGrid* first, IGrid* second, double firstWeight)
    : m_pFirstGrid(first)
    , m_pSecondGrid(second)
    , m_dFirstWeight(firstWeight)
    , m_dSecondWeight(1.0 - firstWeight)
{
    m_dimension = first->getDimension();
    m_offset = first->getOffset();
}

CInterpGrid::~CInterpGrid()
{
    // The constructor adds no use of its own, so these calls give back the uses handed over by the
    // caller; one grid passed as both needs two.
    if (m_pFirstGrid)
        m_pFirstGrid->Dispose();
    if (m_pSecondGrid)
        m_pSecondGrid->Dispose();
    m_pFirstGrid = nullptr;
    m_pSecondGrid = nullptr;
}

// Nothing is counted here: the first call ends the object, which must have been made with new.
void CInterpGrid::Dispose() { delete this; }

void CInterpGrid::initializeGrid()
{
    m_pFirstGrid->initializeGrid();
    m_pSecondGrid->initializeGrid();
}

bool CInterpGrid::isInitialized() const { return m_pFirstGrid->isInitialized() && m_pSecondGrid->isInitialized(); }
bool CInterpGrid::allocateMemory(qint64) { return false; }
// The answer is never the blend itself, so CPointReader skips its array path and gets blended
// points through getP.
IGrid* CInterpGrid::getConcreteGrid() { return m_pFirstGrid->getConcreteGrid(); }
Precision_e CInterpGrid::getPrecision() const { return m_pFirstGrid->getPrecision(); }
bool CInterpGrid::is2D() const { return m_pFirstGrid->is2D(); }
qint64 CInterpGrid::getNodeCount() { return m_pFirstGrid->getNodeCount(); }
qint64 CInterpGrid::getCellCount() { return m_pFirstGrid->getCellCount(); }
QStringList& CInterpGrid::getBCNameList(bool load) { return m_pFirstGrid->getBCNameList(load); }
BCPolygonList& CInterpGrid::getBCPolygonList(bool load) { return m_pFirstGrid->getBCPolygonList(load); }

bool CInterpGrid::isInsideRange(qint64 i, qint64 j, qint64 k) const
{
    return m_pFirstGrid->isInsideRange(i, j, k) && m_pSecondGrid->isInsideRange(i, j, k);
}

bool CInterpGrid::isValid(qint64 i, qint64 j, qint64 k) const
{
    return m_pFirstGrid->isValid(i, j, k) && m_pSecondGrid->isValid(i, j, k);
}

DVector3D CInterpGrid::blend(const DVector3D& p1, const DVector3D& p2) const
{
    // With a first weight of 0.25, x values of 4 and 8 give 4 * 0.25 + 8 * 0.75 = 7.
    return DVector3D(p1.x * m_dFirstWeight + p2.x * m_dSecondWeight, p1.y * m_dFirstWeight + p2.y * m_dSecondWeight,
                     p1.z * m_dFirstWeight + p2.z * m_dSecondWeight);
}

namespace {
void toArray(const DVector3D& p, double* out)
{
    out[0] = p.x;
    out[1] = p.y;
    out[2] = p.z;
}
} // namespace

DVector3D CInterpGrid::getP(const qint64& i, const qint64& j, const qint64& k)
{
    return blend(m_pFirstGrid->getP(i, j, k), m_pSecondGrid->getP(i, j, k));
}

DVector3D CInterpGrid::getP(const IVector3D& ijk)
{
    return blend(m_pFirstGrid->getP(ijk), m_pSecondGrid->getP(ijk));
}

DVector3D CInterpGrid::getP(const qint64& index)
{
    return blend(m_pFirstGrid->getP(index), m_pSecondGrid->getP(index));
}

void CInterpGrid::getP(const qint64& i, const qint64& j, const qint64& k, double* out) { toArray(getP(i, j, k), out); }
void CInterpGrid::getP(const IVector3D& ijk, double* out) { toArray(getP(ijk), out); }
void CInterpGrid::getP(const qint64& index, double* out) { toArray(getP(index), out); }
void CInterpGrid::getP(const qint64& i, const qint64& j, const qint64& k, DVector3D& out) { out = getP(i, j, k); }
void CInterpGrid::getP(const IVector3D& ijk, DVector3D& out) { out = getP(ijk); }
void CInterpGrid::getP(const qint64& index, DVector3D& out) { out = getP(index); }
void CInterpGrid::setP(qint64, const DVector3D&) {}

// A grid found under both is listed once, at its place in the first grid's answer.
QVector<IGrid*> CInterpGrid::getUsedGrids() { return collectUsedGrids({m_pFirstGrid, m_pSecondGrid}); }
float* CInterpGrid::getFloatVec(Axis_e axis) { return m_pFirstGrid->getFloatVec(axis); }
double* CInterpGrid::getDoubleVec(Axis_e axis) { return m_pFirstGrid->getDoubleVec(axis); }
void CInterpGrid::clearExtraVec() { m_pFirstGrid->clearExtraVec(); }
