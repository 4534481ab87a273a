// Registering a Plot3D set as the document's data: blocks, grids, solutions
// and variables made from real multi-block grid, Q and function files written
// here (Fortran records, doubles). Values read back through the registered
// solutions tell which file, block and solution index each variable got.

#include "core/datapack.h"
#include "io/dataservices.h"
#include "io/gridio.h"
#include "model/gridmanager.h"
#include "model/solution.h"
#include "model/solutionmanager.h"
#include "modules/plot3d/plot3ddialog.h"
#include "modules/plot3d/plot3dsimulation.h"
#include "simulation/item.h"
#include "simulation/simulationmanager.h"
#include "support/peers.h"
#include "support/plot3dfiles.h"
#include "variables/variable.h"
#include "variables/variablemanager.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <cstdint>
#include <memory>

namespace tst_plot3dregistration {

using namespace plot3dfiles;

namespace {

// Deleter for the solutions that getSolution hands out: they are released through Dispose, not
// delete. Holding them in the unique_ptr below means an early return from a failing QVERIFY still
// gives the solution back.
struct SDispose
{
    void operator()(ISolution* s) const
    {
        if (s)
            s->Dispose();
    }
};
using Solution = std::unique_ptr<ISolution, SDispose>;

// Builds the grid argument of updateComputationalData. The dimension list covers the whole file,
// while the index list picks blocks from it, counted from 0, in the order the document is to show
// them. So {1, 0} with three dimensions means the file's second block, then its first.
CDataPack gridPack(const QString& file, const QVector<IVector3D>& dims, const QVector<long long>& blocks)
{
    CDataPack pack;
    pack.setParameter(QStringLiteral("FileName"), file, QString());
    pack.setParameter(QStringLiteral("GridDimList"), dims, QVector<IVector3D>());
    pack.setParameter(QStringLiteral("FileIndexList"), blocks, QVector<long long>());
    pack.setParameter(QStringLiteral("IsTransient"), false, true);
    return pack;
}

// Serves for Q files and function files alike. The names apply to the functions in file order, and
// a list shorter than the file is allowed: functionFiles passes one name for three functions and
// expects default names for the other two.
CDataPack filePack(const QString& file, const QStringList& names = QStringList())
{
    CDataPack pack;
    pack.setParameter(QStringLiteral("FileName"), file, QString());
    pack.setParameter(QStringLiteral("IsTransient"), false, true);
    pack.setParameter(QStringLiteral("VariableNameList"), names, QStringList());
    return pack;
}

// Turns a pack from gridPack or filePack into a series, so it has to run after them: it overwrites
// the IsTransient value they set. Files and codes belong together by position, and the pack's
// FileName stays on the single file it was made with.
void makeSeries(CDataPack& pack, const QStringList& files, const QVector<long long>& codes)
{
    pack.setParameter(QStringLiteral("IsTransient"), true, true);
    pack.setParameter(QStringLiteral("TransientFileList"), files, QStringList());
    pack.setParameter(QStringLiteral("TransientTimeCodeList"), codes, QVector<long long>());
}

// The blocks have 12, 8 and 24 nodes. As no two sizes agree, the number of the last node differs
// from block to block.
const QVector<IVector3D> kDims3 = {IVector3D(3, 2, 2), IVector3D(2, 2, 2), IVector3D(4, 3, 2)};
// Node counts are 8, 12, 12 and 12: the last three blocks differ only in which direction has three
// nodes, so their shapes must be told apart by direction and not by size.
const QVector<IVector3D> kDims4 = {IVector3D(2, 2, 2), IVector3D(3, 2, 2), IVector3D(2, 3, 2), IVector3D(2, 2, 3)};

} // namespace

// The files are written once in initTestCase and only read afterwards, and each test builds its
// own document in its own view, so tests can run singly or in another order. Expected numbers come
// from value(tag, block, variable, node), where the tag is the number a file was written with. A
// wrong file, block or variable therefore shows up as a wrong value.
class TestPlot3DRegistration : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Raised before each use, so the first document gets view 501. Afterwards it still holds the
    // view of the newest document, which transientSeries relies on.
    qint64 m_nextView = 500;

    QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

    // A new document shown in a new view; the registry owns it.
    CPlot3DSimulation* document(qint64 moduleType = 1)
    {
        // Callers keep the bare pointer but must not delete it: the document lives in the registry
        // until cleanupTestCase removes its view.
        auto* simulation = new CPlot3DSimulation(moduleType);
        SimulationManager()->addSimulation(simulation, ++m_nextView);
        return simulation;
    }

    // Searches by name within one document and among node variables only. The result is -1 when
    // the name is not registered, which blocksAndQVariables uses to show that a variable is
    // absent.
    static qint64 variable(const CPlot3DSimulation* s, const QString& name)
    {
        return VariableManager()->searchVariable(s->getId(), name, POSITION_NODES);
    }

    // The value of a variable at a node of a block at a time; NaN when there is no solution.
    static double read(const CPlot3DSimulation* s, const QString& name, qint64 block, qint64 node,
                       double time = -1.0)
    {
        // The corners count from 1, and 32000 lies far beyond every block used here, so the
        // request covers the whole block without knowing its size. The node passed to getScalar
        // counts from 0. The default time of -1 is what documents without a series use; series
        // tests pass a time code.
        const Solution solution(SolutionManager()->getSolution(variable(s, name), s->getId(), block, time,
                                                               IVector3D(1, 1, 1), IVector3D(32000, 32000, 32000)));
        // NaN equals no finite expected value, so a missing solution makes the caller's comparison
        // fail with a message where a null pointer would end the run.
        return solution ? solution->getScalar(node) : std::nan("");
    }

    // Gives the names of the type 0 items, the blocks, in document order. Comparing the whole list
    // checks order and count along with the names.
    static QStringList blockNames(const CPlot3DSimulation* s)
    {
        QStringList names;
        for (CItem* item : s->getItemList(0))
            names << item->getName(0);
        return names;
    }

    // The block numbers stored with the items, in the same order as blockNames. An item without
    // the setting yields -1, a number that appears in no expected list, so it cannot pass
    // unnoticed.
    static QVector<long long> fileIndices(const CPlot3DSimulation* s)
    {
        QVector<long long> indices;
        for (CItem* item : s->getItemList(0))
            indices << item->getParameterInt(QStringLiteral("Grid.FileIndex"), -1);
        return indices;
    }

private slots:
    // Writes the shared files, each with its own tag where the tests must tell them apart: wing.x
    // 0, wing.q 1, wing.f 2, more.f 3, four.x 5, four.q 6. Changing a tag here means changing the
    // value() calls that name it.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        installDataServices();
        QVERIFY(writeGrid(path("wing.x"), kDims3));
        QVERIFY(writeFile(path("wing.q"), kDims3, false, 1, 5, true));
        QVERIFY(writeFile(path("wing.f"), kDims3, false, 2, 2));
        QVERIFY(writeFile(path("more.f"), kDims3, false, 3, 3));
        // The 2D pair: both blocks have one node in k, and the Q file carries four variables where
        // the 3D files carry five, because there is no RW.
        QVERIFY(writeGrid(path("flat.x"), {IVector3D(3, 2, 1), IVector3D(2, 2, 1)}, 0, true));
        QVERIFY(writeFile(path("flat.q"), {IVector3D(3, 2, 1), IVector3D(2, 2, 1)}, true, 1, 4, true));
        QVERIFY(writeGrid(path("four.x"), kDims4, 5));
        QVERIFY(writeFile(path("four.q"), kDims4, false, 6, 5, true));
        // Run n gets tag 10n for the grid and 10n + 1 for Q: 10 and 11, 20 and 21, 30 and 31. A
        // value read at some time code thus names the file of the series it came from.
        for (int n = 1; n <= 3; ++n) {
            QVERIFY(writeGrid(path(QStringLiteral("run%1.x").arg(n)), kDims3, 10 * n));
            QVERIFY(writeFile(path(QStringLiteral("run%1.q").arg(n)), kDims3, false, 10 * n + 1, 5, true));
        }
        // Has the same dimensions and tag as wing.q, so only the two header numbers differ: Mach 0
        // and 999999 as the angle.
        QVERIFY(writeFile(path("still.q"), kDims3, false, 1, 5, true, 0.0, 999999.0));
    }

    void cleanupTestCase()
    {
        // The ids are held in a list of their own, since removing a view alters the registry that
        // the loop would otherwise be walking.
        const QVector<qint64> views = SimulationManager()->getViewIdList();
        for (qint64 v : views)
            SimulationManager()->removeView(v);
    }

    // Blocks, names and solution indices for 3D, 2D and missing Q files.
    void blocksAndQVariables_data()
    {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("q");
        QTest::addColumn<bool>("qValid");
        QTest::addColumn<QStringList>("qNames");
        QTest::addColumn<QStringList>("absent");
        const QStringList q3 = {"R", "RU", "RV", "RW", "RE"};
        // The position in this list is the variable's index in the file. RE is index 4 in a 3D
        // file but index 3 here, and the loop over qNames passes that position on to value().
        const QStringList q2 = {"R", "RU", "RV", "RE"};
        QTest::newRow("3D Q file") << "wing.x" << "wing.q" << true << q3 << QStringList();
        QTest::newRow("2D Q file") << "flat.x" << "flat.q" << true << q2 << QStringList{"RW"};
        // The pack names an existing file but is marked not valid, so none of its variables may be
        // registered.
        QTest::newRow("Q pack not valid") << "wing.x" << "wing.q" << false << QStringList() << q3;
    }
    void blocksAndQVariables()
    {
        QFETCH(QString, grid);
        QFETCH(QString, q);
        QFETCH(bool, qValid);
        QFETCH(QStringList, qNames);
        QFETCH(QStringList, absent);
        // Read back from the written file, not taken from the constants, so the grid probe is part
        // of the test. At least two blocks are needed because dims[1] is used below.
        const QVector<IVector3D> dims = CGridIO::getGridDimensionList(path(grid));
        QVERIFY(dims.size() >= 2);
        CPlot3DSimulation* s = document();
        CDataPack qPack = filePack(path(q));
        qPack.setParameter(QStringLiteral("IsValid"), qValid, true);
        // The blocks are asked for in reverse, to show that the document follows the chosen order
        // and not the file's. The last two arguments are whether to read a series and whether to
        // append. Asking for a series does nothing here, as the packs hold none, and the time code
        // count stays 0.
        QVERIFY(s->updateComputationalData(gridPack(path(grid), dims, {1, 0}), qPack, {}, true, false));

        QCOMPARE(blockNames(s), (QStringList{"Block 2", "Block 1"}));
        QCOMPARE(fileIndices(s), (QVector<long long>{1, 0}));
        // The document's first item stands for the file's second block, hence the name and the
        // comparison with dims[1].
        CItem* second = s->getItemList(0).first();
        QCOMPARE(second->getDescription(), QStringLiteral("(%1 x %2 x %3)").arg(dims[1].x).arg(dims[1].y).arg(dims[1].z));
        QCOMPARE(second->getDimension().x, dims[1].x);
        for (CItem* block : s->getItemList(0)) {
            // Expected values go by the block's number in the file, not by its place in the
            // document. For file block 0 of wing.x, with 12 nodes, the last node is 11.
            const int b = int(block->getParameterInt(QStringLiteral("Grid.FileIndex"), -1));
            const qint64 last = nodes(dims[b]) - 1;
            QCOMPARE(GridManager()->getItemGridNameList(s->getId(), block->getItemId()), QStringList{path(grid)});
            QCOMPARE(read(s, "X", block->getItemId(), last), value(0, b, 0, last));
            QCOMPARE(read(s, "Y", block->getItemId(), 0), value(0, b, 1, 0));
            for (int j = 0; j < qNames.size(); ++j)
                QCOMPARE(read(s, qNames[j], block->getItemId(), last), value(1, b, j, last));
        }
        for (const QString& name : absent)
            QCOMPARE(variable(s, name), -1LL);
        // The two getters differ for a pack that is not valid: getQFile still returns the stored
        // path, while getQFileList has only files that were registered and is then empty.
        QCOMPARE(s->getQFile(), path(q));
        QCOMPARE(s->getQFileList(), qValid ? QStringList{path(q)} : QStringList());
        QCOMPARE(s->getGridFile(), path(grid));
        QCOMPARE(s->getGridFileIndexList(), (QVector<qint64>{1, 0}));
        QCOMPARE(s->getDirectory(), m_dir.path());
        QCOMPARE(s->getTimeCodeCount(), 0LL);
    }

    // Checks that the same import adds a Hole variable for module type 1 and none for type 7,
    // while the coordinates are registered in both cases.
    void holeVariableByModuleType_data()
    {
        QTest::addColumn<qint64>("moduleType");
        QTest::addColumn<bool>("hole");
        QTest::newRow("Plot3D document") << 1LL << true;
        QTest::newRow("structured CGNS (type 7)") << 7LL << false;
    }
    void holeVariableByModuleType()
    {
        QFETCH(qint64, moduleType);
        QFETCH(bool, hole);
        CPlot3DSimulation* s = document(moduleType);
        // An empty pack in the Q place and no function packs: the grid alone is registered.
        s->updateComputationalData(gridPack(path("wing.x"), kDims3, {0}), CDataPack(), {}, true, false);
        const qint64 id = variable(s, "Hole");
        QCOMPARE(id >= 0, hole);
        // Only Hole itself may carry the hole mark; a coordinate of the same document must not.
        if (hole) {
            QVERIFY(VariableManager()->getVariable(id)->getIsHoleVariable());
            QVERIFY(!VariableManager()->getVariable(variable(s, "X"))->getIsHoleVariable());
        }
        QVERIFY(variable(s, "Z") >= 0);
    }

    // Named and default-named functions of two function files, and the
    // stored names that a refresh passes back.
    void functionFiles()
    {
        CPlot3DSimulation* s = document();
        // wing.f has two functions and both are named. more.f has three and only the first is
        // named, so its second and third fall back to default names.
        const QVector<CDataPack> functions = {filePack(path("wing.f"), {"p", "T"}), filePack(path("more.f"), {"a"})};
        s->updateComputationalData(gridPack(path("wing.x"), kDims3, {2}), filePack(path("wing.q")), functions, true,
                                   false);
        // getBlockId takes the number in the grid file and returns the item's id. Block 2 is the
        // only one chosen, so its file number and its position in the document differ.
        const qint64 block = s->getBlockId(2);
        const qint64 last = nodes(kDims3[2]) - 1;
        // The three lists run in parallel. A default name counts file and function from 1: F2.3 is
        // the third function of the second function file, so it must read as tag 3 with index 2.
        const QStringList names = {"p", "T", "a", "F2.2", "F2.3"};
        const QVector<int> tags = {2, 2, 3, 3, 3};
        const QVector<int> indices = {0, 1, 0, 1, 2};
        for (int n = 0; n < names.size(); ++n)
            QCOMPARE(read(s, names[n], block, last), value(tags[n], 2, indices[n], last));
        QCOMPARE(s->getFunctionFileList(), (QStringList{path("wing.f"), path("more.f")}));
        // Only the names that were passed in are stored. F2.2 and F2.3 do not appear, so the
        // stored list for more.f stays one name long.
        QCOMPARE(s->getFunctionVariableNameList(), (QVector<QStringList>{{"p", "T"}, {"a"}}));
        QVERIFY(!VariableManager()->getVariable(variable(s, "F2.2"))->getIsUserDefined());
    }

    void freeStreamFromQHeader_data()
    {
        QTest::addColumn<QString>("q");
        QTest::addColumn<double>("mach");
        QTest::addColumn<double>("alpha");
        // Degrees in the file, radians in the document; 999999 means unset.
        QTest::newRow("Mach 0.8, 2.5 degrees") << "wing.q" << 0.8 << 2.5 * M_PI / 180.0;
        // A Mach number of 0 counts as not given, like an angle of 999999. The fallback passed to
        // getParameterDouble is also 999999, so the row holds whether the setting is missing or
        // stored with that number.
        QTest::newRow("Mach 0 and unset angle") << "still.q" << 999999.0 << 999999.0;
    }
    void freeStreamFromQHeader()
    {
        QFETCH(QString, q);
        QFETCH(double, mach);
        QFETCH(double, alpha);
        CPlot3DSimulation* s = document();
        s->updateComputationalData(gridPack(path("wing.x"), kDims3, {0}), filePack(path(q)), {}, true, false);
        QCOMPARE(s->getParameterDouble(QStringLiteral("FreeStreamMach"), 999999.0), mach);
        // The angle passes through a conversion from degrees, so it is compared within a
        // tolerance. For the unset angle the difference is exactly 0.
        QVERIFY(std::fabs(s->getParameterDouble(QStringLiteral("AngleOfAttack"), 999999.0) - alpha) < 1e-12);
        // Checks the row's own expectation against a written-out number: 2.5 degrees is about
        // 0.04363 radians. A slip in the formula would otherwise go unseen if the import made the
        // same one.
        if (alpha != 999999.0)
            QVERIFY(std::fabs(alpha - 0.0436) < 1e-4);
    }

    // A numbered series of grid and Q files read as one, and the same packs
    // read as single files.
    void transientSeries_data()
    {
        QTest::addColumn<bool>("transient");
        QTest::newRow("read as a series") << true;
        QTest::newRow("transient flag off") << false;
    }
    void transientSeries()
    {
        QFETCH(bool, transient);
        CPlot3DSimulation* s = document();
        // document() has just raised the counter, so this is the view the series document is shown
        // in. It has to be taken before another document is made.
        const qint64 view = m_nextView;
        const QStringList grids = {path("run1.x"), path("run2.x"), path("run3.x")};
        const QStringList qs = {path("run1.q"), path("run2.q"), path("run3.q")};
        CDataPack grid = gridPack(grids[0], kDims3, {0, 1});
        makeSeries(grid, grids, {100, 200, 300});
        // Names the first file alone, although the series has three. When the series is read,
        // getGridFileList must still give all three.
        grid.setParameter(QStringLiteral("FileNameList"), QStringList{grids[0]}, QStringList());
        CDataPack q = filePack(qs[0]);
        makeSeries(q, qs, {100, 200, 300});
        // Both rows pass the very same packs, marked transient; this argument alone decides
        // whether the series is read.
        s->updateComputationalData(grid, q, {}, transient, false);

        const qint64 block = s->getBlockId(1);
        QCOMPARE(s->getIsReadTransient(), transient);
        if (transient) {
            QCOMPARE(s->getTimeCodeCount(), 3LL);
            for (int n = 0; n < 3; ++n) {
                QCOMPARE(s->TimeIndexToTimeCode(n + 1), 100.0 * (n + 1));   // time indices count from 1
                QCOMPARE(s->TimeIndexToTimeStep(n + 1), 100.0 * (n + 1));
                // For n = 1 the time code is 200, so RE must come from run2.q, value(21, 1, 4, 5),
                // and X from run2.x, value(20, 1, 0, 5). Node 5 exists because block 1 has 8
                // nodes.
                QCOMPARE(read(s, "RE", block, 5, 100.0 * (n + 1)), value(10 * (n + 1) + 1, 1, 4, 5));
                QCOMPARE(read(s, "X", block, 5, 100.0 * (n + 1)), value(10 * (n + 1), 1, 0, 5));
            }
            // The block has one grid registered for each time code.
            QCOMPARE(GridManager()->getItemGridNameList(s->getId(), block).size(), 3);
            // The view starts at the first code of the series.
            QCOMPARE(SimulationManager()->getSimulationTimeCode(view, s->getId(), true), 100.0);
            QCOMPARE(s->getGridFileList(), grids);
            QCOMPARE(s->getQFileList(), qs);
        } else {
            QCOMPARE(s->getTimeCodeCount(), 0LL);
            QCOMPARE(GridManager()->getItemGridNameList(s->getId(), block), QStringList{grids[0]});
            // Read without a time, and still from the first file: tag 11 is run1.q.
            QCOMPARE(read(s, "R", block, 5), value(11, 1, 0, 5));
            QCOMPARE(s->getQFileList(), QStringList{qs[0]});
        }
    }

    // A series whose time codes run short keeps the files that have one.
    void seriesWithFewerTimeCodes()
    {
        CPlot3DSimulation* s = document();
        const QStringList grids = {path("run1.x"), path("run2.x"), path("run3.x")};
        CDataPack grid = gridPack(grids[0], kDims3, {0});
        // Three files but two codes. Files and codes pair up from the front, so run3.x has no code
        // and is left out of the registered grids and the stored file list alike.
        makeSeries(grid, grids, {100, 200});
        s->updateComputationalData(grid, CDataPack(), {}, true, false);
        QCOMPARE(s->getTimeCodeCount(), 2LL);
        QCOMPARE(GridManager()->getItemGridNameList(s->getId(), s->getBlockId(0)).size(), 2);
        QCOMPARE(s->getGridFileList(), grids.mid(0, 2));
    }

    // A second run with the same files keeps the blocks and registers
    // nothing; the derived Q variables stay with their ids.
    void repeatedRunRegistersNothing()
    {
        CPlot3DSimulation* s = document();
        const QVector<CDataPack> functions = {filePack(path("wing.f"), {"p", "T"})};
        // The packs are built anew for each run, so the second run has to recognise the files by
        // their contents and paths and cannot lean on sharing a pack object.
        auto run = [&]() {
            s->updateComputationalData(gridPack(path("wing.x"), kDims3, {0, 1, 2}), filePack(path("wing.q")),
                                       functions, true, false);
        };
        run();
        // These are not in the Q file: the import derives them from its variables. They are looked
        // up after the first run so that the second can be shown to reuse the same ids.
        const QStringList derived = {"M[Q]", "P[Q]", "Cp[Q]"};
        QVector<qint64> derivedIds;
        for (const QString& name : derived)
            derivedIds << variable(s, name);
        QVERIFY2(!derivedIds.contains(-1), "derived Q variables missing");
        const QVector<qint64> ids = s->getItemIdList(0);
        // The list takes no document, so it spans the whole registry. Comparing it complete shows
        // that the second run neither added a solution nor replaced one with a new id.
        const QVector<long long> solutions = SolutionManager()->getSolutionIdList();
        const QStringList names = blockNames(s);

        run();
        QCOMPARE(s->getItemIdList(0), ids);
        QCOMPARE(blockNames(s), names);
        QCOMPARE(SolutionManager()->getSolutionIdList(), solutions);
        for (int n = 0; n < derived.size(); ++n)
            QCOMPARE(variable(s, derived[n]), derivedIds[n]);
        // Unchanged ids alone would not show that the data is still readable, so one function
        // value is read again: tag 2 is wing.f, block 2, first function.
        QCOMPARE(read(s, "p", ids[2], 3), value(2, 2, 0, 3));
    }

    // Full runs keep the blocks still chosen; appends number their blocks
    // after every block and file index in use.
    void blockSelection_data()
    {
        QTest::addColumn<QVector<long long>>("first");
        QTest::addColumn<bool>("append");
        QTest::addColumn<QVector<long long>>("second");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QVector<long long>>("indices");
        QTest::newRow("fewer blocks chosen")
            << QVector<long long>{0, 1, 2} << false << QVector<long long>{1} << QStringList{"Block 2"}
            << QVector<long long>{1};
        // four.x has blocks 0 to 3, so 7 and -1 name nothing and are passed over without failing
        // the run. Only 2 is left, shown as Block 3 because names count from 1.
        QTest::newRow("index past the grid file skipped")
            << QVector<long long>{0} << false << QVector<long long>{7, 2, -1} << QStringList{"Block 3"}
            << QVector<long long>{2};
        // Indices 0 to 3 are taken, so the appended blocks 0 and 1 become 4 and 5, named Block 5
        // and Block 6.
        QTest::newRow("append after four blocks")
            << QVector<long long>{0, 1, 2, 3} << true << QVector<long long>{0, 1}
            << QStringList{"Block 1", "Block 2", "Block 3", "Block 4", "Block 5", "Block 6"}
            << QVector<long long>{0, 1, 2, 3, 4, 5};
        // Only index 2 is in use, so numbering goes on at 3, the highest used index plus one, and
        // not at 4, the number of blocks in four.x. Appended blocks 0 and 1 become 3 and 4.
        QTest::newRow("append after a subset")
            << QVector<long long>{2} << true << QVector<long long>{0, 1}
            << QStringList{"Block 3", "Block 4", "Block 5"} << QVector<long long>{2, 3, 4};
    }
    void blockSelection()
    {
        QFETCH(QVector<long long>, first);
        QFETCH(bool, append);
        QFETCH(QVector<long long>, second);
        QFETCH(QStringList, names);
        QFETCH(QVector<long long>, indices);
        CPlot3DSimulation* s = document();
        s->updateComputationalData(gridPack(path("four.x"), kDims4, first), filePack(path("four.q")), {}, true,
                                   false);
        const QVector<qint64> before = s->getItemIdList(0);
        // An append brings in another pair of files; a full run names the same pair again with
        // another choice of blocks.
        const QString secondGrid = append ? path("wing.x") : path("four.x");
        const QString secondQ = append ? path("wing.q") : path("four.q");
        const QVector<IVector3D> dims = append ? kDims3 : kDims4;
        s->updateComputationalData(gridPack(secondGrid, dims, second), filePack(secondQ), {}, true, append);

        QCOMPARE(blockNames(s), names);
        QCOMPARE(fileIndices(s), indices);
        const QVector<qint64> after = s->getItemIdList(0);
        // Looks at the leading ids up to the shorter of both lists. After an append these are the
        // blocks that were there before; after a full run they are the blocks that remain, and
        // each must carry an id from the first run.
        for (qint64 id : after.mid(0, std::min(after.size(), before.size())))
            QVERIFY2(before.contains(id), "a kept block changed its id");
        if (append) {
            // The new blocks read blocks 0 and 1 of the appended files.
            for (int n = 0; n < 2; ++n) {
                // Appended items follow the earlier ones, so the nth is at before.size() + n. Its
                // data is addressed by its number in its own file: tag 1 with block n, even where
                // the document numbers it 4 or 5.
                const qint64 id = after[before.size() + n];
                QCOMPARE(read(s, "RU", id, 1), value(1, n, 1, 1));
                QCOMPARE(s->getItem(id, -1)->getDimension().x, kDims3[n].x);
            }
            QCOMPARE(s->getGridFileList(), (QStringList{path("four.x"), path("wing.x")}));
            QCOMPARE(s->getQFileList(), (QStringList{path("four.q"), path("wing.q")}));
            // The lists grow with an append, but the single grid file stays that of the first
            // pair.
            QCOMPARE(s->getGridFile(), path("four.x"));
        } else {
            const qint64 id = after.first();
            const int b = int(indices.first());
            // Tag 6 is four.q, and b is the block's number in that file, so a block kept at a new
            // position must still read its own data.
            QCOMPARE(read(s, "RV", id, 2), value(6, b, 2, 2));
        }
    }

    // A grid file with other blocks replaces the old one: the blocks follow
    // the new file and the old file's registrations are gone.
    void replacedGridStructure()
    {
        CPlot3DSimulation* s = document();
        s->updateComputationalData(gridPack(path("four.x"), kDims4, {0, 1}), filePack(path("four.q")), {}, true,
                                   false);
        // The chosen indices are 0 and 1 as before, so the block names come out the same for
        // either file. The registered grid names and the values are what show that the file was
        // exchanged.
        s->updateComputationalData(gridPack(path("wing.x"), kDims3, {0, 1}), filePack(path("wing.q")), {}, true,
                                   false);
        QCOMPARE(blockNames(s), (QStringList{"Block 1", "Block 2"}));
        for (CItem* block : s->getItemList(0)) {
            const int b = int(block->getParameterInt(QStringLiteral("Grid.FileIndex"), -1));
            QCOMPARE(block->getDimension().y, kDims3[b].y);
            // Exactly one name is expected: a grid left over from four.x would make the list
            // longer.
            QCOMPARE(GridManager()->getItemGridNameList(s->getId(), block->getItemId()), QStringList{path("wing.x")});
            QCOMPARE(read(s, "R", block->getItemId(), 4), value(1, b, 0, 4));
        }
    }

    // A refresh rebuilds the first pair from the stored settings and the
    // recorded appended pairs: every block keeps its id, the appended block
    // its own file's registrations, the series stays unread when it was not
    // read, and the stored function names spare the naming dialog. Without
    // the record (a case from an older file) the appended blocks go.
    void refreshRebuildsFirstPair_data()
    {
        QTest::addColumn<bool>("recorded");
        QTest::newRow("appended pair recorded") << true;
        QTest::newRow("no record of the appended pair") << false;
    }
    void refreshRebuildsFirstPair()
    {
        QFETCH(bool, recorded);
        CPlot3DSimulation* s = document();
        CDataPack grid = gridPack(path("run1.x"), kDims3, {0, 2});
        // The pack describes a series, but both calls that follow pass false for reading it. The
        // refresh must keep to that choice even though the file list is stored.
        makeSeries(grid, {path("run1.x"), path("run2.x"), path("run3.x")}, {1, 2, 3});
        CDataPack q = filePack(path("run1.q"));
        s->updateComputationalData(grid, q, {filePack(path("wing.f"), {"p", "T"})}, false, false);
        // The first pair uses indices 0 and 2, so appended numbering starts at 3. Block 1 of
        // four.x becomes 3 + 1 = 4 and is named Block 5.
        s->updateComputationalData(gridPack(path("four.x"), kDims4, {1}), filePack(path("four.q")), {}, false, true);
        QCOMPARE(blockNames(s), (QStringList{"Block 1", "Block 3", "Block 5"}));
        const QVector<qint64> ids = s->getItemIdList(0);
        const qint64 mach = variable(s, "M[Q]");
        QVERIFY(mach >= 0);

        const QVector<CPlot3DSimulation::SAppendedPair> pairs = s->getAppendedPairList();
        // The record keeps what a rebuild needs: both files, the block numbers within the file,
        // and the start of the numbering, 3. Index 4 in the document follows from 3 plus block 1.
        QCOMPARE(pairs.size(), 1);
        QCOMPARE(pairs[0].gridFile, path("four.x"));
        QCOMPARE(pairs[0].qFile, path("four.q"));
        QCOMPARE(pairs[0].blockIndices, QVector<long long>{1});
        QCOMPARE(pairs[0].firstFileIndex, 3LL);
        // Emptying the record stands for a case that was saved without one. The refresh then knows
        // the first pair only.
        if (!recorded)
            s->setAppendedPairList({});

        QVERIFY(s->refreshComputationalDomain());
        // With the record all three ids survive. Without it the third block goes and the first two
        // still keep their ids.
        QCOMPARE(s->getItemIdList(0), recorded ? ids : ids.mid(0, 2));
        QCOMPARE(fileIndices(s), recorded ? (QVector<long long>{0, 2, 4}) : (QVector<long long>{0, 2}));
        QCOMPARE(s->getTimeCodeCount(), 0);
        QVERIFY(!s->getIsReadTransient());
        QCOMPARE(s->getGridFileList(), recorded ? (QStringList{path("run1.x"), path("four.x")})
                                                : QStringList{path("run1.x")});
        QCOMPARE(s->getAppendedPairList().size(), recorded ? 1 : 0);
        if (recorded) {
            QCOMPARE(blockNames(s), (QStringList{"Block 1", "Block 3", "Block 5"}));
            QCOMPARE(GridManager()->getItemGridNameList(s->getId(), ids[2]), QStringList{path("four.x")});
            // The appended block must read from its own Q file, tag 6 with block 1, and not from
            // the first pair's run1.q.
            QCOMPARE(read(s, "RE", ids[2], 3), value(6, 1, 4, 3));
            // A second refresh registers nothing twice.
            QVERIFY(s->refreshComputationalDomain());
            QCOMPARE(GridManager()->getItemGridNameList(s->getId(), ids[2]), QStringList{path("four.x")});
            QCOMPARE(s->getItemIdList(0), ids);
        }
        QCOMPARE(s->getFunctionVariableNameList(), (QVector<QStringList>{{"p", "T"}}));
        QCOMPARE(variable(s, "M[Q]"), mach);
        // ids[1] is file block 2, so T comes from wing.f as tag 2, block 2, function 1. RE of the
        // first block comes from run1.q, tag 11. Neither depends on whether the appended pair was
        // recorded.
        QCOMPARE(read(s, "T", ids[1], 5), value(2, 2, 1, 5));
        QCOMPARE(read(s, "RE", ids[0], 0), value(11, 0, 4, 0));
    }

    // Public files written by other programs, registered through the import
    // dialog's probes with every block chosen: the values read through the
    // registered solutions equal those VTK 9 reads.
    void publicFilesMatchVtk_data()
    {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("q");
        QTest::addColumn<int>("stride");
        QTest::newRow("multi-bin: two blocks, Fortran records") << "multi-bin.xyz" << "multi-bin.q" << 7;
        QTest::newRow("bluntfin: big-endian C binary") << "bluntfinxyz.bin" << "bluntfinq.bin" << 61;
    }
    void publicFilesMatchVtk()
    {
        QFETCH(QString, grid);
        QFETCH(QString, q);
        // Handed to the script as it is. The nodes to compare come from the script's answer, so
        // this test never works them out from the stride.
        QFETCH(int, stride);
        REQUIRE_TEST_DATA("plot3d/" + grid);
        REQUIRE_TEST_DATA("plot3d/" + q);
        REQUIRE_PYTHON_MODULES("vtk");
        const QString gridPath = peers::testDataDir() + "/plot3d/" + grid;
        const QString qPath = peers::testDataDir() + "/plot3d/" + q;

        QProcess python;
        python.start("/usr/bin/python3", {QStringLiteral(ORVEL_SOURCE_DIR "/tests/modules/plot3d/vtk_plot3d_values.py"),
                                          gridPath, qPath, QString::number(stride)});
        // Waits up to two minutes for the script. Its exit code is checked next, and its error
        // output becomes the failure message.
        QVERIFY(python.waitForFinished(120000));
        QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
        // Output that is not valid JSON gives an empty object, so the check for a non-empty block
        // list also catches a script that printed something else.
        const QJsonObject reference = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
        const QJsonArray blocks = reference.value("blocks").toArray();
        QVERIFY(!blocks.isEmpty());

        // The dialog is never shown. It is filled by setData and then asked for the same packs an
        // import would use, so its probing of the file format is tested along with the
        // registration.
        CPlot3DDialog dialog(nullptr);
        QVector<qint64> all;
        for (int b = 0; b < blocks.size(); ++b)
            all << b;
        dialog.setData(gridPath, all, qPath, {}, {}, false);
        CPlot3DSimulation* s = document();
        s->updateComputationalData(dialog.getPlot3DInfo(), dialog.getQInfo(), dialog.getFunctionInfoList(),
                                   dialog.getIsTransient(), false);
        const QVector<qint64> ids = s->getItemIdList(0);
        QCOMPARE(ids.size(), blocks.size());
        QCOMPARE(s->getFreeStreamMach(), reference.value("properties").toArray().at(0).toDouble());

        // The names serve twice, as variable names in the document and as keys in the script's
        // values, so both sides must use the same spelling.
        const QStringList names = {"X", "Y", "Z", "R", "RU", "RV", "RW", "RE"};
        for (int b = 0; b < blocks.size(); ++b) {
            const QJsonObject block = blocks.at(b).toObject();
            const QJsonArray dims = block.value("dims").toArray();
            const IVector3D dim = s->getItem(ids[b], -1)->getDimension();
            QCOMPARE(QVector<long long>({dim.x, dim.y, dim.z}),
                     QVector<long long>({dims.at(0).toInt(), dims.at(1).toInt(), dims.at(2).toInt()}));
            const QJsonArray nodes = block.value("nodes").toArray();
            const QJsonObject values = block.value("values").toObject();
            for (const QString& name : names) {
                // Fetched once for each variable and block, then asked for many nodes; read()
                // would fetch the solution again for every node.
                const Solution solution(SolutionManager()->getSolution(variable(s, name), s->getId(), ids[b], -1.0,
                                                                       IVector3D(1, 1, 1),
                                                                       IVector3D(32000, 32000, 32000)));
                QVERIFY2(solution, qPrintable(name));
                const QJsonArray expected = values.value(name).toArray();
                for (int n = 0; n < nodes.size(); ++n) {
                    const double got = solution->getScalar(nodes.at(n).toInt());
                    const double want = expected.at(n).toDouble();
                    // The allowance is absolute near zero and relative for large numbers: 1e-6 for
                    // a wanted 0, about 2e-4 for a wanted 200.
                    QVERIFY2(std::fabs(got - want) <= 1e-6 * (1.0 + std::fabs(want)),
                             qPrintable(QStringLiteral("%1 block %2 node %3: %4, VTK %5")
                                            .arg(name).arg(b).arg(nodes.at(n).toInt()).arg(got).arg(want)));
                }
            }
        }
    }

    void createBlockWithPath()
    {
        CPlot3DSimulation* s = document();
        // Block 2 of wing.x measures 4 x 3 x 2, which is where the description below gets its
        // text. Path and index are stored with the item, and the grid is registered at once.
        const qint64 id = s->createBlock(path("wing.x"), 2, kDims3[2]);
        QVERIFY(id >= 0);
        CItem* item = s->getItem(id, -1);
        QCOMPARE(item->getParameterString(QStringLiteral("Grid.AbsoluteFileName"), QString()), path("wing.x"));
        QCOMPARE(item->getParameterInt(QStringLiteral("Grid.FileIndex"), -1), 2LL);
        QCOMPARE(item->getDescription(), QStringLiteral("(4 x 3 x 2)"));
        QCOMPARE(GridManager()->getItemGridNameList(s->getId(), id), QStringList{path("wing.x")});
        // Without a path the block is still created, but no grid is registered for it. It is the
        // newest item, so last() finds it.
        QCOMPARE(s->createBlock(QString(), 0, kDims3[0]) >= 0, true);
        QCOMPARE(GridManager()->getItemGridNameList(s->getId(), s->getItemIdList(0).last()), QStringList());
    }
};

} // namespace tst_plot3dregistration

using tst_plot3dregistration::TestPlot3DRegistration;

// QTEST_MAIN creates the application object before any test runs, which the dialog in
// publicFilesMatchVtk needs as a widget. The moc file is included because a class with Q_OBJECT is
// defined in this source file and not in a header.
QTEST_MAIN(TestPlot3DRegistration)
#include "tst_plot3dregistration.moc"
