// CCgnsWalk: the CGNS library calls of Orvel's CGNS readers before a load,
// made once over the whole file.
#include "cgnscheck/cgnswalk.h"

#include "io/cgnscheckprotocol.h"
#include "io/cgnsnodelookup.h"

#include <cgns_io.h>
#include <cgnslib.h>
#include <hdf5.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

using Protocol = SCgnsCheckProtocol;

// An inventory line: the word, the numbers, and the escaped names last.
class CLine
{
public:
    explicit CLine(const char* word) : m_text(word) {}
    // Every number brings its own leading blank, so calls chain without a separator left at the
    // end: the word followed by << 1 << 3 gives "word 1 3". Enumerations of the library and
    // cgsize_t values all come in here, widened to long long.
    CLine& operator<<(long long number)
    {
        m_text += ' ';
        m_text += std::to_string(number);
        return *this;
    }
    CLine& real(double value)
    {
        // Seventeen significant digits bring a double back exactly when it is parsed again. The
        // longest such text, with sign, point and a three-digit exponent, is 24 characters and a
        // blank, well within the 40.
        char text[40];
        std::snprintf(text, sizeof text, " %.17g", value);
        m_text += text;
        return *this;
    }
    CLine& name(const char* name)
    {
        m_text += ' ';
        m_text += Protocol::escape(name);
        return *this;
    }
    const std::string& text() const { return m_text; }

private:
    std::string m_text;
};

// Zone 0 stands for the base itself: (2, 0) gives "base 2" and (2, 5) gives "base 2 zone 5". The
// text is more than wording for a stage, since findArrays groups the arrays by it; all arrays of
// one zone must carry the same text.
std::string place(int base, int zone)
{
    std::string text = "base " + std::to_string(base);
    if (zone > 0)
        text += " zone " + std::to_string(zone);
    return text;
}

// Moves the library's current position, on which calls without a node of their own (cg_rind_read,
// cg_narrays, cg_array_info) then act. A later cg_goto moves it again, so the reads that depend on
// it must follow directly. The index counts from 1 among the nodes of that label.
bool gotoPlace(int file, int base, int zone, const char* label, int index)
{
    if (zone == 0)
        return cg_goto(file, base, label, index, "end") == CG_OK;
    return cg_goto(file, base, "Zone_t", zone, label, index, "end") == CG_OK;
}

constexpr long long kLeastChildBytes = CCgnsNodeLookup::kLeastChildBytes;

// The children of a node in the raw tree that carry the label; never more
// than the file can hold.
std::vector<double> childrenLabelled(int cgio, double parent, const char* label, long long fileSize)
{
    // The nodes returned are open and pass to the caller, which must release each one; those with
    // another label are released here. An empty list means no match as well as a failed call.
    std::vector<double> found;
    int count = 0;
    // The count comes from the file, so it is held against the file's size before anything is
    // allocated from it. At least kLeastChildBytes per child are reckoned.
    if (cgio_number_children(cgio, parent, &count) != CGIO_ERR_NONE || count <= 0
        || count > fileSize / kLeastChildBytes)
        return found;
    std::vector<double> ids(size_t(count), 0.0);
    int got = 0;
    if (cgio_children_ids(cgio, parent, 1, count, &got, ids.data()) != CGIO_ERR_NONE)
        return found;
    // Both limits matter: got tells how many ids were filled in, and count is how many the vector
    // has room for.
    for (int n = 0; n < got && n < count; ++n) {
        char nodeLabel[CGIO_MAX_NAME_LENGTH + 1] = {0};
        if (cgio_get_label(cgio, ids[size_t(n)], nodeLabel) == CGIO_ERR_NONE && std::strcmp(nodeLabel, label) == 0)
            found.push_back(ids[size_t(n)]);
        else
            cgio_release_id(cgio, ids[size_t(n)]);
    }
    return found;
}

// Whether two nodes of an HDF5 file the library opened, each its own
// handle, are the same object of the file: the library's node of an HDF5
// file is the handle of its group, kept in the node's bits. False when that
// cannot be told.
bool sameHdf5Object(double one, double other)
{
    static_assert(sizeof(hid_t) == sizeof(double) && std::is_integral<hid_t>::value, "an HDF5 handle in a node");
    hid_t handles[2];
    // The bits are copied, not the value: a cast from double to hid_t would convert the number and
    // give another handle.
    std::memcpy(&handles[0], &one, sizeof(hid_t));
    std::memcpy(&handles[1], &other, sizeof(hid_t));
#if H5_VERSION_GE(1, 12, 0)
    H5O_info2_t info[2];
#else
    H5O_info_t info[2];
#endif
    for (int n = 0; n < 2; ++n) {
        // H5Iis_valid answers above 0 for a handle in use, 0 for one that is not and below 0 on
        // error, so only a positive answer passes. The object query is then made on open groups
        // alone.
        if (H5Iis_valid(handles[n]) <= 0 || H5Iget_type(handles[n]) != H5I_GROUP)
            return false;
#if H5_VERSION_GE(1, 12, 0)
        if (H5Oget_info3(handles[n], &info[n], H5O_INFO_BASIC) < 0)
            return false;
#else
        if (H5Oget_info2(handles[n], &info[n], H5O_INFO_BASIC) < 0)
            return false;
#endif
    }
#if H5_VERSION_GE(1, 12, 0)
    // Starting at 1 means "different", so equality has to come from the comparison itself. The
    // file numbers are compared first, because a token tells objects apart only within one file.
    int order = 1;
    return info[0].fileno == info[1].fileno && H5Otoken_cmp(handles[0], &info[0].token, &info[1].token, &order) >= 0
           && order == 0;
#else
    // HDF5 before 1.12 has no tokens; there the object's address in its file identifies it.
    return info[0].fileno == info[1].fileno && info[0].addr == info[1].addr;
#endif
}

// The text of a zone's ZoneType node; empty when it cannot be read.
std::string zoneTypeText(int cgio, double zone)
{
    double node = 0.0;
    if (cgio_get_node_id(cgio, zone, "ZoneType", &node) != CGIO_ERR_NONE)
        return std::string();
    std::string text;
    int dims = 0;
    cgsize_t size[12] = {0};
    char type[CGIO_MAX_NAME_LENGTH + 1] = {0};
    // Only a one-dimensional C1 node of 1 to 64 characters is read, which bounds the read to the
    // 65 bytes of the buffer below. Every other shape leaves the text empty.
    if (cgio_get_data_type(cgio, node, type) == CGIO_ERR_NONE && std::strcmp(type, "C1") == 0
        && cgio_get_dimensions(cgio, node, &dims, size) == CGIO_ERR_NONE && dims == 1 && size[0] > 0
        && size[0] <= 64) {
        // Read as stored: ADF reads no data with a conversion, and C1 needs none.
        char stored[65] = {0};
        // Stored text has no terminator, so its length is taken from the dimension and not from a
        // closing zero.
        if (cgio_read_all_data(cgio, node, stored) == CGIO_ERR_NONE)
            text.assign(stored, size_t(size[0]));
    }
    cgio_release_id(cgio, node);
    // Stored names may be padded: " Structured  " comes back as "Structured". Text that is empty
    // or all blanks finds no first character and gives the empty string.
    const size_t begin = text.find_first_not_of(" \t\n\v\f\r");
    const size_t end = text.find_last_not_of(" \t\n\v\f\r");
    return begin == std::string::npos ? std::string() : text.substr(begin, end - begin + 1);
}

} // namespace

std::string CCgnsWalk::firstRawZoneType(const char* path, long long fileSize)
{
    std::string found;
    // Opens the file a second way, at the level of raw nodes, and so needs no file handle of the
    // walk. The handle opened here is closed before returning, also when the root cannot be read.
    int cgio = -1;
    if (cgio_open_file(path, CGIO_MODE_READ, CGIO_FILE_NONE, &cgio) != CGIO_ERR_NONE)
        return found;
    double root = 0.0;
    if (cgio_get_root_id(cgio, &root) == CGIO_ERR_NONE) {
        for (double base : childrenLabelled(cgio, root, "CGNSBase_t", fileSize)) {
            for (double zone : childrenLabelled(cgio, base, "Zone_t", fileSize)) {
                // The loops run on after a text is found, because childrenLabelled handed over
                // open nodes that all have to be released. Only the reading of further zone types
                // stops. A zone without a readable type leaves the text empty, and the next zone
                // is tried.
                if (found.empty())
                    found = zoneTypeText(cgio, zone);
                cgio_release_id(cgio, zone);
            }
            cgio_release_id(cgio, base);
        }
    }
    cgio_close_file(cgio);
    return found;
}

// The file remains the caller's: it has to stay open through run and findArrays, and neither
// closes it.
CCgnsWalk::CCgnsWalk(int file, long long fileSize, Sink stage, Sink record)
    : m_file(file), m_fileSize(fileSize), m_stage(std::move(stage)), m_record(std::move(record))
{
}

bool CCgnsWalk::fits(long long count, int bytesEach) const
{
    // Dividing the file's size avoids a product that could overflow. With 1000 bytes in the file
    // and 4 bytes each, 250 values fit and 251 do not; zero fits and a negative count is refused.
    return count >= 0 && count <= m_fileSize / bytesEach;
}

// Has to come before findArrays, which works on the array list filled here. Each part that cannot
// be read is left out of the inventory, and the walk goes on with what does not depend on it.
void CCgnsWalk::run()
{
    stage("reading the file's version");
    float version = 0;
    cg_version(m_file, &version);
    int bases = 0;
    if (cg_nbases(m_file, &bases) != CG_OK)
        return;
    for (int b = 1; b <= bases; ++b)
        walkBase(b);
}

// Takes the arrays gathered by run, in the order they were gathered. With none gathered there is
// nothing to look up, and the library is not asked for its root.
void CCgnsWalk::findArrays(long long fileBytes)
{
    int cgio = 0;
    double root = 0.0;
    if (m_arrays.empty() || cg_get_cgio(m_file, &cgio) != CG_OK || cg_root_id(m_file, &root) != CG_OK)
        return;
    int storage = 0;
    // When the storage type cannot be told this is false, which only costs speed: the handles are
    // then not compared, and the type and dimensions are read again.
    const bool hdf5 = cgio_get_file_type(cgio, &storage) == CGIO_ERR_NONE && storage == CGIO_FILE_HDF5;
    // The arrays of one place at a time, as a load finds them: the nodes
    // found stay open only while their place's arrays are found (HDF5 keeps
    // what is open in its lists, which grow slow and large at thousands of
    // zones).
    for (size_t first = 0; first < m_arrays.size();) {
        // The reference stays valid through the round because nothing is added to m_arrays here.
        const std::string& place = m_arrays[first].place;
        stage("finding the arrays of " + place);
        CCgnsNodeLookup lookup(cgio, root, fileBytes);
        size_t n = first;
        // Takes the run of neighbours with the same place. If entries 0 to 2 belong to "base 1
        // zone 1" and 3 to 4 to "base 1 zone 2", there are two rounds, with first at 0 and then 3.
        // Entry first always matches itself, so each round advances by at least one and the outer
        // loop ends.
        for (; n < m_arrays.size() && m_arrays[n].place == place; ++n) {
            double node = 0.0;
            char type[CGIO_MAX_DATATYPE_LENGTH + 1] = {0};
            int rank = 0;
            cgsize_t dimensions[CGIO_MAX_DIMENSIONS] = {0};
            // The program reads the data type and dimensions of the node
            // it found: the library's open read those of the array's own
            // node already, which is the same node of an ADF file, and in
            // an HDF5 file another handle of the same object (whose reads
            // take some 40 microseconds an array).
            if (!lookup.find(m_arrays[n].path, m_arrays[n].places, node))
                continue;
            const double read = m_arrays[n].read;
            // A recorded node of 0 means it is not known, as with the convergence histories. It
            // must not reach the handle comparison, and such arrays go on to have their type and
            // dimensions read.
            if (node == read || (hdf5 && read != 0.0 && sameHdf5Object(node, read)))
                continue;
            if (cgio_get_data_type(cgio, node, type) == CGIO_ERR_NONE)
                cgio_get_dimensions(cgio, node, &rank, dimensions);
        }
        first = n;
    }
}

std::vector<int> CCgnsWalk::placesOf(int base, int zone) const
{
    // The list follows the names of a path: first the base's, given as 0, then the zone's place
    // counted from 1. A zone that is the third child of its base gives {0, 3}. The map is filled
    // for ADF files only, so the list is empty for an HDF5 file.
    double node = 0.0;
    if (m_zonePlaces.empty() || cg_zone_id(m_file, base, zone, &node) != CG_OK)
        return {};
    // The key is a node id held in a double and is compared exactly; it is not a measured number
    // that would need a tolerance.
    const auto found = m_zonePlaces.find(node);
    return found == m_zonePlaces.end() ? std::vector<int>() : std::vector<int>{0, found->second};
}

void CCgnsWalk::walkBase(int base)
{
    stage("reading " + place(base, 0));
    char name[64] = {0};
    int cellDimension = 3;
    int physicalDimension = 3;
    if (cg_base_read(m_file, base, name, &cellDimension, &physicalDimension) != CG_OK)
        return;
    // Must be set before walkStates and walkZone, which build the arrays' paths from it.
    m_baseName = name;
    // The places of an ADF file's zones among the base's children, by which
    // the program finds a zone's node (CCgnsNodeLookup).
    m_zonePlaces.clear();
    int cgio = 0;
    int storage = 0;
    double node = 0.0;
    int count = 0;
    // Each condition supplies what the next one needs, and if one fails the map simply stays
    // empty. The zones are then recorded without their place lines, and the rest of the base is
    // walked as usual.
    if (cg_get_cgio(m_file, &cgio) == CG_OK && cgio_get_file_type(cgio, &storage) == CGIO_ERR_NONE
        && storage == CGIO_FILE_ADF && cg_base_id(m_file, base, &node) == CG_OK
        && cgio_number_children(cgio, node, &count) == CGIO_ERR_NONE && count > 0
        && count <= m_fileSize / kLeastChildBytes) {
        std::vector<double> ids(size_t(count), 0.0);
        int got = 0;
        if (cgio_children_ids(cgio, node, 1, count, &got, ids.data()) == CGIO_ERR_NONE)
            for (int n = 0; n < got && n < count; ++n) {
                // Counts all children of the base and not just zones: with one family stored ahead
                // of it, the first zone has place 2. The id is released right after, since only
                // its value serves as the key.
                m_zonePlaces.emplace(ids[size_t(n)], n + 1);
                cgio_release_id(cgio, ids[size_t(n)]);
            }
    }
    record((CLine(Protocol::kBase) << base << cellDimension << physicalDimension).name(name).text());
    stage("reading the families of " + place(base, 0));
    int families = 0;
    if (cg_nfamilies(m_file, base, &families) == CG_OK) {
        for (int f = 1; f <= families; ++f) {
            char family[64] = {0};
            int familyBCs = 0;
            int geometries = 0;
            if (cg_family_read(m_file, base, f, family, &familyBCs, &geometries) != CG_OK)
                continue;
            // Stays -1 when the family has no boundary condition or its first one cannot be read,
            // so the line has the same count of numbers either way. Further conditions of the
            // family are not looked at.
            long long bcType = -1;
            if (familyBCs >= 1) {
                char bcName[64] = {0};
                CGNS_ENUMT(BCType_t) type;
                if (cg_fambc_read(m_file, base, f, 1, bcName, &type) == CG_OK)
                    bcType = type;
            }
            record((CLine(Protocol::kFamily) << base << f << bcType).name(family).text());
        }
    }
    // Base arrays are gathered here, ahead of those of any zone, and so form one unbroken run for
    // findArrays.
    walkStates(base, 0);
    int zones = 0;
    if (cg_nzones(m_file, base, &zones) != CG_OK)
        return;
    for (int z = 1; z <= zones; ++z)
        walkZone(base, z);
}

void CCgnsWalk::walkZone(int base, int zone)
{
    const std::string at = place(base, zone);
    stage("reading " + at);
    CGNS_ENUMT(ZoneType_t) type = CGNS_ENUMV(ZoneTypeNull);
    cg_zone_type(m_file, base, zone, &type);
    int indexDimension = 0;
    cg_index_dim(m_file, base, zone, &indexDimension);
    char name[64] = {0};
    // Nine values hold the vertex, cell and boundary vertex sizes of up to three dimensions. A
    // structured zone of 5 x 4 x 3 vertices gives 5 4 3 4 3 2 0 0 0; an unstructured one fills the
    // first three. Unused values stay zero, and all nine are always written.
    cgsize_t size[9] = {0};
    if (cg_zone_read(m_file, base, zone, name, size) != CG_OK)
        return;
    CLine zoneLine(Protocol::kZone);
    zoneLine << base << zone << type << indexDimension;
    for (cgsize_t value : size)
        zoneLine << value;
    record(zoneLine.name(name).text());
    const std::vector<int> places = placesOf(base, zone);
    if (!places.empty())
        record((CLine(Protocol::kZonePlace) << base << zone << places[1]).text());
    char family[64] = {0};
    if (cg_goto(m_file, base, "Zone_t", zone, "end") == CG_OK)
        cg_famname_read(family);

    stage("reading the coordinates' names of " + at);
    int coordinates = 0;
    if (cg_ncoords(m_file, base, zone, &coordinates) == CG_OK) {
        // The coordinates the library reads are those of "GridCoordinates".
        int grids = 0;
        int rind[6] = {0};
        bool hasGrid = false;
        if (cg_ngrids(m_file, base, zone, &grids) == CG_OK) {
            for (int g = 1; g <= grids; ++g) {
                char grid[64] = {0};
                // The index found by name is kept for the goto below, since a zone may hold
                // several grids and the one wanted need not be the first.
                if (cg_grid_read(m_file, base, zone, g, grid) != CG_OK || std::strcmp(grid, "GridCoordinates") != 0)
                    continue;
                // Without rind planes the read does not return CG_OK. The zeros then written mean
                // "no rind", and they also clear whatever a failed read may have left.
                if (!gotoPlace(m_file, base, zone, "GridCoordinates_t", g) || cg_rind_read(rind) != CG_OK)
                    std::fill(std::begin(rind), std::end(rind), 0);
                CLine gridLine(Protocol::kGrid);
                gridLine << base << zone;
                for (int r : rind)
                    gridLine << r;
                record(gridLine.text());
                hasGrid = true;
                break;
            }
        }
        // Gives, for a base "Base" and a zone "Zone 1", the prefix "/Base/Zone
        // 1/GridCoordinates/", to which each coordinate's name is added.
        const std::string grid = "/" + m_baseName + "/" + name + "/GridCoordinates/";
        for (int c = 1; c <= coordinates; ++c) {
            CGNS_ENUMT(DataType_t) dataType;
            char coordinate[64] = {0};
            if (cg_coord_info(m_file, base, zone, c, &dataType, coordinate) != CG_OK)
                continue;
            record((CLine(Protocol::kCoordinate) << base << zone << c << dataType).name(coordinate).text());
            double read = 0.0;
            // Without a grid line the path would name a node that was not found, so the coordinate
            // is recorded but not put up for lookup. If the library cannot give the node, 0.0
            // marks it as unknown.
            if (hasGrid)
                m_arrays.push_back({at, grid + coordinate, places,
                                    cg_coord_id(m_file, base, zone, c, &read) == CG_OK ? read : 0.0});
        }
    }

    stage("reading the flow solutions of " + at);
    int solutions = 0;
    if (cg_nsols(m_file, base, zone, &solutions) == CG_OK) {
        for (int s = 1; s <= solutions; ++s) {
            char solution[64] = {0};
            CGNS_ENUMT(GridLocation_t) location;
            if (cg_sol_info(m_file, base, zone, s, solution, &location) != CG_OK)
                continue;
            int rind[6] = {0};
            if (!gotoPlace(m_file, base, zone, "FlowSolution_t", s) || cg_rind_read(rind) != CG_OK)
                std::fill(std::begin(rind), std::end(rind), 0);
            CLine solutionLine(Protocol::kSolution);
            solutionLine << base << zone << s << location;
            for (int r : rind)
                solutionLine << r;
            record(solutionLine.name(solution).text());
            int fields = 0;
            // The solution's own line is already recorded at this point, so a solution whose
            // fields cannot be counted still appears in the inventory.
            if (cg_nfields(m_file, base, zone, s, &fields) != CG_OK)
                continue;
            for (int f = 1; f <= fields; ++f) {
                CGNS_ENUMT(DataType_t) dataType;
                char field[64] = {0};
                if (cg_field_info(m_file, base, zone, s, f, &dataType, field) != CG_OK)
                    continue;
                record((CLine(Protocol::kField) << base << zone << s << f << dataType).name(field).text());
                // The program reads the fields of a zone's first solution.
                double read = 0.0;
                // Goes by the library's index and not by what could be read: if solution 1 fails,
                // the fields of solution 2 do not take its place in the lookup.
                if (s == 1)
                    m_arrays.push_back({at, "/" + m_baseName + "/" + name + "/" + solution + "/" + field, places,
                                        cg_field_id(m_file, base, zone, s, f, &read) == CG_OK ? read : 0.0});
            }
        }
    }

    walkSections(base, zone);
    walkBoundaries(base, zone, indexDimension);
    // The histories gathered here carry the same place text as this zone's coordinates and fields,
    // and no other zone's arrays come between. Walking the states of all zones in a pass of their
    // own would break that run in two.
    walkStates(base, zone);
}

void CCgnsWalk::walkSections(int base, int zone)
{
    int sections = 0;
    if (cg_nsections(m_file, base, zone, &sections) != CG_OK)
        return;
    char baseName[64] = {0};
    int baseCells = 0;
    int basePhysical = 0;
    char zoneName[64] = {0};
    cgsize_t zoneSize[9] = {0};
    // The two names serve the path to each section's element list. They are the same for all
    // sections of the zone and so are read once, ahead of the loop.
    cg_base_read(m_file, base, baseName, &baseCells, &basePhysical);
    cg_zone_read(m_file, base, zone, zoneName, zoneSize);
    for (int s = 1; s <= sections; ++s) {
        stage("reading element section " + std::to_string(s) + " of " + place(base, zone));
        char name[64] = {0};
        CGNS_ENUMT(ElementType_t) type;
        cgsize_t first = 0;
        cgsize_t last = 0;
        int boundary = 0;
        int parent = 0;
        if (cg_section_read(m_file, base, zone, s, name, &type, &first, &last, &boundary, &parent) != CG_OK)
            continue;
        cgsize_t dataSize = 0;
        // The data size is asked for every section, but only a MIXED one goes on to have its
        // elements read.
        if (cg_ElementDataSize(m_file, base, zone, s, &dataSize) != CG_OK || type != CGNS_ENUMV(MIXED))
            continue;
        // A MIXED section's first type code, read from the stored list as
        // the readers do, and then the whole list, which they read when
        // that first element is no cell.
        int cgio = 0;
        double root = 0;
        if (cg_get_cgio(m_file, &cgio) == CG_OK && cg_root_id(m_file, &root) == CG_OK) {
            const std::string path =
                std::string("/") + baseName + "/" + zoneName + "/" + name + "/ElementConnectivity";
            double node = 0;
            if (cgio_get_node_id(cgio, root, path.c_str(), &node) == CGIO_ERR_NONE) {
                int dimensions = 0;
                cgsize_t shape[12] = {0};
                cgsize_t code = -1;
                const cgsize_t one = 1;
                // The read below asks for element 1 of dimension 1, so a node of another rank or
                // with no element is passed over. Start, end and stride are all 1 because
                // positions count from 1. An I4 value fits into code whichever width cgsize_t has.
                if (cgio_get_dimensions(cgio, node, &dimensions, shape) == CGIO_ERR_NONE && dimensions == 1
                    && shape[0] >= 1)
                    cgio_read_data_type(cgio, node, &one, &one, &one, "I4", 1, &one, &one, &one, &one, &code);
                cgio_release_id(cgio, node);
            }
        }
        // Offsets number one more than the elements: a section from 1 to 10 has 10 elements and 11
        // offsets, hence last - first + 2. Both counts come from the file and are bounded before
        // the two vectors are allocated.
        if (dataSize <= 0 || !fits(dataSize, 4) || last < first || !fits(last - first + 2, 4))
            continue;
        std::vector<cgsize_t> connectivity(size_t(dataSize), 0);
        std::vector<cgsize_t> offsets(size_t(last - first + 2), 0);
        cg_poly_elements_read(m_file, base, zone, s, connectivity.data(), offsets.data(), nullptr);
    }
}

void CCgnsWalk::walkBoundaries(int base, int zone, int indexDimension)
{
    int bcs = 0;
    if (cg_nbocos(m_file, base, zone, &bcs) != CG_OK)
        return;
    for (int bc = 1; bc <= bcs; ++bc) {
        stage("reading boundary condition " + std::to_string(bc) + " of " + place(base, zone));
        char name[64] = {0};
        CGNS_ENUMT(BCType_t) type;
        CGNS_ENUMT(PointSetType_t) pointSet = CGNS_ENUMV(PointSetTypeNull);
        cgsize_t points = 0;
        int normalIndex[3] = {0, 0, 0};
        cgsize_t normalSize = 0;
        CGNS_ENUMT(DataType_t) normalType;
        int datasets = 0;
        if (cg_boco_info(m_file, base, zone, bc, name, &type, &pointSet, &points, normalIndex, &normalSize,
                         &normalType, &datasets)
            != CG_OK)
            continue;
        CGNS_ENUMT(GridLocation_t) location = CGNS_ENUMV(GridLocationNull);
        cg_boco_gridlocation_read(m_file, base, zone, bc, &location);
        // The readers read element and point ranges only, with the normals
        // the list holds.
        cgsize_t range[6] = {0};
        // Two points of at most three indices are six values, just what range holds; other point
        // sets would not be bounded by it. The normals' count is checked by itself first, so an
        // absurd one is refused before it is tripled.
        if (pointSet == CGNS_ENUMV(PointRange) && points == 2 && indexDimension >= 1 && indexDimension <= 3
            && fits(normalSize, 4) && fits(normalSize * 3, 4)) {
            std::vector<double> normals(size_t(std::max<cgsize_t>(normalSize, 0)) * 3);
            // A failed read may have filled part of the range. It is cleared, and the condition is
            // still recorded, with six zeros in place of its points.
            if (cg_boco_read(m_file, base, zone, bc, range, normals.empty() ? nullptr : normals.data()) != CG_OK)
                std::fill(std::begin(range), std::end(range), 0);
        }
        char family[64] = {0};
        if (cg_goto(m_file, base, "Zone_t", zone, "ZoneBC_t", 1, "BC_t", bc, "end") == CG_OK)
            cg_famname_read(family);
        // A two-dimensional range fills the first four values; the readers
        // take I and J from them and K as 1.
        CLine line(Protocol::kBoundary);
        line << base << zone << bc << type << pointSet << points << normalSize << location;
        for (cgsize_t r : range)
            line << r;
        record(line.name(family).name(name).text());
    }
}

void CCgnsWalk::walkArrays(
    const std::function<std::string(const std::string& name, int type, long long length, double first)>& line)
{
    // Reads from wherever the last cg_goto led, so the caller must have gone to the parent node
    // just before. For the same reason 'line' must not move the position: the next array is read
    // from it after the call.
    int arrays = 0;
    if (cg_narrays(&arrays) != CG_OK)
        return;
    std::vector<std::string> lines;
    for (int a = 1; a <= arrays; ++a) {
        char name[64] = {0};
        CGNS_ENUMT(DataType_t) type;
        int dimension = 0;
        cgsize_t sizes[12] = {0};
        // Arrays of other ranks, empty ones and ones larger than the file could hold are skipped.
        // Those left have at least one value, which makes values[0] below valid.
        if (cg_array_info(a, name, &type, &dimension, sizes) != CG_OK || dimension != 1 || sizes[0] < 1
            || !fits(sizes[0], 4))
            continue;
        std::vector<double> values(size_t(sizes[0]), 0.0);
        if (cg_array_read_as(a, CGNS_ENUMV(RealDouble), values.data()) == CG_OK && line)
            lines.push_back(line(name, type, sizes[0], values[0]));
    }
    // Recording waits until all arrays are read.
    for (const std::string& text : lines)
        if (!text.empty())
            record(text);
}

std::string CCgnsWalk::childName(int base, int zone, const char* label) const
{
    int cgio = 0;
    double node = 0.0;
    if (cg_get_cgio(m_file, &cgio) != CG_OK
        || (zone == 0 ? cg_base_id(m_file, base, &node) : cg_zone_id(m_file, base, zone, &node)) != CG_OK)
        return std::string();
    // A count that is zero, unreadable or too large for the file gives the empty name, which the
    // caller takes as no history to record.
    int count = 0;
    if (cgio_number_children(cgio, node, &count) != CGIO_ERR_NONE || count <= 0
        || count > m_fileSize / kLeastChildBytes)
        return std::string();
    std::vector<double> ids(size_t(count), 0.0);
    int got = 0;
    std::string found;
    if (cgio_children_ids(cgio, node, 1, count, &got, ids.data()) != CGIO_ERR_NONE)
        return found;
    for (int n = 0; n < got && n < count; ++n) {
        char nodeLabel[CGIO_MAX_NAME_LENGTH + 1] = {0};
        char nodeName[CGIO_MAX_NAME_LENGTH + 1] = {0};
        // Testing found first keeps the first match and spares the calls for later children, while
        // the loop still releases every id it was given.
        if (found.empty() && cgio_get_label(cgio, ids[size_t(n)], nodeLabel) == CGIO_ERR_NONE
            && std::strcmp(nodeLabel, label) == 0 && cgio_get_name(cgio, ids[size_t(n)], nodeName) == CGIO_ERR_NONE)
            found = nodeName;
        cgio_release_id(cgio, ids[size_t(n)]);
    }
    return found;
}

void CCgnsWalk::walkStates(int base, int zone)
{
    const std::string at = place(base, zone);
    stage("reading the reference state of " + at);
    if (gotoPlace(m_file, base, zone, "ReferenceState_t", 1)) {
        // The single values, each with the temperature and angle units the
        // readers convert by.
        std::vector<std::pair<std::string, double>> values;
        // The first of two passes: it gathers name and value of the single-valued arrays and
        // returns "" so that nothing is recorded yet. The second pass adds the units, for which
        // the position has to move to each array in turn.
        walkArrays([&values](const std::string& name, int, long long length, double first) {
            if (length == 1)
                values.emplace_back(name, first);
            return std::string();
        });
        int arrays = 0;
        if (gotoPlace(m_file, base, zone, "ReferenceState_t", 1) && cg_narrays(&arrays) == CG_OK) {
            for (int a = 1; a <= arrays; ++a) {
                char name[64] = {0};
                CGNS_ENUMT(DataType_t) type;
                int dimension = 0;
                cgsize_t sizes[12] = {0};
                // Goes back to the reference state on every turn, because the goto below leaves
                // the position at the array itself, where cg_array_info would not find its
                // siblings.
                const bool single = gotoPlace(m_file, base, zone, "ReferenceState_t", 1)
                                    && cg_array_info(a, name, &type, &dimension, sizes) == CG_OK && dimension == 1
                                    && sizes[0] == 1;
                const bool atArray =
                    zone == 0 ? cg_goto(m_file, base, "ReferenceState_t", 1, "DataArray_t", a, "end") == CG_OK
                              : cg_goto(m_file, base, "Zone_t", zone, "ReferenceState_t", 1, "DataArray_t", a,
                                        "end")
                                    == CG_OK;
                CGNS_ENUMT(MassUnits_t) mass;
                CGNS_ENUMT(LengthUnits_t) length;
                CGNS_ENUMT(TimeUnits_t) time;
                CGNS_ENUMT(TemperatureUnits_t) temperature = CGNS_ENUMV(TemperatureUnitsNull);
                CGNS_ENUMT(AngleUnits_t) angle = CGNS_ENUMV(AngleUnitsNull);
                // A failed units read may have set some of the values, so both are put back to
                // null. The state is recorded all the same, with null units.
                if (!atArray || cg_units_read(&mass, &length, &time, &temperature, &angle) != CG_OK) {
                    temperature = CGNS_ENUMV(TemperatureUnitsNull);
                    angle = CGNS_ENUMV(AngleUnitsNull);
                }
                // Finds the value by name and not by index, since the first pass left out longer
                // arrays and those that could not be read. If arrays 1 and 3 are single values,
                // array 3 is the second entry of the list.
                const auto value = std::find_if(values.begin(), values.end(),
                                                [&name](const std::pair<std::string, double>& v) {
                                                    return v.first == name;
                                                });
                if (single && value != values.end())
                    record((CLine(Protocol::kState) << base << zone << temperature << angle)
                               .real(value->second)
                               .name(name)
                               .text());
            }
        }
    }
    stage("reading the gas model of " + at);
    const bool gas = zone == 0
                         ? cg_goto(m_file, base, "FlowEquationSet_t", 1, "GasModel_t", 1, "end") == CG_OK
                         : cg_goto(m_file, base, "Zone_t", zone, "FlowEquationSet_t", 1, "GasModel_t", 1, "end")
                               == CG_OK;
    if (gas)
        walkArrays([base, zone](const std::string& name, int, long long length, double first) {
            // Only single values make a line; a longer array gives "", which walkArrays drops.
            return length == 1 ? (CLine(Protocol::kGas) << base << zone).real(first).name(name.c_str()).text()
                               : std::string();
        });
    stage("reading the convergence history of " + at);
    if (gotoPlace(m_file, base, zone, "ConvergenceHistory_t", 1)) {
        // cg_goto reaches the node by label and index, but a path needs the node's own name, so it
        // is looked up in the raw tree.
        const std::string node = childName(base, zone, "ConvergenceHistory_t");
        if (!node.empty() && gotoPlace(m_file, base, zone, "ConvergenceHistory_t", 1)) {
            record((CLine(Protocol::kHistory) << base << zone).name(node.c_str()).text());
            // Builds "/Base/History/" for a base and "/Base/Zone 1/History/" for a zone, where the
            // last part is the name just found. Each array's name is added to it.
            std::string below = "/" + m_baseName;
            if (zone > 0) {
                char zoneName[64] = {0};
                cgsize_t size[9] = {0};
                cg_zone_read(m_file, base, zone, zoneName, size);
                below += std::string("/") + zoneName;
            }
            below += "/" + node + "/";
            const std::vector<int> places = zone > 0 ? placesOf(base, zone) : std::vector<int>();
            // Does two things for each array read: it returns the inventory line and also puts the
            // array up for findArrays. The captured references are used only during this call,
            // while the strings they name are alive.
            walkArrays([this, base, zone, &at, &below, &places](const std::string& name, int type, long long length, double) {
                m_arrays.push_back({at, below + name, places, 0.0});
                return (CLine(Protocol::kHistoryArray) << base << zone << type << length).name(name.c_str()).text();
            });
        }
    }
}
