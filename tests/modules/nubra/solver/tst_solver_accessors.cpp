// The typed accessors of the Nubra solver settings in the batch state (every
// option list as built): key, type and both defaults of each, defaults that
// follow edited option lists, values that are stored or not at their
// defaults, the active components, and output and log entries by position.
// A fixture species database adds a species "o2" after the air species.
#include "modules/nubra/solver/nubraparsers.h"
#include "modules/nubra/solver/solver.h"
#include "modules/nubra/solver/support/accessorcases.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace tst_solver_accessors {

// A change to a fresh pack and whether it leaves anything stored.
struct SStoreCase
{
    std::function<void(CSolver&)> change;
    bool stored = false;
};

} // namespace tst_solver_accessors

Q_DECLARE_METATYPE(tst_solver_accessors::SStoreCase)

namespace tst_solver_accessors {

class TestSolverAccessors : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase();
    void cleanupTestCase();

    void accessors_data() { accessorcases::addRows(false); }
    void accessors()
    {
        QFETCH(SAccessorCase, accessor);
        accessorcases::checkRow(accessor);
    }
    void editedLists_data() { accessorcases::addEditedListRows(false); }
    void editedLists()
    {
        QFETCH(SEditedListCase, option);
        accessorcases::checkEditedList(option);
    }
    void storedOrNot_data();
    void storedOrNot();
    void cutoffPair();
    void componentFractionsPastTheList();
    void activeComponents();
    void positions();
    void removals();
};

void TestSolverAccessors::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // After the eleven air species: "o2", which is not "O2", and "Xe".
    const QString database = m_dir.filePath(QStringLiteral("thermo.inp"));
    QFile file(database);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("o2                Lower-case fixture species.\n"
               " 3 fixture O   2.00    0.00    0.00    0.00    0.00 0   31.9988000     390000.000\n"
               "Xe                Fixture species.\n"
               " 3 fixture XE  1.00    0.00    0.00    0.00    0.00 0  131.2930000     390000.000\n"
               "END PRODUCTS\n");
    file.close();
    SNubraResourcePaths paths = defaultNubraResourcePaths();
    paths.thermoPath = database;
    setNubraResourcePaths(paths);
    clearExtractedNubraLists();
    ExtractVyreComponents();
    QCOMPARE(getComponentNameList().size(), 13);
    QCOMPARE(getComponentNameList().mid(0, 2), (QStringList{"N2", "O2"}));
    QCOMPARE(getComponentNameList().mid(11), (QStringList{"o2", "Xe"}));
}

void TestSolverAccessors::cleanupTestCase()
{
    setNubraResourcePaths(defaultNubraResourcePaths());
    clearExtractedNubraLists();
}

void TestSolverAccessors::storedOrNot_data()
{
    QTest::addColumn<SStoreCase>("store");
    const qint64 upperO2 = getComponentNameList().indexOf(QStringLiteral("O2"));
    const qint64 lowerO2 = getComponentNameList().indexOf(QStringLiteral("o2"));
    constexpr double n = CSolver::kNotSet;
    auto row = [](const char* name, std::function<void(CSolver&)> change, bool stored) {
        QTest::newRow(name) << SStoreCase{std::move(change), stored};
    };
    row("cutoff (999999, 999999)", [](CSolver& s) { s.setCutoff(NUBRA_CUTOFF_PRESSURE, n, n); }, false);
    row("cutoff minimum alone", [](CSolver& s) { s.setCutoff(NUBRA_CUTOFF_PRESSURE, 10.0, n); }, true);
    row("cutoff maximum alone", [](CSolver& s) { s.setCutoff(NUBRA_CUTOFF_TEMPERATURE, n, 3000.0); }, true);
    row("fraction 1e-05 of O2", [=](CSolver& s) { s.setComponentFraction(upperO2, 1e-05); }, true);
    row("fraction 1e-05 of o2", [=](CSolver& s) { s.setComponentFraction(lowerO2, 1e-05); }, false);
    row("fraction 1e-05 of N2", [](CSolver& s) { s.setComponentFraction(0, 1e-05); }, false);
    row("fraction 22 of o2", [=](CSolver& s) { s.setComponentFraction(lowerO2, 22.0); }, true);
    row("suitability 0.0 of parameter 2", [](CSolver& s) { s.setSuitabilityValue(2, 0.0); }, true);
    row("suitability 0.0 of parameter 0", [](CSolver& s) { s.setSuitabilityValue(0, 0.0); }, false);
    row("suitability 1.0 of parameter 3", [](CSolver& s) { s.setSuitabilityValue(3, 1.0); }, true);
    row("output name empty", [](CSolver& s) { s.setOutputFileName(s.addOutputFile(false), QString()); }, false);
    row("output name NONAME", [](CSolver& s) { s.setOutputFileName(s.addOutputFile(false), "NONAME"); }, true);
    row("component deactivated", [](CSolver& s) { s.setComponentActive(4, false); }, false);
}

void TestSolverAccessors::storedOrNot()
{
    QFETCH(SStoreCase, store);
    CSolver solver;
    // The output rows add a file; its placeholder alone is what they leave
    // when the name is not stored.
    CSolver withFile;
    withFile.addOutputFile(false);
    store.change(solver);
    const bool hasFile = solver.getOutputFileCount() > 0;
    const QByteArray bare = hasFile ? withFile.saveToByteArray() : CSolver().saveToByteArray();
    QCOMPARE(solver.saveToByteArray() != bare, store.stored);
}

void TestSolverAccessors::cutoffPair()
{
    CSolver solver;
    const double n = CSolver::kNotSet;
    solver.setCutoff(NUBRA_CUTOFF_DENSITY, 0.01, n);
    // The pair is stored whole, under the cutoff's code.
    QCOMPARE(solver.getQPointFParameterNameList(QStringLiteral("Cutoff")), QStringList{"2"});
    QCOMPARE(solver.getParameterQPointF(QStringLiteral("Cutoff.2"), QPointF()), QPointF(0.01, n));
    QCOMPARE(solver.getCutoff(NUBRA_CUTOFF_DENSITY), QPointF(0.01, n));
    solver.setCutoff(NUBRA_CUTOFF_DENSITY, QPointF(n, n));
    QVERIFY(solver.isEmpty());
}

void TestSolverAccessors::componentFractionsPastTheList()
{
    // An id outside the name list has no name: never O2's default, not even
    // for an id whose lower 32 bits are O2's position.
    CSolver solver;
    const qint64 upperO2 = getComponentNameList().indexOf(QStringLiteral("O2"));
    const qint64 count = getComponentNameList().size();
    for (const qint64 id : {count, count + 5, -1LL, (1LL << 32) + upperO2, -(1LL << 32) + upperO2}) {
        QCOMPARE(solver.getComponentFraction(id), 1e-05);
        solver.setComponentFraction(id, 1e-05);
        QVERIFY2(solver.isEmpty(), qPrintable(QString::number(id)));
    }
    QCOMPARE(solver.getComponentFraction(upperO2), 22.0);
}

void TestSolverAccessors::activeComponents()
{
    CSolver solver;
    QVERIFY(solver.getActiveComponentList().isEmpty());
    for (const qint64 id : {7, 2, 11, 0}) {
        solver.setComponentActive(id, true);
    }
    QCOMPARE(solver.getActiveComponentList(), (QVector<qint64>{7, 2, 11, 0}));
    QVERIFY(solver.getComponentActive(11));
    QVERIFY(!solver.getComponentActive(1));
    // Activating again keeps the place; deactivating keeps the rest in order.
    solver.setComponentActive(2, true);
    solver.setComponentActive(2, false);
    QCOMPARE(solver.getActiveComponentList(), (QVector<qint64>{7, 11, 0}));
    QVERIFY(!solver.getComponentActive(2));
    QVERIFY(solver.getComponentActive(7));
    // Activated anew, it goes last.
    solver.setComponentActive(2, true);
    QCOMPARE(solver.getActiveComponentList(), (QVector<qint64>{7, 11, 0, 2}));
    QCOMPARE(solver.getParameterBool(QStringLiteral("Vyre.Active.2.data"), false), true);
}

void TestSolverAccessors::positions()
{
    CSolver solver;
    for (const char* name : {"a", "b", "c"}) {
        solver.setOutputFileName(solver.addOutputFile(true), QString::fromLatin1(name));
    }
    QCOMPARE(solver.getOutputFileCount(), qint64(3));
    solver.removeOutputFile(0);
    QCOMPARE(solver.getOutputFileCount(), qint64(2));
    QCOMPARE(solver.getOutputFileId(0), qint64(1));
    QCOMPARE(solver.getOutputFileId(1), qint64(2));
    QCOMPARE(solver.getOutputFileName(0), QStringLiteral("b"));
    QCOMPARE(solver.getOutputFileName(1), QStringLiteral("c"));
    // Past either end: the id -1, no scope entries, the getters' defaults.
    for (const qint64 position : {qint64(-1), solver.getOutputFileCount()}) {
        QCOMPARE(solver.getOutputFileId(position), qint64(-1));
        QCOMPARE(solver.getOutputFileDataCount(position), qint64(0));
        QCOMPARE(solver.getOutputFileDataId(position, 0), qint64(-1));
        QCOMPARE(solver.getOutputFileName(position), QStringLiteral("NONAME"));
        QCOMPARE(solver.getOutputFileDataScopeId(position, 0), qint64(-1));
        QCOMPARE(solver.getOutputFileDataId(0, position), qint64(-1));
        QCOMPARE(solver.getLogFileId(position), qint64(-1));
    }
    // Log files number and shift the same way.
    for (int k = 0; k < 3; ++k) {
        solver.setLogFileName(solver.addLogFile(), QStringLiteral("log%1").arg(k));
    }
    solver.removeLogFile(1);
    QCOMPARE(solver.getLogFileCount(), qint64(2));
    QCOMPARE(solver.getLogFileId(1), qint64(2));
    QCOMPARE(solver.getLogFileName(1), QStringLiteral("log2"));
    QCOMPARE(solver.getLogFileId(2), qint64(-1));
    QCOMPARE(solver.getLogFileName(2), QString());
}

void TestSolverAccessors::removals()
{
    CSolver solver;
    const qint64 file = solver.addOutputFile(true);
    solver.setOutputFileName(file, QStringLiteral("surface"));
    solver.addOutputFileData(file);
    solver.addOutputFileData(file);
    for (qint64 row = 0; row < 3; ++row) {
        solver.setOutputFileDataScopeId(file, row, 10 + row);
    }
    const qint64 other = solver.addOutputFile(true);
    solver.setOutputFileDataScopeId(other, 0, 42);

    // A scope entry goes alone: the file, its name and its other entries stay.
    solver.removeOutputFileData(file, 1);
    QCOMPARE(solver.getOutputFileCount(), qint64(2));
    QCOMPARE(solver.getOutputFileName(file), QStringLiteral("surface"));
    QCOMPARE(solver.getOutputFileDataCount(file), qint64(2));
    QCOMPARE(solver.getOutputFileDataId(file, 1), qint64(2));
    QCOMPARE(solver.getOutputFileDataScopeId(file, 0), qint64(10));
    QCOMPARE(solver.getOutputFileDataScopeId(file, 1), qint64(12));

    // A file takes its entries with it; the other file keeps its own.
    solver.removeOutputFile(file);
    QCOMPARE(solver.getOutputFileCount(), qint64(1));
    QVERIFY(solver.getSubParameterNameList(QStringLiteral("Output.0")).isEmpty());
    QCOMPARE(solver.getParameterInt(QStringLiteral("Output.0.Data.2.ScopeId"), -1), -1LL);
    QCOMPARE(solver.getOutputFileDataScopeId(0, 0), qint64(42));
    solver.removeOutputFile(0);
    QCOMPARE(solver.getOutputFileCount(), qint64(0));
}

} // namespace tst_solver_accessors

using tst_solver_accessors::TestSolverAccessors;

QTEST_MAIN(TestSolverAccessors)
#include "tst_solver_accessors.moc"
