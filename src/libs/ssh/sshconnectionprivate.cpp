// The protocol engine of a connection.
#include "sshconnectionprivate.h"

#include "sshagent.h"
#include "sshalgorithmlists.h"
#include "sshchannelmanager.h"
#include "sshexception.h"
#include "sshkeyexchange.h"
#include "sshlogging.h"
#include "sshpacketparser.h"

#include <QDir>
#include <QFile>
#include <QNetworkProxy>

#include <algorithm>
#include <exception>

namespace Ssh {
namespace Internal {

namespace {
const char SshConnectionFile[] = "src/libs/ssh/sshconnection";
} // namespace

// The CR LF ends the line on the wire but does not belong to the string that goes into the
// exchange hash. handleKeyExchangeReplyPacket() therefore cuts the last two bytes: 15 bytes are
// sent, 13 are hashed.
const QByteArray SshConnectionPrivate::ClientId("SSH-2.0-Orvel\r\n");

// Members are initialised in the order of their declaration, whatever the order written here, so
// m_socket has to be declared ahead of m_sendFacility, which is given its pointer.
SshConnectionPrivate::SshConnectionPrivate(SshConnection *conn,
                                           const SshConnectionParameters &serverInfo)
    : m_socket(new QTcpSocket(this)),
      m_sendFacility(m_socket),
      m_channelManager(new SshChannelManager(m_sendFacility, this)),
      m_connParams(serverInfo),
      m_conn(conn),
      m_serverIdReader(serverInfo.options & SshStrictConformance)
{
    // The timers go with the engine when the pool moves the connection to
    // another thread.
    m_timeoutTimer.setParent(this);
    m_keepAliveTimer.setParent(this);
    m_readPause.setParent(this);
    setupPacketHandlers();
    m_socket->setProxy((m_connParams.options & SshNoProxy) ? QNetworkProxy::NoProxy
                                                           : QNetworkProxy::DefaultProxy);
    // Direct writes are switched on only together with NoProxy above, where the socket talks to
    // the server itself with no proxy layer in between.
    m_sendFacility.setDirectSocketWrites(m_connParams.options & SshNoProxy);
    m_timeoutTimer.setSingleShot(true);
    m_timeoutTimer.setTimerType(Qt::VeryCoarseTimer);
    // The parameter is in seconds: 30 gives 30000 ms. With the default of 0 the timer fires on the
    // next pass of the event loop, so users have to set a time limit before they connect.
    m_timeoutTimer.setInterval(m_connParams.timeout * 1000);
    m_keepAliveTimer.setSingleShot(true);
    m_keepAliveTimer.setTimerType(Qt::VeryCoarseTimer);
    // Ten seconds between the answer to one probe and the next probe. The timer is single-shot and
    // is started again by handleUnimplementedPacket(), so a second probe does not leave while the
    // first is unanswered.
    m_keepAliveTimer.setInterval(10000);
    connect(m_channelManager, &SshChannelManager::timeout, this,
            &SshConnectionPrivate::handleTimeout);
}

SshConnectionPrivate::~SshConnectionPrivate()
{
    disconnectFromAgent();
}

void SshConnectionPrivate::setupPacketHandler(int type, const QList<SshStateInternal> &states,
                                              const std::function<void()> &handler)
{
    // A second registration for the same type replaces the first, so each message number has one
    // handler. Numbers whose meaning depends on the login method must be told apart inside that
    // handler, as handleUserAuthMessage60() does.
    m_packetHandlers.insert(type, HandlerInStates{states, handler});
}

void SshConnectionPrivate::setupPacketHandlers()
{
    using S = SshStateInternal;
    // Each list names the states in which a message is accepted; in any other state
    // handleCurrentPacket() treats it as a protocol error. This one covers the time from the TCP
    // connection to the close.
    const QList<S> transport{SocketConnected, UserAuthServiceRequested, WaitingForAgentKeys,
                             UserAuthRequested, ConnectionEstablished};
    // The login states are left out: keys are exchanged before the service request or after the
    // login, and a KEXINIT in between ends the connection.
    const QList<S> kex{SocketConnected, ConnectionEstablished};
    const QList<S> established{ConnectionEstablished};
    // When a handler closes the connection, the loop over buffered bytes in handleIncomingData()
    // may still complete packets that came with it. The end of a channel is let through then;
    // other types throw, and closeConnection() ignores that because the engine is already
    // unconnected.
    const QList<S> channelEnd{SocketUnconnected, ConnectionEstablished};
    // The handlers capture the manager's pointer and a reference to the one packet member, which
    // is refilled for each packet. Both live as long as the engine, so the table is built once and
    // serves every later connectToHost().
    SshChannelManager *cm = m_channelManager;
    SshIncomingPacket &p = m_incomingPacket;

    setupPacketHandler(SSH_MSG_DISCONNECT, transport, [this] { handleDisconnect(); });
    setupPacketHandler(SSH_MSG_IGNORE, transport, [] {});
    // Accepted only after the login, because the keep-alive probes this message answers start
    // there.
    setupPacketHandler(SSH_MSG_UNIMPLEMENTED, established, [this] { handleUnimplementedPacket(); });
    setupPacketHandler(SSH_MSG_DEBUG, transport, [this] { handleDebugPacket(); });
    // The server's extensions (RFC 8308), after its first NEWKEYS or just
    // before it accepts the login.
    setupPacketHandler(SSH_MSG_EXT_INFO, transport, [this, &p] {
        const QList<QByteArray> algorithms = p.extractServerSignatureAlgorithms();
        qCDebugSsh("server-sig-algs: %s", algorithms.isEmpty() ? "(none)" : algorithms.join(',').constData());
        // Kept with the encrypter, where agentKeyAlgorithms() reads the list to choose what to
        // offer for an agent key. Queries sent before this message arrives are chosen without it.
        m_sendFacility.encrypter().setServerSignatureAlgorithms(algorithms);
    });
    setupPacketHandler(SSH_MSG_SERVICE_ACCEPT, {UserAuthServiceRequested},
                       [this] { handleServiceAcceptPacket(); });
    setupPacketHandler(SSH_MSG_KEXINIT, kex, [this] { handleKeyExchangeInitPacket(); });
    setupPacketHandler(SSH_MSG_NEWKEYS, kex, [this] { handleNewKeysPacket(); });
    setupPacketHandler(SSH_MSG_KEXDH_REPLY, kex, [this] { handleKeyExchangeReplyPacket(); });
    setupPacketHandler(SSH_MSG_USERAUTH_FAILURE, {UserAuthRequested},
                       [this] { handleUserAuthFailurePacket(); });
    setupPacketHandler(SSH_MSG_USERAUTH_SUCCESS, {UserAuthRequested},
                       [this] { handleUserAuthSuccessPacket(); });
    setupPacketHandler(SSH_MSG_USERAUTH_BANNER, {UserAuthRequested},
                       [this] { handleUserAuthBannerPacket(); });
    setupPacketHandler(60, {UserAuthRequested}, [this] { handleUserAuthMessage60(); });
    setupPacketHandler(SSH_MSG_GLOBAL_REQUEST, established, [this] { handleGlobalRequest(); });
    setupPacketHandler(SSH_MSG_REQUEST_SUCCESS, established, [cm, &p] { cm->handleRequestSuccess(p); });
    setupPacketHandler(SSH_MSG_REQUEST_FAILURE, established, [cm, &p] { cm->handleRequestFailure(p); });
    setupPacketHandler(SSH_MSG_CHANNEL_OPEN, established, [cm, &p] { cm->handleChannelOpen(p); });
    setupPacketHandler(SSH_MSG_CHANNEL_OPEN_CONFIRMATION, established,
                       [cm, &p] { cm->handleChannelOpenConfirmation(p); });
    setupPacketHandler(SSH_MSG_CHANNEL_OPEN_FAILURE, established,
                       [cm, &p] { cm->handleChannelOpenFailure(p); });
    setupPacketHandler(SSH_MSG_CHANNEL_WINDOW_ADJUST, established,
                       [cm, &p] { cm->handleChannelWindowAdjust(p); });
    setupPacketHandler(SSH_MSG_CHANNEL_DATA, established, [cm, &p] { cm->handleChannelData(p); });
    setupPacketHandler(SSH_MSG_CHANNEL_EXTENDED_DATA, established,
                       [cm, &p] { cm->handleChannelExtendedData(p); });
    setupPacketHandler(SSH_MSG_CHANNEL_EOF, channelEnd, [cm, &p] { cm->handleChannelEof(p); });
    setupPacketHandler(SSH_MSG_CHANNEL_CLOSE, channelEnd, [cm, &p] { cm->handleChannelClose(p); });
    setupPacketHandler(SSH_MSG_CHANNEL_REQUEST, established, [cm, &p] { cm->handleChannelRequest(p); });
    setupPacketHandler(SSH_MSG_CHANNEL_SUCCESS, established, [cm, &p] { cm->handleChannelSuccess(p); });
    setupPacketHandler(SSH_MSG_CHANNEL_FAILURE, established, [cm, &p] { cm->handleChannelFailure(p); });
}

SshConnection::State SshConnectionPrivate::state() const
{
    switch (m_state) {
    case SocketUnconnected:
        return SshConnection::Unconnected;
    case ConnectionEstablished:
        return SshConnection::Connected;
    // Everything between the two ends counts as connecting, the login included: UserAuthRequested,
    // for example, is reported as Connecting although the TCP connection is up.
    default:
        return SshConnection::Connecting;
    }
}

SshConnectionInfo SshConnectionPrivate::connectionInfo() const
{
    // Outside an established connection the caller gets a default SshConnectionInfo, with null
    // addresses and both ports 0.
    SSH_SOFT_ASSERT(m_state == ConnectionEstablished, SshConnectionFile, return SshConnectionInfo());
    SshConnectionInfo info;
    info.localAddress = m_socket->localAddress();
    info.localPort = m_socket->localPort();
    info.peerAddress = m_socket->peerAddress();
    info.peerPort = m_socket->peerPort();
    return info;
}

QByteArray SshConnectionPrivate::userNameUtf8() const
{
    return m_connParams.userName().toUtf8();
}

QByteArray SshConnectionPrivate::passwordUtf8() const
{
    return m_connParams.password().toUtf8();
}

void SshConnectionPrivate::connectToHost()
{
    SSH_SOFT_ASSERT(m_state == SocketUnconnected, SshConnectionFile, return);

    // What an earlier attempt left behind is dropped, so that the same engine can connect again.
    // m_hostFingerprint and m_hostKey are not among it: they keep the last key seen until another
    // key exchange reply brings one.
    m_incomingData.clear();
    m_incomingPacket.reset();
    m_sendFacility.reset();
    m_error = SshErrorNone;
    m_errorString.clear();
    m_ignoreNextPacket = false;
    m_serverId.clear();
    m_serverIdReader.reset();
    m_agentSignature.clear();
    m_agentKeysUpToDate = false;
    m_pendingKeyChecks.clear();
    m_keyAlgorithmAttempts.clear();
    m_agentKeyToUse.clear();
    m_agentAlgorithmToUse.clear();
    m_keyExchange.reset();
    m_keyExchangeState = NoKeyExchange;

    if (m_connParams.authenticationType == AuthAgent) {
        if (!SshAgent::errorText().isEmpty()) {
            // The engine is still SocketUnconnected here, and closeConnection() does nothing in
            // that state, so failures before the socket is used set the error and emit the signal
            // themselves. The state stays unconnected and the caller may try again.
            m_error = SshErrorAgent;
            m_errorString = SshAgent::errorText();
            emit error(m_error);
            return;
        }
        SshAgent *agent = SshAgent::sharedAgent();
        connect(agent, &SshAgent::errorOccurred, this, &SshConnectionPrivate::handleAgentError);
        connect(agent, &SshAgent::keysUpdated, this, &SshConnectionPrivate::handleAgentKeysUpdated);
        // keysUpdated is connected before the refresh, so that an early answer is not missed. It
        // then only sets m_agentKeysUpToDate, which handleServiceAcceptPacket() looks at once the
        // server is ready for the login.
        SshAgent::refreshKeyList();
        connect(agent, &SshAgent::signatureAvailable, this,
                &SshConnectionPrivate::handleAgentSignature);
    } else if (m_connParams.authenticationType == AuthKeyFile) {
        try {
            loadPrivateKeyFile();
        } catch (const SshClientException &ex) {
            m_error = ex.error();
            m_errorString = ex.errorString();
            emit error(m_error);
            return;
        }
    }

    // These connections are made for each attempt and removed by closeConnection(). If they
    // outlived the close, a second connectToHost() would make every handler run twice for each
    // signal.
    connect(m_socket, &QAbstractSocket::connected, this,
            &SshConnectionPrivate::handleSocketConnected);
    connect(m_socket, &QIODevice::readyRead, this, &SshConnectionPrivate::handleIncomingData);
    connect(m_socket, &QAbstractSocket::errorOccurred, this,
            &SshConnectionPrivate::handleSocketError);
    connect(m_socket, &QAbstractSocket::disconnected, this,
            &SshConnectionPrivate::handleSocketDisconnected);
    connect(&m_timeoutTimer, &QTimer::timeout, this, &SshConnectionPrivate::handleTimeout);
    // The state changes before the socket starts, because closeConnection() ignores an unconnected
    // engine and an immediate socket error would be lost.
    m_state = SocketConnecting;
    m_keyExchangeState = NoKeyExchange;
    // One time limit covers the whole way from here to the accepted login: the packets in between
    // do not restart it, and handleUserAuthSuccessPacket() stops it. Waiting for the agent's keys
    // counts against it too.
    m_timeoutTimer.start();
    if (m_socket->state() != QAbstractSocket::UnconnectedState)
        m_socket->abort();
    m_socket->connectToHost(m_connParams.host(), m_connParams.port());
}

void SshConnectionPrivate::loadPrivateKeyFile()
{
    if (m_connParams.privateKeyFile.isEmpty())
        throw SshClientException(SshErrorKeyFile, tr("No private key file given."));
    QFile keyFile(m_connParams.privateKeyFile);
    if (!keyFile.open(QIODevice::ReadOnly)) {
        throw SshClientException(SshErrorKeyFile,
                                 tr("Private key file error: %1").arg(keyFile.errorString()));
    }
    // The key file's text is overwritten with zeros once it has been parsed, on success as on both
    // kinds of failure below. A new way out of this function has to do the same.
    QByteArray contents = keyFile.readAll();
    try {
        m_sendFacility.createAuthenticationKey(contents, QDir::toNativeSeparators(m_connParams.privateKeyFile));
    } catch (const SshClientException &) {
        contents.fill('\0');
        throw;
    } catch (const std::exception &e) {
        contents.fill('\0');
        // connectToHost() catches SshClientException alone, so errors of the crypto library are
        // turned into one here. An SshClientException from the parser passes unchanged above and
        // keeps its own code and text.
        throw SshClientException(SshErrorKeyFile,
                                 tr("Decoding of private key file failed: %1")
                                     .arg(QString::fromLocal8Bit(e.what())));
    }
    contents.fill('\0');
}

void SshConnectionPrivate::handleSocketConnected()
{
    m_state = SocketConnected;
    // The socket takes options once it is connected: set before, they would
    // be lost.
    if (m_connParams.options & SshLowDelay)
        m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    if (m_socket->isValid() && m_socket->state() == QAbstractSocket::ConnectedState)
        m_socket->write(ClientId);
}

void SshConnectionPrivate::handleIncomingData()
{
    if (m_state == SocketUnconnected || !m_socket->isValid()
        || m_socket->state() != QAbstractSocket::ConnectedState)
        return;

    // Data came: a pause of the socket's reading ends here.
    m_readPause.end();
    try {
        if (m_serverId.isEmpty()) {
            // Until the server's identification is complete, bytes gather in m_incomingData, and
            // an incomplete one waits here for the next readyRead. Packets may follow the
            // identification in the same read; they stay in this buffer and are handled first
            // below.
            m_incomingData += m_socket->readAll();
            handleServerId();
            if (m_serverId.isEmpty())
                return;
        }
        // The socket's bytes are read straight into the packet they belong to,
        // a part of at most ReadSize at a time; the bytes that came with the
        // server's identification are taken from the connection's buffer by
        // offset first.
        for (;;) {
            if (m_state == SocketUnconnected)
                break;
            // What channels send meanwhile may wait for the end of the part,
            // to leave in few packets.
            struct Handling
            {
                explicit Handling(SshSendFacility &f) : facility(f) { facility.setHandlingIncoming(true); }
                // A destructor resets the flag, so it is cleared as well when a packet handler
                // throws out of the block.
                ~Handling() { facility.setHandlingIncoming(false); }
                SshSendFacility &facility;
            };
            int offset = 0;
            qint64 read = 0;
            {
                const Handling handling(m_sendFacility);
                if (!m_incomingData.isEmpty()) {
                    m_incomingPacket.consumeData(m_incomingData, &offset);
                    while (m_incomingPacket.isComplete()) {
                        handleCurrentPacket();
                        m_incomingPacket.clear();
                        m_incomingPacket.consumeData(m_incomingData, &offset);
                    }
                } else {
                    // The budget limits how much one round takes from the socket, so that under a
                    // steady stream flushQueuedData() below still gets its turn between rounds.
                    qint64 budget = ReadSize;
                    while (budget > 0 && m_state != SocketUnconnected) {
                        const qint64 n = m_incomingPacket.readFrom(*m_socket, &budget);
                        read += n;
                        // Either the socket has no more bytes or the budget is used up in the
                        // middle of a packet. The part already read stays in m_incomingPacket, and
                        // the next round or the next readyRead continues it.
                        if (!m_incomingPacket.isComplete())
                            break;
                        handleCurrentPacket();
                        m_incomingPacket.clear();
                    }
                }
            }
            // This has to come after the block above, whose end clears the handling flag. A
            // handler may have closed the connection, and then nothing may be sent.
            if (m_state != SocketUnconnected)
                m_channelManager->flushQueuedData();
            if (!m_incomingData.isEmpty()) {
                if (offset >= m_incomingData.size())
                    m_incomingData.clear();
                else
                    m_incomingData.remove(0, offset);
            } else if (read == 0) {
                // The loop ends only when a round found nothing in the socket. After a round on
                // the buffer it goes on, because bytes already waiting in the socket would not
                // raise another readyRead.
                break;
            }
        }
        // An upload waits for the server's window: its adjusts are read
        // after a short pause, several at once (sshreadpause.h).
        if (m_state == ConnectionEstablished && (m_connParams.options & SshNoProxy)
            && m_channelManager->waitsForWindow(SshReadPause::MinWindowHeld))
            m_readPause.start(m_socket);
    } catch (const SshHostKeyException &e) {
        // Packet handlers report fatal conditions by throwing, and the clauses here turn that into
        // one close. Faults of the server carry a disconnect reason for it; local failures tell it
        // only that the application ended the connection. std::exception has to stay last, as it
        // would catch the types derived from it.
        closeConnection(e.reason(), SshErrorHostKey, e.message(), e.userText());
    } catch (const SshServerException &e) {
        closeConnection(e.reason(), SshErrorProtocol, e.message(),
                        tr("SSH Protocol error: %1").arg(e.userText()));
    } catch (const SshClientException &e) {
        closeConnection(SSH_DISCONNECT_BY_APPLICATION, e.error(), QByteArray(), e.errorString());
    } catch (const SshPacketParseException &) {
        closeConnection(SSH_DISCONNECT_PROTOCOL_ERROR, SshErrorProtocol,
                        "Server sent invalid packet.",
                        tr("SSH Protocol error: %1").arg(tr("Server sent invalid packet.")));
    } catch (const std::exception &e) {
        closeConnection(SSH_DISCONNECT_BY_APPLICATION, SshErrorInternal, QByteArray(),
                        tr("Botan library exception: %1").arg(QString::fromLocal8Bit(e.what())));
    }
}

void SshConnectionPrivate::handleServerId()
{
    if (!m_serverIdReader.consume(m_incomingData))
        return;
    // From here on m_serverId is set, which switches handleIncomingData() from collecting text to
    // reading packets. The client's KEXINIT leaves without waiting for the server's; KexInitSent
    // tells handleKeyExchangeInitPacket() not to send a second one.
    m_serverId = m_serverIdReader.identification();
    m_keyExchange.reset(new SshKeyExchange(m_connParams, m_sendFacility));
    m_keyExchange->sendClientKexInit(m_serverId);
    m_keyExchangeState = KexInitSent;
}

void SshConnectionPrivate::handleCurrentPacket()
{
    // Set when the server sent a guessed key exchange packet that does not fit the algorithms
    // agreed on. The packet is dropped before its type is looked up, since its handler would take
    // it for the real one.
    if (m_ignoreNextPacket) {
        m_ignoreNextPacket = false;
        return;
    }
    const int type = int(m_incomingPacket.type());
    const auto it = m_packetHandlers.constFind(type);
    if (it == m_packetHandlers.constEnd()) {
        // An unknown type is no error in SSH: the answer names the packet's sequence number and
        // the connection goes on. A known type in the wrong state, by contrast, ends it.
        m_sendFacility.sendUnimplementedPacket(m_incomingPacket.sequenceNumber());
        return;
    }
    if (!it->states.contains(m_state))
        throwUnexpectedPacket(type);
    it->handler();
}

void SshConnectionPrivate::throwUnexpectedPacket(int type) const
{
    throw SshServerException(SSH_DISCONNECT_PROTOCOL_ERROR, "Unexpected packet.",
                             tr("Unexpected packet of type %1.").arg(type));
}

void SshConnectionPrivate::handleKeyExchangeInitPacket()
{
    if (m_keyExchangeState != NoKeyExchange && m_keyExchangeState != KexInitSent)
        throwUnexpectedPacket(SSH_MSG_KEXINIT);
    // In the first exchange the client's KEXINIT is already out and the state is KexInitSent.
    // NoKeyExchange means the server starts a new exchange on a running connection, so a fresh
    // object is made and the client's own KEXINIT is sent before the server's is evaluated.
    if (m_keyExchangeState == NoKeyExchange) {
        m_keyExchange.reset(new SshKeyExchange(m_connParams, m_sendFacility));
        m_keyExchange->sendClientKexInit(m_serverId);
    }
    m_ignoreNextPacket = m_keyExchange->handleServerKexInit(m_incomingPacket);
    m_keyExchangeState = KexInitReceived;
}

void SshConnectionPrivate::takeHostKeyFromKeyExchange()
{
    // The fingerprint is empty if the reply failed before its key was read. The key of an earlier
    // exchange is then kept and not overwritten with nothing.
    if (!m_keyExchange->serverKeyFingerprint().isEmpty()) {
        m_hostFingerprint = m_keyExchange->serverKeyFingerprint();
        m_hostKey = m_keyExchange->serverHostKey();
    }
}

void SshConnectionPrivate::handleKeyExchangeReplyPacket()
{
    if (m_keyExchangeState != KexInitReceived)
        throwUnexpectedPacket(SSH_MSG_KEXDH_REPLY);
    try {
        m_keyExchange->handleKexReply(m_incomingPacket, ClientId.left(ClientId.size() - 2));
    } catch (...) {
        // A refused host key arrives here as an exception. Its key is taken over before the
        // exception goes on, so that the owner can show it to the user and store it if it is
        // accepted.
        takeHostKeyFromKeyExchange();
        throw;
    }
    takeHostKeyFromKeyExchange();
    // Only the sending side changes keys here. The server's packets remain under the old keys
    // until its NEWKEYS arrives, so the receiving side changes in handleNewKeysPacket(); changing
    // both at once would make the packets in between unreadable.
    m_sendFacility.recreateKeys(m_keyExchange->outcome());
    m_keyExchangeState = NewKeysSent;
}

void SshConnectionPrivate::handleNewKeysPacket()
{
    if (m_keyExchangeState != NewKeysSent)
        throwUnexpectedPacket(SSH_MSG_NEWKEYS);
    m_incomingPacket.recreateKeys(m_keyExchange->outcome());
    // The outcome belongs to the exchange object, so the object may go only after the receiving
    // keys have been made from it.
    m_keyExchange.reset();
    m_keyExchangeState = NoKeyExchange;
    // The server answered: a reply timer the exchange held (no probe is
    // out) stops. During the login it runs on.
    if (m_state == ConnectionEstablished && m_lastInvalidMsgSeqNr == ~quint64(0))
        m_timeoutTimer.stop();
    // Only the first exchange leads on to the login. After a later one m_state is
    // ConnectionEstablished and stays so, and the channels carry on under the new keys.
    if (m_state == SocketConnected) {
        m_sendFacility.sendServiceRequestPacket();
        m_state = UserAuthServiceRequested;
    }
}

void SshConnectionPrivate::handleServiceAcceptPacket()
{
    m_passwordAnswered = false;
    switch (m_connParams.authenticationType) {
    case AuthPasswordThenKeyboardInteractive:
        // The combined method begins with the plain password. handleUserAuthFailurePacket() sets
        // this flag when it falls back to the keyboard-interactive method, which also changes how
        // message 60 is read.
        m_triedAllPasswordBasedMethods = false;
        Q_FALLTHROUGH();
    case AuthPassword:
        m_sendFacility.sendPasswordAuthPacket(userNameUtf8(), SshAlgorithmLists::ServiceConnection,
                                              passwordUtf8());
        break;
    case AuthKeyboardInteractive:
        m_sendFacility.sendKeyboardInteractiveAuthPacket(userNameUtf8(),
                                                         SshAlgorithmLists::ServiceConnection);
        break;
    case AuthKeyFile:
        sendAuthRequest();
        break;
    case AuthAgent:
        // There are three cases: keys are at hand and are offered now; the refresh is over and
        // brought none, which ends the login; or the refresh is still running, and
        // handleAgentKeysUpdated() goes on from WaitingForAgentKeys.
        if (!SshAgent::keyBlobs().isEmpty()) {
            m_state = UserAuthRequested;
            queryAgentKeys();
            return;
        }
        if (m_agentKeysUpToDate)
            throw SshClientException(SshErrorAuthentication, tr("ssh-agent has no keys."));
        qCDebugSsh("agent has no keys yet, waiting");
        m_state = WaitingForAgentKeys;
        return;
    }
    m_state = UserAuthRequested;
}

void SshConnectionPrivate::handleUserAuthMessage60()
{
    // SSH gives number 60 a different meaning in each login method: a password change request, a
    // keyboard-interactive prompt or the acceptance of a public key. The method in use decides,
    // and for the combined one how far it has come.
    switch (m_connParams.authenticationType) {
    case AuthPassword:
        handlePasswordChangePacket();
        return;
    case AuthPasswordThenKeyboardInteractive:
        if (m_triedAllPasswordBasedMethods)
            handleUserAuthInfoRequestPacket();
        else
            handlePasswordChangePacket();
        return;
    case AuthKeyboardInteractive:
        handleUserAuthInfoRequestPacket();
        return;
    case AuthKeyFile:
    case AuthAgent:
        handlePkOkPacket();
        return;
    }
}

void SshConnectionPrivate::handlePasswordChangePacket()
{
    throw SshClientException(SshErrorAuthentication, tr("Password expired."));
}

void SshConnectionPrivate::handleUserAuthInfoRequestPacket()
{
    const SshUserAuthInfoRequestPacket request = m_incomingPacket.extractUserAuthInfoRequest();
    // Servers may send a request without prompts, often as the last step of an exchange. It still
    // needs a response, with zero answers, or the server would wait.
    if (request.prompts.isEmpty()) {
        m_sendFacility.sendInfoResponsePacket(QStringList());
        return;
    }
    // The password goes only to the one hidden prompt of an exchange.
    if (request.prompts.size() == 1 && !request.echos.value(0) && !m_passwordAnswered) {
        // A second hidden prompt in the same login, such as one for a one-time code, finds the
        // flag set and ends in the exception below. Without it the password would be sent again as
        // the answer to a different question.
        m_passwordAnswered = true;
        m_sendFacility.sendInfoResponsePacket(QStringList(m_connParams.password()));
        return;
    }
    throw SshClientException(SshErrorAuthentication,
                             tr("Server asked for more than the password: %1")
                                 .arg(request.prompts.join(QLatin1String("; "))));
}

void SshConnectionPrivate::handlePkOkPacket()
{
    const SshUserAuthPkOkPacket msg = m_incomingPacket.extractUserAuthPkOk();
    qCDebugSsh("server accepted key of type %s", msg.algoName.constData());
    if (m_pendingKeyChecks.isEmpty()) {
        throw SshServerException(SSH_DISCONNECT_PROTOCOL_ERROR, "Unexpected packet",
                                 tr("Server sent unexpected SSH_MSG_USERAUTH_PK_OK packet."));
    }
    // The server answers queries in the order they were sent, so this reply belongs to the first
    // pending key. The comparison below catches a server that answers out of turn.
    const QByteArray key = m_pendingKeyChecks.takeFirst();
    if (key != msg.keyBlob) {
        throw SshServerException(SSH_DISCONNECT_PROTOCOL_ERROR, "Unexpected packet content",
                                 tr("Server sent unexpected key in SSH_MSG_USERAUTH_PK_OK packet."));
    }
    const uint token = m_sendFacility.agentToken();
    // The first accepted key is the one used. Later acceptances were already under way, since all
    // keys are asked about at once, and only their signing data has to be dropped.
    if (!m_agentKeyToUse.isEmpty()) {
        qCDebugSsh("another key has already been accepted, ignoring this one");
        SshAgent::discardSigningData(key, token);
        return;
    }
    m_agentKeyToUse = key;
    // The number of refusals so far is the index of the algorithm just accepted: with candidates A
    // and B and one refusal, index 1 picks B. The login request has to name the same algorithm as
    // the accepted query.
    m_agentAlgorithmToUse = agentKeyAlgorithms(key).value(m_keyAlgorithmAttempts.value(key));
    qCDebugSsh("requesting signature from agent");
    SshAgent::requestSignatureFor(key, token);
}

void SshConnectionPrivate::handleUserAuthFailurePacket()
{
    // A failure has two meanings. With no query pending it refuses a real login attempt; otherwise
    // it answers the oldest query about an agent key, and other keys may still succeed.
    if (m_pendingKeyChecks.isEmpty()) {
        if (m_connParams.authenticationType == AuthPasswordThenKeyboardInteractive
            && !m_triedAllPasswordBasedMethods) {
            m_triedAllPasswordBasedMethods = true;
            m_passwordAnswered = false;
            m_sendFacility.sendKeyboardInteractiveAuthPacket(userNameUtf8(),
                                                             SshAlgorithmLists::ServiceConnection);
            return;
        }
        // The server may name signature algorithms it does not take from
        // users: the key file's RSA key tries the next one.
        if (m_connParams.authenticationType == AuthKeyFile
            && m_sendFacility.encrypter().tryNextAuthenticationAlgorithm()) {
            qCDebugSsh("server refused the key's signature, trying %s",
                       m_sendFacility.encrypter().authenticationAlgorithmName().constData());
            sendAuthRequest();
            return;
        }
        const bool keyMethod = m_connParams.authenticationType == AuthKeyFile
            || m_connParams.authenticationType == AuthAgent;
        throw SshClientException(SshErrorAuthentication,
                                 keyMethod ? tr("Server rejected key.")
                                           : tr("Server rejected password."));
    }
    const QByteArray key = m_pendingKeyChecks.takeFirst();
    SshAgent::discardSigningData(key, m_sendFacility.agentToken());
    // Asked again under the next algorithm, unless another key is taken
    // already: after its login the server answers no more requests.
    const int next = m_keyAlgorithmAttempts.value(key) + 1;
    const QList<QByteArray> algorithms = agentKeyAlgorithms(key);
    if (next < algorithms.size() && m_agentKeyToUse.isEmpty()) {
        qCDebugSsh("server refused an agent key under %s, asking again under %s",
                   algorithms.at(next - 1).constData(), algorithms.at(next).constData());
        m_keyAlgorithmAttempts.insert(key, next);
        m_sendFacility.sendPublicKeyQueryPacket(userNameUtf8(), SshAlgorithmLists::ServiceConnection,
                                                key, algorithms.at(next));
        // The key goes to the end of the list because its new query was sent last. With K1 and K2
        // pending and K1 refused, the list becomes K2, K1, which is the order of the answers to
        // come.
        m_pendingKeyChecks << key;
        return;
    }
    qCDebugSsh("server rejected one of the keys supplied by the agent, %d keys remaining",
               m_pendingKeyChecks.size());
    // The login has failed only if no answer is outstanding and no key was accepted. With an
    // accepted key its signature is on the way, and the refusal of the others does not matter.
    if (m_pendingKeyChecks.isEmpty() && m_agentKeyToUse.isEmpty()) {
        throw SshClientException(SshErrorAuthentication,
                                 tr("The server rejected all keys known to the ssh-agent."));
    }
}

void SshConnectionPrivate::handleUserAuthSuccessPacket()
{
    // The state is set before the signal, so that a slot may create channels at once; those calls
    // are refused in any other state.
    m_state = ConnectionEstablished;
    m_timeoutTimer.stop();
    emit connected();
    // The all-ones 64-bit value means that no probe is out. It lies above 4294967295, the largest
    // 32-bit sequence number, so it cannot be mistaken for that of a real packet.
    m_lastInvalidMsgSeqNr = ~quint64(0);
    connect(&m_keepAliveTimer, &QTimer::timeout, this, &SshConnectionPrivate::sendKeepAlive,
            Qt::UniqueConnection);
    m_keepAliveTimer.start();
}

void SshConnectionPrivate::handleUserAuthBannerPacket()
{
    emit dataAvailable(m_incomingPacket.extractUserAuthBanner().message);
}

void SshConnectionPrivate::handleGlobalRequest()
{
    bool wantReply = false;
    try {
        const QByteArray payload = m_incomingPacket.payload();
        // Byte 0 is the message type, so the request's name starts at 1. A name of 10 bytes takes
        // 4 for its length and 10 for its text, which leaves the offset at 15, where the
        // want-reply byte is.
        quint32 offset = 1;
        SshPacketParser::readString(payload, &offset);
        wantReply = SshPacketParser::readBool(payload, &offset);
    } catch (const SshPacketParseException &) {
        throw SSH_SERVER_EXCEPTION(SSH_DISCONNECT_PROTOCOL_ERROR,
                                   "Invalid SSH_MSG_GLOBAL_REQUEST.");
    }
    // No global request is supported, so each one that wants a reply is refused and the others are
    // passed over. An unasked reply would upset the server's matching of replies to requests,
    // which goes by order alone.
    if (wantReply)
        m_sendFacility.sendRequestFailurePacket();
}

void SshConnectionPrivate::handleDebugPacket()
{
    const SshDebug msg = m_incomingPacket.extractDebug();
    if (msg.display)
        emit dataAvailable(msg.message);
}

void SshConnectionPrivate::handleUnimplementedPacket()
{
    const quint32 seqNr = m_incomingPacket.extractUnimplementedSeqNr();
    // The only expected message of this kind is the answer to the current probe. It stops the
    // reply timer and starts the next ten seconds; one with another number, or with no probe out,
    // ends the connection.
    if (seqNr != m_lastInvalidMsgSeqNr) {
        throw SshServerException(SSH_DISCONNECT_PROTOCOL_ERROR, "Unexpected packet",
                                 tr("The server sent an unexpected SSH packet of type "
                                    "SSH_MSG_UNIMPLEMENTED."));
    }
    m_lastInvalidMsgSeqNr = ~quint64(0);
    m_timeoutTimer.stop();
    m_keepAliveTimer.start();
}

void SshConnectionPrivate::handleDisconnect()
{
    const SshDisconnect msg = m_incomingPacket.extractDisconnect();
    throw SshServerException(SSH_DISCONNECT_CONNECTION_LOST, QByteArray(),
                             tr("Server closed connection: %1").arg(msg.description));
}

void SshConnectionPrivate::sendKeepAlive()
{
    if (m_keyExchangeState != NoKeyExchange) {
        // No probe may go while keys are exchanged; the exchange itself
        // waits for the server's answers, as long as a probe would.
        if (!m_timeoutTimer.isActive())
            m_timeoutTimer.start();
        m_keepAliveTimer.start();
        return;
    }
    // Noted before the send, which moves the counter on: the server's UNIMPLEMENTED will quote
    // this number. With a limit of 30 s a silent server is given up about 40 s after the last
    // answer, 10 s of rest and 30 s of waiting.
    m_lastInvalidMsgSeqNr = m_sendFacility.clientSequenceNumber();
    // This runs from a timer, outside the catch clauses of handleIncomingData(), so it has to turn
    // exceptions into a close itself.
    try {
        m_sendFacility.sendInvalidPacket();
    } catch (const std::exception &e) {
        closeConnection(SSH_DISCONNECT_BY_APPLICATION, SshErrorInternal, QByteArray(),
                        tr("Botan library exception: %1").arg(QString::fromLocal8Bit(e.what())));
        return;
    }
    m_timeoutTimer.start();
}

void SshConnectionPrivate::queryAgentKeys()
{
    const QList<QByteArray> keys = SshAgent::keyBlobs();
    // handleAgentKeysUpdated() comes here without looking at the list, so a refresh that brought
    // no keys ends the login at this point.
    if (keys.isEmpty())
        throw SshClientException(SshErrorAuthentication, tr("ssh-agent has no keys."));
    qCDebugSsh("trying authentication with %d public keys received from agent", keys.size());
    // All queries leave at once, without waiting for answers. Each key is appended right after its
    // query, because the replies are matched to m_pendingKeyChecks by order.
    for (const QByteArray &key : keys) {
        m_keyAlgorithmAttempts.insert(key, 0);
        m_sendFacility.sendPublicKeyQueryPacket(userNameUtf8(), SshAlgorithmLists::ServiceConnection,
                                                key, agentKeyAlgorithms(key).first());
        m_pendingKeyChecks << key;
    }
}

QList<QByteArray> SshConnectionPrivate::agentKeyAlgorithms(const QByteArray &key) const
{
    QByteArray type;
    try {
        // A public key blob begins with its type as a string. One type may allow several signature
        // algorithms, as RSA does, and the server's announced list takes part in the choice.
        type = SshPacketParser::readString(key, 0u);
    } catch (const SshPacketParseException &) {
        return {SshAlgorithmLists::signatureAlgorithmOfKeyBlob(key)}; // fails as ever
    }
    return SshAlgorithmLists::signatureAlgorithmsOfKeyType(
        type, m_sendFacility.encrypter().serverSignatureAlgorithms());
}

void SshConnectionPrivate::sendAuthRequest()
{
    qCDebugSsh("sending actual authentication request");
    if (m_connParams.authenticationType == AuthAgent) {
        // The signature is here and nothing more is needed from the agent. Dropping its signals
        // keeps a later agent error from closing a connection that no longer depends on it.
        disconnectFromAgent();
        m_sendFacility.sendPublicKeyAuthPacket(userNameUtf8(), SshAlgorithmLists::ServiceConnection,
                                               m_agentKeyToUse, m_agentSignature, m_agentAlgorithmToUse);
    } else {
        // The key is left empty because loadPrivateKeyFile() has already given it to the send
        // facility. This branch also serves the retries under another signature algorithm.
        m_sendFacility.sendPublicKeyAuthPacket(userNameUtf8(), SshAlgorithmLists::ServiceConnection,
                                               QByteArray(), QByteArray());
    }
}

void SshConnectionPrivate::handleAgentError()
{
    closeConnection(SSH_DISCONNECT_BY_APPLICATION, SshErrorAgent, QByteArray(),
                    SshAgent::errorText());
}

void SshConnectionPrivate::handleAgentKeysUpdated()
{
    // Set before the state is looked at: if the refresh ends while keys are still being exchanged,
    // nothing waits yet, and the flag later tells handleServiceAcceptPacket() that an empty list
    // is final.
    m_agentKeysUpToDate = true;
    if (m_state != WaitingForAgentKeys)
        return;
    m_state = UserAuthRequested;
    try {
        queryAgentKeys();
    } catch (const SshClientException &e) {
        closeConnection(SSH_DISCONNECT_BY_APPLICATION, e.error(), QByteArray(), e.errorString());
    } catch (const std::exception &e) {
        closeConnection(SSH_DISCONNECT_BY_APPLICATION, SshErrorInternal, QByteArray(),
                        tr("Botan library exception: %1").arg(QString::fromLocal8Bit(e.what())));
    }
}

void SshConnectionPrivate::handleAgentSignature(const QByteArray &key, const QByteArray &signature,
                                                uint token)
{
    // The agent object is shared, and its signal reaches every connection that listens. The token
    // passed with the request tells which of them asked for this signature.
    if (token != m_sendFacility.agentToken()) {
        qCDebugSsh("signature is for different connection, ignoring");
        return;
    }
    SSH_SOFT_ASSERT(key == m_agentKeyToUse, SshConnectionFile, {});
    m_agentSignature = signature;
    try {
        sendAuthRequest();
    } catch (const std::exception &e) {
        closeConnection(SSH_DISCONNECT_BY_APPLICATION, SshErrorInternal, QByteArray(),
                        tr("Botan library exception: %1").arg(QString::fromLocal8Bit(e.what())));
    }
}

void SshConnectionPrivate::disconnectFromAgent()
{
    // sharedAgent() is touched only when the login uses the agent, so that other connections do
    // not ask for it merely to disconnect.
    if (m_connParams.authenticationType == AuthAgent)
        disconnect(SshAgent::sharedAgent(), nullptr, this, nullptr);
}

void SshConnectionPrivate::handleSocketError()
{
    if (m_error != SshErrorNone)
        return;
    closeConnection(SSH_DISCONNECT_CONNECTION_LOST, SshErrorSocket, "Network error",
                    m_socket->errorString());
}

void SshConnectionPrivate::handleSocketDisconnected()
{
    // Only a close from the other side comes here. closeConnection() cuts the socket's signals
    // before it disconnects the socket, so a close made on this side does not report itself as
    // unexpected.
    closeConnection(SSH_DISCONNECT_CONNECTION_LOST, SshErrorClosedByServer,
                    "Connection closed unexpectedly.", tr("Connection closed unexpectedly."));
}

void SshConnectionPrivate::handleTimeout()
{
    const QString text = m_state == WaitingForAgentKeys
        ? tr("Timeout waiting for keys from ssh-agent.")
        : tr("Timeout waiting for reply from server.");
    // The channels' work ends with the reason: the server left a probe of
    // the connection unanswered for the whole time-out.
    m_channelsLostReason = m_state == ConnectionEstablished
        ? tr("the server sent no answer within %1 s.").arg(m_connParams.timeout)
        : QString();
    closeConnection(SSH_DISCONNECT_BY_APPLICATION, SshErrorTimeout, QByteArray(), text);
}

void SshConnectionPrivate::closeConnection(quint32 reason, SshError error,
                                           const QByteArray &serverErrorString,
                                           const QString &userErrorString)
{
    // The first reason wins: a later failure, often a consequence of the first, must not replace
    // the error the user is shown. Calls on an unconnected engine end here too.
    if (m_state == SocketUnconnected || m_error != SshErrorNone)
        return;

    m_error = error;
    m_errorString = userErrorString;
    m_readPause.end();
    m_timeoutTimer.stop();
    // All signals are cut before anything is closed. The steps below make the socket report its
    // own end, which would otherwise come back into this function as a new failure.
    disconnect(m_socket, nullptr, this, nullptr);
    disconnect(&m_timeoutTimer, nullptr, this, nullptr);
    m_keepAliveTimer.stop();
    disconnect(&m_keepAliveTimer, nullptr, this, nullptr);
    disconnectFromAgent();
    try {
        // Copied and cleared before use, so that a later close for another reason does not give
        // the channels this text.
        const QString lostReason = m_channelsLostReason;
        m_channelsLostReason.clear();
        m_channelManager->closeAllChannels(SshChannelManager::CloseAndReset, lostReason);
        // Before the first key exchange there are no keys to send under, and the disconnect
        // message is left out. Whatever is thrown in this block is dropped, since the signals and
        // the socket's shutdown below must still happen.
        if (m_sendFacility.encrypter().hasKeys())
            m_sendFacility.sendDisconnectPacket(reason, serverErrorString);
    } catch (...) {
    }
    if (error != SshErrorNone)
        emit this->error(error);
    // A failed login gives error() alone, a close by the application disconnected() alone, and the
    // loss of an established connection both, error() first.
    if (m_state == ConnectionEstablished)
        emit disconnected();
    if (m_socket->isValid() && m_socket->state() == QAbstractSocket::ConnectedState) {
        // What the channels sent last (the end of an SFTP session's
        // temporary files) leaves now: the connection may be deleted
        // before the event loop would write it.
        m_socket->flush();
        m_socket->disconnectFromHost();
    }
    // The state changes last, because the test for disconnected() above needs the old one. Slots
    // connected directly to the engine still see the old state; users of SshConnection, served
    // through queued signals, see the new one.
    m_state = SocketUnconnected;
    m_keyExchange.reset();
}

} // namespace Internal
} // namespace Ssh
