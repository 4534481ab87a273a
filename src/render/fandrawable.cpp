// Caps and side faces of an extruded polygon phantom.
#include "render/fandrawable.h"

namespace
{
DVector3D cross(const DVector3D& a, const DVector3D& b)
{
    return DVector3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

const QVector<DVector3D> kDefaultPoints = {DVector3D(0, 0, 0), DVector3D(0, 1, 0), DVector3D(1, 0, 0)};
} // namespace

CFanDrawable::CFanDrawable(qint64 simulationId, qint64 viewId, qint64 itemId)
    : CPhantomDrawable(simulationId, viewId, itemId, 5), m_points(kDefaultPoints)
{
}

CFanDrawable::CFanDrawable(qint64 simulationId, qint64 viewId, qint64 itemId, QVector<DVector3D> points,
                           double span)
    : CPhantomDrawable(simulationId, viewId, itemId, points.size() + 2), m_points(points), m_dSpan(span)
{
    m_normal = DVector3D(1.0, 0.0, 0.0);
    updateNormal();
}

void CFanDrawable::updateNormal()
{
    if (m_points.size() < 3)
        return;
    m_normal = cross(m_points[2] - m_points[0], m_points[1] - m_points[0]).normalized();
}

qint64 CFanDrawable::getSurfaceSize(qint64 s) const
{
    return (getImax(s) & 0xffffffffLL) | (getJmax(s) << 32);
}

qint64 CFanDrawable::getImax(qint64 s) const { return s < 2 ? m_points.size() : 2; }

qint64 CFanDrawable::getJmax(qint64) const { return 2; }

bool CFanDrawable::getIsValidSurface(qint64 s) const { return s >= 0 && s < m_points.size() + 2; }

void CFanDrawable::getPoint(double* out, qint64 i, qint64 j, qint64 s) const
{
    out[0] = out[1] = out[2] = 0.0;
    const qint64 n = m_points.size();
    // Without points there is nothing to read (and no modulus to take).
    if (n == 0 || s < 0 || s - 2 >= n || i < 1)
        return;
    const DVector3D offset = m_normal * m_dSpan;
    DVector3D p;
    if (s < 2) {
        if (i > n)
            return;
        p = j == 1 ? m_points[0] : m_points[int(i - 1)];
        if (s == 1)
            p = p + offset;
    } else {
        const qint64 k = (s - 2 + i - 1) % n;
        p = m_points[int(k)];
        if (j != 1)
            p = p + offset;
    }
    out[0] = p.x;
    out[1] = p.y;
    out[2] = p.z;
}

void CFanDrawable::setPointList(const QVector<DVector3D>& points)
{
    if (points == m_points)
        return;
    m_points = points;
    updateNormal();
    setSurfaceCount(m_points.size() + 2);
    refresh();
}

void CFanDrawable::setPoint(qint64 index, DVector3D point)
{
    if (index < 0 || index >= m_points.size() || m_points[int(index)] == point)
        return;
    m_points[int(index)] = point;
    if (index < 3)
        updateNormal();
    refresh();
}

void CFanDrawable::setPoint(qint64 index, Axis_e axis, double value)
{
    if (index < 0 || index >= m_points.size())
        return;
    DVector3D point = m_points[int(index)];
    point[int(axis)] = value;
    setPoint(index, point);
}

void CFanDrawable::addPoint(DVector3D point)
{
    const bool fewer = m_points.size() < 3;
    m_points.append(point);
    if (fewer)
        updateNormal();
    setSurfaceCount(m_points.size() + 2);
    refresh();
}

void CFanDrawable::removePoint(qint64 index)
{
    if (index < 0 || index >= m_points.size())
        return;
    m_points.remove(int(index));
    if (index < 3)
        updateNormal();
    setSurfaceCount(m_points.size() + 2);
    refresh();
}

void CFanDrawable::swapPoint(qint64 a, qint64 b)
{
    if (a < 0 || b < 0 || a >= m_points.size() || b >= m_points.size())
        return;
    std::swap(m_points[int(a)], m_points[int(b)]);
    if (a < 3 || b < 3)
        updateNormal();
    refresh();
}

void CFanDrawable::setSpan(double span)
{
    if (m_dSpan == span)
        return;
    m_dSpan = span;
    refresh();
}
