// Reassembly and readers of received SFTP packets.
#include "sftpincomingpacket.h"

#include "sftpnamecodec.h"

#include "sshexception.h"
#include "sshlogging.h"
#include "sshpacketparser.h"

#include <algorithm>

namespace Ssh {
namespace Internal {

// Gathers one packet at a time from the stream into m_data and parses its fields for the caller.
// consume() fills the length field first, checks it, then takes just the bytes the packet still
// lacks; complete() tells when it is whole. The readers then walk m_data with an offset that
// begins at 5, past the four length bytes and the type byte, and they leave the buffer as it is.
// They check neither the type nor complete(), so the caller does both first. A whole packet takes
// no more bytes until clear() or swapBytes() resets it.
void SftpIncomingPacket::consumeData(QByteArray &newData)
{
    if (complete() || m_data.size() + newData.size() < 4)
        return;
    const int taken = consume(newData.constData(), newData.size());
    // What follows this packet stays at the front for the next one, which can take it once this
    // packet is cleared.
    newData.remove(0, taken);
}

int SftpIncomingPacket::consume(const char *data, int size)
{
    if (complete() || size <= 0)
        return 0;
    int taken = 0;
    if (m_data.size() < 4) {
        // The length field may arrive in pieces: with 2 bytes held and 10 given, 2 are taken here
        // and the other 8 are left for the body.
        taken = std::min(4 - m_data.size(), size);
        m_data.append(data, taken);
        if (m_data.size() < 4)
            return taken;
        m_length = SshPacketParser::asUint32(m_data, 0);
        // The bounds are checked before the reserve below, so a wild length from the server costs
        // no memory. They also keep the conversions of m_length to int in range.
        if (m_length < SftpMinPacketLength || m_length > SftpMaxPacketLength) {
            throw SSH_SERVER_EXCEPTION(SSH_DISCONNECT_PROTOCOL_ERROR,
                                       "Invalid length field in SFTP packet.");
        }
        // Room for the whole packet is made once, so its pieces are appended without moving the
        // buffer; one that is large enough already is used again.
        if (m_data.capacity() < int(m_length) + 4)
            m_data.reserve(int(m_length) + 4);
    }
    // The smaller of what the packet lacks and what is left of the input. With m_length 9, an
    // empty packet and 20 bytes given, 4 went to the length field, min(9, 16) = 9 are added and 13
    // is returned; the other 7 belong to the next packet.
    const int count = int(std::min<qint64>(qint64(m_length) + 4 - m_data.size(), size - taken));
    m_data.append(data + taken, count);
    return taken + count;
}

bool SftpIncomingPacket::complete() const
{
    // m_length stays 0 until the length field is whole, so a part of that field does not count as
    // a packet.
    return m_length > 0 && quint32(m_data.size()) == m_length + 4;
}

void SftpIncomingPacket::clear()
{
    // The buffer stays for the next packet (reserve() made it keep its room).
    m_data.resize(0);
    // Without this consume() would go on with the old length instead of checking that of the next
    // packet.
    m_length = 0;
}

void SftpIncomingPacket::swapBytes(QByteArray &buffer)
{
    // The swap has to come first: clear() then empties the buffer that came in, and the packet's
    // bytes live on in the caller's.
    m_data.swap(buffer);
    clear();
}

namespace {

// Runs a reader; a field past the end of the packet is a protocol error
// with the reader's text.
template <class Read>
auto readOrFail(const char *text, Read read) -> decltype(read())
{
    // Only a parse failure is turned into a protocol error; other exceptions pass through. The
    // same text goes to the server as it is and to the user translated.
    try {
        return read();
    } catch (const SshPacketParseException &) {
        throw SshServerException(SSH_DISCONNECT_PROTOCOL_ERROR, QByteArray(text),
                                 QCoreApplication::translate("SshConnection", text));
    }
}

} // namespace

quint32 SftpIncomingPacket::readServerVersion() const
{
    return readOrFail("Invalid SSH_FXP_VERSION packet.",
                      [this] { return SshPacketParser::asUint32(m_data, 5); });
}

SftpVersionReply SftpIncomingPacket::readVersionReply() const
{
    return readOrFail("Invalid SSH_FXP_VERSION packet.", [this] {
        SftpVersionReply reply;
        quint32 offset = 5;
        reply.version = SshPacketParser::readUint32(m_data, &offset);
        // The extensions have no count: pairs are read until the packet ends. A name without its
        // data runs past the end and fails the whole reply.
        while (offset < quint32(m_data.size())) {
            // The name is read in a statement of its own because both reads move the same offset:
            // as two arguments of one call, their order would not be fixed.
            const QByteArray name = SshPacketParser::readString(m_data, &offset);
            reply.extensions << qMakePair(name, SshPacketParser::readString(m_data, &offset));
        }
        return reply;
    });
}

SftpLimitsReply SftpIncomingPacket::readLimitsReply() const
{
    return readOrFail("Invalid SSH_FXP_EXTENDED_REPLY packet.", [this] {
        SftpLimitsReply reply;
        quint32 offset = 5;
        reply.requestId = SshPacketParser::readUint32(m_data, &offset);
        reply.maxPacketLength = SshPacketParser::readUint64(m_data, &offset);
        reply.maxReadLength = SshPacketParser::readUint64(m_data, &offset);
        reply.maxWriteLength = SshPacketParser::readUint64(m_data, &offset);
        reply.maxOpenHandles = SshPacketParser::readUint64(m_data, &offset);
        return reply;
    });
}

SftpHandleReply SftpIncomingPacket::readHandleReply() const
{
    return readOrFail("Invalid SSH_FXP_HANDLE packet", [this] {
        SftpHandleReply reply;
        quint32 offset = 5;
        reply.requestId = SshPacketParser::readUint32(m_data, &offset);
        reply.handle = SshPacketParser::readString(m_data, &offset);
        return reply;
    });
}

SftpStatusReply SftpIncomingPacket::readStatusReply() const
{
    return readOrFail("Invalid SSH_FXP_STATUS packet.", [this] {
        SftpStatusReply reply;
        quint32 offset = 5;
        reply.requestId = SshPacketParser::readUint32(m_data, &offset);
        reply.status = SshPacketParser::readUint32(m_data, &offset);
        // Message and language tag are both needed: a status reply that stops after its code is a
        // protocol error.
        reply.message = SshPacketParser::readUserString(m_data, &offset);
        reply.languageTag = SshPacketParser::readString(m_data, &offset);
        return reply;
    });
}

SftpDataReply SftpIncomingPacket::readDataReply() const
{
    return readOrFail("Invalid SSH_FXP_DATA packet.", [this] {
        SftpDataReply reply;
        quint32 offset = 5;
        reply.requestId = SshPacketParser::readUint32(m_data, &offset);
        const quint32 length = SshPacketParser::readUint32(m_data, &offset);
        // Added in 64 bits: at offset 13 a length of 0xFFFFFFFF would wrap to 12 in 32 bits and
        // pass the check. The exception is caught by readOrFail() like those of the parser.
        if (quint64(offset) + length > quint64(m_data.size()))
            throw SshPacketParseException();
        // No copy is made: the array refers to the bytes of m_data from offset 13 on (length,
        // type, request id and data length come before).
        reply.data = QByteArray::fromRawData(m_data.constData() + offset, int(length));
        return reply;
    });
}

SftpNameReply SftpIncomingPacket::readNameReply() const
{
    return readOrFail("Invalid SSH_FXP_NAME packet.", [this] {
        SftpNameReply reply;
        quint32 offset = 5;
        reply.requestId = SshPacketParser::readUint32(m_data, &offset);
        const quint32 count = SshPacketParser::readUint32(m_data, &offset);
        for (quint32 i = 0; i < count; ++i) {
            // Every entry takes at least 12 bytes: a count beyond the data
            // fails here before it costs anything.
            SftpNameEntry entry;
            // With their length: a NUL inside a name stays in it.
            const QByteArray fileName = SshPacketParser::readString(m_data, &offset);
            const QByteArray longName = SshPacketParser::readString(m_data, &offset);
            // A name that is not UTF-8 keeps its bytes (SftpNameCodec).
            entry.fileName = SftpNameCodec::decode(fileName);
            entry.longName = SftpNameCodec::decode(longName);
            entry.attributes = readAttributes(m_data, &offset);
            reply.entries << entry;
        }
        return reply;
    });
}

SftpAttrsReply SftpIncomingPacket::readAttrsReply() const
{
    return readOrFail("Invalid SSH_FXP_ATTRS packet.", [this] {
        SftpAttrsReply reply;
        quint32 offset = 5;
        reply.requestId = SshPacketParser::readUint32(m_data, &offset);
        reply.attributes = readAttributes(m_data, &offset);
        return reply;
    });
}

SftpAttributes SftpIncomingPacket::readAttributes(const QByteArray &data, quint32 *offset)
{
    SftpAttributes a;
    // The flags tell which fields follow, and the reads below must keep the protocol's order:
    // size, owner, permissions, times, extensions. With size and permissions alone, 4 + 8 + 4 = 16
    // bytes are taken.
    const quint32 flags = SshPacketParser::readUint32(data, offset);
    a.hasSize = flags & SSH_FILEXFER_ATTR_SIZE;
    a.hasTimes = flags & SSH_FILEXFER_ATTR_ACMODTIME;
    a.hasOwner = flags & SSH_FILEXFER_ATTR_UIDGID;
    a.hasPermissions = flags & SSH_FILEXFER_ATTR_PERMISSIONS;
    if (a.hasSize)
        a.size = SshPacketParser::readUint64(data, offset);
    if (a.hasOwner) {
        a.uid = SshPacketParser::readUint32(data, offset);
        a.gid = SshPacketParser::readUint32(data, offset);
    }
    if (a.hasPermissions)
        a.permissions = SshPacketParser::readUint32(data, offset);
    if (a.hasTimes) {
        a.accessTime = SshPacketParser::readUint32(data, offset);
        a.modificationTime = SshPacketParser::readUint32(data, offset);
    }
    // Extensions are read only to move the offset past them, since the next entry of a name reply
    // starts right there. A count beyond the data fails at the first string that is missing.
    if (flags & SSH_FILEXFER_ATTR_EXTENDED) {
        const quint32 count = SshPacketParser::readUint32(data, offset);
        for (quint32 i = 0; i < count; ++i) {
            SshPacketParser::readString(data, offset);
            SshPacketParser::readString(data, offset);
        }
    }
    return a;
}

} // namespace Internal
} // namespace Ssh
