// The public SFTP channel, relaying its private object's signals.
#include "sftpchannel.h"

#include "sftpchannelprivate.h"

namespace Ssh {

using namespace Internal;

SftpChannel::SftpChannel(quint32 channelId, SshSendFacility &sendFacility)
    : d(new SftpChannelPrivate(channelId, sendFacility, this))
{
    connect(d, &SftpChannelPrivate::initialized, this, &SftpChannel::initialized);
    connect(d, &SftpChannelPrivate::channelError, this, &SftpChannel::channelError);
    connect(d, &SftpChannelPrivate::dataAvailable, this, &SftpChannel::dataAvailable);
    connect(d, &SftpChannelPrivate::fileInfoAvailable, this, &SftpChannel::fileInfoAvailable);
    connect(d, &SftpChannelPrivate::finished, this, &SftpChannel::finished);
    connect(d, &SftpChannelPrivate::closed, this, &SftpChannel::closed);
    connect(d, &SftpChannelPrivate::transferProgress, this, &SftpChannel::transferProgress);
}

SftpChannel::~SftpChannel()
{
    delete d;
}

SftpChannel::State SftpChannel::state() const
{
    switch (d->channelState()) {
    case AbstractSshChannel::Inactive:
        return Uninitialized;
    case AbstractSshChannel::OpenRequested:
        return Initializing;
    case AbstractSshChannel::Open:
        return d->sftpState() == SftpChannelPrivate::SftpInitialized ? Initialized : Initializing;
    case AbstractSshChannel::CloseRequested:
        return Closing;
    default:
        return Closed;
    }
}

void SftpChannel::initialize()
{
    d->openSessionChannel();
    d->m_sftpState = SftpChannelPrivate::SftpSubsystemRequested;
}

void SftpChannel::closeChannel()
{
    d->closeChannel();
}

SftpJobId SftpChannel::statFile(const QString &path)
{
    return d->createJob(AbstractSftpOperation::Ptr(new SftpStatFile(d->nextJobId(), path)));
}

SftpJobId SftpChannel::listDirectory(const QString &dirPath)
{
    return d->createJob(AbstractSftpOperation::Ptr(new SftpListDir(d->nextJobId(), dirPath, {})));
}

SftpJobId SftpChannel::createDirectory(const QString &dirPath)
{
    return d->createJob(AbstractSftpOperation::Ptr(new SftpMakeDir(d->nextJobId(), dirPath, {})));
}

SftpJobId SftpChannel::removeDirectory(const QString &dirPath)
{
    return d->createJob(AbstractSftpOperation::Ptr(new SftpRmDir(d->nextJobId(), dirPath)));
}

SftpJobId SftpChannel::removeFile(const QString &filePath)
{
    return d->createJob(AbstractSftpOperation::Ptr(new SftpRm(d->nextJobId(), filePath)));
}

SftpJobId SftpChannel::renameFileOrDirectory(const QString &oldPath, const QString &newPath)
{
    return d->createJob(
        AbstractSftpOperation::Ptr(new SftpRename(d->nextJobId(), oldPath, newPath)));
}

SftpJobId SftpChannel::createLink(const QString &filePath, const QString &target)
{
    return d->createJob(
        AbstractSftpOperation::Ptr(new SftpCreateLink(d->nextJobId(), filePath, target)));
}

SftpJobId SftpChannel::createFile(const QString &filePath, SftpOverwriteMode mode)
{
    return d->createJob(
        AbstractSftpOperation::Ptr(new SftpCreateFile(d->nextJobId(), filePath, mode)));
}

SftpJobId SftpChannel::uploadFile(const QString &localFilePath, const QString &remoteFilePath,
                                  SftpOverwriteMode mode)
{
    return d->createUploadFileJob(localFilePath, remoteFilePath, mode);
}

SftpJobId SftpChannel::uploadFile(const QSharedPointer<QIODevice> &device,
                                  const QString &remoteFilePath, SftpOverwriteMode mode)
{
    return d->createUploadFileJob(device, remoteFilePath, mode);
}

SftpJobId SftpChannel::downloadFile(const QString &remoteFilePath, const QString &localFilePath,
                                    SftpOverwriteMode mode)
{
    return d->createDownloadFileJob(remoteFilePath, localFilePath, mode);
}

SftpJobId SftpChannel::downloadFile(const QString &remoteFilePath,
                                    const QSharedPointer<QIODevice> &device)
{
    const QSharedPointer<SftpDownload> op(
        new SftpDownload(d->nextJobId(), remoteFilePath, device, SftpOverwriteExisting, {}));
    op->checksType = true;
    return d->createJob(op);
}

SftpJobId SftpChannel::uploadDir(const QString &localDirPath, const QString &remoteParentDirPath)
{
    return d->createUploadDirJob(localDirPath, remoteParentDirPath);
}

SftpJobId SftpChannel::downloadDir(const QString &remoteDirPath, const QString &localDirPath,
                                   SftpOverwriteMode mode)
{
    return d->createDownloadDirJob(remoteDirPath, localDirPath, mode);
}

} // namespace Ssh
