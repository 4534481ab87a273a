// Reassembles one SFTP packet from the channel's data stream and reads the
// replies the client understands. A length out of bounds or a reply that ends
// before a field it needs is a protocol error of the server.
#pragma once

#include "sftppacket.h"

namespace Ssh {
namespace Internal {

class SftpIncomingPacket : public AbstractSftpPacket
{
public:
    // Moves bytes from the front of 'data' until this packet is complete or
    // 'data' is empty; bytes of a length field that is not whole yet stay in
    // 'data'.
    void consumeData(QByteArray &data);
    // Copies bytes from size bytes at data until this packet is complete,
    // a part of a length field included; the number taken.
    int consume(const char *data, int size);
    bool complete() const;
    void clear();
    // Swaps the packet's bytes, whole, with 'buffer' and clears the packet:
    // a data reply's data moves on without a copy, and what 'buffer' held
    // (emptied) becomes the room of the next packet.
    void swapBytes(QByteArray &buffer);
    SftpPacketType packetType() const { return SftpPacketType(quint8(m_data.at(4))); }

    quint32 readServerVersion() const;
    SftpVersionReply readVersionReply() const;
    SftpLimitsReply readLimitsReply() const;
    SftpHandleReply readHandleReply() const;
    SftpStatusReply readStatusReply() const;
    // The reply's data points into this packet: valid until it is cleared.
    SftpDataReply readDataReply() const;
    SftpNameReply readNameReply() const;
    SftpAttrsReply readAttrsReply() const;

private:
    static SftpAttributes readAttributes(const QByteArray &data, quint32 *offset);

    quint32 m_length = 0;
};

} // namespace Internal
} // namespace Ssh
