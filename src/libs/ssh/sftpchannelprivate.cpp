// Start-up, reply dispatch, jobs and transfers of the SFTP channel.
#include "sftpchannelprivate.h"

#include "sftpnamecodec.h"
#include "sftptargetfile.h"
#include "sshexception.h"
#include "sshincomingpacket.h"
#include "sshlogging.h"
#include "sshpacketparser.h"
#include "sshsendfacility.h"

#include "core/temporaryname.h"
#include "core/writeover.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <botan/exceptn.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// A path as a message shows it (a byte that is not UTF-8 as "\xNN").
QString shown(const QString &path)
{
    return SftpNameCodec::display(path);
}

QString joinedPath(const QString &folder, const QString &name)
{
    return (folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/')) + name;
}

// Opens a local regular file for reading by the bytes of its path; false
// with the reason when it cannot (a device would never end, a FIFO would
// hold the open). A tree's file was found a regular file: with 'noLinks'
// a link put in its place since is refused.
bool openLocalFile(QFile *file, const QString &path, bool noLinks, QString *reason)
{
    const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | (noLinks ? O_NOFOLLOW : 0);
    const int fd = ::open(SftpNameCodec::encode(path).constData(), flags);
    if (fd < 0) {
        *reason = systemReason(errno);
        return false;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        *reason = SftpChannelPrivate::tr("it is not a regular file");
        ::close(fd);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    file->setFileName(path);
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        *reason = file->errorString();
        ::close(fd);
        return false;
    }
    return true;
}

// The mode a new local file or folder of a download is made with (the
// umask then applies), from the remote one's, as OpenSSH's sftp makes
// them: its permission bits, and always the owner's right to write a file,
// to write and enter a folder while its files arrive (a folder made gets
// its own bits when the tree is done).
mode_t newLocalFileMode(const SftpAttributes &remote)
{
    return remote.hasPermissions ? mode_t((remote.permissions & 0777) | S_IWUSR) : mode_t(0666);
}

mode_t newLocalFolderMode(const SftpAttributes &remote)
{
    return remote.hasPermissions ? mode_t((remote.permissions & 0777) | S_IRWXU) : mode_t(0777);
}

// The process's umask, read without changing it (umask() would change it
// for every thread while it is read).
mode_t currentUmask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:"))
                return mode_t(line.mid(6).trimmed().toUInt(nullptr, 8) & 0777);
        }
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

// A local folder of a tree download, by the bytes of its name, made with
// the mode given; one that is there already (or a link to one) is taken as
// it is.
bool makeLocalFolder(const QString &path, mode_t mode, bool *made)
{
    const QByteArray native = SftpNameCodec::encode(path);
    *made = ::mkdir(native.constData(), mode) == 0;
    if (*made)
        return true;
    const int error = errno;
    struct stat st;
    if (error == EEXIST && ::stat(native.constData(), &st) == 0 && S_ISDIR(st.st_mode))
        return true;
    errno = error;
    return false;
}

// The local path a download writes to, as a message names it.
QString localNameOf(const QIODevice *device)
{
    if (const auto *target = qobject_cast<const SftpTargetFile *>(device))
        return shown(target->targetPath());
    if (const auto *file = qobject_cast<const QFileDevice *>(device))
        return shown(file->fileName());
    return QString();
}

// What a file of this type is, by the type bits of its mode; empty for a
// regular file.
QString fileKindOf(const SftpAttributes &attributes)
{
    if (!attributes.hasPermissions)
        return SftpChannelPrivate::tr("of unknown type");
    switch (attributes.permissions & 0170000) {
    case 0100000: return QString();
    case 0040000: return SftpChannelPrivate::tr("folder");
    case 0120000: return SftpChannelPrivate::tr("symbolic link");
    case 0010000: return SftpChannelPrivate::tr("FIFO");
    case 0020000: return SftpChannelPrivate::tr("character device");
    case 0060000: return SftpChannelPrivate::tr("block device");
    case 0140000: return SftpChannelPrivate::tr("socket");
    default: return SftpChannelPrivate::tr("of unknown type");
    }
}

QString localKindOf(mode_t mode)
{
    SftpAttributes attributes;
    attributes.hasPermissions = true;
    attributes.permissions = quint32(mode);
    return fileKindOf(attributes);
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
    : AbstractSshChannel(channelId, sendFacility, WindowSize), m_sftp(sftp)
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
            // The local file opens now, by the bytes of its name, and closes
            // with the end of its upload.
            const auto upload = job.staticCast<SftpUploadFile>();
            QString reason;
            auto *file = static_cast<QFile *>(upload->localDevice.data());
            if (!openLocalFile(file, upload->localPath, true, &reason)) {
                failUploadDir(upload->parentDirJob, Failure,
                              tr("Could not open local file \"%1\": %2").arg(shown(upload->localPath), reason));
                continue;
            }
            upload->fileSize = quint64(std::max<qint64>(file->size(), 0));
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
    QString reason;
    const QSharedPointer<QFile> file(new QFile);
    if (!openLocalFile(file.data(), localFilePath, false, &reason))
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
    const QSharedPointer<SftpDownload> op(
        new SftpDownload(nextJobId(), remoteFilePath, localTargetOf(localFilePath, mode), mode, {}));
    op->checksType = true;
    return createJob(op);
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
    const QString remoteRoot = remoteParentDirPath + QLatin1Char('/') + dirInfo.fileName();
    const QSharedPointer<SftpMakeDir> mkdir(new SftpMakeDir(nextJobId(), remoteRoot, dir));
    // The new remote folders get the local ones' modes, as sftp asks.
    struct stat st;
    if (::stat(SftpNameCodec::encode(localDirPath).constData(), &st) == 0)
        mkdir->permissions = int(st.st_mode & 0777);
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
    // The folders the job makes, known to remove them again.
    QStringList missing;
    for (QString path = QDir::cleanPath(QDir(localDirPath).absolutePath());
         !QFileInfo::exists(path) && !QFileInfo(path).isSymLink(); path = QFileInfo(path).path()) {
        missing << path;
        if (QFileInfo(path).path() == path)
            break;
    }
    if (!QDir().mkpath(localDirPath)) {
        for (const QString &path : qAsConst(missing))
            ::rmdir(SftpNameCodec::encode(path).constData());
        return SftpInvalidJob;
    }
    const QSharedPointer<SftpDownloadDir> dir(new SftpDownloadDir(nextJobId(), mode));
    dir->madeFolders = missing;
    const QSharedPointer<SftpListDir> list(new SftpListDir(nextJobId(), remoteDirPath, dir));
    dir->rootListingId = list->jobId;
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
void SftpChannelPrivate::handleConnectionLost(const QString &reason)
{
    m_lostReason = reason;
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
    // Files of trees that are whole take their places.
    commitStagedDownloads();
    m_fileWriter.removeAll();
    // One report per id the caller holds: plain jobs, transfers under their
    // job id and directory jobs, unless their end was reported already.
    // A transfer has an entry per request in flight and a tree an entry per
    // child: the ids are gathered in a set, once each.
    QSet<SftpJobId> idSet;
    // An upload cut off while it wrote over a file in place names the
    // whole copy it keeps.
    QHash<SftpJobId, QString> texts;
    const auto gather = [&idSet, &texts](const AbstractSftpOperation::Ptr &job) {
        // The channel's own listings for uploads have no caller.
        if (job->kind() == KindListDir && as<SftpListDir>(job)->scan)
            return;
        const ParentDir parent = parentDirOf(job);
        const SftpJobId id = parent.failed ? parent.id : job->jobId;
        const bool reported = parent.failed
            ? *parent.failed
            : hasHandle(job->kind()) && as<AbstractSftpOperationWithHandle>(job)->failed;
        if (!reported)
            idSet.insert(id);
        if (!reported && job->kind() == KindUploadFile) {
            const auto upload = as<SftpUploadFile>(job);
            const auto step = upload->replaceStep;
            if (!upload->temporaryPath.isEmpty()
                && (step == SftpUploadFile::ReplaceOpenInPlace || step == SftpUploadFile::ReplaceCopyData
                    || step == SftpUploadFile::ReplaceInPlace)) {
                texts.insert(id, CWriteOver::keptText(tr("SFTP channel closed unexpectedly while \"%1\" was written "
                                                         "over in place")
                                                          .arg(shown(upload->finalPath)),
                                                      shown(upload->temporaryPath)));
            }
        }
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
    m_closingRemovals.clear();
    m_activeTreeJobs = 0;
    m_treeBytesInFlight = 0;
    m_incomingPacket.clear();
    const QString text = m_lostReason.isEmpty() ? tr("SFTP channel closed unexpectedly.")
                                                : tr("SFTP channel closed unexpectedly: %1").arg(m_lostReason);
    for (const SftpJobId id : qAsConst(ids))
        emit finished(id, EndOfFile, texts.value(id, text));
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
    if (channelState() == CloseRequested) {
        if (!m_closingRemovals.isEmpty())
            consumeClosingReplies(data);
        return;
    }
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
        if (extension.first == SftpCopyDataExtension && extension.second == "1")
            m_copyData = true;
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
    // Writes as long as the server takes them, as sftp sends them (255 KiB
    // to OpenSSH's server): shorter ones cost a request, a status reply and
    // the server's seek, write and reply each per 64 KiB, four times as
    // many (uploads on loopback, two shared cores: 1.86 s with 255 KiB
    // against 2.04 with 64 KiB, 2.85 CPU-s of client and server together
    // against 3.04).
    if (write > 0)
        m_writeChunkSize = quint32(std::min(write, SftpMaxPacketLength - WriteHeader));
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
    case KindListDir: {
        const auto list = as<SftpListDir>(job);
        for (int n = list->scan ? SftpListDir::ScanReadsInFlight : 1; n > 0; --n) {
            sendRequest(m_outgoingPacket.generateReadDir(op->handle, op->jobId));
            ++list->readsInFlight;
        }
        break;
    }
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
    if (op->scan) {
        handleScanListing(op, reply.entries);
        return;
    }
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
        if (op->sideRequests.contains(reply.requestId)) {
            handleSideAttrs(reply.requestId, op, reply.attributes);
            return;
        }
        if (op->replaceStep == SftpUploadFile::ReplaceStatTarget
            || op->replaceStep == SftpUploadFile::ReplaceStatResolved) {
            handleReplaceAttrs(op, reply.attributes);
            return;
        }
    }
    if (job->kind() == KindMakeDir && as<SftpMakeDir>(job)->statPending) {
        handleMkdirAttrs(reply.requestId, as<SftpMakeDir>(job), reply.attributes);
        return;
    }
    if (job->kind() == KindDownload && as<SftpDownload>(job)->typePending) {
        handleDownloadType(as<SftpDownload>(job), reply.attributes);
        return;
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
    if (op->kind() == KindDownload) {
        if (auto *file = qobject_cast<QFileDevice *>(op.staticCast<SftpDownload>()->localDevice.data()))
            m_fileWriter.remove(file); // what it still had queued is of no use now
    }
    QSharedPointer<SftpDownloadDir> downloadDir;
    if (op->kind() == KindListDir)
        downloadDir = op.staticCast<SftpListDir>()->parentDirJob;
    else if (op->kind() == KindDownload)
        downloadDir = op.staticCast<SftpDownload>()->parentDirJob;
    if (op->kind() == KindUploadFile) {
        const auto upload = op.staticCast<SftpUploadFile>();
        if ((upload->replaceStep == SftpUploadFile::ReplaceWriting
             || upload->replaceStep == SftpUploadFile::ReplaceInPlace)
            && upload->handleState != SftpHandleOpenRequested) {
            // The temporary file is removed (or, after a write over the
            // old file, put in its place) before the failure is told.
            if (!wasFailed)
                holdReplaceFailure(upload, kind, text);
            return;
        }
    }
    if (downloadDir) {
        // The text names the entry of the tree it befell. Its files that
        // are whole take their places first.
        if (!downloadDir->failed) {
            downloadDir->setFailed();
            commitStagedDownloads();
            emit finished(downloadDir->jobId, kind, text);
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
    if (op->scan) {
        handleScanStatus(id, op, reply);
        return;
    }
    const QString path = shown(op->remotePath);
    switch (op->handleState) {
    case SftpHandleOpenRequested:
        removeJobEntry(id);
        if (op->parentDirJob && op->jobId == op->parentDirJob->rootListingId) {
            // Nothing to copy: the local folders made for it go again
            // (those still empty).
            for (const QString &folder : qAsConst(op->parentDirJob->madeFolders))
                ::rmdir(SftpNameCodec::encode(folder).constData());
            op->parentDirJob->madeFolders.clear();
        }
        reportRequestError(op, errorKindOf(reply.status),
                           tr("Cannot open remote folder \"%1\": %2")
                               .arg(path, replyText(reply, tr("Remote directory could not be opened for reading."))));
        break;
    case SftpHandleOpen:
        if (reply.status != SSH_FX_EOF) {
            reportRequestError(op, errorKindOf(reply.status),
                               tr("Cannot list remote folder \"%1\": %2")
                                   .arg(path, replyText(reply, tr("Failed to list remote directory contents."))));
        }
        op->handleState = SftpHandleCloseRequested;
        sendRequest(m_outgoingPacket.generateClose(op->handle, op->jobId));
        break;
    case SftpHandleCloseRequested:
        removeJobEntry(id);
        if (!op->failed && !(op->parentDirJob && op->parentDirJob->failed)) {
            const QString text = reply.status == SSH_FX_OK
                ? QString()
                : tr("Cannot close remote folder \"%1\": %2")
                      .arg(path, replyText(reply, tr("Failed to close remote directory.")));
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

// The type of the remote file a download of the caller's path reads, links
// followed: only a regular file is opened.
void SftpChannelPrivate::handleDownloadType(const QSharedPointer<SftpDownload> &op,
                                            const SftpAttributes &attrs)
{
    op->typePending = false;
    const QString kind = attrs.hasPermissions ? fileKindOf(attrs) : QString();
    if (!kind.isEmpty()) {
        removeJobEntry(op->jobId);
        reportRequestError(op, Failure,
                           tr("Cannot download \"%1\": it is not a regular file (%2).").arg(shown(op->remotePath), kind));
        return;
    }
    op->handleState = SftpHandleOpenRequested;
    sendRequest(m_outgoingPacket.generateOpenForRead(op->remotePath, op->jobId));
}

void SftpChannelPrivate::handleGetAttrs(const QSharedPointer<SftpDownload> &op,
                                        const SftpAttributes &attrs)
{
    // Opened, it may have turned out otherwise (a file of a tree replaced
    // since its listing).
    const QString kind = attrs.hasPermissions ? fileKindOf(attrs) : QString();
    if (!kind.isEmpty()) {
        op->statPending = false;
        reportRequestError(op, Failure,
                           tr("Cannot download \"%1\": it is not a regular file (%2).").arg(shown(op->remotePath), kind));
        sendTransferCloseHandle(op, op->jobId);
        return;
    }
    if (attrs.hasSize) {
        op->fileSize = attrs.size;
    } else {
        op->fileSize = 0;
        op->lastRequestId = op->jobId;
    }
    if (auto *target = qobject_cast<SftpTargetFile *>(op->localDevice.data()))
        target->setNewFileMode(newLocalFileMode(attrs));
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
    auto *target = qobject_cast<SftpTargetFile *>(file);
    bool opened = false;
    // Why the open failed, where the system gave a reason; a file that is
    // there already is reason enough not to write over it when skipping.
    bool hasReason = true;
    switch (int(op->mode)) {
    case SftpOverwriteExisting:
        opened = target ? target->open(QIODevice::WriteOnly) : file->open(QIODevice::WriteOnly | QIODevice::Truncate);
        break;
    case SftpAppendToExisting:
        // Replies may arrive out of order: each goes to its own place behind
        // the existing contents.
        opened = file->open(QIODevice::ReadWrite);
        if (opened)
            op->localBase = quint64(file->size());
        break;
    case SftpSkipExisting: {
        struct stat st;
        const QString path = target ? target->targetPath() : file->fileName();
        hasReason = ::lstat(SftpNameCodec::encode(path).constData(), &st) != 0;
        opened = hasReason && file->open(QIODevice::WriteOnly);
        break;
    }
    default:
        opened = file->open(QIODevice::WriteOnly);
        break;
    }
    if (!opened) {
        QString text = tr("Cannot open file ") + localNameOf(file);
        if (hasReason && !file->errorString().isEmpty())
            text += QLatin1String(": ") + file->errorString();
        reportRequestError(op, Failure, text);
    } else if (op->fileSize >= quint64(SftpFileWriter::MinFileSize) && target) {
        m_fileWriter.add(file, target->syncsWhenDone());
    }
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
    // A large file's data is written on the writer's thread (sftpfilewriter.h);
    // a write of it that failed is told with the next reply or at the end.
    auto *file = qobject_cast<QFileDevice *>(op->localDevice.data());
    if (file && m_fileWriter.has(file)) {
        if (const int error = m_fileWriter.error(file)) {
            reportRequestError(op, Failure, writeFailureText(op, error));
            finishTransferRequest(op, id);
            return;
        }
        // The reply's bytes go to the writer as they are, and the packet
        // takes a buffer the writer is done with for the next one: the
        // reply's data is not read past this point.
        const int start = int(reply.data.constData() - m_incomingPacket.bytes().constData());
        QByteArray bytes;
        m_incomingPacket.swapBytes(bytes);
        m_fileWriter.write(file, qint64(op->localBase + chunkOffset), bytes, start, int(got));
        m_incomingPacket.swapBytes(bytes);
        emit transferProgress(op->jobId, chunkOffset + got, op->fileSize);
    } else {
        if (!op->localDevice->seek(qint64(op->localBase + chunkOffset))
            || op->localDevice->write(reply.data) != reply.data.size()) {
            reportRequestError(op, Failure,
                               tr("Cannot write \"%1\": %2").arg(localNameOf(op->localDevice.data()),
                                                                   op->localDevice->errorString()));
            finishTransferRequest(op, id);
            return;
        }
        emit transferProgress(op->jobId, quint64(op->localDevice->pos()) - op->localBase, op->fileSize);
    }
    if (channelState() != Open)
        return; // a receiver closed the channel
    if (got < asked && (op->fileSize == 0 || chunkOffset + got < op->fileSize)) {
        // A short reply, or one without data, before the end of the file:
        // the rest of its chunk under the same request id. A server that
        // keeps sending nothing would be asked for ever.
        if (got > 0) {
            op->emptyReplies.remove(id);
        } else if (++op->emptyReplies[id] > SftpDownload::MaxEmptyReplies) {
            reportRequestError(op, BadMessage,
                               tr("Cannot read remote file \"%1\": the server sends no data for the read "
                                  "at byte %2, before the end of the file.")
                                   .arg(shown(op->remotePath))
                                   .arg(chunkOffset));
            finishTransferRequest(op, id);
            return;
        }
        sendReadRequest(op, id, chunkOffset + got, asked - got);
        return;
    }
    op->emptyReplies.remove(id);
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

// A write of the download writer's that failed, told as one of the
// connection's thread would be.
QString SftpChannelPrivate::writeFailureText(const QSharedPointer<SftpDownload> &op, int error)
{
    return tr("Cannot write \"%1\": %2").arg(localNameOf(op->localDevice.data()),
                                              QString::fromLocal8Bit(std::strerror(error)));
}

bool SftpChannelPrivate::commitDownload(const QSharedPointer<SftpDownload> &op)
{
    auto *saveFile = qobject_cast<SftpTargetFile *>(op->localDevice.data());
    if (!saveFile)
        return true;
    // An empty remote file sends no data: its local file is made here.
    if (!saveFile->isOpen() && !openLocalFileOfDownload(op))
        return false;
    if (const int error = m_fileWriter.finish(saveFile)) {
        reportRequestError(op, Failure, writeFailureText(op, error));
        return false;
    }
    // A file of a tree that replaces an old one waits for the others.
    if (op->parentDirJob ? !saveFile->stage() : !saveFile->commit()) {
        reportRequestError(op, Failure, saveFile->errorString());
        return false;
    }
    if (saveFile->isStaged()) {
        m_stagedDownloads << op;
        if (m_stagedDownloads.size() >= MaxStagedDownloads)
            commitStagedDownloads();
    }
    return true;
}

// The files of tree downloads waiting to take their old files' places go
// there, together; a failure ends the tree of its file.
void SftpChannelPrivate::commitStagedDownloads()
{
    if (m_stagedDownloads.isEmpty())
        return;
    const QList<QSharedPointer<SftpDownload>> staged = m_stagedDownloads;
    m_stagedDownloads.clear();
    QList<SftpTargetFile *> files;
    for (const QSharedPointer<SftpDownload> &op : staged)
        files << static_cast<SftpTargetFile *>(op->localDevice.data());
    QList<bool> done;
    SftpTargetFile::commitStaged(files, &done);
    for (int i = 0; i < staged.size(); ++i) {
        const auto dir = staged[i]->parentDirJob;
        if (!done[i] && dir && !dir->failed) {
            dir->setFailed();
            emit finished(dir->jobId, Failure, files[i]->errorString());
        }
    }
}

void SftpChannelPrivate::handleGetStatus(quint32 id, const AbstractSftpOperation::Ptr &job,
                                         const SftpStatusReply &reply)
{
    const auto op = as<SftpDownload>(job);
    if (op->parentDirJob && op->parentDirJob->failed) {
        removeJobEntry(id);
        return;
    }
    const QString path = shown(op->remotePath);
    if (op->typePending) {
        op->typePending = false;
        removeJobEntry(id);
        reportRequestError(op, errorKindOf(reply.status),
                           tr("Cannot open remote file \"%1\": %2")
                               .arg(path, replyText(reply, tr("Failed to open remote file for reading."))));
        return;
    }
    switch (op->handleState) {
    case SftpHandleOpenRequested:
        removeJobEntry(id);
        reportRequestError(op, errorKindOf(reply.status),
                           tr("Cannot open remote file \"%1\": %2")
                               .arg(path, replyText(reply, tr("Failed to open remote file for reading."))));
        break;
    case SftpHandleOpen:
        if (op->statPending) {
            reportRequestError(op, errorKindOf(reply.status),
                               tr("Cannot read the attributes of remote file \"%1\": %2")
                                   .arg(path, replyText(reply, tr("Failed to retrieve information on the remote "
                                                                  "file ('stat' failed)."))));
            sendTransferCloseHandle(op, id);
        } else {
            if ((reply.status != SSH_FX_EOF || id != op->lastRequestId) && !op->failed) {
                reportRequestError(op, errorKindOf(reply.status),
                                   tr("Cannot read remote file \"%1\": %2")
                                       .arg(path, replyText(reply, tr("Failed to read remote file."))));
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
                                   tr("Cannot close remote file \"%1\": %2")
                                       .arg(path, replyText(reply, tr("Failed to close remote file."))));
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
    if (dir->failed)
        return; // told already (a file put in place with others failed)
    dir->pendingDownloads.removeAll(op);
    if (dir->pendingDownloads.isEmpty() && dir->pendingListings.isEmpty())
        downloadDirCompleted(dir);
}

void SftpChannelPrivate::handlePutHandle(const QSharedPointer<SftpUploadFile> &op)
{
    const auto dir = op->parentDirJob;
    if (op->replaceStep == SftpUploadFile::ReplaceProbeTarget) {
        // The old file may be written: the probe's handle goes at once.
        sendRequest(m_outgoingPacket.generateClose(op->handle, addSideRequest(op, SftpUploadFile::SideCloseProbe)));
        op->handle.clear();
        op->handleState = SftpHandleInactive;
        if (dir && dir->failed) {
            op->failed = true;
            removeJobEntry(op->jobId);
            return;
        }
        openTemporaryFile(op);
        return;
    }
    if (dir && dir->failed) {
        op->failed = true;
        sendTransferCloseHandle(op, op->jobId);
        return;
    }
    if (op->mode == SftpAppendToExisting) {
        sendRequest(m_outgoingPacket.generateFstat(op->handle, op->jobId));
        op->statPending = true;
        return;
    }
    if (op->replaceStep == SftpUploadFile::ReplaceWriting) {
        // The new file's times are the server's clock, against which the
        // leftovers' ages are told.
        sendRequest(m_outgoingPacket.generateFstat(op->handle, addSideRequest(op, SftpUploadFile::SideTemporaryTime)));
        sendKeptAttributes(op);
    } else if (op->replaceStep == SftpUploadFile::ReplaceOpenCopy) {
        // The copy's handle is kept aside; the old file is opened next.
        op->copyHandle = op->handle;
        op->handle.clear();
        op->handleState = SftpHandleInactive;
        openTargetInPlace(op);
        return;
    } else if (op->replaceStep == SftpUploadFile::ReplaceOpenInPlace) {
        if (!op->copyHandle.isEmpty()) {
            // Emptied on its open: the server copies the whole copy into it.
            op->replaceStep = SftpUploadFile::ReplaceCopyData;
            sendRequest(m_outgoingPacket.generateCopyData(op->copyHandle, 0, 0, op->handle, 0, op->jobId));
            return;
        }
        sendBytesInPlace(op);
        return;
    }
    spawnWriteRequests(op);
}

void SftpChannelPrivate::sendBytesInPlace(const QSharedPointer<SftpUploadFile> &op)
{
    op->replaceStep = SftpUploadFile::ReplaceInPlace;
    op->offset = 0;
    if (!op->localDevice->seek(0)) {
        reportRequestError(op, Failure,
                           tr("Cannot read the local file again for \"%1\": %2")
                               .arg(shown(op->finalPath), op->localDevice->errorString()));
        sendTransferCloseHandle(op, op->jobId);
        return;
    }
    spawnWriteRequests(op);
}

void SftpChannelPrivate::closeCopyHandle(const QSharedPointer<SftpUploadFile> &op)
{
    if (op->copyHandle.isEmpty())
        return;
    sendRequest(m_outgoingPacket.generateClose(op->copyHandle, addSideRequest(op, SftpUploadFile::SideCloseCopy)));
    op->copyHandle.clear();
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
    if (op->sideRequests.contains(id)) {
        handleSideStatus(id, op, reply);
        return;
    }
    if (op->replaceStep != SftpUploadFile::ReplaceNone && op->replaceStep != SftpUploadFile::ReplaceWriting
        && op->replaceStep != SftpUploadFile::ReplaceInPlace) {
        handleReplaceStatus(id, op, reply);
        return;
    }
    const QString path = shown(op->finalPath.isEmpty() ? op->remotePath : op->finalPath);
    switch (op->handleState) {
    case SftpHandleOpenRequested: {
        const SftpError kind = errorKindOf(reply.status);
        if (op->replaceStep == SftpUploadFile::ReplaceWriting) {
            // Not made: the name may be another writer's.
            m_liveTemporaryPaths.remove(op->temporaryPath);
            if (reply.status == SSH_FX_PERMISSION_DENIED && op->targetExists && !(dir && dir->failed)) {
                // A folder that takes no new file, a file that may be
                // written: written over straight away, as sftp writes it.
                op->temporaryPath.clear();
                openTargetInPlace(op);
                return;
            }
            failReplacement(op, kind,
                            tr("Cannot create remote file \"%1\": %2")
                                .arg(path, replyText(reply, tr("Failed to open remote file for writing."))));
            return;
        }
        removeJobEntry(id);
        const QString text = tr("Cannot open remote file \"%1\" for writing: %2")
                                 .arg(path, replyText(reply, tr("Failed to open remote file for writing.")));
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
                               tr("Cannot write remote file \"%1\": %2")
                                   .arg(path, replyText(reply, tr("Failed to write remote file."))));
            finishTransferRequest(op, id);
        }
        break;
    case SftpHandleCloseRequested:
        if (op->replaceStep == SftpUploadFile::ReplaceWriting) {
            handleReplaceClosed(id, op, reply);
            break;
        }
        if (op->replaceStep == SftpUploadFile::ReplaceInPlace) {
            handleInPlaceClosed(id, op, reply);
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
            const QString text = tr("Cannot close remote file \"%1\": %2")
                                     .arg(path, replyText(reply, tr("Failed to close remote file.")));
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

// The link count in a listing's long name, "-rw-r--r--    2 user group ...";
// 0 where the server writes it otherwise.
quint32 linkCountOf(const QString &longName)
{
    const QStringList fields = longName.simplified().split(QLatin1Char(' '));
    bool ok = false;
    const quint32 count = fields.value(1).toUInt(&ok);
    return ok && fields.size() > 2 ? count : 0;
}

} // namespace

quint32 SftpChannelPrivate::addSideRequest(const QSharedPointer<SftpUploadFile> &op,
                                           SftpUploadFile::SideRequest kind)
{
    const quint32 requestId = nextJobId();
    insertJobEntry(requestId, op);
    op->sideRequests.insert(requestId, kind);
    return requestId;
}

// The target, or the file a link leads to: a regular file keeps its owner
// and mode; a link is followed (it stays a link, as an upload through it
// with OpenSSH's sftp leaves it); anything else is not replaced. Whether
// the user may write the file is asked before a byte goes: by opening it
// for writing, as sftp's own open would be refused.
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
                        tr("Cannot replace \"%1\": it is not a regular file.").arg(shown(op->finalPath)));
        return;
    }
    op->kept = attrs;
    op->targetExists = true;
    scanFolderOf(op);
    op->replaceStep = SftpUploadFile::ReplaceProbeTarget;
    op->handleState = SftpHandleOpenRequested;
    sendRequest(m_outgoingPacket.generateOpenExisting(op->finalPath, false, op->jobId));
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

// A name beside the file replaced that no other writer takes (within the
// folder's name limit, CTemporaryName): the open is exclusive, and refused
// should the name be taken. A new file gets the mode a new file of sftp's
// gets, the local file's passing the server's umask; one that replaces a
// file gets that file's.
void SftpChannelPrivate::openTemporaryFile(const QSharedPointer<SftpUploadFile> &op)
{
    op->temporaryPath = SftpNameCodec::temporaryPathFor(op->finalPath);
    // Known from the request on: a close of the channel removes it even
    // before the server's answer is in.
    m_liveTemporaryPaths.insert(op->temporaryPath);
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
// Where the owner cannot be given (a user may not give a file away), the
// old file is written over in place instead of replaced.
void SftpChannelPrivate::sendKeptAttributes(const QSharedPointer<SftpUploadFile> &op)
{
    if (op->kept.hasOwner) {
        sendRequest(m_outgoingPacket.generateFsetstat(op->handle, SSH_FILEXFER_ATTR_UIDGID,
                                                      {op->kept.uid, op->kept.gid},
                                                      addSideRequest(op, SftpUploadFile::SideOwner)));
    }
    if (op->kept.hasPermissions) {
        sendRequest(m_outgoingPacket.generateFsetstat(op->handle, SSH_FILEXFER_ATTR_PERMISSIONS,
                                                      {op->kept.permissions & 0777},
                                                      addSideRequest(op, SftpUploadFile::SideMode)));
    }
}

void SftpChannelPrivate::handleSideStatus(quint32 id, const QSharedPointer<SftpUploadFile> &op,
                                          const SftpStatusReply &reply)
{
    const SftpUploadFile::SideRequest kind = op->sideRequests.take(id);
    removeJobEntry(id);
    switch (kind) {
    case SftpUploadFile::SideOwner:
        op->ownerKept = reply.status == SSH_FX_OK;
        break;
    case SftpUploadFile::SideMode:
        if (reply.status != SSH_FX_OK)
            qCDebugSsh("Mode of the replaced file not kept: status %u", reply.status);
        break;
    case SftpUploadFile::SideTemporaryTime: // no time: no leftover is taken for old
    case SftpUploadFile::SideCloseProbe:
    case SftpUploadFile::SideRemoveLeftover:
    case SftpUploadFile::SideCloseCopy:
        break;
    }
    sideAnswered(op);
}

void SftpChannelPrivate::handleSideAttrs(quint32 id, const QSharedPointer<SftpUploadFile> &op,
                                         const SftpAttributes &attrs)
{
    if (op->sideRequests.value(id) != SftpUploadFile::SideTemporaryTime) {
        throw SSH_SERVER_EXCEPTION(SSH_DISCONNECT_PROTOCOL_ERROR,
                                   "Unexpected SSH_FXP_ATTRS packet.");
    }
    op->sideRequests.remove(id);
    removeJobEntry(id);
    if (attrs.hasTimes) {
        op->serverTimeKnown = true;
        op->serverTime = attrs.modificationTime;
    }
    removeStaleLeftovers(op);
    sideAnswered(op);
}

void SftpChannelPrivate::sideAnswered(const QSharedPointer<SftpUploadFile> &op)
{
    if (op->commitWaiting)
        tryCommit(op);
    else if (op->endWaiting && op->sideRequests.isEmpty())
        endReplacement(op);
}

// The folder of the file replaced, listed once: the file's link count and
// what killed uploads of it left. A tree's upload has its folder's listing
// from the tree (none for a folder the tree made).
void SftpChannelPrivate::scanFolderOf(const QSharedPointer<SftpUploadFile> &op)
{
    const QString folder = SftpNameCodec::folderOf(op->finalPath);
    if (op->scan && op->scan->folder == folder)
        return;
    op->scan.reset(new SftpRemoteFolderScan(folder));
    startFolderScan(op->scan);
}

void SftpChannelPrivate::startFolderScan(const QSharedPointer<SftpRemoteFolderScan> &scan)
{
    const QSharedPointer<SftpListDir> list(new SftpListDir(nextJobId(), scan->folder, {}));
    list->scan = scan;
    if (createJob(list) == SftpInvalidJob)
        scan->done = true;
}

void SftpChannelPrivate::handleScanListing(const QSharedPointer<SftpListDir> &op,
                                           const QList<SftpNameEntry> &entries)
{
    const auto scan = op->scan;
    --op->readsInFlight;
    if (!op->listingEnded && channelState() == Open) {
        sendRequest(m_outgoingPacket.generateReadDir(op->handle, op->jobId));
        ++op->readsInFlight;
    } else if (op->readsInFlight == 0 && channelState() == Open) {
        op->handleState = SftpHandleCloseRequested;
        sendRequest(m_outgoingPacket.generateClose(op->handle, op->jobId));
    }
    for (const SftpNameEntry &entry : entries) {
        const QByteArray name = SftpNameCodec::encode(entry.fileName);
        const quint32 type = entry.attributes.hasPermissions ? entry.attributes.permissions & FileTypeMask : 0;
        if (type != RegularFileType || name.contains('/'))
            continue;
        const QByteArray stem = CTemporaryName::stemOf(name);
        if (!stem.isEmpty()) {
            SftpRemoteFolderScan::Leftover leftover;
            leftover.path = joinedPath(scan->folder, entry.fileName);
            leftover.hasTime = entry.attributes.hasTimes;
            leftover.modified = entry.attributes.modificationTime;
            scan->leftovers[stem] << leftover;
        }
        const quint32 links = linkCountOf(entry.longName);
        if (links > 1)
            scan->linkCounts.insert(entry.fileName, links);
    }
}

// A listing that fails (a folder one may write but not read) tells
// nothing: no leftover is removed, and no file taken for one with other
// names.
void SftpChannelPrivate::handleScanStatus(quint32 id, const QSharedPointer<SftpListDir> &op,
                                          const SftpStatusReply &reply)
{
    Q_UNUSED(reply)
    switch (op->handleState) {
    case SftpHandleOpenRequested:
        removeJobEntry(id);
        scanDone(op->scan);
        break;
    case SftpHandleOpen:
        // The end of the folder (or a failure): the reads still out are
        // answered alike; then the handle goes.
        op->listingEnded = true;
        if (--op->readsInFlight > 0)
            break;
        op->handleState = SftpHandleCloseRequested;
        sendRequest(m_outgoingPacket.generateClose(op->handle, op->jobId));
        break;
    case SftpHandleCloseRequested:
        removeJobEntry(id);
        scanDone(op->scan);
        break;
    default:
        throw SSH_SERVER_EXCEPTION(SSH_DISCONNECT_PROTOCOL_ERROR,
                                   "Unexpected SSH_FXP_STATUS packet.");
    }
}

void SftpChannelPrivate::scanDone(const QSharedPointer<SftpRemoteFolderScan> &scan)
{
    scan->done = true;
    const QList<QWeakPointer<SftpUploadFile>> waiting = scan->waiting;
    scan->waiting.clear();
    for (const QWeakPointer<SftpUploadFile> &weak : waiting) {
        const QSharedPointer<SftpUploadFile> op = weak.toStrongRef();
        if (!op)
            continue;
        op->waitingForScan = false;
        if (op->commitWaiting)
            tryCommit(op);
        else
            removeStaleLeftovers(op);
    }
}

void SftpChannelPrivate::waitForScan(const QSharedPointer<SftpUploadFile> &op)
{
    if (op->waitingForScan)
        return;
    op->waitingForScan = true;
    op->scan->waiting << op.toWeakRef();
}

// What killed uploads of the same file left beside it goes, once the
// folder's listing and the server's time are known: a temporary file of
// that file's name not written for a while (a live upload writes all the
// time, and this channel's own are known by name).
void SftpChannelPrivate::removeStaleLeftovers(const QSharedPointer<SftpUploadFile> &op)
{
    // Only once the target is whole: a copy a failed or killed write over
    // it kept may be among them.
    if (op->leftoversRemoved || op->failed || !op->targetWhole || !op->scan || !op->serverTimeKnown)
        return;
    if (!op->scan->done) {
        waitForScan(op);
        return;
    }
    op->leftoversRemoved = true;
    const QByteArray name = SftpNameCodec::encode(SftpNameCodec::fileNameOf(op->finalPath));
    QList<SftpRemoteFolderScan::Leftover> &found = op->scan->leftovers[CTemporaryName::stem(name)];
    for (auto it = found.begin(); it != found.end();) {
        const bool stale = it->hasTime && quint64(it->modified) + SftpUploadFile::LeftoverAgeSeconds <= op->serverTime;
        if (!stale || it->path == op->temporaryPath || m_liveTemporaryPaths.contains(it->path)
            || !CTemporaryName::isFor(SftpNameCodec::encode(SftpNameCodec::fileNameOf(it->path)), name)) {
            ++it;
            continue;
        }
        sendRequest(m_outgoingPacket.generateRemove(it->path, addSideRequest(op, SftpUploadFile::SideRemoveLeftover)));
        it = found.erase(it);
    }
}

// A close of a replacing upload's file answered: what follows is asked
// under the job's own id again, and a failed close of the file at path is
// held as the upload's failure. Whether the upload (or its folder's) failed.
bool SftpChannelPrivate::takeReplaceClose(quint32 id, const QSharedPointer<SftpUploadFile> &op,
                                          const SftpStatusReply &reply, const QString &path)
{
    if (!m_jobs.contains(op->jobId))
        insertJobEntry(op->jobId, op);
    if (id != op->jobId)
        removeJobEntry(id);
    const auto dir = op->parentDirJob;
    if (!op->failed && !(dir && dir->failed) && reply.status != SSH_FX_OK) {
        holdReplaceFailure(op, errorKindOf(reply.status),
                           tr("Cannot close remote file \"%1\": %2")
                               .arg(shown(path), replyText(reply, tr("Failed to close remote file."))));
    }
    return op->failed || (dir && dir->failed);
}

// The temporary file closed: put in place once the attributes' answers
// and the folder's listing are in, or removed when the upload failed.
// What follows is asked under the job's own id.
void SftpChannelPrivate::handleReplaceClosed(quint32 id, const QSharedPointer<SftpUploadFile> &op,
                                             const SftpStatusReply &reply)
{
    if (takeReplaceClose(id, op, reply, op->temporaryPath)) {
        removeTemporaryFile(op);
        return;
    }
    op->commitWaiting = true;
    tryCommit(op);
}

// The whole new file is beside the old one: renamed over it, unless a
// rename would not keep what the old file has (other names, an owner the
// new file could not get); that one is written over in place.
void SftpChannelPrivate::tryCommit(const QSharedPointer<SftpUploadFile> &op)
{
    for (const SftpUploadFile::SideRequest kind : qAsConst(op->sideRequests)) {
        if (kind == SftpUploadFile::SideOwner || kind == SftpUploadFile::SideMode
            || kind == SftpUploadFile::SideTemporaryTime)
            return;
    }
    if (op->scan && !op->scan->done) {
        waitForScan(op);
        return;
    }
    op->commitWaiting = false;
    const auto dir = op->parentDirJob;
    if (op->failed || (dir && dir->failed)) {
        removeTemporaryFile(op);
        return;
    }
    removeStaleLeftovers(op);
    const quint32 links = op->scan ? op->scan->linkCounts.value(SftpNameCodec::fileNameOf(op->finalPath), 1) : 1;
    if (op->targetExists && (links > 1 || !op->ownerKept))
        openTargetInPlace(op);
    else
        renameIntoPlace(op);
}

// The old file opened for writing over it: after the whole copy (which
// stays until it is written), or, where the folder took no copy, straight
// from the local file.
void SftpChannelPrivate::openTargetInPlace(const QSharedPointer<SftpUploadFile> &op)
{
    // Not to be removed with the channel's close while the old bytes go.
    m_liveTemporaryPaths.remove(op->temporaryPath);
    op->handleState = SftpHandleOpenRequested;
    if (m_copyData && op->copyOnServer && !op->temporaryPath.isEmpty() && op->copyHandle.isEmpty()) {
        op->replaceStep = SftpUploadFile::ReplaceOpenCopy;
        sendRequest(m_outgoingPacket.generateOpenForRead(op->temporaryPath, op->jobId));
        return;
    }
    op->replaceStep = SftpUploadFile::ReplaceOpenInPlace;
    sendRequest(m_outgoingPacket.generateOpenExisting(op->finalPath, true, op->jobId));
}

void SftpChannelPrivate::handleInPlaceClosed(quint32 id, const QSharedPointer<SftpUploadFile> &op,
                                             const SftpStatusReply &reply)
{
    closeCopyHandle(op);
    if (takeReplaceClose(id, op, reply, op->finalPath)) {
        // The file may hold only the first of the new bytes: the whole copy
        // stays beside it, and the failure says where (a later upload of
        // the file removes it once the file is whole).
        if (!op->temporaryPath.isEmpty())
            op->heldText = CWriteOver::keptText(op->heldText, shown(op->temporaryPath));
        endReplacement(op);
        return;
    }
    if (op->temporaryPath.isEmpty()) {
        targetIsWhole(op);
        endReplacement(op);
        return;
    }
    op->replaceStep = SftpUploadFile::ReplaceRemoveCopy;
    sendRequest(m_outgoingPacket.generateRemove(op->temporaryPath, op->jobId));
}

// The whole copy under a name no later upload takes for a leftover, which
// the failure's text gives.
void SftpChannelPrivate::keepCopy(const QSharedPointer<SftpUploadFile> &op)
{
    const QByteArray temporary = SftpNameCodec::encode(op->temporaryPath);
    const int slash = temporary.lastIndexOf('/');
    op->keptPath = SftpNameCodec::decode(temporary.left(slash + 1)
                                         + CTemporaryName::keptName(temporary.mid(slash + 1)));
    op->replaceStep = SftpUploadFile::ReplaceKeepCopy;
    sendRequest(m_outgoingPacket.generateRename(op->temporaryPath, op->keptPath, op->jobId));
}

void SftpChannelPrivate::targetIsWhole(const QSharedPointer<SftpUploadFile> &op)
{
    op->targetWhole = true;
    removeStaleLeftovers(op);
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
    op->commitWaiting = false;
    op->replaceStep = SftpUploadFile::ReplaceRemoveTemporary;
    sendRequest(m_outgoingPacket.generateRemove(op->temporaryPath, op->jobId));
}

void SftpChannelPrivate::handleReplaceStatus(quint32 id, const QSharedPointer<SftpUploadFile> &op,
                                             const SftpStatusReply &reply)
{
    Q_UNUSED(id)
    const auto dir = op->parentDirJob;
    const SftpError kind = errorKindOf(reply.status);
    const QString target = shown(op->finalPath);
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
            scanFolderOf(op);
            openTemporaryFile(op);
        } else {
            failReplacement(op, kind,
                            tr("Cannot open remote file \"%1\" for writing: %2")
                                .arg(shown(op->remotePath), replyText(reply, tr("Failed to open remote file for writing."))));
        }
        break;
    case SftpUploadFile::ReplaceResolveLink:
        if (dir && dir->failed) {
            op->failed = true;
            removeJobEntry(op->jobId);
        } else {
            failReplacement(op, kind, replyText(reply, tr("Cannot follow the link \"%1\".").arg(shown(op->remotePath))));
        }
        break;
    case SftpUploadFile::ReplaceProbeTarget:
        // What sftp is refused: a file of one's own that is read-only,
        // another's that one may not write.
        failReplacement(op, kind,
                        tr("Cannot open remote file \"%1\" for writing: %2")
                            .arg(target, replyText(reply, tr("Failed to open remote file for writing."))));
        break;
    case SftpUploadFile::ReplaceOpenCopy:
        if (dir && dir->failed) {
            op->failed = true;
            removeTemporaryFile(op);
            break;
        }
        // The copy cannot be read back on the server: its bytes go again.
        op->copyOnServer = false;
        openTargetInPlace(op);
        break;
    case SftpUploadFile::ReplaceCopyData:
        if (reply.status == SSH_FX_OK) {
            closeCopyHandle(op);
            op->replaceStep = SftpUploadFile::ReplaceInPlace;
            sendTransferCloseHandle(op, op->jobId);
        } else if (reply.status == SSH_FX_OP_UNSUPPORTED) {
            // Offered but refused: the bytes go again.
            closeCopyHandle(op);
            sendBytesInPlace(op);
        } else {
            holdReplaceFailure(op, kind,
                               tr("Cannot write remote file \"%1\": %2")
                                   .arg(target, replyText(reply, tr("Failed to write remote file."))));
            op->replaceStep = SftpUploadFile::ReplaceInPlace;
            sendTransferCloseHandle(op, op->jobId);
        }
        break;
    case SftpUploadFile::ReplaceOpenInPlace: {
        closeCopyHandle(op);
        const QString text = tr("Cannot open remote file \"%1\" for writing: %2")
                                 .arg(target, replyText(reply, tr("Failed to open remote file for writing.")));
        if (op->temporaryPath.isEmpty()) {
            failReplacement(op, kind, text);
        } else {
            // The old file is as it was: the copy goes.
            holdReplaceFailure(op, kind, text);
            removeTemporaryFile(op);
        }
        break;
    }
    case SftpUploadFile::ReplaceRename:
        if (reply.status == SSH_FX_OK) {
            targetIsWhole(op);
            endReplacement(op);
        } else if (reply.status == SSH_FX_OP_UNSUPPORTED || reply.status == SSH_FX_PERMISSION_DENIED) {
            // Offered but refused (a server may deny it by name): the way
            // of servers without it. Where the folder itself refuses, the
            // removal fails alike and the old file stays.
            op->replaceStep = SftpUploadFile::ReplaceRemoveTarget;
            sendRequest(m_outgoingPacket.generateRemove(op->finalPath, op->jobId));
        } else {
            holdReplaceFailure(op, kind, replyText(reply, tr("Cannot rename \"%1\" to \"%2\".")
                                                              .arg(shown(op->temporaryPath), target)));
            removeTemporaryFile(op);
        }
        break;
    case SftpUploadFile::ReplaceRemoveTarget:
        if (reply.status == SSH_FX_OK || reply.status == SSH_FX_NO_SUCH_FILE) {
            op->replaceStep = SftpUploadFile::ReplaceRenameAfterRemove;
            sendRequest(m_outgoingPacket.generateRename(op->temporaryPath, op->finalPath, op->jobId));
        } else {
            holdReplaceFailure(op, kind, replyText(reply, tr("Cannot remove \"%1\".").arg(target)));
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
            // The old file is gone: the new contents stay, under a name no
            // later upload takes for a leftover.
            holdReplaceFailure(op, kind,
                               replyText(reply, tr("Cannot rename \"%1\" to \"%2\".")
                                                    .arg(shown(op->temporaryPath), target)));
            keepCopy(op);
            break;
        }
        targetIsWhole(op);
        endReplacement(op);
        break;
    case SftpUploadFile::ReplaceRemoveCopy:
        // A copy that stays is a leftover a later upload removes.
        targetIsWhole(op);
        endReplacement(op);
        break;
    case SftpUploadFile::ReplaceKeepCopy:
        op->heldText = CWriteOver::keptText(op->heldText,
                                            shown(reply.status == SSH_FX_OK ? op->keptPath : op->temporaryPath));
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

// The job's end, once its side requests have answered: the held failure,
// or success when none is held.
void SftpChannelPrivate::endReplacement(const QSharedPointer<SftpUploadFile> &op)
{
    if (!op->sideRequests.isEmpty()) {
        op->endWaiting = true;
        return;
    }
    op->endWaiting = false;
    m_liveTemporaryPaths.remove(op->temporaryPath);
    removeJobEntry(op->jobId);
    const auto dir = op->parentDirJob;
    if (op->failureHeld) {
        op->failureHeld = false;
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

// Before the channel closes with uploads under way, their temporary files
// are removed: the close waits for the server's answers (a killed
// connection leaves them to the next upload of the same file).
bool SftpChannelPrivate::aboutToCloseHook()
{
    for (const QString &path : qAsConst(m_liveTemporaryPaths)) {
        const quint32 requestId = nextJobId();
        m_closingRemovals.insert(requestId);
        queueData(m_outgoingPacket.generateRemove(path, requestId).bytes());
    }
    m_liveTemporaryPaths.clear();
    return !m_closingRemovals.isEmpty();
}

// The replies that come while the channel closes: only the answers to the
// removals the close waits for count.
void SftpChannelPrivate::consumeClosingReplies(const QByteArray &data)
{
    int offset = 0;
    while (offset < data.size() && !m_closingRemovals.isEmpty()) {
        offset += m_incomingPacket.consume(data.constData() + offset, data.size() - offset);
        if (!m_incomingPacket.complete())
            break;
        if (m_incomingPacket.packetType() == SSH_FXP_STATUS)
            m_closingRemovals.remove(m_incomingPacket.readStatusReply().requestId);
        m_incomingPacket.clear();
    }
    if (m_closingRemovals.isEmpty())
        finishClose();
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
        uploadDirCompleted(dir);
}

// A directory upload that ended well names what it skipped.
void SftpChannelPrivate::uploadDirCompleted(const QSharedPointer<SftpUploadDir> &dir)
{
    // The folders made get the local ones' modes now that their files are
    // in, the server's umask no longer applied, as sftp gives them.
    if (!dir->folderModes.isEmpty()) {
        const QList<QPair<QString, int>> modes = dir->folderModes;
        dir->folderModes.clear();
        for (const auto &folder : modes) {
            const QSharedPointer<SftpMakeDir> chmod(new SftpMakeDir(nextJobId(), folder.first, dir));
            chmod->permissions = folder.second;
            chmod->setsMode = true;
            if (createJob(chmod) != SftpInvalidJob)
                ++dir->pendingModes;
        }
        if (dir->pendingModes > 0)
            return;
    }
    const QString text = dir->skipped.isEmpty()
        ? QString()
        : tr("Skipped what is neither a file nor a folder: %1.").arg(dir->skipped.join(QLatin1String(", ")));
    emit finished(dir->jobId, NoError, text);
}

// Only regular files and folders are copied, by their own type (lstat): a
// symbolic link is never followed, wherever it leads (out of the tree, to
// the home folder), nor is a device, a FIFO or a socket read; each one
// skipped is named when the job ends. Hidden entries stay at home. Names
// are read as the bytes they are (SftpNameCodec).
void SftpChannelPrivate::handleMkdirStatus(quint32 id, const AbstractSftpOperation::Ptr &job,
                                           const SftpStatusReply &reply)
{
    const auto op = as<SftpMakeDir>(job);
    const auto dir = op->parentDirJob;
    if (dir->failed) {
        removeJobEntry(id);
        return;
    }
    if (op->setsMode) {
        // A mode not set is no failure of the copy (sftp only warns).
        if (reply.status != SSH_FX_OK)
            qCDebugSsh("Mode of a remote folder not set: status %u", reply.status);
        removeJobEntry(id);
        if (--dir->pendingModes == 0)
            uploadDirCompleted(dir);
        return;
    }
    const SftpDirPair pair = dir->pendingMkdirs.value(op);
    if (op->statPending) {
        // What has the name is not there to be asked (a link that leads
        // nowhere): the refusal stands.
        removeJobEntry(id);
        dir->setFailed();
        emit finished(dir->jobId, Failure,
                      tr("Error creating directory \"%1\": %2").arg(shown(pair.remoteDir), op->refusal));
        return;
    }
    if (reply.status == SSH_FX_OK) {
        emit dataAvailable(dir->jobId, tr("Created remote directory \"%1\".").arg(shown(pair.remoteDir)));
        if (dir->failed || !m_jobs.contains(id)) // a receiver closed the channel
            return;
        if (op->permissions != -1)
            dir->folderModes << qMakePair(pair.remoteDir, op->permissions);
        uploadDirFolderReady(id, op, true);
    } else if (reply.status == SSH_FX_FAILURE) {
        // The server's general failure: most likely the folder is there;
        // what has the name is asked (a link to a folder counts as one).
        op->statPending = true;
        op->refusal = reply.message;
        sendRequest(m_outgoingPacket.generateStat(pair.remoteDir, id));
    } else {
        removeJobEntry(id);
        dir->setFailed();
        emit finished(dir->jobId, errorKindOf(reply.status),
                      tr("Error creating directory \"%1\": %2").arg(shown(pair.remoteDir), reply.message));
    }
}

// A folder of a directory upload that the server refused to make: taken
// when it is one (or a link to one), and the upload fails otherwise,
// naming what is there.
void SftpChannelPrivate::handleMkdirAttrs(quint32 id, const QSharedPointer<SftpMakeDir> &op,
                                          const SftpAttributes &attrs)
{
    const auto dir = op->parentDirJob;
    op->statPending = false;
    if (dir->failed) {
        removeJobEntry(id);
        return;
    }
    const SftpDirPair pair = dir->pendingMkdirs.value(op);
    if (!attrs.hasPermissions || (attrs.permissions & 0170000) != 0040000) {
        QString kind = fileKindOf(attrs);
        if (kind.isEmpty())
            kind = tr("regular file");
        removeJobEntry(id);
        dir->setFailed();
        emit finished(dir->jobId, Failure,
                      tr("Error creating directory \"%1\": a %2 has that name.").arg(shown(pair.remoteDir), kind));
        return;
    }
    emit dataAvailable(dir->jobId, tr("Remote directory \"%1\" already exists.").arg(shown(pair.remoteDir)));
    if (dir->failed || !m_jobs.contains(id)) // a receiver closed the channel
        return;
    uploadDirFolderReady(id, op, false);
}

// The remote folder of a directory upload is there: its local folder's
// subfolders are made and its files queued.
void SftpChannelPrivate::uploadDirFolderReady(quint32 id, const QSharedPointer<SftpMakeDir> &op, bool made)
{
    const auto dir = op->parentDirJob;
    const SftpDirPair pair = dir->pendingMkdirs.value(op);
    QSharedPointer<SftpRemoteFolderScan> scan(new SftpRemoteFolderScan(pair.remoteDir));
    // A new folder holds nothing to find.
    scan->done = made;
    DIR *folder = ::opendir(SftpNameCodec::encode(pair.localDir).constData());
    if (!folder) {
        const QString reason = systemReason(errno);
        removeJobEntry(id);
        failUploadDir(dir, Failure, tr("Cannot read local folder \"%1\": %2").arg(shown(pair.localDir), reason));
        return;
    }
    QList<QPair<QByteArray, int>> subFolders;
    QList<QByteArray> files;
    while (const dirent *entry = ::readdir(folder)) {
        const QByteArray name(entry->d_name);
        if (name.startsWith('.'))
            continue;
        struct stat st;
        if (::fstatat(::dirfd(folder), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue; // gone since the listing
        if (S_ISDIR(st.st_mode))
            subFolders << qMakePair(name, int(st.st_mode & 0777));
        else if (S_ISREG(st.st_mode))
            files << name;
        else
            dir->skipped << tr("\"%1\" (%2)").arg(shown(joinedPath(pair.localDir, SftpNameCodec::decode(name))),
                                                  localKindOf(st.st_mode));
    }
    ::closedir(folder);
    // A folder that was there is listed once for the uploads into it.
    if (!scan->done)
        startFolderScan(scan);
    for (const auto &subFolder : qAsConst(subFolders)) {
        const QString entry = SftpNameCodec::decode(subFolder.first);
        const QString remotePath = joinedPath(pair.remoteDir, entry);
        const QSharedPointer<SftpMakeDir> mkdir(new SftpMakeDir(nextJobId(), remotePath, dir));
        mkdir->permissions = subFolder.second;
        dir->pendingMkdirs.insert(mkdir, SftpDirPair{joinedPath(pair.localDir, entry), remotePath});
        createJob(mkdir);
    }
    // The files wait for their turn unopened: each opens when its upload
    // starts.
    for (const QByteArray &name : qAsConst(files)) {
        const QString entry = SftpNameCodec::decode(name);
        const QSharedPointer<SftpUploadFile> upload(new SftpUploadFile(
            nextJobId(), joinedPath(pair.remoteDir, entry), QSharedPointer<QFile>::create(), SftpOverwriteExisting, dir));
        upload->localPath = joinedPath(pair.localDir, entry);
        upload->scan = scan;
        queueTreeJob(upload);
        dir->pendingUploads << upload;
    }
    dir->pendingMkdirs.remove(op);
    removeJobEntry(id);
    if (dir->pendingMkdirs.isEmpty() && dir->pendingUploads.isEmpty())
        uploadDirCompleted(dir);
    else
        startQueuedTreeJobs();
}

namespace {

// The kind of a listed entry that a directory download does not copy, by
// the file type in its mode; empty for regular files and folders.
QString entryKindSkipped(const SftpAttributes &attributes)
{
    return attributes.hasPermissions && (attributes.permissions & 0170000) == 0040000 ? QString()
                                                                                      : fileKindOf(attributes);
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
        if (isDot(entry)) {
            // The folder the job made for the remote one gets its mode.
            if (op->jobId == dir->rootListingId && !dir->madeFolders.isEmpty()
                && entry.fileName == QLatin1String(".") && entry.attributes.hasPermissions) {
                dir->folderModes << qMakePair(dir->madeFolders.first(), entry.attributes.permissions & 0777);
                dir->madeFolders.clear();
            }
            continue;
        }
        if (!isSafeEntryName(entry.fileName)) {
            QString shown = entry.fileName;
            shown.replace(QChar(0), QLatin1String("\\0"));
            op->failed = true;
            dir->setFailed();
            commitStagedDownloads();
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
            bool made = false;
            if (!makeLocalFolder(localPath, newLocalFolderMode(entry.attributes), &made)) {
                reportRequestError(op, Failure,
                                   tr("Cannot create directory ") + shown(localPath) + QLatin1String(": ")
                                       + systemReason(errno));
                return;
            }
            if (made && entry.attributes.hasPermissions)
                dir->folderModes << qMakePair(localPath, entry.attributes.permissions & 0777);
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
    commitStagedDownloads();
    if (dir->failed)
        return;
    // The folders made get the remote ones' modes, the umask applied.
    const mode_t mask = dir->folderModes.isEmpty() ? 0 : currentUmask();
    for (const auto &folder : qAsConst(dir->folderModes))
        ::chmod(SftpNameCodec::encode(folder.first).constData(), mode_t(folder.second) & ~mask);
    dir->folderModes.clear();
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
        commitStagedDownloads();
        emit finished(dir->jobId, kind, text);
        return;
    }
    dir->pendingListings.remove(op);
    if (dir->pendingListings.isEmpty() && dir->pendingDownloads.isEmpty())
        downloadDirCompleted(dir);
}

} // namespace Internal
} // namespace Ssh
