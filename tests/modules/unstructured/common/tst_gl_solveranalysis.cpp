// Analyse through the real Selka and Dravo modules on a generated run folder
// (one CGNS result of a cube whose "wall" side is shaded), chosen through the
// file browser as the user would, drawn by the 3D drawing surface under Xvfb
// and compared with a reference image; the analysed case is in the
// modules' analysis mode, with Create Coordinate Surface offered.
#include "core/preferences.h"
#include "dialogs/filebrowser.h"
#include "io/dataservices.h"
#include "modules/plot3d/support/drawerfit.h"
#include "modules/unstructured/dravo/dravomodule.h"
#include "modules/unstructured/selka/selkamodule.h"
#include "render/shadermanager.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"
#include "support/runfolders.h"
#include "support/testunsmodules.h"
#include "support/widgetimage.h"
#include "views/opengldrawer.h"

#include <QAction>
#include <QTemporaryDir>
#include <QtTest>

namespace tst_gl_solveranalysis {

// Both data rows share one window, one drawing surface and one temporary folder. Each row
// therefore works in its own subfolder and view, and removes its simulation before it ends.
class TestGlSolverAnalysis : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    testunsmodules::CTestMainWindow m_window;
    // One drawing surface for every case: the shaders belong to its context.
    std::unique_ptr<COpenGLDrawer> m_drawer;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        installDataServices();
        // Shaders are initialised only while the list is empty, so a list that is already filled
        // is not built again.
        if (ShaderManager()->m_shaderList.isEmpty())
            ShaderManager()->initShaders();
        // A fixed background keeps the grabbed image independent of the preference's previous
        // value.
        Preferences()->m_backgroundBrush = QBrush(QColor(20, 20, 20));
        WidgetManager()->addWidget(&m_window, WIDGET_MAIN_WINDOW);
        m_drawer = std::make_unique<COpenGLDrawer>();
        m_drawer->resize(320, 240);
        m_drawer->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_drawer.get()));
    }

    void cleanupTestCase()
    {
        // The answerer captures locals of analyse() by reference, and these no longer exist once
        // that method has returned.
        CFileBrowser::setAnswerer(nullptr);
        const QVector<qint64> views = SimulationManager()->getViewIdList();
        for (qint64 v : views)
            SimulationManager()->removeView(v);
        WidgetManager()->removeWidget(&m_window);
        m_drawer.reset();
    }

    void analyse_data()
    {
        QTest::addColumn<bool>("dravo");
        // The row name is also passed to checkWidgetImage() through currentDataTag(), so renaming
        // a row changes the image name it asks for.
        QTest::newRow("selka_analysis_run") << false;
        QTest::newRow("dravo_analysis_run") << true;
    }

    void analyse()
    {
        QFETCH(bool, dravo);
        const QString run = QDir(m_dir.path()).filePath(dravo ? QStringLiteral("dravo") : QStringLiteral("selka"));
        QVERIFY(!runfolders::writeResult(run, QStringLiteral("case"), QString(), 1, 0.0, runfolders::TYPED,
                                         {QStringLiteral("inlet"), QStringLiteral("outlet"), QStringLiteral("wall")}, 4)
                     .isEmpty());
        std::unique_ptr<CUnstructuredSolverModule> module;
        if (dravo)
            module = std::make_unique<CDravoModule>();
        else
            module = std::make_unique<CSelkaModule>();
        module->initializeData();
        QStringList asked;
        // Stands in for the user: each request records its caption and gets the run folder as the
        // answer.
        CFileBrowser::setAnswerer([&](const QString& caption, const QString&) {
            asked << caption;
            return run;
        });
        const qint64 view = dravo ? 62 : 61;
        m_window.m_view = view;
        // The path argument is empty, so the folder comes from the answerer. A negative id counts
        // as failure.
        const qint64 id = module->startAnalyzeSimulation(QString(), view);
        QVERIFY(id >= 0);
        m_window.m_simulation = id;
        // Comparing the whole list checks the caption and also that the browser was asked exactly
        // once.
        QCOMPARE(asked, QStringList{"Select Fvlayout root files folder"});
        ISimulation* simulation = SimulationManager()->getSimulation(id);
        QCOMPARE(qint64(simulation->getModuleType()), qint64(module->getModuleType()));
        QCOMPARE(module->getSimulationOpenMode(simulation), qint64(2));
        module->showWidgets(id);
        QVERIFY(module->getCreateCoordinateSurfaceAction()->isVisible());
        SimulationManager()->setActiveSimulationId(view, id);

        COpenGLDrawer& drawer = *m_drawer;
        drawer.m_nViewId = view;
        QMatrix4x4 camera;
        // Each rotate() multiplies on the right, so points are turned about z first and tilted
        // about x second. For example, (1, 0, 0) becomes about (0.82, -0.57, 0), then about (0.82,
        // -0.29, 0.50). Swapping the calls gives a different picture.
        camera.rotate(-60, 1, 0, 0);
        camera.rotate(-35, 0, 0, 1);
        drawerfit::fitToBox(drawer, camera, DVector3D(0, 0, 0), DVector3D(1, 1, 1));
        const QString failure = checkWidgetImage(drawer.grabFramebuffer(), QStringLiteral("modules/unstructured"),
                                                 QString::fromLatin1(QTest::currentDataTag()), 12, 200);
        // An empty string means the image matched. On failure the macro returns at once, skipping
        // the two calls below, and cleanupTestCase() then removes the views that are still listed.
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        module->hideWidgets();
        SimulationManager()->removeSimulation(id, view);
    }
};

} // namespace tst_gl_solveranalysis

using tst_gl_solveranalysis::TestGlSolverAnalysis;
QTEST_MAIN(TestGlSolverAnalysis)
#include "tst_gl_solveranalysis.moc"
