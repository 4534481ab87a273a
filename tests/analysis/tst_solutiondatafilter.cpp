// The solution points filter on unstructured grids written by cgnslib and on
// Plot3D blocks: data ids and sample access, the line sampler (ends, weights
// on a two-triangle patch, inverse-distance stencils, located values on a
// planar boundary of sub-millimetre triangles in metres and in millimetres, a cylinder against VTK's
// cell locator, time levels, a coordinate surface across two blocks), the
// intersection sampler (a cylinder cut against vtkCutter and vtkStripper, a
// seed inside an open curve, two curves, sample counts, the "No
// Intersection" box, the choice lists), the reactions, picks and byte form,
// and the display drawables.
#include "cgnsfixtures.h"
#include "core/preferences.h"
#include "dialogs/documentgui.h"
#include "io/dataservices.h"
#include "model/gridmanager.h"
#include "model/solutionmanager.h"
#include "render/coordinatesurfacedrawable.h"
#include "render/linedrawable.h"
#include "render/pointclouddrawable.h"
#include "render/pointdrawable.h"
#include "render/unsbcdrawable.h"
#include "selectables/coordinatesurfaceselectable.h"
#include "selectables/selectablemanager.h"
#include "simulation/drawablemanager.h"
#include "simulation/filters/datafiltermanager.h"
#include "simulation/filters/solutiondatafilter.h"
#include "simulation/item.h"
#include "simulation/planeintersector.h"
#include "simulation/simulationmanager.h"
#include "support/fieldblocks.h"
#include "support/peers.h"
#include "support/testsimulation.h"
#include "variables/variable.h"
#include "variables/variablemanager.h"

#include <QApplication>
#include <QDataStream>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cfloat>
#include <cmath>
#include <memory>

namespace tst_solutiondatafilter {

namespace
{
using namespace cgnsfixtures;
// The view that the test selectables and nearly all filters live in. Tests that need a different
// view derive it from this one, such as kView + 1 for the fallback warnings and kView + 3 for a
// time change.
constexpr qint64 kView = 31;
// CGNS element type numbers: 7 is QUAD_4 and 17 is HEXA_8. They go into the mesh sections as they
// stand, so they must match the standard's numbering.
constexpr int kQuad4 = 7;
constexpr int kHexa8 = 17;

// Linear in x and y, so interpolation with triangle weights reproduces it up to rounding. It has
// no z term, which means a sample above the plane z = 0 and its projection share one value: (0.75,
// 0.25, 0.1) and (0.75, 0.25, 0) both give 3.25.
double planeField(const DVector3D& p)
{
    return 1.0 + 2.0 * p.x + 3.0 * p.y;
}

// The z term makes a value taken at the wrong height show up, which the ring and block tests need
// because their surfaces are not confined to z = 0.
double spaceField(const DVector3D& p)
{
    return 1.0 + 2.0 * p.x + 3.0 * p.y + 0.5 * p.z;
}

// A selectable of the tests: the given drawable (owned) and the first
// column text; a main selectable that cuts its item's grid when asked.
class CTestSelectable : public CSelectable
{
public:
    // The drawable may be null, as for the Plot3D blocks, which are only cut and never drawn. The
    // link between drawable and selectable is set in both directions, and registration comes last
    // so that the manager receives an object whose column text and main flags are already in
    // place.
    CTestSelectable(qint64 mask, qint64 simulationId, qint64 itemId, IDrawable* drawable, const QString& column,
                    bool main = false)
        : CSelectable(mask, simulationId, kView, itemId, false)
    {
        if (drawable) {
            drawable->setSelectable(this);
            m_drawables.append(drawable);
        }
        setColumnText(0, column);
        setIsMainSelectable(main);
        setCanCalculatePlaneIntersection(main);
        SelectableManager()->addSelectable(this);
    }
    // Counterpart of the addSelectable call in the constructor. Tests delete selectables directly,
    // so the registration has to end here.
    ~CTestSelectable() override { unregister(); }
    ISelectable* createDuplicate(qint64, qint64) override { return nullptr; }
};

// A ring of hexahedra between the radii 1 and 1.2 around the z axis, its
// inner wall a QUAD_4 boundary "wall" whose quads are listed from angular
// cell `first` on. Open rings span `sweep` radians from angle 0.
SMeshZone ringZone(int cells, int layers, double height, double sweep, bool closed, int first,
                   double (*field)(const DVector3D&))
{
    // Builds nodes column by column and layer by layer, then the hexahedra, then the wall quads. A
    // closed ring has as many node columns as cells because the last cell returns to column 0; an
    // open one needs one more, so 12 cells have 13 columns.
    SMeshZone mesh;
    const int columns = closed ? cells : cells + 1;
    // One-based node number with l (0 inner, 1 outer) running fastest, then the column, then the
    // layer. The coordinate loops below must nest in the same order. The modulo closes the ring:
    // with 24 closed columns id(1, 24, 0) equals id(1, 0, 0) = 2, while in an open ring of 12
    // cells column 12 stays itself.
    const auto id = [columns](int l, int t, int k) { return 1 + l + 2 * ((t % columns) + columns * k); };
    QVector<double> values;
    for (int k = 0; k <= layers; ++k)
        for (int t = 0; t < columns; ++t)
            for (int l = 0; l < 2; ++l) {
                // Divided by the cells, not the columns: the last column of an open ring lands
                // exactly at `sweep`, and the last of a closed ring stops one cell short of it,
                // leaving no doubled nodes.
                const double angle = sweep * double(t) / double(cells);
                const double r = l == 0 ? 1.0 : 1.2;
                const DVector3D p(r * std::cos(angle), r * std::sin(angle), height * double(k) / double(layers));
                mesh.x << p.x;
                mesh.y << p.y;
                mesh.z << p.z;
                values << field(p);
            }
    SElementSection hexes{"Cells", kHexa8, 0, {}};
    for (int k = 0; k < layers; ++k)
        for (int t = 0; t < cells; ++t) {
            // HEXA_8 order: the lower face counter-clockwise seen from above, then the upper face
            // in the same order. The t + 1 of the last cell in a closed ring wraps inside id().
            hexes.connectivity << id(0, t, k) << id(1, t, k) << id(1, t + 1, k) << id(0, t + 1, k) << id(0, t, k + 1)
                               << id(1, t, k + 1) << id(1, t + 1, k + 1) << id(0, t + 1, k + 1);
            ++hexes.elements;
        }
    SElementSection wall{"wall", kQuad4, 0, {}};
    for (int n = 0; n < cells; ++n) {
        // Rotates the listing without changing the geometry. With 12 cells and first = 6 the order
        // is 6 … 11, 0 … 5, so the first quad of the boundary lies in the middle of the arc.
        const int t = (first + n) % cells;
        for (int k = 0; k < layers; ++k) {
            wall.connectivity << id(0, t, k) << id(0, t + 1, k) << id(0, t + 1, k + 1) << id(0, t, k + 1);
            ++wall.elements;
        }
    }
    // The hexahedra must stay the first section, because the boundary range below counts on their
    // element numbers coming before those of the wall.
    mesh.sections = {hexes, wall};
    mesh.cells = hexes.elements;
    // Element numbers are one-based and run on across the sections. A ring of 24 cells and 4
    // layers has hexahedra 1 … 96 and wall quads 97 … 192.
    mesh.boundaries = {{"wall", hexes.elements + 1, hexes.elements + wall.elements, false}};
    mesh.fields = {{"f", values}};
    return mesh;
}

// The unit cube of n³ hexahedra scaled by `scale`, its side z = 0 the
// boundary "wall"; with `pair` the sides x = 0 and x = 1 form one boundary
// "pair" instead.
SMeshZone boxZone(int n, double scale, bool pair, double (*field)(const DVector3D&))
{
    // The names go to the sides in the order cubeZone lists them. With `pair` only the two x sides
    // are named, so that their quads follow each other directly and can be joined into one range.
    SMeshZone mesh = cubeZone(n, 0.0, pair ? QStringList{"xmin", "xmax"} : QStringList{"a", "b", "c", "d", "wall"});
    QVector<double> values;
    for (int p = 0; p < mesh.x.size(); ++p) {
        mesh.x[p] *= scale;
        mesh.y[p] *= scale;
        mesh.z[p] *= scale;
        // Evaluated after the scaling, so the field is linear in the coordinates that are written
        // to the file and that the samples use.
        values << field(DVector3D(mesh.x[p], mesh.y[p], mesh.z[p]));
    }
    if (pair) {
        // The side quads are numbered after the n³ hexahedra, n² to a side. For n = 3 the joined
        // range is 28 … 45: nine quads of x = 0 followed by nine of x = 1.
        const int first = n * n * n + 1;
        mesh.boundaries = {{"pair", first, first + 2 * n * n - 1, false}};
    }
    mesh.fields = {{"f", values}};
    return mesh;
}

// Hands the input to the Python script through a file and reads JSON from its standard output. A
// file that can't be written, a failed start, a timeout or a nonzero exit code gives an empty
// object, which the callers notice because the array they read from it has the wrong size.
QJsonObject runVtk(const QString& mode, const QJsonObject& input, const QString& folder)
{
    const QString path = folder + QStringLiteral("/vtk_input.json");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(QJsonDocument(input).toJson(QJsonDocument::Compact));
    // Closing writes out buffered data before the child process opens the same path.
    file.close();
    QProcess vtk;
    vtk.start(QStringLiteral("/usr/bin/python3"),
              {QStringLiteral(ORVEL_SOURCE_DIR "/tests/analysis/vtk_solution_points.py"), mode, path});
    // Allows two minutes. The script's error text goes to the test log, since the empty result
    // alone would not tell why the comparison failed.
    if (!vtk.waitForFinished(120000) || vtk.exitCode() != 0) {
        qWarning("%s", vtk.readAllStandardError().constData());
        return {};
    }
    const QJsonDocument out = QJsonDocument::fromJson(vtk.readAllStandardOutput());
    // A reply that is a bare array is wrapped under "located", so both modes give the callers an
    // object to look into: "located" for the locator, "lines" for the cut.
    return out.isArray() ? QJsonObject{{QStringLiteral("located"), out.array()}} : out.object();
}

QJsonArray pointArray(const QVector<DVector3D>& points)
{
    QJsonArray array;
    for (const DVector3D& p : points)
        array.append(QJsonArray{p.x, p.y, p.z});
    return array;
}

// Groups the flat index list in threes. The bound t + 2 drops an incomplete last group, and an
// empty list gives an empty "triangles" array, which the cylinder test then replaces with the
// filter's own triangles.
QJsonObject surfaceJson(const QVector<DVector3D>& vertices, const QVector<unsigned int>& indices)
{
    QJsonArray triangles;
    for (int t = 0; t + 2 < indices.size(); t += 3)
        triangles.append(QJsonArray{int(indices[t]), int(indices[t + 1]), int(indices[t + 2])});
    return {{QStringLiteral("vertices"), pointArray(vertices)}, {QStringLiteral("triangles"), triangles}};
}

// Reads the first three numbers of an array. A missing or non-numeric entry becomes 0, so the
// sizes have to be checked before the points are compared.
DVector3D toPoint(const QJsonValue& value)
{
    const QJsonArray a = value.toArray();
    return DVector3D(a.at(0).toDouble(), a.at(1).toDouble(), a.at(2).toDouble());
}

// Seventeen significant digits carry a double through text and back unchanged. With fewer, the
// direct comparisons of sample positions with the points given would fail on rounding.
QString pointText(const DVector3D& p)
{
    return QStringLiteral("%1, %2, %3").arg(p.x, 0, 'g', 17).arg(p.y, 0, 'g', 17).arg(p.z, 0, 'g', 17);
}

// The test document, whose time levels the tests set and clear.
class CTimedSimulation : public CTestSimulation
{
public:
    // Both lists are emptied together because addTimeCode takes a code and a step at once. The
    // document is shared by the test functions, so those that add levels call this at their end;
    // left-over levels would change the data ids and sample counts of later tests.
    void clearTimes()
    {
        m_timeCodeList.clear();
        m_timeStepList.clear();
    }
};

// Catches the warnings of the "default" category.
QStringList g_warnings;
// A message handler is a plain function without user data, hence the list at namespace scope. A
// null category counts as "default"; messages of other types or categories are dropped while this
// handler is installed.
void catchWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtWarningMsg && QByteArray(context.category ? context.category : "default") == "default")
        g_warnings << text;
}
} // namespace

// One document serves the whole run, while grids, selectables and filters are made by the single
// tests. Qt Test calls initTestCase once at the start, cleanup after each test function and data
// row, and cleanupTestCase at the end.
class TestSolutionDataFilter : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Wraps the simulation and adds groups, blocks, variables and fields to it. It is created in
    // initTestCase, so the ids below stay -1 until then.
    std::unique_ptr<CFieldBlocks> m_doc;
    qint64 m_sim = -1;
    qint64 m_f = -1;
    // The test answers the boxes itself, on the offscreen platform.
    CDocumentGui m_gui{CDocumentGui::AUDIENCE_ALWAYS};
    // The same simulation that m_doc is built on, kept under its derived type so that tests can
    // reach clearTimes().
    CTimedSimulation* m_timed = nullptr;
    // Numbers the mesh files. A data-driven test repeats the same name for each row, and the
    // counter gives each row a file of its own: patch_1.cgns, patch_2.cgns and so on.
    int m_files = 0;

    // An unstructured item of the CGNS mesh with its field "f", and a BC
    // selectable (mask 2) on its boundary.
    CTestSelectable* addBoundary(const QString& name, const SMeshZone& mesh, const QString& bc = QStringLiteral("wall"))
    {
        // Writes the mesh, registers a new item with its grid and solution from that one file, and
        // puts a drawable of the boundary `bc` behind a selectable. The result is null if the file
        // can't be written, otherwise a registered selectable that clearSelectables() deletes
        // later; the caller must not delete it too.
        const QString path = m_dir.filePath(QStringLiteral("%1_%2.cgns").arg(name).arg(++m_files));
        if (!writeMesh(path, {mesh}))
            return nullptr;
        const qint64 item = m_doc->addGroup(name);
        // The grid type is set before the grid and solution are added, so the item is already
        // marked as unstructured when they arrive.
        m_doc->m_pSimulation->getItem(item, -1)->setGridType(2);
        GridManager()->addUnsGrid(m_sim, item, 0, path, IVector3D(3, 1, 1), IVector3D(1, 1, 1), -1.0);
        SolutionManager()->addUnstructredSolution(m_sim, item, m_f, {path}, QStringLiteral("f"), 1, 0, -1.0,
                                                  IVector3D(3, 1, 1), IVector3D(1, 1, 1), false);
        auto* drawable = new CUnsBCDrawable(m_sim, kView, item, bc);
        // The selectable's constructor makes itself the drawable's owner side, and the name given
        // here becomes the text of its first column.
        return new CTestSelectable(2, m_sim, item, drawable, name);
    }

    // A coordinate surface (mask 4) with the plane unit normal · p = offset.
    CCoordinateSurfaceSelectable* addCoordinateSurface(const QVector<qint64>& subjects, const DVector3D& normal,
                                                       double offset)
    {
        // The intersection tests pass no subjects, since the filter cuts a boundary with the plane
        // itself. The two-block test passes the block ids, because there the surface is the thing
        // being sampled.
        auto* surface = new CCoordinateSurfaceSelectable(4, m_sim, kView, -1, true);
        surface->getIntersector()->setSubjectIdList(subjects);
        surface->getIntersector()->setPlane(normal, offset);
        return surface;
    }

    // A filter that samples the segment from `a` to `b` at `n` points. It goes through the same
    // text properties that an editor would set, so parsing is tested along with sampling.
    std::unique_ptr<CSolutionDataFilter> lineFilter(qint64 subject, const DVector3D& a, const DVector3D& b, int n)
    {
        auto filter = std::make_unique<CSolutionDataFilter>(subject, false);
        filter->setPropertyValue(QStringLiteral("NumSamples"), QString::number(n));
        filter->setPropertyValue(QStringLiteral("Point1"), pointText(a));
        filter->setPropertyValue(QStringLiteral("Point2"), pointText(b));
        return filter;
    }

    // A cut of the subject by the first coordinate surface.
    std::unique_ptr<CSolutionDataFilter> cutFilter(qint64 subject)
    {
        // Switching the type comes first, as that is when the choice lists are filled. The
        // boundary and the coordinate surface therefore have to exist before this is called.
        auto filter = std::make_unique<CSolutionDataFilter>(subject, false);
        filter->setPropertyValue(QStringLiteral("Type"), QStringLiteral("1"));
        const int entry = filter->getBCChoiceIds().indexOf(subject);
        // Entry 0 is what the filter starts with and needs no setting. An id that is not listed
        // gives -1 and leaves the choice alone, so a test that depends on the choice checks
        // getChosenBCSurfaceId().
        if (entry > 0)
            filter->setPropertyValue(QStringLiteral("BCSelection"), QString::number(entry));
        return filter;
    }

    void clearSelectables()
    {
        // Deletes what the manager lists for the simulation, coordinate surfaces included. Apart
        // from cleanup(), choiceLists() uses it in mid-test to reach the state with nothing to
        // choose from.
        for (ISelectable* s : SelectableManager()->getSelectableList(-1, m_sim, -1, false))
            delete s;
    }

private slots:
    void initTestCase()
    {
        // The temporary directory is checked first, because the meshes and the VTK input are
        // written into it. Services and the box handler are installed before the document is
        // built.
        QVERIFY(m_dir.isValid());
        installDataServices();
        IDocumentGui::install(&m_gui);
        m_timed = new CTimedSimulation;
        m_doc = std::make_unique<CFieldBlocks>(m_dir.path(), kView, m_timed);
        m_sim = m_doc->m_nSimulationId;
        m_f = m_doc->variable(QStringLiteral("f"));
    }

    void cleanup()
    {
        // Objects released with deleteLater() are destroyed only when their deferred-delete event
        // is handled, and no event loop runs between tests. Sending those events here keeps
        // drawables of one test out of the next.
        clearSelectables();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void cleanupTestCase()
    {
        // The installed handler is a member of this object, so the global pointer to it is cleared
        // before the member goes away.
        IDocumentGui::install(nullptr);
        SolutionManager()->removeSolution(m_sim, -1, -1);
        CTestSimulation::removeAllViews();
    }

    // Ids, names and sample access at the edges.
    void dataIdsAndSampleAccess()
    {
        // One time level: no time ids; "R" and "X" variables are left out.
        const qint64 r = m_doc->variable(QStringLiteral("R"));
        const qint64 x = m_doc->variable(QStringLiteral("X"));
        // Built with -1 as the item, the filter has no subject; its list of ids then depends only
        // on the time levels and the variables.
        QVector<qint64> ids = CSolutionDataFilter(m_sim, kView, -1, false).getDataIdList();
        // The list opens with the coordinates x, y, z (-5, -6, -7) and the arc length (-18), and
        // it ends with 999999. The variables stand between the two.
        QCOMPARE(ids.mid(0, 4), (QVector<qint64>{-5, -6, -7, -18}));
        QVERIFY(ids.contains(m_f) && !ids.contains(r) && !ids.contains(x) && !ids.contains(-8));
        QCOMPARE(ids.last(), qint64(999999));
        m_timed->addTimeCode(0.0, 0);
        m_timed->addTimeCode(1.0, 10);
        CSolutionDataFilter filter(m_sim, kView, -1, false);
        ids = filter.getDataIdList();
        // A second time level brings in -8, -9 and -10 right after the arc length: the time index,
        // the time step and the time code, as the values read further down show.
        QCOMPARE(ids.mid(0, 7), (QVector<qint64>{-5, -6, -7, -18, -8, -9, -10}));
        QVERIFY(!ids.contains(-2));
        // The sample index has a name and can be read, although getDataIdList() does not offer it.
        QCOMPARE(filter.getDataIdName(-2), QStringLiteral("Index"));
        QCOMPARE(filter.getDataIdName(-18), QStringLiteral("R (arc length)"));
        QCOMPARE(filter.getDataIdName(m_f), QStringLiteral("f"));
        // Id 999999 reads 7 for any sample number tried here, even -1. For another id an index
        // outside the samples gives 999999, which is the answer for "no value".
        QCOMPARE(filter.getSampleData(qint64(-1), qint64(999999)), 7.0);
        QCOMPARE(filter.getSampleData(qint64(-1), qint64(-5)), 999999.0);
        // Stored ids: -100 - p names entry p of "X", "Y", "Z" and the variables.
        QCOMPARE(filter.convertByteArrayToDataId(filter.convertDataIdToByteArray(-101)), qint64(-101));
        // The stored name wins over the stored position: -101 is the place of "Y", but the bytes
        // say "Z", so the result is -102. This keeps saved references right when the list order
        // changes.
        QCOMPARE(filter.convertByteArrayToDataId(CPlainDataFilter::dataIdToBytes(-101, QStringLiteral("Z"))),
                 qint64(-102));
        // A name that is no longer in the list gives -1 and does not fall back on whatever now
        // stands at that position.
        QCOMPARE(filter.convertByteArrayToDataId(CPlainDataFilter::dataIdToBytes(-103, QStringLiteral("gone"))),
                 qint64(-1));
        for (qint64 id : {m_f, qint64(999999), qint64(-1), qint64(-18)})
            QCOMPARE(filter.convertByteArrayToDataId(filter.convertDataIdToByteArray(id)), id);

        // Two levels of three samples along a line without a subject: the
        // arc length restarts with each level, no value without a stencil.
        filter.setPropertyValue(QStringLiteral("BindToCurrentTime"), QStringLiteral("0"));
        // The segment from (0, 0, 0) to (3, 4, 0) is 5 long, so three samples lie at arc lengths
        // 0, 2.5 and 5, and two levels make six samples.
        filter.setPropertyValue(QStringLiteral("NumSamples"), QStringLiteral("3"));
        filter.setPropertyValue(QStringLiteral("Point1"), QStringLiteral("0, 0, 0"));
        filter.setPropertyValue(QStringLiteral("Point2"), QStringLiteral("3, 4, 0"));
        QCOMPARE(filter.getSampleCount(), qint64(6));
        // Index 6 is one past the last sample and gives the "no value" number, while index 5 is
        // still valid.
        QCOMPARE(filter.getSampleData(qint64(6), qint64(-5)), 999999.0);
        QCOMPARE(filter.getSampleData(qint64(5), qint64(999999)), 7.0);
        QCOMPARE(filter.getSampleData(-18, false), (QVector<double>{0, 2.5, 5, 0, 2.5, 5}));
        // The index also counts within a level, whereas the time code and time step below stay
        // constant over the three samples of a level.
        QCOMPARE(filter.getSampleData(-2, false), (QVector<double>{0, 1, 2, 0, 1, 2}));
        QCOMPARE(filter.getSampleData(-10, false), (QVector<double>{0, 0, 0, 1, 1, 1}));
        QCOMPARE(filter.getSampleData(-9, false), (QVector<double>{0, 0, 0, 10, 10, 10}));
        // Without a subject there is neither a triangle nor a neighbour to interpolate from, so
        // the variable has no value even though the sample position exists.
        QCOMPARE(filter.getSampleData(qint64(4), m_f), 999999.0);
        // Sample 1 is the midpoint (1.5, 2, 0), and -6 picks its y.
        QCOMPARE(filter.getSampleData(qint64(1), qint64(-6)), 2.0);
        QCOMPARE(filter.getPropertyValueString(QStringLiteral("TotalSamples"), QString()), QStringLiteral("6"));
        // A changed count is seen by the next arc-length request.
        filter.setPropertyValue(QStringLiteral("NumSamples"), QStringLiteral("2"));
        // Two samples per level leave only the ends, 0 and 5. Arc lengths kept from the earlier
        // count would still show 2.5 and six entries.
        QCOMPARE(filter.getSampleData(-18, false), (QVector<double>{0, 5, 0, 5}));
        m_timed->clearTimes();
    }

    // N = 1 and 2, and the weights of a two-triangle patch.
    void lineOnTwoTriangles_data()
    {
        QTest::addColumn<DVector3D>("point");
        QTest::addColumn<qint64>("triangle");
        QTest::addColumn<double>("w0");
        QTest::addColumn<double>("w1");
        QTest::addColumn<double>("w2");
        // The quad (0,0) (1,0) (1,1) (0,1) fans into (0,1,2) and (0,2,3).
        QTest::newRow("inside the first") << DVector3D(0.75, 0.25, 0.1) << qint64(0) << 0.25 << 0.5 << 0.25;
        // In the triangle (0,0) (1,1) (0,1) the weight of (1,1) is x = 0.25, that of (0,1) is y -
        // x = 0.5, and the rest, 0.25, belongs to (0,0).
        QTest::newRow("inside the second") << DVector3D(0.25, 0.75, 0.0) << qint64(1) << 0.25 << 0.25 << 0.5;
        // Both triangles contain (0.5, 0.5) at the same distance. The expected index fixes the
        // tie, so that results do not depend on the order of the search.
        QTest::newRow("on the shared edge: the lower triangle") << DVector3D(0.5, 0.5, 0.0) << qint64(0) << 0.5
                                                               << 0.0 << 0.5;
        // In the first triangle the unclamped weights are 1 - x = -0.5, x - y = 1 and y = 0.5.
        // Setting the negative one to 0 and dividing by the remaining sum 1.5 gives 0, 2/3 and
        // 1/3, which is the point (1, 1/3, 0) with the field value 4.
        QTest::newRow("outside: the nearest clamped point")
            << DVector3D(1.5, 0.5, 0.0) << qint64(0) << 0.0 << 2.0 / 3.0 << 1.0 / 3.0;
    }

    void lineOnTwoTriangles()
    {
        QFETCH(DVector3D, point);
        QFETCH(qint64, triangle);
        // A single hexahedron, so the wall is one quad and the surface has exactly two triangles.
        CTestSelectable* patch = addBoundary(QStringLiteral("patch"), boxZone(1, 1.0, false, planeField));
        QVERIFY(patch);
        // With one sample only the first point counts; (9, 9, 9) plays no part until the count is
        // raised to 2 below.
        auto filter = lineFilter(patch->getId(), point, DVector3D(9, 9, 9), 1);
        QCOMPARE(filter->getSampleCount(), qint64(1));
        QCOMPARE(filter->getSamplePositions(), QVector<DVector3D>{point});
        QCOMPARE(filter->getSurfaceTriangles().size(), 2);
        const SSampleLocation record = filter->getLocationRecords().value(0);
        QVERIFY(record.located);
        QCOMPARE(record.triangle, triangle);
        QFETCH(double, w0);
        QFETCH(double, w1);
        QFETCH(double, w2);
        QVERIFY2(std::fabs(record.w0 - w0) < 1e-12 && std::fabs(record.w1 - w1) < 1e-12 &&
                     std::fabs(record.w2 - w2) < 1e-12,
                 qPrintable(QStringLiteral("%1 %2 %3").arg(record.w0).arg(record.w1).arg(record.w2)));
        // A located sample takes its value from the triangle weights, so it has no list of
        // neighbouring vertices. The two kinds of stencil exclude each other here.
        QVERIFY(filter->getNeighbourWeights().value(0).isEmpty());
        // The value: the field at the located point (the clamped point outside).
        const QVector<DVector3D>& v = filter->getSurfaceVertices();
        const SSampleTriangle& tri = filter->getSurfaceTriangles().at(int(triangle));
        // The expected value is taken where the weights put the sample, not at the sample itself.
        // For (1.5, 0.5, 0) the field there would be 5.5, but the filter has to return the 4 of
        // the clamped point.
        const DVector3D at = v[int(tri.i0)] * w0 + v[int(tri.i1)] * w1 + v[int(tri.i2)] * w2;
        QVERIFY(std::fabs(filter->getSampleData(qint64(0), m_f) - planeField(at)) < 1e-12);
        // Two samples lie exactly at the two points.
        filter->setPropertyValue(QStringLiteral("NumSamples"), QStringLiteral("2"));
        // The far end is compared as given, without a tolerance, so the last position must not
        // pick up rounding from stepping along the line.
        QCOMPARE(filter->getSamplePositions(), (QVector<DVector3D>{point, DVector3D(9, 9, 9)}));
        QCOMPARE(filter->getSampleLevelIndices(), (QVector<qint64>{0, 1}));
    }

    // A point cloud subject: inverse-distance weights of the four nearest
    // points, a point within 1e-6 of one alone.
    void inverseDistanceWeights()
    {
        // The item has a drawable made of bare points and no triangles, so no sample can be
        // located and the filter has to use neighbours.
        const qint64 item = m_doc->addGroup(QStringLiteral("cloud"));
        const QVector<DVector3D> points{DVector3D(0, 0, 0), DVector3D(2, 0, 0), DVector3D(0, 3, 0),
                                        DVector3D(5, 5, 5), DVector3D(9, 9, 9)};
        auto* cloud = new CTestSelectable(8, m_sim, item, new CPointCloudDrawable(points, m_sim, kView, item),
                                          QStringLiteral("cloud"));
        // The first sample is away from the cloud's points. The second is 5e-7 from point 1,
        // inside the 1e-6 within which a point is taken alone; inverse distance would otherwise be
        // dominated by a huge 1/d.
        auto filter = lineFilter(cloud->getId(), DVector3D(0.5, 0.5, 0), DVector3D(2.0, 0.0, 5e-7), 2);
        QCOMPARE(filter->getLocationRecords().value(0).located, false);
        const QVector<SSampleWeight> w = filter->getNeighbourWeights().value(0);
        QCOMPARE(w.size(), 4);
        double sum = 0.0;
        QVector<qint64> order;
        for (const SSampleWeight& e : w) {
            sum += e.weight;
            order << e.vertex;
        }
        // The neighbours come nearest first. Their distances are about 0.71, 1.58, 2.55 and 8.09;
        // point 4, about 15 away, is left out.
        QCOMPARE(order, (QVector<qint64>{0, 1, 2, 3}));
        QVERIFY(std::fabs(sum - 1.0) < 1e-15);
        // The weights go with 1/d to the first power and are divided by their sum. That sum is
        // about 2.562, so point 0 gets 1.414 / 2.562, about 0.55.
        const double d[4] = {std::sqrt(0.5), std::sqrt(2.5), std::sqrt(6.5), std::sqrt(4.5 * 4.5 * 2 + 25)};
        const double total = 1 / d[0] + 1 / d[1] + 1 / d[2] + 1 / d[3];
        for (int k = 0; k < 4; ++k)
            QVERIFY(std::fabs(w[k].weight - (1 / d[k]) / total) < 1e-15);
        QCOMPARE(filter->getExactVertexFlags(), (QVector<bool>{false, true}));
        const QVector<SSampleWeight> exact = filter->getNeighbourWeights().value(1);
        QCOMPARE(exact.size(), 1);
        QCOMPARE(exact[0].vertex, qint64(1));
        // The coinciding point gets the full weight, so its value is passed on without any
        // blending.
        QCOMPARE(exact[0].weight, 1.0);
    }

    // Located values on a planar boundary of 1 mm triangles, in metres and
    // in millimetres, equal the linear field.
    void locatedValuesOnAPlane_data()
    {
        QTest::addColumn<double>("scale");
        QTest::newRow("metres, 0.5 mm triangles") << 0.01;
        // Twenty cells along a side of 10 give edges of 0.5, against 0.0005 in the other row. The
        // shape is the same, so a search that relied on an absolute length would succeed in one
        // row and could fail in the other.
        QTest::newRow("millimetres") << 10.0;
    }

    void locatedValuesOnAPlane()
    {
        QFETCH(double, scale);
        CTestSelectable* plane =
            addBoundary(QStringLiteral("plane%1").arg(int(scale * 100)), boxZone(20, scale, false, planeField));
        QVERIFY(plane);
        // The end points are given as fractions of the side, so both rows sample the same relative
        // places. The line lies in the plane z = 0, and each located point should therefore be the
        // sample itself.
        auto filter = lineFilter(plane->getId(), DVector3D(0.13 * scale, 0.07 * scale, 0.0),
                                 DVector3D(0.91 * scale, 0.83 * scale, 0.0), 57);
        QCOMPARE(filter->getSampleCount(), qint64(57));
        const QVector<double> values = filter->getSampleData(m_f, false);
        for (int i = 0; i < 57; ++i) {
            QVERIFY(filter->getLocationRecords().at(i).located);
            const double expected = planeField(filter->getSamplePositions().at(i));
            // The tolerance is relative to the expected value, which stays near 1 for the small
            // mesh and reaches the tens for the large one.
            QVERIFY2(std::fabs(values[i] - expected) <= 1e-12 * std::fabs(expected),
                     qPrintable(QStringLiteral("sample %1: %2, expected %3").arg(i).arg(values[i], 0, 'g', 17)
                                    .arg(expected, 0, 'g', 17)));
        }
    }

    // A line near one side of a closed cylinder stays on that side: in the
    // cell VTK's locator finds closest, or one that shares a corner with it.
    void cylinderNearSideAgainstVtk()
    {
        REQUIRE_PEER(peers::pythonHas({QStringLiteral("vtk")}), "VTK for /usr/bin/python3");
        CTestSelectable* ring = addBoundary(QStringLiteral("ring"), ringZone(24, 4, 1.0, 2 * M_PI, true, 0, spaceField));
        QVERIFY(ring);
        // The ends lie outside the wall, at radii of about 1.08 and 1.12, and the middle lies
        // inside at about 0.93. The line thus passes the wall twice and the nearest triangle is
        // sought from either side of it.
        auto filter = lineFilter(ring->getId(), DVector3D(-0.6, -0.9, 0.1), DVector3D(0.6, -0.95, 0.9), 40);
        // Only the vertices come from this call; the triangles are added next in the filter's own
        // order, so that VTK's cell numbers can be used as triangle indices.
        QJsonObject input = surfaceJson(filter->getSurfaceVertices(), {});
        QJsonArray triangles;
        for (const SSampleTriangle& t : filter->getSurfaceTriangles())
            triangles.append(QJsonArray{int(t.i0), int(t.i1), int(t.i2)});
        input[QStringLiteral("triangles")] = triangles;
        input[QStringLiteral("points")] = pointArray(filter->getSamplePositions());
        const QJsonArray located = runVtk(QStringLiteral("locate"), input, m_dir.path()).value("located").toArray();
        // Also catches a failed script run, which yields an empty array.
        QCOMPARE(located.size(), 40);
        const QVector<DVector3D>& v = filter->getSurfaceVertices();
        const auto corners = [&](qint64 t) {
            const SSampleTriangle& tri = filter->getSurfaceTriangles().at(int(t));
            return QVector<DVector3D>{v[int(tri.i0)], v[int(tri.i1)], v[int(tri.i2)]};
        };
        for (int i = 0; i < 40; ++i) {
            const SSampleLocation record = filter->getLocationRecords().at(i);
            QVERIFY(record.located);
            const qint64 vtkCell = located.at(i).toObject().value("cell").toInt();
            // Near an edge two triangles are about equally close, and rounding may decide
            // differently here and in VTK. Sharing a corner is therefore enough. Corners are
            // compared as coordinates, which lets triangles match even where a node is stored
            // twice.
            bool near = record.triangle == vtkCell;
            for (const DVector3D& c : corners(record.triangle))
                near = near || corners(vtkCell).contains(c);
            QVERIFY2(near, qPrintable(QStringLiteral("sample %1: %2, VTK %3").arg(i).arg(record.triangle).arg(vtkCell)));
            // On the near side (y < 0) and close to the field there.
            for (const DVector3D& c : corners(record.triangle))
                QVERIFY(c.y < 0.0);
        }
    }

    // With time indices 2 … 4 the samples of one level repeat three times.
    void levelsRepeatStencils()
    {
        // Five levels with the codes 0, 0.5, 1, 1.5 and 2. The index properties count from one, so
        // indices 2 … 4 select the codes 0.5, 1 and 1.5.
        for (int k = 0; k < 5; ++k)
            m_timed->addTimeCode(0.5 * k, 100 * k);
        CTestSelectable* plane = addBoundary(QStringLiteral("levels"), boxZone(4, 1.0, false, planeField));
        auto filter = std::make_unique<CSolutionDataFilter>(plane->getId(), false);
        filter->setPropertyValue(QStringLiteral("BindToCurrentTime"), QStringLiteral("0"));
        filter->setPropertyValue(QStringLiteral("TimeIndexMin"), QStringLiteral("2"));
        filter->setPropertyValue(QStringLiteral("TimeIndexMax"), QStringLiteral("4"));
        // The two limits bound each other: the maximum may run from the current minimum 2 to the
        // last level 5, and the minimum from 1 to the current maximum 4.
        QCOMPARE(filter->getPropertyParameterQPoint(QStringLiteral("TimeIndexMax"), QStringLiteral("Range"), QPoint()),
                 QPoint(2, 5));
        QCOMPARE(filter->getPropertyParameterQPoint(QStringLiteral("TimeIndexMin"), QStringLiteral("Range"), QPoint()),
                 QPoint(1, 4));
        filter->setPropertyValue(QStringLiteral("NumSamples"), QStringLiteral("4"));
        filter->setPropertyValue(QStringLiteral("Point1"), QStringLiteral("0.1, 0.2, 0"));
        filter->setPropertyValue(QStringLiteral("Point2"), QStringLiteral("0.9, 0.6, 0"));
        QCOMPARE(filter->getSampleCount(), qint64(12));
        QCOMPARE(filter->getTimeCodeList(), (QVector<double>{0.5, 1.0, 1.5}));
        for (int i = 0; i < 4; ++i)
            for (int k = 1; k < 3; ++k) {
                // Samples are stored level by level, so sample i of level k is entry 4 * k + i.
                // Only the time differs between levels; position, level index and triangle must be
                // the same.
                QCOMPARE(filter->getSamplePositions()[4 * k + i], filter->getSamplePositions()[i]);
                QCOMPARE(filter->getSampleLevelIndices()[4 * k + i], qint64(i));
                QCOMPARE(filter->getLocationRecords()[4 * k + i].triangle, filter->getLocationRecords()[i].triangle);
            }
        // Entry 9 is 4 * 2 + 1, the second sample of the third chosen level: its time code is 1.5
        // and its one-based time index is 4.
        QCOMPARE(filter->getSampleData(qint64(9), qint64(-10)), 1.5);
        QCOMPARE(filter->getSampleData(qint64(9), qint64(-8)), 4.0);
        m_timed->clearTimes();
    }

    // A coordinate surface across two Plot3D blocks: the surface joins the
    // cuts in subject order and each sample reads its own block's field.
    void coordinateSurfaceAcrossTwoBlocks()
    {
        const qint64 field = m_doc->variable(QStringLiteral("g"));
        QVector<qint64> blocks;
        for (int b = 0; b < 2; ++b) {
            // Node indices start at 1. Each block is 1 wide in x, 0.9 in y and 1 in z, and block 1
            // is shifted by one, so the two meet at x = 1.
            const qint64 item = m_doc->addBlock(QStringLiteral("block%1").arg(b), IVector3D(5, 4, 3),
                                                [b](const IVector3D& n) {
                                                    return DVector3D(0.25 * (n.x - 1) + b, 0.3 * (n.y - 1),
                                                                     0.5 * (n.z - 1));
                                                });
            // The same formula as for the positions, so the field is linear across both blocks.
            // Reading the other block's node with the same index would be off by 2, far more than
            // the tolerance below.
            QVERIFY(m_doc->addField(item, field, [b](const IVector3D& n) {
                return spaceField(DVector3D(0.25 * (n.x - 1) + b, 0.3 * (n.y - 1), 0.5 * (n.z - 1)));
            }));
            blocks << (new CTestSelectable(1, m_sim, item, nullptr, QStringLiteral("block"), true))->getId();
        }
        // The height 0.4 lies between the node layers 0 and 0.5, so the vertices of the surface
        // are interpolated and don't coincide with grid nodes.
        CCoordinateSurfaceSelectable* surface = addCoordinateSurface(blocks, DVector3D(0, 0, 1), 0.4);
        // The line runs inside the joined surface from x = 0.1 to 1.9 and crosses the seam at x =
        // 1.
        auto filter = lineFilter(surface->getId(), DVector3D(0.1, 0.1, 0.4), DVector3D(1.9, 0.8, 0.4), 23);
        QVERIFY(filter->isCoordinateSurfaceSubject());
        const QVector<SSampleTriangle>& triangles = filter->getSurfaceTriangles();
        QVERIFY(!triangles.isEmpty());
        // `part` is the position of the block in the subject list. Finding 0 first and 1 last
        // shows that the cuts were appended in that order.
        QCOMPARE(triangles.first().part, qint64(0));
        QCOMPARE(triangles.last().part, qint64(1));
        const QVector<double> values = filter->getSampleData(field, false);
        QSet<qint64> parts;
        for (int i = 0; i < 23; ++i) {
            const SSampleLocation& record = filter->getLocationRecords().at(i);
            QVERIFY(record.located);
            parts << triangles.at(int(record.triangle)).part;
            const double expected = spaceField(filter->getSamplePositions().at(i));
            QVERIFY2(std::fabs(values[i] - expected) < 1e-12,
                     qPrintable(QStringLiteral("sample %1: %2, expected %3").arg(i).arg(values[i]).arg(expected)));
        }
        // Makes sure that the value checks above really drew on both blocks.
        QCOMPARE(parts, (QSet<qint64>{0, 1}));
    }

    // The closed cylinder cut by z = c: the polyline equals vtkCutter and
    // vtkStripper's, closes on itself, and sets the sample count.
    void cylinderCutAgainstVtk()
    {
        REQUIRE_PEER(peers::pythonHas({QStringLiteral("vtk")}), "VTK for /usr/bin/python3");
        CTestSelectable* ring = addBoundary(QStringLiteral("cutring"), ringZone(24, 4, 1.0, 2 * M_PI, true, 0, spaceField));
        // The layers are 0.25 high, so 0.3125 lies a quarter of the way up the second one. The
        // plane passes through no node and crosses each triangle of that layer in one clear
        // segment.
        CCoordinateSurfaceSelectable* plane = addCoordinateSurface({}, DVector3D(0, 0, 1), 0.3125);
        for (int k = 0; k < 3; ++k)
            m_timed->addTimeCode(double(k), k);
        auto filter = cutFilter(ring->getId());
        QCOMPARE(filter->getChosenBCSurfaceId(), ring->getId());
        QCOMPARE(filter->getChosenCoordSurfaceId(), plane->getId());
        const QVector<SIntersectionPoint> polyline = filter->getIntersectionPolyline();
        const int s = polyline.size();
        // The plane crosses 24 quads of two triangles each, giving 48 segments. A closed polyline
        // repeats its first point at the end, hence 49.
        QCOMPARE(s, 2 * 24 + 1);
        QCOMPARE(filter->getPropertyValueInt(QStringLiteral("NumSamples"), 0), qint64(s));
        // The choice of a cut resets the count to the number of points on the curve, which is also
        // the upper limit; two is the least, for the two ends.
        QCOMPARE(filter->getPropertyParameterQPoint(QStringLiteral("NumSamples"), QStringLiteral("Range"), QPoint()),
                 QPoint(2, s));
        QVERIFY((polyline.first().position - polyline.last().position).length() < 1e-4);

        QVector<DVector3D> vertices;
        QVector<qint64> nodes;
        QVector<unsigned int> indices;
        // VTK receives the triangulation of the very drawable that the filter cuts. If the quads
        // were split along the other diagonal, the crossing points would differ.
        QVERIFY(static_cast<CUnsBCDrawable*>(ring->m_drawables.first())
                    ->buildSurfaceSampleGeometry(vertices, nodes, indices, -DBL_MAX));
        QJsonObject input = surfaceJson(vertices, indices);
        input[QStringLiteral("normal")] = QJsonArray{0, 0, 1};
        input[QStringLiteral("offset")] = 0.3125;
        const QJsonArray lines = runVtk(QStringLiteral("cut"), input, m_dir.path()).value("lines").toArray();
        // Fails here if the script gave no result, or if the strip was broken into several pieces.
        QCOMPARE(lines.size(), 1);
        const QJsonArray vtkPoints = lines.at(0).toObject().value("points").toArray();
        QCOMPARE(vtkPoints.size(), s);
        const double length = lines.at(0).toObject().value("length").toDouble();
        QVERIFY2(std::fabs(polyline.last().arcLength - length) <= 1e-9,
                 qPrintable(QStringLiteral("%1, VTK %2").arg(polyline.last().arcLength, 0, 'g', 17).arg(length, 0, 'g', 17)));
        // The same points in the same cyclic order, either way round.
        int start = -1;
        // Both curves are closed and may begin anywhere, so the first point is looked up in VTK's
        // list. The search stops before the last entry, which repeats the first.
        for (int k = 0; k < s - 1 && start < 0; ++k)
            if ((toPoint(vtkPoints.at(k)) - polyline.first().position).length() < 1e-9)
                start = k;
        QVERIFY(start >= 0);
        // One more point decides whether VTK went round the same way.
        const bool forward = (toPoint(vtkPoints.at((start + 1) % (s - 1))) - polyline.at(1).position).length() < 1e-9;
        for (int j = 0; j < s - 1; ++j) {
            // Indices wrap at s - 1, the number of distinct points. Adding s - 1 keeps the
            // backward index from going negative: with s = 49, start = 3 and j = 5 it is (3 - 5 +
            // 48) % 48 = 46.
            const int k = forward ? (start + j) % (s - 1) : (start - j + (s - 1)) % (s - 1);
            QVERIFY2((toPoint(vtkPoints.at(k)) - polyline.at(j).position).length() <= 1e-9, qPrintable(QString::number(j)));
        }
        // Values on the edges, the natural count on every level, resampling.
        for (const SIntersectionPoint& p : polyline)
            QVERIFY(std::fabs(filter->getSampleData(qint64(&p - polyline.data()), m_f) - spaceField(p.position)) < 1e-12);
        filter->setPropertyValue(QStringLiteral("BindToCurrentTime"), QStringLiteral("0"));
        // Until now the filter was bound to the current time and had one level. Released, it
        // repeats the curve on the three levels added above.
        QCOMPARE(filter->getSampleCount(), qint64(3 * s));
        filter->setPropertyValue(QStringLiteral("NumSamples"), QStringLiteral("10"));
        QCOMPARE(filter->getSampleCount(), qint64(30));
        // The totals keep reporting the curve's own points on the three levels, 3 * 49 = 147, even
        // though only 30 samples are now taken.
        QCOMPARE(filter->getPropertyValueString(QStringLiteral("TotalSamples"), QString()), QString::number(3 * s));
        QCOMPARE(filter->getPropertyValueString(QStringLiteral("RemainingSamples"), QString()), QString::number(3 * s));
        const QVector<double> arc = filter->getSampleData(-18, false);
        // Sample 9 is the last of the first level and lies near the end of the curve; sample 10
        // opens the second level, where the arc length starts at 0 again.
        QVERIFY(arc[9] > 0.9 * length && arc[9] <= length && arc[10] == 0.0);
        m_timed->clearTimes();
    }

    // A seed inside an open curve, two separate curves, counts of 1 and 2.
    void seedsCurvesAndCounts()
    {
        // A half ring whose wall list starts at cell 6 of 12, near angle π/2. The first segment
        // found is then in the middle of the curve, which has to be extended both ways.
        CTestSelectable* arc = addBoundary(QStringLiteral("arc"), ringZone(12, 2, 1.0, M_PI, false, 6, spaceField));
        // The normal has length 2, yet the curve is expected at z = 0.25 and not at 0.125: the
        // length of the normal does not change the height of the plane.
        addCoordinateSurface({}, DVector3D(0, 0, 2), 0.25);
        auto filter = cutFilter(arc->getId());
        QVector<SIntersectionPoint> polyline = filter->getIntersectionPolyline();
        // Twelve quads give 24 segments, and an open curve has one point more than segments.
        QCOMPARE(polyline.size(), 25);
        // Grown to one end from the seed's end, then from its start to the
        // other: the samples start at the far end (angle π) and run to angle 0.
        QVERIFY((polyline.first().position - DVector3D(-1, 0, 0.25)).length() < 1e-12);
        QVERIFY((polyline.last().position - DVector3D(1, 0, 0.25)).length() < 1e-12);
        for (int j = 1; j < polyline.size(); ++j)
            QVERIFY(std::atan2(polyline[j].position.y, polyline[j].position.x) <=
                    std::atan2(polyline[j - 1].position.y, polyline[j - 1].position.x) + 1e-12);
        for (const char* count : {"1", "2"}) {
            filter->setPropertyValue(QStringLiteral("NumSamples"), QString::fromLatin1(count));
            // A count of 1 is raised to 2, so an open curve is sampled at least at both ends.
            QCOMPARE(filter->getSampleCount(), qint64(2));
            QVERIFY((filter->getSamplePositions()[0] - polyline.first().position).length() < 1e-12);
            QVERIFY((filter->getSamplePositions()[1] - polyline.last().position).length() < 1e-12);
        }
        // With as many samples as curve points the samples are those points, with no resampling in
        // between, so they can be compared without a tolerance.
        filter->setPropertyValue(QStringLiteral("NumSamples"), QStringLiteral("25"));
        QCOMPARE(filter->getSamplePositions().size(), 25);
        QCOMPARE(filter->getSamplePositions()[7], polyline[7].position);

        // The boundary consists of the two opposite sides x = 0 and x = 1, which the plane cuts in
        // two curves that never touch.
        CTestSelectable* pair = addBoundary(QStringLiteral("pair"), boxZone(3, 1.0, true, planeField), QStringLiteral("pair"));
        filter = cutFilter(pair->getId());
        polyline = filter->getIntersectionPolyline();
        // One side has three quads across, hence 6 segments and 7 points. Only the curve on x = 0,
        // whose quads are listed first, is followed.
        QCOMPARE(polyline.size(), 7);
        for (const SIntersectionPoint& p : polyline)
            QCOMPARE(p.position.x, 0.0);
    }

    // The "No Intersection" box, closed by a timer, and no samples left.
    void noIntersection()
    {
        // The wall lies in z = 0 and the coordinate surface in z = 0.5; being parallel, they have
        // no point in common.
        CTestSelectable* plane = addBoundary(QStringLiteral("flat"), boxZone(2, 1.0, false, planeField));
        addCoordinateSurface({}, DVector3D(0, 0, 1), 0.5);
        auto filter = std::make_unique<CSolutionDataFilter>(plane->getId(), false);
        QSignalSpy data(filter.get(), &CDataFilter::SignalSampleDataChanged);
        QString seen;
        // The box blocks the setPropertyValue call below until it is closed, so the test can't
        // answer it in sequence. The timer fires inside the box's own event loop, looks for a
        // visible message box, keeps its text and accepts it.
        QTimer closer;
        connect(&closer, &QTimer::timeout, [&seen, &closer]() {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(w))
                    if (box->isVisible()) {
                        seen = box->windowTitle() + QLatin1Char('|') + box->text();
                        closer.stop();
                        box->accept();
                    }
        });
        closer.start(50);
        filter->setPropertyValue(QStringLiteral("Type"), QStringLiteral("1"));
        // Stops the timer for the case that no box appeared; `seen` is then still empty and the
        // comparison fails.
        closer.stop();
        QCOMPARE(seen, QStringLiteral("No Intersection|No intersection found between the selected BC surface and "
                                      "coordinate surface."));
        QCOMPARE(filter->getSampleCount(), qint64(0));
        QVERIFY(filter->getIntersectionPolyline().isEmpty());
        // Listeners must be told about the change even though the outcome is an empty sample set.
        QVERIFY(data.count() >= 2);
    }

    // The choice lists: other views with a warning, semicolons for commas.
    void choiceLists()
    {
        CTestSelectable* plane = addBoundary(QStringLiteral("choices"), boxZone(2, 1.0, false, planeField));
        addCoordinateSurface({}, DVector3D(1, 0, 0), 0.5);
        // In another view only: the filter falls back with a warning.
        auto filter = std::make_unique<CSolutionDataFilter>(m_sim, kView + 1, -1, false);
        // The handler is installed around the one call under test, so warnings from the set-up
        // don't enter the count, and the earlier handler is put back before any check can leave
        // the function.
        g_warnings.clear();
        QtMessageHandler previous = qInstallMessageHandler(catchWarnings);
        filter->setPropertyValue(QStringLiteral("Type"), QStringLiteral("1"));
        qInstallMessageHandler(previous);
        // One warning for each of the two lists, boundaries first.
        QCOMPARE(g_warnings.size(), 2);
        QCOMPARE(g_warnings.at(0), QStringLiteral("CSolutionDataFilter::populateBCComboBox: no BCs in view %1 for sim %2 "
                                                  "- falling back to all views ( 1 found)").arg(kView + 1).arg(m_sim));
        QVERIFY(g_warnings.at(1).startsWith(QStringLiteral("CSolutionDataFilter::populateCoordSurfComboBox: no coord "
                                                           "surfaces in view")));
        QCOMPARE(filter->getBCChoiceIds(), QVector<qint64>{plane->getId()});
        const QStringList surfaces = filter->getPropertyParameterStringList(QStringLiteral("CoordSurfSelection"),
                                                                            QStringLiteral("PossibleValues"), {});
        QCOMPARE(surfaces.size(), 1);
        // The entry describes the plane, whose numbers would normally be separated by commas.
        QVERIFY2(surfaces.first().contains(QLatin1Char(';')) && !surfaces.first().contains(QLatin1Char(',')),
                 qPrintable(surfaces.first()));
        // The type decides which properties an editor shows: the selections for a cut, the end
        // points for a line.
        QVERIFY(filter->getPropertyParameterBool(QStringLiteral("BCSelection"), QStringLiteral("IsVisible"), true));
        QVERIFY(!filter->getPropertyParameterBool(QStringLiteral("Point1"), QStringLiteral("IsVisible"), true));
        clearSelectables();
        // None at all: the single placeholder entry and no samples.
        auto empty = std::make_unique<CSolutionDataFilter>(m_sim, kView, -1, false);
        // With nothing to choose from, the placeholder is shown as text only; the chosen id stays
        // -1, so no selectable can be mistaken for it.
        empty->setPropertyValue(QStringLiteral("Type"), QStringLiteral("1"));
        QCOMPARE(empty->getPropertyParameterStringList(QStringLiteral("BCSelection"), QStringLiteral("PossibleValues"), {}),
                 QStringList{QStringLiteral("(No BC surfaces)")});
        QCOMPARE(empty->getChosenBCSurfaceId(), qint64(-1));
        QCOMPARE(empty->getSampleCount(), qint64(0));
    }

    // Picks: toggling, the text of a picked point, plausibility, what cancels.
    void picks()
    {
        CTestSelectable* plane = addBoundary(QStringLiteral("pick"), boxZone(2, 4.0, false, planeField));
        // Prepares the drawable's geometry up front, since a picked point is judged against the
        // box of what the subject draws.
        plane->m_drawables.first()->prepareArrays();
        auto filter = std::make_unique<CSolutionDataFilter>(plane->getId(), false);
        QVector<IMouseClickReceiver*> receiver;
        connect(filter.get(), &CDataFilter::SignalMouseClickReceiver,
                [&receiver](IMouseClickReceiver* r) { receiver << r; });
        // The first call asks for mouse clicks by sending the filter as receiver; the second, on
        // the same property, withdraws the request with a null receiver.
        filter->modifyProperty(QStringLiteral("Point1"));
        filter->modifyProperty(QStringLiteral("Point1"));
        QCOMPARE(receiver, (QVector<IMouseClickReceiver*>{filter.get(), nullptr}));
        QVERIFY(!filter->isPickPending());

        filter->modifyProperty(QStringLiteral("Point1"));
        // Outside the box enlarged by 1 % of its largest extent: ignored.
        filter->handleMouseClick(DVector3D(4.05, 1.0, 0.0), IVector3D());
        QVERIFY(filter->isPickPending());
        filter->handleMouseClick(DVector3D(1.0, 2.5, -0.03), IVector3D());
        QVERIFY(!filter->isPickPending());
        QCOMPARE(filter->getPropertyValueString(QStringLiteral("Point1"), QString()),
                 QStringLiteral("1.00000, 2.50000, -0.03000"));
        // The text is rounded to five decimals, and the point is compared with the clicked
        // coordinates, which five decimals represent in full.
        QCOMPARE(filter->getPoint1(), DVector3D(1.0, 2.5, -0.03));
        QVERIFY(filter->isPoint1Set() && !filter->isPoint2Set());
        // One point does not define a line, so there are no samples until the second is set.
        QCOMPARE(filter->getSampleCount(), qint64(0));

        // The statistics the filter writes keep a pick; another edit ends it.
        filter->modifyProperty(QStringLiteral("Point2"));
        // The filter updates these properties itself while it works. If they ended a pick, its own
        // bookkeeping would cancel the user's request.
        filter->setPropertyValue(QStringLiteral("TotalSamples"), QStringLiteral("12"));
        filter->setPropertyValue(QStringLiteral("SelectedSamples"), QStringLiteral("3"));
        QVERIFY(filter->isPickPending());
        filter->setPropertyValue(QStringLiteral("NumSamples"), QStringLiteral("7"));
        QVERIFY(!filter->isPickPending());
        // A subject with nothing drawn has no box: the point is taken.
        CTestSelectable* bare = addBoundary(QStringLiteral("bare"), boxZone(1, 1.0, false, planeField));
        // Hiding the only drawable leaves nothing to take a box from, so even (50, 50, 50), far
        // from the unit cube, is accepted.
        bare->m_drawables.first()->setVisible(false);
        CSolutionDataFilter unboxed(bare->getId(), false);
        unboxed.modifyProperty(QStringLiteral("Point1"));
        unboxed.handleMouseClick(DVector3D(50, 50, 50), IVector3D());
        QVERIFY(unboxed.isPoint1Set() && !unboxed.isPickPending());
        // Without a subject every point is taken.
        CSolutionDataFilter free(m_sim, kView, -1, false);
        free.modifyProperty(QStringLiteral("Point2"));
        free.handleMouseClick(DVector3D(1, 2.5, -3), IVector3D());
        QCOMPARE(free.getPropertyValueString(QStringLiteral("Point2"), QString()),
                 QStringLiteral("1.00000, 2.50000, -3.00000"));
        QCOMPARE(free.getPoint2(), DVector3D(1, 2.5, -3));
        // A pending pick ends with the filter.
        auto pending = std::make_unique<CSolutionDataFilter>(m_sim, kView, -1, false);
        QVector<IMouseClickReceiver*> last;
        connect(pending.get(), &CDataFilter::SignalMouseClickReceiver, [&last](IMouseClickReceiver* r) { last << r; });
        pending->modifyProperty(QStringLiteral("Point1"));
        // Destroying the filter has to send a null receiver. Otherwise the listener would keep a
        // pointer to a deleted object and pass the next click to it.
        pending.reset();
        QCOMPARE(last.size(), 2);
        QVERIFY(!last.last());
    }

    // Both sample types saved and loaded: the same rows and values, in the
    // same filter (a refresh) and, for the cut, in a rebuilt one.
    void savedAndLoaded()
    {
        CTestSelectable* ring = addBoundary(QStringLiteral("saved"), ringZone(16, 3, 1.0, 2 * M_PI, true, 0, spaceField));
        addCoordinateSurface({}, DVector3D(0, 0, 1), 0.4);
        addCoordinateSurface({}, DVector3D(0, 0, 1), 0.6);
        CTestSelectable* plane = addBoundary(QStringLiteral("saved2"), boxZone(3, 1.0, false, planeField));
        // Collects x, y, z, the arc length and the field, one row per id, so that two filters can
        // be compared in one step.
        const auto rows = [this](const CSolutionDataFilter& f) {
            QVector<QVector<double>> table;
            for (qint64 id : {qint64(-5), qint64(-6), qint64(-7), qint64(-18), m_f})
                table << f.getSampleData(id, false);
            return table;
        };

        auto cut = cutFilter(ring->getId());
        cut->setPropertyValue(QStringLiteral("BCSelection"), QStringLiteral("0"));
        // Two planes exist so that the stored choice differs from the default 0. A filter that
        // forgot it would cut at the other height and its rows would differ.
        cut->setPropertyValue(QStringLiteral("CoordSurfSelection"), QStringLiteral("1"));
        cut->setPropertyValue(QStringLiteral("NumSamples"), QStringLiteral("9"));
        QCOMPARE(cut->getSampleCount(), qint64(9));
        QByteArray bytes = cut->saveToByteArray();
        const auto cutRows = rows(*cut);
        // Built from the item and not from the ring's selectable, so the boundary, the plane and
        // the count have to come out of the bytes.
        CSolutionDataFilter rebuilt(m_sim, kView, ring->getItemId(), false);
        QVERIFY(rebuilt.loadFromByteArray(bytes, 1.0));
        QCOMPARE(rebuilt.getPropertyValueInt(QStringLiteral("CoordSurfSelection"), -1), qint64(1));
        QCOMPARE(rebuilt.getSampleCount(), qint64(9));
        QCOMPARE(rows(rebuilt), cutRows);
        QCOMPARE(rebuilt.getPropertyValueString(QStringLiteral("TotalSamples"), QString()),
                 cut->getPropertyValueString(QStringLiteral("TotalSamples"), QString()));

        auto line = lineFilter(plane->getId(), DVector3D(0.1, 0.1, 0), DVector3D(0.9, 0.4, 0), 6);
        bytes = line->saveToByteArray();
        const auto lineRows = rows(*line);
        // Changes the filter after saving, so that equal rows afterwards prove that loading
        // restored the six samples.
        line->setPropertyValue(QStringLiteral("NumSamples"), QStringLiteral("3"));
        QVERIFY(line->loadFromByteArray(bytes, 1.0));
        QCOMPARE(rows(*line), lineRows);
        // A rebuilt line filter has its rows back (its subject is not stored).
        CSolutionDataFilter lineRebuilt(m_sim, kView, plane->getItemId(), false);
        QVERIFY(lineRebuilt.loadFromByteArray(bytes, 1.0));
        // Only the positions and arc lengths are compared: these follow from the stored end
        // points, whereas the field needs the subject.
        QCOMPARE(lineRebuilt.getSampleData(-5, false), lineRows[0]);
        QCOMPARE(lineRebuilt.getSampleData(-18, false), lineRows[3]);

        // A stored count beyond the editor is capped; another type falls
        // back to one sample per node.
        line->setPropertyValue(QStringLiteral("NumSamples"), QStringLiteral("5000000"));
        // The limit is 10000 samples, so a huge number typed or stored can't make the filter
        // allocate millions of them.
        QCOMPARE(line->getSampleCount(), qint64(10000));
        line->setPropertyValue(QStringLiteral("Type"), QStringLiteral("2"));
        bytes = line->saveToByteArray();
        CSolutionDataFilter nodes(m_sim, kView, plane->getItemId(), false);
        QVERIFY(nodes.loadFromByteArray(bytes, 1.0));
        // Three cells along each side make 4 * 4 * 4 = 64 nodes.
        QCOMPARE(nodes.getSampleCount(), qint64(64));
        // Bytes that are not a saved filter are refused through the return value.
        QVERIFY(!nodes.loadFromByteArray(QByteArray("junk"), 1.0));
    }

    // The display: cloud, green line with red ends, the highlighted sample,
    // the type switches, colour, visibility, and drawables freed.
    void displayDrawables()
    {
        CTestSelectable* plane = addBoundary(QStringLiteral("shown"), boxZone(2, 1.0, false, planeField));
        addCoordinateSurface({}, DVector3D(0, 1, 0), 0.5);
        auto filter = std::make_unique<CSolutionDataFilter>(plane->getId(), false);
        filter->setPropertyValue(QStringLiteral("IsVisible"), QStringLiteral("1"));
        filter->setPropertyValue(QStringLiteral("Color"), QStringLiteral("#ff2800"));
        filter->setPropertyValue(QStringLiteral("NumSamples"), QStringLiteral("9"));
        filter->setPropertyValue(QStringLiteral("Point1"), QStringLiteral("0, 0.5, 0"));
        filter->setPropertyValue(QStringLiteral("Point2"), QStringLiteral("1, 0.5, 0"));
        // The casts give null both for a missing display and for one of another class, so the
        // single check below covers both.
        auto* cloud = dynamic_cast<CPointCloudDrawable*>(filter->getSampleDisplay());
        auto* line = dynamic_cast<CLineDrawable*>(filter->getLineDisplay());
        auto* ends = dynamic_cast<CPointCloudDrawable*>(filter->getEndPointDisplay());
        QVERIFY(cloud && line && ends);
        QCOMPARE(cloud->getXYZList(), filter->getSamplePositions());
        QCOMPARE(cloud->getWireframeColor(), QColor(0xff, 0x28, 0x00));
        QCOMPARE(cloud->getDisplayType(), DISPLAY_NODES);
        QCOMPARE(line->getPoint(1), DVector3D(1, 0.5, 0));
        QCOMPARE(line->getWireframeColor(), QColor(Qt::green));
        QCOMPARE(line->getLineThickness(), 3.0);
        QCOMPARE(ends->getXYZList(), (QVector<DVector3D>{DVector3D(0, 0.5, 0), DVector3D(1, 0.5, 0)}));
        QCOMPARE(ends->getShadeColor(), QColor(Qt::red));
        QVERIFY(DrawableManager()->getDrawableItems(kView, m_sim).contains(cloud));

        // Samples 7 and 3: the marker on 3; an empty list leaves it.
        filter->setSampleIsSelected(QVector<qint64>{7, 3}, -1);
        auto* marker = dynamic_cast<CPointDrawable*>(filter->getHighlightMarker());
        QVERIFY(marker && marker->getVisible());
        QCOMPARE(marker->m_position, filter->getSamplePositions().at(3));
        QCOMPARE(marker->m_dPointSize, double(Preferences()->m_nPointSize + 5));
        QCOMPARE(marker->getWireframeColor(), QColor(Qt::yellow));
        // An empty selection sent as a signal does not hide the marker. It disappears only when
        // the samples themselves are replaced, as the type switch below shows.
        emit filter->SignalSampleSelected(filter->getId(), {}, -1);
        QVERIFY(marker->getVisible());
        // A later colour recolours the cloud.
        filter->setPropertyValue(QStringLiteral("Color"), QStringLiteral("#00ff00"));
        QCOMPARE(cloud->getShadeColor(), QColor(0, 255, 0));

        // To the cut: line and ends hidden, the marker gone with the selection.
        filter->setPropertyValue(QStringLiteral("Type"), QStringLiteral("1"));
        QVERIFY(filter->getSampleCount() > 0);
        // The end points belong to the line type alone. The marker goes as well, because its
        // sample number has no meaning among the samples of the cut.
        QVERIFY(!line->getVisible() && !ends->getVisible() && !marker->getVisible());
        QCOMPARE(cloud->getXYZList(), filter->getSamplePositions());
        // Back: the next sampling shows them again.
        filter->setPropertyValue(QStringLiteral("Type"), QStringLiteral("0"));
        QVERIFY(line->getVisible() && ends->getVisible());
        filter->setPropertyValue(QStringLiteral("IsVisible"), QStringLiteral("0"));
        QVERIFY(!cloud->getVisible() && !line->getVisible());
        // An early end leaves no samples in the cloud.
        filter->setPropertyValue(QStringLiteral("IsVisible"), QStringLiteral("1"));
        // With a count of zero sampling stops early, but the cloud and the totals still have to be
        // updated, or the old points would stay on screen.
        filter->setPropertyValue(QStringLiteral("NumSamples"), QStringLiteral("0"));
        QCOMPARE(filter->getSampleCount(), qint64(0));
        QVERIFY(cloud->getXYZList().isEmpty());
        QCOMPARE(filter->getPropertyValueString(QStringLiteral("TotalSamples"), QString()), QStringLiteral("0"));

        // A filter created on the cut shows no line when switched to a line.
        auto other = cutFilter(plane->getId());
        other->setPropertyValue(QStringLiteral("IsVisible"), QStringLiteral("1"));
        other->setPropertyValue(QStringLiteral("Type"), QStringLiteral("0"));
        QVERIFY(other->getSampleDisplay() && !other->getLineDisplay());

        // Deleting the filter frees its drawables.
        QVector<QPointer<QObject>> drawables{cloud, line, ends, marker};
        filter.reset();
        // Deregistration takes effect at once, while destruction may wait for the deferred-delete
        // events sent on the next line. Here `cloud` serves only as an address to look up.
        QVERIFY(!DrawableManager()->getDrawableItems(kView, m_sim).contains(cloud));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const QPointer<QObject>& d : drawables)
            QVERIFY(d.isNull());
    }

    // Time changes of the simulation resample; others are ignored.
    void timeSlot()
    {
        CTestSelectable* plane = addBoundary(QStringLiteral("timed"), boxZone(2, 1.0, false, planeField));
        // A new filter is bound to the current time, which is why it reacts to the signals that
        // follow.
        auto filter = lineFilter(plane->getId(), DVector3D(0.2, 0.2, 0), DVector3D(0.8, 0.8, 0), 4);
        QSignalSpy data(filter.get(), &CDataFilter::SignalSampleDataChanged);
        emit SimulationManager()->SignalSimulationTimeChanged(kView, m_sim + 100);
        QCOMPARE(data.count(), 0);
        // Only the simulation id is compared: a change announced for another view of the same
        // simulation still resamples, once.
        emit SimulationManager()->SignalSimulationTimeChanged(kView + 3, m_sim);
        QCOMPARE(data.count(), 1);
        filter->setPropertyValue(QStringLiteral("BindToCurrentTime"), QStringLiteral("0"));
        // Setting the property above resampled as well, so the spy is emptied before the last
        // signal. Released from the current time, the filter covers its own range of levels and
        // has no reason to react.
        data.clear();
        emit SimulationManager()->SignalSimulationTimeChanged(kView, m_sim);
        QCOMPARE(data.count(), 0);
    }
};

} // namespace tst_solutiondatafilter

using tst_solutiondatafilter::TestSolutionDataFilter;

// Defines main() with the application object that the widgets and the message box need. The macro
// takes a plain class name, hence the using declaration, and the moc file must be included because
// the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestSolutionDataFilter)
#include "tst_solutiondatafilter.moc"
