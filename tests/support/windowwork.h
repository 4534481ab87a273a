// The window thread's longest stretch between two ticks of a short timer on
// its loop, less the time the thread waited in the scheduler's queue for a
// processor meanwhile (Linux's per-thread schedstat). What is left is the
// thread's own work and its own waits, which a check that the window is not
// held bounds: on a busy machine the wall time also holds the moments no
// processor was free, which say nothing of the program. Where the kernel
// gives no schedstat, the wall time is counted whole. Header-only.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

class CWindowWork : public QObject
{
public:
    // Ticks every 5 ms once started, on the thread that makes it.
    CWindowWork()
    {
        m_tick.setInterval(5);
        QObject::connect(&m_tick, &QTimer::timeout, this, [this] { note(); });
    }

    void start()
    {
        m_longestWall = m_longestHeld = 0;
        m_wall.start();
        m_queued = queuedNs();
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
        const qint64 queued = queuedNs();
        const qint64 held = wall - std::max<qint64>(0, queued - m_queued);
        m_queued = queued;
        m_longestWall = std::max(m_longestWall, wall / 1000000);
        m_longestHeld = std::max(m_longestHeld, std::max<qint64>(0, held) / 1000000);
    }

    qint64 longestWallMs() const { return m_longestWall; }
    qint64 longestHeldMs() const { return m_longestHeld; }

private:
    // Nanoseconds this thread has waited for a processor, or 0 if unknown.
    static qint64 queuedNs()
    {
        const int fd = ::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return 0;
        char text[128] = {};
        const ssize_t got = ::read(fd, text, sizeof(text) - 1);
        ::close(fd);
        long long running = 0, waiting = 0;
        if (got <= 0 || std::sscanf(text, "%lld %lld", &running, &waiting) != 2)
            return 0;
        return waiting;
    }

    QTimer m_tick;
    QElapsedTimer m_wall;
    qint64 m_queued = 0;
    qint64 m_longestWall = 0;
    qint64 m_longestHeld = 0;
};
