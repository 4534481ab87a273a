// The block surface: its patch, range setters and point, value and vector
// lookups in block indices.
#include "render/surfacedrawable.h"

#include "model/grid.h"
#include "model/gridmanager.h"
#include "model/solution.h"
#include "simulation/item.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"

#include <cfloat>

// Maps a patch's local (i, j) onto block indices and looks up points, values and vectors there.
// getIJK() does the mapping from the constant direction, the constant index and the range;
// getPoint(), getScalar() and getVec() go through it, so a change to it moves all three alike. The
// setters store one component at a time and call refresh() when the patch itself changes. Range
// setters check a value against the other bound as it stands, so moving 1 to 5 up to 8 to 10 needs
// the maximum set first.
CSurfaceDrawable::CSurfaceDrawable(qint64 simulationId, qint64 viewId, qint64 itemId)
    : CSurface(simulationId, viewId, itemId)
{
    // A missing item gives maxima of 0 against minima of 1, so getImax() is 0 - 1 + 1 = 0: an
    // empty patch.
    m_ijkMax = itemDimension();
    acceptContoursAndVectors();
}

CSurfaceDrawable::CSurfaceDrawable(qint64 simulationId, qint64 viewId, qint64 itemId, Direction_e direction,
                                   IVector3D constantValue, IVector3D ijkMin, IVector3D ijkMax)
    : CSurface(simulationId, viewId, itemId),
      m_eConstantDirection(direction),
      m_constantValue(constantValue),
      m_ijkMin(ijkMin),
      m_ijkMax(ijkMax)
{
    acceptContoursAndVectors();
}

CSurfaceDrawable::~CSurfaceDrawable() = default;

void CSurfaceDrawable::acceptContoursAndVectors()
{
    m_supportedDisplayTypes.append(DISPLAY_CONTOURS);
    m_supportedDisplayTypes.append(DISPLAY_VECTORS);
}

IVector3D CSurfaceDrawable::itemDimension() const
{
    ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
    CItem* item = simulation ? simulation->getItem(m_nItemId, -1) : nullptr;
    return item ? item->getDimension() : IVector3D(0, 0, 0);
}

// The constant direction is kept. The range is stored as a whole, where the range setters would
// test its bounds one after another, and refresh() runs once at the end.
void CSurfaceDrawable::changeData(qint64 itemId, IVector3D constantValue, IVector3D ijkMin, IVector3D ijkMax)
{
    m_nItemId = itemId;
    m_constantValue = constantValue;
    m_ijkMin = ijkMin;
    m_ijkMax = ijkMax;
    refresh();
}

void CSurfaceDrawable::setConstantDirection(Direction_e direction)
{
    if (direction == m_eConstantDirection)
        return;
    m_eConstantDirection = direction;
    refresh();
}

void CSurfaceDrawable::setConstantValue(Direction_e direction, qint64 value)
{
    if (value == m_constantValue[direction])
        return;
    m_constantValue[direction] = value;
    // getIJK() reads only the constant direction's index. The others are kept without a refresh
    // and take effect when setConstantDirection() picks their direction.
    if (direction == m_eConstantDirection)
        refresh();
}

void CSurfaceDrawable::setConstantValue(IVector3D value)
{
    setConstantValue(DIRECTION_I, value.x);
    setConstantValue(DIRECTION_J, value.y);
    setConstantValue(DIRECTION_K, value.z);
}

void CSurfaceDrawable::setIJKMin(Direction_e direction, qint64 value)
{
    if (value < 1 || value == m_ijkMin[direction] || value > m_ijkMax[direction])
        return;
    m_ijkMin[direction] = value;
    if (direction != m_eConstantDirection)
        refresh();
}

void CSurfaceDrawable::setIJKMin(IVector3D value)
{
    setIJKMin(DIRECTION_I, value.x);
    setIJKMin(DIRECTION_J, value.y);
    setIJKMin(DIRECTION_K, value.z);
}

void CSurfaceDrawable::setIJKMax(Direction_e direction, qint64 value)
{
    if (value == m_ijkMax[direction])
        return;
    const IVector3D dimension = itemDimension();
    // Without the item the dimension is 0, so any value above 0 is dropped.
    if (value > dimension[direction] || value < m_ijkMin[direction])
        return;
    m_ijkMax[direction] = value;
    if (direction != m_eConstantDirection)
        refresh();
}

void CSurfaceDrawable::setIJKMax(IVector3D value)
{
    setIJKMax(DIRECTION_I, value.x);
    setIJKMax(DIRECTION_J, value.y);
    setIJKMax(DIRECTION_K, value.z);
}

// The local axes follow the constant direction in cyclic order: for index 2 they are 0 and 1, for
// index 0 they are 1 and 2. getJmax() and getIJK() must keep to the same order.
qint64 CSurfaceDrawable::getImax() const
{
    const int a = (int(m_eConstantDirection) + 1) % 3;
    return m_ijkMax[a] - m_ijkMin[a] + 1;
}

qint64 CSurfaceDrawable::getJmax() const
{
    const int b = (int(m_eConstantDirection) + 2) % 3;
    return m_ijkMax[b] - m_ijkMin[b] + 1;
}

qint64 CSurfaceDrawable::getKmax() const
{
    const int d = int(m_eConstantDirection);
    return m_ijkMax[d] - m_ijkMin[d] + 1;
}

QPair<qint32, qint32> CSurfaceDrawable::getDim() const { return qMakePair(qint32(getImax()), qint32(getJmax())); }

void CSurfaceDrawable::getIJK(qint64* ijk, qint64 i, qint64 j) const
{
    const int d = int(m_eConstantDirection), a = (d + 1) % 3, b = (d + 2) % 3;
    ijk[d] = m_constantValue[d];
    // Local indices start at 1: with a minimum of 4, i = 1 gives 4 and i = 3 gives 6.
    ijk[a] = i + m_ijkMin[a] - 1;
    ijk[b] = j + m_ijkMin[b] - 1;
}

IVector3D CSurfaceDrawable::getIJK(qint64 i, qint64 j) const
{
    qint64 ijk[3];
    getIJK(ijk, i, j);
    return IVector3D(ijk);
}

void CSurfaceDrawable::getPoint(double* out, qint64 i, qint64 j, bool& valid, IGrid* grid, double tolerance) const
{
    if (!grid) {
        out[0] = out[1] = out[2] = 0.0;
        valid = false;
        return;
    }
    const IVector3D ijk = getIJK(i, j);
    // The tolerance matters only for cell centres; on this branch it is ignored.
    if (m_bDisplayOnNodes || m_bDisplayGridIsCellGrid)
        grid->getP(ijk, out);
    else
        grid->getCell(ijk, out, tolerance);
    valid = grid->isValid(ijk.x, ijk.y, ijk.z);
}

DVector3D CSurfaceDrawable::getPoint(qint64 i, qint64 j, bool& valid, IGrid* grid, double tolerance) const
{
    DVector3D p;
    // Writes three components through the address of x, so x, y and z must lie next to each other
    // in DVector3D.
    getPoint(&p.x, i, j, valid, grid, tolerance);
    return p;
}

double CSurfaceDrawable::getScalar(qint64 i, qint64 j, IStructredSolution* solution) const
{
    if (!solution)
        return colormapUpperBound();
    return solution->getScalar(getIJK(i, j));
}

DVector3D CSurfaceDrawable::getVec(qint64 i, qint64 j, IStructredSolution* solution) const
{
    if (!solution)
        return DVector3D(DBL_MAX, DBL_MAX, DBL_MAX);
    return solution->getVec(getIJK(i, j));
}

CTransform CSurfaceDrawable::getModelTransform() const
{
    return GridManager()->getTransform(m_nSimulationId, m_nItemId, m_dTimeCode);
}
