// The selectable manager: registration and removal with their signals,
// lookups by id (also out of id order, against a scan), mask filters,
// selection commands and identification bytes of references.
#include "selectables/itemselectable.h"
#include "selectables/selectablemanager.h"
#include "simulation/drawablemanager.h"
#include "simulation/item.h"
#include "simulation/simulationmanager.h"
#include "support/plainselectable.h"
#include "support/recordingpanel.h"
#include "support/testblockitem.h"
#include "support/testsimulation.h"

#include <QDataStream>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <thread>

namespace
{
// A document that identifies itself by a fixed word.
class CNamedSimulation : public CTestSimulation
{
public:
    // The word does not depend on the simulation's id or content, so a reference saved with it
    // matches by this word alone.
    QByteArray saveIdentification() const override { return "named"; }
    bool isMatchIdentification(QByteArray bytes) const override { return bytes == "named"; }
};
} // namespace

using Owned = std::vector<std::unique_ptr<CPlainSelectable>>;

// All tests work on the one manager of the process. They keep apart by view and simulation
// numbers, such as view 5 with 77 or 78 and view 6 with 90, so a new test needs a pair that no
// other one uses.
class TestSelectableManager : public QObject
{
    Q_OBJECT

    QVector<CRecordingPanel*> m_panels;
    CSelectableManager* manager() { return SelectableManager(); }

private slots:
    void initTestCase()
    {
        QCOMPARE(SelectableRegistry(), static_cast<ISelectableRegistry*>(SelectableManager()));
        // The creator must be in place before a test registers a simulation, as that is when the
        // panel is made. The vector only notes the pointers so that tests can read what the panels
        // recorded.
        SimulationManager()->setItemPanelCreator([this] {
            m_panels.append(new CRecordingPanel);
            return m_panels.last();
        });
    }

    // The views go first and the noted pointers are dropped afterwards, without being deleted
    // here. The next test then finds its own panel at the front of the vector.
    void cleanup()
    {
        CTestSimulation::removeAllViews();
        m_panels.clear();
    }

    void deletionSignalWhileStillFound()
    {
        auto* s = new CPlainSelectable(1, 77, 5, -1);
        const qint64 id = s->getId();
        bool foundDuring = false;
        // The listener looks the selectable up while its destructor is still running. The id must
        // therefore be readable and the entry present at that moment, so listeners can clean up by
        // id.
        QMetaObject::Connection watch =
            connect(manager(), &CSelectableManager::SignalSelectableDeleted,
                    [&](ISelectable* gone) { foundDuring = manager()->getSelectable(5, 77, gone->getId()) == gone; });
        delete s;
        disconnect(watch);
        QVERIFY(foundDuring);
        QCOMPARE(manager()->getSelectable(5, 77, id), nullptr);
        // A view or simulation of -1 matches any, so this shows that the entry did not just move
        // to another list.
        QCOMPARE(manager()->getSelectable(-1, -1, id), nullptr);
        QVERIFY(manager()->getAllSimulationSelectableList(5, 77).isEmpty());
        // The view entry stays, empty.
        QVERIFY(manager()->getAllViewSelectableList(5).isEmpty());
    }

    // Removal for deletion: the drawables have left the view when the
    // signal comes (a listener that repaints at once draws none of them),
    // the selectable goes once when the deferred deletion runs.
    void deferredDeletionUnregistersOnce()
    {
        QPointer<CPlainSelectable> s = new CPlainSelectable(1, 78, 5, -1, 2);
        const QVector<IDrawable*> drawables = s->getDrawableList(false);
        // Without this check the later count of 0 would prove nothing, as the drawables might
        // never have been in the view.
        for (IDrawable* drawable : drawables)
            QVERIFY(DrawableManager()->getDrawableItems(5, 78).contains(drawable));
        // The start value -1 tells a signal that never came from one that found 0 drawables.
        int drawnDuring = -1;
        QMetaObject::Connection watch = connect(manager(), &CSelectableManager::SignalSelectableDeleted, [&] {
            drawnDuring = 0;
            for (IDrawable* drawable : drawables)
                drawnDuring += DrawableManager()->getDrawableItems(5, -1).contains(drawable) ? 1 : 0;
        });
        QSignalSpy deleted(manager(), &CSelectableManager::SignalSelectableDeleted);
        manager()->removeSelectable(s, true);
        disconnect(watch);
        QCOMPARE(drawnDuring, 0);
        // Between removal and deletion the object is alive but no longer registered. The guarded
        // pointer is still set while the manager denies knowing it.
        QVERIFY(s);
        QVERIFY(!manager()->isFound(s));
        // This runs the pending deletion at once without an event loop. The spy has watched since
        // before the removal, so a count of 1 means that the destructor did not announce it again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!s);
        QCOMPARE(deleted.count(), 1);
    }

    void masks_data()
    {
        // A selectable passes if its mask has no bit outside the one asked for. The plain list
        // additionally wants a mask above zero, which the list of selected ones does not. With -1
        // neither test is made.
        QTest::addColumn<qint64>("mask");
        QTest::addColumn<QString>("listed");   // getSelectableList
        QTest::addColumn<QString>("selected"); // getSelectedSelectableList
        // Selectables with masks 1, 3, 0 and -4, all selected.
        QTest::newRow("no test") << qint64(-1) << "1 3 0 -4" << "1 3 0 -4";
        QTest::newRow("mask 0") << qint64(0) << "" << "0";
        QTest::newRow("mask 1") << qint64(1) << "1" << "1 0";
        QTest::newRow("mask 3") << qint64(3) << "1 3" << "1 3 0";
        // All bits but the one with value 2 are set in -3. Masks 1, 0 and -4 fit within it and 3
        // does not, and the plain list then drops 0 and -4 for not being above zero.
        QTest::newRow("negative mask") << qint64(-3) << "1" << "1 0 -4";
        QTest::newRow("in use, no module") << qint64(-2) << "1 3 0 -4" << "1 3 0 -4";
    }
    void masks()
    {
        QFETCH(qint64, mask);
        QFETCH(QString, listed);
        QFETCH(QString, selected);
        Owned owned;
        for (qint64 m : {1, 3, 0, -4}) {
            owned.push_back(std::make_unique<CPlainSelectable>(m, 90, 6, -1));
            owned.back()->setIsSelected(true);
        }
        auto masksOf = [](const QVector<ISelectable*>& list) {
            QStringList words;
            for (ISelectable* s : list) {
                words << QString::number(s->getMask());
            }
            return words.join(' ');
        };
        QCOMPARE(masksOf(manager()->getSelectableList(6, 90, mask, false)), listed);
        QCOMPARE(masksOf(manager()->getSelectedSelectableList(6, 90, mask)), selected);
        // With no module for simulation 90, the request for the mask in use turns into -1. That is
        // why the last row lists everything.
        QCOMPARE(manager()->getUsedMask(90, -2), -1);
    }

    void selectionCommandsRefreshOnce()
    {
        CTestSimulation* simulation = CTestSimulation::createRegistered(7);
        const qint64 sim = simulation->getId();
        QCOMPARE(m_panels.size(), 1);
        CRecordingPanel* panel = m_panels.first();

        // Nothing registered: the list forms do nothing, the item-id form refreshes.
        manager()->selectAll(7, sim);
        manager()->deselectAll(7, sim);
        manager()->toggleAll(7, sim);
        // The empty vector's element type picks the overload. The pointer form has nothing to do
        // and skips the refresh, while the form with item ids, called next, refreshes even for an
        // empty list.
        manager()->selectOnly(7, sim, QVector<ISelectable*>{});
        QCOMPARE(panel->m_selectionUpdates, 0);
        manager()->selectOnly(7, sim, QVector<qint64>{});
        QCOMPARE(panel->m_selectionUpdates, 1);

        CPlainSelectable a(1, sim, 7, 10, 1), b(1, sim, 7, 11, 1);
        a.setIsMainSelectable(true);
        b.setIsMainSelectable(true);
        QSignalSpy changed(manager(), &CSelectableManager::SignalSelectionChanged);
        manager()->selectAll(7, sim);
        QVERIFY(a.getIsSelected() && b.getIsSelected());
        QCOMPARE(panel->m_selectionUpdates, 2);
        manager()->toggleAll(7, sim);
        QVERIFY(!a.getIsSelected() && !b.getIsSelected());
        manager()->selectOnly(7, sim, &b);
        QVERIFY(!a.getIsSelected() && b.getIsSelected());
        manager()->selectOnly(7, sim, QVector<qint64>{10});
        QVERIFY(a.getIsSelected() && !b.getIsSelected());
        manager()->deselectAll(7, sim);
        QVERIFY(!a.getIsSelected());
        // One refresh came from the empty item-id call and one from each of the five commands
        // since, however many selectables they changed. None of them sent the manager's own
        // selection signal.
        QCOMPARE(panel->m_selectionUpdates, 6);
        QCOMPARE(changed.count(), 0);

        // Highlight and removal reach the panel.
        a.setIsHighlighted(true);
        // The second call changes nothing, so the panel hears of the highlight only once.
        a.setIsHighlighted(true);
        QCOMPARE(panel->m_highlighted, QVector<ISelectable*>{&a});
        // The object lives on the stack, so the manager must not delete it, hence false. Its flag
        // is cleared afterwards to match, before the destructor runs.
        manager()->removeSelectable(&b, false);
        QCOMPARE(panel->m_deleted, QVector<ISelectable*>{&b});
        b.setIsRegistered(false);
    }

    void identificationOfMissing()
    {
        // An id that is not found still writes a record, so the count is 1 and the number of
        // records equals the number of ids. Reading that record back gives an empty result and not
        // an error.
        const QByteArray bytes = manager()->saveSelectableIdentification({-1});
        QCOMPARE(bytes, QByteArray::fromHex("0000000000000001"
                                            "0000000000000000"
                                            "ffffffffffffffff"
                                            "ffffffffffffffffffffffff"));
        QVERIFY(manager()->getSelectableFromIdentification(bytes, 1, 1).isEmpty());
    }

    // References in two views are found again after the selectables were
    // made anew for the same items; a record that no longer matches finds nothing.
    void referencesAfterRebuild()
    {
        auto* simulation = new CNamedSimulation;
        SimulationManager()->addSimulation(simulation, 8);
        SimulationManager()->addSimulation(simulation->getId(), 9, 8);
        const qint64 sim = simulation->getId();
        const qint64 first = simulation->createItem(CTestBlockItem::kType, 0, false, -1, -1, 0);
        const qint64 second = simulation->createItem(CTestBlockItem::kType, 0, false, -1, -1, 0);
        QByteArray bytes;
        {
            // These two exist only to be written down. They are gone at the end of the block, so
            // the bytes cannot lead back to their ids or addresses, only to the same items.
            CItemSelectable a(2, sim, 8, first, false), b(2, sim, 9, second, false);
            manager()->addSelectable(&a);
            manager()->addSelectable(&b);
            bytes = manager()->saveSelectableIdentification({a.getId(), b.getId()});
        }
        // The third one shares view 18 with the first and its item with the second, but has mask
        // 4. It would turn up below if the mask or the item were left out of the match.
        CItemSelectable a(2, sim, 18, first, true), b(2, sim, 19, second, true), other(4, sim, 18, second, true);
        // The two lists pair up by position: what was saved in view 8 is looked for in 18, and 9
        // in 19. The form with a single view ignores the saved view and searches just the one
        // given.
        QCOMPARE(manager()->getSelectableFromIdentification(bytes, {8, 9}, {18, 19}),
                 (QVector<qint64>{a.getId(), b.getId()}));
        QCOMPARE(manager()->getSelectableFromIdentification(bytes, 18, sim), QVector<qint64>{a.getId()});
        QCOMPARE(manager()->getSelectableFromIdentification(bytes, 19, sim), QVector<qint64>{b.getId()});
        // The first record's mask no longer matches: only the second is found.
        a.setMask(4);
        QCOMPARE(manager()->getSelectableFromIdentification(bytes, {8, 9}, {18, 19}), QVector<qint64>{b.getId()});
        // A view that is not mapped finds nothing.
        QVERIFY(manager()->getSelectableFromIdentification(bytes, QVector<qint64>{8}, QVector<qint64>{18}).isEmpty());
    }

    // A damaged count stops at the end of the bytes.
    void damagedCountReturnsAtOnce_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QByteArray huge;
        QDataStream(&huge, QIODevice::WriteOnly) << (qint64(1) << 62);
        QTest::newRow("count alone") << huge;
        // Cutting off the first eight bytes removes that record's own count of 1, so one complete
        // record follows the huge count.
        QTest::newRow("count and one record") << huge + manager()->saveSelectableIdentification({-1}).mid(8);
        QTest::newRow("truncated record") << huge + QByteArray(11, '\0');
    }
    void damagedCountReturnsAtOnce()
    {
        QFETCH(QByteArray, bytes);
        std::atomic<bool> done{false};
        // A reader that trusted the count would loop practically without end, and a test cannot
        // interrupt itself. This thread waits up to 100 times 50 ms, about five seconds, and then
        // aborts the process.
        std::thread watchdog([&] {
            for (int i = 0; i < 100 && !done; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            if (!done) {
                qFatal("reading a damaged count did not return");
            }
        });
        const QVector<qint64> found = manager()->getSelectableFromIdentification(bytes, 1, 1);
        const QVector<qint64> mapped =
            manager()->getSelectableFromIdentification(bytes, QVector<qint64>{1}, QVector<qint64>{1});
        // The flag is set and the thread joined before the check, because a failing check returns
        // at once and destroying a thread that is still joinable ends the program.
        done = true;
        watchdog.join();
        QVERIFY(found.isEmpty() && mapped.isEmpty());
    }

    // Random registrations, moves and removals, also out of id order; every
    // lookup agrees with a scan of the live selectables.
    // In removal batches as one by one: batches open and close at random
    // and nest, registrations and moves come in between, and every lookup
    // (those that see the lists first take the removals out of them) leaves
    // out what went.
    void randomisedLookups_data()
    {
        QTest::addColumn<bool>("batched");
        QTest::newRow("one by one") << false;
        QTest::newRow("in removal batches") << true;
    }

    void randomisedLookups()
    {
        QFETCH(bool, batched);
        int depth = 0;
        // The fixed seed repeats the same sequence in each run, so a failure can be reproduced.
        std::mt19937 random(20261216);
        std::vector<std::unique_ptr<CPlainSelectable>> live;
        QVector<qint64> removedIds;
        // This is the plain model to compare with: a linear search through the living selectables,
        // where -1 matches any view or simulation.
        auto scan = [&](qint64 view, qint64 sim, qint64 id) -> ISelectable* {
            for (auto& s : live) {
                if (s->getId() == id && (view == -1 || s->getViewId() == view) &&
                    (sim == -1 || s->getSimulationId() == sim)) {
                    return s.get();
                }
            }
            return nullptr;
        };
        for (int step = 0; step < 1500; ++step) {
            if (batched && random() % 8 == 0) {
                // At most two batches are open at a time. At depth 2 the first condition fails and
                // the step closes one, while at depth 0 it either opens one or does nothing.
                if (depth < 2 && random() % 2 == 0) {
                    manager()->beginRemovals();
                    ++depth;
                } else if (depth > 0) {
                    manager()->endRemovals();
                    --depth;
                }
            }
            const int action = int(random() % 10);
            // Of ten actions five register, two move and three remove. An empty list forces a
            // registration, which also keeps the remainders by its size below from dividing by
            // zero.
            if (action < 5 || live.empty()) {
                // Helpers registered before their owner put a larger id first.
                auto owner = std::make_unique<CPlainSelectable>(1, 200 + random() % 2, 30 + random() % 2, -1, 0,
                                                                false);
                // The owner was made unregistered and already has its id, say 10. The helper gets
                // 11 and registers at once, and only then is the owner added, so the list holds 11
                // before 10 and a search that relied on rising ids would miss one.
                if (random() % 4 == 0) {
                    live.push_back(std::make_unique<CPlainSelectable>(1, owner->getSimulationId(),
                                                                      owner->getViewId(), -1));
                }
                manager()->addSelectable(owner.get());
                live.push_back(std::move(owner));
            } else if (action < 7) {
                CPlainSelectable* s = live[random() % live.size()].get();
                // View 32 is filled by moves alone, since new selectables go to 30 or 31.
                manager()->moveSelectable(s, 30 + random() % 3);
            } else {
                const size_t at = random() % live.size();
                removedIds.append(live[at]->getId());
                live.erase(live.begin() + qint64(at));
            }
            // The checks come at steps 49, 99 and so on, whether or not a batch is open, so
            // pending removals must already be invisible.
            if (step % 50 == 49) {
                for (qint64 view : {-1, 30, 31, 32}) {
                    for (qint64 sim : {-1, 200, 201}) {
                        for (auto& s : live) {
                            QCOMPARE(manager()->getSelectable(view, sim, s->getId()), scan(view, sim, s->getId()));
                        }
                        for (qint64 id : removedIds) {
                            QCOMPARE(manager()->getSelectable(view, sim, id), nullptr);
                        }
                    }
                }
            }
            if (step % 150 == 149) {
                for (qint64 view : {30, 31, 32}) {
                    for (qint64 sim : {qint64(-1), qint64(200), qint64(201)}) {
                        QVector<ISelectable*> listed;
                        for (auto& s : live)
                            if (s->getViewId() == view && (sim == -1 || s->getSimulationId() == sim))
                                listed.append(s.get());
                        QVector<ISelectable*> found = manager()->getAllSimulationSelectableList(view, sim);
                        // The model is not in registration order, so both lists are sorted by
                        // address and compared as sets. A missing, stale or doubled entry still
                        // shows.
                        std::sort(listed.begin(), listed.end());
                        std::sort(found.begin(), found.end());
                        QCOMPARE(found, listed);
                    }
                }
            }
        }
        // Batches left open at random are closed here, so that none reaches into the next row or
        // test.
        while (depth-- > 0)
            manager()->endRemovals();
        for (auto& s : live) {
            QVERIFY(manager()->isFound(s.get()));
        }
    }

    // Lookups by item agree with a plain scan of the simulation's list, in
    // its order, through registrations, moves, item changes (also to an
    // item and back, and while another view holds the selectable's twin)
    // and removals down to nothing.
    void itemLookupsFollowTheScan()
    {
        std::mt19937 random(20261219);
        std::vector<std::unique_ptr<CPlainSelectable>> live;
        // The views in the order that the scan of every view takes.
        for (qint64 view : {50, 51, 52}) {
            // Each opener registers and goes again at once, but its view entry stays. That fixes
            // the order 50, 51, 52 for lookups over every view, which the scan below takes for
            // granted.
            CPlainSelectable opener(1, 400, view, -1);
        }
        auto scan = [&](qint64 view, qint64 sim, qint64 item, qint64 mask) {
            QVector<ISelectable*> found;
            for (qint64 v : {50, 51, 52}) {
                if (view != -1 && v != view) {
                    continue;
                }
                for (ISelectable* s : manager()->getAllSimulationSelectableList(v, sim)) {
                    // The mask rule is the usual one: no bit outside the given mask. With mask 1,
                    // selectables of mask 1 pass and those of mask 2 do not.
                    if (s->getItemId() == item && (mask == -1 || (s->getMask() & ~mask) == 0)) {
                        found.append(s);
                    }
                }
            }
            return found;
        };
        auto check = [&] {
            for (qint64 view : {-1, 50, 51, 52}) {
                for (qint64 sim : {-1, 400, 401}) {
                    // The range from -1 to 5 covers each value that the random steps can set,
                    // including -1 for no item.
                    for (qint64 item = -1; item < 6; ++item) {
                        for (qint64 mask : {qint64(-1), qint64(1)}) {
                            QCOMPARE(manager()->getItemSelectableList(view, sim, item, mask),
                                     scan(view, sim, item, mask));
                        }
                    }
                }
            }
        };
        for (int step = 0; step < 1200; ++step) {
            const int action = int(random() % 10);
            if (action < 4 || live.empty()) {
                live.push_back(std::make_unique<CPlainSelectable>(1 + random() % 2, 400 + random() % 2,
                                                                  50 + random() % 2, qint64(random() % 6) - 1));
            } else if (action < 7) {
                CPlainSelectable* s = live[random() % live.size()].get();
                const qint64 before = s->getItemId();
                s->setItemId(qint64(random() % 6) - 1);
                // In a third of the cases the item is set back. The selectable must then return to
                // its old place in the list order and not to the end, as the lists are compared
                // unsorted.
                if (random() % 3 == 0) {
                    s->setItemId(before);
                }
            } else if (action < 8) {
                manager()->moveSelectable(live[random() % live.size()].get(), 50 + random() % 3);
            } else {
                live.erase(live.begin() + qint64(random() % live.size()));
            }
            if (step % 60 == 59) {
                check();
            }
        }
        // Emptying in random order takes entries from the front, middle and end, down to the last
        // one for each item.
        while (!live.empty()) {
            live.erase(live.begin() + qint64(random() % live.size()));
        }
        check();
        QVERIFY(manager()->getItemSelectableList(-1, 400, 0, -1).isEmpty());
        // An item change of a selectable that is not registered changes no list.
        CPlainSelectable loose(1, 400, 50, 3, 0, false);
        loose.setItemId(4);
        QVERIFY(manager()->getItemSelectableList(50, 400, 4, -1).isEmpty());
    }

    void listsAndRanges()
    {
        // Without selectables the range stays reversed, with the largest double as minimum, so
        // merging it with a real range would leave the real one unchanged.
        QCOMPARE(manager()->getSelectableRange({}, false),
                 QPointF(std::numeric_limits<double>::max(), -std::numeric_limits<double>::max()));
        CPlainSelectable a(1, 300, 40, 2, 1), b(2, 300, 40, 2, 1), c(1, 300, 40, 3, 1);
        a.setAnalyzeDataFilterList({4, 5});
        QCOMPARE(manager()->getItemSelectableList(40, 300, 2, -1), (QVector<ISelectable*>{&a, &b}));
        QCOMPARE(manager()->getItemSelectableList(-1, 300, 2, 1), QVector<ISelectable*>{&a});
        QCOMPARE(manager()->getDataFilterSelectableList(40, 300, 5), QVector<ISelectable*>{&a});
        // The masks are 1, 2 and 1, and each value is listed once.
        QCOMPARE(manager()->getSelectableMaskList({&a, &b, &c}), (QVector<qint64>{1, 2}));
        // An unknown id keeps its place as a null pointer, so results line up with the ids asked
        // for and callers have to test each entry.
        QCOMPARE(manager()->convertIdToSelectable({c.getId(), -5}), (QVector<ISelectable*>{&c, nullptr}));
        b.setBaseMask(4);
        // With true the filter tests the base mask. The ordinary mask of b is still 2, which would
        // not fit within 4.
        QCOMPARE(manager()->getSelectableList(40, 300, 4, true), QVector<ISelectable*>{&b});
        c.setVisible(false, false);
        QCOMPARE(manager()->getVisibleSelectableList(40, 300, -1), (QVector<ISelectable*>{&a, &b}));
    }
};

QTEST_MAIN(TestSelectableManager)
#include "tst_selectablemanager.moc"
