// CFlippedGrid: index directions reversed on the way to the source.
#include "model/flippedgrid.h"

// The source is dereferenced at once, so it must not be null. It is held as a plain pointer that
// the destructor leaves alone, so the source has to outlive the view.
CFlippedGrid::CFlippedGrid(IGrid* source)
    : m_pSourceGrid(source)
{
    // The layout is copied here once and not asked for again; flipped() works from these copies,
    // so they must agree with the source whenever a direction is reversed.
    m_dimension = source->getDimension();
    m_offset = source->getOffset();
}

CFlippedGrid::~CFlippedGrid() = default;

CFlippedGrid* CFlippedGrid::Duplicate() const
{
    auto* copy = new CFlippedGrid(m_pSourceGrid);
    // The constructor has just taken the layout from the source; these lines replace it with the
    // layout this view holds, so both views mirror their indices alike. The cache is not copied,
    // and the new view fills its own.
    copy->m_dimension = m_dimension;
    copy->m_offset = m_offset;
    copy->m_bFlipped = m_bFlipped;
    copy->m_bFlipI = m_bFlipI;
    copy->m_bFlipJ = m_bFlipJ;
    copy->m_bFlipK = m_bFlipK;
    return copy;
}

void CFlippedGrid::toggleFlip(Direction_e direction)
{
    // A value that is none of the three directions changes no flag, though the cache is still
    // released below.
    if (direction == DIRECTION_I)
        m_bFlipI = !m_bFlipI;
    else if (direction == DIRECTION_J)
        m_bFlipJ = !m_bFlipJ;
    else if (direction == DIRECTION_K)
        m_bFlipK = !m_bFlipK;
    m_bFlipped = m_bFlipI || m_bFlipJ || m_bFlipK;
    m_cache.releaseGeometry(this);
}

bool CFlippedGrid::getFlip(Direction_e direction) const
{
    return direction == DIRECTION_I ? m_bFlipI : (direction == DIRECTION_J ? m_bFlipJ : m_bFlipK);
}

IVector3D CFlippedGrid::flipped(const IVector3D& ijk) const
{
    IVector3D r = ijk;
    // With offset 1 and 5 points along I, index 1 becomes 5, index 2 becomes 4 and index 3 stays.
    // Applying the mapping twice gives the first index back.
    if (m_bFlipI)
        r.x = m_dimension.x + m_offset.x - ijk.x;
    if (m_bFlipJ)
        r.y = m_dimension.y + m_offset.y - ijk.y;
    if (m_bFlipK)
        r.z = m_dimension.z + m_offset.z - ijk.z;
    return r;
}

void CFlippedGrid::Dispose() { m_pSourceGrid->Dispose(); }
void CFlippedGrid::initializeGrid() { m_pSourceGrid->initializeGrid(); }
bool CFlippedGrid::isInitialized() const { return m_pSourceGrid->isInitialized(); }
bool CFlippedGrid::allocateMemory(qint64 pointCount) { return m_pSourceGrid->allocateMemory(pointCount); }
// A view with a reversed direction has to answer for itself, because the source knows nothing of
// the reversal. With none reversed the caller is sent past the view.
IGrid* CFlippedGrid::getConcreteGrid() { return m_bFlipped ? this : m_pSourceGrid->getConcreteGrid(); }
QString CFlippedGrid::getFileName() const { return m_pSourceGrid->getFileName(); }
qint64 CFlippedGrid::getBlockIndex() const { return m_pSourceGrid->getBlockIndex(); }
Precision_e CFlippedGrid::getPrecision() const { return m_pSourceGrid->getPrecision(); }
bool CFlippedGrid::is2D() const { return m_pSourceGrid->is2D(); }
qint64 CFlippedGrid::getNodeCount() { return m_pSourceGrid->getNodeCount(); }
qint64 CFlippedGrid::getCellCount() { return m_pSourceGrid->getCellCount(); }
QStringList& CFlippedGrid::getBCNameList(bool load) { return m_pSourceGrid->getBCNameList(load); }
BCPolygonList& CFlippedGrid::getBCPolygonList(bool load) { return m_pSourceGrid->getBCPolygonList(load); }

void CFlippedGrid::getP(const qint64& i, const qint64& j, const qint64& k, double* out)
{
    // With no direction reversed the indices go on as they came, without building a vector.
    if (!m_bFlipped)
        m_pSourceGrid->getP(i, j, k, out);
    else
        m_pSourceGrid->getP(flipped(IVector3D(i, j, k)), out);
}

void CFlippedGrid::getP(const IVector3D& ijk, double* out)
{
    m_pSourceGrid->getP(m_bFlipped ? flipped(ijk) : ijk, out);
}

void CFlippedGrid::getP(const qint64& index, double* out)
{
    // A flat index cannot be mirrored directly: it is first split into I, J and K by the view's
    // layout, then mirrored, and the source is asked by position.
    if (!m_bFlipped)
        m_pSourceGrid->getP(index, out);
    else
        m_pSourceGrid->getP(flipped(extractIJK(index)), out);
}

void CFlippedGrid::getP(const qint64& i, const qint64& j, const qint64& k, DVector3D& out)
{
    if (!m_bFlipped)
        m_pSourceGrid->getP(i, j, k, out);
    else
        m_pSourceGrid->getP(flipped(IVector3D(i, j, k)), out);
}

void CFlippedGrid::getP(const IVector3D& ijk, DVector3D& out)
{
    m_pSourceGrid->getP(m_bFlipped ? flipped(ijk) : ijk, out);
}

void CFlippedGrid::getP(const qint64& index, DVector3D& out)
{
    if (!m_bFlipped)
        m_pSourceGrid->getP(index, out);
    else
        m_pSourceGrid->getP(flipped(extractIJK(index)), out);
}

DVector3D CFlippedGrid::getP(const qint64& i, const qint64& j, const qint64& k)
{
    return m_bFlipped ? m_pSourceGrid->getP(flipped(IVector3D(i, j, k))) : m_pSourceGrid->getP(i, j, k);
}

DVector3D CFlippedGrid::getP(const IVector3D& ijk)
{
    return m_pSourceGrid->getP(m_bFlipped ? flipped(ijk) : ijk);
}

DVector3D CFlippedGrid::getP(const qint64& index)
{
    return m_bFlipped ? m_pSourceGrid->getP(flipped(extractIJK(index))) : m_pSourceGrid->getP(index);
}

// Writes through the view are ignored, so the source's points stay as they are.
void CFlippedGrid::setP(qint64, const DVector3D&) {}

// Passing on the source's list lets CGrid::getPointsRevision see a change of the source's points
// through the view.
QVector<IGrid*> CFlippedGrid::getUsedGrids() { return m_pSourceGrid->getUsedGrids(); }
float* CFlippedGrid::getFloatVec(Axis_e axis) { return m_cache.floatVec(this, axis); }
double* CFlippedGrid::getDoubleVec(Axis_e axis) { return m_cache.doubleVec(this, axis); }

void CFlippedGrid::clearExtraVec()
{
    // Both sets of arrays are computed from points as the view shows them, so they are dropped
    // together.
    m_cache.release();
    ClearRevolveVec();
}

long long CFlippedGrid::getMemoryItemId() const { return m_pSourceGrid->getMemoryItemId(); }
