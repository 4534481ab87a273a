// Building and writing the client's messages.
#include "sshsendfacility.h"

#include "sshagent.h"
#include "sshlogging.h"

#include <QTcpSocket>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <sys/socket.h>
#include <sys/types.h>
#endif

namespace Ssh {
namespace Internal {

SshSendFacility::SshSendFacility(QTcpSocket *socket)
    : m_socket(socket), m_outgoingPacket(m_encrypter, m_clientSeqNr)
{
}

void SshSendFacility::reset()
{
    m_clientSeqNr = 0;
    m_encrypter.discardKeys();
    m_encrypter.reseedPadding();
    m_outgoingPacket.setHolding(false);
    m_outgoingPacket.takeHeldPayloads();
}

void SshSendFacility::sendPacket()
{
    if (m_outgoingPacket.wasHeld()) {
        qCDebugSsh("Holding a message until the key exchange ends");
        return;
    }
    qCDebugSsh("Sending packet, client seq nr is %u", m_clientSeqNr);
    if (m_socket && m_socket->isValid() && m_socket->state() == QAbstractSocket::ConnectedState) {
        writeToSocket(m_outgoingPacket.rawData());
        ++m_clientSeqNr;
    } else if (m_tap) {
        m_tap(m_outgoingPacket.rawData());
        ++m_clientSeqNr;
    }
}

void SshSendFacility::writeToSocket(const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qint64 size = bytes.size();
#ifdef Q_OS_UNIX
    // Straight to the kernel while the socket holds nothing unwritten: its
    // write buffer would copy every packet once more, into fresh memory. What
    // the kernel does not take now, and everything while the socket holds
    // bytes, goes through the socket, which keeps the order and reports
    // errors as ever.
    if (m_directWrites && m_socket->bytesToWrite() == 0) {
        const qintptr fd = m_socket->socketDescriptor();
        if (fd >= 0) {
            ssize_t n;
            do {
                n = ::send(int(fd), data, size_t(size), MSG_NOSIGNAL | MSG_DONTWAIT);
            } while (n < 0 && errno == EINTR);
            if (n > 0) {
                data += n;
                size -= n;
            }
        }
    }
#endif
    if (size > 0)
        m_socket->write(data, size);
}

QByteArray SshSendFacility::sendKeyExchangeInitPacket()
{
    const QByteArray payload = m_outgoingPacket.generateKeyExchangeInitPacket();
    sendPacket();
    // RFC 4253 section 7.1: until our NEWKEYS only transport messages go out.
    m_outgoingPacket.setHolding(true);
    return payload;
}

void SshSendFacility::sendDhInitPacket(const Botan::BigInt &e)
{
    m_outgoingPacket.generateKeyDhInitPacket(e);
    sendPacket();
}

void SshSendFacility::sendEcdhInitPacket(const QByteArray &clientQ)
{
    m_outgoingPacket.generateKeyEcdhInitPacket(clientQ);
    sendPacket();
}

void SshSendFacility::sendNewKeysPacket()
{
    m_outgoingPacket.generateNewKeysPacket();
    sendPacket();
}

void SshSendFacility::sendDisconnectPacket(quint32 reason, const QByteArray &reasonString)
{
    m_outgoingPacket.generateDisconnectPacket(reason, reasonString);
    sendPacket();
}

void SshSendFacility::sendUnimplementedPacket(quint32 serverSeqNr)
{
    m_outgoingPacket.generateMsgUnimplementedPacket(serverSeqNr);
    sendPacket();
}

void SshSendFacility::sendServiceRequestPacket()
{
    m_outgoingPacket.generateUserAuthServiceRequestPacket();
    sendPacket();
}

void SshSendFacility::sendPasswordAuthPacket(const QByteArray &user, const QByteArray &service,
                                             const QByteArray &pwd)
{
    m_outgoingPacket.generatePasswordAuthPacket(user, service, pwd);
    sendPacket();
}

void SshSendFacility::sendPublicKeyAuthPacket(const QByteArray &user, const QByteArray &service,
                                              const QByteArray &keyBlob,
                                              const QByteArray &signature)
{
    m_outgoingPacket.generatePublicKeyAuthPacket(user, service, keyBlob, signature);
    sendPacket();
}

void SshSendFacility::sendPublicKeyQueryPacket(const QByteArray &user, const QByteArray &service,
                                               const QByteArray &keyBlob)
{
    SshOutgoingPacket signedRequest(m_encrypter, m_clientSeqNr);
    signedRequest.generateSignedPublicKeyRequestBody(user, service, keyBlob);
    const QByteArray dataToSign = AbstractSshPacket::encodeString(m_encrypter.sessionIdentifier())
        + signedRequest.unfinishedPayload();
    SshAgent::storeSigningData(keyBlob, dataToSign, agentToken());
    m_outgoingPacket.generatePublicKeyQueryPacket(user, service, keyBlob);
    sendPacket();
}

uint SshSendFacility::agentToken() const
{
    return qHash(m_encrypter.sessionIdentifier(), 0);
}

void SshSendFacility::createAuthenticationKey(const QByteArray &privKeyFileContents)
{
    m_encrypter.createAuthenticationKey(privKeyFileContents);
}

void SshSendFacility::recreateKeys(const SshKeyExchangeOutcome &kex)
{
    m_encrypter.deriveKeys(kex);
    m_outgoingPacket.setHolding(false);
    const QList<QByteArray> held = m_outgoingPacket.takeHeldPayloads();
    for (const QByteArray &payload : held) {
        m_outgoingPacket.generateFromPayload(payload);
        sendPacket();
    }
}

void SshSendFacility::sendKeyboardInteractiveAuthPacket(const QByteArray &user,
                                                        const QByteArray &service)
{
    m_outgoingPacket.generateKeyboardInteractiveAuthPacket(user, service);
    sendPacket();
}

void SshSendFacility::sendInfoResponsePacket(const QStringList &responses)
{
    m_outgoingPacket.generateUserAuthInfoResponsePacket(responses);
    sendPacket();
}

void SshSendFacility::sendRequestFailurePacket()
{
    m_outgoingPacket.generateRequestFailurePacket();
    sendPacket();
}

void SshSendFacility::sendIgnorePacket()
{
    m_outgoingPacket.generateIgnorePacket();
    sendPacket();
}

void SshSendFacility::sendInvalidPacket()
{
    m_outgoingPacket.generateInvalidMessagePacket();
    sendPacket();
}

void SshSendFacility::sendSessionOpenPacket(quint32 channelId, quint32 windowSize,
                                            quint32 maxPacketSize)
{
    m_outgoingPacket.generateSessionPacket(channelId, windowSize, maxPacketSize);
    sendPacket();
}

void SshSendFacility::sendDirectTcpIpOpenPacket(quint32 channelId, quint32 windowSize,
                                                quint32 maxPacketSize,
                                                const QByteArray &remoteHost, quint32 remotePort,
                                                const QByteArray &localIpAddress,
                                                quint32 localPort)
{
    m_outgoingPacket.generateDirectTcpIpPacket(channelId, windowSize, maxPacketSize, remoteHost,
                                               remotePort, localIpAddress, localPort);
    sendPacket();
}

void SshSendFacility::sendTcpIpForwardPacket(const QByteArray &bindAddress, quint32 bindPort)
{
    m_outgoingPacket.generateTcpIpForwardPacket(bindAddress, bindPort);
    sendPacket();
}

void SshSendFacility::sendCancelTcpIpForwardPacket(const QByteArray &bindAddress,
                                                   quint32 bindPort)
{
    m_outgoingPacket.generateCancelTcpIpForwardPacket(bindAddress, bindPort);
    sendPacket();
}

void SshSendFacility::sendPtyRequestPacket(quint32 remoteChannel,
                                           const SshPseudoTerminal &terminal)
{
    m_outgoingPacket.generatePtyRequestPacket(remoteChannel, terminal);
    sendPacket();
}

void SshSendFacility::sendEnvPacket(quint32 remoteChannel, const QByteArray &var,
                                    const QByteArray &value)
{
    m_outgoingPacket.generateEnvPacket(remoteChannel, var, value);
    sendPacket();
}

void SshSendFacility::sendX11RequestPacket(quint32 remoteChannel, const QByteArray &protocol,
                                           const QByteArray &cookie, quint32 screenNumber)
{
    m_outgoingPacket.generateX11ForwardingPacket(remoteChannel, protocol, cookie, screenNumber);
    sendPacket();
}

void SshSendFacility::sendExecPacket(quint32 remoteChannel, const QByteArray &command)
{
    m_outgoingPacket.generateExecPacket(remoteChannel, command);
    sendPacket();
}

void SshSendFacility::sendShellPacket(quint32 remoteChannel)
{
    m_outgoingPacket.generateShellPacket(remoteChannel);
    sendPacket();
}

void SshSendFacility::sendSftpSubsystemPacket(quint32 remoteChannel)
{
    m_outgoingPacket.generateSftpPacket(remoteChannel);
    sendPacket();
}

void SshSendFacility::sendChannelSignalPacket(quint32 remoteChannel, const QByteArray &signalName)
{
    m_outgoingPacket.generateChannelSignalPacket(remoteChannel, signalName);
    sendPacket();
}

void SshSendFacility::sendWindowAdjustPacket(quint32 remoteChannel, quint32 bytesToAdd)
{
    m_outgoingPacket.generateWindowAdjustPacket(remoteChannel, bytesToAdd);
    sendPacket();
}

void SshSendFacility::sendChannelDataPacket(quint32 remoteChannel, const QByteArray &data)
{
    m_outgoingPacket.generateChannelDataPacket(remoteChannel, data);
    sendPacket();
}

void SshSendFacility::sendChannelDataPacket(quint32 remoteChannel, const SshByteQueue &data,
                                            int count)
{
    m_outgoingPacket.generateChannelDataPacket(remoteChannel, data, count);
    sendPacket();
}

void SshSendFacility::sendChannelEofPacket(quint32 remoteChannel)
{
    m_outgoingPacket.generateChannelEofPacket(remoteChannel);
    sendPacket();
}

void SshSendFacility::sendChannelClosePacket(quint32 remoteChannel)
{
    m_outgoingPacket.generateChannelClosePacket(remoteChannel);
    sendPacket();
}

void SshSendFacility::sendChannelFailurePacket(quint32 remoteChannel)
{
    m_outgoingPacket.generateChannelFailurePacket(remoteChannel);
    sendPacket();
}

void SshSendFacility::sendChannelOpenConfirmationPacket(quint32 remoteChannel,
                                                        quint32 localChannel,
                                                        quint32 localWindowSize,
                                                        quint32 maxPacketSize)
{
    m_outgoingPacket.generateChannelOpenConfirmationPacket(remoteChannel, localChannel,
                                                           localWindowSize, maxPacketSize);
    sendPacket();
}

void SshSendFacility::sendChannelOpenFailurePacket(quint32 remoteChannel, quint32 reason,
                                                   const QByteArray &reasonString)
{
    m_outgoingPacket.generateChannelOpenFailurePacket(remoteChannel, reason, reasonString);
    sendPacket();
}

} // namespace Internal
} // namespace Ssh
