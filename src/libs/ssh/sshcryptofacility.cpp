// Cipher, MAC and random source of one direction of a connection.
#include "sshcryptofacility.h"

#include "sshexception.h"

#include <botan/auto_rng.h>
#include <botan/cipher_mode.h>
#include <botan/mac.h>
#include <botan/stream_cipher.h>

namespace Ssh {
namespace Internal {

SshAbstractCryptoFacility::SshAbstractCryptoFacility() = default;
SshAbstractCryptoFacility::~SshAbstractCryptoFacility() = default;

void SshAbstractCryptoFacility::discardKeys()
{
    m_sessionId.clear();
    m_streamCipher.reset();
    m_blockMode.reset();
    m_mac.reset();
    m_cipherBlockSize = 0;
    m_macLength = 0;
}

QByteArray SshAbstractCryptoFacility::computeMac(const QByteArray &data, int length) const
{
    if (m_sessionId.isEmpty() || !m_mac)
        return QByteArray();
    m_mac->update(reinterpret_cast<const uint8_t *>(data.constData()), size_t(length));
    QByteArray out(int(m_mac->output_length()), Qt::Uninitialized);
    m_mac->final(reinterpret_cast<uint8_t *>(out.data()));
    return out;
}

QByteArray SshAbstractCryptoFacility::computeMac(quint32 sequenceNumber, const QByteArray &data,
                                                int length) const
{
    if (m_sessionId.isEmpty() || !m_mac)
        return QByteArray();
    const uint8_t seq[4] = {uint8_t(sequenceNumber >> 24), uint8_t(sequenceNumber >> 16),
                            uint8_t(sequenceNumber >> 8), uint8_t(sequenceNumber)};
    m_mac->update(seq, 4);
    return computeMac(data, length);
}

void SshAbstractCryptoFacility::convert(QByteArray &data, quint32 offset, quint32 length) const
{
    if (length == 0 || m_sessionId.isEmpty())
        return;
    if (m_cipherBlockSize == 0 || length % m_cipherBlockSize != 0)
        throw SSH_SERVER_EXCEPTION(SSH_DISCONNECT_PROTOCOL_ERROR, "Invalid packet size");
    if (quint64(offset) + length > quint64(data.size()))
        throw SshClientException(SshErrorInternal,
                                 QLatin1String("Internal error: range outside the packet"));
    auto *p = reinterpret_cast<uint8_t *>(data.data()) + offset;
    if (m_streamCipher)
        m_streamCipher->cipher1(p, length);
    else if (m_blockMode)
        m_blockMode->process(p, length);
}

SshEncryptionFacility::SshEncryptionFacility()
    : m_rng(new Botan::AutoSeeded_RNG(1024))
{
}

SshEncryptionFacility::~SshEncryptionFacility() = default;

void SshEncryptionFacility::encryptPacket(QByteArray &packet) const
{
    convert(packet, 0, quint32(packet.size()));
}

QByteArray SshEncryptionFacility::randomBytes(int count) const
{
    QByteArray bytes(count, Qt::Uninitialized);
    if (count > 0)
        m_rng->randomize(reinterpret_cast<uint8_t *>(bytes.data()), size_t(count));
    return bytes;
}

SshDecryptionFacility::SshDecryptionFacility() = default;
SshDecryptionFacility::~SshDecryptionFacility() = default;

void SshDecryptionFacility::decryptRange(QByteArray &data, quint32 offset, quint32 length) const
{
    convert(data, offset, length);
}

} // namespace Internal
} // namespace Ssh
