// Waiting in the SSH tests for a condition that events bring about.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <functional>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace SshTestWait {

// Handles events as they arrive until 'done' holds or 'ms' have passed;
// answers 'done'. QTest::qWait would sleep 10 ms between rounds of events,
// which throttles bulk transfers; the tick wakes the loop to check the time
// limit and conditions that no event of this thread announces.
inline bool waitFor(const std::function<bool()> &done, int ms)
{
    QElapsedTimer timer;
    timer.start();
    QTimer tick;
    tick.start(5);
    while (!done() && timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return done();
}

// Answers whether a Unix socket at 'path' takes a connection now. A server's
// socket file appears when it binds, before it listens: a client that comes
// in between is refused, so a started agent is waited for with this rather
// than with the file's existence.
inline bool acceptsConnections(const QByteArray &path)
{
    sockaddr_un address{};
    if (path.size() >= int(sizeof(address.sun_path)))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0;
    ::close(fd);
    return connected;
}

} // namespace SshTestWait
