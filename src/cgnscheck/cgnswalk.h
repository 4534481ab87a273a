// CCgnsWalk reads, through the CGNS library, everything of an open CGNS file
// that Orvel's readers look at before they load its data: bases, families,
// zones with their types, sizes, coordinates, solutions and fields, element
// sections, boundary conditions, reference states, gas models and
// convergence histories. The check program runs it on a file in a process of
// its own, so that a library fault the file provokes hits that process and
// not Orvel. Before each part it names what it reads next.
#pragma once

#include <functional>
#include <string>

class CCgnsWalk
{
public:
    // 'stage' is told what the walk reads next; 'fileSize' bounds what the
    // walk itself allocates from counts read from the file.
    CCgnsWalk(int file, long long fileSize, std::function<void(const std::string&)> stage);

    void run();

    // The ZoneType text of the first zone (bases and zones in order) of the
    // file's raw node tree that has one, such as "Structured": what a file
    // the library refuses as a whole still tells. Empty when none can be
    // read.
    static std::string firstRawZoneType(const char* path, long long fileSize);

private:
    void walkBase(int base);
    void walkZone(int base, int zone);
    void walkSections(int base, int zone);
    void walkBoundaries(int base, int zone, int indexDimension);
    // The arrays below the node cg_goto reached, each read as doubles when
    // the program reads it (single values, and one-dimensional histories).
    void walkArrays();
    // The reference state, gas model and convergence history of a base (zone
    // 0) or of a zone.
    void walkStates(int base, int zone);
    // Whether 'count' values of 'bytesEach' bytes can be stored in the file.
    bool fits(long long count, int bytesEach) const;
    void stage(const std::string& what) const { m_stage(what); }

    int m_file;
    long long m_fileSize;
    std::function<void(const std::string&)> m_stage;
};
