// Dravo cases: the reference values from the solver settings and the
// constants seeded from them, the BC type an imported name gets, a zone
// block without a name, the case read from the "Directory" setting (a CGNS
// file or a folder of layouts, every refusal with its message), the
// imports' file and folder questions, an echo run's wall typing and log
// items, a later time level whose file holds another grid, and the fixed
// answers of the three CGNS modules. Files are written by cgnslib.

#include "core/preferences.h"
#include "dialogs/filebrowser.h"
#include "io/dataservices.h"
#include "model/grid.h"
#include "model/gridmanager.h"
#include "model/solutioncgns.h"
#include "model/solutionmanager.h"
#include "model/taskstatus.h"
#include "modules/unstructured/cgns/cgnsmodule.h"
#include "modules/unstructured/cgns/cgnsstructmodule.h"
#include "modules/unstructured/cgns/cgnsunstructmodule.h"
#include "modules/unstructured/dravo/dravosimulation.h"
#include "modules/unstructured/dravo/dravovocabulary.h"
#include "modules/unstructured/common/unstructuredblock.h"
#include "selectables/extremepointselectable.h"
#include "selectables/selectablemanager.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"
#include "support/boxanswers.h"
#include "support/resultprobe.h"
#include "support/runfolders.h"
#include "support/stubmainwindow.h"
#include "support/unscase.h"
#include "variables/variable.h"
#include "variables/variablemanager.h"

#include <QIcon>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace tst_dravocases {

namespace {

using resultprobe::bcsOf;
using WallMap = QMap<QString, bool>;

// Most fixtures here use these three boundaries. In the expected lists they read "Wall_body:0",
// "inlet:4" and "outlet:4", where 0 is the wall type.
const QStringList kBCs{QStringLiteral("inlet"), QStringLiteral("outlet"), QStringLiteral("Wall_body")};
// Compared character by character with the constant's warning, so a change to the wording in the
// program has to be repeated here.
const QString kGasNote = QStringLiteral("Seeded with a standard dry-air gas property because the solver did not "
                                        "report a valid one for this run. Edit this constant if you know the actual "
                                        "value.");
const QString kStreamNote = QStringLiteral("Seeded with an assumed free-stream reference value because the solver "
                                           "setup did not report a valid one for this run. Edit this constant if you "
                                           "know the actual value.");

QString constantNote(qint64 simulationId, const char* name)
{
    const long long id = VariableManager()->searchVariable(simulationId, QLatin1String(name), POSITION_CONSTANT);
    IVariable* constant = id < 0 ? nullptr : VariableManager()->getVariable(id);
    return constant ? constant->getWarning() : QStringLiteral("<none>");
}

} // namespace

// Tests that write files use their own subfolders of one temporary folder, and cases get fresh
// view ids, so the tests do not depend on one another's results. What they do share is
// process-wide: the working folder, the file browser's answerer and the managers, which the
// cleanup functions put back.
class TestDravoCases : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Stands in for the user's configuration folder, because importQuestions() changes the recent
    // directory in the preferences.
    QTemporaryDir m_config;
    // Registered with the widget manager for the whole run. As a member it outlives that
    // registration, which cleanupTestCase() ends.
    CStubMainWindow m_window;
    // Incremented before use, so the first case is shown in view 901 and no two cases made by
    // shown() share a view.
    qint64 m_nextView = 900;
    // The working folder at program start, which tests compare against and cleanup() returns to.
    QString m_workingFolder;

    // Gives an absolute path below the temporary folder without creating anything there. Callers
    // make the folders themselves where they need them.
    QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

    // Makes a Dravo case in a view of its own. Tests that ask for selectables need the view id and
    // get it through the pointer; the others leave it out.
    CDravoSimulation* shown(qint64* view = nullptr)
    {
        const qint64 v = ++m_nextView;
        if (view)
            *view = v;
        return dynamic_cast<CDravoSimulation*>(resultprobe::newShownCase(resultprobe::DRAVO, v));
    }

    // A layout in the folder naming the two pieces of its level.
    bool writeLevel(const QString& folder, const QString& layout, double lift = 0.0)
    {
        // The pieces carry the layout's name without its suffix: "wing.t100.fvlayout" gives level
        // "wing.t100" and the pieces "wing.t100_p1.cgns" and "wing.t100_p2.cgns", names that
        // folderReadOfLayouts() relies on.
        const QString level = QString(layout).remove(QStringLiteral(".fvlayout"));
        const QStringList pieces =
            runfolders::writeResult(folder, level, QString(), 2, 0.0, runfolders::TYPED, kBCs, 2, lift);
        // The layout is written after its pieces and not at all unless both exist, so a failed
        // fixture shows up here and not as a failed import.
        return pieces.size() == 2 && runfolders::writeLayout(QDir(folder).filePath(layout), pieces);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid() && m_config.isValid());
        // Set before the data services are installed and before this test touches the preferences,
        // so that settings are looked up in the temporary folder from the start.
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        installDataServices();
        WidgetManager()->addWidget(&m_window, WIDGET_MAIN_WINDOW);
        // Has to be read before any test runs, since several of them change the folder.
        m_workingFolder = QDir::currentPath();
    }

    void cleanupTestCase()
    {
        // Repeated here although cleanup() does it too, so that no answerer is left while the
        // views are taken down.
        CFileBrowser::setAnswerer(nullptr);
        WidgetManager()->removeWidget(&m_window);
        // The ids are collected first, because removing views changes the set the manager holds
        // while the loop is running.
        const QVector<qint64> views = SimulationManager()->getViewIdList();
        for (qint64 v : views)
            SimulationManager()->removeView(v);
        QDir::setCurrent(m_workingFolder);
    }

    // The imports must leave the working folder alone; a test that moves it
    // puts it back.
    void cleanup()
    {
        // The answerer in importQuestions() holds references to that function's local variables.
        // Qt Test calls cleanup() after a failed test too, so they cannot be used once the
        // function has returned early.
        CFileBrowser::setAnswerer(nullptr);
        // A failed QVERIFY leaves a test at once, so restoring the folder at the end of the test
        // itself would not be enough.
        QDir::setCurrent(m_workingFolder);
    }

    // ---- Reference values ------------------------------------------------------------------

    void referenceValues_data()
    {
        // Keys and values run in parallel: value k is stored under key k. The five expected
        // numbers follow the order in which referenceValues() calls the getters.
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QVector<double>>("values");
        QTest::addColumn<QVector<double>>("expected"); // gamma, R, Pinf, Rhoinf, Vinf
        QTest::addColumn<bool>("gasAssumed");
        QTest::addColumn<bool>("freeStreamAssumed");
        // The density of the standard state, p / (R T) = 101325 / (287.22 * 288), about 1.225.
        const double rho = 101325 / (287.22 * 288);
        // Mach 0.4 times the speed of sound sqrt(gamma R T), about 340.3, gives roughly 136.12.
        const double vinf = 0.4 * std::sqrt(1.4 * 287.22 * 288);
        // The two flags treat absent settings differently: a gas property that was not set counts
        // as assumed, while a free stream left at its defaults does not.
        QTest::newRow("nothing set: standard air, free stream not assumed")
            << QStringList() << QVector<double>() << QVector<double>{1.4, 287.22, 101325, rho, vinf} << true << false;
        // Just gamma falls back to 1.4. The given R of 296.8 is kept and enters density (about
        // 1.185) and velocity, yet one replaced property is enough to mark the gas as assumed.
        QTest::newRow("gamma 1.0 refused") << QStringList{"Flow.Gamma", "Flow.R"} << QVector<double>{1.0, 296.8}
                                           << QVector<double>{1.4, 296.8, 101325, 101325 / (296.8 * 288),
                                                              0.4 * std::sqrt(1.4 * 296.8 * 288)}
                                           << true << false;
        // The upper end of the range is refused like the lower one, with the same results as for
        // 1.0.
        QTest::newRow("gamma 100 refused") << QStringList{"Flow.Gamma", "Flow.R"} << QVector<double>{100.0, 296.8}
                                           << QVector<double>{1.4, 296.8, 101325, 101325 / (296.8 * 288),
                                                              0.4 * std::sqrt(1.4 * 296.8 * 288)}
                                           << true << false;
        // With both properties valid the gas is not assumed, and gamma 1.3 reaches the velocity:
        // 0.4 * sqrt(1.3 * 296.8 * 288) is about 133.34.
        QTest::newRow("gamma 1.3 with R 296.8 taken")
            << QStringList{"Flow.Gamma", "Flow.R"} << QVector<double>{1.3, 296.8}
            << QVector<double>{1.3, 296.8, 101325, 101325 / (296.8 * 288), 0.4 * std::sqrt(1.3 * 296.8 * 288)}
            << false << false;
        // A valid velocity takes precedence. Mach 3 would have given about 1020.9 instead of 250.
        QTest::newRow("velocity 250 whatever the Mach number")
            << QStringList{"Flow.Velocity", "Flow.Mach"} << QVector<double>{250, 3.0}
            << QVector<double>{1.4, 287.22, 101325, rho, 250} << true << false;
        // The density is expected from the replacement pressure 101325, not from -5, so the
        // returned values stay consistent with one another.
        QTest::newRow("pressure -5 is assumed")
            << QStringList{"Flow.Pressure"} << QVector<double>{-5} << QVector<double>{1.4, 287.22, 101325, rho, vinf}
            << true << true;
        // Zero is refused just like a negative value. The temperature goes back to 288, which also
        // keeps the division in the density defined.
        QTest::newRow("temperature 0 is assumed")
            << QStringList{"Flow.Temperature"} << QVector<double>{0} << QVector<double>{1.4, 287.22, 101325, rho, vinf}
            << true << true;
        // Velocity -1 and Mach 0 are both set but unusable, so the velocity comes from Mach 0.4
        // again. Unlike the first row, the free stream now counts as assumed.
        QTest::newRow("neither velocity nor Mach")
            << QStringList{"Flow.Velocity", "Flow.Mach"} << QVector<double>{-1, 0}
            << QVector<double>{1.4, 287.22, 101325, rho, vinf} << true << true;
        // All three settings enter the result: the density is 50000 / (287.22 * 300), about 0.580,
        // and the velocity 2 * 347.32, about 694.64. Valid settings do not mark the free stream as
        // assumed, though the gas still is.
        QTest::newRow("Mach 2 at 300 K and 50 kPa")
            << QStringList{"Flow.Mach", "Flow.Temperature", "Flow.Pressure"} << QVector<double>{2, 300, 50000}
            << QVector<double>{1.4, 287.22, 50000, 50000 / (287.22 * 300), 2 * std::sqrt(1.4 * 287.22 * 300)}
            << true << false;
    }

    void referenceValues()
    {
        QFETCH(QStringList, keys);
        QFETCH(QVector<double>, values);
        QFETCH(QVector<double>, expected);
        QFETCH(bool, gasAssumed);
        QFETCH(bool, freeStreamAssumed);
        CDravoSimulation* simulation = shown();
        for (int k = 0; k < keys.size(); ++k)
            simulation->getDravoSolver().setParameter(keys[k], values[k], 999999.0);
        // The fifth value is a velocity in spite of its getter's name: the row with velocity 250
        // expects 250 here, and the others a Mach number times the speed of sound.
        const double got[5] = {simulation->getGasGamma(), simulation->getGasConstant(),
                               simulation->getFreeStreamPressure(), simulation->getFreeStreamDensity(),
                               simulation->getFreeStreamMach()};
        // The tolerance is relative because the values range from about 0.58 to 101325. A failure
        // prints the index k, which follows the order of the getters above.
        for (int k = 0; k < 5; ++k)
            QVERIFY2(std::abs(got[k] - expected[k]) <= 1e-12 * std::abs(expected[k]),
                     qPrintable(QStringLiteral("value %1: %2, not %3").arg(k).arg(got[k], 0, 'g', 17).arg(expected[k])));
        QCOMPARE(simulation->getIsGasPropertyAssumed(), gasAssumed);
        QCOMPARE(simulation->getIsFreeStreamAssumed(), freeStreamAssumed);

        // The constants seeded from them say when they were assumed.
        simulation->ensureGasPropertyVariables();
        simulation->ensureFreeStreamVariables();
        const qint64 id = simulation->getId();
        // One flag covers both gas constants: with gamma refused and R given, Rgas carries the
        // note as well. The same holds for the three free-stream constants below.
        for (const char* name : {"gamma", "Rgas"})
            QCOMPARE(constantNote(id, name), gasAssumed ? kGasNote : QString());
        for (const char* name : {"Pinf", "Rhoinf", "Vinf"})
            QCOMPARE(constantNote(id, name), freeStreamAssumed ? kStreamNote : QString());
        const long long vinf = VariableManager()->searchVariable(id, QStringLiteral("Vinf"), POSITION_CONSTANT);
        const double seeded = VariableManager()->getVariable(vinf)->getFormula(false, false).toDouble();
        // Wider than the 1e-12 above, since the number has been through the constant's formula
        // text and back.
        QVERIFY2(std::abs(seeded - expected[4]) <= 1e-9 * expected[4], qPrintable(QString::number(seeded)));
    }

    // ---- BC types and zone blocks ---------------------------------------------------------

    void bcTypeForName_data()
    {
        QTest::addColumn<WallMap>("walls");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("type");
        // With no entry in the map the name decides, and upper or lower case makes no difference
        // to that rule.
        QTest::newRow("empty map, WING_WALL") << WallMap{} << "WING_WALL" << int(DRAVO_BC_WALL);
        QTest::newRow("empty map, wing_wall") << WallMap{} << "wing_wall" << int(DRAVO_BC_WALL);
        // The start of a wing name is not enough; the name has no "wall" in it.
        QTest::newRow("empty map, WINGTIP") << WallMap{} << "WINGTIP" << int(DRAVO_BC_NONE);
        // An entry in the map outranks the name, in this direction and in the next row's.
        QTest::newRow("map marks WING_WALL false") << WallMap{{"WING_WALL", false}} << "WING_WALL"
                                                   << int(DRAVO_BC_NONE);
        QTest::newRow("map marks inflow a wall") << WallMap{{"inflow", true}} << "inflow" << int(DRAVO_BC_WALL);
        // The map is searched by exact spelling, so its entry "wing_wall" says nothing about
        // "WING_WALL". The name rule, which ignores case, then makes it a wall.
        QTest::newRow("the map is case-sensitive") << WallMap{{"wing_wall", false}} << "WING_WALL"
                                                   << int(DRAVO_BC_WALL);
        // A map with entries for other names does not turn an unknown one into a wall; the name
        // rule still applies and finds nothing.
        QTest::newRow("a name the map lacks") << WallMap{{"other", true}} << "farfield" << int(DRAVO_BC_NONE);
    }

    void bcTypeForName()
    {
        // The alias is needed here: the comma in QMap<QString, bool> would split the type into two
        // macro arguments.
        QFETCH(WallMap, walls);
        QFETCH(QString, name);
        QFETCH(int, type);
        QCOMPARE(int(getDravoBCTypeForBCName(walls, name)), type);
    }

    // cgnslib writes no zone without a name: the empty name is passed in.
    void zoneBlockWithoutName()
    {
        const QString file = path(QStringLiteral("zones/case.cgns"));
        QDir().mkpath(QFileInfo(file).absolutePath());
        QVector<cgnsfixtures::SMeshZone> zones;
        // Three zones named z1 to z3, with piece numbers 0 to 2. The piece number moves the grid
        // along x, which is how the zones are told apart below.
        for (int z = 0; z < 3; ++z)
            zones << runfolders::piece(2, z, kBCs, 0.0, runfolders::TYPED, 0.0, "z" + QByteArray::number(z + 1));
        QVERIFY(cgnsfixtures::writeMesh(file, zones));
        CDravoSimulation* simulation = shown();
        // The zone number counts from 1, so 3 is the last zone in the file.
        const qint64 id = simulation->createBlockFromCGNS(file, 3, QString());
        CItem* block = simulation->getItem(id, -1);
        QVERIFY(block);
        // The empty name is replaced by the file's base name and the zone number, not by the
        // zone's own name "z3".
        QCOMPARE(block->getName(0), QStringLiteral("case_Zone3"));
        QCOMPARE(block->getSubItemId(), qint64(3));
        // The third piece starts at x = 2, so this shows that the grid really comes from zone 3
        // and not just the name.
        QCOMPARE(resultprobe::gridOf(simulation->getId(), id, -1.0).minX, 2.0);
        // The blocks come first in display order; log items never.
        simulation->createLogItem(QStringLiteral("log"), path(QStringLiteral("zones/none.log")));
        const qint64 second = simulation->createBlockFromCGNS(file);
        QVector<qint64> sorted;
        for (CItem* item : simulation->getItemListSorted())
            sorted << item->getItemId();
        // The log item was created between the two blocks, yet the list holds the blocks alone, in
        // the order they were made.
        QCOMPARE(sorted, (QVector<qint64>{id, second}));
    }

    // Extreme points of two blocks: with nothing selected an interactive one
    // takes every block, one made otherwise takes nothing; a selected face
    // is the subject of either.
    void extremePoints()
    {
        qint64 view = -1;
        CDravoSimulation* simulation = shown(&view);
        QDir().mkpath(path(QStringLiteral("extremes")));
        const QString cube = unscase::writeCube(path(QStringLiteral("extremes")), QStringLiteral("cube.cgns"), 2, 0.0);
        QVERIFY(!cube.isEmpty());
        unscase::addBlock(simulation, cube, QStringLiteral("a"));
        unscase::addBlock(simulation, cube, QStringLiteral("b"));
        const qint64 id = simulation->getId();
        CSelectableManager* manager = SelectableManager();
        // Type 1 selects the blocks' own selectables; type 2, used further down, their faces, and
        // type 16 the extreme points.
        const QVector<qint64> blocks = manager->convertSelectableToId(manager->getSelectableList(view, id, 1, false));
        QCOMPARE(blocks.size(), 2);
        // The test has to start from an empty selection, because createExtremePoint() takes its
        // subjects from what is selected.
        manager->deselectAll(view, id);
        // Answers {-1} when the id is not an extreme point. An empty list is a valid result here
        // and must not be confused with that.
        auto subjects = [&](qint64 selectable) {
            auto* extreme = dynamic_cast<CExtremePointSelectable*>(manager->getSelectable(view, id, selectable));
            return extreme ? extreme->getSubjectIdList() : QVector<qint64>{-1};
        };
        QVERIFY(subjects(simulation->createExtremePoint(view, false)).isEmpty());
        // A point that was not made interactively does not become selected either, which keeps the
        // selection empty for the next step.
        QVERIFY(manager->getSelectedSelectableList(view, id, -1).isEmpty());
        const qint64 interactive = simulation->createExtremePoint(view, true);
        QCOMPARE(subjects(interactive), blocks);
        // The interactive point is now the whole selection.
        QCOMPARE(manager->convertSelectableToId(manager->getSelectedSelectableList(view, id, -1)),
                 QVector<qint64>{interactive});
        ISelectable* face = manager->getSelectableList(view, id, 2, false).value(0);
        QVERIFY(face);
        // Replaces the interactive point in the selection, so that the face is the one subject the
        // next point can find.
        manager->selectOnly(view, id, face);
        QCOMPARE(subjects(simulation->createExtremePoint(view, false)), QVector<qint64>{face->getId()});
        // Two points made otherwise and one interactive: creating a new one does not replace the
        // earlier ones.
        QCOMPARE(manager->getSelectableList(view, id, 16, false).size(), 3);
    }

    // ---- The case of the "Directory" setting ------------------------------------------------

    void folderReadRefusals_data()
    {
        // The folder is relative to the test's root, and "%1" in a message stands for the full
        // path. The unreadable layout is reported by its file name, so that row has no
        // placeholder.
        QTest::addColumn<QString>("directory");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty: no message") << QString() << QString();
        QTest::newRow("missing path") << "missing"
                                      << "Analyze Error|Failed to analyze simulation. Path '%1' not found";
        QTest::newRow("folder without layouts")
            << "nolayouts" << "Analyze Error|Failed to analyze simulation. No fvlayout files found in '%1'";
        QTest::newRow("layout naming no CGNS file")
            << "emptylayout" << "Analyze Error|Failed to read fvlayout file 'run.t3.fvlayout'";
        QTest::newRow("neither CGNS nor folder")
            << "notes.txt"
            << "Analyze Error|Invalid path '%1'. Expected a CGNS file or directory with fvlayout files";
    }

    void folderReadRefusals()
    {
        QFETCH(QString, directory);
        QFETCH(QString, message);
        const QString root = path(QStringLiteral("refusals"));
        QDir().mkpath(root + QStringLiteral("/nolayouts"));
        // The folder is not empty: a file with ".cgns" inside its name must not count as a layout.
        QVERIFY(runfolders::writeText(root + QStringLiteral("/nolayouts/a.cgns.txt"), "x"));
        QVERIFY(runfolders::writeText(root + QStringLiteral("/emptylayout/run.t3.fvlayout"), "FIELDVIEW LAYOUT\n"));
        QVERIFY(runfolders::writeText(root + QStringLiteral("/notes.txt"), "notes"));
        // The empty setting has to stay empty. Joined to the root it would name an existing folder
        // and test another branch.
        const QString full = directory.isEmpty() ? QString() : QDir(root).filePath(directory);
        CDravoSimulation* simulation = shown();
        simulation->setParameter(QStringLiteral("Directory"), full, QString());
        // Must exist before the read, since it collects the message boxes that the read opens.
        CBoxAnswers boxes;
        QVERIFY(!simulation->readDravoUnstructuredBlockData());
        // QString::arg() warns when the text has no placeholder, which is so for two of the rows.
        if (message.contains(QLatin1String("%1")))
            message = message.arg(full);
        // Comparing whole lists also checks that a refusal opens one box and not several, and that
        // the empty setting opens none.
        QCOMPARE(boxes.texts, message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(simulation->getItemCount(), qint64(0));
    }

    void folderReadOfACgnsFile()
    {
        // The upper-case extension is deliberate test data: the path must still be taken for a
        // CGNS file.
        const QString file = path(QStringLiteral("single/WING.CGNS"));
        QDir().mkpath(QFileInfo(file).absolutePath());
        QVERIFY(cgnsfixtures::writeMesh(file, {runfolders::piece(2, 0, kBCs, 0.0, runfolders::MIXED)}));
        qint64 view = -1;
        CDravoSimulation* simulation = shown(&view);
        simulation->setParameter(QStringLiteral("Directory"), file, QString());
        CBoxAnswers boxes;
        QVERIFY(simulation->readDravoUnstructuredBlockData());
        QVERIFY(boxes.texts.isEmpty());
        const QVector<CItem*> blocks = simulation->getItemList(0);
        QCOMPARE(blocks.size(), 1);
        // Here the block has just the file's base name, without the "_Zone" suffix seen in
        // zoneBlockWithoutName().
        QCOMPARE(blocks[0]->getName(0), QStringLiteral("WING"));
        QCOMPARE(bcsOf(blocks[0]), (QStringList{"Wall_body:0", "inlet:4", "outlet:4"}));
        // A single file adds no time level to the case.
        QCOMPARE(simulation->getTimeCodeCount(), qint64(0));
    }

    // wing.t100.fvlayout is level 100 (".*-t" alone read it as level 0), and
    // every file goes on by its absolute path: the blocks still load after
    // the working folder moved.
    void folderReadOfLayouts()
    {
        const QString folder = path(QStringLiteral("layouts"));
        QVERIFY(writeLevel(folder, QStringLiteral("wing.t100.fvlayout")));
        QVERIFY(writeLevel(folder, QStringLiteral("wing.t200.fvlayout"), 0.5));
        CDravoSimulation* simulation = shown();
        simulation->setParameter(QStringLiteral("Directory"), folder, QString());
        // During the read the working folder is the layouts' own, where relative piece names would
        // resolve too. It is moved away below, before the grid and the field are asked for.
        QDir::setCurrent(folder);
        CBoxAnswers boxes;
        QVERIFY(simulation->readDravoUnstructuredBlockData());
        QVERIFY(boxes.texts.isEmpty());
        // Two layouts are in the folder, but reading it through the setting takes the first level
        // alone. Compare importQuestions(), where both levels are kept.
        QCOMPARE(resultprobe::timeCodes(simulation), QVector<double>{100.0});
        const QVector<CItem*> blocks = simulation->getItemList(0);
        // The two pieces of the level make one block, whose grid setting names the first piece.
        QCOMPARE(blocks.size(), 1);
        const QString grid = blocks[0]->getParameterString(QStringLiteral("Grid.AbsoluteFileName"), QString());
        QCOMPARE(grid, QDir(folder).filePath(QStringLiteral("wing.t100_p1.cgns")));
        QCOMPARE(bcsOf(blocks[0]), (QStringList{"Wall_body:0", "inlet:4", "outlet:4"}));

        QDir::setCurrent(m_dir.path());
        const resultprobe::SGridSeen seen = resultprobe::gridOf(simulation->getId(), blocks[0]->getItemId(), 100.0);
        QCOMPARE(seen.file, grid);
        QCOMPARE(seen.minX, 0.0);
        // The field is gathered from both pieces, although the block names just one of them.
        QCOMPARE(resultprobe::fieldFiles(simulation->getId(), QStringLiteral("Density"), 100.0),
                 (QStringList{QDir(folder).filePath(QStringLiteral("wing.t100_p1.cgns")),
                              QDir(folder).filePath(QStringLiteral("wing.t100_p2.cgns"))}));
    }

    // ---- The imports' questions -------------------------------------------------------------

    void importQuestions()
    {
        const QString folder = path(QStringLiteral("asked"));
        // Written in descending order, so the ascending levels expected below cannot come from the
        // order of creation.
        QVERIFY(writeLevel(folder, QStringLiteral("run.t200.fvlayout")));
        QVERIFY(writeLevel(folder, QStringLiteral("run.t100.fvlayout")));
        const QString grid = QDir(folder).filePath(QStringLiteral("grid.cgns"));
        QVERIFY(cgnsfixtures::writeMesh(grid, {runfolders::piece(2, 0, kBCs, 0.0, runfolders::TYPED)}));
        // A recent folder that no longer exists gives no start folder.
        Preferences()->setRecentDirectory(path(QStringLiteral("gone")));
        QStringList asked;
        // Records the caption and start folder of each question and answers by caption. A caption
        // it does not know gets an empty string, which the imports treat as cancelled.
        CFileBrowser::setAnswerer([&](const QString& caption, const QString& start) {
            asked << caption + QLatin1Char('|') + start;
            if (caption == QLatin1String("Select Fvlayout root files folder"))
                return folder;
            return caption == QLatin1String("Select CGNS File") ? grid : QString();
        });
        CDravoSimulation* simulation = shown();
        CBoxAnswers boxes;
        // Answers No to the question about a transient simulation. The import still succeeds and
        // keeps both levels.
        boxes.answer(QStringLiteral("Transient Simulation"), QMessageBox::No);
        QVERIFY(simulation->importFvlayoutRootFile());
        QCOMPARE(asked.size(), 1);
        // The start folder itself is left open, since it depends on the machine; what matters is
        // that the stale one is not offered.
        QVERIFY2(asked.first().startsWith(QStringLiteral("Select Fvlayout root files folder|"))
                     && !asked.first().contains(QStringLiteral("gone")),
                 qPrintable(asked.first()));
        // One question for the two layouts; the blocks come from the first.
        QCOMPARE(boxes.texts.size(), 1);
        QVERIFY(boxes.texts.first().startsWith(QStringLiteral("Transient Simulation|This folder contains")));
        // The case is named after the chosen folder; the grid import below uses the file's base
        // name instead.
        QCOMPARE(simulation->getName(), QStringLiteral("asked-Dravo"));
        QCOMPARE(resultprobe::timeCodes(simulation), (QVector<double>{100, 200}));
        QCOMPARE(simulation->getItemList(0).size(), 1);
        QCOMPARE(QDir::currentPath(), m_workingFolder);
        // The answered folder becomes the recent one, and the next import's question is expected
        // to start there.
        QCOMPARE(Preferences()->getRecentDirectory(), folder);

        CDravoSimulation* gridCase = shown();
        QVERIFY(gridCase->importCgnsFiles());
        QCOMPARE(asked.last(), QStringLiteral("Select CGNS File|") + folder);
        QCOMPARE(gridCase->getName(), QStringLiteral("grid-Dravo"));
        QCOMPARE(bcsOf(gridCase->getItemList(0).value(0)), (QStringList{"Wall_body:0", "inlet:4", "outlet:4"}));

        // An empty path is what a cancelled dialog returns. Both imports must then report false
        // and leave the case without items.
        CFileBrowser::setAnswerer([](const QString&, const QString&) { return QString(); });
        CDravoSimulation* cancelled = shown();
        QVERIFY(!cancelled->importFvlayoutRootFile());
        QVERIFY(!cancelled->importCgnsFiles());
        QCOMPARE(cancelled->getItemCount(), qint64(0));
    }

    // ---- An echo run ------------------------------------------------------------------------

    void echoRun_data()
    {
        QTest::addColumn<bool>("named");
        QTest::addColumn<QStringList>("logs");
        // Without a name the items are called after the files' base names. The prefix "./log/run"
        // matches run.log as well as run_forces.log.
        QTest::newRow("log entry without a name") << false << QStringList{"run", "run_forces"};
        // A given name is used for both files as it stands, with nothing added to tell them apart.
        QTest::newRow("log entry with a name") << true << QStringList{"history", "history"};
    }

    void echoRun()
    {
        QFETCH(bool, named);
        QFETCH(QStringList, logs);
        // The row's tag becomes the folder name, so the two rows do not share files, and the run
        // path contains spaces.
        const QString run = path(QStringLiteral("echo/") + QTest::currentDataTag());
        const QDir dir(run);
        const QStringList bcs{"FIN_WALL", "Hull", "SKIN"};
        QVERIFY(!runfolders::writeResult(dir.filePath(QStringLiteral("plot")), QStringLiteral("case"), QString(), 1,
                                         0.0, runfolders::MIXED, bcs)
                     .isEmpty());
        QVERIFY(runfolders::writeLog(dir.filePath(QStringLiteral("log/run.log")), 2));
        QVERIFY(runfolders::writeLog(dir.filePath(QStringLiteral("log/run_forces.log")), 2));
        // Without a name the whole line is missing from the log section, not just its value.
        const QByteArray name = named ? "  -name history\n" : "";
        // The echo file lies in "out", but its "./" prefixes are meant relative to the run folder,
        // where "plot" and "log" were written.
        QVERIFY(runfolders::writeText(dir.filePath(QStringLiteral("out/dravo.echo")),
                                      "--plot\n  -prefix ./plot/case\n"
                                      "--bc\n  -name FIN_WALL\n  -type farfield\n"
                                      "--bc\n  -name Hull\n  -type noslip.adiabatic\n"
                                      "--bc\n  -name SKIN\n  -type Isothermal_WALL\n"
                                      "--bc\n  -name SKIN\n  -type outflow\n"
                                      "--log\n"
                                          + name + "  -prefix ./log/run\n"));
        CDravoSimulation* simulation = shown();
        const QString before = m_dir.path();
        // The working folder is deliberately not the run folder, so the "./" prefixes cannot
        // resolve by accident.
        QDir::setCurrent(before);
        CBoxAnswers boxes;
        QVERIFY2(simulation->importFvlayoutRootDir(run, true), qPrintable(boxes.texts.join(QLatin1Char('\n'))));
        QVERIFY(boxes.texts.isEmpty());
        // The working folder is where the caller left it.
        QCOMPARE(QDir::currentPath(), before);
        // farfield on a WALL name is no wall; noslip is; the later SKIN decides.
        QCOMPARE(bcsOf(simulation->getItemList(0).value(0)), (QStringList{"FIN_WALL:4", "Hull:0", "SKIN:4"}));
        QStringList made;
        for (CItem* item : simulation->getItemList(1))
            made << item->getName(0);
        // Compares the order too: run.log comes before run_forces.log.
        QCOMPARE(made, logs);
    }

    void echoWithoutPlotSection()
    {
        const QString run = path(QStringLiteral("echo/noplot"));
        // A valid echo with a boundary section but no plot section, this time directly in the run
        // folder.
        QVERIFY(runfolders::writeText(QDir(run).filePath(QStringLiteral("run.echo")),
                                      "--bc\n  -name Hull\n  -type wall\n"));
        CDravoSimulation* simulation = shown();
        CBoxAnswers boxes;
        QVERIFY(!simulation->importFvlayoutRootDir(run, true));
        // With no plot section both the prefix and the path made from it are empty in the message.
        QCOMPARE(boxes.texts, QStringList{"Analyze Error|Plot directory not found. Echo plot prefix: '', resolved "
                                          "to: ''"});
        // The working folder has to be unchanged after a refused import as well.
        QCOMPARE(QDir::currentPath(), m_workingFolder);
    }

    // ---- A later level holding another grid ---------------------------------------------------

    // A static series whose second file holds a finer grid: its field loads
    // as failed on the first file's grid, instead of being laid on nodes it
    // does not belong to.
    void laterLevelWithAnotherGrid()
    {
        const QString folder = path(QStringLiteral("regrid"));
        QDir().mkpath(folder);
        // This file fixes the grid for the whole series: its 27 nodes, 3 * 3 * 3, are expected at
        // both levels below.
        QVERIFY(cgnsfixtures::writeMesh(QDir(folder).filePath(QStringLiteral("wing.t1.cgns")),
                                        {runfolders::piece(2, 0, kBCs, 1.0, runfolders::TYPED)}));
        QVERIFY(cgnsfixtures::writeMesh(QDir(folder).filePath(QStringLiteral("wing.t2.cgns")),
                                        {runfolders::piece(3, 0, kBCs, 2.0, runfolders::TYPED)}));
        CDravoSimulation* simulation = shown();
        QVERIFY(simulation->loadTransientGridSimulation(CUnstructuredSimulation::detectTransientGridFiles(folder),
                                                        false, {}));
        const qint64 id = simulation->getId();
        const qint64 block = simulation->getItemIdList(0).value(0);
        const long long density = VariableManager()->searchVariable(id, QStringLiteral("Density"), POSITION_NODES);
        for (double level : {1.0, 2.0}) {
            IGrid* grid = GridManager()->getGrid(id, block, -1, level);
            QVERIFY(grid);
            // At level 2 this is still the first file's grid, which creates the mismatch with the
            // second file's field.
            QCOMPARE(grid->getNodeCount(), qint64(27));
            ISolution* solution = SolutionManager()->getSolution(density, id, 1, level, IVector3D(1, 1, 1),
                                                                 IVector3D(32000, 32000, 32000));
            auto* field = dynamic_cast<CSolutionCGNS*>(solution);
            QVERIFY(field);
            // Called directly so that the task state comes back to the test and can be compared.
            const int state = field->Load(grid);
            if (level == 1.0) {
                QCOMPARE(state, int(TASK_SUCCESS));
                QCOMPARE(field->getValueCount(), qint64(27));
            } else {
                QCOMPARE(state, int(TASK_FAILED));
                // A failed load leaves no values behind. Reading the last node, index 26 of 27,
                // must then give 0.0 and not reach into missing data.
                QCOMPARE(field->getValueCount(), qint64(0));
                QCOMPARE(field->getScalarFromGrid(26, grid), 0.0);
            }
            // Both objects obtained in this round are disposed of before the next level, the
            // solution ahead of the grid it was loaded on.
            solution->Dispose();
            grid->Dispose();
        }
    }

    // ---- The CGNS modules' fixed answers --------------------------------------------------------

    void cgnsModuleAnswers()
    {
        CCgnsModule cgns;
        CCgnsStructModule structured;
        CCgnsUnstructModule unstructured;
        QCOMPARE(cgns.getModuleName(), QStringLiteral("CGNS"));
        QCOMPARE(structured.getModuleName(), QStringLiteral("CGNS Structured"));
        QCOMPARE(unstructured.getModuleName(), QStringLiteral("CGNS Unstructured"));
        // Called through the common interface, so the answers checked are those other code gets
        // from a module pointer.
        const CModuleInterface* modules[] = {&cgns, &structured, &unstructured};
        for (const CModuleInterface* module : modules) {
            QVERIFY2(!module->canStartNewSimulation(), qPrintable(module->getModuleName()));
            QVERIFY2(!module->canOpenSimulation(), qPrintable(module->getModuleName()));
            QVERIFY2(!module->enableSaveSimulation(7), qPrintable(module->getModuleName()));
            QVERIFY2(!module->enableSaveAsSimulation(7), qPrintable(module->getModuleName()));
        }
        // The one answer in which the plain module differs from the structured and unstructured
        // ones.
        QVERIFY(cgns.canAnalyzeSimulation());
        QVERIFY(!structured.canAnalyzeSimulation());
        QVERIFY(!unstructured.canAnalyzeSimulation());

        // "CGNS" contributes nothing to masks, categories and menus.
        QVERIFY(cgns.getMaskActionList().isEmpty());
        QVERIFY(cgns.getMaskVisibleActionList(7).isEmpty());
        QVERIFY(cgns.getCategoryMaskList(7).isEmpty());
        QCOMPARE(cgns.getCategoryName(1), QString());
        QCOMPARE(cgns.getItemTypeName(0), QString());
        QVERIFY(cgns.getCategoryIcon(1).isNull());
        QCOMPARE(cgns.getMask(7), qint64(0));
        QMenu menu;
        cgns.getPopupMenu(menu, 7);
        QVERIFY(menu.actions().isEmpty());
        // Going through a plain QObject pointer makes the cast rely on the module's meta-object
        // instead of the type known at compile time.
        QVERIFY(qobject_cast<CCgnsModule*>(static_cast<QObject*>(&cgns)));

        // The structured module names mask 128 and no mask that is not a
        // power of two.
        QCOMPARE(structured.getCategoryName(128), QStringLiteral("Boundary Conditions"));
        // 3 is 1 + 2, two masks at once, and therefore has no single category name.
        QCOMPARE(structured.getCategoryName(3), QString());
        // A single bit, but above 32 bits: it must not be cut down to a smaller integer and find a
        // name that way. The cast comes before the shift because a plain int cannot be shifted by
        // 40.
        QCOMPARE(structured.getCategoryName(qint64(1) << 40), QString());
        // Checks the base class by name through the meta-object, so this test needs no header of
        // that class.
        QVERIFY(structured.inherits("CPlot3DModule"));
        QVERIFY(unstructured.inherits("CUnstructuredModule"));
    }
};

} // namespace tst_dravocases

using tst_dravocases::TestDravoCases;

// Creates the application object before the test object, which matters because the stub window is
// a member and cgnsModuleAnswers() builds a QMenu. The moc include below is needed because the
// Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestDravoCases)
#include "tst_dravocases.moc"
