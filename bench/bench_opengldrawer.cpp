// The 3D drawing surface's frames: a camera-only repaint and a data repaint
// (prepare and draw) of a block surface of about 2 million triangles, drawn
// once and as 512 copies (the view's transforms, most of them outside the
// box and culled), against the 33 ms of a smooth frame, next to VTK 9
// rendering the same triangles offscreen in the same run (vtk_drawer.py);
// and the split preparation of 8 boundary surfaces at 1, 2, 4 and 8 threads.
// Needs an X display with GL (xvfb-run -a -s "-screen 0 1280x1024x24" bench_opengldrawer).

#include "core/preferences.h"
#include "io/dataservices.h"
#include "render/drawablepreparation.h"
#include "render/shadermanager.h"
#include "render/surfacedrawable.h"
#include "simulation/simulationmanager.h"
#include "support/bcscene.h"
#include "support/surfacescene.h"
#include "faceview.h"
#include "wavyface.h"
#include "views/opengldrawer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>

using namespace surfacescene;

namespace
{
constexpr qint64 kFace = 1000; // 2 × 999² ≈ 2.0 million triangles
constexpr int kSize = 800;

COpenGLDrawer* g_drawer = nullptr;
CSurfaceScene* g_scene = nullptr;
CSurfaceDrawable* g_surface = nullptr;
std::map<std::pair<int, int>, double> g_best; // (kind, copies) -> seconds

void setCopies(int copies)
{
    QVector<QMatrix4x4> transforms;
    for (int c = 0; c < copies; ++c) {
        QMatrix4x4 m;
        m.translate(1.5f * float(c % 8), 1.5f * float((c / 8) % 8), 1.5f * float(c / 64));
        transforms << m;
    }
    SimulationManager()->setViewSimulationTransformationList(CSurfaceScene::kView, g_scene->simulationId(),
                                                             transforms);
}

double frame(bool data)
{
    static int step = 0;
    QElapsedTimer timer;
    timer.start();
    if (data) {
        g_surface->invalidateGeometry();
        g_drawer->Redraw(false);
    } else {
        g_drawer->rotateAxisCamera(++step % 2 ? 1.0 : -1.0, DVector3D(0.5, 0.5, 0), AXIS_Y);
    }
    g_drawer->grabFramebuffer();
    return double(timer.nsecsElapsed()) * 1e-9;
}

// Arguments: 0 camera-only, 1 data; number of copies.
void BM_Repaint(benchmark::State& state)
{
    const bool data = state.range(0) == 1;
    const int copies = int(state.range(1));
    setCopies(copies);
    frame(true);
    for (auto _ : state) {
        const double seconds = frame(data);
        state.SetIterationTime(seconds);
        double& best = g_best[{int(data), copies}];
        if (best == 0 || seconds < best)
            best = seconds;
    }
    state.counters["triangles"] = double(2 * (kFace - 1) * (kFace - 1));
}

BENCHMARK(BM_Repaint)
    ->Args({0, 1})
    ->Args({0, 512})
    ->Args({1, 1})
    ->Args({1, 512})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// 8 boundary surfaces of 250 000 triangles each over in-memory grids.
void BM_ParallelPreparation(benchmark::State& state)
{
    const int threads = int(state.range(0));
    QVector<DVector3D> nodes;
    QVector<QVector<qint64>> polygons;
    for (int q = 0; q < 250000; ++q) {
        const double x = q % 500, y = q / 500;
        nodes << DVector3D(x, y, 0) << DVector3D(x + 1, y, 0) << DVector3D(x, y + 1, 0.1);
        polygons.append({3 * q, 3 * q + 1, 3 * q + 2});
    }
    bcscene::CMemoryBCGrid grid(nodes, true);
    grid.setBC(QStringLiteral("wall"), polygons);
    const qint64 item = g_scene->simulation()->createItem(0, 0, false, -1, -1, 0);
    std::vector<std::unique_ptr<bcscene::CTestBCDrawable>> drawables;
    QVector<IDrawable*> list;
    for (int k = 0; k < 8; ++k) {
        drawables.push_back(std::make_unique<bcscene::CTestBCDrawable>(g_scene->simulationId(), 99, item,
                                                                       QStringLiteral("wall")));
        drawables.back()->m_pGrid = &grid;
        drawables.back()->setDisplayType(DISPLAY_SHADED);
        list << drawables.back().get();
    }
    Preferences()->setParameter(QStringLiteral("Data.UseParallelSurfacePrep"), threads > 1, false);
    Preferences()->setParameter(QStringLiteral("Data.ParallelSurfacePrepThreads"), (long long)threads, 0LL);
    CDrawablePreparation preparation;
    for (auto _ : state) {
        for (auto& d : drawables)
            d->invalidateGeometry();
        QElapsedTimer timer;
        timer.start();
        preparation.prepareDrawableArrays(list);
        state.SetIterationTime(double(timer.nsecsElapsed()) * 1e-9);
    }
}

BENCHMARK(BM_ParallelPreparation)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// VTK's times for the same face: first render (prepare and draw) and a
// camera-only render, with 1 and 512 actors.
QStringList vtkTimes()
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(ORVEL_BENCH_DIR "/vtk_drawer.py"),
                                                      QString::number(kFace), QString::number(kSize)});
    if (!python.waitForFinished(3600000) || python.exitCode() != 0) {
        std::fprintf(stderr, "VTK (python3-vtk9) could not render the face: %s\n",
                     python.readAllStandardError().constData());
        return {};
    }
    return QString::fromUtf8(python.readAllStandardOutput()).trimmed().split('\n');
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    startViewBenchmark(argc, argv);
    QTemporaryDir dir;
    CSurfaceScene scene(dir.path());
    g_scene = &scene;
    const qint64 face = addWavyFace(scene, kFace);
    COpenGLDrawer drawer;
    if (!showFaceDrawer(drawer, kSize, kSize))
        return 1;
    g_drawer = &drawer;
    const std::unique_ptr<CSurfaceDrawable> surface = shadedFace(scene, face, kFace);
    g_surface = surface.get();
    drawer.zoomToFit(DVector3D(-0.05, -0.05, 0), DVector3D(1.05, 1.05, 0));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const QStringList vtk = vtkTimes(); // camera 1, camera 512, data 1, data 512
    const char* kinds[2] = {"camera-only repaint", "data repaint"};
    for (int kind = 0; kind < 2; ++kind)
        for (int copies : {1, 512}) {
            const double orvel = g_best[{kind, copies}];
            const double other = vtk.value(kind * 2 + (copies == 512 ? 1 : 0)).toDouble();
            std::printf("%s, %d cop%s: Orvel %.1f ms (%s the 33 ms frame), VTK %.1f ms, VTK / Orvel = %.2f\n",
                        kinds[kind], copies, copies == 1 ? "y" : "ies", orvel * 1e3, orvel <= 0.033 ? "within" : "over",
                        other * 1e3, orvel > 0 ? other / orvel : 0.0);
        }
    CTestSimulation::removeAllViews();
    return 0;
}
