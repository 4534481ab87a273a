// The cell-pack selectable: its drawable, detail and texts.
#include "selectables/cellpackselectable.h"

#include "render/cellpackdrawable.h"
#include "selectables/itemselectable.h"
#include "selectables/selectablemanager.h"
#include "simulation/item.h"
#include "simulation/moduleinterface.h"
#include "simulation/modulemanager.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"

CCellPackSelectable::CCellPackSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 itemId,
                                         const QVector<IVector3D>& cells, qint64 cellLimit, QString detail)
    : CSelectable(mask, simulationId, viewId, itemId, false)
{
    setColumnCount(2);
    const QVector<IVector3D> kept =
        cellLimit == -1 || cellLimit >= cells.size() ? cells : cells.mid(0, int(qMax<qint64>(cellLimit, 0)));
    m_pDrawable = new CCellPackDrawable(kept, simulationId, viewId, itemId);
    m_pDrawable->setSelectable(this);
    m_drawables.append(m_pDrawable);
    setStatusbarDetail(detail);
    SelectableManager()->addSelectable(this);
}

CCellPackSelectable::~CCellPackSelectable() { unregister(); }

qint64 CCellPackSelectable::getCellCount() const { return m_pDrawable->getCellCount(); }

void CCellPackSelectable::setStatusbarDetail(const QString& detail)
{
    setParameter(QStringLiteral("StatusbarDetail"), detail, QString());
}

QString CCellPackSelectable::getStatusbarDetail() const
{
    return getParameterString(QStringLiteral("StatusbarDetail"), QString());
}

QString CCellPackSelectable::getStatusbarString() const
{
    ISimulation* simulation = SimulationManager()->getSimulation(getSimulationId());
    CItem* item = simulation ? simulation->getItem(getItemId(), -1) : nullptr;
    if (!item)
        return QString();
    const CModuleInterface* module = ModuleManager()->getModule(simulation->getModuleType());
    if (!module)
        return item->getFullName();
    return QStringLiteral("%1: %2 %3 %4[%5]")
        .arg(module->getCategoryName(getMask()), module->getItemTypeName(item->getItemType()), item->getFullName(),
             getStatusbarDetail(), QString::number(getCellCount()));
}

QString CCellPackSelectable::getColumnText(qint64 column) const
{
    if (column == 0)
        return CItemSelectable::getItemColumnText(getSimulationId(), getItemId(), 0, getColumnCount());
    if (column == 1)
        return QStringLiteral("%1 %2").arg(getCellCount()).arg(getStatusbarDetail());
    return QStringLiteral(" ");
}

ISelectable* CCellPackSelectable::createDuplicate(qint64 viewId, qint64 itemId)
{
    auto* duplicate =
        new CCellPackSelectable(getMask(), getSimulationId(), viewId, itemId, m_pDrawable->getCellList(), -1, QString());
    duplicate->setStatusbarDetail(getStatusbarDetail());
    duplicate->loadDispFromByteArray(saveDispToByteArray(), 1.7);
    return duplicate;
}
