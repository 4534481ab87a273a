// CUnstructuredBCSelectable: texts, plane offsets and the plane cut of one
// boundary condition's faces.
#include "modules/unstructured/common/unstructuredbcselectable.h"

#include "core/disposer.h"
#include "model/flippedgrid.h"
#include "model/gridmanager.h"
#include "model/gridpack.h"
#include "model/transformgrid.h"
#include "model/unstructuredgrid.h"
#include "modules/unstructured/common/unstructuredblock.h"
#include "render/unsbcdrawable.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"

// Ties one boundary condition id to that boundary's polygons in the grid and answers text, range
// and cut queries from them. The selectable keeps ids rather than a pointer to its block, so the
// simulation and the block are looked up again for each text. The geometric queries ask the grid
// manager for the grid as displayed, find the unstructured grid behind it for the polygons, and go
// back to the displayed grid for the coordinates, so that a moved block is measured where it is
// shown.
CUnstructuredBCSelectable::CUnstructuredBCSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 itemId,
                                                     qint64 bcId, QString bcName)
    : CSelectable(mask, simulationId, viewId, itemId, false), m_nBCId(bcId)
{
    setColumnCount(2);
    m_pDrawable = new CUnsBCDrawable(simulationId, viewId, itemId, bcName);
    m_pDrawable->setSelectable(this);
    m_pDrawable->setDisplayTypeNoRefresh(DISPLAY_WIREFRAME);
    m_drawables.append(m_pDrawable);
    setMask(mask);
    setCanCalculatePlaneIntersection(true);
    setIsMainSelectable(true);
}

CUnstructuredBCSelectable::~CUnstructuredBCSelectable() { unregister(); }

qint64 CUnstructuredBCSelectable::getBCId() const { return m_nBCId; }

QString CUnstructuredBCSelectable::findBCName(qint64 simulationId, qint64 itemId, qint64 bcId)
{
    const ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
    auto* block = simulation ? dynamic_cast<CUnstructuredBlock*>(simulation->getItem(itemId, -1)) : nullptr;
    return block ? block->getBCName(bcId) : QString();
}

CUnstructuredBlock* CUnstructuredBCSelectable::findBlock() const
{
    const ISimulation* simulation = SimulationManager()->getSimulation(getSimulationId());
    return simulation ? dynamic_cast<CUnstructuredBlock*>(simulation->getItem(getItemId(), -1)) : nullptr;
}

QString CUnstructuredBCSelectable::typeDisplayName(CUnstructuredBlock* block) const
{
    const QStringList& names = getBCTypeDisplayNameList();
    const qint64 type = block->getBCType(m_nBCId);
    // The type is an index counted from 0: with five names, types 0 to 4 have a text, while -1 or
    // 5 give an empty one instead of reading outside the list.
    return type >= 0 && type < names.size() ? names.at(int(type)) : QString();
}

QString CUnstructuredBCSelectable::getStatusbarString() const
{
    CUnstructuredBlock* block = findBlock();
    if (!block)
        return QString();
    return QStringLiteral("Face %1 [%2]").arg(block->getBCName(m_nBCId), typeDisplayName(block));
}

QString CUnstructuredBCSelectable::getColumnText(qint64 column) const
{
    if (column < 0 || column >= getColumnCount())
        return QString();
    CUnstructuredBlock* block = findBlock();
    if (!block)
        return QString();
    if (column == 0)
        return block->getBCName(m_nBCId);
    return column == 1 ? typeDisplayName(block) : QString();
}

CUnstructuredGrid* CUnstructuredBCSelectable::getCompactUnstructuredGrid(IGrid* grid)
{
    // A moved or flipped block answers with its view; the unstructured grid
    // lies behind it (a pack: behind its first part).
    for (int depth = 0; grid && depth < 16; ++depth) {
        // Each round goes one layer inwards: a flipped view of a moved block takes three rounds,
        // one for the flip, one for the transform and one that finds the unstructured grid. The
        // limit of 16 ends the walk if the chain should lead back to itself. An empty pack yields
        // null, which ends the loop as well.
        IGrid* concrete = grid->getConcreteGrid();
        if (auto* unstructured = dynamic_cast<CUnstructuredGrid*>(concrete))
            return unstructured;
        if (auto* transformed = dynamic_cast<CTransformGrid*>(concrete))
            grid = transformed->getSourceGrid();
        else if (auto* flipped = dynamic_cast<CFlippedGrid*>(concrete))
            grid = flipped->getSourceGrid();
        else if (auto* pack = dynamic_cast<CGridPack*>(concrete))
            grid = pack->getGridList().value(0, nullptr);
        else
            return nullptr;
    }
    return nullptr;
}

const QVector<QVector<qint64>>* CUnstructuredBCSelectable::findBCPolygonList(CUnstructuredGrid* grid) const
{
    if (!grid)
        return nullptr;
    const BCPolygonList& lists = grid->getBCPolygonList(true);
    if (m_nBCId < 1 || m_nBCId > lists.size())
        return nullptr;
    // Ids count from 1 and the list from 0, so id 1 is entry 0 and, with three entries, id 3 is
    // the last. The pointer leads into the grid's own list and may only be used while the grid is
    // held.
    return &lists[int(m_nBCId - 1)];
}

QPair<double, double> CUnstructuredBCSelectable::calculatePlaneNormalRange(DVector3D normal, double timeCode) const
{
    CDisposer disposer;
    IGrid* grid = GridManager()->getTransformGrid(getSimulationId(), getItemId(), timeCode);
    disposer << grid;
    // A minimum above the maximum means "no range". This start value is also returned when every
    // node number is passed over, since only an accepted node replaces it.
    double minimum = 1.0, maximum = 0.0;
    const QVector<QVector<qint64>>* polygons = findBCPolygonList(getCompactUnstructuredGrid(grid));
    // Polygons are found only through a grid, so past this test the grid is known not to be null
    // and is used without a further check.
    if (!polygons)
        return qMakePair(minimum, maximum);
    // The grid's own coordinate arrays when the block is not moved (a view's
    // are sized by the IJK extent: read point by point); node numbers
    // outside the grid are passed over.
    const qint64 nodeCount = grid->getNodeCount();
    const bool arrays = dynamic_cast<CUnstructuredGrid*>(grid) != nullptr;
    const double* x = arrays ? grid->getDoubleVec(AXIS_X) : nullptr;
    // Each axis is asked for only if the one before gave an array. A non-null z therefore stands
    // for all three, and the loop tests z alone.
    const double* y = x ? grid->getDoubleVec(AXIS_Y) : nullptr;
    const double* z = y ? grid->getDoubleVec(AXIS_Z) : nullptr;
    bool first = true;
    for (const QVector<qint64>& polygon : *polygons) {
        for (qint64 node : polygon) {
            if (node < 0 || node >= nodeCount)
                continue;
            const DVector3D p = z ? DVector3D(x[node], y[node], z[node]) : grid->getP(node);
            // The dot product of normal and point. With normal (0, 0, 1) and nodes at z = 2, 5 and
            // -1, the range grows from (2, 2) to (2, 5) to (-1, 5). A normal that is not of unit
            // length scales the range with it.
            const double d = normal.x * p.x + normal.y * p.y + normal.z * p.z;
            if (first) {
                minimum = maximum = d;
                first = false;
            } else if (d < minimum) {
                minimum = d;
            } else if (d > maximum) {
                maximum = d;
            }
        }
    }
    return qMakePair(minimum, maximum);
}

void CUnstructuredBCSelectable::calculatePlaneIntersection(double timeCode, DVector4D plane,
                                                           QVector<DVector3D>& points,
                                                           QVector<IVector3D>& firstNodes,
                                                           QVector<IVector3D>& secondNodes, QVector<double>& weights,
                                                           QVector<IVector3D>& cutList,
                                                           QVector<QVector<qint64>>& polylines,
                                                           QVector<qint64>& polylineList) const
{
    CDisposer disposer;
    IGrid* grid = GridManager()->getTransformGrid(getSimulationId(), getItemId(), timeCode);
    disposer << grid;
    CUnstructuredGrid* compact = getCompactUnstructuredGrid(grid);
    const QVector<QVector<qint64>>* polygons = findBCPolygonList(compact);
    if (!polygons)
        return;
    // The point outputs keep one size between them: the room the cut may
    // fill before it grows them.
    const int room = std::min({points.size(), firstNodes.size(), secondNodes.size(), weights.size()});
    // The smallest of the four sizes is the common one: 8, 10, 8 and 12 become 8 each, so that one
    // capacity holds for all of them.
    points.resize(room);
    firstNodes.resize(room);
    secondNodes.resize(room);
    weights.resize(room);
    const double coefficients[4] = {plane.x, plane.y, plane.z, plane.w};
    qint64 capacity = room, count = 0, listCapacity = polylineList.size(), listCount = 0;
    // The raw pointers are taken after the resizes above, because a resize may move a vector's
    // data. They see each vector as plain numbers in a row, while the capacity counts whole
    // points.
    double* pointData = reinterpret_cast<double*>(points.data());
    qint64* firstData = reinterpret_cast<qint64*>(firstNodes.data());
    qint64* secondData = reinterpret_cast<qint64*>(secondNodes.data());
    double* weightData = weights.data();
    qint64* listData = polylineList.data();
    // The polygons come from the unstructured grid, and the displayed grid goes along as the last
    // argument. The vectors are passed beside their raw pointers because the cut may have to grow
    // them; the two counts come back with the number of entries filled.
    compact->calculatePlaneIntersectionOnBc(coefficients, points, firstNodes, secondNodes, weights, cutList,
                                            polylines, polylineList, *polygons, capacity, count, listCapacity,
                                            listCount, pointData, firstData, secondData, weightData, listData, grid);
    // Cuts off the unused room: with room for 100 points and 12 found, the four point outputs end
    // at 12, and at 0 when the plane misses the boundary.
    points.resize(int(count));
    firstNodes.resize(int(count));
    secondNodes.resize(int(count));
    weights.resize(int(count));
    polylineList.resize(int(listCount));
}
