// CCgnsWalk reads, through the CGNS library, everything of an open CGNS file
// that Orvel's readers look at before they load its data: bases, families,
// zones with their types, sizes, coordinates, solutions and fields, element
// sections, boundary conditions, reference states, gas models and
// convergence histories. The check program runs it on a file in a process of
// its own, so that a library fault the file provokes hits that process and
// not Orvel. Before each part it names what it reads next, and it records
// what it read as the inventory lines of SCgnsCheckProtocol, which Orvel's
// readers then take instead of opening the file's whole tree again.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

class CCgnsWalk
{
public:
    using Sink = std::function<void(const std::string&)>;

    // 'stage' is told what the walk reads next, 'record' each inventory
    // line; 'fileSize' bounds what the walk itself allocates from counts
    // read from the file.
    CCgnsWalk(int file, long long fileSize, Sink stage, Sink record);

    void run();
    // Then the nodes of the arrays Orvel reads by their paths (coordinates,
    // the first flow solution's fields, convergence histories) found as
    // Orvel finds them (CCgnsNodeLookup), with their data types and
    // dimensions; 'fileBytes' as the check reports them.
    void findArrays(long long fileBytes);

    // The ZoneType text of the first zone (bases and zones in order) of the
    // file's raw node tree that has one, such as "Structured": what a file
    // the library refuses as a whole still tells. Empty when none can be
    // read.
    static std::string firstRawZoneType(const char* path, long long fileSize);

private:
    void walkBase(int base);
    // The places of the names of a path to the zone's arrays among their
    // parents' children, as the zone's place line gives them.
    std::vector<int> placesOf(int base, int zone) const;
    void walkZone(int base, int zone);
    void walkSections(int base, int zone);
    void walkBoundaries(int base, int zone, int indexDimension);
    // The arrays below the node cg_goto reached, each read as doubles when
    // the program reads it (single values, and one-dimensional histories);
    // 'line' words the inventory line of each array read ("" for none).
    void walkArrays(const std::function<std::string(const std::string& name, int type, long long length,
                                                    double first)>& line);
    // The reference state, gas model and convergence history of a base (zone
    // 0) or of a zone.
    void walkStates(int base, int zone);
    // The name of the first child labelled 'label' of a base (zone 0) or
    // zone, as the library's node tree holds it; empty when none is found.
    std::string childName(int base, int zone, const char* label) const;
    // Whether 'count' values of 'bytesEach' bytes can be stored in the file.
    bool fits(long long count, int bytesEach) const;
    void stage(const std::string& what) const { m_stage(what); }
    void record(const std::string& line) const { m_record(line); }

    // The path of an array Orvel may read with its names' places among
    // their parents' children where the inventory gives them, the place
    // (zone or base) it belongs to and the node the library's open read it
    // from (0 when not known).
    struct SArray
    {
        std::string place;
        std::string path;
        std::vector<int> places;
        double read;
    };

    int m_file;
    long long m_fileSize;
    std::string m_baseName;
    // An ADF file's zones of the base walked now, each node's place among
    // the base's children.
    std::map<double, int> m_zonePlaces;
    std::vector<SArray> m_arrays;
    Sink m_stage;
    Sink m_record;
};
