// A curved three-block Plot3D grid imported with its FieldView restart set
// and drawn by the 3D drawing surface under Xvfb: the block items hidden,
// the restart set's coordinate surfaces, computational surfaces and
// streamlines shown, compared with a reference image.

#include "core/preferences.h"
#include "io/dataservices.h"
#include "modules/plot3d/misc.h"
#include "modules/plot3d/plot3dimportchoice.h"
#include "modules/plot3d/plot3dsimulation.h"
#include "render/shadermanager.h"
#include "selectables/selectablemanager.h"
#include "simulation/selectable.h"
#include "simulation/simulationmanager.h"
#include "support/drawerfit.h"
#include "support/fixtures.h"
#include "support/widgetimage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>


class TestGlFieldViewImport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        installDataServices();
        if (ShaderManager()->m_shaderList.isEmpty())
            ShaderManager()->initShaders();
        Preferences()->m_backgroundBrush = QBrush(QColor(20, 20, 20));
    }

    void cleanupTestCase()
    {
        CPlot3DSimulation::setImportDialogRunner(nullptr);
        const QVector<qint64> views = SimulationManager()->getViewIdList();
        for (qint64 v : views)
            SimulationManager()->removeView(v);
    }

    void restartSetDrawn()
    {
        QString error;
        const QString fixtures = plot3dtest::fixtureFolder(error);
        QVERIFY2(!fixtures.isEmpty(), qPrintable(error));
        QTemporaryDir folder;
        const QString grid = folder.filePath("grid_3d_le_r8_m4.x");
        QVERIFY(QFile::copy(QDir(fixtures).filePath("fv/grid_3d_le_r8_m4.x"), grid));

        const qint64 view = 41;
        auto* document = new CPlot3DSimulation;
        SimulationManager()->addSimulation(document, view);
        SimulationManager()->setActiveSimulationId(view, document->getId());
        COpenGLDrawer drawer;
        drawer.m_nViewId = view;
        drawer.resize(360, 240);
        drawer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&drawer));

        SPlot3DImportChoice choice;
        choice.accepted = true;
        CDataPack pack = CMisc::getFileInfo(grid);
        pack.setParameter(QStringLiteral("IsValid"), true, true);
        pack.setParameter(QStringLiteral("FileIndexList"), QVector<long long>{0, 1, 2}, QVector<long long>());
        choice.gridInfoList = {pack};
        choice.isFieldViewLoaded = true;
        choice.fieldViewFile = QDir(fixtures).filePath("fv/case.dat");
        choice.fieldViewParser.parse(choice.fieldViewFile);
        CPlot3DSimulation::setImportDialogRunner([choice](CPlot3DDialog&) { return choice; });
        QVERIFY(document->importPlot3D(view));
        QCOMPARE(document->getDisplayFilePath(), folder.filePath("fieldview-import~analyze.disp"));
        QVERIFY(SelectableManager()->getVisibleSelectableList(view, document->getId(), 16).isEmpty());

        QMatrix4x4 camera;
        camera.rotate(-55, 1, 0, 0);
        camera.rotate(-20, 0, 0, 1);
        drawerfit::fitToBox(drawer, camera, DVector3D(-0.5, -7.0, 0.0), DVector3D(27.0, 4.0, 3.0));
        const QString failure = checkWidgetImage(drawer.grabFramebuffer(), QStringLiteral("modules/plot3d"),
                                                 QStringLiteral("plot3d_fieldview_import"), 12, 200);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
};

QTEST_MAIN(TestGlFieldViewImport)
#include "tst_gl_fieldviewimport.moc"
