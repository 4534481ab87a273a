// The solution registry over real documents, variables and Plot3D function
// files: ids and lifetime, the lookup of a variable's solution (stored,
// time-blended, packed, grid-coordinate and derived), the choice of blocks,
// re-timing after a file-list change, variable ranges read through it, and use
// counts that return to their baseline after every lookup is disposed.
#include "io/dataservices.h"
#include "../model/support/plot3dfiles.h"
#include "model/derivedsolutionfactory.h"
#include "model/gridmanager.h"
#include "model/interpsolution.h"
#include "model/interpunstructredsolution.h"
#include "model/solutioncgns.h"
#include "model/memoryservice.h"
#include "model/solution.h"
#include "model/solutionmanager.h"
#include "model/solutiongrid.h"
#include "model/solutionpack.h"
#include "simulation/item.h"
#include "simulation/simulationmanager.h"
#include "support/testblockitem.h"
#include "support/testsimulation.h"
#include "variables/variable.h"
#include "variables/variablemanager.h"
#include "variables/vectorvariable.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdint>
#include <functional>
#include <memory>

namespace {

using Range = QPair<double, double>;
using Values = std::function<double(int block, long long i, long long j, long long k)>;

// A multi-block Plot3D function file with one variable, C binary in machine
// byte order without record markers, doubles; the value of block b at its
// global IJK (local IJK + offset - 1) comes from f.
bool writeFunctionFile(const QString& path, const QVector<IVector3D>& dims, const QVector<IVector3D>& offsets,
                       const Values& f)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Counts go out as four bytes each in machine order. A single 4x3x2 block gives a header of 4
    // + 4 * 4 = 20 bytes, followed by 24 doubles.
    auto putInt = [&file](int32_t v) { file.write(reinterpret_cast<const char*>(&v), sizeof(v)); };
    putInt(int32_t(dims.size()));
    for (const IVector3D& d : dims) {
        putInt(int32_t(d.x));
        putInt(int32_t(d.y));
        putInt(int32_t(d.z));
        // The fourth count of a block is its number of variables, so exactly one value per point
        // has to follow in the data part.
        putInt(1);
    }
    // All headers come before all data. Within a block i runs fastest, then j, then k, which is
    // the Plot3D order; swapping the loops would still give a file of the right size but with
    // values at the wrong points.
    for (int b = 0; b < dims.size(); ++b)
        for (long long k = 0; k < dims[b].z; ++k)
            for (long long j = 0; j < dims[b].y; ++j)
                for (long long i = 0; i < dims[b].x; ++i) {
                    // The loop counters start at 0 while IJK starts at 1, so adding the offset
                    // alone gives the global index: in a block with offset 4, i = 0 is global i =
                    // 4.
                    const double v =
                        f(b, i + offsets[b].x, j + offsets[b].y, k + offsets[b].z);
                    file.write(reinterpret_cast<const char*>(&v), sizeof(v));
                }
    return true;
}

// Records what the registry hands the variable layer's factory of derived
// solutions, which builds them.
class CRecordingFactory : public IDerivedSolutionFactory
{
public:
    ISolution* createDerivedSolution(long long variableId, long long simulationId, long long itemId, double time,
                                     const QVector<ISolution*>& parents,
                                     const QVector<SFieldExprParentContext>& contexts) override
    {
        // Each call overwrites the contexts, so a test sees those of the latest build and must
        // look at them before it asks for another derived solution.
        lastContexts = contexts;
        return inner->createDerivedSolution(variableId, simulationId, itemId, time, parents, contexts);
    }
    void invalidateSimulation(long long simulationId) override
    {
        // Calls add up here across tests; a test that counts them clears the list first.
        invalidated.append(simulationId);
        inner->invalidateSimulation(simulationId);
    }

    // Must be set before the factory is installed, since both overrides call through it unchecked.
    // It is borrowed and not deleted here.
    IDerivedSolutionFactory* inner = nullptr;
    QVector<SFieldExprParentContext> lastContexts;
    QVector<long long> invalidated;
};

IVariable* nativeScalar(long long simulationId, const QString& name)
{
    auto* variable = new IVariable(simulationId, true);
    variable->setName(name);
    variable->setIsUserDefined(false);
    return variable;
}

// Uses of every registered solution, by id.
QMap<long long, long long> usageTable()
{
    // Two tables are equal when both the set of registered ids and each use count agree, so
    // comparing them reveals a use not given back as well as a solution that appeared or vanished.
    QMap<long long, long long> table;
    for (long long id : SolutionManager()->getSolutionIdList()) {
        // This access adds no use of its own, unlike getSolution(); otherwise taking the table
        // would change what it measures.
        ISolution* solution = SolutionManager()->getRegisteredSolution(id);
        table.insert(id, memoryService()->getUsage(solution->getMemoryItemId()));
    }
    return table;
}

double scalarAt(ISolution* solution, const IVector3D& ijk)
{
    // A null or unstructured solution gives NaN, which differs from every finite expected value,
    // so the calling test reports a mismatch instead of crashing.
    auto* structured = dynamic_cast<IStructredSolution*>(solution);
    return structured ? structured->getScalar(ijk) : qQNaN();
}

// Together these corners form a box larger than any block used here, which is how the tests ask
// for a whole item. The first one also serves as the offset of a block that starts at the origin
// of its item.
const IVector3D kWhole1(1, 1, 1);
const IVector3D kWhole2(32000, 32000, 32000);

} // namespace

// Qt Test runs the slots in the order of declaration, and they share one registry. Later tests use
// what earlier ones leave behind: re-timing lists the blocks file from choiceOfBlocks() and the
// pressure levels from lookupOfStoredSolutions(), and the range test expects the times that
// re-timing set. Moving a test can therefore break others.
class TestSolutionRegistry : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // The global factory pointer refers to this member while the tests run, so cleanupTestCase()
    // must put the wrapped factory back before this object goes away.
    CRecordingFactory m_factory;
    long long m_simulation = -1;
    long long m_otherSimulation = -1;
    long long m_timedItem = -1;   // one block, levels at 10, 20, 30
    long long m_blocksItem = -1;  // three steady blocks side by side
    // Gets no grid. Tests that register solutions on it remove them again, because
    // lookupFailures() counts on finding it without any.
    long long m_emptyItem = -1;
    IVariable* m_pressure = nullptr;
    IVariable* m_density = nullptr;
    IVariable* m_coordinates = nullptr;
    IVariable* m_otherPressure = nullptr;

    QString path(const QString& name) const { return m_dir.filePath(name); }

    // Values: time level t gives 1000 t + block * 100 + i + 10 j + 100 k
    // (block 0 for single-block files).
    static double value(double level, int block, long long i, long long j, long long k)
    {
        // The result shows where a number was read: level 10 at (3, 2, 2) gives 10000 + 3 + 20 +
        // 200 = 10223. Block and k both weigh 100, so blocks can be told apart only by comparing
        // at the same k.
        return 1000.0 * level + 100.0 * block + i + 10.0 * j + 100.0 * k;
    }

    void registerLevel(long long variable, long long item, double time)
    {
        // The name depends on time and variable alone, so registering the same level again
        // rewrites the same file with the same values. Level 10 becomes "level10_" plus the
        // variable id.
        const QString file = path(QStringLiteral("level%1_%2.f").arg(time).arg(variable));
        const IVector3D dim(4, 3, 2);
        // A failed check returns from this helper only, so the level is then not registered but
        // the calling test goes on.
        QVERIFY(writeFunctionFile(file, {dim}, {kWhole1},
                                  [time](int b, long long i, long long j, long long k) { return value(time, b, i, j, k); }));
        SolutionManager()->addSolution(m_simulation, item, variable, file, 0, 0, time, dim, kWhole1, false);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        installDataServices();
        // The variable registry installs the variable layer's factory.
        VariableManager();
        // Taken after the variable registry has been created and before the recorder is installed.
        // Any earlier there would be nothing to forward to; any later the recorder would wrap
        // itself and call itself without end.
        m_factory.inner = derivedSolutionFactory();
        QVERIFY(m_factory.inner);
        setDerivedSolutionFactory(&m_factory);
        m_simulation = CTestSimulation::createRegistered(1)->getId();
        m_otherSimulation = CTestSimulation::createRegistered(1)->getId();
        ISimulation* simulation = SimulationManager()->getSimulation(m_simulation);
        m_timedItem = simulation->createItem(CTestBlockItem::kType, 0, false, -1, -1, 0);
        m_blocksItem = simulation->createItem(CTestBlockItem::kType, 0, false, -1, -1, 0);
        m_emptyItem = simulation->createItem(CTestBlockItem::kType, 0, false, -1, -1, 0);
        m_pressure = nativeScalar(m_simulation, QStringLiteral("p"));
        m_density = nativeScalar(m_simulation, QStringLiteral("rho"));
        m_otherPressure = nativeScalar(m_otherSimulation, QStringLiteral("p"));
        // Bound to no simulation (-1). Being always available and not native, it is found for any
        // simulation id but refused by addSolution().
        m_coordinates = nativeScalar(-1, QStringLiteral("Coordinates"));
        m_coordinates->setIsAlwaysAvailable(true);
        m_coordinates->setIsNative(false);
        // Grids of the timed and the blocks item (points (i, j, k) / 2).
        const QString grid = path(QStringLiteral("grid.xyz"));
        // The grid has the same 4x3x2 points as each stored level, so an index that is valid in
        // one is valid in the other.
        QVERIFY(writeSingleBlockGrid<double>(grid, 4, 3, 2));
        for (long long item : {m_timedItem, m_blocksItem})
            GridManager()->addGrid(m_simulation, item, -1, grid, 0, -1, IVector3D(4, 3, 2), kWhole1);
    }

    void cleanupTestCase()
    {
        // The original factory goes back first, so nothing that happens during the removals below
        // or after this object is destroyed can reach the recorder.
        setDerivedSolutionFactory(m_factory.inner);
        SolutionManager()->removeSolution(m_simulation, -1, -1);
        CTestSimulation::removeAllViews();
    }

    // Runs first: the registry is still empty.
    void idsGrowAndAreNeverReused()
    {
        const IVector3D dim(2, 2, 2);
        const long long item = m_emptyItem;
        auto* vector = new CVectorVariable(m_simulation, IVector3D(m_pressure->getId(), -1, -1), true);
        const QString kept = path("kept.f");
        QVERIFY(QFile(kept).open(QIODevice::WriteOnly));
        SolutionManager()->setCachedSolutionCount(kept, 3);
        // Four reasons to refuse: no variable, a derived variable, one that is not native, and an
        // unknown id. None of them may use up an id or drop the cached count, which the checks
        // below confirm.
        for (long long refused : {-1LL, vector->getId(), m_coordinates->getId(), 999999LL})
            SolutionManager()->addSolution(m_simulation, item, refused, path("x.f"), 0, 0, -1, dim, kWhole1, false);
        QVERIFY(SolutionManager()->getSolutionIdList().isEmpty());
        long long count = 0;
        QVERIFY(SolutionManager()->getCachedSolutionCount(kept, count));

        // The files a.f, b.f and c.f are never written, so registration has to succeed without
        // reading them.
        SolutionManager()->addSolution(m_simulation, item, m_density->getId(), path("a.f"), 0, 0, 1, dim, kWhole1,
                                       false);
        // One accepted solution drops the cached count, even though that count belongs to a
        // different file.
        QVERIFY(!SolutionManager()->getCachedSolutionCount(kept, count));
        SolutionManager()->addSolution(m_simulation, item, m_density->getId(), path("b.f"), 0, 0, 2, dim, kWhole1,
                                       false);
        // The exact ids hold only because nothing was registered before this test and the refused
        // calls took none.
        QCOMPARE(SolutionManager()->getSolutionIdList(), QVector<long long>({1, 2}));
        // With -1 as the variable the item loses all its solutions. Nobody holds them, so they are
        // deleted at once.
        SolutionManager()->removeSolution(m_simulation, item, -1);
        QVERIFY(SolutionManager()->getSolutionIdList().isEmpty());
        SolutionManager()->addSolution(m_simulation, item, m_density->getId(), path("c.f"), 0, 0, 1, dim, kWhole1,
                                       false);
        // The list was empty again, yet numbering goes on at 3; an old id can thus never come to
        // mean a new solution.
        QCOMPARE(SolutionManager()->getSolutionIdList(), QVector<long long>({3}));
        SolutionManager()->removeSolution(m_simulation, item, -1);
        SolutionManager()->removeSolution(3); // already deleted: nothing happens
        QVERIFY(SolutionManager()->getSolutionIdList().isEmpty());
        // The simulation id is made up: an always available variable needs no registered solution
        // to count as present.
        QVERIFY(SolutionManager()->hasSolution(m_coordinates->getId(), 424242));
        QVERIFY(!SolutionManager()->hasSolution(vector->getId(), m_simulation));
        VariableManager()->removeVariable(vector->getId());
    }

    void lifetimeFollowsReferencesAndUses()
    {
        registerLevel(m_density->getId(), m_emptyItem, 5);
        // Ids only grow and the list is in ascending order, so its last entry is the newest
        // registration.
        const long long first = SolutionManager()->getSolutionIdList().last();
        ISolution* held = SolutionManager()->getSolution(first);
        QVERIFY(held);
        const long long memoryId = SolutionManager()->getRegisteredSolution(first)->getMemoryItemId();
        // Only the getSolution() call counts as a use. The reference held by the index is counted
        // separately, so a solution that is merely registered has no uses.
        QCOMPARE(memoryService()->getUsage(memoryId), 1LL);

        // A second registration at the same time replaces the first in the
        // index; the first lives on while it is held.
        registerLevel(m_density->getId(), m_emptyItem, 5);
        const long long second = SolutionManager()->getSolutionIdList().last();
        QVERIFY(second > first);
        // No index reference is left but one use remains, and that use alone keeps the solution
        // readable. The value checked next is 5000 + 2 + 10 + 100 = 5112.
        QCOMPARE(SolutionManager()->getIndexReferenceCount(first), 0LL);
        QCOMPARE(scalarAt(held, IVector3D(2, 1, 1)), value(5, 0, 2, 1, 1));
        // Gives back the last use of a solution the index has already dropped, so both counts are
        // zero and it is deleted; the held pointer must not be touched afterwards.
        held->Dispose();
        QVERIFY(!SolutionManager()->getRegisteredSolution(first));

        // Disposing what the index still refers to only gives the use back.
        ISolution* indexed = SolutionManager()->getSolution(second);
        indexed->Dispose();
        QVERIFY(SolutionManager()->getRegisteredSolution(second));
        // Removed from the index while held: deleted at the last dispose.
        indexed = SolutionManager()->getSolution(second);
        SolutionManager()->removeSolution(m_simulation, m_emptyItem, -1);
        QVERIFY(SolutionManager()->getRegisteredSolution(second));
        QCOMPARE(SolutionManager()->getSolutionFileName(second), path("level5_%1.f").arg(m_density->getId()));
        indexed->Dispose();
        QVERIFY(!SolutionManager()->getRegisteredSolution(second));
    }

    void unstructuredLevelsBlend()
    {
        const long long item = m_emptyItem;
        const long long variable = m_density->getId();
        const IVector3D dim(500, 1, 1);
        for (double time : {10.0, 20.0})
            SolutionManager()->addUnstructredSolution(m_simulation, item, variable, {path("zone.cgns")},
                                                      QStringLiteral("case"), 1, 1, time, dim, kWhole1, false);
        // Taken after both levels are registered, so the later comparison covers the uses that the
        // blend takes on its two parents.
        const QMap<long long, long long> baseline = usageTable();
        ISolution* blend = SolutionManager()->getSolution(variable, m_simulation, item, 12.5, kWhole1, kWhole2);
        auto* interp = dynamic_cast<CInterpUnstructredSolution*>(blend);
        QVERIFY(interp);
        // The weight belongs to the earlier level: (20 - 12.5) / (20 - 10) = 0.75. A result of
        // 0.25 would mean that the two levels were swapped.
        QCOMPARE(interp->getWeight(), 0.75);
        // Each level reads the CGNS field named after the variable.
        auto* first = dynamic_cast<CSolutionCGNS*>(interp->getFirst());
        QVERIFY(first);
        QCOMPARE(first->getFieldName(), QStringLiteral("rho"));
        QCOMPARE(first->getFileNameList(), QStringList{path("zone.cgns")});
        // Disposing the blend must also give back both levels; the comparison with the baseline
        // below would show one that stayed in use.
        blend->Dispose();
        ISolution* level = SolutionManager()->getSolution(variable, m_simulation, item, 10, kWhole1, kWhole2);
        QVERIFY(dynamic_cast<CSolutionCGNS*>(level));
        level->Dispose();
        QCOMPARE(usageTable(), baseline);

        // Once the index lets go of a held solution, its dispose deletes it.
        level = SolutionManager()->getSolution(variable, m_simulation, item, 20, kWhole1, kWhole2);
        // The id is read while the solution is alive, because the dispose below deletes it.
        const long long id = level->getSolutionId();
        SolutionManager()->removeSolutionReference(level);
        QVERIFY(SolutionManager()->getRegisteredSolution(id));
        level->Dispose();
        QVERIFY(!SolutionManager()->getRegisteredSolution(id));
        // Removes the level at time 10 that is still indexed. If density stayed registered,
        // choiceOfBlocks() would take its own set-up as done and skip it.
        SolutionManager()->removeSolution(m_simulation, item, -1);
    }

    void lookupOfStoredSolutions_data()
    {
        QTest::addColumn<double>("time");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("expected");
        const IVector3D at(3, 2, 2);
        // At (3, 2, 2) the levels 10 and 20 hold 10223 and 20223, so the blend at time 15 is
        // expected to give 15223.
        auto v = [at](double level) { return value(level, 0, at.x, at.y, at.z); };
        QTest::newRow("between two levels blends them") << 15.0 << "blend" << (v(10) + v(20)) / 2;
        // An exact hit on an inner level still falls into the interval from 10 to 20, where the
        // earlier level has weight (20 - 20) / 10 = 0. Only the two ends of the time range return
        // the stored block itself.
        QTest::newRow("inner level blends with weight 0") << 20.0 << "blend" << v(20);
        QTest::newRow("first level is the stored block") << 10.0 << "stored" << v(10);
        QTest::newRow("last level is the stored block") << 30.0 << "stored" << v(30);
        QTest::newRow("before the first level clamps") << 1.0 << "stored" << v(10);
        QTest::newRow("after the last level clamps") << 99.0 << "stored" << v(30);
        QTest::newRow("steady request gives the first level") << -1.0 << "stored" << v(10);
    }
    void lookupOfStoredSolutions()
    {
        QFETCH(double, time);
        QFETCH(QString, kind);
        QFETCH(double, expected);
        // The test body runs once per data row, so the levels are registered in the first run
        // only. They come out of time order on purpose of the check below: the index has to sort
        // them.
        if (!SolutionManager()->hasSolution(m_pressure->getId(), m_simulation))
            for (double level : {30.0, 10.0, 20.0})
                registerLevel(m_pressure->getId(), m_timedItem, level);
        QCOMPARE(SolutionManager()->getTimeRange(m_simulation, m_timedItem, m_pressure->getId()), Range(10, 30));

        ISolution* solution =
            SolutionManager()->getSolution(m_pressure->getId(), m_simulation, m_timedItem, time, kWhole1, kWhole2);
        QVERIFY(solution);
        // Compares two truth values, so a "stored" row fails if a blend comes back, even one with
        // the right numbers.
        QCOMPARE(kind == "blend", dynamic_cast<CInterpSolution*>(solution) != nullptr);
        QCOMPARE(scalarAt(solution, IVector3D(3, 2, 2)), expected);
        solution->Dispose();
    }

    void choiceOfBlocks_data()
    {
        QTest::addColumn<IVector3D>("corner1");
        QTest::addColumn<IVector3D>("corner2");
        QTest::addColumn<int>("blocks"); // 0: a single block
        QTest::addColumn<int>("block");  // which block answers at corner1
        QTest::newRow("whole item packs every block") << kWhole1 << kWhole2 << 3 << 0;
        QTest::newRow("a point inside one block") << IVector3D(2, 2, 1) << IVector3D(2, 2, 1) << 0 << 0;
        // The plane i = 4 belongs to blocks 0 and 1. At (4, 1, 1) block 0 holds 114 and block 1
        // holds 214, so the value shows which one answered.
        QTest::newRow("a point on a shared interface takes the later block") << IVector3D(4, 1, 1)
                                                                             << IVector3D(4, 3, 2) << 0 << 1;
        QTest::newRow("a box inside the last block") << IVector3D(8, 1, 1) << IVector3D(10, 3, 2) << 0 << 2;
        // The box from i = 2 to 6 touches only blocks 0 and 1, yet the pack still has all three:
        // there is no pack of just the blocks that are hit.
        QTest::newRow("a box over two blocks packs every block") << IVector3D(2, 1, 1) << IVector3D(6, 1, 1) << 3
                                                                 << 0;
    }
    void choiceOfBlocks()
    {
        QFETCH(IVector3D, corner1);
        QFETCH(IVector3D, corner2);
        QFETCH(int, blocks);
        QFETCH(int, block);
        // Density must have no solution left from earlier tests when the first row runs, or the
        // three blocks would never be created.
        if (!SolutionManager()->hasSolution(m_density->getId(), m_simulation)) {
            // Blocks share the planes i = 4 and i = 7.
            const QVector<IVector3D> dims(3, IVector3D(4, 3, 2));
            // With four points each, the blocks cover global i 1 to 4, 4 to 7 and 7 to 10.
            const QVector<IVector3D> offsets{{1, 1, 1}, {4, 1, 1}, {7, 1, 1}};
            const QString file = path(QStringLiteral("blocks.f"));
            QVERIFY(writeFunctionFile(file, dims, offsets, [](int b, long long i, long long j, long long k) {
                return value(0, b, i, j, k);
            }));
            for (int b = 0; b < 3; ++b)
                SolutionManager()->addSolution(m_simulation, m_blocksItem, m_density->getId(), file, b, 0, -1,
                                               dims[b], offsets[b], false);
        }
        ISolution* solution = SolutionManager()->getSolution(m_density->getId(), m_simulation, m_blocksItem, -1,
                                                             corner1, corner2);
        QVERIFY(solution);
        auto* pack = dynamic_cast<CSolutionPack*>(solution);
        QCOMPARE(pack ? int(pack->getBlockCount()) : 0, blocks);
        if (pack) {
            // Three blocks of 4 points sharing two planes give 12 - 2 = 10 points along i.
            QCOMPARE(pack->getDimension(), IVector3D(10, 3, 2));
            // Where blocks overlap, the pack reads the first listed.
            QCOMPARE(pack->getScalar(4, 2, 2), value(0, 0, 4, 2, 2));
            // Only the last block covers i = 9; its value is 200 + 9 + 30 + 100 = 339.
            QCOMPARE(pack->getScalar(9, 3, 1), value(0, 2, 9, 3, 1));
        } else {
            QCOMPARE(scalarAt(solution, corner1), value(0, block, corner1.x, corner1.y, corner1.z));
        }
        solution->Dispose();
    }

    void lookupFailures()
    {
        auto none = [](long long variable, long long simulation, long long item) {
            return SolutionManager()->getSolution(variable, simulation, item, -1, kWhole1, kWhole2) == nullptr;
        };
        QVERIFY(none(-1, m_simulation, m_timedItem));
        QVERIFY(none(m_otherPressure->getId(), m_simulation, m_timedItem)); // native of another simulation
        QVERIFY(none(m_pressure->getId(), 987654, m_timedItem));           // unknown simulation
        QVERIFY(none(m_pressure->getId(), m_simulation, m_emptyItem));     // nothing stored
        QVERIFY(none(m_coordinates->getId(), m_simulation, m_emptyItem));  // no grid
    }

    void gridCoordinatesNeedNoSolutionFile()
    {
        // Neither the time 17 nor the one-point box narrows the result: the grid is steady, and
        // the whole 4x3x2 block comes back, as its last index shows.
        ISolution* solution =
            SolutionManager()->getSolution(m_coordinates->getId(), m_simulation, m_timedItem, 17, kWhole1, kWhole1);
        auto* coordinates = dynamic_cast<CSolutionGrid*>(solution);
        QVERIFY(coordinates);
        QCOMPARE(coordinates->getVec(IVector3D(2, 3, 1)), DVector3D(1.0, 1.5, 0.5));
        // The scalar is the x coordinate alone, 4 / 2 = 2.0. The length of the point vector would
        // be about 2.12.
        QCOMPARE(coordinates->getScalar(4, 1, 1), 2.0);
        QCOMPARE(coordinates->getLastIJK(), IVector3D(4, 3, 2));
        solution->Dispose();
    }

    void derivedSolutionsOwnTheirParents()
    {
        registerLevel(m_pressure->getId(), m_timedItem, 10);
        registerLevel(m_density->getId(), m_timedItem, 10);
        const QMap<long long, long long> baseline = usageTable();
        const IVector3D at(2, 3, 1);
        // Despite its name the variable adds nothing up: it is a vector whose components are
        // pressure and density. The missing third parent (-1) reads as 0.
        auto* sum = new CVectorVariable(m_simulation, IVector3D(m_pressure->getId(), m_density->getId(), -1), true);
        ISolution* solution = SolutionManager()->getSolution(sum->getId(), m_simulation, m_timedItem, 25, kWhole1,
                                                             kWhole2);
        auto* structured = dynamic_cast<IStructredSolution*>(solution);
        QVERIFY(structured);
        // Pressure blends its levels 20 and 30; density has one level.
        QCOMPARE(structured->getVec(at), DVector3D(value(25, 0, at.x, at.y, at.z), value(10, 0, at.x, at.y, at.z), 0));
        // The absent third parent gets no context. The density context carries the requested time
        // 25, not the time 10 of the level that was actually used.
        QCOMPARE(m_factory.lastContexts.size(), 2);
        QCOMPARE(m_factory.lastContexts[1].timeCode, 25.0);
        QCOMPARE(m_factory.lastContexts[1].itemId, m_timedItem);
        // Shows that the derived solution really holds uses while it lives; without this the
        // comparison after the dispose would prove nothing.
        QVERIFY(usageTable() != baseline);
        solution->Dispose();
        QCOMPARE(usageTable(), baseline);

        // A parent in another simulation is read from the same item there;
        // the other simulation has none, so nothing is built and the first
        // parent is given back.
        auto* mixed = new CVectorVariable(m_simulation, IVector3D(m_pressure->getId(), m_otherPressure->getId(), -1),
                                          true);
        QVERIFY(!SolutionManager()->getSolution(mixed->getId(), m_simulation, m_timedItem, 25, kWhole1, kWhole2));
        QCOMPARE(usageTable(), baseline);
        VariableManager()->removeVariable(mixed->getId());
        VariableManager()->removeVariable(sum->getId());
    }

    void retimingFollowsTheFileList()
    {
        const long long variable = m_density->getId();
        // Clears the density level of the previous test from this item only; the steady blocks on
        // the other item stay registered.
        SolutionManager()->removeSolution(m_simulation, m_timedItem, variable);
        for (double level : {10.0, 20.0, 30.0})
            registerLevel(variable, m_timedItem, level);
        // Must build the same text as registerLevel(), since solutions are matched to the new list
        // by file name. Whole-number levels print alike as int and as double.
        const auto fileOf = [this](int level, long long id) {
            return path(QStringLiteral("level%1_%2.f").arg(level).arg(id));
        };
        const auto file = [&fileOf, variable](int level) { return fileOf(level, variable); };
        const long long pressure = m_pressure->getId();
        m_factory.invalidated.clear();
        // The level-20 file is gone; the others swap their times; the blocks
        // file stays steady.
        SolutionManager()->updateSimulationSolutions(
            m_simulation, {file(30), file(10), path("blocks.f"), fileOf(10, pressure), fileOf(20, pressure), fileOf(30, pressure)},
            {100, 300, -1, 10, 20, 30});
        // Files and times pair up by position. Pressure is listed with its old times and so keeps
        // its range; leaving its files out would have removed its levels, as happens to the
        // level-20 density file.
        QCOMPARE(SolutionManager()->getTimeRange(m_simulation, m_timedItem, pressure), Range(10, 30));
        QCOMPARE(m_factory.invalidated, QVector<long long>({m_simulation}));
        QCOMPARE(SolutionManager()->getTimeRange(m_simulation, m_timedItem, variable), Range(100, 300));
        ISolution* early = SolutionManager()->getSolution(variable, m_simulation, m_timedItem, 100, kWhole1, kWhole2);
        // Time 100 now reads 30111, the content of the level-30 file: re-timing moves a file along
        // the time axis and leaves its values alone.
        QCOMPARE(scalarAt(early, IVector3D(1, 1, 1)), value(30, 0, 1, 1, 1));
        early->Dispose();
        const QStringList names = SolutionManager()->getItemSolutionNameList(m_simulation, m_timedItem);
        QVERIFY(!names.contains(file(20)));
        QVERIFY(names.contains(file(10)));

        m_factory.invalidated.clear();
        // An unknown simulation must be left without effect, including no call to the factory.
        SolutionManager()->updateSimulationSolutions(777777, {}, {});
        QVERIFY(m_factory.invalidated.isEmpty());
    }

    void variableRangesReadRegisteredSolutions()
    {
        ISimulation* simulation = SimulationManager()->getSimulation(m_simulation);
        simulation->getItem(m_timedItem, -1)->setDimension(IVector3D(4, 3, 2));
        simulation->getItem(m_blocksItem, -1)->setDimension(IVector3D(10, 3, 2));
        simulation->getItem(m_emptyItem, -1)->setGridType(0);
        m_density->clearRange();
        // The view shows no time: the timed item shows its first level (the
        // level-30 file, now at time 100) and the blocks are steady.
        const QPointF range = m_density->getRange(1, m_simulation, -1);
        QCOMPARE(range.x(), value(0, 0, 1, 1, 1));
        QCOMPARE(range.y(), value(30, 0, 4, 3, 2));
        // Limited to the blocks item, the maximum comes from the far corner of the last block: 200
        // + 10 + 30 + 200 = 440.
        QCOMPARE(m_density->getRange(1, m_simulation, m_blocksItem), QPointF(value(0, 0, 1, 1, 1),
                                                                              value(0, 2, 10, 3, 2)));
    }

    void useCountsReturnToBaselineOverRandomSequences()
    {
        auto* sum = new CVectorVariable(m_simulation, IVector3D(m_pressure->getId(), m_density->getId(), -1), true);
        // On the blocks item only its first parent exists, which must be
        // given back when the second is missing.
        auto* reversed =
            new CVectorVariable(m_simulation, IVector3D(m_density->getId(), m_pressure->getId(), -1), true);
        // The last two entries can never be found, so failed lookups are mixed with successful
        // ones and must leave the counts alone too.
        const QVector<long long> variables{m_pressure->getId(),    m_density->getId(),       sum->getId(),
                                           reversed->getId(),      m_coordinates->getId(),   m_otherPressure->getId(),
                                           -1};
        const QVector<long long> items{m_timedItem, m_blocksItem, -1};
        const QVector<double> times{-1, 1, 10, 15, 20, 25, 30, 99};
        const QVector<IVector3D> corners{kWhole1, IVector3D(4, 1, 1), IVector3D(2, 2, 2), IVector3D(9, 3, 2)};
        const QMap<long long, long long> baseline = usageTable();
        // The fixed seed lets a failing sequence be repeated with the same build.
        QRandomGenerator random(20261216);
        int built = 0;
        for (int round = 0; round < 40; ++round) {
            QVector<ISolution*> held;
            // The upper bound is exclusive: 1 to 11 lookups per round, held at the same time so
            // that they share parents.
            const int count = random.bounded(1, 12);
            for (int n = 0; n < count; ++n) {
                const IVector3D c = corners[random.bounded(corners.size())];
                ISolution* solution = SolutionManager()->getSolution(
                    variables[random.bounded(variables.size())], m_simulation, items[random.bounded(items.size())],
                    times[random.bounded(times.size())], c, random.bounded(2) ? c : kWhole2);
                if (solution)
                    held.append(solution);
                built += solution != nullptr;
            }
            // Give back in a random order.
            while (!held.isEmpty())
                held.takeAt(random.bounded(held.size()))->Dispose();
            // Checked after every round, so a lost use is caught in the round that caused it and
            // does not blur into later ones.
            QCOMPARE(usageTable(), baseline);
        }
        // About 240 lookups are expected in 40 rounds. The threshold makes sure that enough of
        // them returned a solution for the balance to mean something.
        QVERIFY(built > 100);
        VariableManager()->removeVariable(reversed->getId());
        VariableManager()->removeVariable(sum->getId());
    }
};

// Runs the test with a core application, so no display is needed. The moc output is included below
// because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestSolutionRegistry)
#include "tst_solutionregistry.moc"
