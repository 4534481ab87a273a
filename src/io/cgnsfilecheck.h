// CCgnsFileCheck tells from a file's first bytes whether it can be a CGNS
// file at all, without the CGNS library: an HDF5 file carries HDF5's
// signature, an ADF file a header of fixed layout whose pointers lead to the
// root node and the free-chunk table. Files that fail here never reach the
// library, which aborts on some damaged ADF headers and keeps descriptors of
// files it refuses.
#pragma once

#include <QString>

class CCgnsFileCheck
{
public:
    enum Storage_e
    {
        STORAGE_NONE = 0,  // not a CGNS file (reason says why)
        STORAGE_HDF5 = 1,
        STORAGE_ADF = 2,
    };

    // The storage the file's bytes announce; STORAGE_NONE with the reason in
    // *reason when the path is no regular readable file or its first bytes
    // fit neither form.
    static Storage_e inspect(const QString& path, QString* reason = nullptr);
    // Whether the file's first bytes announce a CGNS file: HDF5's signature,
    // or the "what" string that opens an ADF header, also of a damaged one.
    // For an announced file, *damage says what keeps an ADF header from the
    // library ("its ADF header is damaged (a tag is missing)"); empty when
    // the header is sound.
    static bool announcesCgns(const QString& path, QString* damage = nullptr);
};
