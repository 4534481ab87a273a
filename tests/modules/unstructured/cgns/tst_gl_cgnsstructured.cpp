// A structured CGNS case drawn by the 3D drawing surface under Xvfb as its
// import leaves it: the block's faces and outline hidden, its wall boundary
// conditions shaded and its other boundary conditions hidden, compared with
// a reference image.

#include "core/preferences.h"
#include "io/dataservices.h"
#include "modules/plot3d/support/drawerfit.h"
#include "modules/unstructured/cgns/cgnsstructsimulation.h"
#include "render/shadermanager.h"
#include "selectables/selectablemanager.h"
#include "simulation/simulationmanager.h"
#include "support/structuredcgnsfiles.h"
#include "support/widgetimage.h"
#include "views/opengldrawer.h"

#include <QTemporaryDir>
#include <QtTest>

namespace tst_gl_cgnsstructured {

using namespace structuredcgnsfiles;

class TestGlCgnsStructured : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        installDataServices();
        if (ShaderManager()->m_shaderList.isEmpty())
            ShaderManager()->initShaders();
        Preferences()->m_backgroundBrush = QBrush(QColor(20, 20, 20));
    }

    void cleanupTestCase()
    {
        const QVector<qint64> views = SimulationManager()->getViewIdList();
        for (qint64 v : views)
            SimulationManager()->removeView(v);
    }

    // One block whose K minimum and J maximum are walls (one through a wall
    // family), I minimum a symmetry plane.
    void wallsOfAStructuredCase()
    {
        SZoneSpec zone{IVector3D(9, 7, 5), {QStringLiteral("Density")}};
        zone.boundaries = {
            {"floor", CGNS_ENUMV(BCWallViscous), {1, 1, 1, 9, 7, 1}},
            {"side", CGNS_ENUMV(BCFarfield), {1, 7, 1, 9, 7, 5}, false, "body"},
            {"mirror", CGNS_ENUMV(BCSymmetryPlane), {1, 1, 1, 1, 7, 5}},
        };
        SFileSpec spec{{zone}};
        spec.families = {{"body", CGNS_ENUMV(BCWall)}};
        const QString file = m_dir.filePath(QStringLiteral("case.cgns"));
        QVERIFY(writeFile(file, spec));

        const qint64 view = 44;
        auto* simulation = new CCgnsStructSimulation;
        SimulationManager()->addSimulation(simulation, view);
        SimulationManager()->setActiveSimulationId(view, simulation->getId());
        QVERIFY(simulation->importCgnsStructured(CCgnsStructSimulation::planImportCgnsStructured(file), false));
        QCOMPARE(SelectableManager()->getVisibleSelectableList(view, simulation->getId(), 128).size(), 2);

        COpenGLDrawer drawer;
        drawer.m_nViewId = view;
        drawer.resize(320, 240);
        drawer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&drawer));
        QMatrix4x4 camera;
        camera.rotate(-60, 1, 0, 0);
        camera.rotate(-35, 0, 0, 1);
        drawerfit::fitToBox(drawer, camera, DVector3D(2, 0, 0), DVector3D(6, 2.2, 0.9));
        const QString failure = checkWidgetImage(drawer.grabFramebuffer(), QStringLiteral("modules/unstructured"),
                                                 QStringLiteral("cgns_structured_walls"), 12, 200);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
};

} // namespace tst_gl_cgnsstructured

using tst_gl_cgnsstructured::TestGlCgnsStructured;

QTEST_MAIN(TestGlCgnsStructured)
#include "tst_gl_cgnsstructured.moc"
