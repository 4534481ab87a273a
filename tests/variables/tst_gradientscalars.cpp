// Velocity-gradient quantities, point by point and over runs of tensors, the
// symmetric 3x3 eigenvalue solver (checked against numpy on many random and
// near-degenerate matrices) and point reads of a held gradient field.
#include "variables/gradientfield.h"
#include "variables/gradientfieldgather.h"
#include "variables/gradientscalars.h"

#include "support/peers.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

// QTest data columns carry values inside QVariant, so the enum needs a metatype before addColumn
// and QFETCH can use it.
Q_DECLARE_METATYPE(GradientScalarKind_e)

namespace
{

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// A QVector of double needs no metatype declaration of its own, because Qt handles sequential
// containers of known types.
typedef QVector<double> Values;

// A field whose component c, axis d holds 100c + 10d + point at each point.
class CTestGradientField : public IGradientField
{
public:
    // Arrays are appended component by component, so component c, axis d sits at index 3c + d.
    // With c = 1, d = 2, point 3 that is array 5, holding 100 + 20 + 3 = 123. Every expected value
    // in gather() follows from this formula.
    CTestGradientField(qint64 points, int components) : m_points(points), m_components(components)
    {
        for (int c = 0; c < components; ++c)
            for (int d = 0; d < 3; ++d) {
                QVector<double> values(static_cast<int>(points));
                for (int p = 0; p < points; ++p)
                    values[p] = 100 * c + 10 * d + p;
                m_arrays.append(values);
            }
    }
    // A field built with no component has no arrays and counts as invalid, whatever its point
    // count.
    bool getIsValid() const override { return !m_arrays.isEmpty(); }
    qint64 getPointCount() const override { return m_points; }
    int getComponentCount() const override { return m_components; }
    // There is no range check here, unlike in getComponentArray(): the caller must pass a point
    // and a component that exist.
    void getGradient(qint64 point, int component, double* out) const override
    {
        for (int d = 0; d < 3; ++d)
            out[d] = m_arrays.at(3 * component + d).at(int(point));
    }
    // The pointer is borrowed. It stays good for the field's whole life, since the arrays are not
    // changed after the constructor.
    const double* getComponentArray(int component, int axis) const override
    {
        if (component < 0 || component >= m_components || axis < 0 || axis > 2)
            return nullptr;
        return m_arrays.at(3 * component + axis).constData();
    }
    qint64 getMemoryUsage() const override { return 0; }

private:
    qint64 m_points;
    int m_components;
    QVector<QVector<double>> m_arrays;
};

// Random rotation from a normalised quaternion.
void randomRotation(std::mt19937_64& rng, double* r)
{
    // Four independent normal draws have no preferred direction, so the normalised quaternion
    // gives rotations that favour no axis.
    std::normal_distribution<double> normal;
    double q[4];
    double length = 0;
    for (double& x : q) {
        x = normal(rng);
        length += x * x;
    }
    length = std::sqrt(length);
    const double w = q[0] / length, x = q[1] / length, y = q[2] / length, z = q[3] / length;
    // Row-major matrix of the unit quaternion; w = 1 with x = y = z = 0 gives the identity. It is
    // a rotation only because the quaternion was divided by its length first.
    const double m[9] = {1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w),
                         2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w),
                         2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)};
    std::copy(m, m + 9, r);
}

// R diag(l) R^T, symmetrised exactly.
void rotatedDiagonal(const double* r, const double* l, double* a)
{
    // Each entry on or above the diagonal is computed once and copied to its mirror place.
    // Computing both would multiply the factors in a different order, and rounding could leave a
    // matrix that is not exactly symmetric.
    for (int i = 0; i < 3; ++i)
        for (int j = i; j < 3; ++j) {
            double sum = 0;
            for (int k = 0; k < 3; ++k)
                sum += r[3 * i + k] * l[k] * r[3 * j + k];
            a[3 * i + j] = a[3 * j + i] = sum;
        }
}

// Random matrices of every kind the solver meets: general ones over many
// scales, pairs and triples of nearly equal eigenvalues, nearly diagonal ones
// around the diagonal shortcut's threshold, and singular ones.
QVector<double> makeMatrices(int count)
{
    // The fixed seed repeats the same sequence in each run, so the matrix number in a failure
    // message can be looked up again.
    std::mt19937_64 rng(20240611);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<int> pick(0, 7);
    const double gaps[] = {0, 1e-16, 1e-14, 1e-12, 1e-10, 1e-8, 1e-6, 1e-4};
    QVector<double> all(9 * count);
    for (int n = 0; n < count; ++n) {
        double* a = all.data() + 9 * n;
        // The exponent runs from -6 to 6, so the scales span 1e-6 to 1e6.
        const double scale = std::pow(10.0, 6 * unit(rng));
        double r[9], l[3];
        // Of every five matrices two are general, and one each goes to the pair, the triple and
        // the last kind.
        switch (n % 5) {
        case 0:
        case 1:
            for (int i = 0; i < 3; ++i)
                for (int j = i; j < 3; ++j)
                    a[3 * i + j] = a[3 * j + i] = scale * unit(rng);
            break;
        case 2: {    // two nearly equal eigenvalues
            randomRotation(rng, r);
            l[0] = scale * unit(rng);
            // The gap is relative to the first eigenvalue: with l[0] = 2, a gap of 1e-8 and a draw
            // of 0.5 the second is 2.00000001. A gap of 0 gives exactly equal values, and 1e-16
            // mostly does too, because the sum rounds to 1.
            l[1] = l[0] * (1 + gaps[pick(rng)] * unit(rng));
            l[2] = scale * unit(rng);
            rotatedDiagonal(r, l, a);
            break;
        }
        case 3: {    // three nearly equal eigenvalues
            randomRotation(rng, r);
            l[0] = scale * unit(rng);
            l[1] = l[0] * (1 + gaps[pick(rng)] * unit(rng));
            l[2] = l[0] * (1 + gaps[pick(rng)] * unit(rng));
            rotatedDiagonal(r, l, a);
            break;
        }
        default: {   // nearly diagonal, or singular
            // Indices 0, 4 and 8 are the diagonal of a row-major 3x3 matrix.
            for (int i = 0; i < 3; ++i)
                a[4 * i] = scale * unit(rng);
            // Off-diagonal entries are at most 1e-8 down to 1e-18 of the scale, which puts them on
            // both sides of the point where they vanish against the diagonal in double precision.
            const double off = scale * std::pow(10.0, -8 - 10 * std::fabs(unit(rng)));
            a[1] = a[3] = off * unit(rng);
            a[2] = a[6] = off * unit(rng);
            a[5] = a[7] = off * unit(rng);
            // This branch sees n = 4, 9, 14, 19 and so on. Even numbers keep the nearly diagonal
            // matrix; for odd ones rotatedDiagonal() overwrites all nine entries with a matrix
            // that has one zero eigenvalue, singular up to rounding.
            if (n % 2) {
                randomRotation(rng, r);
                l[0] = scale * unit(rng);
                l[1] = scale * unit(rng);
                l[2] = 0;
                rotatedDiagonal(r, l, a);
            }
            break;
        }
        }
    }
    return all;
}

} // namespace

// QtTest runs the private slots in the order they are declared; a slot whose name ends in _data
// fills the rows for the slot of the same name without the suffix.
class TestGradientScalars : public QObject
{
    Q_OBJECT

private slots:
    void kinds_data();
    void kinds();
    void runsGiveEachPointsValue_data();
    void runsGiveEachPointsValue();
    void eigenvalueCases_data();
    void eigenvalueCases();
    void eigenvaluesAgreeWithNumpy();
    void gather();
};

// Rows of the tensor are velocity components and columns are axes, so the rotation has du/dy = -1
// and dv/dx = 1, and its vorticity along z is 1 - (-1) = 2. Its square is diag(-1, -1, 0), whose
// trace of -2 gives Q = 1. The middle eigenvalue of the squared strain and rotation parts added
// together is -1. For the strain the signs turn round.
void TestGradientScalars::kinds_data()
{
    QTest::addColumn<GradientScalarKind_e>("kind");
    QTest::addColumn<Values>("tensor");
    QTest::addColumn<Values>("velocity");
    QTest::addColumn<double>("expected");

    const Values rotation = {0, -1, 0, 1, 0, 0, 0, 0, 0};
    const Values strain = {1, 0, 0, 0, -1, 0, 0, 0, 0};
    const Values none = {0, 0, 0};
    const Values up = {0, 0, 2};
    QTest::newRow("rotation: Q") << GradientScalarQCriterion << rotation << none << 1.0;
    QTest::newRow("rotation: lambda-2") << GradientScalarLambda2 << rotation << none << -1.0;
    QTest::newRow("rotation: vorticity reads its magnitude") << GradientScalarVorticity << rotation << none << 2.0;
    QTest::newRow("rotation: vorticity magnitude") << GradientScalarVorticityMagnitude << rotation << none << 2.0;
    QTest::newRow("strain: Q") << GradientScalarQCriterion << strain << none << -1.0;
    QTest::newRow("strain: lambda-2") << GradientScalarLambda2 << strain << none << 1.0;
    // Vorticity (0, 0, 2) times velocity (0, 0, 2) gives 4; divided by the two lengths, 2 and 2,
    // the normalised value is 1.
    QTest::newRow("helicity") << GradientScalarHelicity << rotation << up << 4.0;
    QTest::newRow("normalized helicity, aligned") << GradientScalarNormalizedHelicity << rotation << up << 1.0;
    // With no velocity, or no vorticity in the next row, the division by the lengths would be 0 /
    // 0. The expected result is 0, not NaN.
    QTest::newRow("normalized helicity, no velocity") << GradientScalarNormalizedHelicity << rotation << none << 0.0;
    QTest::newRow("normalized helicity, no vorticity") << GradientScalarNormalizedHelicity << strain << up << 0.0;
    // Numbers that name no kind must give 0, even though this tensor and velocity have nonzero
    // quantities.
    QTest::newRow("kind -1") << GradientScalarKind_e(-1) << rotation << up << 0.0;
    QTest::newRow("kind 6") << GradientScalarKind_e(6) << rotation << up << 0.0;
    // A NaN has to come through to the caller and must not turn into an ordinary number in the
    // eigenvalue solver.
    QTest::newRow("lambda-2 of a NaN entry") << GradientScalarLambda2 << Values({1, 0, 0, 0, kNaN, 0, 0, 0, 1}) << none << kNaN;
}

void TestGradientScalars::kinds()
{
    QFETCH(GradientScalarKind_e, kind);
    QFETCH(Values, tensor);
    QFETCH(Values, velocity);
    QFETCH(double, expected);
    const double value = gradientScalarFromTensor(kind, tensor.constData(), velocity.constData());
    // NaN compares unequal to everything, itself included, so the tolerance test below could never
    // pass for it.
    if (std::isnan(expected))
        QVERIFY(std::isnan(value));
    else
        QVERIFY2(std::fabs(value - expected) <= 1e-14, qPrintable(QString::number(value, 'g', 17)));
}

void TestGradientScalars::runsGiveEachPointsValue_data()
{
    QTest::addColumn<GradientScalarKind_e>("kind");
    QTest::addColumn<bool>("withVelocity");
    QTest::newRow("Q-criterion") << GradientScalarQCriterion << true;
    QTest::newRow("lambda-2") << GradientScalarLambda2 << true;
    QTest::newRow("vorticity, its components") << GradientScalarVorticity << true;
    QTest::newRow("vorticity magnitude") << GradientScalarVorticityMagnitude << true;
    QTest::newRow("helicity") << GradientScalarHelicity << true;
    // Here the third velocity array is a null pointer, which the run has to treat as w = 0 at each
    // point.
    QTest::newRow("helicity, no w component") << GradientScalarHelicity << false;
    QTest::newRow("normalized helicity") << GradientScalarNormalizedHelicity << true;
}

// A run of tensors laid out entry by entry gives, point for point and to
// the bit, what the point's own tensor gives: random tensors, a zero one,
// one with an infinite and one with a NaN entry, over a count that is no
// multiple of a vector's lanes.
void TestGradientScalars::runsGiveEachPointsValue()
{
    QFETCH(GradientScalarKind_e, kind);
    QFETCH(bool, withVelocity);
    // The stride is larger than the count, so each entry's values are followed by three unused
    // places. A count of 37 leaves a remainder for 2, 4 and 8 lanes (37 = 4 * 8 + 5), which makes
    // the leftover points part of the test.
    const qint64 count = 37, stride = 40;
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> uniform(-3.0, 3.0);
    // Entry e of point p lies at e * stride + p, so entry 5 of point 11 is at 211. The unused
    // places keep -99, which would spoil the results if the run stepped by the count or read past
    // it.
    std::vector<double> tensors(size_t(9 * stride), -99.0), u(count), v(count), w(count);
    for (qint64 p = 0; p < count; ++p) {
        for (int e = 0; e < 9; ++e)
            tensors[size_t(e * stride + p)] = p == 3 ? 0.0 : uniform(rng);
        u[size_t(p)] = uniform(rng);
        v[size_t(p)] = uniform(rng);
        w[size_t(p)] = uniform(rng);
    }
    tensors[size_t(5 * stride + 11)] = kInf;
    tensors[size_t(1 * stride + 20)] = kNaN;
    // Velocity comes as one array per component, unlike the single three-value vector that
    // gradientScalarFromTensor() takes.
    const double* velocity[3] = {u.data(), v.data(), withVelocity ? w.data() : nullptr};
    std::vector<double> out[3] = {std::vector<double>(count), std::vector<double>(count), std::vector<double>(count)};
    double* outputs[3] = {out[0].data(), out[1].data(), out[2].data()};
    gradientQuantityOfRun(kind, count, tensors.data(), stride, velocity, outputs);
    QCOMPARE(gradientQuantityArrayCount(kind), kind == GradientScalarVorticity ? 3 : 1);
    // The bytes are compared, so 0.0 and -0.0 count as different. NaNs are matched by being NaN,
    // as their bits may differ between two ways of computing them.
    auto same = [](double a, double b) { return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, 8) == 0; };
    for (qint64 p = 0; p < count; ++p) {
        double t[9];
        for (int e = 0; e < 9; ++e)
            t[e] = tensors[size_t(e * stride + p)];
        const double at[3] = {u[size_t(p)], v[size_t(p)], withVelocity ? w[size_t(p)] : 0.0};
        const QByteArray where = QByteArray::number(p);
        if (kind == GradientScalarVorticity) {
            // For this kind gradientScalarFromTensor() gives the magnitude, so the components are
            // written out here: dw/dy - dv/dz, du/dz - dw/dx, dv/dx - du/dy.
            const double expected[3] = {t[7] - t[5], t[2] - t[6], t[3] - t[1]};
            for (int c = 0; c < 3; ++c)
                QVERIFY2(same(out[c][size_t(p)], expected[c]), where.constData());
        } else {
            QVERIFY2(same(out[0][size_t(p)], gradientScalarFromTensor(kind, t, at)), where.constData());
        }
    }
}

// Eigenvalues are expected largest first. In the general case the upper 2x2 block gives 2 + 1 and
// 2 - 1, and the lone diagonal entry gives 5, hence 5, 3, 1.
void TestGradientScalars::eigenvalueCases_data()
{
    QTest::addColumn<Values>("matrix");
    QTest::addColumn<bool>("finite");
    QTest::addColumn<Values>("expected");

    QTest::newRow("zero matrix") << Values(9, 0.0) << true << Values({0, 0, 0});
    QTest::newRow("diagonal, unsorted") << Values({1, 0, 0, 0, 3, 0, 0, 0, 2}) << true << Values({3, 2, 1});
    QTest::newRow("general") << Values({2, 1, 0, 1, 2, 0, 0, 0, 5}) << true << Values({5, 3, 1});
    QTest::newRow("infinite entry") << Values({kInf, 1, 0, 1, 2, 0, 0, 0, 5}) << false << Values();
    QTest::newRow("NaN entry") << Values({1, kNaN, 0, kNaN, 2, 0, 0, 0, 5}) << false << Values();
}

void TestGradientScalars::eigenvalueCases()
{
    QFETCH(Values, matrix);
    QFETCH(bool, finite);
    QFETCH(Values, expected);
    double e[3];
    QCOMPARE(symmetricEigenvalues3(matrix.constData(), e), finite);
    // For a refused matrix the expected list is empty, so the loop does not run and e, which may
    // hold nothing, is not read.
    for (int i = 0; i < expected.size(); ++i)
        QVERIFY2(std::fabs(e[i] - expected.at(i)) <= 1e-14, qPrintable(QString::number(e[i], 'g', 17)));
}

void TestGradientScalars::eigenvaluesAgreeWithNumpy()
{
    const QString python = QStringLiteral("/usr/bin/python3");
    REQUIRE_PYTHON_MODULES("numpy");

    const int count = 100000;
    const QVector<double> matrices = makeMatrices(count);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString input = dir.filePath(QStringLiteral("matrices.f64"));
    const QString output = dir.filePath(QStringLiteral("eigenvalues.f64"));
    QFile file(input);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The file is the bare doubles in the machine's byte order, nine per matrix: 100000 * 72 =
    // 7200000 bytes.
    const qint64 bytes = qint64(matrices.size()) * 8;
    QCOMPARE(file.write(reinterpret_cast<const char*>(matrices.constData()), bytes), bytes);
    // Closing writes out what is still buffered; the script must not start on a file that is only
    // partly there.
    file.close();

    QProcess run;
    run.start(python, {QStringLiteral(ORVEL_SOURCE_DIR "/tests/variables/eigvalsh.py"), input, output});
    // This is false if the script could not be started or is still running after two minutes.
    QVERIFY(run.waitForFinished(120000));
    QVERIFY2(run.exitCode() == 0, run.readAllStandardError().constData());
    QFile result(output);
    QVERIFY(result.open(QIODevice::ReadOnly));
    const QByteArray data = result.readAll();
    // Three doubles per matrix make 2400000 bytes. The size is checked before the cast so that the
    // loop below stays inside the data.
    QCOMPARE(data.size(), count * 3 * 8);
    const double* reference = reinterpret_cast<const double*>(data.constData());

    int failures = 0;
    double worst = 0;
    QString firstFailure;
    for (int n = 0; n < count; ++n) {
        const double* a = matrices.constData() + 9 * n;
        const double* ref = reference + 3 * n;
        double e[3];
        const bool ok = symmetricEigenvalues3(a, e);
        // The error is measured against the largest eigenvalue by size, because rounding in the
        // matrix entries alone can move a small eigenvalue by that order. An error of 1e-5 beside
        // an eigenvalue of 1e6 counts as 1e-11.
        const double largest = std::max({std::fabs(ref[0]), std::fabs(ref[1]), std::fabs(ref[2])});
        double error = 0;
        // Values are paired by index, so the script's output must be in the solver's order,
        // largest first.
        for (int i = 0; i < 3; ++i)
            error = std::max(error, std::fabs(e[i] - ref[i]));
        // A matrix whose eigenvalues are all zero has no scale to divide by, so its error is taken
        // as it is.
        const double relative = largest > 0 ? error / largest : error;
        worst = std::max(worst, relative);
        if (!ok || !(relative <= 1e-9)) {
            // All failures are counted, but the text is built for the first one alone. Seventeen
            // digits are enough to restore the exact doubles.
            if (failures++ == 0)
                firstFailure = QStringLiteral("matrix %1: (%2, %3, %4), numpy (%5, %6, %7)").arg(n)
                    .arg(e[0], 0, 'g', 17).arg(e[1], 0, 'g', 17).arg(e[2], 0, 'g', 17)
                    .arg(ref[0], 0, 'g', 17).arg(ref[1], 0, 'g', 17).arg(ref[2], 0, 'g', 17);
        }
    }
    qInfo("worst error relative to the largest eigenvalue: %g", worst);
    QVERIFY2(failures == 0, qPrintable(QStringLiteral("%1 matrices disagree; first %2").arg(failures).arg(firstFailure)));
}

// Follows one gather through its states: empty, refusing a null field, holding one field,
// replacing it by another, and released. Without a field, or for a point outside it, gather() must
// still write all nine values, as zeros.
void TestGradientScalars::gather()
{
    CGradientFieldGather gather;
    double out[9];
    gather.gather(0, out);   // nothing held
    QCOMPARE(Values(out, out + 9), Values(9, 0.0));
    QVERIFY(!gather.hold(nullptr));
    QCOMPARE(gather.getPointCount(), qint64(0));

    // Two components: rows 0 and 1 from the field, row 2 zero.
    const CTestGradientField two(4, 2);
    // hold() borrows the field, which lives on this function's stack, so the field must stay alive
    // while it is held.
    QVERIFY(gather.hold(&two));
    QCOMPARE(gather.getPointCount(), qint64(4));
    gather.gather(3, out);
    QCOMPARE(Values(out, out + 9), Values({3, 13, 23, 103, 113, 123, 0, 0, 0}));
    // The points just outside both ends, -1 and 4 of 0 to 3, must give zeros and not a read
    // outside the arrays.
    gather.gather(-1, out);
    QCOMPARE(Values(out, out + 9), Values(9, 0.0));
    gather.gather(4, out);
    QCOMPARE(Values(out, out + 9), Values(9, 0.0));

    // More than three components: only the first three count, as the tensor's rows.
    const CTestGradientField four(2, 4);
    // Holding a second field replaces the first with no release() in between.
    QVERIFY(gather.hold(&four));
    gather.gather(1, out);
    QCOMPARE(Values(out, out + 9), Values({1, 11, 21, 101, 111, 121, 201, 211, 221}));
    double tensor[9];
    // The field's own tensor read has to follow the same rules as the gather: at most three rows,
    // and zeros for a missing one.
    four.getVelocityTensor(1, tensor);
    QCOMPARE(Values(tensor, tensor + 9), Values(out, out + 9));
    two.getVelocityTensor(1, tensor);
    QCOMPARE(Values(tensor + 6, tensor + 9), Values(3, 0.0));

    // Released while both fields still exist: they are declared after the gather, so they are
    // destroyed before it.
    gather.release();
    QVERIFY(!gather.getField());
    gather.gather(0, out);
    QCOMPARE(Values(out, out + 9), Values(9, 0.0));
}

// The class has Q_OBJECT in a source file, so the moc output is included below it; the main made
// here runs with a QCoreApplication and needs no display.
QTEST_GUILESS_MAIN(TestGradientScalars)
#include "tst_gradientscalars.moc"
