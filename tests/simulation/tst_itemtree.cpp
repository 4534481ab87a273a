// The item tree of a document: adoption, re-parenting and their refusals,
// container descriptions, deletion of parents, trees damaged by cycles,
// depended items and the id offsets of an import.
#include "core/transform.h"
#include "simulation/simulationmanager.h"
#include "support/recordingdocumentgui.h"
#include "support/standinregistry.h"
#include "support/testblockitem.h"
#include "support/testgroupitem.h"
#include "support/testsimulation.h"

#include <QMap>
#include <QtTest>

#include <memory>

namespace
{
// Writing the list through this parameter name goes past addChild and its refusals, so a test can
// store lists that adoption would turn down, such as a group that is its own child or ids that
// belong to no item.
const char* const kChildIdList = "#ChildIdList";

// Gives the ids exactly as they are stored, whether or not items with these ids exist. The tests
// outside a document depend on this, since their ids 4, 5 and 6 have no items.
QVector<long long> storedChildren(const CItem& item)
{
    return item.getParameterIntList(kChildIdList, QVector<long long>());
}

// A document with named items, and the tree written out as text: top-level
// items (those in no child list) in list order, each as
//   name[:n][^parent][children]
// with n the first word of its description ("%1 Item(s)") and ^parent only
// where the stored parent id is not the item it is listed under ("-" for -1).
class CNamedTree
{
public:
    // The simulation is borrowed and has to outlive this object. Items are kept by id and not by
    // pointer, so a deletion in the simulation leaves no stale pointer here.
    explicit CNamedTree(CTestSimulation* simulation)
        : m_simulation(simulation)
    {
    }

    // Creates the item at top level first and lets the parent adopt it in a second step, so a
    // starting tree is built by the same addChild that the operations test. The parent has to
    // exist, because its pointer is used unchecked.
    qint64 add(qint64 type, const QString& name, qint64 parent = -1)
    {
        const qint64 id = m_simulation->createItem(type, 0, false, -1, -1, 0);
        m_simulation->getItem(id, -1)->setName(name, 0);
        // Names have to be unique within a test: a second item of the same name would replace the
        // first one's id here, and the first could no longer be addressed.
        m_ids.insert(name, id);
        if (parent != -1) {
            m_simulation->getItem(parent, -1)->addChild(id, false);
        }
        return id;
    }

    // Unknown names stand for an id without item.
    qint64 id(const QString& name) const { return m_ids.value(name, 99); }
    // Looks the item up anew on each call, so the result is current even after a deletion. The
    // pointer should not be kept across an operation that may remove the item.
    CItem* item(const QString& name) const { return m_simulation->getItem(id(name), -1); }

    // Runs "add P C", "addStore P C", "remove P C", "parent C P",
    // "parentStore C P", "unparent C", "clear P", "clearStore P", "delete C".
    void run(const QString& operation)
    {
        // The operands are read with value() because verbs such as "unparent c" have no second
        // one. The missing word then gets the fallback id of id(), which those verbs do not use.
        const QStringList words = operation.split(' ');
        const QString& verb = words.at(0);
        // Apart from "delete", the verbs call a method on this pointer without a check, so the
        // first operand has to name a living item. A name without item, such as "zz", can stand
        // only as the second operand, which is passed on as a mere id.
        CItem* first = item(words.value(1));
        const qint64 second = id(words.value(2));
        if (verb == "add") {
            first->addChild(second, false);
        } else if (verb == "addStore") {
            first->addChild(second, true);
        } else if (verb == "remove") {
            first->removeChild(second);
        } else if (verb == "parent") {
            first->setParentId(second, false);
        } else if (verb == "parentStore") {
            first->setParentId(second, true);
        } else if (verb == "unparent") {
            first->removeFromParent();
        } else if (verb == "clear") {
            first->removeAllChildren(false);
        } else if (verb == "clearStore") {
            first->removeAllChildren(true);
        } else if (verb == "delete") {
            // Deletion goes by id through the simulation and not through the item, and the pointer
            // fetched above is not touched afterwards.
            m_simulation->removeItem(id(words.value(1)), -1);
        } else {
            // QFAIL returns from this function alone. The test is marked as failed, but the
            // caller's loop still goes on to the next operation.
            QFAIL(qPrintable("unknown operation " + operation));
        }
    }

    // Turns the whole forest into one string, so that child lists, stored parent ids and
    // descriptions are checked by a single comparison, and disagreement between them becomes
    // visible.
    QString text() const
    {
        // A first pass collects the ids found in child lists, because here an item is top-level
        // when no list holds it, whatever parent id it stores. After "clearStore a" the item b is
        // therefore printed at top level, as b:1^a[c], although it still stores a as its parent.
        QVector<qint64> listed;
        for (CItem* item : m_simulation->getItemList(-1)) {
            listed += item->getChildIdList(-1, false);
        }
        QStringList parts;
        // Shared by all roots, so an item held by two lists is written out once and shortened the
        // second time. Items that form a ring without an outer root are in some list each and so
        // do not appear in the text at all.
        QVector<qint64> visited;
        for (CItem* item : m_simulation->getItemList(-1)) {
            if (!listed.contains(item->getItemId())) {
                parts.append(describe(item, -1, visited));
            }
        }
        return parts.join(' ');
    }

private:
    // Tells three cases apart: -1 gives "-", an existing item its name, and an id without item its
    // number, so that a parent id left behind by a deletion shows in the text instead of being
    // hidden.
    QString nameOf(qint64 id) const
    {
        CItem* item = m_simulation->getItem(id, -1);
        return id == -1 ? QStringLiteral("-") : item ? item->getName(0) : QString::number(id);
    }

    // Writes an item and then, by recursion, its children in list order. The argument listedUnder
    // is the id of the item whose list led here, or -1 for a root, and is what the stored parent
    // id is measured against.
    QString describe(CItem* item, qint64 listedUnder, QVector<qint64>& visited) const
    {
        QString text = item->getName(0);
        if (visited.contains(item->getItemId())) {
            return text + "...";
        }
        // The id has to be noted before the children are walked. A group listed under itself then
        // ends as "a...", where noting it afterwards would recurse without end.
        visited.append(item->getItemId());
        // The number comes from the description and the brackets from the child list, so the two
        // can differ. "clearStore a" gives "a:1" without brackets: the list is empty while the
        // description still counts one item.
        const QString description = item->getDescription();
        if (!description.isEmpty()) {
            text += ":" + description.section(' ', 0, 0);
        }
        // For "parentStore c q" the item c is reached through b but stores q, which gives c^q. For
        // "addStore q x" it is reached through q but still stores -1, which gives x^-.
        if (item->getParentId() != listedUnder) {
            text += "^" + nameOf(item->getParentId());
        }
        QStringList children;
        for (qint64 child : item->getChildIdList(-1, false)) {
            // Listed ids have to belong to existing items here, since the looked-up pointer is
            // dereferenced at once.
            children.append(describe(m_simulation->getItem(child, -1), item->getItemId(), visited));
        }
        if (!children.isEmpty()) {
            text += "[" + children.join(' ') + "]";
        }
        return text;
    }

    CTestSimulation* m_simulation;
    // Entries stay after a deletion, so the name of a deleted item yields an id without item.
    QMap<QString, qint64> m_ids;
};
}  // namespace

// Qt Test runs init before and cleanup after each data row, so a row starts with a new simulation
// and an empty message list. Several tests end by comparing the recorded messages, which shows
// that an operation stayed silent or reported exactly one error.
class TestItemTree : public QObject
{
    Q_OBJECT

private:
    CTestSimulation* m_simulation = nullptr;
    std::unique_ptr<CRecordingDocumentGui> m_gui;

private slots:
    void init()
    {
        // The recording gui is installed before the simulation is made, so messages raised while
        // it is created are caught as well.
        m_gui = std::make_unique<CRecordingDocumentGui>();
        IDocumentGui::install(m_gui.get());
        m_simulation = CTestSimulation::createRegistered(1);
    }

    void cleanup()
    {
        // The views go first, while the installed gui still exists. The simulation is held by a
        // plain pointer and is not deleted here; the pointer is cleared so that nothing can use it
        // after the views are gone.
        CTestSimulation::removeAllViews();
        m_simulation = nullptr;
        m_gui.reset();
    }

    // Starting from groups a > b > block c, an empty group q and a block x.
    void treeOperations_data()
    {
        QTest::addColumn<QStringList>("operations");
        QTest::addColumn<QString>("tree");
        // The empty group q has no count, because its description is empty until it has held a
        // child. Once a child has come and gone it reads "q:0", as in the row "move back and
        // forth".
        const QString unchanged = "a:1[b:1[c]] q x";
        QTest::newRow("nothing done") << QStringList{} << unchanged;
        QTest::newRow("adopt a top-level item") << QStringList{"add q x"} << "a:1[b:1[c]] q:1[x]";
        QTest::newRow("move a leaf to another parent") << QStringList{"add q c"} << "a:1[b:0] q:1[c] x";
        QTest::newRow("move a subtree") << QStringList{"add q b"} << "a:0 q:1[b:1[c]] x";
        QTest::newRow("move back and forth") << QStringList{"add q c", "add b c"} << "a:1[b:1[c]] q:0 x";
        QTest::newRow("own child refused") << QStringList{"add a a"} << unchanged;
        // An item may not adopt one of its ancestors, since that would close a ring. With a > b >
        // c, a placed under b or c would become its own descendant, so the tree has to stay as it
        // was.
        QTest::newRow("parent under its child refused") << QStringList{"add b a"} << unchanged;
        QTest::newRow("root under its grandchild refused") << QStringList{"add c a"} << unchanged;
        QTest::newRow("a listed child added again") << QStringList{"add a b", "add a b"} << unchanged;
        QTest::newRow("an id without item") << QStringList{"add a zz"} << unchanged;
        QTest::newRow("drop a child") << QStringList{"remove a b"} << "a:0 b:1[c] q x";
        QTest::newRow("drop an item that is no child") << QStringList{"remove a x"} << unchanged;
        QTest::newRow("leave the parent") << QStringList{"unparent c"} << "a:1[b:0] c q x";
        // With false, setParentId changes the parent id but enters the item in no list, so x stays
        // top-level and is marked ^q.
        QTest::newRow("re-parenting alone does not adopt") << QStringList{"parent x q"} << "a:1[b:1[c]] q x^q";
        // Besides leaving b's list, c is printed without a ^ mark at top level. Its stored parent
        // is therefore -1 and not the unknown id.
        QTest::newRow("re-parenting to an id without item") << QStringList{"parent c zz"} << "a:1[b:0] c q x";
        QTest::newRow("store-only parent id") << QStringList{"parentStore c q"} << "a:1[b:1[c^q]] q x";
        QTest::newRow("store-only adoption") << QStringList{"addStore q x"} << "a:1[b:1[c]] q:1[x^-]";
        QTest::newRow("clear the children") << QStringList{"clear a"} << "a:0 b:1[c] q x";
        QTest::newRow("clear the list only") << QStringList{"clearStore a"} << "a:1 b:1^a[c] q x";
        // Children outlive their parent. The item b moves to the top with its own child c still
        // below it and, having no ^ mark, with its parent id reset to -1.
        QTest::newRow("delete a parent") << QStringList{"delete a"} << "b:1[c] q x";
        QTest::newRow("delete a middle group") << QStringList{"delete b"} << "a:0 c q x";
        QTest::newRow("delete a child") << QStringList{"delete c"} << "a:1[b:0] q x";
        QTest::newRow("delete a new parent") << QStringList{"add q b", "delete q"} << "a:0 b:1[c] x";
    }

    void treeOperations()
    {
        QFETCH(QStringList, operations);
        QFETCH(QString, tree);
        CNamedTree named(m_simulation);
        // The order of creation is the order of the item list and so the order of the roots in the
        // text: after "unparent c" the expected roots are a, c, q, x.
        const qint64 a = named.add(CTestGroupItem::kType, "a");
        const qint64 b = named.add(CTestGroupItem::kType, "b", a);
        named.add(CTestBlockItem::kType, "c", b);
        named.add(CTestGroupItem::kType, "q");
        named.add(CTestBlockItem::kType, "x");
        for (const QString& operation : operations) {
            named.run(operation);
        }
        QCOMPARE(named.text(), tree);
        // Refusals inside a document are silent: neither an ancestor nor an id without item as the
        // new child raises a message.
        QCOMPARE(m_gui->m_messages, QStringList());
    }

    // The main selectables follow the item tree in every view.
    void selectablesFollowReparenting()
    {
        CStandInRegistry registry;
        ISelectableRegistry::install(&registry);
        // Registers the same simulation in a second view, so an item has one main selectable per
        // view and a move has to be carried out in both.
        SimulationManager()->addSimulation(m_simulation->getId(), 2, -1);
        CNamedTree named(m_simulation);
        const qint64 p = named.add(CTestGroupItem::kType, "p");
        named.add(CTestGroupItem::kType, "q");
        named.add(CTestBlockItem::kType, "c", p);
        // The selectables are made while c still lies under p. The check after "add q c" thus
        // shows that existing selectables were moved, and not merely that new ones were built in
        // the right place.
        m_simulation->createSelectable(-1, -1);
        auto main = [&](const char* name, qint64 view) { return named.item(name)->getMainSelectable(view); };

        named.run("add q c");
        for (qint64 view : {1, 2}) {
            QVERIFY(main("q", view));
            QCOMPARE(main("c", view)->getParent(), main("q", view));
        }
        named.run("unparent c");
        for (qint64 view : {1, 2}) {
            QCOMPARE(main("c", view)->getParent(), nullptr);
        }
        ISelectableRegistry::install(nullptr);
    }

    // An item of no registered document shows the error box; removeChild has
    // already shortened the list by then, the others change nothing.
    void operationsOutsideADocument_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QVector<long long>>("children");
        QTest::addColumn<qint64>("parent");
        QTest::newRow("addChild") << "add" << QVector<long long>{5, 6} << qint64(3);
        QTest::newRow("removeChild") << "remove" << QVector<long long>{6} << qint64(3);
        QTest::newRow("setParentId") << "parent" << QVector<long long>{5, 6} << qint64(3);
        QTest::newRow("removeFromParent") << "unparent" << QVector<long long>{5, 6} << qint64(3);
    }

    void operationsOutsideADocument()
    {
        QFETCH(QString, operation);
        QFETCH(QVector<long long>, children);
        QFETCH(qint64, parent);
        CTestGroupItem item;
        item.setItemId(1);
        item.setSimulationId(12345);
        item.setParameter(kChildIdList, QVector<long long>{5, 6}, QVector<long long>());
        // The store-only form is needed for the set-up, because setParentId with false would
        // already raise the error box on an item without a document.
        item.setParentId(3, true);
        if (operation == "add") {
            item.addChild(7, false);
        } else if (operation == "remove") {
            item.removeChild(5);
        } else if (operation == "parent") {
            item.setParentId(8, false);
        } else {
            item.removeFromParent();
        }
        QCOMPARE(m_gui->m_messages, QStringList{"Item Error: Item is not inside any simulation"});
        QCOMPARE(storedChildren(item), children);
        QCOMPARE(item.getParentId(), parent);
        // What needs no document answers from the item alone.
        QCOMPARE(item.getChildIdList(-1, true), QVector<qint64>{1});
        // The last argument asks for the item itself to be included, but the type filter applies
        // to it too, so a group asked for blocks gives nothing. The stored ids 5 and 6 are missing
        // from both answers, as there is no document to find them in.
        QCOMPARE(item.getChildIdList(CTestBlockItem::kType, true), QVector<qint64>{});
    }

    // A damaged file can store cycles in the child lists; loading keeps them
    // and every walk over the tree still ends. Each row gives the child list
    // of the groups 1, 2, ...
    void damagedCyclesSurviveLoading_data()
    {
        // The subtree is expected in walking order with an id at most once. The count after
        // duplicating is the number of groups plus the size of the copied subtree, so a ring of
        // three gives 3 + 3 = 6.
        QTest::addColumn<QVector<QVector<qint64>>>("childLists");
        QTest::addColumn<QVector<qint64>>("subtreeOfFirst");
        QTest::addColumn<qint64>("itemsAfterDuplicate");
        QTest::newRow("item is its own child") << QVector<QVector<qint64>>{{1}} << QVector<qint64>{1} << qint64(2);
        QTest::newRow("two items hold each other")
            << QVector<QVector<qint64>>{{2}, {1}} << QVector<qint64>{1, 2} << qint64(4);
        QTest::newRow("ring of three") << QVector<QVector<qint64>>{{2}, {3}, {1}} << QVector<qint64>{1, 2, 3}
                                       << qint64(6);
        // Group 3 can be reached from 1 directly and by way of 2, and it leads back to 1. It still
        // has to be listed once.
        QTest::newRow("shared child closes the ring")
            << QVector<QVector<qint64>>{{2, 3}, {3}, {1}} << QVector<qint64>{1, 2, 3} << qint64(6);
        QTest::newRow("ring below a sound root")
            << QVector<QVector<qint64>>{{2}, {3}, {2}} << QVector<qint64>{1, 2, 3} << qint64(6);
    }

    void damagedCyclesSurviveLoading()
    {
        QFETCH(QVector<QVector<qint64>>, childLists);
        QFETCH(QVector<qint64>, subtreeOfFirst);
        QFETCH(qint64, itemsAfterDuplicate);
        const int count = childLists.size();
        // The rows name the groups 1, 2, ..., which relies on a new simulation numbering its items
        // from 1.
        for (int i = 0; i < count; ++i) {
            m_simulation->createItem(CTestGroupItem::kType, 0, false, -1, -1, 0);
        }
        for (int i = 0; i < count; ++i) {
            const QVector<qint64>& children = childLists.at(i);
            // The lists are written as parameters because addChild refuses to close a ring.
            m_simulation->getItem(i + 1, -1)->setParameter(
                kChildIdList, QVector<long long>(children.begin(), children.end()), QVector<long long>());
            for (qint64 child : children) {
                // When two lists share a child, the later one wins. In the row "shared child
                // closes the ring" group 3 first stores parent 1 and then parent 2.
                m_simulation->getItem(child, -1)->setParentId(i + 1, true);
            }
        }
        CTestSimulation* loaded = CTestSimulation::createRegistered(2);
        QVERIFY(loaded->loadFromByteArray(m_simulation->saveToByteArray(), 1.0));
        for (int i = 0; i < count; ++i) {
            const QVector<qint64>& children = childLists.at(i);
            QCOMPARE(storedChildren(*loaded->getItem(i + 1, -1)),
                     QVector<long long>(children.begin(), children.end()));
        }
        CItem* first = loaded->getItem(1, -1);

        QCOMPARE(first->getChildIdList(-1, true), subtreeOfFirst);
        QCOMPARE(first->getChildIdList(CTestGroupItem::kType, true), subtreeOfFirst);
        // These two calls have no result to check. They pass by returning, since a walk that
        // followed the ring would not end.
        first->getEntityIdentification();
        first->transformItem(CTransform(), false);
        // A new item can join the damaged tree, and no member can adopt the first.
        const qint64 extra = loaded->createItem(CTestGroupItem::kType, 0, false, -1, -1, 0);
        first->addChild(extra, false);
        QVERIFY(first->getChildIdList(-1, true).contains(extra));
        // Each member tries to adopt the first item, and the number of times its list holds id 1
        // must not change. In the ring of three, member 3 stays at one entry and member 2 at none.
        for (qint64 member : subtreeOfFirst) {
            loaded->getItem(member, -1)->addChild(1, false);
            QCOMPARE(loaded->getItem(member, -1)->getChildIdList(-1, false).count(1),
                     childLists.at(int(member) - 1).count(1));
        }
        // The extra group has to go again, or the item counts expected below would be too high.
        loaded->removeItem(extra, -1);

        const qint64 copy = loaded->duplicateItem(1, false);
        QVERIFY(copy != -1);
        QCOMPARE(loaded->getItemCount(), itemsAfterDuplicate);
        QCOMPARE(loaded->getItem(copy, -1)->getChildIdList(-1, true).size(), subtreeOfFirst.size());

        // Removing the members one by one leaves no id of a removed item behind.
        for (qint64 member : subtreeOfFirst) {
            // The remaining items are searched after each single removal, in both their lists and
            // their parent ids. The copies made above are still in the item list and are searched
            // as well.
            loaded->removeItem(member, -1);
            for (CItem* remaining : loaded->getItemList(-1)) {
                QVERIFY(!storedChildren(*remaining).contains(member));
                QVERIFY(remaining->getParentId() != member);
            }
        }
        QCOMPARE(m_gui->m_messages, QStringList());
    }

    void dependedItems()
    {
        CNamedTree named(m_simulation);
        const qint64 zone = named.add(CTestBlockItem::kType, "zone");
        const qint64 forcing = named.add(CTestBlockItem::kType, "forcing");
        const qint64 other = named.add(CTestBlockItem::kType, "other");
        CItem* source = named.item("zone");
        // The second "forcing" has to be dropped as a duplicate, while 99 is accepted although no
        // item has this id. The order of first entry is kept.
        for (qint64 id : {forcing, other, forcing, qint64(99)}) {
            source->addDependedItemId(id);
        }
        QCOMPARE(source->getDependedItemIdList(), (QVector<qint64>{forcing, other, 99}));

        // Items that no longer exist are passed over and stay listed.
        source->notifyDependedItems(DependDisplayChanged);
        auto notices = [&](qint64 id) {
            return static_cast<CTestBlockItem*>(m_simulation->getItem(id, -1))->m_dependNotices;
        };
        // A notice is recorded as the id of the item that sent it and the kind of change. One
        // notice each is expected, also for the item that was added twice.
        const QVector<QPair<qint64, int>> once{qMakePair(zone, int(DependDisplayChanged))};
        QCOMPARE(notices(forcing), once);
        QCOMPARE(notices(other), once);
        QCOMPARE(source->getDependedItemIdList().size(), 3);

        source->removeDependedItemId(12345);
        source->removeDependedItemId(forcing);
        QCOMPARE(source->getDependedItemIdList(), (QVector<qint64>{other, 99}));
        // Deleting a depended item drops it from the list.
        m_simulation->removeItem(other, -1);
        QCOMPARE(source->getDependedItemIdList(), QVector<qint64>{99});
        source->removeDependedItemId(99);
        // Removing the last id takes the parameter itself away instead of leaving an empty list
        // stored.
        QVERIFY(!source->getIntListParameterNameList(QString()).contains("#DependedItemIdList"));
    }

    void applyIdOffset_data()
    {
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<qint64>("parent");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<qint64>("movedParent");
        QTest::addColumn<QVector<long long>>("children");
        QTest::addColumn<QVector<qint64>>("depended");
        QTest::newRow("id 3, parent 1, children 4 5, depended 7, offset 10")
            << qint64(10) << qint64(1) << qint64(13) << qint64(11) << QVector<long long>{14, 15}
            << QVector<qint64>{17};
        // The parent id -1 means no parent and must not be shifted: -1 + 10 = 9 would hang the
        // item under an unrelated one.
        QTest::newRow("top-level item keeps parent -1")
            << qint64(10) << qint64(-1) << qint64(13) << qint64(-1) << QVector<long long>{14, 15}
            << QVector<qint64>{17};
        QTest::newRow("offset 0 changes nothing")
            << qint64(0) << qint64(1) << qint64(3) << qint64(1) << QVector<long long>{4, 5} << QVector<qint64>{7};
    }

    void applyIdOffset()
    {
        QFETCH(qint64, offset);
        QFETCH(qint64, parent);
        QFETCH(qint64, id);
        QFETCH(qint64, movedParent);
        QFETCH(QVector<long long>, children);
        QFETCH(QVector<qint64>, depended);
        // Outside any document: the ids move whether their items exist or not.
        CTestGroupItem item;
        item.setItemId(3);
        item.setParentId(parent, true);
        item.setParameter(kChildIdList, QVector<long long>{4, 5}, QVector<long long>());
        item.addDependedItemId(7);
        item.applyIdOffset(offset);
        QCOMPARE(item.getItemId(), id);
        QCOMPARE(item.getParentId(), movedParent);
        QCOMPARE(storedChildren(item), children);
        QCOMPARE(item.getDependedItemIdList(), depended);
    }
};

// This main creates no gui application, so the tests here must not need widgets or pixmaps. The
// moc include below is required because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestItemTree)
#include "tst_itemtree.moc"
