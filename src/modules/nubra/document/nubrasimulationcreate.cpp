// CNubraSimulation: what the user creates on the selection of one view:
// surfaces on zone faces and conditions, boundary conditions on zone faces,
// whole-zone envelopes, extreme points and force overlaps, and the list of
// candidate force overlaps that the possible-force-overlap dock shows.
#include "modules/nubra/document/nubrasimulation.h"

#include "core/preferences.h"
#include "modules/nubra/items/forcing.h"
#include "modules/nubra/selectables/nubrabcselectable.h"
#include "modules/nubra/selectables/nubraenvelopeselectable.h"
#include "modules/nubra/items/zone.h"
#include "selectables/extremepointselectable.h"
#include "selectables/selectablemanager.h"
#include "selectables/surfaceselectable.h"
#include "simulation/selectable.h"
#include "simulation/widgetmanager.h"

#include <QPair>

namespace nubrasimulationcreate {

// Each kind is a single bit, so kinds can be joined with | into a mask for the selection queries,
// as createExtremePoint does. A selectable's own getMask() is compared with == in sideOf.
const qint64 kSurfaceKind = 1;
const qint64 kCoordinateSurfaceKind = 2;
const qint64 kEnvelopeKind = 8;
const qint64 kBCKind = 16;
const qint64 kFaceKind = 64;
const qint64 kZoneKind = 128;
const qint64 kBodyKind = 256;
const qint64 kFormationKind = 512;
const qint64 kExtremePointKind = 8192;

// The face a selected zone stands for.
qint64 defaultFace()
{
    // The default 4 is the low face of direction 2 in the numbering sideOf uses (2 * d for the low
    // face, 2 * d + 1 for the high one). The stored preference may be any integer, which is why
    // createSurface and createBC pass each target through isFace before the cast to Face_e.
    return Preferences()->getParameterInt(QStringLiteral("Data.DefaultFace"), 4);
}

// Takes a plain integer so that it can be asked before the cast to Face_e. The test relies on the
// six faces being numbered without gaps from FACE_IMIN to FACE_KMAX.
bool isFace(qint64 face) { return face >= FACE_IMIN && face <= FACE_KMAX; }

// A target of createSurface: a zone's face, whole (lower.x -1) or a range.
struct STarget
{
    // The targets are built with positional braces, and zoneId and face have the same type:
    // swapping these two fields would still compile and would silently mix up zones and faces.
    qint64 zoneId;
    qint64 face;
    IVector3D lower;
    IVector3D upper;
};

// One side of a force overlap taken from a selected selectable.
struct SSide
{
    // Stays -1 until sideOf finds the zone. sideOf may return false after it has filled in part of
    // the side, so a side counts only when the call returned true.
    qint64 zoneId = -1;
    Face_e face = FACE_KMIN;
    IVector3D lower;
    IVector3D upper;
};

} // namespace nubrasimulationcreate

using namespace nubrasimulationcreate;

// ---- Surfaces, boundary conditions, envelopes, extreme points ------------------

void CNubraSimulation::createSurface(qint64 viewId)
{
    // Targets are gathered first and surfaces made afterwards, because the new surfaces replace
    // the selection that is being read. Zones come first, then faces, then conditions, and the
    // surfaces are created in that order.
    const qint64 simulationId = getId();
    CSelectableManager* manager = SelectableManager();
    const qint64 face0 = defaultFace();
    const IVector3D whole(-1, -1, -1);
    QVector<STarget> targets;
    // Captures the list by reference, so it sees what earlier loops and earlier turns of the same
    // loop have added. With default face 4, selecting zone 7 together with its face 4 gives the
    // target (7, 4) from the zone, and the face is then skipped: one surface, not two.
    auto listed = [&targets](qint64 zoneId, qint64 face) {
        for (const STarget& t : qAsConst(targets))
            if (t.zoneId == zoneId && t.face == face)
                return true;
        return false;
    };
    for (ISelectable* zone : manager->getSelectedSelectableList(viewId, simulationId, kZoneKind))
        targets.append({zone->getItemId(), face0, whole, whole});
    for (ISelectable* s : manager->getSelectedSelectableList(viewId, simulationId, kFaceKind)) {
        auto* face = dynamic_cast<CSurfaceSelectable*>(s);
        if (face && !listed(face->getItemId(), face->getFace()))
            targets.append({face->getItemId(), face->getFace(), whole, whole});
    }
    // Conditions are not checked against the list, since each brings its own index range: two
    // conditions on one face give two surfaces, even when the whole face is a target as well.
    for (ISelectable* s : manager->getSelectedSelectableList(viewId, simulationId, kBCKind))
        if (auto* bc = dynamic_cast<CSurfaceSelectable*>(s))
            targets.append({bc->getItemId(), bc->getFace(), bc->getIJKMin(), bc->getIJKMax()});

    QVector<ISelectable*> created;
    for (const STarget& t : qAsConst(targets)) {
        if (!isFace(t.face))
            continue;
        auto* surface = new CSurfaceSelectable(kSurfaceKind, simulationId, viewId, t.zoneId, Face_e(t.face), true);
        // Indices in a zone start at 1, so -1 can't be a real lower bound and marks the whole
        // face. The surface then keeps the range its constructor gave it.
        if (t.lower.x != -1) {
            surface->setIJKMin(t.lower);
            surface->setIJKMax(t.upper);
        }
        // The zone may be gone or have no main selectable in this view; the surface is then
        // created without a parent.
        CItem* zone = getItem(t.zoneId, -1);
        if (ISelectable* main = zone ? zone->getMainSelectable(viewId) : nullptr)
            surface->setParent(main, true);
        surface->setDisplayType(DisplayType_e(1), false);
        created.append(surface);
    }
    // All new surfaces become the selection, but only the last one is opened. When no target had a
    // valid face, the user's selection is left as it was.
    if (!created.isEmpty()) {
        manager->selectOnly(viewId, simulationId, created);
        created.last()->doubleClicked();
    }
    WidgetManager()->refreshView(viewId, false, true);
}

void CNubraSimulation::createBC(qint64 viewId, NubraBCType_e type)
{
    // Works in two stages: collect the (zone, face) pairs without duplicates, then create the
    // condition on each pair and on the other occurrences of its zone. What is opened at the end
    // depends on whether there was one target or several.
    const qint64 simulationId = getId();
    CSelectableManager* manager = SelectableManager();
    const qint64 face0 = defaultFace();
    QVector<QPair<qint64, qint64>> targets;
    for (ISelectable* zone : manager->getSelectedSelectableList(viewId, simulationId, kZoneKind))
        targets.append(qMakePair(zone->getItemId(), face0));
    for (ISelectable* s : manager->getSelectedSelectableList(viewId, simulationId, kFaceKind))
        if (auto* face = dynamic_cast<CSurfaceSelectable*>(s)) {
            const QPair<qint64, qint64> pair(face->getItemId(), face->getFace());
            if (!targets.contains(pair))
                targets.append(pair);
        }

    // Shared by all targets, not reset for each one. If zones 3 and 5 are occurrences of each
    // other and both are selected, the target for 3 handles (3, face) and (5, face), and the
    // target for 5 finds both done, so neither zone gets the condition twice.
    QVector<QPair<qint64, qint64>> handled;
    for (const auto& target : qAsConst(targets)) {
        if (!isFace(target.second))
            continue;
        qint64 id = -1;
        for (CItem* occurrence : getItemOccurrencesList(target.first, true)) {
            const QPair<qint64, qint64> pair(occurrence->getItemId(), target.second);
            auto* zone = dynamic_cast<CZone*>(occurrence);
            if (!zone || handled.contains(pair))
                continue;
            handled.append(pair);
            id = zone->createBC(Face_e(target.second), type, true);
        }
        // A single target is finished here, from the id that createBC returned. If no zone took
        // the condition, id is still -1 and nothing is selected or opened.
        if (targets.size() == 1) {
            auto* zone = dynamic_cast<CZone*>(getItem(target.first, -1));
            const QVector<CNubraBCSelectable*> found = zone && id != -1 ? zone->getBCSelectable(viewId, id)
                                                                        : QVector<CNubraBCSelectable*>();
            if (!found.isEmpty()) {
                manager->selectOnly(viewId, simulationId, static_cast<ISelectable*>(found.first()));
                found.first()->doubleClicked();
            }
        }
    }
    // With several targets the selectables are collected from the handled pairs, which include the
    // occurrences, so more may end up selected than the user had picked.
    if (targets.size() > 1) {
        QVector<ISelectable*> list;
        for (const auto& pair : qAsConst(handled)) {
            auto* zone = dynamic_cast<CZone*>(getItem(pair.first, -1));
            if (!zone)
                continue;
            // A condition is matched by its face and type, and the first match ends the search, so
            // a pair adds at most one selectable to the new selection.
            for (qint64 bcId : zone->getBCIdList()) {
                if (zone->getBCFace(bcId) != pair.second || zone->getBCType(bcId) != type)
                    continue;
                const QVector<CNubraBCSelectable*> found = zone->getBCSelectable(viewId, bcId);
                if (!found.isEmpty())
                    list.append(found.first());
                break;
            }
        }
        // All the conditions found are selected and the first one is opened. Pairs without a
        // selectable in this view have added nothing, so the list can be empty.
        if (!list.isEmpty()) {
            manager->selectOnly(viewId, simulationId, list);
            list.first()->doubleClicked();
        }
    }
    refreshViews();
}

void CNubraSimulation::createEnvelope(qint64 viewId)
{
    // The zones are read once, before any envelope exists, and their number decides below whether
    // the new envelope is opened.
    const qint64 simulationId = getId();
    CSelectableManager* manager = SelectableManager();
    const QVector<ISelectable*> zones = manager->getSelectedSelectableList(viewId, simulationId, kZoneKind);
    for (ISelectable* s : zones) {
        auto* zone = dynamic_cast<CZone*>(getItem(s->getItemId(), -1));
        if (!zone)
            continue;
        // Index ranges are inclusive and start at 1, so (1, 1, 1) up to the dimension covers the
        // entire zone.
        const qint64 id = zone->createEnvelope(IVector3D(1, 1, 1), zone->getDimension(), true);
        // createEnvelope returns only an id, so this view's selectable for it is searched among
        // the zone's envelopes. Older envelopes of the same zone are passed over by comparing ids.
        for (ISelectable* e : manager->getItemSelectableList(viewId, simulationId, zone->getItemId(), kEnvelopeKind)) {
            auto* envelope = dynamic_cast<CNubraEnvelopeSelectable*>(e);
            if (!envelope || envelope->getEnvelopeId() != id)
                continue;
            envelope->setDisplayType(DisplayType_e(1), false);
            // With several zones selected, no editor is opened and the zones stay selected.
            if (zones.size() == 1) {
                envelope->doubleClicked();
                manager->selectOnly(viewId, simulationId, e);
            }
            break;
        }
    }
    refreshViews();
}

qint64 CNubraSimulation::createExtremePoint(qint64 viewId, bool interactive)
{
    // Used in two ways: interactive for the user's command, and not interactive when a stored
    // display is loaded and needs a new extreme point to fill. The returned value is the id of the
    // selectable, not of an item.
    const qint64 simulationId = getId();
    CSelectableManager* manager = SelectableManager();
    const qint64 subjectsKinds = kFormationKind | kBodyKind | kZoneKind | kBCKind | kSurfaceKind |
                                 kCoordinateSurfaceKind;
    QVector<qint64> subjects =
        manager->convertSelectableToId(manager->getSelectedSelectableList(viewId, simulationId, subjectsKinds));
    // With nothing suitable selected, the user gets an extreme point over all bodies of the view.
    // A display load skips this, so its subject list may stay empty here.
    if (subjects.isEmpty() && interactive)
        subjects = manager->convertSelectableToId(manager->getSelectableList(viewId, simulationId, kBodyKind, false));
    auto* extreme = new CExtremePointSelectable(kExtremePointKind, simulationId, viewId, -1, true);
    extreme->setSubjectIdList(subjects);
    // Opening and selecting are left out of a display load, which would otherwise open an editor
    // for each stored point and change the user's selection.
    if (interactive) {
        extreme->doubleClicked();
        manager->selectOnly(viewId, simulationId, static_cast<ISelectable*>(extreme));
    }
    refreshViews();
    return extreme->getId();
}

// ---- Force overlaps ------------------------------------------------------------

namespace nubrasimulationcreate {

// The side a selected selectable gives, or false when it gives none.
bool sideOf(const CNubraSimulation& simulation, ISelectable* s, SSide& side)
{
    // The kind decides how much the selectable tells: a surface gives face and range through its
    // constant index, a condition gives both directly, a face gives only the face, and a zone
    // gives neither.
    const qint64 kind = s->getMask();
    if (kind != kSurfaceKind && kind != kBCKind && kind != kFaceKind && kind != kZoneKind)
        return false;
    CItem* zone = simulation.getItem(s->getItemId(), -1);
    if (!zone)
        return false;
    const IVector3D n = zone->getDimension();
    side.zoneId = zone->getItemId();
    auto* surface = dynamic_cast<CSurfaceSelectable*>(s);
    switch (kind) {
    case kSurfaceKind: {
        if (!surface)
            return false;
        // Only directions 0 to 2 can index the dimension below; a surface that reports no such
        // direction gives no side.
        const Direction_e d = surface->getConstantDirection();
        if (d < 0 || d > 2)
            return false;
        // The constant index must be the first or the last one of its direction. In a zone of 33 x
        // 17 x 9 with d = 1, index 1 gives face 2, index 17 gives face 3, and index 5 lies inside
        // the zone and gives no side. If the zone has a single index in that direction, the low
        // face is chosen.
        const qint64 index = surface->getConstantValue(d);
        if (index == 1)
            side.face = Face_e(2 * d);
        else if (index == n[d])
            side.face = Face_e(2 * d + 1);
        else
            return false;
        side.lower = surface->getIJKMin();
        side.upper = surface->getIJKMax();
        return true;
    }
    case kBCKind:
        if (!surface || !isFace(surface->getFace()))
            return false;
        side.face = Face_e(surface->getFace());
        side.lower = surface->getIJKMin();
        side.upper = surface->getIJKMax();
        return true;
    case kFaceKind:
        if (!surface || !isFace(surface->getFace()))
            return false;
        side.face = Face_e(surface->getFace());
        break;
    // Only a zone gets here, since other kinds were turned away at the top. It stands for its
    // FACE_KMIN; the preference read by defaultFace plays no part in force overlaps.
    default:
        side.face = FACE_KMIN;
        break;
    }
    // Faces and zones share this end: the range is the full index box of the zone, and the face
    // alone tells which side is meant.
    side.lower = IVector3D(1, 1, 1);
    side.upper = n;
    return true;
}

qint64 rangeSize(const IVector3D& lower, const IVector3D& upper)
{
    // Both ends are included, hence the + 1: from (1, 1, 1) to (33, 17, 1) there are 33 * 17 * 1 =
    // 561 points.
    return (upper.x - lower.x + 1) * (upper.y - lower.y + 1) * (upper.z - lower.z + 1);
}

bool contains(const IVector3D& lower, const IVector3D& upper, const IVector3D& innerLower, const IVector3D& innerUpper)
{
    // Equal bounds count as contained. A range 1 to 33 contains 5 to 33 in that direction, and one
    // direction that sticks out is enough to refuse the whole box.
    for (int d = 0; d < 3; ++d)
        if (lower[d] > innerLower[d] || upper[d] < innerUpper[d])
            return false;
    return true;
}

} // namespace nubrasimulationcreate

bool CNubraSimulation::enableForcing(qint64 viewId)
{
    // The mask -1 asks for every kind, so any further selected object, whatever it is, makes the
    // count differ from 2 and disables the action. createForcing counts in the same way.
    const QVector<ISelectable*> list = SelectableManager()->getSelectedSelectableList(viewId, getId(), -1);
    if (list.size() != 2)
        return false;
    // Conditions, faces and zones pass as they are; a surface must lie on a
    // block boundary of its zone.
    for (ISelectable* s : list) {
        // Only surfaces go through sideOf here, so a true result does not promise an overlap:
        // createForcing runs sideOf on both entries and can still return -1.
        const qint64 kind = s->getMask();
        SSide side;
        if (kind == kBCKind || kind == kFaceKind || kind == kZoneKind)
            continue;
        if (kind != kSurfaceKind || !sideOf(*this, s, side))
            return false;
    }
    return true;
}

qint64 CNubraSimulation::createForcing(qint64 viewId)
{
    const qint64 simulationId = getId();
    const QVector<ISelectable*> list = SelectableManager()->getSelectedSelectableList(viewId, simulationId, -1);
    if (list.size() != 2)
        return -1;
    // Both sides are worked out before the item is created, so a selection that does not fit
    // returns -1 and leaves no half-filled overlap in the case. The order of the selection list
    // decides which zone becomes side 0.
    SSide sides[2];
    for (int n = 0; n < 2; ++n)
        if (!sideOf(*this, list[n], sides[n]))
            return -1;
    const qint64 id = createItem(ITEM_TYPE_FORCING, -1, false, -1, -1, 0);
    auto* forcing = dynamic_cast<CForcing*>(getItem(id, -1));
    if (!forcing)
        return -1;
    // Zones, faces and ranges are all set before createSelectable is called on the overlap.
    for (int n = 0; n < 2; ++n)
        forcing->setZoneId(n, sides[n].zoneId, sides[n].face, sides[n].lower, sides[n].upper);
    forcing->createSelectable(-1);
    // Without a main selectable in this view nothing is opened or selected, but the overlap exists
    // and its id is still returned.
    if (ISelectable* main = forcing->getMainSelectable(viewId)) {
        main->doubleClicked();
        SelectableManager()->selectOnly(viewId, simulationId, main);
    }
    return id;
}

CForcing* CNubraSimulation::getCoveringForceOverlap(const qint64& zoneA, const IVector3D& ijkMinA,
                                                    const IVector3D& ijkMaxA, const qint64& zoneB,
                                                    const IVector3D& ijkMinB, const IVector3D& ijkMaxB) const
{
    // The first overlap that covers both ranges is returned. It must do so alone: two overlaps
    // that each cover part of a range do not count together.
    for (CItem* item : getItemList(ITEM_TYPE_FORCING)) {
        auto* forcing = dynamic_cast<CForcing*>(item);
        if (!forcing)
            continue;
        // An overlap may store the two zones in either order, so the side holding zoneA is found
        // first. For an overlap stored as (B, A), a is 1 and b is 0, and each range is then
        // compared with the side of its own zone.
        qint64 a = -1;
        if (forcing->getZoneId(0) == zoneA)
            a = 0;
        else if (forcing->getZoneId(1) == zoneA)
            a = 1;
        else
            continue;
        const qint64 b = 1 - a;
        if (forcing->getZoneId(b) != zoneB)
            continue;
        if (contains(forcing->getZoneIJKMin(a), forcing->getZoneIJKMax(a), ijkMinA, ijkMaxA) &&
            contains(forcing->getZoneIJKMin(b), forcing->getZoneIJKMax(b), ijkMinB, ijkMaxB))
            return forcing;
    }
    return nullptr;
}

void CNubraSimulation::addPossibleForcing(CForcing* candidate)
{
    // The list owns what it holds, as updatePossibleForcing deletes the entries it drops; a caller
    // must not delete an added candidate. Only the same pointer counts as a duplicate, so two
    // candidates between the same zones both stay.
    if (candidate && !m_possibleForcingList.contains(candidate))
        m_possibleForcingList.append(candidate);
}

void CNubraSimulation::updatePossibleForcing()
{
    // Runs from the end, so that removing entry n does not shift the entries still to be visited.
    for (int n = m_possibleForcingList.size() - 1; n >= 0; --n) {
        auto* candidate = dynamic_cast<CForcing*>(m_possibleForcingList[n]);
        // A candidate stays only while both of its zones exist. An entry that is no CForcing fails
        // the cast and is dropped too.
        if (candidate && getItem(candidate->getZoneId(0), -1) && getItem(candidate->getZoneId(1), -1))
            continue;
        delete m_possibleForcingList[n];
        m_possibleForcingList.remove(n);
    }
}

void CNubraSimulation::searchPossibleForcing(double, double, const QVector<qint64>&)
{
    // No search for candidates is settled; the list stays as it is.
}

void CNubraSimulation::createPossibleForcing(const QVector<qint64>& positions, SurfaceResolution_e resolution,
                                             NUBRA_OverlapMethod_e method)
{
    // Positions refer to the list as it was at the call. Each accepted candidate leaves
    // m_possibleForcingList, so reading positions from the live list would pick wrong entries
    // after the first one.
    const QVector<CItem*> start = m_possibleForcingList;
    QVector<CItem*> taken;
    // The first position outside the list ends the reading, and those before it still count: with
    // three candidates, the positions 0, 5, 1 take only entry 0.
    for (qint64 position : positions) {
        if (position < 0 || position >= start.size())
            break;
        taken.append(start[int(position)]);
    }
    const qint64 simulationId = getId();
    for (CItem* item : qAsConst(taken)) {
        auto* candidate = dynamic_cast<CForcing*>(item);
        // Taking the entry off the list also ends the list's ownership: the overlap is handed to
        // m_itemList below, or deleted here when it is no CForcing.
        m_possibleForcingList.removeAll(item);
        if (!candidate) {
            delete item;
            continue;
        }
        candidate->setIsSuggest(false);
        // The selectables are looked up under the candidate's old item id, so they must get the
        // new id before the candidate itself does; afterwards the look-up would no longer find
        // them.
        const qint64 id = generateItemId();
        for (ISelectable* s :
             SelectableManager()->getItemSelectableList(-1, simulationId, candidate->getItemId(), -1)) {
            s->setItemId(id);
            s->setIsSelected(false);
        }
        candidate->setItemId(id);
        candidate->setSimulationId(simulationId);
        m_itemList.append(candidate);
        // The swap puts the side with more points first for SURFACE_RESOLUTION_0 and the one with
        // fewer first for SURFACE_RESOLUTION_1. With 561 points on side 0 and 2145 on side 1, the
        // first setting swaps and the second does not. Equal sizes, and any other setting, keep
        // the order.
        const qint64 size0 = rangeSize(candidate->getZoneIJKMin(0), candidate->getZoneIJKMax(0));
        const qint64 size1 = rangeSize(candidate->getZoneIJKMin(1), candidate->getZoneIJKMax(1));
        if ((resolution == SURFACE_RESOLUTION_0 && size0 < size1) ||
            (resolution == SURFACE_RESOLUTION_1 && size0 > size1))
            candidate->swapZones();
        candidate->setParameter(QStringLiteral("OverlapMethod"), static_cast<long long>(method), 2LL);
    }
}
