// SSH agent client over the agent's local socket.
#include "sshagent.h"

#include "sshlogging.h"
#include "sshpacket.h"
#include "sshpacketparser.h"

#include <QTimer>
#include <QtEndian>

namespace Ssh {
namespace Internal {

namespace {
const char SshAgentFile[] = "src/libs/ssh/sshagent";

// The first byte of every message in either direction. Messages to the agent are built with it in
// sendNextRequest(), and handleIncomingPacket() picks the handler by it.
enum AgentMessage : quint8 {
    SSH_AGENT_FAILURE = 5,
    SSH2_AGENTC_REQUEST_IDENTITIES = 11,
    SSH2_AGENT_IDENTITIES_ANSWER = 12,
    SSH2_AGENTC_SIGN_REQUEST = 13,
    SSH2_AGENT_SIGN_RESPONSE = 14
};

// Flags that end a sign request and choose the hash of an RSA signature; with neither set, the
// agent signs with SHA-1 (plain "ssh-rsa").
const quint32 SSH_AGENT_RSA_SHA2_256 = 2;
const quint32 SSH_AGENT_RSA_SHA2_512 = 4;

// Thrown by the answer handlers when an answer does not fit the request at the head of the queue.
// It carries nothing: handleIncomingPacket() catches it and ends in setFailed().
struct ProtocolError
{
};
} // namespace

// Created on the first call and not deleted here. Its socket and timer belong to the thread that
// makes that call, so that thread needs a running event loop.
SshAgent *SshAgent::sharedAgent()
{
    static SshAgent *agent = new SshAgent;
    return agent;
}

SshAgent::SshAgent()
{
    connect(&m_agentSocket, &QLocalSocket::connected, this, &SshAgent::handleConnected);
    connect(&m_agentSocket, &QLocalSocket::disconnected, this, &SshAgent::handleDisconnected);
    connect(&m_agentSocket, &QLocalSocket::errorOccurred,
            this, &SshAgent::handleSocketError);
    connect(&m_agentSocket, &QLocalSocket::readyRead, this, &SshAgent::handleIncomingData);
    // Put off until the event loop runs, so that whoever creates the agent can connect to
    // errorOccurred() before connectToServer() may emit it.
    QTimer::singleShot(0, this, &SshAgent::connectToServer);
}

SshAgent::~SshAgent()
{
    // The socket member is destroyed after this body and may still emit disconnected() while it
    // closes; no slot of a half-destroyed agent may run then.
    m_agentSocket.disconnect(this);
}

void SshAgent::connectToServer()
{
    const QByteArray agentSocket = qgetenv("SSH_AUTH_SOCK");
    if (agentSocket.isEmpty()) {
        qCDebugSsh("%s", "agent failure: socket address unknown");
        m_error = tr("Cannot connect to ssh-agent: SSH_AUTH_SOCK is not set.");
        emit errorOccurred();
        return;
    }
    qCDebugSsh("%s", "connecting to ssh-agent socket");
    m_state = AgentConnecting;
    m_agentSocket.connectToServer(QString::fromLocal8Bit(agentSocket));
}

void SshAgent::handleConnected()
{
    m_state = AgentConnected;
    qCDebugSsh("%s", "connection to ssh-agent established");
    refreshKeys();
}

void SshAgent::handleDisconnected()
{
    qCDebugSsh("%s", "lost connection to ssh-agent");
    setFailed(tr("Lost connection to ssh-agent for unknown reason."));
}

void SshAgent::handleSocketError()
{
    qCDebugSsh("agent socket error %d", int(m_agentSocket.error()));
    if (m_agentSocket.error() == QLocalSocket::PeerClosedError) {
        handleDisconnected(); // the agent went away: reported as a lost connection
        return;
    }
    setFailed(m_agentSocket.errorString());
}

// The end for this object: the message in m_error stops both sendNextRequest() and the reading
// loop. The socket's signals are cut before errorOccurred() goes out, so an error followed by a
// disconnect is reported once. Error and state are set first, so that slots see the agent as
// failed.
void SshAgent::setFailed(const QString &message)
{
    m_error = message;
    m_state = AgentUnconnected;
    m_agentSocket.disconnect(this);
    emit errorOccurred();
}

// Queues a request for the key list, at most one at a time: a second call while one waits or is in
// flight shares its answer.
void SshAgent::refreshKeys()
{
    if (m_state != AgentConnected)
        return;
    for (const Request &r : qAsConst(m_pendingRequests)) {
        if (r.isKeysRequest()) {
            qCDebugSsh("%s", "keys request already pending, not adding another one");
            return;
        }
    }
    qCDebugSsh("%s", "queueing keys request");
    m_pendingRequests << Request();
    sendNextRequest();
}

// Keeps the data until requestSignature() takes it. The token is part of the lookup, so that two
// signatures under one key do not mix up their data.
void SshAgent::storeSigningData(const QByteArray &key, const QByteArray &data, uint token)
{
    sharedAgent()->m_dataToSign.insert(qMakePair(key, token), data);
}

void SshAgent::discardSigningData(const QByteArray &key, uint token)
{
    sharedAgent()->m_dataToSign.remove(qMakePair(key, token));
}

void SshAgent::requestSignatureFor(const QByteArray &key, uint token)
{
    sharedAgent()->requestSignature(key, token);
}

void SshAgent::requestSignature(const QByteArray &key, uint token)
{
    if (m_state != AgentConnected)
        return;
    // Taken out, not just read: each stored entry serves one request. discardSigningData() is for
    // entries that no request will take.
    const QByteArray data = m_dataToSign.take(qMakePair(key, token));
    SSH_SOFT_ASSERT(!data.isEmpty(), SshAgentFile, {});
    qCDebugSsh("%s", "queueing signature request");
    Request request;
    request.key = key;
    request.dataToSign = data;
    request.token = token;
    m_pendingRequests << request;
    sendNextRequest();
}

void SshAgent::sendNextRequest()
{
    // One request is in flight at a time, since answers carry no number and are matched by order.
    // A complete m_outgoingPacket marks it; the request itself stays first in the queue until its
    // answer comes.
    if (m_pendingRequests.isEmpty() || m_outgoingPacket.isComplete() || !m_error.isEmpty())
        return;
    const Request &request = m_pendingRequests.first();
    QByteArray message;
    if (request.isSignatureRequest()) {
        qCDebugSsh("requesting signature from agent for a key of %d bytes and token %u",
                   request.key.size(), request.token);
        // An RSA signature under the algorithm the signed request names:
        // string(session id), byte, user, service, "publickey", TRUE, then
        // the algorithm.
        quint32 flags = 0;
        bool rsa = false;
        try {
            rsa = SshPacketParser::readString(request.key, 0u) == "ssh-rsa";
        } catch (const SshPacketParseException &) {
        }
        if (rsa) {
            // SHA-512 stays the choice when the data names another algorithm or cannot be parsed
            // as described above.
            flags = SSH_AGENT_RSA_SHA2_512;
            try {
                quint32 offset = 0;
                SshPacketParser::readString(request.dataToSign, &offset);
                // With a 32-byte session id, the string ends at offset 36 and this skips the byte
                // there. User "bob", "ssh-connection" and "publickey" then take 7, 18 and 13
                // bytes, from 37 to 75; the TRUE at 75 is skipped, and the algorithm's length
                // starts at 76.
                ++offset;
                for (int i = 0; i < 3; ++i)
                    SshPacketParser::readString(request.dataToSign, &offset);
                ++offset;
                const QByteArray algorithm = SshPacketParser::readString(request.dataToSign, &offset);
                if (algorithm == "rsa-sha2-256")
                    flags = SSH_AGENT_RSA_SHA2_256;
                else if (algorithm == "ssh-rsa")
                    flags = 0;
            } catch (const SshPacketParseException &) {
            }
        }
        message = QByteArray(1, char(SSH2_AGENTC_SIGN_REQUEST))
            + AbstractSshPacket::encodeString(request.key)
            + AbstractSshPacket::encodeString(request.dataToSign);
        char flagBytes[4];
        qToBigEndian<quint32>(flags, flagBytes);
        message.append(flagBytes, 4);
    } else {
        qCDebugSsh("%s", "requesting keys from agent");
        message = QByteArray(1, char(SSH2_AGENTC_REQUEST_IDENTITIES));
    }
    // Recorded without the length prefix, so that size and data agree and the packet counts as
    // complete. encodeString() adds the prefix that frames the message: a keys request goes out as
    // the five bytes 00 00 00 01 0B.
    m_outgoingPacket.size = quint32(message.size());
    m_outgoingPacket.data = message;
    m_agentSocket.write(AbstractSshPacket::encodeString(message));
}

// The socket delivers a stream: one call may bring part of a message or several. What is
// unfinished stays in m_incomingData and m_incomingPacket for the next call.
void SshAgent::handleIncomingData()
{
    qCDebugSsh("%s", "getting data from agent");
    m_incomingData += m_agentSocket.readAll();
    while (m_error.isEmpty() && !m_incomingData.isEmpty()) {
        // Size 0 means that the length of the next message has not been read yet.
        if (m_incomingPacket.size == 0) {
            if (m_incomingData.size() < 4)
                break;
            m_incomingPacket.size = SshPacketParser::asUint32(m_incomingData, 0);
            m_incomingData.remove(0, 4);
            // A zero length would be taken for "not read yet" and leave no type byte to look at;
            // the upper limit bounds what is gathered for one message.
            if (m_incomingPacket.size == 0 || m_incomingPacket.size > MaxMessageSize) {
                qCWarningSsh("received malformed packet from agent (length %u)",
                             m_incomingPacket.size);
                setFailed(tr("Protocol error when talking to ssh-agent."));
                return;
            }
        }
        // With a length of 10, 6 bytes gathered and 7 waiting, 4 are taken and the message is
        // handled; the other 3 wait for the rest of the next length.
        const int missing = int(m_incomingPacket.size) - m_incomingPacket.data.size();
        const int count = qMin(missing, m_incomingData.size());
        m_incomingPacket.data += m_incomingData.left(count);
        m_incomingData.remove(0, count);
        if (!m_incomingPacket.isComplete())
            break;
        handleIncomingPacket();
    }
}

void SshAgent::handleIncomingPacket()
{
    qCDebugSsh("received packet from agent: message %d, %d bytes",
               int(quint8(m_incomingPacket.data.at(0))), m_incomingPacket.data.size());
    try {
        switch (quint8(m_incomingPacket.data.at(0))) {
        // A failure does not say what failed: it answers the request at the head of the queue.
        case SSH_AGENT_FAILURE:
            if (m_pendingRequests.isEmpty()) {
                qCWarningSsh("unexpected failure message from agent");
            } else {
                const Request request = m_pendingRequests.takeFirst();
                if (request.isSignatureRequest()) {
                    qCWarningSsh("agent failed to sign message for a key of %d bytes",
                                 request.key.size());
                    // An empty signature tells the requester that the agent refused.
                    emit signatureAvailable(request.key, QByteArray(), request.token);
                } else {
                    qCWarningSsh("agent failed to retrieve key list");
                    // A failed refresh is bearable while an earlier key list is there; without one
                    // the agent counts as failed.
                    if (m_keys.isEmpty())
                        setFailed(tr("ssh-agent failed to retrieve keys."));
                }
            }
            break;
        case SSH2_AGENT_IDENTITIES_ANSWER:
            handleIdentitiesPacket();
            break;
        case SSH2_AGENT_SIGN_RESPONSE:
            handleSignaturePacket();
            break;
        default:
            // Not an answer: the request in flight stays in flight (sending
            // it again would draw a second, unrequested answer).
            qCWarningSsh("unexpected message type from agent: %d",
                         int(quint8(m_incomingPacket.data.at(0))));
            m_incomingPacket.invalidate();
            return;
        }
    } catch (const SshPacketParseException &) {
        qCWarningSsh("received malformed packet from agent");
        setFailed(tr("Protocol error when talking to ssh-agent."));
    } catch (const ProtocolError &) {
        setFailed(tr("Protocol error when talking to ssh-agent."));
    }
    // Slots run by the signals above may queue requests, which are held back while
    // m_outgoingPacket is complete. Clearing it first lets sendNextRequest() send the next one;
    // after setFailed() that call does nothing.
    m_incomingPacket.invalidate();
    m_outgoingPacket.invalidate();
    sendNextRequest();
}

void SshAgent::handleIdentitiesPacket()
{
    qCDebugSsh("%s", "got keys packet from agent");
    if (m_pendingRequests.isEmpty() || !m_pendingRequests.first().isKeysRequest()) {
        qCDebugSsh("%s", "packet was not requested");
        if (!m_pendingRequests.isEmpty())
            m_pendingRequests.removeFirst();
        throw ProtocolError();
    }
    m_pendingRequests.removeFirst();
    // A parse exception leaves here before the assignment: the old list stays and keysUpdated() is
    // not emitted.
    m_keys = parseIdentitiesAnswer(m_incomingPacket.data);
    emit keysUpdated();
}

QList<QByteArray> SshAgent::parseIdentitiesAnswer(const QByteArray &data)
{
    // Offset 1 is just past the type byte.
    quint32 offset = 1;
    const quint32 keyCount = SshPacketParser::readUint32(data, &offset);
    qCDebugSsh("packet contains %u keys", keyCount);
    QList<QByteArray> keys;
    for (quint32 i = 0; i < keyCount; ++i) {
        const QByteArray key = SshPacketParser::readString(data, &offset);
        quint32 keyOffset = 0;
        const QByteArray algoName = SshPacketParser::readString(key, &keyOffset);
        // Read for the check alone: a key must hold at least two well-formed strings, and one that
        // does not rejects the whole answer.
        SshPacketParser::readString(key, &keyOffset);
        SshPacketParser::readString(data, &offset); // comment
        qCDebugSsh("adding key of type %s", algoName.constData());
        keys << key;
    }
    return keys;
}

// Gives back the signature string whole, with the algorithm name the agent put in front of the
// signature proper.
QByteArray SshAgent::parseSignResponse(const QByteArray &data)
{
    quint32 offset = 1;
    return SshPacketParser::readString(data, &offset);
}

void SshAgent::handleSignaturePacket()
{
    qCDebugSsh("%s", "got signature packet from agent");
    if (m_pendingRequests.isEmpty()) {
        qCDebugSsh("%s", "signature packet was not requested");
        throw ProtocolError();
    }
    // Copied out of the queue before the signal, so that the key and token stay valid whatever the
    // slots add to the queue.
    const Request request = m_pendingRequests.takeFirst();
    if (!request.isSignatureRequest()) {
        qCDebugSsh("%s", "signature packet was not requested");
        throw ProtocolError();
    }
    const QByteArray signature = parseSignResponse(m_incomingPacket.data);
    qCDebugSsh("signature of %d bytes for token %u", signature.size(), request.token);
    emit signatureAvailable(request.key, signature, request.token);
}

} // namespace Internal
} // namespace Ssh
