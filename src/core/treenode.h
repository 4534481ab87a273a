// One node of a CBinaryTree: the stored datum, its colour and its links.
// Missing children and the root's parent point at the tree's sentinel.
#pragma once

class CTreeNode
{
public:
    static constexpr int Black = 0;
    static constexpr int Red = 1;

    void* data = nullptr;
    int color = Black;
    CTreeNode* parent = nullptr;
    CTreeNode* left = nullptr;
    CTreeNode* right = nullptr;
};
