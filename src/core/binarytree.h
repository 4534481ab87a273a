// A red-black search tree over untyped data pointers, ordered by a comparator
// that the user supplies. Equal keys are kept side by side, so it works as a
// multiset. Not thread-safe.
#pragma once

#include "core/compare.h"
#include "core/treenode.h"

class CBinaryTree
{
public:
    // The tree owns the comparator and deletes it with itself.
    explicit CBinaryTree(ICompare* comparator);
    ~CBinaryTree();
    CBinaryTree(const CBinaryTree&) = delete;
    CBinaryTree& operator=(const CBinaryTree&) = delete;

    // When set, freeing a node deletes its datum through ICompare::deleteData.
    void setOwnsData(bool ownsData) { m_bOwnsData = ownsData; }
    bool ownsData() const { return m_bOwnsData; }

    // Null while the tree is empty.
    CTreeNode* getRoot() const { return m_pRoot; }
    // The shared nil node that stands for every missing child.
    CTreeNode* getSentinel() { return &m_sentinel; }

    // The node whose datum compares equal to the key, or null.
    CTreeNode* getNode(void* key) const;
    // Inserts a node holding the key (after any equal ones); returns the root.
    CTreeNode* insertData(void* key);
    // Removes the node from the tree and frees it.
    void deleteData(CTreeNode* node);

    // Leftmost / rightmost node under the node; null for null.
    CTreeNode* getMinimum(CTreeNode* node) const;
    CTreeNode* getMaximum(CTreeNode* node) const;
    // Next / previous node in order; the sentinel when there is none.
    CTreeNode* getSuccessor(CTreeNode* node) const;
    CTreeNode* getPredecessor(CTreeNode* node) const;

    // ---- Low-level node operations -----------------------------------------
    // Each returns the node that took the argument's place.
    CTreeNode* rotateLeft(CTreeNode* node);
    CTreeNode* rotateRight(CTreeNode* node);
    void fixInsertion(CTreeNode* node);
    void fixDeletion(CTreeNode* node);
    // Moves node `to` into the place of node `from`, taking over its datum,
    // colour, parent, children and the root pointer.
    void copyNode(CTreeNode* to, CTreeNode* from);
    // The two nodes trade places (and data and colours), so the tree's shape
    // and the order of its data stay as they were.
    void swapNode(CTreeNode* a, CTreeNode* b);
    // Frees the node and its whole subtree.
    void freeNode(CTreeNode* node);

private:
    bool isNil(const CTreeNode* node) const { return !node || node == &m_sentinel; }
    // rotateLeft when the flag is set, else rotateRight.
    CTreeNode* rotate(CTreeNode* node, bool left);
    // The node reached going left (when the flag is set) or right as far as
    // possible; null for null.
    CTreeNode* outermost(CTreeNode* node, bool left) const;
    // The previous (when the flag is set) or next node in order; the
    // sentinel when there is none.
    CTreeNode* neighbour(CTreeNode* node, bool before) const;
    void resetSentinel();

    bool m_bOwnsData = false;
    CTreeNode* m_pRoot = nullptr;
    ICompare* m_pComparator = nullptr;
    CTreeNode m_sentinel;
};
