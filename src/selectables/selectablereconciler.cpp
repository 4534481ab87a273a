// CSelectableReconciler: reuse by position, creation past the end and removal
// of what a stored display state does not keep.
#include "selectables/selectablereconciler.h"

#include "core/dvector3d.h"
#include "core/eventturns.h"
#include "selectables/coordinatesurfaceselectable.h"
#include "selectables/extremepointselectable.h"
#include "selectables/isosurfaceselectable.h"
#include "selectables/selectablemanager.h"
#include "selectables/streamlineselectable.h"
#include "simulation/item.h"
#include "simulation/planeintersector.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

// Matches stored display entries to selectables by position: entry 0 takes the first existing
// selectable of the kind, and entries past the end make new ones. The constructor takes a snapshot
// of the existing ones, the loaders draw on it through reuseOrCreate, which notes the ids it
// finds, and removeRest then deletes those of the kind whose id was not noted. One object serves
// one load: the snapshot holds raw pointers, so nothing may be taken from it once removeRest has
// run. The static functions use none of this state; they write the stored forms and load planes
// and item displays.
CSelectableReconciler::CSelectableReconciler(qint64 viewId, qint64 simulationId, qint64 kind)
    : m_nViewId(viewId), m_nSimulationId(simulationId), m_nKind(kind)
{
    m_existing = SelectableManager()->getSelectableList(viewId, simulationId, kind, false);
}

ISelectable* CSelectableReconciler::reuseOrCreate(int position, const std::function<qint64()>& create)
{
    ISelectable* s = position < m_existing.size() ? m_existing[position] : nullptr;
    const qint64 id = s ? s->getId() : create();
    // Reused and new selectables both pass through this lookup by id, so an id from create that
    // the manager does not know gives null and notes nothing in m_kept.
    ISelectable* found = SelectableManager()->getSelectable(m_nViewId, -1, id);
    if (found)
        m_kept.append(found->getId());
    return found;
}

// The list is asked for again with the constructor's arguments, so selectables made since then are
// tested too and stay only because reuseOrCreate noted them. With three existing and two loaded
// entries the third is removed; with no entries all of the kind are.
void CSelectableReconciler::removeRest()
{
    // The manager returns this list by value, so the removals in the loop do not disturb the walk.
    for (ISelectable* s : SelectableManager()->getSelectableList(m_nViewId, m_nSimulationId, m_nKind, false))
        if (!m_kept.contains(s->getId()))
            SelectableManager()->removeSelectable(s, true);
}

bool CSelectableReconciler::loadIsoEntry(int& position, const QVector<qint64>& ids,
                                         const std::function<void(CISOSurfaceSelectable*)>& load)
{
    if (ids.isEmpty())
        return true;
    // The position advances before the lookup, even when that fails. Only the new surface's id
    // leaves the lambda; the pointer used below comes from the manager.
    auto* iso = dynamic_cast<CISOSurfaceSelectable*>(reuseOrCreate(position++, [&]() {
        return (new CISOSurfaceSelectable(m_nKind, m_nSimulationId, m_nViewId, -1, true))->getId();
    }));
    if (!iso)
        return false;
    // The items are set first, so load works on a surface that already has its new items.
    iso->setItemIdList(ids);
    load(iso);
    return true;
}

// A false return leaves at once: entries before the failing one stay loaded and removeRest does
// not run, so surplus selectables remain. The other loaders that return a bool behave the same
// way.
bool CSelectableReconciler::loadCoordinateSurfaces(const QVector<SStoredCoordinateSurface>& entries, double version,
                                                   const std::function<qint64()>& create)
{
    for (int n = 0; n < entries.size(); ++n) {
        auto* surface = dynamic_cast<CCoordinateSurfaceSelectable*>(reuseOrCreate(n, create));
        if (!surface)
            return false;
        const SStoredCoordinateSurface& c = entries[n];
        loadCoordinatePlane(surface->getIntersector(), DVector3D(c.normal), c.value, c.range.x(), c.range.y());
        surface->loadDispFromByteArray(c.display, version);
    }
    removeRest();
    return true;
}

bool CSelectableReconciler::loadStreamlines(const QVector<QByteArray>& displays, double version,
                                            const std::function<qint64()>& create)
{
    for (int n = 0; n < displays.size(); ++n) {
        // No cast is needed here, as the byte form loads through ISelectable; loadStreamlinesJson
        // casts to reach the JSON loader.
        ISelectable* streamline = reuseOrCreate(n, create);
        if (!streamline)
            return false;
        streamline->loadDispFromByteArray(displays[n], version);
    }
    removeRest();
    return true;
}

bool CSelectableReconciler::loadIsoSurfaces(const QVector<SStoredIsoSurface>& entries, double version,
                                            const std::function<qint64(const QByteArray&)>& search)
{
    // Counts the surfaces used, not the entries: if the second of three entries has no items left,
    // the first and third take positions 0 and 1.
    int position = 0;
    for (const SStoredIsoSurface& entry : entries) {
        QVector<qint64> ids;
        for (const QByteArray& identification : entry.identifications)
            ids << search(identification);
        // Search results 4, -1, 7 leave 4 and 7. If all are -1 the list is empty, and loadIsoEntry
        // skips the entry together with its display bytes.
        ids.removeAll(-1);
        if (!loadIsoEntry(position, ids,
                          [&](CISOSurfaceSelectable* iso) { iso->loadDispFromByteArray(entry.display, version); }))
            return false;
    }
    removeRest();
    return true;
}

// There is no failure result, so removeRest is reached on every path. A skipped entry still uses
// up its position, because n counts entries.
void CSelectableReconciler::loadExtremePoints(const QVector<QByteArray>& displays, double version,
                                              const std::function<qint64()>& create)
{
    for (int n = 0; n < displays.size(); ++n) {
        auto* extreme = dynamic_cast<CExtremePointSelectable*>(reuseOrCreate(n, create));
        if (!extreme)
            continue;
        extreme->loadDispFromByteArray(displays[n], version);
        extreme->updateAllExtremeData();
        extreme->updateCoordinate();
    }
    removeRest();
}

// The selectable must not be null, since its display bytes are saved whatever its kind. The normal
// is narrowed to float here and widened again on loading.
SStoredCoordinateSurface CSelectableReconciler::saveCoordinateSurface(ISelectable* selectable)
{
    SStoredCoordinateSurface stored;
    if (auto* surface = dynamic_cast<CCoordinateSurfaceSelectable*>(selectable)) {
        const CPlaneIntersector* cut = surface->getIntersector();
        const DVector3D& n = cut->m_planeNormal;
        stored.normal = QVector3D(float(n.x), float(n.y), float(n.z));
        stored.value = cut->m_dPlaneOffset;
        stored.range = cut->m_planeRange;
    }
    stored.display = selectable->saveDispToByteArray();
    return stored;
}

// A surface whose items are all left out is stored without identifications, and loadIsoSurfaces
// will skip such an entry. The selectable must not be null.
SStoredIsoSurface CSelectableReconciler::saveIsoSurface(ISelectable* selectable,
                                                        const std::function<CItem*(qint64)>& item)
{
    SStoredIsoSurface stored;
    if (auto* iso = dynamic_cast<CISOSurfaceSelectable*>(selectable))
        for (qint64 id : iso->getItemIdList())
            if (CItem* found = item(id))
                stored.identifications.append(found->saveIdentification());
    stored.display = selectable->saveDispToByteArray();
    return stored;
}

bool CSelectableReconciler::loadStreamlinesJson(const QJsonArray& entries, double version,
                                                const std::function<qint64()>& create)
{
    for (int n = 0; n < entries.size(); ++n) {
        auto* streamline = dynamic_cast<CStreamlineSelectable*>(reuseOrCreate(n, create));
        if (!streamline)
            return false;
        // The form is chosen per entry, so one array may mix objects and Base64 strings.
        const QJsonValue value = entries.at(n);
        if (value.isObject())
            streamline->loadDispFromJson(value.toObject(), version);
        else
            streamline->loadDispFromByteArray(QByteArray::fromBase64(value.toString().toLatin1()), version);
    }
    removeRest();
    return true;
}

bool CSelectableReconciler::loadIsoSurfacesJson(const QJsonArray& entries, double version,
                                                const QHash<QString, CItem*>& byName,
                                                const std::function<qint64(const QByteArray&)>& search)
{
    int position = 0;
    for (const QJsonValue& value : entries) {
        const QJsonObject entry = value.toObject();
        QVector<qint64> ids;
        // The presence of the key decides, not its content: an empty "itemNames" array gives no
        // items, and the identifications are then not read.
        if (entry.contains(QStringLiteral("itemNames"))) {
            // Names missing from the map are dropped, so a surface keeps those of its items that
            // are still found.
            for (const QJsonValue& name : entry.value(QStringLiteral("itemNames")).toArray())
                if (CItem* item = byName.value(name.toString(), nullptr))
                    ids.append(item->getItemId());
        } else {
            for (const QJsonValue& text : entry.value(QStringLiteral("itemIdentifications")).toArray())
                ids << search(QByteArray::fromBase64(text.toString().toLatin1()));
            ids.removeAll(-1);
        }
        const QJsonArray drawables = entry.value(QStringLiteral("drawables")).toArray();
        if (!loadIsoEntry(position, ids,
                          [&](CISOSurfaceSelectable* iso) { iso->loadDrawablesFromJson(drawables, version); }))
            return false;
    }
    removeRest();
    return true;
}

void CSelectableReconciler::loadExtremePointsJson(const QJsonArray& entries, double version,
                                                  const std::function<qint64()>& create)
{
    for (int n = 0; n < entries.size(); ++n) {
        auto* extreme = dynamic_cast<CExtremePointSelectable*>(reuseOrCreate(n, create));
        if (!extreme)
            continue;
        extreme->loadDispFromJson(entries.at(n).toObject(), version);
        // The derived data is refreshed only after the stored display is in place, in the same
        // order as in loadExtremePoints.
        extreme->updateAllExtremeData();
        extreme->updateCoordinate();
    }
    removeRest();
}

// The second and fourth moves pass the plane's own normal, so they keep whatever the first
// setPlane stored. The range is written directly to the field, so the last setPlane is what brings
// the offset into it. Value 12 with range 0 to 10 ends at 10; value 3 with the inverted range 5 to
// 2 gives min(2, 3) = 2, then max(5, 2) = 5.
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
        // QHash::insert would replace an earlier entry, so the test is what lets the first item
        // win. The key, getName(0), is also what saveViewSelectablesJson writes into "itemNames";
        // the two must change together.
        if (!map.contains(name))
            map.insert(name, item);
    }
    return map;
}

void CSelectableReconciler::loadItemDisplaysJson(const QJsonObject& object, qint64 viewId, double version,
                                                 const QHash<QString, CItem*>& byName,
                                                 const std::function<CItem*(const QByteArray&)>& byIdentification)
{
    const auto fromBase64 = [](const QJsonValue& value) { return QByteArray::fromBase64(value.toString().toLatin1()); };
    // If both keys are present, "blocks" is ignored, even when "meshBlocks" is empty.
    const QString itemsKey =
        object.contains(QStringLiteral("meshBlocks")) ? QStringLiteral("meshBlocks") : QStringLiteral("blocks");
    for (const QJsonValue& value : object.value(itemsKey).toArray()) {
        const QJsonObject entry = value.toObject();
        CItem* item = nullptr;
        if (entry.contains(QStringLiteral("blockName")))
            item = byName.value(entry.value(QStringLiteral("blockName")).toString(), nullptr);
        // Also tried when the entry has a name that byName does not know.
        if (!item && entry.contains(QStringLiteral("identification")))
            item = byIdentification(fromBase64(entry.value(QStringLiteral("identification"))));
        if (!item)
            continue;
        const QJsonValue disp = entry.value(QStringLiteral("disp"));
        if (disp.isObject()) {
            item->loadDispFromJson(disp.toObject(), viewId, version);
        } else {
            const QByteArray bytes = fromBase64(disp);
            // Equal bytes spare the item a reload, at the price of one save per entry. The object
            // form above is loaded without such a test.
            if (bytes != item->saveDispToByteArray(viewId))
                item->loadDispFromByteArray(bytes, viewId, version);
        }
        // Thousands of blocks take a while: in a scope of turns the window's
        // events run between two slices.
        CEventTurns::take();
    }
}

// Each array follows the manager's list order, which matters because the loaders match entries by
// position. All four keys are written even when a kind has no selectables; loading an empty array
// then removes the existing ones of that kind.
void CSelectableReconciler::saveViewSelectablesJson(QJsonObject& into, qint64 viewId, qint64 simulationId,
                                                    const SDisplayKinds& kinds,
                                                    const std::function<CItem*(qint64)>& item)
{
    CSelectableManager* manager = SelectableManager();
    QJsonArray coordinates;
    for (ISelectable* s : manager->getSelectableList(viewId, simulationId, kinds.coordinateSurface, false))
        if (auto* surface = dynamic_cast<CCoordinateSurfaceSelectable*>(s))
            coordinates.append(QJsonObject{{QStringLiteral("selectable"), surface->saveDispToJson()}});
    into.insert(QStringLiteral("coordinateSurfaces"), coordinates);
    QJsonArray streamlines;
    for (ISelectable* s : manager->getSelectableList(viewId, simulationId, kinds.streamline, false))
        if (auto* streamline = dynamic_cast<CStreamlineSelectable*>(s))
            streamlines.append(streamline->saveDispToJson());
    into.insert(QStringLiteral("streamlines"), streamlines);
    QJsonArray isos;
    for (ISelectable* s : manager->getSelectableList(viewId, simulationId, kinds.isoSurface, false)) {
        auto* iso = dynamic_cast<CISOSurfaceSelectable*>(s);
        if (!iso)
            continue;
        QJsonArray names;
        for (qint64 id : iso->getItemIdList())
            if (CItem* found = item(id))
                names.append(found->getName(0));
        // Written even when no names were found; loadIsoSurfacesJson will skip such an entry.
        isos.append(QJsonObject{{QStringLiteral("itemNames"), names},
                                {QStringLiteral("drawables"), iso->saveDrawablesToJson()}});
    }
    into.insert(QStringLiteral("isoSurfaces"), isos);
    QJsonArray extremes;
    for (ISelectable* s : manager->getSelectableList(viewId, simulationId, kinds.extremePoint, false))
        if (auto* extreme = dynamic_cast<CExtremePointSelectable*>(s))
            extremes.append(extreme->saveDispToJson());
    into.insert(QStringLiteral("extremePoints"), extremes);
}
