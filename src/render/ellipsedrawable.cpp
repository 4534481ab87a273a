// Side band and caps of an elliptic cylinder phantom.
#include "render/ellipsedrawable.h"

#include "core/preferences.h"

#include <algorithm>
#include <cmath>

namespace
{
qint64 detail() { return Preferences()->getParameterInt(QStringLiteral("Nubra.PhantomDetail"), 0); }
} // namespace

CEllipseDrawable::CEllipseDrawable(qint64 simulationId, qint64 viewId, qint64 itemId)
    : CPhantomDrawable(simulationId, viewId, itemId, 3)
{
}

CEllipseDrawable::CEllipseDrawable(qint64 simulationId, qint64 viewId, qint64 itemId, double A, double B,
                                   double span)
    : CPhantomDrawable(simulationId, viewId, itemId, 3), m_dA(A), m_dB(B), m_dSpan(span)
{
}

qint64 CEllipseDrawable::getSurfaceSize(qint64 s) const
{
    return (getImax(s) & 0xffffffffLL) | (getJmax(s) << 32);
}

qint64 CEllipseDrawable::getImax(qint64) const { return 36 * detail() + 37; }

qint64 CEllipseDrawable::getJmax(qint64) const { return 2; }

bool CEllipseDrawable::getIsValidSurface(qint64 s) const { return s >= 0 && s < 3; }

void CEllipseDrawable::outlinePoint(qint64 i, double& x, double& y) const
{
    const qint64 I = getImax(0);
    const qint64 m = (I + 1) / 2;
    const double A = m_dA;
    double u, sign;
    if (i <= m) {
        u = m > 1 ? 2.0 * A * double(i - 1) / double(m - 1) - A : -A;
        sign = 1.0;
    } else {
        u = A - 2.0 * A * double(i - m) / double(I - m);
        sign = -1.0;
    }
    // Rounding can push the radicand slightly below 0 at the ends; a zero
    // semi-axis collapses the ellipse onto the origin.
    const double v = A == 0.0 ? 0.0 : sign * m_dB * std::sqrt(std::max(0.0, 1.0 - u * u / (A * A)));
    x = A + u;
    y = v;
}

void CEllipseDrawable::getPoint(double* out, qint64 i, qint64 j, qint64 s) const
{
    out[0] = out[1] = out[2] = 0.0;
    if (s < 0 || s > 2)
        return;
    double x = 0.0, y = 0.0;
    outlinePoint(i, x, y);
    const double z = s == 2 ? m_dSpan : 0.0;
    if (s == 0) {
        out[0] = x;
        out[1] = y;
        out[2] = j == 1 ? 0.0 : m_dSpan;
        return;
    }
    if (j == 1) {
        out[0] = m_dA;
        out[1] = 0.0;
    } else {
        out[0] = x;
        out[1] = y;
    }
    out[2] = z;
}

void CEllipseDrawable::setA(double A)
{
    if (m_dA == A)
        return;
    m_dA = A;
    refresh();
}

void CEllipseDrawable::setB(double B)
{
    if (m_dB == B)
        return;
    m_dB = B;
    refresh();
}

void CEllipseDrawable::setSpan(double span)
{
    if (m_dSpan == span)
        return;
    m_dSpan = span;
    refresh();
}
