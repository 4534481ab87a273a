// Red-black tree over untyped data ordered by a user comparator.

#include "core/binarytree.h"

#include "core/debugger.h"

CBinaryTree::CBinaryTree(ICompare* comparator) : m_pComparator(comparator)
{
    m_sentinel.data = nullptr;
    m_sentinel.color = CTreeNode::Black;
    m_sentinel.parent = m_sentinel.left = m_sentinel.right = nullptr;
}

CBinaryTree::~CBinaryTree()
{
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

void CBinaryTree::fixInsertion(CTreeNode* node)
{
    if (isNil(node))
        return;
    while (node->parent->color == CTreeNode::Red) {
        CTreeNode* grand = node->parent->parent;
        if (node->parent == grand->left) {
            CTreeNode* uncle = grand->right;
            if (uncle->color == CTreeNode::Red) {
                node->parent->color = CTreeNode::Black;
                uncle->color = CTreeNode::Black;
                grand->color = CTreeNode::Red;
                node = grand;
            } else {
                if (node == node->parent->right) {
                    node = node->parent;
                    rotateLeft(node);
                }
                node->parent->color = CTreeNode::Black;
                node->parent->parent->color = CTreeNode::Red;
                rotateRight(node->parent->parent);
            }
        } else {
            CTreeNode* uncle = grand->left;
            if (uncle->color == CTreeNode::Red) {
                node->parent->color = CTreeNode::Black;
                uncle->color = CTreeNode::Black;
                grand->color = CTreeNode::Red;
                node = grand;
            } else {
                if (node == node->parent->left) {
                    node = node->parent;
                    rotateRight(node);
                }
                node->parent->color = CTreeNode::Black;
                node->parent->parent->color = CTreeNode::Red;
                rotateLeft(node->parent->parent);
            }
        }
    }
    m_pRoot->color = CTreeNode::Black;
}

CTreeNode* CBinaryTree::rotateLeft(CTreeNode* node)
{
    if (isNil(node) || isNil(node->right))
        return node;
    CTreeNode* pivot = node->right;
    node->right = pivot->left;
    if (!isNil(pivot->left))
        pivot->left->parent = node;
    pivot->parent = node->parent;
    if (isNil(node->parent))
        m_pRoot = pivot;
    else if (node == node->parent->left)
        node->parent->left = pivot;
    else
        node->parent->right = pivot;
    pivot->left = node;
    node->parent = pivot;
    return pivot;
}

CTreeNode* CBinaryTree::rotateRight(CTreeNode* node)
{
    if (isNil(node) || isNil(node->left))
        return node;
    CTreeNode* pivot = node->left;
    node->left = pivot->right;
    if (!isNil(pivot->right))
        pivot->right->parent = node;
    pivot->parent = node->parent;
    if (isNil(node->parent))
        m_pRoot = pivot;
    else if (node == node->parent->right)
        node->parent->right = pivot;
    else
        node->parent->left = pivot;
    pivot->right = node;
    node->parent = pivot;
    return pivot;
}

void CBinaryTree::deleteData(CTreeNode* node)
{
    if (isNil(node) || !m_pRoot)
        return;
    CTreeNode* z = node;
    CTreeNode* y = (isNil(z->left) || isNil(z->right)) ? z : getMinimum(z->right);
    CTreeNode* x = !isNil(y->left) ? y->left : y->right;

    // Splice y out; x (possibly the sentinel) takes its place.
    x->parent = y->parent;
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
    if (y->color == CTreeNode::Black && m_pRoot)
        fixDeletion(x);
    resetSentinel();

    // y, the node whose datum z now holds, takes z's place in the tree.
    copyNode(y, z);
    if (y != z)
        z->data = nullptr;
    z->parent = z->left = z->right = &m_sentinel;
    freeNode(z);
    resetSentinel();
}

void CBinaryTree::fixDeletion(CTreeNode* x)
{
    if (!x)
        return;
    while (x != m_pRoot && x->color == CTreeNode::Black) {
        CTreeNode* parent = x->parent;
        if (x == parent->left) {
            CTreeNode* sibling = parent->right;
            if (sibling->color == CTreeNode::Red) {
                sibling->color = CTreeNode::Black;
                parent->color = CTreeNode::Red;
                rotateLeft(parent);
                sibling = parent->right;
            }
            if (sibling->left->color == CTreeNode::Black && sibling->right->color == CTreeNode::Black) {
                sibling->color = CTreeNode::Red;
                x = parent;
            } else {
                if (sibling->right->color == CTreeNode::Black) {
                    sibling->left->color = CTreeNode::Black;
                    sibling->color = CTreeNode::Red;
                    rotateRight(sibling);
                    sibling = parent->right;
                }
                sibling->color = parent->color;
                parent->color = CTreeNode::Black;
                sibling->right->color = CTreeNode::Black;
                rotateLeft(parent);
                x = m_pRoot;
            }
        } else {
            CTreeNode* sibling = parent->left;
            if (sibling->color == CTreeNode::Red) {
                sibling->color = CTreeNode::Black;
                parent->color = CTreeNode::Red;
                rotateRight(parent);
                sibling = parent->left;
            }
            if (sibling->right->color == CTreeNode::Black && sibling->left->color == CTreeNode::Black) {
                sibling->color = CTreeNode::Red;
                x = parent;
            } else {
                if (sibling->left->color == CTreeNode::Black) {
                    sibling->right->color = CTreeNode::Black;
                    sibling->color = CTreeNode::Red;
                    rotateLeft(sibling);
                    sibling = parent->left;
                }
                sibling->color = parent->color;
                parent->color = CTreeNode::Black;
                sibling->left->color = CTreeNode::Black;
                rotateRight(parent);
                x = m_pRoot;
            }
        }
    }
    x->color = CTreeNode::Black;
    resetSentinel();
}

CTreeNode* CBinaryTree::getMinimum(CTreeNode* node) const
{
    if (!node)
        return nullptr;
    while (!isNil(node->left))
        node = node->left;
    return node;
}

CTreeNode* CBinaryTree::getMaximum(CTreeNode* node) const
{
    if (!node)
        return nullptr;
    while (!isNil(node->right))
        node = node->right;
    return node;
}

CTreeNode* CBinaryTree::getSuccessor(CTreeNode* node) const
{
    auto* nil = const_cast<CTreeNode*>(&m_sentinel);
    if (isNil(node))
        return nil;
    if (!isNil(node->right))
        return getMinimum(node->right);
    CTreeNode* parent = node->parent;
    while (!isNil(parent) && node == parent->right) {
        node = parent;
        parent = parent->parent;
    }
    return isNil(parent) ? nil : parent;
}

CTreeNode* CBinaryTree::getPredecessor(CTreeNode* node) const
{
    auto* nil = const_cast<CTreeNode*>(&m_sentinel);
    if (isNil(node))
        return nil;
    if (!isNil(node->left))
        return getMaximum(node->left);
    CTreeNode* parent = node->parent;
    while (!isNil(parent) && node == parent->left) {
        node = parent;
        parent = parent->parent;
    }
    return isNil(parent) ? nil : parent;
}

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
