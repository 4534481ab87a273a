// CCgnsCheck runs the CGNS check program (orvel_cgnscheck, beside the
// program) on a file and reads its verdict: the CGNS library corrupts memory,
// aborts, hangs or asks for gigabytes on some damaged files, so no file
// reaches the library in Orvel's process before the check program has opened
// it with the same library and read what Orvel's readers read
// (SCgnsCheckProtocol), handing over what it read (CCgnsInventory). The
// check gets a time-out ("Data.CgnsCheckTimeout" seconds, and more for each
// megabyte of the file) and an address-space limit from the file's size; a
// check that crashes, is stopped or gives no verdict condemns the file, one
// cancelled by its caller says nothing about it. Without the check program
// no CGNS file is read at all.
#pragma once

#include "io/cgnsfilecheck.h"
#include "io/cgnsinventory.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class CCgnsCheck
{
public:
    enum Outcome_e
    {
        CHECK_PASSED = 0,     // a complete verdict; the facts below hold
        CHECK_CRASHED,        // ended by a signal (the library's fault)
        CHECK_TIMED_OUT,      // stopped after the time-out
        CHECK_OUT_OF_MEMORY,  // ran out of its memory limit
        CHECK_GAVE_UP,        // the library ended the check itself
        CHECK_NO_VERDICT,     // ended without a complete verdict
        CHECK_MISSING,        // no check program where it belongs
        CHECK_NOT_STARTED,    // the check program could not be started
        CHECK_CANCELLED,      // stopped because its caller asked it to
    };

    struct SResult
    {
        Outcome_e outcome = CHECK_NOT_STARTED;
        // A passed check's facts: HDF5 could not open the file / read its
        // root group (then nothing more was asked), cg_is_cgns's answer,
        // cg_open's refusal with its reason and the first zone type of the
        // raw node tree.
        bool hdf5Unreadable = false;
        bool hdf5NoRoot = false;
        bool isCgns = false;
        bool openRefused = false;
        QString openFault;
        QByteArray zoneType;
        // HDF5 could not release what it had read of the file when the check
        // closed it: its own closing stayed caught on the file's damage (it
        // says so on the standard error), as it would at Orvel's exit.
        bool hdf5Unreleased = false;
        // An ADF file whose node tree's counts of children disagree with
        // their tables: what disagrees (no inventory then).
        QString damage;
        // After a passed walk: the bytes of the file and of the files its
        // links lead to (what counts read from it are measured against), and
        // what the walk read.
        long long bytes = 0;
        std::shared_ptr<const CCgnsInventory> inventory;
        // A failed check: the last thing it said it was doing, the signal or
        // exit code, a line of what it printed or the library's last error,
        // and the limits it ran under.
        QString stage;
        int signal = 0;
        int exitCode = 0;
        QString detail;
        int timeoutSeconds = 0;
        long long memoryMb = 0;
        QString program;
    };

    // Told what the check does now, a few times a second while it runs;
    // answering false stops it (CHECK_CANCELLED).
    using Progress = std::function<bool(const QString& stage)>;

    // Checks the file, whose first bytes announce the storage. Blocks until
    // the check has ended: run it off the GUI thread.
    static SResult run(const QString& path, CCgnsFileCheck::Storage_e storage, const Progress& progress = {});
    // The seconds a check of a file of this size and storage may take:
    // "Data.CgnsCheckTimeout" and more for each megabyte (the library reads
    // an HDF5 file's tree about ten times slower than an ADF file's).
    static int timeoutSeconds(long long fileBytes, CCgnsFileCheck::Storage_e storage);

    // Why a file whose check did not pass is not read, as the words that
    // follow "<file> (taken for a CGNS file): ": that it is damaged and what
    // its check hit, or that the check program is missing. Empty for a
    // passed check.
    static QString refusal(const QString& path, const SResult& result);
    // Why a file whose check passed is not read, in the same words: the
    // library refused to open it ("the file is damaged: the CGNS library
    // stops reading it with "<the library's words>""), its node tree is
    // damaged where the library does not see it, or HDF5 could not read or
    // release it. Empty when the file opens.
    static QString refusal(const SResult& passed);
    // The words of a refusal of the library's open, with its own words last.
    static QString libraryRefusal(const QString& words);
    // "<file> (taken for a CGNS file): <reason>" for a box (CFileRefusal).
    static QString cannotRead(const QString& path, const QString& reason);

    // Where the check program is: ORVEL_CGNS_CHECK_PROGRAM when set (the
    // build's tests name the one in the build folder), else beside the
    // running program.
    static QString programPath();
    // How often this process started the check program.
    static long long runs();
};
