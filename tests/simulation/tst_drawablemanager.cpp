// Tests of the drawable registry: per-view and per-simulation lists in
// registration order, removal and moves, lookups by id, variable queries and
// display-list refreshes, and a long random run checked against plain lists,
// in which a lookup by id answers as before while the registry's counts say so.

#include "simulation/drawable.h"
#include "simulation/drawablemanager.h"
#include "support/stubdrawable.h"

#include <QRandomGenerator>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

using CTestDrawable = CStubDrawable;

using Drawables = QVector<IDrawable*>;
using Ids = QVector<qint64>;

// The registry as plain lists searched from the front, the way the views
// expect it to answer.
class CLinearRegistry
{
public:
    // simulations, pairs and pairIds run in parallel: index si means the same simulation in all
    // three, and pairIds[si][k] is the id of pairs[si][k]. Any change to one must be made to the
    // others. drawables is the whole view in registration order and holds a drawable once, however
    // many simulations it is registered under.
    struct SView
    {
        qint64 id;
        Drawables drawables;
        Ids simulations;
        QVector<Drawables> pairs;
        QVector<Ids> pairIds;
    };

    // Creates the view and the simulation on first use, each at the end of its list. Adding a
    // drawable twice to one view leaves a single entry in drawables, but every call appends to the
    // pair lists and to all.
    void add(qint64 v, qint64 s, IDrawable* d)
    {
        int vi = findView(v);
        if (vi < 0) {
            views.append(SView{v, {}, {}, {}, {}});
            // The index is taken anew after the append, and the reference below only then, because
            // append may move the elements.
            vi = views.size() - 1;
        }
        SView& view = views[vi];
        if (!view.drawables.contains(d)) {
            view.drawables.append(d);
        }
        int si = view.simulations.indexOf(s);
        if (si < 0) {
            view.simulations.append(s);
            view.pairs.append(Drawables());
            view.pairIds.append(Ids());
            si = view.simulations.size() - 1;
        }
        view.pairs[si].append(d);
        // The id is stored at registration, so lookups search these copies and do not ask the
        // drawable again.
        view.pairIds[si].append(d->getId());
        all.append(d);
        allIds.append(d->getId());
    }

    // Takes the drawable out of every view that holds it, but only from one simulation per view,
    // and drops one entry of all. That is exact for the random run, which never has a drawable
    // registered twice at the same time.
    void remove(IDrawable* d)
    {
        for (SView& view : views) {
            const int at = view.drawables.indexOf(d);
            if (at < 0) {
                continue;
            }
            view.drawables.remove(at);
            for (int si = view.simulations.size() - 1; si >= 0; --si) {
                const int k = view.pairs[si].indexOf(d);
                if (k < 0) {
                    continue;
                }
                view.pairs[si].remove(k);
                view.pairIds[si].remove(k);
                // An emptied simulation goes with its lists, so adding to it later puts it at the
                // end again. The view itself stays, with an empty drawables list.
                if (view.pairs[si].isEmpty()) {
                    view.simulations.remove(si);
                    view.pairs.remove(si);
                    view.pairIds.remove(si);
                }
                break;
            }
        }
        const int at = all.indexOf(d);
        if (at >= 0) {
            all.remove(at);
            allIds.remove(at);
        }
    }

    int findView(qint64 v) const
    {
        for (int i = 0; i < views.size(); ++i) {
            if (views[i].id == v) {
                return i;
            }
        }
        return -1;
    }

    // Simulation -1 stands for the whole view. A view id of -1 has no such meaning and gives an
    // empty list, like any unknown view.
    Drawables items(qint64 v, qint64 s) const
    {
        const int vi = findView(v);
        if (vi < 0) {
            return {};
        }
        if (s == -1) {
            return views[vi].drawables;
        }
        const int si = views[vi].simulations.indexOf(s);
        return si < 0 ? Drawables() : views[vi].pairs[si];
    }

    // There is no id list for a whole view: simulation -1 gives an empty list even where items()
    // has entries.
    Ids itemIds(qint64 v, qint64 s) const
    {
        const int vi = findView(v);
        if (vi < 0 || s == -1) {
            return {};
        }
        const int si = views[vi].simulations.indexOf(s);
        return si < 0 ? Ids() : views[vi].pairIds[si];
    }

    // The position found among the ids is valid in items() because both lists grow and shrink
    // together. With simulation -1 the id list is empty, so the answer is null.
    IDrawable* drawable(qint64 v, qint64 s, qint64 id) const
    {
        const Ids ids = itemIds(v, s);
        const int at = ids.indexOf(id);
        return at < 0 ? nullptr : items(v, s).at(at);
    }

    // Searches across all views; where an id repeats, the earliest registration still present is
    // returned.
    IDrawable* drawable(qint64 id) const
    {
        const int at = allIds.indexOf(id);
        return at < 0 ? nullptr : all.at(at);
    }

    QVector<SView> views;
    // Every registration of all views in order, with allIds holding the id at the same index.
    Drawables all;
    Ids allIds;
};

} // namespace

class TestDrawableManager : public QObject
{
    Q_OBJECT

private slots:
    void lookupsThatFindNothing_data();
    void lookupsThatFindNothing();
    void listsKeepRegistrationOrder();
    void lastDrawableTakesSimulationOutOfView();
    void removingUnregisteredDrawableChangesNothing();
    void moveDrawableReRegistersUnderNewView();
    void firstDrawableWithIdWins();
    void variableDrawablesOncePerView();
    void refreshDrawables_data();
    void refreshDrawables();
    void randomRunMatchesLinearLists_data();
    void randomRunMatchesLinearLists();
    void batchOfManyRemovalsMatchesSingleRemovals();
};

void TestDrawableManager::lookupsThatFindNothing_data()
{
    QTest::addColumn<qint64>("viewId");
    QTest::addColumn<qint64>("simulationId");
    QTest::addColumn<qint64>("drawableId");
    QTest::addColumn<int>("itemCount");
    QTest::addColumn<int>("idCount");

    // The registry below holds drawables 11 and 12 under view 1, simulation 5.
    QTest::newRow("view that never received a drawable") << qint64(7) << qint64(-1) << qint64(11) << 0 << 0;
    QTest::newRow("simulation not shown in the view") << qint64(1) << qint64(6) << qint64(11) << 0 << 0;
    // Drawable 11 is in this view, yet the lookup gives null, because simulation -1 lists items
    // but no ids to search.
    QTest::newRow("whole view has no id list") << qint64(1) << qint64(-1) << qint64(11) << 2 << 0;
    // Both lists are filled here; only the id itself is missing.
    QTest::newRow("id not among the pair's") << qint64(1) << qint64(5) << qint64(13) << 2 << 2;
}

void TestDrawableManager::lookupsThatFindNothing()
{
    QFETCH(qint64, viewId);
    QFETCH(qint64, simulationId);
    QFETCH(qint64, drawableId);
    QFETCH(int, itemCount);
    QFETCH(int, idCount);

    CDrawableManager registry;
    CTestDrawable d11(11, 5), d12(12, 5);
    registry.addDrawable(1, 5, &d11);
    registry.addDrawable(1, 5, &d12);

    QCOMPARE(registry.getDrawableItems(viewId, simulationId).size(), itemCount);
    QCOMPARE(registry.getDrawableItemsId(viewId, simulationId).size(), idCount);
    QCOMPARE(registry.getDrawable(viewId, simulationId, drawableId), nullptr);
}

void TestDrawableManager::listsKeepRegistrationOrder()
{
    CDrawableManager registry;
    CTestDrawable a(1, 10), b(2, 20), c(3, 10), d(4, 10);
    registry.addDrawable(100, 10, &a);
    registry.addDrawable(100, 20, &b);
    registry.addDrawable(100, 10, &c);
    registry.addDrawable(200, 10, &d);

    // The whole-view list follows the order of the calls across simulations: a, b, c, not a and c
    // of simulation 10 followed by b.
    QCOMPARE(registry.getDrawableItems(100, -1), Drawables({&a, &b, &c}));
    QCOMPARE(registry.getDrawableItems(100, 10), Drawables({&a, &c}));
    QCOMPARE(registry.getDrawableItemsId(100, 10), Ids({1, 3}));
    QCOMPARE(registry.getDrawableItems(100, 20), Drawables({&b}));
    QCOMPARE(registry.getDrawableItems(200, -1), Drawables({&d}));

    QCOMPARE(registry.getDrawable(100, 10, 3), &c);
    // Drawable 3 is in view 100, but under simulation 10; a lookup by pair must not find it
    // through simulation 20.
    QCOMPARE(registry.getDrawable(100, 20, 3), nullptr);
    QCOMPARE(registry.getDrawable(200, 10, 4), &d);
    // Without view and simulation the search covers the whole registry: 2 sits in view 100 and 4
    // in view 200.
    QCOMPARE(registry.getDrawable(2), &b);
    QCOMPARE(registry.getDrawable(4), &d);
}

void TestDrawableManager::lastDrawableTakesSimulationOutOfView()
{
    CDrawableManager registry;
    CTestDrawable d1(1, 5), d2(2, 5), other(3, 6), d3(4, 5);
    registry.addDrawable(1, 5, &d1);
    // Registered second, so that simulation 6 stands behind simulation 5 and changes its position
    // when 5 leaves. An index kept from before the removal would then point to the wrong place.
    registry.addDrawable(1, 6, &other);
    registry.addDrawable(1, 5, &d2);

    registry.removeDrawable(&d1);
    registry.removeDrawable(&d2);
    QVERIFY(registry.getDrawableItems(1, 5).isEmpty());
    QCOMPARE(registry.getDrawableItems(1, -1), Drawables({&other}));
    // The simulation behind the removed one still resolves.
    QCOMPARE(registry.getDrawableItems(1, 6), Drawables({&other}));
    QCOMPARE(registry.getDrawable(1, 6, 3), &other);
    // Gone from the lookup by id alone as well as from the lookup by pair.
    QCOMPARE(registry.getDrawable(1), nullptr);
    QCOMPARE(registry.getDrawable(1, 5, 2), nullptr);

    // Added again, the simulation comes back after the one that stayed.
    registry.addDrawable(1, 5, &d3);
    QCOMPARE(registry.getDrawableItems(1, 5), Drawables({&d3}));
    QCOMPARE(registry.getDrawable(1, 5, 4), &d3);
    QCOMPARE(registry.getDrawableItems(1, -1), Drawables({&other, &d3}));

    // The view stays known with an empty list once everything has left.
    registry.removeDrawable(&other);
    registry.removeDrawable(&d3);
    QVERIFY(registry.getDrawableItems(1, -1).isEmpty());
    QCOMPARE(registry.getDrawable(4), nullptr);
}

void TestDrawableManager::removingUnregisteredDrawableChangesNothing()
{
    CDrawableManager registry;
    // Same id and same simulation as the registered one: removal has to go by the object and not
    // by its id, or a would disappear here.
    CTestDrawable a(1, 5), stranger(1, 5);
    registry.addDrawable(1, 5, &a);
    registry.removeDrawable(&stranger);
    QCOMPARE(registry.getDrawableItems(1, -1), Drawables({&a}));
    QCOMPARE(registry.getDrawableItemsId(1, 5), Ids({1}));
    QCOMPARE(registry.getDrawable(1), &a);
}

void TestDrawableManager::moveDrawableReRegistersUnderNewView()
{
    CDrawableManager registry;
    CTestDrawable d(1, 5), w1(2, 5), v1(3, 5);
    registry.addDrawable(10, 5, &d);
    registry.addDrawable(10, 5, &v1);
    registry.addDrawable(20, 5, &w1);

    // Only the view is given; the drawable keeps simulation 5. It leaves both lists of view 10 and
    // joins the end of those of view 20, behind w1, and its own view id is updated along the way.
    registry.moveDrawable(&d, 20);
    QCOMPARE(d.m_viewId, qint64(20));
    QCOMPARE(registry.getDrawableItems(10, -1), Drawables({&v1}));
    QCOMPARE(registry.getDrawableItems(10, 5), Drawables({&v1}));
    QCOMPARE(registry.getDrawableItems(20, 5), Drawables({&w1, &d}));
    QCOMPARE(registry.getDrawableItemsId(20, 5), Ids({2, 1}));
    QCOMPARE(registry.getDrawable(20, 5, 1), &d);
    QCOMPARE(registry.getDrawable(10, 5, 1), nullptr);
    // The lookup by id alone must survive the move, although the registration it rested on has
    // been replaced.
    QCOMPARE(registry.getDrawable(1), &d);
}

void TestDrawableManager::firstDrawableWithIdWins()
{
    // Ids are meant to be unique; should two drawables share one, lookups
    // answer the earlier registration, then the later once it has gone.
    CDrawableManager registry;
    // One simulation for both, so the shared id collides within a pair as well as in the whole
    // registry.
    CTestDrawable first(7, 5), second(7, 5);
    registry.addDrawable(1, 5, &first);
    registry.addDrawable(1, 5, &second);
    QCOMPARE(registry.getDrawable(7), &first);
    QCOMPARE(registry.getDrawable(1, 5, 7), &first);

    registry.removeDrawable(&first);
    QCOMPARE(registry.getDrawable(7), &second);
    QCOMPARE(registry.getDrawable(1, 5, 7), &second);
}

void TestDrawableManager::variableDrawablesOncePerView()
{
    CDrawableManager registry;
    // The last two arguments are the variables a drawable can be found by. The first has 42 in
    // both places and must still be listed once per view.
    CTestDrawable both(1, 5, 42, 42), scalar(2, 5, 42, -1), vector(3, 5, -1, 42), other(4, 5, 8, 9);
    // Filtered by the variable only: a removed or changed variable must
    // reach it as well.
    CTestDrawable threshold(5, 5, -1, -1);
    threshold.setThresholdVariable(42);
    registry.addDrawable(1, 5, &both);
    registry.addDrawable(1, 5, &threshold);
    registry.addDrawable(1, 5, &other);
    registry.addDrawable(1, 5, &vector);
    registry.addDrawable(2, 5, &scalar);
    // Registered a second time under another view without removal.
    registry.addDrawable(2, 5, &both);

    // View by view, each in registration order: view 1 gives both, threshold and vector, then view
    // 2 gives scalar and both again. A drawable in two views is therefore listed twice, and other
    // not at all.
    QCOMPARE(registry.getVariableDrawables(42), Drawables({&both, &threshold, &vector, &scalar, &both}));
    QCOMPARE(registry.getVariableDrawables(9), Drawables({&other}));
    QVERIFY(registry.getVariableDrawables(-5).isEmpty());
}

void TestDrawableManager::refreshDrawables_data()
{
    QTest::addColumn<qint64>("viewId");
    // Expected refresh counts of a, b and c in that order.
    QTest::addColumn<QVector<int>>("expected");

    // Here -1 means every view, unlike in getDrawableItems, where it is just an unknown view.
    QTest::newRow("every view") << qint64(-1) << QVector<int>({1, 1, 1});
    QTest::newRow("one view") << qint64(2) << QVector<int>({0, 0, 1});
    QTest::newRow("unknown view") << qint64(3) << QVector<int>({0, 0, 0});
}

void TestDrawableManager::refreshDrawables()
{
    QFETCH(qint64, viewId);
    QFETCH(QVector<int>, expected);

    CDrawableManager registry;
    CTestDrawable a(1, 5), b(2, 6), c(3, 5);
    // View 1 holds two simulations and view 2 one drawable. A refresh of view 2 must leave a and b
    // at 0, and a refresh of all views must reach each drawable exactly once.
    registry.addDrawable(1, 5, &a);
    registry.addDrawable(1, 6, &b);
    registry.addDrawable(2, 5, &c);
    registry.refreshDrawables(viewId);
    QCOMPARE(QVector<int>({a.m_refreshCount, b.m_refreshCount, c.m_refreshCount}), expected);
}

void TestDrawableManager::randomRunMatchesLinearLists_data()
{
    QTest::addColumn<bool>("batched");
    QTest::newRow("one by one") << false;
    QTest::newRow("in removal batches") << true;
}

// Makes each change to the registry and to the plain lists alike, then compares their answers. The
// seed is fixed, so a failing step comes back at the same place on the next run.
void TestDrawableManager::randomRunMatchesLinearLists()
{
    QFETCH(bool, batched);
    // In batches, removals gather between lookups; batches open and close at
    // random, nest, and see registrations and moves in between.
    int depth = 0;
    // Adds, removes and moves at random (ids repeat on purpose) and compares
    // every answer with plain lists searched from the front.
    QRandomGenerator random(20261216);
    CDrawableManager registry;
    CLinearRegistry reference;
    std::vector<std::unique_ptr<CTestDrawable>> pool;
    // Kept beside the registry so that a drawable is added only while it is out and moved only
    // while it is in.
    QVector<CTestDrawable*> registered;
    // Each id's last answer and the counts it was given at: unchanged
    // removals keep a drawable found, unchanged counts keep a null too.
    struct SAnswer
    {
        IDrawable* drawable;
        quint64 registrations, removals;
    };
    QHash<qint64, SAnswer> answers;
    for (int k = 0; k < 60; ++k) {
        // 60 drawables draw their ids from 0 to 39, so at least 20 of them repeat an id that is
        // already in the pool.
        pool.push_back(std::make_unique<CTestDrawable>(random.bounded(40), random.bounded(4)));
    }

    for (int step = 0; step < 3000; ++step) {
        CTestDrawable* d = pool[random.bounded(int(pool.size()))].get();
        const int op = random.bounded(10);
        // On average one step in eight may open or close a batch. At depth 2 it can only close, at
        // depth 0 only open. The unbatched row skips these draws, so the two rows run through
        // different sequences.
        if (batched && random.bounded(8) == 0) {
            if (depth < 2 && random.bounded(2) == 0) {
                registry.beginRemovals();
                ++depth;
            } else if (depth > 0) {
                registry.endRemovals();
                --depth;
            }
        }
        // An op below 5 on a registered drawable falls through to the removal. Unregistered
        // drawables get there with ops 5 to 7, so removals without effect are part of the run.
        if (op < 5 && !registered.contains(d)) {
            const qint64 v = random.bounded(5);
            registry.addDrawable(v, d->m_simulationId, d);
            reference.add(v, d->m_simulationId, d);
            registered.append(d);
        } else if (op < 8) {
            registry.removeDrawable(d);
            reference.remove(d);
            registered.removeAll(d);
        } else if (registered.contains(d)) {
            const qint64 v = random.bounded(5);
            // A move counts as a removal and a new registration under the same simulation. Even a
            // move to the view it is already in puts the drawable at the end of the lists.
            registry.moveDrawable(d, v);
            reference.remove(d);
            reference.add(v, d->m_simulationId, d);
        }

        // Inside a batch about five steps in six go unchecked, which lets removals gather. The
        // sixth compares while the batch is still open, so its answers must already leave out what
        // was removed.
        if (depth > 0 && random.bounded(6) != 0) {
            continue;
        }
        // Views 0 to 4 and simulations 0 to 3 are in use. The ranges go one further at both ends,
        // to cover the whole-view value -1 and ids that were never registered.
        for (qint64 v = -1; v < 6; ++v) {
            for (qint64 s = -1; s < 5; ++s) {
                QCOMPARE(registry.getDrawableItems(v, s), reference.items(v, s));
                QCOMPARE(registry.getDrawableItemsId(v, s), reference.itemIds(v, s));
            }
        }
        for (qint64 id = 0; id < 40; id += 3) {
            const qint64 v = random.bounded(5);
            const qint64 s = random.bounded(4);
            QCOMPARE(registry.getDrawable(id), reference.drawable(id));
            QCOMPARE(registry.getDrawable(v, s, id), reference.drawable(v, s, id));
            // The expected answer comes from the plain lists, the counts from the registry: this
            // tests whether the counts can be relied on by a caller that keeps an answer.
            const SAnswer now{reference.drawable(id), registry.registrationCount(), registry.removalCount()};
            const auto was = answers.constFind(id);
            // A new registration goes to the end and the earliest wins, so it cannot displace a
            // drawable already found; it can only turn a null into a drawable. A found answer
            // therefore depends on the removal count alone, a null on both. A move may put another
            // drawable with the same id first, so it has to show in the removal count too.
            if (was != answers.constEnd() && was->removals == now.removals
                && (was->drawable || was->registrations == now.registrations)) {
                QCOMPARE(now.drawable, was->drawable);
            }
            // Stored whether or not it was compared, so the next check starts from the latest
            // answer and its counts.
            answers.insert(id, now);
        }
    }
}

void TestDrawableManager::batchOfManyRemovalsMatchesSingleRemovals()
{
    // A case's teardown: thousands of drawables in two views and several
    // simulations, some registered twice, leave in one batch; the registry
    // must end as the same removals one by one leave it.
    QRandomGenerator random(20270102);
    std::vector<std::unique_ptr<CTestDrawable>> pool;
    for (int k = 0; k < 6000; ++k) {
        // 6000 drawables share 3000 ids, about two to an id, so removing one often uncovers
        // another that must then be found.
        pool.push_back(std::make_unique<CTestDrawable>(random.bounded(3000), random.bounded(5)));
    }
    CDrawableManager single;
    CDrawableManager batch;
    for (const auto& d : pool) {
        const qint64 v = random.bounded(2);
        single.addDrawable(v, d->m_simulationId, d.get());
        batch.addDrawable(v, d->m_simulationId, d.get());
        // About one drawable in twenty gets a second registration in the other view under
        // simulation 7, which differs from its own id of 0 to 4. Removal must find both places
        // without relying on the drawable's own simulation.
        if (random.bounded(20) == 0) {
            single.addDrawable(1 - v, 7, d.get());
            batch.addDrawable(1 - v, 7, d.get());
        }
    }
    // Every drawable of simulations 1 and 7 (last first) and a random third
    // of the rest, one of them twice and an unregistered one.
    QVector<IDrawable*> removals;
    // Walking from the back makes the removals run against registration order, so entries do not
    // simply leave from the front of the lists.
    for (auto it = pool.crbegin(); it != pool.crend(); ++it) {
        if ((*it)->m_simulationId == 1 || random.bounded(3) == 0) {
            removals.append(it->get());
        }
    }
    // By its second turn this drawable is already out, within the same batch; like the stranger
    // below it must change nothing.
    removals.append(removals.first());
    CTestDrawable stranger(5, 1);
    removals.append(&stranger);

    for (IDrawable* d : removals) {
        single.removeDrawable(d);
    }
    {
        // The inner block ends the batch before any comparison. The same drawables go in the same
        // order as in the loop above.
        CDrawableManager::CRemovalBatch removalBatch(&batch);
        for (IDrawable* d : removals) {
            batch.removeDrawable(d);
        }
    }

    // Each registry is checked on its own first, since two registries with the same mistake would
    // still compare equal. Every drawable of simulation 1 was removed, so the pair must be empty.
    QVERIFY(single.getDrawableItems(0, 1).isEmpty());
    QVERIFY(batch.getDrawableItems(0, 1).isEmpty());
    // Views 0 and 1 and simulations 0 to 4 and 7 are in use; the remaining values ask for the
    // whole view or for something never registered.
    for (qint64 v = -1; v < 3; ++v) {
        for (qint64 s = -1; s < 8; ++s) {
            QCOMPARE(batch.getDrawableItems(v, s), single.getDrawableItems(v, s));
            QCOMPARE(batch.getDrawableItemsId(v, s), single.getDrawableItemsId(v, s));
        }
    }
    for (qint64 id = 0; id < 3000; id += 7) {
        QCOMPARE(batch.getDrawable(id), single.getDrawable(id));
        // Simulation 7 holds only second registrations, the next line's simulation 3 only first
        // ones.
        QCOMPARE(batch.getDrawable(1, 7, id), single.getDrawable(1, 7, id));
        QCOMPARE(batch.getDrawable(0, 3, id), single.getDrawable(0, 3, id));
    }
    QCOMPARE(batch.getVariableDrawables(-1), single.getVariableDrawables(-1));

    // The simulations left behind keep answering after re-registration.
    batch.addDrawable(0, 1, &stranger);
    // The pair was emptied by the batch, so the stranger must be alone in it, with no removed
    // drawable coming back.
    QCOMPARE(batch.getDrawableItems(0, 1), Drawables({&stranger}));
    QCOMPARE(batch.getDrawable(0, 1, 5), &stranger);
}

QTEST_GUILESS_MAIN(TestDrawableManager)
#include "tst_drawablemanager.moc"
