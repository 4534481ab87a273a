// The Selka vocabulary: every choice's values, display names and words as
// specified (odd spellings included), the combo boxes they give, the scopes,
// item types and boundary-condition lists with their edge values, and which
// getters share one list and which build a new one per call.
#include "modules/unstructured/selka/selkavocabulary.h"
#include "support/vocabularycase.h"

#include <QtTest>

// Checks the lists, icons and lookups of the Selka vocabulary getters against literal expected
// values. Qt Test pairs each slot with the one of the same name ending in _data, runs that first
// to build a table, then runs the test once per row. The two slots without a table run once. The
// class has no fields, so tests share no state through it, and what a row needs travels in its
// columns. Expected texts are compared exactly, so changing one letter in a getter's list fails
// its row here.
class TestSelkaVocabulary : public QObject
{
    Q_OBJECT

private slots:
    void choices_data();
    // The body only delegates: the rows made in choices_data carry both the getters' results and
    // the expected lists, so a new choice needs a new row and no new test code.
    void choices() { vocabularycase::check(); }
    void comboBoxes_data();
    void comboBoxes();
    void scopes_data();
    void scopes();
    void itemTypes_data();
    void itemTypes();
    void bcSubTypes_data();
    void bcSubTypes();
    void bcNameLists();
    void sharedAndPerCallLists();
};

void TestSelkaVocabulary::choices_data()
{
    using vocabularycase::row;
    // Columns have to exist before the first row is added, so this call stays ahead of every row
    // below.
    vocabularycase::addColumns();
    // Stands in on both sides of a row for a list the choice doesn't have, so that the value,
    // display name and word positions stay the same in every row.
    const QStringList none;

    // Each row gives the getters' results first and the expected lists second, both in the order
    // values, display names, words. Here value 1 is at position 1 of both text lists: "Equilibrium
    // Gas" and "eos.equilibrium.gas".
    row("equation of state", {getSelkaEOSValueList(), getSelkaEOSDisplayNameList(), getSelkaEOSNameList()},
        {{0, 1, 2},
         {"Ideal Air", "Equilibrium Gas", "Nonequilibrium Gas"},
         {"eos.ideal.gas", "eos.equilibrium.gas", "eos.nonequilibrium.gas"}});
    row("time marching, no words",
        {getSelkaTimeMarchingValueList(), getSelkaTimeMarchingDisplayNameList(), none},
        {{0, 1, 2}, {"Steady State", "Dual Time", "Explicit Unsteady"}, none});
    row("method suffixes", {getSelkaMethodValueList(), getSelkaMethodDisplayNameList(), getSelkaMethodNameList()},
        {{0, 1, 2}, {"Implicit (Krylov)", "Implicit (PGS)", "Explicit"}, {".petsc", ".pgs", ".euler"}});
    // Value 0 keeps an empty word instead of being left out, which holds the others in place:
    // value 2 still finds ".rk5.R" at position 2.
    row("implicit multistage, None adds nothing",
        {getSelkaImplicitMultistageValueList(), getSelkaImplicitMultistageDisplayNameList(),
         getSelkaImplicitMultistageNameList()},
        {{0, 1, 2, 3}, {"None", "RK3", "RK5", "B2"}, {"", ".rk3.R", ".rk5.R", ".b2"}});
    // Value -1 has no text of its own. Values 0 and 1 are the positions of "Euler" and "rk3-tvd",
    // so the text lists are one shorter than the value list.
    row("explicit multistage: three values, two names",
        {getSelkaExplicitMultistageValueList(), getSelkaExplicitMultistageDisplayNameList(),
         getSelkaExplicitMultistageNameList()},
        {{-1, 0, 1}, {"Euler", "rk3-tvd"}, {"euler", "rk3"}});
    row("spatial order, no words",
        {getSelkaSpatialOrderValueList(), getSelkaSpatialOrderDisplayNameList(), none},
        {{0, 1}, {"1st", "2nd"}, none});
    // The fifth text, "1st", sits at position 4, which no listed value reaches. Placed last, it
    // leaves positions 0 to 3 matching the values.
    row("limiter: four values, five words",
        {getSelkaLimiterValueList(), getSelkaLimiterDisplayNameList(), getSelkaLimiterNameList()},
        {{0, 1, 2, 3},
         {"MLP", "Venka", "MLP (2D)", "Venka (2D)", "1st"},
         {"mlp.3d", "venka.3d", "mlp.2d", "venka.2d", "1st"}});
    row("convection flux, ideal gas",
        {getSelkaConvectionFluxValueList(true), getSelkaConvectionFluxDisplayNameList(true),
         getSelkaConvectionFluxNameList(true)},
        {{0, 1, 2}, {"HLLC.ROE", "AUSM", "AUFSR+"}, {"hllc.roe", "ausm", "aufsr+"}});
    // For a real gas a value is not a position in the text lists. Value 3 is second in the value
    // list and goes with "AUSM_DV" at position 1; using 3 as an index would run past the three
    // names. AUSM keeps value 1 in both gas cases.
    row("convection flux, real gas",
        {getSelkaConvectionFluxValueList(false), getSelkaConvectionFluxDisplayNameList(false),
         getSelkaConvectionFluxNameList(false)},
        {{1, 3, 4}, {"AUSM", "AUSM_DV", "STEGER"}, {"ausm", "ausm.dv", "steger"}});
    row("convection Jacobian, ideal gas",
        {getSelkaConvectionJacobianValueList(true), getSelkaConvectionJacobianDisplayNameList(true),
         getSelkaConvectionJacobianNameList(true)},
        {{0, 1, 2, 3},
         {"HLLC.ROE", "VAN.LEER", "ROSSOW Low Mach", "Matrix Free"},
         {"hllc.roe", "van.leer", "rossow.low.mach", "matrix.free"}});
    // The single value is 4 while its texts are at position 0, so the text is found through the
    // value's place in the value list, not through the value itself.
    row("convection Jacobian, real gas",
        {getSelkaConvectionJacobianValueList(false), getSelkaConvectionJacobianDisplayNameList(false),
         getSelkaConvectionJacobianNameList(false)},
        {{4}, {"Steger"}, {"steger"}});
    // The display name has "Least" and the word "lease" for value 4. The two lists are compared
    // separately, so each spelling is pinned on its own.
    row("cell gradient, lease.square.5",
        {getSelkaCellGradientEstimationValueList(), getSelkaCellGradientEstimationDisplayNameList(),
         getSelkaCellGradientEstimationNameList()},
        {{0, 1, 2, 3, 4},
         {"Green.Gauss.Node", "Green.Gauss.Cell", "Least Square 1", "Least Square 2", "Least Square 5"},
         {"green.gauss.node", "green.gauss.cell", "least.square.1", "least.square.2", "lease.square.5"}});
    row("face gradient",
        {getSelkaFaceGradientEstimationValueList(), getSelkaFaceGradientEstimationDisplayNameList(),
         getSelkaFaceGradientEstimationNameList()},
        {{0, 1, 2}, {"Diamond", "Thin Layer", "Hasselbacher"}, {"diamond", "thin.layer", "hasselbacher"}});
    row("wall distance",
        {getSelkaWallDistanceEstimationValueList(), getSelkaWallDistanceEstimationDisplayNameList(),
         getSelkaWallDistanceEstimationNameList()},
        {{0, 1, 2}, {"Exact", "Quick", "Exact High Order"}, {"exact", "quick", "exact.hiorder"}});
    row("turbulence model, kw-SST-SAS",
        {getSelkaTurbModelValueList(), getSelkaTurbModelDisplayNameList(), getSelkaTurbModelNameList()},
        {{0, 1, 2}, {"KW-TNT", "KW-SST", "KW-SST-SAS"}, {"kw-TNT", "kw-SST", "kw-SST-SAS"}});
    // The value list gives the order of offering, while the text lists are ordered by value. Value
    // 2, offered second, is "Automatic (incompressible)" at position 2, not the second text.
    row("wall function offered 0, 2, 1",
        {getSelkaWallFunctionValueList(), getSelkaWallFunctionDisplayNameList(), getSelkaWallFunctionNameList()},
        {{0, 2, 1},
         {"None (y+ < 1)", "Nichols (compressible)", "Automatic (incompressible)"},
         {"noslip.wall", "nichols.wall.function", "automatic.wall.function"}});
    row("turbulence order",
        {getSelkaTurbOrderValueList(), getSelkaTurbOrderDisplayNameList(), getSelkaTurbOrderNameList()},
        {{0, 1}, {"1st", "Mean Flow"}, {"1st", "mean-flow"}});
    // This row and the next three have words only, so the value and display name places are empty
    // on both sides.
    row("growth method words", {{}, none, getSelkaGrowthMethodNameList()},
        {{}, none, {"cfl.linear", "cfl.exponential", "cfl.tangential"}});
    row("position stamp words", {{}, none, getPositionStampNameList()}, {{}, none, {"sequential", "overwrite"}});
    row("log interval words", {{}, none, getSelkaLogIntervalNameList()}, {{}, none, {"iter", "step", "pos"}});
    row("table shape words", {{}, none, getSelkaTableShapeNameList()}, {{}, none, {"vertical", "horizontal"}});
    row("file format",
        {getSelkaFileFormatValueList(), getSelkaFileFormatDisplayNameList(), getSelkaFileFormatNameList()},
        {{0, 1}, {"CGNS", "FV_UNS"}, {"cgns", "fvuns"}});
    row("table type", {getSelkaTableTypeValueList(), none, getSelkaTableTypeNameList()},
        {{0, 1, 2}, none, {"ray", "plane.bc", "bc"}});
    row("thermodynamics model", {getThermodynamicsModelValueList(), none, getThermodynamicsModelValueNameList()},
        {{0, 1}, none, {"nasa", "cantera"}});
    row("kinetics model",
        {getSelkaKineticsModelValueList(), getSelkaKineticsModelDisplayNameList(), getSelkaKineticsModelNameList()},
        {{0, 1}, {"Laminar", "Cantera"}, {"laminar", "cantera"}});
    row("reverse reactions",
        {getSelkaReverseReactionsValueList(), getSelkaReverseReactionsDisplayNameList(),
         getSelkaReverseReactionsNameList()},
        {{0, 1}, {"Arrhenius", "Gibbs equilibrium"}, {"arrhenius", "gibbs.equilibrium"}});
    row("transport model", {getSelkaTransportModelValueList(), none, getSelkaTransportModelNameList()},
        {{0, 1}, none, {"wilke", "cantera"}});
    row("distribution, tahn", {getDistributionTypeValueList(), none, getDistributionTypeNameList()},
        {{0, 1, 2}, none, {"tahn", "linear", "log"}});
    // Wall and Farfield, values 0 and 1, have empty words that keep "symmetry" at position 2 and
    // "2d" at position 3.
    row("BC types: four words, five display names",
        {getSelkaBCTypeValueList(), getSelkaBCTypeDisplayNameList(), getSelkaBCTypeNameList()},
        {{0, 1, 2, 3}, {"Wall", "Farfield", "Symmetry", "2D", ""}, {"", "", "symmetry", "2d"}});
    // Both lists have 17 entries and share positions: 10 is "Turkel-Inlet" and "turkel.inlet". The
    // words at 0, 1 and 4 are empty, though 1 and 4 have display names. The last word keeps its
    // capitals and hyphen, unlike the other words.
    row("BC sub-types, Stagnation-Inlet",
        {{}, getSelkaBCSubTypeDisplayNameList(), getSelkaBCSubTypeNameList()},
        {{},
         {"", "Default", "Impermeable", "No Slip (Fully Resolved)", "No Slip (Wall Function)", "Riemann",
          "Riemann-Outlet", "Riemann-Inlet", "Turkel", "Turkel-Outlet", "Turkel-Inlet", "In-Out", "Outlet", "Inlet",
          "Extrap", "Fixed", "Stagnation-Inlet"},
         {"", "", "impermeable.wall", "noslip.wall", "", "riemann", "riemann.outlet", "riemann.inlet", "turkel",
          "turkel.outlet", "turkel.inlet", "inout", "outlet", "inlet", "extrap", "fixed", "Stagnation-Inlet"}});
}

void TestSelkaVocabulary::comboBoxes_data()
{
    // The texts are computed while the table is built, so the test itself only compares two
    // finished lists.
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("expected");
    // Shows the lookup by value: values 0, 2, 1 pick positions 0, 2, 1 of the display names, so
    // "Automatic" comes before "Nichols" although the name list has them the other way round.
    QTest::newRow("wall function") << vocabularycase::comboTexts(getSelkaWallFunctionValueList(),
                                                                 getSelkaWallFunctionDisplayNameList())
                                   << QStringList{"None (y+ < 1)", "Automatic (incompressible)",
                                                  "Nichols (compressible)"};
    QTest::newRow("limiter leaves out 1st")
        << vocabularycase::comboTexts(getSelkaLimiterValueList(), getSelkaLimiterDisplayNameList())
        << QStringList{"MLP", "Venka", "MLP (2D)", "Venka (2D)"};
    // The dock drops the leading -1 before filling its box.
    QTest::newRow("explicit multistage without its first value")
        << vocabularycase::comboTexts(getSelkaExplicitMultistageValueList().mid(1),
                                      getSelkaExplicitMultistageDisplayNameList())
        << QStringList{"Euler", "rk3-tvd"};
    // With values 0 to 4 in order, each text lands at its own position, so the result equals the
    // whole display name list.
    QTest::newRow("scheme of each value")
        << vocabularycase::comboTexts(getSelkaCellGradientEstimationValueList(),
                                      getSelkaCellGradientEstimationDisplayNameList())
        << getSelkaCellGradientEstimationDisplayNameList();
}

void TestSelkaVocabulary::comboBoxes()
{
    QFETCH(QStringList, texts);
    QFETCH(QStringList, expected);
    QCOMPARE(texts, expected);
}

void TestSelkaVocabulary::scopes_data()
{
    // The scope is held as a plain int so that rows can also carry -1 and 5, which lie outside the
    // five scopes; the test casts it to the enum.
    QTest::addColumn<int>("scope");
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<bool>("hasIcon");
    QTest::newRow("blocks") << 0 << QStringList{"--uns"} << true;
    QTest::newRow("boundary condition") << 1 << QStringList{"--bc"} << true;
    QTest::newRow("solve") << 2 << QStringList{"--solve"} << true;
    QTest::newRow("mean flow: four systems")
        << 3 << QStringList{"ideal.gas.mf.inviscid", "ideal.gas.mf.viscous", "ideal.gas.mf.tnt", "ideal.gas.mf.sst"}
        << true;
    QTest::newRow("turbulence: three systems")
        << 4 << QStringList{"turbulent.kw.tnt", "turbulent.kw.sst", "turbulent.kw.sst.sas"} << true;
    QTest::newRow("no scope (5)") << 5 << QStringList{} << false;
    QTest::newRow("negative") << -1 << QStringList{} << false;
}

void TestSelkaVocabulary::scopes()
{
    QFETCH(int, scope);
    QFETCH(QStringList, headers);
    QFETCH(bool, hasIcon);
    const auto value = static_cast<SelkaScope_e>(scope);
    QCOMPARE(getSelkaScopeHeaderList(value), headers);
    const QIcon icon = getSelkaScopeIcon(value);
    QCOMPARE(!icon.isNull(), hasIcon);
    if (hasIcon) {
        // The image behind the path loads, not only the path.
        QVERIFY(!icon.pixmap(24, 24).isNull());
    }
    // The names follow the scope numbers of the rows above, 0 for "Blocks" to 4 for "Turbulence".
    // The outer parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    QCOMPARE(getSelkaScopeNameList(),
             (QStringList{"Blocks", "Boundary Condition", "Solve", "Mean-Flow", "Turbulence"}));
}

void TestSelkaVocabulary::itemTypes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("single");
    QTest::addColumn<bool>("hasIcon");
    QTest::newRow("negative") << -1 << "" << "" << false;
    QTest::newRow("blocks") << 0 << "Blocks" << "Block" << true;
    QTest::newRow("logs") << 1 << "Logs" << "Log" << true;
    // Type 2 has names but no icon, so an empty icon doesn't by itself mean that the type is out
    // of range; the empty names at -1 and 3 do.
    QTest::newRow("all, no icon") << 2 << "All" << "All" << false;
    QTest::newRow("one past the end") << 3 << "" << "" << false;
}

void TestSelkaVocabulary::itemTypes()
{
    QFETCH(int, type);
    QFETCH(QString, name);
    QFETCH(QString, single);
    QFETCH(bool, hasIcon);
    const auto value = static_cast<SelkaItemType_e>(type);
    QCOMPARE(getSelkaItemTypeName(value), name);
    QCOMPARE(getSelkaItemTypeSingleName(value), single);
    const QIcon icon = getSelkaItemTypeIcon(value);
    QCOMPARE(!icon.isNull(), hasIcon);
    // A null icon gives a null pixmap, so the image is only asked for in rows that expect one.
    if (hasIcon) {
        QVERIFY(!icon.pixmap(24, 24).isNull());
    }
}

void TestSelkaVocabulary::bcSubTypes_data()
{
    // The column is qint64, and Qt Test checks the type of each streamed value against its column,
    // hence the explicit qint64(...) around the literals.
    QTest::addColumn<qint64>("bcType");
    QTest::addColumn<QVector<int>>("subTypes");
    QTest::newRow("wall") << qint64(0) << QVector<int>{1, 2, 3, 4};
    // Farfield shares sub-type 1, "Default", with the wall and then takes 5 to 16. Between them
    // the two types use every position from 1 to 16.
    QTest::newRow("farfield") << qint64(1) << QVector<int>{1, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    QTest::newRow("symmetry") << qint64(2) << QVector<int>{};
    QTest::newRow("2D") << qint64(3) << QVector<int>{};
    QTest::newRow("negative") << qint64(-1) << QVector<int>{};
    QTest::newRow("unknown 99") << qint64(99) << QVector<int>{};
}

void TestSelkaVocabulary::bcSubTypes()
{
    QFETCH(qint64, bcType);
    QFETCH(QVector<int>, subTypes);
    QCOMPARE(getSelkaBCSubTypeList(bcType), subTypes);
    // Every offered sub-type has a display name; value 0 is never offered.
    for (int value : subTypes) {
        // The range is checked first because a failed QVERIFY leaves the function, so at() below
        // never sees a bad index. With 17 names, 16 passes and 17 would fail. Types without
        // sub-types skip the loop.
        QVERIFY(value > 0 && value < getSelkaBCSubTypeDisplayNameList().size());
        QVERIFY(!getSelkaBCSubTypeDisplayNameList().at(value).isEmpty());
    }
}

void TestSelkaVocabulary::bcNameLists()
{
    // A fifth, empty display name stands for "no type"; the words stop at 2D.
    QCOMPARE(getSelkaBCTypeDisplayNameList().size(), 5);
    QVERIFY(getSelkaBCTypeDisplayNameList().last().isEmpty());
    QCOMPARE(getSelkaBCTypeNameList().size(), 4);
    // Equal lengths let one sub-type number index both the display names and the words.
    QCOMPARE(getSelkaBCSubTypeDisplayNameList().size(), 17);
    QCOMPARE(getSelkaBCSubTypeNameList().size(), 17);
}

void TestSelkaVocabulary::sharedAndPerCallLists()
{
    // Process-wide lists: every call hands out the one object.
    QCOMPARE(&getSelkaBCTypeDisplayNameList(), &getSelkaBCTypeDisplayNameList());
    QCOMPARE(&getSelkaBCSubTypeDisplayNameList(), &getSelkaBCSubTypeDisplayNameList());
    QCOMPARE(&getThermodynamicsModelValueList(), &getThermodynamicsModelValueList());
    QCOMPARE(&getSelkaKineticsModelDisplayNameList(), &getSelkaKineticsModelDisplayNameList());
    QCOMPARE(&getSelkaReverseReactionsNameList(), &getSelkaReverseReactionsNameList());
    QCOMPARE(&getSelkaTransportModelNameList(), &getSelkaTransportModelNameList());
    QCOMPARE(&getDistributionTypeNameList(), &getDistributionTypeNameList());
    QCOMPARE(&getSelkaComponentNameList(), &getSelkaComponentNameList());
    QCOMPARE(&getSelkaComponent11Species(), &getSelkaComponent11Species());
    for (qint64 scope = 0; scope < 5; ++scope) {
        QCOMPARE(&getSelkaPlotParameterList(scope), &getSelkaPlotParameterList(scope));
        QCOMPARE(&getSelkaLogParameterDescription(scope), &getSelkaLogParameterDescription(scope));
        // Neighbouring scopes must have different table lists. The remainder wraps the last pair,
        // so scope 4 is compared with scope 0.
        QVERIFY(&getSelkaTableParameterList(scope) != &getSelkaTableParameterList((scope + 1) % 5));
    }
    // A scope outside 0 to 4 reads as an empty list.
    QVERIFY(getSelkaPlotParameterList(5).isEmpty());
    QVERIFY(getSelkaLogParameterList(-1).isEmpty());

    // Per-call lists: equal, and a change to one leaves the next call as it was.
    QVector<int> values = getSelkaWallFunctionValueList();
    QCOMPARE(values, getSelkaWallFunctionValueList());
    // Only the local list changes; the next call must still give 0, 2, 1, in that order.
    values[0] = 7;
    QCOMPARE(getSelkaWallFunctionValueList(), (QVector<int>{0, 2, 1}));
    QStringList words = getSelkaCellGradientEstimationNameList();
    QCOMPARE(words, getSelkaCellGradientEstimationNameList());
    words.clear();
    QCOMPARE(getSelkaCellGradientEstimationNameList().size(), 5);
    QStringList headers = getSelkaScopeHeaderList(SELKA_SCOPE_MEAN_FLOW);
    // The local list drops to three headers, while a new call must still return all four.
    headers.removeFirst();
    QCOMPARE(getSelkaScopeHeaderList(SELKA_SCOPE_MEAN_FLOW).size(), 4);
    QStringList fluxes = getSelkaConvectionFluxNameList(false);
    // Position 1 of the real gas words is "ausm.dv", the entry the next call has to return
    // unchanged.
    fluxes[1] = QStringLiteral("changed");
    QCOMPARE(getSelkaConvectionFluxNameList(false).at(1), QStringLiteral("ausm.dv"));
}

// Supplies main() with an application object, which the pixmap checks above need. The moc include
// after it is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestSelkaVocabulary)
#include "tst_selkavocabulary.moc"
