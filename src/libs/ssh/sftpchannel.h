// The SFTP version 3 client of a connection: runs the "sftp" subsystem in
// one session channel and offers file operations as asynchronous jobs, each
// returning a job id at once and reporting through signals carrying it.
// Made only by the connection's factory. Paths carry the bytes of their
// names (SftpNameCodec): a name that is not UTF-8 goes as it is, and a
// listing gives it back so.
#pragma once

#include "sftpdefinitions.h"

#include <QIODevice>
#include <QObject>
#include <QSharedPointer>

namespace Ssh {

namespace Internal {
class SftpChannelPrivate;
class SshChannelManager;
class SshSendFacility;
} // namespace Internal

class SftpChannel : public QObject
{
    Q_OBJECT
    friend class Internal::SftpChannelPrivate;
    friend class Internal::SshChannelManager;

public:
    typedef QSharedPointer<SftpChannel> Ptr;

    enum State { Uninitialized = 0, Initializing = 1, Initialized = 2, Closing = 3, Closed = 4 };

    ~SftpChannel() override;

    State state() const;
    void initialize();
    void closeChannel();

    SftpJobId statFile(const QString &path);
    SftpJobId listDirectory(const QString &dirPath);
    SftpJobId createDirectory(const QString &dirPath);
    SftpJobId removeDirectory(const QString &dirPath);
    SftpJobId removeFile(const QString &filePath);
    SftpJobId renameFileOrDirectory(const QString &oldPath, const QString &newPath);
    SftpJobId createLink(const QString &filePath, const QString &target);
    SftpJobId createFile(const QString &filePath, SftpOverwriteMode mode);
    // With SftpOverwriteExisting the file is written under a temporary name
    // beside the remote target (the file a remote link leads to) and renamed
    // over it once whole, keeping its mode and owner; a failure removes the
    // temporary file before it is told. A target the user may not write is
    // refused; one a rename would not keep as it is (other hard links, an
    // owner the new file cannot get) is written over in place once the
    // whole copy is beside it, one in a folder that takes no new file
    // straight away, as OpenSSH's sftp writes it. What killed uploads of
    // the same target left beside it goes. A target that is neither a
    // regular file nor a link to one (or to nothing) is not replaced.
    // Appending and skipping write in place. A new file gets the local
    // file's mode (for other devices a new file's), less the server's umask.
    // A local path that is not a regular file is not sent.
    SftpJobId uploadFile(const QString &localFilePath, const QString &remoteFilePath,
                         SftpOverwriteMode mode);
    SftpJobId uploadFile(const QSharedPointer<QIODevice> &device, const QString &remoteFilePath,
                         SftpOverwriteMode mode);
    // Overwriting and skipping downloads write beside the local target (the
    // file its links lead to) and take its place when whole (SftpTargetFile).
    // A remote path that is not a regular file (links followed) is refused
    // before it is opened.
    SftpJobId downloadFile(const QString &remoteFilePath, const QString &localFilePath,
                           SftpOverwriteMode mode);
    SftpJobId downloadFile(const QString &remoteFilePath, const QSharedPointer<QIODevice> &device);
    // Copies the local folder's regular files and folders, hidden ones
    // left out; symbolic links (never followed, wherever they lead),
    // devices, FIFOs and sockets are skipped, and a job that ends well
    // names them in its finished text (NoError).
    SftpJobId uploadDir(const QString &localDirPath, const QString &remoteParentDirPath);
    // Copies the remote folder's regular files and folders; symbolic links
    // (never followed), devices, FIFOs and sockets are skipped, and a job
    // that ends well names them in its finished text (NoError).
    SftpJobId downloadDir(const QString &remoteDirPath, const QString &localDirPath,
                          SftpOverwriteMode mode);

signals:
    void initialized();
    void channelError(const QString &reason);
    void closed();
    void finished(Ssh::SftpJobId job, Ssh::SftpError errorType = Ssh::NoError,
                  const QString &error = QString());
    void dataAvailable(Ssh::SftpJobId job, const QString &data);
    void fileInfoAvailable(Ssh::SftpJobId job, const QList<Ssh::SftpFileInfo> &fileInfoList);
    void transferProgress(Ssh::SftpJobId job, quint64 progress, quint64 total);

private:
    SftpChannel(quint32 channelId, Internal::SshSendFacility &sendFacility);

    Internal::SftpChannelPrivate *d;
};

} // namespace Ssh
