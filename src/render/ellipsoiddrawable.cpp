// The single surface of an ellipsoid phantom.
#include "render/ellipsoiddrawable.h"

#include "core/preferences.h"

#include <algorithm>
#include <cmath>

namespace
{
const double kPi = 3.141592653589793;

qint64 detail() { return Preferences()->getParameterInt(QStringLiteral("Nubra.PhantomDetail"), 0); }
} // namespace

CEllipsoidDrawable::CEllipsoidDrawable(qint64 simulationId, qint64 viewId, qint64 itemId)
    : CPhantomDrawable(simulationId, viewId, itemId, 1)
{
}

CEllipsoidDrawable::CEllipsoidDrawable(qint64 simulationId, qint64 viewId, qint64 itemId, double A, double B)
    : CPhantomDrawable(simulationId, viewId, itemId, 1), m_dA(A), m_dB(B)
{
}

qint64 CEllipsoidDrawable::getSurfaceSize(qint64 s) const
{
    return (getImax(s) & 0xffffffffLL) | (getJmax(s) << 32);
}

qint64 CEllipsoidDrawable::getImax(qint64) const { return 36 * (detail() + 1); }

qint64 CEllipsoidDrawable::getJmax(qint64) const { return 36 * (detail() + 1); }

bool CEllipsoidDrawable::getIsValidSurface(qint64 s) const { return s == 0; }

void CEllipsoidDrawable::getPoint(double* out, qint64 i, qint64 j, qint64 s) const
{
    out[0] = out[1] = out[2] = 0.0;
    if (s != 0)
        return;
    const qint64 I = getImax(s), J = getJmax(s);
    const double theta = I > 1 ? 2.0 * kPi * double(i - 1) / double(I - 1) : 0.0;
    const double h = J > 1 ? double(j - 1) * 2.0 * m_dA / double(J - 1) - m_dA : -m_dA;
    // Rounding can push the radicand slightly below 0 at the tips; a zero
    // semi-axis collapses the cross-section.
    const double rho = m_dA == 0.0 ? 0.0 : m_dB * std::sqrt(std::max(0.0, 1.0 - h * h / (m_dA * m_dA)));
    out[0] = h + m_dA;
    out[1] = rho * std::cos(theta);
    out[2] = rho * std::sin(theta);
}

void CEllipsoidDrawable::setA(double A)
{
    if (m_dA == A)
        return;
    m_dA = A;
    refresh();
}

void CEllipsoidDrawable::setB(double B)
{
    if (m_dB == B)
        return;
    m_dB = B;
    refresh();
}
