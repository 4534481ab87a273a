// What unstructured CGNS files contain, asked before a case is built:
// boundary-condition names of typed and mixed zones, zone names, scalar
// names, and scalar values over transient file lists (with the grid's
// vertices refilled from them), all on files written by cgnslib; the caches
// that keep a second load of unchanged files from opening them again; and
// unstructured solutions loaded through the memory manager.
#include "support/cgnsfixtures.h"

#include "io/cgnsmetadatahook.h"
#include "io/dataservices.h"
#include "io/gridio.h"
#include "io/solutionio.h"
#include "model/gridcgns.h"
#include "model/gridmanager.h"
#include "model/solutioncgns.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <memory>

#include <cgnslib.h>
#include <dlfcn.h>

// Every cg_open of this program passes through here, so a test can tell how
// many files a step opened.
namespace {
std::atomic<int> g_cgnsOpens{0};
}

extern "C" int cg_open(const char* filename, int mode, int* fn)
{
    using Open = int (*)(const char*, int, int*);
    static const Open real = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "cg_open"));
    ++g_cgnsOpens;
    return real(filename, mode, fn);
}

namespace tst_unstructuredfields {

using namespace cgnsfixtures;

namespace {

QStringList sorted(const QSet<QString>& names)
{
    QStringList list = names.values();
    std::sort(list.begin(), list.end());
    return list;
}

// A cube of n x n x n hexahedra with vertex fields: "p" = base + vertex
// index and "x" = -vertex index.
SMeshZone fieldCube(int n, double shift, double base)
{
    SMeshZone zone = cubeZone(n, shift, {QStringLiteral("wall")});
    QVector<double> p;
    QVector<double> x;
    for (int v = 0; v < zone.x.size(); ++v) {
        p << base + v;
        x << -double(v);
    }
    zone.fields = {{"p", p}, {"x", x}};
    return zone;
}

// Mixed layout: boundary patches named by 'patches', then one MIXED section
// of one tetrahedron holding the cells.
SMeshZone mixedPatches(const QList<QByteArray>& patches)
{
    SMeshZone zone;
    for (int v = 0; v < 4; ++v) {
        zone.x << (v == 1);
        zone.y << (v == 2);
        zone.z << (v == 3);
    }
    const int tri = CGNS_ENUMV(TRI_3);
    for (const QByteArray& name : patches)
        zone.sections.append({name, CGNS_ENUMV(MIXED), 1, {tri, 1, 2, 3}});
    zone.sections.append({"Cells", CGNS_ENUMV(MIXED), 1, {int(CGNS_ENUMV(TETRA_4)), 1, 2, 3, 4}});
    zone.cells = 1;
    return zone;
}

// Two bases, each with two one-tetrahedron zones; zone z of base b is named
// "<b><z>" and has one boundary face named "bc<b><z>".
bool writeTwoBases(const QString& path)
{
    int fn = 0;
    if (cg_open(path.toUtf8().constData(), CG_MODE_WRITE, &fn) != CG_OK)
        return false;
    bool ok = true;
    for (const char* baseName : {"A", "B"}) {
        int base = 0;
        ok = ok && cg_base_write(fn, baseName, 3, 3, &base) == CG_OK;
        for (int z = 1; z <= 2 && ok; ++z) {
            const QByteArray zoneName = QByteArray(baseName) + QByteArray::number(z);
            cgsize_t size[3] = {4, 1, 0};
            int zone = 0;
            ok = cg_zone_write(fn, base, zoneName.constData(), size, CGNS_ENUMV(Unstructured), &zone) == CG_OK;
            const double coordinates[3][4] = {{0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
            const char* names[3] = {"CoordinateX", "CoordinateY", "CoordinateZ"};
            for (int a = 0; a < 3 && ok; ++a) {
                int c = 0;
                ok = cg_coord_write(fn, base, zone, CGNS_ENUMV(RealDouble), names[a], coordinates[a], &c) == CG_OK;
            }
            cgsize_t tetra[4] = {1, 2, 3, 4};
            cgsize_t face[3] = {1, 2, 3};
            int s = 0;
            int bc = 0;
            cgsize_t range[2] = {2, 2};
            const QByteArray bcName = "bc" + zoneName;
            ok = ok && cg_section_write(fn, base, zone, "Cells", CGNS_ENUMV(TETRA_4), 1, 1, 0, tetra, &s) == CG_OK
              && cg_section_write(fn, base, zone, "Face", CGNS_ENUMV(TRI_3), 2, 2, 0, face, &s) == CG_OK
              && cg_boco_write(fn, base, zone, bcName.constData(), CGNS_ENUMV(BCWall), CGNS_ENUMV(PointRange), 2,
                               range, &bc)
                     == CG_OK
              && cg_boco_gridlocation_write(fn, base, zone, bc, CGNS_ENUMV(FaceCenter)) == CG_OK;
        }
    }
    return cg_close(fn) == CG_OK && ok;
}

QVector<double> arrayOf(const double* values, long long count)
{
    return values ? QVector<double>(values, values + count) : QVector<double>();
}

QVector<double> sequence(double first, int count)
{
    QVector<double> values;
    for (int n = 0; n < count; ++n)
        values << first + n;
    return values;
}

void touchLater(const QString& path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QFileInfo(path).lastModified().addSecs(5), QFileDevice::FileModificationTime));
}

// The harvester the CGNS modules install, stood in by one that checks it
// was handed an open file.
QStringList g_harvested;
void recordHarvest(int file, const QString& path)
{
    int bases = 0;
    if (cg_nbases(file, &bases) == CG_OK && bases > 0)
        g_harvested << path;
}

} // namespace

class TestUnstructuredFields : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void boundaryNames_data();
    void boundaryNames();
    void cachedStructuredTypeKeepsFileClosed();
    void zoneNamesAndZoneBoundaries();
    void scalarNames();
    void scalarValues_data();
    void scalarValues();
    void gridVerticesRefilledOnlyWhenCountsMatch();
    void secondLoadOfUnchangedFilesOpensOnlyToRead();

    void solutionLoadsThroughMemoryManager();
    void solutionLoadResults_data();
    void solutionLoadResults();

private:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
    // Files of the value tests: a (8 vertices, p from 100), b (27, p from
    // 200), c (8, no field p), a2 (a's topology moved by 5 along x).
    QString m_a, m_b, m_c, m_a2;
};

void TestUnstructuredFields::initTestCase()
{
    installDataServices();
    QVERIFY(m_dir.isValid());
    m_a = path(QStringLiteral("series-a.cgns"));
    m_b = path(QStringLiteral("series-b.cgns"));
    m_c = path(QStringLiteral("series-c.cgns"));
    m_a2 = path(QStringLiteral("series-a2.cgns"));
    QVERIFY(writeMesh(m_a, {fieldCube(1, 0.0, 100)}));
    QVERIFY(writeMesh(m_b, {fieldCube(2, 0.0, 200)}));
    SMeshZone noP = fieldCube(1, 0.0, 300);
    noP.fields.removeFirst();
    QVERIFY(writeMesh(m_c, {noP}));
    QVERIFY(writeMesh(m_a2, {fieldCube(1, 5.0, 400)}));
    for (const QString& file : {m_a, m_b, m_c, m_a2})
        QVERIFY2(cgnsCheck(file).isEmpty(), qPrintable(cgnsCheck(file)));
}

void TestUnstructuredFields::boundaryNames_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("type");

    SMeshZone second = cubeZone(1, 2.0, {QStringLiteral("wall")});
    second.name = "Zone2";
    const QString typed = path(QStringLiteral("names-typed.cgns"));
    QVERIFY(writeMesh(typed, {cubeZone(1, 0.0, {QStringLiteral("wall"), QStringLiteral("inlet")}), second}));
    QTest::newRow("typed zones: wall and inlet, then wall") << typed << QStringList{"inlet", "wall"} << 46;

    const QString mixed = path(QStringLiteral("names-mixed.cgns"));
    QVERIFY(writeMesh(mixed, {mixedPatches({"farfield", "wall"})}));
    QTest::newRow("mixed zone: farfield and wall before the cells") << mixed << QStringList{"farfield", "wall"}
                                                                     << 46;

    const QString single = path(QStringLiteral("names-mixed-single.cgns"));
    QVERIFY(writeMesh(single, {mixedPatches({})}));
    QTest::newRow("mixed zone of one section") << single << QStringList{} << 46;

    // Sections that hold no volume elements are the patches, wherever they
    // stand; the volume sections are not.
    const QString well = path(QStringLiteral("names-well.cgns"));
    QVERIFY(writeMesh(well, {wellZone()}));
    QTest::newRow("mixed zone: volume sections first, a line section last")
        << well << QStringList{"top", "well", "xmax", "xmin", "ymax", "ymin", "zmin"} << 46;
    const QString planar = path(QStringLiteral("names-planar.cgns"));
    QVERIFY(writeMeshBases(planar, {{"Surface", 2, {planarZone(true)}}}));
    QTest::newRow("mixed 2D zone: the line sections") << planar << QStringList{"bottom", "top"} << 46;

    const QString structured = path(QStringLiteral("names-structured.cgns"));
    QVERIFY(writeStructured(structured, {{IVector3D(3, 2, 2), {}, false}}));
    QTest::newRow("structured first zone") << structured << QStringList{} << 42;
}

void TestUnstructuredFields::boundaryNames()
{
    QFETCH(QString, file);
    QFETCH(QStringList, names);
    QFETCH(int, type);

    CGridIO reader;
    QSet<QString> found;
    reader.GetBCNamesForUnstructured(file, found);
    QCOMPARE(sorted(found), names);
    FileType_e cached = FILETYPE_NONE;
    QVERIFY(GridManager()->getCachedFileType(file, cached));
    QCOMPARE(int(cached), type);
    if (type != 46)
        return;
    // Once typed, the names are read again the same way, and the plain
    // reader agrees.
    QSet<QString> again;
    reader.GetBCNamesForUnstructured(file, again);
    QCOMPARE(again, found);
    QSet<QString> plain;
    QCOMPARE(reader.ReadBCNames(file, plain), 0);
    QCOMPARE(plain, found);
}

void TestUnstructuredFields::cachedStructuredTypeKeepsFileClosed()
{
    const QString file = path(QStringLiteral("cached-42.cgns"));
    QVERIFY(writeMesh(file, {cubeZone(1, 0.0, {QStringLiteral("wall")})}));
    GridManager()->setCachedFileType(file, FILETYPE_CGNS_STRUCTURED);
    const int before = g_cgnsOpens;
    QSet<QString> names;
    CGridIO().GetBCNamesForUnstructured(file, names);
    QVERIFY(names.isEmpty());
    QCOMPARE(g_cgnsOpens - before, 0);
}

void TestUnstructuredFields::zoneNamesAndZoneBoundaries()
{
    const QString file = path(QStringLiteral("two-bases.cgns"));
    QVERIFY(writeTwoBases(file));
    CGridIO reader;
    // Zones are numbered within their base: the second base's names win.
    const QMap<int, QString> zones = reader.GetZoneNamesForUnstructured(file);
    QCOMPARE(zones.keys(), (QList<int>{1, 2}));
    QCOMPARE(zones.values(), (QStringList{"B1", "B2"}));

    QSet<QString> names;
    reader.GetBCNamesForUnstructuredZone(file, 2, names);
    QCOMPARE(sorted(names), (QStringList{"bcA2", "bcB2"}));
    for (int zone : {0, 3}) {
        QSet<QString> none;
        reader.GetBCNamesForUnstructuredZone(file, zone, none);
        QVERIFY2(none.isEmpty(), qPrintable(QString::number(zone)));
    }
    QSet<QString> all;
    reader.GetBCNamesForUnstructured(file, all);
    QCOMPARE(sorted(all), (QStringList{"bcA1", "bcA2", "bcB1", "bcB2"}));

    const QString missing = path(QStringLiteral("absent.cgns"));
    QVERIFY(reader.GetZoneNamesForUnstructured(missing).isEmpty());
    QSet<QString> fromMissing;
    reader.GetBCNamesForUnstructured(missing, fromMissing);
    reader.GetBCNamesForUnstructuredZone(missing, 1, fromMissing);
    QVERIFY(fromMissing.isEmpty());
    QCOMPARE(reader.ReadBCNames(missing, fromMissing), 3);
}

void TestUnstructuredFields::scalarNames()
{
    CGridIO reader;
    QCOMPARE(reader.GetScalarNamesForUnstructured(m_a), (QStringList{"p", "x"}));
    QCOMPARE(reader.ReadScalarNames(m_c), (QStringList{"x"}));
    // Without a flow solution, or without a file, there are no names.
    const QString bare = path(QStringLiteral("bare.cgns"));
    QVERIFY(writeMesh(bare, {cubeZone(1, 0.0, {})}));
    QVERIFY(reader.ReadScalarNames(bare).isEmpty());
    QVERIFY(reader.GetScalarNamesForUnstructured(path(QStringLiteral("absent.cgns"))).isEmpty());
}

void TestUnstructuredFields::scalarValues_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QVector<double>>("values");

    QTest::newRow("two files: the second's values from index 8")
        << QStringList{m_a, m_b} << "p" << true << sequence(100, 8) + sequence(200, 27);
    // Cube vertices run x fastest: x = 0, 1, 0, 1, ... for n = 1, 0, 0.5, 1, ... for n = 2.
    QVector<double> x;
    for (int v = 0; v < 8; ++v)
        x << double(v % 2);
    for (int v = 0; v < 27; ++v)
        x << 0.5 * (v % 3);
    QTest::newRow("X is the coordinate") << QStringList{m_a, m_b} << "X" << true << x;
    QVector<double> field;
    for (int v = 0; v < 8; ++v)
        field << -double(v);
    for (int v = 0; v < 27; ++v)
        field << -double(v);
    QTest::newRow("lower-case x is a field") << QStringList{m_a, m_b} << "x" << true << field;
    QTest::newRow("field missing from the second of three")
        << QStringList{m_a, m_c, m_b} << "p" << false << sequence(100, 8) + QVector<double>(35, 0.0);
    QTest::newRow("second file missing") << QStringList{m_a, path(QStringLiteral("absent.cgns"))} << "p" << false
                                         << sequence(100, 8);
    QTest::newRow("no such field anywhere") << QStringList{m_a} << "rho" << false << QVector<double>(8, 0.0);
}

void TestUnstructuredFields::scalarValues()
{
    QFETCH(QStringList, files);
    QFETCH(QString, name);
    QFETCH(bool, ok);
    QFETCH(QVector<double>, values);

    double* read = nullptr;
    long long count = -1;
    QCOMPARE(CGridIO().ReadScalarValues(files, name, &read, count), ok);
    const std::unique_ptr<double[]> owned(read);
    QCOMPARE(count, qint64(values.size()));
    // A failed read leaves zeros where nothing was read, never garbage.
    QCOMPARE(arrayOf(read, count), values);
}

void TestUnstructuredFields::gridVerticesRefilledOnlyWhenCountsMatch()
{
    CGridCGNS grid;
    grid.setData(m_a, 1, IVector3D(8, 1, 1), IVector3D(1, 1, 1), false);
    QCOMPARE(grid.getP(qint64(1)).x, 1.0);
    CGridIO reader;

    // A series whose files carry their own coordinates moves the grid.
    double* values = nullptr;
    long long count = 0;
    QVERIFY(reader.ReadScalarValues({m_a2}, QStringLiteral("p"), &values, count, &grid));
    delete[] values;
    QCOMPARE(count, 8LL);
    QCOMPARE(grid.getP(qint64(1)).x, 6.0);
    QCOMPARE(grid.getP(qint64(7)).z, 1.0);

    // Files of another vertex count leave the grid as it is; the values
    // are still read.
    QVERIFY(reader.ReadScalarValues({m_b}, QStringLiteral("p"), &values, count, &grid));
    delete[] values;
    QCOMPARE(count, 27LL);
    QCOMPARE(grid.getPointCount(), 8LL);
    QCOMPARE(grid.getP(qint64(1)).x, 6.0);

    // A grid that is not loaded is not filled behind the memory manager.
    CGridCGNS idle;
    idle.setData(m_a, 1, IVector3D(8, 1, 1), IVector3D(1, 1, 1), false);
    QVERIFY(reader.ReadScalarValues({m_a2}, QStringLiteral("p"), &values, count, &idle));
    delete[] values;
    QCOMPARE(idle.MemoryUsage(), 0LL);
}

void TestUnstructuredFields::secondLoadOfUnchangedFilesOpensOnlyToRead()
{
    const QString first = path(QStringLiteral("opens-a.cgns"));
    const QString second = path(QStringLiteral("opens-b.cgns"));
    QVERIFY(writeMesh(first, {cubeZone(2, 0.0, {QStringLiteral("inlet")})}));
    QVERIFY(writeMesh(second, {cubeZone(1, 1.0, {QStringLiteral("outlet")})}));
    const QString layout = path(QStringLiteral("opens.fvlayout"));
    QFile list(layout);
    QVERIFY(list.open(QIODevice::WriteOnly));
    list.write("FIELDVIEW LAYOUT 1\nopens-a.cgns\nopens-b.cgns\n");
    list.close();

    auto opensOfLoad = [](const QString& file) {
        CGridCGNS grid;
        grid.setData(file, 1, IVector3D(0, 1, 1), IVector3D(1, 1, 1), false);
        const int before = g_cgnsOpens;
        const int result = CGridIO().loadUnstructuredGrid(&grid);
        return result == 0 ? g_cgnsOpens - before : -1;
    };
    const int firstLoad = opensOfLoad(layout);
    QVERIFY(firstLoad > 2);
    // A grid that holds its data loads again without opening anything.
    {
        CGridCGNS grid;
        grid.setData(layout, 1, IVector3D(35, 1, 1), IVector3D(1, 1, 1), false);
        QCOMPARE(grid.getP(qint64(34)).x, 2.0);
        const int before = g_cgnsOpens;
        QCOMPARE(grid.Load(), 0);
        QCOMPARE(g_cgnsOpens - before, 0);
    }
    // Type and counts are cached: each piece is opened once, to read it.
    QCOMPARE(opensOfLoad(layout), 2);
    // A piece that changed is counted again.
    touchLater(second);
    QCOMPARE(opensOfLoad(layout), 3);
    QCOMPARE(opensOfLoad(layout), 2);

    // Asking for the boundary names of a new file reads its counts and
    // hands it, open, to the case-metadata harvester: the load that follows
    // opens it only to read it.
    const QString single = path(QStringLiteral("opens-single.cgns"));
    QVERIFY(writeMesh(single, {cubeZone(1, 0.0, {QStringLiteral("wall")})}));
    setCgnsMetadataHarvester(&recordHarvest);
    g_harvested.clear();
    QSet<QString> names;
    int before = g_cgnsOpens;
    CGridIO().GetBCNamesForUnstructured(single, names);
    setCgnsMetadataHarvester(nullptr);
    QCOMPARE(g_cgnsOpens - before, 1);
    QCOMPARE(g_harvested, QStringList{single});
    QCOMPARE(opensOfLoad(single), 1);
}

void TestUnstructuredFields::solutionLoadsThroughMemoryManager()
{
    CSolutionCGNS solution;
    solution.setData({m_a, m_b}, QStringLiteral("p"), 0, 0);
    solution.setFieldName(QStringLiteral("p"));
    QCOMPARE(solution.getScalar(8LL), 200.0);
    QCOMPARE(solution.getScalar(34LL), 226.0);
    QCOMPARE(solution.getDataAmount(), 35LL);
    QCOMPARE(solution.MemoryRequired(), 35LL * 8);
    QCOMPARE(solution.MemoryUsage(), solution.MemoryRequired());
    // Out of range reads 0 instead of running off the array.
    QCOMPARE(solution.getScalar(35LL), 0.0);
    QCOMPARE(solution.getScalar(-1LL), 0.0);
    // A complete solution is not read again.
    const int before = g_cgnsOpens;
    QCOMPARE(solution.Load(), 0);
    QCOMPARE(g_cgnsOpens - before, 0);

    // Freed (as the memory manager does under pressure), it loads again.
    solution.FreeMemory();
    QCOMPARE(solution.MemoryUsage(), 0LL);
    QCOMPARE(solution.getScalar(3LL), 103.0);

    // With the grid: the grid's vertices follow the solution's files.
    CGridCGNS grid;
    grid.setData(m_a, 1, IVector3D(8, 1, 1), IVector3D(1, 1, 1), false);
    QCOMPARE(grid.getP(qint64(2)).x, 0.0);
    CSolutionCGNS moved;
    moved.setData({m_a2}, QStringLiteral("p"), 0, 0);
    moved.setFieldName(QStringLiteral("p"));
    QCOMPARE(moved.getScalarFromGrid(2LL, &grid), 402.0);
    QCOMPARE(grid.getP(qint64(2)).x, 5.0);
}

void TestUnstructuredFields::solutionLoadResults_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("result");
    QTest::addColumn<qint64>("held");

    QTest::newRow("two files") << QStringList{m_a, m_b} << "p" << 0 << 35LL;
    QTest::newRow("no file") << QStringList{} << "p" << 5 << 0LL;
    QTest::newRow("field missing from the second file") << QStringList{m_a, m_c} << "p" << 3 << 0LL;
    QTest::newRow("file missing") << QStringList{path(QStringLiteral("absent.cgns"))} << "p" << 3 << 0LL;
}

void TestUnstructuredFields::solutionLoadResults()
{
    QFETCH(QStringList, files);
    QFETCH(QString, field);
    QFETCH(int, result);
    QFETCH(qint64, held);

    CSolutionCGNS solution;
    solution.setData(files, field, 0, 0);
    solution.setFieldName(field);
    QCOMPARE(CSolutionIO().LoadUnstructred(&solution), result);
    // A failed read hands nothing on: the solution stays empty.
    QCOMPARE(solution.getValueCount(), held);
    QCOMPARE(solution.getDataAmount(), held);
    if (result != 0) {
        // Through the memory manager the failure is kept, and reads give 0.
        QCOMPARE(solution.getScalar(0LL), 0.0);
        QCOMPARE(solution.getLoadState(), int(TASK_FAILED));
    }
}

} // namespace tst_unstructuredfields

using tst_unstructuredfields::TestUnstructuredFields;

QTEST_GUILESS_MAIN(TestUnstructuredFields)
#include "tst_unstructuredfields.moc"
