// The force distribution filter on bench_surface's 2000 × 2000 face with
// 300 segments along X: its segment-plane display (301 plane cuts of the
// face, from fresh plane intersectors) next to one vtkCutter with 301
// values on the same face in the same run (vtk_forcedistribution.py), first
// call against first call and warm against warm; and the sample update
// that integrates the pressure over the 300 slabs between the 301 planes.

#include "io/dataservices.h"
#include "selectables/surfaceselectable.h"
#include "simulation/filters/forcedistributiondatafilter.h"
#include "support/surfacescene.h"
#include "vtkpeer.h"
#include "wavyface.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace surfacescene;

namespace
{
constexpr qint64 kFace = 2000;
constexpr qint64 kSegments = 300;

CSurfaceScene* g_scene = nullptr;
CSurfaceSelectable* g_surface = nullptr;
qint64 g_pressure = -1;
// Best and first times of the display and of the sample update.
double g_displayFirst = 0, g_displayWarm = 0, g_samplesFirst = 0, g_samplesWarm = 0;
qint64 g_points = 0;

void keep(double& first, double& warm, double seconds)
{
    if (first == 0)
        first = seconds;
    else if (warm == 0 || seconds < warm)
        warm = seconds;
}

// A filter over the face along X from its smallest to its largest x, its
// samples computed, its display not shown yet.
std::unique_ptr<CForceDistributionDataFilter> makeFilter()
{
    auto f = std::make_unique<CForceDistributionDataFilter>(g_scene->simulationId(), CSurfaceScene::kView, false);
    f->setForceDataIdList({g_pressure});
    f->setPropertyValue(QStringLiteral("SegmentCount"), kSegments);
    f->setPropertyValue(QStringLiteral("DistributionDirection"), qint64(0));
    // The face's x extent (without a view, the face has drawn no box).
    f->setPropertyValue(QStringLiteral("SegmentXStart"), QStringLiteral("0"));
    f->setPropertyValue(QStringLiteral("SegmentXEnd"), QString::number(0.001 * double(kFace - 1), 'g', 17));
    f->setSubjectIdList({g_surface->getId()});
    return f;
}

void BM_SegmentDisplay(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto f = makeFilter();
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        // Showing it computes the 301 cuts from fresh intersectors.
        f->setPropertyValue(QStringLiteral("IsVisible"), true);
        const double seconds = double(timer.nsecsElapsed()) * 1e-9;
        state.SetIterationTime(seconds);
        keep(g_displayFirst, g_displayWarm, seconds);
        state.PauseTiming();
        g_points = f->getSegmentXYZList().size();
        f.reset();
        state.ResumeTiming();
    }
    state.counters["points"] = double(g_points);
}

void BM_SampleUpdate(benchmark::State& state)
{
    auto f = makeFilter();
    double x = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // A new pivot drops every cached record: all 300 slabs integrate anew.
        f->setPropertyValue(QStringLiteral("PivotPoint"), QStringLiteral("%1, 0, 0").arg(x += 1.0));
        const double seconds = double(timer.nsecsElapsed()) * 1e-9;
        state.SetIterationTime(seconds);
        keep(g_samplesFirst, g_samplesWarm, seconds);
    }
    state.counters["samples"] = double(f->getSampleCount());
}

BENCHMARK(BM_SegmentDisplay)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SampleUpdate)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    installDataServices();
    QTemporaryDir dir;
    CSurfaceScene scene(dir.path());
    g_scene = &scene;
    const qint64 face = addWavyFace(scene, kFace);
    g_pressure = scene.addVariable(QStringLiteral("p"));
    scene.addField(face, g_pressure, [](qint64 i, qint64 j, qint64) { return 1.0 + 0.001 * double(i + j); });
    auto surface = std::make_unique<CSurfaceSelectable>(1, scene.simulationId(), CSurfaceScene::kView, face,
                                                        DIRECTION_K, 1, IVector3D(1, 1, 1),
                                                        IVector3D(kFace, kFace, 1), true);
    g_surface = surface.get();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const QJsonObject vtk = vtkpeer::run(QStringLiteral(ORVEL_BENCH_DIR "/vtk_forcedistribution.py"),
                                         {QString::number(kFace), QString::number(kSegments + 1)});
    if (!vtk.isEmpty() && g_displayFirst > 0 && g_displayWarm > 0) {
        const double first = vtk.value(QStringLiteral("first")).toDouble();
        const double warm = vtk.value(QStringLiteral("warm")).toDouble();
        std::printf("%lld x %lld face, %lld planes: display first %.0f ms (VTK cutter %.0f ms, VTK / Orvel %.2f), "
                    "warm %.0f ms (VTK %.0f ms, %.2f); points %lld (VTK %lld)\n",
                    kFace, kFace, kSegments + 1, g_displayFirst * 1e3, first * 1e3, first / g_displayFirst,
                    g_displayWarm * 1e3, warm * 1e3, warm / g_displayWarm, g_points,
                    qint64(vtk.value(QStringLiteral("points")).toDouble()));
    }
    std::printf("sample update over %lld slabs: first %.0f ms, best after %.0f ms\n", kSegments, g_samplesFirst * 1e3,
                g_samplesWarm * 1e3);
    surface.reset();
    CTestSimulation::removeAllViews();
    return 0;
}
