// Views over other solutions: time blends of structured and unstructured
// solutions, packs of blocks (geometry, which block answers where, gaps,
// linear indices, ranges) and grid coordinates read as a solution; each view
// gives back what it was built from exactly once.
#include "io/dataservices.h"
#include "model/interpsolution.h"
#include "model/interpunstructredsolution.h"
#include "model/solutiondoubleprecision.h"
#include "model/solutiongrid.h"
#include "model/solutionpack.h"
#include "model/solutionsingleprecision.h"
#include "support/testgrids.h"

#include <QtTest>

#include <cmath>
#include <functional>
#include <memory>

namespace {

// A loaded block whose value at (i, j, k) comes from a formula; counts the
// Dispose calls it receives instead of going to the registry.
template <class Storage>
class CTestBlock : public Storage
{
public:
    // Fills the block in storage order, i fastest, then j, then k. The formula gets absolute
    // indices, so with offset (11, 1, 1) element 0 holds f(11, 1, 1), and two blocks given the
    // same formula agree on one global numbering.
    CTestBlock(const IVector3D& dim, const IVector3D& offset, std::function<double(long long, long long, long long)> f)
    {
        this->setData(QStringLiteral("memory"), 0, 0, dim, offset);
        const long long n = dim.x * dim.y * dim.z;
        this->allocateMemory(n);
        long long p = 0;
        for (long long k = 0; k < dim.z; ++k)
            for (long long j = 0; j < dim.y; ++j)
                for (long long i = 0; i < dim.x; ++i, ++p) {
                    const double v = f(i + offset.x, j + offset.y, k + offset.z);
                    // The storage base decides which of the two arrays exists, so the precision
                    // has to be asked before writing. Values pass through float in the
                    // single-precision case, which stays exact for the small whole numbers used
                    // here.
                    if (this->getPrecision() == PRECISION_DOUBLE)
                        this->getDoubleData()[p] = v;
                    else
                        this->getFloatData()[p] = float(v);
                }
    }
    // The blocks are locals of the test functions, so a view that gives one back must not free it.
    // The counter shows how often that happened and leaves the block usable for the next view.
    void Dispose() override { ++disposed; }
    int disposed = 0;
};
using Block = CTestBlock<CSolutionDoublePrecision>;
using SingleBlock = CTestBlock<CSolutionSinglePrecision>;

double constant(double v, long long, long long, long long) { return v; }

// One value per vertex, held in memory.
class CTestField : public CUnstructredSolution
{
public:
    explicit CTestField(QVector<double> values) : m_values(std::move(values)) {}
    // QVector::value yields 0.0 for an index outside the list instead of asserting.
    double getScalar(const long long& index) override { return m_values.value(int(index)); }
    void getVec(const long long& index, double* out) override { out[0] = out[1] = out[2] = getScalar(index); }
    DVector3D getVec(const long long& index) override
    {
        const double v = getScalar(index);
        return DVector3D(v, v, v);
    }
    // The grid argument is ignored, which is why the blend test can pass a null grid.
    double getScalarFromGrid(const long long& index, IGrid*) override { return getScalar(index); }
    void Dispose() override { ++disposed; }
    int disposed = 0;

private:
    QVector<double> m_values;
};

// Dispose leaves the object alive, so the test can still read the counter afterwards and has to
// delete the grid itself.
class CCountedGrid : public CFormulaGrid<CGrid>
{
public:
    using CFormulaGrid<CGrid>::CFormulaGrid;
    void Dispose() override { ++disposed; }
    int disposed = 0;
};

} // namespace

class TestSolutionViews : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test function, so the services are in place before
    // any block or grid is built.
    void initTestCase() { installDataServices(); }

    void structuredBlendWeightsTheFirstParent()
    {
        Block a(IVector3D(3, 2, 2), IVector3D(1, 1, 1), [](long long, long long, long long) { return 4.0; });
        Block b(IVector3D(3, 2, 2), IVector3D(1, 1, 1), [](long long, long long, long long) { return 8.0; });
        // The weight belongs to the first parent: 0.25 * 4 + 0.75 * 8 = 7. Swapped weights would
        // give 5.
        auto* blend = new CInterpSolution(&a, &b, 0.25);
        QCOMPARE(blend->getScalar(1, 1, 1), 7.0);
        QCOMPARE(blend->getScalar(3LL), 7.0);
        QCOMPARE(blend->getVec(IVector3D(2, 2, 2)), DVector3D(7, 7, 7));
        QCOMPARE(blend->getDimension(), IVector3D(3, 2, 2));
        // The last index is offset plus dimension minus one, here (1 + 3 - 1, 1 + 2 - 1, 1 + 2 -
        // 1) = (3, 2, 2).
        QCOMPARE(blend->getLastIJK(), IVector3D(3, 2, 2));
        QCOMPARE(blend->getParentSolutionList(), QVector<IStructredSolution*>({&a, &b}));
        blend->calculateMinMax();
        QCOMPARE(blend->getRange(AXIS_X, false), qMakePair(7.0, 7.0));
        // The view is given up through Dispose and not touched again, while the parents are
        // checked for exactly one Dispose each.
        blend->Dispose();
        QCOMPARE(a.disposed, 1);
        QCOMPARE(b.disposed, 1);

        // At the ends of the weight range the blend must equal one parent: 1.0 gives the first
        // (4), 0.0 the second (8). Both parents are still usable because their Dispose only
        // counts.
        auto* first = new CInterpSolution(&a, &b, 1.0);
        QCOMPARE(first->getScalar(2, 1, 1), 4.0);
        first->Dispose();
        auto* second = new CInterpSolution(&a, &b, 0.0);
        QCOMPARE(second->getScalar(2, 1, 1), 8.0);
        second->Dispose();
    }

    void unstructuredBlendWeightsTheFirstParent()
    {
        // The three entries blend to different results with weight 0.25: 1 + 6 = 7, 0 + 1.5 = 1.5
        // and 0.25 + 0.75 = 1.
        CTestField a({4, 0, 1});
        CTestField b({8, 2, 1});
        auto* blend = new CInterpUnstructredSolution(&a, &b, 0.25);
        QCOMPARE(blend->getScalar(0LL), 7.0);
        QCOMPARE(blend->getVec(1LL), DVector3D(1.5, 1.5, 1.5));
        QCOMPARE(blend->getScalarFromGrid(2, nullptr), 1.0);
        QCOMPARE(blend->getPrecision(), PRECISION_DOUBLE);
        blend->Dispose();
        QCOMPARE(a.disposed, 1);
        QCOMPARE(b.disposed, 1);
    }

    void packReadsTheFirstValidBlock_data()
    {
        QTest::addColumn<IVector3D>("at");
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("valid");
        // The blocks cover i 1-10 and 10-20 for j 1-5 and k 1-5, and i 1-20, j 6-9 at k = 1 alone.
        // The enclosing box is therefore (1, 1, 1) to (20, 9, 5), and (2, 8, 4) lies inside it
        // without belonging to a block.
        QTest::newRow("first block") << IVector3D(3, 2, 2) << 1.0 << true;
        QTest::newRow("second block") << IVector3D(15, 3, 3) << 2.0 << true;
        QTest::newRow("shared interface reads the first listed") << IVector3D(10, 1, 1) << 1.0 << true;
        QTest::newRow("third block, listed after an overlapping one") << IVector3D(12, 7, 1) << 3.0 << true;
        QTest::newRow("gap inside the box") << IVector3D(2, 8, 4) << 0.0 << false;
        QTest::newRow("outside the box") << IVector3D(0, 1, 1) << 0.0 << false;
        QTest::newRow("far outside the box") << IVector3D(1000000, 1, 1) << 0.0 << false;
    }
    void packReadsTheFirstValidBlock()
    {
        QFETCH(IVector3D, at);
        QFETCH(double, value);
        QFETCH(bool, valid);
        // Blocks 1 and 2 share the plane i = 10; block 3 sits on top of both.
        Block a(IVector3D(10, 5, 5), IVector3D(1, 1, 1), std::bind(constant, 1.0, std::placeholders::_1,
                                                                   std::placeholders::_2, std::placeholders::_3));
        Block b(IVector3D(11, 5, 5), IVector3D(10, 1, 1), std::bind(constant, 2.0, std::placeholders::_1,
                                                                    std::placeholders::_2, std::placeholders::_3));
        SingleBlock c(IVector3D(20, 4, 1), IVector3D(1, 6, 1), std::bind(constant, 3.0, std::placeholders::_1,
                                                                         std::placeholders::_2, std::placeholders::_3));
        // The caller keeps its list: the pack must not read through a copy
        // that goes away.
        auto list = std::make_unique<QVector<IStructredSolution*>>(QVector<IStructredSolution*>{&a, &b, &c});
        auto* pack = new CSolutionPack(*list);
        list.reset();
        QCOMPARE(pack->getOffset(), IVector3D(1, 1, 1));
        QCOMPARE(pack->getDimension(), IVector3D(20, 9, 5));
        QCOMPARE(pack->getLastIJK(), IVector3D(20, 9, 5));
        // One single-precision block among double ones does not lower the precision of the pack.
        QCOMPARE(pack->getPrecision(), PRECISION_DOUBLE);
        QCOMPARE(pack->getScalar(at), value);
        QCOMPARE(pack->getIsValid(at.x, at.y, at.z), valid);
        QCOMPARE(pack->getVec(at), DVector3D(value, value, value));
        // The two vector reads differ where no block answers: the one returning a vector gives
        // zeros, the one writing to a buffer leaves it as it was. The -5 makes an untouched buffer
        // recognisable.
        double out[3] = {-5, -5, -5};
        pack->getVec(at.x, at.y, at.z, out);
        QCOMPARE(out[0], valid ? value : -5.0);
        // The linear index over the pack's own box addresses the same point.
        const IVector3D o = pack->getOffset();
        const IVector3D d = pack->getDimension();
        // For (15, 3, 3) this is 14 + (2 + 2 * 9) * 20 = 414. The strides are those of the
        // enclosing box, not of the block that answers.
        const long long index = (at.x - o.x) + ((at.y - o.y) + (at.z - o.z) * d.y) * d.x;
        // Outside the box in i the formula no longer names the point: (0, 1, 1) would become -1.
        // The rows keep j and k inside the box, so i is the one direction to check.
        if (at.x >= o.x && at.x < o.x + d.x)
            QCOMPARE(pack->getScalar(index), value);
        pack->Dispose();
        QCOMPARE(a.disposed + b.disposed + c.disposed, 3);
    }

    void packGeometryAndLinearIndex()
    {
        // Each index gets its own decimal places, so a wrong block or stride changes the value:
        // (15, 3, 3) gives 30315.
        auto f = [](long long i, long long j, long long k) { return double(i + 100 * j + 10000 * k); };
        SingleBlock a(IVector3D(10, 5, 5), IVector3D(1, 1, 1), f);
        SingleBlock b(IVector3D(10, 5, 5), IVector3D(11, 1, 1), f);
        auto* pack = new CSolutionPack({&a, &b});
        QCOMPARE(pack->getDimension(), IVector3D(20, 5, 5));
        QCOMPARE(pack->getPrecision(), PRECISION_SINGLE);
        // The pack hands out the block itself, not a copy. The cast gives both sides of QCOMPARE
        // the same pointer type.
        QCOMPARE(pack->getSolution(15, 3, 3), static_cast<IStructredSolution*>(&b));
        QCOMPARE(pack->getScalar(15, 3, 3), f(15, 3, 3));
        pack->Dispose();

        SingleBlock c(IVector3D(10, 5, 4), IVector3D(1, 1, 1), f);
        auto* tall = new CSolutionPack({&c});
        // A layer holds 10 * 5 = 50 points, so the zero-based index 100 starts the third layer at
        // (1, 1, 3), where the formula gives 30101.
        QCOMPARE(tall->getSolution(100LL), static_cast<IStructredSolution*>(&c));
        QCOMPARE(tall->getScalar(100LL), f(1, 1, 3));
        tall->Dispose();
    }

    void packRangesKeepTheEarlierBlockOnTies()
    {
        // The value 9 occurs at (2, 1, 2) and (2, 2, 2) here and again in the second block at i =
        // 4. The expected position is the first in storage order within the earliest block.
        Block a(IVector3D(2, 2, 2), IVector3D(1, 1, 1), [](long long i, long long, long long k) {
            return i == 2 && k == 2 ? 9.0 : 1.0;
        });
        Block b(IVector3D(2, 2, 2), IVector3D(3, 1, 1), [](long long i, long long, long long) {
            return i == 4 ? 9.0 : 1.0;
        });
        Block c(IVector3D(2, 2, 2), IVector3D(5, 1, 1), [](long long, long long, long long) { return -3.0; });
        auto* pack = new CSolutionPack({&a, &b, &c});
        pack->calculateMinMax();
        QCOMPARE(pack->getRange(AXIS_X, false), qMakePair(-3.0, 9.0));
        QCOMPARE(pack->getMaxIJK(AXIS_X), IVector3D(2, 1, 2));
        // The third block is -3 throughout, so its first point is reported, in pack indices and
        // not relative to the block.
        QCOMPARE(pack->getMinIJK(AXIS_X), IVector3D(5, 1, 1));
        QCOMPARE(pack->getParentSolutionList(), QVector<IStructredSolution*>({&a, &b, &c}));
        pack->Dispose();
    }

    void gridCoordinatesReadAsSolution()
    {
        auto* grid = new CCountedGrid(IVector3D(5, 6, 7), [](qint64 i, qint64 j, qint64 k) {
            return DVector3D(2.0 * i, 3.0 * j, 4.0 * k);
        });
        auto* solution = new CSolutionGrid(grid);
        QCOMPARE(solution->getFirstIJK(), IVector3D(1, 1, 1));
        QCOMPARE(solution->getLastIJK(), IVector3D(5, 6, 7));
        // The scalar read of a grid is its x coordinate; the formula receives one-based indices,
        // so x is 2 * 1 here.
        QCOMPARE(solution->getScalar(1, 1, 1), 2.0);
        QCOMPARE(solution->getVec(IVector3D(1, 1, 1)), DVector3D(2, 3, 4));
        // The linear index counts from zero, so 1 is the point (2, 1, 1) with x = 4.
        QCOMPARE(solution->getVec(1LL), DVector3D(4, 3, 4));
        // z is 4 * k with k from 1 to 7, hence 4 to 28.
        QCOMPARE(solution->getRange(AXIS_Z, true), qMakePair(4.0, 28.0));
        QVERIFY(solution->getIsValid(5, 6, 7));
        QVERIFY(!solution->getIsValid(6, 6, 7));
        QVERIFY(solution->getParentSolutionList().isEmpty());
        // The view shares the memory item of its grid; this has to be compared before the view is
        // disposed.
        QCOMPARE(solution->getMemoryItemId(), grid->getMemoryItemId());
        solution->Dispose();
        QCOMPARE(grid->disposed, 1);
        delete grid;
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so the generated moc code has to be included
// after it.
QTEST_GUILESS_MAIN(TestSolutionViews)
#include "tst_solutionviews.moc"
