// Algorithm lists, negotiation and name mappings of the transport layer.
#include "sshalgorithmlists.h"

#include "sshexception.h"
#include "sshpacketparser.h"

#include <QCoreApplication>

namespace Ssh {
namespace Internal {

// Holds the algorithm names as the bytes that go on the wire, the offered lists built from them,
// and lookups by exact name. Negotiation walks the client's list, so the order of a list decides
// which algorithm wins. The RSA functions separate a key's type from the algorithm it signs under,
// since one "ssh-rsa" key can sign under three names. A lookup that has no answer for a name or
// width throws a client exception instead of returning a default.
const QByteArray SshAlgorithmLists::Curve25519Sha256("curve25519-sha256");
const QByteArray SshAlgorithmLists::Curve25519Sha256LibSsh("curve25519-sha256@libssh.org");
const QByteArray SshAlgorithmLists::EcdhKeyExchangePrefix("ecdh-sha2-nistp");
const QByteArray SshAlgorithmLists::EcdhNistp256("ecdh-sha2-nistp256");
const QByteArray SshAlgorithmLists::EcdhNistp384("ecdh-sha2-nistp384");
const QByteArray SshAlgorithmLists::EcdhNistp521("ecdh-sha2-nistp521");
const QByteArray SshAlgorithmLists::DiffieHellmanGroup14Sha256("diffie-hellman-group14-sha256");
const QByteArray SshAlgorithmLists::DiffieHellmanGroup14Sha1("diffie-hellman-group14-sha1");

const QByteArray SshAlgorithmLists::EcdsaPrefix("ecdsa-sha2-nistp");
const QByteArray SshAlgorithmLists::EcdsaNistp256("ecdsa-sha2-nistp256");
const QByteArray SshAlgorithmLists::EcdsaNistp384("ecdsa-sha2-nistp384");
const QByteArray SshAlgorithmLists::EcdsaNistp521("ecdsa-sha2-nistp521");
const QByteArray SshAlgorithmLists::Ed25519("ssh-ed25519");
const QByteArray SshAlgorithmLists::RsaSha2_512("rsa-sha2-512");
const QByteArray SshAlgorithmLists::RsaSha2_256("rsa-sha2-256");
const QByteArray SshAlgorithmLists::Rsa("ssh-rsa");
const QByteArray SshAlgorithmLists::Dss("ssh-dss");

const QByteArray SshAlgorithmLists::Aes256Ctr("aes256-ctr");
const QByteArray SshAlgorithmLists::Aes192Ctr("aes192-ctr");
const QByteArray SshAlgorithmLists::Aes128Ctr("aes128-ctr");
const QByteArray SshAlgorithmLists::TripleDesCtr("3des-ctr");
const QByteArray SshAlgorithmLists::Aes128Cbc("aes128-cbc");
const QByteArray SshAlgorithmLists::TripleDesCbc("3des-cbc");

const QByteArray SshAlgorithmLists::HMacSha256("hmac-sha2-256");
const QByteArray SshAlgorithmLists::HMacSha384("hmac-sha2-384");
const QByteArray SshAlgorithmLists::HMacSha512("hmac-sha2-512");
const QByteArray SshAlgorithmLists::HMacSha1("hmac-sha1");
const QByteArray SshAlgorithmLists::HMacSha196("hmac-sha1-96");

const QByteArray SshAlgorithmLists::CompressionNone("none");
const QByteArray SshAlgorithmLists::ServiceConnection("ssh-connection");

const QList<QByteArray> &SshAlgorithmLists::keyExchangeMethods()
{
    // Built on the first call from the constants above, so a call from another source file's
    // static initializer could copy names that are still empty. Moving an entry changes what is
    // negotiated.
    static const QList<QByteArray> list{Curve25519Sha256, Curve25519Sha256LibSsh, EcdhNistp256,
                                        EcdhNistp384, EcdhNistp521, DiffieHellmanGroup14Sha256,
                                        DiffieHellmanGroup14Sha1};
    return list;
}

const QList<QByteArray> &SshAlgorithmLists::hostKeyAlgorithms()
{
    // "ssh-rsa" signs with SHA-1 and therefore comes last, taken only when the server shares none
    // of the others.
    static const QList<QByteArray> list{EcdsaNistp256, EcdsaNistp384, EcdsaNistp521, Ed25519,
                                        RsaSha2_512, RsaSha2_256, Rsa};
    return list;
}

const QList<QByteArray> &SshAlgorithmLists::encryptionAlgorithms()
{
    static const QList<QByteArray> list{Aes256Ctr, Aes192Ctr, Aes128Ctr};
    return list;
}

const QList<QByteArray> &SshAlgorithmLists::macAlgorithms()
{
    // HMacSha196 has a constant but no entry here, so it cannot be negotiated.
    static const QList<QByteArray> list{HMacSha256, HMacSha384, HMacSha512, HMacSha1};
    return list;
}

const QList<QByteArray> &SshAlgorithmLists::compressionAlgorithms()
{
    static const QList<QByteArray> list{CompressionNone};
    return list;
}

// The server's order plays no part: client aes256-ctr, aes192-ctr, aes128-ctr against server
// aes128-ctr, aes256-ctr gives aes256-ctr, aes128-ctr.
QList<QByteArray> SshAlgorithmLists::commonAlgorithms(const QList<QByteArray> &client,
                                                      const QList<QByteArray> &server,
                                                      const QByteArray &kind)
{
    QList<QByteArray> common;
    for (const QByteArray &name : client) {
        if (server.contains(name))
            common << name;
    }
    // Throwing here means a returned list has at least one entry, which negotiate() relies on when
    // it calls first().
    if (common.isEmpty()) {
        // Latin-1 turns each byte into one character, so whatever bytes the server sent can be
        // shown in the message.
        const auto join = [](const QList<QByteArray> &l) {
            QByteArray s;
            for (int i = 0; i < l.size(); ++i) {
                if (i)
                    s += ',';
                s += l.at(i);
            }
            return QString::fromLatin1(s);
        };
        // The three-argument arg() replaces all the markers in one pass. With chained calls, a
        // "%3" inside a server's name would be taken for a marker.
        throw SshServerException(
            SSH_DISCONNECT_KEY_EXCHANGE_FAILED, "Server and client capabilities do not match.",
            QCoreApplication::translate("SshConnection",
                                        "Server and client %1 capabilities don't match.\n"
                                        "Client list: %2\nServer list: %3")
                .arg(QString::fromLatin1(kind), join(client), join(server)));
    }
    return common;
}

QByteArray SshAlgorithmLists::negotiate(const QList<QByteArray> &client,
                                        const QList<QByteArray> &server, const QByteArray &kind)
{
    return commonAlgorithms(client, server, kind).first();
}

namespace {

// Being noreturn, it lets the lookups below end in a call to it without a return value. The text
// is also the translation key and needs a %1 for arg.
[[noreturn]] void internalError(const char *text, const QString &arg)
{
    throw SshClientException(SshErrorInternal,
                             QCoreApplication::translate("SshConnection", text).arg(arg));
}

} // namespace

QList<QByteArray> SshAlgorithmLists::signatureAlgorithmsOfKeyType(const QByteArray &keyType,
                                                                 const QList<QByteArray> &serverNames)
{
    // Other key types have a single signature algorithm, so serverNames is not consulted and an
    // unknown type comes back unchanged.
    if (keyType != Rsa)
        return {keyType};
    if (serverNames.isEmpty())
        return {RsaSha2_512};
    QList<QByteArray> algorithms;
    // The loop runs over the client's preference, so SHA-512 stays first however the server orders
    // its names. A server naming ssh-rsa and rsa-sha2-256 yields rsa-sha2-256 alone.
    for (const QByteArray &algorithm : {RsaSha2_512, RsaSha2_256}) {
        if (serverNames.contains(algorithm))
            algorithms << algorithm;
    }
    // Keeps the result from being empty, as signatureAlgorithmOfKeyType() takes its first entry. A
    // server naming only ssh-ed25519 still gets rsa-sha2-512.
    if (algorithms.isEmpty())
        algorithms << (serverNames.contains(Rsa) ? Rsa : RsaSha2_512);
    return algorithms;
}

QByteArray SshAlgorithmLists::signatureAlgorithmOfKeyType(const QByteArray &keyType,
                                                         const QList<QByteArray> &serverNames)
{
    return signatureAlgorithmsOfKeyType(keyType, serverNames).first();
}

QByteArray SshAlgorithmLists::signatureAlgorithmOfKeyBlob(const QByteArray &keyBlob,
                                                         const QList<QByteArray> &serverNames)
{
    // The blob is the client's own key, so a parse failure is turned into a client error and not
    // left to look like a malformed packet.
    try {
        return signatureAlgorithmOfKeyType(SshPacketParser::readString(keyBlob, 0u), serverNames);
    } catch (const SshPacketParseException &) {
        throw SshClientException(SshErrorInternal,
                                 QCoreApplication::translate("SshConnection",
                                                             "Invalid public key blob."));
    }
}

bool SshAlgorithmLists::isEcdsa(const QByteArray &algorithm)
{
    // Matches the prefix alone, so "ecdsa-sha2-nistp224" passes here, while ecdsaIntegerWidth()
    // and ecdsaCurveName() throw on it.
    return algorithm.startsWith(EcdsaPrefix);
}

bool SshAlgorithmLists::isRsa(const QByteArray &algorithm)
{
    return algorithm == Rsa || algorithm == RsaSha2_256 || algorithm == RsaSha2_512;
}

// Expects the signature algorithm, not the key type: "ssh-rsa" selects SHA-1 even if the key is to
// sign as rsa-sha2-512. For ECDSA the hash grows with the curve.
QByteArray SshAlgorithmLists::signaturePaddingName(const QByteArray &algorithm)
{
    if (algorithm == EcdsaNistp256)
        return "EMSA1(SHA-256)";
    if (algorithm == EcdsaNistp384)
        return "EMSA1(SHA-384)";
    if (algorithm == EcdsaNistp521)
        return "EMSA1(SHA-512)";
    if (algorithm == Rsa)
        return "EMSA3(SHA-1)";
    if (algorithm == RsaSha2_256)
        return "EMSA3(SHA-256)";
    if (algorithm == RsaSha2_512)
        return "EMSA3(SHA-512)";
    if (algorithm == Dss)
        return "EMSA1(SHA-1)";
    if (algorithm == Ed25519)
        return "Pure";
    internalError("Unexpected host key algorithm \"%1\"", QString::fromLatin1(algorithm));
}

QByteArray SshAlgorithmLists::keyTypeOfSignatureAlgorithm(const QByteArray &algorithm)
{
    // Names outside the RSA family pass through unchecked, unknown ones included.
    return isRsa(algorithm) ? Rsa : algorithm;
}

int SshAlgorithmLists::ecdsaIntegerWidth(const QByteArray &algorithm)
{
    // Bytes needed for one integer of the curve's size, rounded up: 521 bits take 66 bytes, as 65
    // hold only 520.
    if (algorithm == EcdsaNistp256)
        return 32;
    if (algorithm == EcdsaNistp384)
        return 48;
    if (algorithm == EcdsaNistp521)
        return 66;
    internalError("Unexpected ecdsa algorithm \"%1\"", QString::fromLatin1(algorithm));
}

QByteArray SshAlgorithmLists::ecdsaAlgorithmForWidth(quint32 width)
{
    // Picks the smallest curve whose integers hold the width, so the tests must stay in ascending
    // order. 31 and 32 give nistp256, 33 gives nistp384, 49 gives nistp521 and 67 throws.
    if (width <= 32)
        return EcdsaNistp256;
    if (width <= 48)
        return EcdsaNistp384;
    if (width <= 66)
        return EcdsaNistp521;
    internalError("Unexpected ecdsa key size (%1 bytes)", QString::number(width));
}

const char *SshAlgorithmLists::ecdsaCurveName(const QByteArray &algorithm)
{
    // SSH and Botan name the same curves differently. The result is a string literal, valid for
    // the life of the program and not to be freed.
    if (algorithm == EcdsaNistp256)
        return "secp256r1";
    if (algorithm == EcdsaNistp384)
        return "secp384r1";
    if (algorithm == EcdsaNistp521)
        return "secp521r1";
    internalError("Unexpected ecdsa algorithm \"%1\"", QString::fromLatin1(algorithm));
}

} // namespace Internal
} // namespace Ssh
