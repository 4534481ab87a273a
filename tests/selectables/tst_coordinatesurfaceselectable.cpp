// Tests of the plane-cut operations of selectables: the base's cut of its
// item's whole grid (main selectables only), the cast of a selectable to its
// parameter pack, the coordinate surface's tie of its intersector and
// drawable with the analysis it forwards, its sweep, identification and
// display state (bytes and JSON), texts, duplicates and subject upkeep.

#include "core/datapack.h"
#include "io/dataservices.h"
#include "model/solutionmanager.h"
#include "render/coordinatesurfacedrawable.h"
#include "selectables/coordinatesurfaceselectable.h"
#include "simulation/item.h"
#include "simulation/simulationmanager.h"
#include "simulation/planeintersector.h"
#include "support/cutblock.h"
#include "support/plainselectable.h"
#include "support/testsimulation.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <cfloat>
#include <cmath>

using namespace cutblock;

// The cases share one registered block and build their own selectables on it, so a case that
// changes the shared document, such as its time, has to put it back. Surfaces made with a last
// argument of true are looked up through the selectable manager; those made with false are used
// directly and live only within their case.
class TestCoordinateSurfaceSelectable : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    SBlock m_block;
    const qint64 m_view = 3;

private slots:
    // A failed check here makes Qt Test skip the cases, so none of them runs with a block whose
    // simulation id is still -1.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        installDataServices();
        m_block = registerBlock(m_dir.path(), m_view);
        QVERIFY(m_block.simulationId != -1);
    }

    void cleanupTestCase()
    {
        // The solutions go while their simulation is still registered; removing the views comes
        // last.
        SolutionManager()->removeSolution(m_block.simulationId, -1, -1);
        CTestSimulation::removeAllViews();
    }

    // qt_metacast returns an untyped pointer, so it has to deliver the address of the right base
    // part itself. Each comparison therefore casts to the wanted base first and to void* second.
    void castByClassName()
    {
        CPlainSelectable plain(1, m_block.simulationId, m_view, m_block.itemId, 0, false);
        ISelectable* selectable = &plain;
        QCOMPARE(selectable->qt_metacast("ISelectable"), static_cast<void*>(selectable));
        QCOMPARE(selectable->qt_metacast("CDataPack"), static_cast<void*>(static_cast<CDataPack*>(selectable)));
        // The parameter pack lies at another address than the selectable. Without this the check
        // above would also pass for a cast that just returned the object's own address.
        QVERIFY(static_cast<void*>(static_cast<CDataPack*>(selectable)) != static_cast<void*>(selectable));
        QCOMPARE(selectable->qt_metacast("QObject"), static_cast<void*>(static_cast<QObject*>(selectable)));
        // An unknown class name gives null, which is how a caller learns that the cast failed.
        QCOMPARE(selectable->qt_metacast("CItem"), nullptr);
    }

    // A main selectable cuts its item's whole grid; its range along a
    // normal is that of the grid points. Others cut nothing: (1, 0).
    void baseCutsTheWholeGridOfAMainSelectable()
    {
        CPlainSelectable plain(1, m_block.simulationId, m_view, m_block.itemId, 0, false);
        const DVector3D normal = DVector3D(0.3, 0.5, 0.81).normalized();
        // The marker point shows whether the outputs were touched: it has to survive the refused
        // cut and be gone after the real one.
        QVector<DVector3D> points{DVector3D(9, 9, 9)};
        QVector<IVector3D> a, b, triangles;
        QVector<double> factors;
        QVector<QVector<qint64>> polygons;
        QVector<qint64> unique;
        // The fourth plane component is the negated offset, so the points p on the plane satisfy p
        // * normal = 2.172, which is checked for each cut point below.
        plain.calculatePlaneIntersection(-1.0, DVector4D(normal.x, normal.y, normal.z, -2.172), points, a, b, factors,
                                         triangles, polygons, unique);
        QCOMPARE(points.size(), 1);
        QVERIFY(triangles.isEmpty());
        // The low end lies above the high end, so (1, 0) is an empty range and cannot be mistaken
        // for one that a grid produced.
        QCOMPARE(plain.calculatePlaneNormalRange(normal, -1.0), qMakePair(1.0, 0.0));

        plain.setIsMainSelectable(true);
        // The expected range is found by projecting each node on the normal, starting from an
        // inverted pair so that the first node sets both ends.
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
        // The same vectors are passed again, so the cut must replace the marker. Left in place,
        // (9, 9, 9) would project to about 14.5 instead of 2.172 and fail the loop below.
        QVERIFY(points.size() > 50);
        QCOMPARE(a.size(), points.size());
        QCOMPARE(b.size(), points.size());
        QCOMPARE(factors.size(), points.size());
        QVERIFY(!triangles.isEmpty() && !polygons.isEmpty() && !unique.isEmpty());
        for (int n = 0; n < points.size(); ++n) {
            const DVector3D& p = points.at(n);
            QVERIFY(std::fabs(p.x * normal.x + p.y * normal.y + p.z * normal.z - 2.172) < 1e-12);
            // Each cut point lies on the edge between nodes a and b, and the factor is the weight
            // of a: at 0.25 the point is a quarter of a plus three quarters of b. The node indices
            // count from 1, as nodeAt expects.
            const DVector3D onEdge = nodeAt(a[n].x, a[n].y, a[n].z) * factors[n]
                                     + nodeAt(b[n].x, b[n].y, b[n].z) * (1.0 - factors[n]);
            QVERIFY((onEdge - p).length() < 1e-12);
        }
        // Triangle corners are positions in the point list, so one equal to its size would already
        // be out of range.
        for (const IVector3D& t : triangles)
            QVERIFY(t.x < points.size() && t.y < points.size() && t.z < points.size());
    }

    void coordinateSurfaceTiesItsIntersectorAndDrawable()
    {
        // Made on the heap because the case deletes the surface halfway and then looks at the
        // drawable it leaves behind.
        auto* surface = new CCoordinateSurfaceSelectable(2, m_block.simulationId, m_view, -1, true);
        QCOMPARE(SelectableManager()->getSelectable(m_view, m_block.simulationId, surface->getId()),
                 static_cast<ISelectable*>(surface));
        CPlaneIntersector* intersector = surface->getIntersector();
        CCoordinateSurfaceDrawable* drawable = surface->getDrawable();
        QVERIFY(intersector && drawable);
        QCOMPARE(drawable->m_pIntersector, intersector);
        QCOMPARE(drawable->getSelectable(), static_cast<ISelectable*>(surface));
        QCOMPARE(surface->getDrawableList(false), QVector<IDrawable*>{drawable});
        // The intersector stamps this id on the records it returns, which is how the analysis
        // results below name the surface and not the intersector.
        QCOMPARE(intersector->m_nOwnerId, surface->getId());
        QCOMPARE(drawable->getDisplayType(), DISPLAY_OUTLINE);
        QCOMPARE(drawable->m_supportedDisplayTypes,
                 (QVector<DisplayType_e>{DISPLAY_OUTLINE, DISPLAY_SHADED, DISPLAY_WIREFRAME, DISPLAY_SHADED_WIREFRAME,
                                         DISPLAY_NODES, DISPLAY_CONTOURS, DISPLAY_VECTORS}));
        QVERIFY(!surface->getCanCalculatePlaneIntersection() && surface->getCanIntegrateForce());
        QCOMPARE(surface->getBaseMask(), qint64(2));
        QCOMPARE(surface->getColumnCount(), qint64(3));

        // A coordinate surface is not cut itself.
        QVector<DVector3D> points{DVector3D(1, 2, 3)};
        QVector<IVector3D> a, b, triangles;
        QVector<double> factors;
        QVector<QVector<qint64>> polygons;
        QVector<qint64> unique;
        // The call must leave the outputs as they are, not clear them, so the point put in
        // beforehand is still expected afterwards.
        surface->calculatePlaneIntersection(-1.0, DVector4D(0, 0, 1, -1), points, a, b, factors, triangles, polygons,
                                            unique);
        QCOMPARE(points, QVector<DVector3D>{DVector3D(1, 2, 3)});
        QCOMPARE(surface->calculatePlaneNormalRange(DVector3D(0, 0, 1), -1.0), qMakePair(1.0, 0.0));
        // Analysis goes to the intersector: records of the surface.
        const SScalarExtreme extreme = surface->getScalarExtreme(m_block.f);
        // Nothing has been cut yet, so no extreme is found, but the record still carries its
        // owner.
        QVERIFY(!extreme.isFound());
        QCOMPARE(extreme.minimumOwnerId, surface->getId());
        const QVector<SForceSegment> segments =
            surface->integrateForce(DVector3D(1, 0, 0), QPointF(0, -1), 3, DVector3D(), -1, -1, -1, -1, -1, -1, 0.5);
        // The records come back even without a cut. A segment stores its values as doubles, so the
        // id is converted before the comparison.
        QCOMPARE(segments.size(), 2);
        QCOMPARE(segments.at(1)[SForceSegment::OWNER_ID], double(surface->getId()));
        QCOMPARE(surface->integrateScalar(m_block.f, -1, -1, -1, 0.5).time, 0.5);

        // The surface cuts a block through the drawable's preparation.
        CPlainSelectable block(1, m_block.simulationId, m_view, m_block.itemId);
        // Both flags are set: the base cuts only for a main selectable, as tested above, and the
        // second one declares that it can be cut. The block is registered by its constructor, so
        // the intersector can reach it by the id alone.
        block.setIsMainSelectable(true);
        block.setCanCalculatePlaneIntersection(true);
        intersector->addExaminedId(block.getId());
        intersector->setPlane(DVector3D(0, 0, 1), 1.3);
        // Has to be asked before prepareArrays, which brings the outdated cloud up to date and so
        // drops the count of unrefreshed clouds to 0.
        QVERIFY(drawable->isDataRefresh());
        drawable->prepareArrays();
        QCOMPARE(intersector->getNotRefreshedPointCloudCount(), qint64(0));
        QVERIFY(intersector->getIntersectCount() > 20);
        // The drawable takes one vertex for each cut point.
        QCOMPARE(drawable->m_vertexList.size(), int(intersector->getIntersectCount()));

        // Deleted, the surface leaves its drawable without an intersector.
        QPointer<CCoordinateSurfaceDrawable> watched(drawable);
        delete surface;
        QVERIFY(watched);
        QCOMPARE(watched->m_pIntersector, nullptr);
        // The surface has cleared the drawable's pointer to the intersector, so preparing it now
        // must work without one.
        QVERIFY(watched->isDataRefresh());
        watched->prepareArrays();
        // The drawable goes by a deferred delete. No event loop is running inside a test function
        // to carry it out, so it is delivered by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!watched);
    }
    // ---- Sweep ----------------------------------------------------------------

    void sweep_data()
    {
        // Mode 1 turns round at a bound and mode 0 jumps to the other one. Each entry of offsets
        // is the position expected after the call with the same entry of frames, so both lists
        // need the same length.
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<double>("start");
        QTest::addColumn<QVector<qint64>>("frames");
        QTest::addColumn<QVector<double>>("offsets");
        QTest::addColumn<bool>("endsForward");
        // 98 + 4 = 102 is 2 beyond the maximum and is mirrored to 98; the direction has turned, so
        // the next frame gives 94.
        QTest::newRow("ping-pong turns at the maximum") << 1 << true << 98.0 << QVector<qint64>{1, 1}
                                                        << QVector<double>{98, 94} << false;
        QTest::newRow("ping-pong turns at the minimum") << 1 << false << 2.0 << QVector<qint64>{1, 1}
                                                        << QVector<double>{2, 6} << true;
        // 102 is 2 beyond the maximum and comes in at 0 + 2 = 2. One frame back gives -2, which
        // comes in at 100 - 2 = 98. Wrapping does not change the direction.
        QTest::newRow("loop wraps to the minimum and back") << 0 << true << 98.0 << QVector<qint64>{1, -1}
                                                            << QVector<double>{2, 98} << true;
        QTest::newRow("loop backwards wraps to the maximum") << 0 << false << 2.0 << QVector<qint64>{1}
                                                             << QVector<double>{98} << false;
        // A negative count moves against the current direction without turning it: 50 - 12 = 38,
        // then 34, and one frame forward is 38 again.
        QTest::newRow("negative count steps back, the direction stays") << 0 << true << 50.0
                                                                        << QVector<qint64>{-3, -1, 1}
                                                                        << QVector<double>{38, 34, 38} << true;
        // 6 - 8 = -2 is mirrored to 2 and the direction flips to backwards. A further negative
        // count then moves upwards, away from the bound just met.
        QTest::newRow("ping-pong step back turns at the minimum") << 1 << true << 6.0 << QVector<qint64>{-2}
                                                                  << QVector<double>{2} << false;
        // Stepping back from a backward sweep goes up: 94 + 8 = 102 is mirrored to 98, and the
        // direction becomes forward.
        QTest::newRow("ping-pong step back from backwards turns") << 1 << false << 94.0 << QVector<qint64>{-2}
                                                                  << QVector<double>{98} << true;
        QTest::newRow("zero frames") << 0 << true << 50.0 << QVector<qint64>{0} << QVector<double>{50} << true;
    }

    // Sweep bounds 0 and 100 at speed 8: one frame is 4.
    void sweep()
    {
        QFETCH(int, mode);
        QFETCH(bool, forward);
        QFETCH(double, start);
        QFETCH(QVector<qint64>, frames);
        QFETCH(QVector<double>, offsets);
        QFETCH(bool, endsForward);
        // A new surface for each row keeps the direction left by one row out of the next. The
        // speed is not set here, so the expected offsets rest on the value a new surface has.
        CCoordinateSurfaceSelectable surface(2, m_block.simulationId, m_view, -1, false);
        CPlaneIntersector* cut = surface.getIntersector();
        cut->setPlane(DVector3D(0, 0, 1), start);
        surface.m_dSweepMin = 0;
        surface.m_dSweepMax = 100;
        surface.m_nSweepMode = mode;
        surface.m_bSweepForward = forward;
        for (int n = 0; n < frames.size(); ++n) {
            // The offset is checked after each call and not just at the end, because each call
            // starts from the offset and direction the last one left.
            surface.advanceAnimByFrames(frames.at(n));
            QVERIFY2(std::fabs(cut->m_dPlaneOffset - offsets.at(n)) < 1e-9,
                     qPrintable(QString::number(cut->m_dPlaneOffset)));
        }
        QCOMPARE(surface.m_bSweepForward, endsForward);
    }

    // Switching the animation on remembers the offset, once in the list;
    // off puts it back. Bounds with m >= M do not move the plane.
    void animationRestoresTheOffset()
    {
        // Held by a smart pointer so that the surface can be destroyed in the middle of an
        // animation at the end of the case.
        auto surface = std::make_unique<CCoordinateSurfaceSelectable>(2, m_block.simulationId, m_view, -1, false);
        CPlaneIntersector* cut = surface->getIntersector();
        cut->setPlane(DVector3D(0, 0, 1), 0.3);
        // The bounds are still those of a new surface, which leave no room to sweep, so the frame
        // must not move the plane.
        surface->advanceAnimByFrames(1);
        QCOMPARE(cut->m_dPlaneOffset, 0.3);
        surface->m_dSweepMax = 1;
        surface->setAnimating(true);
        // The second call must not enter the surface in the list again, or switching off once
        // could leave an entry behind.
        surface->setAnimating(true);
        QCOMPARE(CCoordinateSurfaceSelectable::s_animatingSurfaces,
                 QVector<CCoordinateSurfaceSelectable*>{surface.get()});
        // The step follows the width of the sweep: 4 for a range of 100 is 0.04 for a range of 1,
        // so two frames lead from 0.3 to 0.38.
        surface->advanceAnimByFrames(2);
        QVERIFY(std::fabs(cut->m_dPlaneOffset - 0.38) < 1e-12);
        surface->setAnimating(false);
        QCOMPARE(cut->m_dPlaneOffset, 0.3);
        QVERIFY(CCoordinateSurfaceSelectable::s_animatingSurfaces.isEmpty());
        surface->setAnimating(true);
        // The list is static and holds plain pointers. A surface destroyed while animating has to
        // take itself out, or the list would keep a dangling entry.
        surface.reset();
        QVERIFY(CCoordinateSurfaceSelectable::s_animatingSurfaces.isEmpty());
    }

    // ---- Texts, identification, display state ------------------------------------------

    void textsAndIdentification()
    {
        CCoordinateSurfaceSelectable surface(2, m_block.simulationId, m_view, -1, false);
        surface.getIntersector()->setPlane(DVector3D(0, 0, 1), 0.5);
        QCOMPARE(surface.getColumnText(0), QStringLiteral("Normal: 0, 0, 1"));
        QCOMPARE(surface.getColumnText(1), QStringLiteral("Value: 0.5"));
        QCOMPARE(surface.getColumnText(2), QString());
        QCOMPARE(surface.getStatusbarString(), QStringLiteral("Coordinate Surface: Normal: 0, 0, 1 Value: 0.5"));
        // Numbers are shown with six significant digits and no trailing zeros: 0.123456789 becomes
        // 0.123457 and 1/3 becomes 0.333333, while 0.5 above stays 0.5.
        surface.getIntersector()->setPlane(DVector3D(0.123456789, 0, 1), 1.0 / 3.0);
        QCOMPARE(surface.getColumnText(0), QStringLiteral("Normal: 0.123457, 0, 1"));
        QCOMPARE(surface.getColumnText(1), QStringLiteral("Value: 0.333333"));
        QCOMPARE(surface.calculatePlaneNormalRange(DVector3D(1, 0, 0), -1.0), qMakePair(1.0, 0.0));
        QCOMPARE(surface.getXYZ(), DVector3D(0, 0, 0));

        const QByteArray bytes = surface.saveIdentification();
        QVERIFY(surface.isMatchIdentification(bytes));
        // Another surface with the same mask and plane matches, so the bytes describe what the
        // surface is and not which object wrote them. A different offset, or a different mask as
        // further down, breaks the match.
        CCoordinateSurfaceSelectable other(2, m_block.simulationId, m_view, -1, false);
        other.getIntersector()->setPlane(DVector3D(0.123456789, 0, 1), 1.0 / 3.0);
        QVERIFY(other.isMatchIdentification(bytes));
        other.getIntersector()->setPlane(DVector3D(0.123456789, 0, 1), 0.3);
        QVERIFY(!other.isMatchIdentification(bytes));
        CCoordinateSurfaceSelectable otherMask(4, m_block.simulationId, m_view, -1, false);
        otherMask.getIntersector()->setPlane(DVector3D(0.123456789, 0, 1), 1.0 / 3.0);
        QVERIFY(!otherMask.isMatchIdentification(bytes));
    }

    // Display bytes carry the subjects; identical bytes change nothing.
    // JSON carries drawables, subjects by name, the plane and its range.
    void displayStateBytesAndJson()
    {
        // Registered, since loading has to find the subject again from what was saved; the
        // surfaces themselves need not be.
        CPlainSelectable block(1, m_block.simulationId, m_view, m_block.itemId);
        block.setIsMainSelectable(true);
        block.setCanCalculatePlaneIntersection(true);
        CItem* item = SimulationManager()->getSimulation(m_block.simulationId)->getItem(m_block.itemId, -1);
        item->setName(QStringLiteral("wing"), 0);

        CCoordinateSurfaceSelectable source(2, m_block.simulationId, m_view, -1, false);
        source.getIntersector()->addSubjectId(block.getId());
        const QByteArray bytes = source.saveDispToByteArray();
        CCoordinateSurfaceSelectable target(2, m_block.simulationId, m_view, -1, false);
        QVERIFY(target.loadDispFromByteArray(bytes, 1.7));
        QCOMPARE(target.getIntersector()->m_subjectIdList, QVector<qint64>{block.getId()});
        // A loaded subject is also examined, so the target can cut it without a further call.
        QCOMPARE(target.getIntersector()->m_examinedIdList, QVector<qint64>{block.getId()});
        // Identical bytes: nothing done, although the subjects changed meanwhile.
        target.getIntersector()->m_subjectIdList.clear();
        const QByteArray same = target.saveDispToByteArray();
        QVERIFY(target.loadDispFromByteArray(same, 1.7));
        QVERIFY(target.getIntersector()->m_subjectIdList.isEmpty());

        source.getIntersector()->setPlane(DVector3D(0, 1, 0), 0.25);
        source.getIntersector()->m_planeRange = QPointF(-2, 3);
        const QJsonObject json = source.saveDispToJson();
        QCOMPARE(json.value("subjects").toArray(),
                 (QJsonArray{QJsonObject{{"name", "wing"}, {"mask", 1.0}}}));
        QCOMPARE(json.value("planeNormal").toArray(), (QJsonArray{0.0, 1.0, 0.0}));
        QCOMPARE(json.value("planeValue").toDouble(), 0.25);
        QCOMPARE(json.value("planeRange").toArray(), (QJsonArray{-2.0, 3.0}));
        QVERIFY(json.value("drawables").isArray());

        CCoordinateSurfaceSelectable loaded(2, m_block.simulationId, m_view, -1, false);
        // The target starts without subjects or a plane of its own choosing, so the values checked
        // next must have come from the JSON.
        QVERIFY(loaded.loadDispFromJson(json, 1.7));
        QCOMPARE(loaded.getIntersector()->m_subjectIdList, QVector<qint64>{block.getId()});
        QCOMPARE(loaded.getIntersector()->m_planeNormal, DVector3D(0, 1, 0));
        QCOMPARE(loaded.getIntersector()->m_dPlaneOffset, 0.25);
        QCOMPARE(loaded.getIntersector()->m_planeRange, QPointF(-2, 3));

        // The range clamps only the offset current when it is applied.
        QVERIFY(loaded.loadDispFromJson(QJsonObject{{"planeRange", QJsonArray{0, 1}}, {"planeValue", 5}}, 1.7));
        QCOMPARE(loaded.getIntersector()->m_dPlaneOffset, 5.0);
        QVERIFY(loaded.loadDispFromJson(QJsonObject{{"planeRange", QJsonArray{0, 1}}}, 1.7));
        QCOMPARE(loaded.getIntersector()->m_dPlaneOffset, 1.0);
        // A short normal reads as the zero vector, which leaves the plane as it is.
        QVERIFY(loaded.loadDispFromJson(QJsonObject{{"planeNormal", QJsonArray{1, 2}}}, 1.7));
        QCOMPARE(loaded.getIntersector()->m_planeNormal, DVector3D(0, 1, 0));
        // An entry that is not a number reads as 0, giving (0, 0, 2). That is not the zero vector,
        // so it is taken, and it is stored without being normalized.
        QVERIFY(loaded.loadDispFromJson(QJsonObject{{"planeNormal", QJsonArray{"x", 0, 2}}}, 1.7));
        QCOMPARE(loaded.getIntersector()->m_planeNormal, DVector3D(0, 0, 2));
        // Subjects whose names match nothing: none; a string: Base64 identification bytes.
        QVERIFY(loaded.loadDispFromJson(QJsonObject{{"subjects", QJsonArray{QJsonObject{{"name", "tail"}}}}}, 1.7));
        QVERIFY(loaded.getIntersector()->m_subjectIdList.isEmpty());
        const QString base64 = QString::fromLatin1(
            SelectableManager()->saveSelectableIdentification({block.getId()}).toBase64());
        QVERIFY(loaded.loadDispFromJson(QJsonObject{{"subjects", base64}}, 1.7));
        QCOMPARE(loaded.getIntersector()->m_subjectIdList, QVector<qint64>{block.getId()});
        // A number is neither an array of names nor a string, so the subjects just loaded stay.
        QVERIFY(loaded.loadDispFromJson(QJsonObject{{"subjects", 3}}, 1.7));
        QCOMPARE(loaded.getIntersector()->m_subjectIdList, QVector<qint64>{block.getId()});
    }

    // The duplicate has the plane, range and subjects; a deleted subject
    // leaves the list; a changed examined selectable is cut again; a new
    // time of the view reaches the intersector.
    void duplicateAndSubjectUpkeep()
    {
        auto* block = new CPlainSelectable(1, m_block.simulationId, m_view, m_block.itemId);
        block->setIsMainSelectable(true);
        block->setCanCalculatePlaneIntersection(true);
        auto* surface = new CCoordinateSurfaceSelectable(2, m_block.simulationId, m_view, -1, true);
        CPlaneIntersector* cut = surface->getIntersector();
        cut->addSubjectId(block->getId());
        // The normal is deliberately not of unit length: the duplicate has to take it over as it
        // stands.
        cut->setPlane(DVector3D(0, 0, 3), 1.3);
        // Set directly on the field, which leaves the offset of 1.3 outside the range. The
        // duplicate has the range applied and ends at 1.0.
        cut->m_planeRange = QPointF(0, 1);
        auto* copy = static_cast<CCoordinateSurfaceSelectable*>(surface->createDuplicate(m_view, -1));
        CPlaneIntersector* copied = copy->getIntersector();
        QCOMPARE(copied->m_planeNormal, DVector3D(0, 0, 3));
        QCOMPARE(copied->m_planeRange, QPointF(0, 1));
        // The range clamps the copied offset.
        QCOMPARE(copied->m_dPlaneOffset, 1.0);
        QCOMPARE(copied->m_subjectIdList, QVector<qint64>{block->getId()});
        // The duplicate is registered by createDuplicate itself, so nothing is added to the
        // manager here.
        QCOMPARE(SelectableManager()->getSelectable(m_view, m_block.simulationId, copy->getId()),
                 static_cast<ISelectable*>(copy));

        // Starts from a count of 0, so that the 1 seen after the update can only come from the
        // changed block.
        cut->refreshPointClouds();
        QCOMPARE(cut->getNotRefreshedPointCloudCount(), qint64(0));
        SelectableManager()->updateSelectable(block);
        QCOMPARE(cut->getNotRefreshedPointCloudCount(), qint64(1));

        SimulationManager()->setSimulationTimeCode(m_view, m_block.simulationId, 4.5);
        // Compared with what the manager reports for the view, not with 4.5, so the case does not
        // depend on how the manager stores a requested time.
        QCOMPARE(cut->m_dTimeCode, SimulationManager()->getSimulationTimeCode(m_view, m_block.simulationId, false));
        // The simulation is shared with the other cases, so the time is set back.
        SimulationManager()->setSimulationTimeCode(m_view, m_block.simulationId, -1.0);

        // The block goes first, while both surfaces still list it; in the other order there would
        // be no list left to check.
        SelectableManager()->removeSelectable(block, true);
        QVERIFY(cut->m_subjectIdList.isEmpty() && cut->m_examinedIdList.isEmpty());
        QVERIFY(copied->m_subjectIdList.isEmpty());
        SelectableManager()->removeSelectable(copy, true);
        SelectableManager()->removeSelectable(surface, true);
        // Carries out the deferred deletes posted so far, so that none is left waiting when the
        // case ends.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

QTEST_MAIN(TestCoordinateSurfaceSelectable)
#include "tst_coordinatesurfaceselectable.moc"
