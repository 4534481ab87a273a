// File-type detection of grid and solution files: every generated Plot3D
// layout, StarCD vertex files, CGNS files written by cgnslib, public files
// checked against VTK, and inputs that must be refused.
#include "io/asciifiles.h"
#include "io/gridio.h"
#include "io/solutionio.h"
#include "model/gridmanager.h"
#include "model/solutionmanager.h"

#include "support/cgnsfixtures.h"
#include "support/gridreadhelpers.h"
#include "support/peers.h"

#include "core/debugger.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cgnslib.h>

#include <thread>
#include <vector>

// The test data tables carry whole SPlot3DFormat values, so the type must be known to QMetaType
// before the first addColumn or QFETCH that names it. The macro specialises a global template and
// therefore stands outside the anonymous namespace.
Q_DECLARE_METATYPE(SPlot3DFormat)
namespace {

// An absolute path, so the interpreter does not depend on the PATH of the shell that starts the
// tests. It runs both the file generator and the VTK comparison.
const char* kPython = "/usr/bin/python3";

// A key that is absent from the JSON object reads as 0, as toInt() does on an undefined value, so
// a misspelt key shows up later as a format mismatch and not as a parse error.
SPlot3DFormat formatFromJson(const QJsonObject& o)
{
    SPlot3DFormat f;
    f.valid = uint8_t(o["valid"].toInt());
    f.ascii = o["ascii"].toInt();
    f.byteSwap = uint8_t(o["byteSwap"].toInt());
    f.intSize = uint8_t(o["intSize"].toInt());
    f.realSize = uint8_t(o["realSize"].toInt());
    f.recordMarkerSize = uint8_t(o["recordMarkerSize"].toInt());
    f.multiBlock = uint8_t(o["multiBlock"].toInt());
    f.is3D = uint8_t(o["is3D"].toInt());
    f.iblank = uint8_t(o["iblank"].toInt());
    return f;
}

// Formats are compared through this text, so a failed QCOMPARE prints both sides field by field. A
// field added to the struct is compared by the tests once it is added here too.
QString describe(const SPlot3DFormat& f)
{
    return QStringLiteral("valid %1 ascii %2 swap %3 int %4 real %5 marker %6 multi %7 3d %8 iblank %9")
        .arg(f.valid).arg(f.ascii).arg(f.byteSwap).arg(f.intSize).arg(f.realSize).arg(f.recordMarkerSize)
        .arg(f.multiBlock).arg(f.is3D).arg(f.iblank);
}

// Gives for instance "3x2x2 4x3x2", blocks in file order with one space between them, and an empty
// text for an empty list. The VTK script's output is compared with this text, so the two notations
// must stay the same.
QString describe(const QVector<IVector3D>& dims)
{
    QStringList parts;
    for (const IVector3D& d : dims)
        parts << QStringLiteral("%1x%2x%3").arg(d.x).arg(d.y).arg(d.z);
    return parts.join(QLatin1Char(' '));
}

// WriteOnly truncates, so writing a shorter file over a longer one leaves no old tail behind. The
// data is flushed when the QFile goes out of scope, before the caller can probe the file. A
// failing QVERIFY returns from this helper alone: the failure is recorded, but the calling test
// runs on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A CGNS file whose zones have the given types, in order.
bool writeCgns(const QString& path, const QVector<int>& zones)
{
    int fn = 0;
    int base = 0;
    // When the open fails there is no handle, so this is the one exit that does not go through
    // cg_close.
    if (cg_open(path.toUtf8().constData(), CG_MODE_WRITE, &fn) != CG_OK)
        return false;
    bool ok = cg_base_write(fn, "Base", 3, 3, &base) == CG_OK;
    for (int n = 0; n < zones.size() && ok; ++n) {
        int zone = 0;
        // Zone names must be unique within a base, hence the running number: Zone1, Zone2 and so
        // on, also when zones of both types are mixed.
        const QByteArray name = QByteArray("Zone") + QByteArray::number(n + 1);
        if (zones[n] == int(CGNS_ENUMV(Structured))) {
            // Three groups of three: 3 x 2 x 2 points, one less per direction for the 2 x 1 x 1
            // cells, and zeros for the boundary points. The expected dimension text "3x2x2" in
            // cgnsFilesByFirstZone comes from the first group.
            cgsize_t size[9] = {3, 2, 2, 2, 1, 1, 0, 0, 0};
            ok = cg_zone_write(fn, base, name.constData(), size, CGNS_ENUMV(Structured), &zone) == CG_OK;
        } else {
            // Four points, one cell and no sorted boundary points. Neither coordinates nor
            // elements are written, so detection has to decide from the zone headers.
            cgsize_t size[3] = {4, 1, 0};
            ok = cg_zone_write(fn, base, name.constData(), size, CGNS_ENUMV(Unstructured), &zone) == CG_OK;
        }
    }
    // cg_close stands first so that the short-circuit cannot skip it: the file is closed even when
    // a zone failed, and the failure is still returned through ok.
    return cg_close(fn) == CG_OK && ok;
}

} // namespace

// QtTest calls initTestCase once, then the other slots in the order of their declaration, and runs
// a test once per row of the slot with the same name plus _data. The tests share the generated
// files and the caches behind GridManager(), so a type or layout stored by one test can still be
// there in the next; tests that depend on a fresh probe empty the caches themselves.
class TestFileDetection : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void detectsGeneratedGrids_data();
    void detectsGeneratedGrids();
    void detectsGeneratedSolutions_data();
    void detectsGeneratedSolutions();
    void refusesBadInputs_data();
    void refusesBadInputs();

    void publicFilesAgreeWithVtk_data();
    void publicFilesAgreeWithVtk();

    void cgnsFilesByFirstZone_data();
    void cgnsFilesByFirstZone();
    void fieldViewLayouts();
    void cachedTypeAnsweredOnlyForRequestedFamily();
    void dimensionListRefusesCountThatDoesNotFit();
    void rewrittenFileIsProbedAgain_data();
    void rewrittenFileIsProbedAgain();
    void transientSeries_data();
    void transientSeries();
    void concurrentDetectionAgrees();
    void refusalsSayWhy_data();
    void refusalsSayWhy();
    void solutionRefusalsInTheirTerms_data();
    void solutionRefusalsInTheirTerms();
    void solutionRefusalMeasuredByTheGrid();

private:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    void addManifestRows(const QStringList& families);

    // Owns the generated files and those the tests write; the directory is removed together with
    // the test object.
    QTemporaryDir m_dir;
    // One object per generated file with its name, family, expected type, format and block
    // dimensions. It is filled once in initTestCase and read by the data functions and by the
    // tests that look up a file by name.
    QJsonArray m_manifest;
};

// Has the Python script write the sample files and manifest.json into the temporary directory,
// then keeps the manifest in memory. When a check fails here, QtTest runs none of the test
// functions.
void TestFileDetection::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QProcess script;
    script.start(kPython, {QStringLiteral(ORVEL_SOURCE_DIR "/tests/io/make_plot3d.py"), m_dir.path()});
    // The limit is two minutes. The call also returns false when the process could not be started,
    // so an absent interpreter ends the run here.
    QVERIFY(script.waitForFinished(120000));
    QVERIFY2(script.exitCode() == 0, script.readAllStandardError().constData());
    QFile manifest(path("manifest.json"));
    QVERIFY(manifest.open(QIODevice::ReadOnly));
    m_manifest = QJsonDocument::fromJson(manifest.readAll()).array();
    // Malformed JSON gives a null document whose array is empty, so this check catches a broken
    // manifest as well as an empty one.
    QVERIFY(!m_manifest.isEmpty());
}

// Turns the manifest entries of the given families into rows, one per file, tagged with the file
// name. The columns are the same for each family, and a test fetches those it needs.
void TestFileDetection::addManifestRows(const QStringList& families)
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("hasFormat");
    QTest::addColumn<SPlot3DFormat>("format");
    QTest::addColumn<QVector<IVector3D>>("dims");
    for (const QJsonValue& value : qAsConst(m_manifest)) {
        const QJsonObject entry = value.toObject();
        if (!families.contains(entry["family"].toString()))
            continue;
        QVector<IVector3D> dims;
        for (const QJsonValue& d : entry["dims"].toArray()) {
            const QJsonArray a = d.toArray();
            dims.append(IVector3D(a[0].toInt(), a[1].toInt(), a[2].toInt()));
        }
        // An entry whose format is absent or null gets a default descriptor together with
        // hasFormat false, and detectsGeneratedGrids then leaves out the comparison of formats.
        const bool hasFormat = entry["format"].isObject();
        const QString file = entry["file"].toString();
        QTest::newRow(qPrintable(file)) << path(file) << entry["type"].toInt() << hasFormat
                                        << (hasFormat ? formatFromJson(entry["format"].toObject()) : SPlot3DFormat())
                                        << dims;
    }
}

void TestFileDetection::detectsGeneratedGrids_data()
{
    addManifestRows({QStringLiteral("grid"), QStringLiteral("starcd")});
}

void TestFileDetection::detectsGeneratedGrids()
{
    QFETCH(QString, file);
    QFETCH(int, type);
    QFETCH(bool, hasFormat);
    QFETCH(SPlot3DFormat, format);
    QFETCH(QVector<IVector3D>, dims);

    // The probe runs before the layout is asked for, so the check of getPlot3DFormat below also
    // covers that probing recorded the layout and did not just return a type.
    QCOMPARE(int(CGridIO::getFileType(file, true, true)), type);
    if (hasFormat) {
        SPlot3DFormat stored;
        QVERIFY(GridManager()->getPlot3DFormat(file, stored));
        QCOMPARE(describe(stored), describe(format));
    }
    // StarCD files are kept out of this branch and go on to the dimension list, as the binary
    // grids do.
    if (CGridIO::isASCII(FileType_e(type)) && type != FILETYPE_STARCD_ASCII) {
        // ASCII grids are indexed, not listed: one offset per block.
        QVERIFY(ASCIIFiles()->Offset(file, dims.size() - 1) > 0);
        // Blocks are counted from 0, so dims.size() is one past the end. With two blocks, index 1
        // must have an offset and index 2 must give -1, which shows that the index holds no block
        // too many.
        QCOMPARE(ASCIIFiles()->Offset(file, dims.size()), -1LL);
        return;
    }
    QCOMPARE(describe(CGridIO::getGridDimensionList(file)), describe(dims));
    // A block number one past the last is answered with a dimension of zero, not with that of
    // another block.
    QCOMPARE(CGridIO::getGridDimension(file, dims.size()), IVector3D(0, 0, 0));
}

void TestFileDetection::detectsGeneratedSolutions_data()
{
    addManifestRows({QStringLiteral("solution")});
}

// The layout of a solution file is fetched from GridManager() although CSolutionIO did the
// probing: grids and solutions keep their descriptors in the same place, by file name.
void TestFileDetection::detectsGeneratedSolutions()
{
    QFETCH(QString, file);
    QFETCH(int, type);
    QFETCH(SPlot3DFormat, format);

    QCOMPARE(int(CSolutionIO::getFileType(file)), type);
    SPlot3DFormat stored;
    QVERIFY(GridManager()->getPlot3DFormat(file, stored));
    QCOMPARE(describe(stored), describe(format));
}

void TestFileDetection::refusesBadInputs_data()
{
    addManifestRows({QStringLiteral("bad")});
}

// Each bad file is offered as a grid and as a solution, and must leave nothing behind: no
// dimensions, no layout and no cached type. A type or layout left by a failed probe would let
// later calls take the file for a readable one.
void TestFileDetection::refusesBadInputs()
{
    QFETCH(QString, file);

    QCOMPARE(int(CGridIO::getFileType(file, true, true)), 0);
    QCOMPARE(int(CSolutionIO::getFileType(file)), 0);
    QVERIFY(CGridIO::getGridDimensionList(file).isEmpty());
    SPlot3DFormat stored;
    QVERIFY(!GridManager()->getPlot3DFormat(file, stored));
    FileType_e cached;
    QVERIFY(!GridManager()->getCachedFileType(file, cached));
}

void TestFileDetection::publicFilesAgreeWithVtk_data()
{
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QString>("solution");
    QTest::addColumn<int>("gridType");
    QTest::addColumn<int>("solutionType");
    // The files are little-endian in the last two rows and big-endian in the first, where the
    // descriptor must therefore ask for swapped bytes.
    QTest::addColumn<int>("byteSwap");
    // bluntfinq.bin carries 484 zero bytes after its data, padding it to a
    // multiple of 512 bytes.
    QTest::newRow("big-endian C binary, 1 block, single") << "bluntfinxyz.bin" << "bluntfinq.bin" << 9 << 68 << 1;
    QTest::newRow("Fortran unformatted, 2 blocks, double") << "multi-bin.xyz" << "multi-bin.q" << 2 << 49 << 0;
    QTest::newRow("C binary, 2 blocks, double") << "multi-bin-C.xyz" << "multi-bin-C.q" << 4 << 51 << 0;
}

void TestFileDetection::publicFilesAgreeWithVtk()
{
    QFETCH(QString, grid);
    QFETCH(QString, solution);
    QFETCH(int, gridType);
    QFETCH(int, solutionType);
    QFETCH(int, byteSwap);

    const QDir data(QStringLiteral(ORVEL_TESTDATA_DIR "/plot3d"));
    REQUIRE_TEST_DATA("plot3d");
    const QString gridPath = data.filePath(grid);
    const QString solutionPath = data.filePath(solution);

    // Structured grids alone are asked for here, whereas the generated grids are probed with both
    // families allowed.
    QCOMPARE(int(CGridIO::getFileType(gridPath, true, false)), gridType);
    QCOMPARE(int(CSolutionIO::getFileType(solutionPath)), solutionType);
    SPlot3DFormat format;
    QVERIFY(GridManager()->getPlot3DFormat(gridPath, format));
    QCOMPARE(int(format.byteSwap), byteSwap);

    // VTK reads the same pair of files in a process of its own and prints the block dimensions,
    // which gives an expectation that does not come from the code under test.
    QProcess vtk;
    vtk.start(kPython, {QStringLiteral(ORVEL_SOURCE_DIR "/tests/io/vtk_plot3d_dims.py"), gridPath, solutionPath});
    QVERIFY(vtk.waitForFinished(120000));
    QVERIFY2(vtk.exitCode() == 0, vtk.readAllStandardError().constData());
    const QString expected = QString::fromUtf8(vtk.readAllStandardOutput()).trimmed();
    // Two empty texts would compare equal, so a script that printed nothing must fail before the
    // comparison.
    QVERIFY(!expected.isEmpty());
    QCOMPARE(describe(CGridIO::getGridDimensionList(gridPath)), expected);
}

// The first zone decides: an unstructured zone after a structured one changes nothing. A file
// without zones counts as unstructured, and is refused when structured grids alone are asked for.
// As a solution, only a file that starts with a structured zone is accepted.
void TestFileDetection::cgnsFilesByFirstZone_data()
{
    QTest::addColumn<QVector<int>>("zones");
    QTest::addColumn<bool>("structured");
    QTest::addColumn<bool>("unstructured");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("solutionType");
    using Z = QVector<int>;
    // Kept as int because the zones column is a QVector<int>; writeCgns compares against the same
    // conversion.
    const int S = CGNS_ENUMV(Structured);
    const int U = CGNS_ENUMV(Unstructured);
    QTest::newRow("structured zone") << Z{S} << true << true << 42 << 42;
    QTest::newRow("structured first, unstructured later") << Z{S, U} << true << true << 42 << 42;
    QTest::newRow("unstructured zone") << Z{U} << true << true << 46 << 0;
    QTest::newRow("unstructured zone, structured only asked") << Z{U} << true << false << 0 << 0;
    QTest::newRow("no zone at all") << Z{} << true << true << 46 << 0;
    QTest::newRow("no zone, structured only asked") << Z{} << true << false << 0 << 0;
}

void TestFileDetection::cgnsFilesByFirstZone()
{
    QFETCH(QVector<int>, zones);
    QFETCH(bool, structured);
    QFETCH(bool, unstructured);
    QFETCH(int, type);
    QFETCH(int, solutionType);

    // Each row writes a file of its own, named after its tag, so a type cached for one row cannot
    // answer for the next.
    const QString file = path(QStringLiteral("cgns_%1.cgns").arg(QTest::currentDataTag()).replace(' ', '_'));
    QVERIFY(writeCgns(file, zones));
    QVERIFY(IsCGNSFile(file));
    QCOMPARE(int(CGridIO::getFileType(file, structured, unstructured)), type);
    QCOMPARE(int(CSolutionIO::getFileType(file)), solutionType);
    // In the row with a structured and an unstructured zone the text is still a single "3x2x2":
    // the unstructured zone adds no entry to the list.
    if (type == FILETYPE_CGNS_STRUCTURED)
        QCOMPARE(describe(CGridIO::getGridDimensionList(file)), QStringLiteral("3x2x2"));
}

// A layout file is recognised by its header text, and the case of the letters counts. The file
// named in the second line is not created by this test, so the type has to come from the layout
// file itself. A path that does not exist is answered with false.
void TestFileDetection::fieldViewLayouts()
{
    const QString layout = path("case.fvlayout");
    const QString wrongCase = path("wrongcase.fvlayout");
    writeFile(layout, "FIELDVIEW LAYOUT 1\nsplit-1.cgns\n");
    writeFile(wrongCase, "FieldView Layout 1\nsplit-1.cgns\n");
    QVERIFY(IsFvlayoutFile(layout));
    QVERIFY(!IsFvlayoutFile(wrongCase));
    QVERIFY(!IsFvlayoutFile(path("missing.fvlayout")));
    QCOMPARE(int(CGridIO::getFileType(layout, false, true)), 46);
    QCOMPARE(int(CGridIO::getFileType(wrongCase, true, true)), 0);
}

// The cache remembers what a file is, and the two flags filter what is answered. The structured
// grid is typed as 5, asked for as unstructured and refused with 0, and must still be cached as 5
// afterwards; otherwise the last request would fail.
void TestFileDetection::cachedTypeAnsweredOnlyForRequestedFamily()
{
    const QString file = path("grid_3d_plain_single_bin_r8_i4_le.x");
    QCOMPARE(int(CGridIO::getFileType(file, true, true)), 5);
    QCOMPARE(int(CGridIO::getFileType(file, false, true)), 0);
    FileType_e cached;
    QVERIFY(GridManager()->getCachedFileType(file, cached));
    QCOMPARE(int(cached), 5);
    QCOMPARE(int(CGridIO::getFileType(file, true, false)), 5);
    // Having no type matches no request, even with both families allowed.
    QVERIFY(!CGridIO::isTypeRequested(FILETYPE_NONE, true, true));
}

void TestFileDetection::dimensionListRefusesCountThatDoesNotFit()
{
    // A descriptor that does not match its file: the block count, read in
    // the wrong byte order, claims far more blocks than the file can hold.
    const QString file = path("grid_3d_plain_multi_bin_r4_i4_le.x");
    QCOMPARE(int(CGridIO::getFileType(file, true, false)), 8);
    SPlot3DFormat format;
    QVERIFY(GridManager()->getPlot3DFormat(file, format));
    // The file is little-endian and needs no swap. With the flag set, a block count of 2, stored
    // as the bytes 02 00 00 00, reads as 33554432, and the reader must refuse it against the
    // file's size before it makes a list that long.
    format.byteSwap = 1;
    GridManager()->setPlot3DFormat(file, format);
    // Dimensions cached by an earlier test on the same file could otherwise answer, and the
    // altered descriptor would not be used.
    GridManager()->clearGridDimensionCache();
    QVERIFY(CGridIO::getGridDimensionList(file).isEmpty());
}

// The pairs change one thing each that an old index or layout would get wrong: the kind of file,
// the number of blocks, and the number of dimensions.
void TestFileDetection::rewrittenFileIsProbedAgain_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("ASCII grid rewritten as a binary grid")
        << "grid_3d_single_ascii.x" << "grid_3d_plain_single_bin_r8_i4_le.x";
    QTest::newRow("multi-block ASCII grid rewritten as a single-block one")
        << "grid_3d_multi_ascii.x" << "grid_3d_single_ascii.x";
    QTest::newRow("2D ASCII grid rewritten as a 3D one") << "grid_2d_single_ascii.x" << "grid_3d_single_ascii.x";
}

void TestFileDetection::rewrittenFileIsProbedAgain()
{
    // The ASCII index must not outlive the file it was made from: once the
    // caches are emptied, the new content is what gets typed and read.
    QFETCH(QString, before);
    QFETCH(QString, after);
    QJsonObject expected;
    for (const QJsonValue& value : qAsConst(m_manifest))
        if (value.toObject()["file"].toString() == after)
            expected = value.toObject();
    // The rewritten file has no manifest entry, so its expectations are those of the file whose
    // bytes it receives. A name that is not in the manifest stops the test here.
    QVERIFY(!expected.isEmpty());
    const QJsonArray dims = expected["dims"].toArray();

    const QString file = path(QStringLiteral("rewritten_%1.x").arg(QTest::currentDataTag()).replace(' ', '_'));
    writeFile(file, gridtest::readFile(path(before)));
    // These two probes put the old content into the caches. Without them the second half would be
    // a first read and would show nothing about outdated entries.
    QVERIFY(CGridIO::getFileType(file, true, false) != FILETYPE_NONE);
    QVERIFY(!CGridIO::getGridDimensionList(file).isEmpty());
    writeFile(file, gridtest::readFile(path(after)));
    // Rewriting a file is not enough by itself for this test: the caches are emptied first, and
    // after that the path, which has stayed the same, must be typed from its new bytes.
    GridManager()->clearFileClassificationCaches();

    const FileType_e type = CGridIO::getFileType(file, true, false);
    QCOMPARE(int(type), expected["type"].toInt());
    const QVector<IVector3D> list = CGridIO::getGridDimensionList(file);
    QCOMPARE(list.size(), dims.size());
    const QJsonArray last = dims.last().toArray();
    QCOMPARE(list.last(), IVector3D(last[0].toInt(), last[1].toInt(), last[2].toInt()));
    // When the multi-block grid becomes a single-block one, dims.size() is 1 and index 1 must give
    // -1; an index left from the old file would still hold an offset for its second block.
    if (CGridIO::isASCII(type))
        QCOMPARE(ASCIIFiles()->Offset(file, dims.size()), -1LL);
}

// The number after the hyphen is the time code, read as decimal with leading zeros dropped:
// wing-0040 gives 40. The stray wing-abc is left out without spoiling the series, and one numbered
// file alone already counts as transient.
void TestFileDetection::transientSeries_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("probe");
    QTest::addColumn<bool>("transient");
    QTest::addColumn<QVector<long long>>("timeCodes");
    QTest::newRow("two levels and a stray name") << QStringList{"wing-0000.x", "wing-0040.x", "wing-abc.x"}
                                                 << "wing-0040.x" << true << QVector<long long>{0, 40};
    QTest::newRow("no number after the hyphen") << QStringList{"case-a.x"} << "case-a.x" << false
                                                << QVector<long long>{};
    QTest::newRow("single level") << QStringList{"grid-7.x"} << "grid-7.x" << true << QVector<long long>{7};
    QTest::newRow("no hyphen") << QStringList{"plain.x"} << "plain.x" << false << QVector<long long>{};
}

void TestFileDetection::transientSeries()
{
    QFETCH(QStringList, files);
    QFETCH(QString, probe);
    QFETCH(bool, transient);
    QFETCH(QVector<long long>, timeCodes);

    // A directory per row, so that the files of one series cannot turn up in the list of another.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile source(path("grid_3d_plain_single_bin_r8_i4_le.x"));
    QVERIFY(source.open(QIODevice::ReadOnly));
    // The files of a row all get the same valid grid, also the one with the stray name. What is
    // listed and what is not can then depend on the names alone.
    const QByteArray bytes = source.readAll();
    for (const QString& name : files)
        writeFile(dir.filePath(name), bytes);

    const CDataPack info = CGridIO::getFileInfo(dir.filePath(probe));
    QCOMPARE(info.getParameterInt(QStringLiteral("FileType"), 0), 5LL);
    QVERIFY(info.getParameterBool(QStringLiteral("IsValid"), false));
    QCOMPARE(info.getParameterBool(QStringLiteral("IsTransient"), false), transient);
    QCOMPARE(info.getParameterIntList(QStringLiteral("TransientTimeCodeList"), {}), timeCodes);
    const QStringList listed = info.getParameterStringList(QStringLiteral("TransientFileList"), {});
    // One file per time code: the row with wing-abc expects two files although three are on disk.
    QCOMPARE(listed.size(), timeCodes.size());
    for (const QString& f : listed)
        QVERIFY(QFileInfo(f).isAbsolute());

    // The name has the form of a time level, but no such file was written; a fitting name must not
    // make the result valid.
    const CDataPack none = CGridIO::getFileInfo(dir.filePath("missing-1.x"));
    QVERIFY(!none.getParameterBool(QStringLiteral("IsValid"), false));
}

void TestFileDetection::concurrentDetectionAgrees()
{
    // Threads that load data detect files too. With the caches emptied (as
    // freeing all memory does), every file is typed again, by several threads
    // at once filling the shared caches, and must get its first type back.
    GridManager()->clearFileClassificationCaches();
    SolutionManager()->clearFileClassificationCaches();
    // Everything but the solutions goes in, so the bad files are refused by several threads at
    // once as well.
    QVector<QPair<QString, int>> expected;
    for (const QJsonValue& value : qAsConst(m_manifest)) {
        const QJsonObject entry = value.toObject();
        if (entry["family"].toString() != QLatin1String("solution"))
            expected.append({path(entry["file"].toString()), entry["type"].toInt()});
    }
    // One list per thread, made before the threads start. Each thread appends to its own element,
    // so no lock is needed, and the results are read after the joins.
    std::vector<QStringList> wrong(6);
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t) {
        threads.emplace_back([&expected, &wrong, t]() {
            for (int n = 0; n < expected.size(); ++n) {
                // Each thread starts 31 entries after the one before and moves on by 7, so the
                // threads meet the files in shifted orders. With 40 files thread 1 visits 31, 38,
                // 5 and so on. The step of 7 reaches each file as long as their number is not a
                // multiple of 7.
                const auto& [file, type] = expected[(n * 7 + t * 31) % expected.size()];
                if (int(CGridIO::getFileType(file, true, true)) != type)
                    wrong[t] << file;
                // The result is dropped: the call is there to have the dimensions read and cached
                // by several threads at once.
                CGridIO::getGridDimensionList(file);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // The threads only note the files that went wrong; the checks are made here on the test's own
    // thread, where a failure can end the test function.
    for (const QStringList& files : wrong)
        QVERIFY2(files.isEmpty(), qPrintable(files.join(", ")));
}

// Needs just the class definition, so it can stand ahead of the member functions below. It makes a
// QCoreApplication, which lets the tests run without a display.
QTEST_GUILESS_MAIN(TestFileDetection)
void TestFileDetection::refusalsSayWhy_data()
{
    QTest::addColumn<QString>("kind");
    // 0 in each row, since none of these files may be typed. For the Q file it is compared with
    // the answer of the solution probe.
    QTest::addColumn<int>("gridType");
    QTest::addColumn<QString>("reason");
    // A damaged CGNS file is neither a CGNS nor a Plot3D grid (cg_is_cgns
    // alone would make it unstructured): the library's words after the
    // damage.
    QTest::newRow("structured CGNS with a zone size of 0")
        << "cgns" << 0
        << "the file is damaged: the CGNS library stops reading it with \"Invalid structured zone dimensions\"";
    QTest::newRow("binary grid one byte short")
        << "short" << 0
        << "the file is cut short: it holds 203 bytes where one 3D block of 2 x 2 x 2 points (double precision, C "
           "binary) needs 204";
    QTest::newRow("binary grid with a dimension of 0")
        << "zero" << 0 << "block 1 has a dimension of 0 (1 to 32000 allowed)";
    QTest::newRow("a folder") << "folder" << 0 << "the file cannot be read";
    // A block of 3 x 2 x 2 points has 12 points with three coordinates, so 36 values; the message
    // counts within the block that ran out, not over the file.
    QTest::newRow("ASCII grid one value short")
        << "ascii" << 0 << "as an ASCII grid, block 2 holds 35 of its 36 values";
    QTest::newRow("ASCII grid with a dimension beyond the limit")
        << "asciihuge" << 0 << "as an ASCII grid, block 1 has a dimension of 40000 (1 to 32000 allowed)";
    QTest::newRow("JSON text naming Plot3D files")
        << "json" << 0 << "it is a text file of another kind (JSON), not a Plot3D grid file";
    QTest::newRow("molecule XYZ file: an atom count and a comment line")
        << "molecule" << 0 << "as an ASCII grid, line 2 holds 'Comment' where block sizes are expected";
    QTest::newRow("ASCII grid without a block count")
        << "nocount" << 0 << "as an ASCII grid, line 3 holds 'sizes:' where the block count is expected";
    // Three sizes of 4 bytes and 4 + 5 x 8 = 44 doubles make 12 + 352 = 364 bytes; one double less
    // leaves 356.
    QTest::newRow("Q file one value short")
        << "q" << 0
        << "the file is cut short: it holds 356 bytes where one 3D block of 2 x 2 x 2 points (5 values per point, "
           "double precision, C binary) needs 364";
}

// A file that fits no layout is refused by the probes without a word (it may
// be asked for as the other family); the refusal functions say why, from the
// layout that came furthest.
void TestFileDetection::refusalsSayWhy()
{
    QFETCH(QString, kind);
    QFETCH(int, gridType);
    QFETCH(QString, reason);
    const QString file = path(QStringLiteral("refused_") + kind);
    if (kind == QLatin1String("cgns")) {
        cgnsfixtures::SStructuredZone zone;
        zone.size = IVector3D(3, 4, 2);
        QVERIFY(cgnsfixtures::writeStructured(file, {zone}));
        // Only the first size of the zone is set to 0. The file still passes IsCGNSFile, so the
        // refusal has to come from looking at the zone and not from the container.
        QVERIFY(cgnsfixtures::patchZoneSize(file, "Base", "Zone1", 0, 0));
        QVERIFY(IsCGNSFile(file));
    } else if (kind == QLatin1String("short")) {
        // 12 bytes of sizes and 3 x 2 x 2 x 2 x 3 x 8 bytes of coordinates.
        QByteArray bytes = gridtest::binaryGrid({IVector3D(2, 2, 2)}, true, false);
        // Pins the size that the expected message is built on: if the fixture's layout changed,
        // this would fail before the text does.
        QCOMPARE(bytes.size(), 204);
        bytes.chop(1);
        QVERIFY(gridtest::writeFile(file, bytes));
    } else if (kind == QLatin1String("zero")) {
        QByteArray bytes = gridtest::binaryGrid({IVector3D(2, 2, 2)}, true, false);
        const qint32 zero = 0;
        // A single-block grid without a block count starts with its sizes, so the first four bytes
        // are the first dimension of block 1.
        bytes.replace(0, 4, reinterpret_cast<const char*>(&zero), 4);
        QVERIFY(gridtest::writeFile(file, bytes));
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("refused_folder")));
    } else if (kind == QLatin1String("json")) {
        QVERIFY(gridtest::writeFile(file, "\n  {\"filenames\": [{\"xyz\": \"multi-bin.xyz\", \"q\": \"multi-bin.q\"}]}\n"));
    } else if (kind == QLatin1String("molecule")) {
        QVERIFY(gridtest::writeFile(file, "3\nComment\nO 0.0 0.0 0.0\nH 0.76 0.59 0.0\nH -0.76 0.59 0.0\n"));
    } else if (kind == QLatin1String("nocount")) {
        QVERIFY(gridtest::writeFile(file, "\n\n  sizes: 2 2 2\n"));
    } else if (kind.startsWith(QLatin1String("ascii"))) {
        // Two blocks of 3 x 2 x 2 points, the second without its last value;
        // or a first block 40000 points long.
        QByteArray text = kind == QLatin1String("ascii") ? "2\n3 2 2\n3 2 2\n" : "2\n40000 2 2\n3 2 2\n";
        // Writes 71 of the 72 values two blocks need, five to a line, so that the line breaks do
        // not fall on block borders. The row with 40000 points gets the same values; there the
        // dimension is refused, whatever follows.
        for (int n = 0; n < 2 * 36 - 1; ++n)
            text += QByteArray::number(0.25 * n) + (n % 5 == 4 ? "\n" : " ");
        QVERIFY(gridtest::writeFile(file, text));
    } else {
        // Sizes 2 2 2, the four reference values and five values per point,
        // with the last value missing.
        QByteArray bytes;
        for (qint32 n : {2, 2, 2})
            bytes.append(reinterpret_cast<const char*>(&n), 4);
        for (int n = 0; n < 4 + 5 * 8 - 1; ++n) {
            const double v = 0.5 + n;
            bytes.append(reinterpret_cast<const char*>(&v), 8);
        }
        QVERIFY(gridtest::writeFile(file, bytes));
    }

    const QString log = path(QStringLiteral("refused_%1.log").arg(kind));
    // The log goes to a file of this row just for the probe, so the text examined below comes from
    // that one call.
    Debugger()->setFileName(log);
    const bool solution = kind == QLatin1String("q");
    const int type = solution ? int(CSolutionIO::getFileType(file)) : int(CGridIO::getFileType(file, true, true));
    Debugger()->setFileName(QString());
    QCOMPARE(type, gridType);
    QFile written(log);
    // A log that cannot be opened counts as empty text, because a probe that says nothing may not
    // have created the file at all.
    const QString text = written.open(QIODevice::ReadOnly) ? QString::fromUtf8(written.readAll()) : QString();
    QVERIFY2(!text.contains(QLatin1String("fits no")), qPrintable(text));
    QCOMPARE(solution ? CSolutionIO::refusalReason(file) : CGridIO::refusalReason(file), reason);
}

namespace {

// Values of one type in machine (little-endian) order, with Fortran record
// markers around each record when 'markers'.
template <class T>
void appendRecord(QByteArray& bytes, const QVector<T>& values, bool markers)
{
    // The marker holds the length of the data in bytes, without the markers themselves, and stands
    // before and after it. Three integers thus become 12, the 12 bytes, and 12 again: 20 bytes in
    // the file.
    const qint32 size = qint32(values.size() * qint32(sizeof(T)));
    if (markers)
        bytes.append(reinterpret_cast<const char*>(&size), 4);
    for (T v : values)
        bytes.append(reinterpret_cast<const char*>(&v), sizeof(T));
    if (markers)
        bytes.append(reinterpret_cast<const char*>(&size), 4);
}

// An OVERFLOW-style Q file: two grids of 2 x 3 x 2 and 3 x 2 x 2, nq = 7
// and nqc = 1, per grid 17 reference values ahead of its values.
QByteArray overflowFile(bool markers, bool doubles)
{
    QByteArray bytes;
    appendRecord<qint32>(bytes, {2}, markers);
    appendRecord<qint32>(bytes, {2, 3, 2, 3, 2, 2}, markers);
    // The two counts form a record of their own here, unlike in overflowCountsWithSizes, where
    // they follow the sizes in the same record.
    appendRecord<qint32>(bytes, {7, 1}, markers);
    // Both grids have 12 points, 2 x 3 x 2 and 3 x 2 x 2, so the same 12 x 7 = 84 values fit
    // either. Other sizes would need a count per grid.
    for (int grid = 0; grid < 2; ++grid) {
        if (doubles) {
            appendRecord<double>(bytes, QVector<double>(17, 0.5), markers);
            appendRecord<double>(bytes, QVector<double>(12 * 7, 1.5), markers);
        } else {
            appendRecord<float>(bytes, QVector<float>(17, 0.5f), markers);
            appendRecord<float>(bytes, QVector<float>(12 * 7, 1.5f), markers);
        }
    }
    return bytes;
}

// An OVERFLOW Q file as multi-bin-oflow.q of VTK's test data is laid out:
// Fortran unformatted, two grids of 8 x 12 x 12, nq = 5 and nqc = 0 in the
// sizes' record, per grid 15 double reference values with the integer IGAM
// among them, then the doubles.
QByteArray overflowCountsWithSizes()
{
    QByteArray bytes;
    appendRecord<qint32>(bytes, {2}, true);
    // Two grids take six sizes; the 5 and the 0 after them make the record 32 bytes long instead
    // of 24, which is how this variant differs at its header.
    appendRecord<qint32>(bytes, {8, 12, 12, 8, 12, 12, 5, 0}, true);
    for (int grid = 0; grid < 2; ++grid) {
        // The record mixes doubles with an integer, so it is put together without markers first
        // and framed afterwards. Its length is 7 x 8 + 4 + 8 x 8 = 124 bytes, not a multiple of 8.
        QByteArray references;
        appendRecord<double>(references, QVector<double>(7, 0.5), false);
        appendRecord<qint32>(references, {0}, false);
        appendRecord<double>(references, QVector<double>(8, 1.0), false);
        const qint32 length = qint32(references.size());
        bytes.append(reinterpret_cast<const char*>(&length), 4).append(references);
        bytes.append(reinterpret_cast<const char*>(&length), 4);
        appendRecord<double>(bytes, QVector<double>(8 * 12 * 12 * 5, 1.5), true);
    }
    return bytes;
}

} // namespace

// Solution files that no layout reads, said in their own terms: OVERFLOW's
// Q files (their extra header values) with or without record markers, ASCII
// Q files and empty files; a plain Q file with a value too many is no
// OVERFLOW file.
void TestFileDetection::solutionRefusalsInTheirTerms_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    const QString overflow = QStringLiteral("OVERFLOW-style Q files (with extra header values) are not read");
    QTest::newRow("OVERFLOW, Fortran unformatted, single") << overflowFile(true, false) << overflow;
    QTest::newRow("OVERFLOW, C binary, double") << overflowFile(false, true) << overflow;
    QTest::newRow("OVERFLOW, variable counts in the sizes' record") << overflowCountsWithSizes() << overflow;
    QTest::newRow("JSON text") << QByteArray("[{\"q\": \"multi-bin.q\"}]\n")
                               << "it is a text file of another kind (JSON), not a Plot3D Q file";
    QTest::newRow("ASCII Q file") << QByteArray("2 2 2\n0.5 0 1e6 0\n1 2 3 4 5\n")
                                  << "ASCII Plot3D solution files are not read";
    QTest::newRow("empty file") << QByteArray() << "the file is empty";
    QByteArray plain;
    appendRecord<qint32>(plain, {2, 2, 2}, false);
    // 4 + 40 + 1 = 45 doubles after 12 bytes of sizes give 372 bytes, 8 more than the layout
    // needs. The expected text therefore speaks of too many bytes, and must not take the extra
    // value for an OVERFLOW header.
    appendRecord<double>(plain, QVector<double>(4 + 5 * 8 + 1, 0.5), false);
    QTest::newRow("plain Q file, one value too many")
        << plain
        << "the file holds 372 bytes where one 3D block of 2 x 2 x 2 points (5 values per point, double precision, C "
           "binary) needs only 364";
}

void TestFileDetection::solutionRefusalsInTheirTerms()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    const QString file = path(QStringLiteral("terms_%1.q").arg(QTest::currentDataTag()).replace(' ', '_'));
    QVERIFY(gridtest::writeFile(file, bytes));
    // The probe has to refuse the file first; the reason is then asked for separately, with the Q
    // file named as the kind that was expected.
    QCOMPARE(int(CSolutionIO::getFileType(file)), 0);
    QCOMPARE(CSolutionIO::refusalReason(file, CFileRefusal::KIND_PLOT3D_Q), reason);
}


// A Q file cut short, asked about with the blocks of its grid: the size is
// told against the layout of those blocks, also where another reading of
// its header comes nearer the file's size; without the grid that reading is
// the nearest.
void TestFileDetection::solutionRefusalMeasuredByTheGrid()
{
    // Two blocks of 3 x 3 x 2, C binary, double: 1 + 6 integers, then per
    // block four reference values and five values per point; 700 of its
    // 1532 bytes kept, which a single block of 2 x 3 x 3 (the block count
    // read as a size) misses by 64 bytes, and the grid's blocks in single
    // precision by 80.
    QByteArray bytes;
    appendRecord<qint32>(bytes, {2, 3, 3, 2, 3, 3, 2}, false);
    for (int block = 0; block < 2; ++block)
        appendRecord<double>(bytes, QVector<double>(4 + 18 * 5, 0.5), false);
    const int whole = bytes.size();
    // Checked before the cut, since the distances of 64 and 80 bytes hold for this layout alone.
    QCOMPARE(whole, 1532);
    bytes.truncate(700);
    const QString file = path(QStringLiteral("cut_two_blocks.q"));
    QVERIFY(gridtest::writeFile(file, bytes));
    // With the blocks given, the precision is still open: single needs 28 + 2 x 94 x 4 = 780 bytes
    // and double 1532. The 700 bytes are nearer to 780, so the message says single although the
    // values were written as doubles.
    const QString grid = CSolutionIO::refusalReason(file, CFileRefusal::KIND_PLOT3D_Q, nullptr,
                                                    {IVector3D(3, 3, 2), IVector3D(3, 3, 2)});
    QCOMPARE(grid, QStringLiteral("the file is cut short: it holds 700 bytes where 2 3D blocks (the first of 3 x 3 x "
                                  "2 points) (5 values per point, single precision, C binary) needs 780"));
    // Without the grid, the leading 2, 3, 3 also reads as the sizes of a single block: 12 + 94 x 8
    // = 764 bytes in double precision, 64 away from 700 and so nearer than 780.
    const QString alone = CSolutionIO::refusalReason(file, CFileRefusal::KIND_PLOT3D_Q);
    QCOMPARE(alone, QStringLiteral("the file is cut short: it holds 700 bytes where one 3D block of 2 x 3 x 3 points "
                                   "(5 values per point, double precision, C binary) needs 764"));
}

#include "tst_filedetection.moc"
