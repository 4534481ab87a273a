// The splitter layout bytes of complete restart files: the byte layout
// against hand-written bytes, round trips of nested trees, and damaged bytes
// refused whole with the target tree untouched.
#include "simulation/layoutbytes.h"

#include <QDataStream>
#include <QtTest>

#include <functional>

namespace tst_layoutbytes {

} // namespace tst_layoutbytes

// The macro specializes a Qt template and has to stand at global scope, which is why the namespace
// is closed before it and opened again after it. Without it a tree could not be a test data
// column.
Q_DECLARE_METATYPE(SLayoutNode)

namespace tst_layoutbytes {

namespace {

// Builds a pane with one size and one record. The orientation is left at the struct's default,
// which the layout test expects to be written as 1.
SLayoutNode leafNode(qint64 kind, qint64 viewIndex, qint64 viewId, qint64 lastValue, qint32 size = 100)
{
    SLayoutNode node;
    node.sizes = {size};
    node.leaves = {{kind, viewIndex, viewId, lastValue}};
    return node;
}

SLayoutNode splitNode(qint64 orientation, SLayoutNode first, SLayoutNode second)
{
    SLayoutNode node;
    node.orientation = orientation;
    node.sizes = {300, 200};
    node.children = {std::move(first), std::move(second)};
    return node;
}

// A chain of splitters nested `depth` levels below the root, each holding one
// leaf and the next level; view indexes 1, 2, ...
SLayoutNode deepTree(int depth, qint64 firstIndex = 1)
{
    // The index rises with each level because a view index used twice is refused on reading.
    // deepTree(2) holds the indexes 1, 2 and 3, so a tree of depth n has n + 1 panes.
    if (depth == 0)
        return leafNode(0, firstIndex, 1, 1);
    return splitNode(1, leafNode(0, firstIndex, 1, 1), deepTree(depth - 1, firstIndex + 1));
}

// Raw bytes of one field sequence, written big-endian.
template <typename... T>
QByteArray raw(T... values)
{
    // The type of an argument decides how many bytes it takes, 8 for qint64 and 4 for quint32 or
    // qint32. Callers therefore have to cast each literal to the type of its field.
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    (out << ... << values);
    return bytes;
}

bool sameTree(const SLayoutNode& a, const SLayoutNode& b)
{
    // The sizes of the lists are compared before any element is, so the loops below can index both
    // trees with one counter without leaving the range.
    if (a.orientation != b.orientation || a.sizes != b.sizes || a.children.size() != b.children.size()
        || a.leaves.size() != b.leaves.size())
        return false;
    for (int i = 0; i < a.leaves.size(); ++i) {
        const SLayoutLeaf& x = a.leaves[i];
        const SLayoutLeaf& y = b.leaves[i];
        if (x.kind != y.kind || x.viewIndex != y.viewIndex || x.viewId != y.viewId || x.lastValue != y.lastValue)
            return false;
    }
    for (int i = 0; i < a.children.size(); ++i) {
        if (!sameTree(a.children[i], b.children[i]))
            return false;
    }
    return true;
}

} // namespace

class TestLayoutBytes : public QObject
{
    Q_OBJECT

private slots:
    void writesTheDocumentedLayout();
    void roundTrips_data();
    void roundTrips();
    void refusesDamagedBytes_data();
    void refusesDamagedBytes();
    void refusesEveryTruncation();
};

void TestLayoutBytes::writesTheDocumentedLayout()
{
    // One 3D pane: orientation, one size, child count 1, one record.
    QCOMPARE(CLayoutBytes::write(leafNode(0, 1, 7, 3, 640)).toHex(),
             raw(qint64(1), quint32(1), qint32(640), qint64(1), qint64(0), qint64(1), qint64(7), qint64(3)).toHex());
    const QByteArray leaf = raw(qint64(2), quint32(1), qint32(640), qint64(1), qint64(0), qint64(1), qint64(7), qint64(3));
    // Orientation 2 differs from the default, so a writer that ignored the field would be noticed.
    SLayoutNode one = leafNode(0, 1, 7, 3, 640);
    one.orientation = 2;
    QCOMPARE(CLayoutBytes::write(one).toHex(), leaf.toHex());

    // A split: the two children as length-prefixed nested bytes.
    const SLayoutNode second = leafNode(2, 2, 4, 11, 50);
    const QByteArray secondBytes = raw(qint64(1), quint32(1), qint32(50), qint64(1), qint64(2), qint64(2), qint64(4), qint64(11));
    QByteArray split = raw(qint64(1), quint32(2), qint32(300), qint32(200), qint64(2));
    // A nested tree is preceded by its length in 4 bytes. Both children here take 8 + 4 + 4 + 8
    // bytes and a record of 32, so each prefix says 56.
    split += raw(quint32(leaf.size())) + leaf + raw(quint32(secondBytes.size())) + secondBytes;
    QCOMPARE(CLayoutBytes::write(splitNode(1, one, second)).toHex(), split.toHex());

    SLayoutNode read;
    QVERIFY(CLayoutBytes::read(split, read));
    QVERIFY(sameTree(read, splitNode(1, one, second)));
}

void TestLayoutBytes::roundTrips_data()
{
    QTest::addColumn<SLayoutNode>("tree");
    QTest::addColumn<int>("paneCount");
    QTest::newRow("one 3D pane") << leafNode(0, 1, 1, 1) << 1;
    QTest::newRow("3D beside analysis over 3D")
        << splitNode(1, leafNode(0, 1, 1, 1), splitNode(2, leafNode(2, 3, 5, 42), leafNode(0, 2, 1, 1))) << 3;
    // Kind 7 has to survive reading and writing unchanged, yet panes() leaves it out, so the two
    // leaves give one pane.
    QTest::newRow("unknown kind read but builds no pane")
        << splitNode(2, leafNode(0, 1, 1, 1), leafNode(7, 1, 9, 9)) << 1;
    QTest::newRow("nesting at the limit") << deepTree(CLayoutBytes::MaxNesting) << CLayoutBytes::MaxNesting + 1;
}

void TestLayoutBytes::roundTrips()
{
    QFETCH(SLayoutNode, tree);
    QFETCH(int, paneCount);
    const QByteArray bytes = CLayoutBytes::write(tree);
    SLayoutNode read;
    QVERIFY(CLayoutBytes::read(bytes, read));
    QVERIFY(sameTree(read, tree));
    QCOMPARE(CLayoutBytes::panes(read).size(), paneCount);
    // Writing the tree that was read has to give the same bytes again, which also covers fields
    // that sameTree might not compare.
    QCOMPARE(CLayoutBytes::write(read), bytes);
}

void TestLayoutBytes::refusesDamagedBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray record = raw(qint64(0), qint64(1), qint64(1), qint64(1));
    const QByteArray leaf = CLayoutBytes::write(leafNode(0, 2, 1, 1));

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("huge size count") << raw(qint64(1), quint32(0x7fffffff)) + record;
    // Nine sizes are announced and eight follow, so the count is too large by a single element.
    QTest::newRow("size count one past the bytes")
        << raw(qint64(1), quint32(9), qint32(1), qint32(1), qint32(1), qint32(1), qint32(1), qint32(1), qint32(1),
               qint32(1));
    // Multiplied by the 32 bytes of a record this count would overflow qint64, so the row tests
    // the count itself and not only a computed length.
    QTest::newRow("huge child count") << raw(qint64(1), quint32(0), qint64(Q_INT64_C(0x7fffffffffffffff))) + record;
    QTest::newRow("negative child count") << raw(qint64(1), quint32(0), qint64(-1)) + record;
    QTest::newRow("no children") << raw(qint64(1), quint32(0), qint64(0));
    QTest::newRow("three leaf records") << raw(qint64(1), quint32(0), qint64(3)) + record + record + record;
    QTest::newRow("orientation 0") << raw(qint64(0), quint32(0), qint64(1)) + record;
    QTest::newRow("orientation 3") << raw(qint64(3), quint32(0), qint64(1)) + record;
    QTest::newRow("trailing byte") << CLayoutBytes::write(leafNode(0, 1, 1, 1)) + QByteArray(1, '\0');
    QTest::newRow("nested length past the end")
        << raw(qint64(1), quint32(0), qint64(2), quint32(0x7ffffff0)) + leaf;
    // QDataStream writes this length for a null byte array, so it is a valid marker in the stream
    // but no nested tree.
    QTest::newRow("null nested array") << raw(qint64(1), quint32(0), qint64(2), quint32(0xffffffff)) + leaf;
    QTest::newRow("100-deep nesting") << CLayoutBytes::write(deepTree(100));
    QTest::newRow("one past the nesting limit") << CLayoutBytes::write(deepTree(CLayoutBytes::MaxNesting + 1));
    // View index 1 stands at the root's first leaf and again one level deeper under another view
    // id. Finding it needs a check across the whole tree and not just among neighbours.
    QTest::newRow("duplicate view index")
        << CLayoutBytes::write(splitNode(1, leafNode(0, 1, 1, 1), splitNode(1, leafNode(2, 2, 2, 0), leafNode(0, 1, 3, 2))));
    QTest::newRow("view index 0") << CLayoutBytes::write(leafNode(0, 0, 1, 1));
    QTest::newRow("negative view index of an analysis pane")
        << CLayoutBytes::write(splitNode(1, leafNode(0, 1, 1, 1), leafNode(2, -4, 2, 0)));
}

void TestLayoutBytes::refusesDamagedBytes()
{
    QFETCH(QByteArray, bytes);
    // The target starts with values of its own, so a reader that filled it in part before refusing
    // would show in the comparison below.
    SLayoutNode target = leafNode(0, 5, 6, 7);
    QVERIFY(!CLayoutBytes::check(bytes));
    QVERIFY(!CLayoutBytes::read(bytes, target));
    QVERIFY(sameTree(target, leafNode(0, 5, 6, 7)));
}

void TestLayoutBytes::refusesEveryTruncation()
{
    const QByteArray bytes = CLayoutBytes::write(
        splitNode(1, leafNode(0, 1, 1, 1), splitNode(2, leafNode(2, 3, 5, 42), leafNode(0, 2, 1, 1))));
    // The complete bytes have to pass first. Otherwise the loop would also succeed with a check
    // that refuses everything.
    QVERIFY(CLayoutBytes::check(bytes));
    // Runs from no bytes up to one byte less than the whole, so cuts inside counts, sizes, length
    // prefixes and records are all tried.
    for (int length = 0; length < bytes.size(); ++length) {
        if (CLayoutBytes::check(bytes.left(length)))
            QFAIL(qPrintable(QStringLiteral("accepted %1 of %2 bytes").arg(length).arg(bytes.size())));
    }
}

} // namespace tst_layoutbytes

using tst_layoutbytes::TestLayoutBytes;

QTEST_GUILESS_MAIN(TestLayoutBytes)
#include "tst_layoutbytes.moc"
