// A Plot3D document drawn by the 3D drawing surface under Xvfb: two blocks
// with their faces, a block surface made by the create command, a coordinate
// surface through both blocks and two boundary surfaces of wall patches,
// compared with a reference image.

#include "core/preferences.h"
#include "io/dataservices.h"
#include "modules/plot3d/boundarysurfaceselectable.h"
#include "render/shadermanager.h"
#include "selectables/coordinatesurfaceselectable.h"
#include "selectables/selectablemanager.h"
#include "selectables/surfaceselectable.h"
#include "simulation/planeintersector.h"
#include "support/drawerfit.h"
#include "support/plot3dblocks.h"
#include "support/widgetimage.h"
#include "views/opengldrawer.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <memory>

namespace tst_gl_plot3dblocks {

using namespace plot3dblocks;

class TestGlPlot3DBlocks : public QObject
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

    void blocksSurfacesAndBoundaries()
    {
        const qint64 view = 31;
        CPlot3DBlocks scene(m_dir.path(), view);
        CPlot3DSimulation* sim = scene.m_pSimulation;
        SimulationManager()->setActiveSimulationId(view, sim->getId());
        COpenGLDrawer drawer;
        drawer.m_nViewId = view;
        drawer.resize(320, 240);
        drawer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&drawer));

        // A bent box and a straight one beside it.
        CBlock* a = scene.addBlock(QStringLiteral("A"), IVector3D(9, 7, 5), [](qint64 i, qint64 j, qint64 k) {
            return DVector3D(0.5 * i, 0.5 * j + 0.1 * std::sin(0.8 * i), 0.5 * k);
        });
        CBlock* b = scene.addBlock(QStringLiteral("B"), IVector3D(5, 7, 5), [](qint64 i, qint64 j, qint64 k) {
            return DVector3D(4.5 + 0.5 * i, 0.5 * j, 0.5 * k);
        });
        for (ISelectable* face : SelectableManager()->getSelectableList(view, sim->getId(), 8, false)) {
            face->setDisplayType(DISPLAY_OUTLINE, false);
            face->setWireframeColor(QColor(200, 200, 200), false);
        }
        // The block surface of A's Kmin face from the create command.
        Preferences()->setParameter(QStringLiteral("Data.DefaultFace"), 4LL, 4LL);
        SelectableManager()->selectOnly(view, sim->getId(), a->getMainSelectable(view));
        sim->createSurface(view);
        ISelectable* surface = SelectableManager()->getItemSelectableList(view, sim->getId(), a->getItemId(), 1).first();
        surface->setDisplayType(DISPLAY_SHADED_WIREFRAME, false);
        surface->setShadeColor(QColor(220, 140, 40), false);
        surface->setWireframeColor(QColor(60, 30, 0), false);
        // Two wall patches on B: its Jmin and Imax faces.
        SFvbndPatch low;
        low.name = QStringLiteral("floor");
        low.iMin = 1, low.iMax = 5, low.jMin = 1, low.jMax = 1, low.kMin = 1, low.kMax = 5;
        low.face = FACE_JMIN;
        low.resolved = true;
        SFvbndPatch end = low;
        end.name = QStringLiteral("end");
        end.iMin = end.iMax = 5;
        end.jMax = 7;
        end.face = FACE_IMAX;
        b->addBoundaryPatch(low);
        b->addBoundaryPatch(end);
        b->createBoundarySelectables(view);
        const auto boundaries = SelectableManager()->getItemSelectableList(view, sim->getId(), b->getItemId(), 128);
        QCOMPARE(boundaries.size(), 2);
        boundaries[0]->setShadeColor(QColor(60, 150, 230), false);
        boundaries[1]->setShadeColor(QColor(90, 200, 90), false);
        // A coordinate surface across both blocks at y = 1.6.
        SelectableManager()->deselectAll(view, sim->getId());
        const qint64 cutId = sim->createCoordinateSurface(view, true);
        auto* cut = dynamic_cast<CCoordinateSurfaceSelectable*>(SelectableManager()->getSelectable(view, -1, cutId));
        cut->getIntersector()->setPlane(DVector3D(0, 1, 0), 1.6);
        cut->setDisplayType(DISPLAY_SHADED, false);
        cut->setGeometricColor(false, false);
        cut->setShadeColor(QColor(200, 60, 160), false);
        SelectableManager()->deselectAll(view, sim->getId());

        QMatrix4x4 camera;
        camera.rotate(-60, 1, 0, 0);
        camera.rotate(-35, 0, 0, 1);
        drawerfit::fitToBox(drawer, camera, DVector3D(0.0, 0.0, 0.0), DVector3D(6.5, 3.1, 2.0));
        const QImage image = drawer.grabFramebuffer();
        const QString failure = checkWidgetImage(image, QStringLiteral("modules/plot3d"),
                                                 QStringLiteral("plot3d_blocks_surfaces_boundaries"), 12, 200);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
};

} // namespace tst_gl_plot3dblocks

using tst_gl_plot3dblocks::TestGlPlot3DBlocks;

QTEST_MAIN(TestGlPlot3DBlocks)
#include "tst_gl_plot3dblocks.moc"
