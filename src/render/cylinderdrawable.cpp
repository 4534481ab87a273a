// Walls and end rings of a hollow cylinder phantom.
#include "render/cylinderdrawable.h"

#include "core/preferences.h"

#include <cmath>

namespace
{
// Computes the points of a hollow cylinder along the x axis as four surfaces: 0 the outer wall, 1
// the inner wall, 2 and 3 the rings at x = 0 and x = span. R0 holds the radii at x = 0 and R1
// those at x = span, inner in x() and outer in y(), so differing ends make a cone. Each setter
// that changes a value calls refresh.
const double kPi = 3.141592653589793;

qint64 detail() { return Preferences()->getParameterInt(QStringLiteral("Nubra.PhantomDetail"), 0); }
} // namespace

CCylinderDrawable::CCylinderDrawable(qint64 simulationId, qint64 viewId, qint64 itemId)
    : CPhantomDrawable(simulationId, viewId, itemId, 4)
{
}

CCylinderDrawable::CCylinderDrawable(qint64 simulationId, qint64 viewId, qint64 itemId, QPointF R0, QPointF R1,
                                     double span)
    : CPhantomDrawable(simulationId, viewId, itemId, 4), m_R0(R0), m_R1(R1), m_dSpan(span)
{
}

qint64 CCylinderDrawable::getSurfaceSize(qint64 s) const
{
    // Packs the point count around the circle into the low 32 bits and the count across into the
    // high ones: 18 by 2 gives 2 * 2^32 + 18 = 8589934610.
    return (getImax(s) & 0xffffffffLL) | (getJmax(s) << 32);
}

qint64 CCylinderDrawable::getImax(qint64) const { return 18 * (detail() + 1); }

qint64 CCylinderDrawable::getJmax(qint64) const { return 2; }

bool CCylinderDrawable::getIsValidSurface(qint64 s) const
{
    switch (s) {
    case 0:
        return true;
    case 1:
        // The inner wall is dropped only when both inner radii are zero; with one of them zero it
        // is still a cone. The rings below are dropped when inner and outer radius are equal and
        // leave no width.
        return m_R0.x() != 0.0 || m_R1.x() != 0.0;
    case 2:
        return m_R0.y() != m_R0.x();
    case 3:
        return m_R1.y() != m_R1.x();
    default:
        return false;
    }
}

void CCylinderDrawable::getPoint(double* out, qint64 i, qint64 j, qint64 s) const
{
    out[0] = out[1] = out[2] = 0.0;
    const bool first = j == 1;
    double x = 0.0, r = 0.0;
    switch (s) {
    case 0:
        x = first ? 0.0 : m_dSpan;
        r = first ? m_R0.y() : m_R1.y();
        break;
    case 1:
        x = first ? 0.0 : m_dSpan;
        r = first ? m_R0.x() : m_R1.x();
        break;
    case 2:
        x = 0.0;
        r = first ? m_R0.x() : m_R0.y();
        break;
    case 3:
        x = m_dSpan;
        r = first ? m_R1.x() : m_R1.y();
        break;
    default:
        return;
    }
    const qint64 I = getImax(s);
    // i counts from 1, and the first and last points share an angle to close the circle. With 18
    // points the step is 360 / 17, about 21.2 degrees, and i = 18 lands on the full turn.
    const double theta = I > 1 ? 2.0 * kPi * double(i - 1) / double(I - 1) : 0.0;
    out[0] = x;
    out[1] = r * std::cos(theta);
    out[2] = r * std::sin(theta);
}

void CCylinderDrawable::setR0(QPointF R0)
{
    // QPointF compares with a small tolerance, while the single setters compare exactly. When both
    // radii change, refresh runs twice.
    if (R0 == m_R0)
        return;
    setR0Inner(R0.x());
    setR0Outer(R0.y());
}

void CCylinderDrawable::setR1(QPointF R1)
{
    if (R1 == m_R1)
        return;
    setR1Inner(R1.x());
    setR1Outer(R1.y());
}

void CCylinderDrawable::setR0Inner(double value)
{
    if (m_R0.x() == value)
        return;
    m_R0.setX(value);
    refresh();
}

void CCylinderDrawable::setR0Outer(double value)
{
    if (m_R0.y() == value)
        return;
    m_R0.setY(value);
    refresh();
}

void CCylinderDrawable::setR1Inner(double value)
{
    if (m_R1.x() == value)
        return;
    m_R1.setX(value);
    refresh();
}

void CCylinderDrawable::setR1Outer(double value)
{
    if (m_R1.y() == value)
        return;
    m_R1.setY(value);
    refresh();
}

void CCylinderDrawable::setSpan(double span)
{
    if (m_dSpan == span)
        return;
    m_dSpan = span;
    refresh();
}
