// CZone: creating, editing, duplicating and deleting the zone's boundary
// conditions and envelopes, with their selectables in every view kept in
// step with the stored entries.
#include "modules/nubra/items/zone.h"

#include "modules/nubra/selectables/nubrabcselectable.h"
#include "modules/nubra/selectables/nubraenvelopeselectable.h"
#include "modules/nubra/document/nubrasimulation.h"
#include "modules/nubra/solver/bctables.h"
#include "selectables/selectablemanager.h"
#include "simulation/simulationmanager.h"

namespace {

const QString kBC = QStringLiteral("BC");
const QString kEnvelope = QStringLiteral("Envelope");
// Write default for keys whose 0 must be stored as well. A value equal to its default leaves no
// entry, and a group without entries no longer counts as existing.
const long long kUnset = 999999;
const char* const kStarts[3] = {"IStart", "JStart", "KStart"};
const char* const kEnds[3] = {"IEnd", "JEnd", "KEnd"};

QString entryKey(const QString& group, qint64 id, const char* name)
{
    return QStringLiteral("%1.%2.%3").arg(group).arg(id).arg(QLatin1String(name));
}

QString entryGroup(const QString& group, qint64 id) { return QStringLiteral("%1.%2").arg(group).arg(id); }

// Kept apart from the "BC" group, so clearing a condition's group leaves its fractions behind
// under the same id.
QString fractionGroup(qint64 bcId) { return QStringLiteral("BCComp.%1").arg(bcId); }

// The id after the last one the pack holds under the group, or 1.
qint64 nextId(const CDataPack& pack, const QString& group)
{
    // Relies on the list ending with the highest id. Ids 1, 2, 5 give 6; gaps are not filled, but
    // once the last entry is deleted its id is handed out again.
    const QVector<long long> ids = pack.getSubParameterIdList(group);
    return ids.isEmpty() ? 1 : ids.last() + 1;
}

// An entry exists as long as at least one key is stored under its id; there is no separate list of
// ids to maintain.
bool holds(const CDataPack& pack, const QString& group, qint64 id)
{
    return pack.getSubParameterIdList(group).contains(id);
}

// A range corner: starts default to 1, ends to the zone's dimension.
void storeCorner(CDataPack& pack, const QString& group, qint64 id, const IVector3D& corner, bool upper,
                 const IVector3D& dimension)
{
    // Coordinates equal to their default are not stored. With dimension (33, 17, 9), the end (33,
    // 10, 9) leaves only JEnd = 10. A range over the whole zone therefore stores nothing and
    // cannot keep its group alive by itself.
    for (int d = 0; d < 3; ++d)
        pack.setParameter(entryKey(group, id, upper ? kEnds[d] : kStarts[d]), static_cast<long long>(corner[d]),
                          upper ? static_cast<long long>(dimension[d]) : 1LL);
}

// Gives a selectable a new range. Its upper corner goes first where the new
// lower corner would pass the present upper one, which the drawables refuse.
template <class Selectable>
void moveRange(Selectable* selectable, const IVector3D* lower, const IVector3D* upper)
{
    // Lowering a range needs this order: going from 8..10 to 1..5, the lower corner has to move to
    // 1 before the upper can drop to 5.
    if (lower)
        selectable->setIJKMin(*lower);
    if (upper)
        selectable->setIJKMax(*upper);
    // Second try for a lower corner refused above. Going from 1..5 to 8..10, 8 is refused while
    // the upper corner is 5; after that has become 10, 8 is accepted. Comparing with the
    // selectable's own corner tells whether the first try took effect.
    if (lower && !(selectable->getIJKMin() == *lower))
        selectable->setIJKMin(*lower);
}

} // namespace

// ---- Boundary conditions ---------------------------------------------------

qint64 CZone::createBC(Face_e face, NubraBCType_e type, bool createSelectable)
{
    const qint64 id = nextId(*this, kBC);
    const QStringList subTypes = getBCSubTypeNameList(type, face);
    // Types without sub types for this face get -1, which is the write default and so leaves no
    // entry. Otherwise walls start with sub type 2 and other types with 0.
    const qint64 subType = subTypes.isEmpty() ? -1 : (type == NUBRA_BC_WALL ? 2 : 0);
    // An id handed out before may still carry a deleted condition's fractions.
    clearSubParameter(fractionGroup(id));
    // Must come before setBCType, which ignores ids the zone does not hold: storing the face is
    // what brings the group into being.
    setBCFace(id, face);
    setBCType(id, type);
    setParameter(entryKey(kBC, id, "BCSubType"), static_cast<long long>(subType), -1LL);
    if (createSelectable)
        createBCSelectable(-1, id);
    return id;
}

// Has no check for an existing id because createBC uses it to create the group. Calling it with an
// unknown id therefore adds a condition that has only a face.
void CZone::setBCFace(qint64 bcId, Face_e face)
{
    setParameter(entryKey(kBC, bcId, "FaceIndex"), static_cast<long long>(face), kUnset);
    for (CNubraBCSelectable* selectable : getBCSelectable(-1, bcId))
        selectable->setFace(face);
}

void CZone::setBCType(qint64 bcId, NubraBCType_e type)
{
    if (!holds(*this, kBC, bcId))
        return;
    // Only the type changes; the stored sub type stays, so a caller that needs another one sets it
    // separately.
    setParameter(entryKey(kBC, bcId, "BCType"), static_cast<long long>(type), kUnset);
    for (CNubraBCSelectable* selectable : getBCSelectable(-1, bcId))
        selectable->setBCType(type);
}

void CZone::setBCLimits(qint64 bcId, IVector3D start, IVector3D end)
{
    // The getters fall back to defaults, so a corner that was never stored compares as well. An
    // unchanged range touches neither the record nor the selectables.
    if (!holds(*this, kBC, bcId) || (getBCIJKMin(bcId) == start && getBCIJKMax(bcId) == end))
        return;
    storeCorner(*this, kBC, bcId, start, false, m_dimension);
    storeCorner(*this, kBC, bcId, end, true, m_dimension);
    for (CNubraBCSelectable* selectable : getBCSelectable(-1, bcId))
        moveRange(selectable, &start, &end);
}

void CZone::setBCIJKMin(qint64 bcId, IVector3D start)
{
    if (!holds(*this, kBC, bcId) || getBCIJKMin(bcId) == start)
        return;
    storeCorner(*this, kBC, bcId, start, false, m_dimension);
    for (CNubraBCSelectable* selectable : getBCSelectable(-1, bcId))
        moveRange(selectable, &start, nullptr);
}

void CZone::setBCIJKMax(qint64 bcId, IVector3D end)
{
    if (!holds(*this, kBC, bcId) || getBCIJKMax(bcId) == end)
        return;
    storeCorner(*this, kBC, bcId, end, true, m_dimension);
    for (CNubraBCSelectable* selectable : getBCSelectable(-1, bcId)) {
        // The stored lower corner goes along because the selectable may have refused it earlier.
        // With a range 1..5, setBCIJKMin to 8 is stored but not shown; setting the end to 10 then
        // brings the selectable to 8..10.
        const IVector3D lower = getBCIJKMin(bcId);
        moveRange(selectable, &lower, &end);
    }
}

qint64 CZone::duplicateBC(qint64 bcId)
{
    if (!holds(*this, kBC, bcId))
        return -1;
    const qint64 id = nextId(*this, kBC);
    // The id may have belonged to a deleted condition whose fractions are still stored; without
    // this the copy would take them over.
    clearSubParameter(fractionGroup(id));
    // Copies the whole record, face, type, range and parameters alike, so the selectable has to be
    // built after it.
    setDataPack(entryGroup(kBC, id), getDataPack(entryGroup(kBC, bcId)));
    createBCSelectable(-1, id);
    return id;
}

void CZone::deleteBC(qint64 bcId)
{
    if (!holds(*this, kBC, bcId))
        return;
    clearSubParameter(entryGroup(kBC, bcId));
    clearBCSelectable(-1, bcId);
}

void CZone::loadBCFSComponent(qint64 bcId)
{
    if (!holds(*this, kBC, bcId))
        return;
    // The cast also gives null when no simulation is found or it is of another kind; the condition
    // then keeps its fractions.
    const auto* simulation = dynamic_cast<const CNubraSimulation*>(findSimulation());
    if (!simulation)
        return;
    const CSolver& solver = simulation->getSolver();
    // Overwrites the fractions of active components only; those stored for other components stay.
    // A fraction of 0 is stored too, since the write default is 999999.
    for (qint64 component : solver.getActiveComponentList())
        setParameter(QStringLiteral("BCComp.%1.%2.Data").arg(bcId).arg(component),
                     solver.getComponentFraction(component), static_cast<double>(kUnset));
}

void CZone::clearBCSelectable(qint64 viewId, qint64 bcId) const
{
    // The list is returned by value, so removing selectables does not disturb the loop.
    for (CNubraBCSelectable* selectable : getBCSelectable(viewId, bcId))
        SelectableManager()->removeSelectable(selectable, true);
}

// ---- Envelopes -------------------------------------------------------------

qint64 CZone::createEnvelope(IVector3D start, IVector3D end, bool createSelectable)
{
    const qint64 id = nextId(*this, kEnvelope);
    // Storing usage 0 makes the envelope exist. Without it setEnvelopeLimits would ignore the new
    // id, and an envelope over the whole zone, whose corners all equal their defaults, would leave
    // no entry.
    setParameter(entryKey(kEnvelope, id, "Usage"), 0LL, kUnset);
    setEnvelopeLimits(id, start, end);
    if (createSelectable)
        createEnvelopeSelectable(-1, id);
    return id;
}

// Returns the envelope's id, not its position in the list, which getEnvelopeIdIndex gives. Both
// corners must match exactly; overlapping or enclosing ranges do not count.
qint64 CZone::getEnvelopeIndex(IVector3D start, IVector3D end) const
{
    for (qint64 id : getEnvelopeIdList())
        if (getEnvelopeIJKMin(id) == start && getEnvelopeIJKMax(id) == end)
            return id;
    return -1;
}

void CZone::setEnvelopeLimits(qint64 envelopeId, IVector3D start, IVector3D end)
{
    // For a new envelope over the whole zone the defaults already match, so this returns with
    // nothing written and the usage entry alone holds it.
    if (!holds(*this, kEnvelope, envelopeId) ||
        (getEnvelopeIJKMin(envelopeId) == start && getEnvelopeIJKMax(envelopeId) == end))
        return;
    storeCorner(*this, kEnvelope, envelopeId, start, false, m_dimension);
    storeCorner(*this, kEnvelope, envelopeId, end, true, m_dimension);
    for (CNubraEnvelopeSelectable* selectable : getEnvelopeSelectable(-1, envelopeId))
        moveRange(selectable, &start, &end);
}

void CZone::setEnvelopeIJKMin(qint64 envelopeId, IVector3D start)
{
    if (!holds(*this, kEnvelope, envelopeId) || getEnvelopeIJKMin(envelopeId) == start)
        return;
    storeCorner(*this, kEnvelope, envelopeId, start, false, m_dimension);
    for (CNubraEnvelopeSelectable* selectable : getEnvelopeSelectable(-1, envelopeId))
        moveRange(selectable, &start, nullptr);
}

void CZone::setEnvelopeIJKMax(qint64 envelopeId, IVector3D end)
{
    if (!holds(*this, kEnvelope, envelopeId) || getEnvelopeIJKMax(envelopeId) == end)
        return;
    storeCorner(*this, kEnvelope, envelopeId, end, true, m_dimension);
    for (CNubraEnvelopeSelectable* selectable : getEnvelopeSelectable(-1, envelopeId)) {
        // As in setBCIJKMax, this lets a lower corner that was stored but refused by the
        // selectable take effect once the upper corner has moved.
        const IVector3D lower = getEnvelopeIJKMin(envelopeId);
        moveRange(selectable, &lower, &end);
    }
}

qint64 CZone::duplicateEnvelope(qint64 envelopeId)
{
    if (!holds(*this, kEnvelope, envelopeId))
        return -1;
    const qint64 id = nextId(*this, kEnvelope);
    // The usage entry is copied with the group, so the duplicate exists even when its range is
    // entirely default.
    setDataPack(entryGroup(kEnvelope, id), getDataPack(entryGroup(kEnvelope, envelopeId)));
    createEnvelopeSelectable(-1, id);
    return id;
}

void CZone::deleteEnvelope(qint64 envelopeId)
{
    if (!holds(*this, kEnvelope, envelopeId))
        return;
    // Removes the usage along with the corners, so the id stops being held and later edits to it
    // do nothing.
    clearSubParameter(entryGroup(kEnvelope, envelopeId));
    clearEnvelopeSelectable(-1, envelopeId);
}

void CZone::clearEnvelopeSelectable(qint64 viewId, qint64 envelopeId) const
{
    for (CNubraEnvelopeSelectable* selectable : getEnvelopeSelectable(viewId, envelopeId))
        SelectableManager()->removeSelectable(selectable, true);
}
