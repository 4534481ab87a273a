// Block surface drawing: preparing and first drawing a 2000 × 2000 face
// (shaded, coloured by a field) on both drawing paths, next to VTK 9
// preparing and first rendering the same face offscreen in the same run
// (vtk_surface.py), and one sweep frame of a surface moving through a 300³
// block, against the surface dock's 33 ms tick. Needs an X display with GL
// (xvfb-run -a -s "-screen 0 1280x1024x24" bench_surface).

#include "core/preferences.h"
#include "io/dataservices.h"
#include "render/surfacedrawable.h"
#include "selectables/surfaceselectable.h"
#include "support/glfixture.h"
#include "support/surfacescene.h"
#include "wavyface.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QOpenGLContext>
#include <QOpenGLFunctions_2_1>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>

using namespace surfacescene;

namespace
{
// Measures how long a large surface takes to appear and how long one step of a moving surface
// takes, then prints both beside a VTK run and the tick. main builds the GL context and the scene
// first and hands them to the benchmarks through globals, since registered functions take just the
// state. Each benchmark runs once per drawing path, chosen by a preference set at its start. The
// best times stay in globals until main has also run the VTK script and prints the summary.
constexpr qint64 kFace = 2000;
constexpr qint64 kBlock = 300;

GlFixture* g_gl = nullptr;
CSurfaceScene* g_scene = nullptr;
// Ids of the scene's objects, -1 until main has added them; the benchmarks must not run before
// that.
qint64 g_face = -1, g_field = -1, g_block = -1;
// Index 0 holds the raw model path and index 1 the display lists, in seconds; 0 means not
// measured.
double g_orvel[2] = {0, 0};
double g_frame = 0;

void BM_PrepareAndFirstDraw(benchmark::State& state)
{
    const bool lists = state.range(0) == 1;
    Preferences()->m_bUseDisplayLists = lists;
    for (auto _ : state) {
        // A new drawable per iteration, so that nothing prepared by the previous one is reused.
        // Its construction and settings stay outside the timer.
        auto d = std::make_unique<CSurfaceDrawable>(g_scene->simulationId(), CSurfaceScene::kView, g_face,
                                                    DIRECTION_K, IVector3D(1, 1, 1), IVector3D(1, 1, 1),
                                                    IVector3D(kFace, kFace, 1));
        d->setScalarVariable(g_field);
        d->setGeometricColor(false);
        d->setDisplayType(DISPLAY_SHADED);
        QElapsedTimer timer;
        timer.start();
        g_gl->beginFrame();
        g_gl->drawDrawables({d.get()});
        // GL commands may still be queued when the draw call returns; glFinish waits for them, so
        // the time includes their execution.
        g_gl->legacy()->glFinish();
        const double seconds = double(timer.nsecsElapsed()) * 1e-9;
        state.SetIterationTime(seconds);
        double& best = g_orvel[lists ? 1 : 0];
        if (best == 0 || seconds < best)
            best = seconds;
        state.counters["triangles"] = double(d->m_triangleIndices.size() / 3);
    }
}

void BM_SweepFrame(benchmark::State& state)
{
    Preferences()->m_bUseDisplayLists = state.range(0) == 1;
    // The surface starts on the I = 1 plane and can sweep over all 300.
    CSurfaceSelectable surface(1, g_scene->simulationId(), CSurfaceScene::kView, g_block, DIRECTION_I, 1,
                               IVector3D(1, 1, 1), IVector3D(kBlock, kBlock, kBlock), false);
    surface.m_nSweepMin = 1;
    surface.m_nSweepMax = kBlock;
    surface.m_nSweepMode = 1;
    surface.setAnimating(true);
    // Fetched once and drawn in every frame, so this relies on the surface keeping the same
    // drawable while it advances.
    IDrawable* d = surface.getDrawableList(false).first();
    g_gl->beginFrame();
    // An untimed draw first, so that the loop measures moving a surface that has already been
    // drawn.
    g_gl->drawDrawables({d});
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        surface.advanceAnimByFrames(1);
        g_gl->beginFrame();
        g_gl->drawDrawables({d});
        g_gl->legacy()->glFinish();
        const double seconds = double(timer.nsecsElapsed()) * 1e-9;
        state.SetIterationTime(seconds);
        // Unlike g_orvel, one value serves both drawing paths: the summary shows the faster path's
        // best frame.
        if (g_frame == 0 || seconds < g_frame)
            g_frame = seconds;
    }
    surface.setAnimating(false);
}

BENCHMARK(BM_PrepareAndFirstDraw)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_SweepFrame)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

// Returns the seconds printed by the script, or 0 when it fails or prints no number; main then
// leaves the comparison out.
double vtkSeconds()
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(ORVEL_BENCH_DIR "/vtk_surface.py"),
                                                      QString::number(kFace), QString::number(GlFixture::Width)});
    // False on a failed start as well as after 30 minutes, so the exit code is read just for a
    // process that has finished.
    if (!python.waitForFinished(1800000) || python.exitCode() != 0) {
        std::fprintf(stderr, "VTK (python3-vtk9) could not render the face: %s\n",
                     python.readAllStandardError().constData());
        return 0;
    }
    return python.readAllStandardOutput().trimmed().toDouble();
}
} // namespace

int main(int argc, char** argv)
{
    // Qt takes its own options out of argc and argv here, before the benchmark library parses the
    // rest.
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    GlFixture gl;
    const QString failure = gl.initialise();
    if (!failure.isEmpty()) {
        std::fprintf(stderr, "no GL context (run under xvfb-run): %s\n", qPrintable(failure));
        return 1;
    }
    g_gl = &gl;
    installDataServices();
    // Declared before the scene, so the scene is destroyed first and the folder is removed after
    // it.
    QTemporaryDir dir;
    CSurfaceScene scene(dir.path());
    g_scene = &scene;
    g_face = addWavyFace(scene, kFace);
    g_field = scene.addVariable(QStringLiteral("f"));
    scene.addField(g_face, g_field, [](qint64 i, qint64 j, qint64) {
        return std::sin(0.003 * double(i)) + std::cos(0.002 * double(j));
    });
    g_block = scene.addBlock(IVector3D(kBlock, kBlock, kBlock), [](qint64 i, qint64 j, qint64 k) {
        // The conversion to double comes before the division, which would otherwise truncate to 0
        // for indices below 300. Index 150 gives 30.0.
        return DVector3D(double(i) / kBlock * 60.0, double(j) / kBlock * 60.0, double(k) / kBlock * 60.0);
    });
    // Loads the files once, so that the timed draws prepare from memory.
    {
        // A range of 2 × 2 nodes keeps the geometry tiny, while the same face and field as in the
        // timed draws are used. The field must be set here too, or its data would first be needed
        // inside the timer.
        CSurfaceDrawable warm(scene.simulationId(), CSurfaceScene::kView, g_face, DIRECTION_K, IVector3D(1, 1, 1),
                              IVector3D(1, 1, 1), IVector3D(2, 2, 1));
        warm.setScalarVariable(g_field);
        warm.setGeometricColor(false);
        gl.beginFrame();
        gl.drawDrawables({&warm});
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double vtk = vtkSeconds();
    // All three times are divisors or dividends below, so a filtered or failed run prints no
    // ratio. A ratio above 1 means that VTK took longer.
    if (vtk > 0 && g_orvel[0] > 0 && g_orvel[1] > 0)
        std::printf("%lld x %lld face, prepare and first draw: Orvel display lists %.0f ms, raw models %.0f ms, "
                    "VTK %.0f ms; VTK / Orvel = %.2f (lists), %.2f (raw)\n",
                    kFace, kFace, g_orvel[1] * 1e3, g_orvel[0] * 1e3, vtk * 1e3, vtk / g_orvel[1], vtk / g_orvel[0]);
    // Independent of VTK. A best frame of 8.25 ms, for example, prints as 25 % of the tick.
    if (g_frame > 0)
        std::printf("sweep frame on a %lld^3 block: %.1f ms of the 33 ms tick (%.0f %%)\n", kBlock, g_frame * 1e3,
                    g_frame / 0.033 * 100.0);
    CTestSimulation::removeAllViews();
    return 0;
}
