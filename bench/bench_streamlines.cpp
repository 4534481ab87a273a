// Streamline tracing next to VTK 9's vtkStreamTracer (RK4, both directions,
// the same seeds) in the same run: 100 seeds on a line through a curved
// 192³ block (7.1 M points) on every pool thread, the first trace of each
// side (Orvel's with the block's hit tree built by its first zone hit test,
// the Plot3D document's, VTK's with its own first-use set-up) and the warm
// ones (VTK's
// tracer kept); 1000 seeds through three
// overlapping structured zones and through about 5 million gmsh tetrahedra
// on one thread and on every thread; and the unstructured cell search tree
// over a million and over ten million hexahedra next to vtkStaticCellLocator.

#include "cgnsfixtures.h"
#include "curvedblock.h"
#include "fieldblocks.h"
#include "plot3dhittest.h"
#include "support/hittestsimulation.h"
#include "io/dataservices.h"
#include "model/cellboxtree.h"
#include "model/grid.h"
#include "model/gridmanager.h"
#include "model/solutionmanager.h"
#include "simulation/item.h"
#include "simulation/simulationmanager.h"
#include "simulation/streamlinetracer.h"
#include "support/testblockitem.h"
#include "support/testsimulation.h"
#include "variables/variable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QThreadPool>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>
#include <sched.h>

namespace
{
constexpr int kSide = 192;
constexpr int kSeeds = 100;
constexpr qint64 kView = 1;

// The velocity of the block: mostly along x, turning gently.
double velocity(int axis, double x, double y, double z)
{
    if (axis == 0)
        return 1.0;
    if (axis == 1)
        return 0.2 * std::sin(3.0 * x + z);
    return 0.1 * std::cos(2.0 * y);
}

// The seeds: a line across the block at x = 0.05.
DVector3D seed(int s)
{
    const double t = 0.1 + 0.8 * s / (kSeeds - 1);
    return DVector3D(0.05, t, 0.3 + 0.4 * t);
}

// The block document; its zone hit test is the Plot3D document's (the
// block's hit tree, built by the first search over the whole block).
class CBlockSimulation : public CTestSimulation
{
public:
    CItem* zoneHitTest(qint64 radius, double x, double y, double z, CItem* hint, qint64& cell, double time) override
    {
        return m_hitTest.hitTest(radius, x, y, z, hint, cell, time);
    }
    CPlot3DHitTest m_hitTest;
};

struct SScene
{
    QTemporaryDir dir;
    CBlockSimulation* simulation = nullptr;
    bool ready = false;

    SScene()
    {
        installDataServices();
        simulation = new CBlockSimulation;
        SimulationManager()->addSimulation(simulation, kView);
        const qint64 id = simulation->getId();
        const qint64 zone = simulation->createItem(CTestBlockItem::kType, 0, false, -1, -1, 0);
        simulation->getItem(zone, -1)->setDimension(IVector3D(kSide, kSide, kSide));
        simulation->getItem(zone, -1)->setGridType(1);
        double centre[3];
        const QString grid = dir.filePath(QStringLiteral("block.xyz"));
        if (!curvedblock::writeGrid(kSide, grid, centre))
            return;
        GridManager()->addGrid(id, zone, 0, grid, 0, -1.0, IVector3D(kSide, kSide, kSide), IVector3D(1, 1, 1));
        const char* names[3] = {"U", "V", "W"};
        for (int axis = 0; axis < 3; ++axis) {
            auto* v = new IVariable(id, true);
            v->setName(QString::fromLatin1(names[axis]));
            v->setPosition(1);
            const QString path = dir.filePath(QStringLiteral("%1.f").arg(axis));
            if (!curvedblock::writeField(kSide, path,
                                         [axis](double x, double y, double z) { return velocity(axis, x, y, z); }))
                return;
            SolutionManager()->addSolution(id, zone, v->getId(), path, 0, 0, -1.0, IVector3D(kSide, kSide, kSide),
                                           IVector3D(1, 1, 1), false);
        }
        IGrid* loaded = GridManager()->getGrid(id, zone, -1, -1.0);
        if (!loaded)
            return;
        loaded->getP(qint64(0));
        loaded->Dispose();
        simulation->m_hitTest.addZone(simulation->getItem(zone, -1), id);
        ready = true;
    }
};

// Kept to the end of the process: the registries it filled go first.
SScene& scene()
{
    static SScene* s = new SScene;
    return *s;
}

// The first trace of the process (with the tree build) and the median of the warm ones.
double g_orvelFirstTrace = 0;
double g_orvelWarmTrace = 0;
qint64 g_points = 0;

void BM_TraceCurvedBlock(benchmark::State& state)
{
    SScene& s = scene();
    if (!s.ready) {
        state.SkipWithError("block not written");
        return;
    }
    QVector<DVector3D> seeds;
    for (int k = 0; k < kSeeds; ++k)
        seeds << seed(k);
    CStreamlineTracer tracer;
    std::vector<double> runs;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const auto lines = tracer.integrateSeedList(s.simulation->getId(), kView, seeds, 0, {});
        runs.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        g_points = 0;
        for (const auto& line : lines)
            g_points += line.size();
    }
    g_orvelFirstTrace = runs.front();
    std::vector<double> warm(runs.begin() + 1, runs.end());
    std::sort(warm.begin(), warm.end());
    g_orvelWarmTrace = warm.empty() ? 0.0 : warm[warm.size() / 2];
    state.counters["points"] = double(g_points);
}
BENCHMARK(BM_TraceCurvedBlock)->Unit(benchmark::kMillisecond)->Iterations(6);

// The cell boxes of a 100³ block of hexahedra, in cell order.
QVector<CellBox> hexBoxes(int n)
{
    QVector<CellBox> boxes;
    boxes.reserve(n * n * n);
    const double h = 1.0 / n;
    for (int k = 0; k < n; ++k)
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                CellBox b;
                b.min[0] = i * h;
                b.min[1] = j * h;
                b.min[2] = k * h;
                b.max[0] = b.min[0] + h;
                b.max[1] = b.min[1] + h;
                b.max[2] = b.min[2] + h;
                boxes << b;
            }
    return boxes;
}

// Best tree build time per side of the hexahedron block.
QMap<int, double> g_orvelTrees;

void BM_BuildCellTree(benchmark::State& state)
{
    const int side = int(state.range(0));
    const QVector<CellBox> boxes = hexBoxes(side);
    double best = 1e30;
    for (auto _ : state) {
        CellBoxTree tree;
        const auto start = std::chrono::steady_clock::now();
        tree.build(boxes);
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        benchmark::DoNotOptimize(tree.nodes.size());
    }
    g_orvelTrees[side] = best;
}
// 100³ and 216³ (10.08 million) hexahedra.
BENCHMARK(BM_BuildCellTree)->Arg(100)->Arg(216)->Unit(benchmark::kMillisecond)->Iterations(3);

// ---- 1000 seeds through three zones and through ~5 million tetrahedra ----

constexpr int kManySeeds = 1000;
constexpr qint64 kZonesView = 2;
constexpr qint64 kTetsView = 3;

// The seeds: a 40 x 25 lattice in the plane x = 0.05 over y in [0.1, 0.9]
// and z in [0.2, 0.8].
QVector<DVector3D> planeSeeds()
{
    QVector<DVector3D> seeds;
    for (int b = 0; b < 25; ++b)
        for (int a = 0; a < 40; ++a)
            seeds << DVector3D(0.05, 0.1 + 0.8 * a / 39.0, 0.2 + 0.6 * b / 24.0);
    return seeds;
}

// The pool threads this process may run on.
int allowedThreads()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) != 0)
        return QThreadPool::globalInstance()->maxThreadCount();
    return CPU_COUNT(&set);
}

// The three-zone document (module type 1); its zone hit test is the
// Plot3D document's: the hinted cell, its neighbourhood, the hint zone,
// then every zone, each block searched by its hit tree.
class CZonesSimulation : public CHitTestSimulation
{
public:
    CItem* zoneHitTest(qint64 radius, double x, double y, double z, CItem* hint, qint64& cell, double time) override
    {
        return m_hitTest.hitTest(radius, x, y, z, hint, cell, time);
    }
    CPlot3DHitTest m_hitTest;
    int m_zoneCount = 0;
};

// Three zones of 101 x 51 x 51 nodes over [0, 1]³, each shifted by 0.9 in x
// from the one before (overlapping by a tenth), traced through the
// document's own zone hit test.
struct SZones
{
    QTemporaryDir dir;
    CZonesSimulation* simulation = nullptr;
    std::unique_ptr<CFieldBlocks> blocks;

    SZones()
    {
        installDataServices();
        simulation = new CZonesSimulation;
        blocks = std::make_unique<CFieldBlocks>(dir.path(), kZonesView, simulation);
        const QStringList names = {QStringLiteral("U"), QStringLiteral("V"), QStringLiteral("W")};
        for (int zone = 0; zone < 3; ++zone) {
            const auto node = [zone](const IVector3D& n) {
                return DVector3D(0.9 * zone + 0.01 * (n.x - 1), 0.02 * (n.y - 1), 0.02 * (n.z - 1));
            };
            const qint64 item = blocks->addBlock(QStringLiteral("Z%1").arg(zone), IVector3D(101, 51, 51), node);
            for (int axis = 0; axis < 3; ++axis)
                blocks->addField(item, blocks->variable(names[axis]), [=](const IVector3D& n) {
                    const DVector3D p = node(n);
                    return velocity(axis, p.x, p.y, p.z);
                });
            IGrid* grid = GridManager()->getGrid(blocks->m_nSimulationId, item, -1, -1.0);
            if (!grid)
                continue;
            grid->getP(qint64(0));
            grid->Dispose();
            simulation->m_hitTest.addZone(simulation->getItem(item, -1), blocks->m_nSimulationId);
            ++simulation->m_zoneCount;
        }
    }
};

SZones& zones()
{
    static SZones* z = new SZones;
    return *z;
}

QString cacheFolder()
{
    QDir().mkpath(QStringLiteral(ORVEL_BENCH_CACHE));
    return QStringLiteral(ORVEL_BENCH_CACHE);
}

// gmsh tetrahedra of the unit cube (about 5.1 million), written once with
// cgnslib with the velocity at the vertices, and once raw for VTK: point
// and cell counts (int64), the points (x y z doubles), the corners (int64
// from 0). Both are kept in the build folder between runs.
bool writeTetrahedra(const QString& cgns, const QString& raw)
{
    if (QFileInfo::exists(cgns) && QFileInfo::exists(raw))
        return true;
    const QString folder = cacheFolder();
    const QString msh = folder + QStringLiteral("/tets.msh");
    if (!QFileInfo::exists(msh)) {
        QFile geo(folder + QStringLiteral("/tets.geo"));
        if (!geo.open(QIODevice::WriteOnly))
            return false;
        geo.write("SetFactory(\"OpenCASCADE\");\nBox(1) = {0, 0, 0, 1, 1, 1};\n"
                  "Mesh.MeshSizeMax = 0.0092;\nMesh.MeshSizeMin = 0.0092;\nMesh.Algorithm3D = 10;\n"
                  "Physical Volume(\"fluid\") = {1};\n");
        geo.close();
        QProcess mesher;
        mesher.start(QStringLiteral("gmsh"), {QStringLiteral("-3"), QStringLiteral("-nt"), QStringLiteral("3"),
                                               QStringLiteral("-format"), QStringLiteral("msh2"),
                                               QStringLiteral("-o"), msh, geo.fileName()});
        if (!mesher.waitForFinished(1800000) || mesher.exitCode() != 0)
            return false;
    }
    cgnsfixtures::SMeshZone mesh;
    if (!cgnsfixtures::readGmshMesh(msh, mesh) || mesh.sections.isEmpty())
        return false;
    mesh.boundaries.clear();
    mesh.sections.resize(1);
    QVector<double> u, v, w;
    u.reserve(mesh.x.size());
    v.reserve(mesh.x.size());
    w.reserve(mesh.x.size());
    for (int q = 0; q < mesh.x.size(); ++q) {
        u << velocity(0, mesh.x[q], mesh.y[q], mesh.z[q]);
        v << velocity(1, mesh.x[q], mesh.y[q], mesh.z[q]);
        w << velocity(2, mesh.x[q], mesh.y[q], mesh.z[q]);
    }
    mesh.fields = {{"U", u}, {"V", v}, {"W", w}};
    mesh.cells = mesh.sections[0].elements;
    QFile out(raw + QStringLiteral(".part"));
    if (!out.open(QIODevice::WriteOnly))
        return false;
    const qint64 counts[2] = {mesh.x.size(), mesh.sections[0].elements};
    out.write(reinterpret_cast<const char*>(counts), sizeof(counts));
    std::vector<double> xyz(size_t(mesh.x.size()) * 3);
    for (int q = 0; q < mesh.x.size(); ++q) {
        xyz[3 * size_t(q)] = mesh.x[q];
        xyz[3 * size_t(q) + 1] = mesh.y[q];
        xyz[3 * size_t(q) + 2] = mesh.z[q];
    }
    out.write(reinterpret_cast<const char*>(xyz.data()), qint64(xyz.size() * sizeof(double)));
    const QVector<int>& corners = mesh.sections[0].connectivity;
    std::vector<qint64> zeroBased(size_t(corners.size()));
    for (int q = 0; q < corners.size(); ++q)
        zeroBased[size_t(q)] = corners[q] - 1;
    out.write(reinterpret_cast<const char*>(zeroBased.data()), qint64(zeroBased.size() * sizeof(qint64)));
    out.close();
    if (!cgnsfixtures::writeMesh(cgns + QStringLiteral(".part"), {mesh}))
        return false;
    QFile::remove(cgns);
    QFile::remove(raw);
    return QFile::rename(cgns + QStringLiteral(".part"), cgns) && QFile::rename(raw + QStringLiteral(".part"), raw);
}

struct STets
{
    QTemporaryDir dir;
    std::unique_ptr<CFieldBlocks> blocks;
    QString raw;
    bool ready = false;

    STets()
    {
        installDataServices();
        const QString cgns = cacheFolder() + QStringLiteral("/tets.cgns");
        raw = cacheFolder() + QStringLiteral("/tets.raw");
        if (!writeTetrahedra(cgns, raw))
            return;
        blocks = std::make_unique<CFieldBlocks>(dir.path(), kTetsView);
        ISimulation* simulation = blocks->m_pSimulation;
        const qint64 item = simulation->createItem(CTestBlockItem::kType, 0, false, -1, -1, 0);
        simulation->getItem(item, -1)->setGridType(2);
        const qint64 id = blocks->m_nSimulationId;
        GridManager()->addUnsGrid(id, item, 0, cgns, IVector3D(3, 1, 1), IVector3D(1, 1, 1), -1.0);
        for (const char* component : {"U", "V", "W"})
            SolutionManager()->addUnstructredSolution(id, item, blocks->variable(QString::fromLatin1(component)),
                                                      {cgns}, QStringLiteral("tets"), 1, 1, -1.0,
                                                      IVector3D(3, 1, 1), IVector3D(1, 1, 1), false);
        ready = true;
    }
};

STets& tets()
{
    static STets* t = new STets;
    return *t;
}

// Best trace times: [zones | tetrahedra][one thread | all threads], the
// first tetrahedra run (with the tree build), and the points traced.
double g_orvelMany[2][2] = {{0, 0}, {0, 0}};
double g_orvelFirstTets = 0;
qint64 g_manyPoints[2] = {0, 0};

void traceMany(benchmark::State& state, int kind, qint64 simulationId, qint64 view, CStreamlineTracer& tracer)
{
    const int threads = state.range(0) == 1 ? 1 : allowedThreads();
    const int before = QThreadPool::globalInstance()->maxThreadCount();
    QThreadPool::globalInstance()->setMaxThreadCount(threads);
    const QVector<DVector3D> seeds = planeSeeds();
    double best = 1e30;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const auto lines = tracer.integrateSeedList(simulationId, view, seeds, 0, {});
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        g_manyPoints[kind] = 0;
        for (const auto& line : lines)
            g_manyPoints[kind] += line.size();
    }
    QThreadPool::globalInstance()->setMaxThreadCount(before);
    g_orvelMany[kind][state.range(0) == 1 ? 0 : 1] = best;
    state.counters["points"] = double(g_manyPoints[kind]);
    state.counters["threads"] = threads;
}

void BM_TraceThreeZones(benchmark::State& state)
{
    SZones& z = zones();
    if (z.simulation->m_zoneCount != 3) {
        state.SkipWithError("zones not written");
        return;
    }
    CStreamlineTracer tracer;
    traceMany(state, 0, z.blocks->m_nSimulationId, kZonesView, tracer);
}
BENCHMARK(BM_TraceThreeZones)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(2);

// One tracer for every run, so that the tree is built once (in the first,
// timed apart, on every thread).
CStreamlineTracer& tetsTracer()
{
    static CStreamlineTracer* t = nullptr;
    if (!t) {
        t = new CStreamlineTracer;
        const auto start = std::chrono::steady_clock::now();
        t->integrateSeedList(tets().blocks->m_nSimulationId, kTetsView, planeSeeds(), 0, {});
        g_orvelFirstTets = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    return *t;
}

void BM_TraceTetrahedra(benchmark::State& state)
{
    STets& t = tets();
    if (!t.ready) {
        state.SkipWithError("tetrahedra not written (gmsh on the PATH?)");
        return;
    }
    traceMany(state, 1, t.blocks->m_nSimulationId, kTetsView, tetsTracer());
}
BENCHMARK(BM_TraceTetrahedra)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    QProcess vtk;
    vtk.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    vtk.start(QStringLiteral("/usr/bin/python3"),
              {QStringLiteral(ORVEL_BENCH_DIR "/vtk_streamlines.py"), QString::number(kSide),
               QString::number(kSeeds), QStringLiteral("100,216"),
               tets().ready ? tets().raw : QString(), QString::number(allowedThreads())});
    if (!vtk.waitForFinished(3600000) || vtk.exitCode() != 0) {
        std::printf("VTK failed\n");
        return 1;
    }
    const QJsonObject v = QJsonDocument::fromJson(vtk.readAllStandardOutput()).object();
    const double vtkFirst = v.value(QStringLiteral("blockFirst")).toDouble();
    const double vtkWarm = v.value(QStringLiteral("block")).toDouble();
    std::printf("trace 100 seeds, both directions, 192^3, first in the process (the block's hit tree built in it): "
                "Orvel %.3f s, VTK %.3f s, VTK/Orvel %.2f (goal: Orvel <= 0.1 s)\n",
                g_orvelFirstTrace, vtkFirst, vtkFirst / g_orvelFirstTrace);
    std::printf("trace 100 seeds, both directions, 192^3, warm (VTK's tracer kept), medians: Orvel %.3f s, "
                "VTK %.3f s, VTK/Orvel %.2f\n",
                g_orvelWarmTrace, vtkWarm, vtkWarm / g_orvelWarmTrace);
    std::printf("  points: Orvel %lld (both halves of a seed joined), VTK %d (half lines)\n", g_points,
                v.value(QStringLiteral("blockPoints")).toInt());
    const char* kinds[2] = {"zones", "tets"};
    const char* titles[2] = {"three structured zones (3 x 101x51x51)", "gmsh tetrahedra"};
    for (int kind = 0; kind < 2; ++kind) {
        const QJsonObject k = v.value(QLatin1String(kinds[kind])).toObject();
        for (int all = 0; all < 2; ++all) {
            const double theirs = k.value(all ? QStringLiteral("all") : QStringLiteral("one")).toDouble();
            std::printf("trace 1000 seeds, both directions, %s, %s: Orvel %.3f s (%lld points), VTK %.3f s "
                        "(%d points), VTK/Orvel %.2f\n",
                        titles[kind], all ? "all threads" : "one thread", g_orvelMany[kind][all],
                        g_manyPoints[kind], theirs, k.value(QStringLiteral("points")).toInt(),
                        theirs / g_orvelMany[kind][all]);
        }
    }
    if (tets().ready)
        std::printf("  tetrahedra: %d cells; Orvel's first run on all threads, with the tree build: %.3f s\n",
                    v.value(QStringLiteral("tets")).toObject().value(QStringLiteral("cells")).toInt(),
                    g_orvelFirstTets);
    std::printf("  VTK SMP backend: %s\n", qPrintable(v.value(QStringLiteral("backend")).toString()));
    const QJsonObject trees = v.value(QStringLiteral("locator")).toObject();
    for (auto it = g_orvelTrees.cbegin(); it != g_orvelTrees.cend(); ++it) {
        const double theirs = trees.value(QString::number(it.key())).toDouble();
        std::printf("cell search tree, %d^3 hexahedra: Orvel %.3f s, vtkStaticCellLocator %.3f s, VTK/Orvel %.2f\n",
                    it.key(), it.value(), theirs, theirs / it.value());
    }
    std::fflush(stdout);
    // The documents go while the registries they use are still there.
    CTestSimulation::removeAllViews();
    return 0;
}
