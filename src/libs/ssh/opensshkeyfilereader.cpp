// Reader of OpenSSH's private-key file format.
#include "opensshkeyfilereader.h"

#include "sshalgorithmlists.h"
#include "sshexception.h"
#include "sshlogging.h"
#include "sshpacketparser.h"

#include <botan/dsa.h>
#include <botan/ecdsa.h>
#include <botan/ed25519.h>
#include <botan/exceptn.h>
#include <botan/rsa.h>

#include <QCoreApplication>

namespace Ssh {
namespace Internal {

namespace {

const char OpenSshKeyFileReaderFile[] = "src/libs/ssh/opensshkeyfilereader";

QString latin1UpToNul(const QByteArray &b)
{
    const int nul = b.indexOf('\0');
    return QString::fromLatin1(nul < 0 ? b : b.left(nul));
}

} // namespace

bool OpenSshKeyFileReader::parseFileContents(const QByteArray &privKeyFileContents)
{
    static const QByteArray startMarker = "-----BEGIN OPENSSH PRIVATE KEY-----\n";
    static const QByteArray endMarker = "-----END OPENSSH PRIVATE KEY-----\n";

    qCDebugSsh("%s", "parsing OpenSSH key file");
    if (!privKeyFileContents.startsWith(startMarker)) {
        qCDebugSsh("%s", "not an OpenSSH key file: prefix does not match");
        return false;
    }
    if (!privKeyFileContents.endsWith(endMarker)
        || privKeyFileContents.size() < startMarker.size() + endMarker.size()) {
        throwException(QCoreApplication::translate("SshConnection",
                                                   "Unexpected end-of-file marker."));
    }
    const QByteArray payload = QByteArray::fromBase64(privKeyFileContents.mid(
        startMarker.size(), privKeyFileContents.size() - startMarker.size() - endMarker.size()));
    doParse(payload);
    return true;
}

void OpenSshKeyFileReader::doParse(const QByteArray &payload)
{
    static const QByteArray magicString = "openssh-key-v1";
    if (!payload.startsWith(magicString))
        throwException(QCoreApplication::translate("SshConnection", "Unexpected magic string."));
    try {
        quint32 offset = quint32(magicString.size()) + 1;
        m_cipherName = SshPacketParser::readString(payload, &offset);
        qCDebugSsh("cipher: %s", m_cipherName.constData());
        m_kdf = SshPacketParser::readString(payload, &offset);
        qCDebugSsh("kdf: %s", m_kdf.constData());
        const QByteArray kdfOptions = SshPacketParser::readString(payload, &offset);
        if (m_cipherName != "none") {
            quint32 kdfOffset = 0;
            m_salt = SshPacketParser::readString(kdfOptions, &kdfOffset);
            if (m_salt.size() != 16) {
                throwException(QCoreApplication::translate("SshConnection",
                                                           "Invalid salt size %1.")
                                   .arg(m_salt.size()));
            }
            m_rounds = SshPacketParser::readUint32(kdfOptions, &kdfOffset);
            qCDebugSsh("salt of %d bytes, rounds: %u", m_salt.size(), m_rounds);
        }
        const quint32 keyCount = SshPacketParser::readUint32(payload, &offset);
        if (keyCount != 1) {
            qCWarningSsh("more than one key found in OpenSSH private key file, ignoring "
                         "all but the first one");
        }
        // The public keys stand unencrypted before the private ones.
        QByteArray publicKeyType;
        for (quint32 i = 0; i < keyCount; ++i) {
            const QByteArray publicKey = SshPacketParser::readString(payload, &offset);
            if (i == 0) {
                try {
                    quint32 typeOffset = 0;
                    publicKeyType = SshPacketParser::readString(publicKey, &typeOffset);
                } catch (const SshPacketParseException &) {
                    // Only the refusal's advice needs it.
                }
            }
        }
        m_privateKeyList = SshPacketParser::readString(payload, &offset);
        if (m_cipherName != "none") {
            if (m_kdf != "bcrypt") {
                throwException(QCoreApplication::translate(
                                   "SshConnection", "Unexpected key derivation function '%1'.")
                                   .arg(latin1UpToNul(m_kdf)));
            }
            // The way out: PKCS #8 keys are read with their pass phrase, as
            // the PEM refusal says too. ssh-keygen converts every kind of key
            // but Ed25519, which it keeps in this format.
            if (publicKeyType == SshAlgorithmLists::Ed25519) {
                throwException(QCoreApplication::translate(
                    "SshConnection", "Encrypted keys are currently not supported in this format. "
                                     "ssh-keygen keeps an Ed25519 key in it: use an RSA or ECDSA key "
                                     "converted to PKCS #8 (ssh-keygen -p -m PKCS8 -f FILE), whose pass "
                                     "phrase is asked for."));
            }
            throwException(QCoreApplication::translate(
                "SshConnection", "Encrypted keys are currently not supported in this format. "
                                 "Convert the key to PKCS #8 (ssh-keygen -p -m PKCS8 -f FILE), whose pass "
                                 "phrase is asked for."));
        }
        parseKey(m_privateKeyList);
    } catch (const SshPacketParseException &) {
        throwException(QCoreApplication::translate("SshConnection", "Parse error."));
    } catch (const Botan::Exception &e) {
        throwException(QLatin1String(e.what()));
    }
}

void OpenSshKeyFileReader::parseKey(const QByteArray &privateKeyBlob)
{
    quint32 offset = 0;
    const quint32 check1 = SshPacketParser::readUint32(privateKeyBlob, &offset);
    const quint32 check2 = SshPacketParser::readUint32(privateKeyBlob, &offset);
    if (check1 != check2)
        throwException(QCoreApplication::translate("SshConnection", "Verification failed."));
    m_keyType = SshPacketParser::readString(privateKeyBlob, &offset);
    qCDebugSsh("key type: %s", m_keyType.constData());
    m_parameters.clear();
    if (m_keyType == SshAlgorithmLists::Rsa) {
        const Botan::BigInt n = SshPacketParser::readBigInt(privateKeyBlob, &offset);
        const Botan::BigInt e = SshPacketParser::readBigInt(privateKeyBlob, &offset);
        const Botan::BigInt d = SshPacketParser::readBigInt(privateKeyBlob, &offset);
        SshPacketParser::readBigInt(privateKeyBlob, &offset); // iqmp
        const Botan::BigInt p = SshPacketParser::readBigInt(privateKeyBlob, &offset);
        const Botan::BigInt q = SshPacketParser::readBigInt(privateKeyBlob, &offset);
        m_parameters = {e, n, p, q, d};
    } else if (m_keyType == SshAlgorithmLists::Dss) {
        const Botan::BigInt p = SshPacketParser::readBigInt(privateKeyBlob, &offset);
        const Botan::BigInt q = SshPacketParser::readBigInt(privateKeyBlob, &offset);
        const Botan::BigInt g = SshPacketParser::readBigInt(privateKeyBlob, &offset);
        const Botan::BigInt y = SshPacketParser::readBigInt(privateKeyBlob, &offset);
        const Botan::BigInt x = SshPacketParser::readBigInt(privateKeyBlob, &offset);
        m_parameters = {p, q, g, y, x};
    } else if (m_keyType.startsWith(SshAlgorithmLists::EcdsaPrefix)) {
        SshPacketParser::readString(privateKeyBlob, &offset); // curve identifier
        SshPacketParser::readString(privateKeyBlob, &offset); // public point
        m_parameters = {SshPacketParser::readBigInt(privateKeyBlob, &offset)};
    } else if (m_keyType == SshAlgorithmLists::Ed25519) {
        m_ed25519Public = SshPacketParser::readString(privateKeyBlob, &offset);
        const QByteArray secret = SshPacketParser::readString(privateKeyBlob, &offset);
        if (m_ed25519Public.size() != 32 || secret.size() != 64)
            throw SshPacketParseException();
        if (secret.mid(32) != m_ed25519Public)
            throwException(QCoreApplication::translate("SshConnection", "Verification failed."));
        m_ed25519Seed = secret.left(32);
        const auto toBigInt = [](const QByteArray &b) {
            return Botan::BigInt(reinterpret_cast<const uint8_t *>(b.constData()), size_t(b.size()));
        };
        m_parameters = {toBigInt(m_ed25519Seed), toBigInt(m_ed25519Public)};
    } else {
        throwException(QCoreApplication::translate("SshConnection",
                                                   "Private key type '%1' is not supported.")
                           .arg(latin1UpToNul(m_keyType)));
    }
    const QByteArray comment = SshPacketParser::readString(privateKeyBlob, &offset);
    qCDebugSsh("comment of %d bytes", comment.size());
}

QList<Botan::BigInt> OpenSshKeyFileReader::publicParameters() const
{
    if (m_keyType == SshAlgorithmLists::Rsa)
        return m_parameters.mid(0, 2);
    if (m_keyType == SshAlgorithmLists::Dss)
        return m_parameters.mid(0, 4);
    if (m_keyType.startsWith(SshAlgorithmLists::EcdsaPrefix) || m_keyType == SshAlgorithmLists::Ed25519)
        return {};
    SSH_SOFT_ASSERT(false, OpenSshKeyFileReaderFile, {});
    return {};
}

std::unique_ptr<Botan::Private_Key> OpenSshKeyFileReader::createPrivateKey() const
{
    if (m_keyType == SshAlgorithmLists::Rsa && m_parameters.size() == 5) {
        return std::make_unique<Botan::RSA_PrivateKey>(m_parameters.at(2), m_parameters.at(3),
                                                       m_parameters.at(0), m_parameters.at(4),
                                                       m_parameters.at(1));
    }
    if (m_keyType == SshAlgorithmLists::Dss && m_parameters.size() == 5) {
        return std::make_unique<Botan::DSA_PrivateKey>(
            m_rng, Botan::DL_Group(m_parameters.at(0), m_parameters.at(1), m_parameters.at(2)),
            m_parameters.at(4));
    }
    if (m_keyType.startsWith(SshAlgorithmLists::EcdsaPrefix) && m_parameters.size() == 1) {
        return std::make_unique<Botan::ECDSA_PrivateKey>(
            m_rng, Botan::EC_Group(SshAlgorithmLists::ecdsaCurveName(m_keyType)),
            m_parameters.first());
    }
    if (m_keyType == SshAlgorithmLists::Ed25519 && m_ed25519Seed.size() == 32) {
        const Botan::secure_vector<uint8_t> seed(m_ed25519Seed.begin(), m_ed25519Seed.end());
        return std::make_unique<Botan::Ed25519_PrivateKey>(seed);
    }
    SSH_SOFT_ASSERT(false, OpenSshKeyFileReaderFile, {});
    return nullptr;
}

void OpenSshKeyFileReader::throwException(const QString &reason) const
{
    throw SshClientException(SshErrorKeyFile,
                             QCoreApplication::translate("SshConnection",
                                                         "Processing OpenSSH private key file "
                                                         "failed: %1")
                                 .arg(reason));
}

} // namespace Internal
} // namespace Ssh
