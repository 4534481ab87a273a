// CCgnsNodeLookup: nodes found by their paths through cgio, name by name.
#include "io/cgnsnodelookup.h"

#include <cgns_io.h>

// Walks a path from the root one name at a time, each step starting from the node the last one
// found. child() remembers its answer for a parent and name, failures included, and found ids stay
// in m_owned until the destructor releases them, so the cgio handle must outlive this object. The
// byte count limits children: 3200 / 32 allows 100, and 0 allows none, leaving only the lookup by
// name.
CCgnsNodeLookup::CCgnsNodeLookup(int cgio, double root, long long fileBytes)
    : m_cgio(cgio), m_root(root), m_mostChildren(fileBytes > 0 ? fileBytes / kLeastChildBytes : 0)
{
}

CCgnsNodeLookup::~CCgnsNodeLookup()
{
    for (double node : m_owned)
        cgio_release_id(m_cgio, node);
}

bool CCgnsNodeLookup::find(const std::string& path, const std::vector<int>& places, double& node)
{
    double parent = m_root;
    bool any = false;
    size_t names = 0;
    size_t begin = 0;
    while (begin <= path.size()) {
        size_t end = path.find('/', begin);
        if (end == std::string::npos)
            end = path.size();
        // Empty names use up no place: "/A//B" takes places[0] for A and places[1] for B, and a
        // path without names returns false.
        if (end > begin) {
            const int place = names < places.size() ? places[names] : 0;
            if (!child(parent, path.substr(begin, end - begin), place, parent))
                return false;
            any = true;
            ++names;
        }
        begin = end + 1;
    }
    node = parent;
    return any;
}

bool CCgnsNodeLookup::child(double parent, const std::string& name, int place, double& node)
{
    SStep& step = m_steps[std::make_pair(parent, name)];
    if (step.looked) {
        node = step.node;
        return step.found;
    }
    step.looked = true;
    double found = 0.0;
    bool got = false;
    int listed = 0;
    if (place > 0 && place <= m_mostChildren
        && cgio_children_ids(m_cgio, parent, place, 1, &listed, &found) == CGIO_ERR_NONE && listed == 1) {
        char stored[CGIO_MAX_NAME_LENGTH + 1] = {0};
        got = cgio_get_name(m_cgio, found, stored) == CGIO_ERR_NONE && name == stored;
        // The place is only a hint, so a child with another name is released before the search by
        // name.
        if (!got)
            cgio_release_id(m_cgio, found);
    }
    if (!got)
        got = cgio_get_node_id(m_cgio, parent, name.c_str(), &found) == CGIO_ERR_NONE;
    int count = 0;
    if (!got && cgio_number_children(m_cgio, parent, &count) == CGIO_ERR_NONE && count > 0
        && count <= m_mostChildren) {
        std::vector<double> ids(size_t(count), 0.0);
        if (cgio_children_ids(m_cgio, parent, 1, count, &listed, ids.data()) == CGIO_ERR_NONE) {
            for (int n = 0; n < listed && n < count; ++n) {
                char stored[CGIO_MAX_NAME_LENGTH + 1] = {0};
                // Once a match is kept, got sends the remaining ids to the release branch.
                if (!got && cgio_get_name(m_cgio, ids[size_t(n)], stored) == CGIO_ERR_NONE && name == stored) {
                    found = ids[size_t(n)];
                    got = true;
                } else {
                    cgio_release_id(m_cgio, ids[size_t(n)]);
                }
            }
        }
    }
    if (!got)
        return false;
    m_owned.push_back(found);
    step.found = true;
    step.node = found;
    node = found;
    return true;
}
