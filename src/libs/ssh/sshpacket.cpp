// Common base of SSH binary packets and the wire type encoders.
#include "sshpacket.h"

#include "sshcryptofacility.h"
#include "sshlogging.h"
#include "sshpacketparser.h"

#include <QtEndian>

#include <algorithm>

namespace Ssh {
namespace Internal {

// Keeps one packet in m_data and reads its type, length, padding and payload at fixed offsets,
// while static encoders produce SSH strings and integers. length() reads the length field through
// calculateLength() on first use and caches it in m_length, where 0 means not yet known.
// isComplete(), payload() and generateMac() build on that cached value, so code that refills
// m_data must reset or set it. Subclasses supply the cipher block size and MAC length.
AbstractSshPacket::AbstractSshPacket() = default;
AbstractSshPacket::~AbstractSshPacket() = default;

void AbstractSshPacket::clear()
{
    // A buffer of an ordinary packet's size stays for the next packet (once
    // reserve() has marked it so); a rare large one goes.
    if (m_data.capacity() > 256 * 1024)
        m_data.clear();
    else
        m_data.resize(0);
    m_length = 0;
}

quint32 AbstractSshPacket::minPacketSize() const
{
    return std::max<quint32>(cipherBlockSize(), 16) + macLength();
}

bool AbstractSshPacket::isComplete() const
{
    if (quint32(m_data.size()) < minPacketSize())
        return false;
    // The length field counts neither itself nor the MAC, hence the extra 4. The 64-bit sum keeps
    // a length near 2^32 from wrapping to a small number.
    return quint64(m_data.size()) == quint64(length()) + 4 + macLength();
}

SshPacketType AbstractSshPacket::type() const
{
    return m_data.size() > int(TypeOffset) ? SshPacketType(quint8(m_data.at(TypeOffset)))
                                           : SshPacketType(0);
}

quint32 AbstractSshPacket::length() const
{
    if (m_length == 0)
        calculateLength();
    return m_length;
}

void AbstractSshPacket::calculateLength() const
{
    m_length = SshPacketParser::asUint32(m_data, 0);
}

quint8 AbstractSshPacket::paddingLength() const
{
    return m_data.size() > int(PaddingLengthOffset) ? quint8(m_data.at(PaddingLengthOffset)) : 0;
}

QByteArray AbstractSshPacket::payload() const
{
    // Length 12 with 10 bytes of padding leaves 12 - 10 - 1 = 1 payload byte. Signed arithmetic
    // turns oversized padding into a negative length, which gives an empty result.
    const qint64 payloadLength = qint64(length()) - paddingLength() - 1;
    if (payloadLength <= 0 || PayloadOffset + payloadLength > m_data.size())
        return QByteArray();
    return m_data.mid(PayloadOffset, int(payloadLength));
}

void AbstractSshPacket::printRawBytes() const
{
    qCDebugSsh("packet of %d bytes, message number %u", m_data.size(), unsigned(type()));
}

QByteArray AbstractSshPacket::encodeString(const QByteArray &string)
{
    QByteArray out(4, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(string.size()), out.data());
    out += string;
    return out;
}

QByteArray AbstractSshPacket::encodeMpInt(const Botan::BigInt &number)
{
    if (number.is_zero())
        return QByteArray(4, 0);
    const size_t byteCount = number.bytes();
    // An mpint is signed, so a set top bit needs a leading zero byte to stay positive: 0x80
    // becomes 00 00 00 02 00 80.
    const bool pad = number.byte_at(byteCount - 1) & 0x80; // byte_at counts from the bottom
    QByteArray out(int(4 + (pad ? 1 : 0) + byteCount), 0);
    qToBigEndian<quint32>(quint32(byteCount + (pad ? 1 : 0)), out.data());
    number.binary_encode(reinterpret_cast<uint8_t *>(out.data()) + 4 + (pad ? 1 : 0));
    return out;
}

void AbstractSshPacket::setLengthField(QByteArray &data)
{
    qToBigEndian<quint32>(quint32(data.size() - 4), data.data());
}

QByteArray AbstractSshPacket::generateMac(const SshAbstractCryptoFacility &crypt,
                                          quint32 seqNr) const
{
    if (!crypt.hasKeys())
        return QByteArray();
    return crypt.computeMac(seqNr, m_data, int(length() + 4));
}

} // namespace Internal
} // namespace Ssh
