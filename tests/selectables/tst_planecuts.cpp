// Tests of the cuts, extremes and integrals of selectables and of the plane
// intersector over real Plot3D blocks: the block surface's one-layer cut,
// range, extremes, scalar and force integrals; the base selectable's
// extremes over children and its own grid; the intersector's subjects,
// plane, identification bytes, integrals, extremes and clouds; its cut
// area and integral against VTK's cutter on structured, moved and
// unstructured (cgnslib) grids.

#include "cgnsfixtures.h"
#include "core/transform.h"
#include "io/dataservices.h"
#include "io/memorymanager.h"
#include "model/gridmanager.h"
#include "model/solutionmanager.h"
#include "simulation/item.h"
#include "selectables/surfaceselectable.h"
#include "simulation/planeintersector.h"
#include "support/fieldblocks.h"
#include "support/peers.h"
#include "support/plainselectable.h"
#include "support/testsimulation.h"

#include <QDataStream>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QVector3D>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <memory>

namespace tst_planecuts {

namespace
{
const qint64 kView = 5;

// The unit cube as 3 × 3 × 3 nodes, spacing 0.5.
DVector3D unitCube(const IVector3D& n) { return DVector3D(0.5 * (n.x - 1), 0.5 * (n.y - 1), 0.5 * (n.z - 1)); }
double fOf(const DVector3D& p) { return p.x + 2.0 * p.y + 3.0 * p.z; }

bool near(double a, double b, double tolerance = 1e-12) { return std::fabs(a - b) <= tolerance; }
bool near(const DVector3D& a, const DVector3D& b, double tolerance = 1e-12)
{
    return (a - b).length() <= tolerance;
}

// A main selectable that can be cut: the block's own cut.
std::unique_ptr<CPlainSelectable> blockSelectable(qint64 simulationId, qint64 itemId)
{
    auto block = std::make_unique<CPlainSelectable>(1, simulationId, kView, itemId);
    block->setIsMainSelectable(true);
    block->setCanCalculatePlaneIntersection(true);
    return block;
}

// A main selectable that can be cut, with a given bounding box.
class CBoxedBlock : public CPlainSelectable
{
public:
    CBoxedBlock(qint64 simulationId, qint64 itemId, DVector3D low, DVector3D high)
        : CPlainSelectable(1, simulationId, kView, itemId), m_low(low), m_high(high)
    {
        setIsMainSelectable(true);
        setCanCalculatePlaneIntersection(true);
    }
    DVector3D getXYZMinimum() const override { return m_low; }
    DVector3D getXYZMaximum() const override { return m_high; }
    DVector3D m_low, m_high;
};

struct SCut
{
    QVector<DVector3D> points;
    QVector<IVector3D> a, b, triangles;
    QVector<double> factors;
    QVector<QVector<qint64>> polygons;
    QVector<qint64> unique;
    void of(const ISelectable& s, const DVector4D& plane)
    {
        s.calculatePlaneIntersection(-1.0, plane, points, a, b, factors, triangles, polygons, unique);
    }
};

double sumArea(const QVector<SForceSegment>& segments)
{
    double area = 0;
    for (const SForceSegment& s : segments)
        area += s[SForceSegment::AREA];
    return area;
}
} // namespace

} // namespace tst_planecuts

Q_DECLARE_METATYPE(CFieldBlocks::FieldFunction)

namespace tst_planecuts {
class TestPlaneCuts : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QVector<CFieldBlocks*> m_documents;

    CFieldBlocks& document()
    {
        m_documents.append(new CFieldBlocks(m_dir.path(), kView));
        return *m_documents.last();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        installDataServices();
    }

    void cleanupTestCase()
    {
        for (CFieldBlocks* d : qAsConst(m_documents)) {
            SolutionManager()->removeSolution(d->m_nSimulationId, -1, -1);
            delete d;
        }
        CTestSimulation::removeAllViews();
    }

    // ---- Block surfaces: cut and range ------------------------------------------

    // A plane that misses the block cuts nothing; a plane through a node
    // line gives points with A = B and factor 1 that are not in list 7; the
    // surface is cut only inside its own IJK range, and its offset range is
    // that of its own points.
    void surfaceCutStaysInItsRange()
    {
        CFieldBlocks& d = document();
        const qint64 item = d.addBlock("cube", IVector3D(3, 3, 3), unitCube);
        // The surface K = 2 (z = 0.5) over I 1..2, J 1..3: x in [0, 0.5].
        CSurfaceSelectable surface(1, d.m_nSimulationId, kView, item, DIRECTION_K, 2, IVector3D(1, 1, 2),
                                   IVector3D(2, 3, 2), false);

        SCut missing;
        missing.of(surface, DVector4D(1, 0, 0, -0.75));
        QVERIFY(missing.points.isEmpty() && missing.triangles.isEmpty() && missing.unique.isEmpty());

        SCut edges;
        edges.of(surface, DVector4D(1, 0, 0, -0.25));
        QCOMPARE(edges.points.size(), edges.a.size());
        QVERIFY(!edges.points.isEmpty());
        for (int n = 0; n < edges.points.size(); ++n) {
            QVERIFY(near(edges.points[n].x, 0.25) && near(edges.points[n].z, 0.5));
            QCOMPARE(edges.a[n].z, qint64(2));
        }
        // List 7 stands for the three cut edges of the range (y = 0, 0.5, 1).
        QSet<double> ys;
        for (qint64 n : edges.unique)
            ys.insert(edges.points.at(int(n)).y);
        QCOMPARE(ys, (QSet<double>{0.0, 0.5, 1.0}));

        SCut nodes;
        nodes.of(surface, DVector4D(1, 0, 0, -0.5));
        QVERIFY(!nodes.points.isEmpty());
        for (int n = 0; n < nodes.points.size(); ++n) {
            QCOMPARE(nodes.a[n], nodes.b[n]);
            QCOMPARE(nodes.factors[n], 1.0);
            QCOMPARE(nodes.a[n].x, qint64(2));
        }
        QVERIFY(nodes.unique.isEmpty());

        const QPair<double, double> range = surface.calculatePlaneNormalRange(DVector3D(1, 0, 0), -1.0);
        QVERIFY(near(range.first, 0.0) && near(range.second, 0.5));
        const QPair<double, double> alongZ = surface.calculatePlaneNormalRange(DVector3D(0, 0, 1), -1.0);
        QVERIFY(near(alongZ.first, 0.5) && near(alongZ.second, 0.5));
    }

    // ---- Extremes ------------------------------------------------------------------

    // The surface searches its own places, without holes; ties keep the
    // first place in loop order (outer e1, inner e2). With every place a
    // hole nothing is found.
    void surfaceExtremesSkipHolesAndKeepTheFirstTie()
    {
        CFieldBlocks& d = document();
        const qint64 item = d.addBlock("cube", IVector3D(3, 3, 3), unitCube);
        const qint64 q = d.variable("q");
        const qint64 hole = d.variable("blank", 1, true);
        // On K = 1: the smallest value 0 at (1, 2) and (2, 1) (a tie), and a
        // lower -5 at (1, 1), which is a hole.
        QVERIFY(d.addField(item, q, [](const IVector3D& n) {
            if (n == IVector3D(1, 1, 1))
                return -5.0;
            if (n.z == 1 && n.x + n.y == 3)
                return 0.0;
            return double(n.x + n.y + n.z);
        }));
        QVERIFY(d.addField(item, hole, [](const IVector3D& n) { return n == IVector3D(1, 1, 1) ? 0.0 : 1.0; }));
        CSurfaceSelectable surface(1, d.m_nSimulationId, kView, item, DIRECTION_K, 1, IVector3D(1, 1, 1),
                                   IVector3D(3, 3, 1), false);
        const SScalarExtreme e = surface.getScalarExtreme(q);
        QCOMPARE(e.minimumValue, 0.0);
        // e1 = I is the outer loop: (1, 2) comes before (2, 1).
        QCOMPARE(e.minimumIJK, IVector3D(1, 2, 1));
        QVERIFY(near(e.minimumPosition, DVector3D(0, 0.5, 0)));
        QCOMPARE(e.maximumValue, 7.0);
        QCOMPARE(e.maximumIJK, IVector3D(3, 3, 1));
        QCOMPARE(e.minimumOwnerId, surface.getId());
        QCOMPARE(e.minimumNodeIndex, qint64(-1));

        // A one-place surface on the hole finds nothing.
        CSurfaceSelectable blank(1, d.m_nSimulationId, kView, item, DIRECTION_K, 1, IVector3D(1, 1, 1),
                                 IVector3D(1, 1, 1), false);
        QVERIFY(!blank.getScalarExtreme(q).isFound());
        QVERIFY(!surface.getScalarExtreme(-1).isFound());
    }

    // A child holding the smallest value and the selectable's own grid the
    // largest: each side names its owner.
    void selectableExtremesMergeChildren()
    {
        CFieldBlocks& d = document();
        const qint64 item = d.addBlock("cube", IVector3D(3, 3, 3), unitCube);
        const qint64 q = d.variable("q");
        QVERIFY(d.addField(item, q, [](const IVector3D& n) {
            return n == IVector3D(2, 2, 2) ? -10.0 : fOf(unitCube(n));
        }));
        CPlainSelectable parent(1, d.m_nSimulationId, kView, item);
        parent.setCanCalculateScalarExtreme(true);
        // The child, a surface through the middle, holds the -10.
        auto* child = new CSurfaceSelectable(1, d.m_nSimulationId, kView, item, DIRECTION_K, 2, IVector3D(1, 1, 2),
                                             IVector3D(3, 3, 2), true);
        parent.addChild(child, false);
        // The parent's own search over the whole block meets the same -10;
        // the child, searched first, keeps the minimum (strict comparison).
        const SScalarExtreme e = parent.getScalarExtreme(q);
        QCOMPARE(e.minimumValue, -10.0);
        QCOMPARE(e.minimumOwnerId, child->getId());
        QCOMPARE(e.minimumIJK, IVector3D(2, 2, 2));
        QCOMPARE(e.maximumValue, 6.0);
        QCOMPARE(e.maximumOwnerId, parent.getId());
        QCOMPARE(e.maximumIJK, IVector3D(3, 3, 3));
        QVERIFY(near(e.maximumPosition, DVector3D(1, 1, 1)));
        QCOMPARE(e.maximumNodeIndex, qint64(-1));

        // Without its own search only the child answers.
        parent.setCanCalculateScalarExtreme(false);
        const SScalarExtreme childOnly = parent.getScalarExtreme(q);
        QCOMPARE(childOnly.maximumOwnerId, child->getId());
        QCOMPARE(childOnly.maximumValue, fOf(DVector3D(1, 1, 0.5)));
        parent.removeChild(child);
        SelectableManager()->removeSelectable(child, true);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The block's own search reads the stored array row by row; it must
    // find the places the place-by-place search in (I, J, K) order finds:
    // the first of equal values in that order (across rows too), never a
    // NaN or a hole. Five nodes along I leave a row tail past the lanes; a
    // large block is scanned in slabs of K layers on several threads.
    void blockExtremesFollowThePlaceOrder_data()
    {
        QTest::addColumn<IVector3D>("dims");
        QTest::addColumn<CFieldBlocks::FieldFunction>("field");
        QTest::addColumn<CFieldBlocks::FieldFunction>("hole");
        QTest::addColumn<double>("minimum");
        QTest::addColumn<IVector3D>("minimumIJK");
        QTest::addColumn<double>("maximum");
        QTest::addColumn<IVector3D>("maximumIJK");
        // The place's position in the file: 0 at (1, 1, 1), 44 at (5, 3, 3).
        const auto serial = [](const IVector3D& n) { return double(n.x - 1 + 5 * (n.y - 1) + 15 * (n.z - 1)); };
        const CFieldBlocks::FieldFunction none;
        QTest::newRow("a later row with a smaller I or J wins a tie")
            << IVector3D(5, 3, 3) << CFieldBlocks::FieldFunction([](const IVector3D& n) {
                   if (n == IVector3D(4, 1, 1) || n == IVector3D(1, 3, 3))
                       return 0.0;
                   if (n == IVector3D(2, 3, 1) || n == IVector3D(2, 1, 2))
                       return 9.0;
                   return 5.0;
               })
            << none << 0.0 << IVector3D(1, 3, 3) << 9.0 << IVector3D(2, 1, 2);
        QTest::newRow("a NaN at the first place is never taken")
            << IVector3D(5, 3, 3) << CFieldBlocks::FieldFunction([serial](const IVector3D& n) {
                   return n == IVector3D(1, 1, 1) ? std::nan("") : serial(n);
               })
            << none << 1.0 << IVector3D(2, 1, 1) << 44.0 << IVector3D(5, 3, 3);
        QTest::newRow("holes are skipped")
            << IVector3D(5, 3, 3) << CFieldBlocks::FieldFunction([serial](const IVector3D& n) {
                   return n == IVector3D(1, 1, 1) ? -5.0 : n == IVector3D(5, 3, 3) ? 99.0 : serial(n);
               })
            << CFieldBlocks::FieldFunction([](const IVector3D& n) {
                   return n == IVector3D(1, 1, 1) || n == IVector3D(5, 3, 3) ? 0.0 : 1.0;
               })
            << 1.0 << IVector3D(2, 1, 1) << 43.0 << IVector3D(4, 3, 3);
        QTest::newRow("a constant field: the first place for both")
            << IVector3D(5, 3, 3) << CFieldBlocks::FieldFunction([](const IVector3D&) { return 2.0; }) << none << 2.0
            << IVector3D(1, 1, 1) << 2.0 << IVector3D(1, 1, 1);
        QTest::newRow("ties between slabs: the earlier place wins")
            << IVector3D(64, 64, 160) << CFieldBlocks::FieldFunction([](const IVector3D& n) {
                   if (n == IVector3D(40, 1, 100) || n == IVector3D(3, 60, 10) || n == IVector3D(3, 2, 150))
                       return -1.0;
                   if (n == IVector3D(7, 5, 5) || n == IVector3D(7, 5, 140))
                       return 9.0;
                   return std::sin(0.01 * double(n.x + 64 * n.y + 4096 * n.z));
               })
            << none << -1.0 << IVector3D(3, 2, 150) << 9.0 << IVector3D(7, 5, 5);
    }

    void blockExtremesFollowThePlaceOrder()
    {
        QFETCH(IVector3D, dims);
        QFETCH(CFieldBlocks::FieldFunction, field);
        QFETCH(CFieldBlocks::FieldFunction, hole);
        QFETCH(double, minimum);
        QFETCH(IVector3D, minimumIJK);
        QFETCH(double, maximum);
        QFETCH(IVector3D, maximumIJK);
        CFieldBlocks& d = document();
        const qint64 item = d.addBlock("row", dims, unitCube);
        const qint64 q = d.variable("q");
        QVERIFY(d.addField(item, q, field));
        if (hole)
            QVERIFY(d.addField(item, d.variable("blank", 1, true), hole));
        CPlainSelectable block(1, d.m_nSimulationId, kView, item);
        block.setCanCalculateScalarExtreme(true);
        const SScalarExtreme e = block.getScalarExtreme(q);
        QCOMPARE(e.minimumValue, minimum);
        QCOMPARE(e.minimumIJK, minimumIJK);
        QVERIFY(near(e.minimumPosition, unitCube(minimumIJK)));
        QCOMPARE(e.maximumValue, maximum);
        QCOMPARE(e.maximumIJK, maximumIJK);
        QVERIFY(near(e.maximumPosition, unitCube(maximumIJK)));
        QCOMPARE(e.minimumOwnerId, block.getId());
        QCOMPARE(e.maximumNodeIndex, qint64(-1));
    }

    // ---- Block surfaces: integrals --------------------------------------------------

    // A flat surface with S = 1 and velocity (0, 0, 1) at nodes: area, ±area
    // by the corner order (+z here, for every K); all nodes holes: zeros.
    void surfaceScalarIntegralOfAFlatSurface()
    {
        CFieldBlocks& d = document();
        const qint64 item = d.addBlock("cube", IVector3D(3, 3, 3), unitCube);
        const qint64 one = d.variable("one"), zero = d.variable("zero"), w = d.variable("w");
        QVERIFY(d.addField(item, one, [](const IVector3D&) { return 1.0; }));
        QVERIFY(d.addField(item, zero, [](const IVector3D&) { return 0.0; }));
        QVERIFY(d.addField(item, w, [](const IVector3D&) { return 1.0; }));
        for (qint64 t : {qint64(1), qint64(3)}) {
            CSurfaceSelectable surface(1, d.m_nSimulationId, kView, item, DIRECTION_K, t, IVector3D(1, 1, t),
                                       IVector3D(3, 3, t), false);
            const SScalarIntegral r = surface.integrateScalar(one, zero, -1, w, -1.0);
            QVERIFY(near(r.area, 1.0));
            QVERIFY(near(r.integral, DVector3D(0, 0, 1)));
            QVERIFY(near(r.flux, 1.0));
            QCOMPARE(r.time, -1.0);
        }
        // A surface at constant I: normal along ±x, no flux of w.
        CSurfaceSelectable side(1, d.m_nSimulationId, kView, item, DIRECTION_I, 2, IVector3D(2, 1, 1),
                                IVector3D(2, 3, 3), false);
        const SScalarIntegral r = side.integrateScalar(one, -1, -1, w, -1.0);
        QVERIFY(near(r.area, 1.0));
        QVERIFY(near(std::fabs(r.integral.x), 1.0) && near(r.integral.y, 0) && near(r.integral.z, 0));
        QVERIFY(near(r.flux, 0.0));
        // Absent scalar: the zero record at the time code.
        const SScalarIntegral absent = side.integrateScalar(-1, -1, -1, w, 0.25);
        QCOMPARE(absent.area, 0.0);
        QCOMPARE(absent.time, 0.25);
    }

    // Cell-centred S is the mean of the two cells beside the face; at t = 1
    // both are cell 1; a hole cell is replaced by its neighbour; a surface
    // whose nodes are all holes integrates to zero.
    void surfaceScalarIntegralOfCellValues()
    {
        CFieldBlocks& d = document();
        const qint64 item = d.addBlock("cube", IVector3D(3, 3, 3), unitCube);
        const qint64 s = d.variable("s", 2);
        const qint64 cellHole = d.variable("cell blank", 2, true);
        // s = 1 in the cell layer k = 1 and 3 in k = 2.
        QVERIFY(d.addField(item, s, [](const IVector3D& c) { return double(2 * c.z - 1); }));
        QVERIFY(d.addField(item, cellHole, [](const IVector3D& c) { return c == IVector3D(1, 1, 1) ? 0.0 : 1.0; }));
        auto integralZ = [&](qint64 t) {
            CSurfaceSelectable surface(1, d.m_nSimulationId, kView, item, DIRECTION_K, t, IVector3D(1, 1, t),
                                       IVector3D(3, 3, t), false);
            return surface.integrateScalar(s, -1, -1, -1, -1.0).integral.z;
        };
        // Interior: mean 2 on three faces, 3 on the face whose lower cell is a hole.
        QVERIFY(near(integralZ(2), 0.75 * 2.0 + 0.25 * 3.0));
        // t = 1: both cells are the cell 1 layer; the hole cell has no
        // neighbour to stand in, so it stays.
        QVERIFY(near(integralZ(1), 1.0));
        QVERIFY(near(integralZ(3), 3.0));

        CFieldBlocks& blank = document();
        const qint64 other = blank.addBlock("cube", IVector3D(3, 3, 3), unitCube);
        const qint64 one = blank.variable("one");
        const qint64 nodeHole = blank.variable("blank", 1, true);
        QVERIFY(blank.addField(other, one, [](const IVector3D&) { return 1.0; }));
        QVERIFY(blank.addField(other, nodeHole, [](const IVector3D&) { return 0.0; }));
        CSurfaceSelectable surface(1, blank.m_nSimulationId, kView, other, DIRECTION_K, 1, IVector3D(1, 1, 1),
                                   IVector3D(3, 3, 1), false);
        const SScalarIntegral r = surface.integrateScalar(one, -1, -1, -1, 0.5);
        QCOMPARE(r.area, 0.0);
        QCOMPARE(r.integral, DVector3D(0, 0, 0));
        QCOMPARE(r.time, 0.5);
    }

    // Walls at t = 1 and t = N in uniform pressure p push opposite ways; N =
    // 3 splits force and area at the middle plane; D = 0 puts all in
    // segment 0; without a temperature the viscous sums stay 0; with one the
    // shear is Sutherland's law over the first-layer distance.
    void surfaceForces()
    {
        CFieldBlocks& d = document();
        const qint64 item = d.addBlock("cube", IVector3D(3, 3, 3), unitCube);
        const qint64 p = d.variable("p"), u = d.variable("u"), t = d.variable("T");
        QVERIFY(d.addField(item, p, [](const IVector3D&) { return 2.0; }));
        QVERIFY(d.addField(item, u, [](const IVector3D& n) { return n.z == 1 ? 0.0 : 1.0; }));
        QVERIFY(d.addField(item, t, [](const IVector3D&) { return 300.0; }));
        auto wall = [&](qint64 k) {
            return std::make_unique<CSurfaceSelectable>(1, d.m_nSimulationId, kView, item, DIRECTION_K, k,
                                                        IVector3D(1, 1, k), IVector3D(3, 3, k), false);
        };
        const DVector3D pivot(0.5, 0.5, 0);
        auto bottom = wall(1), top = wall(3);
        const QVector<SForceSegment> low =
            bottom->integrateForce(DVector3D(), QPointF(0, -1), 2, pivot, p, -1, -1, -1, -1, -1, -1.0);
        const QVector<SForceSegment> high =
            top->integrateForce(DVector3D(), QPointF(0, -1), 2, pivot, p, -1, -1, -1, -1, -1, -1.0);
        QCOMPARE(low.size(), 1);
        QVERIFY(near(low[0][SForceSegment::PRESSURE_FORCE + 2], -2.0));
        QVERIFY(near(high[0][SForceSegment::PRESSURE_FORCE + 2], 2.0));
        QVERIFY(near(low[0][SForceSegment::AREA_VECTOR + 2], 1.0));
        QVERIFY(near(high[0][SForceSegment::AREA_VECTOR + 2], -1.0));
        QVERIFY(near(low[0][SForceSegment::AREA], 1.0));
        QVERIFY(near(DVector3D(low[0][18], low[0][19], low[0][20]), DVector3D(0.5, 0.5, 0)));
        QCOMPARE(low[0][SForceSegment::OWNER_ID], double(bottom->getId()));
        // Uniform pressure about the centre: no moment; no temperature: no shear.
        for (int k = 9; k < 18; ++k)
            QVERIFY(near(low[0][k], 0.0));

        // Two slabs x in [0, 0.5] and [0.5, 1]: halves of force and area.
        const QVector<SForceSegment> split =
            bottom->integrateForce(DVector3D(1, 0, 0), QPointF(0, -1), 3, pivot, p, -1, -1, -1, -1, -1, -1.0);
        QCOMPARE(split.size(), 2);
        for (const SForceSegment& s : split) {
            QVERIFY(near(s[SForceSegment::AREA], 0.5));
            QVERIFY(near(s[SForceSegment::PRESSURE_FORCE + 2], -1.0));
        }
        QVERIFY(near(split[0][SForceSegment::CENTROID], 0.25) && near(split[1][SForceSegment::CENTROID], 0.75));
        // The halves' moments about the centre cancel.
        QVERIFY(near(split[0][SForceSegment::PRESSURE_MOMENT + 1] + split[1][SForceSegment::PRESSURE_MOMENT + 1],
                     0.0));
        QVERIFY(!near(split[0][SForceSegment::PRESSURE_MOMENT + 1], 0.0));
        // Slabs beyond the surface get nothing.
        const QVector<SForceSegment> beyond =
            bottom->integrateForce(DVector3D(1, 0, 0), QPointF(-2, -3), 2, pivot, p, -1, -1, -1, -1, -1, -1.0);
        QCOMPARE(beyond[0][SForceSegment::AREA], 0.0);
        QCOMPARE(beyond[0][SForceSegment::CENTROID], 0.0);
        QVERIFY(bottom->integrateForce(DVector3D(1, 0, 0), QPointF(0, -1), 1, pivot, p, -1, -1, -1, -1, -1, -1.0)
                    .isEmpty());

        // Shear with u = 1 at the fluid layer, T = 300, δ = 0.5.
        const QVector<SForceSegment> viscous =
            bottom->integrateForce(DVector3D(), QPointF(0, -1), 2, pivot, p, u, -1, -1, t, -1, -1.0);
        const double mu = 1.458e-06 * std::pow(300.0, 1.5) / (300.0 + 110.3);
        QVERIFY(near(viscous[0][SForceSegment::VISCOUS_FORCE], mu * 1.0 / 0.5, 1e-15));
        QVERIFY(near(viscous[0][SForceSegment::VISCOUS_FORCE + 2], 0.0));
        QVERIFY(near(viscous[0][SForceSegment::PRESSURE_FORCE + 2], -2.0));
    }

    // A collapsed first layer (δ = 0) and a temperature that is not
    // positive leave finite sums: no shear there, pressure force and area kept.
    void surfaceForcesWithoutDefinedShear()
    {
        CFieldBlocks& d = document();
        // Node layers 1 and 2 coincide at z = 0.
        const qint64 collapsed = d.addBlock("collapsed", IVector3D(3, 3, 3), [](const IVector3D& n) {
            return DVector3D(0.5 * (n.x - 1), 0.5 * (n.y - 1), n.z == 3 ? 0.5 : 0.0);
        });
        const qint64 cube = d.addBlock("cube", IVector3D(3, 3, 3), unitCube);
        const qint64 p = d.variable("p"), u = d.variable("u"), t = d.variable("T");
        for (qint64 item : {collapsed, cube}) {
            QVERIFY(d.addField(item, p, [](const IVector3D&) { return 2.0; }));
            QVERIFY(d.addField(item, u, [](const IVector3D&) { return 1.0; }));
        }
        QVERIFY(d.addField(collapsed, t, [](const IVector3D&) { return 300.0; }));
        QVERIFY(d.addField(cube, t, [](const IVector3D&) { return -1.0; }));
        for (qint64 item : {collapsed, cube}) {
            CSurfaceSelectable wall(1, d.m_nSimulationId, kView, item, DIRECTION_K, 1, IVector3D(1, 1, 1),
                                    IVector3D(3, 3, 1), false);
            const QVector<SForceSegment> s =
                wall.integrateForce(DVector3D(), QPointF(0, -1), 2, DVector3D(), p, u, u, u, t, -1, -1.0);
            for (int k = 0; k < SForceSegment::COUNT; ++k)
                QVERIFY2(std::isfinite(s[0][k]), qPrintable(QString::number(k)));
            for (int k = 12; k < 18; ++k)
                QCOMPARE(s[0][k], 0.0);
            QVERIFY(near(s[0][SForceSegment::PRESSURE_FORCE + 2], -2.0));
            QVERIFY(near(s[0][SForceSegment::AREA], 1.0));
        }
    }

    // ---- Plane intersector: subjects and plane --------------------------------------

    // A group item's main selectable that cannot be cut stands for the
    // cuttable main selectables of its descendants; a cuttable subject for
    // itself. Repeats and subjects of nothing change nothing; a new subject
    // list keeps the clouds of the selectables that stay.
    void intersectorSubjects()
    {
        CFieldBlocks& d = document();
        const qint64 group = d.addGroup("wing");
        const qint64 first = d.addBlock("first", IVector3D(3, 3, 3), unitCube, group);
        const qint64 second = d.addBlock("second", IVector3D(3, 3, 3), unitCube, group);
        CPlainSelectable groupSelectable(1, d.m_nSimulationId, kView, group);
        groupSelectable.setIsMainSelectable(true);
        auto a = blockSelectable(d.m_nSimulationId, first);
        auto b = blockSelectable(d.m_nSimulationId, second);
        CPlainSelectable nothing(1, d.m_nSimulationId, kView, first);

        CPlaneIntersector cut(d.m_nSimulationId, kView, -1);
        QCOMPARE(cut.extractExaminedIdList(groupSelectable.getId()), (QVector<qint64>{a->getId(), b->getId()}));
        QCOMPARE(cut.extractExaminedIdList(a->getId()), QVector<qint64>{a->getId()});
        QVERIFY(cut.extractExaminedIdList(nothing.getId()).isEmpty());
        QVERIFY(cut.extractExaminedIdList(123456).isEmpty());

        cut.addSubjectId(groupSelectable.getId());
        cut.addSubjectId(groupSelectable.getId());
        cut.addSubjectId(nothing.getId());
        QCOMPARE(cut.m_subjectIdList, QVector<qint64>{groupSelectable.getId()});
        QCOMPARE(cut.m_examinedIdList, (QVector<qint64>{a->getId(), b->getId()}));
        QCOMPARE(cut.getNotRefreshedPointCloudCount(), qint64(2));
        QCOMPARE(cut.m_pointsList.size(), 2);

        cut.setPlane(DVector3D(0, 0, 1), 0.3);
        cut.refreshPointClouds();
        const QVector<DVector3D> kept = cut.m_pointsList.at(1);
        QVERIFY(!kept.isEmpty());
        // b stays (now as its own subject), a goes; a subject of nothing stays listed.
        cut.setSubjectIdList({b->getId(), nothing.getId()});
        QCOMPARE(cut.m_subjectIdList, (QVector<qint64>{b->getId(), nothing.getId()}));
        QCOMPARE(cut.m_examinedIdList, QVector<qint64>{b->getId()});
        QCOMPARE(cut.m_refreshedList, QVector<bool>{true});
        QCOMPARE(cut.m_pointsList.at(0), kept);
        // The kept cloud counts against the memory limit until it goes.
        const qint64 held = cut.getCloudBytes();
        QVERIFY(held >= qint64(kept.size() * (sizeof(DVector3D) + 2 * sizeof(IVector3D) + sizeof(double))));
        const long long withCloud = MemoryManager()->getMemoryUsageTotal();
        cut.removeSubjectId(b->getId());
        QVERIFY(cut.m_examinedIdList.isEmpty());
        QCOMPARE(cut.m_trianglesList.size(), 0);
        // Only the emptied lists' own slots are left.
        const qint64 left = cut.getCloudBytes();
        QVERIFY(left < qint64(kept.size() * sizeof(DVector3D)));
        QCOMPARE(MemoryManager()->getMemoryUsageTotal(), withCloud - held + left);
        {
            CPlaneIntersector other(d.m_nSimulationId, kView, -1);
            other.addSubjectId(a->getId());
            other.setPlane(DVector3D(0, 0, 1), 0.3);
            other.refreshPointClouds();
            QVERIFY(other.getCloudBytes() > 0);
            QCOMPARE(MemoryManager()->getMemoryUsageTotal(), withCloud - held + left + other.getCloudBytes());
        }
        QCOMPARE(MemoryManager()->getMemoryUsageTotal(), withCloud - held + left);
    }

    // The plane: an equal plane keeps the clouds current, (2, 0, 0) differs
    // from (1, 0, 0); a zero or non-finite normal is refused. The range and
    // the presence test; the initial plane of a wide, flat box.
    void intersectorPlaneAndRange()
    {
        CFieldBlocks& d = document();
        // A box 4 × 4 × 1 from (0, 0, 0).
        const qint64 item = d.addBlock("slab", IVector3D(3, 3, 2), [](const IVector3D& n) {
            return DVector3D(2.0 * (n.x - 1), 2.0 * (n.y - 1), double(n.z - 1));
        });
        auto block = std::make_unique<CBoxedBlock>(d.m_nSimulationId, item, DVector3D(0, 0, 0), DVector3D(4, 4, 1));
        CPlaneIntersector cut(d.m_nSimulationId, kView, -1);
        QCOMPARE(cut.calculatePlaneRange(DVector3D(1, 0, 0)), qMakePair(1.0, 0.0));
        QVERIFY(!cut.getHasIntersection());
        cut.addSubjectId(block->getId());
        cut.refreshPointClouds();
        cut.setPlane(DVector3D(1, 0, 0), 0.0);
        QCOMPARE(cut.getNotRefreshedPointCloudCount(), qint64(0));
        cut.setPlane(DVector3D(2, 0, 0), 0.0);
        QCOMPARE(cut.getNotRefreshedPointCloudCount(), qint64(1));
        QCOMPARE(cut.m_planeNormal, DVector3D(2, 0, 0));

        const double nan = std::nan("");
        for (const DVector3D& bad : {DVector3D(0, 0, 0), DVector3D(nan, 1, 0), DVector3D(0, INFINITY, 0)}) {
            cut.setPlane(bad, 7.0);
            QCOMPARE(cut.m_planeNormal, DVector3D(2, 0, 0));
            QCOMPARE(cut.m_dPlaneOffset, 0.0);
        }

        const QPair<double, double> range = cut.calculatePlaneRange(DVector3D(0, 3, 0));
        QVERIFY(near(range.first, 0) && near(range.second, 4));
        cut.setPlane(DVector3D(1, 0, 0), 4.0);
        QVERIFY(!cut.getHasIntersection());
        cut.setPlane(DVector3D(1, 0, 0), 3.9);
        QVERIFY(cut.getHasIntersection());

        cut.setPlane(DVector3D(0, 0, 1), 9.0);
        cut.initializeBySubjects();
        QCOMPARE(cut.m_planeNormal, DVector3D(1, 0, 0));
        QVERIFY(near(cut.m_dPlaneOffset, 2.0));
    }

    // The 48 identification bytes and their fuzzy range match.
    void intersectorIdentification()
    {
        CPlaneIntersector cut(-1, kView, -1);
        const QByteArray bytes = cut.saveIdentification();
        QCOMPARE(bytes.size(), 48);
        QDataStream stream(bytes);
        QVector<double> values(6);
        for (double& v : values)
            stream >> v;
        QCOMPARE(values, (QVector<double>{1, 0, 0, 0, -1, 1}));

        CPlaneIntersector other(-1, kView, -1);
        other.m_planeRange = QPointF(-1 + 1e-13, 1);
        QVERIFY(other.isMatchIdentification(bytes));
        other.m_planeRange = QPointF(-1 + 1e-9, 1);
        QVERIFY(!other.isMatchIdentification(bytes));
        other.m_planeRange = QPointF(-1, 1);
        other.setPlane(DVector3D(1, 0, 0), 1e-13);
        QVERIFY(!other.isMatchIdentification(bytes));
        QVERIFY(!other.isMatchIdentification(QByteArray(10, '\0')));
    }

    // ---- Plane intersector: integrals, extremes and clouds ---------------------------

    // A plane through the unit cube with S = 1 and velocity n̂: area 1,
    // integral n̂, flux 1, at the given time code, which stays stored.
    // Extremes of f on the cut: the corners of the cut square.
    void intersectorIntegralsOverTheCube()
    {
        CFieldBlocks& d = document();
        const qint64 item = d.addBlock("cube", IVector3D(3, 3, 3), unitCube);
        const qint64 one = d.variable("one"), zero = d.variable("zero"), f = d.variable("f");
        QVERIFY(d.addField(item, one, [](const IVector3D&) { return 1.0; }));
        QVERIFY(d.addField(item, zero, [](const IVector3D&) { return 0.0; }));
        QVERIFY(d.addField(item, f, [](const IVector3D& n) { return fOf(unitCube(n)); }));
        auto block = blockSelectable(d.m_nSimulationId, item);
        CPlaneIntersector cut(d.m_nSimulationId, kView, 77);
        QVERIFY(!cut.getScalarExtreme(f).isFound());
        QCOMPARE(cut.getScalarExtreme(f).maximumOwnerId, qint64(77));
        cut.addSubjectId(block->getId());
        cut.setPlane(DVector3D(0, 0, 2), 0.3);

        const SScalarIntegral r = cut.integrateScalar(one, zero, zero, one, -1.0);
        QCOMPARE(cut.getNotRefreshedPointCloudCount(), qint64(0));
        QVERIFY(near(r.area, 1.0));
        QVERIFY(near(r.integral, DVector3D(0, 0, 1)));
        QVERIFY(near(r.flux, 1.0));
        QCOMPARE(r.time, -1.0);
        // ∫f dA over z = 0.3 is f at the centre: 0.5 + 1 + 0.9.
        QVERIFY(near(cut.integrateScalar(f, -1, -1, -1, -1.0).integral.z, 2.4));

        const SScalarExtreme e = cut.getScalarExtreme(f);
        QVERIFY(near(e.minimumValue, 0.9) && near(e.maximumValue, 3.9));
        QVERIFY(near(e.minimumPosition, DVector3D(0, 0, 0.3)) && near(e.maximumPosition, DVector3D(1, 1, 0.3)));
        QCOMPARE(e.minimumOwnerId, block->getId());
        QCOMPARE(e.minimumIJK, IVector3D(1, 1, 1));

        // Force over two slabs split at x = 0.5 (pressure 1): areas and forces halve.
        const QVector<SForceSegment> s =
            cut.integrateForce(DVector3D(1, 0, 0), QPointF(0, -1), 3, DVector3D(), one, -1, -1, -1, -1, -1, -1.0);
        QCOMPARE(s.size(), 2);
        QVERIFY(near(sumArea(s), 1.0));
        for (const SForceSegment& segment : s) {
            QVERIFY(near(segment[SForceSegment::AREA], 0.5));
            QVERIFY(near(segment[SForceSegment::PRESSURE_FORCE + 2], -0.5));
            QVERIFY(near(segment[SForceSegment::AREA_VECTOR + 2], 0.5));
            QCOMPARE(segment[SForceSegment::OWNER_ID], 77.0);
        }
        const QVector<SForceSegment> whole =
            cut.integrateForce(DVector3D(), QPointF(0, -1), 2, DVector3D(), one, -1, -1, -1, -1, -1, -1.0);
        QVERIFY(near(whole[0][SForceSegment::AREA], 1.0));
        QVERIFY(near(DVector3D(whole[0][18], whole[0][19], whole[0][20]), DVector3D(0.5, 0.5, 0.3)));

        // A new time code stays stored.
        cut.integrateScalar(one, -1, -1, -1, 2.5);
        QCOMPARE(cut.m_dTimeCode, 2.5);
    }

    // A hole node at one end of cut edges: triangles with such a point
    // leave the integrals and the listed cloud, but the point keeps its
    // value in the per-cloud lists and in getScalar; getScalar at the
    // point count (and other misses) answers 999999.
    void intersectorHolesAndClouds()
    {
        CFieldBlocks& d = document();
        const qint64 item = d.addBlock("cube", IVector3D(3, 3, 3), unitCube);
        const qint64 one = d.variable("one"), f = d.variable("f"), hole = d.variable("blank", 1, true);
        QVERIFY(d.addField(item, one, [](const IVector3D&) { return 1.0; }));
        QVERIFY(d.addField(item, f, [](const IVector3D& n) { return fOf(unitCube(n)); }));
        QVERIFY(d.addField(item, hole, [](const IVector3D& n) { return n == IVector3D(1, 1, 1) ? 0.0 : 1.0; }));
        auto block = blockSelectable(d.m_nSimulationId, item);
        CPlaneIntersector cut(d.m_nSimulationId, kView, -1);
        cut.addSubjectId(block->getId());
        cut.setPlane(DVector3D(0, 0, 1), 0.3);
        const SScalarIntegral r = cut.integrateScalar(one, -1, -1, -1, -1.0);
        // Only the corner cell's triangles touching the blanked edge go.
        QVERIFY(r.area >= 0.75 - 1e-12 && r.area < 1.0 - 1e-12);
        QVERIFY(r.area > 0.75 - 1e-12);

        const QVector<DVector3D>& points = cut.m_pointsList.at(0);
        int blanked = 0;
        for (const IVector3D& a : cut.m_nodeAList.at(0))
            blanked += a == IVector3D(1, 1, 1) ? 1 : 0;
        QVERIFY(blanked >= 1);
        QVector<DVector3D> listed;
        QVector<double> values;
        cut.getScalarCloud(f, listed, values);
        QCOMPARE(listed.size(), points.size() - blanked);
        const QVector<QVector<double>> clouds = cut.getScalarCloud(f);
        QCOMPARE(clouds.size(), 1);
        QCOMPARE(clouds.at(0).size(), points.size());
        for (int n = 0; n < points.size(); ++n) {
            QVERIFY(near(clouds.at(0).at(n), fOf(points.at(n))));
            QCOMPARE(cut.getScalar(f, 0, n), clouds.at(0).at(n));
        }
        QCOMPARE(cut.getScalar(f, 0, points.size()), 999999.0);
        QCOMPARE(cut.getScalar(f, 1, 0), 999999.0);
        QCOMPARE(cut.getScalar(-1, 0, 0), 999999.0);
        QVERIFY(cut.getScalarCloud(-1).isEmpty());
    }

    // An examined block that is gone is passed over: the other block still
    // integrates; an examined block surface (no main selectable) is drawn
    // but not integrated, while its points enter the extremes.
    void intersectorPassesOverMissingAndSurfaces()
    {
        CFieldBlocks& d = document();
        const qint64 first = d.addBlock("first", IVector3D(3, 3, 3), unitCube);
        const qint64 second = d.addBlock("second", IVector3D(3, 3, 3), [](const IVector3D& n) {
            return unitCube(n) + DVector3D(2, 0, 0);
        });
        const qint64 one = d.variable("one"), f = d.variable("f");
        for (qint64 item : {first, second}) {
            QVERIFY(d.addField(item, one, [](const IVector3D&) { return 1.0; }));
            QVERIFY(d.addField(item, f, [&](const IVector3D& n) {
                return fOf(unitCube(n)) + (item == second ? 100.0 : 0.0);
            }));
        }
        auto a = blockSelectable(d.m_nSimulationId, first);
        auto b = blockSelectable(d.m_nSimulationId, second);
        CPlaneIntersector cut(d.m_nSimulationId, kView, -1);
        cut.addSubjectId(a->getId());
        cut.addSubjectId(b->getId());
        cut.setPlane(DVector3D(0, 0, 1), 0.3);
        QVERIFY(near(cut.integrateScalar(one, -1, -1, -1, -1.0).area, 2.0));
        QVERIFY(near(cut.getScalarExtreme(f).maximumValue, 103.9));
        QVERIFY(near(sumArea(cut.integrateForce(DVector3D(), QPointF(0, -1), 2, DVector3D(), one, -1, -1, -1, -1,
                                                -1, -1.0)),
                     2.0));
        a.reset();
        cut.setPlane(DVector3D(0, 0, 1), 0.35);
        QVERIFY(near(cut.integrateScalar(one, -1, -1, -1, -1.0).area, 1.0));
        QCOMPARE(cut.integrateForce(DVector3D(), QPointF(0, -1), 2, DVector3D(), one, -1, -1, -1, -1, -1, -1.0).size(),
                 1);
        QVERIFY(near(sumArea(cut.integrateForce(DVector3D(), QPointF(0, -1), 2, DVector3D(), one, -1, -1, -1, -1,
                                                -1, -1.0)),
                     1.0));
        QVERIFY(near(cut.getScalarExtreme(f).minimumValue, 101.05));

        // A block surface K = 1..3 of the second block at constant I = 2.
        auto surface = std::make_unique<CSurfaceSelectable>(1, d.m_nSimulationId, kView, second, DIRECTION_I, 2,
                                                            IVector3D(2, 1, 1), IVector3D(2, 3, 3), true);
        CPlaneIntersector onSurface(d.m_nSimulationId, kView, -1);
        onSurface.addSubjectId(surface->getId());
        onSurface.setPlane(DVector3D(0, 1, 1), 0.5);
        QCOMPARE(onSurface.integrateScalar(one, -1, -1, -1, -1.0).area, 0.0);
        QVERIFY(onSurface.getIntersectCount() > 0);
        QVERIFY(onSurface.getScalarExtreme(f).isFound());
    }
    // ---- Against VTK ------------------------------------------------------------------

    void integralsAgainstVtk_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QVector3D>("rawNormal");
        QTest::addColumn<double>("offset");
        QTest::newRow("unit cube, oblique through the middle")
            << "cube" << QVector3D(1, 2, 3) << 3.0 / std::sqrt(14.0);
        QTest::newRow("unit cube, oblique near a corner") << "cube" << QVector3D(0.3f, -0.5f, 0.81f) << 0.61;
        QTest::newRow("cylindrical shell moved by a grid transform") << "shell" << QVector3D(0.2f, 1, 0.4f) << -0.1;
        QTest::newRow("cgnslib hexahedra") << "hexa" << QVector3D(-0.4f, 0.7f, 0.55f) << 0.3;
        QTest::newRow("cgnslib tetrahedra") << "tetra" << QVector3D(0.9f, 0.3f, -0.2f) << 0.35;
    }

    // The cut area and the integral of f = x + 2y + 3z over it agree with
    // VTK's (vtkIntegrateAttributes) to 1e-9 relative over the exact zero
    // level of the double distance, and to 1e-7 over vtkCutter's cut.
    void integralsAgainstVtk()
    {
        REQUIRE_PYTHON_MODULES("vtk");
        QFETCH(QString, kind);
        QFETCH(QVector3D, rawNormal);
        const DVector3D normal(rawNormal.x(), rawNormal.y(), rawNormal.z());
        QFETCH(double, offset);
        CFieldBlocks& d = document();
        const qint64 f = d.variable("f");
        qint64 item = -1;
        QString path;
        CTransform moved;
        if (kind == "cube") {
            auto node = [](const IVector3D& n) { return DVector3D(0.25 * (n.x - 1), 0.25 * (n.y - 1), 0.25 * (n.z - 1)); };
            item = d.addBlock("cube", IVector3D(5, 5, 5), node);
            QVERIFY(d.addField(item, f, [&](const IVector3D& n) { return fOf(node(n)); }));
        } else if (kind == "shell") {
            // Radius 1 to 2, half a turn, height 1; rotated about x and shifted.
            auto node = [](const IVector3D& n) {
                const double r = 1.0 + 0.25 * (n.x - 1), a = M_PI * (n.y - 1) / 12.0, z = (n.z - 1) / 3.0;
                return DVector3D(r * std::cos(a), r * std::sin(a), z);
            };
            item = d.addBlock("shell", IVector3D(5, 13, 4), node);
            const double c = std::cos(0.3), s = std::sin(0.3);
            moved.setMatrix(DMatrix4x4(1, 0, 0, 0.5, 0, c, -s, -1.0, 0, s, c, 0.25, 0, 0, 0, 1));
            moved.m_bIdentity = false;
            GridManager()->setGridTransform(d.m_nSimulationId, item, moved);
            auto apply = [&](const DVector3D& p) {
                const DMatrix4x4& m = moved.m_matrix;
                DVector3D q;
                for (int r = 0; r < 3; ++r)
                    q[r] = m(r, 0) * p.x + m(r, 1) * p.y + m(r, 2) * p.z + m(r, 3);
                return q;
            };
            QVERIFY(d.addField(item, f, [&](const IVector3D& n) { return fOf(apply(node(n))); }));
        } else {
            cgnsfixtures::SMeshZone mesh = cgnsfixtures::cubeZone(3, 0.0, {});
            QVector<double> values;
            for (int p = 0; p < mesh.x.size(); ++p) {
                const double x = mesh.x[p], y = mesh.y[p], z = mesh.z[p];
                mesh.x[p] = x + 0.06 * std::sin(3.0 * y + 1.0) * z;
                mesh.y[p] = y + 0.05 * std::cos(2.0 * z) * x;
                mesh.z[p] = z + 0.04 * std::sin(2.5 * x + y);
                values.append(fOf(DVector3D(mesh.x[p], mesh.y[p], mesh.z[p])));
            }
            if (kind == "tetra") {
                const QVector<int> hexes = mesh.sections[0].connectivity;
                cgnsfixtures::SElementSection tets{"Cells", 10, 0, {}};
                const int split[6][4] = {{0, 1, 2, 6}, {0, 2, 3, 6}, {0, 3, 7, 6},
                                         {0, 7, 4, 6}, {0, 4, 5, 6}, {0, 5, 1, 6}};
                for (int h = 0; h + 8 <= hexes.size(); h += 8)
                    for (const auto& t : split) {
                        for (int v : t)
                            tets.connectivity << hexes[h + v];
                        ++tets.elements;
                    }
                mesh.sections[0] = tets;
                mesh.cells = tets.elements;
            }
            mesh.fields = {{"f", values}};
            path = m_dir.filePath(kind + ".cgns");
            QVERIFY(cgnsfixtures::writeMesh(path, {mesh}));
            item = d.addGroup(kind);
            d.m_pSimulation->getItem(item, -1)->setGridType(2);
            GridManager()->addUnsGrid(d.m_nSimulationId, item, 0, path, IVector3D(3, 1, 1), IVector3D(1, 1, 1), -1.0);
            SolutionManager()->addUnstructredSolution(d.m_nSimulationId, item, f, {path}, QStringLiteral("f"), 1, 0,
                                                      -1.0, IVector3D(3, 1, 1), IVector3D(1, 1, 1), false);
        }
        if (path.isEmpty())
            path = m_dir.filePath(QStringLiteral("grid%1.xyz").arg(d.m_lastGrid));

        auto block = blockSelectable(d.m_nSimulationId, item);
        CPlaneIntersector cut(d.m_nSimulationId, kView, -1);
        cut.addSubjectId(block->getId());
        cut.setPlane(normal, offset);
        const SScalarIntegral r = cut.integrateScalar(f, -1, -1, -1, -1.0);
        const DVector3D unit = normal.normalized();
        const double integral = r.integral.x * unit.x + r.integral.y * unit.y + r.integral.z * unit.z;

        QStringList arguments{QStringLiteral(ORVEL_SOURCE_DIR "/tests/selectables/vtk_cut_integrals.py"), path};
        for (int c = 0; c < 3; ++c)
            arguments << QString::number(normal[c], 'g', 17);
        arguments << QString::number(offset, 'g', 17);
        if (!moved.m_bIdentity) {
            for (int k = 0; k < 16; ++k)
                arguments << QString::number(moved.m_matrix.m[k], 'g', 17);
        }
        QProcess vtk;
        vtk.start(QStringLiteral("/usr/bin/python3"), arguments);
        QVERIFY(vtk.waitForFinished(120000));
        QVERIFY2(vtk.exitCode() == 0, vtk.readAllStandardError().constData());
        const QJsonObject expected = QJsonDocument::fromJson(vtk.readAllStandardOutput()).object();
        const double area = expected.value("area").toDouble(), vtkIntegral = expected.value("integral").toDouble();
        QVERIFY(area > 0.1);
        QVERIFY2(std::fabs(r.area - area) <= 1e-9 * area,
                 qPrintable(QStringLiteral("area %1, VTK %2").arg(r.area, 0, 'g', 17).arg(area, 0, 'g', 17)));
        QVERIFY2(std::fabs(integral - vtkIntegral) <= 1e-9 * std::fabs(vtkIntegral),
                 qPrintable(QStringLiteral("integral %1, VTK %2").arg(integral, 0, 'g', 17).arg(vtkIntegral, 0, 'g', 17)));
        // vtkCutter's own cut, single-precision plane values and all.
        QVERIFY(std::fabs(r.area - expected.value("cutterArea").toDouble()) <= 1e-7 * area);
        QVERIFY(std::fabs(integral - expected.value("cutterIntegral").toDouble()) <= 1e-7 * std::fabs(vtkIntegral));
    }
};

} // namespace tst_planecuts

using tst_planecuts::TestPlaneCuts;

QTEST_MAIN(TestPlaneCuts)
#include "tst_planecuts.moc"
