// A memory limit such as a cluster's login node sets (ulimit -v), held on
// the test process itself for a while: what it may map beyond what it maps
// when the limit is made.
#pragma once

#include <QByteArray>
#include <QFile>

#include <sys/resource.h>

// Holds the process, while it lives, to 'headroom' bytes of address space
// beyond what it maps when made.
class CAddressSpaceLimit
{
public:
    explicit CAddressSpaceLimit(long long headroom)
    {
        getrlimit(RLIMIT_AS, &m_before);
        QFile status(QStringLiteral("/proc/self/status"));
        long long mappedKb = -1;
        if (status.open(QIODevice::ReadOnly))
            for (const QByteArray& line : status.readAll().split('\n'))
                if (line.startsWith("VmSize:"))
                    mappedKb = line.mid(7).trimmed().split(' ').value(0).toLongLong();
        rlimit limit = m_before;
        limit.rlim_cur = rlim_t(mappedKb * 1024 + headroom);
        m_set = mappedKb > 0 && setrlimit(RLIMIT_AS, &limit) == 0;
    }
    ~CAddressSpaceLimit() { setrlimit(RLIMIT_AS, &m_before); }
    CAddressSpaceLimit(const CAddressSpaceLimit&) = delete;
    CAddressSpaceLimit& operator=(const CAddressSpaceLimit&) = delete;
    bool isSet() const { return m_set; }

private:
    rlimit m_before = {};
    bool m_set = false;
};
