// One SSH-2 key exchange of a connection: the client's KEXINIT, negotiation
// against the server's, the (elliptic-curve) Diffie-Hellman agreement, the
// exchange hash, the host key's signature and its check against the known
// hosts, and SSH_MSG_NEWKEYS. The connection creates one per exchange.
#pragma once

#include "sshconnectionparameters.h"
#include "sshcryptofacility.h"
#include "sshexception.h"

#include <QByteArray>

#include <memory>

namespace Botan {
class HashFunction;
class Private_Key;
class DH_PrivateKey;
} // namespace Botan

namespace Ssh {
namespace Internal {

class SshIncomingPacket;
class SshSendFacility;

// The server's host key was refused by the host key check: the connection
// reports it as SshErrorHostKey with the user text alone.
class SshHostKeyException : public SshServerException
{
public:
    SshHostKeyException(const QByteArray &message, const QString &userText)
        : SshServerException(SSH_DISCONNECT_HOST_KEY_NOT_VERIFIABLE, message, userText) {}
};

class SshKeyExchange
{
public:
    SshKeyExchange(const SshConnectionParameters &connParams, SshSendFacility &sendFacility);
    ~SshKeyExchange();

    void sendClientKexInit(const QByteArray &serverId);
    // Returns the server's first_kex_packet_follows flag.
    bool handleServerKexInit(const SshIncomingPacket &serverKexInit);
    void handleKexReply(const SshIncomingPacket &dhReply, const QByteArray &clientId);

    QByteArray sharedSecret() const { return m_outcome.sharedSecret; }
    QByteArray exchangeHash() const { return m_outcome.exchangeHash; }
    QByteArray hashName() const { return m_outcome.hashName; }
    QByteArray clientToServerCipher() const { return m_outcome.clientToServerCipher; }
    QByteArray serverToClientCipher() const { return m_outcome.serverToClientCipher; }
    QByteArray clientToServerMac() const { return m_outcome.clientToServerMac; }
    QByteArray serverToClientMac() const { return m_outcome.serverToClientMac; }
    const SshKeyExchangeOutcome &outcome() const { return m_outcome; }

    QByteArray keyExchangeMethod() const { return m_kexAlgoName; }
    QByteArray hostKeyAlgorithm() const { return m_serverHostKeyAlgo; }
    // Upper-case hexadecimal SHA-256 of the host key's SubjectPublicKeyInfo,
    // byte pairs separated by ':'; set once the reply's signature verified.
    QByteArray serverKeyFingerprint() const { return m_serverKeyFingerprint; }
    // K_S as the host key database stores it: length field and key blob.
    QByteArray serverHostKey() const { return m_serverHostKey; }

    // The exchange hash's Botan name for a method ("SHA-256", ...).
    static QByteArray hashNameOfMethod(const QByteArray &method);
    // The mpint form of an unsigned big-endian number.
    static QByteArray mpintOfUnsigned(const QByteArray &bigEndian);

private:
    void checkHostKey(const QByteArray &hostKey);

    SshConnectionParameters m_connParams;
    SshSendFacility &m_sendFacility;
    QByteArray m_serverId;
    QByteArray m_clientKexInitPayload;
    QByteArray m_serverKexInitPayload;
    std::unique_ptr<Botan::Private_Key> m_ephemeralKey; // DH, ECDH or X25519
    QByteArray m_clientPublic; // e as mpint (DH) or Q_C as bytes
    QByteArray m_kexAlgoName;
    QByteArray m_serverHostKeyAlgo;
    SshKeyExchangeOutcome m_outcome;
    std::unique_ptr<Botan::HashFunction> m_hash;
    QByteArray m_serverKeyFingerprint;
    QByteArray m_serverHostKey;
};

} // namespace Internal
} // namespace Ssh
