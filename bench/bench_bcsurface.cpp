// Boundary-condition surfaces: the geometry of 50 BCs holding 5 million
// quadrilaterals in all, prepared as the view prepares them (serial heads,
// geometry steps on a pool of 1, 2 and all threads, serial tails), next to
// VTK 9's vtkGeometryFilter + vtkFeatureEdges (boundary edges) on the same
// surfaces in the same run (vtk_bcsurface.py). ORVEL_BENCH_BC_QUADS sets
// another total.

#include "core/preferences.h"
#include "core/workerthreads.h"
#include "io/dataservices.h"
#include "support/bcscene.h"
#include "support/testsimulation.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>

using namespace bcscene;

namespace
{
constexpr int kBCs = 50;
constexpr int kColumns = 400;  // quads along i per BC; rows follow from the total

// Points to a local of main, so it is valid only while main is running the benchmarks.
CMemoryBCGrid* g_grid = nullptr;
qint64 g_simulation = -1, g_item = -1;
int g_rows = 0;
// Best time in seconds by thread count. The map is sorted by key, so the report lists the counts
// in rising order.
QMap<int, double> g_best;

// BC b: a kColumns x rows lattice of quads at height b, gently waved.
DVector3D node(int b, int i, int j)
{
    // The wave stays within 0.1 of height b while the surfaces are 1 apart: BC 0 lies between -0.1
    // and 0.1, BC 1 between 0.9 and 1.1, so no two meet.
    return DVector3D(0.01 * i, 0.01 * j, double(b) + 0.1 * std::sin(0.05 * i) * std::cos(0.03 * j));
}

void BM_BCGeometry(benchmark::State& state)
{
    const int threads = int(state.range(0));
    for (auto _ : state) {
        // New drawables in every iteration, so that no geometry prepared earlier is reused. This
        // vector owns them and the batch holds plain pointers, which is why both live in the same
        // scope.
        std::vector<std::unique_ptr<CTestBCDrawable>> drawables;
        QVector<IDrawable*> batch;
        for (int b = 0; b < kBCs; ++b) {
            drawables.push_back(
                std::make_unique<CTestBCDrawable>(g_simulation, 1, g_item, QStringLiteral("bc%1").arg(b)));
            drawables.back()->m_pGrid = g_grid;
            drawables.back()->setDisplayType(DISPLAY_OUTLINE);
            batch << drawables.back().get();
        }
        // Only the preparation is between the timer's start and its reading. Making the drawables
        // is left out because the benchmark is registered with manual time.
        QElapsedTimer timer;
        timer.start();
        prepareAsView(batch, threads);
        const double seconds = double(timer.nsecsElapsed()) * 1e-9;
        state.SetIterationTime(seconds);
        // The test for the key comes first because operator[] would insert 0 for a missing one,
        // and no measured time could beat that.
        if (!g_best.contains(threads) || seconds < g_best[threads])
            g_best[threads] = seconds;
        benchmark::DoNotOptimize(drawables.back()->m_outlineIndices.size());
    }
}

double vtkSeconds()
{
    // Returns seconds, or 0 when the script cannot start, runs over an hour, exits with an error
    // or prints no number. The caller takes 0 as no result.
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(ORVEL_BENCH_DIR "/vtk_bcsurface.py"), QString::number(kBCs),
                  QString::number(kColumns), QString::number(g_rows)});
    if (!python.waitForFinished(3600000) || python.exitCode() != 0) {
        std::fprintf(stderr, "VTK (python3-vtk9) failed: %s\n", python.readAllStandardError().constData());
        return 0;
    }
    return python.readAllStandardOutput().trimmed().toDouble();
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    installDataServices();
    const qint64 total = qEnvironmentVariableIsSet("ORVEL_BENCH_BC_QUADS")
                             ? qEnvironmentVariable("ORVEL_BENCH_BC_QUADS").toLongLong()
                             : 5000000;
    // 5,000,000 / 50 / 400 gives 250 rows. The divisions round down, and a total below 20,000 or
    // one that is not a number still gives one row, so the report counts the quads from g_rows and
    // not from the requested total.
    g_rows = int(qMax<qint64>(1, total / kBCs / kColumns));
    CTestSimulation* simulation = CTestSimulation::createRegistered(1);
    g_simulation = simulation->getId();
    g_item = simulation->createItem(0, 0, false, -1, -1, 0);

    QVector<DVector3D> nodes;
    nodes.reserve(kBCs * (kColumns + 1) * (g_rows + 1));
    QStringList names;
    BCPolygonList lists;
    for (int b = 0; b < kBCs; ++b) {
        // Each BC numbers its own nodes from here on, so adjacent BCs share none and the outer
        // edges of every lattice remain boundary edges.
        const qint64 first = nodes.size();
        for (int j = 0; j <= g_rows; ++j)
            for (int i = 0; i <= kColumns; ++i)
                nodes << node(b, i, j);
        QVector<QVector<qint64>> quads;
        quads.reserve(kColumns * g_rows);
        auto id = [&](int i, int j) { return first + qint64(j) * (kColumns + 1) + i; };
        // The corners go round the quad. The first one of BC 0 is 0, 1, 402, 401, since a row
        // holds 401 nodes.
        for (int j = 0; j < g_rows; ++j)
            for (int i = 0; i < kColumns; ++i)
                quads.append({id(i, j), id(i + 1, j), id(i + 1, j + 1), id(i, j + 1)});
        names << QStringLiteral("bc%1").arg(b);
        lists << quads;
    }
    CMemoryBCGrid grid(nodes, CMemoryBCGrid::STORAGE_DOUBLE);
    // Names and polygon lists are matched by position, and the names must be spelled as
    // BM_BCGeometry builds them for its drawables.
    grid.getBCNameList(false) = names;
    grid.getBCPolygonList(false) = lists;
    g_grid = &grid;

    const int all = CWorkerThreads::usableCount();
    // The break keeps any count from being registered twice: with 8 usable threads the runs are 1,
    // 2 and 8, with 2 they are 1 and 2, with one only 1.
    for (int threads : {1, 2, all}) {
        benchmark::RegisterBenchmark("BC geometry", BM_BCGeometry)
            ->Arg(threads)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(2);
        if (threads == all)
            break;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Runs after the benchmarks have ended, so the two sides do not compete for the processor.
    const double vtk = vtkSeconds();
    std::printf("%d BCs, %lld quads: Orvel", kBCs, qint64(kBCs) * kColumns * g_rows);
    for (auto it = g_best.constBegin(); it != g_best.constEnd(); ++it)
        std::printf(" %.0f ms on %d thread%s", it.value() * 1e3, it.key(), it.key() == 1 ? "" : "s");
    if (vtk > 0) {
        std::printf("; VTK geometry filter + boundary edges %.0f ms; VTK / Orvel:", vtk * 1e3);
        // A ratio above 1 means that Orvel took less time.
        for (auto it = g_best.constBegin(); it != g_best.constEnd(); ++it)
            std::printf(" %.2f (%d)", vtk / it.value(), it.key());
    }
    std::printf("\n");
    CTestSimulation::removeAllViews();
    return 0;
}
