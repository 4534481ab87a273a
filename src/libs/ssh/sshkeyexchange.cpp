// One key exchange: negotiation, agreement, exchange hash, host key signature
// and host key check.
#include "sshkeyexchange.h"

#include "sshalgorithmlists.h"
#include "sshincomingpacket.h"
#include "sshlogging.h"
#include "sshsendfacility.h"

#include <botan/auto_rng.h>
#include <botan/curve25519.h>
#include <botan/dh.h>
#include <botan/dl_group.h>
#include <botan/ec_group.h>
#include <botan/ecdh.h>
#include <botan/ecdsa.h>
#include <botan/ed25519.h>
#include <botan/hash.h>
#include <botan/pubkey.h>
#include <botan/rsa.h>

#include <QCoreApplication>

namespace Ssh {
namespace Internal {

namespace {

// Runs the client side of one key exchange as three calls in a fixed order. sendClientKexInit
// keeps the server's identification and the client's own KEXINIT payload, handleServerKexInit
// picks the algorithms and sends a fresh public key, and handleKexReply turns the answer into the
// shared secret and the exchange hash. Each step leaves values in members that the hash needs
// later, so a skipped or repeated step changes the hash or stops the exchange. SSH_MSG_NEWKEYS
// goes out after both the signature and the host key have been accepted; a failure before that
// leaves by exception or early return.
const char SshKeyExchangeFile[] = "src/libs/ssh/sshkeyexchange";

// The pointer refers to the array's own storage, so it is valid while that array lives and is not
// modified.
const uint8_t *u8(const QByteArray &b) { return reinterpret_cast<const uint8_t *>(b.constData()); }

// Copies a Botan byte vector, whether ordinary or secure_vector. The copy of a secure_vector lies
// in ordinary memory that is not wiped on release, which is why handleKexReply overwrites its
// secret by hand.
template<typename Vector>
QByteArray bytes(const Vector &v)
{
    return QByteArray(reinterpret_cast<const char *>(v.data()), int(v.size()));
}

// Gives the magnitude in big-endian order without leading zeros or sign: 0x0102 becomes the two
// bytes 01 02, and zero becomes an empty array. Callers must exclude negative numbers first.
QByteArray bigIntBytes(const Botan::BigInt &n)
{
    QByteArray out(int(n.bytes()), 0);
    n.binary_encode(reinterpret_cast<uint8_t *>(out.data()));
    return out;
}

bool isEcdh(const QByteArray &method) { return method.startsWith(SshAlgorithmLists::EcdhKeyExchangePrefix); }

bool isX25519(const QByteArray &method)
{
    return method == SshAlgorithmLists::Curve25519Sha256
        || method == SshAlgorithmLists::Curve25519Sha256LibSsh;
}

bool isDh(const QByteArray &method)
{
    return method == SshAlgorithmLists::DiffieHellmanGroup14Sha1
        || method == SshAlgorithmLists::DiffieHellmanGroup14Sha256;
}

// Expects a method for which isEcdh() holds. Whatever is neither of the two names tested gets the
// 521-bit curve, so a further curve needs its own branch here and in hashNameOfMethod().
const char *ecdhGroupName(const QByteArray &method)
{
    if (method == SshAlgorithmLists::EcdhNistp256)
        return "secp256r1";
    if (method == SshAlgorithmLists::EcdhNistp384)
        return "secp384r1";
    return "secp521r1";
}

// Being [[noreturn]], it lets hashNameOfMethod() end on this call without a return value. The
// error is an internal one, not a server error, because a method that reaches it has no branch in
// this client.
[[noreturn]] void unexpectedMethod(const QByteArray &method)
{
    throw SshClientException(SshErrorInternal,
                             QCoreApplication::translate("SshConnection",
                                                         "Unexpected key exchange algorithm \"%1\"")
                                 .arg(QString::fromLatin1(method)));
}

void logNameList(const char *label, const SshNameList &list)
{
    qCDebugSsh("%s:", label);
    for (const QByteArray &name : list.names)
        qCDebugSsh("%s", name.constData());
}

// The exchange hash inputs are public, but they are logged by length only:
// the log carries no bytes received from the server.
void logHashInput(const char *label, const QByteArray &value)
{
    qCDebugSsh("The client thinks the %s has length %d", label, value.size());
}

} // namespace

// The parameters are copied, but the send facility is held by reference and must outlive this
// object.
SshKeyExchange::SshKeyExchange(const SshConnectionParameters &connParams,
                               SshSendFacility &sendFacility)
    : m_connParams(connParams), m_sendFacility(sendFacility)
{
}

// Defined here because the header only forward-declares the Botan classes held by unique_ptr, and
// deleting them needs their full types.
SshKeyExchange::~SshKeyExchange() = default;

// The hash belongs to the method, not to the negotiated MAC; the HMAC names serve merely as keys
// for looking up a hash name. An ECDH method missing from these tests throws, whereas
// ecdhGroupName() would still return a curve.
QByteArray SshKeyExchange::hashNameOfMethod(const QByteArray &method)
{
    if (method == SshAlgorithmLists::EcdhNistp384)
        return SshAbstractCryptoFacility::macHashName(SshAlgorithmLists::HMacSha384);
    if (method == SshAlgorithmLists::EcdhNistp521)
        return SshAbstractCryptoFacility::macHashName(SshAlgorithmLists::HMacSha512);
    if (method == SshAlgorithmLists::EcdhNistp256 || isX25519(method)
        || method == SshAlgorithmLists::DiffieHellmanGroup14Sha256)
        return SshAbstractCryptoFacility::macHashName(SshAlgorithmLists::HMacSha256);
    if (method == SshAlgorithmLists::DiffieHellmanGroup14Sha1)
        return SshAbstractCryptoFacility::macHashName(SshAlgorithmLists::HMacSha1);
    unexpectedMethod(method);
}

// An mpint is signed and has no redundant leading zeros, so those are stripped and one zero byte
// is put back when the top bit is set. For example 00 00 9A 01 shrinks to 9A 01, grows to 00 9A 01
// and is encoded as 00 00 00 03 00 9A 01. Zero or empty input gives a bare length field of 0.
QByteArray SshKeyExchange::mpintOfUnsigned(const QByteArray &bigEndian)
{
    int start = 0;
    while (start < bigEndian.size() && bigEndian.at(start) == 0)
        ++start;
    QByteArray magnitude = bigEndian.mid(start);
    if (!magnitude.isEmpty() && (quint8(magnitude.at(0)) & 0x80))
        magnitude.prepend('\0');
    return AbstractSshPacket::encodeString(magnitude);
}

void SshKeyExchange::sendClientKexInit(const QByteArray &serverId)
{
    m_serverId = serverId;
    // The hash must cover the very payload that was sent. Building it a second time would not do,
    // since a KEXINIT holds a random cookie.
    m_clientKexInitPayload = m_sendFacility.sendKeyExchangeInitPacket();
}

// Settles the algorithms for both directions, then creates the ephemeral key that the chosen
// method calls for and sends its public half. The key stays in m_ephemeralKey until
// handleKexReply() uses it.
bool SshKeyExchange::handleServerKexInit(const SshIncomingPacket &serverKexInit)
{
    qCDebugSsh("server requests key exchange");
    const SshKeyExchangeInit kexInitParams = serverKexInit.extractKeyExchangeInitData();
    if (sshLoggingCategory().isDebugEnabled()) {
        logNameList("Key Algorithms", kexInitParams.keyAlgorithms);
        logNameList("Server Host Key Algorithms", kexInitParams.serverHostKeyAlgorithms);
        logNameList("Encryption algorithms client to server",
                    kexInitParams.encryptionAlgorithmsClientToServer);
        logNameList("Encryption algorithms server to client",
                    kexInitParams.encryptionAlgorithmsServerToClient);
        logNameList("MAC algorithms client to server", kexInitParams.macAlgorithmsClientToServer);
        logNameList("MAC algorithms server to client", kexInitParams.macAlgorithmsServerToClient);
        logNameList("Compression algorithms client to server",
                    kexInitParams.compressionAlgorithmsClientToServer);
        logNameList("Languages client to server", kexInitParams.languagesClientToServer);
        logNameList("Languages server to client", kexInitParams.languagesServerToClient);
        qCDebugSsh("First packet follows: %d", int(kexInitParams.firstKexPacketFollows));
    }

    m_kexAlgoName = SshAlgorithmLists::negotiate(SshAlgorithmLists::keyExchangeMethods(),
                                                 kexInitParams.keyAlgorithms.names, "KeyExchange");
    m_serverHostKeyAlgo = SshAlgorithmLists::negotiate(
        SshAlgorithmLists::hostKeyAlgorithms(), kexInitParams.serverHostKeyAlgorithms.names,
        "HostKey");
    // MAC and cipher are negotiated separately for each direction, so the two directions may end
    // up with different algorithms.
    m_outcome.serverToClientMac = SshAlgorithmLists::negotiate(
        SshAlgorithmLists::macAlgorithms(), kexInitParams.macAlgorithmsServerToClient.names,
        "MacAlgorithms");
    m_outcome.clientToServerMac = SshAlgorithmLists::negotiate(
        SshAlgorithmLists::macAlgorithms(), kexInitParams.macAlgorithmsClientToServer.names,
        "MacAlgorithms");
    m_outcome.clientToServerCipher = SshAlgorithmLists::negotiate(
        SshAlgorithmLists::encryptionAlgorithms(),
        kexInitParams.encryptionAlgorithmsClientToServer.names, "Encryption");
    m_outcome.serverToClientCipher = SshAlgorithmLists::negotiate(
        SshAlgorithmLists::encryptionAlgorithms(),
        kexInitParams.encryptionAlgorithmsServerToClient.names, "Decryption");
    // The chosen names are dropped: compression takes part in the negotiation but has no place in
    // the outcome.
    SshAlgorithmLists::negotiate(SshAlgorithmLists::compressionAlgorithms(),
                                 kexInitParams.compressionAlgorithmsClientToServer.names,
                                 "Compression Client to Server");
    SshAlgorithmLists::negotiate(SshAlgorithmLists::compressionAlgorithms(),
                                 kexInitParams.compressionAlgorithmsServerToClient.names,
                                 "Compression Server to Client");

    Botan::AutoSeeded_RNG rng;
    if (isEcdh(m_kexAlgoName)) {
        auto key = std::make_unique<Botan::ECDH_PrivateKey>(rng,
                                                            Botan::EC_Group(ecdhGroupName(m_kexAlgoName)));
        // The uncompressed form is the byte 04 followed by x and y, so 1 + 32 + 32 = 65 bytes on
        // secp256r1. It must be read before the key is moved into the member.
        m_clientPublic = bytes(key->public_value(Botan::PointGFp::UNCOMPRESSED));
        m_ephemeralKey = std::move(key);
        m_sendFacility.sendEcdhInitPacket(m_clientPublic);
    } else if (isX25519(m_kexAlgoName)) {
        auto key = std::make_unique<Botan::Curve25519_PrivateKey>(rng);
        m_clientPublic = bytes(key->public_value());
        m_ephemeralKey = std::move(key);
        m_sendFacility.sendEcdhInitPacket(m_clientPublic);
    } else if (isDh(m_kexAlgoName)) {
        auto key = std::make_unique<Botan::DH_PrivateKey>(rng, Botan::DL_Group("modp/ietf/2048"));
        // Kept already encoded as an mpint, unlike the raw bytes of the other two branches.
        // handleKexReply() relies on this difference when it builds the hash input.
        m_clientPublic = AbstractSshPacket::encodeMpInt(key->get_y());
        // Copied out first because key is null after the move on the next line.
        const Botan::BigInt e = key->get_y();
        m_ephemeralKey = std::move(key);
        m_sendFacility.sendDhInitPacket(e);
    } else {
        unexpectedMethod(m_kexAlgoName);
    }

    // Kept because the server's KEXINIT enters the exchange hash, which can be computed only once
    // the later reply packet has arrived.
    m_serverKexInitPayload = serverKexInit.payload();
    return kexInitParams.firstKexPacketFollows;
}

// Computes the secret and the hash, verifies the server's signature over that hash, then has the
// host key checked. The client identification passed in must be the one sent to the server, or the
// two sides hash different data.
void SshKeyExchange::handleKexReply(const SshIncomingPacket &dhReply, const QByteArray &clientId)
{
    const SshKeyExchangeReply reply =
        dhReply.extractKeyExchangeReply(m_kexAlgoName, m_serverHostKeyAlgo);
    // The key is missing if no KEXINIT was handled before, or if an earlier reply has already used
    // it up.
    SSH_SOFT_ASSERT(m_ephemeralKey, SshKeyExchangeFile, return);

    QByteArray serverPublic; // what the agreement takes
    QByteArray serverPublicEncoded; // how it enters the exchange hash
    if (isDh(m_kexAlgoName)) {
        const auto *dh = dynamic_cast<const Botan::DH_PrivateKey *>(m_ephemeralKey.get());
        SSH_SOFT_ASSERT(dh, SshKeyExchangeFile, return);
        // The accepted range is 1 to p - 1: with p = 23, the values 1 and 22 pass while 0 and 23
        // are refused. It also keeps negative numbers away from bigIntBytes(), which would lose
        // their sign.
        if (reply.f <= 0 || reply.f >= dh->group_p()) {
            throw SSH_SERVER_EXCEPTION(SSH_DISCONNECT_KEY_EXCHANGE_FAILED,
                                       "Server sent invalid f.");
        }
        serverPublic = bigIntBytes(reply.f);
        serverPublicEncoded = AbstractSshPacket::encodeMpInt(reply.f);
    } else {
        serverPublic = reply.q_s;
        serverPublicEncoded = AbstractSshPacket::encodeString(reply.q_s);
    }

    QByteArray secret;
    {
        Botan::AutoSeeded_RNG rng;
        // "Raw" means no key derivation function is applied, as SSH feeds the plain agreed value
        // into its own hash. That value can have leading zeros, which mpintOfUnsigned() removes.
        Botan::PK_Key_Agreement agreement(*m_ephemeralKey, rng, "Raw");
        const Botan::secure_vector<uint8_t> raw =
            agreement.derive_key(0, u8(serverPublic), size_t(serverPublic.size())).bits_of();
        secret = bytes(raw);
    }
    // An ephemeral key serves one agreement, so it is destroyed as soon as the secret exists, even
    // if the checks below fail.
    m_ephemeralKey.reset();
    // Comparing the number of zero bytes with the size also catches an empty secret, as 0 equals
    // 0.
    if (secret.count('\0') == secret.size()) // X25519 with a low-order point
        throw SSH_SERVER_EXCEPTION(SSH_DISCONNECT_KEY_EXCHANGE_FAILED, "Server sent invalid f.");
    m_outcome.sharedSecret = mpintOfUnsigned(secret);
    secret.fill('\0');

    const QByteArray clientPublicEncoded = isDh(m_kexAlgoName)
        ? m_clientPublic
        : AbstractSshPacket::encodeString(m_clientPublic);
    // Order and encoding are fixed by the protocol, and both sides must hash identical bytes or
    // the signature will not verify. K_S is appended as it stands because it already carries its
    // length field; encoding it again would add a second one.
    QByteArray concatenatedData = AbstractSshPacket::encodeString(clientId);
    concatenatedData += AbstractSshPacket::encodeString(m_serverId);
    concatenatedData += AbstractSshPacket::encodeString(m_clientKexInitPayload);
    concatenatedData += AbstractSshPacket::encodeString(m_serverKexInitPayload);
    concatenatedData += reply.k_s;
    concatenatedData += clientPublicEncoded;
    concatenatedData += serverPublicEncoded;
    concatenatedData += m_outcome.sharedSecret;

    if (sshLoggingCategory().isDebugEnabled()) {
        logHashInput("Client Id", clientId);
        logHashInput("Server Id", m_serverId);
        logHashInput("Client Payload", m_clientKexInitPayload);
        logHashInput("Server payload", m_serverKexInitPayload);
        logHashInput("K_S", reply.k_s);
        if (isDh(m_kexAlgoName)) {
            logHashInput("y", clientPublicEncoded);
            logHashInput("f", serverPublicEncoded);
        }
    }

    m_outcome.hashName = hashNameOfMethod(m_kexAlgoName);
    m_hash = Botan::HashFunction::create_or_throw(m_outcome.hashName.toStdString());
    m_outcome.exchangeHash = bytes(m_hash->process(u8(concatenatedData),
                                                   size_t(concatenatedData.size())));
    // The end of this buffer holds the shared secret. The outcome keeps its own copy for deriving
    // the keys.
    concatenatedData.fill('\0');
    qCDebugSsh("The client thinks the %s has length %d", "H", m_outcome.exchangeHash.size());

    std::unique_ptr<Botan::Public_Key> sigKey;
    if (SshAlgorithmLists::isRsa(m_serverHostKeyAlgo)) {
        // Botan's constructor takes the modulus before the exponent, while the reply lists e
        // before n, hence the swapped indexes.
        sigKey = std::make_unique<Botan::RSA_PublicKey>(reply.hostKeyParameters.at(1),
                                                        reply.hostKeyParameters.at(0));
    } else if (SshAlgorithmLists::isEcdsa(m_serverHostKeyAlgo)) {
        const Botan::EC_Group group(SshAlgorithmLists::ecdsaCurveName(m_serverHostKeyAlgo));
        const Botan::PointGFp point = group.OS2ECP(u8(reply.q), size_t(reply.q.size()));
        sigKey = std::make_unique<Botan::ECDSA_PublicKey>(group, point);
    } else if (m_serverHostKeyAlgo == SshAlgorithmLists::Ed25519) {
        sigKey = std::make_unique<Botan::Ed25519_PublicKey>(
            std::vector<uint8_t>(u8(reply.q), u8(reply.q) + reply.q.size()));
    } else {
        SSH_SOFT_ASSERT(false, SshKeyExchangeFile, return);
    }

    // IEEE_1363 means r and s side by side at fixed width, 32 + 32 = 64 bytes on a 256-bit curve,
    // which is how the reply holds an ECDSA signature. Botan's DER format would not match it.
    Botan::PK_Verifier verifier(
        *sigKey, SshAlgorithmLists::signaturePaddingName(m_serverHostKeyAlgo).toStdString(),
        Botan::IEEE_1363);
    // The exchange hash is passed as the message, so the signature scheme's own hashing is applied
    // on top of it. Success shows that the server holds the private half of the key it sent;
    // whether that key belongs to this host is left to checkHostKey().
    if (!verifier.verify_message(u8(m_outcome.exchangeHash), size_t(m_outcome.exchangeHash.size()),
                                 u8(reply.signatureBlob), size_t(reply.signatureBlob.size()))) {
        throw SSH_SERVER_EXCEPTION(SSH_DISCONNECT_KEY_EXCHANGE_FAILED,
                                   "Invalid signature in key exchange reply packet.");
    }

    // Readable before the check, so that an owner can show a refused key.
    m_serverKeyFingerprint = QByteArray::fromStdString(sigKey->fingerprint_public("SHA-256"));
    m_serverHostKey = reply.k_s;

    // Throws on refusal, so the line order ensures that no NEWKEYS is sent for a refused key.
    checkHostKey(reply.k_s);

    m_sendFacility.sendNewKeysPacket();
}

// Returning means the key is accepted; each refusal is an exception. The key is compared and
// recorded with its length field included, just as it came in the reply.
void SshKeyExchange::checkHostKey(const QByteArray &hostKey)
{
    if (!m_connParams.hostKeyDatabase) {
        throw SshClientException(SshErrorInternal,
                                 QCoreApplication::translate(
                                     "SshConnection",
                                     "Host key database must exist if host key checking is enabled."));
    }
    const QString host = m_connParams.host();
    switch (m_connParams.hostKeyDatabase->matchHostKey(host, hostKey)) {
    case SshHostKeyDatabase::HostKeyMatches:
        return;
    case SshHostKeyDatabase::HostKeyUnknown:
        // Recording mode accepts a host's first key and stores it, so that later connections have
        // something to compare with. It covers unknown hosts alone: a changed key is refused in
        // this mode too.
        if (m_connParams.hostKeyCheckingMode == HostKeyCheckRecordNew) {
            m_connParams.hostKeyDatabase->insertHostKey(host, hostKey);
            return;
        }
        throw SshHostKeyException("Host key not known",
                                  QCoreApplication::translate("SshConnection",
                                                              "Host key of machine \"%1\" is not known.")
                                      .arg(host));
    // Leaves the switch for the throw below, without looking at the checking mode or altering the
    // stored entry.
    case SshHostKeyDatabase::HostKeyChanged:
        break;
    }
    throw SshHostKeyException("Host key changed",
                              QCoreApplication::translate("SshConnection",
                                                          "Host key of machine \"%1\" has changed.")
                                  .arg(host));
}

} // namespace Internal
} // namespace Ssh
