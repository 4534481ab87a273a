// The solution registry's per-file caches.
#include "model/solutionmanager.h"


CSolutionManager::CSolutionManager() = default;

CSolutionManager::~CSolutionManager() = default;

bool CSolutionManager::getCachedFileType(const QString& path, FileType_e& type) const
{
    std::lock_guard<std::mutex> lock(m_cacheMutex);
    const auto it = m_fileTypeCache.constFind(path);
    if (it == m_fileTypeCache.constEnd())
        return false;
    type = it.value();
    return true;
}

void CSolutionManager::setCachedFileType(const QString& path, FileType_e type)
{
    std::lock_guard<std::mutex> lock(m_cacheMutex);
    m_fileTypeCache[path] = type;
}

void CSolutionManager::clearFileClassificationCaches()
{
    std::lock_guard<std::mutex> lock(m_cacheMutex);
    m_fileTypeCache.clear();
}

CSolutionManager* SolutionManager()
{
    static CSolutionManager manager;
    return &manager;
}
