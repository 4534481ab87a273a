// CGridCGNS: plane cuts of cells and boundary faces, and the extent along a direction.
#include "model/gridcgns.h"

#include "core/shapetables.h"
#include "core/workerthreads.h"

#include <QSet>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

double dot(const DVector3D& a, const DVector3D& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

DVector3D cross(const DVector3D& a, const DVector3D& b)
{
    return DVector3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

// The outputs of one unstructured cut and their bookkeeping.
struct SCutOutputs
{
    // These are references to the caller's own arrays and counters, so each change here is at once
    // visible to the caller. The raw pointers below point into the four vectors and hold only
    // until one of them is resized.
    QVector<DVector3D>& points;
    QVector<IVector3D>& firstEnds;
    QVector<IVector3D>& secondEnds;
    QVector<double>& factors;
    qint64& capacity;
    qint64& count;
    double*& pointData;
    qint64*& firstData;
    qint64*& secondData;
    double*& factorData;

    // Room for an estimated number of points, numbered from 0.
    void start(qint64 estimate)
    {
        // Resizing to the estimate keeps add from reallocating while the estimate holds. Until
        // finish runs, the vectors are longer than count and their tail holds no cut points.
        resize(estimate);
        count = 0;
    }

    qint64 add(const IntersectedPoint& p)
    {
        // Growth starts at 10 when nothing has been stored and doubles after that, so a low or
        // zero estimate costs time but loses no point. For example, a full array of 40 grows to
        // 80.
        if (count >= capacity)
            resize(count == 0 ? 10 : 2 * count);
        const qint64 n = count++;
        points[int(n)] = p.point;
        // An unstructured point has a single number rather than I, J, K, so the number goes in the
        // first component and the other two stay 0.
        firstEnds[int(n)] = IVector3D(p.edge.first, 0, 0);
        secondEnds[int(n)] = IVector3D(p.edge.second, 0, 0);
        factors[int(n)] = p.factor;
        return n;
    }

    // Every array sized to what it holds.
    void finish() { resize(count); }

    // The only place where sizes change. The four vectors, capacity and the raw pointers have to
    // move together, because a resize may reallocate and leave the old addresses dangling. An
    // empty result gives null pointers.
    void resize(qint64 size)
    {
        points.resize(int(size));
        firstEnds.resize(int(size));
        secondEnds.resize(int(size));
        factors.resize(int(size));
        capacity = size;
        pointData = size > 0 ? reinterpret_cast<double*>(points.data()) : nullptr;
        firstData = size > 0 ? reinterpret_cast<qint64*>(firstEnds.data()) : nullptr;
        secondData = size > 0 ? reinterpret_cast<qint64*>(secondEnds.data()) : nullptr;
        factorData = size > 0 ? factors.data() : nullptr;
    }
};

// Shape of each CGNS element type, -1 for types that are no shape.
QVector<int> shapeOfElementType()
{
    // Types the table does not list keep 0, which is also what shapeOfCell answers for a type
    // outside the vector. Keys outside the vector are skipped rather than growing it.
    QVector<int> shapes(CUnstructuredGrid::ELEMENT_TYPE_COUNT, 0);
    const QHash<int, int> table = getElementTypeToShapeType();
    for (auto it = table.begin(); it != table.end(); ++it) {
        if (it.key() >= 0 && it.key() < shapes.size())
            shapes[it.key()] = it.value();
    }
    return shapes;
}

} // namespace

CGridCGNS::CGridCGNS() = default;

CGridCGNS::~CGridCGNS() = default;

bool CGridCGNS::isEdgeNotWithSameSign(double vA, double vB)
{
    // Compares sign bits, not values: 0.0 and 5.0 count as the same sign, while -0.0 and 0.0 count
    // as different.
    return std::signbit(vA) != std::signbit(vB);
}

bool CGridCGNS::comparePoints(const IntersectedPoint& a, const IntersectedPoint& b, const DVector3D& p0,
                              const DVector3D& normal)
{
    // True when b lies counter-clockwise of a about p0, seen with the normal pointing at the
    // viewer. With p0 at the origin and normal +z, a = (1,0,0) and b = (0,1,0) give true. This
    // orders points only within half a turn: three points 120 degrees apart each precede the next
    // in a circle, so it is no valid key for sorting a whole polygon.
    return dot(cross(a.point - p0, b.point - p0), normal) > 0.0;
}

void CGridCGNS::getIntersectionPointFrom(const QPair<qint64, qint64>& edge, QVector<IntersectedPoint>& out,
                                         double fA, double fB, const DVector3D& pA, const DVector3D& pB)
{
    IntersectedPoint p;
    p.edge = edge;
    // An end on the plane is taken as it is, without interpolation, and gets a factor of exactly 1
    // or 0. calculatePlaneIntersection compares against these exact values to recognise a cut at a
    // grid point.
    if (isOnPlane(fA)) {
        p.point = pA;
        p.factor = 1.0;
    } else if (isOnPlane(fB)) {
        p.point = pB;
        p.factor = 0.0;
    } else {
        // The factor is the weight of the first end. With fA = -1 and fB = 3, t = -1/4 + 1 = 0.75,
        // and 0.75 x -1 + 0.25 x 3 = 0 as required. The values must differ here, which holds for
        // the edges cutEdges lets through, as they have opposite signs.
        const double t = fA / (fB - fA) + 1.0;
        p.point = pA * t + pB * (1.0 - t);
        p.factor = t;
    }
    out.append(p);
}

void CGridCGNS::sortPointsCounterClockwise(QVector<IntersectedPoint>& points, const DVector3D& normal)
{
    if (points.size() < 3)
        return;
    // A strict key: the angle about the centre, measured counter-clockwise
    // about the normal from the first point, which keeps angle 0.
    DVector3D centre(0, 0, 0);
    for (const IntersectedPoint& p : qAsConst(points))
        centre += p.point;
    centre = centre * (1.0 / points.size());
    const DVector3D u = (points.first().point - centre).normalized();
    // The axes u, v and the normal form a right-handed system, so angles grow counter-clockwise
    // about the normal. The normal need not have unit length, since v is normalized.
    const DVector3D v = cross(normal, u).normalized();
    const double turn = 2.0 * 3.141592653589793;
    QVector<QPair<double, int>> keyed;
    keyed.reserve(points.size() - 1);
    for (int n = 1; n < points.size(); ++n) {
        const DVector3D d = points[n].point - centre;
        // atan2 answers between -pi and pi, so negative angles are moved up by a full turn. Points
        // at 180, -90 and 90 degrees become 180, 270 and 90, and follow the first point in the
        // order 90, 180, 270.
        double angle = std::atan2(dot(d, v), dot(d, u));
        if (angle < 0.0)
            angle += turn;
        keyed.append(qMakePair(angle, n));
    }
    // The first point is left out of the sort and put in front, so rounding cannot turn its angle
    // 0 into nearly a full turn and send it to the end. Points with equal angles keep their
    // incoming order.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const QPair<double, int>& a, const QPair<double, int>& b) { return a.first < b.first; });
    QVector<IntersectedPoint> sorted;
    sorted.reserve(points.size());
    sorted.append(points.first());
    for (const auto& k : qAsConst(keyed))
        sorted.append(points[k.second]);
    points.swap(sorted);
}

void CGridCGNS::insertTrianglesForSahded(const QVector<qint64>& polygon, QVector<IVector3D>& triangles)
{
    // A fan from the first point: polygon 4, 5, 6, 7 gives (4, 5, 6) and (4, 6, 7). The fan fills
    // a convex polygon without overlap; fewer than three points give no triangle.
    for (int i = 1; i + 1 < polygon.size(); ++i)
        triangles.append(IVector3D(polygon[0], polygon[i], polygon[i + 1]));
}

void CGridCGNS::getIntersectedEdgesFrom(const QVector<qint64>& edges, QVector<QPair<qint64, qint64>>& out,
                                        const QVector<double>& values, const QVector<qint64>& map)
{
    // The list is flat, two local point numbers per edge, and an unpaired last number is ignored.
    // Values are looked up by local number, and map turns the local numbers into those written to
    // out.
    for (int e = 0; e + 1 < edges.size(); e += 2) {
        const qint64 a = edges[e];
        const qint64 b = edges[e + 1];
        if (a < 0 || b < 0 || a >= values.size() || b >= values.size() || a >= map.size() || b >= map.size())
            continue;
        if (values[int(a)] * values[int(b)] < 0.0 || isOneOfEndsOnPlaneButNotBoth(values[int(a)], values[int(b)]))
            out.append(qMakePair(map[int(a)], map[int(b)]));
    }
}

bool CGridCGNS::planeValues(const double* plane, IGrid* source, QVector<double>& values)
{
    // Values are a x + b y + c z + d, positive on the side the normal points to and scaled by the
    // normal's length. Counts that do not fit an int index are refused, as is an empty grid. The
    // source has to answer for every point number of this grid.
    const qint64 n = getNodeCount();
    if (n <= 0 || n > qint64(std::numeric_limits<int>::max()))
        return false;
    values.resize(int(n));
    // The coordinate arrays of an unstructured grid's own points (this grid
    // or another holding as many); views (a moved item) are read point by
    // point, their arrays being sized by the IJK extent.
    const bool arrays = dynamic_cast<CUnstructuredGrid*>(source) && source->getNodeCount() == n;
    // Each array is asked for only if the one before was there, so one missing axis sends the
    // whole evaluation to the point-by-point loop below.
    const double* xs = arrays ? source->getDoubleVec(AXIS_X) : nullptr;
    const double* ys = xs ? source->getDoubleVec(AXIS_Y) : nullptr;
    const double* zs = ys ? source->getDoubleVec(AXIS_Z) : nullptr;
    if (zs) {
        for (qint64 p = 0; p < n; ++p)
            values[int(p)] = ((plane[2] * zs[p] + plane[0] * xs[p]) + plane[1] * ys[p]) + plane[3];
        return true;
    }
    for (qint64 p = 0; p < n; ++p) {
        double x[3];
        source->getP(p, x);
        values[int(p)] = ((plane[2] * x[2] + plane[0] * x[0]) + plane[1] * x[1]) + plane[3];
    }
    return true;
}

void CGridCGNS::cutEdges(const qint64* edgeEnds, int edgeCount, const QVector<double>& values, IGrid* source,
                         QVector<IntersectedPoint>& out, QVector<qint64>& used)
{
    for (int e = 0; e < edgeCount; ++e) {
        const qint64 a = edgeEnds[2 * e];
        const qint64 b = edgeEnds[2 * e + 1];
        const double fA = values[int(a)];
        const double fB = values[int(b)];
        const bool onA = isOnPlane(fA);
        const bool onB = isOnPlane(fB);
        // An edge lying in the plane adds nothing itself; its ends are picked up through the other
        // edges that leave the plane.
        if (onA && onB)
            continue;
        // An end on the plane counts only with the other end above it.
        if (fA * fB >= 0.0 && !((onA && fB > 1e-9) || (onB && fA > 1e-9)))
            continue;
        if (onA || onB) {
            const qint64 onPlane = onA ? a : b;
            // Several edges of a cell can meet at a corner on the plane, three at a hexahedron's
            // corner, and the corner must enter the polygon once. The list covers one cell or
            // face, so callers clear it before each call.
            if (used.contains(onPlane))
                continue;
            used.append(onPlane);
        }
        getIntersectionPointFrom(qMakePair(a, b), out, fA, fB, source->getP(a), source->getP(b));
    }
}

qint64 CGridCGNS::calculatePlaneIntersection(const double* plane, QVector<DVector3D>& points,
                                             QVector<IVector3D>& firstEnds, QVector<IVector3D>& secondEnds,
                                             QVector<double>& factors, QVector<IVector3D>& triangles,
                                             QVector<QVector<qint64>>& polygons, QVector<qint64>& edgePointList,
                                             const qint64* wholeLower, const qint64* lower, const qint64* upper,
                                             qint64& capacity, qint64& count, qint64& listCapacity,
                                             qint64& listCount, double*& pointData, qint64*& firstData,
                                             qint64*& secondData, double*& factorData, qint64*& listData,
                                             IGrid* coordinates)
{
    SCutOutputs out{points, firstEnds, secondEnds, factors, capacity, count, pointData, firstData, secondData,
                    factorData};
    edgePointList.clear();
    // Every exit goes through here, so the arrays and raw pointers always match the counts. The
    // return value is 0 on each path; the number of points is read from count.
    auto finish = [&]() {
        out.finish();
        listCount = listCapacity = edgePointList.size();
        listData = edgePointList.isEmpty() ? nullptr : edgePointList.data();
        return qint64(0);
    };
    // Only coordinates come from the source. Cells and their point numbers are this grid's, so the
    // source must number its points the same way.
    IGrid* source = coordinates ? coordinates : this;
    // Each thread keeps its plane values between cuts: a cut of a large grid
    // would otherwise allocate and clear them anew for every plane.
    thread_local QVector<double> values;
    // Empties the outputs before the first possible exit, so a refused cut leaves no points of an
    // earlier one.
    out.start(0);
    if (!plane || !planeValues(plane, source, values) || !m_pCells)
        return finish();

    const QVector<int> shapeOf = shapeOfElementType();
    const long long* edgeCounts = getShapeTypeEdgeCountList();
    const long long* pointCounts = getShapeTypePointCountList();
    const QVector<QVector<long long>>& shapeEdges = getShapeTypeEdgePointIndexList();
    const qint64 nodes = values.size();
    auto shapeOfCell = [&](const SCellConnectivity& cell) {
        return cell.elementType >= 0 && cell.elementType < shapeOf.size() ? shapeOf[cell.elementType] : 0;
    };

    // Pass 1: the cells the plane reaches, and a bound of their cut points.
    // A grid of millions of cells is scanned in ranges on several threads,
    // each range's cells kept in order and the ranges joined in order.
    // The plane values by address: the name of the thread's own vector
    // would be another (empty) vector on the other threads.
    const double* planeAt = values.constData();
    auto markRange = [&](qint64 first, qint64 end, QVector<qint64>& found, qint64& bound) {
        for (qint64 c = first; c < end; ++c) {
            const SCellConnectivity& cell = m_pCells[c];
            if (!cell.points || cell.pointCount <= 0)
                continue;
            bool negative = false, positive = false, inRange = true;
            for (qint32 n = 0; n < cell.pointCount; ++n) {
                // The offset brings the cell's stored numbers to the 0-based numbering of the
                // plane values. A single number out of range drops the whole cell.
                const qint64 p = cell.points[n] + cell.pointOffset;
                if (p < 0 || p >= nodes) {
                    inRange = false;
                    break;
                }
                // A value of exactly 0 sets both flags, so cells that merely touch the plane are
                // marked too. Pass 2 sorts them out by the number of points cutEdges finds.
                negative = negative || planeAt[p] <= 0.0;
                positive = positive || planeAt[p] >= 0.0;
            }
            if (!inRange || !negative || !positive)
                continue;
            found.append(c);
            const int shape = shapeOfCell(cell);
            // An edge gives at most one point, so the sum of edge counts is an upper bound and
            // pass 2 does not have to grow the arrays.
            if (shape >= SHAPE_LINE && shape <= SHAPE_HEXAHEDRON)
                bound += edgeCounts[shape];
        }
    };
    constexpr qint64 kCellsPerShare = 200000;
    // One share per full 200000 cells, limited by the usable threads: 1000000 cells give at most
    // five shares, and anything below 400000 is scanned as one.
    const int shares = int(std::max<qint64>(
        1, std::min<qint64>(CWorkerThreads::usableCount(), m_cellCount / kCellsPerShare)));
    QVector<QVector<qint64>> markedShares(shares);
    QVector<qint64> estimates(shares, 0);
    // Shares read the cells and plane values together but write only to their own list and
    // estimate, so no lock is needed.
    CWorkerThreads::run(shares, [&](int share) {
        // Multiplying before dividing makes the ranges meet without gap or overlap: 10 cells in 3
        // shares give 0-3, 3-6 and 6-10.
        markRange(m_cellCount * share / shares, m_cellCount * (share + 1) / shares, markedShares[share],
                  estimates[share]);
    });
    // Joining in share order restores ascending cell order, so the output does not depend on the
    // number of threads.
    QVector<qint64> marked = std::move(markedShares[0]);
    qint64 estimate = estimates[0];
    for (int share = 1; share < shares; ++share) {
        marked += markedShares[share];
        estimate += estimates[share];
    }
    polygons.reserve(polygons.size() + marked.size());
    triangles.reserve(triangles.size() + 2 * marked.size());
    out.start(estimate);

    // Pass 2: each marked cell's cut points, ordered about the normal.
    const DVector3D normal(plane[0], plane[1], plane[2]);
    // Neighbouring cells each store their own copy of a shared cut point, but edgePointList gets
    // only the first copy. This set spans all cells, unlike used, which is cleared per cell.
    QSet<QPair<qint64, qint64>> listed;
    QVector<IntersectedPoint> cut;
    QVector<qint64> used;
    QVector<qint64> ends;
    for (qint64 c : qAsConst(marked)) {
        const SCellConnectivity& cell = m_pCells[c];
        const int shape = shapeOfCell(cell);
        // A cell with fewer points than its shape needs is skipped, because the shape's edge table
        // would index past the end of its point list.
        if (shape < SHAPE_LINE || shape > SHAPE_HEXAHEDRON || cell.pointCount < pointCounts[shape])
            continue;
        const QVector<long long>& local = shapeEdges[shape];
        ends.resize(local.size());
        for (int e = 0; e < local.size(); ++e)
            ends[e] = cell.points[local[e]] + cell.pointOffset;
        cut.clear();
        used.clear();
        cutEdges(ends.constData(), local.size() / 2, values, source, cut, used);
        // One or two points mean the plane only touches a corner or an edge, or the cell is a line
        // or a triangle; neither gives a polygon.
        if (cut.size() < 3)
            continue;
        sortPointsCounterClockwise(cut, normal);
        QVector<qint64> polygon;
        polygon.reserve(cut.size());
        for (const IntersectedPoint& p : qAsConst(cut)) {
            const qint64 k = out.add(p);
            polygon.append(k);
            QPair<qint64, qint64> key;
            // A cut at a grid point is keyed by that point twice, so it matches whichever edge led
            // to it. Otherwise the ends are ordered, because cells may run a shared edge in
            // opposite directions: 7-3 and 3-7 both become (3, 7).
            if (p.factor == 1.0)
                key = qMakePair(p.edge.first, p.edge.first);
            else if (p.factor == 0.0)
                key = qMakePair(p.edge.second, p.edge.second);
            else
                key = qMakePair(std::min(p.edge.first, p.edge.second), std::max(p.edge.first, p.edge.second));
            if (!listed.contains(key)) {
                listed.insert(key);
                edgePointList.append(k);
            }
        }
        insertTrianglesForSahded(polygon, triangles);
        polygons.append(polygon);
    }
    return finish();
}

bool CGridCGNS::calculatePlaneIntersectionOnBc(const double* plane, QVector<DVector3D>& points,
                                               QVector<IVector3D>& firstEnds, QVector<IVector3D>& secondEnds,
                                               QVector<double>& factors, QVector<IVector3D>& triangles,
                                               QVector<QVector<qint64>>& polygons, QVector<qint64>& edgePointList,
                                               const QVector<QVector<qint64>>& faces, qint64& capacity,
                                               qint64& count, qint64& listCapacity, qint64& listCount,
                                               double*& pointData, qint64*& firstData, qint64*& secondData,
                                               double*& factorData, qint64*& listData, IGrid* coordinates)
{
    // The same bookkeeping as for cells, but the edge point list and its counters are left
    // untouched here.
    SCutOutputs out{points, firstEnds, secondEnds, factors, capacity, count, pointData, firstData, secondData,
                    factorData};
    IGrid* source = coordinates ? coordinates : this;
    // Each thread keeps its plane values between cuts: a cut of a large grid
    // would otherwise allocate and clear them anew for every plane.
    thread_local QVector<double> values;
    out.start(0);
    if (!plane || !planeValues(plane, source, values)) {
        out.finish();
        return false;
    }
    const qint64 nodes = values.size();

    QVector<int> marked;
    qint64 estimate = 0;
    for (int f = 0; f < faces.size(); ++f) {
        bool negative = false, positive = false, inRange = true;
        // Face entries are used directly as 0-based point numbers, with no offset. An empty face
        // sets neither flag and is never marked.
        for (qint64 p : faces[f]) {
            if (p < 0 || p >= nodes) {
                inRange = false;
                break;
            }
            negative = negative || values[int(p)] <= 0.0;
            positive = positive || values[int(p)] >= 0.0;
        }
        if (inRange && negative && positive) {
            marked.append(f);
            // A closed face has as many edges as points, so its size bounds its cut points.
            estimate += faces[f].size();
        }
    }
    polygons.reserve(polygons.size() + marked.size());
    out.start(estimate);

    QVector<IntersectedPoint> cut;
    QVector<qint64> used;
    QVector<qint64> ends;
    for (int f : qAsConst(marked)) {
        const QVector<qint64>& face = faces[f];
        const int n = face.size();
        ends.resize(2 * n);
        for (int e = 0; e < n; ++e) {
            ends[2 * e] = face[e];
            // The modulo closes the outline: face 4, 5, 6 gives the edges 4-5, 5-6 and 6-4.
            ends[2 * e + 1] = face[(e + 1) % n];
        }
        cut.clear();
        used.clear();
        cutEdges(ends.constData(), n, values, source, cut, used);
        if (cut.isEmpty())
            continue;
        QVector<qint64> polygon;
        polygon.reserve(cut.size());
        // The points keep the order in which the outline meets them and are not sorted. A quad
        // with values -1, -1, 1, 1 gives two points, a segment stored as a two-point polygon with
        // no triangles.
        for (const IntersectedPoint& p : qAsConst(cut))
            polygon.append(out.add(p));
        insertTrianglesForSahded(polygon, triangles);
        polygons.append(polygon);
    }
    out.finish();
    // False is returned on every path, including a completed cut, so the result has to be read
    // from count and polygons.
    return false;
}

RangePair CGridCGNS::RangePlaneNormal(const DVector3D& normal, IVector3D from, IVector3D to)
{
    // With no points the range stays inverted, minimum above maximum, which a caller has to check
    // for.
    double min = DBL_MAX;
    double max = -DBL_MAX;
    // Every point is visited; from and to play no part, as the points have no IJK box to restrict.
    // The values leave out the plane's constant term: a plane with this normal and constant d
    // reaches the grid's extent when -d lies between minimum and maximum. The normal is used
    // unnormalized, so doubling it doubles the range.
    const qint64 n = getNodeCount();
    for (qint64 p = 0; p < n; ++p) {
        const DVector3D x = getP(p);
        const double v = normal.x * x.x + normal.y * x.y + normal.z * x.z;
        min = std::min(min, v);
        max = std::max(max, v);
    }
    return RangePair(min, max);
}
