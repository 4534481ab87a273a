// CCgnsFile owns one CGNS file opened for reading and closes it on every way
// out, so that no reader closes a handle it was lent or leaks one it opened.
// Callers hold CGridIO::cgnsIOMutex() around it as around every CGNS call.
//
// Every open of a file by the library passes here. A file whose first bytes
// are no CGNS file's (CCgnsFileCheck) is refused without the library; any
// other reaches the library in this process only after the check program has
// opened it and read what the readers read (CCgnsCheck): a file the check
// finds damaged, or that the library refuses there, is refused with the
// check's reason, and cg_is_cgns's answer comes from the check too. Each
// verdict is kept for as long as the file stays the same (device, inode,
// size, change times), so that a file is checked once per version however
// often it is asked for; what a refused open in this process leaves open
// (the library's handle, HDF5's file) is released at once.
#pragma once

#include "core/readingfile.h"
#include "io/cgnscheck.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

class CCgnsFile
{
public:
    CCgnsFile() = default;
    // Opens the path for reading (see open).
    explicit CCgnsFile(const QString& path);
    ~CCgnsFile();
    CCgnsFile(const CCgnsFile&) = delete;
    CCgnsFile& operator=(const CCgnsFile&) = delete;

    // Closes what is open, then opens the path for reading; false when the
    // file or the library refuses it, with the reason in error().
    bool open(const QString& path);
    bool isOpen() const { return m_file >= 0; }
    // The library's file index; -1 when nothing is open.
    int id() const { return m_file; }
    // Gives the open file up without closing it: the caller closes the index
    // with cg_close. -1 when nothing is open.
    int release();
    // Closes now; false when the library reports a failure (the handle is
    // given up all the same), with the reason in error().
    bool close();
    // The reason of the last failure of open or close.
    QString error() const { return m_error; }
    // Whether the last open refused a file that announces a CGNS file (its
    // name or first bytes, CCgnsFileCheck::announcesCgns): its header shows
    // it damaged or cut short, its check found it damaged, the check program
    // is missing, HDF5 cannot read it or the library refused it; error()
    // says why in the file's terms. A file refused for its first bytes
    // alone that announces nothing (no CGNS file at all) answers false.
    bool refusedAsCgns() const { return m_refusedAsCgns; }
    // The library's cg_is_cgns on a file, as its check asked it (false for a
    // file refused before or by the check); kept with the file's verdict.
    static bool isCgns(const QString& path);
    // Why the present version of a file that announces a CGNS file cannot be
    // opened (as refusedAsCgns and error() after an open), from its verdict
    // (its check, run first when none is kept); empty when the library
    // opened it in its check, and for a file missing or no CGNS file at all.
    static QString refusal(const QString& path);

    // Whether the open file (the library's index) can hold this many values
    // of at least this many bytes each: every count read from a file is
    // checked so before memory is taken for it. An HDF5 file may keep its
    // arrays deflated, which packs at most 1032 values into the bytes of one.
    static bool canHold(int file, long long values, int bytesEach);

    // A file the library opened in its check, as the readers of its nodes
    // take it: what the check read, the bytes of the file and of those its
    // links lead to, and whether it is an HDF5 file. Without an inventory
    // the refusal says why (as error() after an open).
    struct SAdmission
    {
        std::shared_ptr<const CCgnsInventory> inventory;
        long long capacity = 0;
        bool hdf5 = false;
        QString refusal;
        // As canHold for an open file.
        bool canHold(long long values, int bytesEach) const;
    };
    // The admission of the file's present version, checking it first when
    // no verdict on it is kept (locks).
    static SAdmission admission(const QString& path);
    // What the check read of the file's present version; null when the file
    // is refused, with why in *refusal (locks).
    static std::shared_ptr<const CCgnsInventory> inventory(const QString& path, QString* refusal = nullptr);
    // Checks the file's present version unless a verdict on it is kept, as
    // opening it would, but without holding the CGNS mutex while the check
    // runs: the way to check files before they are read, off the GUI thread
    // and with progress (CCgnsCheck::run). False when progress cancelled the
    // check, which then says nothing about the file.
    static bool prepare(const QString& path, const CCgnsCheck::Progress& progress = {});

    // How often this process has handed a path to the library's open.
    static long long libraryOpens();
    // Forgets every file's verdict, so that the next open of each checks it
    // again.
    static void forgetVerdicts();

    // How often the process has asked to open a file here so far, whether
    // or not the library was asked.
    static long long openCount();
    // How often the process has asked for a file's admission (for its
    // inventory or to read its nodes) so far.
    static long long admissionCount();

private:
    int m_file = -1;
    QString m_error;
    // Names the file to an allocation failure that leaves its reader.
    std::optional<CReadingFile> m_reading;
    bool m_refusedAsCgns = false;
};
