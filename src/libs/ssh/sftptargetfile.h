// The local file a download writes: the bytes go to a temporary file beside
// the target, which takes the target's place only when the transfer has
// ended well (commit), so that a failed or cancelled download leaves neither
// a partial file nor a changed target. A target reached through symbolic
// links is written where they lead (the links stay links), and the file
// replaced keeps its mode and owner. One whose new contents must reach
// other names too (hard links), or whose owner this process cannot give to
// a new file, gets them copied into it once the transfer is over. What
// downloads of the same target left when they were killed is removed at the
// next one. Replacing a file costs what writing a new one does: no sync, and
// the new file is swapped in rather than renamed over the old one, which
// some file systems answer by writing the whole new file out before the
// rename returns.
#pragma once

#include <QFile>
#include <QHash>
#include <QSharedPointer>
#include <QStringList>

namespace Ssh {
namespace Internal {

class SftpTargetFile : public QFile
{
    Q_OBJECT
public:
    explicit SftpTargetFile(const QString &targetPath);
    ~SftpTargetFile() override;

    using QFile::open;
    // Opens a new temporary file for writing; fileName() names it from then
    // on. Before, and after a failed open, fileName() is the target's. A
    // target that is there but is no regular file (a folder, a device) is
    // refused.
    bool open(OpenMode mode) override;
    // Closes the temporary file and puts its contents in the target's place;
    // false with the reason in errorString() when that fails (the target
    // then keeps its old contents and the temporary file is removed).
    bool commit();
    const QString &targetPath() const { return m_targetPath; }

    // Removes the temporary files killed downloads of the file at the path
    // left beside it (CTemporaryName's names), unless a live download still
    // writes one.
    static void removeLeftovers(const QString &path);
    // The leftovers of killed downloads in one folder, by the stem of the
    // name of the file each was for (CTemporaryName::stem): read once for the files of a folder download,
    // which would otherwise each read the whole folder again.
    struct FolderScan
    {
        QString folder;
        QHash<QString, QStringList> leftovers;
    };
    static QSharedPointer<const FolderScan> scanFolder(const QString &folder);
    // open() takes the leftovers of a target in that folder from the scan.
    void setFolderScan(const QSharedPointer<const FolderScan> &scan) { m_scan = scan; }
    // A new temporary name beside the file at the path, of the kind
    // removeLeftovers finds (CTemporaryName). Uploads name their temporary
    // files so too.
    static QString temporaryNameFor(const QString &path);

private:
    void discard();
    void releaseLock();
    bool swapIntoPlace(const QString &temporary);
    enum Copy { Copied, NotCopied, CopyFailed };
    Copy copyIntoPlace(const QString &temporary);

    static void removeLeftoversAmong(const QString &folder, const QString &targetName, const QStringList &names);

    const QString m_targetPath;
    QSharedPointer<const FolderScan> m_scan;
    // Where the bytes end up: the target, or the file its links lead to.
    QString m_writePath;
    bool m_replaces = false;
    bool m_inPlace = false;
    // The old file's identity, checked again before its contents change.
    quint64 m_device = 0;
    quint64 m_inode = 0;
    // A second descriptor of the temporary file holding its lock, so that
    // the lock outlives the file's close until the file has its name.
    int m_lockFd = -1;
};

} // namespace Internal
} // namespace Ssh
