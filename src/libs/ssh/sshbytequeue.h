// Bytes taken from the front in pieces: a channel's data waiting for the
// server's window, a process's output waiting for its reader. What has been
// taken stays at the front until it is at least half of the buffer and then
// leaves in one step, so that taking a large backlog in small pieces costs
// time in proportion to its size; moving the rest after every piece would keep
// the connection from reading and answering the server for that long.
#pragma once

#include <QByteArray>

namespace Ssh {
namespace Internal {

class SshByteQueue
{
public:
    void append(const QByteArray &data) { m_bytes += data; }
    int size() const { return m_bytes.size() - m_position; }
    bool containsLine() const { return m_bytes.indexOf('\n', m_position) >= 0; }

    // The next count bytes (at most size()), left in the queue.
    QByteArray peek(int count) const { return m_bytes.mid(m_position, count); }
    // Drops the next count bytes (at most size()).
    void skip(int count);
    // Copies up to maxlen bytes out and drops them; the number copied.
    qint64 read(char *data, qint64 maxlen);

private:
    QByteArray m_bytes;
    int m_position = 0;
};

} // namespace Internal
} // namespace Ssh
