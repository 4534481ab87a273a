// The display-state overrides: every key form with its exact error, errors in
// key order, the changes written back into the display JSON, and a build and
// apply round trip that changes nothing but differing streamline seeds.
#include "simulation/displaystate/displayoverrides.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

namespace
{
// Text that does not parse yields an empty object and no error, so a typo in one of the literals
// shows up only as a failing comparison later.
QJsonObject parse(const char* text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// Two coordinate surfaces, an iso-surface with and one without drawables,
// block B1 with two surfaces, an extreme point, an object streamline and a
// legacy string streamline.
QJsonObject fixture()
{
    // Each call builds a new object, so tests can change one copy and compare it with another. The
    // row indexes and expected errors depend on these counts: adding a second extreme point or a
    // third surface to B1, for example, shifts what is out of range.
    return parse(R"({
        "coordinateSurfaces": [{"selectable": {"planeNormal": [0,0,1], "planeValue": 0.5}}, {}],
        "isoSurfaces": [{"drawables": [{"isoVariable": "P", "isoValue": 1, "scalarVariable": "T"},
                                       {"isoVariable": "P", "isoValue": 1, "scalarVariable": "T"}]},
                        {"drawables": []}],
        "meshBlocks": [{"blockName": "B1", "disp": {"surfaces": [
                          {"constantDirection": 0, "constantValue": [1,1,1]},
                          {"constantDirection": 2, "constantValue": [3,3,3]}]}},
                       {"blockName": "B2", "disp": {}}],
        "extremePoints": [{"extremeVariable": "Mach"}],
        "streamlines": [{"showSeeds": true, "seedDrawable": {"xyzList": [[1,2,3]]},
                         "seedZoneIds": [1], "seedIJKs": [[1,1,1]]}, "AAAA"]
    })");
}
} // namespace

// The table rows test one key at a time, and the later slots test several keys together and the
// way back through buildUserCustomSettings.
class TestDisplayOverrides : public QObject
{
    Q_OBJECT

private slots:
    void errors_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("error"); // empty: accepted

        // Taking the value as QJsonValue lets each row pass a bool, number, string or array
        // directly, with its JSON type preserved for the type checks.
        auto row = [](const char* name, const char* key, QJsonValue value, const char* error) {
            QTest::newRow(name) << QString(key) << value << QString(error);
        };
        // A key with fewer than two parts is "Invalid". A key with several parts whose head or
        // part count fits no form is "Unknown", as in the three-part mirror row below.
        row("single part", "mirror", true, "Invalid override key: 'mirror'");
        row("empty key", "", true, "Invalid override key: ''");
        row("mirror with three parts", "mirror.X.Y", true, "Unknown override key: 'mirror.X.Y'");
        row("mirror field in lower case", "mirror.x", true, "Unknown mirror field: 'mirror.x'");
        // JSON types are checked strictly: 1 is not taken for true.
        row("mirror flag given a number", "mirror.X", 1, "'mirror.X': must be true/false");
        row("mirror offset given a string", "mirror.offsetX", "a", "'mirror.offsetX': must be a number");
        row("periodic sector", "periodicMirror.sectorZ", 6, "");
        row("periodic unknown field", "periodicMirror.W", true, "Unknown periodicMirror field: 'periodicMirror.W'");
        // An index must be written in plain decimal form. "-1" and "01" are refused as text,
        // before any range check, so each surface has just one spelling.
        row("negative index", "coordinateSurface.-1.planeValue", 1, "Invalid index: 'coordinateSurface.-1.planeValue'");
        row("leading zero index", "coordinateSurface.01.planeValue", 1,
            "Invalid index: 'coordinateSurface.01.planeValue'");
        row("surface index out of range", "coordinateSurface.5.planeValue", 1, "coordinateSurface index 5 out of range");
        row("normal of two elements", "coordinateSurface.0.planeNormal", QJsonArray{1, 2},
            "'coordinateSurface.0.planeNormal': must be [x, y, z]");
        // Surface 1 is an empty object in the fixture. The index is in range, so the complaint is
        // about the field.
        row("coordinate surface unknown field", "coordinateSurface.1.planeRange", 1,
            "Unknown field: 'coordinateSurface.1.planeRange'");
        // With no drawables to write to, the override is accepted and has nothing to change.
        row("iso value on iso-surface without drawables", "isoSurface.1.isoValue", 3, "");
        row("iso variable given a number", "isoSurface.0.isoVariable", 3, "'isoSurface.0.isoVariable': must be a string");
        row("iso index out of range", "isoSurface.2.isoValue", 3, "isoSurface index 2 out of range");
        row("constant direction out of 0..2 is accepted", "surface.B1.0.constantDirection", 7, "");
        row("unknown block", "surface.B9.0.constantDirection", 1, "Block 'B9' not found");
        row("block surface out of range", "surface.B1.3.constantDirection", 1, "surface index 3 out of range in block 'B1'");
        // B2 has no "surfaces" entry at all, which counts as an empty list, so even index 0 is out
        // of range.
        row("block without surfaces", "surface.B2.0.constantValue", QJsonArray{1, 1, 1},
            "surface index 0 out of range in block 'B2'");
        row("constant direction given a string", "surface.B1.0.constantDirection", "I",
            "'surface.B1.0.constantDirection': must be a number (0=I, 1=J, 2=K)");
        row("constant value of four elements", "surface.B1.0.constantValue", QJsonArray{1, 2, 3, 4},
            "'surface.B1.0.constantValue': must be [i, j, k]");
        // Keys are split at every dot, so the block name "B.1" yields five parts where a surface
        // key has four. Blocks with a dot in their name cannot be addressed.
        row("block name with a dot", "surface.B.1.0.constantValue", QJsonArray{1, 2, 3},
            "Unknown override key: 'surface.B.1.0.constantValue'");
        row("extreme point unknown field", "extremePoint.0.extremeOperator", 1,
            "Unknown field: 'extremePoint.0.extremeOperator'");
        row("extreme variable given a bool", "extremePoint.0.extremeVariable", true,
            "'extremePoint.0.extremeVariable': must be a string");
        // Entry 1 is the string "AAAA", not an object, so it has no fields to override. It still
        // occupies an index.
        row("legacy streamline", "streamline.1.showSeeds", true, "streamline 1 is legacy binary, cannot override");
        row("seeds not an array", "streamline.0.seeds", 1, "'streamline.0.seeds': must be array of [x, y, z]");
        row("show seeds given a number", "streamline.0.showSeeds", 0, "'streamline.0.showSeeds': must be true/false");
        // Keys under this head pass without an error and are left to other code.
        row("data files are not applied here", "dataFiles.gridFiles.extra", 12, "");
        row("unknown head", "camera.zoom", 1, "Unknown override key: 'camera.zoom'");
    }

    void errors()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QFETCH(QString, error);
        // A fresh fixture for each row keeps an accepted override from leaking into the next one.
        QJsonObject display = fixture();
        QJsonObject mirror, periodic;
        QJsonObject overrides;
        overrides.insert(key, value);
        const QStringList errors = applyUserCustomSettings(overrides, display, &mirror, &periodic);
        QCOMPARE(errors, error.isEmpty() ? QStringList() : QStringList{error});
        // Accepted rows check only that no error is reported; what a good key changes is checked
        // in the slots below.
        if (!error.isEmpty()) {
            QCOMPARE(display, fixture()); // a refused key changes nothing
            QVERIFY(mirror.isEmpty() && periodic.isEmpty());
        }
    }

    void mirrorKeysWithoutMirrorObjectAreUnknown()
    {
        // The null pointers tell the function that the caller has no mirror state to fill. Mirror
        // keys then become errors instead of being dropped silently, and nothing is written
        // through the pointers.
        QJsonObject display;
        const QStringList errors =
            applyUserCustomSettings(parse(R"({"mirror.X": true, "periodicMirror.Z": true})"), display, nullptr, nullptr);
        QCOMPARE(errors, (QStringList{"Unknown override key: 'mirror.X'", "Unknown override key: 'periodicMirror.Z'"}));
    }

    void errorsInKeyOrderAndGoodKeysApplied()
    {
        QJsonObject display = fixture();
        QJsonObject mirror, periodic;
        // The text lists the iso-surface error first, but QJsonObject keeps its keys sorted. The
        // overrides are thus visited alphabetically, and the coordinateSurface error is reported
        // first.
        const QJsonObject overrides = parse(R"({
            "isoSurface.0.isoVariable": 5,
            "coordinateSurface.9.planeValue": 1,
            "coordinateSurface.1.planeValue": 2.5,
            "isoSurface.0.isoValue": 7,
            "mirror.Y": true, "mirror.offsetY": -1,
            "periodicMirror.X": true, "periodicMirror.sectorX": 3.9,
            "surface.B1.1.constantValue": [4, 5, 6],
            "extremePoint.0.extremeVariable": "P",
            "streamline.0.showSeeds": false
        })");
        const QStringList errors = applyUserCustomSettings(overrides, display, &mirror, &periodic);
        QCOMPARE(errors, (QStringList{"coordinateSurface index 9 out of range",
                                      "'isoSurface.0.isoVariable': must be a string"}));
        // Surface 1 started as {}, so the override has to create "selectable" before it can store
        // the value in it.
        QCOMPARE(display["coordinateSurfaces"].toArray()[1].toObject()["selectable"].toObject()["planeValue"].toDouble(),
                 2.5);
        // The key names an iso-surface, not a drawable, so the value goes to all its drawables:
        // both change from 1 to 7.
        for (const QJsonValue& drawable : display["isoSurfaces"].toArray()[0].toObject()["drawables"].toArray())
            QCOMPARE(drawable.toObject()["isoValue"].toDouble(), 7.0);
        // Index 1 counts within B1's own list, so the entry that held [3, 3, 3] now holds [4, 5,
        // 6].
        QCOMPARE(display["meshBlocks"].toArray()[0].toObject()["disp"].toObject()["surfaces"].toArray()[1]
                     .toObject()["constantValue"].toArray(),
                 (QJsonArray{4, 5, 6}));
        QCOMPARE(display["extremePoints"].toArray()[0].toObject()["extremeVariable"].toString(), QString("P"));
        QCOMPARE(display["streamlines"].toArray()[0].toObject()["showSeeds"].toBool(), false);
        // Only the fields named by an override appear. The key part is mapped to the state's field
        // name, so "mirror.Y" becomes "mirrorY" while "mirror.offsetY" becomes "offsetY".
        QCOMPARE(mirror, parse(R"({"mirrorY": true, "offsetY": -1})"));
        // The sector count is stored as given; 3.9 is not rounded at this step.
        QCOMPARE(periodic, parse(R"({"periodicX": true, "sectorX": 3.9})"));
    }

    void seedsReplaceAnchoringOnlyWhenChanged()
    {
        QJsonObject display = fixture();
        // The same points as in the fixture count as no change, so the zone ids and IJK indices
        // survive.
        QVERIFY(applyUserCustomSettings(parse(R"({"streamline.0.seeds": [[1,2,3]]})"), display, nullptr, nullptr)
                    .isEmpty());
        QCOMPARE(display, fixture());

        // An empty list is a valid value and differs from the stored point. The old zone ids and
        // indices describe points that are gone, so they have to go too.
        QVERIFY(applyUserCustomSettings(parse(R"({"streamline.0.seeds": []})"), display, nullptr, nullptr).isEmpty());
        const QJsonObject entry = display["streamlines"].toArray()[0].toObject();
        QCOMPARE(entry["seedDrawable"].toObject()["xyzList"].toArray(), QJsonArray());
        QVERIFY(!entry.contains("seedZoneIds"));
        QVERIFY(!entry.contains("seedIJKs"));
    }

    void untouchedRoundTripChangesNothing()
    {
        // All six fields are given, including the false and zero ones, because the comparison at
        // the end expects the complete object back.
        const QJsonObject mirrorIn = parse(R"({"mirrorX": true, "mirrorY": false, "mirrorZ": false,
                                              "offsetX": 2, "offsetY": 0, "offsetZ": 0})");
        const QJsonObject periodicIn = parse(R"({"periodicX": false, "periodicY": false, "periodicZ": true,
                                                "sectorX": 4, "sectorY": 4, "sectorZ": 6})");
        const QJsonObject overrides = buildUserCustomSettings(fixture(), mirrorIn, periodicIn);
        QCOMPARE(overrides["surface.B1.1.constantDirection"].toInt(), 2);
        // parse returns objects only, so the expected array is wrapped in one under "a".
        QCOMPARE(overrides["streamline.0.seeds"].toArray(), parse(R"({"a": [[1,2,3]]})")["a"].toArray());
        // No keys are built for entries that could not take them: a legacy streamline would be
        // refused on the way back, and an iso-surface without drawables has no value to read.
        QVERIFY(!overrides.contains("streamline.1.showSeeds"));
        QVERIFY(!overrides.contains("isoSurface.1.isoValue"));

        // Applying to a new fixture means that any difference found below comes from the
        // overrides.
        QJsonObject display = fixture();
        QJsonObject mirror, periodic;
        QCOMPARE(applyUserCustomSettings(overrides, display, &mirror, &periodic), QStringList());
        QCOMPARE(display, fixture());
        // The target objects started empty, so equality shows that every mirror field was written
        // out as an override, even those that are false or zero.
        QCOMPARE(mirror, mirrorIn);
        QCOMPARE(periodic, periodicIn);
    }
};

// The override functions are called here with JSON values only, so a core application without a
// display is enough.
QTEST_GUILESS_MAIN(TestDisplayOverrides)
#include "tst_displayoverrides.moc"
