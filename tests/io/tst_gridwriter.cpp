// Writing grids as Plot3D files: blocks and IJK ranges in every precision and
// record layout read back identical through our reader and VTK's, the exact
// byte layout, failures and aborts that keep the old file, and revolved blocks.
#include "support/gridreadhelpers.h"

#include "core/transform.h"
#include "io/dataservices.h"
#include "io/gridio.h"
#include "io/savegridtask.h"
#include "io/taskmanager.h"
#include "model/griddoubleprecision.h"
#include "model/gridsingleprecision.h"

#include "support/fulldisk.h"
#include "support/peers.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <memory>
#include <vector>

namespace tst_gridwriter {

using namespace gridtest;

namespace {

// A value of block b at (i, j, k) that single precision cannot hold exactly.
DVector3D sourcePoint(long long i, long long j, long long k, long long b)
{
    // Adding the block number to the analytic value gives blocks different data, so swapped blocks
    // show up. The fractions 0.1, 0.2 and 0.3 make a double grid and a float grid differ, which
    // lets the read-back test see at which step precision was lost.
    return analyticPoint(i, j, k, b, true) + DVector3D(0.1, 0.2, 0.3);
}

// In-memory grids holding sourcePoint.
std::vector<std::unique_ptr<IGrid>> makeSourceGrids(const QVector<IVector3D>& blocks, bool isDouble)
{
    std::vector<std::unique_ptr<IGrid>> grids;
    for (int b = 0; b < blocks.size(); ++b) {
        auto grid = makeGrid(QString(), b, blocks[b], isDouble);
        const IVector3D d = blocks[b];
        grid->allocateMemory(d.x * d.y * d.z);
        long long p = 0;
        for (long long k = 1; k <= d.z; ++k)
            for (long long j = 1; j <= d.y; ++j)
                for (long long i = 1; i <= d.x; ++i)
                    grid->setP(p++, sourcePoint(i, j, k, b));
        grids.push_back(std::move(grid));
    }
    return grids;
}

// The list only borrows the grids. The vector of unique_ptr must stay alive for as long as a
// writer or task uses the pointers.
QVector<IGrid*> pointers(const std::vector<std::unique_ptr<IGrid>>& grids)
{
    QVector<IGrid*> list;
    for (const auto& g : grids)
        list.append(g.get());
    return list;
}

// Gives the value left after storage in one precision: a float round trip for single, unchanged
// for double. Calls can be nested to follow a value through a grid and then a file.
double stored(double value, bool isDouble)
{
    return isDouble ? value : double(float(value));
}

} // namespace

// The tests share one temporary folder. Each _data slot supplies rows, and Qt Test runs the slot
// of the same name once per row. Tests of writes that must not succeed first put the text "the old
// grid" at the target path, then check that these bytes survived.
class TestGridWriter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installDataServices(); QVERIFY(m_dir.isValid()); }

    void writtenGridsReadBack_data();
    void writtenGridsReadBack();
    void failedWritesKeepTheOldFile_data();
    void failedWritesKeepTheOldFile();
    void abortedWriteKeepsTheOldFile();
    void fullDiskKeepsTheOldFile();
    void revolvedGridsReadBack_data();
    void revolvedGridsReadBack();
    void revolvedWriteRefuses_data();
    void revolvedWriteRefuses();

private:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

void TestGridWriter::writtenGridsReadBack_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("gridDouble");
    QTest::addColumn<QVector<IVector3D>>("blocks");
    QTest::addColumn<QVector<IVector3D>>("first");
    // The corners first and last are inclusive and count from 1. A block without an entry is
    // written whole.
    QTest::addColumn<QVector<IVector3D>>("last");
    QTest::addColumn<long long>("bytes");
    // The type that getFileType should report for the finished file. It can differ from the type
    // asked for, as types 3 and 14 are both detected as 2. Zero ends the test after the size
    // check.
    QTest::addColumn<int>("detected");
    const QVector<IVector3D> two{IVector3D(3, 2, 2), IVector3D(2, 2, 2)};
    const QVector<IVector3D> none;
    // 4 + 4 + 4, 4 + 24 + 4, then 4 + 24 x npts + 4 per block.
    QTest::newRow("two blocks, unformatted double") << 2 << true << two << none << none << (12LL + 32 + 296 + 200) << 2;
    QTest::newRow("one block as single-block type still has the count")
        << 3 << true << QVector<IVector3D>{IVector3D(3, 2, 2)} << none << none << (12LL + 20 + 296) << 2;
    // C binary has no record markers: 4 bytes of block count, 2 x 12 bytes of dimensions, then 12
    // bytes per point for 12 and 8 points, 268 bytes in all.
    QTest::newRow("C binary single from double grids") << 8 << true << two << none << none
                                                       << (4LL + 24 + 12 * 12 + 12 * 8) << 8;
    QTest::newRow("C binary double from single grids") << 4 << false << two << none << none
                                                       << (4LL + 24 + 24 * 12 + 24 * 8) << 4;
    // Each block is one record: 8 bytes of markers plus 12 per point, so 8 + 144 = 152 and 8 + 96
    // = 104.
    QTest::newRow("unformatted single from single grids") << 6 << false << two << none << none
                                                          << (12LL + 32 + 152 + 104) << 6;
    QTest::newRow("2D type writes the 3D layout") << 14 << true << two << none << none << (12LL + 32 + 296 + 200) << 2;
    // Corners (2, 1, 2) to (4, 3, 2) select 3 x 3 x 1 = 9 points, so the file has 4 + 12 + 216 =
    // 232 bytes.
    QTest::newRow("IJK range, I fastest") << 4 << true << QVector<IVector3D>{IVector3D(4, 3, 2)}
                                          << QVector<IVector3D>{IVector3D(2, 1, 2)}
                                          << QVector<IVector3D>{IVector3D(4, 3, 2)} << (4LL + 12 + 24 * 9) << 4;
    // The first block shrinks to 3 x 1 x 2 = 6 points. The second has no range entry and keeps its
    // 8 points, hence the unchanged 200 bytes.
    QTest::newRow("ranges only for the first grid") << 2 << true << two << QVector<IVector3D>{IVector3D(1, 2, 1)}
                                                    << QVector<IVector3D>{IVector3D(3, 2, 2)}
                                                    << (12LL + 32 + (8 + 24 * 6) + 200) << 2;
    QTest::newRow("full range takes the whole-array path") << 8 << false << two << two
                                                           << QVector<IVector3D>{IVector3D(3, 2, 2), IVector3D(2, 2, 2)}
                                                           << (4LL + 24 + 12 * 12 + 12 * 8) << 8;
    // The count record takes 12 bytes and the empty dimension record still has its two markers, 8
    // bytes, giving 20.
    QTest::newRow("no grids: header only") << 2 << true << none << none << none << 20LL << 0;
}

void TestGridWriter::writtenGridsReadBack()
{
    QFETCH(int, type);
    QFETCH(bool, gridDouble);
    QFETCH(QVector<IVector3D>, blocks);
    QFETCH(QVector<IVector3D>, first);
    QFETCH(QVector<IVector3D>, last);
    QFETCH(long long, bytes);
    QFETCH(int, detected);
    // "full range" passes the sizes as first corners: make them (1, 1, 1).
    if (QByteArray(QTest::currentDataTag()).startsWith("full range"))
        first = QVector<IVector3D>(blocks.size(), IVector3D(1, 1, 1));

    const QString file = path(QStringLiteral("written_%1.x").arg(QTest::currentDataTag()).replace(' ', '_'));
    auto grids = makeSourceGrids(blocks, gridDouble);
    CGridIO writer;
    QVERIFY(writer.Write(file, FileType_e(type), pointers(grids), first, last));
    QCOMPARE(int(writer.getStatus()), 0);
    QCOMPARE(QFileInfo(file).size(), bytes);
    if (detected == 0)
        return;

    // Precision follows the file type, not the source grids, because the rows mix the two on
    // purpose.
    const bool fileDouble = CGridIO::Precision(FileType_e(type)) == PRECISION_DOUBLE;
    QCOMPARE(int(CGridIO::getFileType(file, true, false)), detected);
    const QVector<IVector3D> dims = CGridIO::getGridDimensionList(file);
    QCOMPARE(dims.size(), blocks.size());
    CGridIO reader;
    for (int b = 0; b < blocks.size(); ++b) {
        const IVector3D from = b < first.size() ? first[b] : IVector3D(1, 1, 1);
        const IVector3D to = b < last.size() ? last[b] : blocks[b];
        // Both corners belong to the range, hence the added 1: (4, 3, 2) - (2, 1, 2) + (1, 1, 1) =
        // (3, 3, 1).
        QCOMPARE(dims[b], to - from + IVector3D(1, 1, 1));
        auto back = makeGrid(file, b, dims[b], fileDouble);
        QCOMPARE(reader.loadStructuredGrid(back.get()), 0);
        for (long long k = 1; k <= dims[b].z; ++k)
            for (long long j = 1; j <= dims[b].y; ++j)
                for (long long i = 1; i <= dims[b].x; ++i) {
                    // Indices in the file restart at 1, so they are shifted by the range's first
                    // corner. With from = (2, 1, 2), point (1, 1, 1) of the file is point (2, 1,
                    // 2) of the source.
                    const DVector3D s = sourcePoint(i + from.x - 1, j + from.y - 1, k + from.z - 1, b);
                    const DVector3D p = back->getP(i, j, k);
                    // The value is rounded twice, first as the grid held it and then as the file
                    // held it. A single grid written as double must therefore give the widened
                    // float, not the original double. QCOMPARE's tolerance for doubles is
                    // relative, about 1e-12, far finer than float rounding.
                    for (int a = 0; a < 3; ++a)
                        QCOMPARE(p[a], stored(stored(s[a], gridDouble), fileDouble));
                }
    }

    // The checks through our own reader come first, so they have run whether or not Python and VTK
    // are available.
    REQUIRE_PYTHON_MODULES("vtk");
    QString error;
    const QVector<SVtkBlock> vtk = vtkBlocks(file, error);
    QVERIFY2(vtk.size() == dims.size(), qPrintable(error));
    for (int b = 0; b < dims.size(); ++b) {
        QCOMPARE(vtk[b].dims, dims[b]);
        auto back = makeGrid(file, b, dims[b], fileDouble);
        const SVtkBlock ours = ourBlock(back.get());
        // The points were compared one by one above, so for VTK the dimensions and the six bounds
        // are enough.
        for (int n = 0; n < 6; ++n)
            QVERIFY(std::fabs(ours.bounds[n] - vtk[b].bounds[n]) < 1e-6);
    }
}

void TestGridWriter::failedWritesKeepTheOldFile_data()
{
    QTest::addColumn<IVector3D>("dims");
    QTest::addColumn<QVector<IVector3D>>("first");
    QTest::addColumn<QVector<IVector3D>>("last");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("missingFolder");
    const QVector<IVector3D> none;
    // 10^8 points x 24 bytes = 2.4e9 bytes, above the 2147483647 that a signed 32-bit record
    // marker can hold.
    QTest::newRow("unformatted record longer than 2^31-1 bytes")
        << IVector3D(1000, 1000, 100) << none << none << 2 << false;
    QTest::newRow("range starting before the grid") << IVector3D(3, 2, 2) << QVector<IVector3D>{IVector3D(0, 1, 1)}
                                                    << QVector<IVector3D>{IVector3D(3, 2, 2)} << 4 << false;
    QTest::newRow("range ending beyond the grid") << IVector3D(3, 2, 2) << QVector<IVector3D>{IVector3D(1, 1, 1)}
                                                  << QVector<IVector3D>{IVector3D(3, 3, 2)} << 4 << false;
    // Both corners lie inside the grid. Only their order in I, 3 before 1, makes the range
    // invalid.
    QTest::newRow("range reversed") << IVector3D(3, 2, 2) << QVector<IVector3D>{IVector3D(3, 1, 1)}
                                    << QVector<IVector3D>{IVector3D(1, 2, 2)} << 4 << false;
    QTest::newRow("folder does not exist") << IVector3D(3, 2, 2) << none << none << 4 << true;
}

void TestGridWriter::failedWritesKeepTheOldFile()
{
    QFETCH(IVector3D, dims);
    QFETCH(QVector<IVector3D>, first);
    QFETCH(QVector<IVector3D>, last);
    QFETCH(int, type);
    QFETCH(bool, missingFolder);
    const QString file = missingFolder ? path(QStringLiteral("absent/grid.x")) : path(QStringLiteral("kept.x"));
    if (!missingFolder)
        QVERIFY(writeFile(file, "the old grid"));
    // The large grid is never allocated: the write must stop before its data.
    auto grid = makeGrid(QString(), 0, dims, true);
    // The small rows have 12 points and get real data. front() refers into a temporary vector that
    // dies with this statement, so the grid has to be moved out here.
    if (dims.x * dims.y * dims.z < 1000)
        grid = std::move(makeSourceGrids({dims}, true).front());
    CGridIO writer;
    QVERIFY(!writer.Write(file, FileType_e(type), {grid.get()}, first, last));
    QCOMPARE(int(writer.getStatus()), 3);
    if (missingFolder)
        QVERIFY(!QFileInfo::exists(file));
    else
        QCOMPARE(readFile(file), QByteArray("the old grid"));
}

// A grid small enough for the save file's buffer, on a full disk: the
// buffer's flush fails, the old file stays and the write says why.
void TestGridWriter::fullDiskKeepsTheOldFile()
{
    CFullDisk disk;
    REQUIRE_PEER(disk.isMounted(), "root, to mount a small tmpfs");
    const QString file = disk.filePath(QStringLiteral("grid.x"));
    // The old file must be written before the disk is filled, while there is still room for it.
    QVERIFY(writeFile(file, "the old grid"));
    QVERIFY(disk.fill());
    auto grids = makeSourceGrids({IVector3D(3, 2, 2)}, true);
    CGridIO writer;
    QVERIFY(!writer.Write(file, FileType_e(2), pointers(grids), QVector<IVector3D>(), QVector<IVector3D>()));
    QCOMPARE(int(writer.getStatus()), 3);
    // This is the system's own text for a full disk, so the cause has to reach the caller and not
    // just a failure status.
    QVERIFY2(writer.getWriteFailure().contains(QStringLiteral("No space left on device")),
             qPrintable(writer.getWriteFailure()));
    QCOMPARE(readFile(file), QByteArray("the old grid"));
}

void TestGridWriter::abortedWriteKeepsTheOldFile()
{
    const QString file = path(QStringLiteral("aborted.x"));
    QVERIFY(writeFile(file, "the old grid"));
    auto grids = makeSourceGrids({IVector3D(3, 2, 2)}, true);
    CGridIO creator;
    auto* task = new CSaveGridTask(&creator, file, FileType_e(4), pointers(grids), {}, {});
    // Aborting before StartNow makes the outcome independent of timing: the task meets the abort
    // request as soon as it runs. creator and grids are locals that the task points to, so it has
    // to finish within this function.
    task->Abort();
    QCOMPARE(int(task->StartNow()), 1);
    TaskManager()->RemoveTask(task);
    QCOMPARE(readFile(file), QByteArray("the old grid"));
}

void TestGridWriter::revolvedGridsReadBack_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("axis");
    QTest::addColumn<int>("steps");
    // Eight steps put the layers 45 degrees apart. The file holds nine, since the closing layer at
    // 360 degrees is written as well.
    QTest::newRow("C binary double about X, 8 steps") << 4 << int(AXIS_X) << 8;
    QTest::newRow("unformatted single about Z, 12 steps") << 6 << int(AXIS_Z) << 12;
}

void TestGridWriter::revolvedGridsReadBack()
{
    QFETCH(int, type);
    QFETCH(int, axis);
    QFETCH(int, steps);
    // Two planar blocks with their single point in J and in K.
    const QVector<IVector3D> blocks{IVector3D(5, 1, 7), IVector3D(3, 4, 1)};
    auto grids = makeSourceGrids(blocks, true);
    const QString file = path(QStringLiteral("revolved_%1.x").arg(type));
    QVERIFY(writeFile(file, "the old grid"));
    CGridIO writer;
    QVERIFY(writer.Write(file, FileType_e(type), pointers(grids), Axis_e(axis), steps));
    QCOMPARE(int(writer.getStatus()), 0);
    // The source grids belong to the caller, so the write may not leave these revolve vectors on
    // them.
    for (const auto& g : grids)
        QVERIFY(g->getRevolveDoubleVec(AXIS_X) == nullptr && g->getRevolveFloatVec(AXIS_X) == nullptr);

    const bool fileDouble = CGridIO::Precision(FileType_e(type)) == PRECISION_DOUBLE;
    const QVector<IVector3D> dims = CGridIO::getGridDimensionList(file);
    // The single-point direction of each block grows to steps + 1 points while the others keep
    // their size. With 8 steps the blocks become 5 x 9 x 7 and 3 x 4 x 9.
    QCOMPARE(dims, (QVector<IVector3D>{IVector3D(5, steps + 1, 7), IVector3D(3, 4, steps + 1)}));
    CGridIO reader;
    const double pi = 3.141592653589793;
    for (int b = 0; b < dims.size(); ++b) {
        auto back = makeGrid(file, b, dims[b], fileDouble);
        QCOMPARE(reader.loadStructuredGrid(back.get()), 0);
        // Index of the revolved direction within an IVector3D: 1 is J for the first block, 2 is K
        // for the second.
        const int r = b == 0 ? 1 : 2;
        for (long long k = 1; k <= dims[b].z; ++k)
            for (long long j = 1; j <= dims[b].y; ++j)
                for (long long i = 1; i <= dims[b].x; ++i) {
                    IVector3D at(i, j, k);
                    const long long layer = at[r];
                    // The layer number becomes the angle, and the source point is the one at index
                    // 1 in that direction. For point (2, 3, 5) of the first block with 8 steps,
                    // the source is (2, 1, 5), turned by 2 x 45 = 90 degrees.
                    at[r] = 1;
                    const DVector3D e = CTransform::Rotate(double(layer - 1) * 2.0 * pi / steps, Axis_e(axis),
                                                           sourcePoint(at.x, at.y, at.z, b));
                    // Rotation goes through sine and cosine, so the distance is checked against a
                    // tolerance, wider for single precision files.
                    QVERIFY((back->getP(i, j, k) - e).length() < (fileDouble ? 1e-12 : 1e-5));
                }
    }
    REQUIRE_PYTHON_MODULES("vtk");
    QString error;
    const QVector<SVtkBlock> vtk = vtkBlocks(file, error);
    QVERIFY2(vtk.size() == 2, qPrintable(error));
    QCOMPARE(vtk[0].dims, dims[0]);
    QCOMPARE(vtk[1].dims, dims[1]);
}

void TestGridWriter::revolvedWriteRefuses_data()
{
    QTest::addColumn<IVector3D>("dims");
    QTest::addColumn<int>("steps");
    QTest::newRow("block without a single-point direction") << IVector3D(3, 2, 2) << 8;
    QTest::newRow("block with two single-point directions") << IVector3D(3, 1, 1) << 8;
    // These dimensions have exactly one single-point direction, so only the step count can cause
    // the refusal.
    QTest::newRow("steps not a multiple of 4") << IVector3D(3, 1, 2) << 6;
    // Zero is divisible by 4, so the multiple-of-4 rule alone would let it through.
    QTest::newRow("no steps") << IVector3D(3, 1, 2) << 0;
}

void TestGridWriter::revolvedWriteRefuses()
{
    QFETCH(IVector3D, dims);
    QFETCH(int, steps);
    const QString file = path(QStringLiteral("refused.x"));
    QVERIFY(writeFile(file, "the old grid"));
    // An acceptable block goes first in the list, so a bad second block has to stop the whole
    // write and not just its own part.
    auto good = makeSourceGrids({IVector3D(2, 1, 2)}, true);
    auto bad = makeSourceGrids({dims}, true);
    CGridIO writer;
    QVERIFY(!writer.Write(file, FileType_e(2), {good[0].get(), bad[0].get()}, AXIS_X, steps));
    QCOMPARE(int(writer.getStatus()), 3);
    QCOMPARE(readFile(file), QByteArray("the old grid"));
}

} // namespace tst_gridwriter

using tst_gridwriter::TestGridWriter;

// Runs the tests under QCoreApplication, without a display. The .moc include below is needed
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestGridWriter)
#include "tst_gridwriter.moc"
