// The connection of one forwarded X11 channel to the local X server: a local
// socket for displays on this machine, TCP for displays on a host.
#pragma once

#include "sshx11displayinfo.h"

#include <QObject>

QT_BEGIN_NAMESPACE
class QIODevice;
QT_END_NAMESPACE

namespace Ssh {
namespace Internal {

class X11Socket : public QObject
{
    Q_OBJECT
public:
    explicit X11Socket(QObject *parent);

    // The local socket a display is reached by, or empty for TCP (then at
    // port 6000 plus the display number of the host).
    static QString localServerName(const X11DisplayInfo &info);

    void connectToDisplay(const X11DisplayInfo &info);
    bool hasSocketError() const;
    bool isSocketConnected() const;
    void send(const QByteArray &data);
    void disconnectSocket();

signals:
    void connected();
    void error(const QString &message);
    void dataAvailable(const QByteArray &data);

private:
    // Made and wired to our signals.
    template<class Socket>
    Socket *createSocket();

    QIODevice *m_socket = nullptr;
    // Set by the socket's error signal (the kinds' error codes differ).
    bool m_hasError = false;
    bool m_connected = false;
};

} // namespace Internal
} // namespace Ssh
