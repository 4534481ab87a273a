// The Dravo vocabulary: every choice's values, display names and words as
// specified, the time-marching lists by ablation flag, the scopes, item types
// and boundary-condition lists with their edge values, and which getters
// share one list and which build a new one per call.
#include "modules/unstructured/dravo/dravovocabulary.h"
#include "support/vocabularycase.h"

#include <QtTest>

// Each slot with a _data partner runs once per row of the table that partner fills, so most
// vocabulary changes mean editing a row and not a check. Lists are compared whole, so order and
// length count as well as content. sharedAndPerCallLists() has no table and runs once; it looks at
// list identity and copies, which the rows cannot show.
class TestDravoVocabulary : public QObject
{
    Q_OBJECT

private slots:
    void choices_data();
    void choices() { vocabularycase::check(); }
    void scopes_data();
    void scopes();
    void itemTypes_data();
    void itemTypes();
    void bcSubTypes_data();
    void bcSubTypes();
    void sharedAndPerCallLists();
};

void TestDravoVocabulary::choices_data()
{
    using vocabularycase::row;
    // The columns have to be declared before a row is added, because Qt Test matches row data
    // against them.
    vocabularycase::addColumns();
    // Stands on both sides of a row for a list the choice has no getter for, so that column
    // compares empty with empty.
    const QStringList none;

    // The display names run one past the values: index 4 is an empty name with neither a value nor
    // a word. An index taken from the display names must therefore not be used on the words
    // unchecked.
    row("BC types: four words, five display names",
        {getDravoBCTypeValueList(), getDravoBCTypeDisplayNameList(), getDravoBCTypeNameList()},
        {{0, 1, 2, 3}, {"Wall", "Axis", "Symmetry", "2D", ""}, {"solid.wall", "axis", "symmetry", "2d"}});
    // Index 0 is empty in both lists, so sub-type numbers index them directly: 3 gives
    // "Convection" and "convection". The wall row of bcSubTypes_data() offers just the numbers 1
    // to 5.
    row("BC sub-types", {{}, getDravoBCSubTypeDisplayNameList(), getDravoBCSubTypeNameList()},
        {{},
         {"", "Temperature", "Heat Flux", "Convection", "Robin", "Radiation"},
         {"", "temperature", "heat_flux", "convection", "robin", "radiation"}});
    row("equation of state", {getDravoEOSValueList(), getDravoEOSDisplayNameList(), getDravoEOSNameList()},
        {{0}, {"Ablation"}, {"eos.ablation"}});
    row("time marching, heat transfer",
        {getDravoTimeMarchingValueList(false), getDravoTimeMarchingDisplayNameList(false), none},
        {{0, 1}, {"Steady State", "Unsteady"}, none});
    // With the flag set, position and value part ways: position 0 holds value 1. Code that turns a
    // list position into a value has to go through the value list.
    row("time marching, ablation: Unsteady alone",
        {getDravoTimeMarchingValueList(true), getDravoTimeMarchingDisplayNameList(true), none},
        {{1}, {"Unsteady"}, none});
    row("method suffixes", {getDravoMethodValueList(), getDravoMethodDisplayNameList(), getDravoMethodNameList()},
        {{0, 1}, {"Implicit (Krylov)", "Explicit"}, {".petsc", ".euler"}});
    // The words bring their own leading dot, and None has the empty word. Value 2 pairs "RK5" with
    // ".rk5.R".
    row("implicit multistage",
        {getDravoImplicitMultistageValueList(), getDravoImplicitMultistageDisplayNameList(),
         getDravoImplicitMultistageNameList()},
        {{0, 1, 2, 3}, {"None", "RK3", "RK5", "B2"}, {"", ".rk3.R", ".rk5.R", ".b2"}});
    row("spatial order, no words", {getDravoSpatialOrderValueList(), getDravoSpatialOrderDisplayNameList(), none},
        {{0, 1}, {"1st", "2nd"}, none});
    // Index 4, "1st", has a display name and a word but no value, so the value list ends at 3
    // while the other two go on.
    row("limiter: four values, five words",
        {getDravoLimiterValueList(), getDravoLimiterDisplayNameList(), getDravoLimiterNameList()},
        {{0, 1, 2, 3},
         {"MLP", "Venka", "MLP (2D)", "Venka (2D)", "1st"},
         {"mlp.3d", "venka.3d", "mlp.2d", "venka.2d", "1st"}});
    // Default is value 0 with an empty word. The Jacobian, gradient and turbulence order rows
    // follow the same pattern.
    row("convection flux with Default",
        {getDravoConvectionFluxValueList(), getDravoConvectionFluxDisplayNameList(),
         getDravoConvectionFluxNameList()},
        {{0, 1, 2, 3}, {"Default", "HLLC.ROE", "AUSM", "AUFSR+"}, {"", "hllc.roe", "ausm", "aufsr+"}});
    row("convection Jacobian with Default",
        {getDravoConvectionJacobianValueList(), getDravoConvectionJacobianDisplayNameList(),
         getDravoConvectionJacobianNameList()},
        {{0, 1, 2, 3, 4},
         {"Default", "HLLC.ROE", "VAN.LEER", "ROSSOW Low Mach", "Matrix Free"},
         {"", "hllc.roe", "van.leer", "rossow.low.mach", "matrix.free"}});
    row("cell gradient: cell before node, lease.square.5",
        {getDravoCellGradientEstimationValueList(), getDravoCellGradientEstimationDisplayNameList(),
         getDravoCellGradientEstimationNameList()},
        {{0, 1, 2, 3, 4, 5},
         {"Default", "Green.Gauss.Cell", "Green.Gauss.Node", "Least Square 1", "Least Square 2", "Least Square 5"},
         {"", "green.gauss.cell", "green.gauss.node", "least.square.1", "least.square.2", "lease.square.5"}});
    row("face gradient, diamond last",
        {getDravoFaceGradientEstimationValueList(), getDravoFaceGradientEstimationDisplayNameList(),
         getDravoFaceGradientEstimationNameList()},
        {{0, 1, 2, 3}, {"Default", "Thin Layer", "Hasselbacher", "Diamond"}, {"", "thin.layer", "hasselbacher", "diamond"}});
    row("turbulence model",
        {getDravoTurbModelValueList(), getDravoTurbModelDisplayNameList(), getDravoTurbModelNameList()},
        {{0, 1}, {"KW-TNT", "KW-SST"}, {"kw-TNT", "kw-SST"}});
    // None is not an empty word here: value 2 has the word "noslip.wall". Value 0 is Nichols, so a
    // zero does not mean "no wall function".
    row("wall function, Nichols first",
        {getDravoWallFunctionValueList(), getDravoWallFunctionDisplayNameList(), getDravoWallFunctionNameList()},
        {{0, 1, 2},
         {"Nichols (compressible)", "Automatic (incompressible)", "None (y+ < 1)"},
         {"nichols.wall.function", "automatic.wall.function", "noslip.wall"}});
    row("turbulence order with Default",
        {getDravoTurbOrderValueList(), getDravoTurbOrderDisplayNameList(), getDravoTurbOrderNameList()},
        {{0, 1, 2}, {"Default", "1st", "Mean Flow"}, {"", "1st", "mean-flow"}});
    row("growth method words", {{}, none, getDravoGrowthMethodNameList()},
        {{}, none, {"cfl.linear", "cfl.exponential", "cfl.tangential"}});
    row("position stamp words", {{}, none, getPositionStampNameOfDravoList()},
        {{}, none, {"sequential", "overwrite"}});
    row("log interval words", {{}, none, getDravoLogIntervalNameList()}, {{}, none, {"iter", "step", "pos"}});
    row("table shape words", {{}, none, getDravoTableShapeNameList()}, {{}, none, {"vertical", "horizontal"}});
    row("file format, orvel",
        {getDravoFileFormatValueList(), getDravoFileFormatDisplayNameList(), getDravoFileFormatNameList()},
        {{0, 1}, {"CGNS", "ORVEL"}, {"cgns", "orvel"}});
    // The values 0 to 2 pair with words alone: 1 is "plane.bc". There are no display names to
    // compare.
    row("table type", {getDravoTableTypeValueList(), none, getDravoTableTypeNameList()},
        {{0, 1, 2}, none, {"ray", "plane.bc", "bc"}});
}

void TestDravoVocabulary::scopes_data()
{
    // A plain int column lets the rows carry numbers on both sides of the valid range, such as 7
    // and -1; scopes() casts them to the enum.
    QTest::addColumn<int>("scope");
    QTest::addColumn<QString>("header");
    QTest::newRow("blocks") << 0 << "--uns";
    QTest::newRow("boundary condition") << 1 << "--bc";
    QTest::newRow("solve") << 2 << "--solve";
    QTest::newRow("ablation energy") << 3 << "ablation.energy.eq";
    QTest::newRow("ablation gas") << 4 << "ablation.gas";
    QTest::newRow("ablation decomposition") << 5 << "ablation.decomposition";
    QTest::newRow("ablation grid movement") << 6 << "ablation.grid.movement";
    // There are seven scope names, 0 to 6, so 7 is the first number past the end. An empty header
    // marks a row as having no scope.
    QTest::newRow("no scope (7)") << 7 << "";
    QTest::newRow("negative") << -1 << "";
}

void TestDravoVocabulary::scopes()
{
    QFETCH(int, scope);
    QFETCH(QString, header);
    const auto value = static_cast<DravoScope_e>(scope);
    const QIcon icon = getDravoScopeIcon(value);
    // The empty header picks the branch: a number without a scope must give an empty header list
    // and a null icon together.
    if (header.isEmpty()) {
        QVERIFY(getDravoScopeHeaderList(value).isEmpty());
        QVERIFY(icon.isNull());
    } else {
        QCOMPARE(getDravoScopeHeaderList(value), QStringList{header});
        QVERIFY(!icon.isNull());
        // A QIcon built from a file name is not null even when the file cannot be read, so
        // rendering a pixmap is what shows that the image loads.
        QVERIFY(!icon.pixmap(24, 24).isNull());
    }
    // This getter takes no scope, so the same list is compared for every row. Its order follows
    // the scope numbers: index 3, "Ablation Energy Eq", goes with the header "ablation.energy.eq"
    // of scope 3.
    QCOMPARE(getDravoScopeNameList(),
             (QStringList{"Blocks", "Boundary Condition", "Solve", "Ablation Energy Eq", "Ablation Gas",
                          "Ablation Decomposition", "Ablation Grid Movement"}));
}

void TestDravoVocabulary::itemTypes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("single");
    QTest::addColumn<bool>("hasIcon");
    QTest::newRow("negative") << -1 << "" << "" << false;
    QTest::newRow("blocks") << 0 << "Blocks" << "Block" << true;
    QTest::newRow("logs") << 1 << "Logs" << "Log" << true;
    // Type 2 has both names but no icon, so a null icon does not mean that the type is invalid; an
    // empty name does.
    QTest::newRow("all, no icon") << 2 << "All" << "All" << false;
    QTest::newRow("one past the end") << 3 << "" << "" << false;
}

void TestDravoVocabulary::itemTypes()
{
    QFETCH(int, type);
    QFETCH(QString, name);
    QFETCH(QString, single);
    QFETCH(bool, hasIcon);
    const auto value = static_cast<DravoItemType_e>(type);
    QCOMPARE(getDravoItemTypeName(value), name);
    QCOMPARE(getDravoItemTypeSingleName(value), single);
    const QIcon icon = getDravoItemTypeIcon(value);
    QCOMPARE(!icon.isNull(), hasIcon);
    if (hasIcon) {
        QVERIFY(!icon.pixmap(24, 24).isNull());
    }
}

void TestDravoVocabulary::bcSubTypes_data()
{
    // The rows wrap their numbers in qint64() because Qt Test requires the streamed type to be
    // exactly the column's type.
    QTest::addColumn<qint64>("bcType");
    QTest::addColumn<QVector<int>>("subTypes");
    // Wall leaves out 0, the sub-type with the empty name. The other types tested offer no
    // sub-types.
    QTest::newRow("wall") << qint64(0) << QVector<int>{1, 2, 3, 4, 5};
    QTest::newRow("axis") << qint64(1) << QVector<int>{};
    QTest::newRow("symmetry") << qint64(2) << QVector<int>{};
    QTest::newRow("negative") << qint64(-1) << QVector<int>{};
}

void TestDravoVocabulary::bcSubTypes()
{
    QFETCH(qint64, bcType);
    QFETCH(QVector<int>, subTypes);
    QCOMPARE(getDravoBCSubTypeList(bcType), subTypes);
}

void TestDravoVocabulary::sharedAndPerCallLists()
{
    // Comparing addresses shows that both calls return a reference to one and the same list.
    // Turning such a getter into one that returns by value would stop this from compiling.
    QCOMPARE(&getDravoBCTypeDisplayNameList(), &getDravoBCTypeDisplayNameList());
    QCOMPARE(&getDravoBCSubTypeDisplayNameList(), &getDravoBCSubTypeDisplayNameList());
    for (qint64 scope = 0; scope < 7; ++scope) {
        QCOMPARE(&getDravoPlotParameterList(scope), &getDravoPlotParameterList(scope));
        QCOMPARE(&getDravoLogParameterDescription(scope), &getDravoLogParameterDescription(scope));
        // Neighbouring scopes must not share a list. The modulo closes the ring, so scope 6 is
        // compared with scope 0.
        QVERIFY(&getDravoPlotParameterList(scope) != &getDravoPlotParameterList((scope + 1) % 7));
        // Before any help text is read every list is empty.
        QVERIFY(getDravoPlotParameterList(scope).isEmpty());
        QVERIFY(getDravoLogParameterList(scope).isEmpty());
        QVERIFY(getDravoTableParameterList(scope).isEmpty());
        QVERIFY(getDravoTableParameterDescription(scope).isEmpty());
    }
    // Scope 7 lies past the loop's range, and the getter must still give back an empty list for
    // it.
    QVERIFY(getDravoPlotParameterList(7).isEmpty());

    QVector<int> values = getDravoTimeMarchingValueList(false);
    QCOMPARE(values, getDravoTimeMarchingValueList(false));
    // Removing the 0 leaves {1} in this copy, while the next call must still return {0, 1}. A
    // caller may therefore edit its list freely.
    values.removeFirst();
    QCOMPARE(getDravoTimeMarchingValueList(false), (QVector<int>{0, 1}));
    QStringList words = getDravoCellGradientEstimationNameList();
    QCOMPARE(words, getDravoCellGradientEstimationNameList());
    // The same check for words: the copy's last entry is replaced, and a fresh call must still end
    // with its own.
    words.last() = QStringLiteral("least.square.5");
    QCOMPARE(getDravoCellGradientEstimationNameList().last(), QStringLiteral("lease.square.5"));
}

// The macro supplies main() with the application object that rendering pixmaps needs. The moc file
// is included below it because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestDravoVocabulary)
#include "tst_dravovocabulary.moc"
