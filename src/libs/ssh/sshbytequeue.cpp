// Taking bytes from the front of a queue.
#include "sshbytequeue.h"

#include <algorithm>
#include <cstring>

namespace Ssh {
namespace Internal {

void SshByteQueue::append(const QByteArray &data)
{
    if (data.isEmpty())
        return;
    m_size += data.size();
    // Small appends (requests, a process's lines) join the last chunk, so
    // that a stream of tiny packets costs no more memory than its bytes.
    if (data.size() <= 1024 && !m_chunks.empty() && m_chunks.back().size() <= 8192) {
        m_chunks.back().append(data);
        return;
    }
    // An array that owns its bytes has a capacity; one made by fromRawData
    // has none.
    m_chunks.push_back(data.capacity() > 0 ? data : QByteArray(data.constData(), data.size()));
}

bool SshByteQueue::containsLine() const
{
    int from = m_position;
    for (const QByteArray &chunk : m_chunks) {
        if (std::memchr(chunk.constData() + from, '\n', size_t(chunk.size() - from)))
            return true;
        from = 0;
    }
    return false;
}

void SshByteQueue::copyTo(char *out, int count) const
{
    count = qBound(0, count, m_size);
    int from = m_position;
    for (auto it = m_chunks.cbegin(); count > 0; ++it) {
        const int n = std::min(count, it->size() - from);
        std::memcpy(out, it->constData() + from, size_t(n));
        out += n;
        count -= n;
        from = 0;
    }
}

void SshByteQueue::skip(int count)
{
    count = qBound(0, count, m_size);
    m_size -= count;
    while (count > 0) {
        const int left = m_chunks.front().size() - m_position;
        if (count < left) {
            m_position += count;
            return;
        }
        count -= left;
        m_chunks.pop_front();
        m_position = 0;
    }
}

qint64 SshByteQueue::read(char *data, qint64 maxlen)
{
    const int count = int(qBound(qint64(0), maxlen, qint64(size())));
    if (count > 0) {
        copyTo(data, count);
        skip(count);
    }
    return count;
}

} // namespace Internal
} // namespace Ssh
