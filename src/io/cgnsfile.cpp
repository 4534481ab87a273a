// CCgnsFile: a CGNS file handle that closes itself.
#include "io/cgnsfile.h"

#include <cgnslib.h>

#include <atomic>

namespace {
std::atomic<long long> g_opens{0};
} // namespace

CCgnsFile::CCgnsFile(const QString& path)
{
    open(path);
}

CCgnsFile::~CCgnsFile()
{
    close();
}

bool CCgnsFile::open(const QString& path)
{
    close();
    m_error.clear();
    int file = -1;
    g_opens.fetch_add(1, std::memory_order_relaxed);
    if (cg_open(path.toUtf8().constData(), CG_MODE_READ, &file) != CG_OK) {
        m_error = QString::fromLocal8Bit(cg_get_error());
        return false;
    }
    m_file = file;
    return true;
}

bool CCgnsFile::close()
{
    if (m_file < 0)
        return true;
    const int file = m_file;
    m_file = -1;
    if (cg_close(file) != CG_OK) {
        m_error = QString::fromLocal8Bit(cg_get_error());
        return false;
    }
    return true;
}

int CCgnsFile::release()
{
    const int file = m_file;
    m_file = -1;
    return file;
}

long long CCgnsFile::openCount()
{
    return g_opens.load(std::memory_order_relaxed);
}
