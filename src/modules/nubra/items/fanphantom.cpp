// CFanPhantom: point list, span, selectable and the input-file block.
#include "modules/nubra/items/fanphantom.h"

#include "core/debugger.h"
#include "core/namelists.h"
#include "model/geometry.h"
#include "modules/nubra/selectables/fanselectable.h"
#include "modules/nubra/globallog/logreaderutilities.h"
#include "modules/nubra/solver/inputfiletext.h"
#include "render/fandrawable.h"

#include <algorithm>

namespace {

// Keeps an ordered outline of points under numbered keys with a separate count, plus a span, and
// writes it as fan headers. Every edit of the points ends in setPointList, which replaces the
// stored entries, flattens the outline into the plane of its first three points and refreshes the
// selectables. On export a convex outline becomes one header, while any other is cut into
// triangles with a header each. All headers refer to the vertices by their number in the outline,
// so the order of the points matters.
const QString kPointCount = QStringLiteral("PointCount");
const QString kPoints = QStringLiteral("Points");
const QString kSpan = QStringLiteral("Span");
const DVector3D kNoPoint(CPhantom::UnsetValue, CPhantom::UnsetValue, CPhantom::UnsetValue);

// Keys count from 0 but the names in the input file count from 1, so "Points.0" is written as p1.
QString pointKey(qint64 index) { return QStringLiteral("Points.%1").arg(index); }

} // namespace

CFanPhantom::CFanPhantom()
{
    setItemKind(PHANTOM_TYPE_FAN);
    setDescription(PhantomTypeNameList().at(PHANTOM_TYPE_FAN));
    // The starting outline is a unit square in the plane z = 0. Going through setPointList also
    // stores the count of 4.
    setPointList({DVector3D(0.0, 0.0, 0.0), DVector3D(1.0, 0.0, 0.0), DVector3D(1.0, 1.0, 0.0),
                  DVector3D(0.0, 1.0, 0.0)});
}

qint64 CFanPhantom::getPointCount() const { return getParameterInt(kPointCount, 0); }

QVector<DVector3D> CFanPhantom::getBasePointList() const
{
    // A damaged count must not run on past the stored points: no more are
    // read than there are entries.
    const qint64 stored = getDVector3DParameterNameList(kPoints).size();
    // With four entries a count of 7 reads four points, and a count of -1 reads none, since the
    // outer max keeps the number from going below zero.
    const qint64 count = std::max<qint64>(0, std::min(getPointCount(), stored));
    QVector<DVector3D> points;
    points.reserve(int(count));
    for (qint64 i = 0; i < count; ++i)
        points.append(getParameterDVector3D(pointKey(i), kNoPoint));
    return points;
}

QVector<DVector3D> CFanPhantom::getPointList() const
{
    QVector<DVector3D> points = getBasePointList();
    for (DVector3D& point : points)
        point = shownPoint(point);
    return points;
}

DVector3D CFanPhantom::getPoint(qint64 index) const
{
    const QVector<DVector3D> points = getBasePointList();
    return shownPoint(index >= 0 && index < points.size() ? points.at(int(index)) : kNoPoint);
}

void CFanPhantom::setPointList(const QVector<DVector3D>& points)
{
    // Without this a shorter list would leave the last keys of the old one behind, and
    // getBasePointList relies on the number of entries as its upper limit.
    clearSubParameter(kPoints);
    const QVector<DVector3D> planar = calcPlanarPoints(points);
    for (int i = 0; i < planar.size(); ++i)
        setParameter(pointKey(i), planar.at(i), kNoPoint);
    setParameter(kPointCount, static_cast<long long>(planar.size()), 0LL);
    updateSelectable();
}

void CFanPhantom::setPoint(qint64 index, const DVector3D& point)
{
    QVector<DVector3D> points = getPointList();
    // The range is tested before the comparison because at() must not be called with an index
    // outside the list.
    if (index < 0 || index >= points.size() || points.at(int(index)) == point)
        return;
    points[int(index)] = point;
    setPointList(points);
}

void CFanPhantom::setPoint(qint64 index, Axis_e axis, double value)
{
    if (index < 0 || index >= getPointList().size())
        return;
    setShownAxis(getPoint(index), axis, value, [this, index](const DVector3D& p) { setPoint(index, p); });
}

DVector3D CFanPhantom::addPoint(const DVector3D& point)
{
    QVector<DVector3D> points = getPointList();
    points.append(point);
    setPointList(points);
    // Reads the point back rather than returning the argument, since flattening may have moved it.
    return getPoint(points.size() - 1);
}

void CFanPhantom::removePoint(qint64 index)
{
    QVector<DVector3D> points = getPointList();
    if (index < 0 || index >= points.size())
        return;
    points.remove(int(index));
    // The whole list is stored anew because the keys have to stay without gaps, and because losing
    // one of the first three points changes the plane the others are laid into.
    setPointList(points);
}

void CFanPhantom::swapPoint(qint64 a, qint64 b)
{
    QVector<DVector3D> points = getPointList();
    if (a < 0 || b < 0 || a >= points.size() || b >= points.size())
        return;
    // The order sets both the outline and the plane: a swap that brings a later point among the
    // first three flattens the rest against a new plane.
    std::swap(points[int(a)], points[int(b)]);
    setPointList(points);
}

double CFanPhantom::getSpan() const { return getParameterDouble(kSpan, 1.0); }

void CFanPhantom::setSpan(double span)
{
    setParameter(kSpan, span, 1.0);
    updateSelectable();
}

QVector<DVector3D> CFanPhantom::calcPlanarPoints(const QVector<DVector3D>& points)
{
    QVector<DVector3D> planar = points;
    // Three points or fewer already lie in one plane, and the code below needs the third point to
    // exist.
    if (planar.size() <= 3)
        return planar;
    const DVector3D p0 = planar.at(0);
    const DVector3D normal = crossProduct(planar.at(1) - p0, planar.at(2) - p0).normalized();
    // Takes away the part of each later point that sticks out along the normal. With (0, 0, 0),
    // (1, 0, 0) and (1, 1, 0) the normal is (0, 0, 1), so (0, 1, 0.3) becomes (0, 1, 0). The first
    // three points define the plane and are never moved.
    for (int i = 3; i < planar.size(); ++i)
        planar[i] = planar.at(i) - normal * dotProduct(planar.at(i) - p0, normal);
    return planar;
}

// ---- Selectables ----------------------------------------------------------------

void CFanPhantom::createSelectable(qint64 viewId) const
{
    createShapeSelectable(
        viewId, [this](ISelectable* selectable) { return pushShape(selectable); },
        [this](qint64 view) -> ISelectable* {
            return new CFanSelectable(m_nItemMask, m_nSimulationId, view, m_nItemId, getBasePointList(), getSpan());
        });
}

void CFanPhantom::updateSelectable()
{
    // There is no derived data to renew first: the drawable gets the stored points and span
    // directly.
    pushToSelectables([this](ISelectable* selectable) {
        if (pushShape(selectable))
            return true;
        Debugger()->Debug(QStringLiteral("The selectable is not CFanSelectable"), DebugLevelMedium);
        return false;
    });
}

bool CFanPhantom::pushShape(ISelectable* selectable) const
{
    auto* fan = dynamic_cast<CFanSelectable*>(selectable);
    if (!fan)
        return false;
    // The drawable takes the stored points, not the shown ones that getPointList returns.
    fan->getDrawable()->setPointList(getBasePointList());
    fan->getDrawable()->setSpan(getSpan());
    return true;
}

// ---- Input file ---------------------------------------------------------------------

bool CFanPhantom::writeVertices(QTextStream& stream)
{
    const QString name = getNameInFile(-1);
    const QVector<DVector3D> points = getBasePointList();
    // The number after .p is the index plus one, and the headers count in the same way. All points
    // are written, whether the outline later goes out whole or in triangles.
    for (int i = 0; i < points.size(); ++i)
        writeVertex(stream, QStringLiteral("%1.p%2").arg(name).arg(i + 1), writtenPoint(points.at(i)),
                    QStringLiteral("    "));
    return true;
}

bool CFanPhantom::exportHeader(QTextStream& stream, PhantomHeader_e kind)
{
    // The index -1 asks for the whole outline, so the header names every point and not the corners
    // of the triangle passed here.
    return exportHeaderTriangle(stream, kind, -1, IVector3D(0, 0, 0));
}

bool CFanPhantom::exportHeaderTriangle(QTextStream& stream, PhantomHeader_e kind, qint64 triangleIndex,
                                       const IVector3D& triangle)
{
    const QString name = getNameInFile(-1);
    QString label = headerLabel(kind);
    // Gives each triangle a label of its own: index 0 adds "_Triangle1".
    if (triangleIndex != -1)
        label = QStringLiteral("%1_Triangle%2").arg(label).arg(triangleIndex + 1);

    const QVector<DVector3D> points = getPointList();
    QVector<qint64> named;
    if (triangleIndex == -1) {
        for (int i = 0; i < points.size(); ++i)
            named.append(i);
    } else {
        // The corners are indices into the outline, counted from 0. For a phantom written as
        // "wall", the triangle (0, 2, 3) becomes "np wall.p1 np wall.p3 np wall.p4".
        named = {triangle.x, triangle.y, triangle.z};
    }
    QStringList references;
    for (qint64 point : named)
        references.append(QStringLiteral("np %1.p%2").arg(name).arg(point + 1));

    // The side of the span follows the turn of the triangle against that of
    // the first three points.
    auto at = [&points](qint64 i) { return i >= 0 && i < points.size() ? points.at(int(i)) : kNoPoint; };
    // Both normals start out equal, so an outline of fewer than three points keeps the sign of the
    // stored span.
    DVector3D fanNormal(0.0, 0.0, 1.0);
    DVector3D triangleNormal(0.0, 0.0, 1.0);
    // Both normals are formed in the same corner order, so only their relative turn counts. In the
    // unit square (0, 2, 3) turns like the first three points and keeps the span, while (0, 3, 2)
    // turns the other way and gets it negated.
    if (named.size() >= 3) {
        fanNormal = crossProduct(at(2) - at(0), at(1) - at(0)).normalized();
        triangleNormal = crossProduct(at(triangle.z) - at(triangle.x), at(triangle.y) - at(triangle.x)).normalized();
    }
    const double span = dotProduct(triangleNormal, fanNormal) < 0.0 ? -getSpan() : getSpan();

    stream << QStringLiteral("%1 %2 fan.cylinder %3 span %4 %5\n")
                  .arg(headerCommand(kind), label, references.join(QLatin1Char(' ')), nubraNumber(span), sideWord())
           << headerEnd(kind);
    return true;
}

bool CFanPhantom::exportInputFile(QTextStream& stream, const QVector<qint64>& excludedIds)
{
    const QVector<DVector3D> points = getPointList();
    // A convex outline can be written as one fan, so the base class export does the work and calls
    // exportHeader.
    if (CGeometry::isConvex2DPolygon(CGeometry::convertPolygonTo2D(points)))
        return CPhantom::exportInputFile(stream, excludedIds);
    // The result is a flat list of point indices, three to a triangle.
    const QVector<qint64> triangles = triangulatePolygon(points);
    // Six indices give two headers, the second reading entries 3, 4 and 5. The whole-number
    // division leaves out an incomplete last group, so the reads stay inside the list.
    return writeBlock(stream, excludedIds, triangles.size() / 3, [&](PhantomHeader_e kind, qint64 i) {
        const int first = int(3 * i);
        return exportHeaderTriangle(stream, kind, i,
                                    IVector3D(triangles.at(first), triangles.at(first + 1), triangles.at(first + 2)));
    });
}
