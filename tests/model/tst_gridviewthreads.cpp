// Coordinate arrays of registry views read by several threads at once while
// the memory limit is tiny, so every load makes the memory manager try to
// free other grids: each array is built once, and a request for the other
// precision never frees arrays another thread is reading.
#include "core/preferences.h"
#include "core/transform.h"
#include "io/dataservices.h"
#include "model/grid.h"
#include "model/gridmanager.h"

#include "support/peers.h"

#include <QFileInfo>
#include <QtTest>

#include <atomic>
#include <thread>
#include <vector>

class TestGridViewThreads : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void sharedViewArrays();
};

void TestGridViewThreads::initTestCase()
{
    installDataServices();
    Preferences()->setParameter("Data.MemoryLimitByte", 1LL, 0LL);
}

void TestGridViewThreads::cleanupTestCase()
{
    Preferences()->setParameter("Data.MemoryLimitByte", 0LL, 0LL);
}

void TestGridViewThreads::sharedViewArrays()
{
    const QString path = QStringLiteral(ORVEL_TESTDATA_DIR) + QStringLiteral("/plot3d/multi-bin.xyz");
    REQUIRE_TEST_DATA("plot3d/multi-bin.xyz");
    CGridManager* r = GridManager();
    const IVector3D dim(8, 12, 12);
    const qint64 moved = r->addGrid(1, 1, 0, path, 0, -1.0, dim, IVector3D(1, 1, 1));
    const qint64 flipped = r->addGrid(1, 2, 0, path, 1, -1.0, dim, IVector3D(1, 1, 1));
    DMatrix4x4 m;
    m.Rotate(0.5, DVector3D(0, 1, 1));
    m.Translate(DVector3D(2, 0, -1));
    CTransform t;
    t.setMatrix(m);
    r->setGridTransform(moved, t);
    r->flipGridDirection(flipped, 0);

    // The handed-out grids: a transform view and a flip view.
    IGrid* views[2] = {r->getTransformGrid(moved), r->getGrid(flipped)};
    const qint64 n = dim.x * dim.y * dim.z;
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int w = 0; w < 8; ++w) {
        threads.emplace_back([&, w] {
            IGrid* view = views[w % 2];
            for (int round = 0; round < 3; ++round) {
                const Axis_e axis = Axis_e((w + round) % 3);
                // Half the threads start with float arrays, half with double.
                const double* d = nullptr;
                const float* f = nullptr;
                if ((w / 2) % 2) {
                    f = view->getFloatVec(axis);
                    d = view->getDoubleVec(axis);
                } else {
                    d = view->getDoubleVec(axis);
                    f = view->getFloatVec(axis);
                }
                if (!d || !f) {
                    ++mismatches;
                    continue;
                }
                for (qint64 p = 0; p < n; p += 37) {
                    const double expected = view->getP(p)[axis];
                    if (d[p] != expected || f[p] != float(expected))
                        ++mismatches;
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    QCOMPARE(mismatches.load(), 0);
    views[0]->Dispose();
    views[1]->Dispose();
    r->removeGrid(1, -1, -1);
}

QTEST_GUILESS_MAIN(TestGridViewThreads)
#include "tst_gridviewthreads.moc"
