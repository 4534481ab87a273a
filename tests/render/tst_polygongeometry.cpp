// Polygon geometry: plane coordinates, diagonal triangulation against
// polygon areas, turn signs and convexity, and triangle areas between plane
// families against an independent clip of each triangle.
#include "model/geometry.h"

#include <QRandomGenerator>
#include <QtTest>

#include <algorithm>
#include <cmath>

using Polygon = QVector<DVector3D>;
using Ids = QVector<qint64>;

namespace {

// Reads the numbers in pairs as x and y and sets z to 0. A number left over at the end is ignored.
Polygon polygon(std::initializer_list<double> xy)
{
    Polygon points;
    const QVector<double> values(xy);
    for (int n = 0; n + 1 < values.size(); n += 2)
        points << DVector3D(values[n], values[n + 1], 0.0);
    return points;
}

// Sums the cross products of the edges, closing the polygon through the modulo, and halves the
// result. For the unit square the four terms are 0, 1, 1 and 0, giving 1. The absolute value makes
// the direction of the outline irrelevant.
double shoelace(const Polygon& points)
{
    double twice = 0.0;
    for (int n = 0; n < points.size(); ++n) {
        const DVector3D& a = points[n];
        const DVector3D& b = points[(n + 1) % points.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::fabs(0.5 * twice);
}

DVector3D cross(const DVector3D& a, const DVector3D& b)
{
    return DVector3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

double dot(const DVector3D& a, const DVector3D& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Area of a planar polygon in space.
double polygonArea(const Polygon& points)
{
    // The cross products are added as vectors, so for a closed outline the share that depends on
    // the distance to the origin cancels out. Taking the length of each term first would break
    // that.
    DVector3D sum;
    for (int n = 0; n < points.size(); ++n)
        sum += cross(points[n], points[(n + 1) % points.size()]);
    return 0.5 * sum.length();
}

// Keeps the part of a convex polygon where dot(normal, p) + offset has the sign of 'side'.
Polygon clip(const Polygon& points, const DVector3D& normal, double offset, double side)
{
    Polygon kept;
    for (int n = 0; n < points.size(); ++n) {
        const DVector3D& a = points[n];
        const DVector3D& b = points[(n + 1) % points.size()];
        // Multiplying by a side of 1 or -1 lets the same test keep either half; points exactly on
        // the plane are kept in both cases.
        const double fa = side * (dot(normal, a) + offset);
        const double fb = side * (dot(normal, b) + offset);
        if (fa >= 0.0)
            kept << a;
        // One value is at least 0 and the other below 0, so the divisor is never 0. With fa = 1
        // and fb = -3 the new point lies a quarter of the way from a to b. If a itself lies on the
        // plane, it may be added twice, which leaves the area unchanged.
        if ((fa >= 0.0) != (fb >= 0.0))
            kept << a + (b - a) * (fa / (fa - fb));
    }
    return kept;
}

} // namespace

// The tests take three kinds of evidence. Small cases compare with results worked out by hand, the
// triangulation of harder outlines is checked by count, area and vertices used, and the slab areas
// are also compared with a separate clip of random triangles. Most tests are driven by the rows of
// the _data method beside them.
class TestPolygonGeometry : public QObject
{
    Q_OBJECT

private slots:
    void planeCoordinates();
    void triangulation_data();
    void triangulation();
    void triangulationCoversThePolygon_data();
    void triangulationCoversThePolygon();
    void turnSign_data();
    void turnSign();
    void convexity_data();
    void convexity();
    void slabAreas_data();
    void slabAreas();
    void slabAreasAgainstClipping();
};

void TestPolygonGeometry::planeCoordinates()
{
    const Polygon square{DVector3D(0, 0, 5), DVector3D(1, 0, 5), DVector3D(1, 1, 5), DVector3D(0, 1, 5)};
    QCOMPARE(CGeometry::convertPolygonTo2D(square), polygon({0, 0, 1, 0, 1, 1, 0, 1}));

    // A tilted pentagon keeps its distances; its first edge lies on the
    // positive first axis and its first turn is counter-clockwise.
    const DVector3D u = DVector3D(1, 2, 2) * (1.0 / 3.0);
    // Both vectors have length 1 and their dot product is (2 + 2 - 4) / 9 = 0, so they span the
    // tilted plane without stretching it.
    const DVector3D v = DVector3D(2, 1, -2) * (1.0 / 3.0);
    const DVector3D origin(4, -1, 7);
    const Polygon flat = polygon({0, 0, 3, 0, 4, 2, 1, 4, -1, 2});
    Polygon tilted;
    // The factors turn and mirror the pentagon within its plane and keep all lengths. Its first
    // edge then runs along neither u nor v, so the conversion has to find its first axis from the
    // points.
    for (const DVector3D& p : flat)
        tilted << origin + u * (p.x * -0.6 + p.y * 0.8) + v * (p.x * 0.8 + p.y * 0.6);
    const Polygon plane = CGeometry::convertPolygonTo2D(tilted);
    QCOMPARE(plane.size(), 5);
    QCOMPARE(plane[0], DVector3D(0, 0, 0));
    QVERIFY(plane[1].x > 0 && std::fabs(plane[1].y) < 1e-12);
    // Comparing every pair of points, not only neighbours, fixes the shape: a bent or sheared
    // result could still have the right edge lengths.
    for (int a = 0; a < 5; ++a) {
        QCOMPARE(plane[a].z, 0.0);
        for (int b = 0; b < 5; ++b)
            QVERIFY(std::fabs((plane[a] - plane[b]).length() - (tilted[a] - tilted[b]).length()) < 1e-12);
    }
    QVERIFY(std::fabs(shoelace(plane) - shoelace(flat)) < 1e-12);
    // A mirrored copy would pass all the distance and area checks above; only the side on which
    // the third point lies rules it out.
    QVERIFY(plane[2].y > 0);

    // Fewer than three points come back as they are; collinear first points
    // flatten everything onto the first axis.
    const Polygon two{DVector3D(1, 2, 3), DVector3D(4, 5, 6)};
    QCOMPARE(CGeometry::convertPolygonTo2D(two), two);
    // The fourth point is off the line of the first three, yet it too must get y = 0.
    const Polygon collinear{DVector3D(0, 0, 0), DVector3D(1, 1, 1), DVector3D(2, 2, 2), DVector3D(0, 5, 1)};
    for (const DVector3D& p : CGeometry::convertPolygonTo2D(collinear))
        QCOMPARE(p.y, 0.0);
}

void TestPolygonGeometry::triangulation_data()
{
    QTest::addColumn<Polygon>("points");
    QTest::addColumn<Ids>("ids");
    QTest::addColumn<Ids>("triangles");
    const Polygon square = polygon({0, 0, 1, 0, 1, 1, 0, 1});
    // The cut runs from vertex 1 to vertex 3 and splits off the lower-left vertex 0 with its two
    // neighbours. The rows below list the same triangles with other ids.
    QTest::newRow("unit square, default ids") << square << Ids() << Ids({3, 0, 1, 1, 2, 3});
    QTest::newRow("unit square, caller's ids") << square << Ids({10, 11, 12, 13}) << Ids({13, 10, 11, 11, 12, 13});
    // Vertices 2 and 3 have no id in the list, so their own indices stand in for them.
    QTest::newRow("unit square, short id list") << square << Ids({10, 11}) << Ids({3, 10, 11, 11, 2, 3});
    // The fifth id belongs to no vertex and must not appear in the result.
    QTest::newRow("unit square, long id list") << square << Ids({10, 11, 12, 13, 14}) << Ids({13, 10, 11, 11, 12, 13});
    QTest::newRow("triangle") << polygon({0, 0, 1, 0, 0, 1}) << Ids() << Ids({0, 1, 2});
    // Two equal points leave no area, so not even the single possible triangle is returned.
    QTest::newRow("triangle with two equal points") << polygon({0, 0, 1, 0, 1, 0}) << Ids() << Ids();
    QTest::newRow("two points") << polygon({0, 0, 1, 0}) << Ids() << Ids();
    QTest::newRow("no points") << Polygon() << Ids() << Ids();
    // Vertex 2 lies inside the lower-left ear: the diagonal goes to it.
    QTest::newRow("vertex inside the ear") << polygon({0, 0, 4, 0, 1, 1, 4, 4, 0.5, 4}) << Ids()
                                           << Ids({0, 1, 2, 4, 0, 2, 2, 3, 4});
    // Vertex 2 lies on the line through the neighbours of the lower-left
    // vertex, outside their triangle: it is still taken as the diagonal's end.
    QTest::newRow("vertex on the neighbours' line, outside their triangle")
        << polygon({0, 0, 2, 0, 3, -1, 4, 3, 0, 2}) << Ids() << Ids({0, 1, 2, 4, 0, 2, 2, 3, 4});
}

void TestPolygonGeometry::triangulation()
{
    QFETCH(Polygon, points);
    QFETCH(Ids, ids);
    QFETCH(Ids, triangles);
    // The lists are compared in order, so a correct triangulation that starts at another corner or
    // lists its triangles differently fails here.
    QCOMPARE(CGeometry::triangulate2DPolygon(points, ids), triangles);
}

void TestPolygonGeometry::triangulationCoversThePolygon_data()
{
    QTest::addColumn<Polygon>("points");
    // The last vertex, (1, 2), turns inward, so a fan of triangles from vertex 0 happens to fit,
    // but one from vertex 1 does not need to be tried first.
    QTest::newRow("arrow") << polygon({0, 0, 4, 2, 0, 4, 1, 2});
    QTest::newRow("arrow, clockwise") << polygon({0, 0, 1, 2, 0, 4, 4, 2});
    QTest::newRow("L-shape") << polygon({0, 0, 3, 0, 3, 1, 1, 1, 1, 3, 0, 3});
    QTest::newRow("L-shape starting elsewhere") << polygon({1, 1, 1, 3, 0, 3, 0, 0, 3, 0, 3, 1});
    QTest::newRow("reflex vertex inside the lower-left ear") << polygon({0, 0, 4, 0, 1, 1, 4, 4, 0.5, 4});
    // Sixteen vertices with four teeth: area 15, to be covered by 14 triangles. Many vertices
    // share the heights 1 and 3, so corners on one line are met often.
    QTest::newRow("comb") << polygon({0, 0, 7, 0, 7, 3, 6, 3, 6, 1, 5, 1, 5, 3, 4, 3, 4, 1, 3, 1, 3, 3, 2, 3, 2, 1,
                                      1, 1, 1, 3, 0, 3});
    QTest::newRow("regular 12-gon") << [] {
        Polygon p;
        for (int n = 0; n < 12; ++n)
            p << DVector3D(std::cos(n * M_PI / 6), std::sin(n * M_PI / 6), 0);
        return p;
    }();
}

void TestPolygonGeometry::triangulationCoversThePolygon()
{
    QFETCH(Polygon, points);
    // With no ids given, the result holds vertex indices, which the loop below uses to look up the
    // points.
    const Ids triangles = CGeometry::triangulate2DPolygon(points, Ids());
    // A simple polygon of n corners always splits into n - 2 triangles, each taking three entries.
    QCOMPARE(triangles.size(), 3 * (points.size() - 2));
    double sum = 0.0;
    QSet<qint64> used;
    for (int t = 0; t < triangles.size(); t += 3) {
        const DVector3D& a = points[int(triangles[t])];
        const DVector3D& b = points[int(triangles[t + 1])];
        const DVector3D& c = points[int(triangles[t + 2])];
        // The addresses of x are passed as arrays of three doubles, which relies on x, y and z
        // lying next to each other in DVector3D.
        const double area = DVector3D::triangleArea(&a.x, &b.x, &c.x);
        QVERIFY(area > 0.0);
        sum += area;
        used << triangles[t] << triangles[t + 1] << triangles[t + 2];
    }
    // Triangles outside the polygon or overlapping would make the sum larger.
    QVERIFY2(std::fabs(sum - shoelace(points)) < 1e-12 * shoelace(points),
             qPrintable(QStringLiteral("%1 against %2").arg(sum).arg(shoelace(points))));
    // Every corner must belong to at least one triangle.
    QCOMPARE(used.size(), points.size());
}

void TestPolygonGeometry::turnSign_data()
{
    QTest::addColumn<DVector3D>("a");
    QTest::addColumn<DVector3D>("b");
    QTest::addColumn<DVector3D>("c");
    QTest::addColumn<qint64>("sign");
    QTest::newRow("counter-clockwise c, a, b") << DVector3D(1, 0, 0) << DVector3D(0, 1, 0) << DVector3D(0, 0, 0)
                                               << qint64(1);
    QTest::newRow("clockwise c, a, b") << DVector3D(0, 1, 0) << DVector3D(1, 0, 0) << DVector3D(0, 0, 0)
                                       << qint64(-1);
    // All three points are on one line, so the cross product is 1 * 0 - 2 * 0 = +0, and the result
    // is 1: the function has no third value for a straight line.
    QTest::newRow("collinear, +0") << DVector3D(1, 0, 0) << DVector3D(2, 0, 0) << DVector3D(0, 0, 0) << qint64(1);
    // Here 1 * -0.0 - 2 * 0 gives -0.0. It compares equal to 0, so the expected -1 shows that the
    // sign bit decides; a plain test for less than zero could not tell this row from the one
    // above.
    QTest::newRow("collinear, -0") << DVector3D(1, 0, 0) << DVector3D(2, -0.0, 0) << DVector3D(0, 0, 0)
                                   << qint64(-1);
    QTest::newRow("z is ignored") << DVector3D(1, 0, 9) << DVector3D(0, 1, -9) << DVector3D(0, 0, 3) << qint64(1);
}

void TestPolygonGeometry::turnSign()
{
    QFETCH(DVector3D, a);
    QFETCH(DVector3D, b);
    QFETCH(DVector3D, c);
    QFETCH(qint64, sign);
    QCOMPARE(CGeometry::getSegmentSign(a, b, c), sign);
}

void TestPolygonGeometry::convexity_data()
{
    QTest::addColumn<Polygon>("points");
    QTest::addColumn<bool>("convex");
    QTest::newRow("triangle") << polygon({0, 0, 1, 0, 0, 1}) << true;
    QTest::newRow("clockwise triangle") << polygon({0, 0, 0, 1, 1, 0}) << true;
    QTest::newRow("square") << polygon({0, 0, 1, 0, 1, 1, 0, 1}) << true;
    QTest::newRow("clockwise square") << polygon({0, 0, 0, 1, 1, 1, 1, 0}) << true;
    QTest::newRow("arrow-shaped quadrilateral") << polygon({0, 0, 4, 2, 0, 4, 1, 2}) << false;
    QTest::newRow("L-shape") << polygon({0, 0, 3, 0, 3, 1, 1, 1, 1, 3, 0, 3}) << false;
    QTest::newRow("regular hexagon") << polygon({2, 0, 1, 1.7, -1, 1.7, -2, 0, -1, -1.7, 1, -1.7}) << true;
    // The turns have the signs -, -, +, +, so a check that wants one sign all round rejects it.
    QTest::newRow("self-crossing bow tie") << polygon({0, 0, 1, 1, 1, 0, 0, 1}) << false;
}

void TestPolygonGeometry::convexity()
{
    QFETCH(Polygon, points);
    QFETCH(bool, convex);
    QCOMPARE(CGeometry::isConvex2DPolygon(points), convex);
}

void TestPolygonGeometry::slabAreas_data()
{
    QTest::addColumn<QVector<double>>("offsets");
    QTest::addColumn<Polygon>("triangle");
    QTest::addColumn<QVector<double>>("areas");
    // A plane lies where dot(normal, x) + offset = 0. With the normal (1, 0, 0) used in slabAreas,
    // these six offsets are the planes x = 0 to x = 5, with five slabs between them.
    const QVector<double> unitPlanes{0, -1, -2, -3, -4, -5};
    // Up to a given x the triangle has the area (x - 0.5)² / 4, so 0.0625 at x = 1, 0.5625 at x =
    // 2 and 1 at its end. The slabs get the differences.
    QTest::newRow("slabs 0 to 2, area 1") << unitPlanes
                                          << Polygon{DVector3D(0.5, 0, 0), DVector3D(2.5, 0, 0), DVector3D(2.5, 1, 0)}
                                          << QVector<double>{0.0625, 0.5, 0.4375, 0, 0};
    // Slab k always lies between offsets k and k + 1, so reversing the planes reverses the areas.
    QTest::newRow("descending planes, the same triangle")
        << QVector<double>{-5, -4, -3, -2, -1, 0}
        << Polygon{DVector3D(0.5, 0, 0), DVector3D(2.5, 0, 0), DVector3D(2.5, 1, 0)}
        << QVector<double>{0, 0, 0.4375, 0.5, 0.0625};
    // The base is 0.8 and the height sqrt(2² + 7²), so the area is measured in space and not in
    // the projection onto the xy plane.
    QTest::newRow("wholly inside slab 3") << unitPlanes
                                          << Polygon{DVector3D(3.1, 0, 0), DVector3D(3.9, 0, 0), DVector3D(3.5, 2, 7)}
                                          << QVector<double>{0, 0, 0, 0.8 * std::sqrt(53.0) / 2, 0};
    QTest::newRow("wholly before the first plane") << unitPlanes
                                                   << Polygon{DVector3D(-3, 0, 0), DVector3D(-1, 0, 0), DVector3D(-2, 1, 0)}
                                                   << QVector<double>{0, 0, 0, 0, 0};
    QTest::newRow("wholly beyond the last plane") << unitPlanes
                                                  << Polygon{DVector3D(6, 0, 0), DVector3D(8, 0, 0), DVector3D(7, 1, 0)}
                                                  << QVector<double>{0, 0, 0, 0, 0};
    QTest::newRow("vertices on the last plane count in the last slab")
        << unitPlanes << Polygon{DVector3D(5, 0, 0), DVector3D(5, 1, 0), DVector3D(4.5, 0, 0)}
        << QVector<double>{0, 0, 0, 0, 0.25};
    QTest::newRow("vertices on plane 0 count in slab 0")
        << unitPlanes << Polygon{DVector3D(0, 0, 0), DVector3D(0, 1, 0), DVector3D(0.5, 0, 0)}
        << QVector<double>{0.25, 0, 0, 0, 0};
    // At each x the triangle is 7 - x high, so slab 0 gets 6.5 and each further slab 1 less. The
    // sum is 22.5 of a total of 32; the rest lies outside the planes and is counted nowhere.
    QTest::newRow("sticking out on both sides")
        << unitPlanes << Polygon{DVector3D(-1, 0, 0), DVector3D(7, 0, 0), DVector3D(-1, 8, 0)}
        << QVector<double>{6.5, 5.5, 4.5, 3.5, 2.5};
}

void TestPolygonGeometry::slabAreas()
{
    QFETCH(QVector<double>, offsets);
    QFETCH(Polygon, triangle);
    QFETCH(QVector<double>, areas);
    const double normal[3] = {1, 0, 0};
    // Areas are added to what the array holds.
    QVector<double> result(areas.size(), 1.0);
    // The first argument counts planes, which is one more than the number of slabs in the result.
    CGeometry::calculateAreaBetweenPlanes(offsets.size(), normal, offsets.constData(), result.data(), &triangle[0].x,
                                          &triangle[1].x, &triangle[2].x);
    // The starting value of 1 is taken off again; a function that overwrote the array would come
    // out 1 too small.
    for (int k = 0; k < areas.size(); ++k)
        QVERIFY2(std::fabs(result[k] - 1.0 - areas[k]) < 1e-12,
                 qPrintable(QStringLiteral("slab %1: %2").arg(k).arg(result[k] - 1.0, 0, 'g', 17)));
}

void TestPolygonGeometry::slabAreasAgainstClipping()
{
    // The fixed seed gives the same triangles in every run, so a failure reported by number can be
    // repeated.
    QRandomGenerator random(4711);
    auto uniform = [&](double lo, double hi) { return lo + (hi - lo) * random.generateDouble(); };
    int crossing = 0;
    int partlyOutside = 0;
    for (int t = 0; t < 10000; ++t) {
        const Polygon triangle{DVector3D(uniform(-1, 1), uniform(-1, 1), uniform(-1, 1)),
                               DVector3D(uniform(-1, 1), uniform(-1, 1), uniform(-1, 1)),
                               DVector3D(uniform(-1, 1), uniform(-1, 1), uniform(-1, 1))};
        const double area = polygonArea(triangle);
        // A normal of any length and planes that may or may not enclose the triangle.
        const DVector3D normal(uniform(-3, 3), uniform(-3, 3), uniform(-3, 3));
        // Between 2 and 10 planes, so there is always at least one slab.
        const int n = 2 + random.bounded(9);
        QVector<double> offsets;
        const double start = uniform(-6, 4);
        const double end = start + uniform(0.2, 8);
        for (int k = 0; k < n; ++k)
            offsets << uniform(start, end);
        // The planes must run in one direction for neighbouring offsets to bound a slab. About
        // half the cases are then reversed to cover both directions.
        std::sort(offsets.begin(), offsets.end());
        if (random.bounded(2) == 1)
            std::reverse(offsets.begin(), offsets.end());

        QVector<double> areas(n - 1, 0.0);
        CGeometry::calculateAreaBetweenPlanes(n, &normal.x, offsets.constData(), areas.data(), &triangle[0].x,
                                              &triangle[1].x, &triangle[2].x);
        double total = 0.0;
        for (int k = 0; k + 1 < n; ++k) {
            // Slab k: between the planes dot(normal, x) = -offsets[k] and -offsets[k + 1].
            const double low = std::min(offsets[k], offsets[k + 1]);
            const double high = std::max(offsets[k], offsets[k + 1]);
            // The slab is where dot + high >= 0 and dot + low <= 0. For the offsets -1 and -2,
            // high is -1 and low is -2, which with normal (1, 0, 0) leaves x from 1 to 2.
            const Polygon inside = clip(clip(triangle, normal, high, 1.0), normal, low, -1.0);
            // Fewer than three points are left when the triangle misses the slab or only touches
            // it.
            const double expected = inside.size() >= 3 ? polygonArea(inside) : 0.0;
            // The tolerance is relative to the whole triangle, because a thin sliver in a slab
            // comes from subtracting much larger numbers.
            QVERIFY2(std::fabs(areas[k] - expected) <= 1e-9 * area,
                     qPrintable(QStringLiteral("triangle %1, slab %2: %3 against %4")
                                    .arg(t).arg(k).arg(areas[k], 0, 'g', 17).arg(expected, 0, 'g', 17)));
            total += expected;
            // Counts slabs that hold a part but not all of the triangle, so one triangle can add
            // several.
            crossing += expected > 0.0 && expected < area * (1 - 1e-9) ? 1 : 0;
        }
        // Counts a triangle once, when the slabs together hold some of its area but not all of it.
        partlyOutside += total < area * (1 - 1e-9) && total > 0.0 ? 1 : 0;
    }
    // Both triangles cut by planes and triangles partly outside the family occurred.
    QVERIFY(crossing > 1000);
    QVERIFY(partlyOutside > 1000);
}

QTEST_GUILESS_MAIN(TestPolygonGeometry)
#include "tst_polygongeometry.moc"
