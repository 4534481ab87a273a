// CAdfTreeCheck reads an ADF file's node tree by hand, from the root node
// down, and tells where a node's count of children disagrees with its table
// of children. The library lists the first entries of a table as many as its
// node counts and reads nothing beyond them: a count made smaller by damage
// (two counts swapped, say) hides whole bases or zones from it without a
// word, and such a file opens and reads as one that holds less. ADF keeps
// the entries in use at the head of the table and marks the others unused,
// so a table and its count tell each other's damage.
#pragma once

#include <string>

class CAdfTreeCheck
{
public:
    // Empty when every node reached agrees with its table; else what
    // disagrees, as the words after "the file is damaged: ".
    static std::string fault(const char* path, long long fileSize);
};
