// The SFTP version 3 wire format as the client uses it: packet types, flags,
// limits, the reply records, and the common holder of one packet's bytes.
#pragma once

#include "sftpdefinitions.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace Ssh {
namespace Internal {

enum SftpPacketType {
    SSH_FXP_INIT = 1,
    SSH_FXP_VERSION = 2,
    SSH_FXP_OPEN = 3,
    SSH_FXP_CLOSE = 4,
    SSH_FXP_READ = 5,
    SSH_FXP_WRITE = 6,
    SSH_FXP_LSTAT = 7,
    SSH_FXP_FSTAT = 8,
    SSH_FXP_SETSTAT = 9,
    SSH_FXP_FSETSTAT = 10,
    SSH_FXP_OPENDIR = 11,
    SSH_FXP_READDIR = 12,
    SSH_FXP_REMOVE = 13,
    SSH_FXP_MKDIR = 14,
    SSH_FXP_RMDIR = 15,
    SSH_FXP_REALPATH = 16,
    SSH_FXP_STAT = 17,
    SSH_FXP_RENAME = 18,
    SSH_FXP_SYMLINK = 20,
    SSH_FXP_STATUS = 101,
    SSH_FXP_HANDLE = 102,
    SSH_FXP_DATA = 103,
    SSH_FXP_NAME = 104,
    SSH_FXP_ATTRS = 105,
    SSH_FXP_EXTENDED = 200,
    SSH_FXP_EXTENDED_REPLY = 201
};

enum SftpStatusCode {
    SSH_FX_OK = 0,
    SSH_FX_EOF = 1,
    SSH_FX_NO_SUCH_FILE = 2,
    SSH_FX_PERMISSION_DENIED = 3,
    SSH_FX_FAILURE = 4,
    SSH_FX_BAD_MESSAGE = 5,
    SSH_FX_NO_CONNECTION = 6,
    SSH_FX_CONNECTION_LOST = 7,
    SSH_FX_OP_UNSUPPORTED = 8
};

enum SftpOpenFlags {
    SSH_FXF_READ = 0x01,
    SSH_FXF_WRITE = 0x02,
    SSH_FXF_APPEND = 0x04,
    SSH_FXF_CREAT = 0x08,
    SSH_FXF_TRUNC = 0x10,
    SSH_FXF_EXCL = 0x20
};

enum SftpAttributeFlags {
    SSH_FILEXFER_ATTR_SIZE = 0x1,
    SSH_FILEXFER_ATTR_UIDGID = 0x2,
    SSH_FILEXFER_ATTR_PERMISSIONS = 0x4,
    SSH_FILEXFER_ATTR_ACMODTIME = 0x8,
    SSH_FILEXFER_ATTR_EXTENDED = 0x80000000u
};

const quint32 SftpProtocolVersion = 3;
// The length of reads and writes every server takes; a server that states
// its limits (SftpLimitsExtension) gets requests up to them.
const quint32 SftpMaxChunkSize = 32768;
const quint32 SftpMaxPacketLength = 262144;
const quint32 SftpMinPacketLength = 5;
// The header of a data reply before its bytes: type, request id, length.
const quint32 SftpDataReplyHeader = 9;
// The extension by which a server states its largest packet, read and write
// and the number of handles it keeps open, asked for under request id 0,
// which no job takes.
const char SftpLimitsExtension[] = "limits@openssh.com";
const quint32 SftpLimitsRequestId = 0;
// OpenSSH's rename that replaces an existing target in one step (the
// protocol's own rename refuses one).
const char SftpPosixRenameExtension[] = "posix-rename@openssh.com";
// A copy from one open file into another on the server, in one request.
const char SftpCopyDataExtension[] = "copy-data";

struct SftpAttributes
{
    bool hasSize = false;
    bool hasTimes = false;
    bool hasOwner = false;
    bool hasPermissions = false;
    quint64 size = 0;
    quint32 uid = 0;
    quint32 gid = 0;
    quint32 permissions = 0;
    quint32 accessTime = 0;
    quint32 modificationTime = 0;
};

struct SftpNameEntry
{
    QString fileName;
    QString longName;
    SftpAttributes attributes;
};

struct SftpStatusReply
{
    quint32 requestId = 0;
    quint32 status = 0;
    QString message;
    QByteArray languageTag;
};

struct SftpHandleReply
{
    quint32 requestId = 0;
    QByteArray handle;
};

struct SftpDataReply
{
    quint32 requestId = 0;
    QByteArray data;
};

struct SftpNameReply
{
    quint32 requestId = 0;
    QList<SftpNameEntry> entries;
};

struct SftpVersionReply
{
    quint32 version = 0;
    // Name and data of each extension the server announces.
    QList<QPair<QByteArray, QByteArray>> extensions;
};

// What a server states of itself through SftpLimitsExtension; 0 where it
// sets no limit.
struct SftpLimitsReply
{
    quint32 requestId = 0;
    quint64 maxPacketLength = 0;
    quint64 maxReadLength = 0;
    quint64 maxWriteLength = 0;
    quint64 maxOpenHandles = 0;
};

struct SftpAttrsReply
{
    quint32 requestId = 0;
    SftpAttributes attributes;
};

// The public record of a name or stat reply's attributes (the name is the
// caller's).
SftpFileInfo fileInfoFromAttributes(const QString &name, const SftpAttributes &attributes);

class AbstractSftpPacket
{
public:
    const QByteArray &bytes() const { return m_data; }
    quint32 requestId() const;

protected:
    QByteArray m_data;
};

} // namespace Internal
} // namespace Ssh
