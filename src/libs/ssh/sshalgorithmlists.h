// The client's fixed vocabulary of transport algorithms, each list in order of
// preference as offered in SSH_MSG_KEXINIT, the negotiation rule, and the
// mappings from signature and ECDSA names to what Botan expects.
#pragma once

#include <QByteArray>
#include <QList>

namespace Ssh {
namespace Internal {

class SshAlgorithmLists
{
public:
    // Key exchange methods.
    static const QByteArray Curve25519Sha256;
    static const QByteArray Curve25519Sha256LibSsh;
    static const QByteArray EcdhKeyExchangePrefix; // "ecdh-sha2-nistp"
    static const QByteArray EcdhNistp256;
    static const QByteArray EcdhNistp384;
    static const QByteArray EcdhNistp521;
    static const QByteArray DiffieHellmanGroup14Sha256;
    static const QByteArray DiffieHellmanGroup14Sha1;

    // Host key and signature algorithms.
    static const QByteArray EcdsaPrefix; // "ecdsa-sha2-nistp"
    static const QByteArray EcdsaNistp256;
    static const QByteArray EcdsaNistp384;
    static const QByteArray EcdsaNistp521;
    static const QByteArray Ed25519;
    static const QByteArray RsaSha2_512;
    static const QByteArray RsaSha2_256;
    static const QByteArray Rsa;    // "ssh-rsa"
    static const QByteArray Dss;    // "ssh-dss": read in key files, never offered

    // Ciphers. The CBC and Triple DES names keep their facility rows but are
    // not offered.
    static const QByteArray Aes256Ctr;
    static const QByteArray Aes192Ctr;
    static const QByteArray Aes128Ctr;
    static const QByteArray TripleDesCtr;
    static const QByteArray Aes128Cbc;
    static const QByteArray TripleDesCbc;

    // MACs.
    static const QByteArray HMacSha256;
    static const QByteArray HMacSha384;
    static const QByteArray HMacSha512;
    static const QByteArray HMacSha1;
    static const QByteArray HMacSha196;

    static const QByteArray CompressionNone;
    static const QByteArray ServiceConnection; // "ssh-connection"

    static const QList<QByteArray> &keyExchangeMethods();
    static const QList<QByteArray> &hostKeyAlgorithms();
    static const QList<QByteArray> &encryptionAlgorithms();
    static const QList<QByteArray> &macAlgorithms();
    static const QList<QByteArray> &compressionAlgorithms();

    // The client's entries that the server also lists, in the client's order;
    // none: SshServerException with reason 3.
    static QList<QByteArray> commonAlgorithms(const QList<QByteArray> &client,
                                              const QList<QByteArray> &server,
                                              const QByteArray &kind);
    static QByteArray negotiate(const QList<QByteArray> &client,
                                const QList<QByteArray> &server, const QByteArray &kind);

    // Botan padding scheme name for a signature algorithm ("Pure" for Ed25519).
    static QByteArray signaturePaddingName(const QByteArray &algorithm);
    // The key kind's name inside a key blob: "ssh-rsa" for the rsa-sha2 names.
    static QByteArray keyTypeOfSignatureAlgorithm(const QByteArray &algorithm);
    // The name under which a user key signs: the blob's first string, except
    // that an "ssh-rsa" key signs as "rsa-sha2-512".
    // The algorithms a login signature of a key of that type may be made
    // under, the one to try first first: the key type itself, but for an RSA
    // key those of rsa-sha2-512 and rsa-sha2-256 that the server names in
    // server-sig-algs (ssh-rsa when it names neither), rsa-sha2-512 when it
    // names nothing. A server may name more than it takes from users: a
    // refused login tries the next.
    static QList<QByteArray> signatureAlgorithmsOfKeyType(const QByteArray &keyType,
                                                          const QList<QByteArray> &serverNames = {});
    // The first of those.
    static QByteArray signatureAlgorithmOfKeyBlob(const QByteArray &keyBlob,
                                                  const QList<QByteArray> &serverNames = {});
    static QByteArray signatureAlgorithmOfKeyType(const QByteArray &keyType,
                                                  const QList<QByteArray> &serverNames = {});
    static bool isEcdsa(const QByteArray &algorithm);
    static bool isRsa(const QByteArray &algorithm);
    static int ecdsaIntegerWidth(const QByteArray &algorithm);
    static QByteArray ecdsaAlgorithmForWidth(quint32 width);
    static const char *ecdsaCurveName(const QByteArray &algorithm);
};

} // namespace Internal
} // namespace Ssh
