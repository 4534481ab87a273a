// The cipher, MAC and random source of one direction of a connection. Without
// keys (before the first key exchange) they pass bytes through unchanged, have
// block size and MAC length 0 and an empty MAC.
#pragma once

#include <QByteArray>

#include <memory>

namespace Botan {
class Cipher_Mode;
class MessageAuthenticationCode;
class RandomNumberGenerator;
class StreamCipher;
} // namespace Botan

namespace Ssh {
namespace Internal {

class SshAbstractCryptoFacility
{
public:
    virtual ~SshAbstractCryptoFacility();

    void discardKeys();
    // The MAC over the first length bytes; empty while there are no keys.
    QByteArray computeMac(const QByteArray &data, int length) const;
    // The MAC over a 4-byte big-endian sequence number and the first length
    // bytes, as the packet layer authenticates a packet.
    QByteArray computeMac(quint32 sequenceNumber, const QByteArray &data, int length) const;

    quint32 cipherBlockLength() const { return m_cipherBlockSize; }
    quint32 macSize() const { return m_macLength; }
    QByteArray sessionIdentifier() const { return m_sessionId; }
    bool hasKeys() const { return !m_sessionId.isEmpty(); }

protected:
    SshAbstractCryptoFacility();
    // Transforms length bytes at offset in place with this direction's cipher.
    void convert(QByteArray &data, quint32 offset, quint32 length) const;

    QByteArray m_sessionId;
    std::unique_ptr<Botan::StreamCipher> m_streamCipher;
    std::unique_ptr<Botan::Cipher_Mode> m_blockMode;
    std::unique_ptr<Botan::MessageAuthenticationCode> m_mac;
    quint32 m_cipherBlockSize = 0;
    quint32 m_macLength = 0;
};

class SshEncryptionFacility : public SshAbstractCryptoFacility
{
public:
    SshEncryptionFacility();
    ~SshEncryptionFacility() override;

    void encryptPacket(QByteArray &packet) const;
    QByteArray randomBytes(int count) const;
    Botan::RandomNumberGenerator &rng() const { return *m_rng; }

private:
    std::unique_ptr<Botan::RandomNumberGenerator> m_rng;
};

class SshDecryptionFacility : public SshAbstractCryptoFacility
{
public:
    SshDecryptionFacility();
    ~SshDecryptionFacility() override;

    void decryptRange(QByteArray &data, quint32 offset, quint32 length) const;
};

} // namespace Internal
} // namespace Ssh
