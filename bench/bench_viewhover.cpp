// The hover work of one pointer move in a 3D view: the selectables under the
// pick square (the object query) and the first point inside it (the point
// query), on the picking tree of a shaded block surface of about a million
// triangles, at the pixel centres of a lattice over the view, against the
// 16.7 ms of a 60 Hz frame and next to VTK 9's vtkCellPicker picking the same
// face in the same window size in the same run (vtk_cellpicker.py).
// Needs an X display with GL (xvfb-run -a -s "-screen 0 1280x1024x24" bench_viewhover).

#include "core/preferences.h"
#include "io/dataservices.h"
#include "render/shadermanager.h"
#include "render/surfacedrawable.h"
#include "simulation/simulationmanager.h"
#include "support/surfacescene.h"
#include "faceview.h"
#include "vtkpeer.h"
#include "wavyface.h"
#include "views/opengldrawer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace surfacescene;

namespace
{
constexpr qint64 kFace = 708; // 2 × 707² ≈ 1.0 million triangles
constexpr int kSize = 800;
constexpr int kLattice = 16; // pointer positions per side

COpenGLDrawer* g_drawer = nullptr;
double g_best = 0;
int g_hits = 0;

void BM_HoverMove(benchmark::State& state)
{
    const int t = int(Preferences()->m_nSelectionArea);
    for (auto _ : state) {
        int hits = 0;
        QElapsedTimer timer;
        timer.start();
        for (int b = 0; b < kLattice; ++b) {
            for (int a = 0; a < kLattice; ++a) {
                const QPoint p(kSize * (2 * a + 1) / (2 * kLattice), kSize * (2 * b + 1) / (2 * kLattice));
                const QRect square(p - QPoint(t, t), p + QPoint(t, t));
                benchmark::DoNotOptimize(g_drawer->getSelectableInsideArea(square));
                g_drawer->pointInsideAreaTree(square);
                hits += g_drawer->m_bPointUnderMouse ? 1 : 0;
            }
        }
        const double perMove = double(timer.nsecsElapsed()) * 1e-9 / (kLattice * kLattice);
        state.SetIterationTime(perMove);
        if (g_best == 0 || perMove < g_best)
            g_best = perMove;
        g_hits = hits;
    }
    state.counters["triangles"] = double(2 * (kFace - 1) * (kFace - 1));
}

BENCHMARK(BM_HoverMove)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(5);
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    startViewBenchmark(argc, argv);
    QTemporaryDir dir;
    CSurfaceScene scene(dir.path());
    SimulationManager()->setActiveSimulationId(CSurfaceScene::kView, scene.simulationId());
    const qint64 face = addWavyFace(scene, kFace);
    COpenGLDrawer drawer;
    if (!showFaceDrawer(drawer, kSize, kSize))
        return 1;
    g_drawer = &drawer;
    const std::unique_ptr<CSurfaceDrawable> surface = shadedFace(scene, face, kFace);
    surface->prepareArrays();
    // The camera of vtk_cellpicker.py: the face fills the view with 5 % around it.
    const double extent = 0.001 * double(kFace - 1);
    drawer.zoomToFit(DVector3D(-0.05 * extent, -0.05 * extent, 0), DVector3D(1.05 * extent, 1.05 * extent, 0));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const QJsonObject vtk = vtkpeer::run(QStringLiteral(ORVEL_BENCH_DIR "/vtk_cellpicker.py"),
                                         {QString::number(kFace), QString::number(kSize), QString::number(kLattice)});
    const double other = vtk.value(QStringLiteral("pick")).toDouble();
    std::printf("one pointer move's hover work over %lld triangles: Orvel %.3f ms (%s the 16.7 ms frame), %d of %d "
                "moves over a point; VTK vtkCellPicker %.3f ms (%d hits), VTK / Orvel = %.1f\n",
                2 * (kFace - 1) * (kFace - 1), g_best * 1e3, g_best <= 0.0167 ? "within" : "over", g_hits,
                kLattice * kLattice, other * 1e3, vtk.value(QStringLiteral("hits")).toInt(),
                g_best > 0 ? other / g_best : 0.0);
    CTestSimulation::removeAllViews();
    return 0;
}
