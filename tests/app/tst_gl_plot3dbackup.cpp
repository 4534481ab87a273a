// Plot3D documents in the real main window under Xvfb: closing the window
// writes one display backup per shown document into its own folder (read
// with jq), and no second one when the window then goes; the view's camera
// comes back when a backup is imported.
#include "app/mainwindow.h"
#include "app/modulefactories.h"
#include "io/dataservices.h"
#include "modules/plot3d/plot3dsimulation.h"
#include "modules/plot3d/support/importfixtures.h"
#include "modules/plot3d/support/plot3dfiles.h"
#include "simulation/simulationmanager.h"
#include "simulation/support/recordingdocumentgui.h"
#include "support/peers.h"
#include "views/oglviewer.h"
#include "views/opengldrawer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace tst_gl_plot3dbackup {

using namespace plot3dimport;

namespace {

SCamera turnedCamera()
{
    SCamera camera;
    camera.viewMatrix.rotate(40, 1, 1, 0);
    camera.viewMatrix.translate(-2, 1, -9);
    camera.projectionMatrix.ortho(-4, 4, -3, 3, -60, 60);
    camera.rect = QRect(0, 0, 400, 300);
    camera.viewCenter = QPointF(0.5, -0.25);
    camera.viewSize = QSizeF(8, 6);
    return camera;
}

} // namespace

class TestGlPlot3DBackup : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    CRecordingDocumentGui m_gui;

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
        installDataServices();
        installModuleFactories();
        IDocumentGui::install(&m_gui);
        QApplication::setQuitOnLastWindowClosed(false);
    }

    void cleanupTestCase()
    {
        const QVector<qint64> views = SimulationManager()->getViewIdList();
        for (qint64 v : views)
            SimulationManager()->removeView(v);
        IDocumentGui::install(nullptr);
    }

    void closingBacksUpEveryDocumentOnce()
    {
        REQUIRE_PEER(jqPresent(), QStringLiteral("jq"));
        QTemporaryDir wingFolder;
        QTemporaryDir tailFolder;
        const QString wing = wingFolder.filePath("wing.x");
        const QString tail = tailFolder.filePath("tail.x");
        QVERIFY(plot3dfiles::writeGrid(wing, {IVector3D(4, 3, 2), IVector3D(3, 3, 3)}));
        QVERIFY(plot3dfiles::writeGrid(tail, {IVector3D(3, 2, 2)}, 1));

        auto window = std::make_unique<CMainWindow>();
        window->showInitial();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        COglViewer* viewer = window->getOglViewer(1);
        QVERIFY(viewer);
        QVector<CPlot3DSimulation*> documents;
        for (const QString& grid : {wing, tail}) {
            auto* document = new CPlot3DSimulation;
            SimulationManager()->addSimulation(document, 1);
            QVERIFY(document->updateComputationalData(gridPack(grid), CDataPack(), {}, false, false));
            documents << document;
        }
        viewer->setCamera(turnedCamera(), 0);
        viewer->m_pOglDrawer->setRotationPivot(DVector3D(1.5, 1.0, 0.5));

        // Shown as imported, neither display changed: nothing is asked.
        QVERIFY(window->close());
        // The camera as the close left it: the view may have been painted
        // while the backups were written, which sets its depth range.
        const QByteArray camera = viewer->saveToByteArray();
        QCOMPARE(m_gui.m_asked, QStringList());
        QStringList backups;
        for (const QTemporaryDir* folder : {&wingFolder, &tailFolder}) {
            const QStringList found = QDir(folder->path()).entryList({"*.disp"}, QDir::Files);
            QCOMPARE(found.size(), 1);
            backups << QDir(folder->path()).filePath(found.first());
        }
        QCOMPARE(jq(R"(.userCustomSettings["dataFiles.gridFile"])", backups[0]), QStringLiteral("\"%1\"").arg(wing));
        QCOMPARE(jq(R"(.userCustomSettings["dataFiles.gridFileIndexList"])", backups[0]), QStringLiteral("[0,1]"));
        QCOMPARE(jq(R"(.userCustomSettings["dataFiles.gridFile"])", backups[1]), QStringLiteral("\"%1\"").arg(tail));
        QCOMPARE(jq(".viewer.rotationPoint", backups[0]), QStringLiteral("[1.5,1,0.5]"));
        QCOMPARE(jq(".viewportDisp | type", backups[1]), QStringLiteral("\"object\""));

        // Another camera, then the backup read into a new document without
        // data: the wing set and the camera come back.
        viewer->setCamera(SCamera(), 0);
        viewer->m_pOglDrawer->setRotationPivot(DVector3D(0, 0, 0));
        QVERIFY(viewer->saveToByteArray() != camera);
        auto* reopened = new CPlot3DSimulation;
        SimulationManager()->addSimulation(reopened, 1);
        QVERIFY(reopened->importDispFromFile(backups[0], 1));
        QCOMPARE(m_gui.m_messages, QStringList());
        QCOMPARE(viewer->saveToByteArray(), camera);
        QCOMPARE(reopened->getGridFile(), wing);
        QCOMPARE(reopened->getItemCount(), 2LL);

        // The exit after the close (the window's teardown takes every
        // document out of its view) writes no second backup of the closed
        // documents, a second later or not; the document opened after the
        // close writes its own one beside the wing's.
        QTest::qWait(1100);
        window.reset();
        QCOMPARE(QDir(tailFolder.path()).entryList({"*.disp"}, QDir::Files).size(), 1);
        QCOMPARE(QDir(wingFolder.path()).entryList({"*.disp"}, QDir::Files).size(), 2);
    }

};

} // namespace tst_gl_plot3dbackup

using tst_gl_plot3dbackup::TestGlPlot3DBackup;

QTEST_MAIN(TestGlPlot3DBackup)
#include "tst_gl_plot3dbackup.moc"
