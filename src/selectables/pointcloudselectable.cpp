// The point-cloud selectable: its drawable and point lists.
#include "selectables/pointcloudselectable.h"

#include "core/preferences.h"
#include "render/pointclouddrawable.h"
#include "selectables/selectablemanager.h"

// Wraps one drawable made from the given points and passes later changes of the points straight to
// it; no second list is kept here, and a duplicate reads the points back from the drawable. The
// drawable joins m_drawables before registration, because the base class displays, saves and
// releases what it finds in that list.
CPointCloudSelectable::CPointCloudSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 itemId,
                                             const QVector<DVector3D>& points, bool addToManager)
    : CSelectable(mask, simulationId, viewId, itemId, false)
{
    setColumnCount(0);
    m_pDrawable = new CPointCloudDrawable(points, simulationId, viewId, itemId);
    m_pDrawable->setSelectable(this);
    m_drawables.append(m_pDrawable);
    m_pDrawable->setWireframeColor(Qt::gray);
    m_pDrawable->setLineThickness(double(float(Preferences()->m_dLineThickness)));
    if (addToManager)
        SelectableManager()->addSelectable(this);
}

CPointCloudSelectable::~CPointCloudSelectable() { unregister(); }

ISelectable* CPointCloudSelectable::createDuplicate(qint64 viewId, qint64 itemId)
{
    auto* duplicate =
        new CPointCloudSelectable(getMask(), getSimulationId(), viewId, itemId, m_pDrawable->getXYZList(), true);
    // Accepted because source and copy have one drawable each; with differing counts the load
    // would change nothing.
    duplicate->loadDispFromByteArray(saveDispToByteArray(), 1.7);
    return duplicate;
}

void CPointCloudSelectable::setXYZList(const QVector<DVector3D>& points) { m_pDrawable->setXYZList(points); }

void CPointCloudSelectable::setXYZList(const QVector<DVector3D>& points, const QVector<bool>& keep)
{
    m_pDrawable->setXYZList(points, keep);
}
