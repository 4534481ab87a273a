// The cipher, MAC and random source of one direction of a connection, and the
// user's key for public-key authentication. Without keys (before the first key
// exchange) they pass bytes through unchanged, have block size and MAC length
// 0 and an empty MAC.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <botan/bigint.h>

#include <memory>

namespace Botan {
class Cipher_Mode;
class MessageAuthenticationCode;
class Private_Key;
class RandomNumberGenerator;
class StreamCipher;
} // namespace Botan

namespace Ssh {
namespace Internal {

// What a finished key exchange hands to the two directions.
struct SshKeyExchangeOutcome
{
    QByteArray sharedSecret; // K in mpint form
    QByteArray exchangeHash; // H
    QByteArray hashName;     // Botan name of the exchange hash, e.g. "SHA-256"
    QByteArray clientToServerCipher;
    QByteArray serverToClientCipher;
    QByteArray clientToServerMac;
    QByteArray serverToClientMac;
};

class SshAbstractCryptoFacility
{
public:
    virtual ~SshAbstractCryptoFacility();

    void deriveKeys(const SshKeyExchangeOutcome &kex);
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

    // RFC 4253 section 7.2: HASH(K || H || letter || session id), extended.
    QByteArray deriveKeyMaterial(const SshKeyExchangeOutcome &kex, char letter,
                                 quint32 length) const;
    // "hmac-sha2-256" -> "SHA-256" and so on; SshErrorInternal for others.
    static QByteArray macHashName(const QByteArray &macName);
    static quint32 macLengthOf(const QByteArray &macName);

protected:
    SshAbstractCryptoFacility();
    // Transforms length bytes at offset in place with this direction's cipher.
    void convert(QByteArray &data, quint32 offset, quint32 length) const;

    QByteArray m_sessionId;

private:
    virtual QByteArray cipherName(const SshKeyExchangeOutcome &kex) const = 0;
    virtual QByteArray macName(const SshKeyExchangeOutcome &kex) const = 0;
    virtual bool encrypts() const = 0;
    virtual char ivLetter() const = 0;
    virtual char keyLetter() const = 0;
    virtual char macKeyLetter() const = 0;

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
    // Bytes from the system generator, for values that must not be guessed
    // (the key exchange cookie, keys, signatures).
    QByteArray randomBytes(int count) const;
    Botan::RandomNumberGenerator &rng() const { return *m_rng; }
    // Fills count bytes of packet padding. They need to be unpredictable, not
    // secret: a ChaCha generator of this connection's own, seeded once from
    // the system generator, gives them at a fraction of the system
    // generator's cost per packet.
    void fillPadding(char *out, int count) const;
    // A new padding generator with a new seed, for a new connection.
    void reseedPadding();
    Botan::RandomNumberGenerator &paddingGenerator() const { return *m_paddingRng; }

    // Loads the user's key from a private key file's contents (OpenSSH,
    // PKCS #8 or traditional PEM) unless these contents are loaded already;
    // keyName names the key in the error of a wrong pass phrase.
    void createAuthenticationKey(const QByteArray &privKeyFileContents,
                                 const QString &keyName = QString());
    QByteArray authenticationKeyType() const { return m_authKeyAlgoName; }
    // The name the signature is made under: of the algorithms the key and
    // the server allow (SshAlgorithmLists::signatureAlgorithmsOfKeyType),
    // the first one that the server has not refused yet.
    QByteArray authenticationAlgorithmName() const;
    // Moves to the next of those after a refused login; false when none is
    // left.
    bool tryNextAuthenticationAlgorithm();
    // What the server's SSH_MSG_EXT_INFO names in server-sig-algs.
    void setServerSignatureAlgorithms(const QList<QByteArray> &algorithms)
    {
        m_serverSigAlgs = algorithms;
        m_authAlgorithmAttempt = 0;
    }
    const QList<QByteArray> &serverSignatureAlgorithms() const { return m_serverSigAlgs; }
    QByteArray authenticationPublicKeyBlob() const { return m_authPubKeyBlob; }
    // string(algorithm) || string(signature) over string(session id) || data.
    QByteArray signWithAuthenticationKey(const QByteArray &data) const;

private:
    QByteArray cipherName(const SshKeyExchangeOutcome &kex) const override;
    QByteArray macName(const SshKeyExchangeOutcome &kex) const override;
    bool encrypts() const override { return true; }
    char ivLetter() const override { return 'A'; }
    char keyLetter() const override { return 'C'; }
    char macKeyLetter() const override { return 'E'; }

    // passphraseAsked tells whether the key is encrypted (its pass phrase
    // was asked for).
    bool createAuthenticationKeyFromPKCS8(const QByteArray &privKeyFileContents,
                                          QList<Botan::BigInt> &pubKeyParams,
                                          QList<Botan::BigInt> &allKeyParams, QString &error,
                                          bool &passphraseAsked);
    // encrypted tells a traditional PEM key under a pass phrase (its
    // "Proc-Type: 4,ENCRYPTED" header), which is not read.
    bool createAuthenticationKeyFromPem(const QByteArray &privKeyFileContents,
                                        QList<Botan::BigInt> &pubKeyParams,
                                        QList<Botan::BigInt> &allKeyParams, QString &error,
                                        bool &encrypted);

    std::unique_ptr<Botan::RandomNumberGenerator> m_rng;
    std::unique_ptr<Botan::RandomNumberGenerator> m_paddingRng;
    // Output of m_paddingRng taken in blocks, handed out from the front.
    mutable QByteArray m_paddingPool;
    mutable int m_paddingPoolPos = 0;
    QByteArray m_authKeyAlgoName;
    QByteArray m_authPubKeyBlob;
    QList<QByteArray> m_serverSigAlgs;
    int m_authAlgorithmAttempt = 0;
    QByteArray m_cachedPrivKeyContents;
    std::unique_ptr<Botan::Private_Key> m_authKey;
};

class SshDecryptionFacility : public SshAbstractCryptoFacility
{
public:
    SshDecryptionFacility();
    ~SshDecryptionFacility() override;

    void decryptRange(QByteArray &data, quint32 offset, quint32 length) const;

private:
    QByteArray cipherName(const SshKeyExchangeOutcome &kex) const override;
    QByteArray macName(const SshKeyExchangeOutcome &kex) const override;
    bool encrypts() const override { return false; }
    char ivLetter() const override { return 'B'; }
    char keyLetter() const override { return 'D'; }
    char macKeyLetter() const override { return 'F'; }
};

} // namespace Internal
} // namespace Ssh
