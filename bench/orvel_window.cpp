// Orvel's side of bench/compare_window.py: interactive steps in the real
// main window under an X server, each timed from the user's action to the
// swapped frame that shows its result, in a fresh process. Prints one JSON
// object.
//
//   orvel_window sweep GRID Q TICKS   a Plot3D block and its Q file opened,
//                       an oblique coordinate surface through it bound to
//                       its dock and swept (Ping-Pong, speed 8): TICKS ticks
//                       of the dock's timer, each from the tick to the frame
//                       swapped; then TICKS ticks split into the tick itself
//                       (the plane moved, the dock refreshed), the cut, the
//                       array preparation, the new data's paint (the
//                       frame's paint less the same frame's paint again:
//                       the mesh lines' passes and the buffer written),
//                       the draw (that second paint) and the window's
//                       composition; the
//                       plane of each tick, for VTK to cut the same
//   orvel_window stream CASE SEEDS REPEATS   a saved case opened (the
//                       bundled sample case, say) or a Plot3D block and its
//                       Q file (CASE = GRID:Q), SEEDS seeds on a line
//                       through its first block given to a streamline bound
//                       to the dock, then the dock's Integrate clicked
//                       REPEATS + 1 times, each from the click to the frame
//                       swapped with the lines drawn (the one the click paints
//                       itself, where it does); the same seeds traced
//                       by the tracer alone (the data layer's share)
//   orvel_window trace CASE SEEDS REPEATS   the same case and seeds, the
//                       tracer alone first in the process once the case is
//                       open (the Integrate's bound), then REPEATS times
//   orvel_window iso GRID:Q STEPS   a Plot3D block and its Q file opened,
//                       an iso-surface made as the module's command makes
//                       it (the variable and value it starts with), bound
//                       to its dock; then the dock's value handle pressed
//                       and dragged by STEPS mouse moves across the inner
//                       80% of the slider, each from the move to the swapped
//                       frame that shows the surface cut at its value
//   orvel_window nodes GRID:Q TURNS   a Plot3D block and its Q file opened,
//                       the block selected and Display > Outline chosen, then
//                       Display > Nodes from the window's menu: from the
//                       command to the frame swapped with every face's nodes
//                       drawn (no display list left to build), with the
//                       longest stall of a 10 ms timer on the window's loop
//                       meanwhile; then TURNS turns of the view
//                       by 5 degrees, each to its swapped frame (the longest
//                       stall and the median frame)
//   orvel_window panes GRID:Q PANES TURNS   a Plot3D block and its Q file
//                       opened, the block selected and Display > Shaded
//                       chosen, the view split into PANES linked panes of
//                       the same view (as a pane's split command makes
//                       them), every pane drawn with its faces prepared;
//                       then TURNS camera turns of 3 degrees in the first
//                       pane, sent to the linked panes as a mouse turn
//                       sends it, each from the turn to the frame swapped
//                       by the last pane (the median and the slowest), with
//                       the longest stall of a 10 ms timer on the loop
//                       (with ORVEL_WINDOW_PICTURE=FILE the window is saved
//                       to FILE after the turns)
#include "app/application.h"
#include "app/mainwindow.h"
#include "app/startup.h"
#include "docks/coordinatesurfacedatadock.h"
#include "docks/internal/streamlinedockform.h"
#include "docks/isosurfacedatadock.h"
#include "docks/streamlinedatadock.h"
#include "model/grid.h"
#include "model/gridmanager.h"
#include "modules/plot3d/plot3dsimulation.h"
#include "render/multilinedrawable.h"
#include "selectables/coordinatesurfaceselectable.h"
#include "selectables/isosurfaceselectable.h"
#include "selectables/selectablemanager.h"
#include "selectables/streamlineselectable.h"
#include "simulation/drawable.h"
#include "simulation/item.h"
#include "simulation/planeintersector.h"
#include "simulation/simulationmanager.h"
#include "simulation/streamlinetracer.h"
#include "variables/variable.h"
#include "variables/variablemanager.h"
#include "views/oglviewer.h"
#include "views/opengldrawer.h"
#include "widgets/singleslider.h"
#include "widgets/sliderhandle.h"
#include "windowbench.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

CMainWindow* g_window = nullptr;

COpenGLDrawer* drawer()
{
    return g_window->getOglViewerList().value(0)->m_pOglDrawer;
}

double seconds(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) * 1e-9;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// When the last frame waited for ended its paint (the view's drawing, before
// the window composes it) and when it was swapped, in seconds from the wait's
// start.
struct SFrameTimes
{
    double painted = 0.0;
    double swapped = 0.0;
};

// Runs action (if any), then the event loop until the view swaps a frame
// painted once ready() holds (asked when each frame swaps); false after 60 s
// without one. A frame the action itself painted and swapped counts: the
// view is asked for another only when none came.
bool waitForFrame(const std::function<bool()>& ready, SFrameTimes* times = nullptr,
                  const std::function<void()>& action = {})
{
    COpenGLDrawer* view = drawer();
    bool shown = false;
    QElapsedTimer clock;
    clock.start();
    SFrameTimes frame;
    const QMetaObject::Connection painted =
        QObject::connect(view, &QOpenGLWidget::aboutToCompose, [&] { frame.painted = seconds(clock); });
    const QMetaObject::Connection swapped = QObject::connect(view, &QOpenGLWidget::frameSwapped, [&] {
        frame.swapped = seconds(clock);
        shown = shown || ready();
    });
    if (action)
        action();
    if (!shown)
        view->update();
    while (!shown && clock.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        if (!shown)
            view->update();
    }
    QObject::disconnect(painted);
    QObject::disconnect(swapped);
    if (times)
        *times = frame;
    return shown;
}

void printFigure(const char* name, const std::vector<double>& values, bool comma = true)
{
    std::printf("\"%s\": %.6f%s", name, median(values), comma ? ", " : "");
}

int sweep(const QString& gridFile, const QString& qFile, int ticks)
{
    CMainWindow window;
    if (!showBenchWindow(window))
        return 1;
    g_window = &window;
    auto* dock = window.findChild<CCoordinateSurfaceDataDock*>();
    const qint64 view = window.getActiveViewId();
    CPlot3DSimulation* simulation = addPlot3DSimulation(window, view);
    if (!dock || !importPlot3DBlock(simulation, gridFile, qFile)) {
        std::fprintf(stderr, "orvel_window: the block was not imported\n");
        return 1;
    }
    CItem* block = simulation->getItem(simulation->getItemIdList(0).value(0), -1);
    ISelectable* subject = block ? block->getMainSelectable(view) : nullptr;
    if (!subject)
        return 1;
    const qint64 id = simulation->getId();
    // Only the cut is drawn: the block's faces are hidden.
    for (qint64 mask : {8, 16})
        for (ISelectable* selectable : SelectableManager()->getSelectableList(view, id, mask, false))
            selectable->setVisible(false, false);
    auto* surface = dynamic_cast<CCoordinateSurfaceSelectable*>(
        SelectableManager()->getSelectable(view, id, simulation->createCoordinateSurface(view, false)));
    if (!surface)
        return 1;
    CPlaneIntersector* plane = surface->getIntersector();
    plane->setSubjectIdList({subject->getId()});
    plane->setPlane(DVector3D(0.3, 0.5, 0.81), 1.0);
    surface->doubleClicked();
    if (dock->getSelectableId() != surface->getId()) {
        std::fprintf(stderr, "orvel_window: the dock did not bind the coordinate surface\n");
        return 1;
    }
    // Ping-Pong at speed 8, the dock's own timer paused so that only the
    // timed ticks move the plane.
    dock->m_pAnimSpeedSB->setValue(8);
    dock->m_pAnimSweepModeCB->setCurrentIndex(1);
    dock->m_pAnimateCB->setCurrentIndex(1);
    dock->m_pAnimRecScopeCB->setCurrentIndex(1);
    dock->m_pAnimPauseB->click();
    drawer()->zoomToFit(DVector3D(0, 0, 0), DVector3D(1, 1, 1));
    IDrawable* drawable = surface->getDrawableList(false).value(0);
    auto shown = [&] {
        return plane->getNotRefreshedPointCloudCount() == 0 && drawable && !drawable->isPrepareArrays();
    };
    if (!waitForFrame(shown))
        return 1;

    std::vector<double> whole, offsets;
    for (int t = 0; t < ticks; ++t) {
        QElapsedTimer timer;
        timer.start();
        dock->SlotAnimTimerUpdate();
        if (!waitForFrame(shown))
            return 1;
        whole.push_back(seconds(timer));
        offsets.push_back(plane->m_dPlaneOffset);
    }
    // The same ticks, their parts in turn: the tick itself, the cut, the
    // drawable's arrays prepared, then the frame: its paint (the mesh lines'
    // passes, the buffer written and the draw) and the window's composition
    // of it; then the same frame again, drawn alone. Each tick's plane is
    // then put back where the timed tick of the same number left it, so that
    // the parts are those of the same cuts.
    std::vector<double> tick, cut, prepare, newData, compose, draw;
    QVector<IDrawable*> drawables{drawable};
    const DVector3D normal = plane->m_planeNormal;
    for (int t = 0; t < ticks; ++t) {
        QElapsedTimer timer;
        timer.start();
        dock->SlotAnimTimerUpdate();
        tick.push_back(seconds(timer));
        plane->setPlane(normal, offsets[size_t(t)]);
        timer.restart();
        plane->refreshPointClouds();
        cut.push_back(seconds(timer));
        timer.restart();
        drawer()->makeCurrent();
        drawer()->prepareDrawableArrays(drawables);
        drawer()->doneCurrent();
        prepare.push_back(seconds(timer));
        SFrameTimes frame, again;
        if (!waitForFrame(shown, &frame) || !waitForFrame(shown, &again))
            return 1;
        newData.push_back(std::max(0.0, frame.painted - again.painted));
        draw.push_back(again.painted);
        compose.push_back(frame.swapped - frame.painted);
        offsets.push_back(plane->m_dPlaneOffset);
    }
    std::printf("{");
    printFigure("tick", whole);
    std::printf("\"parts\": {");
    printFigure("tick", tick);
    printFigure("cut", cut);
    printFigure("prepare", prepare);
    printFigure("new data", newData);
    printFigure("draw", draw);
    printFigure("compose", compose, false);
    std::printf("}, \"points\": %lld, \"width\": %d, \"height\": %d, \"normal\": [%.17g, %.17g, %.17g], \"offsets\": [",
                plane->getIntersectCount(), drawer()->width(), drawer()->height(), normal.x, normal.y,
                normal.z);
    for (size_t k = 0; k < offsets.size(); ++k)
        std::printf("%s%.17g", k ? ", " : "", offsets[k]);
    std::printf("]}\n");
    surface->setAnimating(false);
    return 0;
}

int stream(const QString& source, int seedCount, int repeats, bool traceOnly)
{
    CMainWindow window;
    if (!showBenchWindow(window))
        return 1;
    g_window = &window;
    auto* dock = window.findChild<CStreamlineDataDock*>();
    const qint64 view = window.getActiveViewId();
    ISimulation* simulation = nullptr;
    if (source.contains(QLatin1Char(':'))) {
        CPlot3DSimulation* plot3d = addPlot3DSimulation(window, view);
        if (!importPlot3DBlock(plot3d, source.section(QLatin1Char(':'), 0, 0), source.section(QLatin1Char(':'), 1)))
            return 1;
        simulation = plot3d;
    } else {
        window.SlotOpenSimulation(source);
        simulation = SimulationManager()->getSimulation(SimulationManager()->getActiveSimulationId(view));
    }
    if (!dock || !simulation) {
        std::fprintf(stderr, "orvel_window: the case was not opened\n");
        return 1;
    }
    const qint64 id = simulation->getId();
    // Seeds on the line between the centres of the first block's first and
    // last cells.
    const qint64 firstBlock = simulation->getItemIdList(0).value(0);
    IGrid* grid = GridManager()->getGrid(id, firstBlock, -1, -1.0);
    if (!grid)
        return 1;
    const IVector3D upper = grid->getMaxIndex();
    auto centre = [grid](const IVector3D& cell) {
        DVector3D sum(0, 0, 0);
        for (int c = 0; c < 8; ++c)
            sum += grid->getP(cell.x + (c & 1), cell.y + ((c >> 1) & 1), cell.z + ((c >> 2) & 1));
        return sum * 0.125;
    };
    const DVector3D from = centre(IVector3D(1, 1, 1));
    const DVector3D to = centre(upper - IVector3D(1, 1, 1));
    grid->Dispose();
    QVector<DVector3D> seeds;
    for (int s = 0; s < seedCount; ++s)
        seeds.append(from + (to - from) * ((s + 0.5) / seedCount));

    if (traceOnly) {
        // The tracer alone, first in the process after the case opened.
        std::vector<double> traces;
        CStreamlineTracer tracer;
        qint64 points = 0;
        for (int r = 0; r <= repeats; ++r) {
            QElapsedTimer timer;
            timer.start();
            const QVector<CStreamlineTracer::Line> traced = tracer.integrateSeedList(id, view, seeds, 0, {});
            traces.push_back(seconds(timer));
            points = 0;
            for (const CStreamlineTracer::Line& line : traced)
                points += line.size();
        }
        std::printf("{\"first\": %.6f, ", traces.front());
        printFigure("repeat", std::vector<double>(traces.begin() + 1, traces.end()));
        std::printf("\"points\": %lld}\n", points);
        return 0;
    }
    auto* lines = new CStreamlineSelectable(64, id, view, -1, true);
    lines->doubleClicked();
    if (dock->getStreamline() != lines) {
        std::fprintf(stderr, "orvel_window: the dock did not bind the streamline\n");
        return 1;
    }
    lines->addSeeds(seeds);
    dock->updateData();
    auto drawn = [&] {
        CMultiLineDrawable* drawable = lines->m_pLineDrawable;
        return drawable && !drawable->getStreamlines().isEmpty() && !drawable->isPrepareArrays();
    };
    std::vector<double> clicks;
    qint64 points = 0;
    for (int r = 0; r <= repeats; ++r) {
        SFrameTimes frame;
        if (!waitForFrame(drawn, &frame, [&] { dock->ui->m_pIntegrateB->click(); }))
            return 1;
        clicks.push_back(frame.swapped);
    }
    for (const CStreamlineSelectable::Line& line : lines->m_pLineDrawable->getStreamlines())
        points += line.size();
    // The data layer's share: the tracer alone on the same seeds.
    std::vector<double> traces;
    CStreamlineTracer tracer;
    for (int r = 0; r <= repeats; ++r) {
        QElapsedTimer timer;
        timer.start();
        tracer.integrateSeedList(id, view, seeds, 0, {});
        traces.push_back(seconds(timer));
    }
    std::printf("{\"first\": %.6f, ", clicks.front());
    printFigure("repeat", std::vector<double>(clicks.begin() + 1, clicks.end()));
    std::printf("\"trace first\": %.6f, ", traces.front());
    printFigure("trace", std::vector<double>(traces.begin() + 1, traces.end()));
    std::printf("\"lines\": %d, \"points\": %lld}\n", lines->m_pLineDrawable->getStreamlines().size(), points);
    return 0;
}

int iso(const QString& source, int steps, const QString& variableName)
{
    CMainWindow window;
    if (!showBenchWindow(window))
        return 1;
    g_window = &window;
    auto* dock = window.findChild<CISOSurfaceDataDock*>();
    const qint64 view = window.getActiveViewId();
    CPlot3DSimulation* simulation = addPlot3DSimulation(window, view);
    if (!dock || !importPlot3DBlock(simulation, source.section(QLatin1Char(':'), 0, 0),
                                    source.section(QLatin1Char(':'), 1))) {
        std::fprintf(stderr, "orvel_window: the block was not imported\n");
        return 1;
    }
    const qint64 id = simulation->getId();
    drawer()->zoomToFit(DVector3D(0, 0, 0), DVector3D(1, 1, 1));
    QElapsedTimer made;
    made.start();
    auto* surface = dynamic_cast<CISOSurfaceSelectable*>(
        SelectableManager()->getSelectable(view, id, simulation->createISOSurface(view, true)));
    if (!surface || dock->getISOSurfaceId() != surface->getId()) {
        std::fprintf(stderr, "orvel_window: the dock did not bind the iso-surface\n");
        return 1;
    }
    // The variable chosen in the dock, as its picker sets it.
    const qint64 variable = VariableManager()->searchVariable(id, variableName, POSITION_NODES);
    if (variable < 0) {
        std::fprintf(stderr, "orvel_window: no variable %s\n", qPrintable(variableName));
        return 1;
    }
    surface->setISOVariable(variable);
    dock->updateData();
    IDrawable* drawable = surface->getDrawableList(false).value(0);
    auto shown = [&] {
        return surface->getNotRefreshedPointCloudCount() == 0 && drawable && !drawable->isPrepareArrays();
    };
    SFrameTimes frame;
    if (!waitForFrame(shown, &frame))
        return 1;
    const double first = seconds(made);
    // The drag: the press on the handle, then moves of the pointer along
    // the slider as the window system sends them to the pressed handle.
    CSingleSlider* slider = dock->m_pValueSlider;
    CSliderHandle* handle = slider->m_handles.value(0);
    if (!handle || !slider->isVisible()) {
        std::fprintf(stderr, "orvel_window: the dock's value slider is not shown\n");
        return 1;
    }
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, QPoint(8, 8));
    const int length = slider->width();
    const int middle = slider->height() / 2;
    std::vector<double> moves, values;
    for (int s = 0; s < steps; ++s) {
        // Up the inner 80% and back down between the levels of the way up.
        const double t = s < steps / 2 ? double(s) / std::max(1, steps / 2 - 1)
                                       : 1.0 - (double(s - steps / 2) + 0.5) / std::max(1, steps - steps / 2);
        const QPoint global = slider->mapToGlobal(QPoint(int(length * (0.1 + 0.8 * t)), middle));
        const double before = surface->getISOValue();
        QElapsedTimer timer;
        timer.start();
        if (!waitForFrame(shown, &frame, [&] {
                QMouseEvent move(QEvent::MouseMove, handle->mapFromGlobal(global), global, Qt::NoButton,
                                 Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(handle, &move);
            }))
            return 1;
        if (surface->getISOValue() == before)
            continue;
        moves.push_back(seconds(timer));
        values.push_back(surface->getISOValue());
    }
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, QPoint(8, 8));
    std::printf("{\"first\": %.6f, ", first);
    printFigure("step", moves);
    std::printf("\"slowest\": %.6f, \"steps\": %d, \"low\": %.9g, \"high\": %.9g, \"variable\": \"%s\"}\n",
                largest(moves), int(moves.size()), values.empty() ? 0.0 : *std::min_element(values.begin(), values.end()),
                values.empty() ? 0.0 : *std::max_element(values.begin(), values.end()),
                qPrintable(surface->getColumnText(0)));
    return 0;
}

// The window's action of the text (a menu command), null for none.
QAction* windowAction(const QString& text)
{
    for (QAction* action : g_window->getActionList())
        if (action->text() == text)
            return action;
    return nullptr;
}

// Runs command from the event loop and the loop until a frame swapped after
// it with ready() holding; the seconds to that frame and the longest time
// between two ticks of a 10 ms timer on the loop meanwhile. The view is asked
// for one frame after the command; the frames after it are those the view
// asks for itself (the display lists it builds over several), and only a
// second without any frame asks for another. False after 60 s.
bool stallToFrame(const std::function<void()>& command, const std::function<bool()>& ready, double& frame,
                  double& stall)
{
    COpenGLDrawer* view = drawer();
    QElapsedTimer clock;
    QElapsedTimer idle;
    double lastTick = 0.0;
    stall = 0.0;
    frame = -1.0;
    QTimer ticker;
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const double now = seconds(clock);
        stall = std::max(stall, now - lastTick);
        lastTick = now;
    });
    bool returned = false;
    const QMetaObject::Connection swapped = QObject::connect(view, &QOpenGLWidget::frameSwapped, [&] {
        idle.restart();
        if (returned && frame < 0.0 && ready())
            frame = seconds(clock);
    });
    clock.start();
    idle.start();
    ticker.start();
    QTimer::singleShot(0, view, [&] {
        command();
        returned = true;
        idle.restart();
        view->update();
    });
    while (frame < 0.0 && clock.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        if (returned && frame < 0.0 && idle.elapsed() > 1000) {
            view->update();
            idle.restart();
        }
    }
    stall = std::max(stall, seconds(clock) - lastTick);
    QObject::disconnect(swapped);
    return frame >= 0.0;
}

// The window's Plot3D block of GRID:Q, opened in the active view: its main
// selectable, or null when it was not imported.
ISelectable* openBlock(CMainWindow& window, const QString& source)
{
    g_window = &window;
    const qint64 view = window.getActiveViewId();
    CPlot3DSimulation* simulation = addPlot3DSimulation(window, view);
    if (!importPlot3DBlock(simulation, source.section(QLatin1Char(':'), 0, 0), source.section(QLatin1Char(':'), 1))) {
        std::fprintf(stderr, "orvel_window: the block was not imported\n");
        return nullptr;
    }
    CItem* block = simulation->getItem(simulation->getItemIdList(0).value(0), -1);
    return block ? block->getMainSelectable(view) : nullptr;
}

int nodes(const QString& source, int turns)
{
    CMainWindow window;
    if (!showBenchWindow(window))
        return 1;
    const qint64 view = window.getActiveViewId();
    ISelectable* main = openBlock(window, source);
    if (!main)
        return 1;
    const qint64 id = main->getSimulationId();
    QAction* outline = windowAction(QStringLiteral("Outline"));
    QAction* nodesAction = windowAction(QStringLiteral("Nodes"));
    if (!outline || !nodesAction) {
        std::fprintf(stderr, "orvel_window: no Outline / Nodes command\n");
        return 1;
    }
    SelectableManager()->selectOnly(view, id, main);
    drawer()->zoomToFit(DVector3D(0, 0, 0), DVector3D(1, 1, 1));
    // Every face of the block drawn and prepared.
    const QVector<ISelectable*> faces = SelectableManager()->getSelectableList(view, id, 8, false);
    auto prepared = [&](bool wantNodes) {
        for (ISelectable* face : faces)
            for (IDrawable* drawable : face->getDrawableList(false))
                if (drawable->isPrepareArrays() || drawable->getDrawNodes() != wantNodes)
                    return false;
        // The view builds the faces' lists over several frames.
        return !faces.isEmpty() && !drawer()->hasListsLeft();
    };
    double outlineFrame = 0.0, outlineStall = 0.0, nodesFrame = 0.0, nodesStall = 0.0;
    if (!stallToFrame([&] { outline->trigger(); }, [&] { return prepared(false); }, outlineFrame, outlineStall)
        || !stallToFrame([&] { nodesAction->trigger(); }, [&] { return prepared(true); }, nodesFrame, nodesStall)) {
        std::fprintf(stderr, "orvel_window: the nodes were not drawn\n");
        return 1;
    }
    std::vector<double> frames, stalls;
    for (int t = 0; t < turns; ++t) {
        double frame = 0.0, stall = 0.0;
        if (!stallToFrame([&] { drawer()->rotateScreen(AXIS_Y, 5.0); }, [] { return true; }, frame, stall))
            return 1;
        frames.push_back(frame);
        stalls.push_back(stall);
    }
    qint64 nodeCount = 0;
    if (IGrid* grid = GridManager()->getGrid(id, main->getItemId(), -1, -1.0)) {
        const IVector3D size = grid->getMaxIndex();
        grid->Dispose();
        nodeCount = qint64(size.x) * size.y * size.z;
    }
    std::printf("{\"outline_frame_s\": %.6f, \"outline_stall_s\": %.6f, \"nodes_frame_s\": %.6f, "
                "\"nodes_stall_s\": %.6f, \"turn_frame_s\": %.6f, \"turn_stall_s\": %.6f, \"faces\": %d, "
                "\"block_nodes\": %lld}\n",
                outlineFrame, outlineStall, nodesFrame, nodesStall, median(frames), largest(stalls), faces.size(),
                nodeCount);
    return 0;
}

// The block shown shaded in PANES linked panes of one view, then camera
// turns in the first pane, each to the frame swapped by the last pane.
int panes(const QString& source, int paneCount, int turns)
{
    CMainWindow window;
    if (!showBenchWindow(window))
        return 1;
    const qint64 view = window.getActiveViewId();
    ISelectable* main = openBlock(window, source);
    if (!main)
        return 1;
    const qint64 id = main->getSimulationId();
    QAction* shaded = windowAction(QStringLiteral("Shaded"));
    if (!shaded) {
        std::fprintf(stderr, "orvel_window: no Shaded command\n");
        return 1;
    }
    SelectableManager()->selectOnly(view, id, main);
    shaded->trigger();
    SelectableManager()->selectOnly(view, id, nullptr);
    for (int n = 1; n < paneCount; ++n)
        window.SlotViewerSplit(window.getOglViewerList().last()->m_nViewIndex, n % 2 ? Qt::Horizontal : Qt::Vertical,
                               VIEW_SPLIT_INSTANCE, 0);
    const QVector<COglViewer*> viewers = window.getOglViewerList();
    if (viewers.size() != paneCount) {
        std::fprintf(stderr, "orvel_window: %d panes, not %d\n", int(viewers.size()), paneCount);
        return 1;
    }
    // Each pane drawn until a frame leaves nothing to prepare or build.
    const QVector<ISelectable*> faces = SelectableManager()->getSelectableList(view, id, 8, false);
    auto prepared = [&] {
        for (ISelectable* face : faces)
            for (IDrawable* drawable : face->getDrawableList(false))
                if (drawable->isPrepareArrays() || drawable->hasListsToBuild())
                    return false;
        return !faces.isEmpty();
    };
    for (COglViewer* viewer : viewers) {
        COpenGLDrawer* pane = viewer->m_pOglDrawer;
        pane->zoomToFit(DVector3D(0, 0, 0), DVector3D(1.91, 1.91, 1.91));
        for (int frame = 0; frame < 100 && (frame == 0 || pane->hasListsLeft() || !prepared()); ++frame)
            pane->grabFramebuffer();
    }
    COpenGLDrawer* first = viewers.first()->m_pOglDrawer;
    std::vector<double> frames, stalls;
    for (int t = 0; t < turns; ++t) {
        QElapsedTimer clock;
        double lastTick = 0.0, stall = 0.0, last = -1.0;
        QTimer ticker;
        ticker.setInterval(10);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            const double now = seconds(clock);
            stall = std::max(stall, now - lastTick);
            lastTick = now;
        });
        QSet<COpenGLDrawer*> waiting;
        std::vector<QMetaObject::Connection> swaps;
        for (COglViewer* viewer : viewers) {
            COpenGLDrawer* pane = viewer->m_pOglDrawer;
            waiting.insert(pane);
            swaps.push_back(QObject::connect(pane, &QOpenGLWidget::frameSwapped, [&, pane] {
                if (waiting.remove(pane) && waiting.isEmpty())
                    last = seconds(clock);
            }));
        }
        clock.start();
        ticker.start();
        QTimer::singleShot(0, first, [first] {
            SCameraOperator turn;
            turn.deltaX = 1.0;
            turn.angle = 3.0;
            turn.center = DVector3D(0.955, 0.955, 0.955);
            first->SlotCameraChange(CAMERA_ROTATE, turn);
            emit first->SignalCameraChange(CAMERA_ROTATE, turn);
        });
        while (last < 0.0 && clock.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        stall = std::max(stall, seconds(clock) - lastTick);
        for (const QMetaObject::Connection& swap : swaps)
            QObject::disconnect(swap);
        if (last < 0.0) {
            std::fprintf(stderr, "orvel_window: a turn drew no frame in every pane\n");
            return 1;
        }
        frames.push_back(last);
        stalls.push_back(stall);
    }
    const QString picture = qEnvironmentVariable("ORVEL_WINDOW_PICTURE");
    if (!picture.isEmpty())
        window.grab().save(picture);
    std::printf("{\"panes\": %d, \"faces\": %d, \"turn_frame_s\": %.6f, \"turn_slowest_s\": %.6f, "
                "\"turn_stall_s\": %.6f}\n",
                int(viewers.size()), int(faces.size()), median(frames), largest(frames), largest(stalls));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // The process and the application prepared as the program's start-up
    // prepares them: the heap's reserve, the surface format and OpenGL
    // attributes, the application object, the pool and the style.
    CStartup::prepareProcess();
    CApplication application(argc, argv);
    CStartup::prepareApplication();
    setUpWindowBench();
    if (argc == 5 && QByteArray(argv[1]) == "sweep")
        return sweep(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), std::max(1, atoi(argv[4])));
    if (argc == 5 && (QByteArray(argv[1]) == "stream" || QByteArray(argv[1]) == "trace"))
        return stream(QString::fromLocal8Bit(argv[2]), std::max(1, atoi(argv[3])), std::max(1, atoi(argv[4])),
                      QByteArray(argv[1]) == "trace");
    if ((argc == 4 || argc == 5) && QByteArray(argv[1]) == "iso")
        return iso(QString::fromLocal8Bit(argv[2]), std::max(1, atoi(argv[3])),
                   argc == 5 ? QString::fromLocal8Bit(argv[4]) : QStringLiteral("R"));
    if (argc == 4 && QByteArray(argv[1]) == "nodes")
        return nodes(QString::fromLocal8Bit(argv[2]), std::max(0, atoi(argv[3])));
    if (argc == 5 && QByteArray(argv[1]) == "panes")
        return panes(QString::fromLocal8Bit(argv[2]), std::max(1, atoi(argv[3])), std::max(1, atoi(argv[4])));
    std::fprintf(stderr, "usage: orvel_window sweep GRID Q TICKS | orvel_window stream|trace CASE|GRID:Q SEEDS REPEATS | "
                         "orvel_window iso GRID:Q STEPS [VARIABLE] | orvel_window nodes GRID:Q TURNS | "
                         "orvel_window panes GRID:Q PANES TURNS\n");
    return 2;
}
