// The iso-surface selectable: base items with their clouds and flags, the
// iso variable and value forwarded to the drawable, and the cloud refresh.
#include "selectables/isosurfaceselectable.h"

#include "render/isosurface.h"
#include "render/isosurfacecutter.h"
#include "selectables/selectablemanager.h"
#include "simulation/simulationmanager.h"

CISOSurfaceSelectable::CISOSurfaceSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 itemId,
                                             bool addToManager)
    : CSelectable(mask, simulationId, viewId, itemId, false)
{
    setColumnCount(2);
    setCanCalculatePlaneIntersection(true);
    setCanCalculateScalarExtreme(true);
    setBaseMask(3);
    setBaseDataDockMask(3);
    setIsSupportAnnotationColormap(true);
    m_pDrawable = new CISOSurface(simulationId, viewId, itemId);
    m_pDrawable->setSelectable(this);
    m_drawables.append(m_pDrawable);
    connect(SimulationManager(), &CSimulationManager::SignalSimulationTimeChanged, this,
            &CISOSurfaceSelectable::SlotSimulationTimeChanged);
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
    duplicate->m_refreshedList = m_refreshedList;
    duplicate->m_pointsList = m_pointsList;
    duplicate->m_nodeAList = m_nodeAList;
    duplicate->m_nodeBList = m_nodeBList;
    duplicate->m_weightsList = m_weightsList;
    duplicate->loadDispFromByteArray(saveDispToByteArray(), 1.7);
    return duplicate;
}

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
}

void CISOSurfaceSelectable::removeBaseItemId(qint64 id)
{
    const int i = m_baseItemIdList.indexOf(id);
    if (i < 0)
        return;
    m_baseItemIdList.remove(i);
    m_refreshedList.remove(i);
    m_pointsList.remove(i);
    m_nodeAList.remove(i);
    m_nodeBList.remove(i);
    m_weightsList.remove(i);
}

void CISOSurfaceSelectable::markAllStale() { m_refreshedList.fill(false); }

void CISOSurfaceSelectable::setISOVariable(qint64 variableId)
{
    if (variableId == getISOVariable())
        return;
    markAllStale();
    m_pDrawable->setISOVariable(variableId);
    SelectableManager()->updateSelectable(this);
}

qint64 CISOSurfaceSelectable::getISOVariable() const { return m_pDrawable ? m_pDrawable->getISOVariable() : -1; }

void CISOSurfaceSelectable::setISOValue(double value)
{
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
    for (int i = 0; i < m_refreshedList.size(); ++i) {
        if (!m_refreshedList.at(i))
            refreshPointCloud(i);
    }
}

void CISOSurfaceSelectable::refreshPointCloud(qint64 index)
{
    if (index < 0 || index >= m_baseItemIdList.size() || m_baseItemIdList.at(int(index)) == -1)
        return;
    const int i = int(index);
    m_refreshedList[i] = true;
    CISOSurfaceCutter::SCloud cloud;
    const double timeCode = SimulationManager()->getSimulationTimeCode(getViewId(), getSimulationId(), false);
    CISOSurfaceCutter::cutItem(getSimulationId(), m_baseItemIdList.at(i), getISOVariable(), getISOValue(), timeCode,
                               cloud);
    m_pointsList[i] = std::move(cloud.points);
    m_nodeAList[i] = std::move(cloud.nodeA);
    m_nodeBList[i] = std::move(cloud.nodeB);
    m_weightsList[i] = std::move(cloud.weights);
}

void CISOSurfaceSelectable::SlotSimulationTimeChanged(qint64 viewId, qint64 simulationId)
{
    if (viewId == getViewId() && simulationId == getSimulationId())
        markAllStale();
}
