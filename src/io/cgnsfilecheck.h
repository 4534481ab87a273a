// CCgnsFileCheck tells from a file's first bytes whether it can be a CGNS
// file at all, without the CGNS library: an HDF5 file carries HDF5's
// signature and a superblock giving the file's end, an ADF file a header of
// fixed layout whose pointers lead to the root node, the file's end and the
// free-chunk table. Files that fail here never reach the library, which
// aborts on some damaged ADF headers, keeps descriptors of files it refuses
// and reads a file cut short until it stops with a read error.
#pragma once

#include <QString>

class CCgnsFileCheck
{
public:
    enum Storage_e
    {
        STORAGE_NONE = 0,  // not a CGNS file, or one damaged (reason says why)
        STORAGE_HDF5 = 1,
        STORAGE_ADF = 2,
    };

    // The storage the file's bytes announce; STORAGE_NONE with the reason in
    // *reason when the path is no regular readable file, when its first bytes
    // fit neither form, or when its header shows it damaged or cut short.
    // For a file that announces CGNS (announcesCgns) the reason says what is
    // wrong with it in its own terms ("the file is cut short: it holds ...");
    // for any other it starts "not a CGNS file: ". *announced tells which.
    static Storage_e inspect(const QString& path, QString* reason = nullptr, bool* announced = nullptr);
    // Whether the file announces a CGNS file: its first bytes are HDF5's
    // signature or an ADF header, also a damaged one (a signature with a
    // byte or two changed, an ADF "what" string or tags mostly there), or
    // its name ends in ".cgns", ".adf" or ".hdf". For an announced file,
    // *damage says what keeps it from the library ("its ADF header is
    // damaged (a tag is missing)", "the file is cut short: it holds 400000
    // bytes where its ADF header describes a file of 1039486 bytes"); empty
    // when its header is sound.
    static bool announcesCgns(const QString& path, QString* damage = nullptr);
};
