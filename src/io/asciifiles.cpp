// The index of block offsets in ASCII Plot3D grid files.
#include "io/asciifiles.h"

#include <QFile>

#include <filesystem>
#include <system_error>

namespace {
int layoutKey(bool multi, bool is3D)
{
    return (multi ? 1 : 0) + (is3D ? 2 : 0);
}
} // namespace

CASCIIFiles::SStamp CASCIIFiles::stampOf(const QString& path)
{
    // The file's own clock ticks, read without local-time conversion: the
    // C library's time-zone setup is not safe to call from several threads.
    SStamp stamp;
    const std::filesystem::path file(QFile::encodeName(path).toStdString());
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    if (error)
        return stamp;
    const auto modified = std::filesystem::last_write_time(file, error);
    if (error)
        return stamp;
    stamp.size = static_cast<long long>(size);
    stamp.modified = static_cast<long long>(modified.time_since_epoch().count());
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
    const SStamp now = stampOf(path);
    std::lock_guard<std::mutex> lock(m_mutex);
    return currentIndex(path, now) >= 0;
}

bool CASCIIFiles::contains(const QString& path, bool multi, bool is3D) const
{
    const SStamp now = stampOf(path);
    std::lock_guard<std::mutex> lock(m_mutex);
    const int index = currentIndex(path, now);
    return index >= 0 && layouts[index] == layoutKey(multi, is3D);
}

CASCIIFiles* ASCIIFiles()
{
    static CASCIIFiles files;
    return &files;
}
