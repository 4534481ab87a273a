// First requests and in-flight counts of the SFTP job records.
#include "sftpoperation.h"

#include <QFileDevice>

#include <sys/stat.h>

#include <algorithm>

namespace Ssh {
namespace Internal {

// Builds the request that starts each kind of job, with the job's id as the request id. A job that
// opens a handle at once marks it as requested here; a download that checks the type and an upload
// that replaces a file send a stat first and leave handleState as it is. The transfers' sizes,
// request counts and mode bits are worked out here too.
AbstractSftpOperation::~AbstractSftpOperation() = default;
AbstractSftpOperationWithHandle::~AbstractSftpOperationWithHandle() = default;
AbstractSftpTransfer::~AbstractSftpTransfer() = default;

SftpRequestPacket &SftpStatFile::buildFirstRequest(SftpRequestPacket &packet)
{
    return packet.generateLstat(path, jobId);
}

SftpRequestPacket &SftpMakeDir::buildFirstRequest(SftpRequestPacket &packet)
{
    // The same record serves twice: to make a folder and, with setsMode, to set the mode of one
    // made earlier, where 'permissions' must hold a real mode and not -1. A folder of mode 0555 is
    // made with 0755 first.
    if (setsMode)
        return packet.generateSetPermissions(remoteDir, quint32(permissions), jobId);
    // The owner may add the folder's files whatever its own mode.
    return packet.generateMkdir(remoteDir, jobId, permissions == -1 ? -1 : permissions | 0700);
}

SftpRequestPacket &SftpRmDir::buildFirstRequest(SftpRequestPacket &packet)
{
    return packet.generateRmdir(path, jobId);
}

SftpRequestPacket &SftpRm::buildFirstRequest(SftpRequestPacket &packet)
{
    return packet.generateRemove(path, jobId);
}

SftpRequestPacket &SftpRename::buildFirstRequest(SftpRequestPacket &packet)
{
    return packet.generateRename(oldPath, newPath, jobId);
}

SftpRequestPacket &SftpCreateLink::buildFirstRequest(SftpRequestPacket &packet)
{
    return packet.generateSymlink(linkPath, targetPath, jobId);
}

SftpRequestPacket &SftpListDir::buildFirstRequest(SftpRequestPacket &packet)
{
    handleState = SftpHandleOpenRequested;
    return packet.generateOpenDir(remotePath, jobId);
}

SftpRequestPacket &SftpCreateFile::buildFirstRequest(SftpRequestPacket &packet)
{
    handleState = SftpHandleOpenRequested;
    return packet.generateOpenForWrite(remotePath, mode, -1, jobId);
}

void AbstractSftpTransfer::computeParallelRequests(quint32 chunkSize)
{
    // An empty file, or one whose size is given as 0, still gets one request; the division below
    // would give none.
    if (fileSize == 0) {
        parallelRequests = 1;
        return;
    }
    // Rounded up by the remainder, which cannot overflow as adding to fileSize could. The chunk
    // size must not be 0. For 100000 bytes in chunks of 32768 this gives 3 + 1 = 4; a file of 32
    // chunks starts with 10.
    const quint64 chunks = fileSize / chunkSize + (fileSize % chunkSize ? 1 : 0);
    parallelRequests = int(std::min<quint64>(chunks, InitialParallelRequests));
}

SftpRequestPacket &SftpDownload::buildFirstRequest(SftpRequestPacket &packet)
{
    if (checksType) {
        // Marks the coming reply as the answer about the type; the handle is not requested yet.
        typePending = true;
        return packet.generateStat(remotePath, jobId);
    }
    handleState = SftpHandleOpenRequested;
    return packet.generateOpenForRead(remotePath, jobId);
}

SftpUploadFile::SftpUploadFile(SftpJobId id, const QString &path,
                               const QSharedPointer<QIODevice> &device, SftpOverwriteMode m,
                               const QSharedPointer<SftpUploadDir> &parent)
    : AbstractSftpTransfer(id, path, device), parentDirJob(parent), mode(m)
{
    // A negative size becomes 0, as the cast would make it a huge one. The device must not be null
    // here.
    fileSize = quint64(std::max<qint64>(device->size(), 0));
}

int SftpUploadFile::permissionsOf(const QIODevice *device)
{
    const auto *file = qobject_cast<const QFileDevice *>(device);
    if (!file)
        return 0666;
    struct stat st;
    // The open descriptor is asked first, so the answer is for the very file being read, whatever
    // its path names now. The mask drops the file type and the setuid, setgid and sticky bits:
    // 0100644 gives 0644.
    if (file->handle() >= 0 && ::fstat(file->handle(), &st) == 0)
        return int(st.st_mode & 0777);
    // Without a usable descriptor the mode is put together from Qt's flags for owner, group and
    // others; the User flags, which speak of the current user, are left out.
    const QFileDevice::Permissions p = file->permissions();
    int mode = 0;
    if (p & QFileDevice::ReadOwner) mode |= 0400;
    if (p & QFileDevice::WriteOwner) mode |= 0200;
    if (p & QFileDevice::ExeOwner) mode |= 0100;
    if (p & QFileDevice::ReadGroup) mode |= 0040;
    if (p & QFileDevice::WriteGroup) mode |= 0020;
    if (p & QFileDevice::ExeGroup) mode |= 0010;
    if (p & QFileDevice::ReadOther) mode |= 0004;
    if (p & QFileDevice::WriteOther) mode |= 0002;
    if (p & QFileDevice::ExeOther) mode |= 0001;
    return mode;
}

SftpRequestPacket &SftpUploadFile::buildFirstRequest(SftpRequestPacket &packet)
{
    // The handle state stays untouched on this way, since no open has been sent; replaceStep tells
    // what the reply is for.
    if (replaces()) {
        // The file replaced is looked at first; the open follows.
        replaceStep = ReplaceStatTarget;
        return packet.generateLstat(remotePath, jobId);
    }
    handleState = SftpHandleOpenRequested;
    return packet.generateOpenForWrite(remotePath, mode, permissionsOf(localDevice.data()), jobId);
}

} // namespace Internal
} // namespace Ssh
