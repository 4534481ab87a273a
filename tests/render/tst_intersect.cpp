// The screen-space picking tests: hits, misses and border touches of points,
// segments, triangles, quadrilaterals and boxes against pick circles and
// rectangles, in the plane and through a projection matrix.
#include "core/dmatrix4x4.h"
#include "render/intersect.h"

#include <QtTest>

#include <cmath>

using Points = QVector<double>;

namespace {

// Point n of a flat list of points with three values each.
const double* at(const Points& points, int n)
{
    // Point 2 starts at element 6. The pointer goes into the list's own storage, so the list has
    // to outlive it, and n is not checked against the size.
    return points.constData() + 3 * n;
}

// Scales x and y by 2, moves by (1, -1, 0.5) and tilts depth into y.
DMatrix4x4 projection()
{
    // The values are given row by row: x' = 2x + 1, y' = 2y + 0.5z - 1, z' = z + 0.5, so (1, 1, 2)
    // goes to (3, 2, 2.5). The last row is 0, 0, 0, 1, which means no perspective division takes
    // part. Because depth changes y', a routine that dropped z before projecting would give wrong
    // answers.
    return DMatrix4x4(2, 0, 0, 1, 0, 2, 0.5, -1, 0, 0, 1, 0.5, 0, 0, 0, 1);
}

// The projection's inverse applied to plane points (model points that land there).
Points unmapped(const Points& plane)
{
    // The flag is only there to satisfy the call: the determinant is 2 * 2 * 1 = 4, so the inverse
    // exists.
    bool invertible = false;
    const DMatrix4x4 inverse = projection().Invert(&invertible);
    Points model;
    // Handles any number of points; an empty list gives an empty list. The plane point (1, 1, 0)
    // becomes the model point (0, 1.125, -0.5), which projection() takes back to (1, 1, 0). Depth
    // is restored as well, and this matters to the segment rows where z has an influence.
    for (int n = 0; n < plane.size() / 3; ++n) {
        double p[3] = {plane[3 * n], plane[3 * n + 1], plane[3 * n + 2]};
        // Map overwrites p in place, hence the local copy.
        inverse.Map(p);
        model << p[0] << p[1] << p[2];
    }
    return model;
}

} // namespace

// Each test reads its rows from the _data method of the same name. Points, triangles, circles and
// rectangles are checked twice per row against one expected value: directly in the plane, and
// through projection() with corners moved back by unmapped(). The axis line test has only the
// plane form, and the two box tests always take a matrix.
class TestIntersect : public QObject
{
    Q_OBJECT

private slots:
    void pointInTriangle_data();
    void pointInTriangle();
    void barycentricFactors_data();
    void barycentricFactors();
    void axisLineCrossing_data();
    void axisLineCrossing();
    void circle_data();
    void circle();
    void rectangle_data();
    void rectangle();
    void circleBox_data();
    void circleBox();
    void rectangleBox_data();
    void rectangleBox();
};

void TestIntersect::pointInTriangle_data()
{
    QTest::addColumn<Points>("p");
    QTest::addColumn<Points>("triangle");
    QTest::addColumn<bool>("inside");
    // Both windings of the same triangle are used, because the answer must not depend on the order
    // of the corners.
    const Points ccw{0, 0, 0, 4, 0, 0, 0, 4, 0};
    const Points cw{0, 0, 0, 0, 4, 0, 4, 0, 0};
    QTest::newRow("inside, counter-clockwise") << Points{1, 1, 0} << ccw << true;
    QTest::newRow("inside, clockwise") << Points{1, 1, 0} << cw << true;
    QTest::newRow("on an edge") << Points{2, 0, 0} << ccw << true;
    QTest::newRow("on the hypotenuse") << Points{2, 2, 0} << ccw << true;
    QTest::newRow("at a corner") << Points{4, 0, 0} << ccw << true;
    // Here x + y is 4.000001 against 4 on the hypotenuse: borders belong to the triangle, but
    // without a tolerance as wide as 1e-6.
    QTest::newRow("just outside the hypotenuse") << Points{2, 2.000001, 0} << ccw << false;
    QTest::newRow("outside beyond a corner") << Points{-1, -1, 0} << ccw << false;
    // Two equal corners leave no triangle, and the answer is false even for a point lying on that
    // corner. The next row shows the same for c equal to a.
    QTest::newRow("coinciding corners a and b") << Points{0, 0, 0} << Points{0, 0, 0, 0, 0, 0, 0, 4, 0} << false;
    QTest::newRow("coinciding corners c and a, point on the edge")
        << Points{2, 0, 0} << Points{0, 0, 0, 4, 0, 0, 0, 0, 0} << false;
    // Three different corners on one line behave otherwise: a point on that line counts as inside.
    // PointTriangle2DFactor refuses such a triangle, as its last row shows.
    QTest::newRow("collinear corners, point on the line") << Points{1, 0, 0} << Points{0, 0, 0, 2, 0, 0, 4, 0, 0}
                                                          << true;
}

void TestIntersect::pointInTriangle()
{
    QFETCH(Points, p);
    QFETCH(Points, triangle);
    QFETCH(bool, inside);
    QCOMPARE(CIntersect::PointTriangle2D(p.constData(), at(triangle, 0), at(triangle, 1), at(triangle, 2)),
             inside);
    // The projected form maps the corners, never the point.
    const Points model = unmapped(triangle);
    QCOMPARE(CIntersect::PointTriangle(projection(), p.constData(), at(model, 0), at(model, 1), at(model, 2)),
             inside);
}

void TestIntersect::barycentricFactors_data()
{
    QTest::addColumn<Points>("p");
    QTest::addColumn<Points>("triangle");
    QTest::addColumn<bool>("inside");
    // Expected factors; empty when out stays untouched.
    QTest::addColumn<Points>("factors");
    // The factors belong to a, b and c in that order, add up to 1 and rebuild the point as their
    // weighted sum. The three corner rows pin down the order.
    const Points general{1, 1, 0, 5, 2, 0, 2, 6, 0};
    QTest::newRow("p at a") << Points{1, 1, 0} << general << true << Points{1, 0, 0};
    QTest::newRow("p at b") << Points{5, 2, 0} << general << true << Points{0, 1, 0};
    QTest::newRow("p at c") << Points{2, 6, 0} << general << true << Points{0, 0, 1};
    QTest::newRow("centroid") << Points{8.0 / 3, 3, 0} << general << true << Points{1.0 / 3, 1.0 / 3, 1.0 / 3};
    // -1 * (1, 1) + 2 * (5, 2) gives (9, 3). A negative factor marks the point as outside, yet the
    // factors are valid and are written, so false alone does not mean that out is untouched.
    QTest::newRow("outside, factors still written") << Points{9, 3, 0} << general << false
                                                    << Points{-1, 2, 0};
    // In these four rows u is b - a and v is c - a. Each row sets one component to zero, where a
    // solution that divides by that component would break down. Here 0.25 * (0, 2) + 0.25 * (2, 0)
    // gives (0.5, 0.5).
    QTest::newRow("u along y (u.x zero)") << Points{0.5, 0.5, 0} << Points{0, 0, 0, 0, 2, 0, 2, 0, 0} << true
                               << Points{0.5, 0.25, 0.25};
    QTest::newRow("u along x (u.y zero)") << Points{0.5, 0.5, 0} << Points{0, 0, 0, 2, 0, 0, 0, 2, 0} << true
                               << Points{0.5, 0.25, 0.25};
    QTest::newRow("v along y (v.x zero)") << Points{1, 1, 0} << Points{0, 0, 0, 2, 1, 0, 0, 2, 0} << true
                               << Points{0.25, 0.5, 0.25};
    // 0.25 * (1, 2) + 0.375 * (2, 0) gives (1, 0.5); the remaining 0.375 goes to a.
    QTest::newRow("v along x (v.y zero)") << Points{1, 0.5, 0} << Points{0, 0, 0, 1, 2, 0, 2, 0, 0} << true
                                          << Points{0.375, 0.25, 0.375};
    // From here on the corners span no area, so there are no unique factors: the result is false
    // and nothing is written, even though the point lies on a corner or on the common line.
    QTest::newRow("b equals a") << Points{0, 0, 0} << Points{0, 0, 0, 0, 0, 0, 1, 1, 0} << false << Points{};
    QTest::newRow("all corners on one vertical line") << Points{0, 1, 0} << Points{0, 0, 0, 0, 1, 0, 0, 2, 0}
                                                      << false << Points{};
    QTest::newRow("parallel edges, slanted line") << Points{1, 1, 0} << Points{0, 0, 0, 1, 1, 0, 2, 2, 0}
                                                  << false << Points{};
}

void TestIntersect::barycentricFactors()
{
    QFETCH(Points, p);
    QFETCH(Points, triangle);
    QFETCH(bool, inside);
    QFETCH(Points, factors);
    for (bool projected : {false, true}) {
        // No row expects a factor of -7, so a value that is still -7 proves that the call did not
        // write it.
        double out[3] = {-7, -7, -7};
        const Points model = unmapped(triangle);
        const bool result = projected ? CIntersect::PointTriangleFactor(projection(), p.constData(), at(model, 0),
                                                                         at(model, 1), at(model, 2), out)
                                      : CIntersect::PointTriangle2DFactor(p.constData(), at(triangle, 0),
                                                                          at(triangle, 1), at(triangle, 2), out);
        QCOMPARE(result, inside);
        for (int n = 0; n < 3; ++n) {
            // The small margin absorbs rounding in thirds and in the way through the inverse
            // matrix.
            const double expected = factors.isEmpty() ? -7.0 : factors[n];
            QVERIFY2(std::fabs(out[n] - expected) < 1e-12, qPrintable(QString::number(out[n], 'g', 17)));
        }
    }
}

void TestIntersect::axisLineCrossing_data()
{
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<double>("line");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<Points>("segment");
    QTest::addColumn<bool>("crosses");
    // The range limits the other coordinate at the crossing. The segment from (0, 0) to (2, 2)
    // meets x = 1 at y = 1, which lies within 0 to 2.
    QTest::newRow("x: crossing inside the range") << true << 1.0 << 0.0 << 2.0 << Points{0, 0, 0, 2, 2, 0} << true;
    // The end of the range is included: the crossing at y = 1 counts with a high of 1.0 and no
    // longer with 0.99.
    QTest::newRow("x: crossing at the range's end") << true << 1.0 << 0.0 << 1.0 << Points{0, 0, 0, 2, 2, 0}
                                                    << true;
    QTest::newRow("x: crossing above the range") << true << 1.0 << 0.0 << 0.99 << Points{0, 0, 0, 2, 2, 0}
                                                 << false;
    QTest::newRow("x: both ends on one side") << true << 3.0 << -10.0 << 10.0 << Points{0, 0, 0, 2, 2, 0} << false;
    // One end on the line is enough for a crossing, here at (2, 2).
    QTest::newRow("x: one end on the line") << true << 2.0 << 0.0 << 5.0 << Points{0, 0, 0, 2, 2, 0} << true;
    // A segment lying within the line is parallel to it and has no single crossing point, so it is
    // reported as none, whatever the range.
    QTest::newRow("x: both ends on the line") << true << 2.0 << -10.0 << 10.0 << Points{2, 0, 0, 2, 2, 0} << false;
    QTest::newRow("y: crossing inside the range") << false << 1.0 << 0.0 << 2.0 << Points{0, 0, 0, 2, 2, 0}
                                                  << true;
    // The crossing with y = 1 is at x = 1, below the low end of 1.5.
    QTest::newRow("y: crossing left of the range") << false << 1.0 << 1.5 << 2.0 << Points{0, 0, 0, 2, 2, 0}
                                                   << false;
    QTest::newRow("y: both ends on the line") << false << 0.0 << -10.0 << 10.0 << Points{0, 0, 0, 5, 0, 0}
                                              << false;
}

void TestIntersect::axisLineCrossing()
{
    QFETCH(bool, vertical);
    QFETCH(double, line);
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(Points, segment);
    QFETCH(bool, crosses);
    // XPlaneLine2D tests a line of constant x and takes its range in y; YPlaneLine2D swaps the
    // two.
    const bool result = vertical ? CIntersect::XPlaneLine2D(line, low, high, at(segment, 0), at(segment, 1))
                                 : CIntersect::YPlaneLine2D(line, low, high, at(segment, 0), at(segment, 1));
    QCOMPARE(result, crosses);
}

void TestIntersect::circle_data()
{
    // Shapes: one point, two (segment), three (triangle) or four (quadrilateral).
    QTest::addColumn<Points>("shape");
    QTest::addColumn<Points>("centre");
    QTest::addColumn<double>("squaredRadius");
    QTest::addColumn<bool>("touches");
    QTest::newRow("point inside") << Points{1, 1, 0} << Points{0, 0, 0} << 4.0 << true;
    // 3 * 3 + 4 * 4 is exactly 25, so this row requires the border to count. The column holds the
    // squared radius, and no root is involved.
    QTest::newRow("point on the circle") << Points{3, 4, 0} << Points{0, 0, 0} << 25.0 << true;
    QTest::newRow("point just outside") << Points{3, 4, 0} << Points{0, 0, 0} << 24.99 << false;
    // Even a radius of 0 hits, since the distance is measured in x and y only.
    QTest::newRow("point: depth does not count") << Points{0, 0, 100} << Points{0, 0, 0} << 0.0 << true;
    const Points segment{0, 0, 0, 10, 0, 0};
    QTest::newRow("segment, closest point (5, 0), r^2 9") << segment << Points{5, 3, 0} << 9.0 << true;
    QTest::newRow("segment, closest point (5, 0), r^2 8.99") << segment << Points{5, 3, 0} << 8.99 << false;
    // The closest point stops at the end (10, 0) instead of running on along the line: 3 * 3 + 4 *
    // 4 = 25. Measured to the endless line it would be 16, and the miss in the next row would turn
    // into a hit.
    QTest::newRow("segment, beyond its end") << segment << Points{13, 4, 0} << 25.0 << true;
    QTest::newRow("segment, beyond its end, miss") << segment << Points{13, 4, 0} << 24.9 << false;
    // With no length there is no parameter along the segment, as its formula would divide zero by
    // zero. The distance to the point itself counts, 2 * 2 = 4.
    QTest::newRow("zero-length segment: distance to its end") << Points{1, 1, 0, 1, 1, 0} << Points{1, 3, 0}
                                                              << 4.0 << true;
    QTest::newRow("zero-length segment, miss") << Points{1, 1, 0, 1, 1, 0} << Points{1, 3, 0} << 3.9 << false;
    // Depth moves the closest point to (2.5, 0): 15.25 away, not 9.
    QTest::newRow("segment, depth enters the parameter") << Points{0, 0, 0, 10, 0, 10} << Points{5, 3, 0} << 10.0
                                                         << false;
    // The parameter is 5 * 10 / (10 * 10 + 10 * 10) = 0.25, taken over three coordinates, while
    // the distance is then measured in two: 2.5 * 2.5 + 3 * 3 = 15.25.
    QTest::newRow("segment, depth enters the parameter, hit") << Points{0, 0, 0, 10, 0, 10} << Points{5, 3, 0}
                                                              << 15.25 << true;
    const Points triangle{0, 0, 0, 10, 0, 0, 0, 10, 0};
    // The nearest edge is 2 away and the radius is 0.1, so only the test for a centre inside the
    // triangle can find this hit.
    QTest::newRow("triangle, centre inside") << triangle << Points{2, 2, 0} << 0.01 << true;
    QTest::newRow("triangle, corner within") << triangle << Points{-1, -1, 0} << 2.0 << true;
    QTest::newRow("triangle, edge within") << triangle << Points{5, -1, 0} << 1.0 << true;
    // The closest point of the hypotenuse is (5, 5), at a squared distance of 1 + 1 = 2; the next
    // row falls just short of it.
    QTest::newRow("triangle, hypotenuse within") << triangle << Points{6, 6, 0} << 2.0 << true;
    QTest::newRow("triangle, miss") << triangle << Points{6, 6, 0} << 1.99 << false;
    // PointTriangle2D refuses a triangle with equal corners, so the hit has to come from the edge,
    // 1 below the centre.
    QTest::newRow("triangle with coinciding corners: edges only") << Points{0, 0, 0, 0, 0, 0, 10, 0, 0}
                                                                  << Points{5, 1, 0} << 1.0 << true;
    QTest::newRow("triangle with coinciding corners, miss") << Points{0, 0, 0, 0, 0, 0, 10, 0, 0}
                                                            << Points{5, 1, 0} << 0.99 << false;
    const Points quad{0, 0, 0, 4, 0, 0, 4, 4, 0, 0, 4, 0};
    // The diagonal from a to c splits the square into a, b, c and a, c, d. The point (1, 3) lies
    // in the second half and (3, 1) in the first, both too far from every edge for a radius of
    // 0.1, so each row needs its own half to be tested.
    QTest::newRow("quadrilateral, centre inside the second triangle") << quad << Points{1, 3, 0} << 0.01 << true;
    QTest::newRow("quadrilateral, centre inside the first triangle") << quad << Points{3, 1, 0} << 0.01 << true;
    // The centre is 1 to the left of the side that closes the outline from the last corner back to
    // the first.
    QTest::newRow("quadrilateral, last edge d-a") << quad << Points{-1, 2, 0} << 1.0 << true;
    QTest::newRow("quadrilateral, miss") << quad << Points{-1, 2, 0} << 0.99 << false;
}

void TestIntersect::circle()
{
    QFETCH(Points, shape);
    QFETCH(Points, centre);
    QFETCH(double, squaredRadius);
    QFETCH(bool, touches);
    const double* c = centre.constData();
    const Points model = unmapped(shape);
    const DMatrix4x4 m = projection();
    // The number of points selects the routine; anything other than one, two or three is treated
    // as a quadrilateral, so a new row has to have exactly four points there.
    switch (shape.size() / 3) {
    case 1:
        QCOMPARE(CIntersect::CirclePoint2D(c, squaredRadius, at(shape, 0)), touches);
        QCOMPARE(CIntersect::CirclePoint(m, c, squaredRadius, at(model, 0)), touches);
        break;
    case 2:
        QCOMPARE(CIntersect::CircleLine2D(c, squaredRadius, at(shape, 0), at(shape, 1)), touches);
        QCOMPARE(CIntersect::CircleLine(m, c, squaredRadius, at(model, 0), at(model, 1)), touches);
        break;
    case 3:
        QCOMPARE(CIntersect::CircleTriangle2D(c, squaredRadius, at(shape, 0), at(shape, 1), at(shape, 2)), touches);
        QCOMPARE(CIntersect::CircleTriangle(m, c, squaredRadius, at(model, 0), at(model, 1), at(model, 2)),
                 touches);
        break;
    default:
        QCOMPARE(CIntersect::CircleQuad2D(c, squaredRadius, at(shape, 0), at(shape, 1), at(shape, 2), at(shape, 3)),
                 touches);
        QCOMPARE(CIntersect::CircleQuad(m, c, squaredRadius, at(model, 0), at(model, 1), at(model, 2),
                                        at(model, 3)),
                 touches);
    }
}

void TestIntersect::rectangle_data()
{
    QTest::addColumn<Points>("shape");
    QTest::addColumn<bool>("touches");
    // The pick rectangle is (0, 0)-(4, 2) in every row.
    QTest::newRow("point inside") << Points{1, 1, 0} << true;
    // Upper borders are included, and the depth of 7 plays no part.
    QTest::newRow("point on the upper border") << Points{4, 2, 7} << true;
    QTest::newRow("point just outside") << Points{4.000001, 1, 0} << false;
    QTest::newRow("segment with one end inside") << Points{1, 1, 0, 9, 9, 0} << true;
    // Neither end is inside, so testing the ends is not enough: the crossings with the sides have
    // to be looked at.
    QTest::newRow("segment through, both ends outside") << Points{-1, 1, 0, 5, 1, 0} << true;
    // Along this segment x + y is 6, so it meets both sides at their shared corner (4, 2).
    QTest::newRow("segment crossing the top and right sides") << Points{3, 3, 0, 5, 1, 0} << true;
    QTest::newRow("segment ending on the left border") << Points{-3, 1, 0, 0, 1, 0} << true;
    QTest::newRow("segment touching a corner") << Points{-1, 3, 0, 1, 1, 0} << true;
    QTest::newRow("segment passing a corner") << Points{-1, 3.1, 0, 1, 1.1, 0} << true;
    QTest::newRow("segment missing a corner") << Points{-1, 3, 0, 1, 5, 0} << false;
    // It lies on the line y = 0 that carries the bottom side, but starts at x = 5, past the side's
    // end at 4.
    QTest::newRow("segment along the bottom line, outside") << Points{5, 0, 0, 9, 0, 0} << false;
    QTest::newRow("zero-length segment inside") << Points{2, 1, 0, 2, 1, 0} << true;
    QTest::newRow("zero-length segment outside") << Points{5, 1, 0, 5, 1, 0} << false;
    // No corner of the triangle is in the rectangle and no edge crosses a side, so the hit depends
    // on testing a point of the rectangle against the triangle.
    QTest::newRow("triangle around the rectangle") << Points{-10, -10, 0, 20, -10, 0, 0, 20, 0} << true;
    // The opposite case: nothing crosses, and the hit comes from the triangle's corners being
    // inside.
    QTest::newRow("triangle inside the rectangle") << Points{1, 1, 0, 2, 1, 0, 1, 1.5, 0} << true;
    QTest::newRow("triangle crossing a side") << Points{3, 1, 0, 6, 0, 0, 6, 2, 0} << true;
    QTest::newRow("triangle touching a corner with its corner") << Points{4, 2, 0, 6, 2, 0, 6, 4, 0} << true;
    QTest::newRow("triangle outside") << Points{5, 0, 0, 6, 0, 0, 6, 2, 0} << false;
    // The triangle has shrunk to the segment from (-10, -10) to (20, 20), which runs through the
    // rectangle from (0, 0) to (2, 2); its edges alone have to find that.
    QTest::newRow("triangle with coinciding corners around the rectangle")
        << Points{-10, -10, 0, -10, -10, 0, 20, 20, 0} << true;
    QTest::newRow("triangle with coinciding corners beside the rectangle")
        << Points{-10, 10, 0, -10, 10, 0, -20, 20, 0} << false;
    // As with the surrounding triangle, only a test for the rectangle lying inside the shape can
    // find this one.
    QTest::newRow("quadrilateral around the rectangle") << Points{-5, -5, 0, 9, -5, 0, 9, 9, 0, -5, 9, 0} << true;
    QTest::newRow("quadrilateral inside the rectangle") << Points{1, 1, 0, 2, 1, 0, 2, 1.5, 0, 1, 1.5, 0} << true;
    QTest::newRow("quadrilateral crossing the top") << Points{1, 1, 0, 3, 1, 0, 3, 5, 0, 1, 5, 0} << true;
    QTest::newRow("quadrilateral outside") << Points{5, 5, 0, 6, 5, 0, 6, 6, 0, 5, 6, 0} << false;
}

void TestIntersect::rectangle()
{
    QFETCH(Points, shape);
    QFETCH(bool, touches);
    // Two values each: the rectangle has no depth. lo must hold the smaller and hi the larger
    // coordinates.
    const double lo[2] = {0, 0};
    const double hi[2] = {4, 2};
    const Points model = unmapped(shape);
    const DMatrix4x4 m = projection();
    switch (shape.size() / 3) {
    case 1:
        QCOMPARE(CIntersect::RectPoint2D(lo, hi, at(shape, 0)), touches);
        QCOMPARE(CIntersect::RectPoint(m, lo, hi, at(model, 0)), touches);
        break;
    case 2:
        QCOMPARE(CIntersect::RectLine2D(lo, hi, at(shape, 0), at(shape, 1)), touches);
        QCOMPARE(CIntersect::RectLine(m, lo, hi, at(model, 0), at(model, 1)), touches);
        break;
    case 3:
        QCOMPARE(CIntersect::RectTriangle2D(lo, hi, at(shape, 0), at(shape, 1), at(shape, 2)), touches);
        QCOMPARE(CIntersect::RectTriangle(m, lo, hi, at(model, 0), at(model, 1), at(model, 2)), touches);
        break;
    default:
        QCOMPARE(CIntersect::RectQuad2D(lo, hi, at(shape, 0), at(shape, 1), at(shape, 2), at(shape, 3)), touches);
        QCOMPARE(CIntersect::RectQuad(m, lo, hi, at(model, 0), at(model, 1), at(model, 2), at(model, 3)),
                 touches);
    }
}

namespace {

// A quarter turn about z followed by a scale of 2 (model box (0..1)^3 lands
// on x in [-2, 0], y in [0, 2]).
DMatrix4x4 turned()
{
    // x' = -2y, y' = 2x, z' = 2z: the corner (1, 0, 0) goes to (0, 2, 0) and (0, 1, 0) to (-2, 0,
    // 0).
    return DMatrix4x4(0, -2, 0, 0, 2, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1);
}

// An eighth turn about z: the unit box projects to a diamond.
DMatrix4x4 diamond()
{
    // The corners land on (0, 0), (0.707, 0.707), (0, 1.414) and (-0.707, 0.707). The bounding
    // rectangle has empty triangles at its four corners, which the diamond rows make use of.
    const double c = std::sqrt(0.5);
    return DMatrix4x4(c, -c, 0, 0, c, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
}

} // namespace

void TestIntersect::circleBox_data()
{
    QTest::addColumn<DMatrix4x4>("matrix");
    QTest::addColumn<Points>("centre");
    QTest::addColumn<double>("radius");
    // 0 means no contact, 1 a partial overlap or touch, and 2 that the whole projected box lies
    // within the circle. Unlike the circle rows above, the radius is not squared here.
    QTest::addColumn<int>("contact");
    QTest::newRow("identity, circle around the box") << DMatrix4x4() << Points{0.5, 0.5, 0} << 0.75 << 2;
    QTest::newRow("identity, corners exactly on the circle") << DMatrix4x4() << Points{0.5, 0.5, 0}
                                                             << std::sqrt(0.5) << 2;
    // The circle is wholly within the box, not the box within the circle, so this is 1 and not 2.
    QTest::newRow("identity, small circle inside a face") << DMatrix4x4() << Points{0.5, 0.5, 0} << 0.1 << 1;
    QTest::newRow("identity, grazing a side") << DMatrix4x4() << Points{1.5, 0.5, 0} << 0.5 << 1;
    // The circle reaches left to 1.6 - 0.5 = 1.1, while the box ends at 1.
    QTest::newRow("identity, bounding square misses") << DMatrix4x4() << Points{1.6, 0.5, 0} << 0.5 << 0;
    // The bounding square overlaps the diamond's bounding rectangle near its
    // corner, the circle does not reach the diamond.
    QTest::newRow("diamond, inside the bounding rectangle only") << diamond() << Points{0.6, 1.3, 0} << 0.15 << 0;
    // The edge follows x + y = 1.414, and the centre is (1.9 - 1.414) / 1.414, about 0.344, away
    // from it. So 0.35 reaches it and the 0.15 of the row before does not.
    QTest::newRow("diamond, touching an edge") << diamond() << Points{0.6, 1.3, 0} << 0.35 << 1;
    QTest::newRow("turned and scaled, around it") << turned() << Points{-1, 1, 0} << 1.5 << 2;
    // The turned box ends at x = 0, half a unit from the centre. Scaled without the turn, it would
    // cover this centre, so a lost rotation would show.
    QTest::newRow("turned and scaled, beside it") << turned() << Points{0.5, 1, 0} << 0.49 << 0;
    QTest::newRow("turned and scaled, touching") << turned() << Points{0.5, 1, 0} << 0.5 << 1;
}

void TestIntersect::circleBox()
{
    QFETCH(DMatrix4x4, matrix);
    QFETCH(Points, centre);
    QFETCH(double, radius);
    QFETCH(int, contact);
    const double lower[3] = {0, 0, 0};
    const double upper[3] = {1, 1, 1};
    QCOMPARE(int(CIntersect::CircleCube(matrix, centre.constData(), radius, lower, upper)), contact);
}

void TestIntersect::rectangleBox_data()
{
    QTest::addColumn<DMatrix4x4>("matrix");
    // Four plain values: low x, low y, high x, high y. These are not points of three, so at() does
    // not apply to them.
    QTest::addColumn<Points>("rectangle");
    QTest::addColumn<int>("contact");
    QTest::newRow("identity, rectangle around the box") << DMatrix4x4() << Points{-1, -1, 2, 2} << 2;
    // Borders count as within, so an equal rectangle holds the whole box.
    QTest::newRow("identity, rectangle equal to the box") << DMatrix4x4() << Points{0, 0, 1, 1} << 2;
    QTest::newRow("identity, rectangle inside a face") << DMatrix4x4() << Points{0.2, 0.2, 0.3, 0.3} << 1;
    QTest::newRow("identity, overlapping a side") << DMatrix4x4() << Points{0.5, -1, 2, 2} << 1;
    // Sharing only the line x = 1 is already a contact.
    QTest::newRow("identity, touching only the border") << DMatrix4x4() << Points{1, 0.2, 2, 0.3} << 1;
    QTest::newRow("identity, beside it") << DMatrix4x4() << Points{1.01, 0, 2, 1} << 0;
    // The rectangle's corner nearest to the diamond is (0.5, 1.2), with a sum of 1.7 against 1.414
    // on the edge, although it lies within the bounding rectangle. In the next row the corner
    // (0.3, 1.0) adds up to 1.3 and is inside the diamond.
    QTest::newRow("diamond, corner of the bounding rectangle") << diamond() << Points{0.5, 1.2, 0.7, 1.4} << 0;
    QTest::newRow("diamond, reaching the edge") << diamond() << Points{0.3, 1.0, 0.7, 1.4} << 1;
    QTest::newRow("turned and scaled, around it") << turned() << Points{-2, 0, 0, 2} << 2;
    QTest::newRow("turned and scaled, partly") << turned() << Points{-0.5, 0.5, 1, 1} << 1;
    // Without the turn the scaled box would cover x from 0 to 2 and hold this rectangle; turned,
    // it stays at x of 0 and below.
    QTest::newRow("turned and scaled, beside the unturned place") << turned() << Points{0.1, 0, 1, 1} << 0;
}

void TestIntersect::rectangleBox()
{
    QFETCH(DMatrix4x4, matrix);
    QFETCH(Points, rectangle);
    QFETCH(int, contact);
    const double lower[3] = {0, 0, 0};
    const double upper[3] = {1, 1, 1};
    // The list is laid out so that the second pointer, two values on, is the upper corner.
    QCOMPARE(int(CIntersect::RectCube(matrix, rectangle.constData(), rectangle.constData() + 2, lower, upper)),
             contact);
}

// These tests are plain arithmetic and need neither a window nor a GL context, so they also run
// without a display.
QTEST_GUILESS_MAIN(TestIntersect)
#include "tst_intersect.moc"
