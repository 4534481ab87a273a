// Blocks, boundary conditions and solutions of Selka and Dravo cases made
// from CGNS results written by cgnslib, in the typed and in the solvers'
// mixed layout: BC order and types with and without a wall map, one block
// per zone, zone blocks without a name, the first display of BC faces,
// solutions at a time level, the 32-character check of BC names, the
// StarCD and CGNS grid imports, and log items read by the column parser.

#include "core/preferences.h"
#include "dialogs/support/modalanswer.h"
#include "io/dataservices.h"
#include "model/grid.h"
#include "model/gridmanager.h"
#include "model/solutioncgns.h"
#include "model/solutionmanager.h"
#include "modules/unstructured/common/unstructuredbcselectable.h"
#include "modules/unstructured/common/unstructuredlogitem.h"
#include "modules/unstructured/dravo/dravosimulation.h"
#include "modules/unstructured/selka/selkasimulation.h"
#include "selectables/selectablemanager.h"
#include "simulation/filters/datafiltermanager.h"
#include "simulation/filters/tabulardatafilter.h"
#include "simulation/widgetmanager.h"
#include "support/boxanswers.h"
#include "support/resultprobe.h"
#include "support/runfolders.h"
#include "support/stubmainwindow.h"
#include "support/unscase.h"
#include "variables/variablemanager.h"

#include <QTemporaryDir>
#include <QtTest>

namespace tst_unstructuredresults {

namespace {

using resultprobe::DRAVO;
using resultprobe::SELKA;

// Lowest and highest index corners handed to each getSolution() call. The range 1 to 32000 in all
// three directions is far larger than the small meshes written here, so nothing of them falls
// outside it.
const IVector3D kWhole1(1, 1, 1);
const IVector3D kWhole2(32000, 32000, 32000);
// The order differs from the one the blocks report: bcsOf() lists Wall_body, inlet, outlet,
// capitals before small letters. A block that kept the order of the file would fail the
// comparisons.
const QStringList kBCs{QStringLiteral("inlet"), QStringLiteral("outlet"), QStringLiteral("Wall_body")};
using WallMap = QMap<QString, bool>;

// Gives null when the item is missing or is no unstructured block. Most callers use the result
// directly, so a wrong id ends the test program there rather than failing a check.
CUnstructuredBlock* blockOf(ISimulation* simulation, qint64 id)
{
    return dynamic_cast<CUnstructuredBlock*>(simulation->getItem(id, -1));
}

using resultprobe::bcsOf;

// "name:shown:displayType" or "name:hidden" of the block's faces in the
// view, in BC order.
QStringList facesOf(CUnstructuredBlock* block, qint64 view)
{
    // A BC without a face in this view adds no entry and one with several faces adds several, so
    // comparing the whole list also checks the number of faces.
    QStringList out;
    for (qint64 id : block->getBCIdList())
        for (ISelectable* face : block->getBCSelectable(view, id))
            out << (face->getVisible(false)
                        ? QStringLiteral("%1:shown:%2").arg(block->getBCName(id)).arg(int(face->getDisplayType()))
                        : QStringLiteral("%1:hidden").arg(block->getBCName(id)));
    return out;
}

using resultprobe::gridOf;
using resultprobe::SGridSeen;

} // namespace

// QtTest runs the private slots in the order they are declared, and calls a slot ending in _data
// first to fill the rows of the test of the same name. The managers are shared by the whole run
// and most tests leave their simulation in place, so each case gets a view of its own from shown()
// and tests look up items by simulation id.
class TestUnstructuredResults : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Stands in for the user's configuration folder during the run, so that the recent directory
    // an import stores does not have to land in real settings.
    QTemporaryDir m_config;
    // WidgetManager() is given a plain pointer to this member, so it has to be unregistered before
    // the test object is destroyed; cleanupTestCase() does that.
    CStubMainWindow m_window;
    // Last view id handed out. shown() raises it before use, so the first view is 301 and no id is
    // used twice.
    qint64 m_nextView = 300;
    // The folder the program was started in, put back after each test because the working folder
    // belongs to the whole process and a change would carry over to later tests.
    QString m_workingFolder;

    // Only joins the names. Folders inside the result, as in "logs/residual.dat", are not made
    // here; tests that write into a subfolder with cgnsfixtures call mkpath() first.
    QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

    // A new document of the kind shown in a new view.
    CUnstructuredSimulation* shown(int kind, qint64* view = nullptr)
    {
        const qint64 v = ++m_nextView;
        if (view)
            *view = v;
        return resultprobe::newShownCase(kind, v);
    }

    // Writes a mesh of one zone and reports failure as an empty path, since QVERIFY returns
    // without a value and cannot be used in a function that returns a string. Callers can check
    // the path before they use it. Writing the same name again is expected: the rows of
    // blockFromOneZone() share two file names.
    QString writeCase(const QString& name, runfolders::Layout_e layout, const QStringList& bcs = kBCs)
    {
        const QString file = path(name);
        return cgnsfixtures::writeMesh(file, {runfolders::piece(2, 0, bcs, 0.0, layout)}) ? file : QString();
    }

private slots:
    void initTestCase()
    {
        // When a check fails here QtTest runs none of the test functions, so they can rely on both
        // folders.
        QVERIFY(m_dir.isValid() && m_config.isValid());
        // Set before the data services are installed, so that settings read from then on are
        // looked up in the temporary folder.
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        installDataServices();
        WidgetManager()->addWidget(&m_window, WIDGET_MAIN_WINDOW);
        m_workingFolder = QDir::currentPath();
    }

    void cleanupTestCase()
    {
        WidgetManager()->removeWidget(&m_window);
        // The ids are copied before the loop, because removeView() may change the list that the
        // manager keeps.
        const QVector<qint64> views = SimulationManager()->getViewIdList();
        for (qint64 v : views)
            SimulationManager()->removeView(v);
        // Leaves the temporary folder before m_dir deletes it; some platforms refuse to remove a
        // folder that is the current one.
        QDir::setCurrent(m_workingFolder);
    }

    // QtTest calls this after each row of each test, also after a failed one, so a test that stops
    // early does not leave its working folder to the next.
    void cleanup() { QDir::setCurrent(m_workingFolder); }

    // ---- Blocks and boundary conditions -------------------------------------------

    void blockFromOneZone_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("layout");
        QTest::addColumn<WallMap>("walls");
        QTest::addColumn<QStringList>("bcs");
        // The number after the colon is the BC type: 0 for a wall, 4 for the other faces. With an
        // empty map the type follows from the name alone, so Wall_body gets 0.
        const QStringList byName{"Wall_body:0", "inlet:4", "outlet:4"};
        for (int kind : {SELKA, DRAVO})
            for (int layout : {runfolders::TYPED, runfolders::MIXED}) {
                // Two kinds and two layouts with three rows each make twelve rows. The choice of
                // "mixed" rests on TYPED being zero and MIXED not.
                const QString row = QStringLiteral("%1, %2 layout: ").arg(kind == SELKA ? "Selka" : "Dravo",
                                                                          layout ? "mixed" : "typed");
                QTest::newRow(qPrintable(row + "walls by name")) << kind << layout << WallMap{} << byName;
                // An entry in the map outranks the name: Wall_body would be a wall by its name,
                // but false turns it into type 4.
                QTest::newRow(qPrintable(row + "the map says Wall_body is no wall"))
                    << kind << layout << WallMap{{"Wall_body", false}}
                    << QStringList{"Wall_body:4", "inlet:4", "outlet:4"};
                // The map need not be complete or exact. Wall_body has no entry and is still a
                // wall by its name, while "elsewhere" matches no boundary of the file and adds
                // none.
                QTest::newRow(qPrintable(row + "the map makes inlet a wall"))
                    << kind << layout << WallMap{{"inlet", true}, {"elsewhere", true}}
                    << QStringList{"Wall_body:0", "inlet:0", "outlet:4"};
            }
    }

    void blockFromOneZone()
    {
        QFETCH(int, kind);
        QFETCH(int, layout);
        // The alias is needed here: the comma in QMap<QString, bool> would split the arguments of
        // the QFETCH macro.
        QFETCH(WallMap, walls);
        QFETCH(QStringList, bcs);
        const QString file = writeCase(layout ? "mixed.cgns" : "typed.cgns", runfolders::Layout_e(layout));
        QVERIFY(!file.isEmpty());
        qint64 view = -1;
        CUnstructuredSimulation* simulation = shown(kind, &view);
        // The result maps the id of each block made to its zone number. An empty name list leaves
        // the BC names to be read from the file.
        const QMap<qint64, qint64> made = simulation->createBlocksWithBCs(file, file, {}, walls);
        QCOMPARE(made.size(), 1);
        // A file with a single zone gives a block for the whole file, marked 0; blocksFromZones()
        // shows the numbers 1 and 2 for a file with two zones.
        QCOMPARE(made.first(), qint64(0));
        CUnstructuredBlock* block = blockOf(simulation, made.firstKey());
        QVERIFY(block);
        QCOMPARE(block->getName(0), QFileInfo(file).baseName());
        QCOMPARE(block->getParameterString(QStringLiteral("Grid.AbsoluteFileName"), QString()), file);
        QCOMPARE(bcsOf(block), bcs);
        // The grid the block registered reads the same boundaries in the same order.
        QCOMPARE(unscase::gridBCNames(simulation->getId(), block->getItemId()),
                 (QStringList{"Wall_body", "inlet", "outlet"}));
        // Walls drawn shaded, the other faces hidden.
        QStringList faces;
        // Derives the expected faces from the expected types by cutting the last two characters:
        // "Wall_body:0" becomes "Wall_body:shown:2" and "inlet:4" becomes "inlet:hidden". This
        // holds only while types have one digit.
        for (const QString& bc : bcs)
            faces << (bc.endsWith(QLatin1String(":0")) ? bc.left(bc.size() - 2) + ":shown:2"
                                                        : bc.left(bc.size() - 2) + ":hidden");
        QCOMPARE(facesOf(block, view), faces);
        SimulationManager()->removeSimulation(simulation->getId(), view);
    }

    // For a file with one zone, names given by the caller replace those in the file: none of
    // inlet, outlet and Wall_body appears. Their spelling is kept, but the block still sorts them,
    // capitals first, and still finds walls by name, so LOWERWALL gets type 0 although it is
    // written in capitals.
    void givenNamesAreUsedUnchanged()
    {
        const QString file = writeCase(QStringLiteral("given.cgns"), runfolders::TYPED);
        CUnstructuredSimulation* simulation = shown(SELKA);
        const QMap<qint64, qint64> made =
            simulation->createBlocksWithBCs(file, file, {"zeta", "Alpha", "LOWERWALL"}, {});
        QCOMPARE(bcsOf(blockOf(simulation, made.firstKey())), (QStringList{"Alpha:4", "LOWERWALL:0", "zeta:4"}));
    }

    void blocksFromZones_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("Selka") << int(SELKA);
        QTest::newRow("Dravo") << int(DRAVO);
    }

    void blocksFromZones()
    {
        QFETCH(int, kind);
        const QString file = path(QStringLiteral("zones.cgns"));
        // The names of one zone are the beginnings of names in the other ("out" and "outlet", "in"
        // and "inlet"), so boundaries matched loosely or taken from the wrong zone would show in
        // the lists below.
        QVERIFY(cgnsfixtures::writeMesh(
            file, {runfolders::piece(2, 0, {"inlet", "out", "Wall_left"}, 0.0, runfolders::TYPED, 0.0, "left"),
                   runfolders::piece(2, 1, {"in", "outlet"}, 0.0, runfolders::TYPED, 0.0, "right")}));
        CUnstructuredSimulation* simulation = shown(kind);
        // With more than one zone the given name list is not used, as a single list could not tell
        // which zone a name belongs to: "ignored" turns up in neither block.
        const QMap<qint64, qint64> made = simulation->createBlocksWithBCs(file, file, {"ignored"}, {});
        QCOMPARE(made.values(), (QList<qint64>{1, 2}));
        // QMap keeps its keys in ascending order, so the first id belongs to zone 1 and the second
        // to zone 2, as the values just compared show.
        const QList<qint64> ids = made.keys();
        CUnstructuredBlock* left = blockOf(simulation, ids.at(0));
        CUnstructuredBlock* right = blockOf(simulation, ids.at(1));
        QCOMPARE(left->getName(0), QStringLiteral("left"));
        QCOMPARE(right->getName(0), QStringLiteral("right"));
        // The zone number is stored as the sub-item id, which ties the block to its zone in the
        // shared file.
        QCOMPARE(left->getSubItemId(), qint64(1));
        QCOMPARE(right->getSubItemId(), qint64(2));
        QCOMPARE(bcsOf(left), (QStringList{"Wall_left:0", "inlet:4", "out:4"}));
        QCOMPARE(bcsOf(right), (QStringList{"in:4", "outlet:4"}));
        // Each block's grid is its own zone of the file.
        const SGridSeen second = gridOf(simulation->getId(), right->getItemId(), -1.0);
        QCOMPARE(second.file, file);
        // The second piece lies from x = 1 to x = 2. A grid read from zone 1, or from both zones,
        // would start at 0.
        QCOMPARE(second.minX, 1.0);
        QCOMPARE(second.maxX, 2.0);
        QCOMPARE(second.bcs, (QStringList{"in", "outlet"}));
    }

    void zoneAndFileBlocks()
    {
        const QString file = path(QStringLiteral("mesh.cgns"));
        QVERIFY(cgnsfixtures::writeMesh(file, {runfolders::piece(2, 0, {"a"}, 0.0, runfolders::TYPED, 0.0, "first"),
                                               runfolders::piece(2, 1, {"b"}, 0.0, runfolders::TYPED, 0.0, "second")}));
        CUnstructuredSimulation* simulation = shown(DRAVO);
        // cgnslib writes no zone without a name: the caller passes none.
        const qint64 unnamed = simulation->createBlockFromCGNS(file, 2, QString());
        // Without a zone name the block is called after the file and the zone number: "mesh" and 2
        // give "mesh_Zone2".
        QCOMPARE(simulation->getItem(unnamed, -1)->getName(0), QStringLiteral("mesh_Zone2"));
        QCOMPARE(simulation->getItem(unnamed, -1)->getSubItemId(), qint64(2));
        QCOMPARE(gridOf(simulation->getId(), unnamed, -1.0).minX, 1.0);
        // Zone 1 is made after zone 2: blocks can be made in any order of zones, and a given zone
        // name is taken as it is.
        const qint64 named = simulation->createBlockFromCGNS(file, 1, QStringLiteral("first"));
        QCOMPARE(simulation->getItem(named, -1)->getName(0), QStringLiteral("first"));
        // A missing file gives a named block without a grid.
        const QString gone = path(QStringLiteral("gone.case.cgns"));
        // With the path alone the name is the file name up to its first dot, so "gone.case.cgns"
        // gives "gone". The path is stored even though no file is there; only the grid is left
        // out.
        const qint64 missing = simulation->createBlockFromCGNS(gone);
        QCOMPARE(simulation->getItem(missing, -1)->getName(0), QStringLiteral("gone"));
        QCOMPARE(simulation->getItem(missing, -1)->getParameterString(QStringLiteral("Grid.AbsoluteFileName"),
                                                                      QString()),
                 gone);
        QVERIFY(gridOf(simulation->getId(), missing, -1.0).file.isEmpty());
    }

    void firstDisplayOfFaces_data()
    {
        QTest::addColumn<bool>("flat");
        QTest::newRow("3D block: walls shaded") << false;
        QTest::newRow("block marked Is2D: walls as wireframe") << true;
    }

    void firstDisplayOfFaces()
    {
        QFETCH(bool, flat);
        const QString file = writeCase(QStringLiteral("faces.cgns"), runfolders::TYPED);
        qint64 view = -1;
        CUnstructuredSimulation* simulation = shown(SELKA, &view);
        const qint64 id = simulation->createBlockFromCGNS(file);
        CUnstructuredBlock* block = blockOf(simulation, id);
        // Has to be set before DrawBC(), which picks the display type of the walls by it.
        block->setParameter(QStringLiteral("Is2D"), flat, false);
        // Three different types are used: 0 is the wall, while 4 and 1 both count as open. A rule
        // that hid only type 4 would leave the outlet visible.
        const qint64 wall = block->createBC(QStringLiteral("Wall_body"), 0, false);
        const qint64 open = block->createBC(QStringLiteral("inlet"), 4, false);
        const qint64 far = block->createBC(QStringLiteral("outlet"), 1, false);
        block->createSelectable(-1);
        // Puts each face into a state that is wrong for the result, visible and drawn as nodes.
        // The comparison then passes only if DrawBC() itself hides the open faces and sets the
        // display type of the wall.
        for (ISelectable* face : SelectableManager()->getSelectableList(view, simulation->getId(), 2, false)) {
            face->setDisplayType(DISPLAY_NODES, false);
            face->setVisible(true, false);
        }
        simulation->DrawBC({wall, open, far}, id);
        const int shape = flat ? int(DISPLAY_WIREFRAME) : int(DISPLAY_SHADED);
        QCOMPARE(facesOf(block, view), (QStringList{QStringLiteral("Wall_body:shown:%1").arg(shape),
                                                    QStringLiteral("inlet:hidden"), QStringLiteral("outlet:hidden")}));
        // An id that names no block changes nothing.
        simulation->DrawBC({wall}, id + 100);
    }

    // ---- Solutions -----------------------------------------------------------------------

    void solutionsOfALevel()
    {
        const QString file = writeCase(QStringLiteral("solution.cgns"), runfolders::TYPED);
        CUnstructuredSimulation* simulation = shown(SELKA);
        simulation->createBlocksWithBCs(file, file, {}, {});
        const qint64 id = simulation->getId();
        // Loads the file as time level 7 under the name "source". The list of files read and this
        // name are kept apart, which getFileNameList() and getFileName() show below.
        QVERIFY(simulation->updateComputationalData({file}, QStringLiteral("source"), 7));
        const QStringList names{"X", "Y", "Z", "Density", "Pressure"};
        QVector<long long> variables;
        for (int index = 0; index < names.size(); ++index) {
            const long long variable = VariableManager()->searchVariable(id, names[index], POSITION_NODES);
            // Names the variable in the failure message, since the loop would otherwise not tell
            // which of the five was not found.
            QVERIFY2(variable >= 0, qPrintable(names[index]));
            variables << variable;
            ISolution* solution = SolutionManager()->getSolution(variable, id, 1, 7.0, kWhole1, kWhole2);
            auto* cgns = dynamic_cast<CSolutionCGNS*>(solution);
            QVERIFY(cgns);
            // The solution index counts from 0 in the order of the names: X, Y and Z are 0 to 2,
            // Density is 3 and Pressure is 4.
            QCOMPARE(cgns->getSolutionIndex(), (long long)(index));
            QCOMPARE(cgns->getFileNameList(), QStringList{file});
            QCOMPARE(cgns->getFileName(), QStringLiteral("source"));
            // The last vertex of the cube lies at (1, 1, 1).
            const double expected[5] = {1.0, 1.0, 1.0, runfolders::density(1, 1, 1, 0), runfolders::pressure(1, 1, 1, 0)};
            // Index 26 is the last of 3 x 3 x 3 = 27 vertices counted from 0. The coordinates are
            // 1 there, and the other two values come from the same functions that the fixture
            // offers for its fields.
            QCOMPARE(cgns->getScalar(26), expected[index]);
            // The caller gives back each solution it gets from the manager, once it has finished
            // reading it.
            solution->Dispose();
        }
        // Nothing at item 2 or at another time code.
        QVERIFY(!SolutionManager()->getSolution(variables[3], id, 2, 7.0, kWhole1, kWhole2));
        // The next level finds the variables again.
        const QVector<long long> before = VariableManager()->getVariableIdList(id, false);
        QVERIFY(simulation->updateComputationalData({file}, file, 8));
        QCOMPARE(VariableManager()->getVariableIdList(id, false), before);
        // Uses the Pressure id found at level 7 with time code 8, which works only if both levels
        // share their variables.
        ISolution* next = SolutionManager()->getSolution(variables[4], id, 1, 8.0, kWhole1, kWhole2);
        QVERIFY(dynamic_cast<CSolutionCGNS*>(next));
        next->Dispose();
    }

    // ---- Boundary-condition names ------------------------------------------------------------

    void bcNameLimit_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("listed");
        // The three names use different letters so that their order is known after sorting: b, c,
        // d.
        const QString n32 = QString(32, QLatin1Char('b'));
        const QString n33 = QString(33, QLatin1Char('c'));
        const QString n40 = QString(40, QLatin1Char('d'));
        QTest::newRow("32 characters pass") << QStringList{n32, "wall"} << QStringList{};
        // An entry holds the name and the start of what follows it in the message; bcNameLimit()
        // adds the opening quote and " characters)". Only the name that is too long is listed, not
        // n32 beside it.
        QTest::newRow("33 characters are refused") << QStringList{n32, n33} << QStringList{n33 + "\" (33"};
        // The entries must be given in sorted order, here c before d, because bcNameLimit() sorts
        // the lines of the message but not this list.
        QTest::newRow("two long names, one line each") << QStringList{n40, n33}
                                                       << QStringList{n33 + "\" (33", n40 + "\" (40"};
        QTest::newRow("no names") << QStringList{} << QStringList{};
    }

    void bcNameLimit()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, listed);
        // Must exist before the call, as it answers the message box and records it as
        // "title|text"; without it the box would wait for a user.
        CBoxAnswers boxes;
        // True means that no name is too long. The names go in as a set, so repeats collapse and
        // the order in which they are reported is not fixed.
        QCOMPARE(CUnstructuredSimulation::validateBCNames(QSet<QString>(names.begin(), names.end())),
                 listed.isEmpty());
        if (listed.isEmpty()) {
            QVERIFY(boxes.texts.isEmpty());
            return;
        }
        // One box covers all the names that are too long, rather than one box for each.
        QCOMPARE(boxes.texts.size(), 1);
        const QString text = boxes.texts.first();
        QVERIFY(text.startsWith(QStringLiteral(
            "Invalid BC Names|The following BC names exceed 32 characters and are not valid:\n\n")));
        QVERIFY(text.endsWith(QStringLiteral("\nPlease rename these boundary conditions in Pointwise or your mesh "
                                             "generation tool to be 32 characters or less, then re-import the "
                                             "grid.")));
        // Keeps just the lines with a bullet, which drops the introduction and the closing advice,
        // and sorts them since a set has no order of its own.
        QStringList lines = text.split(QLatin1Char('\n')).filter(QStringLiteral("\u2022 \""));
        lines.sort();
        QStringList expected;
        for (const QString& name : listed)
            expected << QStringLiteral("\u2022 \"%1 characters)").arg(name);
        QCOMPARE(lines, expected);
    }

    // ---- Grid imports --------------------------------------------------------------------

    void starCDImport_data()
    {
        QTest::addColumn<QByteArray>("inp");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("block");
        QTest::addColumn<QStringList>("bcs");
        QTest::addColumn<bool>("grid");
        // Traced line by line: "*set" is no region; 1 and 2 give wing and inflow; 3 repeats wing
        // and is dropped; 4 starts with a blank and "rdef" is in small letters, so both are
        // skipped. A bare "RDEF" has no comma and is itself the last field, hence a BC named RDEF.
        // Region 6 keeps its trailing blank. The order is that of the file, not sorted, and the
        // word WALL does not make a wall: the type comes out as 4.
        QTest::newRow("regions, a repeat, a line with a blank first")
            << QByteArray("*set\nRDEF,1,WALL,wing\nRDEF,2,INLET,inflow\nRDEF,3,WALL,wing\n RDEF,4,INLET,skip\n"
                          "rdef,5,X,lower\nRDEF\nRDEF,6,OUT,out \n")
            << "wing" << "wing" << QStringList{"wing:4", "inflow:4", "RDEF:4", "out :4"} << true;
        QTest::newRow("no region lines") << QByteArray("VRTX\nCELL\n") << "bare" << "bare" << QStringList{} << true;
        // The carriage return must not end up in the name "hull". The vertex file is found by
        // replacing only the last suffix, while the block name stops at the first dot, so
        // "case.mesh" gives the block "case".
        QTest::newRow("CRLF lines; case.mesh.inp looks for case.mesh.vrt")
            << QByteArray("RDEF,1,WALL,hull\r\n") << "case.mesh" << "case" << QStringList{"hull:4"} << true;
        QTest::newRow("no vertex file: a block without grid") << QByteArray("RDEF,1,WALL,hull\n") << "novrt"
                                                              << "novrt" << QStringList{"hull:4"} << false;
    }

    void starCDImport()
    {
        QFETCH(QByteArray, inp);
        QFETCH(QString, base);
        QFETCH(QString, block);
        QFETCH(QStringList, bcs);
        QFETCH(bool, grid);
        const QString folder = path(QStringLiteral("starcd"));
        // The last argument decides whether a vertex file is written beside the input file.
        QVERIFY(runfolders::writeStarCD(folder, base, inp, grid));
        qint64 view = -1;
        CUnstructuredSimulation* simulation = shown(DRAVO, &view);
        const QString name = simulation->getName();
        // Set up before the import, because importStarCDFile() opens the file dialog itself and
        // does not return until it is answered. The object is held until the end of the test.
        const std::unique_ptr<CModalAnswer> chooser = answerFileDialog(QDir(folder).filePath(base + ".inp"));
        QVERIFY(simulation->importStarCDFile());
        // Shows that the dialog did appear, so the import cannot have passed by some other way.
        QVERIFY(chooser->m_answered);
        const QVector<CItem*> blocks = simulation->getItemList(0);
        QCOMPARE(blocks.size(), 1);
        auto* made = dynamic_cast<CUnstructuredBlock*>(blocks.first());
        QCOMPARE(made->getName(0), block);
        // The path of the vertex file is stored in every row, also in the one where that file does
        // not exist.
        QCOMPARE(made->getParameterString(QStringLiteral("Grid.AbsoluteFileName"), QString()),
                 QDir(folder).filePath(base + ".vrt"));
        QCOMPARE(bcsOf(made), bcs);
        // One face per BC is made in the view as part of the import.
        QCOMPARE(SelectableManager()->getSelectableList(view, simulation->getId(), 2, false).size(), bcs.size());
        QCOMPARE(!gridOf(simulation->getId(), made->getItemId(), -1.0).file.isEmpty(), grid);
        // The case keeps its name.
        QCOMPARE(simulation->getName(), name);

        // A cancelled chooser makes nothing.
        const std::unique_ptr<CModalAnswer> cancel = answerFileDialog(QString());
        // An empty answer stands for a cancelled dialog. The one item counted is the block of the
        // first import, so that one is kept and no second is added.
        QVERIFY(!simulation->importStarCDFile());
        QCOMPARE(simulation->getItemCount(), qint64(1));
    }

    // Files of another kind refused from their heads, in their own terms,
    // before anything is read whole (nothing is made).
    void starCDFilesOfAnotherKind_data()
    {
        QTest::addColumn<QString>("replaced");
        QTest::addColumn<QString>("with");
        QTest::addColumn<QString>("reason");
        QTest::newRow("vertex file of zero bytes")
            << "vrt" << "zeros" << "its first line is not that of vertex 1";
        QTest::newRow("vertex file that is a CGNS file")
            << "vrt" << "cgns" << "it is a CGNS file, not a STAR CD vertex file";
        QTest::newRow("input file of zero bytes")
            << "inp" << "zeros" << "it is not a text file (it holds zero bytes)";
    }

    void starCDFilesOfAnotherKind()
    {
        QFETCH(QString, replaced);
        QFETCH(QString, with);
        QFETCH(QString, reason);
        const QString folder = path(QStringLiteral("starcd-other"));
        // A complete case is written first and then one of its files is replaced, so the refusal
        // can only be due to that file.
        QVERIFY(runfolders::writeStarCD(folder, QStringLiteral("case"), QByteArray("RDEF,1,WALL,hull\n")));
        const QString file = QDir(folder).filePath(QStringLiteral("case.") + replaced);
        // QFile::copy() does not overwrite, so the file has to be gone before another is put in
        // its place.
        QVERIFY(QFile::remove(file));
        if (with == QLatin1String("cgns")) {
            QVERIFY(QFile::copy(QStringLiteral(ORVEL_TESTDATA_DIR "/cgns/multi.cgns"), file));
        } else {
            QFile zeros(file);
            // Growing an empty file with resize() fills it with zeros, here 1 MiB (1048576 bytes).
            QVERIFY(zeros.open(QIODevice::WriteOnly) && zeros.resize(1LL << 20));
        }
        CUnstructuredSimulation* simulation = shown(DRAVO);
        const qint64 items = simulation->getItemCount();
        const std::unique_ptr<CModalAnswer> chooser = answerFileDialog(QDir(folder).filePath("case.inp"));
        CBoxAnswers boxes;
        QVERIFY(!simulation->importStarCDFile());
        // The user picks case.inp in each row, but the message names the file that was refused,
        // which is case.vrt in the two vertex rows.
        const QString expected = QStringLiteral("Import ZORI|Failed to open the selected file\n"
                                                "%1 (taken for a STAR CD file): %2")
                                     .arg(QDir::toNativeSeparators(file), reason);
        QCOMPARE(boxes.texts, QStringList{expected});
        // The refusal comes before a block is made, so the case is left with the items it had.
        QCOMPARE(simulation->getItemCount(), items);
    }

    void cgnsGridImport_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("Selka") << int(SELKA);
        QTest::newRow("Dravo") << int(DRAVO);
    }

    void cgnsGridImport()
    {
        QFETCH(int, kind);
        const QString folder = path(QStringLiteral("grids"));
        // path() makes no folders, and the mesh is written straight into this one.
        QDir().mkpath(folder);
        const QString file = QDir(folder).filePath(QStringLiteral("wing.grid.cgns"));
        // cgnslib writes names of up to 32 characters: the longest pass.
        const QString longName = QString(32, QLatin1Char('w'));
        QVERIFY(cgnsfixtures::writeMesh(
            file, {runfolders::piece(2, 0, {"inlet", longName}, 0.0, runfolders::TYPED, 0.0, "a"),
                   runfolders::piece(2, 1, {"outlet"}, 0.0, runfolders::TYPED, 0.0, "b")}));
        CUnstructuredSimulation* simulation = shown(kind);
        CBoxAnswers boxes;
        QVERIFY(simulation->importCgnsFile(file));
        QVERIFY(boxes.texts.isEmpty());
        const QString suffix = kind == SELKA ? "-Selka" : "-Dravo";
        // The case name loses only the last suffix, "wing.grid.cgns" giving "wing.grid", and gets
        // the solver's name added. Block names made from files stop at the first dot instead.
        QCOMPARE(simulation->getName(), "wing.grid" + suffix);
        QCOMPARE(simulation->getToolTip(), file);
        // For an imported grid the directory is the path of the file itself, while the recent
        // directory in the preferences is the folder that holds it.
        QCOMPARE(simulation->getDirectory(), file);
        QCOMPARE(Preferences()->getRecentDirectory(), folder);
        const QVector<CItem*> blocks = simulation->getItemList(0);
        QCOMPARE(blocks.size(), 2);
        // The long name has exactly 32 characters and is kept whole; a shortened one would fail
        // here.
        QCOMPARE(bcsOf(dynamic_cast<CUnstructuredBlock*>(blocks[0])), (QStringList{"inlet:4", longName + ":4"}));
        // A grid import adds no time level, so there is no time code to step through.
        QCOMPARE(simulation->getTimeCodeCount(), qint64(0));
        // "Directory" names a file: no further levels can be found.
        QVERIFY(!simulation->loadAdditionalTransientData());

        // A path that names no file: nothing set.
        CUnstructuredSimulation* other = shown(kind);
        const QString name = other->getName();
        // A path to nothing and a path to a folder are refused alike. The box list was still empty
        // after the successful import, so it must hold exactly these two messages.
        QVERIFY(!other->importCgnsFile(QDir(folder).filePath(QStringLiteral("gone.cgns"))));
        QVERIFY(!other->importCgnsFile(folder));
        const QString refusal = QStringLiteral("Import CGNS Files Error|The selected file does not exist or is invalid.");
        QCOMPARE(boxes.texts, (QStringList{refusal, refusal}));
        QCOMPARE(other->getName(), name);
        QCOMPARE(other->getItemCount(), qint64(0));
    }

    void cgnsGridChooser()
    {
        const QString folder = path(QStringLiteral("chooser"));
        QDir().mkpath(folder);
        const QString file = QDir(folder).filePath(QStringLiteral("plain.cgns"));
        QVERIFY(cgnsfixtures::writeMesh(file, {runfolders::piece(2, 0, kBCs, 0.0, runfolders::MIXED)}));
        // The chooser variant is called on the Selka class, so the case that shown() returns is
        // cast to it.
        auto* simulation = dynamic_cast<CSelkaSimulation*>(shown(SELKA));
        const std::unique_ptr<CModalAnswer> cancel = answerFileDialog(QString());
        // Cancelling gives false and leaves the case empty, and the same case can then be used for
        // a real import.
        QVERIFY(!simulation->importCgnsFiles());
        QCOMPARE(simulation->getItemCount(), qint64(0));
        const std::unique_ptr<CModalAnswer> chooser = answerFileDialog(file);
        QVERIFY(simulation->importCgnsFiles());
        QCOMPARE(simulation->getName(), QStringLiteral("plain-Selka"));
        // Read from the mixed layout through the import, the boundaries are the same as in
        // blockFromOneZone(): sorted, with walls found by name.
        QCOMPARE(bcsOf(dynamic_cast<CUnstructuredBlock*>(simulation->getItemList(0).value(0))),
                 (QStringList{"Wall_body:0", "inlet:4", "outlet:4"}));
    }

    // ---- Log items ------------------------------------------------------------------------

    void logItems_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("Selka") << int(SELKA);
        QTest::newRow("Dravo") << int(DRAVO);
    }

    void logItems()
    {
        QFETCH(int, kind);
        const QString file = path(QStringLiteral("logs/residual.dat"));
        QVERIFY(runfolders::writeLog(file, 5));
        qint64 view = -1;
        CUnstructuredSimulation* simulation = shown(kind, &view);
        const qint64 id = simulation->createLogItem(QStringLiteral("residual"), file);
        auto* item = dynamic_cast<CUnstructuredLogItem*>(simulation->getItem(id, -1));
        QVERIFY(item);
        // Log items have type 1 and blocks type 0, so getItemList(0) does not return them.
        QCOMPARE(item->getItemType(), qint64(1));
        QCOMPARE(item->getName(0), QStringLiteral("residual"));
        QCOMPARE(item->getParameterString(QStringLiteral("LogName"), QString()), QStringLiteral("residual"));
        QCOMPARE(item->getLogFileName(), file);
        QVERIFY(item->getMainSelectable(view));
        QCOMPARE(item->getLogColumnNameList(), (QStringList{"step", "residual", "lift"}));
        QCOMPARE(item->getLogSampleCount(), qint64(5));
        // By row, as the tabular data filter and the log dock read them.
        QCOMPARE(item->getLogTextData().size(), 5);
        // The text table keeps each field as it is written in the file, "1.000e+00" included, and
        // the number table holds the same rows converted. Both count rows from 0, so row 4 is step
        // 5.
        QCOMPARE(item->getLogTextData().value(0), (QStringList{"1", "1.000e+00", "0.1"}));
        QCOMPARE(item->getLogNumberData().value(4), (QVector<double>{5, 0.2, 0.5}));
        // The tabular filter reads a column as one value per step.
        auto* filter = new CTabularDataFilter(view, simulation->getId(), id, false);
        // Column 1 is the residual, and rows 0 to 4 with both ends included give five values. They
        // are 1 divided by the step; one third reads 0.3333 because the log holds only four
        // digits.
        QCOMPARE(filter->getSampleData(qint64(1), QPoint(0, 4), false),
                 (QVector<double>{1.0, 0.5, 0.3333, 0.25, 0.2}));
        DataFilterManager()->clearDataFilters();
        // Three columns mean valid indexes 0 to 2. An index past the end or below zero is answered
        // with false.
        QVERIFY(item->isLogColumnNumber(2));
        QVERIFY(!item->isLogColumnNumber(3));
        QVERIFY(!item->isLogColumnNumber(-1));
        // A failed read keeps the table.
        QVERIFY(QFile::remove(file));
        // The read reports failure, but the five samples read earlier stay, so a log file that
        // disappears does not empty what is already shown.
        QVERIFY(!item->readLogFile());
        QCOMPARE(item->getLogSampleCount(), qint64(5));

        // A log item of a missing file is empty.
        const qint64 empty = simulation->createLogItem(QStringLiteral("none"), path(QStringLiteral("logs/none")));
        auto* none = dynamic_cast<CUnstructuredLogItem*>(simulation->getItem(empty, -1));
        // The item is made even though its file is missing. With no columns at all, index 0 is out
        // of range too and gives false.
        QCOMPARE(none->getLogSampleCount(), qint64(0));
        QVERIFY(none->getLogColumnNameList().isEmpty());
        QVERIFY(!none->isLogColumnNumber(0));
    }
};

} // namespace tst_unstructuredresults

using tst_unstructuredresults::TestUnstructuredResults;

// Supplies main(), which builds the Qt application before the test object. That order matters
// because widgets, such as the dialogs answered here, need an application. The moc output is
// included below since the Q_OBJECT class is declared in this source file rather than in a header.
QTEST_MAIN(TestUnstructuredResults)
#include "tst_unstructuredresults.moc"
