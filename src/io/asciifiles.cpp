// The index of block offsets in ASCII Plot3D grid files.
#include "io/asciifiles.h"

#include <QFile>

#include <sys/stat.h>

namespace {
int layoutKey(bool multi, bool is3D)
{
    return (multi ? 1 : 0) + (is3D ? 2 : 0);
}
} // namespace

CASCIIFiles::SStamp CASCIIFiles::stampOf(const QString& path)
{
    // The file's own clock (nanoseconds), read without local-time conversion:
    // the C library's time-zone setup is not safe to call from several
    // threads. One stat gives both; anything but a regular file has no stamp.
    SStamp stamp;
    struct stat status = {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return stamp;
    stamp.size = static_cast<long long>(status.st_size);
    stamp.modified = static_cast<long long>(status.st_mtim.tv_sec) * 1000000000LL + status.st_mtim.tv_nsec;
    return stamp;
}

int CASCIIFiles::currentIndex(const QString& path, const SStamp& now) const
{
    const int index = fileNames.indexOf(path);
    return index >= 0 && stamps[index] == now ? index : -1;
}

void CASCIIFiles::Offset(const QString& path, const QVector<long long>& offsets)
{
    const SStamp now = stampOf(path);
    std::lock_guard<std::mutex> lock(m_mutex);
    const int index = fileNames.indexOf(path);
    if (index >= 0) {
        blockOffsets[index] = offsets;
        layouts[index] = -1;
        stamps[index] = now;
        return;
    }
    fileNames.append(path);
    blockOffsets.append(offsets);
    layouts.append(-1);
    stamps.append(now);
}

void CASCIIFiles::Offset(const QString& path, const QVector<long long>& offsets, bool multi, bool is3D)
{
    Offset(path, offsets);
    std::lock_guard<std::mutex> lock(m_mutex);
    layouts[fileNames.indexOf(path)] = layoutKey(multi, is3D);
}

long long CASCIIFiles::Offset(const QString& path, long long block) const
{
    const SStamp now = stampOf(path);
    std::lock_guard<std::mutex> lock(m_mutex);
    const int index = currentIndex(path, now);
    if (index < 0 || block < 0 || block >= blockOffsets[index].size())
        return -1;
    return blockOffsets[index][int(block)];
}

bool CASCIIFiles::contains(const QString& path) const
{
    // A path never indexed needs no look at the file (every type detection
    // asks for each ASCII layout).
    if (!isListed(path))
        return false;
    const SStamp now = stampOf(path);
    std::lock_guard<std::mutex> lock(m_mutex);
    return currentIndex(path, now) >= 0;
}

bool CASCIIFiles::contains(const QString& path, bool multi, bool is3D) const
{
    if (!isListed(path))
        return false;
    const SStamp now = stampOf(path);
    std::lock_guard<std::mutex> lock(m_mutex);
    const int index = currentIndex(path, now);
    return index >= 0 && layouts[index] == layoutKey(multi, is3D);
}

bool CASCIIFiles::isListed(const QString& path) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return fileNames.contains(path);
}

CASCIIFiles* ASCIIFiles()
{
    static CASCIIFiles files;
    return &files;
}
