// FieldView restart sets: the reader's state for each file kind and its edge
// cases, the display-state document against a golden file written by hand,
// and seed placement on curved grids of every layout against values the
// fixture generator interpolated on its own.
#include "modules/plot3d/fieldviewrestartparser.h"
#include "simulation/displaystate/displayoverrides.h"
#include "support/fixtures.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using plot3dtest::fixtureFolder;
using plot3dtest::sameJson;

namespace {

// Opening for writing truncates an existing file, which lets a caller replace one it wrote
// earlier. The result is true only when the byte count accepted by the file equals the length of
// the text.
bool writeText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// A file that cannot be opened and text that is not a JSON object both come back as an empty
// object. Callers therefore check that the result is not empty, or that it has enough entries,
// before relying on it.
QJsonObject readJson(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Related fields are packed into arrays whose order the expected JSON must follow. A threshold,
// for example, is function, minimum, maximum and then the on flag. Reordering an array here breaks
// the expected text in the tests rather than the reader.
QJsonObject drawableState(const FVDrawableState& d)
{
    return QJsonObject{{"visible", d.visible},
                       {"showMesh", d.showMesh},
                       {"displayType", d.displayType},
                       {"color", d.color},
                       {"transparency", d.transparency},
                       {"lineThickness", d.lineThickness},
                       {"scalar", QJsonArray{d.scalarFunction, d.scalarMin, d.scalarMax}},
                       {"threshold", QJsonArray{d.thresholdFunction, d.thresholdMin, d.thresholdMax, d.thresholdOn}},
                       {"vector", QJsonArray{d.vectorFunction, d.vectorSkip, d.vectorLengthScale, d.vectorHeadScale,
                                             d.vectorDisplayType}},
                       {"contourCount", d.contourCount},
                       {"useLocalScalarRange", d.useLocalScalarRange}};
}

// Everything the reader holds, as JSON; the palette as [index, r, g, b]
// with -1 components for an invalid colour.
QJsonObject parserState(const CFieldViewRestartParser& p)
{
    QJsonArray palette;
    for (auto it = p.palette.constBegin(); it != p.palette.constEnd(); ++it) {
        // An invalid QColor reports 0 for its components and would look like black. Writing -1
        // keeps a palette entry that could not be read apart from a real black such as [0, 0, 0,
        // 0].
        const QColor c = it.value();
        palette.append(c.isValid() ? QJsonArray{it.key(), c.red(), c.green(), c.blue()}
                                   : QJsonArray{it.key(), -1, -1, -1});
    }
    QJsonArray coordinates;
    for (const FVCoordinateSurface& s : p.coordinateSurfaces)
        coordinates.append(QJsonObject{{"axis", s.activeAxis},
                                       {"cur", QJsonArray{s.xCur, s.yCur, s.zCur}},
                                       {"drawable", drawableState(s.drawable)}});
    // Index ranges are written as the reader stores them, with one value per axis. A -1 in min or
    // max is what an unset limit and a star in the file both give.
    QJsonArray computational;
    for (const FVComputationalSurface& s : p.computationalSurfaces)
        computational.append(QJsonObject{
            {"grid", s.grid},
            {"curr", QJsonArray{s.currentIndex[0], s.currentIndex[1], s.currentIndex[2]}},
            {"min", QJsonArray{s.minIndex[0], s.minIndex[1], s.minIndex[2]}},
            {"max", QJsonArray{s.maxIndex[0], s.maxIndex[1], s.maxIndex[2]}},
            {"plane", s.directionPlane},
            {"drawable", drawableState(s.drawable)}});
    QJsonArray rakes;
    for (const FVStreamlineRake& r : p.streamlineRakes) {
        // A seed is written as grid, three numbers and the isXYZ flag. The flag decides what the
        // numbers mean: grid indices while it is false, a point in space once it is true.
        QJsonArray seeds;
        for (const FVSeedPoint& s : r.seeds)
            seeds.append(QJsonArray{s.grid, s.position[0], s.position[1], s.position[2], s.isXYZ});
        rakes.append(QJsonObject{{"seeds", seeds},
                                 {"integration", r.integrationDirection},
                                 {"drawable", drawableState(r.drawable)}});
    }
    // Scalars that belong together share a key, so an expected "view" lists zoom, scale,
    // perspective and angle in that order. The tests also compare two of these objects as a whole
    // to show that an operation changed nothing.
    return QJsonObject{
        {"gridFiles", QJsonArray::fromStringList(p.gridFiles)},
        {"solutionFiles", QJsonArray::fromStringList(p.solutionFiles)},
        {"gridCount", p.gridCount},
        {"dup", QJsonArray{p.datasetDupMode, p.mirrorAxis}},
        {"palette", palette},
        {"colors", QJsonArray{p.geomColorIndex, p.backColorIndex, p.colorMapType, p.defaultContourCount}},
        {"view", QJsonArray{p.zoom, p.scale, p.perspective, p.perspectiveAngle}},
        {"angleAxis", QJsonArray{p.angleAxis[0], p.angleAxis[1], p.angleAxis[2], p.angleAxis[3]}},
        {"translation", QJsonArray{p.translation[0], p.translation[1], p.translation[2]}},
        {"coordinateSurfaces", coordinates},
        {"computationalSurfaces", computational},
        {"rakes", rakes}};
}

// Checks only the keys the expected objects name, at every depth; arrays
// must have the expected length.
bool matchesSubset(const QJsonValue& got, const QJsonValue& expected, QString& where, const QString& path)
{
    // Objects are walked by the expected keys, so extra keys in the result are ignored. If only
    // one side is an object, the pair falls through to sameJson at the end.
    if (expected.isObject() && got.isObject()) {
        const QJsonObject g = got.toObject();
        const QJsonObject e = expected.toObject();
        for (auto it = e.constBegin(); it != e.constEnd(); ++it) {
            // The path names the place of the failure, for example "/rakes[0]/seeds: missing".
            // Without this check an absent key would reach the comparison as an undefined value
            // and give a less useful message.
            if (!g.contains(it.key())) {
                where = path + "/" + it.key() + ": missing";
                return false;
            }
            if (!matchesSubset(g.value(it.key()), it.value(), where, path + "/" + it.key()))
                return false;
        }
        return true;
    }
    if (expected.isArray() && got.isArray()) {
        const QJsonArray g = got.toArray();
        const QJsonArray e = expected.toArray();
        // Unequal lengths are handed to sameJson for the mismatch text instead of being indexed,
        // so the loop below can use the same n on both sides.
        if (g.size() != e.size())
            return sameJson(got, expected, where, path);
        // The elements go through this function again, so an object inside an array may also leave
        // out keys. The expected surfaces and rakes use this to omit their drawable.
        for (int n = 0; n < e.size(); ++n)
            if (!matchesSubset(g[n], e[n], where, QStringLiteral("%1[%2]").arg(path).arg(n)))
                return false;
        return true;
    }
    // Plain values and pairs of different kinds end here and must match by the rules of sameJson.
    return sameJson(got, expected, where, path);
}

bool matchesState(const QJsonObject& state, const QJsonObject& expected, QString& where)
{
    return matchesSubset(state, expected, where, QString());
}

// Stops the whole run on malformed text. Otherwise a typing error in an expected block would give
// an empty object, and an empty object matches any state in matchesSubset.
QJsonObject json(const char* text)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(text), &error);
    if (error.error != QJsonParseError::NoError)
        qFatal("bad expected JSON in the test: %s at %d", qPrintable(error.errorString()), error.offset);
    return doc.object();
}


}   // namespace

// Each test parses into its own reader, so changes made to one, such as another grid file or
// mirror mode, do not reach the others. The only shared state is the fixture folder.
class TestFieldView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void generatedSetState();
    void fileKinds_data();
    void fileKinds();
    void validDatFile_data();
    void validDatFile();
    void goldenDisplayDocument();
    void emptyParserDocument();
    void drawableMapping_data();
    void drawableMapping();
    void seedPlacement_data();
    void seedPlacement();
    void seedsStayWhenTheGridCannotBeRead_data();
    void seedsStayWhenTheGridCannotBeRead();

private:
    // Set once in initTestCase and only read after that. It has no trailing slash, so users add
    // one before a file name.
    QString m_fv;
};

void TestFieldView::initTestCase()
{
    QString error;
    // An empty root means the fixtures could not be provided, and error then holds the reason
    // shown in the failure. The check comes before m_fv is built, since "/fv" alone would still
    // look like a path.
    const QString root = fixtureFolder(error);
    QVERIFY2(!root.isEmpty(), qPrintable(error));
    m_fv = root + QStringLiteral("/fv");
}

void TestFieldView::generatedSetState()
{
    CFieldViewRestartParser parser;
    QVERIFY(CFieldViewRestartParser::isValidDatFile(m_fv + "/case.dat"));
    // Only the .dat file is named. The palette, view, surfaces and rakes come from files with the
    // same base name beside it.
    QVERIFY(parser.parse(m_fv + "/case.dat"));
    QCOMPARE(parser.directory, QFileInfo(m_fv).absoluteFilePath());

    // Each doubled backslash is one backslash after JSON decoding, so the Windows path is expected
    // unchanged, including the colon inside its file name. Blocks without a "drawable" leave that
    // part unchecked. Palette entry 5 is present but invalid, which the colour checks further down
    // rely on.
    QJsonObject expected = json(R"({
      "solutionFiles": ["C:\\data\\flow:1.q"],
      "gridCount": 3, "dup": [2, 1],
      "palette": [[0, 0, 0, 0], [3, 255, 128, 0], [5, -1, -1, -1], [7, 0, 0, 255]],
      "colors": [3, 0, 54, 0],
      "view": [2.0, 4.0, false, 30.5],
      "angleAxis": [1.5707963267948966, 0, 0, 1], "translation": [0.5, -0.25, 3.0],
      "coordinateSurfaces": [
        {"axis": 4, "cur": [1.25, 7, 0], "drawable": {"visible": true, "showMesh": true, "displayType": 5,
          "color": 3, "transparency": 0.25, "lineThickness": 2,
          "scalar": ["Density [PLOT3D]", 0.5, 1.5], "threshold": ["Pressure [PLOT3D]", 0, 0, true],
          "vector": ["Velocity [PLOT3D]", 3, 1.5, 0.5, 0], "contourCount": 12, "useLocalScalarRange": false}},
        {"axis": 6, "cur": [0, 0, -2.5], "drawable": {"visible": false, "showMesh": false, "displayType": 4,
          "color": 9, "transparency": 0, "lineThickness": 0, "scalar": ["", 0, 0], "threshold": ["", 0, 0, false],
          "vector": ["", 0, 0, 0, 0], "contourCount": 0, "useLocalScalarRange": false}}],
      "computationalSurfaces": [
        {"grid": 0, "curr": [2, 1, 3], "min": [-1, 1, 1], "max": [-1, 3, -1], "plane": 1,
         "drawable": {"visible": true, "showMesh": false, "displayType": 8, "color": 7, "transparency": 0.5,
          "lineThickness": 1.5, "scalar": ["mach number [plot3d]", -1, 1], "threshold": ["MyVar", 2, 3, false],
          "vector": ["Momentum [PLOT3D]", 2, 0.75, 0.125, 2], "contourCount": 0, "useLocalScalarRange": true}},
        {"grid": 2, "curr": [1, 4, 1], "min": [2, -1, -1], "max": [4, -1, -1], "plane": 2,
         "drawable": {"visible": true, "showMesh": true, "displayType": 6, "color": 0, "transparency": 0,
          "lineThickness": 0, "scalar": ["", 0, 0], "threshold": ["", 0, 0, false],
          "vector": ["", 0, 0, 0, 0], "contourCount": 0, "useLocalScalarRange": false}},
        {"grid": 2, "curr": [1, 1, 1], "min": [-1, -1, -1], "max": [-1, -1, -1], "plane": 0},
        {"grid": 0, "curr": [1, 1, 2], "min": [-1, -1, -1], "max": [-1, -1, -1], "plane": 3}],
      "rakes": [
        {"integration": 1, "seeds": [[1, 2.5, 1.25, 2.75, false], [2, 1, 1, 1, false], [2, 5, 4, 2, false],
          [1, 0.5, 2, 1.5, false], [1, 9, 2.5, 7, false], [3, 2.2, 1.7, 1.1, false], [4, 1, 1, 1, false],
          [2, 3.5, -2, 1.5, false]],
         "drawable": {"visible": true, "showMesh": false, "displayType": 0, "color": 3, "transparency": 0.1,
          "lineThickness": 2, "scalar": ["Pressure [PLOT3D]", 0, 5], "threshold": ["", 0, 0, false],
          "vector": ["Velocity [PLOT3D]", 0, 0, 0, 0], "contourCount": 8, "useLocalScalarRange": false}},
        {"integration": 2, "seeds": [[2, 1.5, 2.5, -3.5, true], [1, 3, 1, 1, false]]}]
    })");
    // The grid named in a folder that does not exist is found next to the set.
    expected["gridFiles"] = QJsonArray{QFileInfo(m_fv + "/grid_3d_le_r8_m4.x").absoluteFilePath()};
    // The grid path depends on where the fixtures were made, so it is added to the expected object
    // at run time rather than written in the text above.
    const QJsonObject state = parserState(parser);
    QString where;
    QVERIFY2(matchesState(state, expected, where), qPrintable(where));

    // Three cases are kept apart: index 3 has a colour, index 5 has an entry that is invalid and
    // stays invalid, and index 4 has no entry and falls back to grey 204. Writing an invalid
    // colour to JSON gives opaque black.
    QCOMPARE(parser.getColor(3), QColor(255, 128, 0));
    QVERIFY(!parser.getColor(5).isValid());
    QCOMPARE(parser.getColor(4), QColor(204, 204, 204));
    QCOMPARE(parser.colorToJsonArray(parser.getColor(5)), (QJsonArray{0.0, 0.0, 0.0, 1.0}));

    // setGridFile replaces the first grid file, or adds one to an empty list.
    parser.setGridFile("/a.x");
    QCOMPARE(parser.gridFiles, QStringList{"/a.x"});
    CFieldViewRestartParser empty;
    empty.setGridFile("/b.x");
    QCOMPARE(empty.gridFiles, QStringList{"/b.x"});
}

void TestFieldView::fileKinds_data()
{
    // The column names and types must match the QFETCH calls in fileKinds, which look them up by
    // name at run time.
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("expected");   // JSON: the state keys to check

    // The type in force decides where a name goes: a.x comes before any type and is dropped,
    // grid.x and b.x follow type 1 and are grids, and the quoted name follows type 2 and is a
    // solution. Its quotes are kept. The count 1e3 is not read as an integer and gives 0.
    QTest::newRow(".dat: names before a data type dropped, colons kept")
        << "dat"
        << QByteArray("filename: a.x\ndata_type: 1\n  filename:   C:\\data\\grid.x  \ndata_type: 2\n"
                      "filename: \"q.q\"\ndata_type: 1\nfilename: b.x\ndataset_dup_mirror_axis: x\n"
                      "num_grids: 1e3\n")
        << R"({"gridFiles": ["C:\\data\\grid.x", "b.x"], "solutionFiles": ["\"q.q\""], "gridCount": 0,
              "dup": [0, -1]})";
    // The first entry for index 3 wins over the second. Index 4 has two components and gives no
    // entry, while index 7 has 256, out of range, and gives an invalid one. Text after the third
    // component is ignored. The entry at 0 comes from the lines whose index is no usable number;
    // they carry the same colour, so the row does not tell them apart.
    QTest::newRow(".map: invalid and repeated entries, other lines")
        << "map"
        << QByteArray("3: 255 128 0\n3:255 0 0\n4: 1 2\n 6:  1   2   3  extra\n7: 256 0 0\nx: 1 2 3\n"
                      "99999999999: 1 2 3\ncolor_map_type: abc\nnumber_of_contours: 24\n")
        << R"({"palette": [[0, 1, 2, 3], [3, 255, 128, 0], [6, 1, 2, 3], [7, -1, -1, -1]],
              "colors": [-1, -1, 0, 24]})";
    // Three of four angle values and two of three translation values leave the defaults in place,
    // not a partly filled list. The unreadable scale becomes 0, not the default 1 seen in the next
    // row, and the nonzero perspective 7 reads as true.
    QTest::newRow(".gvc: short lists ignored")
        << "gvc"
        << QByteArray("zoom: 0.5\nangle_axis: 1 2 3\ntranslation: 1 2\nscale: two\nperspective: 7\n")
        << R"({"view": [0.5, 0, true, 40], "angleAxis": [0, 0, 0, 1], "translation": [0, 0, 0]})";
    // The fifth angle value is ignored and the missing keys keep their defaults: scale 1,
    // perspective on and angle 40.
    QTest::newRow(".vct alone sets the view") << "vct" << QByteArray("zoom: 3\nangle_axis: 0.5 1 0 0 9\n")
                                              << R"({"view": [3, 1, true, 40], "angleAxis": [0.5, 1, 0, 0]})";
    // The second surface is declared but has no lines of its own, so it must exist with default
    // values.
    QTest::newRow(".crd: two declared, one present")
        << "crd" << QByteArray("number_of_surfaces: 2\nactive_axis: 5\nycur: 2.5\n")
        << R"({"coordinateSurfaces": [{"axis": 5, "cur": [0, 2.5, 0]}, {"axis": 0, "cur": [0, 0, 0]}]})";
    // One line follows the count, so one surface is the most the file can describe. Limiting the
    // count this way keeps a damaged number from asking for two billion records.
    QTest::newRow(".crd: count above the lines left is cut")
        << "crd" << QByteArray("number_of_surfaces: 2000000000\nactive_axis: 5\n")
        << R"({"coordinateSurfaces": [{"axis": 5, "cur": [0, 0, 0]}]})";
    QTest::newRow(".crd: negative count gives none")
        << "crd" << QByteArray("number_of_surfaces: -4\nactive_axis: 5\n") << R"({"coordinateSurfaces": []})";
    QTest::newRow(".crd: no count line gives none")
        << "crd" << QByteArray("active_axis: 5\ncolormap_atts_restart_version: 1\n")
        << R"({"coordinateSurfaces": []})";
    // Both records say dataset 1, but the second is expected on grid 1: the grid follows the wall
    // count line it falls under, counted from 0. The last surface, with grid 0 and plane 0, has no
    // lines of its own and carries the defaults.
    QTest::newRow(".cmp: two blocks of one wall, two surfaces")
        << "cmp"
        << QByteArray("num_of_walls_per_grid: 1\nnum_of_walls_per_grid: 1\n"
                      "dataset: 1\ndirection_plane: 1\ncolormap_atts_restart_version: 1\n"
                      "dataset: 1\ndirection_plane: 2\ncolormap_atts_restart_version: 1\n")
        << R"({"computationalSurfaces": [{"grid": 0, "plane": 1}, {"grid": 1, "plane": 2}, {"grid": 0, "plane": 0}]})";
    // The lines fill the axes in turn, one min, max and curr group per axis. The groups give 3, 4
    // and 5 as current indices, and a star becomes -1. After the third axis is complete the
    // remaining curr, min and max lines change nothing.
    QTest::newRow(".cmp: star ranges and extra curr lines")
        << "cmp"
        << QByteArray("min: *\nmax: 7\ncurr: 3\nmin: 2\nmax: *\ncurr: 4\nmin: 5\nmax: 6\ncurr: 5\n"
                      "curr: 9\nmin: 8\nmax: 8\n")
        << R"({"computationalSurfaces": [{"grid": 0, "curr": [3, 4, 5], "min": [-1, 2, 5], "max": [7, -1, 6]}]})";
    // The two counts add up to 4000000000, more than a 32-bit int can hold. Neither the sum nor
    // the separate counts may drive the number of surfaces, which is limited by the single record
    // present.
    QTest::newRow(".cmp: huge wall counts stop at the records")
        << "cmp" << QByteArray("num_of_walls_per_grid: 2000000000\nnum_of_walls_per_grid: 2000000000\n"
                               "dataset: 1\ndirection_plane: 3\n")
        << R"({"computationalSurfaces": [{"grid": 0, "plane": 3}]})";
    // The block with -3 walls holds no surface but still takes up grid 0, so the first record
    // belongs to grid 1.
    QTest::newRow(".cmp: negative wall count gives no block")
        << "cmp" << QByteArray("num_of_walls_per_grid: -3\nnum_of_walls_per_grid: 1\n"
                               "min: 1\ncolormap_atts_restart_version: 1\n")
        << R"({"computationalSurfaces": [{"grid": 1, "min": [1, -1, -1]}, {"grid": 0}]})";
    // A curr line alone does not open a surface. The rows above have a dataset or min line first.
    QTest::newRow(".cmp: no section start") << "cmp" << QByteArray("num_of_walls_per_grid: 1\ncurr: 3\n")
                                            << R"({"computationalSurfaces": []})";
    // Eight seed lines leave two seeds. The lines with a star and those with too few numbers add
    // none, and text after the fourth value is ignored. The num_seeds line does not change the
    // result. Without an integration line the direction is 2.
    QTest::newRow(".stl: seed lines")
        << "stl"
        << QByteArray("num_rakes: 1\nseed_xyz: 1 2 3 4\nseed_ijk: * 1 1 1\nseed_ijk: 1 2 3\n"
                      "seed_ijk: 2 1.5 x 3\nseed_xyz: 3 7 8 9\nseed_xyz: * 0 0 0\nseed_ijk: 1 1 1 1 extra\n"
                      "seed_xyz: 1 1\nnum_seeds: 40\n")
        << R"({"rakes": [{"seeds": [[3, 7, 8, 9, true], [1, 1, 1, 1, false]], "integration": 2}]})";
    // The second rake has no lines, so it must come out with no seeds and the default direction 2,
    // while the first keeps the 0 it was given.
    QTest::newRow(".stl: two declared, one present")
        << "stl" << QByteArray("num_rakes: 2\nseed_ijk: 1 1 1 1\nintegration_direction: 0\n")
        << R"({"rakes": [{"seeds": [[1, 1, 1, 1, false]], "integration": 0}, {"seeds": [], "integration": 2}]})";
    QTest::newRow(".stl: count above the lines left is cut")
        << "stl" << QByteArray("num_rakes: 999999999\nseed_ijk: 1 1 1 1\n")
        << R"({"rakes": [{"seeds": [[1, 1, 1, 1, false]], "integration": 2}]})";
    QTest::newRow(".stl: negative count gives none") << "stl" << QByteArray("num_rakes: -1\nseed_ijk: 1 1 1 1\n")
                                                     << R"({"rakes": []})";
    // The length is passed explicitly because the text contains a zero byte, at which a plain C
    // string would end. The line that starts with stray bytes gives no seed, and nan and inf come
    // out as coordinate 0.
    QTest::newRow("binary garbage in every key position")
        << "stl" << QByteArray("num_rakes: 1\n\x00\xff seed_ijk: \x01\x02\nseed_ijk: 1 nan inf -inf\n", 52)
        << R"({"rakes": [{"seeds": [[1, 0, 0, 0, false]], "integration": 2}]})";
}

void TestFieldView::fileKinds()
{
    QFETCH(QString, suffix);
    QFETCH(QByteArray, text);
    QFETCH(QString, expected);

    QTemporaryDir dir;
    // Every set has a valid data file; the row's file replaces it or joins it.
    QVERIFY(writeText(dir.filePath("set.dat"), "data_file_restart_version: 1\ndata_type: 0\n"));
    // For a row with suffix "dat" this is the same path as above, so the row's text replaces the
    // valid data file. That text has no version key, so parse must succeed on a file that
    // isValidDatFile would refuse.
    QVERIFY(writeText(dir.filePath("set." + suffix), text));
    CFieldViewRestartParser parser;
    // The row's file is found through the base name "set", not through any reference inside
    // set.dat.
    QVERIFY(parser.parse(dir.filePath("set.dat")));
    QString where;
    // Only the keys named in the row are compared, so a row can stay silent about the parts of the
    // state that its file kind does not touch.
    QVERIFY2(matchesState(parserState(parser), json(expected.toUtf8().constData()), where), qPrintable(where));
}

void TestFieldView::validDatFile_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("valid");
    const QByteArray filler = QByteArray("comment\n").repeated(98);
    QTest::newRow("both keys") << QByteArray("data_type: 1\n  data_file_restart_version: 2\n") << true;
    QTest::newRow("version only") << QByteArray("data_file_restart_version: 2\n") << false;
    QTest::newRow("data type only") << QByteArray("data_type: 1\n") << false;
    QTest::newRow("both on lines 99 and 100")
        << filler + "data_type: 1\ndata_file_restart_version: 2\n" << true;
    QTest::newRow("data type on line 101")
        << filler + "data_file_restart_version: 2\ncomment\ndata_type: 1\n" << false;
    // Leading blanks before a key are accepted in the first row, but other text before it means
    // the line does not count.
    QTest::newRow("keys inside other text") << QByteArray("x data_type: 1\nx data_file_restart_version: 2\n")
                                            << false;
    QTest::newRow("empty file") << QByteArray() << false;
}

void TestFieldView::validDatFile()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, valid);
    QTemporaryDir dir;
    QVERIFY(writeText(dir.filePath("r.dat"), text));
    QCOMPARE(CFieldViewRestartParser::isValidDatFile(dir.filePath("r.dat")), valid);
    // Repeated for each row although it does not depend on the row's text: a file that does not
    // exist is reported as not valid.
    QVERIFY(!CFieldViewRestartParser::isValidDatFile(dir.filePath("missing.dat")));
}

void TestFieldView::goldenDisplayDocument()
{
    CFieldViewRestartParser parser;
    // The result is not checked here because generatedSetState already requires this file to
    // parse.
    parser.parse(m_fv + "/case.dat");
    const QJsonObject document = parser.buildDispJson(1.0, {"Inlet", "Core"});
    QJsonObject golden = readJson(QStringLiteral(ORVEL_SOURCE_DIR "/tests/modules/plot3d/data/fieldview_case_disp.json"));
    // A missing or broken golden file reads as an empty object. This check reports it directly
    // instead of as a long list of differences.
    QVERIFY(!golden.isEmpty());

    // The overrides are what the override builder makes of the display and
    // of the mirror the set asks for (axis 2 in the file: Y).
    const QJsonObject mirror{{"mirrorX", false}, {"mirrorY", true}, {"mirrorZ", false},
                             {"offsetX", 0.0},   {"offsetY", 0.0},  {"offsetZ", 0.0}};
    // The overrides are derived from the golden display part, so whatever the golden file holds
    // under this key is replaced. The document therefore has to agree with the builder when it is
    // given the expected display and a mirror in Y with zero offsets.
    golden["userCustomSettings"] =
        buildUserCustomSettings(golden["viewportDisp"].toObject(), mirror, QJsonObject());
    QString where;
    QVERIFY2(sameJson(document, golden, where), qPrintable(where));
    // The mirror reaches the overrides.
    QJsonObject unmirrored = parser.buildDispJson(1.0, {"Inlet", "Core"});
    // The parsed set has mode 2. Changing only the mode, with the axis left at Y, must be enough
    // to alter the overrides.
    parser.datasetDupMode = 1;
    const QJsonObject noMirror = parser.buildDispJson(1.0, {"Inlet", "Core"});
    QVERIFY(noMirror["userCustomSettings"] != unmirrored["userCustomSettings"]);
}

void TestFieldView::emptyParserDocument()
{
    // Nothing has been parsed, so this fixes the document that the default values give. The object
    // is const, which also holds buildDispJson to leaving the reader unchanged.
    const CFieldViewRestartParser parser;
    const QJsonObject document = parser.buildDispJson(2.5, {});
    const QJsonObject expected = json(R"({
      "version": 2.5,
      "viewer": {"camera": {"viewMatrix": [1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1], "viewSize": [3.2, 2.0],
                            "viewCenter": [0, 0]}, "rotationPoint": [0, 0, 0]},
      "viewportDisp": {"coordinateSurfaces": [], "meshBlocks": [], "streamlines": [], "isoSurfaces": [],
                       "extremePoints": []},
      "userCustomSettings_comment":
        "Edit userCustomSettings above to customize display. Do not modify data below manually."})");
    // The overrides are only required to exist. They are removed from a copy so that the rest can
    // be compared exactly, where an extra key would count as a difference.
    QJsonObject got = document;
    QVERIFY(got.contains("userCustomSettings"));
    got.remove("userCustomSettings");
    QString where;
    QVERIFY2(sameJson(got, expected, where), qPrintable(where));

    // An angle of 0 leaves the identity whatever the axis.
    CFieldViewRestartParser turned;
    // The array holds the angle first and then the axis. The defaults are angle 0 about Z; this
    // turns the axis to Y and leaves the angle at 0, so the matrix must stay the identity.
    turned.angleAxis[1] = 1.0;
    turned.angleAxis[3] = 0.0;
    QCOMPARE(turned.buildDispJson(1.0, {})["viewer"].toObject()["camera"].toObject()["viewMatrix"],
             expected["viewer"].toObject()["camera"].toObject()["viewMatrix"]);
}

void TestFieldView::drawableMapping_data()
{
    QTest::addColumn<int>("displayType");
    QTest::addColumn<bool>("showMesh");
    QTest::addColumn<QString>("expected");   // displayType shaded wireframe contours nodes
    // Type 4 draws the wireframe even with the mesh off, since the lines are the display itself.
    // For type 5 in the next two rows the wireframe follows the mesh flag instead.
    QTest::newRow("4 wireframe, mesh off") << 4 << false << "1 0 1 0 0";
    QTest::newRow("5 contours, mesh on") << 5 << true << "4 0 1 1 0";
    QTest::newRow("5 contours, mesh off") << 5 << false << "4 0 0 1 0";
    QTest::newRow("6 outline") << 6 << true << "0 0 1 0 0";
    QTest::newRow("7 nodes") << 7 << false << "5 0 0 0 1";
    // Type 8 gives the same output type 2 as plain shading. Only the nodes flag tells the two
    // apart.
    QTest::newRow("8 shaded with nodes") << 8 << true << "2 1 1 0 1";
    QTest::newRow("0 shaded") << 0 << false << "2 1 0 0 0";
    QTest::newRow("3 shaded") << 3 << true << "2 1 1 0 0";
    // Values outside the known types, here -1 and 9, fall back to shading instead of being
    // rejected.
    QTest::newRow("negative shaded") << -1 << false << "2 1 0 0 0";
    QTest::newRow("9 shaded") << 9 << false << "2 1 0 0 0";
}

void TestFieldView::drawableMapping()
{
    QFETCH(int, displayType);
    QFETCH(bool, showMesh);
    QFETCH(QString, expected);
    CFieldViewRestartParser parser;
    FVDrawableState state;
    state.displayType = displayType;
    state.showMesh = showMesh;
    const QJsonObject d = parser.drawableToJson(state);
    // Joining the five values into one string lets a single failure show them all. A key missing
    // from the object reads as 0 or false, so it can only be noticed where the row expects
    // something else.
    QCOMPARE(QStringLiteral("%1 %2 %3 %4 %5")
                 .arg(d["displayType"].toInt())
                 .arg(int(d["drawShaded"].toBool()))
                 .arg(int(d["drawWireframe"].toBool()))
                 .arg(int(d["drawContours"].toBool()))
                 .arg(int(d["drawNodes"].toBool())),
             expected);
}

void TestFieldView::seedPlacement_data()
{
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QJsonArray>("expected");
    QString error;
    // The error text is not checked here. If the folder is unavailable the path leads nowhere,
    // readJson returns an empty object and the count below fails.
    const QJsonObject seeds = readJson(fixtureFolder(error) + "/fv/seeds.json");
    const QJsonObject expected = seeds["expected"].toObject();
    // The rows come from the fixture file, so a short file would quietly reduce the coverage. At
    // least 16 grids must be present.
    QVERIFY(expected.size() >= 16);
    for (const QString& grid : expected.keys())
        QTest::newRow(qPrintable(grid)) << grid << expected[grid].toArray();
}

void TestFieldView::seedPlacement()
{
    QFETCH(QString, grid);
    QFETCH(QJsonArray, expected);
    CFieldViewRestartParser parser;
    parser.parse(m_fv + "/case.dat");
    // Replaces the first grid file while the parsed rakes stay as they are, so the same seeds are
    // tried on each grid layout.
    parser.setGridFile(m_fv + "/" + grid);
    parser.convertSeedIJKtoXYZ();

    const QVector<FVSeedPoint>& seeds = parser.streamlineRakes[0].seeds;
    // The number of seeds must match before both lists are indexed together. Conversion keeps
    // seeds it cannot place, so none may disappear.
    QCOMPARE(seeds.size(), expected.size());
    for (int n = 0; n < seeds.size(); ++n) {
        // A null in the fixture marks a seed that has no position on this grid. It must remain in
        // index form, with the flag still false.
        if (expected[n].isNull()) {
            QVERIFY2(!seeds[n].isXYZ, qPrintable(QStringLiteral("seed %1 placed").arg(n)));
            continue;
        }
        QVERIFY2(seeds[n].isXYZ, qPrintable(QStringLiteral("seed %1 not placed").arg(n)));
        const QJsonArray xyz = expected[n].toArray();
        for (int a = 0; a < 3; ++a) {
            const double want = xyz[a].toDouble();
            // The limit is relative for values above 1 and absolute below: a wanted 250 allows
            // 2.5e-7 and a wanted 0.1 allows 1e-9.
            if (std::fabs(seeds[n].position[a] - want) > 1e-9 * std::max(1.0, std::fabs(want)))
                QFAIL(qPrintable(QStringLiteral("seed %1 axis %2: %3, expected %4")
                                     .arg(n).arg(a).arg(seeds[n].position[a], 0, 'g', 17).arg(want, 0, 'g', 17)));
        }
    }
    // The second rake's seed given in space stays; its grid seed is placed.
    const QVector<FVSeedPoint>& second = parser.streamlineRakes[1].seeds;
    // This seed came from the file with its flag already set, so its numbers must not be taken for
    // indices and interpolated.
    QCOMPARE(second[0].position[2], -3.5);
    QVERIFY(second[1].isXYZ);
    // Placing again changes nothing.
    const QJsonObject before = parserState(parser);
    // The flag is what makes a second call harmless. Without it the placed coordinates would be
    // read as grid indices and moved again.
    parser.convertSeedIJKtoXYZ();
    QCOMPARE(parserState(parser), before);
    // The placed seeds reach the document.
    const QJsonArray lines = parser.buildDispJson(1.0, {})["viewportDisp"].toObject()["streamlines"].toArray();
    // One streamline entry is expected for each of the two rakes, although some seeds may be
    // unplaced.
    QCOMPARE(lines.size(), 2);
}

void TestFieldView::seedsStayWhenTheGridCannotBeRead_data()
{
    QTest::addColumn<QString>("grid");
    QTest::newRow("truncated grid") << "grid_truncated.x";
    QTest::newRow("missing grid") << "none.x";
    // A text file from the same set stands in for a file that exists but is not a grid, unlike the
    // truncated grid, which is one cut short.
    QTest::newRow("restart file as grid") << "case.map";
    QTest::newRow("no grid file") << "";
}

void TestFieldView::seedsStayWhenTheGridCannotBeRead()
{
    QFETCH(QString, grid);
    CFieldViewRestartParser parser;
    parser.parse(m_fv + "/case.dat");
    // The empty name stands for an empty list. Passing it to setGridFile would instead name the
    // fixture folder itself as the grid.
    if (grid.isEmpty())
        parser.gridFiles.clear();
    else
        parser.setGridFile(m_fv + "/" + grid);
    // The state is taken after the grid file has been changed, so any difference found later comes
    // from the conversion alone. Comparing the whole state shows that a failed read leaves no seed
    // half converted, neither in its numbers nor in its flag.
    const QJsonObject before = parserState(parser);
    parser.convertSeedIJKtoXYZ();
    QCOMPARE(parserState(parser), before);
}

// The class is declared in this source file, so its generated moc code has to be included at the
// end, after the declaration it refers to.
QTEST_MAIN(TestFieldView)
#include "tst_fieldview.moc"
