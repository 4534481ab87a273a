// The force overlap of a Nubra case: its sides and defaults, the zones'
// depended-item lists as sides move, swapping, deleting a zone, index
// reversal and clamping, id offsets and change notices, its selectable in
// every view and the display state of its selectables.
#include "modules/nubra/items/forcing.h"
#include "modules/nubra/selectables/nubraforcingselectable.h"
#include "io/dataservices.h"
#include "render/surfacedrawable.h"
#include "selectables/selectablemanager.h"
#include "support/zoneblocks.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace tst_nubraforcing {

using namespace zoneblocks;

namespace {

// Fetches the list anew at each call, so a comparison sees the zone's dependencies as they are
// after the step just made.
QVector<qint64> depended(CItem* zone)
{
    return zone->getDependedItemIdList();
}

} // namespace

// Gives every test a new case in a view of its own, holding the zones A and B and one overlap that
// names neither. Tests attach the sides through setZoneId, then follow the effect in three places:
// the overlap's own values, the zones' depended-item lists, and the selectables, which exist only
// after createSelectable. cleanup removes all views, so nothing carries over but the block files
// and the view counter.
class TestNubraForcing : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Raised before each test, so the first one runs in view 901. Tests that need more views add
    // 5000 or 5001, which keeps clear of the ids used by the other tests.
    qint64 m_view = 900;
    CNubraSimulation* m_case = nullptr;
    CZone* m_a = nullptr;
    CZone* m_b = nullptr;
    // Set again by init for each test. dependedLists removes the overlap and deletingZone removes
    // A from the case, so neither test uses that pointer afterwards.
    CForcing* m_forcing = nullptr;

    // Returns null when the view has no main selectable for the overlap or when it is of another
    // type; a test has to call createSelectable first.
    CNubraForcingSelectable* selectableIn(qint64 view)
    {
        return dynamic_cast<CNubraForcingSelectable*>(m_forcing->getMainSelectable(view));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        installDataServices();
        installNubraModule();
        // QSignalSpy keeps signal arguments as QVariant values, which needs pointer types like
        // this one to be registered.
        qRegisterMetaType<ISelectable*>();
        // Has to succeed before the first init, which builds its zones from this directory.
        QVERIFY(writeBlocks(m_dir.path()));
    }
    void init()
    {
        m_case = registeredCase(++m_view);
        m_a = curvedZone(m_case, m_dir.path(), QStringLiteral("A"));
        m_b = sharedZone(m_case, m_dir.path(), 0, QStringLiteral("B"));
        m_forcing = createItem<CForcing>(m_case, ITEM_TYPE_FORCING, QStringLiteral("overlap"));
        // A failure in init makes Qt Test skip the test function, so the tests use m_forcing
        // without checking it again.
        QVERIFY(m_forcing);
    }
    void cleanup()
    {
        removeAllViews();
    }

    void defaults()
    {
        QCOMPARE(m_forcing->getItemType(), qint64(ITEM_TYPE_FORCING));
        QCOMPARE(m_forcing->getItemMask(), qint64(1024));
        // A new overlap has no nested pack, so the side values below are defaults supplied by the
        // getters.
        QVERIFY(m_forcing->getSubParameterNameList(QString()).isEmpty());
        for (qint64 side : {0, 1}) {
            QCOMPARE(m_forcing->getZoneId(side), qint64(-1));
            QCOMPARE(m_forcing->getZoneFace(side), FACE_KMIN);
            QCOMPARE(m_forcing->getZoneIJKMin(side), IVector3D(1, 1, 1));
            QCOMPARE(m_forcing->getZoneIJKMax(side), IVector3D(1, 1, 1));
            QVERIFY(!m_forcing->getZone(side));
        }
        QCOMPARE(m_forcing->getLogi(), qint64(0));
        QCOMPARE(m_forcing->getLmax(), 999999.0);
        QCOMPARE(m_forcing->getOverlapMethod(), qint64(NUBRA_OVERLAP_PROJECT));
        QCOMPARE(m_forcing->getPriority(), qint64(0));
        QVERIFY(!m_forcing->getIsSuggest());
    }

    void sides()
    {
        // With no face or range passed, the side keeps its face and takes the whole zone as its
        // range, up to kCurved for A.
        m_forcing->setZoneId(0, m_a->getItemId());
        // QCOMPARE needs both arguments to be of one type, hence the cast to CItem.
        QCOMPARE(m_forcing->getZone(0), static_cast<CItem*>(m_a));
        QCOMPARE(m_forcing->getZoneFace(0), FACE_KMIN);
        QCOMPARE(m_forcing->getZoneIJKMax(0), kCurved);
        QCOMPARE(depended(m_a), QVector<qint64>{m_forcing->getItemId()});
        m_forcing->setZoneId(1, m_b->getItemId(), FACE_IMIN, IVector3D(1, 2, 2), IVector3D(1, 5, 4));
        QCOMPARE(m_forcing->getZoneFace(1), FACE_IMIN);
        QCOMPARE(m_forcing->getZoneIJKMin(1), IVector3D(1, 2, 2));
        // The side's own zone again changes nothing, whatever else is passed.
        m_forcing->setZoneId(1, m_b->getItemId(), FACE_JMAX, IVector3D(3, 3, 3), IVector3D(4, 4, 4));
        // For a new zone this short call would set the full range, as it did for side 0. For the
        // zone already named it must leave the stored range alone.
        m_forcing->setZoneId(1, m_b->getItemId());
        QCOMPARE(m_forcing->getZoneFace(1), FACE_IMIN);
        QCOMPARE(m_forcing->getZoneIJKMin(1), IVector3D(1, 2, 2));
        QCOMPARE(m_forcing->getZoneIJKMax(1), IVector3D(1, 5, 4));
        // A zone id that names no item is stored, with no dependency.
        m_forcing->setZoneId(1, 4242, FACE_IMAX, IVector3D(1, 1, 1), IVector3D(1, 1, 1));
        QCOMPARE(m_forcing->getZoneId(1), qint64(4242));
        // B forgets the overlap even though the new id leads to no item: leaving the old zone does
        // not depend on finding the new one.
        QVERIFY(depended(m_b).isEmpty());
        QVERIFY(!m_forcing->getZone(1));
    }

    // Side 0 moves from A to B while side 1 still names A.
    void dependedLists()
    {
        m_forcing->setZoneId(0, m_a->getItemId());
        m_forcing->setZoneId(1, m_a->getItemId(), FACE_IMAX, IVector3D(10, 1, 1), IVector3D(10, 20, 30));
        // Both sides name A, yet the overlap is listed once.
        QCOMPARE(depended(m_a), QVector<qint64>{m_forcing->getItemId()});
        m_forcing->setZoneId(0, m_b->getItemId());
        // A must stay informed because side 1 still names it. Dropping the dependency without a
        // look at the other side would cut side 1 off from A's notices.
        QCOMPARE(depended(m_a), QVector<qint64>{m_forcing->getItemId()});
        QCOMPARE(depended(m_b), QVector<qint64>{m_forcing->getItemId()});
        // Side 1 leaves A as well: now A forgets the overlap.
        m_forcing->setZoneId(1, -1);
        QVERIFY(depended(m_a).isEmpty());
        // Clearing the zone resets the range, which means nothing without a grid, but the face
        // stays as it was set.
        QCOMPARE(m_forcing->getZoneIJKMax(1), IVector3D(1, 1, 1));
        QCOMPARE(m_forcing->getZoneFace(1), FACE_IMAX);
        // Going away, the overlap leaves the lists of the zones it names.
        m_case->removeItem(m_forcing->getItemId(), -1);
        QVERIFY(depended(m_b).isEmpty());
    }

    void swapTwice()
    {
        // Created before the sides are set, so the selectable has to pick up each later change
        // from the overlap's setters.
        m_case->createSelectable(m_view, -1);
        m_forcing->setZoneId(0, m_a->getItemId(), FACE_IMIN, IVector3D(1, 2, 3), IVector3D(1, 15, 25));
        m_forcing->setZoneId(1, m_b->getItemId(), FACE_JMAX, IVector3D(2, 6, 1), IVector3D(7, 6, 5));
        // The depth decides how far the drawn block reaches in from its face, which the JMIN check
        // after the swap relies on.
        m_forcing->setLogi(2);
        // The whole pack is kept as bytes, so that the second swap is also checked for stray or
        // missing keys.
        const QByteArray first = m_forcing->saveToByteArray();
        m_forcing->swapZones();
        QCOMPARE(m_forcing->getZoneId(0), m_b->getItemId());
        QCOMPARE(m_forcing->getZoneFace(0), FACE_JMAX);
        QCOMPARE(m_forcing->getZoneIJKMin(1), IVector3D(1, 2, 3));
        // The swap must leave no third side pack behind.
        QCOMPARE(m_forcing->getDataPack(QStringLiteral("Zone.2")).isEmpty(), true);
        // The selectable shows each side on its new zone.
        CNubraForcingSelectable* s = selectableIn(m_view);
        QVERIFY(s);
        QCOMPARE(s->getZoneId(0), m_b->getItemId());
        QCOMPARE(s->getFace(0), FACE_JMAX);
        QCOMPARE(s->getIJKMin(0), IVector3D(2, 6, 1));
        QCOMPARE(s->getZoneId(1), m_a->getItemId());
        // The drawable has to point at the new zone too, or the surface would belong to one zone
        // and the range to another.
        QCOMPARE(s->getSideDrawable(1, FACE_IMIN)->m_nItemId, m_a->getItemId());
        QCOMPARE(s->getSideDrawable(0, FACE_JMAX)->m_ijkMax, IVector3D(7, 6, 5));
        // The face opposite the chosen one lies the depth further in: JMAX at J 6 with a depth of
        // 2 puts JMIN at 6 - 2 = 4.
        QCOMPARE(s->getSideDrawable(0, FACE_JMIN)->m_ijkMin, IVector3D(2, 4, 1));
        m_forcing->swapZones();
        QCOMPARE(m_forcing->saveToByteArray(), first);
        QCOMPARE(m_forcing->getSubParameterNameList(QStringLiteral("Zone")), (QStringList{"0", "1"}));
        QCOMPARE(s->getZoneId(0), m_a->getItemId());
        QCOMPARE(s->getFace(1), FACE_JMAX);
        // A side at its defaults trades places all the same.
        m_forcing->setZoneId(1, -1);
        // Clearing the zone leaves the face at JMAX, so the face needs its own call to bring side
        // 1 back to its defaults.
        m_forcing->setFace(1, FACE_KMIN);
        m_forcing->setLimit(1, IVector3D(1, 1, 1), IVector3D(1, 1, 1));
        m_forcing->swapZones();
        QCOMPARE(m_forcing->getZoneId(0), qint64(-1));
        QCOMPARE(m_forcing->getZoneId(1), m_a->getItemId());
        // FACE_IMIN has come across from side 0 together with A, so a swap with an unset side
        // still moves the face.
        QCOMPARE(m_forcing->getZoneFace(1), FACE_IMIN);
    }

    void deletingZone()
    {
        m_case->createSelectable(m_view, -1);
        m_forcing->setZoneId(0, m_a->getItemId(), FACE_IMAX, IVector3D(10, 3, 4), IVector3D(10, 9, 12));
        m_forcing->setZoneId(1, m_b->getItemId());
        // The overlap hears of this through A's depended-item list, which setZoneId filled. Only
        // the side that names A is cleared.
        m_case->removeItem(m_a->getItemId(), -1);
        QCOMPARE(m_forcing->getZoneId(0), qint64(-1));
        QCOMPARE(m_forcing->getZoneFace(0), FACE_IMAX);
        QCOMPARE(m_forcing->getZoneIJKMin(0), IVector3D(1, 1, 1));
        QCOMPARE(m_forcing->getZoneIJKMax(0), IVector3D(1, 1, 1));
        QCOMPARE(m_forcing->getZoneId(1), m_b->getItemId());
        // The existing selectable has to follow the deletion without another createSelectable.
        QCOMPARE(selectableIn(m_view)->getZoneId(0), qint64(-1));
        // The text turns to a dash although side 1 still names B.
        QCOMPARE(selectableIn(m_view)->getColumnText(0), QStringLiteral("-"));
    }

    // A side on Kmin of a 20 x 30 x 40 zone with range (1, 5, 1) .. (20, 25, 1).
    void indexReversal_data()
    {
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("face");
        QTest::addColumn<IVector3D>("lower");
        QTest::addColumn<IVector3D>("upper");
        // Reversal along the face's normal changes the face alone; the K values of the range stay
        // 1.
        QTest::newRow("K reversed: the face turns") << int(DIRECTION_K) << int(FACE_KMAX) << IVector3D(1, 5, 1)
                                                    << IVector3D(20, 25, 1);
        // On 30 points an index j becomes 31 - j, so 5 .. 25 gives 26 .. 6. The ends then change
        // places to keep the lower one first: 6 .. 26.
        QTest::newRow("J reversed: the range turns") << int(DIRECTION_J) << int(FACE_KMIN) << IVector3D(1, 6, 1)
                                                     << IVector3D(20, 26, 1);
        // On 20 points 1 .. 20 becomes 20 .. 1, which is the same range once its ends are put in
        // order.
        QTest::newRow("I reversed: the whole range stays") << int(DIRECTION_I) << int(FACE_KMIN) << IVector3D(1, 5, 1)
                                                           << IVector3D(20, 25, 1);
    }
    void indexReversal()
    {
        QFETCH(int, direction);
        CZone* zone = createItem<CZone>(m_case, ITEM_TYPE_ZONE, QStringLiteral("big"));
        // The dimension has to be in place before the conversion, as the mirrored indices are
        // counted from it.
        zone->setDimension(IVector3D(20, 30, 40));
        m_forcing->setZoneId(0, zone->getItemId(), FACE_KMIN, IVector3D(1, 5, 1), IVector3D(20, 25, 1));
        // Side 1 has the same face and the same lower corner on another zone, so a conversion
        // applied without comparing zone ids would show.
        m_forcing->setZoneId(1, m_a->getItemId(), FACE_KMIN, IVector3D(1, 5, 1), IVector3D(10, 25, 1));
        m_forcing->applyConvertOnValues(zone->getItemId(), Direction_e(direction));
        QFETCH(int, face);
        QFETCH(IVector3D, lower);
        QFETCH(IVector3D, upper);
        QCOMPARE(int(m_forcing->getZoneFace(0)), face);
        QCOMPARE(m_forcing->getZoneIJKMin(0), lower);
        QCOMPARE(m_forcing->getZoneIJKMax(0), upper);
        // The side on another zone is left alone.
        QCOMPARE(m_forcing->getZoneFace(1), FACE_KMIN);
        QCOMPARE(m_forcing->getZoneIJKMin(1), IVector3D(1, 5, 1));
    }

    void clamping()
    {
        CZone* zone = createItem<CZone>(m_case, ITEM_TYPE_ZONE, QStringLiteral("big"));
        zone->setDimension(IVector3D(20, 30, 40));
        // Both corners lie outside the grid: 0 is raised to 1, and 50 is cut to 20, 30 and 40 in
        // turn. Clamping keeps to the grid only; it does not flatten the range onto the Kmin
        // plane.
        m_forcing->setZoneId(0, zone->getItemId(), FACE_KMIN, IVector3D(0, 0, 0), IVector3D(50, 50, 50));
        // -7 names no zone, so there is no dimension to clamp to and the whole range falls back to
        // (1, 1, 1).
        m_forcing->setZoneId(1, -7, FACE_KMIN, IVector3D(3, 3, 3), IVector3D(5, 5, 5));
        m_forcing->clampData();
        QCOMPARE(m_forcing->getZoneIJKMin(0), IVector3D(1, 1, 1));
        QCOMPARE(m_forcing->getZoneIJKMax(0), IVector3D(20, 30, 40));
        QCOMPARE(m_forcing->getZoneIJKMin(1), IVector3D(1, 1, 1));
        QCOMPARE(m_forcing->getZoneIJKMax(1), IVector3D(1, 1, 1));
    }

    void offsetsAndNotices()
    {
        m_case->createSelectable(m_view, -1);
        m_forcing->setZoneId(0, m_a->getItemId());
        CNubraForcingSelectable* s = selectableIn(m_view);
        // Attached after the setup, so the updates sent while the side was set are not counted.
        QSignalSpy updates(SelectableManager(), &CSelectableManager::SignalUpdateSelectable);
        m_forcing->depandedChanged(m_a->getItemId(), DependPanelChanged);
        QCOMPARE(updates.count(), 1);
        // A display notice sends every drawable of the overlap back to preparation.
        CSurfaceDrawable* side = s->getSideDrawable(0, FACE_KMIN);
        // Set by hand because nothing has been drawn yet; otherwise the flag could already be
        // false and the check would prove nothing.
        side->m_bGeometryPrepared = true;
        m_forcing->depandedChanged(m_a->getItemId(), DependDisplayChanged);
        QVERIFY(!side->m_bGeometryPrepared);
        // This notice goes through the zone's own list instead of straight to the overlap, so it
        // also needs the dependency made by setZoneId. A itself stays in the case, which lets the
        // side name it again below.
        m_a->notifyDependedItems(DependDeleted);
        QCOMPARE(m_forcing->getZoneId(0), qint64(-1));

        m_forcing->setZoneId(0, m_a->getItemId());
        const qint64 id = m_forcing->getItemId();
        // The offset moves the overlap's own id and the zone ids it holds, but -1 stays -1:
        // shifted to 99 it could name a real item. A's own id does not change here.
        m_forcing->applyIdOffset(100);
        QCOMPARE(m_forcing->getZoneId(0), m_a->getItemId() + 100);
        QCOMPARE(m_forcing->getZoneId(1), qint64(-1));
        QCOMPARE(m_forcing->getItemId(), id + 100);
        // Brings the ids back in line with the items in the case before the test goes on.
        m_forcing->applyIdOffset(-100);

        // The suggestion mark keeps the kind of a force overlap.
        s->setMask(1);
        // The mask was just set to 1, so finding 1024 afterwards shows that the call writes it
        // anew.
        m_forcing->setIsSuggest(true);
        QVERIFY(m_forcing->getIsSuggest());
        QCOMPARE(s->getMask(), qint64(1024));
    }

    // One selectable per view, mirroring the sides and the depth.
    void selectablesInViews()
    {
        m_forcing->setZoneId(0, m_a->getItemId(), FACE_IMAX, IVector3D(10, 1, 1), IVector3D(10, 20, 30));
        m_forcing->setZoneId(1, m_b->getItemId(), FACE_IMIN, IVector3D(1, 1, 1), kShared);
        m_forcing->setLogi(3);
        // The same case is shown in a second view, so every change to the overlap has to reach two
        // selectables.
        const qint64 other = m_view + 5000;
        SimulationManager()->addSimulation(m_case->getId(), other, -1);
        m_forcing->createSelectable(-1);
        // Repeated on purpose: a view that already has its selectable must not get a second one,
        // as the list size of 1 confirms.
        m_forcing->createSelectable(-1);
        for (qint64 view : {m_view, other}) {
            QCOMPARE(SelectableManager()->getItemSelectableList(view, m_case->getId(), m_forcing->getItemId(), -1).size(), 1);
            CNubraForcingSelectable* s = selectableIn(view);
            QVERIFY(s);
            QCOMPARE(s->getMask(), qint64(1024));
            QCOMPARE(s->getZoneId(1), m_b->getItemId());
            QCOMPARE(s->getFace(0), FACE_IMAX);
            QCOMPARE(s->getLogi(), qint64(3));
            // The names come from the zones that init created, not from their ids.
            QCOMPARE(s->getStatusbarString(), QStringLiteral("Force Overlap Between [A] and [B]"));
        }
        m_forcing->setLogi(1);
        m_forcing->setFace(1, FACE_JMIN);
        m_forcing->setLimit(0, IVector3D(10, 2, 2), IVector3D(10, 4, 4));
        // Read from the second view, which shows that the setters above update more than the view
        // the test began in.
        CNubraForcingSelectable* s = selectableIn(other);
        QCOMPARE(s->getLogi(), qint64(1));
        QCOMPARE(s->getFace(1), FACE_JMIN);
        QCOMPARE(s->getIJKMax(0), IVector3D(10, 4, 4));
        // With the depth now 1, the face opposite IMAX at I 10 lies at 10 - 1 = 9.
        QCOMPARE(s->getSideDrawable(0, FACE_IMIN)->m_ijkMin, IVector3D(9, 2, 2));
    }

    // Display bytes for two selectables load only where the overlap has two.
    void displayState()
    {
        const qint64 two = m_view, three = m_view + 5000, alsoTwo = m_view + 5001;
        SimulationManager()->addSimulation(m_case->getId(), three, -1);
        SimulationManager()->addSimulation(m_case->getId(), alsoTwo, -1);
        m_forcing->setZoneId(0, m_a->getItemId());
        m_forcing->setZoneId(1, m_b->getItemId());
        m_forcing->createSelectable(-1);
        ISelectable* main = selectableIn(two);
        // Main plus one duplicate makes two selectables here. The view three gets two duplicates
        // and so has three, while alsoTwo matches this one with two.
        main->createDuplicate(two, m_forcing->getItemId());
        selectableIn(three)->createDuplicate(three, m_forcing->getItemId());
        selectableIn(three)->createDuplicate(three, m_forcing->getItemId());
        selectableIn(alsoTwo)->createDuplicate(alsoTwo, m_forcing->getItemId());
        // Changes the colour of side 1 on the main selectable only, as a mark to look for after
        // loading.
        static_cast<CNubraForcingSelectable*>(main)->setForcingColor(1, QColor(0, 255, 0));

        const QByteArray bytes = m_forcing->saveDispToByteArray(two);
        const QJsonObject object = m_forcing->saveDispToJson(two);
        QCOMPARE(object.value("selectables").toArray().size(), 2);
        QCOMPARE(object.value("selectables").toArray().at(0).toArray().size(), 12);
        // Taken before the refused loads, to show that they leave all three selectables as they
        // were.
        const QByteArray threeBefore = m_forcing->saveDispToByteArray(three);
        QVERIFY(!m_forcing->loadDispFromByteArray(bytes, three, 1.0));
        QVERIFY(!m_forcing->loadDispFromJson(object, three, 1.0));
        QCOMPARE(m_forcing->saveDispToByteArray(three), threeBefore);
        QVERIFY(m_forcing->loadDispFromByteArray(bytes, alsoTwo, 1.0));
        QCOMPARE(selectableIn(alsoTwo)->getSideDrawable(1, FACE_KMAX)->getShadeColor(), QColor(0, 255, 0));
        // Overwrites the colour just loaded, so that the JSON path has to bring the green back by
        // itself.
        selectableIn(alsoTwo)->setForcingColor(1, QColor(1, 1, 1));
        QVERIFY(m_forcing->loadDispFromJson(object, alsoTwo, 1.0));
        QCOMPARE(selectableIn(alsoTwo)->getSideDrawable(1, FACE_KMAX)->getShadeColor(), QColor(0, 255, 0));

        // A cut block is refused before any selectable changes.
        selectableIn(alsoTwo)->setForcingColor(1, QColor(1, 1, 1));
        // Taken with the grey in place. The saved block holds green, so a selectable changed by a
        // partial load would make the bytes differ.
        const QByteArray alsoBefore = m_forcing->saveDispToByteArray(alsoTwo);
        // The cuts run from no data at all to a block that lacks only its last byte. To refuse
        // that one without a trace, loading has to check the whole block before it applies the
        // first value.
        for (int size : {0, 4, 12, bytes.size() / 2, bytes.size() - 1})
            QVERIFY(!m_forcing->loadDispFromByteArray(bytes.left(size), alsoTwo, 1.0));
        QCOMPARE(m_forcing->saveDispToByteArray(alsoTwo), alsoBefore);
    }
};

} // namespace tst_nubraforcing

using tst_nubraforcing::TestNubraForcing;

QTEST_MAIN(TestNubraForcing)
#include "tst_nubraforcing.moc"
