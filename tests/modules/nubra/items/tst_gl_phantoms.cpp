// The phantoms of a Nubra case drawn by the 3D drawing surface under Xvfb, on
// both drawing paths: a cylinder, an ellipsoid, a mirrored ellipse and a fan
// of non-convex outline, each turned by its phantom transform, and a region
// box, compared with reference images.
#include "core/preferences.h"
#include "io/dataservices.h"
#include "modules/nubra/items/cylinderphantom.h"
#include "modules/nubra/items/ellipsephantom.h"
#include "modules/nubra/items/ellipsoidphantom.h"
#include "modules/nubra/items/fanphantom.h"
#include "modules/nubra/items/regionphantom.h"
#include "modules/plot3d/support/drawerfit.h"
#include "render/shadermanager.h"
#include "selectables/selectablemanager.h"
#include "simulation/drawable.h"
#include "simulation/selectable.h"
#include "support/nubracase.h"
#include "support/widgetimage.h"
#include "views/opengldrawer.h"

#include <QtTest>

#include <memory>

namespace tst_gl_phantoms {

namespace {

// A turn about an axis through the origin, then a shift.
CTransform placement(const DVector3D& axis, double angle, const DVector3D& shift)
{
    DMatrix4x4 matrix;
    matrix.Rotate(angle, axis);
    matrix.Translate(shift);
    CTransform transform;
    transform.setMatrix(matrix);
    return transform;
}

template <class Phantom> Phantom* makePhantom(CNubraSimulation* simulation, PhantomType_e kind, const QString& name)
{
    auto* phantom = dynamic_cast<Phantom*>(simulation->getItem(simulation->createItem(3, kind, false, -1, -1, 0), 0));
    phantom->setName(name, 0);
    return phantom;
}

} // namespace

class TestGlPhantoms : public QObject
{
    Q_OBJECT

    const qint64 m_view = 51;
    bool m_savedLists = true;
    CNubraSimulation* m_simulation = nullptr;
    // One drawing surface for both paths: the shader programs live in its context.
    std::unique_ptr<COpenGLDrawer> m_drawer;

    // The five phantoms, placed apart in the XY plane.
    void buildScene()
    {
        m_simulation = nubracase::registeredCase(m_view);
        SimulationManager()->setActiveSimulationId(m_view, m_simulation->getId());

        // A hollow cone lying along +X, turned about Z.
        auto* cylinder = makePhantom<CCylinderPhantom>(m_simulation, PHANTOM_TYPE_CYLINDER, "Cone");
        cylinder->setP1(DVector3D(1.4, 0, 0));
        cylinder->setR0(QPointF(0.2, 0.5), false);
        cylinder->setR1(QPointF(0.1, 0.3), false);
        cylinder->transformItem(placement(DVector3D(0, 0, 1), 0.5, DVector3D(0, 0, 0)), false);
        // An ellipsoid whose axis climbs, turned about Y.
        auto* ellipsoid = makePhantom<CEllipsoidPhantom>(m_simulation, PHANTOM_TYPE_ELLIPSOID, "Egg");
        ellipsoid->setA2(DVector3D(1.2, 0.3, 0));
        ellipsoid->setB(0.35);
        ellipsoid->transformItem(placement(DVector3D(0, 1, 0), 0.6, DVector3D(2.4, -0.3, 0.2)), false);
        // An ellipse tilted by its angle and mirrored in x, so that it runs
        // towards -x from its placement and its span turns side.
        auto* ellipse = makePhantom<CEllipsePhantom>(m_simulation, PHANTOM_TYPE_ELLIPSE, "Oval");
        ellipse->setA2(DVector3D(1.2, 0, 0));
        ellipse->setB(0.35);
        ellipse->setSpan(0.6);
        ellipse->setAngleDeg(30);
        CTransform mirror;
        mirror.appendScale(DVector3D(-1, 1, 1), DVector3D(0, 0, 0));
        mirror.appendTransform(placement(DVector3D(0, 0, 1), 0.3, DVector3D(3.8, 1.5, 0)));
        ellipse->transformItem(mirror, false);
        QVERIFY(!ellipse->getIsRightHand());
        // A box; the phantom transform does not move it.
        auto* region = makePhantom<CRegionPhantom>(m_simulation, PHANTOM_TYPE_REGION, "Box");
        region->setStartPoint(DVector3D(0.1, 1.4, -0.3));
        region->setEndPoint(DVector3D(1.1, 2.1, 0.3));
        region->transformItem(placement(DVector3D(0, 0, 1), 1.0, DVector3D(5, 5, 5)), false);
        // An arrow-head fan, not convex, turned about X.
        auto* fan = makePhantom<CFanPhantom>(m_simulation, PHANTOM_TYPE_FAN, "Arrow");
        fan->setPointList({DVector3D(0, 0, 0), DVector3D(1.4, 0, 0), DVector3D(0.7, 0.25, 0),
                           DVector3D(0.7, 0.9, 0)});
        fan->setSpan(0.4);
        fan->transformItem(placement(DVector3D(1, 0, 0), 0.5, DVector3D(1.4, 2.6, 0)), false);

        m_simulation->createSelectable(-1, -1);
        struct SLook
        {
            CPhantom* phantom;
            DisplayType_e type;
            QColor colour;
        };
        for (const SLook& look : {SLook{cylinder, DISPLAY_SHADED_WIREFRAME, QColor(200, 120, 40)},
                                  SLook{ellipsoid, DISPLAY_SHADED, QColor(70, 150, 220)},
                                  SLook{ellipse, DISPLAY_SHADED_WIREFRAME, QColor(90, 200, 90)},
                                  SLook{region, DISPLAY_WIREFRAME, QColor(200, 200, 200)},
                                  SLook{fan, DISPLAY_SHADED_WIREFRAME, QColor(220, 80, 160)}}) {
            ISelectable* selectable = look.phantom->getMainSelectable(m_view);
            QVERIFY(selectable);
            selectable->setDisplayType(look.type, false);
            selectable->setShadeColor(look.colour, false);
            selectable->setWireframeColor(look.colour.lighter(150), false);
        }
    }

private slots:
    void initTestCase()
    {
        installDataServices();
        if (ShaderManager()->m_shaderList.isEmpty())
            ShaderManager()->initShaders();
        Preferences()->m_backgroundBrush = QBrush(QColor(20, 20, 20));
        m_savedLists = Preferences()->m_bUseDisplayLists;
        buildScene();
        m_drawer = std::make_unique<COpenGLDrawer>();
        m_drawer->m_nViewId = m_view;
        m_drawer->resize(360, 280);
        m_drawer->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_drawer.get()));
    }

    void cleanupTestCase()
    {
        m_drawer.reset();
        Preferences()->m_bUseDisplayLists = m_savedLists;
        // A copy: removing a view changes the registry's list.
        for (qint64 view : QVector<qint64>(SimulationManager()->getViewIdList()))
            SimulationManager()->removeView(view);
    }

    void fivePhantoms_data()
    {
        QTest::addColumn<bool>("displayLists");
        QTest::newRow("display lists") << true;
        QTest::newRow("raw models") << false;
    }

    void fivePhantoms()
    {
        QFETCH(bool, displayLists);
        Preferences()->m_bUseDisplayLists = displayLists;
        // Prepared again along this path.
        for (ISelectable* selectable : SelectableManager()->getSelectableList(m_view, m_simulation->getId(), 32, false))
            for (IDrawable* drawable : selectable->getDrawableList(false))
                drawable->refresh();
        QMatrix4x4 camera;
        camera.rotate(-55, 1, 0, 0);
        camera.rotate(-25, 0, 0, 1);
        drawerfit::fitToBox(*m_drawer, camera, DVector3D(-0.6, -0.6, -0.6), DVector3D(3.9, 3.3, 0.8));
        const QImage image = m_drawer->grabFramebuffer();
        const QString failure = checkWidgetImage(image, QStringLiteral("modules/nubra"),
                                                 displayLists ? QStringLiteral("phantoms_displaylists")
                                                              : QStringLiteral("phantoms_rawmodels"),
                                                 12, 250);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
};

} // namespace tst_gl_phantoms

using tst_gl_phantoms::TestGlPhantoms;

QTEST_MAIN(TestGlPhantoms)
#include "tst_gl_phantoms.moc"
