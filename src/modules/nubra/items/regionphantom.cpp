// CRegionPhantom: bounds, selectable and header line.
#include "modules/nubra/items/regionphantom.h"

#include "core/namelists.h"
#include "modules/nubra/selectables/regionselectable.h"
#include "modules/nubra/solver/inputfiletext.h"
#include "render/regiondrawable.h"

#include <utility>

namespace {

// Keeps the two corners of a box as parameters and serves them to the drawables in the views and
// to the solver's header line. Setting a corner stores it first and then pushes both corners into
// the selectables, so the views follow the stored data. Export orders the bounds on local copies
// and leaves the parameters as they were.
const QString kStart = QStringLiteral("Start");
const QString kEnd = QStringLiteral("End");
const DVector3D kOpen(CPhantom::UnsetValue, CPhantom::UnsetValue, CPhantom::UnsetValue);

} // namespace

CRegionPhantom::CRegionPhantom()
{
    setItemKind(PHANTOM_TYPE_REGION);
    setDescription(PhantomTypeNameList().at(PHANTOM_TYPE_REGION));
}

DVector3D CRegionPhantom::getStartPoint() const { return getParameterDVector3D(kStart, kOpen); }
DVector3D CRegionPhantom::getEndPoint() const { return getParameterDVector3D(kEnd, kOpen); }

void CRegionPhantom::setStartPoint(const DVector3D& point)
{
    setParameter(kStart, point, kOpen);
    updateSelectable();
}

void CRegionPhantom::setEndPoint(const DVector3D& point)
{
    setParameter(kEnd, point, kOpen);
    updateSelectable();
}

void CRegionPhantom::createSelectable(qint64 viewId) const
{
    // The first callback refreshes a selectable and the second builds one for a view. Both read
    // the corners when they run, not when they are passed.
    createShapeSelectable(
        viewId, [this](ISelectable* selectable) { return pushShape(selectable); },
        [this](qint64 view) -> ISelectable* {
            return new CRegionSelectable(m_nItemMask, m_nSimulationId, view, m_nItemId, getStartPoint(),
                                         getEndPoint());
        });
}

void CRegionPhantom::updateSelectable()
{
    pushToSelectables([this](ISelectable* selectable) { return pushShape(selectable); });
}

bool CRegionPhantom::pushShape(ISelectable* selectable) const
{
    auto* region = dynamic_cast<CRegionSelectable*>(selectable);
    if (!region)
        return false;
    region->getDrawable()->setStartEndPoint(getStartPoint(), getEndPoint());
    return true;
}

bool CRegionPhantom::exportHeader(QTextStream& stream, PhantomHeader_e kind)
{
    DVector3D start = getStartPoint();
    DVector3D end = getEndPoint();
    QString bounds[3];
    for (int axis = 0; axis < 3; ++axis) {
        const QString name = QString(QLatin1Char("xyz"[axis]));
        // An open side holds 999999, so without the two checks an open start would be swapped with
        // a smaller end, and y < 3 would be written as y > 3.
        if (start[axis] != UnsetValue && end[axis] != UnsetValue && start[axis] > end[axis])
            std::swap(start[axis], end[axis]);
        if (start[axis] != UnsetValue)
            bounds[axis] = QStringLiteral(" %1 > %2").arg(name, nubraNumber(start[axis]));
        if (end[axis] != UnsetValue)
            bounds[axis] += QStringLiteral(" %1 < %2").arg(name, nubraNumber(end[axis]));
    }
    // The bounds bring their own leading spaces, so an open side leaves no gap. Start (5, open, 0)
    // and end (2, 3, open) give "region x > 2 x < 5 y < 3 z > 0" before the side word.
    stream << QStringLiteral("%1 %2 region%3%4%5 %6\n")
                  .arg(headerCommand(kind), headerLabel(kind), bounds[0], bounds[1], bounds[2], sideWord())
           << headerEnd(kind);
    return true;
}

bool CRegionPhantom::writeVertices(QTextStream&) { return true; }
