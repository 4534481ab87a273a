// The polygon-pack selectable: its drawable, detail and texts.
#include "selectables/polygonpackselectable.h"

#include "core/preferences.h"
#include "render/polygonpackdrawable.h"
#include "selectables/itemselectable.h"
#include "selectables/selectablemanager.h"
#include "simulation/item.h"
#include "simulation/moduleinterface.h"
#include "simulation/modulemanager.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"

CPolygonPackSelectable::CPolygonPackSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 itemId,
                                               const QVector<QVector<DVector3D>>& polygons,
                                               const QVector<QVector<qint64>>& nodeIds, const QStringList& names)
    : CSelectable(mask, simulationId, viewId, itemId, false)
{
    setColumnCount(2);
    m_pDrawable = new CPolygonPackDrawable(polygons, nodeIds, names, simulationId, viewId, itemId);
    m_pDrawable->setSelectable(this);
    m_drawables.append(m_pDrawable);
    m_pDrawable->setWireframeColor(Qt::gray);
    m_pDrawable->setShadeColor(Qt::gray);
    m_pDrawable->setLineThickness(double(float(Preferences()->m_dLineThickness)));
    SelectableManager()->addSelectable(this);
}

CPolygonPackSelectable::~CPolygonPackSelectable() { unregister(); }

qint64 CPolygonPackSelectable::getPolygonCount() const { return m_pDrawable->getPolygonCount(); }

void CPolygonPackSelectable::setStatusbarDetail(const QString& detail)
{
    setParameter(QStringLiteral("StatusbarDetail"), detail, QString());
}

QString CPolygonPackSelectable::getStatusbarDetail() const
{
    return getParameterString(QStringLiteral("StatusbarDetail"), QString());
}

QString CPolygonPackSelectable::getStatusbarString() const
{
    ISimulation* simulation = SimulationManager()->getSimulation(getSimulationId());
    CItem* item = simulation ? simulation->getItem(getItemId(), -1) : nullptr;
    if (!item)
        return QString();
    const CModuleInterface* module = ModuleManager()->getModule(simulation->getModuleType());
    if (!module)
        return item->getFullName();
    return QStringLiteral("Polygons: %1 %2 %3[%4]")
        .arg(module->getItemTypeName(item->getItemType()), item->getFullName(), getStatusbarDetail(),
             QString::number(getPolygonCount()));
}

QString CPolygonPackSelectable::getColumnText(qint64 column) const
{
    if (column == 0)
        return CItemSelectable::getItemColumnText(getSimulationId(), getItemId(), 0, getColumnCount());
    if (column == 1)
        return QStringLiteral("%1 Polygons %2").arg(getPolygonCount()).arg(getStatusbarDetail());
    return QStringLiteral(" ");
}

ISelectable* CPolygonPackSelectable::createDuplicate(qint64 viewId, qint64 itemId)
{
    auto* duplicate = new CPolygonPackSelectable(getMask(), getSimulationId(), viewId, itemId,
                                                 m_pDrawable->getPolygonList(), m_pDrawable->getIndexList(),
                                                 m_pDrawable->getNameList());
    duplicate->setStatusbarDetail(getStatusbarDetail());
    duplicate->loadDispFromByteArray(saveDispToByteArray(), 1.7);
    return duplicate;
}
