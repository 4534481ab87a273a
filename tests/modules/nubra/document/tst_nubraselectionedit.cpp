// Editing the selection of a Nubra case in a view: the four queries that
// enable the actions, in case and analysis mode; the adjacent faces across
// zones that meet along an edge, stopped by a hidden face; deleting items
// with the formation and body questions (removal order recorded), also when
// an item or the case goes while the deletion waits, linked zones'
// conditions and envelopes; duplicating surfaces, conditions and
// items; transforms; the wall list; and one undo step per bracketed action.
#include "core/transform.h"
#include "io/dataservices.h"
#include "modules/nubra/items/body.h"
#include "modules/nubra/items/formation.h"
#include "modules/nubra/selectables/nubrabcselectable.h"
#include "modules/nubra/selectables/nubraenvelopeselectable.h"
#include "modules/nubra/items/phantom.h"
#include "modules/nubra/items/vertex.h"
#include "selectables/extremepointselectable.h"
#include "support/selectioncase.h"

#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <functional>

namespace tst_nubraselectionedit {

using namespace selectioncase;

namespace {

// A case that records the items it removes, in order.
class CRecordingCase : public CNubraSimulation
{
public:
    // The id is noted before the base class acts, so an item whose removal starts inside this call
    // comes later in the list than the one that caused it.
    void removeItem(qint64 id, qint64 occurrence) override
    {
        removed << id;
        CNubraSimulation::removeItem(id, occurrence);
    }
    // Ids, not pointers, since the items are gone when a test reads the list. It belongs to the
    // case and dies with it.
    QVector<qint64> removed;
};

// Answers Yes to each question of the document, as its user interface while
// it lives, and runs what is to happen during the chosen one first.
struct SYesWhile : CDocumentGuiRecorder
{
    // Counts the questions from 1, so during = 0 matches none of them and meanwhile is then left
    // to the timer of the test.
    int asked = 0;
    int during = 0;
    std::function<void()> meanwhile;

    // Called from inside deleteSelected(), so whatever meanwhile removes disappears while the
    // deletion is still on the stack. The count is raised first, which keeps it right even if
    // meanwhile takes the case away.
    bool ask(const QString&, const QString&) override
    {
        if (++asked == during && meanwhile)
            meanwhile();
        return true;
    }
};

// Makes a comparison independent of the order in which the manager lists the selection. Entries
// must not be null.
QVector<qint64> sortedIds(const QVector<ISelectable*>& list)
{
    QVector<qint64> ids;
    for (ISelectable* s : list)
        ids << s->getId();
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace

// Qt Test calls init() and cleanup() around each data row, so each row has a recording case of its
// own in a new view. Tests build zones and items, select some of them, call one action of the case
// and compare the items, the selection, the questions asked and the recorded removals.
class TestNubraSelectionEdit : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Raised by init() before use, so the first row runs in view 3101. It starts at another number
    // than the view of the test for creating.
    qint64 m_view = 3100;
    // Replaced by init(). The test that removes the case sets it to null, since the object no
    // longer exists then.
    CRecordingCase* m_case = nullptr;

    qint64 view() const { return m_view; }
    CZone* zone(qint64 block, const QString& name) { return rowZone(m_case, m_dir.path(), block, name); }
    template <class Item>
    Item* item(qint64 type, const QString& name, qint64 kind = -1)
    {
        // Item must be the class that the type creates: the cast is not checked, and a mismatch
        // would crash on the next use. The kind, -1 by default, is given for phantoms only.
        const qint64 id = m_case->createItem(type, kind, false, -1, -1, 0);
        auto* created = dynamic_cast<Item*>(m_case->getItem(id, -1));
        created->setName(name, 0);
        return created;
    }
    ISelectable* mainOf(CItem* item) { return item->getMainSelectable(view()); }
    // Zones Z1 and Z2 in bodies B1 and B2, which a formation F holds with a
    // phantom P; every item's selectable made. The ids by name.
    QMap<QString, qint64> formationOfBodies()
    {
        // Builds a tree three levels deep: F holds B1, B2 and P; B1 holds Z1 and B2 holds Z2. That
        // makes six items, the number the deletion tests subtract from.
        CZone* z1 = zone(0, QStringLiteral("Z1"));
        CZone* z2 = zone(1, QStringLiteral("Z2"));
        auto* b1 = item<CBody>(ITEM_TYPE_BODY, QStringLiteral("B1"));
        auto* b2 = item<CBody>(ITEM_TYPE_BODY, QStringLiteral("B2"));
        auto* p = item<CPhantom>(ITEM_TYPE_PHANTOM, QStringLiteral("P"), 3);
        auto* f = item<CFormation>(ITEM_TYPE_FORMATION, QStringLiteral("F"));
        b1->addChild(z1->getItemId(), false);
        b2->addChild(z2->getItemId(), false);
        // The casts give the braced list one element type; from three different pointer types the
        // loop could not deduce one.
        for (CItem* child : {static_cast<CItem*>(b1), static_cast<CItem*>(b2), static_cast<CItem*>(p)})
            f->addChild(child->getItemId(), false);
        // Made after the children are attached, since deleteFormation() expects three children
        // below the main selectable of F.
        m_case->createSelectable(-1, -1);
        QMap<QString, qint64> ids;
        // The name is the key, so the six names must differ; a repeated one would overwrite an id
        // and removedNames() could not find it.
        for (CItem* i : m_case->getItemList(-1))
            ids.insert(i->getName(0), i->getItemId());
        return ids;
    }
    QStringList removedNames(const QMap<QString, qint64>& ids) const
    {
        QStringList order;
        // Looks the name up by id. An id that is not in the map gives an empty name, which makes
        // the comparison with the expected list fail and so reveals an unexpected removal.
        for (qint64 id : qAsConst(m_case->removed))
            order << ids.key(id);
        return order;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        installDataServices();
        installNubraModule();
        qRegisterMetaType<ISelectable*>();
        // The vector type is registered too, because editSelected() sends the whole selection in
        // one signal and the spy must store it.
        qRegisterMetaType<QVector<ISelectable*>>();
        QVERIFY(writeRow(m_dir.path()));
    }
    void init()
    {
        m_case = new CRecordingCase;
        // The case is handed in here, so the tests run on the subclass that records removals
        // instead of a plain case.
        registeredCase(++m_view, m_case);
    }
    void cleanup()
    {
        removeAllViews();
    }

    // ---- Queries -------------------------------------------------------------

    void queries_data()
    {
        QTest::addColumn<QStringList>("selection");
        QTest::addColumn<bool>("analysis");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("remove");
        QTest::addColumn<bool>("duplicate");
        QTest::addColumn<bool>("transform");
        const QStringList none;
        QTest::newRow("nothing") << none << false << false << false << false << false;
        QTest::newRow("one zone") << QStringList{"zoneA"} << false << true << true << true << true;
        QTest::newRow("two zones") << QStringList{"zoneA", "zoneB"} << false << true << true << true << true;
        // Items of one type that are not zones can be deleted and copied together but not opened
        // together, unlike the two zones above.
        QTest::newRow("two phantoms") << QStringList{"phantomA", "phantomB"} << false << false << true << true << true;
        // Mixed types rule out both opening and deleting; copying and moving still work on each
        // item by itself.
        QTest::newRow("phantom and zone") << QStringList{"phantomA", "zoneA"} << false << false << false << true
                                          << true;
        QTest::newRow("zone face") << QStringList{"face"} << false << false << false << false << false;
        // The face blocks opening and deleting, while copying and transforming look past it to the
        // zone. Alone, in the row above, the face allows none of the four.
        QTest::newRow("zone and its face") << QStringList{"zoneA", "face"} << false << false << false << true
                                           << true;
        QTest::newRow("one vertex") << QStringList{"vertex"} << false << true << true << true << true;
        // A condition belongs to its zone's grid and cannot be moved alone, so transforming is the
        // one action it lacks.
        QTest::newRow("one condition") << QStringList{"bc"} << false << true << true << true << false;
        QTest::newRow("two conditions") << QStringList{"bc", "bc2"} << false << false << true << true << false;
        // In analysis mode an extreme point can still be deleted and copied, while a zone or a
        // condition, in the next rows, can only be opened.
        QTest::newRow("analysis, extreme point") << QStringList{"extreme"} << true << true << true << true << false;
        QTest::newRow("analysis, zone") << QStringList{"zoneA"} << true << true << false << false << false;
        QTest::newRow("analysis, condition") << QStringList{"bc"} << true << true << false << false << false;
        QTest::newRow("analysis, nothing") << none << true << false << false << false << false;
    }
    void queries()
    {
        QFETCH(QStringList, selection);
        QFETCH(bool, analysis);
        QFETCH(bool, edit);
        QFETCH(bool, remove);
        QFETCH(bool, duplicate);
        QFETCH(bool, transform);
        CZone* a = zone(0, QStringLiteral("A"));
        CZone* b = zone(1, QStringLiteral("B"));
        // The conditions get the ids 1 and 2 in this order, and the map below finds them as "bc"
        // and "bc2" by those ids.
        a->createBC(FACE_JMIN, NUBRA_BC_WALL, true);
        a->createBC(FACE_JMAX, NUBRA_BC_FARFIELD, true);
        auto* p1 = item<CPhantom>(ITEM_TYPE_PHANTOM, QStringLiteral("P1"), 3);
        auto* p2 = item<CPhantom>(ITEM_TYPE_PHANTOM, QStringLiteral("P2"), 2);
        auto* vertex = item<CVertex>(ITEM_TYPE_VERTEX, QStringLiteral("V"));
        // The map below takes the main selectables of these three items, so they are made first.
        for (CItem* i : {static_cast<CItem*>(p1), static_cast<CItem*>(p2), static_cast<CItem*>(vertex)})
            i->createSelectable(-1);
        auto* extreme = new CExtremePointSelectable(8192, m_case->getId(), view(), -1, true);
        const QMap<QString, ISelectable*> named{
            {"zoneA", mainOf(a)},
            {"zoneB", mainOf(b)},
            {"phantomA", mainOf(p1)},
            {"phantomB", mainOf(p2)},
            {"vertex", mainOf(vertex)},
            {"face", faceOf(a, view(), FACE_KMIN)},
            {"bc", a->getBCSelectable(view(), 1).value(0)},
            {"bc2", a->getBCSelectable(view(), 2).value(0)},
            {"extreme", extreme},
        };
        QVector<ISelectable*> list;
        for (const QString& key : selection) {
            // Stops with the name as the message if a row names an unknown key or a selectable was
            // not made; otherwise a null would go into the selection.
            QVERIFY2(named.value(key), qPrintable(key));
            list << named.value(key);
        }
        selectOnly(m_case, view(), list);
        // The mode is switched after the selection is set, so the queries have to look at the mode
        // when they are called.
        m_case->setOpenMode(analysis ? 2 : 0);
        QCOMPARE(m_case->canEditSelected(view()), edit);
        QCOMPARE(m_case->canDeleteSelected(view()), remove);
        QCOMPARE(m_case->canDuplicateSelected(view()), duplicate);
        QCOMPARE(m_case->canTransformSelected(view()), transform);
        m_case->setOpenMode(0);
    }

    // Opening the selection sends it whole to the docks, only when allowed.
    void editSendsTheSelection()
    {
        CZone* a = zone(0, QStringLiteral("A"));
        CZone* b = zone(1, QStringLiteral("B"));
        QSignalSpy opened(SelectableManager(),
                          static_cast<void (CSelectableManager::*)(QVector<ISelectable*>)>(
                              &CSelectableManager::SignalSelectableDoubleClicked));
        // Two zones give one signal with both in its vector, not one signal for each.
        selectOnly(m_case, view(), {mainOf(a), mainOf(b)});
        m_case->editSelected(view());
        QCOMPARE(opened.size(), 1);
        QCOMPARE(sortedIds(opened.at(0).at(0).value<QVector<ISelectable*>>()),
                 sortedIds({mainOf(a), mainOf(b)}));
        selectOnly(m_case, view(), {faceOf(a, view(), FACE_IMIN)});
        m_case->editSelected(view());
        // A face alone may not be opened, as the row "zone face" of queries() says, so the count
        // stays at one.
        QCOMPARE(opened.size(), 1);
    }

    // ---- Adjacent faces ----------------------------------------------------------

    void selectAdjacentWalksAcrossZones()
    {
        // Blocks 0, 1 and 2 form the chain; block 3 lies apart, and its Jmin face must never turn
        // up in a result.
        CZone* a = zone(0, QStringLiteral("A"));
        CZone* b = zone(1, QStringLiteral("B"));
        CZone* c = zone(2, QStringLiteral("C"));
        zone(3, QStringLiteral("far"));
        const qint64 v = view();
        // Each call sets its own start selection, so one walk does not build on the result of the
        // walk before.
        auto walk = [&](const QVector<ISelectable*>& start) {
            selectOnly(m_case, v, start);
            m_case->selectAdjacent(v);
            return sortedIds(selectedIn(m_case, v));
        };
        // A and C are joined only through B, so reaching one from the other takes two steps.
        // Stopping at the direct neighbours would leave out the far end.
        const QVector<qint64> chain = sortedIds({faceOf(a, v, FACE_JMIN), faceOf(b, v, FACE_JMIN),
                                                 faceOf(c, v, FACE_JMIN)});
        // From either end, and with a zone selected too: only faces stay.
        QCOMPARE(walk({faceOf(a, v, FACE_JMIN)}), chain);
        QCOMPARE(walk({faceOf(c, v, FACE_JMIN)}), chain);
        QCOMPARE(walk({mainOf(a), faceOf(a, v, FACE_JMIN)}), chain);
        // The hidden middle face is neither added nor walked through.
        faceOf(b, v, FACE_JMIN)->setVisible(false, false);
        // C's face is still visible, but the only way to it leads through B, so only the start
        // face is left.
        QCOMPARE(walk({faceOf(a, v, FACE_JMIN)}), sortedIds({faceOf(a, v, FACE_JMIN)}));
        // Nothing selected, or no face: nothing changes.
        selectOnly(m_case, v, {mainOf(a)});
        // Without a face to start from, the zone stays selected; the call must not clear the
        // selection it cannot extend.
        m_case->selectAdjacent(v);
        QCOMPARE(sortedIds(selectedIn(m_case, v)), sortedIds({mainOf(a)}));
    }

    // ---- Delete ------------------------------------------------------------------

    void deleteFormation_data()
    {
        QTest::addColumn<QVector<bool>>("answers");
        QTest::addColumn<int>("questions");
        QTest::addColumn<QStringList>("removed");
        // Removal runs from the outside in: the formation, then its bodies and phantom, then the
        // zones of those bodies. The recorder compares this order, not just the set.
        QTest::newRow("Yes, Yes") << QVector<bool>{true, true, true} << 3
                                  << QStringList{"F", "B1", "B2", "P", "Z1", "Z2"};
        QTest::newRow("Yes, No") << QVector<bool>{true, true, false} << 3 << QStringList{"F", "B1", "B2", "P"};
        // After No to the formation's contents the question about zones is not asked, since no
        // body is being deleted.
        QTest::newRow("Yes, then No to the formation") << QVector<bool>{true, false} << 2 << QStringList{"F"};
        QTest::newRow("No") << QVector<bool>{false} << 1 << QStringList{};
    }
    void deleteFormation()
    {
        QFETCH(QVector<bool>, answers);
        QFETCH(int, questions);
        QFETCH(QStringList, removed);
        const QMap<QString, qint64> ids = formationOfBodies();
        CItem* f = m_case->getItem(ids.value("F"), -1);
        // Makes sure that the tree under F is complete before the deletion; without the children,
        // the second question would have no reason to appear.
        QCOMPARE(mainOf(f)->getChildList().size(), 3);

        SAnswers ask;
        ask.answers = answers;
        // Must come before deleteSelected(), so that the questions reach ask and take its answers
        // in turn.
        ask.install();
        selectOnly(m_case, view(), {mainOf(f)});
        m_case->deleteSelected(view());
        QCOMPARE(ask.asked.size(), questions);
        // The recorder joins the title and the text of a question with a bar. The number in
        // brackets counts what was selected, not the items inside it.
        QCOMPARE(ask.asked.first(), QStringLiteral("Delete Items|Would you like to delete the selected items from "
                                                   "the simulation? [1 items selected]"));
        if (questions > 1)
            QCOMPARE(ask.asked.at(1), QStringLiteral("Delete Items|Would you like to also delete the bodies and "
                                                     "phantoms inside the formations?"));
        if (questions > 2)
            QCOMPARE(ask.asked.at(2),
                     QStringLiteral("Delete Items|Would you like to also delete the zones inside the bodies?"));
        QCOMPARE(removedNames(ids), removed);
        // For instance Yes, No removes four of the six items and leaves the two zones.
        QCOMPARE(m_case->getItemCount(), qint64(6 - removed.size()));
    }

    // What a timer takes away while the deletion waits, on the wait cursor's
    // repaint or on a question, is left out; the rest goes, and nothing freed
    // is read (the sanitizer build tells).
    void deleteWhileSomethingGoes_data()
    {
        QTest::addColumn<QStringList>("selection");
        QTest::addColumn<int>("wait"); // 0: the cursor's repaint; n: the n-th question
        QTest::addColumn<QString>("gone"); // an item, or the case
        QTest::addColumn<int>("questions");
        QTest::addColumn<QStringList>("removed");
        // B2 goes first, by the timer. B1 and its zone follow, but Z2 stays, because its body was
        // no longer there to be deleted when zones were gathered. Without a formation there are
        // only two questions.
        QTest::newRow("a selected body while the cursor is painted")
            << QStringList{"B1", "B2"} << 0 << "B2" << 2 << QStringList{"B2", "B1", "Z1"};
        // F goes during the second question. The answer is Yes, yet its bodies and phantom stay
        // and no third question comes: only F is removed.
        QTest::newRow("the formation during its question")
            << QStringList{"F"} << 2 << "F" << 2 << QStringList{"F"};
        // B2 goes during the third question, before anything else is removed, so it leads the
        // list. Z2 stays, like in the first row, and the rest of the tree goes.
        QTest::newRow("a body of the formation during the question about zones")
            << QStringList{"F"} << 3 << "B2" << 3 << QStringList{"B2", "F", "B1", "P", "Z1"};
        QTest::newRow("the case while the cursor is painted") << QStringList{"B1"} << 0 << "case" << 1 << QStringList{};
    }
    void deleteWhileSomethingGoes()
    {
        QFETCH(QStringList, selection);
        QFETCH(int, wait);
        QFETCH(QString, gone);
        QFETCH(int, questions);
        QFETCH(QStringList, removed);
        const QMap<QString, qint64> ids = formationOfBodies();
        // Copied while the case exists; after the removal the id can no longer be asked of m_case.
        const qint64 caseId = m_case->getId();
        // Runs in the middle of deleteSelected(), from the timer or from ask(). It goes through
        // m_case->removeItem(), so the item it takes away is recorded among the others.
        const auto takeAway = [&]() {
            if (gone == QLatin1String("case"))
                SimulationManager()->removeSimulation(caseId, view());
            else
                m_case->removeItem(ids.value(gone), -1);
        };
        SYesWhile answers;
        answers.during = wait;
        answers.meanwhile = takeAway;
        QVector<ISelectable*> chosen;
        for (const QString& name : qAsConst(selection))
            chosen << mainOf(m_case->getItem(ids.value(name), -1));
        selectOnly(m_case, view(), chosen);
        QTimer meanwhile;
        // A single shot, so the item or the case is removed once, however often the deletion lets
        // events through.
        meanwhile.setSingleShot(true);
        connect(&meanwhile, &QTimer::timeout, takeAway);
        // A timeout of 0 fires as soon as events are handled. It is started right before the
        // deletion, so the first chance it gets is inside deleteSelected().
        if (wait == 0)
            meanwhile.start(0);
        m_case->deleteSelected(view());
        // The timer is still active if the deletion never handled events, and then the row would
        // have tested nothing. In rows with a question it was not started.
        QVERIFY(!meanwhile.isActive());
        QCOMPARE(answers.asked, questions);
        // The wait cursor must be taken back on each way out, also when the case is gone.
        QVERIFY(QApplication::overrideCursor() == nullptr);
        if (gone == QLatin1String("case")) {
            QVERIFY(!SimulationManager()->getSimulation(caseId));
            // The case is freed, and its list of removals with it, so the checks below cannot run
            // and nothing may use the old pointer.
            m_case = nullptr;
            return;
        }
        QCOMPARE(removedNames(ids), removed);
        QCOMPARE(m_case->getItemCount(), qint64(6 - removed.size()));
    }

    // Deleting from every view (view -1) skips the "all views" id.
    void deleteFromEveryView()
    {
        CZone* a = zone(0, QStringLiteral("A"));
        // Far from the numbers init() counts through, so no row gets a case in this view by
        // accident.
        const qint64 other = view() + 50000;
        SimulationManager()->addSimulation(m_case->getId(), other, -1);
        m_case->createSelectable(-1, -1);
        QVERIFY(a->getMainSelectable(other));
        SAnswers ask;
        ask.answers = {true};
        ask.install();
        // The zone is selected in the second view only, so a deletion that looked just at the
        // test's own view would find nothing.
        selectOnly(m_case, other, {a->getMainSelectable(other)});
        m_case->deleteSelected(-1);
        // One question for the zone, however many views the case is shown in.
        QCOMPARE(ask.asked.size(), 1);
        QCOMPARE(m_case->getItemCount(), qint64(0));
    }

    // A condition of a linked zone goes from every zone showing the block; an
    // envelope only from the zone named; surfaces go as selectables.
    void deleteConditionsAndEnvelopes()
    {
        CZone* a = zone(0, QStringLiteral("A"));
        CZone* twin = zone(0, QStringLiteral("twin"));
        CZone* other = zone(1, QStringLiteral("other"));
        a->setIsLinked(true);
        twin->setIsLinked(true);
        for (CZone* z : {a, twin, other}) {
            // Each zone gets a condition 1 and an envelope 1 of its own, so that the lists tell
            // afterwards which zones were touched.
            z->createBC(FACE_JMIN, NUBRA_BC_WALL, true);
            z->createEnvelope(IVector3D(1, 1, 1), IVector3D(2, 2, 2), true);
        }
        auto* surface = new CSurfaceSelectable(1, m_case->getId(), view(), a->getItemId(), FACE_KMAX, true);
        // Kept for the lookup after the deletion, when the pointer can no longer be read.
        const qint64 surfaceId = surface->getId();
        SAnswers ask;
        // No answers are given, because conditions, surfaces and envelopes go without a question;
        // the list of questions must stay empty.
        ask.install();
        selectOnly(m_case, view(), {a->getBCSelectable(view(), 1).value(0), surface});
        m_case->deleteSelected(view());
        QVERIFY(ask.asked.isEmpty());
        QVERIFY(a->getBCIdList().isEmpty());
        QVERIFY(twin->getBCIdList().isEmpty());
        // This zone shows another block and is not linked, so its condition with the same id 1
        // stays.
        QCOMPARE(other->getBCIdList(), QVector<qint64>{1});
        QVERIFY(!SelectableManager()->getSelectable(view(), m_case->getId(), surfaceId));

        selectOnly(m_case, view(), {a->getEnvelopeSelectable(view(), 1).value(0)});
        m_case->deleteSelected(view());
        QVERIFY(a->getEnvelopeIdList().isEmpty());
        // Unlike the condition, the envelope of the twin survives, though both zones are linked.
        QCOMPARE(twin->getEnvelopeIdList(), QVector<qint64>{1});
        QCOMPARE(m_case->getItemCount(), qint64(3));
    }

    // ---- Duplicate -----------------------------------------------------------------

    void duplicateSurfaces_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("one surface") << 1;
        QTest::newRow("two surfaces") << 2;
    }
    void duplicateSurfaces()
    {
        QFETCH(int, count);
        CZone* a = zone(0, QStringLiteral("A"));
        QVector<ISelectable*> list;
        // The surfaces lie on the faces numbered 0 and 1, so two originals differ from each other.
        for (int n = 0; n < count; ++n)
            list << new CSurfaceSelectable(1, m_case->getId(), view(), a->getItemId(), Face_e(n), true);
        selectOnly(m_case, view(), list);
        QSignalSpy opened(SelectableManager(),
                          static_cast<void (CSelectableManager::*)(ISelectable*)>(
                              &CSelectableManager::SignalSelectableDoubleClicked));
        m_case->duplicateSelected(view());
        const QVector<ISelectable*> surfaces = kindOf(a, view(), 1);
        QCOMPARE(surfaces.size(), 2 * count);
        if (count == 1) {
            // Two surfaces exist now, in an order the test leaves open; the copy is the one that
            // is not the original.
            ISelectable* copy = surfaces.at(0) == list.at(0) ? surfaces.at(1) : surfaces.at(0);
            QCOMPARE(selectedIn(m_case, view()), QVector<ISelectable*>{copy});
            QCOMPARE(opened.size(), 1);
        } else {
            // With several surfaces the originals stay selected and nothing is opened, whereas a
            // single copy is selected and opened.
            QCOMPARE(sortedIds(selectedIn(m_case, view())), sortedIds(list));
            QCOMPARE(opened.size(), 0);
        }
    }

    // With items selected only the items are copied; a condition or an
    // envelope is copied in the zone named only.
    void duplicateItemsConditionsAndEnvelopes()
    {
        CZone* a = zone(0, QStringLiteral("A"));
        CZone* twin = zone(0, QStringLiteral("twin"));
        a->setIsLinked(true);
        twin->setIsLinked(true);
        a->createBC(FACE_JMIN, NUBRA_BC_WALL, true);
        a->createEnvelope(IVector3D(1, 1, 1), IVector3D(2, 2, 2), true);
        auto* surface = new CSurfaceSelectable(1, m_case->getId(), view(), a->getItemId(), FACE_KMAX, true);
        selectOnly(m_case, view(), {mainOf(a), surface});
        m_case->duplicateSelected(view());
        // The two zones and the copy of A make three. The selected surface is left out because an
        // item is selected with it.
        QCOMPARE(m_case->getItemCount(), qint64(3));
        QCOMPARE(kindOf(a, view(), 1).size(), 1);

        selectOnly(m_case, view(), {a->getBCSelectable(view(), 1).value(0), a->getEnvelopeSelectable(view(), 1).value(0)});
        m_case->duplicateSelected(view());
        // New ids continue after the highest in the zone, so the copies of condition 1 and
        // envelope 1 both become 2.
        QCOMPARE(a->getBCIdList(), (QVector<qint64>{1, 2}));
        QCOMPARE(a->getBCSelectable(view(), 2).size(), 1);
        QCOMPARE(a->getEnvelopeIdList(), (QVector<qint64>{1, 2}));
        // The link counts for deleting a condition but not for copying one: the twin has none,
        // before and after.
        QVERIFY(twin->getBCIdList().isEmpty());
        QCOMPARE(m_case->getItemCount(), qint64(3));
    }

    // ---- Transform and walls -------------------------------------------------------

    void transformReachesEachItemOnce()
    {
        CZone* a = zone(0, QStringLiteral("A"));
        DMatrix4x4 matrix;
        // A shift of 2 along x stands in row 0, column 3 of the matrix, which is the element read
        // below.
        matrix.Translate(DVector3D(2.0, 0.0, 0.0));
        CTransform shift;
        shift.setMatrix(matrix);
        // The zone twice (main selectable and a face): one transform, composed.
        m_case->transformSelected({mainOf(a), faceOf(a, view(), FACE_IMIN)}, shift, true);
        // A transform applied once for each of the two selectables would give 4.0 here.
        QCOMPARE(a->getGridTransform()(0, 3), 2.0);
        m_case->transformSelected({mainOf(a)}, shift, true);
        // The second shift is added to the first, 2.0 + 2.0. A call that replaced the transform
        // would leave 2.0.
        QCOMPARE(a->getGridTransform()(0, 3), 4.0);
    }

    void wallList()
    {
        CZone* a = zone(0, QStringLiteral("A"));
        a->createBC(FACE_JMIN, NUBRA_BC_WALL, true);
        a->createBC(FACE_JMAX, NUBRA_BC_FARFIELD, true);
        // The wall list holds ids of selectables, not condition numbers, so the id is taken from
        // the selectable of condition 1. The far field condition must not appear.
        const qint64 wall = a->getBCSelectable(view(), 1).value(0)->getId();
        QCOMPARE(m_case->getWallSelectableIdList(view()), QVector<qint64>{wall});
        selectOnly(m_case, view(), {a->getBCSelectable(view(), 1).value(0)});
        // The list covers the walls of the whole view: selecting one of them neither adds nor
        // removes an entry.
        QCOMPARE(m_case->getWallSelectableIdList(view()), QVector<qint64>{wall});
    }

    // ---- Undo ----------------------------------------------------------------------

    void bracketedActionsUndoInOneStep()
    {
        CZone* a = zone(0, QStringLiteral("A"));
        zone(1, QStringLiteral("B"));
        auto* body = item<CBody>(ITEM_TYPE_BODY, QStringLiteral("body"));
        body->addChild(a->getItemId(), false);
        m_case->createSelectable(-1, -1);
        SAnswers ask;
        // One Yes for the deletion and one for the zones in the body; without a formation no third
        // question is asked.
        ask.answers = {true, true};
        ask.install();

        // Deleting the body and the zone inside it.
        selectOnly(m_case, view(), {mainOf(body)});
        // The bracket gathers the removal of the body and of the zone into one entry of the undo
        // list; both endAction() calls pass the same argument.
        m_case->startAction();
        m_case->deleteSelected(view());
        m_case->endAction(false);
        QCOMPARE(m_case->getItemCount(), qint64(1));
        QCOMPARE(m_case->getUndoList().size(), 1);
        m_case->undoAction();
        // Zones A and B and the body are back after a single undo.
        QCOMPARE(m_case->getItemCount(), qint64(3));

        // Duplicating both zones.
        CItem* first = m_case->getItemList(ITEM_TYPE_ZONE).value(0);
        // Both zones are fetched again after the undo. The pointer a dates from before the
        // deletion, and the restored zone need not be the same object.
        CItem* second = m_case->getItemList(ITEM_TYPE_ZONE).value(1);
        selectOnly(m_case, view(), {mainOf(first), mainOf(second)});
        m_case->startAction();
        m_case->duplicateSelected(view());
        m_case->endAction(false);
        QCOMPARE(m_case->getItemList(ITEM_TYPE_ZONE).size(), 4);
        // The undone deletion has left the list, so the duplication is its only entry, though it
        // made two zones.
        QCOMPARE(m_case->getUndoList().size(), 1);
        m_case->undoAction();
        QCOMPARE(m_case->getItemList(ITEM_TYPE_ZONE).size(), 2);
    }
};

} // namespace tst_nubraselectionedit

using tst_nubraselectionedit::TestNubraSelectionEdit;
// Provides main(). The moc output is included below because the class with Q_OBJECT is declared in
// this source file and not in a header.
QTEST_MAIN(TestNubraSelectionEdit)
#include "tst_nubraselectionedit.moc"
