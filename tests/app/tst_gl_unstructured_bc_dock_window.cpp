// The Selka and Dravo BC and block docks in the real main window under Xvfb,
// one row each: a new case with a cgnslib cube block; a real double-click on
// the wall face in the 3D view opens the BC dock; 60 % transparency makes the
// face 40 % opaque. The view beside the filled dock (docked), the floating
// dock with its title label, and the block dock opened by a double-click on
// the block are compared with reference images.
#include "app/itempanel.h"
#include "app/mainwindow.h"
#include "app/modulefactories.h"
#include "io/dataservices.h"
#include "modules/unstructured/common/unstructuredbcdatadock.h"
#include "modules/unstructured/dravo/dravosimulation.h"
#include "modules/unstructured/dravo/dravounsblock.h"
#include "modules/unstructured/selka/selkasimulation.h"
#include "modules/unstructured/selka/unsblock.h"
#include "modules/unstructured/support/unscase.h"
#include "selectables/selectablemanager.h"
#include "simulation/drawable.h"
#include "simulation/modulemanager.h"
#include "simulation/selectable.h"
#include "simulation/simulationmanager.h"
#include "simulation/support/recordingdocumentgui.h"
#include "support/boxcatcher.h"
#include "support/caseviewfixture.h"
#include "support/faceclick.h"
#include "support/menuaction.h"
#include "support/widgetimage.h"

#include <QAction>
#include <QLabel>
#include <QSpinBox>
#include <QToolBox>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace tst_gl_unstructured_bc_dock_window {

// What differs between the two solvers' docks.
struct SBCDockCase
{
    const char* module;                // the File > New Simulation... entry
    const char* images;                // the reference images' prefix
    QVector<ModuleType_e> modules;     // the modules whose docks serve such a case
    const char* bcDock;                // the docks' classes
    const char* blockDock;
    bool (*isCase)(ISimulation*);      // the new case is of the solver's kind
    bool (*fillWall)(CUnstructuredBlock*, qint64 wall);  // a kind and its values
    void (*scaleBlock)(CUnstructuredBlock*, double);
    int dockWidth;
    bool blockFloating;                // the block dock pictured floating, else docked
};

// The Selka and CGNS Unstructured modules each hold these docks, and both
// serve Selka cases: the one that took the double-click last shows, having
// hidden the other. The block dock docked is compared by the CGNS
// Unstructured window test; here floating.
const SBCDockCase kSelka{
    "Selka", "selka", {MODULE_SELKA, MODULE_CGNS_UNSTRUCTURED}, "CSelkaBCDataDock", "CSelkaUnsBlockDataDock",
    [](ISimulation* s) { return dynamic_cast<CSelkaSimulation*>(s) != nullptr; },
    [](CUnstructuredBlock* b, qint64 wall) {
        auto* block = dynamic_cast<CUnsBlock*>(b);
        if (!block)
            return false;
        // The filled flow-condition page of the wall.
        block->setBCSubType(wall, 4);
        block->setBCParameter(wall, QStringLiteral("Pressure"), 101325.0);
        block->setBCParameter(wall, QStringLiteral("Temperature"), 288.15);
        return true;
    },
    [](CUnstructuredBlock* b, double scale) { static_cast<CUnsBlock*>(b)->setGridScale(scale); },
    376, true};

const SBCDockCase kDravo{
    "Dravo", "dravo", {MODULE_DRAVO}, "CDravoBCDataDock", "CDravoUnsBlockDataDock",
    [](ISimulation* s) { return dynamic_cast<CDravoSimulation*>(s) != nullptr; },
    [](CUnstructuredBlock* b, qint64 wall) {
        auto* block = dynamic_cast<CDravoUnsBlock*>(b);
        if (!block)
            return false;
        // The filled parameter page of the convection wall.
        block->setBCSubType(wall, 3);
        block->setBCParameter(wall, QStringLiteral("Pressure"), 101325.0);
        block->setBCParameter(wall, QStringLiteral("TInf"), 300.0);
        block->setBCParameter(wall, QStringLiteral("Conv"), 25.5);
        return true;
    },
    [](CUnstructuredBlock* b, double scale) { static_cast<CDravoUnsBlock*>(b)->setScale(scale); },
    455, false};

} // namespace tst_gl_unstructured_bc_dock_window

Q_DECLARE_METATYPE(const tst_gl_unstructured_bc_dock_window::SBCDockCase*)

namespace tst_gl_unstructured_bc_dock_window {

class TestGlUnstructuredBCDockWindow : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    QTemporaryDir m_dir;
    CRecordingDocumentGui m_gui;
    std::unique_ptr<CMainWindow> m_window;

    COpenGLDrawer* drawer() const { return faceclick::activeDrawer(m_window.get()); }

    // The dock of that class the case's modules hold: the visible one, else
    // the first module's.
    static CDockWidget* dock(const SBCDockCase& c, const char* className)
    {
        CDockWidget* first = nullptr;
        for (ModuleType_e type : c.modules)
            for (CDockWidget* candidate : ModuleManager()->getModule(type)->getDockWidgetList())
                if (candidate->inherits(className)) {
                    if (candidate->isVisible())
                        return candidate;
                    if (!first)
                        first = candidate;
                }
        return first;
    }

    static QString image(const SBCDockCase& c, const char* name) { return QLatin1String(c.images) + name; }

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid() && m_dir.isValid());
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
        installDataServices();
        installModuleFactories();
        CItemPanel::installItemPanelCreator();
        IDocumentGui::install(&m_gui);
        QApplication::setQuitOnLastWindowClosed(false);
        m_window = std::make_unique<CMainWindow>();
        m_window->resize(1500, 800);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanup()
    {
        for (qint64 view : SimulationManager()->getViewIdList())
            for (qint64 id : SimulationManager()->getSimulationsIdList(view))
                SimulationManager()->removeSimulation(id, view);
    }

    void cleanupTestCase()
    {
        const QVector<qint64> views = SimulationManager()->getViewIdList();
        for (qint64 v : views)
            SimulationManager()->removeView(v);
        m_window.reset();
        IDocumentGui::install(nullptr);
    }

    void bcAndBlockDocks_data()
    {
        QTest::addColumn<const SBCDockCase*>("kind");
        QTest::newRow("Selka") << &kSelka;
        QTest::newRow("Dravo") << &kDravo;
    }

    void bcAndBlockDocks()
    {
        QFETCH(const SBCDockCase*, kind);
        const SBCDockCase& c = *kind;

        // A new case of the kind with a cube block whose wall is filled in.
        QAction* create = visibleMenuAction(m_window.get(), {"File", "New Simulation...", c.module});
        QVERIFY(create);
        {
            CBoxCatcher boxes;
            create->trigger();
            QVERIFY2(boxes.m_texts.isEmpty(), qPrintable(boxes.m_texts.join(QLatin1Char('\n'))));
        }
        ISimulation* created = m_window->getActiveSimulation(m_window->getActiveViewId());
        QVERIFY(c.isCase(created));
        auto* simulation = dynamic_cast<CUnstructuredSimulation*>(created);
        QVERIFY(simulation);
        const QString cube = unscase::writeCube(m_dir.path(), QStringLiteral("cube.cgns"), 2, 0.0);
        QVERIFY(!cube.isEmpty());
        CUnstructuredBlock* block = unscase::addBlock(simulation, cube, QStringLiteral("cube"));
        QVERIFY(block);
        qint64 wall = -1;
        for (qint64 id : block->getBCIdList())
            if (block->getBCName(id) == QLatin1String("wall"))
                wall = id;
        QVERIFY(wall >= 0);
        QVERIFY(c.fillWall(block, wall));
        simulation->refreshViews();
        QVERIFY(drawer());
        settledImage(drawer());

        // A real double-click on the wall face opens the BC dock.
        const qint64 view = m_window->getActiveViewId();
        const QVector<ISelectable*> faces = block->getBCSelectable(view, wall);
        QVERIFY(!faces.isEmpty());
        const QPoint at = faceclick::pixelOf(m_window.get(), drawer(), faces.first());
        QVERIFY2(at.x() >= 0, "no pixel of the view shows the wall face");
        QTest::mouseDClick(m_window->windowHandle(), Qt::LeftButton, Qt::NoModifier, drawer()->mapTo(m_window.get(), at));
        QVERIFY(qobject_cast<CUnstructuredBCDataDock*>(dock(c, c.bcDock)));
        QTRY_VERIFY(dock(c, c.bcDock)->isVisible());
        auto* bcDock = qobject_cast<CUnstructuredBCDataDock*>(dock(c, c.bcDock));
        QCOMPARE(bcDock->getTitleLabel()->text(), QStringLiteral("Boundary: wall"));
        QCOMPARE(bcDock->getViewId(), view);
        bcDock->findChild<QSpinBox*>(QStringLiteral("m_pTransparencySpinBox"))->setValue(60);
        QCOMPARE(faces.first()->getDrawableList(false).first()->getAlphaValue(), 0.4);
        SelectableManager()->selectOnly(view, simulation->getId(), nullptr);
        m_window->resizeDocks({bcDock}, {c.dockWidth}, Qt::Horizontal);
        bcDock->findChild<QToolBox*>(QStringLiteral("m_pToolBox"))->setCurrentIndex(1);
        const QImage viewImage = settledImage(drawer());
        const QString docked = checkWidgetImage(faceclick::beside(viewImage, bcDock->grab().toImage()), "app",
                                                image(c, "-bc-dock-window-docked"), 16, 400);
        QVERIFY2(docked.isEmpty(), qPrintable(docked));
        bcDock->setFloating(true);
        bcDock->resize(c.dockWidth, 509);
        QVERIFY(QTest::qWaitForWindowExposed(bcDock));
        QTest::qWait(100);
        const QString floating = checkWidgetImage(settledGrab(bcDock), "app", image(c, "-bc-dock-floating"), 16, 200);
        bcDock->setFloating(false);
        QVERIFY2(floating.isEmpty(), qPrintable(floating));

        // A double-click on the block opens its dock in place of the BC dock.
        c.scaleBlock(block, 2.5);
        emit SelectableManager()->SignalSelectableDoubleClicked(block->getMainSelectable(view));
        CDockWidget* blockDock = dock(c, c.blockDock);
        QVERIFY(blockDock && blockDock->isVisible());
        QVERIFY(!dock(c, c.bcDock)->isVisible());
        QCOMPARE(blockDock->windowTitle(), QStringLiteral("Block: cube"));
        if (c.blockFloating) {
            blockDock->setFloating(true);
            blockDock->resize(271, 429);
            QVERIFY(QTest::qWaitForWindowExposed(blockDock));
        } else {
            m_window->resizeDocks({blockDock}, {271}, Qt::Horizontal);
        }
        QTest::qWait(100);
        const QString blockImage =
            checkWidgetImage(settledGrab(blockDock), "app",
                             image(c, c.blockFloating ? "-block-dock-floating" : "-block-dock-docked"), 16, 200);
        blockDock->setFloating(false);
        QVERIFY2(blockImage.isEmpty(), qPrintable(blockImage));
        blockDock->hideDock();
    }
};

} // namespace tst_gl_unstructured_bc_dock_window

using tst_gl_unstructured_bc_dock_window::TestGlUnstructuredBCDockWindow;

QTEST_MAIN(TestGlUnstructuredBCDockWindow)
#include "tst_gl_unstructured_bc_dock_window.moc"
