// The Nubra module as the main window starts it: its pruning of the solver's
// value lists (the window state of the option tables, of the input file and
// of the solver dock's key check) and its item type names.
#include "modules/nubra/module/nubramodule.h"
#include "modules/nubra/solver/nubraparsers.h"
#include "modules/nubra/solver/schemetables.h"
#include "modules/nubra/solver/solver.h"
#include "modules/nubra/solver/thermotables.h"
#include "modules/nubra/solver/support/optiontablecases.h"
#include "modules/nubra/solver/support/prunedvaluecases.h"
#include "modules/nubra/support/solverkeycase.h"

#include "core/preferences.h"

#include <QTemporaryDir>
#include <QtTest>

// Checks the module's pruning of the solver's option lists, its type names, path prefix
// translation and resource loading, in one process. Qt Test runs the private slots in declaration
// order, with initTestCase first; the lists it prunes are shared by the whole process, so later
// slots see the pruned state without calling the module again. Slots ending in _data fill the rows
// that the slot of the same stem fetches one at a time. The name lists and global preferences are
// shared too, so a slot that changes them affects those after it.
class TestNubraModule : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void invariants_data() { optiontablecases::addRows(true); }
    void invariants()
    {
        QFETCH(SOptionTableCase, option);
        optiontablecases::checkRow(option);
    }
    void prunedLists_data();
    void prunedLists();
    void filters();
    void settingsDefaultsFollowPrunedLists();
    void prunedValuesInInputFile_data() { prunedvaluecases::addRows(); }
    void prunedValuesInInputFile()
    {
        // The window state: a pruned value is written as its list's first.
        prunedvaluecases::checkRow(true);
        // A failed check inside checkRow returns only from that helper, so this clean-up still
        // runs before the next row.
        CTestSimulation::removeAllViews();
    }
    void initializeDataReadsResources();
    void itemTypeName_data();
    void itemTypeName();
    void prefixTranslation_data();
    void prefixTranslation();
    void solverDockKeyCheck_data() { solverkeycase::addKeyCaseRows(); }
    void solverDockKeyCheck();
};

// The size check has to come before the pruning, as it records the unpruned state. The module
// object dies at the end of this function, but its effect on the lists stays, which the row with 0
// calls in prunedLists relies on.
void TestNubraModule::initTestCase()
{
    // The name lists of the pruned options, as built.
    QCOMPARE(getConvectionFluxCBNameList().size(), 15);
    CNubraModule module;
    module.pruneOptionLists();
}

void TestNubraModule::prunedLists_data()
{
    // Number of further pruneOptionLists calls on top of the one in initTestCase. The expected
    // lists are the same for 0, 1 and 2, so pruning must be repeatable without removing more or
    // changing the order.
    QTest::addColumn<int>("pruneCalls");
    QTest::newRow("after the start-up pruning") << 0;
    QTest::newRow("after a second pruning") << 1;
    QTest::newRow("after a pruning by another module object") << 2;
}

void TestNubraModule::prunedLists()
{
    QFETCH(int, pruneCalls);
    CNubraModule module;
    for (int k = 0; k < pruneCalls; ++k) {
        module.pruneOptionLists();
    }
    // The order counts as well as the content: 14 and 12 stand between 2 and 3, and 4, 6 and 11
    // are gone.
    QCOMPARE(getConvectionFluxValueList(), (QVector<int>{0, 1, 2, 14, 12, 3, 5, 7, 8, 9, 10, 13}));
    QStringList shown;
    for (int value : getConvectionFluxValueList()) {
        // A value indexes the name list directly, whatever its place in the value list: the fourth
        // value is 14, so the fourth name shown is entry 14, AUSM.PW.
        shown << getConvectionFluxCBNameList().at(value);
    }
    QCOMPARE(shown, (QStringList{"HLLC.D", "HLLC.R", "AUSM.UP", "AUSM.PW", "AUSM.DV", "MAPS", "LDFSS.01", "SLAU",
                                 "AUFS", "AUFSR", "AUFSR+", "STEGER"}));
    QCOMPARE(getTransportModelValueList(), (QVector<int>{1, 0, 2}));
    QCOMPARE(getChemicalEquillibriumValueList(), (QVector<int>{0, 1, 2}));
    QCOMPARE(getNeqSchemeValueList(), (QVector<int>{0}));
    QCOMPARE(getMassDiffusionValueList(), (QVector<int>{3, 0, 1, 2}));
    QCOMPARE(getChemicalKineticsValueList(), (QVector<int>{0, 1, 2}));
    // The name lists keep the entries of the removed values.
    QCOMPARE(getConvectionFluxCBNameList().size(), 15);
    // 11 is a pruned value. Dropping its name would shift the later ones, and values 12 to 14
    // would then show the wrong text.
    QCOMPARE(getConvectionFluxCBNameList().at(11), QStringLiteral("AUFSR.JCAM13"));
    QCOMPARE(getTransportModelDisplayNameList().at(3), QStringLiteral("Gupta"));
    QCOMPARE(getNeqSchemeDisplayNameList().size(), 7);
}

// Asks the predicates about raw enum values, independently of the lists. The three rejected fluxes
// account for the drop from 15 values to the 12 expected in prunedLists.
void TestNubraModule::filters()
{
    const CNubraModule module;
    QVector<int> rejected;
    for (int v = 0; v < 15; ++v) {
        if (!module.IncludeConvectionFlux(static_cast<ConvectionFlux_e>(v))) {
            rejected << v;
        }
    }
    QCOMPARE(rejected, (QVector<int>{4, 6, 11}));
    for (int v = 0; v < 4; ++v) {
        QCOMPARE(module.IncludeTransportModel(static_cast<TransportModel_e>(v)), v != 3);
        QCOMPARE(module.IncludeChemicalEquillibrium(static_cast<ChemicalEquillibrium_e>(v)), v != 3);
        QVERIFY(module.IncludeMassDiffusion(static_cast<MassDiffusion_e>(v)));
    }
    for (int v = 0; v < 7; ++v) {
        QCOMPARE(module.IncludeNeqScheme(static_cast<NeqScheme_e>(v)), v == 0);
    }
    for (int v = 0; v < 3; ++v) {
        QVERIFY(module.IncludeChemicalKinetics(static_cast<ChemicalKinetics_e>(v)));
    }
}

void TestNubraModule::settingsDefaultsFollowPrunedLists()
{
    CSolver solver;
    // "2 or first": 2 was pruned, so the first value, 0.
    QCOMPARE(solver.getNeqScheme(), qint64(0));
    // These defaults equal the first entries of the pruned lists; for the transport model that is
    // 1, not 0, because its list runs 1, 0, 2.
    QCOMPARE(solver.getTransportModel(), qint64(1));
    QCOMPARE(solver.getConvectionFlux(), qint64(0));
    QCOMPARE(solver.getChemicalEquillibrium(), qint64(0));
    // Storing the new default leaves no entry.
    solver.setNeqScheme(0);
    QVERIFY(solver.isEmpty());
}

void TestNubraModule::initializeDataReadsResources()
{
    // Needs a process in which the component names have not been loaded yet, so this slot must
    // stay ahead of solverDockKeyCheck, which runs the extraction functions itself.
    QVERIFY(getComponentNameList().isEmpty());
    CNubraModule module;
    module.initializeData();
    QCOMPARE(getComponentNameList().mid(0, 2), (QStringList{"N2", "O2"}));
    QCOMPARE(getComponent11Species().size(), 11);
    QVERIFY(getLogParameterExtractedNames(TAMRIX_SOLVER_TALMO).contains(QStringLiteral("STIME")));
    QVERIFY(getOutputParameterExtractedNames(TAMRIX_SOLVER_NUBRA).contains(QStringLiteral("xyzb")));
}

void TestNubraModule::itemTypeName_data()
{
    QTest::addColumn<qint64>("type");
    QTest::addColumn<QString>("name");
    QTest::newRow("zone") << qint64(0) << QStringLiteral("Zone");
    QTest::newRow("force overlap") << qint64(5) << QStringLiteral("Forcing");
    QTest::newRow("vertex") << qint64(8) << QStringLiteral("Vertex");
    // 8 is the last named type, so 9 and -1 test both sides of the valid range.
    QTest::newRow("one past the types") << qint64(9) << QStringLiteral("Unknown");
    QTest::newRow("negative") << qint64(-1) << QStringLiteral("Unknown");
}

void TestNubraModule::itemTypeName()
{
    QFETCH(qint64, type);
    QFETCH(QString, name);
    const CNubraModule module;
    QCOMPARE(module.getItemTypeName(type), name);
}

void TestNubraModule::prefixTranslation_data()
{
    // A flat list of alternating entries: a remote prefix, then the local prefix that replaces it.
    QTest::addColumn<QStringList>("pairs");
    QTest::addColumn<QString>("remote");
    QTest::addColumn<QString>("local");
    const QStringList home{"/cluster/home", "/Users/me/cluster"};
    QTest::newRow("one pair") << home << "/cluster/home/run1/grid.p3d" << "/Users/me/cluster/run1/grid.p3d";
    QTest::newRow("a prefix and its folder") << QStringList{"/data", "/mnt/d"} << "/data/x" << "/mnt/d/x";
    // Only the leading text is swapped: "/database/x" without "/data" leaves "base/x", which
    // joined to "/mnt/d" gives "/mnt/dbase/x".
    QTest::newRow("plain text, no regard for separators")
        << QStringList{"/data", "/mnt/d"} << "/database/x" << "/mnt/dbase/x";
    // The first match in list order is used, not the longest: "/cluster" becomes "/a" and the
    // "/cluster/home" pair is never applied.
    QTest::newRow("the upper pair wins")
        << QStringList{"/cluster", "/a", "/cluster/home", "/b"} << "/cluster/home/g.x" << "/a/home/g.x";
    QTest::newRow("no pair matches") << home << "/scratch/g.x" << "/scratch/g.x";
    QTest::newRow("no pairs") << QStringList() << "/cluster/home/g.x" << "/cluster/home/g.x";
    QTest::newRow("an unpaired last entry counts for nothing")
        << QStringList{"/cluster/home", "/Users/me/cluster", "/scratch"} << "/scratch/g.x" << "/scratch/g.x";
}

void TestNubraModule::prefixTranslation()
{
    QFETCH(QStringList, pairs);
    QFETCH(QString, remote);
    QFETCH(QString, local);
    Preferences()->setParameter("NUBRA.PrefixTranslationList", pairs, QStringList());
    QCOMPARE(CNubraModule::getLocalPath(remote), local);
    // Wrapping the tag in QByteArray compares the text; two plain char pointers would compare
    // addresses.
    if (QTest::currentDataTag() != QByteArray("the upper pair wins")) {
        QCOMPARE(CNubraModule::getRemotePath(local), remote);
    }
    // A separate preferences object with a different list shows that the argument is read, not the
    // global preferences, which still hold this row's pairs.
    CPreferences other;
    other.setParameter("NUBRA.PrefixTranslationList", QStringList{"x", "y"}, QStringList());
    QCOMPARE(CNubraModule::getPrefixTranslationList(&other), (QStringList{"x", "y"}));
    Preferences()->setParameter("NUBRA.PrefixTranslationList", QStringList(), QStringList());
    Preferences()->setParameter("Nubra.DefaultNubraExec", QStringLiteral("/opt/nubra"), QString());
    QCOMPARE(CNubraModule::getDefaultNubraExectuable(), QStringLiteral("/opt/nubra"));
    // The global preferences hold a path at this point, so it must not leak into the answer for an
    // object without one.
    QCOMPARE(CNubraModule::getDefaultNubraExectuable(&other), QString());
    Preferences()->setParameter("Nubra.DefaultNubraExec", QString(), QString());
}

// The solver dock's key check in the window state: a dock built after the
// pruning, as the window's is, leaves a bound case as it is.
void TestNubraModule::solverDockKeyCheck()
{
    QFETCH(int, keyCase);
    // The paths must be set before the extraction calls that follow, and the tables filled before
    // the dock is built.
    setNubraResourcePaths(defaultNubraResourcePaths());
    ExtractP3DData();
    ExtractLogData();
    ExtractVyreComponents();
    // Guards the precondition that initTestCase has pruned the lists before the dock is
    // constructed.
    QCOMPARE(getConvectionFluxValueList().size(), 12);
    CSolverDataDock dock(nullptr);
    dock.show();
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    qint64 view = 8800;
    solverkeycase::checkKeyCase(dock, keyCase, view, folder.path());
    // Runs while the dock and the temporary folder still exist; both are destroyed when the
    // function returns, the folder first.
    zoneblocks::removeAllViews();
}

// Supplies main with a QApplication, which the dock widget needs. The moc include below is
// required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestNubraModule)
#include "tst_nubramodule.moc"
