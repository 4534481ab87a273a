// The marching-cube tables: every configuration cuts exactly its sign-change
// edges, the generation's base counts and sample rows, the list helpers and
// the id search, and an iso-surface of a sphere built from the tables
// against the analytic sphere and VTK's marching cubes.
#include "support/peers.h"

#include "render/algebra.h"

#include <QHash>
#include <QProcess>
#include <QSet>
#include <QtTest>

#include <cmath>
#include <thread>
#include <vector>

namespace {

// A braced list has no type that a QTest row could deduce, so this gives the literal the column
// type QVector<qint64>.
QVector<qint64> listOf(std::initializer_list<qint64> values)
{
    return QVector<qint64>(values);
}

// Triangle corner pairs written as "a-b a-b a-b; ..." (the tables' own order).
QVector<qint64> parseTriangles(const QString& text)
{
    // The result is flat, six numbers per triangle: "0-1 0-4 0-2" becomes 0, 1, 0, 4, 0, 2. An
    // empty text gives an empty list, as the rows for configurations 0 and 255 need.
    QVector<qint64> list;
    const QStringList triangles = text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& triangle : triangles) {
        // The blank after a ';' would yield an empty first piece. Without SkipEmptyParts that
        // piece would split into a single end, and ends[1] would be out of range.
        for (const QString& pair : triangle.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QStringList ends = pair.split(QLatin1Char('-'));
            list << ends[0].toLongLong() << ends[1].toLongLong();
        }
    }
    return list;
}

// The sums over one surface. openEdges counts the triangle sides that are not used exactly twice,
// so 0 means a closed surface, which the volume sum depends on.
struct SurfaceMeasures
{
    double area = 0.0;
    double volume = 0.0;
    qint64 triangles = 0;
    qint64 openEdges = 0;
};

// Marching cubes over the distance field of a sphere on an n^3 grid with the
// tables; triangles are oriented by the field's gradient for the volume.
SurfaceMeasures sphereSurface(int n, double h, double origin, const double* centre, double radius)
{
    auto coordinate = [&](int i) { return origin + h * i; };
    auto value = [&](int i, int j, int k) {
        const double dx = coordinate(i) - centre[0];
        const double dy = coordinate(j) - centre[1];
        const double dz = coordinate(k) - centre[2];
        return std::sqrt(dx * dx + dy * dy + dz * dz);
    };
    // The tables are read through the shared instance, so calls on several threads all look at the
    // same lists.
    const CAlgebra* algebra = Algebra();
    SurfaceMeasures measures;
    // Each triangle side by the two grid edges its ends lie on.
    QHash<QPair<qint64, qint64>, int> sides;
    // n nodes per axis make n - 1 cells, hence the test on k + 1; n = 33 gives 32 cells along each
    // axis.
    for (int k = 0; k + 1 < n; ++k) {
        for (int j = 0; j + 1 < n; ++j) {
            for (int i = 0; i + 1 < n; ++i) {
                double f[8];
                double p[8][3];
                qint64 node[8];
                int configuration = 0;
                for (int c = 0; c < 8; ++c) {
                    // Bit 0 of the corner number steps along i, bit 1 along j and bit 2 along k:
                    // corner 5 (binary 101) is node (i + 1, j, k + 1). The tables number their
                    // corners this way, so the two must change together.
                    const int ci = i + (c & 1), cj = j + ((c >> 1) & 1), ck = k + ((c >> 2) & 1);
                    f[c] = value(ci, cj, ck);
                    p[c][0] = coordinate(ci);
                    p[c][1] = coordinate(cj);
                    p[c][2] = coordinate(ck);
                    // A grid-wide node number, the same from every cell that shares the node.
                    // Widening n first keeps the product out of int arithmetic.
                    node[c] = ci + qint64(n) * (cj + qint64(n) * ck);
                    // The comparison is strict, so a corner exactly on the sphere counts as
                    // outside. A marked corner therefore has a value strictly below that of an
                    // unmarked one.
                    if (f[c] < radius)
                        configuration |= 1 << c;
                }
                // For a cell wholly inside or wholly outside the size is 0 and the triangle loop
                // is skipped.
                const qint64* data = algebra->m_cubeEdgeData[configuration];
                const qint64 size = algebra->m_cubeEdgeSizes[configuration];
                for (qint64 t = 0; t < size; t += 6) {
                    double v[3][3];
                    qint64 edge[3];
                    for (int m = 0; m < 3; ++m) {
                        const int a = int(data[t + 2 * m]);
                        const int b = int(data[t + 2 * m + 1]);
                        // Linear interpolation along the cell edge: values 1.2 and 1.4 with radius
                        // 1.3 give w = 0.5. The tables name only edges whose ends lie on different
                        // sides, so the divisor cannot be zero.
                        const double w = (radius - f[a]) / (f[b] - f[a]);
                        for (int x = 0; x < 3; ++x)
                            v[m][x] = p[a][x] + w * (p[b][x] - p[a][x]);
                        // The edge is named by its lower node and its axis, independent of the
                        // order in the table. With n = 33, nodes 40 and 73 differ by 33, so the
                        // edge runs along y and gets 40 * 3 + 1 = 121. Integer names let
                        // neighbouring cells match their sides exactly, where interpolated
                        // positions could differ by rounding.
                        const qint64 lo = std::min(node[a], node[b]), hi = std::max(node[a], node[b]);
                        edge[m] = lo * 3 + (hi - lo == 1 ? 0 : (hi - lo == n ? 1 : 2));
                    }
                    const double e1[3] = {v[1][0] - v[0][0], v[1][1] - v[0][1], v[1][2] - v[0][2]};
                    const double e2[3] = {v[2][0] - v[0][0], v[2][1] - v[0][1], v[2][2] - v[0][2]};
                    const double nrm[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                                           e1[0] * e2[1] - e1[1] * e2[0]};
                    measures.area += 0.5 * std::sqrt(nrm[0] * nrm[0] + nrm[1] * nrm[1] + nrm[2] * nrm[2]);
                    // Outward is where the distance grows: from the centre.
                    double outward = 0.0;
                    // The sign compares the triangle's normal with the direction from the sphere's
                    // centre to the triangle's middle. The winding cannot supply it:
                    // configurations 1 and 254 share one list although inside and outside are
                    // exchanged.
                    for (int x = 0; x < 3; ++x)
                        outward += nrm[x] * ((v[0][x] + v[1][x] + v[2][x]) / 3.0 - centre[x]);
                    // One sixth of this triple product is the signed volume of the tetrahedron
                    // from the coordinate origin to the triangle. Over a closed surface the parts
                    // outside the sphere cancel, so the origin need not be its centre.
                    const double triple = v[0][0] * (v[1][1] * v[2][2] - v[1][2] * v[2][1])
                                          - v[0][1] * (v[1][0] * v[2][2] - v[1][2] * v[2][0])
                                          + v[0][2] * (v[1][0] * v[2][1] - v[1][1] * v[2][0]);
                    measures.volume += (outward >= 0.0 ? triple : -triple) / 6.0;
                    ++measures.triangles;
                    // A side is stored with its smaller edge number first, so that two triangles
                    // running along it in opposite directions raise the same count.
                    for (int m = 0; m < 3; ++m) {
                        const qint64 s0 = std::min(edge[m], edge[(m + 1) % 3]);
                        const qint64 s1 = std::max(edge[m], edge[(m + 1) % 3]);
                        ++sides[qMakePair(s0, s1)];
                    }
                }
            }
        }
    }
    // A count of 1 is a rim and a count above 2 means that triangles overlap or branch; both are
    // reported as open.
    for (int count : qAsConst(sides))
        measures.openEdges += count == 2 ? 0 : 1;
    return measures;
}

} // namespace

// Qt Test runs the private slots in the order of declaration and calls a slot ending in _data
// first, to fill the rows of the slot it is named after.
class TestMarchingCubes : public QObject
{
    Q_OBJECT

private slots:
    // First, so that its threads are the first to ask for the tables.
    void readersOnManyThreads();
    void everyConfigurationCutsItsSignChangeEdges();
    void generationCountsPerBase();
    void sampleRows_data();
    void sampleRows();
    void regenerationGivesTheSameTables();
    void listHelpers();
    void indexList_data();
    void indexList();
    void idIndex_data();
    void idIndex();
    void sphereAgainstAnalyticAndVtk();
};

// Checks the structure of all 256 lists without a stored reference; the choice and order of
// triangles is pinned down by sampleRows.
void TestMarchingCubes::everyConfigurationCutsItsSignChangeEdges()
{
    const CAlgebra* algebra = Algebra();
    QCOMPARE(algebra->m_cubeEdgeLists.size(), 256);
    QCOMPARE(algebra->m_cubeBaseCases.size(), 256);
    QCOMPARE(algebra->m_cubeEdgeData.size(), 256);
    QCOMPARE(algebra->m_cubeEdgeSizes.size(), 256);
    for (int configuration = 0; configuration < 256; ++configuration) {
        const QVector<qint64>& list = algebra->m_cubeEdgeLists[configuration];
        QCOMPARE(algebra->m_cubeEdgeSizes[configuration], qint64(list.size()));
        // This compares addresses, not contents: the raw pointer has to lead into the list's own
        // buffer, since readers such as sphereSurface go through the pointer alone.
        QCOMPARE(algebra->m_cubeEdgeData[configuration], list.constData());
        // Six numbers make a triangle, so 24 allows at most four triangles in a cell.
        QVERIFY(list.size() % 6 == 0 && list.size() <= 24);
        QSet<QPair<qint64, qint64>> used;
        for (int n = 0; n < list.size(); n += 2) {
            const qint64 a = list[n], b = list[n + 1];
            // The range comes first because a and b serve as shift counts below.
            QVERIFY(a >= 0 && a < 8 && b >= 0 && b < 8);
            // A cell edge: the corner numbers differ in one bit.
            QVERIFY2(qPopulationCount(quint32(a ^ b)) == 1, qPrintable(QString::number(configuration)));
            // Its ends lie on different sides.
            QVERIFY2(bool(configuration & (1 << a)) != bool(configuration & (1 << b)),
                     qPrintable(QString::number(configuration)));
            // The tables write a pair either way round, for example 6-2 and 0-2 in configuration
            // 60, so the ends are sorted before they enter the set.
            used.insert(qMakePair(std::min(a, b), std::max(a, b)));
        }
        // Each triangle has three different edges.
        for (int t = 0; t < list.size(); t += 6) {
            // A triangle naming an edge twice would have no area, yet could still pass the
            // comparison of edge sets below.
            QSet<QPair<qint64, qint64>> corners;
            for (int m = 0; m < 3; ++m)
                corners.insert(qMakePair(std::min(list[t + 2 * m], list[t + 2 * m + 1]),
                                         std::max(list[t + 2 * m], list[t + 2 * m + 1])));
            QCOMPARE(corners.size(), 3);
        }
        // Every edge whose ends differ occurs.
        QSet<QPair<qint64, qint64>> expected;
        // Flipping one bit of a reaches its three neighbours, and a < b keeps one of the two
        // directions. Configuration 1 yields 0-1, 0-2 and 0-4.
        for (qint64 a = 0; a < 8; ++a) {
            for (int bit = 0; bit < 3; ++bit) {
                const qint64 b = a ^ (1 << bit);
                if (a < b && bool(configuration & (1 << a)) != bool(configuration & (1 << b)))
                    expected.insert(qMakePair(a, b));
            }
        }
        // Equality works both ways: no sign-change edge may be missing and no other edge may be
        // cut.
        QVERIFY2(used == expected, qPrintable(QString::number(configuration)));
    }
}

void TestMarchingCubes::generationCountsPerBase()
{
    // The expected counts add up to 256, one base for each configuration. Base 0 occurs twice, for
    // the empty and the full cell.
    QVector<int> counts(15, 0);
    for (qint64 base : Algebra()->m_cubeBaseCases) {
        // Keeps a wrong base from indexing outside counts.
        QVERIFY(base >= 0 && base < 15);
        ++counts[int(base)];
    }
    QCOMPARE(counts, QVector<int>({2, 16, 24, 24, 8, 48, 48, 16, 6, 8, 6, 12, 24, 2, 12}));
}

void TestMarchingCubes::sampleRows_data()
{
    // The rows fix the order of triangles and the direction of every pair, because the lists are
    // compared element by element.
    QTest::addColumn<int>("configuration");
    QTest::addColumn<QString>("triangles");
    QTest::addColumn<qint64>("base");
    QTest::newRow("0, nothing marked") << 0 << QString() << qint64(0);
    QTest::newRow("255, everything marked") << 255 << QString() << qint64(0);
    QTest::newRow("1, corner 0") << 1 << "0-1 0-4 0-2" << qint64(1);
    QTest::newRow("254, complement of 1") << 254 << "0-1 0-4 0-2" << qint64(1);
    // Exchanging the corners along x turns 0-1, 0-4, 0-2 of configuration 1 into 1-0, 1-5, 1-3,
    // with the order kept.
    QTest::newRow("2, corner 1 by a reflection") << 2 << "1-0 1-5 1-3" << qint64(1);
    QTest::newRow("3, edge 0-1") << 3 << "0-4 1-5 0-2; 0-2 1-5 1-3" << qint64(2);
    QTest::newRow("6, diagonal of a face") << 6 << "2-3 2-6 2-0; 0-1 1-5 3-1" << qint64(3);
    QTest::newRow("9, diagonal 0-3") << 9 << "0-1 0-4 0-2; 2-3 3-7 1-3" << qint64(3);
    QTest::newRow("15, four corners of a face kept") << 15 << "0-4 1-5 3-7; 0-4 2-6 3-7" << qint64(8);
    QTest::newRow("24, corners 3 and 4") << 24 << "4-5 4-0 4-6; 7-3 2-3 1-3" << qint64(4);
    // 60 = 4 + 8 + 16 + 32 marks corners 2, 3, 4 and 5. Its four triangles reach the limit of 24
    // numbers.
    QTest::newRow("60") << 60 << "4-0 4-6 5-7; 4-0 5-1 5-7; 6-2 0-2 7-3; 1-3 0-2 7-3" << qint64(10);
    QTest::newRow("105, four separate corners")
        << 105 << "0-1 0-4 0-2; 5-1 5-4 5-7; 3-1 3-2 3-7; 6-2 6-4 6-7" << qint64(13);
    QTest::newRow("127, complement of 128") << 127 << "7-6 7-3 7-5" << qint64(1);
    QTest::newRow("128, corner 7") << 128 << "7-6 7-3 7-5" << qint64(1);
    QTest::newRow("150") << 150 << "4-5 4-0 4-6; 1-5 1-0 1-3; 7-5 7-6 7-3; 2-6 2-0 2-3" << qint64(13);
}

void TestMarchingCubes::sampleRows()
{
    QFETCH(int, configuration);
    QFETCH(QString, triangles);
    QFETCH(qint64, base);
    QCOMPARE(Algebra()->m_cubeEdgeLists[configuration], parseTriangles(triangles));
    QCOMPARE(Algebra()->m_cubeBaseCases[configuration], base);
}

void TestMarchingCubes::regenerationGivesTheSameTables()
{
    CAlgebra algebra;
    // The copy shares its buffers with the tables, so a second run that writes to them has to work
    // in other memory. Pointers kept from the first run would then fail the address check at the
    // end, and lists that were appended to instead of rebuilt would fail the first comparison.
    const QVector<QVector<qint64>> lists = algebra.m_cubeEdgeLists;
    algebra.InitializeMarchingCube();
    QCOMPARE(algebra.m_cubeEdgeLists, lists);
    QCOMPARE(algebra.m_cubeEdgeLists, Algebra()->m_cubeEdgeLists);
    QCOMPARE(algebra.m_cubeBaseCases, Algebra()->m_cubeBaseCases);
    QCOMPARE(algebra.m_cubeEdgeData.size(), 256);
    for (int i = 0; i < 256; ++i)
        QCOMPARE(algebra.m_cubeEdgeData[i], algebra.m_cubeEdgeLists[i].constData());
}

void TestMarchingCubes::listHelpers()
{
    const CAlgebra* algebra = Algebra();
    QCOMPARE(algebra->calcBitMask(listOf({0, 3})), qint64(9));
    // A repeated corner sets its bit once, and 9 lies beyond the eight corners and is dropped,
    // leaving 1 << 7 = 128.
    QCOMPARE(algebra->calcBitMask(listOf({7, 7, 9})), qint64(128));
    QCOMPARE(algebra->calcBitMask(listOf({-1, 8, 2})), qint64(4));
    QCOMPARE(algebra->calcBitMask(QVector<qint64>()), qint64(0));
    // Corner 1 sits at position 0 of the reflected order.
    QCOMPARE(algebra->calcBitMask(listOf({1}), listOf({1, 0, 3, 2, 5, 4, 7, 6})), qint64(1));
    // With an order list the bit is the corner's position in it: corner 1 is at position 6 and
    // corner 6 at position 1, giving 64 + 2.
    QCOMPARE(algebra->calcBitMask(listOf({1, 6}), listOf({7, 6, 5, 4, 3, 2, 1, 0})), qint64(64 | 2));
    // 0x1a5 has bits 0, 2, 5, 7 and 8 set; bit 8 is no corner and is left out.
    QCOMPARE(algebra->calcBitIndexList(0x1a5), listOf({0, 2, 5, 7}));
    QCOMPARE(algebra->calcBitIndexList(0), QVector<qint64>());
    // The result is the corners missing from the input, in ascending order, so an empty input
    // gives all eight.
    QCOMPARE(algebra->flipBitSign(listOf({0, 2, 5, 7})), listOf({1, 3, 4, 6}));
    QCOMPARE(algebra->flipBitSign(QVector<qint64>()), listOf({0, 1, 2, 3, 4, 5, 6, 7}));
    // Every entry is replaced by the element of the order list at that index; repeats stay, as
    // both zeros become 1.
    QCOMPARE(algebra->calcVertexList(listOf({0, 1, 0, 4}), listOf({1, 0, 3, 2, 5, 4, 7, 6})),
             listOf({1, 0, 1, 5}));
}

void TestMarchingCubes::indexList_data()
{
    QTest::addColumn<IVector3D>("axisOrder");
    QTest::addColumn<IVector3D>("start");
    QTest::addColumn<QVector<qint64>>("expected");
    QTest::newRow("identity") << IVector3D(0, 1, 2) << IVector3D(0, 0, 0) << listOf({0, 1, 2, 3, 4, 5, 6, 7});
    QTest::newRow("all reflected") << IVector3D(0, 1, 2) << IVector3D(1, 1, 1) << listOf({7, 6, 5, 4, 3, 2, 1, 0});
    QTest::newRow("first axis reflected") << IVector3D(0, 1, 2) << IVector3D(1, 0, 0)
                                          << listOf({1, 0, 3, 2, 5, 4, 7, 6});
    // Local first direction is the cube's z, second x, third y.
    QTest::newRow("axes (2, 0, 1)") << IVector3D(2, 0, 1) << IVector3D(0, 0, 0) << listOf({0, 4, 1, 5, 2, 6, 3, 7});
    // Position 0 starts at corner 4 because z is reflected. Position 1 then steps along y to 6,
    // position 2 along x to 5, and position 4 goes back along z to 0.
    QTest::newRow("axes (1, 0, 2), third reflected") << IVector3D(1, 0, 2) << IVector3D(0, 0, 1)
                                                     << listOf({4, 6, 5, 7, 0, 2, 1, 3});
}

void TestMarchingCubes::indexList()
{
    QFETCH(IVector3D, axisOrder);
    QFETCH(IVector3D, start);
    QFETCH(QVector<qint64>, expected);
    QCOMPARE(Algebra()->calcIndexList(axisOrder, start), expected);
}

void TestMarchingCubes::idIndex_data()
{
    QTest::addColumn<QVector<qint64>>("ids");
    QTest::addColumn<qint64>("id");
    QTest::addColumn<qint64>("position");
    // The ids ascend in every row, and a missing id is reported as -1.
    const QVector<qint64> three = listOf({2, 5, 9});
    QTest::newRow("empty list") << QVector<qint64>() << qint64(2) << qint64(-1);
    QTest::newRow("first") << three << qint64(2) << qint64(0);
    QTest::newRow("middle") << three << qint64(5) << qint64(1);
    QTest::newRow("last") << three << qint64(9) << qint64(2);
    QTest::newRow("missing between") << three << qint64(4) << qint64(-1);
    QTest::newRow("above the last") << three << qint64(10) << qint64(-1);
    QTest::newRow("below the first") << three << qint64(1) << qint64(-1);
    QTest::newRow("single entry") << listOf({7}) << qint64(7) << qint64(0);
    // The ids are 1, 4, 7 and so on. 3 * 617 + 1 = 1852 sits at position 617, while 1853 falls
    // into the gap before 1855.
    QVector<qint64> many;
    for (qint64 n = 0; n < 1000; ++n)
        many << 3 * n + 1;
    QTest::newRow("1000 ids, present") << many << qint64(3 * 617 + 1) << qint64(617);
    QTest::newRow("1000 ids, absent") << many << qint64(3 * 617 + 2) << qint64(-1);
}

void TestMarchingCubes::idIndex()
{
    QFETCH(QVector<qint64>, ids);
    QFETCH(qint64, id);
    QFETCH(qint64, position);
    QCOMPARE(CAlgebra::IdIndex(id, ids), position);
}

void TestMarchingCubes::sphereAgainstAnalyticAndVtk()
{
    REQUIRE_PYTHON_MODULES("vtk");
    // The nodes run from -2 to 2, and the sphere reaches at most 1.33 from the origin along an
    // axis, so the surface stays inside the grid and can close.
    const int n = 33;
    const double h = 0.125;
    const double origin = -2.0;
    const double centre[3] = {0.01, 0.02, 0.03};
    const double radius = 1.3;
    const SurfaceMeasures ours = sphereSurface(n, h, origin, centre, radius);

    // A closed surface: every triangle side is shared by exactly two triangles.
    QCOMPARE(ours.openEdges, qint64(0));
    const double pi = 3.14159265358979323846;
    // Flat triangles with corners near the sphere only approximate it, so one percent is allowed
    // for this grid; a coarser spacing would need a wider limit.
    QVERIFY(std::fabs(ours.area / (4.0 * pi * radius * radius) - 1.0) < 0.01);
    QVERIFY(std::fabs(ours.volume / (4.0 / 3.0 * pi * radius * radius * radius) - 1.0) < 0.01);

    QProcess vtk;
    // Seventeen significant digits carry a double through text unchanged, so both programs contour
    // the same field.
    vtk.start(QStringLiteral("/usr/bin/python3"),
              {QStringLiteral(ORVEL_SOURCE_DIR "/tests/render/vtk_sphere_contour.py"), QString::number(n),
               QString::number(h, 'g', 17), QString::number(origin, 'g', 17), QString::number(centre[0], 'g', 17),
               QString::number(centre[1], 'g', 17), QString::number(centre[2], 'g', 17),
               QString::number(radius, 'g', 17)});
    // False also when the program could not be started, so the exit code is read only after a
    // finished run.
    QVERIFY(vtk.waitForFinished(120000));
    QCOMPARE(vtk.exitCode(), 0);
    // simplified() turns line ends into single blanks, so the script may print area, volume and
    // triangle count on one line or on three.
    const QStringList values = QString::fromUtf8(vtk.readAllStandardOutput()).simplified().split(QLatin1Char(' '));
    QCOMPARE(values.size(), 3);
    const double vtkArea = values[0].toDouble();
    const double vtkVolume = values[1].toDouble();
    // Same cut points on the same edges; only the diagonals of some cells differ.
    QVERIFY2(std::fabs(ours.area / vtkArea - 1.0) < 1e-3,
             qPrintable(QStringLiteral("%1 against %2").arg(ours.area, 0, 'g', 12).arg(vtkArea, 0, 'g', 12)));
    QVERIFY2(std::fabs(ours.volume / vtkVolume - 1.0) < 1e-4,
             qPrintable(QStringLiteral("%1 against %2").arg(ours.volume, 0, 'g', 12).arg(vtkVolume, 0, 'g', 12)));
    // The counts agree exactly even where diagonals differ, because a polygon of m corners splits
    // into m - 2 triangles whichever way it is cut.
    QCOMPARE(ours.triangles, values[2].toLongLong());
}

void TestMarchingCubes::readersOnManyThreads()
{
    // Iso-surface cells are cut on pool threads, each reading the shared
    // tables without a lock, while other threads may still be the first to
    // ask for them.
    const int n = 17;
    const double centre[3] = {0.3, -0.2, 0.1};
    // Sized before the first thread starts: every thread writes to its own element, and the vector
    // must not move its storage meanwhile.
    std::vector<SurfaceMeasures> results(6);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < results.size(); ++t)
        threads.emplace_back([&, t] { results[t] = sphereSurface(n, 0.25, -2.0, centre, 1.1); });
    // All threads are joined before any check, because a failing check returns from the function
    // and destroying a joinable std::thread ends the program.
    for (std::thread& thread : threads)
        thread.join();
    // Computed after the threads, since an earlier call would make this thread the first to ask
    // for the tables.
    const SurfaceMeasures expected = sphereSurface(n, 0.25, -2.0, centre, 1.1);
    // Six empty surfaces would agree with each other, so the reference has to contain triangles.
    QVERIFY(expected.triangles > 100);
    for (const SurfaceMeasures& result : results) {
        QCOMPARE(result.triangles, expected.triangles);
        QCOMPARE(result.area, expected.area);
    }
}

QTEST_GUILESS_MAIN(TestMarchingCubes)
#include "tst_marchingcubes.moc"
