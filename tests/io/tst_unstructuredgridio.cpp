// Reading unstructured grids: CGNS zones written by cgnslib (typed and mixed
// sections, boundary conditions, several zones, a split case behind a
// FieldView layout, a gmsh tetrahedral mesh checked against VTK, layouts as
// other meshing programs write them: volume sections before boundary and
// line sections, 2D zones, several bases), corrupt files that must fail
// cleanly and say why, StarCD ASCII boundaries and the layout file lookups.
#include "support/cgnsfixtures.h"
#include "support/gridreadhelpers.h"

#include "core/debugger.h"
#include "io/dataservices.h"
#include "io/gridio.h"
#include "io/readfilesutils.h"
#include "model/gridcgns.h"
#include "model/gridmanager.h"
#include "model/gridstarcdascii.h"

#include "simulation/support/recordingdocumentgui.h"
#include "support/peers.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <memory>

#include <cgnslib.h>

namespace tst_unstructuredgridio {

using namespace cgnsfixtures;
using namespace gridtest;

namespace {

// Eight vertices of a unit cube.
SMeshZone cubeCorners()
{
    // Bit 0 of v gives x, bit 1 gives y and bit 2 gives z, so x runs fastest. For v = 6 (binary
    // 110) the point is (0, 1, 1). Connectivity lists count from 1, which makes this vertex node 7
    // there.
    SMeshZone mesh;
    for (int v = 0; v < 8; ++v) {
        mesh.x << (v & 1);
        mesh.y << ((v >> 1) & 1);
        mesh.z << ((v >> 2) & 1);
    }
    return mesh;
}

// One element of each volume type in its own typed section.
SMeshZone typedShapes()
{
    SMeshZone mesh = cubeCorners();
    // Because x runs fastest, a ring around a cube face swaps the last two ids: 1, 2, 4, 3 visits
    // (0,0,0), (1,0,0), (1,1,0), (0,1,0). Listing 1, 2, 3, 4 would give a self-crossing
    // quadrilateral. Tests index into this list by position, for example section 3 for the
    // hexahedron and 4 for the quadrilateral, so the order must stay.
    mesh.sections = {{"Tetra", CGNS_ENUMV(TETRA_4), 1, {1, 2, 3, 5}},
                     {"Pyra", CGNS_ENUMV(PYRA_5), 1, {1, 2, 4, 3, 5}},
                     {"Penta", CGNS_ENUMV(PENTA_6), 1, {1, 2, 3, 5, 6, 7}},
                     {"Hexa", CGNS_ENUMV(HEXA_8), 1, {1, 2, 4, 3, 5, 6, 8, 7}},
                     {"Bottom", CGNS_ENUMV(QUAD_4), 1, {1, 2, 4, 3}}};
    // The four volume sections hold one element each and take numbers 1 to 4, so the quadrilateral
    // is element 5 and the patch is the range 5 to 5.
    mesh.boundaries = {{"floor", 5, 5, false}};
    // This is the cell count the zone declares. The boundary quadrilateral is an element but not a
    // cell, so it is not counted.
    mesh.cells = 4;
    return mesh;
}

// Mixed layout: boundary sections inlet and outlet, then 3 tetrahedra and 2
// pyramids in one MIXED section.
SMeshZone mixedZone()
{
    SMeshZone mesh = cubeCorners();
    const int tri = CGNS_ENUMV(TRI_3);
    const int tet = CGNS_ENUMV(TETRA_4);
    const int pyr = CGNS_ENUMV(PYRA_5);
    // In a MIXED list the type code stands in front of the nodes of its element, so {tri, 1, 2, 3,
    // tri, 2, 4, 3} is two triangles in eight entries. No boundary conditions are set here; the
    // tests expect the patches to take the section names inlet and outlet.
    mesh.sections = {{"inlet", CGNS_ENUMV(MIXED), 2, {tri, 1, 2, 3, tri, 2, 4, 3}},
                     {"outlet", CGNS_ENUMV(MIXED), 1, {tri, 5, 6, 7}},
                     {"Cells", CGNS_ENUMV(MIXED), 5,
                      {tet, 1, 2, 3, 5, tet, 2, 4, 3, 8, tet, 5, 6, 7, 2, pyr, 1, 2, 4, 3, 5, pyr, 5, 6, 8, 7, 4}}};
    mesh.cells = 5;
    return mesh;
}

// What cgnslib's own walk of a zone finds: per element type, the elements
// of the base's cell dimension, and the sum of their node ids (counted from
// 0). Element dimensions here are those of the linear types the fixtures use.
struct SCellWalk
{
    // Keyed by the CGNS element type code, with the number of elements found as value.
    QMap<int, int> perType;
    // A sum does not depend on the order of cells or nodes. It exposes ids that are shifted or
    // taken from the wrong element, but not two nodes exchanged within a cell; tests that compare
    // exact node lists cover that.
    qint64 nodeSum = 0;
    bool ok = false;
};

// Reads the file through cgnslib alone, without the project's reader, so that the two results can
// be held against each other. Base and zone count from 1, as in cgnslib.
SCellWalk cgnslibCellWalk(const QString& path, int base, int zone)
{
    // A type missing from this table gets dimension -1 in the lookup below and so does not match a
    // cell dimension. A fixture that uses another element type as a cell needs an entry here, or
    // its cells go uncounted.
    const QHash<int, int> dimension{{CGNS_ENUMV(BAR_2), 1},  {CGNS_ENUMV(TRI_3), 2},   {CGNS_ENUMV(QUAD_4), 2},
                                    {CGNS_ENUMV(TETRA_4), 3}, {CGNS_ENUMV(PYRA_5), 3}, {CGNS_ENUMV(PENTA_6), 3},
                                    {CGNS_ENUMV(HEXA_8), 3}};
    SCellWalk walk;
    int fn = 0;
    // The early return leaves ok at false, which callers must check before they use the figures.
    if (cg_open(path.toUtf8().constData(), CG_MODE_READ, &fn) != CG_OK)
        return walk;
    // CGNS names have at most 32 characters, so 64 bytes leave room for the terminator.
    char name[64] = {0};
    int cellDimension = 0, physicalDimension = 0, sections = 0;
    bool ok = cg_base_read(fn, base, name, &cellDimension, &physicalDimension) == CG_OK
           && cg_nsections(fn, base, zone, &sections) == CG_OK;
    // Once a call fails, ok ends the loop, and the file is still closed below.
    for (int s = 1; s <= sections && ok; ++s) {
        CGNS_ENUMT(ElementType_t) type;
        cgsize_t first = 0, last = 0, size = 0;
        int boundary = 0, parent = 0;
        ok = cg_section_read(fn, base, zone, s, name, &type, &first, &last, &boundary, &parent) == CG_OK
          && cg_ElementDataSize(fn, base, zone, s, &size) == CG_OK;
        // At least one entry is allocated, so data() yields a usable pointer even for a size of 0.
        std::vector<cgsize_t> data(size_t(std::max<cgsize_t>(size, 1)));
        // A section of n elements has n + 1 start offsets, the last one marking the end. Elements
        // 5 to 8 give last - first + 2 = 5 offsets for 4 elements.
        std::vector<cgsize_t> offsets(size_t(last - first + 2));
        // MIXED elements vary in length, so cgnslib hands them out together with their offsets
        // through the poly call. Sections of a single type have a fixed length and use the plain
        // call.
        if (type == CGNS_ENUMV(MIXED))
            ok = ok && cg_poly_elements_read(fn, base, zone, s, data.data(), offsets.data(), nullptr) == CG_OK;
        else
            ok = ok && cg_elements_read(fn, base, zone, s, data.data(), nullptr) == CG_OK;
        // The position at moves through the flat list by itself; the offsets are not needed for
        // the walk. In a MIXED section reading the code already advances it by one, which leaves
        // it on the first node in both cases.
        for (cgsize_t e = 0, at = 0; ok && e <= last - first; ++e) {
            const int code = type == CGNS_ENUMV(MIXED) ? int(data[size_t(at++)]) : int(type);
            int nodes = 0;
            ok = cg_npe(CGNS_ENUMT(ElementType_t)(code), &nodes) == CG_OK;
            // In a 3D base this counts tetrahedra, pyramids, prisms and hexahedra and passes over
            // triangles, quadrilaterals and bars. In a 2D base the triangles and quadrilaterals
            // are the cells.
            if (dimension.value(code, -1) == cellDimension) {
                ++walk.perType[code];
                for (int n = 0; n < nodes; ++n)
                    walk.nodeSum += data[size_t(at + n)] - 1;
            }
            // This step is also taken for elements that were not counted. Without it the next code
            // would be read from the middle of a skipped element.
            at += nodes;
        }
    }
    // The close stands on the left of the && so that it runs even when the walk has failed; the
    // other way round a failed walk would leave the file open.
    walk.ok = cg_close(fn) == CG_OK && ok;
    return walk;
}

// The same figures from a loaded grid's cell records.
SCellWalk gridCellWalk(CGridCGNS* grid)
{
    // Fills in the same two figures from memory. Both walks use node ids counted from 0, so the
    // results can be compared directly.
    SCellWalk walk;
    const SCellConnectivity* records = grid->getCellRecords();
    for (qint64 c = 0; c < grid->getCellCount(); ++c) {
        ++walk.perType[records[c].elementType];
        // The points of a record count within its own piece, and pointOffset moves them to the
        // numbering of the whole grid. Point 4 with offset 8 is vertex 12.
        for (int n = 0; n < records[c].pointCount; ++n)
            walk.nodeSum += records[c].points[n] + records[c].pointOffset;
    }
    walk.ok = true;
    return walk;
}

QString readAll(const QString& path)
{
    // A file that cannot be opened gives an empty string, just like an empty file. The callers
    // look for a text in the result, so both cases fail their check.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString writeLayout(const QString& path, const QStringList& lines)
{
    // Returns the path so that the call can stand directly in a test row, or a null string when
    // the file cannot be written. With no lines the file holds the header and one blank line,
    // which is the empty layout case.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(QByteArray("FIELDVIEW LAYOUT 1\n") + lines.join(QLatin1Char('\n')).toUtf8() + "\n");
    return path;
}

struct SLoaded
{
    // Starts at -1, a value that none of the tests expects from a load.
    int result = -1;
    // The grid belongs to this struct. Pointers taken from it, such as the cell records, are valid
    // no longer than the SLoaded they came from.
    std::unique_ptr<CGridCGNS> grid;
};

SLoaded loadCgns(const QString& path, int zone)
{
    // Starts from a new grid on each call, so nothing read into an earlier grid carries over. What
    // is kept per file path outside the grid, such as the zone counts in GridManager(), does
    // survive between calls.
    SLoaded loaded;
    loaded.grid = std::make_unique<CGridCGNS>();
    loaded.grid->setData(path, zone, IVector3D(0, 1, 1), IVector3D(1, 1, 1), false);
    // The loader gets a plain pointer and ownership stays here. The grid is returned whatever the
    // result, so callers must test result before they rely on its contents.
    loaded.result = CGridIO().loadUnstructuredGrid(loaded.grid.get());
    return loaded;
}

QVector<int> polygonCounts(IGrid* grid)
{
    // The counts follow the order of the patches, the same order getBCNameList(false) uses, so
    // entry i belongs to name i.
    QVector<int> counts;
    for (const auto& polygons : grid->getBCPolygonList(false))
        counts << polygons.size();
    return counts;
}

QByteArray starRecord(long long number, double x, double y, double z, const char* end)
{
    // The number takes 15 columns and the three coordinates 16 each, 63 characters in total. With
    // "\n" a record has 64 bytes, with "\r\n" 65. rightJustified pads but does not cut, so a value
    // wider than its column would break the fixed length.
    QByteArray line = QByteArray::number(number).rightJustified(15, ' ');
    for (double v : {x, y, z})
        line += QByteArray::number(v, 'f', 6).rightJustified(16, ' ');
    return line + end;
}

} // namespace

// QtTest runs the private slots in the order of their declaration and calls a slot's _data
// function before the slot to build its rows. The tests share one temporary folder, so each needs
// file names of its own: a reused name would overwrite another test's file, and figures kept per
// path could leak between them.
class TestUnstructuredGridIO : public QObject
{
    Q_OBJECT

private slots:
    // QtTest recognises this name and runs it once before the tests.
    void initTestCase();

    void cgnsGridsLoad_data();
    void cgnsGridsLoad();
    void cellsAndPolygonsKeepTheirVertices();
    void corruptFilesFailCleanly_data();
    void corruptFilesFailCleanly();
    void staleCountsAreCaught();
    void verticesOfPiecesRead_data();
    void verticesOfPiecesRead();
    void gmshMeshAgreesWithVtk();
    void foreignLayoutsLoad_data();
    void foreignLayoutsLoad();
    void wellZoneCellsInFileOrder();
    void refusalsSayWhy_data();
    void refusalsSayWhy();
    void boundariesLeftOut_data();
    void boundariesLeftOut();
    void cellSurfaceIsTheMeshersBoundary();
    void fewerCellsThanDeclaredAreReported();
    void damagedCopiesFailCleanly();

    void starcdBoundaryLoads_data();
    void starcdBoundaryLoads();
    void foreignStarcdFilesAreRefused();

    void layoutLookups();
    void missingLayoutIsToldOnTheGuiThread();

private:
    // Builds a path inside the temporary folder; the file itself is not created.
    QString path(const QString& name) const { return m_dir.filePath(name); }
    // The folder and what was written to it are removed when the test object is destroyed.
    QTemporaryDir m_dir;
};

void TestUnstructuredGridIO::initTestCase()
{
    // This runs ahead of the first load. When a check in this slot fails, QtTest does not run the
    // test functions at all.
    installDataServices();
    QVERIFY(m_dir.isValid());
}

void TestUnstructuredGridIO::cgnsGridsLoad_data()
{
    // The polygons column holds one count per name, in the order of the names column. A lone -1 is
    // a marker: the test then takes the expected count from the cell surface of the loaded grid.
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("zone");
    QTest::addColumn<qint64>("vertices");
    QTest::addColumn<qint64>("cells");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QVector<int>>("polygons");

    // Two cells along each edge give 3 x 3 x 3 = 27 vertices and 8 cells, and a patch on one side
    // of the cube has 2 x 2 = 4 faces.
    const QString cube = path(QStringLiteral("cube.cgns"));
    QVERIFY(writeMesh(cube, {cubeZone(2, 0.0, {QStringLiteral("xmin"), QStringLiteral("Wall"),
                                                QStringLiteral("zmax")})}));
    // The names were passed as xmin, Wall, zmax. In a case-sensitive order capitals come before
    // small letters, so Wall moves to the front.
    QTest::newRow("hexahedra, names sorted case-sensitively")
        << cube << 1 << 27LL << 8LL << QStringList{"Wall", "xmin", "zmax"} << QVector<int>{4, 4, 4};

    // This row asks for zone 0, where the others ask for 1 or 2, and expects the content of the
    // file's single zone.
    const QString shapes = path(QStringLiteral("shapes.cgns"));
    QVERIFY(writeMesh(shapes, {typedShapes()}));
    QTest::newRow("one section per volume type") << shapes << 0 << 8LL << 4LL << QStringList{"floor"}
                                                 << QVector<int>{1};

    const QString mixed = path(QStringLiteral("mixed.cgns"));
    QVERIFY(writeMesh(mixed, {mixedZone()}));
    QTest::newRow("mixed sections") << mixed << 1 << 8LL << 5LL << QStringList{"inlet", "outlet"}
                                    << QVector<int>{2, 1};

    // Keeps the Cells section and drops inlet and outlet, so nothing in the zone can serve as a
    // patch.
    SMeshZone single = mixedZone();
    single.sections = {single.sections.last()};
    const QString mixedSingle = path(QStringLiteral("mixed-single.cgns"));
    QVERIFY(writeMesh(mixedSingle, {single}));
    // No boundary at all: the surface of the cells stands in for one.
    QTest::newRow("one mixed section holds only cells") << mixedSingle << 1 << 8LL << 5LL
                                                        << QStringList{CUnstructuredGrid::cellSurfaceName()}
                                                        << QVector<int>{-1};

    // Three cells along each edge give 4 x 4 x 4 = 64 vertices, 27 cells and 9 faces on the patch.
    // The first zone has other figures (8 vertices, 1 cell), so reading the wrong zone shows.
    SMeshZone second = cubeZone(3, 2.0, {QStringLiteral("inlet")});
    // Zones of one base need different names.
    second.name = "Zone2";
    const QString twoZones = path(QStringLiteral("two-zones.cgns"));
    QVERIFY(writeMesh(twoZones, {cubeZone(1, 0.0, {QStringLiteral("wall")}), second}));
    QTest::newRow("second zone") << twoZones << 2 << 64LL << 27LL << QStringList{"inlet"} << QVector<int>{9};

    // The files are written as part.t5 and part2-t5 while the layout lists part-t5 and part2.t5.
    // The load therefore succeeds only if the lookup tries the other form of the time step suffix.
    QVERIFY(writeMesh(path(QStringLiteral("part.t5.cgns")), {cubeZone(2, 0.0, {QStringLiteral("inlet")})}));
    QVERIFY(writeMesh(path(QStringLiteral("part2-t5.cgns")),
                      {cubeZone(1, 1.0, {QStringLiteral("inlet"), QStringLiteral("outlet")})}));
    const QString layout = writeLayout(path(QStringLiteral("split.fvlayout")),
                                       {QStringLiteral("part-t5.cgns"), QStringLiteral("part2.t5.cgns")});
    // The pieces add up: 27 + 8 vertices and 8 + 1 cells. Both have an inlet, which becomes one
    // patch of 4 + 1 = 5 polygons, while outlet comes from the second piece alone.
    QTest::newRow("layout of two pieces") << layout << 1 << 35LL << 9LL << QStringList{"inlet", "outlet"}
                                          << QVector<int>{5, 1};

    // Has the fixtures themselves checked, so that a badly written file is not mistaken for a
    // reader error. The layout is a text file and is passed over.
    for (const QString& file : {cube, shapes, mixed, twoZones, layout})
        if (file.endsWith(QLatin1String(".cgns")))
            QVERIFY2(cgnsCheck(file).isEmpty(), qPrintable(cgnsCheck(file)));
}

void TestUnstructuredGridIO::cgnsGridsLoad()
{
    QFETCH(QString, file);
    QFETCH(int, zone);
    QFETCH(qint64, vertices);
    QFETCH(qint64, cells);
    QFETCH(QStringList, names);
    QFETCH(QVector<int>, polygons);

    SLoaded loaded = loadCgns(file, zone);
    QCOMPARE(loaded.result, 0);
    QCOMPARE(loaded.grid->getPointCount(), vertices);
    QCOMPARE(loaded.grid->getCellCount(), cells);
    QCOMPARE(loaded.grid->getBCNameList(false), names);
    // Resolves the -1 marker: the single patch must hold as many polygons as cellSurface()
    // reports.
    if (polygons == QVector<int>{-1})
        QCOMPARE(polygonCounts(loaded.grid.get()), QVector<int>{int(loaded.grid->cellSurface().size())});
    else
        QCOMPARE(polygonCounts(loaded.grid.get()), polygons);
    // Every cell point is a vertex of the grid. The cell point list always
    // hands out a new array, which the caller releases each time.
    for (qint64 c = 0; c < cells; ++c) {
        qint64* buffer = nullptr;
        qint64 count = 0;
        const qint64 n = loaded.grid->getCellPointList(c, buffer, count);
        std::unique_ptr<qint64[]> owned(buffer);
        // The smallest volume cell is a tetrahedron with four points. The rows here hold volume
        // cells, so fewer points mean a misread record.
        QVERIFY(n >= 4);
        for (qint64 p = 0; p < n; ++p)
            QVERIFY(owned[p] >= 0 && owned[p] < vertices);
    }
}

void TestUnstructuredGridIO::cellsAndPolygonsKeepTheirVertices()
{
    // Two pieces: the second's cells and polygons follow the first's
    // vertices, and the coordinates land at the same offsets.
    const QString first = path(QStringLiteral("offset-a.cgns"));
    const QString second = path(QStringLiteral("offset-b.cgns"));
    QVERIFY(writeMesh(first, {typedShapes()}));
    QVERIFY(writeMesh(second, {mixedZone()}));
    // The layout mixes both layouts on purpose: each piece is read by its own.
    const QString layout = writeLayout(path(QStringLiteral("offsets.fvlayout")),
                                       {QStringLiteral("offset-a.cgns"), QStringLiteral("offset-b.cgns")});
    SLoaded loaded = loadCgns(layout, 1);
    QCOMPARE(loaded.result, 0);
    CGridCGNS* grid = loaded.grid.get();
    // Each piece has the eight cube corners, and the cells are 4 + 5 = 9. Records 0 to 3 come from
    // the first piece and 4 to 8 from the second.
    QCOMPARE(grid->getPointCount(), 16LL);
    QCOMPARE(grid->getCellCount(), 9LL);

    const SCellConnectivity* records = grid->getCellRecords();
    // Record 3 is the hexahedron, the fourth section of the first piece. Its file ids 1, 2, 4, 3,
    // 5, 6, 8, 7 appear lowered by one.
    QCOMPARE(records[3].elementType, int(CGNS_ENUMV(HEXA_8)));
    QCOMPARE(records[3].pointCount, 8);
    QCOMPARE(records[3].pointOffset, 0LL);
    QCOMPARE(QVector<qint64>(records[3].points, records[3].points + 8), (QVector<qint64>{0, 1, 3, 2, 4, 5, 7, 6}));
    // Record 8 is the last pyramid of the second piece, written as 5, 6, 8, 7, 4. Its points
    // remain local to the piece as 4, 5, 7, 6, 3, and the 8 vertices of the first piece appear in
    // pointOffset instead.
    QCOMPARE(records[8].elementType, int(CGNS_ENUMV(PYRA_5)));
    QCOMPARE(records[8].pointOffset, 8LL);
    QCOMPARE(QVector<qint64>(records[8].points, records[8].points + 5), (QVector<qint64>{4, 5, 7, 6, 3}));

    qint64* buffer = nullptr;
    qint64 capacity = 0;
    // Unlike the raw record, this call returns indices into the whole grid: local point 4 plus
    // offset 8 is 12.
    QCOMPARE(grid->getCellPointList(8, buffer, capacity), 5LL);
    QCOMPARE(buffer[0], 12LL);
    delete[] buffer;

    QCOMPARE(grid->getBCNameList(false), (QStringList{"floor", "inlet", "outlet"}));
    const BCPolygonList& polygons = grid->getBCPolygonList(false);
    // Polygons carry no separate offset, so they must already hold indices into the whole grid.
    // The outlet triangle 5, 6, 7 of the second piece becomes 4, 5, 6 and, with 8 added, 12, 13,
    // 14.
    QCOMPARE(polygons[0], (QVector<QVector<qint64>>{{0, 1, 3, 2}}));
    QCOMPARE(polygons[2], (QVector<QVector<qint64>>{{12, 13, 14}}));
    // Vertex 7 of the second piece is (0, 1, 1).
    DVector3D p = grid->getP(qint64(8 + 6));
    QCOMPARE(p.x, 0.0);
    QCOMPARE(p.y, 1.0);
    QCOMPARE(p.z, 1.0);
}

void TestUnstructuredGridIO::corruptFilesFailCleanly_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("expected");

    // QVERIFY2 returns from the lambda, not from the surrounding function. If a file cannot be
    // written, the failure is recorded, that row is missing, and the next add still runs.
    auto add = [this](const char* row, const char* name, const SMeshZone& mesh, int expected) {
        const QString file = path(QString::fromLatin1(name));
        QVERIFY2(writeMesh(file, {mesh}), row);
        QTest::newRow(row) << file << expected;
    };
    SMeshZone single = typedShapes();
    single.singlePrecision = true;
    add("single-precision coordinates", "bad-single.cgns", single, 3);
    SMeshZone farNode = typedShapes();
    // Entry 7 is the last node of the hexahedron. The zone has eight vertices, so 9 is the first
    // id past the end.
    farNode.sections[3].connectivity[7] = 9;
    add("typed cell node beyond the vertices", "bad-typed-node.cgns", farNode, 3);
    SMeshZone farFace = typedShapes();
    // Ids start at 1, so 0 would turn into index -1 once lowered by one.
    farFace.sections[4].connectivity[0] = 0;
    add("boundary face node zero", "bad-face-node.cgns", farFace, 3);
    for (int code : {99, 0, int(CGNS_ENUMV(MIXED)), int(CGNS_ENUMV(HEXA_8))}) {
        // The last two: a MIXED code inside the list, and a code whose nodes
        // run past the end of the list.
        const QString file = path(QStringLiteral("bad-code-%1.cgns").arg(code));
        QVERIFY(writeMesh(file, {mixedZone()}));
        // The Cells list has 27 entries, with type codes at 0, 5, 10, 15 and 21. Entry 5 is the
        // code of the second tetrahedron. Entry 21 belongs to the last pyramid: a hexahedron there
        // asks for 8 nodes while 5 entries follow.
        QVERIFY(patchConnectivity(file, "Cells", code == int(CGNS_ENUMV(HEXA_8)) ? 21 : 5, code));
        QTest::addRow("mixed element code %d", code) << file << 3;
    }
    SMeshZone farMixed = mixedZone();
    // Entry 0 is the type code, so entry 1 is the first node of the first tetrahedron.
    farMixed.sections[2].connectivity[1] = 100;
    add("mixed cell node beyond the vertices", "bad-mixed-node.cgns", farMixed, 3);
    SMeshZone farPatch = mixedZone();
    // This is the second node of the first inlet triangle, which puts the error in a boundary
    // section while the cells stay valid.
    farPatch.sections[0].connectivity[2] = -4;
    add("mixed boundary node negative", "bad-patch-node.cgns", farPatch, 3);

    QTest::newRow("empty layout") << writeLayout(path(QStringLiteral("empty.fvlayout")), {}) << 3;
    QTest::newRow("layout naming a missing piece")
        << writeLayout(path(QStringLiteral("missing.fvlayout")), {QStringLiteral("absent.cgns")}) << 3;
    const QString text = path(QStringLiteral("notes.cgns"));
    QFile notes(text);
    if (notes.open(QIODevice::WriteOnly))
        notes.write("not a grid, just words\n");
    // Closing writes the text out before the test opens the file by its path.
    notes.close();
    // The name ends in .cgns but the content is plain text. This row expects 5, where the others
    // in this table expect 3.
    QTest::newRow("not a grid file") << text << 5;
    // A missing file is a failed load, so the grid is not retried on every read.
    QTest::newRow("missing file") << path(QStringLiteral("nothing.cgns")) << 3;
}

void TestUnstructuredGridIO::corruptFilesFailCleanly()
{
    QFETCH(QString, file);
    QFETCH(int, expected);
    SLoaded loaded = loadCgns(file, 1);
    QCOMPARE(loaded.result, expected);
}

void TestUnstructuredGridIO::staleCountsAreCaught()
{
    // Counts cached for an earlier version of the file: too few fail the
    // load, too many are read down to what the file holds.
    const QString file = path(QStringLiteral("stale.cgns"));
    QVERIFY(writeMesh(file, {cubeZone(2, 0.0, {QStringLiteral("wall")})}));
    // The file really holds 27 vertices and 8 cells; here it is said to have 5 cells. The counts
    // are stored under the file's path and must be in place before the load that is to use them.
    GridManager()->setCgnsZoneCounts(file, 1, 1, 27, 5, 3);
    QCOMPARE(loadCgns(file, 1).result, 3);
    // Now the cells are right and the vertices are too few, 20 instead of 27.
    GridManager()->setCgnsZoneCounts(file, 1, 1, 20, 8, 3);
    QCOMPARE(loadCgns(file, 1).result, 3);
    // Too many cells, 12 instead of 8, is the harmless direction: the load succeeds and the grid
    // ends up with the 8 cells that were read.
    GridManager()->setCgnsZoneCounts(file, 1, 1, 27, 12, 3);
    SLoaded loaded = loadCgns(file, 1);
    QCOMPARE(loaded.result, 0);
    QCOMPARE(loaded.grid->getCellCount(), 8LL);
}

void TestUnstructuredGridIO::verticesOfPiecesRead_data()
{
    QTest::addColumn<long long>("vertices");
    QTest::addColumn<bool>("firstMissing");
    QTest::addColumn<int>("result");
    QTest::newRow("two pieces of eight vertices") << 16LL << false << 0;
    // The first piece takes 8 of the 12 places and leaves 4, too few for the 8 vertices of the
    // second.
    QTest::newRow("room for fewer than the pieces hold") << 12LL << false << 3;
    QTest::newRow("first piece missing") << 16LL << true << 5;
}

void TestUnstructuredGridIO::verticesOfPiecesRead()
{
    QFETCH(long long, vertices);
    QFETCH(bool, firstMissing);
    QFETCH(int, result);
    // Two single-cube pieces, the second shifted by 2 along x: vertex v of a
    // piece lies at (v % 2 + shift, v / 2 % 2, v / 4).
    const QString a = path(QStringLiteral("vertices-a.cgns"));
    const QString b = path(QStringLiteral("vertices-b.cgns"));
    QVERIFY(writeMesh(a, {cubeZone(1, 0.0, {})}));
    QVERIFY(writeMesh(b, {cubeZone(1, 2.0, {})}));
    // The replacement name is one that no test writes. The second piece stays valid, so the
    // missing first one alone decides the result.
    const QStringList files{firstMissing ? path(QStringLiteral("vertices-none.cgns")) : a, b};

    CGridCGNS grid;
    grid.setData(a, 1, IVector3D(0, 1, 1), IVector3D(1, 1, 1), false);
    QMap<QString, long long> offsets;
    // Calls the vertex step directly, without reading cells or patches. The vertex count is passed
    // in and must cover what the pieces hold together; offsets is filled by the call.
    QCOMPARE(CGridIO().ReadVertices(&grid, vertices, files, 1, 1, offsets), result);
    // After a failure nothing is promised about the coordinates or the offsets, so the checks end
    // here.
    if (result != 0)
        return;
    QCOMPARE(grid.getDimension(), IVector3D(3, 1, 1));
    // Each file maps to the index of its first vertex in the joined arrays. The second piece
    // starts at 8, right behind the first.
    QCOMPARE(offsets, (QMap<QString, long long>{{a, 0}, {b, 8}}));
    const double* x = grid.getDoubleVec(AXIS_X);
    const double* y = grid.getDoubleVec(AXIS_Y);
    const double* z = grid.getDoubleVec(AXIS_Z);
    for (int n = 0; n < 16; ++n) {
        // The index within the piece. For n = 13 it is 5, which gives x = 1 + 2 = 3, y = 0 and z =
        // 1.
        const int v = n % 8;
        QCOMPARE(x[n], double(v % 2) + (n < 8 ? 0.0 : 2.0));
        QCOMPARE(y[n], double(v / 2 % 2));
        QCOMPARE(z[n], double(v / 4));
    }
}

void TestUnstructuredGridIO::gmshMeshAgreesWithVtk()
{
    const QString gmsh = QStandardPaths::findExecutable(QStringLiteral("gmsh"));
    REQUIRE_PEER(!gmsh.isEmpty(), "gmsh on the PATH");
    const QString geo = path(QStringLiteral("box.geo"));
    // The box has six faces. Inlet and outlet take one each and wall the other four, so the whole
    // surface of the mesh belongs to one of the three patches.
    QVERIFY(writeFile(geo, "SetFactory(\"OpenCASCADE\");\nBox(1) = {0, 0, 0, 1, 2, 1};\n"
                           "Mesh.MeshSizeMax = 0.4;\nPhysical Volume(\"fluid\") = {1};\n"
                           "Physical Surface(\"inlet\") = {1};\nPhysical Surface(\"outlet\") = {2};\n"
                           "Physical Surface(\"wall\") = {3, 4, 5, 6};\n"));
    const QString msh = path(QStringLiteral("box.msh"));
    QProcess mesher;
    // The option -3 asks for a volume mesh. The format is named explicitly because readGmshMesh
    // has to parse the file that comes out.
    mesher.start(gmsh, {QStringLiteral("-3"), QStringLiteral("-format"), QStringLiteral("msh2"),
                        QStringLiteral("-o"), msh, geo});
    QVERIFY(mesher.waitForFinished(120000));
    QCOMPARE(mesher.exitCode(), 0);
    SMeshZone mesh;
    QVERIFY(readGmshMesh(msh, mesh));
    const QString file = path(QStringLiteral("box.cgns"));
    QVERIFY(writeMesh(file, {mesh}));
    QVERIFY2(cgnsCheck(file).isEmpty(), qPrintable(cgnsCheck(file)));

    SLoaded loaded = loadCgns(file, 1);
    QCOMPARE(loaded.result, 0);
    QCOMPARE(loaded.grid->getPointCount(), qint64(mesh.x.size()));
    QCOMPARE(loaded.grid->getCellCount(), qint64(mesh.cells));
    QCOMPARE(loaded.grid->getBCNameList(false), (QStringList{"inlet", "outlet", "wall"}));
    // Sections 1 to 3 are the surface groups. They were written in the order inlet, outlet, wall,
    // which is also the sorted order of the names, so the counts line up with the patches.
    QCOMPARE(polygonCounts(loaded.grid.get()), (QVector<int>{mesh.sections[1].elements,
                                                           mesh.sections[2].elements,
                                                           mesh.sections[3].elements}));

    // cgnslist's zone size record and VTK's reader see the same counts.
    QProcess list;
    list.start(QStringLiteral("cgnslist"), {QStringLiteral("-d"), file, QStringLiteral("/Base/Zone")});
    QVERIFY(list.waitForFinished(60000));
    const QByteArray listing = list.readAllStandardOutput();
    // A weak check on purpose-made text: the listing merely has to contain the vertex count. The
    // exact comparison follows with VTK.
    QVERIFY2(listing.contains(QByteArray::number(mesh.x.size())), listing.constData());
    REQUIRE_PYTHON_MODULES("vtk");
    QString output;
    QVERIFY2(runPython({QStringLiteral(ORVEL_SOURCE_DIR "/tests/io/vtk_cgns_counts.py"), file}, output),
             qPrintable(output));
    // The script prints two numbers with a blank between them, first the points and then the
    // cells.
    const QStringList counts = output.trimmed().split(QLatin1Char(' '));
    QCOMPARE(counts.size(), 2);
    QCOMPARE(counts[0].toLongLong(), loaded.grid->getPointCount());
    QCOMPARE(counts[1].toLongLong(), loaded.grid->getCellCount());
}

void TestUnstructuredGridIO::foreignLayoutsLoad_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("base");
    QTest::addColumn<qint64>("vertices");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QVector<int>>("polygons");
    // What the zone's BC name query adds from zones 1 of other bases.
    QTest::addColumn<QStringList>("otherBases");

    // Sorted by name, as the grid returns them. The test compares whole lists, so order matters
    // here and in the counts below.
    const QStringList wellNames{"top", "well", "xmax", "xmin", "ymax", "ymin", "zmin"};
    // These add up with the element numbers: 8 cells are 1 to 8, the 45 faces (5 + 5 x 8) are 9 to
    // 53, and the two bars of well are 54 and 55. The refusal test relies on the same numbering in
    // its messages.
    const QVector<int> wellPolygons{5, 2, 8, 8, 8, 8, 8};
    const QString well = path(QStringLiteral("well.cgns"));
    QVERIFY(writeMesh(well, {wellZone()}));
    QTest::newRow("volume MIXED sections first, a line section last") << well << 1 << 27LL << wellNames
                                                                      << wellPolygons << QStringList{};

    // The 2 is the cell dimension of the base. It makes triangles and quadrilaterals the cells and
    // leaves the bars as patches, here two bars each for bottom and top.
    SMeshBase planarTyped{"Surface", 2, {planarZone(false)}};
    const QString typed2d = path(QStringLiteral("planar-typed.cgns"));
    QVERIFY(writeMeshBases(typed2d, {planarTyped}));
    QTest::newRow("2D zone, typed") << typed2d << 1 << 9LL << QStringList{"bottom", "top"} << QVector<int>{2, 2}
                                    << QStringList{};

    SMeshBase planarMixed{"Surface", 2, {planarZone(true)}};
    const QString mixed2d = path(QStringLiteral("planar-mixed.cgns"));
    QVERIFY(writeMeshBases(mixed2d, {planarMixed}));
    QTest::newRow("2D zone, mixed") << mixed2d << 1 << 9LL << QStringList{"bottom", "top"} << QVector<int>{2, 2}
                                    << QStringList{};

    // Each base's zone 1 ends with a line section; the grid is base 1's.
    const QString twoBases = path(QStringLiteral("two-bases.cgns"));
    // The planar zone has patches bottom and top. The well zone already has a top, so bottom is
    // the one name the second base adds.
    QVERIFY(writeMeshBases(twoBases, {{"Volume", 3, {wellZone()}}, planarMixed}));
    QTest::newRow("two bases, each zone ending with lines") << twoBases << 1 << 27LL << wellNames << wellPolygons
                                                           << QStringList{"bottom"};

    // Typed zones 1 of two bases: cells and faces of the second base index
    // vertices the grid does not hold, so they stay out.
    SMeshBase otherCube{"Other", 3, {cubeZone(1, 5.0, {QStringLiteral("elsewhere")})}};
    const QString typedBases = path(QStringLiteral("two-typed-bases.cgns"));
    // The second base has 8 vertices and a patch of its own. The loaded grid must keep to the 27
    // vertices and the wall of the first, while the name query does report elsewhere.
    QVERIFY(writeMeshBases(typedBases, {{"Base", 3, {cubeZone(2, 0.0, {QStringLiteral("wall")})}}, otherCube}));
    QTest::newRow("two bases, typed") << typedBases << 1 << 27LL << QStringList{"wall"} << QVector<int>{4}
                                      << QStringList{"elsewhere"};

    for (const QString& file : {well, typed2d, mixed2d, twoBases, typedBases})
        QVERIFY2(cgnsCheck(file).isEmpty(), qPrintable(file + QLatin1Char(' ') + cgnsCheck(file)));
}

void TestUnstructuredGridIO::foreignLayoutsLoad()
{
    QFETCH(QString, file);
    QFETCH(int, base);
    QFETCH(qint64, vertices);
    QFETCH(QStringList, names);
    QFETCH(QVector<int>, polygons);
    QFETCH(QStringList, otherBases);

    SLoaded loaded = loadCgns(file, 1);
    QCOMPARE(loaded.result, 0);
    // An empty text means that there is nothing to report for this file, neither a failure nor a
    // shortfall in cells.
    QCOMPARE(CGridIO::getLoadFailure(file), QString());
    QCOMPARE(loaded.grid->getPointCount(), vertices);
    QCOMPARE(loaded.grid->getBCNameList(false), names);
    QCOMPARE(polygonCounts(loaded.grid.get()), polygons);
    const SCellWalk expected = cgnslibCellWalk(file, base, 1);
    QVERIFY(expected.ok);
    // Two empty walks would compare as equal, so this makes sure that cells were found before the
    // comparison counts for anything.
    QVERIFY(!expected.perType.isEmpty());
    const SCellWalk read = gridCellWalk(loaded.grid.get());
    QCOMPARE(read.perType, expected.perType);
    QCOMPARE(read.nodeSum, expected.nodeSum);
    qint64 cells = 0;
    // Adds up the types to get the expected number of cells, so the table needs no column for it.
    for (int count : expected.perType)
        cells += count;
    QCOMPARE(loaded.grid->getCellCount(), cells);
    // VTK's CGNS reader sees the same vertices and cells.
    REQUIRE_PYTHON_MODULES("vtk");
    QString output;
    QVERIFY2(runPython({QStringLiteral(ORVEL_SOURCE_DIR "/tests/io/vtk_cgns_counts.py"), file}, output),
             qPrintable(output));
    // The whole output must match, such as "27 8" for the well zone. In the files with two bases
    // the figures expected are again those of the first base alone.
    QCOMPARE(output.trimmed(), QStringLiteral("%1 %2").arg(vertices).arg(cells));

    // The name queries agree with the loaded grid.
    QSet<QString> zoneNames;
    // The query takes a zone number but no base, so it gathers the names of zone 1 in the bases of
    // the file. The grid above holds the patches of one base, which is why otherBases is added.
    CGridIO().GetBCNamesForUnstructuredZone(file, 1, zoneNames);
    const QStringList all = names + otherBases;
    QCOMPARE(zoneNames, QSet<QString>(all.begin(), all.end()));
}

void TestUnstructuredGridIO::wellZoneCellsInFileOrder()
{
    // The cells are the volume elements in file order, the line section's
    // bars are a patch of two-vertex polygons.
    const QString file = path(QStringLiteral("well-order.cgns"));
    QVERIFY(writeMesh(file, {wellZone()}));
    SLoaded loaded = loadCgns(file, 1);
    QCOMPARE(loaded.result, 0);
    const SCellConnectivity* records = loaded.grid->getCellRecords();
    QVector<int> types;
    for (qint64 c = 0; c < loaded.grid->getCellCount(); ++c)
        types << records[c].elementType;
    const int tet = CGNS_ENUMV(TETRA_4), pyr = CGNS_ENUMV(PYRA_5), pen = CGNS_ENUMV(PENTA_6),
              hex = CGNS_ENUMV(HEXA_8);
    // Elements 1 to 4 come from the first section and 5 to 8 from the second. Types alternate
    // within a section, so a reader that grouped cells by type would fail here.
    QCOMPARE(types, (QVector<int>{tet, pyr, tet, pyr, pen, hex, pen, hex}));
    QVector<qint64> hexahedron;
    // The fixture counts nodes from 1 and the records from 0. Record 5 is the first hexahedron in
    // the list of types above.
    for (int node : hexNodes(5))
        hexahedron << node - 1;
    QCOMPARE(QVector<qint64>(records[5].points, records[5].points + 8), hexahedron);
    const BCPolygonList& polygons = loaded.grid->getBCPolygonList(false);
    // Index 1 is well, second in the sorted names. The two bars share vertex 13 and form a line
    // from 4 to 22.
    QCOMPARE(polygons[1], (QVector<QVector<qint64>>{{4, 13}, {13, 22}}));
}

void TestUnstructuredGridIO::refusalsSayWhy_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("reason");

    // As in the other tables, a failed write ends the lambda alone and leaves its row out. The
    // reason is a part of the expected message, not its full text.
    auto add = [this](const char* row, const char* name, const QVector<SMeshBase>& bases, const QString& reason) {
        const QString file = path(QString::fromLatin1(name));
        QVERIFY2(writeMeshBases(file, bases), row);
        QTest::newRow(row) << file << reason;
    };
    SMeshZone facesOnly = wellZone();
    // Removes the two volume sections and leaves the face sections and the line, so a base of cell
    // dimension 3 has no cells to offer.
    facesOnly.sections.remove(0, 2);
    add("mixed zone without volume sections", "why-novolume-mixed.cgns", {{"Base", 3, {facesOnly}}},
        QStringLiteral("mixed layout, base 1 zone 1: no section holds elements of the zone's cell dimension 3"));
    SMeshZone trianglesOnly = planarZone(false);
    // With the boundary conditions gone, the triangles and quadrilaterals of a planar zone stand
    // in a base of cell dimension 3. The message must list the sections with their types, so the
    // reader of it sees what was there instead of cells.
    trianglesOnly.boundaries.clear();
    add("3D typed zone of faces only", "why-novolume-typed.cgns", {{"Base", 3, {trianglesOnly}}},
        QStringLiteral("typed layout, base 1 zone 1: no section holds elements of the zone's cell dimension 3 "
                       "that can be read as cells (sections: Tris TRI_3, Quads QUAD_4, bottom BAR_2, top BAR_2)"));

    SMeshZone farTyped = cubeZone(2, 0.0, {QStringLiteral("wall")});
    // A hexahedron has 8 nodes, so entry 13 is the sixth node of element 2, the element named in
    // the message.
    farTyped.sections[0].connectivity[13] = 99;
    add("typed node id out of range", "why-node-typed.cgns", {{"Base", 3, {farTyped}}},
        QStringLiteral("section 1 \"Cells\" (HEXA_8, elements 1-8): element 2 has node id 99 outside 1..27"));
    SMeshZone farMixed = wellZone();
    // PenHex starts with a prism in entries 0 to 6 and the code of a hexahedron in entry 7. Entry
    // 8 is the first node of that hexahedron, element 6, and 28 is one more than the 27 vertices.
    farMixed.sections[1].connectivity[8] = 28;
    add("mixed node id out of range", "why-node-mixed.cgns", {{"Base", 3, {farMixed}}},
        QStringLiteral("section 2 \"PenHex\" (MIXED, elements 5-8): element 6 has node id 28 outside 1..27"));
    SMeshZone farLine = wellZone();
    // Two bars of two nodes make four entries; the last one is the end of the second bar, element
    // 55.
    farLine.sections.last().connectivity[3] = 0;
    add("line node id zero", "why-node-line.cgns", {{"Base", 3, {farLine}}},
        QStringLiteral("section 9 \"well\" (BAR_2, elements 54-55): element 55 has node id 0 outside 1..27"));

    const QString cutMixed = path(QStringLiteral("why-cut-mixed.cgns"));
    QVERIFY(writeMesh(cutMixed, {wellZone()}));
    // Of 20 entries, element 5 uses 7 and element 6 uses 9. Entry 16 is the prism code of element
    // 7, and 3 entries remain for its 6 nodes.
    QVERIFY(truncateConnectivity(cutMixed, "PenHex", 20));
    QTest::newRow("truncated mixed section") << cutMixed
        << QStringLiteral("section 2 \"PenHex\" (MIXED, elements 5-8): element 7 (PENTA_6) needs 6 node ids, the "
                          "file holds 3 after it");
    const QString cutTyped = path(QStringLiteral("why-cut-typed.cgns"));
    QVERIFY(writeMesh(cutTyped, {cubeZone(2, 0.0, {QStringLiteral("wall")})}));
    // Eight hexahedra need 64 ids and 30 are left. For a section of one type cgnslib itself
    // refuses the read, so the message quotes its error.
    QVERIFY(truncateConnectivity(cutTyped, "Cells", 30));
    QTest::newRow("truncated typed section") << cutTyped
        << QStringLiteral("section 1 \"Cells\" (HEXA_8, elements 1-8): its connectivity cannot be read (Error in "
                          "recorded element connectivity array");
}

void TestUnstructuredGridIO::refusalsSayWhy()
{
    QFETCH(QString, file);
    QFETCH(QString, reason);

    const QString log = path(QStringLiteral("%1.log").arg(QFileInfo(file).baseName()));
    // The log file is set for this one load and reset right after, so the text searched below
    // belongs to this row. Its name comes from the grid file, which keeps the rows apart.
    Debugger()->setFileName(log);
    SLoaded loaded = loadCgns(file, 1);
    Debugger()->setFileName(QString());
    QCOMPARE(loaded.result, 3);
    const QString failure = CGridIO::getLoadFailure(file);
    // The stored failure may say more than the reason, so it is searched rather than compared. The
    // log, in turn, must contain the stored text in full.
    QVERIFY2(failure.contains(reason), qPrintable(failure));
    // The default debug level shows it.
    QVERIFY2(readAll(log).contains(failure), qPrintable(readAll(log)));
}

// Boundary conditions the reader cannot take (point lists, at Vertex) are
// left out of the grid's and of the names an import lists; the cells load,
// and the left-out ones are named with the reason, alike ones together.
void TestUnstructuredGridIO::boundariesLeftOut_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("kept");
    QTest::addColumn<QString>("leftOut");
    const QString rule = QStringLiteral("; only boundary conditions over face elements (FaceCenter) given as an "
                                        "element range (PointRange) can be read");

    const QString range = path(QStringLiteral("left-range.cgns"));
    SMeshZone rangeAtVertices = typedShapes();
    // The range 5 to 5 stays as it was, but now it counts vertices instead of faces, so the zone's
    // single boundary cannot be used.
    rangeAtVertices.boundaries[0].atVertices = true;
    QVERIFY(writeMesh(range, {rangeAtVertices}));
    QTest::newRow("element range at Vertex")
        << range << QStringList() << "boundary condition \"floor\" is located at Vertex" + rule;

    const QString lists = path(QStringLiteral("left-lists.cgns"));
    SMeshZone pointLists = cubeZone(2, 0.0, {QStringLiteral("wall")});
    // West and East are vertex lists, while Inlet is a list of two points that is not at Vertex.
    // The first and last numbers are 0 because the points are listed instead.
    pointLists.boundaries << SBoundary{"West", 0, 0, true, {1, 4, 7}} << SBoundary{"East", 0, 0, true, {3, 6, 9}}
                          << SBoundary{"Inlet", 0, 0, false, {2, 3}};
    QVERIFY(writeMesh(lists, {pointLists}));
    // West and East share a reason and are joined in one clause. Inlet comes first in the expected
    // text although it was added last, and the general rule appears once at the end.
    QTest::newRow("vertex point lists beside a face range")
        << lists << QStringList{QStringLiteral("wall")}
        << "boundary condition \"Inlet\" is a PointList of 2 points; boundary conditions \"West\" and \"East\" "
           "are located at Vertex" + rule;

    const QString clean = path(QStringLiteral("left-none.cgns"));
    QVERIFY(writeMesh(clean, {typedShapes()}));
    QTest::newRow("nothing left out") << clean << QStringList{QStringLiteral("floor")} << QString();
}

void TestUnstructuredGridIO::boundariesLeftOut()
{
    QFETCH(QString, file);
    QFETCH(QStringList, kept);
    QFETCH(QString, leftOut);
    SLoaded loaded = loadCgns(file, 1);
    QCOMPARE(loaded.result, 0);
    QVERIFY(loaded.grid->getCellCount() > 0);
    // Without a boundary left, the grid keeps the surface of its cells.
    QCOMPARE(loaded.grid->getBCNameList(false),
             kept.isEmpty() ? QStringList{CUnstructuredGrid::cellSurfaceName()} : kept);
    QSet<QString> names;
    CGridIO().GetBCNamesForUnstructured(file, names);
    QCOMPARE(names, QSet<QString>(kept.begin(), kept.end()));
    // Emptied so that the second query has to supply the names itself.
    names.clear();
    CGridIO().GetBCNamesForUnstructuredZone(file, 1, names);
    QCOMPARE(names, QSet<QString>(kept.begin(), kept.end()));
    QCOMPARE(CGridIO().GetLeftOutForUnstructured(file), leftOut);
}

// The surface of the cells of a gmsh mesh whose boundaries are all left
// out: exactly the boundary triangles gmsh wrote, each once.
void TestUnstructuredGridIO::cellSurfaceIsTheMeshersBoundary()
{
    const QString folder = path(QStringLiteral("surface-gmsh"));
    QVERIFY(QDir().mkpath(folder));
    SMeshZone mesh;
    // Returns an empty text on success and otherwise the reason. The wording "not on the PATH" is
    // used below to tell a missing gmsh from a meshing that went wrong.
    const QString failure = meshWithGmsh(folder,
                                         "SetFactory(\"OpenCASCADE\");\nBox(1) = {0, 0, 0, 1, 2, 1};\n"
                                         "Mesh.MeshSizeMax = 0.5;\nPhysical Volume(\"fluid\") = {1};\n"
                                         "Physical Surface(\"skin\") = {1, 2, 3, 4, 5, 6};\n",
                                         mesh);
    REQUIRE_PEER(!failure.contains(QStringLiteral("not on the PATH")), "gmsh on the PATH");
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QSet<QVector<qint64>> triangles;
    // Triangle t takes entries 3t to 3t + 2. Its ids are lowered by one to match the grid and
    // sorted, so triangles compare equal whatever their starting corner or direction.
    for (int t = 0; t < mesh.sections[1].elements; ++t) {
        QVector<qint64> nodes;
        for (int n = 0; n < 3; ++n)
            nodes << mesh.sections[1].connectivity[3 * t + n] - 1;
        std::sort(nodes.begin(), nodes.end());
        triangles.insert(nodes);
    }
    // Replaces the usable patch by a point list at Vertex, which the reader leaves out. The grid
    // then falls back to the surface of its cells, the thing under test.
    mesh.boundaries = {{"skin", 0, 0, true, {1, 2, 3}}};
    const QString file = path(QStringLiteral("surface-gmsh.cgns"));
    QVERIFY(writeMesh(file, {mesh}));
    SLoaded loaded = loadCgns(file, 1);
    QCOMPARE(loaded.result, 0);
    QCOMPARE(loaded.grid->getBCNameList(false), QStringList{CUnstructuredGrid::cellSurfaceName()});
    QSet<QVector<qint64>> faces;
    // The face is taken by value because it is sorted in place; the list in the grid must not
    // change.
    for (QVector<qint64> face : loaded.grid->getBCPolygonList(false).first()) {
        std::sort(face.begin(), face.end());
        faces.insert(face);
    }
    // Compares the length of the list, not of the set. A face that appears twice would vanish in
    // the set and pass the next check unnoticed.
    QCOMPARE(loaded.grid->getBCPolygonList(false).first().size(), triangles.size());
    QCOMPARE(faces, triangles);
}

void TestUnstructuredGridIO::fewerCellsThanDeclaredAreReported()
{
    // A file that declares more cells than it holds loads what it holds and
    // says so; a clean load clears the note.
    const QString file = path(QStringLiteral("overdeclared.cgns"));
    SMeshZone mesh = wellZone();
    // The zone holds 8 cells and now declares 20. The sections are unchanged, so the shortfall is
    // the one thing wrong with the file.
    mesh.cells = 20;
    QVERIFY(writeMesh(file, {mesh}));
    const QString log = path(QStringLiteral("overdeclared.log"));
    Debugger()->setFileName(log);
    SLoaded loaded = loadCgns(file, 1);
    Debugger()->setFileName(QString());
    QCOMPARE(loaded.result, 0);
    QCOMPARE(loaded.grid->getCellCount(), 8LL);
    const QString note = CGridIO::getLoadFailure(file);
    // The load counts as successful, yet the note is kept in the same place as a failure. An empty
    // getLoadFailure therefore means more than a result of 0.
    QVERIFY2(note.contains(QLatin1String("counts 27 vertices and 20 cells, its files hold 27 vertices and 8 cells")),
             qPrintable(note));
    QVERIFY2(readAll(log).contains(note), qPrintable(readAll(log)));

    // Puts some time between the two writes to the same path, so the second version carries a
    // later modification time.
    QTest::qWait(20);
    QVERIFY(writeMesh(file, {wellZone()}));
    QCOMPARE(loadCgns(file, 1).result, 0);
    QCOMPARE(CGridIO::getLoadFailure(file), QString());
}

void TestUnstructuredGridIO::damagedCopiesFailCleanly()
{
    // Cut and byte-flipped copies of the foreign layouts: every load ends
    // with a result, and a failed one with its reason.
    QVector<QByteArray> originals;
    const QString well = path(QStringLiteral("damage-well.cgns"));
    const QString planar = path(QStringLiteral("damage-planar.cgns"));
    const QString bases = path(QStringLiteral("damage-bases.cgns"));
    QVERIFY(writeMesh(well, {wellZone()}));
    QVERIFY(writeMeshBases(planar, {{"Surface", 2, {planarZone(false)}}}));
    QVERIFY(writeMeshBases(bases, {{"Volume", 3, {wellZone()}}, {"Surface", 2, {planarZone(true)}}}));
    int copies = 0;
    int failed = 0;
    for (const QString& original : {well, planar, bases}) {
        QFile in(original);
        QVERIFY(in.open(QIODevice::ReadOnly));
        const QByteArray bytes = in.readAll();
        QVector<QByteArray> damaged;
        // Cuts within the first bytes of the file; left() returns the whole content if the file
        // should be shorter.
        for (int cut : {8, 512, 2048})
            damaged << bytes.left(cut);
        // Runs through 10, 25, 40, 55, 70 and 85 percent. With the three cuts above, the one
        // missing byte and the 48 flips this makes 58 copies per file, 174 in total.
        for (int percent = 10; percent < 100; percent += 15)
            damaged << bytes.left(bytes.size() * percent / 100);
        damaged << bytes.left(bytes.size() - 1);
        // A small generator with a fixed start value, whose arithmetic wraps at 32 bits. The same
        // bytes are damaged in each run, so a failing copy can be produced again.
        quint32 state = 12345;
        for (int flip = 0; flip < 48; ++flip) {
            state = state * 1103515245u + 12345u;
            QByteArray copy = bytes;
            // The position comes from the upper bits and the bit to flip from the lowest three.
            // Those three run through all eight values in turn, so the 48 flips use each bit
            // position six times.
            const int at = int((state >> 8) % quint32(bytes.size()));
            copy[at] = char(copy[at] ^ char(1 << (state % 8)));
            damaged << copy;
        }
        for (const QByteArray& copy : damaged) {
            // The running number gives each copy a path of its own, so a failure text kept for one
            // copy cannot stand in for another.
            const QString file = path(QStringLiteral("damaged-%1.cgns").arg(copies++));
            QVERIFY(writeFile(file, copy));
            SLoaded loaded = loadCgns(file, 1);
            // A flipped bit may fall into a coordinate or into unused space, so a copy may well
            // load. What counts is that the load returns with one of the known results.
            QVERIFY2(loaded.result == 0 || loaded.result == 3 || loaded.result == 5, qPrintable(file));
            if (loaded.result != 0) {
                ++failed;
                QVERIFY2(!CGridIO::getLoadFailure(file).isEmpty(), qPrintable(file));
            }
        }
    }
    // Guards the loop itself: if no copy had failed, the check for a reason would not have run
    // even once.
    QVERIFY(failed > 0);
}

void TestUnstructuredGridIO::starcdBoundaryLoads_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<qint64>("vertices");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QVector<int>>("faces");

    // Vertex k is (k, 2k, -k); the boundary lines are shared by the cases.
    const QByteArray boundary = "12 1 2 3 4 1 0 OUTL\r\n"
                                "13  5 6 7 7 0 WALL\r\n"
                                "14 5 x 7 8 0 WALL\r\n"
                                "  15 0 8 9 10 0 INLE  \r\n"
                                "16 0 999 9 9 0 INLE\r\n"
                                "17 1 2 3 X\r\n";
    // The lines of the boundary file cover a full quadrilateral, one with a repeated last vertex,
    // a vertex that is not a number, a 0 in the first place, a vertex 999 beyond the records and a
    // line that is too short. Three of the six survive, one for each name.
    auto add = [&](const char* row, const char* base, int records, const char* end) {
        QByteArray bytes;
        for (int k = 1; k <= records; ++k)
            bytes += starRecord(k, k, 2.0 * k, -k, end);
        const QString file = path(QString::fromLatin1(base) + QStringLiteral(".vrt"));
        QVERIFY(writeFile(file, bytes));
        QVERIFY(writeFile(path(QString::fromLatin1(base) + QStringLiteral(".bnd")), boundary));
        // The names are expected in the order of their first use in the boundary file, not sorted
        // as in the CGNS rows.
        QTest::newRow(row) << file << qint64(records) << QStringList{"OUTL", "WALL", "INLE"}
                           << QVector<int>{1, 1, 1};
    };
    add("64-byte records", "lf", 100, "\n");
    add("65-byte records with CRLF", "crlf", 100, "\r\n");
    // This and the next row give files of equal size: 325 x 64 = 320 x 65 = 20800. The size alone
    // cannot tell the record length, so the reader has to look at the content.
    add("20800 bytes of 64-byte records", "both64", 325, "\n");
    add("20800 bytes of 65-byte records", "both65", 320, "\r\n");
}

void TestUnstructuredGridIO::starcdBoundaryLoads()
{
    QFETCH(QString, file);
    QFETCH(qint64, vertices);
    QFETCH(QStringList, names);
    QFETCH(QVector<int>, faces);

    QCOMPARE(CGridIO::getFileType(file, false, true), FILETYPE_STARCD_ASCII);
    CGridStarCDASCII grid;
    grid.setData(file, 0, IVector3D(0, 1, 1), IVector3D(1, 1, 1), false);
    QCOMPARE(CGridIO().loadUnstructuredGrid(&grid), 0);
    // An unstructured grid keeps its vertex count in x.
    QCOMPARE(grid.getDimension().x, vertices);
    QCOMPARE(grid.getBCNameList(false), names);
    QCOMPARE(polygonCounts(&grid), faces);
    const BCPolygonList& polygons = grid.getBCPolygonList(false);
    QCOMPARE(polygons[0][0], (QVector<qint64>{0, 1, 2, 3}));
    // The line with 5, 6, 7, 7 keeps its repeated vertex, so the polygon still has four entries.
    QCOMPARE(polygons[1][0], (QVector<qint64>{4, 5, 6, 6}));
    // The line with 0, 8, 9, 10 drops the 0 and becomes a triangle, with the other ids lowered by
    // one.
    QCOMPARE(polygons[2][0], (QVector<qint64>{7, 8, 9}));
    // Used vertices are read, including those of dropped faces; the others
    // stay at zero.
    for (qint64 index : {0, 4, 7, 9}) {
        // Index i is vertex k = i + 1, so index 4 must be (5, 10, -5).
        const DVector3D p = grid.getP(index);
        QCOMPARE(p.x, double(index + 1));
        QCOMPARE(p.y, 2.0 * (index + 1));
        QCOMPARE(p.z, -double(index + 1));
    }
    // Vertex 21 has a record with x = 21 in the file, but no boundary line mentions it. The zero
    // shows that its record was left unread.
    QCOMPARE(grid.getP(qint64(20)).x, 0.0);
}

void TestUnstructuredGridIO::foreignStarcdFilesAreRefused()
{
    const QString vertices = QStringLiteral(ORVEL_TESTDATA_DIR "/starcd/prostar.vrt");
    REQUIRE_TEST_DATA("starcd/prostar.vrt");
    // The type check must turn the file down, and the load below must do so too when it is tried
    // regardless.
    QVERIFY(CGridIO::getFileType(vertices, false, true) != FILETYPE_STARCD_ASCII);
    CGridStarCDASCII grid;
    grid.setData(vertices, 0, IVector3D(0, 1, 1), IVector3D(1, 1, 1), false);
    QCOMPARE(CGridIO().loadUnstructuredGrid(&grid), 5);
    QVERIFY(grid.getBCNameList(false).isEmpty());
}

void TestUnstructuredGridIO::layoutLookups()
{
    QDir dir(m_dir.path());
    QVERIFY(dir.mkpath(QStringLiteral("run")));
    // The lookup asks whether a file exists and does not read it, so one letter is enough as
    // content.
    for (const char* name : {"run/case-t5.cgns", "run/case.t007.cgns", "run/plain.t.cgns"})
        QVERIFY(writeFile(path(QString::fromLatin1(name)), "x"));
    const QString layout = path(QStringLiteral("run/case.fvlayout"));
    // Covers one entry per form of the time step suffix, a line ending in CRLF, a name with no
    // digits after the t, a name followed by a blank, another file type and a repeated line.
    QVERIFY(writeFile(layout, "FIELDVIEW LAYOUT 1\ncase.t5.cgns\ncase-t007.cgns\r\nplain.t.cgns\n"
                              "trailing.cgns \nnotes.txt\ncase.t5.cgns\n"));
    const QString run = path(QStringLiteral("run")) + QDir::separator();
    // The first two entries come back under the names found on disk. The line with the trailing
    // blank and the .txt file are missing from the result, and the repeated entry is kept twice,
    // so the list is not reduced to distinct files.
    QCOMPARE(ReadFilesUtils::readFvlayout(layout),
             (QStringList{run + "case-t5.cgns", run + "case.t007.cgns", run + "plain.t.cgns", run + "case-t5.cgns"}));
    // Neither form exists: the name as written.
    QCOMPARE(ReadFilesUtils::findCgnsFileWithAlternatives(QStringLiteral("gone.t3.cgns"), layout),
             run + "gone.t3.cgns");

    // Absolute lines name their files where they are, under either form.
    QVERIFY(dir.mkpath(QStringLiteral("elsewhere")));
    QVERIFY(writeFile(path(QStringLiteral("elsewhere/other-t2.cgns")), "x"));
    const QString elsewhere = path(QStringLiteral("elsewhere/"));
    const QString absolute = path(QStringLiteral("run/absolute.fvlayout"));
    QVERIFY(writeFile(absolute, ("FIELDVIEW LAYOUT 1\n" + elsewhere + "other.t2.cgns\n" + elsewhere
                                 + "missing.cgns\n").toUtf8()));
    // The second file exists under neither form and is still returned as written. Whoever opens
    // the pieces finds out that it is missing.
    QCOMPARE(ReadFilesUtils::readFvlayout(absolute),
             (QStringList{elsewhere + "other-t2.cgns", elsewhere + "missing.cgns"}));
    // An absolute path is returned unchanged; the folder of the layout plays no part.
    QCOMPARE(ReadFilesUtils::getFullPath(elsewhere + "x.cgns", layout), elsewhere + "x.cgns");

    const QString header = path(QStringLiteral("run/header.fvlayout"));
    QVERIFY(writeFile(header, "FIELDVIEW LAYOUT 1\n"));
    QVERIFY(ReadFilesUtils::readFvlayout(header).isEmpty());

    // A relative layout path resolves against the working folder.
    const QString before = QDir::currentPath();
    // The working folder belongs to the whole process, so it is changed for a single call.
    QVERIFY(QDir::setCurrent(m_dir.path()));
    const QStringList relative = ReadFilesUtils::readFvlayout(QStringLiteral("run/case.fvlayout"));
    // Restored before the comparison, because a failing QCOMPARE returns at once and would leave
    // the later tests in the wrong folder.
    QDir::setCurrent(before);
    // value(0) gives an empty string for an empty list, so a failed lookup shows up as a mismatch
    // rather than as an access past the end.
    QCOMPARE(relative.value(0), run + "case-t5.cgns");
}

void TestUnstructuredGridIO::missingLayoutIsToldOnTheGuiThread()
{
    const QString missing = path(QStringLiteral("no-such-folder/case.fvlayout"));
    CRecordingDocumentGui gui;
    // The recorder lives on the stack and is installed by pointer, so it has to be uninstalled
    // before this function ends.
    IDocumentGui::install(&gui);
    QVERIFY(ReadFilesUtils::readFvlayout(missing).isEmpty());
    // From a worker thread only the log hears of it.
    QThread* worker = QThread::create([&missing] { ReadFilesUtils::readFvlayout(missing); });
    worker->start();
    // The lambda holds a reference to missing, and a QThread must not be deleted while it runs.
    // The wait takes care of both.
    QVERIFY(worker->wait(30000));
    delete worker;
    IDocumentGui::install(nullptr);
    // Two reads have failed by now, one on this thread and one on the worker, and exactly one
    // message has arrived.
    QCOMPARE(gui.m_messages, QStringList{"Read File: Failed to open Fvlayout file for reading"});
    // Without a user interface the load says nothing and still gives no files.
    QVERIFY(ReadFilesUtils::readFvlayout(missing).isEmpty());
}

} // namespace tst_unstructuredgridio

using tst_unstructuredgridio::TestUnstructuredGridIO;

// Starts a QCoreApplication without a graphical interface, so the tests run without a display. The
// .moc file is included after it because the class with Q_OBJECT is declared in this source file
// and not in a header.
QTEST_GUILESS_MAIN(TestUnstructuredGridIO)
#include "tst_unstructuredgridio.moc"
