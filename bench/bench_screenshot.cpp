// Screenshots of the main window at 1920 pixels wide:
// CMainWindow::saveScreenshotToImage of the active view (its pane rendered
// at 1920 pixels) and of the whole window (a 1280 × 800 window at 1.5 times
// its size, every pane rendered afresh), the pane showing a shaded face of
// about 180 000 triangles turned by one degree per frame; frames per second
// next to the ffmpeg command line encoding raw 1920 × 1080 RGB frames with
// libx264 in the same run (the frames a recorder would hand it).
// Needs an X display with GL (xvfb-run -a -s "-screen 0 1280x1024x24" bench_screenshot)
// and the Debian package ffmpeg.

#include "app/mainwindow.h"
#include "core/documentgui.h"
#include "faceview.h"
#include "ffmpegpipe.h"
#include "io/dataservices.h"
#include "render/surfacedrawable.h"
#include "simulation/modulemanager.h"
#include "simulation/support/recordingdocumentgui.h"
#include "simulation/support/stubmodule.h"
#include "support/surfacescene.h"
#include "views/oglviewer.h"
#include "views/opengldrawer.h"
#include "wavyface.h"
#include "windowbench.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

using namespace surfacescene;

namespace
{
constexpr qint64 kFace = 300; // 2 × 299² ≈ 179 000 triangles
constexpr int kTarget = 1920;
constexpr int kFrames = 20;

CMainWindow* g_window = nullptr;
std::map<std::string, double> g_fps;
QVector<QByteArray> g_frames; // raw 1920 × 1080 RGB24 frames for ffmpeg

// Argument: 1 the active view only, 0 the whole window.
void BM_SaveScreenshot(benchmark::State& state)
{
    const bool activeOnly = state.range(0) == 1;
    COpenGLDrawer* drawer = g_window->getOglViewer(1)->m_pOglDrawer;
    const qint64 height = qRound(g_window->height() * double(kTarget) / g_window->width());
    int step = 0;
    double total = 0;
    for (auto _ : state) {
        drawer->rotateAxisCamera(++step % 2 ? 1.0 : -1.0, DVector3D(0.15, 0.15, 0), AXIS_Y);
        QElapsedTimer timer;
        timer.start();
        const QImage image = g_window->saveScreenshotToImage(kTarget, height, 0, false, false, false, activeOnly);
        const double seconds = double(timer.nsecsElapsed()) * 1e-9;
        // The whole window is exactly the width asked for; the active view
        // is its drawing surface at the pane's ratio.
        const bool sized = activeOnly ? image.width() >= kTarget - 2
                                      : image.width() == qRound(kTarget * g_window->devicePixelRatioF());
        if (image.isNull() || !sized) {
            state.SkipWithError("no image of the expected width");
            return;
        }
        if (!activeOnly && g_frames.size() < 10) {
            const QImage frame = image.copy(0, 0, 1920, 1080).convertToFormat(QImage::Format_RGB888);
            QByteArray bytes;
            for (int row = 0; row < frame.height(); ++row)
                bytes.append(reinterpret_cast<const char*>(frame.constScanLine(row)), 1920 * 3);
            g_frames.append(bytes);
        }
        state.SetIterationTime(seconds);
        total += seconds;
    }
    g_fps[activeOnly ? "active" : "window"] = total > 0 ? state.iterations() / total : 0;
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_SaveScreenshot)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kFrames);

// The same number of 1920 × 1080 frames through ffmpeg's libx264.
void BM_FFmpegX264(benchmark::State& state)
{
    if (g_frames.isEmpty()) {
        state.SkipWithError("no frames captured");
        return;
    }
    QTemporaryDir dir;
    // Every part of the command is ours; the path is a temporary folder's.
    const QByteArray command = QStringLiteral("ffmpeg -y -v error -f rawvideo -pix_fmt rgb24 -s 1920x1080 -r 24 -i - "
                                              "-c:v libx264 -tune zerolatency -b:v 49766400 '%1'")
                                   .arg(dir.filePath(QStringLiteral("frames.mp4")))
                                   .toLocal8Bit();
    double total = 0;
    for (auto _ : state) {
        const double seconds = pipeFramesToFFmpeg(command, g_frames, kFrames);
        if (seconds < 0) {
            state.SkipWithError("ffmpeg failed (is the Debian package ffmpeg installed?)");
            return;
        }
        state.SetIterationTime(seconds);
        total += seconds;
    }
    g_fps["ffmpeg"] = total > 0 ? state.iterations() * double(kFrames) / total : 0;
    state.counters["fps"] = g_fps["ffmpeg"];
}

BENCHMARK(BM_FFmpegX264)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    installDataServices();
    for (ModuleType_e type : {MODULE_NUBRA, MODULE_PLOT3D, MODULE_SELKA, MODULE_DRAVO, MODULE_CGNS,
                              MODULE_CGNS_STRUCTURED, MODULE_CGNS_UNSTRUCTURED})
        ModuleManager()->setModuleFactory(type, [type]() -> CModuleInterface* {
            return new CStubModule(type, QStringLiteral("Module %1").arg(int(type)));
        });
    CRecordingDocumentGui gui;
    IDocumentGui::install(&gui);
    QApplication::setQuitOnLastWindowClosed(false);
    {
        CMainWindow window;
        if (!showBenchWindow(window))
            return 1;
        g_window = &window;
        QTemporaryDir dir;
        CSurfaceScene scene(dir.path());
        const qint64 face = addWavyFace(scene, kFace);
        const std::unique_ptr<CSurfaceDrawable> surface = shadedFace(scene, face, kFace);
        COpenGLDrawer* drawer = window.getOglViewer(1)->m_pOglDrawer;
        drawer->zoomToFit(DVector3D(-0.01, -0.01, 0), DVector3D(0.31, 0.31, 0));
        QTest::qWait(100);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        std::printf("Screenshots 1920 pixels wide, mean frames per second:\n"
                    "  active view (pane %d x %d):           %.1f fps\n"
                    "  whole window (1280 x 800 at 1.5):     %.1f fps\n"
                    "  ffmpeg libx264, raw 1920 x 1080 RGB:  %.1f fps\n",
                    window.getOglViewer(1)->width(), window.getOglViewer(1)->height(), g_fps["active"],
                    g_fps["window"], g_fps["ffmpeg"]);
        CTestSimulation::removeAllViews();
        g_window = nullptr;
    }
    IDocumentGui::install(nullptr);
    return 0;
}
