// SCgnsCheckProtocol holds the words that the CGNS check program
// (orvel_cgnscheck) and the program that runs it (CCgnsCheck) exchange: its
// arguments, the lines it writes to its standard output and its exit codes.
// Plain C++ without Qt, as the check program links the CGNS library alone.
//
// The check writes one line per fact, each "<word> <text>" and flushed at
// once, so that the line last written tells where a check that dies stopped:
//   orvel_cgnscheck 1          always first
//   stage <what it does now>   before each step that reads the file
//   cgns 0|1                   cg_is_cgns's answer (for a file cg_open took,
//                              from the open file, as cg_is_cgns looks)
//   open ok                    cg_open took the file, the walk follows
//   bytes <count>              after the walk: the bytes of the file and of
//                              the files its links led the library to
//   open refused <reason>      cg_open refused it, with the library's text
//   hdf5 unreadable|noroot     after a refusal: an HDF5 file HDF5 cannot
//                              open / whose root group it cannot read (no
//                              other line follows but done)
//   zonetype <text>            after a refusal: the first zone type of the
//                              raw node tree, when one could be read
//   the inventory (between open ok and bytes): what the walk read through
//   the library, each line the numbers the library gave and the node's name
//   last (names escaped, see escape); numbers are those of the library's
//   own enumerations and counts, bases, zones and the rest counted from 1:
//   base B CELLDIM PHYSDIM NAME
//   family B F BCTYPE NAME     BCTYPE of its first family BC, -1 without one
//   zone B Z TYPE INDEXDIM S1 .. S9 NAME      (its size record)
//   zoneplace B Z PLACE        an ADF file's zone's place among its base's
//                              children (from 1), as the library lists them
//   grid B Z R1 .. R6          the zone has "GridCoordinates", with its rind
//   coord B Z C DATATYPE NAME
//   solution B Z S LOCATION R1 .. R6 NAME     a flow solution with its rind
//   field B Z S F DATATYPE NAME
//   bc B Z K BCTYPE POINTSET POINTS NORMALS LOCATION I1 J1 K1 I2 J2 K2
//      FAMILY NAME             the range only when read (else zeros), the
//                              family escaped as "-" when it has none
//   state B Z TEMPUNIT ANGLEUNIT VALUE NAME   one value of the reference
//                              state of a base (Z 0) or zone
//   gas B Z VALUE NAME         one value of the gas model
//   history B Z NAME           the convergence history node, then its arrays:
//   historyarray B Z DATATYPE LENGTH NAME
//   damaged <text>             after open ok, for an ADF file: a node's
//                              count of children disagrees with its table
//                              of children (CAdfTreeCheck), in these words;
//                              no inventory follows
//   exit <text>                the library ended the process itself (it
//                              does when an allocation fails): its last error
//   done                       always last: the verdict is complete
// Before done the check closes HDF5 for an HDF5 file: HDF5's own word that
// it could not release what it read ("infinite loop closing library") on
// the standard error refuses the file.
#pragma once

#include <string>

struct SCgnsCheckProtocol
{
    // The program's file name, beside the main program.
    static constexpr const char* kProgramName = "orvel_cgnscheck";
    static constexpr const char* kHeader = "orvel_cgnscheck 1";

    // Arguments: --storage adf|hdf5, --memory-mb N (the address-space limit
    // the check sets on itself), then the file.
    static constexpr const char* kStorageOption = "--storage";
    static constexpr const char* kMemoryOption = "--memory-mb";

    static constexpr const char* kStage = "stage";
    static constexpr const char* kHdf5 = "hdf5";
    static constexpr const char* kHdf5Unreadable = "unreadable";
    static constexpr const char* kHdf5NoRoot = "noroot";
    static constexpr const char* kCgns = "cgns";
    static constexpr const char* kOpen = "open";
    static constexpr const char* kOpenOk = "ok";
    static constexpr const char* kOpenRefused = "refused";
    static constexpr const char* kBytes = "bytes";
    static constexpr const char* kZoneType = "zonetype";
    static constexpr const char* kDamaged = "damaged";
    static constexpr const char* kExit = "exit";
    static constexpr const char* kDone = "done";

    static constexpr const char* kBase = "base";
    static constexpr const char* kFamily = "family";
    static constexpr const char* kZone = "zone";
    static constexpr const char* kZonePlace = "zoneplace";
    static constexpr const char* kGrid = "grid";
    static constexpr const char* kCoordinate = "coord";
    static constexpr const char* kSolution = "solution";
    static constexpr const char* kField = "field";
    static constexpr const char* kBoundary = "bc";
    static constexpr const char* kState = "state";
    static constexpr const char* kGas = "gas";
    static constexpr const char* kHistory = "history";
    static constexpr const char* kHistoryArray = "historyarray";
    // A name that is empty.
    static constexpr const char* kNoName = "-";

    // Exit codes besides 0 (a verdict was given).
    static constexpr int kExitUsage = 2;
    static constexpr int kExitOutOfMemory = 3;

    // The longest line either side writes or accepts.
    static constexpr int kMaxLine = 1024;

    // A node name as one word: bytes below '!', above '~', '%' and a lone
    // "-" are written as %XX; an empty name as kNoName.
    static std::string escape(const std::string& name)
    {
        if (name.empty())
            return kNoName;
        static const char digits[] = "0123456789ABCDEF";
        std::string out;
        for (const char c : name) {
            const unsigned char u = static_cast<unsigned char>(c);
            if (u <= ' ' || u > '~' || c == '%' || (c == '-' && name.size() == 1)) {
                out += '%';
                out += digits[u >> 4];
                out += digits[u & 15];
            } else {
                out += c;
            }
        }
        return out;
    }
    // The name escape wrote; false for a word escape cannot have written.
    static bool unescape(const std::string& word, std::string& name)
    {
        name.clear();
        if (word == kNoName)
            return true;
        for (size_t n = 0; n < word.size(); ++n) {
            if (word[n] != '%') {
                name += word[n];
                continue;
            }
            if (n + 2 >= word.size())
                return false;
            const int high = hexDigit(word[n + 1]);
            const int low = hexDigit(word[n + 2]);
            if (high < 0 || low < 0)
                return false;
            name += static_cast<char>(high * 16 + low);
            n += 2;
        }
        return !name.empty();
    }

private:
    static int hexDigit(char c)
    {
        return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    }
};
