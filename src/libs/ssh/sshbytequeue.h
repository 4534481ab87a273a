// Bytes taken from the front in pieces: a channel's data waiting for the
// server's window, a process's output waiting for its reader. The queue holds
// the appended arrays themselves (shared, not copied) and a position in the
// first one, so that appending and taking cost time in proportion to the
// bytes taken, never to the backlog behind them.
#pragma once

#include <QByteArray>

#include <deque>

namespace Ssh {
namespace Internal {

class SshByteQueue
{
public:
    // Holds a reference to data's bytes; bytes data merely points at
    // (QByteArray::fromRawData) are copied, as their owner may reuse them.
    void append(const QByteArray &data);
    int size() const { return m_size; }
    bool containsLine() const;

    // Copies the next count bytes (at most size()) to out, leaving them in
    // the queue.
    void copyTo(char *out, int count) const;
    // Drops the next count bytes (at most size()).
    void skip(int count);
    // Copies up to maxlen bytes out and drops them; the number copied.
    qint64 read(char *data, qint64 maxlen);

private:
    std::deque<QByteArray> m_chunks;
    int m_position = 0; // in the first chunk
    int m_size = 0;
};

} // namespace Internal
} // namespace Ssh
