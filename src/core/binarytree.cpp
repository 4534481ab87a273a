// Red-black tree over untyped data ordered by a user comparator.

#include "core/binarytree.h"

#include "core/debugger.h"

// Keeps data pointers in a balanced search tree: a node is linked in or spliced out first, then
// recolouring and rotations work upwards until the root is black, no red node has a red child and
// every path down passes equally many black nodes. A black sentinel ends the branches and serves
// as the root's parent, so the repairs can read a missing relative's colour without a test.
// Deletion lends the sentinel a real parent during its repair and resets it afterwards.
CBinaryTree::CBinaryTree(ICompare* comparator) : m_pComparator(comparator)
{
    m_sentinel.data = nullptr;
    m_sentinel.color = CTreeNode::Black;
    m_sentinel.parent = m_sentinel.left = m_sentinel.right = nullptr;
}

CBinaryTree::~CBinaryTree()
{
    // The nodes go before the comparator, because freeNode calls the comparator to delete owned
    // data.
    freeNode(m_pRoot);
    m_pRoot = nullptr;
    delete m_pComparator;
}

void CBinaryTree::resetSentinel()
{
    m_sentinel.parent = m_sentinel.left = m_sentinel.right = &m_sentinel;
    m_sentinel.color = CTreeNode::Black;
}

CTreeNode* CBinaryTree::getNode(void* key) const
{
    CTreeNode* node = m_pRoot;
    while (!isNil(node)) {
        // Exactly 1 means that the stored datum sorts after the key; any other nonzero result
        // leads right. Among equal data the match met first on the way down is returned, which
        // need not be the first in order.
        const int c = m_pComparator->compare(node->data, key);
        if (c == 0)
            return node;
        node = c == 1 ? node->left : node->right;
    }
    return nullptr;
}

CTreeNode* CBinaryTree::insertData(void* key)
{
    auto* node = new CTreeNode;
    node->data = key;
    node->color = CTreeNode::Red;
    node->left = node->right = &m_sentinel;

    if (!m_pRoot) {
        node->parent = &m_sentinel;
        m_pRoot = node;
    } else {
        CTreeNode* parent = m_pRoot;
        CTreeNode* walk = m_pRoot;
        while (!isNil(walk)) {
            parent = walk;
            // Equal data lead right, so with a single 5 stored, a second 5 becomes its right
            // child.
            walk = m_pComparator->compare(walk->data, key) == 1 ? walk->left : walk->right;
        }
        node->parent = parent;
        if (m_pComparator->compare(parent->data, key) == 1)
            parent->left = node;
        else
            parent->right = node;
    }
    fixInsertion(node);
    return m_pRoot;
}

namespace
{
// A node's child on one side (left when the flag is set) and on the other.
CTreeNode*& child(CTreeNode* node, bool left) { return left ? node->left : node->right; }
} // namespace

void CBinaryTree::fixInsertion(CTreeNode* node)
{
    if (isNil(node))
        return;
    while (node->parent->color == CTreeNode::Red) {
        // A red parent is never the root, so the grandparent is a real node.
        CTreeNode* grand = node->parent->parent;
        // The mirror cases differ only in the side the parent hangs on.
        const bool left = node->parent == grand->left;
        CTreeNode* uncle = child(grand, !left);
        // Recolouring under a red uncle keeps the black counts but may leave a red pair two levels
        // higher, where the loop goes on.
        if (uncle->color == CTreeNode::Red) {
            node->parent->color = CTreeNode::Black;
            uncle->color = CTreeNode::Black;
            grand->color = CTreeNode::Red;
            node = grand;
        } else {
            // An inner node is first turned to the outside. Inserting 1, 3, 2: rotating 3 to the
            // right gives the chain 1, 2, 3, then rotating 1 to the left puts 2 on top.
            if (node == child(node->parent, !left)) {
                node = node->parent;
                rotate(node, left);
            }
            node->parent->color = CTreeNode::Black;
            node->parent->parent->color = CTreeNode::Red;
            rotate(node->parent->parent, !left);
        }
    }
    m_pRoot->color = CTreeNode::Black;
}

CTreeNode* CBinaryTree::rotateLeft(CTreeNode* node) { return rotate(node, true); }

CTreeNode* CBinaryTree::rotateRight(CTreeNode* node) { return rotate(node, false); }

CTreeNode* CBinaryTree::rotate(CTreeNode* node, bool left)
{
    if (isNil(node) || isNil(child(node, !left)))
        return node;
    CTreeNode* pivot = child(node, !left);
    // The pivot's inner subtree sorts between node and pivot, so it can change hands without
    // breaking the order.
    child(node, !left) = child(pivot, left);
    if (!isNil(child(pivot, left)))
        child(pivot, left)->parent = node;
    pivot->parent = node->parent;
    if (isNil(node->parent))
        m_pRoot = pivot;
    else if (node == child(node->parent, left))
        child(node->parent, left) = pivot;
    else
        child(node->parent, !left) = pivot;
    child(pivot, left) = node;
    node->parent = pivot;
    return pivot;
}

void CBinaryTree::deleteData(CTreeNode* node)
{
    if (isNil(node) || !m_pRoot)
        return;
    CTreeNode* z = node;
    // With two children, z stays linked for now and its successor y, which has no left child, is
    // spliced out instead.
    CTreeNode* y = (isNil(z->left) || isNil(z->right)) ? z : getMinimum(z->right);
    CTreeNode* x = !isNil(y->left) ? y->left : y->right;

    // Splice y out; x (possibly the sentinel) takes its place.
    x->parent = y->parent;
    // Even the sentinel has just been given a parent as x, because fixDeletion climbs from x
    // through that link.
    if (isNil(y->parent))
        m_pRoot = isNil(x) ? nullptr : x;
    else if (y == y->parent->left)
        y->parent->left = x;
    else
        y->parent->right = x;

    if (y != z) {
        if (m_bOwnsData)
            m_pComparator->deleteData(z->data);
        z->data = y->data;
    }
    // Losing a black node leaves the paths through x one black short; losing a red one changes no
    // count.
    if (y->color == CTreeNode::Black && m_pRoot)
        fixDeletion(x);
    resetSentinel();

    // y, the node whose datum z now holds, takes z's place in the tree.
    copyNode(y, z);
    // y holds this datum now, so freeNode must not delete it. When y is z, the datum stays for
    // freeNode to delete if the tree owns it.
    if (y != z)
        z->data = nullptr;
    // Nil links keep freeNode from descending into the live tree. The node passed in is the one
    // freed, so pointers to the other nodes stay valid.
    z->parent = z->left = z->right = &m_sentinel;
    freeNode(z);
    resetSentinel();
}

void CBinaryTree::fixDeletion(CTreeNode* x)
{
    if (!x)
        return;
    // The subtree at x is one black short. A red x makes up for it by turning black after the
    // loop; at the root the shortage is the same for all paths and no longer matters.
    while (x != m_pRoot && x->color == CTreeNode::Black) {
        CTreeNode* parent = x->parent;
        // The mirror cases differ only in the side x hangs on.
        const bool left = x == parent->left;
        CTreeNode* sibling = child(parent, !left);
        if (sibling->color == CTreeNode::Red) {
            sibling->color = CTreeNode::Black;
            parent->color = CTreeNode::Red;
            rotate(parent, left);
            sibling = child(parent, !left);
        }
        // Painting the sibling red makes both sides equally short, which passes the shortage up to
        // the parent.
        if (sibling->left->color == CTreeNode::Black && sibling->right->color == CTreeNode::Black) {
            sibling->color = CTreeNode::Red;
            x = parent;
        } else {
            // The last rotation needs a red child on the sibling's far side, so a red near child
            // is rotated there first.
            if (child(sibling, !left)->color == CTreeNode::Black) {
                child(sibling, left)->color = CTreeNode::Black;
                sibling->color = CTreeNode::Red;
                rotate(sibling, !left);
                sibling = child(parent, !left);
            }
            sibling->color = parent->color;
            parent->color = CTreeNode::Black;
            child(sibling, !left)->color = CTreeNode::Black;
            rotate(parent, left);
            // The shortage is settled; moving x to the root ends the loop.
            x = m_pRoot;
        }
    }
    x->color = CTreeNode::Black;
    resetSentinel();
}

CTreeNode* CBinaryTree::getMinimum(CTreeNode* node) const { return outermost(node, true); }

CTreeNode* CBinaryTree::getMaximum(CTreeNode* node) const { return outermost(node, false); }

CTreeNode* CBinaryTree::getSuccessor(CTreeNode* node) const { return neighbour(node, false); }

CTreeNode* CBinaryTree::getPredecessor(CTreeNode* node) const { return neighbour(node, true); }

CTreeNode* CBinaryTree::outermost(CTreeNode* node, bool left) const
{
    if (!node)
        return nullptr;
    while (!isNil(child(node, left)))
        node = child(node, left);
    return node;
}

CTreeNode* CBinaryTree::neighbour(CTreeNode* node, bool before) const
{
    auto* nil = const_cast<CTreeNode*>(&m_sentinel);
    if (isNil(node))
        return nil;
    // Without a subtree on the wanted side, the climb ends at the first ancestor reached from its
    // other side. With 2 above 1 and 3, the successor of 1 is 2, while 3 climbs past the root and
    // yields the sentinel.
    if (!isNil(child(node, before)))
        return outermost(child(node, before), !before);
    CTreeNode* parent = node->parent;
    while (!isNil(parent) && node == child(parent, before)) {
        node = parent;
        parent = parent->parent;
    }
    return isNil(parent) ? nil : parent;
}

// The old links of `to` are overwritten without being detached, so it must already be out of the
// tree; `from` keeps its own links and remains allocated.
void CBinaryTree::copyNode(CTreeNode* to, CTreeNode* from)
{
    if (to == from || !to || !from)
        return;
    if (to == &m_sentinel || from == &m_sentinel) {
        Debugger()->Debug(QStringLiteral("Nil node"), DebugLevelLow, false, false);
        return;
    }
    to->data = from->data;
    to->color = from->color;
    to->parent = from->parent;
    if (!isNil(from->parent)) {
        if (from->parent->left == from)
            from->parent->left = to;
        else
            from->parent->right = to;
    }
    to->left = from->left;
    to->right = from->right;
    if (!isNil(to->left))
        to->left->parent = to;
    if (!isNil(to->right))
        to->right->parent = to;
    if (m_pRoot == from)
        m_pRoot = to;
}

void CBinaryTree::swapNode(CTreeNode* a, CTreeNode* b)
{
    if (a == b || isNil(a) || isNil(b))
        return;
    CTreeNode* const pa = a->parent;
    CTreeNode* const al = a->left;
    CTreeNode* const ar = a->right;
    CTreeNode* const pb = b->parent;
    CTreeNode* const bl = b->left;
    CTreeNode* const br = b->right;
    // Both sides are noted before any link changes: for siblings, writing b into a's slot would
    // falsify a later test of b's side.
    const bool aWasLeft = !isNil(pa) && pa->left == a;
    const bool bWasLeft = !isNil(pb) && pb->left == b;
    // Where a link pointed at one of the pair it must now point at the other.
    const auto other = [&](CTreeNode* n) { return n == a ? b : (n == b ? a : n); };

    if (!isNil(pa) && pa != b)
        (aWasLeft ? pa->left : pa->right) = b;
    if (!isNil(pb) && pb != a)
        (bWasLeft ? pb->left : pb->right) = a;
    for (CTreeNode* child : {al, ar}) {
        if (!isNil(child) && child != b)
            child->parent = b;
    }
    for (CTreeNode* child : {bl, br}) {
        if (!isNil(child) && child != a)
            child->parent = a;
    }

    // Neighbours name each other in the saved links. If b was a's left child, pb is a, and a plain
    // copy would make a its own parent; other() turns it into b.
    a->parent = other(pb);
    a->left = other(bl);
    a->right = other(br);
    b->parent = other(pa);
    b->left = other(al);
    b->right = other(ar);

    if (m_pRoot == a)
        m_pRoot = b;
    else if (m_pRoot == b)
        m_pRoot = a;

    // Each position keeps its datum and colour.
    std::swap(a->data, b->data);
    std::swap(a->color, b->color);
}

// Frees children before their node. The parent's link is not cleared, so the node must be the root
// or already unlinked.
void CBinaryTree::freeNode(CTreeNode* node)
{
    if (isNil(node))
        return;
    freeNode(node->left);
    freeNode(node->right);
    if (m_bOwnsData && node->data)
        m_pComparator->deleteData(node->data);
    if (node == m_pRoot)
        m_pRoot = nullptr;
    delete node;
}
