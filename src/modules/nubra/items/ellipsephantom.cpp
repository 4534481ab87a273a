// CEllipsePhantom: axis ends, semi-axes, span, angle, frame and input-file lines.
#include "modules/nubra/items/ellipsephantom.h"

#include "core/namelists.h"
#include "modules/nubra/selectables/ellipseselectable.h"
#include "modules/nubra/solver/inputfiletext.h"
#include "render/ellipsedrawable.h"

#include <cmath>

namespace {

// Describes a flat ellipse by its two stored axis ends, the semi-axis across them, a span and an
// angle, and passes the shape on to selectables and input file. The semi-axis a has no parameter
// of its own here: it is worked out from the ends, and setting it moves them. Accepted changes end
// in updateSelectable, which rebuilds the frame and then pushes the sizes. The header names three
// vertices that writeVertices emits, so both must use the same suffixes.
const QString kSpan = QStringLiteral("Span");
const QString kAngleDeg = QStringLiteral("AngleDeg");
const QString kNegativeAxis = QStringLiteral("Ellipse semi-axis must be positive");

} // namespace

CEllipsePhantom::CEllipsePhantom()
{
    setItemKind(PHANTOM_TYPE_ELLIPSE);
    setDescription(PhantomTypeNameList().at(PHANTOM_TYPE_ELLIPSE));
    updateData();
}

DVector3D CEllipsePhantom::getA1() const { return shownPoint(storedAxisEnd(1)); }
DVector3D CEllipsePhantom::getA2() const { return shownPoint(storedAxisEnd(2)); }

void CEllipsePhantom::setA1(const DVector3D& point)
{
    storeAxisEnd(1, point);
    updateSelectable();
}

void CEllipsePhantom::setA2(const DVector3D& point)
{
    storeAxisEnd(2, point);
    updateSelectable();
}

void CEllipsePhantom::setA1(Axis_e axis, double value)
{
    // The lambda resolves to the overload taking a point, so the change is stored and shown like
    // any other move of the end.
    setShownAxis(getA1(), axis, value, [this](const DVector3D& p) { setA1(p); });
}

void CEllipsePhantom::setA2(Axis_e axis, double value)
{
    setShownAxis(getA2(), axis, value, [this](const DVector3D& p) { setA2(p); });
}

double CEllipsePhantom::getA() const { return halfAxis(); }

void CEllipsePhantom::setA(double a)
{
    // A refused value gives false and leaves frame and selectables as they are. The text passed
    // along is the one for a negative semi-axis.
    if (storeHalfAxis(a, kNegativeAxis))
        updateSelectable();
}

double CEllipsePhantom::getB() const { return acrossAxis(); }

void CEllipsePhantom::setB(double b)
{
    if (storeAcrossAxis(b, kNegativeAxis))
        updateSelectable();
}

double CEllipsePhantom::getSpan() const { return getParameterDouble(kSpan, 1.0); }

void CEllipsePhantom::setSpan(double span)
{
    setParameter(kSpan, span, 1.0);
    updateSelectable();
}

// A mirroring transform swaps the side the ellipse is extruded to, and the sign carries that side:
// a stored 2 becomes -2, and a stored -2 becomes 2.
double CEllipsePhantom::getSignedSpan() const { return getIsRightHand() ? getSpan() : -getSpan(); }

double CEllipsePhantom::getAngleDeg() const { return getParameterDouble(kAngleDeg, 0.0); }

void CEllipsePhantom::setAngleDeg(double angle)
{
    // Both limits are allowed: -360 and 360 are stored as given, without wrapping, while 360.5
    // leaves the old angle in place.
    if (std::abs(angle) > 360.0) {
        reportInputError(QStringLiteral("Ellipse angle outside range [-360, 360]"));
        return;
    }
    setParameter(kAngleDeg, angle, 0.0);
    updateSelectable();
}

void CEllipsePhantom::updateData()
{
    // The angle is kept in degrees but axisFrame is given radians, so 90 becomes about 1.5708.
    setShapeTransform(axisFrame(storedAxisEnd(1), storedAxisEnd(2), getAngleDeg() * M_PI / 180.0));
}

void CEllipsePhantom::createSelectable(qint64 viewId) const
{
    createShapeSelectable(
        viewId, [this](ISelectable* selectable) { return pushShape(selectable); },
        [this](qint64 view) -> ISelectable* {
            // Takes the signed span, as the header does, so that the picture and the input file
            // agree on the side.
            return new CEllipseSelectable(m_nItemMask, m_nSimulationId, view, m_nItemId, getA(), getB(),
                                          getSignedSpan());
        });
}

void CEllipsePhantom::updateSelectable()
{
    // The frame depends on ends and angle, so it is renewed before the selectables are told about
    // the change.
    updateData();
    pushToSelectables([this](ISelectable* selectable) { return pushShape(selectable); });
}

bool CEllipsePhantom::pushShape(ISelectable* selectable) const
{
    // Any other selectable, or none at all, ends here without being touched.
    auto* ellipse = dynamic_cast<CEllipseSelectable*>(selectable);
    if (!ellipse)
        return false;
    ellipse->getDrawable()->setA(getA());
    ellipse->getDrawable()->setB(getB());
    ellipse->getDrawable()->setSpan(getSignedSpan());
    return true;
}

bool CEllipsePhantom::exportHeader(QTextStream& stream, PhantomHeader_e kind)
{
    const QString name = getNameInFile(-1);
    // Here b is the name of a vertex, not a length; the span is the only number in the line.
    stream << QStringLiteral("%1 %2 ellipse a1 %3 a2 %4 b %5 span %6 %7\n")
                  .arg(headerCommand(kind), headerLabel(kind), name + QStringLiteral(".a1"),
                       name + QStringLiteral(".a2"), name + QStringLiteral(".b"), nubraNumber(getSignedSpan()),
                       sideWord())
           << headerEnd(kind);
    return true;
}

bool CEllipsePhantom::writeVertices(QTextStream& stream)
{
    const QString name = getNameInFile(-1);
    writeVertex(stream, name + QStringLiteral(".a1"), writtenPoint(storedAxisEnd(1)));
    writeVertex(stream, name + QStringLiteral(".a2"), writtenPoint(storedAxisEnd(2)));
    // The end of the other semi-axis in the shape's own frame, built from the
    // stored ends and angle alone; the blank after the name is part of the
    // line the solver expects.
    writeVertex(stream, name + QStringLiteral(".b "), getShapeTransform().m_matrix.Map(DVector3D(0.0, getB(), 0.0)));
    return true;
}
