// CSelectableReconciler: reuse by position, creation past the end and removal
// of what a stored display state does not keep.
#include "selectables/selectablereconciler.h"

#include "core/dvector3d.h"
#include "selectables/isosurfaceselectable.h"
#include "selectables/selectablemanager.h"
#include "simulation/item.h"
#include "simulation/planeintersector.h"

#include <algorithm>

CSelectableReconciler::CSelectableReconciler(qint64 viewId, qint64 simulationId, qint64 kind)
    : m_nViewId(viewId), m_nSimulationId(simulationId), m_nKind(kind)
{
    m_existing = SelectableManager()->getSelectableList(viewId, simulationId, kind, false);
}

ISelectable* CSelectableReconciler::reuseOrCreate(int position, const std::function<qint64()>& create)
{
    ISelectable* s = position < m_existing.size() ? m_existing[position] : nullptr;
    const qint64 id = s ? s->getId() : create();
    ISelectable* found = SelectableManager()->getSelectable(m_nViewId, -1, id);
    if (found)
        m_kept.append(found->getId());
    return found;
}

void CSelectableReconciler::removeRest()
{
    for (ISelectable* s : SelectableManager()->getSelectableList(m_nViewId, m_nSimulationId, m_nKind, false))
        if (!m_kept.contains(s->getId()))
            SelectableManager()->removeSelectable(s, true);
}

bool CSelectableReconciler::loadIsoEntry(int& position, const QVector<qint64>& ids,
                                         const std::function<void(CISOSurfaceSelectable*)>& load)
{
    if (ids.isEmpty())
        return true;
    auto* iso = dynamic_cast<CISOSurfaceSelectable*>(reuseOrCreate(position++, [&]() {
        return (new CISOSurfaceSelectable(m_nKind, m_nSimulationId, m_nViewId, -1, true))->getId();
    }));
    if (!iso)
        return false;
    iso->setItemIdList(ids);
    load(iso);
    return true;
}

void CSelectableReconciler::loadCoordinatePlane(CPlaneIntersector* cut, const DVector3D& normal, double value,
                                                double rangeMin, double rangeMax)
{
    cut->setPlane(normal, cut->m_dPlaneOffset);
    cut->setPlane(cut->m_planeNormal, value);
    cut->m_planeRange = QPointF(rangeMin, rangeMax);
    cut->setPlane(cut->m_planeNormal, std::max(rangeMin, std::min(rangeMax, value)));
}

QHash<QString, CItem*> CSelectableReconciler::firstItemByName(const QVector<CItem*>& items)
{
    QHash<QString, CItem*> map;
    map.reserve(items.size());
    for (CItem* item : items) {
        const QString name = item->getName(0);
        if (!map.contains(name))
            map.insert(name, item);
    }
    return map;
}
