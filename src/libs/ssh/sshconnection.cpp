// The public connection object, relaying its engine's signals.
#include "sshconnection.h"

#include "sftpchannel.h"
#include "sshchannelmanager.h"
#include "sshconnectionprivate.h"
#include "sshlogging.h"
#include "sshdirecttcpiptunnel.h"
#include "sshremoteprocess.h"
#include "sshtcpipforwardserver.h"

namespace Ssh {

// The relay connections are queued, so a user's slot runs from the event loop after the engine's
// handler has returned. A slot for error() or disconnected() therefore meets an engine that has
// finished closing, and may delete the connection without pulling the engine away under a running
// method.
SshConnection::SshConnection(const SshConnectionParameters &serverInfo, QObject *parent)
    : QObject(parent)
{
    // Queued signals look up their argument types by name, and the name must match the spelling in
    // the signal's declaration. SftpError is registered with and without its namespace so that
    // either spelling is found.
    qRegisterMetaType<Ssh::SshError>("Ssh::SshError");
    qRegisterMetaType<Ssh::SftpJobId>("Ssh::SftpJobId");
    qRegisterMetaType<Ssh::SftpFileInfo>("Ssh::SftpFileInfo");
    qRegisterMetaType<Ssh::SftpError>("Ssh::SftpError");
    qRegisterMetaType<Ssh::SftpError>("SftpError");
    qRegisterMetaType<QList<Ssh::SftpFileInfo>>("QList<Ssh::SftpFileInfo>");
    d = new Internal::SshConnectionPrivate(this, serverInfo);
    d->setParent(this); // moves with the connection between threads
    connect(d, &Internal::SshConnectionPrivate::connected, this, &SshConnection::connected,
            Qt::QueuedConnection);
    connect(d, &Internal::SshConnectionPrivate::disconnected, this, &SshConnection::disconnected,
            Qt::QueuedConnection);
    connect(d, &Internal::SshConnectionPrivate::dataAvailable, this,
            &SshConnection::dataAvailable, Qt::QueuedConnection);
    connect(d, &Internal::SshConnectionPrivate::error, this, &SshConnection::error,
            Qt::QueuedConnection);
}

SshConnection::~SshConnection()
{
    // The bare disconnect() cuts this object's outgoing signals first, so that closing the engine
    // notifies nobody about an object already being destroyed. The engine is then deleted by hand;
    // a deleted child leaves its parent's list, so QObject's destructor does not delete it again.
    disconnect();
    disconnectFromHost();
    delete d;
}

void SshConnection::connectToHost()
{
    d->connectToHost();
}

void SshConnection::disconnectFromHost()
{
    // SshErrorNone marks a wanted close: the engine emits no error() for it, only disconnected(),
    // and that only if the login had succeeded. On an unconnected engine the call does nothing.
    d->closeConnection(Internal::SSH_DISCONNECT_BY_APPLICATION, SshErrorNone, "", QString());
}

SshConnection::State SshConnection::state() const
{
    return d->state();
}

SshError SshConnection::errorState() const
{
    return d->errorState();
}

QString SshConnection::errorString() const
{
    return d->errorString();
}

SshConnectionParameters SshConnection::connectionParameters() const
{
    return d->connectionParameters();
}

SshConnectionInfo SshConnection::connectionInfo() const
{
    return d->connectionInfo();
}

const QByteArray &SshConnection::hostKeyFingerprint() const
{
    return d->hostKeyFingerprint();
}

QByteArray SshConnection::hostKey() const
{
    return d->hostKey();
}

namespace {
const char SshConnectionFile[] = "src/libs/ssh/sshconnection";
} // namespace

QSharedPointer<SshRemoteProcess> SshConnection::createRemoteProcess(const QByteArray &command)
{
    // The engine enters ConnectionEstablished before it emits connected(), so a slot of that
    // signal passes this check. The channel manager exists from construction on, so its pointer
    // says nothing about the connection; the state has to be asked.
    SSH_SOFT_ASSERT(d->internalState() == Internal::ConnectionEstablished, SshConnectionFile,
                    return QSharedPointer<SshRemoteProcess>());
    return d->channelManager()->createRemoteProcess(command);
}

QSharedPointer<SshRemoteProcess> SshConnection::createRemoteShell()
{
    SSH_SOFT_ASSERT(d->internalState() == Internal::ConnectionEstablished, SshConnectionFile,
                    return QSharedPointer<SshRemoteProcess>());
    return d->channelManager()->createRemoteShell();
}

QSharedPointer<SshDirectTcpIpTunnel> SshConnection::createDirectTunnel(const QString &originatingHost,
                                                                      quint16 originatingPort,
                                                                      const QString &remoteHost,
                                                                      quint16 remotePort)
{
    SSH_SOFT_ASSERT(d->internalState() == Internal::ConnectionEstablished, SshConnectionFile,
                    return QSharedPointer<SshDirectTcpIpTunnel>());
    return d->channelManager()->createDirectTunnel(originatingHost, originatingPort, remoteHost,
                                                   remotePort);
}

QSharedPointer<SshTcpIpForwardServer> SshConnection::createForwardServer(const QString &remoteHost,
                                                                        quint16 remotePort)
{
    SSH_SOFT_ASSERT(d->internalState() == Internal::ConnectionEstablished, SshConnectionFile,
                    return QSharedPointer<SshTcpIpForwardServer>());
    return d->channelManager()->createForwardServer(remoteHost, remotePort);
}

QSharedPointer<SftpChannel> SshConnection::createSftpChannel()
{
    SSH_SOFT_ASSERT(d->internalState() == Internal::ConnectionEstablished, SshConnectionFile,
                    return QSharedPointer<SftpChannel>());
    return d->channelManager()->createSftpChannel();
}

QString SshConnection::x11DisplayName() const
{
    return d->channelManager()->x11DisplayName();
}

int SshConnection::closeAllChannels()
{
    // CloseOnly is for a connection that stays open, as when the pool takes it back. An exception
    // stops here, since releaseConnection() handles none and still has to move the connection to
    // the manager's thread; -1 reports the failure.
    try {
        return d->channelManager()->closeAllChannels(Internal::SshChannelManager::CloseOnly);
    } catch (const std::exception &e) {
        qWarning("%s: %s", "int Ssh::SshConnection::closeAllChannels()", e.what());
        return -1;
    }
}

int SshConnection::channelCount() const
{
    // The pool asks this of an idle connection before handing it to another thread; any value but
    // 0 keeps it where it is.
    return d->channelManager()->channelCount();
}

} // namespace Ssh
