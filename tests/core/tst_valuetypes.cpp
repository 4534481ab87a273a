// Vectors, matrices and their byte forms: exact comparisons, conversions,
// geometry helpers, matrix algebra and inversion.
#include "core/coreenums.h"
#include "core/dmatrix4x4.h"
#include "core/dvector3d.h"
#include "core/dvector4d.h"
#include "core/ivector3d.h"
#include "core/ivector4d.h"

#include <QDataStream>
#include <QMatrix4x4>
#include <QVector3D>
#include <QVector4D>
#include <QtTest>

#include <cmath>
#include <limits>

namespace {

// The tolerance is absolute and taken element by element, and a difference of exactly tol still
// passes. The sixteen elements are compared by storage index, so both matrices need the same
// layout.
bool nearlyEqual(const DMatrix4x4& a, const DMatrix4x4& b, double tol)
{
    for (int i = 0; i < 16; ++i)
        if (std::fabs(a.m[i] - b.m[i]) > tol)
            return false;
    return true;
}

// Absolute tolerance per component, not on the distance between the points. A NaN component makes
// its comparison false, so such vectors are not nearly equal.
bool nearlyEqual(const DVector3D& a, const DVector3D& b, double tol)
{
    return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol;
}

// Goes through the stream operator of T. The stream version is pinned so that the expected bytes
// don't shift with the Qt release; the byte order is QDataStream's default, big-endian, so hex
// dumps read most significant byte first.
template <typename T>
QByteArray bytesOf(const T& v)
{
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s.setVersion(QDataStream::Qt_5_15);
    s << v;
    return out;
}

} // namespace

// Qt Test runs the private slots. A slot ending in _data fills a table, and the slot of the same
// name without the suffix then runs once per row, reading the row with QFETCH. The column names
// and types must therefore match between the two.
class TestValueTypes : public QObject
{
    Q_OBJECT

private slots:
    void integerVectors_data();
    void integerVectors();
    void lexicographicOrder_data();
    void lexicographicOrder();
    void exactEquality();
    void conversions();
    void normalizing();
    void textForm();
    void geometry_data();
    void geometry();
    void matrixFromColumns_data();
    void matrixFromColumns();
    void composition();
    void rotationIsRightHanded();
    void mapping();
    void inversion_data();
    void inversion();
    void removeEpsilon_data();
    void removeEpsilon();
    void matrixTextAndQtForms();
    void streamBytes();
};

void TestValueTypes::integerVectors_data()
{
    QTest::addColumn<DVector3D>("source");
    QTest::addColumn<IVector3D>("expected");
    QTest::newRow("truncates toward zero") << DVector3D(2.7, -2.7, 0.5) << IVector3D(2, -2, 0);
    // 1e12 does not fit in 32 bits, so this row also requires the conversion to go through a
    // 64-bit integer.
    QTest::newRow("whole numbers unchanged") << DVector3D(-3, 0, 1e12) << IVector3D(-3, 0, 1000000000000LL);
}

void TestValueTypes::integerVectors()
{
    QFETCH(DVector3D, source);
    QFETCH(IVector3D, expected);
    QCOMPARE(IVector3D(source), expected);
    // Assignment from a DVector3D is a separate path from the constructor above and has to
    // truncate the same way.
    IVector3D assigned;
    assigned = source;
    QCOMPARE(assigned, expected);

    const IVector3D a(1, 2, 3), b(10, -20, 30);
    QCOMPARE(a + b, IVector3D(11, -18, 33));
    QCOMPARE(b - a, IVector3D(9, -22, 27));
    QCOMPARE(IVector4D(1, 2, 3, 4) + IVector4D(1, 1, 1, 1), IVector4D(2, 3, 4, 5));
    QCOMPARE(IVector4D(1, 2, 3, 4) - IVector4D(1, 1, 1, 1), IVector4D(0, 1, 2, 3));
    // Components are addressed by direction.
    QCOMPARE(b[DIRECTION_J], -20LL);
    const long long raw[3] = {7, 8, 9};
    QCOMPARE(IVector3D(raw), IVector3D(7, 8, 9));
}

void TestValueTypes::lexicographicOrder_data()
{
    QTest::addColumn<IVector3D>("a");
    QTest::addColumn<IVector3D>("b");
    QTest::addColumn<bool>("lessOrEqual");
    // A component-by-component test would say false here, since 5 > 0. In lexicographic order the
    // first differing component settles it: 1 < 2, so y is not looked at.
    QTest::newRow("smaller x wins over larger y") << IVector3D(1, 5, 0) << IVector3D(2, 0, 0) << true;
    QTest::newRow("larger x loses") << IVector3D(2, 0, 0) << IVector3D(1, 5, 0) << false;
    QTest::newRow("equal") << IVector3D(4, 4, 4) << IVector3D(4, 4, 4) << true;
    // x ties, then 2 < 3 decides; z is 9 against 0 and must not matter.
    QTest::newRow("x equal, y decides") << IVector3D(1, 2, 9) << IVector3D(1, 3, 0) << true;
    QTest::newRow("x, y equal, larger z") << IVector3D(1, 2, 4) << IVector3D(1, 2, 3) << false;
}

void TestValueTypes::lexicographicOrder()
{
    QFETCH(IVector3D, a);
    QFETCH(IVector3D, b);
    QFETCH(bool, lessOrEqual);
    QCOMPARE(a <= b, lessOrEqual);
}

void TestValueTypes::exactEquality()
{
    // In doubles 0.1 + 0.2 is 0.30000000000000004, so a fuzzy comparison would call these equal.
    // Other tests rely on this exactness when they use QCOMPARE on vectors.
    QVERIFY(!(DVector3D(0.1 + 0.2, 0, 0) == DVector3D(0.3, 0, 0)));
    QVERIFY(DVector3D(999999, 999999, 999999) == DVector3D(999999, 999999, 999999));
    // NaN differs from itself, and further down 0.0 equals -0.0. Both follow from comparing the
    // components as numbers; comparing raw bytes would get both cases the other way round.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QVERIFY(!(DVector3D(nan, 0, 0) == DVector3D(nan, 0, 0)));
    QVERIFY(!(DVector4D(nan, 0, 0, 0) == DVector4D(nan, 0, 0, 0)));
    QVERIFY(DVector3D(0.0, 1, 2) == DVector3D(-0.0, 1, 2));

    QVERIFY(IVector3D(1, 2, 3) == DVector3D(1.0, 2.0, 3.0));
    // The integers must be compared as doubles. Truncating the right side first would turn
    // 3.0000001 into 3 and report equality.
    QVERIFY(!(IVector3D(1, 2, 3) == DVector3D(1.0, 2.0, 3.0000001)));
    QVERIFY(DVector3D(1.0, 2.0, 3.0) == IVector3D(1, 2, 3));

    DMatrix4x4 m;
    QVERIFY(m.isIdentity());
    // 1e-300 is far below any usual tolerance and would become zero in a float, yet one such
    // element must be enough to lose identity.
    m.m[7] = 1e-300;
    QVERIFY(!m.isIdentity());
    QVERIFY(!(m == DMatrix4x4()));
}

void TestValueTypes::conversions()
{
    QCOMPARE(DVector3D(IVector3D(-4, 5, 6)), DVector3D(-4, 5, 6));
    // These floats are exact binary fractions, so widening them to double gives exactly the
    // expected values.
    QCOMPARE(DVector3D(QVector3D(0.5f, -1.25f, 3.0f)), DVector3D(0.5, -1.25, 3.0));
    // The fourth component is dropped, not divided by: a perspective division would give 1/99 for
    // x.
    QCOMPARE(DVector3D(QVector4D(1.0f, 2.0f, 3.0f, 99.0f)), DVector3D(1, 2, 3));
    const double raw[3] = {0.25, 0.5, 0.75};
    DVector3D d;
    d = raw;
    QCOMPARE(d, DVector3D(0.25, 0.5, 0.75));

    DVector3D v(1, 2, 3);
    v += DVector3D(1, 1, 1);
    v -= DVector3D(0, 0, 2);
    QCOMPARE(v, DVector3D(2, 3, 2));
    QCOMPARE(-v, DVector3D(-2, -3, -2));
    QCOMPARE(v * 2.0, DVector3D(4, 6, 4));
    // The product of two vectors is taken per component, neither dot nor cross: (2*2, 3*0, 2*-1) =
    // (4, 0, -2).
    QCOMPARE(v * DVector3D(2, 0, -1), DVector3D(4, 0, -2));
    QCOMPARE(DVector3D(3, 6, 9) / 3LL, DVector3D(1, 2, 3));
}

void TestValueTypes::normalizing()
{
    // A zero vector has no direction; it must come back as zero instead of the NaN that 0/0 would
    // give.
    QCOMPARE(DVector3D().normalized(), DVector3D());
    // The comparison is exact, so how the division is done matters: 3 / 5 rounds to the double
    // 0.6, while 3 * (1.0 / 5) gives 0.6000000000000001 and would fail.
    QCOMPARE(DVector3D(3, 0, 4).normalized(), DVector3D(0.6, 0, 0.8));
    QCOMPARE(DVector3D(3, 0, 4).length(), 5.0);
    const double p[3] = {0, 3, 4};
    QCOMPARE(DVector3D::length(p), 5.0);
    QCOMPARE(DVector4D().normalized(), DVector4D());
    QCOMPARE(DVector4D(1, 1, 1, 1).length(), 2.0);
    QCOMPARE(DVector4D(1, 1, 1, 1).normalized(), DVector4D(0.5, 0.5, 0.5, 0.5));
}

void TestValueTypes::textForm()
{
    // Numbers are written with six significant digits, trailing zeros removed. The exponent form
    // starts when the value is very small or needs more than six digits before the point: 100000
    // stays as it is, 1234567 becomes 1.23457e+06.
    QCOMPARE(DVector3D(1, 2.5, 0.0000001).toString(" "), QStringLiteral("1 2.5 1e-07"));
    QCOMPARE(DVector3D(-1.23456789, 100000, 1234567).toString(", "),
             QStringLiteral("-1.23457, 100000, 1.23457e+06"));
}

void TestValueTypes::geometry_data()
{
    QTest::addColumn<DVector3D>("p0");
    QTest::addColumn<DVector3D>("p1");
    QTest::addColumn<DVector3D>("p2");
    QTest::addColumn<DVector3D>("p3");
    QTest::addColumn<DVector3D>("triangleNormal");
    QTest::addColumn<DVector3D>("quadNormal");
    QTest::addColumn<double>("triangleArea");
    QTest::addColumn<double>("faceArea");

    QTest::newRow("unit square in xy")
        << DVector3D(0, 0, 0) << DVector3D(1, 0, 0) << DVector3D(1, 1, 0) << DVector3D(0, 1, 0)
        << DVector3D(0, 0, 1) << DVector3D(0, 0, 1) << 0.5 << 1.0;
    // The order of the corners sets the sign: (0,2,0) x (2,2,0) = (0,0,-4), which normalizes to
    // (0,0,-1). Half its length is the triangle area, 2.
    QTest::newRow("clockwise square faces down")
        << DVector3D(0, 0, 0) << DVector3D(0, 2, 0) << DVector3D(2, 2, 0) << DVector3D(2, 0, 0)
        << DVector3D(0, 0, -1) << DVector3D(0, 0, -1) << 2.0 << 4.0;
    QTest::newRow("collinear points give zero normal")
        << DVector3D(0, 0, 0) << DVector3D(1, 1, 1) << DVector3D(2, 2, 2) << DVector3D(3, 3, 3)
        << DVector3D() << DVector3D() << 0.0 << 0.0;
    // Non-planar: the area follows the diagonal p0-p2; the normal comes from
    // the diagonals (1,1,0) x (-1,1,1) = (1,-1,2).
    QTest::newRow("warped quadrilateral")
        << DVector3D(0, 0, 0) << DVector3D(1, 0, 0) << DVector3D(1, 1, 0) << DVector3D(0, 1, 1)
        << DVector3D(0, 0, 1) << DVector3D(1, -1, 2).normalized() << 0.5
        << 0.5 + 0.5 * std::sqrt(3.0);
}

void TestValueTypes::geometry()
{
    QFETCH(DVector3D, p0);
    QFETCH(DVector3D, p1);
    QFETCH(DVector3D, p2);
    QFETCH(DVector3D, p3);
    QFETCH(DVector3D, triangleNormal);
    QFETCH(DVector3D, quadNormal);
    QFETCH(double, triangleArea);
    QFETCH(double, faceArea);

    const double a[3] = {p0.x, p0.y, p0.z}, b[3] = {p1.x, p1.y, p1.z};
    const double c[3] = {p2.x, p2.y, p2.z}, d[3] = {p3.x, p3.y, p3.z};
    // Starts at a value no row expects, so a helper that returns early on collinear points without
    // writing a zero normal is caught.
    double out[3] = {42, 42, 42};
    DVector3D::normalFromPoints(a, b, c, out);
    QVERIFY(nearlyEqual(DVector3D(out), triangleNormal, 1e-15));
    DVector3D::normalFromPoints(a, b, c, d, out);
    QVERIFY(nearlyEqual(DVector3D(out), quadNormal, 1e-15));
    QVERIFY(std::fabs(DVector3D::triangleArea(a, b, c) - triangleArea) < 1e-15);
    // For the warped row the triangles are p0 p1 p2 with area 0.5 and p0 p2 p3 with area
    // sqrt(3)/2, together about 1.366. Splitting along p1-p3 would give sqrt(2), about 1.414, so
    // the choice of diagonal shows.
    QVERIFY(std::fabs(DVector3D::faceArea(a, b, c, d) - faceArea) < 1e-15);
}

void TestValueTypes::matrixFromColumns_data()
{
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("rows");
    QTest::addColumn<DMatrix4x4>("expected");
    // The source is read column by column with a stride of rows, not 4: the columns are (1,2,3)
    // and (4,5,6). The DMatrix4x4 arguments are listed row by row, hence 1, 4 first; elements
    // outside the 3 by 2 block keep their identity values.
    QTest::newRow("2 columns of 3")
        << 2 << 3 << DMatrix4x4(1, 4, 0, 0, 2, 5, 0, 0, 3, 6, 1, 0, 0, 0, 0, 1);
    QTest::newRow("full 4x4 is column-major")
        << 4 << 4 << DMatrix4x4(1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16);
    QTest::newRow("no columns stays identity") << 0 << 3 << DMatrix4x4();
    QTest::newRow("no rows stays identity") << 3 << 0 << DMatrix4x4();
}

void TestValueTypes::matrixFromColumns()
{
    QFETCH(int, cols);
    QFETCH(int, rows);
    QFETCH(DMatrix4x4, expected);
    const float values[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    QCOMPARE(DMatrix4x4(values, cols, rows), expected);
}

void TestValueTypes::composition()
{
    const DMatrix4x4 a(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    const DMatrix4x4 b(2, 0, 0, 1, 0, 3, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1);
    // Worked by hand: row r of a times column c of b.
    QCOMPARE(a * b, DMatrix4x4(5, 6, 3, 5, 17, 18, 7, 13, 29, 30, 11, 21, 41, 42, 15, 29));

    // Translate then rotate: the rotation acts on the translated point.
    DMatrix4x4 m;
    // Each call multiplies from the left, giving rotation * translation here. The origin goes to
    // (1,0,0) and then to (0,1,0); with the opposite order it would end at (1,0,0).
    m.Translate(DVector3D(1, 0, 0));
    m.Rotate(M_PI / 2, DVector3D(0, 0, 1));
    QVERIFY(nearlyEqual(m.Map(DVector3D(0, 0, 0)), DVector3D(0, 1, 0), 1e-15));

    // A sequence against the product of independently written factors.
    DMatrix4x4 seq;
    // The factors are exact in binary, so the exact comparison below holds. The product has
    // diagonal 1, 1.5, 2 and translation (0.5, -1, 2.5): the last scale also halves the
    // translation, while the first one does not touch it.
    seq.Scale(DVector3D(2, 3, 4));
    seq.Translate(DVector3D(1, -2, 5));
    seq.Scale(0.5);
    const DMatrix4x4 s1(2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1);
    const DMatrix4x4 t(1, 0, 0, 1, 0, 1, 0, -2, 0, 0, 1, 5, 0, 0, 0, 1);
    const DMatrix4x4 s2(0.5, 0, 0, 0, 0, 0.5, 0, 0, 0, 0, 0.5, 0, 0, 0, 0, 1);
    QCOMPARE(seq, s2 * t * s1);

    // Zero axis: only the cosine part survives.
    DMatrix4x4 z(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0, 0, 0, 1);
    // Rotate changes the matrix in place, so the starting value has to be kept for the expected
    // product. The cosine also scales the translation column, and the fourth row stays unchanged.
    const DMatrix4x4 before = z;
    z.Rotate(0.3, DVector3D());
    const double c = std::cos(0.3);
    QCOMPARE(z, DMatrix4x4(c, 0, 0, 0, 0, c, 0, 0, 0, 0, c, 0, 0, 0, 0, 1) * before);

    QCOMPARE(a.Transpose(), DMatrix4x4(1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16));
}

void TestValueTypes::rotationIsRightHanded()
{
    // Independent reference: Qt's rotation (degrees) about the same axis.
    const DVector3D axes[] = {DVector3D(1, 0, 0), DVector3D(0, 1, 0), DVector3D(0, 0, 1),
                              DVector3D(1, 2, -2)};
    for (const DVector3D& axis : axes) {
        DMatrix4x4 m;
        // The angle is in radians here but in degrees for Qt below. The axis (1,2,-2) has length 3
        // and no zero component, so it exercises the mixed terms that the coordinate axes leave at
        // zero.
        m.Rotate(0.7, axis * 5.0); // the axis length does not matter
        QMatrix4x4 q;
        q.rotate(float(0.7 * 180.0 / M_PI), float(axis.x), float(axis.y), float(axis.z));
        // QMatrix4x4 stores floats, so the tolerance is far wider than in the checks done purely
        // in doubles.
        QVERIFY(nearlyEqual(m, DMatrix4x4(q), 1e-6));
    }
    DMatrix4x4 quarter;
    quarter.Rotate(M_PI / 2, DVector3D(0, 0, 1));
    QVERIFY(nearlyEqual(quarter.Map(DVector3D(1, 0, 0)), DVector3D(0, 1, 0), 1e-15));
}

void TestValueTypes::mapping()
{
    // Row 0 gives 1*1 + 3*(-1) + 4 = 2. The fourth row would give w = 2 for this point, so a
    // division by w would show up as (1,3,5) instead of (2,6,10).
    const DMatrix4x4 m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 2, 2, 2, 2);
    // The fourth row is ignored and nothing is divided by w.
    QCOMPARE(m.Map(DVector3D(1, 0, -1)), DVector3D(2, 6, 10));
    double p[3] = {1, 0, -1};
    // The array is overwritten in place, so the three inputs must all be read before the first
    // result is stored.
    m.Map(p);
    QCOMPARE(DVector3D(p), DVector3D(2, 6, 10));
    // With four components w takes part: it multiplies the fourth column, so x is 1 - 3 + 4*2 = 6,
    // and the fourth row yields its own result, 2 - 2 + 2*2 = 4.
    QCOMPARE(m.Map(DVector4D(1, 0, -1, 2)), DVector4D(6, 14, 22, 4));
}

void TestValueTypes::inversion_data()
{
    QTest::addColumn<DMatrix4x4>("matrix");
    QTest::addColumn<bool>("invertible");

    DMatrix4x4 affine;
    affine.Scale(DVector3D(2, 0.5, -3));
    affine.Rotate(1.1, DVector3D(1, 1, 0));
    affine.Translate(DVector3D(10, -4, 7));
    QTest::newRow("affine scale, rotation, translation") << affine << true;
    // The fourth row is not 0 0 0 1, so an inverse that handles only the affine part would fail
    // here.
    QTest::newRow("general projective")
        << DMatrix4x4(4, 7, 2, 3, 0, 5, 0, 1, 1, 0, 6, 2, 3, 1, 1, 9) << true;
    QTest::newRow("zero row") << DMatrix4x4(1, 2, 3, 4, 0, 0, 0, 0, 5, 6, 7, 8, 0, 0, 0, 1) << false;
    QTest::newRow("two equal columns")
        << DMatrix4x4(1, 1, 3, 0, 2, 2, 5, 0, 4, 4, 6, 0, 0, 0, 0, 1) << false;
    QTest::newRow("all zero") << DMatrix4x4(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0) << false;
}

void TestValueTypes::inversion()
{
    QFETCH(DMatrix4x4, matrix);
    QFETCH(bool, invertible);

    // Starts with the wrong answer, so Invert has to write the flag in both outcomes. The flag may
    // also be null, and the result must then be the same.
    bool flag = !invertible;
    const DMatrix4x4 inv = matrix.Invert(&flag);
    QCOMPARE(flag, invertible);
    QCOMPARE(matrix.Invert(nullptr), inv);
    if (!invertible) {
        // A singular matrix yields the identity, which is also a valid inverse; only the flag
        // tells the two apart.
        QVERIFY(inv.isIdentity());
        return;
    }
    // Both orders are checked against the identity that the default constructor gives, within a
    // tolerance because the inverse is rounded.
    QVERIFY(nearlyEqual(matrix * inv, DMatrix4x4(), 1e-12));
    QVERIFY(nearlyEqual(inv * matrix, DMatrix4x4(), 1e-12));
}

void TestValueTypes::removeEpsilon_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("epsilon");
    QTest::addColumn<double>("expected");
    QTest::newRow("near one") << 0.9999999 << 1e-6 << 1.0;
    QTest::newRow("near minus one") << -1.0000001 << 1e-6 << -1.0;
    QTest::newRow("tiny negative to zero") << -1e-9 << 1e-6 << 0.0;
    QTest::newRow("half kept") << 0.5 << 1e-6 << 0.5;
    // An element within epsilon of -1, 1 or 0 snaps to it, tested in that order. Here |0.5 + 1| =
    // 1.5 is too far, then |0.5 - 1| = 0.5 < 0.6 gives 1, although 0 is just as near.
    QTest::newRow("one tested before zero") << 0.5 << 0.6 << 1.0;
    // |0 + 1| = 1 < 1.5, so even an exact zero becomes -1 when epsilon is this large.
    QTest::newRow("minus one tested first") << 0.0 << 1.5 << -1.0;
    // The distance to zero equals epsilon, which is not below it, so the value stays.
    QTest::newRow("strict comparison") << 1e-6 << 1e-6 << 1e-6;
}

void TestValueTypes::removeEpsilon()
{
    QFETCH(double, value);
    QFETCH(double, epsilon);
    QFETCH(double, expected);
    DMatrix4x4 m;
    for (double& e : m.m)
        e = value;
    m.RemoveEpsilon(epsilon);
    for (double e : m.m)
        QVERIFY2(e == expected, qPrintable(QString::number(e, 'g', 17))); // exact, not fuzzy
}

void TestValueTypes::matrixTextAndQtForms()
{
    // The text runs row by row, separated by commas without spaces. In the next check 1e-20
    // survives, so writing text does not snap small values to zero.
    QCOMPARE(DMatrix4x4().toQString(), QStringLiteral("1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1"));
    QCOMPARE(DMatrix4x4(0.123456789012, 1e-20, -3, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1).toQString(),
             QStringLiteral("0.123456789,1e-20,-3,0,0,1,0,0,0,0,1,0,0,0,0,1"));

    const DMatrix4x4 m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    // QMatrix4x4 is addressed as (row, column) but stores its floats by column, so copying the
    // elements in storage order would transpose the matrix. Whole numbers up to 16 are exact in
    // float, which lets the round trip compare exactly.
    const QMatrix4x4 q = m.toQMatrix4x4();
    QCOMPARE(q(0, 3), 4.0f); // row 0, column 3: the translation x
    QCOMPARE(q(3, 0), 13.0f);
    QCOMPARE(DMatrix4x4(q), m);
}

void TestValueTypes::streamBytes()
{
    // Components are written as 64-bit two's complement integers in x, y, z order. The last value
    // has a different number in each byte, so a swapped byte order is visible.
    QCOMPARE(bytesOf(IVector3D(1, -2, 0x0102030405060708LL)).toHex(),
             QByteArray("0000000000000001" "fffffffffffffffe" "0102030405060708"));
    QCOMPARE(bytesOf(IVector4D(1, 2, 3, -1)).toHex(),
             QByteArray("0000000000000001" "0000000000000002" "0000000000000003" "ffffffffffffffff"));
    QCOMPARE(bytesOf(DVector3D(1.0, -2.0, 0.5)).toHex(),
             QByteArray("3ff0000000000000" "c000000000000000" "3fe0000000000000"));
    DMatrix4x4 t;
    t.Translate(DVector3D(2, 0, 0));
    const QByteArray mb = bytesOf(t);
    // Sixteen doubles of 8 bytes. The translation x, in row 0 and column 3, is element 3 and
    // starts at byte 24, so the elements go out row by row.
    QCOMPARE(mb.size(), 128);
    QCOMPARE(mb.mid(24, 8).toHex(), QByteArray("4000000000000000")); // element 3, row 0
    QCOMPARE(mb.mid(0, 8).toHex(), QByteArray("3ff0000000000000"));

    QDataStream in(mb);
    // Begins as all zeros because a default matrix is the identity, and its ones could hide
    // diagonal elements that were not read.
    DMatrix4x4 back(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    in >> back;
    QCOMPARE(back, t);
    IVector3D iv;
    // The stream keeps its own reference to the bytes, so the temporary array may go away before
    // the read.
    QDataStream ini(bytesOf(IVector3D(-5, 6, 7)));
    ini >> iv;
    QCOMPARE(iv, IVector3D(-5, 6, 7));
}

// Generates a main without a GUI application, so the tests need no display. The moc file is
// included after it because the Q_OBJECT class is declared in this source file rather than in a
// header.
QTEST_GUILESS_MAIN(TestValueTypes)
#include "tst_valuetypes.moc"
