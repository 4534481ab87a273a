// Building and writing the client's messages.
#include "sshsendfacility.h"

#include "sshagent.h"
#include "sshlogging.h"

#include <QTcpSocket>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <sys/socket.h>
#include <sys/uio.h>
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
    m_encrypter.setServerSignatureAlgorithms({});
    m_outgoingPacket.setHolding(false);
    m_outgoingPacket.takeHeldPayloads();
    m_batching = false;
    m_batch.clear();
    m_batchBytes = 0;
}

void SshSendFacility::sendPacket()
{
    if (m_outgoingPacket.wasHeld()) {
        qCDebugSsh("Holding a message until the key exchange ends");
        return;
    }
    qCDebugSsh("Sending packet, client seq nr is %u", m_clientSeqNr);
    if (m_socket && m_socket->isValid() && m_socket->state() == QAbstractSocket::ConnectedState) {
        if (m_batching) {
            // The builder goes on in a spare buffer; this one waits whole.
            QByteArray buffer;
            if (!m_spareBuffers.empty()) {
                buffer.swap(m_spareBuffers.back());
                m_spareBuffers.pop_back();
            }
            m_outgoingPacket.swapData(buffer);
            m_batchBytes += buffer.size();
            m_batch.push_back(std::move(buffer));
            if (m_batchBytes >= MaxBatchBytes || m_batch.size() >= size_t(MaxBatchPackets))
                writeBatch();
        } else {
            writeToSocket(m_outgoingPacket.rawData());
        }
        ++m_clientSeqNr;
    } else if (m_tap) {
        m_tap(m_outgoingPacket.rawData());
        ++m_clientSeqNr;
    }
}

void SshSendFacility::endBatch()
{
    m_batching = false;
    writeBatch();
}

void SshSendFacility::writeBatch()
{
    if (m_batch.empty())
        return;
    size_t first = 0; // the first packet not written whole
    qint64 written = 0; // of that packet
#ifdef Q_OS_UNIX
    if (m_socket->bytesToWrite() == 0) {
        const qintptr fd = m_socket->socketDescriptor();
        while (fd >= 0 && first < m_batch.size()) {
            iovec parts[MaxBatchPackets];
            int count = 0;
            for (size_t i = first; i < m_batch.size() && count < MaxBatchPackets; ++i, ++count) {
                const qint64 skip = i == first ? written : 0;
                parts[count].iov_base = m_batch[i].data() + skip;
                parts[count].iov_len = size_t(m_batch[i].size() - skip);
            }
            msghdr message{};
            message.msg_iov = parts;
            message.msg_iovlen = size_t(count);
            ssize_t n;
            do {
                n = ::sendmsg(int(fd), &message, MSG_NOSIGNAL | MSG_DONTWAIT);
            } while (n < 0 && errno == EINTR);
            if (n <= 0)
                break;
            while (n > 0 && first < m_batch.size()) {
                const qint64 left = m_batch[first].size() - written;
                if (n < left) {
                    written += n;
                    n = 0;
                } else {
                    n -= left;
                    ++first;
                    written = 0;
                }
            }
        }
    }
#endif
    // The rest through the socket, which keeps the order and reports errors.
    for (size_t i = first; i < m_batch.size(); ++i) {
        const qint64 skip = i == first ? written : 0;
        m_socket->write(m_batch[i].constData() + skip, m_batch[i].size() - skip);
    }
    for (QByteArray &buffer : m_batch) {
        if (m_spareBuffers.size() < size_t(MaxBatchPackets))
            m_spareBuffers.push_back(std::move(buffer));
    }
    m_batch.clear();
    m_batchBytes = 0;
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
    endBatch(); // the connection closes right after: what is kept goes first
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
                                              const QByteArray &signature,
                                              const QByteArray &algorithm)
{
    m_outgoingPacket.generatePublicKeyAuthPacket(user, service, keyBlob, signature, algorithm);
    sendPacket();
}

void SshSendFacility::sendPublicKeyQueryPacket(const QByteArray &user, const QByteArray &service,
                                               const QByteArray &keyBlob, const QByteArray &algorithm)
{
    SshOutgoingPacket signedRequest(m_encrypter, m_clientSeqNr);
    signedRequest.generateSignedPublicKeyRequestBody(user, service, keyBlob, algorithm);
    const QByteArray dataToSign = AbstractSshPacket::encodeString(m_encrypter.sessionIdentifier())
        + signedRequest.unfinishedPayload();
    SshAgent::storeSigningData(keyBlob, dataToSign, agentToken());
    m_outgoingPacket.generatePublicKeyQueryPacket(user, service, keyBlob, algorithm);
    sendPacket();
}

uint SshSendFacility::agentToken() const
{
    return qHash(m_encrypter.sessionIdentifier(), 0);
}

void SshSendFacility::createAuthenticationKey(const QByteArray &privKeyFileContents,
                                             const QString &keyName)
{
    m_encrypter.createAuthenticationKey(privKeyFileContents, keyName);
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
