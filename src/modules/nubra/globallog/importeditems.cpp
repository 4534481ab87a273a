// The items of a global-log reading and their lookup by the names the log uses.
#include "modules/nubra/globallog/importeditems.h"

#include "modules/nubra/items/nubraitem.h"
#include "modules/nubra/document/nubrasimulation.h"

QVector<CItem*> getImportedItems(const CNubraSimulation& simulation, qint64 type)
{
    const qint64 baseId = simulation.getItemIdOffset();
    QVector<CItem*> items;
    for (CItem* item : simulation.getItemList(type))
        if (item && item->getItemId() > baseId)
            items.append(item);
    return items;
}

CItem* findItemByLogName(const QVector<CItem*>& items, const QString& name)
{
    if (name.isEmpty())
        return nullptr;
    for (CItem* item : items)
        if (auto* nubraItem = dynamic_cast<CNubraItem*>(item))
            if (nubraItem->getAnalyzeName() == name)
                return item;
    return nullptr;
}

QHash<QString, CItem*> indexByLogName(const QVector<CItem*>& items)
{
    QHash<QString, CItem*> index;
    for (CItem* item : items)
        if (auto* nubraItem = dynamic_cast<CNubraItem*>(item)) {
            const QString name = nubraItem->getAnalyzeName();
            if (!name.isEmpty() && !index.contains(name))
                index.insert(name, item);
        }
    return index;
}
