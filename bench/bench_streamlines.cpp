// Streamline tracing next to VTK 9's vtkStreamTracer (RK4, both directions,
// the same seeds) in the same run: 100 seeds on a line through a curved
// 192³ block (7.1 M points) on every pool thread, and the unstructured cell
// search tree over a million hexahedra next to vtkStaticCellLocator.

#include "curvedblock.h"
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
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>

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

// The block document; its zone hit test asks the grid's own point location.
class CBlockSimulation : public CTestSimulation
{
public:
    CItem* zoneHitTest(qint64, double x, double y, double z, CItem* hint, qint64& cell, double) override
    {
        const IVector3D ijk = m_pGrid->SearchCellContainingPoint(DVector3D(x, y, z));
        if (ijk.x < 1) {
            cell = -1;
            return nullptr;
        }
        cell = (ijk.x - 1) + (ijk.y - 1) * kSide + (ijk.z - 1) * qint64(kSide) * kSide;
        return getItem(m_nZone, -1);
    }
    IGrid* m_pGrid = nullptr;
    qint64 m_nZone = -1;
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
        simulation->m_pGrid = GridManager()->getGrid(id, zone, -1, -1.0);
        simulation->m_pGrid->getP(qint64(0));
        simulation->m_pGrid->CreateInterpolationSearchTree();
        simulation->m_nZone = zone;
        ready = true;
    }
};

// Kept to the end of the process: the registries it filled go first.
SScene& scene()
{
    static SScene* s = new SScene;
    return *s;
}

double g_orvelTrace = 0, g_orvelTree = 0;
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
    double best = 1e30;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const auto lines = tracer.integrateSeedList(s.simulation->getId(), kView, seeds, 0, {});
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        g_points = 0;
        for (const auto& line : lines)
            g_points += line.size();
    }
    g_orvelTrace = best;
    state.counters["points"] = double(g_points);
}
BENCHMARK(BM_TraceCurvedBlock)->Unit(benchmark::kMillisecond)->Iterations(3);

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

void BM_BuildCellTree(benchmark::State& state)
{
    const QVector<CellBox> boxes = hexBoxes(100);
    double best = 1e30;
    for (auto _ : state) {
        CellBoxTree tree;
        const auto start = std::chrono::steady_clock::now();
        tree.build(boxes);
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        benchmark::DoNotOptimize(tree.nodes.size());
    }
    g_orvelTree = best;
}
BENCHMARK(BM_BuildCellTree)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    QProcess vtk;
    vtk.start(QStringLiteral("/usr/bin/python3"),
              {QStringLiteral(ORVEL_BENCH_DIR "/vtk_streamlines.py"), QString::number(kSide),
               QString::number(kSeeds), QStringLiteral("100")});
    if (!vtk.waitForFinished(1800000) || vtk.exitCode() != 0) {
        std::printf("VTK: %s\n", vtk.readAllStandardError().constData());
        return 1;
    }
    const QList<QByteArray> v = vtk.readAllStandardOutput().trimmed().split(' ');
    if (v.size() < 3)
        return 1;
    const double vtkTrace = v[0].toDouble(), vtkTree = v[2].toDouble();
    std::printf("trace 100 seeds, both directions, 192^3: Orvel %.3f s (%lld points), VTK %.3f s (%s points), "
                "VTK/Orvel %.2f (goal: Orvel <= 0.1 s)\n",
                g_orvelTrace, g_points, vtkTrace, v[1].constData(), vtkTrace / g_orvelTrace);
    std::printf("cell search tree, 100^3 hexahedra: Orvel %.3f s, vtkStaticCellLocator %.3f s, VTK/Orvel %.2f\n",
                g_orvelTree, vtkTree, vtkTree / g_orvelTree);
    std::fflush(stdout);
    // The document goes while the registries it uses are still there.
    CTestSimulation::removeAllViews();
    return 0;
}
