// Choosing and driving the socket to the local X server.
#include "x11socket.h"

#include <QLocalSocket>
#include <QTcpSocket>

namespace Ssh {
namespace Internal {

X11Socket::X11Socket(QObject *parent) : QObject(parent) {}

// An empty host with display 0 gives "/tmp/.X11-unix/X0", and so does "unix" or a host ending in
// "/unix"; a host "/a/b" gives "/a/b:0". Other hosts return a null string, which connectToDisplay
// takes as TCP.
QString X11Socket::localServerName(const X11DisplayInfo &info)
{
    const QString &host = info.hostName;
    const bool isPath = host.startsWith(QLatin1Char('/'));
    if (!host.isEmpty() && host != QLatin1String("unix") && !host.endsWith(QLatin1String("/unix"))
        && !isPath) {
        return QString();
    }
    return (isPath ? host + QLatin1Char(':') : QStringLiteral("/tmp/.X11-unix/X"))
           + QString::number(info.display);
}

template<class Socket>
Socket *X11Socket::createSocket()
{
    auto *socket = new Socket(this);
    m_socket = socket;
    // The flag is set before the signal goes out, so a slot calling isSocketConnected() already
    // sees true.
    connect(socket, &Socket::connected, this, [this] {
        m_connected = true;
        emit connected();
    });
    connect(socket, &Socket::errorOccurred, this, [this, socket] {
        // Nothing here clears this flag, so after one error isSocketConnected() stays false.
        m_hasError = true;
        emit error(socket->errorString());
    });
    connect(socket, &Socket::readyRead, this, [this, socket] { emit dataAvailable(socket->readAll()); });
    return socket;
}

void X11Socket::connectToDisplay(const X11DisplayInfo &info)
{
    const QString serverName = localServerName(info);
    if (!serverName.isEmpty()) {
        // createSocket wires the signals first because a local socket can connect or fail inside
        // connectToServer itself.
        createSocket<QLocalSocket>()->connectToServer(serverName, QIODevice::ReadWrite);
    } else {
        createSocket<QTcpSocket>()->connectToHost(info.hostName, quint16(6000 + info.display),
                                                  QIODevice::ReadWrite);
    }
}

bool X11Socket::hasSocketError() const
{
    return m_hasError;
}

bool X11Socket::isSocketConnected() const
{
    return m_connected && !m_hasError;
}

void X11Socket::send(const QByteArray &data)
{
    if (m_socket)
        m_socket->write(data);
}

void X11Socket::disconnectSocket()
{
    if (!m_socket)
        return;
    // This cuts the socket's signal connections, not the network link. It precedes the close so
    // that closing emits no error or data through this object.
    m_socket->disconnect();
    m_connected = false;
    if (auto *local = qobject_cast<QLocalSocket *>(m_socket))
        local->disconnectFromServer();
    else if (auto *tcp = qobject_cast<QTcpSocket *>(m_socket))
        tcp->disconnectFromHost();
}

} // namespace Internal
} // namespace Ssh
