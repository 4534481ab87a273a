// CCylinderPhantom: face centres, radii, frame and input-file lines.
#include "modules/nubra/items/cylinderphantom.h"

#include "core/namelists.h"
#include "modules/nubra/selectables/cylinderselectable.h"
#include "modules/nubra/solver/inputfiletext.h"
#include "render/cylinderdrawable.h"

#include <cmath>

namespace {

// Keeps two face centres, a pair of radii per face and a derived span as parameters, and carries
// them to the shape frame, the selectables and the input file. The setters store a value and call
// updateSelectable, which renews the derived data before it pushes the shape. Centres are stored
// untransformed: the getters map them with shownPoint, the export with writtenPoint. In each
// radius pair x is the inner and y the outer radius.
const QString kP0 = QStringLiteral("P0");
const QString kP1 = QStringLiteral("P1");
const QString kR0 = QStringLiteral("R0");
const QString kR1 = QStringLiteral("R1");
const QString kSpan = QStringLiteral("Span");
const DVector3D kDefaultP0(0.0, 0.0, 0.0);
const DVector3D kDefaultP1(1.0, 0.0, 0.0);
const QPointF kDefaultRadii(0.0, 0.5);

// Equal to twelve digits: relative for two non-zero numbers, else absolute.
bool nearlyEqual(double a, double b)
{
    // The margin scales with the smaller magnitude: 1000 and 1000.0000000001 differ by about
    // 1e-10, which times 1e12 is 100 and so within 1000.
    if (a != 0.0 && b != 0.0)
        return std::abs(a - b) * 1e12 <= std::min(std::abs(a), std::abs(b));
    // With a zero on one side the relative test could pass only for another zero, so a fixed
    // margin decides.
    return std::abs(a - b) <= 1e-12;
}

} // namespace

CCylinderPhantom::CCylinderPhantom()
{
    setItemKind(PHANTOM_TYPE_CYLINDER);
    setDescription(PhantomTypeNameList().at(PHANTOM_TYPE_CYLINDER));
    updateData();
}

DVector3D CCylinderPhantom::getP0() const { return shownPoint(getParameterDVector3D(kP0, kDefaultP0)); }
DVector3D CCylinderPhantom::getP1() const { return shownPoint(getParameterDVector3D(kP1, kDefaultP1)); }

void CCylinderPhantom::setP0(const DVector3D& point)
{
    setParameter(kP0, point, kDefaultP0);
    updateSelectable();
}

void CCylinderPhantom::setP1(const DVector3D& point)
{
    setParameter(kP1, point, kDefaultP1);
    updateSelectable();
}

void CCylinderPhantom::setP0(Axis_e axis, double value)
{
    // The lambda calls the whole-point overload, so editing one coordinate ends in the same store
    // and refresh.
    setShownAxis(getP0(), axis, value, [this](const DVector3D& p) { setP0(p); });
}

void CCylinderPhantom::setP1(Axis_e axis, double value)
{
    setShownAxis(getP1(), axis, value, [this](const DVector3D& p) { setP1(p); });
}

QPointF CCylinderPhantom::getR0() const { return getParameterQPointF(kR0, kDefaultRadii); }
QPointF CCylinderPhantom::getR1() const { return getParameterQPointF(kR1, kDefaultRadii); }
bool CCylinderPhantom::setR0(QPointF radii, bool showMessage) { return setRadii(kR0, radii, showMessage); }
bool CCylinderPhantom::setR1(QPointF radii, bool showMessage) { return setRadii(kR1, radii, showMessage); }

bool CCylinderPhantom::setRadii(const QString& key, QPointF radii, bool showMessage)
{
    const QPointF stored = getParameterQPointF(key, kDefaultRadii);
    // This comes before the range checks, so re-entering the stored radii succeeds without a
    // refresh.
    if (nearlyEqual(radii.x(), stored.x()) && nearlyEqual(radii.y(), stored.y()))
        return true;
    QString refusal;
    // Zero and equal radii pass: (0, 0.5) and (0.5, 0.5) are stored, (0.6, 0.5) is refused. The
    // sign is tested first, so (-1, 0.5) gets the message about a positive radius.
    if (radii.x() < 0.0 || radii.y() < 0.0)
        refusal = QStringLiteral("Cylinder radius must be positive");
    else if (radii.x() > radii.y())
        refusal = QStringLiteral("Inner radius must be smaller or equal to outer radius");
    if (!refusal.isEmpty()) {
        if (showMessage)
            reportInputError(refusal);
        return false;
    }
    setParameter(key, radii, kDefaultRadii);
    updateSelectable();
    return true;
}

double CCylinderPhantom::getSpan() const { return getParameterDouble(kSpan, 1.0); }

void CCylinderPhantom::updateData()
{
    // Reads the parameters directly because getP0 and getP1 would mix the phantom transform into
    // the frame. Centres (0, 0, 0) and (3, 4, 0) give a span of 5.
    const DVector3D p0 = getParameterDVector3D(kP0, kDefaultP0);
    const DVector3D p1 = getParameterDVector3D(kP1, kDefaultP1);
    setParameter(kSpan, (p1 - p0).length(), 1.0);
    setShapeTransform(axisFrame(p0, p1, 0.0));
}

void CCylinderPhantom::createSelectable(qint64 viewId) const
{
    createShapeSelectable(
        viewId, [this](ISelectable* selectable) { return pushShape(selectable); },
        [this](qint64 view) -> ISelectable* {
            // No centres are passed on: their distance goes in as the span, and their place and
            // direction are in the frame set by updateData.
            return new CCylinderSelectable(m_nItemMask, m_nSimulationId, view, m_nItemId, getR0(), getR1(),
                                           getSpan());
        });
}

void CCylinderPhantom::updateSelectable()
{
    // Has to run before the push, since pushShape reads the span that updateData stores.
    updateData();
    pushToSelectables([this](ISelectable* selectable) { return pushShape(selectable); });
}

bool CCylinderPhantom::pushShape(ISelectable* selectable) const
{
    // The cast also gives null for a null selectable, so that case returns false as well.
    auto* cylinder = dynamic_cast<CCylinderSelectable*>(selectable);
    if (!cylinder)
        return false;
    cylinder->getDrawable()->setR0(getR0());
    cylinder->getDrawable()->setR1(getR1());
    cylinder->getDrawable()->setSpan(getSpan());
    return true;
}

bool CCylinderPhantom::exportHeader(QTextStream& stream, PhantomHeader_e kind)
{
    const QString name = getNameInFile(-1);
    const QPointF r0 = getR0(), r1 = getR1();
    // The outer radii (y) are written as rmax and the inner ones (x) as rmin, outer first. The
    // last argument brings the line end with it, so a phantom that is not external leaves no blank
    // at the end.
    stream << QStringLiteral("%1 %2 cylinder c1 %3 c2 %4 rmax1 %5 rmax2 %6 rmin1 %7 rmin2 %8%9")
                  .arg(headerCommand(kind), headerLabel(kind), name + QStringLiteral(".c1"),
                       name + QStringLiteral(".c2"), nubraNumber(r0.y()), nubraNumber(r1.y()), nubraNumber(r0.x()),
                       nubraNumber(r1.x()),
                       getIsExternal() ? QStringLiteral(" outside\n") : QStringLiteral("\n"))
           << headerEnd(kind);
    return true;
}

bool CCylinderPhantom::writeVertices(QTextStream& stream)
{
    const QString name = getNameInFile(-1);
    // The suffixes .c1 and .c2 have to match those in exportHeader, which refers to the centres by
    // these names only.
    writeVertex(stream, name + QStringLiteral(".c1"), writtenPoint(getParameterDVector3D(kP0, kDefaultP0)));
    writeVertex(stream, name + QStringLiteral(".c2"), writtenPoint(getParameterDVector3D(kP1, kDefaultP1)));
    return true;
}
