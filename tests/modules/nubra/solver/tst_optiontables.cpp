// The Nubra option tables in the batch state, where no main window starts the
// modules and every value list stays as built; and the vocabularies of item
// types, solver variables, export versions and boundary conditions.
#include "modules/nubra/solver/bctables.h"
#include "modules/nubra/solver/chimeratables.h"
#include "modules/nubra/solver/generaltables.h"
#include "modules/nubra/solver/itemtables.h"
#include "modules/nubra/solver/schemetables.h"
#include "modules/nubra/solver/thermotables.h"
#include "modules/nubra/solver/turbulencetables.h"
#include "support/optiontablecases.h"

#include <QPixmap>
#include <QtTest>

// Compares the option tables and lookup functions of the Nubra module with expected values, mostly
// one data row per entry or per argument. Enumeration values are passed as plain numbers and cast
// in the test, so values outside an enumeration can be tried as well. No test runs the parsers,
// and the sharing test relies on that when it expects the species sets to be empty. Lists are also
// checked against each other, for example values against the names they index.
class TestOptionTables : public QObject
{
    Q_OBJECT

private slots:
    // The rows and their check come from the shared support header, so the same invariants can be
    // run by another test program.
    void invariants_data() { optiontablecases::addRows(false); }
    void invariants()
    {
        QFETCH(SOptionTableCase, option);
        optiontablecases::checkRow(option);
    }

    void generalNameListLengths_data();
    void generalNameListLengths();
    void textsAsGiven_data();
    void textsAsGiven();
    void sharedAndCopiedLists();
    void hybridModels_data();
    void hybridModels();
    void minimizationPriorityValue_data();
    void minimizationPriorityValue();
    void scopeName_data();
    void scopeName();
    void exportVersionMissing_data();
    void exportVersionMissing();
    void variableBits_data();
    void variableBits();
    void bcSubTypes_data();
    void bcSubTypes();
    void bcParameters_data();
    void bcParameters();
    void itemTypes();
};

void TestOptionTables::generalNameListLengths_data()
{
    // Lists that come as a shown and a written form have equal lengths here, so an index that is
    // valid in one is valid in the other.
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<int>("length");
    QTest::newRow("wall function shown") << getWallFunctionDisplayNameList() << 4;
    QTest::newRow("wall function words") << getWallFunctionNameList() << 4;
    QTest::newRow("crop method") << getCropMethodText() << 3;
    QTest::newRow("surface cut shown") << getSurfaceCutDisplayNameList() << 5;
    QTest::newRow("surface cut words") << getSurfaceCutNameList() << 5;
    QTest::newRow("overlap method shown") << getOverlapMethodNameList() << 4;
    QTest::newRow("overlap method words") << getOverlapMethodNameInFileList() << 4;
    QTest::newRow("cutoff words") << getCutoffNameInFileList() << 6;
    QTest::newRow("physical model shown") << getPhysicalModelNameList() << 5;
    QTest::newRow("physical model prefixes") << getPhysicalModelPrefix() << 5;
    QTest::newRow("chimera mode shown") << getChimeraModeDisplayNameList() << 3;
    QTest::newRow("chimera mode words") << getChimeraModeNameList() << 3;
}

void TestOptionTables::generalNameListLengths()
{
    QFETCH(QStringList, list);
    QFETCH(int, length);
    QCOMPARE(list.size(), length);
}

void TestOptionTables::textsAsGiven_data()
{
    // The table entries are read while the rows are built, so a list that is too short already
    // fails in this function and not in the check of its row.
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");
    // The wall function words begin with a blank of their own, because they are appended directly
    // to "noslip". Without it the two words would run together.
    QTest::newRow("automatic wall function after noslip")
        << QStringLiteral("noslip") + getWallFunctionNameList().at(1)
        << QStringLiteral("noslip automatic.wall.func.incompressible");
    QTest::newRow("nichols wall function after noslip")
        << QStringLiteral("noslip") + getWallFunctionNameList().at(3) << QStringLiteral("noslip nichols.wall.func");
    // The first entry is empty, so appending it leaves "noslip" as it is.
    QTest::newRow("no wall function adds nothing") << getWallFunctionNameList().at(0) << QString();
    QTest::newRow("crop method on two lines") << getCropMethodText().at(1)
                                              << QStringLiteral("Maximum Points\nPer Zone");
    QTest::newRow("force overlap none writes forcing") << getOverlapMethodNameInFileList().at(0)
                                                       << QStringLiteral("forcing");
    QTest::newRow("temperature cutoff") << getCutoffNameInFileList().at(1) << QStringLiteral("T");
    QTest::newRow("mass fraction cutoff") << getCutoffNameInFileList().at(5) << QStringLiteral("cY");
    // The gamma is the Latin capital letter U+0194, not the Greek one. It is built from its code,
    // so the source stays plain ASCII.
    QTest::newRow("SST gamma RT") << getTurbModelDisplayNameList().at(1)
                                  << (QStringLiteral("SST ") + QChar(0x0194) + QStringLiteral("RT"));
    QTest::newRow("sub-type getter name") << getOrderSubTypeNameInfFileList().at(2) << QStringLiteral("char");
    QTest::newRow("convection flux 11 word keeps its plus") << getConvectionFluxNameList().at(11)
                                                            << QStringLiteral("aufsr+.jcam13");
    // This and the following rows compare the texts letter by letter as they stand in the tables,
    // so a changed spelling fails here.
    QTest::newRow("Equillibrium") << getChemicalKineticsDisplayNameList().at(0) << QStringLiteral("Equillibrium");
    QTest::newRow("Non-Equillibrium") << getThermalRelaxationDisplayNameList().at(1)
                                      << QStringLiteral("Non-Equillibrium");
    QTest::newRow("Gibbs is written analytic") << getChemicalEquillibriumNameList().at(2)
                                               << QStringLiteral("analytic");
    QTest::newRow("Negative Jacobina") << getNubraVariableNameList().at(2) << QStringLiteral("Negative Jacobina");
    // The list of missing features grows as the version gets lower. Index 12 therefore needs a
    // version old enough to miss at least thirteen of them.
    QTest::newRow("Compressebility") << getExportVersionMissing(2.0).at(12)
                                     << QStringLiteral("Compressebility Correction");
    QTest::newRow("FreeStreem") << getExportVersionMissing(1.75).last()
                                << QStringLiteral("Zone FreeStreem Interpolation");
    // Here the letter is the Greek capital delta, U+0394.
    QTest::newRow("Delta Q option") << getExportVersionMissing(1.65).last()
                                    << (QChar(0x0394) + QStringLiteral("Q option"));
}

void TestOptionTables::textsAsGiven()
{
    QFETCH(QString, actual);
    QFETCH(QString, expected);
    QCOMPARE(actual, expected);
    if (expected.startsWith(QStringLiteral("SST "))) {
        // Four characters for "SST ", one for the gamma and two for "RT" make 7; the gamma is a
        // single QChar.
        QCOMPARE(actual.size(), 7);
        // In UTF-8 the gamma takes the two bytes C6 94. A hex escape reads on for as long as hex
        // digits follow, and it ends here only because "R" is not one.
        QCOMPARE(actual.toUtf8(), QByteArray("SST \xC6\x94RT"));
    }
}

void TestOptionTables::sharedAndCopiedLists()
{
    // Shared tables: every caller gets the one object.
    QCOMPARE(&getConvectionFluxValueList(), &getConvectionFluxValueList());
    // Comparing addresses shows that both calls return a reference to the same object, which equal
    // contents would not show.
    QCOMPARE(&getTurbModelValueList(), &getTurbModelValueList());
    QCOMPARE(getBCTypeNameList(), getBCTypeNameList());
    QCOMPARE(&getComponent5Species(), &getComponent5Species());

    // Copies: changing one leaves the table as it was.
    QVector<int> wall = getWallFunctionValueList();
    wall.clear();
    // The values stand in the order of the table and not in ascending order: its first entry has
    // the value 2 and its last the value 0.
    QCOMPARE(getWallFunctionValueList(), (QVector<int>{2, 1, 3, 0}));
    QStringList crop = getCropMethodText();
    crop[0] = QStringLiteral("changed");
    // The table's first text is empty, so the "changed" written into the copy would show up here.
    QVERIFY(getCropMethodText().at(0).isEmpty());
    QStringList integrators = getIntegratorNameList();
    integrators.clear();
    QCOMPARE(getIntegratorNameList().size(), 3);
    QStringList farfield = getBCSubTypeNameList(NUBRA_BC_FARFIELD, FACE_IMIN);
    farfield.clear();
    // The full eleven names are back, although the list from the call before was cleared.
    QCOMPARE(getBCSubTypeNameList(NUBRA_BC_FARFIELD, FACE_IMIN).size(), 11);

    // The lists the parsers fill start empty.
    QVERIFY(getComponent5Species().isEmpty());
    QVERIFY(getComponent11Species().isEmpty());
}

void TestOptionTables::hybridModels_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QVector<int>>("expected");
    // The value 0 is offered for each model, and numbers outside the enumeration get it alone.
    // Only TNT and SST add more choices.
    QTest::newRow("TNT") << 0 << QVector<int>{0, 1};
    QTest::newRow("SST") << 2 << QVector<int>{0, 2, 3, 4};
    QTest::newRow("SST gamma RT") << 1 << QVector<int>{0};
    QTest::newRow("SA") << 3 << QVector<int>{0};
    QTest::newRow("RSM") << 4 << QVector<int>{0};
    QTest::newRow("EARSM") << 5 << QVector<int>{0};
    QTest::newRow("outside the enumeration") << 17 << QVector<int>{0};
    QTest::newRow("negative") << -1 << QVector<int>{0};
}

void TestOptionTables::hybridModels()
{
    QFETCH(int, model);
    QFETCH(QVector<int>, expected);
    QVector<int> first = getHybridModelValueList(static_cast<TurbulenceModel_e>(model));
    QCOMPARE(first, expected);
    // Each call builds its own list.
    first.append(99);
    // The 99 appended to the first result must not appear in a second call with the same model.
    QCOMPARE(getHybridModelValueList(static_cast<TurbulenceModel_e>(model)), expected);
    for (int value : expected) {
        // Each value is used as an index into the shown names, so it has to stay below their
        // number.
        QVERIFY(value < getHybridModelDisplayNameList().size());
    }
}

void TestOptionTables::minimizationPriorityValue_data()
{
    QTest::addColumn<int>("priority");
    QTest::addColumn<int>("parameter");
    QTest::addColumn<double>("weight");
    // Only parameter 2 has preset weights, from 0.1 for the highest priority up to 1e10 for the
    // lowest.
    QTest::newRow("highest, max diagonal") << 0 << 2 << 0.1;
    QTest::newRow("high, max diagonal") << 1 << 2 << 0.5;
    QTest::newRow("normal, max diagonal") << 2 << 2 << 1.0;
    QTest::newRow("low, max diagonal") << 3 << 2 << 1.5;
    QTest::newRow("lowest, max diagonal") << 4 << 2 << 1e10;
    // Custom, default and out-of-range priorities all give 0, so that result cannot tell them
    // apart.
    QTest::newRow("custom, max diagonal") << 5 << 2 << 0.0;
    QTest::newRow("default, max diagonal") << 6 << 2 << 0.0;
    QTest::newRow("outside, max diagonal") << 7 << 2 << 0.0;
    QTest::newRow("negative priority") << -1 << 2 << 0.0;
    // Priority 0 gives 0.1 with parameter 2 but 0 with this one, so the parameter decides first
    // whether there is a weight.
    QTest::newRow("highest, wall distance") << 0 << 0 << 0.0;
    QTest::newRow("lowest, constant") << 4 << 5 << 0.0;
}

void TestOptionTables::minimizationPriorityValue()
{
    QFETCH(int, priority);
    QFETCH(int, parameter);
    QFETCH(double, weight);
    // QCOMPARE allows doubles a small relative difference. Against an expected 0 that margin
    // vanishes, so only an exact 0 passes.
    QCOMPARE(getMinimizationPriorityValue(static_cast<MinimizationPriority_e>(priority),
                                          static_cast<SuitabilityParameter_e>(parameter)),
             weight);
}

void TestOptionTables::scopeName_data()
{
    QTest::addColumn<qint64>("scope");
    QTest::addColumn<QString>("name");
    // Scopes are the negative numbers -1 to -5 and share one integer with item ids. An id such as
    // 0 therefore has no scope name, and neither has a number below the range.
    QTest::newRow("whole case") << qint64(-1) << QStringLiteral("global");
    QTest::newRow("all zones") << qint64(-2) << QStringLiteral("all.zones");
    QTest::newRow("all bodies") << qint64(-3) << QStringLiteral("all.bodies");
    QTest::newRow("all formations") << qint64(-4) << QStringLiteral("all.formations");
    QTest::newRow("all forces") << qint64(-5) << QStringLiteral("all.forces");
    QTest::newRow("item id 0") << qint64(0) << QString();
    QTest::newRow("below the scopes") << qint64(-6) << QString();
}

void TestOptionTables::scopeName()
{
    QFETCH(qint64, scope);
    QFETCH(QString, name);
    QCOMPARE(getScopeName(scope), name);
}

void TestOptionTables::exportVersionMissing_data()
{
    // The counts only rise as the version falls, from 0 at 2.3 to 6 at 2.2 and 26 at 1.0. The
    // first name stays the same, while the last one changes with the version.
    QTest::addColumn<double>("version");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::newRow("2.8, the newest") << 2.8 << 0 << QString() << QString();
    QTest::newRow("2.3") << 2.3 << 0 << QString() << QString();
    QTest::newRow("2.2") << 2.2 << 6 << QStringLiteral("Hybrid Blend Function") << QStringLiteral("GIS Shield");
    QTest::newRow("2.15") << 2.15 << 7 << QStringLiteral("Hybrid Blend Function")
                          << QStringLiteral("Automatic Crop Options");
    QTest::newRow("1.4") << 1.4 << 25 << QStringLiteral("Hybrid Blend Function")
                         << QStringLiteral("Automatic Hole Cutting Options");
    // Version 1.0 lies below the oldest one offered for export, 1.4, and still gets an answer.
    QTest::newRow("1.0") << 1.0 << 26 << QStringLiteral("Hybrid Blend Function") << QStringLiteral("Uniform DT");
}

void TestOptionTables::exportVersionMissing()
{
    QFETCH(double, version);
    QFETCH(int, count);
    QFETCH(QString, first);
    QFETCH(QString, last);
    const QStringList missing = getExportVersionMissing(version);
    QCOMPARE(missing.size(), count);
    // first() and last() must not be called on an empty list, which the rows with a count of 0
    // produce.
    if (count > 0) {
        QCOMPARE(missing.first(), first);
        QCOMPARE(missing.last(), last);
        QStringList unique = missing;
        // removeDuplicates() changes the list in place and returns how many entries it dropped,
        // hence the copy and the expected 0.
        QCOMPARE(unique.removeDuplicates(), 0);
    }
    // The offered versions run from the newest to the oldest.
    QCOMPARE(getExportVersionList().first(), 2.8);
    QCOMPARE(getExportVersionList().last(), 1.4);
}

void TestOptionTables::variableBits_data()
{
    QTest::addColumn<int>("variable");
    QTest::addColumn<qint64>("start");
    QTest::addColumn<qint64>("amount");
    // The first variable takes twelve bits, 0 to 11, and can hold 0 to 4095. The second one starts
    // at bit 12.
    QTest::newRow("main donor zone") << 0 << qint64(0) << qint64(12);
    QTest::newRow("unwise cells") << 1 << qint64(12) << qint64(1);
    QTest::newRow("second layers") << 16 << qint64(27) << qint64(1);
    QTest::newRow("insufficient interpolation") << 19 << qint64(30) << qint64(1);
}

void TestOptionTables::variableBits()
{
    QFETCH(int, variable);
    QFETCH(qint64, start);
    QFETCH(qint64, amount);
    const auto v = static_cast<NUBRAVariable_e>(variable);
    QCOMPARE(getNubraVariableBitStart(v), start);
    QCOMPARE(getNubraVariableBitAmount(v), amount);
    // The variables tile bits 0 to 30 without gaps.
    qint64 next = 0;
    for (int k = 0; k < getNubraVariableNameList().size(); ++k) {
        // Each start must equal the sum of the widths before it. Variable 16, for instance, starts
        // at 12 + 15 = 27, after the twelve-bit one and fifteen of one bit each.
        QCOMPARE(getNubraVariableBitStart(static_cast<NUBRAVariable_e>(k)), next);
        next += getNubraVariableBitAmount(static_cast<NUBRAVariable_e>(k));
    }
    // 31 bits in use leave the sign bit of a 32-bit integer free, so a packed value stays
    // non-negative.
    QCOMPARE(next, qint64(31));
    QCOMPARE(getNubraVariableNameList().size(), 20);
    // Two of the twenty variables are not in the visible list, so the two lists cannot share an
    // index.
    QCOMPARE(getNubraVariableVisible().size(), 18);
}

void TestOptionTables::bcSubTypes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("face");
    QTest::addColumn<QStringList>("names");
    const QStringList farfield = {"Riemann",       "Turkel",       "Fixed",          "Extrapolation",
                                  "Riemann Inlet", "Riemann Outlet", "Turkel Inlet", "Turkel Outlet",
                                  "Inlet / Outlet", "Inlet",        "Outlet"};
    // Faces come in pairs per axis: 0 and 1 for I, 2 and 3 for J, 4 and 5 for K. The names are the
    // other two axes in cyclic order, so face 3, with 3 / 2 = 1, lies on J and gives K and then I.
    QTest::newRow("Emesh on I minimum") << 6 << 0 << QStringList{"Emesh.J", "Emesh.K"};
    QTest::newRow("Emesh on J maximum") << 6 << 3 << QStringList{"Emesh.K", "Emesh.I"};
    QTest::newRow("Emesh on K maximum") << 6 << 5 << QStringList{"Emesh.I", "Emesh.J"};
    // Faces 6 and -1 lie just outside the six faces and must give an empty list.
    QTest::newRow("Emesh on face 6") << 6 << 6 << QStringList();
    QTest::newRow("Emesh on face -1") << 6 << -1 << QStringList();
    for (int face = 0; face < 6; ++face) {
        // The farfield names do not depend on the face, so all six rows expect the same list.
        QTest::addRow("Farfield on face %d", face) << 1 << face << farfield;
    }
    QTest::newRow("Wall") << 0 << 4 << QStringList{"Impermeable", "No Slip", "Default"};
    for (int type : {2, 3, 4, 5, 7, 8}) {
        for (int face = 0; face < 6; ++face) {
            // The type and the face are both part of the row name, so a failure tells which of the
            // 36 combinations it was.
            QTest::addRow("type %d on face %d", type, face) << type << face << QStringList();
        }
    }
}

void TestOptionTables::bcSubTypes()
{
    QFETCH(int, type);
    QFETCH(int, face);
    QFETCH(QStringList, names);
    const auto t = static_cast<NubraBCType_e>(type);
    const auto f = static_cast<Face_e>(face);
    QCOMPARE(getBCSubTypeNameList(t, f), names);
    // A sub-type's value is its position in the name list. Types without sub-types give two empty
    // lists.
    QVector<int> values;
    for (int k = 0; k < names.size(); ++k) {
        values.append(k);
    }
    QCOMPARE(getBCSubTypeValueList(t, f), values);
}

void TestOptionTables::bcParameters_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("word");
    QTest::newRow("pressure") << QStringLiteral("Pressure") << QStringLiteral("p");
    QTest::newRow("emissivity") << QStringLiteral("Emissivity") << QStringLiteral("rad.eq");
    QTest::newRow("velocity x") << QStringLiteral("Vx") << QStringLiteral("u");
    // A known name may have no word in the input file; the lookup then gives an empty text, just
    // as for an unknown name.
    QTest::newRow("stored name without word") << QStringLiteral("UseFlux") << QString();
    QTest::newRow("case matters") << QStringLiteral("pressure") << QString();
}

void TestOptionTables::bcParameters()
{
    QFETCH(QString, name);
    QFETCH(QString, word);
    QCOMPARE(getBCParameterNameInFile(name), word);
    // The way back is checked only where a word exists, since an empty word does not identify a
    // name.
    if (!word.isEmpty()) {
        QCOMPARE(getBCParameterName(word), name);
    }
    // The whole word must match: "rad.eqx" begins with a known word and is still not found.
    QCOMPARE(getBCParameterName(QStringLiteral("rad.eqx")), QString());
    // A name passed where a word is expected finds nothing, so the two lookups are not
    // interchangeable.
    QCOMPARE(getBCParameterName(QStringLiteral("Emissivity")), QString());
}

void TestOptionTables::itemTypes()
{
    QVERIFY(getItemTypeIcon(ITEM_TYPE_FORCING).isNull());
    QVERIFY(getItemTypeIcon(static_cast<ItemType_e>(9)).isNull());
    QVERIFY(getItemTypeIcon(static_cast<ItemType_e>(-1)).isNull());
    // Number 5 is left out because the loop expects an icon for each type it visits.
    for (int type : {0, 1, 2, 3, 4, 6, 7, 8}) {
        const QIcon icon = getItemTypeIcon(static_cast<ItemType_e>(type));
        QVERIFY2(!icon.isNull(), qPrintable(QString::number(type)));
        // The compiled-in image decodes, also the .ico ones.
        QVERIFY2(!icon.pixmap(24, 24).isNull(), qPrintable(QString::number(type)));
    }
    QCOMPARE(getItemTypeSingleName(static_cast<ItemType_e>(-1)), QString());
    QCOMPARE(getItemTypeSingleName(static_cast<ItemType_e>(9)), QString());
    QCOMPARE(getItemTypeSingleName(ITEM_TYPE_ZONE), QStringLiteral("zone"));
    QCOMPARE(getItemTypeName(ITEM_TYPE_LOG), QStringLiteral("Integrators"));
    QCOMPARE(getItemTypeName(static_cast<ItemType_e>(8)), QStringLiteral("All"));
    // Numbers past the last type give an empty name and do not read beyond the table.
    QCOMPARE(getItemTypeName(static_cast<ItemType_e>(9)), QString());
}

// Pixmaps need a running GUI application object, which this macro creates when the test is built
// with Qt GUI support.
QTEST_MAIN(TestOptionTables)
#include "tst_optiontables.moc"
