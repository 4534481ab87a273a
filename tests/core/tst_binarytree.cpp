// The red-black tree over untyped data: ordering, duplicates, deletion with
// owned data, the low-level node operations, and a long random run checked
// against std::multiset.

#include "core/binarytree.h"
#include "core/debugger.h"

#include <QtTest>
#include <QTemporaryDir>

#include <random>
#include <set>

namespace {

// Orders ints; deletes them for trees that own their data and counts what it did.
struct SIntCompare : ICompare
{
    // Both pointers are optional. When given, they must point to variables that outlive the tree,
    // because the tree's destructor still leads to writes through them.
    explicit SIntCompare(int* deletedData = nullptr, bool* destroyed = nullptr)
        : deletedData(deletedData), destroyed(destroyed) {}
    ~SIntCompare() override
    {
        if (destroyed)
            *destroyed = true;
    }
    int compare(const void* nodeData, const void* key) override
    {
        const int a = *static_cast<const int*>(nodeData);
        const int b = *static_cast<const int*>(key);
        // The result is positive when the node's value is the greater one: node 5 with key 3 gives
        // 1, with key 7 gives -1. Comparing instead of subtracting cannot overflow.
        return a == b ? 0 : (b < a ? 1 : -1);
    }
    void deleteData(void* data) override
    {
        if (deletedData)
            ++*deletedData;
        // The datum must come from new int. Tests that insert addresses of local ints therefore
        // leave the tree without ownership, so that this is not called for them.
        delete static_cast<int*>(data);
    }
    int* deletedData;
    bool* destroyed;
};

int value(const CTreeNode* node)
{
    return *static_cast<const int*>(node->data);
}

std::vector<int> inOrder(CBinaryTree& tree)
{
    std::vector<int> values;
    // An empty tree gives a null minimum, while a walk over a filled tree ends at the sentinel, so
    // both ends are tested.
    for (CTreeNode* n = tree.getMinimum(tree.getRoot()); n && n != tree.getSentinel(); n = tree.getSuccessor(n))
        values.push_back(value(n));
    return values;
}

// Black height of the subtree, or -1 when a red-black or link rule is broken.
int checkSubtree(CBinaryTree& tree, CTreeNode* node, CTreeNode* parent)
{
    CTreeNode* nil = tree.getSentinel();
    // The sentinel counts as a black leaf of height 1, so a lone black node has height 2 and a
    // lone red one height 1.
    if (node == nil)
        return 1;
    if (node->parent != parent)
        return -1;
    // The children may be the sentinel, whose color is read here too. That is why isValidRedBlack
    // requires a black sentinel before it starts the recursion.
    if (node->color == CTreeNode::Red
        && (node->left->color == CTreeNode::Red || node->right->color == CTreeNode::Red))
        return -1;
    // Equal values may stand on either side, since rotations can move a duplicate to the left.
    // Only direct children are compared: 5 with left child 3, whose right child is 9, would pass
    // here, so the tests also compare the in-order walk.
    if (node->left != nil && value(node->left) > value(node))
        return -1;
    if (node->right != nil && value(node->right) < value(node))
        return -1;
    const int left = checkSubtree(tree, node->left, node);
    const int right = checkSubtree(tree, node->right, node);
    // A failure on the right needs no test of its own: left is positive by then, so it differs
    // from -1.
    if (left < 0 || left != right)
        return -1;
    return left + (node->color == CTreeNode::Black ? 1 : 0);
}

bool isValidRedBlack(CBinaryTree& tree)
{
    CTreeNode* root = tree.getRoot();
    if (!root)
        return true;
    // The root's parent has to be the sentinel, not null, so the sentinel is passed as the
    // expected parent.
    return root->color == CTreeNode::Black && tree.getSentinel()->color == CTreeNode::Black
           && checkSubtree(tree, root, tree.getSentinel()) > 0;
}

} // namespace

class TestBinaryTree : public QObject
{
    Q_OBJECT

private slots:
    void emptyTree()
    {
        CBinaryTree tree(new SIntCompare);
        int key = 1;
        QCOMPARE(tree.getNode(&key), nullptr);
        // An empty tree reports a null root rather than the sentinel, and getMinimum has to accept
        // that null.
        QCOMPARE(tree.getRoot(), nullptr);
        QCOMPARE(tree.getMinimum(tree.getRoot()), nullptr);
    }

    void increasingInsertsStayBalanced()
    {
        int values[7] = {1, 2, 3, 4, 5, 6, 7};
        CBinaryTree tree(new SIntCompare);
        // The loop variable is a reference because the tree keeps the address it is given; a copy
        // would leave every node pointing at a dead variable. Ascending keys would turn an
        // unbalanced tree into a chain.
        for (int& v : values) {
            tree.insertData(&v);
            QVERIFY(isValidRedBlack(tree));
        }
        QCOMPARE(inOrder(tree), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
        QCOMPARE(value(tree.getMaximum(tree.getRoot())), 7);
        int key = 5;
        CTreeNode* five = tree.getNode(&key);
        QVERIFY(five);
        QCOMPARE(value(tree.getPredecessor(five)), 4);
        // Stepping past the smallest node gives the sentinel, which the backward walk in
        // randomRunAgainstMultiset uses as its end.
        QCOMPARE(tree.getPredecessor(tree.getMinimum(tree.getRoot())), tree.getSentinel());
    }

    void equalKeysStay()
    {
        int a = 4, b = 4, c = 4, d = 2;
        CBinaryTree tree(new SIntCompare);
        for (int* v : {&a, &b, &d, &c})
            tree.insertData(v);
        QCOMPARE(inOrder(tree), (std::vector<int>{2, 4, 4, 4}));
        QVERIFY(isValidRedBlack(tree));
        int key = 4;
        // Any one of the three equal nodes may go; the test only asks that exactly one does.
        tree.deleteData(tree.getNode(&key));
        QCOMPARE(inOrder(tree), (std::vector<int>{2, 4, 4}));
    }

    void deletingNodeWithTwoChildrenKeepsSuccessorObject()
    {
        int values[] = {4, 2, 6, 1, 3, 5, 7};
        CBinaryTree tree(new SIntCompare);
        for (int& v : values)
            tree.insertData(&v);
        int key = 4;
        CTreeNode* four = tree.getNode(&key);
        QVERIFY(four->left != tree.getSentinel() && four->right != tree.getSentinel());
        // The successor is fetched before the deletion, since four may not be used afterwards.
        CTreeNode* successor = tree.getSuccessor(four);
        QCOMPARE(value(successor), 5);
        tree.deleteData(four);
        QCOMPARE(inOrder(tree), (std::vector<int>{1, 2, 3, 5, 6, 7}));
        QVERIFY(isValidRedBlack(tree));
        int five = 5;
        // Comparing node addresses, not values, shows that the deletion relinked the successor's
        // node instead of copying its datum, so a pointer held to that node stays valid.
        QCOMPARE(tree.getNode(&five), successor);
        QCOMPARE(tree.getSentinel()->parent, tree.getSentinel());
    }

    void copyNodeRefusesTheSentinel()
    {
        QTemporaryDir dir;
        const QString logPath = dir.filePath(QStringLiteral("tree.log"));
        Debugger()->setFileName(logPath);
        int values[] = {2, 1, 3};
        CBinaryTree tree(new SIntCompare);
        for (int& v : values)
            tree.insertData(&v);
        CTreeNode* root = tree.getRoot();
        tree.copyNode(tree.getSentinel(), root);
        tree.copyNode(root, tree.getSentinel());
        tree.copyNode(root, root);
        Debugger()->setFileName(QString());
        QCOMPARE(tree.getRoot(), root);
        QCOMPARE(inOrder(tree), (std::vector<int>{1, 2, 3}));
        QFile log(logPath);
        QVERIFY(log.open(QIODevice::ReadOnly));
        // Each of the two calls with the sentinel logs one line; copying a node onto itself logs
        // nothing.
        QCOMPARE(log.readAll(), QByteArray("Nil node\nNil node\n"));
    }

    void swapNodeKeepsShapeAndOrder_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::newRow("root and its child") << 8 << 4;
        QTest::newRow("child and the root") << 12 << 8;
        QTest::newRow("siblings") << 2 << 6;
        QTest::newRow("far apart") << 1 << 15;
        QTest::newRow("leaf and its parent") << 3 << 2;
    }

    void swapNodeKeepsShapeAndOrder()
    {
        QFETCH(int, first);
        QFETCH(int, second);
        std::vector<int> values;
        for (int v = 1; v <= 15; ++v)
            values.push_back(v);
        CBinaryTree tree(new SIntCompare);
        // Addresses are taken only once the vector is full, as growing it could move the ints.
        for (int& v : values)
            tree.insertData(&v);
        CTreeNode* a = tree.getNode(&first);
        CTreeNode* b = tree.getNode(&second);
        QVERIFY(a && b);
        // With 2 and 6, the node that held 2 now holds 6 and stands where 6 belongs, so the walk
        // reads the same as before.
        tree.swapNode(a, b);
        QCOMPARE(inOrder(tree), values);
        QVERIFY(isValidRedBlack(tree));
        // The node objects traded places: each now holds the other's datum.
        QCOMPARE(value(a), second);
        QCOMPARE(value(b), first);
        QCOMPARE(tree.getNode(&first), b);
    }

    void destructorDeletesOwnedDataOnly()
    {
        int deleted = 0;
        bool destroyed = false;
        {
            // The inner scope ends the tree's life before the flag and the count are checked.
            CBinaryTree tree(new SIntCompare(&deleted, &destroyed));
            int values[] = {3, 1, 2};
            for (int& v : values)
                tree.insertData(&v);
        }
        QVERIFY(destroyed);
        QCOMPARE(deleted, 0);

        destroyed = false;
        {
            CBinaryTree tree(new SIntCompare(&deleted, &destroyed));
            tree.setOwnsData(true);
            for (int v : {3, 1, 2, 2})
                tree.insertData(new int(v));
            int key = 1;
            tree.deleteData(tree.getNode(&key)); // a leaf: its own datum goes
            key = 3;
            tree.deleteData(tree.getNode(&key));
            QCOMPARE(deleted, 2);
            QCOMPARE(inOrder(tree), (std::vector<int>{2, 2}));
        }
        QVERIFY(destroyed);
        // Two data went through deleteData and the two left, both 2, went with the tree.
        QCOMPARE(deleted, 4);
    }

    void randomRunAgainstMultiset()
    {
        // The fixed seed repeats the same run, so a failing step can be reached again.
        std::mt19937 random(20240611);
        // Only 500 values over 10000 steps make duplicates certain.
        std::uniform_int_distribution<int> values(0, 499);
        std::multiset<int> reference;
        int deleted = 0;
        CBinaryTree tree(new SIntCompare(&deleted));
        tree.setOwnsData(true);
        int inserted = 0;

        for (int step = 0; step < 10000; ++step) {
            // An empty reference forces an insert. Otherwise about 55 of 100 steps insert, and a
            // deletion may draw an absent value, so the tree tends to grow.
            const bool insert = reference.empty() || random() % 100 < 55;
            if (insert) {
                const int v = values(random);
                tree.insertData(new int(v));
                reference.insert(v);
                ++inserted;
            } else {
                int v = values(random);
                CTreeNode* node = tree.getNode(&v);
                QCOMPARE(node != nullptr, reference.count(v) > 0);
                if (node) {
                    tree.deleteData(node);
                    // Erasing by iterator removes one element; erasing by value would drop all
                    // equal ones, while the tree loses a single node.
                    reference.erase(reference.find(v));
                }
            }
            // The full check visits every node, so it runs only at steps 0, 250, 500 and so on,
            // and once more after the loop.
            if (step % 250 == 0) {
                QVERIFY2(isValidRedBlack(tree), qPrintable(QString::number(step)));
                QCOMPARE(inOrder(tree), std::vector<int>(reference.begin(), reference.end()));
            }
        }
        QVERIFY(isValidRedBlack(tree));
        QCOMPARE(inOrder(tree), std::vector<int>(reference.begin(), reference.end()));
        // Walking backwards gives the same sequence reversed.
        std::vector<int> backwards;
        // There is no null test as in inOrder, so this walk needs a tree that is not empty.
        for (CTreeNode* n = tree.getMaximum(tree.getRoot()); n != tree.getSentinel(); n = tree.getPredecessor(n))
            backwards.push_back(value(n));
        QCOMPARE(backwards, std::vector<int>(reference.rbegin(), reference.rend()));
        // Every inserted datum is either freed or still in the tree, so a leak or a double
        // deletion would upset this count.
        QCOMPARE(deleted, inserted - int(reference.size()));

        // Empty it completely.
        while (CTreeNode* root = tree.getRoot())
            tree.deleteData(root);
        QCOMPARE(deleted, inserted);
    }
};

QTEST_GUILESS_MAIN(TestBinaryTree)
#include "tst_binarytree.moc"
