// Reading structured grids: every generated Plot3D variant (binary,
// unformatted, ASCII) read back to its analytic coordinates, single points read
// without loading, the public Plot3D and CGNS files against VTK, structured
// CGNS zones and the CGNS zone inventory on files written by cgnslib, and loads
// that must fail cleanly.
#include "support/cgnsfixtures.h"
#include "support/gridreadhelpers.h"

#include "core/debugger.h"
#include "io/dataservices.h"
#include "io/gridio.h"
#include "io/memorymanager.h"
#include "model/gridmanager.h"

#include "support/peers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <cgnslib.h>

using namespace gridtest;

namespace {

// Turns a size into text such as 3x2x2, so that a failed comparison prints both sizes.
QString describe(const IVector3D& d)
{
    return QStringLiteral("%1x%2x%3").arg(d.x).arg(d.y).arg(d.z);
}

} // namespace

// Reads structured grids block by block into grid objects and compares them with coordinates
// computed by formula or, for public files, with the bounds VTK finds. initTestCase generates the
// Plot3D variants and their manifest, from which the first test builds its rows; the CGNS tests
// write their own files through the fixtures. The failure test loads each grid twice, first
// straight through the reader and then through the memory manager. The zone count tests also
// follow the counts into the grid manager's cache. Files share one directory, so each test uses
// its own names.
class TestStructuredGridIO : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void generatedGridsReadAnalyticCoordinates_data();
    void generatedGridsReadAnalyticCoordinates();
    void publicFilesAgreeWithVtk_data();
    void publicFilesAgreeWithVtk();
    void failedLoadsAreReported_data();
    void failedLoadsAreReported();
    void pointReadsRefuseOutsideTheBlock();

    void structuredCgnsZonesLoad();
    void cgnsFieldNamesAndSummary();
    void unstructuredZoneCounts_data();
    void unstructuredZoneCounts();
    void zoneCountsSumOverFilesAndFollowChanges();

private:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    // Removed together with its content when the test object is destroyed.
    QTemporaryDir m_dir;
    // Filled once by initTestCase and only read afterwards.
    QJsonArray m_manifest;
};

void TestStructuredGridIO::initTestCase()
{
    installDataServices();
    QVERIFY(m_dir.isValid());
    QString output;
    // The script's output is shown when it fails, as the reason is otherwise lost.
    QVERIFY2(runPython({QStringLiteral(ORVEL_SOURCE_DIR "/tests/io/make_plot3d.py"), m_dir.path()}, output),
             qPrintable(output));
    QFile manifest(path(QStringLiteral("manifest.json")));
    QVERIFY(manifest.open(QIODevice::ReadOnly));
    m_manifest = QJsonDocument::fromJson(manifest.readAll()).array();
    // A manifest that does not parse yields an empty array, which would leave the first test
    // without rows; this stops the run at the cause.
    QVERIFY(!m_manifest.isEmpty());
}

void TestStructuredGridIO::generatedGridsReadAnalyticCoordinates_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("type");
    QTest::addColumn<QVector<IVector3D>>("dims");
    for (const QJsonValue& value : m_manifest) {
        const QJsonObject entry = value.toObject();
        // Solution files are in the same manifest and are tested elsewhere.
        if (entry["family"].toString() != QLatin1String("grid"))
            continue;
        const QString file = entry["file"].toString();
        // The 2D single-precision files with 8-byte iblank are typed as 2D
        // double files without iblank (same size): their values cannot come
        // back.
        const QJsonObject format = entry["format"].toObject();
        if (file.contains(QLatin1String("_r4_")) && format["realSize"].toInt() == 8)
            continue;
        QVector<IVector3D> dims;
        for (const QJsonValue& d : entry["dims"].toArray()) {
            const QJsonArray a = d.toArray();
            dims.append(IVector3D(a[0].toInt(), a[1].toInt(), a[2].toInt()));
        }
        QTest::newRow(qPrintable(file)) << file << entry["type"].toInt() << dims;
    }
}

void TestStructuredGridIO::generatedGridsReadAnalyticCoordinates()
{
    QFETCH(QString, file);
    QFETCH(int, type);
    QFETCH(QVector<IVector3D>, dims);
    const QString fullPath = path(file);
    // The detector has to find the type the generator wrote. The steps below depend on it, since
    // precision and dimension are derived from that type.
    QCOMPARE(int(CGridIO::getFileType(fullPath, true, false)), type);
    QCOMPARE(CGridIO::getGridDimensionList(fullPath), dims);
    const bool isDouble = CGridIO::Precision(FileType_e(type)) == PRECISION_DOUBLE;
    const bool threeD = CGridIO::is3D(FileType_e(type));
    CGridIO reader;
    for (int b = 0; b < dims.size(); ++b) {
        const IVector3D d = dims[b];
        // The grid must have the precision of the file: a Plot3D load refuses a mismatch, as the
        // failure rows show.
        auto grid = makeGrid(fullPath, b, d, isDouble);
        QCOMPARE(reader.loadStructuredGrid(grid.get()), 0);
        // Grid indices count from 1 up to and including the size.
        for (long long k = 1; k <= d.z; ++k)
            for (long long j = 1; j <= d.y; ++j)
                for (long long i = 1; i <= d.x; ++i) {
                    const DVector3D p = grid->getP(i, j, k);
                    const DVector3D e = analyticPoint(i, j, k, b, threeD);
                    // Compared without a tolerance, so analyticPoint has to give values that
                    // single precision and the ASCII text hold exactly.
                    if (p.x != e.x || p.y != e.y || p.z != e.z)
                        QFAIL(qPrintable(QStringLiteral("block %1 point (%2, %3, %4): (%5, %6, %7), expected (%8, %9, %10)")
                                             .arg(b).arg(i).arg(j).arg(k).arg(p.x).arg(p.y).arg(p.z)
                                             .arg(e.x).arg(e.y).arg(e.z)));
                }
        // A load that worked leaves no failure text behind for the file.
        QVERIFY(CGridIO::getLoadFailure(fullPath).isEmpty());

        // Text values have no fixed width, so the place of a point cannot be computed from its
        // indices; ASCII files are left out of the single-point reads.
        if (CGridIO::isASCII(FileType_e(type)))
            continue;
        // Single points straight from the file agree with the loaded block.
        bool ok = false;
        // Both extreme corners and two mixed ones, which tell the strides apart: in a 3 x 2 x 2
        // block, (3, 1, 2) is point 2 + 0 + 6 = 8.
        const QVector<IVector3D> points{IVector3D(1, 1, 1), d, IVector3D(d.x, 1, d.z), IVector3D(1, d.y, 1)};
        const QVector<DVector3D> read = reader.loadStructuredGrid(fullPath, b, points, ok);
        QVERIFY(ok);
        QCOMPARE(read.size(), points.size());
        // The results come back in the order in which the points were asked for.
        for (int n = 0; n < points.size(); ++n)
            QCOMPARE(read[n], analyticPoint(points[n].x, points[n].y, points[n].z, b, threeD));
    }
}

void TestStructuredGridIO::publicFilesAgreeWithVtk_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("big-endian C binary, one block") << QStringLiteral("plot3d/bluntfinxyz.bin");
    QTest::newRow("Fortran unformatted, two blocks") << QStringLiteral("plot3d/multi-bin.xyz");
    QTest::newRow("C binary, two blocks") << QStringLiteral("plot3d/multi-bin-C.xyz");
    QTest::newRow("structured CGNS from a flow solver") << QStringLiteral("cgns/multi.cgns");
}

void TestStructuredGridIO::publicFilesAgreeWithVtk()
{
    QFETCH(QString, file);
    const QString fullPath = QStringLiteral(ORVEL_TESTDATA_DIR "/") + file;
    REQUIRE_TEST_DATA(file);
    REQUIRE_PYTHON_MODULES("vtk");
    QString error;
    const QVector<SVtkBlock> expected = vtkBlocks(fullPath, error);
    // An empty list means that the script failed, and its message is shown.
    QVERIFY2(!expected.isEmpty(), qPrintable(error));

    const FileType_e type = CGridIO::getFileType(fullPath, true, false);
    QVERIFY(CGridIO::isStructured(type));
    const QVector<IVector3D> dims = CGridIO::getGridDimensionList(fullPath);
    QCOMPARE(dims.size(), expected.size());
    CGridIO reader;
    for (int b = 0; b < dims.size(); ++b) {
        // Blocks are matched by position, so our reader and VTK must list them in the same order.
        // A size mismatch stops the test before a grid of the wrong shape is loaded.
        QCOMPARE(describe(dims[b]), describe(expected[b].dims));
        auto grid = makeGrid(fullPath, b, dims[b], CGridIO::Precision(type) == PRECISION_DOUBLE);
        QCOMPARE(reader.loadStructuredGrid(grid.get()), 0);
        const SVtkBlock ours = ourBlock(grid.get());
        for (int n = 0; n < 6; ++n) {
            // Relative for large bounds and absolute for small ones: a bound of 50 may be off by
            // 5e-5, a bound of 0 by 1e-6.
            const double tolerance = 1e-6 * std::max(1.0, std::fabs(expected[b].bounds[n]));
            if (std::fabs(ours.bounds[n] - expected[b].bounds[n]) > tolerance)
                QFAIL(qPrintable(QStringLiteral("block %1 bound %2: %3, VTK %4")
                                     .arg(b).arg(n).arg(ours.bounds[n], 0, 'g', 12).arg(expected[b].bounds[n], 0, 'g', 12)));
        }
    }
}

void TestStructuredGridIO::failedLoadsAreReported_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("reason");
    // Whether reading a point afterwards, through the memory manager, succeeds although the direct
    // load failed.
    QTest::addColumn<bool>("laterLoadSucceeds");
    // Typed before it changed: probed again, the load says what the file
    // holds now.
    QTest::newRow("file shortened after it was typed")
        << "truncated" << 3 << "(taken for a Plot3D grid file): the file is cut short: it holds 500 bytes" << false;
    // The one case that recovers: the grid is asked for with wrong sizes, and the later load takes
    // over the file's own.
    QTest::newRow("grid sizes differ from the file's") << "sizes" << 3 << "Grid Dimensions dont match" << true;
    QTest::newRow("single-precision grid on a double file") << "precision" << 3 << "Invalid grid precision" << false;
    // Block index 2 is the third block, and the message counts from 1.
    QTest::newRow("block index beyond the file") << "index" << 3 << "Invalid File Index: 3 of 2)" << false;
    QTest::newRow("missing file") << "missing" << 3 << "(taken for a Plot3D grid file): the file cannot be read"
                                  << false;
    // 2 x 2 x 1 points with three coordinates each need 12 values, and the rewritten file has 10.
    QTest::newRow("ASCII values end early")
        << "ascii" << 3 << "(taken for a Plot3D grid file): as an ASCII grid, block 1 holds 10 of its 12 values"
        << false;
    // The fixture file has one zone, so index 1 is already out of range.
    QTest::newRow("CGNS block beyond the zones") << "cgnsindex" << 3 << "is out of range (1 structured zones)"
                                                 << false;
    // Damaged, so neither a CGNS nor a Plot3D grid: the load says why in
    // the check's words.
    QTest::newRow("CGNS zone with a size of 0")
        << "cgnsdamaged" << 3
        << " (taken for a CGNS file): the file is damaged: the CGNS library stops reading it with \"Invalid "
           "structured zone dimensions\""
        << false;
}

void TestStructuredGridIO::failedLoadsAreReported()
{
    QFETCH(QString, name);
    QFETCH(int, result);
    QFETCH(QString, reason);
    QFETCH(bool, laterLoadSucceeds);
    const QString file = path(QStringLiteral("failing_") + name);
    // Together 20 points of three doubles, 480 bytes, after a header of 7 integers: 508 bytes.
    const QVector<IVector3D> blocks{IVector3D(3, 2, 2), IVector3D(2, 2, 2)};
    IVector3D dims = blocks[0];
    long long block = 0;
    bool isDouble = true;

    if (name == QLatin1String("cgnsindex")) {
        cgnsfixtures::SStructuredZone zone;
        zone.size = IVector3D(3, 4, 2);
        QVERIFY(cgnsfixtures::writeStructured(file, {zone}));
        QCOMPARE(cgnsfixtures::cgnsCheck(file), QString());
        dims = zone.size;
        block = 1;
    } else if (name == QLatin1String("cgnsdamaged")) {
        cgnsfixtures::SStructuredZone zone;
        zone.size = IVector3D(3, 4, 2);
        QVERIFY(cgnsfixtures::writeStructured(file, {zone}));
        QVERIFY(cgnsfixtures::patchZoneSize(file, "Base", "Zone1", 1, 0));
        // Type 0: with the damaged zone size the file is not recognised at all, so the load has to
        // find the reason by itself.
        QCOMPARE(int(CGridIO::getFileType(file, true, true)), 0);
        dims = zone.size;
    } else if (name == QLatin1String("ascii")) {
        // Written whole first, so that it is typed as an ASCII grid, and then again with two Z
        // values missing. The load thus meets a file that no longer matches the type found
        // earlier.
        QVERIFY(writeFile(file, "2 2 1\n0 1 0 1\n0 0 1 1\n0 0 0 0\n"));
        QCOMPARE(int(CGridIO::getFileType(file, true, false)), 11);
        QVERIFY(writeFile(file, "2 2 1\n0 1 0 1\n0 0 1 1\n0 0\n"));
        dims = IVector3D(2, 2, 1);
    } else if (name != QLatin1String("missing")) {
        QVERIFY(writeFile(file, binaryGrid(blocks, true, true)));
        // Typing the file while it is still whole is part of the setup: the truncated case
        // shortens it only afterwards.
        QCOMPARE(int(CGridIO::getFileType(file, true, false)), 4);
        if (name == QLatin1String("truncated")) {
            // Cuts off the last double, which leaves the 500 bytes named in the expected reason.
            // That value belongs to block 1, so block 1 is the one asked for.
            QVERIFY(QFile::resize(file, QFileInfo(file).size() - 8));
            block = 1;
            dims = blocks[1];
        }
        if (name == QLatin1String("sizes"))
            dims = IVector3D(2, 2, 2);
        if (name == QLatin1String("precision"))
            isDouble = false;
        // One past the last block, as blocks count from 0.
        if (name == QLatin1String("index"))
            block = 2;
    }

    auto grid = makeGrid(file, block, dims, isDouble);
    CGridIO reader;
    const QString log = path(QStringLiteral("failing_%1.log").arg(name));
    // The log is on only during the load, so it holds nothing but that load's messages, and it is
    // released before it is read.
    Debugger()->setFileName(log);
    QCOMPARE(reader.loadStructuredGrid(grid.get()), result);
    Debugger()->setFileName(QString());
    // The reason is stored per file, so it can be asked for after the load without the reader or
    // the grid that failed.
    QVERIFY2(CGridIO::getLoadFailure(file).contains(reason), qPrintable(CGridIO::getLoadFailure(file)));
    // A damaged CGNS file's load logs the same reason.
    if (name == QLatin1String("cgnsdamaged")) {
        const QString text = QString::fromUtf8(readFile(log));
        // The message names the file directly before the reason, so path and reason are searched
        // for as one string.
        QVERIFY2(text.contains(file + reason), qPrintable(text));
    }

    // Through the memory manager, as a view reads points.
    const DVector3D p = grid->getP(qint64(2), qint64(1), qint64(1));
    if (laterLoadSucceeds) {
        // The grid was asked for as 2 x 2 x 2 and now has the 3 x 2 x 2 of the file, and the old
        // failure text is gone.
        QCOMPARE(grid->getDimension(), blocks[0]);
        QCOMPARE(p, analyticPoint(2, 1, 1, 0, true));
        QVERIFY(CGridIO::getLoadFailure(file).isEmpty());
    } else {
        // A point of a grid that cannot be loaded reads as the origin, so the load state has to be
        // consulted to tell it from a real point at zero.
        QCOMPARE(p, DVector3D(0, 0, 0));
        QCOMPARE(grid->getLoadState(), int(TASK_FAILED));
    }
}

void TestStructuredGridIO::pointReadsRefuseOutsideTheBlock()
{
    const QString file = path(QStringLiteral("points.x"));
    QVERIFY(writeFile(file, binaryGrid({IVector3D(3, 2, 2)}, false, false)));
    CGridIO reader;
    bool ok = true;
    // The last point of the block is still inside, because the indices count from 1.
    QCOMPARE(reader.loadStructuredGrid(file, 0, IVector3D(3, 2, 2), ok), analyticPoint(3, 2, 2, 0, true));
    QVERIFY(ok);
    // Each point breaks one limit. Without a check, (4, 1, 1) in a block three wide would be point
    // number 3, which is (1, 2, 1), and a plausible but wrong coordinate would come back.
    const QVector<IVector3D> outside{IVector3D(4, 1, 1), IVector3D(0, 1, 1), IVector3D(1, 1, -1)};
    for (const IVector3D& point : outside) {
        QCOMPARE(reader.loadStructuredGrid(file, 0, point, ok), DVector3D(0, 0, 0));
        QVERIFY(!ok);
    }
    // The file has a single block, so index 1 is refused even for a point that would lie in any
    // block.
    reader.loadStructuredGrid(file, 1, IVector3D(1, 1, 1), ok);
    QVERIFY(!ok);
}

void TestStructuredGridIO::structuredCgnsZonesLoad()
{
    const QString file = path(QStringLiteral("zones.cgns"));
    cgnsfixtures::SStructuredZone a, b, planar;
    a.size = IVector3D(4, 3, 2);
    b.size = IVector3D(3, 3, 5);
    planar.size = IVector3D(5, 2, 1);
    // Puts the zone into a second base of cell dimension 2. It is written between the two volume
    // zones but listed after them.
    planar.planar = true;
    QVERIFY(cgnsfixtures::writeStructured(file, {a, planar, b}));
    QCOMPARE(cgnsfixtures::cgnsCheck(file), QString());

    QCOMPARE(int(CGridIO::getFileType(file, true, true)), 42);
    const QVector<SCgnsStructuredZone> zones = CGridIO::getCgnsStructuredZoneList(file);
    QCOMPARE(zones.size(), 3);
    // Base "Base" with the two volume zones first, then base "Surface".
    QCOMPARE(zones[0].base, 1);
    // Zone numbers count from 1 within their base, whereas the position in the list, which the
    // loader takes, counts from 0 over all bases.
    QCOMPARE(zones[1].zone, 2);
    QCOMPARE(zones[1].size, IVector3D(3, 3, 5));
    QCOMPARE(zones[2].base, 2);
    QCOMPARE(zones[2].indexDimension, 2);
    // The planar zone's third size value is a cell count; it is never K.
    QCOMPARE(zones[2].size, IVector3D(5, 2, 1));
    QCOMPARE(CGridIO::getGridDimensionList(file),
             (QVector<IVector3D>{IVector3D(4, 3, 2), IVector3D(3, 3, 5), IVector3D(5, 2, 1)}));

    CGridIO reader;
    // Zones 0 and 1 are the volume zones; the planar one is loaded separately below.
    for (int zone = 0; zone < 2; ++zone) {
        // A CGNS zone loads into either precision, whereas a Plot3D block must match its file.
        for (bool isDouble : {true, false}) {
            const IVector3D d = zones[zone].size;
            auto grid = makeGrid(file, zone, d, isDouble);
            QCOMPARE(reader.LoadStructuredCGNS(grid.get()), 0);
            for (long long k = 1; k <= d.z; ++k)
                for (long long j = 1; j <= d.y; ++j)
                    for (long long i = 1; i <= d.x; ++i)
                        QCOMPARE(grid->getP(i, j, k), analyticPoint(i, j, k, zone, true));
        }
    }
    // Planar zones load with their one K plane: one of a base of physical
    // dimension 3 with its Z, one of a two-dimensional base without Z in
    // z = 0.
    auto planarGrid = makeGrid(file, 2, zones[2].size, true);
    QCOMPARE(reader.loadStructuredGrid(planarGrid.get()), 0);
    // The expected point uses block 0, though the zone is third in the list, because it is the
    // first zone of its own base.
    QCOMPARE(planarGrid->getP(5, 2, 1), analyticPoint(5, 2, 1, 0, true));
    const QString plane = path(QStringLiteral("plane.cgns"));
    // Writes the zone without a Z array, so the loader has to supply zero for it.
    planar.withoutZ = true;
    QVERIFY(cgnsfixtures::writeStructured(plane, {planar}));
    QCOMPARE(cgnsfixtures::cgnsCheck(plane), QString());
    auto flat = makeGrid(plane, 0, IVector3D(5, 2, 1), false);
    QCOMPARE(reader.loadStructuredGrid(flat.get()), 0);
    for (long long j = 1; j <= 2; ++j)
        for (long long i = 1; i <= 5; ++i)
            QCOMPARE(flat->getP(i, j, 1), analyticPoint(i, j, 1, 0, false));
}

void TestStructuredGridIO::cgnsFieldNamesAndSummary()
{
    const QString file = path(QStringLiteral("fields.cgns"));
    cgnsfixtures::SStructuredZone a, b, c;
    a.size = IVector3D(2, 2, 2);
    a.fields = QStringList{"Density", "Pressure"};
    b.size = IVector3D(3, 2, 2);
    // The sizes of the three zones differ, so the summary below can be checked for their order.
    c.size = IVector3D(2, 3, 2);
    c.fields = QStringList{"Pressure", "Mach"};
    QVERIFY(cgnsfixtures::writeStructured(file, {a, b, c}));
    QCOMPARE(cgnsfixtures::cgnsCheck(file), QString());

    // Names are merged in order of first appearance, and Pressure, present in the first and third
    // zones, is listed once.
    QCOMPARE(CGridIO::getCgnsStructuredFieldNames(file), (QStringList{"Density", "Pressure", "Mach"}));
    // With an index, counted from 0, the names are those of that zone alone. The second zone has
    // no fields and index 3 does not exist; both give an empty list.
    QCOMPARE(CGridIO::getCgnsStructuredFieldNames(file, 2), (QStringList{"Pressure", "Mach"}));
    QCOMPARE(CGridIO::getCgnsStructuredFieldNames(file, 1), QStringList());
    QCOMPARE(CGridIO::getCgnsStructuredFieldNames(file, 3), QStringList());
    CGridIO reader;
    // One zone with a field is enough, although the second zone has none.
    QVERIFY(reader.HasFlowSolution(file));

    const QString plain = path(QStringLiteral("nofields.cgns"));
    QVERIFY(cgnsfixtures::writeStructured(plain, {b}));
    QVERIFY(!reader.HasFlowSolution(plain));
    // A file that does not exist counts as having no solution and raises no error.
    QVERIFY(!reader.HasFlowSolution(path(QStringLiteral("absent.cgns"))));

    const SCgnsStructuredInfo info = CGridIO::getCgnsStructuredInfo(file);
    QVERIFY(info.isOpened);
    QCOMPARE(info.cellDimension, 3);
    QCOMPARE(info.physicalDimension, 3);
    QCOMPARE(info.zoneSizeList, (QVector<IVector3D>{a.size, b.size, c.size}));
    QCOMPARE(info.fieldNameList, (QStringList{"Density", "Pressure", "Mach"}));
    QVector<IVector3D> cached;
    // Once the summary has been read, the zone sizes are in the grid manager, where others find
    // them without opening the file.
    QVERIFY(GridManager()->getCachedGridDimensions(file, cached));
    QCOMPARE(cached, info.zoneSizeList);

    const QString missing = path(QStringLiteral("missing.cgns"));
    const SCgnsStructuredInfo none = CGridIO::getCgnsStructuredInfo(missing);
    QVERIFY(!none.isOpened);
    QVERIFY(none.zoneSizeList.isEmpty() && none.fieldNameList.isEmpty());
    // A file that could not be opened must not leave an empty entry in that cache, which would
    // look like a file without zones.
    QVERIFY(!GridManager()->getCachedGridDimensions(missing, cached));
}

void TestStructuredGridIO::unstructuredZoneCounts_data()
{
    QTest::addColumn<QVector<int>>("sectionTypes");
    QTest::addColumn<QVector<int>>("sectionCounts");
    QTest::addColumn<int>("coordinateArrays");
    QTest::addColumn<long long>("cells");
    QTest::addColumn<int>("coordinates");
    QTest::addColumn<bool>("typed");
    QTest::addColumn<int>("total");
    // TETRA_4 10, TRI_3 5, HEXA_8 17, MIXED 20, PYRA_5 12, PENTA_6 14, QUAD_4 7.
    QTest::newRow("volume sections counted, faces not") << QVector<int>{10, 5, 17} << QVector<int>{100, 50, 10} << 3
                                                        << 110LL << 3 << true << 0;
    // 4 pyramids and 6 prisms make 10 cells; the 9 quadrilaterals are faces and do not count.
    QTest::newRow("pyramids and prisms count") << QVector<int>{12, 14, 7} << QVector<int>{4, 6, 9} << 3 << 10LL << 3
                                               << true << 0;
    // A mixed section does not tell its cell kinds by its type, so the 77 declared for the zone is
    // taken and the section sizes 8 and 3 are not used.
    QTest::newRow("mixed layout takes the declared count") << QVector<int>{20, 5} << QVector<int>{8, 3} << 3 << 77LL
                                                           << 3 << false << 0;
    // The count comes from the sections and is 0 here, even though the zone declares 77 cells.
    QTest::newRow("no sections") << QVector<int>{} << QVector<int>{} << 3 << 0LL << 3 << true << 0;
    // The counts are still read, but the coordinate count becomes -1 and the total returns 5
    // instead of 0.
    QTest::newRow("two coordinate arrays are not supported") << QVector<int>{10} << QVector<int>{5} << 2 << 5LL << -1
                                                             << true << 5;
}

void TestStructuredGridIO::unstructuredZoneCounts()
{
    QFETCH(QVector<int>, sectionTypes);
    QFETCH(QVector<int>, sectionCounts);
    QFETCH(int, coordinateArrays);
    QFETCH(long long, cells);
    QFETCH(int, coordinates);
    QFETCH(bool, typed);
    QFETCH(int, total);
    // Every row has a file of its own, since counts are cached by file name.
    const QString file = path(QStringLiteral("counts_%1.cgns").arg(QTest::currentDataTag()).replace(' ', '_'));
    QVector<cgnsfixtures::SSection> sections;
    for (int n = 0; n < sectionTypes.size(); ++n)
        sections.append({sectionTypes[n], sectionCounts[n]});
    QVERIFY(cgnsfixtures::writeUnstructured(file, 20, sections, coordinateArrays, 77));

    CGridIO reader;
    {
        // The CGNS library keeps global state, so the file is opened, read and closed under one
        // lock. The mutex is recursive, so a reader method that takes it again on this thread does
        // not block.
        std::lock_guard<std::recursive_mutex> lock(CGridIO::cgnsIOMutex());
        int fn = -1;
        QVERIFY(reader.OpenFile(&fn, file));
        QCOMPARE(reader.isTypedFormatReader(fn, 1, 1), typed);
        QCOMPARE(reader.GetSectionsAmount(fn, 1, 1), sections.size());
        // Starting at -1, a count that is never set cannot be mistaken for a zone without cells.
        long long v = -1, c = -1;
        int coords = 0;
        // Base and zone count from 1, as they do in the CGNS library.
        QVERIFY(reader.ReadZoneCountsFromOpenFile(fn, 1, 1, v, c, coords));
        QCOMPARE(v, 20LL);
        QCOMPARE(c, cells);
        QCOMPARE(coords, coordinates);
        // Stores the counts of the open file with the grid manager; the lookup after the close
        // finds them there.
        reader.HarvestCgnsZoneCounts(fn, file);
        cg_close(fn);
    }
    qint64 v = 0, c = 0;
    int coords = 0;
    QVERIFY(GridManager()->getCgnsZoneCounts(file, 1, 1, v, c, coords));
    QCOMPARE(c, cells);

    long long vertices = 0, cellSum = 0;
    int coordinateCount = 0;
    // The sums are filled in even when the return value is 5, so the two checks that follow hold
    // for the row with two coordinate arrays as well.
    QCOMPARE(reader.GetTotalNodesAmount(vertices, cellSum, coordinateCount, {file}, 1, 1), total);
    QCOMPARE(vertices, 20LL);
    QCOMPARE(cellSum, cells);
    long long directVertices = 0, directCells = 0;
    // The form without a coordinate count does not judge the arrays and returns 0 for every row.
    QCOMPARE(reader.GetTotalNodesAmount(directVertices, directCells, {file}, 1, 1), 0);
    QCOMPARE(directCells, cells);
}

void TestStructuredGridIO::zoneCountsSumOverFilesAndFollowChanges()
{
    QStringList files;
    for (int n = 0; n < 3; ++n) {
        files << path(QStringLiteral("series-%1.cgns").arg(n));
        // File n gets 10 + n vertices, 4 + n tetrahedra and 3 - n coordinate arrays.
        QVERIFY(cgnsfixtures::writeUnstructured(files.last(), 10 + n, {{10, 4 + n}}, 3 - n, 0));
    }
    QCOMPARE(cgnsfixtures::cgnsCheck(files[0]), QString());
    CGridIO reader;
    long long vertices = 0, cells = 0;
    int coordinates = 0;
    // Only the first file's coordinate count matters (the third has one array).
    QCOMPARE(reader.GetTotalNodesAmount(vertices, cells, coordinates, files, 1, 1), 0);
    // 10 + 11 + 12 vertices and 4 + 5 + 6 cells.
    QCOMPARE(vertices, 33LL);
    QCOMPARE(cells, 15LL);
    QCOMPARE(coordinates, 3);

    // A file that changed on disk is read again.
    QTest::qWait(20);
    QVERIFY(cgnsfixtures::writeUnstructured(files[1], 40, {{10, 9}, {17, 2}}, 3, 0));
    // Cleared so that the old sums cannot pass for the new ones.
    vertices = cells = 0;
    QCOMPARE(reader.GetTotalNodesAmount(vertices, cells, coordinates, files, 1, 1), 0);
    // The middle file now adds 40 vertices and 9 + 2 = 11 cells; the other two contribute what
    // they did before.
    QCOMPARE(vertices, 10LL + 40 + 12);
    QCOMPARE(cells, 4LL + 11 + 6);

    vertices = cells = 0;
    // A file that is absent makes the call return 3, but what was summed before it stays: the 10
    // vertices of the first file. Callers must look at the result before using the sums.
    QCOMPARE(reader.GetTotalNodesAmount(vertices, cells, coordinates, {files[0], path("absent.cgns")}, 1, 1), 3);
    QCOMPARE(vertices, 10LL);
}

QTEST_GUILESS_MAIN(TestStructuredGridIO)
#include "tst_structuredgridio.moc"
