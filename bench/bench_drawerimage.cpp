// Video frames from a 3D view: COpenGLDrawer::createImage of a 960 × 540
// view at scale 2 (1920 × 1080 pixels), the camera turned by one degree per
// frame, over a shaded face of about 180 000 triangles, on the view's own
// gradient, a solid and a transparent background; frames per second (the
// solid one against VTK's solid background) next to VTK 9's
// vtkWindowToImageFilter making the same 1920 × 1080 frames of the same face
// in the same run (vtk_windowimage.py: scale 2 of a 960 × 540 window, and a
// 1920 × 1080 window captured directly).
// Needs an X display with GL (xvfb-run -a -s "-screen 0 1280x1024x24" bench_drawerimage).

#include "io/dataservices.h"
#include "render/shadermanager.h"
#include "render/surfacedrawable.h"
#include "support/surfacescene.h"
#include "faceview.h"
#include "wavyface.h"
#include "vtkpeer.h"
#include "views/opengldrawer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <utility>

using namespace surfacescene;

namespace
{
constexpr qint64 kFace = 300; // 2 × 299² ≈ 179 000 triangles
constexpr int kWidth = 960, kHeight = 540;
constexpr int kFrames = 30;

COpenGLDrawer* g_drawer = nullptr;
// Seconds and frames by background.
std::map<std::string, std::pair<double, int>> g_total;

// Argument: the background kind (0 the view's gradient, 1 solid, 2 transparent).
void BM_CreateImage(benchmark::State& state)
{
    const qint64 background = state.range(0);
    int step = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        g_drawer->rotateAxisCamera(++step % 2 ? 1.0 : -1.0, DVector3D(0.15, 0.15, 0), AXIS_Y);
        const QImage image = g_drawer->createImage(2.0, background, false, false, false);
        const double seconds = double(timer.nsecsElapsed()) * 1e-9;
        if (image.size() != QSize(2 * kWidth, 2 * kHeight)) {
            state.SkipWithError("wrong image size");
            return;
        }
        state.SetIterationTime(seconds);
        auto& total = g_total[background == 2 ? "transparent" : background == 1 ? "solid" : "view"];
        total.first += seconds;
        total.second += 1;
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_CreateImage)->Arg(0)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kFrames);
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    startViewBenchmark(argc, argv);
    QTemporaryDir dir;
    CSurfaceScene scene(dir.path());
    const qint64 face = addWavyFace(scene, kFace);
    COpenGLDrawer drawer;
    if (!showFaceDrawer(drawer, kWidth, kHeight))
        return 1;
    g_drawer = &drawer;
    const std::unique_ptr<CSurfaceDrawable> surface = shadedFace(scene, face, kFace);
    drawer.zoomToFit(DVector3D(-0.01, -0.01, 0), DVector3D(0.31, 0.31, 0));
    drawer.Redraw(false);
    drawer.grabFramebuffer();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const QJsonObject vtk = vtkpeer::run(QStringLiteral(ORVEL_BENCH_DIR "/vtk_windowimage.py"),
                                         {QString::number(kFace), QString::number(kWidth), QString::number(kHeight),
                                          QString::number(kFrames)});
    auto rate = [](const std::pair<double, int>& total) { return total.first > 0 ? total.second / total.first : 0.0; };
    const double view = rate(g_total["view"]), solid = rate(g_total["solid"]),
                 transparent = rate(g_total["transparent"]);
    const double vtkScaled = vtk.value("scale2").toDouble(), vtkDirect = vtk.value("direct").toDouble();
    std::printf("1920 x 1080 frames (960 x 540 view at scale 2), mean frames per second:\n"
                "  Orvel createImage, view gradient:   %.1f fps\n"
                "  Orvel createImage, solid:           %.1f fps\n"
                "  Orvel createImage, transparent:     %.1f fps\n"
                "  VTK vtkWindowToImageFilter scale 2: %.1f fps, Orvel / VTK = %.2f\n"
                "  VTK 1920 x 1080 window, scale 1:    %.1f fps, Orvel / VTK = %.2f\n",
                view, solid, transparent, vtkScaled, vtkScaled > 0 ? solid / vtkScaled : 0.0, vtkDirect,
                vtkDirect > 0 ? solid / vtkDirect : 0.0);
    CTestSimulation::removeAllViews();
    return 0;
}
