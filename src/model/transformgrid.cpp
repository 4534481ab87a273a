// CTransformGrid: source points mapped through a transform matrix.
#include "model/transformgrid.h"

// The source is read at once and must not be null. Dimension and offset are taken over here and
// not refreshed by setTransform, since moving points leaves their numbering as it is.
CTransformGrid::CTransformGrid(IGrid* source, CTransform transform)
    : m_pSourceGrid(source)
{
    m_transform.setMatrix(transform.m_matrix);
    // Read back from the stored transform, so it must follow setMatrix.
    m_bIdentity = m_transform.m_bIdentity;
    m_dimension = source->getDimension();
    m_offset = source->getOffset();
}

CTransformGrid::~CTransformGrid() = default;

void CTransformGrid::setTransform(CTransform transform)
{
    m_transform.setMatrix(transform.m_matrix);
    m_bIdentity = m_transform.m_bIdentity;
    // Coordinates cached under the previous matrix no longer fit, so they are released once the
    // new matrix is in place.
    m_cache.releaseGeometry(this);
}

void CTransformGrid::map(double* p) const
{
    // Skipping the identity hands on the source's values exactly, without rounding.
    if (!m_bIdentity)
        m_transform.m_matrix.Map(p);
}

DVector3D CTransformGrid::map(const DVector3D& p) const
{
    return m_bIdentity ? p : m_transform.m_matrix.Map(p);
}

// These calls act on the source itself, so disposing this grid also affects other users of the
// source.
void CTransformGrid::Dispose() { m_pSourceGrid->Dispose(); }
void CTransformGrid::initializeGrid() { m_pSourceGrid->initializeGrid(); }
bool CTransformGrid::isInitialized() const { return m_pSourceGrid->isInitialized(); }
bool CTransformGrid::allocateMemory(qint64 pointCount) { return m_pSourceGrid->allocateMemory(pointCount); }

IGrid* CTransformGrid::getConcreteGrid()
{
    // Under an identity, callers get past this wrapper to the source's own concrete grid. The
    // answer can change with setTransform, so ask again after it.
    return m_bIdentity ? m_pSourceGrid->getConcreteGrid() : this;
}

QString CTransformGrid::getFileName() const { return m_pSourceGrid->getFileName(); }
qint64 CTransformGrid::getBlockIndex() const { return m_pSourceGrid->getBlockIndex(); }
Precision_e CTransformGrid::getPrecision() const { return m_pSourceGrid->getPrecision(); }
bool CTransformGrid::is2D() const { return m_pSourceGrid->is2D(); }
qint64 CTransformGrid::getNodeCount() { return m_pSourceGrid->getNodeCount(); }
qint64 CTransformGrid::getCellCount() { return m_pSourceGrid->getCellCount(); }
// Returns the source's own list by reference, so a change made through it reaches the source.
QStringList& CTransformGrid::getBCNameList(bool load) { return m_pSourceGrid->getBCNameList(load); }
BCPolygonList& CTransformGrid::getBCPolygonList(bool load) { return m_pSourceGrid->getBCPolygonList(load); }
bool CTransformGrid::isInsideRange(qint64 i, qint64 j, qint64 k) const { return m_pSourceGrid->isInsideRange(i, j, k); }
bool CTransformGrid::isValid(qint64 i, qint64 j, qint64 k) const { return m_pSourceGrid->isValid(i, j, k); }

void CTransformGrid::getP(const qint64& i, const qint64& j, const qint64& k, double* out)
{
    // The source fills the caller's buffer first, then the point is mapped in place.
    m_pSourceGrid->getP(i, j, k, out);
    map(out);
}

void CTransformGrid::getP(const IVector3D& ijk, double* out)
{
    m_pSourceGrid->getP(ijk, out);
    map(out);
}

void CTransformGrid::getP(const qint64& index, double* out)
{
    m_pSourceGrid->getP(index, out);
    map(out);
}

void CTransformGrid::getP(const qint64& i, const qint64& j, const qint64& k, DVector3D& out)
{
    m_pSourceGrid->getP(i, j, k, out);
    out = map(out);
}

void CTransformGrid::getP(const IVector3D& ijk, DVector3D& out)
{
    m_pSourceGrid->getP(ijk, out);
    out = map(out);
}

void CTransformGrid::getP(const qint64& index, DVector3D& out)
{
    m_pSourceGrid->getP(index, out);
    out = map(out);
}

DVector3D CTransformGrid::getP(const qint64& i, const qint64& j, const qint64& k)
{
    return map(m_pSourceGrid->getP(i, j, k));
}

DVector3D CTransformGrid::getP(const IVector3D& ijk)
{
    return map(m_pSourceGrid->getP(ijk));
}

DVector3D CTransformGrid::getP(const qint64& index)
{
    return map(m_pSourceGrid->getP(index));
}

// Writes are ignored; neither the source nor the mapped points change.
void CTransformGrid::setP(qint64, const DVector3D&) {}

QVector<IGrid*> CTransformGrid::getUsedGrids() { return m_pSourceGrid->getUsedGrids(); }

float* CTransformGrid::getFloatVec(Axis_e axis)
{
    // An identity shares the source's array. Otherwise one mapped coordinate can depend on all
    // three source coordinates, so the array comes from the cache, which is given this grid.
    return m_bIdentity ? m_pSourceGrid->getFloatVec(axis) : m_cache.floatVec(this, axis);
}

double* CTransformGrid::getDoubleVec(Axis_e axis)
{
    return m_bIdentity ? m_pSourceGrid->getDoubleVec(axis) : m_cache.doubleVec(this, axis);
}

void CTransformGrid::clearExtraVec()
{
    // Under any other transform the source's extra arrays are left alone; the cache is released in
    // both cases.
    if (m_bIdentity)
        m_pSourceGrid->clearExtraVec();
    m_cache.release();
    ClearRevolveVec();
}

// The wrapper has no memory item of its own and goes by the source's id.
long long CTransformGrid::getMemoryItemId() const { return m_pSourceGrid->getMemoryItemId(); }
