// A Selka document drawn by the 3D drawing surface under Xvfb: a block of
// a cgnslib cube whose wall boundary is shaded as walls are and whose other
// boundaries show as wireframes, a coordinate surface cutting the wall, and
// the extreme points of a field over the block, compared with a reference
// image.

#include "core/preferences.h"
#include "io/dataservices.h"
#include "model/solutionmanager.h"
#include "modules/plot3d/support/drawerfit.h"
#include "modules/unstructured/selka/selkasimulation.h"
#include "modules/unstructured/common/unstructuredbcselectable.h"
#include "render/shadermanager.h"
#include "selectables/coordinatesurfaceselectable.h"
#include "selectables/extremepointselectable.h"
#include "selectables/selectablemanager.h"
#include "simulation/planeintersector.h"
#include "support/unscase.h"
#include "support/widgetimage.h"
#include "variables/variable.h"
#include "views/opengldrawer.h"

#include <QTemporaryDir>
#include <QtTest>

namespace tst_gl_unstructureddocument {

// The scene is built by calls on the simulation and its selectables, with no display file
// involved, and is drawn once at the end. The numeric checks on the way tell a wrong scene from a
// wrong drawing.
class TestGlUnstructuredDocument : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        installDataServices();
        // A filled list means the shaders of this process are already set up.
        if (ShaderManager()->m_shaderList.isEmpty())
            ShaderManager()->initShaders();
        Preferences()->m_backgroundBrush = QBrush(QColor(20, 20, 20));
    }

    void cleanupTestCase()
    {
        // A list of its own, because the views are removed while it is walked.
        const QVector<qint64> views = SimulationManager()->getViewIdList();
        for (qint64 v : views)
            SimulationManager()->removeView(v);
    }

    void wallsCutAndExtremes()
    {
        const qint64 view = 41;
        // The simulation is handed to the manager and not deleted here; cleanupTestCase removes
        // its view.
        auto* simulation = new CSelkaSimulation;
        SimulationManager()->addSimulation(simulation, view);
        const qint64 id = simulation->getId();
        SimulationManager()->setActiveSimulationId(view, id);

        // A cube of 4^3 cells with the field f = x + 2 y + 3 z at its vertices.
        cgnsfixtures::SMeshZone zone =
            cgnsfixtures::cubeZone(4, 0.0, {"xmin", "xmax", "ymin", "ymax", "zmin", "wall"});
        // One value for each vertex, in the order of the zone's coordinates. The field grows along
        // all three axes, so its extremes sit at opposite corners: 0 at (0, 0, 0) and 1 + 2 + 3 =
        // 6 at (1, 1, 1).
        QVector<double> field;
        for (int v = 0; v < zone.x.size(); ++v)
            field << zone.x[v] + 2 * zone.y[v] + 3 * zone.z[v];
        zone.fields = {{"f", field}};
        const QString path = QDir(m_dir.path()).filePath(QStringLiteral("cube.cgns"));
        QVERIFY(cgnsfixtures::writeMesh(path, {zone}));
        CUnstructuredBlock* block = unscase::addBlock(simulation, path, QStringLiteral("cube"));
        auto* variable = new IVariable(id, true);
        variable->setName(QStringLiteral("f"));
        variable->setIsUserDefined(false);
        // Ties the variable to the field "f" of the file just written, so the block and the
        // variable must both exist by now.
        SolutionManager()->addUnstructredSolution(id, block->getItemId(), variable->getId(), {path},
                                                  QStringLiteral("f"), 1, 1, -1.0, IVector3D(3, 1, 1),
                                                  IVector3D(1, 1, 1), false);

        COpenGLDrawer drawer;
        drawer.m_nViewId = view;
        drawer.resize(320, 240);
        drawer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&drawer));

        // Walls shaded, the other boundaries as wireframes.
        ISelectable* wall = nullptr;
        for (ISelectable* face : SelectableManager()->getSelectableList(view, id, 2, false)) {
            auto* bc = dynamic_cast<CUnstructuredBCSelectable*>(face);
            QVERIFY(bc);
            // Type 0 is a wall. The block was given no types by this test, so the one face meant
            // here comes from the zone's boundary named "wall".
            if (block->getBCType(bc->getBCId()) == 0) {
                simulation->DrawinginitializeWall(face);
                face->setShadeColor(QColor(70, 130, 200), false);
                wall = face;
            } else {
                face->setWireframeColor(QColor(200, 200, 200), false);
            }
        }
        // With no wall found, the selection and the cut below would have no subject.
        QVERIFY(wall);
        QCOMPARE(wall->getDisplayType(), DISPLAY_SHADED);

        // A coordinate surface over the wall: its cut at x = 0.6 across the top.
        SelectableManager()->selectOnly(view, id, wall);
        const qint64 cutId = simulation->createCoordinateSurface(view, true);
        // Looked up with -1 in place of the simulation's id, as is the extreme point further down.
        auto* cut = dynamic_cast<CCoordinateSurfaceSelectable*>(SelectableManager()->getSelectable(view, -1, cutId));
        QCOMPARE(cut->getIntersector()->m_subjectIdList, QVector<qint64>{wall->getId()});
        // A normal along x with the value 0.6 gives the plane x = 0.6, which crosses the wall in a
        // line parallel to y.
        cut->getIntersector()->setPlane(DVector3D(1, 0, 0), 0.6);
        cut->setGeometricColor(false, false);
        cut->setWireframeColor(QColor(250, 60, 60), false);
        cut->setLineThickness(3.0, false);

        // The extreme points of f over the block.
        SelectableManager()->selectOnly(view, id, block->getMainSelectable(view));
        auto* extreme = dynamic_cast<CExtremePointSelectable*>(
            SelectableManager()->getSelectable(view, -1, simulation->createExtremePoint(view, false)));
        // The variable comes first: the extreme data are computed from it, and the coordinates are
        // updated once those data are there.
        extreme->setExtremeVariable(variable->getId());
        extreme->setPointSize(14);
        extreme->updateAllExtremeData();
        extreme->updateCoordinate();
        // Index 0 is the minimum and 1 the maximum. QCOMPARE allows doubles a relative tolerance,
        // which shrinks to nothing at zero, so the minimum must be exactly 0.
        QCOMPARE(extreme->getExtremeValue(0), 0.0);
        QCOMPARE(extreme->getExtremeValue(1), 6.0);
        // Nothing may be selected when the picture is taken, as the reference image shows the
        // plain scene.
        SelectableManager()->deselectAll(view, id);

        QMatrix4x4 camera;
        camera.rotate(-60, 1, 0, 0);
        camera.rotate(-35, 0, 0, 1);
        // The box is the unit cube of the zone, so the view does not depend on the added surface
        // or points.
        drawerfit::fitToBox(drawer, camera, DVector3D(0, 0, 0), DVector3D(1, 1, 1));
        const QImage image = drawer.grabFramebuffer();
        const QString failure = checkWidgetImage(image, QStringLiteral("modules/unstructured"),
                                                 QStringLiteral("unstructured_walls_cut_extremes"), 12, 200);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
};

} // namespace tst_gl_unstructureddocument

using tst_gl_unstructureddocument::TestGlUnstructuredDocument;

QTEST_MAIN(TestGlUnstructuredDocument)
#include "tst_gl_unstructureddocument.moc"
