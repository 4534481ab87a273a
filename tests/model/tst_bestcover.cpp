// The registry's choice of blocks for an IJK box: the cheapest single block
// (bytes still to load) that holds both corners, the later one on equal cost,
// never one that needs more than 2147483647 bytes, and every block when no
// single one holds the box.
#include "io/dataservices.h"
#include "model/solutiondoubleprecision.h"
#include "model/solutionmanager.h"
#include "support/testgrids.h"

#include <QtTest>

namespace {

// A registered block at an offset; loaded ones cost nothing to read.
long long registerBlock(const IVector3D& dimension, const IVector3D& offset, bool loaded)
{
    // The block is handed to the manager by pointer and is known by its id from then on, so
    // cleanup goes through removeSolution() with that id.
    auto* block = new CSolutionDoublePrecision;
    block->setData(QStringLiteral("memory"), 0, 0, dimension, offset);
    // Allocating memory is what makes the block count as loaded here; no file is read.
    if (loaded)
        block->allocateMemory(dimension.x * dimension.y * dimension.z);
    return SolutionManager()->addSolution(block);
}

// A triple that names one block: x and y hold the ids of the two levels, here the same. Ids pass
// through double, which is exact for whole numbers up to 2^53.
DVector3D one(long long id) { return DVector3D(double(id), double(id), 1.0); }

} // namespace

class TestBestCover : public QObject
{
    Q_OBJECT

private:
    // Filled by choice_data() and needed until cleanupTestCase() has removed the blocks.
    QVector<long long> m_ids;

private slots:
    void initTestCase() { installDataServices(); }

    void cleanupTestCase()
    {
        for (long long id : m_ids)
            SolutionManager()->removeSolution(id);
    }

    void choice_data()
    {
        const IVector3D dim(10, 5, 5);
        const long long loadedA = registerBlock(dim, IVector3D(1, 1, 1), true);
        const long long loadedB = registerBlock(dim, IVector3D(10, 1, 1), true);
        const long long unloadedB = registerBlock(dim, IVector3D(10, 1, 1), false);
        // 2000 x 2000 x 100 is 400,000,000 points; at 8 bytes, one double per point already takes
        // 3,200,000,000 bytes. It stays unloaded, so nothing of that size is allocated.
        const long long huge = registerBlock(IVector3D(2000, 2000, 100), IVector3D(1, 1, 1), false);
        m_ids = {loadedA, loadedB, unloadedB, huge};

        QTest::addColumn<QVector<DVector3D>>("triples");
        QTest::addColumn<IVector3D>("corner1");
        QTest::addColumn<IVector3D>("corner2");
        QTest::addColumn<QVector<DVector3D>>("expected");
        const IVector3D shared(10, 3, 3);
        QTest::newRow("point on a shared plane, equal cost: the later block")
            << QVector<DVector3D>{one(loadedA), one(loadedB)} << shared << shared << QVector<DVector3D>{one(loadedB)};
        // Shows that the place in the list breaks the tie, not the id.
        QTest::newRow("same blocks listed the other way round")
            << QVector<DVector3D>{one(loadedB), one(loadedA)} << shared << shared << QVector<DVector3D>{one(loadedA)};
        // The unloaded block comes last and would win a tie, so loadedA can only win on cost.
        QTest::newRow("a loaded block beats one still to load")
            << QVector<DVector3D>{one(loadedA), one(unloadedB)} << shared << shared
            << QVector<DVector3D>{one(loadedA)};
        // Point (5,5,5) lies in huge but outside loadedB, which starts at I = 10. With huge ruled
        // out no candidate is left, and the whole list comes back.
        QTest::newRow("a block over 2147483647 bytes is never chosen: every block")
            << QVector<DVector3D>{one(huge), one(loadedB)} << IVector3D(5, 5, 5) << IVector3D(5, 5, 5)
            << QVector<DVector3D>{one(huge), one(loadedB)};
        // Each block holds just one of the two corners: (1,1,1) is in loadedA, (19,5,5) in
        // loadedB.
        QTest::newRow("no single block holds the box: every block")
            << QVector<DVector3D>{one(loadedA), one(loadedB)} << IVector3D(1, 1, 1) << IVector3D(19, 5, 5)
            << QVector<DVector3D>{one(loadedA), one(loadedB)};
        // The blend's first level is loaded and free, its second is not. Being last it would win a
        // tie, so the result shows that the second level was counted.
        QTest::newRow("a blend costs both its levels")
            << QVector<DVector3D>{one(loadedA), DVector3D(loadedB, unloadedB, 0.5)} << shared << shared
            << QVector<DVector3D>{one(loadedA)};
        QTest::newRow("unknown ids are skipped")
            << QVector<DVector3D>{one(loadedA), one(987654321)} << shared << shared
            << QVector<DVector3D>{one(loadedA)};
    }
    void choice()
    {
        QFETCH(QVector<DVector3D>, triples);
        QFETCH(IVector3D, corner1);
        QFETCH(IVector3D, corner2);
        QFETCH(QVector<DVector3D>, expected);
        // The order of the returned triples is compared as well.
        QCOMPARE(SolutionManager()->getBestCover(triples, corner1, corner2), expected);
    }
};

// Runs with a QCoreApplication, so no display is needed. The moc include below is required because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestBestCover)
#include "tst_bestcover.moc"
