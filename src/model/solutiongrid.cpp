// CSolutionGrid: grid coordinates read as a solution.
#include "model/solutiongrid.h"

#include "model/grid.h"

// Adapts a grid to the solution interface by forwarding calls to it, so values, ranges and
// extremes stay in the grid and nothing is copied here except the block's extent. The extent is
// taken once, at construction. The forwarding calls need a grid; the memory item id alone has an
// answer, -1, without one.
CSolutionGrid::CSolutionGrid(IGrid* grid) : m_pGrid(grid)
{
    if (!m_pGrid)
        return;
    m_dimension = m_pGrid->getDimension();
    m_offset = m_pGrid->getOffset();
    m_firstIJK = m_offset;
    // The last index is inclusive, hence the -1: offset 1 with dimension 10 covers 1 to 10.
    m_lastIJK = IVector3D(m_offset.x + m_dimension.x - 1, m_offset.y + m_dimension.y - 1,
                          m_offset.z + m_dimension.z - 1);
}

CSolutionGrid::~CSolutionGrid()
{
    // Gives back the use taken over at construction. The grid is not deleted directly, since
    // others may hold uses of it.
    if (m_pGrid)
        m_pGrid->Dispose();
    m_pGrid = nullptr;
}

// The object deletes itself, so it must have been created with new and must not be touched
// afterwards.
void CSolutionGrid::Dispose() { delete this; }
void CSolutionGrid::Initialize() { m_pGrid->initializeGrid(); }
bool CSolutionGrid::getIsInitialized() { return m_pGrid->isInitialized(); }
Precision_e CSolutionGrid::getPrecision() const
{
    // Whatever is not double precision is reported as single.
    return m_pGrid->getPrecision() == PRECISION_DOUBLE ? PRECISION_DOUBLE : PRECISION_SINGLE;
}

void CSolutionGrid::getVec(const long long& index, double* out) { m_pGrid->getP(qint64(index), out); }
DVector3D CSolutionGrid::getVec(const long long& index) { return m_pGrid->getP(qint64(index)); }
double CSolutionGrid::getScalar(const long long& index) { return m_pGrid->getP(qint64(index)).x; }
QPair<double, double> CSolutionGrid::getRange(Axis_e axis, bool compute) { return m_pGrid->Range(axis, compute); }
void CSolutionGrid::setRange(Axis_e axis, double min, double max) { m_pGrid->setRange(axis, min, max); }

bool CSolutionGrid::getIsInsideRange(long long i, long long j, long long k) const
{
    return m_pGrid->isInsideRange(i, j, k);
}

bool CSolutionGrid::getIsValid(long long i, long long j, long long k) const { return m_pGrid->isValid(i, j, k); }

void CSolutionGrid::getVec(long long i, long long j, long long k, double* out)
{
    m_pGrid->getP(qint64(i), qint64(j), qint64(k), out);
}

void CSolutionGrid::getVec(const IVector3D& ijk, double* out) { m_pGrid->getP(ijk, out); }
void CSolutionGrid::getVec(const long long* ijk, double* out) { m_pGrid->getP(IVector3D(ijk), out); }
DVector3D CSolutionGrid::getVec(long long i, long long j, long long k)
{
    return m_pGrid->getP(qint64(i), qint64(j), qint64(k));
}
DVector3D CSolutionGrid::getVec(const IVector3D& ijk) { return m_pGrid->getP(ijk); }
DVector3D CSolutionGrid::getVec(const long long* ijk) { return m_pGrid->getP(IVector3D(ijk)); }
double CSolutionGrid::getScalar(long long i, long long j, long long k)
{
    return m_pGrid->getP(qint64(i), qint64(j), qint64(k)).x;
}
double CSolutionGrid::getScalar(const IVector3D& ijk) { return m_pGrid->getP(ijk).x; }
double CSolutionGrid::getScalar(const long long* ijk) { return m_pGrid->getP(IVector3D(ijk)).x; }
IVector3D CSolutionGrid::getMinIJK(Axis_e axis) { return m_pGrid->MinIJK(axis); }
IVector3D CSolutionGrid::getMaxIJK(Axis_e axis) { return m_pGrid->MaxIJK(axis); }
void CSolutionGrid::calculateMinMax() { m_pGrid->CalculateMinMax(); }
// The coordinates come straight from the grid, so there are no solutions to name as parents.
QVector<IStructredSolution*> CSolutionGrid::getParentSolutionList() { return {}; }

long long CSolutionGrid::getInnerMemoryItemId() const { return m_pGrid ? m_pGrid->getMemoryItemId() : -1; }
// Sharing the grid's id makes a use counted on this wrapper a use of the grid itself.
long long CSolutionGrid::getMemoryItemId() const { return getInnerMemoryItemId(); }
