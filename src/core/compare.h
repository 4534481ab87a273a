// The ordering of the data kept in a CBinaryTree, supplied by the tree's user.
#pragma once

class ICompare
{
public:
    virtual ~ICompare() = default;
    // 0 when equal, 1 when the key orders before the node's data (the search
    // goes left), any other value when it orders after (the search goes right).
    virtual int compare(const void* nodeData, const void* key) = 0;
    // Deletes one datum of a tree that owns its data. The tree cannot delete
    // an untyped pointer itself; comparators of owning trees override this.
    virtual void deleteData(void* data) { (void)data; }
};
