// Gradient fields of structured blocks and unstructured meshes: exactness on
// linear fields for every block shape, degenerate geometry, the least-squares
// fit on tetrahedral and flat meshes, parallel against serial computation,
// node adjacency building, and agreement with VTK's vtkGradientFilter on a
// curved Plot3D block and on the shared Plot3D and CGNS files.
#include "support/meshfixtures.h"

#include "variables/gradientfieldgather.h"
#include "variables/gradientscalars.h"
#include "variables/nodeadjacencycache.h"
#include "variables/structuredgradientfield.h"
#include "variables/unstructuredgradientfield.h"

#include "io/dataservices.h"
#include "io/gridio.h"
#include "io/solutionio.h"
#include "model/griddoubleprecision.h"
#include "model/gridsingleprecision.h"
#include "model/solutiondoubleprecision.h"
#include "model/solutionsingleprecision.h"

#include "support/peers.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <mutex>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <random>

namespace
{

// Builds small blocks and meshes whose gradients are known in advance, computes them with
// CStructuredGradientField or CUnstructuredGradientField, and compares point by point. Structured
// cases start from an SBlock, which turns an index mapping into coordinates and samples a function
// on them; unstructured cases need a mesh and its neighbour rows before compute() can run. Linear
// functions give exact answers, while nonlinear ones serve the comparisons of one path of
// computation against another, where equality is bit for bit. The last test sends its block
// through a Python script, run by this interpreter, and reads back reference values.
const char* kPython = "/usr/bin/python3";

using Mapping = std::function<void(qint64, qint64, qint64, double*)>;

// Coordinates of a block from a mapping of its 0-based (i, j, k).
struct SBlock
{
    // Points along i, j and k. A 1 marks a flat direction.
    IVector3D dimension;
    // One entry per point, all three in the same order, so that one index p addresses a point and
    // its sampled values.
    QVector<double> x, y, z;

    // Calls the mapping once per point. The mapping has to set all three coordinates, as nothing
    // initialises them.
    SBlock(const IVector3D& d, const Mapping& map) : dimension(d)
    {
        // i runs fastest, then j, then k, so point (i, j, k) lies at i + d.x * (j + d.y * k). The
        // gradient field is given these arrays as they are and must use the same order.
        for (qint64 k = 0; k < d.z; ++k)
            for (qint64 j = 0; j < d.y; ++j)
                for (qint64 i = 0; i < d.x; ++i) {
                    double p[3];
                    map(i, j, k, p);
                    x.append(p[0]);
                    y.append(p[1]);
                    z.append(p[2]);
                }
    }
    qint64 size() const { return x.size(); }
    // Evaluates f at the physical coordinates, not at the indices, so the derivatives expected by
    // the tests are those of f itself.
    QVector<double> sample(const std::function<double(double, double, double)>& f) const
    {
        QVector<double> values;
        for (int p = 0; p < x.size(); ++p)
            values.append(f(x[p], y[p], z[p]));
        return values;
    }
};

// A smooth mapping in which each coordinate depends on two indices, so grid lines are neither
// straight nor perpendicular. For (2, 1, 0) it gives about (0.2298, 0.104, 0.001). Code that
// ignored the cross terms between directions would give wrong gradients here.
void curved(qint64 i, qint64 j, qint64 k, double* p)
{
    const double h = 0.1;
    p[0] = i * h + 0.15 * std::sin(2 * j * h);
    p[1] = j * h + 0.1 * (i * h) * (i * h);
    p[2] = k * h + 0.05 * i * j * h * h;
}

// The tolerance is absolute while b is at most 1 in size and relative above that; b is the
// expected value. A NaN in a fails, since the comparison is then false.
bool close(double a, double b, double tolerance)
{
    return std::fabs(a - b) <= tolerance * std::max(1.0, std::fabs(b));
}

// Text for failure messages, with 17 digits so that deviations near rounding level are visible.
QString vec(const double* v)
{
    return QStringLiteral("(%1, %2, %3)").arg(v[0], 0, 'g', 17).arg(v[1], 0, 'g', 17).arg(v[2], 0, 'g', 17);
}

} // namespace

// Lets a std::function travel through a test data column and back out by QFETCH.
Q_DECLARE_METATYPE(Mapping)

namespace QTest
{
// Makes QCOMPARE print both dimensions when they differ. Qt Test frees the returned text with
// delete[], so it has to be a copy made by qstrdup.
template <>
inline char* toString(const IVector3D& v)
{
    return qstrdup(QStringLiteral("(%1, %2, %3)").arg(v.x).arg(v.y).arg(v.z).toUtf8().constData());
}
} // namespace QTest

// The order follows the layers: structured fields, unstructured fields, the streamed forms that
// keep no field, node adjacency, and last the comparison with VTK. Slots ending in _data supply
// the rows for their namesakes.
class TestGradientFields : public QObject
{
    Q_OBJECT

private slots:
    void linearFieldsAreExactOnEveryBlockShape_data();
    void linearFieldsAreExactOnEveryBlockShape();
    void degenerateBlocksGiveZeroGradients_data();
    void degenerateBlocksGiveZeroGradients();
    void missingInputsFailAndLeaveTheFieldEmpty_data();
    void missingInputsFailAndLeaveTheFieldEmpty();
    void readsOutsideTheFieldGiveZeros();
    void solidBodyRotationHasVorticityTwiceTheRate();
    void leastSquaresIsExactForLinearFieldsOnTetrahedra();
    void flatMeshesFitInTheirPlane_data();
    void flatMeshesFitInTheirPlane();
    void isolatedAndCoincidentNodesGetZeroGradients();
    void unstructuredMissingInputsFail();
    void parallelComputationEqualsSerial();
    void streamedTensorsAreTheKeptField_data();
    void streamedTensorsAreTheKeptField();
    void quantitiesAreThoseOfTheStreamedTensors_data();
    void quantitiesAreThoseOfTheStreamedTensors();
    void adjacencyOfCells();
    void adjacencyMatchesAnIndependentEdgeList();
    void structuredAgreesWithVtk_data();
    void structuredAgreesWithVtk();
};

// The rows differ in geometry alone; the sampled function is the same for all of them. The flat
// rows cover each of the three directions in turn.
void TestGradientFields::linearFieldsAreExactOnEveryBlockShape_data()
{
    QTest::addColumn<IVector3D>("dimension");
    QTest::addColumn<Mapping>("map");
    QTest::addColumn<QVector<double>>("expected");
    // f = 3 + 2x - y + 0.5z; a flat block loses the derivative across its plane.
    const Mapping skewed = [](qint64 i, qint64 j, qint64 k, double* p) {
        p[0] = 0.5 * i + 0.2 * j;
        p[1] = 0.25 * j - 0.1 * k;
        p[2] = 0.3 * k + 0.05 * i;
    };
    QTest::newRow("uniform Cartesian 3D block")
        << IVector3D(5, 4, 3)
        << Mapping([](qint64 i, qint64 j, qint64 k, double* p) { p[0] = 0.5 * i; p[1] = 0.25 * j; p[2] = k; })
        << QVector<double>{2, -1, 0.5};
    QTest::newRow("sheared and stretched 3D block") << IVector3D(4, 5, 6) << skewed << QVector<double>{2, -1, 0.5};
    QTest::newRow("curved 3D block") << IVector3D(7, 6, 5) << Mapping(curved) << QVector<double>{2, -1, 0.5};
    // All points share z = 0.7, so f varies with x and y only and the z derivative is expected as
    // 0, not as the 0.5 of the formula.
    QTest::newRow("curved block in x-y, nk = 1")
        << IVector3D(6, 5, 1)
        << Mapping([](qint64 i, qint64 j, qint64, double* p) { p[0] = i + 0.2 * j * j; p[1] = j + 0.1 * i; p[2] = 0.7; })
        << QVector<double>{2, -1, 0};
    QTest::newRow("curved block in x-z, nj = 1")
        << IVector3D(6, 1, 5)
        << Mapping([](qint64 i, qint64, qint64 k, double* p) { p[0] = i + 0.2 * k * k; p[1] = -2; p[2] = k + 0.1 * i; })
        << QVector<double>{2, 0, 0.5};
    QTest::newRow("curved block in y-z, ni = 1")
        << IVector3D(1, 6, 5)
        << Mapping([](qint64, qint64 j, qint64 k, double* p) { p[0] = 4; p[1] = j + 0.2 * k * k; p[2] = k + 0.1 * j; })
        << QVector<double>{0, -1, 0.5};
}

// A linear function can be recovered exactly even on a curved grid. As long as coordinates and
// values are differenced in the same way, the differences of f are 2, -1 and 0.5 times those of x,
// y and z, and solving for the gradient returns these factors up to rounding.
void TestGradientFields::linearFieldsAreExactOnEveryBlockShape()
{
    QFETCH(IVector3D, dimension);
    QFETCH(Mapping, map);
    QFETCH(QVector<double>, expected);
    const SBlock block(dimension, map);
    const QVector<double> f = block.sample([](double x, double y, double z) { return 3 + 2 * x - y + 0.5 * z; });
    const double* components[1] = {f.constData()};
    CStructuredGradientField field;
    QVERIFY(field.compute(dimension, block.x.constData(), block.y.constData(), block.z.constData(), components, 1));
    QCOMPARE(field.getPointCount(), block.size());
    QCOMPARE(field.getDimension(), dimension);
    for (qint64 p = 0; p < block.size(); ++p) {
        double g[3];
        // Reads component 0, the only one passed to compute().
        field.getGradient(p, 0, g);
        for (int d = 0; d < 3; ++d)
            QVERIFY2(close(g[d], expected[d], 1e-12), qPrintable(QStringLiteral("point %1: %2").arg(p).arg(vec(g))));
    }
}

// Each mapping leaves at least one index direction without an independent length, so the system to
// be solved for the gradient is singular.
void TestGradientFields::degenerateBlocksGiveZeroGradients_data()
{
    QTest::addColumn<IVector3D>("dimension");
    QTest::addColumn<Mapping>("map");
    // k is ignored by the mapping: three layers exist by index but coincide in space, so the block
    // has no volume although no dimension is 1.
    QTest::newRow("k-layers all at the same place")
        << IVector3D(4, 3, 3) << Mapping([](qint64 i, qint64 j, qint64, double* p) { p[0] = i; p[1] = j; p[2] = 1; });
    QTest::newRow("a line of points")
        << IVector3D(5, 1, 1) << Mapping([](qint64 i, qint64, qint64, double* p) { p[0] = i; p[1] = 0; p[2] = 0; });
    QTest::newRow("a single point")
        << IVector3D(1, 1, 1) << Mapping([](qint64, qint64, qint64, double* p) { p[0] = p[1] = p[2] = 1; });
    // x and y are both i + j, so the i and j directions are parallel and the flat block has no
    // area.
    QTest::newRow("x-y block folded onto a line")
        << IVector3D(4, 4, 1) << Mapping([](qint64 i, qint64 j, qint64, double* p) { p[0] = i + j; p[1] = i + j; p[2] = 0; });
}

// Degenerate geometry is no failure: compute() succeeds and the values are zero, not infinite or
// NaN. The sampled function has a different slope in each direction, so zeros cannot come from the
// function.
void TestGradientFields::degenerateBlocksGiveZeroGradients()
{
    QFETCH(IVector3D, dimension);
    QFETCH(Mapping, map);
    const SBlock block(dimension, map);
    const QVector<double> f = block.sample([](double x, double y, double z) { return x + 2 * y + 3 * z; });
    const double* components[1] = {f.constData()};
    CStructuredGradientField field;
    QVERIFY(field.compute(dimension, block.x.constData(), block.y.constData(), block.z.constData(), components, 1));
    // Reads the arrays directly, one per axis. QCOMPARE against 0.0 leaves no tolerance, so even a
    // tiny remainder of a division by a nearly zero volume would fail.
    for (int axis = 0; axis < 3; ++axis) {
        const double* values = field.getComponentArray(0, axis);
        QVERIFY(values);
        for (qint64 p = 0; p < block.size(); ++p)
            QCOMPARE(values[p], 0.0);
    }
}

// One fault per row, with the rest of the input valid, so that each check in compute() is reached
// on its own.
void TestGradientFields::missingInputsFailAndLeaveTheFieldEmpty_data()
{
    QTest::addColumn<int>("components");
    QTest::addColumn<bool>("nullCoordinate");
    QTest::addColumn<bool>("nullList");
    QTest::addColumn<IVector3D>("dimension");
    // Zero components, although the list itself is present.
    QTest::newRow("no component") << 0 << false << false << IVector3D(3, 3, 3);
    QTest::newRow("no y coordinates") << 1 << true << false << IVector3D(3, 3, 3);
    QTest::newRow("no component list") << 1 << false << true << IVector3D(3, 3, 3);
    // A zero in one dimension makes the block empty even though the other two are 3.
    QTest::newRow("empty block") << 1 << false << false << IVector3D(3, 0, 3);
}

// Computes a good field first and then a bad one on the same object. Without the first step the
// checks for emptiness would pass on an object that had never held anything.
void TestGradientFields::missingInputsFailAndLeaveTheFieldEmpty()
{
    QFETCH(int, components);
    QFETCH(bool, nullCoordinate);
    QFETCH(bool, nullList);
    QFETCH(IVector3D, dimension);
    const SBlock block(IVector3D(3, 3, 3), curved);
    const QVector<double> f = block.sample([](double x, double, double) { return x; });
    const double* list[1] = {f.constData()};
    CStructuredGradientField field;
    // A field computed before is dropped by the failed computation.
    QVERIFY(field.compute(IVector3D(3, 3, 3), block.x.constData(), block.y.constData(), block.z.constData(), list, 1));
    // The coordinate and value arrays stay those of the 3 x 3 x 3 block; the fault comes from the
    // null pointers, the count or the dimension of the row.
    QVERIFY(!field.compute(dimension, block.x.constData(), nullCoordinate ? nullptr : block.y.constData(),
                           block.z.constData(), nullList ? nullptr : list, components));
    QVERIFY(!field.getIsValid());
    QCOMPARE(field.getPointCount(), qint64(0));
    QCOMPARE(field.getComponentCount(), 0);
    // The memory of the earlier field is given back as well, not merely marked as unused.
    QCOMPARE(field.getMemoryUsage(), qint64(0));
    QVERIFY(!field.getComponentArray(0, 0));
}

// Reading outside the field is defined: numbers come back as 0 and arrays as null pointers, so a
// caller can pass an index that does not exist without checking it first.
void TestGradientFields::readsOutsideTheFieldGiveZeros()
{
    // Two components, the second without values: its gradients are zero and
    // the velocity tensor's third row (no third component) too.
    const SBlock block(IVector3D(4, 3, 2), curved);
    const QVector<double> f = block.sample([](double x, double y, double) { return x - 3 * y; });
    const double* list[2] = {f.constData(), nullptr};
    CStructuredGradientField field;
    QVERIFY(field.compute(block.dimension, block.x.constData(), block.y.constData(), block.z.constData(), list, 2));
    // 24 points, two components with three derivatives each, 8 bytes a value: 1152 bytes. The
    // component without values takes up as much as the other.
    QCOMPARE(field.getMemoryUsage(), qint64(6 * 24 * 8));

    double tensor[9];
    // Addressed by i, j and k. The tensor's first row is the gradient of component 0, (1, -3, 0)
    // for x - 3y.
    field.getVelocityTensor(2, 1, 1, tensor);
    QVERIFY(close(tensor[0], 1, 1e-12) && close(tensor[1], -3, 1e-12) && close(tensor[2], 0, 1e-12));
    for (int e = 3; e < 9; ++e)
        QCOMPARE(tensor[e], 0.0);
    double g[3];
    field.getGradient(2, 1, 1, 0, g);
    // Both forms of addressing have to reach the same number: (2, 1, 1) directly and through
    // getPointIndex(), which is 2 + 4 * (1 + 3 * 1) = 18 with i running fastest.
    QCOMPARE(g[1], field.getComponent(field.getPointIndex(2, 1, 1), 0, 1));

    // Pairs of point and component, each just outside on one side: the points run from 0 to 23,
    // the components from 0 to 1.
    const qint64 outside[][2] = {{-1, 0}, {24, 0}, {0, -1}, {0, 2}};
    for (const auto& read : outside) {
        // Filled with 7 beforehand, so the zeros must have been written by the call.
        g[0] = g[1] = g[2] = 7;
        field.getGradient(read[0], int(read[1]), g);
        QCOMPARE(QVector<double>(g, g + 3), QVector<double>(3, 0.0));
        QCOMPARE(field.getComponent(read[0], int(read[1]), 0), 0.0);
    }
    // The axis is checked too: 0 to 2 are valid, 3 is not.
    QCOMPARE(field.getComponent(0, 0, 3), 0.0);
    QVERIFY(!field.getComponentArray(2, 0));
    QVERIFY(!field.getComponentArray(0, 3));
}

// Runs one set of checks over both kinds of field, since the derived quantities depend on the
// tensor alone and not on how it was obtained.
void TestGradientFields::solidBodyRotationHasVorticityTwiceTheRate()
{
    // u = -w y, v = w x, w = 0: vorticity (0, 0, 2w), Q = w^2, lambda-2 = -w^2.
    const double rate = 1.75;
    // Takes the interface, so the structured and the unstructured field pass through the same
    // code. The gather object has to hold a field before tensors can be taken from it.
    auto check = [rate](const IGradientField& field, qint64 points) {
        CGradientFieldGather gather;
        QVERIFY(gather.hold(&field));
        for (qint64 p = 0; p < points; ++p) {
            double t[9];
            gather.gather(p, t);
            // Vorticity magnitude and Q-criterion are defined by the gradient alone, so a zero
            // velocity will do.
            const double velocity[3] = {0, 0, 0};
            const QString where = QStringLiteral("point %1").arg(p);
            // With a rate of 1.75 the tensor has -1.75 at entry 1 and 1.75 at entry 3, which gives
            // a magnitude of 3.5.
            QVERIFY2(close(gradientScalarFromTensor(GradientScalarVorticityMagnitude, t, velocity), 2 * rate, 1e-9),
                     qPrintable(where));
            // Checks direction and sign as well, which the magnitude cannot: entry 3 minus entry 1
            // is the z component, the other two differences are x and y.
            QVERIFY2(close(t[3] - t[1], 2 * rate, 1e-9) && close(t[7] - t[5], 0, 1e-9) && close(t[2] - t[6], 0, 1e-9),
                     qPrintable(where));
            // Here 1.75 squared, 3.0625: the motion is pure rotation without strain, so Q is
            // positive.
            QVERIFY2(close(gradientScalarFromTensor(GradientScalarQCriterion, t, velocity), rate * rate, 1e-9),
                     qPrintable(where));
            // Without strain the eigenvalues are 0, -3.0625 and -3.0625, and the middle one in
            // order of size is -3.0625.
            QVERIFY2(close(lambda2FromGradient(t), -rate * rate, 1e-9), qPrintable(where));
        }
    };

    const SBlock block(IVector3D(9, 8, 7), curved);
    const QVector<double> u = block.sample([rate](double, double y, double) { return -rate * y; });
    const QVector<double> v = block.sample([rate](double x, double, double) { return rate * x; });
    const QVector<double> w(block.size(), 0.0);
    const double* list[3] = {u.constData(), v.constData(), w.constData()};
    CStructuredGradientField structured;
    QVERIFY(structured.compute(block.dimension, block.x.constData(), block.y.constData(), block.z.constData(), list, 3));
    check(structured, block.size());

    const STetMesh mesh = makeCubeTetMesh(5, 0.3);
    const QVector<double> mu = sample(mesh, [rate](double, double y, double) { return -rate * y; });
    const QVector<double> mv = sample(mesh, [rate](double x, double, double) { return rate * x; });
    // The third component is left null here, where the structured case passes an array of zeros.
    // Both have to give a third row of zeros.
    const double* meshList[3] = {mu.constData(), mv.constData(), nullptr};
    QVector<qint64> offsets, neighbours;
    // The neighbour rows are built from the mesh's edges and must exist before compute(), which
    // gets them as two plain arrays.
    buildEdgeRows(mesh.nodeCount(), tetEdges(mesh), offsets, neighbours);
    CUnstructuredGradientField unstructured;
    QVERIFY(unstructured.compute(mesh.nodeCount(), mesh.x.constData(), mesh.y.constData(), mesh.z.constData(),
                                 meshList, 3, offsets.constData(), neighbours.constData()));
    check(unstructured, mesh.nodeCount());
}

// A least-squares fit reproduces a linear function without error when a node's neighbours span all
// directions, however irregular the mesh. Two components with different slopes also show that the
// results are not mixed up between them.
void TestGradientFields::leastSquaresIsExactForLinearFieldsOnTetrahedra()
{
    const STetMesh mesh = makeCubeTetMesh(6, 0.35);
    const QVector<double> f = sample(mesh, [](double x, double y, double z) { return 1 - 4 * x + 2.5 * y + 3 * z; });
    // Does not depend on y, so the middle derivative is 0 and any leak from the first function's
    // 2.5 would show.
    const QVector<double> g = sample(mesh, [](double x, double, double z) { return x * 0.5 - z; });
    const double* list[2] = {f.constData(), g.constData()};
    QVector<qint64> offsets, neighbours;
    buildEdgeRows(mesh.nodeCount(), tetEdges(mesh), offsets, neighbours);
    CUnstructuredGradientField field;
    QVERIFY(field.compute(mesh.nodeCount(), mesh.x.constData(), mesh.y.constData(), mesh.z.constData(), list, 2,
                          offsets.constData(), neighbours.constData()));
    for (qint64 p = 0; p < mesh.nodeCount(); ++p) {
        double a[3], b[3];
        field.getGradient(p, 0, a);
        field.getGradient(p, 1, b);
        QVERIFY2(close(a[0], -4, 1e-9) && close(a[1], 2.5, 1e-9) && close(a[2], 3, 1e-9),
                 qPrintable(QStringLiteral("node %1: %2").arg(p).arg(vec(a))));
        QVERIFY2(close(b[0], 0.5, 1e-9) && close(b[1], 0, 1e-9) && close(b[2], -1, 1e-9),
                 qPrintable(QStringLiteral("node %1: %2").arg(p).arg(vec(b))));
    }
}

// The normal picks the coordinate that stays constant, so the flat case is tried across each axis.
void TestGradientFields::flatMeshesFitInTheirPlane_data()
{
    QTest::addColumn<QVector<double>>("normal");
    QTest::newRow("triangles in the plane z = 3") << QVector<double>{0, 0, 1};
    QTest::newRow("triangles in the plane y = 3") << QVector<double>{0, 1, 0};
    QTest::newRow("triangles in the plane x = 3") << QVector<double>{1, 0, 0};
}

// With all neighbours in one plane the full three-direction fit has no unique solution. The
// expected answer is the in-plane slope, with 0 across the plane.
void TestGradientFields::flatMeshesFitInTheirPlane()
{
    // A jittered triangulated square put into a coordinate plane; the field
    // is linear in the two in-plane coordinates a and b: f = a + 2b.
    QFETCH(QVector<double>, normal);
    const int n = 6;
    // across is the constant axis, first and second are the remaining two in rising order. For the
    // normal (0, 1, 0) that is across = 1, first = 0, second = 2.
    const int across = normal[0] != 0 ? 0 : (normal[1] != 0 ? 1 : 2);
    const int first = across == 0 ? 1 : 0;
    const int second = across == 2 ? 1 : 2;
    QVector<double> c[3];
    // The fixed seed gives the same mesh on each run, so a failure can be repeated.
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> shift(-0.3, 0.3);
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            // Only interior nodes are moved. The outline stays a square, and shifts of at most 0.3
            // keep neighbours, which are 1 apart, from meeting.
            const bool interior = i > 0 && j > 0 && i < n && j < n;
            c[first].append(i + (interior ? shift(rng) : 0.0));
            c[second].append(j + (interior ? shift(rng) : 0.0));
            c[across].append(3.0);
        }
    QVector<QPair<qint64, qint64>> edges;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            // Rows hold n + 1 = 7 nodes, so the square at i = 2, j = 1 has a = 9, b = 10, d = 16
            // and e = 17. The edge from b to d is the diagonal that makes two triangles of it.
            const qint64 a = i + j * (n + 1), b = a + 1, d = a + n + 1, e = d + 1;
            edges << qMakePair(a, b) << qMakePair(a, d) << qMakePair(b, d) << qMakePair(b, e) << qMakePair(d, e);
        }
    QVector<double> f;
    for (int p = 0; p < c[0].size(); ++p)
        f.append(c[first][p] + 2 * c[second][p]);
    const double* list[1] = {f.constData()};
    QVector<qint64> offsets, neighbours;
    buildEdgeRows(c[0].size(), edges, offsets, neighbours);
    CUnstructuredGradientField field;
    QVERIFY(field.compute(c[0].size(), c[0].constData(), c[1].constData(), c[2].constData(), list, 1,
                          offsets.constData(), neighbours.constData()));
    double expected[3] = {0, 0, 0};
    // The slopes of a + 2b land on whichever axes the plane uses, for instance (1, 0, 2) for y =
    // 3.
    expected[first] = 1;
    expected[second] = 2;
    for (qint64 p = 0; p < c[0].size(); ++p) {
        double g[3];
        field.getGradient(p, 0, g);
        for (int d = 0; d < 3; ++d)
            QVERIFY2(close(g[d], expected[d], 1e-9), qPrintable(QStringLiteral("node %1: %2").arg(p).arg(vec(g))));
    }
}

void TestGradientFields::isolatedAndCoincidentNodesGetZeroGradients()
{
    // Node 0 has no neighbours; node 1's only neighbour (2) sits on it; nodes
    // 3..6 form a tetrahedron, with neighbours out of range listed as well and
    // node 3 listing only 4 and 5.
    const QVector<double> x{0, 1, 1, 0, 1, 0, 0}, y{0, 1, 1, 0, 0, 1, 0}, z{0, 1, 1, 0, 0, 0, 1};
    // Node p's neighbours are the entries from offsets[p] up to, but not including, offsets[p +
    // 1]. Node 0 has 0 to 0, so none; node 3 has 2 to 5, the entries 4, 5 and 99.
    const QVector<qint64> offsets{0, 0, 1, 2, 5, 8, 11, 14};
    // The 99 and the -1 name no node of the seven. They have to be passed over without spoiling
    // the fit from the remaining neighbours.
    const QVector<qint64> neighbours{2, 1, 4, 5, 99, 3, 5, 6, 3, 4, 6, 3, 4, -1};
    QVector<double> f;
    for (int p = 0; p < x.size(); ++p)
        f.append(2 * x[p] + 3 * y[p] - z[p]);
    const double* list[1] = {f.constData()};
    CUnstructuredGradientField field;
    QVERIFY(field.compute(7, x.constData(), y.constData(), z.constData(), list, 1, offsets.constData(),
                          neighbours.constData()));
    double g[3];
    // Node 0 has nothing to fit, and nodes 1 and 2 have a single difference of length zero. These
    // cases are expected as exact zeros, not NaN.
    for (qint64 p : {0, 1, 2}) {
        field.getGradient(p, 0, g);
        QCOMPARE(QVector<double>(g, g + 3), QVector<double>(3, 0.0));
    }
    // Node 3's neighbours span only the x-y plane: the fit is the in-plane
    // part; node 4's span all three directions.
    field.getGradient(3, 0, g);
    // The function is 2x + 3y - z, but neighbours 4 and 5 say nothing about z, so the third value
    // is 0 and not -1.
    QVERIFY2(close(g[0], 2, 1e-12) && close(g[1], 3, 1e-12) && close(g[2], 0, 1e-12), qPrintable(vec(g)));
    field.getGradient(4, 0, g);
    // Node 4 sees nodes 3, 5 and 6 in directions (-1, 0, 0), (-1, 1, 0) and (-1, 0, 1), which are
    // independent, so the full gradient including -1 is recovered.
    QVERIFY2(close(g[0], 2, 1e-12) && close(g[1], 3, 1e-12) && close(g[2], -1, 1e-12), qPrintable(vec(g)));
}

// The smallest mesh with an edge: two nodes a distance of 1 apart on the x axis, with values 0 and
// 1. The calls that must fail each spoil one input, and the same object then has to work again.
void TestGradientFields::unstructuredMissingInputsFail()
{
    const QVector<double> x{0, 1}, y{0, 0}, z{0, 0}, f{0, 1};
    const double* list[1] = {f.constData()};
    // noEdges gives both nodes an empty row, which makes the missing neighbour list acceptable in
    // the call further down.
    const QVector<qint64> offsets{0, 1, 2}, neighbours{1, 0}, noEdges{0, 0, 0};
    CUnstructuredGradientField field;
    QVERIFY(!field.compute(2, x.constData(), y.constData(), z.constData(), list, 0, offsets.constData(),
                           neighbours.constData()));
    QVERIFY(!field.compute(2, x.constData(), y.constData(), z.constData(), list, 1, nullptr, neighbours.constData()));
    QVERIFY(!field.compute(2, x.constData(), y.constData(), z.constData(), list, 1, offsets.constData(), nullptr));
    QVERIFY(!field.compute(0, x.constData(), y.constData(), z.constData(), list, 1, offsets.constData(),
                           neighbours.constData()));
    QVERIFY(!field.compute(2, nullptr, y.constData(), z.constData(), list, 1, offsets.constData(),
                           neighbours.constData()));
    QVERIFY(!field.getIsValid());
    // Without any edge no neighbour list is needed.
    QVERIFY(field.compute(2, x.constData(), y.constData(), z.constData(), list, 1, noEdges.constData(), nullptr));
    QCOMPARE(field.getComponent(1, 0, 0), 0.0);
    // Along one edge: the derivative along it, nothing across.
    QVERIFY(field.compute(2, x.constData(), y.constData(), z.constData(), list, 1, offsets.constData(),
                          neighbours.constData()));
    // The value rises by 1 over a distance of 1, so the derivative along x is 1. The edge has no
    // extent in y, where the derivative is 0.
    QCOMPARE(field.getComponent(0, 0, 0), 1.0);
    QCOMPARE(field.getComponent(1, 0, 1), 0.0);
}

// The number of threads must not change a single bit of the result. That rules out sums whose
// order of addition depends on how the points are divided.
void TestGradientFields::parallelComputationEqualsSerial()
{
    auto same = [](const CGradientFieldBase& a, const CGradientFieldBase& b) {
        // Sizes are compared first, since the memcmp below reads as many values from b as a has.
        if (a.getPointCount() != b.getPointCount() || a.getComponentCount() != b.getComponentCount())
            return false;
        // Compares bytes, not numbers, so a difference in the last digit or in the sign of a zero
        // counts.
        for (int c = 0; c < a.getComponentCount(); ++c)
            for (int d = 0; d < 3; ++d)
                if (std::memcmp(a.getComponentArray(c, d), b.getComponentArray(c, d),
                                size_t(a.getPointCount()) * sizeof(double)) != 0)
                    return false;
        return true;
    };

    // 210000 points, enough to give several threads work. The functions are not linear, so the
    // results are full of rounded digits and a different order of operations has a good chance of
    // showing.
    const SBlock block(IVector3D(70, 60, 50), curved);
    const QVector<double> u = block.sample([](double x, double y, double z) { return std::sin(x) * y + z * z; });
    const QVector<double> v = block.sample([](double x, double y, double z) { return x * y * z; });
    const double* list[2] = {u.constData(), v.constData()};
    CStructuredGradientField serial, parallel;
    // Set before compute(), which is what uses the thread count.
    serial.setThreadCount(1);
    parallel.setThreadCount(4);
    QVERIFY(serial.compute(block.dimension, block.x.constData(), block.y.constData(), block.z.constData(), list, 2));
    QVERIFY(parallel.compute(block.dimension, block.x.constData(), block.y.constData(), block.z.constData(), list, 2));
    QVERIFY(same(serial, parallel));

    const STetMesh mesh = makeCubeTetMesh(36, 0.3);
    const QVector<double> f = sample(mesh, [](double x, double y, double z) { return std::cos(3 * x) + y * z; });
    const double* meshList[1] = {f.constData()};
    QVector<qint64> offsets, neighbours;
    buildEdgeRows(mesh.nodeCount(), tetEdges(mesh), offsets, neighbours);
    CUnstructuredGradientField meshSerial, meshParallel;
    meshSerial.setThreadCount(1);
    // Three threads, so the nodes are shared out differently from the four of the structured case.
    meshParallel.setThreadCount(3);
    QVERIFY(meshSerial.compute(mesh.nodeCount(), mesh.x.constData(), mesh.y.constData(), mesh.z.constData(), meshList,
                               1, offsets.constData(), neighbours.constData()));
    QVERIFY(meshParallel.compute(mesh.nodeCount(), mesh.x.constData(), mesh.y.constData(), mesh.z.constData(),
                                 meshList, 1, offsets.constData(), neighbours.constData()));
    QVERIFY(same(meshSerial, meshParallel));
}

// Covers several threads, a block small enough for one, and a flat block, whose derivative across
// its plane needs separate treatment.
void TestGradientFields::streamedTensorsAreTheKeptField_data()
{
    QTest::addColumn<IVector3D>("dimension");
    QTest::addColumn<int>("threads");
    QTest::newRow("curved block, runs on four threads") << IVector3D(70, 60, 50) << 4;
    QTest::newRow("curved block, one thread") << IVector3D(9, 8, 7) << 1;
    QTest::newRow("one layer of points") << IVector3D(40, 30, 1) << 2;
}

// The tensors handed out run by run, without a field kept, are bit for bit
// the field's nine derivatives at every point, a component without values
// giving a row of zeros.
void TestGradientFields::streamedTensorsAreTheKeptField()
{
    QFETCH(IVector3D, dimension);
    QFETCH(int, threads);
    const SBlock block(dimension, curved);
    const QVector<double> u = block.sample([](double x, double y, double z) { return std::sin(x) * y + z * z; });
    const QVector<double> w = block.sample([](double x, double y, double z) { return x * y * z; });
    // The middle component has no values, so rows of numbers stand on both sides of the row of
    // zeros.
    const double* list[3] = {u.constData(), nullptr, w.constData()};
    CStructuredGradientField field;
    QVERIFY(field.compute(dimension, block.x.constData(), block.y.constData(), block.z.constData(), list, 3));
    // Starts at -1 so that an entry left unwritten would not be mistaken for a zero derivative.
    std::vector<double> streamed(size_t(9 * block.size()), -1.0);
    // Counts how often each point is handed out; each must end at exactly 1, neither skipped nor
    // delivered twice.
    std::vector<int> seen(size_t(block.size()), 0);
    std::mutex mutex;
    qint64 longest = 0;
    // The callback gets a first point, a count and a buffer, and may be called from several
    // threads at once, in no fixed order of points.
    QVERIFY(CStructuredGradientField::computeTensors(dimension, block.x.constData(), block.y.constData(),
                                                     block.z.constData(), list, 3, {threads, false},
                                                     [&](qint64 first, qint64 count, const double* t) {
                                                         // The buffer is laid out by entry: values of one
                                                         // derivative lie side by side, and the next
                                                         // derivative starts kTensorStride further on. This
                                                         // copy turns it into nine numbers per point. It
                                                         // needs no lock, since runs that do not overlap
                                                         // write to different places.
                                                         for (qint64 q = 0; q < count; ++q)
                                                             for (int e = 0; e < 9; ++e)
                                                                 streamed[size_t(9 * (first + q) + e)] =
                                                                     t[e * CStructuredGradientField::kTensorStride + q];
                                                         // The longest run and the counters are shared by the
                                                         // threads, so they are updated under the lock.
                                                         std::lock_guard<std::mutex> lock(mutex);
                                                         longest = std::max(longest, count);
                                                         for (qint64 p = first; p < first + count; ++p)
                                                             ++seen[size_t(p)];
                                                     }));
    // A run may be shorter than kTensorRun but not longer, which is what allows a buffer of fixed
    // size.
    QVERIFY(longest > 0 && longest <= CStructuredGradientField::kTensorRun);
    QVERIFY(std::all_of(seen.begin(), seen.end(), [](int n) { return n == 1; }));
    for (qint64 p = 0; p < block.size(); ++p) {
        double tensor[9];
        // Through the interface the tensor is read by point index; the class itself is called with
        // i, j and k in the test of reads outside the field.
        static_cast<const IGradientField&>(field).getVelocityTensor(p, tensor);
        QVERIFY2(std::memcmp(tensor, streamed.data() + 9 * p, sizeof(tensor)) == 0, qPrintable(QString::number(p)));
    }
    // Without y coordinates the call reports failure, just as compute() does.
    QVERIFY(!CStructuredGradientField::computeTensors(dimension, block.x.constData(), nullptr, block.z.constData(),
                                                      list, 3, {1, false}, [](qint64, qint64, const double*) {}));
}

// The volume rows run through six kinds of quantity; the thin blocks then repeat two of them where
// the k direction has one layer or two.
void TestGradientFields::quantitiesAreThoseOfTheStreamedTensors_data()
{
    QTest::addColumn<IVector3D>("dimension");
    QTest::addColumn<int>("kind");
    // Rows of 37 points: no multiple of a processor's vector lanes.
    const IVector3D volume(37, 23, 19), plane(37, 23, 1);
    QTest::newRow("volume, Q-criterion") << volume << int(GradientScalarQCriterion);
    QTest::newRow("volume, vorticity") << volume << int(GradientScalarVorticity);
    QTest::newRow("volume, vorticity magnitude") << volume << int(GradientScalarVorticityMagnitude);
    QTest::newRow("volume, helicity") << volume << int(GradientScalarHelicity);
    QTest::newRow("volume, lambda-2") << volume << int(GradientScalarLambda2);
    QTest::newRow("volume, normalized helicity") << volume << int(GradientScalarNormalizedHelicity);
    QTest::newRow("one layer, Q-criterion") << plane << int(GradientScalarQCriterion);
    // Two layers are the fewest for which the plane-by-plane form further down is accepted.
    QTest::newRow("two layers, helicity") << IVector3D(37, 23, 2) << int(GradientScalarHelicity);
}

// A quantity computed pass by pass without a tensor kept is, bit for bit,
// the quantity of each point's streamed tensor; and the tensors of three
// components with values (one loop a point) are those of the same
// components with one left out (weights first, then each component).
void TestGradientFields::quantitiesAreThoseOfTheStreamedTensors()
{
    QFETCH(IVector3D, dimension);
    QFETCH(int, kind);
    const SBlock block(dimension, curved);
    const QVector<double> u = block.sample([](double x, double y, double z) { return std::sin(x) * y + z * z; });
    const QVector<double> v = block.sample([](double x, double y, double z) { return x * y - 0.3 * z; });
    const QVector<double> w = block.sample([](double x, double y, double z) { return x * y * z; });
    const double* all[3] = {u.constData(), v.constData(), w.constData()};
    // The same list with the middle component left out, which leads to the other way of computing
    // the tensors.
    const double* noV[3] = {u.constData(), nullptr, w.constData()};
    const qint64 n = block.size();
    const qint64 stride = CStructuredGradientField::kTensorStride;
    // Collects the streamed tensors as nine numbers per point, with two threads. Running it once
    // for each list gives the two sets that are compared.
    auto stream = [&](const double* const* list) {
        std::vector<double> tensors(size_t(9 * n));
        CStructuredGradientField::computeTensors(dimension, block.x.constData(), block.y.constData(),
                                                 block.z.constData(), list, 3, {2, false},
                                                 [&](qint64 first, qint64 count, const double* t) {
                                                     for (qint64 q = 0; q < count; ++q)
                                                         for (int e = 0; e < 9; ++e)
                                                             tensors[size_t(9 * (first + q) + e)] = t[e * stride + q];
                                                 });
        return tensors;
    };
    const std::vector<double> tensors = stream(all), partial = stream(noV);
    // Equal means the same bits, or NaN on both sides: two NaNs may differ in their bits and still
    // count as the same. Zero and minus zero count as different.
    auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0 || (a != a && b != b); };
    // Entries 3 to 5 belong to the component that was left out and are not compared; the first and
    // third rows must agree.
    for (qint64 p = 0; p < n; ++p)
        for (int e : {0, 1, 2, 6, 7, 8})
            QVERIFY2(same(tensors[size_t(9 * p + e)], partial[size_t(9 * p + e)]), qPrintable(QString::number(p)));

    const auto quantity = GradientScalarKind_e(kind);
    std::vector<std::vector<double>> values(3, std::vector<double>(size_t(n), -1.0));
    // Room for three arrays is offered whatever the quantity. Vorticity fills all three, the other
    // kinds are checked in the first one only.
    double* out[3] = {values[0].data(), values[1].data(), values[2].data()};
    QVERIFY(CStructuredGradientField::computeQuantity(quantity, dimension, block.x.constData(), block.y.constData(),
                                                      block.z.constData(), all, 3, {3, false}, out));
    for (qint64 p = 0; p < n; ++p) {
        const double* t = tensors.data() + 9 * p;
        // Helicity and its normalized form combine vorticity with velocity, so the velocity of the
        // point is needed here and not merely zeros.
        const double velocity[3] = {u[int(p)], v[int(p)], w[int(p)]};
        const QByteArray where = QByteArray::number(p);
        if (quantity == GradientScalarVorticity) {
            // The x component: the y derivative of w, entry 7, minus the z derivative of v, entry
            // 5. The operands must be in this order for the bits to match.
            QVERIFY2(same(values[0][size_t(p)], t[7] - t[5]), where.constData());
            QVERIFY2(same(values[1][size_t(p)], t[2] - t[6]), where.constData());
            QVERIFY2(same(values[2][size_t(p)], t[3] - t[1]), where.constData());
        } else {
            QVERIFY2(same(values[0][size_t(p)], gradientScalarFromTensor(quantity, t, velocity)), where.constData());
        }
    }

    // Components formed plane by plane as the pass goes (u and w here, v
    // read from its array) give the same values bit for bit, on one thread
    // or several; a block of one layer takes none.
    SPlaneFormedComponents formed;
    // Marks components 0 and 2 as supplied by the fill function. Component 1 stays unmarked and
    // comes from its array.
    formed.formed[0] = formed.formed[2] = true;
    // Atomic because the fill function may run on several threads. Requests out of range are
    // counted here and judged after the pass, outside the worker threads.
    std::atomic<int> outside{0};
    // Supplies the planes from kFirst up to, but not including, kEnd. A plane of 37 x 23 has 851
    // points, so planes 2 and 3 are the 1702 values starting at 1702.
    formed.fill = [&](int c, qint64 kFirst, qint64 kEnd, double* to) {
        const qint64 plane = qint64(dimension.x) * dimension.y;
        if (kFirst < 0 || kEnd > dimension.z || kFirst >= kEnd)
            ++outside;
        const QVector<double>& from = c == 0 ? u : w;
        std::copy(from.constData() + kFirst * plane, from.constData() + kEnd * plane, to);
    };
    // The formed components are null in the list, so correct results for them can only come from
    // the fill function.
    const double* onlyV[3] = {nullptr, v.constData(), nullptr};
    for (int threads : {1, 3}) {
        // Fresh arrays for each thread count, filled with -1, so values from the previous round
        // cannot hide a gap.
        std::vector<std::vector<double>> again(3, std::vector<double>(size_t(n), -1.0));
        double* into[3] = {again[0].data(), again[1].data(), again[2].data()};
        const bool computed =
            CStructuredGradientField::computeQuantity(quantity, dimension, block.x.constData(), block.y.constData(),
                                                      block.z.constData(), onlyV, 3, {threads, false}, into, nullptr,
                                                      &formed);
        // A single layer is refused and there is nothing to compare. The refusal itself is
        // checked, not just tolerated.
        QCOMPARE(computed, dimension.z >= 2);
        if (!computed)
            continue;
        QCOMPARE(outside.load(), 0);
        // Compares just the arrays that this quantity has; the rest of the three are not looked
        // at.
        for (int a = 0; a < gradientQuantityArrayCount(quantity); ++a)
            for (qint64 p = 0; p < n; ++p)
                QVERIFY2(same(again[size_t(a)][size_t(p)], values[size_t(a)][size_t(p)]),
                         qPrintable(QStringLiteral("%1 threads, array %2, point %3").arg(threads).arg(a).arg(p)));
    }

    // A pass told to stop gives up.
    const std::atomic<bool> stop{true};
    // The flag is already set before the call, and the call must then report failure and not
    // success with partial values.
    QVERIFY(!CStructuredGradientField::computeQuantity(quantity, dimension, block.x.constData(), block.y.constData(),
                                                       block.z.constData(), all, 3, {3, false}, out, &stop));
    // With one layer the call would fail anyway because of the formed components, which would say
    // nothing about the stop flag.
    if (dimension.z >= 2)
        QVERIFY(!CStructuredGradientField::computeQuantity(quantity, dimension, block.x.constData(),
                                                           block.y.constData(), block.z.constData(), onlyV, 3,
                                                           {3, false}, out, &stop, &formed));
}

// Works through cells small enough to list their neighbour rows by hand. The rows come out in
// rising order of node, with no node twice, whatever the order in the cells.
void TestGradientFields::adjacencyOfCells()
{
    // One tetrahedron (CGNS TETRA_4 = 10): every node has the other three.
    const QVector<double> coords{0, 1, 2, 3, 4, 5};
    {
        CTestMeshGrid grid(coords.mid(0, 4), coords.mid(0, 4), coords.mid(0, 4), {{3, 0, 2, 1}}, {10});
        const auto adjacency = CNodeAdjacencyCache::build(&grid, 4);
        QVERIFY(adjacency);
        // Three neighbours for each of four nodes. The cell lists its nodes as 3, 0, 2, 1, yet the
        // rows below are sorted.
        QCOMPARE(adjacency->offsets, (QVector<qint64>{0, 3, 6, 9, 12}));
        QCOMPARE(adjacency->neighbours, (QVector<qint64>{1, 2, 3, 0, 2, 3, 0, 1, 3, 0, 1, 2}));
    }
    // A triangle (TRI_3 = 5) sharing an edge with a quadrilateral (QUAD_4 = 7),
    // an edge repeated by a bar (BAR_2 = 3), a cell of an unknown type, a bar
    // reaching beyond the node count and a collapsed bar: each edge once.
    {
        // The triangle gives edges 0-1, 1-2 and 0-2, the quadrilateral adds 1-4, 4-5 and 2-5 and
        // repeats 1-2, as does the first bar. The last three cells add nothing: unknown type, node
        // 9 beyond the count of 6, and an edge from 3 to itself.
        CTestMeshGrid grid(coords, coords, coords, {{0, 1, 2}, {1, 4, 5, 2}, {2, 1}, {0, 3}, {5, 9}, {3, 3}},
                           {5, 7, 3, 99, 3, 3});
        const auto adjacency = CNodeAdjacencyCache::build(&grid, 6);
        QVERIFY(adjacency);
        // Node 3 occurs only in cells that add no edge, so its row is empty: its offsets are 8 and
        // 8.
        QCOMPARE(adjacency->offsets, (QVector<qint64>{0, 2, 5, 8, 8, 10, 12}));
        QCOMPARE(adjacency->neighbours, (QVector<qint64>{1, 2, 0, 2, 4, 0, 1, 5, 1, 5, 2, 4}));
        // Fewer nodes than the cells name: edges to the others are dropped.
        const auto fewer = CNodeAdjacencyCache::build(&grid, 3);
        QVERIFY(fewer);
        // Only the triangle's edges lie wholly within nodes 0 to 2, which leaves two neighbours
        // for each.
        QCOMPARE(fewer->offsets, (QVector<qint64>{0, 2, 4, 6}));
    }
    // Only collapsed edges: no adjacency at all.
    {
        CTestMeshGrid grid(coords, coords, coords, {{3, 3}}, {3});
        // The result is a null pointer, not an object with empty rows, so callers have to test it
        // before use.
        QVERIFY(!CNodeAdjacencyCache::build(&grid, 6));
    }
}

// Compares with buildEdgeRows(), which starts from a list of edges and not from cells, on a mesh
// too large to check by hand.
void TestGradientFields::adjacencyMatchesAnIndependentEdgeList()
{
    const STetMesh mesh = makeCubeTetMesh(4, 0.2);
    QVector<QVector<qint64>> cells;
    // The mesh stores its tetrahedra as one flat list, four nodes each.
    for (int t = 0; t < mesh.tets.size(); t += 4)
        cells.append(mesh.tets.mid(t, 4));
    CTestMeshGrid grid(mesh.x, mesh.y, mesh.z, cells, QVector<int>(cells.size(), 10));
    const auto adjacency = CNodeAdjacencyCache::build(&grid, mesh.nodeCount());
    QVERIFY(adjacency);
    QVector<qint64> offsets, neighbours;
    buildEdgeRows(mesh.nodeCount(), tetEdges(mesh), offsets, neighbours);
    // Exact equality of both arrays requires the same order within each row, not only the same set
    // of neighbours.
    QCOMPARE(adjacency->offsets, offsets);
    QCOMPARE(adjacency->neighbours, neighbours);
    const SNodeAdjacencyRef ref = CNodeAdjacencyCache::makeRef(adjacency);
    // The reference points at the adjacency's own array; the offsets are not copied.
    QCOMPARE(ref.offsets, adjacency->offsets.constData());
    // A missing adjacency gives a null reference, so the outcome of a failed build can be passed
    // on as it is.
    QVERIFY(CNodeAdjacencyCache::makeRef(nullptr).isNull());
}

// An empty file name means the block is generated by the test; an empty qFile means the velocity
// is sampled from formulas and not read.
void TestGradientFields::structuredAgreesWithVtk_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("qFile");
    QTest::newRow("curved block, generated") << QString() << QString();
    QTest::newRow("blunt fin with the momentum of its Q file")
        << QStringLiteral("plot3d/bluntfinxyz.bin") << QStringLiteral("plot3d/bluntfinq.bin");
    QTest::newRow("structured CGNS from a flow solver, first zone") << QStringLiteral("cgns/multi.cgns") << QString();
}

// Prepares one grid and one velocity, gives them to both sides and compares. The script reads the
// grid from a file while the field under test gets arrays, so both have to describe the same
// points in the same order.
void TestGradientFields::structuredAgreesWithVtk()
{
    QFETCH(QString, file);
    QFETCH(QString, qFile);
    REQUIRE_PYTHON_MODULES("vtk");
    QTemporaryDir dir;
    QString xyz;
    QString q;
    // Applies to the generated block only; for a file it is replaced by the dimension found there.
    IVector3D dimension(17, 13, 11);
    QVector<double> x, y, z;
    // The velocity's components, sampled or read.
    QVector<double> u, v, w;
    if (file.isEmpty()) {
        // Writes three 32-bit dimensions and then all x, all y and all z as doubles, with nothing
        // between them: 12 + 3 * 2431 * 8 = 58356 bytes. The file object goes out of scope at the
        // end of this branch, which closes the file and flushes it before the script reads it.
        const SBlock block(dimension, curved);
        xyz = dir.filePath("curved.xyz");
        QFile out(xyz);
        QVERIFY(out.open(QIODevice::WriteOnly));
        const qint32 dims[3] = {qint32(dimension.x), qint32(dimension.y), qint32(dimension.z)};
        out.write(reinterpret_cast<const char*>(dims), sizeof(dims));
        for (const QVector<double>* axis : {&block.x, &block.y, &block.z})
            out.write(reinterpret_cast<const char*>(axis->constData()), axis->size() * qint64(sizeof(double)));
        x = block.x;
        y = block.y;
        z = block.z;
    } else {
        REQUIRE_TEST_DATA(file);
        // Blocks read from files register with the memory manager.
        installDataServices();
        xyz = QStringLiteral(ORVEL_TESTDATA_DIR "/") + file;
        // Takes the first block. If the list came back empty, value(0) would give a default
        // dimension where indexing would read out of bounds.
        dimension = CGridIO::getGridDimensionList(xyz).value(0);
        // The grid class has to match the precision of the file. The same choice is used for the
        // solutions further down.
        const bool isDouble = CGridIO::Precision(CGridIO::getFileType(xyz, true, false)) == PRECISION_DOUBLE;
        std::unique_ptr<IGrid> grid(isDouble ? static_cast<IGrid*>(new CGridDoublePrecision)
                                             : static_cast<IGrid*>(new CGridSinglePrecision));
        // First describes what to read, then loads it. A return value of 0 means success.
        grid->setData(xyz, 0, dimension, IVector3D(1, 1, 1), true);
        QCOMPARE(CGridIO().loadStructuredGrid(grid.get()), 0);
        const qint64 count = dimension.x * dimension.y * dimension.z;
        for (qint64 p = 0; p < count; ++p) {
            // Copies the points out as doubles, whatever the precision of the grid.
            const DVector3D point = grid->getP(p);
            x << point.x;
            y << point.y;
            z << point.z;
        }
        if (!qFile.isEmpty()) {
            REQUIRE_TEST_DATA(qFile);
            q = QStringLiteral(ORVEL_TESTDATA_DIR "/") + qFile;
            QVector<double>* components[3] = {&u, &v, &w};
            for (int c = 0; c < 3; ++c) {
                std::unique_ptr<IStructredSolution> momentum(
                    isDouble ? static_cast<IStructredSolution*>(new CSolutionDoublePrecision)
                             : static_cast<IStructredSolution*>(new CSolutionSinglePrecision));
                // 1 + c selects the three momentum components, which follow the density in a
                // Plot3D Q file. They serve as the vector to be differentiated; no division by
                // density is needed, since both sides use the same values.
                momentum->setData(q, 0, 1 + c, dimension, IVector3D(1, 1, 1));
                QCOMPARE(CSolutionIO().LoadStructred(momentum.get()), 0);
                for (qint64 p = 0; p < count; ++p)
                    *components[c] << momentum->getScalar(p);
            }
        }
    }
    // No Q file was read, so the velocity is sampled at the grid's points. The script gets no
    // values in this case and has to form the same three functions by itself, so the formulas must
    // stay the same on both sides.
    if (u.isEmpty()) {
        for (int p = 0; p < x.size(); ++p) {
            u << std::sin(x[p]) * y[p] + z[p] * z[p];
            v << x[p] * y[p] * z[p];
            w << std::cos(y[p]) + x[p];
        }
    }
    const qint64 count = x.size();

    const QString out = dir.filePath("vtk.bin");
    QProcess vtk;
    QStringList args{QStringLiteral(ORVEL_SOURCE_DIR "/tests/variables/vtk_gradient.py"), xyz, out};
    // A third argument tells the script to take its vector from the Q file.
    if (!q.isEmpty())
        args << q;
    vtk.start(kPython, args);
    // Waits up to two minutes. The exit code is checked next, and the script's error output
    // becomes the failure message.
    QVERIFY(vtk.waitForFinished(120000));
    QVERIFY2(vtk.exitCode() == 0, vtk.readAllStandardError().constData());
    QFile result(out);
    QVERIFY(result.open(QIODevice::ReadOnly));
    const QByteArray bytes = result.readAll();
    // Thirteen doubles per point: nine derivatives, three vorticity components and the
    // Q-criterion. The generated block gives 2431 * 104 = 252824 bytes. The check comes before the
    // cast, so the loop below cannot run past the end of the data.
    QCOMPARE(bytes.size(), int(count * 13 * sizeof(double)));
    // Points into the byte array, which therefore has to stay alive and unchanged until the
    // comparison is done.
    const double* reference = reinterpret_cast<const double*>(bytes.constData());

    const double* list[3] = {u.constData(), v.constData(), w.constData()};
    CStructuredGradientField field;
    QVERIFY(field.compute(dimension, x.constData(), y.constData(), z.constData(), list, 3));
    CGradientFieldGather gather;
    QVERIFY(gather.hold(&field));
    for (qint64 p = 0; p < count; ++p) {
        // The record of point p; entries 0 to 8 are the tensor, 9 to 11 the vorticity and 12 the
        // Q-criterion.
        const double* expected = reference + 13 * p;
        double t[9];
        gather.gather(p, t);
        const double zero[3] = {0, 0, 0};
        // Formed here from the tensor, in the order x, y, z, and compared with the vorticity that
        // the script reports on its own.
        const double vorticity[3] = {t[7] - t[5], t[2] - t[6], t[3] - t[1]};
        const QString where = QStringLiteral("point %1").arg(p);
        for (int e = 0; e < 9; ++e)
            QVERIFY2(close(t[e], expected[e], 1e-9), qPrintable(where + QStringLiteral(" entry %1: %2 vs %3")
                                                                      .arg(e).arg(t[e], 0, 'g', 17)
                                                                      .arg(expected[e], 0, 'g', 17)));
        for (int e = 0; e < 3; ++e)
            QVERIFY2(close(vorticity[e], expected[9 + e], 1e-9), qPrintable(where));
        // The Q-criterion does not depend on velocity, so zeros are passed for it.
        QVERIFY2(close(gradientScalarFromTensor(GradientScalarQCriterion, t, zero), expected[12], 1e-9),
                 qPrintable(where));
    }
}

// Needs no display. The moc output follows because the test class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestGradientFields)
#include "tst_gradientfields.moc"
