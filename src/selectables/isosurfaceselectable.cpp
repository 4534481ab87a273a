// The iso-surface selectable: base items with their clouds and flags, the
// iso variable and value forwarded to the drawable, and the cloud refresh.
#include "selectables/isosurfaceselectable.h"

#include "render/isosurface.h"
#include "render/isosurfacecutter.h"
#include "core/disposer.h"
#include "io/computationtask.h"
#include "model/grid.h"
#include "model/gridmanager.h"
#include "model/heldsolutionvalues.h"
#include "selectables/internal/fieldreader.h"
#include "selectables/selectablemanager.h"
#include "simulation/item.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"
#include "variables/variable.h"

// Keeps an iso-surface as one point cloud per base item, a base item being a selected item or one
// of its children that has a grid, and forwards the iso variable and value to a drawable. Parallel
// lists share one index per base item: id, refreshed flag, points, the two nodes each point lies
// between, and weights. A change of variable, value or simulation time only clears the flags;
// refreshPointClouds does the cutting later and fills the clouds that getScalarExtreme reads.
// Changes to the item list are resolved into base items first, so that clouds of items that stay
// are kept.
CISOSurfaceSelectable::CISOSurfaceSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 itemId,
                                             bool addToManager)
    : CSelectable(mask, simulationId, viewId, itemId, false)
{
    setColumnCount(2);
    // No plane cuts an iso-surface: it has no grid cells of its own, so a
    // coordinate surface or a plane analysis takes the blocks instead.
    setCanCalculateScalarExtreme(true);
    setBaseMask(3);
    setBaseDataDockMask(3);
    setIsSupportAnnotationColormap(true);
    m_pDrawable = new CISOSurface(simulationId, viewId, itemId);
    m_pDrawable->setSelectable(this);
    m_drawables.append(m_pDrawable);
    connect(SimulationManager(), &CSimulationManager::SignalSimulationTimeChanged, this,
            &CISOSurfaceSelectable::SlotSimulationTimeChanged);
    // Registration comes last, so the manager is not given an object whose drawable is still
    // missing.
    if (addToManager)
        SelectableManager()->addSelectable(this);
}

CISOSurfaceSelectable::~CISOSurfaceSelectable()
{
    unregister();
    // The drawable may outlive this selectable on the event loop: it must
    // not read the clouds after they are gone.
    m_pDrawable->setSelectable(nullptr);
}

ISelectable* CISOSurfaceSelectable::createDuplicate(qint64 viewId, qint64 itemId)
{
    auto* duplicate = new CISOSurfaceSelectable(getMask(), getSimulationId(), viewId, itemId, true);
    duplicate->copySelectableData(this);
    duplicate->m_baseItemIdList = m_baseItemIdList;
    duplicate->m_itemIdList = m_itemIdList;
    // The flags travel with the clouds they describe. The kept solutions are not copied;
    // refreshPointCloud creates the ones a duplicate lacks.
    duplicate->m_refreshedList = m_refreshedList;
    duplicate->m_pointsList = m_pointsList;
    duplicate->m_nodeAList = m_nodeAList;
    duplicate->m_nodeBList = m_nodeBList;
    duplicate->m_weightsList = m_weightsList;
    duplicate->loadDispFromByteArray(saveDispToByteArray(), 1.7);
    return duplicate;
}

// Adds one slot to each parallel list, so that an index means the same base item in all of them.
// The new slot starts stale with an empty cloud; an id already present changes nothing and keeps
// its cloud.
void CISOSurfaceSelectable::addBaseItemId(qint64 id)
{
    if (m_baseItemIdList.contains(id))
        return;
    m_baseItemIdList.append(id);
    m_refreshedList.append(false);
    m_pointsList.append(QVector<DVector3D>());
    m_nodeAList.append(QVector<IVector3D>());
    m_nodeBList.append(QVector<IVector3D>());
    m_weightsList.append(QVector<double>());
    m_keptSolutions.push_back(std::make_unique<CISOSurfaceCutter::SKeptSolution>());
}

void CISOSurfaceSelectable::removeBaseItemId(qint64 id)
{
    const int i = m_baseItemIdList.indexOf(id);
    if (i < 0)
        return;
    m_baseItemIdList.remove(i);
    m_refreshedList.remove(i);
    // Raised on removal as well as on each recut in refreshPointCloud, since both change what the
    // cloud lists hold.
    ++m_nPointCloudRevision;
    m_pointsList.remove(i);
    m_nodeAList.remove(i);
    m_nodeBList.remove(i);
    m_weightsList.remove(i);
    // In a duplicate this list can be shorter than the others, and erasing past its end would be
    // undefined.
    if (size_t(i) < m_keptSolutions.size())
        m_keptSolutions.erase(m_keptSolutions.begin() + i);
}

// Tries the item itself and then its children, and returns those that have a grid. A group without
// a grid but with three blocks below it gives the three blocks; an unknown item gives an empty
// list.
QVector<qint64> CISOSurfaceSelectable::baseItemsOf(qint64 itemId) const
{
    QVector<qint64> found;
    ISimulation* simulation = SimulationManager()->getSimulation(getSimulationId());
    CItem* item = simulation ? simulation->getItem(itemId, -1) : nullptr;
    if (!item)
        return found;
    QVector<qint64> candidates{itemId};
    candidates += item->getChildIdList(-1, true);
    for (qint64 id : qAsConst(candidates)) {
        IGrid* grid = GridManager()->getGrid(getSimulationId(), id, -1, -1.0);
        if (!grid)
            continue;
        // The grid was fetched only to learn that it exists, so it is given back at once.
        grid->Dispose();
        found.append(id);
    }
    return found;
}

void CISOSurfaceSelectable::addItemId(qint64 id)
{
    if (m_itemIdList.contains(id))
        return;
    m_itemIdList.append(id);
    // addBaseItemId skips known ids, so an unchanged size means that the item brought nothing new,
    // for example a block already covered by its group, and the drawable needs no refresh.
    const int before = m_baseItemIdList.size();
    for (qint64 base : baseItemsOf(id))
        addBaseItemId(base);
    if (m_baseItemIdList.size() != before)
        m_pDrawable->refresh();
}

void CISOSurfaceSelectable::setItemIdList(const QVector<qint64>& ids)
{
    // Without the simulation baseItemsOf would find nothing and all clouds would be dropped, so
    // the old selection stays.
    if (!SimulationManager()->getSimulation(getSimulationId()))
        return;
    QVector<qint64> collected;
    for (qint64 id : ids) {
        for (qint64 base : baseItemsOf(id)) {
            if (!collected.contains(base))
                collected.append(base);
        }
    }
    // A copy, because removeBaseItemId shortens the member list during the loop; it also serves as
    // the earlier state in the comparison below.
    const QVector<qint64> former = m_baseItemIdList;
    for (qint64 base : former) {
        // Only items that drop out lose their clouds. Going from 1, 2, 3 to 2, 3, 4 removes 1 and
        // adds 4 as stale, while 2 and 3 keep their clouds and flags.
        if (!collected.contains(base))
            removeBaseItemId(base);
    }
    for (qint64 base : qAsConst(collected))
        addBaseItemId(base);
    m_itemIdList = ids;
    // The ids do not repeat, so equal sizes with each former id still present mean the same set; a
    // different order alone causes no refresh.
    bool same = former.size() == m_baseItemIdList.size();
    for (int i = 0; same && i < former.size(); ++i)
        same = m_baseItemIdList.contains(former.at(i));
    if (!same)
        m_pDrawable->refresh();
}

void CISOSurfaceSelectable::removeItemId(qint64 id)
{
    const int index = m_itemIdList.indexOf(id);
    if (index < 0)
        return;
    m_itemIdList.remove(index);
    ISimulation* simulation = SimulationManager()->getSimulation(getSimulationId());
    if (!simulation || !simulation->getItem(id, -1))
        return;
    // A base item goes only when no remaining item resolves to it: with a group and one of its
    // blocks both listed, removing the block keeps its cloud, because the group still covers it.
    QVector<qint64> kept;
    for (qint64 item : qAsConst(m_itemIdList))
        kept += baseItemsOf(item);
    const QVector<qint64> former = m_baseItemIdList;
    for (qint64 base : former) {
        if (!kept.contains(base))
            removeBaseItemId(base);
    }
    m_pDrawable->refresh();
}

QString CISOSurfaceSelectable::getColumnText(qint64 column) const
{
    if (column == 0) {
        const qint64 id = getISOVariable();
        const IVariable* variable = id == -1 ? nullptr : VariableManager()->getVariable(id);
        // "Not Set" stands both for -1 and for an id the variable manager does not know.
        return variable ? variable->getName() : QStringLiteral("Not Set");
    }
    if (column == 1)
        return QString::number(getISOValue(), 'g', 6);
    return QString();
}

QString CISOSurfaceSelectable::getStatusbarString() const
{
    return QStringLiteral("ISO Surface: %1 = %2").arg(getColumnText(0), getColumnText(1));
}

// Interpolates the variable at each cloud point and keeps the smallest and largest value with
// their places and owners. It reads the clouds as they stand and cuts nothing itself, so stale
// clouds must be refreshed first for current results.
SScalarExtreme CISOSurfaceSelectable::getScalarExtreme(qint64 variableId) const
{
    SScalarExtreme result(getId());
    const IVariable* variable = SFieldReader::variable(variableId);
    if (!variable)
        return result;
    // The hole variable is taken at the same position, nodes or cells, as the variable, so that
    // one IJK addresses both solutions.
    const IVariable* holeVariable = SFieldReader::holeVariable(getSimulationId(), variable->getPosition());
    const double timeCode = SimulationManager()->getSimulationTimeCode(getViewId(), getSimulationId(), false);
    CDisposer disposer;
    for (int b = 0; b < m_baseItemIdList.size(); ++b) {
        const QVector<DVector3D>& points = m_pointsList.at(b);
        // Tested before the grid and solutions are fetched, so an item the surface does not cross
        // costs no loading.
        if (points.isEmpty())
            continue;
        const qint64 baseItemId = m_baseItemIdList.at(b);
        IGrid* grid = GridManager()->getTransformGrid(getSimulationId(), baseItemId, timeCode);
        disposer << grid;
        const SFieldReader values = SFieldReader::fetch(variable, getSimulationId(), baseItemId, timeCode, disposer);
        if (!grid || !values)
            continue;
        const SFieldReader holes = SFieldReader::fetch(holeVariable, getSimulationId(), baseItemId, timeCode, disposer);
        const QVector<IVector3D>& nodeA = m_nodeAList.at(b);
        const QVector<IVector3D>& nodeB = m_nodeBList.at(b);
        const QVector<double>& weights = m_weightsList.at(b);
        // Held for the pass, released before the disposer lets them go.
        const CHeldSolutionValues value(values.solution);
        const CHeldSolutionValues hole(holes.solution);
        auto isHole = [&hole](const IVector3D& ijk) { return hole.solution() && hole.at(ijk) != 1.0; };
        for (int j = 0; j < points.size(); ++j) {
            // One hole end is enough to drop the point, since its value would be mixed from a
            // place that does not count.
            if (isHole(nodeA.at(j)) || isHole(nodeB.at(j)))
                continue;
            const double w = weights.at(j);
            // The weight belongs to node A: with w = 0.25, 10 at A and 20 at B, the value is 2.5 +
            // 15 = 17.5.
            const double v = w * value.at(nodeA.at(j)) + (1.0 - w) * value.at(nodeB.at(j));
            if (v < result.minimumValue) {
                result.minimumValue = v;
                result.minimumPosition = points.at(j);
                // The position is the interpolated point, but the IJK is that of node A, one end
                // of the edge, and so only near it.
                result.minimumIJK = nodeA.at(j);
                result.minimumOwnerId = baseItemId;
            }
            if (v > result.maximumValue) {
                result.maximumValue = v;
                result.maximumPosition = points.at(j);
                result.maximumIJK = nodeA.at(j);
                result.maximumOwnerId = baseItemId;
            }
        }
    }
    return result;
}

// Clears the flags and leaves the old clouds in place, so their storage can be reused by the next
// cut.
void CISOSurfaceSelectable::markAllStale() { m_refreshedList.fill(false); }

void CISOSurfaceSelectable::setISOVariable(qint64 variableId)
{
    if (variableId == getISOVariable())
        return;
    // The flags are cleared before the drawable and the manager are told, so a refresh that either
    // sets off finds the clouds due for cutting.
    markAllStale();
    m_pDrawable->setISOVariable(variableId);
    SelectableManager()->updateSelectable(this);
}

qint64 CISOSurfaceSelectable::getISOVariable() const { return m_pDrawable ? m_pDrawable->getISOVariable() : -1; }

void CISOSurfaceSelectable::setISOValue(double value)
{
    // The comparison is exact: setting the same value again costs no recut, while even the
    // smallest change makes all clouds stale.
    if (value == getISOValue())
        return;
    markAllStale();
    m_pDrawable->setISOValue(value);
    SelectableManager()->updateSelectable(this);
}

double CISOSurfaceSelectable::getISOValue() const { return m_pDrawable ? m_pDrawable->getISOValue() : 0.0; }

qint64 CISOSurfaceSelectable::getNotRefreshedPointCloudCount() const
{
    return m_refreshedList.count(false);
}

void CISOSurfaceSelectable::refreshPointClouds()
{
    // The items are the steps of a window command's busy window; once the
    // user stopped one, the rest are left to cut.
    for (int i = 0; i < m_refreshedList.size(); ++i) {
        CComputationTask::CScope::setSteps(i, m_refreshedList.size());
        // Items not reached keep their cleared flag, so the next call takes them up again.
        if (CComputationTask::CScope::stopped())
            return;
        if (!m_refreshedList.at(i))
            refreshPointCloud(i);
    }
}

// Recuts one item whatever its flag says; an index out of range or an item id of -1 is ignored.
void CISOSurfaceSelectable::refreshPointCloud(qint64 index)
{
    if (index < 0 || index >= m_baseItemIdList.size() || m_baseItemIdList.at(int(index)) == -1)
        return;
    const int i = int(index);
    // Set before the cut, so that a markAllStale arriving during it is not overwritten afterwards.
    m_refreshedList[i] = true;
    ++m_nPointCloudRevision;
    // The new cloud is written into the old one's storage: a cloud of a few
    // hundred thousand points is recut on every move of the iso value, and
    // fresh lists would cost their allocation and first touch each time.
    CISOSurfaceCutter::SCloud cloud;
    // Until the lists are moved back below, this item's slots are empty, so its cloud must not be
    // read during the cut.
    cloud.points = std::move(m_pointsList[i]);
    cloud.nodeA = std::move(m_nodeAList[i]);
    cloud.nodeB = std::move(m_nodeBList[i]);
    cloud.weights = std::move(m_weightsList[i]);
    // resize(0) drops the old points but keeps the capacity that the moves above are meant to
    // save.
    cloud.points.resize(0);
    cloud.nodeA.resize(0);
    cloud.nodeB.resize(0);
    cloud.weights.resize(0);
    const double timeCode = SimulationManager()->getSimulationTimeCode(getViewId(), getSimulationId(), false);
    while (m_keptSolutions.size() < size_t(m_baseItemIdList.size()))
        m_keptSolutions.push_back(std::make_unique<CISOSurfaceCutter::SKeptSolution>());
    CISOSurfaceCutter::cutItem(getSimulationId(), m_baseItemIdList.at(i), getISOVariable(), getISOValue(), timeCode,
                               cloud, m_keptSolutions[size_t(i)].get());
    // All four lists go back together, because getScalarExtreme reads nodes and weights with the
    // index of the point.
    m_pointsList[i] = std::move(cloud.points);
    m_nodeAList[i] = std::move(cloud.nodeA);
    m_nodeBList[i] = std::move(cloud.nodeB);
    m_weightsList[i] = std::move(cloud.weights);
}

void CISOSurfaceSelectable::SlotSimulationTimeChanged(qint64 viewId, qint64 simulationId)
{
    // Both ids must match, because the clouds are cut at the time code of this view and
    // simulation; a time change in another view leaves them valid.
    if (viewId == getViewId() && simulationId == getSimulationId())
        markAllStale();
}
