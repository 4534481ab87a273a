// The force integration filter over 50 faces of 100 x 100 nodes (bench_surface's
// wavy face, each block raised a little) with a pressure at each of 10 time
// levels: the first rebuild (every file read, 500 records integrated), a
// warm one (a new pivot: every record integrated again from memory) and a
// cached one (nothing integrated), next to VTK integrating -p n over the
// same faces and files in the same run (vtk_loadfilters.py: first pass with
// reading and pipeline building, warm pass through the kept pipelines).
// Both sides print the area and the force summed over every face and level.

#include "io/dataservices.h"
#include "model/solutionmanager.h"
#include "selectables/surfaceselectable.h"
#include "simulation/filters/forceintegrationdatafilter.h"
#include "support/surfacescene.h"
#include "vtkpeer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

using namespace surfacescene;

namespace
{
// Times one force integration filter in three cache states, then checks its totals against VTK.
// main writes the grids and pressure files, registers them, and leaves the filter and the subject
// ids in globals for the benchmarks. These run in the order they are registered, and each relies
// on the state the one before left in the filter. Their times come back through globals too, for
// the report main prints after summing the filter's samples and running the VTK script on the same
// directory.
constexpr qint64 kFaces = 50;
constexpr qint64 kLevels = 10;
constexpr qint64 kNodes = 100;

// Borrowed: main owns the filter, sets this before the benchmarks run and destroys the filter at
// the end.
CForceIntegrationDataFilter* g_filter = nullptr;
QVector<qint64> g_subjects;
// Seconds; 0 means the case has not run, for example because a benchmark filter left it out.
double g_first = 0, g_warm = 0, g_cached = 0;

// Takes the first time whatever it is, then only shorter ones: 0.30, 0.25, 0.28 leaves 0.25.
void keepBest(double& best, double seconds)
{
    if (best == 0 || seconds < best)
        best = seconds;
}

void BM_FirstRebuild(benchmark::State& state)
{
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // The subjects are handed over here and not in main, so that the reading and integrating
        // they set off fall inside the timer.
        g_filter->setSubjectIdList(g_subjects);
        g_first = double(timer.nsecsElapsed()) * 1e-9;
        state.SetIterationTime(g_first);
    }
    state.counters["samples"] = double(g_filter->getSampleCount());
}

void BM_WarmRebuild(benchmark::State& state)
{
    // Counts up before each use, giving pivots 1, 2 and 3 on the x axis, so no pass repeats the
    // pivot before it.
    double x = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // A new pivot drops every cached record.
        g_filter->setPropertyValue(QStringLiteral("PivotPoint"), QStringLiteral("%1, 0, 0").arg(x += 1.0));
        const double seconds = double(timer.nsecsElapsed()) * 1e-9;
        state.SetIterationTime(seconds);
        keepBest(g_warm, seconds);
    }
}

void BM_CachedRebuild(benchmark::State& state)
{
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // No input has changed since the last rebuild, so the records made for the last pivot are
        // still valid.
        g_filter->updateBaseSamples();
        const double seconds = double(timer.nsecsElapsed()) * 1e-9;
        state.SetIterationTime(seconds);
        keepBest(g_cached, seconds);
    }
}

// The iteration counts are fixed because repeating changes the state: only one pass can be the
// first. Manual time makes the report use the seconds passed to SetIterationTime.
BENCHMARK(BM_FirstRebuild)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_WarmRebuild)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CachedRebuild)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    installDataServices();
    // Declared before the scene and the filter, so the files outlive both and are still there when
    // the VTK script reads them.
    QTemporaryDir dir;
    CSurfaceScene scene(dir.path());
    // Adds times 0 to 9, paired with 100 to 1000; the solutions below are registered under the
    // same times.
    for (qint64 level = 0; level < kLevels; ++level)
        scene.simulation()->addTimeCode(double(level), 100 * (level + 1));
    const qint64 pressure = scene.addVariable(QStringLiteral("p"));
    const IVector3D dim(kNodes, kNodes, 1);
    std::vector<std::unique_ptr<CSurfaceSelectable>> surfaces;
    for (qint64 f = 0; f < kFaces; ++f) {
        auto node = [f](qint64 i, qint64 j, qint64) {
            // Index 1 lies at 0 and index 100 at 0.099 in x and y. Face f is raised by 0.01 f, so
            // face 49 sits 0.49 above face 0.
            return DVector3D(0.001 * double(i - 1), 0.001 * double(j - 1),
                             0.02 * std::sin(0.01 * double(i)) * std::cos(0.01 * double(j)) + 0.01 * double(f));
        };
        const QString grid = dir.filePath(QStringLiteral("grid_%1.xyz").arg(f));
        const qint64 item = scene.simulation()->createItem(CTestBlockItem::kType, 0, false, -1, -1, 0);
        scene.simulation()->getItem(item, -1)->setDimension(dim);
        if (!writeGrid(grid, dim, node))
            return 1;
        GridManager()->addGrid(scene.simulationId(), item, 0, grid, 0, -1.0, dim, IVector3D(1, 1, 1));
        for (qint64 level = 0; level < kLevels; ++level) {
            // The script is given only the directory and the face and level counts, so the grid
            // and pressure file names must stay as it expects them.
            const QString path = dir.filePath(QStringLiteral("p_%1_%2.fun").arg(f).arg(level));
            // Pressure grows with i, j, level and face: 1.002 at node (1, 1) of face 0, level 0,
            // and 2.59 at node (100, 100) of face 49, level 9.
            if (!writeFunction(path, dim, [&](qint64 i, qint64 j, qint64) {
                    return 1.0 + 0.001 * double(i + j) + 0.1 * double(level) + 0.01 * double(f);
                }))
                return 1;
            SolutionManager()->addSolution(scene.simulationId(), item, pressure, path, 0, 0, double(level), dim,
                                           IVector3D(1, 1, 1), false);
        }
        // The grid is one node thick in K, so the K = 1 surface from (1, 1, 1) to dim is the whole
        // face. The vector keeps the surfaces alive while the filter refers to them by id.
        surfaces.push_back(std::make_unique<CSurfaceSelectable>(1, scene.simulationId(), CSurfaceScene::kView, item,
                                                                DIRECTION_K, 1, IVector3D(1, 1, 1), dim, true));
        g_subjects.append(surfaces.back()->getId());
    }
    auto filter = std::make_unique<CForceIntegrationDataFilter>(scene.simulationId(), CSurfaceScene::kView, false);
    // Unbound from the current time, the filter covers all ten levels. With no subjects yet, the
    // settings made here leave the integration to the first benchmark.
    filter->setPropertyValue(QStringLiteral("BindToCurrentTime"), QStringLiteral("0"));
    filter->setForceDataIdList({pressure});
    g_filter = filter.get();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    double area = 0, force[3] = {0, 0, 0};
    // The sums cover every face and level. The integral of -p n contains no pivot, so the pivots
    // used in the warm passes do not stop the force from matching VTK's.
    for (qint64 s = 0; s < filter->getSampleCount(); ++s) {
        area += filter->getSampleData(s, DataId::Area);
        for (int c = 0; c < 3; ++c)
            force[c] += filter->getSampleData(s, qint64(3 + c));
    }
    std::printf("Orvel: %lld faces of %lld x %lld nodes, %lld levels, %lld samples: first %.0f ms, warm %.0f ms, "
                "cached %.2f ms; area %.12g, force (%.12g, %.12g, %.12g)\n",
                kFaces, kNodes, kNodes, kLevels, filter->getSampleCount(), g_first * 1e3, g_warm * 1e3,
                g_cached * 1e3, area, force[0], force[1], force[2]);
    const QJsonObject vtk =
        vtkpeer::run(QStringLiteral(ORVEL_BENCH_DIR "/vtk_loadfilters.py"),
                     {dir.path(), QString::number(kFaces), QString::number(kLevels)});
    // Without a result from the script, or with the first or warm case not run, there is no ratio
    // to form and the VTK line is left out. A ratio above 1 means VTK took longer: 900 ms against
    // 300 ms prints 3.00.
    if (!vtk.isEmpty() && g_first > 0 && g_warm > 0) {
        const double first = vtk.value(QStringLiteral("first")).toDouble();
        const double warm = vtk.value(QStringLiteral("warm")).toDouble();
        const QJsonArray vf = vtk.value(QStringLiteral("force")).toArray();
        std::printf("VTK:   first %.0f ms (VTK / Orvel %.2f), warm %.0f ms (%.2f); area %.12g, force (%.12g, %.12g, "
                    "%.12g)\n",
                    first * 1e3, first / g_first, warm * 1e3, warm / g_warm,
                    vtk.value(QStringLiteral("area")).toDouble(), vf.at(0).toDouble(), vf.at(1).toDouble(),
                    vf.at(2).toDouble());
    }
    // Torn down from user to used: the filter before the surfaces it names, and those before the
    // views and their simulation.
    filter.reset();
    surfaces.clear();
    CTestSimulation::removeAllViews();
    return 0;
}
