// The public SFTP types: job ids, the error kinds of a finished job, the
// overwrite modes of transfers and the record of one directory entry or
// stat result.
#pragma once

#include <QFileDevice>
#include <QList>
#include <QMetaType>
#include <QString>

namespace Ssh {

typedef quint32 SftpJobId;
const SftpJobId SftpInvalidJob = 0;

// Fixed underlying type: values beyond the three named ones are valid (they
// open with write and create alone).
enum SftpOverwriteMode : int { SftpOverwriteExisting = 0, SftpAppendToExisting = 1, SftpSkipExisting = 2 };

enum SftpEntryType { SftpRegularEntry = 0, SftpDirectoryEntry = 1, SftpOtherEntry = 2, SftpUnknownEntry = 3 };

// The values are the status codes of SFTP version 3.
enum SftpError {
    NoError = 0,
    EndOfFile = 1,
    NoSuchFile = 2,
    PermissionDenied = 3,
    Failure = 4,
    BadMessage = 5,
    NoConnection = 6,
    ConnectionLost = 7,
    OperationUnsupported = 8
};

class SftpFileInfo
{
public:
    QString name;
    SftpEntryType type = SftpUnknownEntry;
    quint64 size = 0;
    QFileDevice::Permissions permissions;
    quint32 accessTime = 0;
    quint32 modificationTime = 0;
    bool hasTimes = false;
    bool hasSize = false;
    bool hasPermissions = false;
};

} // namespace Ssh

Q_DECLARE_METATYPE(Ssh::SftpError)
Q_DECLARE_METATYPE(Ssh::SftpFileInfo)
Q_DECLARE_METATYPE(QList<Ssh::SftpFileInfo>)
