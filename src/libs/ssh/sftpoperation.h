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

// What one listing of a remote folder tells the uploads that replace files
// in it: the link count of each file (from the listing's long names, as
// OpenSSH's server writes them; the protocol's attributes have none), and
// the temporary files killed uploads left there, by the stem of the name of
// the file each was for (CTemporaryName::stem), with the time each was last
// written. Shared by the uploads into the folder; those that need it before
// it is done wait in 'waiting'.
class SftpRemoteFolderScan
{
public:
    explicit SftpRemoteFolderScan(const QString &path) : folder(path) {}

    struct Leftover
    {
        QString path;
        bool hasTime = false;
        quint32 modified = 0;
    };

    const QString folder;
    bool done = false;
    // Only the files with more than one name.
    QHash<QString, quint32> linkCounts;
    QHash<QByteArray, QList<Leftover>> leftovers;
    QList<QWeakPointer<SftpUploadFile>> waiting;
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
    // The local entries not copied, neither files nor folders (a symbolic
    // link is never followed): each path with its kind.
    QStringList skipped;
    // The remote folders the tree made, with the local folders' modes they
    // get at its end; the answers still to come for those.
    QList<QPair<QString, int>> folderModes;
    int pendingModes = 0;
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
    // The listing of the remote folder itself, and the local folders the
    // job made for it (the deepest first): they go again should that
    // folder not open, and the deepest takes the remote folder's mode.
    SftpJobId rootListingId = SftpInvalidJob;
    QStringList madeFolders;
    // The local folders the job made with the modes they get once their
    // files are in (a folder the owner may not write takes none before).
    QList<QPair<QString, unsigned>> folderModes;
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
    // The mode asked for (a local folder's own, as sftp asks), or -1.
    int permissions = -1;
    // Not a folder to make: the mode of one the tree made, set once its
    // files are in (the server's umask took bits from the mode asked).
    bool setsMode = false;
    // The server refused the folder: what has the name is being asked;
    // the server's text of the refusal.
    bool statPending = false;
    QString refusal;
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
    // Set for the channel's own listing of a folder uploads go into: it
    // fills the scan and reports nothing to the caller. Its reads of the
    // folder go several at a time (the server answers them in turn), so
    // that a large folder costs few round trips.
    QSharedPointer<SftpRemoteFolderScan> scan;
    static const int ScanReadsInFlight = 8;
    int readsInFlight = 0;
    bool listingEnded = false;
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

    // A download of a path of the caller's is asked the remote file's type
    // (links followed) before the open: what is not a regular file is not
    // opened (a FIFO would hold the server, a device never end). The files
    // of a tree come from its listing, which gave their type.
    bool checksType = false;
    bool typePending = false;
    QHash<quint32, quint64> requestOffsets;
    SftpJobId lastRequestId = 0;
    const SftpOverwriteMode mode;
    const QSharedPointer<SftpDownloadDir> parentDirJob;
    // Where an appending download's remote byte 0 goes in the local file.
    quint64 localBase = 0;
    // Data replies in a row of a request that brought no byte before the
    // end of the file, by request id; each is asked again, up to
    // MaxEmptyReplies.
    QHash<quint32, int> emptyReplies;
    static const int MaxEmptyReplies = 64;
};

class SftpUploadFile : public AbstractSftpTransfer
{
public:
    SftpUploadFile(SftpJobId id, const QString &path, const QSharedPointer<QIODevice> &device,
                   SftpOverwriteMode m, const QSharedPointer<SftpUploadDir> &parent);
    SftpOperationKind kind() const override { return KindUploadFile; }
    SftpRequestPacket &buildFirstRequest(SftpRequestPacket &packet) override;
    // The mode bits sent with the open request of a new file: a local
    // file's own, and for other devices what a new file gets, both passing
    // the server's umask, as with OpenSSH's sftp.
    static int permissionsOf(const QIODevice *device);

    // An overwriting upload is written under a temporary name beside the
    // file it replaces and renamed over it once whole, so that no reader
    // ever sees it half written and a failed upload leaves the old file. A
    // file a rename would not keep as it is (one with other names, one
    // whose owner the new file cannot get) is written over in place once
    // the whole copy is beside it, as CWriteOver writes a local one: emptied
    // on its open, the bytes copied on the server where it offers
    // "copy-data", and the copy kept and named should that fail; one in a folder that takes no new file
    // is written over straight away, as OpenSSH's sftp does. A file the
    // user may not write is refused, as sftp is refused. The steps around
    // the transfer, in their order:
    enum ReplaceStep {
        ReplaceNone = 0,        // appending or skipping: written in place
        ReplaceStatTarget,      // SSH_FXP_LSTAT of the target
        ReplaceResolveLink,     // SSH_FXP_REALPATH of a target that is a link
        ReplaceStatResolved,    // SSH_FXP_LSTAT of the file the link leads to
        ReplaceProbeTarget,     // the old file opened for writing, and closed
        ReplaceWriting,         // the temporary file opened, written, closed
        ReplaceOpenCopy,        // the whole copy opened for reading (copy-data)
        ReplaceOpenInPlace,     // the old file opened for writing over it, emptied,
        ReplaceCopyData,        // the copy's bytes copied into it on the server,
        ReplaceInPlace,         // or written again from the local file, and closed
        ReplaceRename,          // posix-rename@openssh.com over the file
        ReplaceRemoveTarget,    // where that is missing: the old file removed,
        ReplaceRenameAfterRemove, // then SSH_FXP_RENAME
        ReplaceRemoveCopy,      // the whole copy removed after the write in place
        ReplaceKeepCopy,        // or, where it cannot be, given a name of its own
        ReplaceRemoveTemporary  // the temporary file removed after a failure
    };
    // Requests of the job beside its main line, by request id.
    enum SideRequest {
        SideCloseProbe,
        SideTemporaryTime, // SSH_FXP_FSTAT of the new temporary file: the server's time
        SideOwner,
        SideMode,
        SideCloseCopy,
        SideRemoveLeftover
    };
    // A temporary file written last this long before the server's time is
    // taken for a killed upload's (a live one writes all the time).
    static const quint32 LeftoverAgeSeconds = 60;
    bool replaces() const { return mode == SftpOverwriteExisting; }

    const QSharedPointer<SftpUploadDir> parentDirJob;
    const SftpOverwriteMode mode;
    // The local file of a tree's upload, opened when the upload starts.
    QString localPath;
    ReplaceStep replaceStep = ReplaceNone;
    // The file replaced: the target, or the file its links lead to.
    QString finalPath;
    QString temporaryPath;
    // The whole copy open for reading while the server copies it over the
    // old file.
    QByteArray copyHandle;
    bool copyOnServer = true;
    // The name the whole copy keeps after a failure that leaves it there.
    QString keptPath;
    // The replaced file's owner and mode, given to the new one; none of
    // them set for a new file.
    SftpAttributes kept;
    bool targetExists = false;
    QHash<quint32, SideRequest> sideRequests;
    // The replaced file's owner could be given to the new file.
    bool ownerKept = true;
    // The server's time when the temporary file was made.
    bool serverTimeKnown = false;
    quint32 serverTime = 0;
    QSharedPointer<SftpRemoteFolderScan> scan;
    bool waitingForScan = false;
    bool leftoversRemoved = false;
    // The target holds the whole new file: what earlier uploads of it left
    // may go.
    bool targetWhole = false;
    // The temporary file is whole and closed: it goes in place once the
    // scan and the side requests have answered.
    bool commitWaiting = false;
    // The job's end waits for the side requests' answers.
    bool endWaiting = false;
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
