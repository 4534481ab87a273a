// The streamline dock in the real main window, two timings, each next to its
// peer in the same run:
// - Integrate from the dock with 100 seeds on the curved 192^3 block of
//   bench/curvedblock.h with bench_streamlines' velocity
//   (1, 0.2 sin(3x + z), 0.1 cos(2y)) and its seed line (x = 0.05, y = t,
//   z = 0.3 + 0.4 t, t from 0.1 to 0.9), both directions, 0.2 cells a step:
//   from the button to the lines drawn once (the frame finished), the
//   process's first Integrate and the median of warm ones; VTK 9's
//   vtkStreamTracer with the same settings and seeds plus an offscreen render
//   of its lines at the view's size (bench/vtk_streamlinedock.py), first and
//   warm alike. The goal is 0.1 s.
// - one XYZ seed typed into the entry row on that block (goal 100 ms), a
//   500 x 500 rectangle of 250,000 seeds added with the table rebuilt, and
//   coordinate-surface preview moves through the block (goal 33 ms) next to
//   VTK's vtkCutter and a render of the same planes (vtk_coordinatedock.py);
// - one animation tick of the 100 traced streaklines (the timer's slot and
//   the frame drawn) as lines and as tubes (goal 33 ms), next to VTK
//   rendering the same polylines and vtkTubeFilter tubes at the view's size
//   (vtk_streamlineanim.py), and a streamline pick over 1000 lines of
//   20,000 points through the dock's click (goal 16.7 ms), and 300 frames
//   recorded at 1920 x 1080 (qtrle, h264) next to ffmpeg -f rawvideo
//   encoding the same frames;
// - refreshSeedTable with 62,500 seeds, half of them outside the grid, over
//   three 100^3 blocks: the first refresh (every seed located, the found ones
//   stored with their cells) and a second one (the stored seeds shown as
//   they are, only those outside looked for again), with the document's hit
//   tests counted, next to one allHitTest per seed with the previous seed's
//   block as the hint, as the refresh starts its searches.
// The files are written once into the bench cache folder.
// Needs an X display with GL (xvfb-run -a -s "-screen 0 1280x1024x24" bench_streamlinedock)
// and python3-vtk9 for /usr/bin/python3.

#include "app/mainwindow.h"
#include "curvedblock.h"
#include "dialogs/screenshotdialog.h"
#include "docks/internal/streamlinedockform.h"
#include "docks/streamlinedatadock.h"
#include "modules/plot3d/misc.h"
#include "modules/plot3d/plot3dsimulation.h"
#include "modules/plot3d/support/plot3dfiles.h"
#include "render/multilinedrawable.h"
#include "selectables/coordinatesurfaceselectable.h"
#include "selectables/selectablemanager.h"
#include "selectables/streamlineselectable.h"
#include "simulation/planeintersector.h"
#include "simulation/simulationmanager.h"
#include "views/oglviewer.h"
#include "views/opengldrawer.h"
#include "vtkpeer.h"
#include "widgets/singleslider.h"
#include "windowbench.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QJsonArray>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QDoubleSpinBox>
#include <QTimer>
#include <QRandomGenerator>
#include <QTableWidget>
#include <QTextStream>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace
{
constexpr int kN = 192;
constexpr int kSeeds = 100;
constexpr int kWarm = 5;
constexpr double kGoal = 0.1;
constexpr int kTableBlock = 100;
constexpr int kTableSeeds = 62500;

// A Plot3D document that counts the hit tests asked of it.
class CCountingPlot3DSimulation : public CPlot3DSimulation
{
public:
    CItem* zoneHitTest(qint64 radius, double x, double y, double z, CItem* hintZone, qint64& cell,
                       double timeCode) override
    {
        ++m_nHitTests;
        return CPlot3DSimulation::zoneHitTest(radius, x, y, z, hintZone, cell, timeCode);
    }
    qint64 m_nHitTests = 0;
};

CMainWindow* g_window = nullptr;
CStreamlineDataDock* g_dock = nullptr;
QString g_folder;
std::vector<double> g_integrate;
std::vector<double> g_integrateClick;
qint64 g_linePoints = 0;
std::vector<double> g_refresh;
std::vector<qint64> g_refreshHitTests;
double g_hitTests = 0;

COpenGLDrawer* drawer()
{
    return g_window->getOglViewerList().value(0)->m_pOglDrawer;
}

// Draws until the streamline's lines have their arrays, the last frame
// finished (at most 500 frames).
void drawUntilShown(CStreamlineSelectable* streamline)
{
    COpenGLDrawer* view = drawer();
    IDrawable* lines = streamline->m_pLineDrawable;
    for (int n = 0; n < 500; ++n) {
        QApplication::processEvents();
        view->repaint();
        view->makeCurrent();
        view->context()->functions()->glFinish();
        view->doneCurrent();
        if (!lines || !(lines->isPrepareArrays() || lines->isDataRefresh()))
            return;
    }
    std::fprintf(stderr, "the lines were not drawn within 500 frames\n");
}

CStreamlineSelectable* boundStreamline(qint64 simulationId, qint64 view)
{
    auto* streamline = new CStreamlineSelectable(64, simulationId, view, -1, true);
    streamline->doubleClicked();
    return g_dock->getStreamline() == streamline ? streamline : nullptr;
}

// The velocity of bench_streamlines on the curved block, as a Q file (C
// binary, one block, doubles) with density 1.
bool writeFlow(int n, const QString& path)
{
    const size_t count = size_t(n) * n * n;
    std::vector<double> q(5 * count);
    size_t p = 0;
    for (int k = 0; k < n; ++k)
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i, ++p) {
                double c[3];
                curvedblock::point(n, i, j, k, c);
                const double u = 1.0, v = 0.2 * std::sin(3.0 * c[0] + c[2]), w = 0.1 * std::cos(2.0 * c[1]);
                q[p] = 1.0;
                q[count + p] = u;
                q[2 * count + p] = v;
                q[3 * count + p] = w;
                q[4 * count + p] = 1.0 / (1.4 * 0.4) + 0.5 * (u * u + v * v + w * w);
            }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const int32_t header[4] = {1, n, n, n};
    const double conditions[4] = {0.8, 2.0, 1.0e6, 0.0};
    file.write(reinterpret_cast<const char*>(header), sizeof(header));
    file.write(reinterpret_cast<const char*>(conditions), sizeof(conditions));
    return curvedblock::writeDoubles(file, q);
}

// Block b of the table's three: the curved 100^3 block moved by 1.2 b along x.
DVector3D tableNode(int b, qint64 i, qint64 j, qint64 k)
{
    double c[3];
    curvedblock::point(kTableBlock, int(i), int(j), int(k), c);
    return DVector3D(c[0] + 1.2 * b, c[1], c[2]);
}

// Cell centres of random cells of the three blocks, every other one moved
// above the grid (y + 2), in a fixed random order.
QVector<DVector3D> tableSeeds()
{
    QRandomGenerator random(62500);
    QVector<DVector3D> seeds;
    seeds.reserve(kTableSeeds);
    for (int n = 0; n < kTableSeeds; ++n) {
        const int b = int(random.bounded(3));
        const qint64 i = random.bounded(kTableBlock - 1), j = random.bounded(kTableBlock - 1),
                     k = random.bounded(kTableBlock - 1);
        DVector3D centre(0, 0, 0);
        for (int c = 0; c < 8; ++c)
            centre += tableNode(b, i + (c & 1), j + ((c >> 1) & 1), k + ((c >> 2) & 1));
        centre = centre * 0.125;
        if (n % 2)
            centre.y += 2.0;
        seeds.append(centre);
    }
    return seeds;
}

CStreamlineSelectable* g_lines = nullptr;

void BM_DockIntegrate(benchmark::State& state)
{
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        g_dock->ui->m_pIntegrateB->click();
        g_integrateClick.push_back(double(timer.nsecsElapsed()) * 1e-9);
        drawUntilShown(g_lines);
        const double seconds = double(timer.nsecsElapsed()) * 1e-9;
        state.SetIterationTime(seconds);
        g_integrate.push_back(seconds);
    }
    g_linePoints = 0;
    for (const CStreamlineSelectable::Line& line : g_lines->m_pLineDrawable->getStreamlines())
        g_linePoints += line.size();
    state.counters["line points"] = double(g_linePoints);
}

BENCHMARK(BM_DockIntegrate)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1 + kWarm);

// Draws one frame of the view and waits for it to finish.
void drawFrame()
{
    COpenGLDrawer* view = drawer();
    QApplication::processEvents();
    view->repaint();
    view->makeCurrent();
    view->context()->functions()->glFinish();
    view->doneCurrent();
}

std::vector<double> g_tickLines, g_tickTubes;

// One animation tick of the 100 streaklines traced through the 192^3 block:
// the timer's slot (the ticks advanced, the view scheduled) and the frame
// drawn, as lines (argument 0) and as tubes (1).
void BM_AnimationTick(benchmark::State& state)
{
    const bool tubes = state.range(0) == 1;
    g_lines->doubleClicked();
    CMultiLineDrawable* lines = g_lines->m_pLineDrawable;
    lines->m_bTubeMode = tubes;
    lines->m_nAnimationType = 1;
    lines->clearDisplayLists();
    lines->invalidateGeometry();
    lines->setAnimating(true);
    drawUntilShown(g_lines);
    drawFrame();
    std::vector<double>& kept = tubes ? g_tickTubes : g_tickLines;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        g_dock->SlotAnimTimerUpdate();
        drawFrame();
        const double seconds = double(timer.nsecsElapsed()) * 1e-9;
        state.SetIterationTime(seconds);
        kept.push_back(seconds);
    }
    lines->setAnimating(false);
    lines->m_nAnimationType = 0;
    lines->m_bTubeMode = false;
    lines->clearDisplayLists();
    lines->invalidateGeometry();
}

BENCHMARK(BM_AnimationTick)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

double g_vtkTickLines = 0, g_vtkTickTubes = 0;

// VTK rendering the same lines, as polylines and as tubes of the drawable's
// radius, at the view's size.
void BM_VTKRenderLines(benchmark::State& state)
{
    const QString path = QDir(g_folder).filePath(QStringLiteral("lines.txt"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            state.SkipWithError("the lines were not written");
            return;
        }
        QTextStream out(&file);
        out.setRealNumberPrecision(17);
        for (const CStreamlineSelectable::Line& line : g_lines->m_pLineDrawable->getStreamlines()) {
            for (const SStreamlinePoint& p : line)
                out << p.position.x << ' ' << p.position.y << ' ' << p.position.z << '\n';
            out << '\n';
        }
    }
    const QStringList arguments{path, QString::number(drawer()->width()), QString::number(drawer()->height()),
                                QStringLiteral("20"),
                                QString::number(g_lines->m_pLineDrawable->tubeRadius(0.6), 'g', 17)};
    for (auto _ : state) {
        const QJsonObject result = vtkpeer::run(QStringLiteral(ORVEL_BENCH_DIR "/vtk_streamlineanim.py"), arguments);
        if (!result.contains(QStringLiteral("lines"))) {
            state.SkipWithError("VTK failed (is python3-vtk9 installed?)");
            return;
        }
        g_vtkTickLines = result.value(QStringLiteral("lines")).toDouble();
        g_vtkTickTubes = result.value(QStringLiteral("tubes")).toDouble();
        state.SetIterationTime(g_vtkTickLines);
    }
}

BENCHMARK(BM_VTKRenderLines)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

std::vector<double> g_picks;
qint64 g_pickPoints = 0;

// A streamline pick over 1000 lines of 20,000 points each (the view's
// projection of every point), through the dock's click; goal 16.7 ms.
void BM_PickOverManyLines(benchmark::State& state)
{
    CStreamlineSelectable* many = boundStreamline(g_lines->getSimulationId(), g_lines->getViewId());
    if (!many) {
        state.SkipWithError("the dock did not bind the pick's streamline");
        return;
    }
    many->m_bShowSeeds = false;
    QVector<CStreamlineSelectable::Line> lines;
    QVector<DVector3D> seeds;
    lines.reserve(1000);
    for (int l = 0; l < 1000; ++l) {
        CStreamlineSelectable::Line line(20000);
        const double y = 0.05 + 0.9 * l / 999.0;
        for (int p = 0; p < line.size(); ++p) {
            const double t = double(p) / (line.size() - 1);
            line[p].position = DVector3D(t, y, 0.5 + 0.1 * std::sin(6.0 * t + y));
        }
        seeds.append(line.first().position);
        lines.append(line);
    }
    many->addSeeds(seeds);
    many->m_pLineDrawable->setStreamlines(lines);
    g_dock->refreshSeedTable();
    g_pickPoints = 1000LL * 20000;
    g_dock->ui->m_pPickStreamlineB->setChecked(true);
    COpenGLDrawer* view = drawer();
    int n = 0;
    for (auto _ : state) {
        view->m_ptMouse = QPoint(view->width() / 2 + (n % 7), view->height() / 2 + (n % 5));
        ++n;
        QElapsedTimer timer;
        timer.start();
        g_dock->handleMouseClick(DVector3D(0, 0, 0), IVector3D(-1, -1, -1));
        const double seconds = double(timer.nsecsElapsed()) * 1e-9;
        state.SetIterationTime(seconds);
        g_picks.push_back(seconds);
    }
    g_dock->ui->m_pPickStreamlineB->setChecked(false);
    SelectableManager()->removeSelectable(many, true);
}

BENCHMARK(BM_PickOverManyLines)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Answers the movie dialog while it lives: 1920 x 1080, the given file
// and codec, the dialog's bit rate and speed, as its save button hands them
// on.
struct SMovieAnswer
{
    QTimer timer;
    SMovieAnswer(const QString& path, int codec)
    {
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [path, codec] {
            auto* dialog = qobject_cast<CScreenshotDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            dialog->m_pImageWidthE->setValue(1920);
            dialog->m_sFileName = path;
            dialog->m_nFilterIndex = codec;
            // 1920 x 1080 whatever the view's shape.
            dialog->m_imageSize = QSize(1920, 1080);
            dialog->m_dPlaybackSpeed = dialog->m_pPlaybackSpeedE->value();
            dialog->m_nBitRate = qint64(dialog->m_pBitRateE->value() * 1000000.0);
            dialog->accept();
        });
        timer.start();
    }
};

struct SRecording
{
    double seconds = 0;
    double ffmpeg = 0;
    QString size;
};
SRecording g_recordQtrle, g_recordH264;

// Runs ffmpeg on the raw frames and returns its wall time, -1 when it fails.
double timeFFmpeg(const QStringList& arguments)
{
    QProcess process;
    QElapsedTimer timer;
    timer.start();
    process.start(QStringLiteral("ffmpeg"), arguments);
    if (!process.waitForFinished(600000) || process.exitCode() != 0)
        return -1;
    return double(timer.nsecsElapsed()) * 1e-9;
}

// 300 frames of the streaklines recorded by the dock at 1920 x 1080
// (argument: codec 4 qtrle, 0 h264), from the button to the file closed;
// then the same frames, pulled from the film as raw RGB, encoded by
// ffmpeg -f rawvideo into the same codec.
void BM_Record300Frames(benchmark::State& state)
{
    const int codec = int(state.range(0));
    g_lines->doubleClicked();
    CStreamlineDockForm* ui = g_dock->ui;
    ui->m_pAnimRecLoopCB->setChecked(false);
    ui->m_pAnimRecFramesSB->setValue(300);
    ui->m_pAnimRecSkipSB->setValue(1);
    ui->m_pAnimRecScopeCB->setCurrentIndex(0);
    ui->m_pAnimDisplayTypeCB->setCurrentIndex(1);
    const QString path = QDir(g_folder).filePath(codec == 4 ? QStringLiteral("frames.mov") : QStringLiteral("frames.mp4"));
    SRecording& kept = codec == 4 ? g_recordQtrle : g_recordH264;
    for (auto _ : state) {
        QFile::remove(path);
        SMovieAnswer answer(path, codec);
        QElapsedTimer timer;
        timer.start();
        ui->m_pAnimRecordB->click();
        kept.seconds = double(timer.nsecsElapsed()) * 1e-9;
        state.SetIterationTime(kept.seconds);
    }
    ui->m_pAnimDisplayTypeCB->setCurrentIndex(0);
    QProcess probe;
    probe.start(QStringLiteral("ffprobe"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"),
                                            QStringLiteral("v:0"), QStringLiteral("-count_frames"),
                                            QStringLiteral("-show_entries"),
                                            QStringLiteral("stream=width,height,nb_read_frames"),
                                            QStringLiteral("-of"), QStringLiteral("csv=p=0"), path});
    probe.waitForFinished(600000);
    kept.size = QString::fromUtf8(probe.readAllStandardOutput()).trimmed();
    const QStringList fields = kept.size.split(QLatin1Char(','));
    if (fields.size() < 2) {
        state.SkipWithError("ffprobe could not read the film");
        return;
    }
    const QString raw = QDir(g_folder).filePath(QStringLiteral("frames.rgb"));
    if (timeFFmpeg({QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-i"), path,
                    QStringLiteral("-f"), QStringLiteral("rawvideo"), QStringLiteral("-pix_fmt"), QStringLiteral("rgb24"),
                    raw}) < 0) {
        state.SkipWithError("ffmpeg could not pull the raw frames");
        return;
    }
    const QString out = QDir(g_folder).filePath(codec == 4 ? QStringLiteral("ffmpeg.mov") : QStringLiteral("ffmpeg.mp4"));
    kept.ffmpeg = timeFFmpeg({QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
                              QStringLiteral("rawvideo"), QStringLiteral("-pix_fmt"), QStringLiteral("rgb24"),
                              QStringLiteral("-s"), fields[0] + QLatin1Char('x') + fields[1], QStringLiteral("-r"),
                              QStringLiteral("24"), QStringLiteral("-i"), raw, QStringLiteral("-c:v"),
                              codec == 4 ? QStringLiteral("qtrle") : QStringLiteral("libx264"), out});
    QFile::remove(raw);
}

BENCHMARK(BM_Record300Frames)->Arg(4)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

double g_vtkFirst = 0, g_vtkWarm = 0;
qint64 g_vtkPoints = 0;

void BM_VTKStreamTracer(benchmark::State& state)
{
    const QString seeds = QDir(g_folder).filePath(QStringLiteral("seeds.txt"));
    vtkpeer::writePoints(seeds, g_lines->getSeedList());
    const QStringList arguments{QDir(g_folder).filePath(QStringLiteral("grid.x")),
                                QDir(g_folder).filePath(QStringLiteral("flow.q")), seeds,
                                QString::number(drawer()->width()), QString::number(drawer()->height()),
                                QString::number(kWarm)};
    for (auto _ : state) {
        const QJsonObject result = vtkpeer::run(QStringLiteral(ORVEL_BENCH_DIR "/vtk_streamlinedock.py"), arguments);
        if (!result.contains(QStringLiteral("first"))) {
            state.SkipWithError("VTK failed (is python3-vtk9 installed?)");
            return;
        }
        g_vtkFirst = result.value(QStringLiteral("first")).toDouble();
        g_vtkWarm = result.value(QStringLiteral("warm")).toDouble();
        g_vtkPoints = qint64(result.value(QStringLiteral("points")).toDouble());
        state.SetIterationTime(g_vtkWarm);
        state.counters["line points"] = double(g_vtkPoints);
    }
}

BENCHMARK(BM_VTKStreamTracer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

CCountingPlot3DSimulation* g_blocks = nullptr;
CStreamlineSelectable* g_table = nullptr;
QVector<DVector3D> g_tableSeeds;

void BM_RefreshSeedTable(benchmark::State& state)
{
    if (!g_table) {
        g_table = boundStreamline(g_blocks->getId(), g_lines->getViewId());
        if (!g_table) {
            state.SkipWithError("the dock did not bind the table's streamline");
            return;
        }
        g_table->addSeeds(g_tableSeeds);
    }
    for (auto _ : state) {
        if (g_refresh.empty())
            // As a first refresh finds them: no seed with its cell yet.
            for (qint64 id : g_table->getSeedIdList())
                g_table->setSeedZoneIJK(id, -1, IVector3D(-1, -1, -1));
        const qint64 before = g_blocks->m_nHitTests;
        QElapsedTimer timer;
        timer.start();
        g_dock->refreshSeedTable();
        const double seconds = double(timer.nsecsElapsed()) * 1e-9;
        state.SetIterationTime(seconds);
        g_refresh.push_back(seconds);
        g_refreshHitTests.push_back(g_blocks->m_nHitTests - before);
    }
}

double g_removeTable = 0;

// The table's 62,500 seeds are not drawn in the steps after it: the
// streamline is deleted as the item panel deletes it (the listeners told,
// the window's actions refreshed), timed to the return.
void BM_RemoveTableStreamline(benchmark::State& state)
{
    for (auto _ : state)
        if (g_table) {
            QElapsedTimer timer;
            timer.start();
            SelectableManager()->removeSelectable(g_table, true);
            g_removeTable = double(timer.nsecsElapsed()) * 1e-9;
            g_table = nullptr;
        }
}

BENCHMARK(BM_RefreshSeedTable)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_AllHitTestPerSeed(benchmark::State& state)
{
    const double timeCode = SimulationManager()->getSimulationTimeCode(g_table->getViewId(), g_blocks->getId(), false);
    qint64 found = 0;
    for (auto _ : state) {
        found = 0;
        CBlock* hint = nullptr;
        QElapsedTimer timer;
        timer.start();
        for (const DVector3D& p : g_tableSeeds) {
            qint64 cell = -1;
            if (CBlock* block = g_blocks->allHitTest(5, p.x, p.y, p.z, hint, &cell, timeCode)) {
                hint = block;
                ++found;
            }
        }
        const double seconds = double(timer.nsecsElapsed()) * 1e-9;
        state.SetIterationTime(seconds);
        g_hitTests = seconds;
    }
    state.counters["found"] = double(found);
}

BENCHMARK(BM_AllHitTestPerSeed)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RemoveTableStreamline)->Iterations(1);

// Answers the next question box Yes while it lives (the seed guard asks
// before 250,000 seeds).
struct SYesAnswerer
{
    QTimer timer;
    SYesAnswerer()
    {
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                if (QAbstractButton* yes = box->button(QMessageBox::Yes))
                    yes->click();
        });
        timer.start();
    }
};

std::vector<double> g_oneSeed;
double g_plane = 0;
qint64 g_planeSeeds = 0;
std::vector<double> g_previewMoves;
std::vector<double> g_previewOffsets;
qint64 g_previewPoints = 0;

// One seed typed into the entry row of the 192^3 block's streamline: the
// add, the table and the dock's refresh with the rectangle's extents over
// every node, drawn.
void BM_OneSeedOnTheBlock(benchmark::State& state)
{
    g_lines->doubleClicked();
    int n = 0;
    for (auto _ : state) {
        g_dock->ui->m_pAddPointE->setText(QStringLiteral("0.5 %1 0.5").arg(0.3 + 0.01 * n++));
        QElapsedTimer timer;
        timer.start();
        g_dock->on_m_pAddSeedB_clicked();
        drawUntilShown(g_lines);
        const double seconds = double(timer.nsecsElapsed()) * 1e-9;
        state.SetIterationTime(seconds);
        g_oneSeed.push_back(seconds);
    }
}

BENCHMARK(BM_OneSeedOnTheBlock)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The rectangle page's 500 x 500 seeds on the plane Z = 0.5 of the block:
// the guard's question answered, the seeds added and the table rebuilt with
// every seed located.
void BM_PlaneOf250000Seeds(benchmark::State& state)
{
    CStreamlineSelectable* plane = boundStreamline(g_lines->getSimulationId(), g_lines->getViewId());
    if (!plane) {
        state.SkipWithError("the dock did not bind the plane's streamline");
        return;
    }
    // Software GL draws 250,000 seed spheres for seconds a frame: they are
    // not shown, the seeding and the table are what is timed.
    plane->m_bShowSeeds = false;
    g_dock->ui->m_pSeedMethodCB->setCurrentIndex(3);
    g_dock->ui->m_pChoosePlaneCB->setCurrentIndex(0);
    for (auto _ : state) {
        g_dock->ui->m_pSeedMethodCB->setCurrentIndex(3);
        g_dock->ui->m_pMDirectionStartE_2->setText(QStringLiteral("0.1"));
        g_dock->ui->m_pMDirectionEndE_2->setText(QStringLiteral("0.9"));
        g_dock->ui->m_pNDirectionStartE_2->setText(QStringLiteral("0.1"));
        g_dock->ui->m_pNDirectionEndE_2->setText(QStringLiteral("0.9"));
        g_dock->ui->m_pConstantDirE->setText(QStringLiteral("0.5"));
        g_dock->ui->m_pRectangleNRowsE->setText(QStringLiteral("500"));
        g_dock->ui->m_pRectangleNColsE->setText(QStringLiteral("500"));
        SYesAnswerer yes;
        QElapsedTimer timer;
        timer.start();
        g_dock->on_m_pRectangeAddSeedsB_clicked();
        const double seconds = double(timer.nsecsElapsed()) * 1e-9;
        state.SetIterationTime(seconds);
        g_plane = seconds;
        g_planeSeeds = plane->getSeedCount();
    }
    state.counters["seeds"] = double(g_planeSeeds);
    g_dock->ui->m_pSeedMethodCB->setCurrentIndex(0);
    // Its 250,000 seeds are not drawn in the steps after it.
    SelectableManager()->removeSelectable(plane, true);
}

BENCHMARK(BM_PlaneOf250000Seeds)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// Moves of the coordinate-surface preview through the block (a slider
// report, the cut, the frame drawn).
void BM_CoordinateSurfacePreviewMove(benchmark::State& state)
{
    CStreamlineSelectable* streamline = boundStreamline(g_lines->getSimulationId(), g_lines->getViewId());
    if (!streamline) {
        state.SkipWithError("the dock did not bind a streamline");
        return;
    }
    g_dock->ui->m_pSeedMethodCB->setCurrentIndex(5);
    CCoordinateSurfaceSelectable* preview = g_dock->m_pCoordSurfacePreview;
    if (!preview) {
        state.SkipWithError("no coordinate-surface preview");
        return;
    }
    COpenGLDrawer* view = drawer();
    int n = 0;
    for (auto _ : state) {
        const double offset = 0.2 + 0.02 * n++;
        QElapsedTimer timer;
        timer.start();
        emit g_dock->ui->m_pSSPlaneSlider->Changed(offset);
        IDrawable* drawable = preview->getDrawableList(false).value(0);
        for (int frame = 0; frame < 500; ++frame) {
            QApplication::processEvents();
            view->repaint();
            view->makeCurrent();
            view->context()->functions()->glFinish();
            view->doneCurrent();
            if (preview->getIntersector()->getNotRefreshedPointCloudCount() == 0 && drawable
                && !drawable->isPrepareArrays())
                break;
        }
        const double seconds = double(timer.nsecsElapsed()) * 1e-9;
        state.SetIterationTime(seconds);
        g_previewMoves.push_back(seconds);
        g_previewOffsets.push_back(offset);
        g_previewPoints = preview->getIntersector()->getIntersectCount();
    }
    state.counters["cut points"] = double(g_previewPoints);
    g_dock->ui->m_pSeedMethodCB->setCurrentIndex(0);
}

BENCHMARK(BM_CoordinateSurfacePreviewMove)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

std::vector<double> g_vtkCuts;

void BM_VTKCutterMoves(benchmark::State& state)
{
    QStringList arguments{QDir(g_folder).filePath(QStringLiteral("grid.x")), QString::number(drawer()->width()),
                          QString::number(drawer()->height()), QStringLiteral("1"), QStringLiteral("0"),
                          QStringLiteral("0")};
    for (double offset : g_previewOffsets)
        arguments << QString::number(offset, 'g', 17);
    for (auto _ : state) {
        const QJsonObject result = vtkpeer::run(QStringLiteral(ORVEL_BENCH_DIR "/vtk_coordinatedock.py"), arguments);
        const QJsonArray steps = result.value(QStringLiteral("steps")).toArray();
        if (steps.size() != int(g_previewOffsets.size()) || steps.isEmpty()) {
            state.SkipWithError("VTK failed (is python3-vtk9 installed?)");
            return;
        }
        double total = 0;
        for (const QJsonValue& step : steps) {
            g_vtkCuts.push_back(step.toDouble());
            total += step.toDouble();
        }
        state.SetIterationTime(total / steps.size());
        state.counters["cut points"] = result.value(QStringLiteral("points")).toArray().last().toDouble();
    }
}

BENCHMARK(BM_VTKCutterMoves)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    setUpWindowBench();

    g_folder = QStringLiteral(ORVEL_BENCH_CACHE_DIR "/streamlinedock%1").arg(kN);
    QDir().mkpath(g_folder);
    const QString gridFile = QDir(g_folder).filePath(QStringLiteral("grid.x"));
    const QString qFile = QDir(g_folder).filePath(QStringLiteral("flow.q"));
    const QString tableFile = QDir(g_folder).filePath(QStringLiteral("three.x"));
    const qint64 nodes = qint64(kN) * kN * kN;
    const QVector<IVector3D> tableDims(3, IVector3D(kTableBlock, kTableBlock, kTableBlock));
    std::printf("Writing the blocks into %s (once)...\n", qPrintable(g_folder));
    std::fflush(stdout);
    double centre[3];
    if ((QFileInfo(gridFile).size() != 16 + 24 * nodes && !curvedblock::writeGrid(kN, gridFile, centre))
        || (QFileInfo(qFile).size() != 48 + 40 * nodes && !writeFlow(kN, qFile))
        || (!QFileInfo::exists(tableFile) && !plot3dfiles::writeGrid(tableFile, tableDims, tableNode))) {
        std::fprintf(stderr, "the files were not written\n");
        return 1;
    }

    CMainWindow window;
    if (!showBenchWindow(window))
        return 1;
    g_window = &window;
    g_dock = window.findChild<CStreamlineDataDock*>();
    const qint64 view = window.getActiveViewId();
    CPlot3DSimulation* simulation = addPlot3DSimulation(window, view);
    if (!g_dock || !importPlot3DBlock(simulation, gridFile, qFile)) {
        std::fprintf(stderr, "the block was not imported\n");
        return 1;
    }
    // Only the lines and seeds are drawn: the block's faces are hidden.
    for (qint64 mask : {8, 16})
        for (ISelectable* selectable : SelectableManager()->getSelectableList(view, simulation->getId(), mask, false))
            selectable->setVisible(false, false);
    g_lines = boundStreamline(simulation->getId(), view);
    if (!g_lines) {
        std::fprintf(stderr, "the dock did not bind the streamline\n");
        return 1;
    }
    QVector<DVector3D> seeds;
    for (int s = 0; s < kSeeds; ++s) {
        const double t = 0.1 + 0.8 * s / (kSeeds - 1);
        seeds.append(DVector3D(0.05, t, 0.3 + 0.4 * t));
    }
    g_lines->addSeeds(seeds);
    g_dock->updateData();
    drawer()->zoomToFit(DVector3D(0, 0, 0), DVector3D(1, 1, 1));
    drawUntilShown(g_lines);

    // The three blocks of the table in a document of their own, in the same view.
    g_blocks = new CCountingPlot3DSimulation;
    SimulationManager()->addSimulation(g_blocks, view);
    CDataPack grid = CMisc::getFileInfo(tableFile);
    grid.setParameter(QStringLiteral("FileIndexList"), QVector<long long>{0, 1, 2}, QVector<long long>());
    if (!g_blocks->updateComputationalData(grid, CDataPack(), {}, false, false)) {
        std::fprintf(stderr, "the three blocks were not imported\n");
        return 1;
    }
    g_tableSeeds = tableSeeds();

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::vector<double> warm(g_integrate.begin() + (g_integrate.empty() ? 0 : 1), g_integrate.end());
    std::sort(warm.begin(), warm.end());
    const double first = g_integrate.empty() ? 0.0 : g_integrate.front();
    const double median = warm.empty() ? 0.0 : warm[warm.size() / 2];
    std::printf("Integrate with %d seeds on the curved %d^3 block, button to lines drawn (%lld line points; "
                "VTK %lld):\n"
                "  first call: Orvel dock %.1f ms, VTK 9 vtkStreamTracer + render %.1f ms, ratio VTK / Orvel %.2f\n"
                "  warm (median of %d): Orvel dock %.1f ms (goal %.0f ms: %s), VTK %.1f ms, ratio VTK / Orvel %.2f\n",
                kSeeds, kN, g_linePoints, g_vtkPoints, first * 1e3, g_vtkFirst * 1e3,
                first > 0 ? g_vtkFirst / first : 0.0, kWarm, median * 1e3, kGoal * 1e3,
                median <= kGoal ? "met" : "missed", g_vtkWarm * 1e3, median > 0 ? g_vtkWarm / median : 0.0);
    std::printf("  of which the click (integration and hand-over, no frame): first %.1f ms, warm mean %.1f ms\n",
                g_integrateClick.empty() ? 0.0 : g_integrateClick.front() * 1e3,
                g_integrateClick.size() > 1
                    ? mean(std::vector<double>(g_integrateClick.begin() + 1, g_integrateClick.end())) * 1e3
                    : 0.0);
    if (g_refresh.size() == 2)
        std::printf("refreshSeedTable with %d seeds (half outside) over three %d^3 blocks:\n"
                    "  first refresh %.1f ms with %lld hit tests; again %.1f ms with %lld hit tests\n"
                    "  one allHitTest per seed (previous block as hint): %.1f ms; first refresh / hit tests %.2f\n",
                    kTableSeeds, kTableBlock, g_refresh[0] * 1e3, g_refreshHitTests[0], g_refresh[1] * 1e3,
                    g_refreshHitTests[1], g_hitTests * 1e3, g_hitTests > 0 ? g_refresh[0] / g_hitTests : 0.0);
    if (g_removeTable > 0)
        std::printf("the streamline of the table's %d seeds deleted (listeners told, no frame of it drawn): %.1f ms\n",
                    kTableSeeds, g_removeTable * 1e3);
    if (!g_oneSeed.empty()) {
        std::vector<double> sorted = g_oneSeed;
        std::sort(sorted.begin(), sorted.end());
        std::printf("one XYZ seed added on the %lld-node block (add, table, dock refresh with the extents, drawn): "
                    "median of %zu %.1f ms (goal 100 ms: %s), slowest %.1f ms\n",
                    nodes, sorted.size(), sorted[sorted.size() / 2] * 1e3,
                    sorted[sorted.size() / 2] <= 0.1 ? "met" : "missed", sorted.back() * 1e3);
    }
    std::printf("a 500 x 500 rectangle of seeds (%lld seeds) added and the table rebuilt with their cells: %.1f ms\n",
                g_planeSeeds, g_plane * 1e3);
    const auto medianOf = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    if (!g_tickLines.empty() || !g_tickTubes.empty())
        std::printf("one animation tick of the %d streaklines (slot and frame drawn), median of %zu, goal 33 ms:\n"
                    "  lines: Orvel %.1f ms, VTK 9 render of the same polylines %.1f ms, ratio VTK / Orvel %.2f\n"
                    "  tubes: Orvel %.1f ms, VTK 9 render of vtkTubeFilter tubes %.1f ms, ratio VTK / Orvel %.2f\n",
                    kSeeds, g_tickLines.size(), medianOf(g_tickLines) * 1e3, g_vtkTickLines * 1e3,
                    medianOf(g_tickLines) > 0 ? g_vtkTickLines / medianOf(g_tickLines) : 0.0,
                    medianOf(g_tickTubes) * 1e3, g_vtkTickTubes * 1e3,
                    medianOf(g_tickTubes) > 0 ? g_vtkTickTubes / medianOf(g_tickTubes) : 0.0);
    for (const auto& [name, recording] : {std::make_pair("qtrle", &g_recordQtrle), std::make_pair("h264", &g_recordH264)})
        if (recording->seconds > 0)
            std::printf("300 streakline frames recorded by the dock (%s; width,height,frames %s): %.1f s; "
                        "ffmpeg -f rawvideo encoding the same frames: %.1f s; ratio ffmpeg / Orvel %.2f\n",
                        name, qPrintable(recording->size), recording->seconds, recording->ffmpeg,
                        recording->ffmpeg / recording->seconds);
    if (!g_picks.empty())
        std::printf("a streamline pick over 1000 lines of 20,000 points (%lld points): median %.1f ms (goal 16.7 ms: "
                    "%s), slowest %.1f ms\n",
                    g_pickPoints, medianOf(g_picks) * 1e3, medianOf(g_picks) <= 0.0167 ? "met" : "missed",
                    largest(g_picks) * 1e3);
    const double moves = mean(g_previewMoves), cuts = mean(g_vtkCuts);
    std::printf("%zu coordinate-surface preview moves on the %d^3 block (report, cut, drawn; %lld cut points):\n"
                "  Orvel dock: mean %.1f ms, slowest %.1f ms (goal 33 ms: %s)\n"
                "  VTK 9 vtkCutter + render: mean %.1f ms, slowest %.1f ms; ratio VTK / Orvel (means) %.2f\n",
                g_previewMoves.size(), kN, g_previewPoints, moves * 1e3, largest(g_previewMoves) * 1e3,
                moves <= 0.033 ? "met" : "missed", cuts * 1e3, largest(g_vtkCuts) * 1e3,
                moves > 0 ? cuts / moves : 0.0);
    return 0;
}
