// What a Nubra case creates on the selection of a view: surfaces on zones,
// faces and condition ranges; conditions in every linked zone with the
// selection they leave; whole-zone envelopes; extreme points with their
// subjects; force overlaps from two selected sides, the covering overlap
// of two ranges, and candidates dropped or turned into items.
#include "core/preferences.h"
#include "io/dataservices.h"
#include "modules/nubra/items/body.h"
#include "modules/nubra/items/forcing.h"
#include "modules/nubra/selectables/nubrabcselectable.h"
#include "modules/nubra/selectables/nubraenvelopeselectable.h"
#include "selectables/extremepointselectable.h"
#include "support/selectioncase.h"

#include <QTemporaryDir>
#include <QtTest>

namespace tst_nubraselectioncreate {

using namespace selectioncase;

namespace {

// The face number with the first and last node of a surface. Both ends belong to the range,
// counted from 1, so a flat surface has equal values in one direction.
struct SRange
{
    qint64 face;
    IVector3D lower, upper;
};

// The cast is not checked: s must be a surface, such as an entry of kindOf(..., 1) or a face from
// faceOf(). Another kind of selectable would give a null pointer that the next line reads through.
SRange rangeOf(ISelectable* s)
{
    auto* surface = dynamic_cast<CSurfaceSelectable*>(s);
    return {surface->getFace(), surface->getIJKMin(), surface->getIJKMax()};
}

} // namespace

// Qt Test calls init() before and cleanup() after each test function, once per data row, so a row
// starts with a new case in a view number not used before. Most tests follow one path: set a
// selection with selectOnly(), call one create method of the case, then compare what the zones,
// the selectable manager and the signal spies hold.
class TestNubraSelectionCreate : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Raised by init() before it is used, so the first row runs in view 5301. Helpers read it
    // through view(), which must therefore not be called before init().
    qint64 m_view = 5300;
    // The case of the current row; init() replaces it, so pointers to its zones or selectables
    // must not be carried from one row to the next.
    CNubraSimulation* m_case = nullptr;

    qint64 view() const { return m_view; }
    // The block counts from 0 in the row that initTestCase() wrote to m_dir. Two calls with the
    // same block give two zones showing one block, which the tests of linked zones rely on.
    CZone* zone(qint64 block, const QString& name) { return rowZone(m_case, m_dir.path(), block, name); }
    ISelectable* mainOf(CItem* item) { return item->getMainSelectable(view()); }
    // A surface of the zone at a constant index in a direction, over the rest.
    ISelectable* surfaceAt(CZone* zone, Direction_e d, qint64 index)
    {
        // The zones here measure 4 x 3 x 3 nodes, so direction J with index 2 gives the range (1,
        // 2, 1) to (4, 2, 3). The index is not checked against the dimension.
        IVector3D lower(1, 1, 1), upper = zone->getDimension();
        lower[d] = upper[d] = index;
        return new CSurfaceSelectable(1, m_case->getId(), view(), zone->getItemId(), d, index, lower, upper, true);
    }
    // A candidate the case owns, joining (a, Kmin, lower..upperA) and
    // (b, Kmin, lower..upperB).
    CForcing* candidate(qint64 a, const IVector3D& upperA, qint64 b, const IVector3D& upperB, qint64 id)
    {
        // The caller picks the id, and it only has to tell candidates apart while they wait:
        // createPossibleForcing() gives the object another one when it becomes an item.
        auto* forcing = new CForcing;
        forcing->setItemId(id);
        forcing->setSimulationId(m_case->getId());
        forcing->setZoneId(0, a, FACE_KMIN, IVector3D(1, 1, 1), upperA);
        forcing->setZoneId(1, b, FACE_KMIN, IVector3D(1, 1, 1), upperB);
        // This flag marks the object as a candidate. It is cleared on the way to an item, which
        // candidatesResolution() checks.
        forcing->setIsSuggest(true);
        m_case->addPossibleForcing(forcing);
        return forcing;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The services and the module are set up before writeRow() and before the first case is
        // built. This runs once for the whole class, so nothing here may depend on a view or a
        // case.
        installDataServices();
        installNubraModule();
        // QSignalSpy can record an argument only if its type is known to the meta-object system;
        // the tests later read the pointer back with value<ISelectable*>().
        qRegisterMetaType<ISelectable*>();
        QVERIFY(writeRow(m_dir.path()));
    }
    void init()
    {
        m_case = registeredCase(++m_view);
        // Where a zone itself is selected, surfaces, conditions and overlaps fall on this default
        // face, and the expected results count on it being Kmin. It is set for each row, so a
        // changed preference cannot leak from one row into another.
        Preferences()->setParameter(QStringLiteral("Data.DefaultFace"), 4LL, 4LL);
    }
    // Qt Test calls this even when a check has ended the test early, so a failing row does not
    // leave its view to the next one.
    void cleanup() { removeAllViews(); }

    // ---- Surfaces ----------------------------------------------------------------

    void surfacesOnZonesAndFaces_data()
    {
        QTest::addColumn<int>("selectedFace");
        QTest::addColumn<QVector<qint64>>("faces");
        // The zone stands for its default face, Kmin, so zone and face name the same target and
        // only one surface is expected.
        QTest::newRow("zone and its Kmin face") << int(FACE_KMIN) << QVector<qint64>{FACE_KMIN};
        // Two different faces give two surfaces, and the zone's default face is expected first.
        // The test compares the list with its order.
        QTest::newRow("zone and its Imax face") << int(FACE_IMAX) << QVector<qint64>{FACE_KMIN, FACE_IMAX};
    }
    void surfacesOnZonesAndFaces()
    {
        QFETCH(int, selectedFace);
        QFETCH(QVector<qint64>, faces);
        CZone* a = zone(0, QStringLiteral("A"));
        // The signal has two overloads, one for a single selectable and one for a vector. The cast
        // picks the first; a plain member pointer would be ambiguous.
        QSignalSpy opened(SelectableManager(), static_cast<void (CSelectableManager::*)(ISelectable*)>(
                                                   &CSelectableManager::SignalSelectableDoubleClicked));
        selectOnly(m_case, view(), {mainOf(a), faceOf(a, view(), Face_e(selectedFace))});
        m_case->createSurface(view());
        // Kind 1 keeps only surfaces, as rangeOf() needs. The zone's main selectable and its faces
        // are left out, so the list holds just what createSurface() made.
        const QVector<ISelectable*> made = kindOf(a, view(), 1);
        QVector<qint64> got;
        for (ISelectable* s : made) {
            got << rangeOf(s).face;
            QCOMPARE(s->getParent(), mainOf(a));
            QCOMPARE(int(s->getDisplayType()), 1);
            // The new surface must end where the zone's own face ends, so the whole face is
            // covered whichever face was chosen.
            QCOMPARE(rangeOf(s).upper, rangeOf(faceOf(a, view(), Face_e(rangeOf(s).face))).upper);
        }
        QCOMPARE(got, faces);
        // The new surfaces replace the zone and the face as the selection, in the order they were
        // made.
        QCOMPARE(selectedIn(m_case, view()), made);
        QCOMPARE(opened.size(), 1);
        // One signal is sent for the whole action, even when two surfaces are made, and it carries
        // the last of them.
        QCOMPARE(opened.at(0).at(0).value<ISelectable*>(), made.last());
    }

    void surfacesOnConditionRanges()
    {
        CZone* a = zone(0, QStringLiteral("A"));
        const qint64 first = a->createBC(FACE_JMIN, NUBRA_BC_WALL, true);
        const qint64 second = a->createBC(FACE_JMIN, NUBRA_BC_WALL, true);
        // The two ranges on Jmin share the nodes with I = 2 and K = 1 to 2. The overlap must not
        // merge them: each condition gives a surface with exactly its own limits.
        a->setBCLimits(first, IVector3D(1, 1, 1), IVector3D(2, 1, 3));
        a->setBCLimits(second, IVector3D(2, 1, 1), IVector3D(4, 1, 2));
        // getBCSelectable() returns a list, and value(0) gives null instead of asserting when that
        // list is empty.
        QVector<ISelectable*> bcs{a->getBCSelectable(view(), first).value(0), a->getBCSelectable(view(), second).value(0)};
        selectOnly(m_case, view(), bcs);
        m_case->createSurface(view());
        QVector<ISelectable*> made = kindOf(a, view(), 1);
        QCOMPARE(made.size(), 2);
        QCOMPARE(rangeOf(made[0]).lower, IVector3D(1, 1, 1));
        QCOMPARE(rangeOf(made[0]).upper, IVector3D(2, 1, 3));
        QCOMPARE(rangeOf(made[1]).lower, IVector3D(2, 1, 1));
        QCOMPARE(rangeOf(made[1]).upper, IVector3D(4, 1, 2));
        // With the Jmin face selected too: a third surface over the whole face.
        selectOnly(m_case, view(), bcs + QVector<ISelectable*>{faceOf(a, view(), FACE_JMIN)});
        // The conditions are used a second time and give new surfaces again; those from the first
        // call are neither reused nor replaced. Two from before and three new ones make the five
        // counted below.
        m_case->createSurface(view());
        made = kindOf(a, view(), 1);
        QCOMPARE(made.size(), 5);
        QCOMPARE(selectedIn(m_case, view()).size(), 3);
        // Counts the selected surfaces that span all of Jmin, adding 1 for each match. The order
        // of the three is left open, and exactly one must match, since the condition ranges are
        // smaller.
        int whole = 0;
        for (ISelectable* s : selectedIn(m_case, view(), 1))
            whole += rangeOf(s).face == FACE_JMIN && rangeOf(s).lower == IVector3D(1, 1, 1) &&
                     rangeOf(s).upper == rangeOf(faceOf(a, view(), FACE_JMIN)).upper;
        QCOMPARE(whole, 1);
        // Nothing suitable selected: nothing made, the selection kept.
        SelectableManager()->deselectAll(view(), m_case->getId());
        // With an empty selection the call must be harmless: the count stays at five.
        m_case->createSurface(view());
        QCOMPARE(kindOf(a, view(), 1).size(), 5);
    }

    // ---- Conditions ----------------------------------------------------------------

    void conditionInEveryLinkedZone()
    {
        CZone* a = zone(0, QStringLiteral("A"));
        CZone* twin = zone(0, QStringLiteral("twin"));
        CZone* other = zone(1, QStringLiteral("other"));
        // Zone a and twin show block 0 and are both linked, while other shows block 1. Both flags
        // are set before the condition is made, so the action finds a linked pair.
        a->setIsLinked(true);
        twin->setIsLinked(true);
        QSignalSpy opened(SelectableManager(), static_cast<void (CSelectableManager::*)(ISelectable*)>(
                                                   &CSelectableManager::SignalSelectableDoubleClicked));
        selectOnly(m_case, view(), {faceOf(a, view(), FACE_KMIN)});
        m_case->createBC(view(), NUBRA_BC_WALL);
        // Condition ids are counted for each zone separately, so the first condition is number 1
        // in both.
        for (CZone* z : {a, twin}) {
            QCOMPARE(z->getBCIdList(), QVector<qint64>{1});
            QCOMPARE(z->getBCFace(1), qint64(FACE_KMIN));
            QCOMPARE(z->getBCType(1), qint64(NUBRA_BC_WALL));
        }
        QVERIFY(other->getBCIdList().isEmpty());
        // Though two conditions were made, only the one in the zone whose face was selected is
        // selected and opened; the one in twin stays unselected.
        ISelectable* mine = a->getBCSelectable(view(), 1).value(0);
        QCOMPARE(selectedIn(m_case, view()), QVector<ISelectable*>{mine});
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.at(0).at(0).value<ISelectable*>(), mine);
    }

    void twoFacesSelectTheOlderCondition()
    {
        CZone* a = zone(0, QStringLiteral("A"));
        // Imin gets a condition before the action, so the action meets one face that is taken and
        // one, Jmin, that is free.
        const qint64 older = a->createBC(FACE_IMIN, NUBRA_BC_WALL, true);
        selectOnly(m_case, view(), {faceOf(a, view(), FACE_IMIN), faceOf(a, view(), FACE_JMIN)});
        m_case->createBC(view(), NUBRA_BC_WALL);
        // The taken face still gets a new condition: 2 lies on Imin over the older 1, and 3 on
        // Jmin.
        QCOMPARE(a->getBCIdList(), (QVector<qint64>{1, 2, 3}));
        QCOMPARE(a->getBCFace(2), qint64(FACE_IMIN));
        QCOMPARE(a->getBCFace(3), qint64(FACE_JMIN));
        // For Imin the selection holds condition 1, not the new 2; for Jmin, where nothing was
        // before, it holds the new 3.
        QCOMPARE(selectedIn(m_case, view()), (QVector<ISelectable*>{a->getBCSelectable(view(), older).value(0),
                                                                    a->getBCSelectable(view(), 3).value(0)}));
        // A zone stands for its default face; conditions are no targets.
        selectOnly(m_case, view(), {mainOf(a), a->getBCSelectable(view(), 2).value(0)});
        m_case->createBC(view(), NUBRA_BC_FARFIELD);
        // Only one id is added. Had the selected condition 2 counted as a target, its face Imin
        // would have received a condition as well and the list would run to 5.
        QCOMPARE(a->getBCIdList(), (QVector<qint64>{1, 2, 3, 4}));
        QCOMPARE(a->getBCFace(4), qint64(FACE_KMIN));
        QCOMPARE(a->getBCType(4), qint64(NUBRA_BC_FARFIELD));
    }

    // ---- Envelopes -----------------------------------------------------------------

    void envelopes_data()
    {
        QTest::addColumn<int>("zones");
        QTest::newRow("one zone") << 1;
        QTest::newRow("two zones") << 2;
    }
    void envelopes()
    {
        QFETCH(int, zones);
        QVector<CZone*> list{zone(0, QStringLiteral("A")), zone(1, QStringLiteral("B"))};
        // With one zone the resize drops B from the list only; B stays in the case, unselected.
        list.resize(zones);
        QVector<ISelectable*> mains;
        for (CZone* z : list)
            mains << mainOf(z);
        selectOnly(m_case, view(), mains);
        m_case->createEnvelope(view());
        for (CZone* z : list) {
            // Envelope ids are counted per zone too, so with two zones each has an envelope 1,
            // spanning the zone from (1, 1, 1) to its last node.
            QCOMPARE(z->getEnvelopeIdList(), QVector<qint64>{1});
            QCOMPARE(z->getEnvelopeIJKMin(1), IVector3D(1, 1, 1));
            QCOMPARE(z->getEnvelopeIJKMax(1), kRowBlock);
            QCOMPARE(z->getEnvelopeUsage(1), qint64(0));
            QCOMPARE(int(z->getEnvelopeSelectable(view(), 1).value(0)->getDisplayType()), 1);
        }
        // A single new envelope becomes the selection. With several zones the selection is left on
        // the zones, though the envelopes exist.
        if (zones == 1)
            QCOMPARE(selectedIn(m_case, view()),
                     QVector<ISelectable*>{list[0]->getEnvelopeSelectable(view(), 1).value(0)});
        else
            QCOMPARE(selectedIn(m_case, view()), mains);
    }

    // ---- Extreme points ------------------------------------------------------------

    void extremePoints_data()
    {
        QTest::addColumn<bool>("withSelection");
        QTest::addColumn<bool>("interactive");
        QTest::newRow("selection, interactive") << true << true;
        QTest::newRow("selection, restored") << true << false;
        QTest::newRow("nothing, interactive") << false << true;
        QTest::newRow("nothing, restored") << false << false;
    }
    void extremePoints()
    {
        QFETCH(bool, withSelection);
        QFETCH(bool, interactive);
        CZone* a = zone(0, QStringLiteral("A"));
        // The body is never selected. It is there to be found as the subject when the user creates
        // a point with nothing selected.
        const qint64 bodyId = m_case->createItem(ITEM_TYPE_BODY, -1, true, -1, -1, 0);
        ISelectable* body = m_case->getItem(bodyId, -1)->getMainSelectable(view());
        QVERIFY(body);
        auto* other = new CExtremePointSelectable(8192, m_case->getId(), view(), -1, true);
        // A zone and an extreme point selected: only the zone is a subject.
        if (withSelection)
            selectOnly(m_case, view(), {mainOf(a), other});
        else
            SelectableManager()->deselectAll(view(), m_case->getId());
        const qint64 id = m_case->createExtremePoint(view(), interactive);
        // The id returned is that of a selectable, not of an item, so it is looked up in the
        // manager. The point belongs to the case as a whole, which its item id of -1 shows.
        auto* made = dynamic_cast<CExtremePointSelectable*>(SelectableManager()->getSelectable(view(), m_case->getId(), id));
        QVERIFY(made);
        QCOMPARE(made->getMask(), 8192LL);
        QCOMPARE(made->getItemId(), -1LL);
        // The expected subjects are the selected zone if there is one, otherwise the body, but
        // only when interactive. A restored point with nothing selected starts without subjects.
        QVector<qint64> subjects;
        if (withSelection)
            subjects << mainOf(a)->getId();
        else if (interactive)
            subjects << body->getId();
        QCOMPARE(made->getSubjectIdList(), subjects);
        QCOMPARE(made->getIsSelected(), interactive);
        // An interactive point becomes the only selection. A restored one leaves the selection
        // alone: the zone and the other point, two in all, or nothing.
        QCOMPARE(selectedIn(m_case, view()).size(), interactive ? 1 : (withSelection ? 2 : 0));
    }

    // ---- Force overlaps ------------------------------------------------------------

    void forcingFromSides_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<qint64>("result");   // 0 made, -1 refused
        QTest::addColumn<int>("face0");
        QTest::addColumn<IVector3D>("upper0");
        QTest::addColumn<int>("face1");
        QTest::addColumn<IVector3D>("lower1");
        QTest::addColumn<IVector3D>("upper1");
        const IVector3D n = kRowBlock, one(1, 1, 1);
        // A zone as a side takes its default face Kmin but keeps the upper corner of the whole
        // zone, (4, 3, 3), not that of the Kmin plane.
        QTest::newRow("two zones") << "zoneA" << "zoneB" << 0LL << int(FACE_KMIN) << n << int(FACE_KMIN) << one << n;
        // A condition gives its own face and limits, here only part of Jmax, while a face gives
        // its full range.
        QTest::newRow("face and condition") << "faceA" << "bcB" << 0LL << int(FACE_IMAX) << n << int(FACE_JMAX)
                                            << IVector3D(2, 3, 1) << IVector3D(4, 3, 2);
        // The face of a surface comes from its constant index: J = 1 is Jmin, and the last J, 3,
        // is Jmax.
        QTest::newRow("surface at J = 1") << "surfaceJ1" << "zoneB" << 0LL << int(FACE_JMIN)
                                          << IVector3D(4, 1, 3) << int(FACE_KMIN) << one << n;
        QTest::newRow("surface at the last J") << "surfaceJ3" << "zoneB" << 0LL << int(FACE_JMAX) << n
                                               << int(FACE_KMIN) << one << n;
        // J = 2 lies on neither end of the zone, so no face fits and the overlap is refused. In
        // refused rows the columns after the result are not compared, because the test returns
        // before reading them.
        QTest::newRow("surface between") << "surfaceJ2" << "zoneB" << -1LL << 0 << n << 0 << one << n;
        QTest::newRow("zone and extreme point") << "zoneA" << "extreme" << -1LL << 0 << n << 0 << one << n;
        QTest::newRow("one zone") << "zoneA" << "" << -1LL << 0 << n << 0 << one << n;
        // The comma makes two names of the second column, so three selectables are chosen; an
        // overlap needs exactly two sides.
        QTest::newRow("three selected") << "zoneA" << "zoneB,faceA" << -1LL << 0 << n << 0 << one << n;
    }
    void forcingFromSides()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(qint64, result);
        QFETCH(int, face0);
        QFETCH(IVector3D, upper0);
        QFETCH(int, face1);
        QFETCH(IVector3D, lower1);
        QFETCH(IVector3D, upper1);
        CZone* a = zone(0, QStringLiteral("A"));
        CZone* b = zone(1, QStringLiteral("B"));
        const qint64 bc = b->createBC(FACE_JMAX, NUBRA_BC_WALL, true);
        b->setBCLimits(bc, IVector3D(2, 3, 1), IVector3D(4, 3, 2));
        const QMap<QString, ISelectable*> named{
            {"zoneA", mainOf(a)},
            {"zoneB", mainOf(b)},
            {"faceA", faceOf(a, view(), FACE_IMAX)},
            {"bcB", b->getBCSelectable(view(), bc).value(0)},
            {"surfaceJ1", surfaceAt(a, DIRECTION_J, 1)},
            {"surfaceJ2", surfaceAt(a, DIRECTION_J, 2)},
            {"surfaceJ3", surfaceAt(a, DIRECTION_J, 3)},
            {"extreme", new CExtremePointSelectable(8192, m_case->getId(), view(), -1, true)},
        };
        QVector<ISelectable*> list{named.value(first)};
        // Skipping empty parts lets the empty name in the row "one zone" add nothing, so just one
        // selectable is chosen.
        for (const QString& key : second.split(',', Qt::SkipEmptyParts))
            list << named.value(key);
        selectOnly(m_case, view(), list);
        // Taken before createForcing(), which replaces the selection by the new overlap. The
        // manager need not list the two in the order the row names them.
        const QVector<ISelectable*> order = selectedIn(m_case, view());
        // The query that enables the action must agree with what the action then does, for refused
        // selections as well.
        QCOMPARE(m_case->enableForcing(view()), result == 0);
        const qint64 count = m_case->getItemCount();
        const qint64 id = m_case->createForcing(view());
        if (result == -1) {
            QCOMPARE(id, -1LL);
            // A refusal must leave no half-built item behind.
            QCOMPARE(m_case->getItemCount(), count);
            return;
        }
        auto* forcing = dynamic_cast<CForcing*>(m_case->getItem(id, -1));
        QVERIFY(forcing);
        // Side 0 is the first of the two as the manager lists them.
        const int s0 = order.first() == named.value(first) ? 0 : 1;
        // The expected values belong to zone a, and those below to b, so s0 and 1 - s0 map them to
        // whichever side each zone took.
        QCOMPARE(forcing->getZoneId(s0), a->getItemId());
        QCOMPARE(int(forcing->getZoneFace(s0)), face0);
        QCOMPARE(forcing->getZoneIJKMax(s0), upper0);
        QCOMPARE(forcing->getZoneId(1 - s0), b->getItemId());
        QCOMPARE(int(forcing->getZoneFace(1 - s0)), face1);
        QCOMPARE(forcing->getZoneIJKMin(1 - s0), lower1);
        QCOMPARE(forcing->getZoneIJKMax(1 - s0), upper1);
        QCOMPARE(selectedIn(m_case, view()), QVector<ISelectable*>{forcing->getMainSelectable(view())});
    }

    void coveringForceOverlap()
    {
        CZone* a = zone(0, QStringLiteral("A"));
        CZone* b = zone(1, QStringLiteral("B"));
        const qint64 id = m_case->createItem(ITEM_TYPE_FORCING, -1, false, -1, -1, 0);
        auto* stored = dynamic_cast<CForcing*>(m_case->getItem(id, -1));
        // Stored as (B, A).
        stored->setZoneId(0, b->getItemId(), FACE_KMIN, IVector3D(1, 1, 1), IVector3D(4, 3, 1));
        stored->setZoneId(1, a->getItemId(), FACE_KMAX, IVector3D(1, 1, 3), IVector3D(3, 3, 3));
        const qint64 ida = a->getItemId(), idb = b->getItemId();
        // The query names A first, though the item holds B first, so the stored order does not
        // matter. A's range, I 2 to 3 and J 1 to 2 at K = 3, lies inside the stored (1, 1, 3) to
        // (3, 3, 3), and B's equals its side.
        QCOMPARE(m_case->getCoveringForceOverlap(ida, IVector3D(2, 1, 3), IVector3D(3, 2, 3), idb,
                                                 IVector3D(1, 1, 1), IVector3D(4, 3, 1)),
                 stored);
        // A range reaching past a side, or the zones the other way round.
        QVERIFY(!m_case->getCoveringForceOverlap(ida, IVector3D(2, 1, 3), IVector3D(4, 2, 3), idb,
                                                 IVector3D(1, 1, 1), IVector3D(4, 3, 1)));
        // Only the ids are swapped here, not the ranges, so B is asked for K = 3 while its stored
        // side lies at K = 1.
        QVERIFY(!m_case->getCoveringForceOverlap(idb, IVector3D(2, 1, 3), IVector3D(3, 2, 3), ida,
                                                 IVector3D(1, 1, 1), IVector3D(4, 3, 1)));
    }

    // ---- Candidates ----------------------------------------------------------------

    void candidatesResolution_data()
    {
        QTest::addColumn<int>("resolution");
        QTest::addColumn<bool>("swapped");
        // The sides have 100 and 25 nodes, and a holds the larger one. Resolution 0 leaves a as
        // side 0, and resolution 1 makes b side 0.
        QTest::newRow("resolution 0 keeps the larger side first") << 0 << false;
        QTest::newRow("resolution 1 puts the smaller side first") << 1 << true;
    }
    void candidatesResolution()
    {
        QFETCH(int, resolution);
        QFETCH(bool, swapped);
        CZone* a = zone(0, QStringLiteral("A"));
        CZone* b = zone(1, QStringLiteral("B"));
        // 10 x 10 x 1 against 5 x 5 x 1.
        CForcing* c = candidate(a->getItemId(), IVector3D(10, 10, 1), b->getItemId(), IVector3D(5, 5, 1), 900);
        // The list holds positions among the candidates, not item ids; 0 is the only candidate
        // there is.
        m_case->createPossibleForcing({0}, SurfaceResolution_e(resolution), NUBRA_OVERLAP_SEEK);
        QVERIFY(m_case->getPossibleForcingList().isEmpty());
        // The candidate object itself becomes the item, so pointers to it stay valid while its id
        // changes.
        QCOMPARE(m_case->getItem(c->getItemId(), -1), static_cast<CItem*>(c));
        QVERIFY(c->getItemId() != 900);
        QCOMPARE(c->getSimulationId(), m_case->getId());
        QVERIFY(!c->getIsSuggest());
        QCOMPARE(c->getZoneId(0), swapped ? b->getItemId() : a->getItemId());
        QCOMPARE(c->getOverlapMethod(), qint64(NUBRA_OVERLAP_SEEK));
    }

    void candidatesByPosition()
    {
        CZone* a = zone(0, QStringLiteral("A"));
        CZone* b = zone(1, QStringLiteral("B"));
        const IVector3D n = kRowBlock;
        QVector<CForcing*> c;
        // Three candidates alike in everything but their id, so the checks below can tell them
        // apart only by pointer.
        for (int k = 0; k < 3; ++k)
            c << candidate(a->getItemId(), n, b->getItemId(), n, 800 + k);
        // A search keeps the candidates that already wait; the count of three shows that none was
        // lost or added.
        m_case->searchPossibleForcing(10.0, 0.1, {});
        QCOMPARE(m_case->getPossibleForcingList().size(), 3);
        // Both positions refer to the list as it was before the call. If taking out c[0] shifted
        // the rest, position 1 would pick c[2] instead of c[1].
        m_case->createPossibleForcing({0, 1}, SURFACE_RESOLUTION_1, NUBRA_OVERLAP_PROJECT);
        QCOMPARE(m_case->getPossibleForcingList(), QVector<CItem*>{c[2]});
        QCOMPARE(m_case->getItemList(ITEM_TYPE_FORCING), (QVector<CItem*>{c[0], c[1]}));
        // The default method is not stored.
        QCOMPARE(c[0]->getParameterInt(QStringLiteral("OverlapMethod"), 77), 77LL);
        // A position outside the list stops the walk.
        m_case->createPossibleForcing({5, 0}, SURFACE_RESOLUTION_1, NUBRA_OVERLAP_PROJECT);
        // Position 0 is valid, but it comes after 5, which is outside the list of one, so c[2] is
        // not turned into an item.
        QCOMPARE(m_case->getPossibleForcingList().size(), 1);
        // A candidate whose zone is gone is dropped.
        candidate(a->getItemId(), n, 12345, n, 810);
        // No item has the id 12345, so the candidate just added has lost a side, while c[2] still
        // has both zones and stays.
        m_case->updatePossibleForcing();
        QCOMPARE(m_case->getPossibleForcingList(), QVector<CItem*>{c[2]});
    }
};

} // namespace tst_nubraselectioncreate

using tst_nubraselectioncreate::TestNubraSelectionCreate;
// Expands to main(). The class with Q_OBJECT is declared in a source file, so its moc output has
// to be included below, after the declaration.
QTEST_MAIN(TestNubraSelectionCreate)
#include "tst_nubraselectioncreate.moc"
