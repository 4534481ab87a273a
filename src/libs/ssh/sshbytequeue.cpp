// Taking bytes from the front of a queue.
#include "sshbytequeue.h"

#include <cstring>

namespace Ssh {
namespace Internal {

void SshByteQueue::skip(int count)
{
    m_position += qBound(0, count, size());
    if (m_position == m_bytes.size()) {
        m_bytes.clear();
        m_position = 0;
    } else if (m_position >= m_bytes.size() / 2) {
        m_bytes.remove(0, m_position);
        m_position = 0;
    }
}

qint64 SshByteQueue::read(char *data, qint64 maxlen)
{
    const int count = int(qBound(qint64(0), maxlen, qint64(size())));
    if (count > 0) {
        std::memcpy(data, m_bytes.constData() + m_position, size_t(count));
        skip(count);
    }
    return count;
}

} // namespace Internal
} // namespace Ssh
