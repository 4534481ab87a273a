// The solution registry's per-file caches.
#include "model/solutionmanager.h"

#include <QMutexLocker>

CSolutionManager::CSolutionManager() = default;

CSolutionManager::~CSolutionManager() = default;

bool CSolutionManager::getCachedFileType(const QString& path, FileType_e& type) const
{
    QMutexLocker lock(&m_cacheMutex);
    const auto it = m_fileTypeCache.constFind(path);
    if (it == m_fileTypeCache.constEnd())
        return false;
    type = it.value();
    return true;
}

void CSolutionManager::setCachedFileType(const QString& path, FileType_e type)
{
    QMutexLocker lock(&m_cacheMutex);
    m_fileTypeCache[path] = type;
}

void CSolutionManager::clearFileClassificationCaches()
{
    QMutexLocker lock(&m_cacheMutex);
    m_fileTypeCache.clear();
}

CSolutionManager* SolutionManager()
{
    static CSolutionManager manager;
    return &manager;
}
