// Tests of the multi-line drawable without GL: the animation clock and what
// a frame shows, the arc-length cache, tube frames and radii, the animating
// list, the box, the values sampled from a real Plot3D block and from a
// real unstructured CGNS zone, and the colormap when no point has a value.

#include "cgnsfixtures.h"

#include "io/dataservices.h"
#include "model/gridmanager.h"
#include "model/solutionmanager.h"
#include "render/multilinedrawable.h"
#include "simulation/item.h"
#include "simulation/simulationmanager.h"
#include "support/testblockitem.h"
#include "support/testsimulation.h"
#include "variables/variable.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cfloat>
#include <cmath>
#include <cstdint>

#include <cgnslib.h>

namespace tst_multiline {

namespace
{
// A straight streamline along x from 0 to length, one point per unit.
QVector<SStreamlinePoint> straightLine(int length, double y = 0)
{
    // The upper bound is included, so length 10 gives 11 points and length 0 gives a single point.
    // The tests use that last case as a line without extent. Apart from the position, the points
    // keep their defaults.
    QVector<SStreamlinePoint> line;
    for (int k = 0; k <= length; ++k) {
        SStreamlinePoint p;
        p.position = DVector3D(k, y, 0);
        line << p;
    }
    return line;
}

// The streak pieces as "start-end" in x, rounded to 1e-9.
QString streakText(const CMultiLineDrawable::SAnimationFrame& frame)
{
    // Shows just the two ends of a piece, so points inside it go unseen here; streaks() checks
    // their order separately. The rounding hides floating-point noise from the cut positions, and
    // a piece must hold at least one point because first() and last() are called on it.
    QStringList pieces;
    for (const auto& piece : frame.streaks)
        pieces << QStringLiteral("%1-%2").arg(std::round(piece.first().x * 1e9) / 1e9)
                      .arg(std::round(piece.last().x * 1e9) / 1e9);
    return pieces.join(' ');
}

// Lists the x of the sphere centres in frame order and drops y and z. Lines at different y
// therefore appear in one row of numbers, told apart by their order alone.
QString sphereText(const CMultiLineDrawable::SAnimationFrame& frame)
{
    QStringList spheres;
    for (const DVector3D& c : frame.spheres)
        spheres << QString::number(std::round(c.x * 1e9) / 1e9);
    return spheres.join(' ');
}

double length(const DVector3D& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
double dot(const DVector3D& a, const DVector3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The sampled block: 4 x 3 x 3 nodes of a sheared, curved grid and a
// nonlinear field, so a wrong axis or an off-by-one cell shows.
const IVector3D kDim(4, 3, 3);
// View under which the simulation is registered; the sampling tests pass the same number to their
// drawables.
const qint64 kView = 1;

// Indices are one-based. Node (1, 1, 1) is the origin and (4, 3, 3) is (1.7, 2.45, 4): x = 0.5 * 3
// + 0.1 * 2, y = 2 + 0.05 * 9, z = 2 * 2.
DVector3D nodeAt(qint64 i, qint64 j, qint64 k)
{
    return DVector3D(0.5 * double(i - 1) + 0.1 * double(j - 1), double(j - 1) + 0.05 * double((i - 1) * (i - 1)),
                     2.0 * double(k - 1));
}

// A step along each axis changes the value by a different amount. From 111 at (1, 1, 1) one step
// gives 114 along i, 121 along j and 411 along k, so swapped indices change the result.
double fieldAt(qint64 i, qint64 j, qint64 k) { return double(i * i) + 10.0 * double(j) + 100.0 * double(k * k); }

// Single-block Plot3D files in C binary with doubles.
bool writeGridFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The header is the block count followed by the three node counts, as 32-bit integers with no
    // record markers around them.
    const int32_t header[4] = {1, int32_t(kDim.x), int32_t(kDim.y), int32_t(kDim.z)};
    file.write(reinterpret_cast<const char*>(header), sizeof(header));
    // Coordinates are stored axis by axis: x of all 36 nodes, then all y, then all z, with i
    // running fastest. With the 16-byte header that makes 16 + 3 * 36 * 8 = 880 bytes.
    for (int axis = 0; axis < 3; ++axis)
        for (qint64 k = 1; k <= kDim.z; ++k)
            for (qint64 j = 1; j <= kDim.y; ++j)
                for (qint64 i = 1; i <= kDim.x; ++i) {
                    const DVector3D p = nodeAt(i, j, k);
                    const double v = axis == 0 ? p.x : axis == 1 ? p.y : p.z;
                    file.write(reinterpret_cast<const char*>(&v), sizeof(v));
                }
    return true;
}

bool writeFunctionFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Differs from the grid header by the fifth number, the count of functions in the block. One
    // value per node follows, in the node order of the grid file, so the two files match node by
    // node.
    const int32_t header[5] = {1, int32_t(kDim.x), int32_t(kDim.y), int32_t(kDim.z), 1};
    file.write(reinterpret_cast<const char*>(header), sizeof(header));
    for (qint64 k = 1; k <= kDim.z; ++k)
        for (qint64 j = 1; j <= kDim.y; ++j)
            for (qint64 i = 1; i <= kDim.x; ++i) {
                const double v = fieldAt(i, j, k);
                file.write(reinterpret_cast<const char*>(&v), sizeof(v));
            }
    return true;
}

// The value at p inside the cell whose lowest node is (i, j, k), one-based:
// inverse-distance weights over the nodes at most one index away, clipped
// to the block; a point on one of them takes the value of (i, j, k).
double expectedValue(qint64 i, qint64 j, qint64 k, const DVector3D& p)
{
    // The loop bounds do the clipping. For (1, 1, 1) each index runs over 1..2, which gives 8
    // nodes; for (2, 2, 1) the ranges are 1..3, 1..3 and 1..2, which gives 18.
    double weights = 0, sum = 0;
    for (qint64 c = qMax<qint64>(k - 1, 1); c <= qMin(k + 1, kDim.z); ++c)
        for (qint64 b = qMax<qint64>(j - 1, 1); b <= qMin(j + 1, kDim.y); ++b)
            for (qint64 a = qMax<qint64>(i - 1, 1); a <= qMin(i + 1, kDim.x); ++a) {
                const DVector3D n = nodeAt(a, b, c);
                const double d = length(DVector3D(p.x - n.x, p.y - n.y, p.z - n.z));
                // Has to come before the division, as a zero distance would make the weight
                // infinite and the quotient not a number.
                if (d <= 0)
                    return fieldAt(i, j, k);
                weights += 1 / d;
                sum += fieldAt(a, b, c) / d;
            }
    return sum / weights;
}

// Where a sample point lies: its zone and zero-based lowest cell node.
enum Zone_e { ZONE_BLOCK, ZONE_WITHOUT_ITEM, ZONE_FLAT_ITEM };
// One streamline point as a data row describes it. The zone is a Zone_e value, not an id:
// sampledValues() uses it as an index into m_zones to find the real one.
struct SSample
{
    int zone;
    IVector3D cell;
    DVector3D position;
};
using Samples = QVector<QVector<SSample>>;

// A point inside the zero-based cell (i, j, k) at fractions (u, v, w) along
// its edges from the lowest node.
DVector3D inside(qint64 i, qint64 j, qint64 k, double u, double v, double w)
{
    // Interpolates each coordinate by itself between the lowest node and the one diagonally
    // opposite. Cell (0, 0, 0) at fractions 0.5 runs from (0, 0, 0) to (0.6, 1.05, 2) and gives
    // (0.3, 0.525, 1). Fractions of 0 return the lowest node exactly, which the on-node row relies
    // on. The cell index may go up to the node count minus 2, here (2, 1, 1).
    const DVector3D a = nodeAt(i + 1, j + 1, k + 1), b = nodeAt(i + 2, j + 2, k + 2);
    return DVector3D(a.x + u * (b.x - a.x), a.y + v * (b.y - a.y), a.z + w * (b.z - a.z));
}
// The unstructured zone: cgnsfixtures' well zone (two MIXED volume sections
// of tetrahedra, pyramids, prisms and hexahedra, then boundary sections)
// with a nonlinear vertex field "v".
double wellField(double x, double y, double z) { return 3.0 * x * x + 7.0 * y - 11.0 * z * z * z + x * y; }

cgnsfixtures::SMeshZone wellZoneWithField()
{
    cgnsfixtures::SMeshZone zone = cgnsfixtures::wellZone();
    QVector<double> values;
    for (int v = 0; v < zone.x.size(); ++v)
        values << wellField(zone.x[v], zone.y[v], zone.z[v]);
    // Replaces whatever fields the fixture had, so wellCellMeans() can take the first one. The
    // name equals the one given to m_value in initTestCase().
    zone.fields = {{"v", values}};
    return zone;
}

// The mean of the field over the nodes of each volume element, in file
// order, read from the connectivity as written.
QVector<double> wellCellMeans(const cgnsfixtures::SMeshZone& zone)
{
    // Nodes per element type. The table also serves as the filter for volume elements, since a
    // type missing from it marks a section as boundary.
    const QHash<int, int> nodesOf = {{int(CGNS_ENUMV(TETRA_4)), 4},
                                     {int(CGNS_ENUMV(PYRA_5)), 5},
                                     {int(CGNS_ENUMV(PENTA_6)), 6},
                                     {int(CGNS_ENUMV(HEXA_8)), 8}};
    const QVector<double>& field = zone.fields.first().second;
    QVector<double> means;
    for (const auto& section : zone.sections) {
        // In a MIXED section the first number is the type of the first element, and that alone
        // decides here. A section must therefore hold volume elements throughout to be walked
        // correctly.
        if (section.type != int(CGNS_ENUMV(MIXED)) || !nodesOf.contains(section.connectivity.value(0)))
            continue;
        // Each element is its type followed by its node numbers. A tetrahedron takes 5 entries,
        // the type and 4 nodes, so the index moves on by n + 1 to land on the next type.
        for (int at = 0; at < section.connectivity.size();) {
            const int n = nodesOf.value(section.connectivity[at]);
            double sum = 0;
            // Starts at 1 to step over the type entry. CGNS numbers nodes from one, hence the - 1
            // when indexing the field.
            for (int k = 1; k <= n; ++k)
                sum += field[section.connectivity[at + k] - 1];
            means << sum / n;
            at += n + 1;
        }
    }
    return means;
}
} // namespace

} // namespace tst_multiline

// Lets QtTest carry Samples through addColumn and QFETCH. The macro specialises a Qt template and
// has to stand at global scope, which is why the namespace is closed before it and opened again
// after it. It must also precede the class that uses the type.
Q_DECLARE_METATYPE(tst_multiline::Samples)

namespace tst_multiline {

// QtTest runs the private slots in order of declaration and calls a slot once per row of its
// _data() partner. The sampling tests share the zones and the variable registered in
// initTestCase(); the tests that build a drawable with ids of -1 set their own input and need none
// of that.
class TestMultiLine : public QObject
{
    Q_OBJECT

private:
    // A member rather than a local, so that the grid and solution files stay on disk until the
    // test object is destroyed.
    QTemporaryDir m_dir;
    qint64 m_simulation = -1;
    // Ids indexed by Zone_e; the order of the enumerators and of this array belong together.
    qint64 m_zones[3] = {-1, -1, -1};
    qint64 m_wellZone = -1;
    // Expected value per volume element, indexed by the zero-based cell number that a streamline
    // point carries.
    QVector<double> m_wellMeans;
    IVariable* m_value = nullptr;

private slots:
    // One simulation with the block registered three times: under its own
    // item, under an id no item has, and under an item of zero dimension.
    void initTestCase()
    {
        // A failed check in this function makes QtTest skip the remaining tests, so the later ones
        // can count on the files and registrations.
        QVERIFY(m_dir.isValid());
        installDataServices();
        CTestSimulation* simulation = CTestSimulation::createRegistered(kView);
        m_simulation = simulation->getId();
        m_zones[ZONE_BLOCK] = simulation->createItem(CTestBlockItem::kType, 0, false, -1, -1, 0);
        m_zones[ZONE_FLAT_ITEM] = simulation->createItem(CTestBlockItem::kType, 0, false, -1, -1, 0);
        // The offset is meant to land on an id that no item has, and the next line checks that it
        // did.
        m_zones[ZONE_WITHOUT_ITEM] = m_zones[ZONE_FLAT_ITEM] + 1000;
        QVERIFY(!simulation->getItem(m_zones[ZONE_WITHOUT_ITEM], -1));
        simulation->getItem(m_zones[ZONE_BLOCK], -1)->setDimension(kDim);
        simulation->getItem(m_zones[ZONE_FLAT_ITEM], -1)->setDimension(IVector3D(kDim.x, 0, kDim.z));
        m_value = new IVariable(m_simulation, true);
        m_value->setName(QStringLiteral("v"));
        m_value->setIsUserDefined(false);
        const QString grid = m_dir.filePath(QStringLiteral("block.xyz"));
        const QString function = m_dir.filePath(QStringLiteral("block.f"));
        QVERIFY(writeGridFile(grid));
        QVERIFY(writeFunctionFile(function));
        // All three ids get the same grid and the same solution. A 0 sampled in the two special
        // zones therefore comes from their item, or the lack of one, and not from absent data.
        for (qint64 zone : m_zones) {
            GridManager()->addGrid(m_simulation, zone, 0, grid, 0, -1.0, kDim, IVector3D(1, 1, 1));
            SolutionManager()->addSolution(m_simulation, zone, m_value->getId(), function, 0, 0, -1.0, kDim,
                                           IVector3D(1, 1, 1), false);
        }

        // The unstructured zone, written by cgnslib and read back by the
        // CGNS readers through the registries.
        const cgnsfixtures::SMeshZone well = wellZoneWithField();
        // Computed from the arrays in memory, not from the file, so the expected values do not
        // depend on the readers under test.
        m_wellMeans = wellCellMeans(well);
        // Eight volume elements give the cell numbers 0 to 7. The rows of
        // unstructuredCellMeans_data() are written for this count and would need changing with the
        // fixture.
        QCOMPARE(m_wellMeans.size(), 8);
        const QString wellPath = m_dir.filePath(QStringLiteral("well.cgns"));
        QVERIFY(cgnsfixtures::writeMesh(wellPath, {well}));
        m_wellZone = simulation->createItem(CTestBlockItem::kType, 0, false, -1, -1, 0);
        GridManager()->addUnsGrid(m_simulation, m_wellZone, 0, wellPath, IVector3D(3, 1, 1), IVector3D(1, 1, 1),
                                  -1.0);
        SolutionManager()->addUnstructredSolution(m_simulation, m_wellZone, m_value->getId(), {wellPath},
                                                  QStringLiteral("well"), 1, 1, -1.0, IVector3D(3, 1, 1),
                                                  IVector3D(1, 1, 1), false);
    }

    void cleanupTestCase()
    {
        SolutionManager()->removeSolution(m_simulation, -1, -1);
        CTestSimulation::removeAllViews();
    }

    void period_data()
    {
        // The rows agree with 27 - speed, held at 2 or more: 27 - 25 = 2, 27 - 1 = 26, and speed
        // 40 would give -13 but expects 2.
        QTest::addColumn<qint64>("speed");
        QTest::addColumn<qint64>("period");
        QTest::newRow("fastest") << qint64(25) << qint64(2);
        QTest::newRow("slowest") << qint64(1) << qint64(26);
        QTest::newRow("beyond the dock's range") << qint64(40) << qint64(2);
    }

    void period()
    {
        QFETCH(qint64, speed);
        QTEST(CMultiLineDrawable::animationPeriod(speed), "period");
    }

    // A line of length 10 (the longest), speed 25 (period 2).
    void streaks_data()
    {
        // The longest line is divided into sections by the cuts, and the spacing is the percentage
        // of a section left empty. Two cuts make sections of 5, and spacing 90 leaves streaks of
        // 0.5. With spacing 40 the streaks are 3 long; half a period shifts them by 2.5 to
        // -2.5..0.5, 2.5..5.5 and 7.5..10.5, and clipping to the line gives the expected text.
        QTest::addColumn<qint64>("cuts");
        QTest::addColumn<qint64>("spacing");
        QTest::addColumn<qint64>("tick");
        QTest::addColumn<bool>("downstream");
        QTest::addColumn<QString>("expected");
        QTest::newRow("2 cuts, no spacing, tick 0") << qint64(2) << qint64(0) << qint64(0) << true
                                                    << QStringLiteral("0-5 5-10");
        QTest::newRow("2 cuts, spacing 90") << qint64(2) << qint64(90) << qint64(0) << true
                                            << QStringLiteral("0-0.5 5-5.5");
        QTest::newRow("2 cuts, spacing 40, half a period") << qint64(2) << qint64(40) << qint64(1) << true
                                                           << QStringLiteral("0-0.5 2.5-5.5 7.5-10");
        QTest::newRow("upstream tick 0 as downstream") << qint64(2) << qint64(0) << qint64(0) << false
                                                       << QStringLiteral("0-5 5-10");
        // Tick -1 with period 2 is the same phase as tick 1, so this row expects the text of the
        // half-period row.
        QTest::newRow("negative tick as its positive equivalent") << qint64(2) << qint64(40) << qint64(-1) << true
                                                                  << QStringLiteral("0-0.5 2.5-5.5 7.5-10");
        QTest::newRow("cuts 0: one section") << qint64(0) << qint64(0) << qint64(0) << true
                                             << QStringLiteral("0-10");
        QTest::newRow("cuts 1: one section") << qint64(1) << qint64(0) << qint64(0) << true
                                             << QStringLiteral("0-10");
    }

    void streaks()
    {
        QFETCH(qint64, cuts);
        QFETCH(qint64, spacing);
        QFETCH(qint64, tick);
        QFETCH(bool, downstream);
        CMultiLineDrawable d(-1, -1, -1);
        d.setStreamlines({straightLine(10)});
        // The animation type picks what the frame holds: 1 gives streaks here, while
        // spheresAndDots() uses 2 for moving spheres, 3 for dots and 4 for chains of spheres.
        d.m_nAnimationType = 1;
        // Keeps the period at 2 ticks; the rows that call tick 1 half a period depend on it.
        d.m_nAnimationSpeed = 25;
        d.m_nStreakCuts = cuts;
        d.m_nStreakSpacing = spacing;
        d.m_nTick = tick;
        d.m_bDownstream = downstream;
        CMultiLineDrawable::SAnimationFrame frame;
        d.computeAnimationFrame(frame, false);
        QTEST(streakText(frame), "expected");
        // A streak holds the line's points inside it, in order.
        for (const auto& piece : frame.streaks) {
            // The comparison is strict, so a point entered twice also fails. That could happen
            // where a cut falls on a point of the line, such as x = 5 in "0-5 5-10".
            for (int k = 1; k < piece.size(); ++k)
                QVERIFY(piece.at(k).x > piece.at(k - 1).x);
        }
    }

    void spheresAndDots()
    {
        CMultiLineDrawable d(-1, -1, -1);
        // Two lines of lengths 8 and 4, and a one-point line between them.
        QVector<SStreamlinePoint> single = straightLine(0, 5);
        d.setStreamlines({straightLine(8), single, straightLine(4, 1)});
        d.m_nAnimationSpeed = 25; // period 2, sphere cycle 16 ticks
        CMultiLineDrawable::SAnimationFrame frame;

        // Tick 4 of 16 is a quarter of the way along each line: x = 2 on length 8 and x = 1 on
        // length 4. The one-point line gets no sphere, which is why two numbers are expected and
        // not three.
        d.m_nAnimationType = 2;
        d.m_nTick = 4;
        d.computeAnimationFrame(frame, false);
        QCOMPARE(sphereText(frame), QStringLiteral("2 1"));
        d.m_nTick = -12; // as tick 4
        d.computeAnimationFrame(frame, false);
        QCOMPARE(sphereText(frame), QStringLiteral("2 1"));
        // Upstream, the same quarter is counted from the far end: 8 - 2 = 6 and 4 - 1 = 3.
        d.m_bDownstream = false;
        d.computeAnimationFrame(frame, false);
        QCOMPARE(sphereText(frame), QStringLiteral("6 3"));

        // Dots and chains of spheres: section centres, cuts 4 (sections of 2), spacing 50.
        d.m_bDownstream = true;
        d.m_nTick = 0;
        // The section length comes from the longest line, 8 / 4 = 2, and holds for the shorter one
        // too, which gets 4 / 2 = 2 marks. Spacing 50 fills the first half of a section, 0 to 1,
        // so the first centre is at 0.5.
        d.m_nStreakCuts = 4;
        d.m_nStreakSpacing = 50;
        d.m_nAnimationType = 3;
        d.computeAnimationFrame(frame, false);
        // Dots are grouped by line, and the one-point line adds no group, so index 1 is the line
        // of length 4.
        QCOMPARE(frame.dots.size(), 2);
        QCOMPARE(frame.dots.at(0).size(), 4);
        QCOMPARE(frame.dots.at(0).first().x, 0.5);
        QCOMPARE(frame.dots.at(1).size(), 2);
        // The same frame object served the sphere checks above, so this also shows that
        // computeAnimationFrame() clears earlier content.
        QVERIFY(frame.spheres.isEmpty() && frame.streaks.isEmpty());
        d.m_nAnimationType = 4;
        d.computeAnimationFrame(frame, false);
        // Same centres as the dots, but in one flat list: four from the long line, then two from
        // the short one.
        QCOMPARE(sphereText(frame), QStringLiteral("0.5 2.5 4.5 6.5 0.5 2.5"));

        // The one-point line is in the box all the same.
        d.prepareRawModelGeometry();
        // The 5 in y can come from the one-point line alone. The point count below is 9 + 1 + 5 =
        // 15.
        QCOMPARE(d.getXYZMaximum(), DVector3D(8, 5, 0));
        QCOMPARE(d.getPointAmount(), qint64(15));
    }

    void arcLengthCache()
    {
        CMultiLineDrawable d(-1, -1, -1);
        // Point 0 keeps its default position, taken to be the origin. The segments are then 5 and
        // 12 long, so the arc lengths run 0, 5, 17, while the box of 3 x 4 x 12 has the diagonal
        // 13. The two differ, so mixing them up would show.
        QVector<SStreamlinePoint> bent(3);
        bent[1].position = DVector3D(3, 4, 0);
        bent[2].position = DVector3D(3, 4, 12);
        // An empty line and a one-point line keep their place in the cache, so entry n there
        // belongs to streamline n.
        d.setStreamlines({bent, {}, straightLine(0)});
        QCOMPARE(d.m_arcLengths.size(), 3);
        QCOMPARE(d.m_arcLengths.at(0), (QVector<double>{0, 5, 17}));
        QVERIFY(d.m_arcLengths.at(1).isEmpty());
        QCOMPARE(d.m_arcLengths.at(2), QVector<double>{0});
        QCOMPARE(d.m_dLongestLength, 17.0);
        QCOMPARE(d.m_dDiagonal, 13.0);

        // Removing a line rebuilds the cache and refreshes (values must not shift).
        d.m_bSolutionPrepared = true;
        // The flag was set by hand just above so that its reset can be seen. With the bent line
        // gone, the empty and the one-point line remain and the longest length falls to 0.
        d.removeStreamline(0);
        QCOMPARE(d.m_arcLengths.size(), 2);
        QCOMPARE(d.m_dLongestLength, 0.0);
        QVERIFY(!d.m_bSolutionPrepared);
        // Indices past the end or below zero must leave the list as it is; the two remaining lines
        // are still there.
        d.removeStreamline(7);
        d.removeStreamline(-1);
        QCOMPARE(d.getStreamlines().size(), 2);
    }

    void tubeFramesAlongHelix()
    {
        QVector<DVector3D> helix;
        // Radius 1 and 400 points at steps of 0.05 rad, a little over three turns, so a frame that
        // drifts or flips has room to show.
        for (int k = 0; k < 400; ++k) {
            const double t = k * 0.05;
            helix << DVector3D(std::cos(t), std::sin(t), 0.1 * t);
        }
        QVector<DVector3D> positions, directions;
        // Four sides put the ring directions a quarter turn apart, so entry 0 of a ring is the
        // normal and entry 1 the binormal. The perpendicularity check on those two entries holds
        // for this count and not for others.
        const int sides = 4;
        CMultiLineDrawable::buildTubeRings(helix.constData(), helix.size(), sides, 0.2, positions, directions);
        QCOMPARE(positions.size(), helix.size() * sides);
        for (int i = 0; i < helix.size(); ++i) {
            // The tangent is the direction between the two neighbours, one-sided at the ends
            // because of the clamped indices. At a tolerance of 1e-9 the tested method must use
            // the same tangent: the direction of a single segment is off by about 0.025 rad here.
            const DVector3D& a = helix.at(qMax(i - 1, 0));
            const DVector3D& b = helix.at(qMin(i + 1, helix.size() - 1));
            DVector3D t(b.x - a.x, b.y - a.y, b.z - a.z);
            t = DVector3D(t.x / length(t), t.y / length(t), t.z / length(t));
            const DVector3D& n = directions.at(i * sides);
            const DVector3D& bn = directions.at(i * sides + 1);
            QVERIFY(std::fabs(length(n) - 1) < 1e-9 && std::fabs(length(bn) - 1) < 1e-9);
            QVERIFY2(std::fabs(dot(n, t)) < 1e-9 && std::fabs(dot(bn, t)) < 1e-9 && std::fabs(dot(n, bn)) < 1e-9,
                     qPrintable(QString::number(i)));
            // Entry 2 lies opposite the normal; its distance from the centre line has to be the
            // radius passed in.
            const DVector3D& p = positions.at(i * sides + 2);
            QVERIFY(std::fabs(length(DVector3D(p.x - helix.at(i).x, p.y - helix.at(i).y, p.z - helix.at(i).z)) - 0.2) <
                    1e-9);
            // The limit of 0.99 allows about 8 degrees, whereas the curve turns by less than 3
            // degrees per step. A flipped normal would give a product near -1.
            if (i > 0) // no twist: the normal turns only a little between rings
                QVERIFY2(dot(n, directions.at((i - 1) * sides)) > 0.99, qPrintable(QString::number(i)));
        }
        // One point has no direction, so no ring is possible. The vectors still hold the helix
        // result when passed in, so the call has to empty them.
        CMultiLineDrawable::buildTubeRings(helix.constData(), 1, sides, 0.2, positions, directions);
        QVERIFY(positions.isEmpty());
        CMultiLineDrawable::buildTubeRings(helix.constData(), 5, sides, 0.0, positions, directions);
        QVERIFY(positions.isEmpty());
    }

    void tubeRadius_data()
    {
        // Module types 0, 1 and 7 expect the divisor 4000 and the others here 40000, which makes
        // their tubes ten times thinner for the same box and thickness.
        QTest::addColumn<qint64>("moduleType");
        QTest::addColumn<double>("divisor");
        QTest::newRow("Nubra") << qint64(0) << 4000.0;
        QTest::newRow("PLOT3D") << qint64(1) << 4000.0;
        QTest::newRow("CGNS structured") << qint64(7) << 4000.0;
        QTest::newRow("type 2") << qint64(2) << 40000.0;
        QTest::newRow("type 3") << qint64(3) << 40000.0;
        QTest::newRow("type 8") << qint64(8) << 40000.0;
    }

    void tubeRadius()
    {
        QFETCH(qint64, moduleType);
        QFETCH(double, divisor);
        // A new simulation per row, with its module type set before the drawable is built. The
        // drawable knows it by id alone, so it must be registered first.
        auto* simulation = new CTestSimulation;
        simulation->setModuleType(moduleType);
        const qint64 id = SimulationManager()->addSimulation(simulation, 1);
        CMultiLineDrawable d(id, 1, -1);
        QVector<SStreamlinePoint> line(2);
        line[1].position = DVector3D(30, 40, 0); // diagonal 50
        d.setStreamlines({line});
        QCOMPARE(d.m_dTubeDivisor, divisor);
        d.setLineThickness(3.0);
        // The radius is thickness times box diagonal over divisor: 3 * 50 / 4000 = 0.0375 for the
        // first rows and 0.00375 for the others.
        QCOMPARE(d.tubeRadius(), 3.0 * 50 / divisor);
        d.setLineThickness(0.0);
        // A thickness of 0 counts as 2, giving 2 * 50 / 4000 = 0.025. The optional argument scales
        // the result, so 0.6 gives 0.015.
        QCOMPARE(d.tubeRadius(), 2.0 * 50 / divisor);
        QCOMPARE(d.tubeRadius(0.6), 2.0 * 50 * 0.6 / divisor);
    }

    void animatingList()
    {
        // Allocated on the heap so that the test can delete it while it is still animating.
        auto* d = new CMultiLineDrawable(-1, -1, -1);
        CMultiLineDrawable other(-1, -1, -1);
        d->setAnimating(true);
        // The repeated call must not enter the drawable twice; the comparison below expects one
        // entry for each, in the order they were switched on. The list is static and shared by all
        // drawables, so the test needs it empty at the start.
        d->setAnimating(true);
        other.setAnimating(true);
        QCOMPARE(CMultiLineDrawable::s_animatingDrawables, (QVector<CMultiLineDrawable*>{d, &other}));
        other.setAnimating(false);
        QCOMPARE(CMultiLineDrawable::s_animatingDrawables, QVector<CMultiLineDrawable*>{d});
        // The destructor has to take the drawable out of the list, or the list would keep a
        // dangling pointer.
        delete d;
        QVERIFY(CMultiLineDrawable::s_animatingDrawables.isEmpty());
    }

    void sampledValues_data()
    {
        QTest::addColumn<Samples>("samples");
        QTest::newRow("interior cell, off-node point")
            << Samples{{{ZONE_BLOCK, IVector3D(1, 1, 0), inside(1, 1, 0, 0.3, 0.6, 0.2)}}};
        QTest::newRow("cells at the block's low and high ends, clipped neighbourhoods")
            << Samples{{{ZONE_BLOCK, IVector3D(0, 0, 0), inside(0, 0, 0, 0.2, 0.1, 0.7)},
                        {ZONE_BLOCK, IVector3D(2, 1, 1), inside(2, 1, 1, 0.9, 0.8, 0.6)}}};
        QTest::newRow("point on the cell's lowest node takes its value")
            << Samples{{{ZONE_BLOCK, IVector3D(2, 0, 1), inside(2, 0, 1, 0, 0, 0)}}};
        QTest::newRow("two streamlines, values in point order")
            << Samples{{{ZONE_BLOCK, IVector3D(0, 1, 1), inside(0, 1, 1, 0.5, 0.5, 0.5)},
                        {ZONE_BLOCK, IVector3D(1, 0, 0), inside(1, 0, 0, 0.4, 0.1, 0.9)}},
                       {{ZONE_BLOCK, IVector3D(2, 1, 0), inside(2, 1, 0, 0.1, 0.9, 0.3)}}};
        QTest::newRow("zone without item: 0, outside the range")
            << Samples{{{ZONE_BLOCK, IVector3D(1, 0, 0), inside(1, 0, 0, 0.5, 0.5, 0.5)},
                        {ZONE_WITHOUT_ITEM, IVector3D(1, 1, 1), inside(1, 1, 1, 0.5, 0.5, 0.5)},
                        {ZONE_BLOCK, IVector3D(1, 1, 0), inside(1, 1, 0, 0.5, 0.5, 0.5)}}};
        QTest::newRow("zone item of zero dimension: 0, outside the range")
            << Samples{{{ZONE_FLAT_ITEM, IVector3D(1, 1, 1), inside(1, 1, 1, 0.5, 0.5, 0.5)}},
                       {{ZONE_BLOCK, IVector3D(2, 0, 1), inside(2, 0, 1, 0.5, 0.5, 0.5)}}};
        QTest::newRow("only points without a cell: the user's range stays")
            << Samples{{{ZONE_WITHOUT_ITEM, IVector3D(0, 0, 0), inside(0, 0, 0, 0.5, 0.5, 0.5)},
                        {ZONE_FLAT_ITEM, IVector3D(1, 1, 1), inside(1, 1, 1, 0.5, 0.5, 0.5)}}};
    }

    void sampledValues()
    {
        QFETCH(Samples, samples);
        QVector<QVector<SStreamlinePoint>> lines;
        QVector<float> expected;
        // Start values of an empty range, with low above high. They stay like this when no point
        // has a value, and the checks at the end use that.
        double low = DBL_MAX, high = -DBL_MAX;
        for (const auto& line : samples) {
            QVector<SStreamlinePoint> points;
            for (const SSample& s : line) {
                SStreamlinePoint p;
                p.position = s.position;
                p.zoneId = m_zones[s.zone];
                // Cells are numbered with the node counts of the block, not its cell counts: i + 4
                // * j + 12 * k. Cell (2, 1, 1) is 2 + 4 + 12 = 18.
                p.cellIndex = s.cell.x + s.cell.y * kDim.x + s.cell.z * kDim.x * kDim.y;
                points << p;
                // These points still take a place in the value array, as 0, but do not widen the
                // range.
                if (s.zone != ZONE_BLOCK) {
                    expected << 0.0f;
                    continue;
                }
                // SSample counts cells from zero, expectedValue() counts nodes from one.
                const double v = expectedValue(s.cell.x + 1, s.cell.y + 1, s.cell.z + 1, s.position);
                expected << float(v);
                // The drawable stores floats, so the range is built from the rounded value and not
                // from the double.
                low = qMin(low, double(float(v)));
                high = qMax(high, double(float(v)));
            }
            lines << points;
        }
        CMultiLineDrawable d(m_simulation, kView, -1);
        d.setScalarVariable(m_value->getId());
        // A user range unlike the sampled values. Binding to the local range must replace it when
        // some point has a value and leave it when none has.
        d.setColormapRange(QPointF(-2, 3));
        d.setBindColormapToLocalRange(true);
        d.setStreamlines(lines);
        d.prepareArrays();
        // Values form one flat array across all streamlines, in the order in which expected was
        // filled above.
        QCOMPARE(d.m_pointValues.size(), expected.size());
        for (int n = 0; n < expected.size(); ++n)
            QVERIFY2(qAbs(d.m_pointValues[n] - expected[n]) <= 1e-5f * qMax(1.0f, qAbs(expected[n])),
                     qPrintable(QStringLiteral("point %1: %2, expected %3")
                                    .arg(n)
                                    .arg(double(d.m_pointValues[n]), 0, 'g', 9)
                                    .arg(double(expected[n]), 0, 'g', 9)));
        QCOMPARE(d.getVariableRange(), QPointF(low, high));
        // No point had a value, so the colormap must still show the user's range.
        if (low == DBL_MAX) {
            QCOMPARE(d.getColormapRange(), QPointF(-2, 3));
        } else {
            QCOMPARE(d.getColormap().m_localRange, QPointF(low, high));
            QCOMPARE(d.getColormapRange(), QPointF(low, high));
        }
    }

    // An unstructured point takes the mean of its cell's node values; a
    // cell number the zone does not have gives 0 outside the range.
    void unstructuredCellMeans_data()
    {
        QTest::addColumn<QVector<qint64>>("cells");
        QTest::newRow("every volume element: tetrahedra, pyramids, prisms, hexahedra")
            << QVector<qint64>{0, 1, 2, 3, 4, 5, 6, 7};
        // Cell numbers go down and repeat, so the lookup cannot count on ascending order along a
        // line.
        QTest::newRow("back and forth, repeated") << QVector<qint64>{7, 2, 2, 5, 0};
        // Cell 8 is the first number past the eight volume elements, and -1 tests the lower side.
        // The valid cells 3 and 6 around them must keep their values and alone make up the range.
        QTest::newRow("cells outside the zone") << QVector<qint64>{3, 8, -1, 1000, 6};
    }

    void unstructuredCellMeans()
    {
        QFETCH(QVector<qint64>, cells);
        QVector<SStreamlinePoint> line;
        QVector<float> expected;
        double low = DBL_MAX, high = -DBL_MAX;
        for (qint64 cell : cells) {
            SStreamlinePoint p;
            // The position is arbitrary: the expected mean depends on the cell number alone,
            // unlike the distance weights of the structured block.
            p.position = DVector3D(0.1 * double(line.size()), 0.2, 0.3);
            p.zoneId = m_wellZone;
            p.cellIndex = cell;
            line << p;
            // Hides the helper function of the same name within this loop.
            const bool inside = cell >= 0 && cell < m_wellMeans.size();
            const float v = inside ? float(m_wellMeans[int(cell)]) : 0.0f;
            expected << v;
            if (inside) {
                low = qMin(low, double(v));
                high = qMax(high, double(v));
            }
        }
        CMultiLineDrawable d(m_simulation, kView, -1);
        d.setScalarVariable(m_value->getId());
        d.setBindColormapToLocalRange(true);
        d.setStreamlines({line});
        d.prepareArrays();
        QCOMPARE(d.m_pointValues.size(), expected.size());
        for (int n = 0; n < expected.size(); ++n)
            QVERIFY2(qAbs(d.m_pointValues[n] - expected[n]) <= 1e-6f * qMax(1.0f, qAbs(expected[n])),
                     qPrintable(QStringLiteral("point %1 (cell %2): %3, expected %4")
                                    .arg(n)
                                    .arg(cells[n])
                                    .arg(double(d.m_pointValues[n]), 0, 'g', 9)
                                    .arg(double(expected[n]), 0, 'g', 9)));
        // Every row has at least one valid cell, so low and high are real values here and the
        // colormap follows them.
        QCOMPARE(d.getVariableRange(), QPointF(low, high));
        QCOMPARE(d.getColormapRange(), QPointF(low, high));
    }

    void colormapKeptWithoutValues()
    {
        // Points in zones without grid or solution: values 0, outside the range.
        CMultiLineDrawable d(-1, -1, -1);
        d.setColormapRange(QPointF(-2, 3));
        d.setBindColormapToLocalRange(true);
        d.setStreamlines({straightLine(3)});
        d.prepareArrays();
        QCOMPARE(d.m_pointValues, QVector<float>(4, 0.0f));
        // The variable range keeps its empty state, low above high.
        QCOMPARE(d.getVariableRange(), QPointF(DBL_MAX, -DBL_MAX));
        QCOMPARE(d.getColormapRange(), QPointF(-2, 3));
        // The empty range does reach the colormap as its local range, yet the range in effect,
        // checked above, stays at the user's -2 to 3.
        QCOMPARE(d.getColormap().m_localRange.x(), DBL_MAX);
    }
};

} // namespace tst_multiline

using tst_multiline::TestMultiLine;

QTEST_MAIN(TestMultiLine)

#include "tst_multiline.moc"
