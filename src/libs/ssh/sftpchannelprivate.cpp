// Start-up, reply dispatch, jobs and transfers of the SFTP channel.
#include "sftpchannelprivate.h"

#include "sftptargetfile.h"
#include "sshexception.h"
#include "sshincomingpacket.h"
#include "sshlogging.h"
#include "sshpacketparser.h"
#include "sshsendfacility.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <botan/exceptn.h>

#include <algorithm>
#include <functional>

namespace Ssh {
namespace Internal {

namespace {

template <class T>
QSharedPointer<T> as(const AbstractSftpOperation::Ptr &job)
{
    return job.staticCast<T>();
}

bool hasHandle(SftpOperationKind kind)
{
    return kind == KindListDir || kind == KindCreateFile || kind == KindDownload
        || kind == KindUploadFile;
}

// A name a directory download may write under: one path component.
bool isSafeEntryName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

// The directory job a child job belongs to: its id, its failed flag and
// the emptying of its collections; all null for a job of its own.
struct ParentDir
{
    SftpJobId id = SftpInvalidJob;
    const bool *failed = nullptr;
    std::function<void()> empty;
};

ParentDir parentDirOf(const AbstractSftpOperation::Ptr &job)
{
    const auto of = [](const auto &dir) {
        ParentDir parent;
        if (dir) {
            parent.id = dir->jobId;
            parent.failed = &dir->failed;
            parent.empty = [dir] { dir->setFailed(); };
        }
        return parent;
    };
    switch (job->kind()) {
    case KindMakeDir: return of(as<SftpMakeDir>(job)->parentDirJob);
    case KindUploadFile: return of(as<SftpUploadFile>(job)->parentDirJob);
    case KindListDir: return of(as<SftpListDir>(job)->parentDirJob);
    case KindDownload: return of(as<SftpDownload>(job)->parentDirJob);
    default: return ParentDir();
    }
}

} // namespace

SftpChannelPrivate::SftpChannelPrivate(quint32 channelId, SshSendFacility &sendFacility,
                                       SftpChannel *sftp)
    : AbstractSshChannel(channelId, sendFacility), m_sftp(sftp)
{
}

SftpChannelPrivate::~SftpChannelPrivate()
{
    releaseDirectoryJobs();
}

// Directory jobs and their children point at each other: emptying the
// directory jobs lets both go.
void SftpChannelPrivate::releaseDirectoryJobs()
{
    const auto release = [](const AbstractSftpOperation::Ptr &job) {
        const ParentDir parent = parentDirOf(job);
        if (parent.empty)
            parent.empty();
    };
    for (const AbstractSftpOperation::Ptr &job : qAsConst(m_jobs))
        release(job);
    for (const auto &job : qAsConst(m_queuedTreeJobs))
        release(job);
    m_queuedTreeJobs.clear();
}

SftpError SftpChannelPrivate::errorKindOf(quint32 status)
{
    return status <= SSH_FX_OP_UNSUPPORTED ? SftpError(status) : Failure;
}

QString SftpChannelPrivate::replyText(const SftpStatusReply &reply, const QString &fallback)
{
    return reply.message.isEmpty() ? fallback : reply.message;
}

QString SftpChannelPrivate::closeText(const SftpStatusReply &reply, const QString &fallback)
{
    return reply.status == SSH_FX_OK ? QString() : replyText(reply, fallback);
}

// ---- Jobs -------------------------------------------------------------------

SftpJobId SftpChannelPrivate::createJob(const AbstractSftpOperation::Ptr &job)
{
    if (m_sftp->state() != SftpChannel::Initialized)
        return SftpInvalidJob;
    insertJobEntry(job->jobId, job);
    sendRequest(job->buildFirstRequest(m_outgoingPacket));
    return job->jobId;
}

void SftpChannelPrivate::insertJobEntry(quint32 id, const AbstractSftpOperation::Ptr &job)
{
    m_jobs.insert(id, job);
    if (hasHandle(job->kind()))
        ++as<AbstractSftpOperationWithHandle>(job)->tableEntries;
}

void SftpChannelPrivate::removeJobEntry(quint32 id)
{
    const AbstractSftpOperation::Ptr job = m_jobs.take(id);
    if (!job || !hasHandle(job->kind()))
        return;
    const auto op = as<AbstractSftpOperationWithHandle>(job);
    if (--op->tableEntries == 0 && op->holdsTreeSlot) {
        op->holdsTreeSlot = false;
        --m_activeTreeJobs;
    }
}

// ---- Directory jobs' children ------------------------------------------------

void SftpChannelPrivate::queueTreeJob(const QSharedPointer<AbstractSftpOperationWithHandle> &job)
{
    m_queuedTreeJobs << job;
}

bool SftpChannelPrivate::mayStartTreeJob() const
{
    return m_activeTreeJobs < m_maxTreeFiles && m_treeBytesInFlight < MaxTreeBytesInFlight
        && channelState() == Open;
}

// Called once the replies at hand are handled, and whenever children were
// queued: starts queued children while the bounds allow. A child whose
// directory job has failed is dropped.
void SftpChannelPrivate::startQueuedTreeJobs()
{
    if (m_startingTreeJobs)
        return;
    m_startingTreeJobs = true;
    while (!m_queuedTreeJobs.isEmpty() && mayStartTreeJob()) {
        const QSharedPointer<AbstractSftpOperationWithHandle> job = m_queuedTreeJobs.takeFirst();
        const ParentDir parent = parentDirOf(job);
        if (parent.failed && *parent.failed)
            continue;
        if (job->kind() == KindUploadFile) {
            // The local file opens now, and closes with the end of its upload.
            const auto upload = job.staticCast<SftpUploadFile>();
            if (!upload->localDevice->open(QIODevice::ReadOnly)) {
                failUploadDir(upload->parentDirJob, Failure,
                              tr("Could not open local file \"%1\": %2")
                                  .arg(qobject_cast<QFile *>(upload->localDevice.data())->fileName(),
                                       upload->localDevice->errorString()));
                continue;
            }
        }
        if (createJob(job) != SftpInvalidJob) {
            job->holdsTreeSlot = true;
            ++m_activeTreeJobs;
        }
    }
    m_startingTreeJobs = false;
}

void SftpChannelPrivate::addRequestBytes(const QSharedPointer<AbstractSftpTransfer> &op,
                                         quint32 requestId, quint32 length)
{
    op->requestLengths.insert(requestId, length);
    if (op->holdsTreeSlot)
        m_treeBytesInFlight += length;
}

void SftpChannelPrivate::releaseRequestBytes(const QSharedPointer<AbstractSftpTransfer> &op,
                                             quint32 requestId)
{
    const auto it = op->requestLengths.find(requestId);
    if (it == op->requestLengths.end())
        return;
    if (op->holdsTreeSlot)
        m_treeBytesInFlight -= std::min<quint64>(m_treeBytesInFlight, it.value());
    op->requestLengths.erase(it);
}

SftpJobId SftpChannelPrivate::createUploadFileJob(const QString &localFilePath,
                                                  const QString &remoteFilePath,
                                                  SftpOverwriteMode mode)
{
    const QSharedPointer<QFile> file(new QFile(localFilePath));
    if (!file->open(QIODevice::ReadOnly))
        return SftpInvalidJob;
    return createJob(AbstractSftpOperation::Ptr(
        new SftpUploadFile(nextJobId(), remoteFilePath, file, mode, {})));
}

SftpJobId SftpChannelPrivate::createUploadFileJob(const QSharedPointer<QIODevice> &device,
                                                  const QString &remoteFilePath,
                                                  SftpOverwriteMode mode)
{
    if (!device || (!device->isOpen() && !device->open(QIODevice::ReadOnly)))
        return SftpInvalidJob;
    return createJob(AbstractSftpOperation::Ptr(
        new SftpUploadFile(nextJobId(), remoteFilePath, device, mode, {})));
}

// Overwriting and skipping downloads go to a temporary file in the target
// folder that replaces the target only once the transfer has ended well;
// appending ones write in place.
static QSharedPointer<QIODevice> localTargetOf(const QString &path, SftpOverwriteMode mode)
{
    if (mode == SftpOverwriteExisting || mode == SftpSkipExisting)
        return QSharedPointer<QIODevice>(new SftpTargetFile(path));
    return QSharedPointer<QIODevice>(new QFile(path));
}

SftpJobId SftpChannelPrivate::createDownloadFileJob(const QString &remoteFilePath,
                                                    const QString &localFilePath,
                                                    SftpOverwriteMode mode)
{
    return createJob(AbstractSftpOperation::Ptr(new SftpDownload(
        nextJobId(), remoteFilePath, localTargetOf(localFilePath, mode), mode, {})));
}

SftpJobId SftpChannelPrivate::createUploadDirJob(const QString &localDirPath,
                                                 const QString &remoteParentDirPath)
{
    if (m_sftp->state() != SftpChannel::Initialized)
        return SftpInvalidJob;
    const QFileInfo dirInfo(localDirPath);
    if (!dirInfo.exists() || !dirInfo.isDir() || !dirInfo.isReadable())
        return SftpInvalidJob;
    const QSharedPointer<SftpUploadDir> dir(new SftpUploadDir(nextJobId()));
    dir->visitedDirs.insert(dirInfo.canonicalFilePath());
    const QString remoteRoot = remoteParentDirPath + QLatin1Char('/') + dirInfo.fileName();
    const QSharedPointer<SftpMakeDir> mkdir(new SftpMakeDir(nextJobId(), remoteRoot, dir));
    dir->pendingMkdirs.insert(mkdir, SftpDirPair{localDirPath, remoteRoot});
    createJob(mkdir);
    return dir->jobId;
}

SftpJobId SftpChannelPrivate::createDownloadDirJob(const QString &remoteDirPath,
                                                   const QString &localDirPath,
                                                   SftpOverwriteMode mode)
{
    if (m_sftp->state() != SftpChannel::Initialized)
        return SftpInvalidJob;
    if (!QDir().mkpath(localDirPath))
        return SftpInvalidJob;
    const QSharedPointer<SftpDownloadDir> dir(new SftpDownloadDir(nextJobId(), mode));
    const QSharedPointer<SftpListDir> list(new SftpListDir(nextJobId(), remoteDirPath, dir));
    dir->pendingListings.insert(list, SftpDirPair{localDirPath, remoteDirPath});
    queueTreeJob(list);
    startQueuedTreeJobs();
    return dir->jobId;
}

// ---- Start-up and shutdown ---------------------------------------------------

void SftpChannelPrivate::openSuccessHook()
{
    qCDebugSsh("SFTP session started");
    m_sendFacility.sendSftpSubsystemPacket(remoteChannelId());
    m_sftpState = SftpSubsystemRequested;
}

void SftpChannelPrivate::openFailureHook(const QString &reason)
{
    if (channelState() != OpenRequested) {
        throw SSH_SERVER_EXCEPTION(SSH_DISCONNECT_PROTOCOL_ERROR,
                                   "Unexpected SSH_MSG_CHANNEL_OPEN_FAILURE packet.");
    }
    emit channelError(tr("Server could not start session: %1").arg(reason));
}

void SftpChannelPrivate::handleChannelSuccess()
{
    if (channelState() == CloseRequested)
        return;
    qCDebugSsh("sftp subsystem initialized");
    sendRequest(m_outgoingPacket.generateInit(SftpProtocolVersion));
    m_sftpState = SftpInitSent;
}

void SftpChannelPrivate::handleChannelFailure()
{
    if (channelState() == CloseRequested)
        return;
    if (m_sftpState != SftpSubsystemRequested) {
        throw SSH_SERVER_EXCEPTION(SSH_DISCONNECT_PROTOCOL_ERROR,
                                   "Unexpected SSH_MSG_CHANNEL_FAILURE packet.");
    }
    emit channelError(tr("Server could not start SFTP subsystem."));
    closeChannel();
}

// Without a connection the server's close never comes: the jobs end now,
// as on a close.
void SftpChannelPrivate::handleConnectionLost()
{
    if (channelState() != Closed)
        setChannelState(Closed);
}

void SftpChannelPrivate::handleChannelExtendedDataInternal(quint32 type, const QByteArray &data)
{
    // The server's text is not passed on: type and length say enough.
    qCWarningSsh("Unexpected extended data of type %u and length %d on SFTP channel.", type,
                 int(data.size()));
}

void SftpChannelPrivate::handleExitStatus(const SshChannelExitStatus &exitStatus)
{
    qCDebugSsh("Remote SFTP service exited with exit code %d", int(exitStatus.exitStatus));
    if (channelState() == CloseRequested || channelState() == Closed)
        return;
    emit channelError(tr("The SFTP server process ended with exit status %1.")
                          .arg(exitStatus.exitStatus));
    closeChannel();
}

// The server names the signal without its "SIG"; its own text, when it
// gives one, follows.
void SftpChannelPrivate::handleExitSignal(const SshChannelExitSignal &signal)
{
    qCDebugSsh("Remote SFTP service ended on signal %s", signal.signal.constData());
    if (channelState() == CloseRequested || channelState() == Closed)
        return;
    QString how = QLatin1String("SIG") + SshPacketParser::filterUserString(signal.signal);
    if (signal.coreDumped)
        how = tr("%1, core dumped").arg(how);
    const QString text = signal.error.isEmpty()
        ? tr("The SFTP server process ended on signal %1.").arg(how)
        : tr("The SFTP server process ended on signal %1: %2").arg(how, signal.error);
    emit channelError(text);
    closeChannel();
}

void SftpChannelPrivate::closedHook()
{
    // One report per id the caller holds: plain jobs, transfers under their
    // job id and directory jobs, unless their end was reported already.
    // A transfer has an entry per request in flight and a tree an entry per
    // child: the ids are gathered in a set, once each.
    QSet<SftpJobId> idSet;
    const auto gather = [&idSet](const AbstractSftpOperation::Ptr &job) {
        const ParentDir parent = parentDirOf(job);
        const SftpJobId id = parent.failed ? parent.id : job->jobId;
        const bool reported = parent.failed
            ? *parent.failed
            : hasHandle(job->kind()) && as<AbstractSftpOperationWithHandle>(job)->failed;
        if (!reported)
            idSet.insert(id);
    };
    for (const AbstractSftpOperation::Ptr &job : qAsConst(m_jobs))
        gather(job);
    for (const auto &job : qAsConst(m_queuedTreeJobs))
        gather(job);
    QList<SftpJobId> ids = idSet.values();
    std::sort(ids.begin(), ids.end());
    releaseDirectoryJobs();
    const JobMap jobs = m_jobs; // the records live until the reports are out
    m_jobs.clear();
    m_activeTreeJobs = 0;
    m_treeBytesInFlight = 0;
    m_incomingPacket.clear();
    for (const SftpJobId id : qAsConst(ids))
        emit finished(id, EndOfFile, tr("SFTP channel closed unexpectedly."));
    emit closed();
}

// ---- Dispatch ------------------------------------------------------------------

void SftpChannelPrivate::sendRequest(const SftpRequestPacket &packet)
{
    if (!m_handlingReplies && !m_sendFacility.isHandlingIncoming()) {
        sendData(packet.bytes());
        return;
    }
    queueData(packet.bytes());
    // The queue is sent when the replies are handled; should a receiver of
    // a signal run an event loop meanwhile and wait for an answer, the
    // queue goes out from there.
    if (!m_flushPosted) {
        m_flushPosted = true;
        QMetaObject::invokeMethod(this, [this] {
            m_flushPosted = false;
            if (channelState() == Open)
                flushData();
        }, Qt::QueuedConnection);
    }
}

void SftpChannelPrivate::dataHook(const QByteArray &data)
{
    if (channelState() == CloseRequested)
        return;
    // Each reply is copied once, into the incoming packet, and handled there;
    // the requests the replies call for leave together, at the end of this
    // message or of the connection's burst of messages.
    struct Handling
    {
        explicit Handling(bool &flag) : m_flag(flag), m_outer(flag) { m_flag = true; }
        ~Handling() { m_flag = m_outer; }
        bool &m_flag;
        const bool m_outer;
    } handling(m_handlingReplies);
    int offset = 0;
    while (offset < data.size()) {
        offset += m_incomingPacket.consume(data.constData() + offset, data.size() - offset);
        if (!m_incomingPacket.complete())
            break;
        handleCurrentPacket();
        m_incomingPacket.clear();
        if (channelState() == CloseRequested || channelState() == Closed)
            return;
    }
    if (!m_queuedTreeJobs.isEmpty())
        startQueuedTreeJobs();
    if (!handling.m_outer && !m_sendFacility.isHandlingIncoming())
        flushData();
}

void SftpChannelPrivate::handleCurrentPacket()
{
    qCDebugSsh("Handling SFTP packet of type %d", int(m_incomingPacket.packetType()));
    switch (m_incomingPacket.packetType()) {
    case SSH_FXP_VERSION: handleServerVersion(); break;
    case SSH_FXP_HANDLE: handleHandle(); break;
    case SSH_FXP_NAME: handleName(); break;
    case SSH_FXP_STATUS: handleStatus(); break;
    case SSH_FXP_DATA: handleReadData(); break;
    case SSH_FXP_ATTRS: handleAttrs(); break;
    case SSH_FXP_EXTENDED_REPLY: handleExtendedReply(); break;
    default:
        throw SshServerException(SSH_DISCONNECT_PROTOCOL_ERROR, "Unexpected packet.",
                                 tr("Unexpected packet of type %1.")
                                     .arg(int(m_incomingPacket.packetType())));
    }
}

void SftpChannelPrivate::handleServerVersion()
{
    ensureChannelActive();
    if (m_sftpState != SftpInitSent) {
        throw SSH_SERVER_EXCEPTION(SSH_DISCONNECT_PROTOCOL_ERROR,
                                   "Unexpected SSH_FXP_VERSION packet.");
    }
    qCDebugSsh("sftp init received");
    const SftpVersionReply reply = m_incomingPacket.readVersionReply();
    if (reply.version != SftpProtocolVersion) {
        emit channelError(tr("Protocol version mismatch: Expected %1, got %2")
                              .arg(SftpProtocolVersion).arg(reply.version));
        closeChannel();
        return;
    }
    for (const auto &extension : reply.extensions) {
        if (extension.first == SftpPosixRenameExtension && extension.second == "1")
            m_posixRename = true;
    }
    for (const auto &extension : reply.extensions) {
        if (extension.first == SftpLimitsExtension) {
            // Asked before any job, so that the first transfer already
            // moves the largest chunks the server takes.
            sendRequest(m_outgoingPacket.generateExtended(SftpLimitsExtension, SftpLimitsRequestId));
            m_sftpState = SftpLimitsRequested;
            return;
        }
    }
    setInitialized();
}

void SftpChannelPrivate::setInitialized()
{
    m_sftpState = SftpInitialized;
    emit initialized();
}

// The server's limits: reads and writes as long as it takes them, as far as
// an incoming packet may be long; directory jobs keep a few of its handles
// free for the caller's other jobs.
void SftpChannelPrivate::handleExtendedReply()
{
    const SftpLimitsReply reply = m_incomingPacket.readLimitsReply();
    if (m_sftpState != SftpLimitsRequested) {
        throw SSH_SERVER_EXCEPTION(SSH_DISCONNECT_PROTOCOL_ERROR,
                                   "Unexpected SSH_FXP_EXTENDED_REPLY packet.");
    }
    if (reply.requestId != SftpLimitsRequestId) {
        throw SSH_SERVER_EXCEPTION(SSH_DISCONNECT_PROTOCOL_ERROR,
                                   "Invalid request id in SFTP packet.");
    }
    // A write request's header with a handle of up to 256 bytes; writes
    // stay as short as an incoming packet may be long, too.
    const quint64 WriteHeader = 4 + 1 + 4 + 4 + 256 + 8 + 4;
    quint64 write = reply.maxWriteLength;
    if (reply.maxPacketLength > WriteHeader) {
        const quint64 fits = reply.maxPacketLength - WriteHeader;
        write = write ? std::min(write, fits) : fits;
    }
    if (write > 0)
        m_writeChunkSize = quint32(std::min<quint64>(write, SftpMaxPacketLength - WriteHeader));
    if (reply.maxReadLength > 0) {
        m_readChunkSize = quint32(
            std::min<quint64>(reply.maxReadLength, SftpMaxPacketLength - SftpDataReplyHeader));
    }
    if (reply.maxOpenHandles > 0) {
        m_maxTreeFiles =
            int(std::max<quint64>(1, std::min<quint64>(MaxTreeFiles, reply.maxOpenHandles / 2)));
    }
    qCDebugSsh("SFTP server limits: reads of %u, writes of %u bytes, %d files open in directory jobs",
               m_readChunkSize, m_writeChunkSize, m_maxTreeFiles);
    setInitialized();
}

AbstractSftpOperation::Ptr SftpChannelPrivate::lookupJob(quint32 id)
{
    const AbstractSftpOperation::Ptr job = m_jobs.value(id);
    if (!job) {
        throw SSH_SERVER_EXCEPTION(SSH_DISCONNECT_PROTOCOL_ERROR,
                                   "Invalid request id in SFTP packet.");
    }
    return job;
}

void SftpChannelPrivate::handleHandle()
{
    const SftpHandleReply reply = m_incomingPacket.readHandleReply();
    const AbstractSftpOperation::Ptr job = lookupJob(reply.requestId);
    if (!hasHandle(job->kind())
        || as<AbstractSftpOperationWithHandle>(job)->handleState != SftpHandleOpenRequested) {
        throw SSH_SERVER_EXCEPTION(SSH_DISCONNECT_PROTOCOL_ERROR,
                                   "Unexpected SSH_FXP_HANDLE packet.");
    }
    const auto op = as<AbstractSftpOperationWithHandle>(job);
    op->handle = reply.handle;
    op->handleState = SftpHandleOpen;
    switch (job->kind()) {
    case KindListDir:
        sendRequest(m_outgoingPacket.generateReadDir(op->handle, op->jobId));
        break;
    case KindCreateFile:
        sendRequest(m_outgoingPacket.generateClose(op->handle, op->jobId));
        break;
    case KindDownload:
        handleGetHandle(as<SftpDownload>(job));
        break;
    case KindUploadFile:
        handlePutHandle(as<SftpUploadFile>(job));
        break;
    default:
        break;
    }
}

void SftpChannelPrivate::handleName()
{
    const SftpNameReply reply = m_incomingPacket.readNameReply();
    const AbstractSftpOperation::Ptr job = lookupJob(reply.requestId);
    if (job->kind() == KindUploadFile
        && as<SftpUploadFile>(job)->replaceStep == SftpUploadFile::ReplaceResolveLink) {
        handleReplaceName(as<SftpUploadFile>(job), reply);
        return;
    }
    if (job->kind() != KindListDir || as<SftpListDir>(job)->handleState != SftpHandleOpen) {
        throw SSH_SERVER_EXCEPTION(SSH_DISCONNECT_PROTOCOL_ERROR,
                                   "Unexpected SSH_FXP_NAME packet.");
    }
    const auto op = as<SftpListDir>(job);
    if (op->parentDirJob) {
        handleDownloadDirListing(op, reply.entries);
    } else {
        QList<SftpFileInfo> infos;
        infos.reserve(reply.entries.size());
        for (const SftpNameEntry &entry : reply.entries)
            infos << fileInfoFromAttributes(entry.fileName, entry.attributes);
        emit fileInfoAvailable(op->jobId, infos);
    }
    if (m_jobs.contains(reply.requestId) && channelState() == Open)
        sendRequest(m_outgoingPacket.generateReadDir(op->handle, op->jobId));
}

void SftpChannelPrivate::handleAttrs()
{
    const SftpAttrsReply reply = m_incomingPacket.readAttrsReply();
    const AbstractSftpOperation::Ptr job = lookupJob(reply.requestId);
    if (job->kind() == KindStatFile) {
        const QString name = QFileInfo(as<SftpStatFile>(job)->path).fileName();
        removeJobEntry(reply.requestId);
        emit fileInfoAvailable(reply.requestId, {fileInfoFromAttributes(name, reply.attributes)});
        emit finished(reply.requestId, NoError, QString());
        return;
    }
    if (job->kind() == KindUploadFile) {
        const auto op = as<SftpUploadFile>(job);
        if (op->replaceStep == SftpUploadFile::ReplaceStatTarget
            || op->replaceStep == SftpUploadFile::ReplaceStatResolved) {
            handleReplaceAttrs(op, reply.attributes);
            return;
        }
    }
    if ((job->kind() != KindDownload && job->kind() != KindUploadFile)
        || as<AbstractSftpTransfer>(job)->handleState != SftpHandleOpen
        || !as<AbstractSftpTransfer>(job)->statPending) {
        throw SSH_SERVER_EXCEPTION(SSH_DISCONNECT_PROTOCOL_ERROR,
                                   "Unexpected SSH_FXP_ATTRS packet.");
    }
    if (job->kind() == KindDownload)
        handleGetAttrs(as<SftpDownload>(job), reply.attributes);
    else
        handlePutAttrs(as<SftpUploadFile>(job), reply.attributes);
}

void SftpChannelPrivate::handleStatus()
{
    const SftpStatusReply reply = m_incomingPacket.readStatusReply();
    if (m_sftpState == SftpLimitsRequested && reply.requestId == SftpLimitsRequestId) {
        setInitialized(); // the usual lengths, then
        return;
    }
    qCDebugSsh("%s: status = %d", "void Ssh::Internal::SftpChannelPrivate::handleStatus()",
               int(reply.status));
    const AbstractSftpOperation::Ptr job = lookupJob(reply.requestId);
    switch (job->kind()) {
    case KindListDir:
        handleLsStatus(reply.requestId, job, reply);
        break;
    case KindMakeDir:
        if (as<SftpMakeDir>(job)->parentDirJob)
            handleMkdirStatus(reply.requestId, job, reply);
        else
            handleStatusGeneric(reply.requestId, job, reply);
        break;
    case KindDownload:
        handleGetStatus(reply.requestId, job, reply);
        break;
    case KindUploadFile:
        handlePutStatus(reply.requestId, job, reply);
        break;
    default:
        handleStatusGeneric(reply.requestId, job, reply);
        break;
    }
}

void SftpChannelPrivate::handleStatusGeneric(quint32 id, const AbstractSftpOperation::Ptr &job,
                                             const SftpStatusReply &reply)
{
    if (job->kind() == KindCreateFile) {
        const auto op = as<SftpCreateFile>(job);
        if (op->handleState != SftpHandleOpenRequested && op->handleState != SftpHandleOpen) {
            throw SSH_SERVER_EXCEPTION(SSH_DISCONNECT_PROTOCOL_ERROR,
                                       "Unexpected SSH_FXP_STATUS packet.");
        }
    }
    removeJobEntry(id);
    emit finished(job->jobId, errorKindOf(reply.status), closeText(reply, tr("Unknown error.")));
}

void SftpChannelPrivate::reportRequestError(const QSharedPointer<AbstractSftpOperationWithHandle> &op,
                                            SftpError kind, const QString &text)
{
    const bool wasFailed = op->failed;
    op->failed = true;
    QSharedPointer<SftpDownloadDir> downloadDir;
    if (op->kind() == KindListDir)
        downloadDir = op.staticCast<SftpListDir>()->parentDirJob;
    else if (op->kind() == KindDownload)
        downloadDir = op.staticCast<SftpDownload>()->parentDirJob;
    if (op->kind() == KindUploadFile) {
        const auto upload = op.staticCast<SftpUploadFile>();
        if (upload->replaceStep == SftpUploadFile::ReplaceWriting
            && upload->handleState != SftpHandleOpenRequested) {
            // The temporary file is removed before the failure is told.
            if (!wasFailed)
                holdReplaceFailure(upload, kind, text);
            return;
        }
    }
    if (downloadDir) {
        // The entry of the tree it befell, by its remote path.
        if (!downloadDir->failed) {
            downloadDir->setFailed();
            emit finished(downloadDir->jobId, kind, tr("%1: %2").arg(op->remotePath, text));
        }
        return;
    }
    if (op->kind() == KindUploadFile) {
        if (const auto dir = op.staticCast<SftpUploadFile>()->parentDirJob) {
            failUploadDir(dir, kind, text);
            return;
        }
    }
    if (!wasFailed)
        emit finished(op->jobId, kind, text);
}

// ---- Listings ------------------------------------------------------------------

void SftpChannelPrivate::handleLsStatus(quint32 id, const AbstractSftpOperation::Ptr &job,
                                        const SftpStatusReply &reply)
{
    const auto op = as<SftpListDir>(job);
    if (op->parentDirJob && op->parentDirJob->failed) {
        removeJobEntry(id);
        return;
    }
    switch (op->handleState) {
    case SftpHandleOpenRequested:
        removeJobEntry(id);
        reportRequestError(op, errorKindOf(reply.status),
                           replyText(reply, tr("Remote directory could not be opened for reading.")));
        break;
    case SftpHandleOpen:
        if (reply.status != SSH_FX_EOF) {
            reportRequestError(op, errorKindOf(reply.status),
                               replyText(reply, tr("Failed to list remote directory contents.")));
        }
        op->handleState = SftpHandleCloseRequested;
        sendRequest(m_outgoingPacket.generateClose(op->handle, op->jobId));
        break;
    case SftpHandleCloseRequested:
        removeJobEntry(id);
        if (!op->failed && !(op->parentDirJob && op->parentDirJob->failed)) {
            const QString text = closeText(reply, tr("Failed to close remote directory."));
            if (op->parentDirJob)
                handleDownloadDirListingClose(op, errorKindOf(reply.status), text);
            else
                emit finished(op->jobId, errorKindOf(reply.status), text);
        }
        break;
    default:
        throw SSH_SERVER_EXCEPTION(SSH_DISCONNECT_PROTOCOL_ERROR,
                                   "Unexpected SSH_FXP_STATUS packet.");
    }
}

// ---- Transfers -----------------------------------------------------------------

void SftpChannelPrivate::sendTransferCloseHandle(const QSharedPointer<AbstractSftpTransfer> &op,
                                                 quint32 requestId)
{
    sendRequest(m_outgoingPacket.generateClose(op->handle, requestId));
    op->handleState = SftpHandleCloseRequested;
    if (op->kind() == KindUploadFile)
        m_outgoingPacket.releaseSpareBuffers();
}

void SftpChannelPrivate::finishTransferRequest(const QSharedPointer<AbstractSftpTransfer> &op,
                                               quint32 requestId)
{
    if (op->parallelRequests == 1) {
        sendTransferCloseHandle(op, requestId);
        return;
    }
    --op->parallelRequests;
    releaseRequestBytes(op, requestId);
    removeJobEntry(requestId);
    if (op->kind() == KindDownload)
        op.staticCast<SftpDownload>()->requestOffsets.remove(requestId);
}

bool SftpChannelPrivate::mayAddRequest(const QSharedPointer<AbstractSftpTransfer> &op) const
{
    // Each full reply adds a request, so the requests in flight double every
    // round trip until they hold what the path carries in one, up to the
    // most a transfer keeps; not while requests already wait for the
    // server's window, nor beyond the bytes directory jobs keep in flight.
    return op->parallelRequests < AbstractSftpTransfer::MaxParallelRequests
        && quint32(pendingSendSize()) < remoteWindowSize() && channelState() == Open
        && (!op->holdsTreeSlot || m_treeBytesInFlight + op->chunkSize <= MaxTreeBytesInFlight);
}

void SftpChannelPrivate::handleGetHandle(const QSharedPointer<SftpDownload> &op)
{
    sendRequest(m_outgoingPacket.generateFstat(op->handle, op->jobId));
    op->statPending = true;
}

void SftpChannelPrivate::handleGetAttrs(const QSharedPointer<SftpDownload> &op,
                                        const SftpAttributes &attrs)
{
    if (attrs.hasSize) {
        op->fileSize = attrs.size;
    } else {
        op->fileSize = 0;
        op->lastRequestId = op->jobId;
    }
    op->statPending = false;
    emit transferProgress(op->jobId, op->offset, op->fileSize);
    spawnReadRequests(op);
}

void SftpChannelPrivate::spawnReadRequests(const QSharedPointer<SftpDownload> &op)
{
    op->chunkSize = m_readChunkSize;
    op->computeParallelRequests(op->chunkSize);
    const int wanted = op->parallelRequests;
    op->parallelRequests = 1;
    sendReadRequest(op, op->jobId);
    while (op->parallelRequests < wanted
           && (!op->holdsTreeSlot || m_treeBytesInFlight + op->chunkSize <= MaxTreeBytesInFlight)) {
        const quint32 requestId = nextJobId();
        insertJobEntry(requestId, op);
        ++op->parallelRequests;
        sendReadRequest(op, requestId);
    }
}

void SftpChannelPrivate::sendReadRequest(const QSharedPointer<SftpDownload> &op, quint32 requestId)
{
    sendReadRequest(op, requestId, op->offset, op->chunkSize);
    op->offset += op->chunkSize;
    if (op->offset >= op->fileSize)
        op->lastRequestId = requestId;
}

void SftpChannelPrivate::sendReadRequest(const QSharedPointer<SftpDownload> &op, quint32 requestId,
                                         quint64 offset, quint32 length)
{
    sendRequest(m_outgoingPacket.generateRead(op->handle, offset, length, requestId));
    op->requestOffsets.insert(requestId, offset);
    addRequestBytes(op, requestId, length);
}

bool SftpChannelPrivate::openLocalFileOfDownload(const QSharedPointer<SftpDownload> &op)
{
    auto *file = qobject_cast<QFileDevice *>(op->localDevice.data());
    if (!file) {
        reportRequestError(op, Failure, tr("File to upload is not open"));
        return false;
    }
    bool opened = false;
    switch (int(op->mode)) {
    case SftpOverwriteExisting:
        opened = qobject_cast<SftpTargetFile *>(file) ? file->open(QIODevice::WriteOnly)
                                                 : file->open(QIODevice::WriteOnly | QIODevice::Truncate);
        break;
    case SftpAppendToExisting:
        // Replies may arrive out of order: each goes to its own place behind
        // the existing contents.
        opened = file->open(QIODevice::ReadWrite);
        if (opened)
            op->localBase = quint64(file->size());
        break;
    case SftpSkipExisting:
        opened = !QFile::exists(file->fileName()) && file->open(QIODevice::WriteOnly);
        break;
    default:
        opened = file->open(QIODevice::WriteOnly);
        break;
    }
    if (!opened)
        reportRequestError(op, Failure, tr("Cannot open file ") + file->fileName());
    return opened;
}

void SftpChannelPrivate::handleReadData()
{
    const SftpDataReply reply = m_incomingPacket.readDataReply();
    const AbstractSftpOperation::Ptr job = lookupJob(reply.requestId);
    if (job->kind() != KindDownload) {
        throw SSH_SERVER_EXCEPTION(SSH_DISCONNECT_PROTOCOL_ERROR,
                                   "Unexpected SSH_FXP_DATA packet.");
    }
    const auto op = as<SftpDownload>(job);
    const quint32 id = reply.requestId;
    if (op->failed) {
        finishTransferRequest(op, id);
        return;
    }
    if (!op->localDevice->isOpen() && !openLocalFileOfDownload(op)) {
        finishTransferRequest(op, id);
        return;
    }
    const quint64 chunkOffset = op->requestOffsets.value(id, 0);
    const quint32 asked = op->requestLengths.value(id, op->chunkSize);
    releaseRequestBytes(op, id);
    const quint32 got = quint32(reply.data.size());
    if (got > asked) {
        // Bytes beyond the range asked for would land on the next chunk's
        // place or past the end: nothing of this reply is written.
        reportRequestError(op, BadMessage,
                           tr("The server sent %1 bytes for a read of %2 bytes.").arg(got).arg(asked));
        finishTransferRequest(op, id);
        return;
    }
    if (!op->localDevice->seek(qint64(op->localBase + chunkOffset))) {
        reportRequestError(op, Failure, op->localDevice->errorString());
        finishTransferRequest(op, id);
        return;
    }
    if (op->localDevice->write(reply.data) != reply.data.size()) {
        reportRequestError(op, Failure, op->localDevice->errorString());
        finishTransferRequest(op, id);
        return;
    }
    emit transferProgress(op->jobId, quint64(op->localDevice->pos()) - op->localBase, op->fileSize);
    if (channelState() != Open)
        return; // a receiver closed the channel
    if (got > 0 && got < asked && (op->fileSize == 0 || chunkOffset + got < op->fileSize)) {
        // A short reply: the rest of its chunk under the same request id.
        sendReadRequest(op, id, chunkOffset + got, asked - got);
        return;
    }
    if (got == op->chunkSize && op->fileSize != 0 && op->offset < op->fileSize && mayAddRequest(op)) {
        const quint32 requestId = nextJobId();
        insertJobEntry(requestId, op);
        ++op->parallelRequests;
        sendReadRequest(op, requestId);
    }
    if (op->fileSize != 0 && op->offset >= op->fileSize)
        finishTransferRequest(op, id);
    else
        sendReadRequest(op, id);
}

bool SftpChannelPrivate::commitDownload(const QSharedPointer<SftpDownload> &op)
{
    auto *saveFile = qobject_cast<SftpTargetFile *>(op->localDevice.data());
    if (!saveFile)
        return true;
    // An empty remote file sends no data: its local file is made here.
    if (!saveFile->isOpen() && !openLocalFileOfDownload(op))
        return false;
    if (!saveFile->commit()) {
        reportRequestError(op, Failure, saveFile->errorString());
        return false;
    }
    return true;
}

void SftpChannelPrivate::handleGetStatus(quint32 id, const AbstractSftpOperation::Ptr &job,
                                         const SftpStatusReply &reply)
{
    const auto op = as<SftpDownload>(job);
    if (op->parentDirJob && op->parentDirJob->failed) {
        removeJobEntry(id);
        return;
    }
    switch (op->handleState) {
    case SftpHandleOpenRequested:
        removeJobEntry(id);
        reportRequestError(op, errorKindOf(reply.status),
                           replyText(reply, tr("Failed to open remote file for reading.")));
        break;
    case SftpHandleOpen:
        if (op->statPending) {
            reportRequestError(op, errorKindOf(reply.status),
                               replyText(reply, tr("Failed to retrieve information on the remote "
                                                   "file ('stat' failed).")));
            sendTransferCloseHandle(op, id);
        } else {
            if ((reply.status != SSH_FX_EOF || id != op->lastRequestId) && !op->failed) {
                reportRequestError(op, errorKindOf(reply.status),
                                   replyText(reply, tr("Failed to read remote file.")));
            }
            finishTransferRequest(op, id);
        }
        break;
    case SftpHandleCloseRequested:
        --op->parallelRequests;
        removeJobEntry(id);
        if (!op->failed) {
            if (reply.status != SSH_FX_OK) {
                reportRequestError(op, errorKindOf(reply.status),
                                   replyText(reply, tr("Failed to close remote file.")));
            } else if (commitDownload(op)) {
                downloadCompleted(op);
            }
        }
        break;
    default:
        throw SSH_SERVER_EXCEPTION(SSH_DISCONNECT_PROTOCOL_ERROR,
                                   "Unexpected SSH_FXP_STATUS packet.");
    }
}

void SftpChannelPrivate::downloadCompleted(const QSharedPointer<SftpDownload> &op)
{
    const auto dir = op->parentDirJob;
    if (!dir) {
        emit finished(op->jobId, NoError, QString());
        return;
    }
    dir->pendingDownloads.removeAll(op);
    if (dir->pendingDownloads.isEmpty() && dir->pendingListings.isEmpty())
        downloadDirCompleted(dir);
}

void SftpChannelPrivate::handlePutHandle(const QSharedPointer<SftpUploadFile> &op)
{
    if (op->parentDirJob && op->parentDirJob->failed) {
        op->failed = true;
        sendTransferCloseHandle(op, op->jobId);
        return;
    }
    if (op->mode == SftpAppendToExisting) {
        sendRequest(m_outgoingPacket.generateFstat(op->handle, op->jobId));
        op->statPending = true;
        return;
    }
    if (op->replaceStep == SftpUploadFile::ReplaceWriting)
        sendKeptAttributes(op);
    spawnWriteRequests(op);
}

void SftpChannelPrivate::handlePutAttrs(const QSharedPointer<SftpUploadFile> &op,
                                        const SftpAttributes &attrs)
{
    op->statPending = false;
    if (op->parentDirJob && op->parentDirJob->failed) {
        op->failed = true;
        sendTransferCloseHandle(op, op->jobId);
        return;
    }
    if (attrs.hasSize) {
        op->offset = attrs.size;
        emit transferProgress(op->jobId, op->offset, op->fileSize);
        spawnWriteRequests(op);
    } else {
        reportRequestError(op, OperationUnsupported,
                           tr("Cannot append to remote file: Server does not support the file "
                              "size attribute."));
        sendTransferCloseHandle(op, op->jobId);
    }
}

void SftpChannelPrivate::spawnWriteRequests(const QSharedPointer<SftpUploadFile> &op)
{
    op->chunkSize = m_writeChunkSize;
    op->computeParallelRequests(op->chunkSize);
    const int wanted = op->parallelRequests;
    op->parallelRequests = 1;
    sendWriteRequest(op, op->jobId);
    while (!op->failed && op->parallelRequests < wanted
           && (!op->holdsTreeSlot || m_treeBytesInFlight + op->chunkSize <= MaxTreeBytesInFlight)) {
        const quint32 requestId = nextJobId();
        insertJobEntry(requestId, op);
        ++op->parallelRequests;
        sendWriteRequest(op, requestId);
    }
}

void SftpChannelPrivate::sendWriteRequest(const QSharedPointer<SftpUploadFile> &op,
                                          quint32 requestId)
{
    QIODevice *device = op->localDevice.data();
    emit transferProgress(op->jobId, quint64(device->pos()), quint64(device->size()));
    const qint64 read = m_outgoingPacket.generateWrite(op->handle, op->offset, device,
                                                       op->chunkSize, requestId);
    auto *file = qobject_cast<QFileDevice *>(device);
    if (file && file->error() != QFileDevice::NoError) {
        reportRequestError(op, Failure, tr("Error reading local file: %1").arg(file->errorString()));
        finishTransferRequest(op, requestId);
    } else if (read > 0) {
        sendRequest(m_outgoingPacket);
        addRequestBytes(op, requestId, quint32(read));
        op->offset += quint64(read);
    } else {
        finishTransferRequest(op, requestId);
    }
}

void SftpChannelPrivate::handlePutStatus(quint32 id, const AbstractSftpOperation::Ptr &job,
                                         const SftpStatusReply &reply)
{
    const auto op = as<SftpUploadFile>(job);
    const auto dir = op->parentDirJob;
    if (op->attributeRequests.remove(id)) {
        // The owner or mode of the file replaced: given where the server
        // lets it (a user may not give a file to another one).
        if (reply.status != SSH_FX_OK)
            qCDebugSsh("Attributes of the replaced file not kept: status %u", reply.status);
        removeJobEntry(id);
        return;
    }
    if (op->replaceStep != SftpUploadFile::ReplaceNone && op->replaceStep != SftpUploadFile::ReplaceWriting) {
        handleReplaceStatus(id, op, reply);
        return;
    }
    switch (op->handleState) {
    case SftpHandleOpenRequested: {
        removeJobEntry(id);
        const SftpError kind = errorKindOf(reply.status);
        const QString text = replyText(reply, tr("Failed to open remote file for writing."));
        op->failed = true;
        if (dir)
            failUploadDir(dir, kind, text);
        else
            emit finished(op->jobId, kind, text);
        break;
    }
    case SftpHandleOpen:
        releaseRequestBytes(op, id);
        if (op->failed || (dir && dir->failed)) {
            op->failed = true;
            finishTransferRequest(op, id);
        } else if (reply.status == SSH_FX_OK) {
            if (!op->localDevice->atEnd() && mayAddRequest(op)) {
                const quint32 requestId = nextJobId();
                insertJobEntry(requestId, op);
                ++op->parallelRequests;
                sendWriteRequest(op, requestId);
            }
            if (!op->failed)
                sendWriteRequest(op, id);
            else
                finishTransferRequest(op, id);
        } else {
            reportRequestError(op, errorKindOf(reply.status),
                               replyText(reply, tr("Failed to write remote file.")));
            finishTransferRequest(op, id);
        }
        break;
    case SftpHandleCloseRequested:
        if (op->replaceStep == SftpUploadFile::ReplaceWriting) {
            handleReplaceClosed(id, op, reply);
            break;
        }
        removeJobEntry(id);
        if (op->failed || (dir && dir->failed))
            break;
        if (reply.status == SSH_FX_OK) {
            if (dir)
                uploadDirChildDone(op);
            else
                emit finished(op->jobId, NoError, QString());
        } else {
            const QString text = replyText(reply, tr("Failed to close remote file."));
            op->failed = true;
            if (dir) {
                dir->setFailed();
                emit finished(dir->jobId, errorKindOf(reply.status), text);
            } else {
                emit finished(op->jobId, errorKindOf(reply.status), text);
            }
        }
        break;
    default:
        throw SSH_SERVER_EXCEPTION(SSH_DISCONNECT_PROTOCOL_ERROR,
                                   "Unexpected SSH_FXP_STATUS packet.");
    }
}

// ---- Replacing uploads ---------------------------------------------------------

namespace {

const quint32 FileTypeMask = 0170000;
const quint32 RegularFileType = 0100000;
const quint32 LinkFileType = 0120000;

} // namespace

// The target, or the file a link leads to: a regular file keeps its owner
// and mode; a link is followed (it stays a link, as an upload through it
// with OpenSSH's sftp leaves it); anything else is not replaced.
void SftpChannelPrivate::handleReplaceAttrs(const QSharedPointer<SftpUploadFile> &op,
                                            const SftpAttributes &attrs)
{
    if (op->parentDirJob && op->parentDirJob->failed) {
        op->failed = true;
        removeJobEntry(op->jobId);
        return;
    }
    const quint32 type = attrs.hasPermissions ? attrs.permissions & FileTypeMask : RegularFileType;
    if (op->replaceStep == SftpUploadFile::ReplaceStatTarget && type == LinkFileType) {
        op->replaceStep = SftpUploadFile::ReplaceResolveLink;
        sendRequest(m_outgoingPacket.generateRealPath(op->remotePath, op->jobId));
        return;
    }
    if (op->replaceStep == SftpUploadFile::ReplaceStatTarget)
        op->finalPath = op->remotePath;
    if (type != RegularFileType) {
        failReplacement(op, Failure,
                        tr("Cannot replace \"%1\": it is not a regular file.").arg(op->finalPath));
        return;
    }
    op->kept = attrs;
    openTemporaryFile(op);
}

void SftpChannelPrivate::handleReplaceName(const QSharedPointer<SftpUploadFile> &op,
                                           const SftpNameReply &reply)
{
    if (reply.entries.size() != 1 || reply.entries.first().fileName.isEmpty()) {
        throw SSH_SERVER_EXCEPTION(SSH_DISCONNECT_PROTOCOL_ERROR,
                                   "Unexpected SSH_FXP_NAME packet.");
    }
    if (op->parentDirJob && op->parentDirJob->failed) {
        op->failed = true;
        removeJobEntry(op->jobId);
        return;
    }
    op->finalPath = reply.entries.first().fileName;
    op->replaceStep = SftpUploadFile::ReplaceStatResolved;
    sendRequest(m_outgoingPacket.generateLstat(op->finalPath, op->jobId));
}

// A name beside the file replaced that no other writer takes: the open
// is exclusive, and refused should the name be taken.
void SftpChannelPrivate::openTemporaryFile(const QSharedPointer<SftpUploadFile> &op)
{
    op->temporaryPath = SftpTargetFile::temporaryNameFor(op->finalPath);
    op->replaceStep = SftpUploadFile::ReplaceWriting;
    op->handleState = SftpHandleOpenRequested;
    const int permissions = op->kept.hasPermissions ? int(op->kept.permissions & 0777)
                                                    : SftpUploadFile::permissionsOf(op->localDevice.data());
    sendRequest(m_outgoingPacket.generateOpenForWrite(op->temporaryPath, SftpSkipExisting, permissions,
                                                      op->jobId));
}

// The open's mode passed the server's umask: the replaced file's own mode
// (its permission bits) and owner are set on the handle, alongside the
// first writes. The owner first: a change of owner may clear mode bits.
void SftpChannelPrivate::sendKeptAttributes(const QSharedPointer<SftpUploadFile> &op)
{
    const auto send = [this, &op](quint32 flags, const QList<quint32> &values) {
        const quint32 requestId = nextJobId();
        insertJobEntry(requestId, op);
        op->attributeRequests.insert(requestId);
        sendRequest(m_outgoingPacket.generateFsetstat(op->handle, flags, values, requestId));
    };
    if (op->kept.hasOwner)
        send(SSH_FILEXFER_ATTR_UIDGID, {op->kept.uid, op->kept.gid});
    if (op->kept.hasPermissions)
        send(SSH_FILEXFER_ATTR_PERMISSIONS, {op->kept.permissions & 0777});
}

// The temporary file closed: renamed over the file it replaces, or
// removed when the upload failed. What follows is asked under the job's
// own id.
void SftpChannelPrivate::handleReplaceClosed(quint32 id, const QSharedPointer<SftpUploadFile> &op,
                                             const SftpStatusReply &reply)
{
    if (!m_jobs.contains(op->jobId))
        insertJobEntry(op->jobId, op);
    if (id != op->jobId)
        removeJobEntry(id);
    const auto dir = op->parentDirJob;
    if (!op->failed && !(dir && dir->failed) && reply.status != SSH_FX_OK)
        holdReplaceFailure(op, errorKindOf(reply.status), replyText(reply, tr("Failed to close remote file.")));
    if (op->failed || (dir && dir->failed)) {
        removeTemporaryFile(op);
        return;
    }
    renameIntoPlace(op);
}

void SftpChannelPrivate::renameIntoPlace(const QSharedPointer<SftpUploadFile> &op)
{
    if (m_posixRename) {
        op->replaceStep = SftpUploadFile::ReplaceRename;
        sendRequest(m_outgoingPacket.generatePosixRename(op->temporaryPath, op->finalPath, op->jobId));
    } else {
        // The protocol's rename does not replace: the old file goes first.
        op->replaceStep = SftpUploadFile::ReplaceRemoveTarget;
        sendRequest(m_outgoingPacket.generateRemove(op->finalPath, op->jobId));
    }
}

void SftpChannelPrivate::removeTemporaryFile(const QSharedPointer<SftpUploadFile> &op)
{
    op->failed = true;
    op->replaceStep = SftpUploadFile::ReplaceRemoveTemporary;
    sendRequest(m_outgoingPacket.generateRemove(op->temporaryPath, op->jobId));
}

void SftpChannelPrivate::handleReplaceStatus(quint32 id, const QSharedPointer<SftpUploadFile> &op,
                                             const SftpStatusReply &reply)
{
    Q_UNUSED(id)
    const auto dir = op->parentDirJob;
    const SftpError kind = errorKindOf(reply.status);
    switch (op->replaceStep) {
    case SftpUploadFile::ReplaceStatTarget:
    case SftpUploadFile::ReplaceStatResolved:
        if (dir && dir->failed) {
            op->failed = true;
            removeJobEntry(op->jobId);
        } else if (reply.status == SSH_FX_NO_SUCH_FILE) {
            // Nothing to replace (or a link to a file yet to be made).
            if (op->replaceStep == SftpUploadFile::ReplaceStatTarget)
                op->finalPath = op->remotePath;
            openTemporaryFile(op);
        } else {
            failReplacement(op, kind, replyText(reply, tr("Failed to open remote file for writing.")));
        }
        break;
    case SftpUploadFile::ReplaceResolveLink:
        if (dir && dir->failed) {
            op->failed = true;
            removeJobEntry(op->jobId);
        } else {
            failReplacement(op, kind, replyText(reply, tr("Cannot follow the link \"%1\".").arg(op->remotePath)));
        }
        break;
    case SftpUploadFile::ReplaceRename:
        if (reply.status == SSH_FX_OK) {
            endReplacement(op);
        } else if (reply.status == SSH_FX_OP_UNSUPPORTED || reply.status == SSH_FX_PERMISSION_DENIED) {
            // Offered but refused (a server may deny it by name): the way
            // of servers without it. Where the folder itself refuses, the
            // removal fails alike and the old file stays.
            op->replaceStep = SftpUploadFile::ReplaceRemoveTarget;
            sendRequest(m_outgoingPacket.generateRemove(op->finalPath, op->jobId));
        } else {
            holdReplaceFailure(op, kind, replyText(reply, tr("Cannot rename \"%1\" to \"%2\".")
                                                              .arg(op->temporaryPath, op->finalPath)));
            removeTemporaryFile(op);
        }
        break;
    case SftpUploadFile::ReplaceRemoveTarget:
        if (reply.status == SSH_FX_OK || reply.status == SSH_FX_NO_SUCH_FILE) {
            op->replaceStep = SftpUploadFile::ReplaceRenameAfterRemove;
            sendRequest(m_outgoingPacket.generateRename(op->temporaryPath, op->finalPath, op->jobId));
        } else {
            holdReplaceFailure(op, kind, replyText(reply, tr("Cannot remove \"%1\".").arg(op->finalPath)));
            removeTemporaryFile(op);
        }
        break;
    case SftpUploadFile::ReplaceRenameAfterRemove:
        if (reply.status == SSH_FX_FAILURE && ++op->renameAttempts < SftpUploadFile::MaxRenameAttempts) {
            // Another writer's file took the name meanwhile: the last one
            // to rename has the last word, as with a rename that replaces.
            op->replaceStep = SftpUploadFile::ReplaceRemoveTarget;
            sendRequest(m_outgoingPacket.generateRemove(op->finalPath, op->jobId));
            break;
        }
        if (reply.status != SSH_FX_OK) {
            // The old file is gone: the new contents stay where they are.
            holdReplaceFailure(op, kind,
                               tr("%1; the uploaded file is \"%2\".")
                                   .arg(replyText(reply, tr("Cannot rename \"%1\" to \"%2\".")
                                                             .arg(op->temporaryPath, op->finalPath)),
                                        op->temporaryPath));
        }
        endReplacement(op);
        break;
    case SftpUploadFile::ReplaceRemoveTemporary:
        endReplacement(op);
        break;
    default:
        throw SSH_SERVER_EXCEPTION(SSH_DISCONNECT_PROTOCOL_ERROR,
                                   "Unexpected SSH_FXP_STATUS packet.");
    }
}

void SftpChannelPrivate::failReplacement(const QSharedPointer<SftpUploadFile> &op, SftpError kind,
                                         const QString &text)
{
    op->failed = true;
    removeJobEntry(op->jobId);
    if (op->parentDirJob)
        failUploadDir(op->parentDirJob, kind, text);
    else
        emit finished(op->jobId, kind, text);
}

void SftpChannelPrivate::holdReplaceFailure(const QSharedPointer<SftpUploadFile> &op, SftpError kind,
                                            const QString &text)
{
    op->failed = true;
    const auto dir = op->parentDirJob;
    if (op->failureHeld || (dir && dir->failed))
        return;
    op->failureHeld = true;
    op->heldKind = kind;
    op->heldText = text;
    // The tree's other files stop at once; its end is told with this one.
    if (dir)
        dir->setFailed();
}

void SftpChannelPrivate::endReplacement(const QSharedPointer<SftpUploadFile> &op)
{
    removeJobEntry(op->jobId);
    const auto dir = op->parentDirJob;
    if (op->failureHeld) {
        emit finished(dir ? dir->jobId : op->jobId, op->heldKind, op->heldText);
        return;
    }
    if (op->failed || (dir && dir->failed))
        return;
    if (dir)
        uploadDirChildDone(op);
    else
        emit finished(op->jobId, NoError, QString());
}

// ---- Directory transfers -------------------------------------------------------

void SftpChannelPrivate::failUploadDir(const QSharedPointer<SftpUploadDir> &dir, SftpError kind,
                                       const QString &text)
{
    if (dir->failed)
        return;
    dir->setFailed();
    emit finished(dir->jobId, kind, text);
}

void SftpChannelPrivate::uploadDirChildDone(const QSharedPointer<SftpUploadFile> &op)
{
    const auto dir = op->parentDirJob;
    dir->pendingUploads.removeAll(op);
    if (dir->pendingUploads.isEmpty() && dir->pendingMkdirs.isEmpty())
        emit finished(dir->jobId, NoError, QString());
}

void SftpChannelPrivate::handleMkdirStatus(quint32 id, const AbstractSftpOperation::Ptr &job,
                                           const SftpStatusReply &reply)
{
    const auto op = as<SftpMakeDir>(job);
    const auto dir = op->parentDirJob;
    if (dir->failed) {
        removeJobEntry(id);
        return;
    }
    const SftpDirPair pair = dir->pendingMkdirs.value(op);
    if (reply.status == SSH_FX_OK) {
        emit dataAvailable(dir->jobId, tr("Created remote directory \"%1\".").arg(pair.remoteDir));
    } else if (reply.status == SSH_FX_FAILURE) {
        emit dataAvailable(dir->jobId,
                           tr("Remote directory \"%1\" already exists.").arg(pair.remoteDir));
    } else {
        removeJobEntry(id);
        dir->setFailed();
        emit finished(dir->jobId, errorKindOf(reply.status),
                      tr("Error creating directory \"%1\": %2").arg(pair.remoteDir, reply.message));
        return;
    }
    if (dir->failed || !m_jobs.contains(id)) // a receiver closed the channel
        return;

    const QDir localDir(pair.localDir);
    const QFileInfoList subDirs =
        localDir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo &subDir : subDirs) {
        // A directory reached twice (a link loop, or a link to a directory
        // copied already) is entered once.
        const QString canonical = subDir.canonicalFilePath();
        if (canonical.isEmpty() || dir->visitedDirs.contains(canonical))
            continue;
        dir->visitedDirs.insert(canonical);
        const QString remotePath = pair.remoteDir + QLatin1Char('/') + subDir.fileName();
        const QSharedPointer<SftpMakeDir> mkdir(new SftpMakeDir(nextJobId(), remotePath, dir));
        dir->pendingMkdirs.insert(mkdir, SftpDirPair{subDir.absoluteFilePath(), remotePath});
        createJob(mkdir);
    }
    // The files wait for their turn unopened: each opens when its upload
    // starts.
    const QFileInfoList files = localDir.entryInfoList(QDir::Files, QDir::Unsorted);
    for (const QFileInfo &fileInfo : files) {
        const QSharedPointer<SftpUploadFile> upload(
            new SftpUploadFile(nextJobId(), pair.remoteDir + QLatin1Char('/') + fileInfo.fileName(),
                               QSharedPointer<QFile>::create(fileInfo.absoluteFilePath()),
                               SftpOverwriteExisting, dir));
        queueTreeJob(upload);
        dir->pendingUploads << upload;
    }
    dir->pendingMkdirs.remove(op);
    removeJobEntry(id);
    if (dir->pendingMkdirs.isEmpty() && dir->pendingUploads.isEmpty())
        emit finished(dir->jobId, NoError, QString());
    else
        startQueuedTreeJobs();
}

namespace {

// The kind of a listed entry that a directory download does not copy, by
// the file type in its mode; empty for regular files and folders.
QString entryKindSkipped(const SftpAttributes &attributes)
{
    if (!attributes.hasPermissions)
        return SftpChannelPrivate::tr("of unknown type");
    switch (attributes.permissions & 0170000) {
    case 0100000:
    case 0040000: return QString();
    case 0120000: return SftpChannelPrivate::tr("symbolic link");
    case 0010000: return SftpChannelPrivate::tr("FIFO");
    case 0020000: return SftpChannelPrivate::tr("character device");
    case 0060000: return SftpChannelPrivate::tr("block device");
    case 0140000: return SftpChannelPrivate::tr("socket");
    default: return SftpChannelPrivate::tr("of unknown type");
    }
}

} // namespace

// Only regular files and folders are copied, by the file type the server
// lists (its lstat): a symbolic link is never followed, wherever it leads,
// nor is a device or a FIFO read; each one skipped is named when the job
// ends.
void SftpChannelPrivate::handleDownloadDirListing(const QSharedPointer<SftpListDir> &op,
                                                  const QList<SftpNameEntry> &entries)
{
    const auto dir = op->parentDirJob;
    if (dir->failed)
        return;
    const SftpDirPair pair = dir->pendingListings.value(op);
    const auto isFolder = [](const SftpNameEntry &entry) {
        return entry.attributes.hasPermissions && (entry.attributes.permissions & 0170000) == 0040000;
    };
    const auto isDot = [&isFolder](const SftpNameEntry &entry) {
        return isFolder(entry)
            && (entry.fileName == QLatin1String(".") || entry.fileName == QLatin1String(".."));
    };
    // Names come from the server: each must stay one component below the
    // target folder, or nothing of the listing is written.
    for (const SftpNameEntry &entry : entries) {
        if (isDot(entry))
            continue;
        if (!isSafeEntryName(entry.fileName)) {
            QString shown = entry.fileName;
            shown.replace(QChar(0), QLatin1String("\\0"));
            op->failed = true;
            dir->setFailed();
            emit finished(dir->jobId, Failure,
                          tr("Invalid file name \"%1\" in remote directory \"%2\".")
                              .arg(shown, pair.remoteDir));
            return;
        }
    }
    const QString remoteDir = QDir::fromNativeSeparators(QDir::cleanPath(pair.remoteDir));
    const QString localDir = QDir::cleanPath(pair.localDir);
    QSharedPointer<const SftpTargetFile::FolderScan> scan; // the local folder read once for this part
    for (const SftpNameEntry &entry : entries) {
        const QString &name = entry.fileName;
        if (isDot(entry))
            continue;
        const QString remotePath =
            (remoteDir == QLatin1String("/") ? QString() : remoteDir) + QLatin1Char('/') + name;
        const QString localPath =
            (localDir == QLatin1String("/") ? QString() : localDir) + QLatin1Char('/') + name;
        const QString skipped = entryKindSkipped(entry.attributes);
        if (!skipped.isEmpty()) {
            dir->skipped << tr("\"%1\" (%2)").arg(remotePath, skipped);
        } else if (isFolder(entry)) {
            if (!QDir().mkpath(localPath)) {
                reportRequestError(op, Failure, tr("Cannot create directory ") + localPath);
                return;
            }
            const QSharedPointer<SftpListDir> list(new SftpListDir(nextJobId(), remotePath, dir));
            dir->pendingListings.insert(list, SftpDirPair{localPath, remotePath});
            queueTreeJob(list);
        } else {
            const QSharedPointer<QIODevice> target = localTargetOf(localPath, dir->mode);
            if (auto *file = qobject_cast<SftpTargetFile *>(target.data())) {
                if (!scan)
                    scan = SftpTargetFile::scanFolder(localDir);
                file->setFolderScan(scan);
            }
            const QSharedPointer<SftpDownload> download(
                new SftpDownload(nextJobId(), remotePath, target, dir->mode, dir));
            dir->pendingDownloads << download;
            queueTreeJob(download);
        }
    }
}

// A directory download that ended well names what it skipped.
void SftpChannelPrivate::downloadDirCompleted(const QSharedPointer<SftpDownloadDir> &dir)
{
    const QString text = dir->skipped.isEmpty()
        ? QString()
        : tr("Skipped what is neither a file nor a folder: %1.").arg(dir->skipped.join(QLatin1String(", ")));
    emit finished(dir->jobId, NoError, text);
}

void SftpChannelPrivate::handleDownloadDirListingClose(const QSharedPointer<SftpListDir> &op,
                                                       SftpError kind, const QString &text)
{
    const auto dir = op->parentDirJob;
    if (!text.isEmpty()) {
        dir->setFailed();
        emit finished(dir->jobId, kind, tr("%1: %2").arg(op->remotePath, text));
        return;
    }
    dir->pendingListings.remove(op);
    if (dir->pendingListings.isEmpty() && dir->pendingDownloads.isEmpty())
        downloadDirCompleted(dir);
}

} // namespace Internal
} // namespace Ssh
