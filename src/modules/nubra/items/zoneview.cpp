// CZone in the 3D views: the tree of selectables that shows a zone (its main
// selectable, six block faces, one face per boundary condition and one box
// per envelope) and the display state of those selectables and of the
// constant-index surfaces on the zone, per view, as bytes and as JSON.
#include "modules/nubra/items/zone.h"

#include "core/storedstream.h"
#include "modules/nubra/selectables/nubrabcselectable.h"
#include "modules/nubra/selectables/nubraenvelopeselectable.h"
#include "selectables/faceselectable.h"
#include "selectables/selectablemanager.h"
#include "simulation/jsonconversion.h"
#include "simulation/simulationmanager.h"

#include <QIODevice>
#include <QJsonArray>
#include <QJsonObject>

#include <utility>

namespace {

// Each kind is a single bit of its own, so a set of kinds can be joined in one mask and tested
// with bit operations. The same values are passed to the constructors and to the manager's
// lookups, so a selectable is found again under the mask it was made with.
const qint64 kSurfaceMask = 1;
const qint64 kEnvelopeMask = 8;
const qint64 kBCMask = 16;
const qint64 kFaceMask = 64;

// The smallest entry of each group in the byte form: a key and an empty
// byte array; for a surface its direction, three index triples and an
// empty byte array.
const qint64 kEntryBytes = 8 + 4;
// With 8 bytes for the direction, 72 for the three triples and 4 for an empty array, a surface
// takes at least 84 bytes. Adding a field to the saved surface means raising this sum too.
const qint64 kSurfaceEntryBytes = 8 + 3 * 24 + 4;

// The selectables of the list whose kind lies within the mask.
QVector<ISelectable*> ofKind(const QVector<ISelectable*>& list, qint64 mask)
{
    QVector<ISelectable*> found;
    for (ISelectable* selectable : list) {
        // The kind must have no bit outside the mask: 16 passes a mask of 16, while 24 leaves the
        // bit 8 over and is passed by. The test for a positive value drops 0, which would fit
        // every mask, and negative values.
        const qint64 own = selectable->getMask();
        if (own > 0 && (own & ~mask) == 0)
            found.append(selectable);
    }
    return found;
}

// The callers read -1 as "all views" and call themselves once for each view returned here. A -1
// left in the list would send them round without end.
QVector<qint64> viewsOf(qint64 simulationId)
{
    QVector<qint64> views = SimulationManager()->getSimulationViewIdList(simulationId);
    views.removeAll(-1);
    return views;
}

// Gives a surface a new range. Where the new lower corner lies past the
// present upper one, the drawables would refuse it; that direction takes
// its upper bound first.
void setRange(CSurfaceSelectable* surface, const IVector3D& lower, const IVector3D& upper)
{
    // The upper corner is read before anything is set, because the choice of order below must rest
    // on the range as it was.
    const IVector3D present = surface->getIJKMax();
    // With the new lower corner at or below the old upper one, the lower bound can go first in all
    // directions. Going from 5..9 to 1..3, the range passes through 1..9; setting the upper bound
    // first would give 5..3.
    if (lower.x <= present.x && lower.y <= present.y && lower.z <= present.z) {
        surface->setIJKMin(lower);
        surface->setIJKMax(upper);
        return;
    }
    // Here at least one direction moves wholly past its old range, so each is ordered by itself.
    // Going from 1..5 to 7..9, the upper bound makes it 1..9 and the lower one then 7..9. A
    // direction that does not jump still takes its lower bound first.
    for (int d = 0; d < 3; ++d) {
        const Direction_e direction = Direction_e(d);
        if (lower[d] > present[d]) {
            surface->setIJKMax(direction, upper[d]);
            surface->setIJKMin(direction, lower[d]);
        } else {
            surface->setIJKMin(direction, lower[d]);
            surface->setIJKMax(direction, upper[d]);
        }
    }
}

// ---- Saved display state -----------------------------------------------------

// One saved face, condition or envelope: its key and its display, as bytes
// or as the drawables' JSON array.
struct SDisplayEntry
{
    // What the key means depends on the list that holds the entry: a face, a condition's id or an
    // envelope's id. Only one of the two display fields is filled, as the json flag of
    // SZoneDisplay tells.
    qint64 key = 0;
    QByteArray bytes;
    QJsonArray drawables;
};

// A saved surface of constant index. It has no key: applyDisplay matches it to a present surface
// by its place in the list, so the order of saving carries meaning.
struct SSurfaceEntry
{
    qint64 direction = 0;
    IVector3D value;
    IVector3D lower;
    IVector3D upper;
    QByteArray bytes;
    QJsonArray drawables;
};

// The display state of a zone in a view, read whole before it is applied.
struct SZoneDisplay
{
    // Chooses, for all entries together, whether loadDisplay uses their bytes or their JSON
    // drawables.
    bool json = false;
    // The zone's size when the state was saved, not its present one. adapted() needs both to tell
    // an index that stood at the end from one inside the zone.
    IVector3D dimension;
    QVector<SDisplayEntry> faces;
    QVector<SDisplayEntry> bcs;
    QVector<SDisplayEntry> envelopes;
    QVector<SSurfaceEntry> surfaces;
};

// A QDataStream keeps its first error until it is reset, so one test after a chain of reads covers
// the whole chain.
bool readOk(const QDataStream& stream) { return stream.status() == QDataStream::Ok; }

// A count that the bytes left can hold with entries of at least that size.
bool readCount(QDataStream& stream, qint64 entryBytes, qint64& count)
{
    // The limit is tested before the callers size their vectors, so a damaged count cannot ask for
    // a huge allocation. With 100 bytes left and entries of 12, a count up to 8 passes. Dividing
    // the bytes, rather than multiplying the count, keeps the test itself from overflowing.
    stream >> count;
    return readOk(stream) && count >= 0 && count <= stream.device()->bytesAvailable() / entryBytes;
}

// Reads one group: a count, then that many pairs of key and bytes. On false the list may be partly
// filled, and the caller must drop it.
bool readEntries(QDataStream& stream, QVector<SDisplayEntry>& entries)
{
    qint64 count = 0;
    if (!readCount(stream, kEntryBytes, count))
        return false;
    entries.resize(int(count));
    for (SDisplayEntry& entry : entries) {
        stream >> entry.key >> entry.bytes;
        if (!readOk(stream))
            return false;
    }
    return true;
}

// A surface lies in direction I, J or K and its indices start at 1; any
// other value would make its drawing index outside the grid.
bool isSoundSurface(const SSurfaceEntry& surface)
{
    if (surface.direction < 0 || surface.direction > 2)
        return false;
    // Only the low end is tested here. The high end depends on the zone's present size, and
    // adapted() cuts the indices to it later.
    for (const IVector3D* v : {&surface.value, &surface.lower, &surface.upper})
        if (v->x < 1 || v->y < 1 || v->z < 1)
            return false;
    return true;
}

// Nothing in the stream names the groups, so they must be read in the very order in which
// saveDispToByteArray writes them: dimensions, faces, conditions, envelopes, surfaces.
bool readDisplay(const QByteArray& bytes, SZoneDisplay& saved)
{
    CStoredStream stream(bytes);
    stream >> saved.dimension;
    if (!readOk(stream) || !readEntries(stream, saved.faces) || !readEntries(stream, saved.bcs) ||
        !readEntries(stream, saved.envelopes))
        return false;
    qint64 count = 0;
    if (!readCount(stream, kSurfaceEntryBytes, count))
        return false;
    saved.surfaces.resize(int(count));
    for (SSurfaceEntry& surface : saved.surfaces) {
        stream >> surface.direction >> surface.value >> surface.lower >> surface.upper >> surface.bytes;
        // The stream is tested before the values, since after a failed read they mean nothing. A
        // single unsound surface rejects the whole state.
        if (!readOk(stream) || !isSoundSurface(surface))
            return false;
    }
    return true;
}

// A JSON number as an integer, truncated toward zero; 0 for what no
// 64-bit integer holds.
qint64 jsonInteger(const QJsonValue& value)
{
    const double v = value.toDouble();
    return v > -9.0e18 && v < 9.0e18 ? static_cast<qint64>(v) : 0;
}

// A group that is absent or not an array gives an empty list, not a failure; an entry without its
// key gets key 0.
QVector<SDisplayEntry> jsonEntries(const QJsonObject& object, const QString& group, const QString& key)
{
    QVector<SDisplayEntry> entries;
    for (const QJsonValue& value : object.value(group).toArray()) {
        const QJsonObject entry = value.toObject();
        SDisplayEntry read;
        read.key = jsonInteger(entry.value(key));
        read.drawables = entry.value(QStringLiteral("drawables")).toArray();
        entries.append(read);
    }
    return entries;
}

// The names used here must match those written by saveDispToJson. As a missing group reads as an
// empty one, an object without "bcs" has the same effect as one that lists no conditions:
// applyDisplay removes the condition selectables of the view.
bool readDisplay(const QJsonObject& object, SZoneDisplay& saved)
{
    saved.json = true;
    saved.dimension = IVector3DFromJson(object.value(QStringLiteral("dimensions")).toArray());
    saved.faces = jsonEntries(object, QStringLiteral("faces"), QStringLiteral("face"));
    saved.bcs = jsonEntries(object, QStringLiteral("bcs"), QStringLiteral("bcIndex"));
    saved.envelopes = jsonEntries(object, QStringLiteral("envelopes"), QStringLiteral("envelopeIndex"));
    for (const QJsonValue& value : object.value(QStringLiteral("surfaces")).toArray()) {
        const QJsonObject entry = value.toObject();
        SSurfaceEntry surface;
        surface.direction = jsonInteger(entry.value(QStringLiteral("constantDirection")));
        surface.value = IVector3DFromJson(entry.value(QStringLiteral("constantValue")).toArray());
        surface.lower = IVector3DFromJson(entry.value(QStringLiteral("ijkMin")).toArray());
        surface.upper = IVector3DFromJson(entry.value(QStringLiteral("ijkMax")).toArray());
        surface.drawables = entry.value(QStringLiteral("drawables")).toArray();
        if (!isSoundSurface(surface))
            return false;
        saved.surfaces.append(surface);
    }
    return true;
}

bool loadDisplay(ISelectable* selectable, bool json, const QByteArray& bytes, const QJsonArray& drawables,
                 double version)
{
    if (!json)
        return selectable->loadDispFromByteArray(bytes, version);
    // Bytes go through the ISelectable interface, but the JSON form is reached through
    // CSelectable, hence the cast. A selectable of another class counts as a failed load.
    auto* own = dynamic_cast<CSelectable*>(selectable);
    return own && own->loadDrawablesFromJson(drawables, version);
}

// The key by which a saved entry names a selectable of the zone.
qint64 faceOf(ISelectable* selectable)
{
    // This and the two functions below share one signature so that applyEntries and the save
    // methods can take them as pointers. Each answers -1 for a selectable of the wrong class.
    auto* surface = dynamic_cast<CSurfaceSelectable*>(selectable);
    return surface ? surface->getFace() : -1;
}

qint64 bcIdOf(ISelectable* selectable)
{
    auto* bc = dynamic_cast<CNubraBCSelectable*>(selectable);
    return bc ? bc->getBCId() : -1;
}

qint64 envelopeIdOf(ISelectable* selectable)
{
    auto* envelope = dynamic_cast<CNubraEnvelopeSelectable*>(selectable);
    return envelope ? envelope->getEnvelopeId() : -1;
}

// Reloads the listed selectables named by the entries. Entries without a
// selectable fail the whole when required, else are skipped; with
// removeOthers, the selectables no entry named are removed afterwards.
bool applyEntries(const QVector<ISelectable*>& listed, qint64 (*keyOf)(ISelectable*),
                  const QVector<SDisplayEntry>& entries, bool json, double version, bool required,
                  bool removeOthers)
{
    // Collects what the entries named, for the removal at the end. With ids 1, 2 and 3 listed and
    // entries for 1, 3 and 7, where entries are not required, 1 and 3 are reloaded, 7 is skipped
    // and 2 is removed if removeOthers is set.
    QVector<ISelectable*> kept;
    for (const SDisplayEntry& entry : entries) {
        ISelectable* found = nullptr;
        for (ISelectable* selectable : listed) {
            // The first selectable with the key is taken. Two entries with the same key both load
            // into it, so the later one is loaded last.
            if (keyOf(selectable) == entry.key) {
                found = selectable;
                break;
            }
        }
        if (!found) {
            if (required)
                return false;
            continue;
        }
        if (!loadDisplay(found, json, entry.bytes, entry.drawables, version))
            return false;
        kept.append(found);
    }
    // Removal waits until every entry has loaded, so a failed load returns before any selectable
    // of this group is removed.
    if (removeOthers) {
        for (ISelectable* selectable : listed)
            if (!kept.contains(selectable))
                SelectableManager()->removeSelectable(selectable, true);
    }
    return true;
}

// A saved index that stood at the zone's end then stands at its end now,
// and none lies past the end.
IVector3D adapted(IVector3D v, const IVector3D& saved, const IVector3D& current)
{
    // Each direction is treated alone. With a saved size of 10 and a present one of 20, index 10
    // becomes 20 and index 4 stays. With a present size of 6, both 10 and 8 become 6.
    for (int d = 0; d < 3; ++d) {
        if (v[d] == saved[d])
            v[d] = current[d];
        if (v[d] > current[d])
            v[d] = current[d];
    }
    return v;
}

QJsonArray drawablesOf(ISelectable* selectable)
{
    // A selectable that is not a CSelectable gets an empty array, so its entry is still written
    // with its key.
    auto* own = dynamic_cast<CSelectable*>(selectable);
    return own ? own->saveDrawablesToJson() : QJsonArray();
}

// Where a zone's display state goes: the zone's simulation, item, the view,
// the zone's present dimensions and its main selectable there.
struct SZoneView
{
    // The load methods fill this struct by position. The first three fields have the same type, so
    // a changed order would still compile and would mix up the ids.
    qint64 simulationId = -1;
    qint64 itemId = -1;
    qint64 viewId = -1;
    IVector3D dimension;
    // May be null; surfaces made by applyDisplay then get no parent.
    ISelectable* main = nullptr;

    QVector<ISelectable*> kind(qint64 mask) const
    {
        return SelectableManager()->getItemSelectableList(viewId, simulationId, itemId, mask);
    }
};

// The groups follow different rules. Every saved face must find its selectable, and no face is
// removed. Conditions and envelopes may have changed since saving, so unmatched entries are
// skipped and unmatched selectables removed. A failure stops at once and does not undo what was
// already applied.
bool applyDisplay(const SZoneDisplay& saved, const SZoneView& zone, double version)
{
    const bool json = saved.json;
    if (!applyEntries(zone.kind(kFaceMask), faceOf, saved.faces, json, version, true, false) ||
        !applyEntries(zone.kind(kBCMask), bcIdOf, saved.bcs, json, version, false, true) ||
        !applyEntries(zone.kind(kEnvelopeMask), envelopeIdOf, saved.envelopes, json, version, false, true))
        return false;

    // Taken once, before the loop makes new surfaces, so that both the matching by position and
    // the removal at the end refer to the surfaces present at the start.
    const QVector<ISelectable*> listed = zone.kind(kSurfaceMask);
    for (int i = 0; i < saved.surfaces.size(); ++i) {
        const SSurfaceEntry& entry = saved.surfaces.at(i);
        const Direction_e d = Direction_e(entry.direction);
        const IVector3D value = adapted(entry.value, saved.dimension, zone.dimension);
        const IVector3D lower = adapted(entry.lower, saved.dimension, zone.dimension);
        const IVector3D upper = adapted(entry.upper, saved.dimension, zone.dimension);
        // Surface i of the saved state reuses surface i of the view. With three saved and two
        // present, the first two are reused and the third is made; with one saved and two present,
        // the second is removed after the loop.
        auto* surface = i < listed.size() ? dynamic_cast<CSurfaceSelectable*>(listed.at(i)) : nullptr;
        if (surface) {
            surface->setConstantDirection(d);
            setRange(surface, lower, upper);
        } else {
            surface = new CSurfaceSelectable(kSurfaceMask, zone.simulationId, zone.viewId, zone.itemId, d, value[d],
                                             lower, upper, true);
            // Shown under the zone, as surfaces made on its faces are.
            if (zone.main)
                surface->setParent(zone.main, true);
        }
        // Needed for new surfaces too: the constructor was given only the component along the
        // constant direction, while the saved value has all three.
        surface->setConstantValue(value);
        if (!loadDisplay(surface, json, entry.bytes, entry.drawables, version))
            return false;
    }
    // Runs only when the view held more surfaces than were saved, and then takes those past the
    // saved count.
    for (int i = listed.size() - 1; i >= saved.surfaces.size(); --i)
        SelectableManager()->removeSelectable(listed.at(i), true);
    return true;
}

} // namespace

// ---- Selectables ---------------------------------------------------------------

QVector<ISelectable*> CZone::kindSelectables(qint64 viewId, qint64 mask) const
{
    return SelectableManager()->getItemSelectableList(viewId, m_nSimulationId, m_nItemId, mask);
}

// Gives a list that is empty when the view shows no such condition; createBCSelectable uses its
// first element.
QVector<CNubraBCSelectable*> CZone::getBCSelectable(qint64 viewId, qint64 bcId) const
{
    QVector<CNubraBCSelectable*> found;
    for (ISelectable* selectable : kindSelectables(viewId, kBCMask)) {
        auto* bc = dynamic_cast<CNubraBCSelectable*>(selectable);
        if (bc && bc->getBCId() == bcId)
            found.append(bc);
    }
    return found;
}

QVector<CNubraEnvelopeSelectable*> CZone::getEnvelopeSelectable(qint64 viewId, qint64 envelopeId) const
{
    QVector<CNubraEnvelopeSelectable*> found;
    for (ISelectable* selectable : kindSelectables(viewId, kEnvelopeMask)) {
        auto* envelope = dynamic_cast<CNubraEnvelopeSelectable*>(selectable);
        if (envelope && envelope->getEnvelopeId() == envelopeId)
            found.append(envelope);
    }
    return found;
}

// Can be called again after the zone has changed: selectables that still apply are brought up to
// date rather than replaced, missing ones are made and outdated ones removed. A view of -1 does
// this for each view of the simulation.
void CZone::createSelectable(qint64 viewId) const
{
    if (viewId == -1) {
        for (qint64 view : viewsOf(m_nSimulationId))
            createSelectable(view);
        return;
    }
    // The base class goes first, so that what it sets up in the view is already there when the
    // selectables are looked up.
    CNubraItem::createSelectable(viewId);
    // The zone's selectables in the view, looked up once and sorted by kind.
    const QVector<ISelectable*> own = kindSelectables(viewId, -1);
    // Stays null if no selectable is marked as main. The steps below then still run but attach
    // nothing to it.
    ISelectable* main = nullptr;
    for (ISelectable* selectable : own) {
        if (selectable->getIsMainSelectable()) {
            main = selectable;
            break;
        }
    }
    if (main) {
        main->setCanCalculatePlaneIntersection(true);
        main->setCanCalculateScalarExtreme(true);
        main->setCanCalculateISOSurface(true);
    }
    // Faces: refreshed over the zone's present size, or made once.
    const QVector<ISelectable*> faces = ofKind(own, kFaceMask);
    // It is all or none: a single face found means that no others are made.
    if (!faces.isEmpty()) {
        for (ISelectable* selectable : faces) {
            auto* face = dynamic_cast<CSurfaceSelectable*>(selectable);
            if (!face)
                continue;
            // The range spans the whole zone for each face, so the selectable's own face is set
            // again after it, once the new size is in place.
            face->setIJKMin(IVector3D(1, 1, 1));
            face->setIJKMax(m_dimension);
            face->setFace(face->getFace());
            if (main)
                main->addChild(face, false);
        }
    } else {
        // Relies on the Face_e values from FACE_IMIN to FACE_KMAX being consecutive.
        for (int f = FACE_IMIN; f <= FACE_KMAX; ++f) {
            auto* face = new CFaceSelectable(kFaceMask, m_nSimulationId, viewId, m_nItemId, Face_e(f), true);
            if (main)
                main->addChild(face, false);
        }
    }
    // Conditions and envelopes: the listed selectables are those of the ids
    // in turn; what no id names any longer goes.
    const QVector<ISelectable*> bcs = ofKind(own, kBCMask);
    // The zone's id list decides what must exist. With selectables for 1, 2 and 3 and ids 2, 3 and
    // 4, the loop updates 2 and 3 and makes 4, and the loop after it removes 1.
    const QVector<qint64> bcIds = getBCIdList();
    for (qint64 id : bcIds) {
        CNubraBCSelectable* existing = nullptr;
        for (ISelectable* selectable : bcs) {
            if (bcIdOf(selectable) == id) {
                // The static cast rests on the match: bcIdOf answers -1 for any other class, so an
                // id other than -1 can only have come from a CNubraBCSelectable.
                existing = static_cast<CNubraBCSelectable*>(selectable);
                break;
            }
        }
        placeBCSelectable(viewId, id, existing, main);
    }
    // Walks the list looked up before the loop above, so conditions just made are not in it.
    for (ISelectable* selectable : bcs)
        if (!bcIds.contains(bcIdOf(selectable)))
            SelectableManager()->removeSelectable(selectable, true);

    // Handled like the conditions, with envelope ids in place of condition ids.
    const QVector<ISelectable*> envelopes = ofKind(own, kEnvelopeMask);
    const QVector<qint64> envelopeIds = getEnvelopeIdList();
    for (qint64 id : envelopeIds) {
        CNubraEnvelopeSelectable* existing = nullptr;
        for (ISelectable* selectable : envelopes) {
            if (envelopeIdOf(selectable) == id) {
                existing = static_cast<CNubraEnvelopeSelectable*>(selectable);
                break;
            }
        }
        placeEnvelopeSelectable(viewId, id, existing, main);
    }
    for (ISelectable* selectable : envelopes)
        if (!envelopeIds.contains(envelopeIdOf(selectable)))
            SelectableManager()->removeSelectable(selectable, true);
}

// Updates or makes one condition without touching the rest of the tree. It looks up the existing
// selectable and the main one itself, whereas createSelectable passes on those it has already
// found.
void CZone::createBCSelectable(qint64 viewId, qint64 bcId) const
{
    if (viewId == -1) {
        for (qint64 view : viewsOf(m_nSimulationId))
            createBCSelectable(view, bcId);
        return;
    }
    const QVector<CNubraBCSelectable*> found = getBCSelectable(viewId, bcId);
    placeBCSelectable(viewId, bcId, found.isEmpty() ? nullptr : found.first(), getMainSelectable(viewId));
}

// The step shared by createSelectable and createBCSelectable. A null existing means a new
// selectable is made; otherwise its face and type are refreshed, and its id stays as it was.
void CZone::placeBCSelectable(qint64 viewId, qint64 bcId, CNubraBCSelectable* existing, ISelectable* main) const
{
    const Face_e face = Face_e(getBCFace(bcId));
    const NubraBCType_e type = NubraBCType_e(getBCType(bcId));
    CNubraBCSelectable* bc = existing;
    if (bc) {
        bc->setFace(face);
        bc->setBCType(type);
    } else {
        bc = new CNubraBCSelectable(kBCMask, m_nSimulationId, viewId, m_nItemId, face, type, bcId, true);
    }
    // Done for both cases, as the constructor takes no range. A condition may have moved wholly
    // past its old range, which is why this goes through setRange and not through the two setters
    // directly.
    setRange(bc, getBCIJKMin(bcId), getBCIJKMax(bcId));
    if (main)
        bc->setParent(main, true);
}

// The counterpart of createBCSelectable for one envelope, with the same meaning of -1.
void CZone::createEnvelopeSelectable(qint64 viewId, qint64 envelopeId) const
{
    if (viewId == -1) {
        for (qint64 view : viewsOf(m_nSimulationId))
            createEnvelopeSelectable(view, envelopeId);
        return;
    }
    const QVector<CNubraEnvelopeSelectable*> found = getEnvelopeSelectable(viewId, envelopeId);
    placeEnvelopeSelectable(viewId, envelopeId, found.isEmpty() ? nullptr : found.first(),
                            getMainSelectable(viewId));
}

void CZone::placeEnvelopeSelectable(qint64 viewId, qint64 envelopeId, CNubraEnvelopeSelectable* existing,
                                    ISelectable* main) const
{
    CNubraEnvelopeSelectable* envelope = existing;
    if (envelope) {
        envelope->setIJKMin(getEnvelopeIJKMin(envelopeId));
        envelope->setIJKMax(getEnvelopeIJKMax(envelopeId));
    } else {
        // Unlike a condition, an envelope gets its range in the constructor, so a new one needs
        // nothing more than its parent.
        envelope = new CNubraEnvelopeSelectable(kEnvelopeMask, m_nSimulationId, viewId, m_nItemId,
                                                getEnvelopeIJKMin(envelopeId), getEnvelopeIJKMax(envelopeId),
                                                envelopeId, true);
    }
    if (main)
        envelope->setParent(main, true);
}

// ---- Display state -------------------------------------------------------------

QByteArray CZone::saveDispToByteArray(qint64 viewId) const
{
    // Display state belongs to one view, so -1 does not mean all views here and gives an empty
    // array.
    QByteArray bytes;
    if (viewId == -1)
        return bytes;
    CStoredStream stream(&bytes, QIODevice::WriteOnly);
    stream << m_dimension;
    // The order of this table is part of the byte format and must agree with readDisplay. Each row
    // pairs a kind with the function that yields its key.
    const std::pair<qint64, qint64 (*)(ISelectable*)> groups[3] = {
        {kFaceMask, faceOf}, {kBCMask, bcIdOf}, {kEnvelopeMask, envelopeIdOf}};
    for (const auto& group : groups) {
        const QVector<ISelectable*> listed = kindSelectables(viewId, group.first);
        // The cast fixes the count at 8 bytes, the width readCount expects, whatever type size()
        // returns.
        stream << qint64(listed.size());
        for (ISelectable* selectable : listed)
            stream << group.second(selectable) << selectable->saveDispToByteArray();
    }
    // The surfaces are gathered before writing because their count comes first in the stream.
    // Counting the uncast list could promise more entries than are written, and the reader would
    // then run past the end.
    QVector<CSurfaceSelectable*> surfaces;
    for (ISelectable* selectable : kindSelectables(viewId, kSurfaceMask))
        if (auto* surface = dynamic_cast<CSurfaceSelectable*>(selectable))
            surfaces.append(surface);
    stream << qint64(surfaces.size());
    for (CSurfaceSelectable* surface : surfaces)
        stream << qint64(surface->getConstantDirection()) << surface->getConstantValue() << surface->getIJKMin()
               << surface->getIJKMax() << surface->saveDispToByteArray();
    return bytes;
}

QJsonObject CZone::saveDispToJson(qint64 viewId) const
{
    QJsonObject object;
    if (viewId == -1)
        return object;
    object.insert(QStringLiteral("dimensions"), IVector3DToJson(m_dimension));
    // The names in this table are the ones the JSON form of readDisplay looks up. Groups are found
    // by name there, so their order does not matter, unlike in the byte form.
    const struct
    {
        const char* group;
        const char* key;
        qint64 mask;
        qint64 (*keyOf)(ISelectable*);
    } groups[3] = {{"faces", "face", kFaceMask, faceOf},
                   {"bcs", "bcIndex", kBCMask, bcIdOf},
                   {"envelopes", "envelopeIndex", kEnvelopeMask, envelopeIdOf}};
    for (const auto& group : groups) {
        QJsonArray entries;
        for (ISelectable* selectable : kindSelectables(viewId, group.mask)) {
            QJsonObject entry;
            // JSON numbers are doubles, which hold integers exactly up to 2 to the power 53;
            // jsonInteger turns them back when loading.
            entry.insert(QLatin1String(group.key), double(group.keyOf(selectable)));
            entry.insert(QStringLiteral("drawables"), drawablesOf(selectable));
            entries.append(entry);
        }
        object.insert(QLatin1String(group.group), entries);
    }
    QJsonArray surfaces;
    for (ISelectable* selectable : kindSelectables(viewId, kSurfaceMask)) {
        auto* surface = dynamic_cast<CSurfaceSelectable*>(selectable);
        // No count is stored in the JSON form, so other classes can be skipped while writing.
        if (!surface)
            continue;
        QJsonObject entry;
        entry.insert(QStringLiteral("constantDirection"), double(surface->getConstantDirection()));
        entry.insert(QStringLiteral("constantValue"), IVector3DToJson(surface->getConstantValue()));
        entry.insert(QStringLiteral("ijkMin"), IVector3DToJson(surface->getIJKMin()));
        entry.insert(QStringLiteral("ijkMax"), IVector3DToJson(surface->getIJKMax()));
        entry.insert(QStringLiteral("drawables"), surface->saveDrawablesToJson());
        surfaces.append(entry);
    }
    object.insert(QStringLiteral("surfaces"), surfaces);
    return object;
}

// The bytes are parsed in full before any selectable is touched, so malformed input returns false
// with the view unchanged. A false from applyDisplay can come after some changes. The version is
// handed on to the loaders of the single selectables.
bool CZone::loadDispFromByteArray(QByteArray bytes, qint64 viewId, double version)
{
    SZoneDisplay saved;
    if (viewId == -1 || !readDisplay(bytes, saved))
        return false;
    return applyDisplay(saved, {m_nSimulationId, m_nItemId, viewId, m_dimension, getMainSelectable(viewId)}, version);
}

// Takes the same path as the byte form once parsed; only the reader differs, and it sets the json
// flag that makes loadDisplay use the drawables.
bool CZone::loadDispFromJson(const QJsonObject& object, qint64 viewId, double version)
{
    SZoneDisplay saved;
    if (viewId == -1 || !readDisplay(object, saved))
        return false;
    return applyDisplay(saved, {m_nSimulationId, m_nItemId, viewId, m_dimension, getMainSelectable(viewId)}, version);
}
