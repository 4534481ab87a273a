// A sweep recording of 100 frames at 1920 x 1080: a K surface of a 192³
// Plot3D block (the time-dock benchmark's grid and first Q file, shaded by
// density) swept through the block by the surface dock's recorder in the
// real main window, each frame moved, redrawn, captured and encoded, as H.264
// and as QuickTime RLE; frames per second next to the ffmpeg command line
// encoding the same captured frames from raw RGB (-f rawvideo) in the same
// run, and the ratio.
// The files (about 450 MB) are written once into the bench cache folder.
// Needs an X display with GL (xvfb-run -a -s "-screen 0 1920x1200x24" bench_sweeprecording)
// and the Debian package ffmpeg.

#include "app/mainwindow.h"
#include "dialogs/screenshotdialog.h"
#include "docks/movieframes.h"
#include "docks/surfacedatadock.h"
#include "docks/surfacesweeptarget.h"
#include "docks/sweeprecording.h"
#include "modules/plot3d/misc.h"
#include "modules/plot3d/plot3dsimulation.h"
#include "selectables/selectablemanager.h"
#include "selectables/surfaceselectable.h"
#include "simulation/simulationmanager.h"
#include "variables/variablemanager.h"
#include "dialogs/support/modalanswer.h"
#include "cubeblock.h"
#include "ffmpegpipe.h"
#include "windowbench.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace
{
constexpr int kN = 192;
constexpr int kFrames = 100;
constexpr int kKeptFrames = 10;

CMainWindow* g_window = nullptr;
CSurfaceSelectable* g_surface = nullptr;
std::map<std::string, double> g_fps;
QVector<QByteArray> g_frames;   // the first captured frames, raw RGB24 for ffmpeg
qint64 g_bitRate = 0;

// Records the sweep with the movie dialog answered: 1920 pixels wide, the
// codec's format, a file in the folder. Seconds, or -1 when nothing was written.
double recordSweep(int codec, const QString& path)
{
    CModalAnswer dialog([codec, path](QWidget* window) {
        auto* movie = qobject_cast<CScreenshotDialog*>(window);
        if (!movie) {
            window->close();
            return;
        }
        movie->m_pImageWidthE->setValue(1920);
        const QString filter = movie->m_lFilterList.value(codec);
        CModalAnswer file([filter, path](QWidget* modal) {
            auto* files = qobject_cast<QFileDialog*>(modal);
            if (!files) {
                modal->close();
                return;
            }
            files->selectNameFilter(filter);
            files->selectFile(path);
            QMetaObject::invokeMethod(files, "accept", Qt::QueuedConnection);
        });
        file.ignore(movie);
        movie->m_pSaveImageB->click();
        g_bitRate = movie->m_nBitRate;
    });
    // Every frame exactly 1920 x 1080 (the drawing area is taller than 16:9).
    MovieFrames::setCaptureFilter([](const QImage& image) {
        const QImage frame = image.copy(0, 0, 1920, 1080);
        if (g_frames.size() < kKeptFrames) {
            const QImage rgb = frame.convertToFormat(QImage::Format_RGB888);
            QByteArray bytes;
            for (int row = 0; row < rgb.height(); ++row)
                bytes.append(reinterpret_cast<const char*>(rgb.constScanLine(row)), 1920 * 3);
            g_frames.append(bytes);
        }
        return frame;
    });
    SSweepRecordRequest request;
    request.parent = g_window;
    request.viewId = g_surface->getViewId();
    request.frameSkip = 1;
    request.frameCount = kFrames;
    QElapsedTimer timer;
    timer.start();
    recordSweepAnimation<CSurfaceSweepTarget>(request, g_surface);
    const double seconds = double(timer.nsecsElapsed()) * 1e-9;
    MovieFrames::setCaptureFilter(nullptr);
    return QFileInfo(path).size() > 0 ? seconds : -1.0;
}

// Argument: the codec index (0 H.264, 4 QuickTime RLE).
void BM_SweepRecording(benchmark::State& state)
{
    const int codec = int(state.range(0));
    QTemporaryDir dir;
    const QString path = dir.filePath(codec == 0 ? QStringLiteral("sweep.mp4") : QStringLiteral("sweep.mov"));
    for (auto _ : state) {
        const double seconds = recordSweep(codec, path);
        if (seconds < 0) {
            state.SkipWithError("no movie written");
            return;
        }
        state.SetIterationTime(seconds);
        g_fps[codec == 0 ? "orvel h264" : "orvel qtrle"] = kFrames / seconds;
    }
    state.counters["fps"] = g_fps[codec == 0 ? "orvel h264" : "orvel qtrle"];
}

BENCHMARK(BM_SweepRecording)->Arg(0)->Arg(4)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// The same number of captured frames through the ffmpeg command line.
void BM_FFmpegRaw(benchmark::State& state)
{
    const int codec = int(state.range(0));
    if (g_frames.isEmpty()) {
        state.SkipWithError("no frames captured");
        return;
    }
    QTemporaryDir dir;
    // Every part of the command is ours; the path is a temporary folder's.
    const QString encoder = codec == 0 ? QStringLiteral("-c:v libx264 -b:v %1").arg(g_bitRate) : QStringLiteral("-c:v qtrle");
    const QByteArray command =
        QStringLiteral("ffmpeg -y -v error -f rawvideo -pix_fmt rgb24 -s 1920x1080 -r 24 -i - %1 '%2'")
            .arg(encoder, dir.filePath(codec == 0 ? QStringLiteral("raw.mp4") : QStringLiteral("raw.mov")))
            .toLocal8Bit();
    for (auto _ : state) {
        const double seconds = pipeFramesToFFmpeg(command, g_frames, kFrames);
        if (seconds < 0) {
            state.SkipWithError("ffmpeg failed (is the Debian package ffmpeg installed?)");
            return;
        }
        state.SetIterationTime(seconds);
        g_fps[codec == 0 ? "ffmpeg h264" : "ffmpeg qtrle"] = kFrames / seconds;
    }
    state.counters["fps"] = g_fps[codec == 0 ? "ffmpeg h264" : "ffmpeg qtrle"];
}

BENCHMARK(BM_FFmpegRaw)->Arg(0)->Arg(4)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    setUpWindowBench();

    const QString folder = QStringLiteral(ORVEL_BENCH_CACHE_DIR "/timedock%1").arg(kN);
    QDir().mkpath(folder);
    const QString gridPath = QDir(folder).filePath(QStringLiteral("grid.x"));
    const QString qPath = QDir(folder).filePath(QStringLiteral("flow10.q"));
    std::printf("Writing the block into %s (once)...\n", qPrintable(folder));
    std::fflush(stdout);
    if (!cubeblock::write(gridPath, kN, 3, false, 0) || !cubeblock::write(qPath, kN, 5, true, 1))
        return 1;

    CMainWindow window;
    if (!showBenchWindow(window, 1400, 1150))
        return 1;
    g_window = &window;
    const qint64 view = window.getActiveViewId();
    CPlot3DSimulation* simulation = addPlot3DSimulation(window, view);
    const qint64 id = simulation->getId();
    if (!importPlot3DBlock(simulation, gridPath, qPath)) {
        std::fprintf(stderr, "the block was not imported\n");
        return 1;
    }
    const qint64 itemId = simulation->getItemIdList(0).value(0, -1);
    const qint64 density = VariableManager()->searchVariable(id, QStringLiteral("R"), POSITION_NODES);
    for (ISelectable* face : SelectableManager()->getSelectableList(view, id, 8, false))
        face->setVisible(false, false);
    g_surface = new CSurfaceSelectable(1, id, view, itemId, DIRECTION_K, 1, IVector3D(1, 1, 1), IVector3D(kN, kN, kN),
                                       true);
    g_surface->setDisplayType(DISPLAY_SHADED, false);
    g_surface->setScalarVariable(density, false);
    g_surface->m_nSweepMin = 1;
    g_surface->m_nSweepMax = kN;
    g_surface->m_bSweepRangeSet = true;
    window.SlotAlignZPositive();
    window.SlotZoomToFit();
    QTest::qWait(200);
    const QSize drawing = window.getActiveViewDrawingSize();
    std::printf("drawing area %d x %d, captured at 1920 pixels wide\n", drawing.width(), drawing.height());

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    std::printf("Sweep recording, %d frames at 1920 x 1080 (move, redraw, capture, encode):\n"
                "  Orvel H.264:                %.1f fps\n"
                "  ffmpeg libx264 from raw RGB: %.1f fps (Orvel / ffmpeg %.2f)\n"
                "  Orvel QuickTime RLE:        %.1f fps\n"
                "  ffmpeg qtrle from raw RGB:  %.1f fps (Orvel / ffmpeg %.2f)\n",
                kFrames, g_fps["orvel h264"], g_fps["ffmpeg h264"], ratio(g_fps["orvel h264"], g_fps["ffmpeg h264"]),
                g_fps["orvel qtrle"], g_fps["ffmpeg qtrle"], ratio(g_fps["orvel qtrle"], g_fps["ffmpeg qtrle"]));
    SelectableManager()->removeSelectable(g_surface, true);
    SimulationManager()->removeSimulation(id, view);
    IDocumentGui::install(nullptr);
    return 0;
}
