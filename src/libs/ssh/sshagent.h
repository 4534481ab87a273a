// The client side of the SSH agent protocol: lists the keys that the user's
// agent (SSH_AUTH_SOCK) holds and has it sign authentication data. One agent
// object per process, created on first use in the thread that first uses it.
// An error is final for the process.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QLocalSocket>
#include <QObject>
#include <QPair>

namespace Ssh {
namespace Internal {

class SshAgent : public QObject
{
    Q_OBJECT
public:
    enum AgentState { AgentUnconnected = 0, AgentConnecting = 1, AgentConnected = 2 };

    // Answers longer than this are a protocol error before they are buffered.
    static const quint32 MaxMessageSize = 256 * 1024;

    static SshAgent *sharedAgent();
    static QList<QByteArray> keyBlobs() { return sharedAgent()->m_keys; }
    static QString errorText() { return sharedAgent()->m_error; }
    static AgentState state() { return sharedAgent()->m_state; }
    static void refreshKeyList() { sharedAgent()->refreshKeys(); }
    static void storeSigningData(const QByteArray &key, const QByteArray &data, uint token);
    static void discardSigningData(const QByteArray &key, uint token);
    static void requestSignatureFor(const QByteArray &key, uint token);

    ~SshAgent() override;

    // Readers of the agent's answers (message number included); they throw
    // SshPacketParseException on a malformed message.
    static QList<QByteArray> parseIdentitiesAnswer(const QByteArray &message);
    static QByteArray parseSignResponse(const QByteArray &message);

signals:
    void errorOccurred();
    void keysUpdated();
    // The signature is empty when the agent refused to sign.
    void signatureAvailable(const QByteArray &key, const QByteArray &signature, uint token);

private:
    struct AgentPacket
    {
        quint32 size = 0;
        QByteArray data;
        bool isComplete() const { return size != 0 && quint32(data.size()) == size; }
        void invalidate() { size = 0; data.clear(); }
    };

    struct Request
    {
        QByteArray key;
        QByteArray dataToSign;
        uint token = 0;
        bool isKeysRequest() const { return key.isEmpty(); }
        bool isSignatureRequest() const { return !key.isEmpty(); }
    };

    SshAgent();
    void connectToServer();
    void refreshKeys();
    void requestSignature(const QByteArray &key, uint token);
    void sendNextRequest();
    void handleConnected();
    void handleDisconnected();
    void handleSocketError();
    void handleIncomingData();
    void handleIncomingPacket();
    void handleIdentitiesPacket();
    void handleSignaturePacket();
    void setFailed(const QString &message);

    AgentState m_state = AgentUnconnected;
    QString m_error;
    QList<QByteArray> m_keys;
    QHash<QPair<QByteArray, uint>, QByteArray> m_dataToSign;
    QLocalSocket m_agentSocket;
    QByteArray m_incomingData;
    AgentPacket m_incomingPacket;
    AgentPacket m_outgoingPacket;
    QList<Request> m_pendingRequests;
};

} // namespace Internal
} // namespace Ssh
