// The CGNS convergence item and the CGNS simulation documents: the item's
// table and its text, its reading back from the file (histories written by
// cgnslib), its selectables in two views and its tabular answers; the
// documents' reference values from the case's state over the Plot3D and
// Selka rules, their convergence items made, re-bound and kept as the
// histories change, their item factory and their byte form.
#include "io/dataservices.h"
#include "modules/unstructured/cgns/cgnsconvergenceitem.h"
#include "modules/unstructured/cgns/cgnsstructsimulation.h"
#include "modules/unstructured/cgns/cgnsunstructsimulation.h"
#include "selectables/selectablemanager.h"
#include "simulation/filters/datafiltermanager.h"
#include "simulation/filters/tabulardatafilter.h"
#include "simulation/selectable.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"
#include "support/cgnscasefiles.h"
#include "support/stubmainwindow.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <limits>

namespace tst_cgnssimulations {

using cgnscasefiles::SArray;
using cgnscasefiles::SBase;
using cgnscasefiles::SNodes;
using cgnscasefiles::SZone;
using CgnsCommon::SConvergenceHistory;
using CgnsCommon::SReferenceState;

// NaN marks a missing number in a test row. It compares unequal to everything, itself included, so
// a table cell holding it has to be checked with std::isnan.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Builds a history in memory. The "Iteration" column is put in front of the given arrays, so every
// row has to carry the iteration number as its first value: arrays {CL} go with rows such as {1,
// 0.25}. The lengths are not checked here.
SConvergenceHistory history(const QStringList& arrays, const QVector<QVector<double>>& rows,
                            const QString& zone = QString())
{
    SConvergenceHistory made;
    made.name = zone.isEmpty() ? QStringLiteral("GlobalConvergenceHistory") : QStringLiteral("ZoneConvergenceHistory");
    made.fileName = QStringLiteral("/nowhere/case.cgns");
    made.zoneName = zone;
    // Without arrays the "Iteration" column is left out too. That gives a history with rows but no
    // columns, which emptyHistoriesGetNoItem() needs.
    made.columnNames = arrays.isEmpty() ? QStringList() : QStringList{QStringLiteral("Iteration")} + arrays;
    // Sized from columnNames, so it has to follow the line that fills them. Every column counts as
    // numeric.
    made.numericColumns = QVector<bool>(made.columnNames.size(), true);
    made.rows = rows;
    return made;
}

// A file of three histories: the base's (CL, CD), the zones "tail" and
// "wing" (the library lists zones by name), each of 'rows' iterations with
// values scaled by 'scale'.
SBase threeHistories(int rows, double scale)
{
    // Counts up from the given start and then scales: values(10) with three rows and scale 1 gives
    // 10, 11, 12. The starts 1, 10, 100 and 1000 keep the arrays apart, so a mixed-up history
    // shows in its numbers.
    auto values = [rows, scale](double first) {
        QVector<double> list;
        for (int r = 0; r < rows; ++r)
            list.append(scale * (first + r));
        return list;
    };
    SNodes base;
    base.convergenceHistory = {SArray{"CL", values(1)}, SArray{"CD", values(10)}};
    SNodes wing;
    wing.convergenceHistory = {SArray{"RSD", values(100)}};
    SNodes tail;
    tail.convergenceHistory = {SArray{"RSD", values(1000)}};
    // "wing" is put before "tail" here, the reverse of the order in which they are read back. In
    // this struct zones.at(1) is the tail, while among the histories read from the file index 1 is
    // the tail and index 2 the wing.
    return SBase{"Base", base, {SZone{"wing", false, wing}, SZone{"tail", false, tail}}};
}

// A document whose convergence histories are given rather than read.
class CGivenHistories : public CCgnsUnstructSimulation
{
public:
    // What the next loadConvergenceHistories() call will find. A test changes it between loads to
    // imitate a changed case.
    QVector<SConvergenceHistory> given;
    // The path is ignored, so a test can load with an empty string and no file on disk.
    QVector<SConvergenceHistory> readConvergenceHistorySource(const QString&) const override { return given; }
};

// Turns a map of names into a reference state. A name missing from the map leaves both its value
// and its has-flag as the struct sets them, so a state can hold any subset. A key that matches
// none of the eight names below is dropped without notice.
SReferenceState stateOf(const QVariantMap& values)
{
    SReferenceState state;
    // The value and its flag are taken by reference and set together, so a flag is never raised
    // without its number.
    auto take = [&values](const char* name, double& value, bool& flag) {
        if (values.contains(QLatin1String(name))) {
            value = values.value(QLatin1String(name)).toDouble();
            flag = true;
        }
    };
    take("Mach", state.mach, state.hasMach);
    take("Pressure", state.pressure, state.hasPressure);
    take("Density", state.density, state.hasDensity);
    take("Temperature", state.temperature, state.hasTemperature);
    take("VelocitySound", state.velocitySound, state.hasVelocitySound);
    take("VelocityMagnitude", state.velocityMagnitude, state.hasVelocityMagnitude);
    take("SpecificHeatRatio", state.specificHeatRatio, state.hasSpecificHeatRatio);
    take("IdealGasConstant", state.idealGasConstant, state.hasIdealGasConstant);
    return state;
}

// The tolerance is absolute for small numbers and relative for large ones: 1e-9 around 0.6, but
// about 1e-4 around 101325. A NaN on either side makes the comparison false, so it counts as a
// mismatch.
bool near(double a, double b) { return std::abs(a - b) <= 1e-9 * std::max(1.0, std::abs(b)); }

class TestCgnsSimulations : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Registered with the widget manager by initTestCase() and taken out again by
    // cleanupTestCase(), while this object still exists.
    CStubMainWindow m_window;
    // Raised before use, so the first view is 401. No two tests get the same view, which keeps the
    // selectables of one out of the lists of another.
    qint64 m_nextView = 400;

    qint64 newView() { return ++m_nextView; }

    // The document registered in two new views.
    template <class TSimulation>
    TSimulation* shown(TSimulation* simulation, qint64& first, qint64& second)
    {
        // The callers pass a document made with new and do not delete it. They take it out of both
        // views with removeSimulation() or leave it to the view removal in cleanupTestCase().
        first = newView();
        second = newView();
        SimulationManager()->addSimulation(simulation, first);
        // This overload takes an id, so the document has to be registered by the call before it.
        // Both views then show the same document, not two copies.
        SimulationManager()->addSimulation(simulation->getId(), second, -1);
        return simulation;
    }

    QVector<ISelectable*> itemSelectables(qint64 view, ISimulation* simulation, CItem* item)
    {
        // The item's own mask is part of the query, so a selectable registered under another mask
        // would be missing from the result.
        return SelectableManager()->getItemSelectableList(view, simulation->getId(), item->getItemId(),
                                                          item->getItemMask());
    }

    // Writes one case.cgns into a folder of its own below the temporary directory. A failed folder
    // or file gives an empty string, which the callers test before they use the path.
    QString writeFolder(const QString& name, const QVector<SBase>& bases)
    {
        const QString folder = m_dir.filePath(name);
        if (!QDir().mkpath(folder) || !cgnscasefiles::writeCase(folder + QStringLiteral("/case.cgns"), bases))
            return QString();
        return folder;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The data services and the two managers are set up once, before any test creates a
        // document. The result of SelectableManager() is dropped because the call itself is what
        // counts.
        installDataServices();
        SelectableManager();
        WidgetManager()->addWidget(&m_window, WIDGET_MAIN_WINDOW);
    }

    // QtTest runs this before every test function and every data row. Clearing the cache keeps
    // metadata of a file written by one test from answering for a file of the next.
    void init() { CgnsCommon::clearCaseFileMetadataCache(); }

    void cleanupTestCase()
    {
        // The manager was given a pointer to a member, so it has to let go of it before the test
        // object is destroyed.
        WidgetManager()->removeWidget(&m_window);
        // A copy: removing a view changes the registry's list.
        for (qint64 view : QVector<qint64>(SimulationManager()->getViewIdList()))
            SimulationManager()->removeView(view);
    }

    // ---- The convergence item --------------------------------------------------

    void textRows()
    {
        CCgnsConvergenceItem item(1001, 32);
        QCOMPARE(item.getItemType(), qint64(1001));
        QCOMPARE(item.getItemMask(), qint64(32));
        // The rows cover the text rules: six significant digits (0.000123456789 becomes
        // 0.000123457), the exponent form for large and small values, and an empty cell for NaN.
        // Iteration 12 stands before 3 to show that rows keep their order and are not sorted.
        const QVector<QVector<double>> rows = {{1, 0.000123456789}, {2, kNaN}, {12, 1234567.0}, {3, 0.5}, {4, -2.5e-7}};
        item.setConvergenceHistory(history({QStringLiteral("RSD")}, rows));
        const QVector<QStringList> expected = {{"1", "0.000123457"}, {"2", ""}, {"12", "1.23457e+06"}, {"3", "0.5"},
                                               {"4", "-2.5e-07"}};
        QCOMPARE(item.getLogTextData(), expected);
        QCOMPARE(item.getLogSampleCount(), qint64(5));
        QCOMPARE(item.getLogNumberData().size(), 5);
        // The number table keeps the full value 1234567, although its text was shortened to
        // 1.23457e+06. Code that computes with the table must read this form, not the text.
        QCOMPARE(item.getLogNumberData().at(2), (QVector<double>{12, 1234567.0}));
        // The NaN stays in the number table. Only the text form turns it into an empty cell.
        QVERIFY(std::isnan(item.getLogNumberData().at(1).at(1)));
        // A refill replaces the whole table.
        item.setConvergenceHistory(history({QStringLiteral("A"), QStringLiteral("B")}, {{1, 2, 3}}));
        // One row is left of the former five, and the columns grow from two to three, so nothing
        // of the first history survives.
        QCOMPARE(item.getLogTextData(), (QVector<QStringList>{{"1", "2", "3"}}));
        QCOMPARE(item.getLogColumnNameList(), (QStringList{"Iteration", "A", "B"}));
    }

    // The seven table operations of the item next to the base item's.
    void tabularAnswers()
    {
        // The base item serves as the yardstick: it answers each of the table calls with a
        // default, and the convergence item has to differ where it holds data.
        CItem plain;
        CCgnsConvergenceItem item(1000, 256);
        // This parameter is what getLogFileName() returns. The history set on the next line names
        // /nowhere/case.cgns, and the check below shows that it does not replace the parameter.
        item.setParameter(QStringLiteral("FileName"), QStringLiteral("/data/case.cgns"), QString());
        item.setConvergenceHistory(history({QStringLiteral("CL")}, {{1, 0.25}, {2, 0.5}}));
        QVERIFY(!plain.isLogItem());
        QVERIFY(item.isLogItem());
        QCOMPARE(plain.getLogFileName(), QString());
        QCOMPARE(item.getLogFileName(), QStringLiteral("/data/case.cgns"));
        QVERIFY(plain.getLogColumnNameList().isEmpty());
        QCOMPARE(item.getLogColumnNameList(), (QStringList{"Iteration", "CL"}));
        QCOMPARE(plain.getLogSampleCount(), qint64(0));
        QCOMPARE(item.getLogSampleCount(), qint64(2));
        QVERIFY(plain.getLogTextData().isEmpty());
        QCOMPARE(item.getLogTextData(), (QVector<QStringList>{{"1", "0.25"}, {"2", "0.5"}}));
        QVERIFY(plain.getLogNumberData().isEmpty());
        QCOMPARE(item.getLogNumberData(), (QVector<QVector<double>>{{1, 0.25}, {2, 0.5}}));
        // The base item calls any column numeric, even column 5 of a table it does not have. The
        // convergence item checks the range instead.
        QVERIFY(plain.isLogColumnNumber(5));
        QVERIFY(item.isLogColumnNumber(0) && item.isLogColumnNumber(1));
        // With two columns the valid indices are 0 and 1, so 2 is the first one past the end.
        QVERIFY(!item.isLogColumnNumber(2));
        QVERIFY(!item.isLogColumnNumber(-1));
    }

    // "HistoryIndex" into the file's histories, read through the cache; a
    // refusal keeps the table.
    void readBackFromTheFile()
    {
        const QString folder = writeFolder(QStringLiteral("readback"), {threeHistories(3, 1.0)});
        QVERIFY(!folder.isEmpty());
        const QString path = folder + QStringLiteral("/case.cgns");
        // Read directly as the reference. The item further down has to show exactly the entry its
        // "HistoryIndex" points at.
        const QVector<SConvergenceHistory> histories = CgnsCommon::readConvergenceHistory(path);
        QCOMPARE(histories.size(), 3);

        CCgnsConvergenceItem item(1001, 32);
        // The two refusals are checked one after the other: first with neither parameter set, then
        // with the file name but no index.
        QVERIFY(!item.readConvergenceHistory());  // no file name
        item.setParameter(QStringLiteral("FileName"), path, QString());
        QVERIFY(!item.readConvergenceHistory());  // no index
        // For three histories the valid indices are 0 to 2, so 3 and -1 are the nearest wrong ones
        // on either side. Neither may fill the still empty table.
        for (long long index : {3LL, -1LL}) {
            item.setParameter(QStringLiteral("HistoryIndex"), index, 999999LL);
            QVERIFY(!item.readConvergenceHistory());
            QVERIFY(item.getLogColumnNameList().isEmpty());
        }
        // Index 2 is the zone "wing", whose values start at 100. Its first row therefore reads
        // "1", "100".
        item.setParameter(QStringLiteral("HistoryIndex"), 2LL, 999999LL);
        QVERIFY(item.readConvergenceHistory());
        QCOMPARE(item.getLogColumnNameList(), histories.at(2).columnNames);
        QCOMPARE(item.getLogNumberData(), histories.at(2).rows);
        QCOMPARE(item.getLogTextData().first(), (QStringList{"1", "100"}));

        // The file goes: the item keeps what it shows.
        QVERIFY(QFile::remove(path));
        // The cache has not been cleared since the successful read, yet the read has to fail once
        // the file is gone. A failed read must leave the rows shown so far alone.
        QVERIFY(!item.readConvergenceHistory());
        QCOMPARE(item.getLogNumberData(), histories.at(2).rows);
    }

    // -1 makes a selectable in each view of the simulation, offering the
    // tabular data filter; asking again keeps them.
    void selectablesInTwoViews()
    {
        qint64 first = -1;
        qint64 second = -1;
        auto* simulation = shown(new CCgnsUnstructSimulation, first, second);
        // The third argument is false, so the item starts without selectables and the list checked
        // below is empty. With true they are made at once, as the createItem() test shows.
        const qint64 id = simulation->createItem(1001, -1, false, -1, -1, 0);
        CItem* item = simulation->getItem(id, -1);
        QVERIFY(itemSelectables(first, simulation, item).isEmpty());
        item->createSelectable(-1);
        const QVector<ISelectable*> inFirst = itemSelectables(first, simulation, item);
        const QVector<ISelectable*> inSecond = itemSelectables(second, simulation, item);
        QCOMPARE(inFirst.size(), 1);
        QCOMPARE(inSecond.size(), 1);
        // The offered list has to be exactly this one filter in both views, so an additional
        // filter would fail the check as well.
        for (ISelectable* selectable : {inFirst.first(), inSecond.first()}) {
            QCOMPARE(selectable->getAnalyzeDataFilterList(), QVector<qint64>{6});
            QVERIFY(selectable->getIsMainSelectable());
        }
        QCOMPARE(item->getMainSelectable(first), inFirst.first());
        item->createSelectable(-1);
        // The lists hold pointers, so this compares the objects themselves: the second call has to
        // find the existing selectables and not add a further one per view.
        QCOMPARE(itemSelectables(first, simulation, item), inFirst);
        QCOMPARE(itemSelectables(second, simulation, item), inSecond);
        // The id is read from the document again on the next line, so the document has to outlive
        // its removal from the first view. After the second removal it is not touched any more.
        SimulationManager()->removeSimulation(simulation->getId(), first);
        SimulationManager()->removeSimulation(simulation->getId(), second);
    }

    // ---- The documents ---------------------------------------------------------

    void construction()
    {
        // Documents on the stack, never registered with a manager. Their fixed answers are checked
        // before anything is loaded.
        CCgnsStructSimulation structured;
        CCgnsUnstructSimulation unstructured;
        QCOMPARE(structured.getModuleType(), qint64(7));
        QCOMPARE(unstructured.getModuleType(), qint64(8));
        QCOMPARE(structured.getName(), QStringLiteral("CGNS"));
        QCOMPARE(unstructured.getName(), QStringLiteral("CGNS"));
        // The two documents use different item types and masks, 1000 with 256 and 1001 with 32.
        // The other tests here rely on these numbers when they ask for item lists and selectables.
        QCOMPARE(structured.getConvergenceItemType(), qint64(1000));
        QCOMPARE(structured.getConvergenceCategoryMask(), qint64(256));
        QCOMPARE(unstructured.getConvergenceItemType(), qint64(1001));
        QCOMPARE(unstructured.getConvergenceCategoryMask(), qint64(32));
        QVERIFY(structured.getReferenceState().isEmpty() && unstructured.getReferenceState().isEmpty());
        QVERIFY(!structured.getHasConvergenceHistory() && !unstructured.getHasConvergenceHistory());
        QVERIFY(!structured.getIsMovingGrid());
        QVERIFY(!structured.openDisplayFilesDialog(-1));
    }

    void referenceValues_data()
    {
        // Each row names a document, the state from the file, the user's settings and the five
        // values to expect, with the two flags that tell whether they were assumed. The order of
        // the streamed values has to match these columns.
        QTest::addColumn<bool>("structured");
        QTest::addColumn<QVariantMap>("state");
        QTest::addColumn<QVariantMap>("settings");
        QTest::addColumn<QVector<double>>("expected");  // gamma, Rgas, Pinf, Rhoinf, Vinf
        QTest::addColumn<bool>("gasAssumed");
        QTest::addColumn<bool>("freeStreamAssumed");
        // The ideal gas law at the default conditions: 101325 / (287.22 * 288) is about 1.225.
        const double standardDensity = 101325.0 / (287.22 * 288.0);
        // Mach 0.4 times the speed of sound sqrt(1.4 * 287.22 * 288), about 340.3, gives about
        // 136.1.
        const double selkaVelocity = 0.4 * std::sqrt(1.4 * 287.22 * 288.0);
        const QVariantMap none;
        // A state without a density. It has to follow from the other three values, 90000 / (287 *
        // 250), about 1.254. There is no heat ratio either, so 1.4 stays an assumed one.
        const QVariantMap throughState = {{"Pressure", 90000.0}, {"Temperature", 250.0}, {"IdealGasConstant", 287.0},
                                          {"VelocityMagnitude", 200.0}};
        const QVector<double> throughStateValues = {1.4, 287.0, 90000.0, 90000.0 / (287.0 * 250.0), 200.0};

        // The structured document falls back to scaled values: density 1, velocity 1 and pressure
        // 1 / gamma, about 0.714. The unstructured rows fall back to dimensional ones.
        QTest::newRow("structured, no state") << true << none << none
                                              << QVector<double>{1.4, 287.22, 1 / 1.4, 1.0, 1.0} << true << true;
        QTest::newRow("structured, no state, FreeStreamMach 2.5")
            << true << none << QVariantMap{{"FreeStreamMach", 2.5}} << QVector<double>{1.4, 287.22, 1 / 1.4, 1.0, 2.5}
            << true << true;
        // A ratio of exactly 1 is refused while the gas constant of the same state is taken. Each
        // value is judged on its own.
        QTest::newRow("structured, ratio 1.0 ignored")
            << true << QVariantMap{{"SpecificHeatRatio", 1.0}, {"IdealGasConstant", 300.0}} << none
            << QVector<double>{1.4, 300.0, 1 / 1.4, 1.0, 1.0} << true << true;
        // A ratio that is far too large is refused like one that is too small, and the flag keeps
        // saying that the gas was assumed.
        QTest::newRow("structured, ratio 100 ignored")
            << true << QVariantMap{{"SpecificHeatRatio", 100.0}, {"IdealGasConstant", 300.0}} << none
            << QVector<double>{1.4, 300.0, 1 / 1.4, 1.0, 1.0} << true << true;
        // The accepted ratio also changes the default pressure to 1 / 1.3. The gas constant is
        // still the default, yet the gas no longer counts as assumed: in these rows the flag
        // follows the ratio.
        QTest::newRow("structured, ratio 1.3") << true << QVariantMap{{"SpecificHeatRatio", 1.3}} << none
                                               << QVector<double>{1.3, 287.22, 1 / 1.3, 1.0, 1.0} << false << true;
        QTest::newRow("structured, pressure and temperature without density")
            << true << throughState << none << throughStateValues << true << false;
        // Mach 0.6 from the file wins over the setting of 2.5. A Mach number alone does not make
        // the free stream known, so that flag stays true.
        QTest::newRow("structured, Mach only") << true << QVariantMap{{"Mach", 0.6}} << QVariantMap{{"FreeStreamMach", 2.5}}
                                               << QVector<double>{1.4, 287.22, 1 / 1.4, 1.0, 0.6} << true << true;
        // The velocity follows from Mach times the speed of sound, 0.5 * 340 = 170. The density is
        // given and is taken as it stands.
        QTest::newRow("structured, Mach, speed of sound, pressure and density")
            << true
            << QVariantMap{{"Mach", 0.5}, {"VelocitySound", 340.0}, {"Pressure", 1e5}, {"Density", 1.1}}
            << none << QVector<double>{1.4, 287.22, 1e5, 1.1, 170.0} << true << false;

        QTest::newRow("unstructured, no state")
            << false << none << none << QVector<double>{1.4, 287.22, 101325.0, standardDensity, selkaVelocity} << true
            << true;
        // With Flow.Velocity at zero the velocity comes from Flow.Mach: 0.5 * sqrt(1.4 * 287.22 *
        // 300) is about 173.7. The temperature of 300 enters the density as well.
        QTest::newRow("unstructured, no state, Selka flow settings")
            << false << none
            << QVariantMap{{"Flow.Velocity", 0.0}, {"Flow.Mach", 0.5}, {"Flow.Temperature", 300.0}}
            << QVector<double>{1.4, 287.22, 101325.0, 101325.0 / (287.22 * 300.0), 0.5 * std::sqrt(1.4 * 287.22 * 300.0)}
            << true << true;
        // The refused ratio falls back to Flow.Gamma, not straight to 1.4. The gas constant 300 of
        // the state is used in both the density and the speed of sound.
        QTest::newRow("unstructured, ratio 100 ignored for the settings' ratio")
            << false << QVariantMap{{"SpecificHeatRatio", 100.0}, {"IdealGasConstant", 300.0}}
            << QVariantMap{{"Flow.Gamma", 1.3}}
            << QVector<double>{1.3, 300.0, 101325.0, 101325.0 / (300.0 * 288.0), 0.4 * std::sqrt(1.3 * 300.0 * 288.0)}
            << true << true;
        QTest::newRow("unstructured, pressure and temperature without density")
            << false << throughState << none << throughStateValues << true << false;
        QTest::newRow("unstructured, Mach only")
            << false << QVariantMap{{"Mach", 0.6}} << none
            << QVector<double>{1.4, 287.22, 101325.0, standardDensity, 0.6} << true << true;
        // The temperature of 250 plays no part here: the density is worked out with the default
        // 287.22 and 288, about 1.088. The pressure is taken, but the free stream still counts as
        // assumed.
        QTest::newRow("unstructured, pressure without a gas constant")
            << false << QVariantMap{{"Pressure", 90000.0}, {"Temperature", 250.0}} << none
            << QVector<double>{1.4, 287.22, 90000.0, 90000.0 / (287.22 * 288.0), selkaVelocity} << true << true;
    }

    void referenceValues()
    {
        QFETCH(bool, structured);
        QFETCH(QVariantMap, state);
        QFETCH(QVariantMap, settings);
        QFETCH(QVector<double>, expected);
        QFETCH(bool, gasAssumed);
        QFETCH(bool, freeStreamAssumed);
        CCgnsStructSimulation structuredCase;
        CCgnsUnstructSimulation unstructuredCase;
        // The cast gives the conditional a common type: the two pointers are of unrelated document
        // classes, and the second converts once the first is an ISimulation pointer.
        ISimulation* simulation = structured ? static_cast<ISimulation*>(&structuredCase) : &unstructuredCase;
        structuredCase.setReferenceState(stateOf(state));
        unstructuredCase.setReferenceState(stateOf(state));
        // The structured document reads its settings from its own parameters, the unstructured one
        // from its Selka solver. The third argument is the parameter's default.
        for (auto it = settings.constBegin(); it != settings.constEnd(); ++it) {
            if (structured)
                structuredCase.setParameter(it.key(), it.value().toDouble(), 0.0);
            else
                unstructuredCase.getSelkaSolver().setParameter(it.key(), it.value().toDouble(), -12345.0);
        }
        // The order is that of the "expected" column: ratio, gas constant, pressure, density,
        // velocity. getFreeStreamMach() is compared with the velocity entry.
        const QVector<double> got = {simulation->getGasGamma(), simulation->getGasConstant(),
                                     simulation->getFreeStreamPressure(), simulation->getFreeStreamDensity(),
                                     simulation->getFreeStreamMach()};
        // Compared with near() because several expected values come from a division or a root,
        // where the last digits depend on the order of the operations.
        for (int n = 0; n < got.size(); ++n)
            QVERIFY2(near(got.at(n), expected.at(n)),
                     qPrintable(QStringLiteral("value %1: %2, expected %3").arg(n).arg(got.at(n), 0, 'g', 12)
                                    .arg(expected.at(n), 0, 'g', 12)));
        QCOMPARE(simulation->getIsGasPropertyAssumed(), gasAssumed);
        QCOMPARE(simulation->getIsFreeStreamAssumed(), freeStreamAssumed);
    }

    // The tabular filter over the convergence items reads the arrays that
    // cgnslib wrote, column by column under their names.
    void tabularFilterReadsTheHistories()
    {
        qint64 first = -1;
        qint64 second = -1;
        auto* simulation = shown(new CCgnsUnstructSimulation, first, second);
        const QString folder = writeFolder(QStringLiteral("tabular"), {threeHistories(4, 0.5)});
        QVERIFY(!folder.isEmpty());
        // Loading fills the document's list of histories. The items come from the sync after it,
        // so the two calls have to stay in this order.
        simulation->loadConvergenceHistories(folder);
        simulation->syncConvergenceItems();
        const QVector<CItem*> items = simulation->getItemList(1001);
        QCOMPARE(items.size(), 3);
        // Each pair is the item's index and a column name. Both zones call their column "RSD", so
        // the name alone would not tell them apart.
        const QVector<QPair<int, QString>> columns = {{0, "CL"}, {0, "CD"}, {1, "RSD"}, {2, "RSD"}};
        // Start values in the order of the pairs above. The tail's 1000 with scale 0.5 gives 500,
        // 500.5, 501 and 501.5.
        const double firsts[] = {1, 10, 1000, 100};
        for (int n = 0; n < columns.size(); ++n) {
            // The filters are not deleted in the loop. They are left to clearDataFilters() at the
            // end.
            auto* f = new CTabularDataFilter(first, simulation->getId(), items.at(columns.at(n).first)->getItemId(),
                                             false);
            QCOMPARE(f->getSampleCount(), 4LL);
            // The column's id is looked up by its name, so the test does not depend on how the
            // filter numbers its columns. A name that is not found leaves -1 and fails below.
            qint64 column = -1;
            for (qint64 id : f->getDataIdList())
                if (f->getDataIdName(id) == columns.at(n).second)
                    column = id;
            QVERIFY2(column >= 0, qPrintable(columns.at(n).second));
            QVERIFY(f->isDataIdNumber(column));
            // The zones are listed tail before wing.
            QVector<double> written;
            for (int r = 0; r < 4; ++r)
                written << 0.5 * (firsts[n] + r);
            QCOMPARE(f->getSampleData(column, false), written);
            QCOMPARE(f->getSampleData(DataId::LineNumber, false), (QVector<double>{1, 2, 3, 4}));
        }
        DataFilterManager()->clearDataFilters();
    }

    // One item per kept history in order, named for the history and bound by
    // "HistoryIndex"; later loads re-bind them and neither add nor remove.
    void convergenceItemsFollowTheHistories()
    {
        qint64 first = -1;
        qint64 second = -1;
        auto* simulation = shown(new CCgnsUnstructSimulation, first, second);
        const QString folder = writeFolder(QStringLiteral("sync"), {threeHistories(3, 1.0)});
        QVERIFY(!folder.isEmpty());
        const QString path = folder + QStringLiteral("/case.cgns");
        // The load alone provides the histories and creates no item. The items are asked for after
        // syncConvergenceItems().
        simulation->loadConvergenceHistories(folder);
        QVERIFY(simulation->getHasConvergenceHistory());
        QCOMPARE(simulation->getConvergenceHistories().size(), 3);
        simulation->syncConvergenceItems();
        QVector<CItem*> items = simulation->getItemList(1001);
        QCOMPARE(items.size(), 3);
        const QStringList names = {"GlobalConvergenceHistory", "ZoneConvergenceHistory [tail]",
                                   "ZoneConvergenceHistory [wing]"};
        // The default 999999 passed for "HistoryIndex" can never equal a loop index, so a
        // parameter that was not set would fail the comparison.
        for (int i = 0; i < 3; ++i) {
            auto* item = dynamic_cast<CCgnsConvergenceItem*>(items.at(i));
            QVERIFY(item);
            QCOMPARE(item->getName(0), names.at(i));
            QCOMPARE(item->getParameterString(QStringLiteral("LogName"), QString()), names.at(i));
            QCOMPARE(item->getParameterString(QStringLiteral("FileName"), QString()), path);
            QCOMPARE(item->getParameterInt(QStringLiteral("HistoryIndex"), 999999), qint64(i));
            QCOMPARE(item->getItemMask(), qint64(32));
            QCOMPARE(item->getLogNumberData(), simulation->getConvergenceHistories().at(i).rows);
            QCOMPARE(itemSelectables(first, simulation, item).size(), 1);
            QCOMPARE(itemSelectables(second, simulation, item).size(), 1);
        }
        // A copy taken before the file changes, so that it can be compared with the third item's
        // table after the reload.
        const QVector<QVector<double>> lastRows = dynamic_cast<CCgnsConvergenceItem*>(items.at(2))->getLogNumberData();

        // Two histories now, with other values: items 0 and 1 take them, the
        // third keeps its table, none is removed.
        const SBase longer = threeHistories(4, 2.0);
        // zones.at(1) is the tail, so the new file holds the base and the tail. These keep indices
        // 0 and 1, and items 0 and 1 go on showing the same kind of history.
        QVERIFY(cgnscasefiles::writeCase(path, {SBase{"Base", longer.nodes, {longer.zones.at(1)}}}));
        // As the modules do before they read a case again.
        CgnsCommon::clearCaseFileMetadataCache();
        simulation->loadConvergenceHistories(folder);
        QCOMPARE(simulation->getConvergenceHistories().size(), 2);
        simulation->syncConvergenceItems();
        items = simulation->getItemList(1001);
        QCOMPARE(items.size(), 3);
        for (int i = 0; i < 2; ++i)
            QCOMPARE(dynamic_cast<CCgnsConvergenceItem*>(items.at(i))->getLogNumberData(),
                     simulation->getConvergenceHistories().at(i).rows);
        // Four rows now instead of three: the item took the new table and not just new numbers in
        // the old one.
        QCOMPARE(dynamic_cast<CCgnsConvergenceItem*>(items.at(0))->getLogNumberData().size(), 4);
        QCOMPARE(dynamic_cast<CCgnsConvergenceItem*>(items.at(2))->getLogNumberData(), lastRows);

        // More histories than items: still no item added.
        SBase four = threeHistories(2, 1.0);
        // The new zone reuses the nodes of the first, so it has a history as well. With the base
        // that makes four histories for three items.
        four.zones.append(SZone{"flap", false, four.zones.first().nodes});
        QVERIFY(cgnscasefiles::writeCase(path, {four}));
        CgnsCommon::clearCaseFileMetadataCache();
        simulation->loadConvergenceHistories(folder);
        QCOMPARE(simulation->getConvergenceHistories().size(), 4);
        simulation->syncConvergenceItems();
        QCOMPARE(simulation->getItemList(1001).size(), 3);
        SimulationManager()->removeSimulation(simulation->getId(), first);
        SimulationManager()->removeSimulation(simulation->getId(), second);
    }

    // Histories without columns or without rows are not kept and get no item.
    void emptyHistoriesGetNoItem()
    {
        CGivenHistories simulation;
        // Columns without rows, rows without columns, and a complete one. Only the third may be
        // kept.
        simulation.given = {history({QStringLiteral("CL")}, {}), history({}, {{1}}),
                            history({QStringLiteral("CD")}, {{1, 0.5}}, QStringLiteral("wing"))};
        simulation.loadConvergenceHistories(QString());
        QCOMPARE(simulation.getConvergenceHistories().size(), 1);
        simulation.syncConvergenceItems();
        const QVector<CItem*> items = simulation.getItemList(1001);
        QCOMPARE(items.size(), 1);
        QCOMPARE(items.first()->getName(0), QStringLiteral("ZoneConvergenceHistory [wing]"));
        // The index counts the kept histories: the complete one was third in the list given but is
        // first in the document's own, so it is 0 and not 2.
        QCOMPARE(items.first()->getParameterInt(QStringLiteral("HistoryIndex"), 999999), qint64(0));

        // The second load finds nothing worth keeping. It has to empty the document's list and
        // must not leave the history of the first load in it.
        simulation.given = {history({QStringLiteral("CL")}, {})};
        simulation.loadConvergenceHistories(QString());
        QVERIFY(!simulation.getHasConvergenceHistory());
        QVERIFY(simulation.getConvergenceHistories().isEmpty());
    }

    // The structured document reads its one file; its items are of its own type.
    void structuredDocumentReadsItsFile()
    {
        const QString folder = writeFolder(QStringLiteral("structured"), {threeHistories(2, 1.0)});
        QVERIFY(!folder.isEmpty());
        CCgnsStructSimulation simulation;
        // This document is given the path of the file itself, where the unstructured one is given
        // the folder.
        simulation.loadConvergenceHistories(folder + QStringLiteral("/case.cgns"));
        simulation.syncConvergenceItems();
        const QVector<CItem*> items = simulation.getItemList(1000);
        QCOMPARE(items.size(), 3);
        QCOMPARE(items.first()->getItemMask(), qint64(256));
        QVERIFY(simulation.getItemList(1001).isEmpty());
        // threeHistories() writes no reference state, so reading one has to give an empty state
        // and not invented values.
        simulation.setReferenceState(simulation.readReferenceStateSource(folder + QStringLiteral("/case.cgns")));
        QVERIFY(simulation.getReferenceState().isEmpty());
    }

    // The factory: a convergence item at an index or at the end, with a new
    // id or the given one; other types go to the document's own factory.
    void createItem()
    {
        qint64 first = -1;
        qint64 second = -1;
        auto* simulation = shown(new CCgnsUnstructSimulation, first, second);
        // An item of another type with the fixed id 10. It shows that the factory passes other
        // types on, and it sets the highest id for the calls that follow.
        const qint64 log = simulation->createItem(1, -1, false, -1, 10, 0);
        // An id of -1 asks for a new one. The highest in use is 10, so this item gets 11.
        const qint64 end = simulation->createItem(1001, -1, false, -1, -1, 3);
        // Placed as a load places an item: where the ids stay ascending.
        const qint64 front = simulation->createItem(1001, -1, true, 0, 4, 7);
        QCOMPARE(front, qint64(4));
        QCOMPARE(end, qint64(11));
        QCOMPARE(simulation->getItemIndex(front, -1), qint64(0));
        QCOMPARE(simulation->getItemIndex(log, -1), qint64(1));
        QCOMPARE(simulation->getItemIndex(end, -1), qint64(2));
        QCOMPARE(simulation->getItem(log, -1)->getItemType(), qint64(1));
        CItem* item = simulation->getItem(front, -1);
        QVERIFY(dynamic_cast<CCgnsConvergenceItem*>(item));
        QCOMPARE(item->getDataKey(), qint64(7));
        QCOMPARE(item->getSimulationId(), simulation->getId());
        // The front item was created with true and has a selectable in each view. The end item was
        // created with false and has none.
        QCOMPARE(itemSelectables(first, simulation, item).size(), 1);
        QCOMPARE(itemSelectables(second, simulation, item).size(), 1);
        QVERIFY(itemSelectables(first, simulation, simulation->getItem(end, -1)).isEmpty());
        // A given id above all others is used as it is, and with no index the item goes to the end
        // of the list.
        QCOMPARE(simulation->createItem(1001, -1, false, -1, 55, 0), qint64(55));
        QCOMPARE(simulation->getItemList(-1).last()->getItemId(), qint64(55));
        // The structured type is not this document's.
        QCOMPARE(simulation->createItem(1000, -1, false, -1, -1, 0), qint64(-1));
        SimulationManager()->removeSimulation(simulation->getId(), first);
        SimulationManager()->removeSimulation(simulation->getId(), second);
    }

    // Convergence items keep their place in the document's byte form; their
    // tables come back with the next load of the histories.
    void byteFormKeepsTheItems()
    {
        const QString folder = writeFolder(QStringLiteral("bytes"), {threeHistories(3, 1.0)});
        QVERIFY(!folder.isEmpty());
        CCgnsUnstructSimulation source;
        source.loadConvergenceHistories(folder);
        source.syncConvergenceItems();
        const QByteArray bytes = source.saveToByteArray();

        qint64 itemId = 0;
        qint64 dataKey = 0;
        qint64 itemType = 0;
        qint64 itemKind = 0;
        CItem* firstItem = source.getItemList(1001).first();
        // The four variables are filled by the call. The type read from the bytes decides whether
        // a document accepts the item: 1001 is accepted here and refused by the structured
        // document below.
        QVERIFY(source.checkItemByteArray(firstItem->saveToByteArray(), 1.0, itemId, dataKey, itemType, itemKind));
        QCOMPARE(itemType, qint64(1001));
        QVERIFY(!CCgnsStructSimulation().checkItemByteArray(firstItem->saveToByteArray(), 1.0, itemId, dataKey,
                                                             itemType, itemKind));

        CCgnsUnstructSimulation copy;
        QVERIFY(copy.loadFromByteArray(bytes, 1.0));
        const QVector<CItem*> items = copy.getItemList(1001);
        QCOMPARE(items.size(), 3);
        QCOMPARE(items.at(1)->getName(0), QStringLiteral("ZoneConvergenceHistory [tail]"));
        // The bytes bring back the items and their names but not their rows, so the table is empty
        // until the histories are loaded and synced.
        QVERIFY(dynamic_cast<CCgnsConvergenceItem*>(items.at(1))->getLogNumberData().isEmpty());
        copy.loadConvergenceHistories(folder);
        copy.syncConvergenceItems();
        QCOMPARE(copy.getItemList(1001).size(), 3);
        // The item pointers were taken before the sync and are still used here. The sync has to
        // fill the restored items and must not replace them.
        QCOMPARE(dynamic_cast<CCgnsConvergenceItem*>(items.at(1))->getLogNumberData(),
                 source.getConvergenceHistories().at(1).rows);
    }
};

} // namespace tst_cgnssimulations

using tst_cgnssimulations::TestCgnsSimulations;
QTEST_MAIN(TestCgnsSimulations)
#include "tst_cgnssimulations.moc"
