// The flux and force integration filters over real block surfaces of
// Plot3D grids written by the test: the six faces of a box and of a sheared
// parallelepiped under a grid rotation close their volume, so a constant
// pressure gives no force and no moment and a linear one gives V grad p
// (also VTK's integral of p n over the same closed surface) and the moment
// V (centroid - pivot) x grad p; a Couette wall gives Sutherland's shear;
// a three-level series follows its levels; a static pressure moves the
// moments by those of its own force, on a wall and on a cut. The flux filter's area,
// integrals of S n and flux over a planar face equal VTK's, a curved
// face's area equals VTK's, and a coordinate surface across the box
// integrates its cut.

#include "core/transform.h"
#include "io/dataservices.h"
#include "model/gridmanager.h"
#include "model/solutionmanager.h"
#include "selectables/coordinatesurfaceselectable.h"
#include "selectables/surfaceselectable.h"
#include "simulation/filters/datafiltermanager.h"
#include "simulation/filters/fluxdatafilter.h"
#include "simulation/filters/forceintegrationdatafilter.h"
#include "simulation/planeintersector.h"
#include "support/fieldblocks.h"
#include "support/peers.h"
#include "support/plainselectable.h"
#include "support/testsimulation.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <memory>
#include <vector>

namespace tst_loadfiltersurfaces {

namespace
{
const qint64 kView = 8;

double dotProduct(const DVector3D& a, const DVector3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
DVector3D crossProduct(const DVector3D& a, const DVector3D& b)
{
    return DVector3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

bool near(double a, double b, double relative = 1e-12)
{
    return std::fabs(a - b) <= relative * std::max(1.0, std::fabs(b));
}

QString text(const DVector3D& v)
{
    return QStringLiteral("%1, %2, %3").arg(v.x, 0, 'g', 17).arg(v.y, 0, 'g', 17).arg(v.z, 0, 'g', 17);
}

// A block of 8 cells per edge spanned by three edge vectors from an origin.
struct SShape
{
    DVector3D origin, a, b, c;
    DVector3D node(const IVector3D& n) const
    {
        return origin + a * ((n.x - 1) / 8.0) + b * ((n.y - 1) / 8.0) + c * ((n.z - 1) / 8.0);
    }
    double volume() const { return std::fabs(dotProduct(a, crossProduct(b, c))); }
    DVector3D centroid() const { return origin + (a + b + c) * 0.5; }
};

// A rotation about an oblique axis and a shift, as the grid's transform.
DMatrix4x4 turn()
{
    const double c1 = std::cos(0.4), s1 = std::sin(0.4), c2 = std::cos(-0.7), s2 = std::sin(-0.7);
    // Rz(0.4) * Rx(-0.7), then a shift.
    return DMatrix4x4(c1, -s1 * c2, s1 * s2, 0.25, s1, c1 * c2, -c1 * s2, -0.5, 0, s2, c2, 1.5, 0, 0, 0, 1);
}

DVector3D apply(const DMatrix4x4& m, const DVector3D& p)
{
    DVector3D q;
    for (int r = 0; r < 3; ++r)
        q[r] = m(r, 0) * p.x + m(r, 1) * p.y + m(r, 2) * p.z + m(r, 3);
    return q;
}

DVector3D turnVector(const DMatrix4x4& m, const DVector3D& v)
{
    DVector3D q;
    for (int r = 0; r < 3; ++r)
        q[r] = m(r, 0) * v.x + m(r, 1) * v.y + m(r, 2) * v.z;
    return q;
}
} // namespace

class TestLoadFilterSurfaces : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::vector<std::unique_ptr<CFieldBlocks>> m_documents;
    QStringList m_folders;
    std::vector<std::unique_ptr<ISelectable>> m_surfaces;

    // A document whose files go into a folder of its own (each numbers its
    // files from 0).
    CFieldBlocks& document()
    {
        const QString folder = m_dir.filePath(QString::number(m_documents.size()));
        QDir().mkpath(folder);
        m_documents.push_back(std::make_unique<CFieldBlocks>(folder, kView));
        m_folders.append(folder);
        return *m_documents.back();
    }

    // The last grid file the document wrote.
    QString gridFile(const CFieldBlocks& d) const
    {
        for (size_t i = 0; i < m_documents.size(); ++i)
            if (m_documents[i].get() == &d)
                return QDir(m_folders.at(int(i))).filePath(QStringLiteral("grid%1.xyz").arg(d.m_lastGrid));
        return {};
    }

    // The face surface of node layer `layer` of direction d over the block.
    CSurfaceSelectable* face(const CFieldBlocks& d, qint64 item, const IVector3D& dims, Direction_e direction,
                             qint64 layer)
    {
        IVector3D low(1, 1, 1), high = dims;
        low[direction] = high[direction] = layer;
        auto* s = new CSurfaceSelectable(1, d.m_nSimulationId, kView, item, direction, layer, low, high, true);
        m_surfaces.emplace_back(s);
        return s;
    }

    // The six faces that close a block.
    QVector<qint64> closingFaces(const CFieldBlocks& d, qint64 item, const IVector3D& dims)
    {
        QVector<qint64> ids;
        for (Direction_e direction : {DIRECTION_I, DIRECTION_J, DIRECTION_K})
            for (qint64 layer : {qint64(1), dims[direction]})
                ids.append(face(d, item, dims, direction, layer)->getId());
        return ids;
    }

    // VTK's area and integrals over faces of the grid file (tests/selectables/vtk_face_integrals.py).
    static QJsonObject vtkIntegrals(const QString& grid, const QJsonObject& spec)
    {
        QProcess vtk;
        vtk.start(QStringLiteral("/usr/bin/python3"),
                  {QStringLiteral(ORVEL_SOURCE_DIR "/tests/selectables/vtk_face_integrals.py"), grid,
                   QString::fromUtf8(QJsonDocument(spec).toJson(QJsonDocument::Compact))});
        if (!vtk.waitForFinished(120000) || vtk.exitCode() != 0) {
            qWarning("%s", vtk.readAllStandardError().constData());
            return {};
        }
        return QJsonDocument::fromJson(vtk.readAllStandardOutput()).object();
    }

    // One face: QJsonArray{QJsonArray{...}} would copy the inner array.
    static QJsonArray faceList(int direction, qint64 layer)
    {
        QJsonArray faces;
        faces.append(QJsonArray{direction, layer});
        return faces;
    }

    static QJsonArray matrixJson(const DMatrix4x4& m)
    {
        QJsonArray values;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                values.append(m(r, c));
        return values;
    }

    // The sum over every sample of one time level.
    static double levelSum(const CDataFilter& f, qint64 items, qint64 level, qint64 id)
    {
        double sum = 0.0;
        for (qint64 i = 0; i < items; ++i)
            sum += f.getSampleData(level * items + i, id);
        return sum;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        installDataServices();
    }

    // Filters and surfaces go after each test; the documents stay to the
    // end, so that no later document is given a removed one's ids.
    void cleanup()
    {
        DataFilterManager()->clearDataFilters();
        m_surfaces.clear();
    }

    void cleanupTestCase()
    {
        for (const auto& d : m_documents)
            SolutionManager()->removeSolution(d->m_nSimulationId, -1, -1);
        m_documents.clear();
        CTestSimulation::removeAllViews();
    }

    // ---- Force and moment integration --------------------------------------------

    void closedShapes_data()
    {
        QTest::addColumn<bool>("sheared");
        QTest::addColumn<double>("constant");
        QTest::addColumn<DVector3D>("gradient");
        QTest::newRow("box, constant pressure") << false << 2.5 << DVector3D(0, 0, 0);
        QTest::newRow("box, linear pressure") << false << 1.0 << DVector3D(0.5, -2.0, 3.0);
        QTest::newRow("turned parallelepiped, constant pressure") << true << 2.5 << DVector3D(0, 0, 0);
        QTest::newRow("turned parallelepiped, linear pressure") << true << -0.75 << DVector3D(1.25, 0.5, -2.0);
    }

    // The total force of the closed surface is ∫∇p dV = V grad p (the
    // faces' normals point into the block, the force on a face is -p n A)
    // and the moment about r0 is V (r_c - r0) x grad p; the pressure and
    // total columns agree, the viscous ones stay 0.
    void closedShapes()
    {
        QFETCH(bool, sheared);
        QFETCH(double, constant);
        QFETCH(DVector3D, gradient);
        CFieldBlocks& d = document();
        const SShape shape = sheared ? SShape{DVector3D(0.5, -1, 2), DVector3D(1.5, 0.25, 0), DVector3D(0.75, 2, 0.5),
                                               DVector3D(-0.5, 0.25, 3)}
                                     : SShape{DVector3D(0, 0, 0), DVector3D(1, 0, 0), DVector3D(0, 2, 0),
                                              DVector3D(0, 0, 3)};
        const IVector3D dims(9, 9, 9);
        const qint64 item = d.addBlock(QStringLiteral("shape"), dims, [&](const IVector3D& n) { return shape.node(n); });
        const DMatrix4x4 moved = sheared ? turn() : DMatrix4x4();
        if (sheared) {
            CTransform transform;
            transform.setMatrix(moved);
            transform.m_bIdentity = false;
            GridManager()->setGridTransform(d.m_nSimulationId, item, transform);
        }
        const qint64 p = d.variable(QStringLiteral("p"));
        QVERIFY(d.addField(item, p, [&](const IVector3D& n) {
            return constant + dotProduct(gradient, apply(moved, shape.node(n)));
        }));
        const QVector<qint64> faces = closingFaces(d, item, dims);

        const DVector3D pivot(0.3, -0.2, 0.7);
        CForceIntegrationDataFilter f(d.m_nSimulationId, kView, false);
        f.setForceDataIdList({p});
        f.setPropertyValue(QStringLiteral("PivotPoint"), text(pivot));
        f.setSubjectIdList(faces);
        QCOMPARE(f.getSampleCount(), qint64(6));

        const double volume = shape.volume();
        const DVector3D force = gradient * volume;
        const DVector3D moment = crossProduct(apply(moved, shape.centroid()) - pivot, gradient) * volume;
        for (int c = 0; c < 3; ++c) {
            const double total = levelSum(f, 6, 0, 3 + c), pressure = levelSum(f, 6, 0, 7 + c);
            QVERIFY2(near(total, force[c]), qPrintable(QStringLiteral("force %1: %2, expected %3")
                                                            .arg(c)
                                                            .arg(total, 0, 'g', 17)
                                                            .arg(force[c], 0, 'g', 17)));
            QVERIFY(near(pressure, total, 0.0));
            QCOMPARE(levelSum(f, 6, 0, 11 + c), 0.0);
            const double turning = levelSum(f, 6, 0, 23 + c);
            QVERIFY2(near(turning, moment[c]), qPrintable(QStringLiteral("moment %1: %2, expected %3")
                                                              .arg(c)
                                                              .arg(turning, 0, 'g', 17)
                                                              .arg(moment[c], 0, 'g', 17)));
            QVERIFY(near(levelSum(f, 6, 0, 27 + c), turning, 0.0));
            QCOMPARE(levelSum(f, 6, 0, 31 + c), 0.0);
        }

        REQUIRE_PYTHON_MODULES("vtk");
        QJsonArray faceList;
        for (int direction = 0; direction < 3; ++direction)
            for (qint64 layer : {qint64(1), dims[direction]})
                faceList.append(QJsonArray{direction, layer});
        QJsonObject spec{{"faces", faceList},
                         {"scalar", QJsonArray{constant, gradient.x, gradient.y, gradient.z}},
                         {"outward", true}};
        if (sheared)
            spec.insert(QStringLiteral("matrix"), matrixJson(moved));
        const QJsonObject vtk = vtkIntegrals(gridFile(d), spec);
        QVERIFY(!vtk.isEmpty());
        QVERIFY(near(levelSum(f, 6, 0, DataId::Area), vtk.value("area").toDouble()));
        const QJsonArray integral = vtk.value("normalIntegral").toArray();
        for (int c = 0; c < 3; ++c)
            QVERIFY2(near(levelSum(f, 6, 0, 3 + c), integral.at(c).toDouble()),
                     qPrintable(QStringLiteral("force %1: %2, VTK %3")
                                    .arg(c)
                                    .arg(levelSum(f, 6, 0, 3 + c), 0, 'g', 17)
                                    .arg(integral.at(c).toDouble(), 0, 'g', 17)));
    }

    // U = y over a wall at y = 0 with T = 300: the shear on the wall is
    // mu(300) times the wall's area, along x, whatever the first layer's
    // height; there is no pressure force, and the static pressure adds
    // p times the area vector to the pressure and total columns alone,
    // and its moment about the pivot to the moment columns.
    void couetteWall()
    {
        CFieldBlocks& d = document();
        // x in [0, 2], y in [0, 0.5] with a stretched layer, z in [0, 1.5].
        auto node = [](const IVector3D& n) {
            const double s = (n.y - 1) / 6.0;
            return DVector3D(0.25 * (n.x - 1), 0.5 * s * s, 0.375 * (n.z - 1));
        };
        const IVector3D dims(9, 7, 5);
        const qint64 item = d.addBlock(QStringLiteral("channel"), dims, node);
        const qint64 u = d.variable(QStringLiteral("U")), t = d.variable(QStringLiteral("T"));
        QVERIFY(d.addField(item, u, [&](const IVector3D& n) { return node(n).y; }));
        QVERIFY(d.addField(item, t, [](const IVector3D&) { return 300.0; }));
        const qint64 wall = face(d, item, dims, DIRECTION_J, 1)->getId();

        CForceIntegrationDataFilter f(d.m_nSimulationId, kView, false);
        f.setForceDataIdList({-1, u, -1, -1, t});
        f.setSubjectIdList({wall});
        QCOMPARE(f.getSampleCount(), qint64(1));
        const double area = 2.0 * 1.5;
        const double mu = 1.458e-06 * std::pow(300.0, 1.5) / (300.0 + 110.3);
        QVERIFY(near(f.getSampleData(qint64(0), qint64(DataId::Area)), area));
        QVERIFY2(near(f.getSampleData(qint64(0), qint64(11)), mu * area),
                 qPrintable(QString::number(f.getSampleData(qint64(0), qint64(11)), 'g', 17)));
        QVERIFY(near(f.getSampleData(qint64(0), qint64(3)), mu * area));
        for (qint64 id : {4, 5, 7, 8, 9, 12, 13})
            QVERIFY2(near(f.getSampleData(qint64(0), qint64(id)), 0.0), qPrintable(QString::number(id)));

        // The wall's normal points into the channel (+y): a static
        // pressure of 2 adds 2 A along y to the pressure and total side
        // columns only, and to the moments that force's turning about the
        // pivot, 2 A (centroid - pivot) x (0, 1, 0).
        f.setPropertyValue(QStringLiteral("StaticPressure"), QStringLiteral("2"));
        QVERIFY(near(std::fabs(f.getSampleData(qint64(0), qint64(4))), 2.0 * area));
        QVERIFY(near(f.getSampleData(qint64(0), qint64(8)), f.getSampleData(qint64(0), qint64(4)), 0.0));
        QVERIFY(near(f.getSampleData(qint64(0), qint64(12)), 0.0));
        QVERIFY(near(f.getSampleData(qint64(0), qint64(11)), mu * area));
        const DVector3D pivot(0.5, 0.25, -1.0);
        f.setPropertyValue(QStringLiteral("PivotPoint"), text(pivot));
        const DVector3D side(0.0, f.getSampleData(qint64(0), qint64(8)), 0.0);
        const DVector3D turning = crossProduct(DVector3D(1.0, 0.0, 0.75) - pivot, side);
        for (int c = 0; c < 3; ++c) {
            QVERIFY2(near(f.getSampleData(qint64(0), qint64(27 + c)), turning[c]),
                     qPrintable(QStringLiteral("moment %1: %2, expected %3")
                                    .arg(c)
                                    .arg(f.getSampleData(qint64(0), qint64(27 + c)), 0, 'g', 17)
                                    .arg(turning[c], 0, 'g', 17)));
        }
    }

    // Three levels of p = (level + 1) x over the box: each level's total
    // drag is its own V (level + 1); the physical time is its time code.
    void seriesFollowsItsLevels()
    {
        CFieldBlocks& d = document();
        const SShape box{DVector3D(0, 0, 0), DVector3D(1, 0, 0), DVector3D(0, 2, 0), DVector3D(0, 0, 3)};
        const IVector3D dims(9, 9, 9);
        const qint64 item = d.addBlock(QStringLiteral("box"), dims, [&](const IVector3D& n) { return box.node(n); });
        const qint64 p = d.variable(QStringLiteral("p"));
        for (int level = 0; level < 3; ++level) {
            d.m_pSimulation->addTimeCode(0.5 + level, 10 * (level + 1));
            QVERIFY(d.addField(item, p, [&](const IVector3D& n) { return (level + 1) * box.node(n).x; },
                               0.5 + level));
        }
        const QVector<qint64> faces = closingFaces(d, item, dims);
        CForceIntegrationDataFilter f(d.m_nSimulationId, kView, false);
        f.setPropertyValue(QStringLiteral("BindToCurrentTime"), QStringLiteral("0"));
        f.setForceDataIdList({p});
        f.setSubjectIdList(faces);
        QCOMPARE(f.getSampleCount(), qint64(18));
        for (int level = 0; level < 3; ++level) {
            QVERIFY2(near(levelSum(f, 6, level, 3), 6.0 * (level + 1)),
                     qPrintable(QString::number(levelSum(f, 6, level, 3), 'g', 17)));
            QVERIFY(near(levelSum(f, 6, level, 4), 0.0) && near(levelSum(f, 6, level, 5), 0.0));
            for (qint64 i = 0; i < 6; ++i)
                QCOMPARE(f.getSampleData(level * 6 + i, DataId::PhysicalTime), 0.5 + level);
        }
    }

    // ---- Flux ------------------------------------------------------------------------

    // A planar face of the turned parallelepiped with S linear and a
    // constant velocity: area, ∫S n dA (its normal in corner order) and the
    // flux ∫S U·n dA equal VTK's over the same triangles.
    void planarFaceAgainstVtk()
    {
        REQUIRE_PYTHON_MODULES("vtk");
        CFieldBlocks& d = document();
        const SShape shape{DVector3D(0.5, -1, 2), DVector3D(1.5, 0.25, 0), DVector3D(0.75, 2, 0.5),
                           DVector3D(-0.5, 0.25, 3)};
        const IVector3D dims(9, 9, 9);
        const qint64 item = d.addBlock(QStringLiteral("shape"), dims, [&](const IVector3D& n) { return shape.node(n); });
        const DMatrix4x4 moved = turn();
        CTransform transform;
        transform.setMatrix(moved);
        transform.m_bIdentity = false;
        GridManager()->setGridTransform(d.m_nSimulationId, item, transform);
        const DVector3D gradient(0.5, -1.0, 2.0), velocity(1.5, -0.5, 0.25);
        const qint64 s = d.variable(QStringLiteral("S")), u = d.variable(QStringLiteral("U")),
                     v = d.variable(QStringLiteral("V")), w = d.variable(QStringLiteral("W"));
        QVERIFY(d.addField(item, s, [&](const IVector3D& n) { return 3.0 + dotProduct(gradient, apply(moved, shape.node(n))); }));
        QVERIFY(d.addField(item, u, [&](const IVector3D&) { return velocity.x; }));
        QVERIFY(d.addField(item, v, [&](const IVector3D&) { return velocity.y; }));
        QVERIFY(d.addField(item, w, [&](const IVector3D&) { return velocity.z; }));
        const qint64 surface = face(d, item, dims, DIRECTION_K, 1)->getId();

        CFluxDataFilter f(d.m_nSimulationId, kView, false);
        f.setFluxDataIdList({s, u, v, w});
        f.setSubjectIdList({surface});
        QCOMPARE(f.getSampleCount(), qint64(1));

        const QJsonObject vtk = vtkIntegrals(
            gridFile(d),
            QJsonObject{{"faces", faceList(2, 1)},
                        {"scalar", QJsonArray{3.0, gradient.x, gradient.y, gradient.z}},
                        {"matrix", matrixJson(moved)},
                        {"outward", false}});
        QVERIFY(!vtk.isEmpty());
        const double area = vtk.value("area").toDouble();
        // The face is the parallelogram of a and b, turned.
        QVERIFY(near(area, crossProduct(shape.a, shape.b).length()));
        QVERIFY(near(f.getSampleData(qint64(0), qint64(DataId::Area)), area));
        const QJsonArray integral = vtk.value("normalIntegral").toArray();
        DVector3D normalIntegral;
        for (int c = 0; c < 3; ++c) {
            normalIntegral[c] = integral.at(c).toDouble();
            QVERIFY2(near(f.getSampleData(qint64(0), qint64(DataId::IntSNx - c)), normalIntegral[c]),
                     qPrintable(QStringLiteral("%1: %2, VTK %3")
                                    .arg(c)
                                    .arg(f.getSampleData(qint64(0), qint64(DataId::IntSNx - c)), 0, 'g', 17)
                                    .arg(normalIntegral[c], 0, 'g', 17)));
        }
        // The face's normal is turned a x b.
        const DVector3D normal = turnVector(moved, crossProduct(shape.a, shape.b)).normalized();
        QVERIFY(near(dotProduct(normalIntegral, normal), vtk.value("integralS").toDouble()));
        QVERIFY(near(f.getSampleData(qint64(0), qint64(DataId::Flux)), dotProduct(velocity, normalIntegral)));
    }

    // A curved face of non-planar quads: its area is VTK's over the same
    // split into (P0, P1, P2) and (P0, P2, P3).
    void curvedFaceArea()
    {
        REQUIRE_PYTHON_MODULES("vtk");
        CFieldBlocks& d = document();
        auto node = [](const IVector3D& n) {
            const double x = 0.2 * (n.x - 1), y = 0.25 * (n.y - 1), z = 0.125 * (n.z - 1);
            return DVector3D(x + 0.1 * std::sin(3.0 * y + z), y + 0.15 * std::cos(2.0 * x + 4.0 * z),
                             z + 0.3 * std::sin(2.5 * x) * std::cos(1.5 * y));
        };
        const IVector3D dims(6, 7, 5);
        const qint64 item = d.addBlock(QStringLiteral("warped"), dims, node);
        const qint64 s = d.variable(QStringLiteral("S"));
        QVERIFY(d.addField(item, s, [](const IVector3D&) { return 1.0; }));
        const qint64 surface = face(d, item, dims, DIRECTION_K, 5)->getId();
        CFluxDataFilter f(d.m_nSimulationId, kView, false);
        f.setFluxDataIdList({s});
        f.setSubjectIdList({surface});
        const QJsonObject vtk =
            vtkIntegrals(gridFile(d),
                         QJsonObject{{"faces", faceList(2, 5)},
                                     {"scalar", QJsonArray{1.0, 0.0, 0.0, 0.0}},
                                     {"outward", false}});
        QVERIFY(!vtk.isEmpty());
        // The quads are not flat: the flat area of the node rectangle differs.
        QVERIFY(std::fabs(vtk.value("area").toDouble() - 1.0 * 1.5) > 1e-3);
        QVERIFY2(near(f.getSampleData(qint64(0), qint64(DataId::Area)), vtk.value("area").toDouble()),
                 qPrintable(QStringLiteral("%1, VTK %2")
                                .arg(f.getSampleData(qint64(0), qint64(DataId::Area)), 0, 'g', 17)
                                .arg(vtk.value("area").toDouble(), 0, 'g', 17)));
        QVERIFY(near(f.getSampleData(qint64(0), qint64(DataId::Flux)), 0.0));
    }

    void coordinateSurfaceAcrossTheBox_data()
    {
        QTest::addColumn<DVector3D>("normal");
        QTest::addColumn<double>("offset");
        QTest::addColumn<bool>("split");
        QTest::addColumn<double>("area");
        QTest::newRow("x = 0.5, a node layer") << DVector3D(1, 0, 0) << 0.5 << false << 6.0;
        QTest::newRow("x = 0.55, between layers") << DVector3D(1, 0, 0) << 0.55 << false << 6.0;
        QTest::newRow("y = 1, a node layer") << DVector3D(0, 1, 0) << 1.0 << false << 3.0;
        QTest::newRow("z = 1.5, a node layer") << DVector3D(0, 0, 1) << 1.5 << false << 2.0;
        QTest::newRow("x = 0.5, where two blocks meet") << DVector3D(1, 0, 0) << 0.5 << true << 6.0;
    }

    // A coordinate surface across the box [0, 1] x [0, 2] x [0, 3] with
    // S = 1, U = (1, 0, 0) and p = 2: its area is the box's section, the
    // flux and ∫S n dA that area along x, the pressure force -p A n; a plane
    // on a node layer, which the cells on both sides cut, or on the face
    // where two blocks meet, counts that face once.
    void coordinateSurfaceAcrossTheBox()
    {
        QFETCH(DVector3D, normal);
        QFETCH(double, offset);
        QFETCH(bool, split);
        QFETCH(double, area);
        CFieldBlocks& d = document();
        const qint64 s = d.variable(QStringLiteral("S")), u = d.variable(QStringLiteral("U")),
                     p = d.variable(QStringLiteral("p"));
        // The whole box, or its halves x <= 0.5 and x >= 0.5.
        QVector<SShape> parts;
        if (split)
            parts = {{DVector3D(0, 0, 0), DVector3D(0.5, 0, 0), DVector3D(0, 2, 0), DVector3D(0, 0, 3)},
                     {DVector3D(0.5, 0, 0), DVector3D(0.5, 0, 0), DVector3D(0, 2, 0), DVector3D(0, 0, 3)}};
        else
            parts = {{DVector3D(0, 0, 0), DVector3D(1, 0, 0), DVector3D(0, 2, 0), DVector3D(0, 0, 3)}};
        auto* cut = new CCoordinateSurfaceSelectable(2, d.m_nSimulationId, kView, -1, true);
        for (const SShape& part : parts) {
            const qint64 item = d.addBlock(QStringLiteral("box"), IVector3D(9, 9, 9),
                                           [&](const IVector3D& n) { return part.node(n); });
            QVERIFY(d.addField(item, s, [](const IVector3D&) { return 1.0; }));
            QVERIFY(d.addField(item, u, [](const IVector3D&) { return 1.0; }));
            QVERIFY(d.addField(item, p, [](const IVector3D&) { return 2.0; }));
            auto* block = new CPlainSelectable(1, d.m_nSimulationId, kView, item);
            block->setIsMainSelectable(true);
            block->setCanCalculatePlaneIntersection(true);
            m_surfaces.emplace_back(block);
            cut->getIntersector()->addSubjectId(block->getId());
        }
        m_surfaces.emplace_back(cut);
        cut->getIntersector()->setPlane(normal, offset);

        CFluxDataFilter f(d.m_nSimulationId, kView, false);
        f.setFluxDataIdList({s, u});
        f.setSubjectIdList({cut->getId()});
        QCOMPARE(f.getSampleCount(), qint64(1));
        QVERIFY2(near(f.getSampleData(qint64(0), qint64(DataId::Area)), area),
                 qPrintable(QString::number(f.getSampleData(qint64(0), qint64(DataId::Area)), 'g', 17)));
        QVERIFY(near(f.getSampleData(qint64(0), qint64(DataId::Flux)), area * normal.x));
        for (int c = 0; c < 3; ++c)
            QVERIFY(near(f.getSampleData(qint64(0), qint64(DataId::IntSNx - c)), area * normal[c]));

        CForceIntegrationDataFilter loads(d.m_nSimulationId, kView, false);
        loads.setForceDataIdList({p});
        loads.setPropertyValue(QStringLiteral("PivotPoint"), text(DVector3D(0.3, -0.2, 0.7)));
        loads.setSubjectIdList({cut->getId()});
        QVERIFY(near(loads.getSampleData(qint64(0), qint64(DataId::Area)), area));
        for (int c = 0; c < 3; ++c)
            QVERIFY(near(loads.getSampleData(qint64(0), qint64(3 + c)), -2.0 * area * normal[c]));
        // The static pressure equal to p leaves no load on the cut: no
        // force, and no moment of it either.
        loads.setPropertyValue(QStringLiteral("StaticPressure"), QStringLiteral("2"));
        for (qint64 id : {3, 4, 5, 7, 8, 9, 23, 24, 25, 27, 28, 29})
            QVERIFY2(near(loads.getSampleData(qint64(0), id), 0.0),
                     qPrintable(QStringLiteral("%1: %2").arg(id).arg(loads.getSampleData(qint64(0), id), 0, 'g', 17)));
    }
};

} // namespace tst_loadfiltersurfaces

using tst_loadfiltersurfaces::TestLoadFilterSurfaces;

QTEST_MAIN(TestLoadFilterSurfaces)
#include "tst_loadfiltersurfaces.moc"
