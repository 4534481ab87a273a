// The protocol engine behind one SshConnection: owns the socket, reads the
// server's identification, dispatches every server packet by message number
// and state, drives the key exchanges, logs in, keeps the connection alive,
// guards each wait with a reply timer and ends the connection in one place.
#pragma once

#include "sshconnection.h"
#include "sshincomingpacket.h"
#include "sshreadpause.h"
#include "sshsendfacility.h"
#include "sshserveridentification.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QTcpSocket>
#include <QTimer>

#include <functional>
#include <memory>

namespace Ssh {
namespace Internal {

class SshChannelManager;
class SshKeyExchange;

enum SshStateInternal {
    SocketUnconnected = 0, // Idle
    SocketConnecting = 1,  // TcpConnecting
    SocketConnected = 2,   // TransportSetup
    UserAuthServiceRequested = 3,
    WaitingForAgentKeys = 4,
    UserAuthRequested = 5,
    ConnectionEstablished = 6
};

enum SshKeyExchangeState {
    NoKeyExchange = 0,
    KexInitSent = 1,
    KexInitReceived = 2,
    NewKeysSent = 3
};

class SshConnectionPrivate : public QObject
{
    Q_OBJECT
    // Lets the engine tests put it into a login state without a key exchange.
    friend class SshConnectionPrivateTester;

public:
    // The client's identification line, CR LF included.
    static const QByteArray ClientId;

    SshConnectionPrivate(SshConnection *conn, const SshConnectionParameters &serverInfo);
    ~SshConnectionPrivate() override;

    void connectToHost();
    void closeConnection(quint32 reason, SshError error, const QByteArray &serverErrorString,
                         const QString &userErrorString);
    SshConnection::State state() const;
    SshError errorState() const { return m_error; }
    QString errorString() const { return m_errorString; }
    SshConnectionParameters connectionParameters() const { return m_connParams; }
    SshConnectionInfo connectionInfo() const;
    const QByteArray &hostKeyFingerprint() const { return m_hostFingerprint; }
    QByteArray hostKey() const { return m_hostKey; }
    SshChannelManager *channelManager() const { return m_channelManager; }
    SshStateInternal internalState() const { return m_state; }

signals:
    void connected();
    void disconnected();
    void dataAvailable(const QString &message);
    void error(Ssh::SshError);

private:
    struct HandlerInStates
    {
        QList<SshStateInternal> states;
        std::function<void()> handler;
    };

    void handleSocketConnected();
    void handleIncomingData();
    void handleSocketError();
    void handleSocketDisconnected();
    void handleTimeout();
    void sendKeepAlive();

    // The most bytes read from the socket before what the channels send
    // meanwhile leaves.
    static const int ReadSize = 256 * 1024;
    void handleServerId();
    void handleCurrentPacket();
    void handleKeyExchangeInitPacket();
    void handleKeyExchangeReplyPacket();
    void handleNewKeysPacket();
    void handleServiceAcceptPacket();
    void handleUserAuthInfoRequestPacket();
    void handlePasswordChangePacket();
    void handlePkOkPacket();
    void handleUserAuthSuccessPacket();
    void handleUserAuthFailurePacket();
    void handleUserAuthBannerPacket();
    void handleGlobalRequest();
    void handleDebugPacket();
    // The signature algorithms an agent key may log in under, in the order
    // they are tried.
    QList<QByteArray> agentKeyAlgorithms(const QByteArray &key) const;
    void handleUnimplementedPacket();
    void handleDisconnect();
    void handleUserAuthMessage60();

    void loadPrivateKeyFile();
    void queryAgentKeys();
    void sendAuthRequest();
    void handleAgentError();
    void handleAgentKeysUpdated();
    void handleAgentSignature(const QByteArray &key, const QByteArray &signature, uint token);
    void disconnectFromAgent();

    void setupPacketHandlers();
    void setupPacketHandler(int type, const QList<SshStateInternal> &states,
                            const std::function<void()> &handler);
    [[noreturn]] void throwUnexpectedPacket(int type) const;
    void takeHostKeyFromKeyExchange();
    QByteArray userNameUtf8() const;
    QByteArray passwordUtf8() const;

    QHash<int, HandlerInStates> m_packetHandlers;
    QTcpSocket *m_socket;
    SshStateInternal m_state = SocketUnconnected;
    SshKeyExchangeState m_keyExchangeState = NoKeyExchange;
    SshIncomingPacket m_incomingPacket;
    SshSendFacility m_sendFacility;
    SshChannelManager *m_channelManager;
    SshConnectionParameters m_connParams;
    QByteArray m_incomingData;
    SshError m_error = SshErrorNone;
    QString m_errorString;
    std::unique_ptr<SshKeyExchange> m_keyExchange;
    QByteArray m_hostFingerprint;
    QByteArray m_hostKey;
    QTimer m_timeoutTimer;
    QTimer m_keepAliveTimer;
    // What the channels are told when the client ends the connection.
    QString m_channelsLostReason;
    SshReadPause m_readPause{nullptr};
    bool m_ignoreNextPacket = false;
    SshConnection *m_conn;
    quint64 m_lastInvalidMsgSeqNr = ~quint64(0);
    QByteArray m_serverId;
    QByteArray m_agentSignature;
    QList<QByteArray> m_pendingKeyChecks;
    // Which of a key's signature algorithms its current query names.
    QHash<QByteArray, int> m_keyAlgorithmAttempts;
    QByteArray m_agentKeyToUse;
    QByteArray m_agentAlgorithmToUse;
    SshServerIdentification m_serverIdReader;
    bool m_triedAllPasswordBasedMethods = false;
    bool m_agentKeysUpToDate = false;
    bool m_passwordAnswered = false; // keyboard-interactive: the one answered prompt
};

} // namespace Internal
} // namespace Ssh
