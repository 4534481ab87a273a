// Tests of the iso-surface drawable without GL: iso-surfaces of real Plot3D
// blocks, a gmsh tetrahedral mesh written with cgnslib and the public
// bluntfin block against VTK's vtkContourFilter (count, area, colour range),
// the vertices as weighted edge ends, structured and unstructured items in
// one surface, stale entries, holes, the colormap range and the display
// state in bytes and JSON; the cut of single unstructured cells (shapes,
// fans, cells left out).

#include "cgnsfixtures.h"
#include "core/disposer.h"
#include "core/preferences.h"
#include "io/dataservices.h"
#include "io/solutionio.h"
#include "model/gridmanager.h"
#include "model/grid.h"
#include "model/solution.h"
#include "model/solutionmanager.h"
#include "render/glline.h"
#include "render/glpoint.h"
#include "render/gltriangle.h"
#include "render/isosurface.h"
#include "render/isosurfacecutter.h"
#include "meshfixtures.h"
#include "simulation/item.h"
#include "simulation/simulationmanager.h"
#include "support/isoowner.h"
#include "support/peers.h"
#include "support/standinregistry.h"
#include "support/surfacescene.h"
#include "support/testblockitem.h"
#include "variables/variable.h"
#include "variables/variablemanager.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cfloat>
#include <cmath>
#include <memory>
#include <limits>

namespace tst_isosurface {

using namespace surfacescene;

namespace
{
const qint64 kView = CSurfaceScene::kView;
const char* kPython = "/usr/bin/python3";

// The sphere block: 64 points per side over [-1, 1]^3, r about (0.05, -0.03, 0.02).
const qint64 kSide = 64;
DVector3D spherePoint(qint64 i, qint64 j, qint64 k)
{
    const double h = 2.0 / double(kSide - 1);
    return DVector3D(-1.0 + h * double(i - 1), -1.0 + h * double(j - 1), -1.0 + h * double(k - 1));
}
const DVector3D kCentre(0.05, -0.03, 0.02);
double radius(const DVector3D& p) { return (p - kCentre).length(); }
double linear(const DVector3D& p) { return 0.3 * p.x - 1.7 * p.y + 2.9 * p.z; }

double triangleArea(const QVector<DVector3D>& v, int t)
{
    return DVector3D::triangleArea(&v.at(t).x, &v.at(t + 1).x, &v.at(t + 2).x);
}

double surfaceArea(const QVector<DVector3D>& vertices)
{
    double area = 0;
    for (int t = 0; t + 2 < vertices.size(); t += 3)
        area += triangleArea(vertices, t);
    return area;
}

// [triangles, area, colour minimum, colour maximum] from VTK.
QJsonArray runVtk(const QStringList& arguments)
{
    QProcess vtk;
    vtk.start(kPython, QStringList{QStringLiteral(ORVEL_SOURCE_DIR "/tests/render/vtk_iso_contour.py")} + arguments);
    if (!vtk.waitForFinished(300000) || vtk.exitCode() != 0) {
        qWarning("%s", vtk.readAllStandardError().constData());
        return QJsonArray();
    }
    return QJsonDocument::fromJson(vtk.readAllStandardOutput()).array();
}

QVector<CGLItem*> pickingItems(CDrawable& drawable)
{
    QVector<CGLItem*> items;
    qint64 used = 0, filled = 0;
    drawable.getGLNode()->appendAllItems(items, used, filled, -1, true);
    items.resize(int(used));
    return items;
}

// Compares a count and an area with VTK's.
#define COMPARE_WITH_VTK(triangles, area, expected)                                                               \
    do {                                                                                                         \
        const double vtkTriangles = (expected).at(0).toDouble();                                                 \
        const double vtkArea = (expected).at(1).toDouble();                                                      \
        QVERIFY2(std::fabs(double(triangles) - vtkTriangles) <= 0.01 * vtkTriangles,                             \
                 qPrintable(QStringLiteral("%1 triangles against VTK's %2").arg(triangles).arg(vtkTriangles)));  \
        QVERIFY2(std::fabs((area) - vtkArea) <= 0.005 * vtkArea,                                                 \
                 qPrintable(QStringLiteral("area %1 against VTK's %2").arg(area, 0, 'g', 10).arg(vtkArea, 0, 'g', 10))); \
    } while (false)
} // namespace

class TestIsoSurface : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<CSurfaceScene> m_scene;
    CStandInRegistry* m_registry = nullptr;
    qint64 m_sphere = -1;     // the 64^3 block
    qint64 m_r = -1;          // distance from the centre
    qint64 m_linear = -1;     // a linear field
    qint64 m_vector = -1;     // (lin, r, lin)
    QString m_sphereGrid, m_sphereField;
    qint64 m_cube = -1;       // an unstructured cube of hexahedra
    qint64 m_small = -1;      // a small block next to it

    // The fields of a block item, written as Plot3D function files.
    void addFields(qint64 item, const PointFunction& point)
    {
        QVERIFY(m_scene->addField(item, m_r, [&](qint64 i, qint64 j, qint64 k) { return radius(point(i, j, k)); }));
        QVERIFY(m_scene->addField(item, m_linear,
                                  [&](qint64 i, qint64 j, qint64 k) { return linear(point(i, j, k)); }));
    }

    // An unstructured item: the CGNS zone with the vertex fields "r" and
    // "lin", read back through the CGNS readers.
    qint64 addUnstructured(cgnsfixtures::SMeshZone zone, const QString& name)
    {
        QVector<double> r, lin;
        for (int v = 0; v < zone.x.size(); ++v) {
            const DVector3D p(zone.x[v], zone.y[v], zone.z[v]);
            r << radius(p);
            lin << linear(p);
        }
        zone.fields = {{"r", r}, {"lin", lin}};
        const QString path = m_dir.filePath(name + QStringLiteral(".cgns"));
        if (!cgnsfixtures::writeMesh(path, {zone}))
            return -1;
        ISimulation* simulation = m_scene->simulation();
        const qint64 item = simulation->createItem(CTestBlockItem::kType, 0, false, -1, -1, 0);
        simulation->getItem(item, -1)->setGridType(2);
        const qint64 simulationId = m_scene->simulationId();
        GridManager()->addUnsGrid(simulationId, item, 0, path, IVector3D(3, 1, 1), IVector3D(1, 1, 1), -1.0);
        for (qint64 variable : {m_r, m_linear})
            SolutionManager()->addUnstructredSolution(simulationId, item, variable, {path}, name, 1, 1, -1.0,
                                                      IVector3D(3, 1, 1), IVector3D(1, 1, 1), false);
        return item;
    }

    // Checks that every vertex is w·P(A) + (1 − w)·P(B) and carries the
    // iso value as w·f(A) + (1 − w)·f(B).
    void checkWeightedEnds(const CIsoOwner& owner, int entry, const std::function<DVector3D(const IVector3D&)>& node,
                           double isoValue)
    {
        const QVector<DVector3D>& points = owner.m_points.at(entry);
        QVERIFY(!points.isEmpty());
        QCOMPARE(points.size() % 3, 0);
        for (int j = 0; j < points.size(); ++j) {
            const double w = owner.m_weights.at(entry).at(j);
            QVERIFY(w >= 0.0 && w <= 1.0);
            const DVector3D a = node(owner.m_nodeA.at(entry).at(j));
            const DVector3D b = node(owner.m_nodeB.at(entry).at(j));
            QVERIFY2((a * w + b * (1.0 - w) - points.at(j)).length() < 1e-12, qPrintable(QString::number(j)));
            QVERIFY(std::fabs(radius(a) * w + radius(b) * (1.0 - w) - isoValue) < 1e-12);
        }
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        installDataServices();
        m_registry = new CStandInRegistry;
        ISelectableRegistry::install(m_registry);
        m_scene = std::make_unique<CSurfaceScene>(m_dir.path());
        m_r = m_scene->addVariable(QStringLiteral("r"));
        m_linear = m_scene->addVariable(QStringLiteral("lin"));
        m_vector = m_scene->addVector(QStringLiteral("v"), m_linear, m_r, m_linear);
        m_sphere = m_scene->addBlock(IVector3D(kSide, kSide, kSide), spherePoint);
        QVERIFY(m_sphere != -1);
        addFields(m_sphere, spherePoint);
        // Plot3D files of the same block for VTK.
        m_sphereGrid = m_dir.filePath(QStringLiteral("sphere.xyz"));
        m_sphereField = m_dir.filePath(QStringLiteral("sphere.f"));
        QVERIFY(writeGrid(m_sphereGrid, IVector3D(kSide, kSide, kSide), spherePoint));
        QVERIFY(writeFunction(m_sphereField, IVector3D(kSide, kSide, kSide),
                              [](qint64 i, qint64 j, qint64 k) { return radius(spherePoint(i, j, k)); }));

        // A cube of 4^3 hexahedra over [0, 1]^3 shifted by -0.5 along x, and
        // a structured block over [-0.5, 0.5] x [-0.5, 0.5] x [-1, 0] below it.
        m_cube = addUnstructured(cgnsfixtures::cubeZone(4, -0.5, {}), QStringLiteral("cube"));
        QVERIFY(m_cube != -1);
        const PointFunction small = [](qint64 i, qint64 j, qint64 k) {
            return DVector3D(-0.5 + 0.25 * double(i - 1), -0.5 + 0.25 * double(j - 1), -1.0 + 0.25 * double(k - 1));
        };
        m_small = m_scene->addBlock(IVector3D(5, 5, 5), small);
        QVERIFY(m_small != -1);
        addFields(m_small, small);
    }

    void cleanupTestCase()
    {
        m_scene.reset();
        ISelectableRegistry::install(nullptr);
        delete m_registry;
        CTestSimulation::removeAllViews();
    }

    // The sphere r = 0.5 on the 64^3 block: count and area within VTK's;
    // every vertex is a weighted edge end; flat normals per triangle; all
    // three edges of every triangle in the line list; the box is the
    // vertices'.
    void sphereAgainstVtk()
    {
        SIsoScene s(m_scene->simulationId(), kView, {m_sphere}, m_r, 0.5);
        QVERIFY(s.drawable->isDataRefresh());
        QVERIFY(s.drawable->isPrepareArrays());
        s.drawable->prepareArrays();
        QCOMPARE(s.owner->m_refreshCount, 1);
        const QVector<DVector3D>& vertices = s.drawable->m_vertexList;
        QCOMPARE(vertices, s.owner->m_points.at(0));
        const int n = vertices.size();
        QVERIFY(n > 10000);
        checkWeightedEnds(*s.owner, 0, [](const IVector3D& ijk) { return spherePoint(ijk.x, ijk.y, ijk.z); }, 0.5);

        REQUIRE_PYTHON_MODULES("vtk,numpy");
        const QJsonArray expected = runVtk({QStringLiteral("plot3d"), m_sphereGrid, m_sphereField, QStringLiteral("0.5")});
        QCOMPARE(expected.size(), 4);
        const double area = surfaceArea(vertices);
        COMPARE_WITH_VTK(n / 3, area, expected);
        // And close to the sphere's own area.
        QVERIFY(std::fabs(area - M_PI) < 0.01 * M_PI);

        QCOMPARE(s.drawable->m_normalList.size(), n);
        QCOMPARE(s.drawable->m_lineIndexList.size(), 2 * n);
        DVector3D low(DBL_MAX, DBL_MAX, DBL_MAX), high(-DBL_MAX, -DBL_MAX, -DBL_MAX);
        for (int t = 0; t < n; t += 3) {
            const DVector3D& normal = s.drawable->m_normalList.at(t);
            QCOMPARE(s.drawable->m_normalList.at(t + 1), normal);
            QCOMPARE(s.drawable->m_normalList.at(t + 2), normal);
            QVERIFY(std::fabs(normal.length() - 1.0) < 1e-9 || triangleArea(vertices, t) < 1e-14);
            const unsigned i = unsigned(t);
            const QVector<unsigned> edges{i, i + 1, i + 1, i + 2, i + 2, i};
            QCOMPARE(s.drawable->m_lineIndexList.mid(2 * t, 6), edges);
        }
        for (const DVector3D& p : vertices) {
            for (int a = 0; a < 3; ++a) {
                low[a] = qMin(low[a], p[a]);
                high[a] = qMax(high[a], p[a]);
            }
        }
        QCOMPARE(s.drawable->getXYZMinimum(), low);
        QCOMPARE(s.drawable->getXYZMaximum(), high);
        // Prepared and drawn, nothing is left to do until the value changes.
        s.drawable->m_bGeometryPrepared = s.drawable->m_bSolutionPrepared = s.drawable->m_bThresholdPrepared = true;
        QVERIFY(!s.drawable->isPrepareArrays());
        s.drawable->setISOValue(0.6);
        s.owner->markStale();
        QVERIFY(s.drawable->isPrepareArrays());
        s.drawable->prepareArrays();
        QCOMPARE(s.owner->m_refreshCount, 2);
        QVERIFY(std::fabs(surfaceArea(s.drawable->m_vertexList) - 4.0 * M_PI * 0.36) < 0.01 * 4.0 * M_PI * 0.36);
    }

    // The iso-surface r = 0.35 of a gmsh tetrahedral mesh of the box
    // [-0.5, 0.5]^3, written with cgnslib and read back: count and area
    // against VTK's contour of the same file.
    void tetrahedralMeshAgainstVtk()
    {
        const QString gmsh = QStandardPaths::findExecutable(QStringLiteral("gmsh"));
        REQUIRE_PEER(!gmsh.isEmpty(), "gmsh on the PATH");
        cgnsfixtures::SMeshZone mesh;
        const QString meshed = cgnsfixtures::meshWithGmsh(m_dir.path(),
            "SetFactory(\"OpenCASCADE\");\nBox(1) = {-0.5, -0.5, -0.5, 1, 1, 1};\n"
            "Mesh.MeshSizeMax = 0.06;\nPhysical Volume(\"fluid\") = {1};\n"
            "Physical Surface(\"wall\") = {1, 2, 3, 4, 5, 6};\n", mesh);
        QVERIFY2(meshed.isEmpty(), qPrintable(meshed));
        const qint64 item = addUnstructured(mesh, QStringLiteral("tets"));
        QVERIFY(item != -1);

        SIsoScene s(m_scene->simulationId(), kView, {item}, m_r, 0.35);
        s.drawable->prepareArrays();
        const int n = s.drawable->m_vertexList.size();
        QVERIFY(n > 3000);
        checkWeightedEnds(*s.owner, 0,
                          [&](const IVector3D& node) {
                              return DVector3D(mesh.x.at(int(node.x)), mesh.y.at(int(node.x)), mesh.z.at(int(node.x)));
                          },
                          0.35);
        REQUIRE_PYTHON_MODULES("vtk,numpy");
        const QJsonArray expected = runVtk(
            {QStringLiteral("cgns"), m_dir.filePath(QStringLiteral("tets.cgns")), QStringLiteral("r"), QStringLiteral("0.35")});
        QCOMPARE(expected.size(), 4);
        COMPARE_WITH_VTK(n / 3, surfaceArea(s.drawable->m_vertexList), expected);
    }

    // bluntfin's density iso-surface: count and area against VTK's, and
    // coloured by the energy, the range VTK interpolates onto its contour.
    void bluntfinDensityAgainstVtk()
    {
        REQUIRE_TEST_DATA(QStringLiteral("plot3d/bluntfinq.bin"));
        const QString xyz = QStringLiteral(ORVEL_TESTDATA_DIR "/plot3d/bluntfinxyz.bin");
        const QString q = QStringLiteral(ORVEL_TESTDATA_DIR "/plot3d/bluntfinq.bin");
        ISimulation* simulation = m_scene->simulation();
        const qint64 simulationId = m_scene->simulationId();
        const qint64 item = simulation->createItem(CTestBlockItem::kType, 0, false, -1, -1, 0);
        const IVector3D dim = CSolutionIO::getGridDimension(q, 0);
        QVERIFY(dim.x > 1);
        simulation->getItem(item, -1)->setDimension(dim);
        simulation->getItem(item, -1)->setGridType(1);
        const qint64 density = m_scene->addVariable(QStringLiteral("Density"));
        const qint64 energy = m_scene->addVariable(QStringLiteral("Energy"));
        GridManager()->addGrid(simulationId, item, 0, xyz, 0, -1.0, dim, IVector3D(1, 1, 1));
        SolutionManager()->addSolution(simulationId, item, density, q, 0, 0, -1.0, dim, IVector3D(1, 1, 1), false);
        SolutionManager()->addSolution(simulationId, item, energy, q, 0, 4, -1.0, dim, IVector3D(1, 1, 1), false);

        const double isoValue = 0.9;
        SIsoScene s(simulationId, kView, {item}, density, isoValue);
        s.drawable->setScalarVariable(energy);
        s.drawable->setShowHoles(false);
        s.drawable->prepareArrays();
        const int n = s.drawable->m_vertexList.size();
        QVERIFY(n > 3000);
        QCOMPARE(s.drawable->m_valueList.size(), n);

        REQUIRE_PYTHON_MODULES("vtk,numpy");
        const QJsonArray expected = runVtk({QStringLiteral("q"), xyz, q, QString::number(isoValue, 'g', 17)});
        QCOMPARE(expected.size(), 4);
        COMPARE_WITH_VTK(n / 3, surfaceArea(s.drawable->m_vertexList), expected);
        const double low = expected.at(2).toDouble(), high = expected.at(3).toDouble();
        QVERIFY2(std::fabs(s.drawable->m_dMinValue - low) <= 1e-5 * std::fabs(low),
                 qPrintable(QStringLiteral("%1 against %2").arg(s.drawable->m_dMinValue, 0, 'g', 10).arg(low, 0, 'g', 10)));
        QVERIFY2(std::fabs(s.drawable->m_dMaxValue - high) <= 1e-5 * std::fabs(high),
                 qPrintable(QStringLiteral("%1 against %2").arg(s.drawable->m_dMaxValue, 0, 'g', 10).arg(high, 0, 'g', 10)));
    }

    // One structured and one unstructured item, in either order, coloured
    // by a linear field: every vertex gets the field's exact value, through
    // the arrays and through picks; the thresholds stay aligned.
    void mixedItems_data()
    {
        QTest::addColumn<bool>("unstructuredFirst");
        QTest::newRow("structured, then unstructured") << false;
        QTest::newRow("unstructured, then structured") << true;
    }
    void mixedItems()
    {
        QFETCH(bool, unstructuredFirst);
        const QVector<qint64> items = unstructuredFirst ? QVector<qint64>{m_cube, m_small}
                                                        : QVector<qint64>{m_small, m_cube};
        SIsoScene s(m_scene->simulationId(), kView, items, m_r, 0.45);
        s.drawable->setScalarVariable(m_linear);
        s.drawable->setShowHoles(false);
        s.drawable->setThresholdEnabled(true);
        s.drawable->setThresholdVariable(m_linear);
        s.drawable->setThresholdRange(QPointF(-1.0, 1.0));
        s.drawable->prepareArrays();
        QVERIFY(!s.owner->m_points.at(0).isEmpty() && !s.owner->m_points.at(1).isEmpty());
        const int n = s.drawable->m_vertexList.size();
        QCOMPARE(n, s.owner->m_points.at(0).size() + s.owner->m_points.at(1).size());
        QCOMPARE(s.drawable->m_valueList.size(), n);
        QCOMPARE(s.drawable->m_thresholdList.size(), n);
        for (int v = 0; v < n; ++v) {
            const double exact = linear(s.drawable->m_vertexList.at(v));
            QVERIFY2(std::fabs(double(s.drawable->m_valueList.at(v)) - exact) < 1e-5,
                     qPrintable(QStringLiteral("vertex %1: %2 against %3").arg(v).arg(s.drawable->m_valueList.at(v)).arg(exact)));
            QVERIFY(std::fabs(s.drawable->m_thresholdList.at(v).x - exact) < 1e-12);
        }
        // Picks of the second entry answer the value at the point too.
        const int second = s.owner->m_points.at(0).size();
        for (int j : {0, 7, s.owner->m_points.at(1).size() - 1}) {
            const DVector3D p = s.drawable->m_vertexList.at(second + j);
            const double position[3] = {p.x, p.y, p.z};
            const qint64 pickId[3] = {1, j, items.at(1)};
            CGLPoint picked(s.drawable->getId(), position, pickId, 0.0, false);
            DVector3D where;
            IVector3D ijk(-7, -7, -7);
            QString name, text;
            double value = 0;
            s.drawable->getGLIdPoint(&picked, where, ijk, name, value, text);
            QCOMPARE(where, p);
            QCOMPARE(name, QStringLiteral("lin"));
            QVERIFY(std::fabs(value - linear(p)) < 1e-12);
            QCOMPARE(ijk, IVector3D(-7, -7, -7));
        }
    }

    // An entry whose id is -1 while its stale cloud is not empty adds
    // nothing that is drawn or picked, in every group.
    void skippedEntryChangesNothing()
    {
        SIsoScene s(m_scene->simulationId(), kView, {m_small, m_cube}, m_r, 0.45);
        s.drawable->setScalarVariable(m_linear);
        s.drawable->prepareArrays();
        const int first = s.owner->m_points.at(0).size();
        QVERIFY(first > 0 && !s.owner->m_points.at(1).isEmpty());
        s.owner->m_ids[1] = -1;
        struct SGroup
        {
            DisplayType_e type;
            int perPoint;
        };
        Preferences()->m_bUseDisplayLists = false;
        s.drawable->setVectorVariable(m_vector);
        for (const SGroup& group : {SGroup{DISPLAY_SHADED, 1}, SGroup{DISPLAY_VECTORS, 5}}) {
            s.drawable->setDisplayType(group.type);
            s.drawable->refresh();
            s.drawable->prepareArrays();
            const int n = s.drawable->m_vertexList.size();
            QCOMPARE(n, first * group.perPoint);
            QCOMPARE(s.drawable->m_valueList.size(), n);
            QCOMPARE(s.drawable->m_thresholdList.size(), n);
            for (CGLItem* item : pickingItems(*s.drawable)) {
                if (auto* point = dynamic_cast<CGLPoint*>(item))
                    QCOMPARE(point->m_iPickId[0], qint64(0));
            }
        }
        Preferences()->m_bUseDisplayLists = true;
        // A pick of the skipped entry leaves what the caller passed in.
        const double position[3] = {1, 2, 3};
        const qint64 pickId[3] = {1, 0, m_cube};
        CGLPoint picked(s.drawable->getId(), position, pickId, 0.0, false);
        DVector3D where;
        IVector3D ijk;
        QString name = QStringLiteral("old"), text = QStringLiteral("old");
        double value = 42;
        s.drawable->getGLIdPoint(&picked, where, ijk, name, value, text);
        QCOMPARE(where, DVector3D(1, 2, 3));
        QCOMPARE(name, QStringLiteral("old"));
        QCOMPARE(value, 42.0);
    }

    // With holes shown, vertices on an edge with a blanked node stay in the
    // arrays but leave the box and hide their picking items; without, none.
    void holesHideVertices()
    {
        const qint64 hole = m_scene->addVariable(QStringLiteral("iblank"), POSITION_NODES, true);
        const PointFunction small = [](qint64 i, qint64 j, qint64 k) {
            return DVector3D(-0.5 + 0.25 * double(i - 1), -0.5 + 0.25 * double(j - 1), -1.0 + 0.25 * double(k - 1));
        };
        // Blank the node column i = 2, j = 3.
        QVERIFY(m_scene->addField(m_small, hole, [](qint64 i, qint64 j, qint64) { return i == 2 && j == 3 ? 0.0 : 1.0; }));
        for (bool show : {true, false}) {
            SIsoScene s(m_scene->simulationId(), kView, {m_small}, m_r, 0.75);
            s.drawable->setShowHoles(show);
            s.drawable->setDrawWireframe(true);
            s.drawable->prepareArrays();
            const CIsoOwner& owner = *s.owner;
            int hidden = 0;
            DVector3D low(DBL_MAX, DBL_MAX, DBL_MAX);
            for (int j = 0; j < owner.m_points.at(0).size(); ++j) {
                const IVector3D a = owner.m_nodeA.at(0).at(j), b = owner.m_nodeB.at(0).at(j);
                if (show && ((a.x == 2 && a.y == 3) || (b.x == 2 && b.y == 3))) {
                    ++hidden;
                    continue;
                }
                for (int c = 0; c < 3; ++c)
                    low[c] = qMin(low[c], owner.m_points.at(0).at(j)[c]);
            }
            QCOMPARE(s.drawable->m_vertexList.size(), owner.m_points.at(0).size());
            QCOMPARE(s.drawable->getXYZMinimum(), low);
            int hiddenPoints = 0;
            for (CGLItem* item : pickingItems(*s.drawable))
                hiddenPoints += dynamic_cast<CGLPoint*>(item) && item->m_bFlag ? 1 : 0;
            QCOMPARE(hiddenPoints, hidden);
            if (show)
                QVERIFY(hidden >= 3);
        }
        SolutionManager()->removeSolution(m_scene->simulationId(), m_small, hole);
        Q_UNUSED(small);
    }

    // The picking tree asked for after several preparations holds the
    // items of the last one only: a point per vertex, a line per triangle
    // edge, a triangle per triangle; after vectors, only the glyphs'.
    void pickingItemsOfTheLastPreparation()
    {
        SIsoScene s(m_scene->simulationId(), kView, {m_small}, m_r, 0.45);
        s.drawable->setDrawWireframe(true);
        s.drawable->prepareArrays();
        s.drawable->setISOValue(0.6);
        s.owner->markStale();
        s.drawable->prepareArrays();
        const int n = s.drawable->m_vertexList.size();
        QVERIFY(n >= 30 && n % 3 == 0);
        int points = 0, lines = 0, triangles = 0;
        for (CGLItem* item : pickingItems(*s.drawable)) {
            if (auto* point = dynamic_cast<CGLPoint*>(item)) {
                ++points;
                QCOMPARE(DVector3D(point->m_dPosition[0], point->m_dPosition[1], point->m_dPosition[2]),
                         s.drawable->m_vertexList.at(int(point->m_iPickId[1])));
            }
            lines += dynamic_cast<CGLLine*>(item) ? 1 : 0;
            triangles += dynamic_cast<CGLTriangle*>(item) ? 1 : 0;
        }
        QCOMPARE(points, n);
        QCOMPARE(lines, n);
        QCOMPARE(triangles, n / 3);

        Preferences()->m_bUseDisplayLists = false;
        s.drawable->setVectorVariable(m_vector);
        s.drawable->setDisplayType(DISPLAY_VECTORS);
        s.drawable->prepareArrays();
        Preferences()->m_bUseDisplayLists = true;
        for (CGLItem* item : pickingItems(*s.drawable))
            QVERIFY(!dynamic_cast<CGLTriangle*>(item));
    }

    // A bound colormap follows the data range; an unbound one keeps the
    // range the user set across a new iso value.
    void colormapRange()
    {
        SIsoScene s(m_scene->simulationId(), kView, {m_sphere}, m_r, 0.5);
        s.drawable->setScalarVariable(m_linear);
        s.drawable->setBindColormapToLocalRange(true);
        s.drawable->prepareArrays();
        const QPointF range = s.drawable->getColormapRange();
        QVERIFY(range.x() < range.y());
        QCOMPARE(range, QPointF(s.drawable->m_dMinValue, s.drawable->m_dMaxValue));

        s.drawable->setBindColormapToLocalRange(false);
        s.drawable->setColormapRange(QPointF(-0.25, 0.5));
        s.drawable->setISOValue(0.7);
        s.owner->markStale();
        s.drawable->prepareArrays();
        QCOMPARE(s.drawable->getColormapRange(), QPointF(-0.25, 0.5));
        QVERIFY(s.drawable->m_dMinValue < range.x());
    }

    // A new drawable draws shaded in magenta with the preferred colormap and
    // offers all seven display types.
    void newDrawable()
    {
        const qint64 saved = Preferences()->m_nDefaultColormap;
        Preferences()->m_nDefaultColormap = 3;
        CISOSurface drawable(m_scene->simulationId(), kView, -1);
        Preferences()->m_nDefaultColormap = saved;
        QCOMPARE(drawable.getDisplayType(), DISPLAY_SHADED);
        QVERIFY(drawable.getDrawShaded());
        QCOMPARE(drawable.getShadeColor(), QColor(255, 0, 255));
        QCOMPARE(qint64(drawable.getColormapName()), qint64(3));
        QCOMPARE(drawable.m_supportedDisplayTypes,
                 (QVector<DisplayType_e>{DisplayType_e(0), DisplayType_e(2), DisplayType_e(1), DisplayType_e(3),
                                         DisplayType_e(5), DisplayType_e(4), DisplayType_e(6)}));
        QCOMPARE(drawable.getISOVariable(), qint64(-1));
        QCOMPARE(drawable.getISOValue(), 0.0);
        // Without an owner nothing is refreshed and the geometry is empty.
        QVERIFY(!drawable.isDataRefresh());
        drawable.prepareArrays();
        QVERIFY(drawable.m_vertexList.isEmpty());
        QCOMPARE(drawable.getXYZMinimum(), DVector3D(DBL_MAX, DBL_MAX, DBL_MAX));
    }

    // The display state in bytes round-trips; bytes cut short anywhere
    // after the base part answer false and change nothing.
    void displayBytes()
    {
        // A variable of no document, whose identification the variable
        // manager finds again (the test document has none of its own).
        auto* shared = new IVariable(-1, true);
        shared->setName(QStringLiteral("shared"));
        const qint64 id = shared->getId();
        QCOMPARE(VariableManager()->searchVariable(shared->saveIdentification()), id);
        CISOSurface source(m_scene->simulationId(), kView, -1);
        source.setISOVariable(id);
        source.setISOValue(0.625);
        source.setShadeColor(QColor(10, 20, 30));
        const QByteArray bytes = source.saveDispToByteArray();

        CISOSurface target(m_scene->simulationId(), kView, -1);
        QVERIFY(target.loadDispFromByteArray(bytes, 1.7));
        QCOMPARE(target.getISOVariable(), id);
        QCOMPARE(target.getISOValue(), 0.625);
        QCOMPARE(target.getShadeColor(), QColor(10, 20, 30));

        // Without an iso variable it reads back as -1.
        CISOSurface none(m_scene->simulationId(), kView, -1);
        target.setISOVariable(m_linear);
        QVERIFY(target.loadDispFromByteArray(none.saveDispToByteArray(), 1.7));
        QCOMPARE(target.getISOVariable(), qint64(-1));

        for (int cut : {4, 12, 1}) {
            CISOSurface kept(m_scene->simulationId(), kView, -1);
            kept.setISOVariable(m_linear);
            kept.setISOValue(-3.0);
            kept.setShadeColor(QColor(1, 2, 3));
            QVERIFY(!kept.loadDispFromByteArray(bytes.left(bytes.size() - cut), 1.7));
            QCOMPARE(kept.getISOVariable(), m_linear);
            QCOMPARE(kept.getISOValue(), -3.0);
            QCOMPARE(kept.getShadeColor(), QColor(1, 2, 3));
        }
    }

    // The display state in JSON round-trips; "isoVariable" resolves the
    // constant variable first, then the node one, then the cell one;
    // missing keys behave as documented.
    void displayJson_data()
    {
        QTest::addColumn<QVector<int>>("positions");
        QTest::addColumn<int>("expected");
        QTest::newRow("all three: the constant one") << QVector<int>{2, 1, 0} << 0;
        QTest::newRow("nodes and cells: the node one") << QVector<int>{2, 1} << 1;
        QTest::newRow("cells only") << QVector<int>{2} << 2;
    }
    void displayJson()
    {
        QFETCH(QVector<int>, positions);
        QFETCH(int, expected);
        const QString name = QStringLiteral("p%1").arg(QTest::currentDataTag()).left(12);
        QHash<int, qint64> ids;
        for (int position : positions)
            ids[position] = m_scene->addVariable(name, VariablePosition_e(position));
        CISOSurface source(m_scene->simulationId(), kView, -1);
        source.setISOVariable(ids.value(expected));
        source.setISOValue(1.25);
        const QJsonObject object = source.saveDispToJson();
        QCOMPARE(object.value(QStringLiteral("isoVariable")).toString(), name);
        QCOMPARE(object.value(QStringLiteral("isoValue")).toDouble(), 1.25);

        CISOSurface target(m_scene->simulationId(), kView, -1);
        QVERIFY(target.loadDispFromJson(object, 1.7));
        QCOMPARE(target.getISOVariable(), ids.value(expected));
        QCOMPARE(target.getISOValue(), 1.25);

        // Without "isoValue" the value stays; without "isoVariable" it is cleared.
        QJsonObject partial = object;
        partial.remove(QStringLiteral("isoValue"));
        partial.remove(QStringLiteral("isoVariable"));
        target.setISOValue(7.5);
        QVERIFY(target.loadDispFromJson(partial, 1.7));
        QCOMPARE(target.getISOValue(), 7.5);
        QCOMPARE(target.getISOVariable(), qint64(-1));
    }

    // A surface of some hundred thousand points, with holes hidden, coloured
    // and thresholded: on the application's thread the stages fan out over
    // threads, on any other they make one pass; both give the very same
    // arrays, box and value range.
    void fannedOutStagesMatchOnePass()
    {
        const qint64 side = 80;
        const PointFunction point = [side](qint64 i, qint64 j, qint64 k) {
            const double h = 2.0 / double(side - 1);
            return DVector3D(-1.0 + h * double(i - 1), -1.0 + h * double(j - 1), -1.0 + h * double(k - 1));
        };
        const qint64 block = m_scene->addBlock(IVector3D(side, side, side), point);
        QVERIFY(block != -1);
        addFields(block, point);
        const qint64 wave = m_scene->addVariable(QStringLiteral("wave"));
        QVERIFY(m_scene->addField(block, wave, [&](qint64 i, qint64 j, qint64 k) {
            const DVector3D p = point(i, j, k);
            return std::sin(9.0 * p.x) + std::sin(8.0 * p.y) + std::sin(7.0 * p.z);
        }));
        IVariable* holeVariable = VariableManager()->getHoleVariable(m_scene->simulationId(), POSITION_NODES);
        const qint64 hole = holeVariable ? holeVariable->getId()
                                         : m_scene->addVariable(QStringLiteral("iblank"), POSITION_NODES, true);
        QVERIFY(m_scene->addField(block, hole,
                                  [](qint64 i, qint64 j, qint64) { return i % 7 == 3 && j % 5 == 2 ? 0.0 : 1.0; }));
        auto prepare = [&](SIsoScene& s) {
            s.drawable->setShowHoles(true);
            s.drawable->setScalarVariable(m_linear);
            s.drawable->setThresholdEnabled(true);
            s.drawable->setThresholdVariable(m_linear);
            s.drawable->setThresholdRange(QPointF(-0.6, 0.7));
            s.drawable->prepareArrays();
        };
        SIsoScene fanned(m_scene->simulationId(), kView, {block}, wave, 0.2);
        SIsoScene single(m_scene->simulationId(), kView, {block}, wave, 0.2);
        prepare(fanned);
        // The same preparation kept on one thread.
        CCloudSurfaceDrawable::setFanOutPoints(std::numeric_limits<qint64>::max());
        prepare(single);
        CCloudSurfaceDrawable::setFanOutPoints(65536);
        const CISOSurface& a = *fanned.drawable;
        const CISOSurface& b = *single.drawable;
        QVERIFY2(a.m_vertexList.size() > 200000, qPrintable(QString::number(a.m_vertexList.size())));
        QCOMPARE(a.m_vertexList, b.m_vertexList);
        QCOMPARE(a.m_normalList, b.m_normalList);
        QCOMPARE(a.m_valueList, b.m_valueList);
        QCOMPARE(a.m_thresholdList, b.m_thresholdList);
        QCOMPARE(a.m_lineIndexList, b.m_lineIndexList);
        QCOMPARE(a.m_boxMinimum, b.m_boxMinimum);
        QCOMPARE(a.m_boxMaximum, b.m_boxMaximum);
        QCOMPARE(a.m_dMinValue, b.m_dMinValue);
        QCOMPARE(a.m_dMaxValue, b.m_dMaxValue);
        QCOMPARE(a.m_minPoint, b.m_minPoint);
        QCOMPARE(a.m_maxPoint, b.m_maxPoint);
        // Holes did hide points, and some threshold triples carry a blanked
        // hole value.
        int blanked = 0;
        for (const DVector3D& triple : a.m_thresholdList)
            blanked += triple.z != 1.0 ? 1 : 0;
        QVERIFY(blanked > 1000);
        int hidden = 0;
        for (CGLItem* item : pickingItems(*fanned.drawable))
            hidden += dynamic_cast<CGLPoint*>(item) && item->m_bFlag ? 1 : 0;
        int alsoHidden = 0;
        for (CGLItem* item : pickingItems(*single.drawable))
            alsoHidden += dynamic_cast<CGLPoint*>(item) && item->m_bFlag ? 1 : 0;
        QVERIFY(hidden > 1000);
        QCOMPARE(hidden, alsoHidden);
        for (qint64 variable : {wave, m_r, m_linear, hole})
            SolutionManager()->removeSolution(m_scene->simulationId(), block, variable);
    }

    // The sweep on threads gives the very triangles of one sweep, in order,
    // after whatever the cloud held.
    void threadedSweepMatchesOneSweep()
    {
        CDisposer disposer;
        IGrid* grid = GridManager()->getGrid(m_scene->simulationId(), m_sphere, -1, -1.0);
        ISolution* solution = SolutionManager()->getSolution(m_r, m_scene->simulationId(), m_sphere, -1.0,
                                                             IVector3D(1, 1, 1), IVector3D(32000, 32000, 32000));
        disposer << grid;
        disposer << solution;
        auto* structured = dynamic_cast<IStructredSolution*>(solution);
        QVERIFY(grid && structured);
        CISOSurfaceCutter::SCloud one, many;
        CISOSurfaceCutter::cutStructured(grid, structured, 0.55, false, 0.0, one, 1);
        CISOSurfaceCutter::cutStructured(grid, structured, 0.55, false, 0.0, many, 5);
        QVERIFY(one.size() > 3000);
        QCOMPARE(many.points, one.points);
        QCOMPARE(many.nodeA, one.nodeA);
        QCOMPARE(many.nodeB, one.nodeB);
        QCOMPARE(many.weights, one.weights);
        // A second cut is appended after the first one's points, kept.
        CISOSurfaceCutter::cutStructured(grid, structured, 0.55, false, 0.0, many, 5);
        QCOMPARE(many.points, one.points + one.points);
        QCOMPARE(many.nodeA, one.nodeA + one.nodeA);
        QCOMPARE(many.nodeB, one.nodeB + one.nodeB);
        QCOMPARE(many.weights, one.weights + one.weights);
    }

    // ---- The cut of single unstructured cells ---------------------------------------

    void unstructuredCells_data()
    {
        // Element types: 7 QUAD_4, 10 TETRA_4, 12 PYRA_5, 14 PENTA_6, 17 HEXA_8.
        QTest::addColumn<int>("type");
        QTest::addColumn<QVector<qint64>>("nodes");
        QTest::addColumn<QVector<double>>("values");
        QTest::addColumn<double>("iso");
        QTest::addColumn<int>("triangles");
        const QVector<qint64> hex{0, 1, 2, 3, 4, 5, 6, 7};
        // Node values x + y + z of the unit-cube corners below.
        const QVector<double> sum{0, 1, 2, 1, 1, 2, 3, 2};
        QTest::newRow("tetrahedron, one corner below: one triangle")
            << 10 << QVector<qint64>{0, 1, 3, 4} << sum << 0.5 << 1;
        QTest::newRow("tetrahedron, two corners below: a quadrilateral")
            << 10 << QVector<qint64>{0, 1, 5, 6} << sum << 1.5 << 2;
        // Its cut points come in the order (0,1) (1,2) (0,3) (2,3): not
        // around the square they span.
        QTest::newRow("tetrahedron cut into a square, points not in order around it")
            << 10 << QVector<qint64>{0, 6, 1, 5} << sum << 1.5 << 2;
        QTest::newRow("pyramid, apex above: a quadrilateral")
            << 12 << QVector<qint64>{0, 1, 2, 3, 6} << sum << 2.5 << 2;
        QTest::newRow("pyramid, a base corner and the apex below: a pentagon")
            << 12 << QVector<qint64>{1, 2, 6, 5, 3} << sum << 1.5 << 3;
        QTest::newRow("prism, one corner below") << 14 << QVector<qint64>{0, 1, 3, 4, 5, 7} << sum << 0.5 << 1;
        QTest::newRow("hexahedron cut into a hexagon: four triangles") << 17 << hex << sum << 1.5 << 4;
        QTest::newRow("hexahedron, a corner value equal to the iso value counts as not below")
            << 17 << hex << sum << 1.0 << 1;
        QTest::newRow("hexahedron with nine nodes: nothing")
            << 17 << QVector<qint64>{0, 1, 2, 3, 4, 5, 6, 7, 0} << sum << 1.5 << 0;
        QTest::newRow("a quadrilateral face: nothing") << 7 << QVector<qint64>{0, 1, 2, 3} << sum << 1.5 << 0;
        QTest::newRow("hexahedron listing five nodes: left out, not read past its list")
            << 17 << QVector<qint64>{0, 1, 2, 3, 4} << sum << 1.5 << 0;
        QTest::newRow("tetrahedron naming a node the grid lacks: left out")
            << 10 << QVector<qint64>{0, 1, 3, 99} << sum << 0.5 << 0;
    }
    void unstructuredCells()
    {
        QFETCH(int, type);
        QFETCH(QVector<qint64>, nodes);
        QFETCH(QVector<double>, values);
        QFETCH(double, iso);
        QFETCH(int, triangles);
        // The unit cube's corners, numbered as a hexahedron's.
        const QVector<double> x{0, 1, 1, 0, 0, 1, 1, 0}, y{0, 0, 1, 1, 0, 0, 1, 1}, z{0, 0, 0, 0, 1, 1, 1, 1};
        QVector<double> nodeValues(8);
        for (int n = 0; n < 8; ++n)
            nodeValues[n] = x[n] + y[n] + z[n];
        QCOMPARE(nodeValues, values);
        // The cell after a tetrahedron that is never cut: the short list
        // must not reach into it.
        CTestMeshGrid grid(x, y, z, {nodes, {6, 6, 6, 6}}, {type, 10});
        CISOSurfaceCutter::SCloud cloud;
        CISOSurfaceCutter::cutCells(&grid, &grid, nodeValues, iso, cloud);
        QCOMPARE(cloud.size(), 3 * triangles);
        for (int j = 0; j < cloud.size(); ++j) {
            const qint64 a = cloud.nodeA.at(j).x, b = cloud.nodeB.at(j).x;
            QCOMPARE(cloud.nodeA.at(j).y + cloud.nodeA.at(j).z + cloud.nodeB.at(j).y + cloud.nodeB.at(j).z, qint64(0));
            const double w = cloud.weights.at(j);
            QVERIFY((grid.getP(a) * w + grid.getP(b) * (1.0 - w) - cloud.points.at(j)).length() < 1e-12);
            QVERIFY(std::fabs(nodeValues[int(a)] * w + nodeValues[int(b)] * (1.0 - w) - iso) < 1e-12);
        }
        if (triangles < 2)
            return;
        // A fan: every triangle starts at the same point, each continues the
        // previous one, and all face the same way; together they cover the
        // polygon without overlap.
        const auto cross = [](const DVector3D& a, const DVector3D& b) {
            return DVector3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
        };
        const auto dot = [](const DVector3D& a, const DVector3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
        const DVector3D first = cross(cloud.points[1] - cloud.points[0], cloud.points[2] - cloud.points[0]);
        double area = 0;
        for (int t = 0; t < triangles; ++t) {
            QCOMPARE(cloud.points.at(3 * t), cloud.points.at(0));
            if (t > 0)
                QCOMPARE(cloud.points.at(3 * t + 1), cloud.points.at(3 * t - 1));
            const DVector3D n =
                cross(cloud.points[3 * t + 1] - cloud.points[3 * t], cloud.points[3 * t + 2] - cloud.points[3 * t]);
            QVERIFY(dot(n, first) > 0);
            area += 0.5 * n.length();
        }
        if (type == 17) {
            // The regular hexagon of side sqrt(2) / 2 in x + y + z = 1.5,
            // fanned from the point of the smallest angle: angles are
            // measured from the cut point of the first cut edge (1, 0.5, 0),
            // so the others lie at ±60°, ±120° and 180°, and the fan starts
            // at -120°, the vertex at sqrt(6) / 2 from it.
            QVERIFY(std::fabs(area - 1.5 * std::sqrt(3.0) * 0.5) < 1e-12);
            QVERIFY(std::fabs((cloud.points.at(0) - DVector3D(1, 0.5, 0)).length() - std::sqrt(6.0) / 2) < 1e-12);
        }
    }
};

} // namespace tst_isosurface

using tst_isosurface::TestIsoSurface;

QTEST_MAIN(TestIsoSurface)
#include "tst_isosurface.moc"
