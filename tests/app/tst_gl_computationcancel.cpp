// The busy window's Cancel in the real main window: a formula variable whose
// values take seconds to evaluate (of scalars, with gradients, or of
// gradients alone), picked
// as an ISO surface's variable,
// shows the busy window; pressing its Cancel stops the evaluation and gives
// the window back at once, the surface left as it was (not cut later from
// the paint, value by value), and the next pick shows its variable's range.
// A vector formula with gradients picked from the toolbar for a block's
// arrows has its gradient field computed by the command, as a computation,
// before the paint that draws the arrows (which then computes nothing).
// A pick over many blocks, each quick, all of them long, is one computation
// with one busy window, progress over the blocks and one Cancel; and a
// gradient field's inputs are read by its computation, off this thread.
// A slow formula picked for the colours of many shown blocks has its values
// evaluated once, by the pick's computation, and the paint reads them; the
// formula edited in its dialog, or the next time step shown, has them
// evaluated as a computation too, and its Cancel goes back on the edit (the
// step) with the values kept before, also to a formula that no longer
// compiled.
#include "app/application.h"
#include "core/disposer.h"
#include "dialogs/expressiondialog.h"
#include "dialogs/lineedit.h"
#include "dialogs/taskprogressdialog.h"
#include "dialogs/variabledialog.h"
#include "docks/extremedatadock.h"
#include "docks/isosurfacedatadock.h"
#include "docks/timedock.h"
#include "io/computationtask.h"
#include "io/memorymanager.h"
#include "model/solution.h"
#include "model/solutionmanager.h"
#include "io/taskmanager.h"
#include "io/taskrun.h"
#include "views/oglviewer.h"
#include "views/opengldrawer.h"
#include "modules/plot3d/plot3dsimulation.h"
#include "modules/plot3d/support/importfixtures.h"
#include "modules/plot3d/support/plot3dfiles.h"
#include "selectables/extremepointselectable.h"
#include "selectables/isosurfaceselectable.h"
#include "simulation/item.h"
#include "selectables/selectablemanager.h"
#include "support/imagecompare.h"
#include "support/windowwork.h"
#include "support/windowfixture.h"
#include "support/sanitized.h"
#include "variables/expressionvariable.h"
#include "variables/formulavaluescache.h"
#include "variables/gradientfieldcache.h"
#include "variables/variable.h"
#include "variables/variablemanager.h"

#include <QAbstractButton>
#include <QCursor>
#include <QElapsedTimer>
#include <QScreen>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>
#include <QTreeWidget>
#include <QProgressDialog>
#include <QSet>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QScopeGuard>
#include <QtTest>

#include <functional>
#include <memory>
#include <mutex>

using namespace plot3dimport;

namespace {

const IVector3D kDims(128, 128, 128);
// Many small blocks side by side along I: each one's values of the slow
// formula take a fraction of the busy window's moment, all of them a second
// or so.
const int kBlockCount = 64;
const IVector3D kBlockDims(16, 16, 16);
// The sanitizers slow each of the formula's operations some fiftyfold.
// The longest the window may go without handling its events (its waits for
// a free processor on a busy machine not counted) while those
// blocks' colours of a slow formula are computed and drawn: drawing the 64
// blocks at a new time step takes a software renderer some hundred
// milliseconds on a loaded machine (the sanitizers some seconds);
// evaluating the values along their outlines on the window's thread took
// seconds more.
const int kBlockTerms = buildkind::kSanitized ? 8 : 400;
const qint64 kHoldBoundMs = buildkind::kSanitized ? 5000 : 1000;
// A Cancel stops a computation where it is, not at its end (seconds more):
// the window is back within a second in every build on a loaded machine
// (within some tens of milliseconds on a quiet one; each test prints it).
const qint64 kCancelBoundMs = 1000;

DVector3D rowNode(int block, qint64 i, qint64 j, qint64 k)
{
    return DVector3D(double(i + block * (kBlockDims.x - 1)), double(j), double(k));
}

DVector3D cubeNode(int, qint64 i, qint64 j, qint64 k) { return DVector3D(double(i), double(j), double(k)); }
// Turning about I: the curl is (0.2, 0, 0) everywhere.
std::array<double, 5> cubeFlow(const DVector3D& p)
{
    return {1.0, 0.0, -0.1 * p.z, 0.1 * p.y, 1.0 + p.x + p.y + p.z};
}

// Some hundreds of operations a point of the value given: seconds for the
// block's values.
QString slowFormula(const QString& value, int terms = 200)
{
    QStringList sum;
    for (int n = 1; n <= terms; ++n)
        sum << QStringLiteral("sin(%3*%1)*cos(%3/%1)+sqrt(%3+%1)*exp(-%3/%2)").arg(n).arg(n * 1000).arg(value);
    return sum.join(QLatin1Char('+'));
}

// Picks the variable in the variable dialog when it is the modal window.
bool pickInDialog(qint64 id)
{
    auto* dialog = qobject_cast<CVariableDialog*>(QApplication::activeModalWidget());
    if (!dialog)
        return false;
    dialog->m_nVariableId = id;
    dialog->accept();
    return true;
}

// Clicks the busy window's Cancel, the timer started as the button is let go
// (the press before, its button drawn down at once, is this test's, which a
// starved display server can keep waiting); false when it has none.
// The time from a Cancel's release until it is read, less what the window
// thread and those it waited on (the pool that must see the stop, the X
// server) spent waiting for a processor, as CWindowWork counts it: on a
// starved machine the wall time also holds the moments no processor was free,
// which say nothing of how soon the work stops. Read once; copies share it.
class CSinceCancel
{
public:
    void start()
    {
        m_wall.start();
        m_work = std::make_shared<CWindowWork>();
        m_work->start();
        m_held = -1;
    }
    void invalidate()
    {
        m_wall.invalidate();
        m_work.reset();
    }
    bool isValid() const { return m_wall.isValid(); }
    // Milliseconds held since the release, counted up to the first call.
    qint64 elapsed()
    {
        if (!m_work)
            return -1;
        if (m_held < 0) {
            m_work->stop();
            m_held = m_work->totalHeldMs();
            m_wallMs = m_wall.elapsed();
        }
        return m_held;
    }
    // The wall time up to that first call.
    qint64 wallMs() const { return m_wallMs; }

private:
    QElapsedTimer m_wall;
    std::shared_ptr<CWindowWork> m_work;
    qint64 m_held = -1;
    qint64 m_wallMs = -1;
};

bool pressCancel(QProgressDialog* busy, CSinceCancel& sinceReleased)
{
    for (QAbstractButton* button : busy->findChildren<QAbstractButton*>())
        if (button->text() == QLatin1String("Cancel")) {
            const QMetaObject::Connection released =
                QObject::connect(button, &QAbstractButton::released, [&sinceReleased] { sinceReleased.start(); });
            QTest::mouseClick(button, Qt::LeftButton);
            QObject::disconnect(released);
            return sinceReleased.isValid();
        }
    return false;
}

// The Analyze toolbar's Browse buttons: the colours' variable, the arrows'.
QList<QAction*> browseActions(CMainWindow* window)
{
    QList<QAction*> browse;
    if (auto* toolbar = window->findChild<QToolBar*>(QStringLiteral("AnalyzeToolbar")))
        for (QAction* action : toolbar->actions())
            if (action->text() == QLatin1String("Browse"))
                browse << action;
    return browse;
}

// Calls the function with each event the object receives.
class CEventWatch : public QObject
{
public:
    CEventWatch(QObject* watched, std::function<void(QEvent*)> seen) : m_watched(watched), m_seen(std::move(seen))
    {
        watched->installEventFilter(this);
    }
    ~CEventWatch() override { m_watched->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_watched)
            m_seen(event);
        return false;
    }

private:
    QObject* m_watched;
    std::function<void(QEvent*)> m_seen;
};

} // namespace

class TestComputationCancel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cancelStopsTheFormulaAndGivesTheWindowBack_data();
    void cancelStopsTheFormulaAndGivesTheWindowBack();
    void vectorFormulaComputedBeforeItsPaint_data();
    void vectorFormulaComputedBeforeItsPaint();
    void pickOverManyBlocksIsOneComputation_data();
    void pickOverManyBlocksIsOneComputation();
    void gradientInputsReadByTheComputation();
    void colourValuesKeptForThePaint();
    void formulaEditAndTimeStepAreComputations_data();
    void formulaEditAndTimeStepAreComputations();

private:
    qint64 variable(const QString& name, const CPlot3DSimulation* simulation = nullptr) const
    {
        for (long long id : VariableManager()->getVariableIdList((simulation ? simulation : m_pCase)->getId(), false))
            if (const IVariable* v = VariableManager()->getVariable(id); v && v->getName() == name)
                return id;
        return -1;
    }

    // The case of many small blocks, made on first use.
    CPlot3DSimulation* blocksCase();
    // A case of the row of blocks at two time steps, made active, its
    // blocks shown coloured by RE and selected (in all), the other cases'
    // hidden, the view 400 by 200 and fitted; null when it could not be made.
    CPlot3DSimulation* seriesCase(const QString& name, QVector<ISelectable*>& all);

    QTemporaryDir m_config;
    QTemporaryDir m_dir;
    CRecordingDocumentGui m_gui;
    std::unique_ptr<CMainWindow> m_pWindow;
    CPlot3DSimulation* m_pCase = nullptr;
    CPlot3DSimulation* m_pBlocks = nullptr;
    qint64 m_nViewId = -1;
};

void TestComputationCancel::initTestCase()
{
    QVERIFY(m_config.isValid() && m_dir.isValid());
    installProgramModules(m_config.path(), &m_gui);
    CTaskProgressDialog::install();
    m_pWindow = showMainWindow(QSize(900, 700));
    m_nViewId = m_pWindow->getActiveViewId();
    const QString grid = m_dir.filePath(QStringLiteral("cube.x"));
    const QString q = m_dir.filePath(QStringLiteral("cube.q"));
    QVERIFY(plot3dfiles::writeGrid(grid, {kDims}, cubeNode));
    QVERIFY(plot3dfiles::writeQ(q, {kDims}, cubeNode, cubeFlow));
    m_pCase = new CPlot3DSimulation;
    SimulationManager()->addSimulation(m_pCase, m_nViewId);
    QVERIFY(m_pCase->updateComputationalData(gridPack(grid), probed(q), {}, false, false));
    SimulationManager()->setActiveSimulationId(m_nViewId, m_pCase->getId());
    m_pWindow->SlotActiveSimulationChanged();
}

void TestComputationCancel::cleanupTestCase()
{
    closeProgramWindow(m_pWindow);
    ITaskProgress::installFactory({});
}

void TestComputationCancel::cancelStopsTheFormulaAndGivesTheWindowBack_data()
{
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("formula");
    // Evaluated on the worker threads, a few points at a time.
    QTest::newRow("formula of scalars") << "RE" << slowFormula(QStringLiteral("<RE>"));
    // Evaluated point by point on a pool thread.
    QTest::newRow("formula with gradients")
        << "Velocity"
        << QStringLiteral("q(grad(<Velocity>))+") + slowFormula(QStringLiteral("mag(<Velocity>)"), 40);
    // Of its parent's gradients alone: evaluated on the worker threads from
    // the gradient fields, a few points at a time.
    QTest::newRow("formula of gradients alone")
        << "Velocity"
        << QStringLiteral("q(grad(<Velocity>))+") + slowFormula(QStringLiteral("mag(curl(<Velocity>))"));
}

void TestComputationCancel::cancelStopsTheFormulaAndGivesTheWindowBack()
{
    QFETCH(QString, parent);
    QFETCH(QString, formula);
    auto* slow = new CExpressionVariable(m_pCase->getId(), true);
    slow->setName(QStringLiteral("Slow"));
    slow->m_CandidateIdList = {variable(parent)};
    QVERIFY(slow->setFormula(formula, false, false));
    QVERIFY(slow->getIsValid());

    auto* dock = m_pWindow->findChild<CISOSurfaceDataDock*>();
    QVERIFY(dock);
    dock->setViewSimulationId(m_nViewId, m_pCase->getId());
    auto* iso = dynamic_cast<CISOSurfaceSelectable*>(
        SelectableManager()->getSelectable(m_nViewId, m_pCase->getId(), m_pCase->createISOSurface(m_nViewId, false)));
    QVERIFY(iso);
    iso->setItemIdList(m_pCase->getItemIdList(0));
    iso->doubleClicked();
    QCOMPARE(dock->getISOSurfaceId(), iso->getId());

    // The variable picked in its dialog; the busy window's Cancel pressed
    // as soon as it shows.
    const qint64 id = slow->getId();
    CSinceCancel sincePressed;
    QString busyLabel;
    QTimer poll;
    poll.setInterval(10);
    connect(&poll, &QTimer::timeout, this, [&] {
        if (pickInDialog(id))
            return;
        auto* busy = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
        if (!busy || !busy->isVisible() || sincePressed.isValid())
            return;
        busyLabel = busy->labelText();
        if (!pressCancel(busy, sincePressed))
            sincePressed.invalidate();
    });
    poll.start();
    QTest::mouseClick(dock->m_pVariableB, Qt::LeftButton);
    const qint64 afterPress = sincePressed.isValid() ? sincePressed.elapsed() : -1;
    poll.stop();
    QCOMPARE(busyLabel, QStringLiteral("Computing Slow..."));
    // The surface keeps the variable it had.
    QCOMPARE(iso->getISOVariable(), -1LL);
    QVERIFY(m_pCase && dock->m_pVariableE->text() != QStringLiteral("Slow"));
    // Stopped where it was, not run to its end (seconds more): within a few
    // points of the formula's thousands of operations each, in every build
    // (the address sanitizer's slows each operation some hundredfold).
    qInfo("the window back %lld ms after Cancel (%lld ms with its waits for a processor)", afterPress,
          sincePressed.wallMs());
    QVERIFY2(afterPress >= 0 && afterPress < kCancelBoundMs, qPrintable(QString::number(afterPress)));
    QVERIFY(m_gui.m_messages.isEmpty());

    // The window answers again: the next pick shows its variable's range.
    const qint64 re = variable(QStringLiteral("RE"));
    QTimer accept;
    accept.setInterval(10);
    connect(&accept, &QTimer::timeout, this, [&] {
        if (auto* dialog = qobject_cast<CVariableDialog*>(QApplication::activeModalWidget())) {
            dialog->m_nVariableId = re;
            dialog->accept();
        }
    });
    accept.start();
    QTest::mouseClick(dock->m_pVariableB, Qt::LeftButton);
    accept.stop();
    QCOMPARE(iso->getISOVariable(), re);
    QCOMPARE(dock->m_pValueMinE->text(), QStringLiteral("1"));
    QCOMPARE(dock->m_pValueMaxE->text(), QStringLiteral("382"));
    VariableManager()->removeVariable(id);
}

void TestComputationCancel::vectorFormulaComputedBeforeItsPaint_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::newRow("computed") << false;
    // Stopped as the busy window's Cancel stops it (its task aborted).
    QTest::newRow("cancelled") << true;
}

void TestComputationCancel::vectorFormulaComputedBeforeItsPaint()
{
    QFETCH(bool, cancel);
    auto* curl = new CExpressionVariable(m_pCase->getId(), true);
    curl->setName(QStringLiteral("Curl"));
    curl->m_CandidateIdList = {variable(QStringLiteral("Velocity"))};
    QVERIFY(curl->setFormula(QStringLiteral("curl(<Velocity>)"), false, false));
    QVERIFY(curl->getIsValid());
    QCOMPARE(curl->getType(), 1);
    GradientFieldCache().clear();
    QCOMPARE(GradientFieldCache().getEntryCount(), 0);

    // The block drawn as arrows, selected.
    const qint64 blockId = m_pCase->getItemIdList(0).value(0);
    ISelectable* block = m_pCase->getItem(blockId, -1)->getMainSelectable(m_nViewId);
    QVERIFY(block);
    block->setVisible(true, false);
    block->setDisplayType(DISPLAY_VECTORS, false);
    SelectableManager()->selectOnly(m_nViewId, m_pCase->getId(), block);
    COpenGLDrawer* drawer = m_pWindow->getOglViewerList().value(0)->m_pOglDrawer;
    // The ISO dock of the tests before out of the way: the view has room to paint.
    if (auto* dock = m_pWindow->findChild<CISOSurfaceDataDock*>())
        dock->hide();
    QTRY_VERIFY(drawer->width() > 0 && drawer->height() > 0);
    drawer->repaint();

    // What the first paint with the variable on the arrows finds; whether
    // a computation ran (the window handling its events meanwhile).
    const qint64 id = curl->getId();
    bool painted = false, fieldHeld = false, computed = false;
    int entriesAtPaint = -1;
    CEventWatch watch(drawer, [&](QEvent* event) {
        if (event->type() != QEvent::Paint || painted || block->getVectorVariable() != id)
            return;
        painted = true;
        entriesAtPaint = GradientFieldCache().getEntryCount();
        fieldHeld = GradientFieldCache().getMemoryUsage() > 0;
    });
    // Tasks made from here on have greater ids.
    auto* probe = new CComputationTask(nullptr, {});
    const qint64 firstTask = probe->getTaskId() + 1;
    TaskManager()->RemoveTask(probe);
    bool aborted = false;
    QTimer poll;
    poll.setInterval(5);
    connect(&poll, &QTimer::timeout, this, [&] {
        computed = computed || CTaskRun::isAnyRunning();
        if (cancel && CTaskRun::isAnyRunning() && !aborted)
            for (qint64 task = firstTask; task < firstTask + 100; ++task)
                if (qobject_cast<CComputationTask*>(TaskManager()->Task(task))) {
                    TaskManager()->AbortTask(task);
                    aborted = true;
                }
        pickInDialog(id);
    });
    poll.start();
    auto* toolbar = m_pWindow->findChild<QToolBar*>(QStringLiteral("AnalyzeToolbar"));
    QVERIFY(toolbar);
    const QList<QAction*> browse = browseActions(m_pWindow.get());
    QCOMPARE(browse.size(), 2);
    QTest::mouseClick(toolbar->widgetForAction(browse.at(1)), Qt::LeftButton);
    if (cancel) {
        // A stop that came as the field's last part was being computed
        // comes too late to stop it (the command then goes on, as after a
        // Cancel pressed at its end), and on a loaded machine the field's
        // threads may end it before this thread looks again: the pick is
        // made again, a few times.
        for (int again = 0; again < 4 && (!aborted || block->getVectorVariable() == id); ++again) {
            block->setVectorVariable(-1, false);
            GradientFieldCache().clear();
            aborted = false;
            painted = false;
            QTest::mouseClick(toolbar->widgetForAction(browse.at(1)), Qt::LeftButton);
        }
        poll.stop();
        QVERIFY(aborted);
        // The arrows keep the variable they had; nothing computes later.
        QCOMPARE(block->getVectorVariable(), -1LL);
        drawer->repaint();
        QVERIFY(!painted);
        QVERIFY(m_gui.m_messages.isEmpty());
        block->setDisplayType(DisplayType_e(2), false);
        VariableManager()->removeVariable(id);
        return;
    }
    QTRY_VERIFY2(painted, qPrintable(QStringLiteral("vector %1, computed %2, messages %3, selected %4")
                                         .arg(block->getVectorVariable())
                                         .arg(computed)
                                         .arg(m_gui.m_messages.join(QLatin1Char('|')))
                                         .arg(m_pWindow->getSelectedSelectable(-1, -1).size())));
    poll.stop();
    QCOMPARE(block->getVectorVariable(), id);
    QVERIFY(computed);
    QVERIFY(fieldHeld);
    // The block's arrows (at its outline, as a block drawn as vectors
    // draws them), along I.
    block->setVectorBodyScale(40.0, false);
    // The ISO surfaces of the tests before hidden.
    for (ISelectable* iso : SelectableManager()->getSelectableList(m_nViewId, m_pCase->getId(), 4, false))
        iso->setVisible(false, false);
    drawer->setFixedSize(400, 400);
    QTRY_COMPARE(drawer->size(), QSize(400, 400));
    m_pWindow->zoomViewToFit(m_nViewId);
    drawer->repaint();
    const SImageCompare picture =
        compareWithReference(drawer->grabFramebuffer(), QStringLiteral("app"), QStringLiteral("curl_arrows"), 8, 400);
    drawer->setMinimumSize(0, 0);
    drawer->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    QVERIFY2(picture.matches, qPrintable(picture.message));
    // The paint computed no field of its own.
    drawer->repaint();
    QCOMPARE(GradientFieldCache().getEntryCount(), entriesAtPaint);
    QVERIFY(m_gui.m_messages.isEmpty());

    block->setVectorVariable(-1, false);
    block->setDisplayType(DisplayType_e(2), false);
    VariableManager()->removeVariable(id);
}

CPlot3DSimulation* TestComputationCancel::blocksCase()
{
    if (m_pBlocks)
        return m_pBlocks;
    const QString grid = m_dir.filePath(QStringLiteral("row.x"));
    const QString q = m_dir.filePath(QStringLiteral("row.q"));
    const QVector<IVector3D> dims(kBlockCount, kBlockDims);
    if (!plot3dfiles::writeGrid(grid, dims, rowNode) || !plot3dfiles::writeQ(q, dims, rowNode, cubeFlow))
        return nullptr;
    auto* blocks = new CPlot3DSimulation;
    SimulationManager()->addSimulation(blocks, m_nViewId);
    if (!blocks->updateComputationalData(gridPack(grid), probed(q), {}, false, false))
        return nullptr;
    m_pBlocks = blocks;
    return blocks;
}

void TestComputationCancel::pickOverManyBlocksIsOneComputation_data()
{
    QTest::addColumn<QString>("pick");
    QTest::addColumn<bool>("cancel");
    for (const char* pick : {"colour", "arrows", "extremes"}) {
        QTest::addRow("%s, cancelled", pick) << QString::fromLatin1(pick) << true;
        QTest::addRow("%s, computed", pick) << QString::fromLatin1(pick) << false;
    }
    // An ISO surface's range over every block and its cut (the ISO tests
    // pick formulas to their end).
    QTest::addRow("iso, cancelled") << QStringLiteral("iso") << true;
}

// A variable picked for many selected blocks, each quick to compute, all of
// them a second or so (the colours' or the arrows' from the toolbar, an
// extreme point's in its dock): one busy window over the whole pick, shown
// after its moment, its progress over the blocks; its Cancel gives the
// window back at once and leaves every block (the point) as it was, else
// every block takes the variable.
void TestComputationCancel::pickOverManyBlocksIsOneComputation()
{
    QFETCH(QString, pick);
    QFETCH(bool, cancel);
    const bool arrows = pick == QLatin1String("arrows");
    const bool extremes = pick == QLatin1String("extremes");
    const bool isoPick = pick == QLatin1String("iso");
    CPlot3DSimulation* blocks = blocksCase();
    QVERIFY(blocks);
    const qint64 simulationId = blocks->getId();
    SimulationManager()->setActiveSimulationId(m_nViewId, simulationId);
    m_pWindow->SlotActiveSimulationChanged();
    const qint64 re = variable(QStringLiteral("RE"), blocks);
    const qint64 velocity = variable(QStringLiteral("Velocity"), blocks);
    QVERIFY(re != -1 && velocity != -1);
    // The colours of a slow formula; the arrows of its gradient, whose
    // field needs the formula's values.
    auto* slow = new CExpressionVariable(simulationId, true);
    slow->setName(QStringLiteral("Slow"));
    slow->m_CandidateIdList = {re};
    QVERIFY(slow->setFormula(slowFormula(QStringLiteral("<RE>"), kBlockTerms), false, false));
    QVERIFY(slow->getIsValid());
    CExpressionVariable* gradient = nullptr;
    if (arrows) {
        gradient = new CExpressionVariable(simulationId, true);
        gradient->setName(QStringLiteral("SlowGradient"));
        gradient->m_CandidateIdList = {slow->getId()};
        QVERIFY(gradient->setFormula(QStringLiteral("grad(<Slow>)"), false, false));
        QVERIFY(gradient->getIsValid());
        QCOMPARE(gradient->getType(), 1);
    }
    const qint64 picked = arrows ? gradient->getId() : slow->getId();
    GradientFieldCache().clear();

    // Every block selected, coloured by RE and with Velocity's arrows;
    // hidden, so that what the command computes is timed, not the paint
    // that reads the faces' values after it.
    QVector<ISelectable*> all;
    for (qint64 item : blocks->getItemIdList(0)) {
        ISelectable* block = blocks->getItem(item, -1)->getMainSelectable(m_nViewId);
        QVERIFY(block);
        block->setVisible(false, false);
        block->setScalarVariable(re, false);
        block->setVectorVariable(velocity, false);
        all << block;
    }
    QCOMPARE(all.size(), kBlockCount);
    // An extreme point reads each block's faces too (the block's own
    // values, read again, are kept).
    const int selected = kBlockCount;
    const QVector<ISelectable*> every = all;
    all.resize(selected);
    SelectableManager()->selectOnly(m_nViewId, simulationId, all);
    // The extreme point of the selected blocks, bound to its dock, on RE.
    auto* extremeDock = m_pWindow->findChild<CExtremeDataDock*>();
    QVERIFY(extremeDock);
    CExtremePointSelectable* extreme = nullptr;
    if (extremes) {
        extremeDock->setViewSimulationId(m_nViewId, simulationId);
        const qint64 point = blocks->createExtremePoint(m_nViewId, true);
        extreme = dynamic_cast<CExtremePointSelectable*>(SelectableManager()->getSelectable(m_nViewId, simulationId, point));
        QVERIFY(extreme);
        QCOMPARE(extremeDock->getExtremePointId(), point);
        QCOMPARE(extreme->getSubjectIdList().size(), selected);
        extreme->setExtremeVariable(re);
        QCOMPARE(extreme->getExtremeValue(1), 1.0 + 3 * 15 + double(selected - 1) * 15);
    }
    // An ISO surface through every block, bound to its dock, at RE = 500.
    auto* isoDock = m_pWindow->findChild<CISOSurfaceDataDock*>();
    QVERIFY(isoDock);
    CISOSurfaceSelectable* iso = nullptr;
    const QString reTop = QString::number(1 + 3 * 15 + (kBlockCount - 1) * 15);
    if (isoPick) {
        isoDock->show();
        isoDock->setViewSimulationId(m_nViewId, simulationId);
        iso = dynamic_cast<CISOSurfaceSelectable*>(SelectableManager()->getSelectable(
            m_nViewId, simulationId, blocks->createISOSurface(m_nViewId, false)));
        QVERIFY(iso);
        iso->setItemIdList(blocks->getItemIdList(0));
        iso->doubleClicked();
        QCOMPARE(isoDock->getISOSurfaceId(), iso->getId());
        QTimer accept;
        accept.setInterval(10);
        connect(&accept, &QTimer::timeout, this, [&] { pickInDialog(re); });
        accept.start();
        QTest::mouseClick(isoDock->m_pVariableB, Qt::LeftButton);
        accept.stop();
        QCOMPARE(iso->getISOVariable(), re);
        QCOMPARE(isoDock->m_pValueMaxE->text(), reTop);
        iso->setISOValue(500.0);
    }

    CSinceCancel sincePressed;
    QSet<QProgressDialog*> windows;
    QString busyLabel;
    int busyMaximum = -1;
    QVector<int> steps;
    QTimer poll;
    poll.setInterval(10);
    connect(&poll, &QTimer::timeout, this, [&] {
        if (pickInDialog(picked))
            return;
        auto* busy = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
        if (!busy || !busy->isVisible() || sincePressed.isValid())
            return;
        windows.insert(busy);
        busyLabel = busy->labelText();
        busyMaximum = busy->maximum();
        if (steps.isEmpty() || steps.last() != busy->value())
            steps << busy->value();
        if (!cancel || steps.size() < 3)
            return;
        if (!pressCancel(busy, sincePressed))
            sincePressed.invalidate();
    });
    poll.start();
    const QList<QAction*> browse = browseActions(m_pWindow.get());
    QCOMPARE(browse.size(), 2);
    auto* toolbar = m_pWindow->findChild<QToolBar*>(QStringLiteral("AnalyzeToolbar"));
    QVERIFY(toolbar);
    QTest::mouseClick(extremes  ? static_cast<QWidget*>(extremeDock->m_pVariableB)
                      : isoPick ? static_cast<QWidget*>(isoDock->m_pVariableB)
                                : toolbar->widgetForAction(browse.at(arrows ? 1 : 0)),
                      Qt::LeftButton);
    const qint64 afterPress = sincePressed.isValid() ? sincePressed.elapsed() : -1;
    poll.stop();

    // One busy window, its progress over the blocks moving.
    QCOMPARE(windows.size(), 1);
    QCOMPARE(busyLabel, arrows ? QStringLiteral("Computing SlowGradient...") : QStringLiteral("Computing Slow..."));
    QCOMPARE(busyMaximum, selected);
    QVERIFY2(steps.size() >= 3 && steps.last() > steps.first(), qPrintable(QString::number(steps.size())));
    QVERIFY(m_gui.m_messages.isEmpty());
    if (cancel) {
        qInfo("the window back %lld ms after Cancel (%lld ms with its waits for a processor)", afterPress,
              sincePressed.wallMs());
        QVERIFY2(afterPress >= 0 && afterPress < kCancelBoundMs, qPrintable(QString::number(afterPress)));
        // No block took the variable; the point keeps RE's places.
        for (ISelectable* block : qAsConst(all)) {
            QCOMPARE(block->getScalarVariable(), re);
            QCOMPARE(block->getVectorVariable(), velocity);
        }
        if (extreme) {
            QCOMPARE(extreme->getExtremeVariable(), re);
            QCOMPARE(extreme->getExtremeValue(1), 1.0 + 3 * 15 + double(selected - 1) * 15);
            QCOMPARE(extremeDock->m_pVariableE->text(), QStringLiteral("RE"));
        }
        // The surface keeps its variable, value and range.
        if (iso) {
            QCOMPARE(iso->getISOVariable(), re);
            QCOMPARE(iso->getISOValue(), 500.0);
            QCOMPARE(isoDock->m_pValueMinE->text(), QStringLiteral("1"));
            QCOMPARE(isoDock->m_pValueMaxE->text(), reTop);
            QCOMPARE(isoDock->m_pVariableE->text(), QStringLiteral("RE"));
        }
    } else if (iso) {
        QCOMPARE(iso->getISOVariable(), picked);
        QCOMPARE(isoDock->m_pVariableE->text(), QStringLiteral("Slow"));
    } else if (extreme) {
        QCOMPARE(extreme->getExtremeVariable(), picked);
        QCOMPARE(extremeDock->m_pVariableE->text(), QStringLiteral("Slow"));
        // The greatest value of the formula of RE: at RE's greatest.
        QVERIFY(extreme->getExtremeValue(1) > extreme->getExtremeValue(0));
    } else {
        for (ISelectable* block : qAsConst(all))
            QCOMPARE(arrows ? block->getVectorVariable() : block->getScalarVariable(), picked);
    }

    if (extreme) {
        extreme->setExtremeVariable(-1);
        SelectableManager()->removeSelectable(extreme, true);
    }
    if (iso) {
        iso->setISOVariable(-1);
        SelectableManager()->removeSelectable(iso, true);
        isoDock->setViewSimulationId(m_nViewId, m_pCase->getId());
    }
    for (ISelectable* block : every) {
        block->setScalarVariable(-1, false);
        block->setVectorVariable(-1, false);
    }
    if (gradient)
        VariableManager()->removeVariable(gradient->getId());
    VariableManager()->removeVariable(slow->getId());
    SimulationManager()->setActiveSimulationId(m_nViewId, m_pCase->getId());
    m_pWindow->SlotActiveSimulationChanged();
}

// A gradient field's inputs, the velocity's parents in the Q file and the
// grid's points, are read by the field's computation on its own thread,
// not on the window's before it starts: the ISO variable q(grad(<Velocity>))
// picked in a case nothing has read yet, every load made on another thread,
// and the range right (a flow turning rigidly about I: q is 0.01 everywhere).
void TestComputationCancel::gradientInputsReadByTheComputation()
{
    const QString grid = m_dir.filePath(QStringLiteral("turning.x"));
    const QString q = m_dir.filePath(QStringLiteral("turning.q"));
    const QVector<IVector3D> dims{IVector3D(48, 40, 32)};
    QVERIFY(plot3dfiles::writeGrid(grid, dims, cubeNode));
    QVERIFY(plot3dfiles::writeQ(q, dims, cubeNode, cubeFlow));
    auto* turning = new CPlot3DSimulation;
    SimulationManager()->addSimulation(turning, m_nViewId);
    QVERIFY(turning->updateComputationalData(gridPack(grid), probed(q), {}, false, false));
    const qint64 simulationId = turning->getId();
    auto* formula = new CExpressionVariable(simulationId, true);
    formula->setName(QStringLiteral("Turning"));
    formula->m_CandidateIdList = {variable(QStringLiteral("Velocity"), turning)};
    QVERIFY(formula->setFormula(QStringLiteral("q(grad(<Velocity>))"), false, false));
    QVERIFY(formula->getIsValid());

    auto* dock = m_pWindow->findChild<CISOSurfaceDataDock*>();
    QVERIFY(dock);
    dock->show();
    dock->setViewSimulationId(m_nViewId, simulationId);
    auto* iso = dynamic_cast<CISOSurfaceSelectable*>(
        SelectableManager()->getSelectable(m_nViewId, simulationId, turning->createISOSurface(m_nViewId, false)));
    QVERIFY(iso);
    iso->setItemIdList(turning->getItemIdList(0));
    iso->doubleClicked();
    QCOMPARE(dock->getISOSurfaceId(), iso->getId());

    std::mutex mutex;
    int loads = 0;
    QVector<IMemoryItem*> loadedHere;
    const QThread* window = QThread::currentThread();
    const QMetaObject::Connection watch = connect(
        MemoryManager(), &CMemoryManager::MemoryItemLoaded, this,
        [&](IMemoryItem* item, qint64) {
            std::lock_guard<std::mutex> lock(mutex);
            ++loads;
            if (QThread::currentThread() == window)
                loadedHere << item;
        },
        Qt::DirectConnection);
    const qint64 id = formula->getId();
    QTimer accept;
    accept.setInterval(10);
    connect(&accept, &QTimer::timeout, this, [&] { pickInDialog(id); });
    accept.start();
    QTest::mouseClick(dock->m_pVariableB, Qt::LeftButton);
    accept.stop();
    disconnect(watch);
    QCOMPARE(iso->getISOVariable(), id);
    QCOMPARE(dock->m_pValueMinE->text(), QStringLiteral("0.01"));
    QCOMPARE(dock->m_pValueMaxE->text(), QStringLiteral("0.01"));
    QVERIFY(m_gui.m_messages.isEmpty());
    // The grid's points and the density and momenta at least; on the
    // window's thread only the hole flags the range's own pass reads.
    std::lock_guard<std::mutex> lock(mutex);
    QVERIFY2(loads >= 5, qPrintable(QString::number(loads)));
    const IVariable* holes = VariableManager()->getHoleVariable(simulationId, POSITION_NODES);
    if (ISolution* flags = holes ? SolutionManager()->getSolution(holes->getId(), simulationId,
                                                                  turning->getItemIdList(0).value(0), -1.0,
                                                                  IVector3D(1, 1, 1), IVector3D(32000, 32000, 32000))
                                 : nullptr) {
        loadedHere.removeAll(dynamic_cast<IMemoryItem*>(flags->getActualSolution()));
        flags->Dispose();
    }
    QCOMPARE(loadedHere.size(), 0);
    iso->setISOVariable(-1);
    VariableManager()->removeVariable(id);
    dock->setViewSimulationId(m_nViewId, m_pCase->getId());
}

// A slow formula picked from the toolbar for the colours of many shown
// blocks: the pick's computation (the colours' range) evaluates the values
// once and keeps them, so that neither the pick nor the paint after it holds
// the window (formerly each paint evaluated the faces' values point by
// point on this thread: seconds); the next time step's values are evaluated
// as a computation before the paint; the colours drawn are those the
// formula gives point by point; and the formula changed, the kept values go
// and the blocks take the new formula's values.
CPlot3DSimulation* TestComputationCancel::seriesCase(const QString& name, QVector<ISelectable*>& all)
{
    // The blocks of the row at two time steps, RE doubled at the second.
    const QString folder = m_dir.filePath(name);
    const QVector<IVector3D> dims(kBlockCount, kBlockDims);
    if (!QDir().mkpath(folder)
        || !plot3dfiles::writeGrid(QDir(folder).filePath(QStringLiteral("grid.x")), dims, rowNode)
        || !plot3dfiles::writeQ(QDir(folder).filePath(QStringLiteral("flow10.q")), dims, rowNode, cubeFlow)
        || !plot3dfiles::writeQ(QDir(folder).filePath(QStringLiteral("flow20.q")), dims, rowNode,
                                [](const DVector3D& p) {
                                    std::array<double, 5> flow = cubeFlow(p);
                                    flow[4] *= 2.0;
                                    return flow;
                                }))
        return nullptr;
    // Imported as the import dialog hands a series over.
    auto* blocks = new CPlot3DSimulation;
    const qint64 simulationId = SimulationManager()->addSimulation(blocks, m_nViewId);
    SimulationManager()->setActiveSimulationId(m_nViewId, simulationId);
    m_pWindow->SlotActiveSimulationChanged();
    const CDataPack q = probed(QDir(folder).filePath(QStringLiteral("flow10.q")));
    if (!q.getParameterBool(QStringLiteral("IsTransient"), true)
        || !blocks->updateComputationalData(gridPack(QDir(folder).filePath(QStringLiteral("grid.x"))), q, {}, true,
                                            false))
        return nullptr;
    const qint64 re = variable(QStringLiteral("RE"), blocks);
    FormulaValuesCache().clear();

    // Every block shown (as its outline), coloured by RE, selected; the
    // other cases' blocks and surfaces hidden.
    for (const CPlot3DSimulation* other : {m_pCase, m_pBlocks})
        if (other)
            for (ISelectable* selectable : SelectableManager()->getSelectableList(m_nViewId, other->getId(), -1, false))
                selectable->setVisible(false, false);
    all.clear();
    for (qint64 item : blocks->getItemIdList(0)) {
        ISelectable* block = blocks->getItem(item, -1)->getMainSelectable(m_nViewId);
        if (!block)
            return nullptr;
        block->setVisible(true, false);
        block->setScalarVariable(re, false);
        all << block;
    }
    SelectableManager()->selectOnly(m_nViewId, simulationId, all);
    if (auto* dock = m_pWindow->findChild<CISOSurfaceDataDock*>())
        dock->hide();
    COpenGLDrawer* drawer = m_pWindow->getOglViewerList().value(0)->m_pOglDrawer;
    drawer->setFixedSize(400, 200);
    QTest::qWaitFor([&] { return drawer->size() == QSize(400, 200); });
    m_pWindow->zoomViewToFit(m_nViewId);
    drawer->repaint();
    return blocks;
}

void TestComputationCancel::colourValuesKeptForThePaint()
{
    QVector<ISelectable*> all;
    CPlot3DSimulation* blocks = seriesCase(QStringLiteral("series"), all);
    QVERIFY(blocks);
    const qint64 simulationId = blocks->getId();
    const qint64 re = variable(QStringLiteral("RE"), blocks);
    QVERIFY(re != -1);
    auto* slow = new CExpressionVariable(simulationId, true);
    slow->setName(QStringLiteral("Slow"));
    slow->m_CandidateIdList = {re};
    // Thrice the other picks' formula: the values along the blocks'
    // outlines alone took the window's thread a second or more.
    QVERIFY(slow->setFormula(slowFormula(QStringLiteral("<RE>"), 3 * kBlockTerms), false, false));
    const qint64 picked = slow->getId();
    QCOMPARE(all.size(), kBlockCount);
    COpenGLDrawer* drawer = m_pWindow->getOglViewerList().value(0)->m_pOglDrawer;
    QCOMPARE(drawer->size(), QSize(400, 200));

    // The longest stretch the window goes without handling its events, from
    // the command to the first paint it awaits (that paint included) and a
    // moment after.
    const auto longestHold = [&](const std::function<void()>& command, const std::function<bool()>& awaited) {
        bool painted = false;
        CEventWatch watch(drawer, [&](QEvent* event) {
            if (event->type() == QEvent::Paint && awaited())
                painted = true;
        });
        QTimer tick;
        tick.setInterval(5);
        connect(&tick, &QTimer::timeout, this, [&] { pickInDialog(picked); });
        CWindowWork work;
        work.start();
        tick.start();
        command();
        work.note();
        QTest::qWaitFor([&] { return painted; }, 20000);
        QTest::qWait(50);
        tick.stop();
        work.stop();
        qInfo("longest hold of the window: %lld ms (%lld ms with its waits for a processor)", work.longestHeldMs(),
              work.longestWallMs());
        return painted ? work.longestHeldMs() : qint64(-1);
    };
    const QList<QAction*> browse = browseActions(m_pWindow.get());
    QCOMPARE(browse.size(), 2);
    auto* toolbar = m_pWindow->findChild<QToolBar*>(QStringLiteral("AnalyzeToolbar"));
    QVERIFY(toolbar);
    const qint64 pickHold = longestHold([&] { QTest::mouseClick(toolbar->widgetForAction(browse.at(0)), Qt::LeftButton); },
                                        [&] { return all.last()->getScalarVariable() == picked; });
    for (ISelectable* block : qAsConst(all))
        QCOMPARE(block->getScalarVariable(), picked);
    QVERIFY(m_gui.m_messages.isEmpty());
    QVERIFY2(pickHold >= 0 && pickHold < kHoldBoundMs,
             qPrintable(QStringLiteral("the pick held the window %1 ms").arg(pickHold)));
    QCOMPARE(FormulaValuesCache().getEntryCount(), kBlockCount);
    const qint64 keptBytes = FormulaValuesCache().getMemoryUsage();

    // The next time step: its values evaluated before its paint.
    const double first = SimulationManager()->getSimulationTimeCode(m_nViewId, simulationId, false);
    const qint64 stepHold = longestHold(
        [&] { SimulationManager()->setSimulationTimeCode(m_nViewId, simulationId, 20.0); },
        [&] { return SimulationManager()->getSimulationTimeCode(m_nViewId, simulationId, false) != first; });
    const double timeCode = SimulationManager()->getSimulationTimeCode(m_nViewId, simulationId, false);
    QVERIFY(timeCode != first);
    QVERIFY2(stepHold >= 0 && stepHold < kHoldBoundMs,
             qPrintable(QStringLiteral("the time step held the window %1 ms").arg(stepHold)));
    // Each block keeps the values of the step shown, not of every step seen.
    QCOMPARE(FormulaValuesCache().getEntryCount(), kBlockCount);
    QCOMPARE(FormulaValuesCache().getMemoryUsage(), keptBytes);
    QVERIFY(m_gui.m_messages.isEmpty());

    // The colours drawn from the kept values are those the formula gives
    // point by point (the values dropped, the next paint evaluates them so):
    // the first block, shaded and framed, for a paint of a moment.
    for (int b = 1; b < all.size(); ++b)
        all.at(b)->setVisible(false, false);
    all.at(0)->setDisplayType(DISPLAY_SHADED, false);
    m_pWindow->zoomViewToFit(m_nViewId);
    const QImage kept = drawer->grabFramebuffer();
    VariableManager()->variableChanged(picked);
    slow->updateDrawables();
    QCOMPARE(FormulaValuesCache().getEntryCount(), 0);
    const QImage evaluated = drawer->grabFramebuffer();
    kept.save(QStringLiteral(ORVEL_BINARY_DIR "/reference-images/kept_formula_colours.png"));
    QVERIFY(kept == evaluated);

    // The formula changed: the blocks take the new values, none kept before.
    QVERIFY(slow->setFormula(QStringLiteral("2*<RE>+1"), false, false));
    slow->updateDrawables();
    const QImage changed = drawer->grabFramebuffer();
    QVERIFY(changed != kept);
    for (qint64 item : {blocks->getItemIdList(0).first(), blocks->getItemIdList(0).last()}) {
        CDisposer disposer;
        auto* values = dynamic_cast<IStructredSolution*>(SolutionManager()->getSolution(
            picked, simulationId, item, timeCode, IVector3D(1, 1, 1), IVector3D(32000, 32000, 32000)));
        auto* reValues = dynamic_cast<IStructredSolution*>(SolutionManager()->getSolution(
            re, simulationId, item, timeCode, IVector3D(1, 1, 1), IVector3D(32000, 32000, 32000)));
        disposer << values << reValues;
        QVERIFY(values && reValues);
        for (const IVector3D& ijk : {IVector3D(1, 1, 1), IVector3D(16, 1, 1), IVector3D(7, 9, 16)})
            QCOMPARE(values->getScalar(ijk), 2 * reValues->getScalar(ijk) + 1);
    }

    drawer->setMinimumSize(0, 0);
    drawer->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    VariableManager()->removeVariable(picked);
    SimulationManager()->removeSimulation(simulationId, m_nViewId);
    SimulationManager()->setActiveSimulationId(m_nViewId, m_pCase->getId());
    m_pWindow->SlotActiveSimulationChanged();
}

namespace {

// The arrays the formula values table keeps, by key.
QHash<SFormulaValuesKey, const double*> keptArrays()
{
    QHash<SFormulaValuesKey, const double*> arrays;
    for (const auto& entry : FormulaValuesCache().entries())
        arrays.insert(entry.first, entry.second.get());
    return arrays;
}

} // namespace

// A formula that colours many shown blocks edited in its dialog (the colour
// variable's Browse, Edit): the new formula's values are evaluated as a
// computation before the views draw them, not by the paint on this thread.
// Its Cancel leaves the formula as it was, the dialog open with the text
// typed and a line that says it was not stored, the blocks on their values
// kept before; OK pressed again stores it. A time step's Cancel (the time
// dock's Next Frame) leaves the view on its step, the dock showing it, and
// the values of that step kept. Each Cancel gives the window back at once
// and nothing after it holds the window. A formula that no longer compiles
// (its parent turned from a scalar to a vector) is edited the same way: the
// Cancel leaves it as it was, the blocks drawn as they were.
void TestComputationCancel::formulaEditAndTimeStepAreComputations_data()
{
    QTest::addColumn<bool>("formerInvalid");
    QTest::newRow("former formula valid") << false;
    QTest::newRow("former formula invalid") << true;
}

void TestComputationCancel::formulaEditAndTimeStepAreComputations()
{
    QFETCH(bool, formerInvalid);
    QVector<ISelectable*> all;
    CPlot3DSimulation* blocks = seriesCase(formerInvalid ? QStringLiteral("invalid") : QStringLiteral("edited"), all);
    QVERIFY(blocks);
    const qint64 simulationId = blocks->getId();
    const qint64 re = variable(QStringLiteral("RE"), blocks);
    QVERIFY(re != -1);
    COpenGLDrawer* drawer = m_pWindow->getOglViewerList().value(0)->m_pOglDrawer;
    const auto cleanup = qScopeGuard([&] {
        drawer->setMinimumSize(0, 0);
        drawer->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        for (const QString& name : {QStringLiteral("Edited"), QStringLiteral("Parent")})
            VariableManager()->removeVariable(variable(name, blocks));
        SimulationManager()->removeSimulation(simulationId, m_nViewId);
        SimulationManager()->setActiveSimulationId(m_nViewId, m_pCase->getId());
        m_pWindow->SlotActiveSimulationChanged();
    });
    // A scalar formula that the invalid row's formula is made of.
    auto* parent = new CExpressionVariable(simulationId, true);
    parent->setName(QStringLiteral("Parent"));
    parent->m_CandidateIdList = {re, variable(QStringLiteral("Velocity"), blocks)};
    QVERIFY(parent->setFormula(QStringLiteral("2*<RE>"), false, false));
    // Quick at first; the edit makes it the slow formula of the paint test.
    auto* edited = new CExpressionVariable(simulationId, true);
    edited->setName(QStringLiteral("Edited"));
    edited->m_CandidateIdList = {re, parent->getId()};
    const QString quick = formerInvalid ? QStringLiteral("<Parent>+<RE>") : QStringLiteral("2*<RE>");
    const QString slow = slowFormula(QStringLiteral("<RE>"), 3 * kBlockTerms);
    QVERIFY(edited->setFormula(quick, false, false));
    if (formerInvalid) {
        // A vector plus a scalar: the formula no longer compiles.
        QVERIFY(parent->setFormula(QStringLiteral("<Velocity>"), false, false));
        QVERIFY(!edited->getIsValid());
    }
    const QList<QAction*> browse = browseActions(m_pWindow.get());
    QCOMPARE(browse.size(), 2);
    auto* toolbar = m_pWindow->findChild<QToolBar*>(QStringLiteral("AnalyzeToolbar"));
    QVERIFY(toolbar);
    // Picked for the blocks' colours, the colour map fitted to its range.
    {
        QTimer accept;
        accept.setInterval(10);
        connect(&accept, &QTimer::timeout, this, [&] { pickInDialog(edited->getId()); });
        accept.start();
        QTest::mouseClick(toolbar->widgetForAction(browse.at(0)), Qt::LeftButton);
        accept.stop();
    }
    for (ISelectable* block : qAsConst(all))
        QCOMPARE(block->getScalarVariable(), edited->getId());
    QCOMPARE(FormulaValuesCache().getEntryCount(), formerInvalid ? 0 : kBlockCount);
    const QString former = edited->getFormula(false, false);
    const QImage before = drawer->grabFramebuffer();
    const QHash<SFormulaValuesKey, const double*> keptBefore = keptArrays();

    // The longest stretch the window goes without handling its events while
    // the command runs and for a moment after it (its paint included).
    const auto holdOf = [&](const std::function<void()>& command) {
        CWindowWork work;
        work.start();
        command();
        work.note();
        // The view drawn again within the moment, as its next expose draws it.
        QTimer::singleShot(0, drawer, [drawer] { drawer->grabFramebuffer(); });
        QTest::qWait(300);
        work.stop();
        qInfo("longest hold of the window: %lld ms (%lld ms with its waits for a processor)", work.longestHeldMs(),
              work.longestWallMs());
        return work.longestHeldMs();
    };
    // Clicks queued, so that the dialog each opens runs outside the poll.
    const auto click = [](QAbstractButton* button) {
        QMetaObject::invokeMethod(button, "click", Qt::QueuedConnection);
    };

    // The formula edited, its busy window's Cancel pressed (or not), the
    // expression dialog then left by its Cancel and the variables' by its.
    struct SEdit
    {
        QString busyLabel;
        qint64 afterPress = -1;
        QString note;
        bool edited = false;
        // The dialog as the Cancel left it.
        SImageCompare look;
    };
    const auto edit = [&](bool cancel) {
        SEdit seen;
        int stage = 0;
        bool pointerAway = false;
        QElapsedTimer settling;
        CSinceCancel sincePressed;
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, this, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* variables = qobject_cast<CVariableDialog*>(modal)) {
                if (stage == 0) {
                    auto* tree = variables->findChild<QTreeWidget*>(QStringLiteral("m_pVariableTree"));
                    const QList<QTreeWidgetItem*> rows = tree->findItems(QStringLiteral("Edited"), Qt::MatchExactly | Qt::MatchRecursive);
                    if (rows.size() != 1)
                        return;
                    tree->setCurrentItem(rows.first());
                    click(variables->findChild<QPushButton*>(QStringLiteral("m_pEditB")));
                    stage = 1;
                } else if (stage == 2 || stage == 3) {
                    // The edit left, stored or not.
                    click(variables->findChild<QPushButton*>(QStringLiteral("m_pCancelB")));
                    stage = 4;
                }
            } else if (auto* expression = qobject_cast<CExpressionDialog*>(modal)) {
                auto* result = expression->findChild<QLabel*>(QStringLiteral("m_pResultT"));
                if (stage == 1) {
                    expression->findChild<QTextEdit*>(QStringLiteral("m_pExpressionT"))->setPlainText(slow);
                    click(expression->findChild<QPushButton*>(QStringLiteral("m_pOKB")));
                    stage = 2;
                } else if (stage == 2 && sincePressed.isValid() && result->text().startsWith(QLatin1String("Not"))) {
                    // Pictured once the dialog is active again, its focus
                    // back, and the pointer, left where the busy window's
                    // Cancel was (over one of its buttons), is off it: the
                    // pointer goes to a point of the screen beside the
                    // dialog. At most two seconds are given to both.
                    if (!pointerAway) {
                        const QRect frame = expression->frameGeometry();
                        const QRect screen = expression->screen()->geometry();
                        for (const QPoint& p : {QPoint(frame.right() + 20, frame.center().y()),
                                                QPoint(frame.left() - 20, frame.center().y()),
                                                QPoint(frame.center().x(), frame.bottom() + 20),
                                                QPoint(frame.center().x(), frame.top() - 20)})
                            if (screen.contains(p)) {
                                QCursor::setPos(p);
                                break;
                            }
                        expression->activateWindow();
                        pointerAway = true;
                        settling.start();
                        return;
                    }
                    if ((!expression->isActiveWindow() || expression->underMouse()) && settling.elapsed() < 2000)
                        return;
                    seen.note = result->text();
                    // The formula typed and the note under it: the rest of
                    // the dialog (focus frames, a hovered button) depends
                    // on the windows other tests show on the same display.
                    auto* typed = expression->findChild<QTextEdit*>(QStringLiteral("m_pExpressionT"));
                    const QRect shown = QRect(typed->mapTo(expression, QPoint(0, 0)), typed->size())
                                        | QRect(result->mapTo(expression, QPoint(0, 0)), result->size());
                    seen.look = compareWithReference(expression->grab(shown).toImage(), QStringLiteral("app"),
                                                     QStringLiteral("formula_edit_cancelled"), 8, 400);
                    // The text typed stays.
                    seen.edited = expression->findChild<QTextEdit*>(QStringLiteral("m_pExpressionT"))->toPlainText()
                                  == slow;
                    click(expression->findChild<QPushButton*>(QStringLiteral("m_pCancelB")));
                    stage = 3;
                }
            } else if (auto* busy = qobject_cast<QProgressDialog*>(modal); busy && busy->isVisible()) {
                seen.busyLabel = busy->labelText();
                if (cancel && !sincePressed.isValid()) {
                    if (!pressCancel(busy, sincePressed))
                        sincePressed.invalidate();
                }
            }
        });
        poll.start();
        QTest::mouseClick(toolbar->widgetForAction(browse.at(0)), Qt::LeftButton);
        poll.stop();
        if (cancel && seen.note.isEmpty() && sincePressed.isValid())
            seen.afterPress = -2;
        return std::make_pair(seen, sincePressed);
    };

    // Cancelled: the formula, the blocks' values and picture as before.
    SEdit cancelled;
    CSinceCancel pressed;
    const qint64 cancelHold = holdOf([&] { std::tie(cancelled, pressed) = edit(true); });
    QCOMPARE(cancelled.busyLabel, QStringLiteral("Computing Edited..."));
    QVERIFY(pressed.isValid());
    QCOMPARE(cancelled.note, QStringLiteral("Not stored: the computation of its values was cancelled. The variable "
                                            "keeps its formula."));
    QVERIFY(cancelled.edited);
    QVERIFY2(cancelled.look.matches, qPrintable(cancelled.look.message));
    QCOMPARE(edited->getFormula(false, false), former);
    QCOMPARE(edited->getIsValid(), !formerInvalid);
    QCOMPARE(keptArrays(), keptBefore);
    for (ISelectable* block : qAsConst(all))
        QCOMPARE(block->getScalarVariable(), edited->getId());
    QVERIFY(drawer->grabFramebuffer() == before);
    QVERIFY(m_gui.m_messages.isEmpty());
    // Nothing after the Cancel evaluates on this thread (the dialogs left,
    // the blocks drawn again).
    QVERIFY2(cancelHold < kHoldBoundMs, qPrintable(QStringLiteral("the cancelled edit held the window %1 ms").arg(cancelHold)));

    // Computed: stored, the blocks' new values kept before the paint.
    const qint64 editHold = holdOf([&] { edit(false); });
    QCOMPARE(edited->getFormula(false, false), slow);
    QCOMPARE(FormulaValuesCache().getEntryCount(), kBlockCount);
    const QImage computed = drawer->grabFramebuffer();
    // (The colour map keeps the range it was fitted to at the pick: of the
    // invalid formula, none the new values reach, so they draw alike.)
    QVERIFY(formerInvalid || computed != before);
    QVERIFY2(editHold < kHoldBoundMs, qPrintable(QStringLiteral("the edit held the window %1 ms").arg(editHold)));
    if (formerInvalid)
        return;

    // The next time step, its Cancel pressed: the step and its values stay.
    auto* timeDock = m_pWindow->findChild<CTimeDock*>();
    QVERIFY(timeDock);
    timeDock->setViewSimulationId(m_nViewId, simulationId);
    auto* timeE = timeDock->findChild<QLineEdit*>(QStringLiteral("m_pTimeCurE"));
    QVERIFY(timeE);
    const double first = SimulationManager()->getSimulationTimeCode(m_nViewId, simulationId, false);
    const QString firstText = timeE->text();
    const QHash<SFormulaValuesKey, const double*> keptAtFirst = keptArrays();
    CSinceCancel sincePressed;
    QString busyLabel;
    QTimer poll;
    poll.setInterval(10);
    connect(&poll, &QTimer::timeout, this, [&] {
        auto* busy = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
        if (!busy || !busy->isVisible() || sincePressed.isValid())
            return;
        busyLabel = busy->labelText();
        if (!pressCancel(busy, sincePressed))
            sincePressed.invalidate();
    });
    qint64 afterPress = -1;
    const qint64 stepHold = holdOf([&] {
        poll.start();
        QTest::mouseClick(timeDock->findChild<QPushButton*>(QStringLiteral("m_pForwardB")), Qt::LeftButton);
        afterPress = sincePressed.isValid() ? sincePressed.elapsed() : -1;
        poll.stop();
    });
    QCOMPARE(busyLabel, QStringLiteral("Computing Edited..."));
    qInfo("the window back %lld ms after the time step's Cancel (%lld ms with its waits for a processor)",
          afterPress, sincePressed.wallMs());
    QVERIFY2(afterPress >= 0 && afterPress < kCancelBoundMs, qPrintable(QString::number(afterPress)));
    QCOMPARE(SimulationManager()->getSimulationTimeCode(m_nViewId, simulationId, false), first);
    QCOMPARE(timeE->text(), firstText);
    QCOMPARE(keptArrays(), keptAtFirst);
    QVERIFY(drawer->grabFramebuffer() == computed);
    QVERIFY2(stepHold < kHoldBoundMs,
             qPrintable(QStringLiteral("the cancelled time step held the window %1 ms").arg(stepHold)));
    QVERIFY(m_gui.m_messages.isEmpty());
}

int main(int argc, char** argv)
{
    CApplication application(argc, argv);
    TestComputationCancel test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_gl_computationcancel.moc"
