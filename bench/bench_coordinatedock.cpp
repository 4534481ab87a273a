// Ticks of the coordinate-surface dock's sweep in the real main window: a
// 192^3 curved block (7.1 M points) imported from a Plot3D grid and Q file,
// an oblique coordinate surface cutting it, bound to the dock and sweeping;
// 30 ticks of the dock's animation timer, each timed from the tick (the
// plane advanced, the dock's refresh with the plane range over every node of
// its subject, the cut) until the view has finished drawing the new cut;
// VTK 9 cutting the same grid by the same planes and rendering each at the
// view's size (bench/vtk_coordinatedock.py) in the same run, and the ratio
// of the means. The goal is the timer's 33 ms a tick.
// The files are written once into the bench cache folder.
// Needs an X display with GL (xvfb-run -a -s "-screen 0 1280x1024x24" bench_coordinatedock)
// and python3-vtk9 for /usr/bin/python3.

#include "app/mainwindow.h"
#include "curvedblock.h"
#include "docks/coordinatesurfacedatadock.h"
#include "modules/plot3d/misc.h"
#include "modules/plot3d/plot3dsimulation.h"
#include "selectables/coordinatesurfaceselectable.h"
#include "selectables/selectablemanager.h"
#include "simulation/drawable.h"
#include "simulation/item.h"
#include "simulation/planeintersector.h"
#include "simulation/simulationmanager.h"
#include "views/oglviewer.h"
#include "views/opengldrawer.h"
#include "vtkpeer.h"
#include "windowbench.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace
{
constexpr int kN = 192;
constexpr int kTicks = 30;
constexpr double kGoal = 0.033;

CMainWindow* g_window = nullptr;
CCoordinateSurfaceDataDock* g_dock = nullptr;
CCoordinateSurfaceSelectable* g_surface = nullptr;
QString g_folder;
std::vector<double> g_offsets;
std::vector<double> g_orvel;
std::vector<double> g_vtk;
qint64 g_points = 0;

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

// Draws until the surface's clouds are cut for its plane and its arrays are
// prepared, the last frame finished.
void drawUntilShown()
{
    COpenGLDrawer* view = drawer();
    IDrawable* drawable = g_surface->getDrawableList(false).value(0);
    for (int n = 0; n < 10000; ++n) {
        QApplication::processEvents();
        view->repaint();
        finishFrame(view);
        if (g_surface->getIntersector()->getNotRefreshedPointCloudCount() == 0 && drawable
            && !drawable->isPrepareArrays())
            return;
    }
}

void BM_OrvelSweepTicks(benchmark::State& state)
{
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        g_dock->SlotAnimTimerUpdate();   // as the dock's timer runs it
        drawUntilShown();
        const double seconds = double(timer.nsecsElapsed()) * 1e-9;
        state.SetIterationTime(seconds);
        g_orvel.push_back(seconds);
        g_offsets.push_back(g_surface->getIntersector()->m_dPlaneOffset);
        g_points = g_surface->getIntersector()->getIntersectCount();
    }
    state.counters["cut points"] = double(g_points);
}

BENCHMARK(BM_OrvelSweepTicks)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kTicks);

void BM_VTKCuts(benchmark::State& state)
{
    const DVector3D n = g_surface->getIntersector()->m_planeNormal;
    QStringList arguments{QDir(g_folder).filePath(QStringLiteral("grid.x")),
                          QString::number(drawer()->width()), QString::number(drawer()->height()),
                          QString::number(n.x, 'g', 17), QString::number(n.y, 'g', 17),
                          QString::number(n.z, 'g', 17)};
    for (double offset : g_offsets)
        arguments << QString::number(offset, 'g', 17);
    for (auto _ : state) {
        const QJsonObject result = vtkpeer::run(QStringLiteral(ORVEL_BENCH_DIR "/vtk_coordinatedock.py"), arguments);
        const QJsonArray steps = result.value(QStringLiteral("steps")).toArray();
        if (steps.size() != int(g_offsets.size())) {
            state.SkipWithError("VTK failed (is python3-vtk9 installed?)");
            return;
        }
        double total = 0;
        for (const QJsonValue& step : steps) {
            g_vtk.push_back(step.toDouble());
            total += step.toDouble();
        }
        state.SetIterationTime(total / steps.size());
        state.counters["cut points"] = result.value(QStringLiteral("points")).toArray().last().toDouble();
    }
}

BENCHMARK(BM_VTKCuts)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    setUpWindowBench();

    g_folder = QStringLiteral(ORVEL_BENCH_CACHE_DIR "/coordinatedock%1").arg(kN);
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
    g_dock = window.findChild<CCoordinateSurfaceDataDock*>();
    const qint64 view = window.getActiveViewId();
    CPlot3DSimulation* simulation = addPlot3DSimulation(window, view);
    const qint64 id = simulation->getId();
    if (!importPlot3DBlock(simulation, gridFile, qFile) || !g_dock) {
        std::fprintf(stderr, "the block was not imported\n");
        return 1;
    }
    CItem* block = simulation->getItem(simulation->getItemIdList(0).value(0), -1);
    ISelectable* subject = block ? block->getMainSelectable(view) : nullptr;
    if (!subject) {
        std::fprintf(stderr, "the block has no selectable\n");
        return 1;
    }
    // Only the cut is drawn: the block's faces are hidden.
    for (qint64 mask : {8, 16})
        for (ISelectable* selectable : SelectableManager()->getSelectableList(view, id, mask, false))
            selectable->setVisible(false, false);
    g_surface = dynamic_cast<CCoordinateSurfaceSelectable*>(
        SelectableManager()->getSelectable(view, id, simulation->createCoordinateSurface(view, false)));
    g_surface->getIntersector()->setSubjectIdList({subject->getId()});
    g_surface->getIntersector()->setPlane(DVector3D(1.0, 0.6, 0.3), 0.5);
    g_surface->doubleClicked();
    if (g_dock->getSelectableId() != g_surface->getId()) {
        std::fprintf(stderr, "the dock did not bind the coordinate surface\n");
        return 1;
    }
    // Sweeping Ping-Pong at speed 8, the dock's own timer paused so that only
    // the timed ticks move the plane.
    g_dock->m_pAnimSpeedSB->setValue(8);
    g_dock->m_pAnimSweepModeCB->setCurrentIndex(1);
    g_dock->m_pAnimateCB->setCurrentIndex(1);
    g_dock->m_pAnimRecScopeCB->setCurrentIndex(1);
    g_dock->m_pAnimPauseB->click();
    drawer()->zoomToFit(DVector3D(0, 0, 0), DVector3D(1, 1, 1));
    drawUntilShown();
    std::printf("plane range %.4f to %.4f; %lld points\n", g_surface->m_dSweepMin, g_surface->m_dSweepMax, nodes);

    // Where a tick's time goes: the dock's refresh (with the plane range over
    // every node) and the cut alone, five times each.
    {
        CPlaneIntersector* plane = g_surface->getIntersector();
        QElapsedTimer timer;
        timer.start();
        for (int k = 0; k < 5; ++k)
            g_dock->updateData();
        const double refresh = double(timer.nsecsElapsed()) * 1e-9 / 5;
        timer.restart();
        for (int k = 0; k < 5; ++k) {
            plane->setPlane(plane->m_planeNormal, plane->m_dPlaneOffset + 0.01 * (k % 2 ? -1 : 1));
            plane->refreshPointClouds();
        }
        const double cut = double(timer.nsecsElapsed()) * 1e-9 / 5;
        timer.restart();
        for (int k = 0; k < 5; ++k)
            plane->calculatePlaneRange(plane->m_planeNormal);
        const double range = double(timer.nsecsElapsed()) * 1e-9 / 5;
        std::printf("a dock refresh %.1f ms (its plane range %.1f ms), a cut of the block %.1f ms\n", refresh * 1e3,
                    range * 1e3, cut * 1e3);
        drawUntilShown();
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const double orvel = mean(g_orvel), vtk = mean(g_vtk);
    std::printf("%d sweep ticks of an oblique coordinate surface through a %d^3 block (advance, dock refresh, cut, "
                "draw):\n"
                "  Orvel coordinate-surface dock: mean %.1f ms, slowest %.1f ms (goal %.0f ms a tick: %s)\n"
                "  VTK 9 cutter + render:         mean %.1f ms, slowest %.1f ms\n"
                "  ratio Orvel / VTK (means): %.2f\n",
                kTicks, kN, orvel * 1e3, largest(g_orvel) * 1e3, kGoal * 1e3, orvel <= kGoal ? "met" : "missed",
                vtk * 1e3, largest(g_vtk) * 1e3, vtk > 0 ? orvel / vtk : 0.0);
    g_surface->setAnimating(false);
    return 0;
}
