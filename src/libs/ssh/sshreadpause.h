// Holds back the reading of a connection's socket for a moment while an
// upload waits for the server's window, so that the server's next messages
// are read together instead of one wake-up each.
#pragma once

#include <QObject>
#include <QPointer>

QT_BEGIN_NAMESPACE
class QAbstractSocket;
class QSocketNotifier;
QT_END_NAMESPACE

namespace Ssh {
namespace Internal {

// While a pause lasts, the kernel wakes the connection's thread only for a
// good amount of incoming bytes (or the socket's end), not for each small
// message; when it ends, the socket reads as ever and whatever came is read
// in one go. A server that gives its window back a little at a time (each
// window adjust a wake-up) otherwise draws the client onto the core where
// the server's own process is busy with the data sent before: the two then
// take turns on one core while the other has little to do. Waking from a
// timer instead, the client runs beside it, and sends in longer runs.
// Only on Linux; elsewhere start() does nothing.
class SshReadPause : public QObject
{
    Q_OBJECT
public:
    // How long a pause lasts: well within what a server holding a window's
    // worth of data takes to work through it.
    static const int PauseMicroseconds = 300;
    // The bytes that end a pause early: more than a burst of the server's
    // small messages, less than any receive buffer.
    static const int WakeBytes = 16384;
    // A pause is taken only while the server holds this much of the window:
    // it has that to work through for longer than the pause lasts.
    static const quint32 MinWindowHeld = 1 << 20;

    explicit SshReadPause(QObject *parent);
    ~SshReadPause() override;

    // Starts a pause of a connected TCP socket.
    void start(QAbstractSocket *socket);
    // Ends a pause now: the socket is read as ever again.
    void end();
    bool isActive() const { return m_socket; }

private:
    int m_timer = -1;
    QSocketNotifier *m_notifier = nullptr;
    QPointer<QAbstractSocket> m_socket;
};

} // namespace Internal
} // namespace Ssh
