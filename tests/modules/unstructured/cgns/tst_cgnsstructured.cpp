// Structured CGNS cases: the import plan (its errors, single files and
// series), the import (blocks, coordinates and flow solutions against VTK's
// vtkCGNSReader, boundary patches from point ranges and families, the skipped
// point sets, the first display and a re-import), the refresh, and the CGNS
// modules (categories, hidden actions, the Analyze entry with its folder,
// boxes and questions). Files are written here with the real cgnslib and
// checked with cgnscheck; the ranges a writer would refuse are edited in with
// h5py afterwards.
#include "core/debugger.h"
#include "core/preferences.h"
#include "dialogs/filebrowser.h"
#include "io/dataservices.h"
#include "model/grid.h"
#include "model/gridmanager.h"
#include "model/solution.h"
#include "model/solutionmanager.h"
#include "modules/plot3d/block.h"
#include "modules/plot3d/boundarysurfaceselectable.h"
#include "modules/unstructured/cgns/cgnscommon.h"
#include "modules/unstructured/cgns/cgnsmodule.h"
#include "modules/unstructured/cgns/cgnsstructmodule.h"
#include "modules/unstructured/cgns/cgnsstructsimulation.h"
#include "modules/unstructured/cgns/cgnsunstructmodule.h"
#include "modules/unstructured/cgns/cgnsunstructsimulation.h"
#include "render/surfacedrawable.h"
#include "selectables/selectablemanager.h"
#include "simulation/filters/forceintegrationdatafilter.h"
#include "simulation/filters/timehistorydatafilter.h"
#include "simulation/modulemanager.h"
#include "simulation/selectable.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"
#include "support/boxanswers.h"
#include "support/peers.h"
#include "support/runfolders.h"
#include "support/structuredcgnsfiles.h"
#include "support/stubmainwindow.h"
#include "variables/variable.h"
#include "variables/variablemanager.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cgnslib.h>

#include <cmath>
#include <memory>

namespace tst_cgnsstructured {

using namespace structuredcgnsfiles;

// cgnscheck's errors; empty when it found none.
QString cgnsCheckErrors(const QString& path)
{
    // An empty result means that the file passed. A tool that did not run returns a text as well,
    // so a comparison with QString() also fails when cgnscheck is missing.
    QProcess check;
    check.start(QStringLiteral("cgnscheck"), {path});
    if (!check.waitForFinished(60000))
        return QStringLiteral("cgnscheck did not run");
    // Both streams are joined, so a message is found whichever of them it was written to.
    const QString out = QString::fromUtf8(check.readAllStandardOutput() + check.readAllStandardError());
    // The line break in the search text matters: without it "10 errors" would match "0 errors" and
    // a bad file would pass.
    if (out.contains(QLatin1String("\n0 errors")) || !out.contains(QLatin1String("ERROR")))
        return QString();
    return out;
}

// Runs /usr/bin/python3 on a script beside this file; its JSON output.
QJsonDocument runPython(const QString& script, const QStringList& arguments, QString* error)
{
    // Text that is not JSON gives a null document, and its array() is empty. The callers therefore
    // check the error text or the number of entries before they read values.
    QProcess process;
    // ORVEL_SOURCE_DIR is a string literal joined to the path when compiling. The script name may
    // climb out of the folder, as "../../support/numpy_wall_force.py" does to reach tests/support.
    process.start(QStringLiteral("/usr/bin/python3"),
                  QStringList{QStringLiteral(ORVEL_SOURCE_DIR "/tests/modules/unstructured/") + script} + arguments);
    // The error text is written on failure and otherwise left as it was, so a caller has to pass
    // in an empty string and can test it afterwards.
    if (!process.waitForFinished(120000) || process.exitCode() != 0) {
        *error = QString::fromUtf8(process.readAllStandardError());
        return {};
    }
    return QJsonDocument::fromJson(process.readAllStandardOutput());
}

// The CGNS_ENUMV macro is needed because cgnslib can be built with a prefix on its enumeration
// names. The plain names would not compile with such a build.
const int kWallHeat = CGNS_ENUMV(BCWallViscousHeatFlux);
const int kSymmetry = CGNS_ENUMV(BCSymmetryPlane);
const int kUser = CGNS_ENUMV(BCTypeUserDefined);
const int kFarfield = CGNS_ENUMV(BCFarfield);
const int kWall = CGNS_ENUMV(BCWall);
const int kInflow = CGNS_ENUMV(BCInflow);

// "Density" and "density" differ in case alone. The import must keep them as two variables, the
// first under the name R and the second under its own name.
const QStringList kFields = {QStringLiteral("Density"), QStringLiteral("MomentumX"), QStringLiteral("MomentumY"),
                             QStringLiteral("MomentumZ"), QStringLiteral("EnergyStagnationDensity"),
                             QStringLiteral("density")};

// Two zones: zone 1 (5 x 4 x 3) with a BC on each face kind, family BCs
// both ways, a point list and a volume range; zone 2 (3 x 3 x 2) with a
// range given from its high corner (made reversed later) and one edited past
// its nodes.
SFileSpec multiZone()
{
    // The numbers are node counts, not cell counts: this zone has 60 nodes. The ranges below count
    // nodes from 1 in the same way.
    SZoneSpec first{IVector3D(5, 4, 3), kFields};
    // Six numbers are a low and a high corner: {1, 1, 1, 1, 4, 3} is the face I = 1 with J from 1
    // to 4 and K from 1 to 3. With the list flag the numbers are single points, so the nine of
    // "listed" are three points. "volume" spans the whole zone and lies on no single face.
    first.boundaries = {
        {"heated", kWallHeat, {1, 1, 1, 1, 4, 3}},
        {"mirror", kSymmetry, {1, 4, 1, 5, 4, 3}},
        {"custom", kUser, {1, 1, 1, 5, 4, 1}},
        {"wingFamily", kFarfield, {5, 1, 1, 5, 4, 3}, false, "wing"},
        {"outerFamily", kWall, {1, 1, 1, 5, 1, 3}, false, "outer"},
        {"listed", kWall, {1, 1, 3, 2, 1, 3, 3, 1, 3}, true},
        {"volume", kInflow, {1, 1, 1, 5, 4, 3}},
    };
    // Both ranges are valid as they are written here, so the file can first pass cgnscheck.
    // initTestCase() then turns the corners of one around and moves the end of the other.
    SZoneSpec second{IVector3D(3, 3, 2), kFields};
    second.boundaries = {
        {"reversed", kWall, {1, 1, 2, 3, 3, 2}},
        {"beyond", kWall, {1, 1, 1, 3, 3, 1}},
    };
    SFileSpec spec{{first, second}};
    // The families contradict the types written with the two conditions: "wingFamily" is a far
    // field in the family "wing", which is a wall, and "outerFamily" is the reverse. This shows
    // which of the two decides the label and which the wall flag.
    spec.families = {{"wing", kWall}, {"outer", kFarfield}};
    spec.angleOfAttack = 5.0;   // degrees, as the library reads a unitless angle
    return spec;
}

// One zone of 9 x 5 x 3 nodes around a quarter of a cylinder of radius 0.5
// (I round it from the x axis to the y axis, J away from it, K along the
// span): a left-handed block, or with I reversed a right-handed one, with a
// vertex field "Pressure" of 2 + x - 0.5 y + 0.25 z and the BC "wall" on
// its J = 1 face.
bool writeQuarterCylinder(const QString& path, bool reversed)
{
    // 9 * 5 * 3 = 135 nodes, one entry for each in all four arrays.
    const int ni = 9, nj = 5, nk = 3, count = ni * nj * nk;
    QVector<double> x(count), y(count), z(count), p(count);
    for (int k = 0; k < nk; ++k)
        for (int j = 0; j < nj; ++j)
            for (int i = 0; i < ni; ++i) {
                const int n = i + ni * (j + nj * k);
                // Eight equal steps over a quarter turn. Reversing runs the same angles backwards,
                // so the body, its surface and its pressure stay the same while the handedness of
                // the block changes.
                const double theta = 0.5 * M_PI * (reversed ? ni - 1 - i : i) / (ni - 1);
                // The radii are 0.5, 0.6, 0.9, 1.4 and 2.1. The spacing is not uniform, and j = 0
                // lies on the body.
                const double r = 0.5 + 0.1 * j * j;
                x[n] = r * std::cos(theta);
                y[n] = r * std::sin(theta);
                z[n] = 0.75 * k;
                p[n] = 2.0 + x[n] - 0.5 * y[n] + 0.25 * z[n];
            }
    int fn = 0, base = 0, zone = 0, c = 0, solution = 0, field = 0, bc = 0;
    // For a structured zone in three dimensions cgnslib expects nine sizes: the node counts, the
    // cell counts, each one less, and three zeros.
    cgsize_t size[9] = {ni, nj, nk, ni - 1, nj - 1, nk - 1, 0, 0, 0};
    cgsize_t range[6] = {1, 1, 1, ni, 1, nk};
    // Each step runs only when all before it succeeded. The first failure skips the rest, so the
    // message printed below is that of the call that failed.
    bool ok = cg_open(path.toUtf8().constData(), CG_MODE_WRITE, &fn) == CG_OK;
    ok = ok && cg_base_write(fn, "Base", 3, 3, &base) == CG_OK;
    ok = ok && cg_zone_write(fn, base, "Zone1", size, CGNS_ENUMV(Structured), &zone) == CG_OK;
    ok = ok && cg_coord_write(fn, base, zone, CGNS_ENUMV(RealDouble), "CoordinateX", x.data(), &c) == CG_OK;
    ok = ok && cg_coord_write(fn, base, zone, CGNS_ENUMV(RealDouble), "CoordinateY", y.data(), &c) == CG_OK;
    ok = ok && cg_coord_write(fn, base, zone, CGNS_ENUMV(RealDouble), "CoordinateZ", z.data(), &c) == CG_OK;
    ok = ok && cg_sol_write(fn, base, zone, "FlowSolution", CGNS_ENUMV(Vertex), &solution) == CG_OK;
    ok = ok && cg_field_write(fn, base, zone, solution, CGNS_ENUMV(RealDouble), "Pressure", p.data(), &field) == CG_OK;
    ok = ok && cg_boco_write(fn, base, zone, "wall", CGNS_ENUMV(BCWall), CGNS_ENUMV(PointRange), 2, range, &bc) == CG_OK;
    // The message is fetched before cg_close(), which is a library call of its own and could
    // replace it.
    if (!ok)
        qWarning("cgnslib: %s", cg_get_error());
    cg_close(fn);
    return ok;
}

struct SDispose
{
    // A solution is given back with Dispose() and not with delete. As the deleter of a unique_ptr
    // this also happens when a failed check leaves the test early.
    void operator()(ISolution* s) const
    {
        if (s)
            s->Dispose();
    }
};
using Solution = std::unique_ptr<ISolution, SDispose>;

// A selectable showing one block surface of an item (the drawable owned).
class CBlockSurfaceSelectable : public CSelectable
{
public:
    // The drawable has to know its selectable and be in the list before the selectable is
    // registered, so that the manager never lists one that is still incomplete.
    CBlockSurfaceSelectable(qint64 simulationId, qint64 viewId, qint64 itemId, CSurfaceDrawable* drawable)
        : CSelectable(1, simulationId, viewId, itemId, false)
    {
        drawable->setSelectable(this);
        m_drawables.append(drawable);
        SelectableManager()->addSelectable(this);
    }
    // Takes the object out of the manager again. Deleting it is therefore enough and leaves no
    // dangling entry in the lists.
    ~CBlockSurfaceSelectable() override { unregister(); }
    // The test uses this selectable in one view, so no copy is offered for another.
    ISelectable* createDuplicate(qint64, qint64) override { return nullptr; }
};

// ---- The test -------------------------------------------------------------------

class TestCgnsStructured : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    CStubMainWindow m_window;
    // Raised before each use, here by document() and by the analyses in analyzeFolders(), so every
    // document gets a view to itself.
    qint64 m_nextView = 700;
    // Set once in initTestCase() and read by many tests. It names the file after its ranges were
    // edited, so tests must not write to it.
    QString m_multi;   // the two-zone file, edited

    QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

    // Writes several files into one folder, as a series needs them. The first failure ends the
    // work with an empty string, which the callers check.
    QString folderWith(const QString& name, const QVector<QPair<QString, SFileSpec>>& files)
    {
        const QString folder = path(name);
        if (!QDir().mkpath(folder))
            return QString();
        for (const auto& file : files)
            if (!writeFile(folder + QLatin1Char('/') + file.first, file.second))
                return QString();
        return folder;
    }

    // A new, empty document in a view of its own. It is registered because the tests find its
    // variables, solutions and view through its id. The tests do not delete it: the views are
    // removed in cleanupTestCase().
    CCgnsStructSimulation* document()
    {
        auto* simulation = new CCgnsStructSimulation;
        SimulationManager()->addSimulation(simulation, ++m_nextView);
        return simulation;
    }

    // One value of a variable at a node, counted from 0. The time of -1 is for cases without time
    // levels. When there is no solution the result is NaN, which no comparison in these tests
    // accepts.
    static double read(const CCgnsStructSimulation* s, const QString& name, qint64 block, qint64 node,
                       double time = -1.0)
    {
        const qint64 variable = VariableManager()->searchVariable(s->getId(), name, POSITION_NODES);
        // The upper corner of 32000 lies far beyond every block used here, so the request covers
        // the whole block without knowing its size.
        const Solution solution(SolutionManager()->getSolution(variable, s->getId(), block, time, IVector3D(1, 1, 1),
                                                               IVector3D(32000, 32000, 32000)));
        return solution ? solution->getScalar(node) : std::nan("");
    }

    // The debug log written while the work runs, at level 2.
    template <class Work>
    QString logOf(Work work)
    {
        // The log file is set before the level is raised, so that the first message already goes
        // there. Afterwards both are put back to no file and level 0, not to what they were
        // before.
        const QString log = path(QStringLiteral("debug.log"));
        Debugger()->setFileName(log);
        Preferences()->setParameter(QStringLiteral("Data.DebugLevel"), 2LL, 0LL);
        work();
        Debugger()->setFileName(QString());
        Preferences()->setParameter(QStringLiteral("Data.DebugLevel"), 0LL, 0LL);
        QFile file(log);
        // A log that cannot be opened gives an empty string, so a test that looks for a message
        // fails at its own check.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        installDataServices();
        SelectableManager();
        WidgetManager()->addWidget(&m_window, WIDGET_MAIN_WINDOW);
        const QString folder = folderWith(QStringLiteral("multi"), {{QStringLiteral("case.cgns"), multiZone()}});
        QVERIFY(!folder.isEmpty());
        m_multi = folder + QStringLiteral("/case.cgns");
        // The file is checked before the edit below, while it still is what the library wrote.
        QCOMPARE(cgnsCheckErrors(m_multi), QString());
        // A range from the high corner, and one past the zone's nodes.
        QString error;
        // After the file come groups of three: the kind of edit, the path of the node and the new
        // value. "reversed" then runs from (3, 3, 2) down to (1, 1, 2), and "beyond" reaches J = 7
        // in a zone with three nodes in J.
        runPython(QStringLiteral("edit_cgns_nodes.py"),
                  {m_multi, QStringLiteral("range"), QStringLiteral("Base/Zone2/ZoneBC/reversed"),
                   QStringLiteral("3,3,2,1,1,2"), QStringLiteral("range"), QStringLiteral("Base/Zone2/ZoneBC/beyond"),
                   QStringLiteral("1,1,1,3,7,1")},
                  &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    // Runs before every test function and every data row, so a file that was written again under
    // the same name is read afresh.
    void init() { CgnsCommon::clearCaseFileMetadataCache(); }

    void cleanupTestCase()
    {
        // The answerers are lambdas that refer to local variables of a test. A failed check leaves
        // the test before it clears its own, so it is cleared here too.
        CFileBrowser::setAnswerer(nullptr);
        WidgetManager()->removeWidget(&m_window);
        // Taken as a copy, because removing a view changes the list that is being walked.
        const QVector<qint64> views = SimulationManager()->getViewIdList();
        for (qint64 view : views)
            SimulationManager()->removeView(view);
    }

    // ---- Plan ------------------------------------------------------------------

    void planErrors_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("error");
        // "missing" has no branch in planErrors(), so the path stays one that was never written.
        QTest::newRow("missing file") << "missing" << "The selected CGNS file does not exist.";
        QTest::newRow("2-D file") << "planar"
                                  << "This CGNS file is 2-D (CellDimension 2, PhysicalDimension 3). The structured "
                                     "CGNS reader supports 3-D grids only.";
        // The file and why it cannot be read (%1: the file).
        QTest::newRow("unreadable") << "garbage"
                                    << "Failed to read the structured CGNS grid.\n%1 (taken for a CGNS file): it "
                                       "starts with neither an HDF5 signature nor an ADF header";
        QTest::newRow("no zones") << "empty" << "The structured CGNS file has no zones.";
    }

    void planErrors()
    {
        QFETCH(QString, file);
        QFETCH(QString, error);
        const QString folder = path(QStringLiteral("errors"));
        QVERIFY(QDir().mkpath(folder));
        // The default target. Each branch below replaces it and writes the file that goes with its
        // row.
        QString target = folder + QStringLiteral("/missing.cgns");
        if (file == QLatin1String("planar")) {
            target = folder + QStringLiteral("/planar.cgns");
            // The 2 after the zones is the cell dimension that the expected message names, and the
            // third zone size of 1 makes the zone flat.
            SFileSpec planar{{SZoneSpec{IVector3D(4, 3, 1), {}}}, 2};
            QVERIFY(writeFile(target, planar));
        } else if (file == QLatin1String("garbage")) {
            target = folder + QStringLiteral("/garbage.cgns");
            QFile out(target);
            QVERIFY(out.open(QIODevice::WriteOnly));
            // Plain bytes with no header. The size rules out that the file is refused just for
            // being empty.
            out.write(QByteArray(4096, 'x'));
        } else if (file == QLatin1String("empty")) {
            target = folder + QStringLiteral("/empty.cgns");
            QVERIFY(writeFile(target, SFileSpec{{}}));
        }
        const CCgnsStructSimulation::SImportPlan plan = CCgnsStructSimulation::planImportCgnsStructured(target);
        // The path is put in only where the text has a place for it, since QString::arg() prints a
        // warning when there is no marker to replace.
        QCOMPARE(plan.error, error.contains(QLatin1String("%1")) ? error.arg(target) : error);
        QCOMPARE(plan.path, target);
        // A refused plan imports nothing.
        CCgnsStructSimulation* s = document();
        // The document has to refuse the plan and stay empty. A caller may therefore pass a failed
        // plan on without creating blocks.
        QVERIFY(!s->importCgnsStructured(plan, false));
        QVERIFY(s->getItemList(0).isEmpty());
    }

    void singleFilePlan()
    {
        const auto plan = CCgnsStructSimulation::planImportCgnsStructured(m_multi);
        QCOMPARE(plan.error, QString());
        QCOMPARE(plan.warning, QString());
        QVERIFY(!plan.isTransient);
        QCOMPARE(plan.fileList, QStringList{m_multi});
        // A single file gets the time code -1, which marks a case without time levels. read() uses
        // the same value as its default time.
        QCOMPARE(plan.timeCodeList, QVector<qint64>{-1});
        QCOMPARE(plan.gridDimList, (QVector<IVector3D>{IVector3D(5, 4, 3), IVector3D(3, 3, 2)}));
    }

    // A series of three with an extra field in the third and one of other
    // zone sizes: the extra field is named, the other sizes drop silently.
    void seriesPlan()
    {
        // Four files with one name pattern: two that match, one with a further field and one with
        // another zone size. The plan may keep just the first two.
        const QStringList two = {QStringLiteral("Density"), QStringLiteral("MomentumX")};
        const SFileSpec plain{{SZoneSpec{IVector3D(3, 3, 2), two}}};
        const SFileSpec extra{{SZoneSpec{IVector3D(3, 3, 2), two + QStringList{QStringLiteral("Pressure")}}}};
        const SFileSpec other{{SZoneSpec{IVector3D(4, 3, 2), two}}};
        const QString folder = folderWith(QStringLiteral("series"), {{QStringLiteral("flow_10.cgns"), plain},
                                                                     {QStringLiteral("flow_20.cgns"), plain},
                                                                     {QStringLiteral("flow_30.cgns"), extra},
                                                                     {QStringLiteral("flow_40.cgns"), other}});
        QVERIFY(!folder.isEmpty());
        const QString first = folder + QStringLiteral("/flow_10.cgns");
        CCgnsStructSimulation::SImportPlan plan;
        // The plan is assigned inside the lambda through a reference, because logOf() returns the
        // log and not the result of the work.
        const QString log = logOf([&] { plan = CCgnsStructSimulation::planImportCgnsStructured(first); });
        QCOMPARE(plan.error, QString());
        QVERIFY(plan.isTransient);
        QCOMPARE(plan.fileList, (QStringList{first, folder + QStringLiteral("/flow_20.cgns")}));
        // The time codes are the numbers in the file names: flow_10 and flow_20 give 10 and 20,
        // not 0 and 1.
        QCOMPARE(plan.timeCodeList, (QVector<qint64>{10, 20}));
        const QString warning = QStringLiteral("1 file(s) in this time series were skipped because their FlowSolution "
                                               "field list differs from 'flow_10.cgns': flow_30.cgns.");
        QCOMPARE(plan.warning, warning);
        // The same sentence goes to the debug log, with the reader's name in front of it.
        QVERIFY2(log.contains(QStringLiteral("CGNS (Structured): ") + warning), qPrintable(log));

        // Only other sizes beside the chosen file: one file, no warning.
        const QString lone = folderWith(QStringLiteral("lone"), {{QStringLiteral("run_1.cgns"), plain},
                                                                 {QStringLiteral("run_2.cgns"), other}});
        // Once the file of another size is dropped nothing is left to form a series. The plan
        // falls back to a single file, with -1 as its time code and not the 1 from the name.
        const auto single = CCgnsStructSimulation::planImportCgnsStructured(lone + QStringLiteral("/run_1.cgns"));
        QVERIFY(!single.isTransient);
        QCOMPARE(single.warning, QString());
        QCOMPARE(single.timeCodeList, QVector<qint64>{-1});
        QCOMPARE(single.fileList.size(), 1);
    }

    // ---- Import ----------------------------------------------------------------

    // Blocks, coordinates and flow fields against vtkCGNSReader.
    void importMatchesVtk()
    {
        REQUIRE_PEER(peers::pythonHas({QStringLiteral("vtk")}), "VTK for /usr/bin/python3");
        CCgnsStructSimulation* s = document();
        QVERIFY(s->importCgnsStructured(CCgnsStructSimulation::planImportCgnsStructured(m_multi), false));
        QCOMPARE(s->getName(), QStringLiteral("CGNS"));
        QString error;
        // The array holds one object per zone, each with its node counts and its values by VTK's
        // names.
        const QJsonArray zones = runPython(QStringLiteral("vtk_cgns_structured.py"), {m_multi}, &error).array();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(zones.size(), 2);
        QCOMPARE(s->getItemList(0).size(), 2);
        // Runs in step with vtkNames below: entry n of one is entry n of the other, such as "RU"
        // and "MomentumX". An addition has to go into both lists at the same place.
        const QStringList variables = {QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z"),
                                       QStringLiteral("R"), QStringLiteral("RU"), QStringLiteral("RV"),
                                       QStringLiteral("RW"), QStringLiteral("RE"), QStringLiteral("density")};
        const QStringList vtkNames = {QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z"),
                                      QStringLiteral("Density"), QStringLiteral("MomentumX"),
                                      QStringLiteral("MomentumY"), QStringLiteral("MomentumZ"),
                                      QStringLiteral("EnergyStagnationDensity"), QStringLiteral("density")};
        for (int b = 0; b < 2; ++b) {
            const QJsonObject zone = zones[b].toObject();
            const QJsonArray dims = zone.value(QStringLiteral("dims")).toArray();
            // getBlockId() counts the blocks from 0 in the order of the zones. The cast fails for
            // a missing item, so the check after it covers both cases.
            auto* block = dynamic_cast<CBlock*>(s->getItem(s->getBlockId(b), -1));
            QVERIFY(block);
            QCOMPARE(block->getDimension(), IVector3D(dims[0].toInt(), dims[1].toInt(), dims[2].toInt()));
            const QJsonObject values = zone.value(QStringLiteral("values")).toObject();
            for (int v = 0; v < variables.size(); ++v) {
                const QJsonArray expected = values.value(vtkNames[v]).toArray();
                // Without this check a missing array would give a loop of no steps, and the
                // comparison would pass without having compared anything.
                QVERIFY2(!expected.isEmpty(), qPrintable(vtkNames[v]));
                for (int n = 0; n < expected.size(); ++n) {
                    const double got = read(s, variables[v], block->getItemId(), n);
                    // Coordinates are kept in single precision.
                    const double want = expected[n].toDouble();
                    if (!(std::abs(got - want) <= 1e-6 * std::max(1.0, std::abs(want))))
                        QFAIL(qPrintable(QStringLiteral("%1 of block %2 at node %3: %4, VTK %5")
                                             .arg(variables[v])
                                             .arg(b)
                                             .arg(n)
                                             .arg(got)
                                             .arg(expected[n].toDouble())));
                }
            }
        }
        // The reference state's angle of attack, in radians.
        QCOMPARE(s->getParameterDouble(QStringLiteral("AngleOfAttack"), 999999.0), 5.0 * M_PI / 180.0);
    }

    // The velocity-gradient variables over the velocity the flow fields
    // give (U[Q] = RU / R and so on): listed at the nodes, and the first
    // zone's vorticity and Q-criterion at every node as numpy works them out
    // from the grid's coordinates and the fields the document read.
    void velocityGradientVariables()
    {
        // Starts from a document of its own, so the result does not depend on whether the
        // comparison with VTK ran.
        CCgnsStructSimulation* s = document();
        QVERIFY(s->importCgnsStructured(CCgnsStructSimulation::planImportCgnsStructured(m_multi), false));
        for (const char* name : {"Q-criterion[Q]", "Lambda2[Q]", "Vorticity", "VorticityMag[Q]", "Helicity[Q]",
                                 "HelicityNorm[Q]"}) {
            // All six are looked up by name at the nodes. A variable that exists but is not marked
            // as a gradient scalar fails too.
            const qint64 id = VariableManager()->searchVariable(s->getId(), QString::fromLatin1(name), POSITION_NODES);
            const IVariable* variable = VariableManager()->getVariable(id);
            QVERIFY2(variable && variable->getIsGradientScalar(), name);
        }
        const qint64 block = s->getBlockId(0);
        // Has to agree with the first zone of multiZone(). It sizes the input, is passed to the
        // script and bounds the solutions requested below.
        const IVector3D d(5, 4, 3);
        const qint64 nodes = d.x * d.y * d.z;
        // The coordinates as the grid keeps them (single precision).
        IGrid* grid = GridManager()->getGrid(s->getId(), block, -1, -1.0);
        QVERIFY(grid);
        // Seven arrays one after the other, each with all 60 nodes: x, y, z, R, RU, RV, RW. That
        // is 7 * 60 * 8 = 3360 bytes. The script gets no names, so this order must not change on
        // one side alone.
        QByteArray inputs;
        for (int axis = 0; axis < 3; ++axis)
            for (qint64 n = 0; n < nodes; ++n) {
                double p[3];
                // Gives all three coordinates at once. One is kept per pass, since the file wants
                // the whole x array before the first y.
                grid->getP(n, p);
                inputs.append(reinterpret_cast<const char*>(&p[axis]), sizeof(double));
            }
        // The grid is released by hand here, as it is not held by a smart pointer like the
        // solutions.
        grid->Dispose();
        for (const char* name : {"R", "RU", "RV", "RW"})
            for (qint64 n = 0; n < nodes; ++n) {
                const double value = read(s, QString::fromLatin1(name), block, n);
                inputs.append(reinterpret_cast<const char*>(&value), sizeof(value));
            }
        const QString in = path(QStringLiteral("gradient-inputs.bin")), out = path(QStringLiteral("gradients.bin"));
        QFile file(in);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(inputs) == inputs.size());
        // Closed before the script starts, so that all bytes are on disk when the other process
        // reads them.
        file.close();
        QProcess numpy;
        numpy.start(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral(ORVEL_SOURCE_DIR "/tests/support/numpy_gradients.py"), QStringLiteral("raw"),
                     QString::number(d.x), QString::number(d.y), QString::number(d.z), in, out});
        QVERIFY(numpy.waitForFinished(60000));
        QVERIFY2(numpy.exitCode() == 0, numpy.readAllStandardError().constData());
        QFile result(out);
        QVERIFY(result.open(QIODevice::ReadOnly));
        const QByteArray bytes = result.readAll();
        // The script returns eight doubles for each node: 60 * 8 * 8 = 3840 bytes. The size is
        // checked before the bytes are read as numbers, so no index below runs past the end.
        QCOMPARE(bytes.size(), int(nodes * 8 * 8));
        // Points into the byte array, which has to stay unchanged as long as these values are
        // read.
        const auto* expected = reinterpret_cast<const double*>(bytes.constData());
        const qint64 vorticity = VariableManager()->searchVariable(s->getId(), QStringLiteral("Vorticity"), POSITION_NODES);
        const qint64 q = VariableManager()->searchVariable(s->getId(), QStringLiteral("Q-criterion[Q]"), POSITION_NODES);
        const Solution w(SolutionManager()->getSolution(vorticity, s->getId(), block, -1.0, IVector3D(1, 1, 1), d));
        const Solution qs(SolutionManager()->getSolution(q, s->getId(), block, -1.0, IVector3D(1, 1, 1), d));
        QVERIFY(w && qs);
        // The largest magnitude among the compared entries. It sets the tolerance, so values close
        // to zero are not held to a relative error of their own.
        double scale = 0.0;
        for (qint64 n = 0; n < nodes; ++n)
            for (int c : {0, 1, 2, 4})
                scale = std::max(scale, std::abs(expected[n * 8 + c]));
        // If all reference values were near zero, results of zero would pass as well. This makes
        // sure there is something to compare.
        QVERIFY(scale > 1e-3);
        for (qint64 n = 0; n < nodes; ++n) {
            // The Q-criterion is placed in the last entry here, and getVec() then fills the first
            // three with the vorticity.
            double got[4] = {0.0, 0.0, 0.0, qs->getScalar(n)};
            w->getVec(n, got);
            // Entries 0 to 2 are the vorticity and entry 4 the Q-criterion. Entry 3 of the
            // script's output is not compared here.
            const double want[4] = {expected[n * 8], expected[n * 8 + 1], expected[n * 8 + 2], expected[n * 8 + 4]};
            for (int c = 0; c < 4; ++c)
                if (!(std::abs(got[c] - want[c]) <= 1e-9 * scale))
                    QFAIL(qPrintable(QStringLiteral("node %1 entry %2: %3, numpy %4")
                                         .arg(n)
                                         .arg(c)
                                         .arg(got[c], 0, 'g', 17)
                                         .arg(want[c], 0, 'g', 17)));
        }
    }

    // Patches: faces, labels and wall flags, the skipped point sets with
    // their debug lines; a reversed range taken in ascending order and one
    // past the zone's nodes skipped.
    void boundaryPatches()
    {
        CCgnsStructSimulation* s = document();
        // A failed QVERIFY inside the lambda leaves just the lambda. logOf() still puts the log
        // settings back, and the checks after it run.
        const QString log = logOf([&] {
            QVERIFY(s->importCgnsStructured(CCgnsStructSimulation::planImportCgnsStructured(m_multi), false));
        });
        auto* first = dynamic_cast<CBlock*>(s->getItem(s->getBlockId(0), -1));
        auto* second = dynamic_cast<CBlock*>(s->getItem(s->getBlockId(1), -1));
        QVERIFY(first && second);
        QStringList got;
        // Each patch becomes one line of text: name, type, face, wall flag and the three ranges. A
        // failure then shows the whole patch and not a single number.
        for (const SFvbndPatch& p : first->getBoundaryPatchList())
            got << QStringLiteral("%1|%2|%3|%4|%5-%6,%7-%8,%9-%10")
                       .arg(p.name, p.bcType)
                       .arg(p.face)
                       .arg(p.isWall)
                       .arg(p.iMin)
                       .arg(p.iMax)
                       .arg(p.jMin)
                       .arg(p.jMax)
                       .arg(p.kMin)
                       .arg(p.kMax);
        // The faces are numbered 0 and 1 for I, 2 and 3 for J, and from 4 for K, low side first.
        // The label comes from the condition's own type and the wall flag from its family:
        // "wingFamily" reads Farfield but counts as a wall, "outerFamily" reads Wall but does not.
        // "listed" and "volume" are absent because they were skipped.
        const QStringList expected = {
            QStringLiteral("heated|Wall Viscous Heat Flux|0|1|1-1,1-4,1-3"),
            QStringLiteral("mirror|Symmetry Plane|3|0|1-5,4-4,1-3"),
            QStringLiteral("custom|User Defined|4|0|1-5,1-4,1-1"),
            QStringLiteral("wingFamily|Farfield|1|1|5-5,1-4,1-3"),
            QStringLiteral("outerFamily|Wall|2|0|1-5,1-1,1-3"),
        };
        QCOMPARE(got, expected);
        for (const SFvbndPatch& p : first->getBoundaryPatchList()) {
            // The patch counts its grid from 1, while getBlockId() above counts from 0.
            QCOMPARE(p.grid, 1LL);
            QVERIFY(p.resolved);
        }
        // Of the two ranges of this zone "beyond" was dropped, so "reversed" is the only one left.
        QCOMPARE(second->getBoundaryPatchList().size(), 1);
        const SFvbndPatch& reversed = second->getBoundaryPatchList().first();
        QCOMPARE(reversed.name, QStringLiteral("reversed"));
        QCOMPARE(reversed.face, int(FACE_KMAX));
        // The file now holds (3, 3, 2) to (1, 1, 2). The patch has the smaller number first in
        // each direction, which code that loops from iMin to iMax relies on.
        QCOMPARE(IVector3D(reversed.iMin, reversed.jMin, reversed.kMin), IVector3D(1, 1, 2));
        QCOMPARE(IVector3D(reversed.iMax, reversed.jMax, reversed.kMax), IVector3D(3, 3, 2));
        QVERIFY2(log.contains(QStringLiteral("CGNS boundary condition 'listed' of zone 1 uses an unsupported point set "
                                             "(PointList, 3 points, index dimension 3) and was skipped.")),
                 qPrintable(log));
        QVERIFY(log.contains(
            QStringLiteral("CGNS boundary condition 'volume' of zone 1 does not lie on a single block face and was "
                           "skipped.")));
        QVERIFY2(log.contains(QStringLiteral("CGNS boundary condition 'beyond' of zone 2 reaches past the zone's node "
                                             "counts (3 x 3 x 2) and was skipped.")),
                 qPrintable(log));
    }

    // The pressure force on a wall patch and its moment are the push of the
    // flow into the body on a left-handed block and on its right-handed
    // mirror alike: what numpy integrates from the file (read with h5py),
    // with the normal turned out of the fluid by the geometry alone.
    void wallForceOfBothHandednesses_data()
    {
        QTest::addColumn<bool>("reversed");
        QTest::newRow("left-handed zone") << false;
        QTest::newRow("right-handed zone (I reversed)") << true;
    }

    void wallForceOfBothHandednesses()
    {
        QFETCH(bool, reversed);
        // Each row writes a file of its own, so the second does not overwrite the first.
        const QString file = path(reversed ? QStringLiteral("right-handed.cgns") : QStringLiteral("left-handed.cgns"));
        QVERIFY(writeQuarterCylinder(file, reversed));
        QCOMPARE(cgnsCheckErrors(file), QString());
        QString error;
        // The reference works from the file itself and not from the document, so an error in the
        // import cannot cancel out in the comparison.
        const QJsonArray numpy =
            runPython(QStringLiteral("../../support/numpy_wall_force.py"), {QStringLiteral("cgns"), file}, &error)
                .array();
        // One entry is expected because the file has one wall patch. An empty array from a failed
        // script ends the test here, before first() is called on it.
        QVERIFY2(numpy.size() == 1, qPrintable(error));
        const QJsonArray expected = numpy.first().toObject().value("force").toArray();
        const QJsonArray moment = numpy.first().toObject().value("moment").toArray();
        // The flow pushes the quarter at x > 0, y > 0 towards -x and -y.
        QVERIFY(expected.at(0).toDouble() < 0.0 && expected.at(1).toDouble() < 0.0);

        CCgnsStructSimulation* s = document();
        QVERIFY(s->importCgnsStructured(CCgnsStructSimulation::planImportCgnsStructured(file), false));
        const qint64 view = SimulationManager()->getSimulationViewIdList(s->getId()).first();
        ISelectable* wall = nullptr;
        // The mask 128 is the category of the boundary conditions. The patch is then found by its
        // name, as its id is not known in advance.
        for (ISelectable* selectable : SelectableManager()->getSelectableList(view, s->getId(), 128, false))
            if (auto* boundary = dynamic_cast<CBoundarySurfaceSelectable*>(selectable))
                if (boundary->getName() == QLatin1String("wall"))
                    wall = selectable;
        QVERIFY(wall);
        const qint64 pressure = VariableManager()->searchVariable(s->getId(), QStringLiteral("Pressure"), POSITION_NODES);
        QVERIFY(pressure != -1);
        CForceIntegrationDataFilter forces(s->getId(), view, false);
        forces.setForceDataIdList({pressure});
        forces.setSubjectIdList({wall->getId()});
        QCOMPARE(forces.getSampleCount(), qint64(1));
        // Forces (7 to 9) and their moments about the origin (27 to 29); the
        // document keeps the field in single precision.
        for (int c = 0; c < 6; ++c) {
            // c counts the three forces and then the three moments: 0 to 2 read the columns 7 to
            // 9, and 3 to 5 read 24 + c, which is 27 to 29.
            const double got = forces.getSampleData(qint64(0), qint64(c < 3 ? 7 + c : 24 + c));
            const double want = c < 3 ? expected.at(c).toDouble() : moment.at(c - 3).toDouble();
            QVERIFY2(std::fabs(got - want) <= 1e-7 * std::max(1.0, std::fabs(want)),
                     qPrintable(QStringLiteral("value %1: %2, numpy %3").arg(c).arg(got, 0, 'g', 17).arg(want, 0, 'g', 17)));
        }
        // The area does not depend on the direction of the normal. Checking it separately tells a
        // wrong surface from a wrong sign.
        QVERIFY(std::fabs(forces.getSampleData(qint64(0), qint64(DataId::Area)) -
                          numpy.first().toObject().value("area").toDouble()) < 1e-7);
    }

    // Faces and outlines hidden, walls shown; a re-import keeps what the
    // user set and the patches the blocks have.
    void defaultDisplayAndReimport()
    {
        CCgnsStructSimulation* s = document();
        QVERIFY(s->importCgnsStructured(CCgnsStructSimulation::planImportCgnsStructured(m_multi), false));
        const qint64 view = SimulationManager()->getSimulationViewIdList(s->getId()).first();
        // Visible selectables of the mask: boundary surfaces by name, others by id.
        auto shown = [&](qint64 mask) {
            QStringList names;
            for (ISelectable* selectable : SelectableManager()->getSelectableList(view, s->getId(), mask, false)) {
                // Selectables that exist but are hidden are passed over, so an empty result alone
                // does not show that any were made.
                if (!selectable->getVisible(false))
                    continue;
                auto* boundary = dynamic_cast<CBoundarySurfaceSelectable*>(selectable);
                names << (boundary ? boundary->getName() : QString::number(selectable->getId()));
            }
            return names;
        };
        // The outlines have to exist. Otherwise the empty list expected on the next line would
        // also be right for a document that made none.
        QVERIFY(!SelectableManager()->getSelectableList(view, s->getId(), 16, false).isEmpty());
        QCOMPARE(shown(16), QStringList());
        QCOMPARE(shown(8), QStringList());
        QStringList walls = shown(128);
        walls.sort();
        // "reversed" belongs to the second zone, the other two to the first. "outerFamily" is
        // missing although its own type is a wall, since its family makes it a far field.
        QCOMPARE(walls, (QStringList{QStringLiteral("heated"), QStringLiteral("reversed"),
                                     QStringLiteral("wingFamily")}));

        ISelectable* outline = SelectableManager()->getSelectableList(view, s->getId(), 16, false).first();
        // Stands for a change made by the user, which the second import has to leave in place.
        outline->setVisible(true, false);
        QVERIFY(s->importCgnsStructured(CCgnsStructSimulation::planImportCgnsStructured(m_multi), false));
        QVERIFY(shown(16).contains(QString::number(outline->getId())));
        // Still the five patches of the first import. A re-import that added its patches to the
        // old ones would give ten.
        QCOMPARE(dynamic_cast<CBlock*>(s->getItem(s->getBlockId(0), -1))->getBoundaryPatchList().size(), 5);
    }

    // A static grid with a series of solutions: levels, the view's time and
    // each file's values at its own time code.
    void staticAndMovingSeries()
    {
        const QStringList two = {QStringLiteral("Density"), QStringLiteral("MomentumX")};
        SFileSpec step{{SZoneSpec{IVector3D(3, 3, 2), two}}};
        QVector<QPair<QString, SFileSpec>> files;
        for (int n = 1; n <= 3; ++n) {
            // The one spec is changed for every file, and the pair stores a copy of it, so each
            // file keeps its own scale.
            step.scale = n;
            files << qMakePair(QStringLiteral("step_%1.cgns").arg(n), step);
        }
        const QString folder = folderWith(QStringLiteral("steps"), files);
        QVERIFY(!folder.isEmpty());
        const auto plan = CCgnsStructSimulation::planImportCgnsStructured(folder + QStringLiteral("/step_1.cgns"));
        QVERIFY(plan.isTransient);

        CCgnsStructSimulation* still = document();
        QVERIFY(still->importCgnsStructured(plan, false));
        // Imported with false, the series shares one grid, and only the solutions differ between
        // the three levels.
        QVERIFY(!still->getIsMovingGrid());
        QCOMPARE(still->getTimeCodeCount(), qint64(3));
        const qint64 view = SimulationManager()->getSimulationViewIdList(still->getId()).first();
        QCOMPARE(SimulationManager()->getSimulationTimeCode(view, still->getId(), true), 1.0);
        const qint64 block = still->getBlockId(0);
        QCOMPARE(GridManager()->getItemGridNameList(still->getId(), block).size(), 1);
        // Field 1 is the momentum in X, which the document calls "RU". File n was written with
        // scale n, so reading the wrong level gives a wrong number.
        for (int n = 1; n <= 3; ++n)
            QCOMPARE(read(still, QStringLiteral("RU"), block, 7, n), fieldValue(1, 7, 1, n));

        CCgnsStructSimulation* moving = document();
        // The same plan serves both imports. Whether the grid moves is decided by this argument
        // and not by the plan, and it now leads to one grid per level.
        QVERIFY(moving->importCgnsStructured(plan, true));
        QVERIFY(moving->getIsMovingGrid());
        QCOMPARE(GridManager()->getItemGridNameList(moving->getId(), moving->getBlockId(0)).size(), 3);
        QCOMPARE(read(moving, QStringLiteral("R"), moving->getBlockId(0), 4, 3), fieldValue(0, 4, 1, 3));
    }

    // A time history on a block surface of a moving series: its points
    // follow the grid at every time change, with the interpolation found
    // once, and read each level's values.
    void timeHistoryOnAMovingGrid()
    {
        SFileSpec step{{SZoneSpec{IVector3D(3, 3, 2), {QStringLiteral("Density")}}}};
        QVector<QPair<QString, SFileSpec>> files;
        for (int n = 1; n <= 3; ++n) {
            step.scale = n;
            // The zone slides along X by 0, 0.25 and 0.5, while the scale changes the field.
            // Positions and values can so be checked apart from each other.
            step.shift = 0.25 * (n - 1);
            files << qMakePair(QStringLiteral("glide_%1.cgns").arg(n), step);
        }
        const QString folder = folderWith(QStringLiteral("glide"), files);
        QVERIFY(!folder.isEmpty());
        CCgnsStructSimulation* s = document();
        QVERIFY(s->importCgnsStructured(
            CCgnsStructSimulation::planImportCgnsStructured(folder + QStringLiteral("/glide_1.cgns")), true));
        QVERIFY(s->getIsMovingGrid());
        QCOMPARE(s->getTimeCodeCount(), qint64(3));
        const qint64 view = SimulationManager()->getSimulationViewIdList(s->getId()).first();
        const qint64 block = s->getBlockId(0);
        // Where a node of the zone lies at a level, with both counted from 1. At level 3 the X
        // coordinate is 0.5 larger than in the first file.
        const auto node = [](int i, int j, int k, int level) {
            return DVector3D(coordinate(0, i, j, k, 1) + 0.25 * (level - 1), coordinate(1, i, j, k, 1),
                             coordinate(2, i, j, k, 1));
        };
        // The plane K = 1 of the zone, nine nodes in all. The selectable registers itself when it
        // is made, and the filter then finds it by its id.
        auto* surface = new CBlockSurfaceSelectable(
            s->getId(), view, block,
            new CSurfaceDrawable(s->getId(), view, block, DIRECTION_K, IVector3D(0, 0, 1), IVector3D(1, 1, 1),
                                 IVector3D(3, 3, 1)));
        CTimeHistoryDataFilter filter(surface->getId(), false);
        QVERIFY(filter.isStructuredSurface());
        QCOMPARE(filter.getSurfaceNodeList().size(), 9);
        QCOMPARE(filter.getSurfaceNodeList().first(), node(1, 1, 1, 1));
        // Halfway between two diagonal nodes and so on no node itself. The second point lies
        // exactly on one, which gives a value that can be stated directly.
        const DVector3D between = (node(1, 1, 1, 1) + node(2, 2, 1, 1)) * 0.5;
        filter.addPickedPoint(between);
        filter.addPickedPoint(node(2, 3, 1, 1));
        filter.setSelectedScalarId(VariableManager()->searchVariable(s->getId(), QStringLiteral("R"), POSITION_NODES));
        QVERIFY(filter.getSelectedScalarId() > 0);
        QVector<double> x, y;
        // Series 1 is the second picked point. Counted from 0 its node is 1 + 3 * 2 = 7.
        filter.getSeriesData(1, x, y);
        // Node (2, 3, 1) is node 7 of the zone; each level scales the field.
        QCOMPARE(y, (QVector<double>{fieldValue(0, 7, 1, 1), fieldValue(0, 7, 1, 2), fieldValue(0, 7, 1, 3)}));
        // A copy, taken before the time changes. Its node indices and weights are the reference
        // for every later level.
        const SPickedPoint record = filter.getPickedPointRecords().first();
        // At a time change a point moves to the blend of its nodes there.
        DVector3D blend;
        for (int m = 0; m < record.nodeIndices.size(); ++m)
            blend = blend + filter.getSurfaceNodeList().at(int(record.nodeIndices[m])) * record.weights[m];
        // The levels are visited forwards and then backwards. A filter that added up its moves
        // would end in the wrong place at level 2.
        for (int level : {1, 3, 2}) {
            SimulationManager()->setSimulationTimeCode(view, s->getId(), filter.getTimeCodeList().at(level - 1));
            // The time code is set first and the change announced after it, so whoever handles the
            // signal already reads the new level.
            emit SimulationManager()->SignalSimulationTimeChanged(view, s->getId());
            const DVector3D moved = filter.getPickedPointList().first();
            QVERIFY2((moved - (blend + DVector3D(0.25 * (level - 1), 0, 0))).length() < 1e-12,
                     qPrintable(QStringLiteral("level %1: %2").arg(level).arg(moved.x, 0, 'g', 17)));
            QVERIFY((filter.getPickedPointList().at(1) - node(2, 3, 1, level)).length() < 1e-12);
            QCOMPARE(filter.getSurfaceNodeList().first(), node(1, 1, 1, level));
            // Compared exactly, without a tolerance: the weights have to be the ones found at the
            // first level and not worked out again.
            QCOMPARE(filter.getPickedPointRecords().first().weights, record.weights);
        }
        // The destructor also takes the selectable out of the manager, so later tests do not meet
        // it.
        delete surface;
    }

    // The refresh asks for a file when "GridFile" is gone; cancelling
    // changes nothing, a chosen file is imported.
    void refreshWithMissingFile()
    {
        const QString folder = folderWith(QStringLiteral("moved"), {{QStringLiteral("a.cgns"), multiZone()}});
        CCgnsStructSimulation* s = document();
        QVERIFY(s->importCgnsStructured(CCgnsStructSimulation::planImportCgnsStructured(folder + "/a.cgns"), false));
        // The document still holds the old path, so its "GridFile" now points at a file that is
        // gone.
        QVERIFY(QFile::rename(folder + "/a.cgns", folder + "/b.cgns"));
        QStringList asked;
        QString answer;
        // Both variables are captured by reference. The answer is empty at first, which counts as
        // a cancelled dialog, and the assignment further down changes what the same answerer
        // returns.
        CFileBrowser::setAnswerer([&](const QString& caption, const QString& start) {
            asked << caption + QLatin1Char('|') + start;
            return answer;
        });
        QVERIFY(!s->refreshComputationalDomain());
        answer = folder + QStringLiteral("/b.cgns");
        QVERIFY(s->refreshComputationalDomain());
        // Has to happen before the test returns, because the answerer refers to local variables.
        CFileBrowser::setAnswerer(nullptr);
        QCOMPARE(asked.size(), 2);
        // The dialog opens in the folder of the missing file, where a renamed file is most easily
        // found.
        QCOMPARE(asked.first(), QStringLiteral("Select CGNS File|") + folder);
        // The chosen file replaces the old path, so the next refresh has no need to ask.
        QCOMPARE(s->getGridFile(), answer);
    }

    // ---- Modules -----------------------------------------------------------------

    void structuredModuleCategories()
    {
        CCgnsStructModule module;
        module.initializeData();
        QCOMPARE(module.getModuleName(), QStringLiteral("CGNS Structured"));
        QVERIFY(!module.canOpenSimulation());
        QVERIFY(!module.canAnalyzeSimulation());

        const QString plainFolder = folderWith(QStringLiteral("plain"), {{QStringLiteral("p.cgns"), multiZone()}});
        CCgnsStructSimulation* s = document();
        QVERIFY(s->importCgnsStructured(CCgnsStructSimulation::planImportCgnsStructured(plainFolder + "/p.cgns"),
                                        false));
        QVERIFY(!module.enableSaveSimulation(s->getId()));
        QVERIFY(!module.enableSaveAsSimulation(s->getId()));
        // Without a history the category 256 is left out of the list, although the module knows
        // its name.
        QCOMPARE(module.getCategoryMaskList(s->getId()), (QVector<qint64>{16, 128, 2, 4, 32, 64}));
        QCOMPARE(module.getCategoryName(128), QStringLiteral("Boundary Conditions"));
        QCOMPARE(module.getCategoryName(256), QStringLiteral("Convergence History"));
        QVERIFY(!module.getMaskVisibleActionList(s->getId()).contains(module.getMaskActionList().first()));
        QVERIFY(!module.getMaskVisibleActionList(s->getId()).contains(module.getConvergenceHistoryAction()));

        // A case with a history shows its category.
        SFileSpec withHistory = multiZone();
        // The same two zones with a history added, so the category is the one thing that should
        // change between the two documents.
        withHistory.history = true;
        const QString historyFolder = folderWith(QStringLiteral("history"), {{QStringLiteral("h.cgns"), withHistory}});
        CCgnsStructSimulation* h = document();
        QVERIFY(h->importCgnsStructured(CCgnsStructSimulation::planImportCgnsStructured(historyFolder + "/h.cgns"),
                                        false));
        QVERIFY(h->getHasConvergenceHistory());
        QCOMPARE(h->getItemList(1000).size(), 1);
        // The extra category goes to the end, and the order of the others stays the same.
        QCOMPARE(module.getCategoryMaskList(h->getId()), (QVector<qint64>{16, 128, 2, 4, 32, 64, 256}));
        QVERIFY(module.getMaskVisibleActionList(h->getId()).contains(module.getConvergenceHistoryAction()));
        // The category is not just listed but also switched on in the document's mask after the
        // import.
        QCOMPARE(module.getMask(h->getId()) & 256, qint64(256));

        module.showWidgets(s->getId());
        QVERIFY(!module.getImportPlot3DAction()->isVisible());
        QVERIFY(!module.getExportPlot3DAction()->isVisible());
        QVERIFY(!module.getImportFieldViewAction()->isVisible());
        QVERIFY(!module.getSurfaceAction()->isVisible());
        QVERIFY(module.getImportAnalyzeDispAction()->isVisible());
        // Hidden and disabled are checked separately, since a hidden action can still be triggered
        // by a shortcut or by code unless it is disabled.
        module.refreshActions(view(s), s->getId());
        QVERIFY(!module.getSurfaceAction()->isEnabled());
    }

    void unstructuredModuleCategories()
    {
        CCgnsUnstructModule module;
        module.initializeData();
        QCOMPARE(module.getModuleName(), QStringLiteral("CGNS Unstructured"));
        QCOMPARE(module.getCategoryName(32), QStringLiteral("Convergence History"));
        QCOMPARE(module.getCategoryName(1), QStringLiteral("Unstructured Blocks"));
        QVERIFY(module.getConvergenceHistoryAction());
        // The action exists as soon as the module is initialized but stays hidden as long as no
        // document with a history is shown.
        QVERIFY(!module.getConvergenceHistoryAction()->isVisible());
        QVERIFY(!module.canOpenSimulation());
        QVERIFY(!module.enableSaveSimulation(-1));
    }

    // Analyze "CGNS": a structured folder, a 2-D one refused, a series asked
    // about, a folder without CGNS files and one of user-defined zones.
    void analyzeFolders()
    {
        CCgnsModule module;
        QCOMPARE(module.getModuleName(), QStringLiteral("CGNS"));
        QVERIFY(module.canAnalyzeSimulation());
        QString folder;
        // Only the folder question is answered. Any other file dialog gets an empty string, as if
        // it had been cancelled. The folder is captured by reference, so each step sets it before
        // the analysis starts.
        CFileBrowser::setAnswerer([&](const QString& caption, const QString&) {
            return caption == QLatin1String("Analyze CGNS Folder") ? folder : QString();
        });
        // The wait cursor must be gone after every return.
        int cursorsLeft = 0;
        // The second parameter has no name because it is not used. It makes every caller hold a
        // CBoxAnswers object, so that message boxes are answered and do not wait for a user.
        auto analyze = [&](const QString& chosen, CBoxAnswers&) -> qint64 {
            folder = chosen;
            const qint64 id = module.startAnalyzeSimulation(QString(), ++m_nextView);
            // Counted here and checked at the end, because QVERIFY contains a plain return and
            // cannot stand in a lambda that returns a number.
            if (QApplication::overrideCursor())
                ++cursorsLeft;
            return id;
        };
        {
            // Each step has its own block and its own CBoxAnswers, so the collected texts belong
            // to that step alone.
            CBoxAnswers boxes;
            QVERIFY(analyze(QString(), boxes) == -1);   // cancelled
            QVERIFY(boxes.texts.isEmpty());
        }
        {
            CBoxAnswers boxes;
            // The folder written in initTestCase(). It holds one file, so no question about a
            // series may come up.
            const qint64 id = analyze(path(QStringLiteral("multi")), boxes);
            QVERIFY(id >= 0);
            QCOMPARE(SimulationManager()->getSimulation(id)->getModuleType(), MODULE_CGNS_STRUCTURED);
            QVERIFY(boxes.texts.isEmpty());
        }
        {
            const QString planar = path(QStringLiteral("planarFolder"));
            QVERIFY(QDir().mkpath(planar));
            QVERIFY(writeFile(planar + "/p.cgns", SFileSpec{{SZoneSpec{IVector3D(4, 3, 1), {}}}, 2}));
            CBoxAnswers boxes;
            QCOMPARE(analyze(planar, boxes), qint64(-1));
            // Each text is the title of the box, a bar and its message. Comparing the whole list
            // also shows that no second box appeared.
            QCOMPARE(boxes.texts,
                     QStringList{QStringLiteral("CGNS (Structured)|This CGNS file is 2-D (CellDimension 2, "
                                                "PhysicalDimension 3). The structured CGNS reader supports 3-D grids "
                                                "only.")});
        }
        for (const bool moving : {false, true}) {
            CBoxAnswers boxes;
            boxes.answer(QStringLiteral("Transient Simulation"), moving ? QMessageBox::Yes : QMessageBox::No);
            // Uses the folder "steps" that staticAndMovingSeries() writes. QtTest runs the slots
            // in the order of their declaration, so that test has to stay before this one and has
            // to be part of the run.
            const qint64 id = analyze(path(QStringLiteral("steps")), boxes);
            QVERIFY(id >= 0);
            QCOMPARE(boxes.texts.size(), 1);
            QVERIFY(boxes.texts.first().startsWith(QStringLiteral("Transient Simulation|")));
            auto* s = dynamic_cast<CCgnsStructSimulation*>(SimulationManager()->getSimulation(id));
            QVERIFY(s);
            // The answer to the question is passed on as the choice between one grid for the
            // series and one per file.
            QCOMPARE(s->getIsMovingGrid(), moving);
            QCOMPARE(s->getTimeCodeCount(), qint64(3));
        }
        {
            // Layout files beside structured files: unstructured. The
            // structured file carries the case's history.
            SFileSpec withHistory = multiZone();
            withHistory.history = true;
            const QString mixed = folderWith(QStringLiteral("layouts"), {{QStringLiteral("s.cgns"), withHistory}});
            QVERIFY(!mixed.isEmpty());
            // Two pieces joined by a layout file. Its presence decides the kind of case, although
            // a structured file lies in the same folder.
            const QStringList pieces = runfolders::writeResult(mixed, QStringLiteral("case"), QStringLiteral(".t1"), 2,
                                                               0.0, runfolders::TYPED, {QStringLiteral("wall")});
            QCOMPARE(pieces.size(), 2);
            QVERIFY(runfolders::writeLayout(mixed + QStringLiteral("/case.t1.fvlayout"), pieces));
            CBoxAnswers boxes;
            const qint64 id = analyze(mixed, boxes);
            QVERIFY2(id >= 0, qPrintable(boxes.texts.join(QLatin1Char('\n'))));
            QCOMPARE(SimulationManager()->getSimulation(id)->getModuleType(), MODULE_CGNS_UNSTRUCTURED);
            QCOMPARE(SimulationManager()->getSimulation(id)->getName(), QStringLiteral("CGNS"));
            // Kept for unstructuredConvergenceAndRefresh(), which goes on with this document.
            m_unstructuredId = id;
        }
        {
            const QString none = path(QStringLiteral("nothing"));
            QVERIFY(QDir().mkpath(none));
            CBoxAnswers boxes;
            QCOMPARE(analyze(none, boxes), qint64(-1));
            // A folder without files may lead to other messages, but none under the title "CGNS".
            for (const QString& text : boxes.texts)
                QVERIFY2(!text.startsWith(QLatin1String("CGNS|")), qPrintable(text));
        }
        {
            const QString user = path(QStringLiteral("userZones"));
            QVERIFY(QDir().mkpath(user));
            // The library writes no user-defined zone: a structured one is
            // retyped with h5py.
            QVERIFY(writeFile(user + "/u.cgns", SFileSpec{{SZoneSpec{IVector3D(3, 3, 2), {}}}}));
            QString error;
            // Replaces the text of the ZoneType node. The file stays a CGNS file in its structure,
            // and only this zone can no longer be read.
            runPython(QStringLiteral("edit_cgns_nodes.py"),
                      {user + "/u.cgns", QStringLiteral("text"), QStringLiteral("Base/Zone1/ZoneType"),
                       QStringLiteral("UserDefined")},
                      &error);
            QVERIFY2(error.isEmpty(), qPrintable(error));
            CBoxAnswers boxes;
            QCOMPARE(analyze(user, boxes), qint64(-1));
            // The library refuses the file: its reason comes first.
            QCOMPARE(boxes.texts,
                     QStringList{QStringLiteral("CGNS|%1/u.cgns (taken for a CGNS file): the file is damaged: the CGNS "
                                                "library stops reading it with \"Wrong number of dimension values "
                                                "for Zone_t Zone1\"\n\n%1 holds no other CGNS file, so it was not "
                                                "opened.")
                                     .arg(user)});
        }
        CFileBrowser::setAnswerer(nullptr);
        // Also covers the cancelled and the refused analyses, which return early and are the
        // likeliest to leave a wait cursor behind.
        QCOMPARE(cursorsLeft, 0);
    }

    // The unstructured analysis of analyzeFolders: its convergence category,
    // and a refresh that reads the histories again.
    void unstructuredConvergenceAndRefresh()
    {
        // Needs the document made by analyzeFolders(), so that test has to run first. The cast
        // also fails if the id belongs to another kind of document.
        auto* s = dynamic_cast<CCgnsUnstructSimulation*>(SimulationManager()->getSimulation(m_unstructuredId));
        QVERIFY(s);
        CCgnsUnstructModule module;
        module.initializeData();
        QVERIFY(s->getHasConvergenceHistory());
        QCOMPARE(s->getItemList(1001).size(), 1);
        // The history's category 32 comes last, after 64, and not in numerical order.
        QCOMPARE(module.getCategoryMaskList(s->getId()), (QVector<qint64>{1, 2, 4, 8, 16, 64, 32}));
        QVERIFY(module.getMaskVisibleActionList(s->getId()).contains(module.getConvergenceHistoryAction()));

        // Histories gone from the document come back with the refresh.
        s->loadConvergenceHistories(path(QStringLiteral("nothing")));
        // Loading from a folder without cases, made by analyzeFolders(), empties the document's
        // histories. The category has to go with them, which the next check covers.
        QVERIFY(!s->getHasConvergenceHistory());
        QVERIFY(!module.getCategoryMaskList(s->getId()).contains(32));
        QVERIFY(module.startRefreshSimulation(s->getId()));
        QVERIFY(s->getHasConvergenceHistory());
        // Still one item: the refresh binds the existing one to the history it read and does not
        // add a second.
        QCOMPARE(s->getItemList(1001).size(), 1);
        QVERIFY(!QApplication::overrideCursor());
    }

private:
    // Stays -1 until analyzeFolders() has opened its mixed folder.
    qint64 m_unstructuredId = -1;

    // The first view that shows the document. It has to be registered, since first() needs a list
    // that is not empty.
    static qint64 view(const CCgnsStructSimulation* s)
    {
        return SimulationManager()->getSimulationViewIdList(s->getId()).first();
    }
};

} // namespace tst_cgnsstructured

using tst_cgnsstructured::TestCgnsStructured;
// Defines main(), so this file cannot be linked into one program with another that does the same.
QTEST_MAIN(TestCgnsStructured)
#include "tst_cgnsstructured.moc"
