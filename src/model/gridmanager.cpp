// The grid registry's per-file caches.
#include "model/gridmanager.h"

#include <QDateTime>
#include <QFileInfo>

namespace {

// Size and modification time of a file now, both -1 when it does not exist.
void fileStamp(const QString& path, qint64& size, qint64& modified)
{
    QFileInfo info(path);
    if (info.exists()) {
        size = info.size();
        modified = info.lastModified().toMSecsSinceEpoch();
    } else {
        size = -1;
        modified = -1;
    }
}

} // namespace

CGridManager::CGridManager() = default;

CGridManager::~CGridManager() = default;

void CGridManager::disposeGrid(IGrid* grid)
{
    // A use is returned through the view of the grid's id in the registry's
    // tables; a grid that is not filed there has no use to return.
    Q_UNUSED(grid);
}

QString CGridManager::cgnsZoneKey(const QString& path, int base, int zone)
{
    const QChar sep(0x1F);
    return path + sep + QString::number(base) + sep + QString::number(zone);
}

void CGridManager::setCgnsZoneCounts(const QString& path, int base, int zone, qint64 vertexCount,
                                     qint64 cellCount, int coordinateCount)
{
    SCgnsZoneCounts counts;
    counts.vertexCount = vertexCount;
    counts.cellCount = cellCount;
    counts.coordinateCount = coordinateCount;
    fileStamp(path, counts.fileSize, counts.fileModified);
    std::lock_guard<std::mutex> lock(m_cacheMutex);
    m_cgnsZoneCountCache[cgnsZoneKey(path, base, zone)] = counts;
}

bool CGridManager::getCgnsZoneCounts(const QString& path, int base, int zone, qint64& vertexCount,
                                     qint64& cellCount, int& coordinateCount) const
{
    SCgnsZoneCounts counts;
    {
        std::lock_guard<std::mutex> lock(m_cacheMutex);
        const auto it = m_cgnsZoneCountCache.constFind(cgnsZoneKey(path, base, zone));
        if (it == m_cgnsZoneCountCache.constEnd())
            return false;
        counts = it.value();
    }
    qint64 size = -1;
    qint64 modified = -1;
    fileStamp(path, size, modified);
    if (size < 0 || size != counts.fileSize || modified != counts.fileModified)
        return false;
    vertexCount = counts.vertexCount;
    cellCount = counts.cellCount;
    coordinateCount = counts.coordinateCount;
    return true;
}

bool CGridManager::getCachedFileType(const QString& path, FileType_e& type) const
{
    std::lock_guard<std::mutex> lock(m_cacheMutex);
    const auto it = m_fileTypeCache.constFind(path);
    if (it == m_fileTypeCache.constEnd())
        return false;
    type = it.value();
    return true;
}

void CGridManager::setCachedFileType(const QString& path, FileType_e type)
{
    std::lock_guard<std::mutex> lock(m_cacheMutex);
    m_fileTypeCache[path] = type;
}

bool CGridManager::getCachedGridDimensions(const QString& path, QVector<IVector3D>& dimensions) const
{
    std::lock_guard<std::mutex> lock(m_cacheMutex);
    const auto it = m_gridDimensionCache.constFind(path);
    if (it == m_gridDimensionCache.constEnd())
        return false;
    dimensions = it.value();
    return true;
}

void CGridManager::setCachedGridDimensions(const QString& path, const QVector<IVector3D>& dimensions)
{
    std::lock_guard<std::mutex> lock(m_cacheMutex);
    m_gridDimensionCache[path] = dimensions;
}

void CGridManager::clearGridDimensionCache()
{
    std::lock_guard<std::mutex> lock(m_cacheMutex);
    m_gridDimensionCache.clear();
}

bool CGridManager::getPlot3DFormat(const QString& path, SPlot3DFormat& format) const
{
    std::lock_guard<std::mutex> lock(m_cacheMutex);
    const auto it = m_plot3dFormatCache.constFind(path);
    if (it == m_plot3dFormatCache.constEnd())
        return false;
    format = it.value();
    return true;
}

void CGridManager::setPlot3DFormat(const QString& path, const SPlot3DFormat& format)
{
    std::lock_guard<std::mutex> lock(m_cacheMutex);
    m_plot3dFormatCache[path] = format;
}

bool CGridManager::setPlot3DFormatIfAbsent(const QString& path, const SPlot3DFormat& format)
{
    std::lock_guard<std::mutex> lock(m_cacheMutex);
    if (m_plot3dFormatCache.contains(path))
        return false;
    m_plot3dFormatCache.insert(path, format);
    return true;
}

void CGridManager::clearFileClassificationCaches()
{
    std::lock_guard<std::mutex> lock(m_cacheMutex);
    m_fileTypeCache.clear();
    m_gridDimensionCache.clear();
    m_plot3dFormatCache.clear();
    m_cgnsZoneCountCache.clear();
}

CGridManager* GridManager()
{
    static CGridManager manager;
    return &manager;
}
