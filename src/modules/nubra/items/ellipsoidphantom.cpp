// CEllipsoidPhantom: axis ends, semi-axes, frame and input-file lines.
#include "modules/nubra/items/ellipsoidphantom.h"

#include "core/namelists.h"
#include "modules/nubra/selectables/ellipsoidselectable.h"
#include "render/ellipsoiddrawable.h"

namespace {

// Describes an ellipsoid of revolution by two stored axis ends and one semi-axis across them.
// Moving an end or changing a semi-axis leads to updateSelectable, which rebuilds the frame from
// the ends and then pushes both semi-axes to the drawables. For the input file the semi-axis
// across is turned into a third point, which the header refers to by name along with the two ends.
const QString kNegativeAxis = QStringLiteral("Ellipsoid semi-axis must be positive");

} // namespace

CEllipsoidPhantom::CEllipsoidPhantom()
{
    setItemKind(PHANTOM_TYPE_ELLIPSOID);
    setDescription(PhantomTypeNameList().at(PHANTOM_TYPE_ELLIPSOID));
    updateData();
}

DVector3D CEllipsoidPhantom::getA1() const { return shownPoint(storedAxisEnd(1)); }
DVector3D CEllipsoidPhantom::getA2() const { return shownPoint(storedAxisEnd(2)); }

void CEllipsoidPhantom::setEnd(int end, const DVector3D& point)
{
    // Leaving here for an unchanged point also spares the rebuild of the frame and the push to the
    // selectables.
    if (shownPoint(storedAxisEnd(end)) == point)
        return;
    storeAxisEnd(end, point);
    updateSelectable();
}

void CEllipsoidPhantom::setA1(const DVector3D& point) { setEnd(1, point); }
void CEllipsoidPhantom::setA2(const DVector3D& point) { setEnd(2, point); }

void CEllipsoidPhantom::setA1(Axis_e axis, double value)
{
    // Goes on through setA1 and so through the equality test in setEnd.
    setShownAxis(getA1(), axis, value, [this](const DVector3D& p) { setA1(p); });
}

void CEllipsoidPhantom::setA2(Axis_e axis, double value)
{
    setShownAxis(getA2(), axis, value, [this](const DVector3D& p) { setA2(p); });
}

double CEllipsoidPhantom::getA() const { return halfAxis(); }

void CEllipsoidPhantom::setA(double a)
{
    // Changing a moves both ends, so the frame has to be renewed too, but only if the value was
    // accepted.
    if (storeHalfAxis(a, kNegativeAxis))
        updateSelectable();
}

double CEllipsoidPhantom::getB() const { return acrossAxis(); }

void CEllipsoidPhantom::setB(double b)
{
    if (storeAcrossAxis(b, kNegativeAxis))
        updateSelectable();
}

// The angle is fixed at 0 because a solid of revolution looks the same however it is turned about
// its axis.
void CEllipsoidPhantom::updateData() { setShapeTransform(axisFrame(storedAxisEnd(1), storedAxisEnd(2), 0.0)); }

void CEllipsoidPhantom::createSelectable(qint64 viewId) const
{
    createShapeSelectable(
        viewId, [this](ISelectable* selectable) { return pushShape(selectable); },
        [this](qint64 view) -> ISelectable* {
            // Only the two sizes are handed over; where the ellipsoid lies and points is in the
            // frame.
            return new CEllipsoidSelectable(m_nItemMask, m_nSimulationId, view, m_nItemId, getA(), getB());
        });
}

void CEllipsoidPhantom::updateSelectable()
{
    // Comes first so that the frame already fits the new ends when the sizes are pushed.
    updateData();
    pushToSelectables([this](ISelectable* selectable) { return pushShape(selectable); });
}

bool CEllipsoidPhantom::pushShape(ISelectable* selectable) const
{
    auto* ellipsoid = dynamic_cast<CEllipsoidSelectable*>(selectable);
    if (!ellipsoid)
        return false;
    ellipsoid->getDrawable()->setA(getA());
    ellipsoid->getDrawable()->setB(getB());
    return true;
}

bool CEllipsoidPhantom::exportHeader(QTextStream& stream, PhantomHeader_e kind)
{
    const QString name = getNameInFile(-1);
    // All three references are vertex names, so the suffixes here and in writeVertices must be
    // changed together.
    stream << QStringLiteral("%1 %2 ellipsoid a1 %3 a2 %4 b %5 %6\n")
                  .arg(headerCommand(kind), headerLabel(kind), name + QStringLiteral(".a1"),
                       name + QStringLiteral(".a2"), name + QStringLiteral(".b"), sideWord())
           << headerEnd(kind);
    return true;
}

bool CEllipsoidPhantom::writeVertices(QTextStream& stream)
{
    const QString name = getNameInFile(-1);
    // The ends are mapped before the third point is worked out, so that point is built in the same
    // space as the two ends it belongs to.
    const DVector3D a1 = writtenPoint(storedAxisEnd(1));
    const DVector3D a2 = writtenPoint(storedAxisEnd(2));
    // Any direction across the axis will do; the fixed vector only serves
    // to find one.
    const DVector3D across = crossProduct(a2 - a1, DVector3D(3.4, 19.7, 23.12)).normalized();
    // For written ends (0, 0, 0) and (2, 0, 0) the direction across is about (0, -0.761, 0.649).
    // With B at 0.5 the third point is then about (1, -0.381, 0.324), half a unit from the centre
    // (1, 0, 0).
    writeVertex(stream, name + QStringLiteral(".a1"), a1);
    writeVertex(stream, name + QStringLiteral(".a2"), a2);
    // The blank after the name is part of the line the solver expects.
    writeVertex(stream, name + QStringLiteral(".b "), across * getB() + (a1 + a2) * 0.5);
    return true;
}
