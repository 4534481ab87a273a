// The client's outgoing binary packet: builds one message at a time (header
// placeholders, fields), then pads, sets the length, computes the MAC over the
// plaintext and encrypts (encrypt-and-MAC, RFC 4253 section 6).
#pragma once

#include "sshpacket.h"
#include "sshpseudoterminal.h"

#include <QStringList>

namespace Ssh {
namespace Internal {

class SshByteQueue;
class SshEncryptionFacility;

class SshOutgoingPacket : public AbstractSshPacket
{
public:
    SshOutgoingPacket(const SshEncryptionFacility &encrypter, const quint32 &seqNr);

    // Each builder writes one whole message and finalises it.
    QByteArray generateKeyExchangeInitPacket(); // returns the payload (I_C)
    void generateKeyDhInitPacket(const Botan::BigInt &e);
    void generateKeyEcdhInitPacket(const QByteArray &clientQ);
    void generateNewKeysPacket();
    void generateDisconnectPacket(quint32 reason, const QByteArray &reasonString);
    void generateMsgUnimplementedPacket(quint32 serverSeqNr);
    void generateUserAuthServiceRequestPacket();
    void generatePasswordAuthPacket(const QByteArray &userName, const QByteArray &service,
                                    const QByteArray &password);
    // The signature comes from the key file's key when keyBlob is empty.
    // An empty algorithm names the first the key's type and the server
    // allow (SshAlgorithmLists::signatureAlgorithmsOfKeyType).
    void generatePublicKeyAuthPacket(const QByteArray &userName, const QByteArray &service,
                                     const QByteArray &keyBlob, const QByteArray &signature,
                                     const QByteArray &algorithm = QByteArray());
    void generatePublicKeyQueryPacket(const QByteArray &userName, const QByteArray &service,
                                      const QByteArray &keyBlob,
                                      const QByteArray &algorithm = QByteArray());
    // The signed form of a public-key request without its signature: what an
    // agent signs after the session identifier.
    void generateSignedPublicKeyRequestBody(const QByteArray &userName,
                                            const QByteArray &service,
                                            const QByteArray &keyBlob,
                                            const QByteArray &algorithm = QByteArray());
    void generateKeyboardInteractiveAuthPacket(const QByteArray &userName,
                                               const QByteArray &service);
    void generateUserAuthInfoResponsePacket(const QStringList &responses);
    void generateRequestFailurePacket();
    void generateIgnorePacket();
    void generateInvalidMessagePacket();
    void generateSessionPacket(quint32 channelId, quint32 windowSize, quint32 maxPacketSize);
    void generateDirectTcpIpPacket(quint32 channelId, quint32 windowSize, quint32 maxPacketSize,
                                   const QByteArray &remoteHost, quint32 remotePort,
                                   const QByteArray &localIpAddress, quint32 localPort);
    void generateTcpIpForwardPacket(const QByteArray &bindAddress, quint32 bindPort);
    void generateCancelTcpIpForwardPacket(const QByteArray &bindAddress, quint32 bindPort);
    void generatePtyRequestPacket(quint32 remoteChannel, const SshPseudoTerminal &terminal);
    void generateEnvPacket(quint32 remoteChannel, const QByteArray &var, const QByteArray &value);
    void generateX11ForwardingPacket(quint32 remoteChannel, const QByteArray &protocol,
                                     const QByteArray &cookie, quint32 screenNumber);
    void generateExecPacket(quint32 remoteChannel, const QByteArray &command);
    void generateShellPacket(quint32 remoteChannel);
    void generateSftpPacket(quint32 remoteChannel);
    void generateWindowAdjustPacket(quint32 remoteChannel, quint32 bytesToAdd);
    void generateChannelDataPacket(quint32 remoteChannel, const QByteArray &data);
    // The next count bytes of the queue as one channel data message, copied
    // straight into the packet.
    void generateChannelDataPacket(quint32 remoteChannel, const SshByteQueue &data, int count);
    void generateChannelSignalPacket(quint32 remoteChannel, const QByteArray &signalName);
    void generateChannelEofPacket(quint32 remoteChannel);
    void generateChannelClosePacket(quint32 remoteChannel);
    void generateChannelFailurePacket(quint32 remoteChannel);
    void generateChannelOpenConfirmationPacket(quint32 remoteChannel, quint32 localChannel,
                                               quint32 localWindowSize, quint32 maxPacketSize);
    void generateChannelOpenFailurePacket(quint32 remoteChannel, quint32 reason,
                                          const QByteArray &reasonString);

    // Low-level building.
    SshOutgoingPacket &init(SshPacketType type);
    SshOutgoingPacket &appendInt(quint32 value);
    SshOutgoingPacket &appendBool(bool value);
    SshOutgoingPacket &appendString(const QByteArray &string);
    SshOutgoingPacket &appendMpInt(const Botan::BigInt &number);
    SshOutgoingPacket &appendRaw(const QByteArray &bytes);
    void finalize();

    static QByteArray encodeNameList(const QList<QByteArray> &list);
    static QByteArray encodeTerminalModes(const SshPseudoTerminal::ModeMap &modes);

    // While holding, finalize() keeps the payload of every message outside
    // the transport layer (SSH_MSG_SERVICE_REQUEST, SSH_MSG_SERVICE_ACCEPT
    // and numbers 50 and up) instead of framing it; wasHeld() tells whether
    // the last message was kept.
    void setHolding(bool holding) { m_holding = holding; }
    bool isHolding() const { return m_holding; }
    bool wasHeld() const { return m_wasHeld; }
    QList<QByteArray> takeHeldPayloads();
    // Frames a payload kept earlier under the current keys.
    void generateFromPayload(const QByteArray &payload);
    static bool isTransportMessage(quint8 type);

    // The payload built so far (message number up to the last field).
    QByteArray unfinishedPayload() const { return m_data.mid(PayloadOffset); }

private:
    quint32 cipherBlockSize() const override;
    quint32 macLength() const override;

    void setPadding();
    void encrypt();
    // Room for payloadToCome more bytes, the padding and the MAC behind the
    // payload built so far.
    void reserveTail(int payloadToCome = 0);
    quint32 sizeDivisor() const;
    SshOutgoingPacket &appendUserAuthHeader(const QByteArray &userName,
                                            const QByteArray &service,
                                            const QByteArray &method);
    SshOutgoingPacket &initChannelRequest(quint32 remoteChannel, const QByteArray &type,
                                          bool wantReply);

    const SshEncryptionFacility &m_encrypter;
    const quint32 &m_seqNr;
    bool m_holding = false;
    bool m_wasHeld = false;
    QList<QByteArray> m_heldPayloads;
};

} // namespace Internal
} // namespace Ssh
