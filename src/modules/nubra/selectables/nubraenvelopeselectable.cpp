// The envelope selectable: the six sides of the box, corner setters, texts
// and duplicate.
#include "modules/nubra/selectables/nubraenvelopeselectable.h"

#include "core/facedirections.h"
#include "render/surfacedrawable.h"
#include "selectables/itemselectable.h"
#include "selectables/selectablemanager.h"

#include <QStringList>

namespace {

// Draws one box as six surface drawables and keeps them in step with two stored corners. The
// constructor creates the sides and registers the object with the selectable manager on request.
// After that a corner setter stores the changed component, passes all six sides through placeSide
// and then notifies the manager. The texts are composed from the same two corners whenever they
// are asked for. A duplicate is built from the current corners and then takes over the display
// state.
QString corner(const IVector3D& v, const QString& separator)
{
    return QStringList{QString::number(v.x), QString::number(v.y), QString::number(v.z)}.join(separator);
}

} // namespace

CNubraEnvelopeSelectable::CNubraEnvelopeSelectable(qint64 mask, qint64 simulationId, qint64 viewId,
                                                   qint64 zoneItemId, IVector3D ijkMin, IVector3D ijkMax,
                                                   qint64 envelopeId, bool addToManager)
    : CSelectable(mask, simulationId, viewId, zoneItemId, false)
{
    setUnifyType(0);
    setColumnCount(2);
    m_ijkMin = ijkMin;
    m_ijkMax = ijkMax;
    m_nEnvelopeId = envelopeId;
    // The display state lists the minimum sides first, then the maximum ones.
    for (int face : {FACE_IMIN, FACE_JMIN, FACE_KMIN, FACE_IMAX, FACE_JMAX, FACE_KMAX}) {
        // Even face values are minimum sides and start from ijkMin, odd ones are maximum sides and
        // start from ijkMax; with corners (1, 1, 1) and (9, 5, 3) the FACE_IMAX side is placed at
        // (9, 5, 3).
        auto* drawable = new CSurfaceDrawable(simulationId, viewId, zoneItemId, SFaceDirections::of(face).normal,
                                              face % 2 == 0 ? ijkMin : ijkMax, ijkMin, ijkMax);
        drawable->setSelectable(this);
        // The array is indexed by face value, while the drawable list keeps the order of this
        // loop, so a position in one is not a position in the other.
        m_pFaces[face] = drawable;
        m_drawables.append(drawable);
    }
    // Registration comes last, when the corners and all six sides are in place.
    if (addToManager)
        SelectableManager()->addSelectable(this);
}

CNubraEnvelopeSelectable::~CNubraEnvelopeSelectable() { unregister(); }

// ---- Corners -----------------------------------------------------------------

void CNubraEnvelopeSelectable::placeSide(int face)
{
    // The whole patch at once: a corner moved past the other one must not be
    // refused by the drawable's one-bound checks.
    m_pFaces[face]->changeData(getItemId(), face % 2 == 0 ? m_ijkMin : m_ijkMax, m_ijkMin, m_ijkMax);
}

void CNubraEnvelopeSelectable::setIJKMin(Direction_e direction, qint64 value)
{
    if (value == m_ijkMin[direction])
        return;
    m_ijkMin[direction] = value;
    // The other sides take their extent from the same corner, so moving one bound means placing
    // all six again.
    for (int face = 0; face < 6; ++face)
        placeSide(face);
    SelectableManager()->updateSelectable(this);
}

void CNubraEnvelopeSelectable::setIJKMax(Direction_e direction, qint64 value)
{
    if (value == m_ijkMax[direction])
        return;
    m_ijkMax[direction] = value;
    for (int face = 0; face < 6; ++face)
        placeSide(face);
    SelectableManager()->updateSelectable(this);
}

void CNubraEnvelopeSelectable::setIJKMin(const IVector3D& value)
{
    if (value == m_ijkMin)
        return;
    setIJKMin(DIRECTION_I, value.x);
    setIJKMin(DIRECTION_J, value.y);
    setIJKMin(DIRECTION_K, value.z);
}

void CNubraEnvelopeSelectable::setIJKMax(const IVector3D& value)
{
    if (value == m_ijkMax)
        return;
    setIJKMax(DIRECTION_I, value.x);
    setIJKMax(DIRECTION_J, value.y);
    setIJKMax(DIRECTION_K, value.z);
}

// ---- Texts -------------------------------------------------------------------

qint64 CNubraEnvelopeSelectable::getItemOrder() const
{
    // The default groups by envelope as long as zone item ids stay below 10000: envelope 2 on item
    // 37 gives 20037.
    return getParameterInt(QStringLiteral("ItemOrder"), m_nEnvelopeId * 10000 + getItemId());
}

QString CNubraEnvelopeSelectable::getStatusbarString() const
{
    // One call fills in all three texts, so a percent sign in the item text is not taken for a
    // placeholder.
    return QStringLiteral("Envelope (%2) - (%3) [%1]")
        .arg(CItemSelectable::getItemStatusbarString(getSimulationId(), getItemId()),
             corner(m_ijkMin, QStringLiteral(" , ")), corner(m_ijkMax, QStringLiteral(" , ")));
}

QString CNubraEnvelopeSelectable::getColumnText(qint64 column) const
{
    if (column == 0)
        return CItemSelectable::getItemColumnText(getSimulationId(), getItemId(), 0, getColumnCount());
    if (column == 1)
        return QStringLiteral("(%1)-(%2)").arg(corner(m_ijkMin, QStringLiteral(",")), corner(m_ijkMax, QStringLiteral(",")));
    return QStringLiteral(" ");
}

ISelectable* CNubraEnvelopeSelectable::createDuplicate(qint64 viewId, qint64 itemId)
{
    auto* duplicate = new CNubraEnvelopeSelectable(getMask(), getSimulationId(), viewId, itemId, m_ijkMin, m_ijkMax,
                                                   m_nEnvelopeId, true);
    duplicate->copySelectableData(this);
    // The display state is loaded after construction because the duplicate's drawables exist only
    // from then on.
    duplicate->loadDispFromByteArray(saveDispToByteArray(), 1.7);
    return duplicate;
}
