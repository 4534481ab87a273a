// CBoundarySurfaceSelectable: the patch name in front of the surface's texts.
#include "modules/plot3d/boundarysurfaceselectable.h"

#include "selectables/selectablemanager.h"

CBoundarySurfaceSelectable::CBoundarySurfaceSelectable(qint64 mask, qint64 simulationId, qint64 viewId,
                                                       qint64 itemId, Direction_e direction, qint64 constantValue,
                                                       IVector3D ijkMin, IVector3D ijkMax, bool addToManager)
    : CSurfaceSelectable(mask, simulationId, viewId, itemId, direction, constantValue, ijkMin, ijkMax, addToManager)
{
}

CBoundarySurfaceSelectable::~CBoundarySurfaceSelectable()
{
    unregister();
}

QString CBoundarySurfaceSelectable::getStatusbarString() const
{
    const QString own = CSurfaceSelectable::getStatusbarString();
    if (m_name.isEmpty())
        return own;
    return QStringLiteral("Boundary '%1' \u2014 %2").arg(m_name, own);
}

QString CBoundarySurfaceSelectable::getColumnText(qint64 column) const
{
    if (column == 0 && !m_name.isEmpty())
        return m_name;
    // A boundary condition's name and type, when set, fill the first two columns.
    const QString condition = getParameterString(QStringLiteral("Column0"), QString());
    if (!condition.isEmpty() && (column == 0 || column == 1))
        return getParameterString(QStringLiteral("Column%1").arg(column), QString());
    return CSurfaceSelectable::getColumnText(column);
}

ISelectable* CBoundarySurfaceSelectable::createDuplicate(qint64 viewId, qint64 itemId)
{
    const Direction_e d = getConstantDirection();
    // Named before the manager announces it: the item panel files a row
    // under its name's group once, where a row filed under the surface's own
    // texts would move groups at the next update (for each of thousands of
    // boundaries, a group made and dropped, and the groups searched).
    auto* duplicate = new CBoundarySurfaceSelectable(getMask(), getSimulationId(), viewId, itemId, d,
                                                     getConstantValue(d), getIJKMin(), getIJKMax(), false);
    duplicate->setName(m_name);
    SelectableManager()->addSelectable(duplicate);
    duplicate->copySelectableData(this);
    duplicate->loadDispFromByteArray(saveDispToByteArray(), 1.7);
    return duplicate;
}
