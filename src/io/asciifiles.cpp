// The index of block offsets in ASCII Plot3D grid files.
#include "io/asciifiles.h"

#include <QMutexLocker>

void CASCIIFiles::Offset(const QString& path, const QVector<long long>& offsets)
{
    QMutexLocker lock(&m_mutex);
    const int index = fileNames.indexOf(path);
    if (index >= 0) {
        blockOffsets[index] = offsets;
        return;
    }
    fileNames.append(path);
    blockOffsets.append(offsets);
}

long long CASCIIFiles::Offset(const QString& path, long long block) const
{
    QMutexLocker lock(&m_mutex);
    const int index = fileNames.indexOf(path);
    if (index < 0 || block < 0 || block >= blockOffsets[index].size())
        return -1;
    return blockOffsets[index][int(block)];
}

bool CASCIIFiles::contains(const QString& path) const
{
    QMutexLocker lock(&m_mutex);
    return fileNames.contains(path);
}

CASCIIFiles* ASCIIFiles()
{
    static CASCIIFiles files;
    return &files;
}
