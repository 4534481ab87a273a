// CCgnsNodeLookup finds the nodes of a CGNS file open at the library's node
// level (cgio) by their paths, as Orvel finds the single arrays it reads:
// each name of the path is looked up below the node before it with the
// library's lookup of a child, and a name that lookup does not find is
// sought among that node's children by their names as the library gives
// them (an HDF5 file keeps a node's name beside the link that leads to it,
// and the inventory's names, read through the library's open, are the
// former). A name may come with its place among the node's children, as the
// check found it: the child there is taken when it has that name (an ADF
// file's lookup by name reads the node's whole table of children, a zone's
// below a base of thousands of zones some hundred microseconds), else the
// name is looked up as above. Each name is looked up once below each node;
// the nodes found stay the object's, for later paths through them, until it
// goes.
//
// The CGNS check program finds the nodes of every path Orvel reads through
// the same code, on the same file, before Orvel does: the library's
// lookups fault on some damaged files (a table of children longer than its
// node says overruns the heap), and they must fault in the check's process.
// Plain C++ without Qt, as the check program links the CGNS library alone.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

class CCgnsNodeLookup
{
public:
    // The least bytes one child node takes in a file: an ADF entry in its
    // parent's table of children has a 32-byte name and a 12-byte disk
    // pointer, an HDF5 link its name and an object header.
    static constexpr long long kLeastChildBytes = 32;

    // 'root' is the file's root node; 'fileBytes' the bytes of the file and
    // of the files its links lead to: a node is never taken to have more
    // children than they can hold.
    CCgnsNodeLookup(int cgio, double root, long long fileBytes);
    // Releases the nodes found.
    ~CCgnsNodeLookup();
    CCgnsNodeLookup(const CCgnsNodeLookup&) = delete;
    CCgnsNodeLookup& operator=(const CCgnsNodeLookup&) = delete;

    // The node at 'path', names from the root separated by '/' (empty ones
    // skipped), the n-th name's place among its parent's children (from 1)
    // 'places[n]' where that is given and not 0; false when a name is not
    // found. The node stays the lookup's: the caller does not release it.
    bool find(const std::string& path, const std::vector<int>& places, double& node);

private:
    bool child(double parent, const std::string& name, int place, double& node);

    int m_cgio;
    double m_root;
    long long m_mostChildren;
    // A name looked up below a node, and the child found, if any.
    struct SStep
    {
        bool looked = false;
        bool found = false;
        double node = 0.0;
    };
    std::map<std::pair<double, std::string>, SStep> m_steps;
    std::vector<double> m_owned;
};
