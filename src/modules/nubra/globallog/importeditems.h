// The items of a global-log reading: the items of a Nubra case made by the
// running import (all of them when none runs), and the lookup of an item by
// the name the log knows it under.
#pragma once

#include <QHash>
#include <QString>
#include <QVector>

class CItem;
class CNubraSimulation;

// The new items of the type (-1 for every type), in item-list order: those
// whose id is above the simulation's import base id.
QVector<CItem*> getImportedItems(const CNubraSimulation& simulation, qint64 type);

// The first item whose recorded log name ("#AnalyzeName") equals the name,
// case-sensitively; null for none and for an empty name.
CItem* findItemByLogName(const QVector<CItem*>& items, const QString& name);

// The items by their recorded log names, the first item of each name, for
// readers that look up many names; items without a log name are left out.
QHash<QString, CItem*> indexByLogName(const QVector<CItem*>& items);
