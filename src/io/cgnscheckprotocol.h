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
//   exit <text>                the library ended the process itself (it
//                              does when an allocation fails): its last error
//   done                       always last: the verdict is complete
#pragma once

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
    static constexpr const char* kExit = "exit";
    static constexpr const char* kDone = "done";

    // Exit codes besides 0 (a verdict was given).
    static constexpr int kExitUsage = 2;
    static constexpr int kExitOutOfMemory = 3;

    // The longest line either side writes or accepts.
    static constexpr int kMaxLine = 1024;
};
