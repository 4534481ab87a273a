// Moves of the iso-surface dock's value slider in the real main window: a
// 192^3 curved block (7.1 M points) imported from a Plot3D grid and Q file,
// an iso-surface of its density bound to the dock, and 30 drags of the
// slider's handle to levels across the density's range, each timed from the
// handle's move until the view has cut the block anew and finished drawing
// the surface; VTK 9 contouring the same grid and values at the same levels
// and rendering each at the view's size (bench/vtk_isodock.py) in the same
// run, and the ratio of the means. The goal is at most 0.1 s a move.
// The files are written once into the bench cache folder.
// Needs an X display with GL (xvfb-run -a -s "-screen 0 1280x1024x24" bench_isodock)
// and python3-vtk9 for /usr/bin/python3.

#include "app/mainwindow.h"
#include "curvedblock.h"
#include "docks/isosurfacedatadock.h"
#include "modules/plot3d/misc.h"
#include "modules/plot3d/plot3dsimulation.h"
#include "selectables/isosurfaceselectable.h"
#include "selectables/selectablemanager.h"
#include "simulation/drawable.h"
#include "simulation/simulationmanager.h"
#include "variables/variablemanager.h"
#include "views/oglviewer.h"
#include "views/opengldrawer.h"
#include "vtkpeer.h"
#include "widgets/singleslider.h"
#include "windowbench.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QtTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace
{
constexpr int kN = 192;
constexpr int kMoves = 30;
constexpr double kGoal = 0.1;

CMainWindow* g_window = nullptr;
CISOSurfaceDataDock* g_dock = nullptr;
CISOSurfaceSelectable* g_iso = nullptr;
QString g_folder;
std::vector<double> g_levels;
std::vector<double> g_orvel;
std::vector<double> g_vtk;

COpenGLDrawer* drawer()
{
    return g_window->getOglViewerList().value(0)->m_pOglDrawer;
}

void finishFrame(COpenGLDrawer* view)
{
    view->makeCurrent();
    view->context()->functions()->glFinish();
    view->doneCurrent();
}

// Draws until the iso-surface's clouds are cut for its value and its arrays
// are prepared, the last frame finished.
void drawUntilShown()
{
    COpenGLDrawer* view = drawer();
    IDrawable* drawable = g_iso->getDrawableList(false).value(0);
    for (int n = 0; n < 10000; ++n) {
        QApplication::processEvents();
        view->repaint();
        finishFrame(view);
        if (g_iso->getNotRefreshedPointCloudCount() == 0 && drawable && !drawable->isPrepareArrays())
            return;
    }
}

void BM_OrvelSliderMoves(benchmark::State& state)
{
    size_t move = 0;
    for (auto _ : state) {
        const double level = g_levels[move++ % g_levels.size()];
        QElapsedTimer timer;
        timer.start();
        emit g_dock->m_pValueSlider->Changed(level);   // as the handle's drag reports it
        drawUntilShown();
        const double seconds = double(timer.nsecsElapsed()) * 1e-9;
        state.SetIterationTime(seconds);
        g_orvel.push_back(seconds);
    }
}

BENCHMARK(BM_OrvelSliderMoves)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kMoves);

void BM_VTKContours(benchmark::State& state)
{
    QStringList arguments{QDir(g_folder).filePath(QStringLiteral("grid.x")),
                          QDir(g_folder).filePath(QStringLiteral("flow.q")), QString::number(drawer()->width()),
                          QString::number(drawer()->height())};
    for (double level : g_levels)
        arguments << QString::number(level, 'g', 17);
    for (auto _ : state) {
        const QJsonObject result = vtkpeer::run(QStringLiteral(ORVEL_BENCH_DIR "/vtk_isodock.py"), arguments);
        const QJsonArray steps = result.value(QStringLiteral("steps")).toArray();
        if (steps.size() != kMoves) {
            state.SkipWithError("VTK failed (is python3-vtk9 installed?)");
            return;
        }
        double total = 0;
        for (const QJsonValue& step : steps) {
            g_vtk.push_back(step.toDouble());
            total += step.toDouble();
        }
        state.SetIterationTime(total / kMoves);
        state.counters["triangles"] = result.value(QStringLiteral("triangles")).toArray().first().toDouble();
    }
}

BENCHMARK(BM_VTKContours)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    setUpWindowBench();

    g_folder = QStringLiteral(ORVEL_BENCH_CACHE_DIR "/isodock%1").arg(kN);
    QDir().mkpath(g_folder);
    const QString gridFile = QDir(g_folder).filePath(QStringLiteral("grid.x"));
    const QString qFile = QDir(g_folder).filePath(QStringLiteral("flow.q"));
    const qint64 nodes = qint64(kN) * kN * kN;
    std::printf("Writing the block into %s (once)...\n", qPrintable(g_folder));
    std::fflush(stdout);
    if (!curvedblock::writeOnce(kN, gridFile, qFile))
        return 1;

    CMainWindow window;
    if (!showBenchWindow(window))
        return 1;
    g_window = &window;
    g_dock = window.findChild<CISOSurfaceDataDock*>();
    const qint64 view = window.getActiveViewId();
    CPlot3DSimulation* simulation = addPlot3DSimulation(window, view);
    const qint64 id = simulation->getId();
    if (!importPlot3DBlock(simulation, gridFile, qFile) || !g_dock) {
        std::fprintf(stderr, "the block was not imported\n");
        return 1;
    }
    // Only the iso-surface is drawn: the block's faces are hidden.
    for (qint64 mask : {8, 16})
        for (ISelectable* selectable : SelectableManager()->getSelectableList(view, id, mask, false))
            selectable->setVisible(false, false);
    const qint64 density = VariableManager()->searchVariable(id, QStringLiteral("R"), POSITION_NODES);
    g_iso = dynamic_cast<CISOSurfaceSelectable*>(
        SelectableManager()->getSelectable(view, id, simulation->createISOSurface(view, false)));
    g_iso->setItemIdList(simulation->getItemIdList(0));
    g_iso->setISOVariable(density);
    g_iso->setScalarVariable(density, false);
    g_iso->doubleClicked();
    if (g_dock->getISOSurfaceId() != g_iso->getId()) {
        std::fprintf(stderr, "the dock did not bind the iso-surface\n");
        return 1;
    }
    const double low = g_dock->m_pValueSlider->getHandleValue(-1);
    const double high = g_dock->m_pValueSlider->getHandleValue(1);
    // Levels up across the inner 90% of the range and back down between them.
    for (int n = 0; n < kMoves; ++n) {
        const double step = 1.0 / (kMoves / 2 - 1);
        const double t = n < kMoves / 2 ? n * step : (kMoves - 1 - n) * step - 0.5 * step;
        g_levels.push_back(low + (high - low) * (0.05 + 0.9 * t));
    }
    drawer()->zoomToFit(DVector3D(0, 0, 0), DVector3D(1, 1, 1));
    drawUntilShown();
    std::printf("density %.4f to %.4f; %lld points\n", low, high, nodes);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const double orvel = mean(g_orvel), vtk = mean(g_vtk);
    std::printf("%d moves of the iso value through the dock on a %d^3 block (cut and draw of each):\n"
                "  Orvel iso-surface dock: mean %.1f ms, slowest %.1f ms (goal %.0f ms a move: %s)\n"
                "  VTK 9 contour + render: mean %.1f ms, slowest %.1f ms\n"
                "  ratio Orvel / VTK (means): %.2f\n",
                kMoves, kN, orvel * 1e3, largest(g_orvel) * 1e3, kGoal * 1e3, orvel <= kGoal ? "met" : "missed",
                vtk * 1e3, largest(g_vtk) * 1e3, vtk > 0 ? orvel / vtk : 0.0);
    // The first move also sets up what later moves reuse (buffers, scratch):
    // the moves after it show what a user dragging the handle meets.
    std::vector<double> later(g_orvel.begin() + (g_orvel.empty() ? 0 : 1), g_orvel.end());
    std::sort(later.begin(), later.end());
    if (!g_orvel.empty() && !later.empty())
        std::printf("  Orvel first move %.1f ms; the other %zu: median %.1f ms, slowest %.1f ms\n", g_orvel.front() * 1e3,
                    later.size(), later[later.size() / 2] * 1e3, later.back() * 1e3);
    SimulationManager()->removeSimulation(id, view);
    IDocumentGui::install(nullptr);
    return 0;
}
