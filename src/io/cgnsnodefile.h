// CCgnsNodeFile opens a CGNS file at the library's node level (cgio) to read
// single arrays by their paths, as named by the file's inventory
// (CCgnsInventory): a load reads the nodes it needs and leaves the rest of
// the file's tree alone, where the library's own open reads every node of
// it. Only a file whose check passed and that the library opened there is
// opened (CCgnsFile::admission); a file changed since is checked again
// first. The object holds the CGNS mutex from open to close, as every call
// into the library must.
//
// A CBatch keeps one handle of a file open while it lives, for the many
// loads of one action (the blocks of a case): each of them borrows it
// instead of opening the file anew. Without a batch every open opens the
// file and every close closes it, so that no file stays open, or locked by
// HDF5 against a writer, beyond the reads.
#pragma once

#include "io/cgnsfile.h"
#include "io/cgnsinventory.h"
#include "io/cgnsnodelookup.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <memory>
#include <mutex>

class CCgnsNodeFile
{
public:
    CCgnsNodeFile() = default;
    ~CCgnsNodeFile();
    CCgnsNodeFile(const CCgnsNodeFile&) = delete;
    CCgnsNodeFile& operator=(const CCgnsNodeFile&) = delete;

    // False, with why in error(), when the file is refused or cannot be
    // opened.
    bool open(const QString& path);
    void close();
    bool isOpen() const { return m_cgio >= 0; }
    QString error() const { return m_error; }
    const CCgnsInventory& inventory() const { return *m_inventory; }

    // Whether the file (with its linked files) can hold this many values of
    // at least this many bytes each (see CCgnsFile::canHold).
    bool canHold(long long values, int bytesEach) const;

    // Reads the whole array at the node path into 'out' as doubles or
    // floats, converted from the stored reals or integers; its dimensions
    // must be 'dimensions'. 'places' are its names' places among their
    // parents' children where the inventory has them
    // (CCgnsInventory::nodePlaces). False, with why in error(), otherwise.
    bool readDoubles(const QByteArray& nodePath, const QVector<long long>& dimensions, double* out,
                     const QVector<int>& places = {});
    bool readFloats(const QByteArray& nodePath, const QVector<long long>& dimensions, float* out,
                    const QVector<int>& places = {});

    // How often a file was opened at the node level so far.
    static long long opens();

    class CBatch
    {
    public:
        explicit CBatch(const QString& path);
        ~CBatch();
        CBatch(const CBatch&) = delete;
        CBatch& operator=(const CBatch&) = delete;

        // Ends the batch on a pool thread while the calling thread waits in
        // its event loop (CTaskRun: paints go on, the user's input is held,
        // the busy window shows the label after a while): the close of the
        // handle frees what the library read of every node of the file,
        // tens of milliseconds for a file of thousands of zones.
        static void endOnPool(std::unique_ptr<CBatch> batch, const QString& label, const QString& cancelText);

    private:
        QString m_path;
    };

private:
    bool read(const QByteArray& nodePath, const QVector<int>& places, const QVector<long long>& dimensions,
              bool wantDouble, void* out);
    // The node at the path, whose names are the library's (CCgnsNodeLookup,
    // as the check program found it); it stays the lookup's.
    bool find(const QByteArray& nodePath, const QVector<int>& places, double& node);
    bool fail(const QString& why);

    std::unique_lock<std::recursive_mutex> m_lock;
    QString m_path;
    int m_cgio = -1;
    bool m_borrowed = false;
    std::shared_ptr<const CCgnsInventory> m_inventory;
    CCgnsFile::SAdmission m_admission;
    std::unique_ptr<CCgnsNodeLookup> m_lookup;
    QString m_error;
};
