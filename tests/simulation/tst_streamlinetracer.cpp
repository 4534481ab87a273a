// Streamline tracing on real files: generated Plot3D overset zones with
// holes traced through the document's own zone hit test, cgnslib hexahedra
// in solid-body rotation, the velocity names the tracer accepts, and many
// seeds at once on the pool (with the background tree build) against the
// same seeds traced one by one.
#include "cgnsfixtures.h"
#include "io/dataservices.h"
#include "model/gridmanager.h"
#include "model/solutionmanager.h"
#include "model/unstructuredsearchtree.h"
#include "simulation/item.h"
#include "simulation/simulationmanager.h"
#include "simulation/streamlinetracer.h"
#include "support/fieldblocks.h"
#include "support/hittestsimulation.h"
#include "support/peers.h"
#include "support/testblockitem.h"
#include "variables/expressionvariable.h"
#include "variables/lazyblockvalues.h"
#include "variables/variable.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTextStream>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace {

constexpr qint64 kView = 7;
using Line = CStreamlineTracer::Line;

// Two overlapping zones along x: A over [0, 1] and B over [0.8, 2], both
// over [0, 0.5] in y and z.
DVector3D zoneA(const IVector3D& n)
{
    return DVector3D(0.1 * double(n.x - 1), 0.1 * double(n.y - 1), 0.1 * double(n.z - 1));
}
DVector3D zoneB(const IVector3D& n)
{
    return DVector3D(0.8 + 0.1 * double(n.x - 1), 0.1 * double(n.y - 1), 0.1 * double(n.z - 1));
}

double distanceToLine(const DVector3D& p, const DVector3D& origin, const DVector3D& direction)
{
    const DVector3D d = p - origin;
    const double t = (d.x * direction.x + d.y * direction.y + d.z * direction.z)
                     / (direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
    return (d - direction * t).length();
}

} // namespace

class TestStreamlineTracer : public QObject
{
    Q_OBJECT

    // A structured document of two overset zones with a uniform velocity and
    // an optional hole field.
    struct SOverset
    {
        SOverset(const QString& folder, const DVector3D& velocity, bool withHoles = false)
        {
            simulation = new CHitTestSimulation;
            blocks = std::make_unique<CFieldBlocks>(folder, kView, simulation);
            a = blocks->addBlock(QStringLiteral("A"), IVector3D(11, 6, 6), zoneA);
            b = blocks->addBlock(QStringLiteral("B"), IVector3D(13, 6, 6), zoneB);
            const QStringList names = {QStringLiteral("U"), QStringLiteral("V"), QStringLiteral("W")};
            for (int s = 0; s < 3; ++s) {
                const qint64 v = blocks->variable(names[s]);
                blocks->addField(a, v, [=](const IVector3D&) { return velocity[s]; });
                blocks->addField(b, v, [=](const IVector3D&) { return velocity[s]; });
            }
            if (withHoles) {
                hole = blocks->variable(QStringLiteral("Hole"), 1, true);
                simulation->m_nHoleVariable = hole;
                // Zone A is blanked beyond x = 0.9, so that lines change zone there.
                blocks->addField(a, hole, [](const IVector3D& n) { return n.x >= 11 ? 0.0 : 1.0; });
                blocks->addField(b, hole, [](const IVector3D&) { return 1.0; });
            }
        }
        CHitTestSimulation* simulation = nullptr;
        std::unique_ptr<CFieldBlocks> blocks;
        qint64 a = -1, b = -1, hole = -1;
    };

    // An unstructured item from a cgnslib mesh with the velocity of a
    // function at its vertices.
    qint64 addMesh(CFieldBlocks& blocks, cgnsfixtures::SMeshZone zone, const QString& name,
                   const std::function<DVector3D(const DVector3D&)>& velocity)
    {
        QVector<double> u, v, w;
        for (int q = 0; q < zone.x.size(); ++q) {
            const DVector3D value = velocity(DVector3D(zone.x[q], zone.y[q], zone.z[q]));
            u << value.x;
            v << value.y;
            w << value.z;
        }
        zone.fields = {{"U", u}, {"V", v}, {"W", w}};
        const QString path = m_dir.filePath(name + QStringLiteral(".cgns"));
        if (!cgnsfixtures::writeMesh(path, {zone}))
            return -1;
        ISimulation* simulation = blocks.m_pSimulation;
        const qint64 item = simulation->createItem(CTestBlockItem::kType, 0, false, -1, -1, 0);
        simulation->getItem(item, -1)->setGridType(2);
        const qint64 simulationId = blocks.m_nSimulationId;
        GridManager()->addUnsGrid(simulationId, item, 0, path, IVector3D(3, 1, 1), IVector3D(1, 1, 1), -1.0);
        for (const char* component : {"U", "V", "W"})
            SolutionManager()->addUnstructredSolution(simulationId, item,
                                                      blocks.variable(QString::fromLatin1(component)), {path}, name,
                                                      1, 1, -1.0, IVector3D(3, 1, 1), IVector3D(1, 1, 1), false);
        return item;
    }

    // A cube of n³ cgnslib hexahedra over [0, 1]³ turning about the axis
    // x = y = 0.5 with unit angular speed.
    qint64 addRotatingCube(CFieldBlocks& blocks, int n)
    {
        return addMesh(blocks, cgnsfixtures::cubeZone(n, 0.0, {}), QStringLiteral("cube%1_%2").arg(n).arg(++m_nMeshes),
                       [](const DVector3D& p) { return DVector3D(-(p.y - 0.5), p.x - 0.5, 0.0); });
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        installDataServices();
    }

    // The documents go while the registries they use are still there.
    void cleanupTestCase() { CTestSimulation::removeAllViews(); }

    // Uniform flow gives straight lines through both zones; the zone id
    // changes where zone A's field ends.
    void uniformFlowCrossesOversetZones_data()
    {
        QTest::addColumn<DVector3D>("velocity");
        QTest::addColumn<bool>("holes");
        QTest::newRow("along x, no holes") << DVector3D(1, 0, 0) << false;
        QTest::newRow("slanted, zone A blanked beyond x = 0.9") << DVector3D(1, 0.08, 0.05) << true;
    }
    void uniformFlowCrossesOversetZones()
    {
        QFETCH(DVector3D, velocity);
        QFETCH(bool, holes);
        SOverset scene(folder(), velocity, holes);
        CStreamlineTracer tracer;
        const DVector3D seed(0.05, 0.15, 0.12);
        CStreamlineTracer::Failure_e failure = CStreamlineTracer::FAILURE_NO_SIMULATION;
        const QVector<Line> lines =
            tracer.integrateSeedList(scene.blocks->m_nSimulationId, kView, {seed}, 1, {}, &failure);
        QCOMPARE(failure, CStreamlineTracer::FAILURE_NONE);
        QCOMPARE(lines.size(), 1);
        const Line& line = lines[0];
        QVERIFY2(line.size() > 50, qPrintable(QString::number(line.size())));
        QCOMPARE(line.first().position, seed);
        QCOMPARE(line.first().zoneId, scene.a);
        QCOMPARE(line.last().zoneId, scene.b);
        int changes = 0;
        double lastX = -1.0;
        for (int q = 0; q < line.size(); ++q) {
            const SStreamlinePoint& point = line[q];
            QVERIFY2(distanceToLine(point.position, seed, velocity) < 1e-9, qPrintable(QString::number(q)));
            QVERIFY(point.position.x > lastX);
            lastX = point.position.x;
            if (q > 0 && point.zoneId != line[q - 1].zoneId)
                ++changes;
            if (holes && point.zoneId == scene.a)
                QVERIFY(point.position.x <= 0.9 + 1e-9);
        }
        QCOMPARE(changes, 1);
        // The line runs to the far end of zone B.
        QVERIFY2(line.last().position.x > 1.95 || line.last().position.y > 0.45 || line.last().position.z > 0.45,
                 qPrintable(QString::number(line.last().position.x)));
        QVERIFY(scene.simulation->m_nHitTests > 0);
    }

    // Both directions: one line from the upstream end through the seed (once)
    // to the downstream end; 2 and any other value trace backward only.
    void directionsAndJoinedHalves()
    {
        SOverset scene(folder(), DVector3D(1, 0, 0));
        CStreamlineTracer tracer;
        const DVector3D seed(0.95, 0.25, 0.25);
        const qint64 id = scene.blocks->m_nSimulationId;
        const Line forward = tracer.integrateSeedList(id, kView, {seed}, 1, {}).value(0);
        const Line backward = tracer.integrateSeedList(id, kView, {seed}, 2, {}).value(0);
        const Line other = tracer.integrateSeedList(id, kView, {seed}, 7, {}).value(0);
        const Line both = tracer.integrateSeedList(id, kView, {seed}, 0, {}).value(0);
        QVERIFY(forward.size() > 10 && backward.size() > 10);
        QCOMPARE(other.size(), backward.size());
        QCOMPARE(other.last().position, backward.last().position);
        QVERIFY(backward.last().position.x < 0.05);
        QCOMPARE(both.size(), forward.size() + backward.size() - 1);
        QCOMPARE(both.first().position, backward.last().position);
        QCOMPARE(both[backward.size() - 1].position, seed);
        QCOMPARE(both.last().position, forward.last().position);
        int seedCount = 0;
        for (int q = 0; q < both.size(); ++q) {
            seedCount += both[q].position == seed;
            if (q > 0)
                QVERIFY(both[q].position.x > both[q - 1].position.x);
        }
        QCOMPARE(seedCount, 1);
        // A seed outside every zone keeps its place with an empty line.
        const QVector<Line> lines = tracer.integrateSeedList(id, kView, {seed, DVector3D(5, 5, 5), seed}, 0, {});
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines[1].isEmpty());
        QCOMPARE(lines[0].size(), both.size());
        QCOMPARE(lines[2].size(), both.size());
    }

    // StepsPerCell and MaxSteps: N = 1 gives the seed alone; spc of 0 or
    // below behaves as 1; the step follows the cell in index space.
    void stepSettings_data()
    {
        QTest::addColumn<qint64>("spc");
        QTest::addColumn<qint64>("maxSteps");
        QTest::addColumn<qint64>("sameAsSpc");
        QTest::addColumn<int>("points");
        QTest::addColumn<double>("firstStep");
        QTest::newRow("N = 1: the seed alone") << qint64(5) << qint64(1) << qint64(5) << 1 << 0.0;
        QTest::newRow("N = 0 counts as 1") << qint64(5) << qint64(0) << qint64(5) << 1 << 0.0;
        QTest::newRow("spc 5: a fifth of a cell, capped at 0.05/5") << qint64(5) << qint64(3) << qint64(5) << 3 << 0.01;
        QTest::newRow("spc 2: half a cell, capped at 0.025") << qint64(2) << qint64(3) << qint64(2) << 3 << 0.025;
        QTest::newRow("spc 0 behaves as 1") << qint64(0) << qint64(3) << qint64(1) << 3 << 0.05;
        QTest::newRow("spc -4 behaves as 1") << qint64(-4) << qint64(3) << qint64(1) << 3 << 0.05;
    }
    void stepSettings()
    {
        QFETCH(qint64, spc);
        QFETCH(qint64, maxSteps);
        QFETCH(int, points);
        QFETCH(double, firstStep);
        SOverset scene(folder(), DVector3D(1, 0, 0));
        CStreamlineTracer tracer;
        const DVector3D seed(0.05, 0.25, 0.25);
        CStreamlineTracer::Settings settings;
        settings.stepsPerCell = spc;
        settings.maxSteps = maxSteps;
        const Line line = tracer.integrateSeedList(scene.blocks->m_nSimulationId, kView, {seed}, 1, settings).value(0);
        QCOMPARE(line.size(), points);
        if (points > 1)
            QVERIFY(std::fabs((line[1].position - line[0].position).length() - firstStep) < 1e-12);
    }

    // Sampling with holes: a point on a field node takes its value; a
    // stencil of blanked nodes gives nothing, and a seed there a line of
    // one point.
    void blankedStencilsAndFieldNodes()
    {
        CHitTestSimulation* simulation = new CHitTestSimulation;
        CFieldBlocks blocks(folder(), kView, simulation);
        const qint64 zone = blocks.addBlock(QStringLiteral("Z"), IVector3D(6, 6, 6), zoneA);
        const qint64 u = blocks.variable(QStringLiteral("U"));
        const qint64 v = blocks.variable(QStringLiteral("V"));
        const qint64 w = blocks.variable(QStringLiteral("W"));
        const qint64 hole = blocks.variable(QStringLiteral("Hole"), 1, true);
        blocks.addField(zone, u, [](const IVector3D& n) { return double(n.x); });
        blocks.addField(zone, v, [](const IVector3D& n) { return double(n.y * 10); });
        blocks.addField(zone, w, [](const IVector3D&) { return 0.0; });
        // Blanked: every node with i >= 4.
        blocks.addField(zone, hole, [](const IVector3D& n) { return n.x >= 4 ? 0.0 : 1.0; });
        CStreamlineTracer::StructuredContext context;
        context.simulation = simulation;
        context.simulationId = blocks.m_nSimulationId;
        context.variableIds = IVector4D(u, v, w, hole);
        auto* entry = CStreamlineTracer::getStructuredZoneEntry(context, simulation->getItem(zone, -1));
        QVERIFY(entry && entry->solutions[3]);
        double x = 0, y = 0, z = 0;
        // On field node (2, 3, 1) (0-based) of cell 2 + 3·6: its own values.
        QVERIFY(CStreamlineTracer::interpolateVelocities(0.2, 0.3, 0.1, entry, 2 + 3 * 6 + 1 * 36, &x, &y, &z));
        QCOMPARE(x, 3.0);
        QCOMPARE(y, 40.0);
        // Cell (4, 1, 1): its stencil i from 4 to 6 (1-based 4..6) is blanked.
        QVERIFY(!CStreamlineTracer::interpolateVelocities(0.45, 0.15, 0.15, entry, 4 + 6 + 36, &x, &y, &z));
        // A blanked node next to field nodes takes no part in the weights.
        QVERIFY(CStreamlineTracer::interpolateVelocities(0.25, 0.15, 0.15, entry, 2 + 6 + 36, &x, &y, &z));
        QVERIFY(x >= 2.0 && x <= 3.0);
        // The blend is 1/d over the field nodes of the cell's node and its
        // neighbours (0-based 1..3 each way), summed in node order.
        double sums[2] = {0.0, 0.0}, weightSum = 0.0;
        for (int k = 0; k <= 2; ++k)
            for (int j = 0; j <= 2; ++j)
                for (int i = 1; i <= 3; ++i) {
                    const qint64 node = i + j * 6 + k * 36;
                    if (i >= 3)
                        continue;
                    const double dx = 0.25 - entry->x[node], dy = 0.15 - entry->y[node], dz = 0.15 - entry->z[node];
                    const double weight = 1.0 / std::sqrt(dx * dx + dy * dy + dz * dz);
                    sums[0] += weight * double(i + 1);
                    sums[1] += weight * double((j + 1) * 10);
                    weightSum += weight;
                }
        QVERIFY(x == sums[0] / weightSum);
        QVERIFY(y == sums[1] / weightSum);
        QVERIFY(z == 0.0);

        simulation->m_nHoleVariable = -1;  // the hit test finds the blanked cell
        CStreamlineTracer tracer;
        const Line line =
            tracer.integrateSeedList(blocks.m_nSimulationId, kView, {DVector3D(0.47, 0.15, 0.15)}, 1, {}).value(0);
        QCOMPARE(line.size(), 1);
    }

    // A cell with a collapsed edge steps by its shortest edge (floored at
    // 1e-4) over the speed and spc, and never more than 0.0005.
    void collapsedCellTakesSmallSteps()
    {
        CHitTestSimulation* simulation = new CHitTestSimulation;
        CFieldBlocks blocks(folder(), kView, simulation);
        // Node (2, 1, 1) lies on node (1, 1, 1): cell 0 has a zero i edge.
        const qint64 zone = blocks.addBlock(QStringLiteral("wedge"), IVector3D(6, 6, 6), [](const IVector3D& n) {
            const DVector3D p = zoneA(n);
            return n.x == 2 && n.y == 1 && n.z == 1 ? zoneA(IVector3D(1, 1, 1)) : p;
        });
        const QStringList names = {QStringLiteral("U"), QStringLiteral("V"), QStringLiteral("W")};
        for (int s = 0; s < 3; ++s)
            blocks.addField(zone, blocks.variable(names[s]), [s](const IVector3D&) { return s == 0 ? 1.0 : 0.0; });
        CStreamlineTracer tracer;
        CStreamlineTracer::Settings settings;
        settings.maxSteps = 3;
        const DVector3D seed(0.07, 0.07, 0.07);
        const Line line = tracer.integrateSeedList(blocks.m_nSimulationId, kView, {seed}, 1, settings).value(0);
        QCOMPARE(line.size(), 3);
        QCOMPARE(line[0].cellIndex, 0LL);
        // h' = 1e-4 (the zero edge), speed 1, spc 5: 2e-5.
        QVERIFY(std::fabs((line[1].position - line[0].position).length() - 2e-5) < 1e-12);
    }

    // The base document kind has no hit test: no structured line starts.
    void documentWithoutHitTestTracesNothing()
    {
        CFieldBlocks blocks(folder(), kView);
        const qint64 zone = blocks.addBlock(QStringLiteral("Z"), IVector3D(6, 6, 6), zoneA);
        for (const char* name : {"U", "V", "W"})
            blocks.addField(zone, blocks.variable(QString::fromLatin1(name)), [](const IVector3D&) { return 1.0; });
        CStreamlineTracer tracer;
        const QVector<Line> lines =
            tracer.integrateSeedList(blocks.m_nSimulationId, kView, {DVector3D(0.25, 0.25, 0.25)}, 0, {});
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines[0].isEmpty());
    }

    // Velocity names: "U", "U[Q]" and the mean-flow names per component;
    // velocity at cell centres only is refused.
    void velocityNames_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("found");
        QTest::newRow("U, V, W") << QStringList{"U", "V", "W"} << 1 << true;
        QTest::newRow("U[Q], V[Q], W[Q]") << QStringList{"U[Q]", "V[Q]", "W[Q]"} << 1 << true;
        QTest::newRow("mixed: U, V[Q], w@meanflow") << QStringList{"U", "V[Q]", "w@meanflow"} << 1 << true;
        QTest::newRow("mean flow") << QStringList{"u@meanflow; velocity", "v@meanflow", "w@meanflow"} << 1 << true;
        QTest::newRow("u@meanflow without its suffix") << QStringList{"u@meanflow", "V", "W"} << 1 << false;
        QTest::newRow("lower case") << QStringList{"u", "v", "w"} << 1 << false;
        QTest::newRow("at cell centres") << QStringList{"U", "V", "W"} << 2 << false;
    }
    void velocityNames()
    {
        QFETCH(QStringList, names);
        QFETCH(int, position);
        QFETCH(bool, found);
        CFieldBlocks blocks(folder(), kView);
        QVector<qint64> ids;
        for (const QString& name : names)
            ids << blocks.variable(name, position);
        IVector4D resolved;
        QCOMPARE(CStreamlineTracer::resolveVelocity(blocks.m_nSimulationId, resolved), found);
        if (found)
            QCOMPARE(resolved, IVector4D(ids[0], ids[1], ids[2], -1));
        CStreamlineTracer tracer;
        CStreamlineTracer::Failure_e failure = CStreamlineTracer::FAILURE_NONE;
        tracer.integrateSeedList(blocks.m_nSimulationId, kView, {DVector3D(0, 0, 0)}, 0, {}, &failure);
        QCOMPARE(failure, found ? CStreamlineTracer::FAILURE_NONE : CStreamlineTracer::FAILURE_NO_VELOCITY);
    }

    // Solid-body rotation through cgnslib hexahedra: every point of a line
    // keeps its radius within 1e-3 over one turn and lies in its cell's box.
    void rotationThroughHexahedra_data()
    {
        QTest::addColumn<int>("cells");
        QTest::addColumn<double>("radius");
        QTest::newRow("10³ cells, radius 0.3") << 10 << 0.3;
        QTest::newRow("6³ cells, radius 0.42") << 6 << 0.42;
    }
    void rotationThroughHexahedra()
    {
        QFETCH(int, cells);
        QFETCH(double, radius);
        CFieldBlocks blocks(folder(), kView);
        const qint64 item = addRotatingCube(blocks, cells);
        QVERIFY(item != -1);
        CStreamlineTracer tracer;
        CStreamlineTracer::Settings settings;
        // One turn at the largest step 0.05/5 along the path.
        const double turn = 2.0 * M_PI * radius;
        settings.maxSteps = qint64(std::ceil(turn / (0.01 * radius))) + 20;
        const DVector3D seed(0.5 + radius, 0.5, 0.4);
        const Line line = tracer.integrateSeedList(blocks.m_nSimulationId, kView, {seed}, 1, settings).value(0);
        QCOMPARE(line.size(), int(settings.maxSteps));
        double turned = 0.0;
        for (int q = 0; q < line.size(); ++q) {
            const DVector3D& p = line[q].position;
            const double r = std::hypot(p.x - 0.5, p.y - 0.5);
            QVERIFY2(std::fabs(r - radius) < 1e-3, qPrintable(QStringLiteral("%1: %2").arg(q).arg(r)));
            QCOMPARE(p.z, 0.4);
            QCOMPARE(line[q].zoneId, item);
            const CellBox& box = tracer.searchTree()->cellBoxes[int(line[q].cellIndex)];
            const double at[3] = {p.x, p.y, p.z};
            const double slack = 1e-3;
            for (int a = 0; a < 3; ++a)
                QVERIFY(box.min[a] - slack <= at[a] && at[a] <= box.max[a] + slack);
            if (q > 0)
                turned += (p - line[q - 1].position).length();
        }
        QVERIFY2(turned > turn, qPrintable(QString::number(turned)));
        // Counter-clockwise seen from +z: the first step goes towards +y.
        QVERIFY(line[1].position.y > seed.y);
        // Outside the cube: empty.
        QVERIFY(tracer.integrateSeedList(blocks.m_nSimulationId, kView, {DVector3D(2, 2, 2)}, 0, {})[0].isEmpty());
    }

    // 200 seeds per grid kind on the pool (with the tree still building in
    // the background on the unstructured side) give the lines of the same
    // seeds traced one at a time on this thread.
    void manySeedsMatchSerialTraces()
    {
        SOverset scene(folder(), DVector3D(1, 0.03, -0.02), true);
        CFieldBlocks rotating(folder(), kView);
        QVERIFY(addRotatingCube(rotating, 8) != -1);
        CStreamlineTracer::Settings settings;
        settings.maxSteps = 300;
        for (qint64 simulationId : {scene.blocks->m_nSimulationId, rotating.m_nSimulationId}) {
            QVector<DVector3D> seeds;
            for (int s = 0; s < 200; ++s)
                seeds << DVector3D(0.1 + 0.004 * s, 0.1 + 0.0015 * s, 0.15 + 0.001 * s);
            CStreamlineTracer tracer;
            tracer.prebuildUnstructuredTree(simulationId);
            const QVector<Line> lines = tracer.integrateSeedList(simulationId, kView, seeds, 0, settings);
            QCOMPARE(lines.size(), seeds.size());
            int traced = 0;
            for (int s = 0; s < seeds.size(); s += 19) {
                Line serial;
                QVERIFY(tracer.integrateSingle(simulationId, kView, seeds[s], 0, settings, serial));
                QCOMPARE(lines[s].size(), serial.size());
                for (int q = 0; q < serial.size(); ++q) {
                    QCOMPARE(lines[s][q].position, serial[q].position);
                    QCOMPARE(lines[s][q].cellIndex, serial[q].cellIndex);
                }
                traced += !serial.isEmpty();
            }
            QVERIFY(traced > 5);
        }
    }

    // A velocity computed from other fields (momentum over density, as a
    // Plot3D Q file gives it), traced by many seeds on the pool at once,
    // gives the lines of the same velocity stored; it is evaluated where the
    // lines read it, each part once by whichever tracing thread reads it
    // first.
    void computedVelocityTracesAsStored()
    {
        auto flow = [](const IVector3D& n) {
            return DVector3D(1.0, 0.02 * std::sin(0.9 * double(n.x)), 0.03 * std::cos(0.7 * double(n.y + n.z)));
        };
        auto density = [](const IVector3D& n) { return 1.0 + 0.05 * double(n.x) + 0.01 * double(n.z); };
        auto addScene = [&](CFieldBlocks& blocks, bool computed) {
            const qint64 block = blocks.addBlock(QStringLiteral("A"), IVector3D(21, 7, 7), zoneA);
            const QStringList names = {QStringLiteral("U"), QStringLiteral("V"), QStringLiteral("W")};
            if (!computed) {
                for (int s = 0; s < 3; ++s)
                    blocks.addField(block, blocks.variable(names[s]), [=](const IVector3D& n) { return flow(n)[s]; });
                return;
            }
            const qint64 rho = blocks.variable(QStringLiteral("Rho"));
            blocks.addField(block, rho, density);
            const QStringList momenta = {QStringLiteral("MomX"), QStringLiteral("MomY"), QStringLiteral("MomZ")};
            for (int s = 0; s < 3; ++s) {
                const qint64 momentum = blocks.variable(momenta[s]);
                blocks.addField(block, momentum, [=](const IVector3D& n) { return density(n) * flow(n)[s]; });
                auto* velocity = new CExpressionVariable(blocks.m_nSimulationId, true);
                velocity->setName(names[s]);
                velocity->setPosition(POSITION_NODES);
                velocity->m_CandidateIdList = {rho, momentum};
                velocity->setFormula(QStringLiteral("<%1> / <Rho>").arg(momenta[s]), false, false);
            }
        };
        CFieldBlocks stored(folder(), kView, new CHitTestSimulation);
        CFieldBlocks computed(folder(), kView, new CHitTestSimulation);
        addScene(stored, false);
        addScene(computed, true);
        QVector<DVector3D> seeds;
        for (int s = 0; s < 150; ++s)
            seeds << DVector3D(0.05 + 0.003 * s, 0.1 + 0.003 * s, 0.1 + 0.0025 * s);
        CStreamlineTracer tracer;
        const QVector<Line> expected = tracer.integrateSeedList(stored.m_nSimulationId, kView, seeds, 0, {});
        const QVector<Line> lines = tracer.integrateSeedList(computed.m_nSimulationId, kView, seeds, 0, {});
        QCOMPARE(lines.size(), seeds.size());
        for (int s = 0; s < seeds.size(); ++s) {
            QVERIFY2(expected[s].size() > 20, qPrintable(QString::number(s)));
            QCOMPARE(lines[s].size(), expected[s].size());
            for (int q = 0; q < lines[s].size(); ++q)
                QVERIFY2((lines[s][q].position - expected[s][q].position).length() < 1e-9,
                         qPrintable(QStringLiteral("seed %1, point %2").arg(s).arg(q)));
        }
        const CStreamlineTracer::StructuredContext* kept = tracer.keptContext();
        QVERIFY(kept && kept->zoneEntries.size() == 1);
        const CStreamlineTracer::StructuredContext::ZoneEntry* entry = kept->zoneEntries.begin().value();
        for (int s = 0; s < 3; ++s)
            QVERIFY(!entry->values[s] && entry->lazy[s] && entry->lazy[s]->getEvaluatedTileCount() > 0);
    }

    // The zones and velocity values of one run serve the next (the same
    // lines from the same kept values); replaced solution files, an edited
    // velocity formula or another time level shown give the new flow's lines.
    void velocityIsKeptUntilItChanges_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("solution files replaced") << QStringLiteral("files");
        QTest::newRow("velocity formula edited") << QStringLiteral("formula");
        QTest::newRow("another time level shown") << QStringLiteral("time");
    }
    void velocityIsKeptUntilItChanges()
    {
        QFETCH(QString, change);
        const DVector3D before(1, 0, 0);
        const DVector3D after(1, 0.2, -0.1);
        CFieldBlocks blocks(folder(), kView, new CHitTestSimulation);
        const qint64 id = blocks.m_nSimulationId;
        const qint64 block = blocks.addBlock(QStringLiteral("A"), IVector3D(11, 6, 6), zoneA);
        const QStringList names = {QStringLiteral("U"), QStringLiteral("V"), QStringLiteral("W")};
        auto addVelocity = [&](const DVector3D& velocity, double timeCode) {
            for (int s = 0; s < 3; ++s)
                QVERIFY(blocks.addField(block, blocks.variable(names[s]), [=](const IVector3D&) { return velocity[s]; },
                                        timeCode));
        };
        CExpressionVariable* velocityV = nullptr;
        if (change == QLatin1String("formula")) {
            // U, V, W computed from momenta and density; V reads MomZ at first.
            const qint64 rho = blocks.variable(QStringLiteral("Rho"));
            blocks.addField(block, rho, [](const IVector3D& n) { return 1.0 + 0.1 * double(n.x); });
            const QStringList momenta = {QStringLiteral("MomX"), QStringLiteral("MomY"), QStringLiteral("MomZ")};
            QVector<qint64> momentumIds;
            for (int s = 0; s < 3; ++s) {
                momentumIds << blocks.variable(momenta[s]);
                const double component = s == 1 ? after.y : s == 2 ? 0.0 : 1.0;
                blocks.addField(block, momentumIds[s],
                                [=](const IVector3D& n) { return (1.0 + 0.1 * double(n.x)) * component; });
            }
            for (int s = 0; s < 3; ++s) {
                auto* velocity = new CExpressionVariable(id, true);
                velocity->setName(names[s]);
                velocity->setPosition(POSITION_NODES);
                velocity->m_CandidateIdList = {rho, momentumIds[0], momentumIds[1], momentumIds[2]};
                velocity->setFormula(QStringLiteral("<%1> / <Rho>").arg(momenta[s == 0 ? 0 : 2]), false, false);
                if (s == 1)
                    velocityV = velocity;
            }
        } else if (change == QLatin1String("time")) {
            blocks.m_pSimulation->addTimeCode(0.5, 1);
            blocks.m_pSimulation->addTimeCode(1.5, 2);
            addVelocity(before, 0.5);
            addVelocity(after, 1.5);
            SimulationManager()->setSimulationEnableTransient(kView, id, true);
            SimulationManager()->setSimulationTimeCode(kView, id, 0.5);
        } else {
            addVelocity(before, -1.0);
        }
        // Straight along the velocity from the seed, to the far end of the block.
        const DVector3D seed(0.05, 0.25, 0.25);
        auto follows = [&](const Line& line, const DVector3D& velocity) {
            if (line.size() < 20 || line.last().position.x < 0.9)
                return false;
            for (const SStreamlinePoint& point : line)
                if (distanceToLine(point.position, seed, velocity) > 1e-9)
                    return false;
            return true;
        };
        CStreamlineTracer tracer;
        const Line first = tracer.integrateSeedList(id, kView, {seed}, 1, {}).value(0);
        QVERIFY(follows(first, before));
        const CStreamlineTracer::StructuredContext* kept = tracer.keptContext();
        QVERIFY(kept);
        const CStreamlineTracer::StructuredContext::ZoneEntry* entry = kept->zoneEntries.value(block);
        QVERIFY(entry && (entry->values[0] || entry->lazy[0]));
        const Line again = tracer.integrateSeedList(id, kView, {seed}, 1, {}).value(0);
        QCOMPARE(tracer.keptContext(), kept);
        QCOMPARE(again.size(), first.size());
        QCOMPARE(again.last().position, first.last().position);

        if (change == QLatin1String("formula")) {
            velocityV->setFormula(QStringLiteral("<MomY> / <Rho>"), false, false);
            // W stays 0 here.
            const Line changed = tracer.integrateSeedList(id, kView, {seed}, 1, {}).value(0);
            QVERIFY(follows(changed, DVector3D(after.x, after.y, 0.0)));
            return;
        }
        if (change == QLatin1String("time")) {
            SimulationManager()->setSimulationTimeCode(kView, id, 1.5);
        } else {
            SolutionManager()->removeSolution(id, block, -1);
            addVelocity(after, -1.0);
        }
        const Line changed = tracer.integrateSeedList(id, kView, {seed}, 1, {}).value(0);
        QVERIFY(follows(changed, after));
    }

    // The tree stays between runs and is replaced when the grid item is.
    void searchTreeIsKeptUntilTheGridChanges()
    {
        CFieldBlocks blocks(folder(), kView);
        const qint64 first = addRotatingCube(blocks, 4);
        CStreamlineTracer tracer;
        const DVector3D seed(0.7, 0.5, 0.5);
        QVERIFY(!tracer.integrateSeedList(blocks.m_nSimulationId, kView, {seed}, 1, {})[0].isEmpty());
        const UnstructuredSearchTree* tree = tracer.searchTree();
        QVERIFY(tree);
        QCOMPARE(tree->itemId, first);
        tracer.integrateSeedList(blocks.m_nSimulationId, kView, {seed}, 1, {});
        QCOMPARE(tracer.searchTree(), tree);
        blocks.m_pSimulation->removeItem(first, -1);
        GridManager()->removeGrid(blocks.m_nSimulationId, first, 0);
        const qint64 second = addRotatingCube(blocks, 5);
        QVERIFY(!tracer.integrateSeedList(blocks.m_nSimulationId, kView, {seed}, 1, {})[0].isEmpty());
        QCOMPARE(tracer.searchTree()->itemId, second);
    }

    // gmsh tetrahedra with a linear velocity (a helix): the lines follow
    // VTK 9's vtkStreamTracer (RK4, small steps) within 1 % of the local
    // edge length over their first 20 cells.
    void tetrahedraFollowVtk()
    {
        const QString gmsh = QStandardPaths::findExecutable(QStringLiteral("gmsh"));
        REQUIRE_PEER(!gmsh.isEmpty(), "gmsh on the PATH");
        cgnsfixtures::SMeshZone mesh;
        const QString meshed = cgnsfixtures::meshWithGmsh(m_dir.path(),
            "SetFactory(\"OpenCASCADE\");\nBox(1) = {-0.5, -0.5, -0.5, 1, 1, 1};\n"
            "Mesh.MeshSizeMax = 0.1;\nPhysical Volume(\"fluid\") = {1};\n", mesh);
        QVERIFY2(meshed.isEmpty(), qPrintable(meshed));
        const auto velocity = [](const DVector3D& p) { return DVector3D(-p.y + 0.05, p.x, 0.15 + 0.1 * p.x); };
        CFieldBlocks blocks(folder(), kView);
        QVERIFY(addMesh(blocks, mesh, QStringLiteral("tets"), velocity) != -1);

        // The mesh and the seeds for VTK.
        const QString input = m_dir.filePath(QStringLiteral("tets.txt"));
        QFile text(input);
        QVERIFY(text.open(QIODevice::WriteOnly | QIODevice::Text));
        QTextStream out(&text);
        out.setRealNumberPrecision(17);
        out << mesh.x.size() << ' ' << mesh.sections[0].elements << '\n';
        for (int q = 0; q < mesh.x.size(); ++q)
            out << mesh.x[q] << ' ' << mesh.y[q] << ' ' << mesh.z[q] << '\n';
        for (int q = 0; q < mesh.sections[0].connectivity.size(); ++q)
            out << mesh.sections[0].connectivity[q] - 1 << ((q % 4 == 3) ? '\n' : ' ');
        const QVector<DVector3D> seeds = {DVector3D(0.2, 0.0, -0.4), DVector3D(0.0, 0.3, -0.3),
                                          DVector3D(-0.25, -0.1, -0.35)};
        for (const DVector3D& seed : seeds)
            out << seed.x << ' ' << seed.y << ' ' << seed.z << '\n';
        text.close();
        REQUIRE_PYTHON_MODULES("vtk,numpy");
        QProcess vtk;
        vtk.start(QStringLiteral("/usr/bin/python3"),
                  {QFINDTESTDATA("vtk_stream_tracer.py"), input, QString::number(seeds.size())});
        QVERIFY(vtk.waitForFinished(300000));
        QVERIFY2(vtk.exitCode() == 0, vtk.readAllStandardError().constData());
        const QJsonArray reference = QJsonDocument::fromJson(vtk.readAllStandardOutput()).array();
        QCOMPARE(reference.size(), seeds.size());

        CStreamlineTracer tracer;
        const QVector<Line> lines = tracer.integrateSeedList(blocks.m_nSimulationId, kView, seeds, 1, {});
        const UnstructuredSearchTree* tree = tracer.searchTree();
        QVERIFY(tree);
        for (int s = 0; s < seeds.size(); ++s) {
            QVector<DVector3D> polyline;
            for (const QJsonValue& v : reference[s].toArray()) {
                const QJsonArray p = v.toArray();
                polyline << DVector3D(p[0].toDouble(), p[1].toDouble(), p[2].toDouble());
            }
            QVERIFY(polyline.size() > 10);
            QSet<qint64> cells;
            int checked = 0;
            for (const SStreamlinePoint& point : lines[s]) {
                cells.insert(point.cellIndex);
                if (cells.size() > 20)
                    break;
                // The shortest edge of the point's cell.
                qint64 corners[8];
                QVERIFY(tree->cellCorners(point.cellIndex, corners));
                double edge = 1e30;
                for (int a = 0; a < 4; ++a)
                    for (int b = a + 1; b < 4; ++b) {
                        const int ca[4] = {0, 1, 2, 4};
                        double pa[3], pb[3];
                        tree->nodePoint(corners[ca[a]], pa);
                        tree->nodePoint(corners[ca[b]], pb);
                        edge = std::min(edge, std::hypot(pa[0] - pb[0], pa[1] - pb[1], pa[2] - pb[2]));
                    }
                double nearest = 1e30;
                for (int q = 0; q + 1 < polyline.size(); ++q) {
                    const DVector3D a = polyline[q], d = polyline[q + 1] - a;
                    const DVector3D r = point.position - a;
                    const double len2 = d.x * d.x + d.y * d.y + d.z * d.z;
                    double t = len2 > 0 ? (r.x * d.x + r.y * d.y + r.z * d.z) / len2 : 0.0;
                    t = std::clamp(t, 0.0, 1.0);
                    nearest = std::min(nearest, (a + d * t - point.position).length());
                }
                QVERIFY2(nearest <= 0.01 * edge, qPrintable(QStringLiteral("seed %1: %2 > 1 % of %3")
                                                                 .arg(s).arg(nearest).arg(edge)));
                ++checked;
            }
            QVERIFY(cells.size() > 20);
            QVERIFY(checked > 40);
        }
    }

private:
    // A new folder for each document's files: the registries know files by
    // their paths, and documents stay registered (their ids are never reused).
    QString folder()
    {
        const QString path = m_dir.filePath(QStringLiteral("doc%1").arg(++m_nFolders));
        QDir().mkpath(path);
        return path;
    }

    QTemporaryDir m_dir;
    int m_nFolders = 0;
    int m_nMeshes = 0;
};

QTEST_MAIN(TestStreamlineTracer)
#include "tst_streamlinetracer.moc"
