// The main window's restart files, display-state export, screenshot command
// and simulation tabs on Plot3D cases imported from real files (an annular
// duct of two blocks): a simulation restart read back with and without data,
// a three-pane complete restart walked by an independent decoder and read
// back onto the same panes (the pane left after closing the second drawn
// against a reference image), damaged and newer files refused with nothing
// changed, the exported display file read by jq, the screenshot against a
// reference image, closing and switching tabs, and a saved case written to a
// complete restart, closed and loaded back from its files with its display
// and camera.
#include "analysis/analyzeitem.h"
#include "analysis/analyzeitemmanager.h"
#include "analysis/analyzeitempropertydock.h"
#include "app/itempanel.h"
#include "app/mainwindow.h"
#include "app/modulefactories.h"
#include "app/tabwidget.h"
#include "analysis/analyzeitemviewer.h"
#include "dialogs/screenshotdialog.h"
#include "dialogs/support/modalanswer.h"
#include "support/boxcatcher.h"
#include "io/dataservices.h"
#include "model/gridmanager.h"
#include "model/grid.h"
#include "core/disposer.h"
#include "modules/plot3d/plot3dsimulation.h"
#include "modules/plot3d/support/importfixtures.h"
#include "modules/plot3d/support/plot3dfiles.h"
#include "selectables/selectablemanager.h"
#include "simulation/drawable.h"
#include "simulation/layoutbytes.h"
#include "simulation/restartfile.h"
#include "simulation/selectable.h"
#include "simulation/modulemanager.h"
#include "simulation/simulationmanager.h"
#include "support/recordingdocumentgui.h"
#include "support/widgetimage.h"
#include "support/ductcase.h"
#include "support/windowfixture.h"
#include "views/oglviewer.h"
#include "views/opengldrawer.h"

#include <QAction>
#include <QFileDialog>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSplitter>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <memory>

namespace tst_gl_restarttabs {

using namespace ductcase;
using namespace plot3dimport;

namespace
{

std::array<double, 5> swirl(const DVector3D& p)
{
    const double r = std::hypot(p.x, p.y);
    const double u = -120.0 * p.y;
    const double v = 120.0 * p.x;
    const double rho = 1.2 + 0.2 * (r - 1.0);
    const double pressure = 1.0e5 * (1.0 + 0.1 * p.z);
    return {rho, rho * u, rho * v, 0.0, pressure / 0.4 + 0.5 * rho * (u * u + v * v)};
}

QAction* action(CMainWindow& window, const QString& text)
{
    for (QAction* a : window.getActionList()) {
        if (a->text() == text)
            return a;
    }
    return nullptr;
}

// Answers the file dialog with the path.
std::function<void(QWidget*)> chooseFile(const QString& path, QString* proposed = nullptr)
{
    return [path, proposed](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog) {
            modal->close();
            return;
        }
        if (proposed)
            *proposed = dialog->selectedFiles().value(0);
        selectFileAsTyped(dialog, path);
        QMetaObject::invokeMethod(dialog, "accept");
    };
}

// Triggers the action while a file dialog is answered with the path; the
// message box that follows, if any, is closed and recorded.
struct SRun
{
    bool askedForFile = false;
    QString title;
    QString text;
    QString proposed;
};

SRun runWithFile(QAction* command, const QString& path)
{
    SRun run;
    CModalAnswer file(chooseFile(path, &run.proposed));
    QTimer followUp;
    followUp.setInterval(10);
    QObject::connect(&followUp, &QTimer::timeout, [&]() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        run.title = box->windowTitle();
        run.text = box->text();
        box->close();
    });
    followUp.start();
    command->trigger();
    QCoreApplication::processEvents();
    run.askedForFile = file.m_answered;
    return run;
}

QString hexHead(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.read(8).toHex()) : QString();
}

bool sameCamera(const SCamera& a, const SCamera& b)
{
    return qFuzzyCompare(a.viewMatrix, b.viewMatrix) && a.viewSize == b.viewSize && a.viewCenter == b.viewCenter;
}

// The same splitter tree and panes; the splitters may round a size by a pixel.
bool sameNode(const SLayoutNode& a, const SLayoutNode& b)
{
    if (a.orientation != b.orientation || a.sizes.size() != b.sizes.size() || a.children.size() != b.children.size()
        || a.leaves.size() != b.leaves.size())
        return false;
    for (int i = 0; i < a.sizes.size(); ++i)
        if (std::abs(a.sizes[i] - b.sizes[i]) > 2)
            return false;
    for (int i = 0; i < a.leaves.size(); ++i) {
        const SLayoutLeaf& x = a.leaves[i];
        const SLayoutLeaf& y = b.leaves[i];
        if (x.kind != y.kind || x.viewIndex != y.viewIndex || x.viewId != y.viewId || x.lastValue != y.lastValue)
            return false;
    }
    for (int i = 0; i < a.children.size(); ++i)
        if (!sameNode(a.children[i], b.children[i]))
            return false;
    return true;
}

bool sameTree(const QByteArray& a, const QByteArray& b)
{
    SLayoutNode x;
    SLayoutNode y;
    return CLayoutBytes::read(a, x) && CLayoutBytes::read(b, y) && sameNode(x, y);
}

} // namespace

class TestRestartTabs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void simulationRestartWithDisplayOnly();
    void displayOnlyOfAnotherModule();
    void refusedSimulationRestartsChangeNothing_data();
    void refusedSimulationRestartsChangeNothing();
    void filesOfAnotherKindJudgedByTheirHead_data();
    void filesOfAnotherKindJudgedByTheirHead();
    void threePaneCompleteRestart();
    void screenshotOfTheActiveView();
    void exportedDisplayFile();
    void exportNamedLikeADataFile();
    void closingTabs_data();
    void closingTabs();
    void closeAnswers();
    void removedThroughTheRegistry();
    void exportsOfACaseThatCloses_data();
    void exportsOfACaseThatCloses();
    void switchingTabsChangesOnlyThatView();
    void copiesOfACaseToldApart();
    void completeRestartWithData();

private:
    // A new case from the duct files in its own folder, shown in the view.
    CPlot3DSimulation* openCase(const QString& name, qint64 viewId);
    COglViewer* pane() const { return m_pWindow->getOglViewer(m_pWindow->getActiveViewIndex()); }
    QVector<ISelectable*> faces(qint64 simulationId) const
    {
        return SelectableManager()->getSelectableList(m_nViewId, simulationId, 8, false);
    }
    // The case's display once the pane has drawn what waited for a frame.
    // A draw prepares the drawables it shows, and their saved bytes carry
    // what it found and did: the value range, the revision of their lists.
    // A reference taken before would differ from any save after the next
    // frame, whenever the machine's load lets that come.
    QByteArray drawnDisplay() const
    {
        COpenGLDrawer* drawer = pane()->m_pOglDrawer;
        const qint64 paints = drawer->m_nPaintCount;
        drawer->Redraw(false);
        if (!QTest::qWaitFor([&] { return drawer->m_nPaintCount > paints && !drawer->hasListsLeft(); }, 30000))
            return QByteArray();
        return m_pCase->saveDispToByteArray(m_nViewId);
    }
    QVector<bool> visibility(qint64 simulationId) const
    {
        QVector<bool> shown;
        for (ISelectable* face : faces(simulationId))
            shown.append(face->getVisible(false));
        return shown;
    }
    CTabWidget* tabs() const { return m_pWindow->findChild<CTabWidget*>(QStringLiteral("m_pSimulationTabList")); }
    // Closes every tab of the view as the user would, answering "Close".
    void closeAllTabs()
    {
        while (tabs()->m_pTabBar->m_listSimulationId.value(0, -1) != -1) {
            m_gui.m_closeAnswers = {IDocumentGui::CLOSE_CLOSE};
            emit tabs()->tabCloseRequested(0);
        }
    }

    QTemporaryDir m_config;
    QTemporaryDir m_dir;
    CRecordingDocumentGui m_gui;
    std::unique_ptr<CMainWindow> m_pWindow;
    CPlot3DSimulation* m_pCase = nullptr;
    qint64 m_nViewId = -1;
};

void TestRestartTabs::initTestCase()
{
    QVERIFY(m_config.isValid() && m_dir.isValid());
    installProgramModules(m_config.path(), &m_gui);
    CItemPanel::installItemPanelCreator();
    m_pWindow = showMainWindow(QSize(1100, 800));
    QVERIFY(QTest::qWaitForWindowExposed(m_pWindow.get()));
    m_nViewId = m_pWindow->getActiveViewId();
    m_pCase = openCase(QStringLiteral("duct"), m_nViewId);
    QVERIFY(m_pCase);
    // The item panel's wider first row widens its dock: the window's layout
    // settles before a test stores a view's camera.
    QTest::qWait(50);
}

void TestRestartTabs::cleanupTestCase()
{
    m_pWindow.reset();
    const QVector<qint64> views = SimulationManager()->getViewIdList();
    for (qint64 view : views)
        SimulationManager()->removeView(view);
    IDocumentGui::install(nullptr);
}

CPlot3DSimulation* TestRestartTabs::openCase(const QString& name, qint64 viewId)
{
    const QString folder = m_dir.filePath(name);
    QDir().mkpath(folder);
    const QString grid = folder + QStringLiteral("/duct.x");
    const QString q = folder + QStringLiteral("/duct.q");
    if (!plot3dfiles::writeGrid(grid, kDims, ductNode) || !plot3dfiles::writeQ(q, kDims, ductNode, swirl))
        return nullptr;
    auto* simulation = new CPlot3DSimulation;
    SimulationManager()->addSimulation(simulation, viewId);
    if (!simulation->updateComputationalData(gridPack(grid), probed(q), {}, false, false))
        return nullptr;
    simulation->setName(name);
    // Saved as a case file: a complete restart brings a case back through it.
    if (!ModuleManager()->getModule(MODULE_PLOT3D)->startSaveSimulation(folder + QStringLiteral("/case.orvel"),
                                                                         simulation->getId()))
        return nullptr;
    SimulationManager()->setActiveSimulationId(viewId, simulation->getId());
    m_pWindow->SlotActiveSimulationChanged();
    return simulation;
}

void TestRestartTabs::simulationRestartWithDisplayOnly()
{
    ISelectable* face = faces(m_pCase->getId()).value(0);
    QVERIFY(face);
    // The faces wait to be prepared and drawn again, as those of a case just
    // opened do: the file is written after the chooser's events have drawn them.
    for (ISelectable* each : faces(m_pCase->getId()))
        for (IDrawable* drawable : each->getDrawableList(false))
            drawable->refresh();
    face->setVisible(false, false);
    m_pWindow->SlotAlignYPositive();
    const SCamera stored = pane()->getCamera();
    const QByteArray display = drawnDisplay();
    QVERIFY(!display.isEmpty());

    // A name without the suffix gets it; the file starts with version 1.7.
    const QString path = m_dir.filePath(QStringLiteral("case"));
    SRun run = runWithFile(action(*m_pWindow, QStringLiteral("Simulation")), path);
    QVERIFY(run.askedForFile);
    QVERIFY(run.title.isEmpty());
    QCOMPARE(hexHead(path + QStringLiteral(".srst")), QStringLiteral("3ffb333333333333"));
    QByteArray file;
    SSimulationRestart written;
    QVERIFY(CRestartFile::readFile(path + QStringLiteral(".srst"), file));
    QCOMPARE(CRestartFile::readSimulation(file, written), CRestartFile::READ_OK);
    QCOMPARE(written.display, display);

    face->setVisible(true, false);
    m_pWindow->SlotAlignZNegative();
    QVERIFY(!sameCamera(pane()->getCamera(), stored));
    run = runWithFile(action(*m_pWindow, QStringLiteral("Simulation (Display only)")), path + QStringLiteral(".srst"));
    QVERIFY(run.askedForFile);
    QVERIFY2(run.title.isEmpty(), qPrintable(run.title + ": " + run.text));
    QVERIFY(!face->getVisible(false));
    QCOMPARE(m_pCase->saveDispToByteArray(m_nViewId), display);
    QVERIFY(sameCamera(pane()->getCamera(), stored));
    QCOMPARE(SimulationManager()->getActiveSimulationId(m_nViewId), m_pCase->getId());
    face->setVisible(true, false);
}

void TestRestartTabs::displayOnlyOfAnotherModule()
{
    SSimulationRestart other;
    other.moduleType = 2; // a Selka case
    other.identification = "elsewhere";
    other.pane = pane()->saveToByteArray();
    const QString path = m_dir.filePath(QStringLiteral("selka.srst"));
    QVERIFY(CRestartFile::writeFile(path, CRestartFile::writeSimulation(other)));
    const QByteArray display = drawnDisplay();
    QVERIFY(!display.isEmpty());
    const SRun run = runWithFile(action(*m_pWindow, QStringLiteral("Simulation (Display only)")), path);
    QCOMPARE(run.title, QStringLiteral("Invalid Simulation"));
    QCOMPARE(run.text, QStringLiteral("The selected file contains a simulation of a different module than the current "
                                      "active simulation"));
    QCOMPARE(m_pCase->saveDispToByteArray(m_nViewId), display);
}

void TestRestartTabs::refusedSimulationRestartsChangeNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("cut");
    QTest::addColumn<bool>("newer");
    QTest::addColumn<QString>("warning");
    for (const QString kind : {QStringLiteral("srst"), QStringLiteral("crst")}) {
        const QString title = kind == QStringLiteral("srst") ? QStringLiteral("Simulation Restart File")
                                                             : QStringLiteral("Complete Restart File");
        QTest::newRow(qPrintable(kind + ", version 1.8")) << kind << 0 << true << QString();
        for (int cut : {1, 9, 40, 200, -1})
            QTest::newRow(qPrintable(QStringLiteral("%1, cut %2").arg(kind).arg(cut))) << kind << cut << false << title;
    }
}

void TestRestartTabs::refusedSimulationRestartsChangeNothing()
{
    QFETCH(QString, kind);
    QFETCH(int, cut);
    QFETCH(bool, newer);
    QFETCH(QString, warning);
    const bool complete = kind == QStringLiteral("crst");
    const QString whole = m_dir.filePath(QStringLiteral("whole.") + kind);
    // The file dialog would ask before replacing it.
    QFile::remove(whole);
    QVERIFY(runWithFile(action(*m_pWindow, complete ? QStringLiteral("Complete") : QStringLiteral("Simulation")), whole)
                .askedForFile);
    QByteArray bytes;
    QVERIFY(CRestartFile::readFile(whole, bytes));
    if (newer) {
        QDataStream stream(&bytes, QIODevice::ReadWrite);
        stream << 1.8;
    } else {
        bytes.chop(cut > 0 ? bytes.size() - cut : 1);
    }
    const QString path = m_dir.filePath(QStringLiteral("broken.") + kind);
    QVERIFY(CRestartFile::writeFile(path, bytes));

    const QByteArray display = drawnDisplay();
    QVERIFY(!display.isEmpty());
    const QByteArray layout = m_pWindow->saveSplitterList(m_pWindow->getViewSplitter());
    COglViewer* first = m_pWindow->getOglViewerList().first();
    const QByteArray camera = pane()->saveToByteArray();
    const QString command =
        complete ? QStringLiteral("Complete (Data and Display)") : QStringLiteral("Simulation (Data and Display)");
    const SRun run = runWithFile(action(*m_pWindow, command), path);
    QCOMPARE(run.title, warning);
    QCoreApplication::processEvents();
    QCOMPARE(m_pCase->saveDispToByteArray(m_nViewId), display);
    QCOMPARE(m_pWindow->saveSplitterList(m_pWindow->getViewSplitter()), layout);
    QCOMPARE(m_pWindow->getOglViewerList().first(), first);
    QCOMPARE(pane()->saveToByteArray(), camera);
    QCOMPARE(SimulationManager()->getActiveSimulationId(m_nViewId), m_pCase->getId());
}

void TestRestartTabs::filesOfAnotherKindJudgedByTheirHead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("reason");
    for (const QString kind : {QStringLiteral("srst"), QStringLiteral("crst")}) {
        const QString wanted = kind == QStringLiteral("srst") ? QStringLiteral("a simulation restart file")
                                                              : QStringLiteral("a complete restart file");
        QTest::newRow(qPrintable(kind + ", empty")) << kind << "empty" << "the file is empty";
        QTest::newRow(qPrintable(kind + ", 64 MiB of zero bytes"))
            << kind << "zeros" << "its first 8 bytes hold no restart file version";
        QTest::newRow(qPrintable(kind + ", a CGNS file")) << kind << "cgns" << "it is a CGNS file, not " + wanted;
    }
}

void TestRestartTabs::filesOfAnotherKindJudgedByTheirHead()
{
    QFETCH(QString, kind);
    QFETCH(QString, file);
    QFETCH(QString, reason);
    const bool complete = kind == QStringLiteral("crst");
    const QString path = m_dir.filePath(QStringLiteral("other-%1.%2").arg(file, kind));
    QFile::remove(path);
    if (file == QLatin1String("cgns")) {
        QVERIFY(QFile::copy(QStringLiteral(ORVEL_TESTDATA_DIR "/cgns/multi.cgns"), path));
    } else {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // Sparse: read whole, it would take the memory its size asks for.
        if (file == QLatin1String("zeros"))
            QVERIFY(out.resize(64LL << 20));
    }
    const QByteArray display = drawnDisplay();
    QVERIFY(!display.isEmpty());
    const QString command =
        complete ? QStringLiteral("Complete (Data and Display)") : QStringLiteral("Simulation (Data and Display)");
    const SRun run = runWithFile(action(*m_pWindow, command), path);
    QCOMPARE(run.title, complete ? QStringLiteral("Complete Restart File") : QStringLiteral("Simulation Restart File"));
    QCOMPARE(run.text, QStringLiteral("The selected file is not %1 and was not read\n%2: %3")
                           .arg(complete ? QStringLiteral("a complete restart file")
                                         : QStringLiteral("a simulation restart file"),
                                QDir::toNativeSeparators(path), reason));
    QCOMPARE(m_pCase->saveDispToByteArray(m_nViewId), display);
    QFile::remove(path);
}

void TestRestartTabs::threePaneCompleteRestart()
{
    COglViewer* first = m_pWindow->getOglViewerList().first();
    const qint64 firstIndex = first->m_nViewIndex;
    m_pWindow->SlotViewerSplit(firstIndex, Qt::Horizontal, VIEW_SPLIT_INSTANCE, 0);
    COglViewer* second = m_pWindow->getOglViewerList().last();
    QCOMPARE(second->m_nViewId, m_nViewId);
    m_pWindow->SlotViewerSplit(second->m_nViewIndex, Qt::Vertical, VIEW_SPLIT_PLOTTER, 0);
    QCOMPARE(m_pWindow->getAnalyzeItemViewerList().size(), 1);
    const qint64 tableId = m_pWindow->getAnalyzeItemViewerList().first()->getAnalyzeItemId();
    QVERIFY(AnalyzeItemManager()->getAnalyzeItem(tableId));
    // The new pane's table opened in the property dock; closed again, the
    // views keep the window's width.
    m_pWindow->findChild<CAnalyzeItemPropertyDock*>()->on_m_pCloseB_clicked();
    m_pWindow->SlotViewerActivated(second->m_nViewIndex, true);
    m_pWindow->SlotAlignXNegative();
    m_pWindow->SlotViewerActivated(firstIndex, true);
    m_pWindow->SlotAlignZPositive();
    QCoreApplication::processEvents();
    const SCamera firstCamera = first->getCamera();
    const SCamera secondCamera = second->getCamera();
    QVERIFY(!sameCamera(firstCamera, secondCamera));
    ISelectable* face = faces(m_pCase->getId()).value(1);
    face->setVisible(false, false);
    const QVector<bool> shown = visibility(m_pCase->getId());
    const QByteArray layout = m_pWindow->saveSplitterList(m_pWindow->getViewSplitter());
    const qint64 nextIndex = m_pWindow->getNextViewIndex();

    const QString path = m_dir.filePath(QStringLiteral("three.crst"));
    QVERIFY(runWithFile(action(*m_pWindow, QStringLiteral("Complete")), path).askedForFile);
    QCOMPARE(hexHead(path), QStringLiteral("3ffb333333333333"));

    // The independent decoder's walk against the layout.
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(ORVEL_SOURCE_DIR "/tests/app/decode_crst.py"), path});
    QVERIFY(python.waitForFinished(30000));
    QCOMPARE(python.exitCode(), 0);
    const QJsonObject walk = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    QCOMPARE(walk.value("version").toDouble(), 1.7);
    QCOMPARE(walk.value("nextPaneId").toInt(), int(nextIndex));
    QCOMPARE(walk.value("viewIds").toArray(), QJsonArray{double(m_nViewId)});
    QCOMPARE(walk.value("viewSimulationCounts").toArray(), QJsonArray{1});
    QCOMPARE(walk.value("paneBytes").toArray().size(), 2);
    // The pane's item is saved by its identification.
    const QJsonArray items = walk.value("analysisItems").toArray();
    QCOMPARE(items.size(), 1);
    QCOMPARE(items.at(0).toString(),
             QString::fromLatin1(AnalyzeItemManager()->getAnalyzeItem(tableId)->saveIdentification().toHex()));
    const QJsonObject root = walk.value("layout").toObject();
    QCOMPARE(root.value("orientation").toInt(), int(Qt::Horizontal));
    const QJsonArray halves = root.value("children").toArray();
    QCOMPARE(halves.size(), 2);
    const QJsonObject left = halves.at(0).toObject().value("panes").toArray().at(0).toObject();
    QCOMPARE(left.value("kind").toInt(), 0);
    QCOMPARE(left.value("paneId").toInt(), int(firstIndex));
    QCOMPARE(left.value("viewId").toInt(), int(m_nViewId));
    const QJsonObject right = halves.at(1).toObject();
    QCOMPARE(right.value("orientation").toInt(), int(Qt::Vertical));
    const QJsonArray lower = right.value("children").toArray();
    QCOMPARE(lower.at(0).toObject().value("panes").toArray().at(0).toObject().value("paneId").toInt(),
             int(second->m_nViewIndex));
    QCOMPARE(lower.at(1).toObject().value("panes").toArray().at(0).toObject().value("kind").toInt(), 2);

    // Another layout and display, then the file read back.
    m_pWindow->SlotViewerClose(m_pWindow->getAnalyzeItemViewerList().first()->m_nViewIndex);
    m_pWindow->SlotViewerClose(second->m_nViewIndex);
    QCoreApplication::processEvents();
    face->setVisible(true, false);
    m_pWindow->SlotAlignYNegative();
    QCOMPARE(m_pWindow->getOglViewerList().size(), 1);

    const SRun run = runWithFile(action(*m_pWindow, QStringLiteral("Complete (Display only)")), path);
    QVERIFY2(run.title.isEmpty(), qPrintable(run.title + ": " + run.text));
    QCoreApplication::processEvents();
    QVERIFY(sameTree(m_pWindow->saveSplitterList(m_pWindow->getViewSplitter()), layout));
    QCOMPARE(m_pWindow->getOglViewerList().size(), 2);
    QCOMPARE(m_pWindow->getAnalyzeItemViewerList().size(), 1);
    QCOMPARE(m_pWindow->getOglViewerList().first(), first);
    // The directions of view; the new pane fits its size to its own shape.
    QVERIFY(qFuzzyCompare(first->getCamera().viewMatrix, firstCamera.viewMatrix));
    QVERIFY(qFuzzyCompare(m_pWindow->getOglViewerList().at(1)->getCamera().viewMatrix, secondCamera.viewMatrix));
    QCOMPARE(SimulationManager()->getSimulation(m_pCase->getId()), m_pCase);
    QCOMPARE(SimulationManager()->getActiveSimulationId(m_nViewId), m_pCase->getId());
    // The view's selectables are made anew and given the stored display.
    QCOMPARE(visibility(m_pCase->getId()), shown);
    QCOMPARE(m_pWindow->getActiveViewIndex(), firstIndex);

    // Back to one pane: the pane that stays draws the case. The faces made
    // anew met a paint for a camera change first; drawn unprepared they kept
    // empty display lists and the pane stayed blank.
    m_pWindow->SlotViewerClose(m_pWindow->getAnalyzeItemViewerList().first()->m_nViewIndex);
    m_pWindow->SlotViewerClose(m_pWindow->getOglViewerList().at(1)->m_nViewIndex);
    QCoreApplication::processEvents();
    QCOMPARE(m_pWindow->getOglViewerList().size(), 1);
    m_pWindow->SlotAlignZPositive();
    m_pWindow->SlotZoomToFit();
    // Past the moment the pivot marker shows after a turn.
    QTest::qWait(400);
    const QString failure =
        checkWidgetImage(pane()->m_pOglDrawer->grabFramebuffer(), "app", "restart-remaining-pane", 24, 400);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    for (ISelectable* each : faces(m_pCase->getId()))
        each->setVisible(true, false);
}

void TestRestartTabs::exportedDisplayFile()
{
    if (!jqPresent())
        QFAIL("jq is needed to read the exported display file");
    const QString directory = m_pCase->getDirectory();
    // The proposed name: the folder, the time, "~display.disp".
    const QString chosen = m_dir.filePath(QStringLiteral("exported"));
    SRun run = runWithFile(action(*m_pWindow, QStringLiteral("Display State")), chosen);
    QVERIFY(run.askedForFile);
    QVERIFY2(QRegularExpression(QStringLiteral("^%1/\\d{4}-\\d\\d-\\d\\d~\\d\\d-\\d\\d-\\d\\d~display\\.disp$")
                                    .arg(QRegularExpression::escape(directory)))
                 .match(run.proposed)
                 .hasMatch(),
             qPrintable(run.proposed));
    const QString path = chosen + QStringLiteral(".disp");
    QCOMPARE(run.title, QStringLiteral("Export Display State"));
    QCOMPARE(run.text, QStringLiteral("Display state exported successfully to %1").arg(path));
    QCOMPARE(jq(QStringLiteral("keys"), path),
             QStringLiteral("[\"userCustomSettings\",\"version\",\"viewer\",\"viewportDisp\"]"));
    QCOMPARE(jq(QStringLiteral(".version"), path), QStringLiteral("1"));
    QCOMPARE(jq(QStringLiteral("has(\"disp\")"), path), QStringLiteral("false"));
    QCOMPARE(jq(QStringLiteral(".viewer | has(\"camera\")"), path), QStringLiteral("true"));

    // Without a folder the name starts with the separator.
    m_pCase->setParameter(QStringLiteral("Directory"), QString(), QString());
    run = runWithFile(action(*m_pWindow, QStringLiteral("Display State")), m_dir.filePath(QStringLiteral("x.DISP")));
    m_pCase->setParameter(QStringLiteral("Directory"), directory, QString());
    QVERIFY2(QRegularExpression(QStringLiteral("^/\\d{4}-[^/]*~display\\.disp$")).match(run.proposed).hasMatch(),
             qPrintable(run.proposed));
    QVERIFY(QFileInfo::exists(m_dir.filePath(QStringLiteral("x.DISP"))));
}

// The name of a data file typed in the export's real file dialog: the
// display goes to that name with ".disp" added, and the question whether
// to replace a file is asked of that file, not of the data file, which
// stays as it was.
void TestRestartTabs::exportNamedLikeADataFile()
{
    const QString data = m_dir.filePath(QStringLiteral("sample.x"));
    {
        QFile grid(data);
        QVERIFY(grid.open(QIODevice::WriteOnly));
        grid.write("the grid's bytes");
    }
    const QString written = data + QStringLiteral(".disp");
    QFile::remove(written);
    for (const bool again : {false, true}) {
        CModalAnswer file(chooseFile(data));
        CBoxCatcher boxes(QMessageBox::Yes);
        action(*m_pWindow, QStringLiteral("Display State"))->trigger();
        QCoreApplication::processEvents();
        QVERIFY(file.m_answered);
        QStringList expected;
        if (again)
            expected << QStringLiteral("sample.x.disp already exists.\nDo you want to replace it?");
        expected << QStringLiteral("Display state exported successfully to %1").arg(written);
        QCOMPARE(boxes.m_texts, expected);
        QFile grid(data);
        QVERIFY(grid.open(QIODevice::ReadOnly));
        QCOMPARE(grid.readAll(), QByteArray("the grid's bytes"));
        QCOMPARE(jq(QStringLiteral(".version"), written), QStringLiteral("1"));
    }
}

void TestRestartTabs::screenshotOfTheActiveView()
{
    m_pWindow->SlotAlignZPositive();
    m_pWindow->SlotZoomToFit();
    QCoreApplication::processEvents();
    const QString path = m_dir.filePath(QStringLiteral("shot"));
    QSize entire;
    QSize active;
    bool saved = false;
    CModalAnswer dialog([&](QWidget* window) {
        auto* screenshot = qobject_cast<CScreenshotDialog*>(window);
        if (!screenshot) {
            window->close();
            return;
        }
        entire = screenshot->m_entireWindowSize;
        active = screenshot->m_activeViewSize;
        CModalAnswer file(chooseFile(path));
        file.ignore(screenshot);
        screenshot->m_pSaveImageB->click();
        saved = file.m_answered;
        screenshot->m_pCloseB->click();
    });
    action(*m_pWindow, QStringLiteral("Screenshot"))->trigger();
    QVERIFY(dialog.m_answered && saved);
    QCOMPARE(entire, m_pWindow->size());
    // The active view's size is its drawing surface's, which the image shows.
    QCOMPARE(active, pane()->m_pOglDrawer->size());
    const QImage image(path + QStringLiteral(".png"));
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), active);
    const QString failure = checkWidgetImage(image, "app", "screenshot-restart-active-view", 24, 400);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

void TestRestartTabs::closingTabs_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("activeTab");
    QTest::newRow("position 2 of 4 activates position 1") << 2 << 1;
    QTest::newRow("position 1 of 3 activates position 0") << 1 << 0;
    QTest::newRow("position 0 of 2 activates position 0") << 0 << 0;
    QTest::newRow("the only tab leaves none active") << 0 << -1;
}

void TestRestartTabs::closingTabs()
{
    QFETCH(int, index);
    QFETCH(int, activeTab);
    // The first row opens three more cases beside the duct.
    static bool opened = false;
    if (!opened) {
        opened = true;
        for (const char* name : {"second", "third", "fourth"})
            QVERIFY(openCase(QLatin1String(name), m_nViewId));
    }
    QVector<qint64> ids = tabs()->m_pTabBar->m_listSimulationId;
    QVERIFY(index < ids.size());
    const qint64 closed = ids.takeAt(index);
    m_gui.m_closeAnswers = {IDocumentGui::CLOSE_CLOSE};
    emit tabs()->tabCloseRequested(index);
    QVERIFY(!SimulationManager()->getSimulation(closed));
    QCOMPARE(tabs()->m_pTabBar->m_listSimulationId, ids.isEmpty() ? QVector<qint64>{-1} : ids);
    const qint64 expected = activeTab < 0 ? -1 : ids.at(activeTab);
    QCOMPARE(SimulationManager()->getActiveSimulationId(m_nViewId), expected);
    if (activeTab >= 0)
        QCOMPARE(tabs()->currentIndex(), activeTab);
    else
        QCOMPARE(tabs()->tabText(0), QStringLiteral("No Simulation"));
}

void TestRestartTabs::closeAnswers()
{
    // The "No Simulation" tab ignores its close button.
    QCOMPARE(tabs()->count(), 1);
    m_gui.m_asked.clear();
    emit tabs()->tabCloseRequested(0);
    QVERIFY(m_gui.m_asked.isEmpty());

    CPlot3DSimulation* first = openCase(QStringLiteral("kept"), m_nViewId);
    QVERIFY(first);
    // A face hidden as a display command hides it: the close asks about the
    // changed display.
    ISelectable* face = faces(first->getId()).value(0);
    first->startAction();
    face->setVisible(false, false);
    first->endAction(false);
    // Cancel keeps the tab and the case.
    m_gui.m_closeAnswers = {IDocumentGui::CLOSE_CANCEL};
    emit tabs()->tabCloseRequested(0);
    QCOMPARE(SimulationManager()->getSimulation(first->getId()), first);
    QCOMPARE(tabs()->m_pTabBar->m_listSimulationId, QVector<qint64>{first->getId()});

    // "Save As..." over an existing display file: the file holds this close's backup.
    const QString savedPath = m_dir.filePath(QStringLiteral("saved.disp"));
    const QByteArray older = "{\"viewportDisp\": {\"older\": true}}";
    QVERIFY(writeBytes(savedPath, older));
    QVERIFY(writeBytes(first->getDirectory() + QStringLiteral("/2099-01-01~00:00:00~analyze.disp"), "{}"));
    const QString folder = first->getDirectory();
    m_gui.m_closeAnswers = {IDocumentGui::CLOSE_SAVE_AS};
    m_gui.m_saveFileNames = QStringList{savedPath};
    emit tabs()->tabCloseRequested(0);
    QCOMPARE(SimulationManager()->getActiveSimulationId(m_nViewId), -1);
    QFile saved(savedPath);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray text = saved.readAll();
    QVERIFY(text != older && text != "{}");
    // The copy is the backup the close wrote, byte for byte.
    QStringList backups = QDir(folder).entryList({QStringLiteral("*~analyze.disp")}, QDir::Files, QDir::Name);
    backups.removeAll(QStringLiteral("2099-01-01~00:00:00~analyze.disp"));
    QCOMPARE(backups.size(), 1);
    QFile backup(folder + QStringLiteral("/") + backups.first());
    QVERIFY(backup.open(QIODevice::ReadOnly));
    QCOMPARE(text, backup.readAll());
}

// Documents removed through the registry (as modules and restarts remove
// them) while the real window's item panels are in the tabs: the tabs follow,
// whether the removed document was the active one or not. Then the tabs' own
// close command with two documents open.
void TestRestartTabs::removedThroughTheRegistry()
{
    closeAllTabs();
    CPlot3DSimulation* first = openCase(QStringLiteral("one"), m_nViewId);
    CPlot3DSimulation* second = openCase(QStringLiteral("two"), m_nViewId);
    CPlot3DSimulation* third = openCase(QStringLiteral("three"), m_nViewId);
    QVERIFY(first && second && third);
    const qint64 firstId = first->getId(), secondId = second->getId(), thirdId = third->getId();
    QCOMPARE(tabs()->m_pTabBar->m_listSimulationId, (QVector<qint64>{firstId, secondId, thirdId}));
    QCOMPARE(tabs()->currentIndex(), 2);

    // The active document.
    SimulationManager()->removeSimulation(thirdId, m_nViewId);
    QCOMPARE(tabs()->m_pTabBar->m_listSimulationId, (QVector<qint64>{firstId, secondId}));
    QCOMPARE(tabs()->count(), 2);
    QVERIFY(SimulationManager()->getItemPanel(m_nViewId, firstId));
    QVERIFY(SimulationManager()->getItemPanel(m_nViewId, secondId));

    // One that is not active.
    SimulationManager()->setActiveSimulationId(m_nViewId, secondId);
    m_pWindow->SlotActiveSimulationChanged();
    SimulationManager()->removeSimulation(firstId, m_nViewId);
    QCOMPARE(tabs()->m_pTabBar->m_listSimulationId, QVector<qint64>{secondId});
    QCOMPARE(tabs()->count(), 1);
    QCOMPARE(SimulationManager()->getActiveSimulationId(m_nViewId), secondId);

    // The close command of the first of two tabs, then of the last.
    CPlot3DSimulation* fourth = openCase(QStringLiteral("four"), m_nViewId);
    QVERIFY(fourth);
    const qint64 fourthId = fourth->getId();
    m_gui.m_closeAnswers = {IDocumentGui::CLOSE_CLOSE};
    emit tabs()->tabCloseRequested(0);
    QVERIFY(!SimulationManager()->getSimulation(secondId));
    QCOMPARE(tabs()->m_pTabBar->m_listSimulationId, QVector<qint64>{fourthId});
    QCOMPARE(SimulationManager()->getActiveSimulationId(m_nViewId), fourthId);
    QCOMPARE(qobject_cast<CItemPanel*>(tabs()->currentWidget()),
             qobject_cast<CItemPanel*>(SimulationManager()->getItemPanel(m_nViewId, fourthId)->getItemPanelObject()));
    closeAllTabs();
    QCOMPARE(tabs()->tabText(0), QStringLiteral("No Simulation"));
}

// The case closed by a timer while the file dialog of a save or an export is
// open: nothing is written and nothing freed is read (the sanitizer build
// tells).
void TestRestartTabs::exportsOfACaseThatCloses_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("Save As") << "Save As...";
    QTest::newRow("simulation restart") << "Simulation";
    QTest::newRow("display state") << "Display State";
}

void TestRestartTabs::exportsOfACaseThatCloses()
{
    QFETCH(QString, command);
    closeAllTabs();
    CPlot3DSimulation* closing = openCase(QStringLiteral("closing"), m_nViewId);
    QVERIFY(closing);
    const qint64 id = closing->getId();
    const QString path = m_dir.filePath(QStringLiteral("closing-export"));
    QAction* run = action(*m_pWindow, command);
    QVERIFY(run && run->isEnabled());
    {
        CModalAnswer file([&](QWidget* modal) {
            SimulationManager()->removeSimulation(id, m_nViewId);
            chooseFile(path)(modal);
        });
        run->trigger();
        QCoreApplication::processEvents();
        QVERIFY(file.m_answered);
    }
    QVERIFY(!SimulationManager()->getSimulation(id));
    QVERIFY(QDir(m_dir.path()).entryList({QStringLiteral("closing-export*")}).isEmpty());
    QCOMPARE(tabs()->tabText(0), QStringLiteral("No Simulation"));
}

void TestRestartTabs::switchingTabsChangesOnlyThatView()
{
    m_pCase = openCase(QStringLiteral("left"), m_nViewId);
    CPlot3DSimulation* other = openCase(QStringLiteral("right"), m_nViewId);
    QVERIFY(m_pCase && other);
    // A second view showing the same two cases, its active one the second.
    const qint64 secondView = m_nViewId + 100;
    SimulationManager()->addSimulation(m_pCase->getId(), secondView, -1);
    SimulationManager()->addSimulation(other->getId(), secondView, -1);
    SimulationManager()->setActiveSimulationId(secondView, other->getId());
    m_pWindow->updateItemPanel();
    QCOMPARE(tabs()->count(), 2);
    QCOMPARE(tabs()->currentIndex(), 1);
    tabs()->setCurrentIndex(0);
    QCOMPARE(SimulationManager()->getActiveSimulationId(m_nViewId), m_pCase->getId());
    QCOMPARE(SimulationManager()->getActiveSimulationId(secondView), other->getId());
    QCOMPARE(qobject_cast<CItemPanel*>(tabs()->currentWidget())->getViewId(), m_nViewId);
    SimulationManager()->removeView(secondView);
}

void TestRestartTabs::copiesOfACaseToldApart()
{
    // Case A saved in its folder, the folder copied to C and E, both copies
    // opened through File > Open: two tabs of one name, whose tool tips
    // and the window's title name each copy's folder.
    closeAllTabs();
    CPlot3DSimulation* original = openCase(QStringLiteral("A"), m_nViewId);
    QVERIFY(original);
    original->setName(QStringLiteral("A-Plot3D"));
    const QString folder = m_dir.filePath(QStringLiteral("A"));
    QVERIFY(runWithFile(action(*m_pWindow, QStringLiteral("Save As...")), folder + QStringLiteral("/case")).askedForFile);
    const QString title = QStringLiteral("Orvel ") + QCoreApplication::applicationVersion();
    QCOMPARE(m_pWindow->windowTitle(), title + QStringLiteral(" - A-Plot3D (%1)").arg(folder));
    closeAllTabs();
    QCOMPARE(m_pWindow->windowTitle(), title);
    QStringList copies;
    for (const char* name : {"C", "E"}) {
        const QString copy = m_dir.filePath(QString::fromLatin1(name));
        QVERIFY(QDir().mkpath(copy));
        for (const QString& file : QDir(folder).entryList(QDir::Files))
            QVERIFY(QFile::copy(folder + QLatin1Char('/') + file, copy + QLatin1Char('/') + file));
        m_pWindow->SlotOpenSimulation(copy + QStringLiteral("/case.orvel"));
        copies << copy;
    }
    CTabBar* bar = tabs()->m_pTabBar;
    QCOMPARE(bar->count(), 2);
    for (int tab = 0; tab < 2; ++tab) {
        QCOMPARE(bar->tabText(tab), QStringLiteral("A-Plot3D"));
        QCOMPARE(bar->tabToolTip(tab), QStringLiteral("A-Plot3D\n") + copies[tab]);
    }
    QCOMPARE(tabs()->currentIndex(), 1);
    QCOMPARE(m_pWindow->windowTitle(), title + QStringLiteral(" - A-Plot3D (%1)").arg(copies[1]));
    tabs()->setCurrentIndex(0);
    QCOMPARE(m_pWindow->windowTitle(), title + QStringLiteral(" - A-Plot3D (%1)").arg(copies[0]));
    closeAllTabs();
}

void TestRestartTabs::completeRestartWithData()
{
    // A saved case alone in the window, a face hidden and the camera turned.
    closeAllTabs();
    CPlot3DSimulation* saved = openCase(QStringLiteral("restored"), m_nViewId);
    QVERIFY(saved);
    const QString folder = m_dir.filePath(QStringLiteral("restored"));
    QVERIFY(runWithFile(action(*m_pWindow, QStringLiteral("Save As...")), folder + QStringLiteral("/case")).askedForFile);
    const QString document = folder + QStringLiteral("/case.orvel");
    QCOMPARE(saved->getFilePath(), document);
    faces(saved->getId()).value(2)->setVisible(false, false);
    QMatrix4x4 turn;
    turn.rotate(-50, 1, 0, 0);
    turn.rotate(-30, 0, 0, 1);
    pane()->m_pOglDrawer->positionCamera(turn);
    m_pWindow->SlotZoomToFit();
    QCoreApplication::processEvents();
    const SCamera camera = pane()->getCamera();
    const QVector<bool> shown = visibility(saved->getId());
    const QString path = m_dir.filePath(QStringLiteral("data.crst"));
    QVERIFY(runWithFile(action(*m_pWindow, QStringLiteral("Complete")), path).askedForFile);

    // Everything closed: no case, no grid in memory; another camera.
    const qint64 closedId = saved->getId();
    closeAllTabs();
    QVERIFY(SimulationManager()->getSimulationsIdList(m_nViewId).isEmpty());
    {
        CDisposer disposer;
        IGrid* grid = GridManager()->getGrid(closedId, 1, 0, -1);
        disposer << grid;
        QVERIFY(!grid);
    }
    m_pWindow->SlotAlignZNegative();

    // The import loads the case from its files and lays the display and camera on it.
    const SRun run = runWithFile(action(*m_pWindow, QStringLiteral("Complete (Data and Display)")), path);
    QVERIFY(run.askedForFile);
    QVERIFY2(run.title.isEmpty(), qPrintable(run.title + ": " + run.text));
    QCoreApplication::processEvents();
    auto* loaded = dynamic_cast<CPlot3DSimulation*>(
        SimulationManager()->getSimulation(SimulationManager()->getActiveSimulationId(m_nViewId)));
    QVERIFY(loaded);
    QCOMPARE(SimulationManager()->getSimulationsIdList(m_nViewId), QVector<qint64>{loaded->getId()});
    QCOMPARE(loaded->getFilePath(), document);
    QCOMPARE(loaded->getGridFile(), folder + QStringLiteral("/duct.x"));
    // The blocks' nodes as the grid file holds them.
    const QVector<qint64> blocks = loaded->getItemIdList(0);
    QCOMPARE(blocks.size(), kDims.size());
    for (int b = 0; b < blocks.size(); ++b) {
        CDisposer disposer;
        IGrid* grid = GridManager()->getGrid(loaded->getId(), blocks[b], 0, -1);
        disposer << grid;
        QVERIFY(grid);
        QCOMPARE(grid->getDimension(), kDims[b]);
        // Indices from 1 in the grid.
        for (const IVector3D& node : {IVector3D(0, 0, 0), IVector3D(20, 6, 5), IVector3D(7, 3, 2)}) {
            const DVector3D expected = ductNode(b, node.x, node.y, node.z);
            const DVector3D read = grid->getP(node + IVector3D(1, 1, 1));
            QVERIFY2((read - expected).length() < 1e-12, qPrintable(QStringLiteral("block %1").arg(b)));
        }
    }
    QCOMPARE(visibility(loaded->getId()), shown);
    QVERIFY(qFuzzyCompare(pane()->getCamera().viewMatrix, camera.viewMatrix));
    QCOMPARE(pane()->getCamera().viewSize, camera.viewSize);
    QCOMPARE(pane()->getCamera().viewCenter, camera.viewCenter);
    QTest::qWait(400);
    const QString failure =
        checkWidgetImage(pane()->m_pOglDrawer->grabFramebuffer(), "app", "restart-data-and-display", 24, 400);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    m_pCase = loaded;
}

} // namespace tst_gl_restarttabs

using tst_gl_restarttabs::TestRestartTabs;

QTEST_MAIN(TestRestartTabs)
#include "tst_gl_restarttabs.moc"
