// Allocation failures in the worker threads of a plane cut and of a point
// search-tree build, injected through the thread helper's seam: the call
// reports the failure (the view's preparation tells the user "Not enough
// memory for the plane cut of ..."), nothing ends the program, the cut's
// cloud and the grid are left as they were, and the next call works.
#include "core/documentgui.h"
#include "core/memoryshortage.h"
#include "core/workerthreads.h"
#include "model/griddoubleprecision.h"
#include "render/coordinatesurfacedrawable.h"
#include "render/drawablepreparation.h"
#include "simulation/planeintersector.h"
#include "support/peers.h"
#include "support/recordingdocumentgui.h"
#include "support/standinregistry.h"
#include "support/testsimulation.h"

#include <QtTest>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <new>

namespace tst_workerfailures {

// The number of the thread share start (counted from 1 since arming) that
// throws std::bad_alloc, 0 when none does.
std::atomic<int> g_failAt{0};
std::atomic<int> g_started{0};
std::atomic<int> g_thrown{0};

void arm(int failAt)
{
    g_started = 0;
    g_thrown = 0;
    g_failAt = failAt;
}

} // namespace tst_workerfailures

// The thread helper's seam: called on every worker thread before its share.
extern "C" void orvelWorkerShareStarting(int)
{
    using namespace tst_workerfailures;
    const int failAt = g_failAt.load();
    if (failAt > 0 && ++g_started == failAt) {
        ++g_thrown;
        throw std::bad_alloc();
    }
}

namespace tst_workerfailures {

namespace
{
constexpr qint64 kView = 1;
// Large enough for the cut and the tree build to use several threads.
const IVector3D kDims(52, 47, 45);

DVector3D nodeAt(qint64 i, qint64 j, qint64 k)
{
    return DVector3D(0.02 * double(i) + 0.01 * std::sin(0.3 * double(j)), 0.02 * double(j) + 0.0004 * double(i * k),
                     0.02 * double(k) + 0.01 * std::cos(0.2 * double(i + j)));
}

bool fillGrid(CGridDoublePrecision& grid)
{
    grid.setData(QStringLiteral("wing.xyz"), 0, kDims, IVector3D(1, 1, 1), true);
    if (!grid.allocateMemory(kDims.x * kDims.y * kDims.z))
        return false;
    qint64 n = 0;
    for (qint64 k = 1; k <= kDims.z; ++k)
        for (qint64 j = 1; j <= kDims.y; ++j)
            for (qint64 i = 1; i <= kDims.x; ++i)
                grid.setP(n++, nodeAt(i, j, k));
    return true;
}

// A selectable named "Wing" whose cut is the whole of an in-memory block.
class CBlockCutSelectable : public CStandInSelectable
{
public:
    using CStandInSelectable::CStandInSelectable;

    bool getCanCalculatePlaneIntersection() const override { return true; }
    QString getColumnText(qint64) const override { return QStringLiteral("Wing"); }
    void calculatePlaneIntersection(double, DVector4D plane, QVector<DVector3D>& points, QVector<IVector3D>& nodeA,
                                    QVector<IVector3D>& nodeB, QVector<double>& factors,
                                    QVector<IVector3D>& triangles, QVector<QVector<qint64>>& polygons,
                                    QVector<qint64>& uniquePoints) const override
    {
        CPlaneIntersector::cutGrid(m_grid, m_grid->getMinIndex(), m_grid->getMaxIndex(), plane, points, nodeA, nodeB,
                                   factors, triangles, polygons, uniquePoints);
    }

    CGrid* m_grid = nullptr;
};
} // namespace

class TestWorkerFailures : public QObject
{
    Q_OBJECT

    CStandInRegistry* m_registry = nullptr;
    CRecordingDocumentGui m_gui;
    qint64 m_simulation = -1;

private slots:
    void initTestCase()
    {
        m_registry = new CStandInRegistry;
        ISelectableRegistry::install(m_registry);
        IDocumentGui::install(&m_gui);
        m_simulation = CTestSimulation::createRegistered(kView)->getId();
    }

    void cleanup() { arm(0); }

    void cleanupTestCase()
    {
        IDocumentGui::install(nullptr);
        ISelectableRegistry::install(nullptr);
        delete m_registry;
        CTestSimulation::removeAllViews();
    }

    // The helper itself: every share runs once, the first exception comes
    // back after all have ended, whichever thread threw it.
    void helperCarriesTheFirstException()
    {
        std::atomic<int> ran{0};
        arm(2);
        bool caught = false;
        try {
            CWorkerThreads::run(4, [&](int) { ++ran; });
        } catch (const std::bad_alloc&) {
            caught = true;
        }
        QVERIFY(caught);
        QCOMPARE(g_thrown.load(), 1);
        QCOMPARE(ran.load(), 3); // the share whose start threw never ran
        arm(0);
        QVERIFY_EXCEPTION_THROWN(CWorkerThreads::run(3,
                                                     [&](int index) {
                                                         if (index == 0)
                                                             throw std::runtime_error("here");
                                                         ++ran;
                                                     }),
                                 std::runtime_error);
        QCOMPARE(ran.load(), 5);
    }

    // A worker of the cut fails in its first pass or in its second (after
    // the outputs grew): the preparation reports it, the user is told, the
    // drawable draws nothing this time, and the cloud keeps the last cut.
    void planeCut_data()
    {
        QTest::addColumn<int>("failAt");
        // The cut writes into the outputs as its shares go, so a later share
        // fails after others have written; on two CPUs there is one worker
        // share a pass.
        QTest::newRow("first worker share") << 1;
        QTest::newRow("a later worker share") << std::min(2, int(CGrid::usableThreads()) - 1);
    }
    void planeCut()
    {
        QFETCH(int, failAt);
        REQUIRE_PEER(CGrid::usableThreads() >= 2, "two usable CPUs (a cut on one CPU starts no worker thread)");
        CGridDoublePrecision grid;
        QVERIFY(fillGrid(grid));
        auto* wing = new CBlockCutSelectable(m_registry, m_simulation, kView, -1, m_registry->m_nextId++);
        wing->m_grid = &grid;
        m_registry->m_selectables.append(wing);
        CPlaneIntersector intersector(m_simulation, kView, -1);
        intersector.addExaminedId(wing->getId());
        CCoordinateSurfaceDrawable drawable(m_simulation, kView, -1);
        drawable.m_pIntersector = &intersector;
        drawable.setDisplayType(DISPLAY_SHADED);
        CDrawablePreparation preparation;

        // Two cuts: the second builds the point bricks that later cuts keep.
        intersector.setPlane(DVector3D(0.3, 0.5, 0.81), 0.9);
        QVERIFY(preparation.prepareDrawableArraysSerially({&drawable}).isEmpty());
        intersector.setPlane(DVector3D(0.3, 0.5, 0.81), 1.0);
        QVERIFY(preparation.prepareDrawableArraysSerially({&drawable}).isEmpty());
        const QVector<DVector3D> before = intersector.m_pointsList.at(0);
        const QVector<QVector<qint64>> polygonsBefore = intersector.m_polygonsList.at(0);
        QVERIFY(before.size() > 1000);

        intersector.setPlane(DVector3D(0.3, 0.5, 0.81), 1.1);
        m_gui.m_messages.clear();
        arm(failAt);
        const QSet<IDrawable*> failed = preparation.prepareDrawableArraysSerially({&drawable});
        QCOMPARE(g_thrown.load(), 1);
        QCOMPARE(failed, QSet<IDrawable*>{&drawable});
        QCOMPARE(intersector.m_pointsList.at(0), before);
        QCOMPARE(intersector.m_polygonsList.at(0), polygonsBefore);
        QCOMPARE(intersector.getNotRefreshedPointCloudCount(), qint64(1));
        QVERIFY(m_gui.m_messages.isEmpty()); // told once the paint is over
        QCoreApplication::processEvents();
        QCOMPARE(m_gui.m_messages,
                 QStringList{QStringLiteral("Not Enough Memory: Not enough memory for the plane cut of Wing.")});

        // With memory again the same cut goes through.
        arm(0);
        QVERIFY(preparation.prepareDrawableArraysSerially({&drawable}).isEmpty());
        QCOMPARE(intersector.getNotRefreshedPointCloudCount(), qint64(0));
        QVERIFY(intersector.m_pointsList.at(0) != before);
        QVERIFY(!intersector.m_pointsList.at(0).isEmpty());
        QCoreApplication::processEvents();
        QCOMPARE(m_gui.m_messages.size(), 1);
    }

    // A worker of the tree build fails: the build reports a shortage naming
    // the tree, the grid keeps no tree and accounts no bytes, and the next
    // build makes the tree a search uses.
    void treeBuild()
    {
        REQUIRE_PEER(CGrid::usableThreads() >= 2,
                     "two usable CPUs (a tree build on one CPU starts no worker thread)");
        CGridDoublePrecision grid;
        QVERIFY(fillGrid(grid));
        arm(1);
        QString message;
        try {
            grid.CreateInterpolationSearchTree();
        } catch (const CMemoryShortage& shortage) {
            message = shortage.message();
        }
        QCOMPARE(g_thrown.load(), 1);
        QCOMPARE(message, QStringLiteral("Not enough memory for the point search tree of block 1 of wing.xyz."));
        QVERIFY(!grid.getInterpolationSearchTree());
        QCOMPARE(grid.getSearchTreeBytes(), qint64(0));
        QCOMPARE(grid.SearchCellContainingPoint(nodeAt(20, 20, 20)), IVector3D(-1, -1, -1));

        arm(0);
        grid.CreateInterpolationSearchTree();
        QVERIFY(grid.getInterpolationSearchTree());
        QVERIFY(grid.getSearchTreeBytes() > 0);
        const DVector3D inside = (nodeAt(20, 20, 20) + nodeAt(21, 21, 21)) * 0.5;
        QCOMPARE(grid.SearchCellContainingPoint(inside), IVector3D(20, 20, 20));
    }
};

} // namespace tst_workerfailures

using tst_workerfailures::TestWorkerFailures;

QTEST_MAIN(TestWorkerFailures)
#include "tst_workerfailures.moc"
