// The time history in the real main window on Plot3D cases written by
// make_timehistory_series.py: one double-precision block with ten Q files
// whose density is one value per level at every node, and a steady case.
// The item's drag answers, drops (on its chart and on the analysis window's
// Data tab, through the window) and names; the chart's fitting, range
// mirroring, zoom and pan on scripted series; the widget's controls; the
// real series of picked points (through the window's pick route, once by a
// click on a projected node); the widget and the red picked points against
// reference images; a history saved with Save As and a complete restart,
// read back in the window with its points and series; a Custom 2D chart of
// the series kept in a complete restart, opened again in the analysis window
// on its own ranges (reference image).
#include "analysis/analysiswindow.h"
#include "analysis/analyzeitemmanager.h"
#include "analysis/analyzeitemviewer.h"
#include "analysis/datasourcedialog.h"
#include "analysis/scatter2dchart.h"
#include "analysis/scatter2dwidget.h"
#include "docks/timedock.h"
#include "simulation/filters/coordinatelinedatafilter.h"
#include "views/viewsplit.h"
#include <QtCharts/QScatterSeries>
#include "analysis/analyzeitempropertydock.h"
#include "analysis/timehistorychart.h"
#include "analysis/timehistoryitem.h"
#include "analysis/timehistorywidget.h"
#include "app/mainwindow.h"
#include "app/tabwidget.h"
#include "dialogs/filebrowser.h"
#include "dialogs/iddragpayload.h"
#include "dialogs/support/modalanswer.h"
#include "modules/plot3d/support/drawerfit.h"
#include "render/pointclouddrawable.h"
#include "selectables/coordinatesurfaceselectable.h"
#include "selectables/selectablemanager.h"
#include "selectables/support/plainselectable.h"
#include "simulation/filters/datafiltermanager.h"
#include "simulation/filters/timehistorydatafilter.h"
#include "simulation/moduleinterface.h"
#include "simulation/modulemanager.h"
#include "simulation/simulationmanager.h"
#include "simulation/support/testsimulation.h"
#include "support/boxcatcher.h"
#include "support/recordingdocumentgui.h"
#include "support/sweepcase.h"
#include "support/timeseries.h"
#include "support/widgetimage.h"
#include "support/windowfixture.h"
#include "variables/variable.h"
#include "variables/variablemanager.h"
#include "views/oglviewer.h"
#include "views/opengldrawer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <QtTest>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace tst_gl_timehistory {

using namespace QtCharts;

namespace
{
// Marker for a sample without a value. The axesFit and seriesWithoutData tests expect the chart to
// skip it, and dataIdsAndPlotModeOnePick expects the filter to return it for a scalar that was not
// accepted. That last test also uses the same number as a data id, which is a separate meaning.
constexpr double kNoValue = 999999.0;

// A time history whose series are given by the test.
class CScriptedFilter : public CTimeHistoryDataFilter
{
public:
    // Both ids are -1, so the filter is tied to no registered simulation or surface and the chart
    // can take its data from the overrides alone.
    CScriptedFilter() : CTimeHistoryDataFilter(qint64(-1), qint64(-1)) {}
    // The y vectors decide how many series there are. A test that adds a y vector has to add its x
    // vector at the same index, because the count does not look at m_xs.
    qint64 getSeriesCount() const override { return m_ys.size(); }
    QString getSeriesName(qint64 i) const override { return QStringLiteral("S%1").arg(i); }
    void getSeriesData(qint64 i, QVector<double>& x, QVector<double>& y) const override
    {
        // QVector::value() gives an empty vector for an index outside the list, so a series
        // without an x or y entry comes out empty instead of asserting as at() would.
        x = m_xs.value(int(i));
        y = m_ys.value(int(i));
    }
    QVector<QVector<double>> m_xs, m_ys;
};

// Builds the data the item panel would drag. The ids serve both as panel items and as selectables,
// and the category list gets one entry per id so that the lists stay equally long. The caller owns
// the returned object; the tests hold it in a unique_ptr until after the event has been delivered,
// because drag and drop events do not take ownership of their mime data.
QMimeData* panelDrag(qint64 viewId, qint64 simulationId, const QVector<qint64>& selectables)
{
    CIdDragPayload payload;
    payload.m_nViewId = viewId;
    payload.m_nSimulationId = simulationId;
    payload.m_itemIdList = selectables;
    payload.m_categoryList = QVector<qint64>(selectables.size(), 1);
    payload.m_selectableIdList = selectables;
    return payload.toMimeData();
}

QPointF range(const QValueAxis* axis)
{
    return QPointF(axis->min(), axis->max());
}

// Compares two ranges held as (min, max) points. The tolerance is absolute, which suits the axis
// values here, from thousandths to a few hundred: a padded limit such as 2 + 0.05 need not come
// out as exactly 2.05 in binary.
bool near(const QPointF& a, const QPointF& b)
{
    return std::fabs(a.x() - b.x()) < 1e-9 && std::fabs(a.y() - b.y()) < 1e-9;
}

// Prints 12 digits, so that a range that misses the tolerance of near() by little usually still
// shows its difference in the failure message.
QString describe(const QPointF& p)
{
    return QStringLiteral("(%1, %2)").arg(p.x(), 0, 'g', 12).arg(p.y(), 0, 'g', 12);
}
} // namespace

// The tests share one main window and two imported cases, set up once in initTestCase(). Qt Test
// runs the slots in the order of their declaration and calls cleanup() after each, which drops
// items, filters and charts but keeps window, cases and surfaces. The two restart tests have to
// stay at the end: they close the shared documents, after which m_pSeries, m_pSteady and the
// surface pointers must not be used.
class TestTimeHistory : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();

    void dragAnswers_data();
    void dragAnswers();
    void dropBuildsReplacesAndNames();
    void nameWithoutCategory();
    void steadyCallWarns();

    void axesFit_data();
    void axesFit();
    void rightAxisForTwoScalars();
    void locksAndTypedRanges();
    void wheelPanAndUnboundChart();
    void labelFormatsGridAndThemes();
    void seriesWithoutData();

    void newDropShowsDefaults();
    void dropOnTheChartThroughTheWindow();
    void dropOnTheDataTabThroughTheWindow();
    void plotModeOneKeepsFirstPoint();
    void thirdScalarRefused();
    void removeRenumbersRows();
    void idsReachTheWorkTable();

    void realSeriesFollowTheFiles();
    void picksThroughTheWindow();
    void dataIdsAndPlotModeOnePick();
    void deletedSurfaceTakesTheItem();
    void widgetImage();
    void pickedPointsImage();
    void restartShowsPointsAndSeries();
    void keptCustom2DOpensOnItsRanges();

private:
    // Returns null when the data cannot be loaded. In the steady branch the new document is
    // registered before loading, so its id is in m_documents even then.
    CPlot3DSimulation* import(const QString& folder, const QString& firstQ, bool transient);
    CTimeHistoryItem* newItemOn(ISelectable* surface);
    CTimeHistoryDataFilter* filterOf(const CTimeHistoryItem* item) const;
    CTimeHistoryWidget* widgetOf(CTimeHistoryItem* item);
    // Shows a chart bound to a new item on scripted series.
    CTimeHistoryChart* scriptedChart(CScriptedFilter*& filter, CAnalyzeItem*& item);
    void clickAt(COpenGLDrawer* drawer, const DVector3D& point);
    // Drags the data over a point of a shown widget and drops it there: the
    // events go to the widget's window, which hands them to the widget under
    // the cursor as a real drag does, so a child that swallows drags is caught.
    void dropThroughWindow(QWidget* over, const QPoint& at, QMimeData* drag);
    QImage drawn();

    QTemporaryDir m_config;
    QTemporaryDir m_dir;
    // Handed to the program modules in initTestCase(). The restart tests script its answers to the
    // question asked on closing a document, and print its recorded messages when an export leaves
    // no file.
    CRecordingDocumentGui m_gui;
    std::unique_ptr<CMainWindow> m_pWindow;
    qint64 m_nViewId = -1;
    CPlot3DSimulation* m_pSeries = nullptr;
    CPlot3DSimulation* m_pSteady = nullptr;
    CSurfaceSelectable* m_pSurface = nullptr;       // K = 1 of the series
    CSurfaceSelectable* m_pOtherSurface = nullptr;  // I = 2 of the series
    CSurfaceSelectable* m_pSteadySurface = nullptr;
    // Densities from the generator's text file, one per level: index 0 belongs to the first Q
    // file, flow100.q, and index 9 to the tenth.
    QVector<double> m_density;
    // Ids of the documents this object imported. restartShowsPointsAndSeries() walks the list to
    // discard all of them but the series it saves.
    QVector<qint64> m_documents;
    // Charts made by scriptedChart(). cleanup() empties the list before it clears items and
    // filters, so a chart never outlives the item and filter it shows.
    std::vector<std::unique_ptr<QWidget>> m_shown;
};

CPlot3DSimulation* TestTimeHistory::import(const QString& folder, const QString& firstQ, bool transient)
{
    // A transient case goes through the shared series importer, which also gets the document list.
    // The code below handles a single Q file.
    if (transient)
        return timeseries::importSeries(*m_pWindow, m_nViewId, folder, firstQ, m_documents);
    auto* simulation = new CPlot3DSimulation;
    // Registration comes first because the id it returns is needed to make the document the active
    // one; the files are read into the already active document at the end.
    const qint64 id = SimulationManager()->addSimulation(simulation, m_nViewId);
    m_documents << id;
    SimulationManager()->setActiveSimulationId(m_nViewId, id);
    m_pWindow->SlotActiveSimulationChanged();
    CDataPack grid = CMisc::getFileInfo(QDir(folder).filePath(QStringLiteral("grid.x")));
    // The grid pack is told to use file index 0, the one grid file of the case.
    grid.setParameter(QStringLiteral("FileIndexList"), QVector<long long>{0}, QVector<long long>());
    const CDataPack q = CMisc::getFileInfo(QDir(folder).filePath(firstQ));
    return simulation->updateComputationalData(grid, q, {}, true, false) ? simulation : nullptr;
}

// Generates the two cases, opens the window and imports them. A failure here keeps Qt Test from
// running the test functions, so they use the shared pointers without checking them again.
void TestTimeHistory::initTestCase()
{
    QVERIFY(m_config.isValid() && m_dir.isValid());
    // Comes before showMainWindow(), so that the window finds the modules, among them the Plot3D
    // one the imports rely on, already installed.
    installProgramModules(m_config.path(), &m_gui);

    const QString script = QStringLiteral(ORVEL_SOURCE_DIR "/tests/app/make_timehistory_series.py");
    // QProcess::execute() returns the script's exit code, or a negative number when the
    // interpreter cannot be started or crashes, so comparing with 0 covers all three cases.
    QCOMPARE(QProcess::execute(QStringLiteral("/usr/bin/python3"), {script, m_dir.filePath("series")}), 0);
    QCOMPARE(QProcess::execute(QStringLiteral("/usr/bin/python3"), {script, m_dir.filePath("steady"), "--steady"}),
             0);
    QFile values(m_dir.filePath("series/density.txt"));
    QVERIFY(values.open(QIODevice::ReadOnly));
    for (const QByteArray& line : values.readAll().split('\n')) {
        if (!line.trimmed().isEmpty())
            m_density << line.trimmed().toDouble();
    }
    QCOMPARE(m_density.size(), 10);

    m_pWindow = showMainWindow(QSize(1100, 760));
    m_nViewId = m_pWindow->getActiveViewId();
    QVERIFY(m_nViewId != -1);
    m_pSteady = import(m_dir.filePath("steady"), QStringLiteral("flow100.q"), false);
    QVERIFY(m_pSteady);
    // Fewer than two time codes is what makes this case steady for the drag and warning tests.
    // Should the generator write a second level, those tests would no longer test a refusal.
    QVERIFY(m_pSteady->getTimeCodeCount() < 2);
    m_pSeries = import(m_dir.filePath("series"), QStringLiteral("flow100.q"), true);
    QVERIFY(m_pSeries);
    QCOMPARE(m_pSeries->getTimeCodeCount(), qint64(10));
    // K = 1 is the plane z = 0 of the block and I = 2 the plane x = 0.5. They differ in both id
    // and name, which the replacement tests use to tell which surface a filter belongs to.
    m_pSurface = sweepcase::addSurface(m_pSeries, m_nViewId, 0, DIRECTION_K, 1, -1);
    m_pOtherSurface = sweepcase::addSurface(m_pSeries, m_nViewId, 0, DIRECTION_I, 2, -1);
    m_pSteadySurface = sweepcase::addSurface(m_pSteady, m_nViewId, 0, DIRECTION_K, 1, -1);
    QVERIFY(m_pSurface && m_pOtherSurface && m_pSteadySurface);
    QVERIFY(!m_pSurface->getDrawableList(false).isEmpty());
}

// Runs after every test function, also after a failed one, and so has to cope with whatever state
// the test stopped in. The order goes from what shows data to what supplies it: charts, analysis
// window, items, filters.
void TestTimeHistory::cleanup()
{
    m_shown.clear();
    if (CAnalysisWindow* analysis = m_pWindow->getAnalysisWindow(); analysis && analysis->isVisible())
        m_pWindow->SlotShowAnalyzeWindow(false);
    AnalyzeItemManager()->clearItems();
    // Widgets released with deleteLater() go only when their deferred events are handled. Sending
    // these here destroys them while the filters still exist; otherwise they would live on into
    // the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    DataFilterManager()->clearDataFilters();
    // A test that stops between asking for a point and picking it would leave its filter as the
    // window's receiver, and the next click would go to a filter that has been cleared.
    m_pWindow->SlotMouseClickReceiver(nullptr);
}

void TestTimeHistory::cleanupTestCase()
{
    // Runs the clean-up once more before the window goes. The window is then destroyed here, while
    // the application object still exists, and not with the members of the test object.
    cleanup();
    m_pWindow.reset();
}

// Makes a time history item and, when a surface is given, drops that surface on it directly,
// without the enter event that would normally ask for permission first. With a null surface the
// item stays empty, with no source and no filter, for tests that make the drop themselves.
CTimeHistoryItem* TestTimeHistory::newItemOn(ISelectable* surface)
{
    auto* item = dynamic_cast<CTimeHistoryItem*>(AnalyzeItemManager()->createItem(ANALYZEITEM_TIME_HISTORY));
    if (item && surface) {
        std::unique_ptr<QMimeData> drag(panelDrag(surface->getViewId(), surface->getSimulationId(), {surface->getId()}));
        item->dropEvent(drag.get());
    }
    return item;
}

// Gives the filter behind the item's only data source, or null for a null item, an item before its
// first drop, or a filter of another kind. Call it again after each drop: a second drop destroys
// the old filter, so a pointer kept from before would dangle.
CTimeHistoryDataFilter* TestTimeHistory::filterOf(const CTimeHistoryItem* item) const
{
    if (!item || item->getDataSourceCount() == 0)
        return nullptr;
    return dynamic_cast<CTimeHistoryDataFilter*>(DataFilterManager()->getDataFilter(item->getDataSourceFilterId(0)));
}

CTimeHistoryWidget* TestTimeHistory::widgetOf(CTimeHistoryItem* item)
{
    // Display 1 is the one the analysis window shows, as keptCustom2DOpensOnItsRanges() uses it,
    // while 0 belongs to a pane beside the view. The cast is not checked, so pass time history
    // items only.
    auto* widget = static_cast<CTimeHistoryWidget*>(item->getWidget(1));
    // Called after getWidget(), so that the widget takes over the state the item already has, such
    // as a surface dropped before the widget was made.
    item->initializeWidget(1);
    return widget;
}

// The QVERIFY macros in here only leave this function, not the test that called it. Callers
// therefore look at QTest::currentTestFailed() and return, since going on would read a filter that
// was never made. The payload stays the caller's.
void TestTimeHistory::dropThroughWindow(QWidget* over, const QPoint& at, QMimeData* drag)
{
    // Only a widget that has been shown has a native window, so callers show the target and wait
    // for it to be exposed first.
    QWindow* window = over->window()->windowHandle();
    QVERIFY(window);
    const QPoint inWindow = over->mapTo(over->window(), at);
    QWidget* under = over->window()->childAt(inWindow);
    // Names the widget under the cursor for the failure message. When a child swallows the drag,
    // its class name tells which one it was.
    const QByteArray underName(under ? under->metaObject()->className() : "nothing");
    // Enter, move and drop have to come in this order: Qt's widget window remembers the widget
    // that took the enter and hands the later events to it, so a drop alone would find no target.
    QDragEnterEvent enter(inWindow, Qt::CopyAction, drag, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    QVERIFY2(enter.isAccepted(), underName.constData());
    QDragMoveEvent move(inWindow, Qt::CopyAction, drag, Qt::LeftButton, Qt::NoModifier);
    // As the window system does: the move starts with the enter's answer.
    move.setDropAction(enter.dropAction());
    move.accept();
    QCoreApplication::sendEvent(window, &move);
    QVERIFY2(move.isAccepted(), underName.constData());
    QDropEvent drop(inWindow, Qt::CopyAction, drag, Qt::LeftButton, Qt::NoModifier);
    // Whether the drop was accepted is not checked here. Callers judge it by its result, the
    // filter that the item has afterwards.
    QCoreApplication::sendEvent(window, &drop);
}

// ---------------------------------------------------------------------------
// The item

void TestTimeHistory::dragAnswers_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("block surface of the transient series") << "surface" << true;
    QTest::newRow("block surface of the steady case") << "steady" << false;
    QTest::newRow("zone of a transient Nubra simulation") << "nubra zone" << false;
    QTest::newRow("other category of a transient Nubra simulation") << "nubra other" << true;
    QTest::newRow("coordinate surface cutting no block") << "empty cut" << false;
}

// Asks the same drag in two ways, through dragEnterEvent() and through the list of ids it would
// use. Both have to agree: a refused drag gives an empty list, an accepted one exactly the dragged
// id.
void TestTimeHistory::dragAnswers()
{
    QFETCH(QString, which);
    QFETCH(bool, accepted);
    CTestSimulation* nubra = nullptr;
    std::unique_ptr<CPlainSelectable> plain;
    std::unique_ptr<CCoordinateSurfaceSelectable> cut;
    ISelectable* dragged = nullptr;
    if (which == "surface") {
        dragged = m_pSurface;
    } else if (which == "steady") {
        dragged = m_pSteadySurface;
    } else if (which.startsWith("nubra")) {
        // The view id is moved by 1000, so the extra document does not belong to the view of the
        // main window and leaves the shared cases there alone.
        nubra = CTestSimulation::createRegistered(m_nViewId + 1000);
        nubra->setModuleType(0);
        // Two time codes make the simulation transient, so in the zone row the mask is the only
        // ground for refusing.
        nubra->addTimeCode(1.0, 1);
        nubra->addTimeCode(2.0, 2);
        // The mask is the only difference between the two Nubra rows: 0x80 is refused as a zone
        // and 0x40 accepted, on the same kind of simulation.
        plain = std::make_unique<CPlainSelectable>(which == "nubra zone" ? 0x80 : 0x40, nubra->getId(),
                                                   m_nViewId + 1000, -1, 1);
        dragged = plain.get();
    } else {
        // The coordinate surface belongs to the transient series, so the refusal cannot come from
        // the number of time steps.
        cut = std::make_unique<CCoordinateSurfaceSelectable>(2, m_pSeries->getId(), m_nViewId, -1, true);
        dragged = cut.get();
    }
    CTimeHistoryItem* item = newItemOn(nullptr);
    // Two ids: the dragged one and the series' surface, which is always fine.
    std::unique_ptr<QMimeData> drag(panelDrag(dragged->getViewId(), dragged->getSimulationId(), {dragged->getId()}));
    QCOMPARE(item->dragEnterEvent(drag.get()), accepted);
    QCOMPARE(item->getDragSelectableIdList(drag.get()),
             accepted ? QVector<qint64>{dragged->getId()} : QVector<qint64>());
    if (nubra) {
        // The selectable names the simulation by its id and is therefore destroyed before the
        // simulation is removed.
        plain.reset();
        SimulationManager()->removeSimulation(nubra->getId(), m_nViewId + 1000);
    }
}

// Follows one item through its life: the first drop builds filter and name, a second drop
// exchanges the filter, and deleting that filter takes the item along. The spy is set up before
// the item is made, so that it sees every deletion signalled in between.
void TestTimeHistory::dropBuildsReplacesAndNames()
{
    QSignalSpy deleted(AnalyzeItemManager(), &CAnalyzeItemManager::SignalAnalyzeItemDeleted);
    CTimeHistoryItem* item = newItemOn(nullptr);
    const qint64 itemId = item->getId();
    // Two surfaces in one drop: the first one counts.
    std::unique_ptr<QMimeData> two(
        panelDrag(m_nViewId, m_pSeries->getId(), {m_pSurface->getId(), m_pOtherSurface->getId()}));
    QVERIFY(item->dragEnterEvent(two.get()));
    item->dropEvent(two.get());
    QCOMPARE(item->getDataSourceCount(), qint64(1));
    CTimeHistoryDataFilter* first = filterOf(item);
    QVERIFY(first);
    QCOMPARE(first->getSurfaceSelectableId(), m_pSurface->getId());
    const CModuleInterface* module = ModuleManager()->getModule(m_pSeries->getModuleType());
    QVERIFY(module);
    const QString category = module->getCategoryName(m_pSurface->getMask());
    QVERIFY(!category.isEmpty());
    // The name is put together from the surface's text in column 0 and the module's name for its
    // category. Both parts are read from the program instead of being written out, so the test
    // holds for other surface labels too.
    QCOMPARE(item->getName(),
             QStringLiteral("Time History - %1 - %2").arg(m_pSurface->getColumnText(0), category));
    // The source hides what its kind does not let the user edit.
    CDataSource* source = item->getDataSourceAt(0);
    for (const char* key : {"Name", "SelectData", "UnifyData"})
        QVERIFY2(source->getPropertyParameterBool(key, "IsHiddenData", false), key);
    QCOMPARE(first->getPropertyValueColor("Color", Qt::black), QColor(0, 170, 255));
    QVERIFY(first->getPropertyValueBool("IsVisible", true));  // was "0" at creation
    first->addPickedPoint(DVector3D(0.5, 0.5, 0.0));

    // A second drop replaces filter and points and keeps the item.
    // Filter ids are reused: follow the object.
    QPointer<CTimeHistoryDataFilter> firstFilter(first);
    std::unique_ptr<QMimeData> other(panelDrag(m_nViewId, m_pSeries->getId(), {m_pOtherSurface->getId()}));
    item->dropEvent(other.get());
    // Replacing the source deletes the old filter, and a deleted filter normally takes its item
    // along, as the end of this test shows. No deletion may have been signalled here, so the item
    // must have let go of the old filter first.
    QCOMPARE(deleted.count(), 0);
    // The pointer is null right after the drop, with no event loop run in between, so the old
    // filter is deleted at once and not later.
    QVERIFY(!firstFilter);
    QCOMPARE(item->getDataSourceCount(), qint64(1));
    CTimeHistoryDataFilter* second = filterOf(item);
    QVERIFY(second);
    // The point added to the first filter must not move over: it was picked on a surface the item
    // no longer shows.
    QVERIFY(second->getPickedPointList().isEmpty());
    QVERIFY(item->getName().startsWith(QStringLiteral("Time History - %1").arg(m_pOtherSurface->getColumnText(0))));
    QCOMPARE(AnalyzeItemManager()->getAnalyzeItem(itemId), item);

    // The reconnected deletion signal removes the item once.
    DataFilterManager()->removeDataFilter(second->getId());
    // The item once (its work table follows it).
    int itemDeletions = 0;
    // The spy also records the deletion of the linked work table, so the signals are counted by id
    // and not simply by their number.
    for (const QList<QVariant>& args : qAsConst(deleted))
        itemDeletions += args.at(0).toLongLong() == itemId ? 1 : 0;
    QCOMPARE(itemDeletions, 1);
    QVERIFY(!AnalyzeItemManager()->getAnalyzeItem(itemId));
}

// With no category to name, the title ends after the surface text. Besides the word itself, the
// test makes sure that no trailing separator is left, as in "Time History - wall - ".
void TestTimeHistory::nameWithoutCategory()
{
    // A kind of document that belongs to no module: no category name.
    CTestSimulation* simulation = CTestSimulation::createRegistered(m_nViewId + 2000);
    simulation->addTimeCode(1.0, 1);
    simulation->addTimeCode(2.0, 2);
    auto plain = std::make_unique<CPlainSelectable>(1, simulation->getId(), m_nViewId + 2000, -1, 1);
    plain->setColumnText(0, QStringLiteral("wall"));
    CTimeHistoryItem* item = newItemOn(plain.get());
    QCOMPARE(item->getName(), QStringLiteral("Time History - wall"));
    // Taken down here in the order of dependence: item, filter, selectable, simulation. cleanup()
    // alone would come too late, since it runs after the local selectable and the simulation have
    // gone.
    AnalyzeItemManager()->clearItems();
    DataFilterManager()->clearDataFilters();
    plain.reset();
    SimulationManager()->removeSimulation(simulation->getId(), m_nViewId + 2000);
}

// Calls the item directly with a steady surface, past the drag check that would have refused it,
// to reach the warning. The item must come out of the refused call unchanged.
void TestTimeHistory::steadyCallWarns()
{
    CTimeHistoryItem* item = newItemOn(m_pSurface);
    const qint64 filterId = item->getDataSourceFilterId(0);
    QString title, text;
    // The message box blocks the call below in its own event loop. The zero timer is set
    // beforehand, fires inside that loop, notes the texts and presses Ok; without the press the
    // test would hang. If some other window is active, the texts stay empty and the comparisons
    // fail.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        title = box->windowTitle();
        text = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    // Expected to return only after the box has been closed by the timer, so title and text are
    // filled in when the next lines read them.
    item->addSelectableIdList({m_pSteadySurface->getId()}, DATAFILTER_TIME_HISTORY);
    QCOMPARE(title, QStringLiteral("Time History Plot"));
    QCOMPARE(text,
             QStringLiteral("This simulation does not have transient data.\nTime History Plot requires multiple time steps."));
    // The item keeps its source.
    QCOMPARE(item->getDataSourceFilterId(0), filterId);
}

// ---------------------------------------------------------------------------
// The chart on scripted series

CTimeHistoryChart* TestTimeHistory::scriptedChart(CScriptedFilter*& filter, CAnalyzeItem*& item)
{
    item = AnalyzeItemManager()->createItem(ANALYZEITEM_TIME_HISTORY);
    filter = new CScriptedFilter;
    auto* chart = new CTimeHistoryChart(nullptr);
    // Ties the chart to the item, into which it writes its ranges. The filter is not set yet: each
    // test first fills in its vectors and then calls setDataFilter(), which draws them.
    chart->m_nItemId = item->getId();
    // The fixed size makes (300, 200) the middle of the chart, the place where
    // wheelPanAndUnboundChart() turns the wheel and starts its drag.
    chart->resize(600, 400);
    // From here on m_shown owns the chart, and cleanup() deletes it. A test must not delete the
    // returned pointer.
    m_shown.emplace_back(chart);
    return chart;
}

void TestTimeHistory::axesFit_data()
{
    QTest::addColumn<QVector<double>>("xs");
    QTest::addColumn<QVector<double>>("ys");
    QTest::addColumn<QPointF>("xRange");
    QTest::addColumn<QPointF>("yRange");
    QTest::addColumn<int>("points");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Each axis gets a margin of 5 % of its span. Times 100 to 300 span 200, so the margin is 10
    // and the upper end 310, while the lower end goes down to 0. Values 1 to 3 span 2, so the
    // margin is 0.1 on both sides: 0.9 to 3.1.
    QTest::newRow("first time 100: the time axis starts at 0")
        << QVector<double>{100, 200, 300} << QVector<double>{1, 2, 3} << QPointF(0, 310) << QPointF(0.9, 3.1) << 3;
    // A span of zero would give an axis without length. Two times of 5 get a margin of 1 and end
    // at 6; two values of 2 get a tenth of the value, 0.2, on both sides.
    QTest::newRow("equal times and equal values are padded")
        << QVector<double>{5, 5} << QVector<double>{2, 2} << QPointF(0, 6) << QPointF(1.8, 2.2) << 2;
    // A tenth of 50 is 5, so the time axis ends at 55. A tenth of the value 0 would still be no
    // margin at all, so the value axis falls back to 0.001 on both sides.
    QTest::newRow("equal times above 10 pad by a tenth")
        << QVector<double>{50, 50} << QVector<double>{0, 0} << QPointF(0, 55) << QPointF(-0.001, 0.001) << 2;
    // Only the points (1, 1) and (6, 3) remain. The times span 5, which gives a margin of 0.25 and
    // an end of 6.25. A single infinity or 999999 that slipped through would stretch the value
    // axis beyond use.
    QTest::newRow("999999, NaN and infinities skipped")
        << QVector<double>{1, 2, 3, 4, 5, 6} << QVector<double>{1, kNoValue, nan, inf, -inf, 3} << QPointF(0, 6.25)
        << QPointF(0.9, 3.1) << 2;
}

void TestTimeHistory::axesFit()
{
    QFETCH(QVector<double>, xs);
    QFETCH(QVector<double>, ys);
    QFETCH(QPointF, xRange);
    QFETCH(QPointF, yRange);
    QFETCH(int, points);
    CScriptedFilter* filter = nullptr;
    CAnalyzeItem* item = nullptr;
    CTimeHistoryChart* chart = scriptedChart(filter, item);
    filter->m_xs = {xs};
    filter->m_ys = {ys};
    // Setting the filter fits the axes at once, so the ranges can be read without showing the
    // chart or running an event loop.
    chart->setDataFilter(filter);
    QCOMPARE(chart->getSeriesList().size(), 1);
    QCOMPARE(chart->getSeriesList().first()->count(), points);
    QVERIFY2(near(range(chart->getAxisX()), xRange), qPrintable(describe(range(chart->getAxisX()))));
    QVERIFY2(near(range(chart->getAxisY()), yRange), qPrintable(describe(range(chart->getAxisY()))));
    // The ranges are written into the item with 'g' and 10 digits.
    QCOMPARE(item->getPropertyValueString("XMax", ""), QString::number(xRange.y(), 'g', 10));
    QCOMPARE(item->getPropertyValueString("YMin", ""), QString::number(chart->getAxisY()->min(), 'g', 10));
}

// The second of two selected scalars gets its own axis on the right, since two quantities may
// differ by orders of magnitude. This needs both the scalar mode and two selected scalars; the
// test takes away one condition at a time.
void TestTimeHistory::rightAxisForTwoScalars()
{
    CScriptedFilter* filter = nullptr;
    CAnalyzeItem* item = nullptr;
    CTimeHistoryChart* chart = scriptedChart(filter, item);
    filter->m_xs = {{1, 2, 3}, {1, 2, 3}};
    // On an axis of their own the second values span 200 and get a margin of 10, so the right axis
    // runs from 90 to 310 while the left one keeps 0.9 to 3.1.
    filter->m_ys = {{1, 2, 3}, {100, 200, 300}};
    filter->setPlotMode(TIMEHISTORY_MULTIPLE_SCALARS);
    filter->setSelectedScalarIdList({1, 2});
    chart->setDataFilter(filter);
    QVERIFY(chart->getAxisYRight()->isVisible());
    QVERIFY(chart->getSeriesList().at(1)->attachedAxes().contains(chart->getAxisYRight()));
    QVERIFY(chart->getSeriesList().at(0)->attachedAxes().contains(chart->getAxisY()));
    QVERIFY(near(range(chart->getAxisY()), QPointF(0.9, 3.1)));
    QVERIFY(near(range(chart->getAxisYRight()), QPointF(90, 310)));
    // One scalar, or plot mode 0: no right axis.
    filter->setSelectedScalarIdList({1});
    chart->updateChart();
    QVERIFY(!chart->getAxisYRight()->isVisible());
    filter->setSelectedScalarIdList({1, 2});
    filter->setPlotMode(TIMEHISTORY_MULTIPLE_POINTS);
    chart->updateChart();
    QVERIFY(!chart->getAxisYRight()->isVisible());
    // Without the right axis both series share the left one. The values then run from 1 to 300,
    // and 5 % of the span of 299 is 14.95.
    QVERIFY(near(range(chart->getAxisY()), QPointF(1 - 14.95, 300 + 14.95)));
}

// A lock keeps an axis from being fitted to new data, but not from taking a range typed by the
// user. The two ways are tested apart: updateChart() for the fit and updateAxesRange() for ranges
// read from the item.
void TestTimeHistory::locksAndTypedRanges()
{
    CScriptedFilter* filter = nullptr;
    CAnalyzeItem* item = nullptr;
    CTimeHistoryChart* chart = scriptedChart(filter, item);
    filter->m_xs = {{1, 2}};
    filter->m_ys = {{1, 2}};
    chart->setDataFilter(filter);
    chart->m_bLockX = true;
    chart->m_bLockY = true;
    const QString xMax = item->getPropertyValueString("XMax", "");
    // Values ten times as large make a broken lock visible: a new fit would end at 20.5 on both
    // axes instead of 2.05.
    filter->m_xs = {{10, 20}};
    filter->m_ys = {{10, 20}};
    chart->updateChart();
    QVERIFY(near(range(chart->getAxisX()), QPointF(0, 2.05)));
    QVERIFY(near(range(chart->getAxisY()), QPointF(0.95, 2.05)));
    QCOMPARE(item->getPropertyValueString("XMax", ""), xMax);

    // Typed ranges apply to locked axes too; equal ends or text do nothing.
    struct SCase
    {
        const char* min;
        const char* max;
        QPointF expected;
    };
    // The cases build on each other. The first sets -1 to 7, and the other three have to leave the
    // axis there although the item already holds their texts: equal ends, a lower end that is no
    // number, an empty upper end.
    for (const SCase& c : {SCase{"-1", "7", QPointF(-1, 7)}, SCase{"5", "5", QPointF(-1, 7)},
                           SCase{"a", "9", QPointF(-1, 7)}, SCase{"3", "", QPointF(-1, 7)}}) {
        item->setPropertyValue("XMin", QString(c.min));
        item->setPropertyValue("XMax", QString(c.max));
        chart->updateAxesRange();
        QVERIFY2(near(range(chart->getAxisX()), c.expected), c.min);
    }
}

// Zooming and panning change the axes directly and then write the new ranges to the item, so that
// they are kept. The first part checks the amounts and the stored text, the last part that a chart
// with no item leaves that text alone.
void TestTimeHistory::wheelPanAndUnboundChart()
{
    CScriptedFilter* filter = nullptr;
    CAnalyzeItem* item = nullptr;
    CTimeHistoryChart* chart = scriptedChart(filter, item);
    filter->m_xs = {{0, 10}};
    filter->m_ys = {{0, 10}};
    chart->show();
    QVERIFY(QTest::qWaitForWindowExposed(chart));
    chart->setDataFilter(filter);
    // Sends one turn of the wheel at the middle of the chart. It goes to the viewport, since a
    // scroll area gets its mouse and wheel input there. A delta of 120 is one notch of an ordinary
    // mouse wheel.
    const auto wheel = [chart](QPoint delta) {
        const QPointF at(300, 200);
        QWheelEvent event(at, chart->mapToGlobal(at.toPoint()), QPoint(), delta, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(chart->viewport(), &event);
    };
    // Ranges are compared by their width, so these checks do not depend on which point of the axis
    // a zoom keeps in place. The tolerance is relative to the first width.
    const double width = chart->getAxisX()->max() - chart->getAxisX()->min();
    wheel(QPoint(0, 120));
    const double zoomedIn = chart->getAxisX()->max() - chart->getAxisX()->min();
    QVERIFY2(std::fabs(zoomedIn - width / 1.1) < 1e-6 * width, qPrintable(QString::number(zoomedIn)));
    QCOMPARE(item->getPropertyValueString("XMax", ""), QString::number(chart->getAxisX()->max(), 'g', 10));
    // Zooming in divides the width by 1.1 and zooming out divides it by 0.9. One notch in and one
    // out therefore do not cancel: the width ends at 1 / 0.99 of the first, about 1 % wider.
    wheel(QPoint(0, -120));
    QVERIFY(std::fabs((chart->getAxisX()->max() - chart->getAxisX()->min()) - zoomedIn / 0.9) < 1e-6 * width);
    const double before = chart->getAxisX()->max() - chart->getAxisX()->min();
    // A horizontal wheel has a vertical delta of 0, which counts as not positive and so takes the
    // zoom-out branch.
    wheel(QPoint(120, 0));  // a horizontal wheel zooms out
    QVERIFY(std::fabs((chart->getAxisX()->max() - chart->getAxisX()->min()) - before / 0.9) < 1e-6 * width);

    // A middle-button drag to the right moves the content with the mouse.
    const double xMin = chart->getAxisX()->min();
    QTest::mousePress(chart->viewport(), Qt::MiddleButton, Qt::NoModifier, QPoint(300, 200));
    // Built by hand so that the event carries the middle button as held down while moving, which
    // is how the chart can tell a drag from a plain mouse movement.
    QMouseEvent move(QEvent::MouseMove, QPointF(350, 200), Qt::NoButton, Qt::MiddleButton, Qt::NoModifier);
    QApplication::sendEvent(chart->viewport(), &move);
    QTest::mouseRelease(chart->viewport(), Qt::MiddleButton, Qt::NoModifier, QPoint(350, 200));
    // Content that follows the mouse to the right uncovers smaller times on the left, so the lower
    // end of the axis has to fall.
    QVERIFY2(chart->getAxisX()->min() < xMin, qPrintable(QString::number(chart->getAxisX()->min())));
    QCOMPARE(item->getPropertyValueString("XMin", ""), QString::number(chart->getAxisX()->min(), 'g', 10));

    // A chart without its item changes the view and writes nothing.
    chart->m_nItemId = -1;
    const QString written = item->getPropertyValueString("XMax", "");
    wheel(QPoint(0, 120));
    QCOMPARE(item->getPropertyValueString("XMax", ""), written);
}

// Needs neither filter nor item: the formats, the grid and the theme belong to the chart alone,
// which can therefore live on the stack.
void TestTimeHistory::labelFormatsGridAndThemes()
{
    CTimeHistoryChart chart(nullptr);
    // The arguments are value, format and number of digits. Format 0 is the general one, where 3
    // counts significant digits and 1234.5678 becomes 1.23e+03. In formats 1 (fixed) and 2
    // (scientific) the number counts the digits after the point.
    QCOMPARE(chart.formatAxisValue(1234.5678, 0, 3), QStringLiteral("1.23e+03"));
    QCOMPARE(chart.formatAxisValue(1234.5678, 1, 2), QStringLiteral("1234.57"));
    QCOMPARE(chart.formatAxisValue(1234.5678, 2, 1), QStringLiteral("1.2e+03"));
    chart.setXAxisFormat(1, 4);
    QCOMPARE(chart.getAxisX()->labelFormat(), QStringLiteral("%.4f"));
    chart.setYAxisFormat(2, 2);
    QCOMPARE(chart.getAxisY()->labelFormat(), QStringLiteral("%.2e"));
    // Format 7 is none of the known ones and falls back to the plain general label; the requested
    // 2 digits are then not used.
    chart.setYAxisRightFormat(7, 2);
    QCOMPARE(chart.getAxisYRight()->labelFormat(), QStringLiteral("%g"));
    // The hidden right axis' grid follows "ShowGrid" too.
    QVERIFY(!chart.getAxisYRight()->isVisible());
    chart.setShowGrid(false);
    for (QValueAxis* axis : {chart.getAxisX(), chart.getAxisY(), chart.getAxisYRight()})
        QVERIFY(!axis->isGridLineVisible());
    // The numbers agree with QChart's own list of themes, where 1 is Blue Cerulean and 7 the Qt
    // theme. 8 lies past the end of that list and has to leave a valid theme, here still the Qt
    // one.
    chart.setChartTheme(1);
    QCOMPARE(chart.chart()->theme(), QChart::ChartThemeBlueCerulean);
    chart.setChartTheme(7);
    QCOMPARE(chart.chart()->theme(), QChart::ChartThemeQt);
    chart.setChartTheme(8);
    QCOMPARE(chart.chart()->theme(), QChart::ChartThemeQt);
}

// A label over the chart names the series that have nothing to show. The test goes from usable
// data to none and back to a single empty series, so the label has to appear, list the right names
// and drop the old ones.
void TestTimeHistory::seriesWithoutData()
{
    CScriptedFilter* filter = nullptr;
    CAnalyzeItem* item = nullptr;
    CTimeHistoryChart* chart = scriptedChart(filter, item);
    // isVisible() is true only when the parents are on screen too, so the chart is shown for the
    // label check further down.
    chart->show();
    QVERIFY(QTest::qWaitForWindowExposed(chart));
    filter->m_xs = {{1, 2}};
    filter->m_ys = {{5, 6}};
    chart->setDataFilter(filter);
    QVERIFY(chart->getNoDataLabel()->isHidden());
    // All zero: drawn and named (a failed read gives zeros); all 999999:
    // named, no points, the axes as they were.
    filter->m_xs = {{1, 2}, {1, 2}};
    filter->m_ys = {{0, 0}, {kNoValue, kNoValue}};
    chart->updateChart();
    QCOMPARE(chart->getSeriesList().at(0)->count(), 2);
    QCOMPARE(chart->getSeriesList().at(1)->count(), 0);
    QVERIFY(chart->getNoDataLabel()->isVisible());
    QCOMPARE(chart->getNoDataLabel()->text(), QStringLiteral("No data available for: S0, S1"));
    QCOMPARE(chart->getNoDataLabel()->y(), 10);
    // Taken after a series of zeros has been fitted, so it is a range that came from data. The
    // next update brings no usable value at all, and with nothing to fit the axis has to stay as
    // it is.
    const QPointF kept = range(chart->getAxisY());
    filter->m_ys = {{kNoValue, kNoValue}};
    filter->m_xs = {{1, 2}};
    chart->updateChart();
    QVERIFY(near(range(chart->getAxisY()), kept));
    QCOMPARE(chart->getNoDataLabel()->text(), QStringLiteral("No data available for: S0"));
}

// ---------------------------------------------------------------------------
// The widget on the real series

void TestTimeHistory::newDropShowsDefaults()
{
    CTimeHistoryItem* item = newItemOn(nullptr);
    // The widget is made while the item has no source yet. It must already be usable then, and
    // must notice on its own the filter that the drop below brings.
    CTimeHistoryWidget* widget = widgetOf(item);
    QCOMPARE(widget->getChart()->chart()->title(), QStringLiteral("Time History"));
    QVERIFY(widget->getAddPointButton()->isEnabled());
    std::unique_ptr<QMimeData> drag(panelDrag(m_nViewId, m_pSeries->getId(), {m_pSurface->getId()}));
    item->dropEvent(drag.get());
    CTimeHistoryDataFilter* filter = filterOf(item);
    QVERIFY(filter);
    // The first variable of the simulation is the one preselected after a drop. Its name has to
    // reach the selection box, the item's label property and the axis title, which are checked one
    // by one below.
    const qint64 first = VariableManager()->getVariableIdList(m_pSeries->getId(), false).first();
    const QString name = VariableManager()->getVariable(first)->getName();
    QCOMPARE(widget->getTimeVariableCombo()->currentText(), QStringLiteral("Physical Time"));
    QCOMPARE(filter->getSelectedScalarId(), first);
    QCOMPARE(widget->getScalarCombo()->currentText(), name);
    QCOMPARE(item->getPropertyValueString("YLabel", ""), name);
    QCOMPARE(widget->getChart()->getAxisY()->titleText(), name);
    // A drop picks no point by itself, so there is no series. The "no data" label stays hidden
    // too, because it speaks of series that exist but have no values.
    QCOMPARE(widget->getPointTable()->rowCount(), 0);
    QVERIFY(widget->getChart()->getSeriesList().isEmpty());
    QVERIFY(widget->getChart()->getNoDataLabel()->isHidden());
    // "XLabel" follows the time variable.
    widget->getTimeVariableCombo()->setCurrentIndex(1);
    QCOMPARE(filter->getTimeVariable(), TIMEHISTORY_TIME_STEP);
    QCOMPARE(item->getPropertyValueString("XLabel", ""), QStringLiteral("Time Step"));
    QCOMPARE(widget->getChart()->getAxisX()->titleText(), QStringLiteral("Time Step"));
}

// A surface dragged from the item panel over the chart of a shown widget: the
// events go to the widget's window, which hands them to the widget under the
// cursor as a real drag does, so a child that swallows drags is caught.
void TestTimeHistory::dropOnTheChartThroughTheWindow()
{
    CTimeHistoryItem* item = newItemOn(nullptr);
    CTimeHistoryWidget* widget = widgetOf(item);
    widget->resize(700, 500);
    widget->show();
    QVERIFY(QTest::qWaitForWindowExposed(widget));
    CTimeHistoryChart* chart = widget->getChart();
    const QPoint at = chart->mapTo(widget, chart->rect().center());
    // childAt() returns the innermost widget, which is the chart's viewport or something inside
    // it, so a descendant of the chart counts as well. This makes sure that the drop below lands
    // on the chart and not on a control beside it.
    QCOMPARE(widget->childAt(at) == chart || chart->isAncestorOf(widget->childAt(at)), true);
    std::unique_ptr<QMimeData> drag(panelDrag(m_nViewId, m_pSeries->getId(), {m_pSurface->getId()}));
    dropThroughWindow(widget, at, drag.get());
    if (QTest::currentTestFailed())
        return;
    CTimeHistoryDataFilter* filter = filterOf(item);
    QVERIFY2(filter, "the drop made no time history");
    QCOMPARE(filter->getSurfaceSelectableId(), m_pSurface->getId());
    widget->hide();

    // The picked point's history is the files' own density, level by level.
    qint64 density = -1;
    // Looks the density up by its variable name, since its id is given at run time. The start
    // value of -1 stays when no variable has that name, and the check after the loop stops the
    // test there.
    for (qint64 id : VariableManager()->getVariableIdList(m_pSeries->getId(), false)) {
        const IVariable* v = VariableManager()->getVariable(id);
        if (v && v->getName() == QLatin1String("R"))
            density = id;
    }
    QVERIFY(density > 0);
    filter->setSelectedScalarId(density);
    // The point lies between nodes and 0.1 off the plane z = 0. Where exactly it falls does not
    // matter, as all nodes of a level have the same density; the tolerance below only covers
    // rounding.
    filter->addPickedPoint(DVector3D(0.6, 0.4, 0.1));
    QVector<double> xs, ys;
    filter->getSeriesData(0, xs, ys);
    QCOMPARE(ys.size(), m_density.size());
    for (int l = 0; l < ys.size(); ++l)
        QVERIFY2(std::fabs(ys[l] - m_density[l]) <= 1e-12, qPrintable(QString::number(l)));
}

// The analysis window as a user meets it: Create > Time History, the item
// opened, its Data tab (no data-source table, no Add Data for this kind) and
// a block surface of the series dragged from the item panel onto that tab.
void TestTimeHistory::dropOnTheDataTabThroughTheWindow()
{
    m_pWindow->SlotShowAnalyzeWindow(true);
    CAnalysisWindow* analysis = m_pWindow->getAnalysisWindow();
    QVERIFY(analysis && analysis->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(analysis));
    // The create actions are indexed by the kind of item, the same constant that createItem()
    // takes.
    QAction* create = analysis->getCreateActions()[ANALYZEITEM_TIME_HISTORY];
    QVERIFY(create->isEnabled());
    create->trigger();
    // The earlier items were cleared after the last test, so the one item of this kind must be the
    // one the action has just made.
    const QVector<qint64> made = AnalyzeItemManager()->getAnalyzeItemIdList(ANALYZEITEM_TIME_HISTORY);
    QCOMPARE(made.size(), 1);
    auto* item = static_cast<CTimeHistoryItem*>(AnalyzeItemManager()->getAnalyzeItem(made.first()));
    analysis->SlotAnalyzeItemActivated(item->getId());
    CAnalyzeItemPropertyDock* dock = analysis->getPropertyDock();
    QVERIFY(dock->isVisible());
    QCOMPARE(dock->getAnalyzeItemId(), item->getId());
    dock->m_pTabWidget->setCurrentIndex(0);
    QWidget* page = dock->m_pTabWidget->widget(0);
    // The dock gets its layout from the event loop, so the page may have no useful size right
    // after it was opened. The positions for the drops are taken from these sizes and would be
    // meaningless before that.
    QTRY_VERIFY(page->isVisible() && page->height() > 40);
    QVERIFY(!dock->m_pDataSourceTable->isVisible() && !dock->m_pAddDataB->isVisible());

    // Over the empty data tree, then over the page beside it.
    std::unique_ptr<QMimeData> drag(panelDrag(m_nViewId, m_pSeries->getId(), {m_pSurface->getId()}));
    dropThroughWindow(dock->m_pDataTree, dock->m_pDataTree->rect().center(), drag.get());
    if (QTest::currentTestFailed())
        return;
    CTimeHistoryDataFilter* filter = filterOf(item);
    QVERIFY2(filter, "the drop on the Data tab made no time history");
    QCOMPARE(filter->getSurfaceSelectableId(), m_pSurface->getId());
    QCOMPARE(item->getName(), QStringLiteral("Time History - %1 - %2")
                                  .arg(m_pSurface->getColumnText(0),
                                       ModuleManager()->getModule(m_pSeries->getModuleType())
                                           ->getCategoryName(m_pSurface->getMask())));
    // The tab now lists the new filter's properties.
    QVERIFY(dock->getPropertyNameList(PROPERTY_PACK_DATA_FILTER).contains(QStringLiteral("AddPoint")));
    // A second surface dropped on the tab replaces the first.
    std::unique_ptr<QMimeData> other(panelDrag(m_nViewId, m_pSeries->getId(), {m_pOtherSurface->getId()}));
    // A point 4 pixels below the top edge, in the middle of the page, so that this drop meets the
    // page itself and not the tree that took the first one.
    dropThroughWindow(page, QPoint(page->width() / 2, 4), other.get());
    if (QTest::currentTestFailed())
        return;
    // Read again because the second drop has destroyed the filter that the old pointer led to.
    filter = filterOf(item);
    QVERIFY(filter);
    QCOMPARE(filter->getSurfaceSelectableId(), m_pOtherSurface->getId());
    QCOMPARE(item->getDataSourceCount(), qint64(1));
    // A steady case's surface is refused on entering.
    std::unique_ptr<QMimeData> steady(panelDrag(m_nViewId, m_pSteady->getId(), {m_pSteadySurface->getId()}));
    // Sent by hand, since dropThroughWindow() expects the drag to be accepted and would fail the
    // test on the very answer wanted here.
    QDragEnterEvent refused(dock->m_pDataTree->mapTo(analysis, dock->m_pDataTree->rect().center()),
                            Qt::CopyAction, steady.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(analysis->windowHandle(), &refused);
    QVERIFY(!refused.isAccepted());

    // The history of a node of the I = 2 surface against the Q files' own
    // density and time at three levels.
    qint64 density = -1;
    for (qint64 id : VariableManager()->getVariableIdList(m_pSeries->getId(), false)) {
        const IVariable* v = VariableManager()->getVariable(id);
        if (v && v->getName() == QLatin1String("R"))
            density = id;
    }
    QVERIFY(density > 0);
    // The filter is the one from the second drop, so its first variable is selected again and the
    // density has to be chosen anew.
    filter->setSelectedScalarId(density);
    filter->addPickedPoint(DVector3D(1.0, 0.5, 0.5)); // node (3, 2, 2) of the 3 x 3 x 2 block
    QVector<double> xs, ys;
    filter->getSeriesData(0, xs, ys);
    QCOMPARE(ys.size(), 10);
    // Position of the node in the file's order, where i runs fastest, then j, then k. Counted from
    // 0 the node is i = 2, j = 1, k = 1, which gives 2 + 3 * (1 + 3) = 14 out of the 18 nodes.
    const qint64 node = 2 + 3 * (1 + 3 * 1);
    for (int level : {2, 5, 9}) {
        QFile q(m_dir.filePath(QStringLiteral("series/flow%1.q").arg(100 * level)));
        QVERIFY(q.open(QIODevice::ReadOnly));
        const QByteArray bytes = q.readAll();
        // Records: block count, dimensions, (Mach, alpha, Re, time), the values.
        double time = 0, rho = 0;
        // Each record has a 4-byte length before and after its data. The block count takes 4 + 4 +
        // 4 = 12 bytes and the three dimensions 4 + 12 + 4 = 20. Time is the fourth double of the
        // next record, after its length and 24 bytes, at byte 60. That is no multiple of 8, so it
        // is copied and not read through a double pointer.
        memcpy(&time, bytes.constData() + 12 + 20 + 4 + 24, sizeof time);
        // The record of four doubles takes 4 + 32 + 4 = 40 bytes, so the values begin at 12 + 20 +
        // 40 + 4 = 76. Density is the first variable, and node 14 lies 112 bytes further on, at
        // byte 188.
        memcpy(&rho, bytes.constData() + 12 + 20 + 40 + 4 + 8 * node, sizeof rho);
        // Level 1 is at index 0, so flow200.q, level 2, is compared with xs[1] and ys[1].
        QCOMPARE(xs[level - 1], time);
        QCOMPARE(ys[level - 1], rho);
    }
}

// One point with several scalars has room for a single point only. Switching the mode in the
// widget cuts the list to the first point, in filter and table alike. The filter's own
// setPlotMode() does not do that: dataIdsAndPlotModeOnePick() still has three points after calling
// it.
void TestTimeHistory::plotModeOneKeepsFirstPoint()
{
    CTimeHistoryItem* item = newItemOn(m_pSurface);
    CTimeHistoryWidget* widget = widgetOf(item);
    CTimeHistoryDataFilter* filter = filterOf(item);
    for (int i = 0; i < 3; ++i)
        filter->addPickedPoint(DVector3D(0.5 * i, 0.5, 0.0));
    QCOMPARE(widget->getPointTable()->rowCount(), 3);
    widget->show();
    widget->getPlotModeCombo()->setCurrentIndex(1);
    QCOMPARE(filter->getPlotMode(), TIMEHISTORY_MULTIPLE_SCALARS);
    QCOMPARE(filter->getPickedPointList(), QVector<DVector3D>{DVector3D(0, 0.5, 0)});
    QCOMPARE(widget->getPointTable()->rowCount(), 1);
    // The selection box for one scalar gives way to the list of check boxes. isHidden() asks for
    // the widget's own state, so the answer does not depend on whether its parents are on screen.
    QVERIFY(widget->getScalarCombo()->isHidden());
    QVERIFY(!widget->findChild<QScrollArea*>("ScalarCheckboxScrollArea")->isHidden());
    // The one point allowed in this mode is already there, so another must not be asked for.
    QVERIFY(!widget->getAddPointButton()->isEnabled());
    widget->hide();
}

void TestTimeHistory::thirdScalarRefused()
{
    CTimeHistoryItem* item = newItemOn(m_pSurface);
    CTimeHistoryWidget* widget = widgetOf(item);
    CTimeHistoryDataFilter* filter = filterOf(item);
    filter->addPickedPoint(DVector3D(0.5, 0.5, 0.0));
    widget->getPlotModeCombo()->setCurrentIndex(1);
    // Fetches the box from the widget at each use, so no pointer is kept over a change that might
    // rebuild the list of boxes.
    const auto box = [widget](int i) { return widget->getScalarCheckboxList().at(i); };
    QVERIFY(widget->getScalarCheckboxList().size() >= 3);
    box(0)->setChecked(true);
    box(1)->setChecked(true);
    // Each box carries the id of its variable as a property, which is how a check finds its way to
    // the filter's list of scalars.
    const qint64 a = box(0)->property("VariableId").value<qint64>();
    const qint64 b = box(1)->property("VariableId").value<qint64>();
    QCOMPARE(filter->getSelectedScalarIdList(), (QVector<qint64>{a, b}));
    // With two axes there is room for two scalars, so the boxes not checked are disabled as soon
    // as two are.
    QVERIFY(!box(2)->isEnabled());
    // A check that arrives anyway is undone.
    box(2)->setEnabled(true);
    // Enabled by force on the line before to get past the first barrier. The widget then has to
    // take the check back, and the filter must keep its two scalars.
    box(2)->setChecked(true);
    QVERIFY(!box(2)->isChecked());
    QCOMPARE(filter->getSelectedScalarIdList().size(), 2);
    QCOMPARE(widget->getChart()->getSeriesList().size(), 2);
    QVERIFY(widget->getChart()->getAxisYRight()->isVisible());
    // Unchecking one frees a place: the other scalar stays selected and all boxes can be used
    // again.
    box(0)->setChecked(false);
    QCOMPARE(filter->getSelectedScalarIdList(), QVector<qint64>{b});
    for (QCheckBox* each : widget->getScalarCheckboxList())
        QVERIFY(each->isEnabled());
}

// Rows follow the order of the points and are numbered from 1, so removing one in the middle has
// to move the later ones up and number them anew. The points have x = 0, 0.5 and 1, so a row can
// be told by its second column.
void TestTimeHistory::removeRenumbersRows()
{
    CTimeHistoryItem* item = newItemOn(m_pSurface);
    CTimeHistoryWidget* widget = widgetOf(item);
    CTimeHistoryDataFilter* filter = filterOf(item);
    for (int i = 0; i < 3; ++i)
        filter->addPickedPoint(DVector3D(0.5 * i, 0.0, 0.0));
    QTableWidget* table = widget->getPointTable();
    QCOMPARE(table->item(2, 1)->text(), QStringLiteral("1.0000"));
    // The first cell has a lighter shade of the colour of the point's curve, which ties the row to
    // its line in the chart.
    QCOMPARE(table->item(1, 0)->background().color(), filter->getSeriesColor(1).lighter(180));
    // Remove without a selection does nothing.
    table->selectRow(0);
    // Clearing the selection leaves row 0 as the table's current row. A removal that went by the
    // current row would delete the first point here.
    table->clearSelection();
    QVERIFY(!widget->getRemovePointButton()->isEnabled());
    // The slot is called directly because its button is disabled and a click on it would do
    // nothing, which would leave the slot's own check untested.
    widget->SlotRemovePointClicked();
    QCOMPARE(filter->getPickedPointList().size(), 3);
    table->selectRow(1);
    QVERIFY(widget->getRemovePointButton()->isEnabled());
    widget->getRemovePointButton()->click();
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->item(0, 0)->text(), QStringLiteral("1"));
    QCOMPARE(table->item(1, 0)->text(), QStringLiteral("2"));
    // The former third point, with x = 1, now stands in the second row under the number 2.
    QCOMPARE(table->item(1, 1)->text(), QStringLiteral("1.0000"));
    widget->getClearPointsButton()->click();
    QCOMPARE(table->rowCount(), 0);
}

// The item offers its columns as data ids, time first and then one per point. The linked work
// table must get the same list in the same order, since it can only show the columns it was given.
void TestTimeHistory::idsReachTheWorkTable()
{
    CTimeHistoryItem* item = newItemOn(m_pSurface);
    widgetOf(item);
    CTimeHistoryDataFilter* filter = filterOf(item);
    filter->addPickedPoint(DVector3D(0.0, 0.0, 0.0));
    filter->addPickedPoint(DVector3D(1.0, 0.0, 0.0));
    // The first argument is the point and the second the scalar. Two points with one scalar give
    // (0, 0) and (1, 0).
    const QVector<qint64> expected{DataId::Time, DataId::timeHistorySeries(0, 0), DataId::timeHistorySeries(1, 0)};
    QCOMPARE(item->getDataSource(0).getDataIdList(0), expected);
    CAnalyzeItem* table = AnalyzeItemManager()->getAnalyzeItem(item->getLinkedItemId());
    QVERIFY(table);
    QCOMPARE(table->getDataSourceCount(), qint64(1));
    QCOMPARE(table->getDataSource(0).getDataIdList(0), expected);
}

// ---------------------------------------------------------------------------
// Real series and picks

void TestTimeHistory::realSeriesFollowTheFiles()
{
    CTimeHistoryItem* item = newItemOn(m_pSurface);
    CTimeHistoryWidget* widget = widgetOf(item);
    CTimeHistoryDataFilter* filter = filterOf(item);
    qint64 density = -1;
    for (qint64 id : VariableManager()->getVariableIdList(m_pSeries->getId(), false)) {
        const IVariable* v = VariableManager()->getVariable(id);
        if (v && v->getName() == QLatin1String("R"))
            density = id;
    }
    QVERIFY(density > 0);
    filter->setSelectedScalarId(density);
    // A point between nodes: every node carries the level's value.
    filter->addPickedPoint(DVector3D(0.6, 0.4, 0.1));
    QVector<double> xs, ys;
    const QVector<double> expectedX[3] = {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
                                          {100, 200, 300, 400, 500, 600, 700, 800, 900, 1000},
                                          {100, 200, 300, 400, 500, 600, 700, 800, 900, 1000}};
    for (int variable = 0; variable < 3; ++variable) {
        // Changing the box sets the filter's time variable, so this also tests the way from the
        // widget to the filter. The values stay the same for all three choices and only the times
        // change.
        widget->getTimeVariableCombo()->setCurrentIndex(variable);
        filter->getSeriesData(0, xs, ys);
        // Compared without a tolerance: the times are whole numbers that a double holds exactly.
        // The densities below are interpolated and get a small one.
        QCOMPARE(xs, expectedX[variable]);
        QCOMPARE(ys.size(), m_density.size());
        for (int l = 0; l < ys.size(); ++l)
            QVERIFY2(std::fabs(ys[l] - m_density[l]) <= 1e-12, qPrintable(QString::number(l)));
        // The samples of the data id carry the same values.
        QCOMPARE(filter->getSampleData(DataId::timeHistorySeries(0, 0), false), ys);
    }
    QLineSeries* line = widget->getChart()->getSeriesList().value(0);
    QVERIFY(line);
    // All ten levels have to arrive in the drawn line too; nothing is skipped, as all the values
    // are valid.
    QCOMPARE(line->count(), 10);
    QCOMPARE(line->at(9).y(), m_density.last());
}

void TestTimeHistory::clickAt(COpenGLDrawer* drawer, const DVector3D& point)
{
    // Finds the pixel of a model point by way of the view matrix and the limits of the view. This
    // holds for a parallel projection, where depth does not shift a point. With limits of -1 and 1
    // and a width of 200, an eye x of 0.5 lands at 150.
    const QVector3D eye = drawer->m_matView.map(QVector3D(float(point.x), float(point.y), float(point.z)));
    const double x = (eye.x() - drawer->m_dLeft) / (drawer->m_dRight - drawer->m_dLeft) * drawer->width();
    // Pixel rows count downwards while eye y grows upwards, hence the 1 minus: with limits of -1
    // and 1 and a height of 100, an eye y of 0.5 lands at row 25.
    const double y = (1.0 - (eye.y() - drawer->m_dBottom) / (drawer->m_dTop - drawer->m_dBottom)) * drawer->height();
    const QPoint pixel(int(std::lround(x)), int(std::lround(y)));
    // The events go to the main window's native window, so Qt itself finds the drawer below the
    // position, as with a real click.
    QWindow* window = m_pWindow->windowHandle();
    const QPoint inWindow = drawer->mapTo(m_pWindow.get(), pixel);
    QCursor::setPos(drawer->mapToGlobal(pixel));
    QTest::qWait(20);
    // The movement comes before the press, so that the drawer has seen the cursor at this place
    // when the button goes down.
    QTest::mouseMove(window, inWindow);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, inWindow);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, inWindow);
}

// Asking for a point makes the filter the window's receiver of clicks until a pick succeeds. The
// first part sends the points through the window's slot, where exact coordinates can be given; the
// second goes the whole way from a pixel.
void TestTimeHistory::picksThroughTheWindow()
{
    CTimeHistoryItem* item = newItemOn(m_pSurface);
    CTimeHistoryWidget* widget = widgetOf(item);
    CTimeHistoryDataFilter* filter = filterOf(item);
    widget->getAddPointButton()->click();
    QCOMPARE(m_pWindow->getMouseClickReceiver(), static_cast<IMouseClickReceiver*>(filter));
    // The surface K = 1 spans [0, 1] x [0, 1] x {0}: 1 % of 1 is the margin.
    m_pWindow->SlotPointSelected(DVector3D(1.02, 0.5, 0.0), IVector3D());
    QVERIFY(filter->isPickPending());
    QCOMPARE(widget->getPointTable()->rowCount(), 0);
    // 0.005 outside is within the margin. The pick is taken and the receiver released, so the next
    // click is an ordinary one.
    m_pWindow->SlotPointSelected(DVector3D(1.005, 0.5, 0.0), IVector3D());
    QVERIFY(!filter->isPickPending());
    QVERIFY(!m_pWindow->getMouseClickReceiver());
    QCOMPARE(widget->getPointTable()->rowCount(), 1);
    // The table shows the x that was picked, 1.0050, so a point within the margin is kept as it is
    // and not moved to the edge at 1.
    QCOMPARE(widget->getPointTable()->item(0, 1)->text(), QStringLiteral("1.0050"));

    // Once by a click on a projected node of the block.
    COglViewer* pane = m_pWindow->getOglViewerList().value(0);
    QVERIFY(pane && pane->m_pOglDrawer);
    COpenGLDrawer* drawer = pane->m_pOglDrawer;
    QMatrix4x4 camera;
    camera.rotate(30.0f, 1.0f, 0.0f, 0.0f);
    camera.rotate(-25.0f, 0.0f, 1.0f, 0.0f);
    // The box reaches 0.5 beyond the block on every side, so the corner to be clicked is well
    // inside the drawer. The turned camera makes the test depend on a correct projection.
    drawerfit::fitToBox(*drawer, camera, DVector3D(-0.5, -0.5, -0.5), DVector3D(1.5, 1.5, 1.0));
    widget->getAddPointButton()->click();
    QCOMPARE(drawer->m_eMouseMode, OGL_MOUSE_POINT);
    clickAt(drawer, DVector3D(1.0, 1.0, 0.0));
    // The click is answered through the event loop and the drawer's own picking, so the test waits
    // for the second point instead of expecting it at once.
    QTRY_COMPARE(filter->getPickedPointList().size(), 2);
    const DVector3D picked = filter->getPickedPointList().at(1);
    // The click is rounded to whole pixels, an error far above 1e-6 in model units. Only a pick
    // that returns the node itself can come this close.
    QVERIFY2((picked - DVector3D(1.0, 1.0, 0.0)).length() < 1e-6,
             qPrintable(QStringLiteral("%1 %2 %3").arg(picked.x).arg(picked.y).arg(picked.z)));
    QCOMPARE(widget->getPointTable()->rowCount(), 2);
    // The drawer has to leave the point mode with the pick, or the next click could not select
    // anything.
    QCOMPARE(drawer->m_eMouseMode, OGL_MOUSE_SELECT);
}

// Sets down the numbers of the data ids, which other items use to name their columns, and the
// answers of the filter to ids outside its list. It works on the filter alone, with no widget
// made.
void TestTimeHistory::dataIdsAndPlotModeOnePick()
{
    CTimeHistoryItem* item = newItemOn(m_pSurface);
    CTimeHistoryDataFilter* filter = filterOf(item);
    const QVector<qint64> vars = VariableManager()->getVariableIdList(m_pSeries->getId(), false);
    filter->setSelectedScalarId(vars.at(0));
    for (int i = 0; i < 3; ++i)
        filter->addPickedPoint(DVector3D(0.5 * i, 0.0, 0.0));
    // Time is -100. A series has -10000 - 1000 * point - scalar, both counted from 0, so the third
    // point with its only scalar is -12000.
    QCOMPARE(filter->getDataIdList(), (QVector<qint64>{-100, -10000, -11000, -12000, 999999}));
    const QString first = VariableManager()->getVariable(vars.at(0))->getName();
    QCOMPARE(filter->getDataIdName(-12000), QStringLiteral("%1 Point 3").arg(first));
    QCOMPARE(filter->getSampleData(qint64(-1), qint64(999999)), 8.0);
    // An id that stands for no series gives 0. The refused third scalar further down gives the
    // marker for "no value" instead, so the two cases can be told apart.
    QCOMPARE(filter->getSampleData(qint64(0), qint64(-101)), 0.0);
    QCOMPARE(filter->getSeriesName(1), QStringLiteral("Point 2 (0.500, 0.000, 0.000)"));
    // Index 10 and even a negative index have to give a valid colour, so callers need not check
    // the index first.
    QCOMPARE(filter->getSeriesColor(10), QColor(0x00, 0x72, 0xBD));
    QCOMPARE(filter->getSeriesColor(-1), QColor(Qt::blue));

    filter->setPlotMode(TIMEHISTORY_MULTIPLE_SCALARS);
    QCOMPARE(filter->getPropertyValueInt("PlotMode", 0), qint64(1));
    filter->setSelectedScalarIdList({vars.at(0), vars.at(1)});
    // In this mode only the first point counts, although three are stored. The ids therefore
    // differ in the scalar: -10000 and -10001.
    QCOMPARE(filter->getDataIdList(), (QVector<qint64>{-100, -10000, -10001, 999999}));
    QSignalSpy changed(filter, &CDataFilter::SignalSampleDataChanged);
    filter->addSelectedScalarId(vars.at(2));
    // Two scalars are the limit. The third is refused without a signal, so nothing that listens to
    // the filter recalculates for a change that did not take place.
    QCOMPARE(changed.count(), 0);
    QCOMPARE(filter->getSampleData(qint64(0), qint64(-10002)), kNoValue);
    // With a point already, a pick in plot mode 1 ends without adding one.
    filter->modifyProperty(QStringLiteral("AddPoint"));
    QCOMPARE(m_pWindow->getMouseClickReceiver(), static_cast<IMouseClickReceiver*>(filter));
    m_pWindow->SlotPointSelected(DVector3D(0.5, 0.5, 0.0), IVector3D());
    QVERIFY(!filter->isPickPending());
    QVERIFY(!m_pWindow->getMouseClickReceiver());
    QCOMPARE(filter->getPickedPointList().size(), 3);
    // A click that was not asked for is ignored.
    filter->handleMouseClick(DVector3D(0.5, 0.5, 0.0), IVector3D());
    QCOMPARE(filter->getPickedPointList().size(), 3);
}

// Deletion goes in a chain: the surface takes its filter along, and the filter takes the item. The
// test adds a J = 2 surface of its own, since the shared ones are still needed by later tests.
void TestTimeHistory::deletedSurfaceTakesTheItem()
{
    CSurfaceSelectable* surface = sweepcase::addSurface(m_pSeries, m_nViewId, 0, DIRECTION_J, 2, -1);
    QVERIFY(surface);
    CTimeHistoryItem* item = newItemOn(surface);
    const qint64 itemId = item->getId();
    QPointer<CTimeHistoryDataFilter> filter(filterOf(item));
    QVERIFY(filter);
    // Filter and item must be gone when the call returns. Nothing here runs the event loop, so a
    // filter left to deleteLater() would still be found.
    SelectableManager()->removeSelectable(surface, true);
    QVERIFY(!filter);
    QVERIFY(!AnalyzeItemManager()->getAnalyzeItem(itemId));
}

void TestTimeHistory::widgetImage()
{
    CTimeHistoryItem* item = newItemOn(m_pSurface);
    CTimeHistoryWidget* widget = widgetOf(item);
    CTimeHistoryDataFilter* filter = filterOf(item);
    filter->addPickedPoint(DVector3D(0.5, 0.5, 0.0));
    widget->getPlotModeCombo()->setCurrentIndex(1);
    // Density on the left, energy on the right.
    for (const QString& name : {QStringLiteral("R"), QStringLiteral("RE")}) {
        for (QCheckBox* box : widget->getScalarCheckboxList()) {
            // Compared for equality and not by the beginning, because "RE" begins with "R" too.
            // "R" is checked first and is the scalar for the left axis.
            if (box->text() == name) {
                box->setChecked(true);
                break;
            }
        }
    }
    // Stops here when one of the two names was not found, which says more than a difference in the
    // picture would.
    QCOMPARE(filter->getSelectedScalarIdList().size(), 2);
    // The picture is compared with a stored one, so the size has to be the same in each run.
    widget->resize(900, 460);
    widget->show();
    QVERIFY(QTest::qWaitForWindowExposed(widget));
    QTest::qWait(50);
    QApplication::processEvents();
    QVERIFY(widget->getChart()->getAxisYRight()->isVisible());
    const QString failure = checkWidgetImage(settledGrab(widget), "app", "timehistorywidget", 24, 200);
    // Hidden before the result is judged, as QVERIFY2 leaves the function on a failure and the
    // widget would stay on screen during the next tests.
    widget->hide();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

QImage TestTimeHistory::drawn()
{
    // Redraws and then waits for a fixed time, so that the new state has reached the frame buffer
    // before it is read from the first viewer.
    m_pWindow->refreshView(-1, true, false);
    QTest::qWait(300);
    return m_pWindow->getOglViewerList().value(0)->m_pOglDrawer->grabFramebuffer();
}

void TestTimeHistory::pickedPointsImage()
{
    CTimeHistoryItem* item = newItemOn(m_pSurface);
    CTimeHistoryDataFilter* filter = filterOf(item);
    COpenGLDrawer* drawer = m_pWindow->getOglViewerList().value(0)->m_pOglDrawer;
    // With the identity as camera the view looks straight at the plane z = 0, so the three points
    // appear at their x and y and do not cover each other.
    drawerfit::fitToBox(*drawer, QMatrix4x4(), DVector3D(-0.2, -0.2, -0.5), DVector3D(1.2, 1.2, 1.0));
    for (const DVector3D& p : {DVector3D(0.25, 0.25, 0.0), DVector3D(0.5, 0.75, 0.0), DVector3D(1.0, 0.0, 0.0)})
        filter->addPickedPoint(p);
    filter->setPropertyValue(QStringLiteral("IsVisible"), QStringLiteral("1"));
    auto* display = dynamic_cast<CPointCloudDrawable*>(filter->getPointDisplay());
    QVERIFY(display);
    // One displayed position per picked point. Checked before the picture, so that a wrong number
    // of points is reported as such.
    QCOMPARE(display->getXYZList().size(), 3);
    const QString failure = checkWidgetImage(drawn(), "app", "timehistory-picked-points", 24, 300);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    // Hidden, the points go; shown again, the same drawable returns.
    filter->setPropertyValue(QStringLiteral("IsVisible"), QStringLiteral("0"));
    QVERIFY(!display->getVisible());
    filter->setPropertyValue(QStringLiteral("IsVisible"), QStringLiteral("1"));
    // Showing again must reuse the drawable made before. A second one would leave the first behind
    // in the view or make pointers to it invalid.
    QCOMPARE(filter->getPointDisplay(), static_cast<IDrawable*>(display));
}

// Last: the restart replaces the documents of the other tests.
void TestTimeHistory::restartShowsPointsAndSeries()
{
    CTimeHistoryItem* item = newItemOn(m_pSurface);
    widgetOf(item);
    CTimeHistoryDataFilter* filter = filterOf(item);
    filter->setPropertyValue(QStringLiteral("IsVisible"), QStringLiteral("1"));
    filter->addPickedPoint(DVector3D(0.6, 0.4, 0.0));
    filter->addPickedPoint(DVector3D(0.0, 1.0, 0.0));
    // Not the choice a new history starts with, so finding it after the import proves that it was
    // read from the file.
    filter->setTimeVariable(TIMEHISTORY_TIME_INDEX);
    QVector<double> xs[2], ys[2];
    for (int s = 0; s < 2; ++s)
        filter->getSeriesData(s, xs[s], ys[s]);
    const QVector<DVector3D> points = filter->getPickedPointList();
    const QString folder = m_dir.filePath(QStringLiteral("saved"));
    QDir().mkpath(folder);
    // Save As works on the active document, so the series is made active first; the earlier tests
    // may have left another one in front.
    SimulationManager()->setActiveSimulationId(m_nViewId, m_pSeries->getId());
    m_pWindow->SlotActiveSimulationChanged();
    {
        // The answer object lives only inside the braces, so it answers the dialog of this one
        // command and the later ones get their own path.
        const auto answer = answerFileDialog(folder + QStringLiteral("/series"));
        m_pWindow->SlotSaveAsSimulation();
    }
    QCOMPARE(m_pSeries->getFilePath(), folder + QStringLiteral("/series.orvel"));
    // The other tests' cases, never saved as case files, would refuse the
    // restart file: only the series stays.
    for (qint64 id : qAsConst(m_documents))
        if (id != m_pSeries->getId())
            SimulationManager()->discardSimulation(id, m_nViewId);
    const QString path = m_dir.filePath(QStringLiteral("history.crst"));
    {
        const auto answer = answerFileDialog(path);
        m_pWindow->SlotExportCompleteRestart();
    }
    auto* tabs = m_pWindow->findChild<CTabWidget*>(QStringLiteral("m_pSimulationTabList"));
    QVERIFY(tabs);
    // Closing a tab moves the others up, so it is tab 0 that is closed until no simulation is left
    // at that place. value() gives -1 for an empty list too. The answer to the closing question is
    // set again for each tab.
    while (tabs->m_pTabBar->m_listSimulationId.value(0, -1) != -1) {
        m_gui.m_closeAnswers = {IDocumentGui::CLOSE_CLOSE};
        emit tabs->tabCloseRequested(0);
    }
    // As a fresh start finds it: no analysis item, no filter.
    AnalyzeItemManager()->clearItems();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    DataFilterManager()->clearDataFilters();
    {
        const auto answer = answerFileDialog(path);
        m_pWindow->SlotImportCompleteRestart();
    }
    QCoreApplication::processEvents();
    CTimeHistoryDataFilter* reopened = nullptr;
    for (CDataFilter* each : DataFilterManager()->getDataFilterList())
        if (auto* history = dynamic_cast<CTimeHistoryDataFilter*>(each))
            reopened = history;
    QVERIFY(reopened);
    // The id is not compared with the one from before. What counts is that it leads to a
    // selectable that exists in the imported case.
    QVERIFY(reopened->getSurfaceSelectableId() != -1);
    QVERIFY(SelectableManager()->getSelectable(-1, -1, reopened->getSurfaceSelectableId()));
    QCOMPARE(reopened->getPickedPointList(), points);
    QCOMPARE(reopened->getTimeVariable(), TIMEHISTORY_TIME_INDEX);
    QCOMPARE(reopened->getSampleCount(), qint64(10));
    for (int s = 0; s < 2; ++s) {
        QVector<double> x, y;
        reopened->getSeriesData(s, x, y);
        // Times and values are compared exactly with those from before the export: the same files
        // are read again and interpolated at the same points.
        QCOMPARE(x, xs[s]);
        QCOMPARE(y, ys[s]);
    }
    auto* display = dynamic_cast<CPointCloudDrawable*>(reopened->getPointDisplay());
    QVERIFY(display);
    // The red points belong to the view and not to the widget. They have to return with the
    // filter, without any display of the item having been opened.
    QCOMPARE(display->getXYZList(), points);
    QVERIFY(display->getVisible());
}

// A Custom 2D chart made in the pane beside the view (Split > Custom 2D, a
// block surface of a series dropped on it, Y and R chosen), the series at
// its fifth level, kept in a complete restart; everything closed and the
// file imported again. The chart opened in the analysis window, the item's
// second display, shows the chart's own ranges and points, as the pane does,
// instead of the new display's first 0..1 axes overwriting the item's.
void TestTimeHistory::keptCustom2DOpensOnItsRanges()
{
    const QString folder = m_dir.filePath(QStringLiteral("chart"));
    QVERIFY(timeseries::writeSeries(folder, QStringLiteral("flow"), timeseries::numbers(100, 100, 6)));
    CPlot3DSimulation* series = import(folder, QStringLiteral("flow100.q"), true);
    QVERIFY(series);
    CSurfaceSelectable* surface = sweepcase::addSurface(series, m_nViewId, 0, DIRECTION_K, 1, -1);
    QVERIFY(surface);
    // The restart is to bring back this case alone.
    const QVector<qint64> shownCases = SimulationManager()->getSimulationsIdList(m_nViewId);
    for (qint64 id : shownCases)
        if (id != series->getId())
            SimulationManager()->discardSimulation(id, m_nViewId);
    SimulationManager()->setActiveSimulationId(m_nViewId, series->getId());
    m_pWindow->SlotActiveSimulationChanged();

    COglViewer* viewer = m_pWindow->getOglViewerList().first();
    m_pWindow->SlotViewerSplit(viewer->m_nViewIndex, Qt::Horizontal, VIEW_SPLIT_PLOTTER, ANALYZEITEM_SCATTER_2D);
    QCOMPARE(m_pWindow->getAnalyzeItemViewerList().size(), 1);
    CAnalyzeItemViewer* pane = m_pWindow->getAnalyzeItemViewerList().first();
    QTRY_VERIFY(pane->isVisible());
    qint64 density = -1;
    for (qint64 id : VariableManager()->getVariableIdList(series->getId(), false)) {
        const IVariable* v = VariableManager()->getVariable(id);
        if (v && v->getName() == QLatin1String("R"))
            density = id;
    }
    QVERIFY(density > 0);
    // The drop opens a modal dialog to choose the data and does not return before it is closed, so
    // the answer is prepared in advance. The drop has just made a line filter, the last in the
    // list, and "Y" is looked up by name among its ids. When something is not found the window is
    // closed all the same, so the test fails instead of hanging.
    CModalAnswer chooser([density](QWidget* window) {
        auto* dialog = qobject_cast<CDataSourceDialog*>(window);
        const QVector<CDataFilter*>& filters = DataFilterManager()->getDataFilterList();
        const CDataFilter* line = filters.isEmpty() ? nullptr : filters.last();
        qint64 x = -1;
        for (qint64 id : line ? line->getDataIdList() : QVector<qint64>())
            if (x == -1 && line->getDataIdName(id) == QLatin1String("Y"))
                x = id;
        if (dialog && x != -1) {
            // The order matters: the first id goes to the horizontal axis and the second to the
            // vertical one.
            dialog->setSelectedDataIdList({x, density}, 0);
            dialog->accept();
        } else {
            window->close();
        }
    });
    std::unique_ptr<QMimeData> drag(panelDrag(m_nViewId, series->getId(), {surface->getId()}));
    dropThroughWindow(pane, pane->rect().center(), drag.get());
    if (QTest::currentTestFailed())
        return;
    QVERIFY(chooser.m_answered);
    CAnalyzeItem* chart = AnalyzeItemManager()->getAnalyzeItem(pane->getAnalyzeItemId());
    QVERIFY(chart && chart->getDataSourceCount() == 1);
    auto* dock = m_pWindow->findChild<CTimeDock*>();
    QVERIFY(dock);
    for (int n = 0; n < 4; ++n)
        QTest::mouseClick(dock->m_pForwardB, Qt::LeftButton);
    // The series starts at 100 and goes up in steps of 100, so four steps forward lead to 500, the
    // fifth level. A level other than the first shows whether the restart brings the chart back
    // with the right data.
    QCOMPARE(SimulationManager()->getSimulationTimeCode(m_nViewId, series->getId(), true), 500.0);
    // The pane's chart fits its points: the ranges the item keeps.
    CScatter2DChart* shown = qobject_cast<CScatter2DWidget*>(chart->getWidget(0))->chart();
    // The line across the surface has three nodes, one point for each.
    QCOMPARE(shown->getSeries(0)->count(), 3);

    {
        const auto answer = answerFileDialog(folder + QStringLiteral("/chart"));
        m_pWindow->SlotSaveAsSimulation();
    }
    const QString path = m_dir.filePath(QStringLiteral("chart.crst"));
    // One answer for both the export and the import further down, which use the same path. It
    // holds for the whole program and is taken back after the import, since later dialogs would
    // otherwise get this path as well.
    CFileBrowser::setAnswerer([path](const QString&, const QString&) { return path; });
    {
        // Catches any message box of the export. A refusal would show itself only in such a box,
        // and its text then becomes the failure message, with line breaks turned into spaces.
        CBoxCatcher boxes;
        m_pWindow->SlotExportCompleteRestart();
        QVERIFY2(boxes.m_texts.isEmpty(), qPrintable(boxes.m_texts.join(" | ").replace(QLatin1Char(10), QLatin1Char(32))));
    }
    // The size is 0 for a file that does not exist, so this covers both a file never written and
    // an empty one.
    QVERIFY2(QFileInfo(path).size() > 0, qPrintable(series->getFilePath() + " | " + m_gui.m_messages.join(" | ")));
    auto* tabs = m_pWindow->findChild<CTabWidget*>(QStringLiteral("m_pSimulationTabList"));
    while (tabs->m_pTabBar->m_listSimulationId.value(0, -1) != -1) {
        m_gui.m_closeAnswers = {IDocumentGui::CLOSE_CLOSE};
        emit tabs->tabCloseRequested(0);
    }
    AnalyzeItemManager()->clearItems();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    DataFilterManager()->clearDataFilters();
    m_pWindow->SlotImportCompleteRestart();
    CFileBrowser::setAnswerer(nullptr);
    QCoreApplication::processEvents();
    QCOMPARE(m_pWindow->getAnalyzeItemViewerList().size(), 1);
    // Asked from the reopened pane and not remembered from before, because the item is a new
    // object read from the file.
    const qint64 keptId = m_pWindow->getAnalyzeItemViewerList().first()->getAnalyzeItemId();
    CAnalyzeItem* kept = AnalyzeItemManager()->getAnalyzeItem(keptId);
    QVERIFY(kept);
    CScatter2DChart* inPane = qobject_cast<CScatter2DWidget*>(kept->getWidget(0))->chart();
    QCOMPARE(inPane->getSeries(0)->count(), 3);
    // Read before the second display exists. These are the ranges that opening it must not change,
    // so the order of this part is what the test is about.
    const QPointF xRange(inPane->getAxisX()->min(), inPane->getAxisX()->max());
    const QPointF yRange(inPane->getAxisY()->min(), inPane->getAxisY()->max());
    // Fitted to the points, not the first 0..1 of an axis.
    QVERIFY2(!near(xRange, QPointF(0, 1)) && !near(yRange, QPointF(0, 1)),
             qPrintable(describe(xRange) + describe(yRange)));

    // Opened in the analysis window as from its tree.
    m_pWindow->SlotShowAnalyzeWindow(true);
    CAnalysisWindow* analysis = m_pWindow->getAnalysisWindow();
    QVERIFY(QTest::qWaitForWindowExposed(analysis));
    analysis->SlotAnalyzeItemActivated(keptId);
    // Display 1 is the analysis window's and display 0 the pane's. Both belong to the same item
    // and share its stored ranges, so a new chart that wrote its first axes there would change the
    // pane too.
    CScatter2DChart* inWindow = qobject_cast<CScatter2DWidget*>(kept->getWidget(1))->chart();
    QVERIFY2(near(QPointF(inWindow->getAxisX()->min(), inWindow->getAxisX()->max()), xRange),
             qPrintable(describe(QPointF(inWindow->getAxisX()->min(), inWindow->getAxisX()->max()))));
    QVERIFY2(near(QPointF(inWindow->getAxisY()->min(), inWindow->getAxisY()->max()), yRange),
             qPrintable(describe(QPointF(inWindow->getAxisY()->min(), inWindow->getAxisY()->max()))));
    // The pane keeps them too, and the item's stored ranges are the shown ones.
    QVERIFY(near(QPointF(inPane->getAxisY()->min(), inPane->getAxisY()->max()), yRange));
    QCOMPARE(kept->getPropertyValueString(QStringLiteral("YMin"), QString()).toDouble(), yRange.x());
    // The ranges alone could be right with the wrong data behind them, so the points are checked
    // as well: all three must be there and lie inside both axes.
    const QVector<QPointF> points = inWindow->getSeries(0)->pointsVector();
    QCOMPARE(points.size(), 3);
    for (const QPointF& p : points)
        QVERIFY2(p.x() >= xRange.x() && p.x() <= xRange.y() && p.y() >= yRange.x() && p.y() <= yRange.y(),
                 qPrintable(describe(p)));
    QWidget* sub = kept->getWidget(1)->window();
    QVERIFY(sub);
    const QString failure = checkWidgetImage(settledGrab(kept->getWidget(1)), QStringLiteral("app"),
                                             QStringLiteral("timehistory-kept-custom2d"), 24, 200);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

} // namespace tst_gl_timehistory

using tst_gl_timehistory::TestTimeHistory;

// Supplies main() with a QApplication, which the widgets need; the class is brought out of its
// namespace above so that the macro can name it.
QTEST_MAIN(TestTimeHistory)
#include "tst_gl_timehistory.moc"
