// Playback through a transient Plot3D series: the time dock's Forward button
// in the real main window stepping through ten Q files of a 192³ block
// imported as a series, each step loading its level and drawing the block's
// six faces coloured by density (until the frame is finished), against the
// dock's 200 ms playback tick; VTK 9 stepping the same files (read, outer
// faces, coloured by density, rendered offscreen at the view's size) in the
// same run through bench/vtk_timesteps.py, and the ratio of the means.
// The files (about 3 GB) are written once into the bench cache folder.
// Needs an X display with GL (xvfb-run -a -s "-screen 0 1280x1024x24" bench_timedock)
// and python3-vtk9 for /usr/bin/python3.

#include "app/mainwindow.h"
#include "core/preferences.h"
#include "docks/timedock.h"
#include "modules/plot3d/misc.h"
#include "modules/plot3d/plot3dsimulation.h"
#include "selectables/selectablemanager.h"
#include "simulation/selectable.h"
#include "simulation/simulationmanager.h"
#include "variables/variablemanager.h"
#include "views/oglviewer.h"
#include "views/opengldrawer.h"
#include "cubeblock.h"
#include "vtkpeer.h"
#include "windowbench.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QtTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace
{
constexpr int kN = 192;
constexpr int kLevels = 10;
constexpr int kTickMs = 200;

CMainWindow* g_window = nullptr;
CTimeDock* g_dock = nullptr;
QString g_folder;
std::vector<double> g_orvel;
std::vector<double> g_vtk;

QString qPath(int level)
{
    return QDir(g_folder).filePath(QStringLiteral("flow%1.q").arg(level * 10));
}

bool writeBlock(const QString& path, int variables, bool q, int level)
{
    return cubeblock::write(path, kN, variables, q, level);
}

void finishFrame(COpenGLDrawer* drawer)
{
    drawer->makeCurrent();
    drawer->context()->functions()->glFinish();
    drawer->doneCurrent();
}

// One press of Forward: the dock sets the time code, the view loads the
// level and draws at once; timed until the frame is finished.
void BM_OrvelForward(benchmark::State& state)
{
    COpenGLDrawer* drawer = g_window->getOglViewerList().value(0)->m_pOglDrawer;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        g_dock->on_m_pForwardB_clicked();
        QApplication::processEvents();
        finishFrame(drawer);
        const double seconds = double(timer.nsecsElapsed()) * 1e-9;
        state.SetIterationTime(seconds);
        g_orvel.push_back(seconds);
    }
}

BENCHMARK(BM_OrvelForward)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kLevels);

void BM_VTKSteps(benchmark::State& state)
{
    COpenGLDrawer* drawer = g_window->getOglViewerList().value(0)->m_pOglDrawer;
    QStringList arguments{QDir(g_folder).filePath(QStringLiteral("grid.x")), QString::number(drawer->width()),
                          QString::number(drawer->height())};
    // The order the Orvel side went: from the last level round to the ninth.
    arguments << qPath(kLevels);
    for (int level = 1; level < kLevels; ++level)
        arguments << qPath(level);
    for (auto _ : state) {
        const QJsonObject result = vtkpeer::run(QStringLiteral(ORVEL_BENCH_DIR "/vtk_timesteps.py"), arguments);
        const QJsonArray steps = result.value(QStringLiteral("steps")).toArray();
        if (steps.size() != kLevels) {
            state.SkipWithError("VTK failed (is python3-vtk9 installed?)");
            return;
        }
        double total = 0;
        for (const QJsonValue& step : steps) {
            g_vtk.push_back(step.toDouble());
            total += step.toDouble();
        }
        state.SetIterationTime(total / kLevels);
        state.counters["cells"] = result.value(QStringLiteral("cells")).toDouble();
    }
}

BENCHMARK(BM_VTKSteps)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    setUpWindowBench();

    g_folder = QStringLiteral(ORVEL_BENCH_CACHE_DIR "/timedock%1").arg(kN);
    QDir().mkpath(g_folder);
    std::printf("Writing the series into %s (once)...\n", qPrintable(g_folder));
    std::fflush(stdout);
    if (!writeBlock(QDir(g_folder).filePath(QStringLiteral("grid.x")), 3, false, 0))
        return 1;
    for (int level = 1; level <= kLevels; ++level)
        if (!writeBlock(qPath(level), 5, true, level))
            return 1;

    CMainWindow window;
    if (!showBenchWindow(window))
        return 1;
    g_window = &window;
    g_dock = window.findChild<CTimeDock*>();
    const qint64 view = window.getActiveViewId();
    CPlot3DSimulation* simulation = addPlot3DSimulation(window, view, false);
    const qint64 id = simulation->getId();
    if (!importPlot3DBlock(simulation, QDir(g_folder).filePath(QStringLiteral("grid.x")), qPath(1), true)
        || simulation->getTimeCodeCount() != kLevels || !g_dock || g_dock->getSimulationId() != id) {
        std::fprintf(stderr, "the series was not imported as %d levels\n", kLevels);
        return 1;
    }
    // The six faces of the block, shaded and coloured by density.
    const qint64 density = VariableManager()->searchVariable(id, QStringLiteral("R"), POSITION_NODES);
    const QVector<ISelectable*> faces = SelectableManager()->getSelectableList(view, id, 8, false);
    for (ISelectable* face : faces) {
        face->setVisible(true, false);
        face->setDisplayType(DISPLAY_SHADED, false);
        face->setScalarVariable(density, false);
    }
    // The first draw shows the last level; Forward then wraps to the first.
    SimulationManager()->setSimulationTimeCode(view, id, simulation->TimeIndexToTimeCode(kLevels));
    COpenGLDrawer* drawer = window.getOglViewerList().value(0)->m_pOglDrawer;
    drawer->zoomToFit(DVector3D(0, 0, 0), DVector3D(1, 1, 1));
    drawer->repaint();
    finishFrame(drawer);
    std::printf("%d faces, density variable %lld\n", int(faces.size()), density);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const double orvel = mean(g_orvel), vtk = mean(g_vtk);
    std::printf("Forward through %d levels of a %d^3 Q series (load and first draw of each):\n"
                "  Orvel time dock: mean %.1f ms, slowest %.1f ms (%s the %d ms playback tick)\n"
                "  VTK 9:           mean %.1f ms, slowest %.1f ms\n"
                "  ratio Orvel / VTK (means): %.2f\n",
                kLevels, kN, orvel * 1e3, largest(g_orvel) * 1e3,
                largest(g_orvel) * 1e3 <= kTickMs ? "every step within" : "not every step within", kTickMs,
                vtk * 1e3, largest(g_vtk) * 1e3, vtk > 0 ? orvel / vtk : 0.0);
    SimulationManager()->removeSimulation(id, view);
    IDocumentGui::install(nullptr);
    return 0;
}
