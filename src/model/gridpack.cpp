// CGridPack: several grids answered as one enclosing index box.
#include "model/gridpack.h"

#include "model/internal/usedgrids.h"

#include <algorithm>

CGridPack::CGridPack(QVector<IGrid*> grids)
    : m_gridList(std::move(grids))
{
    IVector3D offset(2147483647, 2147483647, 2147483647);
    IVector3D maximum(0, 0, 0);
    IVector3D dimension(0, 0, 0);
    m_precision = PRECISION_SINGLE;
    for (IGrid* grid : m_gridList) {
        const IVector3D o = grid->getOffset();
        const IVector3D d = grid->getDimension();
        for (int a = 0; a < 3; ++a) {
            offset[a] = std::min<qint64>(offset[a], o[a]);
            maximum[a] = std::max<qint64>(maximum[a], o[a] + d[a] - 1);
        }
        if (grid->getPrecision() == PRECISION_DOUBLE)
            m_precision = PRECISION_DOUBLE;
    }
    // Without grids the offset keeps its starting value and the subtraction would give a negative
    // size, so the dimension stays 0 instead.
    if (!m_gridList.isEmpty()) {
        for (int a = 0; a < 3; ++a)
            dimension[a] = maximum[a] - offset[a] + 1;
    }
    m_offset = offset;
    m_dimension = dimension;
}

CGridPack::~CGridPack()
{
    // Each entry gives back one use, so a grid listed twice is disposed twice.
    for (IGrid* grid : m_gridList)
        grid->Dispose();
    m_gridList.clear();
}

// The pack must come from new, and its pointer is dead after this call.
void CGridPack::Dispose() { delete this; }

void CGridPack::initializeGrid()
{
    for (IGrid* grid : m_gridList)
        grid->initializeGrid();
}

bool CGridPack::isInitialized() const
{
    for (IGrid* grid : m_gridList) {
        if (!grid->isInitialized())
            return false;
    }
    return true;
}

bool CGridPack::allocateMemory(qint64) { return false; }

IGrid* CGridPack::getConcreteGrid()
{
    return m_gridList.isEmpty() ? this : m_gridList.first()->getConcreteGrid();
}

QStringList& CGridPack::getBCNameList(bool load)
{
    // The reference is to the list the first grid returns, so a change made through it reaches
    // that grid; the pack's own list serves only when there are no grids.
    return m_gridList.isEmpty() ? m_bcNameList : m_gridList.first()->getBCNameList(load);
}

BCPolygonList& CGridPack::getBCPolygonList(bool load)
{
    return m_gridList.isEmpty() ? m_bcPolygonList : m_gridList.first()->getBCPolygonList(load);
}

IGrid* CGridPack::holder(qint64 i, qint64 j, qint64 k) const
{
    // This linear scan runs on every point lookup; where grids overlap, their order in the list
    // decides.
    for (IGrid* grid : m_gridList) {
        if (grid->isValid(i, j, k))
            return grid;
    }
    return nullptr;
}

bool CGridPack::isValid(qint64 i, qint64 j, qint64 k) const { return holder(i, j, k) != nullptr; }

DVector3D CGridPack::getP(const qint64& i, const qint64& j, const qint64& k)
{
    IGrid* grid = holder(i, j, k);
    // A gap gives the origin, which a real point may also be, so a caller needs isValid to tell
    // the two apart.
    return grid ? grid->getP(i, j, k) : DVector3D(0, 0, 0);
}

DVector3D CGridPack::getP(const IVector3D& ijk)
{
    IGrid* grid = holder(ijk.x, ijk.y, ijk.z);
    return grid ? grid->getP(ijk) : DVector3D(0, 0, 0);
}

// Only an I, J, K can be matched to a grid, since holder asks isValid(i, j, k), so the flat index
// is split first.
DVector3D CGridPack::getP(const qint64& index) { return getP(extractIJK(index)); }

void CGridPack::getP(const qint64& i, const qint64& j, const qint64& k, double* out)
{
    if (IGrid* grid = holder(i, j, k)) {
        grid->getP(i, j, k, out);
    } else {
        out[0] = 0.0;
        out[1] = 0.0;
        out[2] = 0.0;
    }
}

void CGridPack::getP(const IVector3D& ijk, double* out)
{
    if (IGrid* grid = holder(ijk.x, ijk.y, ijk.z)) {
        grid->getP(ijk, out);
    } else {
        out[0] = 0.0;
        out[1] = 0.0;
        out[2] = 0.0;
    }
}

void CGridPack::getP(const qint64& index, double* out) { getP(extractIJK(index), out); }

void CGridPack::getP(const qint64& i, const qint64& j, const qint64& k, DVector3D& out)
{
    IGrid* grid = holder(i, j, k);
    if (grid)
        grid->getP(i, j, k, out);
    else
        out = DVector3D(0, 0, 0);
}

void CGridPack::getP(const IVector3D& ijk, DVector3D& out)
{
    IGrid* grid = holder(ijk.x, ijk.y, ijk.z);
    if (grid)
        grid->getP(ijk, out);
    else
        out = DVector3D(0, 0, 0);
}

void CGridPack::getP(const qint64& index, DVector3D& out) { getP(extractIJK(index), out); }
void CGridPack::setP(qint64, const DVector3D&) {}

QVector<IGrid*> CGridPack::getUsedGrids() { return collectUsedGrids(m_gridList); }
// The array comes from the first grid alone and does not cover the other grids; null when there
// are none.
float* CGridPack::getFloatVec(Axis_e axis) { return m_gridList.isEmpty() ? nullptr : m_gridList.first()->getFloatVec(axis); }
double* CGridPack::getDoubleVec(Axis_e axis) { return m_gridList.isEmpty() ? nullptr : m_gridList.first()->getDoubleVec(axis); }

void CGridPack::clearExtraVec()
{
    if (!m_gridList.isEmpty())
        m_gridList.first()->clearExtraVec();
}
