// The Nubra solver settings pack over the test document: a new case, defaults
// that follow the option tables (batch state: nothing pruned), presets and the
// dominant component, file and row ids, CFL ramps, item removal, clamping and
// mirroring of index ranges, and the byte form.
#include "modules/nubra/solver/nubraparsers.h"
#include "modules/nubra/solver/solver.h"
#include "modules/nubra/solver/thermotables.h"
#include "simulation/simulationmanager.h"
#include "simulation/support/testblockitem.h"
#include "simulation/support/testsimulation.h"

#include <QtTest>

// Checks the solver settings pack through its public getters and setters, with a fresh CSolver in
// each test so that no settings carry over. The tests lean on one storage rule: a value equal to
// its default is not stored, so isEmpty and the bytes from saveToByteArray show whether a call
// left a trace. Output files, their rows and log files are addressed by position, while the ids
// behind those positions stay fixed when earlier entries are removed. The component lists are
// shared and must be extracted before the tests run, and the tests that change index ranges also
// need a registered simulation holding a block.
class TestSolver : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The compiled-in database gives the component list and species sets.
        ExtractVyreComponents();
        // The five species here are the set that newCase expects to be active, so a wrong database
        // fails at this point and not in the later tests.
        QCOMPARE(getComponent5Species().size(), 5);
    }
    // Qt Test runs this after each test function and each data row, also when a check has failed,
    // so the tests that create a document carry no teardown of their own.
    void cleanup() { CTestSimulation::removeAllViews(); }

    void newCase();
    void defaultValuesStoreNothing();
    void optionDefaultsFollowLists();
    // Qt Test pairs a slot ending in _data with the test of the same name: it fills the table
    // first, then the test runs once per row.
    void fileIds_data();
    void fileIds();
    void positionsPastTheEnd();
    void rowsAtOnce();
    void presets_data();
    void presets();
    void dominantComponent();
    void componentFractions();
    void cflRamps();
    void itemIdDeleted();
    void clampData_data();
    void clampData();
    void applyConvertOnValues();
    void byteForm();

private:
    // A registered test document with one block of the dimension; the
    // solver's "#SimulationId" names it. Returns the block's id.
    qint64 documentWithBlock(CSolver& solver, IVector3D dimension);
};

// Both callers run this after initializeData and then use the returned id as the scope of an
// output row, which ties that row to the block's dimension.
qint64 TestSolver::documentWithBlock(CSolver& solver, IVector3D dimension)
{
    CTestSimulation* simulation = CTestSimulation::createRegistered(1);
    const qint64 id = simulation->createItem(CTestBlockItem::kType, 0, false, -1, -1, 0);
    simulation->getItem(id, -1)->setDimension(dimension);
    // The third argument is the default to compare with. A simulation id other than -1 is
    // therefore stored, and the solver can look the document up by it.
    solver.setParameter("#SimulationId", static_cast<long long>(simulation->getId()), -1LL);
    return id;
}

// Pins what initializeData puts into an empty pack. Other tests build on these counts: two output
// files with one row each, one log file, and components 0 to 4 active.
void TestSolver::newCase()
{
    CSolver solver;
    solver.initializeData();
    QCOMPARE(solver.getOutputFileCount(), qint64(2));
    QCOMPARE(solver.getOutputFileId(0), qint64(0));
    QCOMPARE(solver.getOutputFileId(1), qint64(1));
    QCOMPARE(solver.getOutputFileName(0), QStringLiteral("global_c"));
    QCOMPARE(solver.getOutputFileWriteOnNodes(0), false);
    QCOMPARE(solver.getOutputFileParameterList(0), QStringList{"ORVEL.ERR"});
    QCOMPARE(solver.getOutputFileName(1), QStringLiteral("global_n"));
    QCOMPARE(solver.getOutputFileWriteOnNodes(1), true);
    QCOMPARE(solver.getOutputFileParameterList(1), QStringList{"xyzb"});
    for (qint64 file : {0, 1}) {
        QCOMPARE(solver.getOutputFileDataCount(file), qint64(1));
        QCOMPARE(solver.getOutputFileDataId(file, 0), qint64(0));
        // Scope -1 belongs to no single item, which is why clamping, mirroring and item removal
        // leave such rows alone.
        QCOMPARE(solver.getOutputFileDataScopeId(file, 0), qint64(-1));
        QCOMPARE(solver.getOutputFileDataIJKMin(file, 0), IVector3D(1, 1, 1));
    }
    QCOMPARE(solver.getLogFileCount(), qint64(1));
    QCOMPARE(solver.getLogFileName(0), QStringLiteral("global"));
    QCOMPARE(solver.getLogFileParameterList(0), (QStringList{"default", "ITIME", "STIME"}));
    // The scope list runs parallel to the parameter list, one scope for each of the three names
    // above.
    QCOMPARE(solver.getLogFileScopeIdList(0), (QVector<qint64>{-1, -1, -1}));
    QCOMPARE(solver.getActiveComponentList(), (QVector<qint64>{0, 1, 2, 3, 4}));
    QCOMPARE(solver.getDominantComponent(), qint64(0));
    // Component ids are positions in the name list, so the dominant id 0 checked above means N2.
    QCOMPARE(getComponentNameList().at(0), QStringLiteral("N2"));
    QCOMPARE(solver.getParameterInt("Vyre.MCGPreset", 3), 3LL);
    // The fallback is an empty string, so this passes only if the placeholder is really stored. It
    // keeps file 0 present in the pack even when its other values are at their defaults.
    QCOMPARE(solver.getParameterString("Output.0.Junk", QString()), QStringLiteral("Junk"));
}

// Checks the storage rule on a plain parameter and on typed setters. The values passed are the
// defaults that optionDefaultsFollowLists reads back, such as 2 for the Neq scheme and 4 for the
// limiter.
void TestSolver::defaultValuesStoreNothing()
{
    CSolver solver;
    solver.setParameter("Flow.Mach", 0.4, 0.4);
    QVERIFY(solver.isEmpty());
    // Nothing is stored, so the 0.4 comes from the fallback given here.
    QCOMPARE(solver.getParameterDouble("Flow.Mach", 0.4), 0.4);
    solver.setNeqScheme(2);
    solver.setLimiter(4);
    solver.setSuitabilityValue(SUITABILITY_MAX_DIAGONAL, 1.0);
    solver.setCutoff(NUBRA_CUTOFF_TEMPERATURE, QPointF(CSolver::kNotSet, CSolver::kNotSet));
    QVERIFY(solver.isEmpty());
    solver.setLimiter(3);
    QVERIFY(!solver.isEmpty());
    // Going back to the default has to erase the stored 3. Writing a 4 instead would leave the
    // pack non-empty and change its bytes.
    solver.setLimiter(4);
    QVERIFY(solver.isEmpty());
}

// The pack is const and empty, so each number is a default worked out by the getter and not a
// stored value. Editing an option table can move these defaults, and the expected numbers then
// have to follow.
void TestSolver::optionDefaultsFollowLists()
{
    // Batch state: every value list as built.
    const CSolver solver;
    QCOMPARE(solver.getNeqScheme(), qint64(2));
    QCOMPARE(solver.getEquationSet(), qint64(2));
    QCOMPARE(solver.getMethod(), qint64(1));
    QCOMPARE(solver.getImplicitNumericalScheme(), qint64(1));
    QCOMPARE(solver.getLimiter(), qint64(4));
    QCOMPARE(solver.getSpatialOrderSubType(), qint64(2));
    QCOMPARE(solver.getTransportModel(), qint64(1));
    QCOMPARE(solver.getMassDiffusion(), qint64(3));
    QCOMPARE(solver.getNeqLimiter(), qint64(4));
    QCOMPARE(solver.getTurbModel(), qint64(0));
    // The suitability default depends on the parameter: 1.0 for this one, 0.0 for the next.
    QCOMPARE(solver.getSuitabilityValue(SUITABILITY_MAX_DIAGONAL), 1.0);
    QCOMPARE(solver.getSuitabilityValue(SUITABILITY_LIVE), 0.0);
    QCOMPARE(solver.getCutoff(NUBRA_CUTOFF_PRESSURE), QPointF(CSolver::kNotSet, CSolver::kNotSet));
    QCOMPARE(solver.getRefPoint(), DVector3D(CSolver::kNotSet, CSolver::kNotSet, CSolver::kNotSet));
    QCOMPARE(solver.getTabulationPressureMax(), 5000000.0);
}

// A new id is the last remaining id plus one. Removing position 0 leaves id 1, so the new file
// gets 2; removing position 1 leaves id 0, so 1 is used again.
void TestSolver::fileIds_data()
{
    QTest::addColumn<qint64>("removePosition");
    QTest::addColumn<qint64>("newPosition");
    QTest::addColumn<qint64>("newId");
    QTest::newRow("first removed: the new file follows the last id") << qint64(0) << qint64(1) << qint64(2);
    QTest::newRow("last removed: its id is given out again") << qint64(1) << qint64(1) << qint64(1);
}

// Removes one of the two initial files and adds another. The new file goes to the end, at position
// 1 in both rows, whatever id it receives.
void TestSolver::fileIds()
{
    QFETCH(qint64, removePosition);
    QFETCH(qint64, newPosition);
    QFETCH(qint64, newId);
    CSolver solver;
    solver.initializeData();
    solver.removeOutputFile(removePosition);
    QCOMPARE(solver.getOutputFileCount(), qint64(1));
    QCOMPARE(solver.addOutputFile(false), newPosition);
    QCOMPARE(solver.getOutputFileId(newPosition), newId);
    // With false the file starts without rows; the initial files have one each.
    QCOMPARE(solver.getOutputFileDataCount(newPosition), qint64(0));
    QCOMPARE(solver.getOutputFileName(newPosition), QStringLiteral("NONAME"));

    // Rows and log files number the same way.
    QCOMPARE(solver.addOutputFileData(0), qint64(1));
    // File position 0 already holds row id 0, so the two added rows take positions and ids 1 and
    // 2. Removing position 1 then moves id 2 down to that position.
    QCOMPARE(solver.addOutputFileData(0), qint64(2));
    solver.removeOutputFileData(0, 1);
    QCOMPARE(solver.getOutputFileDataId(0, 1), qint64(2));
    QCOMPARE(solver.addLogFile(), qint64(1));
    QCOMPARE(solver.getLogFileId(1), qint64(1));
    QCOMPARE(solver.getLogFileName(1), QString());
}

// Reads outside the range give -1, an empty list or the default name. Writes are checked by
// comparing the bytes, which would reveal even an entry that no getter can reach.
void TestSolver::positionsPastTheEnd()
{
    CSolver solver;
    solver.initializeData();
    const QByteArray before = solver.saveToByteArray();
    QCOMPARE(solver.getOutputFileId(2), qint64(-1));
    QCOMPARE(solver.getOutputFileName(2), QStringLiteral("NONAME"));
    QCOMPARE(solver.getOutputFileDataId(0, 5), qint64(-1));
    QCOMPARE(solver.getLogFileParameterList(3), QStringList());
    // Writes to a position past the end create no file, row or log of id -1.
    solver.setOutputFileName(2, "phantom");
    solver.setOutputFileDataScopeId(0, 5, 7);
    solver.setLogFileName(-1, "phantom");
    solver.removeOutputFile(9);
    // Adding a row to a file that does not exist reports -1 in place of a position.
    QCOMPARE(solver.addOutputFileData(9), qint64(-1));
    QCOMPARE(solver.saveToByteArray(), before);
}

// Rows added at once store the bytes the single-row calls store, ids
// continuing after the last row (also when an earlier one was removed).
void TestSolver::rowsAtOnce()
{
    QVector<SOutputFileDataRow> rows(3);
    rows[0].scopeId = 7;
    rows[0].ijkMax = IVector3D(9, 19, 1);
    rows[1].ijkMin = IVector3D(2, 1, 1);
    rows[1].type = 2;
    rows[1].bcType = 4;
    // rows[2] holds every default.
    CSolver one;
    one.initializeData();
    one.addOutputFileData(0);
    // Only row id 1 is left, at position 0. Count and next id now differ, so numbering by count
    // would give 1 again where 2 is expected.
    one.removeOutputFileData(0, 0);
    // The copy is taken before the loop, so both packs start from the same bytes and the same gap
    // in the ids.
    CSolver many = one;
    for (const SOutputFileDataRow& row : rows) {
        const qint64 position = one.addOutputFileData(0);
        one.setOutputFileDataScopeId(0, position, row.scopeId);
        one.setOutputFileDataIJKMin(0, position, row.ijkMin);
        one.setOutputFileDataIJKMax(0, position, row.ijkMax);
        one.setOutputFileDataType(0, position, row.type);
        one.setOutputFileDataBCType(0, position, row.bcType);
    }
    // The return value is the position of the first new row. The three rows take positions 1 to 3
    // and ids 2 to 4.
    QCOMPARE(many.addOutputFileDataRows(0, rows), qint64(1));
    QCOMPARE(many.getOutputFileDataCount(0), qint64(4));
    QCOMPARE(many.getOutputFileDataId(0, 3), qint64(4));
    QCOMPARE(many.saveToByteArray(), one.saveToByteArray());

    const QByteArray before = many.saveToByteArray();
    QCOMPARE(many.addOutputFileDataRows(2, rows), qint64(-1));
    // An empty list adds nothing and returns the position the next row would take, here 1 because
    // file 1 has one row.
    QCOMPARE(many.addOutputFileDataRows(1, {}), qint64(1));
    QCOMPARE(many.saveToByteArray(), before);
}

// Presets 0 and 7 expect five components only because the test starts from preset 3, whose five
// stay active. Presets 4 and 5 replace them with eleven.
void TestSolver::presets_data()
{
    QTest::addColumn<qint64>("preset");
    QTest::addColumn<QVector<qint64>>("active");
    const QVector<qint64> five{0, 1, 2, 3, 4};
    const QVector<qint64> eleven{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    QTest::newRow("0 custom keeps the active set") << qint64(0) << five;
    QTest::newRow("4 Park90 11sp") << qint64(4) << eleven;
    QTest::newRow("5 Park93 11sp") << qint64(5) << eleven;
    QTest::newRow("7 Cantera split keeps the active set") << qint64(7) << five;
    QTest::newRow("1 Park90 5sp") << qint64(1) << five;
}

// Each row switches from the initial preset 3. No row uses 3 itself, so the fallback of 3 in the
// read below cannot hide a preset that was not stored.
void TestSolver::presets()
{
    QFETCH(qint64, preset);
    QFETCH(QVector<qint64>, active);
    CSolver solver;
    solver.initializeData(); // preset 3
    solver.setComponentActive(13, true);
    // Component 13 lies outside the expected sets. Switching it on and off again must not let it
    // reappear once a preset is applied.
    solver.setComponentActive(13, false);
    solver.setMCGPreset(preset);
    QCOMPARE(solver.getParameterInt("Vyre.MCGPreset", 3), static_cast<long long>(preset));
    QCOMPARE(solver.getActiveComponentList(), active);
    QCOMPARE(solver.getDominantComponent(), qint64(0));
}

// Follows the dominant component through one sequence of changes, in which each step starts from
// the state the previous one left. The order of the calls matters: the checks on 7 need the loop
// before them to have emptied the active list.
void TestSolver::dominantComponent()
{
    CSolver solver;
    solver.initializeData();
    // Deactivating the dominant one hands over to the first active one.
    solver.setComponentActive(0, false);
    QCOMPARE(solver.getDominantComponent(), qint64(1));
    QCOMPARE(solver.getActiveComponentList(), (QVector<qint64>{1, 2, 3, 4}));
    // Deactivating another one leaves the dominant one.
    solver.setComponentActive(3, false);
    QCOMPARE(solver.getDominantComponent(), qint64(1));
    for (qint64 id : {1, 2, 4}) {
        // The dominant role moves from 1 to 2 and then to 4 as each is switched off, and ends at
        // -1 when none is left.
        solver.setComponentActive(id, false);
    }
    QVERIFY(solver.getActiveComponentList().isEmpty());
    QCOMPARE(solver.getDominantComponent(), qint64(-1));
    // Activating one while none is dominant makes it dominant.
    solver.setComponentActive(7, true);
    QCOMPARE(solver.getDominantComponent(), qint64(7));
    // Component 2 has the lower id but joins while 7 is dominant, so 7 stays.
    solver.setComponentActive(2, true);
    QCOMPARE(solver.getDominantComponent(), qint64(7));
    // A preset makes its first species dominant again.
    solver.setMCGPreset(2);
    QCOMPARE(solver.getDominantComponent(), qint64(0));
    solver.resetComponents();
    QVERIFY(solver.getActiveComponentList().isEmpty());
    QCOMPARE(solver.getDominantComponent(), qint64(-1));
}

void TestSolver::componentFractions()
{
    CSolver solver;
    // The default fraction is chosen by species name, so the id is looked up and not written as a
    // number.
    const qint64 o2 = getComponentNameList().indexOf("O2");
    QCOMPARE(solver.getComponentFraction(o2), 22.0);
    QCOMPARE(solver.getComponentFraction(0), 1e-05);
    // 22.0 is the default for O2 and stores nothing. The default for N2 is 1e-05, so the 78.0 set
    // below is kept.
    solver.setComponentFraction(o2, 22.0);
    QVERIFY(solver.isEmpty());
    solver.setComponentFraction(0, 78.0);
    QCOMPARE(solver.getComponentFraction(0), 78.0);
}

// Each index has its own list. Filling list 1 must leave lists 0 and 2 empty, and the entries have
// to come back in the order given.
void TestSolver::cflRamps()
{
    CSolver solver;
    const QVector<SCFL> ramp{{GROWTH_LINEAR, 200, 5.0}, {GROWTH_TANH, 1000, 50.0}, {GROWTH_EXPONENTIAL, 100, 1.0}};
    solver.setCFLList(1, ramp);
    QCOMPARE(solver.getCFLList(1), ramp);
    QVERIFY(solver.getCFLList(0).isEmpty());
    QVERIFY(solver.getCFLList(2).isEmpty());
    // A shorter ramp replaces the whole list.
    solver.setCFLList(1, {ramp.at(1)});
    QCOMPARE(solver.getCFLList(1), QVector<SCFL>{ramp.at(1)});
    solver.setCFLList(1, {});
    QVERIFY(solver.getCFLList(1).isEmpty());
}

// Deleting an item removes what refers to it: output rows with that scope, and log entries
// together with the parameter at the same position. Scope 42 sits at position 1, so CD goes with
// it while CL and CMY keep their scopes -1 and -3.
void TestSolver::itemIdDeleted()
{
    CSolver solver;
    solver.initializeData();
    solver.setLogFileParameterList(0, {"CL", "CD", "CMY"});
    solver.setLogFileScopeIdList(0, {-1, 42, -3});
    // File 1 already has a row from initializeData, so this one becomes position 1.
    solver.addOutputFileData(1);
    solver.setOutputFileDataScopeId(1, 0, 42);
    solver.setOutputFileDataScopeId(1, 1, 7);
    solver.itemIdDeleted(42);
    QCOMPARE(solver.getLogFileParameterList(0), (QStringList{"CL", "CMY"}));
    QCOMPARE(solver.getLogFileScopeIdList(0), (QVector<qint64>{-1, -3}));
    QCOMPARE(solver.getOutputFileDataCount(1), qint64(1));
    QCOMPARE(solver.getOutputFileDataScopeId(1, 0), qint64(7));
    QCOMPARE(solver.getOutputFileDataCount(0), qint64(1));

    // A parameter list shorter than the scope list loses only what it has.
    solver.setLogFileParameterList(0, {"CL"});
    solver.setLogFileScopeIdList(0, {-1, 9, 9});
    // Positions 1 and 2 of the scope list go, but the parameter list ends at position 0, so CL
    // stays.
    solver.itemIdDeleted(9);
    QCOMPARE(solver.getLogFileParameterList(0), QStringList{"CL"});
    QCOMPARE(solver.getLogFileScopeIdList(0), QVector<qint64>{-1});
}

// The block is 30 by 20 by 10 and the row's maximum is (40, 20, 9). Clamping lowers only the first
// index to 30, as 20 equals the limit and 9 is below it.
void TestSolver::clampData_data()
{
    QTest::addColumn<bool>("registered");
    QTest::addColumn<qint64>("zoneArgument"); // -2: the block's own id
    QTest::addColumn<IVector3D>("expectedMax");
    QTest::newRow("every zone") << true << qint64(-1) << IVector3D(30, 20, 9);
    QTest::newRow("the block's zone") << true << qint64(-2) << IVector3D(30, 20, 9);
    QTest::newRow("another zone") << true << qint64(12345) << IVector3D(40, 20, 9);
    QTest::newRow("simulation not registered") << false << qint64(-1) << IVector3D(40, 20, 9);
}

void TestSolver::clampData()
{
    QFETCH(bool, registered);
    QFETCH(qint64, zoneArgument);
    QFETCH(IVector3D, expectedMax);
    CSolver solver;
    solver.initializeData();
    const qint64 block = documentWithBlock(solver, IVector3D(30, 20, 10));
    if (!registered) {
        // Replaces the id stored by documentWithBlock with one that is not registered, so the
        // block's dimension cannot be found and the range has to stay.
        solver.setParameter("#SimulationId", 987654LL, -1LL);
    }
    solver.setOutputFileDataScopeId(0, 0, block);
    solver.setOutputFileDataIJKMin(0, 0, IVector3D(1, 1, 1));
    solver.setOutputFileDataIJKMax(0, 0, IVector3D(40, 20, 9));
    // Negative scopes are never clamped; nor is a row whose item is missing.
    solver.setOutputFileDataScopeId(1, 0, -2);
    solver.setOutputFileDataIJKMax(1, 0, IVector3D(40, 20, 9));
    solver.addOutputFileData(1);
    solver.setOutputFileDataScopeId(1, 1, block + 100);
    // The values 0 and 90 would both be out of range for the block, so a clamp applied to this row
    // by mistake would show.
    solver.setOutputFileDataIJKMax(1, 1, IVector3D(40, 0, 90));

    // The block's id is not known when the table is built, so -2 in the table is swapped for it
    // here.
    solver.clampData(zoneArgument == -2 ? block : zoneArgument);
    QCOMPARE(solver.getOutputFileDataIJKMin(0, 0), IVector3D(1, 1, 1));
    QCOMPARE(solver.getOutputFileDataIJKMax(0, 0), expectedMax);
    QCOMPARE(solver.getOutputFileDataIJKMax(1, 0), IVector3D(40, 20, 9));
    QCOMPARE(solver.getOutputFileDataIJKMax(1, 1), IVector3D(40, 0, 90));
}

// Mirroring along an axis of size n turns min..max into n+1-max..n+1-min, so the ends swap roles
// and min stays below max. On axis 0 with n = 50, the range 3..10 becomes 41..48.
void TestSolver::applyConvertOnValues()
{
    CSolver solver;
    solver.initializeData();
    const qint64 block = documentWithBlock(solver, IVector3D(50, 20, 10));
    solver.setOutputFileDataScopeId(0, 0, block);
    solver.setOutputFileDataIJKMin(0, 0, IVector3D(3, 2, 1));
    solver.setOutputFileDataIJKMax(0, 0, IVector3D(10, 5, 10));
    solver.setOutputFileDataScopeId(1, 0, -1);
    solver.setOutputFileDataIJKMax(1, 0, IVector3D(10, 5, 10));

    solver.applyConvertOnValues(block, 0);
    QCOMPARE(solver.getOutputFileDataIJKMin(0, 0), IVector3D(41, 2, 1));
    QCOMPARE(solver.getOutputFileDataIJKMax(0, 0), IVector3D(48, 5, 10));
    QCOMPARE(solver.getOutputFileDataIJKMax(1, 0), IVector3D(10, 5, 10));
    // Mirroring twice gives the range back.
    solver.applyConvertOnValues(block, 0);
    QCOMPARE(solver.getOutputFileDataIJKMin(0, 0), IVector3D(3, 2, 1));
    // Along axis 2 the row covers 1..10 of 10, and a full range is its own mirror image.
    solver.applyConvertOnValues(block, 2);
    QCOMPARE(solver.getOutputFileDataIJKMin(0, 0), IVector3D(3, 2, 1));
    QCOMPARE(solver.getOutputFileDataIJKMax(0, 0), IVector3D(10, 5, 10));

    // Without a registered simulation nothing changes.
    solver.setParameter("#SimulationId", 987654LL, -1LL);
    // With the block found, axis 1 would turn 2..5 into 16..19, so an unchanged minimum of 2 shows
    // that nothing was applied.
    solver.applyConvertOnValues(block, 1);
    QCOMPARE(solver.getOutputFileDataIJKMin(0, 0), IVector3D(3, 2, 1));
}

// Sets values that differ from their defaults, because defaults are not stored and would not test
// the bytes. The loaded pack is compared as a whole and then through single getters.
void TestSolver::byteForm()
{
    CSolver solver;
    solver.initializeData();
    solver.setCFLList(0, {{GROWTH_EXPONENTIAL, 300, 10.0}});
    // Only one half of the pair is set. The other must come back as kNotSet, which shows that the
    // pair is saved whole.
    solver.setCutoff(NUBRA_CUTOFF_TEMPERATURE, QPointF(50.0, CSolver::kNotSet));
    solver.setRefPoint(DVector3D(0.25, 0.0, -1.5));
    solver.setNeqScheme(5);
    const QByteArray bytes = solver.saveToByteArray();

    CSolver loaded;
    QVERIFY(loaded.loadFromByteArray(bytes, 2.8));
    QVERIFY(loaded == solver);
    QCOMPARE(loaded.getCFLList(0), solver.getCFLList(0));
    QCOMPARE(loaded.getCutoff(NUBRA_CUTOFF_TEMPERATURE), QPointF(50.0, CSolver::kNotSet));
    QCOMPARE(loaded.getLogFileParameterList(0), (QStringList{"default", "ITIME", "STIME"}));
    QCOMPARE(loaded.getNeqScheme(), qint64(5));

    // Damaged bytes leave the pack as it was.
    QVERIFY(!loaded.loadFromByteArray(bytes.left(bytes.size() / 2), 2.8));
    QVERIFY(loaded == solver);
}

QTEST_MAIN(TestSolver)
#include "tst_solver.moc"
