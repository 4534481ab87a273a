// The force-overlap selectable: the boxes of both sides, their setters,
// colours, texts and duplicate.
#include "modules/nubra/selectables/nubraforcingselectable.h"

#include "core/facedirections.h"
#include "render/surfacedrawable.h"
#include "selectables/selectablemanager.h"
#include "simulation/item.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"

#include <algorithm>

namespace {

// Draws two boxes of six surfaces each, one per side of the overlap, and rebuilds them whenever a
// zone, face, corner or depth changes. The stored corners are only part of a box: getSideBox takes
// them and replaces the range along the normal of the side's face with one computed from the depth
// and the zone's current dimension. The setters store a value and call buildSide, which pushes the
// computed box into that side's drawables. Zones are looked up by id each time, so no zone pointer
// is kept. This array sets the order in which the constructor creates the surfaces of a side.
const Face_e kCreationOrder[6] = {FACE_IMIN, FACE_JMIN, FACE_KMIN, FACE_IMAX, FACE_JMAX, FACE_KMAX};

// Gives null when either the simulation or the item is missing; getSideBox, setZoneId and zoneName
// each have a fallback for that.
CItem* findZone(qint64 simulationId, qint64 zoneId)
{
    const ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
    return simulation ? simulation->getItem(zoneId, -1) : nullptr;
}

} // namespace

CNubraForcingSelectable::CNubraForcingSelectable(qint64 mask, qint64 simulationId, qint64 viewId,
                                                 qint64 forcingItemId, qint64 zoneId0, Face_e face0,
                                                 IVector3D ijkMin0, IVector3D ijkMax0, qint64 zoneId1, Face_e face1,
                                                 IVector3D ijkMin1, IVector3D ijkMax1, qint64 logi,
                                                 bool addToManager)
    : CItemSelectable(mask, simulationId, viewId, forcingItemId, false)
{
    setColumnCount(2);
    m_zoneIds[0] = zoneId0;
    m_zoneIds[1] = zoneId1;
    m_faces[0] = face0;
    m_faces[1] = face1;
    m_ijkMins[0] = ijkMin0;
    m_ijkMins[1] = ijkMin1;
    m_ijkMaxs[0] = ijkMax0;
    m_ijkMaxs[1] = ijkMax1;
    m_nLogi = logi;
    // getSideBox reads the members, so zone ids, faces, corners and depth must be set before this
    // loop.
    for (int side = 0; side < 2; ++side) {
        IVector3D lower, upper;
        getSideBox(side, lower, upper);
        for (Face_e face : kCreationOrder) {
            auto* drawable = new CSurfaceDrawable(simulationId, viewId, m_zoneIds[side], SFaceDirections::of(face).normal,
                                                  face % 2 == 0 ? lower : upper, lower, upper);
            drawable->setSelectable(this);
            m_pSides[side][face] = drawable;
        }
    }
    // The list is filled separately to get face value order instead of creation order: face value
    // 2 of side 1 lands at position 6 + 2 = 8.
    for (int side = 0; side < 2; ++side)
        for (int face = 0; face < 6; ++face)
            m_drawables.append(m_pSides[side][face]);
    if (addToManager)
        SelectableManager()->addSelectable(this);
}

CNubraForcingSelectable::~CNubraForcingSelectable() { unregister(); }

// ---- Boxes -------------------------------------------------------------------

void CNubraForcingSelectable::getSideBox(qint64 side, IVector3D& lower, IVector3D& upper) const
{
    // Only the lowest bit counts, which keeps the array index at 0 or 1 for any argument.
    side &= 1;
    lower = m_ijkMins[side];
    upper = m_ijkMaxs[side];
    CItem* zone = findZone(getSimulationId(), m_zoneIds[side]);
    // A missing zone counts as dimension 0, which leaves the range 1 to 0 along the normal.
    const IVector3D dimension = zone ? zone->getDimension() : IVector3D(0, 0, 0);
    const int d = SFaceDirections::of(m_faces[side]).normal;
    // The depth counts cells while the bounds are node indices, hence one more node than the
    // depth: depth 3 in a dimension of 20 gives 1 to 4 on a minimum face and 17 to 20 on a maximum
    // face. A depth beyond the zone is cut to the whole range 1 to 20.
    if (int(m_faces[side]) % 2 == 0) {
        lower[d] = 1;
        upper[d] = std::min(m_nLogi + 1, dimension[d]);
    } else {
        lower[d] = std::max(dimension[d] - m_nLogi, 1LL);
        upper[d] = dimension[d];
    }
}

// Expects side to be 0 or 1 already, since it indexes the arrays unmasked; the public setters
// reduce it first.
void CNubraForcingSelectable::buildSide(qint64 side)
{
    IVector3D lower, upper;
    getSideBox(side, lower, upper);
    for (int face = 0; face < 6; ++face)
        m_pSides[side][face]->changeData(m_zoneIds[side], face % 2 == 0 ? lower : upper, lower, upper);
}

void CNubraForcingSelectable::setZoneId(qint64 side, qint64 zoneId)
{
    side &= 1;
    // Besides skipping a repeated value, this keeps a setter call from putting both sides on one
    // zone.
    if (zoneId == m_zoneIds[side] || zoneId == m_zoneIds[1 - side])
        return;
    m_zoneIds[side] = zoneId;
    CItem* zone = findZone(getSimulationId(), zoneId);
    // The old corners and face belong to the previous zone, so the side starts again with the new
    // zone's full extent.
    m_ijkMins[side] = IVector3D(1, 1, 1);
    m_ijkMaxs[side] = zone ? zone->getDimension() : IVector3D(0, 0, 0);
    m_faces[side] = FACE_KMIN;
    buildSide(side);
}

void CNubraForcingSelectable::setFace(qint64 side, Face_e face)
{
    side &= 1;
    if (face == m_faces[side])
        return;
    m_faces[side] = face;
    buildSide(side);
}

// The component along the normal of the side's face is stored but not drawn, as the depth range
// replaces it; it takes effect once setFace picks a face with another normal. The same holds for
// setIJKMax.
void CNubraForcingSelectable::setIJKMin(qint64 side, const IVector3D& value)
{
    side &= 1;
    if (value == m_ijkMins[side])
        return;
    m_ijkMins[side] = value;
    buildSide(side);
}

void CNubraForcingSelectable::setIJKMax(qint64 side, const IVector3D& value)
{
    side &= 1;
    if (value == m_ijkMaxs[side])
        return;
    m_ijkMaxs[side] = value;
    buildSide(side);
}

void CNubraForcingSelectable::setLogi(qint64 logi)
{
    if (logi == m_nLogi)
        return;
    m_nLogi = logi;
    // The depth is shared, so both boxes change with it.
    buildSide(0);
    buildSide(1);
}

// Only the describing values change places; the drawables stay with their side number and are
// rebuilt from the exchanged values.
void CNubraForcingSelectable::swapSides()
{
    std::swap(m_zoneIds[0], m_zoneIds[1]);
    std::swap(m_faces[0], m_faces[1]);
    std::swap(m_ijkMins[0], m_ijkMins[1]);
    std::swap(m_ijkMaxs[0], m_ijkMaxs[1]);
    buildSide(0);
    buildSide(1);
}

void CNubraForcingSelectable::setForcingColor(qint64 side, const QColor& color)
{
    for (CSurfaceDrawable* drawable : m_pSides[side & 1]) {
        drawable->setShadeColor(color);
        drawable->setWireframeColor(color);
    }
}

void CNubraForcingSelectable::setForcingDisplay(qint64 side, DisplayType_e type)
{
    for (CSurfaceDrawable* drawable : m_pSides[side & 1])
        drawable->setDisplayType(type);
}

// ---- Texts -------------------------------------------------------------------

QString CNubraForcingSelectable::zoneName(qint64 side) const
{
    CItem* zone = findZone(getSimulationId(), m_zoneIds[side & 1]);
    return zone ? zone->getName(0) : QStringLiteral("-");
}

QString CNubraForcingSelectable::getColumnText(qint64 column) const
{
    // The column number doubles as the side number.
    if (column == 0 || column == 1)
        return zoneName(column);
    return QStringLiteral(" ");
}

QString CNubraForcingSelectable::getStatusbarString() const
{
    return QStringLiteral("Force Overlap Between [%1] and [%2]").arg(zoneName(0), zoneName(1));
}

ISelectable* CNubraForcingSelectable::createDuplicate(qint64 viewId, qint64 itemId)
{
    // The stored corners are handed over, not the drawn boxes; the new object computes its own
    // boxes from them, the faces and the depth.
    auto* duplicate = new CNubraForcingSelectable(getMask(), getSimulationId(), viewId, itemId, m_zoneIds[0],
                                                  m_faces[0], m_ijkMins[0], m_ijkMaxs[0], m_zoneIds[1], m_faces[1],
                                                  m_ijkMins[1], m_ijkMaxs[1], m_nLogi, true);
    duplicate->copySelectableData(this);
    duplicate->loadDispFromByteArray(saveDispToByteArray(), 1.7);
    return duplicate;
}
