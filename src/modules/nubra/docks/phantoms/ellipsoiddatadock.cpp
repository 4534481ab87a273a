// CEllipsoidDataDock: the ellipsoid's axis ends and semi-axis.
#include "modules/nubra/docks/phantoms/ellipsoiddatadock.h"

#include "modules/nubra/items/ellipsoidphantom.h"

// Passing false leaves out the angle and span rows, whose pointers then stay null in the page.
CEllipsoidDataDock::CEllipsoidDataDock(QWidget* parent)
    : CEllipseDataDock(parent, false)
{
    setObjectName(QStringLiteral("CEllipsoidDataDock"));
    resize(368, 574);
}

CEllipsoidDataDock::~CEllipsoidDataDock() = default;

// The cast is unchecked: this and the other accessors rely on the dock being given only phantoms
// of its own phantomKind, 2.
DVector3D CEllipsoidDataDock::axisEnd(CPhantom* phantom, bool first) const
{
    auto* ellipsoid = static_cast<CEllipsoidPhantom*>(phantom);
    return first ? ellipsoid->getA1() : ellipsoid->getA2();
}

// The counterpart of axisEnd: first selects A1, otherwise A2 is written.
void CEllipsoidDataDock::setAxisEnd(CPhantom* phantom, bool first, const DVector3D& point)
{
    auto* ellipsoid = static_cast<CEllipsoidPhantom*>(phantom);
    if (first)
        ellipsoid->setA1(point);
    else
        ellipsoid->setA2(point);
}

double CEllipsoidDataDock::semiAxis(CPhantom* phantom) const
{
    return static_cast<CEllipsoidPhantom*>(phantom)->getB();
}

void CEllipsoidDataDock::setSemiAxis(CPhantom* phantom, double b)
{
    static_cast<CEllipsoidPhantom*>(phantom)->setB(b);
}
