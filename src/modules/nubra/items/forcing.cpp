// CForcing: the sides of a force overlap, their changes, the zones' depended
// lists, the selectables in the views and their display state.
#include "modules/nubra/items/forcing.h"

#include "core/facedirections.h"
#include "core/storedstream.h"
#include "modules/nubra/selectables/nubraforcingselectable.h"
#include "modules/nubra/solver/nubraenums.h"
#include "selectables/selectablemanager.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"

#include <QIODevice>
#include <QJsonArray>

namespace {

// Both the fallback for an unset corner and the size assumed for a zone that cannot be found.
const IVector3D kOne(1, 1, 1);
const QString kLogi = QStringLiteral("Logi");
const QString kLmax = QStringLiteral("Lmax");
const QString kOverlapMethod = QStringLiteral("OverlapMethod");
const QString kPriority = QStringLiteral("Priority");
const QString kIsSuggest = QStringLiteral("IsSuggest");
const qint64 kForcingMask = 1024;

// Side 1 with "Face" gives "Zone.1.Face". Every value of a side must sit under its "Zone.N"
// prefix, because swapZones moves that sub-pack as one.
QString sideKey(qint64 side, const char* name)
{
    return QStringLiteral("Zone.%1.%2").arg(side).arg(QLatin1String(name));
}

} // namespace

CForcing::CForcing()
{
    setItemType(ITEM_TYPE_FORCING);
    setItemMask(kForcingMask);
}

CForcing::~CForcing()
{
    // Without a simulation there are no zones to look up, and so no list to leave.
    ISimulation* simulation = findSimulation();
    if (!simulation)
        return;
    for (qint64 side : {0, 1}) {
        if (CItem* zone = simulation->getItem(getZoneId(side), -1))
            zone->removeDependedItemId(m_nItemId);
    }
}

// ---- Sides -----------------------------------------------------------------

qint64 CForcing::getZoneId(qint64 side) const { return getParameterInt(sideKey(side, "Id"), -1); }
Face_e CForcing::getZoneFace(qint64 side) const { return Face_e(getParameterInt(sideKey(side, "Face"), FACE_KMIN)); }
IVector3D CForcing::getZoneIJKMin(qint64 side) const { return getParameterIVector3D(sideKey(side, "IJKMin"), kOne); }
IVector3D CForcing::getZoneIJKMax(qint64 side) const { return getParameterIVector3D(sideKey(side, "IJKMax"), kOne); }

CItem* CForcing::getZone(qint64 side) const
{
    ISimulation* simulation = findSimulation();
    return simulation ? simulation->getItem(getZoneId(side), -1) : nullptr;
}

// View -1 asks for all views. Selectables of another type under the same item are dropped by the
// cast, so callers can use the forcing setters without checking.
QVector<CNubraForcingSelectable*> CForcing::selectables() const
{
    QVector<CNubraForcingSelectable*> found;
    for (ISelectable* selectable : SelectableManager()->getItemSelectableList(-1, m_nSimulationId, m_nItemId, -1))
        if (auto* forcing = dynamic_cast<CNubraForcingSelectable*>(selectable))
            found.append(forcing);
    return found;
}

// Reads everything from the pack, so callers write the pack first. The exchange is needed only
// when the zones are exactly crossed: with 5 and 7 in the pack and 7 and 5 shown, setting side 0
// to 5 would be refused while side 1 still shows 5.
void CForcing::mirrorTo(CNubraForcingSelectable* selectable) const
{
    const qint64 zone0 = getZoneId(0), zone1 = getZoneId(1);
    // A selectable refuses a zone that its other side shows, so sides that
    // traded their zones are exchanged whole first.
    if (zone0 != zone1 && selectable->getZoneId(0) == zone1 && selectable->getZoneId(1) == zone0)
        selectable->swapSides();
    selectable->setZoneId(0, zone0);
    selectable->setZoneId(1, zone1);
    selectable->setFace(0, getZoneFace(0));
    selectable->setFace(1, getZoneFace(1));
    selectable->setIJKMin(0, getZoneIJKMin(0));
    selectable->setIJKMin(1, getZoneIJKMin(1));
    selectable->setIJKMax(0, getZoneIJKMax(0));
    selectable->setIJKMax(1, getZoneIJKMax(1));
    selectable->setLogi(getLogi());
}

// Keeps the face and opens the range to the whole zone: a zone of 33 x 17 x 9 gives (1, 1, 1) to
// (33, 17, 9). When the id finds no zone, both corners become (1, 1, 1).
void CForcing::setZoneId(qint64 side, qint64 zoneId)
{
    ISimulation* simulation = findSimulation();
    if (zoneId == getZoneId(side) || !simulation)
        return;
    CItem* zone = simulation->getItem(zoneId, -1);
    setZoneId(side, zoneId, getZoneFace(side), kOne, zone ? zone->getDimension() : kOne);
}

void CForcing::setZoneId(qint64 side, qint64 zoneId, Face_e face, IVector3D ijkMin, IVector3D ijkMax)
{
    ISimulation* simulation = findSimulation();
    const qint64 oldZoneId = getZoneId(side);
    if (zoneId == oldZoneId || !simulation)
        return;
    // The other side's id and the old zone are fetched before the pack changes, since
    // getZoneId(side) gives the new zone afterwards and the old one could no longer be taken off
    // the overlap.
    const qint64 otherZoneId = getZoneId(1 - side);
    CItem* newZone = simulation->getItem(zoneId, -1);
    CItem* oldZone = simulation->getItem(oldZoneId, -1);
    // The last argument must equal the fallback of the matching getter, because a side at its
    // defaults is not kept in the pack and reads back as that fallback.
    setParameter(sideKey(side, "Id"), static_cast<long long>(zoneId), -1LL);
    setParameter(sideKey(side, "Face"), static_cast<long long>(face), static_cast<long long>(FACE_KMIN));
    setParameter(sideKey(side, "IJKMin"), ijkMin, kOne);
    setParameter(sideKey(side, "IJKMax"), ijkMax, kOne);
    // Only now does the pack hold the whole new side; mirroring between the writes would show the
    // new zone with the old face or range.
    for (CNubraForcingSelectable* selectable : selectables())
        mirrorTo(selectable);
    updateSelectableInItemPanel(-1);
    // A zone that the other side still names keeps the overlap in its list.
    if (oldZoneId != -1 && oldZoneId != otherZoneId && oldZone)
        oldZone->removeDependedItemId(m_nItemId);
    if (newZone)
        newZone->addDependedItemId(m_nItemId);
}

// The face lies outside the zone bookkeeping, so the depended lists and the item panel stay as
// they are.
void CForcing::setFace(qint64 side, Face_e face)
{
    if (face == getZoneFace(side))
        return;
    setParameter(sideKey(side, "Face"), static_cast<long long>(face), static_cast<long long>(FACE_KMIN));
    for (CNubraForcingSelectable* selectable : selectables())
        selectable->setFace(side, face);
}

// Takes the corners as given; keeping them within the zone is left to clampData.
void CForcing::setLimit(qint64 side, IVector3D ijkMin, IVector3D ijkMax)
{
    if (ijkMin == getZoneIJKMin(side) && ijkMax == getZoneIJKMax(side))
        return;
    setParameter(sideKey(side, "IJKMin"), ijkMin, kOne);
    setParameter(sideKey(side, "IJKMax"), ijkMax, kOne);
    for (CNubraForcingSelectable* selectable : selectables()) {
        selectable->setIJKMin(side, ijkMin);
        selectable->setIJKMax(side, ijkMax);
    }
}

// With A on side 0 and B on side 1, the first swap parks A in "Zone.2", the second brings B to
// side 0 and the third brings A to side 1, leaving "Zone.2" empty again. The same two zones remain
// named, so their depended lists need no change.
void CForcing::swapZones()
{
    // "Zone.2" is free while the sides trade places; a side at its defaults
    // has no sub-pack and moves nowhere, with the same result.
    swapSubParameter(QStringLiteral("Zone.0"), QStringLiteral("Zone.2"));
    swapSubParameter(QStringLiteral("Zone.1"), QStringLiteral("Zone.0"));
    swapSubParameter(QStringLiteral("Zone.2"), QStringLiteral("Zone.1"));
    for (CNubraForcingSelectable* selectable : selectables())
        mirrorTo(selectable);
    updateSelectableInItemPanel(-1);
}

// The sides are handled independently, so an overlap with both sides on this zone has both
// converted. A side on another zone is left alone.
void CForcing::applyConvertOnValues(qint64 zoneId, Direction_e direction)
{
    ISimulation* simulation = findSimulation();
    if (!simulation)
        return;
    for (qint64 side : {0, 1}) {
        CItem* zone = getZoneId(side) == zoneId ? simulation->getItem(zoneId, -1) : nullptr;
        if (!zone)
            continue;
        const qint64 n = zone->getDimension()[direction];
        const int face = getZoneFace(side);
        // Faces come in pairs per direction, the even one at node 1 and the odd one at the last
        // node, so 4 turns into 5 and 5 into 4. The range needs no mirroring here because the
        // direction runs across the face.
        if (SFaceDirections::of(face).normal == direction) {
            setFace(side, Face_e(face % 2 == 0 ? face + 1 : face - 1));
            continue;
        }
        IVector3D lower = getZoneIJKMin(side), upper = getZoneIJKMax(side);
        // The old lower bound is saved because the next line overwrites it. With n = 33, a range
        // of 5 to 10 becomes 24 to 29; a full range of 1 to 33 maps onto itself and setLimit then
        // does nothing.
        const qint64 low = lower[direction];
        lower[direction] = n - upper[direction] + 1;
        upper[direction] = n - low + 1;
        setLimit(side, lower, upper);
    }
}

void CForcing::clampData()
{
    ISimulation* simulation = findSimulation();
    if (!simulation)
        return;
    for (qint64 side : {0, 1}) {
        CItem* zone = simulation->getItem(getZoneId(side), -1);
        const IVector3D dimension = zone ? zone->getDimension() : kOne;
        clampParameter(sideKey(side, "IJKMin"), kOne, dimension, kOne);
        clampParameter(sideKey(side, "IJKMax"), kOne, dimension, kOne);
    }
}

// ---- Overlap settings --------------------------------------------------------

qint64 CForcing::getLogi() const { return getParameterInt(kLogi, 0); }

void CForcing::setLogi(qint64 logi)
{
    if (logi == getLogi())
        return;
    setParameter(kLogi, static_cast<long long>(logi), 0LL);
    for (CNubraForcingSelectable* selectable : selectables())
        selectable->setLogi(logi);
}

// The input file gets an "lmax" part only when this differs from 999999, so the fallback here and
// the test in exportInputFile must stay the same number.
double CForcing::getLmax() const { return getParameterDouble(kLmax, 999999.0); }
// The exporter uses this as an index into its table of method names and writes no command for an
// index outside it. Method 0 together with a "Logi" of 0 also writes nothing.
qint64 CForcing::getOverlapMethod() const { return getParameterInt(kOverlapMethod, NUBRA_OVERLAP_PROJECT); }
qint64 CForcing::getPriority() const { return getParameterInt(kPriority, 0); }
bool CForcing::getIsSuggest() const { return getParameterBool(kIsSuggest, false); }

void CForcing::setIsSuggest(bool suggest)
{
    if (suggest == getIsSuggest())
        return;
    setParameter(kIsSuggest, suggest, false);
    setItemMask(kForcingMask);
    for (CNubraForcingSelectable* selectable : selectables())
        selectable->setMask(kForcingMask);
}

// ---- Other items -------------------------------------------------------------

void CForcing::itemIdDeleted(qint64 itemId)
{
    // Clearing goes through setZoneId, so the selectables and the panel follow. If both sides name
    // the zone, clearing side 0 leaves the overlap in the zone's list, as side 1 still names it;
    // clearing side 1 then takes it out if the zone can still be found.
    for (qint64 side : {0, 1}) {
        if (getZoneId(side) == itemId)
            setZoneId(side, -1);
    }
    CNubraItem::itemIdDeleted(itemId);
}

void CForcing::depandedChanged(qint64 itemId, DependChange_e change)
{
    switch (change) {
    case DependDeleted:
        itemIdDeleted(itemId);
        break;
    case DependPanelChanged:
        updateSelectableInItemPanel(-1);
        break;
    // No value of the overlap has changed here, so the selectables are refreshed without being
    // mirrored from the pack.
    case DependDisplayChanged:
        for (CNubraForcingSelectable* selectable : selectables())
            selectable->refresh();
        break;
    default:
        break;
    }
}

// Writes the ids straight to the pack: setZoneId would open each range to the whole zone and edit
// the depended lists of whatever zones the ids find. With an offset of 100, zone 12 becomes 112,
// while -1 stays -1 because it means no zone.
void CForcing::applyIdOffset(qint64 offset)
{
    for (qint64 side : {0, 1}) {
        const qint64 zoneId = getZoneId(side);
        if (zoneId != -1)
            setParameter(sideKey(side, "Id"), static_cast<long long>(zoneId + offset), -1LL);
    }
    CNubraItem::applyIdOffset(offset);
}

// ---- Selectables ---------------------------------------------------------------

void CForcing::createSelectable(qint64 viewId) const
{
    if (viewId == -1) {
        // A -1 in the view list must be skipped, or this branch would call itself without end.
        for (qint64 view : SimulationManager()->getSimulationViewIdList(m_nSimulationId))
            if (view != -1)
                createSelectable(view);
        return;
    }
    // A view that already has its main selectable gets it updated in place, so calling this again
    // adds no second one.
    if (auto* existing = dynamic_cast<CNubraForcingSelectable*>(getMainSelectable(viewId))) {
        mirrorTo(existing);
        updateSelectableInItemPanel(-1);
    } else {
        auto* selectable = new CNubraForcingSelectable(
            kForcingMask, m_nSimulationId, viewId, m_nItemId, getZoneId(0), getZoneFace(0), getZoneIJKMin(0),
            getZoneIJKMax(0), getZoneId(1), getZoneFace(1), getZoneIJKMin(1), getZoneIJKMax(1), getLogi(), true);
        // The mark is what lets getMainSelectable find this selectable on a later call.
        selectable->setIsMainSelectable(true);
    }
    connectParentChildSelectable(viewId);
}

// The block is the count, then one byte array per selectable in list order. No ids are written, so
// loading matches parts to selectables by position alone.
QByteArray CForcing::saveDispToByteArray(qint64 viewId) const
{
    const QVector<ISelectable*> list = SelectableManager()->getItemSelectableList(viewId, m_nSimulationId, m_nItemId, -1);
    QByteArray bytes;
    CStoredStream stream(&bytes, QIODevice::WriteOnly);
    stream << qint64(list.size());
    for (ISelectable* selectable : list)
        stream << selectable->saveDispToByteArray();
    return bytes;
}

bool CForcing::loadDispFromByteArray(QByteArray bytes, qint64 viewId, double version)
{
    const QVector<ISelectable*> list = SelectableManager()->getItemSelectableList(viewId, m_nSimulationId, m_nItemId, -1);
    // The whole block is read before any selectable changes: a short or
    // damaged one is refused as it is.
    CStoredStream stream(bytes);
    // Starts at a value no list size can have, so a failed read cannot pass for a matching count.
    qint64 count = -1;
    stream >> count;
    if (stream.status() != QDataStream::Ok || count != list.size())
        return false;
    // Sized from the view's own list, so a damaged count in the block cannot decide how much is
    // allocated.
    QVector<QByteArray> parts(list.size());
    for (QByteArray& part : parts) {
        stream >> part;
        if (stream.status() != QDataStream::Ok)
            return false;
    }
    // Stops at the first selectable that refuses its part; those before it have already taken
    // theirs.
    for (int i = 0; i < list.size(); ++i)
        if (!list[i]->loadDispFromByteArray(parts[i], version))
            return false;
    return true;
}

QJsonObject CForcing::saveDispToJson(qint64 viewId) const
{
    QJsonArray array;
    for (ISelectable* selectable : SelectableManager()->getItemSelectableList(viewId, m_nSimulationId, m_nItemId, -1)) {
        // A selectable that is not a CSelectable still gets an empty array, which keeps the later
        // entries at their positions: three selectables with such a one in the middle give three
        // entries, the second empty.
        auto* own = dynamic_cast<CSelectable*>(selectable);
        array.append(own ? own->saveDrawablesToJson() : QJsonArray());
    }
    QJsonObject object;
    object.insert(QStringLiteral("selectables"), array);
    return object;
}

bool CForcing::loadDispFromJson(const QJsonObject& object, qint64 viewId, double version)
{
    const QVector<ISelectable*> list = SelectableManager()->getItemSelectableList(viewId, m_nSimulationId, m_nItemId, -1);
    // A missing or wrongly typed "selectables" entry reads as an empty array, which is accepted
    // only for a view without selectables of this item.
    const QJsonArray array = object.value(QStringLiteral("selectables")).toArray();
    if (array.size() != list.size())
        return false;
    for (int i = 0; i < list.size(); ++i) {
        auto* own = dynamic_cast<CSelectable*>(list[i]);
        if (!own || !own->loadDrawablesFromJson(array.at(i).toArray(), version))
            return false;
    }
    return true;
}
