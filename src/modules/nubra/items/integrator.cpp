// CIntegrator: subjects, id bookkeeping and input-file block of an integrator.
#include "modules/nubra/items/integrator.h"

#include "core/debugger.h"
#include "core/namelists.h"
#include "modules/nubra/document/nubrasimulation.h"
#include "modules/nubra/solver/bctables.h"
#include "modules/nubra/solver/nubraenums.h"

namespace {

// Each parameter has one default, repeated in its getter and setter: type 0, subtype 2, zone -1,
// face FACE_KMIN and range corners (1, 1, 1). Change a default in both places or the two disagree
// about an unset value.
const QString kType = QStringLiteral("IntegratorType");
const QString kSubType = QStringLiteral("IntegratorSubType");
const QString kSubject = QStringLiteral("Subject");
const IVector3D kOne(1, 1, 1);
const qint64 kIntegratorMask = 2048;

// Subject 2 with "Face" gives "Subject.2.Face"; the number is the id that getSubjectIdList
// returns.
QString subjectKey(qint64 id, const char* name)
{
    return QStringLiteral("Subject.%1.%2").arg(id).arg(QLatin1String(name));
}

} // namespace

CIntegrator::CIntegrator()
{
    setItemType(ITEM_TYPE_INTEGRATOR);
    setItemMask(kIntegratorMask);
}

CIntegrator::~CIntegrator() = default;

// Names the CItem version explicitly, so a version in CNubraItem, the direct base, would be
// bypassed.
void CIntegrator::createSelectable(qint64 viewId) const { CItem::createSelectable(viewId); }

void CIntegrator::itemIdDeleted(qint64 itemId)
{
    // The id list is a copy, so parameters can change during the loop. The subject itself stays,
    // with its face and range, but exportInputFile leaves its line out until it names a zone
    // again.
    for (qint64 id : getSubjectIdList())
        if (getSubjectZoneId(id) == itemId)
            setParameter(subjectKey(id, "ZoneId"), -1LL, -1LL);
    CNubraItem::itemIdDeleted(itemId);
}

void CIntegrator::applyIdOffset(qint64 offset)
{
    for (qint64 id : getSubjectIdList()) {
        const qint64 zoneId = getSubjectZoneId(id);
        // -1 means "no zone" and must not move: with an offset of 100, zone 12 becomes 112, but a
        // shifted -1 would become 99 and look like a real item.
        if (zoneId != -1)
            setParameter(subjectKey(id, "ZoneId"), static_cast<long long>(zoneId + offset), -1LL);
    }
    CNubraItem::applyIdOffset(offset);
}

qint64 CIntegrator::getIntegratorType() const { return getParameterInt(kType, 0); }
void CIntegrator::setIntegratorType(qint64 type) { setParameter(kType, static_cast<long long>(type), 0LL); }
qint64 CIntegrator::getIntegratorSubType() const { return getParameterInt(kSubType, 2); }
void CIntegrator::setIntegratorSubType(qint64 subType)
{
    setParameter(kSubType, static_cast<long long>(subType), 2LL);
}

QVector<qint64> CIntegrator::getSubjectIdList() const
{
    QVector<qint64> ids;
    for (long long id : getSubParameterIdList(kSubject))
        ids.append(id);
    return ids;
}

qint64 CIntegrator::createSubject()
{
    const QVector<qint64> ids = getSubjectIdList();
    // With subjects 1 and 4 the next id is 5, so gaps are not refilled. Once the last subject is
    // deleted, its id is given out again.
    const qint64 id = ids.isEmpty() ? 1 : ids.last() + 1;
    // Subjects are found by the names under "Subject", so a new one needs a parameter at once.
    // Until it is set up it has no zone and a range of one point.
    setParameter(subjectKey(id, "Junk"), 1.0, 999999.0);
    return id;
}

void CIntegrator::deleteSubject(qint64 subjectId)
{
    if (getSubjectIdList().contains(subjectId))
        clearSubParameter(QStringLiteral("Subject.%1").arg(subjectId));
}

qint64 CIntegrator::getSubjectZoneId(qint64 subjectId) const
{
    return getParameterInt(subjectKey(subjectId, "ZoneId"), -1);
}
qint64 CIntegrator::getSubjectFace(qint64 subjectId) const
{
    return getParameterInt(subjectKey(subjectId, "Face"), FACE_KMIN);
}
IVector3D CIntegrator::getSubjectIJKMin(qint64 subjectId) const
{
    return getParameterIVector3D(subjectKey(subjectId, "IJKMin"), kOne);
}
IVector3D CIntegrator::getSubjectIJKMax(qint64 subjectId) const
{
    return getParameterIVector3D(subjectKey(subjectId, "IJKMax"), kOne);
}

CItem* CIntegrator::getSubjectZone(qint64 subjectId) const
{
    // Returns null without a simulation. The item is looked up on each call and may be of a type
    // other than a zone, so exportInputFile checks the type itself.
    ISimulation* simulation = findSimulation();
    return simulation ? simulation->getItem(getSubjectZoneId(subjectId), -1) : nullptr;
}

void CIntegrator::setSubjectZoneId(qint64 subjectId, qint64 zoneId)
{
    ISimulation* simulation = findSimulation();
    if (zoneId == getSubjectZoneId(subjectId) || !simulation)
        return;
    CItem* zone = simulation->getItem(zoneId, -1);
    // The new range covers the whole zone, from (1, 1, 1) to its dimensions. If the id finds no
    // item, both corners are (1, 1, 1).
    const IVector3D dimensions = zone ? zone->getDimension() : kOne;
    setSubjectZoneId(subjectId, zoneId, getSubjectFace(subjectId), kOne, dimensions);
}

void CIntegrator::setSubjectZoneId(qint64 subjectId, qint64 zoneId, qint64 face, IVector3D ijkMin, IVector3D ijkMax)
{
    // When the subject already names this zone, the face and range passed in are ignored too. Use
    // setSubjectFace and setSubjectLimit to change those on the same zone.
    if (zoneId == getSubjectZoneId(subjectId) || !findSimulation())
        return;
    setParameter(subjectKey(subjectId, "ZoneId"), static_cast<long long>(zoneId), -1LL);
    setParameter(subjectKey(subjectId, "Face"), static_cast<long long>(face), static_cast<long long>(FACE_KMIN));
    setParameter(subjectKey(subjectId, "IJKMin"), ijkMin, kOne);
    setParameter(subjectKey(subjectId, "IJKMax"), ijkMax, kOne);
}

void CIntegrator::setSubjectFace(qint64 subjectId, qint64 face)
{
    if (face != getSubjectFace(subjectId))
        setParameter(subjectKey(subjectId, "Face"), static_cast<long long>(face), static_cast<long long>(FACE_KMIN));
}

void CIntegrator::setSubjectLimit(qint64 subjectId, IVector3D ijkMin, IVector3D ijkMax)
{
    // Writes both corners if either one differs. The corners are stored as given, with no check
    // against the zone or of their order.
    if (ijkMin == getSubjectIJKMin(subjectId) && ijkMax == getSubjectIJKMax(subjectId))
        return;
    setParameter(subjectKey(subjectId, "IJKMin"), ijkMin, kOne);
    setParameter(subjectKey(subjectId, "IJKMax"), ijkMax, kOne);
}

bool CIntegrator::exportInputFile(QTextStream& stream, const QVector<qint64>&)
{
    auto* simulation = dynamic_cast<CNubraSimulation*>(findSimulation());
    if (!simulation)
        return false;
    const qint64 type = getIntegratorType();
    const qint64 subType = getIntegratorSubType();
    const QStringList words = getIntegratorNameList();
    // An unknown type would index past the word table. It is logged and reported as success, so
    // true does not prove that a block was written.
    if (type < 0 || type >= words.size()) {
        Debugger()->Debug(QStringLiteral("Integrator %1: type %2 outside its table; nothing written")
                              .arg(getNameInFile(-1))
                              .arg(type),
                          DebugLevelLow);
        return true;
    }
    stream << QStringLiteral("-%1 ").arg(words.at(static_cast<int>(type))) << getNameInFile(-1);
    if (type == 0) {
        // Only force integrators carry this word. Subtype 2 gives impermeable when the equation
        // set is 0 and noslip otherwise; subtype 1 gives noslip whatever the set.
        const bool impermeable = subType == 0 || (subType == 2 && simulation->getSolver().getEquationSet() == 0);
        stream << (impermeable ? " impermeable " : " noslip ");
    }
    stream << "\n";
    const QStringList& faces = getFaceNameList();
    static const char* const kParts[3] = {"i = %1, %2 ", "j = %1, %2 ", "k = %1, %2 "};
    for (qint64 id : getSubjectIdList()) {
        auto* zone = dynamic_cast<CNubraItem*>(getSubjectZone(id));
        const qint64 face = getSubjectFace(id);
        // The cast gives null for a missing zone as well as for an item of another class. Such a
        // subject loses only its own line; the rest are still written.
        if (!zone || zone->getItemType() != ITEM_TYPE_ZONE || face < 0 || face > 5) {
            Debugger()->Debug(QStringLiteral("Integrator %1: subject %2 has no zone or a face outside its table; "
                                             "its line is left out")
                                  .arg(getNameInFile(-1))
                                  .arg(id),
                              DebugLevelLow);
            continue;
        }
        const IVector3D lo = getSubjectIJKMin(id);
        const IVector3D hi = getSubjectIJKMax(id);
        const IVector3D n = zone->getDimension();
        QString range;
        for (int d = 0; d < 3; ++d) {
            // Faces come in pairs per direction, so face / 2 is the direction normal to the face:
            // 4 and 5 give 2, which is k. That direction has no range on the face.
            if (face / 2 == d)
                continue;
            // A direction covered in full is left out. On a zone of 33 x 17 x 9, face 4 with the
            // range (1, 1, 1) to (33, 9, 1) gives only "j = 1, 9 ". The zone's present dimensions
            // are used, so a resized zone can turn a full range into a written one.
            if (lo[d] != 1 || hi[d] != n[d])
                range += QString::fromLatin1(kParts[d]).arg(lo[d]).arg(hi[d]);
        }
        stream << "\t" << zone->getNameInFile(-1) << " " << faces.at(static_cast<int>(face)).toLower() << " "
               << range << "\n";
    }
    return true;
}
