// One SSH-2 client connection: a thin front over the protocol engine that
// connects, exchanges keys, checks the host key and logs in, all on the event
// loop of the thread that owns it, and reports through four signals.
#pragma once

#include "sshconnectionparameters.h"
#include "ssherrors.h"

#include <QHostAddress>
#include <QObject>
#include <QSharedPointer>

namespace Ssh {

class SshDirectTcpIpTunnel;
class SftpChannel;
class SshRemoteProcess;
class SshTcpIpForwardServer;

namespace Internal {
class SshConnectionPrivate;
}

struct SshConnectionInfo
{
    QHostAddress localAddress;
    quint16 localPort = 0;
    QHostAddress peerAddress;
    quint16 peerPort = 0;
};

class SshConnection : public QObject
{
    Q_OBJECT
public:
    enum State { Unconnected = 0, Connecting = 1, Connected = 2 };

    explicit SshConnection(const SshConnectionParameters &serverInfo, QObject *parent = nullptr);
    ~SshConnection() override;

    void connectToHost();
    void disconnectFromHost();
    State state() const;
    SshError errorState() const;
    QString errorString() const;
    SshConnectionParameters connectionParameters() const;
    SshConnectionInfo connectionInfo() const;
    // SHA-256 fingerprint text of the host key of the last key exchange
    // reply; also set when the host key check refused the key.
    const QByteArray &hostKeyFingerprint() const;
    // The same key as the host key database stores it (length field and key
    // blob), so that an owner can insert a refused key the user accepted.
    QByteArray hostKey() const;

    // Channels exist only while the connection is established; otherwise
    // these give a null pointer. The channel is not opened yet.
    QSharedPointer<SshRemoteProcess> createRemoteProcess(const QByteArray &command);
    QSharedPointer<SshRemoteProcess> createRemoteShell();
    // A tunnel through which the server connects to the remote host and port.
    QSharedPointer<SshDirectTcpIpTunnel> createDirectTunnel(const QString &originatingHost,
                                                            quint16 originatingPort,
                                                            const QString &remoteHost,
                                                            quint16 remotePort);
    // A server listening on the server's side (not asked for yet).
    QSharedPointer<SshTcpIpForwardServer> createForwardServer(const QString &remoteHost,
                                                              quint16 remotePort);
    QSharedPointer<SftpChannel> createSftpChannel();

    int closeAllChannels();
    int channelCount() const;
    QString x11DisplayName() const;

signals:
    void connected();
    void disconnected();
    void dataAvailable(const QString &message);
    void error(Ssh::SshError);

private:
    Internal::SshConnectionPrivate *d;
};

} // namespace Ssh
