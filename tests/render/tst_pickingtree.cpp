// Picking items and the picking tree: the items' sides of a split plane, where
// the tree stores items, its summaries, every query form against a brute-force
// scan of random items under random projections, and the quirks its users
// rely on.
#include "core/dmatrix4x4.h"
#include "render/glline.h"
#include "render/glnode.h"
#include "render/glpoint.h"
#include "render/gltriangle.h"
#include "render/intersect.h"

#include <QRandomGenerator>
#include <QSet>
#include <QtTest>

#include <algorithm>
#include <cfloat>
#include <functional>

namespace tst_pickingtree {

using Points = QVector<double>;

namespace {

// The tests don't check pick ids, so every corner of every item shares this one.
const qint64 kPickId[3] = {1, 1, 1};

// The number of coordinates picks the kind: 3 make a point, 6 a segment, and any other count falls
// to the triangle, which reads nine values, so pass exactly 3, 6 or 9. The caller gets a plain
// heap pointer.
CGLItem* makeItem(const Points& p, bool flag = false, qint64 drawableId = 7)
{
    switch (p.size() / 3) {
    case 1:
        return new CGLPoint(drawableId, p.constData(), kPickId, 999999.0, flag);
    case 2:
        return new CGLLine(drawableId, p.constData(), p.constData() + 3, kPickId, kPickId, flag);
    default:
        return new CGLTriangle(drawableId, p.constData(), p.constData() + 3, p.constData() + 6, kPickId, kPickId,
                               kPickId, flag);
    }
}

// The reference filter that the tree's own filtering is measured against. Kinds are bits: 1 for
// points, 2 for segments, 4 for triangles. Mask 6 admits a segment, as 2 & ~6 is 0, and rejects a
// point, as 1 & ~6 is 1.
bool admitted(const CGLItem* item, qint64 mask, bool includeFlagged)
{
    // Tested before the mask, so a negative mask, which admits every kind, still leaves flagged
    // items out unless they are asked for.
    if (item->m_bFlag && !includeFlagged)
        return false;
    return mask < 0 || (item->m_iKind & ~mask) == 0;
}

// The node (searched from root) whose own list holds the item, or null.
const CGLNode* holder(const CGLNode* node, const CGLItem* item)
{
    if (!node)
        return nullptr;
    // The list holds non-const pointers, so the cast only makes the argument fit. Pointers are
    // compared, so an equal item at another address does not count.
    if (node->m_items.contains(const_cast<CGLItem*>(item)))
        return node;
    // Searches all three branches instead of following the split side, so that an item routed to
    // the wrong child is still found where it really is.
    for (const CGLNode* child : {node->m_pLow, node->m_pMiddle, node->m_pHigh}) {
        if (const CGLNode* found = holder(child, item))
            return found;
    }
    return nullptr;
}

// Visits a node before its children, in the order low, middle, high. A null node ends the
// recursion, so callers need not check for missing children.
void forEachNode(const CGLNode* node, const std::function<void(const CGLNode*)>& visit)
{
    if (!node)
        return;
    visit(node);
    forEachNode(node->m_pLow, visit);
    forEachNode(node->m_pMiddle, visit);
    forEachNode(node->m_pHigh, visit);
}

// Random items in a box, a tenth of them flagged.
struct RandomScene
{
    // The seed fixes the whole run: items, projections and pick shapes are drawn in turn from the
    // one generator. Adding, removing or reordering a draw changes everything drawn after it.
    RandomScene(quint32 seed, int count) : random(seed)
    {
        const double extent[3] = {10, 5, 3};
        // Without a near point the spot is uniform in the box. With one, each coordinate moves by
        // at most reach and is then clamped: from x = 9.9 with reach 0.3, a draw giving 10.15
        // becomes 10, so some corners lie exactly on a box face.
        auto inside = [&](double* p, const double* near, double reach) {
            for (int a = 0; a < 3; ++a) {
                const double v = near ? near[a] + reach * (2.0 * random.generateDouble() - 1.0)
                                      : extent[a] * random.generateDouble();
                p[a] = std::min(extent[a], std::max(0.0, v));
            }
        };
        for (int n = 0; n < count; ++n) {
            // One less than the number of corners, not the kind bit of the item: 0 makes a point,
            // 1 a segment and 2 a triangle.
            const int kind = random.bounded(3);
            // Mostly small items, some spanning much of the box.
            const double reach = random.bounded(10) == 0 ? 4.0 : 0.3;
            // Has room for a triangle; only the first 3 * (kind + 1) values are filled and passed
            // on.
            double p[9];
            inside(p, nullptr, 0);
            for (int c = 1; c <= kind; ++c)
                inside(p + 3 * c, p, reach);
            items << makeItem(Points(p, p + 3 * (kind + 1)), random.bounded(10) == 0, n);
        }
        // Starts inside out so that the first corner sets both ends. With no items the box would
        // stay that way, so count must be above zero.
        for (int a = 0; a < 3; ++a) {
            lower[a] = DBL_MAX;
            upper[a] = -DBL_MAX;
        }
        for (const CGLItem* item : qAsConst(items)) {
            // The kind bit 4 has to become three corners, hence the mapping. The same bit selects
            // the cast below, so the two must agree for the reads to stay within the positions of
            // that item.
            const int corners = item->m_iKind == 1 ? 1 : (item->m_iKind == 2 ? 2 : 3);
            const double* p = item->m_iKind == 1 ? static_cast<const CGLPoint*>(item)->m_dPosition
                              : item->m_iKind == 2 ? static_cast<const CGLLine*>(item)->m_dPosition
                                                   : static_cast<const CGLTriangle*>(item)->m_dPosition;
            for (int c = 0; c < corners; ++c) {
                for (int a = 0; a < 3; ++a) {
                    lower[a] = std::min(lower[a], p[3 * c + a]);
                    upper[a] = std::max(upper[a], p[3 * c + a]);
                }
            }
        }
        // The box comes before the items because it sets the split plane they are sorted by. It is
        // the tight box of all corners, so no item sticks out of the root.
        tree.setBounds(lower, upper);
        for (CGLItem* item : qAsConst(items))
            tree.addItem(item);
    }

    // A random affine projection; flat depth keeps every depth equal.
    DMatrix4x4 matrix(bool flatDepth)
    {
        DMatrix4x4 m;
        // Only the first three rows are drawn, from -2 up to 2; the last row keeps its default,
        // which leaves the map affine. With flat depth the third row is zero but for its last
        // entry, so every point maps to depth m(2, 3).
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 4; ++c)
                m(r, c) = (r == 2 && flatDepth && c < 3) ? 0.0 : 4.0 * random.generateDouble() - 2.0;
        }
        return m;
    }

    // A random spot in the projected box and a size from tiny to all of it.
    void shape(const DMatrix4x4& m, double* centre, double& size)
    {
        double lo[2] = {DBL_MAX, DBL_MAX};
        double hi[2] = {-DBL_MAX, -DBL_MAX};
        // The bits of n choose the corner: 4 for x, 2 for y, 1 for z, so n = 5 is upper x, lower
        // y, upper z. An affine map keeps the box within the hull of its eight mapped corners, so
        // lo and hi bound every projected item.
        for (int n = 0; n < 8; ++n) {
            double p[3] = {(n & 4) ? upper[0] : lower[0], (n & 2) ? upper[1] : lower[1],
                           (n & 1) ? upper[2] : lower[2]};
            // Maps in place: p holds the projected corner from here on.
            m.Map(p);
            for (int a = 0; a < 2; ++a) {
                lo[a] = std::min(lo[a], p[a]);
                hi[a] = std::max(hi[a], p[a]);
            }
        }
        for (int a = 0; a < 2; ++a)
            centre[a] = lo[a] + (hi[a] - lo[a]) * random.generateDouble();
        // With flat depth this is the depth of every projected point, so depth adds nothing to a
        // distance from the centre.
        centre[2] = m(2, 3);
        // The exponent runs from 0 down to nearly -3, which spreads sizes evenly over three orders
        // of magnitude. For a projected extent of 40, they range from 40 down to about 0.04.
        size = std::max(hi[0] - lo[0], hi[1] - lo[1]) * std::pow(10.0, -3.0 * random.generateDouble());
    }

    QRandomGenerator random;
    // In order of creation, which is also the drawable id; the tree returns the same items in its
    // own traversal order.
    QVector<CGLItem*> items;
    double lower[3];
    double upper[3];
    CGLNode tree;
};

// Only the first used entries are results. The list may be longer, and what follows is spare room
// or left over from an earlier query.
QVector<CGLItem*> collected(const QVector<CGLItem*>& out, qint64 used)
{
    return out.mid(0, int(used));
}

} // namespace

class TestPickingTree : public QObject
{
    Q_OBJECT

private slots:
    void splitSide_data();
    void splitSide();
    void itemsOnSplitPlanesGoToMiddleChildren();
    void depthAndSummaries();
    void emptyTreeAnswersNothing_data();
    void emptyTreeAnswersNothing();
    void queriesAgreeWithBruteForce_data();
    void queriesAgreeWithBruteForce();
    void wholeNodeInsideAnswersYesWithoutItems();
    void collectingListGrowsAndIsReused();
};

// The side is the first corner's signed distance from the plane if every corner lies strictly on
// one side, and 0 otherwise.
void TestPickingTree::splitSide_data()
{
    QTest::addColumn<Points>("item");
    QTest::addColumn<qint64>("axis");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("side");
    QTest::newRow("point below") << Points{1, 2, 3} << qint64(1) << 2.5 << -0.5;
    QTest::newRow("point above") << Points{1, 2, 3} << qint64(2) << 1.0 << 2.0;
    QTest::newRow("point on the plane") << Points{1, 2, 3} << qint64(0) << 1.0 << 0.0;
    QTest::newRow("segment below") << Points{0, 0, 0, 1, 0, 0} << qint64(0) << 2.0 << -2.0;
    // Tells the first end from the nearest one: 5 - 2 gives 3, while the nearer end would give 1.
    QTest::newRow("segment above, side of its first end") << Points{5, 0, 0, 3, 0, 0} << qint64(0) << 2.0 << 3.0;
    QTest::newRow("segment across") << Points{0, 0, 0, 4, 0, 0} << qint64(0) << 2.0 << 0.0;
    // Touching counts as crossing: the first end is 2 below the plane, yet the result is 0.
    QTest::newRow("segment ending on the plane") << Points{0, 0, 0, 2, 0, 0} << qint64(0) << 2.0 << 0.0;
    QTest::newRow("segment starting on the plane") << Points{2, 0, 0, 5, 0, 0} << qint64(0) << 2.0 << 0.0;
    QTest::newRow("triangle below") << Points{0, 0, 0, 1, 0, 0, 0, 1, 0} << qint64(1) << 3.0 << -3.0;
    QTest::newRow("triangle above") << Points{0, 4, 0, 1, 5, 0, 0, 6, 0} << qint64(1) << 3.0 << 1.0;
    QTest::newRow("triangle across") << Points{0, 0, 0, 1, 5, 0, 0, 1, 0} << qint64(1) << 3.0 << 0.0;
    QTest::newRow("triangle with a corner on the plane") << Points{0, 3, 0, 1, 5, 0, 0, 6, 0} << qint64(1) << 3.0
                                                         << 0.0;
}

void TestPickingTree::splitSide()
{
    QFETCH(Points, item);
    QFETCH(qint64, axis);
    QFETCH(double, value);
    QFETCH(double, side);
    // No tree is involved here, so the test itself frees the item.
    std::unique_ptr<CGLItem> made(makeItem(item));
    // The comparison of doubles is relative, so an expected 0 is met only by an exact zero, not by
    // a tiny remainder.
    QCOMPARE(made->getSplitSide(axis, value), side);
}

void TestPickingTree::itemsOnSplitPlanesGoToMiddleChildren()
{
    CGLNode tree;
    // The box is 4 by 2 by 2, so x is the longest axis and splits at its middle, 2.
    const double lower[3] = {0, 0, 0};
    const double upper[3] = {4, 2, 2};
    tree.setBounds(lower, upper);
    QCOMPARE(tree.m_iSplitAxis, qint64(0));
    QCOMPARE(tree.m_dSplitValue, 2.0);

    CGLItem* onPlane = makeItem({2, 0.5, 0.5});
    CGLItem* touching = makeItem({1, 0.5, 0.5, 2, 1.5, 0.5});
    CGLItem* across = makeItem({1, 0, 0, 3, 0, 0, 3, 1, 0});
    CGLItem* centre = makeItem({2, 1, 1});
    CGLItem* below = makeItem({1, 1, 1});
    for (CGLItem* item : {onPlane, touching, across, centre, below})
        tree.addItem(item);

    QVERIFY(tree.m_pMiddle);
    QVERIFY(tree.m_pLow);
    // Children appear only when an item needs them, and none of the five lies wholly above x = 2.
    QVERIFY(!tree.m_pHigh);
    // Searches the whole middle subtree, since the items sink further along y and z.
    for (CGLItem* item : {onPlane, touching, across, centre})
        QVERIFY(holder(tree.m_pMiddle, item));
    QVERIFY(holder(tree.m_pLow, below));
    // The middle child keeps the box and depth and may no longer split along x.
    const CGLNode* middle = tree.m_pMiddle;
    // Going to a middle child uses up an axis, not a level of depth. Of the two axes left, y and z
    // are both 2 long and the tie goes to y.
    QCOMPARE(middle->m_iDepth, qint64(0));
    QCOMPARE(middle->m_iSplittable[0], qint64(0));
    QCOMPARE(middle->m_iSplitAxis, qint64(1));
    QCOMPARE(middle->m_dBox[3], 4.0);
    // The box centre lies on all three planes: stored where no axis is left.
    const CGLNode* last = holder(&tree, centre);
    QCOMPARE(last, tree.m_pMiddle->m_pMiddle->m_pMiddle);
    QCOMPARE(last->m_iDepth, qint64(0));
    QCOMPARE(last->m_iSplittable[0] + last->m_iSplittable[1] + last->m_iSplittable[2], qint64(0));
    // The low child takes the lower half and splits its longest axis next.
    QCOMPARE(tree.m_pLow->m_dBox[3], 2.0);
    // A half box does count as a level. Its sides are now all 2 long, so the tie goes to x again.
    QCOMPARE(tree.m_pLow->m_iDepth, qint64(1));
    QCOMPARE(tree.m_pLow->m_iSplitAxis, qint64(0));
}

void TestPickingTree::depthAndSummaries()
{
    CGLNode tree;
    const double lower[3] = {0, 0, 0};
    const double upper[3] = {1, 1, 1};
    tree.setBounds(lower, upper);
    // True for a tree without items, so that the first unflagged item can clear it.
    QVERIFY(tree.m_bAllFlagged);
    CGLItem* flaggedPoint = makeItem({0.123, 0.456, 0.789}, true);
    tree.addItem(flaggedPoint);
    QVERIFY(tree.m_bAllFlagged);
    QCOMPARE(tree.m_iKinds, qint64(1));
    // A point off every split plane sinks to depth 10.
    const CGLNode* leaf = holder(&tree, flaggedPoint);
    // The coordinates are no multiples of the box's repeated halves, so no plane on the way down
    // catches the point in a middle child.
    QCOMPARE(leaf->m_iDepth, qint64(10));
    QCOMPARE(leaf->m_iItemCount, qint64(1));
    QCOMPARE(leaf->m_pItemData[0], flaggedPoint);
    tree.addItem(makeItem({0.1, 0.1, 0.1, 0.2, 0.2, 0.2, 0.1, 0.2, 0.1}));
    QVERIFY(!tree.m_bAllFlagged);
    // The union of the kind bits: 1 for the point and 4 for the triangle.
    QCOMPARE(tree.m_iKinds, qint64(5));
    // Every node is in the box of its parent and stores items only at depth
    // 10 or without a splittable axis.
    forEachNode(&tree, [](const CGLNode* node) {
        // A failing check inside the lambda returns from the lambda alone: the failure is recorded
        // and the walk goes on with the next node.
        for (const CGLNode* child : {node->m_pLow, node->m_pMiddle, node->m_pHigh}) {
            if (!child)
                continue;
            for (int a = 0; a < 3; ++a) {
                QVERIFY(child->m_dBox[a] >= node->m_dBox[a]);
                QVERIFY(child->m_dBox[3 + a] <= node->m_dBox[3 + a]);
            }
            // A parent's summary must cover its children's, or a query that skips a node by its
            // kinds would lose items below it.
            QVERIFY((child->m_iKinds & ~node->m_iKinds) == 0);
        }
        if (node->m_iItemCount > 0)
            QVERIFY(node->m_iDepth == 10 || node->m_iSplittable[0] + node->m_iSplittable[1] + node->m_iSplittable[2] == 0);
    });

    tree.clearData();
    QVERIFY(!tree.m_pLow && !tree.m_pMiddle && !tree.m_pHigh);
    QCOMPARE(tree.m_iItemCount, qint64(0));
    QVERIFY(tree.m_bAllFlagged);
    QCOMPARE(tree.m_iKinds, qint64(0));
    // The box and split stay for the next filling.
    QCOMPARE(tree.m_dBox[3], 1.0);
    QCOMPARE(tree.m_dSplitValue, 0.5);
}

void TestPickingTree::emptyTreeAnswersNothing_data()
{
    QTest::addColumn<qint64>("mask");
    QTest::newRow("every kind") << qint64(-1);
    QTest::newRow("points") << qint64(1);
    QTest::newRow("segments and triangles") << qint64(6);
}

void TestPickingTree::emptyTreeAnswersNothing()
{
    QFETCH(qint64, mask);
    // The box is deliberately left unset: queries must also cope with a tree that was only
    // constructed.
    CGLNode tree;
    const DMatrix4x4 identity;
    const double lo[2] = {-10, -10};
    const double hi[2] = {10, 10};
    const double centre[3] = {0, 0, 0};
    QVector<CGLItem*> out;
    qint64 used = 0;
    qint64 filled = 0;
    // The first pass asks a fresh tree, the second one that was filled and cleared. The counters
    // are not reset between them, so an item wrongly collected by any form shows up in used.
    for (int pass = 0; pass < 2; ++pass) {
        QVERIFY(!tree.IsIntersect(identity, lo, hi, mask, false));
        QVERIFY(!tree.Intersect(identity, lo, hi, mask, false));
        tree.Intersect(identity, lo, hi, out, used, filled, mask, false);
        QVERIFY(!tree.IsIntersect(identity, centre, 10.0, mask, false));
        QVERIFY(!tree.Intersect(identity, centre, 10.0, mask, false));
        tree.Intersect(identity, centre, 10.0, out, used, filled, mask, false);
        QVERIFY(!tree.getFirstItem(mask, true));
        tree.appendAllItems(out, used, filled, mask, true);
        QCOMPARE(used, qint64(0));
        // A cleared tree is empty again.
        tree.addItem(makeItem({0, 0, 0}));
        tree.clearData();
    }
}

void TestPickingTree::queriesAgreeWithBruteForce_data()
{
    QTest::addColumn<qint64>("mask");
    QTest::addColumn<bool>("includeFlagged");
    for (qint64 mask : {qint64(-1), qint64(1), qint64(6)}) {
        for (bool flagged : {false, true}) {
            QTest::newRow(qPrintable(QStringLiteral("mask %1, %2").arg(mask).arg(
                              flagged ? QStringLiteral("with flagged items") : QStringLiteral("without flagged items"))))
                << mask << flagged;
        }
    }
}

void TestPickingTree::queriesAgreeWithBruteForce()
{
    QFETCH(qint64, mask);
    QFETCH(bool, includeFlagged);
    // The offset gives each row its own scene: -7 and -6 for mask -1, 7 and 8 for mask 1, 42 and
    // 43 for mask 6.
    RandomScene scene(quint32(20261216 + mask * 7 + (includeFlagged ? 1 : 0)), 10000);

    // Traversal order holds every admitted item once.
    QVector<CGLItem*> order;
    qint64 used = 0;
    qint64 filled = 0;
    scene.tree.appendAllItems(order, used, filled, mask, includeFlagged);
    order = collected(order, used);
    QSet<CGLItem*> admittedSet;
    for (CGLItem* item : qAsConst(scene.items)) {
        if (admitted(item, mask, includeFlagged))
            admittedSet.insert(item);
    }
    // Comparing sizes catches an item listed twice, which the comparison of sets would hide.
    QCOMPARE(order.size(), admittedSet.size());
    QCOMPARE(QSet<CGLItem*>(order.begin(), order.end()), admittedSet);
    QCOMPARE(scene.tree.getFirstItem(mask, includeFlagged), order.value(0, nullptr));
    // With every kind or every flag admitted, a node is only admitted when
    // an item in it is, so the yes-or-no form is exact.
    const bool exactYesOrNo = mask < 0 || includeFlagged;

    int hitQueries = 0;
    int wholeQueries = 0;
    for (int q = 0; q < 160; ++q) {
        // Even queries are rectangles and odd ones circles. Of 160, 80 are rectangles and 40 are
        // circles, all with flat depth; the other 40 circles, where q % 4 is 3, have real depth.
        const bool circle = q % 2 == 1;
        // Circles measure a segment's closest point with depth, the box
        // faces too; with one flat depth both are exact plane tests.
        const bool flatDepth = !circle || q % 4 == 1;
        const DMatrix4x4 m = scene.matrix(flatDepth);
        double centre[3];
        double size;
        scene.shape(m, centre, size);
        const double lo[2] = {centre[0] - size, centre[1] - 0.5 * size};
        const double hi[2] = {centre[0] + size, centre[1] + 0.5 * size};
        // The items take the squared radius by pointer, while the tree takes the plain radius.
        const double squaredRadius = size * size;

        QVector<CGLItem*> brute;
        // Walks the items in traversal order, so the first brute-force hit is also the one the
        // single-item form must return.
        for (CGLItem* item : qAsConst(order)) {
            if (circle ? item->intersectCircle(m, centre, &squaredRadius) : item->intersectRect(m, lo, hi))
                brute << item;
        }
        QVector<CGLItem*> out;
        qint64 hits = 0;
        qint64 length = 0;
        if (circle)
            scene.tree.Intersect(m, centre, size, out, hits, length, mask, includeFlagged);
        else
            scene.tree.Intersect(m, lo, hi, out, hits, length, mask, includeFlagged);
        QCOMPARE(length, qint64(out.size()));
        const QVector<CGLItem*> found = collected(out, hits);
        const QSet<CGLItem*> foundSet(found.begin(), found.end());
        // A smaller set would mean that the tree reported an item twice, for example from two
        // nodes.
        QCOMPARE(foundSet.size(), found.size());
        const QSet<CGLItem*> bruteSet(brute.begin(), brute.end());
        CGLItem* first = circle ? scene.tree.Intersect(m, centre, size, mask, includeFlagged)
                                : scene.tree.Intersect(m, lo, hi, mask, includeFlagged);
        const bool any = circle ? scene.tree.IsIntersect(m, centre, size, mask, includeFlagged)
                                : scene.tree.IsIntersect(m, lo, hi, mask, includeFlagged);
        if (flatDepth) {
            QCOMPARE(foundSet, bruteSet);
            QCOMPARE(first, brute.value(0, nullptr));
        } else {
            // With real depth the tree may miss items that the scan finds, but whatever it returns
            // must be a true hit.
            QVERIFY(bruteSet.contains(foundSet));
            QVERIFY(!first || bruteSet.contains(first));
        }
        // A hit must give yes in every row. The reverse is asked only in the exact rows, because a
        // node's summary can promise an item that the filter rejects.
        if (!brute.isEmpty() && flatDepth)
            QVERIFY(any);
        if (exactYesOrNo && flatDepth)
            QCOMPARE(any, !brute.isEmpty());
        hitQueries += brute.isEmpty() ? 0 : 1;
        // Counts the queries that hit more than half of the admitted items, where whole nodes fall
        // inside the shape.
        wholeQueries += brute.size() * 2 > order.size() ? 1 : 0;
    }
    // The queries covered misses, hits and most of the scene.
    QVERIFY(hitQueries > 40 && hitQueries < 160);
    QVERIFY(wholeQueries > 0);
}

void TestPickingTree::wholeNodeInsideAnswersYesWithoutItems()
{
    CGLNode tree;
    const double lower[3] = {0, 0, 0};
    const double upper[3] = {1, 1, 1};
    tree.setBounds(lower, upper);
    CGLItem* point = makeItem({0.2, 0.2, 0.2});
    CGLItem* triangle = makeItem({0.6, 0.6, 0.6, 0.7, 0.6, 0.6, 0.6, 0.7, 0.6}, true);
    tree.addItem(point);
    tree.addItem(triangle);
    const DMatrix4x4 identity;
    const double lo[2] = {-1, -1};
    const double hi[2] = {2, 2};
    const double centre[3] = {0.5, 0.5, 0};
    // Triangles only, flagged ones skipped: no item qualifies, but the root
    // (triangle kind, not all flagged) lies wholly inside the pick shape.
    QVERIFY(tree.IsIntersect(identity, lo, hi, 4, false));
    // The farthest box corner is about 1.22 from the centre even with depth counted, so radius 2
    // encloses the whole box.
    QVERIFY(tree.IsIntersect(identity, centre, 2.0, 4, false));
    // The forms that return items apply the filter to each one, so the same shape and mask yield
    // nothing here.
    QVERIFY(!tree.Intersect(identity, lo, hi, 4, false));
    QVERIFY(!tree.Intersect(identity, centre, 2.0, 4, false));
    QVector<CGLItem*> out;
    qint64 used = 0;
    qint64 filled = 0;
    tree.Intersect(identity, lo, hi, out, used, filled, 4, false);
    QCOMPARE(used, qint64(0));
    QCOMPARE(tree.Intersect(identity, lo, hi, 4, true), triangle);
    QCOMPARE(tree.Intersect(identity, lo, hi, -1, false), point);
    // A pick shape that only reaches the point's corner of the box tests items.
    const double nearLo[2] = {0.15, 0.15};
    const double nearHi[2] = {0.25, 0.25};
    // The shape cuts through the root, so its summary no longer decides. The triangle starts at
    // 0.6, beyond the shape's edge at 0.25, so even with flagged items admitted the answer is no.
    QVERIFY(!tree.IsIntersect(identity, nearLo, nearHi, 4, true));
    QVERIFY(tree.IsIntersect(identity, nearLo, nearHi, 1, false));
}

void TestPickingTree::collectingListGrowsAndIsReused()
{
    RandomScene scene(7, 500);
    const DMatrix4x4 identity;
    const double lo[2] = {-100, -100};
    const double hi[2] = {100, 100};
    // Starts with three empty slots, fewer than the 500 hits, so the query has to fill those and
    // then grow the list. The filled count must match the list's length on entry.
    QVector<CGLItem*> out(3, nullptr);
    qint64 filled = 3;
    qint64 used = 0;
    scene.tree.Intersect(identity, lo, hi, out, used, filled, -1, true);
    QCOMPARE(used, qint64(500));
    QCOMPARE(filled, qint64(out.size()));
    QVERIFY(filled >= 500);
    const QVector<CGLItem*> all = collected(out, used);
    QCOMPARE(QSet<CGLItem*>(all.begin(), all.end()), QSet<CGLItem*>(scene.items.begin(), scene.items.end()));
    // The next query starts over in the same list.
    const qint64 length = filled;
    // Only the count of results is reset. The filled count keeps describing the list's length,
    // which a smaller query leaves as it is.
    used = 0;
    const double small[2] = {-100, -100};
    const double smallHi[2] = {0.5, 100};
    scene.tree.Intersect(identity, small, smallHi, out, used, filled, 1, true);
    QVERIFY(used > 0 && used < 500);
    QCOMPARE(filled, length);
    // Stops at used: the slots after it still hold items of the first query, segments and
    // triangles among them.
    for (qint64 n = 0; n < used; ++n)
        QCOMPARE(out[int(n)]->m_iKind, qint32(1));
}

} // namespace tst_pickingtree

using tst_pickingtree::TestPickingTree;

// Runs without a GUI application, so the test needs no display.
QTEST_GUILESS_MAIN(TestPickingTree)
#include "tst_pickingtree.moc"
