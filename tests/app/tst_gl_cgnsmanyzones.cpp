// Structured CGNS files of many zones, written by cgnslib (HDF5; each zone of
// 5 x 5 x 5 points with its coordinates, a vertex Density and a wall, 11 KB
// a zone, support/manyzonecase.h), opened through File > Analyze... > CGNS in the real main window
// under Xvfb: a file of 500 and one of 3,000 zones open without a box, the
// window handling its events all the while (the check of the file and the
// reading of its blocks run on a pool thread, under the busy window once
// they take a moment), every block's grid read before the first picture from
// one open of the file and none by the library's open of the whole tree in
// this process; the check of the large file is not refused for the time it
// takes, though the preference allows less. Cancelling the busy window of a
// check opens nothing and says nothing; cancelling that of a file's close,
// which waits for the library while another reader holds it, gives the
// window back at once, and the file opens again whole. A case opened again
// beside the display backup its close wrote has the backup searched for,
// read and parsed on the pool, never on the window's thread, and shows the
// display saved; a Cancel of that reading leaves it open with the display
// an open gives, the backup untouched. A case's close writes its backup
// from the pool, the window turning and the case kept until it is written;
// beside backups of its second that another run wrote, it reads them there
// to keep one of other blocks and replace one of the same data. A display
// file imported through the item panel's Display Files button is applied
// in slices, the window's events running between them, and a close of the
// window or the case's tab asked meanwhile waits for the apply's end. The
// display of 3,000 blocks is gathered for the backup in slices, the window
// turning between them too, and a pane split as a copy of the 3,000 blocks
// gets its copies in slices as well. Blocks coloured by a scalar typed in
// the toolbar have its range read off the window's thread, with the busy
// window's progress and Cancel. Undo and Redo over the shown blocks save and
// load their states in slices, disabled meanwhile, and a close of the case's
// tab asked amid them waits for their end, as it does amid Edit > Delete of
// many blocks. The legends Show / Hide Legend
// shows over them are drawn as each one's drawing calls one after the other
// draw them, in fewer calls. Copies of blocks that Edit > Duplicate made
// draw, walls and colours alike, what the originals drew once those are
// deleted or hidden.
// The first picture of the 500 zones
// and the busy window are compared with reference images.
#include <QFile>
#include <QPointer>

#include "app/itempanel.h"
#include "app/mainwindow.h"
#include "app/tabbar.h"
#include "app/tabwidget.h"
#include "app/modulefactories.h"
#include "core/eventturns.h"
#include "core/heappolicy.h"
#include "core/preferences.h"
#include "dialogs/colormapdialog.h"
#include "dialogs/filebrowser.h"
#include "dialogs/listdialog.h"
#include "dialogs/taskprogressdialog.h"
#include "dialogs/treewidget.h"
#include "dialogs/vectordialog.h"
#include "io/cgnscheck.h"
#include "io/cgnsfile.h"
#include "io/cgnsnodefile.h"
#include "io/dataservices.h"
#include "io/gridio.h"
#include "io/task.h"
#include "model/grid.h"
#include "model/gridmanager.h"
#include "modules/unstructured/cgns/cgnsstructsimulation.h"
#include "simulation/displaystate/displaystatefile.h"
#include "simulation/drawablemanager.h"
#include "simulation/item.h"
#include "simulation/itempanel.h"
#include "simulation/selectable.h"
#include "selectables/selectablemanager.h"
#include "simulation/simulationmanager.h"
#include "simulation/support/recordingdocumentgui.h"
#include "dialogs/support/modalanswer.h"
#include "support/boxcatcher.h"
#include "support/menuaction.h"
#include "support/manyzonecase.h"
#include "support/widgetimage.h"
#include "support/windowfixture.h"
#include "support/windowwork.h"
#include "support/sanitized.h"
#include "views/oglviewer.h"
#include "variables/variable.h"
#include "variables/variablemanager.h"
#include "views/legendlayer.h"
#include "views/legendpainter.h"
#include "views/opengldrawer.h"
#include "colormap/annotationcolormap.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QMouseEvent>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QTableWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <tuple>
#include <vector>

namespace tst_gl_cgnsmanyzones {

namespace {

// The longest the window may go without handling its events, and the
// longest from a busy window's Cancel to the window given back: a command
// that holds the window's thread for the whole of a held library read takes
// a second and a half; the window is back within tens of milliseconds
// on a quiet machine (the test prints both), within a second on a loaded
// one (the sanitizers some seconds).
const qint64 kHoldBoundMs = buildkind::kSanitized ? 5000 : 1000;

// Writes the folder's case.cgns of the given number of zones.
bool writeCase(const QString& folder, int zones)
{
    return QDir().mkpath(folder) && manyzonecase::write(folder + "/case.cgns", zones);
}

// The threads of this process but the thread pools' own, which Qt names
// "Thread (pooled)" and which come and go with the load of the machine.
int threadCount()
{
    int count = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly) && !comm.readAll().startsWith("Thread (pooled)"))
            ++count;
    }
    return count;
}

// The mappings of this process that are a thread's stack of the default
// size (anonymous, writable, exactly that many bytes), and the bytes it maps
// in all. A thread that ended unjoined keeps its stack mapped until the
// program ends, though /proc/self/task no longer lists it.
struct SMapped
{
    int stacks = 0;
    qint64 bytes = 0;
};

SMapped mapped()
{
    SMapped seen;
    size_t stack = 0;
    pthread_attr_t attributes;
    if (pthread_getattr_default_np(&attributes) == 0) {
        pthread_attr_getstacksize(&attributes, &stack);
        pthread_attr_destroy(&attributes);
    }
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return seen;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        const QList<QByteArray> range = fields.value(0).split('-');
        if (fields.size() < 5 || range.size() != 2)
            continue;
        const qint64 bytes = qint64(range[1].toULongLong(nullptr, 16) - range[0].toULongLong(nullptr, 16));
        seen.bytes += bytes;
        if (fields.size() == 5 && fields[1] == "rw-p" && fields[4] == "0" && size_t(bytes) == stack)
            ++seen.stacks;
    }
    return seen;
}

// The display without the legends' bytes, which carry the id of their
// drawable, given afresh by each open.
QJsonValue withoutDrawableIds(const QJsonValue& value)
{
    if (value.isArray()) {
        QJsonArray array;
        for (const QJsonValue& element : value.toArray())
            array.append(withoutDrawableIds(element));
        return array;
    }
    if (!value.isObject())
        return value;
    QJsonObject object = value.toObject();
    object.remove(QStringLiteral("annotationColormap"));
    for (auto it = object.begin(); it != object.end(); ++it)
        it.value() = withoutDrawableIds(it.value());
    return object;
}

// The display as its settings, without the legends' bytes (withoutDrawableIds)
// and the ranges of values and points the drawables measured of what they
// drew, which a display file does not set.
QJsonValue settingsOf(const QJsonValue& value)
{
    const QJsonValue settings = withoutDrawableIds(value);
    if (settings.isArray()) {
        QJsonArray array;
        for (const QJsonValue& element : settings.toArray())
            array.append(settingsOf(element));
        return array;
    }
    if (!settings.isObject())
        return settings;
    QJsonObject object = settings.toObject();
    for (const char* measured : {"minValue", "maxValue", "minPoint", "maxPoint"})
        object.remove(QLatin1String(measured));
    for (auto it = object.begin(); it != object.end(); ++it)
        it.value() = settingsOf(it.value());
    return object;
}

// What a command showed while it ran: the busy windows' labels (the first
// one grabbed), the message boxes, and how often the window's event loop
// ran a timer of its own meanwhile.
struct SSeen
{
    QStringList busyLabels;
    QImage busyImage;
    QStringList boxes;
    int ticks = 0;
};

} // namespace

class TestGlCgnsManyZones : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    QTemporaryDir m_dir;
    CRecordingDocumentGui m_gui;
    std::unique_ptr<CMainWindow> m_window;

    QString folder(int zones) const { return m_dir.filePath(QStringLiteral("zones%1").arg(zones)); }

    // The turns of the window's events amid the work, taken in slices of
    // 1 ms, while the view was held, and those of them in which Undo or
    // Redo was enabled; at the first, Undo and Redo are pressed (amid a
    // step they do nothing). 'turn' runs at each held turn.
    struct STurns
    {
        int held = 0;
        int enabledAmid = 0;
        // The window's actions brought in line amid the work, and after its
        // last turn with the view held (straight before the frame).
        qint64 refreshesAmid = 0;
        qint64 refreshesAfterLastTurn = 0;
    };
    STurns heldTurns(const std::function<void()>& work, const std::function<void()>& turn = {})
    {
        COpenGLDrawer* drawer = m_window->getOglViewerList().value(0)->m_pOglDrawer;
        QAction* undo = visibleMenuAction(m_window.get(), {"Edit", "Undo"});
        QAction* redo = visibleMenuAction(m_window.get(), {"Edit", "Redo"});
        STurns turns;
        const qint64 refreshes = m_window->actionRefreshes();
        qint64 refreshesAtTurn = refreshes;
        QTimer poll;
        poll.setInterval(0);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (drawer->updatesEnabled())
                return;
            refreshesAtTurn = m_window->actionRefreshes();
            if (turn)
                turn();
            turns.enabledAmid += undo->isEnabled() || redo->isEnabled() ? 1 : 0;
            if (turns.held++ == 0) {
                m_window->SlotUndo();
                m_window->SlotRedo();
            }
        });
        CEventTurns::setSliceMs(1);
        poll.start();
        work();
        poll.stop();
        CEventTurns::setSliceMs(0);
        turns.refreshesAmid = refreshesAtTurn - refreshes;
        turns.refreshesAfterLastTurn = m_window->actionRefreshes() - refreshesAtTurn;
        return turns;
    }
    // The main selectables of the case's blocks, in the case's order.
    static QVector<ISelectable*> blocksOf(ISimulation* simulation, qint64 view)
    {
        return manyzonecase::mainBlocks(simulation, view);
    }

    // File > Analyze... > CGNS on the folder; 'cancel' presses the busy
    // window's button as soon as it shows; 'tick' runs at each turn of the
    // poll meanwhile.
    SSeen analyze(const QString& chosen, bool cancel, std::function<void()> tick = {})
    {
        SSeen seen;
        CFileBrowser::setAnswerer([chosen](const QString& caption, const QString&) {
            return caption == QLatin1String("Analyze CGNS Folder") ? chosen : QString();
        });
        QAction* action = visibleMenuAction(m_window.get(), {"File", "Analyze...", "CGNS"});
        if (!action) {
            seen.boxes << QStringLiteral("no File > Analyze... > CGNS");
            return seen;
        }
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, this, [&seen, cancel, tick] {
            ++seen.ticks;
            if (tick)
                tick();
            auto* busy = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
            if (!busy || !busy->isVisible())
                return;
            if (!seen.busyLabels.contains(busy->labelText())) {
                seen.busyLabels << busy->labelText();
                if (seen.busyImage.isNull())
                    seen.busyImage = settledGrab(busy);
            }
            if (!cancel)
                return;
            for (QAbstractButton* button : busy->findChildren<QAbstractButton*>())
                if (button->text() == QLatin1String("Cancel"))
                    button->click();
        });
        CBoxCatcher boxes;
        poll.start();
        action->trigger();
        poll.stop();
        CFileBrowser::setAnswerer(nullptr);
        for (int n = 0; n < boxes.m_titles.size(); ++n)
            seen.boxes << boxes.m_titles[n] + QLatin1Char('|') + boxes.m_texts[n];
        return seen;
    }

    void forgetFiles()
    {
        CCgnsFile::forgetVerdicts();
        GridManager()->clearFileClassificationCaches();
    }

    // The folder's case of the zones given, written and opened, every block
    // shown; null when it could not be.
    ISimulation* openShown(const QString& folder, int zones)
    {
        forgetFiles();
        const qint64 view = m_window->getActiveViewId();
        if (!writeCase(folder, zones)) {
            qWarning("the case of %d zones could not be written", zones);
            return nullptr;
        }
        const QStringList boxes = analyze(folder, false).boxes;
        if (!boxes.isEmpty()) {
            qWarning("opening the case of %d zones said: %s", zones, qPrintable(boxes.join(QStringLiteral("; "))));
            return nullptr;
        }
        ISimulation* simulation = m_window->getActiveSimulation(view);
        if (!simulation)
            return nullptr;
        SelectableManager()->selectAll(view, simulation->getId());
        visibleMenuAction(m_window.get(), {"Display", "Show"})->trigger();
        SelectableManager()->deselectAll(view, simulation->getId());
        return simulation;
    }

    // The view drawn until a paint leaves no display lists to build.
    void drawnWholeNow()
    {
        COpenGLDrawer* drawer = m_window->getOglViewerList().value(0)->m_pOglDrawer;
        const qint64 paints = drawer->m_nPaintCount;
        drawer->update();
        QTRY_VERIFY_WITH_TIMEOUT(drawer->m_nPaintCount > paints && !drawer->hasListsLeft(), 120000);
    }

    // The 500-zone case opened (no box said), every block shown and drawn;
    // null when it could not be.
    ISimulation* open500Shown()
    {
        forgetFiles();
        const qint64 view = m_window->getActiveViewId();
        const SSeen seen = analyze(folder(500), false);
        ISimulation* simulation = seen.boxes.isEmpty() ? m_window->getActiveSimulation(view) : nullptr;
        if (!simulation) {
            qWarning("%s", qPrintable(seen.boxes.join(QLatin1Char('\n'))));
            return nullptr;
        }
        SelectableManager()->selectAll(view, simulation->getId());
        visibleMenuAction(m_window.get(), {"Display", "Show"})->trigger();
        SelectableManager()->deselectAll(view, simulation->getId());
        drawnWholeNow();
        return simulation;
    }

    // The item panel's Blocks row of the case clicked as a user clicks it,
    // which selects every block; false without such a row.
    bool clickBlocksRow(ISimulation* simulation)
    {
        IItemPanel* panel = SimulationManager()->getItemPanel(m_window->getActiveViewId(), simulation->getId());
        QObject* panelObject = panel ? panel->getItemPanelObject() : nullptr;
        auto* tree = panelObject ? panelObject->findChild<QTreeWidget*>(QStringLiteral("m_pCategoryTreeList")) : nullptr;
        QTreeWidgetItem* row = blocksRow(tree);
        if (!row)
            return false;
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(row).center());
        return true;
    }

    // The category tree's Blocks row (its children are the blocks), or null.
    static QTreeWidgetItem* blocksRow(QTreeWidget* tree)
    {
        for (int i = 0; tree && i < tree->topLevelItemCount(); ++i)
            if (tree->topLevelItem(i)->text(0).startsWith(QLatin1String("Blocks")))
                return tree->topLevelItem(i);
        return nullptr;
    }

    // The 500-zone case opened and shown, every block selected and coloured
    // by its density, drawn; null when it could not be.
    ISimulation* open500ByDensity()
    {
        ISimulation* simulation = open500Shown();
        if (!simulation)
            return nullptr;
        const qint64 id = simulation->getId();
        SelectableManager()->selectAll(m_window->getActiveViewId(), id);
        const qint64 density = VariableManager()->searchVariable(id, QStringLiteral("R"), POSITION_NODES);
        if (density == -1)
            return nullptr;
        m_window->setSelectableVariableId(VARIABLE_SCALAR, density);
        drawnWholeNow();
        return simulation;
    }

    // The text of the case's display backup as its close would write it now.
    static QByteArray backupText(ISimulation* simulation, qint64 view)
    {
        auto* structured = dynamic_cast<CCgnsStructSimulation*>(simulation);
        return structured ? CDisplayStateFile::buildForSimulation(simulation, view, true,
                                                                  structured->dataFileOverrides(false))
                          : QByteArray();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid() && m_dir.isValid());
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
        installDataServices();
        installModuleFactories();
        CItemPanel::installItemPanelCreator();
        CTaskProgressDialog::install();
        IDocumentGui::install(&m_gui);
        QApplication::setQuitOnLastWindowClosed(false);
        QVERIFY(writeCase(folder(500), 500));
        QVERIFY(writeCase(folder(3000), 3000));
        // An allowance the large file's check outlasts anywhere; its size
        // gives it the time it needs.
        Preferences()->setParameter(QStringLiteral("Data.CgnsCheckTimeout"), 2LL, 10LL);
        m_window = std::make_unique<CMainWindow>();
        m_window->resize(900, 700);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        for (QDockWidget* dock : m_window->findChildren<QDockWidget*>())
            dock->hide();
    }

    void cleanupTestCase()
    {
        Preferences()->setParameter(QStringLiteral("Data.CgnsCheckTimeout"), 10LL, 10LL);
        const QVector<qint64> views = SimulationManager()->getViewIdList();
        for (qint64 view : views)
            SimulationManager()->removeView(view);
        m_window.reset();
        ITaskProgress::installFactory({});
        IDocumentGui::install(nullptr);
    }

    // The busy window of the large file's check, cancelled: nothing opens,
    // nothing is said, and the file is not held against.
    void cancelledCheck()
    {
        forgetFiles();
        const qint64 view = m_window->getActiveViewId();
        const int before = SimulationManager()->getSimulationsIdList(view).size();
        const SSeen seen = analyze(folder(3000), true);
        QVERIFY2(seen.boxes.isEmpty(), qPrintable(seen.boxes.join(QLatin1Char('\n'))));
        QCOMPARE(seen.busyLabels, QStringList{QStringLiteral("Checking case.cgns with the CGNS library...")});
        QCOMPARE(SimulationManager()->getSimulationsIdList(view).size(), before);
        const QString mismatch = checkWidgetImage(seen.busyImage, "app", "cgns-check-busy", 24, 2500);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    // The case's tab closed by its close button while the blocks are read on the
    // pool (the window handles its events then): the read is cancelled, the
    // case goes once the read has let go of it, and nothing is read or
    // freed after it went (the address sanitizer's run).
    void tabClosedWhileTheBlocksLoad()
    {
        forgetFiles();
        const qint64 view = m_window->getActiveViewId();
        const QVector<qint64> before = SimulationManager()->getSimulationsIdList(view);
        auto* tabs = m_window->findChild<CTabWidget*>(QStringLiteral("m_pSimulationTabList"));
        QVERIFY(tabs);
        qint64 opened = -1;
        bool closedWhileLoading = false;
        const SSeen seen = analyze(folder(3000), false, [&] {
            if (opened != -1 || QApplication::activeModalWidget())
                return;
            for (qint64 id : SimulationManager()->getSimulationsIdList(view))
                if (!before.contains(id))
                    opened = id;
            if (opened == -1)
                return;
            // The window brought up to date meanwhile, as any update of the
            // case's state does: the case shows its tab.
            if (!tabs->m_pTabBar->m_listSimulationId.contains(opened))
                m_window->SlotActiveSimulationChanged();
            const int index = tabs->m_pTabBar->m_listSimulationId.indexOf(opened);
            // (The docks are hidden here: the button's signal, as a click gives it.)
            QWidget* close = index < 0 ? nullptr : tabs->m_pTabBar->tabButton(index, QTabBar::RightSide);
            if (!close) {
                opened = -1;
                return;
            }
            closedWhileLoading = SimulationManager()->isSimulationLoading(opened);
            m_gui.m_closeAnswers = {IDocumentGui::CLOSE_CLOSE};
            emit tabs->tabCloseRequested(index);
        });
        QVERIFY(opened != -1);
        QVERIFY(closedWhileLoading);
        QVERIFY2(seen.boxes.isEmpty(), qPrintable(seen.boxes.join(QLatin1Char('\n'))));
        QTRY_VERIFY(!SimulationManager()->getSimulation(opened));
        QCOMPARE(SimulationManager()->getSimulationsIdList(view), before);
        m_gui.m_closeAnswers.clear();
    }

    // Fifty structured CGNS files opened one after the other, as the program
    // opens them with its huge-page reserve: the pages each open prepares
    // ahead are made present by one thread, which runs when a processor has
    // nothing else to do, not by a thread of each open left unjoined.
    void manyOpensLeaveOneThread()
    {
        // The sanitizers' allocators keep no reserve: there the opens are
        // counted without one.
        if (CHeapPolicy::kReservable)
            QVERIFY(CHeapPolicy::reserveHugePages());
        const int files = 50;
        for (int n = 0; n <= files; ++n)
            QVERIFY(writeCase(m_dir.filePath(QStringLiteral("opens/%1").arg(n)), 60));
        const qint64 view = m_window->getActiveViewId();
        const auto open = [&](int n) {
            forgetFiles();
            const SSeen seen = analyze(m_dir.filePath(QStringLiteral("opens/%1").arg(n)), false);
            const qint64 id = SimulationManager()->getActiveSimulationId(view);
            if (id != -1)
                SimulationManager()->discardSimulation(id, view);
            return seen.boxes.isEmpty() && id != -1;
        };
        // The first open starts what stays (the pool's threads, the preparer).
        QVERIFY(open(files));
        CHeapPolicy::waitForPreparedPages();
        const int before = threadCount();
        const SMapped mappedBefore = mapped();
        bool opened = true;
        for (int n = 0; n < files && opened; ++n)
            opened = open(n);
        const int after = threadCount();
        const SMapped mappedAfter = mapped();
        QVERIFY(opened);
        // The pool may have started a few more.
        QVERIFY2(after <= before + 4, qPrintable(QStringLiteral("%1 threads, %2 before").arg(after).arg(before)));
        // Nor is a stack left mapped for each open: those of the pool's few
        // (and the C library's cache of ended threads' stacks, some 40 MB).
        QVERIFY2(mappedAfter.stacks <= mappedBefore.stacks + 4 + 5,
                 qPrintable(QStringLiteral("%1 thread stacks mapped, %2 before; %3 MB mapped, %4 MB before")
                                .arg(mappedAfter.stacks)
                                .arg(mappedBefore.stacks)
                                .arg(mappedAfter.bytes >> 20)
                                .arg(mappedBefore.bytes >> 20)));
        // What was asked of the one thread gets done once a processor is free.
        CHeapPolicy::waitForPreparedPages();
    }

    // The close of a file's batch waits for the CGNS library while another
    // reader holds it (the load of another file): its busy window shows, and
    // its Cancel gives the window back at once, the close ending on the pool
    // once the reader is done; the file then opens again in the window with
    // every block whole.
    void cancelledCloseEndsOnThePool()
    {
        const QString closing = m_dir.filePath(QStringLiteral("closing"));
        const QString other = m_dir.filePath(QStringLiteral("other"));
        QVERIFY(writeCase(closing, 60) && writeCase(other, 1));
        forgetFiles();
        // The batch, and a read through it as the open's loads make.
        auto batch = std::make_unique<CCgnsNodeFile::CBatch>(closing + QStringLiteral("/case.cgns"));
        {
            CCgnsNodeFile zones;
            std::vector<double> x(125);
            QVERIFY(zones.open(closing + QStringLiteral("/case.cgns")));
            QVERIFY2(zones.readDoubles("/Base/Zone60/GridCoordinates/CoordinateX", {5, 5, 5}, x.data()),
                     qPrintable(zones.error()));
        }
        // The other reader: the library is its own until it is told, or
        // three seconds have passed.
        std::mutex mutex;
        std::condition_variable changed;
        bool holding = false;
        bool done = false;
        std::thread reader([&] {
            CCgnsNodeFile file;
            const bool opened = file.open(other + QStringLiteral("/case.cgns"));
            std::unique_lock<std::mutex> lock(mutex);
            holding = opened;
            done = !opened;
            changed.notify_all();
            changed.wait_for(lock, std::chrono::seconds(3), [&] { return done; });
        });
        {
            std::unique_lock<std::mutex> lock(mutex);
            changed.wait(lock, [&] { return holding || done; });
        }
        QVERIFY(holding);

        QString busyLabel;
        QElapsedTimer sincePressed;
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, this, [&] {
            auto* busy = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
            if (!busy || !busy->isVisible() || sincePressed.isValid())
                return;
            for (QAbstractButton* button : busy->findChildren<QAbstractButton*>())
                if (button->text() == QLatin1String("Cancel")) {
                    busyLabel = busy->labelText();
                    sincePressed.start();
                    QTest::mouseClick(button, Qt::LeftButton);
                }
        });
        poll.start();
        CCgnsNodeFile::CBatch::endOnPool(std::move(batch), QStringLiteral("Closing case.cgns..."),
                                         QStringLiteral("Cancel"));
        const qint64 afterPress = sincePressed.isValid() ? sincePressed.elapsed() : -1;
        poll.stop();
        {
            const std::lock_guard<std::mutex> lock(mutex);
            done = true;
            changed.notify_all();
        }
        reader.join();
        QCOMPARE(busyLabel, QStringLiteral("Closing case.cgns..."));
        QVERIFY2(afterPress >= 0 && afterPress < 1000, qPrintable(QString::number(afterPress)));

        // Opened again in the window (through the same file's handle while
        // its close may still be ending): every block read, and whole.
        const qint64 view = m_window->getActiveViewId();
        const SSeen seen = analyze(closing, false);
        QVERIFY2(seen.boxes.isEmpty(), qPrintable(seen.boxes.join(QLatin1Char('\n'))));
        auto* simulation = dynamic_cast<CCgnsStructSimulation*>(m_window->getActiveSimulation(view));
        QVERIFY(simulation);
        int blocks = 0;
        int wrong = 0;
        for (CItem* item : simulation->getItemList(0)) {
            if (item->getParameterInt(QStringLiteral("Grid.FileIndex"), -1) < 0)
                continue;
            ++blocks;
            IGrid* grid = GridManager()->getGrid(simulation->getId(), item->getItemId(), -1, -1);
            const DVector3D first = grid ? grid->getP(qint64(0)) : DVector3D();
            const DVector3D span = grid ? grid->getP(qint64(124)) - first : DVector3D();
            if (!grid || first.z != 0.0 || std::abs(span.x - 0.8) > 1e-12 || std::abs(span.y - 0.8) > 1e-12
                || std::abs(span.z - 0.8) > 1e-12)
                ++wrong;
            GridManager()->disposeGrid(grid);
        }
        QCOMPARE(blocks, 60);
        QCOMPARE(wrong, 0);
        SimulationManager()->discardSimulation(simulation->getId(), view);
    }

    void manyZones_data()
    {
        QTest::addColumn<int>("zones");
        QTest::newRow("500 zones") << 500;
        QTest::newRow("3000 zones") << 3000;
    }

    void manyZones()
    {
        QFETCH(int, zones);
        forgetFiles();
        const qint64 view = m_window->getActiveViewId();
        const long long libraryOpens = CCgnsFile::libraryOpens();
        const long long nodeOpens = CCgnsNodeFile::opens();
        // How often the window ran its events while the case's blocks were
        // being made: some have their selectables, not all yet.
        int amidBlocks = 0;
        const SSeen seen = analyze(folder(zones), false, [&] {
            for (qint64 id : SimulationManager()->getSimulationsIdList(view)) {
                const int made = blocksOf(SimulationManager()->getSimulation(id), view).size();
                amidBlocks += made > 0 && made < zones ? 1 : 0;
            }
        });
        QVERIFY2(seen.boxes.isEmpty(), qPrintable(seen.boxes.join(QLatin1Char('\n'))));
        // The window ran its events while the case was checked and read, and
        // between the slices in which thousands of blocks are made.
        QVERIFY(seen.ticks > 0);
        if (zones == 3000)
            QVERIFY2(amidBlocks > 0, "no event ran while the blocks were made");
        if (zones == 3000) {
            // The look for display files beside the case shows its own busy
            // window too when it lasts, as it may on a loaded machine.
            QStringList steps = seen.busyLabels;
            steps.erase(std::remove_if(steps.begin(), steps.end(),
                                       [](const QString& label) {
                                           return label.startsWith(QLatin1String("Reading the display files of "));
                                       }),
                        steps.end());
            QVERIFY2(steps == (QStringList{QStringLiteral("Checking case.cgns with the CGNS library..."),
                                           QStringLiteral("Loading the 3000 blocks of case.cgns...")}),
                     qPrintable(seen.busyLabels.join(QLatin1Char('|'))));
        }

        auto* simulation = dynamic_cast<CCgnsStructSimulation*>(m_window->getActiveSimulation(view));
        QVERIFY(simulation);
        // Every block with its grid read before the first paint.
        int blocks = 0;
        int unread = 0;
        for (CItem* item : simulation->getItemList(0)) {
            if (item->getParameterInt(QStringLiteral("Grid.FileIndex"), -1) < 0)
                continue;
            ++blocks;
            IGrid* grid = GridManager()->getGrid(simulation->getId(), item->getItemId(), -1, -1);
            unread += grid && grid->MemoryUsage() > 0 ? 0 : 1;
            GridManager()->disposeGrid(grid);
        }
        QCOMPARE(blocks, zones);
        QCOMPARE(unread, 0);
        // Read from the zones' arrays, through one open of the file for the
        // grids (and one for the case's histories), never through the
        // library's open of its tree.
        QCOMPARE(CCgnsFile::libraryOpens(), libraryOpens);
        QVERIFY2(CCgnsNodeFile::opens() - nodeOpens <= 2, qPrintable(QString::number(CCgnsNodeFile::opens() - nodeOpens)));

        // The first picture: the zones' walls side by side, seen from above.
        COpenGLDrawer* drawer = m_window->getOglViewerList().value(0)->m_pOglDrawer;
        QSignalSpy swapped(drawer, &QOpenGLWidget::frameSwapped);
        drawer->update();
        QVERIFY(swapped.wait(20000));
        if (zones == 500) {
            const QString mismatch = checkWidgetImage(drawer->grabFramebuffer(), "app", "cgns-500-zones", 24, 400);
            QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        }
        // Gone without a display backup, which the next row need not read.
        SimulationManager()->discardSimulation(simulation->getId(), view);
    }

    // Display > Show of every block returns before the blocks are drawn; the frames
    // after it build the blocks' display lists a budget at a time, the last
    // one leaving none to build, and one Undo hides the blocks again; then
    // Display > Wireframe over them, its Undo and Redo draw the same way,
    // each step taken while the window's events run, and Rainbow Color's too.
    void blocksShownOverFrames()
    {
        forgetFiles();
        const qint64 view = m_window->getActiveViewId();
        const SSeen seen = analyze(folder(500), false);
        QVERIFY2(seen.boxes.isEmpty(), qPrintable(seen.boxes.join(QLatin1Char('\n'))));
        ISimulation* simulation = m_window->getActiveSimulation(view);
        QVERIFY(simulation);
        const QVector<ISelectable*> blocks = blocksOf(simulation, view);
        QCOMPARE(blocks.size(), 500);
        const auto shown = [&blocks] {
            return std::count_if(blocks.begin(), blocks.end(), [](ISelectable* s) { return s->getVisible(false); });
        };
        QCOMPARE(shown(), 0);
        COpenGLDrawer* drawer = m_window->getOglViewerList().value(0)->m_pOglDrawer;
        QSignalSpy swapped(drawer, &QOpenGLWidget::frameSwapped);
        drawer->update();
        QVERIFY(swapped.wait(20000));
        const QImage walls = drawer->grabFramebuffer();

        SelectableManager()->selectAll(view, simulation->getId());
        QAction* show = visibleMenuAction(m_window.get(), {"Display", "Show"});
        QVERIFY(show);
        const qint64 budget = drawer->m_nListBuildBudgetMs;
        drawer->m_nListBuildBudgetMs = 5;
        show->trigger();
        const qint64 paints = drawer->m_nPaintCount;
        const auto unbuilt = [&] {
            int count = 0;
            for (IDrawable* drawable : DrawableManager()->getDrawableItems(view, simulation->getId()))
                count += drawable->getVisible() && drawable->hasListsToBuild() ? 1 : 0;
            return count;
        };
        QCOMPARE(shown(), 500);
        QVERIFY2(unbuilt() >= blocks.size(), qPrintable(QString::number(unbuilt())));
        QTRY_VERIFY_WITH_TIMEOUT(drawer->m_nPaintCount > paints && !drawer->hasListsLeft(), 120000);
        drawer->m_nListBuildBudgetMs = budget;
        QVERIFY2(drawer->m_nPaintCount - paints > 1, qPrintable(QString::number(drawer->m_nPaintCount - paints)));
        QCOMPARE(unbuilt(), 0);
        const QImage blocksShown = drawer->grabFramebuffer();
        QVERIFY(blocksShown != walls);
        // Shown again, nothing turns: no second undo step.
        const int steps = simulation->getUndoList().size();
        show->trigger();
        QCOMPARE(simulation->getUndoList().size(), steps);

        QAction* undo = visibleMenuAction(m_window.get(), {"Edit", "Undo"});
        QVERIFY(undo && undo->isEnabled());
        undo->trigger();
        QCOMPARE(shown(), 0);

        // Shown again by Redo, then in wireframe and back and forth: the
        // command and each Undo and Redo return before the view is drawn,
        // every block as the step it reaches left it, and the frames after
        // it build the blocks' lists a budget at a time.
        QAction* redo = visibleMenuAction(m_window.get(), {"Edit", "Redo"});
        QAction* wireframe = visibleMenuAction(m_window.get(), {"Display", "Wireframe"});
        QVERIFY(redo && redo->isEnabled() && wireframe);
        redo->trigger();
        QCOMPARE(shown(), 500);
        const DisplayType_e before = blocks.first()->getDisplayType();
        QVERIFY(before != DisplayType_e(1));
        const auto typed = [&blocks](DisplayType_e type) {
            return std::count_if(blocks.begin(), blocks.end(),
                                 [type](ISelectable* s) { return s->getDisplayType() == type && s->getVisible(false); });
        };
        const QVector<QPair<QAction*, DisplayType_e>> moves{{wireframe, DisplayType_e(1)},
                                                            {undo, before},
                                                            {redo, DisplayType_e(1)},
                                                            {undo, before},
                                                            {redo, DisplayType_e(1)}};
        // The picture of each display type once its lists are built: Undo
        // and Redo draw the one the command's state drew.
        QHash<int, QImage> pictures;
        const auto sameAsBefore = [&](const QImage& image, int key, const QString& name) {
            const auto was = pictures.constFind(key);
            if (was == pictures.constEnd()) {
                pictures.insert(key, image);
                return true;
            }
            if (*was == image)
                return true;
            const QString folder = QStringLiteral(ORVEL_BINARY_DIR "/widget-images");
            QDir().mkpath(folder);
            was->save(QStringLiteral("%1/manyzones-%2-before.png").arg(folder, name));
            image.save(QStringLiteral("%1/manyzones-%2-after.png").arg(folder, name));
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(!drawer->hasListsLeft(), 120000);
        QVERIFY(sameAsBefore(drawer->grabFramebuffer(), int(before), QString()));
        for (const auto& move : moves) {
            QTRY_VERIFY_WITH_TIMEOUT(!drawer->hasListsLeft(), 120000);
            const qint64 atOnce = drawer->m_nRedrawsAtOnce;
            const qint64 painted = drawer->m_nPaintCount;
            drawer->m_nListBuildBudgetMs = 5;
            QVERIFY(move.first->isEnabled());
            // The command's step, and the state each Undo and Redo saves and
            // loads, are taken in slices, the window's timers running
            // between them (short slices, for the turns to be seen on a fast
            // machine too), Undo and Redo disabled meanwhile. Undo and Redo
            // pressed again amid a move do nothing: the move reaches its own
            // state, one step along the lists.
            const bool command = move.first == wireframe;
            const int undoSteps = simulation->getUndoList().size();
            const int redoSteps = simulation->getRedoList().size();
            int turns = 0;
            int amid = 0;
            int enabledAmid = 0;
            // Paints from the step's start, where it holds the view: the
            // command's wait cursor turns the window before it (more than
            // once on a loaded machine), which may draw what waited.
            qint64 paintedBefore = painted;
            QTimer poll;
            poll.setInterval(0);
            QObject::connect(&poll, &QTimer::timeout, [&] {
                ++turns;
                if (drawer->updatesEnabled()) {
                    paintedBefore = drawer->m_nPaintCount;
                    return;
                }
                ++amid;
                enabledAmid += undo->isEnabled() || redo->isEnabled() ? 1 : 0;
                if (!command && amid == 1) {
                    undo->trigger();
                    redo->trigger();
                    m_window->SlotUndo();
                    m_window->SlotRedo();
                }
            });
            CEventTurns::setSliceMs(1);
            poll.start();
            move.first->trigger();
            poll.stop();
            CEventTurns::setSliceMs(0);
            QVERIFY2(amid > 0, qPrintable(QStringLiteral("no event ran while %1 took its step (%2 turns)")
                                              .arg(move.first->text())
                                              .arg(turns)));
            QCOMPARE(enabledAmid, 0);
            const int along = move.first == undo ? -1 : move.first == redo ? 1 : 0;
            QCOMPARE(simulation->getUndoList().size(), command ? undoSteps + 1 : undoSteps + along);
            QCOMPARE(simulation->getRedoList().size(), command ? 0 : redoSteps - along);
            QCOMPARE(undo->isEnabled(), !simulation->getUndoList().isEmpty());
            QCOMPARE(redo->isEnabled(), !simulation->getRedoList().isEmpty());
            // Nothing the step asked for was drawn amid it: no redraw at
            // once, and the view held (its updates off) while it ran. A
            // paint amid it can only be the window system's,
            // which Qt delivers to a view whose updates are off: on the
            // display shared by a full test run one came now and then.
            QCOMPARE(drawer->m_nRedrawsAtOnce, atOnce);
            if (drawer->m_nPaintCount != paintedBefore)
                qInfo("%s: %lld paints amid its step, the window system's", qPrintable(move.first->text()),
                      drawer->m_nPaintCount - paintedBefore);
            QCOMPARE(typed(move.second), 500);
            QVERIFY2(unbuilt() > 0, qPrintable(move.first->text()));
            // The frames after the step build its lists, from the first
            // paint after it: one of the window system's amid the step may
            // have left no lists before the blocks turned.
            const qint64 paintedAfter = drawer->m_nPaintCount;
            QTRY_VERIFY_WITH_TIMEOUT(drawer->m_nPaintCount > paintedAfter && !drawer->hasListsLeft(), 120000);
            drawer->m_nListBuildBudgetMs = budget;
            QVERIFY2(drawer->m_nPaintCount - paintedAfter > 1,
                     qPrintable(QString::number(drawer->m_nPaintCount - paintedAfter)));
            QCOMPARE(unbuilt(), 0);
            QVERIFY2(sameAsBefore(drawer->grabFramebuffer(), int(move.second), move.first->text()),
                     qPrintable(QStringLiteral("%1 draws another picture").arg(move.first->text())));
        }
        const QImage uncoloured = drawer->grabFramebuffer();
        // Rainbow Color takes its step in slices as well, the view drawing
        // none of it meanwhile: one step, the blocks in many colours.
        QAction* rainbow = visibleMenuAction(m_window.get(), {"Display", "Rainbow Color"});
        QVERIFY(rainbow);
        const int stepsBefore = simulation->getUndoList().size();
        const qint64 rainbowAtOnce = drawer->m_nRedrawsAtOnce;
        int turns = 0;
        qint64 paintedBefore = -1;
        QTimer poll;
        poll.setInterval(0);
        int held = 0;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            ++turns;
            // Before the step holds the view: the wait cursor's turns.
            if (drawer->updatesEnabled())
                paintedBefore = drawer->m_nPaintCount;
            else
                ++held;
        });
        CEventTurns::setSliceMs(1);
        poll.start();
        rainbow->trigger();
        poll.stop();
        CEventTurns::setSliceMs(0);
        QVERIFY2(held > 0 && paintedBefore >= 0, qPrintable(QStringLiteral("%1 turns, %2 held").arg(turns).arg(held)));
        // As above: no redraw at once; a paint amid it is the window system's.
        QCOMPARE(drawer->m_nRedrawsAtOnce, rainbowAtOnce);
        QCOMPARE(simulation->getUndoList().size(), stepsBefore + 1);
        QSet<QRgb> colours;
        for (ISelectable* block : blocks)
            colours.insert(block->getWireframeColor().rgb());
        QVERIFY2(colours.size() > 100, qPrintable(QString::number(colours.size())));
        QTRY_VERIFY_WITH_TIMEOUT(!drawer->hasListsLeft(), 120000);
        const QImage coloured = drawer->grabFramebuffer();
        QVERIFY(coloured != uncoloured);

        // Undo and Redo of the colours alone keep every block's lists, as
        // the command does: nothing to build after them, and the view draws
        // the picture of the state each reaches. So does the colours' Redo
        // after Wireframe's Undo and Redo, whose lists were built again in
        // between (each build counting one more preparation of the block).
        struct SColourMove
        {
            QAction* action;
            QImage picture;
            bool rebuilds;
        };
        const QVector<SColourMove> colourMoves{{undo, uncoloured, false},
                                               {redo, coloured, false},
                                               {undo, uncoloured, false},
                                               {undo, pictures.value(int(before)), true},
                                               {redo, uncoloured, true},
                                               {redo, coloured, false}};
        for (int n = 0; n < colourMoves.size(); ++n) {
            const SColourMove& move = colourMoves.at(n);
            const QString name =
                QStringLiteral("%1 (move %2)").arg(move.action->text().remove(QLatin1Char('&'))).arg(n + 1);
            QVERIFY2(move.action->isEnabled(), qPrintable(name));
            const qint64 painted = drawer->m_nPaintCount;
            move.action->trigger();
            if (move.rebuilds) {
                QVERIFY2(unbuilt() > 0, qPrintable(name));
                QTRY_VERIFY_WITH_TIMEOUT(drawer->m_nPaintCount > painted && !drawer->hasListsLeft(), 120000);
            }
            QVERIFY2(unbuilt() == 0, qPrintable(QStringLiteral("%1: %2 drawables to build").arg(name).arg(unbuilt())));
            const QImage image = drawer->grabFramebuffer();
            QVERIFY(!drawer->hasListsLeft());
            if (image != move.picture) {
                QDir().mkpath(QStringLiteral(ORVEL_BINARY_DIR "/widget-images"));
                image.save(QStringLiteral(ORVEL_BINARY_DIR "/widget-images/manyzones-colours-%1.png").arg(n + 1));
            }
            QVERIFY2(image == move.picture, qPrintable(QStringLiteral("%1 draws another picture").arg(name)));
        }
        SelectableManager()->deselectAll(view, simulation->getId());
        SimulationManager()->discardSimulation(simulation->getId(), view);
    }

    // The other commands that set the display of every selected block (and
    // the line thickness of the preferences, every block of the view), over
    // the 500 shown blocks coloured by their density: each takes its undo
    // step in slices, the window's timers running between them with Undo
    // and Redo disabled (pressed amid it, they do nothing), draws nothing at
    // once and holds the view until it ends; it reaches its state on every
    // block, stores the state it left as its step, and Undo gives that
    // state back, Redo the state it reached. The Colormap Dialog, given a
    // colour table and OK as a user gives them, saves the state in slices
    // before it shows and after it closes, and holds nothing while it is
    // open (the view draws its changes as they are made).
    void displayCommandsInSlices_data()
    {
        QTest::addColumn<QString>("command");
        for (const char* command :
             {"Transparency", "Set Selected Item(s) Range", "Set Global Range", "Bind To Local", "Show / Hide Legend",
              "Unify", "Line Thickness", "Colormap Dialog", "Vector Dialog", "Reset Transform"})
            QTest::newRow(command) << QString::fromLatin1(command);
    }
    void displayCommandsInSlices()
    {
        QFETCH(QString, command);
        const qint64 view = m_window->getActiveViewId();
        ISimulation* simulation = open500Shown();
        QVERIFY(simulation);
        const qint64 id = simulation->getId();
        const QVector<ISelectable*> blocks = blocksOf(simulation, view);
        QCOMPARE(blocks.size(), 500);
        SelectableManager()->selectAll(view, id);
        const qint64 density = VariableManager()->searchVariable(id, QStringLiteral("R"), POSITION_NODES);
        QVERIFY(density != -1);
        m_window->setSelectableVariableId(VARIABLE_SCALAR, density);
        QVERIFY(std::all_of(blocks.begin(), blocks.end(),
                            [density](ISelectable* s) { return s->getScalarVariable() == density; }));
        const QPointF values = SelectableManager()->getSelectableRange(blocks, true);
        QVERIFY(values.x() < values.y());
        COpenGLDrawer* drawer = m_window->getOglViewerList().value(0)->m_pOglDrawer;
        QAction* undo = visibleMenuAction(m_window.get(), {"Edit", "Undo"});
        QAction* redo = visibleMenuAction(m_window.get(), {"Edit", "Redo"});
        QVERIFY(undo && redo);

        // What the command sets, checked on every block, and the command as
        // a user gives it.
        std::function<bool(ISelectable*)> reached;
        std::function<void()> give;
        // The window's own controls set back for the functions after this
        // one (Undo gives the blocks back, not the slider or the box).
        std::function<void()> reset;
        // The Colormap Dialog's turns held before it shows, while it is open
        // and after it closes, and its answer's own findings.
        enum EDialogPhase { DialogBefore, DialogOpen, DialogClosed };
        int dialogPhase = DialogBefore;
        int heldInPhase[3] = {0, 0, 0};
        bool dialogAnswered = false;
        bool viewHeldWhileOpen = false;
        bool liveWhileOpen = false;
        const auto near = [](QPointF a, QPointF b) {
            return std::abs(a.x() - b.x()) <= 1e-9 * (1.0 + std::abs(b.x()))
                   && std::abs(a.y() - b.y()) <= 1e-9 * (1.0 + std::abs(b.y()));
        };
        // A dialog of the Display menu opened from it (the command's name),
        // changed by 'change' (which gives its OK, none for another window)
        // and OK pressed; what its answer finds is kept above.
        const auto answeredDialog = [&](const std::function<QAbstractButton*(QWidget*)>& change) {
            QAction* action = visibleMenuAction(m_window.get(), {"Display", command.toLatin1().constData()});
            return std::function<void()>([&, action, change] {
                QVERIFY(action);
                CModalAnswer answer([&, change](QWidget* modal) {
                    dialogPhase = DialogOpen;
                    QAbstractButton* ok = change(modal);
                    if (!ok) {
                        modal->close();
                        return;
                    }
                    liveWhileOpen = std::all_of(blocks.begin(), blocks.end(), reached);
                    // Its changes drawn as they are made, the view not held.
                    QCoreApplication::processEvents();
                    viewHeldWhileOpen = !drawer->updatesEnabled();
                    dialogAnswered = true;
                    dialogPhase = DialogClosed;
                    ok->click();
                });
                action->trigger();
            });
        };
        if (command == QLatin1String("Transparency")) {
            QSlider* slider = transparencySlider();
            QVERIFY(slider);
            give = [slider] { slider->setValue(50); };
            reset = [slider] {
                const QSignalBlocker quiet(slider);
                slider->setValue(0);
            };
            reached = [](ISelectable* s) {
                const QVector<IDrawable*> drawables = s->getDrawableList(false);
                return !drawables.isEmpty() && std::abs(drawables.first()->getAlphaValue() - 0.5) < 1e-9;
            };
        } else if (command.startsWith(QLatin1String("Set "))) {
            // Over a range of their own first: the colouring fitted the
            // colormap to the blocks' values already.
            m_window->setSelectableColormapRange(QPointF(0.25, 0.5));
            QAction* action = visibleMenuAction(m_window.get(), {"Display", command.toLatin1().constData()});
            QVERIFY(action);
            give = [action] { action->trigger(); };
            const QPointF range = command.contains(QLatin1String("Global"))
                                      ? SelectableManager()->getSelectableVariableRange(view, id, blocks)
                                      : values;
            reached = [range, near](ISelectable* s) { return near(s->getColormapRange(false), range); };
        } else if (command == QLatin1String("Bind To Local")) {
            QCheckBox* box = nullptr;
            for (QWidget* widget : QApplication::allWidgets())
                if (auto* check = qobject_cast<QCheckBox*>(widget); check && check->text() == command)
                    box = check;
            QVERIFY(box && box->checkState() == Qt::Unchecked);
            give = [box] { box->click(); };
            reset = [box] { box->setCheckState(Qt::Unchecked); };
            reached = [](ISelectable* s) { return s->getBindColormapToLocalRange() == 2; };
        } else if (command == QLatin1String("Show / Hide Legend")) {
            QAction* action = windowAction(*m_window, command);
            QVERIFY(action);
            QVERIFY(blocks.first()->getAnnotationColormap());
            const bool shown = blocks.first()->getAnnotationColormap()->m_bVisible;
            give = [action] { action->trigger(); };
            reached = [shown](ISelectable* s) {
                return s->getAnnotationColormap() && s->getAnnotationColormap()->m_bVisible != shown;
            };
        } else if (command == QLatin1String("Line Thickness")) {
            // What the preferences' OK does with a new thickness: every block
            // of the view takes it.
            give = [this] { m_window->updateLineThicknessInPrefrences(4.0); };
            reached = [](ISelectable* s) { return std::abs(s->getLineThickness() - 4.0) < 1e-6; };
        } else if (command == QLatin1String("Vector Dialog")) {
            // A head scale given in the dialog, then OK: the blocks take it
            // at once, drawn while the dialog is open.
            reached = [](ISelectable* s) { return s->getVectorHeadScale() == 3.5; };
            give = answeredDialog([](QWidget* modal) -> QAbstractButton* {
                auto* dialog = qobject_cast<CVectorDialog*>(modal);
                if (dialog)
                    dialog->m_pHeadScaleE->setValue(3.5);
                return dialog ? dialog->m_pOKB : nullptr;
            });
        } else if (command == QLatin1String("Reset Transform")) {
            // The blocks moved first, then their transform reset.
            CTransform moved;
            DMatrix4x4 shift;
            shift.Translate(DVector3D(1.0, 2.0, 3.0));
            moved.setMatrix(shift);
            simulation->transformSelected(blocks, moved, false);
            QAction* action = visibleMenuAction(m_window.get(), {"Edit", "Transform", "Reset Transform"});
            QVERIFY(action);
            give = [action] { action->trigger(); };
            reached = [simulation](ISelectable* s) {
                CItem* item = simulation->getItem(s->getItemId(), -1);
                return item && item->getGridTransform().isIdentity();
            };
        } else if (command == QLatin1String("Colormap Dialog")) {
            // Another colour table picked in the dialog, then OK: the blocks
            // take it at once, drawn while the dialog is open.
            const ColormapName_e table = ColormapName_e(blocks.first()->getColormapName() == 0 ? 1 : 0);
            reached = [table](ISelectable* s) { return s->getColormapName() == table; };
            give = answeredDialog([table](QWidget* modal) -> QAbstractButton* {
                auto* dialog = qobject_cast<CColormapDialog*>(modal);
                if (dialog)
                    dialog->m_pColormapCB->setCurrentIndex(int(table));
                return dialog ? dialog->m_pOKB : nullptr;
            });
        } else {
            // Every block a colour of its own, then one chosen as the source
            // (it alone selected as Unify is checked) and every block
            // selected: each takes the source's display.
            visibleMenuAction(m_window.get(), {"Display", "Rainbow Color"})->trigger();
            ISelectable* source = blocks.at(7);
            SelectableManager()->selectOnly(view, id, source);
            QAction* unify = visibleMenuAction(m_window.get(), {"Display", "Unify"});
            QVERIFY(unify);
            unify->trigger();
            QVERIFY(unify->isChecked());
            give = [view, id] {
                SelectableManager()->selectAll(view, id);
                emit SelectableManager()->SignalSelectionChanged(view, id);
            };
            const QColor colour = source->getWireframeColor();
            reached = [colour](ISelectable* s) { return s->getWireframeColor() == colour; };
        }
        QVERIFY(!std::all_of(blocks.begin(), blocks.end(), reached));
        drawnWholeNow();
        const QByteArray left = simulation->saveStateByteArray();
        const int steps = simulation->getUndoList().size();
        const qint64 atOnce = drawer->m_nRedrawsAtOnce;
        const STurns turns = heldTurns(give, [&] { ++heldInPhase[dialogPhase]; });
        QVERIFY2(turns.held > 1, qPrintable(QStringLiteral("%1 turns amid the step").arg(turns.held)));
        QCOMPARE(turns.enabledAmid, 0);
        // The window's actions, read over the 500 selected blocks, are
        // brought in line before the step's last turn, not between it and
        // the frame; the same for Undo and Redo below.
        QVERIFY(turns.refreshesAmid > 0);
        QCOMPARE(turns.refreshesAfterLastTurn, 0);
        // A transform set redraws the case's views at once, which the view
        // held amid the step does not paint.
        if (command != QLatin1String("Reset Transform"))
            QCOMPARE(drawer->m_nRedrawsAtOnce, atOnce);
        QVERIFY(drawer->updatesEnabled());
        QCOMPARE(std::count_if(blocks.begin(), blocks.end(), reached), blocks.size());
        QCOMPARE(simulation->getUndoList().size(), steps + 1);
        QVERIFY(simulation->getUndoList().last() == left);
        QVERIFY(undo->isEnabled());
        if (command.endsWith(QLatin1String(" Dialog"))) {
            QVERIFY(dialogAnswered);
            QVERIFY(liveWhileOpen);
            QVERIFY(!viewHeldWhileOpen);
            QVERIFY2(heldInPhase[DialogBefore] > 0 && heldInPhase[DialogOpen] == 0 && heldInPhase[DialogClosed] > 0,
                     qPrintable(QStringLiteral("turns held before the dialog %1, while open %2, after it %3")
                                    .arg(heldInPhase[DialogBefore])
                                    .arg(heldInPhase[DialogOpen])
                                    .arg(heldInPhase[DialogClosed])));
        }
        drawnWholeNow();
        // Bound to their own values' ranges, the faces of each block have a
        // colormap range of their own, the other blocks' faces other ranges
        // (the blocks unselected, so that their colours show): their
        // outlines go through as many joined lists in a frame as before the
        // command, and draw the picture each face's own list draws, to the
        // pixel.
        const bool bound = command == QLatin1String("Bind To Local");
        const auto joinedFrame = [drawer](qint64& draws) {
            // A grab draws at once: it joins the runs a frame left to the
            // passes between frames, which the second one then draws.
            drawer->grabFramebuffer();
            const qint64 before = drawer->joinedOutlineDraws();
            const QImage image = drawer->grabFramebuffer();
            draws = drawer->joinedOutlineDraws() - before;
            return image;
        };
        qint64 boundDraws = 0;
        QImage boundImage;
        if (bound) {
            SelectableManager()->deselectAll(view, id);
            boundImage = joinedFrame(boundDraws);
            drawer->m_bJoinOutlineRuns = false;
            const QImage alone = drawer->grabFramebuffer();
            drawer->m_bJoinOutlineRuns = true;
            if (boundImage != alone) {
                QDir().mkpath(QStringLiteral(ORVEL_BINARY_DIR "/widget-images"));
                boundImage.save(QStringLiteral(ORVEL_BINARY_DIR "/widget-images/manyzones-bound-joined.png"));
                alone.save(QStringLiteral(ORVEL_BINARY_DIR "/widget-images/manyzones-bound-alone.png"));
            }
            QVERIFY2(boundImage == alone, "the joined outlines of faces bound to their own ranges draw another picture");
            SelectableManager()->selectAll(view, id);
        }
        if (QAction* unify = visibleMenuAction(m_window.get(), {"Display", "Unify"}); unify->isChecked())
            unify->trigger();
        const QByteArray changed = simulation->saveStateByteArray();
        const STurns undone = heldTurns([undo] { undo->trigger(); });
        QVERIFY(undone.refreshesAmid > 0);
        QCOMPARE(undone.refreshesAfterLastTurn, 0);
        QVERIFY(simulation->saveStateByteArray() == left);
        QVERIFY(!std::all_of(blocks.begin(), blocks.end(), reached));
        if (bound) {
            SelectableManager()->deselectAll(view, id);
            drawnWholeNow();
            qint64 unboundDraws = 0;
            const QImage unbound = joinedFrame(unboundDraws);
            QVERIFY(unbound != boundImage);
            QVERIFY2(unboundDraws > 0 && boundDraws == unboundDraws,
                     qPrintable(QStringLiteral("%1 joined draws bound, %2 before").arg(boundDraws).arg(unboundDraws)));
            SelectableManager()->selectAll(view, id);
        }
        const STurns redone = heldTurns([redo] { redo->trigger(); });
        QCOMPARE(redone.refreshesAfterLastTurn, 0);
        QVERIFY(simulation->saveStateByteArray() == changed);
        QCOMPARE(std::count_if(blocks.begin(), blocks.end(), reached), blocks.size());
        if (reset)
            reset();
        SelectableManager()->deselectAll(view, id);
        SimulationManager()->discardSimulation(id, view);
    }

    // Show / Hide Legend over 500 shown blocks coloured by their density
    // shows the legends of their drawables, all at one place: the view's
    // frame and an image of it are, pixel for pixel, what each legend's
    // drawing calls one after the other give, with the legends as they come,
    // with opaque backgrounds (the legends under others left out whole), with
    // red labels (drawn text by text) and with one legend highlighted; the
    // frame makes a small share of the painter calls.
    void manyLegendsAsEachDrawnAlone()
    {
        const qint64 view = m_window->getActiveViewId();
        ISimulation* simulation = open500ByDensity();
        QVERIFY(simulation);
        const qint64 id = simulation->getId();
        // The case goes whatever fails, not to be drawn by the tests after.
        const auto cleanup = qScopeGuard([&] {
            CLegendPainter::drawEachCall(false);
            if (SimulationManager()->getSimulation(id)) {
                SelectableManager()->deselectAll(view, id);
                SimulationManager()->discardSimulation(id, view);
            }
        });
        COpenGLDrawer* drawer = m_window->getOglViewerList().value(0)->m_pOglDrawer;
        const QImage without = drawer->grabFramebuffer();
        QAction* toggle = windowAction(*m_window, QStringLiteral("Show / Hide Legend"));
        QVERIFY(toggle);
        toggle->trigger();
        drawnWholeNow();
        QVector<CAnnotationColormap*> legends;
        for (IDrawable* drawable : DrawableManager()->getDrawableItems(view, id))
            if (CAnnotationColormap* legend = drawable->getMadeAnnotationColormap(); legend && legend->isVisible())
                legends.append(legend);
        QVERIFY2(legends.size() >= 500, qPrintable(QString::number(legends.size())));

        const auto sameBothWays = [&](const QString& variant) -> int {
            CLegendPainter::drawEachCall(false);
            const QImage frame = drawer->grabFramebuffer();
            const int calls = CLegendPainter::drawnCalls();
            const QImage image = drawer->createImage(1.0, 0, false, true, false);
            CLegendPainter::drawEachCall(true);
            const QImage eachFrame = drawer->grabFramebuffer();
            const int eachCalls = CLegendPainter::drawnCalls();
            const QImage eachImage = drawer->createImage(1.0, 0, false, true, false);
            CLegendPainter::drawEachCall(false);
            for (const auto& [mine, each, kind] : {std::make_tuple(frame, eachFrame, "frame"),
                                                   std::make_tuple(image, eachImage, "image")}) {
                if (mine != each) {
                    const QString name = m_dir.filePath(QStringLiteral("legends-%1-%2").arg(variant, kind));
                    mine.save(name + QStringLiteral(".png"));
                    each.save(name + QStringLiteral("-each.png"));
                    qWarning("%s: the %s differs from drawing each call: %s", qPrintable(variant), kind,
                             qPrintable(name));
                    return -1;
                }
            }
            if (frame == without) {
                qWarning("%s: no legend drawn", qPrintable(variant));
                return -1;
            }
            // Each legend its bar and four texts at the least.
            if (eachCalls < 5 * legends.size()) {
                qWarning("%s: %d calls drawing each", qPrintable(variant), eachCalls);
                return -1;
            }
            return calls;
        };
        const int plain = sameBothWays(QStringLiteral("plain"));
        QVERIFY(plain > 0);
        QVERIFY2(plain * 50 < legends.size(), qPrintable(QString::number(plain)));
        for (CAnnotationColormap* legend : legends)
            legend->m_colorLabel = Qt::red;
        const int red = sameBothWays(QStringLiteral("red-labels"));
        QVERIFY(red > 0);
        for (CAnnotationColormap* legend : legends) {
            legend->m_colorLabel = Qt::black;
            legend->m_bBackground = true;
            legend->m_brushBackground = QBrush(QColor(250, 250, 235));
        }
        const int opaque = sameBothWays(QStringLiteral("backgrounds"));
        QVERIFY(opaque > 0);
        QVERIFY2(opaque * 50 < legends.size(), qPrintable(QString::number(opaque)));
        for (CAnnotationColormap* legend : legends)
            legend->m_bBackground = false;
        legends.at(legends.size() / 2)->m_bHighlighted = true;
        QVERIFY(sameBothWays(QStringLiteral("highlighted")) > 0);
        legends.at(legends.size() / 2)->m_bHighlighted = false;

        toggle->trigger();
    }

    // Show / Hide Legend over 500 shown blocks (3,500 legends): the frames the
    // window paints take the legends from a layer painted in slices between
    // turns of the window, none drawing them all; once complete, the frame is
    // the one that draws every legend at once, a turn of the view composes
    // the same layer again without laying a legend out, and a changed or
    // dragged legend has a new one painted, the dragged one drawn where it
    // is meanwhile. The case's state
    // saved before the layer laid the legends out is the one saved after.
    void legendLayerBuiltAcrossTurns()
    {
        const qint64 view = m_window->getActiveViewId();
        ISimulation* simulation = open500ByDensity();
        QVERIFY(simulation);
        const qint64 id = simulation->getId();
        COpenGLDrawer* drawer = m_window->getOglViewerList().value(0)->m_pOglDrawer;
        const QImage without = drawer->grabFramebuffer();
        QAction* toggle = windowAction(*m_window, QStringLiteral("Show / Hide Legend"));
        QVERIFY(toggle);
        // Short slices, for a layer of several on a fast machine. Under the
        // sanitizers a slice's own start takes about a millisecond: slices
        // of one, each followed by a frame, took 40 s to 2 minutes.
        CLegendLayer::setSliceMs(buildkind::kSanitized ? 5 : 1);
        // The case goes, and the slices are the default again, whatever fails.
        const auto cleanup = qScopeGuard([&] {
            CLegendLayer::setSliceMs(0);
            if (SimulationManager()->getSimulation(id)) {
                SelectableManager()->deselectAll(view, id);
                SimulationManager()->discardSimulation(id, view);
            }
        });
        toggle->trigger();
        // Saved before a frame or a slice of the layer has run.
        const QByteArray shownState = simulation->saveStateByteArray();
        QVector<CAnnotationColormap*> legends;
        for (IDrawable* drawable : DrawableManager()->getDrawableItems(view, id))
            if (CAnnotationColormap* legend = drawable->getMadeAnnotationColormap(); legend && legend->isVisible())
                legends.append(legend);
        QVERIFY2(legends.size() >= COpenGLDrawer::kLayeredLegends, qPrintable(QString::number(legends.size())));

        // The window's frames while the layer is painted: each asks for the
        // next one, as a view turned by the mouse does.
        struct SBuild
        {
            qint64 builds = 0, slices = 0;
            int turns = 0;      // turns of the window while a layer is painted
            int paints = 0;     // frames among them
            int withLegend = 0; // frames that drew a legend from no layer
        };
        // 'bare': the frame without legends, which the first frame of the
        // new layer shows; null when not known.
        const auto build = [&](const char* what, const QImage* bare) -> SBuild {
            SBuild seen;
            const CLegendLayer* layer = drawer->legendLayer();
            const qint64 builds = layer ? layer->builds() : 0, slices = layer ? layer->slices() : 0;
            const QImage shown = drawer->grabShownFrame();
            if (bare && shown != *bare)
                ++seen.withLegend;
            qint64 lastPaint = drawer->m_nPaintCount;
            QTimer poll;
            poll.setInterval(0);
            QObject::connect(&poll, &QTimer::timeout, [&] {
                const CLegendLayer* now = drawer->legendLayer();
                if (!now || now->isComplete())
                    return;
                ++seen.turns;
                if (drawer->m_nPaintCount != lastPaint) {
                    lastPaint = drawer->m_nPaintCount;
                    ++seen.paints;
                }
                drawer->update();
            });
            poll.start();
            const bool complete = QTest::qWaitFor(
                [&] { return drawer->legendLayer() && drawer->legendLayer()->isComplete(); }, 120000);
            poll.stop();
            if (!complete)
                qWarning("%s: the layer was not completed", what);
            layer = drawer->legendLayer();
            seen.builds = layer ? layer->builds() - builds : 0;
            seen.slices = layer ? layer->slices() - slices : 0;
            return seen;
        };
        // The frame from the layer and the one that draws the legends at once.
        const auto sameAsDirect = [&](const QString& variant) -> bool {
            const qint64 composed = drawer->legendLayer()->composed();
            const QImage shown = drawer->grabShownFrame();
            if (drawer->legendLayer()->composed() != composed + 1) {
                qWarning("%s: the frame did not compose the layer", qPrintable(variant));
                return false;
            }
            const QImage direct = drawer->grabFramebuffer();
            if (shown == without) {
                qWarning("%s: no legend shown", qPrintable(variant));
                return false;
            }
            // The rasteriser blends the glyphs' edges a little otherwise than
            // the OpenGL engine: a few pixels of the texts may differ, by a
            // little; bars, frames and the scene do not.
            const QImage a = shown.convertToFormat(QImage::Format_ARGB32);
            const QImage b = direct.convertToFormat(QImage::Format_ARGB32);
            int differing = 0, largest = 0;
            for (int y = 0; y < a.height() && a.size() == b.size(); ++y)
                for (int x = 0; x < a.width(); ++x) {
                    const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                    const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                            std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
                    differing += d > 0;
                    largest = std::max(largest, d);
                }
            if (a.size() != b.size() || largest > 80 || differing * 100 > a.width() * a.height()) {
                const QString name = m_dir.filePath(QStringLiteral("layer-%1").arg(variant));
                shown.save(name + QStringLiteral(".png"));
                direct.save(name + QStringLiteral("-direct.png"));
                qWarning("%s: the layered frame differs from drawing at once (%d pixels, by up to %d): %s",
                         qPrintable(variant), differing, largest, qPrintable(name));
                return false;
            }
            return true;
        };

        const SBuild first = build("shown", &without);
        QCOMPARE(first.builds, 1);
        QVERIFY2(first.slices >= 2, qPrintable(QString::number(first.slices)));
        QVERIFY2(first.turns >= 2 && first.paints >= 1,
                 qPrintable(QStringLiteral("%1 turns, %2 frames").arg(first.turns).arg(first.paints)));
        QCOMPARE(first.withLegend, 0);
        // The frame composing the layer laid out between frames lays out
        // nothing itself: the one that draws them at once alone does.
        const qint64 laidOutBeforeShown = CLegendPainter::layOuts();
        QVERIFY(sameAsDirect(QStringLiteral("shown")));
        QCOMPARE(CLegendPainter::layOuts() - laidOutBeforeShown, 1);
        // Laid out between the frames since, they save what they saved.
        QVERIFY(simulation->saveStateByteArray() == shownState);

        // A turn of the view keeps the legends where they are on the screen,
        // and its frame lays none out: nothing of them changed.
        const qint64 builds = drawer->legendLayer()->builds();
        const SCamera camera = drawer->getCamera();
        drawer->rotateScreen(AXIS_Y, 30.0);
        const qint64 laidOutBeforeTurn = CLegendPainter::layOuts();
        drawer->grabShownFrame();
        const qint64 laidOutInTurn = CLegendPainter::layOuts() - laidOutBeforeTurn;
        const bool turned = sameAsDirect(QStringLiteral("turned"));
        drawer->setCamera(camera, 0);
        QVERIFY(turned);
        QCOMPARE(laidOutInTurn, 0);
        QCOMPARE(drawer->legendLayer()->builds(), builds);

        legends.at(legends.size() / 2)->m_colorLabel = Qt::red;
        const SBuild changed = build("changed", nullptr);
        QCOMPARE(changed.builds, 1);
        QVERIFY(changed.slices >= 2);
        QVERIFY(sameAsDirect(QStringLiteral("changed")));
        legends.at(legends.size() / 2)->m_colorLabel = Qt::black;

        // A legend dragged away from the pile by the mouse: shown where it
        // is over the layer of the others, then in the layer once let go.
        CAnnotationColormap* moved = nullptr;
        QPoint press;
        for (CAnnotationColormap* legend : legends)
            if (legend->getRect().isValid() && drawer->rect().contains(legend->getRect().center())) {
                moved = legend;
                press = legend->getRect().center();
                break;
            }
        QVERIFY(moved);
        const QPoint placed = moved->getPosition();
        const QPoint shift(drawer->width() / 3, 0);
        const qint64 beforeDrag = drawer->legendLayer()->builds();
        QTest::mousePress(drawer, Qt::LeftButton, Qt::NoModifier, press);
        // The button held as it moves (QTest's move only places the pointer).
        QMouseEvent drag(QEvent::MouseMove, press + shift, drawer->mapToGlobal(press + shift), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(drawer, &drag);
        QCOMPARE(moved->getPosition(), placed + shift);
        build("dragged", nullptr);
        QCOMPARE(drawer->legendLayer()->builds(), beforeDrag + 1);
        QVERIFY(sameAsDirect(QStringLiteral("dragged")));
        QTest::mouseRelease(drawer, Qt::LeftButton, Qt::NoModifier, press + shift);
        build("dropped", nullptr);
        QCOMPARE(drawer->legendLayer()->builds(), beforeDrag + 2);
        QVERIFY(sameAsDirect(QStringLiteral("dropped")));
        moved->setPosition(placed);
        build("placed back", nullptr);

        // Each kind of change to the legend drawn last, as the legend's
        // editor, the colormap commands and the view make them (fields
        // written straight, some laid out again, some not), and to every
        // legend (their variable renamed, their range set and undone): the
        // frames after it show the change as a frame that lays every legend
        // out does, and once shown, a frame lays nothing out again.
        CAnnotationColormap* top = legends.last();
        IDrawable* topDrawable = DrawableManager()->getDrawable(top->m_nDrawableId);
        QVERIFY(topDrawable);
        IVariable* shownVariable = VariableManager()->getVariable(topDrawable->getScalarVariable());
        QVERIFY(shownVariable && top->m_sTitle.isEmpty());
        QAction* undo = visibleMenuAction(m_window.get(), {"Edit", "Undo"});
        QVERIFY(undo);
        const int undoSteps = simulation->getUndoList().size();
        const std::vector<std::pair<const char*, std::function<void()>>> changes{
            // Every legend titled by the name of the variable it shows.
            {"variable renamed", [&] { shownVariable->setName(QStringLiteral("Renamed")); }},
            {"title", [&] { top->m_sTitle = QStringLiteral("Changed title"); }},
            {"range", [&] { topDrawable->setColormapRange(QPointF(-5.0, 7.0)); }},
            // The range of every block set as one undo step, then restored
            // by Edit > Undo.
            {"range of the selection", [&] { m_window->setSelectableColormapRange(QPointF(-3.0, 9.0)); }},
            {"range undone",
             [&] {
                 QCOMPARE(simulation->getUndoList().size(), undoSteps + 1);
                 undo->trigger();
                 QCOMPARE(topDrawable->getColormapRange(), QPointF(-5.0, 7.0));
             }},
            {"colormap",
             [&] {
                 CColormap colormap = topDrawable->getColormap();
                 colormap.m_eName = colormap.m_eName == COLORMAP_HOT ? COLORMAP_JET : COLORMAP_HOT;
                 topDrawable->setColormap(colormap);
             }},
            {"position", [&] { top->setPosition(top->getPosition() + QPoint(40, 30)); }},
            {"bar size",
             [&] {
                 top->m_sizeColorbar = QSize(top->m_sizeColorbar.width() * 2, top->m_sizeColorbar.height() / 2);
                 top->UpdateSize();
             }},
            {"label font", [&] { top->m_fontLabel.setPointSizeF(top->m_fontLabel.pointSizeF() * 1.5); }},
            {"subtitle",
             [&] {
                 top->m_sSubTitle = QStringLiteral("Changed subtitle");
                 top->m_bUpdateSize = true;
             }},
            {"title hidden", [&] { top->m_bTitleVisible = false; }},
            {"legend hidden", [&] { top->m_bVisible = false; }},
            {"legend shown", [&] { top->m_bVisible = true; }},
        };
        for (const auto& [name, change] : changes) {
            const QImage before = drawer->grabFramebuffer();
            change();
            build(name, nullptr);
            QVERIFY2(sameAsDirect(QLatin1String(name)), name);
            QVERIFY2(drawer->grabFramebuffer() != before, name);
            const qint64 laidOut = CLegendPainter::layOuts();
            drawer->grabShownFrame();
            QVERIFY2(CLegendPainter::layOuts() == laidOut, name);
        }

        // Hidden and shown again, the legends are laid out anew between
        // frames; the case closed amid those slices, the layer's work ends
        // with it, reading nothing of the legends gone (the address
        // sanitizer's run).
        toggle->trigger();
        drawer->grabShownFrame();
        toggle->trigger();
        drawer->grabShownFrame();
        const CLegendLayer* layer = drawer->legendLayer();
        QVERIFY(layer->isBuilding());
        const qint64 slicesBefore = layer->slices();
        bool closedAmid = false;
        QTimer poll;
        poll.setInterval(0);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (layer->slices() == slicesBefore)
                return;
            poll.stop();
            closedAmid = layer->isBuilding();
            SelectableManager()->deselectAll(view, id);
            SimulationManager()->discardSimulation(id, view);
        });
        poll.start();
        QTRY_VERIFY(!SimulationManager()->getSimulation(id));
        QVERIFY(closedAmid);
        QTRY_VERIFY(!layer->isBuilding());
        const qint64 slices = layer->slices();
        QTest::qWait(100);
        QCOMPARE(layer->slices(), slices);
    }

    // The case's tab closed amid an Undo over 500 shown blocks, while the
    // Undo saves and loads the states in slices: the case stays until the
    // Undo has reached its state whole, and goes after it; nothing is read
    // or freed after it went (the address sanitizer's run).
    void tabClosedAmidAnUndo()
    {
        const qint64 view = m_window->getActiveViewId();
        ISimulation* simulation = openShown(m_dir.filePath(QStringLiteral("undone")), 500);
        QVERIFY(simulation);
        const qint64 id = simulation->getId();
        const QVector<ISelectable*> blocks = blocksOf(simulation, view);
        QCOMPARE(blocks.size(), 500);
        const auto wireframes = [&blocks] {
            return std::count_if(blocks.begin(), blocks.end(),
                                 [](ISelectable* s) { return s->getDisplayType() == DisplayType_e(1); });
        };
        SelectableManager()->selectAll(view, id);
        visibleMenuAction(m_window.get(), {"Display", "Wireframe"})->trigger();
        SelectableManager()->deselectAll(view, id);
        QCOMPARE(wireframes(), 500);
        auto* tabs = m_window->findChild<CTabWidget*>(QStringLiteral("m_pSimulationTabList"));
        QAction* undo = visibleMenuAction(m_window.get(), {"Edit", "Undo"});
        QVERIFY(tabs && undo && undo->isEnabled());

        int amid = 0;
        bool stayed = false;
        QTimer poll;
        poll.setInterval(0);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (amid++ > 0)
                return;
            m_gui.m_closeAnswers = {IDocumentGui::CLOSE_CLOSE};
            emit tabs->tabCloseRequested(tabs->m_pTabBar->m_listSimulationId.indexOf(id));
            stayed = SimulationManager()->getSimulation(id) == simulation;
        });
        CEventTurns::setSliceMs(1);
        poll.start();
        undo->trigger();
        poll.stop();
        CEventTurns::setSliceMs(0);
        QVERIFY2(amid > 0, "no event ran while the Undo took its step");
        QVERIFY2(stayed, "the case went amid the Undo");
        QVERIFY(SimulationManager()->getSimulation(id) == simulation);
        QCOMPARE(wireframes(), 0);
        QTRY_VERIFY(!SimulationManager()->getSimulation(id));
        m_gui.m_closeAnswers.clear();
        QVERIFY(!tabs->m_pTabBar->m_listSimulationId.contains(id));
        QVERIFY(!SimulationManager()->getSimulationsIdList(view).contains(id));
    }

    // Among the 500 shown blocks, one turned shaded and red, one shaded and
    // half transparent, and one hidden, each through the window's commands
    // after the others' lists were made: the picture shows each as it is
    // (the red block, the one the walls show through, the gap), drawn among
    // the many alike.
    void blocksChangedAmongMany()
    {
        const qint64 view = m_window->getActiveViewId();
        ISimulation* simulation = open500Shown();
        QVERIFY(simulation);
        const QVector<ISelectable*> blocks = blocksOf(simulation, view);
        QCOMPARE(blocks.size(), 500);
        COpenGLDrawer* drawer = m_window->getOglViewerList().value(0)->m_pOglDrawer;
        const auto drawnWhole = [this] { drawnWholeNow(); };
        drawnWhole();

        const auto only = [&](int block) {
            SelectableManager()->selectOnly(view, simulation->getId(), QVector<ISelectable*>{blocks[block]});
        };
        only(290);
        windowAction(*m_window, QStringLiteral("Shaded"))->trigger();
        {
            CModalAnswer answer([](QWidget* modal) {
                if (auto* dialog = qobject_cast<QColorDialog*>(modal)) {
                    dialog->setCurrentColor(QColor(210, 60, 40));
                    dialog->accept();
                } else {
                    modal->close();
                }
            });
            windowAction(*m_window, QStringLiteral("Shade Color"))->trigger();
            QVERIFY(answer.m_answered);
        }
        only(277);
        windowAction(*m_window, QStringLiteral("Shaded"))->trigger();
        QSlider* slider = transparencySlider();
        QVERIFY(slider);
        slider->setValue(50);
        only(250);
        visibleMenuAction(m_window.get(), {"Display", "Hide"})->trigger();
        SelectableManager()->deselectAll(view, simulation->getId());
        QCOMPARE(blocks[250]->getVisible(false), false);
        drawnWhole();
        drawnWhole();
        const QString mismatch = checkWidgetImage(drawer->grabFramebuffer(), "app", "cgns-500-zones-changed", 24, 30);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        SimulationManager()->discardSimulation(simulation->getId(), view);
    }

    // The outlines of 500 shown blocks of one colour go through a joined
    // list for a few blocks each, not one for each block, and draw the
    // picture each face's own list draws, selected or not. Display > Rainbow Color on the
    // Blocks row gives each block a colour of its own: the first frame after it draws each block
    // through its own joined list, kept beside the runs' (none to build,
    // which would leave the frame drawing face by face); Edit > Undo brings
    // the runs of several blocks back. Each picture is each face's own.
    void outlinesJoinedAcrossBlocks()
    {
        const qint64 view = m_window->getActiveViewId();
        ISimulation* simulation = open500Shown();
        QVERIFY(simulation);
        const qint64 id = simulation->getId();
        const auto cleanup = qScopeGuard([&] {
            if (SimulationManager()->getSimulation(id)) {
                SelectableManager()->deselectAll(view, id);
                SimulationManager()->discardSimulation(id, view);
            }
        });
        COpenGLDrawer* drawer = m_window->getOglViewerList().value(0)->m_pOglDrawer;
        qint64 draws = 0;
        bool left = false;
        const auto paintOnce = [&] {
            const qint64 paints = drawer->m_nPaintCount, before = drawer->joinedOutlineDraws();
            drawer->update();
            QTRY_VERIFY(drawer->m_nPaintCount > paints);
            draws = drawer->joinedOutlineDraws() - before;
            left = drawer->hasListsLeft();
        };
        const auto sameAsAlone = [&](const QString& name) {
            const QImage joined = drawer->grabFramebuffer();
            drawer->m_bJoinOutlineRuns = false;
            const QImage alone = drawer->grabFramebuffer();
            drawer->m_bJoinOutlineRuns = true;
            if (joined == alone)
                return true;
            QDir().mkpath(QStringLiteral(ORVEL_BINARY_DIR "/widget-images"));
            joined.save(QStringLiteral(ORVEL_BINARY_DIR "/widget-images/manyzones-%1-joined.png").arg(name));
            alone.save(QStringLiteral(ORVEL_BINARY_DIR "/widget-images/manyzones-%1-alone.png").arg(name));
            return false;
        };

        // A few frames, as a user looks at the case a while, once the view
        // has drawn the blocks whole (the paint after the open may still
        // show the picture the step kept).
        drawnWholeNow();
        qint64 shared = 0;
        for (int frame = 0; frame < 5; ++frame) {
            paintOnce();
            QVERIFY(!left);
            QVERIFY2(draws > 0 && draws * 8 <= 500, qPrintable(QStringLiteral("%1 joined draws").arg(draws)));
            QVERIFY(shared == 0 || draws == shared);
            shared = draws;
        }
        // Each block's own list stays beside its run's.
        QVERIFY2(drawer->joinedOutlineLists() >= 500 + shared,
                 qPrintable(QStringLiteral("%1 joined lists kept").arg(drawer->joinedOutlineLists())));
        QVERIFY2(sameAsAlone(QStringLiteral("one-colour")), "the runs of several blocks draw another picture");
        // Selected, drawn over the rest without the depth test.
        QVERIFY(clickBlocksRow(simulation));
        drawnWholeNow();
        QVERIFY2(sameAsAlone(QStringLiteral("selected")), "the selected runs draw another picture");
        SelectableManager()->deselectAll(view, id);
        emit SelectableManager()->SignalSelectionChanged(view, id);
        drawnWholeNow();

        QVERIFY(clickBlocksRow(simulation));
        visibleMenuAction(m_window.get(), {"Display", "Rainbow Color"})->trigger();
        SelectableManager()->deselectAll(view, id);
        emit SelectableManager()->SignalSelectionChanged(view, id);
        paintOnce();
        QVERIFY2(!left, "a block's own joined list was not kept beside its run's");
        QVERIFY2(draws >= 500, qPrintable(QStringLiteral("%1 joined draws").arg(draws)));
        QVERIFY2(sameAsAlone(QStringLiteral("rainbow")), "the blocks' own joined lists draw another picture");

        visibleMenuAction(m_window.get(), {"Edit", "Undo"})->trigger();
        drawnWholeNow();
        paintOnce();
        QVERIFY(!left);
        QCOMPARE(draws, shared);
        QVERIFY2(sameAsAlone(QStringLiteral("undone")), "the runs built again draw another picture");
    }

    // Edit > Delete of 300 of the 500 shown blocks, selected with their
    // walls, the question answered Yes: the blocks' items, selectables and
    // item panel rows go, the rest stay in their order, nothing is left
    // selected but the walls of kept blocks that were; the panel's rows
    // leave without a selection pass over the case's selectables each (one
    // pass after, the window told of one selection change, not 300), and
    // each tree lets them go together, a removal per parent row, not one
    // per row (each walked the tree's selection: quadratic). The delete
    // takes turns of the window's events, the view held and Undo and Redo
    // disabled meanwhile; the rows go in a piece of their own, then the
    // selectables a slice at a time, before the command ends, not in one
    // pass with the frame after it.
    void deleteOfManyBlocks()
    {
        const qint64 view = m_window->getActiveViewId();
        ISimulation* simulation = open500Shown();
        QVERIFY(simulation);
        const qint64 id = simulation->getId();
        const QVector<ISelectable*> blocks = blocksOf(simulation, view);
        QCOMPARE(blocks.size(), 500);
        QSet<qint64> deleted;
        QSet<qint64> kept;
        for (int i = 0; i < blocks.size(); ++i)
            (i % 5 < 3 ? deleted : kept).insert(blocks[i]->getItemId());
        auto* panel = qobject_cast<CItemPanel*>(SimulationManager()->getItemPanel(view, id)->getItemPanelObject());
        QVERIFY(panel);
        // The blocks with their walls, as Select All selects them, and the
        // walls alone (the rows under a block) of every tenth block kept.
        QVector<ISelectable*> chosen;
        for (ISelectable* s : SelectableManager()->getAllSimulationSelectableList(view, id))
            if (deleted.contains(s->getItemId()))
                chosen << s;
        QSet<ISelectable*> keptWalls;
        for (QTreeWidgetItemIterator it(panel->m_pCategoryTreeList); *it; ++it) {
            ISelectable* s = panel->getCategoryItemSelectable(*it);
            if (s && s->getParent() && s->getItemId() % 10 == 0 && !deleted.contains(s->getItemId()))
                keptWalls.insert(s);
        }
        QVERIFY(keptWalls.size() >= 10);
        chosen += keptWalls.values().toVector();
        SelectableManager()->selectOnly(view, id, chosen);
        QCOMPARE(SelectableManager()->getSelectedSelectableList(view, id, -1).size(), chosen.size());
        QVERIFY(chosen.size() > 300);
        const auto blockRows = [panel] { return blocksRow(panel->m_pCategoryTreeList); };
        QVERIFY(blockRows());
        QCOMPARE(blockRows()->childCount(), 500);
        // The rows of both trees in their order, each with its parent (a
        // heading by its name, its counts aside) and whether it is selected.
        const auto rowsOf = [panel](QTreeWidget* tree) {
            const auto name = [](const QTreeWidgetItem* item) {
                return item ? item->text(0).section(QStringLiteral(" ("), 0, 0) : QString();
            };
            QStringList rows;
            for (QTreeWidgetItemIterator it(tree); *it; ++it) {
                const ISelectable* s = tree == panel->m_pCategoryTreeList ? panel->getCategoryItemSelectable(*it)
                                                                          : panel->getHierarchyItemSelectable(*it);
                rows << QStringLiteral("%1 / %2 %3 %4")
                            .arg(name((*it)->parent()), name(*it))
                            .arg(s ? s->getItemId() : -1)
                            .arg((*it)->isSelected());
            }
            return rows;
        };
        QStringList expected[2];
        for (int t = 0; t < 2; ++t) {
            QTreeWidget* tree = t == 0 ? panel->m_pCategoryTreeList : panel->m_pHierarchyTreeList;
            const QStringList rows = rowsOf(tree);
            int i = 0;
            for (QTreeWidgetItemIterator it(tree); *it; ++it, ++i) {
                const ISelectable* s =
                    t == 0 ? panel->getCategoryItemSelectable(*it) : panel->getHierarchyItemSelectable(*it);
                if (!s || !deleted.contains(s->getItemId()))
                    expected[t] << rows.at(i);
            }
        }

        int selectionChanges = 0;
        const QMetaObject::Connection counting =
            connect(SelectableManager(), &CSelectableManager::SignalSelectionChanged, this,
                    [&selectionChanges](qint64, qint64) { ++selectionChanges; });
        int removals[2] = {0, 0};
        QVector<QMetaObject::Connection> removing;
        for (int t = 0; t < 2; ++t)
            removing << connect((t == 0 ? panel->m_pCategoryTreeList : panel->m_pHierarchyTreeList)->model(),
                                &QAbstractItemModel::rowsAboutToBeRemoved, this,
                                [&removals, t](const QModelIndex&, int, int) { ++removals[t]; });
        const quint64 selectablePasses = SelectableManager()->m_nRemovalPasses;
        const quint64 drawablePasses = DrawableManager()->m_nRemovalPasses;
        QVector<QPointer<ISelectable>> doomed;
        for (ISelectable* s : qAsConst(chosen))
            if (deleted.contains(s->getItemId()))
                doomed << s;
        const auto doomedLeft = [&doomed] {
            return std::count_if(doomed.begin(), doomed.end(), [](const QPointer<ISelectable>& s) { return !s.isNull(); });
        };
        // What each held turn saw: whether the panel's rows had gone, and
        // how many of the selectables deleted were still there.
        QVector<QPair<bool, int>> seen;
        // The window turns amid the delete, its view held and Undo and Redo
        // disabled (pressed amid it, they do nothing).
        const STurns turns = heldTurns(
            [this] {
                m_gui.m_askAnswer = true;
                visibleMenuAction(m_window.get(), {"Edit", "Delete"})->trigger();
                m_gui.m_askAnswer = false;
            },
            [&] { seen << qMakePair(removals[0] > 0, int(doomedLeft())); });
        QVERIFY2(turns.held > 1, qPrintable(QStringLiteral("%1 turns amid the delete").arg(turns.held)));
        QCOMPARE(turns.enabledAmid, 0);
        QVERIFY(m_window->getOglViewerList().value(0)->m_pOglDrawer->updatesEnabled());
        // The rows went, then the selectables a slice at a time, each piece
        // between turns with the view held, and all before the command's
        // end: none of it waits for the frame after it.
        const auto turnSaw = [&seen](bool rowsGone, int leftMin, int leftMax) {
            return std::any_of(seen.begin(), seen.end(), [=](const QPair<bool, int>& turn) {
                return turn.first == rowsGone && turn.second >= leftMin && turn.second <= leftMax;
            });
        };
        QVERIFY2(turnSaw(true, doomed.size(), doomed.size()), "no turn between the rows and the selectables' deletion");
        QVERIFY2(turnSaw(true, 1, doomed.size() - 1), "the selectables deleted in one piece");
        QVERIFY(!turnSaw(false, 0, doomed.size() - 1));
        QCOMPARE(doomedLeft(), 0);
        disconnect(counting);
        for (const QMetaObject::Connection& connection : qAsConst(removing))
            disconnect(connection);
        QVERIFY2(selectionChanges <= 2, qPrintable(QString::number(selectionChanges)));
        // The registries' lists walked once for all the selectables and
        // drawables that went, not once each (their deletion told the
        // drawable registry again of their drawables that left it).
        const quint64 passes[2] = {SelectableManager()->m_nRemovalPasses - selectablePasses,
                                   DrawableManager()->m_nRemovalPasses - drawablePasses};
        QVERIFY2(passes[0] <= 2 && passes[1] <= 2, qPrintable(QStringLiteral("%1 %2").arg(passes[0]).arg(passes[1])));
        // The Blocks and Walls categories in one tree, the top level in the other.
        QVERIFY2(removals[0] <= 2 && removals[1] <= 1, qPrintable(QStringLiteral("%1 %2").arg(removals[0]).arg(removals[1])));

        QSet<qint64> left;
        for (CItem* item : simulation->getItemList(0))
            left.insert(item->getItemId());
        QVERIFY(!left.intersects(deleted));
        QVERIFY(left.contains(kept));
        QCOMPARE(blocksOf(simulation, view).size(), 200);
        const QVector<ISelectable*> selectables = SelectableManager()->getAllSimulationSelectableList(view, id);
        for (ISelectable* s : selectables)
            QVERIFY(!deleted.contains(s->getItemId()));
        QVERIFY(blockRows());
        QCOMPARE(blockRows()->childCount(), 200);
        const QVector<ISelectable*> selected = SelectableManager()->getSelectedSelectableList(view, id, -1);
        QCOMPARE(QSet<ISelectable*>(selected.begin(), selected.end()), keptWalls);
        QCOMPARE(rowsOf(panel->m_pCategoryTreeList), expected[0]);
        QCOMPARE(rowsOf(panel->m_pHierarchyTreeList), expected[1]);
        SimulationManager()->discardSimulation(id, view);
    }

    // The case's tab closed amid Edit > Delete of 300 of its 500 shown
    // blocks, while the selectables deleted go between turns: the case
    // stays until the delete's end and goes after it; nothing is read or
    // freed after it went (the address sanitizer's run).
    void tabClosedAmidTheDelete()
    {
        const qint64 view = m_window->getActiveViewId();
        ISimulation* simulation = open500Shown();
        QVERIFY(simulation);
        const qint64 id = simulation->getId();
        QVector<QPointer<ISelectable>> doomed;
        QVector<ISelectable*> chosen;
        for (ISelectable* s : SelectableManager()->getAllSimulationSelectableList(view, id))
            if (s->getItemId() % 5 < 3) {
                chosen << s;
                doomed << s;
            }
        SelectableManager()->selectOnly(view, id, chosen);
        auto* tabs = m_window->findChild<CTabWidget*>(QStringLiteral("m_pSimulationTabList"));
        QVERIFY(tabs);
        bool asked = false;
        bool stayed = false;
        const STurns turns = heldTurns(
            [this] {
                m_gui.m_askAnswer = true;
                visibleMenuAction(m_window.get(), {"Edit", "Delete"})->trigger();
                m_gui.m_askAnswer = false;
            },
            [&] {
                const bool amidDeletion =
                    std::any_of(doomed.begin(), doomed.end(), [](const QPointer<ISelectable>& s) { return s.isNull(); });
                if (asked || !amidDeletion)
                    return;
                asked = true;
                m_gui.m_closeAnswers = {IDocumentGui::CLOSE_CLOSE};
                emit tabs->tabCloseRequested(tabs->m_pTabBar->m_listSimulationId.indexOf(id));
                stayed = SimulationManager()->getSimulation(id) == simulation;
            });
        QVERIFY2(asked, qPrintable(QStringLiteral("no turn amid the selectables' deletion (%1 turns)").arg(turns.held)));
        QVERIFY2(stayed, "the case went amid the delete");
        QVERIFY(std::all_of(doomed.begin(), doomed.end(), [](const QPointer<ISelectable>& s) { return s.isNull(); }));
        QTRY_VERIFY(!SimulationManager()->getSimulation(id));
        m_gui.m_closeAnswers.clear();
        QVERIFY(!tabs->m_pTabBar->m_listSimulationId.contains(id));
        QVERIFY(!SimulationManager()->getSimulationsIdList(view).contains(id));
    }

    // The 500 shown blocks coloured by their density as a user colours
    // them: the item panel's Blocks row clicked (every block selected), R
    // typed into the Analyze toolbar's Scalar field and Return pressed,
    // while another reader holds the CGNS library for a while. The range is
    // read off the window's thread, which goes on handling its events: the
    // busy window shows "Computing R..." with the blocks as its steps. Let
    // run, the blocks take R and the colormap spans their values (the
    // picture), as one undo step. Its Cancel gives the window back at once
    // and leaves every block as it was: no variable, the same picture, no
    // undo step.
    void colouredByTypedScalar_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("let run") << false;
        QTest::newRow("cancelled") << true;
    }

    void colouredByTypedScalar()
    {
        QFETCH(bool, cancel);
        const qint64 view = m_window->getActiveViewId();
        ISimulation* simulation = open500Shown();
        QVERIFY(simulation);
        const QVector<ISelectable*> blocks = blocksOf(simulation, view);
        QCOMPARE(blocks.size(), 500);
        COpenGLDrawer* drawer = m_window->getOglViewerList().value(0)->m_pOglDrawer;
        const QImage before = drawer->grabFramebuffer();

        // Every block selected through the Blocks row.
        QVERIFY(clickBlocksRow(simulation));
        QCOMPARE(int(std::count_if(blocks.begin(), blocks.end(), [](ISelectable* s) { return s->getIsSelected(); })),
                 500);
        auto* bar = m_window->findChild<QToolBar*>(QStringLiteral("AnalyzeToolbar"));
        auto* scalar = bar ? bar->findChild<QLineEdit*>() : nullptr;
        QVERIFY(scalar);
        const int steps = simulation->getUndoList().size();

        // The other reader: the library is its own until it is told, or
        // 1.5 s have passed.
        std::mutex mutex;
        std::condition_variable released;
        bool holding = false;
        bool release = false;
        std::thread reader([&] {
            const std::lock_guard<std::recursive_mutex> library(CGridIO::cgnsIOMutex());
            std::unique_lock<std::mutex> lock(mutex);
            holding = true;
            released.notify_all();
            released.wait_for(lock, std::chrono::milliseconds(1500), [&] { return release; });
        });
        {
            std::unique_lock<std::mutex> lock(mutex);
            released.wait(lock, [&] { return holding; });
        }
        const auto letGo = [&] {
            const std::lock_guard<std::mutex> lock(mutex);
            release = true;
            released.notify_all();
        };

        // The busy window's label and steps once it shows; with 'cancel',
        // its Cancel pressed once it tells the blocks, the library let go.
        QString busyLabel;
        int busySteps = 0;
        QElapsedTimer sincePressed;
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, this, [&] {
            auto* busy = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
            if (!busy || !busy->isVisible() || sincePressed.isValid())
                return;
            busyLabel = busy->labelText();
            busySteps = busy->maximum();
            if (!cancel || busySteps != 500)
                return;
            for (QAbstractButton* button : busy->findChildren<QAbstractButton*>())
                if (button->text() == QLatin1String("Cancel")) {
                    sincePressed.start();
                    QTest::mouseClick(button, Qt::LeftButton);
                    letGo();
                }
        });
        CWindowWork work;
        scalar->clear();
        QTest::keyClicks(scalar, QStringLiteral("R"));
        poll.start();
        work.start();
        QTest::keyClick(scalar, Qt::Key_Return);
        work.note();
        const qint64 afterPress = sincePressed.isValid() ? sincePressed.elapsed() : -1;
        poll.stop();
        letGo();
        reader.join();
        drawnWholeNow();
        work.stop();
        qInfo("longest hold of the window: %lld ms (%lld ms with its waits for a processor)", work.longestHeldMs(),
              work.longestWallMs());
        QVERIFY2(work.longestHeldMs() < kHoldBoundMs, qPrintable(QString::number(work.longestHeldMs())));
        QCOMPARE(busyLabel, QStringLiteral("Computing R..."));
        QCOMPARE(busySteps, 500);
        const QImage after = drawer->grabFramebuffer();
        const int coloured =
            int(std::count_if(blocks.begin(), blocks.end(), [](ISelectable* s) { return s->getScalarVariable() != -1; }));
        if (cancel) {
            qInfo("the window back %lld ms after Cancel", afterPress);
            QVERIFY2(afterPress >= 0 && afterPress < kHoldBoundMs, qPrintable(QString::number(afterPress)));
            QCOMPARE(coloured, 0);
            QCOMPARE(simulation->getUndoList().size(), steps);
            QVERIFY(after == before);
        } else {
            QCOMPARE(coloured, 500);
            QCOMPARE(simulation->getUndoList().size(), steps + 1);
            const QString mismatch = checkWidgetImage(after, "app", "cgns-500-zones-coloured", 24, 30);
            QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        }
        SelectableManager()->deselectAll(view, simulation->getId());
        SimulationManager()->discardSimulation(simulation->getId(), view);
    }

    // The close of a case with its blocks shown writes its display backup:
    // the display is gathered on the window's thread, the file built and
    // written on the pool while the window turns (its timers tick while the
    // write is held) and the case stays until the write has ended; the file
    // holds, byte for byte, the text the case's display gives just before
    // the close.
    void closeWritesItsBackupOnThePool()
    {
        const QString closing = m_dir.filePath(QStringLiteral("closing"));
        const qint64 view = m_window->getActiveViewId();
        ISimulation* simulation = openShown(closing, 300);
        QVERIFY(simulation);
        const QByteArray expected = backupText(simulation, view);
        const qint64 closed = simulation->getId();

        std::mutex mutex;
        std::condition_variable released;
        bool release = false;
        bool held = false;
        QStringList written;
        int writesHere = 0;
        CDisplayStateFile::setWriteHook([&](const QString& path) {
            std::unique_lock<std::mutex> lock(mutex);
            written << path;
            writesHere += QThread::currentThread() == qApp->thread() ? 1 : 0;
            held = true;
            released.wait_for(lock, std::chrono::seconds(5), [&] { return release; });
            return std::function<void()>();
        });
        // While the write is held: the window's timer ticks, the case is there.
        int ticksHeld = 0;
        bool aliveHeld = true;
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, this, [&] {
            const std::lock_guard<std::mutex> lock(mutex);
            if (!held || release)
                return;
            aliveHeld = aliveHeld && SimulationManager()->getSimulation(closed) != nullptr;
            if (++ticksHeld >= 5) {
                release = true;
                released.notify_all();
            }
        });
        auto* tabs = m_window->findChild<CTabWidget*>(QStringLiteral("m_pSimulationTabList"));
        QVERIFY(tabs);
        m_gui.m_closeAnswers = {IDocumentGui::CLOSE_CLOSE};
        poll.start();
        emit tabs->tabCloseRequested(tabs->m_pTabBar->m_listSimulationId.indexOf(closed));
        poll.stop();
        m_gui.m_closeAnswers.clear();
        CDisplayStateFile::setWriteHook(nullptr);
        QTRY_VERIFY(!SimulationManager()->getSimulation(closed));
        QCOMPARE(writesHere, 0);
        QCOMPARE(ticksHeld, 5);
        QVERIFY(aliveHeld);
        const QStringList backups = QDir(closing).entryList({QStringLiteral("*.disp")}, QDir::Files);
        QCOMPARE(backups.size(), 1);
        QCOMPARE(written, QStringList{QDir(closing).filePath(backups.first())});
        QFile saved(written.value(0));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray bytes = saved.readAll();
        QCOMPARE(bytes.size(), expected.size());
        QVERIFY(bytes == expected);
        QCOMPARE(QJsonDocument::fromJson(bytes)
                     .object()
                     .value(QStringLiteral("viewportDisp"))
                     .toObject()
                     .value(QStringLiteral("meshBlocks"))
                     .toArray()
                     .size(),
                 300);
    }

    // The close of a case beside backups of the same second written by
    // another run: one of other blocks, which stays, and after it one of
    // the same data, which the close's backup replaces. Both are read to
    // tell which, on the pool, never on the window's thread.
    void closeBesideBackupsOfItsSecond()
    {
        const QString closing = m_dir.filePath(QStringLiteral("besides"));
        const qint64 view = m_window->getActiveViewId();
        ISimulation* simulation = openShown(closing, 20);
        QVERIFY(simulation);
        const QByteArray expected = backupText(simulation, view);
        // For each of the next seconds, as the other run left them.
        const QByteArray other = QJsonDocument(QJsonObject{
            {QStringLiteral("viewportDisp"),
             QJsonObject{{QStringLiteral("meshBlocks"),
                          QJsonArray{QJsonObject{{QStringLiteral("blockName"), QStringLiteral("Other")}}}}}}})
                                     .toJson();
        QByteArray same = expected;
        same.replace("\"drawOutlines\": true", "\"drawOutlines\": false");
        QVERIFY(same != expected);
        const QDateTime now = QDateTime::currentDateTime();
        QStringList kept;
        QStringList replaced;
        for (int second = 0; second < 20; ++second) {
            const QString stem = QDir(closing).filePath(now.addSecs(second).toString(QStringLiteral("yyyy-MM-dd~hh:mm:ss")));
            kept << stem + QStringLiteral("~analyze.disp");
            replaced << stem + QStringLiteral("~analyze~002.disp");
            QVERIFY(CDisplayStateFile::writeFile(kept.last(), other));
            QVERIFY(CDisplayStateFile::writeFile(replaced.last(), same));
        }
        std::mutex mutex;
        QStringList reads;
        int readsHere = 0;
        CDisplayStateFile::setReadHook([&](const QString& path) {
            const std::lock_guard<std::mutex> lock(mutex);
            reads << QFileInfo(path).fileName();
            readsHere += QThread::currentThread() == qApp->thread() ? 1 : 0;
        });
        const qint64 closed = simulation->getId();
        auto* tabs = m_window->findChild<CTabWidget*>(QStringLiteral("m_pSimulationTabList"));
        QVERIFY(tabs);
        m_gui.m_closeAnswers = {IDocumentGui::CLOSE_CLOSE};
        emit tabs->tabCloseRequested(tabs->m_pTabBar->m_listSimulationId.indexOf(closed));
        m_gui.m_closeAnswers.clear();
        QTRY_VERIFY(!SimulationManager()->getSimulation(closed));
        CDisplayStateFile::setReadHook(nullptr);
        // The one second's pair read, off the window's thread.
        QCOMPARE(reads.size(), 2);
        QCOMPARE(readsHere, 0);
        const int second = kept.indexOf(QDir(closing).filePath(reads.value(0)));
        QVERIFY2(second >= 0, qPrintable(reads.join(QLatin1Char(' '))));
        QCOMPARE(reads.value(1), QFileInfo(replaced.value(second)).fileName());
        // The other blocks' backup kept, the same data's replaced, nothing
        // else written.
        for (int n = 0; n < kept.size(); ++n) {
            QFile keptFile(kept[n]);
            QFile replacedFile(replaced[n]);
            QVERIFY(keptFile.open(QIODevice::ReadOnly) && replacedFile.open(QIODevice::ReadOnly));
            QVERIFY(keptFile.readAll() == other);
            QVERIFY(replacedFile.readAll() == (n == second ? expected : same));
        }
        QCOMPARE(QDir(closing).entryList({QStringLiteral("*.disp")}, QDir::Files).size(), 2 * kept.size());
    }

    // A case closed with its blocks shown but one, and opened again beside
    // the display backup its close wrote, the backup chosen: the search
    // reads the backup, and so does the import, both on the pool; the case
    // shows the display saved. Then opened again with one of those reads
    // held: its busy window's Cancel gives the window back at once, the case
    // open with the display an open gives (its blocks hidden), and nothing
    // on disk changed.
    void reopenedBesideItsBackup()
    {
        const QString reopen = m_dir.filePath(QStringLiteral("reopen"));
        const int zones = 200;
        const long long tasks = CTask::getLiveTaskCount();
        QVERIFY(writeCase(reopen, zones));
        forgetFiles();
        const qint64 view = m_window->getActiveViewId();
        QVERIFY(analyze(reopen, false).boxes.isEmpty());
        ISimulation* simulation = m_window->getActiveSimulation(view);
        QVERIFY(simulation);
        SelectableManager()->selectAll(view, simulation->getId());
        visibleMenuAction(m_window.get(), {"Display", "Show"})->trigger();
        SelectableManager()->selectOnly(view, simulation->getId(),
                                        QVector<ISelectable*>{blocksOf(simulation, view).value(7)});
        visibleMenuAction(m_window.get(), {"Display", "Hide"})->trigger();
        SelectableManager()->deselectAll(view, simulation->getId());
        auto* tabs = m_window->findChild<CTabWidget*>(QStringLiteral("m_pSimulationTabList"));
        QVERIFY(tabs);
        const qint64 closed = simulation->getId();
        m_gui.m_closeAnswers = {IDocumentGui::CLOSE_CLOSE};
        m_gui.m_confirmAnswer = true;
        emit tabs->tabCloseRequested(tabs->m_pTabBar->m_listSimulationId.indexOf(closed));
        m_gui.m_closeAnswers.clear();
        m_gui.m_confirmAnswer = false;
        QTRY_VERIFY(!SimulationManager()->getSimulation(closed));
        const QStringList backups = QDir(reopen).entryList({QStringLiteral("*.disp")}, QDir::Files);
        QCOMPARE(backups.size(), 1);
        const QString backup = QDir(reopen).filePath(backups.first());
        QFile saved(backup);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray savedBytes = saved.readAll();
        saved.close();
        const QJsonObject savedDisplay =
            QJsonDocument::fromJson(savedBytes).object().value(QStringLiteral("viewportDisp")).toObject();
        QCOMPARE(savedDisplay.value(QStringLiteral("meshBlocks")).toArray().size(), zones);

        // Which threads read display files, and a read to hold (its number).
        std::mutex mutex;
        std::condition_variable released;
        bool release = false;
        int reads = 0;
        int readsHere = 0;
        int hold = 0;
        CDisplayStateFile::setReadHook([&](const QString&) {
            std::unique_lock<std::mutex> lock(mutex);
            ++reads;
            readsHere += QThread::currentThread() == qApp->thread() ? 1 : 0;
            if (reads == hold)
                released.wait_for(lock, std::chrono::seconds(5), [&] { return release; });
        });
        m_gui.m_chosenFile = backup;
        forgetFiles();
        const SSeen seen = analyze(reopen, false);
        QVERIFY2(seen.boxes.isEmpty(), qPrintable(seen.boxes.join(QLatin1Char('\n'))));
        simulation = m_window->getActiveSimulation(view);
        QVERIFY(simulation);
        {
            const std::lock_guard<std::mutex> lock(mutex);
            QCOMPARE(reads, 2);
            QCOMPARE(readsHere, 0);
        }
        QCOMPARE(simulation->getDisplayFilePath(), backup);
        QCOMPARE(m_gui.m_offeredFiles, QStringList{backup});
        QCOMPARE(withoutDrawableIds(simulation->saveDispToJson(view)), withoutDrawableIds(savedDisplay));
        const QVector<ISelectable*> blocks = blocksOf(simulation, view);
        QCOMPARE(blocks.size(), zones);
        QCOMPARE(int(std::count_if(blocks.begin(), blocks.end(), [](ISelectable* s) { return s->getVisible(false); })),
                 zones - 1);
        QVERIFY(!blocks[7]->getVisible(false));
        SimulationManager()->discardSimulation(simulation->getId(), view);

        // The search's read held, then the import's: Cancel of the busy
        // window that shows meanwhile.
        for (const int held : {1, 2}) {
            {
                const std::lock_guard<std::mutex> lock(mutex);
                reads = 0;
                hold = held;
                release = false;
            }
            QString cancelled;
            QElapsedTimer sincePressed;
            forgetFiles();
            const SSeen seenHeld = analyze(reopen, false, [&] {
                auto* busy = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
                if (!busy || !busy->isVisible() || sincePressed.isValid()
                    || !busy->labelText().startsWith(QLatin1String("Reading the display file")))
                    return;
                for (QAbstractButton* button : busy->findChildren<QAbstractButton*>())
                    if (button->text() == QLatin1String("Cancel")) {
                        cancelled = busy->labelText();
                        sincePressed.start();
                        QTest::mouseClick(button, Qt::LeftButton);
                    }
            });
            const qint64 afterPress = sincePressed.isValid() ? sincePressed.elapsed() : -1;
            {
                const std::lock_guard<std::mutex> lock(mutex);
                release = true;
                released.notify_all();
            }
            QVERIFY2(seenHeld.boxes.isEmpty(), qPrintable(seenHeld.boxes.join(QLatin1Char('\n'))));
            QCOMPARE(cancelled, held == 1 ? QStringLiteral("Reading the display files of %1...")
                                                .arg(QDir::toNativeSeparators(reopen))
                                          : QStringLiteral("Reading the display file %1...").arg(backups.first()));
            // Back at once, not after the held read.
            QVERIFY2(afterPress >= 0 && afterPress < 1000, qPrintable(QString::number(afterPress)));
            simulation = m_window->getActiveSimulation(view);
            QVERIFY(simulation);
            QVERIFY(simulation->getDisplayFilePath().isEmpty());
            const QVector<ISelectable*> opened = blocksOf(simulation, view);
            QCOMPARE(opened.size(), zones);
            QCOMPARE(int(std::count_if(opened.begin(), opened.end(), [](ISelectable* s) { return s->getVisible(false); })),
                     0);
            QCOMPARE(QDir(reopen).entryList({QStringLiteral("*.disp")}, QDir::Files), backups);
            QVERIFY(saved.open(QIODevice::ReadOnly));
            QCOMPARE(saved.readAll(), savedBytes);
            saved.close();
            SimulationManager()->discardSimulation(simulation->getId(), view);
        }
        // The abandoned reads end on their own.
        QTRY_VERIFY(CTask::getLiveTaskCount() <= tasks);
        CDisplayStateFile::setReadHook(nullptr);
        m_gui.m_chosenFile.clear();
    }

    // A display file imported into an open case through the item panel's
    // Display Files button, chosen in its list: the display is applied to
    // the blocks in slices, the window's events running between them, and
    // the case shows the display imported. The undo step's state after the
    // apply is taken in slices too, and the views draw the display at their
    // next paints, none at once inside the command. A close of the window, then of
    // the case's tab, asked between two slices waits for the apply's end:
    // the backup each close writes holds the whole display imported, and
    // the case goes after the apply (nothing freed used: the address
    // sanitizer's run).
    void displayFileImportedBetweenTurns()
    {
        const QString imported = m_dir.filePath(QStringLiteral("imported"));
        const int zones = 2000;
        const qint64 view = m_window->getActiveViewId();
        ISimulation* simulation = openShown(imported, zones);
        QVERIFY(simulation);
        const qint64 id = simulation->getId();
        const QVector<ISelectable*> blocks = blocksOf(simulation, view);
        QCOMPARE(blocks.size(), zones);
        const auto shown = [&blocks] {
            return int(std::count_if(blocks.begin(), blocks.end(), [](ISelectable* s) { return s->getVisible(false); }));
        };
        const auto command = [&](const char* name, const QVector<ISelectable*>& selected) {
            SelectableManager()->selectOnly(view, id, selected);
            visibleMenuAction(m_window.get(), {"Display", name})->trigger();
            SelectableManager()->deselectAll(view, id);
        };
        // The display file: every block shown but one.
        command("Hide", {blocks[7]});
        const QString file = QDir(imported).filePath(QStringLiteral("shown.disp"));
        const QByteArray bytes = backupText(simulation, view);
        QVERIFY(CDisplayStateFile::writeFile(file, bytes));
        const QJsonObject display =
            QJsonDocument::fromJson(bytes).object().value(QStringLiteral("viewportDisp")).toObject();
        const auto newestBackup = [&] {
            QStringList backups = QDir(imported).entryList({QStringLiteral("*~analyze*.disp")}, QDir::Files, QDir::Name);
            return backups.isEmpty() ? QJsonObject()
                                     : [&] {
                                           QFile saved(QDir(imported).filePath(backups.last()));
                                           return saved.open(QIODevice::ReadOnly)
                                                      ? QJsonDocument::fromJson(saved.readAll())
                                                            .object()
                                                            .value(QStringLiteral("viewportDisp"))
                                                            .toObject()
                                                      : QJsonObject();
                                       }();
        };
        auto* tabs = m_window->findChild<CTabWidget*>(QStringLiteral("m_pSimulationTabList"));
        QVERIFY(tabs);

        // The blocks hidden, then the file imported; 'amid' runs at each turn
        // of the window between two slices of the apply.
        const auto import = [&](const std::function<void()>& amid) {
            command("Hide", blocks);
            QCOMPARE(shown(), 0);
            auto* panel = qobject_cast<CItemPanel*>(tabs->currentWidget());
            QVERIFY(panel);
            auto* button = panel->findChild<QAbstractButton*>(QStringLiteral("m_pDispFilesB"));
            QVERIFY(button);
            int turns = 0;
            int turnsApplied = 0;
            const bool newFile = simulation->getDisplayFilePath() != file;
            QVector<qint64> atOnce;
            for (COglViewer* viewer : m_window->getOglViewerList())
                atOnce << viewer->m_pOglDrawer->m_nRedrawsAtOnce;
            QTimer poll;
            poll.setInterval(5);
            connect(&poll, &QTimer::timeout, this, [&] {
                // The case is there while its display is applied.
                QVERIFY(SimulationManager()->getSimulation(id) == simulation);
                // Once the file is the case's display file, the apply is
                // over and the step's state is taken.
                if (newFile && simulation->getDisplayFilePath() == file)
                    ++turnsApplied;
                const int now = shown();
                if (now == 0 || now == zones - 1)
                    return;
                if (turns++ == 0 && amid)
                    amid();
            });
            QStringList offered;
            CModalAnswer answer([&](QWidget* modal) {
                auto* list = qobject_cast<CListDialog*>(modal);
                if (!list) {
                    modal->close();
                    return;
                }
                for (int row = 0; row < list->m_pTable->rowCount(); ++row)
                    offered << list->m_pTable->item(row, 0)->text();
                list->m_pOKB->click();
            });
            // Short slices, for the turns of the step's state to be seen
            // on a fast machine too.
            if (newFile)
                CEventTurns::setSliceMs(1);
            poll.start();
            QTest::mouseClick(button, Qt::LeftButton);
            poll.stop();
            CEventTurns::setSliceMs(0);
            QVERIFY(answer.m_answered);
            // The file imported first (the current display file once
            // imported), then the backups the closes wrote.
            QCOMPARE(offered.value(0), QStringLiteral("shown.disp"));
            QVERIFY2(turns > 0, "no event ran while the display was applied");
            QVERIFY2(!newFile || turnsApplied > 0, "no event ran while the undo step was taken after the apply");
            for (int v = 0; v < atOnce.size(); ++v)
                QCOMPARE(m_window->getOglViewerList().at(v)->m_pOglDrawer->m_nRedrawsAtOnce, atOnce.at(v));
        };

        // Applied whole: the display imported.
        import(nullptr);
        QVERIFY(SimulationManager()->getSimulation(id) == simulation);
        QCOMPARE(simulation->getDisplayFilePath(), file);
        QCOMPARE(shown(), zones - 1);
        QVERIFY(!blocks[7]->getVisible(false));
        QCOMPARE(settingsOf(simulation->saveDispToJson(view)), settingsOf(display));

        // The window's close asked amid the apply: it closes once the apply
        // has ended, its backup holding the display imported.
        m_gui.m_closeAnswers = {IDocumentGui::CLOSE_CLOSE, IDocumentGui::CLOSE_CLOSE};
        m_gui.m_confirmAnswer = true;
        bool visibleAmid = false;
        import([&] {
            m_window->close();
            visibleAmid = m_window->isVisible();
        });
        QVERIFY(visibleAmid);
        QTRY_VERIFY(!m_window->isVisible());
        QCOMPARE(settingsOf(newestBackup()), settingsOf(display));
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));

        // The tab's close asked amid the apply: the case goes once it has
        // ended, its backup holding the display imported.
        import([&] { emit tabs->tabCloseRequested(tabs->m_pTabBar->m_listSimulationId.indexOf(id)); });
        QTRY_VERIFY(!SimulationManager()->getSimulation(id));
        m_gui.m_closeAnswers.clear();
        m_gui.m_confirmAnswer = false;
        QCOMPARE(settingsOf(newestBackup()), settingsOf(display));
    }

    // The close of 3,000 zones with their blocks shown gathers their display
    // in slices, the window's events running between them (before any job
    // writes it): a close of the tab asked again meanwhile waits for the
    // first one, which asked its question once, and finds the case gone;
    // the backup holds the whole display as it was at the close, and the
    // case opened again at once beside it shows it.
    void closeTurnsWhileItGathersTheDisplay()
    {
        // A second case beside it, whose tab is closed while the first one's
        // close takes its case down.
        const QString beside = m_dir.filePath(QStringLiteral("beside"));
        const qint64 view = m_window->getActiveViewId();
        ISimulation* other = openShown(beside, 20);
        QVERIFY(other);
        const qint64 otherId = other->getId();
        const QString gathered = m_dir.filePath(QStringLiteral("gathered"));
        ISimulation* simulation = openShown(gathered, 3000);
        QVERIFY(simulation);
        const qint64 closed = simulation->getId();
        auto* tabs = m_window->findChild<CTabWidget*>(QStringLiteral("m_pSimulationTabList"));
        QVERIFY(tabs);
        // Drawn whole (each block's ranges measured), then closed.
        COpenGLDrawer* drawer = m_window->getOglViewerList().value(0)->m_pOglDrawer;
        QTRY_VERIFY_WITH_TIMEOUT(!drawer->hasListsLeft(), 120000);
        const qint64 paints = drawer->m_nPaintCount;
        const QByteArray expected = backupText(simulation, view);

        // Turns with no job of the write alive yet and the case in its view:
        // the gathering's, during which the same close asked again waits.
        // Turns once it has left its view and tabs, the case still there:
        // its teardown's, during which the other tab's close waits. From the
        // command to the case's end the view draws nothing.
        const long long tasks = CTask::getLiveTaskCount();
        int amidGathering = 0;
        int amidTeardown = 0;
        QTimer poll;
        poll.setInterval(5);
        connect(&poll, &QTimer::timeout, this, [&] {
            if (CTask::getLiveTaskCount() != tasks || !SimulationManager()->getSimulation(closed))
                return;
            if (SimulationManager()->getSimulationsIdList(view).contains(closed)) {
                if (amidGathering++ == 0)
                    emit tabs->tabCloseRequested(tabs->m_pTabBar->m_listSimulationId.indexOf(closed));
                return;
            }
            if (amidTeardown++ > 0)
                return;
            QCOMPARE(tabs->m_pTabBar->m_listSimulationId.indexOf(closed), -1);
            emit tabs->tabCloseRequested(tabs->m_pTabBar->m_listSimulationId.indexOf(otherId));
            QVERIFY(SimulationManager()->getSimulation(otherId));
        });
        m_gui.m_asked.clear();
        m_gui.m_closeAnswers = {IDocumentGui::CLOSE_CLOSE, IDocumentGui::CLOSE_CLOSE, IDocumentGui::CLOSE_CLOSE};
        poll.start();
        emit tabs->tabCloseRequested(tabs->m_pTabBar->m_listSimulationId.indexOf(closed));
        const qint64 paintsClosing = drawer->m_nPaintCount - paints;
        poll.stop();
        QVERIFY2(amidGathering > 0, "no event ran while the display was gathered");
        QVERIFY2(amidTeardown > 0, "no event ran while the case was taken down");
        QCOMPARE(paintsClosing, 0);
        QVERIFY(!SimulationManager()->getSimulation(closed));
        // The other case's close, asked meanwhile, once the first has ended.
        QTRY_VERIFY(!SimulationManager()->getSimulation(otherId));
        m_gui.m_closeAnswers.clear();
        QCOMPARE(m_gui.m_asked.filter(QRegularExpression(QStringLiteral("^close:"))).size(), 2);
        QVERIFY(SimulationManager()->getSimulationsIdList(view).isEmpty());
        QVERIFY(!tabs->m_pTabBar->m_listSimulationId.contains(closed));
        QVERIFY(!tabs->m_pTabBar->m_listSimulationId.contains(otherId));
        // The view draws again.
        QVERIFY(drawer->updatesEnabled());
        QTRY_VERIFY(drawer->m_nPaintCount > paints);
        const QStringList backups = QDir(gathered).entryList({QStringLiteral("*.disp")}, QDir::Files);
        QCOMPARE(backups.size(), 1);
        const QString backup = QDir(gathered).filePath(backups.first());
        QFile saved(backup);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray bytes = saved.readAll();
        saved.close();
        QCOMPARE(bytes.size(), expected.size());
        QVERIFY(bytes == expected);

        m_gui.m_chosenFile = backup;
        forgetFiles();
        const SSeen seen = analyze(gathered, false);
        m_gui.m_chosenFile.clear();
        QVERIFY2(seen.boxes.isEmpty(), qPrintable(seen.boxes.join(QLatin1Char('\n'))));
        simulation = m_window->getActiveSimulation(view);
        QVERIFY(simulation);
        QCOMPARE(simulation->getDisplayFilePath(), backup);
        const QVector<ISelectable*> blocks = blocksOf(simulation, view);
        QCOMPARE(blocks.size(), 3000);
        QCOMPARE(int(std::count_if(blocks.begin(), blocks.end(), [](ISelectable* s) { return s->getVisible(false); })),
                 3000);
        SimulationManager()->discardSimulation(simulation->getId(), view);
    }

    // The view's Split vertically > Copy of the 3,000 shown blocks, from the
    // pane's own menu: the new pane draws the blocks and its item panel
    // files the 3,000 boundaries under their name, and from the command to
    // the new pane's first picture the window is not held for long (its
    // waits for a free processor not counted): the copies are made in
    // slices, the window's events running between them. The boundaries'
    // rows filed under groups of their own first, each group made and
    // dropped again, and the case asked for its list of blocks for every
    // face, took over a second; the copies made in one piece, half a second.
    // Closing the copy's pane afterwards holds the window no longer: up to the
    // next picture of the pane left, which draws the case's blocks as before.
    // Both panes drawn between the slices of the close's backup and teardown,
    // and the view taken down in one piece, held it over a quarter second.
    void splitCopyOfManyBlocks()
    {
        const qint64 view = m_window->getActiveViewId();
        ISimulation* simulation = openShown(m_dir.filePath(QStringLiteral("split")), 3000);
        QVERIFY(simulation);
        COglViewer* pane = m_window->getOglViewerList().value(0);
        QVERIFY(pane);
        QTRY_VERIFY_WITH_TIMEOUT(!pane->m_pOglDrawer->hasListsLeft(), 120000);
        auto* split = pane->findChild<QToolButton*>(QStringLiteral("m_pSplitVB"));
        QVERIFY(split && split->menu());
        QAction* copy = nullptr;
        for (QAction* action : split->menu()->actions())
            if (action->text() == QLatin1String("Copy"))
                copy = action;
        QVERIFY(copy);

        CWindowWork work;
        work.start();
        copy->trigger();
        QCOMPARE(m_window->getOglViewerList().size(), 2);
        COglViewer* added = m_window->getOglViewerList().value(1);
        QVERIFY(added && added->m_nViewId != view);
        QTRY_VERIFY_WITH_TIMEOUT(added->m_pOglDrawer->m_nPaintCount > 0, 60000);
        work.stop();
        qInfo("split copy: the window held %lld ms (%lld ms of wall time)", work.longestHeldMs(),
              work.longestWallMs());

        const QVector<qint64> copies = SimulationManager()->getSimulationsIdList(added->m_nViewId);
        QCOMPARE(copies.size(), 1);
        QCOMPARE(blocksOf(SimulationManager()->getSimulation(copies.first()), added->m_nViewId).size(), 3000);
        auto* panel = qobject_cast<CItemPanel*>(
            SimulationManager()->getItemPanel(added->m_nViewId, copies.first())->getItemPanelObject());
        QVERIFY(panel);
        QStringList groups;
        for (int i = 0; i < panel->m_pCategoryTreeList->topLevelItemCount(); ++i) {
            QTreeWidgetItem* category = panel->m_pCategoryTreeList->topLevelItem(i);
            if (category->text(0).startsWith(QLatin1String("Boundary Conditions")))
                for (int g = 0; g < category->childCount(); ++g)
                    groups << category->child(g)->text(0);
        }
        QCOMPARE(groups, QStringList{QStringLiteral("wall (3000 / 3000)")});
        const qint64 bound = buildkind::kSanitized ? 10000 : 400;
        const qint64 closeBound = buildkind::kSanitized ? 10000 : 220;
        QVERIFY2(work.longestHeldMs() < bound, qPrintable(QString::number(work.longestHeldMs())));

        const qint64 copyView = added->m_nViewId;
        m_gui.m_closeAnswers = {IDocumentGui::CLOSE_CLOSE};
        const qint64 painted = pane->m_pOglDrawer->m_nPaintCount;
        work.start();
        m_window->SlotViewerClose(added->m_nViewIndex);
        QTRY_VERIFY_WITH_TIMEOUT(pane->m_pOglDrawer->m_nPaintCount > painted, 60000);
        work.stop();
        m_gui.m_closeAnswers.clear();
        qInfo("split copy closed: the window held %lld ms (%lld ms of wall time)", work.longestHeldMs(),
              work.longestWallMs());
        QCOMPARE(m_window->getOglViewerList(), QVector<COglViewer*>{pane});
        QVERIFY(!SimulationManager()->getSimulationViewIdList(simulation->getId()).contains(copyView));
        QCOMPARE(SimulationManager()->getSimulationsIdList(view), QVector<qint64>{simulation->getId()});
        const QVector<ISelectable*> left = blocksOf(simulation, view);
        QCOMPARE(left.size(), 3000);
        QCOMPARE(int(std::count_if(left.begin(), left.end(), [](ISelectable* s) { return s->getVisible(false); })),
                 3000);
        QVERIFY2(work.longestHeldMs() < closeBound, qPrintable(QString::number(work.longestHeldMs())));
        SimulationManager()->discardSimulation(simulation->getId(), view);
    }

    // Show / Hide Legend and Display > Wireframe over the 500 selected blocks
    // coloured by their density: the view has their lists to build and the
    // layer of their 3,500 legends to paint between its frames, each a piece
    // at a time. The window's own timer runs between any two pieces and
    // between a piece and a frame: no two of them run back to back, where a
    // slice and a list turn shared one turn of the window, a turn held up
    // the frame the window had waiting, and the frame asked for by the
    // layer's last slice came right after it.
    void betweenFrameWorkLeavesTheWindowTurns()
    {
        const qint64 view = m_window->getActiveViewId();
        ISimulation* simulation = open500ByDensity();
        QVERIFY(simulation);
        const qint64 id = simulation->getId();
        COpenGLDrawer* drawer = m_window->getOglViewerList().value(0)->m_pOglDrawer;
        QAction* toggle = windowAction(*m_window, QStringLiteral("Show / Hide Legend"));
        QAction* wireframe = visibleMenuAction(m_window.get(), {"Display", "Wireframe"});
        QVERIFY(toggle && wireframe);
        const qint64 budget = drawer->m_nListBuildBudgetMs;
        CLegendLayer::setSliceMs(buildkind::kSanitized ? 5 : 1);
        bool shown = false;
        const auto cleanup = qScopeGuard([&] {
            drawer->m_nListBuildBudgetMs = budget;
            CLegendLayer::setSliceMs(0);
            if (shown)
                toggle->trigger();
            SelectableManager()->deselectAll(view, id);
            SimulationManager()->discardSimulation(id, view);
        });
        const auto slices = [drawer] { return drawer->legendLayer() ? drawer->legendLayer()->slices() : 0; };
        const auto built = [drawer] {
            return drawer->legendLayer() && drawer->legendLayer()->isComplete() && !drawer->hasListsLeft()
                   && !drawer->hasLegendsLeft();
        };
        drawer->m_nListBuildBudgetMs = 5;
        toggle->trigger();
        shown = true;
        wireframe->trigger();
        const qint64 turns = drawer->listBuildTurns(), sliced = slices(), paints = drawer->m_nPaintCount;
        // Pieces of work and frames seen since the timer last ran.
        qint64 seen = 0;
        qint64 mostBetween = 0;
        QString order;
        QTimer poll;
        poll.setInterval(0);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            const qint64 now = drawer->listBuildTurns() + slices() + drawer->m_nPaintCount;
            if (now - seen > mostBetween)
                order = QStringLiteral("%1 turns, %2 slices, %3 frames")
                            .arg(drawer->listBuildTurns() - turns)
                            .arg(slices() - sliced)
                            .arg(drawer->m_nPaintCount - paints);
            mostBetween = std::max(mostBetween, now - seen);
            seen = now;
        });
        seen = turns + sliced + paints;
        poll.start();
        drawer->update();
        QTRY_VERIFY_WITH_TIMEOUT(drawer->m_nPaintCount > paints && built(), 120000);
        poll.stop();
        QVERIFY2(drawer->listBuildTurns() - turns > 1 && slices() - sliced > 1,
                 qPrintable(QStringLiteral("%1 turns, %2 slices")
                                .arg(drawer->listBuildTurns() - turns)
                                .arg(slices() - sliced)));
        QVERIFY2(mostBetween <= 1,
                 qPrintable(QStringLiteral("%1 pieces of work and frames between two turns of the window (at %2)")
                                .arg(mostBetween)
                                .arg(order)));
    }

    // Edit > Duplicate of the 500 shown blocks, selected with their walls:
    // the blocks are copied in slices, the window's timers running between
    // them with the view held and Undo and Redo disabled (pressed amid it,
    // they do nothing); the copies and their item panel rows are all there
    // at its end, the originals and their rows still selected, and the copy
    // leaves no undo step, nor those below it (the case's steps keep its
    // displays only). The last turn amid it comes after all of that (the
    // frame that follows is not held on top of its last slice), and the
    // copies' lists are built between frames, a budget at a time: a frame
    // or two draws them whole, where every frame drew the whole scene again
    // for a budget's worth.
    void duplicateOfManyBlocksInSlices()
    {
        const qint64 view = m_window->getActiveViewId();
        ISimulation* simulation = open500Shown();
        QVERIFY(simulation);
        const qint64 id = simulation->getId();
        COpenGLDrawer* drawer = m_window->getOglViewerList().value(0)->m_pOglDrawer;
        SelectableManager()->selectAll(view, id);
        emit SelectableManager()->SignalSelectionChanged(view, id);
        QAction* duplicate = visibleMenuAction(m_window.get(), {"Edit", "Duplicate"});
        QAction* undo = visibleMenuAction(m_window.get(), {"Edit", "Undo"});
        QAction* redo = visibleMenuAction(m_window.get(), {"Edit", "Redo"});
        QVERIFY(duplicate && undo && redo && undo->isEnabled());
        const QVector<ISelectable*> selected = SelectableManager()->getSelectedSelectableList(view, id, -1);
        auto* panel = qobject_cast<CItemPanel*>(SimulationManager()->getItemPanel(view, id)->getItemPanelObject());
        QVERIFY(panel);
        // The rows selected in the panel's two trees.
        const auto panelSelection = [panel] {
            QList<QTreeWidgetItem*> rows =
                panel->m_pCategoryTreeList->selectedItems() + panel->m_pHierarchyTreeList->selectedItems();
            std::sort(rows.begin(), rows.end());
            return rows;
        };
        const QList<QTreeWidgetItem*> rowsSelected = panelSelection();
        QVERIFY(!rowsSelected.isEmpty());
        int held = 0;
        int enabledAmid = 0;
        int rowsSelectedLastTurn = -1;
        QTimer poll;
        poll.setInterval(0);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (drawer->updatesEnabled())
                return;
            enabledAmid += undo->isEnabled() || redo->isEnabled() ? 1 : 0;
            rowsSelectedLastTurn = panel->m_pCategoryTreeList->selectedItems().size()
                                   + panel->m_pHierarchyTreeList->selectedItems().size();
            if (held++ == 0) {
                m_window->SlotUndo();
                m_window->SlotRedo();
            }
        });
        const qint64 budget = drawer->m_nListBuildBudgetMs;
        drawer->m_nListBuildBudgetMs = 5;
        const qint64 paints = drawer->m_nPaintCount;
        const qint64 buildTurns = drawer->listBuildTurns();
        CEventTurns::setSliceMs(1);
        poll.start();
        duplicate->trigger();
        poll.stop();
        CEventTurns::setSliceMs(0);
        QVERIFY2(held > 1, qPrintable(QStringLiteral("%1 turns amid the copy").arg(held)));
        QCOMPARE(enabledAmid, 0);
        QCOMPARE(rowsSelectedLastTurn, rowsSelected.size());
        QVERIFY(drawer->updatesEnabled());
        QCOMPARE(blocksOf(simulation, view).size(), 1000);
        QCOMPARE(SelectableManager()->getSelectedSelectableList(view, id, -1), selected);
        QVERIFY(simulation->getUndoList().isEmpty() && simulation->getRedoList().isEmpty());
        QVERIFY(!undo->isEnabled() && !redo->isEnabled());
        QCOMPARE(panelSelection(), rowsSelected);
        QVERIFY(blocksRow(panel->m_pCategoryTreeList));
        QCOMPARE(blocksRow(panel->m_pCategoryTreeList)->childCount(), 1000);
        // A paint amid the copy can only be the window system's (see
        // blocksShownOverFrames): the frames are counted from its end.
        const qint64 painted = drawer->m_nPaintCount;
        if (painted != paints)
            qInfo("%lld paints amid the copy, the window system's", painted - paints);
        QTRY_VERIFY_WITH_TIMEOUT(drawer->m_nPaintCount > painted && !drawer->hasListsLeft(), 120000);
        drawer->m_nListBuildBudgetMs = budget;
        QVERIFY2(drawer->m_nPaintCount - painted <= 3,
                 qPrintable(QStringLiteral("%1 frames to draw the copies").arg(drawer->m_nPaintCount - painted)));
        QVERIFY2(drawer->listBuildTurns() - buildTurns > 1,
                 qPrintable(QStringLiteral("%1 turns built lists").arg(drawer->listBuildTurns() - buildTurns)));
        for (IDrawable* drawable : DrawableManager()->getDrawableItems(view, id))
            QVERIFY(!drawable->getVisible() || !drawable->hasListsToBuild());
        SelectableManager()->deselectAll(view, id);
        SimulationManager()->discardSimulation(id, view);
    }

    // Edit > Duplicate of a few shown structured blocks coloured by their
    // density, every block selected through the item panel's Blocks row,
    // then the originals taken away with their walls, deleted (the question
    // answered Yes) or hidden: the copies, in the originals' place with
    // their display, draw the picture the originals drew, the colours of
    // their values and their walls among it. They drew nothing: a copy had
    // no grid or solutions of its own registered, nor its source's walls.
    void duplicatedBlocksDrawAlone_data()
    {
        QTest::addColumn<bool>("deleted");
        QTest::newRow("originals deleted") << true;
        QTest::newRow("originals hidden") << false;
    }

    void duplicatedBlocksDrawAlone()
    {
        QFETCH(bool, deleted);
        const qint64 view = m_window->getActiveViewId();
        ISimulation* simulation = openShown(m_dir.filePath(QStringLiteral("duplicate")), 4);
        QVERIFY(simulation);
        const qint64 id = simulation->getId();
        COpenGLDrawer* drawer = m_window->getOglViewerList().value(0)->m_pOglDrawer;
        const QVector<ISelectable*> originals = blocksOf(simulation, view);
        QCOMPARE(originals.size(), 4);
        QSet<qint64> originalItems;
        for (ISelectable* s : originals)
            originalItems.insert(s->getItemId());
        auto* bar = m_window->findChild<QToolBar*>(QStringLiteral("AnalyzeToolbar"));
        auto* scalar = bar ? bar->findChild<QLineEdit*>() : nullptr;
        QAction* duplicate = visibleMenuAction(m_window.get(), {"Edit", "Duplicate"});
        QVERIFY(scalar && duplicate);
        QVERIFY(clickBlocksRow(simulation));
        QVERIFY(std::all_of(originals.begin(), originals.end(), [](ISelectable* s) { return s->getIsSelected(); }));
        scalar->clear();
        QTest::keyClicks(scalar, QStringLiteral("R"));
        QTest::keyClick(scalar, Qt::Key_Return);
        QVERIFY(std::all_of(originals.begin(), originals.end(),
                            [](ISelectable* s) { return s->getScalarVariable() != -1; }));
        SelectableManager()->deselectAll(view, id);
        drawnWholeNow();
        const QImage before = drawer->grabFramebuffer();

        // Edit > Duplicate stays disabled over blocks alone (it is offered
        // for surfaces); its command duplicates the blocks selected.
        QVERIFY(clickBlocksRow(simulation));
        duplicate->trigger();
        const QVector<ISelectable*> all = blocksOf(simulation, view);
        QCOMPARE(all.size(), 8);
        QVector<ISelectable*> copies;
        for (ISelectable* s : all)
            if (!originalItems.contains(s->getItemId()))
                copies << s;
        QCOMPARE(copies.size(), 4);
        QVector<ISelectable*> ofOriginals;
        for (ISelectable* s : SelectableManager()->getAllSimulationSelectableList(view, id))
            if (originalItems.contains(s->getItemId()))
                ofOriginals << s;
        SelectableManager()->selectOnly(view, id, ofOriginals);
        emit SelectableManager()->SignalSelectionChanged(view, id);
        if (deleted) {
            m_gui.m_askAnswer = true;
            visibleMenuAction(m_window.get(), {"Edit", "Delete"})->trigger();
            m_gui.m_askAnswer = false;
            QCOMPARE(blocksOf(simulation, view), copies);
        } else {
            visibleMenuAction(m_window.get(), {"Display", "Hide"})->trigger();
            QVERIFY(std::none_of(ofOriginals.begin(), ofOriginals.end(), [](ISelectable* s) { return s->getVisible(false); }));
        }
        QVERIFY(std::all_of(copies.begin(), copies.end(), [](ISelectable* s) {
            return s->getVisible(false) && s->getScalarVariable() != -1;
        }));
        SelectableManager()->deselectAll(view, id);
        drawnWholeNow();
        // The picture before and the one after, each to the same reference.
        for (const QImage& image : {before, drawer->grabFramebuffer()}) {
            const QString mismatch = checkWidgetImage(image, "app", "cgns-duplicated-blocks", 24, 30);
            QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        }
        SimulationManager()->discardSimulation(id, view);
    }
};

} // namespace tst_gl_cgnsmanyzones

using tst_gl_cgnsmanyzones::TestGlCgnsManyZones;

QTEST_MAIN(TestGlCgnsManyZones)
#include "tst_gl_cgnsmanyzones.moc"
