// The global requests and states of a forward server.
#include "sshtcpipforwardserver.h"

#include "sshchannel.h"
#include "sshlogging.h"
#include "sshsendfacility.h"

#include <botan/exceptn.h>

namespace Ssh {

namespace {
// Drives a forward server through its states. initialize() and close() move the state, send a
// global request and start a single-shot timer; setListening() and setClosed() take the answer,
// and a timeout ends in setClosed() too. Tunnels that arrive wait in a list, oldest first, until
// nextPendingConnection() takes them.
const char SshTcpIpForwardServerFile[] = "src/libs/ssh/sshtcpipforwardserver";
} // namespace

SshTcpIpForwardServer::SshTcpIpForwardServer(const QString &bindAddress, quint16 bindPort,
                                             Internal::SshSendFacility &sendFacility)
    : m_sendFacility(sendFacility), m_bindAddress(bindAddress), m_bindPort(bindPort)
{
    // Users may connect to stateChanged across threads.
    qRegisterMetaType<SshTcpIpForwardServer::State>();
    m_timeoutTimer.setTimerType(Qt::VeryCoarseTimer);
    m_timeoutTimer.setSingleShot(true);
    connect(&m_timeoutTimer, &QTimer::timeout, this, &SshTcpIpForwardServer::setClosed);
}

SshTcpIpForwardServer::~SshTcpIpForwardServer() = default;

void SshTcpIpForwardServer::setState(State state)
{
    // The member changes before the signal, so a slot that reads state() sees the new value.
    m_state = state;
    emit stateChanged(state);
}

void SshTcpIpForwardServer::initialize()
{
    // A server still cancelling may be started again; one that is requesting or listening is left
    // as it is.
    if (m_state != ServerInactive && m_state != ServerCancelling)
        return;
    // The manager queues us for the answer before the request leaves.
    setState(ServerRequesting);
    sendRequest(&Internal::SshSendFacility::sendTcpIpForwardPacket);
}

void SshTcpIpForwardServer::close()
{
    m_timeoutTimer.stop();
    if (m_state != ServerRequesting && m_state != ServerListening)
        return;
    setState(ServerCancelling);
    sendRequest(&Internal::SshSendFacility::sendCancelTcpIpForwardPacket);
}

void SshTcpIpForwardServer::sendRequest(void (Internal::SshSendFacility::*send)(const QByteArray &,
                                                                               quint32))
{
    try {
        (m_sendFacility.*send)(m_bindAddress.toUtf8(), m_bindPort);
        // Starting a running timer restarts it, so a request made while cancelling gets the full
        // ReplyTimeout.
        m_timeoutTimer.start(Internal::AbstractSshChannel::ReplyTimeout);
    } catch (const Botan::Exception &e) {
        qCWarningSsh("Botan error: %s", e.what());
        m_timeoutTimer.stop();
        setClosed();
    }
}

SshForwardedTcpIpTunnel::Ptr SshTcpIpForwardServer::nextPendingConnection()
{
    return m_pendingConnections.isEmpty() ? SshForwardedTcpIpTunnel::Ptr()
                                          : m_pendingConnections.takeFirst();
}

void SshTcpIpForwardServer::setListening(quint16 port)
{
    SSH_SOFT_ASSERT(m_state != ServerListening, SshTcpIpForwardServerFile, return);
    m_timeoutTimer.stop();
    // A request for port 0 lets the server pick the port. Its number must be kept, because close()
    // names m_bindPort in the cancel request.
    m_bindPort = port;
    setState(ServerListening);
}

void SshTcpIpForwardServer::setClosed()
{
    SSH_SOFT_ASSERT(m_state != ServerInactive, SshTcpIpForwardServerFile, return);
    m_timeoutTimer.stop();
    setState(ServerInactive);
}

void SshTcpIpForwardServer::setNewConnection(const SshForwardedTcpIpTunnel::Ptr &connection)
{
    // Queued before the signal, so that a slot can take the tunnel at once.
    m_pendingConnections.append(connection);
    emit newConnection();
}

} // namespace Ssh
