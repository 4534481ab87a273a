// Cipher, MAC, key derivation, random source and user key of one direction.
#include "sshcryptofacility.h"

#include "opensshkeyfilereader.h"
#include "sshalgorithmlists.h"
#include "sshexception.h"
#include "sshlogging.h"
#include "sshpacket.h"
#include "sshpassphraseprompt.h"

#include <botan/auto_rng.h>
#include <botan/ber_dec.h>
#include <botan/block_cipher.h>
#include <botan/chacha_rng.h>
#include <botan/cipher_mode.h>
#include <botan/data_src.h>
#include <botan/dsa.h>
#include <botan/ecdsa.h>
#include <botan/ed25519.h>
#include <botan/exceptn.h>
#include <botan/hash.h>
#include <botan/mac.h>
#include <botan/pkcs8.h>
#include <botan/pubkey.h>
#include <botan/rsa.h>
#include <botan/stream_cipher.h>
#include <botan/system_rng.h>

#include <QCoreApplication>
#include <QList>

#include <algorithm>
#include <cstring>

namespace Ssh {
namespace Internal {

namespace {

// The [[noreturn]] lets callers such as cipherInfo and macHashName end on this call without a
// return value. The text must contain %1, which takes the algorithm name that was not recognised.
[[noreturn]] void internalError(const char *text, const QByteArray &name)
{
    throw SshClientException(SshErrorInternal,
                             QCoreApplication::translate("SshConnection", text)
                                 .arg(QString::fromLatin1(name)));
}

// Botan names for one SSH cipher. In each entry exactly one of ctrMode and cbcMode is set and the
// other is null; deriveKeys relies on this, because it tests ctrMode alone and takes the CBC
// branch otherwise. A new entry must keep to that.
struct CipherInfo
{
    const char *blockCipher;
    const char *ctrMode;
    const char *cbcMode;
};

CipherInfo cipherInfo(const QByteArray &name)
{
    if (name == SshAlgorithmLists::Aes128Cbc)
        return {"AES-128", nullptr, "CBC(AES-128,NoPadding)"};
    if (name == SshAlgorithmLists::Aes128Ctr)
        return {"AES-128", "CTR(AES-128)", nullptr};
    if (name == SshAlgorithmLists::TripleDesCbc)
        return {"TripleDES", nullptr, "CBC(TripleDES,NoPadding)"};
    if (name == SshAlgorithmLists::TripleDesCtr)
        return {"TripleDES", "CTR(TripleDES)", nullptr};
    if (name == SshAlgorithmLists::Aes192Ctr)
        return {"AES-192", "CTR(AES-192)", nullptr};
    if (name == SshAlgorithmLists::Aes256Ctr)
        return {"AES-256", "CTR(AES-256)", nullptr};
    internalError("Unexpected cipher \"%1\"", name);
}

// Botan takes uint8_t pointers where Qt holds char. The pointer borrows the array's storage, so
// the array must outlive the call and stay unmodified while the pointer is in use.
const uint8_t *u8(const QByteArray &b) { return reinterpret_cast<const uint8_t *>(b.constData()); }

} // namespace

SshAbstractCryptoFacility::SshAbstractCryptoFacility() = default;
SshAbstractCryptoFacility::~SshAbstractCryptoFacility() = default;

QByteArray SshAbstractCryptoFacility::macHashName(const QByteArray &macName)
{
    if (macName == SshAlgorithmLists::HMacSha1)
        return "SHA-1";
    if (macName == SshAlgorithmLists::HMacSha256)
        return "SHA-256";
    if (macName == SshAlgorithmLists::HMacSha384)
        return "SHA-384";
    if (macName == SshAlgorithmLists::HMacSha512)
        return "SHA-512";
    internalError("Unexpected hashing algorithm \"%1\"", macName);
}

// An unknown name throws inside macHashName before the lengths are compared, so the final 64 is
// reached for SHA-512 alone. A hash added to macHashName needs its own length here, or it would
// silently get 64.
quint32 SshAbstractCryptoFacility::macLengthOf(const QByteArray &macName)
{
    const QByteArray hash = macHashName(macName);
    return hash == "SHA-1" ? 20 : hash == "SHA-256" ? 32 : hash == "SHA-384" ? 48 : 64;
}

// Hashes secret, exchange hash, letter and session id for the first block, then lengthens the
// result until it covers length and cuts off the surplus. The letter is what makes IV, cipher key
// and MAC key differ although they come from the same exchange.
QByteArray SshAbstractCryptoFacility::deriveKeyMaterial(const SshKeyExchangeOutcome &kex,
                                                        char letter, quint32 length) const
{
    const std::unique_ptr<Botan::HashFunction> hash =
        Botan::HashFunction::create_or_throw(kex.hashName.toStdString());
    // The session id is the exchange hash of the first exchange and stays fixed when keys are
    // renewed, while kex.exchangeHash changes each time. The fallback serves a call made before
    // deriveKeys has stored an id.
    const QByteArray &sessionId = m_sessionId.isEmpty() ? kex.exchangeHash : m_sessionId;
    hash->update(u8(kex.sharedSecret), size_t(kex.sharedSecret.size()));
    hash->update(u8(kex.exchangeHash), size_t(kex.exchangeHash.size()));
    hash->update(uint8_t(letter));
    hash->update(u8(sessionId), size_t(sessionId.size()));
    Botan::secure_vector<uint8_t> material = hash->final();
    // Each further block hashes all the material so far, not just the last block; final() has
    // reset the hash, so the updates start afresh. With SHA-1 and 32 bytes wanted, the first block
    // gives 20, one round makes 40, and the return keeps the first 32.
    while (material.size() < length) {
        hash->update(u8(kex.sharedSecret), size_t(kex.sharedSecret.size()));
        hash->update(u8(kex.exchangeHash), size_t(kex.exchangeHash.size()));
        hash->update(material);
        const Botan::secure_vector<uint8_t> next = hash->final();
        material.insert(material.end(), next.begin(), next.end());
    }
    return QByteArray(reinterpret_cast<const char *>(material.data()), int(length));
}

// Replaces this direction's cipher and MAC with ones keyed from the given exchange. The virtual
// methods supply what differs between directions: the negotiated names, the three letters and
// whether the cipher encrypts. Calling it again for a later exchange restarts the cipher with a
// new key and IV but keeps the session id.
void SshAbstractCryptoFacility::deriveKeys(const SshKeyExchangeOutcome &kex)
{
    // Stored once only: a later exchange must not replace it, since both key derivation and the
    // login signature are bound to the first exchange hash. A non-empty id is also the switch that
    // makes convert and computeMac start working.
    if (m_sessionId.isEmpty())
        m_sessionId = kex.exchangeHash;

    const QByteArray cipher = cipherName(kex);
    const CipherInfo info = cipherInfo(cipher);
    {
        // This object exists just to report the block size, which is needed in CTR mode too: it is
        // the length of the IV and the unit that convert checks packet lengths against. That is 16
        // for the AES ciphers and 8 for TripleDES.
        const auto block = Botan::BlockCipher::create_or_throw(info.blockCipher);
        m_cipherBlockSize = quint32(block->block_size());
    }
    const QByteArray iv = deriveKeyMaterial(kex, ivLetter(), m_cipherBlockSize);
    // Both are dropped before one is set. convert tests m_streamCipher first, so a stream cipher
    // left from an earlier exchange would win over a newly chosen CBC mode.
    m_streamCipher.reset();
    m_blockMode.reset();
    if (info.ctrMode) {
        m_streamCipher = Botan::StreamCipher::create_or_throw(info.ctrMode);
        const QByteArray key =
            deriveKeyMaterial(kex, keyLetter(), quint32(m_streamCipher->maximum_keylength()));
        m_streamCipher->set_key(u8(key), size_t(key.size()));
        // The IV can be set only after the key. It is set once per exchange: the counter then runs
        // on from packet to packet, so skipping or repeating a range in convert would garble
        // everything after it.
        m_streamCipher->set_iv(u8(iv), size_t(iv.size()));
    } else {
        qWarning(encrypts() ? "The CBC encryption modes have not been tested. Please report "
                              "a problem if they fail."
                            : "The CBC decryption modes have not been tested. Please report "
                              "a problem if they fail.");
        m_blockMode = Botan::Cipher_Mode::create_or_throw(
            info.cbcMode, encrypts() ? Botan::ENCRYPTION : Botan::DECRYPTION);
        const QByteArray key =
            deriveKeyMaterial(kex, keyLetter(), quint32(m_blockMode->key_spec().maximum_keylength()));
        m_blockMode->set_key(u8(key), size_t(key.size()));
        // The mode is started once and never finished. Each process call continues the chain, so
        // the last ciphertext block of one packet serves as the IV of the next.
        m_blockMode->start(u8(iv), size_t(iv.size()));
    }

    const QByteArray mac = macName(kex);
    // The MAC length doubles as the length of the MAC key, for instance 32 bytes of key for
    // HMAC(SHA-256).
    m_macLength = macLengthOf(mac);
    const QByteArray macKey = deriveKeyMaterial(kex, macKeyLetter(), m_macLength);
    m_mac = Botan::MessageAuthenticationCode::create_or_throw(
        "HMAC(" + macHashName(mac).toStdString() + ")");
    m_mac->set_key(u8(macKey), size_t(macKey.size()));
}

// Returns to the state before the first exchange. Clearing the session id turns convert into a
// pass-through again and makes the next deriveKeys adopt a new id, as a new connection needs. The
// user's key and the random generators are not touched.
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
    // The caller must keep length within data.size(). Whatever was fed to m_mac before this call
    // is part of the result, which the overload with a sequence number uses; final() then resets
    // the state but keeps the key, ready for the next packet.
    m_mac->update(u8(data), size_t(length));
    QByteArray out(int(m_mac->output_length()), Qt::Uninitialized);
    m_mac->final(reinterpret_cast<uint8_t *>(out.data()));
    return out;
}

QByteArray SshAbstractCryptoFacility::computeMac(quint32 sequenceNumber, const QByteArray &data,
                                                int length) const
{
    // The same test as in the other overload, made before anything is fed in. If the two differed,
    // a sequence number could stay pending in m_mac and spoil the next MAC.
    if (m_sessionId.isEmpty() || !m_mac)
        return QByteArray();
    // Most significant byte first whatever the host's byte order: 258 becomes 0, 0, 1, 2.
    const uint8_t seq[4] = {uint8_t(sequenceNumber >> 24), uint8_t(sequenceNumber >> 16),
                            uint8_t(sequenceNumber >> 8), uint8_t(sequenceNumber)};
    m_mac->update(seq, 4);
    return computeMac(data, length);
}

// Both directions end up here. The cipher state moves forward with each call, so ranges must be
// passed in stream order and each of them once.
void SshAbstractCryptoFacility::convert(QByteArray &data, quint32 offset, quint32 length) const
{
    if (length == 0 || m_sessionId.isEmpty())
        return;
    // Both cipher modes are given whole blocks. With a block size of 16, a length of 40 leaves 8
    // over and is reported as a protocol error, while 48 passes.
    if (m_cipherBlockSize == 0 || length % m_cipherBlockSize != 0)
        throw SSH_SERVER_EXCEPTION(SSH_DISCONNECT_PROTOCOL_ERROR, "Invalid packet size");
    // The sum is made in 64 bits because it could wrap in 32: offset 4294967280 plus length 32
    // would come out as 16 and seem to fit.
    if (quint64(offset) + length > quint64(data.size()))
        throw SshClientException(SshErrorInternal,
                                 QLatin1String("Internal error: range outside the packet"));
    // The non-const data() detaches an array shared with other QByteArray copies, so the in-place
    // change does not show up in them.
    auto *p = reinterpret_cast<uint8_t *>(data.data()) + offset;
    if (m_streamCipher)
        m_streamCipher->cipher1(p, length);
    else if (m_blockMode)
        m_blockMode->process(p, length);
}

// Seeding the padding generator here means m_paddingRng is never null, so fillPadding can be used
// before any keys exist.
SshEncryptionFacility::SshEncryptionFacility() : m_rng(new Botan::AutoSeeded_RNG(1024))
{
    reseedPadding();
}

SshEncryptionFacility::~SshEncryptionFacility() = default;

QByteArray SshEncryptionFacility::cipherName(const SshKeyExchangeOutcome &kex) const
{
    return kex.clientToServerCipher;
}

QByteArray SshEncryptionFacility::macName(const SshKeyExchangeOutcome &kex) const
{
    return kex.clientToServerMac;
}

// Everything in the array is transformed, so the packet must already be padded to a multiple of
// the block length, and a MAC that is to travel in the clear has to be appended afterwards.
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

void SshEncryptionFacility::reseedPadding()
{
    // 32 bytes of seed: ChaCha20's key (the generator's security level is 256 bits).
    Botan::secure_vector<uint8_t> seed(32);
    Botan::system_rng().randomize(seed.data(), seed.size());
    m_paddingRng.reset(new Botan::ChaCha_RNG(seed));
    // Bytes left from the old generator must not be handed out after a reseed. An empty pool with
    // position 0 also meets the refill condition in fillPadding, so the next call draws from the
    // new generator.
    m_paddingPool.clear();
    m_paddingPoolPos = 0;
}

void SshEncryptionFacility::fillPadding(char *out, int count) const
{
    // The generator is asked for a block at a time: a call has a fixed cost
    // (a lock and a fork check) that would otherwise come with every packet.
    const int PoolSize = 4096;
    while (count > 0) {
        // Position equal to size means used up, and it holds for the empty pool at the start as
        // well. If 6 bytes are left and 10 are wanted, the first pass copies 6, this refills, and
        // the second pass copies 4.
        if (m_paddingPoolPos == m_paddingPool.size()) {
            m_paddingPool.resize(PoolSize);
            m_paddingRng->randomize(reinterpret_cast<uint8_t *>(m_paddingPool.data()), PoolSize);
            m_paddingPoolPos = 0;
        }
        const int n = std::min(count, m_paddingPool.size() - m_paddingPoolPos);
        std::memcpy(out, m_paddingPool.constData() + m_paddingPoolPos, size_t(n));
        m_paddingPoolPos += n;
        out += n;
        count -= n;
    }
}

// The candidate list is worked out afresh on each call from the key type and the server's list,
// and m_authAlgorithmAttempt indexes into it. An index outside the list falls back to the first
// name.
QByteArray SshEncryptionFacility::authenticationAlgorithmName() const
{
    const QList<QByteArray> algorithms =
        SshAlgorithmLists::signatureAlgorithmsOfKeyType(m_authKeyAlgoName, m_serverSigAlgs);
    return algorithms.value(m_authAlgorithmAttempt, algorithms.first());
}

// The index advances only if an entry exists there. With two candidates, the first call moves from
// 0 to 1 and returns true; the second returns false and leaves the index at 1.
bool SshEncryptionFacility::tryNextAuthenticationAlgorithm()
{
    if (m_authAlgorithmAttempt + 1
        >= SshAlgorithmLists::signatureAlgorithmsOfKeyType(m_authKeyAlgoName, m_serverSigAlgs).size())
        return false;
    ++m_authAlgorithmAttempt;
    return true;
}

// Tries the OpenSSH format first, then PKCS #8, then traditional PEM, and brings all three to the
// same set of locals, from which the public key blob is built. Failures are thrown as
// SshErrorKeyFile, except for a mismatch of key type and key object, which is an internal error.
void SshEncryptionFacility::createAuthenticationKey(const QByteArray &privKeyFileContents,
                                                   const QString &keyName)
{
    // The early return also keeps m_authAlgorithmAttempt, so loading the same key again after a
    // refused login carries on with the algorithm reached so far. A different key starts again at
    // 0.
    if (privKeyFileContents == m_cachedPrivKeyContents && !m_authKeyAlgoName.isEmpty())
        return;
    m_authKeyAlgoName.clear();
    m_authAlgorithmAttempt = 0;
    qCDebugSsh("%s: Key not cached, reading",
               "void Ssh::Internal::SshEncryptionFacility::createAuthenticationKey(const QByteArray &)");

    QList<Botan::BigInt> pubKeyParams;
    QList<Botan::BigInt> allKeyParams;
    QByteArray ed25519Public;
    std::unique_ptr<Botan::Private_Key> key;
    QByteArray keyType;

    OpenSshKeyFileReader openSshReader(*m_rng);
    if (openSshReader.parseFileContents(privKeyFileContents)) {
        keyType = openSshReader.keyTypeName();
        key = openSshReader.createPrivateKey();
        pubKeyParams = openSshReader.publicParameters();
        allKeyParams = openSshReader.allParameters();
        ed25519Public = openSshReader.ed25519PublicKey();
    } else {
        QString error1;
        QString error2;
        bool passphraseAsked = false;
        bool encryptedPem = false;
        // PEM is tried only if PKCS #8 fails. Each decoder has its own error text, since both
        // reasons go to the debug log and the user sees a single message.
        const bool ok =
            createAuthenticationKeyFromPKCS8(privKeyFileContents, pubKeyParams, allKeyParams, error1,
                                             passphraseAsked)
            || createAuthenticationKeyFromPem(privKeyFileContents, pubKeyParams, allKeyParams, error2,
                                              encryptedPem);
        if (!ok) {
            qCDebugSsh("%s: %s\n\t%s\n",
                       "void Ssh::Internal::SshEncryptionFacility::createAuthenticationKey(const QByteArray &)",
                       qPrintable(error1), qPrintable(error2));
            // An encrypted key that does not decode took a wrong pass phrase
            // (or none: a cancelled prompt).
            if (passphraseAsked) {
                throw SshClientException(SshErrorKeyFile,
                                         QCoreApplication::translate(
                                             "SshConnection",
                                             "Decoding of private key file failed: wrong pass phrase for %1.")
                                             .arg(keyName.isEmpty() ? QCoreApplication::translate(
                                                                          "SshConnection", "the key")
                                                                    : keyName));
            }
            if (encryptedPem) {
                throw SshClientException(
                    SshErrorKeyFile,
                    QCoreApplication::translate(
                        "SshConnection",
                        "Decoding of private key file failed: Encrypted PEM keys are not read. "
                        "Convert the key to PKCS #8 (ssh-keygen -p -m PKCS8 -f FILE), whose pass "
                        "phrase is asked for."));
            }
            throw SshClientException(SshErrorKeyFile,
                                     QCoreApplication::translate(
                                         "SshConnection",
                                         "Decoding of private key file failed: Format not understood."));
        }
        keyType = m_authKeyAlgoName;
        // The two decoders leave their result in the members. It is moved out again so that a
        // check failing below does not leave a half-accepted key in place; the members are set
        // once everything has passed.
        key = std::move(m_authKey);
        // An Ed25519 key gives no pubKeyParams, so its raw public bytes are fetched here for the
        // blob. The OpenSSH reader supplies them itself.
        if (auto *ed = dynamic_cast<Botan::Ed25519_PrivateKey *>(key.get())) {
            ed25519Public = QByteArray(reinterpret_cast<const char *>(ed->get_public_key().data()),
                                       int(ed->get_public_key().size()));
        }
        m_authKeyAlgoName.clear();
    }
    if (!key) {
        throw SshClientException(SshErrorKeyFile,
                                 QCoreApplication::translate(
                                     "SshConnection",
                                     "Decoding of private key file failed: Format not understood."));
    }
    for (const Botan::BigInt &b : allKeyParams) {
        if (b.is_zero()) {
            throw SshClientException(SshErrorKeyFile,
                                     QCoreApplication::translate(
                                         "SshConnection",
                                         "Decoding of private key file failed: Invalid zero parameter."));
        }
    }

    // The blob is the key type followed by type-specific parts: curve name and point for ECDSA,
    // the raw public key for Ed25519, and otherwise the numbers of pubKeyParams. Their order there
    // is therefore the wire order: e, n for RSA and p, q, g, y for DSA.
    QByteArray blob = AbstractSshPacket::encodeString(keyType);
    if (SshAlgorithmLists::isEcdsa(keyType)) {
        const auto *ecdsa = dynamic_cast<const Botan::ECDSA_PrivateKey *>(key.get());
        if (!ecdsa)
            internalError("Unexpected host key algorithm \"%1\"", keyType);
        const std::vector<uint8_t> point =
            ecdsa->public_point().encode(Botan::PointGFp::UNCOMPRESSED);
        // Skipping the 11 characters of "ecdsa-sha2-" leaves the curve name: "ecdsa-sha2-nistp256"
        // gives "nistp256".
        blob += AbstractSshPacket::encodeString(keyType.mid(11));
        blob += AbstractSshPacket::encodeString(
            QByteArray(reinterpret_cast<const char *>(point.data()), int(point.size())));
    } else if (keyType == SshAlgorithmLists::Ed25519) {
        blob += AbstractSshPacket::encodeString(ed25519Public);
    } else {
        for (const Botan::BigInt &b : pubKeyParams)
            blob += AbstractSshPacket::encodeMpInt(b);
    }
    m_authKey = std::move(key);
    m_authKeyAlgoName = keyType;
    m_authPubKeyBlob = blob;
    // Remembered last, after every check, so contents that failed to load are not recorded as the
    // loaded key.
    m_cachedPrivKeyContents = privKeyFileContents;
}

// Lets Botan decode the container and then finds the key type by casting. On success the key and
// its type name are in the members; on failure it returns false, with the exception's text in
// error if there was one, and does not throw on decoding errors, so that the PEM decoder gets its
// turn.
bool SshEncryptionFacility::createAuthenticationKeyFromPKCS8(const QByteArray &privKeyFileContents,
                                                             QList<Botan::BigInt> &pubKeyParams,
                                                             QList<Botan::BigInt> &allKeyParams,
                                                             QString &error, bool &passphraseAsked)
{
    try {
        Botan::DataSource_Memory source(u8(privKeyFileContents), size_t(privKeyFileContents.size()));
        std::unique_ptr<Botan::Private_Key> key = Botan::PKCS8::load_key(
            source, std::function<std::string()>([&passphraseAsked] {
                // Set before the prompt, so it holds even if the prompt is cancelled or the pass
                // phrase is wrong. The caller uses it to tell a wrong pass phrase from an unknown
                // format.
                passphraseAsked = true;
                const QByteArray pass = askPassphrase();
                return std::string(pass.constData(), size_t(pass.size()));
            }));
        if (auto *dsa = dynamic_cast<Botan::DSA_PrivateKey *>(key.get())) {
            m_authKeyAlgoName = SshAlgorithmLists::Dss;
            pubKeyParams = {dsa->group_p(), dsa->group_q(), dsa->group_g(), dsa->get_y()};
            allKeyParams = pubKeyParams;
            allKeyParams << dsa->get_x();
        } else if (auto *rsa = dynamic_cast<Botan::RSA_PrivateKey *>(key.get())) {
            m_authKeyAlgoName = SshAlgorithmLists::Rsa;
            pubKeyParams = {rsa->get_e(), rsa->get_n()};
            allKeyParams = {rsa->get_e(), rsa->get_n(), rsa->get_p(), rsa->get_q(), rsa->get_d()};
        } else if (auto *ecdsa = dynamic_cast<Botan::ECDSA_PrivateKey *>(key.get())) {
            const Botan::BigInt value = ecdsa->private_value();
            m_authKeyAlgoName = SshAlgorithmLists::ecdsaAlgorithmForWidth(quint32(value.bytes()));
            pubKeyParams = {ecdsa->public_point().get_affine_x(),
                            ecdsa->public_point().get_affine_y()};
            allKeyParams = pubKeyParams;
            allKeyParams << value;
        } else if (auto *ed = dynamic_cast<Botan::Ed25519_PrivateKey *>(key.get())) {
            m_authKeyAlgoName = SshAlgorithmLists::Ed25519;
            const auto &pub = ed->get_public_key();
            // The public key is entered as a number merely for the caller's zero check; the blob
            // is built from the raw bytes.
            allKeyParams = {Botan::BigInt(pub.data(), pub.size())};
        } else {
            qWarning("%s: Unexpected code flow, expected success or exception.",
                     "bool Ssh::Internal::SshEncryptionFacility::createAuthenticationKeyFromPKCS8("
                     "const QByteArray &, QList<BigInt> &, QList<BigInt> &, QString &)");
            return false;
        }
        m_authKey = std::move(key);
    } catch (const std::exception &e) {
        error = QLatin1String(e.what());
        return false;
    }
    return true;
}

bool SshEncryptionFacility::createAuthenticationKeyFromPem(const QByteArray &privKeyFileContents,
                                                           QList<Botan::BigInt> &pubKeyParams,
                                                           QList<Botan::BigInt> &allKeyParams,
                                                           QString &error, bool &encrypted)
{
    try {
        QList<QByteArray> lines = privKeyFileContents.split('\n');
        // A file ending in a newline splits into a last empty element. It has to go, because the
        // last line is compared with the END boundary below.
        while (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        // Returns the label of a boundary line, or an empty array if the line is none. "-----BEGIN
        // RSA PRIVATE KEY-----" loses five dashes at each end and then "BEGIN ", which leaves "RSA
        // PRIVATE KEY". The minimum of 10 keeps the two runs of dashes from overlapping.
        const auto boundary = [](const QByteArray &line, const char *what) {
            if (!line.startsWith("-----") || !line.endsWith("-----") || line.size() < 10)
                return QByteArray();
            const QByteArray inner = line.mid(5, line.size() - 10);
            const QByteArray prefix = QByteArray(what) + ' ';
            return inner.startsWith(prefix) ? inner.mid(prefix.size()) : QByteArray();
        };
        // The least that can be a key is a BEGIN line, one line of body and an END line.
        if (lines.size() < 3) {
            error = QCoreApplication::translate("SshConnection", "Unexpected format.");
            return false;
        }
        const QByteArray label = boundary(lines.first(), "BEGIN");
        QByteArray keyType;
        // For an EC key the prefix is a placeholder: the label does not tell the curve, so the
        // full algorithm name is filled in after the private value has been read.
        if (label == "RSA PRIVATE KEY")
            keyType = SshAlgorithmLists::Rsa;
        else if (label == "DSA PRIVATE KEY")
            keyType = SshAlgorithmLists::Dss;
        else if (label == "EC PRIVATE KEY")
            keyType = SshAlgorithmLists::EcdsaPrefix;
        if (keyType.isEmpty() || boundary(lines.last(), "END") != label) {
            error = QCoreApplication::translate("SshConnection", "Unexpected format.");
            return false;
        }
        // RFC 1421 headers ("Proc-Type: 4,ENCRYPTED", "DEK-Info: ...") open
        // the body of a key under a pass phrase.
        for (int i = 1; i < lines.size() - 1 && lines.at(i).contains(':'); ++i) {
            if (lines.at(i).startsWith("Proc-Type:") && lines.at(i).contains("ENCRYPTED")) {
                encrypted = true;
                error = QCoreApplication::translate("SshConnection", "The key is encrypted.");
                return false;
            }
        }
        QByteArray base64;
        for (int i = 1; i < lines.size() - 1; ++i)
            base64 += lines.at(i);
        const QByteArray der = QByteArray::fromBase64(base64);

        Botan::BER_Decoder decoder(u8(der), size_t(der.size()));
        Botan::BER_Decoder sequence = decoder.start_cons(Botan::SEQUENCE);
        size_t version = 0;
        sequence.decode(version);
        // The encodings number their versions differently: the RSA and DSA structures carry 0
        // here, the EC structure 1.
        const size_t expectedVersion = keyType == SshAlgorithmLists::EcdsaPrefix ? 1 : 0;
        if (version != expectedVersion) {
            error = QCoreApplication::translate("SshConnection",
                                                "Key encoding has version %1, expected %2.")
                        .arg(version)
                        .arg(expectedVersion);
            return false;
        }
        std::unique_ptr<Botan::Private_Key> key;
        if (keyType == SshAlgorithmLists::Rsa) {
            Botan::BigInt n, e, d, p, q;
            // The fields must be read in the order of the encoding, n, e, d, p, q, while the
            // constructor takes p, q, e, d, n. The CRT values that follow in the file are left to
            // discard_remaining.
            sequence.decode(n).decode(e).decode(d).decode(p).decode(q);
            key = std::make_unique<Botan::RSA_PrivateKey>(p, q, e, d, n);
            pubKeyParams = {e, n};
            allKeyParams = {e, n, p, q, d};
        } else if (keyType == SshAlgorithmLists::Dss) {
            Botan::BigInt p, q, g, y, x;
            sequence.decode(p).decode(q).decode(g).decode(y).decode(x);
            key = std::make_unique<Botan::DSA_PrivateKey>(*m_rng, Botan::DL_Group(p, q, g), x);
            pubKeyParams = {p, q, g, y};
            allKeyParams = {p, q, g, y, x};
        } else {
            Botan::secure_vector<uint8_t> octets;
            // An EC key holds its private value as an octet string, not an integer. The algorithm
            // name, and through it the curve, is chosen by the width of that value, and the public
            // point is computed from it.
            sequence.decode(octets, Botan::OCTET_STRING);
            const Botan::BigInt d(octets.data(), octets.size());
            keyType = SshAlgorithmLists::ecdsaAlgorithmForWidth(quint32(d.bytes()));
            auto ecdsa = std::make_unique<Botan::ECDSA_PrivateKey>(
                *m_rng, Botan::EC_Group(SshAlgorithmLists::ecdsaCurveName(keyType)), d);
            pubKeyParams = {ecdsa->public_point().get_affine_x(),
                            ecdsa->public_point().get_affine_y()};
            allKeyParams = pubKeyParams;
            allKeyParams << d;
            key = std::move(ecdsa);
        }
        sequence.discard_remaining();
        m_authKeyAlgoName = keyType;
        m_authKey = std::move(key);
    } catch (const std::exception &e) {
        error = QLatin1String(e.what());
        return false;
    }
    return true;
}

// Signs with the algorithm currently selected and puts the same name in front of the signature.
// For an RSA key that name can differ from the key type, so it must come from
// authenticationAlgorithmName and not from m_authKeyAlgoName.
QByteArray SshEncryptionFacility::signWithAuthenticationKey(const QByteArray &data) const
{
    if (!m_authKey)
        throw SshClientException(SshErrorInternal, QLatin1String("No authentication key loaded."));
    const QByteArray algorithm = authenticationAlgorithmName();
    Botan::PK_Signer signer(*m_authKey, *m_rng,
                            SshAlgorithmLists::signaturePaddingName(algorithm).toStdString(),
                            Botan::IEEE_1363);
    // The session id ties the signature to this connection, so it needs deriveKeys to have run
    // first. It is part of what is signed but not of the result.
    const QByteArray dataToSign = AbstractSshPacket::encodeString(m_sessionId) + data;
    std::vector<uint8_t> signature = signer.sign_message(u8(dataToSign), size_t(dataToSign.size()),
                                                         *m_rng);
    QByteArray sig(reinterpret_cast<const char *>(signature.data()), int(signature.size()));
    if (SshAlgorithmLists::isEcdsa(m_authKeyAlgoName)) {
        // IEEE_1363 yields r and s at equal width, one after the other, 32 bytes each for P-256.
        // SSH wants an ECDSA signature as two mpints instead; the other key types keep the
        // signer's bytes unchanged.
        const int half = sig.size() / 2;
        const auto toBig = [](const QByteArray &b) {
            return Botan::BigInt(reinterpret_cast<const uint8_t *>(b.constData()), size_t(b.size()));
        };
        sig = AbstractSshPacket::encodeMpInt(toBig(sig.left(half)))
            + AbstractSshPacket::encodeMpInt(toBig(sig.mid(half)));
    }
    return AbstractSshPacket::encodeString(algorithm) + AbstractSshPacket::encodeString(sig);
}

SshDecryptionFacility::SshDecryptionFacility() = default;
SshDecryptionFacility::~SshDecryptionFacility() = default;

QByteArray SshDecryptionFacility::cipherName(const SshKeyExchangeOutcome &kex) const
{
    return kex.serverToClientCipher;
}

QByteArray SshDecryptionFacility::macName(const SshKeyExchangeOutcome &kex) const
{
    return kex.serverToClientMac;
}

// Taking a range allows a packet to be decrypted in steps, such as its first block to learn the
// length and the rest later. The second range must begin where the first one ended, because the
// cipher state carries over.
void SshDecryptionFacility::decryptRange(QByteArray &data, quint32 offset, quint32 length) const
{
    convert(data, offset, length);
}

} // namespace Internal
} // namespace Ssh
