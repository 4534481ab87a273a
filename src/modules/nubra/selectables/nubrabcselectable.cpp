// The boundary-condition selectable: its partner drawable, texts, duplicate
// and identification.
#include "modules/nubra/selectables/nubrabcselectable.h"

#include "core/facedirections.h"
#include "core/namelists.h"
#include "core/storedstream.h"
#include "modules/nubra/solver/bctables.h"
#include "render/surfacedrawable.h"
#include "selectables/selectablemanager.h"

#include <QIODevice>

namespace {

// Shows one boundary condition as a range on a zone face, with a partner drawable for the opposite
// end. The partner exists for unpaired types too, but is hidden and lies on the face itself.
// Setters write to both drawables and then tell the selectable manager, so direction and range
// stay equal and only the constant value may differ. Getters read the main drawable alone.
// Identification, texts and duplicates derive from the face, the type, the condition id and that
// range.
const char* const kDirectionLetters[3] = {"I", "J", "K"};

} // namespace

bool CNubraBCSelectable::isPairedType(qint64 type) { return type == NUBRA_BC_PERIODIC || type == NUBRA_BC_OMESH; }

CNubraBCSelectable::CNubraBCSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 zoneItemId,
                                       Face_e face, NubraBCType_e bcType, qint64 bcId, bool addToManager)
    : CFaceSelectable(mask, simulationId, viewId, zoneItemId, face, false)
{
    m_eBCType = bcType;
    setUnifyType(bcType);
    m_nBCId = bcId;
    const IVector3D dimension = itemDimension();
    // The partner starts on the face itself; a paired type puts it on the
    // opposite end of the zone in the face's direction.
    const Direction_e d = SFaceDirections::of(face).normal;
    IVector3D constant(1, 1, 1);
    // Odd face numbers lie at the zone's upper end, even ones at index 1. With a dimension of 33,
    // an odd face gets 33 and an even one keeps 1.
    if (int(face) % 2 == 1)
        constant[d] = dimension[d];
    // Mirrors the index within 1 to dimension: with 33, a face at 1 puts the partner at 33, and a
    // face at 33 puts it at 1.
    if (isPairedType(bcType))
        constant[d] = dimension[d] - constant[d] + 1;
    m_pPartnerDrawable =
        new CSurfaceDrawable(simulationId, viewId, zoneItemId, d, constant, IVector3D(1, 1, 1), dimension);
    m_pPartnerDrawable->setSelectable(this);
    m_drawables.append(m_pPartnerDrawable);
    // Hidden rather than left out, so setBCType can later show it without creating a drawable.
    m_pPartnerDrawable->setForceInvisible(!isPairedType(bcType));
    // Runs after the partner has joined the list, so both drawables become shaded.
    if (bcType == NUBRA_BC_WALL) {
        for (IDrawable* drawable : qAsConst(m_drawables))
            drawable->setDisplayType(DISPLAY_SHADED);
    }
    // Comes last, when both drawables are in place.
    if (addToManager)
        SelectableManager()->addSelectable(this);
}

CNubraBCSelectable::~CNubraBCSelectable() { unregister(); }

// ---- Type and placement ------------------------------------------------------

void CNubraBCSelectable::setBCType(NubraBCType_e type)
{
    m_eBCType = type;
    setUnifyType(type);
    const Direction_e d = getConstantDirection();
    const qint64 c = getConstantValue(d);
    qint64 partner = c;
    if (isPairedType(type)) {
        bool found = false;
        const IVector3D dimension = itemDimension(&found);
        // The same mirroring as in the constructor: with a dimension of 33, constant value 1 gives
        // 33. When the dimension is not found it counts as 1, so 1 stays 1.
        partner = (found ? dimension[d] + 1 : 2) - c;
    }
    m_pPartnerDrawable->setConstantValue(d, partner);
    m_pPartnerDrawable->setForceInvisible(!isPairedType(type));
    SelectableManager()->updateSelectable(this);
}

void CNubraBCSelectable::setConstantDirection(Direction_e direction)
{
    m_pDrawable->setConstantDirection(direction);
    m_pPartnerDrawable->setConstantDirection(direction);
    SelectableManager()->updateSelectable(this);
}

void CNubraBCSelectable::setConstantValue(Direction_e direction, qint64 value)
{
    m_pDrawable->setConstantValue(direction, value);
    qint64 partner = value;
    if (isPairedType(m_eBCType)) {
        bool found = false;
        const IVector3D dimension = itemDimension(&found);
        // Value 1 sends the partner to the far end, or to 1 when the dimension is not found; any
        // other value sends it to 1.
        partner = value == 1 ? (found ? dimension[direction] : 1) : 1;
    }
    m_pPartnerDrawable->setConstantValue(direction, partner);
    SelectableManager()->updateSelectable(this);
}

void CNubraBCSelectable::setConstantValue(IVector3D value)
{
    // All three components are written, so the result does not depend on which direction is
    // constant. The manager is told once per call, three times in all.
    setConstantValue(DIRECTION_I, value.x);
    setConstantValue(DIRECTION_J, value.y);
    setConstantValue(DIRECTION_K, value.z);
}

void CNubraBCSelectable::setIJKMin(IVector3D value)
{
    m_pDrawable->setIJKMin(value);
    m_pPartnerDrawable->setIJKMin(value);
    SelectableManager()->updateSelectable(this);
}

void CNubraBCSelectable::setIJKMin(Direction_e direction, qint64 value)
{
    m_pDrawable->setIJKMin(direction, value);
    m_pPartnerDrawable->setIJKMin(direction, value);
    SelectableManager()->updateSelectable(this);
}

IVector3D CNubraBCSelectable::getIJKMin() const { return m_pDrawable->m_ijkMin; }

void CNubraBCSelectable::setIJKMax(IVector3D value)
{
    m_pDrawable->setIJKMax(value);
    m_pPartnerDrawable->setIJKMax(value);
    SelectableManager()->updateSelectable(this);
}

void CNubraBCSelectable::setIJKMax(Direction_e direction, qint64 value)
{
    m_pDrawable->setIJKMax(direction, value);
    m_pPartnerDrawable->setIJKMax(direction, value);
    SelectableManager()->updateSelectable(this);
}

IVector3D CNubraBCSelectable::getIJKMax() const { return m_pDrawable->m_ijkMax; }

// ---- Identification ----------------------------------------------------------

QByteArray CNubraBCSelectable::saveIdentification() const
{
    QByteArray bytes;
    CStoredStream stream(&bytes, QIODevice::WriteOnly);
    // The face's bytes are nested as one byte array, so that isMatchIdentification can take them
    // out whole and pass them to the base class.
    stream << CFaceSelectable::saveIdentification() << m_nBCId;
    return bytes;
}

bool CNubraBCSelectable::isMatchIdentification(QByteArray bytes) const
{
    CStoredStream stream(bytes);
    QByteArray face;
    stream >> face;
    if (stream.status() != QDataStream::Ok || !CFaceSelectable::isMatchIdentification(face))
        return false;
    qint64 bcId = -1;
    stream >> bcId;
    // The status is checked as well as the id, because a truncated array could leave a value in
    // bcId that happens to equal m_nBCId.
    return stream.status() == QDataStream::Ok && bcId == m_nBCId;
}

// ---- Texts -------------------------------------------------------------------

qint64 CNubraBCSelectable::getItemOrder() const
{
    // Type value 3 on item 25 gives 30025. The grouping by type holds while item ids stay below
    // 10000.
    return getParameterInt(QStringLiteral("ItemOrder"), qint64(m_eBCType) * 10000 + getItemId());
}

QString CNubraBCSelectable::bcTypeName() const
{
    const QStringList* names = getBCTypeNameList();
    // A type outside the name list gives an empty name instead of an invalid index.
    return m_eBCType >= 0 && m_eBCType < names->size() ? names->at(m_eBCType) : QString();
}

QString CNubraBCSelectable::pairedDirectionName() const
{
    return QStringLiteral("%1dim").arg(QLatin1String(kDirectionLetters[getConstantDirection()]));
}

QString CNubraBCSelectable::getStatusbarString() const
{
    const QString inner = isPairedType(m_eBCType) ? pairedDirectionName() : CFaceSelectable::getStatusbarString();
    // The placeholders are numbered out of order: the bracket takes the first argument, the type
    // name the second.
    return QStringLiteral("Boundary %2 [%1]").arg(inner, bcTypeName());
}

QString CNubraBCSelectable::getColumnText(qint64 column) const
{
    if (column == 0)
        return CFaceSelectable::getColumnText(0);
    if (column != 1)
        return QStringLiteral(" ");
    QString where;
    if (isPairedType(m_eBCType)) {
        where = pairedDirectionName();
    } else {
        const QStringList& faces = getFaceNameList();
        const qint64 face = getFace();
        where = face >= 0 && face < faces.size() ? faces.at(int(face)) : QString();
    }
    bool found = false;
    IVector3D dimension = itemDimension(&found);
    IVector3D lower = getIJKMin(), upper = getIJKMax();
    // Without a known dimension everything is set to 1, so both ranges count as whole and read
    // empty.
    if (!found)
        dimension = lower = upper = IVector3D(1, 1, 1);
    // A direction across the face reads empty when the range covers it whole.
    auto range = [&](int direction) {
        if (lower[direction] == 1 && upper[direction] == dimension[direction])
            return QString();
        // With a dimension of 33, a J range of 5 to 17 reads "J = 5,17", while 1 to 33 reads
        // empty.
        return QStringLiteral("%1 = %2,%3")
            .arg(QLatin1String(kDirectionLetters[direction]))
            .arg(lower[direction])
            .arg(upper[direction]);
    };
    const SFaceDirections directions = SFaceDirections::ofNormal(getConstantDirection());
    return QStringLiteral("%1 @ %2 %3 %4").arg(bcTypeName(), where, range(directions.m), range(directions.n));
}

ISelectable* CNubraBCSelectable::createDuplicate(qint64 viewId, qint64 itemId)
{
    auto* duplicate = new CNubraBCSelectable(getMask(), getSimulationId(), viewId, itemId, Face_e(getFace()),
                                             m_eBCType, m_nBCId, true);
    duplicate->copySelectableData(this);
    // The constructor starts with the zone's full range, so the actual range is copied here,
    // through the setters that also update the partner.
    duplicate->setIJKMin(getIJKMin());
    duplicate->setIJKMax(getIJKMax());
    // Loaded after construction, so the source's display state replaces the shading the
    // constructor gives a wall.
    duplicate->loadDispFromByteArray(saveDispToByteArray(), 1.7);
    return duplicate;
}
