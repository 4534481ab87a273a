// The one path by which a connection's messages reach its socket: builds each
// message in the outgoing packet, finalises it under the client-to-server keys
// and writes it, counting the client's sequence number.
#pragma once

#include "sshcryptofacility.h"
#include "sshoutgoingpacket.h"
#include "sshpseudoterminal.h"

#include <QStringList>

#include <functional>
#include <vector>

QT_BEGIN_NAMESPACE
class QTcpSocket;
QT_END_NAMESPACE

namespace Ssh {
namespace Internal {

class SshSendFacility
{
public:
    explicit SshSendFacility(QTcpSocket *socket);

    void reset();
    SshEncryptionFacility &encrypter() { return m_encrypter; }
    const SshEncryptionFacility &encrypter() const { return m_encrypter; }
    quint32 clientSequenceNumber() const { return m_clientSeqNr; }

    QByteArray sendKeyExchangeInitPacket();
    void sendDhInitPacket(const Botan::BigInt &e);
    void sendEcdhInitPacket(const QByteArray &clientQ);
    void sendNewKeysPacket();
    void sendDisconnectPacket(quint32 reason, const QByteArray &reasonString);
    void sendUnimplementedPacket(quint32 serverSeqNr);
    void sendServiceRequestPacket();
    void sendPasswordAuthPacket(const QByteArray &user, const QByteArray &service,
                                const QByteArray &pwd);
    void sendPublicKeyAuthPacket(const QByteArray &user, const QByteArray &service,
                                 const QByteArray &keyBlob, const QByteArray &signature,
                                 const QByteArray &algorithm = QByteArray());
    // Stores what a signature will cover with the agent (token: the session
    // identifier's hash), then sends the query for the agent's key under
    // that signature algorithm.
    void sendPublicKeyQueryPacket(const QByteArray &user, const QByteArray &service,
                                  const QByteArray &keyBlob, const QByteArray &algorithm);
    void createAuthenticationKey(const QByteArray &privKeyFileContents, const QString &keyName);
    // Switches to the keys of a finished exchange, then sends the messages
    // held since our KEXINIT, in order.
    void recreateKeys(const SshKeyExchangeOutcome &kex);
    uint agentToken() const;
    void sendKeyboardInteractiveAuthPacket(const QByteArray &user, const QByteArray &service);
    void sendInfoResponsePacket(const QStringList &responses);
    void sendRequestFailurePacket();
    void sendIgnorePacket();
    void sendInvalidPacket();
    void sendSessionOpenPacket(quint32 channelId, quint32 windowSize, quint32 maxPacketSize);
    void sendDirectTcpIpOpenPacket(quint32 channelId, quint32 windowSize, quint32 maxPacketSize,
                                   const QByteArray &remoteHost, quint32 remotePort,
                                   const QByteArray &localIpAddress, quint32 localPort);
    void sendTcpIpForwardPacket(const QByteArray &bindAddress, quint32 bindPort);
    void sendCancelTcpIpForwardPacket(const QByteArray &bindAddress, quint32 bindPort);
    void sendPtyRequestPacket(quint32 remoteChannel, const SshPseudoTerminal &terminal);
    void sendEnvPacket(quint32 remoteChannel, const QByteArray &var, const QByteArray &value);
    void sendX11RequestPacket(quint32 remoteChannel, const QByteArray &protocol,
                              const QByteArray &cookie, quint32 screenNumber);
    void sendExecPacket(quint32 remoteChannel, const QByteArray &command);
    void sendShellPacket(quint32 remoteChannel);
    void sendSftpSubsystemPacket(quint32 remoteChannel);
    void sendChannelSignalPacket(quint32 remoteChannel, const QByteArray &signalName);
    void sendWindowAdjustPacket(quint32 remoteChannel, quint32 bytesToAdd);
    void sendChannelDataPacket(quint32 remoteChannel, const QByteArray &data);
    // The next count bytes of the queue (left in it).
    void sendChannelDataPacket(quint32 remoteChannel, const SshByteQueue &data, int count);
    void sendChannelEofPacket(quint32 remoteChannel);
    void sendChannelClosePacket(quint32 remoteChannel);
    // The refusal of a channel request of the server that wants a reply.
    void sendChannelFailurePacket(quint32 remoteChannel);
    void sendChannelOpenConfirmationPacket(quint32 remoteChannel, quint32 localChannel,
                                           quint32 localWindowSize, quint32 maxPackeSize);
    void sendChannelOpenFailurePacket(quint32 remoteChannel, quint32 reason,
                                      const QByteArray &reasonString);

    // While the connection handles a burst of the server's packets, channels
    // may queue what they send and have it sent together afterwards
    // (SshChannelManager::flushQueuedData).
    void setHandlingIncoming(bool handling) { m_handlingIncoming = handling; }
    bool isHandlingIncoming() const { return m_handlingIncoming; }

    // Packets go to the socket's descriptor directly while the socket holds
    // nothing unwritten (a plain TCP connection, no proxy in between).
    void setDirectSocketWrites(bool direct) { m_directWrites = direct; }

    // Between these two, the packets made for direct writes are kept and
    // leave together, in one system call, at the end (or once they are
    // many): the server reads them in one go after one wake-up instead of
    // one per packet, and its reply finds this process asleep.
    void beginBatch() { m_batching = m_directWrites; }
    void endBatch();


    // Tests without a socket: every finished packet also goes to the tap,
    // which counts it as written.
    void setPacketTap(const std::function<void(const QByteArray &)> &tap) { m_tap = tap; }

private:
    static const int MaxBatchPackets = 64;
    static const qint64 MaxBatchBytes = 1 << 20;

    void sendPacket();
    void writeToSocket(const QByteArray &bytes);
    void writeBatch();

    quint32 m_clientSeqNr = 0;
    SshEncryptionFacility m_encrypter;
    QTcpSocket *m_socket;
    SshOutgoingPacket m_outgoingPacket;
    std::function<void(const QByteArray &)> m_tap;
    bool m_directWrites = false;
    bool m_batching = false;
    // The packets of a batch, whole, and buffers of sent ones that the
    // packet builder takes turns with.
    std::vector<QByteArray> m_batch;
    std::vector<QByteArray> m_spareBuffers;
    qint64 m_batchBytes = 0;

    bool m_handlingIncoming = false;
};

} // namespace Internal
} // namespace Ssh
