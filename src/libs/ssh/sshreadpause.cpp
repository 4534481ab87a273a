// A short pause of a socket's read wake-ups on a timer of its own.
#include "sshreadpause.h"

#include "sshlogging.h"

#include <QAbstractSocket>
#include <QSocketNotifier>

#include <cerrno>

#ifdef Q_OS_LINUX
#include <sys/socket.h>
#include <sys/timerfd.h>
#include <unistd.h>
#endif

namespace Ssh {
namespace Internal {

SshReadPause::SshReadPause(QObject *parent) : QObject(parent)
{
#ifdef Q_OS_LINUX
    // Qt's timers count whole milliseconds: a timer descriptor keeps the
    // pause as short as it must be.
    m_timer = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_timer < 0) {
        qCDebugSsh("no timer for read pauses: %d", errno);
        return;
    }
    m_notifier = new QSocketNotifier(m_timer, QSocketNotifier::Read, this);
    m_notifier->setEnabled(false);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        quint64 expirations = 0;
        while (::read(m_timer, &expirations, sizeof expirations) < 0 && errno == EINTR) {
        }
        end();
    });
#endif
}

SshReadPause::~SshReadPause()
{
    end();
#ifdef Q_OS_LINUX
    delete m_notifier;
    if (m_timer >= 0)
        ::close(m_timer);
#endif
}

void SshReadPause::start(QAbstractSocket *socket)
{
#ifdef Q_OS_LINUX
    const qintptr descriptor = socket->socketDescriptor();
    if (m_timer < 0 || descriptor < 0)
        return;
    const int wake = WakeBytes;
    if (::setsockopt(int(descriptor), SOL_SOCKET, SO_RCVLOWAT, &wake, sizeof wake) != 0)
        return;
    m_socket = socket;
    itimerspec due{};
    due.it_value.tv_nsec = long(PauseMicroseconds) * 1000;
    ::timerfd_settime(m_timer, 0, &due, nullptr);
    m_notifier->setEnabled(true);
#else
    Q_UNUSED(socket)
#endif
}

void SshReadPause::end()
{
#ifdef Q_OS_LINUX
    if (!m_socket)
        return;
    // The descriptor of a socket closed meanwhile is -1 (and may be another
    // file's by now).
    const qintptr descriptor = m_socket->socketDescriptor();
    if (descriptor >= 0) {
        const int one = 1;
        ::setsockopt(int(descriptor), SOL_SOCKET, SO_RCVLOWAT, &one, sizeof one);
    }
    m_socket.clear();
    const itimerspec off{};
    ::timerfd_settime(m_timer, 0, &off, nullptr);
    m_notifier->setEnabled(false);
#endif
}

} // namespace Internal
} // namespace Ssh
