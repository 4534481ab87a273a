// CWriteOver writes a file over in place from its whole new copy beside it,
// for a file a rename would not keep as it is (one with other hard links,
// one whose owner a new file cannot get): the case saves, the downloads and,
// by the same rules over SFTP, the uploads. Room for the new bytes is taken
// first where the file system can, so that a full disk fails while every old
// byte is still there; the file is emptied before the first new byte, so
// that a write cut short (a kill, a power cut) leaves a file that is visibly
// short, never one at its old size with old bytes after the new; a small
// file goes in one write, so that a reader polling it meets the old bytes,
// none or the new, never a mixture. The whole copy stays until the target
// holds all of it; after a failure its name is given with the target's, and
// it stays until a later write of the same file has put whole bytes there.
#pragma once

#include <QString>
#include <QtGlobal>

class CWriteOver
{
public:
    // Files up to this size go in one write.
    static constexpr qint64 OneWriteBytes = qint64(1) << 20;

    // Takes room for size bytes in the file open for writing at fd, its
    // contents unchanged; 0, or the system's error (a file system that
    // cannot reserve room is not one).
    static int reserve(int fd, qint64 size);
    // Empties the file open for writing at fd and takes room for size
    // bytes in it (taken before as well, so that a full disk fails while
    // the old bytes are there); 0, or the system's error.
    static int empty(int fd, qint64 size);
    // Writes the size bytes of the whole copy open for reading at copyFd
    // over the file open for writing at targetFd: room taken, the file
    // emptied, room taken again (emptying gives it back), the bytes
    // written from the start and synced. 0, or the system's error of the
    // first failure; the copy is left as it is.
    static int write(int copyFd, qint64 size, int targetFd);

    // What a failure adds to its reason: where the whole new contents are
    // ("No space left on device; the whole new file is kept in \"…\"").
    static QString keptText(const QString& reason, const QString& copyPath);

    // A seam for tests: called with the bytes written so far before each
    // piece of a write over a file; empty: none.
    using Progress = void (*)(qint64 written, qint64 size);
    static void setProgressSeam(Progress progress);
};
