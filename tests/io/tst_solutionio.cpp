// Solution file reading: every Plot3D solution variant the detector knows
// with its analytic values, Q parameters, iblank and constant slots, block
// offsets, failures, eviction and reload under a memory limit, and CGNS
// vertex and cell-centred fields with rind.
#include "support/cgnsfixtures.h"
#include "core/debugger.h"
#include "core/preferences.h"
#include "io/dataservices.h"
#include "io/gridio.h"
#include "io/memorymanager.h"
#include "io/solutionio.h"
#include "model/gridmanager.h"
#include "model/solutiondoubleprecision.h"
#include "model/solutionmanager.h"
#include "model/solutionmask.h"
#include "model/solutionsingleprecision.h"

#include "support/peers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <cstdint>
#include <memory>

namespace tst_solutionio {

namespace {

// An absolute path, so the search path does not decide which interpreter runs the generator and
// the VTK scripts.
const char* kPython = "/usr/bin/python3";

// A solution of one slot of one block, created the way the registry does.
std::unique_ptr<CSolutionMask> maskOf(const QString& path, long long block, long long slot, const IVector3D& dim)
{
    // Callers count block and slot from 0. Note that setData takes the block before the slot, and
    // both are long long, so exchanging them compiles without complaint.
    auto mask = std::make_unique<CSolutionMask>();
    mask->setData(path, block, slot, dim, IVector3D(1, 1, 1));
    mask->Initialize();
    return mask;
}

// QVERIFY and QCOMPARE return from this helper only: the failure is recorded, but the calling test
// runs on. The file is closed, and so completely written, when f goes out of scope.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Appends the values as they lie in memory, in host byte order and without padding or markers.
// Callers name T because it sets the width on disk: append<double> turns the literals 1, 2 into 16
// bytes, append<int32_t> into 8.
template <class T>
void append(QByteArray& bytes, std::initializer_list<T> values)
{
    for (T v : values)
        bytes.append(reinterpret_cast<const char*>(&v), sizeof(T));
}

// The value of a cell, numbered from 1 with two core cells per direction: (2, 1, 1) gives 2 + 10 +
// 100 = 112. The largest core value is 222, so a single rind cell in an average of eight already
// lifts it to about 125000.
double cellValue(long long i, long long j, long long k)
{
    // Rind planes hold a value no average of core cells can reach.
    if (i < 1 || j < 1 || k < 1 || i > 2 || j > 2 || k > 2)
        return 1.0e6;
    return double(i) + 10.0 * j + 100.0 * k;
}

// The same formula for three core vertices per direction, giving 111 to 333. A reader that forgets
// to skip the rind plane takes (0, 1, 1) for (1, 1, 1) and returns -1.0e6.
double vertexValue(long long i, long long j, long long k)
{
    if (i < 1 || j < 1 || k < 1 || i > 3 || j > 3 || k > 3)
        return -1.0e6;
    return double(i) + 10.0 * j + 100.0 * k;
}

} // namespace

// Reads solution files through CSolutionMask and compares single values, ranges and block sizes
// with known ones. initTestCase has a Python script fill m_dir with the Plot3D variants and a
// manifest describing them, which supplies the rows of plot3dVariants; the other tests write small
// files byte by byte, use the CGNS fixtures or take public data with VTK as reference. Test files
// share m_dir, so their names must differ. A test that changes the memory limit relies on cleanup
// to restore it.
class TestSolutionIO : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Filled by initTestCase, which Qt Test runs before any _data slot, so the rows can be built
    // from it.
    QJsonArray m_manifest;

    QString path(const QString& name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase()
    {
        installDataServices();
        QVERIFY(m_dir.isValid());
        QProcess script;
        script.start(kPython, {QStringLiteral(ORVEL_SOURCE_DIR "/tests/io/make_plot3d.py"), m_dir.path()});
        // False when the script never started as well as after 60 seconds, so the exit code is
        // looked at only for a process that has ended.
        QVERIFY(script.waitForFinished(60000));
        QCOMPARE(script.exitCode(), 0);
        QFile manifest(path("manifest.json"));
        QVERIFY(manifest.open(QIODevice::ReadOnly));
        m_manifest = QJsonDocument::fromJson(manifest.readAll()).array();
    }

    // Runs after each test row, also after a failed one, so the small limit set by evictAndReload
    // cannot leak into later tests.
    void cleanup()
    {
        Preferences()->setParameter("Data.MemoryLimitByte", 0LL, 0LL);
    }

    // Every slot of every block of every variant reads the generator's
    // values: value number n of a block (slot-major) is n mod 7.
    void plot3dVariants_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("type");
        QTest::addColumn<QJsonArray>("dims");
        for (const QJsonValue& value : qAsConst(m_manifest)) {
            const QJsonObject o = value.toObject();
            // The manifest lists grid files too; those belong to the structured grid test.
            if (o["family"].toString() != "solution")
                continue;
            QTest::newRow(qPrintable(o["file"].toString()))
                << o["file"].toString() << o["type"].toInt() << o["dims"].toArray();
        }
    }
    void plot3dVariants()
    {
        QFETCH(QString, file);
        QFETCH(int, type);
        QFETCH(QJsonArray, dims);
        const QString p = path(file);
        QCOMPARE(int(CSolutionIO::getFileType(p)), type);
        const FileType_e t = FileType_e(type);
        const bool is3D = CSolutionIO::is3DFile(t);
        const int nDims = is3D ? 3 : 2;
        // The variables stored per point: a Q file has two more than it has dimensions (5 in 3D, 4
        // in 2D), the generated function files have 2, and B and G files have their coordinates.
        const long long nvars = CSolutionIO::isQFile(t) ? nDims + 2 : CSolutionIO::isFFile(t) ? 2 : nDims;
        // B and G files offer X, Y, Z (zero in 2D), then the B file's iblank,
        // whatever their dimension.
        const bool gridKind = CSolutionIO::isBFile(t) || CSolutionIO::isGFile(t);
        // What is offered can exceed what is stored: a 2D B file stores 2 coordinates but offers 4
        // slots.
        const long long count = CSolutionIO::isBFile(t) ? 4 : CSolutionIO::isGFile(t) ? 3 : nvars;
        QCOMPARE(CSolutionIO::getSolutionCount(p), count);
        const QVector<IVector3D> list = CSolutionIO::getGridDimensionList(p);
        QCOMPARE(list.size(), dims.size());
        for (int b = 0; b < list.size(); ++b) {
            const QJsonArray d = dims[b].toArray();
            const IVector3D dim(d[0].toInt(), d[1].toInt(), d[2].toInt());
            QCOMPARE(list[b], dim);
            const long long npts = dim.x * dim.y * dim.z;
            double q[4];
            // Only Q files carry these parameters; the call returns false for the others.
            QCOMPARE(CSolutionIO::getQParameters(p, b, q), CSolutionIO::isQFile(t));
            if (CSolutionIO::isQFile(t)) {
                QCOMPARE(q[0], 0.5);
                QCOMPARE(q[1], 2.0);
                QCOMPARE(q[2], 1.0e6);
            } else {
                // q was never initialised here, so this holds only if the call clears it even when
                // it returns false.
                QCOMPARE(q[0], 0.0);
            }
            // Slot 3 of a G file is the all-visible iblank.
            const long long slotCount = gridKind ? 4 : count;
            for (long long slot = 0; slot < slotCount; ++slot) {
                auto mask = maskOf(p, b, slot, dim);
                QCOMPARE(mask->getPrecision(), CSolutionIO::Precision(t));
                // First, middle and last point: a wrong start shows at the first, a wrong block
                // size or stride at the others.
                for (long long n : {0LL, npts / 2, npts - 1}) {
                    // For 12 points, slot 2 and n = 6 the stored value is (24 + 6) % 7 = 2. Slots
                    // past the stored variables are constants: in a 2D file slot 2 is Z = 0, and
                    // slot 3 is the iblank, 1.
                    const double expected = slot < nvars ? double((slot * npts + n) % 7) : slot == 2 ? 0.0 : 1.0;
                    QCOMPARE(mask->getScalar(n), expected);
                }
            }
        }
    }

    // The slots of an ASCII grid file are those of a G file: the generator's
    // coordinates x = i / 2 + block, y = j / 4, z = k / 8 (0 in 2D), then the
    // all-visible iblank. No solution layout is walked or logged for them.
    void asciiGridSlots_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("is3D");
        QTest::newRow("3D multi-block") << "grid_3d_multi_ascii.x" << true;
        QTest::newRow("2D single block") << "grid_2d_single_ascii.x" << false;
    }
    void asciiGridSlots()
    {
        QFETCH(QString, file);
        QFETCH(bool, is3D);
        const QString p = path(file);
        QVERIFY(CGridIO::isASCII(CGridIO::getFileType(p, true, false)));
        const QString log = path(file + ".log");
        // The log is redirected before the first read, so anything the slots log lands in this
        // file.
        Debugger()->setFileName(log);
        const QVector<IVector3D> list = CGridIO::getGridDimensionList(p);
        for (int b = 0; b < list.size(); ++b) {
            const IVector3D d = list[b];
            for (long long slot = 0; slot < 4; ++slot) {
                auto mask = maskOf(p, b, slot, d);
                for (long long n : {0LL, d.x * d.y * d.z - 1}) {
                    // Splits the point number with i running fastest: in a 3 x 2 x 2 block, n = 11
                    // gives i = 2, j = 1, k = 1. These indices count from 0.
                    const long long i = n % d.x, j = n / d.x % d.y, k = n / (d.x * d.y);
                    const double expected[4] = {0.5 * i + b, 0.25 * j, is3D ? 0.125 * k : 0.0, 1.0};
                    QCOMPARE(mask->getScalar(n), expected[slot]);
                }
            }
        }
        Debugger()->setFileName(QString());
        QFile written(log);
        // A log that was never created is as good as an empty one.
        QVERIFY(!written.open(QIODevice::ReadOnly) || written.readAll().isEmpty());
        // The solution detector does not claim the file, so the slots above must have come from
        // the grid side.
        QCOMPARE(CSolutionIO::getFileType(p), FILETYPE_NONE);
    }

    void iblankValues()
    {
        // Single-block binary 3D double B file: three points with iblank 0, 5, -1.
        QByteArray bytes;
        // 12 bytes of sizes, 72 of coordinates and 12 of iblank: 96 bytes without any record
        // markers.
        append<int32_t>(bytes, {3, 1, 1});
        append<double>(bytes, {1, 2, 3, 4, 5, 6, 7, 8, 9});
        append<int32_t>(bytes, {0, 5, -1});
        const QString p = path("iblank.b");
        writeBytes(p, bytes);
        QVERIFY(CSolutionIO::isBFile(CSolutionIO::getFileType(p)));
        // Slot 3 is reduced to hidden or visible: 0 stays 0, while both 5 and -1 become 1.
        auto blank = maskOf(p, 0, 3, IVector3D(3, 1, 1));
        QCOMPARE(blank->getScalar(0LL), 0.0);
        QCOMPARE(blank->getScalar(1LL), 1.0);
        QCOMPARE(blank->getScalar(2LL), 1.0);
        // The third coordinate holds 7, 8, 9, so its last point is 9; this fixes where the iblank
        // has to begin.
        QCOMPARE(maskOf(p, 0, 2, IVector3D(3, 1, 1))->getScalar(2LL), 9.0);

        // The same points in a 2D B file: slot 2 is Z, zero, and slot 3 the
        // iblank that follows X and Y.
        QByteArray planar;
        // Two sizes, two coordinates and the iblank: 8 + 48 + 12 = 68 bytes.
        append<int32_t>(planar, {3, 1});
        append<double>(planar, {1, 2, 3, 4, 5, 6});
        append<int32_t>(planar, {0, 5, -1});
        const QString p2 = path("iblank2d.b");
        writeBytes(p2, planar);
        QVERIFY(CSolutionIO::isBFile(CSolutionIO::getFileType(p2)));
        QCOMPARE(CSolutionIO::getSolutionCount(p2), 4LL);
        QCOMPARE(maskOf(p2, 0, 1, IVector3D(3, 1, 1))->getScalar(2LL), 6.0);
        // Z is not in the file. Slot 2 must be made up as zero, not read from the iblank integers
        // that follow Y.
        QCOMPARE(maskOf(p2, 0, 2, IVector3D(3, 1, 1))->getScalar(1LL), 0.0);
        auto blank2d = maskOf(p2, 0, 3, IVector3D(3, 1, 1));
        QCOMPARE(blank2d->getScalar(0LL), 0.0);
        QCOMPARE(blank2d->getScalar(1LL), 1.0);
        QCOMPARE(blank2d->getScalar(2LL), 1.0);
    }

    void offsetsInMultiBlockFiles()
    {
        // Two-block binary 3D double Q file: block 1's last slot sits after
        // block 0's header reals and five variables.
        const IVector3D d0(2, 1, 1), d1(3, 2, 1);
        QByteArray bytes;
        // The block count and both sizes come first, 7 integers or 28 bytes, ahead of the data of
        // any block.
        append<int32_t>(bytes, {2, 2, 1, 1, 3, 2, 1});
        for (int b = 0; b < 2; ++b) {
            // Each block has its own four reals, and they differ in the second and fourth, so
            // taking block 0's for block 1 is noticed below.
            append<double>(bytes, {0.8, 1.0 + b, 2.0e5, 0.25 * b});
            const long long npts = b ? 6 : 2;
            // Value number v of block b is 100 b + v, so a value read back tells exactly where it
            // came from.
            for (long long v = 0; v < 5 * npts; ++v)
                append<double>(bytes, {100.0 * b + v});
        }
        const QString p = path("two_blocks.q");
        writeBytes(p, bytes);
        auto last = maskOf(p, 1, 4, d1);
        // Slot 4 of a 6-point block starts at value 4 x 6 = 24 and ends at 29, hence 124 and 129.
        // Block 1 itself starts at byte 28 + (4 + 10) x 8 = 140.
        QCOMPARE(last->getScalar(0LL), 124.0);
        QCOMPARE(last->getScalar(5LL), 129.0);
        QCOMPARE(maskOf(p, 0, 4, d0)->getScalar(1LL), 9.0);
        double q[4];
        QVERIFY(CSolutionIO::getQParameters(p, 1, q));
        QCOMPARE(q[1], 2.0);
        QCOMPARE(q[3], 0.25);

        // Function file whose blocks declare 1 and 3 variables: each block's
        // own count places the values.
        QByteArray f;
        // Both blocks are 2 x 1 x 1 and the last number of each size entry is the variable count,
        // 1 and 3. Block 0 holds 1, 2; block 1 holds 10, 11, then 20, 21, then 30, 31.
        append<int32_t>(f, {2, 2, 1, 1, 1, 2, 1, 1, 3});
        append<double>(f, {1, 2, 10, 11, 20, 21, 30, 31});
        const QString fp = path("uneven.f");
        writeBytes(fp, f);
        // The count for the whole file is 1, the first block's, yet slot 2 of block 1 can still be
        // read, because the check and the offset use that block's own 3.
        QCOMPARE(CSolutionIO::getSolutionCount(fp), 1LL);
        QCOMPARE(maskOf(fp, 1, 2, IVector3D(2, 1, 1))->getScalar(1LL), 31.0);
    }

    void failures_data()
    {
        QTest::addColumn<long long>("block");
        QTest::addColumn<long long>("slot");
        QTest::addColumn<IVector3D>("dim");
        QTest::addColumn<bool>("single");
        QTest::addColumn<QString>("logged");
        // The log messages count from 1 while the arguments count from 0: slot 5 is reported as 6
        // of 5, slot -1 as 0 of 5 and block 2 as 3 of 2.
        QTest::newRow("slot past the variables")
            << 0LL << 5LL << IVector3D(3, 2, 2) << false << "Invalid Solution Index: 6 of 5";
        QTest::newRow("negative slot") << 0LL << -1LL << IVector3D(3, 2, 2) << false
                                       << "Invalid Solution Index: 0 of 5";
        QTest::newRow("block past the file") << 2LL << 0LL << IVector3D(3, 2, 2) << false
                                             << "Invalid File Index: 3 of 2";
        // Block 0 of the file is 3 x 2 x 2, so one K plane too many is asked for.
        QTest::newRow("sizes differ") << 0LL << 0LL << IVector3D(3, 2, 3) << false
                                      << "Warning: Solution Dimensions dont match";
        // The file holds doubles, and the loader refuses to fill a single-precision solution from
        // it.
        QTest::newRow("precision differs") << 0LL << 0LL << IVector3D(3, 2, 2) << true
                                           << "Invalid solution precision";
    }
    void failures()
    {
        QFETCH(long long, block);
        QFETCH(long long, slot);
        QFETCH(IVector3D, dim);
        QFETCH(bool, single);
        QFETCH(QString, logged);
        // Multi-block unformatted 3D double Q file, blocks (3, 2, 2) and (4, 3, 2).
        const QString p = path("solution_49_le.q");
        // The solution is built directly and not through a mask: a mask takes its precision from
        // the file, so the mismatch could not be set up, and the loader's result code would stay
        // hidden.
        std::unique_ptr<CSolution> s;
        if (single)
            s = std::make_unique<CSolutionSinglePrecision>();
        else
            s = std::make_unique<CSolutionDoublePrecision>();
        s->setData(p, block, slot, dim, IVector3D(1, 1, 1));
        // One log per row, named after the row, so that a message left by another row cannot
        // satisfy the check.
        const QString log = path(QStringLiteral("failure_%1.log").arg(QTest::currentDataTag()).replace(' ', '_'));
        Debugger()->setFileName(log);
        const int result = CSolutionIO().LoadStructred(s.get());
        Debugger()->setFileName(QString());
        QCOMPARE(result, int(TASK_FAILED));
        QFile written(log);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY2(QString::fromUtf8(written.readAll()).contains(logged), qPrintable(logged));
        // A failed load must leave the solution empty: it reads as zero, holds no memory and has
        // no range that could be mistaken for real data.
        QCOMPARE(s->getScalar(1, 1, 1), 0.0);
        QCOMPARE(s->MemoryUsage(), 0LL);
        QVERIFY(isSolutionRangeUnset(s->getRange(AXIS_X, true)));
    }

    void evictAndReload()
    {
        // Two blocks of 64^3 doubles; the limit is below one of them, so each
        // load first frees the other, unused block.
        const long long n = 64;
        QByteArray bytes;
        // A function file header: the block count, then three sizes and a variable count of 1 for
        // each block.
        append<int32_t>(bytes, {2, int(n), int(n), int(n), 1, int(n), int(n), int(n), 1});
        for (int b = 0; b < 2; ++b)
            for (long long v = 0; v < n * n * n; ++v)
                append<double>(bytes, {b * 1.0e6 + v});
        const QString p = path("big.f");
        writeBytes(p, bytes);
        // A block takes 64 x 64 x 64 x 8 = 2097152 bytes and the limit is half of that, 1048576. A
        // load must still go ahead although its block alone exceeds the limit.
        Preferences()->setParameter("Data.MemoryLimitByte", (long long)(n * n * n * 8 / 2), 0LL);
        auto a = maskOf(p, 0, 0, IVector3D(n, n, n));
        auto b = maskOf(p, 1, 0, IVector3D(n, n, n));
        // Kept to look at the memory of the first block later without asking for a value, which
        // would load it again.
        auto* storeA = static_cast<CSolution*>(a->getActualSolution());
        QCOMPARE(a->getScalar(12345LL), 12345.0);
        QCOMPARE(b->getScalar(7LL), 1.0e6 + 7);
        // Reading from b has pushed a's values out.
        QCOMPARE(storeA->MemoryUsage(), 0LL);
        // Asking again reloads the block from the file, here its last value, 262143; the range
        // that follows must be that of the reloaded values.
        QCOMPARE(a->getScalar(n * n * n - 1), double(n * n * n - 1));
        QCOMPARE(a->getRange(AXIS_X, true), qMakePair(0.0, double(n * n * n - 1)));
    }

    void publicFilesAgreeWithVtk_data()
    {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("q");
        QTest::newRow("bluntfin, big-endian C binary") << "bluntfinxyz.bin" << "bluntfinq.bin";
        QTest::newRow("two blocks, unformatted") << "multi-bin.xyz" << "multi-bin.q";
        QTest::newRow("two blocks, C binary") << "multi-bin-C.xyz" << "multi-bin-C.q";
    }
    void publicFilesAgreeWithVtk()
    {
        QFETCH(QString, grid);
        QFETCH(QString, q);
        const QString dir = QStringLiteral(ORVEL_TESTDATA_DIR "/plot3d/");
        REQUIRE_TEST_DATA("plot3d/" + q);
        REQUIRE_PYTHON_MODULES("vtk");
        QProcess vtk;
        vtk.start(kPython, {QStringLiteral(ORVEL_SOURCE_DIR "/tests/io/vtk_plot3d_q.py"), dir + grid, dir + q});
        QVERIFY(vtk.waitForFinished(120000));
        // The script's error output becomes the failure message, as its exit code alone says
        // little.
        QVERIFY2(vtk.exitCode() == 0, vtk.readAllStandardError().constData());
        const QJsonArray blocks = QJsonDocument::fromJson(vtk.readAllStandardOutput()).array();
        QVERIFY(!blocks.isEmpty());
        const QString p = dir + q;
        QCOMPARE(CSolutionIO::getGridDimensionList(p).size(), blocks.size());
        QCOMPARE(CSolutionIO::getSolutionCount(p), 5LL);
        // Relative above 1 and absolute below: a reference of 200 allows 2e-4, one of 0.01 still
        // allows 1e-6, so values near zero do not fail on rounding.
        auto close = [](double a, double b) { return std::fabs(a - b) <= 1e-6 * std::max(1.0, std::fabs(b)); };
        for (int b = 0; b < blocks.size(); ++b) {
            const QJsonObject block = blocks[b].toObject();
            const QJsonArray d = block["dims"].toArray();
            const IVector3D dim(d[0].toInt(), d[1].toInt(), d[2].toInt());
            QCOMPARE(CSolutionIO::getGridDimension(p, b), dim);
            double params[4];
            QVERIFY(CSolutionIO::getQParameters(p, b, params));
            const QJsonArray expected = block["params"].toArray();
            for (int n = 0; n < 4; ++n)
                QVERIFY2(close(params[n], expected[n].toDouble()), qPrintable(QString::number(n)));
            const QJsonArray samples = block["samples"].toArray();
            // The list cannot simply be called slots, because Qt defines that word as a macro.
            const QJsonArray slotList = block["slots"].toArray();
            for (int slot = 0; slot < 5; ++slot) {
                auto s = maskOf(p, b, slot, dim);
                const QJsonObject reference = slotList[slot].toObject();
                const QJsonArray values = reference["values"].toArray();
                for (int n = 0; n < samples.size(); ++n)
                    QVERIFY2(close(s->getScalar((long long)samples[n].toDouble()), values[n].toDouble()),
                             qPrintable(QStringLiteral("block %1 slot %2 sample %3").arg(b).arg(slot).arg(n)));
                // The range covers every point of the block, so it catches damage that lies
                // between the sampled points.
                const QPair<double, double> range = s->getRange(AXIS_X, true);
                const QJsonArray r = reference["range"].toArray();
                QVERIFY(close(range.first, r[0].toDouble()));
                QVERIFY(close(range.second, r[1].toDouble()));
            }
        }
    }

    // The solver's cell-centred fields with rind, averaged to the vertices,
    // agree with VTK's cell-to-point averaging (the values are stored in
    // single precision).
    void publicCgnsAgreesWithVtk()
    {
        const QString p = QStringLiteral(ORVEL_TESTDATA_DIR "/cgns/multi.cgns");
        REQUIRE_TEST_DATA("cgns/multi.cgns");
        REQUIRE_PYTHON_MODULES("vtk");
        QProcess vtk;
        vtk.start(kPython, {QStringLiteral(ORVEL_SOURCE_DIR "/tests/io/vtk_cgns_point_fields.py"), p});
        QVERIFY(vtk.waitForFinished(120000));
        QVERIFY2(vtk.exitCode() == 0, vtk.readAllStandardError().constData());
        const QJsonArray zones = QJsonDocument::fromJson(vtk.readAllStandardOutput()).array();
        // Names come from our reader and are looked up in VTK's output; their order decides the
        // slot numbers used below.
        const QStringList names = CGridIO::getCgnsStructuredFieldNames(p);
        QVERIFY(!names.isEmpty());
        QCOMPARE(CSolutionIO::getGridDimensionList(p).size(), zones.size());
        // Counts the fields compared, because the loop skips any name that VTK does not report.
        int compared = 0;
        for (int b = 0; b < zones.size(); ++b) {
            const QJsonObject zone = zones[b].toObject();
            const QJsonArray d = zone["dims"].toArray();
            const IVector3D dim(d[0].toInt(), d[1].toInt(), d[2].toInt());
            QCOMPARE(CSolutionIO::getGridDimension(p, b), dim);
            const QJsonArray samples = zone["samples"].toArray();
            const QJsonObject fields = zone["fields"].toObject();
            for (int n = 0; n < names.size(); ++n) {
                // CGNS names may carry padding blanks, so the lookup uses the trimmed name.
                if (!fields.contains(names[n].trimmed()))
                    continue;
                const QJsonArray values = fields[names[n].trimmed()].toArray();
                // Slots 0 to 2 are the coordinates, so field n of the name list is slot 3 + n.
                auto s = maskOf(p, b, 3 + n, dim);
                for (int m = 0; m < samples.size(); ++m) {
                    const double expected = values[m].toDouble();
                    const double actual = s->getScalar((long long)samples[m].toDouble());
                    QVERIFY2(std::fabs(actual - expected) <= 1e-6 * std::max(1.0, std::fabs(expected)),
                             qPrintable(QStringLiteral("zone %1 %2 sample %3: %4 vs %5")
                                            .arg(b).arg(names[n]).arg(m).arg(actual).arg(expected)));
                }
                ++compared;
            }
        }
        // Without this the test would pass when no name matched and nothing had been compared.
        QVERIFY(compared > 0);
    }

    void cgnsCellCentredWithRind_data()
    {
        QTest::addColumn<IVector3D>("vertex");
        QTest::addColumn<double>("expected");
        // 3 x 3 x 3 vertices, 2 x 2 x 2 cells with value i + 10 j + 100 k.
        QTest::newRow("corner: one cell") << IVector3D(1, 1, 1) << 111.0;
        QTest::newRow("edge midpoint: two cells") << IVector3D(2, 1, 1) << 111.5;
        // Cells 111, 112, 121 and 122 share this vertex, with a mean of 116.5.
        QTest::newRow("face centre: four cells") << IVector3D(2, 2, 1) << 116.5;
        // The same four cells and those one K plane up, each 100 higher, so the mean rises by 50.
        QTest::newRow("centre: eight cells") << IVector3D(2, 2, 2) << 166.5;
        // Cell (2, 2, 2) alone touches this corner; the rind cells beyond it must not take part in
        // the mean.
        QTest::newRow("far corner") << IVector3D(3, 3, 3) << 222.0;
    }
    void cgnsCellCentredWithRind()
    {
        QFETCH(IVector3D, vertex);
        QFETCH(double, expected);
        const QString p = path("cells_rind.cgns");
        // The first row writes the file and the later rows reuse it, so the content must not
        // depend on the row.
        if (!QFile::exists(p))
            QVERIFY(cgnsfixtures::writeFieldWithRind(p, IVector3D(3, 3, 3), true, 1, "Density", cellValue));
        // Three coordinates and the one field.
        QCOMPARE(CSolutionIO::getSolutionCount(p), 4LL);
        auto s = maskOf(p, 0, 3, IVector3D(3, 3, 3));
        // The vertex indices count from 1, unlike the point numbers used with the other form of
        // getScalar.
        QCOMPARE(s->getScalar(vertex), expected);
    }

    void cgnsVertexWithRind()
    {
        const QString p = path("vertex_rind.cgns");
        // The field name ends in blanks on purpose: the field must be found under a padded name as
        // well.
        QVERIFY(cgnsfixtures::writeFieldWithRind(p, IVector3D(3, 3, 3), false, 1, "Pressure  ", vertexValue));
        auto s = maskOf(p, 0, 3, IVector3D(3, 3, 3));
        for (long long k = 1; k <= 3; ++k)
            for (long long j = 1; j <= 3; ++j)
                for (long long i = 1; i <= 3; ++i)
                    QCOMPARE(s->getScalar(i, j, k), vertexValue(i, j, k));
        // The coordinates must not be shifted by the rind planes of the field.
        auto x = maskOf(p, 0, 0, IVector3D(3, 3, 3));
        QCOMPARE(x->getScalar(3, 1, 1), cgnsfixtures::coordinate(0, 3, 1, 1, 1));
        // Slot 4 lies past the only field, and reading it gives 0 instead of stray values.
        QCOMPARE(maskOf(p, 0, 4, IVector3D(3, 3, 3))->getScalar(1, 1, 1), 0.0);
    }
};

} // namespace tst_solutionio

using tst_solutionio::TestSolutionIO;

// Creates no GUI application, so the test needs no display. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestSolutionIO)
#include "tst_solutionio.moc"
