// The work behind an SFTP channel: the subsystem start-up, the job table
// keyed by request id, the dispatch of the server's replies, and the
// pipelined file and directory transfers.
#pragma once

#include "sftpchannel.h"
#include "sftpfilewriter.h"
#include "sftpincomingpacket.h"
#include "sftpoperation.h"
#include "sshchannel.h"

#include <QMap>
#include <QSet>

namespace Ssh {
namespace Internal {

class SftpChannelPrivate : public AbstractSshChannel
{
    Q_OBJECT
    friend class Ssh::SftpChannel;

public:
    enum SftpState {
        SftpInactive = 0,
        SftpSubsystemRequested = 1,
        SftpInitSent = 2,
        SftpInitialized = 3,
        SftpLimitsRequested = 4
    };
    // The most files (and remote folders being listed) the directory jobs of
    // a channel keep open at once, fewer when the server states a lower
    // limit; and the most bytes their reads and writes keep in flight.
    static constexpr int MaxTreeFiles = 32;
    static constexpr quint64 MaxTreeBytesInFlight = 8 << 20;
    // The most files of tree downloads that wait, written, to take their
    // old files' places together (each holds a descriptor meanwhile).
    static constexpr int MaxStagedDownloads = 256;
    // The channel's window: 4 MiB, refilled by as much once less than that
    // is left, so that 4 to 8 MiB of replies are on their way. That carries
    // what a link of 20 ms round trip carries at some 200 MB/s. A larger
    // one gains a fast link nothing but lets OpenSSH's server read that much
    // more of the replies ahead into its own buffers while the client is
    // the slower side: with 16 MiB, tens of MiB went through memory no
    // cache held, and the server's sshd spent a fifth more CPU time on a
    // download on loopback, time taken from the client where both share
    // cores.
    static constexpr quint32 WindowSize = 4 << 20;

    ~SftpChannelPrivate() override;

    SftpJobId createJob(const AbstractSftpOperation::Ptr &job);
    SftpJobId createUploadFileJob(const QString &localFilePath, const QString &remoteFilePath,
                                  SftpOverwriteMode mode);
    SftpJobId createUploadFileJob(const QSharedPointer<QIODevice> &device,
                                  const QString &remoteFilePath, SftpOverwriteMode mode);
    SftpJobId createDownloadFileJob(const QString &remoteFilePath, const QString &localFilePath,
                                    SftpOverwriteMode mode);
    SftpJobId createUploadDirJob(const QString &localDirPath, const QString &remoteParentDirPath);
    SftpJobId createDownloadDirJob(const QString &remoteDirPath, const QString &localDirPath,
                                   SftpOverwriteMode mode);
    SftpJobId nextJobId() { return ++m_nextJobId; }
    SftpState sftpState() const { return m_sftpState; }
    int jobTableSize() const { return m_jobs.size(); }

    void handleChannelSuccess() override;
    void handleChannelFailure() override;
    void handleConnectionLost(const QString &reason) override;

signals:
    void initialized();
    void channelError(const QString &reason);
    void dataAvailable(Ssh::SftpJobId job, const QString &data);
    void fileInfoAvailable(Ssh::SftpJobId job, const QList<Ssh::SftpFileInfo> &fileInfoList);
    void finished(Ssh::SftpJobId job, Ssh::SftpError errorType = Ssh::NoError,
                  const QString &error = QString());
    void closed();
    void transferProgress(Ssh::SftpJobId job, quint64 progress, quint64 total);

private:
    typedef QMap<quint32, AbstractSftpOperation::Ptr> JobMap;

    SftpChannelPrivate(quint32 channelId, SshSendFacility &sendFacility, SftpChannel *sftp);

    void openSuccessHook() override;
    void openFailureHook(const QString &reason) override;
    void dataHook(const QByteArray &data) override;
    void handleChannelExtendedDataInternal(quint32 type, const QByteArray &data) override;
    void handleExitStatus(const SshChannelExitStatus &exitStatus) override;
    void handleExitSignal(const SshChannelExitSignal &signal) override;
    void closedHook() override;
    bool aboutToCloseHook() override;
    void consumeClosingReplies(const QByteArray &data);

    void handleCurrentPacket();
    void handleServerVersion();
    void handleHandle();
    void handleStatus();
    void handleName();
    void handleReadData();
    void handleAttrs();
    void handleExtendedReply();
    void setInitialized();
    AbstractSftpOperation::Ptr lookupJob(quint32 id);
    // Every entry of the job table comes and goes through these two; the
    // last entry of a directory job's child gives its open-file slot back.
    void insertJobEntry(quint32 id, const AbstractSftpOperation::Ptr &job);
    void removeJobEntry(quint32 id);

    void handleStatusGeneric(quint32 id, const AbstractSftpOperation::Ptr &job, const SftpStatusReply &reply);
    void handleMkdirStatus(quint32 id, const AbstractSftpOperation::Ptr &job, const SftpStatusReply &reply);
    void handleMkdirAttrs(quint32 id, const QSharedPointer<SftpMakeDir> &op, const SftpAttributes &attrs);
    void uploadDirFolderReady(quint32 id, const QSharedPointer<SftpMakeDir> &op, bool made);
    void handleLsStatus(quint32 id, const AbstractSftpOperation::Ptr &job, const SftpStatusReply &reply);
    void handleGetStatus(quint32 id, const AbstractSftpOperation::Ptr &job, const SftpStatusReply &reply);
    void handlePutStatus(quint32 id, const AbstractSftpOperation::Ptr &job, const SftpStatusReply &reply);

    void handleGetHandle(const QSharedPointer<SftpDownload> &op);
    void handlePutHandle(const QSharedPointer<SftpUploadFile> &op);
    void handleDownloadType(const QSharedPointer<SftpDownload> &op, const SftpAttributes &attrs);
    void handleGetAttrs(const QSharedPointer<SftpDownload> &op, const SftpAttributes &attrs);
    void handlePutAttrs(const QSharedPointer<SftpUploadFile> &op, const SftpAttributes &attrs);
    void spawnReadRequests(const QSharedPointer<SftpDownload> &op);
    void spawnWriteRequests(const QSharedPointer<SftpUploadFile> &op);
    void sendReadRequest(const QSharedPointer<SftpDownload> &op, quint32 requestId);
    void sendReadRequest(const QSharedPointer<SftpDownload> &op, quint32 requestId,
                         quint64 offset, quint32 length);
    void sendWriteRequest(const QSharedPointer<SftpUploadFile> &op, quint32 requestId);
    // Whether the transfer may put one more request in flight.
    bool mayAddRequest(const QSharedPointer<AbstractSftpTransfer> &op) const;
    void finishTransferRequest(const QSharedPointer<AbstractSftpTransfer> &op, quint32 requestId);
    void sendTransferCloseHandle(const QSharedPointer<AbstractSftpTransfer> &op, quint32 requestId);
    bool openLocalFileOfDownload(const QSharedPointer<SftpDownload> &op);
    bool commitDownload(const QSharedPointer<SftpDownload> &op);
    void commitStagedDownloads();
    static QString writeFailureText(const QSharedPointer<SftpDownload> &op, int error);
    void downloadCompleted(const QSharedPointer<SftpDownload> &op);

    // The steps of an overwriting upload around its transfer.
    void handleReplaceAttrs(const QSharedPointer<SftpUploadFile> &op, const SftpAttributes &attrs);
    void handleReplaceName(const QSharedPointer<SftpUploadFile> &op, const SftpNameReply &reply);
    void handleReplaceStatus(quint32 id, const QSharedPointer<SftpUploadFile> &op,
                             const SftpStatusReply &reply);
    void handleReplaceClosed(quint32 id, const QSharedPointer<SftpUploadFile> &op,
                             const SftpStatusReply &reply);
    bool takeReplaceClose(quint32 id, const QSharedPointer<SftpUploadFile> &op, const SftpStatusReply &reply,
                          const QString &path);
    void openTemporaryFile(const QSharedPointer<SftpUploadFile> &op);
    void sendKeptAttributes(const QSharedPointer<SftpUploadFile> &op);
    // A request of the job beside its main line: a table entry of its own,
    // answered through handleSideStatus or handleSideAttrs.
    quint32 addSideRequest(const QSharedPointer<SftpUploadFile> &op, SftpUploadFile::SideRequest kind);
    void handleSideStatus(quint32 id, const QSharedPointer<SftpUploadFile> &op, const SftpStatusReply &reply);
    void handleSideAttrs(quint32 id, const QSharedPointer<SftpUploadFile> &op, const SftpAttributes &attrs);
    void sideAnswered(const QSharedPointer<SftpUploadFile> &op);
    // The listing of the folder of the file replaced.
    void scanFolderOf(const QSharedPointer<SftpUploadFile> &op);
    void startFolderScan(const QSharedPointer<SftpRemoteFolderScan> &scan);
    void handleScanListing(const QSharedPointer<SftpListDir> &op, const QList<SftpNameEntry> &entries);
    void handleScanStatus(quint32 id, const QSharedPointer<SftpListDir> &op, const SftpStatusReply &reply);
    void scanDone(const QSharedPointer<SftpRemoteFolderScan> &scan);
    void waitForScan(const QSharedPointer<SftpUploadFile> &op);
    void removeStaleLeftovers(const QSharedPointer<SftpUploadFile> &op);
    void tryCommit(const QSharedPointer<SftpUploadFile> &op);
    void openTargetInPlace(const QSharedPointer<SftpUploadFile> &op);
    void handleInPlaceClosed(quint32 id, const QSharedPointer<SftpUploadFile> &op,
                             const SftpStatusReply &reply);
    void keepCopy(const QSharedPointer<SftpUploadFile> &op);
    // The in-place pass from the local bytes again.
    void sendBytesInPlace(const QSharedPointer<SftpUploadFile> &op);
    void closeCopyHandle(const QSharedPointer<SftpUploadFile> &op);
    void renameIntoPlace(const QSharedPointer<SftpUploadFile> &op);
    // The target holds the whole new file: earlier uploads' leftovers go.
    void targetIsWhole(const QSharedPointer<SftpUploadFile> &op);
    void removeTemporaryFile(const QSharedPointer<SftpUploadFile> &op);
    // A failure before the temporary file exists, told at once.
    void failReplacement(const QSharedPointer<SftpUploadFile> &op, SftpError kind, const QString &text);
    // Keeps the failure to tell once the temporary file is gone.
    void holdReplaceFailure(const QSharedPointer<SftpUploadFile> &op, SftpError kind, const QString &text);
    // The job's end: the held failure, or success when none is held.
    void endReplacement(const QSharedPointer<SftpUploadFile> &op);
    void handleDownloadDirListing(const QSharedPointer<SftpListDir> &op,
                                  const QList<SftpNameEntry> &entries);
    void downloadDirCompleted(const QSharedPointer<SftpDownloadDir> &dir);
    void handleDownloadDirListingClose(const QSharedPointer<SftpListDir> &op, SftpError kind,
                                       const QString &text);
    void uploadDirChildDone(const QSharedPointer<SftpUploadFile> &op);
    void uploadDirCompleted(const QSharedPointer<SftpUploadDir> &dir);
    void failUploadDir(const QSharedPointer<SftpUploadDir> &dir, SftpError kind,
                       const QString &text);
    void reportRequestError(const QSharedPointer<AbstractSftpOperationWithHandle> &op,
                            SftpError kind, const QString &text);
    // While replies are handled, the requests they call for are queued and
    // leave together at the end.
    void sendRequest(const SftpRequestPacket &packet);
    void releaseDirectoryJobs();
    // The children of directory jobs wait here, in the order they were
    // found, until the bounds on open files and bytes in flight let them
    // start.
    void queueTreeJob(const QSharedPointer<AbstractSftpOperationWithHandle> &job);
    void startQueuedTreeJobs();
    bool mayStartTreeJob() const;
    // Counts the bytes of a read or write request of a transfer, and takes
    // them off when its reply arrives.
    void addRequestBytes(const QSharedPointer<AbstractSftpTransfer> &op, quint32 requestId,
                         quint32 length);
    void releaseRequestBytes(const QSharedPointer<AbstractSftpTransfer> &op, quint32 requestId);

    static SftpError errorKindOf(quint32 status);
    static QString replyText(const SftpStatusReply &reply, const QString &fallback);
    static QString closeText(const SftpStatusReply &reply, const QString &fallback);

    JobMap m_jobs;
    QList<QSharedPointer<AbstractSftpOperationWithHandle>> m_queuedTreeJobs;
    int m_activeTreeJobs = 0;
    quint64 m_treeBytesInFlight = 0;
    bool m_startingTreeJobs = false;
    // The lengths of reads and writes and the bound on open files of
    // directory jobs, from the server's limits when it states them.
    quint32 m_readChunkSize = SftpMaxChunkSize;
    quint32 m_writeChunkSize = SftpMaxChunkSize;
    int m_maxTreeFiles = MaxTreeFiles;
    SftpRequestPacket m_outgoingPacket;
    SftpIncomingPacket m_incomingPacket;
    SftpFileWriter m_fileWriter; // the data of large downloads
    QList<QSharedPointer<SftpDownload>> m_stagedDownloads;
    SftpJobId m_nextJobId = 0;
    SftpState m_sftpState = SftpInactive;
    // The temporary files of this channel's uploads that are being written.
    QSet<QString> m_liveTemporaryPaths;
    // The removals of them a close waits for.
    QSet<quint32> m_closingRemovals;
    // Whether the server offers SftpPosixRenameExtension.
    bool m_posixRename = false;
    // Whether it offers SftpCopyDataExtension.
    bool m_copyData = false;
    // Why the connection under the channel ended, where the client ended it.
    QString m_lostReason;
    bool m_handlingReplies = false;
    bool m_flushPosted = false;
    SftpChannel *m_sftp;
};

} // namespace Internal
} // namespace Ssh
