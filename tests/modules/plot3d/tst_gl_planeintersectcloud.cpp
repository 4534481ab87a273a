// The point cloud of a plane intersection filter drawn by the 3D drawing
// surface under Xvfb: a bent block's outline and the cut points of an
// oblique plane through it, compared with a reference image; the start
// plane of a drawn block lies across its largest extent.

#include "core/preferences.h"
#include "io/dataservices.h"
#include "render/shadermanager.h"
#include "selectables/selectablemanager.h"
#include "simulation/filters/datafiltermanager.h"
#include "simulation/filters/planeintersectdatafilter.h"
#include "simulation/planeintersector.h"
#include "simulation/selectable.h"
#include "support/drawerfit.h"
#include "support/plot3dblocks.h"
#include "support/widgetimage.h"
#include "views/opengldrawer.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace tst_gl_planeintersectcloud {

using namespace plot3dblocks;

class TestGlPlaneIntersectCloud : public QObject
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
        DataFilterManager()->clearDataFilters();
        const QVector<qint64> views = SimulationManager()->getViewIdList();
        for (qint64 v : views)
            SimulationManager()->removeView(v);
    }

    void cutPointsOfABentBlock()
    {
        const qint64 view = 41;
        CPlot3DBlocks scene(m_dir.path(), view);
        CPlot3DSimulation* sim = scene.m_pSimulation;
        SimulationManager()->setActiveSimulationId(view, sim->getId());
        COpenGLDrawer drawer;
        drawer.m_nViewId = view;
        drawer.resize(320, 240);
        drawer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&drawer));

        CBlock* block = scene.addBlock(QStringLiteral("A"), IVector3D(13, 9, 7), [](qint64 i, qint64 j, qint64 k) {
            return DVector3D(0.5 * i, 0.9 * j + 0.3 * std::sin(0.5 * i), 0.5 * k);
        });
        QVERIFY(block);
        for (ISelectable* face : SelectableManager()->getSelectableList(view, sim->getId(), 8, false)) {
            face->setDisplayType(DISPLAY_OUTLINE, false);
            face->setWireframeColor(QColor(160, 160, 160), false);
        }
        // The first frame prepares the block's drawables, which give its box.
        QMatrix4x4 camera;
        camera.rotate(-60, 1, 0, 0);
        camera.rotate(-35, 0, 0, 1);
        drawerfit::fitToBox(drawer, camera, DVector3D(0.0, 0.0, 0.0), DVector3D(6.0, 7.6, 3.0));
        auto* filter =
            new CPlaneIntersectDataFilter(sim->getId(), view, {block->getMainSelectable(view)->getId()}, true);
        // The start plane: across the largest extent (Y), at mid-range.
        QCOMPARE(filter->getPropertyValueString(QStringLiteral("PlaneNormalCB"), QString()), QString("1"));
        const QPair<double, double> range =
            filter->getIntersectorList().first()->calculatePlaneRange(DVector3D(0, 1, 0));
        QVERIFY(std::fabs(filter->getPropertyValueDouble(QStringLiteral("PlaneValue"), 0.0) -
                          (range.first + range.second) / 2.0) < 1e-5);
        filter->setPropertyValue(QStringLiteral("PlaneNormalCB"), QStringLiteral("3"));
        filter->setPropertyValue(QStringLiteral("NormalX"), QStringLiteral("0.4"));
        filter->setPropertyValue(QStringLiteral("NormalY"), QStringLiteral("0.2"));
        filter->setPropertyValue(QStringLiteral("NormalZ"), QStringLiteral("1"));
        filter->setPropertyValue(QStringLiteral("Color"), QColor(250, 210, 40));
        filter->setPropertyValue(QStringLiteral("IsVisible"), QStringLiteral("1"));
        QVERIFY(filter->getVisibleSampleList().size() > 20);
        QVERIFY(filter->getDisplaySelectableId() != -1);
        SelectableManager()->deselectAll(view, sim->getId());

        drawer.grabFramebuffer();
        const QImage image = drawer.grabFramebuffer();
        const QString failure = checkWidgetImage(image, QStringLiteral("modules/plot3d"),
                                                 QStringLiteral("plane_intersect_cloud"), 12, 200);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        DataFilterManager()->removeDataFilter(filter->getId());
    }
};

} // namespace tst_gl_planeintersectcloud

using tst_gl_planeintersectcloud::TestGlPlaneIntersectCloud;

QTEST_MAIN(TestGlPlaneIntersectCloud)
#include "tst_gl_planeintersectcloud.moc"
