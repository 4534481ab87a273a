// The records of the jobs queued on an SFTP channel, from the queueing to
// the last reply: what each job works on, the first request it sends, the
// state of its remote handle, the progress of a transfer and the directory
// job it belongs to. Shared through QSharedPointer by the channel's job table,
// the directory jobs' collections and a transfer's outstanding requests.
#pragma once

#include "sftprequestpacket.h"

#include <QIODevice>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QSharedPointer>

namespace Ssh {
namespace Internal {

enum SftpOperationKind {
    KindStatFile = 0,
    KindListDir = 1,
    KindMakeDir = 2,
    KindRmDir = 3,
    KindRm = 4,
    KindRename = 5,
    KindCreateLink = 6,
    KindCreateFile = 7,
    KindDownload = 8,
    KindUploadFile = 9
};

enum SftpHandleState {
    SftpHandleInactive = 0,
    SftpHandleOpenRequested = 1,
    SftpHandleOpen = 2,
    SftpHandleCloseRequested = 3
};

class SftpUploadFile;
class SftpMakeDir;
class SftpListDir;
class SftpDownload;

struct SftpDirPair
{
    QString localDir;
    QString remoteDir;
};

// A directory upload: the id the caller holds for the whole tree.
class SftpUploadDir
{
public:
    explicit SftpUploadDir(SftpJobId id) : jobId(id) {}
    void setFailed()
    {
        failed = true;
        pendingUploads.clear();
        pendingMkdirs.clear();
    }

    const SftpJobId jobId;
    bool failed = false;
    QList<QSharedPointer<SftpUploadFile>> pendingUploads;
    QHash<QSharedPointer<SftpMakeDir>, SftpDirPair> pendingMkdirs;
    // Canonical paths of the local directories entered, so that a link
    // loop ends.
    QSet<QString> visitedDirs;
};

// A directory download: the id the caller holds for the whole tree.
class SftpDownloadDir
{
public:
    SftpDownloadDir(SftpJobId id, SftpOverwriteMode m) : jobId(id), mode(m) {}
    void setFailed()
    {
        failed = true;
        pendingDownloads.clear();
        pendingListings.clear();
    }

    const SftpJobId jobId;
    bool failed = false;
    const SftpOverwriteMode mode;
    QList<QSharedPointer<SftpDownload>> pendingDownloads;
    QHash<QSharedPointer<SftpListDir>, SftpDirPair> pendingListings;
    // The entries not copied, neither files nor folders: each remote path
    // with its kind.
    QStringList skipped;
};

class AbstractSftpOperation
{
public:
    typedef QSharedPointer<AbstractSftpOperation> Ptr;

    explicit AbstractSftpOperation(SftpJobId id) : jobId(id) {}
    virtual ~AbstractSftpOperation();
    virtual SftpOperationKind kind() const = 0;
    virtual SftpRequestPacket &buildFirstRequest(SftpRequestPacket &packet) = 0;

    const SftpJobId jobId;

private:
    Q_DISABLE_COPY(AbstractSftpOperation)
};

class SftpStatFile : public AbstractSftpOperation
{
public:
    SftpStatFile(SftpJobId id, const QString &p) : AbstractSftpOperation(id), path(p) {}
    SftpOperationKind kind() const override { return KindStatFile; }
    SftpRequestPacket &buildFirstRequest(SftpRequestPacket &packet) override;
    const QString path;
};

class SftpMakeDir : public AbstractSftpOperation
{
public:
    SftpMakeDir(SftpJobId id, const QString &path, const QSharedPointer<SftpUploadDir> &parent)
        : AbstractSftpOperation(id), parentDirJob(parent), remoteDir(path) {}
    SftpOperationKind kind() const override { return KindMakeDir; }
    SftpRequestPacket &buildFirstRequest(SftpRequestPacket &packet) override;
    const QSharedPointer<SftpUploadDir> parentDirJob;
    const QString remoteDir;
};

class SftpRmDir : public AbstractSftpOperation
{
public:
    SftpRmDir(SftpJobId id, const QString &p) : AbstractSftpOperation(id), path(p) {}
    SftpOperationKind kind() const override { return KindRmDir; }
    SftpRequestPacket &buildFirstRequest(SftpRequestPacket &packet) override;
    const QString path;
};

class SftpRm : public AbstractSftpOperation
{
public:
    SftpRm(SftpJobId id, const QString &p) : AbstractSftpOperation(id), path(p) {}
    SftpOperationKind kind() const override { return KindRm; }
    SftpRequestPacket &buildFirstRequest(SftpRequestPacket &packet) override;
    const QString path;
};

class SftpRename : public AbstractSftpOperation
{
public:
    SftpRename(SftpJobId id, const QString &oldP, const QString &newP)
        : AbstractSftpOperation(id), oldPath(oldP), newPath(newP) {}
    SftpOperationKind kind() const override { return KindRename; }
    SftpRequestPacket &buildFirstRequest(SftpRequestPacket &packet) override;
    const QString oldPath;
    const QString newPath;
};

class SftpCreateLink : public AbstractSftpOperation
{
public:
    SftpCreateLink(SftpJobId id, const QString &link, const QString &target)
        : AbstractSftpOperation(id), linkPath(link), targetPath(target) {}
    SftpOperationKind kind() const override { return KindCreateLink; }
    SftpRequestPacket &buildFirstRequest(SftpRequestPacket &packet) override;
    const QString linkPath;
    const QString targetPath;
};

class AbstractSftpOperationWithHandle : public AbstractSftpOperation
{
public:
    AbstractSftpOperationWithHandle(SftpJobId id, const QString &path)
        : AbstractSftpOperation(id), remotePath(path) {}
    ~AbstractSftpOperationWithHandle() override;

    const QString remotePath;
    QByteArray handle;
    SftpHandleState handleState = SftpHandleInactive;
    bool failed = false;
    // Entries of the channel's job table that lead here.
    int tableEntries = 0;
    // A child of a directory job that counts against the channel's bound on
    // open files, from its start until its last table entry is gone.
    bool holdsTreeSlot = false;
};

class SftpListDir : public AbstractSftpOperationWithHandle
{
public:
    SftpListDir(SftpJobId id, const QString &path, const QSharedPointer<SftpDownloadDir> &parent)
        : AbstractSftpOperationWithHandle(id, path), parentDirJob(parent) {}
    SftpOperationKind kind() const override { return KindListDir; }
    SftpRequestPacket &buildFirstRequest(SftpRequestPacket &packet) override;
    const QSharedPointer<SftpDownloadDir> parentDirJob;
};

class SftpCreateFile : public AbstractSftpOperationWithHandle
{
public:
    SftpCreateFile(SftpJobId id, const QString &path, SftpOverwriteMode m)
        : AbstractSftpOperationWithHandle(id, path), mode(m) {}
    SftpOperationKind kind() const override { return KindCreateFile; }
    SftpRequestPacket &buildFirstRequest(SftpRequestPacket &packet) override;
    const SftpOverwriteMode mode;
};

class AbstractSftpTransfer : public AbstractSftpOperationWithHandle
{
public:
    // Requests in flight when a transfer starts, and the most it grows to.
    static const int InitialParallelRequests = 10;
    static const int MaxParallelRequests = 64;

    AbstractSftpTransfer(SftpJobId id, const QString &path, const QSharedPointer<QIODevice> &device)
        : AbstractSftpOperationWithHandle(id, path), localDevice(device) {}
    ~AbstractSftpTransfer() override;
    void computeParallelRequests(quint32 chunkSize);

    const QSharedPointer<QIODevice> localDevice;
    quint64 fileSize = 0;
    quint64 offset = 0;
    int parallelRequests = 0;
    bool statPending = false;
    // The length of each read and write, set when the transfer starts.
    quint32 chunkSize = SftpMaxChunkSize;
    // The bytes each outstanding read asked for or write carries (a short
    // read reply is followed by a read of the rest of its chunk).
    QHash<quint32, quint32> requestLengths;
};

class SftpDownload : public AbstractSftpTransfer
{
public:
    SftpDownload(SftpJobId id, const QString &path, const QSharedPointer<QIODevice> &device,
                 SftpOverwriteMode m, const QSharedPointer<SftpDownloadDir> &parent)
        : AbstractSftpTransfer(id, path, device), mode(m), parentDirJob(parent) {}
    SftpOperationKind kind() const override { return KindDownload; }
    SftpRequestPacket &buildFirstRequest(SftpRequestPacket &packet) override;

    QHash<quint32, quint64> requestOffsets;
    SftpJobId lastRequestId = 0;
    const SftpOverwriteMode mode;
    const QSharedPointer<SftpDownloadDir> parentDirJob;
    // Where an appending download's remote byte 0 goes in the local file.
    quint64 localBase = 0;
};

class SftpUploadFile : public AbstractSftpTransfer
{
public:
    SftpUploadFile(SftpJobId id, const QString &path, const QSharedPointer<QIODevice> &device,
                   SftpOverwriteMode m, const QSharedPointer<SftpUploadDir> &parent);
    SftpOperationKind kind() const override { return KindUploadFile; }
    SftpRequestPacket &buildFirstRequest(SftpRequestPacket &packet) override;
    // The mode bits sent with the open request.
    static int permissionsOf(const QIODevice *device);

    // An overwriting upload is written under a temporary name beside the
    // file it replaces and renamed over it once whole, so that no reader
    // ever sees it half written and a failed upload leaves the old file.
    // The steps around the transfer, in their order:
    enum ReplaceStep {
        ReplaceNone = 0,        // appending or skipping: written in place
        ReplaceStatTarget,      // SSH_FXP_LSTAT of the target
        ReplaceResolveLink,     // SSH_FXP_REALPATH of a target that is a link
        ReplaceStatResolved,    // SSH_FXP_LSTAT of the file the link leads to
        ReplaceWriting,         // the temporary file opened, written, closed
        ReplaceRename,          // posix-rename@openssh.com over the file
        ReplaceRemoveTarget,    // where that is missing: the old file removed,
        ReplaceRenameAfterRemove, // then SSH_FXP_RENAME
        ReplaceRemoveTemporary  // the temporary file removed after a failure
    };
    bool replaces() const { return mode == SftpOverwriteExisting; }

    const QSharedPointer<SftpUploadDir> parentDirJob;
    const SftpOverwriteMode mode;
    ReplaceStep replaceStep = ReplaceNone;
    // The file replaced: the target, or the file its links lead to.
    QString finalPath;
    QString temporaryPath;
    // The replaced file's owner and mode, given to the new one; none of
    // them set for a new file.
    SftpAttributes kept;
    // The SSH_FXP_FSETSTAT requests in flight that give them.
    QSet<quint32> attributeRequests;
    // Renames onto a name freed for it that another writer took first.
    static const int MaxRenameAttempts = 5;
    int renameAttempts = 0;
    // A failure found once the temporary file exists, told when it is gone.
    bool failureHeld = false;
    SftpError heldKind = NoError;
    QString heldText;
};

} // namespace Internal
} // namespace Ssh
