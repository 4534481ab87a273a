// Orvel's side of bench/compare_cgnsopen.py: a structured CGNS file of many
// zones opened in a fresh process, in the real main window or in the data
// layer alone. Prints one JSON object.
//
//   orvel_cgnsopen write FILE ZONES   writes FILE with cgnslib (HDF5): ZONES
//                       zones of 5 x 5 x 5 points, each with its
//                       coordinates, a vertex Density and a wall (the shape
//                       of the files users met: 11 KB a zone;
//                       tests/app/support/manyzonecase.h)
//   orvel_cgnsopen window FOLDER      File > Analyze... > CGNS on FOLDER in
//                       the main window under an X server: the seconds from
//                       the command to the first frame swapped after it
//                       returned (its dialogs closed; the case's walls drawn,
//                       its blocks hidden, as the command opens a structured
//                       case), the longest the window went without handling
//                       its events in that time, the blocks and the pixels
//                       the walls cover; then the same two figures for the
//                       item panel's Blocks row clicked (selecting every
//                       block) and for Display > Show, with the blocks
//                       selected and shown and the pixels they change; each
//                       stall counts up to the frame that left no display
//                       lists to build, and Show gives the seconds to that
//                       frame and the frames drawn; then the view turned a
//                       few degrees about its vertical axis a few times
//                       (ORVEL_CGNSOPEN_TURNS, 5 by default), each turn's
//                       seconds to its frame (every block shown, its lists
//                       built): the median and the slowest; with
//                       ORVEL_CGNSOPEN_PICTURES=PREFIX the frames shown and
//                       turned are saved as PREFIX-shown.png, PREFIX-turned.png;
//                       then the case's tab closed (its display backup
//                       written): the seconds to the frame after it, the
//                       longest stall, whether the case went and the
//                       backups written
//   orvel_cgnsopen reopen FOLDER      the same open of a case beside the
//                       display backup a window run left in FOLDER (its
//                       newest "*.disp"), the backup chosen where the open
//                       offers it, as OK on the file it preselects: the
//                       seconds to the first frame, the longest stall up to
//                       the frame that left no display lists to build, the
//                       blocks and those shown as the backup has them
//   orvel_cgnsopen imported FOLDER    the same case opened beside the
//                       backup a window run left, the backup not chosen
//                       at the open (its blocks hidden), then the backup
//                       imported as a user imports it: the item panel's
//                       Display Files button pressed and OK pressed on the
//                       list of display files it offers (the backup
//                       preselected): the seconds to the first frame after
//                       it, the longest stall up to the frame that left no
//                       display lists to build, the blocks and those shown
//                       as the backup has them (with ORVEL_CGNSOPEN_MARK
//                       set, the press's time on stderr in CLOCK_MONOTONIC
//                       seconds, to find it in a `perf record -k mono`)
//   orvel_cgnsopen undo FOLDER        the case opened, every block selected
//                       and shown (Display > Show), then two display steps
//                       over them as a user makes them, Display > Wireframe
//                       and Display > Rainbow Color, and Edit > Undo and
//                       Redo through them: back over both, forward over
//                       both, back over both again; each command timed to
//                       its first frame as above: the longest stall of the
//                       steps and of the undos and redos, the median undo
//                       and redo, the longest of them inside the commands
//                       themselves (the rest is the frames after them) and
//                       the longest the commands held the window (between
//                       two of their slices, which let its events run), and
//                       the blocks in wireframe and in more than one colour
//                       after each move, which must be those of the state
//                       it reaches (each move on stderr, with where its
//                       longest stall began in CLOCK_MONOTONIC seconds);
//                       with ORVEL_CGNSOPEN_PICTURES=PREFIX a
//                       frame after each move saved as PREFIX-undo-N.png
//                       (N from 1, the blocks unselected for it, their
//                       colours shown) and PREFIX-undo-N-selected.png, to
//                       compare pictures between builds
//   orvel_cgnsopen colormap FOLDER    the case opened, every block selected,
//                       shown and coloured by its density as above, then
//                       the other commands that set the display of every
//                       selected block, each with its undo step, as a user
//                       gives them: a transparency of 50 % and "Bind To
//                       Local" checked (the slots of the slider and the box,
//                       which the window builds but places nowhere),
//                       Display > Set Selected Item(s) Range and Set Global
//                       Range, Display > Unify from one block to the others
//                       (one block selected as the source, then all), and
//                       last Show / Hide Legend (the slot of the view's menu
//                       entry), the legends shown; then Edit > Duplicate and
//                       Delete of the blocks and the view turned over the
//                       legends left (legend_turn);
//                       each timed to its first frame as above: its longest
//                       stall, its seconds inside the command and the
//                       longest it held the window there, the undo steps it
//                       added (one each) and whether every block has what
//                       it set; with ORVEL_CGNSOPEN_MARK set, where each
//                       longest stall began on stderr (CLOCK_MONOTONIC
//                       seconds, as above), and with
//                       ORVEL_CGNSOPEN_PICTURES=PREFIX a frame after each
//                       command before Unify saved as PREFIX-COMMAND.png, the
//                       blocks unselected for it (their colours shown), then
//                       selected again, and the view after them all (its
//                       legends shown) as PREFIX-legends.png
//   orvel_cgnsopen data FILE          the data layer alone: the file checked,
//                       planned and imported into a structured CGNS case,
//                       then every block's grid and Density loaded; the
//                       seconds of each part and the sums of the values read
#include "app/itempanel.h"
#include "colormap/annotationcolormap.h"
#include "app/application.h"
#include "app/mainwindow.h"
#include "app/tabbar.h"
#include "app/tabwidget.h"
#include "app/startup.h"
#include "app/support/manyzonecase.h"
#include "app/support/menuaction.h"
#include "dialogs/colormapdialog.h"
#include "dialogs/vectordialog.h"
#include "dialogs/listdialog.h"
#include "dialogs/support/modalanswer.h"
#include "dialogs/filebrowser.h"
#include "io/memorymanager.h"
#include "model/grid.h"
#include "model/gridmanager.h"
#include "model/solution.h"
#include "model/solutionmanager.h"
#include "modules/unstructured/cgns/cgnsstructsimulation.h"
#include "simulation/item.h"
#include "simulation/itempanel.h"
#include "selectables/selectablemanager.h"
#include "simulation/selectable.h"
#include "simulation/simulationmanager.h"
#include "variables/variablemanager.h"
#include "views/oglviewer.h"
#include "views/opengldrawer.h"
#include "windowbench.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>

namespace {

double seconds(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) * 1e-9;
}

int write(const QString& path, int zones)
{
    const bool written = manyzonecase::write(path, zones);
    std::printf("{\"written\": %s, \"zones\": %d}\n", written ? "true" : "false", zones);
    return written ? 0 : 1;
}

// What a command costs the window: the seconds from the command to the first
// frame the view swaps after the command returned, and the longest the
// window went without handling its events meanwhile (the longest time
// between two ticks of a timer on its event loop), up to the frame that left
// no display lists to build (the view builds them over several frames).
struct SStep
{
    double frame = -1.0;
    double stall = 0.0;
    double built = -1.0;
    long long frames = 0;
    // The seconds inside the command itself, and the longest the window
    // went without handling its events inside it (the command's slices).
    double command = 0.0;
    double inside = 0.0;
    // Where the longest stall began, in CLOCK_MONOTONIC seconds.
    double stallFrom = 0.0;
};

SStep timeToFrame(COpenGLDrawer* view, const std::function<void()>& command)
{
    QElapsedTimer clock;
    double lastTick = 0.0;
    SStep step;
    QTimer ticker;
    ticker.setInterval(10);
    bool running = false;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const double now = seconds(clock);
        if (now - lastTick > step.stall)
            step.stallFrom = double(clock.msecsSinceReference()) / 1000.0 + lastTick;
        step.stall = std::max(step.stall, now - lastTick);
        if (running)
            step.inside = std::max(step.inside, now - lastTick);
        lastTick = now;
    });
    bool returned = false;
    const QMetaObject::Connection swapped = QObject::connect(view, &QOpenGLWidget::frameSwapped, [&] {
        if (!returned)
            return;
        ++step.frames;
        if (step.frame < 0.0)
            step.frame = seconds(clock);
        // Built: its lists, and the legends' layer shown whole.
        if (step.built < 0.0 && !view->hasListsLeft() && !view->hasLegendsLeft())
            step.built = seconds(clock);
    });
    clock.start();
    ticker.start();
    QTimer::singleShot(0, view, [&] {
        const double start = seconds(clock);
        running = true;
        command();
        running = false;
        const double end = seconds(clock);
        step.command = end - start;
        step.inside = std::max(step.inside, end - std::max(lastTick, start));
        returned = true;
        view->update();
    });
    while (step.frame < 0.0 && clock.elapsed() < 600000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        // Not once more after the frame: a paint left asked for would run
        // inside the next step's command.
        if (returned && step.frame < 0.0)
            view->update();
    }
    while (step.built < 0.0 && clock.elapsed() < 600000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    // The frame that drew it whole, since the last tick.
    if (seconds(clock) - lastTick > step.stall)
        step.stallFrom = double(clock.msecsSinceReference()) / 1000.0 + lastTick;
    step.stall = std::max(step.stall, seconds(clock) - lastTick);
    QObject::disconnect(swapped);
    return step;
}

long long changedPixels(const QImage& before, const QImage& after)
{
    long long changed = 0;
    for (int y = 0; y < after.height() && y < before.height(); ++y)
        for (int x = 0; x < after.width() && x < before.width(); ++x)
            changed += after.pixel(x, y) != before.pixel(x, y) ? 1 : 0;
    return changed;
}

// The window shown, its folder chooser answered with the folder: File >
// Analyze... > CGNS, null (the reason on stderr) without it.
QAction* analyzeOnFolder(CMainWindow& window, const QString& folder)
{
    if (!showBenchWindow(window))
        return nullptr;
    CFileBrowser::setAnswerer([folder](const QString& caption, const QString&) {
        return caption == QLatin1String("Analyze CGNS Folder") ? folder : QString();
    });
    QAction* analyze = visibleMenuAction(&window, {"File", "Analyze...", "CGNS"});
    if (!analyze)
        std::fprintf(stderr, "no File > Analyze... > CGNS\n");
    return analyze;
}

// The newest display file in the folder (a window run's backup); empty,
// with the reason on stderr, without one.
QString newestBackup(const QString& folder)
{
    const QFileInfoList backups = QDir(folder).entryInfoList({QStringLiteral("*.disp")}, QDir::Files, QDir::Time);
    if (backups.isEmpty())
        std::fprintf(stderr, "no display backup in %s\n", qPrintable(folder));
    return backups.isEmpty() ? QString() : backups.first().absoluteFilePath();
}

// File > Analyze... > CGNS on the folder, timed to its frame: the case
// opened, or null with the reason on stderr.
ISimulation* openTimed(CMainWindow& window, const QString& folder, SStep& open)
{
    QAction* analyze = analyzeOnFolder(window, folder);
    if (!analyze)
        return nullptr;
    COpenGLDrawer* view = window.getOglViewerList().value(0)->m_pOglDrawer;
    open = timeToFrame(view, [analyze] { analyze->trigger(); });
    const QVector<qint64>& ids = SimulationManager()->getSimulationsIdList(window.getActiveViewId());
    ISimulation* simulation = ids.isEmpty() ? nullptr : SimulationManager()->getSimulation(ids.first());
    if (open.frame < 0.0 || !simulation) {
        std::fprintf(stderr, "the case was not opened\n");
        return nullptr;
    }
    return simulation;
}

// The case opened as openTimed does, with its first view, the view's id and
// the case's blocks; null when it did not open.
ISimulation* openBlocks(CMainWindow& window, const QString& folder, COpenGLDrawer*& view, qint64& viewId,
                        QVector<ISelectable*>& blocks)
{
    SStep open;
    ISimulation* simulation = openTimed(window, folder, open);
    if (!simulation)
        return nullptr;
    view = window.getOglViewerList().value(0)->m_pOglDrawer;
    viewId = window.getActiveViewId();
    blocks = manyzonecase::mainBlocks(simulation, viewId);
    return simulation;
}

// The blocks of the case and those of them shown.
std::pair<long long, long long> blocksShown(ISimulation* simulation, qint64 view)
{
    long long blocks = 0;
    long long shown = 0;
    for (CItem* item : simulation->getItemList(0))
        if (item->getParameterInt(QStringLiteral("Grid.FileIndex"), -1) >= 0)
            if (ISelectable* main = item->getMainSelectable(view)) {
                ++blocks;
                shown += main->getVisible(false) ? 1 : 0;
            }
    return {blocks, shown};
}

// The case reopened beside its display backup, the backup chosen.
int reopen(const QString& folder, CRecordingDocumentGui& gui)
{
    gui.m_chosenFile = newestBackup(folder);
    if (gui.m_chosenFile.isEmpty())
        return 1;
    CMainWindow window;
    SStep open;
    ISimulation* simulation = openTimed(window, folder, open);
    if (!simulation)
        return 1;
    const auto [blocks, shown] = blocksShown(simulation, window.getActiveViewId());
    std::printf("{\"first_frame_s\": %.3f, \"longest_stall_s\": %.3f, \"built_s\": %.3f, \"blocks\": %lld, "
                "\"shown\": %lld, \"display_file\": %s}\n",
                open.frame, open.stall, open.built, blocks, shown,
                simulation->getDisplayFilePath() == gui.m_chosenFile ? "true" : "false");
    return 0;
}

// The case reopened beside its display backup, the backup not chosen at the
// open, then imported through the item panel's Display Files button.
int imported(const QString& folder, CRecordingDocumentGui& gui, CUnexpectedWindowWatch& watch)
{
    const QString backup = newestBackup(folder);
    if (backup.isEmpty())
        return 1;
    gui.m_chosenFile.clear();
    CMainWindow window;
    SStep open;
    ISimulation* simulation = openTimed(window, folder, open);
    if (!simulation)
        return 1;
    COpenGLDrawer* view = window.getOglViewerList().value(0)->m_pOglDrawer;
    const qint64 viewId = window.getActiveViewId();
    const long long shownAtOpen = blocksShown(simulation, viewId).second;
    auto* tabs = window.findChild<CTabWidget*>(QStringLiteral("m_pSimulationTabList"));
    QWidget* panel = tabs ? tabs->currentWidget() : nullptr;
    auto* button = panel ? panel->findChild<QAbstractButton*>(QStringLiteral("m_pDispFilesB")) : nullptr;
    if (!button) {
        std::fprintf(stderr, "no Display Files button in the item panel\n");
        return 1;
    }
    // The list of display files answered as a user answers it: OK on the
    // file it preselects (the newest, the backup).
    QString offered;
    watch.expect([](QWidget* modal) { return qobject_cast<CListDialog*>(modal) != nullptr; });
    if (qEnvironmentVariableIsSet("ORVEL_CGNSOPEN_MARK")) {
        timespec now {};
        clock_gettime(CLOCK_MONOTONIC, &now);
        std::fprintf(stderr, "import starts at %ld.%09ld\n", long(now.tv_sec), long(now.tv_nsec));
    }
    const SStep import = timeToFrame(view, [&] {
        CModalAnswer answer([&](QWidget* modal) {
            auto* list = qobject_cast<CListDialog*>(modal);
            if (!list) {
                modal->close();
                return;
            }
            const QList<QTableWidgetItem*> selected = list->m_pTable->selectedItems();
            offered = selected.isEmpty() ? QString() : selected.first()->text();
            list->m_pOKB->click();
        });
        QTest::mouseClick(button, Qt::LeftButton);
    });
    watch.expect(nullptr);
    const std::pair<long long, long long> counts = blocksShown(simulation, viewId);
    std::printf("{\"first_frame_s\": %.3f, \"longest_stall_s\": %.3f, \"shown_at_open\": %lld, "
                "\"import_frame_s\": %.3f, \"import_stall_s\": %.3f, \"import_built_s\": %.3f, "
                "\"blocks\": %lld, \"shown\": %lld, \"offered\": \"%s\", \"display_file\": %s}\n",
                open.frame, open.stall, shownAtOpen, import.frame, import.stall, import.built, counts.first,
                counts.second, qPrintable(offered),
                simulation->getDisplayFilePath() == backup ? "true" : "false");
    return import.frame >= 0.0 ? 0 : 1;
}

// The case opened, its blocks shown (all of the case selected, then
// Display > Show), then coloured by
// their density (the program's R) as a user colours them, the name typed
// into the Analyze toolbar's Scalar field; then turns of the coloured view.
int coloured(const QString& folder)
{
    CMainWindow window;
    SStep open;
    ISimulation* simulation = openTimed(window, folder, open);
    if (!simulation)
        return 1;
    COpenGLDrawer* view = window.getOglViewerList().value(0)->m_pOglDrawer;
    const qint64 viewId = window.getActiveViewId();
    QAction* show = visibleMenuAction(&window, {"Display", "Show"});
    auto* bar = window.findChild<QToolBar*>(QStringLiteral("AnalyzeToolbar"));
    QLineEdit* scalar = bar ? bar->findChild<QLineEdit*>() : nullptr;
    if (!show || !scalar) {
        std::fprintf(stderr, "no Display > Show or no Scalar field\n");
        return 1;
    }
    SelectableManager()->selectAll(viewId, simulation->getId());
    const SStep showing = timeToFrame(view, [show] { show->trigger(); });
    const QImage shown = view->grabFramebuffer();
    const SStep colouring = timeToFrame(view, [scalar] {
        scalar->setText(QStringLiteral("R"));
        emit scalar->editingFinished();
    });
    const QImage colouredImage = view->grabFramebuffer();
    long long colouredBlocks = 0;
    for (CItem* item : simulation->getItemList(0))
        if (item->getParameterInt(QStringLiteral("Grid.FileIndex"), -1) >= 0)
            if (ISelectable* main = item->getMainSelectable(viewId))
                colouredBlocks += main->getScalarVariable() != -1 ? 1 : 0;
    std::vector<double> turns;
    double slowestStall = 0.0;
    for (int t = 0; t < 5; ++t) {
        const SStep turn = timeToFrame(view, [view] { view->rotateScreen(AXIS_Y, 3.0); });
        turns.push_back(turn.frame);
        slowestStall = std::max(slowestStall, turn.stall);
    }
    std::sort(turns.begin(), turns.end());
    const QString pictures = qEnvironmentVariable("ORVEL_CGNSOPEN_PICTURES");
    if (!pictures.isEmpty())
        colouredImage.save(pictures + QStringLiteral("-coloured.png"));
    std::printf("{\"show_stall_s\": %.3f, \"colour_frame_s\": %.3f, \"colour_stall_s\": %.3f, "
                "\"colour_built_s\": %.3f, \"coloured\": %lld, \"colour_pixels\": %lld, "
                "\"turn_frame_s\": %.4f, \"turn_stall_s\": %.4f}\n",
                showing.stall, colouring.frame, colouring.stall, colouring.built, colouredBlocks,
                changedPixels(shown, colouredImage), turns[turns.size() / 2], slowestStall);
    return colouring.frame >= 0.0 && colouredBlocks > 0 ? 0 : 1;
}

// The case opened, its blocks shown, two display steps over them and undo
// and redo through them.
int undone(const QString& folder)
{
    CMainWindow window;
    COpenGLDrawer* view = nullptr;
    qint64 viewId = -1;
    QVector<ISelectable*> blocks;
    ISimulation* simulation = openBlocks(window, folder, view, viewId, blocks);
    if (!simulation)
        return 1;
    // The blocks in wireframe and the colours their wireframes have.
    const auto state = [&blocks] {
        long long wire = 0;
        QSet<QRgb> colours;
        for (ISelectable* block : qAsConst(blocks)) {
            wire += block->getDisplayType() == DisplayType_e(1) ? 1 : 0;
            colours.insert(block->getWireframeColor().rgb());
        }
        return std::make_pair(wire, colours.size() > 1);
    };
    QAction* show = visibleMenuAction(&window, {"Display", "Show"});
    QAction* wireframe = visibleMenuAction(&window, {"Display", "Wireframe"});
    QAction* rainbow = visibleMenuAction(&window, {"Display", "Rainbow Color"});
    QAction* undo = visibleMenuAction(&window, {"Edit", "Undo"});
    QAction* redo = visibleMenuAction(&window, {"Edit", "Redo"});
    if (!show || !wireframe || !rainbow || !undo || !redo || blocks.isEmpty()) {
        std::fprintf(stderr, "no blocks, or no Display > Show, Wireframe, Rainbow Color, Edit > Undo, Redo\n");
        return 1;
    }
    SelectableManager()->selectAll(viewId, simulation->getId());
    const SStep showing = timeToFrame(view, [show] { show->trigger(); });
    // The states reached: 0 shown, 1 in wireframe, 2 in rainbow colours.
    const QVector<std::pair<long long, bool>> expected{
        {0, false}, {blocks.size(), false}, {blocks.size(), true}};
    const QVector<std::pair<QAction*, int>> moves{{wireframe, 1}, {rainbow, 2}, {undo, 1}, {undo, 0},
                                                 {redo, 1}, {redo, 2}, {undo, 1}, {undo, 0}};
    double stepStall = 0.0;
    double stepCommand = 0.0;
    double moveCommand = 0.0;
    double stepInside = 0.0;
    double moveInside = 0.0;
    std::vector<double> undos, redos;
    long long wrong = 0;
    const QString pictures = qEnvironmentVariable("ORVEL_CGNSOPEN_PICTURES");
    int moved = 0;
    for (const auto& move : moves) {
        const SStep step = timeToFrame(view, [&move] {
            if (move.first->isEnabled())
                move.first->trigger();
        });
        wrong += state() == expected.at(move.second) ? 0 : 1;
        std::fprintf(stderr,
                     "%s to state %d: stall %.3f s; %.3f s in the command, which held the window %.3f s at "
                     "most; drawn whole at %.3f s; its longest stall from %.3f\n",
                     qPrintable(move.first->text()), move.second, step.stall, step.command, step.inside, step.built,
                     step.stallFrom);
        if (!pictures.isEmpty()) {
            const QString picture = pictures + QStringLiteral("-undo-%1").arg(++moved);
            view->grabFramebuffer().save(picture + QStringLiteral("-selected.png"));
            SelectableManager()->deselectAll(viewId, simulation->getId());
            view->grabFramebuffer().save(picture + QStringLiteral(".png"));
            SelectableManager()->selectAll(viewId, simulation->getId());
        }
        if (move.first == undo || move.first == redo) {
            (move.first == undo ? undos : redos).push_back(step.stall);
            moveCommand = std::max(moveCommand, step.command);
            moveInside = std::max(moveInside, step.inside);
        } else {
            stepStall = std::max(stepStall, step.stall);
            stepCommand = std::max(stepCommand, step.command);
            stepInside = std::max(stepInside, step.inside);
        }
    }
    std::sort(undos.begin(), undos.end());
    std::sort(redos.begin(), redos.end());
    std::printf("{\"blocks\": %d, \"show_stall_s\": %.3f, \"step_stall_s\": %.3f, \"step_command_s\": %.3f, "
                "\"step_inside_s\": %.3f, \"undo_stall_s\": %.3f, \"undo_median_s\": %.3f, \"redo_stall_s\": %.3f, "
                "\"redo_median_s\": %.3f, \"move_command_s\": %.3f, \"move_inside_s\": %.3f, \"wrong_states\": %lld}\n",
                blocks.size(), showing.stall, stepStall, stepCommand, stepInside, undos.back(),
                undos[undos.size() / 2], redos.back(), redos[redos.size() / 2], moveCommand, moveInside, wrong);
    return wrong == 0 ? 0 : 1;
}

// The case opened, its blocks shown and coloured by their density, then the
// other display commands over every selected block, each timed.
int colormapSteps(const QString& folder, CRecordingDocumentGui& gui, CUnexpectedWindowWatch& watch)
{
    CMainWindow window;
    COpenGLDrawer* view = nullptr;
    qint64 viewId = -1;
    QVector<ISelectable*> blocks;
    ISimulation* simulation = openBlocks(window, folder, view, viewId, blocks);
    if (!simulation)
        return 1;
    QAction* show = visibleMenuAction(&window, {"Display", "Show"});
    QAction* local = visibleMenuAction(&window, {"Display", "Set Selected Item(s) Range"});
    QAction* global = visibleMenuAction(&window, {"Display", "Set Global Range"});
    QAction* unify = visibleMenuAction(&window, {"Display", "Unify"});
    QAction* dialog = visibleMenuAction(&window, {"Display", "Colormap Dialog"});
    QAction* vectors = visibleMenuAction(&window, {"Display", "Vector Dialog"});
    QAction* reset = visibleMenuAction(&window, {"Edit", "Transform", "Reset Transform"});
    QAction* duplicate = visibleMenuAction(&window, {"Edit", "Duplicate"});
    QAction* erase = visibleMenuAction(&window, {"Edit", "Delete"});
    auto* bar = window.findChild<QToolBar*>(QStringLiteral("AnalyzeToolbar"));
    QLineEdit* scalar = bar ? bar->findChild<QLineEdit*>() : nullptr;
    if (!show || !local || !global || !unify || !dialog || !vectors || !reset || !duplicate || !erase || !scalar
        || blocks.size() < 2) {
        std::fprintf(stderr, "no blocks, or no Display > Show, Set Selected Item(s) Range, Set Global Range, "
                             "Unify, Colormap Dialog, Vector Dialog, Edit > Duplicate, Delete, Reset Transform "
                             "or Scalar field\n");
        return 1;
    }
    SelectableManager()->selectAll(viewId, simulation->getId());
    const SStep showing = timeToFrame(view, [show] { show->trigger(); });
    const SStep colouring = timeToFrame(view, [scalar] {
        scalar->setText(QStringLiteral("R"));
        emit scalar->editingFinished();
    });
    // The blocks' own ranges differ: the local range (the selection's
    // union) and the global one (the variable's) are checked on each.
    const QPointF selectionRange = SelectableManager()->getSelectableRange(blocks, true);
    const QPointF variableRange = SelectableManager()->getSelectableVariableRange(viewId, simulation->getId(), blocks);
    const auto every = [&blocks](const std::function<bool(ISelectable*)>& check) {
        return std::all_of(blocks.begin(), blocks.end(), check);
    };
    const auto near = [](QPointF a, QPointF b) {
        return std::abs(a.x() - b.x()) <= 1e-9 * (1.0 + std::abs(b.x()))
               && std::abs(a.y() - b.y()) <= 1e-9 * (1.0 + std::abs(b.y()));
    };
    const bool legendBefore = blocks.first()->getAnnotationColormap()
                              && blocks.first()->getAnnotationColormap()->m_bVisible;
    ISelectable* source = blocks.first();
    const int items = simulation->getItemList(0).size();
    // A dialog opened from its menu entry and closed unchanged; its own
    // window is expected (the watch may see it first).
    const auto closedDialog = [&watch](QAction* entry, std::function<bool(QWidget*)> isDialog) {
        return [&watch, entry, isDialog] {
            watch.expect(isDialog);
            CModalAnswer answer([](QWidget* modal) { modal->close(); });
            entry->trigger();
            watch.expect(nullptr);
        };
    };
    struct SCommand
    {
        const char* name;
        std::function<void()> run;
        std::function<bool()> reached;
        // The undo steps it takes; -1: it leaves none at all (blocks added
        // or removed, which the case's undo steps cannot take back).
        int steps = 1;
    };
    const QVector<SCommand> commands{
        {"transparency", [&window] { window.setSelectableAlpha(50); },
         [&] {
             return every([](ISelectable* s) {
                 const QVector<IDrawable*> drawables = s->getDrawableList(false);
                 return !drawables.isEmpty() && std::abs(drawables.first()->getAlphaValue() - 0.5) < 1e-9;
             });
         }},
        // The two ranges set over a range set first (the colouring fitted
        // the colormap to the blocks' values already).
        {"local_range", [local] { local->trigger(); },
         [&] { return every([&](ISelectable* s) { return near(s->getColormapRange(false), selectionRange); }); }},
        {"global_range", [global] { global->trigger(); },
         [&] { return every([&](ISelectable* s) { return near(s->getColormapRange(false), variableRange); }); }},
        {"bind_local", [&window] { window.SlotBindLocalRange(true); },
         [&] { return every([](ISelectable* s) { return s->getBindColormapToLocalRange() == 2; }); }},
        {"unify",
         [&] {
             // The source chosen (it alone selected, Unify checked), then
             // every block selected: the source's display copied to each.
             SelectableManager()->selectAll(viewId, simulation->getId());
            emit SelectableManager()->SignalSelectionChanged(viewId, simulation->getId());
         },
         [&] { return every([&](ISelectable* s) { return s->getWireframeColor() == source->getWireframeColor(); }); }},
        // The line thickness of the preferences, which their OK sets on every
        // block of the view, and the Colormap Dialog opened and closed
        // unchanged (its undo bracket saves the state at both ends; no step).
        {"line_thickness", [&window] { window.updateLineThicknessInPrefrences(4.0); },
         [&] { return every([](ISelectable* s) { return std::abs(s->getLineThickness() - 4.0) < 1e-6; }); }},
        {"colormap_dialog", closedDialog(dialog, [](QWidget* modal) { return qobject_cast<CColormapDialog*>(modal); }),
         [] { return true; }, 0},
        // The Vector Dialog as the Colormap Dialog, and the blocks' transform
        // reset (it is theirs already: no step).
        {"vector_dialog", closedDialog(vectors, [](QWidget* modal) { return qobject_cast<CVectorDialog*>(modal); }),
         [] { return true; }, 0},
        {"reset_transform", [reset] { reset->trigger(); },
         [&] {
             return every([simulation](ISelectable* s) {
                 CItem* item = simulation->getItem(s->getItemId(), -1);
                 return item && item->getGridTransform().isIdentity();
             });
         },
         0},
        // Last: the frames after it draw a legend for each block.
        {"legend", [&window] { window.SlotToggleColormapLegend(); },
         [&] {
             return every([legendBefore](ISelectable* s) {
                 return s->getAnnotationColormap() && s->getAnnotationColormap()->m_bVisible != legendBefore;
             });
         }},
        // Then every block duplicated, the copies left selected, and every
        // selected block deleted (the question answered Yes).
        {"duplicate", [duplicate] { duplicate->trigger(); },
         [&] { return simulation->getItemList(0).size() == items + blocks.size(); }, -1},
        {"delete",
         [&gui, erase] {
             gui.m_askAnswer = true;
             erase->trigger();
             gui.m_askAnswer = false;
         },
         [&] { return simulation->getItemList(0).size() < items + blocks.size(); }, -1},
        // The view turned with the originals' legends shown: nothing of
        // the legends changed, the frame composes their layer as it is.
        {"legend_turn", [view] { view->rotateScreen(AXIS_Y, 3.0); }, [] { return true; }, 0},
    };
    const QString pictures = qEnvironmentVariable("ORVEL_CGNSOPEN_PICTURES");
    std::printf("{\"blocks\": %d, \"show_stall_s\": %.3f, \"colour_stall_s\": %.3f", blocks.size(), showing.stall,
                colouring.stall);
    long long wrong = 0;
    for (const SCommand& command : commands) {
        if (QLatin1String(command.name).endsWith(QLatin1String("_range")))
            timeToFrame(view, [&window] { window.setSelectableColormapRange(QPointF(0.25, 0.5)); });
        if (QLatin1String(command.name) == QLatin1String("unify")) {
            // Every block a colour of its own first, for the copy to show.
            QAction* rainbow = visibleMenuAction(&window, {"Display", "Rainbow Color"});
            timeToFrame(view, [rainbow] { rainbow->trigger(); });
            SelectableManager()->selectOnly(viewId, simulation->getId(), source);
            // Unify checked, and the frame its focus on the view asks for
            // drawn, as it is before a user selects the other blocks.
            timeToFrame(view, [unify] { unify->trigger(); });
        }
        const int steps = simulation->getUndoList().size();
        const SStep step = timeToFrame(view, command.run);
        const int added = simulation->getUndoList().size() - steps;
        const bool reached = command.reached();
        const bool stepped = command.steps < 0 ? simulation->getUndoList().isEmpty() : added == command.steps;
        wrong += stepped && reached ? 0 : 1;
        std::fprintf(stderr, "%s: stall %.3f s; %.3f s in the command, which held the window %.3f s at most; "
                             "%d undo steps; %s\n",
                     command.name, step.stall, step.command, step.inside, added, reached ? "reached" : "NOT reached");
        if (qEnvironmentVariableIsSet("ORVEL_CGNSOPEN_MARK"))
            std::fprintf(stderr, "%s: its longest stall from %.3f\n", command.name, step.stallFrom);
        if (!pictures.isEmpty() && !unify->isChecked()) {
            SelectableManager()->deselectAll(viewId, simulation->getId());
            view->grabFramebuffer().save(pictures + QLatin1Char('-') + QLatin1String(command.name)
                                         + QStringLiteral(".png"));
            SelectableManager()->selectAll(viewId, simulation->getId());
        }
        std::printf(", \"%s_stall_s\": %.3f, \"%s_command_s\": %.3f, \"%s_inside_s\": %.3f", command.name, step.stall,
                    command.name, step.command, command.name, step.inside);
        // The copies' frames: the seconds to the one that drew them whole
        // (every list built) and the frames drawn until then.
        if (QLatin1String(command.name) == QLatin1String("duplicate")) {
            std::printf(", \"duplicate_built_s\": %.3f, \"duplicate_frames\": %lld", step.built, step.frames);
            if (!pictures.isEmpty())
                view->grabShownFrame().save(pictures + QStringLiteral("-duplicate.png"));
        }
    }
    // The view with every legend shown, to compare builds pixel for pixel.
    if (!pictures.isEmpty())
        view->grabFramebuffer().save(pictures + QStringLiteral("-legends.png"));
    std::printf(", \"wrong\": %lld}\n", wrong);
    return wrong == 0 ? 0 : 1;
}

int window(const QString& folder, CRecordingDocumentGui& gui)
{
    CMainWindow window;
    QAction* analyze = analyzeOnFolder(window, folder);
    if (!analyze)
        return 1;
    COpenGLDrawer* view = window.getOglViewerList().value(0)->m_pOglDrawer;
    QAction* show = visibleMenuAction(&window, {"Display", "Show"});
    if (!show) {
        std::fprintf(stderr, "no Display > Show\n");
        return 1;
    }
    // The case as the command opens it: its walls drawn, its blocks hidden.
    const QImage empty = view->grabFramebuffer();
    const SStep open = timeToFrame(view, [analyze] { analyze->trigger(); });
    const QVector<qint64>& ids = SimulationManager()->getSimulationsIdList(window.getActiveViewId());
    ISimulation* simulation = ids.isEmpty() ? nullptr : SimulationManager()->getSimulation(ids.first());
    if (open.frame < 0.0 || !simulation) {
        std::fprintf(stderr, "the case was not opened\n");
        return 1;
    }
    const QImage walls = view->grabFramebuffer();
    const QVector<ISelectable*> blocks = manyzonecase::mainBlocks(simulation, window.getActiveViewId());
    const auto shownBlocks = [&blocks] {
        return std::count_if(blocks.begin(), blocks.end(), [](ISelectable* s) { return s->getVisible(false); });
    };
    const long long hiddenAtOpen = blocks.size() - shownBlocks();

    // Then the blocks shown as a user shows them: the item panel's Blocks row
    // clicked, which selects them all, then Display > Show.
    IItemPanel* panel = SimulationManager()->getItemPanel(window.getActiveViewId(), simulation->getId());
    QObject* panelObject = panel ? panel->getItemPanelObject() : nullptr;
    auto* tree = panelObject ? panelObject->findChild<QTreeWidget*>(QStringLiteral("m_pCategoryTreeList")) : nullptr;
    QTreeWidgetItem* blocksRow = nullptr;
    for (int i = 0; tree && i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->text(0).startsWith(QLatin1String("Blocks")))
            blocksRow = tree->topLevelItem(i);
    if (!blocksRow) {
        std::fprintf(stderr, "no Blocks row in the item panel\n");
        return 1;
    }
    const SStep select = timeToFrame(view, [&] {
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(blocksRow).center());
    });
    const long long selected =
        std::count_if(blocks.begin(), blocks.end(), [](ISelectable* s) { return s->getIsSelected(); });
    const SStep showing = timeToFrame(view, [show] { show->trigger(); });
    const QImage shown = view->grabFramebuffer();
    const int turns = std::max(1, qEnvironmentVariableIntValue("ORVEL_CGNSOPEN_TURNS") > 0
                                      ? qEnvironmentVariableIntValue("ORVEL_CGNSOPEN_TURNS")
                                      : 5);
    std::vector<double> turnFrames;
    for (int t = 0; t < turns; ++t)
        turnFrames.push_back(timeToFrame(view, [view] { view->rotateScreen(AXIS_Y, 3.0); }).frame);
    const QImage turned = view->grabFramebuffer();
    const long long turnPixels = changedPixels(shown, turned);
    // The pictures, for comparing two builds' frames.
    const QString pictures = qEnvironmentVariable("ORVEL_CGNSOPEN_PICTURES");
    if (!pictures.isEmpty()) {
        shown.save(pictures + QStringLiteral("-shown.png"));
        turned.save(pictures + QStringLiteral("-turned.png"));
    }
    std::vector<double> sortedTurns = turnFrames;
    std::sort(sortedTurns.begin(), sortedTurns.end());
    // Then the case's tab closed as its close button closes it, the close
    // confirmed: the display backup written, the case torn down.
    auto* tabs = window.findChild<CTabWidget*>(QStringLiteral("m_pSimulationTabList"));
    const qint64 closedId = simulation->getId();
    const int tab = tabs ? tabs->m_pTabBar->m_listSimulationId.indexOf(closedId) : -1;
    if (tab < 0) {
        std::fprintf(stderr, "no tab of the case\n");
        return 1;
    }
    const long long shownCount = shownBlocks();
    const int backupsBefore = QDir(folder).entryList({QStringLiteral("*.disp")}, QDir::Files).size();
    gui.m_closeAnswers = {IDocumentGui::CLOSE_CLOSE};
    const SStep closing = timeToFrame(view, [tabs, tab] { emit tabs->tabCloseRequested(tab); });
    gui.m_closeAnswers.clear();
    const bool closed = !SimulationManager()->getSimulation(closedId);
    const int backupsWritten = QDir(folder).entryList({QStringLiteral("*.disp")}, QDir::Files).size() - backupsBefore;
    std::printf("{\"first_frame_s\": %.3f, \"longest_stall_s\": %.3f, \"blocks\": %d, \"hidden_at_open\": %lld, "
                "\"pixels\": %lld, \"select_frame_s\": %.3f, \"select_stall_s\": %.3f, \"selected\": %lld, "
                "\"show_frame_s\": %.3f, \"show_stall_s\": %.3f, \"show_built_s\": %.3f, \"show_frames\": %lld, "
                "\"shown\": %lld, \"show_pixels\": %lld, \"turn_frame_s\": %.4f, \"turn_slowest_s\": %.4f, "
                "\"turn_pixels\": %lld, \"close_frame_s\": %.3f, \"close_stall_s\": %.3f, \"closed\": %s, "
                "\"backups_written\": %d}\n",
                open.frame, open.stall, blocks.size(), hiddenAtOpen, changedPixels(empty, walls), select.frame,
                select.stall, selected, showing.frame, showing.stall, showing.built, showing.frames,
                shownCount,
                changedPixels(walls, shown), sortedTurns[sortedTurns.size() / 2], sortedTurns.back(), turnPixels,
                closing.frame, closing.stall, closed ? "true" : "false", backupsWritten);
    return select.frame >= 0.0 && showing.frame >= 0.0 && closing.frame >= 0.0 ? 0 : 1;
}

int data(const QString& path)
{
    QElapsedTimer clock;
    clock.start();
    const CCgnsStructSimulation::SImportPlan plan = CCgnsStructSimulation::planImportCgnsStructured(path);
    const double planned = seconds(clock);
    if (!plan.error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(plan.error));
        return 1;
    }
    auto* simulation = new CCgnsStructSimulation;
    SimulationManager()->addSimulation(simulation, 1);
    const bool imported = simulation->importCgnsStructured(plan, false);
    const double importedAt = seconds(clock);
    const long long variable = VariableManager()->searchVariable(simulation->getId(), QStringLiteral("R"),
                                                                 POSITION_NODES);
    QVector<qint64> blockIds;
    for (CItem* item : simulation->getItemList(0))
        if (item->getParameterInt(QStringLiteral("Grid.FileIndex"), -1) >= 0)
            blockIds << item->getItemId();
    double coordinateSum = 0.0;
    double densitySum = 0.0;
    const long long blocks = blockIds.size();
    long long failed = 0;
    for (const qint64 block : blockIds) {
        IGrid* grid = GridManager()->getGrid(simulation->getId(), block, -1, -1);
        if (!grid || MemoryManager()->LoadMemoryItem(grid) != 0) {
            ++failed;
        } else {
            const IVector3D size = grid->getDimension();
            for (long long n = 0; n < size.x * size.y * size.z; ++n)
                coordinateSum += grid->getP(n).x;
        }
        if (grid)
            GridManager()->disposeGrid(grid);
    }
    const double gridsAt = seconds(clock);
    for (const qint64 block : blockIds) {
        ISolution* density = SolutionManager()->getSolution(variable, simulation->getId(), block, -1,
                                                            IVector3D(1, 1, 1), IVector3D(32000, 32000, 32000));
        if (!density || MemoryManager()->LoadMemoryItem(density) != 0) {
            ++failed;
        } else {
            for (long long n = 0; n < 125; ++n)
                densitySum += density->getScalar(n);
        }
        if (density)
            SolutionManager()->disposeSolution(density);
    }
    const double done = seconds(clock);
    std::printf("{\"plan_s\": %.3f, \"import_s\": %.3f, \"grids_s\": %.3f, \"density_s\": %.3f, \"total_s\": %.3f, "
                "\"imported\": %s, \"blocks\": %lld, \"failed\": %lld, \"x_sum\": %.6f, \"density_sum\": %.6f}\n",
                planned, importedAt - planned, gridsAt - importedAt, done - gridsAt, done,
                imported ? "true" : "false", blocks, failed, coordinateSum, densitySum);
    SimulationManager()->removeView(1);
    return imported && failed == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (mode == "data" || mode == "write")
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The process and the application prepared as the program's start-up
    // prepares them (the heap's reserve, the application object, the pool,
    // the style).
    CStartup::prepareProcess();
    CApplication application(argc, argv);
    CStartup::prepareApplication();
    CRecordingDocumentGui& gui = setUpWindowBench();
    // The item panel lists every block, as in the program; a box the run
    // does not answer ends it rather than waiting.
    std::unique_ptr<CUnexpectedWindowWatch> watch;
    if (mode == "window" || mode == "reopen" || mode == "imported" || mode == "coloured"
        || mode == "undo" || mode == "colormap") {
        CItemPanel::installItemPanelCreator();
        watch = std::make_unique<CUnexpectedWindowWatch>("orvel_cgnsopen");
    }
    if (argc == 4 && mode == "write")
        return write(QString::fromLocal8Bit(argv[2]), std::max(1, atoi(argv[3])));
    if (argc == 3 && mode == "window")
        return window(QString::fromLocal8Bit(argv[2]), gui);
    if (argc == 3 && mode == "reopen")
        return reopen(QString::fromLocal8Bit(argv[2]), gui);
    if (argc == 3 && mode == "imported")
        return imported(QString::fromLocal8Bit(argv[2]), gui, *watch);
    if (argc == 3 && mode == "coloured")
        return coloured(QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && mode == "undo")
        return undone(QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && mode == "colormap")
        return colormapSteps(QString::fromLocal8Bit(argv[2]), gui, *watch);
    if (argc == 3 && mode == "data")
        return data(QString::fromLocal8Bit(argv[2]));
    std::fprintf(stderr, "usage: orvel_cgnsopen write FILE ZONES | window FOLDER | reopen FOLDER | imported FOLDER | coloured FOLDER | undo FOLDER | colormap FOLDER | data FILE\n");
    return 2;
}
