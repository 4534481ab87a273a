// A sweep recording at the size of the 3D view's drawing area (872 x 800 by
// default): a K surface of a 96³ Plot3D block (the time-dock benchmark's grid
// and first Q file, shaded by density) swept through the block by the surface
// dock's recorder in the real main window, 60 frames, each moved, drawn,
// captured and encoded, as H.264 and as QuickTime RLE. Next to it in the same
// run: the same frames drawn alone (the surface moved and the view painted,
// nothing captured) and the ffmpeg command line encoding the same captured
// frames from raw RGB (-f rawvideo). Frames per second of each (the best of
// three runs: on a shared machine other work only ever slows a run), and the
// recording's time over the drawing's plus ffmpeg's (at most 1 is the goal).
//   bench_sweeprecording [--frames N] [--size WxH] [--block N] [benchmark arguments]
// The block files are written once into the bench cache folder.
// Needs an X display with GL (xvfb-run -a -s "-screen 0 1920x1200x24" bench_sweeprecording)
// and the Debian package ffmpeg.

#include "app/mainwindow.h"
#include "dialogs/screenshotdialog.h"
#include "docks/dockwidget.h"
#include "docks/movieframes.h"
#include "docks/surfacedatadock.h"
#include "docks/surfacesweeptarget.h"
#include "docks/sweeprecording.h"
#include "modules/plot3d/misc.h"
#include "modules/plot3d/plot3dsimulation.h"
#include "selectables/selectablemanager.h"
#include "selectables/surfaceselectable.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"
#include "variables/variablemanager.h"
#include "views/oglviewer.h"
#include "views/opengldrawer.h"
#include "dialogs/support/modalanswer.h"
#include "cubeblock.h"
#include "ffmpegpipe.h"
#include "windowbench.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPaintEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace
{
constexpr int kKeptFrames = 10;

int g_frames = 60;
QSize g_size(872, 800);
int g_block = 96;

CMainWindow* g_window = nullptr;
CSurfaceSelectable* g_surface = nullptr;
// The best of the repetitions: the machine's other work only ever slows a run.
std::map<std::string, double> g_fps;

void noteFps(const std::string& key, double seconds)
{
    g_fps[key] = std::max(g_fps[key], g_frames / seconds);
}
QVector<QByteArray> g_kept;   // the first captured frames, raw RGB24 for ffmpeg
QSize g_frameSize;
qint64 g_bitRate = 0;

COpenGLDrawer* drawer()
{
    return g_window->getOglViewer(g_window->getActiveViewIndex())->m_pOglDrawer;
}

// Records the sweep with the movie dialog answered: the size it proposes
// (the drawing area's), the codec's format, a file in the folder. Seconds,
// or -1 when nothing was written.
double recordSweep(int codec, const QString& path)
{
    CModalAnswer dialog([codec, path](QWidget* window) {
        auto* movie = qobject_cast<CScreenshotDialog*>(window);
        if (!movie) {
            window->close();
            return;
        }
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
    g_kept.clear();
    MovieFrames::setCaptureFilter([](const QImage& image) {
        if (g_kept.size() < kKeptFrames) {
            const int w = image.width() & ~1, h = image.height() & ~1;
            const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
            QByteArray bytes;
            for (int row = 0; row < h; ++row)
                bytes.append(reinterpret_cast<const char*>(rgb.constScanLine(row)), w * 3);
            g_kept.append(bytes);
            g_frameSize = QSize(w, h);
        }
        return image;
    });
    SSweepRecordRequest request;
    request.parent = g_window;
    request.viewId = g_surface->getViewId();
    request.frameSkip = 1;
    request.frameCount = g_frames;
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
    const std::string key = codec == 0 ? "orvel h264" : "orvel qtrle";
    QTemporaryDir dir;
    const QString path = dir.filePath(codec == 0 ? QStringLiteral("sweep.mp4") : QStringLiteral("sweep.mov"));
    for (auto _ : state) {
        const double seconds = recordSweep(codec, path);
        if (seconds < 0) {
            state.SkipWithError("no movie written");
            return;
        }
        state.SetIterationTime(seconds);
        noteFps(key, seconds);
    }
}

BENCHMARK(BM_SweepRecording)->Arg(0)->Arg(4)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// The same frames drawn alone: the surface moved one step and the view
// painted into its framebuffer, finished by the GL, nothing read back,
// composed on the screen or encoded.
void BM_SweepDrawing(benchmark::State& state)
{
    CSurfaceSweepTarget target(g_surface);
    target.saveState();
    target.setAnimating(true);
    COpenGLDrawer* view = drawer();
    for (auto _ : state) {
        target.resetToSweepStart();
        const qint64 paints = view->m_nPaintCount;
        QElapsedTimer timer;
        timer.start();
        for (int n = 0; n < g_frames; ++n) {
            if (n > 0)
                target.advanceAnimByFrames(1);
            // A paint into the view's framebuffer, as a capture makes it,
            // without composing the window on the screen.
            view->Redraw(false);
            QPaintEvent paint(view->rect());
            QCoreApplication::sendEvent(view, &paint);
            view->makeCurrent();
            view->context()->functions()->glFinish();
        }
        const double seconds = double(timer.nsecsElapsed()) * 1e-9;
        if (view->m_nPaintCount - paints != g_frames)
            std::fprintf(stderr, "%lld paints for %d frames\n", view->m_nPaintCount - paints, g_frames);
        state.SetIterationTime(seconds);
        noteFps("draw", seconds);
    }
    target.restoreState();
}

BENCHMARK(BM_SweepDrawing)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// The same number of captured frames through the ffmpeg command line.
void BM_FFmpegRaw(benchmark::State& state)
{
    const int codec = int(state.range(0));
    const std::string key = codec == 0 ? "ffmpeg h264" : "ffmpeg qtrle";
    if (g_kept.isEmpty()) {
        state.SkipWithError("no frames captured");
        return;
    }
    QTemporaryDir dir;
    // Every part of the command is ours; the path is a temporary folder's.
    const QString encoder = codec == 0 ? QStringLiteral("-c:v libx264 -b:v %1").arg(g_bitRate) : QStringLiteral("-c:v qtrle");
    const QByteArray command =
        QStringLiteral("ffmpeg -y -v error -f rawvideo -pix_fmt rgb24 -s %1x%2 -r 24 -i - %3 '%4'")
            .arg(g_frameSize.width())
            .arg(g_frameSize.height())
            .arg(encoder, dir.filePath(codec == 0 ? QStringLiteral("raw.mp4") : QStringLiteral("raw.mov")))
            .toLocal8Bit();
    for (auto _ : state) {
        const double seconds = pipeFramesToFFmpeg(command, g_kept, g_frames);
        if (seconds < 0) {
            state.SkipWithError("ffmpeg failed (is the Debian package ffmpeg installed?)");
            return;
        }
        state.SetIterationTime(seconds);
        noteFps(key, seconds);
    }
}

// The frames the recordings captured (the same pictures for either codec).
BENCHMARK(BM_FFmpegRaw)->Arg(0)->Arg(4)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// Takes this benchmark's own options out of the arguments.
bool takeOptions(int& argc, char** argv)
{
    int kept = 1;
    for (int n = 1; n < argc; ++n) {
        const bool value = n + 1 < argc;
        if (std::strcmp(argv[n], "--frames") == 0 && value) {
            g_frames = std::atoi(argv[++n]);
        } else if (std::strcmp(argv[n], "--block") == 0 && value) {
            g_block = std::atoi(argv[++n]);
        } else if (std::strcmp(argv[n], "--size") == 0 && value) {
            int w = 0, h = 0;
            if (std::sscanf(argv[++n], "%dx%d", &w, &h) != 2)
                return false;
            g_size = QSize(w, h);
        } else {
            argv[kept++] = argv[n];
        }
    }
    argc = kept;
    return g_frames > 1 && g_block > 2 && g_size.width() > 1 && g_size.height() > 1;
}

// Resizes the window until the active view draws on the size.
bool shapeDrawingArea(QSize size)
{
    for (int attempt = 0; attempt < 8 && drawer()->size() != size; ++attempt) {
        g_window->resize(g_window->size() + size - drawer()->size());
        QTest::qWait(100);
    }
    return drawer()->size() == size;
}

// The recording's time over the drawing's and the encoding's together.
double costShare(const std::string& recording, const std::string& encoding)
{
    const double record = g_fps[recording], draw = g_fps["draw"], encode = g_fps[encoding];
    if (record <= 0 || draw <= 0 || encode <= 0)
        return 0;
    return (1 / record) / (1 / draw + 1 / encode);
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    if (!takeOptions(argc, argv)) {
        std::fprintf(stderr, "usage: bench_sweeprecording [--frames N] [--size WxH] [--block N] [benchmark arguments]\n");
        return 2;
    }
    benchmark::Initialize(&argc, argv);
    setUpWindowBench();

    const QString folder = QStringLiteral(ORVEL_BENCH_CACHE_DIR "/timedock%1").arg(g_block);
    QDir().mkpath(folder);
    const QString gridPath = QDir(folder).filePath(QStringLiteral("grid.x"));
    const QString qPath = QDir(folder).filePath(QStringLiteral("flow10.q"));
    std::printf("Writing the block into %s (once)...\n", qPrintable(folder));
    std::fflush(stdout);
    if (!cubeblock::write(gridPath, g_block, 3, false, 0) || !cubeblock::write(qPath, g_block, 5, true, 1))
        return 1;

    CMainWindow window;
    if (!showBenchWindow(window, g_size.width() + 400, g_size.height() + 300))
        return 1;
    g_window = &window;
    for (CDockWidget* dock : window.getDockWidgetList())
        dock->hide();
    if (!shapeDrawingArea(g_size)) {
        std::fprintf(stderr, "the drawing area is %d x %d, not %d x %d (a larger screen?)\n", drawer()->width(),
                     drawer()->height(), g_size.width(), g_size.height());
        return 1;
    }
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
    const int n = g_block;
    g_surface = new CSurfaceSelectable(1, id, view, itemId, DIRECTION_K, 1, IVector3D(1, 1, 1), IVector3D(n, n, n), true);
    g_surface->setDisplayType(DISPLAY_SHADED, false);
    g_surface->setScalarVariable(density, false);
    g_surface->m_nSweepMin = 1;
    g_surface->m_nSweepMax = n;
    g_surface->m_bSweepRangeSet = true;
    window.SlotAlignZPositive();
    window.SlotZoomToFit();
    QTest::qWait(200);
    std::printf("drawing area %d x %d, %d frames\n", drawer()->width(), drawer()->height(), g_frames);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("Sweep recording, %d frames at %d x %d (move, draw, capture, encode), best of 3 runs each:\n"
                "  drawing alone (move, draw):  %.1f fps\n"
                "  Orvel H.264:                 %.1f fps\n"
                "  ffmpeg libx264 from raw RGB: %.1f fps\n"
                "  Orvel QuickTime RLE:         %.1f fps\n"
                "  ffmpeg qtrle from raw RGB:   %.1f fps\n"
                "  recording time / (drawing + ffmpeg): H.264 %.2f, QuickTime RLE %.2f\n",
                g_frames, g_frameSize.width(), g_frameSize.height(), g_fps["draw"], g_fps["orvel h264"],
                g_fps["ffmpeg h264"], g_fps["orvel qtrle"], g_fps["ffmpeg qtrle"],
                costShare("orvel h264", "ffmpeg h264"), costShare("orvel qtrle", "ffmpeg qtrle"));
    SelectableManager()->removeSelectable(g_surface, true);
    SimulationManager()->removeSimulation(id, view);
    IDocumentGui::install(nullptr);
    return 0;
}
