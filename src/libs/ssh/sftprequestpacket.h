// The builder of every SFTP request the client sends: each operation replaces
// the content with one complete packet and returns the builder.
#pragma once

#include "sftppacket.h"

class QIODevice;

#include <vector>

namespace Ssh {
namespace Internal {

class SftpRequestPacket : public AbstractSftpPacket
{
public:
    enum OpenType { Read = 0, Write = 1 };

    SftpRequestPacket &generateInit(quint32 version);
    // An extended request without data of its own (the extension's name).
    SftpRequestPacket &generateExtended(const QByteArray &extension, quint32 requestId);
    SftpRequestPacket &generateOpenForRead(const QString &path, quint32 requestId);
    // 'permissions' -1 sends no attributes.
    SftpRequestPacket &generateOpenForWrite(const QString &path, SftpOverwriteMode mode,
                                            int permissions, quint32 requestId);
    // An existing file opened for writing, neither created nor truncated.
    // An existing file opened for writing, emptied on its open when asked.
    SftpRequestPacket &generateOpenExisting(const QString &path, bool empty, quint32 requestId);
    // "copy-data": length bytes (0: up to the end) from readOffset of the
    // file open for reading at readHandle, to writeOffset of the one open
    // for writing at writeHandle, copied on the server.
    SftpRequestPacket &generateCopyData(const QByteArray &readHandle, quint64 readOffset, quint64 length,
                                        const QByteArray &writeHandle, quint64 writeOffset, quint32 requestId);
    SftpRequestPacket &generateClose(const QByteArray &handle, quint32 requestId);
    SftpRequestPacket &generateRead(const QByteArray &handle, quint64 offset, quint32 length,
                                    quint32 requestId);
    SftpRequestPacket &generateWrite(const QByteArray &handle, quint64 offset,
                                     const QByteArray &data, quint32 requestId);
    // A write request whose data is read from the device straight into the
    // packet, up to maxLength bytes; what the device's read returned. The
    // packet holds a request only when that is above 0.
    qint64 generateWrite(const QByteArray &handle, quint64 offset, QIODevice *device,
                         quint32 maxLength, quint32 requestId);
    // Lets go of the buffers earlier write requests left for later ones.
    void releaseSpareBuffers() { m_spareBuffers.clear(); }
    SftpRequestPacket &generateLstat(const QString &path, quint32 requestId);
    // Links followed.
    SftpRequestPacket &generateStat(const QString &path, quint32 requestId);
    SftpRequestPacket &generateFstat(const QByteArray &handle, quint32 requestId);
    // SSH_FXP_FSETSTAT of the attribute values given for the flags, in the
    // protocol's order of the attributes.
    SftpRequestPacket &generateFsetstat(const QByteArray &handle, quint32 flags,
                                        const QList<quint32> &values, quint32 requestId);
    // SSH_FXP_SETSTAT of the permission bits of a path.
    SftpRequestPacket &generateSetPermissions(const QString &path, quint32 permissions, quint32 requestId);
    // SSH_FXP_FSETSTAT of the size alone: the file cut (or grown) to it.
    SftpRequestPacket &generateTruncate(const QByteArray &handle, quint64 size, quint32 requestId);
    SftpRequestPacket &generateRealPath(const QString &path, quint32 requestId);
    SftpRequestPacket &generatePosixRename(const QString &oldPath, const QString &newPath,
                                           quint32 requestId);
    SftpRequestPacket &generateOpenDir(const QString &path, quint32 requestId);
    SftpRequestPacket &generateReadDir(const QByteArray &handle, quint32 requestId);
    SftpRequestPacket &generateRemove(const QString &path, quint32 requestId);
    // With permissions of -1 the server chooses the new folder's mode.
    SftpRequestPacket &generateMkdir(const QString &path, quint32 requestId, int permissions = -1);
    SftpRequestPacket &generateRmdir(const QString &path, quint32 requestId);
    SftpRequestPacket &generateRename(const QString &oldPath, const QString &newPath,
                                      quint32 requestId);
    SftpRequestPacket &generateSymlink(const QString &linkPath, const QString &targetPath,
                                       quint32 requestId);

private:
    SftpRequestPacket &generateOpen(const QString &path, OpenType openType, SftpOverwriteMode mode,
                                    const QList<quint32> &attributes, quint32 requestId);
    SftpRequestPacket &init(SftpPacketType type, quint32 requestId);
    SftpRequestPacket &appendInt(quint32 value);
    SftpRequestPacket &appendInt64(quint64 value);
    SftpRequestPacket &appendString(const QString &string);
    SftpRequestPacket &appendString(const QByteArray &string);
    SftpRequestPacket &finalize();
    void takeSpareBuffer();

    // The buffers of write requests sent before, each shared with the
    // channel's queue until the queue has sent it; one the queue let go of
    // holds the next request, which then needs no fresh memory (a quarter of
    // a MiB a request, which the allocator would hand back to the system
    // and take again, its pages faulted in and cleared each time).
    std::vector<QByteArray> m_spareBuffers;
    static const int MaxSpareBuffers = 16;
};

} // namespace Internal
} // namespace Ssh
