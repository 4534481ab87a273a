// Reads an unencrypted private key in OpenSSH's own file format ("openssh-key-v1"
// container): RSA, DSA, ECDSA (NIST P-256/384/521) and Ed25519 keys.
#pragma once

#include <QByteArray>
#include <QList>

#include <botan/bigint.h>

#include <memory>

namespace Botan {
class Private_Key;
class RandomNumberGenerator;
} // namespace Botan

namespace Ssh {
namespace Internal {

class OpenSshKeyFileReader
{
public:
    explicit OpenSshKeyFileReader(Botan::RandomNumberGenerator &rng) : m_rng(rng) {}

    // False when the contents are not in this format; true when a key was
    // read; any other failure throws SshClientException (SshErrorKeyFile).
    bool parseFileContents(const QByteArray &privKeyFileContents);
    QByteArray keyTypeName() const { return m_keyType; }
    std::unique_ptr<Botan::Private_Key> createPrivateKey() const;
    QList<Botan::BigInt> allParameters() const { return m_parameters; }
    QList<Botan::BigInt> publicParameters() const;
    // Ed25519 only: the 32-byte seed and the 32-byte public key.
    QByteArray ed25519Seed() const { return m_ed25519Seed; }
    QByteArray ed25519PublicKey() const { return m_ed25519Public; }

private:
    void doParse(const QByteArray &encodedKey);
    void parseKey(const QByteArray &privateKeyBlob);
    [[noreturn]] void throwException(const QString &reason) const;

    Botan::RandomNumberGenerator &m_rng;
    QByteArray m_keyType;
    QList<Botan::BigInt> m_parameters;
    QByteArray m_ed25519Seed;
    QByteArray m_ed25519Public;
    QByteArray m_cipherName;
    QByteArray m_kdf;
    QByteArray m_salt;
    quint32 m_rounds = 0;
    QByteArray m_privateKeyList;
};

} // namespace Internal
} // namespace Ssh
