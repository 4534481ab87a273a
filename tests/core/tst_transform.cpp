// Composed transforms: appending steps, scaling about a centre, inversion,
// identification texts and the derived GL and shader copies.
#include "core/transform.h"

#include <QtTest>

#include <cmath>

namespace tst_transform {

namespace {

// Compares each component with an absolute tolerance. It is needed for rotations because M_PI / 2
// is rounded, so its cosine comes out near 6e-17 and not as 0.
bool nearlyEqual(const DVector3D& a, const DVector3D& b, double tol = 1e-12)
{
    return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol;
}

bool nearlyEqual(const DMatrix4x4& a, const DMatrix4x4& b, double tol = 1e-12)
{
    for (int i = 0; i < 16; ++i)
        if (std::fabs(a.m[i] - b.m[i]) > tol)
            return false;
    return true;
}

// The flag and both copies must describe the matrix.
void verifyConsistent(const CTransform& t)
{
    QCOMPARE(t.m_bIdentity, t.m_matrix.isIdentity());
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            // m_matrix is stored row by row and m_glMatrix column by column, so the x translation
            // at m[3] must appear at m_glMatrix[12].
            QVERIFY(t.m_glMatrix[4 * c + r] == t.m_matrix.m[4 * r + c]);
            // The expected value goes through the same narrowing to float, so exact equality is
            // the right test even for doubles that a float cannot hold.
            QVERIFY(t.m_shaderMatrix(r, c) == float(t.m_matrix.m[4 * r + c]));
        }
}

// The arguments run row by row, which puts the offsets in the last column, at m[3], m[7] and
// m[11]. That is the layout for points taken as column vectors.
DMatrix4x4 translation(double x, double y, double z)
{
    return DMatrix4x4(1, 0, 0, x, 0, 1, 0, y, 0, 0, 1, z, 0, 0, 0, 1);
}

// Goes through setMatrix() and does not assign m_matrix, so that the identity flag and both copies
// are updated with it.
CTransform fromMatrix(const DMatrix4x4& m)
{
    CTransform t;
    t.setMatrix(m);
    return t;
}

} // namespace

// Tests build a CTransform by appending steps, compare the result with values worked out
// separately, and then call verifyConsistent(), because each change must also reach the identity
// flag and the two derived matrices. Angles are in radians.
class TestTransform : public QObject
{
    Q_OBJECT

private slots:
    void newTransformIsIdentity();
    void scaleAboutCentre_data();
    void scaleAboutCentre();
    void compositionAgainstIndependentMatrices();
    void quarterTurns_data();
    void quarterTurns();
    void inverse();
    void identification();
    void shaderMatrixWidened();
};

void TestTransform::newTransformIsIdentity()
{
    const CTransform t;
    QVERIFY(t.m_bIdentity);
    const double expected[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i)
        QCOMPARE(t.m_glMatrix[i], expected[i]);
    verifyConsistent(t);
}

void TestTransform::scaleAboutCentre_data()
{
    // Chooses between the two appendScale overloads, which treat zero and negative factors
    // differently.
    QTest::addColumn<bool>("uniform");
    QTest::addColumn<DVector3D>("factors");
    QTest::addColumn<DVector3D>("centre");
    QTest::addColumn<DVector3D>("point");
    QTest::addColumn<DVector3D>("expected");

    // The expected point is centre + (point - centre) * factor; here x is 1 + (2 - 1) * 2 = 3.
    QTest::newRow("factor 2 about (1,0,0)") << true << DVector3D(2, 2, 2) << DVector3D(1, 0, 0)
                                            << DVector3D(2, 0, 0) << DVector3D(3, 0, 0);
    QTest::newRow("centre keeps its place") << true << DVector3D(2, 2, 2) << DVector3D(1, 0, 0)
                                            << DVector3D(1, 0, 0) << DVector3D(1, 0, 0);
    QTest::newRow("about origin") << true << DVector3D(3, 3, 3) << DVector3D()
                                  << DVector3D(1, -1, 2) << DVector3D(3, -3, 6);
    QTest::newRow("factor 1 ignored") << true << DVector3D(1, 1, 1) << DVector3D(5, 5, 5)
                                      << DVector3D(1, 2, 3) << DVector3D(1, 2, 3);
    // The single-factor overload leaves the transform unchanged for 0 and for negative factors, so
    // the point comes back as it was.
    QTest::newRow("factor 0 ignored") << true << DVector3D(0, 0, 0) << DVector3D()
                                      << DVector3D(1, 2, 3) << DVector3D(1, 2, 3);
    QTest::newRow("negative factor ignored") << true << DVector3D(-2, -2, -2) << DVector3D(1, 1, 1)
                                             << DVector3D(1, 2, 3) << DVector3D(1, 2, 3);
    // The per-axis overload does apply a factor of 0, which flattens the point onto the plane z =
    // 0.
    QTest::newRow("per axis flattens z") << false << DVector3D(1, 1, 0) << DVector3D()
                                         << DVector3D(1, 2, 3) << DVector3D(1, 2, 0);
    // Per axis: x = 1 + 2 * -1 = -1, y = 1 + 2 * 2 = 5 and z = 1 + 2 * 1 = 3, so a negative factor
    // mirrors about the centre.
    QTest::newRow("per axis mirrors about centre") << false << DVector3D(-1, 2, 1) << DVector3D(1, 1, 1)
                                                   << DVector3D(3, 3, 3) << DVector3D(-1, 5, 3);
}

void TestTransform::scaleAboutCentre()
{
    QFETCH(bool, uniform);
    QFETCH(DVector3D, factors);
    QFETCH(DVector3D, centre);
    QFETCH(DVector3D, point);
    QFETCH(DVector3D, expected);

    CTransform t;
    if (uniform)
        t.appendScale(factors.x, centre);
    else
        t.appendScale(factors, centre);
    QCOMPARE(t.m_matrix.Map(point), expected);
    verifyConsistent(t);
}

void TestTransform::compositionAgainstIndependentMatrices()
{
    // Rotate about Z by a quarter turn, then translate: (1,0,0) -> (1,1,0).
    CTransform t;
    // The point shows the order of the steps. Turning first gives (0,1,0) and then (1,1,0);
    // translating first would give (2,0,0) and then (0,2,0).
    t.appendRotation(AXIS_Z, M_PI / 2);
    t.appendTransform(fromMatrix(translation(1, 0, 0)));
    QVERIFY(nearlyEqual(t.m_matrix.Map(DVector3D(1, 0, 0)), DVector3D(1, 1, 0)));
    verifyConsistent(t);

    // A longer chain against matrices written out by hand and multiplied in
    // the order the steps apply (last step leftmost).
    CTransform chain;
    chain.appendScale(2.0, DVector3D(1, 2, 3));
    chain.appendRotation(AXIS_X, M_PI / 2);
    chain.appendTransform(fromMatrix(translation(-1, 4, 0.5)));
    chain.appendRotation(AXIS_Y, -M_PI / 2);
    chain.appendScale(DVector3D(1, 3, 0.5), DVector3D());
    verifyConsistent(chain);

    // Scaling by 2 about the centre c moves a point p to 2p - c, hence the last column of -1, -2
    // and -3.
    const DMatrix4x4 scaleAbout(2, 0, 0, -1, 0, 2, 0, -2, 0, 0, 2, -3, 0, 0, 0, 1);
    const DMatrix4x4 rotX(1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1);
    const DMatrix4x4 rotYneg(0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1);
    const DMatrix4x4 scaleAxes(1, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0.5, 0, 0, 0, 0, 1);
    // Points are column vectors, so the rightmost matrix acts first. Swapping factors here would
    // describe a different chain.
    const DMatrix4x4 expected = scaleAxes * rotYneg * translation(-1, 4, 0.5) * rotX * scaleAbout;
    QVERIFY(nearlyEqual(chain.m_matrix, expected));

    // The same chain step by step on a point.
    DVector3D p(0.5, -1, 2);
    // The point runs through (0,-4,1), (0,-1,-4), (-1,3,-3.5) and (3.5,3,-1) to (3.5,9,-0.5). This
    // uses no matrix product, so a wrong multiplication order in both matrices above would still
    // be noticed.
    p = DVector3D(1, 2, 3) + (p - DVector3D(1, 2, 3)) * 2.0; // scale about centre
    p = DVector3D(p.x, -p.z, p.y);                           // +90 about X
    p = p + DVector3D(-1, 4, 0.5);
    p = DVector3D(-p.z, p.y, p.x);                           // -90 about Y
    p = p * DVector3D(1, 3, 0.5);
    QVERIFY(nearlyEqual(chain.m_matrix.Map(DVector3D(0.5, -1, 2)), p));

    // Identity after undoing everything.
    CTransform back = chain;
    // Appended last, the inverse multiplies from the left and cancels the chain. Had the inversion
    // failed, the null flag would yield the identity and back would still equal chain, failing the
    // next check.
    back.appendTransform(chain.getInvert(nullptr));
    QVERIFY(nearlyEqual(back.m_matrix, DMatrix4x4()));
}

void TestTransform::quarterTurns_data()
{
    QTest::addColumn<int>("axis");
    QTest::addColumn<DVector3D>("expected");
    QTest::newRow("X") << int(AXIS_X) << DVector3D(1, -3, 2);
    QTest::newRow("Y") << int(AXIS_Y) << DVector3D(3, 2, -1);
    QTest::newRow("Z") << int(AXIS_Z) << DVector3D(-2, 1, 3);
}

void TestTransform::quarterTurns()
{
    QFETCH(int, axis);
    QFETCH(DVector3D, expected);
    const DVector3D p(1, 2, 3);
    // Rotate90 is compared directly, without the tolerance that Rotate and the matrix need for
    // their sine and cosine. About X, (1,2,3) becomes (1,-3,2): x stays, y takes -z and z takes y.
    QCOMPARE(CTransform::Rotate90(Axis_e(axis), p), expected);
    QVERIFY(nearlyEqual(CTransform::Rotate(M_PI / 2, Axis_e(axis), p), expected));
    CTransform t;
    t.appendRotation(Axis_e(axis), M_PI / 2);
    QVERIFY(nearlyEqual(t.m_matrix.Map(p), expected));
    // With the axis value 7 the point is returned unchanged.
    QCOMPARE(CTransform::Rotate90(Axis_e(7), p), p);
}

void TestTransform::inverse()
{
    CTransform t;
    t.appendScale(DVector3D(2, 4, 8), DVector3D(1, 1, 1));
    t.appendRotation(AXIS_Z, 0.4);
    // The flag starts false here and is set to true before the singular case, so both outcomes
    // must be written by the call itself.
    bool ok = false;
    const CTransform inv = t.getInvert(&ok);
    QVERIFY(ok);
    verifyConsistent(inv);
    const DVector3D p(3, -7, 0.25);
    QVERIFY(nearlyEqual(inv.m_matrix.Map(t.m_matrix.Map(p)), p));

    // Singular: with a flag the result is an unchanged copy; without, the identity.
    const DMatrix4x4 singular(1, 2, 3, 4, 0, 0, 0, 0, 5, 6, 7, 8, 0, 0, 0, 1);
    const CTransform s = fromMatrix(singular);
    ok = true;
    const CTransform copy = s.getInvert(&ok);
    QVERIFY(!ok);
    QCOMPARE(copy.m_matrix, singular);
    // The returned copy must also keep the flag of its source, since callers could otherwise take
    // it for an identity.
    QVERIFY(!copy.m_bIdentity);
    const CTransform identity = s.getInvert(nullptr);
    QVERIFY(identity.m_bIdentity);
    QVERIFY(identity.m_matrix.isIdentity());
    verifyConsistent(identity);
}

void TestTransform::identification()
{
    // References computed independently by chaining MD5 digests in Python.
    QCOMPARE(CTransform().getIdentification(), QStringLiteral("922399e06eaffff5359d44849782d0cb"));
    QCOMPARE(fromMatrix(translation(1.5, -2, 1e-7)).getIdentification(),
             QStringLiteral("f25cc96cc94077e412c980ecd2414d31"));

    // The text is deliberately coarser than the matrix. Offsets that differ by 8e-8 share one
    // identification, while a difference of 1e-3 gives another.
    const CTransform a = fromMatrix(translation(1.23456789, 0, 0));
    const CTransform b = fromMatrix(translation(1.23456781, 0, 0)); // eighth digit differs
    const CTransform c = fromMatrix(translation(1.23556789, 0, 0)); // differs by 1e-3
    QCOMPARE(a.getIdentification(), b.getIdentification());
    QVERIFY(a.getIdentification() != c.getIdentification());
}

void TestTransform::shaderMatrixWidened()
{
    QMatrix4x4 q;
    q.translate(1.5f, 2.0f, -3.0f);
    // QMatrix4x4 multiplies each call from the right, so the scale acts on a point before the
    // translation and the offsets stay 1.5, 2 and -3.
    q.scale(0.25f);
    CTransform t;
    t.setShaderMatrix(q);
    // These numbers are exactly representable as floats, so widening them to double loses nothing
    // and the matrices can be compared directly.
    QCOMPARE(t.m_matrix, DMatrix4x4(0.25, 0, 0, 1.5, 0, 0.25, 0, 2, 0, 0, 0.25, -3, 0, 0, 0, 1));
    verifyConsistent(t);
    // Setting an identity after another matrix shows that the flag is worked out anew on each call
    // and can become true again.
    t.setShaderMatrix(QMatrix4x4());
    QVERIFY(t.m_bIdentity);
}

} // namespace tst_transform

using tst_transform::TestTransform;

QTEST_GUILESS_MAIN(TestTransform)
#include "tst_transform.moc"
