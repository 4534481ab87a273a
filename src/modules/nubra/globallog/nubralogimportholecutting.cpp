// CNubraLogImport: the bodies that cut each zone of a global log's
// "## Chimera" section ("do.not.cut.me.with" and "entity cut by" lines), and
// the warning on the terminal when a zone's two kinds of lines disagree.
#include "modules/nubra/globallog/nubralogimport.h"

#include "modules/nubra/document/nubrasimulation.h"

#include "modules/nubra/globallog/importeditems.h"
#include "modules/nubra/items/nubraitem.h"
#include "modules/nubra/items/zone.h"
#include "simulation/mainwindowbridge.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"

#include <QMap>
#include <QSet>

#include <functional>

namespace nubrasimulationholecutting {

struct SEntity
{
    qint64 id;
    QString name;
};

QVector<SEntity> entitiesOf(const QVector<CItem*>& items)
{
    QVector<SEntity> entities;
    for (CItem* item : items)
        if (auto* nubraItem = dynamic_cast<CNubraItem*>(item))
            entities.append({item->getItemId(), nubraItem->getAnalyzeName()});
    return entities;
}

int indexOfName(const QVector<SEntity>& entities, const QString& name)
{
    for (int i = 0; i < entities.size(); ++i)
        if (entities.at(i).name == name)
            return i;
    return -1;
}

bool isAll(const QString& piece)
{
    return piece == QLatin1String("all.bodies") || piece == QLatin1String("all.zones");
}

} // namespace nubrasimulationholecutting

bool CNubraLogImport::readSolverHoleCutting()
{
    using namespace nubrasimulationholecutting;
    const QStringList section =
        m_case.getGlobalLogSection(QStringLiteral("## Chimera"), QStringLiteral("#############"), QString());
    const QVector<SEntity> zones = entitiesOf(getImportedItems(m_case, ITEM_TYPE_ZONE));
    const QVector<SEntity> bodies = entitiesOf(getImportedItems(m_case, ITEM_TYPE_BODY));
    const QVector<SEntity> entities = zones + bodies;
    // A name is looked up among the bodies alone: a zone may have a body's
    // name, and only bodies are exclusive. The index is the body's in the
    // entity list, or -1.
    auto bodyIndex = [&](const QString& name) {
        const int b = indexOfName(bodies, name);
        return b < 0 ? -1 : zones.size() + b;
    };
    // Zone index to entity indices; -1 stands for "all".
    QMap<int, QSet<int>> doNotCut;
    QMap<int, QSet<int>> cutBy;

    // Calls back with the zone index and the value text of every line whose
    // trimmed key is `key` inside a block of an imported zone.
    auto walk = [&](const QString& key, const std::function<void(int, CZone*, const QString&)>& handle) {
        int current = -1;
        for (const QString& line : section) {
            const QString prepared = QString(line).remove(QLatin1Char('#')).trimmed();
            const QStringList pieces = prepared.split(QLatin1Char(':'), Qt::SkipEmptyParts);
            const QString value = pieces.value(1);
            if (pieces.value(0) == QLatin1String("zone")) {
                const QString name = value.split(QLatin1Char(';'), Qt::SkipEmptyParts)
                                         .value(0)
                                         .split(QLatin1Char(' '), Qt::SkipEmptyParts)
                                         .value(0)
                                         .trimmed();
                current = indexOfName(zones, name);
                continue;
            }
            if (current < 0 || pieces.value(0).trimmed() != key)
                continue;
            if (auto* zone = dynamic_cast<CZone*>(m_case.getItem(zones.at(current).id, -1)))
                handle(current, zone, value);
        }
    };

    walk(QStringLiteral("do.not.cut.me.with"), [&](int z, CZone* zone, const QString& value) {
        for (QString piece : value.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            piece.remove(QLatin1Char(' '));
            if (isAll(piece)) {
                zone->setCutByBodies(false);
                doNotCut[z].insert(-1);
                continue;
            }
            const int e = bodyIndex(piece);
            if (e >= 0) {
                zone->addExclusiveBody(entities.at(e).id);
                doNotCut[z].insert(e);
            }
        }
    });

    walk(QStringLiteral("entity cut by"), [&](int z, CZone* zone, const QString& value) {
        QStringList pieces;
        for (const QString& piece : value.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            pieces.append(piece.trimmed().remove(QLatin1Char(' ')));
        for (const QString& piece : pieces)
            if (isAll(piece)) {
                cutBy[z].insert(-1);
                return;
            }
        // Every body the line does not name must not cut the zone.
        for (const SEntity& body : bodies) {
            const QString name = QString(body.name).remove(QLatin1Char(' '));
            const int e = bodyIndex(name);
            if (pieces.contains(name)) {
                if (e >= 0)
                    cutBy[z].insert(e);
            } else if (e >= 0) {
                zone->addExclusiveBody(entities.at(e).id);
            }
        }
    });

    // Only the first conflict is reported, and only with a main window to
    // show the terminal on.
    IMainWindowBridge* mainWindow = WidgetManager()->getMainWindow();
    auto report = [&](const QString& message) {
        mainWindow->SlotTerminalRun();
        SimulationManager()->addIdGroupEntry(m_case.getId(), message);
    };
    for (auto it = doNotCut.cbegin(); it != doNotCut.cend(); ++it) {
        const QSet<int>& d = it.value();
        const QSet<int> c = cutBy.value(it.key());
        const QString zoneName = zones.at(it.key()).name;
        if (((d.contains(-1) && !c.isEmpty()) || (c.contains(-1) && !d.isEmpty())) && mainWindow) {
            report(QStringLiteral("WARNING: Conflict detected in Zone %1: one rule uses 'all.bodies' or "
                                  "'all.zones', while the other contains also values.")
                       .arg(zoneName));
            return true;
        }
        // The shared entity that comes first in the entity list.
        int shared = -1;
        for (int e : d)
            if (e >= 0 && c.contains(e) && (shared < 0 || e < shared))
                shared = e;
        if (shared >= 0 && mainWindow) {
            report(QStringLiteral("WARNING:Conflict detected in Zone %1: '%2' appear in both 'do.not.cut.me.with' "
                                  "and 'entity cut by'.")
                       .arg(zoneName, entities.at(shared).name));
            return true;
        }
    }
    return true;
}
