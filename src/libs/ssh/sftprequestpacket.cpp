// Request packets of the SFTP client.
#include "sftprequestpacket.h"

#include "sftpnamecodec.h"

#include "sshlogging.h"
#include "sshpacket.h"

#include <QIODevice>
#include <QtEndian>

namespace Ssh {
namespace Internal {

// Starts a packet over the old content: bytes 0 to 3 are kept for the length that finalize() fills
// in, byte 4 is the type, and the request id follows at byte 5, where requestId() reads it. Each
// generate method has to call this first.
SftpRequestPacket &SftpRequestPacket::init(SftpPacketType type, quint32 requestId)
{
    m_data.resize(5);
    m_data[4] = char(type);
    // SSH_FXP_INIT carries no request id; the version number stands in its place. An id of 0 is
    // written like any other for the other types, as the limits request needs.
    if (type != SSH_FXP_INIT) {
        appendInt(requestId);
        qCDebugSsh("Generating SFTP packet of type %d with request id %u", int(type), requestId);
    }
    return *this;
}

// Appends four bytes, highest first, whatever the byte order of the host: 258 becomes 00 00 01 02.
SftpRequestPacket &SftpRequestPacket::appendInt(quint32 value)
{
    char b[4];
    qToBigEndian<quint32>(value, b);
    m_data.append(b, 4);
    return *this;
}

SftpRequestPacket &SftpRequestPacket::appendInt64(quint64 value)
{
    char b[8];
    qToBigEndian<quint64>(value, b);
    m_data.append(b, 8);
    return *this;
}

// Paths go as the bytes they stand for (SftpNameCodec): UTF-8, and a name
// that is not UTF-8 as it is.
SftpRequestPacket &SftpRequestPacket::appendString(const QString &string)
{
    // Encoding comes before the length is taken, since the prefix counts bytes and not characters:
    // a single é is one QChar but two bytes in UTF-8.
    return appendString(SftpNameCodec::encode(string));
}

// Writes a 32-bit byte count and then the bytes unchanged, so handles and file data may hold zero
// bytes. "abc" takes 7 bytes, an empty string only the four of its count.
SftpRequestPacket &SftpRequestPacket::appendString(const QByteArray &string)
{
    appendInt(quint32(string.size()));
    m_data += string;
    return *this;
}

// Has to come last: the length is set from the packet as it stands, and bytes appended afterwards
// would not be counted.
SftpRequestPacket &SftpRequestPacket::finalize()
{
    AbstractSshPacket::setLengthField(m_data);
    return *this;
}

SftpRequestPacket &SftpRequestPacket::generateInit(quint32 version)
{
    return init(SSH_FXP_INIT, 0).appendInt(version).finalize();
}

SftpRequestPacket &SftpRequestPacket::generateExtended(const QByteArray &extension, quint32 requestId)
{
    return init(SSH_FXP_EXTENDED, requestId).appendString(extension).finalize();
}

SftpRequestPacket &SftpRequestPacket::generateOpenForRead(const QString &path, quint32 requestId)
{
    // The overwrite mode has no effect on a read. The single 0 is the attribute flags word, which
    // the open request carries even when no attributes follow.
    return generateOpen(path, Read, SftpOverwriteExisting, {0}, requestId);
}

SftpRequestPacket &SftpRequestPacket::generateOpenForWrite(const QString &path,
                                                           SftpOverwriteMode mode,
                                                           int permissions, quint32 requestId)
{
    // The first word says which attributes follow. A mode of 0644 gives the words 4 and 420, while
    // -1 gives the lone word 0.
    QList<quint32> attributes;
    if (permissions == -1)
        attributes << 0;
    else
        attributes << SSH_FILEXFER_ATTR_PERMISSIONS << quint32(permissions);
    return generateOpen(path, Write, mode, attributes, requestId);
}

SftpRequestPacket &SftpRequestPacket::generateOpen(const QString &path, OpenType openType,
                                                   SftpOverwriteMode mode,
                                                   const QList<quint32> &attributes,
                                                   quint32 requestId)
{
    quint32 pflags = SSH_FXF_READ;
    if (openType == Write) {
        // The flags come to 0x1a for overwriting, 0x0e for appending and 0x2a for skipping. With
        // SSH_FXF_EXCL the server itself refuses an existing file, so no separate check can be
        // overtaken by another writer. Other modes create a missing file but keep the content of
        // an existing one.
        switch (int(mode)) {
        case SftpOverwriteExisting: pflags = SSH_FXF_WRITE | SSH_FXF_CREAT | SSH_FXF_TRUNC; break;
        case SftpAppendToExisting: pflags = SSH_FXF_WRITE | SSH_FXF_CREAT | SSH_FXF_APPEND; break;
        case SftpSkipExisting: pflags = SSH_FXF_WRITE | SSH_FXF_CREAT | SSH_FXF_EXCL; break;
        default: pflags = SSH_FXF_WRITE | SSH_FXF_CREAT; break;
        }
    }
    init(SSH_FXP_OPEN, requestId).appendString(path).appendInt(pflags);
    for (const quint32 word : attributes)
        appendInt(word);
    return finalize();
}

SftpRequestPacket &SftpRequestPacket::generateOpenExisting(const QString &path, bool empty, quint32 requestId)
{
    // Without SSH_FXF_CREAT a missing file makes the open fail instead of being created.
    return init(SSH_FXP_OPEN, requestId).appendString(path)
        .appendInt(empty ? SSH_FXF_WRITE | SSH_FXF_TRUNC : SSH_FXF_WRITE).appendInt(0).finalize();
}

SftpRequestPacket &SftpRequestPacket::generateCopyData(const QByteArray &readHandle, quint64 readOffset,
                                                       quint64 length, const QByteArray &writeHandle,
                                                       quint64 writeOffset, quint32 requestId)
{
    // The explicit QByteArray selects the overload that writes the name as raw bytes, not the one
    // for paths.
    return init(SSH_FXP_EXTENDED, requestId).appendString(QByteArray(SftpCopyDataExtension))
        .appendString(readHandle).appendInt64(readOffset).appendInt64(length)
        .appendString(writeHandle).appendInt64(writeOffset).finalize();
}

SftpRequestPacket &SftpRequestPacket::generateClose(const QByteArray &handle, quint32 requestId)
{
    return init(SSH_FXP_CLOSE, requestId).appendString(handle).finalize();
}

SftpRequestPacket &SftpRequestPacket::generateRead(const QByteArray &handle, quint64 offset,
                                                   quint32 length, quint32 requestId)
{
    return init(SSH_FXP_READ, requestId).appendString(handle).appendInt64(offset)
        .appendInt(length).finalize();
}

SftpRequestPacket &SftpRequestPacket::generateWrite(const QByteArray &handle, quint64 offset,
                                                    const QByteArray &data, quint32 requestId)
{
    return init(SSH_FXP_WRITE, requestId).appendString(handle).appendInt64(offset)
        .appendString(data).finalize();
}

// Makes sure m_data is not shared before a write request is built in it. A buffer still held
// elsewhere is swapped with a spare that nobody else holds any more, and so takes that spare's
// slot and can be reused later.
void SftpRequestPacket::takeSpareBuffer()
{
    if (m_data.isDetached())
        return;
    for (QByteArray &spare : m_spareBuffers) {
        if (spare.isDetached()) {
            m_data.swap(spare);
            return;
        }
    }
    // With no free spare, the shared buffer is remembered if there is room. Beyond MaxSpareBuffers
    // it is just dropped here, and its other holder keeps it alive.
    if (m_spareBuffers.size() < size_t(MaxSpareBuffers))
        m_spareBuffers.push_back(m_data);
    m_data = QByteArray();
}

qint64 SftpRequestPacket::generateWrite(const QByteArray &handle, quint64 offset, QIODevice *device,
                                       quint32 maxLength, quint32 requestId)
{
    // Must precede init(), whose resize would otherwise detach from the shared buffer and allocate
    // a new one.
    takeSpareBuffer();
    init(SSH_FXP_WRITE, requestId).appendString(handle).appendInt64(offset);
    // The data's length field starts here but is filled only after the read, when the count is
    // known. With a 4-byte handle this is 25, so a maxLength of 32768 needs 32797 bytes; a read of
    // 1000 then cuts the packet to 1029.
    const int lengthAt = m_data.size();
    const int needed = lengthAt + 4 + int(maxLength);
    // Reserving, and not only resizing, keeps the memory when init() shrinks the buffer to 5 bytes
    // for a later request.
    if (m_data.capacity() < needed)
        m_data.reserve(needed);
    m_data.resize(needed);
    const qint64 read = device->read(m_data.data() + lengthAt + 4, maxLength);
    // Nothing to send, at 0 as well as on an error: the packet stays without data and without
    // finalize(), and must not be sent.
    if (read <= 0) {
        m_data.resize(lengthAt);
        return read;
    }
    m_data.resize(lengthAt + 4 + int(read));
    qToBigEndian<quint32>(quint32(read), m_data.data() + lengthAt);
    finalize();
    return read;
}

SftpRequestPacket &SftpRequestPacket::generateLstat(const QString &path, quint32 requestId)
{
    return init(SSH_FXP_LSTAT, requestId).appendString(path).finalize();
}

SftpRequestPacket &SftpRequestPacket::generateStat(const QString &path, quint32 requestId)
{
    return init(SSH_FXP_STAT, requestId).appendString(path).finalize();
}

SftpRequestPacket &SftpRequestPacket::generateFstat(const QByteArray &handle, quint32 requestId)
{
    return init(SSH_FXP_FSTAT, requestId).appendString(handle).finalize();
}

SftpRequestPacket &SftpRequestPacket::generateFsetstat(const QByteArray &handle, quint32 flags,
                                                       const QList<quint32> &values, quint32 requestId)
{
    // The values are not checked against the flags, and each goes out as one 32-bit word. Flags of
    // 0xC, for example, need three values: permissions, access time and modification time.
    init(SSH_FXP_FSETSTAT, requestId).appendString(handle).appendInt(flags);
    for (const quint32 value : values)
        appendInt(value);
    return finalize();
}

SftpRequestPacket &SftpRequestPacket::generateSetPermissions(const QString &path, quint32 permissions,
                                                             quint32 requestId)
{
    return init(SSH_FXP_SETSTAT, requestId)
        .appendString(path)
        .appendInt(SSH_FILEXFER_ATTR_PERMISSIONS)
        .appendInt(permissions)
        .finalize();
}

SftpRequestPacket &SftpRequestPacket::generateTruncate(const QByteArray &handle, quint64 size,
                                                       quint32 requestId)
{
    // The size attribute is 64 bits wide, hence appendInt64() and not a list of words as in
    // generateFsetstat().
    return init(SSH_FXP_FSETSTAT, requestId).appendString(handle).appendInt(SSH_FILEXFER_ATTR_SIZE)
        .appendInt64(size).finalize();
}

SftpRequestPacket &SftpRequestPacket::generateRealPath(const QString &path, quint32 requestId)
{
    return init(SSH_FXP_REALPATH, requestId).appendString(path).finalize();
}

SftpRequestPacket &SftpRequestPacket::generatePosixRename(const QString &oldPath,
                                                          const QString &newPath, quint32 requestId)
{
    return init(SSH_FXP_EXTENDED, requestId).appendString(QByteArray(SftpPosixRenameExtension))
        .appendString(oldPath).appendString(newPath).finalize();
}

SftpRequestPacket &SftpRequestPacket::generateOpenDir(const QString &path, quint32 requestId)
{
    return init(SSH_FXP_OPENDIR, requestId).appendString(path).finalize();
}

SftpRequestPacket &SftpRequestPacket::generateReadDir(const QByteArray &handle, quint32 requestId)
{
    // One request brings one batch of names; the same handle is asked again until the server
    // answers with SSH_FX_EOF.
    return init(SSH_FXP_READDIR, requestId).appendString(handle).finalize();
}

SftpRequestPacket &SftpRequestPacket::generateRemove(const QString &path, quint32 requestId)
{
    return init(SSH_FXP_REMOVE, requestId).appendString(path).finalize();
}

SftpRequestPacket &SftpRequestPacket::generateMkdir(const QString &path, quint32 requestId, int permissions)
{
    init(SSH_FXP_MKDIR, requestId).appendString(path);
    // The flags word is sent in both cases, as the request always ends with an attribute block,
    // even an empty one.
    if (permissions == -1)
        appendInt(0);
    else
        appendInt(SSH_FILEXFER_ATTR_PERMISSIONS).appendInt(quint32(permissions));
    return finalize();
}

SftpRequestPacket &SftpRequestPacket::generateRmdir(const QString &path, quint32 requestId)
{
    return init(SSH_FXP_RMDIR, requestId).appendString(path).finalize();
}

SftpRequestPacket &SftpRequestPacket::generateRename(const QString &oldPath,
                                                     const QString &newPath, quint32 requestId)
{
    return init(SSH_FXP_RENAME, requestId).appendString(oldPath).appendString(newPath).finalize();
}

SftpRequestPacket &SftpRequestPacket::generateSymlink(const QString &linkPath,
                                                      const QString &targetPath,
                                                      quint32 requestId)
{
    return init(SSH_FXP_SYMLINK, requestId).appendString(linkPath).appendString(targetPath)
        .finalize();
}

} // namespace Internal
} // namespace Ssh
