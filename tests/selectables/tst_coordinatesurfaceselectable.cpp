// Tests of the plane-cut operations of selectables: the base's cut of its
// item's whole grid (main selectables only), the cast of a selectable to its
// parameter pack, and the coordinate surface's tie of its intersector and
// drawable with the analysis it forwards.

#include "core/datapack.h"
#include "io/dataservices.h"
#include "model/solutionmanager.h"
#include "render/coordinatesurfacedrawable.h"
#include "selectables/coordinatesurfaceselectable.h"
#include "simulation/planeintersector.h"
#include "support/cutblock.h"
#include "support/plainselectable.h"
#include "support/testsimulation.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cfloat>
#include <cmath>

using namespace cutblock;

class TestCoordinateSurfaceSelectable : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    SBlock m_block;
    const qint64 m_view = 3;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        installDataServices();
        m_block = registerBlock(m_dir.path(), m_view);
        QVERIFY(m_block.simulationId != -1);
    }

    void cleanupTestCase()
    {
        SolutionManager()->removeSolution(m_block.simulationId, -1, -1);
        CTestSimulation::removeAllViews();
    }

    void castByClassName()
    {
        CPlainSelectable plain(1, m_block.simulationId, m_view, m_block.itemId, 0, false);
        ISelectable* selectable = &plain;
        QCOMPARE(selectable->qt_metacast("ISelectable"), static_cast<void*>(selectable));
        QCOMPARE(selectable->qt_metacast("CDataPack"), static_cast<void*>(static_cast<CDataPack*>(selectable)));
        QVERIFY(static_cast<void*>(static_cast<CDataPack*>(selectable)) != static_cast<void*>(selectable));
        QCOMPARE(selectable->qt_metacast("QObject"), static_cast<void*>(static_cast<QObject*>(selectable)));
        QCOMPARE(selectable->qt_metacast("CItem"), nullptr);
    }

    // A main selectable cuts its item's whole grid; its range along a
    // normal is that of the grid points. Others cut nothing: (1, 0).
    void baseCutsTheWholeGridOfAMainSelectable()
    {
        CPlainSelectable plain(1, m_block.simulationId, m_view, m_block.itemId, 0, false);
        const DVector3D normal = DVector3D(0.3, 0.5, 0.81).normalized();
        QVector<DVector3D> points{DVector3D(9, 9, 9)};
        QVector<IVector3D> a, b, triangles;
        QVector<double> factors;
        QVector<QVector<qint64>> polygons;
        QVector<qint64> unique;
        plain.calculatePlaneIntersection(-1.0, DVector4D(normal.x, normal.y, normal.z, -2.172), points, a, b, factors,
                                         triangles, polygons, unique);
        QCOMPARE(points.size(), 1);
        QVERIFY(triangles.isEmpty());
        QCOMPARE(plain.calculatePlaneNormalRange(normal, -1.0), qMakePair(1.0, 0.0));

        plain.setIsMainSelectable(true);
        double low = DBL_MAX, high = -DBL_MAX;
        for (qint64 k = 1; k <= kDim.z; ++k)
            for (qint64 j = 1; j <= kDim.y; ++j)
                for (qint64 i = 1; i <= kDim.x; ++i) {
                    const DVector3D p = nodeAt(i, j, k);
                    const double d = p.x * normal.x + p.y * normal.y + p.z * normal.z;
                    low = qMin(low, d);
                    high = qMax(high, d);
                }
        const QPair<double, double> range = plain.calculatePlaneNormalRange(normal, -1.0);
        QVERIFY(std::fabs(range.first - low) < 1e-12 && std::fabs(range.second - high) < 1e-12);

        plain.calculatePlaneIntersection(-1.0, DVector4D(normal.x, normal.y, normal.z, -2.172), points, a, b, factors,
                                         triangles, polygons, unique);
        QVERIFY(points.size() > 50);
        QCOMPARE(a.size(), points.size());
        QCOMPARE(b.size(), points.size());
        QCOMPARE(factors.size(), points.size());
        QVERIFY(!triangles.isEmpty() && !polygons.isEmpty() && !unique.isEmpty());
        for (int n = 0; n < points.size(); ++n) {
            const DVector3D& p = points.at(n);
            QVERIFY(std::fabs(p.x * normal.x + p.y * normal.y + p.z * normal.z - 2.172) < 1e-12);
            const DVector3D onEdge = nodeAt(a[n].x, a[n].y, a[n].z) * factors[n]
                                     + nodeAt(b[n].x, b[n].y, b[n].z) * (1.0 - factors[n]);
            QVERIFY((onEdge - p).length() < 1e-12);
        }
        for (const IVector3D& t : triangles)
            QVERIFY(t.x < points.size() && t.y < points.size() && t.z < points.size());
    }

    void coordinateSurfaceTiesItsIntersectorAndDrawable()
    {
        auto* surface = new CCoordinateSurfaceSelectable(2, m_block.simulationId, m_view, -1, true);
        QCOMPARE(SelectableManager()->getSelectable(m_view, m_block.simulationId, surface->getId()),
                 static_cast<ISelectable*>(surface));
        CPlaneIntersector* intersector = surface->getIntersector();
        CCoordinateSurfaceDrawable* drawable = surface->getDrawable();
        QVERIFY(intersector && drawable);
        QCOMPARE(drawable->m_pIntersector, intersector);
        QCOMPARE(drawable->getSelectable(), static_cast<ISelectable*>(surface));
        QCOMPARE(surface->getDrawableList(false), QVector<IDrawable*>{drawable});
        QCOMPARE(intersector->m_nOwnerId, surface->getId());
        QCOMPARE(drawable->getDisplayType(), DISPLAY_OUTLINE);
        QCOMPARE(drawable->m_supportedDisplayTypes,
                 (QVector<DisplayType_e>{DISPLAY_OUTLINE, DISPLAY_SHADED, DISPLAY_WIREFRAME, DISPLAY_SHADED_WIREFRAME,
                                         DISPLAY_NODES, DISPLAY_CONTOURS, DISPLAY_VECTORS}));
        QVERIFY(surface->getCanCalculatePlaneIntersection() && surface->getCanIntegrateForce());
        QCOMPARE(surface->getBaseMask(), qint64(2));
        QCOMPARE(surface->getColumnCount(), qint64(3));

        // A coordinate surface is not cut itself.
        QVector<DVector3D> points{DVector3D(1, 2, 3)};
        QVector<IVector3D> a, b, triangles;
        QVector<double> factors;
        QVector<QVector<qint64>> polygons;
        QVector<qint64> unique;
        surface->calculatePlaneIntersection(-1.0, DVector4D(0, 0, 1, -1), points, a, b, factors, triangles, polygons,
                                            unique);
        QCOMPARE(points, QVector<DVector3D>{DVector3D(1, 2, 3)});
        QCOMPARE(surface->calculatePlaneNormalRange(DVector3D(0, 0, 1), -1.0), qMakePair(1.0, 0.0));
        // Analysis goes to the intersector: records of the surface.
        const SScalarExtreme extreme = surface->getScalarExtreme(m_block.f);
        QVERIFY(!extreme.isFound());
        QCOMPARE(extreme.minimumOwnerId, surface->getId());
        const QVector<SForceSegment> segments =
            surface->integrateForce(DVector3D(1, 0, 0), QPointF(0, -1), 3, DVector3D(), -1, -1, -1, -1, -1, -1, 0.5);
        QCOMPARE(segments.size(), 2);
        QCOMPARE(segments.at(1)[SForceSegment::OWNER_ID], double(surface->getId()));
        QCOMPARE(surface->integrateScalar(m_block.f, -1, -1, -1, 0.5).time, 0.5);

        // The surface cuts a block through the drawable's preparation.
        CPlainSelectable block(1, m_block.simulationId, m_view, m_block.itemId);
        block.setIsMainSelectable(true);
        block.setCanCalculatePlaneIntersection(true);
        intersector->addExaminedId(block.getId());
        intersector->setPlane(DVector3D(0, 0, 1), 1.3);
        QVERIFY(drawable->isDataRefresh());
        drawable->prepareArrays();
        QCOMPARE(intersector->getNotRefreshedPointCloudCount(), qint64(0));
        QVERIFY(intersector->getIntersectCount() > 20);
        QCOMPARE(drawable->m_vertexList.size(), int(intersector->getIntersectCount()));

        // Deleted, the surface leaves its drawable without an intersector.
        QPointer<CCoordinateSurfaceDrawable> watched(drawable);
        delete surface;
        QVERIFY(watched);
        QCOMPARE(watched->m_pIntersector, nullptr);
        QVERIFY(watched->isDataRefresh());
        watched->prepareArrays();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!watched);
    }
};

QTEST_MAIN(TestCoordinateSurfaceSelectable)
#include "tst_coordinatesurfaceselectable.moc"
