// The window thread's longest stretch between two ticks of a short timer on
// its loop, less the time spent meanwhile waiting for a processor (Linux's
// per-thread schedstat): the window thread's own waits in the scheduler's
// queue, and, out of the time the thread slept, the longest such wait of one
// thread it may have slept on: the X server's (found as the peer of a socket
// to $DISPLAY), or another thread of this process's (the GL driver's
// rasterisers, the pool). A stretch in which the window thread never blocked
// (no voluntary switch) counts its time on a processor alone: it waited for
// nothing but a processor, and the kernel's count of those waits misses some.
// What is left is the program's own work and its own waits, which a check
// that the window is not held bounds: on a busy machine the wall time also
// holds the moments no processor was free, for the window thread or for the
// X server it waits for at each round trip, which say nothing of the
// program. A quiet machine queues nothing, and the figure is the wall time.
// Where the kernel gives no schedstat, the wall time is counted whole.
// Header-only.
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QTimer>

#include <dirent.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

class CWindowWork : public QObject
{
public:
    // Ticks every 5 ms once started, on the thread that makes it.
    CWindowWork()
    {
        m_tick.setInterval(5);
        QObject::connect(&m_tick, &QTimer::timeout, this, [this] { note(); });
        m_serverPid = displayServerPid();
    }

    void start()
    {
        m_longestWall = m_longestHeld = m_totalHeld = 0;
        m_wall.start();
        m_own = ownTimes();
        m_peers = peerQueues();
        m_tick.start();
    }
    // Counts the stretch up to now, and stops.
    void stop()
    {
        note();
        m_tick.stop();
    }
    // Counts the stretch up to now as one, without stopping.
    void note()
    {
        const qint64 wall = m_wall.nsecsElapsed();
        m_wall.restart();
        const SOwn own = ownTimes();
        const QHash<qint64, qint64> peers = peerQueues();
        const qint64 ran = std::max<qint64>(0, own.running - m_own.running);
        const qint64 queued = std::max<qint64>(0, own.waiting - m_own.waiting);
        // The time the window thread neither ran nor waited for a processor.
        const qint64 slept = std::max<qint64>(0, wall - ran - queued);
        qint64 peerQueued = 0;
        for (auto it = peers.begin(); it != peers.end(); ++it)
            peerQueued = std::max(peerQueued, it.value() - m_peers.value(it.key(), it.value()));
        const bool neverBlocked = own.blocks >= 0 && m_own.blocks >= 0 && own.blocks == m_own.blocks;
        const qint64 held =
            neverBlocked ? ran : std::max<qint64>(0, wall - queued - std::min(slept, peerQueued));
        m_own = own;
        m_peers = peers;
        m_longestWall = std::max(m_longestWall, wall / 1000000);
        m_longestHeld = std::max(m_longestHeld, held / 1000000);
        m_totalHeld += held;
    }

    qint64 longestWallMs() const { return m_longestWall; }
    qint64 longestHeldMs() const { return m_longestHeld; }
    // The stretches counted so far, added up.
    qint64 totalHeldMs() const { return m_totalHeld / 1000000; }

private:
    struct SOwn
    {
        qint64 running = 0, waiting = 0;
        // Voluntary switches, or -1 when unknown.
        qint64 blocks = -1;
    };

    // A schedstat file's time on a processor and time waiting for one, in
    // nanoseconds; false where it cannot be read.
    static bool readSchedstat(const char* path, qint64* running, qint64* waiting)
    {
        const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        char text[128] = {};
        const ssize_t got = ::read(fd, text, sizeof(text) - 1);
        ::close(fd);
        long long run = 0, wait = 0;
        if (got <= 0 || std::sscanf(text, "%lld %lld", &run, &wait) != 2)
            return false;
        *running = run;
        *waiting = wait;
        return true;
    }

    // This thread's times and voluntary switches; zeros and -1 where
    // unknown (then nothing is taken off).
    static SOwn ownTimes()
    {
        SOwn own;
        if (!readSchedstat("/proc/thread-self/schedstat", &own.running, &own.waiting))
            return SOwn();
        const int fd = ::open("/proc/thread-self/status", O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return own;
        char text[4096] = {};
        const ssize_t got = ::read(fd, text, sizeof(text) - 1);
        ::close(fd);
        const char* key = "\nvoluntary_ctxt_switches:";
        const char* at = got > 0 ? std::strstr(text, key) : nullptr;
        if (at)
            own.blocks = std::atoll(at + std::strlen(key));
        return own;
    }

    // Time waited for a processor so far by each thread of this process but
    // this one, and by the X server's, keyed by process and thread.
    QHash<qint64, qint64> peerQueues() const
    {
        QHash<qint64, qint64> queues;
        const qint64 self = qint64(::syscall(SYS_gettid));
        const auto threadsOf = [&](qint64 pid) {
            char folder[64];
            std::snprintf(folder, sizeof(folder), "/proc/%lld/task", static_cast<long long>(pid));
            DIR* tasks = ::opendir(folder);
            if (!tasks)
                return;
            while (const dirent* entry = ::readdir(tasks)) {
                const qint64 tid = std::atoll(entry->d_name);
                if (tid <= 0 || tid == self)
                    continue;
                char path[128];
                std::snprintf(path, sizeof(path), "%s/%lld/schedstat", folder, static_cast<long long>(tid));
                qint64 running = 0, waiting = 0;
                if (readSchedstat(path, &running, &waiting))
                    queues.insert((pid << 32) ^ tid, waiting);
            }
            ::closedir(tasks);
        };
        threadsOf(qint64(::getpid()));
        if (m_serverPid > 0)
            threadsOf(m_serverPid);
        return queues;
    }

    // The process of the local X server on $DISPLAY (the peer of a socket to
    // it), or 0.
    static qint64 displayServerPid()
    {
        const QByteArray display = qgetenv("DISPLAY");
        const int colon = display.lastIndexOf(':');
        const QByteArray host = colon < 0 ? QByteArray() : display.left(colon);
        if (colon < 0 || !(host.isEmpty() || host == "unix"))
            return 0;
        bool number = false;
        const int screenDot = display.indexOf('.', colon);
        const int server = display.mid(colon + 1, screenDot < 0 ? -1 : screenDot - colon - 1).toInt(&number);
        if (!number)
            return 0;
        const QByteArray path = "/tmp/.X11-unix/X" + QByteArray::number(server);
        // The abstract name the server also listens on, then the file.
        for (const bool abstract : {true, false}) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (fd < 0)
                return 0;
            sockaddr_un address = {};
            address.sun_family = AF_UNIX;
            std::memcpy(address.sun_path + (abstract ? 1 : 0), path.constData(), size_t(path.size()));
            const socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + (abstract ? 1 : 0) + path.size());
            ucred peer = {};
            socklen_t size = sizeof(peer);
            const bool found = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0
                               && ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.pid > 0;
            ::close(fd);
            if (found)
                return peer.pid;
        }
        return 0;
    }

    QTimer m_tick;
    QElapsedTimer m_wall;
    SOwn m_own;
    QHash<qint64, qint64> m_peers;
    qint64 m_serverPid = 0;
    qint64 m_longestWall = 0;
    qint64 m_longestHeld = 0;
    qint64 m_totalHeld = 0;
};
