// The local file a download writes: the bytes go to a temporary file beside
// the target, which takes the target's place only when the transfer has
// ended well (commit), so that a failed or cancelled download leaves neither
// a partial file nor a changed target. A target the user may not write is
// refused with the system's reason before a byte arrives, as OpenSSH's sftp
// and the program's own saves refuse it. A target reached through symbolic
// links is written where they lead (the links stay links), and the file
// replaced keeps its mode and owner. One whose new contents must reach
// other names too (hard links), or whose owner this process cannot give to
// a new file, gets them copied into it once the transfer is over. The new
// bytes are on the disk before they take the old ones' place (synced, as
// the program's saves are), and the swap itself is synced before the old
// file goes. A file written over in place goes through CWriteOver: emptied
// first, its whole copy kept and named should the write fail. What
// downloads of the same target left when they were killed or failed stays
// until the next one has put whole bytes in the target. In a folder that
// takes no new file, a target that may be written is written straight
// into, as OpenSSH's sftp writes it. Paths carry their bytes (SftpNameCodec):
// a name that is not UTF-8 is written as it is.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QList>
#include <QSharedPointer>

struct stat;

namespace Ssh {
namespace Internal {

class SftpTargetFile : public QFile
{
    Q_OBJECT
public:
    explicit SftpTargetFile(const QString &targetPath);
    ~SftpTargetFile() override;

    using QFile::open;
    // Opens a new temporary file for writing beside the target. A target
    // that is there but is no regular file (a folder, a device), or that
    // the user may not write, is refused, as is a folder that takes no new
    // file; errorString() says why. fileName() stays the target's.
    bool open(OpenMode mode) override;
    // Closes the temporary file and puts its contents in the target's place;
    // false with the reason in errorString() when that fails (the target
    // then keeps its old contents and the temporary file is removed, unless
    // the message names where the new bytes are).
    bool commit();
    // The files of a folder download that replace old ones are put in
    // place together, so that the syncs of their new bytes wait together
    // (the file system commits them in one go) rather than one after the
    // other, and each folder's swaps reach the disk in one sync of the
    // folder. stage() closes the new copy unsynced, its writing to the disk
    // begun (false with the reason when it was not written whole; a file
    // that commits otherwise, in place or new, commits at once);
    // commitStaged() syncs the files
    // staged, on up to MaxSyncThreads threads, swaps each into its place,
    // syncs their folders and removes the old copies; false for a file with
    // the reason in its errorString().
    static constexpr int MaxSyncThreads = 64;
    bool stage();
    bool isStaged() const { return m_staged; }
    static void commitStaged(const QList<SftpTargetFile *> &files, QList<bool> *done);
    const QString &targetPath() const { return m_targetPath; }
    // Open: whether its bytes are synced before it is done (a file that
    // replaces one, or one written over in place); a new file is left to
    // the system's own writing.
    bool syncsWhenDone() const { return m_replaces || m_direct; }
    // The permission bits a new file (none is replaced) is created with,
    // the umask applied: 0666 unless set before open().
    void setNewFileMode(unsigned mode) { m_newFileMode = mode & 07777; }

    // Removes the temporary files killed downloads of the file at the path
    // left beside it (CTemporaryName's names), unless a live download still
    // writes one.
    static void removeLeftovers(const QString &path);
    // The leftovers of killed downloads in one folder, by the stem of the
    // name of the file each was for (CTemporaryName::stem): read once for
    // the files of a folder download, which would otherwise each read the
    // whole folder again.
    struct FolderScan
    {
        QByteArray folder; // its real path
        QHash<QByteArray, QList<QByteArray>> leftovers;
    };
    static QSharedPointer<const FolderScan> scanFolder(const QString &folder);
    // open() takes the leftovers of a target in that folder from the scan.
    void setFolderScan(const QSharedPointer<const FolderScan> &scan) { m_scan = scan; }

private:
    bool failOpen(const QString &reason);
    void discard();
    void releaseLock();
    bool swapIntoPlace(const QByteArray &temporary);
    enum Copy { Copied, NotCopied, CopyFailed };
    Copy copyIntoPlace(const QByteArray &temporary);
    bool openInPlace(OpenMode mode, const struct stat &target);
    bool commitInPlace();

    static void removeLeftoversAmong(const QByteArray &folder, const QByteArray &targetName,
                                     const QList<QByteArray> &names);

    const QString m_targetPath;
    QSharedPointer<const FolderScan> m_scan;
    // Where the bytes end up: the target, or the file its links lead to.
    QByteArray m_writePath;
    QByteArray m_temporaryPath;
    bool m_replaces = false;
    unsigned m_newFileMode = 0666;
    bool m_inPlace = false;
    // Written straight into the target (a folder that takes no new file).
    bool m_direct = false;
    // What earlier downloads of the target left, removed once this one has
    // put whole bytes in it.
    QList<QByteArray> m_leftovers;
    // The old file's identity, checked again before its contents change.
    quint64 m_device = 0;
    quint64 m_inode = 0;
    // A second descriptor of the temporary file holding its lock, so that
    // the lock outlives the file's close until the file has its name.
    int m_lockFd = -1;
    // Written whole and closed, waiting for commitStaged().
    bool m_staged = false;
};

} // namespace Internal
} // namespace Ssh
