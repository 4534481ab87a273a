// The case document: its item collection, names and parameters across items,
// loading its byte form into an existing document, state snapshots and undo.
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"
#include "support/testblockitem.h"
#include "support/stubmainwindow.h"
#include "support/testgroupitem.h"
#include "support/testsimulation.h"

#include <QRandomGenerator>
#include <QtEndian>
#include <QSignalSpy>
#include <QWidget>
#include <QtTest>

#include <algorithm>
#include <cmath>

namespace
{
// A main window stand-in that records what the document asks of it.
class CRecordingMainWindow : public CStubMainWindow
{
public:
    // Const in the interface, so the fields it records into have to be mutable.
    void refreshView(qint64 viewId, bool immediate, bool updateActions) const override
    {
        m_refreshedViews.append(viewId);
        // Accumulates over the calls: one request without either flag turns this false for good,
        // so a single check at the end covers the whole sequence.
        m_allImmediate = m_allImmediate && immediate && updateActions;
    }
    void refreshUndoRedoActions() override { ++m_undoRedoRefreshCount; }

    // Ids in the order of the requests, repeats included, so a test can check both which views
    // were refreshed and in what order.
    mutable QVector<qint64> m_refreshedViews;
    mutable bool m_allImmediate = true;
    int m_undoRedoRefreshCount = 0;
};

// Held as qint64 because QCOMPARE needs the same type on both sides and the type columns of the
// test data are QVector<qint64>.
const qint64 kBlock = CTestBlockItem::kType;
const qint64 kGroup = CTestGroupItem::kType;

// Creates an item and names it in one step. The id is left to the document, which hands out 1, 2,
// 3 and so on in a fresh one; several tests rely on that and write the ids as literals.
qint64 addItem(ISimulation& simulation, qint64 type, const QString& name)
{
    // The fourth argument is the list position and the fifth the id; -1 leaves both to the
    // document. The last argument is the data key, which tells apart items that share an id.
    const qint64 id = simulation.createItem(type, 0, false, -1, -1, 0);
    simulation.getItem(id, -1)->setName(name, 0);
    return id;
}

// Gives null when the id has no item or the item is not a block. Callers dereference the result
// directly, so pass only ids known to be blocks.
CTestBlockItem* block(ISimulation& simulation, qint64 id)
{
    return dynamic_cast<CTestBlockItem*>(simulation.getItem(id, -1));
}

// Returns a marker text for a missing item, so that a comparison fails with a readable message
// where a dereference would crash the whole run.
QString itemName(ISimulation& simulation, qint64 id)
{
    CItem* item = simulation.getItem(id, -1);
    return item ? item->getName(0) : QStringLiteral("<none>");
}

// Equal neighbours count as sorted, which is needed because items with different data keys may
// share one id.
bool isSortedById(const ISimulation& simulation)
{
    const QVector<qint64> ids = simulation.getItemIdList(-1);
    return std::is_sorted(ids.begin(), ids.end());
}

// Overwrites a big-endian integer inside a byte form.
template <typename T>
QByteArray patched(QByteArray bytes, int offset, T value)
{
    // The array is taken by value and data() detaches it, so the caller's bytes stay as they were
    // and one good form can serve many damaged variants. T sets the width written: quint32 for 4
    // bytes, qint64 for 8. There is no bounds check, so offset plus that width must lie inside the
    // array.
    qToBigEndian<T>(value, bytes.data() + offset);
    return bytes;
}
}  // namespace

// The tests share only m_simulation, which is replaced around each of them, so they can run in any
// order or alone. A test that needs a second document registers it in view 2, and cleanup removes
// that view as well.
class TestSimulation : public QObject
{
    Q_OBJECT

private:
    // A document registered with the simulation registry, shown in a view.
    CTestSimulation* newRegisteredSimulation(qint64 viewId)
    {
        // Nothing in this class deletes the document; the tests only add it to views and remove
        // those views again.
        auto* simulation = new CTestSimulation;
        SimulationManager()->addSimulation(simulation, viewId);
        return simulation;
    }

    // Shows the document in view 2 as well and changes the display there in
    // two brackets.
    void pushTwoDisplayChangesInView2()
    {
        // This overload takes the id of a document that is already registered and shows it in a
        // further view.
        SimulationManager()->addSimulation(m_simulation->getId(), 2, -1);
        // Created outside the brackets, so undoing the display changes does not take the item
        // away.
        const qint64 id = addItem(*m_simulation, kBlock, "b");
        // Each pass replaces the display text for view 2. Afterwards the undo list holds the state
        // without a text and the state with "b", while the document itself shows "c".
        for (const char* display : {"b", "c"}) {
            m_simulation->startAction();
            block(*m_simulation, id)->m_display.insert(2, display);
            m_simulation->endAction(false);
        }
    }

    // Valid only between init and cleanup. The _data functions run before init, so they must not
    // use it.
    CTestSimulation* m_simulation = nullptr;

private slots:
    // Runs before each test function and again before each data row, so every row starts from an
    // empty document whose first free id is 1.
    void init()
    {
        m_simulation = newRegisteredSimulation(1);
    }

    void cleanup()
    {
        // The ids are copied into a local list first, because the loop changes the registry it was
        // read from. Tests add views such as 2, 4, 5 and 9, so the list is asked for and not
        // assumed.
        const QVector<qint64> views = SimulationManager()->getViewIdList();
        for (qint64 view : views) {
            SimulationManager()->removeView(view);
        }
        m_simulation = nullptr;
    }

    // ---- Item collection ----------------------------------------------------

    void itemIndex_data()
    {
        // The ids and keys columns describe the items by position. A key of -1 in the lookup
        // accepts any data key, and an expected value of -1 means that no item matches.
        QTest::addColumn<QVector<qint64>>("ids");
        QTest::addColumn<QVector<qint64>>("keys");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<qint64>("key");
        QTest::addColumn<qint64>("expected");
        // Ids need not be consecutive, so a position cannot be computed from an id: here id 5 sits
        // at position 2.
        const QVector<qint64> gap{1, 2, 5};
        const QVector<qint64> zeros{0, 0, 0};
        QTest::newRow("empty") << QVector<qint64>{} << QVector<qint64>{} << qint64(1) << qint64(-1) << qint64(-1);
        QTest::newRow("id in a gap") << gap << zeros << qint64(3) << qint64(-1) << qint64(-1);
        QTest::newRow("last id") << gap << zeros << qint64(5) << qint64(-1) << qint64(2);
        QTest::newRow("first id") << gap << zeros << qint64(1) << qint64(-1) << qint64(0);
        QTest::newRow("below the first") << gap << zeros << qint64(0) << qint64(-1) << qint64(-1);
        QTest::newRow("above the last") << gap << zeros << qint64(6) << qint64(-1) << qint64(-1);
        // Ids 1 to 9 fill positions 0 to 8, so id 6 is at position 5, away from both ends and from
        // the middle.
        QTest::newRow("bisection finds an inner id")
            << QVector<qint64>{1, 2, 3, 4, 5, 6, 7, 8, 9} << QVector<qint64>(9, 0) << qint64(6) << qint64(-1)
            << qint64(5);
        // Id 5 would belong between positions 3 and 4, where 4 and 6 are neighbours. The search
        // has to end there with -1 and not settle on either of them.
        QTest::newRow("bisection misses an inner id")
            << QVector<qint64>{1, 2, 3, 4, 6, 7, 8, 9} << QVector<qint64>(8, 0) << qint64(5) << qint64(-1)
            << qint64(-1);
        // Positions 1 and 2 both hold id 7, with keys 0 and 1. Finding the id is not enough: the
        // lookup of key 1 must move on to position 2, and in the next row key 0 must give position
        // 1.
        QTest::newRow("shared inner id, second key") << QVector<qint64>{1, 7, 7, 9} << QVector<qint64>{0, 0, 1, 0}
                                                     << qint64(7) << qint64(1) << qint64(2);
        QTest::newRow("shared inner id, first key") << QVector<qint64>{1, 7, 7, 9} << QVector<qint64>{0, 0, 1, 0}
                                                    << qint64(7) << qint64(0) << qint64(1);
        // A specific key that no item of this id has gives -1; the lookup does not fall back to
        // another item with the same id.
        QTest::newRow("shared inner id, absent key") << QVector<qint64>{1, 7, 7, 9} << QVector<qint64>{0, 0, 1, 0}
                                                     << qint64(7) << qint64(2) << qint64(-1);
        // The run of equal ids starts at position 0, so stepping through it must not leave the
        // list at the front. The next row does the same at the back.
        QTest::newRow("shared first id, second key") << QVector<qint64>{7, 7, 9} << QVector<qint64>{0, 1, 0}
                                                     << qint64(7) << qint64(1) << qint64(1);
        QTest::newRow("shared last id, first key") << QVector<qint64>{1, 7, 7} << QVector<qint64>{0, 0, 1}
                                                   << qint64(7) << qint64(0) << qint64(1);
    }

    void itemIndex()
    {
        QFETCH(QVector<qint64>, ids);
        QFETCH(QVector<qint64>, keys);
        QFETCH(qint64, id);
        QFETCH(qint64, key);
        QFETCH(qint64, expected);
        for (int i = 0; i < ids.size(); ++i) {
            // The rows list their ids in ascending order, so item i ends up at position i and the
            // expected values can be read straight off the row.
            m_simulation->createItem(kBlock, 0, false, -1, ids.at(i), keys.at(i));
        }
        QCOMPARE(m_simulation->getItemIndex(id, key), expected);
        // Index and pointer lookup must agree: an item comes back exactly when the index is not
        // negative.
        CItem* item = m_simulation->getItem(id, key);
        QCOMPARE(item != nullptr, expected >= 0);
        if (item) {
            QCOMPARE(item->getItemId(), id);
        }
    }

    void generateItemId()
    {
        QCOMPARE(m_simulation->generateItemId(), qint64(1));
        m_simulation->createItem(kBlock, 0, false, -1, 3, 0);
        m_simulation->createItem(kBlock, 0, false, -1, 9, 0);
        // The next id is one above the highest in use, here 9 + 1 = 10; the gaps at 1, 2 and 4 to
        // 8 are not filled.
        QCOMPARE(m_simulation->generateItemId(), qint64(10));
        // A block with 1 as second argument cannot be created. The call reports -1, and the count
        // below shows that no half-made item stays in the list.
        QCOMPARE(m_simulation->createItem(kBlock, 1, false, -1, -1, 0), qint64(-1));
        QCOMPARE(m_simulation->getItemCount(), qint64(2));
    }

    void removeItemTellsTheOthersOnceTheIdIsGone()
    {
        const qint64 observer = addItem(*m_simulation, kBlock, "observer");
        m_simulation->createItem(kBlock, 0, false, -1, 7, 0);
        m_simulation->createItem(kBlock, 0, false, -1, 7, 1);
        // Two items share id 7. While the one with key 1 is still there the id remains valid, so
        // the observer must not be told yet.
        m_simulation->removeItem(7, 0);
        QCOMPARE(m_simulation->getItemCount(), qint64(2));
        QCOMPARE(block(*m_simulation, observer)->m_deletedIds, QVector<qint64>{});
        // With the last holder gone the observer hears of id 7, once.
        m_simulation->removeItem(7, 1);
        QCOMPARE(block(*m_simulation, observer)->m_deletedIds, QVector<qint64>{7});
        // An id without an item is ignored, and the list stays as it was.
        m_simulation->removeItem(99, -1);
        QCOMPARE(m_simulation->getItemIdList(-1), QVector<qint64>{observer});
    }

    void removingAParentLeavesItsChildrenAtTheTop()
    {
        const qint64 parent = addItem(*m_simulation, kGroup, "parent");
        const qint64 child = addItem(*m_simulation, kGroup, "child");
        const qint64 grandChild = addItem(*m_simulation, kBlock, "grandchild");
        m_simulation->getItem(parent, -1)->addChild(child, false);
        m_simulation->getItem(child, -1)->addChild(grandChild, false);
        // Only the direct link is cut: the child moves to the top level with parent -1 but keeps
        // its own child, so the rest of the subtree stays together.
        m_simulation->removeItem(parent, -1);
        QCOMPARE(m_simulation->getItem(child, -1)->getParentId(), qint64(-1));
        QCOMPARE(m_simulation->getItem(child, -1)->getChildIdList(-1, false), QVector<qint64>{grandChild});
        QCOMPARE(m_simulation->getItem(grandChild, -1)->getParentId(), child);
    }

    // Many items deleted at once: the others drop them as parent, child and
    // depended item as one at a time would.
    void removeItemsAtOnce()
    {
        const qint64 parent = addItem(*m_simulation, kGroup, "parent");
        const qint64 child = addItem(*m_simulation, kGroup, "child");
        const qint64 left = addItem(*m_simulation, kGroup, "left");
        const qint64 depended = addItem(*m_simulation, kGroup, "depended");
        const qint64 stays = addItem(*m_simulation, kGroup, "stays");
        m_simulation->getItem(parent, -1)->addChild(child, false);
        m_simulation->getItem(parent, -1)->addChild(left, false);
        m_simulation->getItem(left, -1)->addDependedItemId(depended);
        m_simulation->getItem(left, -1)->addDependedItemId(stays);
        // The ids are 1 to 5 in order of creation, so this passes {1, 4, 2, 99}: unsorted, a
        // parent together with one of its children, and one id without an item. Items 3 and 5
        // remain.
        m_simulation->removeItems({parent, depended, child, 99});
        QCOMPARE(m_simulation->getItemIdList(-1), (QVector<qint64>{left, stays}));
        // This item survives although its parent was deleted, so its parent id must be reset and
        // not left pointing at a missing item.
        QCOMPARE(m_simulation->getItem(left, -1)->getParentId(), qint64(-1));
        // Only the deleted id leaves the list; the dependency on the surviving item is kept.
        QCOMPARE(m_simulation->getItem(left, -1)->getDependedItemIdList(), QVector<qint64>{stays});
    }

    void clearItemList()
    {
        const qint64 first = addItem(*m_simulation, kBlock, "b1");
        addItem(*m_simulation, kGroup, "g2");
        const qint64 second = addItem(*m_simulation, kBlock, "b3");
        addItem(*m_simulation, kGroup, "g4");
        // The argument selects a type, and -1 further down selects all items. The groups have ids
        // 2 and 4, the blocks 1 and 3.
        m_simulation->clearItemList(kGroup);
        QCOMPARE(m_simulation->getItemIdList(-1), (QVector<qint64>{first, second}));
        // Removed from the last position to the first.
        QCOMPARE(block(*m_simulation, first)->m_deletedIds, (QVector<qint64>{4, 2}));
        m_simulation->clearItemList(-1);
        QCOMPARE(m_simulation->getItemCount(), qint64(0));
    }

    void compactItemIds_data()
    {
        QTest::addColumn<QVector<qint64>>("ids");
        QTest::addColumn<QVector<qint64>>("expected");
        // 1 parent, 2 its child, 3 the child's child, 4 unrelated.
        QTest::newRow("child and parent with repeats") << QVector<qint64>{2, 1, 2, 4} << QVector<qint64>{1, 4};
        // Item 2 has a parent, but that parent is not in the list, so it stays. The result also
        // keeps the order of the input and is not sorted by id.
        QTest::newRow("no ancestor listed") << QVector<qint64>{4, 2} << QVector<qint64>{4, 2};
        // Item 3 goes because item 1 is two levels above it, so a look at the direct parent alone
        // would not be enough.
        QTest::newRow("grandparent listed") << QVector<qint64>{3, 1} << QVector<qint64>{1};
        QTest::newRow("unknown ids dropped") << QVector<qint64>{2, 99, 4} << QVector<qint64>{2, 4};
        QTest::newRow("empty") << QVector<qint64>{} << QVector<qint64>{};
    }

    void compactItemIds()
    {
        QFETCH(QVector<qint64>, ids);
        QFETCH(QVector<qint64>, expected);
        // The rows name the items by literal id, so these four must be created in this order in an
        // empty document to become 1, 2, 3 and 4.
        addItem(*m_simulation, kGroup, "p");
        addItem(*m_simulation, kGroup, "c");
        addItem(*m_simulation, kBlock, "g");
        addItem(*m_simulation, kBlock, "o");
        m_simulation->getItem(1, -1)->addChild(2, false);
        m_simulation->getItem(2, -1)->addChild(3, false);
        // An item is dropped when one of its ancestors is listed too, because the ancestor already
        // stands for its whole subtree. For {2, 1, 2, 4} both entries of 2 go, since 1 is its
        // parent, which leaves {1, 4}.
        QCOMPARE(m_simulation->getCompactItemIdList(ids, 0), expected);
    }

    void setItemsParentId()
    {
        const qint64 p = addItem(*m_simulation, kGroup, "p");
        const qint64 q = addItem(*m_simulation, kGroup, "q");
        const qint64 c = addItem(*m_simulation, kBlock, "c");
        CItem* pItem = m_simulation->getItem(p, -1);
        CItem* qItem = m_simulation->getItem(q, -1);
        m_simulation->setItemsParentId({c}, p);
        QCOMPARE(pItem->getChildIdList(-1, false), QVector<qint64>{c});
        // The description follows the number of children, so it shows whether the group was
        // updated along with the link.
        QCOMPARE(pItem->getDescription(), QString("1 Item(s)"));
        // Giving an item a new parent must also take it out of the old parent's child list;
        // otherwise two groups would claim it.
        m_simulation->setItemsParentId({c}, q);
        QCOMPARE(pItem->getChildIdList(-1, false), QVector<qint64>{});
        QCOMPARE(pItem->getDescription(), QString("0 Item(s)"));
        QCOMPARE(qItem->getChildIdList(-1, false), QVector<qint64>{c});
        QCOMPARE(m_simulation->getItem(c, -1)->getParentId(), q);
        // A parent id without an item puts the items at the top level.
        m_simulation->setItemsParentId({c}, 99);
        QCOMPARE(qItem->getChildIdList(-1, false), QVector<qint64>{});
        QCOMPARE(m_simulation->getItem(c, -1)->getParentId(), qint64(-1));
    }

    void duplicateSubtree()
    {
        // A second view is needed to see that a copy takes over the display of each view and not
        // just of the first.
        SimulationManager()->addSimulation(m_simulation->getId(), 2, -1);
        const qint64 root = addItem(*m_simulation, kGroup, "root");
        const qint64 parent = addItem(*m_simulation, kGroup, "parent");
        const qint64 leaf = addItem(*m_simulation, kBlock, "leaf");
        const qint64 group = addItem(*m_simulation, kGroup, "group");
        const qint64 deep = addItem(*m_simulation, kBlock, "deep");
        m_simulation->getItem(root, -1)->addChild(parent, false);
        m_simulation->getItem(parent, -1)->addChild(leaf, false);
        m_simulation->getItem(parent, -1)->addChild(group, false);
        m_simulation->getItem(group, -1)->addChild(deep, false);
        // Display text and dimension are set on the leaf, not on the item being duplicated, so the
        // test covers data further down the tree.
        block(*m_simulation, leaf)->m_display = {{1, "leaf in view 1"}, {2, "leaf in view 2"}};
        block(*m_simulation, leaf)->setDimension(IVector3D(2, 3, 4));

        // With false the copy is placed at the top level, although its source sits under root. The
        // source subtree has ids 2 to 5 and the copies get 6 to 9 in the same order: parent, leaf,
        // group, deep.
        const qint64 copy = m_simulation->duplicateItem(parent, false);
        QCOMPARE(copy, qint64(6));
        QCOMPARE(m_simulation->getItemIdList(-1), (QVector<qint64>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
        CItem* copyItem = m_simulation->getItem(copy, -1);
        QCOMPARE(copyItem->getParentId(), qint64(-1));
        QCOMPARE(copyItem->getName(0), QString("parent"));
        QCOMPARE(copyItem->getChildIdList(-1, false), (QVector<qint64>{7, 8}));
        // The recursive list starts with the item itself and goes depth first, while the direct
        // list above holds just the children.
        QCOMPARE(copyItem->getChildIdList(-1, true), (QVector<qint64>{6, 7, 8, 9}));
        QCOMPARE(itemName(*m_simulation, 7), QString("leaf"));
        QCOMPARE(itemName(*m_simulation, 9), QString("deep"));
        // Links inside the copy must point to the copied items: 9 belongs to 8, not to the source
        // group 4.
        QCOMPARE(m_simulation->getItem(9, -1)->getParentId(), qint64(8));
        QCOMPARE(block(*m_simulation, 7)->getDimension(), IVector3D(2, 3, 4));
        QCOMPARE(block(*m_simulation, 7)->m_display, block(*m_simulation, leaf)->m_display);
        QCOMPARE(block(*m_simulation, 7)->m_lastDisplayVersion, 1.7);
        QCOMPARE(block(*m_simulation, 7)->m_registerGridCount, 1);
        // The source tree is untouched.
        QCOMPARE(m_simulation->getItem(parent, -1)->getChildIdList(-1, true),
                 (QVector<qint64>{parent, leaf, group, deep}));
        QCOMPARE(m_simulation->getItem(root, -1)->getChildIdList(-1, false), QVector<qint64>{parent});

        // With true the copy stays beside its source, so it joins the same parent and is appended
        // after the existing children.
        const qint64 sibling = m_simulation->duplicateItem(leaf, true);
        QCOMPARE(m_simulation->getItem(sibling, -1)->getParentId(), parent);
        QCOMPARE(m_simulation->getItem(parent, -1)->getChildIdList(-1, false),
                 (QVector<qint64>{leaf, group, sibling}));
        QCOMPARE(m_simulation->duplicateItem(99, false), qint64(-1));
    }

    void entityIdentificationIgnoresChildOrder()
    {
        const qint64 first = addItem(*m_simulation, kGroup, "first");
        const qint64 second = addItem(*m_simulation, kGroup, "second");
        const qint64 empty = addItem(*m_simulation, kGroup, "empty");
        const QVector<IVector3D> sizes{IVector3D(5, 5, 5), IVector3D(2, 3, 4), IVector3D(2, 3, 4)};
        // One group gets the sizes forwards and the other backwards: (5,5,5), (2,3,4), (2,3,4)
        // against (2,3,4), (2,3,4), (5,5,5). The repeated size makes sure that equal children are
        // counted and not merged unnoticed.
        for (int i = 0; i < sizes.size(); ++i) {
            const qint64 a = addItem(*m_simulation, kBlock, "a");
            const qint64 b = addItem(*m_simulation, kBlock, "b");
            block(*m_simulation, a)->setDimension(sizes.at(i));
            block(*m_simulation, b)->setDimension(sizes.at(sizes.size() - 1 - i));
            m_simulation->getItem(first, -1)->addChild(a, false);
            m_simulation->getItem(second, -1)->addChild(b, false);
        }
        const QByteArray identification = m_simulation->getItem(first, -1)->getEntityIdentification();
        // Checked first because two empty results would also compare equal and hide a missing
        // identification.
        QVERIFY(!identification.isEmpty());
        QCOMPARE(m_simulation->getItem(second, -1)->getEntityIdentification(), identification);
        QCOMPARE(m_simulation->getItem(empty, -1)->getEntityIdentification(), QByteArray());
    }

    // ---- Names and parameters across items ---------------------------------

    void commonValuesOfSeveralItems()
    {
        const qint64 a = addItem(*m_simulation, kBlock, "A");
        const qint64 b = addItem(*m_simulation, kBlock, "B");
        const qint64 c = addItem(*m_simulation, kBlock, "A");
        // Neither id has an item. Such a list behaves like an empty one: the queries return the
        // default, here 4, and not the value that stands for differing items.
        const QVector<qint64> none{98, 99};
        QCOMPARE(m_simulation->getItemName({}, 0), QString());
        QCOMPARE(m_simulation->getItemName(none, 0), QString());
        QCOMPARE(m_simulation->getItemParameterInt(none, "K", 4, -1), qint64(4));
        QCOMPARE(m_simulation->getItemParameterBool(none, "K", true), Qt::Checked);
        QCOMPARE(m_simulation->getItemParameterBool(none, "K", false), Qt::Unchecked);

        // The unknown id 99 is skipped; it neither counts as an empty name nor makes the result
        // differ.
        QCOMPARE(m_simulation->getItemName({a, 99, c}, 0), QString("A"));
        QCOMPARE(m_simulation->getItemName({a, b}, 0), QString("-Multiple-"));
        // The second argument selects a name slot. Slot 1 is unset in both items, so they agree on
        // an empty name although slot 0 differs.
        QCOMPARE(m_simulation->getItemName({a, b}, 1), QString());

        // Only the middle item holds the key.
        m_simulation->getItem(b, -1)->setParameter("K", qint64(3), qint64(0));
        // An item without the key counts as holding the default. The values are 0, 3 and 0, so the
        // answer is the mixed value -1; comparing only the first and last item would wrongly give
        // 0.
        QCOMPARE(m_simulation->getItemParameterInt({a, b, c}, "K", 0, -1), qint64(-1));
        QCOMPARE(m_simulation->getItemParameterInt({a, c}, "K", 0, -1), qint64(0));

        // A value equal to the default removes what the items held.
        m_simulation->setItemParameter({a, b, c}, "K", qint64(7), qint64(5));
        QCOMPARE(m_simulation->getItemParameterInt({a, b, c}, "K", 5, -1), qint64(7));
        m_simulation->setItemParameter({a, b, c}, "K", qint64(5), qint64(5));
        QCOMPARE(m_simulation->getItemParameterInt({a, b, c}, "K", 5, -1), qint64(5));
        // Asking with the odd fallback -9 shows that the key is really gone. Had 5 been stored,
        // this would return 5, and the query above could not tell the two apart.
        QCOMPARE(m_simulation->getItem(b, -1)->getParameterInt("K", -9), -9ll);

        m_simulation->setItemParameter({a, c}, "On", true, false);
        QCOMPARE(m_simulation->getItemParameterBool({a, c}, "On", false), Qt::Checked);
        // Item b was not given the key and counts as false, so true, false, true gives the partial
        // state.
        QCOMPARE(m_simulation->getItemParameterBool({a, b, c}, "On", false), Qt::PartiallyChecked);

        m_simulation->setItemParameter({a, b}, "Text", QString("x"), QString());
        QCOMPARE(m_simulation->getItemParameterString({a, b}, "Text", "", "mixed"), QString("x"));
        // Item c has no text and falls back to the empty default, which differs from "x".
        QCOMPARE(m_simulation->getItemParameterString({a, b, c}, "Text", "", "mixed"), QString("mixed"));

        // NaN equals nothing, not even itself.
        m_simulation->setItemParameter({a}, "Mach", std::nan(""), 0.0);
        // One item is enough to get the mixed value, because its NaN does not even match itself.
        QCOMPARE(m_simulation->getItemParameterDouble({a}, "Mach", 0.0, 1e308), 1e308);
        // Item a still holds NaN from the step above and is therefore left out here.
        m_simulation->setItemParameter({b, c}, "Mach", 0.5, 0.0);
        QCOMPARE(m_simulation->getItemParameterDouble({b, c}, "Mach", 0.0, 1e308), 0.5);

        m_simulation->getItem(a, -1)->setParameter("P", DVector3D(1, 2, 3), DVector3D());
        // Item b falls back to the default vector, which differs from (1, 2, 3), so the mixed
        // vector comes back.
        QCOMPARE(m_simulation->getItemParameterDVector3D({a, b}, "P", DVector3D(), DVector3D(9, 9, 9)),
                 DVector3D(9, 9, 9));

        // Writing slot 2 must leave the skipped slot 1 readable and empty.
        m_simulation->setItemName({a}, 2, "third");
        QCOMPARE(m_simulation->getItem(a, -1)->getName(1), QString());
        QCOMPARE(m_simulation->getItem(a, -1)->getName(2), QString("third"));
    }

    // ---- Document fields ----------------------------------------------------

    void nameChangeNotifiesOnce()
    {
        // The spy has to exist before the first change, since it records only what is emitted
        // after it was connected.
        QSignalSpy spy(SimulationManager(), &CSimulationManager::SignalSimulationNameChanged);
        m_simulation->setName("Case");
        // Setting the same name again is not a change and must not emit a second signal.
        m_simulation->setName("Case");
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toLongLong(), m_simulation->getId());
        // Until a tool tip of its own is set, the document answers with its name.
        QCOMPARE(m_simulation->getToolTip(), QString("Case"));
        m_simulation->setToolTip("Tip");
        QCOMPARE(m_simulation->getToolTip(), QString("Tip"));
    }

    void countsAndIds()
    {
        const qint64 a = addItem(*m_simulation, kBlock, "a");
        const qint64 b = addItem(*m_simulation, kBlock, "b");
        block(*m_simulation, a)->setDimension(IVector3D(2, 2, 2));
        // Large enough to overflow 32 bits: 100000 * 100000 * 1000 is 10^13 nodes. Cells are
        // counted between nodes, so each direction has one less, and the 2 x 2 x 2 block adds 8
        // nodes but just 1 cell.
        block(*m_simulation, b)->setDimension(IVector3D(100000, 100000, 1000));
        QCOMPARE(m_simulation->getNodeCount(), qint64(8) + qint64(10000000000000));
        // The cast on the first factor makes the whole product 64-bit; as plain int the
        // multiplication would overflow.
        QCOMPARE(m_simulation->getCellCount(), qint64(1) + qint64(99999) * 99999 * 999);
        const qint64 id = m_simulation->getId();
        m_simulation->setId(17);
        // Items carry the id of their document, so a new id has to reach those that already exist.
        QCOMPARE(m_simulation->getItem(b, -1)->getSimulationId(), qint64(17));
        // Puts back the id under which the document was registered before the test goes on.
        m_simulation->setId(id);
        QVERIFY(!m_simulation->getViewGlobalLegend(1, false));
        QVERIFY(!m_simulation->getViewGlobalLegend(1, true));   // no GUI to make one
    }

    // ---- Byte form ----------------------------------------------------------

    void byteFormRoundTrip()
    {
        m_simulation->setName("Case");
        m_simulation->setParameter("Flow.Mach", 0.8, 0.0);
        const qint64 group = addItem(*m_simulation, kGroup, "group");
        const qint64 leaf = addItem(*m_simulation, kBlock, "leaf");
        // A second item under the same id but with data key 3, so the form has to keep the pair of
        // id and key and not the id alone.
        m_simulation->createItem(kBlock, 0, false, -1, leaf, 3);
        m_simulation->getItem(group, -1)->addChild(leaf, false);
        block(*m_simulation, leaf)->setDimension(IVector3D(3, 4, 5));
        const QByteArray bytes = m_simulation->saveToByteArray();

        CTestSimulation* copy = newRegisteredSimulation(2);
        QVERIFY(copy->loadFromByteArray(bytes, 1.0));
        QCOMPARE(copy->getName(), QString("Case"));
        QCOMPARE(copy->getParameterDouble("Flow.Mach", 0.0), 0.8);
        QCOMPARE(copy->getItemCount(), qint64(3));
        QCOMPARE(copy->getItem(leaf, 3)->getDataKey(), qint64(3));
        QCOMPARE(copy->getItem(leaf, -1)->getParentId(), group);
        // The items must belong to the document that loaded them, not to the one that wrote the
        // bytes.
        QCOMPARE(copy->getItem(leaf, 0)->getSimulationId(), copy->getId());
        QCOMPARE(block(*copy, leaf)->m_registerGridCount, 1);
        // Back in the first document the bytes are the same again.
        m_simulation->clearItemList(-1);
        QVERIFY(m_simulation->loadFromByteArray(copy->saveToByteArray(), 1.0));
        // The data has now gone through two documents and must come out byte for byte the same, so
        // saving may not depend on which document does it.
        QCOMPARE(m_simulation->saveToByteArray(), bytes);
    }

    void loadIntoExistingDocument_data()
    {
        QTest::addColumn<QVector<qint64>>("existingIds");
        QTest::addColumn<QVector<qint64>>("fileIds");
        QTest::addColumn<QVector<qint64>>("fileTypes");
        QTest::addColumn<QVector<qint64>>("expectedIds");
        QTest::addColumn<QVector<qint64>>("expectedTypes");
        QTest::addColumn<qint64>("nextId");
        // Item 2 is absent from the file and goes, item 4 is new, and 1 and 3 are loaded over the
        // existing ones. The next free id is 4 + 1 = 5.
        QTest::newRow("1 2 3 become 1 3 4") << QVector<qint64>{1, 2, 3} << QVector<qint64>{1, 3, 4}
                                            << QVector<qint64>{kBlock, kBlock, kBlock} << QVector<qint64>{1, 3, 4}
                                            << QVector<qint64>{kBlock, kBlock, kBlock} << qint64(5);
        // Id 2 exists as a block but is a group in the file. A block cannot take over group data,
        // so a new object has to stand in its place.
        QTest::newRow("another type under an id replaces the item")
            << QVector<qint64>{1, 2} << QVector<qint64>{1, 2} << QVector<qint64>{kBlock, kGroup}
            << QVector<qint64>{1, 2} << QVector<qint64>{kBlock, kGroup} << qint64(3);
        QTest::newRow("a file without items empties the document")
            << QVector<qint64>{1, 2} << QVector<qint64>{} << QVector<qint64>{} << QVector<qint64>{}
            << QVector<qint64>{} << qint64(1);
        // The records arrive as 9, 2, 5 and must be listed as 2, 5, 9, each with its own type.
        // Lookup by id relies on this order.
        QTest::newRow("items out of order are kept sorted")
            << QVector<qint64>{} << QVector<qint64>{9, 2, 5} << QVector<qint64>{kBlock, kGroup, kBlock}
            << QVector<qint64>{2, 5, 9} << QVector<qint64>{kGroup, kBlock, kBlock} << qint64(10);
    }

    void loadIntoExistingDocument()
    {
        QFETCH(QVector<qint64>, existingIds);
        QFETCH(QVector<qint64>, fileIds);
        QFETCH(QVector<qint64>, fileTypes);
        QFETCH(QVector<qint64>, expectedIds);
        QFETCH(QVector<qint64>, expectedTypes);
        QFETCH(qint64, nextId);
        for (qint64 id : existingIds) {
            m_simulation->createItem(kBlock, 0, false, -1, id, 0);
            // Old and new names differ, so an item that kept its id but was not actually reloaded
            // is caught below.
            m_simulation->getItem(id, 0)->setName(QString("old %1").arg(id), 0);
        }
        // A file form written by hand, in the order given.
        QByteArray bytes;
        {
            QDataStream stream(&bytes, QIODevice::WriteOnly);
            // The form begins with the document's parameter pack, empty here, and the item count.
            // The cast matters because QDataStream writes as many bytes as the type has, and the
            // count takes 8.
            stream << CDataPack().saveToByteArray() << qint64(fileIds.size());
            for (int i = 0; i < fileIds.size(); ++i) {
                CTestSimulation source;
                source.createItem(fileTypes.at(i), 0, false, -1, fileIds.at(i), 0);
                CItem* item = source.getItem(fileIds.at(i), 0);
                item->setName(QString("new %1").arg(fileIds.at(i)), 0);
                // A record is four 64-bit numbers, with the id first and the type third, followed
                // by the item's own bytes, which QDataStream prefixes with a 32-bit length.
                stream << fileIds.at(i) << qint64(0) << fileTypes.at(i) << qint64(0) << item->saveToByteArray();
            }
        }
        QVERIFY(m_simulation->loadFromByteArray(bytes, 1.0));
        QCOMPARE(m_simulation->getItemIdList(-1), expectedIds);
        for (int i = 0; i < expectedIds.size(); ++i) {
            CItem* item = m_simulation->getItem(expectedIds.at(i), 0);
            QCOMPARE(item->getItemType(), expectedTypes.at(i));
            QCOMPARE(item->getName(0), QString("new %1").arg(expectedIds.at(i)));
            QCOMPARE(item->getSimulationId(), m_simulation->getId());
        }
        QCOMPARE(m_simulation->generateItemId(), nextId);
    }

    // Identification bytes name the item of their id, type and name: among
    // many, when another item of that id (another data key, another name)
    // comes before it, and when the list holds an item out of id order, as
    // a damaged file can leave it; bytes of another name or type name none.
    void searchItemNamesItsItem()
    {
        for (int n = 1; n <= 40; ++n) {
            // Item n is named "b" followed by n, so id and name go together and a mismatch between
            // the two can be set up on purpose below.
            addItem(*m_simulation, kBlock, QStringLiteral("b%1").arg(n));
        }
        const QByteArray twentieth = m_simulation->getItem(20, -1)->saveIdentification();
        QCOMPARE(m_simulation->searchItem(twentieth), qint64(20));
        const qint64 at = m_simulation->getItemIndex(20, -1);
        // Placed at the position of the original, which moves back by one. A search that stopped
        // at the first item with id 20 would now compare the wrong name.
        QCOMPARE(m_simulation->createItem(kBlock, 0, false, at, 20, 1), qint64(20));
        m_simulation->getItem(20, 1)->setName(QStringLiteral("other"), 0);
        QCOMPARE(m_simulation->getItem(20, 1), m_simulation->getItemList(-1).at(int(at)));
        QCOMPARE(m_simulation->searchItem(twentieth), qint64(20));
        // The result is an id without a data key, so both items sharing the id are reported as 20.
        QCOMPARE(m_simulation->searchItem(m_simulation->getItem(20, 1)->saveIdentification()), qint64(20));

        // Id 100 at position 10 breaks the ascending order, so a search that relies on the order
        // alone can miss it.
        QCOMPARE(m_simulation->createItem(kBlock, 0, false, 10, 100, 0), qint64(100));
        // The item is found by walking the list, which does not depend on the id order just
        // broken.
        for (CItem* item : m_simulation->getItemList(-1)) {
            if (item->getItemId() == 100) {
                item->setName(QStringLiteral("late"), 0);
                QCOMPARE(m_simulation->searchItem(item->saveIdentification()), qint64(100));
            }
        }

        CTestSimulation other;
        other.createItem(kBlock, 0, false, -1, 7, 0);
        other.getItem(7, -1)->setName(QStringLiteral("b8"), 0);
        // The bytes say id 7 and name "b8". This document has id 7 as "b7" and the name "b8" under
        // id 8, so each half matches a different item and the pair matches none.
        QCOMPARE(m_simulation->searchItem(other.getItem(7, -1)->saveIdentification()), qint64(-1));
        other.createItem(kGroup, 0, false, -1, 8, 0);
        other.getItem(8, -1)->setName(QStringLiteral("b8"), 0);
        // Here id 8 and name "b8" both fit, and only the type differs: a group in the bytes, a
        // block in this document.
        QCOMPARE(m_simulation->searchItem(other.getItem(8, -1)->saveIdentification()), qint64(-1));
        // A single byte is too short to hold an identification and must give -1.
        QCOMPARE(m_simulation->searchItem(QByteArray("\x01")), qint64(-1));
    }

    void importWithOffset()
    {
        m_simulation->setName("Doc");
        for (const char* name : {"a", "b", "c"}) {
            addItem(*m_simulation, kBlock, name);
        }
        CTestSimulation* other = newRegisteredSimulation(2);
        other->setName("Other");
        const qint64 group = addItem(*other, kGroup, "group");
        const qint64 member = addItem(*other, kBlock, "member");
        other->getItem(group, -1)->addChild(member, false);
        other->getItem(group, -1)->addDependedItemId(member);
        const QByteArray bytes = other->saveToByteArray();
        // Saved while the member still has its own id 2, before any offset is known.
        const QByteArray reference = other->getItem(member, -1)->saveIdentification();

        m_simulation->setIsImporting(true);
        // The highest id in use is 3, so the offset is 4 - 1 = 3 and the imported items 1 and 2
        // become 4 and 5. Importing also means that the existing items and the document's own name
        // stay. Both settings must be made before loading.
        m_simulation->setItemIdOffset(m_simulation->generateItemId() - 1);
        QVERIFY(m_simulation->loadFromByteArray(bytes, 1.0));
        // References written before the import find the moved items.
        QCOMPARE(m_simulation->searchItem(reference), qint64(5));
        // Reset only after the search above, which needs the offset to turn the saved id 2 into 5.
        m_simulation->setItemIdOffset(0);
        m_simulation->setIsImporting(false);

        QCOMPARE(m_simulation->getItemIdList(-1), (QVector<qint64>{1, 2, 3, 4, 5}));
        QCOMPARE(itemName(*m_simulation, 1), QString("a"));
        QCOMPARE(itemName(*m_simulation, 4), QString("group"));
        // Links between the imported items are shifted along with their ids, for children and
        // dependencies alike.
        QCOMPARE(m_simulation->getItem(4, -1)->getChildIdList(-1, false), QVector<qint64>{5});
        QCOMPARE(m_simulation->getItem(4, -1)->getDependedItemIdList(), QVector<qint64>{5});
        QCOMPARE(m_simulation->getItem(5, -1)->getParentId(), qint64(4));
        QCOMPARE(m_simulation->getName(), QString("Doc"));
        QCOMPARE(m_simulation->generateItemId(), qint64(6));
        // Without the offset the reference means id 2 again, which here is block "b" and not
        // "member", so nothing is found.
        QCOMPARE(m_simulation->searchItem(reference), qint64(-1));
    }

    void damagedFormIsRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // A separate local document is used because this function runs before init, when
        // m_simulation is null.
        CTestSimulation source;
        source.setName("Source");
        for (qint64 id = 1; id <= 3; ++id) {
            source.createItem(kBlock, 0, false, -1, id, 0);
        }
        const QByteArray good = source.saveToByteArray();
        // A byte array is written as a 32-bit big-endian length and then its content. The
        // parameter pack comes first, so its length is at offset 0 and the item count follows at 4
        // + packLength.
        const int packLength = qFromBigEndian<quint32>(good.constData());
        const int countAt = 4 + packLength;
        // Skips the 8 bytes of the count and the four 64-bit numbers of the first record, 32
        // bytes, to reach the length of that item's own bytes.
        const int firstItemLengthAt = countAt + 8 + 32;
        QTest::newRow("item count 0x7FFFFFFF") << patched<qint64>(good, countAt, 0x7FFFFFFF);
        // Three records follow, so reading the fourth runs past the end of the data.
        QTest::newRow("item count one too many") << patched<qint64>(good, countAt, 4);
        QTest::newRow("negative item count") << patched<qint64>(good, countAt, -1);
        QTest::newRow("pack length past the end") << patched<quint32>(good, 0, 0x7FFFFFF0);
        QTest::newRow("item length past the end") << patched<quint32>(good, firstItemLengthAt, 0x7FFFFFF0);
        // The first record now says id 2, while the item's own bytes still hold id 1. The two must
        // agree.
        QTest::newRow("item bytes of another id") << patched<qint64>(good, countAt + 8, 2);
        // The record names a kind its item's own bytes do not hold.
        QTest::newRow("item bytes of another kind") << patched<qint64>(good, countAt + 8 + 24, 536870912);
        // The last record's own bytes, damaged inside an intact record: the
        // items before it must not be applied either.
        const QByteArray lastItem = source.getItem(3, 0)->saveToByteArray();
        // The last item's bytes must be the tail of the form, since the offset below is computed
        // back from the end.
        QVERIFY(good.endsWith(lastItem));
        const int lastItemAt = good.size() - lastItem.size();
        QTest::newRow("last item's fields cut short") << patched<quint32>(good, lastItemAt, 0x7FFFFFF0);
        QTest::newRow("last item's pack damaged") << patched<quint32>(good, lastItemAt + 4, 0x7FFFFFF0);
        QTest::newRow("nothing at all") << QByteArray();
    }

    void damagedFormIsRefused()
    {
        QFETCH(QByteArray, bytes);
        m_simulation->setName("Kept");
        // The kept items get ids 1 and 2, which the damaged forms use as well, and item 1 is a
        // group where they hold a block. A load that was applied in part would therefore show.
        addItem(*m_simulation, kGroup, "kept group");
        addItem(*m_simulation, kBlock, "kept block");
        const QByteArray before = m_simulation->saveToByteArray();
        QVERIFY(!m_simulation->loadFromByteArray(bytes, 1.0));
        QVERIFY(isSortedById(*m_simulation));
        // Comparing the saved bytes covers the name, the parameters and the items in one go: a
        // refused load must leave no trace.
        QCOMPARE(m_simulation->saveToByteArray(), before);
    }

    void truncatedFormIsRefused()
    {
        CTestSimulation source;
        for (qint64 id = 1; id <= 3; ++id) {
            source.createItem(kBlock, 0, false, -1, id, 0);
            source.getItem(id, 0)->setName("block", 0);
        }
        const QByteArray good = source.saveToByteArray();
        addItem(*m_simulation, kBlock, "kept block");
        const QByteArray before = m_simulation->saveToByteArray();
        // Tries every proper prefix, from no bytes up to one byte short, so a cut in any field is
        // covered. The state is compared after each attempt, so the failing length is known at
        // once.
        for (int length = 0; length < good.size(); ++length) {
            QVERIFY2(!m_simulation->loadFromByteArray(good.left(length), 1.0), qPrintable(QString::number(length)));
            QCOMPARE(m_simulation->saveToByteArray(), before);
        }
        // The complete form loads, which shows that the refusals above were caused by the cut and
        // not by the source.
        QVERIFY(m_simulation->loadFromByteArray(good, 1.0));
    }

    // Random damage never crashes, never breaks the id order, and leaves a
    // document whose tree operations still end.
    void randomBitFlipsNeverCrash()
    {
        CTestSimulation* source = newRegisteredSimulation(2);
        source->setName("Source");
        const qint64 group = addItem(*source, kGroup, "group");
        const qint64 inner = addItem(*source, kGroup, "inner");
        for (int i = 0; i < 4; ++i) {
            const qint64 id = addItem(*source, kBlock, QString("block %1").arg(i));
            block(*source, id)->setDimension(IVector3D(i + 2, 3, 4));
            // Blocks 0 and 1 go under group, 2 and 3 under inner. With inner itself placed in
            // group below, damage can hit links on two levels.
            source->getItem(i < 2 ? group : inner, -1)->addChild(id, false);
        }
        source->getItem(group, -1)->addChild(inner, false);
        const QByteArray good = source->saveToByteArray();

        // The fixed seed makes every run repeat the same sequence, so a round number from a
        // failure message can be reproduced.
        QRandomGenerator random(20261216);
        for (int round = 0; round < 3000; ++round) {
            QByteArray bytes = good;
            const int flips = 1 + random.bounded(4);
            for (int f = 0; f < flips; ++f) {
                const int bit = random.bounded(bytes.size() * 8);
                // Bits are numbered through the whole array: bit 13 is in byte 1 with the mask 1
                // << 5. Two flips can hit the same bit and cancel out, which does no harm here.
                bytes[bit / 8] = static_cast<char>(bytes.at(bit / 8) ^ (1 << (bit % 8)));
            }
            // The result is ignored on purpose: a flip in a name or a dimension may still give a
            // loadable form. The same document is used for all rounds, so each load starts from
            // whatever the previous one left.
            m_simulation->loadFromByteArray(bytes, 1.0);
            QVERIFY2(isSortedById(*m_simulation), qPrintable(QString("round %1").arg(round)));
            const QVector<qint64> ids = m_simulation->getItemIdList(-1);
            m_simulation->getCompactItemIdList(ids, 0);
            for (CItem* item : m_simulation->getItemList(-1)) {
                // A damaged parent or child id could link items in a circle. A recursive walk over
                // such a circle would not end, so these calls must return for whatever was
                // accepted.
                item->getChildIdList(-1, true);
                item->getEntityIdentification();
            }
            // ids.first() needs a non-empty list, which a damaged form does not guarantee.
            // Duplicating in every tenth round also lets copies take part in the next load.
            if (!ids.isEmpty() && round % 10 == 0) {
                m_simulation->duplicateItem(ids.first(), true);
            }
            m_simulation->saveToByteArray();
        }
    }

    // ---- Snapshots, undo and redo -------------------------------------------

    void snapshotWithoutDataHoldsTheViews()
    {
        // Views are added as 9 and then 4, beside view 1 from init, while the snapshot is expected
        // to list them in ascending order as 1, 4, 9.
        SimulationManager()->addSimulation(m_simulation->getId(), 9, -1);
        SimulationManager()->addSimulation(m_simulation->getId(), 4, -1);
        const qint64 id = addItem(*m_simulation, kBlock, "b");
        block(*m_simulation, id)->m_display = {{4, "four"}, {9, "nine"}};
        // Leaves item data out of the snapshot, so just the placements and the view part remain.
        m_simulation->m_bStateIncludingData = false;
        // First the moved items' placements (none here: a count of 0), then
        // the views and their displays.
        QByteArray placements;
        {
            QDataStream stream(&placements, QIODevice::WriteOnly);
            stream << qint32(0);
        }
        QByteArray expected;
        {
            QDataStream stream(&expected, QIODevice::WriteOnly);
            // The placements are written as a byte array and so carry their own length in front.
            // Then come the number of views as 32 bits and the view ids as 64 bits each.
            stream << placements << qint32(3) << qint64(1) << qint64(4) << qint64(9);
            for (qint64 view : {1, 4, 9}) {
                stream << m_simulation->saveDispToByteArray(view);
            }
        }
        QCOMPARE(m_simulation->saveStateByteArray(), expected);
    }

    void nestedActionsPushOneEntry()
    {
        m_simulation->startAction();
        m_simulation->startAction();
        m_simulation->setName("changed");
        // Ends only the inner bracket. The name has already changed, but nothing may be pushed
        // until the outermost bracket closes.
        m_simulation->endAction(false);
        QCOMPARE(m_simulation->getUndoList().size(), 0);
        m_simulation->endAction(false);
        QCOMPARE(m_simulation->getUndoList().size(), 1);
        QVERIFY(m_simulation->getRedoList().isEmpty());
    }

    void actionsThatPushNothing()
    {
        m_simulation->endAction(false);   // without a start
        m_simulation->startAction();
        m_simulation->endAction(false);   // nothing changed
        m_simulation->startAction();
        m_simulation->setName("discarded");
        // With true the bracket closes without an entry, although the name did change inside it.
        m_simulation->endAction(true);
        QVERIFY(m_simulation->getUndoList().isEmpty());
        // The unmatched end did not leave the counter below zero.
        m_simulation->startAction();
        m_simulation->setName("kept");
        m_simulation->endAction(false);
        QCOMPARE(m_simulation->getUndoList().size(), 1);
    }

    void undoListKeepsTheNewest100()
    {
        // Runs 101 times, one more than the limit. Each entry holds the state before its change:
        // the first the initial name, the second "name 0", the last "name 99". The first is
        // dropped, so undoing everything stops at "name 0".
        for (int i = 0; i <= 100; ++i) {
            m_simulation->startAction();
            m_simulation->setName(QString("name %1").arg(i));
            m_simulation->endAction(false);
        }
        QCOMPARE(m_simulation->getUndoList().size(), 100);
        // Ends because each undo takes at least one entry off the list.
        while (!m_simulation->getUndoList().isEmpty()) {
            m_simulation->undoAction();
        }
        // The state before the first change was dropped.
        QCOMPARE(m_simulation->getName(), QString("name 0"));
        QCOMPARE(m_simulation->getRedoList().size(), 100);
    }

    void undoAndRedo()
    {
        // Set outside a bracket, so it makes no entry and is simply the state that undo returns
        // to.
        m_simulation->setName("A");
        m_simulation->startAction();
        m_simulation->setName("B");
        const qint64 added = addItem(*m_simulation, kBlock, "added");
        m_simulation->endAction(false);

        // Name and item were changed in one bracket and must go back together.
        m_simulation->undoAction();
        QCOMPARE(m_simulation->getName(), QString("A"));
        QCOMPARE(m_simulation->getItemCount(), qint64(0));
        m_simulation->redoAction();
        QCOMPARE(m_simulation->getName(), QString("B"));
        QCOMPARE(itemName(*m_simulation, added), QString("added"));
        // Redo moves the entry back to the undo list, so the same step can be undone again.
        QCOMPARE(m_simulation->getUndoList().size(), 1);
        QVERIFY(m_simulation->getRedoList().isEmpty());

        m_simulation->undoAction();
        QCOMPARE(m_simulation->getRedoList().size(), 1);
        m_simulation->startAction();
        m_simulation->setName("C");
        m_simulation->endAction(false);
        // A new change after an undo starts another line of history, so the old redo entry no
        // longer fits and is dropped.
        QVERIFY(m_simulation->getRedoList().isEmpty());
    }

    void undoAndRedoRestoreTheDisplay()
    {
        const qint64 id = addItem(*m_simulation, kBlock, "b");
        // View 1 is the one init shows the document in, so its display is part of the snapshots.
        block(*m_simulation, id)->m_display.insert(1, "before");
        m_simulation->startAction();
        block(*m_simulation, id)->m_display.insert(1, "after");
        m_simulation->endAction(false);
        QCOMPARE(m_simulation->getUndoList().size(), 1);
        m_simulation->undoAction();
        QCOMPARE(block(*m_simulation, id)->m_display.value(1), QByteArray("before"));
        m_simulation->redoAction();
        QCOMPARE(block(*m_simulation, id)->m_display.value(1), QByteArray("after"));
    }

    // Two display changes in a view that later stops showing the simulation
    // leave entries that equal the current state: undo and redo skip them.
    void undoAndRedoSkipEqualEntries()
    {
        pushTwoDisplayChangesInView2();
        QCOMPARE(m_simulation->getUndoList().size(), 2);
        SimulationManager()->removeSimulation(m_simulation->getId(), 2);

        // One call uses up both entries. Stopping at an entry equal to the current state would
        // look to the user as if undo did nothing.
        m_simulation->undoAction();
        QVERIFY(m_simulation->getUndoList().isEmpty());
        QCOMPARE(m_simulation->getRedoList().size(), 1);

        SimulationManager()->addSimulation(m_simulation->getId(), 2, -1);
        // With an empty undo list this must leave the redo list alone, since the next line still
        // needs its entry.
        m_simulation->undoAction();   // nothing left to undo
        m_simulation->redoAction();
        QCOMPARE(m_simulation->getRedoList().size(), 0);
        QCOMPARE(m_simulation->getUndoList().size(), 1);
    }

    void redoSkipsEqualEntries()
    {
        pushTwoDisplayChangesInView2();
        // View 2 is still shown here, so the states differ and each undo moves exactly one entry.
        // The view goes only afterwards, which makes the redo entries equal.
        m_simulation->undoAction();
        m_simulation->undoAction();
        QCOMPARE(m_simulation->getRedoList().size(), 2);
        SimulationManager()->removeSimulation(m_simulation->getId(), 2);
        // As with undo, a single call has to run through both equal entries and leave the list
        // empty.
        m_simulation->redoAction();
        QVERIFY(m_simulation->getRedoList().isEmpty());
    }

    void mainWindowIsAskedToRefresh()
    {
        SimulationManager()->addSimulation(m_simulation->getId(), 5, -1);
        CRecordingMainWindow mainWindow;
        // Registered by pointer while the object lives on the stack, so it has to be removed again
        // before the test returns.
        WidgetManager()->addWidget(&mainWindow, WIDGET_MAIN_WINDOW);
        m_simulation->startAction();
        m_simulation->endAction(false);
        // An empty bracket pushes no entry, so the undo and redo actions have nothing new to show.
        QCOMPARE(mainWindow.m_undoRedoRefreshCount, 0);
        m_simulation->startAction();
        m_simulation->setName("changed");
        m_simulation->endAction(false);
        QCOMPARE(mainWindow.m_undoRedoRefreshCount, 1);
        m_simulation->refreshViews();
        // One request per view that shows the document, in ascending order, and no view twice.
        QCOMPARE(mainWindow.m_refreshedViews, (QVector<qint64>{1, 5}));
        QVERIFY(mainWindow.m_allImmediate);
        WidgetManager()->removeWidget(&mainWindow);
        // Without a registered main window the call must simply do nothing; the recorded count
        // stays at 2.
        m_simulation->refreshViews();
        QCOMPARE(mainWindow.m_refreshedViews.size(), 2);
    }
};

// Supplies main() with an application object, which the widgets used here need. The moc include
// after it is required because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestSimulation)
#include "tst_simulation.moc"
